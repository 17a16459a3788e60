// Formats, fixed-column reads and formatted output of the Fortran-style
// I/O kit; the output is compared with what gfortran writes.
#include "enginelib/fortio.h"
#include "fortio_oracle.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A fixed sequence of pseudo-random numbers (53 bits) for the cross-checks.
struct Lcg {
  std::uint64_t state;
  std::uint64_t operator()() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 11;
  }
};

using fortio::Edit;
using fortio::Error;
using fortio::FieldReader;

// ------------------------------------------------------------ FieldReader

struct FieldCase {
  const char* record;
  char type;  // I integer, F real (float), D real (double)
  int column;
  int width;
  int decimals;
  double expected;
};

TEST(FieldReader, NumericFields) {
  const FieldCase cases[] = {
      {"  1234", 'F', 1, 6, 2, 12.34},         // no point: two implied decimals
      {"  1234", 'D', 1, 6, 2, 12.34},
      {"12.5  ", 'F', 1, 6, 2, 12.5},          // a point overrides the implied decimals
      {"      ", 'F', 1, 6, 2, 0.0},           // blank field
      {"", 'D', 1, 6, 2, 0.0},                 // record shorter than the field
      {"12", 'I', 1, 5, 0, 12},                // the missing columns read as blanks
      {"1 2", 'I', 1, 3, 0, 12},               // blanks inside a field are ignored
      {"  -12", 'I', 1, 5, 0, -12},
      {"   +7", 'I', 1, 5, 0, 7},
      {"    -", 'I', 1, 5, 0, 0},              // a lone sign is a blank number
      {"  -0.5", 'F', 1, 6, 2, -0.5},
      {"   1.5E+03", 'F', 1, 10, 0, 1500.0},
      {"1.5E3", 'D', 1, 10, 2, 1500.0},
      {"1.5D3", 'D', 1, 10, 0, 1500.0},
      {"1.5d+3", 'D', 1, 10, 0, 1500.0},
      {"1.5+3", 'D', 1, 10, 0, 1500.0},        // exponent without its letter
      {"1.5-2", 'D', 1, 10, 0, 0.015},
      {" 15e3", 'D', 1, 10, 2, 150.0},          // implied decimals apply before the exponent
      {"1.5e 2", 'D', 1, 10, 0, 150.0},
      {"abc  42", 'I', 6, 2, 0, 42},           // Tn positions the field
      {"xxxx 0.1", 'F', 5, 4, 0, 0.1},
      {"  .", 'D', 1, 3, 0, 0.0},
      {" 1 2.5 ", 'F', 1, 7, 0, 12.5},          // blanks inside a real, too
      {"- 1.5", 'F', 1, 5, 0, -1.5},
      {"1 .\t5", 'D', 1, 5, 0, 1.5},
      {" - \t ", 'F', 1, 5, 2, 0.0},            // a lone sign among blanks
      {"12 34", 'F', 1, 5, 2, 12.34},          // implied decimals of the digits without the blank
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("record '") + c.record + "' type " + c.type + " col " + std::to_string(c.column) +
                 " width " + std::to_string(c.width) + "." + std::to_string(c.decimals));
    FieldReader r(c.record);
    r.tab(c.column);
    switch (c.type) {
      case 'I': EXPECT_EQ(r.readInt(c.width), static_cast<std::int32_t>(c.expected)); break;
      case 'F': EXPECT_EQ(r.readReal(c.width, c.decimals), static_cast<float>(c.expected)); break;
      default: EXPECT_EQ(r.readDouble(c.width, c.decimals), c.expected); break;
    }
    EXPECT_EQ(r.column(), static_cast<std::size_t>(c.column + c.width));
  }
}

// A text read as a single and as a double, compared bit for bit.
struct Readings {
  float single;
  double twice;
  bool operator==(const Readings& o) const {
    return std::bit_cast<std::uint32_t>(single) == std::bit_cast<std::uint32_t>(o.single) &&
           std::bit_cast<std::uint64_t>(twice) == std::bit_cast<std::uint64_t>(o.twice);
  }
};
std::ostream& operator<<(std::ostream& out, const Readings& r) {
  return out << std::hexfloat << r.single << " / " << r.twice << std::defaultfloat;
}

// What from_chars makes of `plain` ("<digits>e<exponent>").
Readings fromChars(const std::string& plain) {
  Readings r{0.0f, 0.0};
  std::from_chars(plain.data(), plain.data() + plain.size(), r.single);
  std::from_chars(plain.data(), plain.data() + plain.size(), r.twice);
  return r;
}

// `text` read as a fixed-column real and double, each field `blanks`
// blanks and the text.
Readings fieldReadings(const std::string& text, int blanks, int implied) {
  const std::string field = std::string(static_cast<std::size_t>(blanks), ' ') + text;
  FieldReader fields(field + field);
  const int width = static_cast<int>(field.size());
  const float single = fields.readReal(width, implied);
  return {single, fields.readDouble(width, implied)};
}

