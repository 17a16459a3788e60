// The PV awning form on the working case: applying, reading back, removing,
// cancelling, and the state lines it writes.
#include "layout_check.h"
#include "pv_fixture.h"

#include "foundation/mainmenus.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace fs = std::filesystem;
using namespace TORVE1::SurfaceAttr;

namespace {

// The product lines of a library file with this id.
int linesWithId(const fs::path& library, int id) {
  // Lines that ParseShadeType rejects count as no product, so headings or damaged lines cannot
  // raise the number. A result of 1 therefore proves both that the id is there and that it is not
  // there twice.
  int n = 0;
  for (const auto& line : InstalledTreeTest::lines(library)) {
    Shade::ShadeType type;
    if (Shade::ParseShadeType(line, type) && type.Id == id) ++n;
  }
  return n;
}

// The user's number format and decimal flag for one test.
class CommaLocale {
 public:
  // Both old values are taken in the initialiser list, before the body overwrites them; QLocale()
  // without arguments yields the default in force at that moment.
  CommaLocale() : flag_(TORVE1::DecimalFlag), locale_(QLocale()) {
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    TORVE1::DecimalFlag = 1;
  }
  // Restoring in the destructor also covers a test that leaves early through a failed ASSERT. Both
  // settings are global to the process, so a leftover comma would change how later tests read and
  // show numbers.
  ~CommaLocale() {
    QLocale::setDefault(locale_);
    TORVE1::DecimalFlag = flag_;
  }

