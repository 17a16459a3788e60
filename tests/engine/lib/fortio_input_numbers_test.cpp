// Reals of input files through both readers, fixed-column and list-directed:
// input files never hold a non-finite number, so NaN, the infinities and a
// number beyond the target type are refused with the file, record and text;
// the edge values of the range still read.
//
// A float field takes what rounds to a finite single: 3.4028235e38 (the
// largest single) and 3.40282356e38 (rounding down to it) read, 3.5e38
// (finite as a double) is refused as out of range for a real. Numbers below
// the smallest subnormal read as 0, as they always have.
#include "enginelib/fortio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using fortio::Error;
using fortio::FieldReader;
using fortio::ListReader;

std::string fieldError(const std::string& text, bool single) {
  FieldReader f(text, "unit 11 (/case/DAT2.DAT), record 77");
  try {
    if (single) f.readReal(static_cast<int>(text.size()), 3);
    else f.readDouble(static_cast<int>(text.size()), 3);
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), Error::Kind::BadValue);
    return e.what();
  }
  return "";
}

std::string listError(const std::string& text, bool single) {
  ListReader r("1.5 " + text, "/case/DAT3.DAT");
  r.skip();
  try {
    if (single) r.readReal();
    else r.readDouble();
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), Error::Kind::BadValue);
    return e.what();
  }
  return "";
}

TEST(InputReals, NonFiniteAndOverflowingTextsAreRefusedNamingFileRecordAndText) {
  struct Row {
    const char* text;
    bool single;      // read as a float (else as a double)
    const char* why;  // how each reader words it
  };
  const Row rows[] = {
      {"nan", true, "finite"},       {"NaN", true, "finite"},       {"-NAN", false, "finite"},
      {"inf", true, "finite"},       {"-inf", true, "finite"},      {"+Inf", false, "finite"},
      {"Infinity", true, "finite"},  {"-infinity", false, "finite"}, {"1e999", true, "range"},
      {"1e999", false, "range"},     {"-1e999", false, "range"},    {"1d400", false, "range"},
      {"3.5e38", true, "range"},     {"1.0E39", true, "range"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    const std::string field = fieldError(std::string("  ") + r.text, r.single);
    EXPECT_EQ(field.rfind("unit 11 (/case/DAT2.DAT), record 77: columns 1-", 0), 0u) << field;
    EXPECT_NE(field.find(std::string("'") + r.text + "'"), std::string::npos) << field;
    EXPECT_NE(field.find(r.why), std::string::npos) << field;

    const std::string list = listError(r.text, r.single);
    EXPECT_EQ(list.rfind("/case/DAT3.DAT, record 1: '" + std::string(r.text) + "' is ", 0), 0u) << list;
    EXPECT_NE(list.find(r.why), std::string::npos) << list;
  }
  EXPECT_EQ(fieldError("       NaN", true), "unit 11 (/case/DAT2.DAT), record 77: columns 1-10: not a finite number 'NaN'");
  EXPECT_EQ(listError("-Infinity", true), "/case/DAT3.DAT, record 1: '-Infinity' is not a finite number");
}

TEST(InputReals, EdgeValuesOfTheRangeStillRead) {
  constexpr float kMaxSingle = std::numeric_limits<float>::max();
  struct Row {
    const char* text;
    double single;  // as a float
    double dbl;     // as a double
  };
  const Row rows[] = {
      {"3.4028235e38", kMaxSingle, 3.4028235e38},
      {"-3.4028235e38", -kMaxSingle, -3.4028235e38},
      {"3.40282356e38", kMaxSingle, 3.40282356e38},
      {"1.17549435e-38", std::numeric_limits<float>::min(), 1.17549435e-38},
      {"1e-50", 0.0, 1e-50},
      {"1e-400", 0.0, 0.0},
      {"-0.0", -0.0, -0.0},
      {"2147483648.0", 2147483648.0, 2147483648.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    ListReader list(std::string(r.text) + " " + r.text);
    EXPECT_EQ(list.readReal(), static_cast<float>(r.single));
    EXPECT_EQ(list.readDouble(), r.dbl);
    const std::string text = std::string("   ") + r.text;
    EXPECT_EQ(FieldReader(text).readReal(static_cast<int>(text.size()), 2), static_cast<float>(r.single));
  }
  ListReader big("1.7976931348623157e308");
  EXPECT_EQ(big.readDouble(), std::numeric_limits<double>::max());
  // Implied decimals and the blank field are unchanged.
  FieldReader fixed("     12345          ");
  EXPECT_FLOAT_EQ(fixed.readReal(10, 3), 12.345f);
  EXPECT_EQ(fixed.readReal(10, 3), 0.0f);
}

}  // namespace
