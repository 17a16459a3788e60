// The element table of the form Surface as other forms drive it: loading and
// writing SURFACE.INP, AddShade, RemoveShade, DoSurfaceInput, the section
// rules and OK.
#include "model/surface.h"

#include "foundation/dialogs.h"
#include "foundation/inputbox.h"
#include "foundation/settings.h"
#include "layout_check.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;
namespace Attr = TORVE1::SurfaceAttr;

// One element block of SURFACE.INP: the name and the attributes that are not
// empty (CR LF lines; `eol` lets a test write LF files).
std::string block(const std::string& name, const std::map<int, std::string>& attributes,
                  const std::string& eol = "\r\n") {
  // With the 28 attributes a block is 29 lines long, the name included; namesInFile relies on that
  // length.
  std::string text = name + eol;
  for (int j = 1; j <= TORVE1::kElementAttributes; ++j) {
    const auto it = attributes.find(j);
    // An attribute missing from the map is written as a lone TAB, which keeps the later ones at
    // their own line.
    text += "\t" + (it == attributes.end() ? std::string() : it->second) + eol;
  }
  return text;
}

// An opaque wall of construction 1 between outdoor and volume 1, 3 x 2.5 m.
std::map<int, std::string> wall() {
  // Each call returns a new map, so a test may change its copy. Attribute 15 is the construction
  // and 7 and 8 are the front and back volumes; 20 to 28 stay empty, as the wall has neither a
  // window nor a hole.
  return {{1, "0"},  {2, "90"},  {3, "180"}, {4, "0"},   {5, "0"},   {6, "0"},   {7, "0"},  {8, "1"},
          {9, "3"},  {10, "2.5"}, {15, "1"}, {16, "70"}, {17, "70"}, {18, "87"}, {19, "87"}};
}

// A window of type 1 with curtain 2, between outdoor and volume 1.
std::map<int, std::string> window() {
  // Attribute 15 is left out because the main area holds either a construction or a window.
  // Attributes 20 and 21 carry the window type and its curtain.
  return {{1, "0"}, {2, "90"}, {3, "180"}, {4, "1"}, {5, "0"}, {6, "0.8"}, {7, "0"}, {8, "1"},
          {9, "1.2"}, {10, "1.4"}, {16, "70"}, {17, "70"}, {18, "87"}, {19, "87"}, {20, "1"}, {21, "2"}};
}

// Loading applies the section rules to element 1 with storing allowed, so the
// disabled hole sections of a shape other than 2 store their reset values.
std::map<int, std::string> asLoadedFirst(std::map<int, std::string> a) {
  // insert() leaves keys that are already there alone, so an element with hole values of its own
  // would keep them. Use this for element 1 only: the others are not stored by loading, and an
  // expected block for them must go without these four values.
  a.insert({{23, "70"}, {24, "70"}, {25, "87"}, {26, "87"}});
  return a;
}

class SurfaceTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    // Both variables lead into the temporary folder, which keeps the user's own settings out of
    // the tests.
    env.set("HOME", tmp.path().string()).set("CORVANE_REGISTRY", (tmp / "registry.ini").string());
    saved = {TORVE1::ProjectPath, TORVE1::CasePath};
    savedDecimal = TORVE1::DecimalFlag;
    project = tmp / "PROJECT" / "shade";
    caseFolder = project / "base1";
    fs::create_directories(caseFolder);
    TORVE1::ProjectPath = project.string();
    TORVE1::CasePath = caseFolder.string();
    // 2 is the setting with the decimal point. A test that wants the comma sets 1 before it loads
    // the form.
    TORVE1::DecimalFlag = 2;
    // The numbers of these libraries are what the elements store. In the M_Wall list construction
    // n stands at index n + 1, after the entry for none and the shading screen; in the window and
    // curtain lists entry 0 is none and these types follow.
    writeRaw(project / "WALLS.LIB", "1\tBrick wall\r\n\t3\t100\r\n2\tLight wall \r\n\t4\t50\r\n");
    writeRaw(project / "Wndtp.LIB", "1\tDouble\t4\t12\r\n2\tTriple\t4\t12\r\n");
    writeRaw(project / "moveins.lib", "1\t10\t20\t0.5\r\n2\t5\t30\t0.3\r\n");
  }
  void TearDown() override {
    // A test may end with the form loaded or already closed by OK, hence the question first. The
    // form has to go before the paths are put back.
    if (Surface::IsLoaded()) Surface::Unload();
    // Delivers the pending deleteLater events, so that no form of this test lives on into the next
    // one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TORVE1::ProjectPath = saved[0];
    TORVE1::CasePath = saved[1];
    TORVE1::DecimalFlag = savedDecimal;
    ScriptedDialogTest::TearDown();
  }

  // Has to come before Surface::Load, which reads the file.
  void writeSurface(const std::string& text) { writeRaw(caseFolder / "SURFACE.INP", text); }
  std::string surfaceFile() const { return readRaw(caseFolder / "SURFACE.INP"); }
  // The texts of the list rows: the element number filled up to three places, a bar, a blank and
  // the name, as in "1  | South" and "100| E100".
  std::vector<QString> entries(const Surface& s) const {
    std::vector<QString> out;
    for (int i = 0; i < s.SurfList->count(); ++i) out.push_back(s.SurfList->item(i)->text());
    return out;
  }
  // Elements and attributes both count from 1, so attribute k stands at index k - 1 of the result.
  std::vector<std::string> attributes(const Surface& s, int element) const {
    std::vector<std::string> out;
    for (int k = 1; k <= TORVE1::kElementAttributes; ++k) out.push_back(s.Attribute(element, k));
    return out;
  }

  testenv::TempDir tmp;
  testenv::EnvGuard env;
  std::vector<std::string> saved;
  int savedDecimal = 0;
  fs::path project;
  fs::path caseFolder;
};

