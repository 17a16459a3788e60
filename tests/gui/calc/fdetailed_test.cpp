// The detailed-calculation form around its run: the summary boxes, the
// pre-heating and PV tabs, the design-day, daily and duration charts, the
// chart interaction, printing, the hourly export with its dialog, and the
// refusal to show old results as new ones. On the installed tree of the
// main-window tests with the stand-in engines (calcrun_fixture.h).
#include "form_exemptions.h"
#include "calcrun_fixture.h"

#include "calc/savedetailed.h"
#include "chart/chartcontrol.h"
#include "foundation/casekey.h"
#include "foundation/dialogs.h"
#include "foundation/language.h"
#include "foundation/shadedefs.h"
#include "model/windtypes.h"
#include "platform/cp1252_qt.h"
#include "platform/helpviewer.h"

#include <QAbstractScrollArea>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBrowser>

namespace {

using namespace calcrun;
using Charts::AxisId;
using H = Shade::HourlyResult;
using D = Shade::DailyResult;

// The language is read at the call, so a test that switches TORVE1::LanguageIndex has to call this
// again to get its expected text in the new language.
QString text(int number) { return TORVE1::GetText(TORVE1::LanguageIndex, number); }
// The export text is compared byte for byte in code page 1252, so an expected head has to be
// converted before it is joined with the separators and units.
std::string text8(int number) { return platform::toCp1252(text(number)); }

// A person's double click in the middle of a chart's plot. It reaches the
// chart only where a click could: the chart shown on the form, enabled with
// all its containers, and its view not letting mouse input through.
void doubleClick(Charts::ChartControl& chart, QWidget& form) {
  // Qt delivers the mouse events of a scroll area to its viewport, so the view is looked up first
  // and the event goes to that inner widget, not to the chart control itself.
  auto* view = chart.findChild<QAbstractScrollArea*>();
  // A fatal assertion in a helper leaves the helper alone; the calling test runs on and fails
  // again at its unanswered input boxes.
  ASSERT_NE(view, nullptr);
  // A click that could not land is dropped without a failure here. The caller notices it because
  // the answers it has scripted stay unused. isVisibleTo asks whether the chart would show if the
  // form did, so the form itself need not be on screen.
  if (!chart.isVisibleTo(&form) || !chart.isEnabled() || view->testAttribute(Qt::WA_TransparentForMouseEvents)) return;
  QWidget* target = view->viewport();
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QMouseEvent event(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // sendEvent calls the handler directly: when it returns, the input boxes opened by the click
  // have been answered and the axis can be read.
  QCoreApplication::sendEvent(target, &event);
}

// Each duration column and the series it sorts.
constexpr std::pair<int, int> kSortedTwins[] = {
    {H::TempWithShade, H::TempWithShadeSorted}, {H::TempNoShade, H::TempNoShadeSorted},
    {H::CoolWithShade, H::CoolWithShadeSorted}, {H::HeatWithShade, H::HeatWithShadeSorted},
    {H::CoolNoShade, H::CoolNoShadeSorted},     {H::HeatNoShade, H::HeatNoShadeSorted},
    {H::OpTempWithShade, H::OpTempWithShadeSorted}, {H::OpTempNoShade, H::OpTempNoShadeSorted}};

// Base fixture for the form without a run: results are written straight into the form or into the
// ShadeDefs statics and then displayed with ShowResults. Tests that need the engines use
// DetailedRun further down.
class DetailedForm : public StartedCase {
 protected:
  // The results, PV values and design-day mode are statics that outlive the form, so what a test
  // has put there is cleared before the next one. The export dialog is unloaded first, while the
  // case of the base fixture is still in place.
  void TearDown() override {
    SaveDetailed::Unload();
    ShadeDefs::EnergyResults = {};
    ShadeDefs::PVAwning = 0;
    ShadeDefs::PVData = {};
    ShadeDefs::DesignDayMode = 3;
    Shade::FirstGlassDataType.clear();
    StartedCase::TearDown();
  }
  // `hours` hours: heating falls and cooling rises through the period, the
  // values without the device 10 % above those with it.
  static void fillHours(F_Detailed& form, int hours) {
    // Row 0 is a filler: hours are numbered from 1, so 48 hours need 49 rows.
    form.HourlyResults.assign(static_cast<std::size_t>(hours) + 1, H{});
    for (int n = 1; n <= hours; ++n) {
      H& r = form.HourlyResults[static_cast<std::size_t>(n)];
      // With 744 hours, hour 1 gets 743 and hour 744 gets 0. Heating and cooling run in opposite
      // directions, so a curve that is drawn in calendar order or takes the wrong column is
      // noticed.
      r[H::HeatWithShade] = hours - n;
      r[H::HeatNoShade] = 1.1 * (hours - n);
      r[H::CoolWithShade] = n;
      r[H::CoolNoShade] = 1.1 * n;
      // The remainders keep the temperatures in small known ranges, here 20 to 26, and give many
      // equal values, so the duration curves are also tried with ties.
      r[H::TempWithShade] = 20 + n % 7;
      r[H::TempNoShade] = 21 + n % 5;
      r[H::OpTempWithShade] = 19 + n % 3;
      r[H::OpTempNoShade] = 18 + n % 4;
      r[H::OutdoorTemp] = -5 + n % 11;
      // Here the sorted columns get plain copies of the calendar series; the loop below then puts
      // them in order. A test that changes an hour after fillHours therefore leaves the sorted
      // twin as it was.
      for (const auto& [plain, sorted] : kSortedTwins) r[sorted] = r[plain];
    }
    // The duration columns sorted each by itself, as the reader leaves them.
    for (int f : {H::TempWithShadeSorted, H::TempNoShadeSorted, H::CoolWithShadeSorted, H::HeatWithShadeSorted,
                  H::CoolNoShadeSorted, H::HeatNoShadeSorted, H::OpTempWithShadeSorted, H::OpTempNoShadeSorted}) {
      // Each column is taken out, sorted and put back on its own, so one row of the sorted columns
      // no longer belongs to one hour.
      std::vector<double> column;
      for (int n = 1; n <= hours; ++n) column.push_back(form.HourlyResults[static_cast<std::size_t>(n)][f]);
      // Ascending order: the export writes these columns as they are, while the duration charts
      // have to show them from the other end.
      std::sort(column.begin(), column.end());
      // The column counts from 0 and the table from 1, hence n - 1: the smallest value lands in
      // row 1.
      for (int n = 1; n <= hours; ++n) form.HourlyResults[static_cast<std::size_t>(n)][f] = column[static_cast<std::size_t>(n - 1)];
    }
    // Rounded up, so a started day counts: 744 hours give 31 days, 48 give 2, and 25 would also
    // give 2.
    const int days = (hours + 23) / 24;
    form.DailyResults.assign(static_cast<std::size_t>(days) + 1, D{});
    for (int d = 1; d <= days; ++d) {
      D& r = form.DailyResults[static_cast<std::size_t>(d)];
      // Each series has its own factor, so swapped columns show up. Day 3 has 300 and 330 for
      // heating, 150 and 180 for cooling.
      r[D::HeatWithShadeDay] = 100 * d, r[D::HeatNoShadeDay] = 110 * d;
      r[D::CoolWithShadeDay] = 50 * d, r[D::CoolNoShadeDay] = 60 * d;
      r[D::SolarInWithShadeDay] = 30 * d, r[D::SolarInNoShadeDay] = 90 * d;
    }
  }
  // Energies are in Wh and powers in W. Heating is fixed with the larger value on the device's
  // side, so its difference is positive, while the caller chooses the cooling. The peaks 1499.5
  // and 1499.4 lie on either side of the rounding limit.
  static Shade::PeriodValues period(double coolWith, double coolWithout) {
    Shade::PeriodValues p;
    p.CoolEnergyWithShade = coolWith, p.CoolEnergyNoShade = coolWithout;
    p.HeatEnergyWithShade = 500000, p.HeatEnergyNoShade = 400000;
    p.MaxHeatWithShade = 1499.5, p.MaxCoolWithShade = 1499.4, p.MaxHeatNoShade = 800, p.MaxCoolNoShade = -1000;
    return p;
  }
};

// ---- The summary, pre-heating and PV -------------------------------------------------

TEST_F(DetailedForm, SummaryBoxesShowEnergyInKWhAndPowersInWatts) {
  F_Detailed& form = F_Detailed::Load();
  // 1234567 Wh becomes 1235 kWh and 2000000 Wh becomes 2000 kWh. The difference is -765433 Wh,
  // shown as -765 kWh.
  form.ShowResults(period(1234567, 2000000));
  EXPECT_EQ(form.tbCool->text(), "1235 kWh");
  EXPECT_EQ(form.tbCoolNoShade->text(), "2000 kWh");
  EXPECT_EQ(form.tbCoolDiff->text(), "-765 kWh") << "with minus without";
  EXPECT_EQ(form.tbHeat->text(), "500 kWh");
  EXPECT_EQ(form.tbHeatNoShade->text(), "400 kWh");
  EXPECT_EQ(form.tbHeatDiff->text(), "100 kWh");
  EXPECT_EQ(form.tbMaxHeat->text(), "1500 W") << "halves away from zero";
  EXPECT_EQ(form.tbMaxCool->text(), "1499 W");
  EXPECT_EQ(form.tbMaxNoHeat->text(), "800 W");
  EXPECT_EQ(form.tbMaxNoCool->text(), "-1000 W") << "a read without hours";
  // Captions: with the device, then without it; each names what its box
  // holds.
  EXPECT_EQ(form.SummaryLabels[0]->text(), text(207)) << "cooling demand";
  EXPECT_EQ(form.SummaryLabels[2]->text(), text(206)) << "max cooling power";
  // The captions without the device start at index 5: it is the caption of index 0 with the words
  // of text 208 added.
  EXPECT_EQ(form.SummaryLabels[5]->text(), text(207) + " " + text(208));
  EXPECT_EQ(form.SummaryLabels[9]->text(), text(213));
}

TEST_F(DetailedForm, PreHeatingTabShowsTheInletAirAndItsMonths) {
  // Given in Wh and shown in kWh. The cooling is stored negative but its box shows the amount
  // without the sign, so -52000 is expected as 52 kWh.
  ShadeDefs::EnergyResults.PreHeatEnergy = 45000;
  ShadeDefs::EnergyResults.PreCoolEnergy = -52000;
  // Element 0 is unused. Elements 1 and 2 go to chart columns 1 and 3, so 45 and 7 must turn up
  // there for month 3, with the hidden column 2 between them left at 0.
  ShadeDefs::EnergyResults.PreHeatMonthly[3] = {0, 45, 7};
  F_Detailed& form = F_Detailed::Load();
  // Index 0 in both lists means that no day or night temperature is given, which leaves the short
  // line in Label7. The other combinations are in the next test.
  form.cmbTempDay->setCurrentIndex(0);
  form.cmbTempNight->setCurrentIndex(0);
  form.ShowResults({});
  EXPECT_EQ(form.EFV->text(), "45 kWh");
  EXPECT_EQ(form.EFK->text(), "52 kWh");
  EXPECT_EQ(form.Label11->text(), text(384) + " " + text(383).toLower() + ":");
  EXPECT_EQ(form.Label9->text(), text(382));
  EXPECT_EQ(form.Label10->text(), text(385));
  EXPECT_EQ(form.Label7->text(), text(386) + " " + text(276).toLower());

  Charts::ChartControl& c = *form.PreHeatChart;
  EXPECT_FALSE(c.isHidden());
  // The bars have no interaction of their own, so the chart must not take the mouse.
  EXPECT_FALSE(c.takesMouseInput());
  EXPECT_EQ(c.chartType(), Charts::ChartType::Bar2D);
  EXPECT_EQ(c.rowCount(), 12);
  EXPECT_EQ(c.columnCount(), 3);
  EXPECT_EQ(c.data(3, 1), 45);
  EXPECT_EQ(c.data(3, 3), 7);
  EXPECT_EQ(c.data(3, 2), 0);
  EXPECT_TRUE(c.seriesHidden(2)) << "two bars a month";
  EXPECT_EQ(c.rowLabel(5), TORVE1::LanguageIndex == 1 ? "Maj" : "May");
  EXPECT_EQ(c.columnLabel(1), text(382));
  EXPECT_EQ(c.columnLabel(3), text(385));
  EXPECT_EQ(c.title(), text(383));
  EXPECT_EQ(c.axis(AxisId::Y).title, "kWh");
  EXPECT_EQ(c.axis(AxisId::X).title, text(198));
  EXPECT_EQ(c.axis(AxisId::X).titleSize, 10);
  EXPECT_TRUE(c.legend().visible);
  EXPECT_EQ(c.legend().location, Charts::LegendLocation::Right);
  EXPECT_EQ(c.legend().size, 8);
}

TEST_F(DetailedForm, TheInletAirLineCutsItsWordsByLanguage) {
  F_Detailed& form = F_Detailed::Load();
  // Read once, before the language is switched: the same string is cut at the positions of both
  // languages, while texts 386 and 387 are fetched inside the loop and follow the switch.
  const QString words = text(341);
  struct Row {
    int day, night;
    QString expected;
  };
  // The language index is shared by the whole process. The checks in the loop are EXPECTs, which
  // do not leave the test, so the line that restores it is reached even when one of them fails.
  const int savedLanguage = TORVE1::LanguageIndex;
  for (int language : {1, 2}) {
    TORVE1::LanguageIndex = language;
    const bool sv = language == 1;
    // The cuts are fixed character positions. With language 1 the second piece starts where the
    // first ends, at 8; with language 2 the character at 10 belongs to neither, so w1 and w2 are
    // joined without it.
    const QString w1 = words.mid(0, sv ? 8 : 10).toLower(), w2 = words.mid(sv ? 8 : 11, sv ? 6 : 7).toLower();
    const QString w3 = words.mid(sv ? 15 : 19, sv ? 4 : 5).toLower(), w4 = words.mid(sv ? 20 : 25, sv ? 4 : 7).toLower();
    // Two blanks stand before the number, and the day part uses w1 with w2, whereas the night part
    // uses w1 with w3 and w4.
    const QString dayPart = w1 + w2 + " " + text(387) + "  18 °C";
    const QString nightPart = w1 + w3 + "/" + w4 + " " + text(387) + "  16.5 °C";
    // Day alone, night alone, and both joined by a semicolon. The leading text 386 is written
    // once, also when both parts follow.
    const Row rows[] = {{1, 0, text(386) + " " + dayPart},
                        {0, 1, text(386) + " " + nightPart},
                        {1, 1, text(386) + " " + dayPart + "; " + nightPart}};
    for (const Row& row : rows) {
      form.cmbTempDay->setCurrentIndex(row.day);
      form.cmbTempNight->setCurrentIndex(row.night);
      // The values are typed as a user would, one whole and one with a decimal comma; the line has
      // to show the second as 16.5.
      form.FVT1->setText("18");
      form.FVT2->setText("16,5");
      form.ShowResults({});
      EXPECT_EQ(form.Label7->text(), row.expected) << language << " " << row.day << row.night;
    }
  }
  TORVE1::LanguageIndex = savedLanguage;
}

TEST_F(DetailedForm, PvTabShowsOutputAreaSpecificOutputAndEfficiency) {
  // The area of the modules in m2, set here directly. Specific output: 1850 kWh / 12.5 m2 = 148
  // kWh/m2. Efficiency: 1850000 / 9250000 = 0.2, shown as 20.0 %.
  ShadeDefs::PVData[0] = 12.5;
  ShadeDefs::EnergyResults.PVEnergy = 1850000;
  ShadeDefs::EnergyResults.PVSolarEnergy = 9250000;
  // The monthly table is counted from 1 like the chart's rows, so month 6 is expected in row 6.
  ShadeDefs::EnergyResults.PVMonthly[6] = 210;
  F_Detailed& form = F_Detailed::Load();
  ShadeDefs::PVAwning = 1;  // as the opening sets it on a case with a PV awning
  form.Mod_SStab(7, 0);
  form.ShowResults({});
  EXPECT_EQ(form.PV1V->text(), "1850 kWh");
  EXPECT_EQ(form.PVareaV->text(), "12.50  m2");
  EXPECT_EQ(form.PVSPV->text(), "148 kWh/m2");
  EXPECT_EQ(form.PVMvgV->text(), "20.0 %");
  EXPECT_EQ(form.PV1T->text(), text(493));
  EXPECT_EQ(form.PVTitle->text(), text(482));
  for (QWidget* w : form.PVControls) EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
  Charts::ChartControl& c = *form.PVchart;
  EXPECT_EQ(c.chartType(), Charts::ChartType::Bar2D);
  EXPECT_EQ(c.rowCount(), 12);
  EXPECT_EQ(c.columnCount(), 1);
  EXPECT_EQ(c.data(6, 1), 210);
  EXPECT_EQ(c.columnLabel(1), "PV output");
  EXPECT_FALSE(c.legend().visible);

  // The system's decimal comma in the area.
  QLocale::setDefault(QLocale(QLocale::Swedish));
  // The same values displayed again: the decimal sign must follow the locale in force at the
  // display, not the one at the loading of the form.
  form.ShowResults({});
  EXPECT_EQ(form.PVareaV->text(), "12,50  m2");
}

TEST_F(DetailedForm, PvAreaComesFromThePvElementsWhenTheFormDidNotSetIt) {
  // A restarted program: the PV form has not set the area, the case holds
  // the plate and the panel.
  {
    // The elements are entered through the surface form as a user would do it. The block ends the
    // use of this reference before the form is loaded again further down, since the accepted form
    // may be gone by then.
    Surface& surface = Surface::Load();
    // The sizes are chosen so that the two areas differ: 2.5 x 1 plus 2.5 x 0.5 gives 3.75 m2.
    // Taking one element alone, or the same one twice, would give another sum.
    for (const auto& [name, a, b] : {std::tuple{"XPVup", "2.5", "1"}, std::tuple{"XPVdown", "2.5", "0.5"}}) {
      ASSERT_TRUE(surface.AddShade(name));
      surface.A->setText(a);
      // The text is first put in the box and then handed on with the attribute it stands for, so
      // the two calls belong together and in this order.
      surface.DoSurfaceInput(surface.A, TORVE1::SurfaceAttr::DimA);
      surface.B->setText(b);
      surface.DoSurfaceInput(surface.B, TORVE1::SurfaceAttr::DimB);
    }
    ASSERT_TRUE(surface.Command1_Click());
    // Objects passed to deleteLater go away when this event is delivered. No event loop runs here,
    // so it is sent by hand before the next form is loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // 375 kWh over the 3.75 m2 from the elements gives the 100 kWh/m2 checked below.
  ShadeDefs::EnergyResults.PVEnergy = 375000;
  ShadeDefs::EnergyResults.PVSolarEnergy = 0;  // no sun on the modules
  F_Detailed& form = F_Detailed::Load();
  ShadeDefs::PVAwning = 1;
  form.ShowResults({});
  EXPECT_EQ(F_Detailed::PVModuleArea(), 3.75);
  EXPECT_EQ(form.PVareaV->text(), "3.75  m2");
  EXPECT_EQ(form.PVSPV->text(), "100 kWh/m2");
  EXPECT_EQ(form.PVMvgV->text(), "-") << "no quotient without sun";

  // No PV surfaces either: no division by zero.
  ShadeDefs::PVData[0] = 0;
  Surface& surface = Surface::Load();
  // With both elements gone and the stored area at 0 the sum is 0 m2. The specific output must
  // then be a dash, as it would divide by that area.
  surface.RemoveShade("XPVup");
  surface.RemoveShade("XPVdown");
  ASSERT_TRUE(surface.Command1_Click());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  form.ShowResults({});
  EXPECT_EQ(form.PVareaV->text(), "0.00  m2");
  EXPECT_EQ(form.PVSPV->text(), "-");
}

TEST_F(DetailedForm, WithoutAPvAwningThePvTabIsLeftAlone) {
  ShadeDefs::PVAwning = 0;
  // An output is present on purpose: it is the missing awning, not a zero energy, that must keep
  // the boxes empty and the chart without rows.
  ShadeDefs::EnergyResults.PVEnergy = 1850000;
  F_Detailed& form = F_Detailed::Load();
  form.ShowResults({});
  EXPECT_TRUE(form.PV1V->text().isEmpty());
  EXPECT_EQ(form.PVchart->rowCount(), 0);
  for (QWidget* w : form.PVControls) EXPECT_TRUE(w->isHidden());
}

// ---- Design days ------------------------------------------------------------------

TEST_F(DetailedForm, DesignDayChartsFollowTheSetPointMode) {
  // A reference to the shared results, so the loop below writes directly what ShowResults reads.
  auto& r = ShadeDefs::EnergyResults;
  for (std::size_t h = 1; h <= 24; ++h) {
    // Element 1 is the heating day and element 2 the cooling day; element 0 is unused. The offsets
    // 100 and 200 tell the two apart at any hour.
    r.DesignDayPower[h] = {0, 100.0 + h, 200.0 + h};
    // The heating day runs from -14.6 at hour 1 to -5.4 at hour 24, below zero throughout, which
    // the axis checks at the end of the test rely on.
    r.DesignDayTemp[h] = {0, -15.0 + 0.4 * h, 20.0 + h};
    r.DesignDaySolar[h] = {0, 5.0 * h, 50.0 * h};
  }
  F_Detailed& form = F_Detailed::Load();
  struct Expect {
    // The columns come in pairs of X and Y, so one series needs two columns and both series need
    // four.
    int mode, columns;
    bool heating, cooling;
  };
  // Mode 1 shows the heating day, 2 the cooling day and 3 both. One form goes through the three
  // modes, so a series left over from the mode before would give a wrong column count.
  for (const Expect& e : {Expect{1, 2, true, false}, Expect{2, 2, false, true}, Expect{3, 4, true, true}}) {
    ShadeDefs::DesignDayMode = e.mode;
    form.ShowResults({});
    for (Charts::ChartControl* c : {form.ChartDEFPower, form.ChartDEFUTemp, form.ChartDEFSolar}) {
      SCOPED_TRACE(c->objectName().toStdString() + " mode " + std::to_string(e.mode));
      EXPECT_EQ(c->chartType(), Charts::ChartType::XY2D);
      EXPECT_EQ(c->rowCount(), 24);
      ASSERT_EQ(c->columnCount(), e.columns);
      // Alone, the cooling day is series 1; beside the heating day it is series 2. Series s has
      // its X in column 2s - 1 and its Y in column 2s, so in mode 3 the cooling day is in columns
      // 3 and 4.
      const int coolingSeries = e.mode == 3 ? 2 : 1;
      const auto& table = c == form.ChartDEFPower ? r.DesignDayPower : c == form.ChartDEFUTemp ? r.DesignDayTemp
                                                                                               : r.DesignDaySolar;
      // The first and last hour catch a table shifted by one, and 13 is a sample in between.
      for (int h : {1, 13, 24}) {
        if (e.heating) {
          EXPECT_EQ(c->data(h, 1), h);
          EXPECT_EQ(c->data(h, 2), table[static_cast<std::size_t>(h)][1]);
        }
        if (e.cooling) {
          EXPECT_EQ(c->data(h, 2 * coolingSeries - 1), h);
          EXPECT_EQ(c->data(h, 2 * coolingSeries), table[static_cast<std::size_t>(h)][2]);
        }
      }
      if (e.heating) {
        const Charts::Pen red = c->pen(1);
        EXPECT_EQ(red.colour, QColor(255, 0, 0));
        EXPECT_EQ(red.style, Charts::PenStyle::Solid);
        EXPECT_EQ(red.width, 30);
        EXPECT_EQ(c->seriesLabel(1), text(229));
      }
      if (e.cooling) {
        // The pen goes with the kind of day, not with the place of the series: in mode 2 the first
        // series has to be blue and dashed, although series 1 was red in the mode before.
        const Charts::Pen blue = c->pen(coolingSeries);
        EXPECT_EQ(blue.colour, QColor(0, 0, 255));
        EXPECT_EQ(blue.style, Charts::PenStyle::Dash);
        EXPECT_EQ(blue.width, 40);
        EXPECT_EQ(blue.join, Charts::PenJoin::Round);
        EXPECT_EQ(blue.cap, Charts::PenCap::Round);
        EXPECT_EQ(c->seriesLabel(coolingSeries), text(230));
      }
      const Charts::Axis& x = c->axis(AxisId::X);
      // Fixed limits, so that the curve fills the plot from hour 1 to 24 instead of an
      // automatically rounded range.
      EXPECT_FALSE(x.automatic);
      EXPECT_EQ(x.minimum, 1);
      EXPECT_EQ(x.maximum, 24);
      EXPECT_EQ(x.title, text(226));
      EXPECT_EQ(x.titleSize, 12);
      EXPECT_EQ(c->axis(AxisId::Y).titleSize, 12);
      EXPECT_TRUE(c->legend().visible);
      EXPECT_EQ(c->legend().location, Charts::LegendLocation::Top);
      EXPECT_EQ(c->legend().size, 10);
    }
  }
  EXPECT_EQ(form.ChartDEFPower->axis(AxisId::Y).title, "W");
  EXPECT_EQ(form.ChartDEFUTemp->axis(AxisId::Y).title, QString::fromUtf8("\u00BAC")) << "the ordinal sign";
  // The cold day's temperatures lie below 0: the hour axis stays at the bottom.
  EXPECT_EQ(form.ChartDEFUTemp->axis(AxisId::X).crossesAt, -999999);
  EXPECT_EQ(form.ChartDEFUTemp->axis(AxisId::Y).crossesAt, -999999);
  // The drawn axis is the one after scaling; its minimum must go below zero, or the cold day's
  // curve would be cut off.
  EXPECT_LT(form.ChartDEFUTemp->drawnAxis(AxisId::Y).minimum, 0);
  EXPECT_FALSE(form.ChartDEFPower->axis(AxisId::X).crossesAt.has_value());
}

// ---- Daily energy and duration curves ------------------------------------------------

TEST_F(DetailedForm, DailyChartsHaveADayARowAndDurationCurvesFallFromTheLargest) {
  F_Detailed& form = F_Detailed::Load();
  fillHours(form, 744);  // 31 days
  form.ShowResults({});

  // Daily charts: 31 rows, the last one the period's last day.
  for (Charts::ChartControl* c : {form.chartEnergy, form.chartSunIn}) {
    SCOPED_TRACE(c->objectName().toStdString());
    EXPECT_EQ(c->rowCount(), 31);
    EXPECT_EQ(c->axis(AxisId::X).minimum, 1);
    EXPECT_EQ(c->axis(AxisId::X).maximum, 31);
    EXPECT_EQ(c->axis(AxisId::X).title, text(228));
    // The Y column of each series has a value on the last day, so a chart that stops a day early
    // or reads one row too far fails here.
    for (int s = 1; s <= c->seriesCount(); ++s) EXPECT_GT(c->data(31, 2 * s), 0);
    EXPECT_EQ(c->data(7, 1), 7);
  }
  EXPECT_EQ(form.chartEnergy->columnCount(), 8);
  // Day 3 of fillHours, in the order heating with and without, then cooling with and without: 100,
  // 110, 50 and 60 times 3.
  EXPECT_EQ(form.chartEnergy->data(3, 2), 300);
  EXPECT_EQ(form.chartEnergy->data(3, 4), 330);
  EXPECT_EQ(form.chartEnergy->data(3, 6), 150);
  EXPECT_EQ(form.chartEnergy->data(3, 8), 180);
  EXPECT_EQ(form.chartEnergy->axis(AxisId::Y).title, "Wh/" + text(228));
  EXPECT_EQ(form.chartSunIn->columnCount(), 4);
  EXPECT_EQ(form.chartSunIn->data(2, 2), 60);
  EXPECT_EQ(form.chartSunIn->data(2, 4), 180);
  EXPECT_EQ(form.chartSunIn->axis(AxisId::Y).title, text(227) + " Wh/" + text(228));
  EXPECT_EQ(form.chartSunIn->axis(AxisId::Y).titleSize, 10);

  // Duration curves: 744 points, the largest first, X fixed 0 to 8800.
  for (Charts::ChartControl* c : {form.chartEnergyHisto, form.chartTempHisto, form.ChartOpTempHisto}) {
    SCOPED_TRACE(c->objectName().toStdString());
    EXPECT_EQ(c->rowCount(), 744);
    const Charts::Axis& x = c->axis(AxisId::X);
    EXPECT_FALSE(x.automatic);
    EXPECT_EQ(x.minimum, 0);
    // The axis has room for the 8760 hours of a year whatever the length of the period, and eight
    // divisions of 1100 hours each. A shorter period therefore covers the left part alone.
    EXPECT_EQ(x.maximum, 8800);
    EXPECT_EQ(x.majorDivisions, 8);
    EXPECT_EQ(x.title, text(226));
    // X is the rank of the point and not its hour in the calendar; the last point has the number
    // of hours.
    EXPECT_EQ(c->data(744, 1), 744);
    // Neighbours may be equal, since the temperatures repeat, so the test is for not rising. The
    // fatal form stops at the first break instead of reporting hundreds of them.
    for (int s = 1; s <= c->seriesCount(); ++s)
      for (int i = 1; i < 744; ++i) ASSERT_GE(c->data(i, 2 * s), c->data(i + 1, 2 * s)) << "series " << s << " row " << i;
  }
  // Heating is largest in hour 1, 744 - 1 = 743, and cooling in hour 744. Both must stand first in
  // their curves.
  EXPECT_EQ(form.chartEnergyHisto->data(1, 2), 743) << "the largest heating";
  EXPECT_EQ(form.chartEnergyHisto->data(744, 2), 0);
  EXPECT_NEAR(form.chartEnergyHisto->data(1, 4), 1.1 * 743, 1e-9) << "ordered by itself";
  EXPECT_EQ(form.chartEnergyHisto->data(1, 6), 744);
  EXPECT_EQ(form.chartEnergyHisto->axis(AxisId::Y).title, "Wh/h");
  // The largest value of 20 + n % 7 is 26.
  EXPECT_EQ(form.chartTempHisto->data(1, 2), 26);
  EXPECT_EQ(form.chartTempHisto->axis(AxisId::Y).title, QString::fromUtf8("°C"));
  EXPECT_EQ(form.chartTempHisto->axis(AxisId::X).crossesAt, -999999);
  EXPECT_EQ(form.ChartOpTempHisto->axis(AxisId::Y).crossesAt, -999999);

  // Pens and labels.
  struct PenRow {
    Charts::ChartControl* chart;
    int series;
    QColor colour;
    Charts::PenStyle style;
    int width;
    QString label;
  };
  // The endings carry their leading blank, so that they can be added directly to a series name.
  const QString with = " " + text(212), without = " " + text(208);
  const PenRow pens[] = {
      {form.chartEnergy, 1, QColor(255, 0, 0), Charts::PenStyle::Solid, 30, text(229) + with},
      {form.chartEnergy, 2, QColor(255, 0, 255), Charts::PenStyle::Dash, 40, text(229) + without},
      {form.chartEnergy, 3, QColor(0, 0, 255), Charts::PenStyle::Solid, 30, text(230) + with},
      {form.chartEnergy, 4, QColor(0, 60, 170), Charts::PenStyle::Dash, 40, text(230) + without},
      {form.chartSunIn, 2, QColor(0, 0, 255), Charts::PenStyle::Solid, 30, text(227) + without},
      {form.chartEnergyHisto, 2, QColor(250, 0, 250), Charts::PenStyle::Dash, 40, text(229) + without},
      {form.chartTempHisto, 1, QColor(255, 0, 0), Charts::PenStyle::Solid, 30, text(225) + with},
      {form.ChartOpTempHisto, 2, QColor(0, 0, 255), Charts::PenStyle::Solid, 30,
       "Op. " + (text(225) + without).toLower()}};
  for (const PenRow& p : pens) {
    SCOPED_TRACE(p.chart->objectName().toStdString() + " " + std::to_string(p.series));
    EXPECT_EQ(p.chart->pen(p.series).colour, p.colour);
    EXPECT_EQ(p.chart->pen(p.series).style, p.style);
    EXPECT_EQ(p.chart->pen(p.series).width, p.width);
    EXPECT_EQ(p.chart->seriesLabel(p.series), p.label);
  }
  // The daily and the hourly energy charts have the same four series, the even ones being those
  // without the device. Both must start with these hidden.
  for (Charts::ChartControl* c : {form.chartEnergy, form.chartEnergyHisto}) {
    EXPECT_FALSE(c->seriesHidden(1));
    EXPECT_TRUE(c->seriesHidden(2)) << "without the device: hidden at each display";
    EXPECT_FALSE(c->seriesHidden(3));
    EXPECT_TRUE(c->seriesHidden(4));
  }
  // What is drawn: the hidden curves are not.
  const auto drawn = form.chartEnergy->BuiltChart()->series();
  // Hidden curves stay in the built chart and are made invisible, so a series keeps its position:
  // the list still has four entries and index 1 is series 2.
  ASSERT_EQ(drawn.size(), 4);
  EXPECT_FALSE(drawn[1]->isVisible());
  // One point for each of the 31 days; the filler row 0 must not be drawn.
  EXPECT_EQ(qobject_cast<QLineSeries*>(drawn[0])->count(), 31);
}

TEST_F(DetailedForm, SwitchableGlassLabelsAndEmptyResults) {
  // The window is exchanged before the form is loaded, and the labels below then end in texts 447
  // and 446 where an ordinary case has 212 and 208.
  useSwitchableWindow();
  F_Detailed& form = F_Detailed::Load();
  fillHours(form, 48);
  form.ShowResults({});
  EXPECT_EQ(form.chartEnergy->seriesLabel(1), text(229) + " " + text(447));
  EXPECT_EQ(form.chartSunIn->seriesLabel(2), text(227) + " " + text(446));
  EXPECT_EQ(form.ChartOpTempHisto->seriesLabel(1), "Op. " + text(225).toLower() + " " + text(447))
      << "the switchable-glazing text keeps its case";

  // Never filled: the charts are drawn without points and nothing breaks.
  form.HourlyResults.clear();
  // Emptied completely, without even the filler row 0. Code that takes the size minus one as the
  // number of hours has to allow for this, since an unsigned 0 - 1 wraps to a huge count.
  form.DailyResults.clear();
  form.ShowResults({});
  // The 48 points of the display before must be gone, while the fixed axis is still set up.
  EXPECT_EQ(form.chartTempHisto->rowCount(), 0);
  EXPECT_EQ(form.chartEnergy->rowCount(), 0);
  EXPECT_EQ(form.chartTempHisto->axis(AxisId::X).maximum, 8800);
  EXPECT_NE(form.chartTempHisto->BuiltChart(), nullptr);
}

// ---- Chart interaction -----------------------------------------------------------------

TEST_F(DetailedForm, OptionButtonsShowOneDesignDayChartAndBoxesShowCurves) {
  F_Detailed& form = F_Detailed::Load();
  fillHours(form, 48);
  form.ShowResults({});
  // Brings up the power chart as the starting point, which a finished run also shows first.
  form.CheckPower_Click();
  // QAbstractButton::click does nothing on a disabled button, and a button is disabled together
  // with its container, so the tabs have to be enabled for the clicks below.
  form.SSTab2->setEnabled(true);  // as after a run
  // Asked with isHidden because the form is never put on the screen here: isVisible would be false
  // for all three charts.
  auto shown = [&form] {
    return std::array<bool, 3>{!form.ChartDEFPower->isHidden(), !form.ChartDEFUTemp->isHidden(),
                               !form.ChartDEFSolar->isHidden()};
  };
  EXPECT_EQ(shown(), (std::array<bool, 3>{true, false, false}));
  // A click on one option must both show its chart and hide the one shown before; the whole triple
  // is compared to catch either half failing.
  form.CheckSolar->click();
  EXPECT_EQ(shown(), (std::array<bool, 3>{false, false, true}));
  form.CheckOut->click();
  EXPECT_EQ(shown(), (std::array<bool, 3>{false, true, false}));
  form.CheckPOwer->click();
  EXPECT_EQ(shown(), (std::array<bool, 3>{true, false, false}));

  // chkCoolnoShade(0) shows the curve in the daily chart only.
  form.chkCoolnoShade[0]->click();
  // Index 0 of the boxes belongs to the daily chart and index 1 to the duration chart, and series
  // 4 is the cooling without the device. The same series in the other chart must not follow.
  EXPECT_FALSE(form.chartEnergy->seriesHidden(4));
  EXPECT_TRUE(form.chartEnergyHisto->seriesHidden(4));
  form.chkHeatwithShade[1]->click();  // unticks
  EXPECT_TRUE(form.chartEnergyHisto->seriesHidden(1));
  EXPECT_FALSE(form.chartEnergy->seriesHidden(1));
  // A new display hides the curves without the device again, whatever the boxes.
  form.chkHeatnoShade[1]->click();
  EXPECT_FALSE(form.chartEnergyHisto->seriesHidden(2));
  // ShowResults sets the curves and leaves the boxes, so afterwards a box can be ticked while its
  // curve is hidden, as the last check shows.
  form.ShowResults({});
  EXPECT_TRUE(form.chartEnergy->seriesHidden(4));
  EXPECT_TRUE(form.chartEnergyHisto->seriesHidden(2));
  EXPECT_TRUE(form.chkCoolnoShade[0]->isChecked());
}

// ---- Printing -------------------------------------------------------------------------

class DetailedPrint : public DetailedForm {
 protected:
  // A form in the state a finished run leaves, made without engines: 48 hours in the tables, the
  // summary filled, the power chart up and the two buttons enabled.
  F_Detailed& formWithResults() {
    F_Detailed& form = F_Detailed::Load();
    fillHours(form, 48);
    form.ShowResults(period(1234567, 2000000));
    form.CheckPower_Click();
    form.bPrint->setEnabled(true);
    form.bSave->setEnabled(true);
    return form;
  }
  // The screen state that must be back after bPrint_Click, whether the page was printed, cancelled
  // or failed: frame and buttons shown, paper texts hidden, boxes disabled and grey again.
  void expectUndressed(F_Detailed& form) {
    EXPECT_TRUE(form.Frame2->isVisibleTo(&form));
    EXPECT_TRUE(form.bPrint->isEnabled());
    EXPECT_TRUE(form.bSave->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{form.bCancel, form.bOK, form.Comfort, form.LabComfort})
      EXPECT_TRUE(w->isVisibleTo(&form)) << w->objectName().toStdString();
    EXPECT_FALSE(form.Label2->isVisibleTo(&form));
    EXPECT_FALSE(form.Corvanedok->isVisibleTo(&form));
    // A sample from both groups of boxes. The enabled flag and the base colour are changed
    // separately for the paper, so both are checked.
    for (QWidget* box : std::initializer_list<QWidget*>{form.Text1[3], form.Text1[1], form.Text1[0], form.tbCool,
                                                        form.tbMaxNoHeat}) {
      EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
      EXPECT_EQ(box->palette().color(QPalette::Base), QColor(225, 225, 225));
    }
  }
};

// Notes how the form looks while the printer dialog is open, then cancels.
class DressWatcher final : public Dialogs::Seam {
 public:
  // Keeps a reference to the form, so the watcher must be taken out of Dialogs before the form is
  // unloaded.
  explicit DressWatcher(F_Detailed& form) : form_(form) {}
  // This and the following dialogs are not expected while printing; they return the answer of a
  // user who accepts a message and cancels the rest.
  int messageBox(const QString&, int, const QString&) override { return Dialogs::vbOK; }
  QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
  int showModal(QDialog&) override { return 0; }
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString folderName(const QString&, const QString&) override { return {}; }
  std::optional<QColor> color(const QColor&, const QString&) override { return std::nullopt; }
  bool print(QPrinter&, const QString&) override {
    ++shown;
    // The state has to be read inside this call, as the form is undressed again before
    // bPrint_Click returns. One flag collects the conditions: controls hidden, buttons disabled,
    // program name and date line shown.
    dressed = form_.Frame2->isHidden() && form_.bCancel->isHidden() && form_.bOK->isHidden() &&
              form_.Comfort->isHidden() && form_.LabComfort->isHidden() && !form_.bPrint->isEnabled() &&
              !form_.bSave->isEnabled() && !form_.DataSummary->isEnabled() && !form_.Corvanedok->isHidden() &&
              form_.Corvanedok->text() == QStringLiteral("Corvane ") &&
              form_.Label2->text().startsWith(TORVE1::GetText(TORVE1::LanguageIndex, 264) + QLatin1Char(' ')) &&
              form_.Label2->text().contains(QStringLiteral(" / "));
    // On paper the boxes are enabled, so that their text is not printed dimmed, and their base is
    // the lighter 250 instead of 225.
    for (QWidget* box : std::initializer_list<QWidget*>{form_.Text1[3], form_.Text1[1], form_.Text1[0], form_.tbCool,
                                                        form_.tbHeatDiff, form_.tbMaxNoCool})
      dressed = dressed && box->isEnabled() && box->palette().color(QPalette::Base) == QColor(250, 250, 250);
    // False stands for Cancel, so nothing is painted and the form has to go straight back to its
    // screen state.
    return false;
  }
  // The count tells a dialog that never opened from one that opened over an undressed form.
  int shown = 0;
  bool dressed = false;

 private:
  F_Detailed& form_;
};

TEST_F(DetailedPrint, CancelInThePrinterDialogPrintsNothingAndUndressesTheForm) {
  F_Detailed& form = formWithResults();
  for (int pass = 0; pass < 2; ++pass) {  // the second print asks again
    // The plain pointer is kept for reading the result, since the ownership passes to Dialogs in
    // the next statement.
    auto* watcher = new DressWatcher(form);
    // install hands back the seam that was active, the scripted one of the fixture. It has to be
    // kept and put back, or the answers of the fixture would no longer be reached.
    auto scripted = Dialogs::install(std::unique_ptr<Dialogs::Seam>(watcher));
    form.bPrint_Click();
    // Copied before the seam is changed back: the install below returns the watcher in a
    // temporary, which deletes it at the end of that statement.
    const int shown = watcher->shown;
    const bool dressed = watcher->dressed;
    Dialogs::install(std::move(scripted));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(dressed) << "the dialog is shown over the form dressed for paper";
    expectUndressed(form);
  }
}

TEST_F(DetailedPrint, ThePageIsTheDressedFormInAPdfFileAndAFailureIsReported) {
  F_Detailed& form = formWithResults();
  // Shown and processed once, so that the layout has its final sizes before the form is drawn on
  // the page.
  form.show();
  QCoreApplication::processEvents();
  const fs::path pdf = dir_ / "page.pdf";
  script().answerPrint(true, QString::fromStdString(pdf.string()));
  form.bPrint_Click();
  const std::string bytes = readRaw(pdf);
  // A bare file header would be far smaller, so the size tells a drawn page from an empty file;
  // the signature then shows that it is a PDF.
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  expectUndressed(form);

  // The printer dialog is accepted, but the file cannot be created because its folder is missing.
  // The failure thus comes after the form was dressed.
  script().answerPrint(true, QString::fromStdString((dir_ / "no such folder" / "page.pdf").string()));
  script().answerMessage(Dialogs::vbOK, text(355));
  form.bPrint_Click();
  ASSERT_FALSE(script().shown().empty());
  EXPECT_EQ(script().shown().back().title, text(354));
  // The mask keeps the icon part of the message style, so the choice of buttons does not matter
  // here.
  EXPECT_EQ(script().shown().back().style & 0x70, Dialogs::vbExclamation);
  // The failing way out must undress the form just like the successful one.
  expectUndressed(form);
  EXPECT_TRUE(script().allAnswered());
}

// ---- Hourly export ------------------------------------------------------------------------

F_Detailed::Ticks ticks(std::initializer_list<int> on) {
  // Starts with nothing ticked. The order of the list is lost in the array, so the column order
  // can come from the export table alone.
  F_Detailed::Ticks t{};
  for (int k : on) t[static_cast<std::size_t>(k)] = true;
  return t;
}

// Checks the Windows line ends before splitting. The text must contain one even for an empty
// table, so the head line is ended too.
std::vector<std::string> exportLines(const std::string& text) {
  EXPECT_NE(text.find("\r\n"), std::string::npos);
  return testenv::splitLines(text);
}

TEST_F(DetailedForm, ExportHeadAndLinesFollowTheTable) {
  F_Detailed& form = F_Detailed::Load();
  fillHours(form, 48);
  // The first value checks rounding to one decimal, 1234.56 to 1234.6; the second a half away from
  // zero, -2.25 to -2.3. The heating is changed in its calendar column, not in the sorted one.
  form.HourlyResults[5][H::HeatWithShade] = 1234.56;
  form.HourlyResults[5][H::OutdoorTemp] = -2.25;
  using F = F_Detailed;

  // The Part's example: heating with the device and the outdoor temperature.
  auto lines = exportLines(F::HourlyExportText(form.HourlyResults, ticks({F::TickOutdoor, F::TickHeatWith}), false));
  ASSERT_EQ(lines.size(), 49u);
  // The degree sign is the code page's byte B0. The literal is split after it because C is a
  // hexadecimal digit and would otherwise be read as part of the escape.
  EXPECT_EQ(lines[0], text8(272) + "\t" + text8(268) + " " + text8(212) + " (W)\t" + text8(276) + " (\xB0" "C)");
  EXPECT_EQ(lines[5], "5\t1234.6\t-2.3");

  // The global radiation's head: its words, a blank and the unit.
  lines = exportLines(F::HourlyExportText(form.HourlyResults, ticks({F::TickGlobal}), false));
  EXPECT_EQ(lines[0], text8(272) + "\t" + text8(277) + " " + text8(227) + " W/m2");

  // Nothing ticked: the hour numbers alone.
  lines = exportLines(F::HourlyExportText(form.HourlyResults, {}, false));
  EXPECT_EQ(lines[0], text8(272));
  // The hour number stands alone, without a separator after it.
  EXPECT_EQ(lines[48], "48");

  // Columns in the table's order whatever order the ticks came in; the
  // operative temperature with two decimals, lower-cased in its head.
  lines = exportLines(F::HourlyExportText(form.HourlyResults,
                                          ticks({F::TickPV, F::TickOpTempWith, F::TickCoolNoSorted, F::TickAirSpeed}),
                                          false));
  const auto head = TORVE1::SplitFields(lines[0], '\t');
  // Four ticks give six fields: the hour, the operative temperature, the sorted cooling, two air
  // speeds and the PV output. The PV tick is given first and still comes last.
  ASSERT_EQ(head.size(), 6u);
  // The lower case is made on the Unicode text before the conversion, so letters beyond ASCII are
  // covered too. The leading text 325 and the unit keep their case.
  EXPECT_EQ(head[1], text8(325) + " " + platform::toCp1252((text(270) + " " + text(212)).toLower()) + " (\xB0" "C)");
  EXPECT_EQ(head[2], text8(274) + " " + text8(208) + " (W)");
  EXPECT_EQ(head[3], text8(461) + " " + text8(212) + " (m/s)") << "the air speed adds two columns, with first";
  EXPECT_EQ(head[4], text8(461) + " " + text8(208) + " (m/s)");
  EXPECT_EQ(head[5], text8(482) + " " + text8(212) + " (W)");
  // Hour 3 has 19 + 3 % 3 = 19, written with two decimals.
  EXPECT_EQ(TORVE1::SplitFields(lines[3], '\t')[1], "19.00");

  // Surface temperatures: ten columns each, named by the surfaces.
  lines = exportLines(F::HourlyExportText(form.HourlyResults, ticks({F::TickSurfWith, F::TickSurfNo}), false));
  const auto surfaces = TORVE1::SplitFields(lines[0], '\t');
  // The hour and two groups of ten columns. Floor opens each group, so field 11 is the first one
  // without the device.
  ASSERT_EQ(surfaces.size(), 21u);
  EXPECT_EQ(surfaces[1], "Floor " + text8(212) + " (\xB0" "C)");
  EXPECT_EQ(surfaces[10], "Back " + text8(212) + " (\xB0" "C)");
  EXPECT_EQ(surfaces[11], "Floor " + text8(208) + " (\xB0" "C)");

  // A switchable glass changes the heads of the room series, not those of the surfaces.
  lines = exportLines(F::HourlyExportText(form.HourlyResults,
                                          ticks({F::TickHeatWith, F::TickSolarNo, F::TickSurfWith}), true));
  const auto smart = TORVE1::SplitFields(lines[0], '\t');
  // Text 447 takes the place of 212 with the device and 446 that of 208 without it, while the
  // surface column keeps 212.
  EXPECT_EQ(smart[1], text8(268) + " " + text8(447) + " (W)");
  EXPECT_EQ(smart[2], text8(271) + " " + text8(227) + " " + text8(446) + " (W)");
  EXPECT_EQ(smart[3], "Floor " + text8(212) + " (\xB0" "C)");

  // A sorted column rises from the smallest to the largest; its chronological
  // twin follows the calendar.
  lines = exportLines(F::HourlyExportText(form.HourlyResults, ticks({F::TickHeatWith, F::TickHeatWithSorted}), false));
  EXPECT_EQ(TORVE1::SplitFields(lines[1], '\t')[2], "0.0");
  // The largest is 47.0, not the 1234.56 put in hour 5 above: that was written after fillHours had
  // made the sorted column, and the export takes the column as it stands without sorting it again.
  EXPECT_EQ(TORVE1::SplitFields(lines[48], '\t')[2], "47.0");
  EXPECT_EQ(TORVE1::SplitFields(lines[1], '\t')[1], "47.0");

  // The system's decimal comma.
  QLocale::setDefault(QLocale(QLocale::Swedish));
  // Heating in hour 2 is 48 - 2 = 46 with one decimal, while the room temperature has two: 21.25
  // is written whole, with a comma.
  form.HourlyResults[2][H::TempWithShade] = 21.25;
  lines = exportLines(F::HourlyExportText(form.HourlyResults, ticks({F::TickHeatWith, F::TickTempWith}), false));
  EXPECT_EQ(lines[2], "2\t46,0\t21,25");
}

TEST_F(DetailedForm, AYearGives8760LinesAndAnEmptyTableOnlyTheHead) {
  F_Detailed& form = F_Detailed::Load();
  // The full year: one line an hour and the head make 8761. The call below passes a table without
  // the filler row 0, which must give the head and no hours.
  fillHours(form, 8760);
  const auto lines = exportLines(F_Detailed::HourlyExportText(form.HourlyResults, ticks({F_Detailed::TickCoolWith}),
                                                              false));
  ASSERT_EQ(lines.size(), 8761u);
  EXPECT_EQ(lines[8760].substr(0, 5), "8760\t");
  EXPECT_EQ(exportLines(F_Detailed::HourlyExportText({}, ticks({F_Detailed::TickCoolWith}), false)).size(), 1u);
}

TEST_F(DetailedForm, TheExportDialogWritesTheTickedSeriesAndReportsAFailedWrite) {
  F_Detailed& form = F_Detailed::Load();
  fillHours(form, 24);
  const fs::path file = dir_ / "hourly.txt";
  // Registered before the button is used: the function runs while bSave_Click has the dialog open,
  // so the steps inside it happen before that call returns.
  script().onModal(QStringLiteral("SaveDetailed"), [&](QDialog& dialog) {
    auto& save = static_cast<SaveDetailed&>(dialog);
    EXPECT_EQ(save.windowTitle(), text(278));
    EXPECT_FALSE(save.Check12->isVisibleTo(&save)) << "no PV awning";
    EXPECT_FALSE(save.Check10->isVisibleTo(&save)) << "no ventilated facade";
    // Shown and processed first, so that the picture and the layout check see the final positions.
    save.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(save.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "save_detailed_form.png").string())));
    corvane::test::ExpectSoundLayout(save, "save_detailed_form.png");
    // Mark all leaves the hidden air-speed box and the PV box alone; twice
    // returns every box and the caption.
    save.Command3_Click();
    // One box of the row and one single box stand for those that are marked. The hidden ones must
    // stay clear, as their series do not exist in this case.
    EXPECT_TRUE(save.Check1[7]->isChecked());
    EXPECT_TRUE(save.Check11->isChecked());
    EXPECT_FALSE(save.Check10->isChecked());
    EXPECT_FALSE(save.Check12->isChecked());
    EXPECT_EQ(save.Command3->text(), text(366));
    // The second press is told from the first by the caption, which changes between texts 365 and
    // 366.
    save.Command3_Click();
    EXPECT_FALSE(save.Check1[7]->isChecked());
    EXPECT_EQ(save.Command3->text(), text(365));
    // Two ticks, which the file must return as hourly heating with the device and outdoor
    // temperature.
    save.Check1[0]->setChecked(true);
    save.Check3->setChecked(true);

    // A folder that is not there: said, and the dialog stays with its ticks.
    script().answerSaveFile(QString::fromStdString((dir_ / "no such folder" / "x.txt").string()));
    // The answer is scripted before the click that needs it, because the click does not return
    // until the message is closed.
    script().answerMessage(Dialogs::vbOK, QStringLiteral("could not be written"));
    save.Command1_Click();
    EXPECT_TRUE(SaveDetailed::IsLoaded());
    EXPECT_TRUE(save.Check1[0]->isChecked());
    // Cancel in the save dialog: nothing written, still open.
    script().answerSaveFile(QString());
    save.Command1_Click();
    EXPECT_TRUE(SaveDetailed::IsLoaded());

    // The third try succeeds with the ticks made before the failed and the cancelled one, which
    // shows that neither has touched them. The dialog closes after the message.
    script().answerSaveFile(QString::fromStdString(file.string()));
    script().answerMessage(Dialogs::vbOK, text(196));
    save.Command1_Click();
  });
  form.bSave_Click();
  // Carries out the postponed deletion of the dialog, which no event loop would do here, so that
  // IsLoaded can be checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(SaveDetailed::IsLoaded());
  const auto lines = testenv::splitLines(readRaw(file));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(TORVE1::SplitFields(lines[0], '\t').size(), 3u);
  // Hour 1 of 24: heating 24 - 1 = 23 and outdoor temperature -5 + 1 = -4, one decimal each.
  EXPECT_EQ(lines[1], "1\t23.0\t-4.0");
  // The failed write must not have created the folder it was given.
  EXPECT_FALSE(fs::exists(dir_ / "no such folder"));
  EXPECT_TRUE(script().allAnswered());
  corvane::test::ExpectSoundLayoutInBothLanguages<SaveDetailed>("save_detailed_form.png");
}

