// The window data report: glass, gas and window-type blocks and the
// U-value block of each registered window.
#include "enginelib/window_report.h"

#include "enginelib/checked_int.h"
#include "enginelib/fortio.h"
#include "enginelib/gas_gap.h"
#include "enginelib/run.h"
#include "enginelib/band_data.h"
#include "enginelib/window_heat_balance.h"
#include "enginelib/window_optics.h"
#include "platform/trim.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace enginelib {

namespace {

constexpr float kPi = 3.14159265f;
// One byte, so the sign takes a single column in a record; in UTF-8 it would take two.
constexpr char kDegreeSign[] = "\xB0";
constexpr int kValuesPerRow = 11;
constexpr int kAngleRows = kTablePoints;  // incidence 0, 5, ..., 90 degrees
constexpr int kLabelWidth = 20;
// The same tolerance serves the height and width in feet and the tilt in radians.
constexpr float kEqualWindows = 1.0e-6f;

// A negative number would turn into a huge index here, so values are checked or clamped before
// they are used with plain brackets.
std::size_t ix(int i) { return static_cast<std::size_t>(i); }

void write(EngineRun& run, int unit, const fortio::RecordWriter& w) { run.units.writeRecords(unit, w.records()); }
void write(EngineRun& run, int unit, std::string_view line) { run.units.writeRecord(unit, line); }

// One labelled row of values, 11 to a line; continuation lines are indented
// as far as the label field.
void value_rows(EngineRun& run, int unit, std::string_view label, const std::vector<float>& values) {
  // Nineteen values give a row of 11 and a row of 8; an empty list writes nothing at all.
  for (std::size_t first = 0; first < values.size(); first += kValuesPerRow) {
    fortio::RecordWriter w;
    w.a(first == 0 ? label : std::string_view(), kLabelWidth);
    for (std::size_t k = first; k < std::min(values.size(), first + kValuesPerRow); ++k) w.f(values[k], 6, 3);
    write(run, unit, w);
  }
}

// The incidence angles of the direct rows, as integers of 5 columns.
void angle_rows(EngineRun& run, int unit) {
  for (int first = 0; first < kAngleRows; first += kValuesPerRow) {
    fortio::RecordWriter w;
    w.a(first == 0 ? "Incident angle" : "", kLabelWidth);
    const int last = std::min(kAngleRows, first + kValuesPerRow);
    for (int k = first; k < last; ++k) w.i(5 * k, 5);
    // The unit goes behind the last angle, on the final row alone.
    if (last == kAngleRows) w.lit(" deg");
    write(run, unit, w);
  }
}

// The optical tables are looked up by the cosine of the incidence angle, so row 12, at 60 degrees,
// asks for the value at 0.5.
float cos_of_angle_row(int k) { return std::cos(static_cast<float>(5 * k) * kPi / 180.0f); }

// Band-1 value of a glass quantity, solar-weighted over its bands.
float glass_value(EngineRun& run, GlazingTables& tables, const GlassType& glass, const BandValues& v) {
  // With one band, or a count of 0, the value in index 1 is taken as it is and no weighting is
  // done.
  if (glass.band_count <= 1) return v[1];
  return spectral_average(run, tables, v, glass.band_count);
}

// The text in what names the kind of entry, so one check serves glasses, gases and window types.
void check_index(int value, int count, const char* what) {
  if (value < 1 || value > count) {
    stop(std::string(" Window data report: ") + what + " " + std::to_string(value) + " is not in the library (1 to " +
         std::to_string(count) + ")");
  }
}

}  // namespace

// --- glass -------------------------------------------------------------------

