// The sampled view factors kept in the project: taken by a later run on the
// same plates in any case of the project, never by a run on other plates,
// removed and sampled again when damaged, bounded with the least recently
// used entries dropped first, and never read from an older sampling.
#include "enginelib/shading_geometry.h"
#include "shading_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace enginelib;
using shadingfixture::horizontal;
using shadingfixture::ShadingCase;
using shadingfixture::Surface;
using shadingfixture::vertical;

// Two parallel plates and a wall beside them: every kind of sampled value
// (sky and ground parts, pairs) is there.
std::vector<Surface> plates() {
  return {horizontal("Low", 0, 0, 1, 0, true), horizontal("High", 0, 0, 1, 1, true), vertical("Wall", 0, 0, 0, 1, 1.5)};
}

class ViewFactorStore : public ShadingCase {
 protected:
  fs::path store() const { return project / kViewFactorStoreFolder; }
  fs::path entry() const { return store() / view_factor_entry_name(sampling_key(geometry)); }
  std::set<std::string> entries() const {
    std::set<std::string> names;
    if (fs::is_directory(store()))
      for (const auto& e : fs::directory_iterator(store())) names.insert(e.path().filename().string());
    return names;
  }

  // Everything the computation leaves that VAK reads, bit for bit.
  static std::vector<std::uint32_t> bitsOf(const ShadingGeometry& g) {
    std::vector<std::uint32_t> bits;
    for (int k = 1; k <= g.side_count; ++k) {
      const ShadingSide& s = g.sides[static_cast<std::size_t>(k)];
      for (float v : {s.sky_af_on, s.ground_af_on, s.sky_af_off, s.ground_af_off}) bits.push_back(std::bit_cast<std::uint32_t>(v));
      bits.push_back((s.obstructed ? 1u : 0u) | (s.sky_sampled ? 2u : 0u) | (s.ground_sampled ? 4u : 0u));
    }
    for (const FinalPair& p : g.pairs)
      for (std::uint32_t v : {std::uint32_t(p.from), std::uint32_t(p.to), std::bit_cast<std::uint32_t>(p.vf_on),
                              std::bit_cast<std::uint32_t>(p.vf_off)})
        bits.push_back(v);
    return bits;
  }
  std::vector<std::uint32_t> found() const { return bitsOf(geometry); }
  // The result of sampling the plates written, with no store in the project.
  std::vector<std::uint32_t> sampled_afresh() {
    fs::remove_all(store());
    compute();
    return found();
  }
};

TEST_F(ViewFactorStore, ALaterRunOnTheSamePlatesInAnyCaseOfTheProjectTakesTheStoredFactors) {
  write(plates());
  const std::vector<std::uint32_t> first = sampled_afresh();
  ASSERT_TRUE(fs::exists(entry()));
  ASSERT_FALSE(geometry.sampled.empty());
  EXPECT_FALSE(fs::exists(folder / "ViewFactors.smp")) << "nothing is kept in the case folder";
  compute();
  EXPECT_EQ(found(), first);

  // The run really takes the entry: a stored value changed under the same
  // key comes back as stored, in this case and in another of the project.
  const std::string key = sampling_key(geometry);
  geometry.sampled[0].af *= 0.5f;
  const float doctored = geometry.sampled[0].af;
  testenv::writeRaw(entry(), sampled_view_factor_bytes(geometry, key));
  compute();
  EXPECT_EQ(std::bit_cast<std::uint32_t>(geometry.sampled[0].af), std::bit_cast<std::uint32_t>(doctored));

  const fs::path other = project / "case2";
  fs::create_directories(other);
  fs::copy_file(folder / "DAT1.DAT", other / "DAT1.DAT");
  EngineRun otherRun("Vak", {"/opt/VEDORA/vak", other.string() + "/"});
  ShadingGeometry g;
  shading_geometry(otherRun, g, {}, 6, other.string() + "/");
  ASSERT_FALSE(g.sampled.empty());
  EXPECT_EQ(std::bit_cast<std::uint32_t>(g.sampled[0].af), std::bit_cast<std::uint32_t>(doctored));
  EXPECT_EQ(entries().size(), 1u);
}

