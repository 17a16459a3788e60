// The project's glazing libraries and the shared tables they are loaded into.
//
// Every project folder (TORVE1::ProjectPath) holds three TAB-separated text
// libraries: the glass types Glasstp.INP, the gases Gastp.INP and the window
// types Wndtp.LIB (glazing packages of panes and gas gaps). They are loaded
// into three tables of texts that live for the whole run and are shared by
// the glazing editors, the engine-run form (which writes the engines' window
// library from them) and the shading-device forms. Cells hold numbers with a
// point as decimal separator.
//
// Glass row (fields 1..53): 1 name, 2/3 front/back emissivity %, 4 data type
// (1 angle table, 2 optical constants, 3 normal-incidence values, 4 spectral
// file, 5 switchable glass), 5..7 type-dependent values, 8 number of angles
// (0..11), 9..23 transmittance, 24..38 front reflectance, 39..53 back
// reflectance at angles 1..15 (slot k of block b is field 8 + 15(b-1) + k).
// Gas row (fields 1..12, 1..9 used): name, conductivity, dC/dT, viscosity,
// dV/dT, density, dD/dT, Prandtl number, dP/dT.
// Window-type row n is window type n (fields 1..20): 1 name, 2 pane count p
// (1..5), then per pane i: 4i-1 glass name, 4i "Yes"/"No" (coating reversed),
// and per gap i (1..p-1): 4i+1 width mm, 4i+2 gas name. Fields beyond 4p are
// not read.
//
// Loaders never change the file they read. A missing file leaves the table
// empty and is not an error. A file the editors cannot have written (too
// many entries, a window-type number outside 1..40, a pane count outside
// 1..5, a glass file that ends inside a record) is read as far as it makes
// sense and each such place is listed in the result with file and line; the
// table stays usable. Every value the engines get from a library through
// Wndw.Lib is checked as it is read (GlassValueProblems, GasValueProblems,
// the pane count and gap widths of a window type): one that is no number of
// its range is kept in the table as written and listed as a refusal, and
// Wndw.Lib is not written from the library until it is mended.
#pragma once

#include "foundation/numberlimits.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class FlexGrid;

namespace TORVE2 {

// A table of texts with rows 1..rows and fields 1..fields (both 1-based).
class FieldTable {
 public:
  FieldTable(int rows, int fields);
  int rows() const { return rows_; }
  int fields() const { return fields_; }
  // Throws std::out_of_range outside 1..rows, 1..fields.
  std::string& at(int row, int field);
  const std::string& at(int row, int field) const;
  // Every cell empty again.
  void clear();

