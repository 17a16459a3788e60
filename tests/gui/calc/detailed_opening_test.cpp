// The detailed-calculation form's opening and its setting events: the
// design data and the devices of the case, the stored set-point and
// ventilation line, the PV tab, the supply-air combos, the daytime hours
// with their up-down buttons, the comfort choice, and the internal-load
// guide with its up-down boxes. On the installed tree of the main-window
// tests with the stand-in engines (calcrun_fixture.h).
#include "form_exemptions.h"
#include "calcrun_fixture.h"

#include "foundation/casekey.h"
#include "foundation/language.h"
#include "foundation/shadedefs.h"
#include "foundation/updown.h"
#include "run/genpars.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace calcrun;

QString text(int number) { return TORVE1::GetText(TORVE1::LanguageIndex, number); }

class DetailedOpening : public StartedCase {
 protected:
  void TearDown() override {
    F_Detailed::ThermalComfortLaunch = nullptr;
    F_Detailed::DaylightLaunch = nullptr;
    ShadeDefs::PVAwning = 0;
    ShadeDefs::LastCoolDay.clear();
    ShadeDefs::LastHeatDay.clear();
    ShadeDefs::LastInLoadNight.clear();
    ShadeDefs::LastCoolNight.reset();
    ShadeDefs::LastHeatNight.reset();
    ShadeDefs::LastDayStart.clear();
    ShadeDefs::LastDayEnd.clear();
    StartedCase::TearDown();
  }
  // The room of the guide's examples: a floor of a x b metres, the ceiling
  // corner at z.
  void setRoom(const char* a, const char* b, const char* z) {
    Surface& surface = Surface::Load();
    ASSERT_TRUE(surface.SelectElement("Floor"));
    surface.A->setText(a);
    surface.DoSurfaceInput(surface.A, TORVE1::SurfaceAttr::DimA);
    surface.B->setText(b);
    surface.DoSurfaceInput(surface.B, TORVE1::SurfaceAttr::DimB);
    ASSERT_TRUE(surface.SelectElement("Ceiling"));
    surface.Z->setText(z);
    surface.DoSurfaceInput(surface.Z, TORVE1::SurfaceAttr::CornerZ);
    ASSERT_TRUE(surface.Command1_Click());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static QString caption(const F_Detailed& form, const char* name) { return form.Caption(QString::fromLatin1(name)); }
  // A key typed into a box as a person types it.
  static void type(QLineEdit* box, const QString& character) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, character);
    QCoreApplication::sendEvent(box, &press);
  }
};

// ---- Opening ---------------------------------------------------------------------