TEST_F(ViewFactorStore, PlatesThatChangedAreSampledAgainAndKeptBesideTheOthers) {
  struct Change {
    const char* what;
    std::function<void(std::vector<Surface>&)> apply;
  };
  const Change changes[] = {
      {"a plate moved by 1 cm", [](std::vector<Surface>& p) { p[1].z += 0.01; }},
      {"a plate wider", [](std::vector<Surface>& p) { p[2].dims[0] += 0.01; }},
      {"a plate turned", [](std::vector<Surface>& p) { p[2].azimuth = 10; }},
      {"a plate's back side in a room", [](std::vector<Surface>& p) { p[1].back_volume = 1; }},
      {"a plate more", [](std::vector<Surface>& p) { p.push_back(horizontal("Top", 0, 0, 1, 2, false)); }},
  };
  for (const Change& c : changes) {
    write(plates());
    const std::vector<std::uint32_t> before = sampled_afresh();
    const std::string first = entry().filename().string();
    std::vector<Surface> changed = plates();
    c.apply(changed);
    write(changed);
    compute();
    const std::vector<std::uint32_t> after = found();
    EXPECT_NE(after, before) << c.what;
    // The new plates have their own entry; the old one stays for the old plates.
    const std::string key = sampling_key(geometry);
    EXPECT_EQ(entries(), (std::set<std::string>{first, entry().filename().string()})) << c.what;
    EXPECT_TRUE(take_sampled_view_factors(geometry, key, testenv::readRaw(entry()))) << c.what;
    EXPECT_EQ(after, sampled_afresh()) << c.what;
  }
}

