/*
 * Checks how spectral band data is located, read and averaged: paths derived from the window
 * library's path, the trapezoid average weighted by solar irradiance, and the reader of glass
 * files. Each test that needs files builds a SpectralRun, writes small input files into its
 * SpectralData folder and calls the library with that run and its tables. The loaded spectrum
 * lives in the tables, so calls that share a SpectralRun also share that state. Failures come in
 * two kinds that the tests keep apart: EngineStop with a fixed message, and fortio::Error naming
 * the input file.
 */
#include "enginelib/band_data.h"

#include "enginelib/fortio.h"
#include "enginelib/run.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace enginelib;

// A project folder with SpectralData/ and an engine run whose listing is open.
struct SpectralRun {
  // Members are destroyed in reverse order, so the run with its open listing goes before the
  // folder that holds the listing. The constructor also relies on the folder existing before it
  // opens the unit.
  testenv::TempDir dir;
  EngineRun run{"Vak", {"vak"}};
  std::unique_ptr<GlazingTables> tables = make_glazing_tables();

  SpectralRun() {
    std::filesystem::create_directories(dir / "SpectralData");
    // Just the folder part of this path matters here: no Wndw.Lib is written, but SpectralData is
    // looked up beside it.
    tables->library_path = (dir / "Wndw.Lib").string();
    run.units.open(kListingUnit, dir / "Vak.lis", fortio::Status::Replace);
  }
  void write(const std::string& name, const std::string& text) { testenv::writeRaw(dir / "SpectralData" / name, text); }
  std::string listing() {
    run.units.close(kListingUnit);
    return testenv::readRaw(dir / "Vak.lis");
  }
};

// A glass file: six free lines, the solar line, a heading, then the bands.
std::string glassFile(const std::string& solarLine, const std::vector<std::string>& bandLines) {
  std::string text = "Glass xyz\r\nmeasured 2019\r\n\r\n! free text\r\n1 2 3\r\nfree\r\n" + solarLine +
                     "\r\n wl  T  Rf  Rb\r\n";
  for (const auto& line : bandLines) text += line + "\r\n";
  return text;
}

// Wavelengths rise from 310 in steps of 10, so 130 bands end at 1600. The optical values are all
// alike because the limit test looks at the number of bands alone.
std::vector<std::string> bandLines(int count) {
  std::vector<std::string> lines;
  for (int k = 1; k <= count; ++k) lines.push_back(std::to_string(300 + 10 * k) + " 0.5 0.1 0.2");
  return lines;
}

// Catches EngineStop and nothing else: a fortio::Error passes through and fails the calling test,
// so an input error can't be mistaken for a stop.
std::string stopMessage(const std::function<void()>& body) {
  try {
    body();
  } catch (const EngineStop& s) {
    return s.message();
  }
  return "no stop";
}

TEST(SpectralPaths, SpectralDataFolderBesideTheLibrary) {
  EXPECT_EQ(spectral_glass_path("/home/u/Corvane/PROJECT/shade/Wndw.Lib", "clear   "),
            "/home/u/Corvane/PROJECT/shade/SpectralData/clear_4.dat");
  EXPECT_EQ(solar_spectrum_path("/p/wndw.lib"), "/p/SpectralData/SunSpectra.dat");
  EXPECT_EQ(solar_spectrum_path("wndw.lib"), "SpectralData/SunSpectra.dat");
}

TEST(SolarWeightedAverage, TrapezoidRuleOverTheWavelengths) {
  struct Case {
    std::vector<float> wavelength, irradiance, values;
    bool integrated;
    float expected;
  };
  const std::vector<Case> cases = {
      // S = 50 (0.2 + 1.8) = 100, N = 50 * 4 = 200.
      {{500, 600}, {1, 3}, {0.2f, 0.6f}, true, 0.5f},
      // Equal irradiance and steps: the trapezoid mean (0.1/2 + 0.3 + 0.7 + 0.5/2) / 3.
      {{400, 500, 600, 700}, {2, 2, 2, 2}, {0.1f, 0.3f, 0.7f, 0.5f}, true, 1.3f / 3.0f},
      // Uneven steps: S = 0.5*100*(0.2+0.4) + 0.5*300*(0.4+0.8), N = 100 + 300.
      {{400, 500, 800}, {1, 1, 1}, {0.2f, 0.4f, 0.8f}, true, 210.0f / 400.0f},
      {{500}, {1}, {0.4f}, false, 0.0f},                   // one band: nothing to integrate
      {{500, 600}, {0, 0}, {0.4f, 0.5f}, false, 0.0f},     // no irradiance
      {{600, 500}, {1, 1}, {0.4f, 0.5f}, false, 0.0f},     // wavelengths falling: N < 0
  };
  for (const auto& c : cases) {
    BandValues w{}, e{}, v{};
    // Band arrays count from 1; element 0 stays unused.
    for (std::size_t k = 0; k < c.values.size(); ++k) {
      w[k + 1] = c.wavelength[k];
      e[k + 1] = c.irradiance[k];
      v[k + 1] = c.values[k];
    }
    const auto result = solar_weighted_average(w, e, v, static_cast<int>(c.values.size()));
    EXPECT_EQ(result.integrated, c.integrated) << c.values.size() << " bands";
    if (c.integrated) {
      EXPECT_NEAR(result.value, c.expected, 1e-6f);
    }
  }
}

