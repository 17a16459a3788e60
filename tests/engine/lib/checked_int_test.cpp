// The checked conversions of read numbers to whole numbers, counts and
// indices: exactly the plain conversion inside the range, a BadValue naming
// what and the value (never converted) outside it.
#include "enginelib/checked_int.h"

#include "enginelib/fortio.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace enginelib;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The result, or the refusal's message.
struct Outcome {
  // A conversion that returns fills value and leaves message empty; a refusal does the reverse.
  // Comparing value with std::nullopt is therefore enough to tell a refusal from a result of 0.
  std::optional<long long> value;
  std::string message;
};

// Turns a throwing conversion into a value that can be compared in a table. The kind is checked
// without ending the helper, so the message still comes back; an exception of another type passes
// through and fails the test.
Outcome outcome(const std::function<long long()>& convert) {
  try {
    return {convert(), {}};
  } catch (const fortio::Error& e) {
    EXPECT_EQ(e.kind(), fortio::Error::Kind::BadValue);
    return {std::nullopt, e.what()};
  }
}

TEST(CheckedInt, TowardZeroAtTheBoundsOfInt) {
  struct Row {
    double in;
    std::optional<long long> out;
  };
  // Truncation comes before the bound check: 2147483647.9 becomes 2147483647 and fits, while
  // 2147483648.0 does not. In the same way -2147483648.9 still gives INT_MIN, and -2147483649.0 is
  // the first whole number refused below.
  const Row rows[] = {
      {2147483647.0, INT_MAX},  {2147483647.9, INT_MAX},  {2147483648.0, std::nullopt},
      {-2147483648.0, INT_MIN}, {-2147483648.9, INT_MIN}, {-2147483649.0, std::nullopt},
      {2.9, 2},                 {-2.9, -2},               {-0.5, 0},
      {1e30, std::nullopt},     {kNaN, std::nullopt},     {kInf, std::nullopt},
      {-kInf, std::nullopt},
  };
  for (const Row& r : rows) {
    const Outcome o = outcome([&] { return to_int(r.in, "x"); });
    EXPECT_EQ(o.value, r.out) << r.in << ": " << o.message;
  }
  // Singles: the largest below 2^31 fits, 2^31 itself does not.
  EXPECT_EQ(outcome([] { return to_int(2147483520.0f, "x"); }).value, 2147483520);
  // The range is lopsided for singles too: -2^31 is itself an int, whereas +2^31 is one more than
  // INT_MAX.
  EXPECT_EQ(outcome([] { return to_int(-2147483648.0f, "x"); }).value, INT_MIN);
  EXPECT_FALSE(outcome([] { return to_int(2147483648.0f, "x"); }).value);
  EXPECT_FALSE(outcome([] { return to_int(std::numeric_limits<float>::quiet_NaN(), "x"); }).value);
  // Flooring goes down instead of toward zero, so -0.5 gives -1 where to_int gives 0. Just below
  // -2^31 the singles lie 256 apart, which makes -2147483904 the nearest one outside.
  EXPECT_EQ(outcome([] { return to_int_floor(-0.5f, "x"); }).value, -1);
  EXPECT_FALSE(outcome([] { return to_int_floor(-2147483904.0f, "x"); }).value);  // the single below -2^31
}

TEST(CheckedInt, RoundedHalvesAwayFromZeroAtTheBoundsOfInt) {
  struct Row {
    double in;
    std::optional<long long> out;
  };
  // The bound applies to the rounded value. 2147483647.4 rounds down to INT_MAX and fits,
  // 2147483647.5 rounds up to 2147483648 and is refused; -2147483648.5 rounds away from zero to
  // -2147483649 and is refused as well.
  const Row rows[] = {
      {2.5, 3},
      {-2.5, -3},
      {2147483647.4, INT_MAX},
      {2147483647.5, std::nullopt},
      {-2147483648.4, INT_MIN},
      {-2147483648.5, std::nullopt},
      {kNaN, std::nullopt},
      {-kInf, std::nullopt},
  };
  for (const Row& r : rows) {
    const Outcome o = outcome([&] { return to_int_rounded(r.in, "x"); });
    EXPECT_EQ(o.value, r.out) << r.in << ": " << o.message;
  }
  EXPECT_EQ(outcome([] { return to_int_rounded(89.5f, "x"); }).value, 90);
}

