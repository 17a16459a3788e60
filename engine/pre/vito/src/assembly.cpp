/*
 * Turns the factors of 5.dat and the wall data into the tensors of each volume and the bodies of
 * the two output files. all_volume_tensors comes first, since exchange_body takes its vector and
 * needs one entry per volume in file order; side_geometry_body needs only the factors and walls.
 * Sides count from 1 in the data and from 0 in the vectors, where wall index w owns sides 2w and
 * 2w + 1. No file is touched here: results are returned, and a failed tensor check is handed back
 * in TensorFailure.
 */
#include "vito/vito.h"
#include "enginelib/constants.h"

#include <stdexcept>
#include <string>

namespace vito {

namespace {

using enginelib::kStefanBoltzmannBtu;

// Material code of the wall of side s (from 1); 0 for a last side without
// wall, whose code was never read.
int side_material(const CaseWalls& walls, int s) {
  // Rounds up, so sides 1 and 2 give wall 1, and sides 3 and 4 give wall 2. With 5 sides and 2
  // walls, side 5 gives wall 3, which is past the end and yields 0.
  const std::size_t w = static_cast<std::size_t>((s + 1) / 2);
  return w <= walls.walls.size() ? walls.walls[w - 1].imat : 0;
}

// wallIndex counts from 0; element 0 is the odd side, element 1 the even one. Index 3 takes
// sides[6] and sides[7], which are sides 7 and 8.
enginelib::WallSideOptics wall_optics(const CaseWalls& walls, std::size_t wallIndex) {
  enginelib::WallSideOptics o;
  for (std::size_t k = 0; k < 2; ++k) {
    const SideOptics& s = walls.sides[2 * wallIndex + k];
    o.av[k] = s.av;
    o.tv[k] = s.tv;
    o.air[k] = s.air;
    o.tir[k] = s.tir;
  }
  return o;
}

}  // namespace

// Ends at the first volume that fails the check: failure then holds the code and the volume number
// from 1, and the vector only the volumes before it. Callers must look at failure.code before they
// use the vector.
std::vector<VolumeTensors> all_volume_tensors(const enginelib::FactorFile& factors, const CaseWalls& walls,
                                              const std::function<void(std::string_view)>& listing,
                                              TensorFailure& failure) {
  std::vector<VolumeTensors> tensors;
  failure = {};
  for (std::size_t v = 0; v < factors.volumes.size(); ++v) {
    const auto& volume = factors.volumes[v];
    const int n = static_cast<int>(volume.count());
    // The factors of all volumes share one table of kMaxFactors entries.
    const long last = static_cast<long>(volume.offset) + static_cast<long>(n) * n;
    // The block of a volume is n x n entries after its offset: offset 100 with 6 sides ends at
    // entry 136. An empty volume is exempt because it reads no factors.
    if (n > 0 && (volume.offset < 0 || last > kMaxFactors))
      enginelib::stop(" Index " + std::to_string(last) + " of GEOM (subscript 1, volume " + std::to_string(v + 1) +
                      ") is beyond its bound " + std::to_string(kMaxFactors));
    const VolumeSides sides = volume_sides(volume, factors.surfaces, walls.sides);
    VolumeTensors t = volume_tensors(n, volume.factors, sides);
    // Listed before the check, so the arrays of a failing volume still reach the listing.
    for (const auto& line : volume_listing(n, volume.factors, t)) listing(line);
    const int code = unitarity_check(n, t, sides);
    if (code != 0) {
      failure.code = code;
      failure.volume = static_cast<int>(v) + 1;
      return tensors;
    }
    for (const auto& line : unitarity_success_lines()) listing(line);
    tensors.push_back(std::move(t));
  }
  return tensors;
}

enginelib::SideGeometryBody side_geometry_body(const enginelib::FactorFile& factors, const CaseWalls& walls) {
  enginelib::SideGeometryBody b;
  for (const auto& f : factors.surfaces) {
    enginelib::SideGeometry s;
    s.a = f.normalRaw[0];
    s.b = f.normalRaw[1];
    s.c = f.normalRaw[2];
    s.nopts = static_cast<std::int32_t>(f.corners.size());
    s.darea = f.gridPointArea;
    s.ivol = f.volume;
    s.nval = static_cast<std::int32_t>(f.grid.size());
    s.area = f.area;
    s.origin = f.origin;
    s.axes = f.axes;
    s.grid = f.grid;
    s.corners = f.corners;
    b.sides.push_back(std::move(s));
  }
  b.nv = static_cast<std::int32_t>(factors.volumes.size());
  // Goes by walls, not sides: an odd last side has a geometry record above but no wall record.
  for (std::size_t w = 0; w < walls.walls.size(); ++w) {
    const Wall& wall = walls.walls[w];
    enginelib::WallWindowData d;
    d.imat = wall.imat;
    d.ibead = wall.ibead;
    d.iwitp = wall.iwitp;
    d.width = wall.width;
    d.height = wall.height;
    d.tilt = wall.tilt;
    if (enginelib::wall_window_has_optics(wall.imat)) d.optics = wall_optics(walls, w);
    b.walls.push_back(d);
  }
  return b;
}

// Drops the sides of material 0, numbers the rest without gaps and stores the upper triangle of
// pair values per volume, diagonal included. With m kept sides each band gets m(m + 1)/2 values: 3
// sides give 6, in the order 11, 12, 13, 22, 23, 33.
enginelib::ExchangeBody exchange_body(const enginelib::FactorFile& factors, const CaseWalls& walls,
                                      const std::vector<VolumeTensors>& tensors) {
  enginelib::ExchangeBody b;
  const int ns = static_cast<int>(factors.surfaces.size());
  if (tensors.size() != factors.volumes.size())
    throw std::invalid_argument("exchange values need the tensors of all " + std::to_string(factors.volumes.size()) +
                                " volumes");

  // New numbers of the kept sides, and their ordinal per faced volume.
  std::vector<std::int32_t> renumbered(static_cast<std::size_t>(ns), 0);
  std::vector<int> counted(kMaxCounterVolume + 2, 0);  // x = -1..12 at x + 1
  std::int32_t kept = 0;
  for (int s = 1; s <= ns; ++s) {
    // A dropped side keeps 0 in renumbered, which the volume loop tests. If wall 2 of 3 has code
    // 0, sides 1, 2, 5, 6 become 1, 2, 3, 4.
    if (side_material(walls, s) == 0) continue;
    renumbered[static_cast<std::size_t>(s - 1)] = ++kept;
    const int x = factors.surfaces[static_cast<std::size_t>(s - 1)].volume;
    if (x < -1 || x > kMaxCounterVolume)
      enginelib::stop(" Index " + std::to_string(x) + " of ICN (subscript 1, side " + std::to_string(s) +
                      ") is outside its bounds -1.." + std::to_string(kMaxCounterVolume));
    // Sides facing volumes 1, 2, 1 get the ordinals 1, 1, 2. The bounds test must come first, as x
    // + 1 is the subscript.
    b.sides.push_back({x, ++counted[static_cast<std::size_t>(x + 1)]});
  }

  for (std::size_t v = 0; v < factors.volumes.size(); ++v) {
    const auto& volume = factors.volumes[v];
    const int n = static_cast<int>(volume.count());
    enginelib::ExchangeVolume out;
    out.centre = volume.centre;
    out.volume = volume.volume;
    out.ncu = volume.offset;
    std::vector<int> positions;  // kept positions 0..n-1 in list order
    for (int j = 0; j < n; ++j) {
      const std::int32_t s = volume.surfaces[static_cast<std::size_t>(j)];
      if (renumbered[static_cast<std::size_t>(s - 1)] == 0) continue;
      positions.push_back(j);
      out.sides.push_back(renumbered[static_cast<std::size_t>(s - 1)]);
    }
    const auto& vlum = tensors[v].visible;
    const auto& rlum = tensors[v].infrared;
    for (std::size_t a = 0; a < positions.size(); ++a) {
      for (std::size_t c = a; c < positions.size(); ++c) {
        const std::size_t j = static_cast<std::size_t>(positions[a]);
        const std::size_t k = static_cast<std::size_t>(positions[c]);
        const std::size_t sj = static_cast<std::size_t>(volume.surfaces[j] - 1);
        const std::size_t sk = static_cast<std::size_t>(volume.surfaces[k] - 1);
        // The tensor still has rows and columns for dropped sides, so the row length is n, not the
        // kept count.
        const std::size_t jk = j * static_cast<std::size_t>(n) + k;
        const float arj = factors.surfaces[sj].area;
        const float airj = walls.sides[sj].air;
        const float airk = walls.sides[sk].air;
        out.visible.push_back(arj * vlum[jk]);
        // Carries the emissivities of both sides, where the visible value has only the area of
        // side j. Regrouping the single-precision products can change the last digits.
        out.longwave.push_back((airk * ((airj * kStefanBoltzmannBtu) * arj)) * rlum[jk]);
      }
    }
    b.volumes.push_back(std::move(out));
  }

  for (std::size_t w = 0; w < walls.walls.size(); ++w) {
    const Wall& wall = walls.walls[w];
    if (wall.imat == 0) continue;
    const auto& odd = factors.surfaces[2 * w];
    enginelib::ExchangeWall out;
    out.area = odd.area;
    out.normal = odd.axes[2];
    out.opaque = wall.imat == 1;
    out.optics = wall_optics(walls, w);
    if (out.opaque) {
      out.optics.tv = {0.0f, 0.0f};
      out.optics.tir = {0.0f, 0.0f};
    }
    b.walls.push_back(out);
  }
  return b;
}

}  // namespace vito
