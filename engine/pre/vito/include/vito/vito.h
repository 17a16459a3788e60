// VITO, the luminance pre-processor: reads 2.dat (walls and their optics,
// from VASP), 5.dat (surfaces and geometric factors, from VEZ) and the
// project's window library, gives every side its visible and long-wave
// optical properties, computes each volume's illumination tensors and writes
// 6.dat for VAK and 7.dat for VUNA (enginelib/illumination_files.h) with the
// listing Vito.lis.
//
// Walls are numbered w = 1..NW in the order of 2.dat, NW = NS / 2 with NS the
// side count of 5.dat; wall w owns the odd side 2w-1 (a window's outer side)
// and the even side 2w. Vectors below hold wall w at [w-1] and side s at
// [s-1].
#pragma once

#include "enginelib/factor_file.h"
#include "enginelib/geometry_files.h"
#include "enginelib/illumination_files.h"
#include "enginelib/optics_access.h"
#include "enginelib/run.h"
#include "vito/tensors.h"

#include <functional>
#include <string_view>
#include <vector>

namespace vito {

inline constexpr std::string_view kProgramName = "Vito";
inline constexpr std::string_view kVersion = "v4.0   ";
inline constexpr int kMaxFactors = 6561;  // GEOM: geometric factors of all volumes
inline constexpr int kMaxCounterVolume = 12;  // ICN counts the sides facing x = -1..12

// One wall as VITO keeps it.
struct Wall {
  int imat = 0;   // material code: 0 shading screen, 1 opaque, 2..4 glass, 6 library window, 10 opening
  int iwitp = 0;  // window type number
  float width = 0.0f, height = 0.0f, tilt = 0.0f;  // ft, ft, radians
  int ibead = 0;  // moveable-insulation index (whole part, toward zero)
};

// The four optical properties of one side; 0 until set.
struct SideOptics {
  float av = 0.0f;   // visible (solar) absorptance
  float tv = 0.0f;   // visible transmittance
  float air = 0.0f;  // long-wave absorptance (emittance)
  float tir = 0.0f;  // long-wave transmittance
};

struct CaseWalls {
  std::vector<Wall> walls;        // NW
  std::vector<SideOptics> sides;  // NS; a last side without wall (NS odd) keeps zeros
};

// The material codes that 2.dat and VITO read consistently: 0, 1, 2, 3, 4,
// 6 and 10.
bool material_code_known(int imat);

// A glazed wall's sides from the window's diffuse values: AV = 1 - T - Rf
// (odd side) and 1 - T - Rb (even side), used as computed; TV = T; AIR the
// outer and inner emissivity; TIR 0, but 1 for material code 10.
void set_glazed_optics(int imat, const enginelib::DiffuseOptics& window, SideOptics& odd, SideOptics& even);

// The walls and side optics from the wall groups of 2.dat (one per wall;
// ns the side count of 5.dat). For every glazed wall (code other than 0 and
// 1), in wall order, `window` is called with the wall number and the wall;
// it registers the window and returns its diffuse values. A material code
// outside material_code_known stops the run naming 2.dat and the wall.
using WindowOpticsSource = std::function<enginelib::DiffuseOptics(int wall, const Wall&)>;
CaseWalls case_walls(const std::vector<enginelib::WallOptics>& groups, int ns, const WindowOpticsSource& window);

// The sides of a volume, per position of its surface list.
VolumeSides volume_sides(const enginelib::FactorVolume& volume, const std::vector<enginelib::FactorSurface>& surfaces,
                         const std::vector<SideOptics>& optics);

// The tensors of every volume in order; the listing of each volume and its
// check go through `listing`. Returns the tensors, or the stop code (303 or
// 304) and the failing volume in `failure`.
struct TensorFailure {
  int code = 0;    // 0 none
  int volume = 0;  // from 1
};
std::vector<VolumeTensors> all_volume_tensors(const enginelib::FactorFile& factors, const CaseWalls& walls,
                                              const std::function<void(std::string_view)>& listing,
                                              TensorFailure& failure);

// The rest of 7.dat from the complete tables: every side and every wall.
enginelib::SideGeometryBody side_geometry_body(const enginelib::FactorFile& factors, const CaseWalls& walls);

// The rest of 6.dat: the sides of material-0 walls (and a last side without
// wall) removed, the kept sides renumbered in side order, IVCR the ordinal
// among the kept sides facing the same volume, and per volume the exchange
// values of its kept sides' pairs. Stops the run when a side faces a volume
// outside -1..12.
enginelib::ExchangeBody exchange_body(const enginelib::FactorFile& factors, const CaseWalls& walls,
                                      const std::vector<VolumeTensors>& tensors);

// The whole program, for runEngine.
void run_vito(enginelib::EngineRun& run);

}  // namespace vito
