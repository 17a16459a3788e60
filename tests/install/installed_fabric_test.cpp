// The fabric device forms on the installed system: each fabric of the
// delivered library applied to the base case's window through its form,
// the form's trial U, g and T compared with a direct call of the installed
// window-properties library on the applied case, and the g-value run of the
// real engines with an interior screen compared with the trial's g.
#include "window/startform.h"
#include "window/startup.h"

#include "applied_trial.h"
#include "calc/fgvalue.h"
#include "foundation/glazeprops_loader.h"
#include "foundation/shadedefs.h"
#include "installed_system.h"
#include "platform/vbnum.h"
#include "run/wndwlib.h"
#include "shading/fabricform.h"

#include <QComboBox>
#include <QLabel>

#include <cstdio>

namespace {

namespace fs = std::filesystem;
using installtest::InstalledSystem;

class InstalledFabric : public InstalledSystem {
 protected:
  void TearDown() override {
    F_Gvalue::Unload();
    IScreen::Unload();
    IPLISSE::Unload();
    INScreen::Unload();
    INPlisse::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShadeDefs::MonthlyGTResults.clear();
    InstalledSystem::TearDown();
  }

  // Chooses the product in the form, keeps its shown properties, applies.
  struct Shown {
    float u = 0, g = 0, t = 0;
  };
  template <class Form>
  Shown applyFabric(int id) {
    Form& form = Form::Load();
    const int supplier = form.Companies->findText(QStringLiteral("Kelmora"), Qt::MatchContains);
    EXPECT_GE(supplier, 0);
    form.Companies->setCurrentIndex(supplier);
    form.Companies_Click();
    const int type = form.cmbType->findText(QString::number(id), Qt::MatchStartsWith);
    EXPECT_GE(type, 0);
    form.cmbType->setCurrentIndex(type);
    form.cmbType_Click();
    const std::string shownU = form.UValue->text().toStdString();
    const GlazeProps::Properties trial = installtest::ApplyAfterTrial(form);
    EXPECT_EQ(shownU, vb::Format(trial.u, "###0.00"));
    return {trial.u, trial.g, trial.t};
  }
};

TEST_F(InstalledFabric, TrialValuesAreThoseOfTheAppliedCaseAndOfTheGValueRun) {
  const GlazeProps::Properties window = installtest::StartWithTheWindowAlone();
  ASSERT_TRUE(window.ok);

  struct Case {
    const char* form;
    int id;
    std::function<Shown()> apply;
  };
  Shown interiorScreen;
  const std::vector<Case> cases = {
      {"IScreen", 4001, [this] { return applyFabric<IScreen>(4001); }},
      {"IPLISSE", 4002, [this] { return applyFabric<IPLISSE>(4002); }},
      {"INPlisse", 4006, [this] { return applyFabric<INPlisse>(4006); }},
      {"INScreen", 4004, [this] { return applyFabric<INScreen>(4004); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const Shown shown = c.apply();
    // The case as applied, straight from the library.
    installtest::ExpectTrialOfTheAppliedCase(c.form, c.id, shown.u, shown.g, shown.t, window);
    interiorScreen = shown;
  }

  // The g-value run with the interior screen applied last.
  F_Gvalue& form = F_Gvalue::Load();
  form.cbCalculate_Click();
  ASSERT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
  const auto& months = ShadeDefs::MonthlyGTResults;
  ASSERT_EQ(months.size(), 13u);
  std::printf("month  g window  g system   (trial g of the system %.3f, of the window %.3f)\n", interiorScreen.g,
              window.g);
  for (std::size_t m = 1; m <= 12; ++m)
    std::printf("%5zu  %8.1f  %8.1f\n", m, months[m].GWindowMean, months[m].GSystemMean);
  // The band: the run's monthly g of the window lies between 0.75 and 1.03
  // of the library's g at normal incidence (the installed g-value test
  // gives the reasons: oblique and diffuse sun let in less, a little heat
  // is stored over a month's ends). An interior screen behind the same
  // glazing sees only what the glazing lets through, so the system's g
  // inherits that angle dependence, and the screen adds its own: the
  // openings of a woven screen, its direct transmittance, close up for
  // oblique rays, and its absorbed heat reaches the room partly later than
  // the hour of the sun. That takes up to about 5 % more off a month, so the
  // system's monthly g lies between 0.70 and 1.03 of the trial's g (the run
  // gave 0.74 to 0.84 with this screen).
  for (std::size_t m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    EXPECT_LE(months[m].GSystemMean, 103.0 * interiorScreen.g);
    EXPECT_GE(months[m].GSystemMean, 70.0 * interiorScreen.g);
    EXPECT_LT(months[m].GSystemMean, months[m].GWindowMean);
  }
}

}  // namespace
