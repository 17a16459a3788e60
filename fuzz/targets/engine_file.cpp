// One file of a case read by the engine that reads it: the prepared case
// (the whole chain run on it, so every file an engine reads is there) gets
// the fuzz bytes in place of the file, then the engine's run between its
// start and its end (every read and check of its body; the run status and
// the writing of its files left out) runs on the case folder.
//
// Built once per engine and file; the build gives
//   FUZZ_ENGINE_HEADER  the engine's public header
//   FUZZ_ENGINE_NAME    the program name the engine records ("Vasp", ...)
//   FUZZ_ENGINE_BODY    the engine's reading pass (the body runEngine runs
//                       calls it between startEngine and closeAll)
//   FUZZ_FILE           the file, relative to the case tree's root
//
// Documented ends: a stop and a fortio::Error (engine_support.h). What the
// pass made is dropped, so only the fuzzed file changes between inputs.
#include FUZZ_ENGINE_HEADER

#include "engine_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::caseTargetSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto run = fuzz::caseInput(FUZZ_FILE, fuzz::bytes(data, size), FUZZ_ENGINE_NAME, false);
  fuzz::readPass(*run, FUZZ_ENGINE_BODY);
  return 0;
}
