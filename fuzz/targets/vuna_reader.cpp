// One file of a case read by VUNA (vuna::read_vuna_input: every input read
// and checked as its run reads it, without the sun and the sunlit areas):
// the prepared case gets the fuzz bytes in place of the file (FUZZ_FILE,
// relative to the case tree's root); what the pass makes on its units is
// dropped, so only the fuzzed file changes between inputs. Unless the fuzzed file is the window library
// itself (FUZZ_READ_LIBRARY), the case's library is read once and lent to
// every run: reading its optics would cost most of each input.
//
// Documented ends: a stop and a fortio::Error (engine_support.h).
#include "engine_support.h"
#include "enginelib/runservices.h"
#include "enginelib/window_library.h"
#include "enginelib/window_registry.h"
#include "vuna/vuna.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<enginelib::GlazingTables>* caseLibrary() {
#ifdef FUZZ_READ_LIBRARY
  return nullptr;
#else
  static std::unique_ptr<enginelib::GlazingTables> tables = [] {
    auto run = fuzz::engineRun("Vuna", fuzz::caseCopy().folder);
    auto t = enginelib::make_glazing_tables();
    enginelib::WindowRegistry registry;
    enginelib::read_window_library(*run, *t, registry, 20, enginelib::case_file_path(*run, "wndw.lib", 2));
    run->units.closeAll();
    return t;
  }();
  return &tables;
#endif
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::caseTargetSetUp();
  caseLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto run = fuzz::caseInput(FUZZ_FILE, fuzz::bytes(data, size), "Vuna", false);
  fuzz::readPass(*run, [](enginelib::EngineRun& r) { vuna::read_vuna_input(r, caseLibrary()); });
  return 0;
}
