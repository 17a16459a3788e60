// The front end: reads its settings and the language table and opens its
// main window.
#include "foundation/settings.h"

#include <QApplication>
#include <QMainWindow>
#include <QStringList>

#include <clocale>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");

  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  TORVE1::ChooseSettingsKeys(arguments.join(' ').toStdString());
  TORVE1::LoadSettings();

  QMainWindow window;
  window.setObjectName(QStringLiteral("StartForm"));
  window.setWindowTitle(QStringLiteral("Corvane"));
  window.resize(800, 600);
  window.show();
  return app.exec();
}
