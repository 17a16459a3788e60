// Private: builds one engine input file line by line, collecting the
// problems that keep it from being written.
#pragma once

#include "run/inputfiles.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace EngineInput::detail {

class InputFileWriter {
 public:
  // `file` is the path as wanted; the write goes to the spelling on disk.
  // With a group, commit() hands the file to it instead of writing it.
  explicit InputFileWriter(const std::filesystem::path& file, platform::AtomicFileGroup* group = nullptr);

  // Appends to the line being built.
  InputFileWriter& text(std::string_view piece);
  // Appends an F w.d field; a number too wide is listed as a problem
  // ("<what>: <number> does not fit F w.d") and blanks stand in its place.
  InputFileWriter& field(double value, int decimals, int width, std::string_view what);
  InputFileWriter& field(std::string_view numberText, int decimals, int width, std::string_view what);
  // Ends the line being built (CR LF).
  InputFileWriter& endLine();
  // A whole line.
  InputFileWriter& line(std::string_view whole);

  // Number (1-based) of the line being built.
  int lineNumber() const { return lineNumber_; }
  // Adds "<file> line <n>: <message>" for the line being built.
  void problem(std::string_view message);
  void warning(std::string_view message);
  void problemAt(int line, std::string_view message);
  bool hasProblems() const { return !result_.problems.empty(); }

  // Writes the file when no problem was found; the result says what happened.
  WriteResult commit();
  WriteResult& result() { return result_; }

 private:
  std::string prefix(int line) const;

  WriteResult result_;
  platform::AtomicFileGroup* group_ = nullptr;
  std::string content_;
  std::string current_;
  int lineNumber_ = 1;
};

}  // namespace EngineInput::detail