void glass_type_report(EngineRun& run, int unit, GlazingTables& tables, int g) {
  // The count is capped at kMaxGlassTypes because the entry is read with unchecked brackets right
  // after.
  check_index(g, std::min(tables.glass_count, kMaxGlassTypes), "glass type");
  const GlassType& glass = tables.glass[ix(g)];
  write(run, unit, "");
  write(run, unit, " Glass type " + platform::trimRight(glass.glass_name, platform::kBlanks));
  write(run, unit, "   Input data:");
  auto line = [&](std::string_view label, std::initializer_list<float> values, int decimals = 3) {
    fortio::RecordWriter w;
    w.x(5).a(label);
    for (float v : values) w.f(v, 8, decimals);
    write(run, unit, w);
  };
  // The glass code decides which input fields have a meaning for this glass, so only those are
  // printed. Codes without a case of their own are reported as given by tables.
  switch (glass.glass_code) {
    case 4:
    case 0:
      write(run, unit, "     Spectra " + spectral_glass_path(tables.library_path, glass.glass_name));
      break;
    case -4:
      line("Spectral norm.trans. ", {glass.normal_t[1]});
      line("Spectral norm.refl.  ", {glass.normal_rf[1], glass.normal_rb[1]});
      break;
    case 3:
    case 5:
    case -5:
    case -3:
      line("Norm.trans. ", {glass.normal_t[1]});
      line("Norm.refl.  ", {glass.normal_rf[1], glass.normal_rb[1]});
      break;
    case 2:
    case -2:
      // The thickness is stored in metres and printed in millimetres: 0.004 comes out as 4.00.
      line("Thickness   ", {glass.pane_thickness * 1000.0f}, 2);
      line("Refr.index  ", {glass.refractive_index});
      line("Abs.coeff.  ", {glass.extinction_coefficient});
      break;
    default:
      write(run, unit, "     Solar properties given as tables");
      break;
  }
  line("Front emitt.", {glass.emissivity_front});
  line("Back emitt. ", {glass.emissivity_back});

  write(run, unit, "   Calculated data:");
  write(run, unit, "     Diffuse solar properties        Front    Back");
  const float t = glass_value(run, tables, glass, glass.diffuse_t);
  const float af = glass_value(run, tables, glass, glass.diffuse_af);
  const float ab = glass_value(run, tables, glass, glass.diffuse_ab);
  auto diffuse = [&](std::string_view label, float front, float back) {
    fortio::RecordWriter w;
    w.x(5).a(label, 28).f(front, 8, 3).f(back, 8, 3);
    write(run, unit, w);
  };
  diffuse("Transmittance", t, t);
  // Reflectance is not read from the tables but is what remains of 1: transmittance 0.70 and front
  // absorptance 0.15 leave 0.15. Transmittance is the same from both sides, so one value fills
  // both columns.
  diffuse("Reflectance  ", 1.0f - t - af, 1.0f - t - ab);
  diffuse("Absorptance  ", af, ab);

  write(run, unit, "     Direct solar properties");
  angle_rows(run, unit);
  std::vector<float> tr, rf, afr, rb, abr;
  for (int k = 0; k < kAngleRows; ++k) {
    const float c = cos_of_angle_row(k);
    BandValues vt{}, vf{}, vb{};
    // At least band 1 is filled even when the band count is 0, since glass_value then reads index
    // 1.
    for (int b = 1; b <= std::max(1, glass.band_count); ++b) {
      vt[ix(b)] = table_interp(glass.pane_t[ix(b)], kTableSteps, c);
      vf[ix(b)] = table_interp(glass.pane_af[ix(b)], kTableSteps, c);
      vb[ix(b)] = table_interp(glass.pane_ab[ix(b)], kTableSteps, c);
    }
    // The angle is interpolated band by band first and the bands are averaged afterwards, so the
    // solar weighting applies to the values at this angle.
    const float tk = glass_value(run, tables, glass, vt);
    const float fk = glass_value(run, tables, glass, vf);
    const float bk = glass_value(run, tables, glass, vb);
    tr.push_back(tk);
    rf.push_back(1.0f - tk - fk);
    afr.push_back(fk);
    rb.push_back(1.0f - tk - bk);
    abr.push_back(bk);
  }
  value_rows(run, unit, "Transmittance ", tr);
  value_rows(run, unit, "Fw Reflectance", rf);
  value_rows(run, unit, "   Absorptance", afr);
  value_rows(run, unit, "Bw Reflectance", rb);
  value_rows(run, unit, "   Absorptance", abr);
}

// --- window type -----------------------------------------------------------

