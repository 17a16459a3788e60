// The room's numbers from the forms to the engines: the quick-room form and
// the element form write SURFACE.INP, the front end's writers make DAT1.DAT
// to DAT4.DAT of it, and VASP reads them and writes its own fixed-width
// files. What the forms accept, VASP runs and echoes back equal; what VASP
// could not hold, the forms refuse first, naming the range, and write
// nothing. The site form and VUNA's period rule, and the readers of the
// case files the forms read back, are held to the same limits.
#include "../gui/shading/pv_fixture.h"

#include "calc/geometry.h"
#include "calc/outwall.h"
#include "climate/site.h"
#include "engine_chain.h"
#include "enginelib/geometry_files.h"
#include "foundation/casefiles.h"
#include "foundation/constructionlibs.h"
#include "foundation/fieldlimits.h"
#include "model/walls.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vorn/vorn.h"
#include "vuna/vuna.h"

#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

namespace {

namespace fs = std::filesystem;
namespace L = TORVE1::FieldLimits;
using namespace TORVE1::SurfaceAttr;

class RoomContractTest : public PvAwningTest {
 protected:
  void TearDown() override {
    Geometry::Unload();
    Site::Unload();
    Surface::Unload();
    Geometry::TypedRoomWidth = 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PvAwningTest::TearDown();
  }

  std::string caseFiles() const {
    return testenv::readRaw(caseDir() / "SURFACE.INP") + testenv::readRaw(caseDir() / "SITE.INP");
  }