// ---- The run and its results ----------------------------------------------------------------

class DetailedRun : public DetailedForm {
 protected:
  void prepareBoth(int hours = 48) {
    VolRow with, without;
    // Cooling is given as a negative load and shown as a positive energy. The two rows differ in
    // heating, cooling and transmitted sun, so results of exchanged cases would be seen.
    with.heating = 300, with.cooling = -100, with.transmitted = 40, with.outer = 100, with.temperature = 21;
    without.heating = 350, without.cooling = -140, without.transmitted = 90, without.outer = 100;
    prepareVolLoad("temporar", with, hours);
    prepareVolLoad("tnoshade", without, hours);
    prepareSurfTmp("temporar", hours);
    prepareSurfTmp("tnoshade", hours);
  }
};

TEST_F(DetailedRun, ACompletedRunShowsEveryTabAndThePowerChart) {
  prepareBoth();
  F_Detailed& form = F_Detailed::Load();
  // No heat recovery, so the heating of the prepared files reaches the boxes unchanged.
  form.mbVVX->setText("0");
  form.bDetailed_Click();
  ASSERT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
  EXPECT_EQ(form.tbHeat->text(), "14 kWh");  // 48 x 300 Wh
  // 48 x 140 Wh = 6720 Wh, rounded to 7 kWh. With the device it is 4800 Wh, and the difference of
  // -1920 Wh is shown as -2 kWh.
  EXPECT_EQ(form.tbCoolNoShade->text(), "7 kWh");
  EXPECT_EQ(form.tbCoolDiff->text(), "-2 kWh");
  EXPECT_EQ(form.tbMaxHeat->text(), "300 W");
  EXPECT_FALSE(form.ChartDEFPower->isHidden());
  EXPECT_TRUE(form.ChartDEFUTemp->isHidden());
  EXPECT_TRUE(form.CheckPOwer->isChecked());
  EXPECT_EQ(form.Day1->text(), QString::fromStdString(ShadeDefs::EnergyResults.DesignDayDates[0]));
  // Needed beside the comparison above, which two empty texts would also pass.
  EXPECT_FALSE(form.Day1->text().isEmpty());
  EXPECT_EQ(form.chartEnergy->rowCount(), 2);
  EXPECT_EQ(form.chartTempHisto->rowCount(), 48);
  // Of the result charts the temperature duration curve alone answers to the mouse; its double
  // click asks for the hour range.
  for (Charts::ChartControl* c : form.ResultCharts)
    EXPECT_EQ(c->takesMouseInput(), c == form.chartTempHisto) << c->objectName().toStdString();
  EXPECT_TRUE(form.bSave->isEnabled());
  EXPECT_TRUE(form.bPrint->isEnabled());
  EXPECT_TRUE(form.SSTab2->isEnabled());
  // A run that succeeds must not stop at a message box.
  EXPECT_TRUE(script().shown().empty());

  // Pictures of the result tabs in the build folder.
  form.show();
  for (int tab : {0, 2, 5, 6}) {
    form.SSTab2->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    const fs::path png = fs::path(CORVANE_BINARY_DIR) / ("detailed_form_standin_tab" + std::to_string(tab) + ".png");
    ASSERT_TRUE(form.grab().save(QString::fromStdString(png.string())));
    corvane::test::ExpectSoundLayout(form, png.filename().string(), corvane::test::DetailedFormExemptions());
  }
}

