/*
 * Turns the wall groups of 2.dat into walls and side optics, and gathers those optics per volume
 * for the tensors. case_walls picks the source by material code: file values for code 1, the
 * window callback for glazing, nothing for code 0. volume_sides then copies them in the order of
 * the volume's surface list, so entry j matches row j of the factors.
 */
#include "vito/vito.h"

#include "enginelib/checked_int.h"

#include <string>

namespace vito {

namespace {

// The whole part, toward zero, of the moveable-insulation index.
int insulation_index(float value, int wall) {
  return enginelib::to_int(value, "2.dat: moveable-insulation index of wall " + std::to_string(wall));
}

}  // namespace

bool material_code_known(int imat) {
  switch (imat) {
    case 0: case 1: case 2: case 3: case 4: case 6: case 10: return true;
    default: return false;
  }
}

// With td = 0.6, rd_front = 0.1 and rd_back = 0.2 the odd side absorbs 0.3 and the even side 0.2,
// so each side's reflectance comes out as its own rd.
void set_glazed_optics(int imat, const enginelib::DiffuseOptics& window, SideOptics& odd, SideOptics& even) {
  odd.av = 1.0f - window.td - window.rd_front;
  even.av = 1.0f - window.td - window.rd_back;
  odd.tv = window.td;
  even.tv = window.td;
  odd.air = window.emit_out;
  even.air = window.emit_in;
  const float tir = imat == 10 ? 1.0f : 0.0f;
  odd.tir = tir;
  even.tir = tir;
}

// Needs ns of at least twice the number of groups, since group i writes sides 2i and 2i + 1. A
// last side beyond the groups keeps its initial optics.
CaseWalls case_walls(const std::vector<enginelib::WallOptics>& groups, int ns, const WindowOpticsSource& window) {
  CaseWalls c;
  c.walls.resize(groups.size());
  c.sides.resize(static_cast<std::size_t>(ns));
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto& g = groups[i];
    const int w = static_cast<int>(i) + 1;
    Wall& wall = c.walls[i];
    wall.imat = g.wall.imat;
    wall.iwitp = g.wall.windowType;
    wall.width = g.wall.width;
    wall.height = g.wall.height;
    wall.tilt = g.wall.tilt;
    wall.ibead = 0;
    if (!material_code_known(wall.imat))
      enginelib::stop(" 2.dat: wall " + std::to_string(w) + " has the material code " + std::to_string(wall.imat) +
                      "; only 0, 1, 2, 3, 4, 6 and 10 can be read");
    SideOptics& odd = c.sides[2 * i];
    SideOptics& even = c.sides[2 * i + 1];
    if (wall.imat == 0) continue;  // a screen: reflects everything in both bands
    if (wall.imat == 1) {
      odd.air = g.oddEmissivity;
      odd.av = g.oddAbsorptance;
      even.air = g.evenEmissivity;
      even.av = g.evenAbsorptance;
      wall.ibead = insulation_index(g.insulation, w);
      continue;
    }
    // Code 10 reads its insulation line but does not use it.
    if (wall.imat != 10) wall.ibead = insulation_index(g.insulation, w);
    // The callback reads window type, size and tilt from wall, so those fields must be filled
    // before this call.
    set_glazed_optics(wall.imat, window(w, wall), odd, even);
  }
  return c;
}

VolumeSides volume_sides(const enginelib::FactorVolume& volume, const std::vector<enginelib::FactorSurface>& surfaces,
                         const std::vector<SideOptics>& optics) {
  VolumeSides v;
  for (auto s : volume.surfaces) {
    // Surface numbers count from 1; at() throws for a number outside either vector, 0 included.
    const std::size_t i = static_cast<std::size_t>(s - 1);
    v.area.push_back(surfaces.at(i).area);
    const SideOptics& o = optics.at(i);
    v.av.push_back(o.av);
    v.tv.push_back(o.tv);
    v.air.push_back(o.air);
    v.tir.push_back(o.tir);
  }
  return v;
}

}  // namespace vito