  // Writes the engine input of the working case and runs VASP on it; the
  // planes VASP echoes in 4.DAT, in element order.
  std::vector<enginelib::PlaneEcho> runVasp() {
    const auto problems = enginecase::WriteEngineInput(project(), caseDir());
    for (const auto& p : problems) ADD_FAILURE() << p;
    if (!problems.empty()) return {};
    const fs::path folder = caseDir();
    enginecase::WriteStartStatus(folder);
    const int status = enginecase::RunEngineIn("Vasp", folder, vasp::run_vasp);
    EXPECT_EQ(status, 0) << testenv::readRaw(folder / "Vasp.lis");
    if (status != 0) return {};
    fortio::Units units;
    units.open(4, folder / "4.DAT", fortio::Status::Old);
    return enginelib::read_plane_echo_file(units, 4).planes;
  }
};

// A row of values a..f (nullptr keeps the value shown) and the message the
// check must give, or nullptr when the room is accepted and VASP runs.
struct RoomCase {
  std::array<const char*, 6> values;
  const char* message;
};

TEST_F(RoomContractTest, TheQuickRoomAcceptsWhatVaspHoldsAndRefusesTheRestFirst) {
  useTexts({{10, "Window"}, {108, "Dim"}, {109, "digits only"}, {111, "Input check"}});
  // VASP's corner field would take a room 9998 cm deep (-99.99 m of
  // Comfort.GGG's corner field, less a centimetre for VASP's tilt); the
  // checks stop well inside it, at the rooms the whole chain runs.
  ASSERT_EQ(L::kRoomCornerDepthMaxCm, 9998);
  const std::string refused = "Dim c <=  " + std::to_string(L::kRoomDepthMaxCm) + "\r";
  // An exterior device on the window, which the builders re-place with it.
  applyExample();
  ASSERT_GT(stored().find("XPVup"), 0);
  const RoomCase cases[] = {
      {{nullptr, nullptr, "5001", nullptr, nullptr, nullptr}, refused.c_str()},
      {{nullptr, nullptr, "99999", nullptr, nullptr, nullptr}, refused.c_str()},
      {{"99999", "99999", "99999", "150", "120", "80"}, "Dim a <=  5000\rDim b <=  2000\rDim c <=  5000\r"},
      // Once the element form's corner message; now the boxes' own lines.
      {{"99999", "99999", "9998", "99000", "99000", "80"}, "Dim a <=  5000\rDim b <=  2000\rDim c <=  5000\r"},
      {{"5000", "2000", "5000", "400", "1000", "80"}, nullptr},  // the largest room and window
      {{"54", "54", "30", "50", "50", "2"}, nullptr},  // the least room with its 10 cm frame
  };
  for (const RoomCase& c : cases) {
    const std::string before = caseFiles();
    Geometry& g = Geometry::Load();
    const auto boxes = g.Boxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (c.values[i]) boxes[i]->setText(QString::fromLatin1(c.values[i]));
    const double depth = g.box_c->text().toDouble();
    if (c.message) script().answerMessage(Dialogs::vbOK, QString::fromLatin1(c.message));
    g.bOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (c.message) {
      ASSERT_TRUE(Geometry::IsLoaded()) << c.values[2];
      ASSERT_FALSE(script().shown().empty());
      EXPECT_EQ(script().shown().back().prompt.toStdString(), c.message);
      EXPECT_EQ(caseFiles(), before) << "a refused room writes nothing";
      g.bCancel_Click();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      continue;
    }
    ASSERT_FALSE(Geometry::IsLoaded()) << c.values[2];
    const Stored s = stored();
    const auto planes = runVasp();
    ASSERT_EQ(static_cast<int>(planes.size()), s.count);
    // VASP reads back the room as the form set it.
    for (const char* name : {"Floor", "Back", "RightW", "Window", "XPVup", "XPVdown"}) {
      const auto& p = planes[static_cast<std::size_t>(s.find(name) - 1)];
      EXPECT_NEAR(p.origin[0], s.value(name, CornerX), 0.005) << name;
      EXPECT_NEAR(p.origin[1], s.value(name, CornerY), 0.005) << name;
      EXPECT_NEAR(p.origin[2], s.value(name, CornerZ), 0.005) << name;
      EXPECT_NEAR(p.dimensions[0], s.value(name, DimA), 0.005) << name;
      EXPECT_NEAR(p.dimensions[1], s.value(name, DimB), 0.005) << name;
    }
    EXPECT_NEAR(s.value("Back", CornerX), -depth / 100, 1e-9);
    // The later pre-processors take VASP's files of the room on.
    for (const enginecase::ChainEngine& e : std::vector<enginecase::ChainEngine>{
             {"Vez", vez::run_vez}, {"Vito", vito::run_vito}, {"Vorn", vorn::vorn_body}, {"Vuna", vuna::run_vuna}}) {
      enginecase::WriteStartStatus(caseDir());
      EXPECT_EQ(enginecase::RunEngineIn(e.name, caseDir(), e.body), 0) << e.name << " on a depth of " << depth;
    }
  }
}

// One attribute of the floor (zenith 180, azimuth 0: its corners run from X
// to X + B along X and from Y to Y + A along Y) typed into the element form.
struct ElementCase {
  int attribute;
  const char* value;
  const char* message;  // part of the refusal, or nullptr: accepted
};

TEST_F(RoomContractTest, TheElementFormKeepsEveryCornerWithinVaspsField) {
  const std::string xRange = "X måste vara ett värde(-99.99 - 999.99)";
  const ElementCase cases[] = {
      {CornerX, "-99.99", nullptr},
      {CornerX, "-100", xRange.c_str()},
      {CornerX, "995.49", nullptr},  // far corner at 999.99
      {CornerX, "995.5", "corner 3: X = 1000 m is not within -99.99 to 999.99 m"},
      {CornerX, "1e400", xRange.c_str()},
      {CornerX, "NaN", xRange.c_str()},
      {CornerX, "", xRange.c_str()},
      {CornerX, "-4.5.5", xRange.c_str()},
      {CornerX, "+-4.5", xRange.c_str()},
      {CornerY, "997.49", nullptr},
      {CornerY, "997.5", "corner 2: Y = 1000 m is not within -99.99 to 999.99 m"},
      {DimB, "1099.99", "B must be a value (0 - 1099.98)"},
      {DimB, "0", "B must be a value (0 - 1099.98)"},
      {MainAbsFront, "100.01", "Absorptance must be a value (0 - 100)"},
      {MainAbsFront, "0.5", nullptr},
  };
  for (const ElementCase& c : cases) {
    const std::string before = caseFiles();
    Surface& s = Surface::Load();
    ASSERT_TRUE(s.SelectElement(QStringLiteral("Floor")));
    store(s, c.attribute, c.value);
    if (c.message) script().answerMessage(Dialogs::vbOK, QString::fromUtf8(c.message));
    const bool accepted = s.Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (c.message) {
      ASSERT_FALSE(accepted) << c.value;
      ASSERT_FALSE(script().shown().empty()) << c.value;
      EXPECT_NE(script().shown().back().prompt.toStdString().find(c.message), std::string::npos)
          << script().shown().back().prompt.toStdString();
      EXPECT_EQ(caseFiles(), before) << c.value;
      Surface::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      continue;
    }
    ASSERT_TRUE(accepted) << c.value;
    const Stored stored = this->stored();
    const auto planes = runVasp();
    ASSERT_EQ(static_cast<int>(planes.size()), stored.count) << c.value;
    const auto& p = planes[static_cast<std::size_t>(stored.find("Floor") - 1)];
    EXPECT_NEAR(p.origin[0], stored.value("Floor", CornerX), 0.005) << c.value;
    EXPECT_NEAR(p.origin[1], stored.value("Floor", CornerY), 0.005) << c.value;
    EXPECT_NEAR(p.dimensions[1], stored.value("Floor", DimB), 0.005) << c.value;
  }
}

// The corners the front end computes are the ones VASP writes to 1.DAT.
TEST(RoomLimits, TheCornerRangeIsTheNarrowerOfVaspsAndComfortsFields) {
  EXPECT_DOUBLE_EQ(L::FieldHighest(7, 2), 9999.99);
  EXPECT_DOUBLE_EQ(L::FieldLowest(7, 2), -999.99);
  for (double v : {L::kVaspCorner.low, L::kVaspCorner.high})
    EXPECT_TRUE(enginelib::corner_fits_field(static_cast<float>(v) * vasp::kFeetPerMetre)) << v;
  for (double v : {L::kVaspCorner.low - 0.01, L::kVaspCorner.high + 0.01})
    EXPECT_FALSE(enginelib::corner_fits_field(static_cast<float>(v) * vasp::kFeetPerMetre)) << v;
  // Comfort.GGG's F7.2 keeps a blank before a corner from -99.99 to 999.99 m.
  EXPECT_DOUBLE_EQ(L::kComfortCorner.low, -99.99);
  EXPECT_DOUBLE_EQ(L::kComfortCorner.high, 999.99);
  EXPECT_DOUBLE_EQ(L::kCorner.low, L::kComfortCorner.low);
  EXPECT_DOUBLE_EQ(L::kCorner.high, L::kComfortCorner.high);
  // A sloping wall: the frame the check uses is VASP's.
  const auto corners = L::ElementCorners(0, 60, 30, {1, 2, 3}, {4, 5, 0, 0, 0, 0});
  const auto frame = vasp::plane_orientation(60, 30);
  const auto far = vasp::place_point(frame, {1, 2, 3}, 4, 5);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(corners[2][k], far[k], 1e-5);
}

// The site form against the site file's reader and VUNA's period rule.
struct SiteCase {
  std::array<const char*, 6> dates;  // first y m d, last y m d
  const char* latitude;
  const char* message;  // part of the refusal, or nullptr
};

TEST_F(RoomContractTest, TheSiteFormRefusesWhatVunaOrTheSiteReaderWouldRefuse) {
  const char* period = "The period must be at most twelve months";
  const SiteCase cases[] = {
      {{"2021", "1", "1", "2021", "12", "31"}, "90", nullptr},
      {{"2021", "6", "1", "2022", "5", "31"}, "-90", nullptr},
      {{"2021", "1", "1", "2022", "1", "1"}, "59.35", period},
      {{"2021", "6", "1", "2023", "1", "1"}, "59.35", period},
      {{"2021", "1", "1", "2021", "12", "31"}, "90.01", "Latitude must be a value (-90 -  90)"},
      {{"2021", "1", "1", "2021", "12", "31"}, "5-9", "Latitude must be a value (-90 -  90)"},
      {{"2021.5", "1", "1", "2021", "12", "31"}, "59", "Year must be a value ( 1901 -  2099)"},
  };
  for (const SiteCase& c : cases) {
    const std::string before = caseFiles();
    Site& site = Site::Load();
    site.Form_Load();
    QLineEdit* boxes[] = {site.FDYear, site.FDMonth, site.FDDay, site.LDYear, site.LDMonth, site.LDDay};
    for (std::size_t i = 0; i < 6; ++i) boxes[i]->setText(QString::fromLatin1(c.dates[i]));
    site.Latitude->setText(QString::fromLatin1(c.latitude));
    if (c.message) script().answerMessage(Dialogs::vbOK, QString::fromLatin1(c.message));
    site.Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (c.message) {
      EXPECT_TRUE(Site::IsLoaded()) << c.message;
      EXPECT_EQ(caseFiles(), before) << c.message;
      Site::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      continue;
    }
    ASSERT_FALSE(Site::IsLoaded()) << c.latitude;
    // Read back whole by the site reader, and run by VUNA's rule.
    TORVE1::SiteLines lines{};
    const auto read = TORVE1::ReadSiteInp(lines, caseDir());
    for (const auto& p : read.problems) ADD_FAILURE() << p;
    EXPECT_EQ(lines[1], c.latitude);
    vuna::PeriodDates d;
    d.startYear = std::stoi(lines[6]), d.startMonth = std::stoi(lines[7]), d.startDay = std::stoi(lines[8]);
    d.endYear = std::stoi(lines[9]), d.endMonth = std::stoi(lines[10]), d.endDay = std::stoi(lines[11]);
    EXPECT_TRUE(vuna::period_accepted(d)) << c.dates[0];
    // DAT3.DAT carries the site as the engines read it, and VUNA runs it.
    runVasp();
    fortio::Units units;
    units.open(1, caseDir() / "DAT3.DAT", fortio::Status::Old);
    units.readFields(1);
    EXPECT_FLOAT_EQ(units.readFields(1).readReal(10, 3), std::stof(lines[4]));
    EXPECT_FLOAT_EQ(units.readFields(1).readReal(10, 3), std::stof(c.latitude));
    units.close(1);
    for (const enginecase::ChainEngine& e : std::vector<enginecase::ChainEngine>{
             {"Vez", vez::run_vez}, {"Vito", vito::run_vito}, {"Vorn", vorn::vorn_body}, {"Vuna", vuna::run_vuna}}) {
      enginecase::WriteStartStatus(caseDir());
      EXPECT_EQ(enginecase::RunEngineIn(e.name, caseDir(), e.body), 0) << e.name << " on " << c.dates[0];
    }
  }
  // The form's rule is VUNA's, month by month across a year's end.
  for (int m1 = 1; m1 <= 12; ++m1)
    for (int m2 = 1; m2 <= 12; ++m2)
      for (int y2 : {2021, 2022, 2023}) {
        const vuna::PeriodDates d{2021, m1, 15, y2, m2, 10};
        EXPECT_EQ(L::PeriodAccepted(2021, m1, 15, y2, m2, 10), vuna::period_accepted(d)) << m1 << " " << y2 << " " << m2;
      }
}

// A U-value below the least the wall engine computes every wall of is
// refused before WALLS.LIB changes, and so is one that would make a fitted
// wall too thick for the engine; that refusal names the construction as the
// form shows it, the chosen one first. One the engine can compute is written.
TEST_F(RoomContractTest, TheOuterWallFormRefusesAUValueTheWallEngineCannotCompute) {
  useTexts({{22, "Outer wall"}, {111, "Input check"}, {122, "Heavy construction"}, {123, "U-value"},
            {453, "Medium construction"}, {454, "The U-value must be W/m2K"},
            {467, "%1: %2 would have a gamma of %3, not within 0 - %4"}});
  const fs::path walls = *platform::resolve(project() / "WALLS.LIB");
  struct Case {
    const char* u;
    const char* message;  // part of the refusal, or nullptr
  };
  const Case cases[] = {
      {"0.0001", "The U-value must be  >= 0.05 W/m2K"},
      {"0.003", "The U-value must be  >= 0.05 W/m2K"},
      {"0.1", nullptr},
  };
  auto press = [&](const Case& c, bool medium) {
    SCOPED_TRACE(c.u);
    const std::string before = testenv::readRaw(walls);
    OutWall& form = OutWall::Load();
    if (medium) form.rbmean[3]->setChecked(true);
    form.mebUval->setText(QString::fromLatin1(c.u));
    if (c.message) script().answerMessage(Dialogs::vbOK, QString::fromLatin1(c.message));
    form.bOk_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (c.message) {
      EXPECT_EQ(testenv::readRaw(walls), before);
      OutWall::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return;
    }
    EXPECT_NE(testenv::readRaw(walls), before);
  };
  for (const Case& c : cases) press(c, false);
  // The dense mineral wool of the medium and heavy walls as dense as the
  // library takes: at 0.05 its fitted layer is beyond the engine's gamma.
  const fs::path opaque = *platform::resolve(project() / "OPAQUE.LIB");
  std::vector<std::string> materials = lines(opaque);
  ASSERT_GE(materials.size(), 20u);
  ASSERT_EQ(materials[19].rfind("20\tMineral wool, dense board\t", 0), 0u) << materials[19];
  materials[19] = "20\tMineral wool, dense board\t0.038\t0.233\t100000";
  ASSERT_TRUE(platform::writeFileAtomic(opaque, platform::joinLinesCrlf(materials)));
  press({"0.05", "U-value: Outer wall (Medium) would have a gamma of "}, true);
}

// The walls form refuses a wall type the wall engine cannot compute.
TEST_F(RoomContractTest, TheWallsFormRefusesALayerBeyondTheThermalThickness) {
  const fs::path walls = *platform::resolve(project() / "WALLS.LIB");
  const std::string before = testenv::readRaw(walls);
  Walls& form = Walls::Load();
  form.Table.layerCounts[1] = 1;
  form.Table.layers[1][1] = {"1", "17000"};  // concrete, gamma 102.6
  script().answerMessage(Dialogs::vbOK, QStringLiteral("is not within 0 - 100"));
  form.Command1_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Walls::IsLoaded());
  EXPECT_EQ(testenv::readRaw(walls), before);
  form.Table.layers[1][1] = {"1", "16500"};  // gamma 99.5
  form.Command1_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Walls::IsLoaded());
  EXPECT_NE(testenv::readRaw(walls), before);
}