TEST_F(DetailedOpening, TheDesignPanelShowsTheCaseAndItsDevices) {
  // An exterior venetian blind under automatic slat control, a between-pane
  // blind and an interior one: the interior one takes the shared slot.
  writeState({"2, 3 , 1 , 3001 ,0,-1,0,0,0,0,0,0,0,0", "2, 3 , 2 , 3006 ,0,-1,0,0,0,0,0,0,0,0",
              "2, 3 , 3 , 3008 ,0,-1,0,0,0,0,0,0,0,0"});
  writeRaw(work() / "Blind_Control.dat", "1,3,10,80,-80\r\n");
  int launched = 0;
  F_Detailed::ThermalComfortLaunch = [&launched] { ++launched; };

  F_Detailed& form = F_Detailed::Load();

  EXPECT_EQ(form.windowTitle(), text(31));
  EXPECT_EQ(form.Text1[3]->toPlainText().toLower(), QStringLiteral("stockholm"));
  EXPECT_EQ(form.Text1[1]->toPlainText(), QStringLiteral("180°"));
  EXPECT_TRUE(form.Text1[0]->toPlainText().startsWith(text(177) + QStringLiteral(" : ")));
  EXPECT_TRUE(form.Text1[0]->toPlainText().contains(QStringLiteral("Double_clear_4-12-4_air")));
  EXPECT_EQ(form.Db_d_1->text(), GenPars::Load().Reflect->text());
  GenPars::Unload();
  EXPECT_EQ(caption(form, "Label1(15)"), text(117));
  EXPECT_EQ(caption(form, "Db_l_1"), text(421));
  EXPECT_EQ(caption(form, "Label3"), text(175)) << "no ventilated window";
  EXPECT_EQ(form.TShading4->text(), text(176));

  const QString positions = text(24);
  const QString blind = text(27).toLower();
  EXPECT_EQ(form.ToutShd[0]->text(), positions.mid(0, 8).trimmed() + QLatin1Char(' ') + blind);
  EXPECT_EQ(form.ToutShd[0]->toolTip(), QStringLiteral(" (Brisvik Persienner)"));
  EXPECT_EQ(form.OutShd[4]->toPlainText(), QStringLiteral("Brisvik Facade 80 Alu, (Ac)"));
  EXPECT_EQ(form.ToutShd[1]->text(), positions.mid(25, 8).trimmed() + QLatin1Char(' ') + blind)
      << "the interior device, not the one between the panes";
  EXPECT_EQ(form.OutShd[2]->toPlainText(), QStringLiteral("Brisvik Interior 25 Wh,  0°"));

  // The comfort choice stands on its line of dashes and started nothing.
  EXPECT_EQ(form.Comfort->currentIndex(), 0);
  EXPECT_EQ(form.Comfort->count(), 3);
  EXPECT_EQ(launched, 0);
  EXPECT_FALSE(ShadeDefs::ComfortSelectionGuard) << "the Click of the opening cleared it";

  // Captions cut from the language table.
  EXPECT_EQ(caption(form, "Label1(14)"), text(311).left(4));
  EXPECT_EQ(caption(form, "Label4"), text(310).left(4));
  EXPECT_EQ(form.Label17->text(), QStringLiteral("0.1 ") + text(659));
  EXPECT_EQ(caption(form, "Heading_D"),
            QString(28, QLatin1Char('-')) + text(540).trimmed() + QStringLiteral(" (8-17)") + QString(26, QLatin1Char('-')));
  EXPECT_EQ(form.mbDayTimeSt->text(), QStringLiteral("8"));
  EXPECT_EQ(form.mbDayTimeSl->text(), QStringLiteral("17"));
  EXPECT_EQ(form.DataSummary->text(), text(420));
  EXPECT_FALSE(form.DataSummary->isEnabled()) << "no results yet";
  EXPECT_TRUE(script().shown().empty());
}

TEST_F(DetailedOpening, WithoutDevicesTheSlotsKeepTheirPositionWords) {
  writeState({});
  F_Detailed& form = F_Detailed::Load();
  const QString positions = text(24);
  EXPECT_EQ(form.ToutShd[0]->text(), positions.mid(0, 9).trimmed());
  EXPECT_EQ(form.ToutShd[1]->text(), positions.mid(10, 14).trimmed() + QStringLiteral(" / ") + positions.mid(25, 9));
  EXPECT_TRUE(form.OutShd[4]->toPlainText().isEmpty());
  EXPECT_TRUE(form.OutShd[2]->toPlainText().isEmpty());
  EXPECT_TRUE(form.Control->isHidden());
  EXPECT_TRUE(form.SchdName2->isHidden());
}