// Numbers read from their digits: what from_chars makes of the same decimal
// value, for few digits (rounded once in the target type) and many.
TEST(FieldReader, RealsAreTheNearestValueOfTheirDigits) {
  Lcg next{987654321};
  for (int k = 0; k < 100000; ++k) {
    std::string digits = std::to_string(next() % 100000000000000000ULL);
    digits.resize(1 + next() % digits.size());
    const int point = static_cast<int>(next() % (digits.size() + 1));
    const int exponent = static_cast<int>(next() % 40) - 20;
    const int implied = static_cast<int>(next() % 4);
    const bool negative = next() % 2;
    const bool withPoint = next() % 4 != 0;
    std::string text = negative ? "-" : "";
    text += withPoint ? digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point)) : digits;
    if (next() % 2) text += "E" + std::to_string(exponent);
    // The same value as from_chars reads it: digits, then the exponent less
    // the decimals after the point (or the implied ones).
    const int scale = withPoint ? static_cast<int>(digits.size()) - point : implied;
    const int e = (text.find('E') == std::string::npos ? 0 : exponent) - scale;
    const std::string plain = (negative ? "-" : "") + digits + "e" + std::to_string(e);
    ASSERT_EQ(fieldReadings(text, 2, implied), fromChars(plain)) << text << " implied " << implied;
  }
}

// The texts where counting the significant digits decides between the
// exact one-step rounding and the general conversion: leading zeros of the
// whole part and of the fraction, trailing zeros, digit counts just below
// and above what a single and a double hold exactly, and implied decimals
// beyond the exact powers of ten. Each must read as from_chars reads its
// digits and power of ten.
TEST(FieldReader, RealsAtTheEdgesOfTheExactPath) {
  const char* texts[] = {"007.50",     "0.000123", "000",      "-0.000",   "-0",         "+.5",      "5.",
                         "0.1234567",  "123456",   "1234567",  "12345678", "1.000000",   "1.00000",  "999999.9",
                         "99999.9",    "0.000000001234",       "16777217", "16777216.0", "0.30000001192092896",
                         "123456789012345",        "1234567890123456", "100000000000000000000000", "00000000001",
                         "-0.0000000000000000000000001", "4.5",   "0.0",      "10",       "-1234.567",
                         // 19 and 20 digits with leading zeros, the largest values of few
                         // enough significant digits and the first beyond, 64-bit edges.
                         "0000000000000000001", "00000000000000000001", "0.000000000000000001",
                         "000000000000000000.1", "-000000000000000000000.5", "999999", "1000000", "999999.",
                         ".999999", "999999999999999", "1000000000000000", "99999999999999.9",
                         "18446744073709551615", "18446744073709551616", "0000000000000000000000000000"};
  for (const char* text : texts) {
    for (const int implied : {0, 3, 10, 11, 22, 23}) {
      const std::string t = text;
      const bool negative = t[0] == '-';
      const std::string unsigned_ = t[0] == '-' || t[0] == '+' ? t.substr(1) : t;
      const auto point = unsigned_.find('.');
      const std::string digits = point == std::string::npos ? unsigned_ : unsigned_.substr(0, point) + unsigned_.substr(point + 1);
      const int scale = point == std::string::npos ? implied : static_cast<int>(unsigned_.size() - point - 1);
      const Readings expected = fromChars((negative ? "-" : "") + digits + "e" + std::to_string(-scale));
      EXPECT_EQ(fieldReadings(t, 1, implied), expected) << text << " implied " << implied;
      // The same text read list-directed (no implied decimals there).
      if (implied == 0) {
        fortio::ListReader list(t + ", " + t);
        const Readings listed{list.readReal(), list.readDouble()};
        EXPECT_EQ(listed, expected) << text;
      }
    }
  }
}

TEST(FieldReader, TextSkipAndTabWalkTheRecord) {
  FieldReader r("C***VASP-S  12 3.5");
  EXPECT_EQ(r.readText(10), "C***VASP-S");
  r.skip(2);
  EXPECT_EQ(r.readInt(2), 12);
  EXPECT_EQ(r.column(), 15u);
  EXPECT_EQ(r.readReal(4, 1), 3.5f);
  EXPECT_EQ(r.readText(5), "     ");  // past the end: blanks
  r.tab(3);
  EXPECT_EQ(r.readText(0), "**VASP-S  12 3.5");  // width 0: the rest of the record
  r.tab(1);
  r.skip(14);
  r.skip(-2);  // back over "12"
  EXPECT_EQ(r.readInt(2), 12);
}

