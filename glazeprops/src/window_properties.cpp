// One call of the window-properties library: U, g and direct solar
// transmittance of a window type or of the working case's window with its
// shading device.
#include "glazeprops/glazeprops.h"

#include "enginelib/band_data.h"
#include "enginelib/checked_int.h"
#include "enginelib/fortio.h"
#include "enginelib/gas_gap.h"
#include "enginelib/optics_access.h"
#include "enginelib/window_library.h"
#include "enginelib/window_optics.h"
#include "glazeprops/blind_layer.h"
#include "glazeprops/data_folder.h"
#include "glazeprops/dllinput.h"
#include "glazeprops/folder_watch.h"
#include "glazeprops/heat_balance.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/textfile.h"
#include "platform/trim.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

namespace glazeprops {

using namespace enginelib;
namespace fs = std::filesystem;

namespace {

constexpr float kPi = 3.14159265f;
// Whole-number conversions of a parameter stay within this magnitude.
constexpr float kWholeNumberLimit = 1.0e7f;

std::string number_text(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A parameter truncated toward zero to a whole number.
int whole_number(float value, const char* what) {
  if (!(std::fabs(value) < kWholeNumberLimit)) {
    stop(std::string(" DLLInput.dat: ") + what + " " + number_text(value) + " is out of range");
  }
  return to_int(value, std::string("DLLInput.dat: ") + what);
}

// The inputs of a venetian blind's optics as bytes: window type, layer,
// slat geometry, slat optics and the further values.
std::string blind_key(int type, int layer, const CaseShadingState& cs) {
  std::string key;
  const auto add = [&key](const void* bytes, std::size_t size) { key.append(static_cast<const char*>(bytes), size); };
  add(&type, sizeof type);
  add(&layer, sizeof layer);
  add(cs.blind_geometry.data(), sizeof cs.blind_geometry);
  add(cs.slat_optics.data(), sizeof cs.slat_optics);
  add(cs.further_blind_values.data(), sizeof cs.further_blind_values);
  return key;
}

std::string device_name(int position) { return position == 3 ? "the room-side device" : "the between-pane device"; }

}  // namespace

float whole_degrees_fahrenheit(float celsius) {
  const int t = whole_number(celsius, "a temperature");
  return static_cast<float>(9 * t / 5 + 32);
}

float sun_altitude_cosine(float altitudeDeg) {
  const int degrees = whole_number(altitudeDeg, "the sun altitude");
  return std::cos(static_cast<float>(degrees) * kPi / 180.0f);
}

float solar_load_btu(float irradianceWm2, float areaFt2) {
  return static_cast<float>(whole_number(irradianceWm2, "the direct irradiance")) / kBtuPerWm2 * areaFt2;
}

float film_conductance(float coefficientWm2K, float areaFt2) { return coefficientWm2K * kWm2KToBtu * areaFt2; }

float kelvin_of(float tF) { return (tF - 32.0f) * 5.0f / 9.0f + 273.15f; }

float balance_relaxation(int pass) {
  const int halvings = 1 + std::max(0, pass - kPlainBalancePasses) / kRelaxedPassesPerStep;
  return std::ldexp(1.0f, -std::min(halvings, 24));
}

// The boundary conditions of one balance loop.
struct WindowPropertiesLibrary::Conditions {
  float to = 0.0f, ti = 0.0f;    // outdoor and indoor temperature, F
  float hco = 0.0f, hci = 0.0f;  // film conductances, BTU/(h F)
  float ro = 0.0f, ri = 0.0f;    // radiation factors, BTU/(h K4)
  int vent_gap_flag = 0;
  const GapConvection* convection = nullptr;
};

// What the calls read, with the watch that tells when it may have changed.
struct WindowPropertiesLibrary::Reuse {
  FolderWatch watch;

  // The data folder of a settings file and key digit.
  FolderWatch::Item settings;
  fs::path settings_file;
  int key_digit = 0;
  DataFolder folder;

  // The case files of a data folder; the library's case state holds what
  // they gave (reading the same files again gives the same state).
  FolderWatch::Item case_files;
  fs::path case_folder;

