// The window library Wndw.Lib as the engines read it
// (enginelib::read_window_library): glasses with their spectral files,
// gases and window types, and the optics by angle of every window type.
// The library lies in a project folder beside the delivered SpectralData.
//
// Documented failure: fortio::Error naming the file, line and token, and a
// stop (enginelib::EngineStop); engine_support.h.
#include "engine_support.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/window_library.h"
#include "enginelib/window_registry.h"

#include <memory>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietStreams();
  const auto project = fuzz::scratch() / "proj";
  fs::create_directories(project / "base1");
  fs::copy(fs::path(CORVANE_DELIVERED_DIR) / "PROJECT/shade/SpectralData", project / "SpectralData",
           fs::copy_options::recursive);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto project = fuzz::scratch() / "proj";
  static const auto file = project / "Wndw.Lib";
  fuzz::writeFile(file, fuzz::bytes(data, size));
  auto run = fuzz::engineRun("Vito", project / "base1");
  auto tables = std::make_unique<enginelib::GlazingTables>();
  auto registry = std::make_unique<enginelib::WindowRegistry>();
  fuzz::documented(*run, [&] { enginelib::read_window_library(*run, *tables, *registry, 11, file.string()); });
  return 0;
}