TEST(FieldReader, MalformedFieldNamesColumnsAndText) {
  FieldReader r("  12  1x.5", "unit 11 (/case/DAT1.DAT), record 3");
  EXPECT_EQ(r.readInt(4), 12);
  try {
    r.readReal(6, 2);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), Error::Kind::BadValue);
    EXPECT_STREQ(e.what(), "unit 11 (/case/DAT1.DAT), record 3: columns 5-10: not a number '1x.5'");
  }

  struct Bad {
    const char* text;
    bool integer;
  };
  for (const Bad b : {Bad{"1.5", true}, Bad{"--1", true}, Bad{"99999999999", true}, Bad{"1.5E", false},
                      Bad{"1e5e", false}, Bad{"1.2.3", false}, Bad{"E5", false}, Bad{"1 x", false},
                      Bad{"9 999 999 999", true}, Bad{"in f", false}, Bad{"1.5 E 99999", false}}) {
    SCOPED_TRACE(b.text);
    FieldReader f(std::string("xx") + b.text);
    f.skip(2);
    const int width = static_cast<int>(std::string(b.text).size());
    try {
      if (b.integer) f.readInt(width);
      else f.readDouble(width, 0);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), Error::Kind::BadValue);
      const std::string m = e.what();
      EXPECT_NE(m.find("columns 3-" + std::to_string(2 + width)), std::string::npos) << m;
      EXPECT_NE(m.find(std::string("'") + b.text + "'"), std::string::npos) << m;
    }
  }
}

// A field that must hold a number reads as readReal does when it holds a
// digit; blank (also past the record's end), a sign or a point alone, which
// readReal takes for 0, are refused naming the field, its columns and text.
TEST(FieldReader, GivenRealsRefuseFieldsWithoutADigit) {
  struct Row {
    const char* field;  // columns 3-8
    float value;        // when read
    const char* refusal;
  };
  const Row rows[] = {
      {"  1.50", 1.5f, nullptr},
      {"   150", 1.5f, nullptr},  // two implied decimals
      {"     0", 0.0f, nullptr},
      {"    -0", 0.0f, nullptr},
      {"   -.5", -0.5f, nullptr},
      {"      ", 0, "line 3: zenith angle: columns 3-8 are blank, a number is needed"},
      {"     -", 0, "line 3: zenith angle: columns 3-8 hold '-', a number is needed"},
      {"  +   ", 0, "line 3: zenith angle: columns 3-8 hold '+', a number is needed"},
      {"    -.", 0, "line 3: zenith angle: columns 3-8 hold '-.', a number is needed"},
      {"", 0, "line 3: zenith angle: columns 3-8 are blank, a number is needed"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("'") + r.field + "'");
    FieldReader f(std::string("xx") + r.field + (std::string(r.field).empty() ? "" : "  7"));
    f.skip(2);
    try {
      const float v = f.readGivenReal(6, 2, "line 3", ": zenith angle");
      EXPECT_EQ(r.refusal, nullptr) << "read as " << v;
      EXPECT_EQ(v, r.value);
    } catch (const Error& e) {
      ASSERT_NE(r.refusal, nullptr) << e.what();
      EXPECT_EQ(e.kind(), Error::Kind::BadValue);
      EXPECT_STREQ(e.what(), r.refusal);
    }
    EXPECT_EQ(f.column(), 9u);
  }
  // What is no number is refused as readReal refuses it.
  FieldReader nan("   NaN", "DAT1.DAT, record 6");
  EXPECT_THROW(nan.readGivenReal(6, 2, "line 6", ": zenith angle"), Error);
}

// ------------------------------------------------------------- parseFormat

std::string describe(const std::vector<Edit>& edits) {
  std::string s;
  for (const auto& e : edits) {
    if (!s.empty()) s += ' ';
    switch (e.type) {
      case Edit::Type::I: s += "I" + std::to_string(e.width); break;
      case Edit::Type::F: s += "F" + std::to_string(e.width) + "." + std::to_string(e.decimals); break;
      case Edit::Type::E: s += "E" + std::to_string(e.width) + "." + std::to_string(e.decimals); break;
      case Edit::Type::A: s += "A" + std::to_string(e.width); break;
      case Edit::Type::X: s += std::to_string(e.width) + "X"; break;
      case Edit::Type::T: s += "T" + std::to_string(e.width); break;
      case Edit::Type::Slash: s += "/"; break;
      case Edit::Type::Literal: s += "<" + e.text + ">"; break;
    }
  }
  return s;
}

TEST(ParseFormat, ExpandsRepeatsGroupsAndLiterals) {
  EXPECT_EQ(describe(fortio::parseFormat("(I2,1X,A10)")), "I2 1X A10");
  EXPECT_EQ(describe(fortio::parseFormat("( 2(i5, f5.1), 'it''s' , /, t10,E12.4, a, 3x, \"q\")")),
            "I5 F5.1 I5 F5.1 <it's> / T10 E12.4 A0 3X <q>");
  EXPECT_EQ(describe(fortio::parseFormat("(A10/3F10.2//I3)")), "A10 / F10.2 F10.2 F10.2 / / I3");
  for (const char* bad : {"(I2,Q5)", "(F5)", "(I2", "I2)", "(0I2)", "('abc)", "(I)", "(F5.)", "(2)"}) {
    SCOPED_TRACE(bad);
    try {
      fortio::parseFormat(bad);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), Error::Kind::BadFormat);
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
  }
}

// ------------------------------------------------------------------ output

