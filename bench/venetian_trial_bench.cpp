// The trial property calculation of the venetian-blind forms: the build
// installed into a temporary system folder, the front end started on it
// without a display, the form opened with a blind of the delivered library
// chosen, and per iteration one type choice with its trial: the slat checks,
// Wndw.Lib, the trial state and Corvane.LIB written, the installed
// window-properties library called, and WSState.dat and Corvane.LIB put back.
#include "installed_tree.h"

#include "window/startform.h"
#include "window/startup.h"

#include "foundation/dialogs_unattended.h"
#include "foundation/language.h"
#include "shading/venetianform.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// The tree, the application and the started front end, made once.
struct StartedFrontEnd {
  InstalledTree tree{"corvane-venetian-bench"};
  std::unique_ptr<QApplication> app;
  bool ok = false;
  StartedFrontEnd() {
    if (!tree.ok) return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("HOME", tree.home.c_str(), 1);
    ::setenv("CORVANE_REGISTRY", tree.registry().c_str(), 1);
    static int argc = 1;
    static char name[] = "venetian_trial_bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
    Dialogs::install(std::make_unique<Dialogs::UnattendedDialogs>());
    Shade::SetProgramFolder(tree.system);
    StartForm::Load();
    ok = Startup::LastStartUpProblem().empty();
  }
};

StartedFrontEnd& frontEnd() {
  static StartedFrontEnd started;
  return started;
}

template <class Form>
void trials(benchmark::State& state, int id) {
  if (!frontEnd().ok) {
    state.SkipWithError("the build could not be installed or the front end did not start");
    return;
  }
  Form& form = Form::Load();
  form.Companies->setCurrentIndex(form.Companies->findText(QStringLiteral("Brisvik"), Qt::MatchContains));
  form.Companies_Click();
  form.cmbType->setCurrentIndex(form.cmbType->findText(QString::number(id) + "|", Qt::MatchStartsWith));
  form.LAmellaangle->setText(QStringLiteral("45"));
  for (auto _ : state) {
    form.cmbType_Click();
    if (!form.LastTrial().called || !form.LastTrial().properties.ok) {
      state.SkipWithError("the trial computed no values");
      break;
    }
  }
  state.counters["g"] = form.LastTrial().properties.g;
  Form::Unload();
}

void BM_TrialBetweenThePanes(benchmark::State& state) { trials<IVblind>(state, 3006); }
BENCHMARK(BM_TrialBetweenThePanes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TrialInside(benchmark::State& state) { trials<INVBLIND>(state, 3008); }
BENCHMARK(BM_TrialInside)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
