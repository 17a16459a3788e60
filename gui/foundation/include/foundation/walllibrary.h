// The project's construction types and their materials, read together.
//
// The forms that work on wall types (the library editor, the window frame,
// the quick room's outer walls) read WALLS.LIB and OPAQUE.LIB through
// ReadWallLibrary, look conductivities up with WallLibrary::Conductivity and
// write the types they changed with RewriteWallTypes, which leaves every
// other line of WALLS.LIB as it was read.
#pragma once

#include "foundation/constructionlibs.h"
#include "foundation/filereadresult.h"
#include "foundation/settings.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TORVE1 {

struct WallLibrary {
  std::filesystem::path folder;
  // WALLS.LIB: the table (a missing file leaves it empty), the highest type
  // number read, what did not read and the lines exactly as read.
  WallsTable walls;
  int highestType = 0;
  FileReadResult wallsRead;
  std::vector<std::string> wallsLines;
  // OPAQUE.LIB: rows 1..materialCount in file order.
  OpaqueTable materials{};
  int materialCount = 0;
  FileReadResult materialsRead;

  // Every problem of both files, OPAQUE.LIB's first ("<file> line N: ...").
  std::vector<std::string> Problems() const;
  // True when WALLS.LIB lost something on reading (an unreadable type, a
  // 21st layer, a layer out of range, ...); empty lines do not count, they
  // hold nothing to lose.
  bool WallsLostLines() const;
  // WALLS.LIB's problems that lost something (all but the empty lines).
  std::vector<std::string> WallsLosses() const;
  // The conductivity (W/mK) of a material number: the number read as a
  // whole number (halves to even), the last OPAQUE.LIB row with that number,
  // its conductivity a plain number with a point above 0. Nothing when no
  // row has the number or its conductivity cannot be read.
  std::optional<double> Conductivity(std::string_view materialNumber) const;
  // The conductivity of row 1..materialCount read the same way.
  std::optional<double> RowConductivity(int row) const;
  // The first row (1..materialCount) whose number is exactly the text, 0
  // when none is: how the library editor shows a layer's material.
  int MaterialRowByText(std::string_view number) const;
  // The thermal thickness of layers 1..layerCounts[type] of a type of
  // `table` (FieldLimits::WallGamma with these materials).
  double Gamma(const WallsTable& table, int type) const;
};

// Reads <folder>/WALLS.LIB and <folder>/OPAQUE.LIB (each found whatever its
// letter case). Sets TORVE1::OpaqueCount as ReadOpaqueLib does.
WallLibrary ReadWallLibrary(const std::filesystem::path& folder = ProjectPath);

// Rewrites WALLS.LIB of the library's folder: the blocks (type line and its
// layer lines) of the types listed are replaced by those types as `table`
// holds them (WriteWallsLib's lines; a type whose trimmed name is empty is
// removed, a later block of the same type is dropped), a listed type the
// file lacks goes before the first type with a higher number; every other
// line is written as it was read. Refuses, writing nothing, what
// WriteWallsLib refuses.
bool RewriteWallTypes(const WallLibrary& library, const WallsTable& table, std::span<const int> types,
                      std::string* error = nullptr);

}  // namespace TORVE1
