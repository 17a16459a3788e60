// The builders that re-place the exterior devices' elements after a change
// of niche, frame or room: the facade venetian blind, the fixed slat screen,
// the exterior screen and the PV awning, and the rounding rules the awning
// builders share with them.
#include "form_elements.h"
#include "pv_fixture.h"

#include "shading/devicesurfaces.h"

#include "foundation/helpers.h"
#include "model/surface.h"
#include "platform/textfile.h"
#include "run/calcsupport.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace fs = std::filesystem;
using namespace TORVE1::SurfaceAttr;

namespace {

constexpr double kPi = 3.14159265358979;

class DeviceSurfacesTest : public PvAwningTest {
 protected:
  // The frame form's record: only the niche depth (and frame width) given.
  static Shade::DeviceGeometryRecord frameRecord(double niche) {
    Shade::DeviceGeometryRecord r;
    r.NicheDepth = niche;
    r.FrameWidth = 100;
    return r;
  }
  // The facade after the frame form deepened the niche to 150 mm.
  void useDeeperNiche() {
    setElement("OWleft", {{CornerX, "0"}, {DimA, "1.2"}, {DimB, "1.5"}, {CornerZ, "0.8"}});
    setElement("Revleft", {{DimA, "0.15"}});
    setElement("Revdown", {{DimA, "1.2"}, {CornerX, "0.15"}, {CornerY, "1.2"}, {CornerZ, "0.8"}});
  }
  void usePvAwning(const char* zenith = "30", const char* panel = "0.4") {
    setElement("XPVup", {{DimA, "1.6"}, {DimB, "1"}, {CornerX, "0.6"}, {CornerY, "1"}, {CornerZ, "2.3"},
                         {ZenithAngle, zenith}});
    if (panel) setElement("XPVdown", {{DimA, "1.6"}, {DimB, panel}, {CornerX, "0.1"}, {CornerY, "1"}, {CornerZ, "0.4"}});
  }
  template <class F>
  void build(F builder, const Shade::DeviceGeometryRecord& record) {
    builder(record);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Surface::IsLoaded()) << "every builder ends with the element form's OK";
  }
  struct Expect {
    const char* element;
    int attribute;
    double value;
  };
  void expect(std::initializer_list<Expect> rows) {
    const Stored s = stored();
    for (const Expect& e : rows)
      EXPECT_NEAR(s.value(e.element, e.attribute), e.value, 1e-12) << e.element << " attribute " << e.attribute;
  }
};

// The room-geometry form widened the room and raised the sill: the blind
// moves 200 mm along the facade and 100 mm up and keeps its overhangs.
TEST_F(DeviceSurfacesTest, FacadeBlindFollowsTheOpening) {
  setElement("XFacve", {{DimA, "1.4"}, {DimB, "1.55"}, {CornerX, "0.1"}, {CornerY, "1.3"}, {CornerZ, "0.85"},
                        {ZenithAngle, "90"}});
  setElement("OWleft", {{CornerX, "0"}, {DimA, "1.6"}, {DimB, "1.5"}, {CornerZ, "0.9"}});
  setElement("Revleft", {{DimA, "0.15"}});
  setElement("Revdown", {{DimA, "1.2"}});
  setElement("Window", {{CornerZ, "0.95"}});
  Shade::DeviceGeometryRecord room;
  room.RoomWidth = 4000;
  room.OpeningWidth = 1200;
  room.SillHeight = 800;
  room.OpeningHeight = 1500;
  room.RoomHeight = 2700;
  room.RoomDepth = 4500;
  build(Shade::BuildFacadeBlindSurfaces, room);
  expect({{"XFacve", DimA, 1.4},
          {"XFacve", DimB, 1.55},
          {"XFacve", CornerX, 0.15},
          {"XFacve", CornerY, 1.5},
          {"XFacve", CornerZ, 0.95},
          {"XFacve", ZenithAngle, 90}});
  EXPECT_EQ(stored().text("XFacve", ZenithAngle), "90");
}

