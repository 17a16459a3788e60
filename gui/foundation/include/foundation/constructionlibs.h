// Readers and writers of a project's construction libraries.
//
// The project folder (TORVE1::ProjectPath) holds the wall, floor and roof
// types (WALLS.LIB), the opaque materials their layers are made of
// (OPAQUE.LIB) and the curtain (moveable insulation) types (MOVEINS.LIB);
// building elements refer to them by number (foundation/elementfile.h).
// GLASS.LIB and WINDS.LIB are read when a project holds them; nothing writes
// them.
//
// Formats (CR LF lines, one TAB between fields, numbers with a point):
//   WALLS.LIB    type line   "<number 1..25>\t<name>"
//                layer line  "\t<material number>\t<thickness mm>" (a line
//                            is a layer line exactly when it begins with a
//                            TAB), 1 to 20 after their type line
//   OPAQUE.LIB   "<number>\t<name>\t<conductivity W/m,K>\t<specific heat
//                Wh/kg,K>\t<density kg/m3>", at most 99 lines
//   MOVEINS.LIB  "<number>\t<transmittance %>\t<absorptance %>\t<R m2,K/W>",
//                at most 76 lines; an element names a curtain by the
//                position of its line (1-based), not by its number
//   GLASS.LIB    three fields and the rest of the line, at most 99 lines
//   WINDS.LIB    header "<entry 1..76>\t<name>\t<f3>\t<f4>\t<rest>" followed
//                by up to 10 continuation lines "\t<text>"
//
// Tables are indexed as the files number them: slot 0 is unused, so
// names[3] is wall type 3 and row 2 of the curtain table is the curtain on
// line 2. As in the original, a reader writes only the slots the file names
// and leaves the others as they were: pass freshly made tables to get the
// file alone. A missing file leaves the tables untouched and its count (where
// it has one) at 0; that is normal and not a problem. Entries outside a
// table (a type number above 25, a 21st layer, a 100th material, ...) are
// not stored and are listed in FileReadResult::problems with file and line.
// Readers never change the file. Writers replace the whole file through a
// temporary file and return false with a message (the old file untouched)
// when a value would break the format or the file cannot be written; they
// do not mark engines to run again, which is the calling form's step.
#pragma once

#include "foundation/filereadresult.h"
#include "foundation/settings.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace TORVE1 {

inline constexpr int kMaxWallTypes = 25;
inline constexpr int kMaxWallLayers = 20;
inline constexpr int kMaxOpaqueMaterials = 99;
inline constexpr int kMaxMoveInsTypes = 76;
inline constexpr int kMaxGlassLibEntries = 99;
inline constexpr int kMaxWindsLibEntries = 76;
inline constexpr int kMaxWindsContinuations = 10;

// Row counts of the last read (the opaque-material and curtain editors set
// the first two as well when they load their libraries).
inline int OpaqueCount = 0;
inline int MoveInsCount = 0;
inline int GlassLibCount = 0;

struct WallLayer {
  std::string material;   // an OPAQUE.LIB material number, as text
  std::string thickness;  // millimetres, as text
};

// WALLS.LIB in memory, by type number 1..25.
struct WallsTable {
  std::array<std::string, kMaxWallTypes + 1> names;
  std::array<int, kMaxWallTypes + 1> layerCounts{};
  // layers[type][k], k = 1..layerCounts[type]
  std::array<std::array<WallLayer, kMaxWallLayers + 1>, kMaxWallTypes + 1> layers;
};

// Reads <folder>/WALLS.LIB. highest = the highest type number read (0 for a
// missing file). Each type line sets the type's name (trimmed) and restarts
// its layers; a type the file does not name keeps its slot as it was.
// Material and thickness are taken as they stand between the TABs.
FileReadResult ReadWallsLib(WallsTable& table, int& highest,
                            const std::filesystem::path& folder = ProjectPath);

// Writes <folder>/WALLS.LIB: types 1..25 in number order whose trimmed name
// is not empty (the name as held), each followed by its layers 1..count
// whose material is not empty. No type gives an empty file. Refuses a line
// break anywhere and a TAB in a material or thickness.
bool WriteWallsLib(const WallsTable& table, const std::filesystem::path& folder = ProjectPath,
                   std::string* error = nullptr);

// One OPAQUE.LIB line: number, name, conductivity, specific heat, density.
using OpaqueRow = std::array<std::string, 5>;
// Rows 1..99 in file order.
using OpaqueTable = std::array<OpaqueRow, kMaxOpaqueMaterials + 1>;

// Reads <folder>/OPAQUE.LIB into rows 1..OpaqueCount (every line is a row,
// fields trimmed). Layers find their material by its number (field 1), not
// by the row.
FileReadResult ReadOpaqueLib(OpaqueTable& table, const std::filesystem::path& folder = ProjectPath);

// Writes <folder>/OPAQUE.LIB, one line per row in the order given, each
// field trimmed. Refuses more than 99 rows and a TAB or line break in a field.
bool WriteOpaqueLib(const std::vector<OpaqueRow>& rows,
                    const std::filesystem::path& folder = ProjectPath,
                    std::string* error = nullptr);

// Curtain values of one MOVEINS.LIB line: transmittance %, absorptance %,
// R-value m2,K/W (the type number is not kept).
using MoveInsRow = std::array<std::string, 3>;
// Rows 1..76: row i is the curtain on line i, the curtain an element names i.
using MoveInsTable = std::array<MoveInsRow, kMaxMoveInsTypes + 1>;

// Reads <folder>/MOVEINS.LIB into rows 1..MoveInsCount; with `numbers`,
// also the type number of each row as the line has it (trimmed), in row
// order (the curtain editor shows them).
FileReadResult ReadMoveInsLib(MoveInsTable& table,
                              const std::filesystem::path& folder = ProjectPath,
                              std::vector<std::string>* numbers = nullptr);

// One MOVEINS.LIB line as the curtain editor writes it: type number,
// transmittance, absorptance, R-value.
using MoveInsLine = std::array<std::string, 4>;

// Writes <folder>/MOVEINS.LIB, one line per row, fields trimmed; with no
// rows the file is deleted instead (an empty library has no file). Refuses
// more than 76 rows and a TAB or line break in a field.
bool WriteMoveInsLib(const std::vector<MoveInsLine>& rows,
                     const std::filesystem::path& folder = ProjectPath,
                     std::string* error = nullptr);

// One GLASS.LIB line: fields 1 to 3 and the rest of the line, trimmed.
using GlassLibRow = std::array<std::string, 4>;
using GlassLibTable = std::array<GlassLibRow, kMaxGlassLibEntries + 1>;

// Reads <folder>/GLASS.LIB into rows 1..GlassLibCount.
FileReadResult ReadGlassLib(GlassLibTable& table, const std::filesystem::path& folder = ProjectPath);

// WINDS.LIB in memory, by entry number 1..76.
struct WindsTable {
  // rows[n]: [0] name, [1] field 3, [2] field 4, [3] the rest (field 5)
  std::array<std::array<std::string, 4>, kMaxWindsLibEntries + 1> rows;
  std::array<int, kMaxWindsLibEntries + 1> continuationCounts{};
  // continuations[n][k], k = 1..continuationCounts[n], the text after the TAB
  std::array<std::array<std::string, kMaxWindsContinuations + 1>, kMaxWindsLibEntries + 1>
      continuations;
};

// Reads <folder>/WINDS.LIB. A header line sets its entry and restarts its
// continuations; entries the file does not name keep their slots.
FileReadResult ReadWindsLib(WindsTable& table, const std::filesystem::path& folder = ProjectPath);

}  // namespace TORVE1
