// The solar spectrum SpectralData/SunSpectra.dat beside the window library
// (enginelib::load_solar_spectrum) and the solar weighting over it
// (enginelib::spectral_average). The first byte gives the band count asked
// for (2..130), the rest is the file.
//
// Documented failure: fortio::Error (too few lines, a value that is not a
// number) and a stop (a missing file, a weighting sum that is not
// positive); engine_support.h.
#include "engine_support.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/band_data.h"

#include <memory>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietStreams();
  fs::create_directories(fuzz::scratch() / "proj" / "SpectralData");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto in = fuzz::takePrefix(fuzz::bytes(data, size));
  static const auto project = fuzz::scratch() / "proj";
  fuzz::writeFile(project / "SpectralData" / "SunSpectra.dat", in.rest);
  const int n = 2 + in.parameter % 129;
  auto run = fuzz::engineRun("Vito", project);
  auto tables = std::make_unique<enginelib::GlazingTables>();
  tables->library_path = (project / "Wndw.Lib").string();
  fuzz::documented(*run, [&] {
    enginelib::load_solar_spectrum(*run, *tables, n);
    enginelib::BandValues values{};
    values.fill(0.5f);
    enginelib::spectral_average(*run, *tables, values, n);
  });
  return 0;
}
