// The project's shading files built from product lines (shadetypes.h).
//
//   Corvane.LIB        the active shading library the engines and the
//                      window-properties library read: the product lines of
//                      the working case's devices, in the order of its
//                      device lines, copied unchanged from the supplier
//                      libraries. Rebuilt by RebuildCorvaneLib whenever a
//                      device form applies or deletes a device.
//   SV_Corvane.LIB, EN_Corvane.LIB   master product lists per language
//                      (installation data, never written).
//   CorvaneP.LIB       work file of the language rebuild.
//   BCorvane.lib       copy kept during a trial window-property calculation.
//   CorvaneGrp.Lib     group library: blocks, each starting with a marker line
//                      "#<id>" and running to the next line holding "#".
//                      Installation data that is only copied and shortened.
//   CorvaneGrpC.Lib    rollback copy of the group library while a device
//                      form is open.
//   <word>CorvaneClass.lib   classified-fabric list of the products whose
//                      name begins with <word>: lines "column,text"; a
//                      negative column starts a new block of rows.
//
// All files lie in the project folder (TORVE1::ProjectPath) and are found
// whatever their letter case. Rewrites go through a temporary file and a
// rename. No function throws; problems are returned or listed.
#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FlexGrid;
class QDialog;
class QLabel;

namespace Shade {

inline constexpr std::string_view kActiveLibraryName = "Corvane.LIB";
inline constexpr std::string_view kGroupLibraryName = "CorvaneGrp.Lib";
inline constexpr std::string_view kGroupRollbackName = "CorvaneGrpC.Lib";
inline constexpr std::string_view kFabricClassSuffix = "CorvaneClass.lib";

// Rewrites Corvane.LIB from the working case's WSState.dat (TORVE1::CasePath):
// for each device line (kind 2) every line of its supplier's library whose
// id equals the device's id. Needs the supplier table (ReadSupplierList).
// Devices whose supplier or library is missing add nothing and are listed in
// *problems. False, with *problems, when the file cannot be written.
bool RebuildCorvaneLib(std::vector<std::string>* problems = nullptr);

// The project's cases (CASES.LIB) other than the working case temporar whose
// WSState.dat holds a device with the id (base1 included: the working case
// is made from it): each name followed by CR, once per matching device line;
// empty when none. A case without a WSState.dat uses no type.
std::string CasesUsingShadeType(int id);

// Removes the block "#<id>" from CorvaneGrp.Lib; every line copied is
// trimmed. Nothing happens when the file is missing. False, with *error, when
// it cannot be read or rewritten.
bool RemoveGroupType(int id, std::string* error = nullptr);

// Copies CorvaneGrp.Lib to CorvaneGrpC.Lib when it exists (a device form
// opening), back again (Cancel), or removes the copy (Apply, delete-device).
bool SaveGroupRollback(std::string* error = nullptr);
bool RestoreGroupRollback(std::string* error = nullptr);
bool DropGroupRollback(std::string* error = nullptr);

// The classified-fabric list of a product: the first blank-delimited word of
// its name followed by "CorvaneClass.lib" in the project folder. Nothing for
// a name without a word or a word that is not a plain file name.
std::optional<std::filesystem::path> FabricClassFile(std::string_view productName);
// Whether a type's text names a fabric class: it contains, without regard
// to case, one of the class words (language texts 375 to 379).
bool HasFabricClassWord(const QString& text);

// The grid content of a classified-fabric list.
struct FabricClassCell {
  int row = 0;
  int column = 0;
  std::string text;
};
struct FabricClasses {
  int rows = 2;  // the two header rows, and as many as the lines fill
  std::vector<FabricClassCell> cells;
  std::vector<std::string> problems;  // lines left out, "file: line n: ..."
};
// Reads the list: the row counter starts at 2; a negative column resets it,
// any other line puts its text in the next row of its column (0 to 9). A
// missing file gives the header rows only.
FabricClasses ReadFabricClasses(const std::filesystem::path& file);

// Fills the classified-fabric form: its 10-column grid with the header texts
// (language texts 373, 374, 375 to 379 twice) and the list, its label with
// the word of the file name, its caption with language text 380; places it
// and shows it modally.
void ShowFabricClasses(QDialog& form, FlexGrid& grid, QLabel& label1, const std::filesystem::path& file);

}  // namespace Shade
