// The comfort indexes of a map: at every point of a regular grid over a
// horizontal plane of the room, the radiant terms a small flat sensor sees
// facing each of six directions, the operative temperature in each
// direction and globally, and Fanger's PMV and PPD (ISO 7730, with the net
// metabolic rate taken as at least 1 met). Direct sun enters through sun
// patches: the windows projected along the sun's rays onto the plane.
//
// Units: metres, degrees C (K where marked), W/m2; a radiant term is the
// fourth power of an absolute temperature (K^4).
#pragma once

#include "comfort/comfort_file.h"
#include "maps/room.h"
#include "maps/sun_patch.h"
#include "maps/view_factor.h"
#include "pmvmap/case_data.h"
#include "pmvmap/layout.h"
#include "pmvmap/settings.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pmv {

inline constexpr double kStefanBoltzmann = 5.67e-8;  // W/m2K4
inline constexpr double kClo = 0.155;                 // m2K/W per clo
inline constexpr double kMet = 58.15;                 // W/m2 per met

// The chosen hour, ready for the calculation.
struct HourData {
  double ta = 0;                      // air temperature, deg C
  double Eb = 0;                      // direct-sun term, K^4 (a beam, times the cosine of incidence)
  maps::Vec3 sun{};                   // unit vector towards the sun, site axes
  std::vector<double> radiant_term;   // per surface, K^4
  std::vector<double> transmittance;  // per surface, direct
};

// The hour's terms from its record: with hh = absorptivity / (emissivity x
// sigma) of the occupant, a surface's radiant term is (T + 273.15)^4 +
// hh x its radiation / its emissivity, and Eb = hh x the direct radiation.
HourData prepare_hour(const comfort::ComfortHourRecord& record, const maps::RoomModel& room,
                      const DiagramParameters& p);

// Reads the record of the parameters' day and hour from the case's
// Comfort.DDD; nothing, with the reason in *error, when it is missing.
std::optional<HourData> read_comfort_hour(ComfortCase& c, const DiagramParameters& p, std::string* error = nullptr);

// ---- The occupant ---------------------------------------------------------------

struct ClothingResult {
  double hc = 0;   // convective coefficient, W/m2K
  double tcl = 0;  // clothing surface temperature, K
  double fcl = 0;  // clothing area factor
  bool converged = false;  // false when the 150 passes ran out (the last estimate is used)
};
inline constexpr int kClothingPasses = 150;

// The clothing surface temperature for mean radiant temperature tr and air
// temperature ta (deg C), by the ISO 7730 iteration (absolute temperatures
// as deg C + 273), stopping at a change of at most 0.005 K or, after
// kClothingPasses passes, with the last estimate.
ClothingResult clothing_temperature(double tr, double ta, const DiagramParameters& p);

// PMV at tr and ta (deg C) with the clothing result.
double pmv_index(const ClothingResult& c, double tr, double ta, const DiagramParameters& p);
// PPD (%) of a PMV.
double ppd_of(double pmv);

// The temperature (deg C) of a small surface with the occupant's emissivity
// in radiative and convective balance with the radiant term X (K^4):
// T^4 + k (T - Ta) = X, k = hc / (emissivity x sigma), by Newton's method to
// a change of at most 0.005 K. `converged` is false when kOperativePasses
// ran out (or the terms are not finite).
struct OperativeResult {
  double t = 0;
  bool converged = false;
};
inline constexpr int kOperativePasses = 100;
OperativeResult operative_temperature(double hc, double ta, double X, int emissivityPercent);

// ---- Sun patches ----------------------------------------------------------------

struct SunPatch {
  maps::PlanQuad quad;  // metres in room axes, snapped to map pixels
  // Direct-sun terms (K^4) t_1..t_6 by sensor direction (index d - 1), and
  // t_7 their mean.
  std::array<double, maps::kDirectionCount> t{};
  double t_mean = 0;
};

// The patches of the hour's sun through the outdoor windows whose outer
// side faces the sun and whose bottom edge is above the plane at `levelCm`.
std::vector<SunPatch> build_sun_patches(const maps::RoomModel& room, const HourData& hour, int levelCm,
                                        const MapLayout& layout);

