// The front end: builds the main window, whose load step runs the start-up
// (settings, language table, the working case), and shows it. In the
// edition batch mode the run ends inside that load step; nobody is there to
// answer a box, so the dialog seam writes each one to standard error
// instead of waiting (foundation/dialogs_unattended.h).
#include "window/startform.h"
#include "window/startup.h"

#include "foundation/dialogs_unattended.h"

#include <QApplication>
#include <QStringList>

#include <clocale>
#include <memory>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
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
}
