// The quick-room form on the working case made from base1 (room 250 x 270 x
// 450 cm, opening 120 x 150 cm at sill 80 cm, frame 10 cm), driven as the
// user and the other forms drive it.
#include "shown_boxes.h"
#include "layout_check.h"
#include "../shading/pv_fixture.h"

#include "calc/geometry.h"
#include "calc/quickroom.h"
#include "element_lines.h"
#include "foundation/dialogs.h"
#include "foundation/helpers.h"
#include "foundation/units.h"
#include "foundation/wsstate.h"
#include "model/surfaceinput.h"
#include "run/calcsupport.h"
#include "foundation/elementfile.h"
#include "platform/textfile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using namespace TORVE1::SurfaceAttr;

class GeometryFormTest : public PvAwningTest {
 protected:
  void TearDown() override {
    Geometry::Unload();
    Surface::Unload();
    Geometry::TypedRoomWidth = 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PvAwningTest::TearDown();
  }

  // Loads the form fresh, types the values given (a..f, nullptr keeps one).
  static Geometry& typed(std::array<const char*, 6> values) {
    Geometry& g = Geometry::Load();
    const auto boxes = g.Boxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (values[i]) boxes[i]->setText(QString::fromLatin1(values[i]));
    return g;
  }
  static void ok(Geometry& g) {
    g.bOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void useCheckTexts() {
    useTexts({{10, "Window"}, {108, "Dim"}, {109, "digits only"}, {111, "Input check"}});
  }

  // The case's element file with one attribute changed, written directly.
  void patchElement(const char* name, int attribute, const std::string& value) {
    Surface::Unload();  // start-up leaves it loaded; it reads the file anew
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TORVE1::ElementTable table;
    int count = 0;
    TORVE1::ReadSurfaceInp(table, count, caseDir());
    bool found = false;
    for (int i = 1; i <= count; ++i)
      if (table.names[static_cast<std::size_t>(i)] == name) {
        table.attributes[static_cast<std::size_t>(i)][static_cast<std::size_t>(attribute)] = value;
        found = true;
      }
    ASSERT_TRUE(found) << name;
    ASSERT_TRUE(TORVE1::WriteSurfaceInp(table, caseDir()));
  }

  struct Snapshot {
    std::string surface, state;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot files() const {
    return {testenv::readRaw(caseDir() / "SURFACE.INP"), testenv::readRaw(caseDir() / "WSState.dat")};
  }
};

// a = 120 with e = 101: the room becomes 121 wide, so both wall pieces beside
// the window are whole centimetres (10 each); the typed 120 is kept.
TEST_F(GeometryFormTest, OddWindowWidensTheRoomByOneCentimetreAndKeepsTheTypedWidth) {
  ok(typed({"120", nullptr, nullptr, nullptr, "101", nullptr}));
  EXPECT_FALSE(Geometry::IsLoaded());
  const Stored s = stored();
  // Written as the element table holds numbers: a point, no leading zero.
  EXPECT_EQ(s.text("Floor", DimA), "1.21");
  EXPECT_EQ(s.text("OWleft", DimA), ".1");
  EXPECT_EQ(s.text("OWright", DimA), ".1");
  EXPECT_EQ(s.text("OWright", CornerY), "1.11");
  EXPECT_EQ(s.text("Window", DimA), ".81");
  EXPECT_EQ(stateLines().front(), "3, 120 ,.81,1.3");
  // The next opening shows the typed width and the room as it is now.
  Geometry& again = Geometry::Load();
  EXPECT_EQ(again.box_a->text(), "120");
  EXPECT_EQ(again.box_e->text(), "101");
  EXPECT_DOUBLE_EQ(again.PreviousWindow.RoomWidth, 1210.0);
}

// Every element after OK, attribute by attribute, for a = 300, b = 280,
// c = 500, d = 160, e = 140, f = 70 (w = 300, s = 80, k = 10): the values of
// the 22-row table, and the attributes it leaves alone unchanged.
TEST_F(GeometryFormTest, OkSetsTheTwentyTwoElementsAsTheTableGives) {
  const Stored before = stored();
  ok(typed({"300", "280", "500", "160", "140", "70"}));
  const Stored s = stored();
  struct Row {
    const char* name;
    std::array<const char*, 5> abxyz;  // nullptr: left as it was
  };
  const Row rows[] = {
      {"Floor", {"3", "5", "-5", nullptr, nullptr}},
      {"Ceiling", {"3", "5", nullptr, nullptr, "2.8"}},
      {"LeftW", {"5", "2.8", "-5", nullptr, nullptr}},
      {"RightW", {"5", "2.8", nullptr, "3", nullptr}},
      {"OWdown", {"3", "0.7", nullptr, nullptr, nullptr}},
      {"OWleft", {"0.8", "1.6", nullptr, nullptr, "0.7"}},
      {"OWright", {"0.8", "1.6", nullptr, "2.2", "0.7"}},
      {"OWup", {"3", "0.5", nullptr, nullptr, "2.3"}},
      {"Back", {"3", "2.8", "-5", nullptr, "2.8"}},
      {"Facdown", {"3", "0.7", nullptr, nullptr, nullptr}},
      {"Facleft", {"0.8", "1.6", nullptr, nullptr, "0.7"}},
      {"Facright", {"0.8", "1.6", nullptr, "2.2", "0.7"}},
      {"Facup", {"3", "0.5", nullptr, nullptr, "2.3"}},
      {"Revup", {"1.4", nullptr, nullptr, "0.8", "2.3"}},
      {"Revdown", {"1.4", nullptr, nullptr, "0.8", "0.7"}},
      {"Revleft", {nullptr, "1.6", nullptr, "0.8", "0.7"}},
      {"Revright", {nullptr, "1.6", nullptr, "2.2", "0.7"}},
      {"WFdown", {"1.4", nullptr, nullptr, "0.8", "0.7"}},
      {"WFup", {"1.4", nullptr, nullptr, "0.8", "2.2"}},
      {"WFleft", {nullptr, "1.4", nullptr, "0.8", "0.8"}},
      {"WFright", {nullptr, "1.4", nullptr, "2.1", "0.8"}},
      {"Window", {"1.2", "1.4", nullptr, "0.9", "0.8"}},
  };
  const int attributes[5] = {DimA, DimB, CornerX, CornerY, CornerZ};
  for (const Row& row : rows)
    for (std::size_t k = 0; k < 5; ++k) {
      if (row.abxyz[k])
        EXPECT_DOUBLE_EQ(s.value(row.name, attributes[k]), std::stod(row.abxyz[k]))
            << row.name << " attribute " << attributes[k];
      else
        EXPECT_EQ(s.text(row.name, attributes[k]), before.text(row.name, attributes[k]))
            << row.name << " attribute " << attributes[k];
    }
  EXPECT_EQ(s.count, before.count) << "no element added or removed";
  EXPECT_EQ(Geometry::TemplateElements().size(), std::size(rows));
}

// The checks: every broken rule one line, the focus in the first offending
// box, nothing written and the form open.
TEST_F(GeometryFormTest, CheckLinesAndTheirFocus) {
  useCheckTexts();
  setElement("WFdown", {{DimB, "0.05"}});  // frame width k = 5
  struct Case {
    std::array<const char*, 6> values;
    const char* message;
    int focus;  // box index a..f
  };
  const Case cases[] = {
      {{"124", nullptr, nullptr, nullptr, "120", nullptr}, nullptr, -1},  // a = e + 4 passes
      {{"123", nullptr, nullptr, nullptr, "120", nullptr}, "Dim a >= e +  4\r", 0},
      {{nullptr, "232", nullptr, "150", nullptr, "80"}, nullptr, -1},  // b = f + d + 2 passes
      {{nullptr, "231", nullptr, "150", nullptr, "80"}, "Dim b >= f + d +  2\r", 1},
      {{nullptr, nullptr, nullptr, "40", nullptr, nullptr}, nullptr, -1},  // 2k + 30
      {{nullptr, nullptr, nullptr, "39", nullptr, nullptr}, "Window; >=  30\r", 3},
      {{nullptr, nullptr, nullptr, nullptr, "39", nullptr}, "Window; >=  30\r", 4},
      // An empty box a: both lines, and no cross checks (a < e + 4 too).
      {{"", nullptr, nullptr, nullptr, nullptr, nullptr}, "Dim a digits only\rDim a >=  36\r", 0},
      {{"35", "35", "29", nullptr, nullptr, "1"},
       "Dim a >=  36\rDim b >=  36\rDim c >=  30\rDim f >=  2\r", 0},
      // The minimum lines come whether or not the box's text was refused.
      {{nullptr, nullptr, "4x", "1,5", nullptr, nullptr}, "Dim c digits only\rDim d digits only\rDim c >=  30\r", 2},
  };
  for (const Case& c : cases) {
    const Snapshot before = files();
    Geometry& g = typed(c.values);
    g.show();
    if (c.message) script().answerMessage(Dialogs::vbOK, QString::fromLatin1(c.message));
    g.bOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!c.message) {
      EXPECT_FALSE(Geometry::IsLoaded()) << c.values[0];
      continue;
    }
    ASSERT_TRUE(Geometry::IsLoaded()) << c.message;
    const Dialogs::ShownBox& box = script().shown().back();
    EXPECT_EQ(box.prompt.toStdString(), c.message);
    EXPECT_EQ(box.title, "Input check");
    EXPECT_EQ(g.focusWidget(), g.Boxes()[static_cast<std::size_t>(c.focus)]) << c.message;
    EXPECT_EQ(files(), before) << c.message;
    g.bCancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(GeometryFormTest, OkWithoutAChangeAndCancelWriteNothing) {
  const Snapshot before = files();
  const bool elementFormLoaded = Surface::IsLoaded();
  Geometry& g = Geometry::Load();
  EXPECT_FALSE(g.Changed);
  g.bOK_Click();
  EXPECT_FALSE(Geometry::IsLoaded());
  EXPECT_EQ(Surface::IsLoaded(), elementFormLoaded) << "the element form is left as it was";
  Surface::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  typed({"400", nullptr, nullptr, nullptr, nullptr, nullptr}).bCancel_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Geometry::IsLoaded());
  EXPECT_FALSE(Surface::IsLoaded());
  EXPECT_EQ(files(), before);
}

// After OK: the window-size line first, then the window line, the devices
// of positions 1 and 3 in that order (the one without a product dropped) and
// the other lines as they were.
TEST_F(GeometryFormTest, StateFileOrderAfterOk) {
  writeState({"21,1,2,3,4,5,6,7,8,9,10,11,12,13", "2, 3 , 3 , 3005 , 2 ,-1 , 0 ,0,0,0,0,0,0,0",
              "3, 250 ,1,1", "1, 7 , 2 ", "2, 1 , 1 , 1002 , 0 ,-1 , 0 ,.5,0,0,0,0,0,0",
              "2, 4 , 2 , 0 , 1 ,-1 , 0 ,0,0,0,0,0,0,0", "54,1,0,50,50,0,0,10,0,0,0,0,0"});
  ok(typed({"260", nullptr, nullptr, nullptr, nullptr, nullptr}));
  EXPECT_EQ(stateLines(), (std::vector<std::string>{"3, 260 ,1,1.3", "1, 7 , 2 ",
                                                     "2, 1 , 1 , 1002 , 0 ,-1 , 0 ,.5,0,0,0,0,0,0",
                                                     "2, 3 , 3 , 3005 , 2 ,-1 , 0 ,0,0,0,0,0,0,0",
                                                     "21,1,2,3,4,5,6,7,8,9,10,11,12,13",
                                                     "54,1,0,50,50,0,0,10,0,0,0,0,0"}));
}

// An element the element form refuses (here "WFdown", current after
// loading, so long that it reaches beyond the corners' range): nothing is
// written, the form stays open.
TEST_F(GeometryFormTest, RefusedElementWritesNeitherFile) {
  patchElement("WFdown", DimA, "1099.98");
  const Snapshot before = files();
  Geometry& g = typed({"300", nullptr, nullptr, nullptr, nullptr, nullptr});
  script().answerMessage(Dialogs::vbOK, QStringLiteral("reaches outside the room's range"));
  g.bOK_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(script().shown().size(), 1u) << "the refusal is told once";
  EXPECT_TRUE(Geometry::IsLoaded());
  EXPECT_EQ(files(), before);
  EXPECT_FLOAT_EQ(Geometry::TypedRoomWidth, 250.0f) << "the typed width is only taken on success";
}

TEST_F(GeometryFormTest, MissingTemplateElementIsNamedAndNothingIsWritten) {
  Surface& s = Surface::Load();
  ASSERT_TRUE(s.RemoveShade(QStringLiteral("Facup")));
  ASSERT_TRUE(s.Command1_Click());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const Snapshot before = files();
  Geometry& g = typed({"300", nullptr, nullptr, nullptr, nullptr, nullptr});
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Facup"));
  g.bOK_Click();
  EXPECT_TRUE(Geometry::IsLoaded());
  EXPECT_EQ(files(), before);
}

// The window awning keeps its place relative to the window when the room
// grows and the window moves: the opening's left edge goes from 0.65 to
// 0.9 m and its top from 2.3 to 2.4 m; the awning keeps its 0.2 m overhang,
// its distance out from the facade and its height above the opening.
TEST_F(GeometryFormTest, AppliedExteriorDeviceFollowsTheNewRoom) {
  setElement("XAwnup", {{DimA, "1.6"}, {DimB, "1"}, {CornerX, "0.6"}, {CornerY, "0.45"}, {CornerZ, "2.3"},
                        {ZenithAngle, "30"}});
  setElement("XAwndown", {{DimB, "0.2"}});
  ok(typed({"300", nullptr, nullptr, nullptr, nullptr, "90"}));
  const Stored s = stored();
  EXPECT_DOUBLE_EQ(s.value("OWleft", DimA), 0.9);
  EXPECT_DOUBLE_EQ(s.value("XAwnup", DimA), 1.6);
  EXPECT_DOUBLE_EQ(s.value("XAwnup", CornerX), 0.6);
  EXPECT_DOUBLE_EQ(s.value("XAwnup", CornerY), 0.7);
  EXPECT_DOUBLE_EQ(s.value("XAwnup", CornerZ), 2.4);
  EXPECT_EQ(s.text("XAwnup", ZenithAngle), "30");
  for (int k : {DimA, CornerX, CornerY, CornerZ}) EXPECT_EQ(s.text("XAwndown", k), s.text("XAwnup", k)) << k;
}

TEST_F(GeometryFormTest, TextsTooltipsAndValueOk) {
  useTexts({{19, "Room"}, {105, "d"}, {106, "e"}, {107, "f"}, {282, "Width a; >="}, {287, "Sill f; >="},
            {246, "OK"}, {42, "Cancel"}, {247, "Glossary"}, {13, "Help"}});
  Geometry& g = Geometry::Load();
  EXPECT_EQ(g.windowTitle(), "Room");
  EXPECT_EQ(g.Label1[0]->text(), "a");
  EXPECT_EQ(g.Label1[7]->text(), "b");
  EXPECT_EQ(g.Label1[6]->text(), "c");
  EXPECT_EQ(g.Label1[5]->text(), "d");
  EXPECT_EQ(g.box_a->toolTip(), "Width a; >=  36");
  EXPECT_EQ(g.box_f->toolTip(), "Sill f; >=  2");
  EXPECT_EQ(g.bOK->text(), "OK");
  EXPECT_TRUE(g.bOK->isDefault());
  for (const char* good : {"0", "120", "99999"}) EXPECT_TRUE(Geometry::ValueOk(QString::fromLatin1(good))) << good;
  for (const char* bad : {"", " 12", "-1", "+1", "1.5", "1,5", "12a"})
    EXPECT_FALSE(Geometry::ValueOk(QString::fromLatin1(bad))) << bad;
}

// The main window's geometry button shows the form; a person sees the
// sketch with the letters beside the boxes.
TEST_F(GeometryFormTest, GeometryButtonShowsTheFormWithItsSketch) {
  fs::copy_file(fs::path(CORVANE_BINARY_DIR) / "Language.dat", system() / "Language.dat",
                fs::copy_options::overwrite_existing);
  ASSERT_TRUE(Shade::LoadLanguageFile(2));
  StartForm& main = StartForm::Instance();
  ASSERT_TRUE(main.bGeometry->isEnabled());
  bool shown = false;
  script().onModal(QStringLiteral("Geometry"), [&](QDialog& form) {
    shown = true;
    auto& g = dynamic_cast<Geometry&>(form);
    g.show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(g.Image1->pixmap().isNull()) << "pictures/Geometry.png is shown";
    for (QLabel* label : g.findChildren<QLabel*>()) {
      if (!label->isVisibleTo(&g) || label->text().isEmpty()) continue;
      EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
    EXPECT_TRUE(g.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "geometry_form.png").string())));
    corvane::test::ExpectSoundLayout(g, "geometry_form.png");
    g.hide();
    g.bCancel_Click();
  });
  main.bGeometry_Click();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(Geometry::IsLoaded());
  corvane::test::ExpectSoundLayoutInBothLanguages<Geometry>("geometry_form.png");
}

