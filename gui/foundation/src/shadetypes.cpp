/*
 * Reads suppliers and their shade products from comma-separated text files and writes an edited
 * product list back. ReadSupplierList fills the supplier tables, SelectSupplierLibrary takes the
 * current library and product count from them, and ReadShadeTypes and SaveShadeTypes then work on
 * that library, so the calls belong in this order. A product id carries its supplier: 12034 is
 * type number 34 of supplier 12. ReadShadeTypes also records which type numbers are taken, and
 * NewShadeTypeId hands out new ids from that record.
 */
#include "foundation/shadetypes.h"
#include "foundation/helpers.h"

#include "foundation/settings.h"
#include "platform/cp1252.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <QComboBox>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Entries 1001 to 1099 of the program text file describe suppliers 1 to 99; the other entries are
// passed over when suppliers are read.
constexpr int kFirstSupplierEntry = 1001;
constexpr int kLastSupplierEntry = 1099;
// A product line with a value count above 16 carries the 4 geometry values before its 16 optical
// ones.
constexpr int kOpticsCount = 16;
constexpr int kGeometryCount = 4;


// A missing or unusable field counts as 0.
double valueOr0(std::string_view text) { return TORVE1::SafeVal(text).value_or(0.0); }

// A value rounded to a whole number (halves to even); nothing when it does
// not fit 32 bits.
std::optional<int> wholeOf(std::string_view text) {
  const auto v = TORVE1::SafeVal(text);
  if (!v) return std::nullopt;
  try {
    return vb::CInt(*v);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

// Supplier of an id: the id divided by 1000, rounded down; -1 for an id no
// product can have (beyond the whole-number range, or not a number).
int supplierOf(double id) {
  // The range is tested before the cast because converting a double that an int cannot hold is
  // undefined. A value that is not a number fails both comparisons and gives -1.
  const double s = std::floor(id / 1000.0);
  return s >= -1e6 && s <= 1e6 ? static_cast<int>(s) : -1;
}

// Letter case folding of Windows-1252 bytes.
unsigned char foldByte(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  // These three accented capitals have their small letters 16 places on, at 0x9A, 0x9C and 0x9E.
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
  // The small form of 0x9F lies apart from the others, at 0xFF.
  if (c == 0x9F) return 0xFF;
  return c;
}

// Folding maps one byte to one byte, so texts of different length can be told apart at once.
bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (foldByte(static_cast<unsigned char>(a[i])) != foldByte(static_cast<unsigned char>(b[i]))) return false;
  return true;
}




fs::path programTextFile() { return fs::path(TORVE1::LibraryPath) / "ProgramText.Dat"; }


fs::path projectFile(std::string_view name) { return Shade::ProjectFilePath(name); }

std::string lineProblem(const fs::path& file, std::size_t lineIndex, const std::string& reason) {
  return file.string() + ": line " + std::to_string(lineIndex + 1) + ": " + reason;
}

// Fits library lines, which start with kind and position. The lines of the case's state file have
// them one field later, so CaseSupplierEntry tests those itself.
bool isKindAndPosition(const std::vector<std::string>& fields, int kind, int position) {
  return valueOr0(TORVE1::FieldAt(fields, 0)) == kind && valueOr0(TORVE1::FieldAt(fields, 1)) == position;
}

}  // namespace

