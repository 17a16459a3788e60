// Spectral glass data and solar weighting.
//
// A glass described by measured spectral data has a file of its own,
// SpectralData/<glass name>_4.dat beside the window library:
//   lines 1-6  free text, dropped
//   line 7     coating class (0 uncoated, 1 coated), solar transmittance,
//              solar front and back reflectance
//   line 8     free text, dropped
//   line 9 ... one line per band (at most 130): wavelength, transmittance,
//              front reflectance, back reflectance
// Lines are free-format records (blanks or commas; a short line continues on
// the next). The band lines run to the end of the file; the wavelength column
// is not used: band k of every glass pairs with line k of the solar spectrum
// SpectralData/SunSpectra.dat (wavelength and irradiance per line), so all
// files share one wavelength grid.
//
// Stops (the message between two empty lines in the listing; ECM.Dat keeps
// code -1): more than 130 band lines "Number of spectras exceeded", the
// solar spectrum file missing "File with solar spectras is missing", a
// weighting sum that is not positive "Could not integrate, sumn equal 0", no
// free unit "Error in read_surfdata:Can't find free unit". A missing glass
// file or a file that ends before the values read is an input error
// (fortio::Error naming the file and line).
#pragma once

#include "enginelib/glazing_tables.h"
#include "enginelib/run.h"

#include <string>
#include <string_view>

namespace enginelib {

inline constexpr int kSpectralFirstBandLine = 9;

// The folder of the library (up to and including its last "/"), then
// "SpectralData/<glass name>_4.dat"; trailing blanks of the name are dropped.
std::string spectral_glass_path(std::string_view libraryPath, std::string_view glassName);
// Empty when the glass name (its trailing blanks dropped) is a plain file
// name, so that its file stays in SpectralData; otherwise what is wrong with
// it, for a message that names the library.
std::string spectral_glass_name_problem(std::string_view glassName);
// The folder of the library, then "SpectralData/SunSpectra.dat".
std::string solar_spectrum_path(std::string_view libraryPath);

// What a glass file gives.
struct SpectralGlassData {
  int coating_class = 0;  // as read from line 7
  float solar_t = 0.0f, solar_rf = 0.0f, solar_rb = 0.0f;  // line 7
  int band_count = 0;     // band lines read; 0 when only line 7 was read
  BandValues t{}, rf{}, rb{};  // [band 1..band_count]; t raised to at least 0.001
};

// Reads a glass file on the first free unit (11..99) and closes it. With
// solarOnly (a glass written with code -4) only lines 1 to 7 are read. A
// file with no band line where band lines are read is an input error.
SpectralGlassData read_spectral_glass_file(EngineRun& run, const std::string& path, bool solarOnly);

// Solar weighting by the trapezoid rule over the wavelengths:
//   S = sum_k (w[k+1]-w[k])/2 * (v[k] E[k] + v[k+1] E[k+1]),  N the same with v = 1,
// bands 1..n. Returns S/N, or nothing when N is not positive (n = 1 always).
struct WeightedAverage {
  bool integrated = false;
  float value = 0.0f;
};
WeightedAverage solar_weighted_average(const BandValues& wavelength, const BandValues& irradiance,
                                       const BandValues& values, int n);

// Reads the first n lines of the solar spectrum into tables.spectrum (on the
// first free unit) and sets spectrum_loaded. Stops when the file is missing;
// an input error when it holds fewer than n lines or a value that is not a
// number.
void load_solar_spectrum(EngineRun& run, GlazingTables& tables, int n);

// The solar-weighted average of values[1..n], n the window's band count
// (2..130). Loads the spectrum when spectrum_loaded is false (callers clear
// it before weighting a new configuration) or when fewer than n lines were
// loaded; stops with "Could not integrate, sumn equal 0" when the weighting
// sum is not positive.
float spectral_average(EngineRun& run, GlazingTables& tables, const BandValues& values, int n);

}  // namespace enginelib
