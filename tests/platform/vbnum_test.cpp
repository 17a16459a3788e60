// Tests of the number conversions of the old front-end language (vbnum.h).
#include "platform/vbnum.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// ------------------------------------------------------------------ Val

struct ValCase {
  std::string_view text;
  double expected;
};

TEST(VbNumVal, Table) {
  const ValCase cases[] = {
      {"", 0.0},
      {"abc", 0.0},
      {".", 0.0},
      {"-", 0.0},
      {"+", 0.0},
      {"e5", 0.0},
      {"0", 0.0},
      {"-0", 0.0},
      {"3", 3.0},
      {"+3", 3.0},
      {"-3", -3.0},
      {"2.5", 2.5},
      {"2,5", 2.0},  // the comma ends the number
      {",5", 0.0},
      {"12abc", 12.0},
      {".5", 0.5},
      {"-.5", -0.5},
      {"+.5e-1", 0.05},
      {"5.", 5.0},
      {"1.2.3", 1.2},
      {"1 2 3", 123.0},  // blanks anywhere are skipped
      {"  1.5  ", 1.5},
      {"\t1\t.\t5", 1.5},
      {"1\n2", 12.0},
      {"1\r\n2", 12.0},
      {"- 5", -5.0},
      {"1e", 1.0},
      {"1e+", 1.0},
      {"1e-", 1.0},
      {"1ex", 1.0},
      {"1e3", 1000.0},
      {"1E3", 1000.0},
      {"1e+3", 1000.0},
      {"1e-3", 0.001},
      {"1d2", 100.0},
      {"1D-2", 0.01},
      {"1e 2", 100.0},
      {"1e+5.5", 1e5},
      {"1.5e0003", 1500.0},
      {"2.5e-400", 0.0},  // below the double range
      {"0e999999999999", 0.0},
      {"0.1", 0.1},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
      {"0.30000000000000004", 0.30000000000000004},
      {"&H1F", 31.0},
      {"&h1f", 31.0},
      {"&H", 0.0},
      {"&Hxyz", 0.0},
      {"&H1G", 1.0},
      {"&HFF", 255.0},
      {"&H7FFF", 32767.0},
      {"&H8000", -32768.0},
      {"&HFFFF", -1.0},
      {"&H0FFFF", -1.0},  // the width follows the value
      {"&H10000", 65536.0},
      {"&H7FFFFFFF", 2147483647.0},
      {"&H80000000", -2147483648.0},
      {"&HFFFFFFFF", -1.0},
      {"&O17", 15.0},
      {"&o17", 15.0},
      {"&O18", 1.0},  // 8 is no octal digit
      {"&O", 0.0},
      {"&O177777", -1.0},
      {"&O200000", 65536.0},
      {"& H 1 F", 31.0},
      {"&X12", 0.0},
      {"&", 0.0},
      {"&12", 0.0},
  };
  for (const ValCase& c : cases) {
    SCOPED_TRACE(std::string("Val(\"") + std::string(c.text) + "\")");
    EXPECT_EQ(vb::Val(c.text), c.expected);
    EXPECT_FALSE(std::signbit(vb::Val(c.text)) && c.expected == 0.0);
  }
}

TEST(VbNumVal, ExactDecimalReading) {
  // Correct rounding: the nearest double to the decimal text, for values
  // where naive digit-by-digit accumulation goes wrong.
  EXPECT_EQ(vb::Val("0.1"), 0.1);
  EXPECT_EQ(vb::Val("2.675"), 2.675);
  EXPECT_EQ(vb::Val("9007199254740993"), 9007199254740992.0);  // 2^53 + 1 -> tie to even
  EXPECT_EQ(vb::Val("1.7976931348623157e308"), std::numeric_limits<double>::max());
  EXPECT_EQ(vb::Val("4.9406564584124654e-324"), std::numeric_limits<double>::denorm_min());
}

TEST(VbNumVal, Overflow) {
  EXPECT_THROW(vb::Val("1e400"), std::overflow_error);
  EXPECT_THROW(vb::Val("-1e400"), std::overflow_error);
  EXPECT_THROW(vb::Val("&H100000000"), std::overflow_error);
  EXPECT_THROW(vb::Val("&O40000000000"), std::overflow_error);
  EXPECT_NO_THROW(vb::Val("&O37777777777"));
  EXPECT_EQ(vb::Val("&O37777777777"), -1.0);
}

// ------------------------------------------------------------------ CInt / CLng

struct RoundWholeCase {
  double value;
  std::int32_t expected;
};