 private:
  int rows_;
  int fields_;
  std::vector<std::string> cells_;
};

inline constexpr int kMaxGlassTypes = 80;
inline constexpr int kGlassFields = 53;
inline constexpr int kMaxGases = 10;
inline constexpr int kGasFields = 12;
inline constexpr int kMaxWindowTypes = 40;
inline constexpr int kWindowTypeFields = 20;
inline constexpr int kMaxPanes = 5;
inline constexpr int kMaxAngles = 11;
// Slots per angle block in the table; the file line holds slots 1..11 and
// slot 15 as its twelfth value.
inline constexpr int kAngleSlots = 15;

// The engines read a name of Wndw.Lib in lower case and only its first
// characters: a glass's and a window type's first 30 (a gas name's box
// holds 10, below the engines' 16).
inline constexpr int kGlassNameLength = 30;
// The engines keep a gas's own name to 16 characters (a gap's gas name, like
// a glass name, to 30).
inline constexpr int kGasNameLength = 16;
// A gap width of a window type, mm: what the layer dialog takes and the
// engines read as one free-format number.
inline constexpr TORVE1::NumberLimit GapWidthMm{0.1, 1000};

// A glass of data type 2 as Wndw.Lib holds it: thickness (mm) F7.2,
// refractive index and extinction coefficient (1/m) F8.2, written side by
// side and read by the engines as blank-separated words. The thickness must
// not round to 0.00 (the engines need a pane), the other two must keep their
// field's leading blank; two decimals are what the fields keep. The glass
// form also wants index and extinction coefficient above 1.
namespace SlabLimits {
inline constexpr TORVE1::NumberLimit Thickness{0.01, 100, 2};
inline constexpr TORVE1::NumberLimit RefractiveIndex{1, 9999.99, 2};
inline constexpr TORVE1::NumberLimit Extinction{1, 9999.99, 2};
}  // namespace SlabLimits

// The emissivities of a glass in per cent: Wndw.Lib holds each as a
// fraction F6.3, so a tenth of a per cent is what reaches the engines.
namespace EmissivityLimits {
inline constexpr TORVE1::NumberLimit Front{0, 100, 1};
inline constexpr TORVE1::NumberLimit Back{1, 100, 1};
}  // namespace EmissivityLimits

// The numbers of a glass as the engines get them: every percentage
// (transmittance and reflectances at normal incidence and by angle, the
// states of a switchable glass) is one from 0 to 100; an angle table has 2 to
// 11 rows; a spectral glass's spectral-data setting is 0 (solar values only)
// or 1.
inline constexpr TORVE1::NumberLimit GlassPercent{0, 100};
inline constexpr int kMinAngles = 2;
inline constexpr TORVE1::NumberLimit SpectralSetting{0, 1, 0};
// A gas's four properties (conductivity, viscosity, density, Prandtl
// number) are above 0 and at most this; their changes per degree lie within
// plus and minus this (the range in which the engines' gap heat transfer is
// defined).
inline constexpr double kGasCoefficientLimit = 1e6;

inline FieldTable GlassTable{kMaxGlassTypes, kGlassFields};
inline FieldTable GasTable{kMaxGases, kGasFields};
inline FieldTable WindowTypeTable{kMaxWindowTypes, kWindowTypeFields};
// Glass types and gases loaded (rows 1..count are in use). A window-type row
// is in use when its name (field 1) is not empty.
inline int GlassCount = 0;
inline int GasCount = 0;
// Pane count of the window type last looked at (the window-type editor's
// type; LayerNameUnused overwrites it while it scans).
inline int PaneCount = 0;

// Field of slot k (1..15) of angle block b (1 transmittance, 2 front
// reflectance, 3 back reflectance) in a glass row.
constexpr int GlassSlotField(int block, int slot) { return 8 + (block - 1) * kAngleSlots + slot; }

struct LibraryProblem {
  int line = 0;  // 1-based line of the file
  std::string message;
  // A value the engines cannot be given: no Wndw.Lib is written from the
  // library while it holds one.
  bool refused = false;
};

// What a loader or writer did: the file it looked at, whether it exists, and
// every place of the file that could not be read as written by the editors.
struct LibraryResult {
  std::filesystem::path file;
  bool found = false;
  bool ok = true;  // false only when a writer could not write the file
  std::vector<LibraryProblem> problems;
  // "Glasstp.INP line 9: ..." lines, one per problem (and the write error).
  std::string describe() const;
  bool refuses() const;
  // The refusals, each "<the file's path> line 9: ...", in file order.
  std::vector<std::string> refusals() const;
};

// A value of a library row that the engines cannot be given: the line of
// the row's record it stands on (0 its first line; a glass's angle block b on
// line b) and what is wrong, led by the row and the field ("glass 3
// (LowE_4), field 5, the solar transmittance (%) "NaN" is not a number from
// 0 to 100").
struct RowProblem {
  int lineOffset = 0;
  std::string message;
};
// Row `row` of the glass table: the emissivities, the data type (1 to 5) and
// what its data type hands on to Wndw.Lib (data type 1 the angle count and
// the values of its rows, 2 thickness, refractive index and extinction
// coefficient, 3 the three normal-incidence percentages, 4 the spectral-data
// setting; 5 takes its values from SmartWState.dat). Fields a data type
// does not use are not looked at.
std::vector<RowProblem> GlassValueProblems(int row);
// Row `row` of the gas table: a name of one word, and the eight numbers.
std::vector<RowProblem> GasValueProblems(int row);

// Loaders. Each reads the file of TORVE1::ProjectPath; the explicit-folder
// forms read the file of another project folder.
// Glasstp.INP: four lines per glass (header fields 1..8; blocks 1, 2, 3 of up
// to 15 TAB-ended slots). A glass with an empty name is read and dropped, so
// the next glass takes its row. The table is emptied first.
LibraryResult ReadGlassTypes();
LibraryResult ReadGlassTypes(const std::filesystem::path& projectFolder);
// Gastp.INP: one gas per line (fields 1..9). Empty lines and names count
// like any other line. The table is emptied first.
LibraryResult ReadGasTypes();
LibraryResult ReadGasTypes(const std::filesystem::path& projectFolder);
// Wndtp.LIB: "n TAB field 1 TAB ... field 20", one window type per line.
// Empties the table, then fills row n of each line.
LibraryResult ReadWindowTypes();
LibraryResult ReadWindowTypes(const std::filesystem::path& projectFolder);

// Writers of the editors, each replacing the file whole (CR LF lines).
// Glasstp.INP: per glass rows 1..GlassCount, "field TAB" for fields 1..8
// ("0" in field 8 of a data-type-3 glass), then per block slots 1..11 and
// slot 15, each followed by a TAB.
LibraryResult WriteGlassTypes();
LibraryResult WriteGlassTypes(const std::filesystem::path& projectFolder);
// Gastp.INP: per gas rows 1..GasCount, fields 1..9 each followed by a TAB.
LibraryResult WriteGasTypes();
LibraryResult WriteGasTypes(const std::filesystem::path& projectFolder);
// Wndtp.LIB: per row in use, ascending, the number, a TAB and fields 1..20
// joined by TABs. Marking the cases' engines for a re-run is the caller's
// next step.
LibraryResult WriteWindowTypes();
LibraryResult WriteWindowTypes(const std::filesystem::path& projectFolder);

// A glass, gas or window-type name of Wndw.Lib as the engines compare it:
// its first `length` bytes (Windows-1252) with A-Z, Å, Ä and Ö in lower case.
std::string LibraryNameKey(std::string_view name, int length);
// The row (1..GlassCount, 1..GasCount) of the loaded glass or gas the
// engines find for a pane's glass name or a gap's gas name; 0 for none.
int FindGlassRow(std::string_view name);
int FindGasRow(std::string_view name);
// Why the engines could not read window type n of the loaded tables from
// Wndw.Lib: a pane count outside 0..5, a pane's glass or a gap's gas that the
// libraries do not hold, a gap width that is no number from 0.1 to 1000 mm.
// Empty when they can (and for a row not in use). Starts "window type n
// (name): ".
std::string WindowTypeProblem(int type);

// True when no window type of the saved window-type file uses the name
// (compared as the engines compare names, LibraryNameKey): kind 1 compares the panes' glass names, any other
// kind the gaps' gas names. Reloads WindowTypeTable from the file first, so
// unsaved edits are not seen.
bool LayerNameUnused(std::string_view name, int kind);

// Text of incidence angle k (1..count) of a glass with `count` angles:
// "??" for a single angle, otherwise the plain text (" 0", " 30", " 12.85714")
// of the single-precision (k - 1) x 90 / (count - 1).
std::string AngleText(int k, int count);
// Fills column 0 of the glass editor's angle grid: makes column 0 current,
// then for each angle moves to its row and writes its text (no busy mark, so
// the grid's RowColChange sees the moves). Count 0 writes nothing.
void FillAngleColumn(FlexGrid& grid, int count);

}  // namespace TORVE2