  // DLLInput.dat of a data folder; the library's parameters_ hold it.
  FolderWatch::Item parameters;
  fs::path parameters_folder;

  // The window library of a data folder read on a unit, the tables holding
  // it; the types whose optics are computed.
  FolderWatch::Item library;
  fs::path library_folder;
  int library_unit = 0;
  bool every_type = false;
  std::array<bool, kMaxWindowTypes + 1> optics_done{};

  std::vector<FolderWatch::Item*> items() { return {&settings, &case_files, &parameters, &library}; }
};

WindowPropertiesLibrary::WindowPropertiesLibrary()
    : run_("glazeprops", {}), tables_(make_glazing_tables()), reuse_(std::make_unique<Reuse>()) {
  if (!reuse_->watch.available()) reuse_.reset();
}

WindowPropertiesLibrary::~WindowPropertiesLibrary() = default;

void WindowPropertiesLibrary::set_reuse_unchanged_files(bool on) {
  if (!on) {
    reuse_.reset();
  } else if (!reuse_) {
    reuse_ = std::make_unique<Reuse>();
    if (!reuse_->watch.available()) reuse_.reset();
  }
}

DataFolder WindowPropertiesLibrary::data_folder(int keyDigit) {
  const fs::path file = platform::registryFile();
  if (reuse_ && reuse_->settings.kept() && reuse_->settings_file == file && reuse_->key_digit == keyDigit) {
    return reuse_->folder;
  }
  ++reads_.settings;
  if (!reuse_) return find_data_folder(keyDigit);
  Reuse& r = *reuse_;
  r.watch.begin(r.settings);
  const fs::path parent = file.parent_path();
  if (file.is_absolute() && !file.filename().empty()) {
    r.watch.depend_on(r.settings, parent, file.filename().string());
    r.watch.anchor(r.settings, parent);
  } else {
    r.settings.drop();
  }
  r.settings_file = file;
  r.key_digit = keyDigit;
  r.folder = find_data_folder(keyDigit);
  r.watch.keep(r.settings);
  return r.folder;
}

void WindowPropertiesLibrary::read_case(const fs::path& folder) {
  if (reuse_ && reuse_->case_files.kept() && reuse_->case_folder == folder) return;
  ++reads_.case_files;
  if (reuse_) {
    Reuse& r = *reuse_;
    r.watch.begin(r.case_files);
    r.watch.depend_on(r.case_files, folder, kCaseFolderName);
    r.watch.depend_on(r.case_files, folder, kShadingLibraryName);
    if (const auto cases = platform::resolve(folder / kCaseFolderName); cases && fs::is_directory(*cases)) {
      r.watch.depend_on(r.case_files, *cases, kStateFileName);
    }
    r.watch.anchor(r.case_files, folder);
    r.case_folder = folder;
  }
  read_case_shading(folder, case_);
  if (reuse_) reuse_->watch.keep(reuse_->case_files);
}

const DllInputFile& WindowPropertiesLibrary::read_parameters(const fs::path& folder) {
  if (reuse_ && reuse_->parameters.kept() && reuse_->parameters_folder == folder) return parameters_;
  ++reads_.parameters;
  if (reuse_) {
    Reuse& r = *reuse_;
    r.watch.begin(r.parameters);
    r.watch.depend_on(r.parameters, folder, kDllInputName);
    r.watch.anchor(r.parameters, folder);
    r.parameters_folder = folder;
  }
  parameters_ = read_dllinput_file(run_.units, folder);
  if (reuse_) reuse_->watch.keep(reuse_->parameters);
  return parameters_;
}

void WindowPropertiesLibrary::read_library(int unit, const fs::path& folder, int type) {
  if (reuse_ && reuse_->library.kept() && reuse_->library_folder == folder && reuse_->library_unit == unit &&
      reuse_->every_type == optics_of_every_type_) {
    // The tables hold the library; the type's optics are computed once.
    Reuse& r = *reuse_;
    if (type >= 1 && type <= tables_->window_type_count && !r.optics_done[static_cast<std::size_t>(type)]) {
      try {
        window_angle_optics(run_, *tables_, nullptr, type, type);
      } catch (...) {
        r.library.drop();
        throw;
      }
      r.optics_done[static_cast<std::size_t>(type)] = true;
    }
    return;
  }
  ++reads_.window_library;
  blind_optics_of_.reset();
  const fs::path library = folder / kWindowLibraryName;
  if (reuse_) {
    Reuse& r = *reuse_;
    r.watch.begin(r.library);
    r.watch.depend_on(r.library, folder, kWindowLibraryName);
    // The glasses' spectral files and the solar spectrum lie in this folder.
    const fs::path spectral = fs::path(spectral_glass_path(library.string(), "x")).parent_path();
    r.watch.depend_on(r.library, folder, spectral.filename().string());
    if (const auto found = platform::resolve(spectral); found && fs::is_directory(*found)) {
      r.watch.depend_on(r.library, *found, "");
    }
    r.watch.anchor(r.library, folder);
    r.library_folder = folder;
    r.library_unit = unit;
    r.every_type = optics_of_every_type_;
    r.optics_done.fill(optics_of_every_type_);
  }
  if (!platform::resolve(library)) stop(" " + library.string() + " is missing: it holds the window types");
  // Only the type of the call gets its optics; the others are checked as
  // their optics would check them, so a damaged entry fails every call.
  if (optics_of_every_type_) {
    read_window_library(run_, *tables_, unit, library.string());
  } else {
    read_window_library(run_, *tables_, unit, library.string(), type);
  }
  if (reuse_) {
    Reuse& r = *reuse_;
    if (type >= 1 && type <= tables_->window_type_count) r.optics_done[static_cast<std::size_t>(type)] = true;
    r.watch.keep(r.library);
  }
}

float WindowPropertiesLibrary::balance_loop(const Conditions& c, CallResult& result) {
  RegisteredWindow& w = registry_.window(window_index(registry_, kWindowId));
  const int n = tables_->window_types.at(static_cast<std::size_t>(w.window_type)).layer_count;
  const int b = registry_.device_layers_on == 1 ? n + 1 : n;  // the innermost layer
  const auto inner = static_cast<std::size_t>(b);
  const float toK = kelvin_of(c.to);
  const float tiK = kelvin_of(c.ti);
  float hin = 0.0f, teq = 0.0f;
  for (int pass = 1;; ++pass) {
    if (pass > pass_limit_) {
      stop(" The window heat balance did not settle within " + std::to_string(pass_limit_) +
           " passes (the innermost layer still changed by more than " + number_text(kBalanceTolerance) + " F)");
    }
    ++result.balance_passes;
    const auto start = w.layer_temperature;
    const float startAir = w.vent_air_temperature;
    const float before = w.layer_temperature[inner];
    const float t1K = kelvin_of(w.layer_temperature[1]);
    const float tbK = kelvin_of(w.layer_temperature[inner]);
    const float hout = c.ro * (toK + t1K) * (t1K * t1K + toK * toK) + c.hco;
    const float hri = c.ri * (tiK + tbK) * (tbK * tbK + tiK * tiK);
    hin = c.hci + hri;
    BalanceConditions bc;
    bc.outer_conductance = hout;
    bc.outer_source = c.to * hout;
    bc.room_radiation = hri;
    bc.radiant_temperature = c.ti;
    bc.room_convection = c.hci;
    bc.air_temperature = c.ti;
    bc.outdoor_temperature = c.to;
    BalanceCase bcase;
    bcase.convection = c.convection;
    bcase.vent_gap_flag = c.vent_gap_flag;
    teq = window_heat_balance_gp(registry_, *tables_, kWindowId, bc, bcase).equivalent_temperature;
    const float change = std::fabs(w.layer_temperature[inner] - before);
    if (!std::isfinite(change)) stop(" The window heat balance gave a layer temperature that is not a number");
    if (!(change > kBalanceTolerance)) break;
    // Where plain passes do not settle, the next pass starts part of the
    // way from this pass's start to its solution.
    if (pass >= kPlainBalancePasses) {
      const float share = balance_relaxation(pass);
      for (std::size_t i = 1; i < start.size(); ++i) {
        w.layer_temperature[i] = start[i] + share * (w.layer_temperature[i] - start[i]);
      }
      w.vent_air_temperature = startAir + share * (w.vent_air_temperature - startAir);
    }
  }
  return (c.ti - teq) * hin;  // heat flow from the room into the window, BTU/h
}

WindowProperties WindowPropertiesLibrary::compute(int unit, int windowType, int mode, const fs::path& folder,
                                                  const DllInputFile& parameterFile, CallResult& result) {
  const CaseShadingState& cs = case_;

  // 3. The window type.
  const int type = mode == 1 ? cs.window_type : windowType;
  if (mode == 1 && type == 0) {
    stop(cs.state_file_found ? " " + cs.state_file.string() + " holds no window record (kind 1) with the window type"
                             : " " + cs.state_file.string() + " is missing: it gives the working case's window");
  }

  // 5. The window library.
  read_library(unit, folder, type);

  // 6. Boundary conditions of the g case.
  // DLLInput.dat was read once at the start of the call; its keys are looked
  // up in the described order.
  if (parameterFile.unreadable) throw *parameterFile.unreadable;
  if (const auto missing = missing_dllinput_keys(parameterFile, kCalculationKeys)) stop(" " + *missing);
  const DllInputLines& parameters = parameterFile.lines;
  const int choice = whole_number(dllinput_value(parameters, kGapCorrelation), "the gap correlation");
  correlation_ = gap_correlation_of(choice);
  const GapConvection convection = gap_convection_hook(correlation_);

  const float heightFt = cs.window_size[kWindowHeightM] / kFeetToMetres;  // metres to feet
  const float widthFt = cs.window_size[kWindowWidthM] / kFeetToMetres;
  const float area = heightFt * widthFt;
  if (!(heightFt > 0.0f && widthFt > 0.0f)) {
    stop(" The working case's window has no size (A " + number_text(cs.window_size[kWindowWidthM]) + " m, b " +
         number_text(cs.window_size[kWindowHeightM]) + " m): " +
         (cs.state_file_found ? cs.state_file.string() + " needs a window-size record (kind 3) with A and b above 0"
                              : cs.state_file.string() + " is missing"));
  }
  const float cosine = sun_altitude_cosine(dllinput_value(parameters, kSunAltitude));
  const float irradiance = dllinput_value(parameters, kDirectIrradiance);
  const float isun = solar_load_btu(irradiance, area);
  Conditions g;
  g.hco = film_conductance(dllinput_value(parameters, kOutdoorCoefficientG), area);
  g.hci = film_conductance(dllinput_value(parameters, kIndoorCoefficientG), area);
  g.to = whole_degrees_fahrenheit(dllinput_value(parameters, kOutdoorTemperatureG));
  g.ti = whole_degrees_fahrenheit(dllinput_value(parameters, kIndoorTemperatureG));
  g.vent_gap_flag = cs.vent_gap_flag;
  g.convection = &convection;
  if (!(isun > 0.0f)) {
    stop(" DLLInput.dat: the direct irradiance (key 2) is " + number_text(irradiance) +
         " W/m2; g needs at least 1 W/m2");
  }

  // 7, 8. The window as window 1, vertical, with the case's ventilated cavity.
  registry_.settings = cs.cavity;
  registry_.settings.vent_to_room = false;
  if (mode == 1 && cs.device_position != 0 && registry_.settings.vent_gap_setting == -1) {
    stop(" " + cs.state_file.string() + ": the ventilated cavity behind an exterior device (value -1 of the "
         "ventilated-window record, kind 54) is not part of the window calculation");
  }
  register_window(registry_, *tables_, kWindowId, type, heightFt, widthFt, kVerticalTiltRad);
  const int n = tables_->window_types[static_cast<std::size_t>(type)].layer_count;

  // 9. The case's device in mode 1.
  bool shading = false;
  if (mode == 1 && cs.device_position != 0) {
    const DevicePosition& d = cs.positions[static_cast<std::size_t>(cs.device_position)];
    const std::string device = device_name(cs.device_position) + " (product " + std::to_string(d.product_id) + ")";
    if (!cs.library_found) {
      stop(" " + cs.library_file.string() + " is missing: it holds the optical data of " + device);
    }
    if (!d.product_found) stop(" " + device + " is not in " + cs.library_file.string());
    if (cs.device_model != 1 && cs.device_model != 2) {
      stop(" " + device + " has the optical model " + std::to_string(cs.device_model) + " in " +
           cs.library_file.string() + "; it must be 1 (venetian blind) or 2 (tabulated optics)");
    }
    const int layer = cs.device_layer;
    if (cs.device_position == 2 && (layer < 2 || layer > n)) {
      stop(" " + device + " lies in gap " + std::to_string(d.gap_number) + " of " + cs.state_file.string() +
           "; window type " + std::to_string(type) + " has " + std::to_string(n) + " panes, so the gap must be 1 to " +
           std::to_string(n - 1));
    }
    if (cs.device_position == 3 && layer != n + 1) {
      stop(" " + device + ": " + cs.state_file.string() + " gives the window " + std::to_string(cs.pane_count) +
           " panes, window type " + std::to_string(type) + " has " + std::to_string(n));
    }
    if (cs.device_model == 1) {
      // The blind's optics are those of the last call when its window type,
      // layer and values are the same and the library was not read since.
      const std::string blind = blind_key(type, layer, cs);
      VenetianBlindModel model = blind_model_gp(run_, *tables_, blinds_);
      if (blind_optics_of_ == blind) {
        model.layer_optics = [this](RegisteredWindow& window, int windowIndex) {
          window.blind_longwave = blinds_.slots.at(static_cast<std::size_t>(windowIndex)).blind_longwave;
        };
        model.window_optics = [](const RegisteredWindow&, int, int) {};
      }
      blind_optics_of_.reset();  // until the tables hold this blind's optics whole
      add_venetian_layer(run_, registry_, *tables_, kWindowId, layer, cs.blind_geometry, cs.slat_optics,
                         cs.further_blind_values, model);
      blind_optics_of_ = blind;
    } else {
      blind_optics_of_.reset();  // the registered window's slot gets this device's optics
      std::array<float, 6> solar{}, longwave{};
      std::copy_n(cs.device_values.begin(), 6, solar.begin());
      std::copy_n(cs.device_values.begin() + 6, 6, longwave.begin());
      add_device_layer(run_, registry_, *tables_, kWindowId, layer, cs.vent_gap_width_mm, 0, cs.device_optics, solar,
                       longwave);
    }
    shading = true;
  }

  // 10. The device layer in place, or not.
  shift_window_layers(registry_, *tables_, shading);

  // 11. Direct solar transmittance at the sun's incidence.
  const float tau = window_direct_optics(*tables_, registry_, kWindowId, 1, cosine, cosine).t;

  // 12. Radiation factors of the two faces.
  const DiffuseOptics faces = window_diffuse_optics(*tables_, registry_, kWindowId);
  g.ro = faces.emit_out * kRadiationConstant * area;
  g.ri = faces.emit_in * kRadiationConstant * area;

  // 14, 15. g: without and with the sun.
  std::array<float, 3> q{};
  for (int k = 1; k <= 2; ++k) {
    window_direct_absorbed(*tables_, registry_, kWindowId, cosine, cosine, static_cast<float>(k - 1) * isun);
    q[static_cast<std::size_t>(k)] = balance_loop(g, result);
  }
  WindowProperties out;
  out.t = tau;
  out.g = (q[1] - q[2]) / isun + tau;

  // 16, 17. U.
  Conditions u = g;
  u.hco = film_conductance(dllinput_value(parameters, kOutdoorCoefficientU), area);
  u.hci = film_conductance(dllinput_value(parameters, kIndoorCoefficientU), area);
  u.to = whole_degrees_fahrenheit(dllinput_value(parameters, kOutdoorTemperatureU));
  u.ti = whole_degrees_fahrenheit(dllinput_value(parameters, kIndoorTemperatureU));
  if (u.ti == u.to) {
    stop(" DLLInput.dat: the U case's indoor and outdoor temperatures (keys 4 and 3) are equal (" +
         number_text((u.ti - 32.0f) / 1.8f) + " C); U needs a difference");
  }
  window_direct_absorbed(*tables_, registry_, kWindowId, cosine, cosine, 0.0f);
  const float qu = balance_loop(u, result);
  const float filmToFilm = qu / (kWm2KToBtu * area * (u.ti - u.to));  // W/(m2 K)
  out.u = 1.0f / (static_cast<float>(n) * kPaneResistance + 1.0f / filmToFilm);

  if (!std::isfinite(out.u) || !std::isfinite(out.g) || !std::isfinite(out.t)) {
    stop(" The calculation gave U " + number_text(out.u) + ", g " + number_text(out.g) + ", t " +
         number_text(out.t) + ", not all of them numbers");
  }
  return out;
}

CallResult WindowPropertiesLibrary::get_window_properties(int code, int windowType, int mode) {
  CallResult result;
  // The call only reads until its log is written: the names it looks up
  // are found on disk once.
  std::optional<platform::ResolveScope> lookups(std::in_place);
  // 1. Unit and key digit.
  const CallCode split = split_code(code);
  // 2, 4. The data folder, then the case state.
  select_product_key(case_, split.key_digit);
  // What earlier calls read and has changed since is read again.
  if (reuse_) reuse_->watch.poll(reuse_->items());
  const DataFolder folder = data_folder(case_.key_digit);
  result.data_folder = folder.folder;
  try {
    if (!folder.folder) stop(" " + folder.problem);
    read_case(*folder.folder);
    result.notes = case_.notes;
    if (!case_.problems.empty()) {
      std::string refused;
      for (const auto& p : case_.problems) refused += (refused.empty() ? "" : "; ") + p;
      stop(" " + refused);
    }
    const DllInputFile& parameters = read_parameters(*folder.folder);
    result.notes.insert(result.notes.end(), parameters.notes.begin(), parameters.notes.end());
    result.values = compute(split.unit, windowType, mode, *folder.folder, parameters, result);
    result.ok = true;
  } catch (const EngineStop& e) {
    result.problems.push_back(platform::trim(e.message(), platform::kBlanks));
  } catch (const fortio::Error& e) {
    result.problems.push_back(platform::trim(e.what(), platform::kBlanks));
  } catch (const std::bad_alloc&) {
    result.problems.push_back("not enough memory for the calculation");
  } catch (const std::exception& e) {
    result.problems.push_back(std::string("internal error: ") + e.what());
  } catch (...) {
    result.problems.push_back("internal error of unknown kind");
  }
  // Nothing opened in the call stays open.
  try {
    run_.units.closeAll();
  } catch (...) {
  }
  if (!result.ok) result.values = WindowProperties{};
  lookups.reset();

  if (log_enabled_ && result.data_folder && (!result.ok || !result.notes.empty())) {
    const fs::path log = *result.data_folder / kLogFileName;
    std::error_code error;
    if (fs::is_directory(platform::resolve(*result.data_folder).value_or(fs::path()), error)) {
      platform::writeFileAtomic(platform::resolveForWrite(log), log_text(code, windowType, mode, result));
    }
  }
  return result;
}

std::string log_text(int code, int windowType, int mode, const CallResult& result) {
  char stamp[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::vector<std::string> lines;
  lines.push_back(std::string(stamp) + " GETWINDOWPROPERTIES code " + std::to_string(code) + ", window type " +
                  std::to_string(windowType) + ", mode " + std::to_string(mode) + ":");
  if (result.ok) {
    lines.push_back("U, g and t were computed.");
  } else {
    lines.push_back("No values (U, g and t are -1):");
    for (const auto& p : result.problems) lines.push_back(p);
  }
  if (!result.notes.empty()) {
    lines.push_back("Lines passed over:");
    for (const auto& n : result.notes) lines.push_back(n);
  }
  return platform::joinLinesCrlf(lines);
}

}  // namespace glazeprops
