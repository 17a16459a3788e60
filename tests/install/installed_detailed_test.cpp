// The detailed energy calculation as a user gets it: the build installed into
// a temporary system folder, the PV awning put on the base case's window
// through its form, and Calculate on the detailed form running the working
// case and its copy without the device through the real installed engines
// for a year. The yearly heating and cooling the form shows are checked
// against the engine's own Vol_load.txt, the case without the device
// against the one with it, and pictures of every result tab, of the
// printed page and of the printed design summary's pages are written to the
// build folder.
#include "form_exemptions.h"
#include "window/startform.h"
#include "window/startup.h"

#include "calc/designsummary.h"
#include "calc/fdetailed.h"
#include "calc/savedetailed.h"
#include "chart/chartcontrol.h"
#include "foundation/flexgrid.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "installed_system.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;
using installtest::InstalledSystem;
using H = Shade::HourlyResult;

class InstalledDetailed : public InstalledSystem {
 protected:
  void TearDown() override {
    SaveDetailed::Unload();
    DesignSummary::Unload();
    F_Detailed::Unload();
    DetaildIntLoad::Unload();
    Awning_PV::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShadeDefs::EnergyResults = {};
    InstalledSystem::TearDown();
  }
};

// Sums of the room's heating (field 5) and cooling (field 6, negative) over
// the hour rows of a Vol_load.txt, read here on their own.
struct YearSums {
  double heating = 0, cooling = 0;
  int hours = 0;
};
YearSums sumVolLoad(const fs::path& file) {
  YearSums sums;
  const auto rows = installtest::lines(file);
  for (std::size_t i = 10; i < rows.size(); ++i) {
    const auto fields = TORVE1::SplitFields(TORVE1::Trim(rows[i]), '\t');
    if (fields.size() < 6) continue;
    sums.heating += std::stod(fields[4]);
    sums.cooling += std::stod(fields[5]);
    ++sums.hours;
  }
  return sums;
}

