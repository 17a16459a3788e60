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
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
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

// The folder that holds the swept file: the case's, or the project's (the
// window library, read by the engines from there).
enum class In { Case, Project };

// The items of an unformatted sequential file (gfortran's framing: each
// record's byte length before and after it), each record's body split into
// 4-byte items. A record whose length is no multiple of 4 (a text) has none.
struct Item {
  int record = 0;          // from 1
  int index = 0;           // from 0
  std::size_t offset = 0;  // of the item in the file
  bool whole = false;      // read as an int32 rather than a real32
};

inline std::vector<std::string> UnformattedRecords(const std::string& bytes) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at, 4);
    if (at + 8 + length > bytes.size()) break;
    records.push_back(bytes.substr(at + 4, length));
    at += 8 + length;
  }
  return records;
}

// An item is taken for a whole number when its bits read as an int32 are
// a small number (0 included): a real32 of that bit pattern would be a
// denormal, which the writers of these files never write.
inline std::vector<Item> UnformattedItems(const std::string& bytes) {
  std::vector<Item> items;
  int record = 0;
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at, 4);
    if (at + 8 + length > bytes.size()) break;
    ++record;
    if (length % 4 == 0)
      for (std::size_t k = 0; k < length / 4; ++k) {
        std::int32_t v = 0;
        std::memcpy(&v, bytes.data() + at + 4 + 4 * k, 4);
        items.push_back({record, static_cast<int>(k), at + 4 + 4 * k, v > -(1 << 23) && v < (1 << 23)});
      }
    at += 8 + length;
  }
  return items;
}

// The bytes of `value` as the item holds it, or nothing where an int32 has
// no such value (NaN, Inf, 1e308). 2147483648 is the int32 of that bit
// pattern (-2^31); 1e308, beyond the singles, is the largest single.
inline std::optional<std::string> ItemBytes(const Item& item, const std::string& value) {
  std::string out(4, '\0');
  if (item.whole) {
    std::int32_t v = 0;
    if (value == "-1") v = -1;
    else if (value == "2147483648") v = std::numeric_limits<std::int32_t>::min();
    else return std::nullopt;
    std::memcpy(out.data(), &v, 4);
  } else {
    float v = value == "1e308" ? std::numeric_limits<float>::max() : std::strtof(value.c_str(), nullptr);
    std::memcpy(out.data(), &v, 4);
  }
  return out;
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
  // The folder that holds the swept file.
  In in = In::Case;
};

