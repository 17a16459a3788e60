// The window frame and reveal form on the working case made from base1:
// niche depth 10 cm, frame width 10 cm, opening 120 x 150 cm at sill 80 cm,
// the frame construction "Karm 0.1 m, trä" one layer of softwood
// (0.13 W/mK) 70 mm thick.
#include "shown_boxes.h"
#include "element_lines.h"
#include "pv_fixture.h"

#include "foundation/constructionlibs.h"
#include "shading/devicesurfaces.h"
#include "shading/frame.h"
#include "foundation/units.h"
#include "model/surfaceinput.h"
#include "run/calcsupport.h"
#include "platform/vbnum.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using namespace TORVE1::SurfaceAttr;

// The generic helpers of the device-form fixture (started front end,
// element edits, SURFACE.INP and WSState.dat read back) serve here too.
class FrameFormTest : public PvAwningTest {
 protected:
  void TearDown() override {
    Frame::Unload();
    PvAwningTest::TearDown();
  }

  fs::path projectWalls() const { return *platform::resolve(fs::path(TORVE1::ProjectPath) / "WALLS.LIB"); }

  // The thickness texts of the layers of a wall type as a file holds them.
  static std::vector<std::string> layers(const fs::path& folder, int type) {
    TORVE1::WallsTable table;
    int highest = 0;
    TORVE1::ReadWallsLib(table, highest, folder);
    std::vector<std::string> out;
    for (int k = 1; k <= table.layerCounts[type]; ++k) out.push_back(table.layers[type][k].thickness);
    return out;
  }