// Follows a file through the form and back. The first element returns with the reset hole values,
// the second exactly as it was, and every module's mark in THERMAL.INP turns into an X.
TEST_F(SurfaceTest, LoadsTheFileAndOkWritesItBackAndMarksEveryModule) {
  // LF lines and blanks around values: read, then written as CR LF, trimmed.
  auto padded = wall();
  // Blanks around the name and around a value must both be gone in the written file.
  padded[2] = " 90 ";
  writeSurface(block(" South ", padded, "\n") + block("Win", window(), "\n"));
  // Six dashes, one mark for each module; OK has to replace them all.
  writeRaw(caseFolder / "THERMAL.INP", "------\r\n");

  Surface& s = Surface::Load();
  EXPECT_EQ(s.ElementCount(), 2);
  EXPECT_EQ(entries(s), (std::vector<QString>{"1  | South", "2  | Win"}));
  EXPECT_EQ(s.CurrentElement(), 1);
  EXPECT_EQ(s.windowTitle(), "Building element (South)");
  EXPECT_EQ(s.M_Wall->currentText(), "1  | Brick wall");
  EXPECT_FALSE(s.Changed());

  ASSERT_TRUE(s.SelectElement("Win"));
  EXPECT_EQ(s.M_Wind->currentText(), "1  | Double");
  // The curtain library has no names, so the entry shows the number twice.
  EXPECT_EQ(s.M_MovIns->currentText(), "2  | 2");
  // isEnabledTo(&s) leaves the state of the form itself out of the answer and counts the frame and
  // the parents between the two.
  EXPECT_FALSE(s.MainWallFrame->isEnabledTo(&s));
  EXPECT_FALSE(s.Changed()) << "a selection alone changes nothing";

  // OK runs the check, writes the file and unloads the form when all went well, so s must not be
  // used after this line.
  EXPECT_TRUE(s.Command1_Click());
  EXPECT_FALSE(Surface::IsLoaded());
  // The blocks expected here have CR LF ends although the file came with LF alone.
  EXPECT_EQ(surfaceFile(), block("South", asLoadedFirst(wall())) + block("Win", window()));
  EXPECT_EQ(readRaw(caseFolder / "THERMAL.INP").substr(0, 6), "XXXXXX");
}

// A missing file is no error: the form opens with Add as the one list button that works, and the
// shape list stays empty until there is an element to choose for.
TEST_F(SurfaceTest, MissingFileGivesAnEmptyTableAndAddShadeStartsIt) {
  Surface& s = Surface::Load();
  EXPECT_EQ(s.ElementCount(), 0);
  EXPECT_EQ(s.SurfList->count(), 0);
  EXPECT_EQ(s.Shape->count(), 0);
  EXPECT_TRUE(s.Command3D1->isEnabled());
  // These four are Delete, Copy, Insert and Rename; each needs an element to work on.
  for (QPushButton* b : {s.Command3D2, s.Command3D3, s.Command3D4, s.Command3D5}) EXPECT_FALSE(b->isEnabled());
  EXPECT_FALSE(s.Frame3D1->isEnabled());
  EXPECT_TRUE(s.CheckElement()) << "with no element the check passes";

  ASSERT_TRUE(s.AddShade(" Fin1 "));
  EXPECT_EQ(s.ElementCount(), 1);
  EXPECT_EQ(s.CurrentElement(), 1);
  EXPECT_EQ(entries(s), std::vector<QString>{"1  | Fin1"});
  // The first element fills the shape list, which was empty until now.
  EXPECT_EQ(s.Shape->count(), 5);
  EXPECT_TRUE(s.Changed());
  EXPECT_TRUE(s.Frame3D1->isEnabled());
  EXPECT_TRUE(s.Command3D4->isEnabled());
  // Shape 0 at the origin, outdoor on both sides, the shading screen 70/20/87/87.
  const std::vector<std::string> expected = {"0", "", "", "0", "0", "0", "0", "0", "", "", "", "", "", "",
                                             "0", "70", "20", "87", "87", "", "", "", "", "", "", "", "", ""};
  EXPECT_EQ(attributes(s, 1), expected);
  // A screen has no second absorptance. The same box holds its transmittance, 20 here, so the
  // captions change with the construction.
  EXPECT_EQ(s.Label22->text(), "Absorptance:");
  EXPECT_EQ(s.Label23->text(), " % Trans:");
  EXPECT_FALSE(s.MainWinFrame->isEnabledTo(&s));
  // Shape 0 is given by A and B alone, so C is closed.
  EXPECT_TRUE(s.A->isEnabled());
  EXPECT_TRUE(s.B->isEnabled());
  EXPECT_FALSE(s.C->isEnabled());
  EXPECT_EQ(s.Zenith->text(), "0") << "an empty zenith shows 0";
}

TEST_F(SurfaceTest, RemoveShadeFindsTheWholeNameAndEmptiesTheListAtTheEnd) {
  // Fin10 stands before Fin1 on purpose: a search that accepted the beginning of a name would
  // remove the wrong element.
  writeSurface(block("Fin10", wall()) + block("Fin1", wall()) + block("Floor", wall()));
  Surface& s = Surface::Load();

  EXPECT_FALSE(s.RemoveShade("Fin")) << "a part of a name removes nothing";
  EXPECT_EQ(s.ElementCount(), 3);
  EXPECT_FALSE(s.Changed());

  ASSERT_TRUE(s.RemoveShade("Fin1"));
  EXPECT_EQ(entries(s), (std::vector<QString>{"1  | Fin10", "2  | Floor"}));
  // After a removal the first element is the current one, whichever was removed.
  EXPECT_EQ(s.CurrentElement(), 1);
  // Slot 3 lies past the two elements left, and reading it gives an empty name.
  EXPECT_EQ(s.ElementName(3), "");
  // The shape returns to 0 and not to empty, the same start value a new element has.
  EXPECT_EQ(s.Attribute(3, Attr::ShapeIndex), "0") << "the freed slot is reset";
  EXPECT_EQ(s.Attribute(3, Attr::MainConstruction), "");
  EXPECT_TRUE(s.Changed());

  ASSERT_TRUE(s.RemoveShade("Floor"));
  ASSERT_TRUE(s.RemoveShade("Fin10"));
  EXPECT_EQ(s.ElementCount(), 0);
  EXPECT_EQ(s.SurfList->count(), 0);
  EXPECT_EQ(s.Shape->count(), 0);
  EXPECT_FALSE(s.Frame3D1->isEnabled());
  // All four section frames have to be closed too once there is nothing to show.
  for (QGroupBox* g : {s.MainWallFrame, s.MainWinFrame, s.HoleWallFrame, s.HoleWinFrame}) EXPECT_FALSE(g->isEnabled());
  for (QPushButton* b : {s.Command3D2, s.Command3D3, s.Command3D4, s.Command3D5}) EXPECT_FALSE(b->isEnabled());

  ASSERT_TRUE(s.AddShade("New"));
  EXPECT_EQ(s.Shape->count(), 5);
  s.A->setText("2");
  // Setting the text does not store it; DoSurfaceInput puts the value into the attribute. Without
  // both dimensions the check behind OK would refuse the new element.
  s.DoSurfaceInput(s.A, Attr::DimA);
  s.B->setText("1");
  s.DoSurfaceInput(s.B, Attr::DimB);
  EXPECT_TRUE(s.Command1_Click());
  // No attributes 23 to 26 here, unlike in asLoadedFirst: those resets are stored while loading
  // element 1, and this element was added to an open form.
  EXPECT_EQ(surfaceFile(), block("New", {{1, "0"}, {4, "0"}, {5, "0"}, {6, "0"}, {7, "0"}, {8, "0"}, {9, "2"},
                                         {10, "1"}, {15, "0"}, {16, "70"}, {17, "20"}, {18, "87"}, {19, "87"}}));
}

