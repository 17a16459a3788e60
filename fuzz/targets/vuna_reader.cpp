// One file of a case read by VUNA's reading steps (vuna::InputPass: every
// input read and checked as its run reads it, without the sun and the
// sunlit areas): the prepared case gets the fuzz bytes in place of the file
// (FUZZ_FILE, relative to the case tree's root). LLVMFuzzerInitialize runs
// the steps that do not read the fuzzed file once on the prepared case and
// keeps the state; each input copies it into a persistent one and runs the
// steps that read the file, and the checks on what they read:
//   DAT3.DAT   the site and period check, the months' curtain schedules;
//   7.dat      the geometry, the windows registered with the library;
//   Wndw.Lib   the library (FUZZ_READ_LIBRARY) into tables kept for every
//              input (the reader clears them first), the
//              shading devices that use it, the windows registered.
// Otherwise the case's library is read once and lent to every input. What
// the steps make on their units is dropped.
//
// Documented ends: a stop and a fortio::Error (engine_support.h).
#include "engine_support.h"
#include "enginelib/runservices.h"
#include "enginelib/window_library.h"
#include "enginelib/window_registry.h"
#include "vuna/vuna.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

enum class Fuzzed { Site, Geometry, Library };

Fuzzed fuzzed() {
#ifdef FUZZ_READ_LIBRARY
  return Fuzzed::Library;
#else
  return std::strstr(FUZZ_FILE, "DAT3") ? Fuzzed::Site : Fuzzed::Geometry;
#endif
}

std::unique_ptr<enginelib::GlazingTables>& caseLibrary() {
  static std::unique_ptr<enginelib::GlazingTables> tables = [] {
    if (fuzzed() == Fuzzed::Library) return std::unique_ptr<enginelib::GlazingTables>();
    auto run = fuzz::engineRun("Vuna", fuzz::caseCopy().folder);
    auto t = enginelib::make_glazing_tables();
    enginelib::WindowRegistry registry;
    enginelib::read_window_library(*run, *t, registry, 20, enginelib::case_file_path(*run, "wndw.lib", 2));
    run->units.closeAll();
    return t;
  }();
  return tables;
}

// Lends tables to a pass for the scope.
struct Lent {
  vuna::InputPass& pass;
  std::unique_ptr<enginelib::GlazingTables>& tables;
  Lent(vuna::InputPass& p, std::unique_ptr<enginelib::GlazingTables>& t) : pass(p), tables(t) { pass.lend(tables); }
  ~Lent() { pass.lend(tables); }
};

// The steps before the fuzzed file's, and those after it that do not
// depend on it (the walls, for DAT3.DAT), on the prepared case.
const vuna::InputPass& preparedPass() {
  static const vuna::InputPass prepared = [] {
    vuna::InputPass pass;
    auto run = fuzz::engineRun("Vuna", fuzz::caseCopy().folder);
    run->listingName.clear();
    pass.start(*run);
    if (fuzzed() != Fuzzed::Library) {
      const Lent lent(pass, caseLibrary());
      pass.readLibraryAndDevices(*run, false);
      if (fuzzed() == Fuzzed::Site) {
        pass.readGeometry(*run);
        pass.setUpWalls(*run);
      }
    } else {
      pass.readGeometry(*run);
    }
    run->units.discardAll();
    return pass;
  }();
  return prepared;
}

void readFile(enginelib::EngineRun& run) {
  static vuna::InputPass pass;
  pass = preparedPass();
  fuzz::applyCaseProductCheck(run);  // start checks it
  pass.continueOn(run);
  switch (fuzzed()) {
    case Fuzzed::Site: {
      const Lent lent(pass, caseLibrary());
      pass.readSite(run);
      pass.readMonths(run);
      break;
    }
    case Fuzzed::Geometry: {
      const Lent lent(pass, caseLibrary());
      pass.readGeometry(run);
      pass.setUpWalls(run);
      break;
    }
    case Fuzzed::Library: {
      // One set of tables for every input: the reader clears what the
      // library before wrote into them, as a run that reads a second
      // library does.
      static std::unique_ptr<enginelib::GlazingTables> tables = enginelib::make_glazing_tables();
      const Lent lent(pass, tables);
      pass.readLibraryAndDevices(run, true);
      pass.setUpWalls(run);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::caseTargetSetUp();
  caseLibrary();
  preparedPass();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto run = fuzz::caseInput(FUZZ_FILE, fuzz::bytes(data, size), "Vuna", false);
  fuzz::readPass(*run, readFile);
  return 0;
}
