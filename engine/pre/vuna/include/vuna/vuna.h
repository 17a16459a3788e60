// VUNA, the insolation pre-processor: reads the site and period of DAT3.DAT,
// the side geometry and walls of 7.dat (VITO, enginelib/illumination_files.h)
// and the project's window library, and computes for the representative days
// of every month of the period (the 1st, 8th, 15th and 22nd, where their
// quarter of the month overlaps the period) the sun of each hour and the
// effective insolated area of every side with the shading device active and
// inactive. It writes them to 9.dat for VAK (enginelib/insolation_file.h),
// with its listing Vuna.lis and its section of Kmfrtbas.DAT.
//
// Units: feet and square feet in the building frame of 7.dat (x south
// turned by the case's rotation towards east, y 90 degrees further, z up);
// the listing shows square metres and cubic metres. Sides are numbered
// 1..N, wall w owning the odd side 2w-1 and the even side 2w; vectors below
// hold side s at [s-1] and wall w at [w-1]. Hour h (1..24) is the hour that
// ends at h o'clock local standard time.
//
// Everything is single precision, with the constants the sun and area
// routines have always used (pi 3.14159, 0.01745 per degree of rotation).
#pragma once

#include "enginelib/glazing_tables.h"
#include "enginelib/illumination_files.h"
#include "enginelib/run.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vuna {

inline constexpr std::string_view kProgramName = "Vuna";
inline constexpr std::string_view kVersion = "v4.0   ";
inline constexpr std::string_view kListingName = "Vuna.lis";
inline constexpr int kHours = 24;
inline constexpr int kQuartersPerMonth = 4;

inline constexpr float kPi = 3.14159f;
inline constexpr float kRotationRadPerDeg = 0.01745f;  // the rotation's cosine and sine
inline constexpr float kDegPerRad = 57.295776f;        // profile angle
inline constexpr float kFacingLimit = 1.0e-6f;  // a side whose cosine is at most this gets no sun
inline constexpr float kEdgeTolerance = 1.0e-5f;  // a point this close to a polygon edge is inside
inline constexpr float kSqFtPerSqM = 10.764f;
inline constexpr float kCubicMetresPerCubicFoot = 0.028316846f;
// The halvings of the sunrise and sunset search; the search meets a lit
// instant long before this, since one end of the hour is lit.
inline constexpr int kSunEdgePasses = 60;

using Vec3 = std::array<float, 3>;

// ------------------------------------------------------------------ the sun

// Site of DAT3.DAT, degrees; longitudes east-positive.
struct Site {
  float rotationDeg = 0.0f;   // rotation of the building
  float latitudeDeg = 0.0f;
  float longitudeDeg = 0.0f;
  float meridianDeg = 0.0f;   // time meridian
};

// The constants of one representative day.
struct DaySun {
  int dayOfYear = 1;
  float equationOfTimeMin = 0.0f;    // minutes
  float timeCorrectionHours = 0.0f;  // solar time = clock time + this
  float declination = 0.0f;          // radians
  float sinLatitude = 0.0f;
  float cosLatitude = 0.0f;
};

// Gamma = (n - 1) 6.283184 / 365; E = 229.2 (0.000075 - 0.014615 cos 2G -
// 0.04089 sin 2G + 0.001868 cos G - 0.032077 sin G) minutes; time correction
// ((longitude - meridian) 4 + E) / 60 + 1E-5 hours; declination
// 0.4092794 cos((n - 172) 6.28318 / 365); the latitude through its
// colatitude (90 - latitude) 3.14159 / 180.
DaySun day_sun(int dayOfYear, const Site& site);

// The sine of the solar altitude at solar time t (hours).
float altitude_sine(const DaySun& day, float solarTime);

// The solar time that stands for hour h: the middle of the hour, or, in the
// hour of sunrise or sunset, the first of the halvings towards the lit end
// of the hour at which the sun is up.
float hour_solar_time(const DaySun& day, int hour);

