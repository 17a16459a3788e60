// Small helpers around surfaces and windows: the two sides of a surface,
// the equivalent width and height of a plane shape, the solar radiation on
// a window's two sides, and a few long-wave and text helpers.
//
// Sides 2k-1 (outer) and 2k belong to surface k. The engine's network and
// solar data are passed in as the structs of shading_control.h. Irradiances
// are BTU/(h ft2), temperatures degrees F.
#pragma once

#include "enginelib/shading_control.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace enginelib {

struct EngineRun;

// The other side of the same surface: n + 1 for odd n, n - 1 for even n.
int opposite_side(int side);

struct ShapeDimensions {
  float width = 0.0f;
  float height = 0.0f;
  float tilt_rad = 0.0f;
};

// The equivalent width and height of a plane element by its shape code:
// 1 rectangle (d1 x d2), 2 triangle (d1, half of d3), 3 (d6 - d4, d5 - d3),
// 4 the quadrilateral (0,0) (d1,0) (d2,d3) (d4,d5) and 5 the pentagon
// (0,0) (d2,0) (d1,d5) (d3,d6) (d4,d6) as width d1 and height area / d1
// (0 when d1 is 0). A flag of 0 or less, or any other code, gives zeros.
// The tilt is tilt / 180 x 3.14159.
ShapeDimensions shape_dimensions(int flag, float shape_code, float tilt_deg, const std::array<float, 6>& d);

// A window's two hourly solar tables, each with an outer- and an inner-side
// value per hour.
struct WindowSolarTables {
  std::array<std::array<float, 2>, kHoursPerDay> first{};   // [hour - 1][0 outer, 1 inner]
  std::array<std::array<float, 2>, kHoursPerDay> second{};
};

// The direct solar value on the window for hour 1..24: table `first` when
// bit 0 of flag is set, else `second`; the outer side for an incidence value
// of 0 or more, the inner side for a negative one; times the hour's direct
// normal irradiance. Nothing when the incidence value is not a number (the
// caller keeps its value).
std::optional<float> window_hour_irradiance(const WindowSolarTables& tables, int hour, int flag, float incidence,
                                            float direct_normal_btu);

// As window_hour_irradiance on the first table, without the flag; an
// incidence value that is not a number reads the inner side.
float window_hour_irradiance_early(const WindowSolarTables& tables, int hour, float incidence,
                                   float direct_normal_btu);

struct WindowSideDiffuse {
  float diffuse_side1 = 0.0f;
  float diffuse_side2 = 0.0f;
  float sky_factor_side1 = 0.0f;
  float sky_factor_side2 = 0.0f;
};

// The diffuse incident value per unit area of a side from the shading
// module (shading_diffuse_value), called with the side number.
using ShadingDiffuseValue = std::function<float(int side)>;

// Diffuse solar on window surface s's two sides: facing a room node, the
// sum of the node's inter-reflection terms and sky factor 0; facing
// outdoors, sky factor 1 - the side's shaded fraction and the shading
// module's value for the side x the surface's solar-table factor.
WindowSideDiffuse window_side_diffuse(const NodeNetwork& network, int surface,
                                      const ShadingDiffuseValue& shading_diffuse_value);

inline constexpr int kMaxPolygonCorners = 10;

// The signed area (counter-clockwise positive) of a polygon of n corners,
// table: the 10 x-values then the 10 y-values. Stops when n is outside 0..10.
float corner_polygon_area(std::span<const float, 2 * kMaxPolygonCorners> corners, int n);

struct WindowBoundaryTermsEarly {
  float side1_coupling = 0.0f;
  float side2_coupling = 0.0f;  // the side-2 node's other couplings plus the surface's own coefficient
  float side1_source = 0.0f;    // with the sky term on an outdoor side
  float side2_weighted_sum = 0.0f;  // coupling-weighted neighbour temperatures of the side-2 node
  float side2_ratio = 0.0f;     // own coefficient x weighted sum / side-2 coupling (0 when that is 0)
};
WindowBoundaryTermsEarly window_boundary_terms_early(const NodeNetwork& network, int surface,
                                                     float outdoor_temperature_f, float outer_emittance);

// The long-wave gain of the window's outer face, BTU/h: sigma eps A times
// the black-body irradiance of what the face sees, with g its sky share, f
// its ground share (the ground reflects 0.1 of the sky and emits 0.9 at the
// air temperature) and the rest of the hemisphere at the air temperature:
// (0.1 f + g)(Ts + 460)^4 + (0.9 f + 1 - g - f)(Ta + 460)^4, which is
// (0.1 f + g)(Ts + 460)^4 + 0.9 (1 - g)(Ta + 460)^4 for f + g = 1. In
// product mode the rest, 1 - g - f, is the exterior layer, whose
// temperature is solved from its absorbed irradiance first (see the .cpp).
// With sky, ground and air at one temperature the face receives sigma T^4.
struct OuterLongwaveInputs {
  float area = 0.0f;               // the surface's factor of the engine's tables, ft2
  float outer_emittance = 0.0f;    // the window's outer face
  float ground_factor = 0.0f;      // f
  float sky_factor = 0.0f;         // g
  float sky_temperature_f = 0.0f;
  float outdoor_temperature_f = 0.0f;
  float irradiance = 0.0f;         // on the outer face, BTU/(h ft2)
  bool product_mode = false;
  float outer_layer_absorptance = 0.0f;
  float outer_layer_emittance = 0.9f;
};
float window_longwave_outer(const OuterLongwaveInputs& in);

// An exterior device in front of the window, metres.
struct ExteriorDeviceView {
  float width_m = 0.0f;
  float height_m = 0.0f;
  float distance_m = 0.0f;
};

// View factor between two directly opposed parallel rectangles of w x h at
// distance d (Hottel; Incropera, Fundamentals of Heat and Mass Transfer,
// table 13.2).
float parallel_rectangles_view_factor(float w, float h, float d);

// As window_longwave_outer; with `device_in_place` the exterior layer's
// share is taken from the device: 1.9 (edge allowance) x the rectangle view
// factor x the device area over the window area (0.0929 m2 per ft2),
// limited to 1 - g - f; what the device leaves of that share sees the air
// temperature.
float window_longwave_outer_device(const OuterLongwaveInputs& in, const ExteriorDeviceView& device,
                                   bool device_in_place);

// The value of a keyword in a file of five-line records: line 1 the
// keyword (compared lower-cased, 80 characters), line 4 the value. 10.0 when
// the file, the keyword or a value on that line is missing.
float keyword_value(EngineRun& run, const std::filesystem::path& file, std::string_view keyword);

// The text with A-Z and the capitals of code page 850 0x8F, 0x8E, 0x99
// (Å, Ä, Ö) lower-cased to a-z, 0x86, 0x84, 0x94; every other byte stays.
std::string lower_case_nordic(std::string_view text);

}  // namespace enginelib
