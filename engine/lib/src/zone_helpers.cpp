// Surface sides, plane shapes, window-side radiation and small text helpers.
#include "enginelib/zone_helpers.h"

#include "enginelib/fortio.h"
#include "enginelib/run.h"
#include "enginelib/runservices.h"
#include "platform/paths.h"
#include "platform/trim.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <string>

namespace enginelib {
namespace {

namespace fs = std::filesystem;

constexpr float kPiShape = 3.14159f;  // the shape reader's value of pi
// The emittance constants of the outer-face long-wave terms: the ground's
// long-wave reflectance and emittance (also the surroundings' emittance in
// the exterior layer's grey exchange).
constexpr float kGroundSkyReflectance = 0.1f;
constexpr float kGroundEmittance = 0.9f;
// Film conductance of the exterior layer, BTU/(h ft2 F).
constexpr float kOuterFilm = 3.8742f;
constexpr float kEdgeAllowance = 1.9f;
constexpr float kM2PerFt2 = 0.0929f;
constexpr int kKeywordLength = 80;
constexpr float kKeywordDefault = 10.0f;

float pow4(float x) { return x * x * x * x; }

// Shoelace area of a closed polygon, counter-clockwise positive.
float shoelace(std::span<const float> x, std::span<const float> y) {
  float twice = 0.0f;
  const std::size_t n = x.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    twice += x[i] * y[j] - x[j] * y[i];
  }
  return twice / 2.0f;
}

// Surfaces are numbered from 1, so surface 1 is entry 0. The check also catches 0, which would
// otherwise wrap to a huge index.
const NetworkSurface& surface_of(const NodeNetwork& network, int surface) {
  if (surface < 1 || surface > static_cast<int>(network.surfaces.size())) {
    stop(" Window surface " + std::to_string(surface) + " is not in the node network (" +
         std::to_string(network.surfaces.size()) + " surfaces)");
  }
  return network.surfaces[static_cast<std::size_t>(surface - 1)];
}

const RoomNode& node_of(const NodeNetwork& network, int node) {
  if (node < 1 || node > static_cast<int>(network.nodes.size())) {
    stop(" Room node " + std::to_string(node) + " is not in the node network (" +
         std::to_string(network.nodes.size()) + " nodes)");
  }
  return network.nodes[static_cast<std::size_t>(node - 1)];
}

const std::array<float, 2>& hour_row(const std::array<std::array<float, 2>, kHoursPerDay>& table, int hour) {
  if (hour < 1 || hour > kHoursPerDay) stop(" Window solar table asked for hour " + std::to_string(hour) + ", must be 1 to 24");
  return table[static_cast<std::size_t>(hour - 1)];
}

// The diffuse value and sky factor of one window side.
std::pair<float, float> side_diffuse(const NodeNetwork& network, const NetworkSurface& s, int which, int side,
                                     const ShadingDiffuseValue& shading_diffuse_value) {
  // A node number above 0 means the side faces a room: its diffuse value is the sum of that node's
  // interreflection terms and it sees no sky. Otherwise the side is outdoors and the shading
  // callback supplies the value.
  const int node = s.node[static_cast<std::size_t>(which)];
  if (node > 0) {
    const auto& terms = node_of(network, node).interreflection;
    return {std::accumulate(terms.begin(), terms.end(), 0.0f), 0.0f};
  }
  if (!shading_diffuse_value) stop(" Diffuse radiation of an outdoor window side asked for without the shading module");
  // A shaded fraction of 0.3 leaves a sky factor of 0.7.
  const float sky = 1.0f - s.shaded_fraction[static_cast<std::size_t>(which)];
  return {shading_diffuse_value(side) * s.solar_table_factor, sky};
}

}  // namespace

// Sides come in pairs, odd first: 5 gives 6 and 6 gives 5.
int opposite_side(int side) { return side % 2 != 0 ? side + 1 : side - 1; }

