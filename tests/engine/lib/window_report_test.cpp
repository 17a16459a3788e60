// The window data report: which blocks it writes, their layout, and the
// U-values of the registered window.
#include "enginelib/window_report.h"

#include "enginelib/gas_gap.h"
#include "enginelib/run.h"
#include "enginelib/window_optics.h"
#include "enginelib/window_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace enginelib {
namespace {

constexpr int kUnit = 30;
constexpr float kVertical = 3.14159265f / 2.0f;
constexpr float kFeetPerMetre = 1.0f / 0.3048f;

void neutral_glass(GlassType& g, const char* name, int code, float t, float a, float e) {
  g.glass_name = name;
  g.glass_code = code;
  g.band_count = 1;
  g.emissivity_front = g.emissivity_back = e;
  g.normal_t[1] = t;
  g.normal_rf[1] = g.normal_rb[1] = 1.0f - t - a;
  g.diffuse_t[1] = t;
  g.diffuse_af[1] = g.diffuse_ab[1] = a;
  for (int i = 0; i <= kTableSteps; ++i) {
    const float tv = i == 0 ? 0.0f : t, av = i == 0 ? 0.0f : a;
    g.pane_t[1][i] = tv, g.pane_af[1][i] = g.pane_ab[1][i] = av;
    for (int p = 0; p < 2; ++p) {
      g.pane_t_pol[p][1][i] = tv, g.pane_af_pol[p][1][i] = g.pane_ab_pol[p][1][i] = av;
      g.pane_t_ang[p][1][i] = i == kTableSteps ? 0.0f : t;
      g.pane_af_ang[p][1][i] = g.pane_ab_ang[p][1][i] = i == kTableSteps ? 0.0f : a;
    }
  }
}

struct ReportFixture {
  std::unique_ptr<GlazingTables> tables = make_glazing_tables();
  WindowRegistry registry;
  EngineRun run{"Vak", {"vak"}};

  ReportFixture() {
    GlazingTables& t = *tables;
    t.glass_count = 2;
    neutral_glass(t.glass[1], "clear", 3, 0.8f, 0.1f, 0.84f);
    neutral_glass(t.glass[2], "lowe", 3, 0.6f, 0.2f, 0.10f);
    t.gas_count = 2;
    // Air and argon, as the library lists them (values at 0 C and change per K).
    t.gas[1] = {"air", 2.41e-2f, 7.6e-5f, 1.72e-5f, 4.9e-8f, 1.29f, -4.4e-3f, 0.72f, -1.8e-4f};
    t.gas[2] = {"argon", 1.63e-2f, 5.0e-5f, 2.10e-5f, 6.4e-8f, 1.78f, -6.3e-3f, 0.68f, -2.0e-4f};
    run.units.open(kUnit, "", fortio::Status::Scratch);
  }
  int add_type(const char* name, const std::vector<int>& glasses, int gas = 1) {
    const int number = ++tables->window_type_count;
    WindowType& type = tables->window_types[number];
    type.type_name = name;
    type.layer_count = static_cast<int>(glasses.size());
    for (int l = 1; l <= type.layer_count; ++l) type.layer_glass[l] = glasses[l - 1];
    for (int l = 1; l < type.layer_count; ++l) type.gap_width[l] = 0.012f, type.gap_gas[l] = gas;
    // Radiation coefficient of each gap from the emissivities facing it.
    for (std::size_t g = 1; g < glasses.size(); ++g) {
      const float e1 = tables->glass[glasses[g - 1]].emissivity_back;
      const float e2 = tables->glass[glasses[g]].emissivity_front;
      type.gap_radiation[g + 1] = 5.67e-8f / (1.0f / e1 + 1.0f / e2 - 1.0f);
    }
    window_angle_optics(run, *tables, nullptr, number, number);
    return number;
  }
  void register_type(int type) {
    register_window(registry, *tables, 12, type, 1.2f * kFeetPerMetre, 1.0f * kFeetPerMetre, kVertical);
  }
  std::vector<std::string> lines() {
    run.units.rewind(kUnit);
    std::vector<std::string> out;
    while (auto r = run.units.readRecord(kUnit)) out.push_back(*r);
    return out;
  }
};

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
int count_lines_starting(const std::vector<std::string>& lines, const std::string& start) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
}