// The unit vector towards the sun in the geographic frame (up, south, east);
// all three 0 when the sun is not above the horizon.
struct SunVector {
  float up = 0.0f;
  float south = 0.0f;
  float east = 0.0f;
};
SunVector sun_position(const DaySun& day, int hour);

// The sun vector in the building frame: X = south cos r + east sin r,
// Y = east cos r - south sin r, Z = up.
Vec3 building_sun(const SunVector& sun, float rotationDeg);

// The profile angle of the sun (degrees) for a surface with unit normal n,
// measured against the normal that faces the sun, in the plane through it
// and the surface's in-plane upward direction: atan of (S . up) / |S . n|.
// A horizontal surface, which has no upward direction, takes the angle
// against the building's x axis: atan(Z / X), 90 when that is negative.
float profile_angle_deg(const Vec3& normal, const Vec3& sun);

// True when the sun lies below the plane through the surface's normal and
// its horizontal in-plane axis (below a tilted window's normal plane); false
// for a horizontal surface.
bool sun_below_normal_plane(const Vec3& normal, const Vec3& sun);

// ----------------------------------------------------------------- period

// The period of DAT3.DAT with its values truncated to whole numbers.
struct PeriodDates {
  int startYear = 0, startMonth = 0, startDay = 0;
  int endYear = 0, endMonth = 0, endDay = 0;
};

// Accepted: within one year with the end month after the start month, or
// the same month with the end day not before the start day; or across one
// year end with the end month before the start month.
bool period_accepted(const PeriodDates& period);

// The message of a rejected period, one record per line.
std::vector<std::string> period_error_lines(const PeriodDates& period);

// --------------------------------------------------------- insolated areas

// Whether (u, v) lies in the polygon of a side (its corners' x and y):
// inside when the ray towards -u crosses the outline an odd number of
// times, or when the point lies on an edge (within 1E-5 in u).
bool inside_side_polygon(const enginelib::SideGeometry& side, float u, float v);

// The edges of a side's polygon as inside_side_polygon tests them: from
// corner c to the next, with its differences and ranges taken once.
struct PolygonEdge {
  float x1 = 0.0f, y1 = 0.0f, dx = 0.0f, dy = 0.0f;
  float lowX = 0.0f, highX = 0.0f, lowY = 0.0f, highY = 0.0f;
  bool level = false;    // both ends at one y
  bool upright = false;  // both ends at one x
};
std::vector<PolygonEdge> polygon_edges(const enginelib::SideGeometry& side);
// inside_side_polygon on the edges of polygon_edges.
bool inside_polygon_edges(std::span<const PolygonEdge> edges, float u, float v);

// A polygon of four edges, two level and two upright, that close a
// rectangle lowX..highX by lowY..highY (lowX < highX, lowY < highY):
// inside_rectangle gives what inside_polygon_edges gives on its edges.
struct PolygonRectangle {
  bool any = false;  // the edges form such a rectangle
  float lowX = 0.0f, highX = 0.0f, lowY = 0.0f, highY = 0.0f;
};
PolygonRectangle polygon_rectangle(std::span<const PolygonEdge> edges);
bool inside_rectangle(const PolygonRectangle& r, float u, float v);

// How side k lets the sun through to the sides behind it in the hour: an
// opaque side casts shadow; any other multiplies the light by its wall's
// direct transmittance with the shading active (on) and inactive (off).
struct SidePass {
  bool opaque = true;
  float on = 0.0f;
  float off = 0.0f;
};

// The sunlit areas of the sides for one sun direction. The corner and grid
// point positions of every side, and the band of its polygon, are computed
// once, when the object is made.
class SunlitAreas {
 public:
  explicit SunlitAreas(const std::vector<enginelib::SideGeometry>& sides);
  // The object refers to the sides it was made from; a copy made for a copy
  // of them is pointed at that copy here.
  void refer_to(const std::vector<enginelib::SideGeometry>& sides) { sides_ = &sides; }

