// The front end: builds the main window, whose load step runs the start-up
// (settings, language table, the working case), and shows it. In the
// edition batch mode the run ends inside that load step; nobody is there to
// answer a box, so the dialog seam writes each one to standard error
// instead of waiting (foundation/dialogs_unattended.h).
//
// Every event is delivered under a trap (GuardedApplication), and the
// start-up's steps have traps of their own; what still gets through ends
// here, with one line on standard error and exit status 1 instead of an
// abort.
#include "window/startform.h"
#include "window/startup.h"

#include "foundation/dialogs_unattended.h"
#include "foundation/steptrap.h"

#include <QStringList>

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char** argv) {
  try {
    GuardedApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    Startup::ProgramCommandLine = arguments.join(QLatin1Char(' ')).toStdString();
    if (Startup::ParseCommandLine(Startup::ProgramCommandLine).IsEdition())
      Dialogs::install(std::make_unique<Dialogs::UnattendedDialogs>());

    StartForm& window = StartForm::Load();
    if (Startup::ProgramEnded) return Startup::ProgramExitStatus;  // the edition batch mode ended inside the load
    window.show();
    return app.exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "corvane: stopped: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "corvane: stopped by an error of unknown kind\n");
  }
  return 1;
}
