// Reads the lines of a file one after another for a reader whose layout is
// a sequence of counted blocks (the HVAC calendar), and notes where the
// file breaks it: the end of the file before an expected line, or a count
// that is no whole number in range. Each problem names the file and the
// line ("/p/case/HVAC_Cal.Inp line 13: the file ends where ... should follow").
#pragma once

#include "foundation/helpers.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TORVE1 {

class LineCursor {
 public:
  // `trim`: every line is given with its blanks at both ends removed, as
  // ReadLineTrim reads it.
  LineCursor(std::string file, std::vector<std::string> lines, std::vector<std::string>& problems, bool trim)
      : file_(std::move(file)), lines_(std::move(lines)), problems_(problems), trim_(trim) {}

  // The next line, or nothing (with a problem naming what was expected) at
  // the end of the file.
  std::optional<std::string> next(const std::string& expected) {
    if (index_ >= lines_.size()) {
      fail(lines_.size() + 1, "the file ends where " + expected + " should follow");
      return std::nullopt;
    }
    const std::string& line = lines_[index_++];
    return trim_ ? Trim(line) : line;
  }

  // The number of the line read last, from 1.
  std::size_t lineNumber() const { return index_; }

  // A whole count from 0 to `limit` on the line read last; otherwise
  // nothing, with a problem quoting the line.
  std::optional<int> count(const std::string& line, int limit, const std::string& what) {
    std::string problem;
    if (const auto v = FieldNumber(line, 0, limit, what, problem, true)) return static_cast<int>(*v);
    fail(index_, problem);
    return std::nullopt;
  }

  void fail(std::size_t line, const std::string& message) {
    problems_.push_back(file_ + " line " + std::to_string(line) + ": " + message);
  }

 private:
  std::string file_;
  std::vector<std::string> lines_;
  std::size_t index_ = 0;
  std::vector<std::string>& problems_;
  bool trim_;
};

}  // namespace TORVE1