TEST_F(InstalledDetailed, TheYearOfTheRealRunAddsUpAndTheDeviceSavesCooling) {
  StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  applyPvAwning();

  F_Detailed& form = F_Detailed::Load();
  form.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(ShadeDefs::PVAwning, 1) << "the opening found the PV awning";
  form.mbVVX->setText("0");  // no heat recovery: the loads stay as the engine wrote them
  form.bDetailed_Click();
  ASSERT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
  EXPECT_TRUE(script().shown().empty()) << script().shown().front().prompt.toStdString();

  // The form's year against the engine's own file of the working case (it
  // stays after the run; the run case without the device is gone).
  const YearSums engine = sumVolLoad(fs::path(TORVE1::ProjectPath) / "Temporar" / "Vol_load.txt");
  ASSERT_EQ(engine.hours, 8760);
  ASSERT_EQ(form.HourlyResults.size(), 8761u);
  EXPECT_EQ(form.DailyResults.size(), 366u) << "365 days, index 0 unused";
  const Shade::PeriodValues& p = form.LastPeriod();
  std::printf("heating %.0f kWh with, %.0f kWh without; cooling %.0f kWh with, %.0f kWh without\n",
              p.HeatEnergyWithShade / 1000, p.HeatEnergyNoShade / 1000, p.CoolEnergyWithShade / 1000,
              p.CoolEnergyNoShade / 1000);
  std::printf("max heating %.0f W, max cooling %.0f W; PV %.1f kWh of %.1f kWh received\n", p.MaxHeatWithShade,
              p.MaxCoolWithShade, ShadeDefs::EnergyResults.PVEnergy / 1000,
              ShadeDefs::EnergyResults.PVSolarEnergy / 1000);
  EXPECT_NEAR(p.HeatEnergyWithShade, engine.heating, 1e-6 * std::max(1.0, engine.heating));
  EXPECT_NEAR(p.CoolEnergyWithShade, -engine.cooling, 1e-6 * std::max(1.0, -engine.cooling));
  EXPECT_GT(p.HeatEnergyWithShade, 0);
  EXPECT_GT(p.CoolEnergyWithShade, 0);
  // The awning keeps sun out and adds none: without it the room needs no
  // less cooling, and at least as much at the hour of most cooling.
  EXPECT_GE(p.CoolEnergyNoShade, p.CoolEnergyWithShade);
  EXPECT_GE(p.MaxCoolNoShade, p.MaxCoolWithShade);
  // The boxes show the same figures.
  EXPECT_EQ(form.tbHeat->text().toStdString(), Shade::FormatDecimal(p.HeatEnergyWithShade / 1000, "0 kWh", ""));
  EXPECT_EQ(form.tbCoolDiff->text().toStdString(),
            Shade::FormatDecimal((p.CoolEnergyWithShade - p.CoolEnergyNoShade) / 1000, "0 kWh", ""));

  // The PV tab: the modules produce, and less than the sun they receive.
  const auto& r = ShadeDefs::EnergyResults;
  EXPECT_GT(r.PVEnergy, 0);
  EXPECT_LT(r.PVEnergy, r.PVSolarEnergy);
  EXPECT_FALSE(form.PV1V->text().isEmpty());
  EXPECT_NE(form.PVMvgV->text(), "-");

  // The duration curves start at the year's largest value.
  double largest = 0;
  for (std::size_t n = 1; n < form.HourlyResults.size(); ++n)
    largest = std::max(largest, form.HourlyResults[n][H::CoolWithShade]);
  EXPECT_EQ(form.chartEnergyHisto->data(1, 6), largest);
  EXPECT_EQ(form.chartEnergyHisto->rowCount(), 8760);
  // One row a day: the chart ends on the heating of the year's last day.
  EXPECT_EQ(form.chartEnergy->rowCount(), 365);
  EXPECT_GT(form.chartEnergy->data(365, 2), 0);

  // The hourly export of every series: the head and 8760 lines.
  {
    F_Detailed::Ticks all{};
    all.fill(true);
    const auto lines = testenv::splitLines(F_Detailed::HourlyExportText(form.HourlyResults, all, false));
    ASSERT_EQ(lines.size(), 8761u);
    EXPECT_EQ(TORVE1::SplitFields(lines[0], '\t').size(), 1u + 18 + 2 + 20 + 2 + 1);
  }

  // Pictures: every result tab after the run, and the printed page.
  for (int tab = 0; tab < form.SSTab2->count(); ++tab) {
    if (!form.SSTab2->isTabVisible(tab)) continue;
    form.SSTab2->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    const fs::path png = buildFile(("detailed_form_tab" + std::to_string(tab) + ".png").c_str());
    ASSERT_TRUE(form.grab().save(QString::fromStdString(png.string())));
    corvane::test::ExpectSoundLayout(form, png.filename().string(), corvane::test::DetailedFormExemptions());
  }
  form.SSTab2->setCurrentIndex(2);
  QCoreApplication::processEvents();
  printToPicture([&form] { form.bPrint_Click(); }, "detailed_print");
  EXPECT_TRUE(form.Frame2->isVisible()) << "the form is undressed after printing";

  // The design summary from the Report button, with the temperature, the
  // design-day power and the PV output marked: page 1, the energy results
  // and two pages of diagrams, as a PDF file whose pages become pictures.
  const fs::path pdf = buildFile("design_summary.pdf");
  fs::remove(pdf);
  for (int k = 1; k <= 9; ++k) fs::remove(buildFile(("design_summary-" + std::to_string(k) + ".png").c_str()));
  std::vector<QString> labels;
  form.CheckPOwer->setChecked(true);
  form.CheckPower_Click();
  ASSERT_TRUE(form.DataSummary->isEnabled());
  script().onModal(QStringLiteral("DesignSummary"), [this, &labels, &pdf](QDialog& dialog) {
    auto& summary = static_cast<DesignSummary&>(dialog);
    summary.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(summary.grab().save(QString::fromStdString(buildFile("design_summary_screen.png").string())));
    corvane::test::ExpectSoundLayout(summary, "design_summary_screen.png");
    for (int row : {1, 6, 8}) emit summary.Diagrams->cellClicked(row, 0);
    EXPECT_EQ(summary.GetDiagramsToPrint(), 3);
    script().answerPrint(true, QString::fromStdString(pdf.string()));
    summary.PrintOut_Click();
    labels = summary.PrintedPageLabels();
    summary.Ok_Click();
  });
  form.DataSummary->click();
  EXPECT_TRUE(script().allAnswered());
  const QString page = TORVE1::GetText(TORVE1::LanguageIndex, 416);
  EXPECT_EQ(labels, (std::vector<QString>{page + " 1(4)", page + " 2(4)", page + " 3(4)", page + " 4(4)"}));
  ASSERT_TRUE(fs::exists(pdf));
  if (std::system("command -v pdftoppm > /dev/null 2>&1") == 0) {
    const std::string convert = "pdftoppm -png -r 80 \"" + pdf.string() + "\" \"" + buildFile("design_summary").string() + "\"";
    EXPECT_EQ(std::system(convert.c_str()), 0);
    for (int k = 1; k <= 4; ++k)
      EXPECT_TRUE(fs::exists(buildFile(("design_summary-" + std::to_string(k) + ".png").c_str()))) << k;
    EXPECT_FALSE(fs::exists(buildFile("design_summary-5.png")));
  } else {
    std::printf("pdftoppm is not installed: %s stays a PDF\n", pdf.string().c_str());
  }
}

}  // namespace