void window_type_report(EngineRun& run, int unit, const GlazingTables& tables, int s) {
  check_index(s, std::min(tables.window_type_count, kMaxWindowTypes), "window type");
  // Must come before the results are read: the optics of a type are completed on demand, and the
  // rows below print them straight from the tables.
  complete_window_type_optics(tables, s);
  const WindowType& type = tables.window_types[ix(s)];
  const WindowOptics& o = tables.optics[ix(s)];
  // Clamped so that the loops over the panes stay inside the layer arrays whatever count the type
  // holds.
  const int n = std::clamp(type.layer_count, 0, kMaxTypeLayers);
  write(run, unit, "");
  write(run, unit, " Window type " + platform::trimRight(type.type_name, platform::kBlanks));
  for (int l = 1; l <= n; ++l) {
    const int g = type.layer_glass[ix(l)];
    fortio::RecordWriter w;
    // A glass number outside the library gives a remark in the row instead of ending the report.
    w.x(3).lit("Pane").i(l, 2).x(2).a(g >= 1 && g <= kMaxGlassTypes ? platform::trimRight(tables.glass[ix(g)].glass_name, platform::kBlanks)
                                                                     : std::string("(glass not in the library)"));
    if (type.layer_turned[ix(l)] != 0) w.lit(", flipped");
    // The gap follows its outer pane on the same row, so the last pane has none. Metres become
    // millimetres: 0.012 prints as 12.0.
    if (l < n) w.f(type.gap_width[ix(l)] * 1000.0f, 8, 1).lit(" mm ");
    write(run, unit, w);
  }

  write(run, unit, "     Diffuse solar properties");
  auto one = [&](std::string_view label, float v) { value_rows(run, unit, label, {v}); };
  auto pane_label = [](int l) { return "   Absorptance " + std::to_string(l); };
  one("Transmittance ", o.win_td_front[1]);
  one("Fw Reflectance", o.win_rd_front[1]);
  for (int l = 1; l <= n; ++l) one(pane_label(l), o.win_ad_front[ix(l)][1]);
  one("Bw Reflectance", o.win_rd_back[1]);
  // Panes keep their numbers counted from outdoors in the backward block too, so the same label
  // means the same pane for both directions.
  for (int l = 1; l <= n; ++l) one(pane_label(l), o.win_ad_back[ix(l)][1]);

  write(run, unit, "     Direct solar properties");
  angle_rows(run, unit);
  // Reads one optical table at the 19 angles printed by angle_rows, so the values line up under
  // their angles.
  auto row = [&](const BandTable& table) {
    std::vector<float> v;
    for (int k = 0; k < kAngleRows; ++k) v.push_back(table_interp(table[1], kTableSteps, cos_of_angle_row(k)));
    return v;
  };
  value_rows(run, unit, "Fw Transmittance", row(o.win_t_front));
  value_rows(run, unit, "   Reflectance  ", row(o.win_r_front));
  for (int l = 1; l <= n; ++l) value_rows(run, unit, pane_label(l), row(o.win_abs_front[ix(l)]));
  value_rows(run, unit, "Bw Transmittance", row(o.win_t_back));
  value_rows(run, unit, "   Reflectance  ", row(o.win_r_back));
  for (int l = 1; l <= n; ++l) value_rows(run, unit, pane_label(l), row(o.win_abs_back[ix(l)]));
}

// --- gas -----------------------------------------------------------------------

void gas_property_report(EngineRun& run, int unit, const GlazingTables& tables, int gas) {
  check_index(gas, std::min(tables.gas_count, kMaxGases), "gas type");
  const GasType& g = tables.gas[ix(gas)];
  write(run, unit, "");
  write(run, unit, " Gas type " + platform::trimRight(g.gas_name, platform::kBlanks));
  write(run, unit, std::string(14, ' ') + "Cond.       Visc.       Dens.      Prantl");
  fortio::RecordWriter w;
  w.x(5).lit(std::string("At 0") + kDegreeSign + "C");
  // The order must match the headings above, and the temperature derivatives on the second line
  // must follow the same order.
  for (float v : {g.k, g.u, g.r, g.p}) w.e(v, 12, 4);
  w.slash().x(5).lit("dx/dT ");
  for (float v : {g.dk, g.du, g.dr, g.dp}) w.e(v, 12, 4);
  write(run, unit, w);
}