namespace Shade {

// Names are held as Windows-1252 bytes and turned into UTF-8 for the path, so accented supplier
// names need this step.
fs::path ProjectFilePath(std::string_view cp1252Name) {
  return fs::path(TORVE1::ProjectPath) / platform::cp1252ToUtf8(cp1252Name);
}

// "Alpha Beta" gives "Shades_Alpha_Beta.Lib". An empty result means the supplier has no library,
// and SelectSupplierLibrary refuses such a supplier.
std::string LibraryFileName(std::string_view supplierName) {
  if (supplierName.empty()) return {};
  std::string name = "Shades_" + std::string(supplierName) + ".Lib";
  std::replace(name.begin(), name.end(), ' ', '_');
  if (!TORVE1::IsPlainFileName(name)) return {};
  return name;
}

// Starts the tables afresh with an unused slot 0, so that a supplier's number is its index.
// Without the program text file it returns false, and the tables hold that slot alone. Bad entries
// are reported and do not stop the reading.
bool ReadSupplierList(std::vector<std::string>* problems) {
  SupplierNames.assign(1, std::string());
  SupplierProductCounts.assign(1, 0);
  SupplierLibraries.assign(1, std::string());
  SupplierCount = 0;
  const platform::TextLines file = platform::readTextLines(programTextFile());
  if (!file.present) {
    if (problems && !file.error.empty()) problems->push_back(file.error);
    return false;
  }
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const auto fields = TORVE1::SplitFields(file.lines[i], ',');
    if (fields.size() < 2) continue;
    const auto number = wholeOf(fields[0]);
    if (!number || *number < kFirstSupplierEntry || *number > kLastSupplierEntry) continue;
    const int s = *number - 1000;
    // The table grows to the highest number seen and never shrinks, so an
    // entry out of order does not hide the suppliers after it.
    if (s > SupplierCount) {
      // The three tables grow together, so a number up to SupplierCount is a valid index in each.
      // Numbers skipped on the way keep an empty name and a count of 0.
      SupplierNames.resize(static_cast<std::size_t>(s) + 1);
      SupplierProductCounts.resize(static_cast<std::size_t>(s) + 1, 0);
      SupplierLibraries.resize(static_cast<std::size_t>(s) + 1);
      SupplierCount = s;
    }
    const auto count = wholeOf(TORVE1::FieldAt(fields, 1));
    if (!count && problems) problems->push_back(lineProblem(file.path, i, "product count out of range"));
    SupplierProductCounts[s] = count.value_or(0);
    SupplierNames[s] = TORVE1::FieldAt(fields, 2);
    SupplierLibraries[s] = LibraryFileName(SupplierNames[s]);
    if (!SupplierNames[s].empty() && SupplierLibraries[s].empty() && problems)
      problems->push_back(lineProblem(file.path, i, "supplier name \"" + SupplierNames[s] +
                                                        "\" cannot name a library file"));
  }
  return true;
}

std::string SupplierName(int supplierNumber) {
  if (supplierNumber < 1 || supplierNumber >= static_cast<int>(SupplierNames.size())) return {};
  return SupplierNames[static_cast<std::size_t>(supplierNumber)];
}

// Searches the program text file itself, not the tables, so it does not depend on
// ReadSupplierList. The first entry with the name wins, letter case and outer blanks aside; -1
// means none.
int SupplierIndex(std::string_view name) {
  const platform::TextLines file = platform::readTextLines(programTextFile());
  const std::string wanted = TORVE1::Trim(name);
  for (const auto& line : file.lines) {
    const auto fields = TORVE1::SplitFields(line, ',');
    if (fields.size() < 2) continue;
    const auto number = wholeOf(fields[0]);
    if (!number || *number < kFirstSupplierEntry || *number > kLastSupplierEntry) continue;
    if (equalNoCase(TORVE1::Trim(TORVE1::FieldAt(fields, 2)), wanted)) return *number - 1000;
  }
  return -1;
}

