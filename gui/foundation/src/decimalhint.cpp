/*
 * Returns a hint only when the typed text contains the separator that DecimalFlag does not select,
 * such as "3.5" while the comma is set, and otherwise an empty text.
 */
#include "foundation/decimalhint.h"

#include "foundation/language.h"
#include "foundation/settings.h"

namespace Shade {

QString DecimalSeparatorHint(const QString& typed) {
  const bool comma = TORVE1::DecimalFlag == 1;
  if (!typed.contains(comma ? QLatin1Char('.') : QLatin1Char(','))) return {};
  const QString name = comma ? LookupText(235, "Decimal comma") : LookupText(236, "Decimal point");
  return LookupText(232, "Write the number with a") + QLatin1Char(' ') + name.toLower() +
         (comma ? QStringLiteral(" (,)") : QStringLiteral(" (.)"));
}

}  // namespace Shade
