// The wall-conduction file 8.DAT of a case.
//
// VORN writes it, VAK reads it. It is an unformatted sequential file in the
// record framing of fortio::Units (readBinary/writeBinary); the items of each
// record are 32-bit little-endian integers, 32-bit IEEE reals and blank-padded
// texts (fortio::RecordBuilder / RecordParser). Records, in order:
//
//   1  title: 10 characters, the title line of 3.DAT as read
//   2  wall-type count: one integer (0 to 25)
//   3  per wall type k = 1 .. count, in DAT2.DAT order:
//        a  node count MU: one integer, 0 to 8; 0 = no thermal mass, and then
//           records b to f are absent
//        b  HC:   MU+1 reals, section conductances, BTU/(h ft2 F):
//                 HC(1) outside surface - node 1, HC(j) node j-1 - node j,
//                 HC(MU+1) node MU - inside surface
//        c  CM:   MU reals, node heat capacitances, BTU/(ft2 F)
//        d  AIB:  MU x MU reals, row by row (i outer, j inner)
//        e  AIBN: 2 MU reals, per node i the pair (outside, inside) of the
//                 end-of-hour surface coefficients
//        f  AIB0: 2 MU reals, per node i the pair (outside, inside) of the
//                 start-of-hour surface coefficients
//   4  per wall of 3.DAT whose kind is not 0, in 3.DAT order, one record of
//      eight items: IMAT (int), UVAL (real), IWTYP (int), IB (int),
//      IWITP (int), WDTH (real), HGHT (real), TILT (real)
//
// No header, no wall count and no end marker: the file ends after the last
// wall record. The reader takes the number of wall records from elsewhere
// (VAK: half the kept sides of 6.DAT), or reads to the end of the file.
//
// Node temperatures T1..TMU (outside inward), outside surface S1, inside
// surface S2, one hour later:
//   T_i(t+1) = sum_j AIB(i,j) T_j(t) + AIB0(i,1) S1(t) + AIB0(i,2) S2(t)
//                                    + AIBN(i,1) S1(t+1) + AIBN(i,2) S2(t+1)
// The coefficients are pure numbers; the surface nodes carry no capacitance.
//
// A VORN run that stops with an error leaves only record 1 in the file.
#pragma once

#include "enginelib/fortio.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace enginelib {

inline constexpr std::string_view kWallNetworkFileName = "8.DAT";
inline constexpr int kWallNetworkTitleWidth = 10;
inline constexpr int kMaxWallTypes = 25;       // wall types of DAT2.DAT
inline constexpr int kMaxWallTypeNodes = 8;    // internal nodes of one wall type
inline constexpr int kMaxWallRecords = 200;    // walls of 3.DAT

// Wall kinds as the wall records carry them.
inline constexpr int kWallKindMassive = 1;     // opaque wall with internal nodes
inline constexpr int kWallKindWithoutMass = 5; // opaque wall whose type has no nodes
inline constexpr int kWallKindLibraryWindow = 6;

// The node network of one wall type and its one-hour response. All vectors
// are empty when mu is 0.
struct WallTypeNetwork {
  std::int32_t mu = 0;      // internal nodes, 0 to 8
  std::vector<float> hc;    // mu + 1 section conductances, BTU/(h ft2 F)
  std::vector<float> cm;    // mu node capacitances, BTU/(ft2 F)
  std::vector<float> aib;   // mu * mu, row-major: aib[(i-1)*mu + (j-1)]
  std::vector<float> aibn;  // 2 * mu: aibn[2*(i-1) + (s-1)], s 1 outside, 2 inside
  std::vector<float> aib0;  // 2 * mu, as aibn

  // 1-based accessors in the file's own indexing.
  float HC(int j) const { return hc[j - 1]; }
  float CM(int i) const { return cm[i - 1]; }
  float AIB(int i, int j) const { return aib[(i - 1) * mu + (j - 1)]; }
  float AIBN(int i, int s) const { return aibn[2 * (i - 1) + (s - 1)]; }
  float AIB0(int i, int s) const { return aib0[2 * (i - 1) + (s - 1)]; }

  // Whether the vectors have the sizes mu asks for and mu lies in 0..8.
  bool consistent() const;
};

// One thermally active wall (kind not 0).
struct WallNetworkRecord {
  std::int32_t imat = 0;   // kind: 1 massive, 5 without nodes, 2.. glazing kinds (6 library window)
  float uval = 0.0f;       // U-value without surface films, BTU/(h ft2 F)
  std::int32_t iwtyp = 0;  // wall type 1..25 for kinds 1 and 5, 0 otherwise
  std::int32_t ib = 0;     // moveable-insulation index, copied from 3.DAT
  std::int32_t iwitp = 0;  // window type number, 0 when none
  float wdth = 0.0f;       // width, ft
  float hght = 0.0f;       // height, ft
  float tilt = 0.0f;       // tilt, radians
};

// The whole file.
struct WallNetworkFile {
  std::string title;                     // 10 characters
  std::vector<WallTypeNetwork> wallTypes;  // index k-1 for wall type k
  std::vector<WallNetworkRecord> walls;    // kept walls in 3.DAT order
};

// ---------------------------------------------------------------- writing
// The unit must be open as an unformatted sequential file.

// Record 1: the title, cut or blank-padded to 10 characters.
void write_wall_file_title(fortio::Units& units, int unit, std::string_view title);

// Records 2 onward: the wall-type count, every type's block, then one record
// per wall whose imat is not 0 (walls of kind 0 are passed over, so the
// caller may pass its whole wall table). More than 25 types, or a type that
// is not consistent(), throws std::invalid_argument and writes nothing.
void write_wall_file(fortio::Units& units, int unit, const std::vector<WallTypeNetwork>& wallTypes,
                     const std::vector<WallNetworkRecord>& walls);

// All records of `file` (title, types, walls) in one go.
void write_wall_network_file(fortio::Units& units, int unit, const WallNetworkFile& file);

// ---------------------------------------------------------------- reading
// Every reader throws fortio::Error naming the file and the record: EndOfFile
// when the file ends before the record, BadValue when a record's length does
// not match what it must hold, a count lies outside its range (wall types
// 0..25, node count 0..8), or a wall record's wall type lies outside 0..25.

// Record 1.
std::string read_wall_file_title(fortio::Units& units, int unit);

// Record 2 and the wall-type blocks (call after read_wall_file_title).
std::vector<WallTypeNetwork> read_wall_types(fortio::Units& units, int unit);

// The next wall record.
WallNetworkRecord read_wall_record(fortio::Units& units, int unit);

// `count` wall records (0 to 200).
std::vector<WallNetworkRecord> read_wall_records(fortio::Units& units, int unit, int count);

// The whole file from its start position: with `wallCount`, exactly that many
// wall records; without, wall records until the end of the file (at most 200).
WallNetworkFile read_wall_network_file(fortio::Units& units, int unit,
                                       std::optional<int> wallCount = std::nullopt);

}  // namespace enginelib
