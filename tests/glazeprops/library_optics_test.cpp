// A call computes the window optics of its own window type only. Its
// results are bit for bit those of a call that computes the optics of every
// type of the library, as the engines' reader does, and a damaged entry of
// another type fails it with the same reason.
#include "glazeprops/glazeprops.h"

#include "engine_case.h"
#include "glazeprops_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace glazeprops {
namespace {

using glazetest::TestProject;
namespace fs = std::filesystem;

constexpr int kCode = 21;

using glazetest::outcome;

// The same call of a library computing one type's optics and of one
// computing every type's.
struct TwoLibraries {
  WindowPropertiesLibrary one, every;
  TwoLibraries() { every.set_optics_of_every_type(true); }
  CallResult expectSame(int type, int mode, const std::string& what) {
    const CallResult a = one.get_window_properties(kCode, type, mode);
    const CallResult b = every.get_window_properties(kCode, type, mode);
    EXPECT_EQ(outcome(a), outcome(b)) << what;
    return a;
  }
};

using glazetest::writeDeliveredLibrary;

constexpr int kDeliveredTypes = 19;
// Panes of the delivered window types 1..19.
constexpr int kPanes[kDeliveredTypes + 1] = {0, 2, 1, 1, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 3, 2, 2, 2, 3, 2};

// Corvane.LIB with a venetian blind and a tabulated screen for each of the
// two positions, and the state lines of a closed cavity.
const std::vector<std::string> kDeliveredProducts = {
    "3 , 2, 3006, 1,2,'Brisvik Midpane 12.5 Wh',20,0,12.5,10.5,0,0,0,5,70,25,0,12,88,0,0,5,70,25,0,12,88",
    "3 , 3, 3008, 1,2,'Brisvik Interior 25 Wh',20,0,25,21,0,0,0,5,65,30,0,12,88,0,0,5,65,30,0,12,88",
    "5 , 2, 4001, 2,2,'Kelmora Midscreen Grey',16,3,7,0,20,70,3,8,89,3,7,0,20,70,3,8,89",
    "5 , 3, 4004, 2,2,'Kelmora Screen 3 White',16,3,13,0,64,20,3,9,88,3,13,0,64,20,3,9,88",
};
const std::string kClosedCavity = "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 ";

// Each kind of device of kDeliveredProducts as WSState.dat lines.
struct Device {
  const char* name;
  std::vector<std::string> lines;
};
const Device kDevices[] = {
    {"venetian blind between the panes", {"2, 3 , 2 , 3006 , 1 ", kClosedCavity}},
    {"venetian blind on the room side", {"2, 3 , 3 , 3008 , 0 ", kClosedCavity}},
    {"tabulated screen between the panes", {"2, 5 , 2 , 4001 , 1 ", kClosedCavity}},
    {"tabulated screen on the room side, ventilated gap", {"2, 5 , 3 , 4004 , 0 ", "53, 1 , 30 ", kClosedCavity}},
    {"venetian blind between the panes, ventilated cavity",
     {"2, 3 , 2 , 3006 , 1 ", "54, 1 , 1 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 "}},
};

// The working case's window of a delivered type (1.2 m x 1.4 m) with a device.
std::vector<std::string> stateWith(int type, const Device& device) {
  std::vector<std::string> state = {"1, " + std::to_string(type) + " , " + std::to_string(kPanes[type]) + " ",
                                    "3, 250 ,1.2,1.4"};
  state.insert(state.end(), device.lines.begin(), device.lines.end());
  return state;
}

TEST(LibraryOptics, EveryDeliveredTypeAloneAndWithEachKindOfDevice) {
  TestProject d;
  writeDeliveredLibrary(d);
  d.writeDllInput();
  d.writeShadingLibrary(kDeliveredProducts);
  TwoLibraries libraries;

  d.writeState({"1, 1 , 2 ", "3, 250 ,1,1.3", kClosedCavity});
  for (int type = 1; type <= kDeliveredTypes + 1; ++type) {
    const CallResult r = libraries.expectSame(type, 0, "type " + std::to_string(type) + " alone");
    EXPECT_EQ(r.ok, type <= kDeliveredTypes) << type << ": " << outcome(r);
  }

  for (const Device& device : kDevices) {
    int computed = 0;
    for (int type = 1; type <= kDeliveredTypes; ++type) {
      d.writeState(stateWith(type, device));
      computed += libraries.expectSame(0, 1, "type " + std::to_string(type) + ", " + device.name).ok ? 1 : 0;
    }
    // Single panes have no gap for a device between them; the rest compute.
    EXPECT_GE(computed, kDeliveredTypes - 2) << device.name;
  }
}

TEST(LibraryOptics, ADamagedEntryOfAnotherTypeFailsTheCallAsBefore) {
  // The fixture's library with a spectral glass (type 8) and, in some
  // cases, a glass that reflects more than it receives (type 9).
  auto library = [](bool mirror) {
    std::string text = glazetest::kWindowLibrary;
    const auto glasses = text.find("3 ! Number of glass types");
    text.replace(glasses, 1, mirror ? "5" : "4");
    const auto gases = text.find("2 ! Number of gas types");
    text.insert(gases, std::string("banded 0.837 0.837 4\r\n") + (mirror ? "mirror 0.837 0.837 3\r\n 0.50 1.00 1.00\r\n" : ""));
    const auto types = text.find("7 ! Number of window types");
    text.replace(types, 1, mirror ? "9" : "8");
    text += "spectral 2 banded 0 12 air float_4 0\r\n";
    if (mirror) text += "mirrors 2 mirror 0 12 air mirror 0\r\n";
    return text;
  };
  // A band line short of a value makes the read take the next line's
  // wavelength as the back reflectance of band 1.
  auto spectralFiles = [](const TestProject& d, bool withSpectrum, bool shortBand) {
    fs::create_directories(d.shade() / "SpectralData");
    testenv::writeRaw(d.shade() / "SpectralData" / "Banded_4.dat",
                      std::string("h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n0 0.60 0.20 0.22\r\nwl T Rf Rb\r\n") +
                          (shortBand ? "400 0.30 0.30\r\n" : "400 0.30 0.30 0.31\r\n") +
                          "500 0.70 0.20 0.21\r\n600 0.50 0.10 0.12\r\n700 0.50 0.10 0.12\r\n");
    if (withSpectrum)
      testenv::writeRaw(d.shade() / "SpectralData" / "SunSpectra.dat", "400 1\r\n500 2\r\n600 1\r\n700 1\r\n");
  };
  struct Case {
    const char* what;
    bool mirror, spectrum, shortBand;
    // Parts of the reason, <shade> standing for the data folder; none when
    // the call succeeds.
    std::vector<std::string> reason;
  };
  const Case cases[] = {
      {"a sound library", false, true, false, {}},
      {"a spectral type without the solar spectrum", false, false, false, {"File with solar spectras is missing"}},
      {"a type whose panes reflect more than they receive", true, true, false,
       {"Window optics: window type 9 (mirrors), pane 1, glass mirror (<shade>/Wndw.Lib) and the layers behind it "
        "reflect all diffuse radiation between them"}},
      {"a damaged spectral file", false, true, true,
       {"Window optics: window type 8 (spectral), band 1 of 3, pane 1, glass banded (spectral file "
        "<shade>/SpectralData/Banded_4.dat) and the layers behind it reflect"}},
  };
  for (const Case& c : cases) {
    TestProject d;
    d.writeAll(2);
    d.writeLibrary(library(c.mirror));
    spectralFiles(d, c.spectrum, c.shortBand);
    TwoLibraries libraries;
    for (int type : {1, 2, 6}) {
      const CallResult r = libraries.one.get_window_properties(kCode, type, 0);
      const std::string log = r.ok ? std::string() : testenv::readRaw(d.log());
      const CallResult whole = libraries.every.get_window_properties(kCode, type, 0);
      EXPECT_EQ(outcome(r), outcome(whole)) << c.what << ", type " << type;
      if (c.reason.empty()) {
        EXPECT_TRUE(r.ok) << c.what << ", type " << type << ": " << outcome(r);
        continue;
      }
      ASSERT_EQ(r.problems.size(), 1u) << c.what << ", type " << type;
      for (std::string part : c.reason) {
        if (const auto at = part.find("<shade>"); at != std::string::npos) part.replace(at, 7, d.shade().string());
        EXPECT_NE(r.problems[0].find(part), std::string::npos) << c.what << ": " << r.problems[0];
      }
      EXPECT_EQ(r.values.u, kFailed);
      EXPECT_NE(log.find("No values (U, g and t are -1):\r\n" + r.problems[0] + "\r\n"), std::string::npos)
          << c.what << ": " << log;
    }
  }
}


// The results and errors of a set of calls, each as outcome() gives it with
// the temporary folder written as <tmp>, against what the library gave
// before the speed work on the call (tests/fixtures/glazeprops/call_results.txt,
// written by this test when CORVANE_WRITE_GLAZEPROPS_RESULTS names a file).
// The calls: every delivered window type alone and with each kind of
// device, and the delivered library damaged entry by entry (the spectral
// files, the solar spectrum, Wndw.Lib) and with lines of the case files and
// of DLLInput.dat passed over.
TEST(LibraryOptics, ResultsAndErrorsAsBeforeTheSpeedWork) {
  std::vector<std::pair<std::string, std::string>> results;  // call, outcome
  const auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    return text;
  };
  // A project with the delivered library, the default parameters and a
  // window of type 1 without a device.
  struct Project {
    TestProject d;
    WindowPropertiesLibrary library;
    fs::path spectral() const { return d.shade() / "SpectralData"; }
    std::string wndwLib() const { return testenv::readRaw(d.shade() / "Wndw.Lib"); }
  };
  const auto project = [&](Project& p) {
    writeDeliveredLibrary(p.d);
    p.d.writeDllInput();
    p.d.writeShadingLibrary(kDeliveredProducts);
    p.d.writeState({"1, 1 , 2 ", "3, 250 ,1,1.3", kClosedCavity});
  };
  const auto record = [&](Project& p, const std::string& name, int type, int mode) {
    const CallResult r = p.library.get_window_properties(kCode, type, mode);
    results.emplace_back(name + ", type " + std::to_string(type) + ", mode " + std::to_string(mode),
                         replaceAll(replaceAll(replaceAll(outcome(r), p.d.tmp.path().string(), "<tmp>"), "\r", "\\r"),
                                    "\n", "\\n"));
  };

