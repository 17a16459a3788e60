// The line that tells the user which decimal separator the number boxes
// take, for the checks whose own line says only that a box holds no number
// or is out of range.
#pragma once

#include <QString>

namespace Shade {

// When `typed` holds the separator that the setting TORVE1::DecimalFlag
// does not use ("0,18" with the point setting, "0.18" with the comma
// setting): "Write the number with a decimal point (.)" (language text 232
// and the separator's name, text 236 or 235, in lower case), without a line
// end. Empty otherwise.
QString DecimalSeparatorHint(const QString& typed);

}  // namespace Shade