TEST(VbNumCInt, HalvesToEven) {
  const RoundWholeCase cases[] = {
      {0.0, 0},          {-0.0, 0},       {0.4, 0},         {0.5, 0},          {0.5000000000000001, 1},
      {0.49999999999999994, 0},           {1.5, 2},         {2.5, 2},          {3.5, 4},
      {4.5, 4},          {-0.5, 0},       {-1.5, -2},       {-2.5, -2},        {-3.5, -4},
      {2.4999999999999996, 2},            {2.5000000000000004, 3},             {-2.6, -3},
      {32767.5, 32768},  {1e9, 1000000000},                 {2147483647.0, 2147483647},
      {2147483647.4, 2147483647},         {-2147483648.0, -2147483647 - 1},
      {-2147483648.5, -2147483647 - 1},   {-2147483647.5, -2147483647 - 1},
  };
  for (const RoundWholeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value);
    EXPECT_EQ(vb::CInt(c.value), c.expected);
    EXPECT_EQ(vb::CLng(c.value), c.expected);
  }
}

TEST(VbNumCInt, Overflow) {
  const double bad[] = {2147483647.5, 2147483648.0, -2147483648.5000005, -2147483649.0, 1e300,
                        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()};
  for (const double v : bad) {
    SCOPED_TRACE(testing::Message() << "value " << v);
    EXPECT_THROW(vb::CInt(v), std::overflow_error);
    EXPECT_THROW(vb::CLng(v), std::overflow_error);
  }
}

// ------------------------------------------------------------------ Round

struct RoundCase {
  double value;
  int digits;
  double expected;
};

TEST(VbNumRound, Table) {
  const RoundCase cases[] = {
      {2.5, 0, 2.0},
      {3.5, 0, 4.0},
      {-2.5, 0, -2.0},
      {2.4999999999999996, 0, 2.0},
      {0.125, 2, 0.12},  // tie on the decimal digit: to even
      {0.135, 2, 0.14},
      {0.375, 2, 0.38},
      {2.675, 2, 2.68},  // shortest text "2.675": a tie, 8 is even
      {2.665, 2, 2.66},
      {1.005, 2, 1.0},
      {1.015, 2, 1.02},
      {-0.125, 2, -0.12},
      {-2.675, 2, -2.68},
      {0.1251, 2, 0.13},
      {1.23456, 3, 1.235},
      {1.2345, 3, 1.234},
      {1.2355, 3, 1.236},
      {0.005, 2, 0.0},
      {0.015, 2, 0.02},
      {0.0049, 2, 0.0},
      {0.9999, 2, 1.0},
      {99.995, 2, 100.0},
      {123.456, 10, 123.456},
      {1e-20, 5, 0.0},
      {1.5e300, 2, 1.5e300},
      {0.1 + 0.2, 1, 0.3},
      {0.1 + 0.2, 16, 0.3000000000000000},  // 16 decimals of "0.30000000000000004": ...0000 ->0.3
      {0.1 + 0.2, 17, 0.30000000000000004},
      {5.0, 3, 5.0},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Round(" << c.value << ", " << c.digits << ")");
    EXPECT_EQ(vb::Round(c.value, c.digits), c.expected);
  }
  EXPECT_THROW(vb::Round(1.5, -1), std::invalid_argument);
  EXPECT_TRUE(std::isnan(vb::Round(std::numeric_limits<double>::quiet_NaN(), 2)));
}

TEST(VbNumRound, HalvesDifferFromFormat) {
  // The same halves: Round goes to even, Format away from zero.
  EXPECT_EQ(vb::Round(2.5), 2.0);
  EXPECT_EQ(vb::Format(2.5, "0"), "3");
  EXPECT_EQ(vb::Round(0.125, 2), 0.12);
  EXPECT_EQ(vb::Format(0.125, "0.00"), "0.13");
  EXPECT_EQ(vb::CInt(-0.5), 0);
  EXPECT_EQ(vb::Format(-0.5, "0"), "-1");
}

