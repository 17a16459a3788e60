// The window awning form on the working case: the worked example, reading it
// back, the arm-angle limits, the shallow awning refused before anything is
// written, the valance, and the checks that differ from the Italian awning's.
#include "awning_fixture.h"

#include <QComboBox>
#include <QPlainTextEdit>

#include <cmath>

namespace fs = std::filesystem;
using namespace TORVE1::SurfaceAttr;

namespace {

// Drives the window awning form the way a user would and compares what reaches the working case
// with values worked out by hand. Set-up selects an example facade and fabrics; a test then fills
// the five geometry boxes, applies, and reads the elements, state lines and menu marks back. One
// form is live at a time: a successful apply unloads it, while a refusal leaves it open with the
// reason in LastCheck. Several tests deliver Qt's deferred deletes by hand between two forms,
// since no event loop runs to do it.
class AwningTest : public AwningFormTest {
 protected:
  void SetUp() override {
    AwningFormTest::SetUp();
    useExampleFacade();
    addExampleFabrics();
  }
  // Fills the boxes in order a to e: arm radius in cm, arm angle in degrees, two position lengths
  // and the valance in cm. The returned reference is good only while the form is loaded, so it
  // must not be used after an apply that succeeds.
  Awning& formWith(std::initializer_list<const char*> values) {
    Awning& form = Awning::Load();
    choose(form, "!My_sunshades", kWindowFabric);
    setBoxes(form, values);
    return form;
  }
};

TEST_F(AwningTest, ChordOfTheArm) {
  // The chord is 2 * R * sin(angle / 2), with R in the unit of the result: 1000 * sin 45 = 707.107
  // for R = 500 and 90 degrees.
  EXPECT_NEAR(Awning::Chord(500, 90), 707.107, 5e-4);
  EXPECT_NEAR(Awning::Chord(500, 179), 1000 * std::sin(179.0 / 2 * M_PI / 180), 1e-9);
  EXPECT_NEAR(Awning::Chord(10, 10), 1.743, 5e-4) << "radius 1 cm, angle 10: under 10 mm";
}

TEST_F(AwningTest, WorkedExampleGivesFabricAndValance) {
  // Both marks are set beforehand so that the loop near the end proves that applying this awning
  // clears them.
  MainMenus::SetChecked({"mnuItalianAwning", "mnuextPV"}, true);
  applyWindowExample();
  const Stored s = stored();
  // The same chord by the law of sines, so the expected value does not come from Awning::Chord
  // itself: 500 * 1 / 0.70711 = 707.107.
  const double chord = 500 * std::sin(90 * 3.14159265358979 / 180) / std::sin(45 * 3.14159265358979 / 180);
  EXPECT_NEAR(chord, 707.107, 5e-4);
  struct Expect {
    const char* element;
    int attribute;
    double value;
  };
  // Boxes take centimetres and elements hold metres, so the valance of 20 becomes DimB 0.2. Fabric
  // and valance share width and corner and differ in tilt and DimB.
  for (const Expect& e : std::initializer_list<Expect>{
           {"XAwnup", DimA, 1.4},       {"XAwnup", CornerX, 0.65},  {"XAwnup", CornerY, 0.9},
           {"XAwnup", CornerZ, 1.85},   {"XAwnup", ZenithAngle, 45}, {"XAwndown", DimA, 1.4},
           {"XAwndown", DimB, 0.2},     {"XAwndown", CornerX, 0.65}, {"XAwndown", CornerY, 0.9},
           {"XAwndown", CornerZ, 1.85}, {"XAwndown", ZenithAngle, -90}})
    EXPECT_EQ(s.value(e.element, e.attribute), e.value) << e.element << " attribute " << e.attribute;
  EXPECT_NEAR(s.value("XAwnup", DimB), 0.707107, 5e-7);
  // The tolerance above would also accept 0.707107, a value cut to six decimals. Only this exact
  // comparison notices lost digits.
  EXPECT_EQ(s.value("XAwnup", DimB), std::stod(Shade::FormatDecimal(chord / 1000, "", "."))) << "15 digits kept";
  for (const char* element : {"XAwnup", "XAwndown"}) {
    EXPECT_EQ(s.text(element, MainAbsBack), "12") << element;
    EXPECT_EQ(s.text(element, MainAbsFront), "30") << element << ": the fabric's absorptance as typed";
    EXPECT_EQ(s.text(element, MainEmmBack), "85") << element;
  }
  EXPECT_EQ(stateLines().at(1), "2, 1 , 1 , 1005 ,0,-1,0,0,0,0,0,0,0,0");
  EXPECT_TRUE(MainMenus::Checked("mnuAwning").value_or(false));
  for (const char* other : {"mnuItalianAwning", "mnuextPV"})
    EXPECT_FALSE(MainMenus::Checked(other).value_or(false)) << other;
  EXPECT_FALSE(fs::exists(project() / "CorvaneGrpC.Lib"));
}

TEST_F(AwningTest, ReopeningReadsTheFiveValuesBack) {
  applyWindowExample();
  // Applying has unloaded the first form, so this one can get its texts only from what was stored.
  Awning& form = Awning::Load();
  EXPECT_EQ(boxTexts(form), (std::vector<QString>{"50", "90", "10", "5", "20"}));
  EXPECT_TRUE(form.cmbType->currentText().startsWith("1005| My window awning"));
  EXPECT_TRUE(form.cbDelete->isEnabled());
  Awning::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Other geometries come back as typed (chord of at least 10 mm).
  for (const auto& values : std::vector<std::vector<const char*>>{{"120", "35", "0", "12", "0"},
                                                                   {"80", "179", "7", "0", "25"},
                                                                   {"3", "40", "15", "30", "1"}}) {
    // No fabric is chosen here, because loading has already read the stored awning and only the
    // five boxes change. The shortest chord of the set is 60 * sin 20 = 20.5 mm, from 3 cm at 40
    // degrees.
    Awning& f = Awning::Load();
    std::size_t i = 0;
    for (const char* v : values) f.box.at(i++)->setText(v);
    apply(f);
    // If the form were still open, the comparison below could pass on the typed texts without
    // anything having been read back.
    ASSERT_FALSE(Awning::IsLoaded());
    Awning& back = Awning::Load();
    std::vector<QString> expected(values.begin(), values.end());
    if (expected[4] == "0") expected[4] = "";  // no valance element: the box keeps its empty text
    EXPECT_EQ(boxTexts(back), expected) << values[0] << " " << values[1];
    Awning::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(AwningTest, ArmAngleLimits) {
  useTexts({{56, "Angle"}, {111, "Input check"}});
  // Both ends of the range are excluded. The expected message has to be scripted before apply,
  // which shows it, and it begins with text 56 from the table set above.
  for (const char* angle : {"0", "180"}) {
    Awning& form = formWith({"50", angle, "10", "5", "20"});
    script().answerMessage(Dialogs::vbOK, "Angle > 0 - < 180");
    apply(form);
    EXPECT_TRUE(Awning::IsLoaded()) << angle;
    EXPECT_EQ(form.LastCheck().focusCode, 10);
    Awning::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Just inside the upper limit the chord is 2 * 0.5 * sin 89.5 = 0.99996 m, nearly the full two
  // radii.
  Awning& form = formWith({"50", "179", "10", "5", "20"});
  apply(form);
  EXPECT_FALSE(Awning::IsLoaded());
  EXPECT_NEAR(stored().value("XAwnup", DimB), 2 * 0.5 * std::sin(89.5 * M_PI / 180), 1e-9) << "close to 2R";
}

// Radius 1 cm at 10 degrees gives a chord of 1.74 mm: refused before
// anything is written (the old form wrote the elements, the state file and
// the library first and left a 1 cm fabric behind).
TEST_F(AwningTest, TooShallowAwningIsRefusedBeforeAnythingIsWritten) {
  useTexts({{25, "Window awning"}, {160, "too shallow"}, {111, "Input check"}});
  // An Italian awning is in place first, so that the refusal can be seen to leave another device's
  // elements and menu mark alone.
  applyItalianExample();
  ASSERT_TRUE(MainMenus::Checked("mnuItalianAwning").value_or(false));
  const Files before = files();
  Awning& form = formWith({"1", "10", "10", "5", "20"});
  script().answerMessage(Dialogs::vbOK, "Window awning :too shallow");
  apply(form);
  EXPECT_TRUE(Awning::IsLoaded()) << "the form stays open for a larger radius or angle";
  EXPECT_EQ(script().shown().back().title, "Input check");
  EXPECT_EQ(script().shown().back().style, Dialogs::vbExclamation);
  expectUnchangedSinceOpening(before);
  EXPECT_NE(stored().find("XIAwnupV"), 0) << "the other device stays";
  EXPECT_TRUE(MainMenus::Checked("mnuItalianAwning").value_or(false));

  // The same open form is corrected and applied again: 200 * sin 5 = 17.4 mm now passes the 10 mm
  // limit, and only then does the new awning replace the Italian one.
  form.box_a->setText("10");
  apply(form);
  EXPECT_FALSE(Awning::IsLoaded());
  EXPECT_EQ(stored().find("XIAwnupV"), 0);
}

TEST_F(AwningTest, ValanceOfZeroGoesAndOneCentimetreStays) {
  applyWindowExample();
  const int count = stored().count;
  Awning& form = Awning::Load();
  // A valance of 0 means no XAwndown element at all, which is why the count drops by one; 1 cm
  // brings it back with DimB 0.01.
  form.box_e->setText("0");
  apply(form);
  EXPECT_EQ(stored().find("XAwndown"), 0);
  EXPECT_EQ(stored().count, count - 1);
  Awning& again = Awning::Load();
  again.box_e->setText("1");
  apply(again);
  EXPECT_EQ(stored().value("XAwndown", DimB), 0.01);
  EXPECT_EQ(stored().count, count);
}

TEST_F(AwningTest, RemoveTakesFabricAndValanceAway) {
  applyWindowExample();
  const int count = stored().count;
  Awning& form = Awning::Load();
  ASSERT_TRUE(form.cbDelete->isEnabled());
  form.cbDelete_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Awning::IsLoaded());
  EXPECT_EQ(stored().find("XAwnup"), 0);
  EXPECT_EQ(stored().find("XAwndown"), 0);
  EXPECT_EQ(stored().count, count - 2);
  // The exterior state line has to go together with the two elements, or the case would still name
  // a device it no longer has.
  EXPECT_EQ(exteriorLines(), 0);
  EXPECT_FALSE(MainMenus::Checked("mnuAwning").value_or(false));
}

TEST_F(AwningTest, FabricWithoutAStateLineIsNotReadBack) {
  // The element is there but no state line names an awning, so the form opens as for a new one:
  // five empty boxes and nothing to delete.
  setElement("XAwnup", {{DimB, "0.7"}, {ZenithAngle, "45"}});
  Awning& form = Awning::Load();
  EXPECT_EQ(boxTexts(form), std::vector<QString>(5));
  EXPECT_FALSE(form.cbDelete->isEnabled());
}

TEST_F(AwningTest, ChecksThatDifferFromTheTemplate) {
  // Short, distinct texts let a whole message be compared exactly and show which table number each
  // part came from.
  useTexts({{25, "Window awning"}, {52, "E"}, {77, "T"}, {157, "A"}, {100, "Name?"}, {108, "Dim"}, {111, "Input check"},
            {127, "(> 0)"}, {161, "number?"}, {163, "Text?"}, {178, "Calc"}});
  // An empty message marks a case that must pass, and its focus code is then 0.
  struct Case {
    const char* name;
    std::function<void(Awning&)> change;
    const char* message;
    int focusCode;
  };
  // The lambda keeps the bare pointer, so the text must outlive it; string literals do.
  auto set = [](int box, const char* text) {
    return [box, text](Awning& f) { f.box[static_cast<std::size_t>(box)]->setText(QString::fromLatin1(text)); };
  };
  auto fabric = [](const char* t, const char* a, const char* e) {
    return [t, a, e](Awning& f) {
      f.eboxTrans->setText(t);
      f.eboxAbs->setText(a);
      f.eboxEmitt->setText(e);
    };
  };
  // Absorptance 101 breaks its own range and the sum T+A, so two lines appear and the focus goes
  // to the first, 15. With 60 + 50 = 110 only the sum fails, which has code 17. A height of -1 is
  // refused as a syntax error, not as out of range.
  const Case cases[] = {
      {"valid", [](Awning&) {}, "", 0},
      {"radius 0", set(0, "0"), "Dim a (> 0)\r", 9},
      {"negative height is no number", set(3, "-1"), "Dim d number?\r", 4},
      {"absorptance 101", fabric("0", "101", "85"), "A  >= 0 - <= 100\rT+A >= 0 - <= 100\r", 15},
      {"T 60 and A 50", fabric("60", "50", "90"), "T+A >= 0 - <= 100\r", 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Awning& form = formWith({"50", "90", "10", "5", "20"});
    c.change(form);
    if (*c.message) script().answerMessage(Dialogs::vbOK);
    EXPECT_EQ(form.CheckGeometry(), !*c.message);
    EXPECT_EQ(form.LastCheck().message, QString::fromLatin1(c.message));
    EXPECT_EQ(form.LastCheck().focusCode, c.focusCode);
    Awning::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The fabric check runs its ranges after a syntax failure too: an empty
  // emittance gives both lines.
  Awning& form = formWith({"50", "90", "10", "5", "20"});
  form.NewType_Click();
  form.cmbType->setEditText("New fabric");
  form.eboxTrans->setText("120");
  form.eboxAbs->setText("0");
  form.eboxEmitt->setText("");
  script().answerMessage(Dialogs::vbOK);
  EXPECT_FALSE(form.CheckFabric());
  // Syntax lines come first and range lines follow. T = 120 fails alone and again in the sum 120 +
  // 0.
  EXPECT_EQ(form.LastCheck().message, "E number?\rT  >= 0 - <= 100\rE >= 1 - <= 100\rT+A >= 0 - <= 100\r");
  EXPECT_EQ(form.LastCheck().focusCode, 8);
  EXPECT_EQ(script().shown().back().title, "Window awning");
}

TEST_F(AwningTest, FormTextsComeFromTheLanguageTable) {
  Awning& form = Awning::Load();
  // Comparing with the table instead of literals keeps this test valid whichever language is
  // loaded.
  EXPECT_EQ(form.windowTitle(), TORVE1::GetText(TORVE1::LanguageIndex, 25));
  EXPECT_EQ(form.findChild<QLabel*>("Label3")->text(), TORVE1::GetText(TORVE1::LanguageIndex, 157)) << "absorptance";
  EXPECT_EQ(form.findChild<QLabel*>("Label4")->text(), TORVE1::GetText(TORVE1::LanguageIndex, 52));
  EXPECT_EQ(form.box_a->toolTip(), TORVE1::GetText(TORVE1::LanguageIndex, 292));
  EXPECT_EQ(form.box_e->toolTip(), TORVE1::GetText(TORVE1::LanguageIndex, 296));
  EXPECT_EQ(form.findChild<QLineEdit*>("box_f"), nullptr);
  EXPECT_EQ(form.Table().formHelpTopic, 12130);
  EXPECT_EQ(form.Table().productHelpTopic, 12001);
}

}  // namespace
