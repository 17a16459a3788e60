#include "foundation/settings.h"

#include <QLocale>

namespace TORVE1 {

// The user's number format decides: if it writes 1.5 with a comma, the
// separator is a comma, otherwise a point.
char SystemDecimalSeparator() {
  return QLocale().toString(1.5).contains(QLatin1Char(',')) ? ',' : '.';
}

}  // namespace TORVE1
