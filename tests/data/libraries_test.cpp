// The delivered glazing and shading libraries of the project shade, its
// spectral data and the library folder's templates and program texts: each
// file reads back through the front end's readers without a problem, and its
// content is what the editors, the engines and physics expect of it.
#include "enginelib/glazing_tables.h"
#include "enginelib/run.h"
#include "enginelib/window_library.h"
#include "foundation/controlfiles.h"
#include "foundation/glazinglibs.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "foundation/shadetypes.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The project and library folders both hang off CORVANE_DELIVERED_DIR, so pointing that macro at
// another tree moves the inputs of all the tests together.
const fs::path kInstall = fs::path(CORVANE_DELIVERED_DIR);
const fs::path kProject = kInstall / "PROJECT" / "shade";
const fs::path kLibrary = kInstall / "ZIZOZAR";

// A path that does not resolve and a file that cannot be read both give an empty list, with no
// error. A caller that must tell a missing file from a good one has to assert that the list is not
// empty or has the expected length.
std::vector<std::string> linesOf(const fs::path& file) {
  const auto found = platform::resolve(file);
  if (!found) return {};
  const auto bytes = platform::readFile(*found);
  return bytes ? platform::splitLines(*bytes) : std::vector<std::string>{};
}

// Keeps empty fields, so that field positions stay fixed for the callers that count them. An empty
// text gives no parts at all, not one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  // std::getline gives nothing after a final separator, so the empty last field is added by hand:
  // "a,b," yields "a", "b" and "", three parts.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// Reads blank-separated numbers and stops at the first token that is not one. A heading line gives
// an empty or short list, which callers recognise by its size.
std::vector<double> numbersOf(const std::string& line) {
  std::vector<double> values;
  std::istringstream in(line);
  double v = 0;
  while (in >> v) values.push_back(v);
  return values;
}

// The library tables keep their fields as text; the numeric checks below turn them into numbers
// through this one conversion.
double value(const std::string& text) { return vb::Val(text); }

// The glass editor's character test of its number boxes (point setting):
// digits, ".", "-", "+" and "E"; not empty and not a lone sign or point.
bool glassBoxAccepts(const std::string& text) {
  // std::all_of is true for an empty range, so without this line an empty box would pass the
  // character test below.
  if (text.empty()) return false;
  if (text.size() == 1 && (text == "." || text == "-" || text == "+")) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E'; });
}

// Digits only: "12" passes, while "12.0", "-3", " 5" and the empty text do not. The group library
// test relies on it before calling std::stoi, which throws on text without a number.
bool wholeNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the installed files in place: the readers take their folders from
// the shared settings, which are put back afterwards.
class InstalledLibraries : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order here must match the indices in TearDown: 0 is the project, 1 the library and 2 the
    // case folder. Only these paths and the decimal flag are restored; the TORVE2 tables and
    // Shade's state stay as the last test left them, so a test that needs tables loads them
    // itself.
    saved_ = {TORVE1::ProjectPath, TORVE1::LibraryPath, TORVE1::CasePath};
    savedFlag_ = TORVE1::DecimalFlag;
    TORVE1::ProjectPath = kProject.string();
    TORVE1::LibraryPath = kLibrary.string();
    // Names a folder that is not meant to exist, so that no file of a case can take the place of a
    // delivered one.
    TORVE1::CasePath = (kProject / "no-such-case").string();
    TORVE1::DecimalFlag = 2;
  }
  void TearDown() override {
    TORVE1::ProjectPath = saved_[0];
    TORVE1::LibraryPath = saved_[1];
    TORVE1::CasePath = saved_[2];
    TORVE1::DecimalFlag = savedFlag_;
  }

  // Fills the shared glass, gas and window type tables from one folder, replacing what an earlier
  // call loaded. It has to return void because the ASSERT macros leave the function with a plain
  // return.
  static void loadGlazing(const fs::path& folder) {
    // The braced list is built before the loop starts, so all three readers have run, in this
    // order, by the time the first result is checked.
    for (const auto& result : {TORVE2::ReadGlassTypes(folder), TORVE2::ReadGasTypes(folder),
                               TORVE2::ReadWindowTypes(folder)}) {
      ASSERT_TRUE(result.found) << result.file;
      ASSERT_TRUE(result.problems.empty()) << result.describe();
    }
  }

  // Table rows count from 1, which leaves 0 free to mean "no such glass"; the tests assert a
  // result above 0 before they use the row. The comparison is exact, including upper and lower
  // case.
  static int glassRow(const std::string& name) {
    for (int g = 1; g <= TORVE2::GlassCount; ++g)
      if (TORVE2::GlassTable.at(g, 1) == name) return g;
    return 0;
  }
  static int gasRow(const std::string& name) {
    for (int g = 1; g <= TORVE2::GasCount; ++g)
      if (TORVE2::GasTable.at(g, 1) == name) return g;
    return 0;
  }

 private:
  std::vector<std::string> saved_;
  int savedFlag_ = 0;
};

// ------------------------------------------------------------ text form

TEST_F(InstalledLibraries, EveryFileIsWindows1252WithCrLfLines) {
  // The files of the glazing and shading libraries, the spectral data and
  // the library folder.
  const std::set<std::string> projectFiles = {"Glasstp.INP",    "Gastp.INP",      "Wndtp.LIB",
                                              "SmartWState.dat", "CorvaneGrp.Lib", "SV_Corvane.LIB",
                                              "EN_Corvane.LIB"};
  // Collects the project files by name, since the project folder may hold other files too, but
  // takes each regular file of the spectral and library folders. A stray file put into one of
  // those two is therefore held to the same text rules.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kProject)) {
    const std::string name = entry.path().filename().string();
    // rfind with start position 0 can match only at the beginning, so this is a "starts with" test
    // for the supplier libraries.
    if (projectFiles.count(name) || name.rfind("Shades_", 0) == 0) files.push_back(entry.path());
  }
  for (const auto& folder : {kProject / "SpectralData", kLibrary})
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
  // A wrong name in the list above would simply match nothing; the minimum count keeps the loop
  // below from passing on too few files.
  ASSERT_GT(files.size(), 20u);
  for (const auto& file : files) {
    const std::string bytes = *platform::readFile(file);
    SCOPED_TRACE(file.string());
    // Must stay fatal and come before the next line: on an empty text size() - 2 would wrap around
    // to a huge position and substr would throw.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // Plain char may be signed. The byte 0xE5, å in Windows-1252, would then be negative and be
      // taken for a control byte by the comparison with 0x20.
      const auto c = static_cast<unsigned char>(bytes[i]);
      // The two checks work as a pair: each LF needs a CR before it and each CR an LF after it, so
      // neither can occur alone.
      if (c == '\n') {
        ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
      }
      if (c == '\r') {
        ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
      }
      // Tab is let through because it separates fields in some of the files, such as the state
      // lines of SmartWState.dat.
      ASSERT_FALSE(c < 0x20 && c != '\t' && c != '\r' && c != '\n') << "control byte at " << i;
      // Bytes Windows-1252 leaves undefined, and the lead byte of UTF-8 å ä ö.
      ASSERT_FALSE(c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || c == 0xC3)
          << "byte " << int(c) << " at " << i;
    }
  }
}

// ---------------------------------------------------------------- glass