struct OutCase {
  char type;  // I, F or E
  int width;
  int decimals;
  double value;
  bool single = false;  // the value is a single-precision real
  long long integer = 0;
};

// gfortran's own output for the rules that matter most, so that they are
// checked where gfortran is not installed; the oracle test below covers a
// wider table against the compiler itself.
TEST(FormatOutput, KnownFields) {
  struct Known {
    std::string field;
    std::string expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Known known[] = {
      {fortio::formatF(0.25, 5, 1), "  0.2"},     // a tie rounds to even
      {fortio::formatF(0.35, 5, 1), "  0.3"},     // 0.35 is a little below in binary
      {fortio::formatF(2.5, 5, 0), "   2."},
      {fortio::formatF(-0.05, 5, 1), " -0.1"},
      {fortio::formatF(0.5, 4, 2), "0.50"},
      {fortio::formatF(0.5, 3, 2), ".50"},        // no room for the zero
      {fortio::formatF(-0.5, 4, 2), "-.50"},
      {fortio::formatF(-0.5, 3, 2), "***"},
      {fortio::formatF(-0.001, 6, 2), " -0.00"},  // the sign stays when the value rounds to zero
      {fortio::formatF(0.4, 1, 0), "*"},          // F1.0 needs "0."
      {fortio::formatF(1234.5, 0, 2), "1234.50"},
      {fortio::formatF(0.25, 0, 2), ".25"},
      {fortio::formatF(-inf, 8, 2), "    -Inf"},
      {fortio::formatE(1234.5, 12, 4), "  0.1234E+04"},
      {fortio::formatE(0.0, 12, 4), "  0.0000E+00"},
      {fortio::formatE(-0.05, 10, 4), "-.5000E-01"},
      {fortio::formatE(-0.05, 9, 4), "*********"},
      {fortio::formatE(1e100, 12, 4), "  0.1000+101"},
      {fortio::formatE(99.96, 8, 1), " 0.1E+03"},
      {fortio::formatI(-10, 2), "**"},
      {fortio::formatI(-77, 0), "-77"},
      {fortio::formatA("Stockholm", 4), "Stoc"},
      {fortio::formatA("ab", 4), "ab  "},
      {fortio::formatA("ab", 0), "ab"},
  };
  for (const auto& k : known) EXPECT_EQ(k.field, k.expected);
  EXPECT_THROW(fortio::formatE(1.0, 0, 3), Error);
  EXPECT_THROW(fortio::formatE(1.0, 8, 0), Error);
  EXPECT_THROW(fortio::formatF(1.0, -1, 0), Error);
}

// The edges of the in-place formatting: ties, the limits of the whole-number
// fast path (2^53, 2^64, 19 decimals), asterisks, the dropped zero, the
// exponent forms and the non-finite texts.
TEST(FormatOutput, EdgesOfTheFormatting) {
  struct Edge {
    char type;
    int width;
    int decimals;
    double value;
    const char* expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Edge edges[] = {
      {'F', 6, 2, 0.125, "  0.12"},            // ties to even, exact binary halves
      {'F', 6, 2, 0.375, "  0.38"},
      {'F', 6, 2, -0.625, " -0.62"},
      {'F', 5, 0, 3.5, "   4."},
      {'F', 5, 0, 0.5, "   0."},
      {'F', 5, 0, 1.5, "   2."},
      {'F', 7, 3, 1.0005, "  1.000"},          // 1.0005 lies a little below in binary
      {'F', 7, 3, 1.0015, "  1.002"},          // and this a little above
      {'F', 22, 0, 9007199254740993.0, "     9007199254740992."},  // 2^53 + 1 is not a double
      {'F', 22, 1, 4503599627370497.5, "    4503599627370498.0"},  // not a double either: the even neighbour
      {'F', 22, 0, 18446744073709551615.0, " 18446744073709551616."},  // 2^64: beyond the fast path
      {'F', 24, 0, 1.8446744073709550e19, "   18446744073709549568."},
      {'F', 23, 19, 0.1, "  0.1000000000000000056"},
      {'F', 24, 20, 0.1, "  0.10000000000000000555"},  // 20 decimals: beyond the fast path
      {'F', 24, 19, 1.5, "   1.5000000000000000000"},
      {'F', 10, 3, 5e-324, "     0.000"},       // the smallest subnormal
      {'F', 6, 3, -1e-300, "-0.000"},
      {'F', 5, 3, -1e-300, "-.000"},
      {'F', 8, 1, 1e20, "********"},
      {'F', 8, 1, 9999999.96, "********"},
      {'F', 9, 1, 9999999.96, "*********"},   // rounding adds a digit
      {'F', 10, 1, 9999999.96, "10000000.0"},
      {'F', 4, 3, 0.9995, "****"},             // too wide only after rounding
      {'F', 5, 3, 0.0005, "0.001"},            // a little above the half in binary
      {'F', 4, 3, 0.0005, ".001"},
      {'F', 0, 0, -0.0, "-0."},
      {'F', 0, 3, 12.0, "12.000"},
      {'F', 9, 2, nan, "      NaN"},
      {'F', 2, 2, nan, "**"},
      {'F', 9, 2, inf, " Infinity"},
      {'F', 9, 2, -inf, "-Infinity"},
      {'F', 0, 2, -inf, "-Infinity"},
      {'E', 12, 4, 1.0, "  0.1000E+01"},
      {'E', 12, 4, 9.99996, "  0.1000E+02"},   // rounding carries into the exponent
      {'E', 12, 4, 1e-9, "  0.1000E-08"},
      {'E', 12, 4, 1e99, "  0.1000+100"},
      {'E', 12, 4, 1e-100, "  0.1000E-99"},    // 0.1 x 10^-99
      {'E', 12, 4, 5e-324, "  0.4941-323"},
      {'E', 11, 1, -2.5, "   -0.2E+01"},     // a tie at the last digit
      {'E', 7, 1, -2.5, "-.2E+01"},
      {'E', 6, 1, -2.5, "******"},
      {'E', 12, 1, 3.5, "     0.4E+01"},
      {'E', 30, 20, 1.0 / 3.0, "    0.33333333333333331483E+00"},
      {'E', 8, 2, nan, "     NaN"},
      {'E', 3, 2, -inf, "***"},
      {'I', 5, 0, 0, "    0"},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(std::string(1, e.type) + std::to_string(e.width) + "." + std::to_string(e.decimals) + " of " +
                 std::to_string(e.value));
    switch (e.type) {
      case 'F': EXPECT_EQ(fortio::formatF(e.value, e.width, e.decimals), e.expected); break;
      case 'E': EXPECT_EQ(fortio::formatE(e.value, e.width, e.decimals), e.expected); break;
      default: EXPECT_EQ(fortio::formatI(static_cast<long long>(e.value), e.width), e.expected); break;
    }
  }
  fortio::RecordWriter w;
  w.f(0.125, 6, 2).e(-2.5, 7, 1).i(123, 2).a("abc", 5).a("abcdef", 2).f(1e20, 3, 0);
  EXPECT_EQ(w.records(), std::vector<std::string>{"  0.12-.2E+01**abc  ab***"});
}

// The F field written straight from the digits of to_chars, the way fields
// were built before they were formatted in place.
std::string referenceF(double value, int width, int decimals) {
  if (!std::isfinite(value)) return fortio::formatF(value, width, decimals);
  const bool negative = std::signbit(value);
  std::string buf(static_cast<std::size_t>(decimals) + 400, '\0');
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::fixed, decimals);
  const std::string digits(buf.data(), res.ptr);
  std::string intPart = digits, fraction;
  if (const auto point = digits.find('.'); point != std::string::npos) {
    intPart = digits.substr(0, point);
    fraction = digits.substr(point + 1);
  }
  const bool optionalZero = decimals > 0 && intPart == "0";
  const std::string body = (optionalZero ? "" : intPart) + "." + fraction;
  const int required = (negative ? 1 : 0) + static_cast<int>(body.size());
  std::string out = negative ? "-" : "";
  if (width == 0) return out + body;
  if (required > width) return std::string(static_cast<std::size_t>(width), '*');
  if (optionalZero && required < width) out += '0';
  out += body;
  return std::string(static_cast<std::size_t>(width) - out.size(), ' ') + out;
}

TEST(FormatOutput, FFieldsAgreeWithTheDigitsOfToChars) {
  // Values of every magnitude the fields meet, and halves of the last
  // decimal, which round to even.
  Lcg next{12345};
  int checked = 0;
  for (int k = 0; k < 200000; ++k) {
    const int decimals = static_cast<int>(next() % 22);
    const int width = static_cast<int>(next() % 30);
    double value = 0.0;
    switch (next() % 4) {
      case 0: value = std::ldexp(static_cast<double>(next()), static_cast<int>(next() % 140) - 110); break;
      case 1: value = static_cast<float>(std::ldexp(static_cast<double>(next() % 100000000), -static_cast<int>(next() % 30))); break;
      case 2: value = (static_cast<double>(next() % 2000000) + 0.5) / std::pow(10.0, decimals); break;
      default: value = std::bit_cast<double>(next() << 11 | next() % 2048); break;
    }
    if (next() % 2) value = -value;
    ASSERT_EQ(fortio::formatF(value, width, decimals), referenceF(value, width, decimals))
        << "F" << width << "." << decimals << " of " << value;
    ++checked;
  }
  EXPECT_EQ(checked, 200000);
}

// readBackF is what a list-directed read makes of the written field, when
// the field is a value of its own, and nothing when the field runs into the
// text before it or is no number.
TEST(FormatOutput, ReadBackOfAnFFieldIsWhatAReadOfItGives) {
  struct Case {
    double value;
    int width;
    int decimals;
    bool own;  // the field starts with a blank and is a finite number
  };
  const Case table[] = {
      {21.1234, 10, 3, true},   {-0.0004, 7, 3, true},  {0.5, 5, 3, false},  // "0.500" fills F5.3
      {0.5, 4, 3, false},       {-0.5, 6, 3, false},    {-0.5, 7, 3, true},  // "-0.500" fills F6.3
      {123456.789, 10, 3, false}, {12345.6789, 10, 3, true}, {1e20, 10, 3, false},
      {std::numeric_limits<double>::quiet_NaN(), 10, 3, false}, {1.0, 0, 3, false}, {2.5, 5, 0, true},
  };
  for (const Case& c : table) {
    SCOPED_TRACE("F" + std::to_string(c.width) + "." + std::to_string(c.decimals) + " of " + std::to_string(c.value));
    const auto back = fortio::readBackF(c.value, c.width, c.decimals);
    EXPECT_EQ(back.has_value(), c.own) << "'" << fortio::formatF(c.value, c.width, c.decimals) << "'";
  }
  EXPECT_TRUE(std::signbit(*fortio::readBackF(-0.0001, 7, 3)));  // "-0.000" reads as -0
  // Fields the in-place path does not lay out itself: wide, no width, not finite.
  for (const Case& c : std::initializer_list<Case>{{0.125, 70, 3, true},
                                                   {1.5, 0, 2, false},
                                                   {std::numeric_limits<double>::infinity(), 10, 3, false},
                                                   {1e300, 12, 3, false}}) {
    std::string record;
    const auto together = fortio::appendFReadBack(record, c.value, c.width, c.decimals);
    EXPECT_EQ(record, fortio::formatF(c.value, c.width, c.decimals));
    EXPECT_EQ(together.has_value(), c.own) << "'" << record << "'";
  }

  Lcg next{424242};
  int own = 0;
  for (int k = 0; k < 100000; ++k) {
    const int decimals = static_cast<int>(next() % 8);
    const int width = 1 + static_cast<int>(next() % 16);
    double value = static_cast<float>(std::ldexp(static_cast<double>(next() % 10000000), static_cast<int>(next() % 40) - 30));
    if (next() % 2) value = -value;
    const std::string field = fortio::formatF(value, width, decimals);
    const auto back = fortio::readBackF(value, width, decimals);
    {
      // The field and its read-back in one step: the same field, the same value.
      std::string record = "x";
      const auto together = fortio::appendFReadBack(record, value, width, decimals);
      ASSERT_EQ(record, "x" + field);
      ASSERT_EQ(together.has_value(), back.has_value()) << "'" << field << "'";
      if (back) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*together), std::bit_cast<std::uint64_t>(*back));
      }
    }
    if (!back) {
      EXPECT_TRUE(field[0] != ' ' || field.find('*') != std::string::npos) << "'" << field << "'";
      continue;
    }
    ++own;
    // Behind a whole number, as the hour lines of the comfort file stand.
    fortio::ListReader read("  7" + field);
    EXPECT_EQ(read.readInt(), 7) << "'" << field << "'";
    const double d = read.readDouble();
    ASSERT_EQ(std::bit_cast<std::uint64_t>(d), std::bit_cast<std::uint64_t>(*back)) << "'" << field << "'";
  }
  EXPECT_GT(own, 10000);
}

