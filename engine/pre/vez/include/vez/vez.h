// VEZ, the second engine of the chain: reads the surfaces of 1.DAT, computes
// the geometric (view) factors between the surfaces of every volume, and
// writes 5.DAT for VITO, the listing Vez.lis and its section of the comfort
// base file Kmfrtbas.DAT (after VASP's).
//
// The VEZ section of Kmfrtbas.DAT, line by line: "C***VEZ-S"; the comfort
// volume (free format; -2 when DAT4.DAT selects none); when the comfort
// volume is one of the volumes, its surface count (free format) and per
// surface k, surface number s, wall number h (3I10) and the area of the
// wall's even side in m2 (F10.2); "C***VEZ-E".
#pragma once

#include "enginelib/factor_file.h"
#include "enginelib/geometry_files.h"
#include "enginelib/run.h"
#include "vez/factors.h"
#include "vez/surfaces.h"

#include <string>
#include <vector>

namespace vez {

inline constexpr std::string_view kProgramName = "Vez";
inline constexpr std::string_view kBannerName = "Vez ";
inline constexpr std::string_view kVersion = "v4.0   ";
inline constexpr std::string_view kListingFileName = "Vez.lis";

// SI conversions of the listing and the comfort section.
inline constexpr float kSquareFeetPerSquareMetre = 10.764f;
inline constexpr float kCubicMetresPerCubicFoot = 0.028316846f;
inline constexpr float kFeetPerMetre = 3.2808f;

// The surfaces of 1.DAT as VEZ takes them.
std::vector<SurfaceInput> surface_inputs(const enginelib::GeometryFile& file);

// Enclosed volume and centroid of each volume, from its surfaces (normals
// pointing into it): the sum of the pyramids with their apex at the origin
// and the surfaces as bases. A volume without surfaces has volume 0 and its
// centre at the origin.
struct VolumeSummary {
  int offset = 0;    // NCU: the sum of the squared surface counts of the volumes before
  float volume = 0.0f;  // ft3
  Vec3 centre{};        // ft
};
std::vector<VolumeSummary> volcen(const Building& building);

// The VOLCEN listing line of volume v: " " "  VOL(" I2 ")=" F9.1 (m3)
// "  CENTER=" 3F8.2 (m).
std::string volume_line(int v, const VolumeSummary& summary);

// Everything VEZ computed, volume matrices normalised.
struct VezResult {
  Building building;
  std::vector<VolumeSummary> volumes;
  std::vector<std::vector<float>> factors;  // per volume, n x n row by row
};

// The 5.DAT content of a result.
enginelib::FactorFile factor_file_of(const VezResult& result);

// The surface lines and the area block of volume v in the listing, and, when
// `comfort` is given, the comfort-section lines of the volume's surfaces.
std::vector<std::string> volume_listing(const Building& building, int v, const VolumeSummary& summary,
                                        std::vector<std::string>* comfort);

// The whole run on the work folder of `run` (the program's body).
void run_vez(enginelib::EngineRun& run);

}  // namespace vez