// Solar-weighted mean of band values by the trapezoid rule of the engines.
double solarWeighted(const std::vector<double>& wavelength, const std::vector<double>& irradiance,
                     const std::vector<double>& values) {
  // s sums value times irradiance and n irradiance alone, over the same intervals, so a constant
  // value comes back unchanged. With wavelengths 300 and 310, irradiances 1 and 3 and values 0.5
  // and 0.7, s is 5 * (0.5 + 2.1) = 13 and n is 5 * 4 = 20, giving 0.65 rather than the plain mean
  // 0.6. The three lists must have equal length, with at least two points and some irradiance;
  // otherwise n is 0 and the result is not a number.
  double s = 0, n = 0;
  for (std::size_t k = 0; k + 1 < wavelength.size(); ++k) {
    const double dl = wavelength[k + 1] - wavelength[k];
    s += 0.5 * dl * (values[k] * irradiance[k] + values[k + 1] * irradiance[k + 1]);
    n += 0.5 * dl * (irradiance[k] + irradiance[k + 1]);
  }
  return s / n;
}

// Parallel lists: the same index in both is one band, and they are filled together so that their
// lengths agree.
struct SolarSpectrum {
  std::vector<double> wavelength, irradiance;
};

// Gives an empty spectrum when the file is missing.
SolarSpectrum readSunSpectra() {
  SolarSpectrum sun;
  for (const auto& line : linesOf(kProject / "SpectralData" / "SunSpectra.dat")) {
    const auto v = numbersOf(line);
    // Lines without exactly two numbers are passed over silently here. The spectrum test compares
    // the number of bands with the number of lines to show that none was.
    if (v.size() != 2) continue;
    sun.wavelength.push_back(v[0]);
    sun.irradiance.push_back(v[1]);
  }
  return sun;
}

TEST_F(InstalledLibraries, SolarSpectrumIsAClearSkySpectrumOnAnAscendingGrid) {
  const auto lines = linesOf(kProject / "SpectralData" / "SunSpectra.dat");
  const auto sun = readSunSpectra();
  ASSERT_EQ(sun.wavelength.size(), lines.size()) << "every line holds a wavelength and an irradiance";
  ASSERT_GE(sun.wavelength.size(), 2u);
  // The same upper limit of 130 bands is asserted for the spectral glass files, which share this
  // grid.
  ASSERT_LE(sun.wavelength.size(), 130u);
  double total = 0, visible = 0, peak = 0, peakAt = 0;
  for (std::size_t k = 0; k + 1 < sun.wavelength.size(); ++k) {
    // A repeated or falling wavelength would give an interval of zero or negative width and spoil
    // the integrals here and in solarWeighted.
    ASSERT_GT(sun.wavelength[k + 1], sun.wavelength[k]);
    const double part = 0.5 * (sun.wavelength[k + 1] - sun.wavelength[k]) * (sun.irradiance[k] + sun.irradiance[k + 1]);
    total += part;
    // An interval counts as visible only when both its ends lie within 380 to 780 nm. One that
    // straddles a limit adds to the total alone, so the visible share comes out slightly low on a
    // coarse grid.
    if (sun.wavelength[k] >= 380 && sun.wavelength[k + 1] <= 780) visible += part;
  }
  for (std::size_t k = 0; k < sun.wavelength.size(); ++k) {
    ASSERT_GE(sun.irradiance[k], 0.0);
    // The comma operator keeps both assignments under the if. With the strict comparison the first
    // of several equal maxima gives the wavelength.
    if (sun.irradiance[k] > peak) peak = sun.irradiance[k], peakAt = sun.wavelength[k];
  }
  // A clear sky at air mass 1.5 brings 900 to 1000 W/m2 between 300 and
  // 2500 nm, about half of it visible, with the maximum in the visible.
  EXPECT_NEAR(total, 950, 60);
  // Accepts a visible share of 0.44 to 0.56; the total above may lie between 890 and 1010 W/m2.
  EXPECT_NEAR(visible / total, 0.5, 0.06);
  EXPECT_GE(peakAt, 450);
  EXPECT_LE(peakAt, 650);
}