TEST_F(ViewFactorStore, ADamagedOrForeignEntryIsRemovedAndTheSidesSampledAgain) {
  write(plates());
  const std::vector<std::uint32_t> expected = sampled_afresh();
  const std::string key = sampling_key(geometry);
  const std::string good = testenv::readRaw(entry());
  const std::size_t values = good.find(key) + key.size();  // the first side's values
  const std::size_t pairs = values + 9 * static_cast<std::size_t>(geometry.side_count);  // the pair count
  ASSERT_TRUE(take_sampled_view_factors(geometry, key, good));
  const auto with_int = [&](std::size_t at, std::int32_t value) {
    std::string b = good;
    b.replace(at, sizeof value, reinterpret_cast<const char*>(&value), sizeof value);
    return b;
  };
  const auto with_float = [&](std::size_t at, float value) {
    std::string b = good;
    b.replace(at, sizeof value, reinterpret_cast<const char*>(&value), sizeof value);
    return b;
  };
  // Where side k's values (sky A.F, ground A.F, flags) and pair i's (from,
  // to, A.F) stand.
  const auto sideAt = [&](int k) { return values + 9 * static_cast<std::size_t>(k - 1); };
  const auto pairAt = [&](int i) { return pairs + 4 + 12 * static_cast<std::size_t>(i - 1); };
  ASSERT_GE(geometry.sampled.size(), 2u);
  // A sampled side whose A.F the damage changes, and its area.
  int sampledSide = 0;
  for (int k = 1; k <= geometry.side_count && sampledSide == 0; ++k)
    if (geometry.sides[static_cast<std::size_t>(k)].sky_sampled) sampledSide = k;
  ASSERT_GT(sampledSide, 0);
  const float area = geometry.sides[static_cast<std::size_t>(sampledSide)].area;
  // A value sampling can give, at the edge of what it can give, is taken.
  for (const float edge : {0.0f, area}) {
    ShadingGeometry g = geometry;
    EXPECT_TRUE(take_sampled_view_factors(g, key, with_float(sideAt(sampledSide), edge))) << edge;
  }
  // The entry of other plates under this file name (two keys of one hash).
  std::string foreign;
  {
    ShadingGeometry other;
    std::vector<Surface> moved = plates();
    moved[0].z += 0.5;
    write(moved);
    enginelib::read_surfdata(run, other, {}, 6, folder_text());
    foreign = sampled_view_factor_bytes(other, sampling_key(other));
    write(plates());
  }
  struct Damage {
    const char* what;
    std::function<std::string()> bytes;
  };
  const Damage damages[] = {
      {"empty", [] { return std::string(); }},
      {"one byte short", [&] { return good.substr(0, good.size() - 1); }},
      {"one byte more", [&] { return good + '\0'; }},
      {"another format", [&] { std::string b = good; b[0] = 'X'; return b; }},
      {"another key", [&] { std::string b = good; b[values - 1] ^= 1; return b; }},
      {"another geometry's entry", [&] { return foreign; }},
      {"unknown flags", [&] { std::string b = good; b[values + 8] = 8; return b; }},
      {"a pair from side 0", [&] { return with_int(pairs + 4, 0); }},
      {"a pair to a side that is not there", [&] { return with_int(pairs + 8, geometry.side_count + 1); }},
      {"too many pairs", [&] { return with_int(pairs, kSampledPairCapacity + 1); }},
      {"a pair fewer", [&] {
         std::int32_t count = 0;
         std::memcpy(&count, good.data() + pairs, sizeof count);
         return with_int(pairs, count - 1);
       }},
      {"obstructed without a sampled part", [&] { std::string b = good; b[sideAt(sampledSide) + 8] = 1; return b; }},
      {"a sampled sky without the obstructed flag", [&] { std::string b = good; b[sideAt(sampledSide) + 8] = 2; return b; }},
      {"a pair of a side with itself", [&] { return with_int(pairAt(1) + 4, geometry.sampled[0].from); }},
      {"the same pair twice", [&] {
         std::string b = good;
         b.replace(pairAt(2), 8, good.substr(pairAt(1), 8));
         return b;
       }},
  };
  // Sky, ground and pair A.F that no sampling gives.
  const float hostile[] = {-1.0f, 2147483648.0f, 1e10f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           1.01f * area, 0.0f};
  std::vector<std::pair<std::string, std::string>> valued;
  for (const float v : hostile) {
    const std::string text = " " + std::to_string(v);
    if (v != 0.0f) {
      valued.emplace_back("sky A.F" + text, with_float(sideAt(sampledSide), v));
      valued.emplace_back("ground A.F" + text, with_float(sideAt(sampledSide) + 4, v));
    }
    // A pair's A.F is above 0, within the larger area of its two sides.
    const SampledPair& p = geometry.sampled[0];
    const float larger = std::max(geometry.sides[static_cast<std::size_t>(p.from)].area,
                                  geometry.sides[static_cast<std::size_t>(p.to)].area);
    valued.emplace_back("pair A.F" + text, with_float(pairAt(1) + 8, v == 1.01f * area ? 1.01f * larger : v));
  }
  std::vector<Damage> all(std::begin(damages), std::end(damages));
  for (const auto& [what, bytes] : valued) all.push_back({what.c_str(), [bytes = bytes] { return bytes; }});
  for (const Damage& d : all) {
    const std::string bytes = d.bytes();
    EXPECT_FALSE(take_sampled_view_factors(geometry, key, bytes)) << d.what;
    testenv::writeRaw(entry(), bytes);
    // Not taken, and not left for a later run either.
    ShadingGeometry g = geometry;
    EXPECT_FALSE(load_sampled_view_factors(g, key, store().string())) << d.what;
    EXPECT_FALSE(fs::exists(entry())) << d.what;
    testenv::writeRaw(entry(), bytes);
    fs::remove(folder / "Screen.lis");
    compute();
    EXPECT_EQ(found(), expected) << d.what;
    // The listing says the entry was put aside, and why.
    const std::string said = screen();
    EXPECT_NE(said.find(" Stored view factors " + entry().string() + ": "), std::string::npos) << d.what << ": " << said;
    EXPECT_NE(said.find("the entry is removed and the sides are sampled again"), std::string::npos) << d.what;
    // The run replaced it with a sound one.
    EXPECT_EQ(testenv::readRaw(entry()), good) << d.what;
  }
}

