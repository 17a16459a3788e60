// The parameter forms against the engines' readers: the general parameters
// and the forced-ventilation flows through DAT4.DAT into VAK's own readers,
// the advection distances and areas through DAT1.DAT into the fixed-column
// fields the pre-processor reads. Each value is typed into the form and
// confirmed with OK; what the form's check accepts must come back from the
// engine's reader as the same value, what it refuses must be refused with the
// field's range in the message and nothing written.
// The engine headers come before Qt's, whose "slots" is a macro.
#include "vak/vak.h"
#include "enginelib/fortio.h"
#include "enginelib/hvac.h"
#include "enginelib/run.h"
#include "foundation/grid.h"
#include "foundation/numberlimits.h"
#include "platform/vbnum.h"
#include "run/dat1.h"
#include "run/dat4.h"
#include "run/fluidadv.h"
#include "run/forcevent.h"
#include "run/genpars.h"
#include "run/inputfiles.h"

#include "../gui/run/caseform_fixture.h"
#include "foundation/flexgrid.h"

#include <QLineEdit>
#include <QRadioButton>

#include <functional>

namespace {

namespace fs = std::filesystem;
namespace L = TORVE1::CaseLimits;

double number(const char* text) { return vb::Val(text); }

// The expected message of a refused box: the form's prefix and the limit.
QString rangeMessage(const char* prefix, const TORVE1::NumberLimit& limit) {
  return QString::fromLatin1(prefix) + QString::fromStdString(TORVE1::LimitText(limit)) + QStringLiteral(")");
}

class ParameterRecordsContract : public CaseFormTest {
 protected:
  void SetUp() override {
    CaseFormTest::SetUp();
    // Two volumes and the outdoors: the pairs (1, 2), (0, 1), (0, 2).
    writeElements({{"1", "2"}, {"1", "0"}, {"2", "0"}});
  }
  void TearDown() override {
    GenPars::Unload();
    ForceVent::Unload();
    FluidAdv::Unload();
    CaseFormTest::TearDown();
  }

  // After OK on a refused value: the form stays open and `file` is not
  // written; the form is unloaded for the next case.
  template <class Form>
  void expectRefusedAndUnload(const char* file) {
    EXPECT_TRUE(Form::IsLoaded());
    EXPECT_FALSE(exists(file));
    Form::Unload();
  }