TEST(SpectralAverage, LoadsTheSpectrumOnceUntilTheFlagIsCleared) {
  SpectralRun r;
  r.write("SunSpectra.dat", "500 1\r\n600 3\r\n700 0\r\n");
  BandValues v{};
  v[1] = 0.2f;
  v[2] = 0.6f;
  // The irradiance at 700 is 0 in both spectra, so this 0.9 adds nothing to S even when three
  // bands are averaged. The third line still adds its trapezoid to N.
  v[3] = 0.9f;
  EXPECT_NEAR(spectral_average(r.run, *r.tables, v, 2), 0.5f, 1e-6f);
  EXPECT_TRUE(r.tables->spectrum.spectrum_loaded);
  // The file has three lines, but reading ends at the two bands asked for. That is why the later
  // call with three bands must read again.
  EXPECT_EQ(r.tables->spectrum.line_count, 2);

  // The file changes; the loaded spectrum stays until the flag is cleared.
  r.write("SunSpectra.dat", "500 3\r\n600 1\r\n700 0\r\n");
  // The new file would give 0.3, so 0.5 proves that the values in memory were used.
  EXPECT_NEAR(spectral_average(r.run, *r.tables, v, 2), 0.5f, 1e-6f);
  r.tables->spectrum.spectrum_loaded = false;
  EXPECT_NEAR(spectral_average(r.run, *r.tables, v, 2), (0.6f + 0.6f) / 4.0f, 1e-6f);
  // More bands than loaded: read again, with the third line.
  // S = 50 (0.6 + 0.6) + 50 (0.6 + 0) = 90, N = 50 * 4 + 50 * 1 = 250.
  EXPECT_NEAR(spectral_average(r.run, *r.tables, v, 3), 90.0f / 250.0f, 1e-6f);
  EXPECT_EQ(r.tables->spectrum.line_count, 3);
  EXPECT_EQ(r.run.units.freeUnit(), std::optional<int>(11));  // every file it opened is closed again
}

TEST(SpectralAverage, StopsWithTheNamedMessages) {
  BandValues v{};
  {
    SpectralRun r;  // no SunSpectra.dat
    EXPECT_EQ(stopMessage([&] { spectral_average(r.run, *r.tables, v, 2); }),
              "\n File with solar spectras is missing\n");
  }
  {
    SpectralRun r;
    // Without irradiance N is 0, the case in which solar_weighted_average reports integrated as
    // false.
    r.write("SunSpectra.dat", "500 0\r\n600 0\r\n");
    EXPECT_EQ(stopMessage([&] { spectral_average(r.run, *r.tables, v, 2); }),
              "\n Could not integrate, sumn equal 0\n");
  }
  {
    SpectralRun r;  // every unit from 11 to 99 taken
    // The spectrum is present and valid, so the stop can come from the lack of a free unit and not
    // from a missing file.
    r.write("SunSpectra.dat", "500 1\r\n600 1\r\n");
    for (int u = 11; u <= 99; ++u) r.run.units.open(u, "", fortio::Status::Scratch);
    EXPECT_EQ(stopMessage([&] { spectral_average(r.run, *r.tables, v, 2); }),
              "\n Error in read_surfdata:Can't find free unit\n");
  }
}

// Two lines for three bands end the read early. This surfaces as fortio::Error, unlike a missing
// spectrum, which is an EngineStop.
TEST(SpectralAverage, ShortSpectrumIsAnInputErrorNamingTheFile) {
  SpectralRun r;
  r.write("SunSpectra.dat", "500 1\r\n600 1\r\n");
  BandValues v{};
  try {
    spectral_average(r.run, *r.tables, v, 3);
    FAIL() << "no error";
  } catch (const fortio::Error& e) {
    EXPECT_NE(std::string(e.what()).find("SunSpectra.dat"), std::string::npos) << e.what();
  }
}

TEST(SpectralAverage, StopReachesTheListingBetweenEmptyLines) {
  SpectralRun r;
  BandValues v{};
  EXPECT_EQ(runEngine(r.run, [&](EngineRun& run) { spectral_average(run, *r.tables, v, 2); }), 1);
  // The message brings its own newline at both ends, and the record's end adds the last one. The
  // unit is not closed here, so the text must already be on disk when runEngine returns.
  EXPECT_EQ(testenv::readRaw(r.dir / "Vak.lis"), "\r\n File with solar spectras is missing\r\n\r\n");
}

