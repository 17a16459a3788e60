// The state of one run of the thermal-load simulation engine.
//
// Everything the frame, the readers, the hourly balance, the node solver,
// the solar work and the result writers share lives in one Model that the
// run owns (no globals). Indexing: volumes, walls, sides and nodes keep the
// engine's own numbers from 1 (entry 0 of each table is unused); hours run
// 1..24 and are stored at [hour - 1].
//
// Numbering. Walls w = 1..NW are the walls 6.DAT and 8.DAT keep (kind not 0),
// in their order; wall w owns the sides 2w-1 (first side, outer, a window's
// outdoor side) and 2w. The thermal network has the air nodes 1..NV, then
// per wall the node of its first side, the internal nodes of a kind-1 wall
// and the node of its second side; node N+1 is the outdoor air of the hour,
// node N+2 the daily mean outdoor temperature.
//
// Units inside the engine: feet, ft2, ft3, degrees F (Rankine = F + 460 in
// the radiation terms), BTU/h, BTU/(h F), BTU/(h ft2). Input and reports SI.
#pragma once

#include "enginelib/control_schedule.h"
#include "enginelib/deep_copy_ptr.h"
#include "enginelib/blind_optics.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/hvac.h"
#include "enginelib/illumination_files.h"
#include "enginelib/insolation_file.h"
#include "enginelib/run.h"
#include "enginelib/shading_control.h"
#include "enginelib/shading_geometry.h"
#include "enginelib/wall_network_file.h"
#include "enginelib/window_registry.h"
#include "enginelib/window_state.h"
#include "enginelib/zone_helpers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vak {

inline constexpr int kMaxVolumes = 9;
inline constexpr int kMaxSpaces = kMaxVolumes + 1;  // fan model: the volumes and the outdoors
inline constexpr int kMaxSides = 400;
inline constexpr int kMaxWalls = 200;
inline constexpr int kMaxNodes = 2410;
inline constexpr int kMaxVolumeSides = 27;
inline constexpr int kHours = 24;
inline constexpr int kMaxOutputColumns = 50;

// Constants of the engine.
inline constexpr float kPi = 3.14159f;
using enginelib::kStefanBoltzmannBtu;  // BTU/(h ft2 R4)
using enginelib::kRankineOffset;  // degrees F to degrees Rankine
inline constexpr float kBtuhToW = 0.29307f;       // W per BTU/h
inline constexpr float kWToBtuh = 3.412f;         // BTU/h per W
inline constexpr float kWm2PerBtu = 3.15469f;     // W/m2 per BTU/(h ft2)
inline constexpr float kFilmToImperial = 0.1761f; // W/(m2 K) -> BTU/(h ft2 F)
inline constexpr float kResistanceToImperial = 0.17611f;  // m2K/W -> h ft2 F/BTU by division
inline constexpr float kLitresPerCfm = 0.47195f;
inline constexpr float kAirCapacity = 0.018f;     // BTU/(ft3 F)
inline constexpr float kWaterCapacity = 62.4f;
inline constexpr float kRockCapacity = 23.0f;
inline constexpr float kGravityFtH2 = 4.1472e8f;  // ft/h2
inline constexpr float kDirectNormalLimit = 439.0f;  // BTU/(h ft2)
inline constexpr float kGroundLongwaveReflectance = 0.1f;  // the ground's emissivity is 1 - this
inline constexpr float kStartTemperatureF = 68.0f;
inline constexpr float kSetpointOff = 1.0e10f;
inline constexpr char kTab = '\t';
inline constexpr const char* kVersion = "v4.0   ";

