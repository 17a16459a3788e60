// The sampled view factors of a geometry kept in its case folder, so that a
// later run on the same plates takes them instead of sampling again.
//
// The file holds the key (every value of the geometry the sampling reads,
// bit for bit) followed by what the sampling found. It is taken only when
// its key equals the geometry's own, byte for byte; anything else (another
// geometry, a damaged or shortened file, another format) is passed over and
// the sides are sampled as if there were no file.
#include "enginelib/shading_geometry.h"

#include "platform/textfile.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace enginelib {

namespace {

std::size_t ix(int i) { return static_cast<std::size_t>(i); }

// Changed whenever the sampling could give other values for the same plates.
constexpr std::string_view kStoreMagic = "Corvane sampled view factors 1\n";

template <class T>
void put(std::string& out, const T& value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

// Reads values one after another; fails for good once the bytes run out.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}
  template <class T>
  bool get(T& value) {
    if (rest_.size() < sizeof(T)) return false;
    std::memcpy(&value, rest_.data(), sizeof(T));
    rest_.remove_prefix(sizeof(T));
    return true;
  }
  bool take(std::string_view expected) {
    if (rest_.substr(0, expected.size()) != expected) return false;
    rest_.remove_prefix(expected.size());
    return true;
  }
  bool done() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

std::filesystem::path store_path(std::string_view folder) {
  return std::filesystem::path(std::string(folder)) / kViewFactorStoreFile;
}

}  // namespace

std::string sampling_key(const ShadingGeometry& g) {
  std::string key;
  put(key, g.side_count);
  for (int k = 1; k <= g.side_count; ++k) {
    const ShadingSide& s = g.sides[ix(k)];
    put(key, s.volume);
    put(key, s.host);
    put(key, s.area);
    put(key, s.normal);
    put(key, s.z_max);
    put(key, s.z_min);
    const int first = g.vertex_start[ix(k)] + 1, last = g.vertex_start[ix(k) + 1];
    put(key, last - first + 1);
    for (int v = first; v <= last; ++v) put(key, g.vertices[ix(v)]);
  }
  return key;
}

std::string sampled_view_factor_bytes(const ShadingGeometry& g, std::string_view key) {
  std::string out(kStoreMagic);
  put(out, static_cast<std::uint64_t>(key.size()));
  out.append(key);
  for (int k = 1; k <= g.side_count; ++k) {
    const ShadingSide& s = g.sides[ix(k)];
    put(out, s.sky_af_on);
    put(out, s.ground_af_on);
    const std::uint8_t flags = (s.obstructed ? 1 : 0) | (s.sky_sampled ? 2 : 0) | (s.ground_sampled ? 4 : 0);
    put(out, flags);
  }
  put(out, static_cast<std::uint32_t>(g.sampled.size()));
  for (const SampledPair& p : g.sampled) {
    put(out, p.from);
    put(out, p.to);
    put(out, p.af);
  }
  return out;
}

bool take_sampled_view_factors(ShadingGeometry& g, std::string_view key, std::string_view bytes) {
  Reader in(bytes);
  std::uint64_t size = 0;
  if (!in.take(kStoreMagic) || !in.get(size) || size != key.size() || !in.take(key)) return false;
  struct SideValues {
    float sky = 0.0f, ground = 0.0f;
    std::uint8_t flags = 0;
  };
  std::vector<SideValues> sides(ix(g.side_count) + 1);
  for (int k = 1; k <= g.side_count; ++k) {
    SideValues& v = sides[ix(k)];
    if (!in.get(v.sky) || !in.get(v.ground) || !in.get(v.flags) || v.flags > 7) return false;
  }
  std::uint32_t count = 0;
  if (!in.get(count) || count > static_cast<std::uint32_t>(kSampledPairCapacity)) return false;
  std::vector<SampledPair> pairs(count);
  for (SampledPair& p : pairs) {
    if (!in.get(p.from) || !in.get(p.to) || !in.get(p.af)) return false;
    if (p.from < 1 || p.from > g.side_count || p.to < 1 || p.to > g.side_count) return false;
  }
  if (!in.done()) return false;
  for (int k = 1; k <= g.side_count; ++k) {
    ShadingSide& s = g.sides[ix(k)];
    const SideValues& v = sides[ix(k)];
    s.sky_af_on = v.sky;
    s.ground_af_on = v.ground;
    s.obstructed = (v.flags & 1) != 0;
    s.sky_sampled = (v.flags & 2) != 0;
    s.ground_sampled = (v.flags & 4) != 0;
  }
  g.sampled = std::move(pairs);
  return true;
}

bool load_sampled_view_factors(ShadingGeometry& g, std::string_view key, std::string_view folder) {
  const std::optional<std::string> bytes = platform::readFile(store_path(folder));
  return bytes && take_sampled_view_factors(g, key, *bytes);
}

void keep_sampled_view_factors(const ShadingGeometry& g, std::string_view key, std::string_view folder) {
  // Only a help for later runs: a folder that takes no file costs the next
  // run its sampling, nothing else.
  platform::writeFileAtomic(store_path(folder), sampled_view_factor_bytes(g, key));
}

}  // namespace enginelib