// At 100 elements the buttons Add and Insert are closed and AddShade refuses with a message.
// AddShade goes by the count and not by the state of the button, so one removal is enough for it
// to work again.
TEST_F(SurfaceTest, HundredElementsIsTheLimit) {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += block("E" + std::to_string(i), wall());
  writeSurface(text);
  Surface& s = Surface::Load();
  ASSERT_EQ(s.ElementCount(), 100);
  // The number takes three places, so the bars stay in one column from 7 to 100.
  EXPECT_EQ(s.SurfList->item(6)->text(), "7  | E7");
  EXPECT_EQ(s.SurfList->item(99)->text(), "100| E100");
  EXPECT_FALSE(s.Command3D1->isEnabled());
  EXPECT_FALSE(s.Command3D4->isEnabled());

  // The answer is queued first, because AddShade opens the box before it returns.
  script().answerMessage(Dialogs::vbOK, Surface::kLimitMessage);
  EXPECT_FALSE(s.AddShade("Extra"));
  EXPECT_EQ(s.ElementCount(), 100);
  // -1 is the answer for a name that is not in the table.
  EXPECT_EQ(s.FindElement("Extra"), -1);

  ASSERT_TRUE(s.RemoveShade("E100"));
  EXPECT_EQ(s.ElementCount(), 99);
  EXPECT_FALSE(s.Command3D1->isEnabled()) << "Add returns only with the next load";
  ASSERT_TRUE(s.AddShade("Extra"));
  EXPECT_EQ(s.ElementCount(), 100);
  EXPECT_EQ(s.SurfList->item(99)->text(), "100| Extra");
  EXPECT_FALSE(s.Command3D4->isEnabled());
}

// Each way of storing, by DoSurfaceInput or by Enter in a box, must reach element 2 and leave
// element 1 as it was loaded.
TEST_F(SurfaceTest, StoresGoToTheCurrentElementOnly) {
  writeSurface(block("South", wall()) + block("North", wall()));
  Surface& s = Surface::Load();
  ASSERT_TRUE(s.SelectElement("North"));

  s.Zenith->setText(" 45 ");
  // The blanks typed around the number are not stored: " 45 " becomes "45".
  s.DoSurfaceInput(s.Zenith, Attr::ZenithAngle);
  s.Label43->setText("-1");
  // The attribute number is negative in this call; the value still lands in FrontVolume itself, as
  // the test reads it below.
  s.DoSurfaceInput(s.Label43, -Attr::FrontVolume);
  s.M_AbsF->setText("55");
  // Any key but Enter leaves the attribute alone; 13 is the code of Enter.
  s.M_AbsF_KeyPress('a');
  EXPECT_EQ(s.Attribute(2, Attr::MainAbsFront), "70") << "only Enter stores";
  s.M_AbsF_KeyPress(13);
  s.M_EmmB->setText("80");
  s.M_EmmB_KeyPress(13);

  EXPECT_EQ(s.Attribute(2, Attr::ZenithAngle), "45");
  EXPECT_EQ(s.Attribute(2, Attr::FrontVolume), "-1");
  EXPECT_EQ(s.Attribute(2, Attr::MainAbsFront), "55");
  EXPECT_EQ(s.Attribute(2, Attr::MainEmmBack), "80");
  EXPECT_TRUE(s.Changed());
  // Element 1 is compared over all its attributes, so a store that went astray shows with the
  // number of the attribute it hit.
  const auto first = asLoadedFirst(wall());
  for (int k = 1; k <= TORVE1::kElementAttributes; ++k) {
    const auto it = first.find(k);
    EXPECT_EQ(s.Attribute(1, k), it == first.end() ? "" : it->second) << "attribute " << k;
  }

  // Showing another element fills the boxes without storing anything.
  s.Zenith->setText("30");  // typed but not stored
  // The typed 30 is a valid zenith, so the check does not stop the selection. The text is then
  // lost, and element 2 still has 45 when it is shown again.
  ASSERT_TRUE(s.SelectElement("South"));
  EXPECT_EQ(s.Zenith->text(), "90");
  EXPECT_EQ(s.Attribute(2, Attr::ZenithAngle), "45");
  ASSERT_TRUE(s.SelectElement("North"));
  EXPECT_EQ(s.Zenith->text(), "45");
  EXPECT_EQ(s.Label43->text(), "-1");
}

// Ground is volume -1, and nothing is entered for a face against the ground. This closes the front
// boxes of both the main area and the hole, whatever construction is chosen.
TEST_F(SurfaceTest, GroundOnTheFrontDisablesTheFrontFaceBoxes) {
  writeSurface(block("Floor", wall()));
  Surface& s = Surface::Load();
  s.front->setCurrentIndex(1);  // "Ground"
  // The choice shows in the label at once, but it reaches the attribute when the list loses the
  // focus.
  EXPECT_EQ(s.Label43->text(), "-1");
  s.front_LostFocus();
  EXPECT_EQ(s.Attribute(1, Attr::FrontVolume), "-1");
  for (QLineEdit* b : {s.M_AbsF, s.M_EmmF, s.H_AbsF, s.H_EmmF}) EXPECT_FALSE(b->isEnabledTo(&s));
  // The back face does not touch the ground, so its boxes stay open.
  EXPECT_TRUE(s.M_AbsB->isEnabledTo(&s));
  // From index 2 on, the list index is one more than the volume: 4 - 1 = 3.
  s.back->setCurrentIndex(4);  // "Volume 3"
  s.back_LostFocus();
  EXPECT_EQ(s.Attribute(1, Attr::BackVolume), "3");
}