// OK rewrites WSState.dat from what the form read: lines that do not read
// as a record are told when the form opens.
TEST_F(GeometryFormTest, StateLinesThatDoNotReadAreToldWhenTheFormOpens) {
  std::vector<std::string> state = stateLines();
  state.push_back("no record");
  writeState(state);
  script().answerMessage(Dialogs::vbOK, "These lines are left out when the file is written.");
  Geometry::Load();
  ASSERT_EQ(script().shown().size(), 1u);
  EXPECT_TRUE(script().shown().front().prompt.contains("\"no record\"")) << script().shown().front().prompt.toStdString();
}

// ---- OK's work without the element form ------------------------------------------------

// OK's work as it drove the hidden element form, loaded as the form's Load
// left it: each element selected in its list, the values typed into its
// boxes, then its OK and the state file.
QuickRoom::Result applyThroughTheForm(const QuickRoom::Room& room, const QuickRoom::State& state) {
  Surface& surface = Surface::Load();
  QStringList missing;
  for (const char* name : QuickRoom::TemplateElements())
    if (surface.ElementContaining(name) == 0) missing << QString::fromLatin1(name);
  if (!missing.isEmpty()) {
    Dialogs::MsgBox(QStringLiteral("The room lacks the building elements ") + missing.join(QStringLiteral(", ")) +
                        QStringLiteral(". Nothing has been changed."),
                    Dialogs::vbExclamation, Shade::LookupText(111));
    return QuickRoom::Result::MissingElements;
  }
  const double b = room.height, c = room.depth, d = room.windowHeight, e = room.windowWidth, f = room.sill;
  const double w = room.width, s = (w - e) / 2.0, k = room.frame;
  auto metres = [](auto value) { return QString::fromStdString(Shade::FormatDecimal(value, "", ".")); };
  const QString widthM = metres(ShadeUnits::cmToM(static_cast<float>(w)));
  auto m = [&](double cm) { return metres(ShadeUnits::cmToM(cm)); };
  const QString none;
  auto set = [&](const char* name, const QString& A, const QString& B, const QString& X, const QString& Y,
                 const QString& Z) {
    if (!Shade::SelectElementContaining(surface, name)) return false;
    const std::tuple<QLineEdit*, int, QString> writes[] = {
        {surface.A, DimA, A}, {surface.B, DimB, B}, {surface.X, CornerX, X}, {surface.Y, CornerY, Y},
        {surface.Z, CornerZ, Z}};
    for (const auto& [box, attribute, value] : writes) {
      if (value.isEmpty()) continue;
      box->setText(value);
      surface.DoSurfaceInput(box, attribute);
    }
    return true;
  };
  const bool allSet =
      set("Floor", widthM, m(c), m(-c), none, none) && set("Ceiling", widthM, m(c), none, none, m(b)) &&
      set("LeftW", m(c), m(b), m(-c), none, none) && set("RightW", m(c), m(b), none, widthM, none) &&
      set("OWdown", widthM, m(f), none, none, none) && set("OWleft", m(s), m(d), none, none, m(f)) &&
      set("OWright", m(s), m(d), none, m(e + s), m(f)) && set("OWup", widthM, m(b - d - f), none, none, m(d + f)) &&
      set("Back", widthM, m(b), m(-c), none, m(b)) && set("Facdown", widthM, m(f), none, none, none) &&
      set("Facleft", m(s), m(d), none, none, m(f)) && set("Facright", m(s), m(d), none, m(e + s), m(f)) &&
      set("Facup", widthM, m(b - d - f), none, none, m(d + f)) && set("Revup", m(e), none, none, m(s), m(d + f)) &&
      set("Revdown", m(e), none, none, m(s), m(f)) && set("Revleft", none, m(d), none, m(s), m(f)) &&
      set("Revright", none, m(d), none, m(e + s), m(f)) && set("WFdown", m(e), none, none, m(s), m(f)) &&
      set("WFup", m(e), none, none, m(s), m(f + d - k)) && set("WFleft", none, m(d - 2 * k), none, m(s), m(f + k)) &&
      set("WFright", none, m(d - 2 * k), none, m(s + e - k), m(f + k)) &&
      set("Window", m(e - 2 * k), m(d - 2 * k), none, m(s + k), m(f + k));
  if (!allSet) {
    Surface::Unload();
    return QuickRoom::Result::Refused;
  }
  const std::string glazingA = surface.A->text().trimmed().toStdString();
  const std::string glazingB = surface.B->text().trimmed().toStdString();
  const bool hasState = TORVE1::FileExists(WSState::FilePath(TORVE1::CasePath));
  if (!surface.Command1_Click()) {
    Surface::Unload();
    return QuickRoom::Result::Refused;
  }
  if (hasState) {
    std::string error;
    if (WSState::WriteLines(TORVE1::CasePath, QuickRoom::StateLines(room, state, glazingA, glazingB), {}, &error) != 0)
      Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation, Shade::LookupText(111));
  }
  return QuickRoom::Result::Written;
}