// The text after the first comma of the entry, later commas included. The loop runs to the end of
// the file, so the last of several entries with the same number wins; empty text means none was
// found.
std::string ProgramText(int entryNumber) {
  const platform::TextLines file = platform::readTextLines(programTextFile());
  std::string result;
  for (const auto& line : file.lines) {
    const auto comma = line.find(',');
    if (comma == std::string::npos) continue;
    const auto number = TORVE1::SafeVal(std::string_view(line).substr(0, comma));
    if (!number || *number != entryNumber) continue;
    std::string_view text(line);
    text.remove_prefix(comma + 1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // "Chr13" and the five characters after it stand for a line break.
    std::string entry;
    for (auto at = text.find("Chr13"); at != std::string_view::npos; at = text.find("Chr13")) {
      entry.append(text.substr(0, at));
      entry += "\r\n";
      // Skips 10 characters, the 5 of "Chr13" and the 5 after it. The smaller of the two sizes is
      // taken because a marker near the end may have fewer characters left.
      text.remove_prefix(std::min(text.size(), at + 10));
    }
    entry.append(text);
    result = std::move(entry);
  }
  return result;
}

// Gives 1 as soon as one line has the kind and position, otherwise 0, also for a name that is not
// a plain file name.
int LibraryHoldsKind(std::string_view libraryFileName, int kind, int position) {
  if (!TORVE1::IsPlainFileName(libraryFileName)) return 0;
  const platform::TextLines file = platform::readTextLines(projectFile(libraryFileName));
  for (const auto& line : file.lines)
    if (isKindAndPosition(TORVE1::SplitFields(TORVE1::Trim(line), ','), kind, position)) return 1;
  return 0;
}

// Entries look like "07| Name"; EntrySupplierNumber reads the number back from the part before the
// bar. The own library is listed even when it holds no product of the kind, while other suppliers
// need at least one.
std::vector<std::string> SupplierEntries(int kind, int position) {
  std::vector<std::string> entries;
  const std::string own = TORVE1::UpperAscii(std::string(kOwnLibraryName));
  for (int s = 1; s <= SupplierCount && s < static_cast<int>(SupplierNames.size()); ++s) {
    const std::string& name = SupplierNames[static_cast<std::size_t>(s)];
    if (name.empty()) continue;
    const bool ownLibrary = TORVE1::UpperAscii(TORVE1::Trim(name)) == own;
    if (!ownLibrary && LibraryHoldsKind(SupplierLibraries[static_cast<std::size_t>(s)], kind, position) == 0)
      continue;
    // Each entry is numbered with its own supplier, also when two suppliers
    // share a name.
    entries.push_back(vb::Format(s, "0#") + "| " + name);
  }
  return entries;
}

void FillSupplierList(QComboBox& combo, int& index, int kind, int position) {
  // Without suppliers the list and the index stay as they were.
  if (SupplierCount == 0) return;
  const auto entries = SupplierEntries(kind, position);
  combo.clear();
  for (const auto& entry : entries) combo.addItem(platform::fromCp1252(entry));
  // Sets index to the entry of the case's supplier; selecting it in the combo is left to the
  // caller.
  CaseSupplierEntry(entries, index, kind, position);
}

// "07| Name" gives 7. An entry without a bar, or with a number that does not fit, gives -1, which
// SelectSupplierLibrary and NewShadeTypeId refuse.
int EntrySupplierNumber(std::string_view entry) {
  const auto bar = entry.find('|');
  if (bar == std::string_view::npos) return -1;
  return wholeOf(entry.substr(0, bar)).value_or(-1);
}

// Returns whether the case has a product of this kind and position, and sets index to the entry of
// its supplier. The last match wins. True with index 0 can also mean that the supplier is not
// among the entries.
bool CaseSupplierEntry(const std::vector<std::string>& entries, int& index, int kind, int position) {
  index = 0;
  const platform::TextLines file = platform::readTextLines(fs::path(TORVE1::CasePath) / "WSState.dat");
  bool found = false;
  for (const auto& raw : file.lines) {
    const auto fields = TORVE1::SplitFields(TORVE1::Trim(raw), ',');
    if (valueOr0(TORVE1::FieldAt(fields, 0)) != 2) continue;
    if (valueOr0(TORVE1::FieldAt(fields, 1)) != kind || valueOr0(TORVE1::FieldAt(fields, 2)) != position) continue;
    found = true;
    const int s = supplierOf(valueOr0(TORVE1::FieldAt(fields, 3)));
    for (std::size_t e = 0; e < entries.size(); ++e)
      if (EntrySupplierNumber(entries[e]) == s) index = static_cast<int>(e);
  }
  return found;
}

bool CaseSupplierEntry(const QComboBox& combo, int& index, int kind, int position) {
  std::vector<std::string> entries;
  for (int i = 0; i < combo.count(); ++i) entries.push_back(platform::toCp1252(combo.itemText(i)));
  return CaseSupplierEntry(entries, index, kind, position);
}

// A positive device id decides the supplier, so 12034 selects supplier 12 whatever entry is
// chosen; otherwise the number in the entry does.
bool SelectSupplierLibrary(std::string_view selectedEntry, int deviceId) {
  const int s = deviceId > 0 ? supplierOf(deviceId) : EntrySupplierNumber(selectedEntry);
  if (s < 1 || s > SupplierCount || s >= static_cast<int>(SupplierLibraries.size()) ||
      SupplierLibraries[static_cast<std::size_t>(s)].empty()) {
    // Clearing the selection makes ReadShadeTypes and SaveShadeTypes return false, so they cannot
    // go on working with the library chosen before.
    CurrentLibrary.clear();
    CurrentProductCount = 0;
    return false;
  }
  CurrentProductCount = SupplierProductCounts[static_cast<std::size_t>(s)];
  CurrentLibrary = SupplierLibraries[static_cast<std::size_t>(s)];
  return true;
}

bool SelectSupplierLibrary(const QComboBox& combo, int deviceId) {
  return SelectSupplierLibrary(platform::toCp1252(combo.currentText()), deviceId);
}

// Keeps what follows an apostrophe, again and again, until none is left; one at the very end is
// just cut off. "'Alpha'" becomes "Alpha'" and then "Alpha". Text shorter than 3 characters after
// trimming is left untouched.
void StripApostrophes(std::string& text) {
  std::string t = TORVE1::Trim(text);
  if (t.size() < 3) return;
  for (auto at = t.find('\''); at != std::string::npos; at = t.find('\'')) {
    t = at + 1 < t.size() ? t.substr(at + 1) : t.substr(0, at);
    t = TORVE1::Trim(t);
  }
  text = std::move(t);
}

// Id 12034 gives 34. An id that cannot be read or is beyond 1e9 gives 0, which ReadShadeTypes does
// not mark as taken.
int TypeNumber(std::string_view productLine) {
  const auto id = TORVE1::SafeVal(TORVE1::FieldAt(TORVE1::SplitFields(productLine, ','), 2));
  if (!id || std::fabs(*id) > 1e9) return 0;
  return static_cast<int>(*id - 1000.0 * supplierOf(*id));
}

// Stricter than TypeNumber: an id outside 0 to kMaxProductId gives nothing.
std::optional<int> ProductIdOf(std::string_view productLine) {
  const auto id = TORVE1::DigitsValue(TORVE1::FieldAt(TORVE1::SplitFields(productLine, ','), 2));
  if (!id || *id < 0 || *id > kMaxProductId) return std::nullopt;
  return id;
}

// On failure type keeps its old content and problem tells the reason. On success problem can still
// hold a note, about a line with too few fields, so a caller that needs a complete line has to
// check both. ReadShadeTypes keeps such a product and reports the note; SaveShadeTypes does not
// accept the line as unchanged.
bool ParseShadeType(std::string_view line, ShadeType& type, std::string* problem) {
  const auto fields = TORVE1::SplitFields(line, ',');
  const auto fail = [problem](std::string reason) {
    if (problem) *problem = std::move(reason);
    return false;
  };
  const auto kind = wholeOf(TORVE1::FieldAt(fields, 0));
  const auto position = TORVE1::DigitsValue(TORVE1::FieldAt(fields, 1));
  const auto id = TORVE1::DigitsValue(TORVE1::FieldAt(fields, 2));
  const auto model = wholeOf(TORVE1::FieldAt(fields, 3));
  const auto aux = wholeOf(TORVE1::FieldAt(fields, 4));
  const auto count = wholeOf(TORVE1::FieldAt(fields, 6));
  if (!position) return fail("position \"" + TORVE1::Trim(TORVE1::FieldAt(fields, 1)) + "\" is not a whole number");
  if (!id) return fail("product id \"" + TORVE1::Trim(TORVE1::FieldAt(fields, 2)) + "\" is not a whole number");
  if (*id < 0 || *id > kMaxProductId)
    return fail("product id " + std::to_string(*id) + " outside 0 to " + std::to_string(kMaxProductId));
  if (!kind || !model || !aux || !count) return fail("a whole number is out of range");

  ShadeType t;
  t.Kind = *kind;
  t.Position = *position;
  t.Id = *id;
  t.Model = *model;
  t.Aux = *aux;
  t.Name = TORVE1::FieldAt(fields, 5);
  StripApostrophes(t.Name);
  t.Name = TORVE1::Trim(t.Name);
  t.ValueCount = *count;
  // Fields 0 to 6 are used up. With a value count of 20 the geometry is in fields 7 to 10 and the
  // optics in 11 to 26; with 16 the optics are in 7 to 22.
  std::size_t next = 7;
  if (t.ValueCount > kOpticsCount) {
    for (int g = 0; g < kGeometryCount; ++g) t.Geometry[g] = static_cast<float>(valueOr0(TORVE1::FieldAt(fields, next++)));
  }
  for (int o = 0; o < kOpticsCount; ++o) t.Optics[o] = static_cast<float>(valueOr0(TORVE1::FieldAt(fields, next++)));
  type = std::move(t);
  if (problem) {
    problem->clear();
    // next is now the number of fields a full line has: 27 with geometry, 23 without.
    if (fields.size() < next)
      *problem = std::to_string(next) + " fields expected, " + std::to_string(fields.size()) +
                 " found; the missing values read as 0";
  }
  return true;
}

// Reads the current library into list, which is emptied first and so stays empty when false is
// returned. A negative kind asks for the products of all kinds and positions.
bool ReadShadeTypes(int& kind, int position, ShadeTypeList& list, std::vector<std::string>* problems) {
  list.clear();
  if (CurrentLibrary.empty() || !TORVE1::IsPlainFileName(CurrentLibrary)) return false;
  const platform::TextLines file = platform::readTextLines(projectFile(CurrentLibrary));
  if (!file.present) {
    if (problems && !file.error.empty()) problems->push_back(file.error);
    return false;
  }
  const bool everyLine = kind < 0;
  // kind belongs to the caller: -3 comes back as 3, so a second call with the same variable
  // filters by kind. It is not turned round when the library could not be read.
  if (everyLine) kind = -kind;
  // The record holds the library read last, so it starts empty here.
  UsedTypeNumbers.fill(false);
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const std::string line = TORVE1::Trim(file.lines[i]);
    if (line.empty()) continue;
    const int typeNumber = TypeNumber(line);
    // Marked before the filter below, because a library's kinds share one range of type numbers;
    // marking the wanted kind alone would let NewShadeTypeId hand out an id that another kind has.
    if (typeNumber >= 1 && typeNumber <= kMaxTypeNumber) UsedTypeNumbers[static_cast<std::size_t>(typeNumber)] = true;
    if (!everyLine && !isKindAndPosition(TORVE1::SplitFields(line, ','), kind, position)) continue;
    ShadeType type;
    std::string problem;
    const bool ok = ParseShadeType(line, type, &problem);
    if (!problem.empty() && problems) problems->push_back(lineProblem(file.path, i, problem));
    if (ok) list.push_back(std::move(type));
  }
  return true;
}

