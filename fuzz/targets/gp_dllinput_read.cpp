// The boundary conditions DLLInput.dat as the window-properties library
// reads them before a calculation (glazeprops::read_dllinput_file): the
// data lines and the notes of the lines passed over, then the value of
// every key the calculation reads and the check that each has its line.
// gp_dllinput runs the same reading inside the export's calls, with the
// calculation.
//
// Documented failure: fortio::Error naming the file, and a stop
// (enginelib::EngineStop); engine_support.h. A key missing is a message,
// not a failure: it must name the file.
#include "engine_support.h"
#include "glazeprops/dllinput.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

const fs::path& folder() {
  static const fs::path path = fuzz::scratch() / "data";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietStreams();
  fs::create_directories(folder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto run = fuzz::engineRun("glazeprops", folder());
  fuzz::writeFile(folder() / glazeprops::kDllInputName, fuzz::bytes(data, size));
  fuzz::documented(*run, [&] {
    const glazeprops::DllInputFile file = glazeprops::read_dllinput_file(run->units, folder());
    if (file.unreadable) throw *file.unreadable;
    for (const int key : glazeprops::kCalculationKeys) (void)glazeprops::dllinput_value(file.lines, key);
    if (const auto missing = glazeprops::missing_dllinput_keys(file, glazeprops::kCalculationKeys);
        missing && missing->find(glazeprops::kDllInputName) == std::string::npos)
      std::abort();  // a missing key must be told with the file's name
  });
  return 0;
}
