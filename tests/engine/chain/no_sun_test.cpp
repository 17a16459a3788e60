// A case run without sun, as the no-sun variants of the calculations are
// (the site form's no-sun tick, written into DAT4.DAT by the front end's
// writers): VUNA leaves the sunlit areas out of 9.DAT, and VAK's results are
// byte for byte those it gives on the areas VUNA finds for the same case with
// sun. VUNA's listing, which prints the areas of each month's first day, and
// its comfort section are the same either way.
#include "engine_case.h"
#include "engine_chain.h"
#include "enginelib/fortio.h"
#include "enginelib/illumination_files.h"
#include "enginelib/insolation_file.h"
#include "platform/textfile.h"
#include "test_env.h"
#include "vak/vak.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vorn/vorn.h"
#include "vuna/vuna.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

Files filesOf(const fs::path& folder) {
  Files files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().filename().string()] = testenv::readRaw(e.path());
  return files;
}

void putBack(const fs::path& folder, const Files& files) {
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && !files.count(e.path().filename().string())) fs::remove(e.path());
  for (const auto& [name, bytes] : files) testenv::writeRaw(folder / name, bytes);
}

// One engine in this process, its listing's clock fixed.
int runEngine(const std::string& name, const fs::path& folder, const enginecase::EngineBody& body) {
  enginelib::EngineRun run(name, {"/opt/VEDORA/" + name, folder.string()});
  run.localClock = [] {
    std::tm t{};
    t.tm_year = 121;
    t.tm_mday = 1;
    return t;
  };
  enginecase::WriteStartStatus(folder);
  return enginelib::runEngine(run, body);
}

// The sunlit area of every side and hour of 9.DAT, summed.
double sunlitAreas(const fs::path& folder) {
  fortio::Units units;
  units.open(40, folder / "6.dat", fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
  const auto six = enginelib::read_exchange_file(units, 40);
  const auto nine = enginelib::read_insolation_file(folder / "9.DAT", static_cast<int>(six.body.sides.size()));
  double sum = 0.0;
  for (const auto& month : nine.months)
    for (const auto& day : month.quarters)
      if (day)
        for (const auto& side : day->sides)
          for (int h = 0; h < 24; ++h)
            sum += side.esun[static_cast<std::size_t>(h)] + side.esuno[static_cast<std::size_t>(h)];
  return sum;
}

// DAT4.DAT with record 1's no-sun flag (its second number) as given.
std::string withNoSunFlag(const std::string& dat4, const char* flag) {
  const std::size_t first = dat4.find_first_not_of(' ');
  const std::size_t gap = dat4.find(' ', first);
  const std::size_t second = dat4.find_first_not_of(' ', gap);
  const std::size_t end = dat4.find(' ', second);
  return dat4.substr(0, second) + flag + dat4.substr(end);
}

struct Variant {
  const char* what;
  bool awning;
};

TEST(NoSun, VakGivesTheSameResultsWithoutTheSunlitAreasVunaLeavesOut) {
  for (const Variant& variant : {Variant{"the base case", false}, Variant{"an exterior awning", true}}) {
    SCOPED_TRACE(variant.what);
    testenv::TempDir root;
    enginecase::PreparedCase prepared = enginecase::PrepareDeliveredCase(root.path());
    ASSERT_TRUE(prepared.ok()) << prepared.problems.front();
    if (variant.awning) {
      const auto problems = enginecase::AddExteriorAwning(prepared);
      ASSERT_TRUE(problems.empty()) << problems.front();
    }
    const fs::path folder = prepared.folder;
    // The site form's no-sun tick (SITE.INP line 12) and the front end's
    // engine input written again.
    std::vector<std::string> site = testenv::readLines(folder / "SITE.INP");
    ASSERT_EQ(site.size(), 14u);
    site[11] = "1";
    testenv::writeRaw(folder / "SITE.INP", platform::joinLinesCrlf(site));
    const auto problems = enginecase::WriteEngineInput(prepared.project, folder);
    ASSERT_TRUE(problems.empty()) << problems.front();
    const std::string dat4 = testenv::readRaw(folder / "DAT4.DAT");
    ASSERT_EQ(dat4.substr(0, dat4.find('\r')), "2 1 0 -1000");

    for (const auto& [name, body] : std::vector<std::pair<std::string, enginecase::EngineBody>>{
             {"Vasp", vasp::run_vasp}, {"Vez", vez::run_vez}, {"Vito", vito::run_vito}, {"Vorn", vorn::vorn_body}})
      ASSERT_EQ(runEngine(name, folder, body), 0) << name;
    const Files before = filesOf(folder);

    // VUNA finds the areas as it does with sun (the flag 0 for VUNA alone),
    // then VAK runs without sun on them.
    testenv::writeRaw(folder / "DAT4.DAT", withNoSunFlag(dat4, "0"));
    ASSERT_EQ(runEngine("Vuna", folder, vuna::run_vuna), 0);
    testenv::writeRaw(folder / "DAT4.DAT", dat4);
    const double lit = sunlitAreas(folder);
    const Files vunaWithAreas = filesOf(folder);
    ASSERT_EQ(runEngine("Vak", folder, vak::vak_body), 0) << testenv::readRaw(folder / "Vak.lis");
    Files withAreas = filesOf(folder);

    // The case as the calculation runs it.
    putBack(folder, before);
    ASSERT_EQ(runEngine("Vuna", folder, vuna::run_vuna), 0);
    EXPECT_GT(lit, 0.0);
    EXPECT_EQ(sunlitAreas(folder), 0.0) << "9.DAT holds no sunlit area";
    const Files vunaWithout = filesOf(folder);
    ASSERT_EQ(runEngine("Vak", folder, vak::vak_body), 0) << testenv::readRaw(folder / "Vak.lis");
    Files without = filesOf(folder);

    for (const char* file : {"Vuna.lis", "Kmfrtbas.DAT"})
      EXPECT_TRUE(vunaWithout.at(file) == vunaWithAreas.at(file)) << file << " differs";
    withAreas.erase("9.DAT");
    without.erase("9.DAT");
    ASSERT_EQ(without.size(), withAreas.size());
    for (const auto& [name, bytes] : withAreas) {
      ASSERT_TRUE(without.count(name)) << name;
      EXPECT_TRUE(without.at(name) == bytes) << name << " differs";
    }
  }
}

}  // namespace