// Reduces a shape to a width and a height whose product is its area. The meaning of the six
// dimensions changes with the shape code. A flag of 0 or less returns the empty result, without a
// tilt.
ShapeDimensions shape_dimensions(int flag, float shape_code, float tilt_deg, const std::array<float, 6>& d) {
  ShapeDimensions r;
  if (flag <= 0) return r;
  r.tilt_rad = tilt_deg / 180.0f * kPiShape;
  const float d1 = d[0], d2 = d[1], d3 = d[2], d4 = d[3], d5 = d[4], d6 = d[5];
  if (shape_code == 1.0f) {
    r.width = d1;
    r.height = d2;
  } else if (shape_code == 2.0f) {
    r.width = d1;
    // Half of d3 makes width times height equal to a triangle's area with base d1 and height d3.
    r.height = 0.5f * d3;
  } else if (shape_code == 3.0f) {
    // Here the dimensions are two opposite corners, so width and height are differences of
    // coordinates.
    r.width = d6 - d4;
    r.height = d5 - d3;
  } else if (shape_code == 4.0f) {
    const std::array<float, 4> x{0.0f, d1, d2, d4};
    const std::array<float, 4> y{0.0f, 0.0f, d3, d5};
    r.width = d1;
    // The mean height over the base. With d1 = 4 and upper corners (3,2) and (1,2) the area is 6,
    // so the height is 1.5. The absolute value makes the corner direction irrelevant, and a zero
    // base skips the division.
    r.height = d1 != 0.0f ? std::fabs(shoelace(x, y)) / d1 : 0.0f;
  } else if (shape_code == 5.0f) {
    const std::array<float, 5> x{0.0f, d2, d1, d3, d4};
    const std::array<float, 5> y{0.0f, 0.0f, d5, d6, d6};
    r.width = d1;
    r.height = d1 != 0.0f ? std::fabs(shoelace(x, y)) / d1 : 0.0f;
  } else {
    // An unknown code also drops the tilt set above.
    r = ShapeDimensions{};
  }
  return r;
}

std::optional<float> window_hour_irradiance(const WindowSolarTables& tables, int hour, int flag, float incidence,
                                            float direct_normal_btu) {
  const auto& row = hour_row((flag & 1) != 0 ? tables.first : tables.second, hour);
  // Without this the comparison below would be false for NaN and quietly choose the second column.
  if (std::isnan(incidence)) return std::nullopt;
  return (incidence >= 0.0f ? row[0] : row[1]) * direct_normal_btu;
}

// Differs from window_hour_irradiance in two ways: it uses the first table whatever the flag, and
// an incidence that is NaN takes the second column instead of giving no value.
float window_hour_irradiance_early(const WindowSolarTables& tables, int hour, float incidence,
                                   float direct_normal_btu) {
  const auto& row = hour_row(tables.first, hour);
  return direct_normal_btu * (incidence >= 0.0f ? row[0] : row[1]);
}

WindowSideDiffuse window_side_diffuse(const NodeNetwork& network, int surface,
                                      const ShadingDiffuseValue& shading_diffuse_value) {
  const NetworkSurface& s = surface_of(network, surface);
  // Surface 3 has sides 5 and 6, and opposite_side finds the second from the first.
  const int side1 = 2 * surface - 1;
  WindowSideDiffuse r;
  std::tie(r.diffuse_side1, r.sky_factor_side1) = side_diffuse(network, s, 0, side1, shading_diffuse_value);
  std::tie(r.diffuse_side2, r.sky_factor_side2) =
      side_diffuse(network, s, 1, opposite_side(side1), shading_diffuse_value);
  return r;
}

// The table holds all x coordinates first and all y coordinates from kMaxPolygonCorners on,
// whatever n is. The sign is kept, so corners listed clockwise give a negative area.
float corner_polygon_area(std::span<const float, 2 * kMaxPolygonCorners> corners, int n) {
  if (n < 0 || n > kMaxPolygonCorners) {
    stop(" Polygon with " + std::to_string(n) + " corners, the corner table holds 0 to " +
         std::to_string(kMaxPolygonCorners));
  }
  if (n == 0) return 0.0f;
  const auto count = static_cast<std::size_t>(n);
  return shoelace(corners.subspan(0, count), corners.subspan(kMaxPolygonCorners, count));
}