TEST(VbNumFormat, FixedIsTheFormatOfItsPattern) {
  const struct {
    double value;
    int decimals;
    std::string_view expected;
  } cases[] = {
      {2.675, 2, "2.68"},   {0.125, 2, "0.13"}, {2.5, 0, "3."},      {-0.5, 0, "-1."},  {-0.004, 2, "-0.00"},
      {-0.0, 2, "0.00"},    {0.0, 0, "0."},     {1003.0, 1, "1003.0"}, {0.4, 0, "0."},  {9.999, 2, "10.00"},
      {1e20, 2, "100000000000000000000.00"},    {123.456, -1, "123."}, {0.05, 1, "0.1"}, {-12.345, 3, "-12.345"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "FormatFixed(" << c.value << ", " << c.decimals << ")");
    EXPECT_EQ(vb::FormatFixed(c.value, c.decimals), c.expected);
  }
  EXPECT_EQ(vb::FormatFixed(1.25, 1, ','), "1,3");
  EXPECT_EQ(vb::FormatFixed(std::numeric_limits<double>::infinity(), 2),
            vb::Format(std::numeric_limits<double>::infinity(), "0.00"));
  EXPECT_EQ(vb::FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2),
            vb::Format(std::numeric_limits<double>::quiet_NaN(), "0.00"));

  // Any value of any magnitude gives the text of the pattern.
  std::mt19937_64 random(20261220);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-12, 18);
  std::uniform_int_distribution<int> places(0, 8);
  for (int i = 0; i < 20000; ++i) {
    double value = mantissa(random) * std::pow(10.0, exponent(random));
    const int decimals = places(random);
    // Every fourth value a half of the last place kept, the ties of rounding.
    if (i % 4 == 0) value = (std::round(value * std::pow(10.0, decimals)) + 0.5) / std::pow(10.0, decimals);
    const std::string pattern = "0." + std::string(static_cast<std::size_t>(decimals), '0');
    ASSERT_EQ(vb::FormatFixed(value, decimals), vb::Format(value, pattern)) << value << " " << pattern;
    ASSERT_EQ(vb::FormatFixed(value, decimals, ','), vb::Format(value, pattern, ',')) << value << " " << pattern;
  }
}

// ------------------------------------------------------------------ Str / NumberText

struct StrDoubleCase {
  double value;
  std::string_view expected;
};

TEST(VbNumStr, Doubles) {
  const StrDoubleCase cases[] = {
      {0.0, " 0"},
      {-0.0, " 0"},
      {3.0, " 3"},
      {-3.0, "-3"},
      {0.87, " .87"},
      {-0.5, "-.5"},
      {0.5, " .5"},
      {2.5, " 2.5"},
      {100.0, " 100"},
      {459.001, " 459.001"},
      {0.1, " .1"},
      {0.1 + 0.2, " .3"},  // 0.30000000000000004 at 15 digits
      {1.0 / 3.0, " .333333333333333"},
      {2.0 / 3.0, " .666666666666667"},
      {-2.0 / 3.0, "-.666666666666667"},
      {123456789012345.0, " 123456789012345"},
      {1234567890123456.0, " 1.23456789012346E+15"},
      {999999999999999.0, " 999999999999999"},
      {999999999999999.9, " 1E+15"},  // rounds up into the exponent form
      {1e15, " 1E+15"},
      {-1e15, "-1E+15"},
      {1.5e20, " 1.5E+20"},
      {1e100, " 1E+100"},
      {1e-100, " 1E-100"},
      {1.7976931348623157e308, " 1.79769313486232E+308"},
      {0.001, " .001"},
      {0.0001, " .0001"},
      {0.00012345, " .00012345"},
      {0.000123456789012345, " .000123456789012345"},
      {0.00001, " 1E-05"},
      {0.000099999, " 9.9999E-05"},
      {-0.00001, "-1E-05"},
      {1.234568e-7, " 1.234568E-07"},
      {12.5, " 12.5"},
      {1e14, " 100000000000000"},
      {100000000000000.5, " 100000000000000"},  // exact tie on digit 16 -> even
      {100000000000001.5, " 100000000000002"},  // exact tie on digit 16 -> even
  };
  for (const StrDoubleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Str(" << c.value << ")");
    EXPECT_EQ(vb::Str(c.value), c.expected);
  }
}

struct StrFloatCase {
  float value;
  std::string_view expected;
};

TEST(VbNumStr, ExponentFormDecidedAfterRounding) {
  // The double just below 1E-04 rounds to 1.00000000000000E-04 at 15 digits.
  EXPECT_EQ(vb::Str(std::nextafter(1e-4, 0.0)), " .0001");
  EXPECT_EQ(vb::Str(std::nextafter(1e15, 0.0)), " 1E+15");
  EXPECT_EQ(vb::Str(std::nextafter(1e7f, 0.0f)), " 9999999");
  // The single 1E-04 lies below 1E-04 (9.99999974737875E-05 as a double),
  // but its 7-digit form is 1.000000E-04.
  EXPECT_EQ(vb::Str(1e-4f), " .0001");
  EXPECT_EQ(vb::Str(static_cast<double>(1e-4f)), " 9.99999974737875E-05");
  EXPECT_EQ(vb::Str(std::nextafter(1e-4f, 0.0f)), " 9.999999E-05");
}