TEST_F(DeviceSurfacesTest, FixedScreenMovesOutWithTheFacade) {
  useDeeperNiche();
  setElement("XFixve", {{DimA, "1.5"}, {DimB, "0.3"}, {CornerX, "0.65"}, {CornerY, "1"}, {CornerZ, "2.4"},
                        {ZenithAngle, "45.5"}});
  build(Shade::BuildFixedScreenSurfaces, frameRecord(100));
  expect({{"XFixve", DimA, 1.6}, {"XFixve", CornerX, 0.7}, {"XFixve", CornerY, 1}, {"XFixve", CornerZ, 2.4}});
  EXPECT_EQ(stored().text("XFixve", DimB), "0.3") << "B is the fixed-screen form's";
  EXPECT_EQ(stored().text("XFixve", ZenithAngle), "45.5") << "the slope is stored again as it stands";
}

TEST_F(DeviceSurfacesTest, ExteriorScreenIsLaidOverTheOpening) {
  setElement("Revdown", {{DimA, "1.20"}, {CornerX, "0.15"}, {CornerY, "1.2"}, {CornerZ, "0.8"}});
  setElement("Revleft", {{DimB, "1.5"}});
  setElement("XScree", {{DimA, "3"}, {DimB, "3"}, {CornerX, "1"}, {CornerY, "0"}, {CornerZ, "0"}, {ZenithAngle, "0"}});
  // Whatever the record holds.
  Shade::DeviceGeometryRecord odd;
  odd.RoomWidth = 9999;
  odd.NicheDepth = 5;
  build(Shade::BuildScreenSurfaces, odd);
  const Stored s = stored();
  EXPECT_EQ(s.text("XScree", DimA), "1.2") << "through millimetres: 1.20 reaches the screen as 1.2";
  expect({{"XScree", DimB, 1.5},
          {"XScree", CornerX, 0.15},
          {"XScree", CornerY, 1.2},
          {"XScree", CornerZ, 0.8},
          {"XScree", ZenithAngle, 90}});
}

TEST_F(DeviceSurfacesTest, PvAwningFollowsTheDeeperNiche) {
  useDeeperNiche();
  usePvAwning();
  build(Shade::BuildPvAwningSurfaces, frameRecord(100));
  expect({{"XPVup", DimA, 1.6},
          {"XPVup", DimB, 1},
          {"XPVup", CornerX, 0.65},
          {"XPVup", CornerY, 1},
          {"XPVup", CornerZ, 2.3},
          {"XPVup", ZenithAngle, 30},
          {"XPVdown", DimA, 1.6},
          {"XPVdown", DimB, 0.4},
          {"XPVdown", CornerX, 0.15},
          {"XPVdown", CornerY, 1},
          {"XPVdown", CornerZ, 0.4},
          {"XPVdown", ZenithAngle, 90}});
}

TEST_F(DeviceSurfacesTest, PvSlopeIsWrittenBackToTheNearestHalfDegree) {
  useDeeperNiche();
  struct Row {
    const char* zenith;
    const char* after;
  };
  for (const Row& row : {Row{"37.3", "37.5"}, Row{"37.25", "37"}, Row{"37.75", "38"}, Row{"0", "0"}}) {
    usePvAwning(row.zenith, nullptr);
    build(Shade::BuildPvAwningSurfaces, frameRecord(100));
    const Stored s = stored();
    EXPECT_EQ(s.text("XPVup", ZenithAngle), row.after) << row.zenith;
    // The corner keeps its height against the opening's top edge (2300 mm),
    // with the rise of the rounded slope: Z = (2300 - rise + rnd(rise)) / 1000.
    const double slope = std::nearbyint(2 * std::stod(row.zenith)) / 2;
    const double rise = 1000 * std::cos((180 - 2 * slope) / 2 * kPi / 180);
    EXPECT_NEAR(s.value("XPVup", CornerZ), (2300 - rise + std::nearbyint(rise)) / 1000, 1e-9) << row.zenith;
    EXPECT_EQ(s.find("XPVdown"), 0) << "an awning without a panel gets none";
  }
}

