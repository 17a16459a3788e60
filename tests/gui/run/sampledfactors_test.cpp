// The sampled view factors VAK keeps in a case folder go to a later case of
// the same run only when its surface input is the same; VAK's own key then
// decides whether they are used.
#include "run/sampledfactors.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using EngineInput::SampledFactorShare;
using testenv::readRaw;
using testenv::writeRaw;

struct Case {
  const char* name;
  std::optional<std::string> surfaces;  // DAT1.DAT
  std::optional<std::string> store;     // ViewFactors.smp before its VAK
  bool vakEnds = true;                  // its VAK ends properly
};

struct Expected {
  const char* name;
  bool copied;
  std::optional<std::string> store;  // ViewFactors.smp when its VAK starts
};

struct Row {
  const char* what;
  std::vector<Case> cases;
  std::vector<Expected> expected;
};

TEST(SampledFactorShare, TheStoreGoesOnlyToLaterCasesWithTheSameSurfaceInput) {
  const std::vector<Row> rows = {
      {"same surfaces, no store: copied",
       {{"a", "plates 1", "key 1"}, {"b", "plates 1", std::nullopt}},
       {{"a", false, "key 1"}, {"b", true, "key 1"}}},
      {"same surfaces, the same store already there: left alone",
       {{"a", "plates 1", "key 1"}, {"b", "plates 1", "key 1"}},
       {{"b", false, "key 1"}}},
      {"same surfaces, a store of another geometry copied with the case: replaced",
       {{"a", "plates 1", "key 1"}, {"b", "plates 1", "key 0"}},
       {{"b", true, "key 1"}}},
      {"other surfaces: left to sample afresh",
       {{"a", "plates 1", "key 1"}, {"b", "plates 2", std::nullopt}, {"c", "plates 2", "key 0"}},
       {{"b", false, std::nullopt}, {"c", false, "key 0"}}},
      {"a case whose VAK failed serves no later case",
       {{"a", "plates 1", "key 1", false}, {"b", "plates 1", std::nullopt}},
       {{"b", false, std::nullopt}}},
      {"a case without surface input takes nothing",
       {{"a", "plates 1", "key 1"}, {"b", std::nullopt, std::nullopt}},
       {{"b", false, std::nullopt}}},
      {"each case takes the latest earlier store of its own surfaces",
       {{"a", "plates 1", "key 1"},
        {"b", "plates 2", "key 2"},
        {"c", "plates 1", std::nullopt},
        {"d", "plates 2", "key 0"}},
       {{"c", true, "key 1"}, {"d", true, "key 2"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    testenv::TempDir tmp;
    SampledFactorShare share;
    for (const Case& c : row.cases) {
      const fs::path folder = tmp / c.name;
      fs::create_directories(folder);
      // The writers spell the file in capitals, a copied case may not.
      if (c.surfaces) writeRaw(folder / (c.name[0] == 'b' ? "dat1.dat" : "DAT1.DAT"), *c.surfaces);
      if (c.store) writeRaw(folder / SampledFactorShare::kStoreFile, *c.store);
      const bool copied = share.BeforeVak(folder);
      const fs::path store = folder / SampledFactorShare::kStoreFile;
      const std::optional<std::string> seen = fs::exists(store) ? std::optional(readRaw(store)) : std::nullopt;
      for (const Expected& e : row.expected)
        if (std::string(e.name) == c.name) {
          EXPECT_EQ(copied, e.copied) << c.name;
          EXPECT_EQ(seen, e.store) << c.name;
        }
      if (c.vakEnds) share.AfterVak(folder);
    }
  }
}

}  // namespace