TEST(VbNumStr, Singles) {
  const StrFloatCase cases[] = {
      {0.0f, " 0"},
      {1.5f, " 1.5"},
      {0.1f, " .1"},  // not " .100000001490116"
      {-0.1f, "-.1"},
      {0.87f, " .87"},
      {2.5f, " 2.5"},
      {1.0f / 3.0f, " .3333333"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {3.4028235e38f, " 3.402823E+38"},
      {0.0001f, " .0001"},
      {0.00001f, " 1E-05"},
      {1.234568e-7f, " 1.234568E-07"},
      {1.87f, " 1.87"},
      {3.6f, " 3.6"},
      {-273.15f, "-273.15"},
  };
  for (const StrFloatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Str(" << c.value << "f)");
    EXPECT_EQ(vb::Str(c.value), c.expected);
  }
}

TEST(VbNumStr, FloatAndDoubleDigitsDiffer) {
  const float f = 0.1f;
  EXPECT_EQ(vb::Str(f), " .1");
  EXPECT_EQ(vb::Str(static_cast<double>(f)), " .100000001490116");
  EXPECT_EQ(vb::Str(1234567.0f), " 1234567");
  EXPECT_EQ(vb::Str(12345678.0f), " 1.234568E+07");
  EXPECT_EQ(vb::Str(12345678.0), " 12345678");
}

TEST(VbNumStr, WholeNumbers) {
  EXPECT_EQ(vb::Str(0), " 0");
  EXPECT_EQ(vb::Str(7), " 7");
  EXPECT_EQ(vb::Str(-7), "-7");
  EXPECT_EQ(vb::Str(2147483647), " 2147483647");
  EXPECT_EQ(vb::Str(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(vb::Str(1000LL), " 1000");
  EXPECT_EQ(vb::Str(1234567890123456789LL), " 1234567890123456789");
  EXPECT_EQ(vb::Str(std::numeric_limits<long long>::min()), "-9223372036854775808");
  EXPECT_EQ(vb::NumberText(42), "42");
  EXPECT_EQ(vb::NumberText(-42LL), "-42");
}

TEST(VbNumStr, NonFinite) {
  EXPECT_EQ(vb::Str(std::numeric_limits<double>::infinity()), " 1.#INF");
  EXPECT_EQ(vb::Str(-std::numeric_limits<double>::infinity()), "-1.#INF");
  EXPECT_EQ(vb::NumberText(std::numeric_limits<float>::quiet_NaN()), "1.#QNAN");
}

struct NumberTextCase {
  double value;
  char sep;
  std::string_view expected;
};

TEST(VbNumNumberText, Table) {
  const NumberTextCase cases[] = {
      {0.0, '.', "0"},        {3.0, '.', "3"},          {-3.0, '.', "-3"},       {0.5, '.', ".5"},
      {-0.5, '.', "-.5"},     {2.5, '.', "2.5"},        {2.5, ',', "2,5"},       {-1234.75, ',', "-1234,75"},
      {1e15, ',', "1E+15"},   {1.5e20, ',', "1,5E+20"}, {1e-5, '.', "1E-05"},    {0.0001, ',', ",0001"},
      {500.0, '.', "500"},    {3.6, '.', "3.6"},
  };
  for (const NumberTextCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "NumberText(" << c.value << ", '" << c.sep << "')");
    EXPECT_EQ(vb::NumberText(c.value, c.sep), c.expected);
  }
  EXPECT_EQ(vb::NumberText(0.1f), ".1");
  EXPECT_EQ(vb::NumberText(1.5f, ','), "1,5");
  EXPECT_EQ(vb::NumberText(12345678.0f), "1.234568E+07");
}

TEST(VbNumNumberText, InputBoxRangeMessage) {
  // The input box's range message: "Input value (Min: " + plain text + ", Max: " + plain text + ")"
  // with single-precision bounds; each bound follows its colon after two blanks.
  const float lo = 1.0f;
  const float hi = 99999.0f;
  EXPECT_EQ("Input value (Min: " + vb::Str(lo) + ", Max: " + vb::Str(hi) + ")",
            "Input value (Min:  1, Max:  99999)");
  EXPECT_EQ(vb::Str(0.0f) + vb::Str(12.0f), " 0 12");
}

// ------------------------------------------------------------------ Format

struct FormatCase {
  double value;
  std::string_view pattern;
  char sep;
  std::string_view expected;
};

TEST(VbNumFormat, Table) {
  const FormatCase cases[] = {
      // "0.00": two decimals, halves away from zero on the 15-digit form
      {2.675, "0.00", '.', "2.68"},
      {0.125, "0.00", '.', "0.13"},
      {1.005, "0.00", '.', "1.01"},
      {-2.675, "0.00", '.', "-2.68"},
      {3.14159, "0.00", '.', "3.14"},
      {2.5, "0.00", ',', "2,50"},
      {-0.004, "0.00", '.', "-0.00"},  // negative value rounding to zero keeps its sign
      {0.004, "0.00", '.', "0.00"},
      {-0.0, "0.00", '.', "0.00"},
      {0.0, "0.00", '.', "0.00"},
      {0.995, "0.00", '.', "1.00"},
      {-0.995, "0.00", '.', "-1.00"},
      {99.999, "0.00", '.', "100.00"},
      {12345.678, "0.00", '.', "12345.68"},
      {0.1 + 0.2, "0.00000000000000000", '.', "0.30000000000000000"},  // 15-digit form first
      // "0": whole numbers, halves away from zero
      {2.5, "0", '.', "3"},
      {3.5, "0", '.', "4"},
      {-0.5, "0", '.', "-1"},
      {-0.4, "0", '.', "-0"},
      {0.49999999999999994, "0", '.', "1"},  // its 15-digit form is 0.5
      {1234567.0, "0", '.', "1234567"},
      {1e20, "0", '.', "100000000000000000000"},
      // "0#": at least two digits
      {7.0, "0#", '.', "07"},
      {0.0, "0#", '.', "00"},
      {123.0, "0#", '.', "123"},
      {9.5, "0#", '.', "10"},
      {-7.0, "0#", '.', "-07"},
      // "######cm": the whole number and the letters
      {12.4, "######cm", '.', "12cm"},
      {12.5, "######cm", '.', "13cm"},
      {0.0, "######cm", '.', "cm"},
      {0.4, "######cm", '.', "cm"},
      {1234567.0, "######cm", '.', "1234567cm"},
      // "###0.00" and "###0.000"
      {0.5, "###0.00", '.', "0.50"},
      {1234.567, "###0.00", '.', "1234.57"},
      {12345.6, "###0.00", '.', "12345.60"},
      {2.8, "###0.00", ',', "2,80"},
      {0.6125, "###0.000", '.', "0.613"},
      {-1.5, "###0.000", '.', "-1.500"},
      // "#" only where significant
      {0.0, "#", '.', ""},
      {0.5, "#.##", '.', ".5"},
      {1.0, "#.##", '.', "1."},
      {0.0, "#.##", '.', "."},
      {1.257, "#.##", '.', "1.26"},
      {1.5, "0.0#", '.', "1.5"},
      {1.25, "0.0#", '.', "1.25"},
      {1.0, "0.0#", '.', "1.0"},
      {1.204, "0.0#", '.', "1.2"},
      {12.5, ".00", '.', "12.50"},
      {0.5, ".00", '.', ".50"},
      // more integer digits than placeholders
      {98765.0, "0", '.', "98765"},
      {98765.0, "#", '.', "98765"},
      // literals
      {5.0, "0 kg", '.', "5 kg"},
      {5.0, "$0.00", '.', "$5.00"},
      {-5.0, "$0.00", '.', "-$5.00"},
      {5.0, "\"0#\"0", '.', "0#5"},
      {5.0, "\\#0", '.', "#5"},
      {1.5, "0.0.", '.', "1.5."},
      {5.0, "cm", '.', "cm"},
      {12.0, "0-0", '.', "1-2"},
      {123.0, "0-0", '.', "12-3"},
      {3.0, "0-0", '.', "0-3"},
      // thousands grouping
      {1234567.891, "#,##0.00", '.', "1,234,567.89"},
      {1234567.891, "#,##0.00", ',', "1.234.567,89"},
      {123.0, "#,##0", '.', "123"},
      {1000.0, "#,##0", '.', "1,000"},
      {-1000.0, "#,##0", '.', "-1,000"},
      {0.0, "#,##0", '.', "0"},
      {5.0, "0,000", '.', "0,005"},
      {1234.0, "0,", '.', "1"},       // a trailing comma divides by 1000
      {1234567.0, "0.0,,", '.', "1234567.0"},  // commas after the point are ignored
      {1234567.0, "0,,", '.', "1"},
      {1234567.0, ",0", '.', "1234567"},
      // percent
      {0.256, "0.0%", '.', "25.6%"},
      {0.5, "0%", '.', "50%"},
      // scientific
      {12345.0, "0.00E+00", '.', "1.23E+04"},
      {0.00012345, "0.00E+00", '.', "1.23E-04"},
      {0.00012345, "0.00E-00", '.', "1.23E-04"},
      {12345.0, "0.00E-00", '.', "1.23E04"},
      {9.999, "0.00E+00", '.', "1.00E+01"},
      {0.0, "0.00E+00", '.', "0.00E+00"},
      {-12345.0, "0.0e+0", '.', "-1.2e+4"},
      {12345.0, "00.0E+0", '.', "12.3E+3"},
      // sections
      {-5.0, "0;(0)", '.', "(5)"},
      {5.0, "0;(0)", '.', "5"},
      {-5.0, "0;", '.', "-5"},
      {0.0, "0.0;(0.0);zero", '.', "zero"},
      {0.001, "0.0;(0.0);zero", '.', "0.0"},
      {-0.001, "0.0;(0.0);zero", '.', "(0.0)"},
      {-5.0, "0;;zero", '.', "-5"},
      {5.0, "\";\"0", '.', ";5"},
      // empty pattern and named formats
      {2.5, "", '.', "2.5"},
      {2.5, "", ',', "2,5"},
      {-0.5, "", '.', "-.5"},
      {1e15, "", '.', "1E+15"},
      {2.5, "Fixed", '.', "2.50"},
      {1234.5, "Standard", '.', "1,234.50"},
      {0.5, "percent", '.', "50.00%"},
      {2.5, "General Number", ',', "2,5"},
      {12345.0, "Scientific", '.', "1.23E+04"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Format(" << c.value << ", \"" << c.pattern << "\", '" << c.sep << "')");
    EXPECT_EQ(vb::Format(c.value, c.pattern, c.sep), c.expected);
  }
}

struct FormatFloatCase {
  float value;
  std::string_view pattern;
  std::string_view expected;
};

TEST(VbNumFormat, SinglesUseSevenDigits) {
  const FormatFloatCase cases[] = {
      // 2.675f is 2.6749999523...; its 7-digit form is 2.675000, a half.
      {2.675f, "0.00", "2.68"},
      {0.125f, "0.00", "0.13"},
      {0.1f, "0.000000000", "0.100000000"},
      {1.87f, "###0.00", "1.87"},
      {16777217.0f, "0", "16777220"},  // 16777216 at 7 digits: 1.677722E+07
      {0.0005f, "0.000", "0.001"},
      {1.0f / 3.0f, "", ".3333333"},
      {2.5f, "0", "3"},
  };
  for (const FormatFloatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Format(" << c.value << "f, \"" << c.pattern << "\")");
    EXPECT_EQ(vb::Format(c.value, c.pattern), c.expected);
  }
  // The same values as doubles keep their 15 digits.
  EXPECT_EQ(vb::Format(static_cast<double>(0.1f), "0.000000000"), "0.100000001");
  EXPECT_EQ(vb::Format(static_cast<double>(16777217.0f), "0"), "16777216");
}

TEST(VbNumFormat, WholeNumbers) {
  EXPECT_EQ(vb::Format(7, "0#"), "07");
  EXPECT_EQ(vb::Format(-7, "0#"), "-07");
  EXPECT_EQ(vb::Format(1234, "#,##0"), "1,234");
  EXPECT_EQ(vb::Format(5, "0.00", ','), "5,00");
  EXPECT_EQ(vb::Format(1234567890123456789LL, "0"), "1234567890123456789");
  EXPECT_EQ(vb::Format(42, ""), "42");
}

// As the callers use it: the language index of the settings and
// Shade.ParseDecimal (every "," becomes ".", then the value).
TEST(VbNumUsers, LanguageIndexAndParseDecimal) {
  EXPECT_EQ(vb::CInt(vb::Val("2.5")), 2);
  EXPECT_EQ(vb::CInt(vb::Val("1")), 1);
  EXPECT_EQ(vb::CInt(vb::Val("")), 0);
  EXPECT_EQ(vb::CInt(vb::Val("abc")), 0);
  EXPECT_EQ(vb::CInt(vb::Val("3.5")), 4);
  auto parseDecimal = [](std::string text) {
    for (char& ch : text) {
      if (ch == ',') ch = '.';
    }
    return vb::Val(text);
  };
  EXPECT_EQ(parseDecimal("1,5"), 1.5);
  EXPECT_EQ(parseDecimal("1,5.25"), 1.5);  // reads up to the second separator
  EXPECT_EQ(parseDecimal(""), 0.0);
}

// ------------------------------------------------------------------ PrintForm

TEST(VbNumPrintForm, Table) {
  EXPECT_EQ(vb::PrintForm(3), " 3 ");
  EXPECT_EQ(vb::PrintForm(-3), "-3 ");
  EXPECT_EQ(vb::PrintForm(0), " 0 ");
  EXPECT_EQ(vb::PrintForm(12LL), " 12 ");
  EXPECT_EQ(vb::PrintForm(3.0), " 3 ");
  EXPECT_EQ(vb::PrintForm(2.0), " 2 ");  // the embrasure file line " 2 "
  EXPECT_EQ(vb::PrintForm(-3.0), "-3 ");
  EXPECT_EQ(vb::PrintForm(0.5), " .5 ");
  EXPECT_EQ(vb::PrintForm(2.5f), " 2.5 ");
  EXPECT_EQ(vb::PrintForm(0.1f), " .1 ");
  EXPECT_EQ(vb::PrintForm(1e15), " 1E+15 ");
}

// ------------------------------------------------------------------ independent checks

// Reads a text produced by Str / NumberText back, independently of Val:
// optional sign, digits and point, optional "E(+|-)dd". Leading-zero-less
// ".5" is made "0.5" for from_chars.
bool parseBack(std::string_view text, double& value) {
  std::string s(text);
  if (!s.empty() && s[0] == ' ') s.erase(0, 1);
  bool negative = false;
  if (!s.empty() && s[0] == '-') {
    negative = true;
    s.erase(0, 1);
  }
  if (!s.empty() && s[0] == '.') s.insert(0, "0");
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  if (negative) value = -value;
  return true;
}

// Significant digits and decimal exponent of a text written by Str.
struct Shape {
  std::string digits;  // significant digits
  int exponent = 0;    // decimal exponent of the first significant digit
  bool exponentForm = false;
};

Shape shapeOf(std::string_view text) {
  Shape shape;
  std::string mantissa(text);
  const std::size_t e = mantissa.find('E');
  int written = 0;
  if (e != std::string::npos) {
    shape.exponentForm = true;
    std::string_view exp = std::string_view(mantissa).substr(e + 1);
    if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), written);
    mantissa.resize(e);
  }
  int intDigits = 0;
  bool seenPoint = false;
  bool leading = true;
  int leadingZerosAfterPoint = 0;
  for (const char c : mantissa) {
    if (c == '.') {
      seenPoint = true;
      continue;
    }
    if (c < '0' || c > '9') continue;
    if (!seenPoint) ++intDigits;
    if (leading && c == '0') {
      if (seenPoint) ++leadingZerosAfterPoint;
      continue;
    }
    leading = false;
    shape.digits.push_back(c);
  }
  while (!shape.digits.empty() && shape.digits.back() == '0') shape.digits.pop_back();
  shape.exponent = (intDigits > 0 ? intDigits - 1 : -leadingZerosAfterPoint - 1) + written;
  return shape;
}

// Checks one Str text against the value: syntax of the old language, at most
// `sig` significant digits, nearest such decimal, exponent form exactly when
// the exponent is >= sig or < -4.
void checkStr(double value, std::string_view text, int sig) {
  SCOPED_TRACE(testing::Message() << "value " << value << " text \"" << text << "\"");
  ASSERT_FALSE(text.empty());
  ASSERT_TRUE(text[0] == (value < 0 ? '-' : ' '));
  if (text.find('E') == std::string_view::npos && std::fabs(value) < 1.0) {
    EXPECT_EQ(text[1], '.') << "no leading zero before the point";
  }
  double back = 0.0;
  ASSERT_TRUE(parseBack(text, back));
  const Shape shape = shapeOf(text);
  ASSERT_FALSE(shape.digits.empty());
  EXPECT_LE(static_cast<int>(shape.digits.size()), sig);
  if (text.find('.') != std::string_view::npos) {
    const std::string_view mantissa = text.substr(0, text.find('E'));
    EXPECT_NE(mantissa.back(), '0') << "trailing zeros after the point";
    EXPECT_NE(mantissa.back(), '.') << "point without decimals";
  }
  EXPECT_EQ(shape.exponentForm, shape.exponent >= sig || shape.exponent < -4);
  if (shape.exponentForm) {
    const std::size_t e = text.find('E');
    ASSERT_TRUE(text[e + 1] == '+' || text[e + 1] == '-');
    EXPECT_GE(text.size() - e - 2, 2u);
  }
  // Nearest decimal with `sig` digits: the error is at most half a unit of
  // the last of the `sig` digits, plus half an ulp of `back` (the text read
  // back is itself rounded to binary).
  const long double unit = std::pow(10.0L, static_cast<long double>(shape.exponent - (sig - 1)));
  const long double err = std::fabs(static_cast<long double>(back) - static_cast<long double>(value));
  EXPECT_LE(err, unit * 0.5L * (1.0L + 1e-9L) + std::fabs(static_cast<long double>(back)) * 1.2e-16L);
}

TEST(VbNumIndependent, RandomDoublesAgainstShortestRoundTrip) {
  std::mt19937_64 rng(20240611);
  std::uniform_int_distribution<int> exponentDist(-30, 30);
  std::uniform_real_distribution<double> mantissaDist(1.0, 10.0);
  std::uniform_int_distribution<int> digitsDist(1, 15);
  std::uniform_int_distribution<std::uint64_t> bitsDist;
  for (int n = 0; n < 2000; ++n) {
    // (a) arbitrary doubles over a wide range of magnitudes
    double value = mantissaDist(rng) * std::pow(10.0, exponentDist(rng));
    if (n % 2) value = -value;
    checkStr(value, vb::Str(value), 15);
    // The shortest round-trip text of the value; when it has at most 15
    // significant digits, Str must give back exactly that value.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string shortest(buf, r.ptr);
    const std::size_t e = shortest.find('e');
    int sigDigits = 0;
    for (std::size_t i = 0; i < e; ++i) sigDigits += (shortest[i] >= '0' && shortest[i] <= '9');
    double back = 0.0;
    ASSERT_TRUE(parseBack(vb::Str(value), back));
    if (sigDigits <= 15) {
      EXPECT_EQ(back, value) << shortest;
    }

    // (b) decimals of 1 to 15 significant digits built as text: Str must
    // reproduce exactly those digits and the value must round-trip.
    const int k = digitsDist(rng);
    std::string digits;
    digits.push_back(static_cast<char>('1' + rng() % 9));
    for (int i = 1; i < k; ++i) digits.push_back(static_cast<char>('0' + rng() % 10));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exp10 = exponentDist(rng);
    const std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exp10);
    double decimal = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), decimal);
    const std::string str = vb::Str(decimal);
    ASSERT_TRUE(parseBack(str, back)) << str;
    EXPECT_EQ(back, decimal) << text << " -> " << str;
    const Shape shape = shapeOf(str);
    EXPECT_EQ(shape.digits, digits) << text << " -> " << str;
    EXPECT_EQ(shape.exponent, exp10) << text << " -> " << str;
    // NumberText is Str without the blank, with the separator.
    std::string local = vb::NumberText(decimal, ',');
    for (char& ch : local) {
      if (ch == ',') ch = '.';
    }
    EXPECT_EQ(decimal < 0 ? str : str.substr(1), local);
    // Val reads the text back to the same value.
    EXPECT_EQ(vb::Val(str), decimal) << str;

    // (c) random bit patterns (finite)
    double any;
    do {
      const std::uint64_t bits = bitsDist(rng);
      static_assert(sizeof any == sizeof bits);
      std::memcpy(&any, &bits, sizeof any);
    } while (!std::isfinite(any) || any == 0.0 || std::fabs(any) < 1e-290 || std::fabs(any) > 1e290);
    checkStr(any, vb::Str(any), 15);
  }
}