// Construction and window type exclude each other. Choosing one by code empties the other, closes
// its frame and resets what belonged to it; the boxes follow the choice at once, without Enter or
// a change of focus.
TEST_F(SurfaceTest, MainAreaIsEitherAConstructionOrAWindow) {
  writeSurface(block("Win", window()));
  Surface& s = Surface::Load();
  EXPECT_TRUE(s.MainWinFrame->isEnabledTo(&s));
  EXPECT_FALSE(s.MainWallFrame->isEnabledTo(&s));

  // Another window type always removes the curtain.
  s.M_Wind->setCurrentIndex(2);
  EXPECT_EQ(s.Attribute(1, Attr::MainWindowType), "2");
  EXPECT_EQ(s.Attribute(1, Attr::MainCurtainType), "");
  EXPECT_EQ(s.M_MovIns->currentIndex(), 0);
  s.M_MovIns->setCurrentIndex(1);
  EXPECT_EQ(s.Attribute(1, Attr::MainCurtainType), "1");

  // Code may choose a construction for a window element: the window goes.
  s.M_Wall->setCurrentIndex(3);
  EXPECT_EQ(s.Attribute(1, Attr::MainConstruction), "2");
  EXPECT_EQ(s.Attribute(1, Attr::MainWindowType), "");
  EXPECT_EQ(s.Attribute(1, Attr::MainCurtainType), "");
  EXPECT_FALSE(s.MainWinFrame->isEnabledTo(&s));
  // An ordinary construction has 70 at the back, and the caption names the front again.
  EXPECT_EQ(s.M_AbsB->text(), "70");
  EXPECT_EQ(s.Label22->text(), "Absorptance front:");

  // The screen puts its transmittance of 20 where a wall has the back absorptance of 70.
  s.M_Wall->setCurrentIndex(1);  // the shading screen
  EXPECT_EQ(s.Attribute(1, Attr::MainAbsBack), "20");
  EXPECT_EQ(s.Label23->text(), " % Trans:");

  // And a window type for a construction element: the construction goes and
  // its boxes return to 70, 70, 87, 87.
  s.M_Wall->setCurrentIndex(0);
  EXPECT_TRUE(s.MainWinFrame->isEnabledTo(&s));
  // Stores a value other than 70, so the reset that follows can be told from a value nobody
  // touched.
  s.M_AbsF->setText("30");
  s.M_AbsF_KeyPress(13);
  s.M_Wind->setCurrentIndex(1);
  EXPECT_EQ(s.Attribute(1, Attr::MainWindowType), "1");
  EXPECT_EQ(s.Attribute(1, Attr::MainConstruction), "");
  EXPECT_FALSE(s.MainWallFrame->isEnabledTo(&s));
  const std::vector<std::string> boxes = {s.Attribute(1, 16), s.Attribute(1, 17), s.Attribute(1, 18),
                                          s.Attribute(1, 19)};
  // The stored 30 has gone back to 70.
  EXPECT_EQ(boxes, (std::vector<std::string>{"70", "70", "87", "87"}));
}

// The form with the delivered project's window types, whose names are far
// longer than the lists are wide: each list drops down wide enough for its
// entries, and every caption shows whole.
TEST_F(SurfaceTest, PictureWithTheDeliveredWindowTypes) {
  // Replaces the library from SetUp and so has to come before the load. Type 8 is the third line,
  // which puts it at index 3: a list position is not the library number.
  writeRaw(project / "Wndtp.LIB",
           "1\tDouble_clear_4-12-4_air\t2\r\n7\tTriple_clear_4-12-4-12-4_air\t3\r\n"
           "8\tTriple_lowe_4-16-4-16-4_argon\t3\r\n");
  auto longType = window();
  longType[Attr::MainWindowType] = "8";
  writeSurface(block("Window with a long type name", longType));
  Surface& s = Surface::Load();
  s.show();
  // Showing and laying out the form take events, which must be handled before the picture is
  // taken.
  QCoreApplication::processEvents();
  EXPECT_EQ(s.M_Wind->itemText(3), "8  | Triple_lowe_4-16-4-16-4_argon");
  // The picture goes to the build folder for a person to look at; a failed save fails the test.
  EXPECT_TRUE(s.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "surface_form.png").string())));
  corvane::test::ExpectSoundLayout(s, "surface_form.png");
  // The lists are sized as they drop down, for what they hold then.
  s.M_Wind->showPopup();
  QCoreApplication::processEvents();
  const QFontMetrics metrics(s.M_Wind->view()->font());
  // The width is measured in the font of the drop-down view itself, and the longest of the three
  // names is the one compared.
  EXPECT_GT(s.M_Wind->view()->viewport()->width(), metrics.horizontalAdvance(s.M_Wind->itemText(3)));
  // The open list is a window of its own, so a picture of the form would not contain it.
  EXPECT_TRUE(s.M_Wind->view()->window()->grab().save(
      QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "surface_form_window_types.png").string())));
  s.M_Wind->hidePopup();
}

// Shape 2 is the one with a hole. When the element leaves it, the hole's construction, window and
// curtain are emptied and its four surface values return to 70, 70, 87 and 87, so no trace of the
// hole reaches the file.
TEST_F(SurfaceTest, LeavingTheHoleShapeEmptiesTheHole) {
  auto holed = wall();
  holed[1] = "2";
  // Attributes 11 to 14 are the boxes C, D, E and F: a hole of 1 x 1 m at 1.5, 1.5.
  holed[11] = "1";
  holed[12] = "1";
  holed[13] = "1.5";
  holed[14] = "1.5";
  // Attributes 27 and 28 are the window type and the curtain of the hole. With a window there the
  // frame for its construction is closed.
  holed[27] = "2";
  holed[28] = "1";
  writeSurface(block("Holed", holed));
  Surface& s = Surface::Load();
  EXPECT_TRUE(s.HoleWinFrame->isEnabledTo(&s));
  EXPECT_FALSE(s.HoleWallFrame->isEnabledTo(&s));
  EXPECT_EQ(s.H_MovIns->currentText(), "1  | 1");
  EXPECT_TRUE(s.F->isEnabled());

  // The list index is the shape number itself, and the change is stored at once.
  s.Shape->setCurrentIndex(0);
  EXPECT_EQ(s.Attribute(1, Attr::ShapeIndex), "0");
  EXPECT_EQ(s.Attribute(1, Attr::HoleConstruction), "");
  EXPECT_EQ(s.Attribute(1, Attr::HoleWindowType), "");
  EXPECT_EQ(s.Attribute(1, Attr::HoleCurtainType), "");
  const std::vector<std::string> hole = {s.Attribute(1, 23), s.Attribute(1, 24), s.Attribute(1, 25),
                                         s.Attribute(1, 26)};
  EXPECT_EQ(hole, (std::vector<std::string>{"70", "70", "87", "87"}));
  EXPECT_FALSE(s.HoleWallFrame->isEnabledTo(&s));
  EXPECT_FALSE(s.HoleWinFrame->isEnabledTo(&s));
  EXPECT_FALSE(s.C->isEnabled());
}