// A Fortran constant for a value: real(8) (d exponent), real(4) (e), or
// IEEE specials.
std::string fortranConstant(const OutCase& c) {
  if (c.type == 'I') return std::to_string(c.integer) + "_8";
  const std::string kind = c.single ? "1.0" : "1d0";
  if (std::isnan(c.value)) return "ieee_value(" + kind + ", ieee_quiet_nan)";
  if (std::isinf(c.value))
    return "ieee_value(" + kind + (c.value > 0 ? ", ieee_positive_inf)" : ", ieee_negative_inf)");
  char buf[64];
  const auto res = c.single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(c.value))
                            : std::to_chars(buf, buf + sizeof buf, c.value);
  std::string s(buf, res.ptr);
  const char letter = c.single ? 'e' : 'd';
  if (const auto e = s.find('e'); e != std::string::npos) s[e] = letter;
  else s += std::string(1, letter) + "0";
  return s;
}

std::string ours(const OutCase& c) {
  switch (c.type) {
    case 'I': return fortio::formatI(c.integer, c.width);
    case 'F': return fortio::formatF(c.value, c.width, c.decimals);
    default: return fortio::formatE(c.value, c.width, c.decimals);
  }
}

std::string descriptor(const OutCase& c) {
  std::string d = std::string(1, c.type) + std::to_string(c.width);
  if (c.type != 'I') d += "." + std::to_string(c.decimals);
  return d;
}