// The readers of the case files the forms read back name the file, the
// line and the value of a number that is none or out of range.
struct ReaderCase {
  const char* file;
  std::string content;
  const char* problem;
};

TEST(RoomReaders, RefuseNumbersThatAreNoneOrOutOfRangeWithFileLineAndValue) {
  testenv::TempDir dir;
  auto element = [](const char* x, const char* volume, const char* emittance) {
    std::string block = "Wall\r\n";
    const std::array<std::string, 28> a = {"0", "90", "0", x, "0", "0", volume, "0", "1", "1", "", "", "", "",
                                           "1", "70", "70", emittance, "87", "", "", "", "", "", "", "", "", ""};
    for (const auto& v : a) block += "\t" + v + "\r\n";
    return block;
  };
  const std::string site = "59.35\r\n18.06\r\n15\r\n0\r\nc.cli\r\n2021\r\n1\r\n1\r\n2021\r\n12\r\n31\r\n0\r\n0\r\n-1000\r\n";
  auto siteWith = [&](int line, const char* value) {
    std::vector<std::string> lines = platform::splitLines(site);
    lines[static_cast<std::size_t>(line - 1)] = value;
    return platform::joinLinesCrlf(lines);
  };
  const ReaderCase cases[] = {
      {"SURFACE.INP", element("-100", "1", "87"), "SURFACE.INP line 5: X \"-100\" is not a number from -99.99 to 999.99"},
      {"SURFACE.INP", element("nan", "1", "87"), "line 5: X \"nan\" is not a number"},
      {"SURFACE.INP", element("0", "9", "87"), "line 8: volume \"9\" is not a whole number from -1 to 8"},
      {"SURFACE.INP", element("0", "1", "1e400"), "line 19: front emittance \"1e400\" is not a number from 0 to 100"},
      {"SITE.INP", siteWith(1, "90.5"), "SITE.INP line 1: latitude \"90.5\" is not a number from -90 to 90"},
      {"SITE.INP", siteWith(7, "1.5"), "SITE.INP line 7: first month \"1.5\" is not a whole number from 1 to 12"},
      {"SITE.INP", siteWith(4, "inf"), "SITE.INP line 4: rotation \"inf\" is not a number"},
      {"WALLS.LIB", "1\tOuter\r\n\t8\t0\r\n", "WALLS.LIB line 2: thickness (mm) \"0\" is not a number from 1 to 99999"},
      {"WALLS.LIB", "1\tOuter\r\n\t100\t20\r\n", "WALLS.LIB line 2: material \"100\" is not a whole number from 1 to 99"},
      {"OPAQUE.LIB", "1\tConcrete\t0\t0.278\t2300\r\n", "OPAQUE.LIB line 1: conductivity \"0\" is not a number from 0.01 to 500"},
      {"OPAQUE.LIB", "1\tConcrete\t2.3\t0.278\t-5\r\n", "OPAQUE.LIB line 1: density \"-5\" is not a number"},
  };
  for (const ReaderCase& c : cases) {
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    testenv::writeRaw(dir.path() / c.file, c.content);
    TORVE1::FileReadResult r;
    const std::string name = c.file;
    if (name == "SURFACE.INP") {
      auto table = std::make_unique<TORVE1::ElementTable>();
      int count = 0;
      r = TORVE1::ReadSurfaceInp(*table, count, dir.path());
    } else if (name == "SITE.INP") {
      TORVE1::SiteLines lines{};
      r = TORVE1::ReadSiteInp(lines, dir.path());
    } else if (name == "WALLS.LIB") {
      auto table = std::make_unique<TORVE1::WallsTable>();
      int highest = 0;
      r = TORVE1::ReadWallsLib(*table, highest, dir.path());
    } else {
      auto table = std::make_unique<TORVE1::OpaqueTable>();
      r = TORVE1::ReadOpaqueLib(*table, dir.path());
    }
    ASSERT_EQ(r.problems.size(), 1u) << c.problem;
    EXPECT_NE(r.problems[0].find(c.problem), std::string::npos) << r.problems[0];
  }
}

}  // namespace