  // The case's DAT4.DAT as the calculation writes it, read by VAK's readers
  // up to the forced-ventilation records of every volume.
  vak::Model runVakReaders() {
    const EngineInput::CaseTables t = EngineInput::ReadCaseTables(TORVE1::CasePath, TORVE1::ProjectPath, "contract");
    const EngineInput::WriteResult written = EngineInput::WriteDat4(t, TORVE1::CasePath);
    EXPECT_TRUE(written.ok) << written.describe();
    enginelib::EngineRun run{"Vak", {"vak"}};
    run.units.open(vak::kDat4Unit, caseFile("DAT4.DAT"), fortio::Status::Old);
    run.units.open(enginelib::kListingUnit, caseFile("Vak.lis"), fortio::Status::Replace);
    vak::Model m;
    // Solution line, climate file and headline: none of them is typed here.
    for (int skip = 0; skip < 3; ++skip) run.units.readRecord(vak::kDat4Unit);
    vak::read_records4to6(run, m);
    vak::read_record7(run, m);
    vak::read_output_selection(run, m);
    const int volumes = t.volumeCount();
    // The internal-loads flag and file name, then the calendar (room set-up).
    for (int skip = 0; skip < 2; ++skip) run.units.readRecord(vak::kDat4Unit);
    int dayOfYear = 0;
    EXPECT_EQ(enginelib::hvac_day_schedule(run, m.hvac, volumes, vak::kDat4Unit, {}, 0, dayOfYear, 1), 0);
    m.nv = volumes;
    m.nf = volumes + 1;
    m.volumes.resize(static_cast<std::size_t>(volumes + 1));
    for (int v = 1; v <= volumes; ++v) vak::volume(m, v).volume = 100.0f;
    m.walls.resize(1);
    for (int v = 1; v <= volumes; ++v) vak::read_volume_input(run, m, v);
    return m;
  }
};

// ---------------------------------------------------------------- SITE.INP

// The run options of SITE.INP (lines 12 to 14) through DAT4.DAT's first line
// into VAK's reader: what the calculation lets through VAK reads as the file
// means it; the rest is refused before any engine, with SITE.INP's line.
TEST_F(ParameterRecordsContract, SiteRunOptionsReachVakAsStoredOrAreRefusedFirst) {
  struct Row {
    const char *noSun, *fixed, *temperature;
    int refusedLine;  // 0: written and read back
  };
  const Row rows[] = {
      {"0", "0", "-1000", 0}, {"1", "1", "-70", 0},      {"1.0", "1", "70", 0},       {"0", "1", "1e1", 0},
      {"0", "0", "15", 0},    {"2", "0", "-1000", 12},   {"0", "-1", "-1000", 13},    {"0", "1", "-1000", 14},
      {"0", "1", "70.5", 14}, {"0", "1", "-12345678", 14}, {"0", "0", "12.3456789", 14}, {"0", "0", "x", 14},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.noSun) + " " + row.fixed + " " + row.temperature);
    testenv::writeRaw(caseFile("SITE.INP"), std::string("59.35\r\n17.95\r\n15\r\n0\r\nSto.CLI\r\n2023\r\n1\r\n"
                                                          "1\r\n2023\r\n12\r\n31\r\n") +
                                                  row.noSun + "\r\n" + row.fixed + "\r\n" + row.temperature + "\r\n");
    fs::remove(caseFile("DAT4.DAT"));
    const EngineInput::CaseTables t = EngineInput::ReadCaseTables(TORVE1::CasePath, TORVE1::ProjectPath, "contract");
    const EngineInput::WriteResult written = EngineInput::WriteDat4(t, TORVE1::CasePath);
    if (row.refusedLine) {
      EXPECT_FALSE(written.ok);
      EXPECT_FALSE(exists("DAT4.DAT"));
      ASSERT_FALSE(written.problems.empty());
      EXPECT_NE(written.problems[0].find("SITE.INP line " + std::to_string(row.refusedLine) + ": "), std::string::npos)
          << written.problems[0];
      continue;
    }
    ASSERT_TRUE(written.ok) << written.describe();
    enginelib::EngineRun run{"Vak", {"vak"}};
    run.units.open(vak::kDat4Unit, caseFile("DAT4.DAT"), fortio::Status::Old);
    run.units.open(enginelib::kListingUnit, caseFile("Vak.lis"), fortio::Status::Replace);
    vak::Model m;
    try {
      vak::read_record1(run, m);
    } catch (const fortio::Error& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    EXPECT_EQ(m.settings.noSun, static_cast<int>(number(row.noSun)));
    EXPECT_EQ(m.settings.fixedOutdoor, static_cast<int>(number(row.fixed)));
    EXPECT_FLOAT_EQ(m.settings.fixedOutdoorC, static_cast<float>(number(row.temperature)));
  }
}

// ------------------------------------------------------------ GENPARS.INP

struct GenParsCase {
  const char* box;
  const char* text;
  bool accepted;
};

