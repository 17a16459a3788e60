// The two unformatted files VITO writes into the case folder:
//
//   6.dat  for VAK: the volume header of 2.DAT, the sides kept for the heat
//          balance, per volume the visible and long-wave exchange values of
//          every pair of its kept sides, and per kept wall the geometry and
//          optics of its two sides.
//   7.dat  for VUNA: the case title, the complete surface geometry as 5.DAT
//          delivered it, and per wall its window data and, for glazed walls,
//          the optics of both sides. It holds every side and every wall, also
//          those 6.dat leaves out (walls of material code 0).
//
// Both are sequential unformatted files (fortio::Units, Form::Unformatted):
// one write is one record, items are int32 / real32 little-endian and
// char10 blank-padded texts, packed without gaps (fortio::RecordBuilder).
// Each file is written in two stretches: its head at the start of VITO's run
// and the rest at its end, so a run that stops in between leaves only the
// head behind (and ECM.Dat at -1).
//
// Units: feet, square feet, cubic feet, BTU/h, degrees Rankine. Side
// numbering: wall w (from 1) owns the odd side 2w-1 and the even side 2w.
// In the structs below vectors are indexed from 0: element [i] is side,
// wall or volume i+1; pair arrays are described where they are declared.
//
// The writers take a connected unit (the caller opens "6.dat" / "7.dat" in
// the case folder with status Unknown, form Unformatted) and write records
// from the unit's current position; the writers check the counts they are
// given (sizes that disagree, counts beyond the table limits) and throw
// std::invalid_argument naming the file's record, so nothing inconsistent is
// ever written. The readers take a connected unit positioned at the file's
// start, read the records in file order and throw fortio::Error naming the
// file and record number for a short file, a record of the wrong length or a
// count outside its limits.
#pragma once

#include "enginelib/fortio.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace enginelib {

namespace illumination {
inline constexpr std::string_view kExchangeFileName = "6.dat";   // for VAK
inline constexpr std::string_view kSideGeometryFileName = "7.dat";   // for VUNA
inline constexpr int kMaxSides = 400;
inline constexpr int kMaxWalls = 200;
inline constexpr int kMaxVolumes = 9;
inline constexpr int kMaxVolumeSides = 27;
inline constexpr int kMaxGridPoints = 64;
inline constexpr int kMaxCorners = 10;
inline constexpr int kTitleWidth = 10;
// The time step of the simulation (hours) carried in 6.dat record 4.
inline constexpr float kTimeStepHours = 1.0f;
}  // namespace illumination

// Optical properties of the two sides of one wall; [0] the odd side (2w-1,
// a window's outer side), [1] the even side (2w). Fractions.
struct WallSideOptics {
  std::array<float, 2> av{};   // visible (solar) absorptance
  std::array<float, 2> tv{};   // visible (solar) transmittance
  std::array<float, 2> air{};  // long-wave absorptance (emittance)
  std::array<float, 2> tir{};  // long-wave transmittance
};

// ------------------------------------------------------------------ 6.dat

// Records 1 to 3: the volume header of 2.DAT, copied value by value.
struct ExchangeHeader {
  struct Connection {
    float distance = 0.0f;  // ft
    float area = 0.0f;      // opening area, ft2
  };
  // Record 2: IFLUID per volume (1 air, 2 water, 3 rocks); its size is the
  // volume count n of record 1 (0..9).
  std::vector<std::int32_t> fluid;
  // Record 3: one per pair i < j, i outer 1..n-1, j inner i+1..n; exactly
  // n(n-1)/2 entries (none for n < 2), in the order of 2.DAT.
  std::vector<Connection> connections;
};

// Pair (i, j) of volumes stands at connection_index(i, j, n) of
// geometry_files.h, the order of 2.DAT.

// One kept side of record 4.
struct ExchangeSide {
  std::int32_t ivol = 0;  // faced volume 1..NV, 0 outdoor air, -1 ground
  std::int32_t ivcr = 0;  // ordinal among the kept sides with the same ivol, from 1
};

// Record 6 of one volume.
struct ExchangeVolume {
  std::array<float, 3> centre{};  // CNTV, ft
  float volume = 0.0f;            // VOL, ft3
  std::int32_t ncu = 0;           // NCU as read from 5.DAT (not used by VAK)
  // IVC: the volume's kept sides (numbers 1..NS of record 4) in list order;
  // its size is IWC (at most 27).
  std::vector<std::int32_t> sides;
  // Pair records J = 1..N outer, K = J..N inner: N(N+1)/2 entries each,
  // element exchange_pair_index(N, J, K).
  std::vector<float> visible;   // AR(sJ) x VLUM(J,K), ft2
  std::vector<float> longwave;  // AIR(sK) x (AIR(sJ) x sigma x AR(sJ)) x RLUM(J,K), BTU/(h R4)

