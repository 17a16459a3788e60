// A number with a fixed count of decimals, as vb::Format gives it for the
// patterns "0", "0.0", "0.00", "0.000" ... (the value first taken to 15
// significant digits, then rounded half away from zero to the decimals; a
// negative value that rounds to zero keeps its sign; -0 shows as 0; NaN and
// the infinities as "1.#QNAN", "1.#INF", "-1.#INF"), the same text byte for
// byte, without the pattern's parsing and the allocations of the general
// formatter: for the long result tables (one line an hour for a year).
#pragma once

#include <string>

namespace TORVE1 {

// Appends the text of `value` with `decimals` decimals (0 to 15; 0 writes no
// separator) to `out`.
void AppendFixed(std::string& out, double value, int decimals, char separator = '.');
inline std::string FormatFixed(double value, int decimals, char separator = '.') {
  std::string out;
  AppendFixed(out, value, decimals, separator);
  return out;
}

}  // namespace TORVE1