TEST_F(DetailedOpening, TheStoredLineFillsTheBoxesAndANegativeSupplyTemperatureIsOutdoorAir) {
  // Flows 20 and 5, no day supply temperature, night supply 0, recovery 60,
  // loads 40 and 10, day set points 24 and 21, hours 8-17, night cooling 27
  // and no night heating.
  writeState({"21, 20, 5, -1, 0, 60, 40, 24, 21, 8, 17, 10, 27, -999"});
  F_Detailed& form = F_Detailed::Load();
  EXPECT_EQ(form.mbVent->text(), QStringLiteral("20"));
  EXPECT_EQ(form.mbInfiltration->text(), QStringLiteral("5"));
  EXPECT_EQ(form.cmbTempDay->currentIndex(), 0);
  EXPECT_TRUE(form.FVT1->isHidden());
  EXPECT_EQ(form.cmbTempNight->currentIndex(), 1);
  EXPECT_FALSE(form.FVT2->isHidden());
  EXPECT_EQ(form.FVT2->text(), QStringLiteral("0"));
  EXPECT_EQ(form.mbVVX->text(), QStringLiteral("60"));
  EXPECT_EQ(form.mbInLoad->text(), QStringLiteral("40"));
  EXPECT_EQ(form.mbInLoadN->text(), QStringLiteral("10"));
  EXPECT_EQ(form.mbCoolTemp->text(), QStringLiteral("24"));
  EXPECT_EQ(form.mbHeatTemp->text(), QStringLiteral("21"));
  EXPECT_EQ(form.mbCoolTempH_N->text(), QStringLiteral("27"));
  EXPECT_TRUE(form.mbHeatTempH_N->text().isEmpty()) << "a set point stored as none stays an empty box";
  EXPECT_EQ(form.cmbTempDay->currentText(), text(276).left(TORVE1::LanguageIndex == 1 ? 3 : 7).toLower());
}

// The line's values are singles: a reopened form shows them as they were
// typed, in the user's separator, not the double's digits of their rounding.
TEST_F(DetailedOpening, StoredDecimalsShowAsTypedAfterReopening) {
  writeState({"21,14.15,9.45,-1,17.3,60,16.66,24.3,20.7,8,17,12.1,26.9,18.2"});
  for (const bool comma : {false, true}) {
    SCOPED_TRACE(comma ? "decimal comma" : "decimal point");
    if (comma) QLocale::setDefault(QLocale(QLocale::Swedish));
    F_Detailed& form = F_Detailed::Load();
    auto shown = [comma](const char* typed) {
      QString t = QString::fromLatin1(typed);
      return comma ? t.replace(QLatin1Char('.'), QLatin1Char(',')) : t;
    };
    const std::vector<std::pair<QLineEdit*, const char*>> boxes = {
        {form.mbVent, "14.15"},     {form.mbInfiltration, "9.45"}, {form.FVT2, "17.3"},
        {form.mbInLoad, "16.66"},   {form.mbCoolTemp, "24.3"},     {form.mbHeatTemp, "20.7"},
        {form.mbInLoadN, "12.1"},   {form.mbCoolTempH_N, "26.9"},  {form.mbHeatTempH_N, "18.2"}};
    for (const auto& [box, typed] : boxes)
      EXPECT_EQ(box->text().toStdString(), shown(typed).toStdString()) << box->objectName().toStdString();
    F_Detailed::Unload();
  }
}

TEST_F(DetailedOpening, AnAwningWithPvModulesOpensOnThePvTab) {
  writeState({"2, 6 , 1 , 5 , 0 , 0 , 0 ,0,0,0,0,0,0,0"});
  F_Detailed& form = F_Detailed::Load();
  EXPECT_EQ(ShadeDefs::PVAwning, 1);
  EXPECT_TRUE(form.SSTab2->isTabVisible(7));
  EXPECT_EQ(form.SSTab2->currentIndex(), 7);
  EXPECT_EQ(form.SSTab2->tabText(7), text(482));
  EXPECT_FALSE(form.SSTab2->isEnabled()) << "the tab strip waits for results";
  for (QWidget* w : form.PVControls) EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_TRUE(form.Control->isHidden());
}

TEST_F(DetailedOpening, ACaseWithoutAnAwningHidesThePvTab) {
  writeState({"2, 2 , 1 , 5 , 0 , 0 , 0 ,0,0,0,0,0,0,0"});
  F_Detailed& form = F_Detailed::Load();
  EXPECT_EQ(ShadeDefs::PVAwning, 0);
  EXPECT_FALSE(form.SSTab2->isTabVisible(7));
  EXPECT_EQ(form.SSTab2->currentIndex(), 0);
}