TEST(FormatOutput, MatchesGfortran) {
  if (!fortio_oracle::haveGfortran()) GTEST_SKIP() << "gfortran not found";
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double huge = std::numeric_limits<double>::max();
  std::vector<OutCase> cases = {
      {'F', 5, 1, 0.25}, {'F', 5, 1, 0.35}, {'F', 5, 1, 2.5}, {'F', 5, 1, -0.05}, {'F', 5, 0, 2.5},
      {'F', 5, 0, 3.5}, {'F', 5, 2, 0.125}, {'F', 5, 2, 0.375}, {'F', 4, 2, 0.5}, {'F', 3, 2, 0.5},
      {'F', 4, 2, -0.5}, {'F', 5, 2, -0.5}, {'F', 3, 2, -0.5}, {'F', 2, 2, 0.5}, {'F', 5, 2, 0.0},
      {'F', 5, 2, -0.0}, {'F', 6, 2, -0.001}, {'F', 6, 1, 1234.5}, {'F', 5, 1, 1234.5}, {'F', 5, 1, 99.96},
      {'F', 4, 1, 99.96}, {'F', 2, 0, 0.4}, {'F', 1, 0, 0.4}, {'F', 2, 0, -0.05}, {'F', 3, 0, -0.05},
      {'F', 40, 2, 1e30}, {'F', 8, 1, 1e10}, {'F', 12, 3, -273.15}, {'F', 10, 4, 1.0 / 3.0},
      {'F', 0, 2, 0.25}, {'F', 0, 1, -1234.5}, {'F', 0, 0, 0.4}, {'F', 0, 3, -0.0005},
      {'F', 8, 2, inf}, {'F', 7, 2, inf}, {'F', 3, 1, inf}, {'F', 8, 2, -inf}, {'F', 9, 2, -inf},
      {'F', 4, 1, -inf}, {'F', 3, 1, -inf}, {'F', 5, 1, nan}, {'F', 2, 1, nan},
      {'E', 12, 4, 1234.5}, {'E', 12, 4, 0.0}, {'E', 12, 4, -0.0}, {'E', 12, 4, -1e-10}, {'E', 10, 4, -0.05},
      {'E', 9, 4, -0.05}, {'E', 9, 4, 0.25}, {'E', 8, 1, 99.96}, {'E', 9, 1, 2.5}, {'E', 9, 1, 3.5},
      {'E', 12, 4, 1e100}, {'E', 12, 4, 1e-100}, {'E', 12, 4, -1e-300}, {'E', 12, 4, huge}, {'E', 4, 1, 0.0},
      {'E', 14, 6, 6.02214076e23}, {'E', 12, 4, inf}, {'E', 12, 4, -inf}, {'E', 12, 4, nan}, {'E', 10, 3, 0.9995},
  };
  // Single-precision values, written from their exact binary value.
  for (const OutCase& c : std::vector<OutCase>{{'F', 12, 10, 0.1, true},
                                               {'F', 10, 3, 1234.5678, true},
                                               {'E', 15, 8, 1.0 / 3.0, true},
                                               {'F', 20, 14, 0.3, true},
                                               {'F', 8, 3, -17.7775, true}}) {
    OutCase s = c;
    s.value = static_cast<float>(c.value);
    cases.push_back(s);
  }
  for (long long v : {-1234LL, -10LL, 0LL, 123456LL, -77LL, 2147483647LL, -9876543210LL, 99LL, -9LL}) {
    for (int w : {0, 1, 2, 3, 5, 11}) {
      OutCase c{'I', w, 0, 0.0};
      c.integer = v;
      cases.push_back(c);
    }
  }

  std::string program = "program fields\n  use, intrinsic :: ieee_arithmetic\n  implicit none\n";
  for (const auto& c : cases)
    program += "  write(*,'(A," + descriptor(c) + ",A)') '[', " + fortranConstant(c) + ", ']'\n";
  program += "end program fields\n";

  testenv::TempDir dir;
  const std::string out = fortio_oracle::runFortran(dir.path(), program);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < out.size();) {
    const std::size_t lf = out.find('\n', start);
    lines.push_back(out.substr(start, lf - start));
    start = lf == std::string::npos ? out.size() : lf + 1;
  }
  ASSERT_EQ(lines.size(), cases.size());
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(descriptor(cases[k]) + " of " + fortranConstant(cases[k]));
    EXPECT_EQ("[" + ours(cases[k]) + "]", lines[k]);
  }
}