  {
    Project p;
    project(p);
    for (int type = 1; type <= kDeliveredTypes + 1; ++type) record(p, "delivered", type, 0);
    // The fixture's short names of kDevices.
    const char* const labels[] = {"blind between", "blind room side", "screen between",
                                  "screen room side, ventilated gap", "blind between, ventilated cavity"};
    static_assert(std::size(labels) == std::size(kDevices));
    for (std::size_t k = 0; k < std::size(kDevices); ++k) {
      const char* const device = labels[k];
      for (int type = 1; type <= kDeliveredTypes; ++type) {
        p.d.writeState(stateWith(type, kDevices[k]));
        record(p, std::string("delivered, ") + device, 0, 1);
      }
    }
  }

  // Each damage on its own project; the calls ask for a type of float
  // glass (1), spectral types (15, 17, 18) and the coupled type with a
  // blind between its panes (mode 1).
  struct Damage {
    const char* name;
    std::function<void(const Project&)> apply;
  };
  const auto editFile = [replaceAll](const fs::path& file, const std::string& from, const std::string& to) {
    const std::string text = testenv::readRaw(file);
    ASSERT_NE(text.find(from), std::string::npos) << file << ": " << from;
    testenv::writeRaw(file, replaceAll(text, from, to));
  };
  const auto firstLines = [](const fs::path& file, int n) {
    const std::vector<std::string> lines = testenv::readLines(file);
    std::string text;
    for (int i = 0; i < n && i < static_cast<int>(lines.size()); ++i) text += lines[static_cast<std::size_t>(i)] + "\r\n";
    testenv::writeRaw(file, text);
  };
  const std::string clear4 = "Clear_4_SD_4.dat";
  const Damage damages[] = {
      {"no damage", [](const Project&) {}},
      {"spectral file missing", [&](const Project& p) { fs::remove(p.spectral() / clear4); }},
      {"spectral file spelt in capitals",
       [&](const Project& p) { fs::rename(p.spectral() / clear4, p.spectral() / "CLEAR_4_SD_4.DAT"); }},
      {"spectral band value not a number",
       [&](const Project& p) { editFile(p.spectral() / clear4, "310 0.0861 ", "310 abc "); }},
      {"spectral band value nan", [&](const Project& p) { editFile(p.spectral() / clear4, "310 0.0861 ", "310 nan "); }},
      {"spectral band value 1.5 (reflects more than it receives)",
       [&](const Project& p) { editFile(p.spectral() / clear4, "310 0.0861 0.0464", "310 0.0861 1.5"); }},
      {"spectral band transmittance 0", [&](const Project& p) { editFile(p.spectral() / clear4, "310 0.0861 ", "310 0 "); }},
      {"spectral band line of three values, the read goes on to the next line",
       [&](const Project& p) { editFile(p.spectral() / clear4, "310 0.0861 0.0464 0.0464", "310 0.0861 0.0464"); }},
      {"spectral band lines with commas, tabs, a repeat count and a value beyond",
       [&](const Project& p) {
         editFile(p.spectral() / clear4, "310 0.0861 0.0464 0.0464", "310,0.0861,\t0.0464 , 0.0464");
         editFile(p.spectral() / clear4, "320 0.2860 0.0498 0.0498", "320 0.2860 2*0.0498 7");
       }},
      {"spectral band line with a slash",
       [&](const Project& p) { editFile(p.spectral() / clear4, "310 0.0861 0.0464 0.0464", "310 0.0861 / 0.0464"); }},
      {"spectral band line blank", [&](const Project& p) { editFile(p.spectral() / clear4, "310 0.0861 0.0464 0.0464", ""); }},
      {"spectral file cut after line 5", [&](const Project& p) { firstLines(p.spectral() / clear4, 5); }},
      {"spectral file cut after line 8", [&](const Project& p) { firstLines(p.spectral() / clear4, 8); }},
      {"spectral file cut after 20 bands", [&](const Project& p) { firstLines(p.spectral() / clear4, 28); }},
      {"spectral file with 140 bands",
       [&](const Project& p) {
         std::string text = testenv::readRaw(p.spectral() / clear4);
         for (int k = 0; k < 50; ++k) text += "1300 0.5 0.1 0.1\r\n";
         testenv::writeRaw(p.spectral() / clear4, text);
       }},
      {"spectral coating class 7", [&](const Project& p) { editFile(p.spectral() / clear4, "\r\n0 0.8401", "\r\n7 0.8401"); }},
      {"spectral solar line not a number",
       [&](const Project& p) { editFile(p.spectral() / clear4, "\r\n0 0.8401", "\r\nx 0.8401"); }},
      {"solar spectrum missing", [&](const Project& p) { fs::remove(p.spectral() / "SunSpectra.dat"); }},
      {"solar spectrum cut after 20 lines", [&](const Project& p) { firstLines(p.spectral() / "SunSpectra.dat", 20); }},
      {"solar spectrum without irradiance",
       [&](const Project& p) {
         std::string text;
         for (const std::string& line : testenv::readLines(p.spectral() / "SunSpectra.dat"))
           text += line.substr(0, line.find(' ')) + " 0\r\n";
         testenv::writeRaw(p.spectral() / "SunSpectra.dat", text);
       }},
      {"library glass transmittance 1.5", [&](const Project& p) { editFile(p.d.shade() / "Wndw.Lib", "   0.84  0.08  0.08", "   1.50  0.08  0.08"); }},
      {"library glass that reflects all",
       [&](const Project& p) { editFile(p.d.shade() / "Wndw.Lib", "   0.81  0.07  0.07", "   0.50  1.00  1.00"); }},
      {"library glass name not in the library",
       [&](const Project& p) { editFile(p.d.shade() / "Wndw.Lib", " 16 Argon\r\n Float_4 0\r\n \r\n Double_solar",
                  " 16 Argon\r\n Float_44 0\r\n \r\n Double_solar"); }},
      {"library cut", [&](const Project& p) {
         const std::string text = p.wndwLib();
         testenv::writeRaw(p.d.shade() / "Wndw.Lib", text.substr(0, text.size() * 2 / 3));
       }},
      {"library missing", [&](const Project& p) { fs::remove(p.d.shade() / "Wndw.Lib"); }},
      {"library with a huge angle count",
       [&](const Project& p) {
         testenv::writeRaw(p.d.shade() / "Wndw.Lib",
                           testenv::readRaw(fs::path(CORVANE_FIXTURES) / "damaged" / "Wndw.Lib.huge-angle-count"));
       }},
      {"parameters with lines passed over and a key beyond the whole numbers",
       [&](const Project& p) {
         p.d.writeDllInput(glazetest::dllInputWith({{24, "abc"}}) + "2e31,\r\n7 x\r\n24,26\r\n");
       }},
      {"parameters missing", [&](const Project& p) { fs::remove(p.d.shade() / "DLLInput.dat"); }},
      {"case files with lines passed over",
       [&](const Project& p) {
         p.d.writeState({"1, 1 , 2 ", "x", "3, 250 ,1,1.3", "2, 3 , 7 , 3006 , 1 ", kClosedCavity});
         std::vector<std::string> lines = kDeliveredProducts;
         lines.insert(lines.begin() + 1, "3 , 2, 3007, 1,2");
         p.d.writeShadingLibrary(lines);
       }},
  };
  for (const Damage& damage : damages) {
    Project p;
    project(p);
    damage.apply(p);
    for (int type : {1, 15, 17, 18}) record(p, damage.name, type, 0);
    p.d.writeState({"1, 13 , 2 ", "3, 250 ,1.2,1.4", "2, 3 , 2 , 3006 , 1 ", kClosedCavity});
    record(p, damage.name, 0, 1);
  }

  const fs::path expected = fs::path(CORVANE_FIXTURES) / "glazeprops" / "call_results.txt";
  if (const char* out = std::getenv("CORVANE_WRITE_GLAZEPROPS_RESULTS")) {
    std::string text;
    for (const auto& [call, result] : results) text += call + "\n" + result + "\n";
    testenv::writeRaw(out, text);
    GTEST_SKIP() << "wrote " << out;
  }
  const std::vector<std::string> lines = testenv::readLines(expected);
  ASSERT_EQ(lines.size(), 2 * results.size()) << expected;
  for (std::size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].first, lines[2 * i]);
    EXPECT_EQ(results[i].second, lines[2 * i + 1]) << results[i].first;
  }
}

}  // namespace
}  // namespace glazeprops
