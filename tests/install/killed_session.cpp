// A person's session on an installed system, for the test that kills the
// front end while it calculates: the front end started as usual on the
// system of $HOME/Corvane and its working case copied to <out>/start, a
// g-value calculation of the base case, the working case copied to
// <out>/first (and <out>/first.done made), the PV
// awning applied through its form, a second g-value calculation and the
// working case copied to <out>/second. Every box the front end shows is a
// failure (exit status 4); a start-up problem exits with 2, a calculation
// without results with 3, an awning the form did not apply with 5.
//
//   installed_killed_session OUT
#include "window/startform.h"
#include "window/startup.h"

#include "calc/fgvalue.h"
#include "foundation/dialogs_script.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/paths.h"
#include "pv_awning.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

bool calculate() {
  F_Gvalue& form = F_Gvalue::Load();
  form.cbCalculate_Click();
  const bool completed = form.LastRunCompleted();
  if (!completed) std::fprintf(stderr, "killed_session: %s\n", form.LastRunProblem().c_str());
  F_Gvalue::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return completed;
}

void copyWorkingCase(const fs::path& to) {
  const auto working = platform::resolve(fs::path(TORVE1::ProjectPath) / "temporar");
  if (working) fs::copy(*working, to, fs::copy_options::recursive);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !std::getenv("HOME")) {
    std::fprintf(stderr, "usage: HOME=... installed_killed_session OUT\n");
    return 1;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  auto seam = std::make_unique<Dialogs::ScriptedDialogs>();
  Dialogs::ScriptedDialogs& script = *seam;
  Dialogs::install(std::move(seam));
  const fs::path out = argv[1];
  Shade::SetProgramFolder(fs::path(std::getenv("HOME")) / "Corvane");

  StartForm::Load();
  if (!Startup::LastStartUpProblem().empty()) {
    std::fprintf(stderr, "killed_session: %s\n", Startup::LastStartUpProblem().c_str());
    return 2;
  }
  copyWorkingCase(out / "start");
  if (!calculate()) return 3;
  copyWorkingCase(out / "first");
  std::ofstream(out / "first.done") << "done\n";
  if (!installtest::applyPvAwning()) return 5;
  if (!calculate()) return 3;
  copyWorkingCase(out / "second");
  for (const auto& failure : script.failures()) std::fprintf(stderr, "killed_session: %s\n", failure.toUtf8().constData());
  return script.failures().empty() ? 0 : 4;
}