TEST(WindowDataReport, NothingWithoutARegisteredWindow) {
  ReportFixture f;
  f.add_type("double", {1, 1});
  window_data_report(f.run, kUnit, *f.tables, f.registry);
  EXPECT_TRUE(f.lines().empty());
}

TEST(WindowDataReport, ListsEachGlassGasAndTypeOnceWithTheUValueBlock) {
  ReportFixture f;
  const int type = f.add_type("triple", {1, 2, 1}, 2);  // clear used twice, argon in both gaps
  f.register_type(type);
  window_data_report(f.run, kUnit, *f.tables, f.registry);
  const std::vector<std::string> l = f.lines();
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l.front(), " Window Data ***************************");
  EXPECT_EQ(l[l.size() - 2], " End of Window Data ********************");
  EXPECT_EQ(l.back(), "");
  EXPECT_EQ(count_lines_starting(l, " Glass type "), 2);
  EXPECT_TRUE(has_line(l, " Glass type clear"));
  EXPECT_TRUE(has_line(l, " Glass type lowe"));
  EXPECT_EQ(count_lines_starting(l, " Gas type "), 1);
  EXPECT_TRUE(has_line(l, " Gas type argon"));
  EXPECT_EQ(count_lines_starting(l, " Window type "), 1);
  EXPECT_TRUE(has_line(l, " U-values etceteras for specified windows"));
  EXPECT_TRUE(has_line(l, "Determined with all absorbed radiation set to zero and with"));
  EXPECT_TRUE(has_line(l, "constant outer and inner temperatures and film coefficients"));
  EXPECT_TRUE(has_line(l, "   Window number  1 is of type triple"));
  EXPECT_TRUE(has_line(l, "     Hight   1.20 m    Width   1.00 m    Tilt angle 90"));
  EXPECT_TRUE(has_line(l, std::string(14, ' ') + "         \xB0" "C   W/m2,K         \xB0" "C   W/m2,K         \xB0" "C   W/m2,K"));
  EXPECT_TRUE(has_line(l, "     Outside        0.00   23.00      -10.00   23.00      -20.00   23.00"));
  EXPECT_EQ(count_lines_starting(l, "     Pane / gap"), 2);
  EXPECT_EQ(count_lines_starting(l, "     Pane       3"), 1);
  EXPECT_TRUE(has_line(l, "     Inside        20.00    7.70       20.00    7.70       20.00    7.70"));
  EXPECT_EQ(count_lines_starting(l, "     U-value"), 1);
}