 private:
  int flag_;
  QLocale locale_;
};

TEST_F(PvAwningTest, ApplyBuildsPlatePanelStateLineAndLibrary) {
  useExampleReveals();
  // The three other exterior marks are set first; otherwise the checks below that they are cleared
  // would pass even if Apply never touched them.
  MainMenus::SetChecked({"mnuAwning", "mnuItalianAwning", "mnuextShutter"}, true);
  // The rollback copy is made from this library, so its absence at the end means something only if
  // there was a library to copy.
  ASSERT_TRUE(fs::exists(project() / "CorvaneGrp.Lib"));
  applyExample();

  const Stored s = stored();
  struct Expect {
    const char* element;
    int attribute;
    double value;
  };
  // In millimetres: d = 50 above the upper edge at 2300, less the drop of the 1000 deep plate
  // tilted 30 degrees from the vertical, 866.025. That leaves 1483.975 mm, divided by 1000 for the
  // metres of the stored elements.
  const double plateZ = (50 + 2300 - 1000 * std::cos(30 * 3.14159265358979 / 180)) / 1000;  // 1.483975
  // The boxes hold centimetres, the elements metres. Width is 1.2 + 2 x 0.1 = 1.4 and the corner
  // moves sideways to 1.0 - 0.1 = 0.9. The plate reaches X = 0.2 + 1.0 x sin 30 = 0.7, and its
  // zenith angle is 90 - 30 = 60. The panel hangs down from 0.8, so with a height of 0.5 its
  // corner lies at 0.3.
  for (const Expect& e : std::initializer_list<Expect>{
           {"XPVup", DimA, 1.4},         {"XPVup", DimB, 1.0},         {"XPVup", CornerX, 0.7},
           {"XPVup", CornerY, 0.9},      {"XPVup", CornerZ, plateZ},   {"XPVup", ZenithAngle, 60},
           {"XPVdown", DimA, 1.4},       {"XPVdown", DimB, 0.5},       {"XPVdown", CornerX, 0.2},
           {"XPVdown", CornerY, 0.9},    {"XPVdown", CornerZ, 0.3},    {"XPVdown", ZenithAngle, 90},
           // Back absorptance is the transmittance, front the product's absorptance 84,
           // emittance both sides.
           {"XPVup", MainAbsBack, 10},   {"XPVup", MainAbsFront, 84},  {"XPVup", MainEmmFront, 88},
           {"XPVup", MainEmmBack, 88},   {"XPVdown", MainAbsBack, 10}, {"XPVdown", MainAbsFront, 84},
           {"XPVdown", MainEmmBack, 88}})
    EXPECT_NEAR(s.value(e.element, e.attribute), e.value, 1e-9) << e.element << " attribute " << e.attribute;
  EXPECT_NEAR(ShadeDefs::PVData[0], 2.1, 1e-12) << "plate 1.4 x 1 plus panel 1.4 x 0.5";
  EXPECT_EQ(ShadeDefs::PVData[1], 50);

  // The state file: the window line, the form's own line with the PV data
  // as fractions, then the lines it does not own.
  const auto state = stateLines();
  ASSERT_GE(state.size(), 2u);
  EXPECT_EQ(state[0], "1, 1 , 2 ");
  // The form shows percentages and the file holds a hundredth of them: efficiency 10 becomes 0.1
  // and coefficient 0.04 becomes 0.0004. The comparison is on the whole text, so the uneven blanks
  // around the commas are part of what is checked.
  EXPECT_EQ(state[1], "2, 6 , 1 , 2007 ,0,-1,1,0.1,0.0004,0,0,0,0,0");
  EXPECT_EQ(linesWithId(project() / "Corvane.LIB", 2007), 1) << "the product's line in the active library";

  EXPECT_TRUE(MainMenus::Checked("mnuextPV").value_or(false));
  for (const char* other : {"mnuAwning", "mnuItalianAwning", "mnuextShutter"})
    EXPECT_FALSE(MainMenus::Checked(other).value_or(false)) << other;
  EXPECT_FALSE(fs::exists(project() / "CorvaneGrpC.Lib")) << "Apply drops the rollback copy";
}

TEST_F(PvAwningTest, ReopeningReadsTheAppliedAwningBack) {
  useExampleReveals();
  applyExample();

  Awning_PV& form = open();
  // The device's state line carries no lengths or tilt, so these boxes depend on the stored
  // elements being turned back into centimetres and degrees, for example a plate depth of 1.0 m
  // into 100.
  EXPECT_EQ(form.box_a->text(), "100");
  EXPECT_EQ(form.box_b->text(), "30");
  EXPECT_EQ(form.box_c->text(), "10");
  EXPECT_EQ(form.box_d->text(), "5");
  EXPECT_EQ(form.box_e->text(), "50");
  EXPECT_TRUE(form.PVVal->isChecked());
  // isVisibleTo asks whether the box would appear once the form does, so the check does not depend
  // on the form itself being on the screen.
  EXPECT_TRUE(form.box_e->isVisibleTo(&form));
  // The stored fractions 0.1 and 0.0004 come back multiplied by 100.
  EXPECT_EQ(form.PVMEV->text(), "10");
  EXPECT_EQ(form.PVTDV->text(), "0.04");
  EXPECT_TRUE(form.cmbType->currentText().startsWith("2007| Varnolt PV Awning"));
  EXPECT_EQ(form.eboxTrans->text(), "10");
  EXPECT_EQ(form.eboxabs->text(), "84");
  EXPECT_EQ(form.eboxemitt->text(), "88");
  EXPECT_EQ(form.ASUSSKID->text(), "2007");
  EXPECT_EQ(form.ASUSSKNAME->text(), " Varnolt PV Awning") << "a loaded entry's name keeps the blank after the bar";
  EXPECT_TRUE(form.cbDelete->isEnabled());
  // This flag separates a reopened awning from the untouched blank form, where it is false and
  // Apply writes nothing.
  EXPECT_TRUE(form.State().FormChanged) << "the read-back itself counts as a change";
  EXPECT_TRUE(fs::exists(project() / "CorvaneGrpC.Lib")) << "every opening takes the rollback copy";
}

TEST_F(PvAwningTest, ApplyAgainUpdatesInPlaceAndTheSwitchDecidesThePanel) {
  useExampleReveals();
  applyExample();
  // The count includes both "XPVup" and "XPVdown", so it serves as the reference for losing the
  // panel and for getting it back.
  const int count = stored().count;

  // Panel off: "XPVdown" goes, the area is the plate's alone.
  Awning_PV& form = open();
  setPanel(form, false);
  // Switching the panel off clears its height as well as hiding the box, so no hidden 50 can still
  // enter the area.
  EXPECT_EQ(form.box_e->text(), "0");
  EXPECT_FALSE(form.box_e->isVisibleTo(&form));
  apply(form);
  Stored s = stored();
  // A position of 0 stands for an element that is not there.
  EXPECT_EQ(s.find("XPVdown"), 0);
  EXPECT_EQ(s.count, count - 1);
  // One occurrence shows that the second Apply overwrote the plate; the total alone could hide a
  // duplicate plate behind some other lost element.
  EXPECT_EQ(s.occurrences("XPVup"), 1);
  EXPECT_NEAR(ShadeDefs::PVData[0], 1.4, 1e-12);

  // A new opening proposes 50 cm; a panel of 1 cm is 0.01 m high.
  Awning_PV& again = open();
  EXPECT_FALSE(again.PVVal->isChecked());
  setPanel(again, true);
  EXPECT_EQ(again.box_e->text(), "50");
  again.box_e->setText("1");
  again.box_a->setText("40");
  apply(again);
  s = stored();
  // The panel is back and the plate is still single, so the total equals that after the first
  // Apply.
  EXPECT_EQ(s.count, count);
  EXPECT_NEAR(s.value("XPVdown", DimB), 0.01, 1e-12);
  // The panel's upper edge stays at 0.8 and only its height changes: 0.8 - 0.01 = 0.79.
  EXPECT_NEAR(s.value("XPVdown", CornerZ), 0.79, 1e-12);
  EXPECT_NEAR(s.value("XPVup", DimB), 0.4, 1e-12);
  // Plate 0.56 plus panel 0.014 gives 0.574 square metres.
  EXPECT_NEAR(ShadeDefs::PVData[0], 1.4 * 0.4 + 1.4 * 0.01, 1e-12);
}

TEST_F(PvAwningTest, TiltLimitsGiveHorizontalAndVerticalPlates) {
  useExampleReveals();
  struct Row {
    const char* tilt;
    // With b as the tilt, zenith is 90 - b, x is 0.2 + 0.4 x sin b and z is 2.3 + 0.05 - 0.4 x cos
    // b. Tilt 90 gives 0, 0.6 and 2.35; tilt 0 gives 90, 0.2 and 1.95.
    double zenith, x, z;  // of "XPVup"
  };
  // Depth 40 cm, d 5 cm: horizontal at ZR + d reaching a beyond XR; vertical
  // in the plane XR, hanging from ZR + d down to ZR + d - a.
  for (const Row& row : {Row{"90", 0, 0.6, 2.35}, Row{"0", 90, 0.2, 1.95}}) {
    // Nothing is reset between the rows, so the second pass opens on the horizontal plate of the
    // first and must turn it into the vertical one.
    Awning_PV& form = open();
    choose(form, "Varnolt", 2007);
    setBoxes(form, "40", row.tilt, "0", "5");
    setPanel(form, false);
    apply(form);
    const Stored s = stored();
    EXPECT_NEAR(s.value("XPVup", ZenithAngle), row.zenith, 1e-9) << "tilt " << row.tilt;
    EXPECT_NEAR(s.value("XPVup", CornerX), row.x, 1e-9) << "tilt " << row.tilt;
    EXPECT_NEAR(s.value("XPVup", CornerZ), row.z, 1e-9) << "tilt " << row.tilt;
    EXPECT_NEAR(s.value("XPVup", DimA), 1.2, 1e-12) << "no side distance: as wide as the opening";
    EXPECT_NEAR(s.value("XPVup", CornerY), 1.0, 1e-12);
  }
}

TEST_F(PvAwningTest, ApplyRemovesTheOtherExteriorDevices) {
  useExampleReveals();
  for (const char* name : {"XAwnup", "XAwndown", "XScree", "XIAwnupV"}) setElement(name, {});
  // Counted after the four foreign devices are added, so that they are part of the balance below.
  const int before = stored().count;
  applyExample();
  const Stored s = stored();
  for (const char* name : {"XAwnup", "XAwndown", "XScree", "XIAwnupV"}) EXPECT_EQ(s.find(name), 0) << name;
  // Four devices go, and the plate and its panel come. A device left behind or a facade element
  // lost would upset the sum.
  EXPECT_EQ(s.count, before - 4 + 2);
  EXPECT_NE(s.find("Revup"), 0) << "the facade stays";
}

TEST_F(PvAwningTest, StateLinesOfOtherFormsSurviveInTheirOrder) {
  // Window type 1 (two panes, 12 mm gap); a between-pane venetian blind; an
  // exterior line given twice (the later counts); a ventilated window; lines
  // of kinds 0 and 101 that no form owns.
  writeState({"1,1,2", "3,0,1.2,1.5", "2,2,1,2005,0,-1,0,0,0,0,0,0,0,0",
              "2,3,2,3006,45,1,0,0.5,0.25,7,8,0.75,9,10", "2,6,1,2007,0,-1,1,0.125,0.0004,0,0,0,0,0", "0,lost",
              "54,12,1,0", "101,lost"});
  script().answerMessage(Dialogs::vbOK, "WSState.dat line 6");
  useExampleReveals();
  Awning_PV& form = open();

  // The panel: window 1 with two panes, the ventilated row with gap 12 in
  // place of the window heading, the blind's slat width, the PV device.
  EXPECT_EQ(form.ASWID->text(), "1");
  EXPECT_EQ(form.ASWNG->text(), "2");
  EXPECT_EQ(form.ASWNAME->text(), "Double_clear_4-12-4_air");
  EXPECT_FALSE(form.TASWindow->isVisibleTo(&form));
  EXPECT_TRUE(form.DF->isVisibleTo(&form));
  EXPECT_EQ(form.DFGap->text(), "12");
  EXPECT_EQ(form.ASMSSKID->text(), "3006");
  EXPECT_EQ(form.ASMSSKNAme->text(), "Brisvik Midpane 12 Wh");
  EXPECT_TRUE(form.ASMSSKWidth->isVisibleTo(&form));
  EXPECT_EQ(form.ASMSSKWidth->text(), "12") << "12.5 mm rounds to the even neighbour";
  EXPECT_EQ(form.ASUSSKID->text(), "2007");
  // The later exterior line wins: its 0.125 shows as 12.5, where the earlier one for product 2005
  // holds 0.
  EXPECT_EQ(form.PVMEV->text(), "12.5");

  choose(form, "Varnolt", 2007);
  setBoxes(form, "100", "30", "10", "5");
  apply(form);
  // The two exterior lines become one, directly behind the window line. The blind's line follows,
  // rewritten with 0.5 as .5, then the "3" and "54" lines with their text untouched. The lines of
  // kinds 0 and 101 are gone.
  EXPECT_EQ(stateLines(), (std::vector<std::string>{"1, 1 , 2 ", "2, 6 , 1 , 2007 ,0,-1,1,0.125,0.0004,0,0,0,0,0",
                                                    "2, 3 , 2 , 3006 , 45 , 1 , 0 ,.5,.25,7,8,.75,9,10",
                                                    "3,0,1.2,1.5", "54,12,1,0"}));
}

TEST_F(PvAwningTest, CommaLocaleShowsAndStoresTheDecimals) {
  // The object needs a name: a nameless temporary would restore the old format at the end of this
  // statement. As a local variable it lasts through the reopening on the last line.
  const CommaLocale comma;
  useExampleReveals();
  Awning_PV& form = open();
  EXPECT_EQ(form.PVMEV->text(), "10") << "default efficiency";
  EXPECT_EQ(form.PVTDV->text(), "0,04") << "default coefficient in the locale's form";
  EXPECT_EQ(form.box_e->text(), "0");
  EXPECT_FALSE(form.PVVal->isChecked());
  choose(form, "Varnolt", 2007);
  setBoxes(form, "100", "30", "10", "5");
  // Typed with a comma, the value has to be read as 12.5 and stored as 0.125; a reader expecting a
  // point could stop at 12.
  form.PVMEV->setText("12,5");
  apply(form);
  EXPECT_EQ(stateLines().at(1), "2, 6 , 1 , 2007 ,0,-1,1,0.125,0.0004,0,0,0,0,0") << "files hold a point";
  EXPECT_EQ(open().PVMEV->text(), "12,5");
}

TEST_F(PvAwningTest, RemoveTakesTheDeviceAwayAndKeepsTheRest) {
  useExampleReveals();
  // A plate without an extra panel, and an interior device to keep.
  Awning_PV& form = open();
  choose(form, "Varnolt", 2007);
  setBoxes(form, "100", "30", "10", "5");
  apply(form);
  auto state = stateLines();
  // Index 2 lies behind the window line and the PV line, which puts the interior device after the
  // exterior one that Remove takes away.
  state.insert(state.begin() + 2, "2, 5 , 3 , 1002 , 0 ,-1 , 0 ,0,0,0,0,0,0,0");
  writeState(state);
  const int before = stored().count;

  Awning_PV& again = open();
  ASSERT_TRUE(again.cbDelete->isEnabled());
  again.cbDelete_Click();
  // Deletions posted with deleteLater wait for an event loop, and the test runs none here. They
  // are carried out now, so that the next check sees the form really gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Awning_PV::IsLoaded());
  const Stored s = stored();
  EXPECT_EQ(s.find("XPVup"), 0);
  // Only the plate is subtracted, because this awning was applied without a panel.
  EXPECT_EQ(s.count, before - 1);
  const auto after = stateLines();
  EXPECT_EQ(after.at(0), "1, 1 , 2 ");
  EXPECT_EQ(after.at(1), "2, 5 , 3 , 1002 , 0 ,-1 , 0 ,0,0,0,0,0,0,0");
  // rfind with start position 0 can match only at the beginning of the line, so the same
  // characters further along do not count.
  for (const auto& line : after) EXPECT_NE(line.rfind("2, 6 ", 0), 0u) << "no exterior line left: " << line;
  EXPECT_FALSE(MainMenus::Checked("mnuextPV").value_or(false));
  EXPECT_FALSE(fs::exists(project() / "CorvaneGrpC.Lib"));
}

TEST_F(PvAwningTest, CancelPutsTheGroupLibraryBack) {
  // Read before the form opens, since the opening takes the rollback copy from exactly this
  // content.
  const std::string group = testenv::readRaw(project() / "CorvaneGrp.Lib");
  const std::string surface = testenv::readRaw(caseDir() / "SURFACE.INP");
  Awning_PV& form = open();
  choose(form, "Varnolt", 2007);
  setBoxes(form, "100", "30", "10", "5");
  // Another form shortens the group library while this one is open.
  testenv::writeRaw(project() / "CorvaneGrp.Lib", "shortened");
  form.bCancel_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Awning_PV::IsLoaded());
  EXPECT_EQ(testenv::readRaw(project() / "CorvaneGrp.Lib"), group);
  EXPECT_FALSE(fs::exists(project() / "CorvaneGrpC.Lib"));
  EXPECT_EQ(testenv::readRaw(caseDir() / "SURFACE.INP"), surface);
}

