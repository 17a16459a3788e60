// The sampled view factors kept in the case folder: taken by a later run on
// the same plates, never by a run on other plates, passed over when damaged.
#include "enginelib/shading_geometry.h"
#include "shading_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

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
  std::filesystem::path store() const { return folder / kViewFactorStoreFile; }

  // Everything the computation leaves that VAK reads, bit for bit.
  std::vector<std::uint32_t> found() const {
    std::vector<std::uint32_t> bits;
    for (int k = 1; k <= geometry.side_count; ++k) {
      const ShadingSide& s = side(k);
      for (float v : {s.sky_af_on, s.ground_af_on, s.sky_af_off, s.ground_af_off}) bits.push_back(std::bit_cast<std::uint32_t>(v));
      bits.push_back((s.obstructed ? 1u : 0u) | (s.sky_sampled ? 2u : 0u) | (s.ground_sampled ? 4u : 0u));
    }
    for (const FinalPair& p : geometry.pairs)
      for (std::uint32_t v : {std::uint32_t(p.from), std::uint32_t(p.to), std::bit_cast<std::uint32_t>(p.vf_on),
                              std::bit_cast<std::uint32_t>(p.vf_off)})
        bits.push_back(v);
    return bits;
  }
  // The result of sampling the plates written, with no store in the folder.
  std::vector<std::uint32_t> sampled_afresh() {
    std::filesystem::remove(store());
    compute();
    return found();
  }
};

TEST_F(ViewFactorStore, ALaterRunOnTheSamePlatesTakesTheStoredFactors) {
  write(plates());
  const std::vector<std::uint32_t> first = sampled_afresh();
  ASSERT_TRUE(std::filesystem::exists(store()));
  ASSERT_FALSE(geometry.sampled.empty());
  compute();
  EXPECT_EQ(found(), first);

  // The run really takes the file: a stored value changed under the same
  // key comes back as stored.
  const std::string key = sampling_key(geometry);
  geometry.sampled[0].af *= 0.5f;
  const float doctored = geometry.sampled[0].af;
  testenv::writeRaw(store(), sampled_view_factor_bytes(geometry, key));
  compute();
  EXPECT_EQ(std::bit_cast<std::uint32_t>(geometry.sampled[0].af), std::bit_cast<std::uint32_t>(doctored));
}

TEST_F(ViewFactorStore, PlatesThatChangedAreSampledAgainAndTheStoreReplaced) {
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
    std::vector<Surface> changed = plates();
    c.apply(changed);
    write(changed);
    compute();
    const std::vector<std::uint32_t> after = found();
    EXPECT_NE(after, before) << c.what;
    // The store now holds the new plates' values under their key.
    const std::string key = sampling_key(geometry);
    const std::string bytes = testenv::readRaw(store());
    EXPECT_EQ(after, sampled_afresh()) << c.what;
    EXPECT_TRUE(take_sampled_view_factors(geometry, key, bytes)) << c.what;
  }
}

TEST_F(ViewFactorStore, ADamagedStoreIsPassedOver) {
  write(plates());
  const std::vector<std::uint32_t> expected = sampled_afresh();
  const std::string key = sampling_key(geometry);
  const std::string good = testenv::readRaw(store());
  const std::size_t values = good.find(key) + key.size();  // the first side's values
  const std::size_t pairs = values + 9 * static_cast<std::size_t>(geometry.side_count);  // the pair count
  ASSERT_TRUE(take_sampled_view_factors(geometry, key, good));
  const auto with_int = [&](std::size_t at, std::int32_t value) {
    std::string b = good;
    b.replace(at, sizeof value, reinterpret_cast<const char*>(&value), sizeof value);
    return b;
  };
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
      {"unknown flags", [&] { std::string b = good; b[values + 8] = 8; return b; }},
      {"a pair from side 0", [&] { return with_int(pairs + 4, 0); }},
      {"a pair to a side that is not there", [&] { return with_int(pairs + 8, geometry.side_count + 1); }},
      {"too many pairs", [&] { return with_int(pairs, kSampledPairCapacity + 1); }},
      {"a pair fewer", [&] {
         std::int32_t count = 0;
         std::memcpy(&count, good.data() + pairs, sizeof count);
         return with_int(pairs, count - 1);
       }},
  };
  for (const Damage& d : damages) {
    const std::string bytes = d.bytes();
    EXPECT_FALSE(take_sampled_view_factors(geometry, key, bytes)) << d.what;
    testenv::writeRaw(store(), bytes);
    compute();
    EXPECT_EQ(found(), expected) << d.what;
    // The run replaced it with a sound one.
    EXPECT_EQ(testenv::readRaw(store()), good) << d.what;
  }
}

}  // namespace
