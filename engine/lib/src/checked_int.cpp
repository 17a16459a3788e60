// The refusals of the checked whole-number conversions.
#include "enginelib/checked_int.h"

#include "enginelib/fortio.h"

#include <charconv>
#include <string>

namespace enginelib {

std::string line_of(const fortio::Units& units, int unit) {
  return units.fileOf(unit).string() + ", line " + std::to_string(units.recordNumber(unit));
}

namespace checked_detail {
namespace {

// The value in its shortest form, as the type it was read as; NaN and the
// infinities by name. Nothing here converts the value to a whole number.
std::string shown(double value, bool single) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  char buffer[40];
  // A value read as float is printed as float: 0.1f widened to double would show as
  // 0.10000000149011612 instead of 0.1. to_chars writes no terminating null, so the string is
  // built up to r.ptr.
  const auto r = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                        : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

// An empty name becomes "value", so that the message still has a subject.
std::string named(std::string_view what) { return what.empty() ? std::string("value") : std::string(what); }

}  // namespace

// NaN gets its own wording because it lies neither above nor below the limits, so naming a range
// would not explain the refusal.
void refuse(double value, bool single, std::string_view what, long long low, long long high) {
  const std::string rule = std::isnan(value) ? " is not a number"
                                             : " is beyond the whole numbers " + std::to_string(low) + " to " +
                                                   std::to_string(high);
  throw fortio::Error(fortio::Error::Kind::BadValue, named(what) + " " + shown(value, single) + rule);
}

void refuseWhole(long long value, std::string_view what, long long low, long long high) {
  throw fortio::Error(fortio::Error::Kind::BadValue, named(what) + " " + std::to_string(value) + " is outside " +
                                                         std::to_string(low) + " to " + std::to_string(high));
}

// The single flag applies to the refused value alone; the limits are doubles and are printed as
// such.
void refuseReal(double value, bool single, std::string_view what, double low, double high) {
  throw fortio::Error(fortio::Error::Kind::BadValue, named(what) + " " + shown(value, single) + " is outside " +
                                                         shown(low, false) + " to " + shown(high, false));
}

}  // namespace checked_detail
// Gives the fewest digits that read back as the same float. Unlike shown, it has no branch for NaN
// or the infinities, which get the spelling of to_chars.
std::string shortest_text(float value) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

}  // namespace enginelib