// The value is stored first and refused afterwards: the table may hold 200, but OK runs the check
// before it touches either file.
TEST_F(SurfaceTest, AFailedCheckWritesNothing) {
  writeSurface(block("South", wall()));
  writeRaw(caseFolder / "THERMAL.INP", "------\r\n");
  const std::string before = surfaceFile();
  Surface& s = Surface::Load();
  s.Zenith->setText("200");
  s.DoSurfaceInput(s.Zenith, Attr::ZenithAngle);
  script().answerMessage(Dialogs::vbOK, "Zenith");
  EXPECT_FALSE(s.Command1_Click());
  EXPECT_TRUE(Surface::IsLoaded());
  // Compared byte for byte with the text from before the load.
  EXPECT_EQ(surfaceFile(), before);
  EXPECT_EQ(readRaw(caseFolder / "THERMAL.INP"), "------\r\n");

  // The refused element also stays current when another is asked for.
  script().answerMessage(Dialogs::vbOK, "Zenith");
  // AddShade checks the element it would leave, so the same bad zenith stops it, and it needs an
  // answer of its own.
  EXPECT_FALSE(s.AddShade("Fin"));
  EXPECT_EQ(s.ElementCount(), 1);
}

// RemoveShade has to select the element it removes, and the selection first checks the one being
// left. The wall shown fails with A = 0, so North stays in the table.
TEST_F(SurfaceTest, RefusedSelectionKeepsTheCurrentElementAndRemovesNothing) {
  writeSurface(block("South", wall()) + block("North", wall()));
  Surface& s = Surface::Load();
  s.A->setText("0");
  script().answerMessage(Dialogs::vbOK, "A must be a value (0 - 1099.98)");
  EXPECT_FALSE(s.RemoveShade("North"));
  EXPECT_EQ(s.ElementCount(), 2);
  EXPECT_EQ(s.CurrentElement(), 1);
  // Rows count from 0 and elements from 1, so this is still South.
  EXPECT_EQ(s.SurfList->currentRow(), 0);
  EXPECT_EQ(s.A->text(), "0") << "the typed text stays";
}

// The library holds the types 1 and 2 and the element asks for 7. The number must survive loading
// and OK, so that the file does not lose it.
TEST_F(SurfaceTest, UnknownLibraryNumberIsReportedAndKept) {
  auto missing = window();
  missing[20] = "7";
  missing[21] = "";
  writeSurface(block("Win", missing));
  // The box opens during the load, so its answer has to be queued before.
  script().answerMessage(Dialogs::vbOK, "Error in GetListIndex");
  Surface& s = Surface::Load();
  ASSERT_EQ(script().shown().size(), 1u);
  EXPECT_EQ(script().shown()[0].title, "FATAL ERROR");
  // -1 is no entry at all, which differs from entry 0, the choice of no window.
  EXPECT_EQ(s.M_Wind->currentIndex(), -1);
  EXPECT_EQ(s.Attribute(1, Attr::MainWindowType), "7");
  // The unknown number does not make the check fail, and the form writes it back as it was.
  EXPECT_TRUE(s.Command1_Click());
  EXPECT_EQ(surfaceFile(), block("Win", asLoadedFirst(missing)));
}

TEST_F(SurfaceTest, DamagedFileIsReportedAndEmptyNameLinesAreDropped) {
  // An empty name line holds no element; a block cut short keeps what it has.
  std::string cut = block("Last", wall());
  // Six is the length of the text searched for: a TAB, three digits, CR and LF. The file thus ends
  // after the whole azimuth line, with the name and three attributes.
  cut.resize(cut.find("\t180\r\n") + 6);
  // The empty line stands where a name is expected. It must cost one line and not a block of 29,
  // or the attributes of Second would be read from the wrong lines.
  writeSurface(block("First", wall()) + "\r\n" + block("Second", wall()) + cut);
  script().answerMessage(Dialogs::vbOK, "SURFACE.INP line");
  Surface& s = Surface::Load();
  // The findings can also be read from the form after the box is closed.
  EXPECT_FALSE(s.LoadProblems().empty());
  EXPECT_EQ(entries(s), (std::vector<QString>{"1  | First", "2  | Second", "3  | Last"}));
  ASSERT_TRUE(s.SelectElement("Second"));
  EXPECT_EQ(s.CurrentElement(), 2);
  // Shows that reading was back in step after the empty line.
  EXPECT_EQ(s.Attribute(2, Attr::ZenithAngle), "90");
  EXPECT_EQ(s.Attribute(3, Attr::AzimuthAngle), "180");
  // The first attribute past the cut is empty and did not take a value from another element.
  EXPECT_EQ(s.Attribute(3, Attr::CornerX), "");
}


// ---- The shown dialog: list buttons, Cancel, typed numbers ---------------------

class SurfaceDialogTest : public SurfaceTest {
 protected:
  // The next input box: checks its title, prompt and length, types `text`
  // and presses OK (or Cancel when `cancel`).
  void typeName(const QString& text, const QString& title, const QString& prompt = QStringLiteral("Type name"),
                bool cancel = false) {
    // The handler runs when the input box opens, so typeName has to be called before the click
    // that opens it. The captures are copies because typeName has returned by then and its
    // arguments are gone.
    script().onModal(QStringLiteral("InpBox"), [=](QDialog& form) {
      auto* box = dynamic_cast<InpBox*>(&form);
      // If another form opened, the handler stops here and does not use a null pointer.
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), title);
      EXPECT_EQ(box->Label1->text(), prompt);
      // The box must open empty for Rename as well, without the old name in it.
      EXPECT_EQ(box->Text1->text(), "");
      EXPECT_EQ(box->Text1->maxLength(), 10);
      box->Text1->setText(text);
      // Command1 is OK and Command2 is Cancel. One of them has to be pressed to end the modal box
      // and let the click that opened it go on.
      cancel ? box->Command2_Click() : box->Command1_Click();
    });
  }
  // Makes the current element pass the check: ground in front, volume 1
  // behind, construction 1, A x B.
  static void fillOpaque(Surface& s, const char* a, const char* b) {
    // Index 1 is the ground. The volume is stored by the LostFocus call and not by the choice in
    // the list, so the two belong together.
    s.front->setCurrentIndex(1);
    s.front_LostFocus();
    s.back->setCurrentIndex(2);
    s.back_LostFocus();
    // Index 2 is construction 1, and choosing it also stores 70, 70, 87 and 87 for the two faces.
    s.M_Wall->setCurrentIndex(2);
    s.A->setText(QString::fromLatin1(a));
    s.DoSurfaceInput(s.A, Attr::DimA);
    s.B->setText(QString::fromLatin1(b));
    s.DoSurfaceInput(s.B, Attr::DimB);
  }
  std::vector<std::string> namesInFile() const {
    std::vector<std::string> out;
    const auto lines = testenv::splitLines(surfaceFile());
    for (std::size_t i = 0; i < lines.size(); i += 29) out.push_back(lines[i]);
    return out;
  }
  std::string sixWalls() const {
    std::string text;
    for (int i = 1; i <= 6; ++i) text += block("E" + std::to_string(i), wall());
    return text;
  }
};