class FieldSubstitution : public WholeChain {
 protected:
  // Puts each hostile value into each number of `file` of the case (only
  // the given lines, when any are given) and runs the program on it.
  static void Sweep(const Program& p, const std::string& file, const std::vector<MayHold>& mayHold,
                    const std::set<int>& lines = {}, const SweepOptions& options = {}) {
    ASSERT_TRUE(chainOk_);
    const auto c = copyCase();
    const In in = options.in;
    const fs::path home = in == In::Project ? c->project : c->folder;
    if (!options.text.empty()) ReplaceFile(home, file, options.text);
    const std::string original = testenv::readRaw(home / file);
    const Before before{Snapshot(c->folder), Snapshot(c->project)};
    int runs = 0;
    for (const Field& f : NumericFields(original)) {
      if (!lines.empty() && !lines.count(f.line)) continue;
      for (const std::string& value : kHostileValues) {
        SCOPED_TRACE(file + " line " + std::to_string(f.line) + " number " + std::to_string(f.index + 1) + " (\"" +
                     f.text + "\") := " + value);
        ++runs;
        TryOne(p, *c, in, file, Substituted(original, f, value), Held(mayHold, f.line, f.index, value), f.line,
               before, options.countedNonFinite);
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
    EXPECT_GT(runs, 0) << "no number in " << file;
  }

  // The same for an unformatted sequential file of the case: each item of
  // the given records (all, when none are given) in turn; a MayHold's line
  // is the record and its index the item's place in it, from 0. A refusal
  // must name the file and "record N".
  static void SweepRecords(const Program& p, const std::string& file, const std::vector<MayHold>& mayHold,
                           const std::set<int>& records = {}) {
    ASSERT_TRUE(chainOk_);
    const auto c = copyCase();
    const std::string original = testenv::readRaw(c->folder / file);
    const Before before{Snapshot(c->folder), Snapshot(c->project)};
    int runs = 0;
    for (const Item& item : UnformattedItems(original)) {
      if (!records.empty() && !records.count(item.record)) continue;
      for (const std::string& value : kHostileValues) {
        const auto bytes = ItemBytes(item, value);
        if (!bytes) continue;
        SCOPED_TRACE(file + " record " + std::to_string(item.record) + " item " + std::to_string(item.index + 1) +
                     (item.whole ? " (int32)" : " (real32)") + " := " + value);
        std::string text = original;
        text.replace(item.offset, 4, *bytes);
        ++runs;
        TryOne(p, *c, In::Case, file, text, Held(mayHold, item.record, item.index, value), item.record, before, {},
               {"record "});
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
    EXPECT_GT(runs, 0) << "no item in " << file;
  }

 private:
  struct Before {
    std::map<std::string, std::string> caseFiles, projectFiles;
  };

  static bool Held(const std::vector<MayHold>& mayHold, int line, int index, const std::string& value) {
    return std::any_of(mayHold.begin(), mayHold.end(), [&](const MayHold& m) {
      return m.line == line && m.index == index && (m.value == "*" || m.value == value);
    });
  }

  // Runs the program with `file` holding `text` and judges the run: a
  // refusal names the file and its line (or one of `lineWords` and the
  // number) and changes nothing else; an accepted value must be one the
  // field may hold, and the run writes no non-finite number.
  static void TryOne(const Program& p, Copy& c, In in, const std::string& file, const std::string& text, bool held,
                     int line, const Before& before, const std::set<std::string>& countedNonFinite = {},
                     const std::vector<std::string>& lineWords = {"line ", "record "}) {
    const fs::path home = in == In::Project ? c.project : c.folder;
    const bool engine = p.name[0] != '\0';
    ReplaceFile(home, file, text);
    enginecase::WriteStartStatus(c.folder);
    const auto r = platform::runAndWait({(fs::path(CORVANE_BINARY_DIR) / p.path).string(), c.folder.string()});
    ASSERT_TRUE(r.started && r.exited) << r.describe(p.path);  // no crash
    const std::string report = testenv::readRaw(c.folder / "Screen.lis") +
                               (engine ? testenv::readRaw(c.folder / p.listing) : std::string());
    if (r.exitStatus == 0) {
      EXPECT_TRUE(held) << "accepted";
      for (const auto& [name, bytes] : Snapshot(c.folder)) {
        const auto was = before.caseFiles.find(name);
        if (was != before.caseFiles.end() && was->second == bytes) continue;
        if (name == file) continue;
        const auto bad = NonFiniteNumbers(bytes);
        const std::size_t own =
            was != before.caseFiles.end() && countedNonFinite.count(name) ? NonFiniteNumbers(was->second).size() : 0;
        EXPECT_LE(bad.size(), own) << name << " holds " << (bad.empty() ? std::string() : bad.back());
      }
    } else if (!held) {
      const std::string number = std::to_string(line);
      EXPECT_NE(report.find(file), std::string::npos) << "the message does not name " << file << ":\n" << report;
      bool named = report.find("lines ") != std::string::npos;
      for (const auto& word : lineWords) named = named || report.find(word + number) != std::string::npos;
      EXPECT_TRUE(named) << "the message does not name line " << number << ":\n" << report;
      std::set<std::string> mayChange = {"ECM.Dat", "Screen.lis", file};
      if (engine) mayChange.insert(p.listing);
      const auto after = Snapshot(c.folder);
      for (const auto& [name, bytes] : before.caseFiles)
        if (!mayChange.count(name)) {
          const auto a = after.find(name);
          EXPECT_TRUE(a != after.end() && a->second == bytes) << name << " was changed by a refused run";
        }
      auto projectAfter = Snapshot(c.project);
      if (in == In::Project) projectAfter[file] = before.projectFiles.at(file);
      EXPECT_EQ(projectAfter, before.projectFiles) << "a project file was changed by a refused run";
    }
    Restore(c.folder, before.caseFiles);
    Restore(c.project, before.projectFiles);
  }
};

}  // namespace chaintest
