/*
 * Builds DAT2.DAT, the wall types with their layers, from the wall and opaque-material tables.
 * Walls are known by their position, so a gap in the table gets a placeholder wall. The properties
 * of a material follow the first layer that uses it and are not repeated, which one set of flags
 * tracks across the walls, placeholders included.
 */
#include "run/dat2.h"

#include "inputwriter.h"

#include "foundation/helpers.h"
#include "foundation/units.h"
#include "platform/vbnum.h"

#include <array>

namespace EngineInput {

namespace fs = std::filesystem;
using detail::InputFileWriter;

namespace {

constexpr int kMaxMaterialNumber = 99;
constexpr int kPlaceholderLayers = 10;
// The placeholder branch writes this material's properties from fixed text, not from the library.
constexpr int kPlaceholderMaterial = 6;

double value(std::string_view text) {
  try {
    return vb::Val(TORVE1::TrimView(text));
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

WriteResult WriteDat2(const CaseTables& t, const fs::path& caseFolder, platform::AtomicFileGroup* group) {
  InputFileWriter w(caseFolder / "DAT2.DAT", group);
  // Indexed by material number; true once the properties are in the file. Slot 0 stays unused.
  std::array<bool, kMaxMaterialNumber + 1> written{};
  // This capped value is both the count written and the end of the loop, which must agree.
  const int highest = std::min(t.highestWallType, TORVE1::kMaxWallTypes);

  w.line(t.headline);
  w.field(static_cast<double>(highest), 0, 10, "number of wall types").endLine();

  for (int i = 1; i <= highest; ++i) {
    const std::string wall = "wall type " + std::to_string(i);
    const auto slot = static_cast<std::size_t>(i);
    if (TORVE1::TrimView(t.walls.names[slot]).empty()) {
      // No wall of this number: a stand-in wall keeps the numbering.
      w.field(static_cast<double>(kPlaceholderLayers), 0, 10, wall + " layer count").endLine();
      for (int k = 1; k <= kPlaceholderLayers; ++k) {
        w.field(10.0, 3, 10, wall + " thickness").field(static_cast<double>(kPlaceholderMaterial), 0, 10, wall).endLine();
        // The ten layers share one material, so only the first can need its properties, and only
        // if no earlier wall has written them.
        if (k == 1 && !written[kPlaceholderMaterial]) {
          w.line(TORVE1::PadField("Mineral wool", 10, "V"));
          w.line("0.04 0.24 50 ");
          written[kPlaceholderMaterial] = true;
        }
      }
      continue;
    }
    const int layers = std::min(t.walls.layerCounts[slot], TORVE1::kMaxWallLayers);
    w.field(static_cast<double>(layers), 0, 10, wall + " layer count").endLine();
    for (int k = 1; k <= layers; ++k) {
      const TORVE1::WallLayer& layer = t.walls.layers[slot][static_cast<std::size_t>(k)];
      const std::string what = wall + " layer " + std::to_string(k);
      // The table holds millimetres: 120 goes over as 12.
      w.field(ShadeUnits::mmToCmByTen(value(layer.thickness)), 3, 10, what + " thickness (cm)");
      w.field(layer.material, 0, 10, what + " material").endLine();
      const double m = value(layer.material);
      // The range test keeps CInt within int; a value beyond it becomes 0, which the next check
      // refuses.
      const int material = m > -1e9 && m < 1e9 ? vb::CInt(m) : 0;
      if (material < 1 || material > kMaxMaterialNumber) {
        // The layer's line has already been ended, so it lies one before the writer's current
        // line.
        w.problemAt(w.lineNumber() - 1, what + ": material \"" + TORVE1::Trim(layer.material) +
                                            "\" is not a number from 1 to 99");
        continue;
      }
      if (written[static_cast<std::size_t>(material)]) continue;
      const TORVE1::OpaqueRow* row = nullptr;
      // Materials are found by the number in column 0, not by row position, and the first match
      // wins.
      for (int r = 1; r <= t.opaqueCount && r <= TORVE1::kMaxOpaqueMaterials; ++r)
        if (value(t.opaque[static_cast<std::size_t>(r)][0]) == material) {
          row = &t.opaque[static_cast<std::size_t>(r)];
          break;
        }
      if (!row) {
        w.problemAt(w.lineNumber() - 1,
                    what + ": material " + std::to_string(material) + " is not in the opaque-material library");
        continue;
      }
      w.line(TORVE1::PadField((*row)[1], 10, "V"));
      w.line(TORVE1::Trim((*row)[2]) + " " + TORVE1::Trim((*row)[3]) + " " + TORVE1::Trim((*row)[4]));
      written[static_cast<std::size_t>(material)] = true;
    }
  }
  return w.commit();
}

}  // namespace EngineInput
