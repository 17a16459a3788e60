// An entry of the project's store of sampled view factors, as VAK takes it
// (take_sampled_view_factors on a geometry of four sides). The input is
// tried twice: as the whole entry, and after a valid head (the store's
// version and the geometry's key), so that the values themselves are
// explored. An entry either is taken whole, within the geometry, or changes
// nothing; it never throws.
#include "enginelib/shading_geometry.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

FUZZ_QUIET_TARGET()

namespace {

constexpr int kSides = 4;

enginelib::ShadingGeometry fresh() {
  enginelib::ShadingGeometry g;
  g.side_count = kSides;
  g.sides.resize(kSides + 1);
  return g;
}

void tryEntry(const std::string& key, std::string_view bytes) {
  enginelib::ShadingGeometry g = fresh();
  if (!enginelib::take_sampled_view_factors(g, key, bytes)) {
    if (!g.sampled.empty()) std::abort();  // a refused entry changes nothing
    return;
  }
  if (g.sampled.size() > static_cast<std::size_t>(enginelib::kSampledPairCapacity)) std::abort();
  for (const enginelib::SampledPair& p : g.sampled)
    if (p.from < 1 || p.from > kSides || p.to < 1 || p.to > kSides) std::abort();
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
