// The Italian awning form on the working case: the worked example, reading
// it back, applying again, removing, cancelling, its checks, and the refusals
// that keep a case whole.
#include "awning_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>

namespace fs = std::filesystem;
using namespace TORVE1::SurfaceAttr;

namespace {

// Shared starting point for the tests below: each begins with the example facade, which supplies
// the reference point of the awning, and with the example fabrics, from which choose() picks
// kItalianFabric. IawningCheckTest builds on it and adds its own message texts.
class IawningTest : public AwningFormTest {
 protected:
  void SetUp() override {
    AwningFormTest::SetUp();
    useExampleFacade();
    addExampleFabrics();
  }
};

// The references are in millimetres, while the boxes are in centimetres and the stored elements in
// metres. X0 = 150 thus turns up again as the CornerX of 0.15 in the worked example.
TEST_F(IawningTest, OpeningTakesTheFacadeReferences) {
  Iawning& form = Iawning::Load();
  EXPECT_DOUBLE_EQ(form.State().X0, 150);
  EXPECT_DOUBLE_EQ(form.State().Y0, 1000);
  EXPECT_DOUBLE_EQ(form.State().Z0, 2300);
  // Six default-constructed QStrings stand for six empty boxes: Qt's comparison treats a null
  // string and an empty one as equal.
  EXPECT_EQ(boxTexts(form), std::vector<QString>(6));
  EXPECT_FALSE(form.cbDelete->isEnabled());
  EXPECT_EQ(form.cmbType->currentText(), "") << "no product is shown until one is chosen";
  EXPECT_TRUE(fs::exists(project() / "CorvaneGrpC.Lib")) << "the rollback copy of the group library";
}

TEST_F(IawningTest, WorkedExampleGivesTheThreeElements) {
  // Ticks the marks of three other devices beforehand, so that the check at the end shows Apply
  // clearing them and not merely finding them clear.
  MainMenus::SetChecked({"mnuAwning", "mnuextPV", "mnuextShutter"}, true);
  applyItalianExample();

  const Stored s = stored();
  struct Expect {
    const char* element;
    int attribute;
    double value;
  };
  // With a=40, b=120, c=10, d=5, e=20, f=30, the width is 1.2 + 2 * 0.1 = 1.4 and CornerY is 1.0 -
  // 0.1 = 0.9. The vertical part ends at 2.3 + 0.05 - 0.3 = 2.05. The tilted part leans 120 - 90 =
  // 30 degrees, so over its 0.4 m it drops 0.4 * sin 30 = 0.2 to 1.85 and reaches out 0.4 * cos 30
  // = 0.3464 to X = 0.4964. The valance hangs from that same outer edge.
  for (const Expect& e : std::initializer_list<Expect>{
           {"XIAwnup", DimA, 1.4},        {"XIAwnup", DimB, 0.4},       {"XIAwnup", CornerX, 0.496410161513775},
           {"XIAwnup", CornerY, 0.9},     {"XIAwnup", CornerZ, 1.85},   {"XIAwnup", ZenithAngle, 30},
           {"XIAwnupV", DimA, 1.4},       {"XIAwnupV", DimB, 0.3},      {"XIAwnupV", CornerX, 0.15},
           {"XIAwnupV", CornerY, 0.9},    {"XIAwnupV", CornerZ, 2.05},  {"XIAwnupV", ZenithAngle, 90},
           {"XIAwndown", DimA, 1.4},      {"XIAwndown", DimB, 0.2},     {"XIAwndown", CornerX, 0.496410161513775},
           {"XIAwndown", CornerY, 0.9},   {"XIAwndown", CornerZ, 1.85}, {"XIAwndown", ZenithAngle, -90}}) {
    // The element texts carry 15 significant digits: the value read back is
    // the decimal of the example itself.
    EXPECT_EQ(s.value(e.element, e.attribute), e.value) << e.element << " attribute " << e.attribute;
  }
  // All three parts carry the same fabric. MainAbsBack holds the 12 that reopening shows in
  // eboxTrans, so this attribute takes the transmittance here, not a second absorptance; the 85 of
  // the emittance box goes to both faces.
  for (const char* element : {"XIAwnup", "XIAwnupV", "XIAwndown"}) {
    EXPECT_EQ(s.text(element, MainAbsBack), "12") << element;
    EXPECT_EQ(s.text(element, MainAbsFront), "30") << element << ": the fabric's absorptance as typed";
    EXPECT_EQ(s.text(element, MainEmmFront), "85") << element;
    EXPECT_EQ(s.text(element, MainEmmBack), "85") << element;
  }
  EXPECT_LT(s.find("XIAwnup"), s.find("XIAwnupV")) << "the tilted part stands first, as the builder expects";

  const auto state = stateLines();
  // Stops the test here if the state file is too short, because the next two checks index into it.
  ASSERT_GE(state.size(), 2u);
  EXPECT_EQ(state[0], "1, 1 , 2 ");
  // The fourth field is the product number, the same 1004 that ASUSSKID shows after reopening.
  EXPECT_EQ(state[1], "2, 2 , 1 , 1004 ,0,-1,0,0,0,0,0,0,0,0");
  bool inLibrary = false;
  for (const auto& line : lines(project() / "Corvane.LIB"))
    inLibrary = inLibrary || line.find("'My Italian awning'") != std::string::npos;
  EXPECT_TRUE(inLibrary) << "Corvane.LIB holds the applied product";
  EXPECT_TRUE(MainMenus::Checked("mnuItalianAwning").value_or(false));
  for (const char* other : {"mnuAwning", "mnuextPV", "mnuextShutter"})
    EXPECT_FALSE(MainMenus::Checked(other).value_or(false)) << other;
  EXPECT_FALSE(fs::exists(project() / "CorvaneGrpC.Lib")) << "Apply drops the rollback copy";
}

// Round trip of the worked example: the stored metres and angles must turn back into the
// centimetres and degrees that were typed, for instance a DimB of 0.4 into "40" and a ZenithAngle
// of 30 into the tilt "120".
TEST_F(IawningTest, ReopeningReadsTheSixValuesBack) {
  applyItalianExample();
  Iawning& form = Iawning::Load();
  EXPECT_EQ(boxTexts(form), (std::vector<QString>{"40", "120", "10", "5", "20", "30"}));
  EXPECT_TRUE(form.cmbType->currentText().startsWith("1004| My Italian awning"));
  EXPECT_EQ(form.eboxTrans->text(), "12");
  EXPECT_EQ(form.eboxAbs->text(), "30");
  EXPECT_EQ(form.eboxEmitt->text(), "85");
  EXPECT_EQ(form.ASUSSKID->text(), "1004");
  EXPECT_TRUE(form.cbDelete->isEnabled());
  // Differs from a first opening on a case without an awning, where the flag is still false and
  // Apply writes nothing.
  EXPECT_TRUE(form.State().FormChanged) << "the read-back itself counts as a change";
}

TEST_F(IawningTest, ApplyAgainUpdatesInPlaceAndAValanceOfZeroGoes) {
  applyItalianExample();
  const Stored before = stored();

  Iawning& form = Iawning::Load();
  // Only these two boxes are edited; the other four keep what the form has just read back from the
  // stored elements.
  form.box_e->setText("0");
  form.box_a->setText("60");
  apply(form);
  const Stored s = stored();
  // find() gives 0 for an element that the table does not hold.
  EXPECT_EQ(s.find("XIAwndown"), 0) << "no valance for e = 0";
  EXPECT_EQ(s.count, before.count - 1);
  EXPECT_EQ(s.find("XIAwnup"), before.find("XIAwnup")) << "updated in place";
  EXPECT_EQ(s.find("XIAwnupV"), before.find("XIAwnupV"));
  EXPECT_EQ(s.value("XIAwnup", DimB), 0.6);

  // A valance of 1 cm comes back, 0.01 m high.
  Iawning& again = Iawning::Load();
  again.box_e->setText("1");
  apply(again);
  EXPECT_EQ(stored().value("XIAwndown", DimB), 0.01);
  EXPECT_EQ(stored().count, before.count);
}

TEST_F(IawningTest, NicheMountingMakesTheAwningAsWideAsTheOpening) {
  Iawning& form = Iawning::Load();
  choose(form, "!My_sunshades", kItalianFabric);
  setBoxes(form, {"40", "120", "10", "5", "20", "30"});
  // QAbstractButton::setChecked emits toggled but not clicked, so the test calls the click handler
  // itself after each change of the tick.
  form.chkNisch->setChecked(true);
  form.chkNisch_Click();
  EXPECT_EQ(form.box_c->text(), "0");
  EXPECT_FALSE(form.box_c->isEnabled());
  form.chkNisch->setChecked(false);
  form.chkNisch_Click();
  EXPECT_TRUE(form.box_c->isEnabled());
  EXPECT_EQ(form.box_c->text(), "0") << "unticking keeps the 0";
  // Applied with the tick removed, so it is the 0 left in box c that counts. Without the 10 cm on
  // either side the width falls from 1.4 to 1.2 and CornerY moves from 0.9 to 1.0, which is Y0
  // itself.
  apply(form);
  const Stored s = stored();
  for (const char* element : {"XIAwnup", "XIAwnupV", "XIAwndown"}) {
    EXPECT_EQ(s.value(element, DimA), 1.2) << element;
    EXPECT_EQ(s.value(element, CornerY), 1.0) << element;
  }
}

TEST_F(IawningTest, ApplyOverAWindowAwningReplacesIt) {
  applyWindowExample();
  // Both assertions secure the starting point: without a stored window awning and its menu mark,
  // the checks on their disappearance would prove nothing.
  ASSERT_NE(stored().find("XAwnup"), 0);
  ASSERT_TRUE(MainMenus::Checked("mnuAwning").value_or(false));

  applyItalianExample();
  const Stored s = stored();
  EXPECT_EQ(s.find("XAwnup"), 0);
  EXPECT_EQ(s.find("XAwndown"), 0);
  // One exterior line must remain: the new device takes over the old one's line instead of adding
  // a second.
  EXPECT_EQ(exteriorLines(), 1);
  EXPECT_EQ(stateLines().at(1), "2, 2 , 1 , 1004 ,0,-1,0,0,0,0,0,0,0,0");
  for (const char* entry : {"mnuAwning", "mnuFacadeVenetBlind", "mnuOverhang", "mnuExtScreen", "mnuextPV",
                            "mnuextShutter"})
    EXPECT_FALSE(MainMenus::Checked(entry).value_or(false)) << entry;
  EXPECT_TRUE(MainMenus::Checked("mnuItalianAwning").value_or(false));
}

TEST_F(IawningTest, RemoveTakesTheAwningAwayAndKeepsTheOtherPositions) {
  applyItalianExample();
  auto state = stateLines();
  // Both lines go in at the same index, so the second insertion pushes the first one down: 3006
  // ends up ahead of 1002, the order expected after the removal.
  state.insert(state.begin() + 2, "2, 5 , 3 , 1002 , 0 ,-1 , 0 ,0,0,0,0,0,0,0");
  state.insert(state.begin() + 2, "2, 3 , 2 , 3006 , 45 , 1 , 0 ,.5,.25,7,8,.75,9,10");
  writeState(state);
  const int before = stored().count;

  Iawning& form = Iawning::Load();
  ASSERT_TRUE(form.cbDelete->isEnabled());
  form.cbDelete_Click();
  // Delivers pending deferred deletes at once; in Qt these otherwise wait for an event loop, and
  // the test runs none at this point.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Iawning::IsLoaded());
  const Stored s = stored();
  for (const char* element : {"XIAwnup", "XIAwnupV", "XIAwndown"}) EXPECT_EQ(s.find(element), 0) << element;
  EXPECT_EQ(s.count, before - 3);
  // Just the awning's own line with 1004 is gone. The rest must match character for character,
  // including the uneven spacing and numbers such as .5, so the lines of other positions may not
  // be reformatted.
  EXPECT_EQ(stateLines(), (std::vector<std::string>{"1, 1 , 2 ", "2, 3 , 2 , 3006 , 45 , 1 , 0 ,.5,.25,7,8,.75,9,10",
                                                    "2, 5 , 3 , 1002 , 0 ,-1 , 0 ,0,0,0,0,0,0,0", "3, 250 ,1,1",
                                                    "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0"}));
  EXPECT_FALSE(MainMenus::Checked("mnuItalianAwning").value_or(false));
  EXPECT_FALSE(fs::exists(project() / "CorvaneGrpC.Lib"));
}

TEST_F(IawningTest, CancelAndAnUnchangedApplyWriteNothing) {
  // Taken before the form opens, and so before opening makes the rollback copy.
  const Files before = files();
  Iawning& form = Iawning::Load();
  EXPECT_FALSE(form.State().FormChanged);
  apply(form);
  EXPECT_FALSE(Iawning::IsLoaded());
  Files after = files();
  EXPECT_TRUE(after.rollback) << "an Apply that builds nothing keeps the copy";
  // The copy is the one permitted difference and has been checked above; levelling it lets a
  // single comparison cover everything else in Files.
  after.rollback = before.rollback;
  EXPECT_EQ(after, before);

  Iawning& again = Iawning::Load();
  choose(again, "!My_sunshades", kItalianFabric);
  setBoxes(again, {"40", "120", "10", "5", "20", "30"});
  // Changes the group library behind the open form, so that Cancel has something to put back from
  // the rollback copy.
  testenv::writeRaw(project() / "CorvaneGrp.Lib", "shortened by another form");
  again.bCancel_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Iawning::IsLoaded());
  after = files();
  EXPECT_FALSE(after.rollback);
  EXPECT_EQ(after.group, before.group) << "the group library as it was at opening";
  EXPECT_EQ(after.surface, before.surface);
  EXPECT_EQ(after.state, before.state);
}

