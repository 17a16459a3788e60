// Spectral glass files, the solar spectrum and solar weighting.
#include "enginelib/spectral.h"

#include "platform/paths.h"

#include <algorithm>
#include <string>

namespace enginelib {

namespace {

// Only the band transmittances get this floor: a file value of 0 or 0.0004 is stored as 0.001,
// while reflectances and the solar values are kept as read.
constexpr float kMinBandTransmittance = 0.001f;
constexpr int kSolarLine = 7;

// The listing shows a window-model stop between two empty lines.
[[noreturn]] void stopWithMessage(std::string_view text) { stop("\n " + std::string(text) + "\n"); }

// Always returns a usable number: with no free unit stopWithMessage does not return, so the
// dereference at the end never meets an empty result.
int freeUnitOrStop(const EngineRun& run) {
  const auto unit = run.units.freeUnit();
  if (!unit) stopWithMessage("Error in read_surfdata:Can't find free unit");
  return *unit;
}

// Keeps the closing slash, so callers append directly: "lib/w.dat" gives "lib/". A path without a
// slash gives an empty folder, which makes the results relative to the working folder.
std::string libraryFolder(std::string_view libraryPath) {
  const auto slash = libraryPath.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(libraryPath.substr(0, slash + 1));
}

[[noreturn]] void endsEarly(const std::string& path, long line, std::string_view what) {
  throw fortio::Error(fortio::Error::Kind::EndOfFile,
                      path + ": the file ends after line " + std::to_string(line) + ", before " + std::string(what));
}

// Reads and drops one line; the end of the file is an input error.
void dropLine(fortio::Units& units, int unit, const std::string& path, std::string_view what) {
  if (!units.readRecord(unit)) endsEarly(path, units.recordNumber(unit), what);
}


// Looks ahead one record and steps back over it, so after a false result the caller still reads
// that same record.
bool atEnd(fortio::Units& units, int unit) {
  if (!units.readRecord(unit)) return true;
  units.backspace(unit);
  return false;
}

}  // namespace

// Blanks at the end of the name are cut, those in front are kept: library "lib/w.dat" and glass
// "CLEAR  " give "lib/SpectralData/CLEAR_4.dat".
std::string spectral_glass_path(std::string_view libraryPath, std::string_view glassName) {
  const auto last = glassName.find_last_not_of(' ');
  const std::string_view name = last == std::string_view::npos ? std::string_view() : glassName.substr(0, last + 1);
  return libraryFolder(libraryPath) + "SpectralData/" + std::string(name) + "_4.dat";
}

std::string solar_spectrum_path(std::string_view libraryPath) {
  return libraryFolder(libraryPath) + "SpectralData/SunSpectra.dat";
}

SpectralGlassData read_spectral_glass_file(EngineRun& run, const std::string& path, bool solarOnly) {
  const int unit = freeUnitOrStop(run);
  fortio::Units& units = run.units;
  units.open(unit, path, fortio::Status::Old);
  // Closes the unit on every way out of the function, including the early return for solarOnly and
  // the errors thrown while reading.
  const fortio::ScopedClose closeFile(units, unit);

  SpectralGlassData data;
  for (int line = 1; line < kSolarLine; ++line) dropLine(units, unit, path, "line 7 (the solar values)");
  {
    auto record = units.list(unit);
    data.coating_class = record.readInt();
    data.solar_t = record.readReal();
    data.solar_rf = record.readReal();
    data.solar_rb = record.readReal();
  }
  // Band tables and band_count stay as SpectralGlassData starts them.
  if (solarOnly) return data;

  dropLine(units, unit, path, "the band lines");
  // A file without any band line is an error, whereas the end after at least one band simply
  // finishes the loop below.
  if (atEnd(units, unit)) endsEarly(path, units.recordNumber(unit), "the first band line");
  while (!atEnd(units, unit)) {
    // Tested before the count goes up, so exactly kMaxBands bands are accepted and one more line
    // stops the run. Bands are stored from index 1.
    if (data.band_count == kMaxBands) stopWithMessage("Number of spectras exceeded");
    const int band = ++data.band_count;
    auto record = units.list(unit);
    record.skip();  // the wavelength: bands pair with the solar spectrum's lines
    data.t[band] = std::max(record.readReal(), kMinBandTransmittance);
    data.rf[band] = record.readReal();
    data.rb[band] = record.readReal();
  }
  return data;
}

WeightedAverage solar_weighted_average(const BandValues& wavelength, const BandValues& irradiance,
                                       const BandValues& values, int n) {
  // Trapezoid rule over the wavelength grid, weighted by the irradiance.
  float s = 0.0f;
  float sumN = 0.0f;
  for (int k = 1; k < n; ++k) {
    const float half = 0.5f * (wavelength[k + 1] - wavelength[k]);
    s += half * (values[k] * irradiance[k] + values[k + 1] * irradiance[k + 1]);
    sumN += half * (irradiance[k] + irradiance[k + 1]);
  }
  // Written as a negation so that a NaN sum is turned away together with zero and negative ones.
  if (!(sumN > 0.0f)) return {};
  return {true, s / sumN};
}

void load_solar_spectrum(EngineRun& run, GlazingTables& tables, int n) {
  const std::string path = solar_spectrum_path(tables.library_path);
  if (!platform::resolve(path)) stopWithMessage("File with solar spectras is missing");
  const int unit = freeUnitOrStop(run);
  fortio::Units& units = run.units;
  units.open(unit, path, fortio::Status::Old);
  const fortio::ScopedClose closeFile(units, unit);
  SolarSpectrum& spectrum = tables.spectrum;
  // Cleared first and set again only after the last line, so a read that fails midway leaves the
  // spectrum marked as not loaded and the next average reads it afresh.
  spectrum.spectrum_loaded = false;
  spectrum.line_count = 0;
  const int lines = std::clamp(n, 0, kMaxBands);
  for (int k = 1; k <= lines; ++k) {
    auto record = units.list(unit);
    spectrum.wavelength[k] = record.readReal();
    spectrum.irradiance[k] = record.readReal();
    spectrum.line_count = k;
  }
  spectrum.spectrum_loaded = true;
}

// The spectrum is kept in the tables and read again only when more bands are asked for than it
// holds: after a load for 50 bands, 30 bands use it as it is and 80 bands reload it. Value k is
// paired with spectrum line k by position; the wavelengths are not compared.
float spectral_average(EngineRun& run, GlazingTables& tables, const BandValues& values, int n) {
  const int bands = std::clamp(n, 0, kMaxBands);
  if (!tables.spectrum.spectrum_loaded || tables.spectrum.line_count < bands) load_solar_spectrum(run, tables, bands);
  const WeightedAverage average =
      solar_weighted_average(tables.spectrum.wavelength, tables.spectrum.irradiance, values, bands);
  if (!average.integrated) stopWithMessage("Could not integrate, sumn equal 0");
  return average.value;
}

}  // namespace enginelib
