// The geometric-factor file 5.DAT: the surface geometry of the building and
// the view-factor matrix of every volume, written by VEZ and read by VITO.
//
// 5.DAT is an unformatted sequential file (records framed by their byte
// length, fortio::Units::writeBinary/readBinary); items are 32-bit
// little-endian integers (I32) and IEEE single reals (R32) without gaps.
// Lengths are in feet, areas in square feet, volumes in cubic feet.
//
// Records, in file order:
//   1  header          NS, NGRID                                    2 I32
//   2  per surface i   A, B, C (R32), NOPTS (I32), DAREA (R32),
//                      NVAL (I32), GSKY, AR (R32), IVOL, IVCR (I32)   40 bytes
//   3  per surface i   R(i,1..3): origin of the local frame          3 R32
//   4  per surface i   U(i,1,1..3), U(i,2,1..3), U(i,3,1..3):
//                      local x axis, local y axis, unit normal       9 R32
//   5  volume count    the highest IVOL of any surface              1 I32
//   6  per volume v    a  CNTV(v,1..3), VOL(v)                       4 R32
//                      b  NCU(v), IWC(v)                             2 I32
//                      c  IVC(v,1..IWC(v)) (an empty record when 0)  IWC I32
//                      d  IWC(v)^2 records of one R32 each, row by row
//   7  per surface i   VAL(i,n,1..2) for n = 1..NVAL(i), then
//                      XL(i,p,1..3) for p = 1..NOPTS(i)       2 NVAL + 3 NOPTS R32
//
// Surfaces are numbered from 1; surfaces 2h-1 and 2h are the two sides of
// wall h. In the structs below surface i is surfaces[i-1] and volume v is
// volumes[v-1]; the surface numbers inside (FactorVolume::surfaces) are the
// file's 1-based numbers.
#pragma once

#include "enginelib/fortio.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace enginelib {

namespace factor_file {
inline constexpr std::string_view kFileName = "5.DAT";
// Capacities of the file (the array sizes of the writer).
inline constexpr int kMaxSurfaces = 400;
inline constexpr int kMaxCorners = 10;
inline constexpr int kMaxGridPoints = 64;
inline constexpr int kMaxVolumes = 9;
inline constexpr int kMaxVolumeSurfaces = 27;
inline constexpr int kMaxFactors = 6561;  // 9 full 27 x 27 matrices
inline constexpr int kGridCells = 8;      // NGRID: grid cells per direction
}  // namespace factor_file

// One surface (one side of a wall) with its local frame, corners and grid.
struct FactorSurface {
  // (corner 2 - corner 1) x (corner 3 - corner 2) of the corner list the
  // frame was built from: the un-normalised normal (A, B, C).
  std::array<float, 3> normalRaw{};
  float gridPointArea = 0.0f;  // DAREA: area / number of grid points, ft2
  float skyFactor = 0.0f;      // GSKY as 1.DAT gives it
  float area = 0.0f;           // AR: polygon area, ft2
  std::int32_t volume = 0;     // IVOL: volume faced, 1..9; 0 ambient air, -1 ground
  std::int32_t volumePosition = 0;  // IVCR: 1-based position in its volume's list
                                    // (surfaces without a volume repeat the previous value)
  std::array<float, 3> origin{};    // R: origin of the local frame, global, ft
  // U: axes[0] local x, axes[1] local y, axes[2] unit normal; each x, y, z.
  std::array<std::array<float, 3>, 3> axes{};
  // VAL: local x, y of each grid point (NVAL = grid.size(), 1..64), ft.
  std::vector<std::array<float, 2>> grid;
  // XL: local x, y, z of each corner in 1.DAT corner order (NOPTS =
  // corners.size(), at most 10), ft; z is 0 up to rounding.
  std::vector<std::array<float, 3>> corners;
};

// One volume with its view-factor matrix.
struct FactorVolume {
  std::array<float, 3> centre{};  // CNTV: centroid, ft
  float volume = 0.0f;            // VOL: enclosed volume, ft3
  // NCU: offset of the matrix in the packed store of all volumes, the sum of
  // IWC(u)^2 over the volumes u before this one (0 for volume 1).
  std::int32_t offset = 0;
  // IVC: the 1-based numbers of the surfaces facing the volume, in 1.DAT
  // order; IWC = surfaces.size() (at most 27).
  std::vector<std::int32_t> surfaces;
  // IWC x IWC elements row by row: factors[(r-1)*IWC + (c-1)] is the
  // fraction of the diffuse radiation leaving surface surfaces[c-1] that
  // reaches surface surfaces[r-1]. Columns sum to 1, the diagonal is 0.
  std::vector<float> factors;

  std::size_t count() const { return surfaces.size(); }
  // Element of row r, column c, both 1-based positions in `surfaces`.
  float factor(std::size_t r, std::size_t c) const { return factors[(r - 1) * surfaces.size() + (c - 1)]; }
};

struct FactorFile {
  std::int32_t gridCells = factor_file::kGridCells;  // NGRID, always 8
  std::vector<FactorSurface> surfaces;               // NS = surfaces.size()
  std::vector<FactorVolume> volumes;                 // volume count = volumes.size()
};

// Writes the whole file on `unit` (open for unformatted sequential output),
// from its beginning: the unit is rewound first, and the file ends after the
// last record written. Values beyond the capacities above, a factor matrix
// whose size is not IWC^2, or a volume's offset that is not the packed
// offset, throw fortio::Error (Kind::Write) naming the file and what is wrong,
// before anything is written.
void writ5(fortio::Units& units, int unit, const FactorFile& file);

// Reads the whole file from the current position of `unit` (open for
// unformatted sequential input). A short, malformed or oversized file
// (too few records or items, counts beyond the capacities, a record longer
// than its counts say) throws fortio::Error naming the file, the record
// number and the rule broken; nothing is half-returned.
FactorFile read_factor_file(fortio::Units& units, int unit);

// Convenience: opens `path` (status Old) on a free unit, reads it and closes
// the unit again.
FactorFile read_factor_file(const std::filesystem::path& path);

}  // namespace enginelib