// --- U-values ------------------------------------------------------------------

WindowUValueCase window_u_value_case(const GlazingTables& tables, const WindowRegistry& registry, int window,
                                     float outdoor_c, const WindowReportSettings& settings) {
  if (window < 1 || window > registry.window_count) {
    stop(" Window data report: window " + std::to_string(window) + " is not registered (1 to " +
         std::to_string(registry.window_count) + ")");
  }
  // The window type alone, on a copy of the registry.
  WindowRegistry copy = registry;
  // Device, extra layer and ventilated gap are switched off so that the layer slots hold exactly
  // the panes of the type, numbered 1 to n.
  copy.device_layers_on = 0;
  copy.extra_layers_on = 0;
  copy.vent_gap_position = -1;
  copy.vent_gap_position_now = -1;
  RegisteredWindow& w = copy.window(window);
  const int type = w.window_type;
  check_index(type, std::min(tables.window_type_count, kMaxWindowTypes), "window type");
  const int n = tables.window_types[ix(type)].layer_count;
  if (n < 1 || n > kMaxTypeLayers) {
    stop(" Window data report: window type " + std::to_string(type) + " has " + std::to_string(n) +
         " panes, must be 1 to " + std::to_string(kMaxTypeLayers));
  }
  // With no absorbed radiation the heat flow follows from the temperature difference alone, which
  // the U-value needs.
  w.layer_absorbed = {};

  // Turns values per square metre and kelvin into values for this whole window in the units of the
  // balance. Dividing the gap couplings by the same factor further down undoes it.
  const float area = window_conductance_factor(w.window_height, w.window_width);
  const float tOut = celsius_to_fahrenheit(outdoor_c);
  const float tIn = celsius_to_fahrenheit(settings.indoor_c);
  WindowRoomCoupling coupling;
  coupling.outer_conductance = settings.outer_film_wm2k * area;
  // The balance takes a surrounding as a conductance and a source, the source being conductance
  // times temperature; both must use the same conductance or the temperature implied would shift.
  coupling.outer_source = coupling.outer_conductance * tOut;
  coupling.room_conductance = settings.inner_film_wm2k * area;
  coupling.room_source = coupling.room_conductance * tIn;
  coupling.outdoor_air_temperature = tOut;
  // Start from a straight line between outdoors and indoors.
  for (int k = 1; k <= n; ++k) {
    // Two panes between 14 F outdoors and 68 F indoors start at 14 + 54/3 = 32 and 14 + 108/3 = 50
    // F.
    w.layer_temperature[ix(k)] = tOut + (tIn - tOut) * static_cast<float>(k) / static_cast<float>(n + 1);
  }

  WindowUValueCase out;
  out.outdoor_c = outdoor_c;
  out.indoor_c = settings.indoor_c;
  out.layers = n;
  out.outer_film_wm2k = settings.outer_film_wm2k;
  out.inner_film_wm2k = settings.inner_film_wm2k;
  // The balance is linear in the layer temperatures with its gap
  // coefficients taken at the temperatures it starts from; one balance from
  // the straight line leaves them at the wrong temperatures (a double glazing
  // with a low-e pane comes out 7 % low at -20 C), so it is repeated until
  // the layer temperatures settle.
  const float tolerance_f = settings.tolerance_c * 1.8f;
  for (int pass = 1; pass <= settings.pass_limit; ++pass) {
    // The balance writes its new temperatures into the same window entry, so the old ones are
    // saved first for comparison.
    const std::array<float, kLayerSlots + 1> before = w.layer_temperature;
    window_heat_balance_variant(copy, tables, w.window_id, coupling);
    out.passes = pass;
    float change = 0.0f;
    // The largest change of a single pane counts, so one pane that still moves keeps the iteration
    // going.
    for (int k = 1; k <= n; ++k) change = std::max(change, std::fabs(w.layer_temperature[ix(k)] - before[ix(k)]));
    if (change <= tolerance_f) {
      // If the pass limit is reached first, the last temperatures are still used for the results,
      // and the report adds a line saying they had not settled.
      out.converged = true;
      break;
    }
  }
  for (int k = 1; k <= n; ++k) out.pane_c[ix(k)] = fahrenheit_to_celsius(w.layer_temperature[ix(k)]);
  for (int k = 1; k < n; ++k) out.gap_wm2k[ix(k)] = w.layer_coupling[ix(k)] / area;
  // The heat leaving the outer pane to outdoors, per area and kelvin.
  out.u_wm2k = settings.outer_film_wm2k * (out.pane_c[1] - outdoor_c) / (settings.indoor_c - outdoor_c);
  return out;
}