// The hour range of the temperature duration curve, asked for by a double
// click on the chart once a run has shown its curve.
TEST_F(DetailedRun, TheHourAxisQuery) {
  // A real run is needed here, as doubleClick sends nothing to a chart that is hidden or has a
  // disabled container.
  prepareBoth();
  F_Detailed& form = F_Detailed::Load();
  form.mbVVX->setText("0");
  form.bDetailed_Click();
  ASSERT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
  // A reference to the chart's own axis, so that it shows the new limits after each double click
  // without being fetched again.
  const Charts::Axis& x = form.chartTempHisto->axis(AxisId::X);
  // The two typed answers and what they lead to. The limits are read when changes is set;
  // otherwise the axis must keep its standard range.
  struct Row {
    const char* first;
    const char* second;
    bool changes;
    double minimum, maximum;
  };
  const Row rows[] = {{"0", "1000", true, 0, 1000},  // the defaults
                      {"", "500", false, 0, 0},     // Cancel in the first box: the second still asked
                      {"-3", "200", false, 0, 0},   // a negative first value
                      {"12.5", "8760", true, 12, 8760},  // halves to even
                      {"100", "", false, 0, 0}};    // Cancel in the second box
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.first) + " " + row.second);
    form.ShowResults({});  // the axis back at 0 to 8800
    // The prompts are the same Swedish words whatever the language of the program, so they are not
    // taken from the text table.
    script().answerInput(QString::fromLatin1(row.first), QStringLiteral("Min värde"));
    script().answerInput(QString::fromLatin1(row.second), QStringLiteral("Max värde"));
    doubleClick(*form.chartTempHisto, form);
    // Both boxes must have been asked, even if the first was cancelled or had a value that is
    // refused. It also proves that the click reached the chart.
    EXPECT_TRUE(script().allAnswered());
    if (row.changes) {
      EXPECT_EQ(x.minimum, row.minimum);
      EXPECT_EQ(x.maximum, row.maximum);
      // An accepted range is divided in ten, the standard one in eight, so the number tells which
      // of the two is in force.
      EXPECT_EQ(x.majorDivisions, 10);
    } else {
      EXPECT_EQ(x.minimum, 0);
      EXPECT_EQ(x.maximum, 8800);
      EXPECT_EQ(x.majorDivisions, 8);
    }
  }
}

