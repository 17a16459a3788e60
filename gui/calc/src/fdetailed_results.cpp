// The detailed calculation's result display: summary boxes, the pre-heating
// and PV tabs, the design-day, daily and duration charts and their options.
#include "calc/fdetailed.h"
#include "fdetailed_helpers.h"

#include "calc/calcrun.h"
#include "calc/designsummary.h"
#include "climate/controls.h"
#include "climate/site.h"
#include "climate/smartcontrol.h"
#include "climate/solarcontrol.h"
#include "foundation/casekey.h"
#include "calc/savedetailed.h"
#include "chart/chartcontrol.h"
#include "foundation/casestore.h"
#include "foundation/controlfiles.h"
#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/formprint.h"
#include "foundation/formwidgets.h"
#include "foundation/shadedefs.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/updown.h"
#include "model/surface.h"
#include "model/windtypes.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"
#include "run/genpars.h"
#include "run/hvaccal.h"
#include "run/runstatus.h"
#include "run/thermload.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fs = std::filesystem;
using namespace DetailedForm;

// ---- Results ------------------------------------------------------------------------

double F_Detailed::PVModuleArea() {
  // An area set by the PV form wins over the case. Without one, the surface file is read anew at
  // each call and the module areas are summed: modules of 1.5 by 2 and 1 by 2 give 5.
  if (ShadeDefs::PVData[0] > 0) return ShadeDefs::PVData[0];
  // Not set by the PV form in this session: the case's PV surfaces.
  auto table = std::make_unique<TORVE1::ElementTable>();
  int count = 0;
  TORVE1::ReadSurfaceInp(*table, count, TORVE1::CasePath);
  double area = 0;
  // Elements are numbered from 1, and the second test keeps the index within the table even if the
  // count is larger.
  for (int i = 1; i <= count && i <= TORVE1::kMaxElements; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::string name = TORVE1::Trim(table->names[k]);
    // The trimmed name must match exactly, including case. If no surface matches, the area is 0,
    // which showPV turns into a dash instead of a quotient.
    if (name != "XPVup" && name != "XPVdown") continue;
    const auto& a = table->attributes[k];
    area += Shade::ParseDecimal(a[TORVE1::SurfaceAttr::DimA]) * Shade::ParseDecimal(a[TORVE1::SurfaceAttr::DimB]);
  }
  return area;
}

// Draws on more than its argument: the tabs read ShadeDefs::EnergyResults, and the daily and
// duration charts read DailyResults and HourlyResults. readResults must have filled all of them
// first.
void F_Detailed::ShowResults(const Shade::PeriodValues& p) {
  // 1: the summary boxes.
  tbMaxCool->setText(formatted(p.MaxCoolWithShade, "0 W"));
  tbMaxNoCool->setText(formatted(p.MaxCoolNoShade, "0 W"));
  tbMaxNoHeat->setText(formatted(p.MaxHeatNoShade, "0 W"));
  tbMaxHeat->setText(formatted(p.MaxHeatWithShade, "0 W"));
  tbHeat->setText(formatted(p.HeatEnergyWithShade / 1000, "0 kWh"));
  tbCool->setText(formatted(p.CoolEnergyWithShade / 1000, "0 kWh"));
  tbHeatNoShade->setText(formatted(p.HeatEnergyNoShade / 1000, "0 kWh"));
  tbCoolNoShade->setText(formatted(p.CoolEnergyNoShade / 1000, "0 kWh"));
  // With the device minus without it, so a saving is negative: 800 kWh with and 1000 kWh without
  // show -200 kWh.
  tbCoolDiff->setText(formatted((p.CoolEnergyWithShade - p.CoolEnergyNoShade) / 1000, "0 kWh"));
  tbHeatDiff->setText(formatted((p.HeatEnergyWithShade - p.HeatEnergyNoShade) / 1000, "0 kWh"));
  // 3, 4.
  showPreHeating();
  showPV();
  // 5: the design days.
  const Shade::EnergyProgramResults& r = ShadeDefs::EnergyResults;
  fillDesignDayChart(*ChartDEFPower, r.DesignDayPower, QStringLiteral("W"));
  fillDesignDayChart(*ChartDEFUTemp, r.DesignDayTemp, QString(QChar(0x00BA)) + QLatin1Char('C'));
  fillDesignDayChart(*ChartDEFSolar, r.DesignDaySolar, QStringLiteral("W"));
  // 6.
  fillDailyAndDurationCharts();
}

