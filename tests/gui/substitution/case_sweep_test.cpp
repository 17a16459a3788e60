// The files of the working case, as their readers and the forms that open
// on them read them: the site, the HVAC calendar, the window and shading
// state, the building elements and the parameter files.
#include "sweep_fixture.h"
#include "device_lines.h"

#include "climate/hvaccalendar.h"
#include "foundation/casefiles.h"
#include "foundation/elementfile.h"
#include "foundation/wsstate.h"
#include "run/hvaccal.h"

namespace {

using sweep::Field;
using sweep::Step;

std::optional<std::string> ByLine(const Field& f) {
  return std::to_string(f.line) + "." + std::to_string(f.index);
}

class CaseSweep : public SweepTest {
 protected:
  void SetUp() override {
    SweepTest::SetUp();
    // A device at each position: the device forms and the state readers
    // then read a device line of each.
    auto state = lines(work() / "WSState.dat");
    state.insert(state.begin() + 1, {testenv::deviceLine(2001, 1, 1), testenv::deviceLine(4001, 5, 2), testenv::deviceLine(5002, 7, 3)});
    ASSERT_TRUE(platform::writeFileAtomic(work() / "WSState.dat", platform::joinLinesCrlf(state)));
    tree_->keep();
  }
};

TEST_F(CaseSweep, Site) {
  const auto file = work() / "SITE.INP";
  auto fields = sweeper(file, {{"reading the site", [] {
                                  TORVE1::SiteLines site{};
                                  return TORVE1::ReadSiteInp(site).problems;
                                }},
                               Opening("Site"), Opening("ShadeSite")});
  fields.FieldByField();
}

TEST_F(CaseSweep, HvacCalendar) {
  const auto file = work() / "HVAC_Cal.Inp";
  auto fields = sweeper(file, {{"reading the calendar for the engine input",
                                [] { return EngineInput::ReadHvacCalendar(2).problems; }},
                               {"reading the calendar for the HVAC form", [file] {
                                  HvacCal::Calendar calendar;
                                  HvacCal::FileHeader header;
                                  return calendar.Load(file, 2, header).problems;
                                }}});
  fields.readersOnly = true;
  fields.FieldByField();
  // Interval lines hold eight fields, date lines two, counts one.
  auto forms = sweeper(file, {Opening("HVAC")});
  forms.ByKind([](const Field& f) -> std::optional<std::string> {
    return f.line <= 3 ? "line " + std::to_string(f.line) + "." + std::to_string(f.index)
                       : "column " + std::to_string(f.index);
  });
}

TEST_F(CaseSweep, WindowAndShadingState) {
  const auto file = work() / "WSState.dat";
  auto fields = sweeper(file, {{"reading the state file", [] {
                                  return ProblemLines(
                                      WSState::Read(TORVE1::CasePath, WSState::KindSet::Range(1, 100)).describe());
                                }},
                               {"the main window's state records", [] {
                                  StartForm::Loaded()->GetWSSTATE();
                                  StartForm::Loaded()->GetWSSTATE_ny();
                                  return sweep::NoProblems();
                                }}});
  fields.readersOnly = true;
  fields.FieldByField();
  // A line's kind is its first field: each form takes the lines it reads,
  // a device form the line of its position.
  const auto all = sweep::Fields(testenv::readRaw(file));
  const auto kindOf = [&all](int line) {
    std::string kind, position;
    for (const Field& f : all)
      if (f.line == line && f.index == 0) kind = f.text;
      else if (f.line == line && f.index == 2) position = f.text;
    return kind == "2" ? kind + "." + position : kind;
  };
  const std::pair<const char*, std::vector<const char*>> groups[] = {
      {"2.1", {"Awning"}},
      {"2.2", {"IScreen"}},
      {"2.3", {"INFilmUnatt"}},
      {"", {"Wind_Types", "Geometry", "Frame"}}};
  for (const auto& [group, forms] : groups) {
    std::vector<Step> steps;
    for (const char* form : forms) steps.push_back(Opening(form));
    auto s = sweeper(file, steps);
    const std::string wanted = group;
    s.ByKind([&](const Field& f) -> std::optional<std::string> {
      const std::string kind = kindOf(f.line);
      const bool device = kind.rfind("2.", 0) == 0;
      if (wanted.empty() ? device : kind != wanted) return std::nullopt;
      return ByLine(f);
    });
  }
}

TEST_F(CaseSweep, BuildingElements) {
  const auto file = work() / "SURFACE.INP";
  auto fields = sweeper(file, {{"reading the elements", [] {
                                  auto table = std::make_unique<TORVE1::ElementTable>();
                                  int count = 0;
                                  return TORVE1::ReadSurfaceInp(*table, count).problems;
                                }},
                               {"reading the volumes", [] {
                                  std::vector<TORVE1::VolumePair> pairs;
                                  return TORVE1::ReadSurfaceVolumes(pairs).problems;
                                }}});
  fields.readersOnly = true;
  fields.FieldByField();
  // An element is its name line and 28 attribute lines; attribute k of
  // every element is read by the same code.
  auto forms = sweeper(file, {Opening("Surface"), Opening("Geometry"), Opening("Frame"), Opening("OutWall")});
  forms.ByKind([](const Field& f) -> std::optional<std::string> {
    return "attribute " + std::to_string((f.line - 1) % 29);
  });
}

TEST_F(CaseSweep, ParameterFiles) {
  const std::pair<const char*, const char*> files[] = {{"GENPARS.INP", "GenPars"},
                                                       {"FORCEVEN.INP", "ForceVent"},
                                                       {"FLUIDS.INP", "FluidAdv"},
                                                       {"OUTPUT.INP", "Out_put"},
                                                       {"MISCHED.INP", "MISched"}};
  for (const auto& [name, form] : files) {
    SCOPED_TRACE(name);
    auto fields = sweeper(work() / name, {Opening(form)});
    fields.FieldByField();
  }
}

}  // namespace

namespace {

// The calculation forms open on the case's state, calendar and parameters:
// every number of one file at once (a form costs too much to open per field;
// the fields one by one are the readers' part above).
TEST_F(CaseSweep, CalculationForms) {
  for (const char* name : {"WSState.dat", "HVAC_Cal.Inp", "GENPARS.INP"}) {
    SCOPED_TRACE(name);
    auto forms = sweeper(work() / name, {Opening("F_Gvalue"), Opening("F_Detailed"), Opening("ThermLoad")});
    forms.Whole();
  }
}

}  // namespace
