// The venetian-blind forms on the installed system: a venetian blind of the
// delivered library applied between the panes of the base case's window, the
// form's trial U, g and T against a direct call of the installed
// window-properties library on the applied case, and the g-value runs of the
// real engines with the slats fixed and with the automatic slat control.
#include "window/startform.h"
#include "window/startup.h"

#include "applied_trial.h"
#include "calc/fgvalue.h"
#include "foundation/glazeprops_loader.h"
#include "foundation/shadedefs.h"
#include "installed_system.h"
#include "run/wndwlib.h"
#include "shading/venetianform.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <cstdio>

namespace {

namespace fs = std::filesystem;
using installtest::InstalledSystem;

class InstalledVenetian : public InstalledSystem {
 protected:
  void TearDown() override {
    F_Gvalue::Unload();
    IVblind::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShadeDefs::MonthlyGTResults.clear();
    InstalledSystem::TearDown();
  }

  // The form opened on the case, the Brisvik blind 3006 at the slat angle
  // with the control on or off, the trial's values kept, applied.
  GlazeProps::Properties applyBlind(const char* angle, bool control) {
    IVblind& form = IVblind::Load();
    fillDeviceForm(form, "Brisvik", 3006, {});
    form.Option1[control ? 0 : 1]->setChecked(true);
    form.Option1_Click(control ? 0 : 1);
    form.LAmellaangle->setText(QString::fromLatin1(angle));
    return installtest::ApplyAfterTrial(form);
  }

  // The monthly g of the window and of the system (percent) of one g-value run.
  struct Months {
    std::array<double, 13> window{}, system{};
    double systemMean() const {
      double sum = 0;
      for (std::size_t m = 1; m <= 12; ++m) sum += system[m];
      return sum / 12;
    }
  };
  Months gValueRun(const char* what) {
    Months months;
    F_Gvalue& form = F_Gvalue::Load();
    form.cbCalculate_Click();
    EXPECT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
    const auto& results = ShadeDefs::MonthlyGTResults;
    EXPECT_EQ(results.size(), 13u);
    if (results.size() != 13u) return months;
    std::printf("%s\nmonth  g window  g system\n", what);
    for (std::size_t m = 1; m <= 12; ++m) {
      months.window[m] = results[m].GWindowMean;
      months.system[m] = results[m].GSystemMean;
      std::printf("%5zu  %8.1f  %8.1f\n", m, months.window[m], months.system[m]);
    }
    F_Gvalue::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return months;
  }
};

TEST_F(InstalledVenetian, TrialIsTheAppliedCaseAndTheRunsFollowTheSlatsAndTheirControl) {
  const GlazeProps::Properties window = installtest::StartWithTheWindowAlone();
  ASSERT_TRUE(window.ok);

  // Slats at 45 degrees: the trial is the applied case.
  const GlazeProps::Properties tilted = applyBlind("45", false);
  installtest::ExpectTrialOfTheAppliedCase("IVblind", 3006, tilted.u, tilted.g, tilted.t, window);
  EXPECT_EQ(installtest::lines(fs::path(TORVE1::CasePath) / "WSState.dat").at(1),
            "2, 3 , 2 , 3006 , 1 ,-1,0,0,0,0,0,0,0,0");

  // The band: the run's monthly g of the window lies between 0.75 and 1.03
  // of the library's g at normal incidence (oblique and diffuse sun let in
  // less; see the installed g-value test). Slats at 45 degrees between the
  // panes cut the beam by the profile angle: a sun higher than normal
  // incidence meets them more closed, and the diffuse sky (most of the
  // winter's light) passes them less than a beam at normal incidence, so
  // the system's monthly g falls further below the trial's g than the
  // window's does (0.81 to 0.94 of its own): it lies between 0.55 and 1.03
  // of the trial's g (the run gave 0.67 to 0.80 with this blind).
  const Months fixed45 = gValueRun("slats at 45 degrees");
  for (std::size_t m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    EXPECT_LT(fixed45.system[m], fixed45.window[m]);
    EXPECT_LE(fixed45.system[m], 103.0 * tilted.g);
    EXPECT_GE(fixed45.system[m], 55.0 * tilted.g);
  }

  // Open slats against the control that turns them to cut off the sun: the
  // control lets in less.
  const GlazeProps::Properties open = applyBlind("0", false);
  EXPECT_GT(open.g, tilted.g) << "open slats let in more at normal incidence";
  const Months fixedOpen = gValueRun("slats at 0 degrees");
  applyBlind("0", true);
  EXPECT_EQ(installtest::lines(fs::path(TORVE1::CasePath) / "Blind_Control.dat"),
            (std::vector<std::string>{"2,3,0,90,-90"}));
  const Months controlled = gValueRun("slats under the automatic control");
  std::printf("mean g of the system: open %.2f, controlled %.2f, at 45 degrees %.2f\n", fixedOpen.systemMean(),
              controlled.systemMean(), fixed45.systemMean());
  EXPECT_LT(controlled.systemMean(), fixedOpen.systemMean());
  for (std::size_t m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    EXPECT_LE(controlled.system[m], fixedOpen.system[m] + 0.05);
    EXPECT_EQ(controlled.window[m], fixedOpen.window[m]) << "the window alone does not change";
  }
}

}  // namespace
