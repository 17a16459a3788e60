// Company shading libraries: a company's shading products brought in from
// its spreadsheet exports as a supplier library of the current project,
// removed again, and the supplier entries of ProgramText.Dat that the
// supplier-information form shows. Plain C++; the forms are
// LäggTillNyasolskydd, Tabortföretagsspecifikasolskydd and Suppliers.
//
// Export files, in the folder the user picks (the spreadsheet writes them
// there): TAB-separated text, Windows-1252 or UTF-8, one row a line. A row
// is trimmed of blanks before it is cut; a column is read only when a TAB
// follows it, except the last column of a device-file row, which is the
// rest of the row.
//   Rubrik.txt           the first row holding "SOLSKYDD" (any case) names
//                        the company record file in column 2; column 2 of
//                        the next five rows: company name, address,
//                        telephone, e-mail, home page
//   Yttre.txt            exterior devices (position 1), 9 columns
//   Mellanliggande.txt   devices between the panes (position 2), 17 columns
//   Invändiga.txt        interior devices (position 3), 17 columns
// In a device file every row after the first holding "SOLSKYDD" or
// "SOLAR SHADING" is a data row: column 2 the device kind, 3 the product
// name, then its values (kind and position decide which; WriteProductRecord).
//
// One import (ImportCompany) writes: the company record file
// "<record name>.dat" beside the exports (the header joined by commas, then
// one product line per imported row, running numbers 1, 2, ...); for a
// company without a supplier entry its entry "10nn, <count>,<header>" in
// ProgramText.Dat (library folder), after which the project's Corvane.LIB is
// deleted; and the library "Shades_<name>.Lib" in the project folder, the
// record lines numbered supplier * 1000 + running number. Every check runs
// before the first write: an export that cannot be read whole, a cell that
// would not make a readable product line, a name that cannot make a file
// name in its folder or would take another supplier's library, a 100th
// supplier or a 1000th product stop the import with nothing written. Each
// file is written whole through a temporary file; when the library cannot be
// written after ProgramText.Dat was, ProgramText.Dat is put back.
//
// Texts in memory are Windows-1252 (std::string); file names on disk and the
// problem texts (Swedish, for the forms' user) are UTF-8.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CompanyLibrary {

inline constexpr std::string_view kHeaderFile = "Rubrik.txt";
inline constexpr std::string_view kExteriorFile = "Yttre.txt";
inline constexpr std::string_view kBetweenPanesFile = "Mellanliggande.txt";
inline constexpr std::string_view kInteriorFile = "Invändiga.txt";  // UTF-8
inline constexpr std::string_view kProgramTextFile = "ProgramText.Dat";
inline constexpr std::string_view kProjectLibraryFile = "Corvane.LIB";

inline constexpr int kFirstSupplierEntry = 1001;
inline constexpr int kLastSupplierEntry = 1099;
inline constexpr int kMaxProducts = 999;

// ---- Conversion of export rows ---------------------------------------------

// The last column of a device file's rows: 9 for the exterior devices
// (position 1), 17 for the others.
int LastColumn(int position);

// The cells of a data row given from its column 2 on (column 1 removed):
// element c is column c, trimmed of blanks, for c from 2 to LastColumn
// (elements 0 and 1 hold nothing; column 2 is element 2). A column no TAB
// follows reads as empty; the last column is all the text after the TAB
// that ends the one before it, further TABs included, trimmed of blanks.
std::vector<std::string> RowCells(std::string_view fromColumn2, int position);

// Whether rows of the kind are imported from the file of the position:
// kinds 1 to 7 exterior, 3, 5 and 8 between the panes and interior.
bool ImportsKind(int position, int kind);

// A cell that would not make a sound product line.
struct CellProblem {
  int column = 0;
  std::string reason;  // UTF-8, Swedish
};
// What the cells the product line of the kind uses hold that the line
// cannot take: a comma (it would split the line; a decimal comma would also
// be read as the end of the number), or a value cell that is neither empty
// nor begins with a number ("#N/A", "ca 30"). Nothing for a kind that is not
// imported.
std::vector<CellProblem> RowProblems(std::string_view fromColumn2, int position, int kind);

// Converts one data row (from column 2 on) of the file of the position:
// appends its product line, ended by CR LF, to `recordFile` and raises
// `recordCount`, whose new value is the line's running number; or, for a
// kind not imported at that position, does neither and returns false.
// The line: " kind ,position, n ,model,2,'name',count,[slat values,]16
// optical values", exterior derived values without their leading blank.
bool WriteProductRecord(std::string_view fromColumn2, int position, int kind, int& recordCount,
                        std::string& recordFile);

// The library line of a product line of the company record file: its first
// two fields each without leading blanks and with one blank after their
// comma, then the product number and ", ", then the line from its fourth
// field on: " 1 ,1, 1 ,2,..." with product 3001 gives "1 , 1, 3001, 2,...".
std::string LibraryLine(std::string_view recordLine, int productNumber);

