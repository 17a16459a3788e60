// dat2.dat or 3.DAT read by VORN's reading steps (vorn::read_vorn_files):
// the prepared case gets the fuzz bytes in place of the file (FUZZ_FILE,
// relative to the case tree's root), and each input's run opens VORN's
// files and reads them as read_vorn_input does, without the window state
// (VORN reads it and uses none of it) and with the product check of the
// prepared case made once (the fuzzed file is not DAT1.DAT). For 3.DAT
// (FUZZ_GIVEN_TYPES) the prepared case's wall types of dat2.dat are read and
// computed once (vorn::read_vorn_wall_types) and given to every input. What
// the steps make on their units is dropped.
//
// Documented ends: a stop and a fortio::Error (engine_support.h).
#include "engine_support.h"
#include "vorn/vorn.h"

#include <cstddef>
#include <cstdint>

namespace {

[[maybe_unused]] const vorn::WallTypes& caseWallTypes() {
  static const vorn::WallTypes types = [] {
    auto run = fuzz::engineRun("Vorn", fuzz::caseCopy().folder);
    run->listingName.clear();
    vorn::WallTypes t = vorn::read_vorn_wall_types(*run);
    run->units.discardAll();
    return t;
  }();
  return types;
}

const vorn::WallTypes* givenTypes() {
#ifdef FUZZ_GIVEN_TYPES
  return &caseWallTypes();
#else
  return nullptr;
#endif
}

void readFiles(enginelib::EngineRun& run) {
  vorn::open_vorn_files(run);
  fuzz::applyCaseProductCheck(run);
  vorn::read_vorn_files(run, givenTypes());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::caseTargetSetUp();
  givenTypes();
  enginelib::EngineRun checked("Vorn", {});
  fuzz::applyCaseProductCheck(checked);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto run = fuzz::caseInput(FUZZ_FILE, fuzz::bytes(data, size), "Vorn", false);
  fuzz::readPass(*run, readFiles);
  return 0;
}
