// 3.DAT read by VORN's reading pass against the prepared case's dat2.dat,
// whose wall types are read and computed once for the process
// (vorn::read_vorn_wall_types) instead of for every input: the prepared
// case gets the fuzz bytes in place of 3.DAT, and what the pass makes on
// its units is dropped. vorn_dat2 fuzzes dat2.dat through the whole pass.
//
// Documented ends: a stop and a fortio::Error (engine_support.h).
#include "engine_support.h"
#include "vorn/vorn.h"

#include <cstddef>
#include <cstdint>

namespace {

const vorn::WallTypes& caseWallTypes() {
  static const vorn::WallTypes types = [] {
    auto run = fuzz::engineRun("Vorn", fuzz::caseCopy().folder);
    run->listingName.clear();
    vorn::WallTypes t = vorn::read_vorn_wall_types(*run);
    run->units.discardAll();
    return t;
  }();
  return types;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::caseTargetSetUp();
  caseWallTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto run = fuzz::caseInput(FUZZ_FILE, fuzz::bytes(data, size), "Vorn", false);
  fuzz::readPass(*run, [](enginelib::EngineRun& r) { vorn::read_vorn_input_with_types(r, caseWallTypes()); });
  return 0;
}