namespace {

// Every material of the delivered library as the one layer of every wall
// type, as thick as the walls form lets it be (the layer field or the
// thermal-thickness limit, whichever comes first), through DAT2.DAT into
// VORN: VORN computes every one.
TEST(RoomWalls, TheThickestLayerTheChecksAcceptRunsThroughVorn) {
  testenv::TempDir root;
  auto prepared = enginecase::PrepareDeliveredCase(root.path());
  ASSERT_TRUE(prepared.ok());
  auto opaque = std::make_unique<TORVE1::OpaqueTable>();
  ASSERT_TRUE(TORVE1::ReadOpaqueLib(*opaque, prepared.project).ok());
  const int rows = TORVE1::OpaqueCount;
  auto walls = std::make_unique<TORVE1::WallsTable>();
  int highest = 0;
  ASSERT_TRUE(TORVE1::ReadWallsLib(*walls, highest, prepared.project).ok());
  enginecase::WriteStartStatus(prepared.folder);
  ASSERT_EQ(enginecase::RunEngineIn("Vasp", prepared.folder, vasp::run_vasp), 0);
  for (int row = 1; row <= rows; ++row) {
    const TORVE1::OpaqueRow& m = (*opaque)[static_cast<std::size_t>(row)];
    if (std::stoi(m[0]) == L::kAirSpaceMaterial) continue;
    const double perMm = L::LayerGamma(1, std::stod(m[2]), std::stod(m[3]), std::stod(m[4]));
    const double thickest = std::min(L::kLayerThicknessMm.high, std::floor(L::kWallGamma.high / perMm));
    for (int t = 1; t <= highest; ++t) {
      walls->layerCounts[static_cast<std::size_t>(t)] = 1;
      walls->layers[static_cast<std::size_t>(t)][1] = {m[0], TORVE1::RangeNumberText(thickest)};
    }
    ASSERT_LE(L::WallGamma(std::span(walls->layers[1]).subspan(1, 1), *opaque, rows), L::kWallGamma.high);
    ASSERT_TRUE(TORVE1::WriteWallsLib(*walls, prepared.project));
    const auto problems = enginecase::WriteEngineInput(prepared.project, prepared.folder);
    ASSERT_TRUE(problems.empty()) << problems.front();
    enginecase::WriteStartStatus(prepared.folder);
    EXPECT_EQ(enginecase::RunEngineIn("Vorn", prepared.folder, vorn::vorn_body), 0)
        << m[1] << " " << thickest << " mm\n" << testenv::readRaw(prepared.folder / "Vorn.lis");
  }
}

}  // namespace
