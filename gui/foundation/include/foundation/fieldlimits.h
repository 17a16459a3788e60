// The ranges of the room's numbers that the engine input files and the
// engines' own fixed-width files hold. One table: the forms' checks, the
// readers of the case files and the contract tests all take their limits
// from here, so a value a form accepts is one every engine can read and
// write again.
//
// Where a number passes through an engine into a narrower field, the limit
// is that field's, computed back into the unit the user types: VASP writes
// every corner of every surface in feet as F7.2 into 1.DAT (-999.99 to
// 9999.99 ft), and Comfort copies every corner in metres into Comfort.GGG as
// F7.2 with a blank before it (-99.99 to 999.99 m). The narrower of the two
// bounds every coordinate and, through the corners, every dimension of the
// room.
#pragma once

#include "foundation/constructionlibs.h"
#include "foundation/helpers.h"
#include "foundation/numberlimits.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TORVE1::FieldLimits {

// A range as the parameter limits hold it (the decimals are not used here).
using Range = NumberLimit;

namespace detail {
constexpr double power10(int n) {
  double p = 1;
  for (int k = 0; k < n; ++k) p *= 10;
  return p;
}
// Whole hundredths towards zero, so the bound stays inside the field.
constexpr double hundredthsInward(double v) {
  const double h = v * 100;
  const auto whole = static_cast<long long>(h);  // truncates towards zero
  return static_cast<double>(whole) / 100;
}
}  // namespace detail

// The largest and smallest numbers that F w.d prints without asterisks.
constexpr double FieldHighest(int width, int decimals) {
  return detail::power10(width - decimals - 1) - 1 / detail::power10(decimals);
}
constexpr double FieldLowest(int width, int decimals) {
  return -(detail::power10(width - decimals - 2) - 1 / detail::power10(decimals));
}
constexpr Range FieldRange(int width, int decimals) { return {FieldLowest(width, decimals), FieldHighest(width, decimals)}; }

// VASP's length factor (metres to feet).
inline constexpr double kFeetPerMetre = 3.2808;

// X, Y and Z of every corner of an element, metres: VASP's F7.2 in feet and
// Comfort.GGG's F7.2 with its blank (an F6.2 number) in metres.
inline constexpr Range kVaspCorner{detail::hundredthsInward(FieldLowest(7, 2) / kFeetPerMetre),
                                   detail::hundredthsInward(FieldHighest(7, 2) / kFeetPerMetre)};
inline constexpr Range kComfortCorner = FieldRange(6, 2);
inline constexpr Range kCorner{kVaspCorner.low > kComfortCorner.low ? kVaspCorner.low : kComfortCorner.low,
                               kVaspCorner.high < kComfortCorner.high ? kVaspCorner.high : kComfortCorner.high};
// A dimension A to F of an element, metres: no element can be longer than
// the span of the corners (DAT1.DAT's F7.2 in metres is wider still).
inline constexpr Range kDimension{0, detail::hundredthsInward(kCorner.high - kCorner.low)};
// Zenith and azimuth, degrees (F10.2 of DAT1.DAT and 4.DAT).
inline constexpr Range kZenith{-180, 180};
inline constexpr Range kAzimuth{-360, 360};
// Volume numbers as stored (F5.2 of DAT1.DAT; VASP numbers volumes 1 to 9).
inline constexpr Range kFrontVolume{-1, 8};
inline constexpr Range kBackVolume{0, 8};
// Absorptance, transmittance and emittance, per cent (F5.2 of the fraction).
inline constexpr Range kPercent{0, 100};
inline constexpr Range kBackEmittance{1, 100};
// Shape list index 0 to 4 (shape codes 1 to 5).
inline constexpr Range kShapeIndex{0, 4};

// The quick room, whole centimetres; the boxes hold five digits. The room
// runs from the window wall (X = 0) back to X = -depth, so the corner field
// bounds its depth by the lowest corner, less one centimetre: VASP's pi of
// 3.14159 tilts a vertical wall by 2.7E-6, which sets the top of a back
// wall as high as the boxes allow (999.99 m) 2.7 mm further back.
inline constexpr Range kRoomCm{0, 99999};
inline constexpr int kRoomCornerDepthMaxCm = static_cast<int>(-kCorner.low * 100 + 0.5) - 1;
// The rooms the checks take lie well inside what the whole chain runs: the
// single-precision shadow polygons of VAK lose their area in rooms some
// hundreds of metres across, and VEZ's view factors stop converging in a
// room a hundred metres wide and high but only 30 cm deep. Every room of
// these sizes, from the least the checks take to the largest, runs.
inline constexpr int kRoomWidthMaxCm = 5000;
inline constexpr int kRoomHeightMaxCm = 2000;
inline constexpr int kRoomDepthMaxCm = 5000;
static_assert(kRoomDepthMaxCm <= kRoomCornerDepthMaxCm);
// The window, frame included, m2: the short-wave each surface of the room
// passes on in an hour goes into Kmfrtbas.DAT in W as F8.3, which a window
// of 70 m2 fills on a clear winter day in Stockholm.
inline constexpr double kWindowAreaMaxM2 = 40;

