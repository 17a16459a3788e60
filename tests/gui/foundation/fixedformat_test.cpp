// The fixed-decimals formatter of the long result tables must give exactly
// the text of vb::Format with the pattern "0.000" (and its kin) for every
// value: checked on a large table of values where rounding is delicate.
#include "foundation/fixedformat.h"
#include "platform/vbnum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<double> delicateValues() {
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.0005,
                                -0.0005,
                                0.0004999,
                                0.0015,
                                2.0005,
                                1.0625,  // an exact binary half of the last decimal of 0.00
                                0.03125,
                                -0.03125,
                                0.9995,
                                9.9995,
                                99.9995,
                                -999.9995,
                                0.12349999999999999,  // to 15 digits 0.1235: rounds up twice
                                1.2344999999999999,
                                123456789.1235,
                                1e15 + 0.5,
                                4503599627370496.5,
                                1e20,
                                -1e20,
                                1.7976931348623157e308,
                                -1.7976931348623157e308,
                                1e-4,
                                -1e-4,
                                4.9e-324,
                                -4.9e-324,
                                2.2250738585072014e-308,
                                std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  // Exact ties at the fifteenth significant digit, and their neighbours; and
  // the powers of ten, where the exponent is easily missed.
  for (const double tie : {12345678901234.5, 99999999999999.5, 10000000000000.5, 12345678901233.5, 1234567890123.25,
                           1234567890123.75, 0.5, 2.5, 999999999999999.5, 100000000000000.5}) {
    for (const double v : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  for (int p = -25; p <= 22; ++p) {
    const double ten = std::pow(10.0, p);
    for (const double v : {ten, std::nextafter(ten, 0.0), std::nextafter(ten, 1e300), 9.999999999999995 * ten,
                           9.9999999999999995 * ten})
      values.push_back(v);
  }
  // Every half of the last decimal from -20 to 20 (as near as a double gets),
  // and its two neighbours.
  for (int k = -40000; k <= 40000; ++k) {
    const double half = (k + 0.5) / 1000.0;
    values.push_back(half);
    values.push_back(std::nextafter(half, 1e9));
    values.push_back(std::nextafter(half, -1e9));
  }
  std::mt19937_64 random(20261218);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> scale(-12, 22);
  for (int k = 0; k < 100000; ++k) values.push_back(unit(random) * std::pow(10.0, scale(random)));
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int k = 0; k < 20000; ++k) {
    const std::uint64_t b = bits(random);
    double d = 0;
    static_assert(sizeof d == sizeof b);
    std::memcpy(&d, &b, sizeof d);
    values.push_back(d);
  }
  return values;
}

TEST(FixedFormat, GivesTheTextOfFormatForEveryValueDecimalsAndSeparator) {
  const std::vector<double> values = delicateValues();
  const std::vector<std::pair<int, const char*>> patterns = {{0, "0"}, {1, "0.0"}, {2, "0.00"}, {3, "0.000"},
                                                             {6, "0.000000"}};
  int differences = 0;
  for (const auto& [decimals, pattern] : patterns)
    for (const char separator : {'.', ','})
      for (const double value : values) {
        const std::string expected = vb::Format(value, pattern, separator);
        const std::string got = TORVE1::FormatFixed(value, decimals, separator);
        if (got != expected && ++differences <= 20)
          ADD_FAILURE() << "value " << std::hexfloat << value << " pattern " << pattern << " separator " << separator
                        << ": \"" << got << "\" but Format gives \"" << expected << "\"";
      }
  EXPECT_EQ(differences, 0);
}

TEST(FixedFormat, AppendsToWhatIsThere) {
  std::string line = "Hour\t";
  TORVE1::AppendFixed(line, -0.0004, 3, ',');
  line += '\t';
  TORVE1::AppendFixed(line, 12.3456, 3, ',');
  EXPECT_EQ(line, "Hour\t-0,000\t12,346");
}

}  // namespace
