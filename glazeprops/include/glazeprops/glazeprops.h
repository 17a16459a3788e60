// The window-properties library: U-value, total solar energy transmittance g
// and direct solar transmittance of a window, under the boundary conditions
// of the project's DLLInput.dat, without running the engines.
//
// The front end loads libglazeprops.so from the system folder and calls its
// one export synchronously, one call at a time:
//
//   extern "C" void GETWINDOWPROPERTIES(int16_t* code, int16_t* windowType,
//                                       float* u, float* g, float* t, int16_t* mode);
//
// code: its tens are the file unit on which the window library is read, its
// last digit the key digit (data_folder.h). windowType: a window type of the
// project's Wndw.Lib, used in mode 0. mode 1: the working case's window (its
// type from WSState.Dat) with the case's between-pane or room-side shading
// device; any other mode: the window type alone. The window's size is the
// working case's in both modes. u in W/(m2 K), g and t as fractions.
//
// One call: the data folder and the case state (case_shading.h), the window
// library (every entry read and checked, the optics by angle computed for
// the call's window type only), the boundary conditions (dllinput.h), the
// window registered as window 1 of the shared window model (vertical, the
// case's size), the device layer in mode 1, then the heat balance
// (heat_balance.h) to convergence three times: twice for g (without and
// with the sun), once for U. The library keeps its state from call to call (the registered window
// in its slot, the case fields that are kept, the cavity air of the last
// balance pass).
//
// What a call read (the data folder from the settings file, the case state,
// the boundary conditions, the window library with the optics of each type
// a call needed) is kept and used again by the next calls while none of its
// files changed; the kernel's notifications tell which did
// (folder_watch.h). Where they cannot be trusted the files are read at every
// call. Results and messages are the same either way.
//
// A call never ends or hangs its host: on any failure it returns -1 in u, g
// and t and writes the reason to glazeprops.log in its data folder.
// WindowPropertiesLibrary is that state and call; the export (src/export.cpp,
// only in the shared library) is one instance of it.
#pragma once

#include "enginelib/blind_optics.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/run.h"
#include "enginelib/window_registry.h"
#include "glazeprops/case_shading.h"
#include "glazeprops/data_folder.h"
#include "glazeprops/dllinput.h"
#include "glazeprops/gap_convection.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace glazeprops {

inline constexpr float kFailed = -1.0f;  // u, g and t of a call that failed
inline constexpr int kWindowId = 1;
inline constexpr float kVerticalTiltRad = 1.5707964f;
// The balance loop stops when the innermost layer changes by no more than this (F).
inline constexpr float kBalanceTolerance = 5e-5f;
// The balance loop gives up after this many passes.
inline constexpr int kBalancePassLimit = 1000;
// A pass starts from the layer temperatures the previous pass solved for.
// The couplings of a ventilated cavity go with |t - t_air|^0.3 of each face,
// whose slope grows without bound as a pane nears the cavity air; there the
// plain passes can swing between two states for ever. After this many
// passes without settling, each pass's solution is therefore taken only
// part of the way from where the pass started (the layers and the cavity
// air alike): half of it, then a quarter after another kRelaxedPassesPerStep
// passes, and so on. A loop that settles in fewer passes is not touched, and
// the pass that settles is taken whole, so a result is always a pass whose
// own change is within kBalanceTolerance.
inline constexpr int kPlainBalancePasses = 100;
inline constexpr int kRelaxedPassesPerStep = 100;
// The share of a pass's change that is taken after pass `pass` (at least
// kPlainBalancePasses): 1/2, 1/4, ... by kRelaxedPassesPerStep passes.
float balance_relaxation(int pass);
// Resistance of one pane in the U-value: 4 mm of glass of conductivity 1.0 W/(m K).
inline constexpr float kPaneResistance = 0.004f / 1.0f;
// Radiation constant of the whole-window balance: 5.67e-8 W/(m2 K4) x 0.1761095.
inline constexpr float kRadiationConstant = 9.985408e-9f;
inline constexpr float kBtuPerWm2 = 3.154603f;  // W/m2 per BTU/(h ft2)