TEST_F(IawningTest, ElementsWithoutTheVerticalPartAreNotReadBack) {
  // The state file holds an Italian awning, the element table none.
  writeState({"1,1,2", "2,2,1,2005,0,-1,0,0,0,0,0,0,0,0"});
  Iawning& form = Iawning::Load();
  EXPECT_EQ(boxTexts(form), std::vector<QString>(6));
  EXPECT_FALSE(form.cbDelete->isEnabled());
  // Closes the form completely, so that the next Load opens on the changed element table and not
  // on the form already shown.
  Iawning::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A tilted part without its vertical part is not read back either.
  setElement("XIAwnup", {{DimB, "0.4"}, {ZenithAngle, "30"}});
  // XIAwnupV decides whether there is an awning to read: although the tilted part has a depth and
  // an angle, the boxes stay empty and Delete stays disabled.
  Iawning& again = Iawning::Load();
  EXPECT_EQ(boxTexts(again), std::vector<QString>(6));
  EXPECT_FALSE(again.cbDelete->isEnabled());
}

// Apply over a case whose exterior line is another device's, with no product
// chosen: the window awning's line would carry the Italian awning's elements.
TEST_F(IawningTest, ApplyRefusesWhileTheExteriorDeviceIsOfAnotherKind) {
  // Gives the refusal a known wording. The fragment expected below shows the placeholders filled
  // in: %1 with the name of the stored device and %2 with its product number 1005.
  useTexts({{25, "Window awning"}, {26, "Italian awning"}, {1110, "The device is still the %1 %2 (%3): choose one for the %4."}});
  applyWindowExample();
  const Files before = files();
  MainMenus::SetChecked("mnuAwning", true);

  Iawning& form = Iawning::Load();
  setBoxes(form, {"40", "120", "10", "5", "20", "30"});
  form.cmbType->setEditText("2005| Varnolt Italian Beige");  // shown but never chosen
  // Three tens pass the input checks, as T+A is 20 and E is at least 1, so the refusal comes from
  // the device on the exterior line and not from the fabric values.
  for (QLineEdit* b : {form.eboxTrans, form.eboxAbs, form.eboxEmitt}) b->setText("10");
  script().answerMessage(Dialogs::vbOK, "still the window awning 1005");
  apply(form);
  EXPECT_TRUE(Iawning::IsLoaded()) << "the form stays open";
  EXPECT_EQ(script().shown().back().title, "Italian awning");
  EXPECT_EQ(files().surface, before.surface);
  EXPECT_EQ(files().state, before.state);
  EXPECT_TRUE(MainMenus::Checked("mnuAwning").value_or(false)) << "the marks change only with a successful Apply";

  // Choosing the product makes it the form's device.
  choose(form, "!My_sunshades", kItalianFabric);
  // The same form is applied a second time, which shows that a refusal leaves it usable with its
  // boxes still filled.
  apply(form);
  EXPECT_FALSE(Iawning::IsLoaded());
  EXPECT_EQ(stateLines().at(1), "2, 2 , 1 , 1004 ,0,-1,0,0,0,0,0,0,0,0");
}