TEST_F(ParameterRecordsContract, GeneralParametersReachVakAsTyped) {
  struct Box {
    const char* name;
    const char* prefix;
    const TORVE1::NumberLimit& limit;
    // What VAK holds of the box's value after reading DAT4.DAT.
    std::function<float(const vak::Model&)> read;
    std::function<float(double)> expected;
  };
  const Box boxes[] = {
      {"Reflect", "Reflectivity must be a value (", L::Reflectivity,
       [](const vak::Model& m) { return m.settings.groundReflectivity; },
       [](double v) { return static_cast<float>(v * 0.01); }},
      {"RSoil", "R-soil must be a value (", L::SoilResistance,
       [](const vak::Model& m) { return m.settings.groundResistance; },
       [](double v) { return static_cast<float>(v); }},
      {"Exter", "Exterior coeff. must be a value (", L::FilmCoefficient,
       [](const vak::Model& m) { return m.settings.exteriorFilm; }, [](double v) { return static_cast<float>(v); }},
      {"Inter", "Interior coeff. must be a value (", L::FilmCoefficient,
       [](const vak::Model& m) { return m.settings.interiorFilm; }, [](double v) { return static_cast<float>(v); }},
      {"Loops", "Loops must be a value (", L::Loops,
       [](const vak::Model& m) { return static_cast<float>(m.settings.warmupDays); },
       [](double v) { return static_cast<float>(v); }},
  };
  const GenParsCase cases[] = {
      {"Reflect", "0", true},         {"Reflect", "100", true},        {"Reflect", "100.5", false},
      {"Reflect", "-0.1", false},     {"Reflect", "33.333", true},     {"Reflect", "", false},
      {"Reflect", "2,5", false},      {"Reflect", "5-", false},        {"RSoil", "0.01", true},
      {"RSoil", "0", false},          {"RSoil", "999", true},          {"RSoil", "999.01", false},
      {"RSoil", "1.87-", false},      {"RSoil", "+2.5", true},         {"RSoil", "1E2", true},
      {"RSoil", "1.2.3", false},      {"RSoil", "1E400", false},       {"Exter", "0.01", true},
      {"Exter", "999", true},         {"Exter", "1000", false},        {"Exter", "--5", false},
      {"Inter", "0.01", true},        {"Inter", "0.009", false},       {"Inter", "-1", false},
      {"Inter", "12.75", true},       {"Loops", "1", true},            {"Loops", "99", true},
      {"Loops", "0", false},          {"Loops", "100", false},         {"Loops", "20.5", false},
      {"Loops", "20.0", true},        {"Loops", "-20", false},         {"Loops", "2E1", true},
  };
  for (const GenParsCase& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " \"" + c.text + "\"");
    fs::remove(caseFile("GENPARS.INP"));
    const Box& box = *std::find_if(std::begin(boxes), std::end(boxes),
                                   [&](const Box& b) { return std::string(b.name) == c.box; });
    GenPars& form = GenPars::Load();
    form.Option1[1]->setChecked(true);  // no sky radiation: VAK keeps the exterior coefficient as given
    form.Option3->setChecked(true);     // the interior coefficient is set
    form.Inter->setText(QStringLiteral("3.5"));
    form.findChild<QLineEdit*>(QString::fromLatin1(c.box))->setText(QString::fromLatin1(c.text));
    if (!c.accepted) script().answerMessage(Dialogs::vbOK, rangeMessage(box.prefix, box.limit));
    form.Command1_Click();
    ASSERT_TRUE(script().allAnswered());
    if (!c.accepted) {
      expectRefusedAndUnload<GenPars>("GENPARS.INP");
      continue;
    }
    ASSERT_FALSE(GenPars::IsLoaded());
    const vak::Model m = runVakReaders();
    EXPECT_FLOAT_EQ(box.read(m), box.expected(number(c.text)));
  }
}

// ----------------------------------------------------------- FORCEVEN.INP

TEST_F(ParameterRecordsContract, ForcedFlowsReachVakAsTyped) {
  struct Case {
    const char* flow;  // on 1 -> 2, balanced by 0 -> 1 and 0 -> 2
    bool accepted;
  };
  const Case cases[] = {{"1500", true},  {"-1500", true},  {"1500.01", false}, {"-1600", false},
                        {"12.5", true},  {"12.55", true},   {"12.555", false},  {"0", true},
                        {"", false},     {"+7", true},      {"1E3", true},      {"7-", false},
                        {"1E400", false}, {"0.25", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("flow \"") + c.flow + "\"");
    fs::remove(caseFile("FORCEVEN.INP"));
    const std::string flow = c.flow;
    const std::string unsigned_ = !flow.empty() && (flow[0] == '-' || flow[0] == '+') ? flow.substr(1) : flow;
    const std::string negated = !flow.empty() && flow[0] == '-' ? unsigned_ : "-" + unsigned_;
    ForceVent& form = ForceVent::Load();
    ASSERT_EQ(form.Grid1->Rows() - form.Grid1->FixedRows(), 3);
    TORVE1::SetGridCellText(*form.Grid1, 1, ForceVent::FlowColumn, QString::fromStdString(flow));
    TORVE1::SetGridCellText(*form.Grid1, 2, ForceVent::FlowColumn, QString::fromStdString(flow.empty() ? "0" : flow));
    TORVE1::SetGridCellText(*form.Grid1, 3, ForceVent::FlowColumn, QString::fromStdString(flow.empty() ? "0" : negated));
    if (!c.accepted) script().answerMessage(Dialogs::vbOK, rangeMessage("Litres/second must be a value (", L::Flow));
    form.Command1_Click();
    ASSERT_TRUE(script().allAnswered());
    if (!c.accepted) {
      expectRefusedAndUnload<ForceVent>("FORCEVEN.INP");
      continue;
    }
    ASSERT_FALSE(ForceVent::IsLoaded());
    const vak::Model m = runVakReaders();
    // VAK keeps each volume's flow towards every later space (the outdoors
    // last) in cfm-minutes; positive flows enter the volume.
    const auto capacity = [](double ls) { return static_cast<float>(ls) / vak::kLitresPerCfm * 60.0f; };
    const double v = number(c.flow);
    EXPECT_EQ(m.pairCapacity[1][2], capacity(-v));
    EXPECT_EQ(m.pairCapacity[1][3], capacity(v));
    EXPECT_EQ(m.pairCapacity[2][3], capacity(-v));
  }
}

