// The export's call from end to end: the conversions of the boundary
// conditions, U, g and t against closed forms and EN 673, the modes, the
// state kept between calls, and every failure reported instead of a value.
#include "glazeprops/glazeprops.h"

#include "glazeprops_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace glazeprops {
namespace {

using glazetest::TestProject;
using testenv::readRaw;
namespace fs = std::filesystem;

constexpr int kCode = 21;  // unit 2, the key with the edition suffix (as the fixture stores LocalPath)

CallResult call(WindowPropertiesLibrary& lib, int type, int mode = 0) {
  return lib.get_window_properties(kCode, type, mode);
}

void expect_ok(const CallResult& r) {
  ASSERT_TRUE(r.ok) << (r.problems.empty() ? std::string("no problem given") : r.problems.front());
}

TEST(Conversions, TruncationsOfTheBoundaryConditions) {
  struct Row {
    float celsius, fahrenheit;
  };
  // 20.9 is taken as 20; 9 x 21 / 5 = 37; -63 / 5 = -12; -5.5 is taken as -5.
  for (const Row r : {Row{20.9f, 68.0f}, Row{21.0f, 69.0f}, Row{-7.0f, 20.0f}, Row{-5.5f, 23.0f}, Row{30.0f, 86.0f},
                      Row{25.0f, 77.0f}, Row{0.0f, 32.0f}}) {
    EXPECT_EQ(whole_degrees_fahrenheit(r.celsius), r.fahrenheit) << r.celsius;
  }
  EXPECT_FLOAT_EQ(sun_altitude_cosine(45.9f), std::cos(45.0f * 3.14159265f / 180.0f));
  EXPECT_FLOAT_EQ(sun_altitude_cosine(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(solar_load_btu(499.99f, 2.0f), 499.0f / 3.154603f * 2.0f);
  EXPECT_FLOAT_EQ(film_conductance(3.6f, 2.0f), 3.6f * 0.1761095f * 2.0f);  // not truncated
  EXPECT_FLOAT_EQ(kelvin_of(32.0f), 273.15f);
  EXPECT_THROW(whole_degrees_fahrenheit(3.0e9f), enginelib::EngineStop);
}

TEST(WindowProperties, SinglePaneAgainstTheClosedForm) {
  TestProject d;
  d.writeAll();
  WindowPropertiesLibrary lib;

  // Without long-wave emission the balance is linear: g = tau + a hi / (hi + he)
  // and 1/U = 1/he + 1/hi + 0.004, with the film coefficients of DLLInput.dat.
  const CallResult dark = call(lib, 3);
  expect_ok(dark);
  const double tau = 0.84, absorbed = 1.0 - 0.84 - 0.08;
  EXPECT_NEAR(dark.values.t, tau, 1e-5);
  EXPECT_NEAR(dark.values.g, tau + absorbed * 2.5 / (2.5 + 8.0), 2e-4);
  EXPECT_NEAR(dark.values.u, 1.0 / (1.0 / 20.0 + 1.0 / 3.6 + 0.004), 2e-3);

  // With emissivity 0.837 both films gain a radiative part, about
  // 4 e sigma T^3 at the mean temperature of the g case.
  const CallResult clear = call(lib, 1);
  expect_ok(clear);
  const double hr = 4.0 * 0.837 * 5.67e-8 * std::pow(273.15 + 27.5, 3);
  const double hi = 2.5 + hr, he = 8.0 + hr;
  EXPECT_NEAR(clear.values.g, tau + absorbed * hi / (hi + he), 3e-3);
  EXPECT_GT(clear.values.g, dark.values.g);
}

TEST(WindowProperties, DoubleClearGlazingTransmittance) {
  TestProject d;
  d.writeAll();
  WindowPropertiesLibrary lib;
  const CallResult r = call(lib, 2);
  expect_ok(r);
  // Two panes 84/8/8 at normal incidence: T^2 / (1 - R^2).
  EXPECT_NEAR(r.values.t, 0.84 * 0.84 / (1.0 - 0.08 * 0.08), 1e-5);
  EXPECT_GT(r.values.g, r.values.t);
  EXPECT_LT(r.values.g, 0.84);
}

// EN 673: 1/U = 1/he + 1/hi + sum 1/hs + sum d/lambda, he = 23, hi = 3.6 +
// 4.4 e/0.837, hs = hr + hg with hr = 4 sigma (1/e1 + 1/e2 - 1)^-1 Tm^3 at
// Tm = 283 K and hg = Nu lambda / s, Nu = 0.035 (Gr Pr)^0.38 (at least 1)
// with dT = 15 K; gas properties of EN 673 at 10 C.
double en673_u(const std::vector<std::tuple<double, bool, double, double>>& gaps, double innerEmissivity) {
  const double sigma = 5.67e-8, tm = 283.0;
  double resistance = 1.0 / 23.0 + 1.0 / (3.6 + 4.4 * innerEmissivity / 0.837) + 0.004 * (gaps.size() + 1);
  for (const auto& [s, argon, e1, e2] : gaps) {
    const double rho = argon ? 1.699 : 1.232, mu = argon ? 2.164e-5 : 1.761e-5;
    const double lambda = argon ? 1.684e-2 : 2.496e-2, c = argon ? 0.519e3 : 1.008e3;
    const double hr = 4.0 * sigma / (1.0 / e1 + 1.0 / e2 - 1.0) * tm * tm * tm;
    const double gr = 9.81 * s * s * s * 15.0 * rho * rho / (tm * mu * mu);
    const double nu = std::max(1.0, 0.035 * std::pow(gr * mu * c / lambda, 0.38));
    resistance += 1.0 / (hr + nu * lambda / s);
  }
  return 1.0 / resistance;
}

TEST(WindowProperties, UOfStandardGlazingsAgainstEn673) {
  TestProject d;
  d.writeAll();
  struct Row {
    int type;
    const char* name;
    double u;
  };
  const Row rows[] = {
      {2, "double 4-12-4 air", en673_u({{0.012, false, 0.837, 0.837}}, 0.837)},
      {5, "double 4-16-4 air", en673_u({{0.016, false, 0.837, 0.837}}, 0.837)},
      {4, "triple 4-12-4-12-4 air", en673_u({{0.012, false, 0.837, 0.837}, {0.012, false, 0.837, 0.837}}, 0.837)},
      {6, "double 4-16-4 argon, low-E 0.04", en673_u({{0.016, true, 0.837, 0.04}}, 0.837)},
  };
  for (const char* correlation : {"0", "2"}) {
    d.writeDllInput(glazetest::dllInputWith({{101, correlation}}));
    WindowPropertiesLibrary lib;
    for (const Row& r : rows) {
      const CallResult result = call(lib, r.type);
      expect_ok(result);
      EXPECT_NEAR(result.values.u, r.u, 0.15) << r.name << ", correlation " << correlation;
    }
  }
}

TEST(WindowProperties, ModesAndTheCasesWindow) {
  TestProject d;
  d.writeAll(5);  // the case's window is type 5
  WindowPropertiesLibrary lib;
  const CallResult type2 = call(lib, 2, 0);
  expect_ok(type2);
  const CallResult mode2 = call(lib, 2, 2);  // any mode but 1 is the window type alone
  expect_ok(mode2);
  EXPECT_EQ(mode2.values.u, type2.values.u);
  EXPECT_EQ(mode2.values.g, type2.values.g);
  EXPECT_EQ(mode2.values.t, type2.values.t);

  // Mode 1 without a device: the case's own window type, argument 2 ignored.
  const CallResult mode1 = call(lib, 2, 1);
  const CallResult type5 = call(lib, 5, 0);
  expect_ok(mode1);
  EXPECT_EQ(mode1.values.u, type5.values.u);
  EXPECT_NE(mode1.values.u, type2.values.u);

  // The correlation of key 101 reaches the gaps: 1.7 acts as 1.
  d.writeDllInput(glazetest::dllInputWith({{101, "1.7"}}));
  expect_ok(call(lib, 2));
  EXPECT_EQ(lib.gap_correlation(), GapCorrelation::A);
}

TEST(WindowProperties, StateKeptBetweenCalls) {
  TestProject d;
  d.writeAll(2);
  WindowPropertiesLibrary lib;
  const CallResult first = call(lib, 2);
  expect_ok(first);
  // The window size is kept when the case file no longer gives it.
  d.writeState({"1, 2 , 2 "});
  const CallResult second = call(lib, 2);
  expect_ok(second);
  EXPECT_EQ(second.values.u, first.values.u);
  EXPECT_EQ(second.values.g, first.values.g);
  EXPECT_EQ(lib.registry().window_count, 1);  // window 1 keeps its slot
  EXPECT_EQ(lib.registry().windows[1].window_id, kWindowId);

  // A fresh library has no window size yet.
  WindowPropertiesLibrary fresh;
  const CallResult none = call(fresh, 2);
  EXPECT_FALSE(none.ok);
  ASSERT_FALSE(none.problems.empty());
  EXPECT_NE(none.problems[0].find("has no size"), std::string::npos) << none.problems[0];
}

// A double window (type 5, 16 mm air) with a venetian blind in its gap or a
// screen on its room side.
void write_shaded_case(const TestProject& d, const std::string& device) {
  d.writeLibrary();
  d.writeDllInput();
  d.writeState({"1, 5 , 2 ", "3, 250 ,1,1.3", device});
  d.writeShadingLibrary({
      // kind 3 blind: angle 45, width 12, spacing 10, crown 0; then front and back 8 values each
      " 3 , 2 , 2001 , 1 , 2 ,'Blind between', 20 , 45 , 12 , 10 , 0 , 0 , 0 , 10 , 60 , 30 , 0 , 10 , 90 ,"
      " 0 , 0 , 10 , 60 , 30 , 0 , 10 , 90 ",
      " 6 , 3 , 1002 , 2 , 2 ,'Screen inside', 16 , 5 , 13 , 0 , 60 , 22 , 5 , 7 , 88 , 5 , 13 , 0 , 60 , 22 , 5 ,"
      " 7 , 88 ",
  });
}

TEST(WindowProperties, ShadingDevicesLowerTheTransmittances) {
  TestProject d;
  write_shaded_case(d, "2, 3 , 2 , 2001 , 1 ");
  WindowPropertiesLibrary lib;
  const CallResult alone = call(lib, 5, 0);
  expect_ok(alone);
  const CallResult blind = call(lib, 0, 1);
  expect_ok(blind);
  EXPECT_EQ(lib.case_state().device_model, 1);
  EXPECT_EQ(lib.case_state().device_layer, 2);
  EXPECT_LT(blind.values.t, alone.values.t);
  EXPECT_LT(blind.values.g, alone.values.g);
  EXPECT_GT(blind.values.g, blind.values.t);
  EXPECT_GT(blind.values.t, 0.0f);

  write_shaded_case(d, "2, 6 , 3 , 1002 , 0 ");
  const CallResult screen = call(lib, 0, 1);
  expect_ok(screen);
  EXPECT_EQ(lib.case_state().device_model, 2);
  EXPECT_EQ(lib.case_state().device_layer, 3);
  EXPECT_LT(screen.values.t, alone.values.t);
  EXPECT_LT(screen.values.g, alone.values.g);
  EXPECT_LT(screen.values.u, alone.values.u);  // the screen and its air gap insulate

  // A mode-0 call after a mode-1 call sees no device.
  const CallResult again = call(lib, 5, 0);
  expect_ok(again);
  EXPECT_EQ(again.values.u, alone.values.u);
  EXPECT_EQ(again.values.g, alone.values.g);
  EXPECT_EQ(again.values.t, alone.values.t);
}

TEST(WindowProperties, VentilatedCavity) {
  TestProject d;
  d.writeAll(5);
  d.writeState({"1, 5 , 2 ", "3, 250 ,1,1.3", "54, 1 , 1 , 2 , 2 , 0 , 0 , 10 , 0 ,0, 0 ,0, 0 "});
  WindowPropertiesLibrary lib;
  const CallResult vented = call(lib, 5);
  expect_ok(vented);
  EXPECT_EQ(lib.registry().vent_gap_position, 1);
  d.writeState({"1, 5 , 2 ", "3, 250 ,1,1.3", "54, 0 , 0 , 2 , 2 , 0 , 0 , 10 , 0 ,0, 0 ,0, 0 "});
  const CallResult closed = call(lib, 5);
  expect_ok(closed);
  // Outdoor air through the gap takes the inner pane's heat away: more heat loss.
  EXPECT_GT(vented.values.u, closed.values.u);
}

// The ventilated-window option in every gap of every delivered window type,
// at heights about the one (1.4 m) where triple clear glazing's second g
// balance swung between two states without end: every call settles, with
// values between those of the heights beside it.
TEST(WindowProperties, VentilatedGapOfEveryDeliveredTypeSettles) {
  TestProject d;
  glazetest::writeDeliveredLibrary(d);
  d.writeDllInput();
  d.writeState({"1, 1 , 2 ", "3, 250 ,1.2,1.4"});
  WindowPropertiesLibrary lib;
  expect_ok(call(lib, 1));
  const enginelib::GlazingTables& tables = lib.tables();
  const char* const heights[] = {"0.8", "1.3", "1.4", "1.5", "2.4"};
  int computed = 0;
  for (int type = 1; type <= tables.window_type_count; ++type) {
    const int panes = tables.window_types[static_cast<std::size_t>(type)].layer_count;
    for (int gap = 1; gap < panes; ++gap) {
      std::vector<WindowProperties> byHeight;
      for (const char* height : heights) {
        SCOPED_TRACE("type " + std::to_string(type) + ", gap " + std::to_string(gap) + ", " + height + " m");
        d.writeState({"1, " + std::to_string(type) + " , " + std::to_string(panes) + " ",
                      std::string("3, 250 ,1.2,") + height,
                      "54, " + std::to_string(gap) + " , 1 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 "});
        const CallResult r = call(lib, type);
        ASSERT_TRUE(r.ok) << (r.problems.empty() ? std::string() : r.problems.front());
        EXPECT_EQ(lib.registry().vent_gap_position, gap);
        const WindowProperties& v = r.values;
        EXPECT_TRUE(std::isfinite(v.u) && v.u > 0.0f) << v.u;
        EXPECT_TRUE(v.g > 0.0f && v.g < 1.0f) << v.g;
        EXPECT_TRUE(v.t > 0.0f && v.t < 1.0f) << v.t;
        byHeight.push_back(v);
        ++computed;
      }
      const auto between = [](float x, float a, float b) { return x >= std::min(a, b) && x <= std::max(a, b); };
      EXPECT_TRUE(between(byHeight[2].u, byHeight[1].u, byHeight[3].u)) << "type " << type << ", gap " << gap;
      EXPECT_TRUE(between(byHeight[2].g, byHeight[1].g, byHeight[3].g)) << "type " << type << ", gap " << gap;
    }
  }
  EXPECT_GT(computed, 100);  // the delivered library has types of two and three panes
}

struct Failure {
  const char* what;
  std::function<void(const TestProject&)> prepare;
  int type, mode;
  const char* reason;  // a part of the reason given
};

TEST(WindowProperties, FailuresGiveMinusOneAndTheReasonInTheLog) {
  const Failure failures[] = {
      {"no window library", [](const TestProject& d) { fs::remove(d.shade() / "Wndw.Lib"); }, 2, 0,
       "Wndw.Lib is missing"},
      {"an unknown window type", [](const TestProject&) {}, 99, 0, "Window type 99 is not in the window library"},
      {"a window of no size", [](const TestProject& d) { d.writeState({"1, 2 , 2 ", "3, 250 ,0,1.3"}); }, 2, 0,
       "has no size"},
      {"no parameter file", [](const TestProject& d) { fs::remove(d.shade() / "DLLInput.dat"); }, 2, 0,
       "DLLInput.dat is missing"},
      {"no sun", [](const TestProject& d) { d.writeDllInput(glazetest::dllInputWith({{2, "0.5"}})); }, 2, 0,
       "needs at least 1 W/m2"},
      {"no temperature difference",
       [](const TestProject& d) { d.writeDllInput(glazetest::dllInputWith({{3, "20.4"}})); }, 2, 0,
       "temperatures (keys 4 and 3) are equal"},
      {"a bad window library", [](const TestProject& d) { d.writeLibrary("3 ! Number of glass types\r\nfloat_4 x"); },
       2, 0, "Wndw.Lib"},
      {"more layers than six",
       [](const TestProject& d) {
         write_shaded_case(d, "2, 6 , 3 , 1002 , 0 ");
         d.writeState({"1, 7 , 5 ", "3, 250 ,1,1.3", "2, 6 , 3 , 1002 , 0 ",
                       "54, 2 , 1 , 2 , 2 , 0 , 0 , 10 , 0 ,0, 0 ,0, 0 "});
       },
       0, 1, "layer slots"},
      {"a blind without slat width",
       [](const TestProject& d) {
         write_shaded_case(d, "2, 3 , 2 , 2001 , 1 ");
         d.writeShadingLibrary({" 3 , 2 , 2001 , 1 , 2 ,'Bad', 20 , 45 , 0 , 10 , 0 ,"
                                " 0,0,10,60,30,0,10,90,0,0,10,60,30,0,10,90"});
       },
       0, 1, "slat width 0 mm"},
      {"a product the library does not hold",
       [](const TestProject& d) { write_shaded_case(d, "2, 6 , 3 , 7777 , 0 "); }, 0, 1,
       "the room-side device (product 7777) is not in"},
      {"a between-pane device outside the gaps",
       [](const TestProject& d) { write_shaded_case(d, "2, 3 , 2 , 2001 , 2 "); }, 0, 1, "lies in gap 2"},
      {"no case window in mode 1", [](const TestProject& d) { d.writeState({"3, 250 ,1,1.3"}); }, 2, 1,
       "holds no window record (kind 1)"},
  };
  for (const Failure& f : failures) {
    TestProject d;
    d.writeAll(2);
    f.prepare(d);
    WindowPropertiesLibrary lib;
    const CallResult r = call(lib, f.type, f.mode);
    EXPECT_FALSE(r.ok) << f.what;
    EXPECT_EQ(r.values.u, -1.0f) << f.what;
    EXPECT_EQ(r.values.g, -1.0f) << f.what;
    EXPECT_EQ(r.values.t, -1.0f) << f.what;
    ASSERT_EQ(r.problems.size(), 1u) << f.what;
    EXPECT_NE(r.problems[0].find(f.reason), std::string::npos) << f.what << ": " << r.problems[0];
    const std::string log = readRaw(d.log());
    EXPECT_NE(log.find("No values (U, g and t are -1):\r\n"), std::string::npos) << f.what;
    EXPECT_NE(log.find(r.problems[0]), std::string::npos) << f.what;
  }
}

// Input that would be computed as another value fails the call, naming
// the file, the line and the key or field: a key the calculation reads
// whose only line carries a note after the value (a line holding "#" is a
// comment, so the key would read as 0: U of a double pane fell by a third),
// a key no line gives, and a ventilated-window record that does not read or
// holds a value the engines refuse too, and a window-size record that does
// not read (their values would otherwise be kept from the call before). A
// note-only line beside a data line of its key is logged and the data line
// counts.
TEST(WindowProperties, InputReadAsAnotherValueFailsTheCall) {
  const std::string noted = glazetest::dllInputWith({{5, "20 # outdoor film"}});
  const auto lineOf = [](const std::string& text, const std::string& line) {
    return std::to_string(std::count(text.begin(), text.begin() + static_cast<long>(text.find(line)), '\n') + 1);
  };
  std::string withoutKey5 = glazetest::defaultDllInput();
  withoutKey5.erase(withoutKey5.find("\r\n5,20\r\n"), 6);
  const std::string state1 = "1, 2 , 2 ", state3 = "3, 250 ,1,1.3";
  struct Row {
    const char* what;
    std::string parameters;
    std::vector<std::string> state;
    std::vector<std::string> reason;  // parts, <shade> the data folder; none: the call succeeds
  };
  const Row rows[] = {
      {"a note after the only value of key 5", noted, {state1, state3},
       {"<shade>/DLLInput.dat: no data line gives key 5 (the U case's outdoor film coefficient) stands only on line " +
            lineOf(noted, "5,20 #") + ", \"5,20 # outdoor film\", before a note"}},
      {"key 5 missing", withoutKey5, {state1, state3},
       {"<shade>/DLLInput.dat: no data line gives key 5 (the U case's outdoor film coefficient)"}},
      {"a note after a value of key 5, another line of key 5", noted + "5,20\r\n", {state1, state3}, {}},
      {"a ventilated-window flow rate the engines refuse", glazetest::defaultDllInput(),
       {state1, state3, "54, 1 , 1 , 50 , 50 , 0 , 0 , 10 , 1 ,2000, 0 ,1.3, 0 "},
       {"<shade>/Temporar/WSState.dat line 3: ventilated window (kind 54): flow rate in l/s (field 10) 2000, must be "
        "0 to 1500"}},
      {"a ventilated-window record that does not read", glazetest::defaultDllInput(),
       {state1, state3, "54, 1 , 1 , 50 , x "},
       {"<shade>/Temporar/WSState.dat line 3: the ventilated-window record (kind 54) does not read"}},
  };
  TestProject reference;
  reference.writeAll(2);
  WindowPropertiesLibrary referenceLibrary;
  const CallResult expected = call(referenceLibrary, 2);
  expect_ok(expected);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TestProject d;
    d.writeAll(2);
    d.writeDllInput(r.parameters);
    d.writeState(r.state);
    WindowPropertiesLibrary lib;
    const CallResult got = call(lib, 2);
    const std::string log = readRaw(d.log());
    if (r.reason.empty()) {
      expect_ok(got);
      EXPECT_EQ(got.values.u, expected.values.u);
      EXPECT_EQ(got.values.g, expected.values.g);
      EXPECT_EQ(got.values.t, expected.values.t);
      EXPECT_EQ(got.notes.size(), 1u);
      if (got.notes.size() != 1) continue;
      EXPECT_NE(got.notes[0].find("line " + lineOf(r.parameters, "5,20 #") + ": \"5,20 # outdoor film\""),
                std::string::npos) << got.notes[0];
      EXPECT_NE(log.find("Lines passed over:\r\n" + got.notes[0]), std::string::npos) << log;
      continue;
    }
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.values.u, kFailed);
    EXPECT_EQ(got.problems.size(), 1u);
    if (got.problems.size() != 1) continue;
    for (std::string part : r.reason) {
      part.replace(part.find("<shade>"), 7, d.shade().string());
      EXPECT_NE(got.problems[0].find(part), std::string::npos) << got.problems[0];
    }
    EXPECT_NE(log.find(got.problems[0]), std::string::npos) << log;
  }

  // The window size of the call before is not taken for a size record that
  // does not read.
  reference.writeState({state1, "3, 250 ,1,x"});
  const CallResult stale = call(referenceLibrary, 2);
  EXPECT_FALSE(stale.ok);
  ASSERT_EQ(stale.problems.size(), 1u);
  EXPECT_NE(stale.problems[0].find((reference.shade() / "Temporar" / "WSState.dat").string() +
                                   " line 2: the window-size record (kind 3) does not read"),
            std::string::npos)
      << stale.problems[0];
}

TEST(WindowProperties, ABalanceThatDoesNotSettleIsAFailure) {
  TestProject d;
  d.writeAll(2);
  WindowPropertiesLibrary lib;
  lib.set_balance_pass_limit(1);
  const CallResult r = call(lib, 2);
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("did not settle within 1 passes"), std::string::npos) << r.problems[0];
  lib.set_balance_pass_limit(kBalancePassLimit);
  const CallResult settled = call(lib, 2);
  expect_ok(settled);
  EXPECT_GT(settled.balance_passes, 3);
}