// Units of the run.
inline constexpr int kDat4Unit = 5;          // dat4.dat (the main input)
inline constexpr int kExchangeUnit = 16;     // 6.DAT
inline constexpr int kWallUnit = 18;         // 8.DAT
inline constexpr int kInsolationUnit = 19;   // 9.DAT
inline constexpr int kVolLoadUnit = 20;      // Vol_load.txt
inline constexpr int kKmfrtbasUnit = 21;     // Kmfrtbas.DAT
inline constexpr int kClimateUnit = 22;
inline constexpr int kSurfTmpUnit = 23;      // Surf_tmp.TXT
inline constexpr int kOuterSurfUnit = 24;    // OuterSurf_tmp.TXT
inline constexpr int kScratchUnit = 25;      // short reads (DAT4.DAT header, DAT1.DAT, DAT3.DAT)
inline constexpr int kLoadsUnit = 98;        // the internal-loads file

enum Fluid { kAir = 1, kWater = 2, kRocks = 3 };

// Wall kinds (IMAT).
inline constexpr int kKindScreen = 0;
inline constexpr int kKindMassive = 1;
inline constexpr int kKindWithoutMass = 5;
inline constexpr int kKindOpening = 10;
inline bool is_transparent(int kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 6; }

// ------------------------------------------------------------ case input

// The general records of dat4.dat and the run constants of the frame.
struct Settings {
  int solutionType = 0;    // 2 coefficients per step, 4 per pass
  int noSun = 0;           // > 0: no solar radiation
  int fixedOutdoor = 0;    // > 0: the outdoor temperature below replaces the climate's
  float fixedOutdoorC = 0.0f;
  std::string identifier;  // record 3, 10 characters
  int skyFlag = 0;         // 1: long-wave sky radiation left out
  int warmupDays = 0;
  int printOption = 0;     // 2 hourly results, 1 energy-balance print, other summaries
  float groundResistance = 0.0f;    // m2K/W
  std::string groundResistanceRecord;  // "<dat4.dat>, line N" it was read from
  float exteriorFilm = 0.0f;        // W/(m2 K)
  float interiorFilm = 0.0f;        // W/(m2 K); negative: calculated
  float groundReflectivity = 0.0f;
  // Output selection of Vol_load.txt (record 8): V1, V2 and the codes.
  int firstOutputVolume = 0;
  int lastOutputVolume = 0;
  std::array<int, kMaxVolumes + 1> outputCode{};   // [volume]
  std::array<int, kMaxVolumes + 1> surfaceSelect{};  // record 9 flags [volume]
  std::string surfaceSelectRecord;  // "<dat4.dat>, line N" of record 9
  int internalLoadsFlag = 0;
  std::string internalLoadsFile;  // 40 characters as read, trimmed
  std::string internalLoadsRecord;  // "<dat4.dat>, line N" the name was read from
  int comfortVolume = -2;         // first selected volume of read_dat4_header

  // Solver settings (frame and balance).
  int solverScheme = 0;
  int solverMode = 3;
  float temperatureTolerance = 0.25f;
  float ratioTolerance = 1.0e-5f;
  int passLimit = 50;
};

// The digits of an output code from the hundred-thousands digit down, zeros
// skipped (123 gives 1, 2, 3).
std::vector<int> output_digits(int code);
// The same digits handed to f in turn, without a list; f returns false to
// stop, and so does this then.
template <class F>
bool for_each_output_digit(int code, F&& f) {
  if (code <= 0) return true;
  for (int div = 100000; div >= 1; div /= 10) {
    const int d = (code / div) % 10;
    if (d != 0 && !f(d)) return false;
  }
  return true;
}

// ------------------------------------------------------------ room model

