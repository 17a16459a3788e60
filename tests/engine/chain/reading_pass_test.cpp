// The reading passes of VASP, VORN and VUNA (what their fuzz targets run):
// on the base case they end without a stop, a pass whose units are then
// discarded changes no file of the case, and the units of VASP's and VORN's
// passes hold the very files their runs wrote.
#include "engine_chain.h"
#include "enginelib/fortio.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/run.h"
#include "enginelib/runservices.h"
#include "test_env.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vorn/vorn.h"
#include "vuna/vuna.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every file of the case folder with its bytes.
std::map<std::string, std::string> folderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().filename().string()] = testenv::readRaw(e.path());
  return files;
}

// The names of the files made, changed or removed between two listings.
std::vector<std::string> changedFiles(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after) {
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : after)
    if (!before.count(name) || before.at(name) != bytes) changed.push_back(name);
  for (const auto& [name, bytes] : before)
    if (!after.count(name)) changed.push_back(name);
  return changed;
}

struct Pass {
  const char* program;
  std::function<void(enginelib::EngineRun&)> read;
  std::vector<std::string> written;  // files the run writes, as the pass makes them on its units
};

TEST(ReadingPass, ReadsTheBaseCaseWithoutWritingAndMakesWhatTheRunWrites) {
  enginecase::PreparedChain chain("reading-pass", {{"Vasp", vasp::run_vasp},
                                                   {"Vez", vez::run_vez},
                                                   {"Vito", vito::run_vito},
                                                   {"Vorn", vorn::vorn_body},
                                                   {"Vuna", vuna::run_vuna}});
  ASSERT_TRUE(chain.ok) << (chain.problems.empty() ? "a run did not end normally" : chain.problems.front());
  // VASP last: its section is the whole of the Kmfrtbas.DAT it writes, and
  // VUNA looks for VEZ's there.
  const std::vector<Pass> passes = {
      {"Vuna", [](enginelib::EngineRun& run) { vuna::read_vuna_input(run); }, {}},
      {"Vorn", vorn::read_vorn_input, {"8.DAT"}},
      // The wall types read on their own and given: the same 8.DAT.
      {"Vorn",
       [](enginelib::EngineRun& run) {
         vorn::WallTypes types;
         {
           enginelib::EngineRun alone("Vorn", run.arguments);
           types = vorn::read_vorn_wall_types(alone);
         }
         vorn::read_vorn_input_with_types(run, types);
       },
       {"8.DAT"}},
      {"Vasp", vasp::read_vasp_input, {"1.DAT", "2.DAT", "3.DAT", "4.DAT"}},
  };
  auto before = folderFiles(chain.folder);
  for (const auto& pass : passes) {
    SCOPED_TRACE(pass.program);
    {
      enginelib::EngineRun run(pass.program, {std::string("/opt/VEDORA/") + pass.program, chain.folder.string()});
      ASSERT_NO_THROW(pass.read(run));
      run.units.discardAll();
    }
    EXPECT_EQ(changedFiles(before, folderFiles(chain.folder)), std::vector<std::string>{})
        << "a discarded pass changed files of the case";
    if (pass.written.empty()) continue;
    {
      enginelib::EngineRun run(pass.program, {std::string("/opt/VEDORA/") + pass.program, chain.folder.string()});
      ASSERT_NO_THROW(pass.read(run));
      run.units.closeAll();
    }
    const auto after = folderFiles(chain.folder);
    for (const auto& file : pass.written) {
      ASSERT_TRUE(after.count(file) && before.count(file)) << file;
      EXPECT_TRUE(after.at(file) == before.at(file)) << file << " differs from what the run wrote";
    }
    before = after;  // the listing and the comfort section are made anew
  }
}

// How a pass ended: normally (empty) or with the stop's or the reader's
// message.
std::string endOf(const std::function<void()>& pass) {
  try {
    pass();
  } catch (const enginelib::EngineStop& e) {
    return e.message().empty() ? "a stop" : e.message();
  } catch (const fortio::Error& e) {
    return e.what();
  }
  return {};
}

// VUNA's reading steps on a state prepared on one run and copied for
// another (what the fuzz targets of DAT3.DAT and 7.dat run), against
// read_vuna_input on the same files: both end alike, on the base case and
// with DAT3.DAT or 7.dat damaged.
TEST(ReadingPass, VunaStepsOnACopiedStateEndAsTheWholePass) {
  enginecase::PreparedChain chain("reading-steps", {{"Vasp", vasp::run_vasp},
                                                    {"Vez", vez::run_vez},
                                                    {"Vito", vito::run_vito},
                                                    {"Vorn", vorn::vorn_body}});
  ASSERT_TRUE(chain.ok) << (chain.problems.empty() ? "a run did not end normally" : chain.problems.front());
  const std::vector<std::string> arguments = {"/opt/VEDORA/Vuna", chain.folder.string()};
  const std::string dat3 = testenv::readRaw(chain.folder / "DAT3.DAT");
  const std::string geometry = testenv::readRaw(chain.folder / "7.dat");
  struct Case {
    const char* what;
    std::string dat3, geometry;
  };
  std::string shortGeometry = geometry.substr(0, geometry.size() / 2);
  const std::vector<Case> cases = {
      {"the base case", dat3, geometry},
      {"DAT3.DAT with a NaN rotation",
       testenv::readRaw(fs::path(CORVANE_FIXTURES) / "damaged" / "DAT3.DAT.nan-rotation"), geometry},
      {"7.dat cut in half", dat3, shortGeometry},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testenv::writeRaw(chain.folder / "DAT3.DAT", c.dat3);
    testenv::writeRaw(chain.folder / "7.dat", c.geometry);
    const std::string whole = endOf([&] {
      enginelib::EngineRun run("Vuna", arguments);
      vuna::read_vuna_input(run);
      run.units.discardAll();
    });
    // Prepared up to the site (with the walls, which come after it), as the
    // target of DAT3.DAT prepares it, and up to the geometry, as the target
    // of 7.dat does.
    for (const bool siteOnly : {true, false}) {
      SCOPED_TRACE(siteOnly ? "site and months" : "geometry on");
      vuna::InputPass prepared;
      std::unique_ptr<enginelib::GlazingTables> tables;
      {
        enginelib::EngineRun first("Vuna", arguments);
        first.listingName.clear();
        const std::string start = endOf([&] {
          prepared.start(first);
          prepared.readLibraryAndDevices(first, true);
          if (siteOnly) {
            prepared.readGeometry(first);
            prepared.setUpWalls(first);  // it does not depend on DAT3.DAT
          }
        });
        first.units.discardAll();
        if (!start.empty()) {
          EXPECT_EQ(start, whole);  // the damage lies before the steps left for each input
          continue;
        }
      }
      prepared.lend(tables);  // the tables go with the prepared state, not with its copies
      const std::string steps = endOf([&] {
        enginelib::EngineRun run("Vuna", arguments);
        vuna::InputPass pass;
        pass = prepared;
        pass.lend(tables);
        pass.continueOn(run);
        enginelib::corvane_check(run, enginelib::work_folder(run));
        if (!siteOnly) pass.readGeometry(run);
        pass.readSite(run);
        if (!siteOnly) pass.setUpWalls(run);
        pass.readMonths(run);
        pass.lend(tables);
        run.units.discardAll();
      });
      EXPECT_EQ(steps, whole);
    }
  }
}

}  // namespace