struct PatchHit {
  bool found = false;
  double t7 = 0;    // the patch's mean term
  double tkind = 0; // its term for the diagram kind (t_kind for 1..6, t_7 for 7..9)
};
// The first patch containing the plan point (X, Y) (metres).
PatchHit find_sun_patch(const std::vector<SunPatch>& patches, double X, double Y, int diagramKind);

// ---- The grid -------------------------------------------------------------------

// The values of a grid point, by their place in a GridPoint: the operative
// temperature a sensor facing each direction feels (directions 1..6: +x,
// +y, up, -x, -y, down), the global operative temperature, PMV and PPD, in
// the order of the diagram kinds 1..9; then the mean radiant term S and the
// radiant terms S_1..S_6 by direction (K^4).
enum GridElement : std::size_t {
  kOperativePlusX,
  kOperativePlusY,
  kOperativeUp,
  kOperativeMinusX,
  kOperativeMinusY,
  kOperativeDown,
  kGlobalOperative,
  kPmv,
  kPpd,
  kMeanRadiantTerm,
  kRadiantTermPlusX,
  kRadiantTermPlusY,
  kRadiantTermUp,
  kRadiantTermMinusX,
  kRadiantTermMinusY,
  kRadiantTermDown,
  kGridElementCount
};
using GridPoint = std::array<double, kGridElementCount>;

// The operative temperature and the radiant term facing direction d (1..6),
// and the value a diagram kind (1..9) maps.
constexpr GridElement operative_element(int d) {
  return static_cast<GridElement>(kOperativePlusX + static_cast<std::size_t>(d - 1));
}
constexpr GridElement radiant_term_element(int d) {
  return static_cast<GridElement>(kRadiantTermPlusX + static_cast<std::size_t>(d - 1));
}
constexpr GridElement kind_element(int kind) {
  return static_cast<GridElement>(kOperativePlusX + static_cast<std::size_t>(kind - 1));
}
// The grid value whose range sets each index's automatic scale.
inline constexpr std::array<GridElement, kIndexGroupCount> kGroupElements{kGlobalOperative, kPmv, kPpd};

struct ComfortGrid {
  int step = 0;     // map pixels between points
  int columns = 0;  // last point index along the room's x axis
  int rows = 0;     // last point index along its y axis
  std::vector<GridPoint> points;  // (columns + 1) x (rows + 1), row by row
  double element(int i, int j, GridElement e) const {
    return points[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns + 1) + static_cast<std::size_t>(i)][e];
  }
  GridPoint& at(int i, int j) {
    return points[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns + 1) + static_cast<std::size_t>(i)];
  }
};

// Lays the grid out for `step` pixels on the layout's plan.
ComfortGrid layout_grid(int step, const MapLayout& layout);

// Scale levels in hundredths of the index's unit, by IndexGroup.
struct ScaleLevels {
  std::array<int, kIndexGroupCount> minimum{};
  std::array<int, kIndexGroupCount> step{1, 1, 1};
};

struct GridSummary {
  // By IndexGroup: the range of the global operative temperature, PMV, PPD.
  std::array<double, kIndexGroupCount> value_minimum{}, value_maximum{};
  ScaleLevels automatic;
};

// The automatic levels of a value range m..Mx: step NINT(100 (Mx - m) / 9),
// at least 1, minimum NINT(100 m + step / 2); each kept within the int
// range (NaN gives step 1 and minimum 0).
void automatic_levels(double m, double mx, int& minimum, int& step);

// Called after every row with the points done and the points in all.
using Progress = std::function<void(int done, int total)>;

// Fills the grid for the hour (and the sun patches), returns the value
// ranges and the automatic scale levels.
GridSummary calculate_comfort_grid(ComfortGrid& grid, std::vector<SunPatch>& patches, const maps::RoomModel& room,
                                   const HourData& hour, const DiagramParameters& p, const MapLayout& layout,
                                   const Progress& progress = {});

// The index value at one point from its radiant terms: the global
// operative temperature for kind 7, PMV 8, PPD 9, the operative temperature
// facing direction d for kinds 1..6 (with S_d = directional).
double index_from_terms(int kind, double S, double directional, double ta, const DiagramParameters& p);

}  // namespace pmv
