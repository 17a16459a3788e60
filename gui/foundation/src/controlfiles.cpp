/*
 * Keeps the small text files that hold blind angles and smart glass switching states. A blind
 * record is one comma-separated line found by position and kind; a smart glass record is a block
 * of five lines found by the glass name in its first line. Changes read the whole file, filter its
 * records in memory and write the result back. LoadSmartWindowState leaves its result in the
 * shared SmartLevel, where -1 means no level, while WriteSmartWStateT gets the level from its
 * caller. Blind_Control.dat and SmartWStateT.dat lie in the case folder, SmartWState.dat in the
 * project folder.
 */
#include "foundation/controlfiles.h"
#include "foundation/helpers.h"

#include "foundation/glazinglibs.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <QComboBox>
#include <QListWidget>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kSmartRecordLines = 5;
// The largest switching threshold in W/m2: ten times the largest level.
constexpr double kMaxSmartThreshold = 327670;


// Compares values, not spelling. Text without a readable value equals nothing, not even the same
// text.
bool sameValue(std::string_view a, std::string_view b) {
  const auto x = TORVE1::SafeVal(a);
  const auto y = TORVE1::SafeVal(b);
  return x && y && *x == *y;
}



// The lines of an existing file; nothing (and false) when it is missing.
// *readError is set when it exists but cannot be read.
bool readLines(const fs::path& file, std::vector<std::string>& lines, std::string* readError) {
  // Cleared first, so both failures leave an empty list. Callers tell them apart by their error
  // text: still empty means the file is missing, otherwise it could not be read.
  lines.clear();
  const auto found = platform::resolve(file);
  if (!found) return false;
  std::string error;
  const auto content = platform::readFile(*found, &error);
  if (!content) {
    if (readError) *readError = error;
    return false;
  }
  lines = platform::splitLines(*content);
  return true;
}

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Succeeds when the file is already gone, whether before the call or by the time remove runs; only
// a set error code counts as failure.
bool removeFile(const fs::path& file, std::string* error) {
  const auto found = platform::resolve(file);
  if (!found) return true;
  std::error_code ec;
  if (!fs::remove(*found, ec) && ec) {
    setError(error, found->string() + ": cannot delete: " + ec.message());
    return false;
  }
  return true;
}


// The lines of SmartWState.dat cut into five-line records. Blank lines after
// the last record are not part of the data. A record cut short at the end
// ends up in `tail`.
struct SmartRecords {
  // Every record here has exactly kSmartRecordLines lines, so callers may index record[0] and
  // record[3] without a check.
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> tail;
  std::size_t tailFirstLine = 0;  // 1-based line number of the tail's first line
};

SmartRecords cutRecords(std::vector<std::string> lines) {
  while (!lines.empty() && TORVE1::Trim(lines.back()).empty()) lines.pop_back();
  SmartRecords out;
  std::size_t i = 0;
  for (; i + kSmartRecordLines <= lines.size(); i += kSmartRecordLines)
    out.records.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(i),
                             lines.begin() + static_cast<std::ptrdiff_t>(i + kSmartRecordLines));
  out.tail.assign(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end());
  out.tailFirstLine = i + 1;
  return out;
}

fs::path blindControlFile() { return fs::path(TORVE1::CasePath) / "Blind_Control.dat"; }

}  // namespace

