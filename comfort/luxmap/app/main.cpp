// luxmap, the daylight program: started by the front end with the case folder.
#include "luxmap/app/frame.h"

#include <QApplication>
#include <QStringList>

#include <clocale>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  luxapp::LuxFrame frame;
  if (const auto status = frame.start(arguments)) return *status;
  return app.exec();
}