// ---------------------------------------------------------- record writers

TEST(RecordWriter, BuildsRecordsItemByItem) {
  fortio::RecordWriter w;
  w.i(3, 2).x(1).a("Vasp", 10).lit("|").slash().f(1.5, 6, 2).lit(" m").e(1234.5, 11, 3).a("abc");
  EXPECT_EQ(w.records(), (std::vector<std::string>{" 3 Vasp      |", "  1.50 m  0.123E+04abc"}));

  fortio::RecordWriter ended;
  ended.i(12345, 3).slash();  // a slash at the end leaves an empty record
  EXPECT_EQ(ended.records(), (std::vector<std::string>{"***", ""}));
  EXPECT_EQ(fortio::RecordWriter().records(), std::vector<std::string>{""});
}

// A row buffer lays down the same bytes as the formatting functions, record
// after record on one buffer: a short record after a long one keeps nothing
// of it, fields that are written a little wider and cut back leave no trace,
// and the buffer grows with its contents kept.
TEST(RowBuffer, RecordsAreTheBytesOfTheFormattingFunctions) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Field {
    char type;  // 'F', 'I', 'T' text, 'B' blanks
    double value;
    int width;
    int decimals;
  };
  const std::vector<std::vector<Field>> records = {
      {{'F', 0.25, 5, 1}, {'F', -0.5, 4, 2}, {'F', -0.5, 3, 2}, {'F', 123456.0, 5, 1}, {'T', 0, 0, 0}},
      {{'F', -0.0, 7, 1}, {'F', 1e9, 16, 3}, {'F', 1e9, 17, 3}, {'F', 4.5e9, 12, 0}, {'F', nan, 6, 2}},
      {{'I', -10, 2, 0}, {'I', -77, 0, 0}, {'I', 7, 5, 0}, {'B', 0, 3, 0}, {'F', 2.5, 0, 2}, {'F', 1e300, 8, 1}},
      {{'F', 0.4, 1, 0}, {'F', 99.96, 16, 19}, {'F', 42.125, 10, 2}},
  };
  fortio::RowBuffer row;
  for (int round = 0; round < 3; ++round) {
    for (const auto& fields : records) {
      std::string expected;
      row.clear();
      for (const auto& f : fields) {
        switch (f.type) {
          case 'F':
            expected += fortio::formatF(f.value, f.width, f.decimals);
            row.f(f.value, f.width, f.decimals);
            break;
          case 'I':
            expected += fortio::formatI(static_cast<long long>(f.value), f.width);
            row.i(static_cast<long long>(f.value), f.width);
            break;
          case 'T':
            expected += "\tend";
            row.put('\t').text("end");
            break;
          default:
            expected.append(static_cast<std::size_t>(f.width), ' ');
            row.blanks(static_cast<std::size_t>(f.width));
        }
      }
      EXPECT_EQ(row.view(), expected);
      EXPECT_EQ(row.size(), expected.size());
    }
  }

  // Random fields, one long record and then short ones on the same buffer.
  Lcg next{777};
  for (int r = 0; r < 400; ++r) {
    std::string expected;
    row.clear();
    const int count = r == 0 ? 300 : static_cast<int>(next() % 12);
    for (int k = 0; k < count; ++k) {
      const int width = static_cast<int>(next() % 20);
      const int decimals = static_cast<int>(next() % 6);
      const double value = (static_cast<double>(next() % 4000000) - 2000000.0) / std::pow(10.0, next() % 7);
      if (next() % 4 == 0) {
        expected += fortio::formatI(static_cast<long long>(value), width);
        row.i(static_cast<long long>(value), width);
      } else if (next() % 3 == 0) {
        // The read-back of the field, as appendFReadBack gives it.
        const auto back = row.fReadBack(value, width, decimals);
        ASSERT_EQ(back, fortio::appendFReadBack(expected, value, width, decimals))
            << "F" << width << "." << decimals << " of " << value;
      } else {
        expected += fortio::formatF(value, width, decimals);
        row.f(value, width, decimals);
      }
    }
    ASSERT_EQ(row.view(), expected) << "record " << r;
  }

  // Widths and decimals known where the row is laid (the field laid in
  // place, folded for them): the same bytes and read-backs, at rounding
  // ties, signed zeros, the widest values that fit and the first that do not.
  for (const double v : {0.0, -0.0, 0.0005, -0.0005, 0.0015, 0.0025, 19.7, -4.5, 999.9995, 99999.9995, -9999.9995,
                         -99999.9995, 1e12, 4294967.295, 4294967.2955, nan}) {
    row.clear();
    row.f(v, 10, 3).f(v, 7, 3).f(v, 5, 1).f(v, 6, 0);
    EXPECT_EQ(row.view(), fortio::formatF(v, 10, 3) + fortio::formatF(v, 7, 3) + fortio::formatF(v, 5, 1) +
                              fortio::formatF(v, 6, 0))
        << v;
    row.clear();
    const auto back10 = row.fReadBack(v, 10, 3);
    const auto back7 = row.fReadBack(v, 7, 3);
    EXPECT_EQ(back10, fortio::readBackF(v, 10, 3)) << v;
    EXPECT_EQ(back7, fortio::readBackF(v, 7, 3)) << v;
    EXPECT_EQ(row.view(), fortio::formatF(v, 10, 3) + fortio::formatF(v, 7, 3)) << v;
  }

  EXPECT_THROW(row.f(1.0, -1, 0), Error);
  EXPECT_THROW(row.i(1, -1), Error);
}

TEST(ListWriter, OneLeadingBlankAndSimpleNumbers) {
  EXPECT_EQ(fortio::ListWriter().record(), " ");
  EXPECT_EQ((fortio::ListWriter() << "** Error : Can't open file").record(), " ** Error : Can't open file");
  fortio::ListWriter w;
  w << "Volume" << 3 << " has" << 2.5 << " m2," << 100.0f << 0.1f << 1e20 << -7LL << std::size_t{12} << -5L;
  EXPECT_EQ(w.record(), " Volume 3 has 2.5 m2, 100.0 0.1 1e+20 -7 12 -5");
}

}  // namespace