TEST_F(DeviceSurfacesTest, LowerPanelRules) {
  useDeeperNiche();
  // Half a millimetre: removed. Exactly 1 mm: neither removed nor moved.
  usePvAwning("30", "0.0005");
  build(Shade::BuildPvAwningSurfaces, frameRecord(100));
  EXPECT_EQ(stored().find("XPVdown"), 0);
  usePvAwning("30", "0.001");
  build(Shade::BuildPvAwningSurfaces, frameRecord(100));
  EXPECT_DOUBLE_EQ(stored().value("XPVdown", CornerX), 0.1);
  EXPECT_DOUBLE_EQ(stored().value("XPVdown", DimB), 0.001);

  // A panel without the plate is not touched.
  Surface& s = Surface::Load();
  ASSERT_TRUE(s.RemoveShade("XPVup"));
  ASSERT_TRUE(s.Command1_Click());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  setElement("XPVdown", {{DimB, "0.4"}, {CornerX, "0.1"}});
  const std::string before = testenv::readRaw(caseDir() / "SURFACE.INP");
  build(Shade::BuildPvAwningSurfaces, frameRecord(100));
  EXPECT_EQ(testenv::readRaw(caseDir() / "SURFACE.INP"), before);
}

// Offsets are rounded to whole millimetres, halves to the even neighbour;
// only the PV plate's length, dX, dY and dZ, the blind's dY and the
// screen's dY are rounded: the blind's dZ and the screen's dX and dZ keep
// their fractions.
TEST_F(DeviceSurfacesTest, OffsetsRoundHalvesToEven) {
  useDeeperNiche();
  struct Row {
    const char* y;   // corner Y of the device before, m (the opening's left edge is at 1.2)
    double width;    // its A after, m: 1.2 + 2 dY
  };
  for (const Row& row : {Row{"1.1995", 1.2}, Row{"1.1985", 1.204}, Row{"1.1975", 1.204}, Row{"1.1965", 1.208},
                         Row{"1.3", 1.0}}) {
    setElement("XPVup", {{DimA, "1"}, {DimB, "1"}, {CornerX, "0.6"}, {CornerY, row.y}, {CornerZ, "2.3"},
                         {ZenithAngle, "30"}});
    setElement("XFixve", {{DimA, "1"}, {CornerX, "0.6505"}, {CornerY, row.y}, {CornerZ, "2.4005"}, {ZenithAngle, "45"}});
    build(Shade::BuildPvAwningSurfaces, frameRecord(100));
    build(Shade::BuildFixedScreenSurfaces, frameRecord(100));
    const Stored s = stored();
    EXPECT_NEAR(s.value("XPVup", DimA), row.width, 1e-12) << row.y;
    EXPECT_NEAR(s.value("XFixve", DimA), row.width, 1e-12) << row.y;
    EXPECT_NEAR(s.value("XFixve", CornerX), 0.7005, 1e-12) << "dX keeps its fraction";
    EXPECT_NEAR(s.value("XFixve", CornerZ), 2.4005, 1e-12) << "dZ keeps its fraction";
  }
}