TEST_F(DetailedRun, TheRoomVolumeWithADecimalCommaIsReadWhole) {
  prepareBoth(24);
  F_Detailed& form = F_Detailed::Load();
  // Read up to the comma, the volume would be 40. The heating in hour 1 would then be 300 -
  // 192.456 = 107.544 W instead of 300 - 190.08 = 109.92 W, far outside the tolerance of the
  // check.
  Shade::WriteCaseParameter("Volume", "40,50");
  // 50 % recovery, the factor 0.5 in the expected value; the 20 l/s come from the ventilation box
  // below.
  form.mbVVX->setText("50");
  form.mbVent->setText("20");
  form.mbInfiltration->setText("20");
  // No given supply temperature by day or night, so the intake air has its standard 5 degrees.
  form.cmbTempDay->setCurrentIndex(0);
  form.cmbTempNight->setCurrentIndex(0);
  form.bDetailed_Click();
  ASSERT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
  // Heat recovery: the room at 21 degrees, the intake air at 5 (no given
  // supply temperature), 20 l/s: the heating falls by 16 x 3.6 x 20 x 0.33 x
  // 0.5 W whatever the volume, when the air changes and the reader take the
  // same 40.5 m3 (40 for the air changes would give 16 x 12.0285).
  EXPECT_NEAR(form.HourlyResults[1][H::HeatWithShade], 300 - 16 * 3.6 * 20 * 0.33 * 0.5, 1e-9);
}

