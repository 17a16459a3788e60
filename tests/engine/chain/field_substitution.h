// Hostile numbers put into the numeric fields of a case file one at a time,
// each read by the program that reads the file, on a copy of the delivered
// base case after the whole chain. The program runs in this process on the
// case folder as it runs as a program (its body through enginelib::runEngine,
// the run status, the listing, the files it writes), its screen lines kept
// out of the test's output.
//
// A hostile value must be refused where it is read, with a message naming
// the file and its line or record, and every earlier result kept (a refused
// run commits only its listing, Screen.lis and ECM.Dat). Where the value is
// one the field may hold, the run may go on but must write no non-finite
// number. What a run changed is found from the files' stamps (a file
// written anew has another inode, time or size): only those files are read
// and compared with what they held, and only those are put back.
#pragma once

#include "platform/paths.h"
#include "platform/textfile.h"
#include "test_env.h"
#include "whole_chain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace chaintest {

namespace fs = std::filesystem;

struct Program {
  const char* path;     // the built program, below the build folder
  const char* name;     // as ECM.Dat spells it; empty for Comfort
  const char* listing;  // empty for Comfort
  const char* program;  // the name its run takes ("Vasp", "Comfort")
  enginecase::EngineBody body;  // its run, for a run in this process
};
inline const Program kVasp{"engine/pre/vasp/vasp", "Vasp", "Vasp.lis", "Vasp", vasp::run_vasp};
inline const Program kVez{"engine/pre/vez/vez", "Vez", "Vez.lis", "Vez", vez::run_vez};
inline const Program kVito{"engine/pre/vito/vito", "Vito", "Vito.lis", "Vito", vito::run_vito};
inline const Program kVorn{"engine/pre/vorn/vorn", "Vorn", "Vorn.lis", "Vorn", vorn::vorn_body};
inline const Program kVuna{"engine/pre/vuna/vuna", "Vuna", "Vuna.lis", "Vuna", vuna::run_vuna};
inline const Program kVak{"engine/heat/vak", "Vak", "Vak.lis", "Vak", vak::vak_body};
inline const Program kComfort{"comfort/builder/comfort", "", "", "Comfort", comfort::comfort_body};

// Every regular file of a folder (not below it) with its bytes.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().filename().string()] = testenv::readRaw(e.path());
  return files;
}

// The values put into each field.
inline const std::vector<std::string> kHostileValues = {"-1", "2147483648", "NaN", "Inf", "1e308"};

// Every regular file of a folder (not below it) with its bytes and stamp.
struct FolderState {
  fs::path folder;
  std::map<std::string, std::string> files;
  std::map<std::string, platform::FileStamp> stamps;

  explicit FolderState(const fs::path& f) : folder(f) {
    for (const auto& e : fs::directory_iterator(folder))
      if (e.is_regular_file()) {
        const std::string name = e.path().filename().string();
        files[name] = testenv::readRaw(e.path());
        stamps[name] = platform::fileStamp(e.path());
      }
  }

  // The regular files now in the folder that may differ from the state
  // (another stamp, or new), with their bytes; nothing for a file gone.
  std::map<std::string, std::optional<std::string>> changed() const {
    std::map<std::string, std::optional<std::string>> out;
    for (const auto& e : fs::directory_iterator(folder)) {
      if (!e.is_regular_file()) continue;
      const std::string name = e.path().filename().string();
      const auto was = stamps.find(name);
      if (was == stamps.end() || !(platform::fileStamp(e.path()) == was->second))
        out[name] = testenv::readRaw(e.path());
    }
    for (const auto& [name, bytes] : files)
      if (!fs::is_regular_file(folder / name)) out[name] = std::nullopt;
    return out;
  }

