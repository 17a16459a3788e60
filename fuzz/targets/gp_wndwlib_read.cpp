// The window library Wndw.Lib as the window-properties library reads it
// when a call finds it changed (glazeprops' read_library): the reading with
// the optics of the call's window type only
// (enginelib::read_window_library with a type), into tables that live as
// long as the process as the library's do, and then the optics of a second
// type, which the next call of the export computes on the tables kept. The
// library lies in a folder beside the delivered SpectralData. gp_wndwlib
// runs the same reading inside the export's calls, with the calculation.
//
// Documented failure: fortio::Error naming the file, line and token, and a
// stop (enginelib::EngineStop), which a call reports as its failure;
// engine_support.h.
#include "engine_support.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/window_library.h"
#include "enginelib/window_optics.h"

#include <memory>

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
  fs::copy(fs::path(CORVANE_DELIVERED_DIR) / "PROJECT/shade/SpectralData", folder() / "SpectralData",
           fs::copy_options::recursive);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto file = folder() / "Wndw.Lib";
  static auto run = fuzz::engineRun("glazeprops", folder());
  static const std::unique_ptr<enginelib::GlazingTables> tables = enginelib::make_glazing_tables();
  fuzz::writeFile(file, fuzz::bytes(data, size));
  fuzz::documented(*run, [&] {
    enginelib::read_window_library(*run, *tables, 0, file.string(), 1);
    if (tables->window_type_count >= 2) enginelib::window_angle_optics(*run, *tables, nullptr, 2, 2);
  });
  return 0;
}
