// The glazing libraries of the project: the glass types, the gases and the
// window types, as the start-up, the window-type steps and the glazing forms
// read them.
#include "sweep_fixture.h"

#include "foundation/glazinglibs.h"
#include "foundation/helpers.h"
#include "model/glasstypes.h"
#include "model/windtypes.h"
#include "run/runstatus.h"
#include "run/wndwlib.h"
#include "test_env.h"

namespace {

using sweep::Field;
using sweep::Step;

// What the start-up does with the glazing libraries (its steps 19 and 20)
// without the glass form, which the kinds sweep opens.
Step StartUpGlazing() {
  return {"the start-up's glass library and window type 1", [] {
            std::vector<std::string> problems = ProblemLines(TORVE2::ReadGlassTypes().describe());
            Wind_Types::SpectralDataChoice = 1;
            Wind_Types::SetSpectraType4(1);
            const auto written = TORVE2::WriteGlassTypes();
            if (!written.ok) problems.push_back(written.describe());
            Wind_Types::SetSmartCalculation(1);
            return problems;
          }};
}

Step Reading(const char* what, TORVE2::LibraryResult (*reader)()) {
  return {std::string("reading ") + what, [reader] { return ProblemLines(reader().describe()); }};
}

// What a calculation does first: the engines' window library from the
// three libraries.
Step WritingTheWindowLibrary() {
  return {"writing the window library", [] {
            const bool abort = TORVE1::AbortRequested;
            std::vector<std::string> problems = ProblemLines(EngineInput::CreateWndw_Lib(TORVE1::ProjectPath).describe());
            TORVE1::AbortRequested = abort;
            return problems;
          }};
}

// The TAB-separated pieces of each line of a file.
std::vector<std::vector<std::string>> Pieces(const std::filesystem::path& file) {
  std::vector<std::vector<std::string>> lines;
  for (const std::string& line : testenv::readLines(file)) lines.push_back(TORVE1::SplitFields(line, '\t'));
  return lines;
}

class GlazingSweep : public SweepTest {};

TEST_F(GlazingSweep, GlassTypes) {
  const auto file = project() / "Glasstp.INP";
  auto fields = sweeper(file, {Reading("the glass types", TORVE2::ReadGlassTypes), StartUpGlazing(),
                               WritingTheWindowLibrary()});
  fields.separators = "\t";
  // What each glass hands on to the engines by its data type (the header's
  // pieces 1 and 2 the emissivities, 3 the type; 4 to 6 the values of a
  // slab or fixed-value glass; 7 the angle count of an angle table, whose
  // blocks' first pieces are its rows, or a spectral glass's setting): no
  // hostile number is one of these.
  const auto glasses = Pieces(file);
  fields.mustRefuse = [glasses](const Field& f, const std::string&) {
    const std::size_t header = static_cast<std::size_t>(f.line - 1) / 4 * 4;
    const auto& head = glasses.at(header);
    const int type = head.size() > 3 ? std::stoi(head[3]) : 0;
    const auto index = static_cast<std::size_t>(f.index);
    if (static_cast<std::size_t>(f.line - 1) != header)
      return type == 1 && f.index < std::stoi(head.at(7));
    return index >= 1 && (index <= 3 || (index <= 6 && (type == 2 || type == 3)) || (index == 7 && (type == 1 || type == 4)));
  };
  fields.FieldByField();
  // A glass is four lines: the header and three blocks of angle values,
  // each value read by the same code.
  auto forms = sweeper(file, {Opening("Glass_types"), Opening("Wind_Types")});
  forms.separators = "\t";
  forms.ByKind([](const Field& f) -> std::optional<std::string> {
    return (f.line - 1) % 4 == 0 ? "header " + std::to_string(f.index) : std::string("angle value");
  });
}

TEST_F(GlazingSweep, Gases) {
  const auto file = project() / "Gastp.INP";
  auto fields = sweeper(file, {Reading("the gases", TORVE2::ReadGasTypes), WritingTheWindowLibrary()});
  fields.separators = "\t";
  // Every number of a gas; only the changes per degree (pieces 2, 4, 6
  // and 8) may be -1.
  fields.mustRefuse = [](const Field& f, const std::string& value) {
    return f.index >= 1 && !(f.index % 2 == 0 && value == "-1");
  };
  fields.FieldByField();
  auto forms = sweeper(file, {Opening("Gases"), Opening("Wind_Types")});
  forms.separators = "\t";
  forms.ByKind([](const Field& f) -> std::optional<std::string> { return std::to_string(f.index); });
}

TEST_F(GlazingSweep, WindowTypes) {
  const auto file = project() / "Wndtp.LIB";
  auto fields = sweeper(file, {Reading("the window types", TORVE2::ReadWindowTypes), StartUpGlazing(),
                               WritingTheWindowLibrary()});
  fields.separators = "\t";
  // The pane count (piece 2) and the width of each gap (piece 4k + 1 for
  // the gaps k below the pane count).
  const auto types = Pieces(file);
  fields.mustRefuse = [types](const Field& f, const std::string&) {
    const int panes = std::stoi(types.at(static_cast<std::size_t>(f.line - 1)).at(2));
    return f.index == 2 || (f.index % 4 == 1 && f.index > 1 && (f.index - 1) / 4 < panes);
  };
  fields.FieldByField();
  auto forms = sweeper(file, {Opening("Wind_Types")});
  forms.separators = "\t";
  forms.ByKind([](const Field& f) -> std::optional<std::string> { return std::to_string(f.index); });
}

}  // namespace