void window_u_value_report(EngineRun& run, int unit, const GlazingTables& tables, const WindowRegistry& registry,
                           int window, const WindowReportSettings& settings) {
  std::array<WindowUValueCase, 3> cases;
  // All three outdoor temperatures are worked out before the first line is written, so a stop in
  // one of them leaves no half-printed block.
  for (std::size_t c = 0; c < cases.size(); ++c) {
    cases[c] = window_u_value_case(tables, registry, window, settings.outdoor_c[c], settings);
  }
  const RegisteredWindow& w = registry.window(window);
  // The three cases share one window and therefore one pane count, so the first case can stand for
  // all.
  const int n = cases[0].layers;
  {
    fortio::RecordWriter r;
    r.slash().x(3).lit("Window number").i(window, 3).lit(" is of type ").a(
        platform::trimRight(tables.window_types[ix(w.window_type)].type_name, platform::kBlanks));
    r.slash().x(5).lit("Hight").f(w.window_height * kFeetToMetres, 7, 2).lit(" m    Width");
    r.f(w.window_width * kFeetToMetres, 7, 2).lit(" m    Tilt angle");
    // The tilt is held in radians and printed in whole degrees: 1.5708 becomes 90.
    r.i(to_int_rounded(w.window_tilt * 180.0f / kPi, "the tilt of window " + std::to_string(window)), 3);
    write(run, unit, r);
  }
  {
    fortio::RecordWriter r;
    r.slash().x(14);
    for (int c = 0; c < 3; ++c) r.x(9).lit(std::string(kDegreeSign) + "C   W/m2,K");
    write(run, unit, r);
  }
  {
    fortio::RecordWriter r;
    r.x(5).lit("Outside");
    for (const WindowUValueCase& c : cases) r.f(c.outdoor_c, 12, 2).f(c.outer_film_wm2k, 8, 2);
    write(run, unit, r);
  }
  if (n == 1) {
    fortio::RecordWriter r;
    // The widths make the temperatures end in columns 26, 46 and 66, as in the rows for several
    // panes: 5 + 4 + 17 = 26, then 20 more for each further case.
    r.x(5).lit("Pane").f(cases[0].pane_c[1], 17, 2).f(cases[1].pane_c[1], 20, 2).f(cases[2].pane_c[1], 20, 2);
    write(run, unit, r);
  } else {
    // Pane k shares its row with the gap behind it. The last pane has no gap and gets its own row
    // below, with width 20 bridging the empty coefficient column.
    for (int k = 1; k < n; ++k) {
      fortio::RecordWriter r;
      r.x(5).lit("Pane / gap").i(k, 2);
      for (std::size_t c = 0; c < cases.size(); ++c) {
        if (c > 0) r.x(3);
        r.f(cases[c].pane_c[ix(k)], 9, 2).f(cases[c].gap_wm2k[ix(k)], 8, 2);
      }
      write(run, unit, r);
    }
    fortio::RecordWriter r;
    r.x(5).lit("Pane").i(n, 8).f(cases[0].pane_c[ix(n)], 9, 2).f(cases[1].pane_c[ix(n)], 20, 2);
    r.f(cases[2].pane_c[ix(n)], 20, 2);
    write(run, unit, r);
  }
  {
    fortio::RecordWriter r;
    // The first width is 13 instead of 12 because "Inside" is one letter shorter than "Outside";
    // both rows then end their first temperature in column 24.
    r.x(5).lit("Inside").f(cases[0].indoor_c, 13, 2).f(cases[0].inner_film_wm2k, 8, 2);
    for (std::size_t c = 1; c < cases.size(); ++c) r.f(cases[c].indoor_c, 12, 2).f(cases[c].inner_film_wm2k, 8, 2);
    write(run, unit, r);
  }
  {
    fortio::RecordWriter r;
    r.x(5).lit("U-value");
    // Width 20 puts the U-values under the film coefficients, ending in columns 32, 52 and 72.
    for (const WindowUValueCase& c : cases) r.f(c.u_wm2k, 20, 2);
    write(run, unit, r);
  }
  for (const WindowUValueCase& c : cases) {
    if (c.converged) continue;
    fortio::RecordWriter r;
    r.x(5).lit("Not converged: outdoors").f(c.outdoor_c, 7, 1).lit(" C, layer temperatures still changed after");
    r.i(c.passes, 4).lit(" passes");
    write(run, unit, r);
  }
}