namespace Shade {

// The record brings the key, position and kind, in every mode; reading fills in its angles,
// replacing writes them. found tells about a match only when reading, as the other two modes set
// it to true in any case.
bool BlindControlRecord(int mode, BlindControl& record, bool& found, std::string* error) {
  const fs::path file = blindControlFile();
  const auto matches = [&record](const std::vector<std::string>& fields) {
    return sameValue(TORVE1::FieldAt(fields, 0), record.position) && sameValue(TORVE1::FieldAt(fields, 1), record.kind);
  };
  std::vector<std::string> lines;
  std::string readError;
  const bool present = readLines(file, lines, &readError);
  // An unreadable file must stop all modes here. Replace would otherwise take it for an empty one
  // and write a file with just the new line.
  if (!readError.empty()) {
    setError(error, readError);
    if (mode == BlindControlRead) {
      found = false;
      record.offsetAngle = "0";
      record.largestAngle = "90";
      record.smallestAngle = "-90";
    }
    return false;
  }

  switch (mode) {
    case BlindControlRead: {
      found = false;
      // A missing file gives the default angles 0, 90 and -90, whereas a file without a matching
      // line gives three zeros. Both return true with found false.
      if (!present) {
        record.offsetAngle = "0";
        record.largestAngle = "90";
        record.smallestAngle = "-90";
        return true;
      }
      record.offsetAngle = record.largestAngle = record.smallestAngle = "0";
      std::size_t matchLine = 0;
      // The loop runs on after a match, so the last matching line wins and matchLine names that
      // line in messages.
      for (std::size_t n = 0; n < lines.size(); ++n) {
        const auto fields = TORVE1::SplitFields(lines[n], ',');
        if (!matches(fields)) continue;
        found = true;
        matchLine = n + 1;
        record.offsetAngle = TORVE1::FieldAt(fields, 2);
        record.largestAngle = TORVE1::FieldAt(fields, 3);
        // The smallest angle is the rest of the line after the fourth comma.
        std::string rest;
        // Puts back the commas the split removed: "1,2,0,90,-90,x" gives "-90,x".
        for (std::size_t k = 4; k < fields.size(); ++k) {
          if (k > 4) rest += ',';
          rest += fields[k];
        }
        record.smallestAngle = rest;
      }
      if (!found) return true;
      // The engines read each angle as a number (the smallest as the first
      // field of the rest): NaN, Inf or an angle beyond -90..90 is refused
      // and the form's default shown in its place.
      std::string problems;
      // field is the text that is checked, text the one replaced by the default when the check
      // fails. They differ for the smallest angle, where the rest of the line is kept but its
      // first field is checked.
      const auto angle = [&](std::string& text, std::string_view field, const char* what, const char* standard) {
        std::string problem;
        if (TORVE1::FieldNumber(field, -90, 90, what, problem)) return;
        problems += (problems.empty() ? "" : "\n") + file.string() + " line " + std::to_string(matchLine) + ": " + problem;
        text = standard;
      };
      angle(record.offsetAngle, record.offsetAngle, "the offset angle", "0");
      angle(record.largestAngle, record.largestAngle, "the largest slat angle", "90");
      // The added comma gives LeftOf a separator to find even when no further field follows: "-90"
      // and "-90,x" both give "-90".
      angle(record.smallestAngle, TORVE1::LeftOf(record.smallestAngle + ",", ","), "the smallest slat angle", "-90");
      if (problems.empty()) return true;
      setError(error, problems);
      return false;
    }
    case BlindControlReplace:
    case BlindControlDelete: {
      found = true;
      // Deleting from a missing file is already done; replacing goes on and creates the file.
      if (!present && mode == BlindControlDelete) return true;
      // Drops every line with the same key, so duplicates go too. A replaced record moves to the
      // end of the file.
      std::vector<std::string> kept;
      for (const auto& line : lines)
        if (!matches(TORVE1::SplitFields(line, ','))) kept.push_back(line);
      if (mode == BlindControlReplace)
        kept.push_back(record.position + "," + record.kind + "," + record.offsetAngle + "," + record.largestAngle +
                       "," + record.smallestAngle);
      std::string writeError;
      if (!platform::writeFileAtomic(file, platform::joinLinesCrlf(kept), &writeError)) {
        setError(error, writeError);
        return false;
      }
      return true;
    }
    default:
      setError(error, file.string() + ": unknown operation " + std::to_string(mode));
      return false;
  }
}

bool WriteSmartWStateT(int level, std::string* error) {
  // Writes ten times the level, the reverse of the division in LoadSmartWindowState: level 30
  // becomes 300. A negative level is written as it is, so -1 stays -1. The product is formed in
  // long long because it may not fit an int.
  const long long value = level < 0 ? level : static_cast<long long>(level) * 10;
  const fs::path file = fs::path(TORVE1::CasePath) / "SmartWStateT.dat";
  return TORVE1::WriteFileUnlessSame(file, vb::PrintForm(value) + "\r\n", error);
}

// Returns true once the file was read, even if no record matches, so callers must look at
// SmartLevel for the result. It is set to -1 first and stays so after a missing file, an unknown
// name or a refused threshold. problems may be null.
bool LoadSmartWindowState(std::string_view glassName, std::vector<std::string>* problems) {
  SmartLevel = -1;
  const fs::path file = fs::path(TORVE1::ProjectPath) / "SmartWState.dat";
  std::vector<std::string> lines;
  std::string readError;
  if (!readLines(file, lines, &readError)) {
    if (problems && !readError.empty()) problems->push_back(readError);
    return false;
  }
  const std::string wanted = TORVE1::Trim(glassName);
  const SmartRecords cut = cutRecords(std::move(lines));
  // There is no early exit: a later record of the same name overrides an earlier one, unless its
  // threshold is refused.
  for (std::size_t r = 0; r < cut.records.size(); ++r) {
    const auto& record = cut.records[r];
    if (TORVE1::Trim(record[0]) != wanted) continue;
    const std::string& state = record[3];
    const auto tab = state.find('\t');
    const std::string threshold = TORVE1::Trim(tab == std::string::npos ? std::string_view(state)
                                                                      : std::string_view(state).substr(0, tab));
    // A threshold in W/m2 whose tenth the level (16 bits) holds; NaN, Inf
    // and negative thresholds are refused.
    std::string problem;
    // A threshold of 300 gives level 30; the largest allowed, 327670, gives 32767, the top of the
    // 16-bit range.
    if (const auto value = TORVE1::FieldNumber(threshold, 0, kMaxSmartThreshold, "the switching threshold", problem))
      SmartLevel = vb::CInt(*value / 10);
    else if (problems)
      problems->push_back(file.string() + " line " + std::to_string(r * kSmartRecordLines + 4) + ": " + problem);
  }
  if (problems && !cut.tail.empty())
    problems->push_back(file.string() + " line " + std::to_string(cut.tailFirstLine) + ": record of \"" +
                        TORVE1::Trim(cut.tail.front()) + "\" has " + std::to_string(cut.tail.size()) +
                        " of 5 lines");
  return true;
}

bool RemoveSmartGlassEntry(std::string_view glassName, std::string_view fileName, std::string* error) {
  // The name is joined to the project folder and the file may be rewritten or deleted, so a name
  // with folders in it must not get through.
  if (!TORVE1::IsPlainFileName(fileName)) {
    setError(error, "\"" + std::string(fileName) + "\" is not a file name of the project folder");
    return false;
  }
  const fs::path file = fs::path(TORVE1::ProjectPath) / std::string(fileName);
  std::vector<std::string> lines;
  std::string readError;
  if (!readLines(file, lines, &readError)) {
    if (!readError.empty()) {
      setError(error, readError);
      return false;
    }
    return true;  // no file, nothing to remove
  }
  const std::string wanted = TORVE1::Trim(glassName);
  const SmartRecords cut = cutRecords(std::move(lines));
  std::vector<std::string> kept;
  // Removes all records with this name, each as a whole block, so that the five-line rhythm of the
  // rest is kept.
  for (const auto& record : cut.records)
    if (TORVE1::Trim(record[0]) != wanted) kept.insert(kept.end(), record.begin(), record.end());
  // An incomplete last record is not ours to judge: keep its lines.
  kept.insert(kept.end(), cut.tail.begin(), cut.tail.end());
  // When no line is left the file itself goes, instead of staying behind empty.
  if (kept.empty()) return removeFile(file, error);
  return platform::writeFileAtomic(file, platform::joinLinesCrlf(kept), error);
}

// The names in the file are compared as bytes, so the Qt text is first converted to code page
// 1252.
bool RemoveSmartGlassEntry(const QComboBox& list, std::string_view fileName, std::string* error) {
  return RemoveSmartGlassEntry(platform::toCp1252(list.currentText()), fileName, error);
}

bool RemoveSmartGlassEntry(const QListWidget& list, std::string_view fileName, std::string* error) {
  // Null when the list has no current row, so the text is read only after a test.
  const QListWidgetItem* item = list.currentItem();
  return RemoveSmartGlassEntry(item ? platform::toCp1252(item->text()) : std::string(), fileName, error);
}

int CountSmartGlassTypes() {
  std::vector<std::string> dataTypes;
  // The smaller of the two keeps the loop inside the table if the shared count runs ahead of it.
  // Rows count from 1.
  const int rows = std::min(TORVE2::GlassCount, TORVE2::GlassTable.rows());
  for (int row = 1; row <= rows; ++row) dataTypes.push_back(TORVE2::GlassTable.at(row, 4));
  return CountSmartGlassTypes(dataTypes);
}

int CountSmartGlassTypes(const std::vector<std::string>& dataTypeFields) {
  int count = 0;
  for (const auto& field : dataTypeFields) {
    const auto value = TORVE1::SafeVal(TORVE1::Trim(field));
    // Data type 5 is compared as a number; fields without a readable value are not counted.
    if (value && *value == 5) ++count;
  }
  return count;
}

}  // namespace Shade
