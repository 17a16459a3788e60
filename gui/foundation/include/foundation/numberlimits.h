// The limits of the numbers the parameter forms store in the case files and
// the engines read back from their input files: the range a form's check
// allows and the decimals the engine's field keeps. The forms' checks, the
// readers of the case files and the writer-reader tests use these same
// constants.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace TORVE1 {

struct NumberLimit {
  static constexpr int kAnyDecimals = -1;
  double low = 0;
  double high = 0;
  // The decimals the engine's field keeps; kAnyDecimals for a number the
  // engine reads free-format as a single-precision real.
  int decimals = kAnyDecimals;
};

namespace CaseLimits {
// GENPARS.INP, copied into DAT4.DAT's free-format ground and film line.
inline constexpr NumberLimit Reflectivity{0, 100};     // %
inline constexpr NumberLimit SoilResistance{0.01, 999};  // m2K/W
inline constexpr NumberLimit FilmCoefficient{0.01, 999};  // W/m2K
// Loops of the first day: DAT4.DAT F10.0, read as a whole number.
inline constexpr NumberLimit Loops{1, 99, 0};
// FORCEVEN.INP flows (l/s): DAT4.DAT F10.2 records.
inline constexpr NumberLimit Flow{-1500, 1500, 2};
// ADVCONN.INP distance (m) and area (m2): DAT1.DAT F7.2 fields.
inline constexpr NumberLimit AdvectionDistance{0, 9999.99, 2};
inline constexpr NumberLimit AdvectionArea{0, 9999.99, 2};
// FLUIDS.INP fluid code: 1 air, 2 water, 3 rock (DAT1.DAT F7.2).
inline constexpr NumberLimit FluidCode{1, 3, 0};
// OUTPUT.INP: the output type and the ticks (-1 ticked, 0 not; readers take
// the absolute value).
inline constexpr NumberLimit OutputType{0, 2, 0};
inline constexpr NumberLimit OutputTick{-1, 1, 0};
}  // namespace CaseLimits

// The value of a typed number that passes a form's check: a plain decimal
// number (TORVE1::IsNumericText and IsPlainNumber), whose single-precision
// value lies within the limit's range, with no more decimals than the limit
// keeps. Nothing for any other text.
std::optional<double> LimitedNumber(std::string_view text, const NumberLimit& limit);

// "<low> - <high>" and, when the decimals are limited, ", a whole number" or
// ", at most N decimals": what a form's message says of the field.
std::string LimitText(const NumberLimit& limit);

// For readers of case files: the value when the field passes
// TORVE1::FieldNumber with the limit's range and keeps no more decimals than
// the limit; otherwise nothing, and `problem` says what is wrong.
std::optional<double> LimitedField(std::string_view text, const NumberLimit& limit, std::string_view what,
                                   std::string& problem);

}  // namespace TORVE1