// The awning builders' slope rows: the arm and Italian awnings in whole
// degrees, halves to even.
TEST_F(DeviceSurfacesTest, ArmAndItalianSlopesInWholeDegrees) {
  useDeeperNiche();
  struct Row {
    const char* zenith;
    const char* after;
  };
  for (const Row& row : {Row{"16.5", "16"}, Row{"17.5", "18"}, Row{"17.4", "17"}}) {
    setElement("XAAwnup", {{DimA, "1.6"}, {DimB, "0.5"}, {CornerX, "0.5"}, {CornerY, "1"}, {CornerZ, "2.1"},
                           {ZenithAngle, row.zenith}});
    setElement("XIAwnup", {{DimA, "1.6"}, {DimB, "0.5"}, {CornerX, "0.5"}, {CornerY, "1"}, {CornerZ, "2.1"},
                           {ZenithAngle, row.zenith}});
    setElement("XIAwnupV", {{DimA, "1.6"}, {DimB, "0.3"}, {CornerX, "0.1"}, {CornerY, "1"}, {CornerZ, "2.2"},
                            {ZenithAngle, "90"}});
    build(Shade::BuildArmAwningSurfaces, frameRecord(100));
    build(Shade::BuildItalianAwningSurfaces, frameRecord(100));
    const Stored s = stored();
    EXPECT_EQ(s.text("XAAwnup", ZenithAngle), row.after) << row.zenith;
    EXPECT_EQ(s.text("XIAwnup", ZenithAngle), row.after) << row.zenith;
    // The arm awning keeps its horizontal projection: 400 mm out from the
    // old facade plane at 100, now from 150.
    EXPECT_NEAR(s.value("XAAwnup", CornerX), 0.55, 1e-12);
    EXPECT_NEAR(s.value("XAAwnup", DimB), 0.4 / std::cos(std::stod(row.after) * kPi / 180), 1e-12);
  }
}

TEST_F(DeviceSurfacesTest, WithoutDevicesEveryBuilderStillCommits) {
  // The element file as the element form writes it.
  ASSERT_TRUE(Surface::Load().Command1_Click());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const std::string surface = testenv::readRaw(caseDir() / "SURFACE.INP");
  for (auto builder : {Shade::BuildFacadeBlindSurfaces, Shade::BuildFixedScreenSurfaces, Shade::BuildScreenSurfaces,
                       Shade::BuildPvAwningSurfaces}) {
    testenv::writeRaw(*platform::resolve(caseDir() / "THERMAL.INP"), "------\r\n");
    build(builder, frameRecord(100));
    EXPECT_EQ(testenv::readRaw(*platform::resolve(caseDir() / "THERMAL.INP")), "XXXXXX\r\n")
        << "the engines are marked to run again";
    EXPECT_EQ(testenv::readRaw(caseDir() / "SURFACE.INP"), surface);
  }
}

// All builders in turn, as the frame form's OK runs them: a builder whose
// device the table lacks still marks the engines, and one that has its
// device re-places it after the rounds before it changed nothing.
TEST_F(DeviceSurfacesTest, AllBuildersInTurnMarkTheEnginesAndRePlaceThePresentDevice) {
  ASSERT_TRUE(Surface::Load().Command1_Click());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const std::string surface = testenv::readRaw(caseDir() / "SURFACE.INP");
  testenv::writeRaw(*platform::resolve(caseDir() / "THERMAL.INP"), "------\r\n");
  build(Shade::BuildShadingSurfaces, frameRecord(100));
  EXPECT_EQ(testenv::readRaw(*platform::resolve(caseDir() / "THERMAL.INP")), "XXXXXX\r\n");
  EXPECT_EQ(testenv::readRaw(caseDir() / "SURFACE.INP"), surface);

  // The PV awning's builder comes last.
  useDeeperNiche();
  usePvAwning();
  build(Shade::BuildShadingSurfaces, frameRecord(100));
  expect({{"XPVup", DimA, 1.6}, {"XPVup", CornerX, 0.65}, {"XPVup", CornerY, 1}, {"XPVup", CornerZ, 2.3}});
}

// A builder's round that asks something is each builder's own: a library
// number the element form does not list is reported at every load, so once
// for each of the seven builders.
TEST_F(DeviceSurfacesTest, EveryBuilderReportsAnUnlistedLibraryNumberOfItsOwn) {
  ASSERT_TRUE(Surface::Load().Command1_Click());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  std::vector<std::string> lines = platform::splitLines(testenv::readRaw(caseDir() / "SURFACE.INP"));
  ASSERT_GT(lines.size(), 16u);
  // The first element becomes a window of a type Wndtp.LIB lacks.
  lines[TORVE1::SurfaceAttr::MainConstruction] = "\t";
  lines[TORVE1::SurfaceAttr::MainWindowType] = "\t77";
  testenv::writeRaw(caseDir() / "SURFACE.INP", platform::joinLinesCrlf(lines));
  for (int k = 0; k < 7; ++k) script().answerMessage(Dialogs::vbOK, "Error in GetListIndex");
  build(Shade::BuildShadingSurfaces, frameRecord(100));
  EXPECT_EQ(script().shown().size(), 7u);
  EXPECT_TRUE(script().allAnswered());
}

