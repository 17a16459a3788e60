// The building-element file SURFACE.INP of a case, and the thermal volumes
// and volume pairs derived from its elements.
//
// SURFACE.INP (case folder, CR LF lines, no header) holds one block per
// element, in table order:
//   <name>                  the element name, trimmed
//   \t<attribute 1>         28 lines, each a TAB and the value, trimmed
//   ...                     (an empty value leaves a lone TAB)
//   \t<attribute 28>
// At most 100 blocks. Attribute numbers are named in SurfaceAttr below.
// Volumes: -1 ground, 0 outdoor, 1 to 8 the thermal volume of that number.
//
// Readers never change the file and report a truncated block, a misplaced
// line, more than 100 blocks or a volume outside -1..8 in
// FileReadResult::problems (file and line); what can be read is still
// returned. A missing file is a case without elements (count 0), not a
// problem.
#pragma once

#include "foundation/filereadresult.h"
#include "foundation/settings.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace TORVE1 {

inline constexpr int kMaxElements = 100;
inline constexpr int kElementAttributes = 28;
inline constexpr int kMaxVolumes = 8;

// Attribute numbers of an element.
namespace SurfaceAttr {
enum : int {
  ShapeIndex = 1,    // 0 rectangle, 1 triangle, 2 rectangle with a hole, 3 and 4 four-/five-sided polygon
  ZenithAngle,       // degrees
  AzimuthAngle,      // degrees
  CornerX,           // lower left corner, m
  CornerY,
  CornerZ,
  FrontVolume,       // -1 ground, 0 outdoor, 1..8; empty when not chosen
  BackVolume,        // 0 outdoor, 1..8; empty when not chosen
  DimA,              // dimensions A..F, m
  DimB,
  DimC,
  DimD,
  DimE,
  DimF,
  MainConstruction,  // WALLS.LIB type number, 0 the built-in shading screen; empty for a window
  MainAbsFront,      // %
  MainAbsBack,       // %; the solar transmittance for the shading screen
  MainEmmFront,      // %
  MainEmmBack,       // %
  MainWindowType,    // Wndtp.LIB window type; empty when opaque
  MainCurtainType,   // line position (1-based) in MOVEINS.LIB; empty for none
  HoleConstruction,  // as 15..21, for the hole of shape 2
  HoleAbsFront,
  HoleAbsBack,
  HoleEmmFront,
  HoleEmmBack,
  HoleWindowType,
  HoleCurtainType,
};
}  // namespace SurfaceAttr

// attributes[j], j = 1..28; slot 0 unused.
using ElementAttributes = std::array<std::string, kElementAttributes + 1>;

// The element table: names[i] and attributes[i] of element i = 1..100; slot
// 0 unused. An empty name is a free slot.
struct ElementTable {
  std::array<std::string, kMaxElements + 1> names;
  std::array<ElementAttributes, kMaxElements + 1> attributes;
};

// Volumes on the two sides of one element (attributes 7 and 8, trimmed).
struct VolumePair {
  std::string front;
  std::string back;
};

// Reads <caseFolder>/SURFACE.INP into the table. count = name lines read: an
// empty name line takes a slot (its name is set empty, its attributes are
// left as they were) and no attribute lines are read for it. Element 1 is
// reset first; other slots are only written where the file has a block.
// Attribute j is the text after the first TAB of the block's j-th line. A
// block cut short by the end of the file keeps what it has, the rest of its
// attributes empty; reading stops after 100 slots.
FileReadResult ReadSurfaceInp(ElementTable& table, int& count,
                              const std::filesystem::path& caseFolder = CasePath);

// Writes <caseFolder>/SURFACE.INP: the blocks of elements 1..100 whose
// trimmed name is not empty, name and attributes trimmed. Refuses (nothing
// written) a name or attribute holding a line break. Marking the case's
// engines to run again is the caller's step.
bool WriteSurfaceInp(const ElementTable& table, const std::filesystem::path& caseFolder = CasePath,
                     std::string* error = nullptr);

// The volume pair of every element with a non-empty name, in file order
// (empty for a missing file).
FileReadResult ReadSurfaceVolumes(std::vector<VolumePair>& pairs,
                                  const std::filesystem::path& caseFolder = CasePath);

// Element `element` (1..100) gets 28 empty attributes, then "0" in 1, 4, 5
// and 6: a rectangle at the origin. Another index changes nothing.
void ResetSurfaceRecord(ElementTable& table, int element);

// "1", "2", ... up to the highest volume any pair names (every number up to
// it, also one no element names); outdoor and ground are never listed, and
// neither is a volume above 8 (the readers report those).
std::vector<std::string> ListVolumes(const std::vector<VolumePair>& pairs);

// "1 -> 2"-style pairs of the volumes: for each volume i, the pairs with
// every later volume j, then (with outdoor) "0 -> i". With 3 volumes and
// outdoor: 1 -> 2, 1 -> 3, 0 -> 1, 2 -> 3, 0 -> 2, 0 -> 3.
std::vector<std::string> BuildVolumePairs(const std::vector<std::string>& volumes, bool withOutdoor);

}  // namespace TORVE1