  // ESUN and ESUNO of every side (ft2): over the side's grid points, the
  // product of the passes of the candidate sides whose polygon the ray to
  // the sun meets (0 when an opaque one does), times the grid-point area
  // and the side's cosine. A grid point on the sun's side of a candidate's
  // plane is not tested against it: its ray never reaches that plane.
  // cosi holds every side's cosine of incidence. A side whose cosine is at
  // most 1E-6 gets 0.
  void compute(std::span<const SidePass> pass, const Vec3& sun, std::span<const float> cosi, std::span<float> esun,
               std::span<float> esuno) const;

  // The candidates of side s (numbers from 1): the other sides whose back
  // faces the sun (cosine below -1E-6), with a corner at least 1E-6 in front
  // of s and with s having a corner more than 1E-6 in front of them.
  std::vector<int> candidates(int s, std::span<const float> cosi) const;

 private:
  // A polygon's band in its own frame: a point with v outside lowY..highY,
  // or u beyond beyondX, is outside it.
  struct PolygonBounds {
    bool any = false;  // the side has corners
    float lowY = 0.0f, highY = 0.0f, beyondX = 0.0f;
  };
  // The rectangle of a side's grid points in its own frame, in building
  // coordinates (corners in turn), and the largest distance of a grid
  // point from the origin (ft).
  struct GridBox {
    bool any = false;
    std::array<std::array<double, 3>, 4> corners{};
    double reach = 0.0;
  };
  // Per corner of a grid's rectangle, in double precision: a candidate's
  // un-normalised normal . (corner - the candidate's origin), and the
  // corner's offset from that origin along the candidate's v and u axes.
  // The sun's components along a candidate's u and v axes, in double
  // precision, as may_shade uses them: one per candidate and sun.
  struct SunAlongAxes {
    double u = 0.0, v = 0.0;
  };
  SunAlongAxes sun_along_axes(int k, const Vec3& sun) const;
  struct BoxAhead {
    std::array<double, 4> ahead{}, v{}, u{};
    // The sun-independent parts of may_shade's margin: the candidate's
    // normal size x (the grid's reach + the candidate's origin size), and
    // 1 + 5 reach + 2 origin size.
    double slantSize = 0.0, marginSize = 0.0;
  };
  // Whether the rays of some grid point of side s may meet candidate side k
  // (towardsSun: k's un-normalised normal . sun, as compute uses it). False
  // only when, by a margin far above the rounding of the point-wise test,
  // every grid point lies on the sun's side of k's plane, or its meeting
  // point lies outside k's band: then the point-wise test passes over k at
  // every grid point. boxAhead: facingBoxAhead_ of the pair; sun: the sun's
  // components along k's u and v axes (sun_along_axes).
  bool may_shade(int s, int k, const SunAlongAxes& sun, float towardsSun, const BoxAhead& boxAhead) const;
  // What compute's point-wise test takes of a candidate.
  struct Candidate {
    Vec3 origin, axisU, axisV;
    PolygonBounds bounds;
    PolygonRectangle rectangle;
    SidePass pass;
    const std::vector<PolygonEdge>* edges;
    const float* ahead;  // facingAhead_ of the pair
    float towardsSun;    // a . sun
  };
  // A side's grid point coordinates, each padded to a multiple of four.
  struct PointLanes {
    std::vector<float> x, y, z;
  };
  static void pass_lanes(const Candidate& cand, const PointLanes& lanes, const Vec3& sun, float* on, float* off,
                         std::int32_t* shadow);

