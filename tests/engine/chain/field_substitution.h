// Hostile numbers put into the numeric fields of a case file one at a time,
// each read by the built program that reads the file, as the front end runs
// it, on a copy of the delivered base case after the whole chain.
//
// A hostile value must be refused where it is read, with a message naming
// the file and its line or record, and every earlier result kept (a refused
// run commits only its listing, Screen.lis and ECM.Dat). Where the value is
// one the field may hold, the run may go on but must write no non-finite
// number.
#pragma once

#include "platform/launcher.h"
#include "platform/paths.h"
#include "test_env.h"
#include "whole_chain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace chaintest {

namespace fs = std::filesystem;

struct Program {
  const char* path;     // below the build folder
  const char* name;     // as ECM.Dat spells it; empty for Comfort
  const char* listing;  // empty for Comfort
};
inline const Program kVasp{"engine/pre/vasp/vasp", "Vasp", "Vasp.lis"};
inline const Program kVito{"engine/pre/vito/vito", "Vito", "Vito.lis"};
inline const Program kVorn{"engine/pre/vorn/vorn", "Vorn", "Vorn.lis"};
inline const Program kVuna{"engine/pre/vuna/vuna", "Vuna", "Vuna.lis"};
inline const Program kVak{"engine/heat/vak", "Vak", "Vak.lis"};
inline const Program kComfort{"comfort/builder/comfort", "", ""};

// The values put into each field.
inline const std::vector<std::string> kHostileValues = {"-1", "2147483648", "NaN", "Inf", "1e308"};

// Every regular file of a folder (not below it) with its bytes.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().filename().string()] = testenv::readRaw(e.path());
  return files;
}

// Puts the folder back as the snapshot holds it: changed files rewritten,
// new ones removed.
inline void Restore(const fs::path& folder, const std::map<std::string, std::string>& files) {
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && !files.count(e.path().filename().string())) fs::remove(e.path());
  for (const auto& [name, bytes] : files)
    if (!fs::exists(folder / name) || testenv::readRaw(folder / name) != bytes) testenv::writeRaw(folder / name, bytes);
}

// Puts `bytes` in place of the file `name` of `folder`, whatever the case
// of the name it has there.
inline void ReplaceFile(const fs::path& folder, const std::string& name, const std::string& bytes) {
  for (const auto& e : fs::directory_iterator(folder))
    if (platform::namesEqualNoCase(e.path().filename().string(), name)) fs::remove(e.path());
  testenv::writeRaw(folder / name, bytes);
}

// A number written in a file: its line (from 1), its place in the line,
// and the blanks before it, which a fixed-format field holds too.
struct Field {
  int line = 0;
  int index = 0;          // the number's place among the line's numbers, from 0
  std::size_t slot = 0;   // where the blanks before it begin in the line
  std::size_t begin = 0;  // where the number begins in the line
  std::size_t end = 0;
  std::string text;
};

inline bool IsNumberText(const std::string& t) {
  if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-' || t[0] == '+' || t[0] == '.'))
    return false;
  char* stop = nullptr;
  std::strtod(t.c_str(), &stop);
  return stop == t.c_str() + t.size();
}

// Every number of the text: a run of characters other than blanks and
// commas that reads whole as a decimal number.
inline std::vector<Field> NumericFields(const std::string& text) {
  std::vector<Field> fields;
  int lineNumber = 0;
  std::size_t lineStart = 0;
  while (lineStart < text.size()) {
    ++lineNumber;
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    std::string line = text.substr(lineStart, lineEnd - lineStart);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    int index = 0;
    std::size_t slot = 0, i = 0;
    while (i < line.size()) {
      if (line[i] == ' ' || line[i] == '\t') {
        ++i;
        continue;
      }
      if (line[i] == ',') {
        slot = ++i;
        continue;
      }
      std::size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != ',') ++j;
      const std::string token = line.substr(i, j - i);
      if (IsNumberText(token)) fields.push_back({lineNumber, index++, slot, i, j, token});
      slot = i = j;
    }
    lineStart = lineEnd + 1;
  }
  return fields;
}

// The text with the field's number replaced by `value`, right-aligned in
// the field's blanks and number where it fits (so fixed-format fields after
// it stay in their columns), written over the whole of them where not.
inline std::string Substituted(const std::string& text, const Field& f, const std::string& value) {
  std::size_t lineStart = 0;
  for (int n = 1; n < f.line; ++n) lineStart = text.find('\n', lineStart) + 1;
  const std::size_t width = f.end - f.slot;
  std::string put = value;
  // A whole number keeps the decimal point of the number it replaces, so a
  // fixed-format field does not read it with implied decimals.
  if (f.text.find('.') != std::string::npos && value.find_first_not_of("+-0123456789") == std::string::npos &&
      put.size() < width)
    put += '.';
  if (put.size() < width) put.insert(0, width - put.size(), ' ');
  else if (f.slot < f.begin) put.insert(0, 1, ' ');
  std::string out = text;
  out.replace(lineStart + f.slot, width, put);
  return out;
}