// Named conversions of the boundary conditions, in the library's single
// precision. A parameter in degrees C truncated toward zero to whole degrees
// t, then 9 t / 5 in whole numbers (the quotient truncated) plus 32.
float whole_degrees_fahrenheit(float celsius);
// The cosine of the sun's altitude truncated toward zero to whole degrees.
float sun_altitude_cosine(float altitudeDeg);
// The irradiance (W/m2) truncated to a whole number, in BTU/h on areaFt2.
float solar_load_btu(float irradianceWm2, float areaFt2);
// A film coefficient (W/(m2 K), not truncated) as a conductance of areaFt2.
float film_conductance(float coefficientWm2K, float areaFt2);
// Kelvin of a temperature in F: (T - 32) x 5 / 9 + 273.15.
float kelvin_of(float tF);

struct WindowProperties {
  float u = kFailed;
  float g = kFailed;
  float t = kFailed;
};

struct CallResult {
  bool ok = false;
  WindowProperties values;            // kFailed each unless ok
  std::vector<std::string> problems;  // why the call failed
  std::vector<std::string> notes;     // lines of the case files passed over
  std::optional<std::filesystem::path> data_folder;
  int balance_passes = 0;             // passes of the three balance loops together
};

// The library's state: what the export keeps between calls.
class WindowPropertiesLibrary {
 public:
  WindowPropertiesLibrary();
  ~WindowPropertiesLibrary();
  WindowPropertiesLibrary(const WindowPropertiesLibrary&) = delete;
  WindowPropertiesLibrary& operator=(const WindowPropertiesLibrary&) = delete;

  // One call of the export. Writes glazeprops.log in the data folder when
  // the call fails or passed lines over (unless the log is switched off).
  CallResult get_window_properties(int code, int windowType, int mode);

  void set_balance_pass_limit(int passes) { pass_limit_ = passes; }
  // A call computes the window optics of the one type it needs; on, it
  // computes those of every type of the library as the engines do (the
  // same results, for comparisons).
  void set_optics_of_every_type(bool on) { optics_of_every_type_ = on; }
  void set_log_enabled(bool on) { log_enabled_ = on; }
  // Off, every call reads every file afresh. On (the default) only where
  // the system gives notifications of changed files.
  void set_reuse_unchanged_files(bool on);
  bool reuses_unchanged_files() const { return reuse_ != nullptr; }

  // How often the calls so far read each kind of input.
  struct FileReads {
    int settings = 0;        // the settings file, for the data folder
    int case_files = 0;      // WSState.Dat and Corvane.lib
    int parameters = 0;      // DLLInput.dat
    int window_library = 0;  // Wndw.Lib with its spectral files
  };
  const FileReads& file_reads() const { return reads_; }

  const CaseShadingState& case_state() const { return case_; }
  const enginelib::WindowRegistry& registry() const { return registry_; }
  const enginelib::GlazingTables& tables() const { return *tables_; }
  GapCorrelation gap_correlation() const { return correlation_; }

 private:
  struct Conditions;
  WindowProperties compute(int unit, int windowType, int mode, const std::filesystem::path& folder,
                           const DllInputFile& parameterFile, CallResult& result);
  float balance_loop(const Conditions& c, CallResult& result);
  struct Reuse;
  DataFolder data_folder(int keyDigit);
  void read_case(const std::filesystem::path& folder);
  const DllInputFile& read_parameters(const std::filesystem::path& folder);
  void read_library(int unit, const std::filesystem::path& folder, int type);

  enginelib::EngineRun run_;
  std::unique_ptr<enginelib::GlazingTables> tables_;
  enginelib::WindowRegistry registry_;
  enginelib::BlindLayerTables blinds_;
  CaseShadingState case_;
  GapCorrelation correlation_ = GapCorrelation::Standard;
  int pass_limit_ = kBalancePassLimit;
  bool log_enabled_ = true;
  bool optics_of_every_type_ = false;
  std::unique_ptr<Reuse> reuse_;  // null: nothing is kept
  DllInputFile parameters_;       // of the last reading
  // The venetian blind whose optics the tables hold (the blind layer's and
  // the window's with it in the registered window's slot): its window type,
  // layer and input values as bytes. Empty while the tables hold no such
  // optics or the library was read since.
  std::optional<std::string> blind_optics_of_;
  FileReads reads_;
};

// The text of glazeprops.log for a call (CR LF lines).
std::string log_text(int code, int windowType, int mode, const CallResult& result);

}  // namespace glazeprops