TEST_F(PvAwningTest, ApplyWithoutAChangeWritesNothing) {
  const std::string surface = testenv::readRaw(caseDir() / "SURFACE.INP");
  const std::string state = testenv::readRaw(caseDir() / "WSState.dat");
  Awning_PV& form = open();
  // An opening with no applied device leaves the flag down, and that is what makes the following
  // Apply close without building.
  EXPECT_FALSE(form.State().FormChanged);
  EXPECT_FALSE(form.cbDelete->isEnabled());
  apply(form);
  EXPECT_FALSE(Awning_PV::IsLoaded());
  EXPECT_EQ(testenv::readRaw(caseDir() / "SURFACE.INP"), surface);
  EXPECT_EQ(testenv::readRaw(caseDir() / "WSState.dat"), state);
  EXPECT_TRUE(fs::exists(project() / "CorvaneGrpC.Lib")) << "an Apply that builds nothing keeps the copy";
}

TEST_F(PvAwningTest, PlateWithoutAStateLineIsNotReadBack) {
  // Only the element is planted, with no exterior line in the state file. The empty boxes below
  // show that a plate in the elements does not count as an applied device by itself.
  setElement("XPVup", {{2, "60"}, {10, "1"}});
  Awning_PV& form = open();
  EXPECT_EQ(form.box_a->text(), "");
  EXPECT_EQ(form.box_d->text(), "");
  EXPECT_FALSE(form.cbDelete->isEnabled());
}