// The attributes a filled-in new element has after fillOpaque(.., "4", "3").
std::map<int, std::string> filledFloor() {
  // Attributes 2 and 3 are missing because nobody enters the angles: the boxes pass the check
  // while the attributes stay empty. 7 is the ground in front.
  return {{1, "0"},   {4, "0"},   {5, "0"},   {6, "0"},   {7, "-1"},  {8, "1"},  {9, "4"}, {10, "3"},
          {15, "1"}, {16, "70"}, {17, "70"}, {18, "87"}, {19, "87"}};
}

// Takes one form through Add, Copy and Insert and then reads the order of the names in the file.
// Each new element starts incomplete, and the check holds it in place until fillOpaque has given
// it its values.
TEST_F(SurfaceDialogTest, AddCopyAndInsertReachTheFileAfterOk) {
  writeSurface(sixWalls());
  writeRaw(caseFolder / "THERMAL.INP", "------\r\n");
  Surface& s = Surface::Load();

  // The blanks around the name are typed here and must be gone in the list.
  typeName(QStringLiteral(" Floor "), QStringLiteral("Add building element"));
  s.Command3D1_Click();
  ASSERT_EQ(s.ElementCount(), 7);
  EXPECT_EQ(s.SurfList->item(6)->text(), "7  | Floor");
  EXPECT_EQ(s.CurrentElement(), 7);
  EXPECT_EQ(s.SurfList->currentRow(), 6);
  EXPECT_EQ(s.windowTitle(), "Building element (Floor)");
  EXPECT_TRUE(s.Changed());
  // A new element from the dialog has less than one from AddShade: neither volumes nor a
  // construction nor surface values. This is why it cannot pass the check before the user fills it
  // in.
  const std::vector<std::string> reset = {"0", "", "", "0", "0", "0", "", "", "", "", "", "", "", "",
                                          "",  "", "", "",  "",  "",  "", "", "", "", "", "", "", ""};
  EXPECT_EQ(attributes(s, 7), reset);
  EXPECT_EQ(s.front->currentIndex(), 0) << "a new element has no volumes yet";

  // Copy refuses while the new element fails its check, and asks nothing.
  script().answerMessage(Dialogs::vbOK, "Fram måste vara ett värde");
  // No name is queued for this click, as the failing check ends Copy before it would ask for one.
  s.Command3D3_Click();
  EXPECT_EQ(s.ElementCount(), 7);

  fillOpaque(s, "4", "3");
  typeName(QStringLiteral("Ceil"), QStringLiteral("Copy building element"), QStringLiteral("Type target surface"));
  s.Command3D3_Click();
  ASSERT_EQ(s.ElementCount(), 8);
  EXPECT_EQ(s.SurfList->item(7)->text(), "8  | Ceil");
  EXPECT_EQ(s.CurrentElement(), 8);
  // All 28 attributes agree, and the copy stands at the end of the list and is the current
  // element.
  EXPECT_EQ(attributes(s, 8), attributes(s, 7));
  EXPECT_EQ(s.A->text(), "4") << "the copy is shown";

  // Insert puts the new element in the current one's place.
  ASSERT_TRUE(s.SelectElement("E2"));
  typeName(QStringLiteral("Ins"), QStringLiteral("Insert building element"));
  // Insert pushes E2 from place 2 to 3 and everything behind it one up, Floor from 7 to 8. The new
  // element has the same empty start values as one from Add.
  s.Command3D4_Click();
  ASSERT_EQ(s.ElementCount(), 9);
  EXPECT_EQ(s.CurrentElement(), 2);
  EXPECT_EQ(s.SurfList->item(1)->text(), "2  | Ins");
  EXPECT_EQ(s.SurfList->item(2)->text(), "3  | E2");
  EXPECT_EQ(s.SurfList->item(7)->text(), "8  | Floor");
  EXPECT_EQ(attributes(s, 2), reset);
  EXPECT_EQ(s.Attribute(3, Attr::DimA), "3") << "E2 moved up with its attributes";

  // OK refuses the unfinished new element, then writes everything in order.
  script().answerMessage(Dialogs::vbOK, "Bak måste vara ett värde");
  EXPECT_FALSE(s.Command1_Click());
  EXPECT_EQ(readRaw(caseFolder / "THERMAL.INP"), "------\r\n");
  // The current element is still Ins, so these values go to it and not to E2.
  fillOpaque(s, "2", "1");
  EXPECT_TRUE(s.Command1_Click());
  EXPECT_EQ(namesInFile(),
            (std::vector<std::string>{"E1", "Ins", "E2", "E3", "E4", "E5", "E6", "Floor", "Ceil"}));
  const std::string file = surfaceFile();
  // Finding the two blocks joined shows that they follow each other with nothing between them.
  EXPECT_NE(file.find(block("Floor", filledFloor()) + block("Ceil", filledFloor())), std::string::npos);
  EXPECT_EQ(readRaw(caseFolder / "THERMAL.INP").substr(0, 6), "XXXXXX");
}