struct Volume {
  int fluid = kAir;
  std::array<float, 3> centre{};   // ft
  float volume = 0.0f;             // ft3
  std::vector<int> sides;          // kept sides facing the volume, in 6.DAT order
  // Pair tables of the volume's sides (positions J, K from 1), packed
  // (enginelib::exchange_pair_index): visible factor (ft2), long-wave factor
  // (BTU/(h R4), sigma and area included), radiation conductance of the hour.
  std::vector<float> visible;
  std::vector<float> longwave;
  std::vector<float> hr;
  // Place of pair (J, K) in the packed tables, [(J-1) n + (K-1)]; filled by
  // build_pair_lookup (the tables are read through the packed index until then).
  std::vector<std::uint16_t> lookup;
  void build_pair_lookup();
  // The inside radiation's sides that receive, four to a batch, and for
  // each batch, position K and lane the visible and long-wave factors of the
  // lane's side with the side at K, [(batch n + K - 1) 4 + lane]; made from
  // the tables on first use after build_pair_lookup (which clears them; the
  // tables stay as they are from then on) and again when the receiving sides
  // change.
  std::vector<int> laneReceivers;
  std::vector<float> laneVisible, laneLongwave;
  // Read in every pass of the hourly balance: inline.
  std::size_t pairAt(int j, int k) const {
    const auto n = sides.size();
    if (lookup.size() == n * n) return lookup[static_cast<std::size_t>(j - 1) * n + static_cast<std::size_t>(k - 1)];
    return enginelib::exchange_pair_index(static_cast<int>(n), j, k);
  }
  float visibleAt(int j, int k) const { return visible[pairAt(j, k)]; }
  float longwaveAt(int j, int k) const { return longwave[pairAt(j, k)]; }
  float& hrAt(int j, int k) { return hr[pairAt(j, k)]; }
  float hrAt(int j, int k) const { return hr[pairAt(j, k)]; }
  // The places of pairs (j, 1..n) in the packed tables when the lookup is
  // built, else null (pairAt then computes each).
  const std::uint16_t* pairRow(int j) const {
    const auto n = sides.size();
    return lookup.size() == n * n && n > 0 ? lookup.data() + static_cast<std::size_t>(j - 1) * n : nullptr;
  }
  // For each position J (from 1, at [J - 1]): the terms of the radiant sums
  // of the side there, the pairs (J, K) whose side K is neither that side
  // nor in an opening, in K order, with the node of side K. Built once the
  // nodes are numbered (build_radiant_terms); empty before.
  struct RadiantTerm {
    std::uint32_t pair = 0;  // place in hr
    std::uint32_t node = 0;  // side K's node
  };
  std::vector<std::vector<RadiantTerm>> radiant;

  // Furniture (the case input's values; 0 without furniture).
  bool hasFurniture = false;
  float furnitureMassLb = 0.0f;
  float furnitureSurfacePerMass = 0.0f;  // ft2/lb
  float furnitureCoefficient = 0.0f;     // BTU/(h F)
  float furnitureCapacityFactor = 0.0f;  // 1/(mass x 0.6)
  float airCapacityFactor = 0.0f;
  float furnitureVolume = 0.0f;          // 0.0108 V
  float furnitureT = kStartTemperatureF;
  float furnitureTPrev = kStartTemperatureF;

  // Working values of the step.
  float D = 0.0f;                 // total conductance of the air node
  float outdoorConductance = 0.0f;
  float a = 0.0f, b = 0.0f;       // integration factors
  float S = kStartTemperatureF, SPrev = kStartTemperatureF;  // equilibrium temperature
  float TPrev = kStartTemperatureF;
  float heating = 0.0f, cooling = 0.0f;        // BTU/h; cooling negative
  float heatingPrev = 0.0f, coolingPrev = 0.0f;
  // HVAC of the hour (engine units).
  float infiltrationFlow = 0.0f;  // ft3/h
  float heatingSetpoint = -kSetpointOff, coolingSetpoint = kSetpointOff;  // F
  float maxHeating = 0.0f, maxCooling = 0.0f;  // BTU/h
  float internalLoad = 0.0f;                    // BTU/h of the hour
  // Insolation sums of the hour, W.
  float solarOuter = 0.0f, solarTransmitted = 0.0f, solarAbsorbed = 0.0f;
};