TEST_F(PvAwningTest, MissingRevealRefusesApplyAndWritesNothing) {
  useTexts({{481, "PV awning"}, {1111, "The elements lack %1, which the %2 is placed against."}});
  Surface& s = Surface::Load();
  // The reveal is taken out through the elements form and saved there, so the PV form meets the
  // gap in the case's files.
  ASSERT_TRUE(s.RemoveShade("Revdown"));
  ASSERT_TRUE(s.Command1_Click());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Both snapshots come after the reveal has been removed; taken earlier, they would differ
  // through the test's own preparation.
  const std::string surface = testenv::readRaw(caseDir() / "SURFACE.INP");
  const std::string state = testenv::readRaw(caseDir() / "WSState.dat");

  Awning_PV& form = open();
  choose(form, "Varnolt", 2007);
  setBoxes(form, "100", "30", "10", "5");
  // The quoted name is what fills %1 in the text above, so the answer fits only a message that
  // names the missing element.
  script().answerMessage(Dialogs::vbOK, "\"Revdown\"");
  form.bOk_Click();
  EXPECT_TRUE(Awning_PV::IsLoaded()) << "the form stays open";
  EXPECT_EQ(script().shown().back().title, "PV awning");
  EXPECT_EQ(testenv::readRaw(caseDir() / "SURFACE.INP"), surface);
  EXPECT_EQ(testenv::readRaw(caseDir() / "WSState.dat"), state);
}