TEST_F(DetailedRun, AFailedEngineIsNamedAndNoResultsAreShown) {
  prepareBoth();
  // Stops the engine in the case without the device alone; the case with it has everything it
  // needs. One failed case must be enough to withhold the results of both.
  writeRaw(project() / "StandIn_tnoshade.cfg", "vak stop\n");
  F_Detailed& form = F_Detailed::Load();
  form.HourlyResults.assign(3, H{});  // an earlier run's results
  // A value that the prepared files cannot give, so it is certain that the old table was kept and
  // not filled anew.
  form.HourlyResults[1][H::HeatWithShade] = 777;
  // One box: the broken chain with the engine's own reason.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Case tnoshade:\rSome problem has occurred in Module : Vak\r"
                                                       " Error: the stand-in was told to stop"));
  form.bDetailed_Click();
  EXPECT_EQ(script().shown().size(), 1u);
  EXPECT_FALSE(form.LastRunCompleted());
  EXPECT_NE(form.LastRunProblem().find("tnoshade"), std::string::npos);
  EXPECT_EQ(form.HourlyResults[1][H::HeatWithShade], 777) << "kept, not shown";
  EXPECT_TRUE(form.tbHeat->text().isEmpty());
  EXPECT_TRUE(form.chartTempHisto->isHidden());
  // Print and save have nothing to work on, and Cancel is off because the run is over. Calculate
  // and OK stay enabled, so the user can try again or leave.
  for (QPushButton* b : {form.bPrint, form.bSave, form.bCancel}) EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(form.bDetailed->isEnabled());
  EXPECT_TRUE(form.bOK->isEnabled());
  // The run works under other case names; after a failure the name must be back at the user's case
  // as well.
  EXPECT_EQ(TORVE1::CaseName, "temporar");
  expectRunCasesGone();
  EXPECT_TRUE(script().allAnswered());
}