struct Wall {
  int kind = 0;        // IMAT
  float uval = 0.0f;   // BTU/(h ft2 F)
  int wallType = 0;    // IWTYP
  int insulated = 0;   // IB
  int windowType = 0;  // IWITP
  float width = 0.0f, height = 0.0f, tilt = 0.0f;  // ft, ft, rad
  float area = 0.0f;                // ft2 (of the first side)
  std::array<float, 3> normal{};    // outward normal of the first side
  float tiltCos = 0.0f;             // z component of the normal
  // Surface conductances [insulation state 0 without, 1 with][0 first side, 1 second side].
  std::array<std::array<float, 2>, 2> conductance{};
  // Moveable insulation.
  float insEmissivity = 0.3f;
  float insTransmission = 0.0f;
  float insResistance = 2.0f;   // h ft2 F/BTU
  float insConductance = 0.5f;
  int firstNode = 0;            // node of the first side
  int secondNode = 0;           // node of the second side
  int mu = 0;                   // internal nodes (kind 1)
  int fullWall = 0;             // the wall's number among all walls (7.DAT, 9.DAT D3/D7/D8)
};

// Per side: constants from 6.DAT and the working values of the hour.
struct Side {
  int volume = 0;  // IVOL: 1..NV, 0 outdoors, -1 ground
  int ivcr = 0;    // position among the sides facing the same volume (6.DAT)
  int position = 0;  // place in its volume's surface list, from 1 (the pair tables' index)
  float av = 0.0f, tv = 0.0f, air = 0.0f, tir = 0.0f;
  int node = 0;
  int fullSide = 0;  // side number among all sides (shading module, 9.DAT D3)

  float hA = 0.0f, G = 0.0f, K = 0.0f, E = 0.0f, source = 0.0f;
  float Q = 0.0f;          // absorbed, BTU/h
  float incident = 0.0f;   // BTU/h
  float Ib = 0.0f, Id = 0.0f, Isky = 0.0f, Iground = 0.0f;  // BTU/(h ft2)
  float longwave = 0.0f;   // long-wave irradiance of the shading module, BTU/(h ft2)
  float leavingSW = 0.0f, leavingLW = 0.0f;  // per unit area
  float comfortSW = 0.0f;
  // Window face optics of the hour.
  float tb = 0.0f, rb = 0.0f, td = 0.0f, rd = 0.0f;
  float t1 = 0.0f, r1 = 0.0f, t2 = 0.0f, r2 = 0.0f;
  float emissivity = 0.0f;
  // Energy-balance terms (BTU/h).
  float rad = 0.0f, conv = 0.0f, cond = 0.0f, qTerm = 0.0f;
};

// Statistics of one volume over a period.
struct VolumeStats {
  double heatingSum = 0.0, coolingSum = 0.0;  // BTU (hours x BTU/h)
  float heatingMin = 1.0e10f, heatingMax = -1.0e10f;
  float coolingMin = 1.0e10f, coolingMax = -1.0e10f;
  double temperatureSum = 0.0;  // C hours
  int hours = 0;
  float temperatureMin = 1000.0f, temperatureMax = -1000.0f;  // C
};

// The items of an hourly climate record in engine units, by their place:
// the outdoor air temperature (F), the humidity item (0 with SI climate
// data), an unused item, the diffuse horizontal and the direct normal
// irradiance (BTU/(h ft2)), an unused item and the sky temperature (F).
enum ClimateItem : std::size_t {
  kClimateOutdoorF,
  kClimateHumidity,
  kClimateUnused3,
  kClimateDiffuseHorizontal,
  kClimateDirectNormal,
  kClimateUnused6,
  kClimateSkyF,
  kClimateItems
};

// One day of climate, engine units: [hour - 1][ClimateItem].
struct ClimateDay {
  std::array<std::array<float, kClimateItems>, kHours> record{};
  float meanOutdoor = kStartTemperatureF;
  float directLimit = kDirectNormalLimit;
};

// A plane of DAT1.DAT as the surface files name them.
struct PlaneName {
  std::string name;  // 10 characters
  int shape = 0;
  int oddVolume = 0, evenVolume = 0;
  int typeCode = 0;
};

// The hour's per-side columns handed to the shading module, indexed by
// the full side number - 1.
struct ShadingColumns {
  std::vector<float> sunlit, extraT, extraR, band1T, band1R, band2T, band2R;
  std::vector<float> extraA, lwT, diffuseA, emissivity;
  void resize(int n);
  void clear();
};