TEST_F(IawningTest, MissingReferenceElementsRefuseApply) {
  for (const char* missing : {"OWleft", "Revleft", "Revdown"}) {
    SCOPED_TRACE(missing);
    // Each pass needs a new project tree, because the previous one has lost a reference element
    // for good.
    freshTree();
    StartForm::Load();
    useExampleFacade();
    addExampleFabrics();
    Surface& s = Surface::Load();
    ASSERT_TRUE(s.RemoveShade(missing));
    // Stores the element table without the removed reference; the snapshot below must come after
    // this, or the removal itself would count as a change.
    ASSERT_TRUE(s.Command1_Click());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainMenus::SetChecked("mnuAwning", true);
    const Files before = files();

    Iawning& form = Iawning::Load();
    choose(form, "!My_sunshades", kItalianFabric);
    setBoxes(form, {"40", "120", "10", "5", "20", "30"});
    script().answerMessage(Dialogs::vbOK, QStringLiteral("lack \"%1\"").arg(missing));
    apply(form);
    EXPECT_TRUE(Iawning::IsLoaded());
    expectUnchangedSinceOpening(before);
    EXPECT_TRUE(MainMenus::Checked("mnuAwning").value_or(false));
    Iawning::Unload();
    // Drops what the form keeps beyond its unloading, so that the next pass does not start with
    // values from this one.
    Iawning::ForgetKeptState();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// ---- Checks ----------------------------------------------------------------------------

class IawningCheckTest : public IawningTest {
 protected:
  // Replaces the texts by short ones so that whole messages can be compared. "Dim b number?" is,
  // for example, text 108, the letter of the box and text 161.
  void SetUp() override {
    IawningTest::SetUp();
    useTexts({{52, "E"}, {56, "Angle"}, {77, "T"}, {157, "A"}, {100, "Name?"}, {108, "Dim"}, {111, "Input check"},
              {161, "number?"}, {163, "Text?"}, {164, "Type?"}, {178, "Calc"}, {26, "Italian awning"}});
  }
  // A valid form: the example's boxes and fabric.
  Iawning& validForm() {
    Iawning& form = Iawning::Load();
    choose(form, "!My_sunshades", kItalianFabric);
    setBoxes(form, {"40", "120", "10", "5", "20", "30"});
    return form;
  }
};

TEST_F(IawningCheckTest, GeometryCheckLinesAndFocus) {
  // An empty message marks input that must pass. The focus code tells both the field and the kind
  // of fault: box a gives 1 for bad syntax but 9 for a value out of range.
  struct Case {
    const char* name;
    std::function<void(Iawning&)> change;
    const char* message;
    int focusCode;
  };
  // The closures capture by value because they outlive this call; the captured pointers stay valid
  // since the cases pass string literals.
  auto set = [](int box, const char* text) {
    return [box, text](Iawning& f) { f.box[static_cast<std::size_t>(box)]->setText(QString::fromLatin1(text)); };
  };
  auto fabric = [](const char* t, const char* a, const char* e) {
    return [t, a, e](Iawning& f) {
      f.eboxTrans->setText(t);
      f.eboxAbs->setText(a);
      f.eboxEmitt->setText(e);
    };
  };
  const Case cases[] = {
      {"valid", [](Iawning&) {}, "", 0},
      {"empty valance counts 0", set(4, ""), "", 0},
      {"leading zeros pass", set(0, "040"), "", 0},
      {"empty depth", set(0, ""), "Dim a number?\r", 1},
      {"decimal point", set(1, "1.5"), "Dim b number?\r", 2},
      {"decimal comma", set(2, "1,5"), "Dim c number?\r", 3},
      {"minus sign", set(3, "-5"), "Dim d number?\r", 4},
      {"blank between digits", set(4, "1 0"), "Dim e number?\r", 5},
      {"empty vertical part", set(5, ""), "Dim f number?\r", 25},
      {"no product", [](Iawning& f) { f.cmbType->setEditText("  "); }, "Type?\r", 28},
      {"empty transmittance", fabric("", "30", "85"), "T number?\r", 6},
      {"a syntax failure hides the ranges", [](Iawning& f) {
         // The 0 alone would break the limit a >= 1, but range checks run only once all syntax is
         // clean, so the message names nothing but box f.
         f.box_a->setText("0");
         f.box_f->setText("x");
       }, "Dim f number?\r", 25},
      {"depth 0 and tilt 180: two lines, a first", [](Iawning& f) {
         // Both limits are broken, 180 being already outside because the tilt must stay below it.
         // The message lists both lines, while the focus goes to the first fault, code 9 for box
         // a.
         f.box_a->setText("0");
         f.box_b->setText("180");
       }, "Dim a >= 1 \rAngle > 0 - < 180\r", 9},
      {"tilt 0", set(1, "0"), "Angle > 0 - < 180\r", 10},
      {"vertical part 0", set(5, "0"), "Dim f >= 1 \r", 26},
      {"T 60 and A 50", fabric("60", "50", "90"), "T+A >= 0 - <= 100\r", 17},
      {"emittance 0", fabric("12", "30", "0"), "E >= 1 - <= 100\r", 16},
      {"emittance 1 passes", fabric("12", "30", "1"), "", 0},
      {"transmittance 101", fabric("101", "0", "85"), "T >= 0 - <= 100\rT+A >= 0 - <= 100\r", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Iawning& form = validForm();
    c.change(form);
    // A reply is scripted only where a message box is due; the first character of the message
    // tells the two kinds of case apart.
    if (*c.message) script().answerMessage(Dialogs::vbOK);
    EXPECT_EQ(form.CheckGeometry(), !*c.message);
    EXPECT_EQ(form.LastCheck().message, QString::fromLatin1(c.message));
    EXPECT_EQ(form.LastCheck().focusCode, c.focusCode);
    if (*c.message) {
      EXPECT_EQ(script().shown().back().title, "Input check");
    }
    Iawning::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(IawningCheckTest, FabricCheckOfANewType) {
  Iawning& form = Iawning::Load();
  choose(form, "!My_sunshades", kItalianFabric);
  form.NewType_Click();
  // The mode is shared state in ShadeDefs rather than part of the form; the checks below rely on
  // it being set, so the test stops if it is not.
  ASSERT_EQ(ShadeDefs::NewTypeMode, 1);
  form.cmbType->setEditText("My new fabric");
  struct Case {
    const char* t;
    const char* a;
    const char* e;
    const char* name;
    const char* message;
    int focusCode;
  };
  const Case cases[] = {
      {"60", "50", "90", "x", "T+A >= 0 - <= 100\r", 17},
      {"12", "30", "0", "x", "E >= 1 - <= 100\r", 16},
      {"12", "", "85", "x", "A number?\r", 7},  // the ranges wait for clean syntax
      {"12", "30", "85", "", "Name?\r", 18},
      {"12", "30", "85", "   ", "", 0},  // not trimmed here
  };
  // Unlike the geometry cases, these share one form, so each pass sets all four fields anew and
  // nothing carries over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    form.eboxTrans->setText(c.t);
    form.eboxAbs->setText(c.a);
    form.eboxEmitt->setText(c.e);
    form.cmbType->setEditText(c.name);
    if (*c.message) script().answerMessage(Dialogs::vbOK);
    EXPECT_EQ(form.CheckFabric(), !*c.message);
    EXPECT_EQ(form.LastCheck().message, QString::fromLatin1(c.message));
    EXPECT_EQ(form.LastCheck().focusCode, c.focusCode);
    if (*c.message) {
      // This check shows the form's own name as title, whereas CheckGeometry uses "Input check".
      EXPECT_EQ(script().shown().back().title, "Italian awning");
    }
  }
  // The fields still hold the last case, which passed, so the emptied description is the only
  // fault left.
  form.Text1->setPlainText("");
  script().answerMessage(Dialogs::vbOK);
  EXPECT_FALSE(form.CheckFabric());
  EXPECT_EQ(form.LastCheck().message, "Text?\r");
}

TEST_F(IawningCheckTest, RefusedDepthLeavesEverythingUntouched) {
  MainMenus::SetChecked("mnuAwning", true);
  const Files before = files();
  Iawning& form = validForm();
  // A depth of 0 is a clean number below the minimum of 1, so Apply has to stop at the range check
  // before it writes files or moves the menu mark.
  form.box_a->setText("0");
  script().answerMessage(Dialogs::vbOK, "Dim a >= 1");
  apply(form);
  EXPECT_TRUE(Iawning::IsLoaded());
  expectUnchangedSinceOpening(before);
  EXPECT_TRUE(MainMenus::Checked("mnuAwning").value_or(false));
}

}  // namespace
