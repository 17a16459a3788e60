// The front end: builds the main window, whose load step runs the start-up
// (settings, language table, the working case), and shows it.
#include "window/startform.h"
#include "window/startup.h"

#include <QApplication>
#include <QStringList>

#include <clocale>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");

  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  Startup::ProgramCommandLine = arguments.join(QLatin1Char(' ')).toStdString();

  StartForm& window = StartForm::Load();
  if (Startup::ProgramEnded) return Startup::ProgramExitStatus;  // the edition batch mode ended inside the load
  window.show();
  return app.exec();
}