// A copy copies the heap parts too (DeepCopyPtr) but the glazing tables, so
// a model prepared once can be copied into a working one that is lent them.
struct Model {
  Model();

  Settings settings;
  int nv = 0;   // volumes (6.DAT record 5)
  int nf = 0;   // fan spaces NV + 1
  std::vector<Volume> volumes;  // [1..nv]
  // Connections between volumes i < j: air-exchange coefficient and flag, by
  // the pair index of the fan model (i x NF + j - NF - i(i+1)/2).
  std::array<float, 64> exchangeCoefficient{};
  std::array<float, 64> connected{};
  int airExchange = 0;  // 1: air exchange between volumes
  int rockVolumes = 0;
  std::vector<enginelib::WallTypeNetwork> wallTypes;
  int ns = 0, nw = 0;
  float timeStep = 1.0f;
  std::vector<Wall> walls;  // [1..nw]
  std::vector<Side> sides;  // [1..ns]
  int nodeCount = 0;        // N (last surface node)
  int fullSideCount = 0;    // sides of 7.DAT / 9.DAT
  std::string title;        // 8.DAT record 1

  // Fans: signed pair capacities (ft3/h) [v][i], v < i <= NF; the matrix
  // [i][j] = capacity of the fan moving air from space j into space i.
  std::array<std::array<float, kMaxSpaces + 1>, kMaxSpaces + 1> pairCapacity{};
  // The dat4.dat line each pair capacity was read from (0: the fan mode's default).
  std::array<std::array<long, kMaxSpaces + 1>, kMaxSpaces + 1> pairCapacityLine{};
  std::array<std::array<float, kMaxSpaces + 1>, kMaxSpaces + 1> fanMatrix{};
  std::array<std::array<float, kMaxSpaces + 1>, kMaxSpaces + 1> fanFlow{};  // flow of the hour, ft3/h
  // Heating need of volume u from rock bed r [r][u]: once found in a step it
  // holds for the rest of the step (cleared when a step begins).
  std::array<std::array<bool, kMaxVolumes + 1>, kMaxVolumes + 1> rockHeatNeed{};
  // ADV(u, v): conductance of the air moving from volume u into v, BTU/(h F).
  std::array<std::array<float, kMaxVolumes + 1>, kMaxVolumes + 1> adv{};
  int insulatedWalls = 0;

  // Temperatures [node 0..N+2]: current, previous pass, the pass before,
  // end of the previous step.
  std::vector<float> T, P1, P2, TPrev;
  std::vector<float> ratio, ratioPrev;  // solver ratios
  std::vector<float> hourEmissivity;    // [side]: work table of inside_radiation
  std::vector<float> hourAbsorbed;      // work tables of inside_radiation
  std::vector<float> stepAbsolute, stepConductance;  // work tables of step_coefficients
  std::vector<char> stepOpening;
  std::vector<int> hourReceiving;
  // [node]: the previous step's part of each internal wall node's R_i,
  // filled by rcsoln for the passes of its step (wallHistoryReady then).
  std::vector<float> wallHistory;
  bool wallHistoryReady = false;
  // [wall]: the surface-node system of each massive wall from its sides'
  // K of the step (rcsoln again after the conductances change).
  struct WallSolve {
    float a11 = 0.0f, a12 = 0.0f, a21 = 0.0f, a22 = 0.0f, det = 0.0f;  // a11: the one node's divisor
  };
  std::vector<WallSolve> wallSolve;

  // Window model.
  enginelib::UncopiedPtr<enginelib::GlazingTables> tables;  // 90 MB: a copy of the model holds none
  enginelib::WindowRegistry registry;
  enginelib::DeepCopyPtr<enginelib::BlindLayerTables> blinds;
  enginelib::WindowStateBlock windowState;
  enginelib::ControlSchedule control;
  bool controlRead = false;
  enginelib::DeepCopyPtr<enginelib::ShadingGeometry> shading;
  bool hasDevice = false;       // the window has a device layer
  int deviceCount = 0;          // shading devices of the case (positions 1..3)