TEST_F(PvAwningTest, NewTypeInTheOwnLibraryIsAppliedAndSaved) {
  useExampleReveals();
  Awning_PV& form = open();
  const int own = form.Companies->findText("!My_sunshades", Qt::MatchContains);
  ASSERT_GE(own, 0);
  // In Qt, setting the index from code does not emit activated, the signal of a user's choice, so
  // the click handler is called by hand straight after.
  form.Companies->setCurrentIndex(own);
  form.Companies_Click();
  ASSERT_TRUE(form.newTypeButton->isEnabled()) << "new types only in the user's own library";
  EXPECT_EQ(form.cmbType->count(), 0) << "the own library has no PV types yet";

  // The same button works in two steps: the first click opens the boxes for typing, the second
  // stores what they hold. Apply is disabled in between, so a half-typed type cannot be built.
  form.NewType_Click();  // typing mode
  EXPECT_EQ(ShadeDefs::NewTypeMode, 1);
  EXPECT_FALSE(form.bOK->isEnabled());
  form.cmbType->setEditText("My PV plate");
  form.eboxTrans->setText("40");
  form.eboxabs->setText("25");
  form.eboxemitt->setText("90");
  form.NewType_Click();  // stores it
  EXPECT_EQ(ShadeDefs::NewTypeMode, 0);
  ASSERT_EQ(form.State().ShadeTypes.size(), 1u);
  const Shade::ShadeType& type = form.State().ShadeTypes[0];
  EXPECT_EQ(type.Id, 1004) << "types 1001 to 1003 are taken";
  EXPECT_EQ(type.Name, "My PV plate");
  EXPECT_EQ(type.Optics[4], 35) << "reflectance 100 - 40 - 25";
  EXPECT_EQ(form.cmbType->currentText(), "1004|My PV plate");
  // Storing the type also makes it the chosen product, which is why the Apply below needs no
  // separate choice.
  EXPECT_EQ(form.State().layer(1).productId, 1004);

  setBoxes(form, "100", "30", "10", "5");
  apply(form);
  EXPECT_EQ(stateLines().at(1), "2, 6 , 1 , 1004 ,0,-1,1,0.1,0.0004,0,0,0,0,0");
  bool saved = false;
  for (const auto& line : lines(project() / "Shades_!My_sunshades.Lib"))
    saved = saved || line.find("'My PV plate'") != std::string::npos;
  EXPECT_TRUE(saved) << "Apply writes the new type into the own library";
  bool active = false;
  for (const auto& line : lines(project() / "Corvane.LIB")) active = active || line.find("'My PV plate'") != std::string::npos;
  EXPECT_TRUE(active);
  // The front takes the absorptance 25, not the transmittance 40 or the derived reflectance 35;
  // three different values make a mix-up visible.
  EXPECT_NEAR(stored().value("XPVup", MainAbsFront), 25, 1e-12) << "the absorptance as typed";
}