  const std::vector<enginelib::SideGeometry>* sides_;
  std::vector<std::vector<Vec3>> corners_;  // [side - 1][corner]
  std::vector<std::vector<Vec3>> points_;   // [side - 1][grid point]
  std::vector<PolygonBounds> bounds_;       // [side - 1]
  std::vector<std::vector<PolygonEdge>> edges_;  // [side - 1]
  std::vector<PolygonRectangle> rectangles_;     // [side - 1]
  std::vector<GridBox> grid_boxes_;         // [side - 1]
  // [side - 1]: the other sides with a corner in front of s that have s in
  // front of them (the geometric part of candidates), in number order.
  std::vector<std::vector<int>> facing_;
  // [side - 1][index in facing_]: per grid point of s, the part of compute's
  // distance along the ray that does not depend on the sun (the candidate's
  // un-normalised normal . (point - its origin)), and the BoxAhead of the
  // grid's rectangle.
  std::vector<std::vector<std::vector<float>>> facingAhead_;  // padded as lanes_
  std::vector<PointLanes> lanes_;  // [side - 1]
  std::vector<std::vector<BoxAhead>> facingBoxAhead_;
};

// The enclosed volume of each volume 1..nv (ft3): |sum of AR (n . R)| / 3
// over the sides facing it.
std::vector<float> volume_sizes(const std::vector<enginelib::SideGeometry>& sides, int nv);

// ----------------------------------------------------------- daily summary

// The listing tables of one representative day: for the sides facing the
// outdoor air and then each volume, the sides' hourly effective areas, the
// volume's totals and its 24-hour average, in square metres. esun[s-1] are
// side s's 24 hourly areas (ft2); volumes the enclosed volumes (ft3). Where
// no side faces the volume (total area 0) the percentages are written as 0.
std::vector<std::string> insolation_tables(const std::vector<enginelib::SideGeometry>& sides,
                                           std::span<const std::array<float, kHours>> esun,
                                           const std::vector<float>& volumes);

// The kept sides: those whose wall has a material code other than 0, in
// side order (numbers from 1); a last side without a wall is not kept.
std::vector<int> kept_sides(const enginelib::SideGeometryBody& body);

// ------------------------------------------------------------ the program

// The whole program on the case folder of run.arguments, for runEngine.
void run_vuna(enginelib::EngineRun& run);
// The same with every input read and checked as run_vuna reads it (the
// curtain schedule of every month included), but without the run status,
// the sun and the sunlit areas of the days and what is made of them: for the
// fuzz targets, to which a whole run is too slow. What it writes stays on
// the units in memory (closeAll writes it out, discardAll drops it). With
// `library` (tables filled by
// read_window_library from the case's window library) the window library is
// not read again: the run borrows those tables and gives them back.
void read_vuna_input(enginelib::EngineRun& run, std::unique_ptr<enginelib::GlazingTables>* library = nullptr);

namespace detail {
struct State;
}

// read_vuna_input step by step on a state that can be copied (without its
// window library tables), for a fuzz target that prepares a case once and
// then runs only the steps that read one file. The steps, in the order
// read_vuna_input runs them: start (the window state, the files, the
// product check, the DAT4.DAT header), readLibraryAndDevices (the window
// library unless it was lent, the shading devices of a product run),
// readGeometry (7.dat), readSite (DAT3.DAT and the period check),
// setUpWalls (the windows registered, the day tables) and readMonths (the
// curtain schedules, without the sun and the areas).
class InputPass {
 public:
  InputPass();
  ~InputPass();
  InputPass(const InputPass& other);
  InputPass& operator=(const InputPass& other);

  // Exchanges the state's window library tables with `tables` (lend them,
  // and take them back).
  void lend(std::unique_ptr<enginelib::GlazingTables>& tables);
  void start(enginelib::EngineRun& run);
  // Opens on a new run the files start opens, for the steps after start on
  // a state prepared on another run; the comfort file is a scratch unit
  // there (what the steps write to it is dropped).
  void continueOn(enginelib::EngineRun& run);
  void readLibraryAndDevices(enginelib::EngineRun& run, bool readLibrary);
  void readGeometry(enginelib::EngineRun& run);
  void readSite(enginelib::EngineRun& run);
  void setUpWalls(enginelib::EngineRun& run);
  void readMonths(enginelib::EngineRun& run);

 private:
  std::unique_ptr<detail::State> st_;
};

}  // namespace vuna