  // Insolation of the current quarter (9.DAT), the month's curtain schedule.
  enginelib::InsolationPeriod period;
  enginelib::CurtainSchedule curtain;
  enginelib::InsolationDayGroup day;
  // Insolated areas per kept side [set 0 shading active, 1 inactive][side][hour],
  // scaled by the beam distribution of the quarter.
  std::array<std::vector<enginelib::HourValues>, 2> insolation;
  // The quarter's direct irradiance factors of the sides for the switches
  // and the shading control, and the window's sunlit tables.
  enginelib::SurfaceSideData sideData;
  enginelib::WindowSolarTables windowSolar;
  int windowWall = 0;  // the registered window's wall (0 none)
  ShadingColumns columns;
  // [side]: the side's assembly position in the shading module (0 none);
  // made from the module's assembly list and the sides' full numbers, kept
  // in sideAssemblyFrom.
  std::vector<int> sideAssembly, sideAssemblyFrom;

  // The day: climate, HVAC, internal loads [volume][hour-1] (BTU/h).
  ClimateDay climate;
  enginelib::HvacSchedule hvac;
  std::array<std::array<float, kHours>, kMaxVolumes + 1> internalLoads{};
  enginelib::SimDate startDate;
  int dayOffset = 0;
  int month = 0, dayOfMonth = 0, weekday = 1;
  int stepCounter = 0;
  bool detailedPrint = false;

  // The hour.
  int hour = 0;
  float diffuseKept = 0.0f;     // diffuse horizontal / sin(altitude) while the sun is up
  float directNormal = 0.0f;
  float sinAltitude = 0.0f;
  float skyEmission = 0.0f, surroundingsEmission = 0.0f;
  float curtainFraction = 0.0f;
  int insulationState = 0;      // 0 without, 1 with
  bool shadingOn = true;
  bool deviceOff = false;
  bool smartSwitched = false;
  bool blindControl = false;
  float supplyTemperature = 0.0f;
  float pvOut = 0.0f, pvIn = 0.0f, velocity = 0.0f;

  // Statistics [volume]: the month's and the run's.
  std::array<VolumeStats, kMaxVolumes + 1> monthStats{};
  std::array<VolumeStats, kMaxVolumes + 1> runStats{};
  int writtenHours = 0;

  // Result files.
  bool surfFilesOpen = false;
  bool outerSurfOpen = false;
  bool loadsOpen = false;
  std::vector<PlaneName> planes;   // DAT1.DAT names (empty when unreadable)
  bool planesRead = false;
  // The hourly records are laid out here, one after another, so that their
  // buffers are made once for the run.
  fortio::RowBuffer row;
  std::vector<std::optional<float>> rowValues;
};

// Node temperature accessors in the engine's numbering.
inline float& nodeT(Model& m, int node) { return m.T[static_cast<std::size_t>(node)]; }

// Side and wall access, 1-based.
inline Side& side(Model& m, int s) { return m.sides[static_cast<std::size_t>(s)]; }
inline const Side& side(const Model& m, int s) { return m.sides[static_cast<std::size_t>(s)]; }
inline Wall& wall(Model& m, int w) { return m.walls[static_cast<std::size_t>(w)]; }
inline const Wall& wall(const Model& m, int w) { return m.walls[static_cast<std::size_t>(w)]; }
inline Volume& volume(Model& m, int v) { return m.volumes[static_cast<std::size_t>(v)]; }
inline const Volume& volume(const Model& m, int v) { return m.volumes[static_cast<std::size_t>(v)]; }
inline int wall_of(int s) { return (s + 1) / 2; }

// Pair index of spaces i < j among NF fan spaces (1-based).
int space_pair_index(int nf, int i, int j);

// Temperatures for reports.
inline float to_celsius(float f) { return (f - 32.0f) / 1.8f; }
inline float to_fahrenheit(float c) { return c * 1.8f + 32.0f; }

}  // namespace vak
