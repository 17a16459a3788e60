/*
 * Tests typed values and derives geometry and a wall figure from them. FieldProblem and
 * CornerProblem share one convention: an empty string means accepted, anything else is the message
 * to show. WallGamma looks up each layer's material by number and sums what LayerGamma gives for
 * it. ElementCorners turns a shape, its tilt and its azimuth into corner points, the form
 * CornerProblem takes. Nothing here keeps state between calls.
 */
#include "foundation/fieldlimits.h"

#include "foundation/helpers.h"
#include "platform/vbnum.h"

#include <cmath>

namespace TORVE1::FieldLimits {

// A period over New Year must end in the next year and in an earlier month than it began, so no
// calendar month occurs twice: November to February passes, November to November does not,
// whatever the days.
bool PeriodAccepted(int firstYear, int firstMonth, int firstDay, int lastYear, int lastMonth, int lastDay) {
  if (firstYear == lastYear) return firstMonth < lastMonth || (firstMonth == lastMonth && firstDay <= lastDay);
  return lastYear == firstYear + 1 && lastMonth < firstMonth;
}

std::string FieldProblem(std::string_view text, const NumberField& field) {
  std::string problem;
  if (FieldNumber(text, field.range.low, field.range.high, field.what, problem, field.whole)) return {};
  return problem;
}

double LayerGamma(double thicknessMm, double conductivity, double specificHeat, double density) {
  constexpr double kPi = 3.14159265358979;
  // Written as negated comparisons so that NaN is turned away as well as zero and negative values;
  // such a layer then adds nothing to the wall's sum.
  if (!(conductivity > 0) || !(specificHeat > 0) || !(density > 0) || !(thicknessMm > 0)) return 0;
  // Millimetres become metres first. 200 mm with conductivity 1, specific heat 1000 and density
  // 2400 gives 0.2 * sqrt(314159), about 112.
  return thicknessMm / 1000 * std::sqrt(kPi * density * specificHeat / (24 * conductivity));
}

double WallGamma(std::span<const WallLayer> layers, const OpaqueTable& materials, int rows) {
  double total = 0;
  for (const WallLayer& layer : layers) {
    const auto material = SafeVal(Trim(layer.material));
    const auto thickness = SafeVal(Trim(layer.thickness));
    if (!material || !thickness || std::lround(*material) == kAirSpaceMaterial) continue;
    // Materials are matched by the number in column 0, not by their position, and the first match
    // ends the search. Row 0 of the table is not read.
    for (int r = 1; r <= rows && r <= kMaxOpaqueMaterials; ++r) {
      const OpaqueRow& row = materials[static_cast<std::size_t>(r)];
      const auto number = SafeVal(Trim(row[0]));
      if (!number || std::lround(*number) != std::lround(*material)) continue;
      total += LayerGamma(*thickness, SafeVal(Trim(row[2])).value_or(0), SafeVal(Trim(row[3])).value_or(0),
                          SafeVal(Trim(row[4])).value_or(0));
      break;
    }
  }
  return total;
}

std::vector<std::array<double, 3>> ElementCorners(int shapeIndex, double zenithDeg, double azimuthDeg,
                                                 const std::array<double, 3>& origin,
                                                 const std::array<double, 6>& d) {
  // Points in the plane (along it, up its slope), as VASP lays them out.
  const double A = d[0], B = d[1], C = d[2], D = d[3], E = d[4], F = d[5];
  std::vector<std::array<double, 2>> points;
  switch (shapeIndex) {
    case 1: points = {{0, 0}, {A, 0}, {B, C}}; break;
    case 3: points = {{0, 0}, {A, 0}, {B, C}, {D, E}}; break;
    case 4: points = {{0, 0}, {B, 0}, {A, E}, {C, F}, {D, F}}; break;
    default: points = {{0, 0}, {A, 0}, {A, B}, {0, B}}; break;
  }
  constexpr double kPi = 3.14159;  // VASP's
  // Measured from the vertical: zenith 90 gives zp = 0 and an up vector of (0, 0, 1), a wall,
  // while zenith 0 makes up horizontal. A 4 by 3 rectangle at the origin with zenith 90 and
  // azimuth 0 has its third corner at (0, 4, 3).
  const double zp = (zenithDeg - 90.0) * kPi / 180.0;
  const double a = azimuthDeg * kPi / 180.0;
  const double cz = std::cos(zp), sz = std::sin(zp), ca = std::cos(a), sa = std::sin(a);
  const std::array<double, 3> along{-sa, ca, 0.0};
  const std::array<double, 3> up{ca * sz, sa * sz, cz};
  std::vector<std::array<double, 3>> corners;
  for (const auto& p : points) {
    std::array<double, 3> c{};
    for (std::size_t k = 0; k < 3; ++k) c[k] = origin[k] + along[k] * p[0] + up[k] * p[1];
    corners.push_back(c);
  }
  return corners;
}

std::string CornerProblem(const std::vector<std::array<double, 3>>& corners) {
  static constexpr const char* kAxis[] = {"X", "Y", "Z"};
  for (std::size_t i = 0; i < corners.size(); ++i)
    for (std::size_t k = 0; k < 3; ++k) {
      // To the millimetre: the single-precision values and the frame's
      // rounding stay within it, and it stays within the field's last
      // hundredth of a foot at both bounds.
      const double v = std::round(corners[i][k] * 1e3) / 1e3;
      // NaN fails both comparisons and is therefore reported. The first corner value out of range
      // ends the check.
      if (v >= kCorner.low && v <= kCorner.high) continue;
      return "corner " + std::to_string(i + 1) + ": " + kAxis[k] + " = " + RangeNumberText(std::round(v * 100) / 100) +
             " m is not within " + RangeNumberText(kCorner.low) + " to " + RangeNumberText(kCorner.high) + " m";
    }
  return {};
}

}  // namespace TORVE1::FieldLimits