// ---- Setting events ---------------------------------------------------------------

TEST_F(DetailedOpening, TheSupplyCombosShowTheTemperatureBoxAndTakeNoTyping) {
  F_Detailed& form = F_Detailed::Load();
  ASSERT_NE(form.cmbTempDay->lineEdit(), nullptr);
  // Set temperature with an empty box: 17.
  form.cmbTempDay->setCurrentIndex(0);
  EXPECT_TRUE(form.FVT1->isHidden());
  form.FVT1->clear();
  form.cmbTempDay->setCurrentIndex(1);
  EXPECT_FALSE(form.FVT1->isHidden());
  EXPECT_EQ(form.FVT1->text(), QStringLiteral("17"));
  // A typed 19 survives outdoor air and the way back.
  form.FVT1->setText(QStringLiteral("19"));
  form.cmbTempDay->setCurrentIndex(0);
  EXPECT_TRUE(form.FVT1->isHidden());
  EXPECT_EQ(form.FVT1->text(), QStringLiteral("19"));
  form.cmbTempDay->setCurrentIndex(1);
  EXPECT_EQ(form.FVT1->text(), QStringLiteral("19"));
  // Choosing the entry again (activated) keeps the box too.
  form.cmbTempDay_Click();
  EXPECT_EQ(form.FVT1->text(), QStringLiteral("19"));

  // A letter typed into either combo is taken back at once.
  for (QComboBox* combo : {form.cmbTempDay, form.cmbTempNight}) {
    const QString before = combo->currentText();
    // The focus the person gives it first (the window is not shown here).
    combo == form.cmbTempDay ? form.cmbTempDay_GotFocus() : form.cmbTempNight_GotFocus();
    type(combo->lineEdit(), QStringLiteral("q"));
    EXPECT_EQ(combo->currentText(), before) << combo->objectName().toStdString();
  }
  form.cmbTempNight->setCurrentIndex(0);
  EXPECT_TRUE(form.FVT2->isHidden());
}

TEST_F(DetailedOpening, TheHoursStepWithTheirUpDownsAndTheHeadingFollows) {
  F_Detailed& form = F_Detailed::Load();
  auto heading = [&form] { return caption(form, "Heading_D"); };
  ASSERT_NE(form.UpDown1, nullptr);
  ASSERT_NE(form.UpDown2, nullptr);
  EXPECT_EQ(form.UpDown1->Min, 0);
  EXPECT_EQ(form.UpDown1->Max, 23);
  EXPECT_EQ(form.UpDown2->Max, 23);

  // The stop hour stepped down to the start hour and below it stays there.
  form.SetDayHour(form.mbDayTimeSl, QStringLiteral("9"));
  EXPECT_TRUE(heading().contains(QStringLiteral(" (8-9)")));
  form.UpDown2->StepDown();
  EXPECT_EQ(form.mbDayTimeSl->text(), QStringLiteral("8"));
  form.UpDown2->DownButton->click();
  EXPECT_EQ(form.mbDayTimeSl->text(), QStringLiteral("8")) << "never below the start hour";
  EXPECT_TRUE(heading().contains(QStringLiteral(" (8-8)")));
  // The start hour stepped above the stop hour pulls it along.
  form.UpDown1->UpButton->click();
  EXPECT_EQ(form.mbDayTimeSt->text(), QStringLiteral("9"));
  EXPECT_EQ(form.mbDayTimeSl->text(), QStringLiteral("9"));
  EXPECT_TRUE(heading().contains(QStringLiteral(" (9-9)")));
  // An empty stop hour takes the start hour.
  form.mbDayTimeSl->clear();
  form.SetDayHour(form.mbDayTimeSt, QStringLiteral("7"));
  EXPECT_EQ(form.mbDayTimeSl->text(), QStringLiteral("7"));
  // The ends of the range.
  form.SetDayHour(form.mbDayTimeSl, QStringLiteral("23"));
  form.UpDown2->StepUp();
  EXPECT_EQ(form.mbDayTimeSl->text(), QStringLiteral("23"));
  form.SetDayHour(form.mbDayTimeSt, QStringLiteral("0"));
  form.UpDown1->StepDown();
  EXPECT_EQ(form.mbDayTimeSt->text(), QStringLiteral("0"));
  EXPECT_TRUE(heading().contains(QStringLiteral(" (0-23)")));
}