TEST(WindowProperties, WithoutADataFolderNothingIsWritten) {
  TestProject d;
  d.writeAll(2);
  d.setLocalPath("Corvane-NVX", "Project-NVX", (d.tmp / "elsewhere").string());
  WindowPropertiesLibrary lib;
  const CallResult r = call(lib, 2);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.data_folder);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("has no folder PROJECT"), std::string::npos) << r.problems[0];
  EXPECT_FALSE(fs::exists(d.log()));
  EXPECT_EQ(testenv::namesIn(d.tmp.path()), (std::vector<std::string>{"Corvane", "registry.ini"}));
}

TEST(WindowProperties, LinesPassedOverAreLoggedWithTheValues) {
  TestProject d;
  d.writeAll(2);
  d.writeState({"1, 2 , 2 ", "3, 250 ,1,1.3", "53, x"});
  WindowPropertiesLibrary lib;
  const CallResult r = call(lib, 2);
  expect_ok(r);
  ASSERT_EQ(r.notes.size(), 1u);
  const std::string log = readRaw(d.log());
  EXPECT_NE(log.find("U, g and t were computed.\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("WSState.dat line 3: "), std::string::npos) << log;
}

// The damaged files of tests/fixtures/damaged that glazeprops reads: -1 in
// u, g and t, the reason in the log. "2e31," holds no key of the int range
// and no value; the line is passed over, as every line that is no key and
// number, and logged, and with no line left no key the calculation reads is given. A glass
// announcing 10^9 angle values is refused before anything is sized by it.
TEST(WindowProperties, DamagedParameterFileOrLibraryGiveMinusOneWithTheReasonLogged) {
  const fs::path damaged = fs::path(CORVANE_FIXTURES) / "damaged";
  struct Case {
    const char* file;
    std::function<void(const TestProject&, const std::string&)> write;
    const char* reason;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {"DLLInput.dat.key-beyond-int", [](const TestProject& d, const std::string& text) { d.writeDllInput(text); },
       "DLLInput.dat: no data line gives any of the keys 101, 1, 2, 25, 26, 23, 24, 5, 6, 3 and 4",
       {"DLLInput.dat line 1: \"2e31,\": '2e31' is not an integer; the line is passed over"}},
      {"Wndw.Lib.huge-angle-count", [](const TestProject& d, const std::string& text) { d.writeLibrary(text); },
       "Wndw.Lib, line 4: glass 1 (float_4) number of angle values 1000000000, more than the file can hold",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TestProject d;
    d.writeAll(2);
    c.write(d, readRaw(damaged / c.file));
    WindowPropertiesLibrary lib;
    const CallResult r = call(lib, 2);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.values.u, -1.0f);
    EXPECT_EQ(r.values.g, -1.0f);
    EXPECT_EQ(r.values.t, -1.0f);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find(c.reason), std::string::npos) << r.problems[0];
    EXPECT_EQ(r.notes, c.notes);
    const std::string log = readRaw(d.log());
    EXPECT_NE(log.find(r.problems[0]), std::string::npos) << log;
    for (const auto& note : c.notes) EXPECT_NE(log.find("Lines passed over:\r\n" + note), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace glazeprops
