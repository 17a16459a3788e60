// The facade blind, fixed slat screen, screen and shutter forms on the
// working case: the fixed screen's worked example, the device lines, the
// slat control, what one exterior device does to another, the shutter's air
// gap, the PV option, the checks and the guards of a type deletion.
#include "exterior_fixture.h"

#include "foundation/twips.h"

#include <functional>

namespace fs = std::filesystem;
using namespace TORVE1::SurfaceAttr;

namespace {

using ExteriorForms = ExteriorFormTest;

TEST_F(ExteriorForms, FixedScreenWorkedExample) {
  useFixedScreenFacade();
  struct Case {
    const char* e;
    double x, z, zenith;
    const char* field6;
  };
  // e = 87, the steepest the window model takes (a horizontal screen, e =
  // 90, it does not): theta 3, hinged at N = 2200; e = 30: theta 60.
  const double kDegree = 3.14159265358979 / 180;
  const Case cases[] = {{"87", 0.15 + 0.6 * std::cos(3 * kDegree), 2.2 - 0.6 * std::sin(3 * kDegree), 3, "87"},
                        {"30", 0.45, 2.2 - 0.6 * std::sin(60 * kDegree), 60, "30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e);
    applyFixedScreen(c.e, true);
    const Stored s = stored();
    EXPECT_DOUBLE_EQ(s.value("XFixve", DimA), 1.3);
    EXPECT_DOUBLE_EQ(s.value("XFixve", DimB), 0.6);
    EXPECT_NEAR(s.value("XFixve", CornerX), c.x, 1e-12);
    EXPECT_DOUBLE_EQ(s.value("XFixve", CornerY), 0.95);
    EXPECT_NEAR(s.value("XFixve", CornerZ), c.z, 1e-12);
    EXPECT_DOUBLE_EQ(s.value("XFixve", ZenithAngle), c.zenith);
    EXPECT_EQ(s.text("XFixve", MainAbsBack), "0");
    EXPECT_EQ(s.text("XFixve", MainAbsFront), "40") << "the louvre's slat absorptance";
    EXPECT_EQ(s.text("XFixve", MainEmmFront), "85");
    EXPECT_DOUBLE_EQ(ShadeDefs::PVData[0], 0.39);
    // The front strip, as high as the louvre's slat width of 80 mm,
    // whatever the angle e.
    EXPECT_DOUBLE_EQ(s.value("XVFixve", DimB), 0.08);
    EXPECT_DOUBLE_EQ(s.value("XVFixve", CornerX), 0.75);
    EXPECT_DOUBLE_EQ(s.value("XVFixve", CornerZ), 2.12);
    EXPECT_DOUBLE_EQ(s.value("XVFixve", ZenithAngle), 90);
    EXPECT_EQ(stateLines().at(1), "2, 4 , 1 , 1006 ,0," + std::string(c.field6) + ",0,0,0,0,0,0,0,0");
    EXPECT_TRUE(MainMenus::Checked("mnuOverhang").value_or(false));
  }
  // Reopened: the boxes read back from the elements; zenith 60 shows 30.
  Fixblind& form = Fixblind::Load();
  EXPECT_EQ(form.box_e->text(), "30");
  EXPECT_EQ(form.box_d->text(), "60");
  EXPECT_EQ(form.box_b->text(), "10");
  EXPECT_EQ(form.box_a->text(), "5") << "1.3 m over the 1.2 m of \"Revup\"";
  EXPECT_TRUE(form.Chkkappa->isChecked());
  EXPECT_TRUE(form.cmbType->currentText().startsWith("1006| My louvre"));
  EXPECT_TRUE(form.cbDelete->isEnabled());
  // Applied again without the strip: the strip goes.
  form.Chkkappa->setChecked(false);
  press(form);
  EXPECT_EQ(stored().find("XVFixve"), 0);
  EXPECT_NE(stored().find("XFixve"), 0);
}

TEST_F(ExteriorForms, TheAngleOfTheFixedScreenIsRoundedHalfToEven) {
  useFixedScreenFacade();
  for (auto [typed, written] : {std::pair{"44.5", "44"}, std::pair{"45.5", "46"}}) {
    applyFixedScreen(typed, false);
    EXPECT_EQ(stateLines().at(1), "2, 4 , 1 , 1006 ,0," + std::string(written) + ",0,0,0,0,0,0,0,0") << typed;
    EXPECT_DOUBLE_EQ(stored().value("XFixve", ZenithAngle), 90 - std::stod(written));
  }
}

TEST_F(ExteriorForms, FacadeBlindLineElementAndSlatControl) {
  useExampleFacade();
  // A product of the supplier Brisvik numbered 3012.
  appendLine(project() / "Shades_Brisvik_Persienner.Lib",
             "3 , 1, 3012, 1,2,'Brisvik Facade 50',20,90,50,45,0,0,0,35,0,65,0,15,85,0,0,35,0,65,0,15,85");
  testenv::writeRaw(caseDir() / "Blind_Control.dat", "2,3,5,80,-80\r\n3,3,5,80,-80\r\n3,6,1,2,3\r\n");
  Facadeblind& form = Facadeblind::Load();
  EXPECT_FALSE(form.SOA->isVisibleTo(&form)) << "no line of position 1: the control is off";
  EXPECT_EQ(form.MSA->text(), "90");
  choose(form, "Brisvik", 3012);
  form.Option1[0]->setChecked(true);
  EXPECT_TRUE(form.SOA->isVisibleTo(&form));
  EXPECT_FALSE(form.MSA->isVisibleTo(&form));
  form.SOA->setText("15");
  press(form);
  ASSERT_FALSE(Facadeblind::IsLoaded());

  EXPECT_EQ(stateLines().at(1), "2, 3 , 1 , 3012 ,0,-1,0,0,0,0,0,0,0,0");
  // "XFacve": in the facade plane, as wide as the opening, from the bottom
  // of the lower frame (0.8) to the top of the opening (2.3).
  const Stored s = stored();
  EXPECT_DOUBLE_EQ(s.value("XFacve", DimA), 1.2);
  EXPECT_DOUBLE_EQ(s.value("XFacve", DimB), 1.5);
  EXPECT_DOUBLE_EQ(s.value("XFacve", CornerX), 0.15);
  EXPECT_DOUBLE_EQ(s.value("XFacve", CornerY), 1.0);
  EXPECT_DOUBLE_EQ(s.value("XFacve", CornerZ), 0.8);
  EXPECT_DOUBLE_EQ(s.value("XFacve", ZenithAngle), 90);
  EXPECT_EQ(s.text("XFacve", MainAbsFront), "35") << "the blind's slat absorptance";
  // The control on: the own line, the other venetian blinds' lines gone.
  EXPECT_EQ(blindControl(), "3,6,1,2,3\r\n1,3,15,90,-90\r\n");

  // Reopened with the control on; Remove takes the line away.
  Facadeblind& again = Facadeblind::Load();
  EXPECT_TRUE(again.Option1[0]->isChecked());
  EXPECT_EQ(again.SOA->text(), "15");
  EXPECT_EQ(again.box_c->text(), "45") << "the type took the box's slat angle";
  // A supplier choice over the case's type (as the edition batch makes it)
  // shows the stored angle as it is, so applying again keeps it.
  again.Companies_Click();
  EXPECT_EQ(again.box_c->text(), "45");
  remove(again);
  EXPECT_EQ(stored().find("XFacve"), 0);
  EXPECT_EQ(blindControl(), "3,6,1,2,3\r\n");
  EXPECT_FALSE(MainMenus::Checked("mnuFacadeVenetBlind").value_or(false));
  EXPECT_EQ(exteriorLines(), 0);
}

TEST_F(ExteriorForms, EachExteriorDeviceReplacesTheOneBefore) {
  useExampleFacade();
  applyFacadeBlind(true);
  ASSERT_NE(stored().find("XFacve"), 0);
  const std::string control = blindControl();

  // The screen: "XFacve" goes, "XScree" covers the opening (the lower
  // reveal's corner and width, the left reveal's height), the slat-control
  // line of the facade blind stays.
  applyScreen();
  Stored s = stored();
  EXPECT_EQ(s.find("XFacve"), 0);
  EXPECT_DOUBLE_EQ(s.value("XScree", DimA), s.value("Revdown", DimA));
  EXPECT_DOUBLE_EQ(s.value("XScree", DimB), s.value("Revleft", DimB));
  for (int k : {CornerX, CornerY, CornerZ}) EXPECT_DOUBLE_EQ(s.value("XScree", k), s.value("Revdown", k)) << k;
  EXPECT_EQ(s.text("XScree", MainAbsBack), "14");
  EXPECT_EQ(s.text("XScree", MainAbsFront), "18") << "the fabric's absorptance";
  EXPECT_EQ(s.text("XScree", MainEmmBack), "88");
  EXPECT_EQ(blindControl(), control);
  EXPECT_EQ(stateLines().at(1), "2, 5 , 1 , 1008 ,0,-1,0,0,0,0,0,0,0,0");
  EXPECT_TRUE(MainMenus::Checked("mnuExtScreen").value_or(false));
  EXPECT_FALSE(MainMenus::Checked("mnuFacadeVenetBlind").value_or(false));

  // The shutter: no elements of its own, and the screen's elements go with
  // the screen; the devices between the panes and inside go too.
  auto state = stateLines();
  state.insert(state.begin() + 2, "2, 5 , 3 , 1002 , 0 ,-1 , 0 ,0,0,0,0,0,0,0");
  state.insert(state.begin() + 2, "2, 3 , 2 , 3001 , 0 ,-1 , 0 ,0,0,0,0,0,0,0");
  writeState(state);
  MainMenus::SetChecked({"BeVenetianBlind", "mnuInScreen"}, true);
  const int before = stored().count;
  applyShutter(false);
  s = stored();
  EXPECT_EQ(s.find("XScree"), 0);
  EXPECT_EQ(s.count, before - 1);
  state = stateLines();
  ASSERT_GE(state.size(), 2u);
  EXPECT_EQ(state[1], "2, 7 , 1 , 1009 ,0,-1,0,0,0,1,467,1,0,0") << "R 0.5: a 1 mm gap and (0.5 - 0.033) x 1000";
  EXPECT_EQ(state[2].rfind("3,", 0), 0u) << "no device lines for positions 2 and 3";
  for (const char* entry : {"BeVenetianBlind", "mnuInScreen", "mnuExtScreen"})
    EXPECT_FALSE(MainMenus::Checked(entry).value_or(false)) << entry;
  EXPECT_TRUE(MainMenus::Checked("mnuextShutter").value_or(false));
  bool inLibrary = false;
  for (const auto& line : lines(project() / "Corvane.LIB")) inLibrary = inLibrary || line.find("My shutter") != std::string::npos;
  EXPECT_TRUE(inLibrary);

  // Remove the shutter: the exterior line goes.
  Shutter& form = Shutter::Load();
  ASSERT_TRUE(form.cbDelete->isEnabled());
  remove(form);
  EXPECT_EQ(exteriorLines(), 0);
  EXPECT_FALSE(MainMenus::Checked("mnuextShutter").value_or(false));
}

TEST_F(ExteriorForms, ShutterAirGapOpensAndIsWritten) {
  // No shutter in the case: the settings, unticked and hidden; ticking is no
  // change, so Apply writes nothing.
  const std::string untouched = testenv::readRaw(caseDir() / "WSState.dat");
  Shutter& first = Shutter::Load();
  EXPECT_FALSE(first.Vaigval->isChecked());
  EXPECT_FALSE(first.Wag->isVisibleTo(&first));
  auto unitsShown = [&first] {
    int shown = 0;
    for (QLabel* l : first.findChildren<QLabel*>())
      if ((l->text() == "mm" || l->text() == "W/mK") && l->isVisibleTo(&first)) ++shown;
    return shown;
  };
  EXPECT_EQ(unitsShown(), 0) << "no unit stands beside a hidden box";
  EXPECT_EQ(first.Wag->text(), "10");
  EXPECT_EQ(first.Mwd->text(), "1");
  EXPECT_EQ(first.Mcd->text(), "0.5");
  EXPECT_EQ(first.VaigW->text(), "0");
  EXPECT_FALSE(first.cbDelete->isEnabled());
  first.Vaigval->setChecked(true);
  EXPECT_TRUE(first.Wag->isVisibleTo(&first));
  EXPECT_EQ(unitsShown(), 4) << "the air gap, the thickness, the conductivity and the opening";
  first.Vaigval->setChecked(false);
  EXPECT_FALSE(first.State().FormChanged);
  press(first);
  EXPECT_FALSE(Shutter::IsLoaded());
  EXPECT_EQ(testenv::readRaw(caseDir() / "WSState.dat"), untouched);

  // A calculated resistance: the values typed go into fields 10 to 14 and
  // become the settings of the next opening.
  Shutter& form = Shutter::Load();
  choose(form, "!My_sunshades", kShutter);
  EXPECT_EQ(form.Vresist->text(), "0.5");
  form.Vaigval->setChecked(true);
  form.Wag->setText("25");
  form.Mwd->setText("2");
  form.Mcd->setText("0.16");
  form.VaigW->setText("10");
  press(form);
  ASSERT_FALSE(Shutter::IsLoaded());
  EXPECT_EQ(stateLines().at(1), "2, 7 , 1 , 1009 ,0,-1,0,0,0,25,2,.16,1,10");
  EXPECT_EQ(ShadeDefs::ShutterGapDefault, 25);
  EXPECT_EQ(ShadeDefs::ShutterConductivityDefault, "0.16");

  Shutter& again = Shutter::Load();
  EXPECT_TRUE(again.Vaigval->isChecked());
  EXPECT_TRUE(again.Wag->isVisibleTo(&again));
  EXPECT_EQ(again.Wag->text(), "25");
  EXPECT_EQ(again.Mcd->text(), "0.16");
  EXPECT_EQ(again.VaigW->text(), "10");
  EXPECT_TRUE(again.cbDelete->isEnabled());
  // Unticked with the product's R: the hidden boxes still become the
  // settings, the line carries the encoded R.
  again.Vaigval->setChecked(false);
  again.Wag->setText("30");
  press(again);
  EXPECT_EQ(stateLines().at(1), "2, 7 , 1 , 1009 ,0,-1,0,0,0,1,467,1,0,0");
  EXPECT_EQ(ShadeDefs::ShutterGapDefault, 30);
  Shutter& unticked = Shutter::Load();
  EXPECT_FALSE(unticked.Vaigval->isChecked());
  EXPECT_EQ(unticked.Wag->text(), "30") << "the settings, not the line's encoded fields";
  EXPECT_EQ(unticked.Mwd->text(), "2");
}

TEST_F(ExteriorForms, PvOptionNamesItselfInTheHeadingAndKeepsTheSize) {
  Fixblind& form = Fixblind::Load();
  const QString heading = form.TASUSSK->text();
  const int height = form.height();
  EXPECT_FALSE(form.PVRam->isVisibleTo(&form));
  form.PVVal->setChecked(true);
  EXPECT_TRUE(form.PVRam->isVisibleTo(&form));
  // The form takes the size of its layout with the frame and keeps it.
  EXPECT_GE(form.height(), height);
  EXPECT_GE(form.height(), form.sizeHint().height());
  EXPECT_EQ(Shade::KeptFormHeight, pixelsToTwips(form.height()));
  EXPECT_EQ(form.TASUSSK->text(), heading + " " + TORVE1::GetText(TORVE1::LanguageIndex, 485));
  form.PVVal->setChecked(false);
  EXPECT_EQ(form.TASUSSK->text(), heading);
  EXPECT_EQ(form.height(), height);

  // A heading holding "with": cut before it.
  form.TASUSSK->setText("Exterior shading with something");
  form.PVVal->setChecked(true);
  EXPECT_EQ(form.TASUSSK->text(), "Exterior shading  " + TORVE1::GetText(TORVE1::LanguageIndex, 485));
  form.PVVal->setChecked(false);
  EXPECT_EQ(form.TASUSSK->text(), "Exterior shading ");
}

TEST_F(ExteriorForms, TheCharacterChecksOfTypedNumbers) {
  Facadeblind& blind = Facadeblind::Load();
  Fixblind& fixed = Fixblind::Load();
  Screen& screen = Screen::Load();
  Shutter& shutter = Shutter::Load();
  struct Case {
    const char* text;
    bool blindOk, fixedOk, fixedNeg, integer, screenOk;
  };
  TORVE1::DecimalFlag = 0;
  const Case cases[] = {
      {"", true, false, false, true, true},         {"12", true, true, true, true, true},
      {"-", true, false, true, false, false},       {".", false, false, false, false, false},
      {"0.5", false, true, true, false, false},     {"0,5", false, false, false, false, false},
      {"5-", true, false, true, false, false},      {"1.2.3", false, true, true, false, false},
      {" 1", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString t = QString::fromLatin1(c.text);
    EXPECT_EQ(blind.ValueOk(t), c.blindOk);
    EXPECT_EQ(fixed.ValueOk(t), c.fixedOk);
    EXPECT_EQ(shutter.ValueOk(t), c.fixedOk);
    EXPECT_EQ(fixed.ValueOkNEG(t), c.fixedNeg);
    EXPECT_EQ(fixed.ValueOkInteger(t), c.integer);
    EXPECT_EQ(shutter.ValueOkInteger(t), c.integer);
    EXPECT_EQ(screen.ValueOk(t), c.screenOk);
  }
  // The comma setting turns the separators round.
  TORVE1::DecimalFlag = 1;
  EXPECT_TRUE(fixed.ValueOk("0,5"));
  EXPECT_FALSE(fixed.ValueOk("0.5"));
  EXPECT_FALSE(fixed.ValueOk(","));
  TORVE1::DecimalFlag = 0;
}

// The Apply checks: the lines of every failure, in order, and the box that
// takes the focus (code of the first failure; 100 and 101 move none).
TEST_F(ExteriorForms, ApplyChecksGiveOneLinePerFailure) {
  useTexts({{27, "Blind"}, {28, "Fixed"}, {29, "Screen"}, {511, "Shutter"}, {52, "E"}, {56, "Angle"}, {77, "T"},
            {78, "R"}, {157, "A"}, {108, "Dim"}, {111, "Input check"}, {161, "number?"}, {164, "Product?"}, {166, "W"},
            {167, "D"}, {169, "Slat?"}, {172, "Tf"}, {173, "O"}, {487, "Eff"}, {489, "Share"}, {507, "Vent"},
            {508, "Cond"}, {509, "Thick"}, {510, "Gap"}, {515, "format?"}, {516, "must hold"}, {618, "Offset"},
            {628, "in"}});
  struct Case {
    const char* name;
    std::function<ShadingDeviceForm&()> open;
    std::function<bool(ShadingDeviceForm&)> check;
    const char* message;
    int focusCode;
  };
  auto blind = [this](std::function<void(Facadeblind&)> change) {
    return [this, change]() -> ShadingDeviceForm& {
      Facadeblind& f = Facadeblind::Load();
      choose(f, "!My_sunshades", kBlind);
      f.box_a->setText("0");
      f.box_b->setText("0");
      f.box_c->setText("45");
      change(f);
      return f;
    };
  };
  auto fixed = [this](std::function<void(Fixblind&)> change) {
    return [this, change]() -> ShadingDeviceForm& {
      Fixblind& f = Fixblind::Load();
      choose(f, "!My_sunshades", kLouvre);
      for (auto [b, v] : {std::pair{f.box_a, "5"}, {f.box_b, "10"}, {f.box_c, "0"}, {f.box_d, "60"}, {f.box_e, "30"}})
        b->setText(QString::fromLatin1(v));
      change(f);
      return f;
    };
  };
  auto screen = [this](std::function<void(Screen&)> change) {
    return [this, change]() -> ShadingDeviceForm& {
      Screen& f = Screen::Load();
      choose(f, "!My_sunshades", kFabric);
      change(f);
      return f;
    };
  };
  auto shutter = [this](std::function<void(Shutter&)> change) {
    return [this, change]() -> ShadingDeviceForm& {
      Shutter& f = Shutter::Load();
      choose(f, "!My_sunshades", kShutter);
      f.Vaigval->setChecked(true);
      change(f);
      return f;
    };
  };
  auto blindCheck = [](ShadingDeviceForm& f) { return static_cast<Facadeblind&>(f).CheckApplyInput(); };
  auto fixedCheck = [](ShadingDeviceForm& f) { return static_cast<Fixblind&>(f).CheckApplyInput(); };
  auto screenCheck = [](ShadingDeviceForm& f) { return static_cast<Screen&>(f).CheckApplyInput(); };
  auto shutterCheck = [](ShadingDeviceForm& f) { return static_cast<Shutter&>(f).CheckApplyInput(); };
  const Case cases[] = {
      {"blind valid", blind([](Facadeblind&) {}), blindCheck, "", 0},
      {"blind: a lone - is a tilt of 0 but no width", blind([](Facadeblind& f) {
         f.box_c->setText("-");
         f.eboxWidth->setText("-");
       }),
       blindCheck, "W > 0 \r", 9},
      // A slat beyond a metre: the fixed screen's strip of that height would
      // reach out of the room's range.
      {"blind: slats of a metre", blind([](Facadeblind& f) {
         f.eboxWidth->setText("1000");
         f.eboxDist->setText("999");
       }),
       blindCheck, "W <= 999\r", 9},
      {"fixed: slats a metre apart", fixed([](Fixblind& f) { f.eboxDist->setText("1000"); }), fixedCheck,
       "D <= 999\r", 10},
      {"blind: offset 91 while the control is on", blind([](Facadeblind& f) {
         f.Option1[0]->setChecked(true);
         f.SOA->setText("91");
         f.box_c->setText("95");
       }),
       blindCheck, "Offset in (-90,90)\rAngle >= -90 - <= 90\r", 101},
      {"blind: decimal offset refused in the first pass, no range lines", blind([](Facadeblind& f) {
         f.Option1[0]->setChecked(true);
         f.SOA->setText("45.5");
         f.eboxAbs->setText("12.5");
         f.eboxEmitt->setText("0");
       }),
       blindCheck, "Offset in (-90,90)\rA number?\r", 101},
      {"blind: the control off tests no offset", blind([](Facadeblind& f) {
         f.Option1[1]->setChecked(true);
         f.SOA->setText("x");
       }),
       blindCheck, "", 0},
      {"fixed valid", fixed([](Fixblind&) {}), fixedCheck, "", 0},
      {"fixed: d -91 and c 0", fixed([](Fixblind& f) {
         f.box_c->setText("-91");
         f.box_d->setText("0");
       }),
       fixedCheck, "Dim c >= 1  \rAngle d, >= -90 - <= 90\r", 4},
      {"fixed: negative e is refused by the first pass", fixed([](Fixblind& f) { f.box_e->setText("-5"); }),
       fixedCheck, "Angle e, >= 0 - <= 87\r", 5},
      {"fixed: PV values only while ticked", fixed([](Fixblind& f) { f.Pve->setText("x"); }), fixedCheck, "", 0},
      {"fixed: PV share with a separator", fixed([](Fixblind& f) {
         f.PVVal->setChecked(true);
         f.Pve->setText("100");
         f.Pvx->setText("1");
         f.PVShare->setText("5.5");
       }),
       fixedCheck, "Share 100\r", 13},
      {"fixed: efficiency above 100.0", fixed([](Fixblind& f) {
         f.PVVal->setChecked(true);
         f.Pve->setText("100.1");
         f.Pvx->setText("1");
         f.PVShare->setText("50");
       }),
       fixedCheck, "Eff 100.0\r", 11},
      {"screen: the sum of 101", screen([](Screen& f) {
         f.eboxAbs->setText("40");
         f.eboxTDif->setText("40");
         f.eboxTdir->setText("21");
       }),
       screenCheck, "A+Tf+O >= 0 - <= 100\r", 100},
      {"screen: a sum of 100 passes", screen([](Screen& f) {
         f.eboxAbs->setText("40");
         f.eboxTDif->setText("40");
         f.eboxTdir->setText("20");
       }),
       screenCheck, "", 0},
      {"screen: no fabric, in every language the program's own line", screen([](Screen& f) {
         f.cmbType->setCurrentIndex(-1);
         f.cmbType->setEditText("");
       }),
       screenCheck, "Ingen vävtyp angiven\r", 100},
      {"shutter unticked tests nothing", shutter([](Shutter& f) {
         f.Vaigval->setChecked(false);
         f.Wag->setText("");
       }),
       shutterCheck, "", 0},
      {"shutter: letters in a give both lines", shutter([](Shutter& f) { f.Wag->setText("ab"); }), shutterCheck,
       "Gap format?\rGap number? > 0 - <= 999\r", 21},
      {"shutter: a vent one wider than the gap", shutter([](Shutter& f) { f.VaigW->setText("11"); }), shutterCheck,
       "Gap must hold Vent\r", 24},
      {"shutter: conductivity 100", shutter([](Shutter& f) { f.Mcd->setText("100"); }), shutterCheck,
       "Cond number? > 0 - < 100\r", 23},
      {"shutter: a box gives its format and its range line", shutter([](Shutter& f) {
         f.eboxTRans->setText("-5");
         f.Wag->setText("");
       }),
       shutterCheck, "Gap format?\rT number?\rT >= 0 - <= 100\r", 21},
      {"shutter: a first failure in the transmittance moves no focus", shutter([](Shutter& f) {
         f.eboxTRans->setText("70");
       }),
       shutterCheck, "T+R >= 0 - <= 100\r", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShadingDeviceForm& form = c.open();
    if (*c.message) script().answerMessage(Dialogs::vbOK);
    EXPECT_EQ(c.check(form), !*c.message);
    EXPECT_EQ(form.LastCheck().message, QString::fromUtf8(c.message));
    EXPECT_EQ(form.LastCheck().focusCode, c.focusCode);
    if (*c.message) {
      EXPECT_EQ(script().shown().back().title, "Input check");
    }
    Facadeblind::Unload();
    Fixblind::Unload();
    Screen::Unload();
    Shutter::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(ExteriorForms, NewTypesOfTheShutterAndTheBlind) {
  useTexts({{27, "Blind"}, {511, "Shutter"}, {44, "Store"}, {52, "E"}, {77, "T"}, {78, "R"}, {157, "A"}, {100, "Name?"},
            {158, "New"}, {161, "number?"}, {163, "Text?"}, {166, "W"}, {167, "D"}});
  // Storing right after opening the entry: the shutter's emittance and the
  // name, focus on the emittance.
  Shutter& shutter = Shutter::Load();
  choose(shutter, "!My_sunshades", kShutter);
  shutter.NewType_Click();
  EXPECT_EQ(shutter.eboxemitt->text(), "0");
  EXPECT_TRUE(shutter.Vresist->isEnabled());
  EXPECT_FALSE(shutter.bOK->isEnabled());
  script().answerMessage(Dialogs::vbOK);
  shutter.NewType_Click();
  EXPECT_EQ(shutter.LastCheck().message, "E >= 1 - <= 100\rName?\r");
  EXPECT_EQ(shutter.LastCheck().focus, shutter.eboxemitt);
  EXPECT_EQ(script().shown().back().title, "Shutter");
  // A valid shutter type: T 20, R 30 give an absorptance of 50; R 0,15
  // read with either separator.
  shutter.cmbType->setEditText("Oak");
  shutter.eboxTRans->setText("20");
  shutter.eboxRef->setText("30");
  shutter.eboxemitt->setText("90");
  shutter.Vresist->setText("0,15");
  const std::size_t before = shutter.State().ShadeTypes.size();
  shutter.NewType_Click();
  ASSERT_EQ(shutter.State().ShadeTypes.size(), before + 1);
  const Shade::ShadeType& type = shutter.State().ShadeTypes.back();
  EXPECT_EQ(type.Kind, 7);
  EXPECT_EQ(type.Name, "Oak");
  EXPECT_FLOAT_EQ(type.Optics[0], 20);
  EXPECT_FLOAT_EQ(type.Optics[2], 30);
  EXPECT_FLOAT_EQ(type.Optics[4], 50);
  EXPECT_FLOAT_EQ(type.Optics[7], 90);
  EXPECT_FLOAT_EQ(type.Geometry[0], 0.15f);
  EXPECT_TRUE(shutter.cmbType->currentText().endsWith("|Oak"));
  EXPECT_EQ(shutter.State().layer(1).productId, type.Id);

  // The blind: the two passes, the new type rounded half to even.
  Facadeblind& blind = Facadeblind::Load();
  choose(blind, "!My_sunshades", kBlind);
  blind.NewType_Click();
  blind.cmbType->setEditText("Mine");
  blind.eboxAbs->setText("-5");
  blind.eboxEmitt->setText("85");
  blind.eboxWidth->setText("0");
  blind.eboxDist->setText("12");
  script().answerMessage(Dialogs::vbOK);
  blind.NewType_Click();
  EXPECT_EQ(blind.LastCheck().message, "A >= 0 - <= 100\rW > 0 \r");
  EXPECT_EQ(blind.LastCheck().focus, blind.eboxAbs);
  blind.eboxAbs->setText("5-3");
  blind.eboxWidth->setText("12");
  blind.eboxDist->setText("1000");
  script().answerMessage(Dialogs::vbOK);
  blind.NewType_Click();
  EXPECT_EQ(blind.LastCheck().message, "D <= 999\r") << "no slats a metre apart";
  blind.eboxDist->setText("12");
  blind.box_c->setText("13");
  blind.NewType_Click();
  const Shade::ShadeType& slat = blind.State().ShadeTypes.back();
  EXPECT_EQ(slat.Kind, 3);
  EXPECT_EQ(slat.Model, 1);
  EXPECT_EQ(slat.ValueCount, 20);
  EXPECT_FLOAT_EQ(slat.Optics[2], 5);
  EXPECT_FLOAT_EQ(slat.Geometry[1], 12);
  EXPECT_FLOAT_EQ(slat.Geometry[0], 13);
}

// Deleting a type: a delivered one is refused, one a saved case uses (base1
// included) is refused, a case without a state file is no obstacle.
TEST_F(ExteriorForms, DeletingATypeIsGuarded) {
  useTexts({{28, "Fixed"}, {176, "Shading"}, {351, "In use"}, {352, "Type in use"}, {411, "Delivered"},
            {412, "kept"}});
  // A case "other" of the project without WSState.dat, and base1 using the
  // louvre.
  testenv::writeRaw(project() / "CASES.LIB",
                    testenv::readRaw(project() / "CASES.LIB") + "other - no state file\r\n");
  fs::create_directories(project() / "other");
  const fs::path base = *platform::resolve(project() / "Base1");
  auto baseState = lines(base / "WSState.dat");
  const auto unused = baseState;
  baseState.push_back("2, 4 , 1 , 1006 ,0,30,0,0,0,0,0,0,0,0");
  ASSERT_TRUE(platform::writeFileAtomic(base / "WSState.dat", platform::joinLinesCrlf(baseState)));

  Fixblind& form = Fixblind::Load();
  choose(form, "Brisvik", 3004);
  script().answerMessage(Dialogs::vbOK, "Delivered  3004 kept");
  form.DeleteType_Click();
  EXPECT_EQ(script().shown().back().title, "Shading");
  EXPECT_GE(form.cmbType->findText("3004", Qt::MatchStartsWith), 0);

  choose(form, "!My_sunshades", kLouvre);
  const int count = form.cmbType->count();
  script().answerMessage(Dialogs::vbOK, "In use:\rbase1\r");
  form.DeleteType_Click();
  EXPECT_EQ(script().shown().back().title, "Type in use");
  EXPECT_EQ(form.cmbType->count(), count);

  // Once base1 no longer uses it: deleted, with its block in the group
  // library; Cancel puts the group library back.
  ASSERT_TRUE(platform::writeFileAtomic(base / "WSState.dat", platform::joinLinesCrlf(unused)));
  const std::string group = testenv::readRaw(project() / "CorvaneGrp.Lib");
  const std::string withBlock = group + "#1006\r\nblock line\r\n#9999\r\n";
  testenv::writeRaw(project() / "CorvaneGrp.Lib", withBlock);
  testenv::writeRaw(project() / "CorvaneGrpC.Lib", withBlock);
  form.DeleteType_Click();
  EXPECT_EQ(form.cmbType->count(), count - 1);
  EXPECT_EQ(form.cmbType->findText("1006", Qt::MatchStartsWith), -1);
  EXPECT_EQ(testenv::readRaw(project() / "CorvaneGrp.Lib"), group + "#9999\r\n");
  form.bCancel_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(testenv::readRaw(project() / "CorvaneGrp.Lib"), withBlock);
  EXPECT_FALSE(fs::exists(project() / "CorvaneGrpC.Lib"));
  EXPECT_NE(testenv::readRaw(project() / "Shades_!My_sunshades.Lib").find("My louvre"), std::string::npos)
      << "the library is written only by Apply or Remove";
}

TEST_F(ExteriorForms, PanelShowsTheExteriorDevice) {
  useExampleFacade();
  applyFacadeBlind(false);
  Screen& form = Screen::Load();
  EXPECT_EQ(form.ASUSSKID->text(), "1007");
  EXPECT_EQ(form.ASUSSKNAME->text(), "My facade blind");
  EXPECT_EQ(form.ASUSSKFUNKTION->text(), TORVE1::GetText(TORVE1::LanguageIndex, 27));
  EXPECT_EQ(form.TASUSSK->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_FALSE(form.cbDelete->isEnabled()) << "no screen in the case";
  EXPECT_EQ(form.cmbType->currentText(), "");
  EXPECT_FALSE(form.State().FormChanged);
  // Opening and an unchanged Apply leave every file as it was.
  const Files before = files();
  press(form);
  EXPECT_FALSE(Screen::IsLoaded());
  Files after = files();
  after.rollback = before.rollback;
  EXPECT_EQ(after, before);
}

}  // namespace

// Every exterior form refuses in one way: when the element form refuses at
// its OK, or the case has no WSState.dat, Apply and Remove write nothing
// (element file, state file, type list, group library and its rollback copy,
// menu marks, PV area) and the form stays open.
class ExteriorRefusals : public ExteriorFormTest {
 protected:
  void SetUp() override {
    ExteriorFormTest::SetUp();
    addExampleFabrics();
  }
  struct FormCase {
    const char* what;
    const char* menuEntry;
    std::function<ShadingDeviceForm&()> open;  // loaded, a product chosen, ready to apply
    std::function<bool()> loaded;
    std::function<void()> unload;
  };
  std::vector<FormCase> forms() {
    return {
        {"screen", "mnuExtScreen",
         [this]() -> ShadingDeviceForm& {
           Screen& f = Screen::Load();
           choose(f, "!My_sunshades", kFabric);
           return f;
         },
         [] { return Screen::IsLoaded(); }, [] { Screen::Unload(); }},
        {"fixed screen", "mnuOverhang",
         [this]() -> ShadingDeviceForm& {
           Fixblind& f = Fixblind::Load();
           choose(f, "!My_sunshades", kLouvre);
           setBoxes(f, {"5", "10", "0", "60", "0"});
           f.PVShare->setText("50");
           return f;
         },
         [] { return Fixblind::IsLoaded(); }, [] { Fixblind::Unload(); }},
        {"window awning", "mnuAwning",
         [this]() -> ShadingDeviceForm& {
           Awning& f = Awning::Load();
           choose(f, "!My_sunshades", kWindowFabric);
           setBoxes(f, {"50", "90", "10", "5", "20"});
           return f;
         },
         [] { return Awning::IsLoaded(); }, [] { Awning::Unload(); }},
        {"shutter", "mnuextShutter",
         [this]() -> ShadingDeviceForm& {
           Shutter& f = Shutter::Load();
           choose(f, "!My_sunshades", kShutter);
           return f;
         },
         [] { return Shutter::IsLoaded(); }, [] { Shutter::Unload(); }},
    };
  }
  // SURFACE.INP's first element with a corner X the element table's check
  // refuses (its reading reports it and keeps it): a form's table shows that
  // element, and its next check (switching elements or its OK) fails. Gives
  // the file as it was.
  std::string spoilElementFile() {
    const fs::path file = caseDir() / "SURFACE.INP";
    const std::string kept = testenv::readRaw(file);
    std::vector<std::string> lines = platform::splitLines(kept);
    lines.at(CornerX) = "\t5000";
    testenv::writeRaw(file, platform::joinLinesCrlf(lines));
    script().answerMessage(Dialogs::vbOK, QStringLiteral("could not be read whole"));
    return kept;
  }
  // The last message is the element form's refusal of the spoilt corner.
  void expectElementFormRefused() {
    ASSERT_FALSE(script().shown().empty());
    EXPECT_TRUE(script().shown().back().prompt.contains(QStringLiteral("X m"))) << script().shown().back().prompt.toStdString();
  }
  void expectNothingWritten(const FormCase& c, const Files& before, bool mark) {
    EXPECT_TRUE(c.loaded()) << "the form stays open";
    expectUnchangedSinceOpening(before);
    EXPECT_EQ(MainMenus::Checked(c.menuEntry).value_or(false), mark);
    EXPECT_EQ(ShadeDefs::PVData[0], 7.0) << "the PV area is kept";
  }
};

TEST_F(ExteriorRefusals, ApplyAndRemoveWriteNothingWhenTheElementFormRefuses) {
  useExampleFacade();
  for (const FormCase& c : forms()) {
    SCOPED_TRACE(c.what);
    ShadeDefs::PVData[0] = 7.0;
    {
      const std::string surface = spoilElementFile();
      ShadingDeviceForm& form = c.open();
      const Files before = files();
      script().answerMessage(Dialogs::vbOK, QStringLiteral("X"));
      press(form);
      expectElementFormRefused();
      expectNothingWritten(c, before, false);
      c.unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      testenv::writeRaw(caseDir() / "SURFACE.INP", surface);
    }
    // Applied, then a refused Remove (the shutter's Remove has no element
    // to take out and leaves the element form alone).
    press(c.open());
    ASSERT_FALSE(c.loaded());
    if (std::string_view(c.what) == "shutter") {
      remove(c.open());
      ASSERT_FALSE(c.loaded());
      continue;
    }
    ShadeDefs::PVData[0] = 7.0;
    const std::string surface = spoilElementFile();
    ShadingDeviceForm& again = c.open();
    const Files before = files();
    script().answerMessage(Dialogs::vbOK, QStringLiteral("X"));
    remove(again);
    expectElementFormRefused();
    expectNothingWritten(c, before, true);
    c.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testenv::writeRaw(caseDir() / "SURFACE.INP", surface);
    remove(c.open());
    ASSERT_FALSE(c.loaded());
  }
}

TEST_F(ExteriorRefusals, ApplyAndRemoveAreRefusedWithoutTheStateFile) {
  useExampleFacade();
  const fs::path state = caseDir() / "WSState.dat";
  for (const FormCase& c : forms()) {
    SCOPED_TRACE(c.what);
    ShadeDefs::PVData[0] = 7.0;
    const std::string kept = testenv::readRaw(state);
    for (bool removing : {false, true}) {
      SCOPED_TRACE(removing ? "Remove" : "Apply");
      ShadingDeviceForm& form = c.open();
      fs::remove(state);
      const Files before = files();
      script().answerMessage(Dialogs::vbOK, QStringLiteral("no window state file"));
      removing ? remove(form) : press(form);
      expectNothingWritten(c, before, false);
      EXPECT_FALSE(fs::exists(state));
      c.unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      testenv::writeRaw(state, kept);
    }
  }
}

namespace {

// The facade blind's slat-control options carry the names the venetian
// forms' options carry, "Option1(0)" on and "Option1(1)" off, and turning
// one on shows or hides the offset angle.
TEST_F(ExteriorForms, FacadeBlindSlatControlOptionsAreNamedAsTheVenetianForms) {
  useExampleFacade();
  Facadeblind& form = Facadeblind::Load();
  auto* on = form.findChild<QRadioButton*>(QStringLiteral("Option1(0)"));
  auto* off = form.findChild<QRadioButton*>(QStringLiteral("Option1(1)"));
  ASSERT_NE(on, nullptr);
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(on, form.Option1[0]);
  EXPECT_EQ(off, form.Option1[1]);
  on->setChecked(true);
  EXPECT_TRUE(form.SOA->isVisibleTo(&form));
  off->setChecked(true);
  EXPECT_FALSE(form.SOA->isVisibleTo(&form));
  EXPECT_FALSE(form.MSA->isVisibleTo(&form));
}

}  // namespace