// Each refused name must leave the table and the changed mark alone, so every row starts from the
// same single element.
TEST_F(SurfaceDialogTest, NamesThatCannotBeKeptAreRefusedWithAMessage) {
  writeSurface(block("South", wall()));
  struct Row {
    const char* what;
    QString typed;
    // The first row has no message because an empty box counts like Cancel. Blanks alone are
    // different: something was typed, and the user is told why it cannot be used.
    const char* message;  // empty: the operation ends without a word
  };
  const std::vector<Row> rows = {
      {"empty box (or Cancel)", QString(), ""},
      {"blanks only", QStringLiteral("   "), "The name of a building element cannot be empty"},
      {"a TAB", QStringLiteral("Fin\t1"),
       "The name of a building element cannot hold a TAB, a line break or another control character"},
      {"a line break", QStringLiteral("Fin\n1"),
       "The name of a building element cannot hold a TAB, a line break or another control character"},
      {"outside Windows-1252", QString::fromUtf8("Fönster\u0416"),
       "The name of a building element cannot hold the character \"\u0416\""},
      {"an existing name with blanks", QStringLiteral(" South "), Surface::kSameNameMessage},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Surface& s = Surface::Load();
    const std::size_t before = script().shown().size();
    typeName(row.typed, QStringLiteral("Add building element"));
    // The first character is tested, so an empty text queues no answer.
    if (*row.message) script().answerMessage(Dialogs::vbOK, QString::fromUtf8(row.message));
    s.Command3D1_Click();
    EXPECT_EQ(s.ElementCount(), 1);
    EXPECT_FALSE(s.Changed());
    const auto& shown = script().shown();
    // Counts the input box too: 1 when nothing more is said, 2 when a message follows.
    ASSERT_EQ(shown.size(), before + (*row.message ? 2 : 1));
    if (*row.message) {
      EXPECT_EQ(shown.back().prompt, QString::fromUtf8(row.message));
      EXPECT_EQ(shown.back().title, "MESSAGE");
      EXPECT_EQ(shown.back().style, Dialogs::vbExclamation);
    }
  }
  // A Cancel in the input box ends Add too; a name that is fine but for its
  // case is another name.
  Surface& s = Surface::Load();
  // The name typed is a good one, so it is the Cancel and not the name that keeps the element out.
  typeName(QStringLiteral("Fin"), QStringLiteral("Add building element"), QStringLiteral("Type name"), true);
  s.Command3D1_Click();
  EXPECT_EQ(s.ElementCount(), 1);
  // Names are compared with their case, so "south" may stand beside "South".
  typeName(QStringLiteral("south"), QStringLiteral("Add building element"));
  s.Command3D1_Click();
  EXPECT_EQ(s.ElementCount(), 2);
  EXPECT_EQ(s.SurfList->item(1)->text(), "2  | south");
}

// Rename changes the name alone. It runs no check and does not fill the boxes again, so a value
// that was typed but not stored stays as it is.
TEST_F(SurfaceDialogTest, RenameKeepsTheAttributesAndRefusesATakenName) {
  writeSurface(block("South", wall()) + block("Win", window()));
  Surface& s = Surface::Load();
  ASSERT_TRUE(s.SelectElement("Win"));

  typeName(QStringLiteral("South"), QStringLiteral("Rename building element"));
  script().answerMessage(Dialogs::vbOK, Surface::kSameNameMessage);
  s.Command3D5_Click();
  EXPECT_EQ(s.SurfList->item(1)->text(), "2  | Win");
  // The refused name leaves the form unchanged, which matters for the question Cancel asks.
  EXPECT_FALSE(s.Changed());

  // No check runs before a rename: an element that fails may be renamed.
  s.A->setText("0");
  typeName(QStringLiteral(" Door "), QStringLiteral("Rename building element"));
  s.Command3D5_Click();
  EXPECT_EQ(s.SurfList->item(1)->text(), "2  | Door");
  EXPECT_EQ(s.SurfList->currentRow(), 1);
  EXPECT_EQ(s.windowTitle(), "Building element (Door)");
  EXPECT_EQ(s.A->text(), "0") << "the element stays shown as typed";
  EXPECT_TRUE(s.Changed());

  // 1.2 is the side the element was loaded with, so OK accepts it and the written block equals
  // window().
  s.A->setText("1.2");
  EXPECT_TRUE(s.Command1_Click());
  EXPECT_EQ(surfaceFile(), block("South", asLoadedFirst(wall())) + block("Door", window()));
}

TEST_F(SurfaceDialogTest, DeleteAsksWithTheWholeEntryAndRemovesOnYes) {
  // OWleft is an element the frame and device forms measure against; Delete
  // removes it like any other once the user confirms.
  writeSurface(block("South", wall()) + block("OWleft", wall()) + block("North", wall()));
  writeRaw(caseFolder / "THERMAL.INP", "------\r\n");
  Surface& s = Surface::Load();
  ASSERT_TRUE(s.SelectElement("OWleft"));

  // No leaves all elements and the changed mark alone.
  script().answerMessage(Dialogs::vbNo, "OWleft");
  s.Command3D2_Click();
  EXPECT_EQ(s.ElementCount(), 3);
  EXPECT_FALSE(s.Changed());
  ASSERT_FALSE(script().shown().empty());
  // The question holds the list entry with its number, so the user sees which row is meant.
  EXPECT_EQ(script().shown().back().prompt, "Do you want to delete the surface 2  | OWleft  ?");
  EXPECT_EQ(script().shown().back().title, "Delete building element");
  // The buttons and the icon are added up into one style value.
  EXPECT_EQ(script().shown().back().style, Dialogs::vbYesNo + Dialogs::vbQuestion);

  // No check runs before a delete.
  s.Zenith->setText("999");
  script().answerMessage(Dialogs::vbYes, "OWleft");
  s.Command3D2_Click();
  EXPECT_EQ(entries(s), (std::vector<QString>{"1  | South", "2  | North"}));
  // The first element becomes the current one, not the one that moved into the freed place.
  EXPECT_EQ(s.CurrentElement(), 1);
  EXPECT_EQ(s.windowTitle(), "Building element (South)");
  EXPECT_TRUE(s.Changed());
  // The typed 999 is gone with the removed element, and South passes.
  EXPECT_TRUE(s.Command1_Click());
  EXPECT_EQ(namesInFile(), (std::vector<std::string>{"South", "North"}));
  EXPECT_EQ(readRaw(caseFolder / "THERMAL.INP").substr(0, 6), "XXXXXX");
}

// Deleting the last element brings the form to the same state as a missing file, and Add has to
// lead back out of it.
TEST_F(SurfaceDialogTest, DeletingTheLastElementLeavesOnlyAdd) {
  writeSurface(block("Only", wall()));
  Surface& s = Surface::Load();
  script().answerMessage(Dialogs::vbYes, "1  | Only");
  s.Command3D2_Click();
  EXPECT_EQ(s.ElementCount(), 0);
  EXPECT_EQ(s.SurfList->count(), 0);
  EXPECT_EQ(s.Shape->count(), 0);
  EXPECT_FALSE(s.Frame3D1->isEnabled());
  EXPECT_TRUE(s.Command3D1->isEnabled());
  for (QPushButton* b : {s.Command3D2, s.Command3D3, s.Command3D4, s.Command3D5}) EXPECT_FALSE(b->isEnabled());

  // Add on the empty list asks no check and fills the shape list again.
  typeName(QStringLiteral("New"), QStringLiteral("Add building element"));
  // There is no element to leave, so no check runs; one would have nothing to judge.
  s.Command3D1_Click();
  EXPECT_EQ(entries(s), std::vector<QString>{"1  | New"});
  EXPECT_EQ(s.Shape->count(), 5);
  EXPECT_EQ(s.Shape->currentIndex(), 0);
  EXPECT_TRUE(s.Frame3D1->isEnabled());
  // Here even Insert is open again, as the list is far from its limit.
  for (QPushButton* b : {s.Command3D2, s.Command3D3, s.Command3D4, s.Command3D5}) EXPECT_TRUE(b->isEnabled());
}

