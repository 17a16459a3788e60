// The sampled view factors of a geometry kept in the project, so that a
// later run on the same plates, in whichever case of the project, takes them
// instead of sampling again.
//
// An entry holds the store's version, the key (every value of the geometry
// the sampling reads, bit for bit) and what the sampling found. It is taken
// only when its key equals the geometry's own, byte for byte, and its values
// fit the geometry; anything else (another geometry, a damaged or shortened
// file, another format) is removed and the sides are sampled as if there
// were no entry.
#include "enginelib/shading_geometry.h"

#include "enginelib/checked_int.h"
#include "enginelib/runservices.h"
#include "platform/textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace enginelib {

// Changed whenever the sampling could give other values for the same plates.
const std::string_view kViewFactorStoreVersion = "Corvane sampled view factors 1\n";

namespace {

std::size_t ix(int i) { return static_cast<std::size_t>(i); }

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

constexpr std::string_view kEntryExtension = ".smp";
constexpr std::size_t kHashDigits = 16;

// 64-bit FNV-1a.
std::uint64_t keyHash(std::string_view key) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

bool isEntryName(std::string_view name) {
  if (name.size() != kHashDigits + kEntryExtension.size() || name.substr(kHashDigits) != kEntryExtension) return false;
  return std::all_of(name.begin(), name.begin() + kHashDigits,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::filesystem::path entryPath(std::string_view storeFolder, std::string_view key) {
  return std::filesystem::path(std::string(storeFolder)) / view_factor_entry_name(key);
}

bool later(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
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

std::string view_factor_entry_name(std::string_view key) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::uint64_t h = keyHash(key);
  std::string name(kHashDigits, '0');
  for (std::size_t i = kHashDigits; i-- > 0; h >>= 4) name[i] = kDigits[h & 0xF];
  return name + std::string(kEntryExtension);
}

std::string view_factor_store_folder(std::string_view caseFolder) {
  return project_file_path(caseFolder, kViewFactorStoreFolder);
}

std::string sampled_view_factor_bytes(const ShadingGeometry& g, std::string_view key) {
  std::string out(kViewFactorStoreVersion);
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

std::optional<StoredSampledValues> read_sampled_view_factors(std::string_view key, int sides, std::string_view bytes) {
  Reader in(bytes);
  std::uint64_t size = 0;
  if (sides < 0 || !in.take(kViewFactorStoreVersion) || !in.get(size) || size != key.size() || !in.take(key))
    return std::nullopt;
  StoredSampledValues values;
  values.sides.resize(ix(sides) + 1);
  for (int k = 1; k <= sides; ++k) {
    StoredSampledValues::Side& v = values.sides[ix(k)];
    if (!in.get(v.sky_af) || !in.get(v.ground_af) || !in.get(v.flags)) return std::nullopt;
  }
  std::uint32_t count = 0;
  // A count beyond the capacity is not believed before it is read.
  if (!in.get(count) || count > static_cast<std::uint32_t>(kSampledPairCapacity)) return std::nullopt;
  values.pairs.resize(count);
  for (SampledPair& p : values.pairs)
    if (!in.get(p.from) || !in.get(p.to) || !in.get(p.af)) return std::nullopt;
  if (!in.done()) return std::nullopt;
  return values;
}

namespace {

// The largest A.F sampling gives a side, as a share of its area: the
// weights of the sampled directions add up to 1.0013 of the hemisphere
// (kSampleCellScale times the sum of sin(t) cos(t) over the cells), and the
// sums are made in singles. Analytic parts are at most the area.
constexpr float kMostSampledShare = 1.002f;

bool withinArea(float af, float area) { return af >= 0.0f && af <= kMostSampledShare * std::max(area, 0.0f); }

std::string sideValueProblem(int k, const char* what, float af, float area) {
  return "side " + std::to_string(k) + " " + what + " A.F " + shortest_text(af) + " m2, sampling gives 0 to " +
         shortest_text(kMostSampledShare * std::max(area, 0.0f)) + " (the side's area " + shortest_text(area) +
         " m2)";
}

}  // namespace

std::string stored_values_problem(const ShadingGeometry& g, const StoredSampledValues& values) {
  if (values.sides.size() != ix(g.side_count) + 1)
    return std::to_string(values.sides.size() - 1) + " sides, the plates have " + std::to_string(g.side_count);
  for (int k = 1; k <= g.side_count; ++k) {
    const StoredSampledValues::Side& v = values.sides[ix(k)];
    // A side is obstructed exactly when its sky or its ground is sampled.
    if (v.flags != 0 && v.flags != 3 && v.flags != 5 && v.flags != 7)
      return "side " + std::to_string(k) + " flags " + std::to_string(v.flags) + ", sampling gives 0, 3, 5 or 7";
    const float area = g.sides[ix(k)].area;
    if (!withinArea(v.sky_af, area)) return sideValueProblem(k, "sky", v.sky_af, area);
    if (!withinArea(v.ground_af, area)) return sideValueProblem(k, "ground", v.ground_af, area);
  }
  if (values.pairs.size() > ix(kSampledPairCapacity))
    return std::to_string(values.pairs.size()) + " sampled pairs, at most " + std::to_string(kSampledPairCapacity);
  std::vector<std::pair<int, int>> seen;
  seen.reserve(values.pairs.size());
  for (std::size_t i = 0; i < values.pairs.size(); ++i) {
    const SampledPair& p = values.pairs[i];
    const std::string pair = "sampled pair " + std::to_string(i + 1) + " (side " + std::to_string(p.from) +
                             " to side " + std::to_string(p.to) + ")";
    if (p.from < 1 || p.from > g.side_count || p.to < 1 || p.to > g.side_count || p.from == p.to)
      return pair + ": not between two sides of the plates";
    // The A.F of a pair is one side's estimate, or the mean of both sides'.
    const float area = std::max(g.sides[ix(p.from)].area, g.sides[ix(p.to)].area);
    if (!(p.af > 0.0f) || !withinArea(p.af, area))
      return pair + ": A.F " + shortest_text(p.af) + " m2, sampling gives above 0 to " +
             shortest_text(kMostSampledShare * std::max(area, 0.0f));
    seen.emplace_back(std::min(p.from, p.to), std::max(p.from, p.to));
  }
  std::sort(seen.begin(), seen.end());
  if (const auto twice = std::adjacent_find(seen.begin(), seen.end()); twice != seen.end())
    return "two sampled pairs of side " + std::to_string(twice->first) + " and side " + std::to_string(twice->second);
  return {};
}

bool stored_values_fit(const ShadingGeometry& g, const StoredSampledValues& values) {
  return stored_values_problem(g, values).empty();
}

bool take_sampled_view_factors(ShadingGeometry& g, std::string_view key, std::string_view bytes,
                               std::string* problem) {
  std::optional<StoredSampledValues> values = read_sampled_view_factors(key, g.side_count, bytes);
  std::string found = values ? stored_values_problem(g, *values)
                             : "not a whole entry of this version for these plates";
  if (!found.empty()) {
    if (problem != nullptr) *problem = std::move(found);
    return false;
  }
  for (int k = 1; k <= g.side_count; ++k) {
    ShadingSide& s = g.sides[ix(k)];
    const StoredSampledValues::Side& v = values->sides[ix(k)];
    s.sky_af_on = v.sky_af;
    s.ground_af_on = v.ground_af;
    s.obstructed = (v.flags & 1) != 0;
    s.sky_sampled = (v.flags & 2) != 0;
    s.ground_sampled = (v.flags & 4) != 0;
  }
  g.sampled = std::move(values->pairs);
  return true;
}

bool load_sampled_view_factors(ShadingGeometry& g, std::string_view key, std::string_view storeFolder,
                               std::string* problem) {
  const std::filesystem::path entry = entryPath(storeFolder, key);
  // The entry's name is the store's own spelling: no case-insensitive lookup.
  const int fd = ::open(entry.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string bytes;
  bool read = true;
  for (char buffer[65536];;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      read = n == 0;
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  std::string found = "the file could not be read";
  if (read && take_sampled_view_factors(g, key, bytes, &found)) {
    // Used now: the bound drops the entries used longest ago first.
    ::utimensat(AT_FDCWD, entry.c_str(), nullptr, 0);
    return true;
  }
  // Damaged, of another version or of another geometry under the same name:
  // never taken, and gone before the run samples.
  std::error_code ignored;
  std::filesystem::remove(entry, ignored);
  if (problem != nullptr) *problem = entry.string() + ": " + found;
  return false;
}

void keep_sampled_view_factors(const ShadingGeometry& g, std::string_view key, std::string_view storeFolder) {
  // Only a help for later runs: a store that takes no file costs the next
  // run its sampling, nothing else.
  const std::filesystem::path folder(std::string{storeFolder});
  if (::mkdir(folder.c_str(), 0777) == 0) {
    if (folder.has_parent_path()) platform::syncFolder(folder.parent_path());
  } else if (errno != EEXIST) {
    return;
  }
  if (platform::writeFileAtomic(entryPath(storeFolder, key), sampled_view_factor_bytes(g, key)))
    bound_view_factor_store(storeFolder);
}

void bound_view_factor_store(std::string_view storeFolder) {
  const std::filesystem::path folder(std::string{storeFolder});
  struct Entry {
    std::string name;
    timespec used{};
    std::uintmax_t bytes = 0;
  };
  std::vector<Entry> entries;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      if (!isEntryName(e->d_name)) continue;
      struct stat st {};
      if (::fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
      entries.push_back({e->d_name, st.st_mtim, static_cast<std::uintmax_t>(st.st_size)});
    }
    ::closedir(dir);
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return later(a.used, b.used) || (!later(b.used, a.used) && a.name < b.name);
  });
  std::uintmax_t bytes = 0;
  int count = 0;
  for (const Entry& e : entries) {
    bytes += e.bytes;
    if (++count <= kViewFactorStoreEntries && bytes <= kViewFactorStoreBytes) continue;
    ::unlink((folder / e.name).c_str());  // another program may have removed it first
  }
  // What writers killed while writing an entry left; a temporary file that a
  // writer still holds is never removed.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  now.tv_sec -= platform::kStaleTemporaryAgeSeconds;
  platform::removeLeftoverTemporaries(folder, now);
}

}  // namespace enginelib