TEST(CheckedInt, WiderWholeNumbersAndCounts) {
  EXPECT_EQ(outcome([] { return narrow_to_int(2147483647LL, "x"); }).value, INT_MAX);
  EXPECT_EQ(outcome([] { return narrow_to_int(-2147483648LL, "x"); }).value, INT_MIN);
  EXPECT_FALSE(outcome([] { return narrow_to_int(2147483648LL, "x"); }).value);
  EXPECT_FALSE(outcome([] { return narrow_to_int(-2147483649LL, "x"); }).value);

  // The limit itself is a valid count, so 24 of 24 passes and 25 does not. A negative count has to
  // be refused before it becomes unsigned, where -1 would turn into a huge size.
  EXPECT_EQ(outcome([] { return static_cast<long long>(to_size(0, 24, "x")); }).value, 0);
  EXPECT_EQ(outcome([] { return static_cast<long long>(to_size(24, 24, "x")); }).value, 24);
  EXPECT_FALSE(outcome([] { return static_cast<long long>(to_size(25, 24, "x")); }).value);
  EXPECT_FALSE(outcome([] { return static_cast<long long>(to_size(-1, 24, "x")); }).value);
}

TEST(CheckedInt, TheRefusalNamesWhatAndTheValueAsRead) {
  const std::string where = "/case/DAT3.DAT, line 7: period start year";
  // The message shows the value as it was read, not a converted one: the single 3.0e9f appears as
  // 3e+09, and the double below keeps its eleven digits.
  EXPECT_EQ(outcome([&] { return to_int(3.0e9f, where); }).message,
            where + " 3e+09 is beyond the whole numbers -2147483648 to 2147483647");
  EXPECT_EQ(outcome([&] { return to_int(-21474836491.0, where); }).message,
            where + " -21474836491 is beyond the whole numbers -2147483648 to 2147483647");
  // NaN has no place in relation to a range, so its message names no bounds; an infinity gets the
  // range message.
  EXPECT_EQ(outcome([&] { return to_int(kNaN, where); }).message, where + " NaN is not a number");
  EXPECT_EQ(outcome([&] { return to_int_rounded(-kInf, where); }).message,
            where + " -Infinity is beyond the whole numbers -2147483648 to 2147483647");
  EXPECT_EQ(outcome([] { return static_cast<long long>(to_size(-3, 400, "side count")); }).message,
            "side count -3 is outside 0 to 400");
}

TEST(CheckedInt, TheTwoPartSubjectGivesTheSameValueAndRefusalAsTheJoinedOne) {
  // A reader that names the record once and the field per check.
  const std::string at = "/case/DAT1.DAT, line 12";
  const std::string what = ": zenith angle";
  const std::string joined = at + what;
  // One row holds the same check in both forms. The two-part lambdas capture at and what by
  // reference, so those strings must outlive the rows.
  struct Row {
    const char* name;
    std::function<long long(std::string_view)> joinedCheck;
    std::function<long long()> twoPartCheck;
  };
  // Accepted and refused values are both present, since the two forms must agree on results as
  // well as on messages. As a single, 0.01f is slightly below the double 0.01, so it lies inside
  // its upper limit. The casts to long long just give the rows one result type.
  const std::vector<Row> rows = {
      {"to_int float within", [](std::string_view w) { return to_int(-7.9f, w); },
       [&] { return to_int(-7.9f, at, what); }},
      {"to_int float beyond", [](std::string_view w) { return to_int(3.0e9f, w); },
       [&] { return to_int(3.0e9f, at, what); }},
      {"to_int double NaN", [](std::string_view w) { return to_int(kNaN, w); }, [&] { return to_int(kNaN, at, what); }},
      {"in_range within", [](std::string_view w) { return in_range(5, -1, 5, w); },
       [&] { return in_range(5, -1, 5, at, what); }},
      {"in_range below", [](std::string_view w) { return in_range(-2, -1, 5, w); },
       [&] { return in_range(-2, -1, 5, at, what); }},
      {"real_in_range at the limit", [](std::string_view w) { return static_cast<long long>(real_in_range(0.01f, 0.0, 0.01, w) * 100); },
       [&] { return static_cast<long long>(real_in_range(0.01f, 0.0, 0.01, at, what) * 100); }},
      {"real_in_range above", [](std::string_view w) { return static_cast<long long>(real_in_range(181.0f, -180.0, 180.0, w)); },
       [&] { return static_cast<long long>(real_in_range(181.0f, -180.0, 180.0, at, what)); }},
      {"real_in_range NaN", [](std::string_view w) { return static_cast<long long>(real_in_range(static_cast<float>(kNaN), -1.0, 1.0, w)); },
       [&] { return static_cast<long long>(real_in_range(static_cast<float>(kNaN), -1.0, 1.0, at, what)); }},
  };
  for (const Row& r : rows) {
    const Outcome one = outcome([&] { return r.joinedCheck(joined); });
    const Outcome two = outcome(r.twoPartCheck);
    // The joined form is the reference here. Comparing the message too shows that at and what are
    // put together without an added separator.
    EXPECT_EQ(two.value, one.value) << r.name;
    EXPECT_EQ(two.message, one.message) << r.name;
  }
}

}  // namespace