// The store keeps at most kViewFactorStoreEntries entries and
// kViewFactorStoreBytes: the entries used longest ago go first, a taken entry
// counting as used when it is taken; the store's temporary files of killed
// writers go, files that are no entries stay.
TEST_F(ViewFactorStore, TheEntriesUsedLongestAgoAreDroppedFirst) {
  write(plates());
  sampled_afresh();
  const std::string key = sampling_key(geometry);
  const std::string own = entry().filename().string();
  const std::string bytes = testenv::readRaw(entry());
  // Entries of other geometries, each used a second after the one before;
  // the sampled plates' own entry is the oldest of all.
  const auto name = [](int k) {
    char text[17];
    std::snprintf(text, sizeof text, "%016x", k);
    return std::string(text) + ".smp";
  };
  const auto usedAt = [&](const std::string& file, std::time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (store() / file).c_str(), times, 0), 0) << file;
  };
  const std::time_t start = 1'000'000'000;
  usedAt(own, start);
  for (int k = 1; k < kViewFactorStoreEntries; ++k) {
    testenv::writeRaw(store() / name(k), bytes);
    usedAt(name(k), start + k);
  }
  // Taking the oldest entry makes it the newest: with one entry too many,
  // entry 1 goes instead.
  {
    ShadingGeometry g = geometry;
    ASSERT_TRUE(load_sampled_view_factors(g, key, store().string()));
  }
  testenv::writeRaw(store() / name(kViewFactorStoreEntries), bytes);
  usedAt(name(kViewFactorStoreEntries), start + kViewFactorStoreEntries);
  testenv::writeRaw(store() / "notes.txt", "not an entry");
  const std::string leftover = "." + name(7) + ".tmp-AbC123";
  testenv::writeRaw(store() / leftover, "left by a killed writer");
  usedAt(leftover, start);
  bound_view_factor_store(store().string());
  std::set<std::string> expected = {own, "notes.txt"};
  for (int k = 2; k <= kViewFactorStoreEntries; ++k) expected.insert(name(k));
  EXPECT_EQ(entries(), expected);

  // Not taken again, the plates' entry is the oldest once more and goes.
  usedAt(own, start);
  testenv::writeRaw(store() / name(kViewFactorStoreEntries + 1), bytes);
  bound_view_factor_store(store().string());
  EXPECT_FALSE(fs::exists(entry()));
  EXPECT_EQ(entries().size(), static_cast<std::size_t>(kViewFactorStoreEntries) + 1);  // and notes.txt

  // The bytes bound: of entries larger together than the store takes, the
  // newest stay.
  fs::remove_all(store());
  fs::create_directories(store());
  const std::string large(kViewFactorStoreBytes / 3 + 1, '\0');
  for (int k = 1; k <= 4; ++k) {
    testenv::writeRaw(store() / name(k), large);
    usedAt(name(k), start + k);
  }
  bound_view_factor_store(store().string());
  EXPECT_EQ(entries(), (std::set<std::string>{name(3), name(4)}));
}

// A project that takes no store (its place is a file, the project cannot be
// written) samples every time and gives the same factors.
TEST_F(ViewFactorStore, AProjectThatTakesNoStoreSamplesEachTime) {
  write(plates());
  const std::vector<std::uint32_t> expected = sampled_afresh();
  fs::remove_all(store());
  testenv::writeRaw(store(), "a file in the store's place");
  compute();
  EXPECT_EQ(found(), expected);
  EXPECT_EQ(testenv::readRaw(store()), "a file in the store's place");
  compute();
  EXPECT_EQ(found(), expected);
}