TEST(SpectralGlassFile, ReadsSolarLineAndBands) {
  SpectralRun r;
  // Band 2's transmittance is raised to 0.001; its reflectances stay. Band
  // 3 is split over two lines, band 4 carries an extra value.
  r.write("clear_4.dat", glassFile("1, 0.60, 0.07, 0.08",
                                   {"300 0.80 0.07 0.09", "310 0.0004 0.002 0", "320 0.5", "0.1 0.2",
                                    "330 0.4 0.3 0.2 99"}));
  const auto data = read_spectral_glass_file(r.run, spectral_glass_path(r.tables->library_path, "clear"), false);
  EXPECT_EQ(data.coating_class, 1);
  EXPECT_FLOAT_EQ(data.solar_t, 0.60f);
  EXPECT_FLOAT_EQ(data.solar_rf, 0.07f);
  EXPECT_FLOAT_EQ(data.solar_rb, 0.08f);
  ASSERT_EQ(data.band_count, 4);
  EXPECT_FLOAT_EQ(data.t[1], 0.80f);
  EXPECT_FLOAT_EQ(data.rb[1], 0.09f);
  EXPECT_FLOAT_EQ(data.t[2], 0.001f);
  EXPECT_FLOAT_EQ(data.rf[2], 0.002f);
  EXPECT_FLOAT_EQ(data.rb[2], 0.0f);
  // A band takes four values, so the read of "320 0.5" goes on into the next line for 0.1 and 0.2.
  // Five lines of text thus make four bands, and the 99 after the fourth is dropped with the rest
  // of its line.
  EXPECT_FLOAT_EQ(data.t[3], 0.5f);
  EXPECT_FLOAT_EQ(data.rb[3], 0.2f);
  EXPECT_FLOAT_EQ(data.t[4], 0.4f);
  EXPECT_FLOAT_EQ(data.rb[4], 0.2f);
  EXPECT_FALSE(r.run.units.isConnected(11));
}

TEST(SpectralGlassFile, SolarOnlyReadsLineSeven) {
  SpectralRun r;
  // Nothing after line 7, and a band transmittance of 0 would not be floored.
  r.write("tint_4.dat", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n0 0.0 0.05 0.06\r\n");
  const auto data = read_spectral_glass_file(r.run, spectral_glass_path(r.tables->library_path, "tint"), true);
  EXPECT_EQ(data.band_count, 0);
  EXPECT_EQ(data.solar_t, 0.0f);
  EXPECT_FLOAT_EQ(data.solar_rb, 0.06f);
}

TEST(SpectralGlassFile, At130BandLinesTheLimit) {
  SpectralRun r;
  const std::string path = spectral_glass_path(r.tables->library_path, "g");
  r.write("g_4.dat", glassFile("0 0.8 0.07 0.07", bandLines(130)));
  EXPECT_EQ(read_spectral_glass_file(r.run, path, false).band_count, 130);

  // A 131st line, even an empty one, is one band too many.
  auto lines = bandLines(130);
  // The count is checked before the line's values are read: the same empty line after a single
  // band is a fortio::Error in the next test, not this stop.
  lines.push_back("");
  r.write("g_4.dat", glassFile("0 0.8 0.07 0.07", lines));
  EXPECT_EQ(stopMessage([&] { read_spectral_glass_file(r.run, path, false); }), "\n Number of spectras exceeded\n");
}

TEST(SpectralGlassFile, ShortOrMissingFilesAreInputErrors) {
  struct Case {
    const char* what;
    std::string text;  // empty: no file
  };
  // The short solar line, the short last band and the trailing empty line fail alike: the read
  // looks for its missing values on the following lines and meets the end of the file.
  const std::vector<Case> cases = {
      {"missing file", ""},
      {"ends in the free lines", "1\r\n2\r\n3\r\n"},
      {"solar line short", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n1 0.5 0.1\r\n"},
      {"no band line", glassFile("0 0.8 0.07 0.07", {})},
      {"last band short", glassFile("0 0.8 0.07 0.07", {"300 0.5 0.1 0.1", "310 0.5"})},
      {"empty line after the last band", glassFile("0 0.8 0.07 0.07", {"300 0.5 0.1 0.1", ""})},
      {"band value not a number", glassFile("0 0.8 0.07 0.07", {"300 0.5 x 0.1"})},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case keeps one case's g_4.dat from serving the next.
    SpectralRun r;
    if (!c.text.empty()) r.write("g_4.dat", c.text);
    const std::string path = spectral_glass_path(r.tables->library_path, "g");
    try {
      read_spectral_glass_file(r.run, path, false);
      // ADD_FAILURE, unlike FAIL, doesn't leave the test, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const fortio::Error& e) {
      EXPECT_NE(std::string(e.what()).find("g_4.dat"), std::string::npos) << c.what << ": " << e.what();
    }
    // Checked after the catch, so it covers the error path: the reader must release its unit even
    // when it throws. Unit 11 is the one it gets, being the first free.
    EXPECT_FALSE(r.run.units.isConnected(11)) << c.what;
  }
}

}  // namespace