// A value a field may hold whatever the hostile numbers are ("*" for every
// one of them), with the reason.
struct MayHold {
  int line;
  int index;
  std::string value;
  std::string why;
};

// Non-finite numbers written in a file's text. A binary file (one holding a
// NUL byte, as 9.DAT and the stored view factors do) is not looked into.
inline std::vector<std::string> NonFiniteNumbers(const std::string& text) {
  std::vector<std::string> found;
  if (text.find('\0') != std::string::npos) return found;
  auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!letter(text[i]) || (i > 0 && letter(text[i - 1]))) continue;
    std::size_t j = i;
    while (j < text.size() && letter(text[j])) ++j;
    std::string word = text.substr(i, j - i);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    if (word == "nan" || word == "inf" || word == "infinity") found.push_back(text.substr(i, j - i));
    i = j;
  }
  return found;
}

// What a sweep may be given beyond the file and its lines.
struct SweepOptions {
  // The file's text to sweep in place of the delivered case's (a line the
  // base case lacks, such as a device of the window state).
  std::string text;
  // Files whose delivered text holds non-finite words of its own (VAK's
  // listing writes "Infinity" for an unlimited power): a run may write as
  // many of them there, and only more count.
  std::set<std::string> countedNonFinite;
};

class FieldSubstitution : public WholeChain {
 protected:
  // Puts each hostile value into each number of `file` of the case (only
  // the given lines, when any are given) and runs the program on it.
  static void Sweep(const Program& p, const std::string& file, const std::vector<MayHold>& mayHold,
                    const std::set<int>& lines = {}, const SweepOptions& options = {}) {
    ASSERT_TRUE(chainOk_);
    const auto c = copyCase();
    if (!options.text.empty()) ReplaceFile(c->folder, file, options.text);
    const std::string original = testenv::readRaw(c->folder / file);
    const auto caseBefore = Snapshot(c->folder);
    const auto projectBefore = Snapshot(c->project);
    const bool engine = p.name[0] != '\0';
    int runs = 0;
    for (const Field& f : NumericFields(original)) {
      if (!lines.empty() && !lines.count(f.line)) continue;
      for (const std::string& value : kHostileValues) {
        const std::string where = file + " line " + std::to_string(f.line) + " number " + std::to_string(f.index + 1) +
                                  " (\"" + f.text + "\") := " + value;
        SCOPED_TRACE(where);
        const auto held = std::find_if(mayHold.begin(), mayHold.end(), [&](const MayHold& m) {
          return m.line == f.line && m.index == f.index && (m.value == "*" || m.value == value);
        });
        ReplaceFile(c->folder, file, Substituted(original, f, value));
        enginecase::WriteStartStatus(c->folder);
        const auto r = platform::runAndWait({(fs::path(CORVANE_BINARY_DIR) / p.path).string(), c->folder.string()});
        ++runs;
        ASSERT_TRUE(r.started && r.exited) << r.describe(p.path);  // no crash
        const std::string report = testenv::readRaw(c->folder / "Screen.lis") +
                                   (engine ? testenv::readRaw(c->folder / p.listing) : std::string());
        if (r.exitStatus == 0) {
          EXPECT_TRUE(held != mayHold.end()) << "accepted";
          for (const auto& [name, bytes] : Snapshot(c->folder)) {
            const auto before = caseBefore.find(name);
            if (before != caseBefore.end() && before->second == bytes) continue;
            if (name == file) continue;
            const auto bad = NonFiniteNumbers(bytes);
            const std::size_t own = before != caseBefore.end() && options.countedNonFinite.count(name)
                                        ? NonFiniteNumbers(before->second).size()
                                        : 0;
            EXPECT_LE(bad.size(), own) << name << " holds " << (bad.empty() ? std::string() : bad.back());
          }
        } else if (held == mayHold.end()) {
          const std::string line = std::to_string(f.line);
          EXPECT_NE(report.find(file), std::string::npos) << "the message does not name " << file << ":\n" << report;
          EXPECT_TRUE(report.find("line " + line) != std::string::npos ||
                      report.find("record " + line) != std::string::npos ||
                      report.find("lines ") != std::string::npos)
              << "the message does not name line " << line << ":\n" << report;
          std::set<std::string> mayChange = {"ECM.Dat", "Screen.lis", file};
          if (engine) mayChange.insert(p.listing);
          const auto after = Snapshot(c->folder);
          for (const auto& [name, bytes] : caseBefore)
            if (!mayChange.count(name)) {
              const auto a = after.find(name);
              EXPECT_TRUE(a != after.end() && a->second == bytes) << name << " was changed by a refused run";
            }
          EXPECT_EQ(Snapshot(c->project), projectBefore) << "a project file was changed by a refused run";
        }
        Restore(c->folder, caseBefore);
        Restore(c->project, projectBefore);
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
    EXPECT_GT(runs, 0) << "no number in " << file;
  }
};

}  // namespace chaintest