// The fields the glass editor's input check looks at, by data type.
TEST_F(InstalledLibraries, GlassTypesPassTheGlassEditorsChecks) {
  loadGlazing(kProject);
  ASSERT_GE(TORVE2::GlassCount, 10);
  std::set<std::string> names;
  std::set<int> dataTypes;
  for (int g = 1; g <= TORVE2::GlassCount; ++g) {
    // Shorthand for the fields of the current row, returned as text. Field 1 is the name and field
    // 4 the data type, which decides what fields 5 and up mean.
    const auto f = [g](int field) { return TORVE2::GlassTable.at(g, field); };
    SCOPED_TRACE(f(1));
    EXPECT_TRUE(names.insert(f(1)).second) << "two glasses of one name";
    EXPECT_LE(f(1).size(), 30u);
    // engineWindowLibrary writes the name and the numbers after it on one line with only blanks
    // between them, so a blank inside a name would look like the start of another item.
    EXPECT_EQ(f(1).find(' '), std::string::npos);
    for (int field = 2; field <= 7; ++field) EXPECT_TRUE(glassBoxAccepts(f(field))) << "field " << field;
    // Fields 2 and 3 are the emissivities of the front and back face in percent; en673UValue
    // divides them by 100.
    EXPECT_GE(value(f(2)), 0);
    EXPECT_LE(value(f(2)), 100);
    EXPECT_GE(value(f(3)), 1);
    EXPECT_LE(value(f(3)), 100);
    const int type = static_cast<int>(value(f(4)));
    dataTypes.insert(type);
    switch (type) {
      case 1: {
        // Type 1 is a table over the angle of incidence. Field 8 holds its number of rows, and
        // GlassSlotField finds row k of block 1 (transmittance), 2 (front reflectance) or 3 (back
        // reflectance).
        const int rows = static_cast<int>(value(f(8)));
        ASSERT_GE(rows, 2);
        ASSERT_LE(rows, 11);
        // Starts above 100 so that a first row with any percentage up to 100 passes the comparison
        // with its predecessor.
        double previous = 101;
        for (int k = 1; k <= rows; ++k) {
          const double t = value(f(TORVE2::GlassSlotField(1, k)));
          const double rf = value(f(TORVE2::GlassSlotField(2, k)));
          const double rb = value(f(TORVE2::GlassSlotField(3, k)));
          // What is transmitted and reflected cannot exceed what arrives; the small margin takes
          // up rounding in the floating-point sum.
          EXPECT_LE(t + rf, 100.0 + 1e-9) << "angle row " << k;
          EXPECT_LE(t + rb, 100.0 + 1e-9) << "angle row " << k;
          EXPECT_LE(t, previous) << "transmittance falls towards grazing incidence";
          previous = t;
        }
        // The editor's rule for the last row (90 degrees).
        EXPECT_EQ(value(f(TORVE2::GlassSlotField(1, rows))), 0);
        // The transmittance is 0 in this row and the loop has held each reflectance to at most
        // 100, so a sum of 200 is reached only if both faces reflect fully.
        EXPECT_GE(value(f(TORVE2::GlassSlotField(2, rows))) + value(f(TORVE2::GlassSlotField(3, rows))), 200);
        break;
      }
      case 2:
        // For type 2, fields 5 to 7 are not solar percentages like those of types 3 to 5:
        // engineWindowLibrary hands them on without dividing by 100.
        EXPECT_GT(value(f(5)), 0);
        EXPECT_LE(value(f(5)), 100);
        EXPECT_GT(value(f(6)), 1);
        EXPECT_GT(value(f(7)), 1);
        break;
      case 3:
        // Type 3 holds fixed solar transmittance, front reflectance and back reflectance.
        // engineWindowLibrary writes them as fractions with two decimals, so a whole percentage
        // such as 83 survives as 0.83, while 83.5 would lose its last digit.
        for (int field : {5, 6, 7}) {
          EXPECT_TRUE(wholeNumber(f(field))) << "field " << field;
          EXPECT_GT(value(f(field)), 0);
          EXPECT_LT(value(f(field)), 100);
        }
        // Strictly below 100, unlike the angle rows above, so that some absorption is left on
        // either side.
        EXPECT_LT(value(f(5)) + value(f(6)), 100);
        EXPECT_LT(value(f(5)) + value(f(7)), 100);
        EXPECT_EQ(f(8), "0");
        break;
      case 4:
      case 5:
        // Types 4 and 5 keep their detailed data in files of their own, which the next tests
        // compare with these three fields. Here it is enough that the fields are filled.
        for (int field : {5, 6, 7}) EXPECT_GT(value(f(field)), 0);
        break;
      default:
        // Not fatal, so the remaining glasses are still checked after one with an unknown type.
        ADD_FAILURE() << "data type " << f(4);
    }
  }
  // Set equality works both ways: each of the five data types must occur in the library, and no
  // other may.
  EXPECT_EQ(dataTypes, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(InstalledLibraries, SpectralGlassesMatchTheirFilesAndTheSolarSpectrum) {
  loadGlazing(kProject);
  const auto sun = readSunSpectra();
  int spectral = 0;
  for (int g = 1; g <= TORVE2::GlassCount; ++g) {
    const auto f = [g](int field) { return TORVE2::GlassTable.at(g, field); };
    if (f(4) != "4") continue;
    ++spectral;
    SCOPED_TRACE(f(1));
    // The file name is the glass name with "_4.dat" added, so a glass called Clear_4_SD would need
    // Clear_4_SD_4.dat. Renaming a spectral glass means renaming its file.
    const auto lines = linesOf(kProject / "SpectralData" / (f(1) + "_4.dat"));
    ASSERT_GE(lines.size(), 9u) << "spectral file missing or short";
    const auto solar = numbersOf(lines[6]);
    ASSERT_EQ(solar.size(), 4u);
    std::vector<double> t, rf, rb;
    for (std::size_t i = 8; i < lines.size(); ++i) {
      const auto band = numbersOf(lines[i]);
      ASSERT_EQ(band.size(), 4u) << "line " << i + 1;
      // t.size() is the index of the band being read. A file with more bands than the spectrum
      // must stop here, before the next line reads past the end of the grid.
      ASSERT_LT(t.size(), sun.wavelength.size());
      // Exact comparison of doubles is right here: both sides are parsed from text, and the same
      // number as text gives the same double.
      EXPECT_EQ(band[0], sun.wavelength[t.size()]) << "band grid differs from SunSpectra.dat, line " << i + 1;
      // Band values are fractions from 0 to 1, while the glass table holds percentages.
      for (double v : {band[1], band[2], band[3]}) {
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
      }
      EXPECT_LE(band[1] + band[2], 1.0);
      EXPECT_LE(band[1] + band[3], 1.0);
      t.push_back(band[1]);
      rf.push_back(band[2]);
      rb.push_back(band[3]);
    }
    ASSERT_LE(t.size(), 130u);
    // The loop only stops a file that is too long; this catches one that is too short, which
    // solarWeighted would read beyond its end.
    ASSERT_EQ(t.size(), sun.wavelength.size());
    const double solarT = solarWeighted(sun.wavelength, sun.irradiance, t);
    const double solarRf = solarWeighted(sun.wavelength, sun.irradiance, rf);
    const double solarRb = solarWeighted(sun.wavelength, sun.irradiance, rb);
    // A tolerance of 5e-4 is the largest error made by rounding to three decimals.
    EXPECT_NEAR(solar[1], solarT, 5e-4);
    EXPECT_NEAR(solar[2], solarRf, 5e-4);
    EXPECT_NEAR(solar[3], solarRb, 5e-4);
    // The values shown in the glass editor are the solar line in percent.
    EXPECT_NEAR(value(f(5)), 100 * solar[1], 0.051);
    // Rounding to one decimal of a percent is off by at most 0.05, and the extra 0.001 covers
    // floating-point noise: a stored 0.0767 is 7.67 %, and 7.7 in the table differs by 0.03.
    EXPECT_NEAR(value(f(6)), 100 * solar[2], 0.051);
    EXPECT_NEAR(value(f(7)), 100 * solar[3], 0.051);
    // Coating class: 1 exactly for the coated glasses (a reflectance above 10 %).
    EXPECT_EQ(solar[0], (solar[2] > 0.1 || solar[3] > 0.1) ? 1 : 0);
  }
  // Without a minimum the test would pass on a library with no spectral glass, since the loop
  // would then check nothing.
  EXPECT_GE(spectral, 3);
}

TEST_F(InstalledLibraries, ClearFloatGlassHasItsPublishedSolarValues) {
  loadGlazing(kProject);
  // EN 410 values of ordinary clear float glass: solar transmittance about
  // 0.83 at 4 mm and 0.79 at 6 mm, reflectance about 0.08.
  const struct {
    // Transmittance and tolerance are in percent, as in field 5 of the table: Float_6 passes from
    // 76.5 to 81.5.
    const char* name;
    double t, tolerance;
  } rows[] = {{"Float_4", 83, 2}, {"Clear_4_SD", 83, 2}, {"Float_6", 79, 2.5}, {"Clear_6_SD", 79, 2.5}};
  for (const auto& row : rows) {
    const int g = glassRow(row.name);
    ASSERT_GT(g, 0) << row.name;
    EXPECT_NEAR(value(TORVE2::GlassTable.at(g, 5)), row.t, row.tolerance) << row.name;
    EXPECT_NEAR(value(TORVE2::GlassTable.at(g, 6)), 8, 1) << row.name;
  }
}

TEST_F(InstalledLibraries, SwitchableGlassesHaveTheirStatesInSmartWState) {
  loadGlazing(kProject);
  const auto lines = linesOf(kProject / "SmartWState.dat");
  // A record takes five lines: the glass name first, the number of states third, and one line per
  // state fourth and fifth. The total being a multiple of five is what makes the offsets from a
  // record's first line stay within the list.
  ASSERT_EQ(lines.size() % 5, 0u);
  int switchable = 0;
  for (int g = 1; g <= TORVE2::GlassCount; ++g) {
    if (TORVE2::GlassTable.at(g, 4) != "5") continue;
    ++switchable;
    const std::string name = TORVE2::GlassTable.at(g, 1);
    SCOPED_TRACE(name);
    auto record = std::find(lines.begin(), lines.end(), name);
    ASSERT_NE(record, lines.end());
    // std::find could also hit equal text inside another record; a position divisible by 5 shows
    // that the line is the first of its record.
    ASSERT_EQ((record - lines.begin()) % 5, 0);
    EXPECT_EQ(*(record + 2), "2");
    for (int state = 0; state < 2; ++state) {
      // A state line holds the switching threshold, the transmittance and the front and back
      // reflectance, separated by tabs.
      const auto fields = split(*(record + 3 + state), '\t');
      ASSERT_EQ(fields.size(), 4u);
      EXPECT_GE(value(fields[0]), 0) << "switching threshold W/m2";
      EXPECT_LT(value(fields[1]) + value(fields[2]), 100);
      EXPECT_LT(value(fields[1]) + value(fields[3]), 100);
      // The first state must repeat the glass table: positions 1 to 3 of the state line belong to
      // fields 5 to 7, hence 4 + k. A change of either file has to be made in the other too.
      if (state == 0) {
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(value(fields[k]), value(TORVE2::GlassTable.at(g, 4 + k)));
      }
    }
    std::vector<std::string> problems;
    // Set to a value that no threshold of 0 or more can produce, so the comparison below shows
    // that the loader really stored a level.
    Shade::SmartLevel = -1;
    EXPECT_TRUE(Shade::LoadSmartWindowState(name, &problems));
    EXPECT_TRUE(problems.empty());
    // The level is the first state's threshold in tens of W/m2: 200 gives 20.
    EXPECT_EQ(Shade::SmartLevel, vb::CInt(value(split(*(record + 3), '\t')[0]) / 10));
  }
  // Each switchable glass was found with its own record above, so an equal count leaves no room
  // for a record without a glass.
  EXPECT_EQ(switchable * 5, static_cast<int>(lines.size())) << "a record for a glass the library lacks";
  // The fixture does not restore this shared value, so the last loaded level is cleared here.
  Shade::SmartLevel = -1;
}

// ----------------------------------------------------------------- gases

TEST_F(InstalledLibraries, GasesHaveTheirReferencePropertiesAtRoomTemperature) {
  loadGlazing(kProject);
  // The engines take gas 1 as the air of ventilated and device gaps.
  ASSERT_GE(TORVE2::GasCount, 4);
  EXPECT_EQ(TORVE2::GasTable.at(1, 1), "Air");
  for (int g = 1; g <= TORVE2::GasCount; ++g) {
    EXPECT_LE(TORVE2::GasTable.at(g, 1).size(), 10u);
    // Fields 2 to 9 are four pairs, each a value at 0 degrees C followed by its change per degree:
    // conductivity, viscosity, density and Prandtl number.
    for (int field = 2; field <= 9; ++field)
      EXPECT_TRUE(TORVE2::CheckNumberSyntax(TORVE2::GasTable.at(g, field)))
          << TORVE2::GasTable.at(g, 1) << " field " << field << " \"" << TORVE2::GasTable.at(g, field) << "\"";
  }
  // At 300 K and 101325 Pa: conductivity and viscosity of air from
  // Incropera & DeWitt Table A.4, of the noble gases from Kestin et al.
  // (J. Phys. Chem. Ref. Data 13, 1984); density of the ideal gas; Prandtl
  // number 0.707 for air and 2/3 for a monatomic gas.
  const struct {
    // Columns in SI units: conductivity in W/mK, viscosity in Pa s, density in kg/m3 and the
    // Prandtl number, which has no unit.
    const char* name;
    double k, mu, rho, pr;
  } reference[] = {
      {"Air", 0.0263, 1.846e-5, 1.1614, 0.707},
      {"Argon", 0.0177, 2.27e-5, 1.6223, 0.667},
      {"Krypton", 0.00949, 2.56e-5, 3.4032, 0.667},
      {"Xenon", 0.00565, 2.32e-5, 5.3323, 0.667},
  };
  const double t = 300 - 273.15;  // the library's properties are linear in degrees C
  for (const auto& ref : reference) {
    const int g = gasRow(ref.name);
    ASSERT_GT(g, 0) << ref.name;
    // Evaluates one pair at t = 26.85. A conductivity of 0.0241 with a slope of 7.6e-5 would give
    // 0.0241 + 0.00204 = 0.02614, or 0.994 of the reference for air.
    const auto at = [g, t](int field) { return value(TORVE2::GasTable.at(g, field)) + value(TORVE2::GasTable.at(g, field + 1)) * t; };
    // Compares ratios with 1 because the quantities range from about 1e-5 to 5; a fixed absolute
    // tolerance could not suit them all.
    EXPECT_NEAR(at(2) / ref.k, 1, 0.03) << ref.name << " conductivity";
    EXPECT_NEAR(at(4) / ref.mu, 1, 0.03) << ref.name << " viscosity";
    EXPECT_NEAR(at(6) / ref.rho, 1, 0.01) << ref.name << " density";
    EXPECT_NEAR(at(8) / ref.pr, 1, 0.04) << ref.name << " Prandtl number";
  }
}

// ---------------------------------------------------------- window types

// EN 673 centre-of-glass U-value of a library window type: vertical gaps at
// a mean temperature of 283 K and 15 K across the glazing (shared equally by
// the gaps), he = 25, hi = 7.7 W/m2K, glass conductivity 1 W/mK, the
// thickness taken from the glass name (Float_4 -> 4 mm).
double en673UValue(int type) {
  // A row of the window type table holds the name, the number of panes and then groups of four
  // fields. Pane p has its glass in field 4p - 1 and the reversed flag in 4p; gap g has its width
  // in mm in 4g + 1 and its gas in 4g + 2. A double glazing thus uses fields 3 and 4, 5 and 6, 7
  // and 8.
  const auto f = [type](int field) { return TORVE2::WindowTypeTable.at(type, field); };
  const int panes = static_cast<int>(value(f(2)));
  const auto glass = [&](int pane) {
    const std::string name = f(4 * pane - 1);
    for (int g = 1; g <= TORVE2::GlassCount; ++g)
      if (TORVE2::GlassTable.at(g, 1) == name) return g;
    return 0;
  };
  // Picks the emissivity of the face that looks outwards or towards the room as the pane is
  // mounted. Turning the pane swaps the faces, so field 2 applies when exactly one of "outward"
  // and "reversed" is true. A low-emissivity coating only counts if this choice puts it at the
  // gap.
  const auto emissivity = [&](int pane, bool outwardFace) {
    const bool reversed = f(4 * pane) == "Yes";
    // Field 2 is the front (outward-facing as entered) face, 3 the back.
    return value(TORVE2::GlassTable.at(glass(pane), (outwardFace != reversed) ? 2 : 3)) / 100;
  };
  // Resistances in series are added up and inverted at the end. A single 4 mm pane has 0.04 +
  // 0.1299 + 0.004 = 0.1739 m2K/W, so U is 5.75, within the tolerance around the listed 5.8.
  double resistance = 1.0 / 25 + 1.0 / 7.7;
  for (int pane = 1; pane <= panes; ++pane) {
    const std::string name = f(4 * pane - 1);
    // Despite the variable's name this is the position of the first digit: 6 in "Float_4". The
    // name must contain a digit, because substr throws when given npos.
    const auto underscore = name.find_first_of("0123456789");
    resistance += value(name.substr(underscore)) / 1000;
  }
  // A triple glazing has 7.5 K across each of its two gaps. The condition keeps a single pane,
  // which has no gap, from dividing by zero. Gas properties are evaluated at tc = 9.85 degrees C,
  // while the radiation and Grashof terms need the absolute tm.
  const double tm = 283.0, dt = 15.0 / (panes - 1 > 0 ? panes - 1 : 1), tc = tm - 273.15;
  for (int gap = 1; gap < panes; ++gap) {
    const double s = value(f(4 * gap + 1)) / 1000;
    int gas = 0;
    for (int g = 1; g <= TORVE2::GasCount; ++g)
      if (TORVE2::GasTable.at(g, 1) == f(4 * gap + 2)) gas = g;
    const auto prop = [gas, tc](int field) {
      return value(TORVE2::GasTable.at(gas, field)) + value(TORVE2::GasTable.at(gas, field + 1)) * tc;
    };
    const double k = prop(2), mu = prop(4), rho = prop(6), pr = prop(8);
    // Grashof number of the gap. The width enters in the third power, so it must already be in
    // metres.
    const double gr = 9.81 * s * s * s * dt * rho * rho / (tm * mu * mu);
    // A Nusselt number of 1 is pure conduction, the least a still gas can transfer. For 12 mm of
    // ordinary air Gr * Pr is about 3200 and the formula gives roughly 0.75, so the lower limit
    // applies; wider gaps or denser gases rise above it.
    const double nu = std::max(1.0, 0.035 * std::pow(gr * pr, 0.38));
    // The two faces that see each other across the gap: the room side of the outer pane and the
    // outward side of the next one.
    const double e1 = emissivity(gap, false), e2 = emissivity(gap + 1, true);
    // Radiative conductance between the faces. With emissivities of 0.84 on both it is about 3.7
    // W/m2K, and with 0.03 on one of them about 0.15, which is why a coating on the wrong face
    // shows up clearly in the U-value.
    const double hr = 4 * 5.67e-8 / (1 / e1 + 1 / e2 - 1) * tm * tm * tm;
    // The gas and the radiation carry heat side by side, so their conductances are added first and
    // only the sum is inverted into a resistance.
    resistance += 1 / (nu * k / s + hr);
  }
  return 1 / resistance;
}

TEST_F(InstalledLibraries, WindowTypesNameGlassesAndGasesOfTheLibraries) {
  loadGlazing(kProject);
  int inUse = 0;
  std::set<std::string> names;
  for (int type = 1; type <= TORVE2::kMaxWindowTypes; ++type) {
    const auto f = [type](int field) { return TORVE2::WindowTypeTable.at(type, field); };
    // Empty rows are passed over rather than ending the loop, so types behind a hole are still
    // counted and checked.
    if (f(1).empty()) continue;
    // Counting the filled rows is what lets the last loop find holes: names in rows 1, 2 and 4
    // give 3, and row 3 is then found empty.
    ++inUse;
    SCOPED_TRACE(f(1));
    EXPECT_TRUE(names.insert(f(1)).second);
    EXPECT_LE(f(1).size(), 30u);
    EXPECT_EQ(f(1).find(' '), std::string::npos);
    const int panes = static_cast<int>(value(f(2)));
    // Fatal, since the pane number is turned into field numbers below and must stay within what a
    // row can hold.
    ASSERT_GE(panes, 1);
    ASSERT_LE(panes, TORVE2::kMaxPanes);
    for (int pane = 1; pane <= panes; ++pane) {
      EXPECT_GT(glassRow(f(4 * pane - 1)), 0) << "pane " << pane << " glass \"" << f(4 * pane - 1) << "\"";
      // Both words are matched exactly. en673UValue and engineWindowLibrary treat whatever is not
      // "Yes" as not reversed, so a misspelt flag would otherwise pass as "No".
      EXPECT_TRUE(f(4 * pane) == "Yes" || f(4 * pane) == "No");
    }
    for (int gap = 1; gap < panes; ++gap) {
      EXPECT_GT(value(f(4 * gap + 1)), 0) << "gap " << gap;
      EXPECT_GT(gasRow(f(4 * gap + 2)), 0) << "gap " << gap << " gas \"" << f(4 * gap + 2) << "\"";
    }
  }
  EXPECT_GE(inUse, 10);
  // The engines' window library numbers types by position: no holes.
  for (int type = 1; type <= inUse; ++type) EXPECT_FALSE(TORVE2::WindowTypeTable.at(type, 1).empty()) << type;
}

TEST_F(InstalledLibraries, WindowTypeOneIsAClearDoubleGlazing) {
  loadGlazing(kProject);
  const auto f = [](int field) { return TORVE2::WindowTypeTable.at(1, field); };
  ASSERT_EQ(f(2), "2");
  for (int pane : {1, 2}) {
    const int g = glassRow(f(4 * pane - 1));
    ASSERT_GT(g, 0);
    EXPECT_EQ(TORVE2::GlassTable.at(g, 4), "3") << "a fixed-value glass, as the simple mode expects";
    EXPECT_LE(value(TORVE2::GlassTable.at(g, 6)), 10) << "uncoated";
    EXPECT_LE(value(TORVE2::GlassTable.at(g, 7)), 10) << "uncoated";
  }
  // Field 5 is the width of the first gap in mm, and field 6 its gas.
  EXPECT_GE(value(f(5)), 12);
  EXPECT_LE(value(f(5)), 16);
  EXPECT_EQ(f(6), "Air");
}

TEST_F(InstalledLibraries, WindowTypesHaveTheirPublishedUValues) {
  loadGlazing(kProject);
  // Centre-of-glass U-values of EN 673 for these build-ups, as glass makers
  // publish them (W/m2K, rounded to one decimal). A coating that faces the
  // room instead of the gap would miss them by far.
  const struct {
    const char* name;
    double u;
  } rows[] = {
      {"Single_clear_4", 5.8},
      {"Double_clear_4-12-4_air", 2.9},
      {"Double_lowe_4-16-4_argon", 1.1},
      {"Double_solar_6-16-4_argon", 1.0},
      {"Triple_lowe_4-16-4-16-4_argon", 0.6},
      {"Triple_lowe_4-12-4-12-4_kr", 0.5},
      {"Triple_lowe_4-8-4-8-4_xenon", 0.4},
  };
  for (const auto& row : rows) {
    // Row 0 is never filled by the search, so a type that is missing from the library stops at the
    // assertion before the calculation.
    int type = 0;
    for (int t = 1; t <= TORVE2::kMaxWindowTypes; ++t)
      if (TORVE2::WindowTypeTable.at(t, 1) == row.name) type = t;
    ASSERT_GT(type, 0) << row.name;
    // The calculated value is not rounded, while the listed ones are, which alone accounts for up
    // to 0.05 of the 0.15.
    EXPECT_NEAR(en673UValue(type), row.u, 0.15) << row.name;
  }
}

// The window library of the loaded tables in the layout the run form gives
// the engines (numbers right-aligned in fixed columns, percentages as
// fractions; a switchable glass twice, with the states of SmartWState.dat).
std::string engineWindowLibrary(const std::vector<std::string>& smartLines) {
  // The star arguments pass width and decimals: 0.84 with width 6 and 2 decimals becomes "  0.84".
  // The leading blanks are also what separates a number from the text before it.
  const auto fixed = [](double v, int width, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, v);
    return std::string(text);
  };
  std::vector<std::string> out;
  // Glass entries are gathered on their own because the file starts with their count.
  std::vector<std::string> entries;
  for (int g = 1; g <= TORVE2::GlassCount; ++g) {
    const auto f = [g](int field) { return TORVE2::GlassTable.at(g, field); };
    const int code = static_cast<int>(value(f(4)));
    std::string head = f(1) + fixed(value(f(2)) / 100, 6, 2) + fixed(value(f(3)) / 100, 6, 2) + " ";
    if (code == 5) {
      // Expects the record to exist; the test of the switchable glasses asserts that for the
      // delivered files.
      const auto record = std::find(smartLines.begin(), smartLines.end(), f(1));
      for (int state = 0; state < 2; ++state) {
        const auto fields = split(*(record + 3 + state), '\t');
        // Both states are written under the same glass name and differ only in their optical
        // values, so one row of the glass table becomes two entries.
        entries.push_back(head + "5");
        entries.push_back(" " + fixed(value(fields[1]) / 100, 6, 2) + fixed(value(fields[2]) / 100, 6, 2) +
                          fixed(value(fields[3]) / 100, 6, 2));
        entries.push_back(" ");
      }
      continue;
    }
    // A type 4 glass is written as -4 when field 8 is "0" and as 4 otherwise. No optical values
    // follow it, which is why the engine test puts the SpectralData folder next to the library
    // file.
    entries.push_back(head + (code == 4 && f(8) == "0" ? "-4" : std::to_string(code)));
    if (code == 1) {
      const int n = static_cast<int>(value(f(8)));
      entries.push_back(" " + std::to_string(n));
      for (int block = 1; block <= 3; ++block) {
        std::string line;
        // Three decimals in six columns, one more than the fixed values get, so the angle values
        // keep tenths of a percent. Each block is one line, in the order transmittance, front and
        // back reflectance.
        for (int k = 1; k <= n; ++k) line += fixed(value(f(TORVE2::GlassSlotField(block, k))) / 100, 6, 3);
        entries.push_back(line);
      }
      entries.push_back(" ");
    } else if (code == 2) {
      entries.push_back(" " + fixed(value(f(5)), 7, 2) + fixed(value(f(6)), 8, 2) + fixed(value(f(7)), 8, 2));
      entries.push_back(" ");
    } else if (code == 3) {
      entries.push_back(" " + fixed(value(f(5)) / 100, 6, 2) + fixed(value(f(6)) / 100, 6, 2) +
                        fixed(value(f(7)) / 100, 6, 2));
      entries.push_back(" ");
    }
  }
  // Has to equal the number of entries written above: a library of 20 glasses with 2 switchable
  // ones among them has 22 entries, the switchable ones counting twice.
  out.push_back(std::to_string(TORVE2::GlassCount + Shade::CountSmartGlassTypes()) + " ! Number of glass types");
  out.push_back(" ");
  out.insert(out.end(), entries.begin(), entries.end());
  out.push_back(std::to_string(TORVE2::GasCount) + " ! Number of gas types  k   dk   u   du   r   dr   p   dp");
  out.push_back(" ");
  for (int g = 1; g <= TORVE2::GasCount; ++g) {
    std::string line = TORVE2::GasTable.at(g, 1);
    for (int field = 2; field <= 9; ++field) line += " " + TORVE2::GasTable.at(g, field);
    out.push_back(line);
  }
  out.push_back(" ");
  // Counts up to the first empty name. A hole in the table would cut off the types behind it,
  // which is the reason the window type test refuses holes.
  int types = 0;
  while (types < TORVE2::kMaxWindowTypes && !TORVE2::WindowTypeTable.at(types + 1, 1).empty()) ++types;
  out.push_back(std::to_string(types) + " ! Number of window types");
  out.push_back(" ");
  for (int t = 1; t <= types; ++t) {
    const auto f = [t](int field) { return TORVE2::WindowTypeTable.at(t, field); };
    out.push_back(" " + f(1) + " " + f(2));
    for (int pane = 1; pane <= static_cast<int>(value(f(2))); ++pane) {
      // Fields of the gap in front of this pane. For pane 2 they are 5 and 6, the same as 4 * gap
      // + 1 and 4 * gap + 2 for gap 1.
      if (pane > 1) out.push_back(" " + f(4 * pane - 3) + " " + f(4 * pane - 2));
      out.push_back(" " + f(4 * pane - 1) + " " + (f(4 * pane) == "Yes" ? "1" : "0"));
    }
    out.push_back(" ");
  }
  return platform::joinLinesCrlf(out);
}

TEST_F(InstalledLibraries, EnginesReadTheGlazingLibrariesIntoSoundOptics) {
  loadGlazing(kProject);
  testenv::TempDir dir;
  // The generated library goes into a temporary folder, so the installed tree is only read. The
  // spectral files have to be copied beside it before the engine reader runs.
  fs::copy(kProject / "SpectralData", dir / "SpectralData", fs::copy_options::recursive);
  testenv::writeRaw(dir / "Wndw.Lib", engineWindowLibrary(linesOf(kProject / "SmartWState.dat")));

  enginelib::EngineRun run("Vak", {"vak"});
  auto tables = enginelib::make_glazing_tables();
  try {
    // A problem reported by exception is turned into a test failure with its text, and FAIL then
    // leaves the test before the half-filled tables are looked at.
    enginelib::read_window_library(run, *tables, 11, (dir / "Wndw.Lib").string());
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  EXPECT_EQ(tables->glass_count, TORVE2::GlassCount + Shade::CountSmartGlassTypes());
  // The engine tables are used from index 1, like the tables of the front end.
  for (int g = 1; g <= tables->glass_count; ++g) {
    const auto& glass = tables->glass[static_cast<std::size_t>(g)];
    SCOPED_TRACE(glass.glass_name);
    EXPECT_TRUE(std::isfinite(glass.refractive_index) && glass.refractive_index > 1);
    EXPECT_TRUE(std::isfinite(glass.extinction_coefficient) && glass.extinction_coefficient >= 0);
  }
  // Keyed by the name as the engine tables hold it. The lookups below are in lower case although
  // the window type library writes a capital first letter.
  std::map<std::string, float> solarT;
  for (int t = 1; t <= tables->window_type_count; ++t) {
    const auto& optics = tables->optics[static_cast<std::size_t>(t)];
    const std::string name = tables->window_types[static_cast<std::size_t>(t)].type_name;
    SCOPED_TRACE(name);
    // Band 1 holds the solar value; cos index 18 is normal incidence.
    const float tn = optics.win_t_front[1][18], rn = optics.win_r_front[1][18];
    EXPECT_TRUE(tn > 0 && tn < 1) << tn;
    EXPECT_TRUE(rn > 0 && tn + rn < 1) << rn;
    EXPECT_GT(tn, optics.win_td_front[1]) << "diffuse below normal incidence";
    solarT[name] = tn;
  }
  // EN 410: clear double glazing 4-12-4 transmits about 0.71 of the sun.
  EXPECT_NEAR(solarT["double_clear_4-12-4_air"], 0.71, 0.03);
  // A glass described by spectral data and by its fixed solar values gives
  // the same window within the spread of the two models.
  const std::pair<const char*, const char*> twins[] = {{"sd_clear_4-12-4_air", "double_clear_4-12-4_air"},
                                                       {"sd_lowe_4-16-4_argon", "double_lowe_4-16-4_argon"},
                                                       {"sd_solar_6-16-4_argon", "double_solar_6-16-4_argon"}};
  // count comes first because operator[] creates a missing entry with 0: two absent types would
  // both read 0 and agree within the tolerance.
  for (const auto& [spectral, fixedValues] : twins) {
    ASSERT_TRUE(solarT.count(spectral) && solarT.count(fixedValues));
    EXPECT_NEAR(solarT[spectral], solarT[fixedValues], 0.02) << spectral;
  }
}

// ------------------------------------------------------------- templates

// A new project gets only these four files: no SpectralData folder and no
// SmartWState.dat, so its glasses can be neither spectral nor switchable.
TEST_F(InstalledLibraries, TemplatesOfANewProjectStandOnTheirOwn) {
  for (const char* name : {"GASTP.INP", "GLASSTP.INP", "Wndtp.LIB", "OPAQUE.LIB"})
    ASSERT_TRUE(platform::resolve(kLibrary / name)) << name;
  EXPECT_EQ(*platform::readFile(kLibrary / "OPAQUE.LIB"), *platform::readFile(*platform::resolve(kProject / "OPAQUE.LIB")))
      << "the material template is the project's material library";
  EXPECT_EQ(*platform::readFile(kLibrary / "GASTP.INP"), *platform::readFile(kProject / "Gastp.INP"));

  loadGlazing(kProject);
  // Copies are needed because the next loadGlazing fills the same shared tables again; references
  // would end up comparing the templates with themselves.
  const TORVE2::FieldTable projectGlass = TORVE2::GlassTable;
  const int projectGlassCount = TORVE2::GlassCount;
  const TORVE2::FieldTable projectTypes = TORVE2::WindowTypeTable;

  loadGlazing(kLibrary);
  ASSERT_GT(TORVE2::GlassCount, 0);
  for (int g = 1; g <= TORVE2::GlassCount; ++g) {
    const std::string name = TORVE2::GlassTable.at(g, 1);
    SCOPED_TRACE(name);
    const int type = static_cast<int>(value(TORVE2::GlassTable.at(g, 4)));
    EXPECT_TRUE(type >= 1 && type <= 3);
    // Glasses are matched by name, since the template may hold fewer of them and a row number need
    // not agree between the two libraries.
    int match = 0;
    for (int p = 1; p <= projectGlassCount; ++p)
      if (projectGlass.at(p, 1) == name) match = p;
    ASSERT_GT(match, 0) << "the project shade has the same glass";
    for (int field = 1; field <= TORVE2::kGlassFields; ++field)
      EXPECT_EQ(TORVE2::GlassTable.at(g, field), projectGlass.at(match, field)) << "field " << field;
  }
  for (int t = 1; t <= TORVE2::kMaxWindowTypes; ++t) {
    if (TORVE2::WindowTypeTable.at(t, 1).empty()) continue;
    // Window types are compared row by row instead of by name, because a type is referred to by
    // its position. The template's types must therefore stand in the same rows as the project's.
    for (int field = 1; field <= TORVE2::kWindowTypeFields; ++field)
      EXPECT_EQ(TORVE2::WindowTypeTable.at(t, field), projectTypes.at(t, field)) << "type " << t << " field " << field;
    const int panes = static_cast<int>(value(TORVE2::WindowTypeTable.at(t, 2)));
    // glassRow now searches the template's glasses, the last ones loaded, so a glass that only the
    // project has is found missing here.
    for (int pane = 1; pane <= panes; ++pane)
      EXPECT_GT(glassRow(TORVE2::WindowTypeTable.at(t, 4 * pane - 1)), 0) << "type " << t << " pane " << pane;
  }
}

// ----------------------------------------------------- shading products

// The optics of a product line sum to 100 % side by side, in the slot use of
// its device (exterior devices keep the company import's layout).
void expectOpticsBalance(const Shade::ShadeType& p) {
  const auto& o = p.Optics;
  // Slots are numbered from 1 here while the array starts at 0.
  const auto slot = [&o](int k) { return static_cast<double>(o[static_cast<std::size_t>(k - 1)]); };
  for (int k = 1; k <= 16; ++k) {
    EXPECT_GE(slot(k), 0) << "slot " << k;
    EXPECT_LE(slot(k), 100) << "slot " << k;
  }
  // The 16 slots are two sets of eight with the same meaning, 1 to 8 for one side and 9 to 16 for
  // the other; side is the offset added to the slot number.
  for (int side : {0, 8}) {
    const auto s = [&](int k) { return slot(side + k); };
    if (p.Position == 1) {
      // Only kind 5 has an open share, kept in the first geometry value. With an openness of 5 its
      // slots 1, 3 and 5 have to make up the remaining 95.
      const double openness = p.Kind == 5 ? p.Geometry[0] : 0;
      EXPECT_DOUBLE_EQ(openness + s(1) + s(3) + s(5), 100) << "side " << side / 8 + 1;
      // No slot is below 0 after the loop above, so a sum of 0 means that all three are 0.
      EXPECT_DOUBLE_EQ(s(2) + s(4) + s(6), 0);
      EXPECT_DOUBLE_EQ(s(7) + s(8), 100);
      if (p.Kind == 3 || p.Kind == 4) {
        EXPECT_DOUBLE_EQ(s(1), 0) << "slats are opaque";
      }
    } else {
      // Devices in the other positions use five slots for the first balance and three for the
      // second, and no openness is added from the geometry.
      EXPECT_DOUBLE_EQ(s(1) + s(2) + s(3) + s(4) + s(5), 100) << "side " << side / 8 + 1;
      EXPECT_DOUBLE_EQ(s(6) + s(7) + s(8), 100) << "side " << side / 8 + 1;
    }
    EXPECT_GE(s(8), 1) << "emittance";
  }
}

TEST_F(InstalledLibraries, SupplierLibrariesHoldConsistentProducts) {
  std::vector<std::string> problems;
  ASSERT_TRUE(Shade::ReadSupplierList(&problems));
  EXPECT_TRUE(problems.empty());
  // The own library is looked up by name because the numbering rule at the end of the loop applies
  // to the companies only.
  const int own = Shade::SupplierIndex(Shade::kOwnLibraryName);
  ASSERT_GT(own, 0);
  ASSERT_GE(Shade::SupplierCount, 5);

  // The widest gap of the project's window types takes a between-pane device.
  loadGlazing(kProject);
  double widestGap = 0;
  for (int t = 1; t <= TORVE2::kMaxWindowTypes; ++t)
    for (int gap = 1; gap < static_cast<int>(value(TORVE2::WindowTypeTable.at(t, 2))); ++gap)
      widestGap = std::max(widestGap, value(TORVE2::WindowTypeTable.at(t, 4 * gap + 1)));

  // Declared outside the supplier loop, so an id must be unique across all libraries, while
  // typeNumbers starts afresh for each supplier.
  std::set<int> ids;
  for (int s = 1; s <= Shade::SupplierCount; ++s) {
    const std::string name = Shade::SupplierName(s);
    if (name.empty()) continue;
    SCOPED_TRACE(name);
    const auto lines = linesOf(kProject / Shade::SupplierLibraries[static_cast<std::size_t>(s)]);
    ASSERT_FALSE(lines.empty()) << "library " << Shade::SupplierLibraries[static_cast<std::size_t>(s)];
    std::set<int> typeNumbers;
    for (const auto& line : lines) {
      Shade::ShadeType p;
      std::string problem;
      ASSERT_TRUE(Shade::ParseShadeType(line, p, &problem)) << problem;
      SCOPED_TRACE(p.Name);
      // An id is the supplier number times 1000 plus the number within the library: 3012 is
      // product 12 of supplier 3.
      EXPECT_EQ(p.Id / 1000, s) << "id of another supplier";
      EXPECT_TRUE(ids.insert(p.Id).second) << "id twice";
      typeNumbers.insert(p.Id % 1000);
      EXPECT_FALSE(p.Name.empty());
      EXPECT_LE(p.Name.size(), 23u) << "the engines read 23 characters";
      // With a name of 5 characters and apostrophes at positions 10 and 16, 16 - 5 - 1 gives 10.
      // The equation fails if the parsed name is shorter than the quoted text or a further
      // apostrophe stands on the line.
      EXPECT_EQ(line.find('\''), line.rfind('\'') - p.Name.size() - 1) << "name between apostrophes";
      // Kind 3 has slats in each position, kind 4 only outside (position 1).
      const bool slats = p.Kind == 3 || (p.Kind == 4 && p.Position == 1);
      EXPECT_EQ(p.Model, slats ? 1 : 2);
      // The long form with 20 values belongs to just those products whose geometry is used here:
      // slat width and distance, the openness of an exterior kind 5 and the thermal resistance of
      // an exterior kind 7.
      const bool twenty = slats || (p.Position == 1 && (p.Kind == 5 || p.Kind == 7));
      EXPECT_EQ(p.ValueCount, twenty ? 20 : 16);
      if (slats) {
        EXPECT_GT(p.Geometry[1], 0) << "slat width";
        EXPECT_GT(p.Geometry[2], 0) << "slat distance";
        // The distance may not exceed the width, or a gap would stay open between closed slats: 25
        // wide at 22 apart is accepted, 25 at 30 is not.
        EXPECT_LE(p.Geometry[2], p.Geometry[1]) << "slats overlap when closed";
        if (p.Position == 2) {
          EXPECT_LE(p.Geometry[1], widestGap) << "fits a gap of the library";
        }
      }
      if (p.Position == 1 && p.Kind == 7) {
        EXPECT_GT(p.Geometry[0], 0) << "thermal resistance";
      }
      expectOpticsBalance(p);
    }
    // Company products are numbered 1..count: a rewrite by a device form
    // keeps exactly those (the count is the entry's second field).
    if (s != own) {
      EXPECT_EQ(*typeNumbers.begin(), 1);
      // The set is sorted and holds no duplicates, so a first element of 1 and a last one equal to
      // the size mean 1 to n without a hole: {1, 2, 4} has 4 as its last element but a size of 3.
      EXPECT_EQ(*typeNumbers.rbegin(), static_cast<int>(typeNumbers.size()));
      EXPECT_EQ(Shade::SupplierProductCounts[static_cast<std::size_t>(s)], static_cast<int>(typeNumbers.size()));
    }
  }
}

TEST_F(InstalledLibraries, EveryDeviceKindAndPositionIsOfferedByASupplier) {
  ASSERT_TRUE(Shade::ReadSupplierList());
  const int own = Shade::SupplierIndex(Shade::kOwnLibraryName);
  // Pairs of kind and position. Position 1 has kinds 1 to 7; positions 2 and 3 share the set 3 and
  // 5 to 9.
  const std::pair<int, int> devices[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1},
                                         {3, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2},
                                         {3, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}};
  for (const auto& [kind, position] : devices) {
    int companies = 0;
    bool ownOffered = false;
    for (const auto& entry : Shade::SupplierEntries(kind, position)) {
      const int s = Shade::EntrySupplierNumber(entry);
      if (s == own) ownOffered = true;
      else ++companies;
    }
    // The own library does not count as a company, so each pair needs at least two sources.
    EXPECT_GE(companies, 1) << "kind " << kind << " position " << position;
    EXPECT_TRUE(ownOffered) << "kind " << kind << " position " << position;
  }
}

TEST_F(InstalledLibraries, LanguageMasterListsAreTheOwnLibraryInTwoLanguages) {
  ASSERT_TRUE(Shade::ReadSupplierList());
  const int own = Shade::SupplierIndex(Shade::kOwnLibraryName);
  const auto ownLines = linesOf(kProject / Shade::LibraryFileName(Shade::kOwnLibraryName));
  ASSERT_FALSE(ownLines.empty());
  for (const char* list : {"SV_Corvane.LIB", "EN_Corvane.LIB"}) {
    SCOPED_TRACE(list);
    const auto lines = linesOf(kProject / list);
    // Lines are compared by index below, so the lists need the same length and the same order of
    // products.
    ASSERT_EQ(lines.size(), ownLines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Shade::ShadeType master, product;
      ASSERT_TRUE(Shade::ParseShadeType(lines[i], master));
      ASSERT_TRUE(Shade::ParseShadeType(ownLines[i], product));
      EXPECT_EQ(master.Id / 1000, own);
      EXPECT_EQ(master.Id, product.Id);
      EXPECT_EQ(master.Kind, product.Kind);
      EXPECT_EQ(master.Position, product.Position);
      // The names are left out of the comparison because they are what differs between the
      // languages. A change to the optics of an own product has to be made in both lists as well.
      EXPECT_EQ(master.Optics, product.Optics);
      EXPECT_LE(master.Name.size(), 23u);
    }
  }
}

TEST_F(InstalledLibraries, GroupLibraryBlocksBelongToSlattedExteriorProducts) {
  ASSERT_TRUE(Shade::ReadSupplierList());
  // Gathers the products of all suppliers by id, so that a marker can refer to any of them. Lines
  // that do not parse are passed over here; the supplier library test fails on them.
  std::map<int, Shade::ShadeType> products;
  for (int s = 1; s <= Shade::SupplierCount; ++s)
    if (!Shade::SupplierName(s).empty())
      for (const auto& line : linesOf(kProject / Shade::SupplierLibraries[static_cast<std::size_t>(s)])) {
        Shade::ShadeType p;
        if (Shade::ParseShadeType(line, p)) products[p.Id] = p;
      }
  const auto lines = linesOf(kProject / "CorvaneGrp.Lib");
  ASSERT_FALSE(lines.empty());
  std::set<int> blocks;
  for (const auto& line : lines) {
    // Looks for the sign anywhere in the line, and the next check then demands it in the first
    // column. An indented marker is thus reported instead of being skipped as data.
    if (line.find('#') == std::string::npos) continue;
    ASSERT_EQ(line[0], '#') << line;
    const std::string id = line.substr(1);
    ASSERT_TRUE(wholeNumber(id)) << "a marker is # and the id: " << line;
    EXPECT_TRUE(blocks.insert(std::stoi(id)).second) << line;
    const auto product = products.find(std::stoi(id));
    ASSERT_NE(product, products.end()) << line;
    EXPECT_EQ(product->second.Position, 1);
    EXPECT_TRUE(product->second.Kind == 3 || product->second.Kind == 4);
  }
  EXPECT_FALSE(blocks.empty());
}

// --------------------------------------------------------- program texts

TEST_F(InstalledLibraries, ProgramTextsHoldAddressesSuppliersAndGroundKinds) {
  // rfind from position 0 returns 0 only if the text starts with the address, so a bare substring
  // match does not count.
  for (int entry : {1, 2, 9}) EXPECT_EQ(Shade::ProgramText(entry).rfind("https://example.org/", 0), 0u) << entry;
  // The supplier form lists entries 1000..1099, so 1000 must not be one.
  EXPECT_EQ(Shade::ProgramText(1000), "");
  int suppliers = 0;
  for (int entry = 1001; entry <= 1099; ++entry) {
    const std::string text = Shade::ProgramText(entry);
    // Unused numbers within the range are allowed, so suppliers need not be numbered without gaps.
    if (text.empty()) continue;
    ++suppliers;
    // The comma is the only separator and split keeps empty fields. A missing phone number still
    // counts as a field, but a comma inside a name or an address would shift the ones after it.
    const auto fields = split(text, ',');
    ASSERT_EQ(fields.size(), 6u) << entry << ": count, name, address, phone, e-mail, home page";
    // The own library is counted as a supplier and must have all six fields, but its home page and
    // e-mail are not checked.
    if (fields[1] == std::string(Shade::kOwnLibraryName)) continue;
    EXPECT_EQ(fields[5].rfind("https://example.org/", 0), 0u) << entry;
    EXPECT_NE(fields[4].find(".example.org"), std::string::npos) << entry;
  }
  EXPECT_GE(suppliers, 5);

  // Entry 1100 holds the number of ground kinds, and the kinds follow from 1101 on.
  const int kinds = static_cast<int>(value(Shade::ProgramText(1100)));
  ASSERT_GE(kinds, 2);
  for (int i = 1; i <= kinds; ++i) {
    const auto fields = split(Shade::ProgramText(1100 + i), ',');
    ASSERT_EQ(fields.size(), 3u) << 1100 + i << ": Swedish name, English name, reflectance";
    EXPECT_FALSE(fields[0].empty());
    EXPECT_FALSE(fields[1].empty());
    // The site form takes whole percentages 0..100 only.
    EXPECT_TRUE(wholeNumber(fields[2])) << 1100 + i;
    // Only the upper limit is needed, because the digits-only test above already rules out a
    // negative number.
    EXPECT_LE(value(fields[2]), 100) << 1100 + i;
  }
  // With 6 kinds the last is entry 1106, and 1107 must be empty. A kind added without raising the
  // count would fail here.
  EXPECT_EQ(Shade::ProgramText(1101 + kinds), "") << "entry 1100 counts every ground kind";
}

}  // namespace