// The room of the boxes a..f (cm) with the frame k, w as the check widens a.
QuickRoom::Room roomOf(double a, double b, double c, double d, double e, double f, float k) {
  const double half = (a - e) / 2.0;
  return {a, half == std::trunc(half) ? a : 2.0 * std::trunc(half) + e + 2.0, b, c, d, e, f, k};
}

TEST_F(GeometryFormTest, OkWithoutTheElementFormWritesWhatTheFormWrote) {
  const fs::path surfaceFile = caseDir() / "SURFACE.INP";
  Surface::Unload();  // start-up leaves it loaded
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const std::vector<std::string> delivered = lines(surfaceFile);
  using testenv::withElementAttributes;
  std::vector<std::string> noFacup = delivered;
  *std::find(noFacup.begin(), noFacup.end(), "Facup") = "Facade";
  // The window awning's two elements, as its form adds them.
  std::vector<std::string> withAwning = delivered;
  for (const char* name : {"XAwnup", "XAwndown"})
    for (const char* line : {name, "\t0", "\t30", "\t0", "\t0.6", "\t0.45", "\t2.3", "\t0", "\t0", "\t1.6", "\t1",
                             "\t", "\t", "\t", "\t", "\t0", "\t70", "\t20", "\t87", "\t87", "\t", "\t", "\t", "\t",
                             "\t", "\t", "\t", "\t", "\t"})
      withAwning.emplace_back(line);
  const QuickRoom::State noDevices{7, 2, {}, {"54,1,0,50,50,0,0,10,0,0,0,0,0"}};
  QuickRoom::State awning = noDevices;
  awning.devices[0].productId = 1002;
  awning.devices[0].kind = 1;
  awning.devices[0].position = 1;
  struct Row {
    const char* what;
    std::vector<std::string> surface;
    QuickRoom::Room room;
    QuickRoom::State state;
    bool stateFile;
    int formBoxes;  // message boxes the form shows
  };
  const Row rows[] = {
      {"a larger room", delivered, roomOf(300, 280, 500, 160, 140, 70, 10), noDevices, true, 0},
      {"an odd window widens the room", delivered, roomOf(120, 270, 450, 150, 101, 80, 10), noDevices, true, 0},
      {"no state file", delivered, roomOf(300, 280, 500, 160, 140, 70, 10), noDevices, false, 0},
      {"the frame piece current since the Load refused as read",
       withElementAttributes(delivered, {{"WFdown", 9, "1099.98"}}), roomOf(300, 270, 450, 150, 120, 80, 10),
       noDevices, true, 1},
      {"an element refused when it is left", withElementAttributes(delivered, {{"Facleft", 2, "200"}}),
       roomOf(300, 270, 450, 150, 120, 80, 10), noDevices, true, 2},
      {"a window type the library lacks", withElementAttributes(delivered, {{"Window", 20, "42"}}),
       roomOf(300, 270, 450, 150, 120, 80, 10), noDevices, true, 1},
      {"a template element missing", noFacup, roomOf(300, 270, 450, 150, 120, 80, 10), noDevices, true, 1},
      {"a case with an exterior device", withAwning, roomOf(300, 270, 450, 150, 120, 90, 10), awning, true, 0},
  };
  const auto files = [&] {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::directory_iterator(caseDir()))
      if (entry.is_regular_file()) all[entry.path().filename().string()] = testenv::readRaw(entry.path());
    return all;
  };
  const auto restore = [&](const std::map<std::string, std::string>& all) {
    for (const auto& entry : fs::directory_iterator(caseDir()))
      if (entry.is_regular_file() && !all.count(entry.path().filename().string())) fs::remove(entry.path());
    for (const auto& [name, bytes] : all) testenv::writeRaw(caseDir() / name, bytes);
  };
  const fs::path stateFile = WSState::FilePath(caseDir());
  const std::string deliveredState = testenv::readRaw(stateFile);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(platform::writeFileAtomic(surfaceFile, platform::joinLinesCrlf(row.surface)));
    if (row.stateFile)
      testenv::writeRaw(stateFile, deliveredState);
    else
      fs::remove(stateFile);
    const auto before = files();
    for (int k = 0; k < row.formBoxes; ++k) script().answerMessage(Dialogs::vbOK);
    const std::size_t from = script().shown().size();
    // As the form's Load leaves the element form: "WFdown" current.
    Shade::SelectElementContaining(Surface::Load(), "WFdown");
    const QuickRoom::Result formResult = applyThroughTheForm(row.room, row.state);
    Surface::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(static_cast<int>(script().shown().size() - from), row.formBoxes);
    // The form shows a refusal again at each later step; the editor once.
    const std::vector<Dialogs::ShownBox> formBoxes =
        testenv::withRepeatedRefusalsOnce(script().shown(), from, QString::fromLatin1(Surface::kCheckTitle));
    const auto formFiles = files();

    restore(before);
    std::vector<SurfaceInput::Notice> notices;
    const QuickRoom::Tell collect = [&notices](const SurfaceInput::Notice& n) { notices.push_back(n); };
    std::optional<SurfaceInput::Editor> elements;
    elements.emplace(caseDir(), project(), collect);
    elements->SelectContaining("WFdown");
    const QuickRoom::Result result = QuickRoom::Apply(caseDir(), project(), row.room, row.state, elements, collect);
    EXPECT_EQ(result, formResult);
    EXPECT_EQ(elements.has_value(), result == QuickRoom::Result::MissingElements) << "kept only when nothing was set";
    std::string shownByTheForm;
    for (const auto& box : formBoxes) shownByTheForm += "[" + box.title.toStdString() + "] " + box.prompt.toStdString() + "\n";
    ASSERT_EQ(notices.size(), formBoxes.size()) << shownByTheForm;
    for (std::size_t k = 0; k < notices.size(); ++k) {
      EXPECT_EQ(notices[k].title, formBoxes[k].title) << k;
      EXPECT_EQ(notices[k].text, formBoxes[k].prompt) << k;
      EXPECT_EQ(formBoxes[k].style, Dialogs::vbExclamation) << k;
    }
    const auto after = files();
    EXPECT_EQ(after, formFiles);
    EXPECT_EQ(after != before, result == QuickRoom::Result::Written);
    restore(before);
  }
}

}  // namespace