// Counts from 1, so that 0 can mean not found; the product itself is at the result minus 1.
int FindShadeType(int id, const ShadeTypeList& list) {
  if (id < 0) return 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].Id == id) return static_cast<int>(i) + 1;
  return 0;
}

// Gives the lowest free id of the supplier: with type numbers 1 and 2 taken, supplier 12 gets
// 12003. The record of taken numbers comes from the last ReadShadeTypes, so that call has to have
// read this supplier's library. -1 means no valid supplier or no number left.
int NewShadeTypeId(std::string_view selectedEntry) {
  const int supplier = EntrySupplierNumber(selectedEntry);
  if (supplier < 1 || supplier > kMaxSupplierNumber) return -1;
  for (int n = 1; n <= kMaxTypeNumber; ++n) {
    if (UsedTypeNumbers[static_cast<std::size_t>(n)]) continue;
    // Taken at once, so that a second call before the product is saved gives another id.
    UsedTypeNumbers[static_cast<std::size_t>(n)] = true;
    return supplier * 1000 + n;
  }
  return -1;
}

int NewShadeTypeId(const ShadeTypeList& /*list*/, const QComboBox& combo) {
  return NewShadeTypeId(platform::toCp1252(combo.currentText()));
}

// Gives the lowest number from 1 to kMaxTypeNumber that is neither in the list nor used by another
// kind or position in Corvane.LIB, or -1. It is a bare number without a supplier part. With 1 and
// 2 in the list and 3 used by another kind, the result is 4.
int NextFreeTypeNumber(int kind, int position, const ShadeTypeList& list) {
  // Indexed by the id itself, so the size has to be above kMaxProductId.
  std::vector<bool> used(kMaxProductId + 2, false);
  const auto mark = [&used](double id) {
    if (id >= 1 && id <= kMaxProductId) used[static_cast<std::size_t>(id)] = true;
  };
  // The list's own ids count also when the project has no active library,
  // so a new product never takes the number of one already in the list.
  for (const auto& type : list) mark(type.Id);
  const platform::TextLines active = platform::readTextLines(projectFile("Corvane.LIB"));
  for (const auto& raw : active.lines) {
    const auto fields = TORVE1::SplitFields(TORVE1::Trim(raw), ',');
    // Products of this kind and position count through the list alone, so a number taken out of
    // the list is free again even while the file still has it.
    if (isKindAndPosition(fields, kind, position)) continue;
    const auto id = TORVE1::SafeVal(TORVE1::FieldAt(fields, 2));
    if (id && *id == std::floor(*id)) mark(*id);
  }
  for (int n = 1; n <= kMaxTypeNumber; ++n)
    if (!used[static_cast<std::size_t>(n)]) return n;
  return -1;
}