namespace {

// The month names a monthly chart labels its rows with, by language.
QString monthName(int month) {
  static constexpr const char* kSwedish[] = {"Jan", "Feb", "Mar", "Apr", "Maj", "Juni",
                                             "Juli", "Aug", "Sep", "Okt", "Nov", "Dec"};
  static constexpr const char* kEnglish[] = {"Jan", "Feb", "Mar", "Apr", "May", "June",
                                             "July", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Months count from 1 while the name arrays start at 0. A month outside 1-12, or a language
  // other than 1 and 2, gives an empty label.
  if (month < 1 || month > 12) return {};
  if (TORVE1::LanguageIndex == 1) return QString::fromLatin1(kSwedish[month - 1]);
  if (TORVE1::LanguageIndex == 2) return QString::fromLatin1(kEnglish[month - 1]);
  return {};
}

// A monthly bar chart: rows 1-12 labelled by month, kWh against the month.
void monthlyBars(Charts::ChartControl& chart, int columns) {
  // Sets up what the two monthly charts share. The caller then adds data, pens, column labels,
  // title and legend visibility, and must call Refresh itself.
  chart.setVisible(true);
  chart.SetChartType(Charts::ChartType::Bar2D);
  chart.SetRowCount(12);
  chart.SetColumnCount(columns);
  for (int m = 1; m <= 12; ++m) chart.SetRowLabel(m, monthName(m));
  Charts::Axis& y = chart.axis(Charts::AxisId::Y);
  y.title = QStringLiteral("kWh");
  y.titleSize = 10;
  Charts::Axis& x = chart.axis(Charts::AxisId::X);
  x.title = Shade::LookupText(198);
  x.titleSize = 10;
  Charts::Legend& legend = chart.legend();
  legend.size = 8;
  legend.location = Charts::LegendLocation::Right;
  legend.alignment = Charts::TextAlignment::Centre;
}

}  // namespace

void F_Detailed::showPreHeating() {
  const Shade::EnergyProgramResults& r = ShadeDefs::EnergyResults;
  PreHeatChart->SetTakesMouseInput(false);
  Label11->setText(Shade::LookupText(384) + QLatin1Char(' ') + Shade::LookupText(383).toLower() + QLatin1Char(':'));

  // Label7: the inlet air's temperature by day and by night and weekend.
  const bool swedish = TORVE1::LanguageIndex == 1;
  // Text 341 holds several words at fixed character positions, which are cut out below. The
  // positions differ between Swedish and the other languages, so a change to that text must keep
  // its columns or change these numbers too.
  const QString words = Shade::LookupText(341);
  const QString w1 = (swedish ? TextColumns(words, 1, 8) : TextColumns(words, 1, 10)).toLower();
  const QString w2 = (swedish ? TextColumns(words, 9, 14) : TextColumns(words, 12, 18)).toLower();
  const QString w3 = (swedish ? TextColumns(words, 16, 19) : TextColumns(words, 20, 24)).toLower();
  const QString w4 = (swedish ? TextColumns(words, 21, 24) : TextColumns(words, 26, 32)).toLower();
  const QString set = Shade::LookupText(387);
  auto temperature = [](const QLineEdit* box) {
    return QString::fromStdString(vb::Str(Shade::ParseDecimal(box->text().toStdString())));
  };
  // w1 and the next word are joined without a blank, so any gap between them has to come from the
  // cut text itself.
  const QString dayPart = w1 + w2 + QLatin1Char(' ') + set + QLatin1Char(' ') + temperature(FVT1) +
                          QStringLiteral(" °C");
  const QString nightPart = w1 + w3 + QLatin1Char('/') + w4 + QLatin1Char(' ') + set + QLatin1Char(' ') +
                            temperature(FVT2) + QStringLiteral(" °C");
  // Index 0 of either list means that no inlet temperature is set for that part of the day.
  const bool day = cmbTempDay->currentIndex() >= 1, night = cmbTempNight->currentIndex() >= 1;
  QString caption = Shade::LookupText(386);
  // Exactly one of the four cases applies. With neither temperature set, the caption ends with
  // text 276; with both, the day part comes first and a semicolon separates the night part.
  if (!day && !night) caption += QLatin1Char(' ') + Shade::LookupText(276).toLower();
  if (day && night) caption += QLatin1Char(' ') + dayPart + QStringLiteral("; ") + nightPart;
  if (day && !night) caption += QLatin1Char(' ') + dayPart;
  if (!day && night) caption += QLatin1Char(' ') + nightPart;
  Label7->setText(caption);

  Label9->setText(Shade::LookupText(382));
  Label10->setText(Shade::LookupText(385));
  EFV->setText(formatted(r.PreHeatEnergy / 1000, "0 kWh"));
  // The cooling energy is shown as a magnitude, whichever sign the results give it.
  EFK->setText(formatted(std::fabs(r.PreCoolEnergy) / 1000, "0 kWh"));

  // Pre-heating in column 1, pre-cooling in column 3; column 2 stays empty.
  Charts::ChartControl& c = *PreHeatChart;
  monthlyBars(c, 3);
  for (int m = 1; m <= 12; ++m) {
    // Months are elements 1-12. Within a month, element 1 is heating and element 2 cooling, and
    // the latter moves to chart column 3.
    const auto& month = r.PreHeatMonthly[static_cast<std::size_t>(m)];
    c.SetData(m, 1, month[1]);
    c.SetData(m, 2, 0);
    c.SetData(m, 3, month[2]);
  }
  // In these bar charts a series has the number of its column. In the XY charts below a series
  // takes two columns, so the numbers differ there.
  c.SetSeriesHidden(2, true);
  c.SetPen(1, {QColor(255, 0, 0)});
  c.SetPen(3, {QColor(0, 0, 255)});
  c.SetColumnLabel(1, Shade::LookupText(382));
  c.SetColumnLabel(3, Shade::LookupText(385));
  c.SetTitle(Shade::LookupText(383), 10);
  c.legend().visible = true;
  c.Refresh();
}

void F_Detailed::showPV() {
  // Without a PV awning the method leaves at once, so its labels and chart keep whatever they
  // held.
  if (ShadeDefs::PVAwning != 1) return;
  const Shade::EnergyProgramResults& r = ShadeDefs::EnergyResults;
  Mod_SStab(7, 1);
  PVTitle->setText(Shade::LookupText(482));
  PV1T->setText(Shade::LookupText(493));
  PVareaT->setText(Shade::LookupText(491));
  PVspT->setText(Shade::LookupText(492));
  PVMvgT->setText(Shade::LookupText(494));
  // Fetched once and reused, since the call may read the surface file.
  const double area = PVModuleArea();
  PV1V->setText(formatted(r.PVEnergy / 1000, "0 kWh"));
  PVareaV->setText(formatted(area, "#0.00  ") + QStringLiteral("m2"));
  // No module area or no sun on the modules: no quotient to show.
  PVSPV->setText(area > 0 ? formatted(r.PVEnergy / (area * 1000), "0 kWh/m2") : QStringLiteral("-"));
  // The percent sign in the pattern multiplies by 100, so the plain quotient is passed: 0.153
  // shows as 15.3 %.
  PVMvgV->setText(r.PVSolarEnergy > 0 ? formatted(r.PVEnergy / r.PVSolarEnergy, "##0.0 %") : QStringLiteral("-"));

  Charts::ChartControl& c = *PVchart;
  monthlyBars(c, 1);
  for (int m = 1; m <= 12; ++m) c.SetData(m, 1, r.PVMonthly[static_cast<std::size_t>(m)]);
  c.SetPen(1, {QColor(0, 160, 0)});
  c.SetColumnLabel(1, QStringLiteral("PV output"));
  c.SetTitle(QString(), 10);
  c.legend().visible = false;
  c.Refresh();
}

void F_Detailed::fillDesignDayChart(Charts::ChartControl& c, const std::array<std::array<double, 3>, 25>& table,
                                    const QString& yTitle) {
  // Mode 1 is heating, 2 cooling and 3 both. bDetailed_Click sets it from the set points when a
  // run starts, so it belongs to the same run as the table.
  const int mode = ShadeDefs::DesignDayMode;
  const bool heating = mode == 1 || mode == 3, cooling = mode == 2 || mode == 3;
  c.setVisible(true);
  c.SetChartType(Charts::ChartType::XY2D);
  c.SetRowCount(24);
  // In an XY chart each curve needs a column for x and one for y, which makes two columns for one
  // curve and four for both.
  c.SetColumnCount(mode == 3 ? 4 : 2);
  // The x column of the cooling curve: after the heating pair when both are drawn, otherwise the
  // first. (k + 1) / 2 turns it into the series number, so 3 gives series 2 and 1 gives series 1.
  const int k = mode == 3 ? 3 : 1;
  // Row 0 of the table is not used. Column 1 of an hour is heating and column 2 is cooling.
  for (int h = 1; h <= 24; ++h) {
    const auto& hour = table[static_cast<std::size_t>(h)];
    if (heating) {
      c.SetData(h, 1, h);
      c.SetData(h, 2, hour[1]);
    }
    if (cooling) {
      c.SetData(h, k, h);
      c.SetData(h, k + 1, hour[2]);
    }
  }
  if (heating) c.SetPen(1, {QColor(255, 0, 0), Charts::PenStyle::Solid, 30});
  if (cooling) c.SetPen((k + 1) / 2, {QColor(0, 0, 255), Charts::PenStyle::Dash, 40});
  for (int s = 1; s <= 2; ++s) c.SetSeriesHidden(s, false);
  Charts::Axis& y = c.axis(Charts::AxisId::Y);
  y.title = yTitle;
  y.titleSize = 12;
  y.automatic = true;
  Charts::Axis& x = c.axis(Charts::AxisId::X);
  x.title = Shade::LookupText(226);
  x.titleSize = 12;
  x.automatic = false;
  x.minimum = 1;
  x.maximum = 24;
  // From 1 to 24 there are 23 steps, so each division is one hour.
  x.majorDivisions = 23;
  // The temperature chart is recognised by its address, since the three design-day charts share
  // this method.
  if (&c == ChartDEFUTemp) {
    // The hour axis at the bottom also below 0 degrees.
    x.crossesAt = -999999;
    y.crossesAt = -999999;
  }
  Charts::Legend& legend = c.legend();
  legend.visible = true;
  legend.size = 10;
  legend.location = Charts::LegendLocation::Top;
  legend.alignment = Charts::TextAlignment::Centre;
  if (heating) c.SetSeriesLabel(1, Shade::LookupText(229));
  if (cooling) c.SetSeriesLabel((k + 1) / 2, Shade::LookupText(230));
  c.Refresh();
}

void F_Detailed::fillDailyAndDurationCharts() {
  using H = Shade::HourlyResult;
  using D = Shade::DailyResult;
  const QString with = Shade::LookupText(SwitchableGlass() ? 447 : 212);
  const QString without = Shade::LookupText(SwitchableGlass() ? 446 : 208);
  // Element 0 is not a day, so 366 elements mean 365 days. The empty case is handled apart so that
  // the count cannot become -1. The hours follow the same rule.
  const int days = DailyResults.empty() ? 0 : static_cast<int>(DailyResults.size()) - 1;
  const int hours = HourlyResults.empty() ? 0 : static_cast<int>(HourlyResults.size()) - 1;

  struct Series {
    std::function<double(int)> y;  // row i -> value
    QString label;
    Charts::Pen pen;
  };
  // Makes a function that reads one field of a given day. It reads DailyResults when called, so
  // the results must not change while fill runs.
  auto daily = [this](int field) {
    return [this, field](int i) { return DailyResults[static_cast<std::size_t>(i)][field]; };
  };
  // Row i of a duration curve: the i-th largest value.
  auto duration = [this, hours](int field) {
    // This needs the sorted fields in ascending order. With 8760 hours, row 1 reads element 8760
    // and row 8760 reads element 1.
    return [this, field, hours](int i) { return HourlyResults[static_cast<std::size_t>(hours - i + 1)][field]; };
  };
  const Charts::Pen redSolid{QColor(255, 0, 0), Charts::PenStyle::Solid, 30};
  const Charts::Pen blueSolid{QColor(0, 0, 255), Charts::PenStyle::Solid, 30};
  const Charts::Pen darkBlueDash{QColor(0, 60, 170), Charts::PenStyle::Dash, 40};
  const QString heat = Shade::LookupText(229) + QLatin1Char(' '), cool = Shade::LookupText(230) + QLatin1Char(' ');
  const QString temp = Shade::LookupText(225) + QLatin1Char(' '), solar = Shade::LookupText(227) + QLatin1Char(' ');
  const QString day = Shade::LookupText(228), hourAxis = Shade::LookupText(226);

  // Shared by the five charts below. Each series brings a function from row to value, so daily
  // values and duration curves go through the same loop. It does not refresh the chart, which
  // leaves room to hide curves before the first drawing.
  auto fill = [](Charts::ChartControl& c, int rows, const std::vector<Series>& series, const QString& yTitle,
                 const QString& xTitle, double titleSize, bool durationCurve, bool crossAtCorner) {
    c.setVisible(true);
    c.SetChartType(Charts::ChartType::XY2D);
    c.SetRowCount(rows);
    c.SetColumnCount(2 * static_cast<int>(series.size()));
    for (int i = 1; i <= rows; ++i)
      for (std::size_t s = 0; s < series.size(); ++s) {
        // Series s, counted from 0, uses columns 2s + 1 and 2s + 2: the first takes 1 and 2, the
        // fourth 7 and 8. The chart's own series numbers start at 1, hence the s + 1 below.
        const int x = 2 * static_cast<int>(s) + 1;
        c.SetData(i, x, i);
        c.SetData(i, x + 1, series[s].y(i));
      }
    for (std::size_t s = 0; s < series.size(); ++s) {
      c.SetPen(static_cast<int>(s) + 1, series[s].pen);
      c.SetSeriesHidden(static_cast<int>(s) + 1, false);
      c.SetSeriesLabel(static_cast<int>(s) + 1, series[s].label);
    }
    Charts::Axis& y = c.axis(Charts::AxisId::Y);
    y.title = yTitle;
    y.titleSize = titleSize;
    y.automatic = true;
    Charts::Axis& x = c.axis(Charts::AxisId::X);
    x.title = xTitle;
    x.titleSize = titleSize;
    x.automatic = false;
    if (durationCurve) {
      // A fixed range that holds the 8760 hours of a full year. 8800 / 1100 gives 8 divisions of
      // 1100 hours each. It also undoes a range chosen earlier through AskTempHistoRange.
      x.minimum = 0;
      x.maximum = 8800;
      x.majorDivisions = static_cast<int>(vb::Round(x.maximum, 0)) / 1100;
    } else {
      x.minimum = 1;
      // The upper end is at least 2, so that one day, or none, still gives an axis with some
      // length.
      x.maximum = std::max(rows, 2);
      // One division per day step up to 12: 5 days give 4, 365 days give 12, and a single day
      // gives 1 rather than 0.
      x.majorDivisions = std::clamp(rows - 1, 1, 12);
      x.labelDecimals = 0;  // day numbers
    }
    if (crossAtCorner) {
      x.crossesAt = -999999;
      y.crossesAt = -999999;
    }
    Charts::Legend& legend = c.legend();
    legend.visible = true;
    legend.location = Charts::LegendLocation::Top;
    legend.size = 10;
    legend.alignment = Charts::TextAlignment::Centre;
  };

  // The order of the series fixes their numbers: 1 heating with, 2 heating without, 3 cooling
  // with, 4 cooling without. The check box handlers and the hiding below rely on it, here and in
  // chartEnergyHisto.
  fill(*chartEnergy, days,
       {{daily(D::HeatWithShadeDay), heat + with, redSolid},
        {daily(D::HeatNoShadeDay), heat + without, {QColor(255, 0, 255), Charts::PenStyle::Dash, 40}},
        {daily(D::CoolWithShadeDay), cool + with, blueSolid},
        {daily(D::CoolNoShadeDay), cool + without, darkBlueDash}},
       QStringLiteral("Wh/") + day, day, 12, false, false);
  fill(*chartSunIn, days,
       {{daily(D::SolarInWithShadeDay), solar + with, redSolid}, {daily(D::SolarInNoShadeDay), solar + without, blueSolid}},
       Shade::LookupText(227) + QStringLiteral(" Wh/") + day, day, 10, false, false);
  fill(*chartEnergyHisto, hours,
       {{duration(H::HeatWithShadeSorted), heat + with, redSolid},
        {duration(H::HeatNoShadeSorted), heat + without, {QColor(250, 0, 250), Charts::PenStyle::Dash, 40}},
        {duration(H::CoolWithShadeSorted), cool + with, blueSolid},
        {duration(H::CoolNoShadeSorted), cool + without, darkBlueDash}},
       QStringLiteral("Wh/h"), hourAxis, 12, true, false);
  fill(*chartTempHisto, hours,
       {{duration(H::TempWithShadeSorted), temp + with, redSolid}, {duration(H::TempNoShadeSorted), temp + without, blueSolid}},
       QStringLiteral("°C"), hourAxis, 12, true, true);
  // With switchable glass just the word for temperature is put in lower case and the variant's
  // text keeps its capitals. Otherwise the whole label is lowered.
  const QString opWith = SwitchableGlass() ? QStringLiteral("Op. ") + Shade::LookupText(225).toLower() + QLatin1Char(' ') + with
                                           : QStringLiteral("Op. ") + (temp + with).toLower();
  const QString opWithout = SwitchableGlass()
                                ? QStringLiteral("Op. ") + Shade::LookupText(225).toLower() + QLatin1Char(' ') + without
                                : QStringLiteral("Op. ") + (temp + without).toLower();
  fill(*ChartOpTempHisto, hours,
       {{duration(H::OpTempWithShadeSorted), opWith, redSolid}, {duration(H::OpTempNoShadeSorted), opWithout, blueSolid}},
       QStringLiteral("°C"), hourAxis, 12, true, true);
  // The curves without the device start hidden.
  for (Charts::ChartControl* c : {chartEnergy, chartEnergyHisto}) {
    // Must come after fill, which makes each series visible again.
    c->SetSeriesHidden(2, true);
    c->SetSeriesHidden(4, true);
  }
  for (Charts::ChartControl* c : {chartEnergy, chartSunIn, chartEnergyHisto, chartTempHisto, ChartOpTempHisto})
    c->Refresh();
}

// ---- Chart interaction ------------------------------------------------------------

void F_Detailed::CheckPower_Click() {
  // The three design-day charts are filled together by ShowResults. These handlers merely choose
  // which one is visible, so switching recalculates nothing.
  ChartDEFPower->setVisible(true);
  ChartDEFUTemp->setVisible(false);
  ChartDEFSolar->setVisible(false);
}

void F_Detailed::CheckOut_Click() {
  ChartDEFPower->setVisible(false);
  ChartDEFUTemp->setVisible(true);
  ChartDEFSolar->setVisible(false);
}

void F_Detailed::CheckSolar_Click() {
  ChartDEFPower->setVisible(false);
  ChartDEFUTemp->setVisible(false);
  ChartDEFSolar->setVisible(true);
}

// Series `series` of chartEnergy follows box 0, of chartEnergyHisto box 1.
void F_Detailed::showCurves(int series, const std::array<QCheckBox*, 2>& boxes) {
  // The state is taken from the box instead of being toggled, so a repeated call does no harm.
  // Both charts are updated even if one box changed.
  chartEnergy->SetSeriesHidden(series, !boxes[0]->isChecked());
  chartEnergyHisto->SetSeriesHidden(series, !boxes[1]->isChecked());
  chartEnergy->Refresh();
  chartEnergyHisto->Refresh();
}

// The number is the place of the curve in the series lists of fillDailyAndDurationCharts.
void F_Detailed::chkHeatwithShade_Click() { showCurves(1, chkHeatwithShade); }
void F_Detailed::chkHeatnoShade_Click() { showCurves(2, chkHeatnoShade); }
void F_Detailed::chkCoolWithShade_Click() { showCurves(3, chkCoolWithShade); }
void F_Detailed::chkCoolnoShade_Click() { showCurves(4, chkCoolnoShade); }

// Lets the user narrow the hour axis of the temperature duration chart. An empty answer to either
// question, or a negative lower end, leaves the axis as it is.
void F_Detailed::AskTempHistoRange() {
  // An answer read with a point, rounded halves to even, within 16 bits.
  auto whole = [](const QString& answer) {
    // An answer that is not a number counts as 0. The clamp comes before the conversion so that
    // the value fits: 40000 becomes 32767. Halves go to the even number, so 2.5 gives 2 and 3.5
    // gives 4.
    const double value = TORVE1::SafeVal(answer.trimmed().toStdString()).value_or(0.0);
    return static_cast<int>(vb::CInt(std::clamp(value, -32768.0, 32767.0)));
  };
  const QString first = Dialogs::InputBox(QStringLiteral("Min värde"), QString(), QStringLiteral("0"));
  // -1 stands for no answer. An empty second answer sets it as well, so the single test below
  // covers both questions.
  int minimum = first.isEmpty() ? -1 : whole(first);
  const QString second = Dialogs::InputBox(QStringLiteral("Max värde"), QString(), QStringLiteral("1000"));
  int maximum = 0;
  if (second.isEmpty())
    minimum = -1;
  else
    maximum = whole(second);
  if (minimum < 0) return;
  Charts::Axis& x = chartTempHisto->axis(Charts::AxisId::X);
  // The range lasts until the next run, when fill sets 0 to 8800 again.
  x.automatic = false;
  x.minimum = minimum;
  x.maximum = maximum;
  x.majorDivisions = 10;
  chartTempHisto->Refresh();
}
