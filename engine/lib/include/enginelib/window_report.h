// A report of the windows registered in the window model: the glass types,
// gas types and window types they use, each once in the order of first use,
// and per window its layer temperatures, gap and film coefficients and
// U-values for three outdoor temperatures.
//
// The U-values are those of the window type alone (no device, additional
// layer or ventilated gap), with nothing absorbed, constant outdoor and
// indoor temperatures and constant film coefficients (by default the
// standard boundary conditions of EN 673: 23 and 7.7 W/(m2 K), indoors
// 20 C); the gap coefficients follow the layer temperatures, so the balance
// is repeated until they settle. The registry is not changed.
//
// Records are written to a connected unit of the run (formatted, one record
// per line); temperatures are in degrees C, coefficients in W/(m2 K), sizes
// in m. The degree sign is the single byte 0xB0.
#pragma once

#include "enginelib/glazing_tables.h"
#include "enginelib/window_registry.h"

#include <array>
#include <span>

namespace enginelib {

struct EngineRun;

struct WindowReportSettings {
  float indoor_c = 20.0f;
  std::array<float, 3> outdoor_c{0.0f, -10.0f, -20.0f};
  float outer_film_wm2k = 23.0f;  // EN 673, external surface
  float inner_film_wm2k = 7.7f;   // EN 673, internal surface of uncoated glass
  int pass_limit = 50;            // balances per case until the layer temperatures settle
  float tolerance_c = 0.001f;     // largest change of a layer temperature between two passes
};

// The whole report; nothing when no window is registered.
void window_data_report(EngineRun& run, int unit, GlazingTables& tables, const WindowRegistry& registry,
                        const WindowReportSettings& settings = {});

// The first of windows 1..window-1 (windows[0] is window 1) with the same
// type, height, width and tilt (each within 1e-6) as `window`; 0 when none.
int equal_earlier_window(std::span<const RegisteredWindow> windows, int window);

// The block of glass type 1..glass_count.
void glass_type_report(EngineRun& run, int unit, GlazingTables& tables, int glass);

// The block of window type 1..window_type_count.
void window_type_report(EngineRun& run, int unit, const GlazingTables& tables, int window_type);

// The block of gas 1..gas_count.
void gas_property_report(EngineRun& run, int unit, const GlazingTables& tables, int gas);

// The U-value block of registered window 1..window_count. A case whose
// layer temperatures do not settle within the pass limit is reported in the
// block with a line that says so.
void window_u_value_report(EngineRun& run, int unit, const GlazingTables& tables, const WindowRegistry& registry,
                           int window, const WindowReportSettings& settings = {});

// The values of one U-value case, as the block reports them.
struct WindowUValueCase {
  float outdoor_c = 0.0f, indoor_c = 0.0f;
  int layers = 0;                                  // panes 1..layers
  std::array<float, kLayerSlots + 1> pane_c{};     // [pane 1..layers]
  std::array<float, kLayerSlots + 1> gap_wm2k{};   // [gap 1..layers-1], convection and radiation
  float outer_film_wm2k = 0.0f, inner_film_wm2k = 0.0f;
  float u_wm2k = 0.0f;
  int passes = 0;
  bool converged = false;
};
WindowUValueCase window_u_value_case(const GlazingTables& tables, const WindowRegistry& registry, int window,
                                     float outdoor_c, const WindowReportSettings& settings = {});

}  // namespace enginelib
