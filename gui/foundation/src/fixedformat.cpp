#include "foundation/fixedformat.h"

#include <charconv>
#include <cmath>

namespace TORVE1 {

void AppendFixed(std::string& out, double value, int decimals, char separator) {
  if (!std::isfinite(value)) {
    out += std::isnan(value) ? "1.#QNAN" : value < 0 ? "-1.#INF" : "1.#INF";
    return;
  }
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  if (value == 0) {  // +0 and -0 alike
    out.push_back('0');
    if (decimals > 0) {
      out.push_back(separator);
      out.append(static_cast<std::size_t>(decimals), '0');
    }
    return;
  }
  // The 15 significant digits d.dddddddddddddd e exponent, correctly
  // rounded from the binary value.
  char buf[64];
  const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  char digits[16];
  int n = 0;
  const char* p = buf;
  for (; p < written.ptr && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits[n++] = *p;
  int exponent = 0;
  ++p;  // past 'e'
  if (p < written.ptr && *p == '+') ++p;
  std::from_chars(p, written.ptr, exponent);

  // Rounded half away from zero to `decimals` decimals: `keep` digits stay.
  const int keep = exponent + 1 + decimals;
  if (keep < n) {
    if (keep < 0) {
      n = 0;
    } else {
      const bool up = digits[keep] >= '5';
      n = keep;
      if (up) {
        int i = n - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
          ++digits[i];
        } else {  // 9.99 -> 10.0, or nothing kept -> one unit
          digits[0] = '1';
          if (n == 0) n = 1;
          else for (int k = 1; k < n; ++k) digits[k] = '0';
          ++exponent;
        }
      }
    }
  }
  auto digitAt = [&](int q) {  // the digit standing at 10^q
    const int index = exponent - q;
    return index >= 0 && index < n ? digits[index] : '0';
  };

  if (value < 0) out.push_back('-');
  if (n == 0 || exponent < 0) {
    out.push_back('0');
  } else {
    for (int q = exponent; q >= 0; --q) out.push_back(digitAt(q));
  }
  if (decimals > 0) {
    out.push_back(separator);
    for (int q = -1; q >= -decimals; --q) out.push_back(digitAt(q));
  }
}

}  // namespace TORVE1