  // The folder as the state holds it again: files that changed rewritten,
  // new ones removed (their new stamps kept for the next look).
  void restore() {
    for (const auto& [name, bytes] : changed()) {
      const auto was = files.find(name);
      if (was == files.end()) {
        fs::remove(folder / name);
        continue;
      }
      if (!bytes || *bytes != was->second) testenv::writeRaw(folder / name, was->second);
      stamps[name] = platform::fileStamp(folder / name);
    }
  }
};

// The program's body in this process on the case folder, as the program
// runs it; its exit status. What it writes to the screen (standard error)
// is not shown; Screen.lis in the case folder keeps it.
inline int RunInProcess(const Program& p, const fs::path& folder) {
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) ::dup2(null, STDERR_FILENO);
  const int status = enginecase::RunEngineIn(p.program, folder, p.body);
  std::fflush(stderr);
  if (saved >= 0) {
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
  }
  if (null >= 0) ::close(null);
  return status;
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
  // Made in the case folder of the copy before the sweep (the case's input
  // pointed at the swept file).
  std::function<void(const fs::path& caseFolder)> prepare = {};
};

class FieldSubstitution : public WholeChain {
 protected:
  // Puts each hostile value into each number of `file` of the case (only
  // the given lines, when any are given) and runs the program on it.
  static void Sweep(const Program& p, const std::string& file, const std::vector<MayHold>& mayHold,
                    const std::set<int>& lines = {}, const SweepOptions& options = {}) {
    ASSERT_TRUE(chainOk_);
    const auto c = copyCase();
    // The copy goes with the test: nothing of it needs to reach the disk.
    const platform::UnsyncedFolders scratch({c->root.path()});
    const In in = options.in;
    const fs::path home = in == In::Project ? c->project : c->folder;
    if (!options.text.empty()) ReplaceFile(home, file, options.text);
    if (options.prepare) options.prepare(c->folder);
    const std::string original = testenv::readRaw(home / file);
    Before before{FolderState(c->folder), FolderState(c->project)};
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
    const platform::UnsyncedFolders scratch({c->root.path()});
    const std::string original = testenv::readRaw(c->folder / file);
    Before before{FolderState(c->folder), FolderState(c->project)};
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
    FolderState caseFiles, projectFiles;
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
                     int line, Before& before, const std::set<std::string>& countedNonFinite = {},
                     const std::vector<std::string>& lineWords = {"line ", "record "}) {
    const fs::path home = in == In::Project ? c.project : c.folder;
    const bool engine = p.name[0] != '\0';
    ReplaceFile(home, file, text);
    enginecase::WriteStartStatus(c.folder);
    const int status = RunInProcess(p, c.folder);
    const std::string report = testenv::readRaw(c.folder / "Screen.lis") +
                               (engine ? testenv::readRaw(c.folder / p.listing) : std::string());
    const auto changed = before.caseFiles.changed();
    if (status == 0) {
      EXPECT_TRUE(held) << "accepted";
      for (const auto& [name, bytes] : changed) {
        if (!bytes || name == file) continue;
        const auto was = before.caseFiles.files.find(name);
        if (was != before.caseFiles.files.end() && was->second == *bytes) continue;
        const auto bad = NonFiniteNumbers(*bytes);
        const std::size_t own = was != before.caseFiles.files.end() && countedNonFinite.count(name)
                                    ? NonFiniteNumbers(was->second).size()
                                    : 0;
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
      for (const auto& [name, bytes] : changed) {
        const auto was = before.caseFiles.files.find(name);
        if (was == before.caseFiles.files.end() || mayChange.count(name)) continue;
        EXPECT_TRUE(bytes && *bytes == was->second) << name << " was changed by a refused run";
      }
      for (const auto& [name, bytes] : before.projectFiles.changed()) {
        if (in == In::Project && name == file) continue;
        const auto was = before.projectFiles.files.find(name);
        EXPECT_TRUE(was != before.projectFiles.files.end() && bytes && *bytes == was->second)
            << "a project file was changed by a refused run: " << name;
      }
    }
    before.caseFiles.restore();
    before.projectFiles.restore();
  }
};

}  // namespace chaintest