TEST_F(PvAwningTest, AnOpeningWithoutAnAppliedDeviceShowsNoTypeAsChosen) {
  useExampleReveals();
  // A type of the user's own library, applied and then removed again.
  Awning_PV& form = open();
  form.Companies->setCurrentIndex(form.Companies->findText("!My_sunshades", Qt::MatchContains));
  form.Companies_Click();
  form.NewType_Click();
  form.cmbType->setEditText("My PV plate");
  form.eboxTrans->setText("40");
  form.eboxabs->setText("25");
  form.eboxemitt->setText("90");
  form.NewType_Click();
  setBoxes(form, "100", "30", "10", "5");
  apply(form);
  // The new opening reads the device back first, so Remove works on the applied awning and not on
  // a blank form.
  open().cbDelete_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(stateLines().size(), 3u) << "no exterior line";

  // The own library lists the type, but none is chosen: the list shows no
  // type whose values the fabric boxes would lack.
  Awning_PV& again = open();
  ASSERT_EQ(again.cmbType->count(), 1);
  // Index -1 is Qt's value for no selection. With index 0 the list would show the type while the
  // fabric boxes stay empty.
  EXPECT_EQ(again.cmbType->currentIndex(), -1);
  EXPECT_EQ(again.cmbType->currentText(), QString());
  EXPECT_EQ(again.eboxTrans->text(), QString());
  // Choosing it shows its values, and Apply takes them.
  again.cmbType->setCurrentIndex(0);
  again.cmbType_Click();
  EXPECT_EQ(again.eboxTrans->text(), "40");
  EXPECT_EQ(again.eboxemitt->text(), "90");
  setBoxes(again, "100", "30", "10", "5");
  apply(again);
  EXPECT_FALSE(Awning_PV::IsLoaded()) << "applied";
  EXPECT_EQ(stateLines().at(1), "2, 6 , 1 , 1004 ,0,-1,1,0.1,0.0004,0,0,0,0,0");
}