TEST_F(SurfaceDialogTest, CopyAtTheLimitCopiesNothing) {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += block("E" + std::to_string(i), wall());
  writeSurface(text);
  Surface& s = Surface::Load();
  // No input box is queued: the limit is tested before a name is asked for.
  script().answerMessage(Dialogs::vbOK, Surface::kLimitMessage);
  s.Command3D3_Click();  // Copy stays enabled at 100, as designed
  EXPECT_EQ(s.ElementCount(), 100);
  EXPECT_FALSE(s.Changed());
}

// Runs through the possible answers. Yes goes the way of OK, so a failing check keeps the form
// open and both files untouched; No closes it and drops the changes.
TEST_F(SurfaceDialogTest, CancelAsksOnlyAfterAChangeAndFollowsTheAnswer) {
  const std::string original = block("South", wall());
  struct Row {
    const char* what;
    bool change;
    int answer;             // 0: no question expected
    const char* zenith;     // the typed zenith
    bool staysLoaded;
    bool written;
  };
  const std::vector<Row> rows = {
      {"no change", false, 0, "90", false, false},
      {"No", true, Dialogs::vbNo, "45", false, false},
      {"Cancel", true, Dialogs::vbCancel, "45", true, false},
      {"Yes", true, Dialogs::vbYes, "45", false, true},
      {"Yes with a failing check", true, Dialogs::vbYes, "400", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Written anew for each row, because the row with Yes changes both files.
    writeSurface(original);
    writeRaw(caseFolder / "THERMAL.INP", "------\r\n");
    Surface& s = Surface::Load();
    if (row.change) {
      s.Zenith->setText(QString::fromLatin1(row.zenith));
      s.DoSurfaceInput(s.Zenith, Attr::ZenithAngle);
    }
    const std::size_t before = script().shown().size();
    // Queued in the order the boxes open: the question first, then the message of the check that
    // Yes starts.
    if (row.answer) script().answerMessage(row.answer, "Do you want to save changes ?");
    if (std::string(row.zenith) == "400") script().answerMessage(Dialogs::vbOK, "Zenith");
    s.Command2_Click();
    if (row.answer) {
      ASSERT_GT(script().shown().size(), before);
      // Index before is the first box of this row. The last one may be the message of the check
      // instead.
      const auto& question = script().shown()[before];
      EXPECT_EQ(question.prompt, "SURFACES\r\rDo you want to save changes ?");
      EXPECT_EQ(question.title, "CORVANE");
      EXPECT_EQ(question.style, Dialogs::vbYesNoCancel + Dialogs::vbExclamation);
    } else {
      EXPECT_EQ(script().shown().size(), before);
    }
    EXPECT_EQ(Surface::IsLoaded(), row.staysLoaded);
    auto saved = asLoadedFirst(wall());
    // In the row without a change this is 90, the value the wall has anyway.
    saved[Attr::ZenithAngle] = row.zenith;
    EXPECT_EQ(surfaceFile(), row.written ? block("South", saved) : original);
    EXPECT_EQ(readRaw(caseFolder / "THERMAL.INP").substr(0, 6), row.written ? "XXXXXX" : "------");
    // Two rows leave the form open, and the next row has to load its own file into a new one.
    if (Surface::IsLoaded()) Surface::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Esc runs the same Cancel.
  writeSurface(original);
  Surface& s = Surface::Load();
  // Typed and not stored, yet the question comes: the text in the box already counts as a change.
  s.Zenith->setText("45");
  script().answerMessage(Dialogs::vbCancel, "SURFACES");
  // Qt calls reject() when Esc is pressed in a dialog, so this stands for the key.
  s.reject();
  EXPECT_TRUE(Surface::IsLoaded());
}

// Values are kept with a point whatever the user's separator is, so the file reads the same under
// either setting. The conversion takes place on storing, and only when the comma is that
// separator.
TEST_F(SurfaceDialogTest, TypedDecimalCommaIsStoredWithAPoint) {
  writeSurface(block("South", wall()));
  // Set before the load, in place of the 2 from SetUp.
  TORVE1::DecimalFlag = 1;
  Surface& s = Surface::Load();
  s.B->setText("2,75");
  // "2,75" is stored as "2.75", while the box may go on showing the comma.
  s.DoSurfaceInput(s.B, Attr::DimB);
  s.M_AbsF->setText("62,5");
  // Enter in a box converts the comma in the same way: 62,5 becomes 62.5.
  s.M_AbsF_KeyPress(13);
  EXPECT_EQ(s.Attribute(1, Attr::DimB), "2.75");
  EXPECT_EQ(s.Attribute(1, Attr::MainAbsFront), "62.5");
  EXPECT_TRUE(s.CheckElement()) << "the comma is the user's separator";
  EXPECT_TRUE(s.Command1_Click());
  auto saved = asLoadedFirst(wall());
  saved[Attr::DimB] = "2.75";
  saved[Attr::MainAbsFront] = "62.5";
  EXPECT_EQ(surfaceFile(), block("South", saved));

  // With the point setting a comma is a foreign character: stored as typed
  // and refused by the check, so it never reaches the file.
  TORVE1::DecimalFlag = 2;
  Surface& again = Surface::Load();
  again.B->setText("2,75");
  again.DoSurfaceInput(again.B, Attr::DimB);
  EXPECT_EQ(again.Attribute(1, Attr::DimB), "2,75");
  script().answerMessage(Dialogs::vbOK, "B must be a value (0 - 1099.98)");
  EXPECT_FALSE(again.Command1_Click());
  // The file still holds what the first form wrote.
  EXPECT_EQ(surfaceFile(), block("South", saved));
}

TEST_F(SurfaceDialogTest, ABoxTakingTheFocusSelectsItsText) {
  writeSurface(block("South", wall()));
  Surface& s = Surface::Load();
  // The event is sent straight to the box, so the form need not be shown or active.
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(s.Azimuth, &in);
  // Lets pending events run, so a selection made just after the focus event counts as well.
  QCoreApplication::processEvents();
  EXPECT_EQ(s.Azimuth->selectedText(), "180");
}

}  // namespace