// Programs that share the project and nothing else (two front ends, or a
// front end and a program started by hand) write and bound the store at
// the same time: every entry left is whole, none beyond the bound, and each
// run has its plates' own factors, whether it sampled them or took them.
TEST_F(ViewFactorStore, ProgramsSharingTheProjectLeaveEveryEntryWhole) {
  constexpr int kCases = 4, kRounds = 3;
  std::vector<std::vector<std::uint32_t>> expected(kCases);
  const auto platesOf = [](int k) {
    std::vector<Surface> p = plates();
    p[1].z += 0.1 * k;  // each case its own plates
    return p;
  };
  for (int k = 0; k < kCases; ++k) {
    write(platesOf(k));
    expected[k] = sampled_afresh();
  }
  fs::remove_all(store());
  std::vector<fs::path> folders;
  for (int k = 0; k < kCases; ++k) {
    folders.push_back(project / ("run" + std::to_string(k)));
    fs::create_directories(folders.back());
    testenv::writeRaw(folders.back() / "DAT1.DAT", shadingfixture::dat1_text(platesOf(k)));
  }
  std::vector<std::vector<std::vector<std::uint32_t>>> found(kCases);
  std::vector<std::thread> programs;
  for (int k = 0; k < kCases; ++k)
    programs.emplace_back([&, k] {
      for (int round = 0; round < kRounds; ++round) {
        EngineRun r("Vak", {"/opt/VEDORA/vak", folders[k].string() + "/"});
        ShadingGeometry g;
        shading_geometry(r, g, {}, 6, folders[k].string() + "/");
        found[k].push_back(bitsOf(g));
        // Another program bounds the store meanwhile.
        bound_view_factor_store(store().string());
      }
    });
  for (auto& p : programs) p.join();
  for (int k = 0; k < kCases; ++k)
    for (int round = 0; round < kRounds; ++round) EXPECT_EQ(found[k][round], expected[k]) << "case " << k << " run " << round;
  const auto names = entries();
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kCases));
  for (const std::string& name : names) {
    const std::string bytes = testenv::readRaw(store() / name);
    std::uint64_t size = 0;
    int sides = 0;
    const std::size_t at = kViewFactorStoreVersion.size();
    ASSERT_GE(bytes.size(), at + 12) << name;
    std::memcpy(&size, bytes.data() + at, 8);
    std::memcpy(&sides, bytes.data() + at + 8, sizeof sides);
    EXPECT_TRUE(read_sampled_view_factors(bytes.substr(at + 8, size), sides, bytes)) << name << " is no whole entry";
    EXPECT_EQ(name, view_factor_entry_name(bytes.substr(at + 8, size)));
  }
}

// What the sampling gives for a small fixed geometry, under the store's
// version it was recorded with. A change of the sampling that gives other
// factors must come with a new version, or a store written by the old
// sampling would be taken for the new one. The fingerprint covers every
// sampled value (per side its sky and ground A.F and flags, the pairs).
struct RecordedSampling {
  std::string_view version;
  std::uint64_t fingerprint;
};
constexpr RecordedSampling kRecordedSampling{"Corvane sampled view factors 1\n", 0x1face8a678bc253bull};

std::uint64_t fingerprint(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

TEST_F(ViewFactorStore, ChangedSampledFactorsComeWithANewStoreVersion) {
  write(plates());
  sampled_afresh();
  const std::string key = sampling_key(geometry);
  const std::string bytes = sampled_view_factor_bytes(geometry, key);
  const std::string_view values = std::string_view(bytes).substr(bytes.find(key) + key.size());
  const std::uint64_t now = fingerprint(values);
  char shown[19];
  std::snprintf(shown, sizeof shown, "0x%016llx", static_cast<unsigned long long>(now));
  if (kViewFactorStoreVersion == kRecordedSampling.version) {
    EXPECT_EQ(now, kRecordedSampling.fingerprint)
        << "The sampling gives other factors than the store's version " << kViewFactorStoreVersion
        << "was recorded with: give kViewFactorStoreVersion a new version, so that no entry of the old sampling is "
           "taken, and record it here with the fingerprint "
        << shown;
  } else {
    ADD_FAILURE() << "The store's version changed: record it here with the fingerprint " << shown;
  }
}

}  // namespace
