// The construction libraries, the window-property parameters, the
// switchable-glazing states and the program texts of the project, as their
// readers and the forms that open on them read them.
#include "sweep_fixture.h"

#include "foundation/constructionlibs.h"
#include "foundation/controlfiles.h"
#include "foundation/dllinput.h"
#include "foundation/glazinglibs.h"
#include "foundation/shadetypes.h"
#include "foundation/walllibrary.h"
#include "run/runstatus.h"
#include "run/wndwlib.h"

namespace {

using sweep::Field;
using sweep::Step;

// The kind is the piece's 0-based place in its line, so the same column of every line takes a
// value in one run. ByKind itself still parts the numbers from the texts of a column.
std::optional<std::string> ByColumn(const Field& f) { return std::to_string(f.index); }

class LibrarySweep : public SweepTest {};

TEST_F(LibrarySweep, WallsLibrary) {
  const auto file = project() / "Walls.Lib";
  // Both the step's problems and any box it shows are held against what the delivered file gave,
  // so a complaint already in the delivered library doesn't count against a value.
  auto fields = sweeper(file, {{"reading the wall and material libraries", [] {
                                  return TORVE1::ReadWallLibrary().Problems();
                                }}});
  fields.separators = "\t";
  // With this set the sweeper doesn't scan or restore the tree after a value. It checks instead
  // that the library still holds the text put in, so the step here must be one that writes
  // nothing.
  fields.readersOnly = true;
  fields.FieldByField();
  // A type's line holds its number and name, a layer's line a TAB, the
  // material and the thickness.
  auto forms = sweeper(file, {Opening("Walls"), Opening("OutWall"), Opening("Frame")});
  forms.separators = "\t";
  forms.ByKind([](const Field& f) -> std::optional<std::string> {
    // A layer's line begins with a TAB, which makes its piece 0 empty. Fields counts empty pieces
    // without returning them, so "\tBrick\t0.1" gives "layer 1 (texts)" and "layer 2 (numbers)",
    // and index 0 comes from type lines alone. The label goes by the index, so later pieces on a
    // type's line count as layers too.
    return (f.index == 0 ? "type " : "layer ") + std::to_string(f.index);
  });
}

TEST_F(LibrarySweep, OpaqueMaterials) {
  const auto file = project() / "OPAQUE.LIB";
  // The two readers are judged one by one: if either reports anything new for a value, one of its
  // own messages has to name OPAQUE.LIB, whatever the other one said.
  auto fields = sweeper(file, {{"reading the materials", [] {
                                  TORVE1::OpaqueTable table{};
                                  return TORVE1::ReadOpaqueLib(table).problems;
                                }},
                               {"reading the wall and material libraries",
                                [] { return TORVE1::ReadWallLibrary().Problems(); }}});
  fields.separators = "\t";
  fields.readersOnly = true;
  fields.FieldByField();
  auto forms = sweeper(file, {Opening("OpaqueMtrl"), Opening("Walls"), Opening("OutWall"), Opening("Frame")});
  forms.separators = "\t";
  forms.ByKind(ByColumn);
}

TEST_F(LibrarySweep, Curtains) {
  const auto file = project() / "MOVEINS.LIB";
  // Forms are among the steps here, so readersOnly stays unset and the tree is compared and put
  // back after each value. The forms open for every field, and no second sweep by kind is needed.
  auto fields = sweeper(file, {{"reading the curtains", [] {
                                  TORVE1::MoveInsTable table{};
                                  return TORVE1::ReadMoveInsLib(table).problems;
                                }},
                               Opening("MoveIns"), Opening("MISched")});
  fields.separators = "\t";
  fields.FieldByField();
}

TEST_F(LibrarySweep, WindowPropertyParameters) {
  const auto file = project() / "DLLInput.dat";
  auto fields = sweeper(file, {{"reading the parameters", [] {
                                  return ProblemLines(DllInput::Read(TORVE1::ProjectPath).describe());
                                }},
                               {"asking a parameter", [] {
                                  // The answers are dropped. The step shows whether asking throws
                                  // or brings up a box.
                                  for (int key : {1, 2, 5, 101, 201}) Shade::ReadDllInputParameter(key);
                                  return sweep::NoProblems();
                                }}});
  fields.readersOnly = true;
  fields.FieldByField();
  auto forms = sweeper(file, {Opening("Insident_angle"), Opening("INside_surfaces")});
  // The test looks at the piece, not the line: a piece that begins with '#' is left out, while
  // later pieces of the same line are still swept. Returning nullopt is how a field is kept out of
  // all kinds.
  forms.ByKind([](const Field& f) -> std::optional<std::string> {
    return f.text.rfind('#', 0) == 0 ? std::nullopt : std::optional<std::string>(std::to_string(f.index));
  });
}

TEST_F(LibrarySweep, SwitchableGlazingStates) {
  const auto file = project() / "SmartWState.dat";
  auto fields = sweeper(file, {{"loading the states of a switchable glass", [] {
                                  std::vector<std::string> problems;
                                  Shade::LoadSmartWindowState("Electrochromic_6", &problems);
                                  return problems;
                                }},
                               {"the states the window library writes", [] {
                                  EngineInput::GetSmartWindowStates("Electrochromic_6", TORVE1::ProjectPath);
                                  return sweep::NoProblems();
                                }},
                               {"writing the window library", [] {
                                  // The flag is global. It is put back after the write, so that
                                  // the outcome for one value can't carry over into the run of the
                                  // next.
                                  const bool abort = TORVE1::AbortRequested;
                                  const auto written = EngineInput::CreateWndw_Lib(TORVE1::ProjectPath);
                                  TORVE1::AbortRequested = abort;
                                  return ProblemLines(written.describe());
                                }},
                               {"counting the switchable glasses", [] {
                                  TORVE2::ReadGlassTypes();
                                  Shade::CountSmartGlassTypes();
                                  return sweep::NoProblems();
                                }}});
  fields.separators = "\t";
  // A state's transmittance and reflectances (pieces 1 to 3 of the entry's
  // lines 4 and 5) go into the engines' window library.
  fields.mustRefuse = [](const Field& f, const std::string&) {
    const int line = (f.line - 1) % 5 + 1;
    return (line == 4 || line == 5) && f.index >= 1 && f.index <= 3;
  };
  fields.FieldByField();
  auto forms = sweeper(file, {Opening("Glass_types"), Opening("Wind_Types")});
  forms.separators = "\t";
  forms.Whole();
}

TEST_F(LibrarySweep, ProgramTexts) {
  const auto file = system_ / "ZIZOZAR" / "ProgramText.Dat";
  auto fields = sweeper(file, {{"reading the supplier table", [] {
                                  std::vector<std::string> problems;
                                  Shade::ReadSupplierList(&problems);
                                  Shade::SupplierIndex("!My_sunshades");
                                  for (int n : {1, 2, 9, 1100, 1101, 1110}) Shade::ProgramText(n);
                                  // Eight kinds at three positions make 24 lookups, whether or not
                                  // the table has entries for the pair.
                                  for (int kind = 1; kind <= 8; ++kind)
                                    for (int position = 1; position <= 3; ++position)
                                      Shade::SupplierEntries(kind, position);
                                  return problems;
                                }}});
  fields.readersOnly = true;
  fields.FieldByField();
  // A supplier entry's fields, a ground kind's fields, the other entries;
  // the device forms share one supplier list, the awning's stands for all.
  auto forms = sweeper(file, {Opening("ShadeSite"), Opening("Awning"), Opening("Suppliers")});
  forms.ByKind([](const Field& f) -> std::optional<std::string> {
    const int number = f.line >= 4 && f.line <= 9 ? 1 : f.line >= 10 ? 2 : 0;
    return std::to_string(number) + "." + std::to_string(f.index);
  });
}

}  // namespace
