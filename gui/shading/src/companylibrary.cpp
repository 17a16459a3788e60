/*
 * Imports a company's tab-separated shading exports as a supplier with its own product library,
 * and removes such a supplier again. The header file gives the company details and the record file
 * name; three device files are checked cell by cell and become comma-separated records numbered in
 * one sequence. Problems in these files are gathered, and a single one stops the import before
 * anything is written. The import then finds or assigns a supplier number in the program text file
 * and builds the product numbers from it. The company name in a supplier entry also determines the
 * library file name, which decides re-import, name clashes and removal.
 */
#include "shading/companylibrary.h"

#include "foundation/casestore.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "foundation/shadetypes.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>
#include <cmath>
#include <set>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace CompanyLibrary {

namespace {

constexpr std::string_view kTab = "\t";

// Cell and entry texts are held in Windows-1252, while the messages are UTF-8, so text from the
// files passes through here before it is put into a message.
std::string u8(std::string_view cp1252) { return platform::cp1252ToUtf8(cp1252); }
std::string inQuotes(std::string_view cp1252) { return "\"" + u8(cp1252) + "\""; }


// The largest value a cell may hold: the product library is read in single
// precision, and the values derived from two cells (their sums and
// differences) must stay finite there too.
constexpr double kLargestCellValue = 1e30;

// The value of a cell as the number reader takes it (0 for no number).
double cellValue(std::string_view cell) { return TORVE1::SafeVal(cell).value_or(0.0); }

// Whether the number reader finds a number at the start of the text: the
// reader skips blanks and TABs, then takes an optional sign and a digit, or
// a point and a digit. The value must also lie in the double range.
bool beginsWithNumber(std::string_view text) {
  // Blanks are dropped throughout and not only at the front, so "- 5" is tested as "-5". "-.5"
  // passes, while "abc", "." and an empty text fail.
  std::string packed;
  for (char c : text)
    if (c != ' ' && c != '\t') packed += c;
  std::size_t i = 0;
  if (i < packed.size() && (packed[i] == '+' || packed[i] == '-')) ++i;
  if (i < packed.size() && packed[i] == '.') ++i;
  if (i >= packed.size() || packed[i] < '0' || packed[i] > '9') return false;
  return TORVE1::SafeVal(text).has_value();
}

// A derived value in the general number format; exterior devices drop the
// blank that stands before a non-negative value.
std::string derived(double value, bool dropBlank) {
  // With 20 the text is " 20" for devices between panes and inside, and "20" for exterior ones.
  std::string text = vb::Str(value);
  if (dropBlank && !text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// A whole number as the record's first and third fields hold it: " 3 ".
std::string printedWhole(int value) { return vb::PrintForm(value); }

// The cells a product line of the kind uses, the name (3) first; the value
// cells follow.
std::vector<int> usedCells(int position, int kind) {
  if (position == 1) {
    switch (kind) {
      case 1:
      case 2:
      case 5:
        return {3, 6, 7, 8, 9};
      case 3:
      case 4:
        return {3, 4, 5, 8, 9};
      case 6:
      case 7:
        return {3, 6, 8, 9};
      default:
        return {};
    }
  }
  if (kind == 3) return {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  if (kind == 5 || kind == 8) return {3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  return {};
}

// Row and column are the 1-based numbers a user sees in the file, so callers add 1 to a line
// index.
std::string problemAt(const fs::path& file, std::size_t row, int column, const std::string& reason) {
  return file.string() + ", rad " + std::to_string(row) + ", kolumn " + std::to_string(column) + ": " + reason;
}

// The lines of an export file, in Windows-1252 whatever it was saved in.
struct ExportLines {
  fs::path path;
  std::vector<std::string> lines;
  std::string problem;
};
ExportLines readExport(const fs::path& folder, std::string_view name) {
  ExportLines out;
  const auto found = ExportFile(folder, name);
  // When the file is not found, the path still gets the expected name so that the message can show
  // it.
  out.path = found.value_or(folder / std::string(name));
  if (!found) {
    out.problem = "Filen " + out.path.string() + " finns inte.";
    return out;
  }
  std::string error;
  const auto bytes = platform::readFile(*found, &error);
  if (!bytes) {
    out.problem = "Filen " + out.path.string() + " kan inte läsas: " + error;
    return out;
  }
  out.lines = platform::splitLines(platform::externalToCp1252(*bytes));
  return out;
}

// The index of the first line holding one of the markers (upper-cased).
std::optional<std::size_t> markerRow(const std::vector<std::string>& lines,
                                     std::initializer_list<std::string_view> markers) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string upper = TORVE1::UpperAscii(lines[i]);
    for (auto marker : markers)
      if (upper.find(marker) != std::string::npos) return i;
  }
  return std::nullopt;
}

// Collects as many problems as it can instead of stopping at the first: a missing record name or
// company name is noted and reading goes on. It gives up only when the file, the marker row or the
// five rows after it are missing.
void readHeaderFile(const fs::path& folder, CompanyExport& out) {
  const ExportLines file = readExport(folder, kHeaderFile);
  if (!file.problem.empty()) {
    out.problems.push_back(file.problem);
    return;
  }
  const auto marker = markerRow(file.lines, {"SOLSKYDD"});
  if (!marker) {
    out.problems.push_back(file.path.string() + ": ingen rad med \"SOLSKYDD\" (raden som namnger företagsfilen).");
    return;
  }
  out.recordName = TORVE1::Trim(TORVE1::FieldN(TORVE1::Trim(file.lines[*marker]), kTab, 2));
  if (out.recordName.empty())
    out.problems.push_back(problemAt(file.path, *marker + 1, 2, "namnet på företagsfilen saknas."));
  // The marker row and the five rows below it must exist: with the marker at index 2 the last row
  // needed is index 7, so at least 8 lines are required.
  if (file.lines.size() < *marker + 6) {
    out.problems.push_back(file.path.string() + ": efter raden med \"SOLSKYDD\" skall fem rader följa (namn, " +
                           "adress, telefon, e-post, hemsida); det finns " +
                           std::to_string(file.lines.size() - *marker - 1) + ".");
    return;
  }
  // The order matches CompanyExport::header, which is also the field order of the supplier entry
  // and of SupplierDetailsOf.
  static constexpr std::array<const char*, 5> kWhat = {"företagets namn", "adressen", "telefonnumret",
                                                       "e-postadressen", "hemsidan"};
  for (std::size_t k = 0; k < 5; ++k) {
    const std::size_t row = *marker + 1 + k;
    out.header[k] = TORVE1::Trim(TORVE1::FieldN(TORVE1::Trim(file.lines[row]), kTab, 2));
    // The first four become comma fields of the supplier entry; only the
    // home page, the entry's last field, may hold commas.
    if (k < 4 && out.header[k].find(',') != std::string::npos)
      out.problems.push_back(problemAt(file.path, row + 1, 2,
                                       std::string(kWhat[k]) + " " + inQuotes(out.header[k]) +
                                           " innehåller ett kommatecken."));
  }
  if (out.header[0].empty())
    out.problems.push_back(problemAt(file.path, *marker + 2, 2, "företagets namn saknas."));
}

// recordCount and records are passed on from one device file to the next, so the record numbers
// run on across the positions. A row with problems adds to out.problems and writes no record.
void readDeviceFile(const fs::path& folder, std::string_view name, int position, int& recordCount,
                    std::string& records, CompanyExport& out) {
  const ExportLines file = readExport(folder, name);
  if (!file.problem.empty()) {
    out.problems.push_back(file.problem);
    return;
  }
  const auto marker = markerRow(file.lines, {"SOLSKYDD", "SOLAR SHADING"});
  if (!marker) {
    out.problems.push_back(file.path.string() + ": ingen rad med \"SOLSKYDD\" eller \"SOLAR SHADING\" (rubriken).");
    return;
  }
  // Rows up to and including the heading are skipped; the product rows start right below it.
  for (std::size_t i = *marker + 1; i < file.lines.size(); ++i) {
    const std::string row = TORVE1::Trim(file.lines[i]);
    const std::string fromColumn2 = TORVE1::RightOf(row, kTab);
    const std::string kindText = TORVE1::Trim(TORVE1::LeftOf(fromColumn2, kTab));
    // An empty row, a note or a column heading: no product (the kind reads
    // as 0, which no position imports).
    if (!beginsWithNumber(kindText)) continue;
    // A text that starts with a number but is not a whole number, such as "3.5", is reported and
    // not rounded to some kind.
    const auto kind = TORVE1::DigitsValue(kindText);
    if (!kind) {
      out.problems.push_back(problemAt(file.path, i + 1, 2, "solskyddstypen " + inQuotes(kindText) +
                                                                " är inget heltal."));
      continue;
    }
    // A whole number that is no kind of this position gives no problems here, and
    // WriteProductRecord then returns false, so such a row is passed over without a message.
    const auto cellProblems = RowProblems(fromColumn2, position, *kind);
    for (const auto& p : cellProblems) out.problems.push_back(problemAt(file.path, i + 1, p.column, p.reason));
    if (cellProblems.empty()) WriteProductRecord(fromColumn2, position, *kind, recordCount, records);
  }
}

fs::path programTextPath() { return fs::path(TORVE1::LibraryPath) / std::string(kProgramTextFile); }

// A file of the project folder, found whatever the case of its name.
std::optional<fs::path> existingProjectFile(std::string_view cp1252Name) {
  const auto found = platform::resolve(Shade::ProjectFilePath(cp1252Name));
  std::error_code ec;
  if (!found || !fs::is_regular_file(*found, ec)) return std::nullopt;
  return found;
}

// Deletes the project's Corvane.LIB when it is there; a problem when it
// cannot be deleted.
void deleteProjectLibrary(std::vector<fs::path>& deleted, std::vector<std::string>& problems) {
  // A missing file is no problem: there is nothing to delete, and both lists stay unchanged.
  const auto found = existingProjectFile(kProjectLibraryFile);
  if (!found) return;
  std::error_code ec;
  if (fs::remove(*found, ec)) deleted.push_back(*found);
  else
    problems.push_back("Filen " + found->string() + " kan inte tas bort: " + ec.message() +
                       ". Den byggs om när ett solskydd läggs på.");
}

}  // namespace

// ---- Conversion of export rows ---------------------------------------------

int LastColumn(int position) { return position == 1 ? 9 : 17; }

// Splits a row, given from its column 2 on, so that the index of a cell equals its column number
// in the export. Indexes 0 and 1 stay empty.
std::vector<std::string> RowCells(std::string_view fromColumn2, int position) {
  const int last = LastColumn(position);
  std::vector<std::string> cells(static_cast<std::size_t>(last) + 1);
  cells[2] = TORVE1::Trim(TORVE1::LeftOf(fromColumn2, kTab));
  std::string rest = TORVE1::RightOf(fromColumn2, kTab);  // from column 3 on
  for (int c = 3; c < last; ++c) {
    cells[static_cast<std::size_t>(c)] = TORVE1::Trim(TORVE1::LeftOf(rest, kTab));
    rest = TORVE1::RightOf(rest, kTab);
  }
  // The last column takes all that remains of the row, including any further TABs and the text
  // after them.
  cells[static_cast<std::size_t>(last)] = TORVE1::Trim(rest);
  return cells;
}

// Must agree with usedCells and with the cases of WriteProductRecord: a kind accepted only here
// would have no cells to check, and an exterior one would fall into the branch for 6 and 7.
bool ImportsKind(int position, int kind) {
  if (position == 1) return kind >= 1 && kind <= 7;
  if (position == 2 || position == 3) return kind == 3 || kind == 5 || kind == 8;
  return false;
}

// Reports at most one problem per cell. An empty cell is accepted and counts as 0 in the
// calculations. The name in column 3 is tested for commas alone, because a comma would shift all
// the fields after it in the record.
std::vector<CellProblem> RowProblems(std::string_view fromColumn2, int position, int kind) {
  std::vector<CellProblem> problems;
  if (!ImportsKind(position, kind)) return problems;
  const auto cells = RowCells(fromColumn2, position);
  for (int c : usedCells(position, kind)) {
    const std::string& cell = cells[static_cast<std::size_t>(c)];
    if (cell.find(',') != std::string::npos) {
      problems.push_back({c, inQuotes(cell) + " innehåller ett kommatecken (decimaltecknet skall vara punkt; " +
                                 "i produktnamnet delar det raden)."});
      continue;
    }
    if (c != 3 && !cell.empty() && !beginsWithNumber(cell)) {
      problems.push_back({c, inQuotes(cell) + " är inget tal."});
      continue;
    }
    if (c != 3 && !cell.empty() && std::abs(cellValue(cell)) > kLargestCellValue)
      problems.push_back({c, inQuotes(cell) + " ligger utanför talområdet -1E+30 till 1E+30."});
  }
  return problems;
}

// Appends one record and returns true, or returns false and leaves both recordCount and recordFile
// as they were. The row should have passed RowProblems first: commas and texts that are no number
// are not caught here. Cells copied straight into the record keep their text, so an empty cell
// becomes an empty field although it counts as 0 in a derived value.
bool WriteProductRecord(std::string_view fromColumn2, int position, int kind, int& recordCount,
                        std::string& recordFile) {
  const auto c = RowCells(fromColumn2, position);  // taken before the kind is looked at
  if (!ImportsKind(position, kind)) return false;
  const auto v = [&c](int column) { return cellValue(c[static_cast<std::size_t>(column)]); };
  const auto& cell = [&c](int column) -> const std::string& { return c[static_cast<std::size_t>(column)]; };
  const bool exterior = position == 1;
  const auto d = [exterior](double value) { return derived(value, exterior); };
  // The same condition sets the fourth field to 1 or 2 and decides whether columns 4 and 5 are
  // written.
  const bool slats = exterior ? (kind == 3 || kind == 4) : kind == 3;

  // Counted only after the kind has been accepted, so skipped rows leave no gaps in the numbering.
  ++recordCount;
  std::string line = printedWhole(kind) + "," + std::to_string(position) + "," + printedWhole(recordCount) + "," +
                     (slats ? "1" : "2") + ",2,";
  const std::string& name = cell(3);
  // A name that holds an apostrophe is written without the enclosing ones, since its own would end
  // the quoted text early.
  line += name.find('\'') != std::string::npos ? name : "'" + name + "'";
  line += ",";

  // Exterior products have one set of eight values, written twice below, once for each side. The
  // number after the name equals the count of values that follow: 16 for the two sets alone, 20
  // when four more stand before them.
  std::array<std::string, 8> front;
  if (exterior) {
    switch (kind) {
      case 1:
      case 2: {
        line += "16,";
        front[0] = d(v(6) - v(7));
        // The calculation uses the printed text of front[0] and not the unrounded difference, so
        // it agrees with the value in the record. With 30, 10 and 50 in columns 6 to 8, front[0]
        // is 30 - 10 = 20 and front[4] is 100 - 50 - 20 = 30.
        front[4] = d(100 - v(8) - cellValue(front[0]));
        front[2] = cell(8);
        break;
      }
      case 3:
      case 4:
        line += "20,0," + cell(4) + "," + cell(5) + ",0,";
        front[0] = "0";
        front[2] = cell(8);
        front[4] = d(100 - v(8));
        break;
      case 5:
        line += "20," + cell(7) + ",0,0,0,";
        front[0] = d(v(6) - v(7));
        front[2] = cell(8);
        front[4] = d(100 - v(7) - cellValue(front[0]) - v(8));
        break;
      default:  // 6, 7
        line += "16,";
        front[0] = cell(6);
        front[2] = cell(8);
        // Column 6 is used directly here, without column 7 being subtracted: 30 in column 6 and 50
        // in column 8 give 100 - 30 - 50 = 20.
        front[4] = d(100 - v(6) - v(8));
        break;
    }
    front[1] = front[3] = front[5] = "0";
    // The last two values add up to 100: 20 in column 9 gives 80 here and 20 in the next field.
    front[6] = d(100 - v(9));
    front[7] = cell(9);
    for (int side = 0; side < 2; ++side)
      for (std::size_t k = 0; k < 8; ++k) line += front[k] + (side == 1 && k == 7 ? "" : ",");
  } else {
    line += slats ? "20, 0," + cell(4) + "," + cell(5) + ",0," : std::string("16,");
    // Columns 6-11 describe the front side, 12-17 the back side.
    for (int side = 0; side < 2; ++side) {
      // The offset is 0 or 6, so 6 + b is column 6 for the front and column 12 for the back.
      const int b = side * 6;  // column offset of the side
      // For example, 30, 10, 40, 5, 60 and 20 in columns 6 to 11 give 10, 20, 5, 35, 100 - (40 +
      // 30) = 30, 20, 100 - (20 + 60) = 20 and 60. The order is that of the record and differs
      // from the column order, with column 11 written before column 10.
      const std::array<std::string, 8> values = {
          cell(7 + b),
          d(v(6 + b) - v(7 + b)),
          cell(9 + b),
          d(v(8 + b) - v(9 + b)),
          d(100 - (v(8 + b) + v(6 + b))),
          cell(11 + b),
          d(100 - (v(11 + b) + v(10 + b))),
          cell(10 + b),
      };
      // The comma is left out after the eighth value of the second side, which ends the record.
      for (std::size_t k = 0; k < 8; ++k) line += values[k] + (side == 1 && k == 7 ? "" : ",");
    }
  }
  recordFile += line;
  recordFile += "\r\n";
  return true;
}

// Turns a record line into a library line by replacing its third field, the running number, with
// the product number. The first three fields lose their leading blanks and are followed by a comma
// and a blank; the rest is copied unchanged. " 3 ,2, 1 ,1,2,'A'" with product number 5001 becomes
// "3 , 2, 5001, 1,2,'A'".
std::string LibraryLine(std::string_view recordLine, int productNumber) {
  std::string rest(recordLine);
  std::string out;
  const auto takeField = [&out](std::string field) {
    const auto first = field.find_first_not_of(' ');
    out += (first == std::string::npos ? std::string() : field.substr(first)) + ", ";
  };
  for (int k = 0; k < 2; ++k) {
    const auto comma = rest.find(',');
    takeField(rest.substr(0, comma));
    rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
  }
  // Drops the record's own running number, which counts within one import only.
  const auto comma = rest.find(',');
  rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
  takeField(vb::Str(productNumber));
  return out + rest;
}

// ---- Reading the export files ------------------------------------------------

std::string CompanyExport::HeaderLine() const {
  std::string line = header[0];
  for (std::size_t k = 1; k < header.size(); ++k) line += "," + header[k];
  return line;
}

std::optional<fs::path> ExportFile(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  // The name is tried first with its bytes as given and then converted to Windows-1252, so a file
  // whose name was stored in either encoding can be found.
  for (const std::string& spelling : {std::string(name), platform::utf8ToCp1252(name)}) {
    const auto found = platform::resolve(folder / spelling);
    if (found && fs::is_regular_file(*found, ec)) return found;
  }
  return std::nullopt;
}

CompanyExport ReadCompanyExports(const fs::path& folder) {
  CompanyExport out;
  readHeaderFile(folder, out);
  // One counter serves the three device files, so their order here sets the numbering: exterior
  // products come first, then those between panes, then interior ones.
  int recordCount = 0;
  std::string records;
  readDeviceFile(folder, kExteriorFile, 1, recordCount, records, out);
  readDeviceFile(folder, kBetweenPanesFile, 2, recordCount, records, out);
  readDeviceFile(folder, kInteriorFile, 3, recordCount, records, out);
  // The records are handed over only if no file had a problem, so a partly read export cannot be
  // taken for a complete one.
  if (out.problems.empty()) out.records = platform::splitLines(records);
  return out;
}

// ---- Supplier entries of ProgramText.Dat -------------------------------------

double EntryNumber(std::string_view line) { return TORVE1::SafeVal(TORVE1::LeftOf(line, ",")).value_or(0.0); }

bool IsSupplierEntry(std::string_view line) {
  const double number = EntryNumber(line);
  // Written as a negated comparison so that a value that is not a number is rejected as well. The
  // limit also keeps the conversion to int below within range.
  if (!(std::fabs(number) < 1e9)) return false;
  const int whole = vb::CInt(vb::Round(number));
  return whole >= kFirstSupplierEntry && whole <= kLastSupplierEntry;
}

// The name is the third field, after the entry number and the product count: "1005, 12,Name,..."
// gives "Name".
std::string EntryCompanyName(std::string_view line) { return TORVE1::Trim(TORVE1::FieldN(line, ",", 3)); }

namespace {
// Meaningful only for lines that IsSupplierEntry accepts: entry 1005 belongs to supplier 5.
int entrySupplierNumber(std::string_view line) { return vb::CInt(vb::Round(EntryNumber(line))) - 1000; }
}  // namespace

// Returns 0 when no entry has this name. The comparison is exact, including case, and with
// duplicate entries the last one decides.
int SupplierNumberOf(const std::vector<std::string>& lines, std::string_view company) {
  int supplier = 0;
  for (const auto& line : lines)
    if (IsSupplierEntry(line) && EntryCompanyName(line) == company) supplier = entrySupplierNumber(line);
  return supplier;
}

// Assigns the lowest free supplier number and returns the complete new list of lines; nothing is
// written to disk here. With entries 1001, 1002 and 1004 the new supplier gets number 3 and entry
// 1003. When no number is free, only the problem is filled in.
Registration RegisterCompany(const std::vector<std::string>& lines, int productCount, std::string_view headerLine) {
  Registration out;
  std::set<int> used;
  for (const auto& line : lines)
    if (IsSupplierEntry(line)) used.insert(entrySupplierNumber(line));
  int n = 1;
  while (n <= Shade::kMaxSupplierNumber && used.count(n)) ++n;
  if (n > Shade::kMaxSupplierNumber) {
    out.problem = "Alla leverantörsnummer 1 till 99 (raderna 1001 till 1099 i " + std::string(kProgramTextFile) +
                  ") är upptagna; ett nytt företag kan inte läggas till förrän ett har tagits bort.";
    return out;
  }
  out.supplierNumber = n;
  const std::string entry = std::to_string(1000 + n) + "," + vb::Str(productCount) + "," + std::string(headerLine);
  bool written = false;
  for (const auto& line : lines) {
    // The entry goes before the first line with a higher number, whether or not that line is a
    // supplier entry. Lines that do not start with a number read as 0 and are passed over. If no
    // line is higher, the entry is added at the end.
    if (!written && EntryNumber(line) > 1000 + n) {
      out.lines.push_back(entry);
      written = true;
    }
    out.lines.push_back(line);
  }
  if (!written) out.lines.push_back(entry);
  return out;
}

// Two different company names can lead to the same library file, for instance when they differ
// only in case. Returns the name of the other supplier, or nothing when the file name is free or
// the company name makes none.
std::optional<std::string> LibraryTakenBy(const std::vector<std::string>& lines, std::string_view company) {
  const std::string own = Shade::LibraryFileName(company);
  if (own.empty()) return std::nullopt;
  for (const auto& line : lines) {
    if (!IsSupplierEntry(line)) continue;
    const std::string name = EntryCompanyName(line);
    if (name == company) continue;
    const std::string theirs = Shade::LibraryFileName(name);
    if (!theirs.empty() && platform::namesEqualNoCase(u8(theirs), u8(own))) return name;
  }
  return std::nullopt;
}

// ---- The import ---------------------------------------------------------------

ImportOutcome ImportCompany(const fs::path& folder) {
  ImportOutcome out;
  // Adds the problem and returns a copy of the outcome so far, so the caller still gets the
  // company, the count and the paths found up to then.
  const auto stop = [&out](std::string problem) {
    out.problems.push_back(std::move(problem));
    return out;
  };
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return stop("Mappen " + folder.string() + " finns inte.");

  CompanyExport exports = ReadCompanyExports(folder);
  if (!exports.problems.empty()) {
    out.problems = std::move(exports.problems);
    return out;
  }
  out.company = exports.header[0];
  out.productCount = static_cast<int>(exports.records.size());
  // A larger count would give product numbers that belong to the next supplier number, since a
  // supplier's numbers start at its number times 1000.
  if (out.productCount > kMaxProducts)
    return stop("Företaget " + inQuotes(out.company) + " har " + std::to_string(out.productCount) +
                " solskydd; högst " + std::to_string(kMaxProducts) +
                " får plats under ett leverantörsnummer (produktnumren skulle gå in i nästa leverantörs).");

  // The company record file, beside the exports.
  const std::string recordFileName = exports.recordName + ".dat";
  if (auto problem = TORVE1::FileNameProblem(recordFileName, folder.string()))
    return stop("Företagsfilen " + inQuotes(recordFileName) + " kan inte skrivas i " + folder.string() + ": " +
                *problem);
  out.recordFile = platform::resolveForWrite(folder / u8(recordFileName));

  // The supplier entries.
  const platform::TextLines programText = platform::readTextLines(programTextPath());
  if (!programText.present)
    return stop("Filen " + programText.path.string() + " kan inte öppnas" +
                (programText.error.empty() ? std::string() : ": " + programText.error));

  // The library.
  const std::string libraryName = Shade::LibraryFileName(out.company);
  if (libraryName.empty())
    return stop("Företagsnamnet " + inQuotes(out.company) + " kan inte bli namnet på en biblioteksfil (det får " +
                "inte innehålla \"/\" eller \"\\\").");
  if (auto problem = TORVE1::FileNameProblem(libraryName, TORVE1::ProjectPath))
    return stop("Biblioteket " + inQuotes(libraryName) + " kan inte skrivas i " + TORVE1::ProjectPath + ": " + *problem);
  // Must be checked before the existing library is looked up: otherwise another supplier's file
  // would be taken for an earlier import of this company and be overwritten.
  if (auto other = LibraryTakenBy(programText.lines, out.company))
    return stop("Biblioteket " + inQuotes(libraryName) + " tillhör redan leverantören " + inQuotes(*other) +
                "; företaget " + inQuotes(out.company) + " kan inte läggas in under det namnet.");
  // An existing file keeps the spelling of its name, so a re-import replaces it and does not
  // create a second file that differs only in case.
  const auto existingLibrary = existingProjectFile(libraryName);
  out.library = existingLibrary.value_or(platform::resolveForWrite(Shade::ProjectFilePath(libraryName)));

  out.supplierNumber = SupplierNumberOf(programText.lines, out.company);
  // Either sign is enough for a re-import. A library without a supplier entry is still refused
  // below, because the product numbers cannot be formed without a supplier number.
  out.reimport = existingLibrary.has_value() || out.supplierNumber != 0;
  std::optional<Registration> registration;
  // Only a new company gets an entry. On a re-import registration stays empty, and the program
  // text file is not rewritten.
  if (!out.reimport) {
    registration = RegisterCompany(programText.lines, out.productCount, exports.HeaderLine());
    if (registration->supplierNumber == 0) return stop(registration->problem);
    out.supplierNumber = registration->supplierNumber;
  } else if (out.supplierNumber == 0) {
    return stop("Det gick inte att bestämma ID-nummer för företaget " + u8(out.company));
  }

  std::string library;
  // Product numbers follow the record order from 1: supplier 5 has 5001 for its first product and
  // 5012 for its twelfth.
  for (std::size_t r = 0; r < exports.records.size(); ++r)
    library += LibraryLine(exports.records[r], out.supplierNumber * 1000 + static_cast<int>(r) + 1) + "\r\n";

  // The writes, each whole or not at all.
  std::string error;
  std::string record = exports.HeaderLine() + "\r\n";
  for (const auto& line : exports.records) record += line + "\r\n";
  // The record file comes first because nothing refers to it yet: if this write fails, the
  // supplier entries and the library are unchanged.
  if (!platform::writeFileAtomic(out.recordFile, record, &error)) return stop(error);
  std::optional<std::string> oldProgramText;
  if (registration) {
    // The file's exact bytes are kept for the way back; the lines read earlier would not
    // necessarily reproduce its line ends.
    oldProgramText = platform::readFile(programText.path, &error);
    if (!oldProgramText) return stop(error);
    if (!platform::writeFileAtomic(programText.path, platform::joinLinesCrlf(registration->lines), &error))
      return stop(error);
  }
  // If the library cannot be written, the old program text is put back, as a supplier entry
  // without its library would make the next attempt look like a re-import. The record file already
  // written stays.
  if (!platform::writeFileAtomic(out.library, library, &error)) {
    std::string restoreError;
    if (oldProgramText && !platform::writeFileAtomic(programText.path, *oldProgramText, &restoreError))
      error += "; " + restoreError;
    return stop(error);
  }
  out.imported = true;
  if (registration) {
    // The list is needed for the call only; the outcome reports a failed deletion but not a
    // successful one.
    std::vector<fs::path> deleted;
    deleteProjectLibrary(deleted, out.problems);
  }
  return out;
}

// ---- Removal -------------------------------------------------------------------

std::vector<std::string> CompanyNames(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (const auto& line : lines)
    if (IsSupplierEntry(line)) names.push_back(EntryCompanyName(line));
  return names;
}

// Removes every entry with exactly this name. The shortened program text is written before any
// library is deleted, so a failed write leaves both the entries and the libraries in place.
RemovalOutcome RemoveCompany(std::string_view company) {
  RemovalOutcome out;
  const platform::TextLines programText = platform::readTextLines(programTextPath());
  if (!programText.present) {
    // A file that is simply absent holds no suppliers and counts as nothing to remove; a message
    // is given only when there was an error.
    if (!programText.error.empty()) out.problems.push_back(programText.error);
    return out;
  }
  std::vector<std::string> kept;
  for (const auto& line : programText.lines) {
    if (IsSupplierEntry(line) && EntryCompanyName(line) == company) ++out.entriesRemoved;
    else kept.push_back(line);
  }
  if (out.entriesRemoved > 0) {
    std::string error;
    if (!platform::writeFileAtomic(programText.path, platform::joinLinesCrlf(kept), &error)) {
      out.problems.push_back(error);
      return out;
    }
    const std::string libraryName = Shade::LibraryFileName(company);
    // A library another supplier's name also makes stays for that supplier;
    // a name that would lead out of the project folder deletes nothing.
    if (!libraryName.empty() && !LibraryTakenBy(kept, company) &&
        !TORVE1::FileNameProblem(libraryName, TORVE1::ProjectPath)) {
      if (const auto found = existingProjectFile(libraryName)) {
        std::error_code ec;
        if (fs::remove(*found, ec)) out.deleted.push_back(*found);
        else out.problems.push_back("Filen " + found->string() + " kan inte tas bort: " + ec.message());
      }
    }
  }
  // Reached even when no entry matched, so the project library is deleted in that case too.
  deleteProjectLibrary(out.deleted, out.problems);
  return out;
}

// ---- Supplier information --------------------------------------------------------

SupplierDetails SupplierDetailsOf(std::string_view entryText) {
  SupplierDetails d;
  d.second = TORVE1::FieldN(entryText, ",", 1);
  d.name = TORVE1::FieldN(entryText, ",", 2);
  d.address = TORVE1::FieldN(entryText, ",", 3);
  d.phone = TORVE1::FieldN(entryText, ",", 4);
  d.email = TORVE1::FieldN(entryText, ",", 5);
  // Takes all that follows the fifth field, so a home page that contains commas stays whole.
  d.homePage = TORVE1::AfterFieldN(entryText, ",", 5);
  return d;
}

}  // namespace CompanyLibrary