// The builders in turn as they ran on the element form: each loads it (or
// takes the one a refusal left loaded); a round that asked nothing and left
// the files as they were is not repeated while they stay so.
void buildThroughTheForm(const Shade::DeviceGeometryRecord& record) {
  std::optional<std::vector<bool>> quiet;
  const fs::path caseFolder = platform::resolve(TORVE1::CasePath).value_or(TORVE1::CasePath);
  for (const Shade::DeviceBuilder& step : Shade::kDeviceBuilders) {
    const std::size_t k = static_cast<std::size_t>(&step - Shade::kDeviceBuilders.data());
    if (quiet && !(*quiet)[k]) continue;
    const auto files = platform::folderStamps(caseFolder);
    const std::uint64_t asked = Dialogs::AskedCount();
    const Surface& table = Surface::Load();
    std::vector<bool> present;
    for (const Shade::DeviceBuilder& other : Shade::kDeviceBuilders)
      present.push_back(table.ElementContaining(other.element) != 0);
    FormElements form;
    step.build(form, record);
    const bool unchanged = !present[k] && !Surface::IsLoaded() && Dialogs::AskedCount() == asked &&
                           !files.empty() && platform::folderStamps(caseFolder) == files;
    if (unchanged)
      quiet = std::move(present);
    else
      quiet.reset();
  }
  Surface::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every file of a folder, by name.
std::map<std::string, std::string> folderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = testenv::readRaw(entry.path());
  return files;
}
void restoreFolder(const fs::path& folder, const std::map<std::string, std::string>& files) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && !files.count(entry.path().filename().string())) fs::remove(entry.path());
  for (const auto& [name, bytes] : files) testenv::writeRaw(folder / name, bytes);
}