// The embrasure of the quick room's window, whole centimetres: VAK's
// shadow polygons of a reveal 90 m deep lose their area.
inline constexpr int kNicheDepthMaxCm = 999;

// The lengths of an exterior device (depth, arm radius, side and height
// distances, valance and panel heights), whole centimetres: a device that
// reaches 100 m beyond the window stops VAK's shadow polygons (one close or
// area error, by the sun's place), one of 10 m never does.
inline constexpr int kDeviceLengthMaxCm = 999;
// The slats of a facade blind or fixed slat screen, millimetres; the fixed
// screen's front strip is as high as a slat is wide.
inline constexpr int kSlatMaxMm = 999;
// The tilt of a fixed slat screen from the vertical, whole degrees: the
// window model takes a window with a venetian layer only while it is tilted
// less than 87.5 degrees.
inline constexpr int kFixedScreenTiltMaxDeg = 87;

// The site (F10.3 of DAT3.DAT; the ranges are the physical ones, well
// inside the field).
inline constexpr Range kLatitude{-90, 90};
inline constexpr Range kLongitude{-180, 180};
inline constexpr Range kTimeMeridian{-180, 180};
inline constexpr Range kRotation{-360, 360};
inline constexpr Range kYear{1901, 2099};
inline constexpr Range kMonth{1, 12};
inline constexpr Range kDay{1, 31};
inline constexpr Range kOutdoorTemperature{-70, 70};

// Wall layers (millimetres; DAT2.DAT writes centimetres as F10.3) and the
// opaque materials' properties (copied as text into DAT2.DAT, read by VORN,
// which needs each above 0).
inline constexpr Range kLayerThicknessMm{1, 99999};
inline constexpr Range kMaterialNumber{1, 99};
inline constexpr Range kConductivity{0.01, 500};
inline constexpr Range kSpecificHeat{0.01, 5000};
inline constexpr Range kDensity{0.01, 100000};

// The thermal thickness of a wall type, the sum over its layers of
// th sqrt(pi rho c / (24 lambda)) (th in m, c in Wh/(kg K)): VORN's gamma.
// Beyond about 101 VORN's response to the daily temperature swing
// underflows its single precision and it stops, so a wall type holds at
// most this much. VORN sets the air space (material 7) itself; it adds
// nothing worth counting.
inline constexpr Range kWallGamma{0, 100};
inline constexpr int kAirSpaceMaterial = 7;
double LayerGamma(double thicknessMm, double conductivity, double specificHeat, double density);
// The gamma of layers given as WALLS.LIB holds them, their materials
// looked up in rows 1..rows of the opaque-material table; a layer whose
// numbers or material cannot be read adds nothing.
double WallGamma(std::span<const WallLayer> layers, const OpaqueTable& materials, int rows);

// A numbered field of a file (a line, an attribute, a column) that must
// hold a number within `range` (a whole one when `whole`).
struct NumberField {
  int index;
  const char* what;
  Range range;
  bool whole;
};
// What is wrong with the field's text (TORVE1::FieldNumber's words), empty
// when it holds such a number.
std::string FieldProblem(std::string_view text, const NumberField& field);

// The simulation period VUNA runs: within one year, or into the next year
// ending in a month before the first one (at most twelve months).
bool PeriodAccepted(int firstYear, int firstMonth, int firstDay, int lastYear, int lastMonth, int lastDay);

// The corners VASP makes of an element, metres, in the global frame:
// shape index 0 rectangle, 1 triangle, 2 rectangle with a hole (its outline;
// the hole lies inside it), 3 four-sided and 4 five-sided polygon.
std::vector<std::array<double, 3>> ElementCorners(int shapeIndex, double zenithDeg, double azimuthDeg,
                                                 const std::array<double, 3>& origin,
                                                 const std::array<double, 6>& dimensions);

// Empty when every corner lies within kCorner; otherwise what is wrong
// ("corner 3: X = -100.2 m is not within -99.99 to 999.99 m").
std::string CornerProblem(const std::vector<std::array<double, 3>>& corners);

}  // namespace TORVE1::FieldLimits
