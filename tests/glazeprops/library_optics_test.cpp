// A call computes the window optics of its own window type only. Its
// results are bit for bit those of a call that computes the optics of every
// type of the library, as the engines' reader does, and a damaged entry of
// another type fails it with the same reason.
#include "glazeprops/glazeprops.h"

#include "engine_case.h"
#include "glazeprops_fixture.h"
#include "run/wndwlib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace glazeprops {
namespace {

using glazetest::TestProject;
namespace fs = std::filesystem;

constexpr int kCode = 21;

std::uint32_t bits(float value) {
  std::uint32_t b = 0;
  std::memcpy(&b, &value, sizeof b);
  return b;
}

// Everything a call gives back, the floats as bit patterns.
std::string outcome(const CallResult& r) {
  std::string text = (r.ok ? "ok" : "failed") + std::string(" u ") + std::to_string(bits(r.values.u)) + " g " +
                     std::to_string(bits(r.values.g)) + " t " + std::to_string(bits(r.values.t)) + " passes " +
                     std::to_string(r.balance_passes);
  for (const auto& p : r.problems) text += " | " + p;
  for (const auto& n : r.notes) text += " / " + n;
  return text;
}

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

// The delivered project's glasses, gases and window types (angle-table,
// slab, spectral and switchable glasses), with Wndw.Lib as the front end
// writes it.
void writeDeliveredLibrary(const TestProject& d) {
  fs::copy(enginecase::DeliveredProjects() / "shade", d.shade(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const EngineInput::WriteResult written = EngineInput::CreateWndw_Lib(d.shade().string() + "/");
  ASSERT_TRUE(written.ok) << (written.problems.empty() ? std::string() : written.problems.front());
}

constexpr int kDeliveredTypes = 19;
// Panes of the delivered window types 1..19.
constexpr int kPanes[kDeliveredTypes + 1] = {0, 2, 1, 1, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 3, 2, 2, 2, 3, 2};

TEST(LibraryOptics, EveryDeliveredTypeAloneAndWithEachKindOfDevice) {
  TestProject d;
  writeDeliveredLibrary(d);
  d.writeDllInput();
  d.writeShadingLibrary({
      "3 , 2, 3006, 1,2,'Brisvik Midpane 12.5 Wh',20,0,12.5,10.5,0,0,0,5,70,25,0,12,88,0,0,5,70,25,0,12,88",
      "3 , 3, 3008, 1,2,'Brisvik Interior 25 Wh',20,0,25,21,0,0,0,5,65,30,0,12,88,0,0,5,65,30,0,12,88",
      "5 , 2, 4001, 2,2,'Kelmora Midscreen Grey',16,3,7,0,20,70,3,8,89,3,7,0,20,70,3,8,89",
      "5 , 3, 4004, 2,2,'Kelmora Screen 3 White',16,3,13,0,64,20,3,9,88,3,13,0,64,20,3,9,88",
  });
  const std::string closedCavity = "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 ";
  TwoLibraries libraries;

  d.writeState({"1, 1 , 2 ", "3, 250 ,1,1.3", closedCavity});
  for (int type = 1; type <= kDeliveredTypes + 1; ++type) {
    const CallResult r = libraries.expectSame(type, 0, "type " + std::to_string(type) + " alone");
    EXPECT_EQ(r.ok, type <= kDeliveredTypes) << type << ": " << outcome(r);
  }

  struct Device {
    const char* name;
    std::vector<std::string> lines;
  };
  const Device devices[] = {
      {"venetian blind between the panes", {"2, 3 , 2 , 3006 , 1 ", closedCavity}},
      {"venetian blind on the room side", {"2, 3 , 3 , 3008 , 0 ", closedCavity}},
      {"tabulated screen between the panes", {"2, 5 , 2 , 4001 , 1 ", closedCavity}},
      {"tabulated screen on the room side, ventilated gap", {"2, 5 , 3 , 4004 , 0 ", "53, 1 , 30 ", closedCavity}},
      {"venetian blind between the panes, ventilated cavity",
       {"2, 3 , 2 , 3006 , 1 ", "54, 1 , 1 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 "}},
  };
  for (const Device& device : devices) {
    int computed = 0;
    for (int type = 1; type <= kDeliveredTypes; ++type) {
      std::vector<std::string> state = {"1, " + std::to_string(type) + " , " + std::to_string(kPanes[type]) + " ",
                                        "3, 250 ,1.2,1.4"};
      state.insert(state.end(), device.lines.begin(), device.lines.end());
      d.writeState(state);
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
  auto spectralFiles = [](const TestProject& d, bool withSpectrum) {
    fs::create_directories(d.shade() / "SpectralData");
    testenv::writeRaw(d.shade() / "SpectralData" / "banded_4.dat",
                      "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n0 0.60 0.20 0.22\r\nwl T Rf Rb\r\n"
                      "400 0.30 0.30 0.31\r\n500 0.70 0.20 0.21\r\n600 0.50 0.10 0.12\r\n");
    if (withSpectrum) testenv::writeRaw(d.shade() / "SpectralData" / "SunSpectra.dat", "400 1\r\n500 2\r\n600 1\r\n");
  };
  struct Case {
    const char* what;
    bool mirror, spectrum;
    const char* reason;  // part of the reason, "" when the call succeeds
  };
  const Case cases[] = {
      {"a sound library", false, true, ""},
      {"a spectral type without the solar spectrum", false, false, "File with solar spectras is missing"},
      {"a type whose panes reflect more than they receive", true, true,
       "reflect all diffuse radiation between them"},
  };
  for (const Case& c : cases) {
    TestProject d;
    d.writeAll(2);
    d.writeLibrary(library(c.mirror));
    spectralFiles(d, c.spectrum);
    TwoLibraries libraries;
    for (int type : {1, 2, 6}) {
      const CallResult r = libraries.one.get_window_properties(kCode, type, 0);
      const std::string log = r.ok ? std::string() : testenv::readRaw(d.log());
      const CallResult whole = libraries.every.get_window_properties(kCode, type, 0);
      EXPECT_EQ(outcome(r), outcome(whole)) << c.what << ", type " << type;
      if (*c.reason == '\0') {
        EXPECT_TRUE(r.ok) << c.what << ", type " << type << ": " << outcome(r);
        continue;
      }
      ASSERT_EQ(r.problems.size(), 1u) << c.what << ", type " << type;
      EXPECT_NE(r.problems[0].find(c.reason), std::string::npos) << c.what << ": " << r.problems[0];
      EXPECT_EQ(r.values.u, kFailed);
      EXPECT_NE(log.find("No values (U, g and t are -1):\r\n" + r.problems[0] + "\r\n"), std::string::npos)
          << c.what << ": " << log;
    }
  }
}

}  // namespace
}  // namespace glazeprops