TEST_F(DetailedRun, AMissingSurfaceFileIsNamedWithItsCase) {
  prepareBoth();
  // The load files are complete and the engine is not told to stop, so the missing result file is
  // the one sign that something went wrong.
  fs::remove(project() / "StandIn_temporar_Surf_tmp.txt");
  F_Detailed& form = F_Detailed::Load();
  script().answerMessage(Dialogs::vbOK, QStringLiteral("case temporar: Vak ended without writing Surf_tmp.txt"));
  form.bDetailed_Click();
  EXPECT_FALSE(form.LastRunCompleted());
  EXPECT_FALSE(form.bSave->isEnabled());
  EXPECT_TRUE(script().allAnswered());
}

TEST_F(DetailedRun, TheEditionBatchModeEndsWithAFailureAndNoCopies) {
  // The tree is renewed first, because the prepared results and the old copy below are written
  // into it.
  freshTree();
  linkPrograms();
  // The last argument selects the batch mode, so loading the main window runs the calculation and
  // ends the program.
  Startup::ProgramCommandLine = "TARLO-CORVANE 2";
  prepareBoth();
  writeRaw(project() / "StandIn_temporar.cfg", "vak stop\n");
  // Planted before the run, so that the check below can tell a removed copy from one that was
  // never there.
  writeRaw(system() / "ZIZOZAR" / "Vol_load_Shade.txt", "an old run\r\n");
  // The broken chain goes to standard error with the run's outcome: no box.

  StartForm::Load();

  EXPECT_TRUE(Startup::ProgramEnded);
  // The caller of a batch run has no box to read, so the failure has to be told by the exit
  // status.
  EXPECT_EQ(Startup::ProgramExitStatus, 1);
  EXPECT_FALSE(fs::exists(system() / "ZIZOZAR" / "Vol_load_Shade.txt")) << "an old copy never passes for new results";
  EXPECT_FALSE(fs::exists(system() / "ZIZOZAR" / "Vol_load_NoShade.txt"));
  EXPECT_TRUE(script().allAnswered());
}