WindowBoundaryTermsEarly window_boundary_terms_early(const NodeNetwork& network, int surface,
                                                     float outdoor_temperature_f, float outer_emittance) {
  const NetworkSurface& s = surface_of(network, surface);
  WindowBoundaryTermsEarly b;
  if (s.node[0] > 0) {
    const NodeSums other = node_other_couplings(network, s.node[0], s.coupling_position[0]);
    // The window's own coefficient plus the other couplings of the node it faces; the source below
    // is the matching sum of coefficient times temperature. An outdoor side has no node and takes
    // its source from outdoor_side_source.
    b.side1_coupling = s.coefficient[0] + other.conductance;
    b.side1_source = s.coefficient[0] * node_of(network, s.node[0]).temperature_f + other.weighted_temperature;
  } else {
    b.side1_coupling = s.coefficient[0];
    b.side1_source = outdoor_side_source(network, s, outdoor_temperature_f, outer_emittance);
  }
  NodeSums other;
  if (s.node[1] > 0) other = node_other_couplings(network, s.node[1], s.coupling_position[1]);
  b.side2_coupling = other.conductance + s.coefficient[1];
  b.side2_weighted_sum = other.weighted_temperature;
  // With coefficient 2, other conductances 3 and a weighted sum of 300 the coupling is 5 and the
  // ratio 2 x 300 / 5 = 120. A side with no coupling at all gives 0 instead of a division by zero.
  b.side2_ratio = b.side2_coupling != 0.0f ? s.coefficient[1] * other.weighted_temperature / b.side2_coupling : 0.0f;
  return b;
}

namespace {

// The outer face's long-wave gain with the exterior layer filling `layer`
// of its hemisphere; the rest, 1 - g - f - layer, sees the outdoor
// surroundings at the air temperature.
float outer_longwave(const OuterLongwaveInputs& in, float layer) {
  const float sigma = kStefanBoltzmannBtu;
  const float f = in.ground_factor;
  const float g = in.sky_factor;
  const float ts4 = pow4(in.sky_temperature_f + kRankineOffset);
  const float taR = in.outdoor_temperature_f + kRankineOffset;
  const float ta4 = pow4(taR);
  const float scale = sigma * in.outer_emittance * in.area;
  // Sky; ground: its reflection of the sky (reflectance 0.1) and its own
  // emission (emissivity 0.9) at the air temperature.
  const float open = g * ts4 + f * (kGroundSkyReflectance * ts4 + kGroundEmittance * ta4);
  // With sky 0.4, ground 0.5 and layer 0.05, 0.05 remains. Factors that add up to more than 1
  // leave nothing, never a negative share.
  const float rest = std::max(0.0f, 1.0f - g - f - layer);
  // Outside product mode the layer is taken to be at air temperature, like the surroundings, so
  // its own properties are not used.
  if (!in.product_mode) return scale * (open + (layer + rest) * ta4);
  // The exterior layer's temperature from its balance of absorbed
  // irradiance, film convection and linearised radiation to sky (0.4) and
  // surroundings (0.6, grey exchange with emittance 0.9).
  const float a = in.outer_layer_absorptance;
  const float t = in.outer_layer_emittance;
  // Exchange factor of two grey surfaces: emittances of 0.9 on both sides give about 0.82. An
  // emittance of 0 would divide by zero and exchanges nothing anyway.
  const float w = t > 0.0f ? 1.0f / (1.0f / kGroundEmittance - 1.0f + 1.0f / t) : 0.0f;
  // The slope of sigma T^4 is 4 sigma T^3; this is twice that, taken at the absolute air
  // temperature.
  const float k = 8.0f * sigma * taR * taR * taR;
  const float ta = in.outdoor_temperature_f;
  const float tsF = in.sky_temperature_f;
  const float layerR =
      (a * in.irradiance + kOuterFilm * ta + k * (0.6f * w * ta + 0.4f * t * tsF)) / (k * (0.6f * w + 0.4f * t) + kOuterFilm) +
      kRankineOffset;
  // The layer emits with its emittance at its own temperature, and the remaining 1 - t counts as
  // radiation at air temperature. At emittance 0 the layer is thus no different from the
  // surroundings.
  return scale * (open + (t * pow4(layerR) + (1.0f - t) * ta4) * layer + rest * ta4);
}

}  // namespace

// Gives the layer everything that sees neither sky nor ground, which leaves no rest for the
// surroundings.
float window_longwave_outer(const OuterLongwaveInputs& in) {
  return outer_longwave(in, std::max(0.0f, 1.0f - in.sky_factor - in.ground_factor));
}

