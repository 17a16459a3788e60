// The glazing libraries of the project: the glass types, the gases and the
// window types, as the start-up, the window-type steps and the glazing forms
// read them.
#include "sweep_fixture.h"

#include "foundation/glazinglibs.h"
#include "model/glasstypes.h"
#include "model/windtypes.h"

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

class GlazingSweep : public SweepTest {};

TEST_F(GlazingSweep, GlassTypes) {
  const auto file = project() / "Glasstp.INP";
  auto fields = sweeper(file, {Reading("the glass types", TORVE2::ReadGlassTypes), StartUpGlazing()});
  fields.separators = "\t";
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
  auto fields = sweeper(file, {Reading("the gases", TORVE2::ReadGasTypes)});
  fields.separators = "\t";
  fields.readersOnly = true;
  fields.FieldByField();
  auto forms = sweeper(file, {Opening("Gases"), Opening("Wind_Types")});
  forms.separators = "\t";
  forms.ByKind([](const Field& f) -> std::optional<std::string> { return std::to_string(f.index); });
}

TEST_F(GlazingSweep, WindowTypes) {
  const auto file = project() / "Wndtp.LIB";
  auto fields = sweeper(file, {Reading("the window types", TORVE2::ReadWindowTypes), StartUpGlazing()});
  fields.separators = "\t";
  fields.FieldByField();
  auto forms = sweeper(file, {Opening("Wind_Types")});
  forms.separators = "\t";
  forms.ByKind([](const Field& f) -> std::optional<std::string> { return std::to_string(f.index); });
}

}  // namespace
