// pmvmap, the comfort-map program: started by the front end with the case
// folder followed by "Comfort".
#include "pmvmap/app/frame.h"

#include <QApplication>
#include <QStringList>

#include <clocale>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  pmvapp::ComfortFrame frame;
  if (const auto status = frame.start(arguments)) return *status;
  return app.exec();
}