// The closed formula for two equal rectangles directly opposite each other, w by h at distance d.
// With w = h = d it gives about 0.2.
float parallel_rectangles_view_factor(float w, float h, float d) {
  // The negated comparisons also send NaN sizes here.
  if (!(w > 0.0f) || !(h > 0.0f)) return 0.0f;
  if (!(d > 0.0f)) return 1.0f;  // touching: all of one face sees the other
  // Double precision matters when the distance is large against the sides: the terms of the
  // formula then nearly cancel, and the result is divided by a small product.
  const double x = static_cast<double>(w) / d;
  const double y = static_cast<double>(h) / d;
  const double x2 = x * x, y2 = y * y;
  const double sx = std::sqrt(1.0 + x2), sy = std::sqrt(1.0 + y2);
  const double f = 2.0 / (std::numbers::pi * x * y) *
                   (std::log(std::sqrt((1.0 + x2) * (1.0 + y2) / (1.0 + x2 + y2))) + x * sy * std::atan(x / sy) +
                    y * sx * std::atan(y / sx) - x * std::atan(x) - y * std::atan(y));
  return static_cast<float>(f);
}

float window_longwave_outer_device(const OuterLongwaveInputs& in, const ExteriorDeviceView& device,
                                   bool device_in_place) {
  if (!device_in_place) return window_longwave_outer(in);
  const float windowM2 = in.area * kM2PerFt2;
  float d = 0.0f;
  if (windowM2 > 0.0f) {
    const float fDevice = parallel_rectangles_view_factor(device.width_m, device.height_m, device.distance_m);
    // Reciprocity turns the device's view of the window into the window's view of the device by
    // the ratio of areas, both in m2. With equal areas and a view factor of 0.3 the share is 1.9 x
    // 0.3 = 0.57.
    d = kEdgeAllowance * fDevice * device.width_m * device.height_m / windowM2;
  }
  // The edge allowance can push the share too high, so it is held to the part of the hemisphere
  // that sky and ground leave free.
  return outer_longwave(in, std::clamp(d, 0.0f, std::max(0.0f, 1.0f - in.sky_factor - in.ground_factor)));
}

// Looks up one number in a file of fixed-length entries; the first entry with the keyword decides.
// The default of 10 is returned if the file or the keyword is missing, or if the value line yields
// no number. Case does not matter in the comparison.
float keyword_value(EngineRun& run, const fs::path& file, std::string_view keyword) {
  float value = kKeywordDefault;
  if (!platform::resolve(file)) return value;
  int unit = 0;
  if (!free_unit(run, unit)) stop(" No free file unit (11-99) to read " + file.string());
  run.units.open(unit, file, fortio::Status::Old);
  // A keyword compares on its first kKeywordLength characters, trailing blanks left out.
  auto trimmed = [](const std::string& s) {
    return std::string(platform::trimRightView(std::string_view(s).substr(0, kKeywordLength), platform::kBlanks));
  };
  // Each entry of the file is five lines: the keyword first, its value on the fourth.
  enum EntryLine : std::size_t { kKeywordLine = 0, kValueLine = 3, kEntryLines = 5 };
  const std::string wanted = trimmed(lower_case_nordic(keyword));
  try {
    for (;;) {
      std::array<std::string, kEntryLines> record;
      bool complete = true;
      for (auto& line : record) {
        auto r = run.units.readRecord(unit);
        if (!r) {
          complete = false;
          break;
        }
        line = std::move(*r);
      }
      // An entry cut short by the end of the file is ignored, even if its keyword would match.
      if (!complete) break;
      if (trimmed(lower_case_nordic(record[kKeywordLine])) == wanted) {
        // All five lines have been read by now, so the value on the fourth is one line back from
        // the unit's record number.
        fortio::ListReader reader(record[kValueLine], file.string() + " line " + std::to_string(run.units.recordNumber(unit) - 1));
        if (auto v = reader.optReal()) value = *v;
        break;
      }
    }
  } catch (const fortio::Error& e) {
    // Closed by hand on this path too, before a rethrow could leave the unit occupied.
    run.units.close(unit);
    if (e.kind() != fortio::Error::Kind::EndOfFile) throw;
    return value;
  }
  run.units.close(unit);
  return value;
}

// Works byte by byte and keeps the length. Bytes other than A to Z and the three handled below
// pass through unchanged.
std::string lower_case_nordic(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Where char is signed, the codes above 0x7F would be negative and never equal the constants
    // below.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') c = static_cast<char>(b - 'A' + 'a');
    else if (b == 0x8F) c = static_cast<char>(0x86);  // Å
    else if (b == 0x8E) c = static_cast<char>(0x84);  // Ä
    else if (b == 0x99) c = static_cast<char>(0x94);  // Ö
  }
  return out;
}

}  // namespace enginelib