// ---- Reading the export files ------------------------------------------------

struct CompanyExport {
  std::string recordName;                 // column 2 of the marker row of Rubrik.txt
  std::array<std::string, 5> header;      // name, address, telephone, e-mail, home page
  std::vector<std::string> records;       // product lines, without line ends
  std::vector<std::string> problems;      // what stops the import (UTF-8)

  // The company record file's first line: the header joined by ",".
  std::string HeaderLine() const;
};

// The export file of that name (UTF-8) in the folder, found whatever its
// letter case, also when its name was written in Windows-1252 bytes.
std::optional<std::filesystem::path> ExportFile(const std::filesystem::path& folder, std::string_view name);

// Reads the four export files and converts their data rows; every problem
// found, in every file, is listed (file, row and column), and no record is
// given when there is one. Rows whose column 2 does not begin with a number
// (empty rows, notes, column headings) are no product rows and are passed
// over; a column 2 that begins with a number but is no whole number ("3.5")
// is a problem. Writes nothing.
CompanyExport ReadCompanyExports(const std::filesystem::path& folder);

// ---- Supplier entries of ProgramText.Dat -------------------------------------

// The first comma field of a line read as a number (0 when the line has no
// comma or the field no number).
double EntryNumber(std::string_view line);
// Whether the line is a supplier entry: its number, rounded to a whole
// number, from 1001 to 1099.
bool IsSupplierEntry(std::string_view line);
// The company name of a supplier entry: its third comma field (a comma must
// follow it), trimmed.
std::string EntryCompanyName(std::string_view line);

// The supplier number of the company: the number of the last supplier entry
// whose name equals the name exactly, minus 1000; 0 when there is none.
int SupplierNumberOf(const std::vector<std::string>& lines, std::string_view company);

// A supplier entry added to the lines of ProgramText.Dat.
struct Registration {
  int supplierNumber = 0;           // 1..99; 0 when refused
  std::vector<std::string> lines;   // the file's lines with the new entry
  std::string problem;              // why it was refused (UTF-8)
};
// Adds the entry "1000+n, <productCount>,<headerLine>" with the lowest
// supplier number n that no entry uses; it stands just before the first
// line numbered above 1000+n (a supplier entry with a higher number, or a
// line numbered above 1099), else at the end. Refused when every number 1
// to 99 is used.
Registration RegisterCompany(const std::vector<std::string>& lines, int productCount, std::string_view headerLine);

// The supplier of another name than `company` whose library file is the
// company's (file names compared without regard to letter case, so "Sol AB",
// "Sol_AB" and "SOL AB" share one): its name, or nothing.
std::optional<std::string> LibraryTakenBy(const std::vector<std::string>& lines, std::string_view company);

// ---- The import ---------------------------------------------------------------

struct ImportOutcome {
  bool imported = false;                 // the library was written
  bool reimport = false;                 // the company had its entry or library already
  std::string company;                   // Windows-1252
  int supplierNumber = 0;
  int productCount = 0;
  std::filesystem::path recordFile;      // the company record file, once known
  std::filesystem::path library;         // the library file, once known
  std::vector<std::string> problems;     // UTF-8; when not imported, why not
};

// Imports the company whose exports lie in the folder into the current
// project (TORVE1::ProjectPath), registering it in ProgramText.Dat of the
// library folder (TORVE1::LibraryPath) when it has no entry there. A company
// that has its supplier entry, or whose library exists, is imported again
// under its number; its entry and Corvane.LIB stay as they are.
ImportOutcome ImportCompany(const std::filesystem::path& folder);

// ---- Removal -------------------------------------------------------------------

// The names of the supplier entries, in file order, once per entry.
std::vector<std::string> CompanyNames(const std::vector<std::string>& lines);

struct RemovalOutcome {
  int entriesRemoved = 0;
  std::vector<std::filesystem::path> deleted;  // the library and Corvane.LIB, when deleted
  std::vector<std::string> problems;           // UTF-8
};

// Removes every supplier entry of the name (exact comparison) from
// ProgramText.Dat, deletes the company's library in the current project and
// the project's Corvane.LIB. A missing ProgramText.Dat touches nothing. A
// library that a remaining supplier's name also makes is kept.
RemovalOutcome RemoveCompany(std::string_view company);

// ---- Supplier information --------------------------------------------------------

// The fields of a supplier entry's text after its number's comma: each runs
// to the next comma (a field no comma follows reads as empty, and so does
// everything after it); the home page is the rest, commas included.
struct SupplierDetails {
  std::string second;  // the product count, kept and not shown
  std::string name;
  std::string address;
  std::string phone;
  std::string email;
  std::string homePage;
};
SupplierDetails SupplierDetailsOf(std::string_view entryText);

}  // namespace CompanyLibrary