// --- the whole report --------------------------------------------------------

int equal_earlier_window(std::span<const RegisteredWindow> windows, int window) {
  const int count = static_cast<int>(windows.size());
  if (window < 1 || window > count) {
    stop(" Window data report: window " + std::to_string(window) + " is not among the " + std::to_string(count) +
         " windows");
  }
  const RegisteredWindow& win = windows[ix(window - 1)];
  for (int e = 1; e < window; ++e) {
    const RegisteredWindow& earlier = windows[ix(e - 1)];
    if (earlier.window_type == win.window_type && std::fabs(earlier.window_height - win.window_height) <= kEqualWindows &&
        std::fabs(earlier.window_width - win.window_width) <= kEqualWindows &&
        std::fabs(earlier.window_tilt - win.window_tilt) <= kEqualWindows) {
      return e;
    }
  }
  return 0;
}

void window_data_report(EngineRun& run, int unit, GlazingTables& tables, const WindowRegistry& registry,
                        const WindowReportSettings& settings) {
  const int count = std::clamp(registry.window_count, 0, kMaxRegisteredWindows);
  // An empty registry writes nothing, not even the heading.
  if (count == 0) return;
  write(run, unit, " Window Data ***************************");

  // Types, glasses and gases in the order of first use.
  std::vector<int> types, glasses, gases;
  // Keeps the first occurrence of a number, so an entry used by several windows or panes is
  // reported once. Numbers below 1 are dropped.
  auto add = [](std::vector<int>& list, int v) {
    if (v >= 1 && std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
  };
  for (int w = 1; w <= count; ++w) add(types, registry.window(w).window_type);
  for (int s : types) {
    // An unknown type is passed over while collecting glasses and gases but stays in the list, so
    // window_type_report stops on it with its own message.
    if (s > std::min(tables.window_type_count, kMaxWindowTypes)) continue;
    const WindowType& type = tables.window_types[ix(s)];
    const int n = std::clamp(type.layer_count, 0, kMaxTypeLayers);
    for (int l = 1; l <= n; ++l) add(glasses, type.layer_glass[ix(l)]);
    // There is one gap fewer than there are panes, so a single pane contributes no gas.
    for (int l = 1; l < n; ++l) add(gases, type.gap_gas[ix(l)]);
  }
  for (int g : glasses) glass_type_report(run, unit, tables, g);
  for (int g : gases) gas_property_report(run, unit, tables, g);
  for (int s : types) window_type_report(run, unit, tables, s);

  write(run, unit, "");
  write(run, unit, " U-values etceteras for specified windows");
  write(run, unit, "Determined with all absorbed radiation set to zero and with");
  write(run, unit, "constant outer and inner temperatures and film coefficients");
  for (int w = 1; w <= count; ++w) {
    // The span begins at entry 1, so its first element is window 1, as equal_earlier_window
    // expects.
    const int equal = equal_earlier_window(std::span<const RegisteredWindow>(&registry.windows[1], ix(count)), w);
    // A repeated window gets one line that points to the earlier one, which saves three further
    // heat balance cases.
    if (equal > 0) {
      fortio::RecordWriter r;
      r.slash().x(3).lit("Window number").i(w, 3).lit(" is equal to number").i(equal, 3);
      write(run, unit, r);
    } else {
      window_u_value_report(run, unit, tables, registry, w, settings);
    }
  }
  write(run, unit, "");
  write(run, unit, " End of Window Data ********************");
  write(run, unit, "");
}

}  // namespace enginelib