  // The value of pair (J, K) or (K, J), positions from 1.
  float visible_at(int j, int k) const;
  float longwave_at(int j, int k) const;
};

// Place of pair (J, K), 1 <= J, K <= n, in the packed upper triangle
// (J <= K, J outer): (min-1) n - min (min-1)/2 + max - 1, from 0.
std::size_t exchange_pair_index(int n, int j, int k);

// Record 7 of one kept wall.
struct ExchangeWall {
  float area = 0.0f;               // AR of the odd side, ft2
  std::array<float, 3> normal{};   // unit normal of the odd side (U(2w-1,3,.))
  std::int32_t irufo = 0;          // always 0
  std::int32_t irufi = 0;          // always 0
  // The optics record's form: true for the four-item record (AIR odd, AV
  // odd, AIR even, AV even) written for material code 1; false for the
  // eleven-item record written for every other code. A reader of the file
  // learns it from the record's length; opaque walls read with tv = tir = 0.
  bool opaque = false;
  WallSideOptics optics;
};

// Records 4 onwards (the second stretch).
struct ExchangeBody {
  std::vector<ExchangeSide> sides;   // record 4; NS = its size (at most 400)
  float time_step = illumination::kTimeStepHours;  // record 4, item 2, hours
  std::vector<ExchangeVolume> volumes;  // record 5 (NV = size, at most 9) and records 6
  std::vector<ExchangeWall> walls;      // records 7: exactly NS/2 entries
};

struct ExchangeFile {
  ExchangeHeader header;
  ExchangeBody body;
};

// First stretch: records 1 to 3.
void write_exchange_header(fortio::Units& units, int unit, const ExchangeHeader& header);
// Second stretch: records 4 onwards (walls.size() must be sides.size()/2).
void write_exchange_body(fortio::Units& units, int unit, const ExchangeBody& body);
// The whole file from its start.
ExchangeFile read_exchange_file(fortio::Units& units, int unit);
// Records 1 to 3 only (the file's state after a stopped run).
ExchangeHeader read_exchange_header(fortio::Units& units, int unit);
// Records 4 onwards, after read_exchange_header on the same unit.
ExchangeBody read_exchange_body(fortio::Units& units, int unit);

// ------------------------------------------------------------------ 7.dat

// One side as 5.DAT gave it (records 3, 4, 5 and 7).
struct SideGeometry {
  float a = 0.0f, b = 0.0f, c = 0.0f;  // un-normalised normal (cross product of the first edges)
  std::int32_t nopts = 0;              // corners, 1..10 (size of `corners`)
  float darea = 0.0f;                  // area per grid point, ft2
  std::int32_t ivol = 0;               // faced volume, 0 outdoors, -1 ground
  std::int32_t nval = 0;               // grid points, 0..64 (size of `grid`)
  float area = 0.0f;                   // AR, ft2
  std::array<float, 3> origin{};       // R, ft
  // U: [0] the local x axis, [1] the local y axis, [2] the unit normal,
  // each [component x, y, z].
  std::array<std::array<float, 3>, 3> axes{};
  std::vector<std::array<float, 2>> grid;     // VAL: x, y in the side's frame, ft
  std::vector<std::array<float, 3>> corners;  // XL: x, y, z in the side's frame, ft
};

// One wall (record 8).
struct WallWindowData {
  std::int32_t imat = 0;   // material code of 2.DAT
  std::int32_t ibead = 0;  // moveable-insulation index
  std::int32_t iwitp = 0;  // window type number
  float width = 0.0f;      // WDTH, ft
  float height = 0.0f;     // HGHT, ft
  float tilt = 0.0f;       // TILT, radians
  // Present in the file (record 8.2, eight items) exactly when imat is
  // neither 0 nor 1; zero otherwise.
  WallSideOptics optics;
};

// True when 7.dat carries the optics record for a wall of this code.
constexpr bool wall_window_has_optics(std::int32_t imat) { return imat != 0 && imat != 1; }

// Records 2 onwards (the second stretch).
struct SideGeometryBody {
  std::vector<SideGeometry> sides;  // records 2 to 5 and 7; NS = size (at most 400)
  std::int32_t nv = 0;              // record 6
  std::vector<WallWindowData> walls;  // records 8: exactly NS/2 entries
};

struct SideGeometryFile {
  std::string title;  // record 1, 10 characters as written (blank-padded)
  SideGeometryBody body;
};

// First stretch: record 1, the title cut or padded to 10 characters.
void write_side_geometry_title(fortio::Units& units, int unit, std::string_view title);
// Second stretch: records 2 onwards (nopts/nval must equal the sizes of
// corners/grid; walls.size() must be sides.size()/2).
void write_side_geometry_body(fortio::Units& units, int unit, const SideGeometryBody& body);
// The whole file from its start.
SideGeometryFile read_side_geometry_file(fortio::Units& units, int unit);

}  // namespace enginelib