// ------------------------------------------------------------ ADVCONN.INP

TEST_F(ParameterRecordsContract, AdvectionValuesReachThePreProcessorsFieldsAsTyped) {
  struct Case {
    int column;
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {FluidAdv::DistanceColumn, "0", true},         {FluidAdv::DistanceColumn, "9999.99", true},
      {FluidAdv::DistanceColumn, "10000", false},    {FluidAdv::DistanceColumn, "-0.01", false},
      {FluidAdv::DistanceColumn, "2.345", false},    {FluidAdv::DistanceColumn, "2.30", true},
      {FluidAdv::DistanceColumn, "", false},         {FluidAdv::AreaColumn, "9999.99", true},
      {FluidAdv::AreaColumn, "1000000", false},      {FluidAdv::AreaColumn, "0.05", true},
      {FluidAdv::AreaColumn, "+3", true},            {FluidAdv::AreaColumn, "3-", false},
      {FluidAdv::AreaColumn, "1E-3", false},         {FluidAdv::AreaColumn, "1.5E1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("column ") + std::to_string(c.column) + " \"" + c.text + "\"");
    fs::remove(caseFile("ADVCONN.INP"));
    fs::remove(caseFile("FLUIDS.INP"));
    const bool distance = c.column == FluidAdv::DistanceColumn;
    const TORVE1::NumberLimit& limit = distance ? L::AdvectionDistance : L::AdvectionArea;
    FluidAdv& form = FluidAdv::Load();
    ASSERT_EQ(form.AdvConnList->Rows() - form.AdvConnList->FixedRows(), 1);
    TORVE1::SetGridCellText(*form.AdvConnList, 1, FluidAdv::DistanceColumn, QStringLiteral("1.25"));
    TORVE1::SetGridCellText(*form.AdvConnList, 1, FluidAdv::AreaColumn, QStringLiteral("0.5"));
    TORVE1::SetGridCellText(*form.AdvConnList, 1, c.column, QString::fromLatin1(c.text));
    if (!c.accepted)
      script().answerMessage(Dialogs::vbOK,
                             rangeMessage(distance ? "Distance must be a value (" : "Area must be a value (", limit));
    form.Command1_Click();
    ASSERT_TRUE(script().allAnswered());
    if (!c.accepted) {
      expectRefusedAndUnload<FluidAdv>("ADVCONN.INP");
      continue;
    }
    ASSERT_FALSE(FluidAdv::IsLoaded());
    EngineInput::CaseTables t = EngineInput::ReadCaseTables(TORVE1::CasePath, TORVE1::ProjectPath, "contract");
    t.elementCount = 0;  // the volume and pair records are what is read here
    const EngineInput::WriteResult written = EngineInput::WriteDat1(t, TORVE1::CasePath);
    ASSERT_TRUE(written.ok) << written.describe();
    // DAT1.DAT: title, counts, one fluid line per volume, then the pair
    // (1, 2) as distance F7.2 and area F7.2, read as the pre-processor does.
    enginelib::EngineRun run{"Vasp", {"vasp"}};
    run.units.open(1, caseFile("DAT1.DAT"), fortio::Status::Old);
    for (int skip = 0; skip < 2 + t.volumeCount(); ++skip) run.units.readRecord(1);
    auto pair = run.units.readFields(1);
    const float readDistance = pair.readReal(7, 2);
    const float readArea = pair.readReal(7, 2);
    EXPECT_EQ(distance ? readDistance : readArea, static_cast<float>(number(c.text)));
    EXPECT_EQ(distance ? readArea : readDistance, distance ? 0.5f : 1.25f);
  }
}

}  // namespace