// The builders on the element form's editor write, to the byte, every file
// the builders on the form itself wrote, and show the same messages in the
// same order (a refusal the form repeated at each later step once).
TEST_F(DeviceSurfacesTest, BuildersOnTheEditorWriteWhatTheyWroteOnTheForm) {
  Shade::DeviceGeometryRecord room;  // the room-geometry form's record: a narrower room, a lower sill
  room.RoomWidth = 4000;
  room.OpeningWidth = 1200;
  room.SillHeight = 800;
  room.OpeningHeight = 1500;
  room.RoomHeight = 2700;
  room.RoomDepth = 4500;
  const auto changedRoom = [this] {
    setElement("OWleft", {{CornerX, "0"}, {DimA, "1.6"}, {DimB, "1.5"}, {CornerZ, "0.9"}});
    setElement("Revleft", {{DimA, "0.15"}, {DimB, "1.5"}});
    setElement("Revdown", {{DimA, "1.2"}, {CornerX, "0.15"}, {CornerY, "1.6"}, {CornerZ, "0.9"}});
    setElement("Window", {{CornerZ, "0.95"}});
  };
  const auto awning = [this](const char* zenith, const char* valance) {
    setElement("XAwnup", {{DimA, "1.6"}, {DimB, "1"}, {CornerX, "0.6"}, {CornerY, "1"}, {CornerZ, "2.3"},
                          {ZenithAngle, zenith}});
    if (valance) setElement("XAwndown", {{DimA, "1.6"}, {DimB, valance}, {CornerX, "0.7"}});
  };
  const auto italian = [this](const char* vertical) {
    setElement("XIAwnup", {{DimA, "1.6"}, {DimB, "0.5"}, {CornerX, "0.5"}, {CornerY, "1"}, {CornerZ, "2.1"},
                           {ZenithAngle, "17.5"}});
    setElement(vertical, {{DimA, "1.6"}, {DimB, "0.3"}, {CornerX, "0.1"}, {CornerY, "1"}, {CornerZ, "2.2"},
                          {ZenithAngle, "90"}});
    setElement("XIAwndown", {{DimA, "1.6"}, {DimB, "0.25"}, {CornerX, "0.5"}});
  };
  // Element 1 of SURFACE.INP with a value the element form refuses.
  const auto firstElement = [this](int attribute, const char* value) {
    std::vector<std::string> lines = platform::splitLines(testenv::readRaw(caseDir() / "SURFACE.INP"));
    ASSERT_GT(lines.size(), 28u);
    lines[static_cast<std::size_t>(attribute)] = std::string("\t") + value;
    testenv::writeRaw(caseDir() / "SURFACE.INP", platform::joinLinesCrlf(lines));
  };
  struct Row {
    const char* what;
    std::function<void()> prepare;
    Shade::DeviceGeometryRecord record;
    int formBoxes;  // message boxes the builders on the form show
  };
  const Row rows[] = {
      {"no device: every builder still writes the table", [] {}, frameRecord(100), 0},
      {"window awning and valance, deeper niche", [&] { useDeeperNiche(); awning("17.3", "0.2"); },
       frameRecord(100), 0},
      {"window awning on a changed room", [&] { changedRoom(); awning("30", "0.2"); }, room, 0},
      {"window awning whose valance goes", [&] { useDeeperNiche(); awning("30", "0.0005"); }, frameRecord(100), 0},
      {"arm awning and valance",
       [&] {
         useDeeperNiche();
         setElement("XAAwnup", {{DimA, "1.6"}, {DimB, "0.5"}, {CornerX, "0.5"}, {CornerY, "1"}, {CornerZ, "2.1"},
                                {ZenithAngle, "16.5"}});
         setElement("XAAwndown", {{DimA, "1.6"}, {DimB, "0.2"}, {CornerX, "0.5"}});
       },
       frameRecord(100), 0},
      {"Italian awning", [&] { useDeeperNiche(); italian("XIAwnupV"); }, frameRecord(100), 0},
      {"Italian awning whose vertical part is added by its whole name",
       [&] { useDeeperNiche(); italian("XIAwnupV1"); }, frameRecord(100), 0},
      {"facade blind on a changed room",
       [&] {
         changedRoom();
         setElement("XFacve", {{DimA, "1.4"}, {DimB, "1.55"}, {CornerX, "0.1"}, {CornerY, "1.3"},
                               {CornerZ, "0.85"}, {ZenithAngle, "90"}});
       },
       room, 0},
      {"fixed screen",
       [&] {
         useDeeperNiche();
         setElement("XFixve", {{DimA, "1.5"}, {DimB, "0.3"}, {CornerX, "0.65"}, {CornerY, "1"},
                               {CornerZ, "2.4"}, {ZenithAngle, "45.5"}});
       },
       frameRecord(100), 0},
      {"exterior screen",
       [&] {
         setElement("XScree", {{DimA, "3"}, {DimB, "3"}, {CornerX, "1"}, {CornerY, "0"}, {CornerZ, "0"},
                               {ZenithAngle, "0"}});
       },
       frameRecord(100), 0},
      {"PV awning and panel", [&] { useDeeperNiche(); usePvAwning(); }, frameRecord(100), 0},
      {"every device at once",
       [&] {
         useDeeperNiche();
         awning("30", "0.2");
         italian("XIAwnupV");
         setElement("XScree", {{DimA, "3"}, {DimB, "3"}});
         usePvAwning();
       },
       frameRecord(100), 0},
      {"references missing", [&] {
         usePvAwning();
         Surface& s = Surface::Load();
         ASSERT_TRUE(s.RemoveShade("Revleft"));
         ASSERT_TRUE(s.Command1_Click());
         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
       },
       frameRecord(100), 0},
      {"a library number the element form does not list", [&] {
         usePvAwning();
         firstElement(MainConstruction, "");
         firstElement(MainWindowType, "77");
       },
       frameRecord(100), 7},
      {"element 1 refused as read, devices present", [&] {
         useDeeperNiche();
         awning("30", "0.2");
         usePvAwning();
         firstElement(ZenithAngle, "200");
       },
       frameRecord(100), 10},
      {"a re-placed awning refused, handed on to the PV builder", [&] {
         useDeeperNiche();
         setElement("XAwnup", {{DimA, "1.6"}, {DimB, "1"}, {CornerX, "0.6"}, {CornerY, "-99.5"}, {CornerZ, "2.3"},
                               {ZenithAngle, "30"}});
         usePvAwning();
       },
       [] {
         Shade::DeviceGeometryRecord wider;  // the opening's left edge was 700 mm further in
         wider.RoomWidth = 5000;
         wider.OpeningWidth = 1200;
         wider.SillHeight = 800;
         wider.OpeningHeight = 1500;
         return wider;
       }(),
       8},
  };
  const std::map<std::string, std::string> delivered = folderFiles(caseDir());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    restoreFolder(caseDir(), delivered);
    row.prepare();
    testenv::writeRaw(*platform::resolve(caseDir() / "THERMAL.INP"), "------\r\n");
    const std::map<std::string, std::string> start = folderFiles(caseDir());

    for (int k = 0; k < row.formBoxes; ++k) script().answerMessage(Dialogs::vbOK);
    std::size_t from = script().shown().size();
    buildThroughTheForm(row.record);
    ASSERT_EQ(script().shown().size() - from, static_cast<std::size_t>(row.formBoxes));
    std::vector<std::pair<QString, QString>> byTheForm;
    for (std::size_t k = from; k < script().shown().size(); ++k) {
      const Dialogs::ShownBox& box = script().shown()[k];
      if (!byTheForm.empty() && box.title == QString::fromLatin1(Surface::kCheckTitle) &&
          byTheForm.back() == std::pair(box.title, box.prompt))
        continue;
      byTheForm.emplace_back(box.title, box.prompt);
    }
    const std::map<std::string, std::string> formFiles = folderFiles(caseDir());

    restoreFolder(caseDir(), start);
    for (std::size_t k = 0; k < byTheForm.size(); ++k) script().answerMessage(Dialogs::vbOK);
    from = script().shown().size();
    Shade::BuildShadingSurfaces(row.record);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Surface::IsLoaded());
    std::vector<std::pair<QString, QString>> byTheEditor;
    for (std::size_t k = from; k < script().shown().size(); ++k)
      byTheEditor.emplace_back(script().shown()[k].title, script().shown()[k].prompt);
    std::string shown;
    for (const auto& [title, text] : byTheForm) shown += "[" + title.toStdString() + "] " + text.toStdString() + "\n";
    EXPECT_EQ(byTheEditor, byTheForm) << shown;
    EXPECT_EQ(folderFiles(caseDir()), formFiles);
    if (row.formBoxes == 0) {
      EXPECT_NE(formFiles, start) << "the engines are marked";
    }
  }
}

// A builder whose reference elements are missing leaves its device as it is.
TEST_F(DeviceSurfacesTest, MissingReferencesLeaveTheDeviceAlone) {
  usePvAwning();
  setElement("XFacve", {{CornerY, "0.5"}});
  Surface& s = Surface::Load();
  ASSERT_TRUE(s.RemoveShade("Window"));
  ASSERT_TRUE(s.RemoveShade("Revleft"));
  ASSERT_TRUE(s.Command1_Click());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const std::string before = testenv::readRaw(caseDir() / "SURFACE.INP");
  Shade::BuildShadingSurfaces(frameRecord(100));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(testenv::readRaw(caseDir() / "SURFACE.INP"), before);
}

}  // namespace