  // Sets the boxes of a freshly loaded form and presses OK.
  static void apply(const char* g, const char* h, const char* u = nullptr) {
    Frame& frame = Frame::Load();
    frame.box_g->setText(QString::fromLatin1(g));
    frame.box_h->setText(QString::fromLatin1(h));
    if (u) frame.U_Value->setText(QString::fromLatin1(u));
    frame.bOk_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Distinct texts for the words the check uses.
  void useCheckTexts() {
    useTexts({{10, "Window"}, {108, "Dim"}, {109, "digits only"}, {111, "Input check"}, {645, "U range"}});
  }
};

TEST_F(FrameFormTest, LoadingReadsTheOpeningAndTheFrameConstruction) {
  Frame& frame = Frame::Load();
  EXPECT_EQ(frame.box_g->text(), "10");
  EXPECT_EQ(frame.box_h->text(), "10");
  // 1 / (0.17 + 70 / (1000 x 0.13)) = 1.41151...
  EXPECT_EQ(frame.U_Value->text(), QString::fromStdString(Shade::FormatDecimal(1.412, "0.000", "")));
  EXPECT_FLOAT_EQ(frame.OpeningHeightCm, 150.0f);
  EXPECT_FLOAT_EQ(frame.SillHeightCm, 80.0f);
  EXPECT_FLOAT_EQ(frame.OpeningWidthCm, 120.0f);
  EXPECT_FLOAT_EQ(frame.CentreSpanCm, 250.0f);
  EXPECT_EQ(frame.FrameConstruction.library.walls.names[frame.FrameConstruction.typeIndex].rfind("Karm 0.1", 0), 0u);
  EXPECT_DOUBLE_EQ(frame.Geometry.NicheDepth, 100.0);
  EXPECT_DOUBLE_EQ(frame.Geometry.FrameWidth, 100.0);
  for (double field : {frame.Geometry.RoomWidth, frame.Geometry.RoomHeight, frame.Geometry.RoomDepth,
                       frame.Geometry.OpeningHeight, frame.Geometry.OpeningWidth, frame.Geometry.SillHeight})
    EXPECT_DOUBLE_EQ(field, -1000.0);
  EXPECT_FALSE(frame.Changed);
  frame.box_h->setText("12");
  EXPECT_TRUE(frame.Changed);
}

TEST_F(FrameFormTest, OkWithoutChangeWritesNothing) {
  const std::string surface = testenv::readRaw(caseDir() / "SURFACE.INP");
  const std::string state = testenv::readRaw(caseDir() / "WSState.dat");
  const std::string walls = testenv::readRaw(projectWalls());
  Frame& frame = Frame::Load();
  frame.bOk_Click();
  EXPECT_FALSE(Frame::IsLoaded());
  EXPECT_EQ(testenv::readRaw(caseDir() / "SURFACE.INP"), surface);
  EXPECT_EQ(testenv::readRaw(caseDir() / "WSState.dat"), state);
  EXPECT_EQ(testenv::readRaw(projectWalls()), walls);
}

TEST_F(FrameFormTest, CancelWritesNothing) {
  const std::string surface = testenv::readRaw(caseDir() / "SURFACE.INP");
  Frame& frame = Frame::Load();
  frame.box_g->setText("30");
  frame.bCancel_Click();
  EXPECT_FALSE(Frame::IsLoaded());
  EXPECT_EQ(testenv::readRaw(caseDir() / "SURFACE.INP"), surface);
}

TEST_F(FrameFormTest, OkMovesNicheAndFrameWhileTheOpeningStays) {
  apply("15", "20", "2.15");
  EXPECT_FALSE(Frame::IsLoaded());
  const Stored s = stored();
  struct Row {
    const char* name;
    int attribute;
    double metres;
  };
  const Row rows[] = {
      {"Revup", DimB, 0.15},    {"Revup", CornerX, 0.15},   {"Revdown", DimB, 0.15},  {"Revdown", CornerX, 0.15},
      {"Revleft", DimA, 0.15},  {"Revright", DimA, 0.15},   {"Facup", CornerX, 0.15}, {"Facdown", CornerX, 0.15},
      {"Facleft", CornerX, 0.15}, {"Facright", CornerX, 0.15},
      {"WFdown", DimB, 0.2},    {"WFup", DimB, 0.2},        {"WFup", CornerZ, 2.1},
      {"WFleft", DimA, 0.2},    {"WFleft", DimB, 1.1},      {"WFleft", CornerZ, 1.0},
      {"WFright", DimA, 0.2},   {"WFright", DimB, 1.1},     {"WFright", CornerY, 1.65}, {"WFright", CornerZ, 1.0},
      {"Window", DimA, 0.8},    {"Window", DimB, 1.1},      {"Window", CornerY, 0.85},  {"Window", CornerZ, 1.0},
      // the opening itself does not move
      {"Revleft", DimB, 1.5},   {"Revleft", CornerZ, 0.8},  {"Revdown", DimA, 1.2},   {"OWleft", DimA, 0.65},
  };
  for (const Row& row : rows)
    EXPECT_NEAR(s.value(row.name, row.attribute), row.metres, 1e-6) << row.name << " attribute " << row.attribute;
  // Metres as the element table's plain number texts.
  EXPECT_EQ(s.text("Revleft", DimA), Shade::FormatDecimal(0.15f, "", "."));
  EXPECT_EQ(s.text("WFup", CornerZ), "2.1");

  // The window-size line follows the window, the room width kept; the other
  // lines stay in their order.
  EXPECT_EQ(stateLines(), (std::vector<std::string>{"3, 250 ," + s.text("Window", DimA) + ",1.1", "1, 1 , 2",
                                                    "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0"}));

  // U 2.15 and softwood 0.13 W/mK: (1 / 2.15 - 0.17) x 0.13 x 1000 = 38.4 -> 38 mm.
  const int frameType = 10;
  EXPECT_EQ(layers(projectWalls().parent_path(), frameType), std::vector<std::string>{"38"});
  EXPECT_EQ(layers(projectWalls().parent_path(), 2), (std::vector<std::string>{"15", "100", "200", "10"}));
  EXPECT_EQ(testenv::readRaw(*platform::resolve(caseDir() / "walls.lib")), testenv::readRaw(projectWalls()));

  // Loading again reads the new niche and the U-value of 38 mm.
  Frame& again = Frame::Load();
  EXPECT_EQ(again.box_g->text(), "15");
  EXPECT_EQ(again.box_h->text(), "20");
  EXPECT_EQ(again.U_Value->text(), QString::fromStdString(Shade::FormatDecimal(2.163, "0.000", "")));
}

TEST_F(FrameFormTest, NicheOfOneCentimetreKeepsWindowAndFrameInPlace) {
  const Stored before = stored();
  Frame& frame = Frame::Load();
  frame.box_g->setText("1");
  frame.bOk_Click();
  EXPECT_FALSE(Frame::IsLoaded());
  const Stored s = stored();
  for (const char* reveal : {"Revup", "Revdown"}) {
    EXPECT_DOUBLE_EQ(s.value(reveal, DimB), 0.01) << reveal;
    EXPECT_DOUBLE_EQ(s.value(reveal, CornerX), 0.01) << reveal;
  }
  for (const char* reveal : {"Revleft", "Revright"}) EXPECT_DOUBLE_EQ(s.value(reveal, DimA), 0.01) << reveal;
  for (const char* facade : {"Facup", "Facdown", "Facleft", "Facright"})
    EXPECT_DOUBLE_EQ(s.value(facade, CornerX), 0.01) << facade;
  for (const char* piece : {"Window", "WFdown", "WFup", "WFleft", "WFright"})
    for (int k : {CornerX, CornerY, CornerZ, DimA, DimB})
      EXPECT_NEAR(s.value(piece, k), before.value(piece, k), 1e-6) << piece << " attribute " << k;
}

TEST_F(FrameFormTest, CheckListsEveryComplaintAndWritesNothing) {
  useCheckTexts();
  // A wider window: W = 100 x 1.1 + 2 x 10 = 130 cm.
  setElement("Window", {{DimA, "1.1"}});
  struct Case {
    const char* u;
    const char* g;
    const char* h;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      // The frame construction's first layer (0.13 W/mK) gives at most
      // 1 / (0.17 + 1 / 130) = 5.629 with the least layer of 1 mm.
      {"0.10", "10", "10", nullptr},
      {"5.62", "10", "10", nullptr},
      {"5.63", "10", "10", "U range 0.10 - 5.62\r"},
      {"5.80", "10", "10", "U range 0.10 - 5.62\r"},
      {"0.09", "10", "10", "U range 0.10 - 5.62\r"},
      {"abc", "10", "10", "U range 0.10 - 5.62\r"},
      {"-1", "10", "10", "U range 0.10 - 5.62\r"},
      {"1.000", "0", "10", "Dim g >= 1\r"},
      {"1.000", "1.5", "10", "Dim g digits only\r"},
      {"1.000", "", "10", "Dim g digits only\r"},
      {"1.000", "10", "0", "Dim h >= 1\r"},
      {"1.000", "0", "0", "Dim g >= 1\rDim h >= 1\r"},
      // W - 2h = 30 passes, 28 does not
      {"1.000", "10", "50", nullptr},
      {"1.000", "10", "51", "Window; >= 30\r"},
      // a failed U-value or digit test leaves out the range lines
      {"9", "0", "51", "U range 0.10 - 5.62\r"},
      {"1.000", "x", "0", "Dim g digits only\r"},
  };
  for (const Case& c : cases) {
    Frame& frame = Frame::Load();
    frame.U_Value->setText(Shade::ToLocalDecimal(c.u).c_str());
    frame.box_g->setText(QString::fromLatin1(c.g));
    frame.box_h->setText(QString::fromLatin1(c.h));
    const std::size_t shown = script().shown().size();
    const std::string surface = testenv::readRaw(caseDir() / "SURFACE.INP");
    if (c.message) {
      script().answerMessage(Dialogs::vbOK);
      frame.bOk_Click();
      ASSERT_EQ(script().shown().size(), shown + 1) << c.u << " " << c.g << " " << c.h;
      EXPECT_EQ(script().shown().back().prompt, QString::fromLatin1(c.message)) << c.u << " " << c.g << " " << c.h;
      EXPECT_EQ(script().shown().back().title, "Input check");
      EXPECT_EQ(script().shown().back().style, Dialogs::vbExclamation);
      EXPECT_TRUE(Frame::IsLoaded());
      EXPECT_EQ(testenv::readRaw(caseDir() / "SURFACE.INP"), surface);
      Frame::Unload();
    } else {
      frame.bOk_Click();
      EXPECT_EQ(script().shown().size(), shown) << c.u << " " << c.g << " " << c.h;
      EXPECT_FALSE(Frame::IsLoaded());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The highest U-value the frame construction can give is that of its
// least first layer, 1 mm (1 / (0.17 + 1 / 130) = 5.629): 5.62 is taken
// with a layer of 1 mm (1.03 rounded), 5.80 (which would need 0.31 mm) is
// refused by the check with the range the construction allows, and nothing
// is written.
TEST_F(FrameFormTest, TheUValueRangeIsWhatTheFrameLayerCanGive) {
  useCheckTexts();
  const std::string walls = testenv::readRaw(projectWalls());
  const std::string surface = testenv::readRaw(caseDir() / "SURFACE.INP");
  script().answerMessage(Dialogs::vbOK, "U range 0.10 - 5.62\r");
  apply("10", "12", "5.80");
  EXPECT_TRUE(Frame::IsLoaded());
  EXPECT_EQ(testenv::readRaw(projectWalls()), walls);
  EXPECT_EQ(testenv::readRaw(caseDir() / "SURFACE.INP"), surface);
  Frame::Unload();

  apply("10", "10", "5.62");
  EXPECT_FALSE(Frame::IsLoaded());
  EXPECT_EQ(layers(projectWalls().parent_path(), 10), std::vector<std::string>{"1"});
  TORVE1::WallsTable table;
  int highest = 0;
  EXPECT_TRUE(TORVE1::ReadWallsLib(table, highest, projectWalls().parent_path()).ok());
  Frame& frame = Frame::Load();
  EXPECT_EQ(frame.U_Value->text(), QString::fromStdString(Shade::FormatDecimal(1 / (0.17 + 1.0 / 130), "0.000", "")));
  frame.bCancel_Click();
}

// A first layer whose material OPAQUE.LIB does not know cannot take the
// U-value: the niche is applied, the library left alone, and the user told.
TEST_F(FrameFormTest, AUValueThatCannotBeAppliedIsSaid) {
  TORVE1::WallsTable table;
  int highest = 0;
  ASSERT_TRUE(TORVE1::ReadWallsLib(table, highest, projectWalls().parent_path()).ok());
  table.layers[10][1].material = "98";
  ASSERT_TRUE(TORVE1::WriteWallsLib(table, projectWalls().parent_path()));
  const std::string walls = testenv::readRaw(projectWalls());
  Frame& frame = Frame::Load();
  EXPECT_TRUE(frame.U_Value->text().isEmpty());
  script().answerMessage(Dialogs::vbOK, "not applied to the frame construction");
  apply("12", "10", "2.15");
  EXPECT_FALSE(Frame::IsLoaded());
  EXPECT_TRUE(script().shown().back().prompt.contains("98")) << script().shown().back().prompt.toStdString();
  EXPECT_DOUBLE_EQ(stored().value("Revleft", DimA), 0.12);
  EXPECT_EQ(testenv::readRaw(projectWalls()), walls);
}

// The element form's OK fails (a full disk: SURFACE.INP is bigger than the
// limit, the state file and WALLS.LIB are not): neither is written, and the
// form stays open.
TEST_F(FrameFormTest, NothingIsWrittenWhenTheElementFormCannotBeConfirmed) {
  const std::string surface = testenv::readRaw(caseDir() / "SURFACE.INP");
  const std::string state = testenv::readRaw(caseDir() / "WSState.dat");
  const std::string walls = testenv::readRaw(projectWalls());
  ASSERT_GT(surface.size(), 2048u);
  ASSERT_LT(walls.size(), 1536u);
  script().answerMessage(Dialogs::vbOK, "SURFACE.INP was not written");
  {
    testenv::FileSizeLimit fullDisk(1536);
    apply("15", "20", "2.15");
  }
  EXPECT_TRUE(Frame::IsLoaded());
  EXPECT_EQ(testenv::readRaw(caseDir() / "SURFACE.INP"), surface);
  EXPECT_EQ(testenv::readRaw(caseDir() / "WSState.dat"), state);
  EXPECT_EQ(testenv::readRaw(projectWalls()), walls);
}

TEST_F(FrameFormTest, MissingWallLibraryIsReported) {
  Surface::Load();  // the element form has read its wall list
  fs::remove(projectWalls());
  script().answerMessage(Dialogs::vbOK, "No file : Walls.lib in projects library");
  Frame& frame = Frame::Load();
  EXPECT_EQ(frame.FrameConstruction.typeIndex, 0);
  EXPECT_TRUE(frame.U_Value->text().isEmpty());
  frame.bCancel_Click();
}

// Without a frame construction the niche is applied all the same and the
// wall library is left as it is.
TEST_F(FrameFormTest, LibraryWithoutFrameConstructionIsLeftAlone) {
  std::string walls = testenv::readRaw(projectWalls());
  const std::size_t at = walls.find("Karm 0.1");
  ASSERT_NE(at, std::string::npos);
  walls.replace(at, 4, "Balk");
  testenv::writeRaw(projectWalls(), walls);
  Frame& frame = Frame::Load();
  EXPECT_EQ(frame.FrameConstruction.typeIndex, 0);
  EXPECT_TRUE(frame.U_Value->text().isEmpty());
  apply("12", "10", "2.15");
  EXPECT_FALSE(Frame::IsLoaded());
  EXPECT_DOUBLE_EQ(stored().value("Revleft", DimA), 0.12);
  EXPECT_EQ(testenv::readRaw(projectWalls()), walls);
}

// The window awning follows a deeper niche: 50 mm outwards, nothing else.
TEST_F(FrameFormTest, DeeperNicheMovesTheWindowAwningOutwards) {
  setElement("XAwnup", {{DimA, "1.6"}, {DimB, "1"}, {CornerX, "0.6"}, {CornerY, "0.45"}, {CornerZ, "2.3"},
                        {ZenithAngle, "30"}});
  setElement("XAwndown", {{DimB, "0.2"}});
  apply("15", "10");
  const Stored s = stored();
  EXPECT_EQ(s.text("XAwnup", DimA), "1.6");
  EXPECT_EQ(s.text("XAwnup", DimB), "1");
  EXPECT_DOUBLE_EQ(s.value("XAwnup", CornerX), 0.65);
  EXPECT_DOUBLE_EQ(s.value("XAwnup", CornerY), 0.45);
  EXPECT_EQ(s.text("XAwnup", CornerZ), "2.3");
  EXPECT_EQ(s.text("XAwnup", ZenithAngle), "30");
  for (int k : {DimA, CornerX, CornerY, CornerZ}) EXPECT_EQ(s.text("XAwndown", k), s.text("XAwnup", k)) << k;
  EXPECT_DOUBLE_EQ(s.value("XAwndown", DimB), 0.2);
  EXPECT_EQ(s.text("XAwndown", ZenithAngle), "-90");
}

// The builders on their own, with the frame form's record at the niche the
// case has (100 mm): what is rounded and what happens to the valance.
TEST_F(FrameFormTest, AwningRebuildRoundsSlopesAndKeepsOrDropsTheValance) {
  Shade::DeviceGeometryRecord record;
  record.NicheDepth = 100;
  struct Case {
    const char* zenith;
    const char* valance;  // B of the valance, nullptr: none
    const char* zenithAfter;
    bool valanceAfter;
  };
  const Case cases[] = {
      {"17.3", "0.2", "17.5", true},
      {"17.2", "0.2", "17", true},
      {"17.25", "0.2", "17", true},   // rnd(34.5) = 34
      {"30", "0.0005", "30", false},  // below 1 mm: removed
      {"30", "0.001", "30", true},    // exactly 1 mm: left alone
      {"30", nullptr, "30", false},   // none is added
  };
  for (const Case& c : cases) {
    setElement("XAwnup", {{DimA, "1.6"}, {DimB, "1"}, {CornerX, "0.6"}, {CornerY, "0.45"}, {CornerZ, "2.3"},
                          {ZenithAngle, c.zenith}});
    if (c.valance) setElement("XAwndown", {{DimB, c.valance}, {CornerX, "0.7"}});
    Shade::BuildWindowAwningSurfaces(record);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Surface::IsLoaded());
    const Stored s = stored();
    EXPECT_EQ(s.text("XAwnup", ZenithAngle), c.zenithAfter) << c.zenith;
    EXPECT_EQ(s.find("XAwndown") != 0, c.valanceAfter) << c.zenith << " " << (c.valance ? c.valance : "-");
    if (c.valance && c.valanceAfter && std::string(c.valance) == "0.001") {
      EXPECT_DOUBLE_EQ(s.value("XAwndown", CornerX), 0.7);  // not moved either
    }
    Surface& surface = Surface::Load();
    if (surface.FindElement("XAwndown") >= 0) surface.RemoveShade("XAwndown");
    surface.Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Italian awning after a deeper niche: the vertical part stands on the new
// facade plane, the projecting part meets its lower edge.
TEST_F(FrameFormTest, DeeperNicheMovesTheItalianAwning) {
  setElement("XIAwnup", {{DimA, "1.6"}, {DimB, "0.5"}, {CornerX, "0.5"}, {CornerY, "0.45"}, {CornerZ, "2.0"},
                         {ZenithAngle, "30"}});
  setElement("XIAwnupV", {{DimA, "1.6"}, {DimB, "0.3"}, {CornerX, "0.1"}, {CornerY, "0.45"}, {CornerZ, "2.2"},
                          {ZenithAngle, "90"}});
  apply("15", "10");
  const Stored s = stored();
  // dX = 500 - 100 = 400 mm, slope 30: rise = 400 x tan 30.
  const double rise = 0.4 * std::tan(30 * 3.14159265358979 / 180);
  EXPECT_NEAR(s.value("XIAwnup", CornerX), 0.55, 1e-9);
  EXPECT_NEAR(s.value("XIAwnup", DimB), 0.4 / std::cos(30 * 3.14159265358979 / 180), 1e-9);
  EXPECT_NEAR(s.value("XIAwnupV", CornerX), 0.15, 1e-9);
  EXPECT_NEAR(s.value("XIAwnup", CornerZ) + rise, s.value("XIAwnupV", CornerZ), 1e-9);
  // The top of the vertical part stays as high above the opening as before.
  const double dZ = std::nearbyint(2000 - 2300 + 1000 * rise + 300);
  EXPECT_NEAR(s.value("XIAwnupV", CornerZ) + s.value("XIAwnupV", DimB), (2300 + dZ) / 1000, 1e-9);
  EXPECT_EQ(s.text("XIAwnupV", ZenithAngle), "90");
}

// A deeper niche re-places the facade devices and the PV awning too: every
// builder runs from Frame's OK.
TEST_F(FrameFormTest, DeeperNicheMovesTheFacadeDevicesAndThePvAwning) {
  setElement("XFacve", {{DimA, "1.4"}, {DimB, "1.5"}, {CornerX, "0.1"}, {CornerY, "0.55"}, {CornerZ, "0.9"},
                        {ZenithAngle, "90"}});
  setElement("XFixve", {{DimA, "1.4"}, {DimB, "0.3"}, {CornerX, "0.5"}, {CornerY, "0.55"}, {CornerZ, "2.4"},
                        {ZenithAngle, "30"}});
  setElement("XScree", {{DimA, "1"}, {DimB, "1"}, {CornerX, "0.3"}, {CornerY, "0"}, {CornerZ, "0"}, {ZenithAngle, "90"}});
  setElement("XPVup", {{DimA, "1.4"}, {DimB, "1"}, {CornerX, "0.6"}, {CornerY, "0.55"}, {CornerZ, "2.3"},
                       {ZenithAngle, "30"}});
  setElement("XPVdown", {{DimA, "1.4"}, {DimB, "0.4"}, {CornerX, "0.1"}, {CornerY, "0.55"}, {CornerZ, "0.4"},
                         {ZenithAngle, "90"}});
  apply("15", "10");
  const Stored s = stored();
  EXPECT_DOUBLE_EQ(s.value("XFacve", CornerX), 0.15) << "in the new facade plane";
  EXPECT_DOUBLE_EQ(s.value("XFacve", CornerZ), 0.9) << "from the glazing's lower edge";
  EXPECT_DOUBLE_EQ(s.value("XFacve", DimB), 1.5);
  EXPECT_DOUBLE_EQ(s.value("XFixve", CornerX), 0.55) << "50 mm out with the facade";
  EXPECT_EQ(s.text("XFixve", DimB), "0.3");
  EXPECT_DOUBLE_EQ(s.value("XScree", CornerX), 0.15) << "over the opening: the lower reveal's corner";
  EXPECT_DOUBLE_EQ(s.value("XScree", DimA), 1.2);
  EXPECT_DOUBLE_EQ(s.value("XScree", DimB), 1.5);
  EXPECT_DOUBLE_EQ(s.value("XPVup", CornerX), 0.65);
  EXPECT_DOUBLE_EQ(s.value("XPVdown", CornerX), 0.15) << "in the lower reveal's plane";
  EXPECT_DOUBLE_EQ(s.value("XPVdown", CornerZ), 0.4);
}

TEST_F(FrameFormTest, ValueOkTakesDigitsOnly) {
  EXPECT_TRUE(FrameInput::ValueOk("0"));
  EXPECT_TRUE(FrameInput::ValueOk("120"));
  for (const char* bad : {"", " 1", "1.5", "1,5", "-1", "1e2"}) EXPECT_FALSE(FrameInput::ValueOk(bad)) << bad;
}

}  // namespace

namespace {

// OK rewrites the frame construction alone, in whole millimetres, and every
// other line of WALLS.LIB as it was; the conductivities are the ones read
// with the form, whatever OPAQUE.LIB was read since.
TEST_F(FrameFormTest, OkRewritesOnlyTheFrameConstructionWithItsOwnMaterials) {
  std::string walls = testenv::readRaw(projectWalls());
  const std::string frameType = "\t8\t70\r\n11\t";
  const std::size_t at = walls.find(frameType);
  ASSERT_NE(at, std::string::npos);
  walls.replace(at, frameType.size(), "\t8\t70\r\n\t8\t12.4\r\n11\t");
  // A type written by hand ahead of the others, with blanks and decimals.
  const std::string handMade = " 25\tHand made \r\n\t1\t 12.5\r\n";
  testenv::writeRaw(projectWalls(), handMade + walls);

  Frame& frame = Frame::Load();
  frame.box_g->setText("10");
  frame.box_h->setText("10");
  frame.U_Value->setText(QString::fromStdString(Shade::ToLocalDecimal("2.15")));
  TORVE1::OpaqueCount = 0;  // a reader of another OPAQUE.LIB ran meanwhile
  frame.bOk_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // 1 / 2.15 - 0.17 = 0.2951 m2K/W of softwood (0.13 W/mK): 38 mm.
  std::string expected = handMade + walls;
  expected.replace(expected.find("\t8\t70\r\n\t8\t12.4\r\n"), 16, "\t8\t38\r\n\t8\t12\r\n");
  EXPECT_EQ(testenv::readRaw(projectWalls()), expected);
}

// Lines of WSState.dat that do not read as a record are left out of the
// rewrite of the window-size line: the user is told which, before it.
TEST_F(FrameFormTest, StateLinesThatDoNotReadAreToldBeforeTheRewrite) {
  std::vector<std::string> state = stateLines();
  state.push_back("0, stray");
  state.push_back("101, beyond");
  writeState(state);
  script().answerMessage(Dialogs::vbOK, "These lines are left out when the file is written.");
  apply("15", "20", "2.15");
  EXPECT_FALSE(Frame::IsLoaded());
  ASSERT_EQ(script().shown().size(), 1u);
  const QString told = script().shown().front().prompt;
  EXPECT_TRUE(told.contains("WSState.dat line " + QString::number(state.size() - 1) + ": \"0, stray\""))
      << told.toStdString();
  EXPECT_TRUE(told.contains("\"101, beyond\"")) << told.toStdString();
}

// ---- The element table's move without the element form ------------------------------

QString metres(float value) { return QString::fromStdString(Shade::FormatDecimal(value, "", ".")); }

// The move as OK did it through the hidden element form: each element
// selected, the values typed into its boxes, then the element form's OK.
Shade::MovedFrame moveThroughTheForm(const Shade::FrameSizes& sizes) {
  const float h = sizes.frame, H = sizes.height, W = sizes.width, C = sizes.centreSpan, Z0 = sizes.sill;
  const QString d = metres(ShadeUnits::cmToM(sizes.niche));
  Surface& surface = Surface::Load();
  struct Write {
    QLineEdit* box;
    int attribute;
    QString value;
  };
  auto move = [&surface](const char* name, std::initializer_list<Write> writes) {
    if (!Shade::SelectElementContaining(surface, name)) return false;
    for (const Write& w : writes) {
      w.box->setText(w.value);
      surface.DoSurfaceInput(w.box, w.attribute);
    }
    return true;
  };
  move("Revup", {{surface.B, DimB, d}, {surface.X, CornerX, d}});
  move("Revdown", {{surface.B, DimB, d}, {surface.X, CornerX, d}});
  move("Revleft", {{surface.A, DimA, d}});
  move("Revright", {{surface.A, DimA, d}});
  for (const char* facade : {"Facup", "Facdown", "Facleft", "Facright"}) move(facade, {{surface.X, CornerX, d}});
  const QString frame = metres(ShadeUnits::cmToM(h));
  const QString innerHeight = metres(ShadeUnits::cmToM(H - 2 * h));
  const QString innerZ = metres(ShadeUnits::cmToM(h + Z0));
  move("WFdown", {{surface.B, DimB, frame}});
  move("WFup", {{surface.B, DimB, frame}, {surface.Z, CornerZ, metres(ShadeUnits::cmToM(Z0 + H - h))}});
  move("WFleft", {{surface.A, DimA, frame}, {surface.B, DimB, innerHeight}, {surface.Z, CornerZ, innerZ}});
  move("WFright", {{surface.A, DimA, frame},
                   {surface.B, DimB, innerHeight},
                   {surface.Y, CornerY, metres(ShadeUnits::halfCmToM(W + C) - ShadeUnits::cmToM(h))},
                   {surface.Z, CornerZ, innerZ}});
  const bool window = move("Window", {{surface.A, DimA, metres(ShadeUnits::cmToM(W - 2 * h))},
                                      {surface.B, DimB, innerHeight},
                                      {surface.Y, CornerY, metres(ShadeUnits::halfCmToM(C - W) + ShadeUnits::cmToM(h))},
                                      {surface.Z, CornerZ, innerZ}});
  Shade::MovedFrame moved;
  if (window)
    moved.window = std::pair(surface.A->text().trimmed().toStdString(), surface.B->text().trimmed().toStdString());
  moved.written = surface.Command1_Click();
  if (Surface::IsLoaded()) Surface::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return moved;
}

std::map<std::string, std::string> filesOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = testenv::readRaw(entry.path());
  return files;
}

TEST_F(FrameFormTest, TheMoveWithoutTheElementFormWritesWhatTheFormWrote) {
  const fs::path surfaceFile = caseDir() / "SURFACE.INP";
  const std::vector<std::string> delivered = lines(surfaceFile);
  // The delivered table with attribute lines of named elements replaced.
  const auto with = [&](std::initializer_list<std::tuple<const char*, int, const char*>> changes) {
    return testenv::withElementAttributes(delivered, changes);
  };
  std::vector<std::string> noWindow = delivered;
  *std::find(noWindow.begin(), noWindow.end(), "Window") = "Glass";
  const Shade::FrameSizes opening{10, 10, 150, 120, 250, 80};  // h, g, H, W, C, Z0 of the delivered room
  const auto sized = [&](float h, float g) {
    Shade::FrameSizes s = opening;
    s.frame = h;
    s.niche = g;
    return s;
  };
  struct Row {
    const char* what;
    std::vector<std::string> surface;
    Shade::FrameSizes sizes;
    int formBoxes;  // boxes the element form showed
  };
  const Row rows[] = {
      {"a deeper niche and a wider frame", delivered, sized(20, 15), 0},
      {"a niche of one centimetre", delivered, sized(10, 1), 0},
      {"no element Window", noWindow, sized(20, 15), 0},
      {"a frame wider than half the opening: the window refused at OK", delivered, sized(70, 15), 1},
      {"the first element refused as read", with({{"Floor", 2, "200"}}), sized(20, 15), 15},
      {"a moved reveal refused when it is left", with({{"Revup", 2, "200"}}), sized(20, 15), 14},
      {"a frame piece whose construction the library lacks", with({{"WFup", 15, "77"}}), sized(20, 15), 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(platform::writeFileAtomic(surfaceFile, platform::joinLinesCrlf(row.surface)));
    const auto before = filesOf(caseDir());
    for (int k = 0; k < row.formBoxes; ++k) script().answerMessage(Dialogs::vbOK);
    std::size_t from = script().shown().size();
    const Shade::MovedFrame formMoved = moveThroughTheForm(row.sizes);
    // The form shows a refusal again at each later step; the editor once.
    const std::vector<Dialogs::ShownBox> formBoxes =
        testenv::withRepeatedRefusalsOnce(script().shown(), from, QString::fromLatin1(Surface::kCheckTitle));
    const auto formFiles = filesOf(caseDir());
    EXPECT_EQ(formMoved.written, row.formBoxes == 0);
    EXPECT_EQ(formFiles != before, formMoved.written);

    for (const auto& [name, bytes] : before) testenv::writeRaw(caseDir() / name, bytes);
    for (std::size_t k = 0; k < formBoxes.size(); ++k) script().answerMessage(Dialogs::vbOK);
    from = script().shown().size();
    SurfaceInput::Editor elements(caseDir(), TORVE1::ProjectPath, SurfaceInput::Show);
    const Shade::MovedFrame moved = Shade::MoveFrameElements(elements, row.sizes);
    EXPECT_FALSE(Surface::IsLoaded());
    EXPECT_EQ(moved.written, formMoved.written);
    EXPECT_EQ(moved.window, formMoved.window);
    EXPECT_EQ(filesOf(caseDir()), formFiles);
    ASSERT_EQ(script().shown().size() - from, formBoxes.size());
    for (std::size_t k = 0; k < formBoxes.size(); ++k) {
      const Dialogs::ShownBox& box = script().shown()[from + k];
      EXPECT_EQ(box.title, formBoxes[k].title);
      EXPECT_EQ(box.prompt, formBoxes[k].prompt);
      EXPECT_EQ(box.style, formBoxes[k].style);
    }
    for (const auto& [name, bytes] : before) testenv::writeRaw(caseDir() / name, bytes);
  }
}

}  // namespace

namespace {

// ---- The OK's work without the form ------------------------------------------------------

// Puts a folder's files back as `files` holds them; files added since are removed.
void restoreFiles(const fs::path& folder, const std::map<std::string, std::string>& files) {
  std::vector<fs::path> added;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && !files.count(entry.path().filename().string())) added.push_back(entry.path());
  for (const fs::path& file : added) fs::remove(file);
  for (const auto& [name, bytes] : files) testenv::writeRaw(folder / name, bytes);
}

// Each row starts from the delivered case changed by `prepare`, then sets the
// boxes given (nullptr: as loading filled it) once on the loaded form and
// presses OK, once through FrameInput on the case's files alone; every file
// of the case and of the project folder and every message must come out the
// same.
TEST_F(FrameFormTest, TheOkWithoutTheFormWritesWhatTheFormWrites) {
  const fs::path surfaceFile = caseDir() / "SURFACE.INP";
  const fs::path project = projectWalls().parent_path();
  const std::vector<std::string> delivered = lines(surfaceFile);
  const auto writeSurface = [&](const std::vector<std::string>& table) {
    ASSERT_TRUE(platform::writeFileAtomic(surfaceFile, platform::joinLinesCrlf(table)));
  };
  const auto renamed = [&](std::initializer_list<std::pair<const char*, const char*>> names) {
    std::vector<std::string> table = delivered;
    for (const auto& [from, to] : names) *std::find(table.begin(), table.end(), from) = to;
    return table;
  };
  // U-values as the boxes show them (the system's separator): 2.15 as the
  // g-value form types it, and the one loading shows.
  const std::string u215 = Shade::FormatDecimal(vb::Round(2.15, 3), "0.000", "");
  const std::string uLoaded = Shade::FormatDecimal(1.412, "0.000", "");
  struct Row {
    const char* what;
    std::function<void()> prepare;
    const char* g;
    const char* h;
    const char* u;
    int boxes;  // message boxes shown
  };
  const Row rows[] = {
      {"the g-value form's frame at 2.15", [] {}, nullptr, nullptr, u215.c_str(), 0},
      {"the sunon run case's niche of one centimetre", [] {}, "1", nullptr, nullptr, 0},
      {"a deeper niche and a wider frame", [] {}, "15", "20", nullptr, 0},
      {"a U-value the check refuses", [] {}, nullptr, nullptr, "9", 1},
      {"a frame the opening cannot hold", [] {}, "10", "51", nullptr, 1},
      {"every box set to what loading showed: nothing is done", [] {}, "10", "10", uLoaded.c_str(), 0},
      {"a window awning with its valance",
       [&] {
         setElement("XAwnup", {{DimA, "1.6"}, {DimB, "1"}, {CornerX, "0.6"}, {CornerY, "0.45"}, {CornerZ, "2.3"},
                               {ZenithAngle, "30"}});
         setElement("XAwndown", {{DimB, "0.2"}});
       },
       "15", nullptr, u215.c_str(), 0},
      {"a facade blind and an exterior screen",
       [&] {
         setElement("XFacve", {{DimA, "1.4"}, {DimB, "1.5"}, {CornerX, "0.1"}, {CornerY, "0.55"}, {CornerZ, "0.9"},
                               {ZenithAngle, "90"}});
         setElement("XScree", {{DimA, "1"}, {DimB, "1"}, {CornerX, "0.3"}, {CornerY, "0"}, {CornerZ, "0"},
                               {ZenithAngle, "90"}});
       },
       "1", nullptr, nullptr, 0},
      {"no reveals but Revleft and no facade pieces",
       [&] {
         writeSurface(renamed({{"Revup", "Sideup"}, {"Revdown", "Sidedown"}, {"Revright", "Sideright"},
                               {"Facup", "Faceup"}, {"Facdown", "Facedown"}, {"Facleft", "Faceleft"},
                               {"Facright", "Faceright"}}));
       },
       "15", nullptr, nullptr, 0},
      {"no reveal at all: the opening reads 0 and the check refuses",
       [&] {
         writeSurface(renamed({{"Revup", "Sideup"}, {"Revdown", "Sidedown"}, {"Revleft", "Sideleft"},
                               {"Revright", "Sideright"}}));
       },
       "1", nullptr, nullptr, 1},
      {"no element Window: h reads -80 and the check refuses",
       [&] { writeSurface(renamed({{"Window", "Glass"}})); }, "15", nullptr, nullptr, 1},
      {"the first element refused as read",
       [&] { writeSurface(testenv::withElementAttributes(delivered, {{"Floor", 2, "200"}})); }, "15", nullptr,
       nullptr, 2},
      {"the first element's construction missing from the library",
       [&] { writeSurface(testenv::withElementAttributes(delivered, {{"Floor", 15, "77"}})); }, "15", nullptr,
       nullptr, 2},
      {"a number out of range in an element not moved",
       [&] { writeSurface(testenv::withElementAttributes(delivered, {{"OWup", 16, "150"}})); }, "15", nullptr,
       nullptr, 8},
      {"WSState.dat lines that do not read",
       [&] {
         std::vector<std::string> state = stateLines();
         state.push_back("0, stray");
         writeState(state);
       },
       "15", "20", nullptr, 1},
      {"no frame construction in WALLS.LIB",
       [&] {
         std::string walls = testenv::readRaw(projectWalls());
         walls.replace(walls.find("Karm 0.1"), 4, "Balk");
         testenv::writeRaw(projectWalls(), walls);
       },
       nullptr, nullptr, u215.c_str(), 0},
      {"a frame layer whose material OPAQUE.LIB lacks",
       [&] {
         TORVE1::WallsTable table;
         int highest = 0;
         ASSERT_TRUE(TORVE1::ReadWallsLib(table, highest, projectWalls().parent_path()).ok());
         table.layers[10][1].material = "98";
         ASSERT_TRUE(TORVE1::WriteWallsLib(table, projectWalls().parent_path()));
       },
       nullptr, nullptr, u215.c_str(), 1},
  };
  const auto caseFiles = filesOf(caseDir());
  const auto projectFiles = filesOf(project);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    restoreFiles(caseDir(), caseFiles);
    restoreFiles(project, projectFiles);
    row.prepare();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto before = filesOf(caseDir());
    const auto projectBefore = filesOf(project);

    // The form, as the g-value form drove it.
    for (int k = 0; k < row.boxes; ++k) script().answerMessage(Dialogs::vbOK);
    std::size_t from = script().shown().size();
    Frame& form = Frame::Load();
    const FrameInput::Boxes formShown{form.box_g->text(), form.box_h->text(), form.U_Value->text()};
    const Shade::FrameSizes formOpening{form.FrameWidthCm,   form.NicheDepthCm, form.OpeningHeightCm,
                                        form.OpeningWidthCm, form.CentreSpanCm, form.SillHeightCm};
    const Shade::DeviceGeometryRecord formGeometry = form.Geometry;
    if (row.g) form.box_g->setText(QString::fromLatin1(row.g));
    if (row.h) form.box_h->setText(QString::fromLatin1(row.h));
    if (row.u) form.U_Value->setText(QString::fromLatin1(row.u));
    form.bOk_Click();
    const bool formStayed = Frame::IsLoaded();
    Frame::Unload();
    Surface::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::vector<Dialogs::ShownBox> formBoxes(script().shown().begin() + static_cast<std::ptrdiff_t>(from),
                                                   script().shown().end());
    ASSERT_EQ(formBoxes.size(), static_cast<std::size_t>(row.boxes)) << [&] {
      QString all;
      for (const Dialogs::ShownBox& box : formBoxes) all += box.title + QStringLiteral(": ") + box.prompt + '\n';
      return all.toStdString();
    }();
    const auto formFiles = filesOf(caseDir());
    const auto formProject = filesOf(project);

    // The procedure on the case's files.
    restoreFiles(caseDir(), before);
    restoreFiles(project, projectBefore);
    for (int k = 0; k < row.boxes; ++k) script().answerMessage(Dialogs::vbOK);
    from = script().shown().size();
    const FrameInput::Loaded loaded = FrameInput::FromCase(TORVE1::CasePath, TORVE1::ProjectPath);
    FrameInput::Boxes boxes = FrameInput::Shown(loaded);
    EXPECT_EQ(boxes, formShown);
    EXPECT_EQ(std::tie(loaded.opening.frame, loaded.opening.niche, loaded.opening.height, loaded.opening.width,
                       loaded.opening.centreSpan, loaded.opening.sill),
              std::tie(formOpening.frame, formOpening.niche, formOpening.height, formOpening.width,
                       formOpening.centreSpan, formOpening.sill));
    EXPECT_EQ(loaded.geometry.NicheDepth, formGeometry.NicheDepth);
    EXPECT_EQ(loaded.geometry.FrameWidth, formGeometry.FrameWidth);
    if (row.g) boxes.g = QString::fromLatin1(row.g);
    if (row.h) boxes.h = QString::fromLatin1(row.h);
    if (row.u) boxes.u = QString::fromLatin1(row.u);
    const FrameInput::Outcome outcome = FrameInput::Ok(loaded, boxes, TORVE1::CasePath, TORVE1::ProjectPath);
    EXPECT_FALSE(Frame::IsLoaded());
    Surface::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The form stays open after a refusal: its own check's (title text 111)
    // or the element table's.
    const bool checkTitleLast = !formBoxes.empty() && formBoxes.back().title == Shade::LookupText(111);
    EXPECT_EQ(outcome.checkFailed, formStayed && checkTitleLast);
    EXPECT_EQ(formStayed, outcome.checkFailed || (formBoxes.size() > 0 && !outcome.written &&
                                                  formBoxes.back().title == Surface::kCheckTitle));
    EXPECT_EQ(outcome.written, formFiles != before);
    EXPECT_EQ(filesOf(caseDir()), formFiles);
    EXPECT_EQ(filesOf(project), formProject);
    ASSERT_EQ(script().shown().size() - from, formBoxes.size());
    for (std::size_t k = 0; k < formBoxes.size(); ++k) {
      const Dialogs::ShownBox& box = script().shown()[from + k];
      EXPECT_EQ(box.title, formBoxes[k].title) << k;
      EXPECT_EQ(box.prompt, formBoxes[k].prompt) << k;
      EXPECT_EQ(box.style, formBoxes[k].style) << k;
    }
  }
  restoreFiles(caseDir(), caseFiles);
  restoreFiles(project, projectFiles);
}

}  // namespace