// ---- The main window ------------------------------------------------------------------------

TEST_F(DetailedForm, TheEnergyBalanceButtonOpensTheForm) {
  // The main window is already open from the base fixture; the test uses that one and does not
  // load another.
  StartForm& window = *StartForm::Loaded();
  ASSERT_TRUE(window.IsAvailable("Detalied(9)"));
  ASSERT_TRUE(window.Detalied[9]->isEnabled());
  // The checks inside the function would be passed over in silence if the form never opened, so
  // the opening itself is recorded and checked.
  bool shown = false;
  script().onModal(QStringLiteral("F_Detailed"), [&](QDialog& dialog) {
    shown = true;
    auto& form = static_cast<F_Detailed&>(dialog);
    EXPECT_EQ(form.windowTitle(), text(31));
    EXPECT_EQ(form.SSTab2->tabText(5), text(363));
    // Without a run there is nothing to export yet.
    EXPECT_FALSE(form.bSave->isEnabled());
    form.bOK->click();
  });
  // The click returns when the modal form is closed, which the function above does with the OK
  // button.
  window.Detalied[9]->click();
  EXPECT_TRUE(shown);
  // The closed form is deleted later by an event; it is delivered here so that the form counts as
  // unloaded.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(F_Detailed::IsLoaded());
}

TEST_F(DetailedForm, TheHelpButtonsOpenTheFormsPageAndTheGlossary) {
  F_Detailed& form = F_Detailed::Load();
  // The words looked for below are from the English pages, so another language would fail for the
  // wrong reason.
  ASSERT_EQ(TORVE1::LanguageIndex, 2);
  form.FormulärHjälp->click();
  ASSERT_NE(platform::helpBrowser("msgWindow"), nullptr);
  EXPECT_TRUE(platform::helpBrowser("msgWindow")->toPlainText().contains("Energy balance"));
  EXPECT_TRUE(platform::helpBrowser("msgWindow")->toPlainText().contains("Design days"));
  // The glossary opens in the same named window, so its text replaces the form's page there.
  form.Command1->click();
  EXPECT_TRUE(platform::helpBrowser("msgWindow")->toPlainText().contains("Glossary"));
  // The help window is separate from the form and is closed here, so that it does not stay open
  // into the next test.
  platform::helpWindow("msgWindow")->close();
}

}  // namespace