TEST(WindowDataReport, BlocksOfGlassGasAndWindowType) {
  ReportFixture f;
  const int type = f.add_type("double", {1, 1});
  gas_property_report(f.run, kUnit, *f.tables, 1);
  glass_type_report(f.run, kUnit, *f.tables, 2);
  window_type_report(f.run, kUnit, *f.tables, type);
  const std::vector<std::string> l = f.lines();
  // The gas block, properties in E12.4.
  EXPECT_TRUE(has_line(l, " Gas type air"));
  EXPECT_TRUE(has_line(l, std::string(14, ' ') + "Cond.       Visc.       Dens.      Prantl"));
  EXPECT_TRUE(has_line(l, "     At 0\xB0" "C  0.2410E-01  0.1720E-04  0.1290E+01  0.7200E+00"));
  EXPECT_TRUE(has_line(l, "     dx/dT   0.7600E-04  0.4900E-07 -0.4400E-02 -0.1800E-03"));
  // The glass block: its input values by kind and its calculated values.
  EXPECT_TRUE(has_line(l, "     Norm.trans.    0.600"));
  EXPECT_TRUE(has_line(l, "     Norm.refl.     0.200   0.200"));
  EXPECT_TRUE(has_line(l, "     Front emitt.   0.100"));
  EXPECT_TRUE(has_line(l, "     Transmittance                  0.600   0.600"));
  EXPECT_TRUE(has_line(l, "Incident angle          0    5   10   15   20   25   30   35   40   45   50"));
  EXPECT_TRUE(has_line(l, "                       55   60   65   70   75   80   85   90 deg"));
  // The neutral glass passes 0.6 up to 85 degrees (its table is 0.6 down to
  // cos index 1, and cos(85) * 18 = 1.57); at grazing it passes nothing and
  // reflects everything.
  EXPECT_TRUE(has_line(l, "Transmittance        0.600 0.600 0.600 0.600 0.600 0.600 0.600 0.600 0.600 0.600 0.600"));
  EXPECT_TRUE(has_line(l, "                     0.600 0.600 0.600 0.600 0.600 0.600 0.600 0.000"));
  EXPECT_TRUE(has_line(l, "                     0.200 0.200 0.200 0.200 0.200 0.200 0.200 1.000"));
  // The window type: panes, gap and the per-pane absorptance rows.
  EXPECT_TRUE(has_line(l, " Window type double"));
  EXPECT_TRUE(has_line(l, "   Pane 1  clear    12.0 mm "));
  EXPECT_TRUE(has_line(l, "   Pane 2  clear"));
  EXPECT_EQ(count_lines_starting(l, "   Absorptance 1"), 4);  // diffuse and direct, from each side
  EXPECT_EQ(count_lines_starting(l, "Fw Transmittance"), 1);
}

TEST(WindowUValue, SinglePaneIsTheTwoFilmsInSeries) {
  // A pane without thermal resistance between the EN 673 films:
  // U = 1 / (1/23 + 1/7.7) = 5.7687 W/(m2 K), the pane at the temperature
  // that splits the drop in the ratio of the films.
  ReportFixture f;
  f.register_type(f.add_type("single", {1}));
  for (float outdoor : {0.0f, -10.0f, -20.0f}) {
    const WindowUValueCase c = window_u_value_case(*f.tables, f.registry, 1, outdoor);
    const double u = 1.0 / (1.0 / 23.0 + 1.0 / 7.7);
    EXPECT_TRUE(c.converged);
    EXPECT_NEAR(c.u_wm2k, u, 1e-3);
    EXPECT_NEAR(c.pane_c[1], outdoor + u * (20.0 - outdoor) / 23.0, 1e-3);
  }
}

TEST(WindowUValue, DoubleGlazingAddsTheGapResistance) {
  ReportFixture f;
  f.register_type(f.add_type("double", {1, 2}));
  const RegisteredWindow before = f.registry.window(1);
  const WindowUValueCase c = window_u_value_case(*f.tables, f.registry, 1, -10.0f);
  EXPECT_TRUE(c.converged);
  // Three resistances in series; the gap coefficient is that of the
  // converged layer temperatures.
  EXPECT_NEAR(c.u_wm2k, 1.0 / (1.0 / 23.0 + 1.0 / c.gap_wm2k[1] + 1.0 / 7.7), 1e-3);
  // A 12 mm air gap against a low-e face: convection about 2.1 (conduction
  // 0.0241/0.012 = 2.0 plus a little) and radiation about 0.45.
  EXPECT_GT(c.gap_wm2k[1], 2.0f);
  EXPECT_LT(c.gap_wm2k[1], 3.5f);
  // The same heat crosses every resistance.
  EXPECT_NEAR(23.0f * (c.pane_c[1] + 10.0f), c.gap_wm2k[1] * (c.pane_c[2] - c.pane_c[1]), 0.05f);
  EXPECT_NEAR(7.7f * (20.0f - c.pane_c[2]), c.gap_wm2k[1] * (c.pane_c[2] - c.pane_c[1]), 0.05f);
  // The registry is left as it was.
  EXPECT_EQ(f.registry.window(1).layer_temperature, before.layer_temperature);
}

