// An entry of the project's store of sampled view factors, as VAK takes it
// (take_sampled_view_factors on a geometry of four sides of different
// areas). The input is tried twice: as the whole entry, and after a valid
// head (the store's version and the geometry's key), so that the values
// themselves are explored. An entry either is taken whole, with only values
// sampling can give (finite, within the sides' areas), or changes nothing
// and says why; it never throws.
#include "enginelib/shading_geometry.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

FUZZ_QUIET_TARGET()

namespace {

constexpr int kSides = 4;
constexpr float kAreas[kSides + 1] = {0.0f, 1.0f, 1.0f, 2.5f, 0.25f};  // m2, [side]

enginelib::ShadingGeometry fresh() {
  enginelib::ShadingGeometry g;
  g.side_count = kSides;
  g.sides.resize(kSides + 1);
  for (int k = 1; k <= kSides; ++k) g.sides[static_cast<std::size_t>(k)].area = kAreas[k];
  return g;
}

// Within what sampling can give a side of `area` (with room for the
// directions' weights and the rounding of the sums).
bool sampleable(float af, float area) { return std::isfinite(af) && af >= 0.0f && af <= 1.01f * area; }

void tryEntry(const std::string& key, std::string_view bytes) {
  enginelib::ShadingGeometry g = fresh();
  std::string problem;
  if (!enginelib::take_sampled_view_factors(g, key, bytes, &problem)) {
    if (!g.sampled.empty() || problem.empty()) std::abort();  // a refused entry changes nothing, and says why
    for (int k = 1; k <= kSides; ++k)
      if (g.sides[static_cast<std::size_t>(k)].sky_af_on != 0.0f || g.sides[static_cast<std::size_t>(k)].obstructed)
        std::abort();
    return;
  }
  for (int k = 1; k <= kSides; ++k) {
    const enginelib::ShadingSide& s = g.sides[static_cast<std::size_t>(k)];
    if (!sampleable(s.sky_af_on, s.area) || !sampleable(s.ground_af_on, s.area)) std::abort();
    if (s.obstructed != (s.sky_sampled || s.ground_sampled)) std::abort();
  }
  if (g.sampled.size() > static_cast<std::size_t>(enginelib::kSampledPairCapacity)) std::abort();
  for (const enginelib::SampledPair& p : g.sampled) {
    if (p.from < 1 || p.from > kSides || p.to < 1 || p.to > kSides || p.from == p.to) std::abort();
    if (!(p.af > 0.0f) || !sampleable(p.af, std::max(kAreas[p.from], kAreas[p.to]))) std::abort();
  }
  // What was taken is written back to the same bytes.
  if (enginelib::sampled_view_factor_bytes(g, key) != bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::bytes(data, size);
  static const std::string key = "four sides";
  tryEntry(key, input);
  std::string headed(enginelib::kViewFactorStoreVersion);
  const std::uint64_t length = key.size();
  headed.append(reinterpret_cast<const char*>(&length), sizeof length);
  headed += key;
  headed.append(input);
  tryEntry(key, headed);
  return 0;
}