TEST(VbNumIndependent, RandomSingles) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> exponentDist(-12, 12);
  std::uniform_real_distribution<float> mantissaDist(1.0f, 10.0f);
  for (int n = 0; n < 2000; ++n) {
    float value = mantissaDist(rng) * std::pow(10.0f, static_cast<float>(exponentDist(rng)));
    if (n % 3 == 0) value = -value;
    const std::string text = vb::Str(value);
    // Exponent rules and digit count; the error bound is checked against the
    // float itself (widened exactly).
    checkStr(static_cast<double>(value), text, 7);
    // A float's shortest round-trip text has at most 9 digits; when it has
    // at most 7, Str reads back to the same float.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string shortest(buf, r.ptr);
    int sigDigits = 0;
    for (std::size_t i = 0; i < shortest.find('e'); ++i) sigDigits += (shortest[i] >= '0' && shortest[i] <= '9');
    double back = 0.0;
    ASSERT_TRUE(parseBack(text, back));
    if (sigDigits <= 7) {
      EXPECT_EQ(static_cast<float>(back), value) << shortest << " -> " << text;
    }
  }
}

// "-123.45" from a sign and a count of hundredths (test data, built by hand).
std::string hundredthsText(bool negative, long hundredths) {
  std::string cents = std::to_string(hundredths % 100);
  if (cents.size() < 2) cents.insert(0, "0");
  return (negative ? "-" : "") + std::to_string(hundredths / 100) + "." + cents;
}

TEST(VbNumIndependent, FormatRoundsHalfAwayFromTheFifteenDigitForm) {
  // For random decimals with two decimals and a 5 on the third, "0.00" must
  // round away from zero whatever the binary value is; Round goes to even.
  std::mt19937 rng(11);
  for (int n = 0; n < 2000; ++n) {
    const long whole = static_cast<long>(rng() % 100000);
    const long cents = static_cast<long>(rng() % 100);
    const bool negative = rng() % 2;
    const std::string text = hundredthsText(negative, whole * 100 + cents) + "5";
    const double value = vb::Val(text);
    const long up = whole * 100 + cents + 1;
    EXPECT_EQ(vb::Format(value, "0.00"), hundredthsText(negative, up)) << text;
    const long even = (cents % 2 == 0) ? whole * 100 + cents : up;
    EXPECT_EQ(vb::Round(value, 2), vb::Val(hundredthsText(negative, even))) << text;
  }
}

}  // namespace