TEST_F(DetailedOpening, TheComfortChoiceLaunchesAndGoesBackToItsFirstLine) {
  int comfort = 0, daylight = 0;
  F_Detailed::ThermalComfortLaunch = [&comfort] { ++comfort; };
  F_Detailed::DaylightLaunch = [&daylight] { ++daylight; };
  F_Detailed& form = F_Detailed::Load();
  form.Comfort->setEnabled(true);
  form.Comfort->setCurrentIndex(1);
  EXPECT_EQ(comfort, 1);
  EXPECT_EQ(form.Comfort->currentIndex(), 0);
  form.Comfort->setCurrentIndex(2);
  EXPECT_EQ(daylight, 1);
  EXPECT_EQ(comfort, 1);
  EXPECT_EQ(form.Comfort->currentIndex(), 0);
}

// ---- Run and reopening -------------------------------------------------------------------

TEST_F(DetailedOpening, AnEmptyNightSetPointStaysEmptyAndTheRoomDayFollowsTheHours) {
  VolRow with, without;
  with.heating = 300, with.cooling = -100;
  without.heating = 350, without.cooling = -140;
  prepareVolLoad("temporar", with);
  prepareVolLoad("tnoshade", without);
  prepareSurfTmp("temporar");
  prepareSurfTmp("tnoshade");
  {
    F_Detailed& form = F_Detailed::Load();
    form.mbHeatTempH_N->clear();
    form.mbVVX->setText("0");
    form.SetDayHour(form.mbDayTimeSt, QStringLiteral("7"));
    form.SetDayHour(form.mbDayTimeSl, QStringLiteral("18"));
    form.bDetailed_Click();
    ASSERT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
    EXPECT_TRUE(form.DataSummary->isEnabled());
    // The room's day in the calendar: hours 8 to 18 by day, the rest by
    // night, as the supply air.
    const auto calendar = workFile("HVAC_Cal.Inp");
    auto starts = [&calendar](const std::string& head) {
      return std::any_of(calendar.begin(), calendar.end(),
                         [&head](const std::string& l) { return l.rfind(head, 0) == 0; });
    };
    EXPECT_TRUE(starts("01\t07\t")) << "night before the day";
    EXPECT_TRUE(starts("08\t18\t"));
    EXPECT_TRUE(starts("19\t24\t"));
    EXPECT_FALSE(starts("09\t17\t"));
    F_Detailed::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  F_Detailed& again = F_Detailed::Load();
  EXPECT_TRUE(again.mbHeatTempH_N->text().isEmpty()) << "no night heating, as typed";
  EXPECT_FALSE(again.mbCoolTempH_N->text().isEmpty());
  EXPECT_EQ(again.mbDayTimeSt->text(), QStringLiteral("7"));
  EXPECT_EQ(again.mbDayTimeSl->text(), QStringLiteral("18"));
  EXPECT_TRUE(caption(again, "Heading_D").contains(QStringLiteral(" (7-18)")));
}

// ---- The internal-load guide ----------------------------------------------------------

TEST_F(DetailedOpening, TheGuideWithADecimalComma) {
  setRoom("3.6", "4.5", "2.7");
  QLocale::setDefault(QLocale(QLocale::Swedish));
  F_Detailed& form = F_Detailed::Load();
  EXPECT_EQ(form.mbInLoad->text(), QStringLiteral("21,12"));
  EXPECT_EQ(form.mbVent->text(), QStringLiteral("15,67"));
  EXPECT_EQ(form.mbInfiltration->text(), QStringLiteral("5,67"));
  // The volume is kept with a point so that every reader takes it whole.
  EXPECT_EQ(Shade::ReadCaseParameter("Volume", ""), "43.74");
  DetaildIntLoad& guide = DetaildIntLoad::Load();
  EXPECT_EQ(guide.mebPeopleWattpm2->text(), QStringLiteral("5,56 W/m2"));
  EXPECT_EQ(guide.mebComputerWattpm2->text(), QStringLiteral("5,56 W/m2"));
  EXPECT_EQ(guide.mebLightingWattpm2->text(), QStringLiteral("10,00 W/m2"));
  EXPECT_EQ(guide.mebSumWattpm2->text(), QStringLiteral("21,12  W/m2"));
}

TEST_F(DetailedOpening, TheGuideAddsItsItemsAsTheyAreChanged) {
  setRoom("3.6", "4.5", "2.7");
  F_Detailed::Load();
  DetaildIntLoad& guide = DetaildIntLoad::Load();
  EXPECT_EQ(guide.windowTitle(), text(201));
  EXPECT_EQ(guide.findChild<QLabel*>(QStringLiteral("Label1"))->text(), text(218));
  EXPECT_EQ(guide.mebSumWattpm2->text(), QStringLiteral("21.12  W/m2")) << "the rounded items added";
  // Energy-efficient lighting.
  guide.cbxLighting->setCurrentIndex(1);
  EXPECT_EQ(guide.mebLightingWattpm2->text(), QStringLiteral("5.00 W/m2"));
  EXPECT_EQ(guide.mebSumWattpm2->text(), QStringLiteral("16.12  W/m2"));
  // An extra load with a comma or a point.
  for (const char* extra : {"1,5", "1.5"}) {
    guide.mebExtraWattpm2->setText(QString::fromLatin1(extra));
    EXPECT_EQ(guide.mebSumWattpm2->text(), QStringLiteral("17.62  W/m2")) << extra;
  }
  guide.mebExtraWattpm2->setText(QStringLiteral("12345"));
  EXPECT_EQ(guide.mebExtraWattpm2->text(), QStringLiteral("1234")) << "four characters";
  guide.mebExtraWattpm2->setText(QStringLiteral("0"));
  // A count that is no number counts nothing.
  guide.tbComputers->setText(QStringLiteral("abc"));
  EXPECT_EQ(guide.mebComputerWattpm2->text(), QStringLiteral("0.00 W/m2"));
  // Letters typed into the lighting list leave its entry.
  const QString lighting = guide.cbxLighting->currentText();
  type(guide.cbxLighting->lineEdit(), QStringLiteral("z"));
  EXPECT_EQ(guide.cbxLighting->currentText(), lighting);
  EXPECT_EQ(guide.cbxLighting->currentIndex(), 1);
}

TEST_F(DetailedOpening, TheGuidesUpDownsStepTheCounts) {
  setRoom("3.6", "4.5", "2.7");
  F_Detailed::Load();
  DetaildIntLoad& guide = DetaildIntLoad::Load();
  ASSERT_NE(guide.UpDownPeople, nullptr);
  ASSERT_NE(guide.UpDownComputers, nullptr);
  EXPECT_EQ(guide.UpDownPeople->Min, 0);
  EXPECT_EQ(guide.UpDownPeople->Max, 100);
  guide.UpDownPeople->UpButton->click();
  EXPECT_EQ(guide.tbPeople->text(), QStringLiteral("2"));
  EXPECT_EQ(guide.mebPeopleWattpm2->text(), QStringLiteral("11.11 W/m2"));
  guide.UpDownComputers->StepDown();
  EXPECT_EQ(guide.tbComputers->text(), QStringLiteral("0"));
  EXPECT_EQ(guide.mebComputerWattpm2->text(), QStringLiteral("0.00 W/m2"));
  guide.UpDownComputers->DownButton->click();
  EXPECT_EQ(guide.tbComputers->text(), QStringLiteral("0")) << "not below 0";
  // A count typed by hand is stepped from where it stands.
  guide.tbPeople->setText(QStringLiteral("99"));
  guide.UpDownPeople->StepUp();
  guide.UpDownPeople->StepUp();
  EXPECT_EQ(guide.tbPeople->text(), QStringLiteral("100")) << "not above 100";
}

TEST_F(DetailedOpening, TheGuidesOkHandsOverAndCancelKeepsEverything) {
  setRoom("4", "5", "2.7");
  F_Detailed& form = F_Detailed::Load();
  // Cancel after editing: nothing stored, the form's box as it was.
  form.mbInLoad->setText(QStringLiteral("33"));
  script().onModal(QStringLiteral("DetaildIntLoad"), [](QDialog& dialog) {
    auto& guide = static_cast<DetaildIntLoad&>(dialog);
    guide.tbPeople->setText(QStringLiteral("7"));
    guide.cbCancel->click();
  });
  form.cbInternalLoad_Click();
  EXPECT_TRUE(script().allAnswered());
  EXPECT_EQ(form.mbInLoad->text(), QStringLiteral("33"));
  EXPECT_EQ(Shade::ReadCaseParameter("NrofPeople", ""), "1");
  // OK with three people and one computer on 20 m2.
  script().onModal(QStringLiteral("DetaildIntLoad"), [](QDialog& dialog) {
    auto& guide = static_cast<DetaildIntLoad&>(dialog);
    EXPECT_EQ(guide.tbPeople->text(), QStringLiteral("1")) << "what was stored before";
    guide.tbPeople->setText(QStringLiteral("3"));
    guide.tbComputers->setText(QStringLiteral("1"));
    guide.mebExtraWattpm2->setText(QStringLiteral("2"));
    guide.cbOK->click();
  });
  form.cbInternalLoad_Click();
  EXPECT_TRUE(script().allAnswered());
  EXPECT_FALSE(DetaildIntLoad::IsLoaded());
  EXPECT_EQ(Shade::ReadCaseParameter("NrofPeople", ""), "3");
  EXPECT_EQ(Shade::ReadCaseParameter("NrofComputers", ""), "1");
  EXPECT_EQ(Shade::ReadCaseParameter("ExtraIntload", ""), "2 W/m2");
  // 13.50 for three people, 4.50 for the computer, 10.00 and 2.
  EXPECT_EQ(form.mbInLoad->text(), QStringLiteral("30.00"));
  EXPECT_EQ(form.mbVent->text(), QStringLiteral("37"));
  EXPECT_EQ(form.mbInfiltration->text(), QStringLiteral("7"));
  // The extra load comes back without its unit.
  DetaildIntLoad& guide = DetaildIntLoad::Load();
  EXPECT_EQ(guide.mebExtraWattpm2->text(), QStringLiteral("2"));
  EXPECT_EQ(guide.mebSumWattpm2->text(), QStringLiteral("30.00  W/m2"));
}

TEST_F(DetailedOpening, PicturesOfTheFormAndTheGuide) {
  writeState({"2, 3 , 1 , 3001 ,0,-1,0,0,0,0,0,0,0,0", "2, 3 , 3 , 3008 ,0,-1,0,0,0,0,0,0,0,0"});
  F_Detailed& form = F_Detailed::Load();
  form.show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(form.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "detailed_opening.png").string())));
  corvane::test::ExpectSoundLayout(form, "detailed_opening.png", corvane::test::DetailedFormExemptions());
  DetaildIntLoad& guide = DetaildIntLoad::Load();
  guide.show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(
      guide.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "detailed_guide.png").string())));
  corvane::test::ExpectSoundLayout(guide, "detailed_guide.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<F_Detailed>("detailed_opening.png", corvane::test::DetailedFormExemptions());
  corvane::test::ExpectSoundLayoutInBothLanguages<DetaildIntLoad>("detailed_guide.png");
}

}  // namespace