// Writes the fields in the order ParseShadeType reads them. The name goes in as it is, so it has
// to pass MakeStoredName first: a comma in it would shift the fields after it.
std::string ShadeTypeLine(const ShadeType& type) {
  std::string line;
  for (int whole : {type.Kind, type.Position, type.Id, type.Model, type.Aux}) line += vb::PrintForm(whole) + ",";
  line += type.Name + ",";
  line += vb::PrintForm(type.ValueCount) + ",";
  if (type.ValueCount == 20)
    for (float g : type.Geometry) line += vb::NumberText(g) + ",";
  for (int o = 0; o < kOpticsCount; ++o) {
    // The comma goes before each value but the first, so the line does not end with one.
    if (o > 0) line += ",";
    line += vb::PrintForm(type.Optics[static_cast<std::size_t>(o)]);
  }
  return line;
}

// Commas and line breaks would split the record, so they become blanks. A name without an
// apostrophe is put between two: Alpha,B becomes 'Alpha B'. A second call changes nothing, since
// the name then has its apostrophes.
void MakeStoredName(std::string& name) {
  for (auto& c : name)
    if (c == ',' || c == '\r' || c == '\n') c = ' ';
  if (name.find('\'') == std::string::npos) name = "'" + name + "'";
}

// Replaces the products of one kind and position in the current library by those of list. The
// library has to be the one the list was read from, or the products land in another supplier's
// file. Without a current library it returns false and leaves error as it was.
bool SaveShadeTypes(int kind, int position, ShadeTypeList& list, std::string* error) {
  if (CurrentLibrary.empty() || !TORVE1::IsPlainFileName(CurrentLibrary)) return false;
  const platform::TextLines file = platform::readTextLines(projectFile(CurrentLibrary));
  if (!file.present) {
    if (error && !file.error.empty()) *error = file.error;
    return false;
  }
  // Changes the caller's list too: its names have their apostrophes afterwards.
  for (auto& type : list) MakeStoredName(type.Name);
  // The line a record of the list is written as, and whether the file's
  // line of that product reads as the same record: then the line stays as
  // it stands (a library whose products do not change keeps its bytes).
  const auto sameRecord = [](const std::string& line, const ShadeType& type) {
    ShadeType read;
    std::string problem;
    // A line with missing fields does not count as the same, so it is written anew in full when
    // the list holds its product.
    if (!ParseShadeType(line, read, &problem) || !problem.empty()) return false;
    // ParseShadeType took the apostrophes off, so the name needs its stored form again before the
    // two lines are compared.
    MakeStoredName(read.Name);
    return ShadeTypeLine(read) == ShadeTypeLine(type);
  };
  // Marks the records already placed. Each is written once, and those still unmarked at the end
  // are the new products.
  std::vector<bool> written(list.size(), false);
  std::string content;
  for (const auto& line : file.lines) {
    const auto fields = TORVE1::SplitFields(line, ',');
    const auto id = TORVE1::SafeVal(TORVE1::FieldAt(fields, 2));
    if (isKindAndPosition(fields, kind, position)) {
      // The product in its place: as it stands when unchanged, written anew
      // when changed, left out when the list no longer holds it.
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (written[i] || !id || list[i].Id != *id) continue;
        written[i] = true;
        content += (sameRecord(line, list[i]) ? line : ShadeTypeLine(list[i])) + "\r\n";
        break;
      }
      continue;
    }
    // Lines of other kinds or positions stay, also when their id cannot be read, unless the test
    // below drops them.
    bool keep = true;
    if (id && std::fabs(*id) <= 1e9) {
      const int supplier = supplierOf(*id);
      // With a product count of 40, 12034 has type number 34 and stays, while 12041 has 41 and is
      // left out. The own library and supplier 0 are exempt from this limit.
      const int typeNumber = static_cast<int>(*id - 1000.0 * supplier);
      // Supplier 0 holds the user's roller-blind and film products.
      keep = supplier == OwnLibraryIndex || supplier == 0 || typeNumber <= CurrentProductCount;
    }
    if (keep) content += line + "\r\n";
  }
  // New products follow the library's lines.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!written[i]) content += ShadeTypeLine(list[i]) + "\r\n";
  return TORVE1::WriteFileUnlessSame(file.path, content, error);
}

}  // namespace Shade