TEST_F(PvAwningTest, ReopenedFromTheMenuItShowsTheAppliedProductOnTheScreen) {
  useExampleReveals();
  applyExample();
  // The usable area leaves out task bars and the like, so the final check asks for a form that is
  // fully within reach, not merely on the display.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QRect frame;
  // The handler is registered before the menu click, because the click returns only once the modal
  // form has closed. The frame is copied out for the same reason: the form no longer exists when
  // it is compared.
  script().onModal("Awning_PV", [&frame](QDialog& d) {
    auto& f = static_cast<Awning_PV&>(d);
    // Showing the form and processing the events settles layout and window frame. Without this,
    // isVisible would be false and the geometry values not yet final.
    d.show();
    QCoreApplication::processEvents();
    frame = d.frameGeometry();
    // The applied product with its values, so Apply goes through at once.
    EXPECT_TRUE(f.cmbType->currentText().startsWith("2007| Varnolt PV Awning"));
    EXPECT_EQ(f.eboxTrans->text(), "10");
    EXPECT_EQ(f.eboxabs->text(), "84");
    EXPECT_EQ(f.eboxemitt->text(), "88");
    EXPECT_TRUE(f.PVDIm2->isVisible());
    EXPECT_EQ(f.PVDIm2->geometry().center().y(), f.box_e->geometry().center().y()) << "the label beside its box";
    EXPECT_TRUE(d.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "pv_awning_reopened.png").string())));
    corvane::test::ExpectSoundLayout(d, "pv_awning_reopened.png");
    // Closes the modal form from inside the handler; otherwise the menu click below would not
    // return.
    f.bOk_Click();
  });
  StartForm::Instance().mnuextPV_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Awning_PV::IsLoaded()) << "Apply went through without choosing the product again";
  EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

TEST_F(PvAwningTest, DeliveredTypesCannotBeDeleted) {
  useTexts({{411, "The type"}, {412, "is delivered"}, {176, "Shading"}});
  Awning_PV& form = open();
  choose(form, "Varnolt", 2007);
  // The message is put together from text 411, the id and text 412. The two blanks before 2007 are
  // part of the expected wording.
  script().answerMessage(Dialogs::vbOK, "The type  2007 is delivered");
  form.DeleteType_Click();
  EXPECT_EQ(script().shown().back().title, "Shading");
  // The type must remain both in the visible list and in the form's own data, which could
  // otherwise drift apart after a refused deletion.
  EXPECT_EQ(form.cmbType->count(), 1);
  EXPECT_EQ(form.State().ShadeTypes.size(), 1u);
}

}  // namespace