// Why each case repeats the balance: the gap coefficients of one balance
// from the straight line belong to the wrong temperatures, and the U-value of
// a double glazing with a low-e pane comes out markedly low in the cold.
TEST(WindowUValue, OneBalanceFromTheStraightLineIsNotTheSteadyState) {
  ReportFixture f;
  f.register_type(f.add_type("double", {1, 2}));
  WindowReportSettings once;
  once.pass_limit = 1;
  const WindowUValueCase first = window_u_value_case(*f.tables, f.registry, 1, -20.0f, once);
  const WindowUValueCase settled = window_u_value_case(*f.tables, f.registry, 1, -20.0f);
  ASSERT_TRUE(settled.converged);
  EXPECT_GT(settled.u_wm2k, 1.05f * first.u_wm2k);
  // At 0 C the straight line is near the solution and one balance is close.
  EXPECT_NEAR(window_u_value_case(*f.tables, f.registry, 1, 0.0f, once).u_wm2k,
              window_u_value_case(*f.tables, f.registry, 1, 0.0f).u_wm2k, 0.01f);
}

TEST(WindowUValue, PassLimitReportsNotConverged) {
  ReportFixture f;
  f.register_type(f.add_type("double", {1, 2}));
  WindowReportSettings settings;
  settings.pass_limit = 1;
  const WindowUValueCase c = window_u_value_case(*f.tables, f.registry, 1, -20.0f, settings);
  EXPECT_FALSE(c.converged);
  EXPECT_EQ(c.passes, 1);
  window_u_value_report(f.run, kUnit, *f.tables, f.registry, 1, settings);
  EXPECT_EQ(count_lines_starting(f.lines(), "     Not converged: outdoors"), 3);
}

TEST(WindowDataReport, EqualWindowsByTypeAndSize) {
  std::vector<RegisteredWindow> w(4);
  for (RegisteredWindow& x : w) x.window_type = 1, x.window_height = 4.0f, x.window_width = 3.0f, x.window_tilt = 1.5f;
  w[1].window_height += 1.0e-6f;  // within 1e-6 (as near as single precision gets): equal
  w[2].window_type = 2;
  w[3].window_tilt += 1.0e-3f;
  EXPECT_EQ(equal_earlier_window(w, 1), 0);
  EXPECT_EQ(equal_earlier_window(w, 2), 1);
  EXPECT_EQ(equal_earlier_window(w, 3), 0);
  EXPECT_EQ(equal_earlier_window(w, 4), 0);
}

TEST(WindowDataReport, UnknownEntriesAreWordedErrors) {
  ReportFixture f;
  const int type = f.add_type("double", {1, 1});
  auto message = [](const std::function<void()>& fn) {
    try {
      fn();
    } catch (const EngineStop& e) {
      return e.message();
    }
    return std::string("(no stop)");
  };
  EXPECT_EQ(message([&] { glass_type_report(f.run, kUnit, *f.tables, 3); }),
            " Window data report: glass type 3 is not in the library (1 to 2)");
  EXPECT_EQ(message([&] { gas_property_report(f.run, kUnit, *f.tables, 0); }),
            " Window data report: gas type 0 is not in the library (1 to 2)");
  EXPECT_EQ(message([&] { window_type_report(f.run, kUnit, *f.tables, type + 1); }),
            " Window data report: window type 2 is not in the library (1 to 1)");
  EXPECT_EQ(message([&] { window_u_value_case(*f.tables, f.registry, 1, 0.0f); }),
            " Window data report: window 1 is not registered (1 to 0)");
}

}  // namespace
}  // namespace enginelib
