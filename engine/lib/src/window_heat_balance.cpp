// The steady heat balance of the registered window's layers.
#include "enginelib/window_heat_balance.h"

#include "enginelib/fortio.h"
#include "enginelib/longwave.h"
#include "enginelib/gas_gap.h"
#include "enginelib/run.h"
#include "window_model_shared.h"

#include <array>
#include <cmath>
#include <string>

namespace enginelib {

namespace {

constexpr int kMaxUnknowns = kLayerSlots;  // layers with a device's second node and the gap air
constexpr float kSingularPivot = 1.0e-8f;

// 1-based square system of at most six unknowns.
using Matrix = std::array<std::array<float, kMaxUnknowns + 1>, kMaxUnknowns + 1>;
using Vector = std::array<float, kMaxUnknowns + 1>;

// Gaussian elimination with partial pivoting of the first `size` rows; the
// solution replaces b. False when a pivot vanishes.
bool solve_system(Matrix a, Vector& b, int size) {
  for (int col = 1; col <= size; ++col) {
    int pivot = col;
    for (int r = col + 1; r <= size; ++r) {
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    }
    if (!(std::fabs(a[pivot][col]) >= kSingularPivot)) return false;
    if (pivot != col) {
      std::swap(a[pivot], a[col]);
      std::swap(b[pivot], b[col]);
    }
    for (int r = col + 1; r <= size; ++r) {
      const float m = a[r][col] / a[col][col];
      if (m == 0.0f) continue;
      for (int cc = col; cc <= size; ++cc) a[r][cc] -= m * a[col][cc];
      b[r] -= m * b[col];
    }
  }
  for (int r = size; r >= 1; --r) {
    float sum = b[r];
    for (int cc = r + 1; cc <= size; ++cc) sum -= a[r][cc] * b[cc];
    b[r] = sum / a[r][r];
  }
  return true;
}

// Natural convection of a face to the room air, W/(m2 K).
float room_film(float faceK, float airK, float factor) { return factor * std::pow(std::fabs(faceK - airK), 0.3f); }

}  // namespace

std::string decimal_text(float value, int decimals) {
  std::string text = fortio::formatF(value, 0, decimals);
  if (text.starts_with('.')) text.insert(0, "0");
  if (text.starts_with("-.")) text.insert(1, "0");
  return text;
}

WindowSurfaceTemperatures window_heat_balance(WindowRegistry& registry, const GlazingTables& tables, int window_id,
                                              const WindowBoundary& b) {
  BalanceModel model;
  model.room.room_films = true;
  model.room.radiant_conductance = b.room_radiant_conductance;
  model.room.radiant_temperature = b.room_radiant_temperature;
  model.room.convective_conductance = b.room_convective_conductance;
  model.room.air_temperature = b.room_air_temperature;
  return window_heat_balance_with(registry, tables, window_id, b.outer_conductance, b.outer_source,
                                  b.outdoor_air_temperature, model);
}

WindowSurfaceTemperatures window_heat_balance_with(WindowRegistry& registry, const GlazingTables& tables,
                                                   int window_id, float outer_conductance, float outer_source,
                                                   float outdoor_air_temperature, const BalanceModel& model) {
  const BalanceRoomSide& room = model.room;
  const bool twoNodes = model.exterior_device_two_nodes;
  const int j = window_index(registry, window_id);
  RegisteredWindow& w = registry.window(j);
  const WindowType& type = tables.window_types.at(static_cast<std::size_t>(w.window_type));
  const int n = type.layer_count;
  const int c = w.device_position;
  const float area = window_conductance_factor(w.window_height, w.window_width);
  // The head of a stop's message, made only when one is given.
  const auto who = [window_id] { return " Window " + std::to_string(window_id) + " heat balance: "; };
  // The room side as one conductance and source: its total and the
  // matching sum of conductance x temperature; Tm their mean temperature.
  float roomTotal = 0.0f, roomTotalSource = 0.0f;
  float tm = 0.0f;
  if (room.room_films) {
    const float s = room.radiant_conductance;
    const float p = room.convective_conductance;
    roomTotal = s + p;
    roomTotalSource = s * room.radiant_temperature + p * room.air_temperature;
    // A room that does not couple to the window's inner surface has the
    // radiant temperature as its mean.
    tm = roomTotal > 0.0f ? roomTotalSource / roomTotal : room.radiant_temperature;
  } else {
    if (!(room.conductance > 0.0f)) {
      stop(who() + "the room-side conductance is " + decimal_text(room.conductance, 3) +
           " BTU/(h F), it must be above 0");
    }
    roomTotal = room.conductance;
    roomTotalSource = room.source;
    tm = roomTotalSource / roomTotal;
  }
  const float trK = fahrenheit_to_kelvin(room.radiant_temperature);
  const float taK = fahrenheit_to_kelvin(room.air_temperature);

  // 1. Working values of this step.
  w.vent_coupling[kVentToFirstLayer] = w.vent_coupling[kVentToSecondLayer] = w.vent_coupling[kVentToThirdLayer] = 0.0f;
  w.device_bypass = 0.0f;
  w.vent_inlet_temperature = outdoor_air_temperature;
  w.layer_coupling.fill(0.0f);

  // 2. Layer count and gap conductances.
  const bool deviceOn = registry.device_layers_on != 0 && c >= 1;
  const bool extraOn = !deviceOn && registry.extra_layers_on != 0 && w.extra_layer_side >= 1;
  const bool vent = registry.vent_gap_position >= 0;
  int layers = n;
  if (deviceOn) {
    if (c > n + 1) {
      stop(who() + "device position " + std::to_string(c) + " for " + std::to_string(n) + " panes");
    }
    layers = c == 1 && twoNodes ? n + 2 : n + 1;
  } else if (extraOn) {
    layers = n + 1;
  }
  if (deviceOn && c == 1 && !twoNodes && vent && registry.vent_gap_position == 0) {
    stop(who() + "an exterior device taken as one layer has no ventilated cavity behind it; the cavity needs the "
               "device's two faces");
  }
  const int unknowns = layers + (vent ? 1 : 0);
  if (unknowns > kMaxUnknowns) {
    stop(who() + "the layers and the gap air make " + std::to_string(unknowns) + " unknowns, at most " +
         std::to_string(kMaxUnknowns) + " can be solved");
  }

  if (deviceOn) {
    for (int k = 1; k <= c - 2; ++k) gap_conductance(registry, tables, k, j, k);
    if (c == 1 && !twoNodes) {
      gap_conductance(registry, tables, 0, j, 1);  // device to pane 1
    } else if (c == 1) {
      const float r = registry.settings.exterior_device_resistance;
      if (!(r > 0.0f)) {
        stop(who() + "the exterior device has a thermal resistance of " + decimal_text(r, 3) +
             " m2K/W, it must be above 0");
      }
      w.layer_coupling[1] = area / r;  // conduction from the device's outer to its inner face
      gap_conductance(registry, tables, 0, j, 2);
    } else if (c == n + 1) {
      gap_conductance(registry, tables, n, j, n);
    } else {
      gap_conductance(registry, tables, c - 1, j, c - 1);  // pane to device
      gap_conductance(registry, tables, c - 1, j, c);      // device to pane
    }
    for (int k = c; k <= n - 1; ++k) {
      gap_conductance(registry, tables, k, j, c == 1 && twoNodes ? k + 2 : k + 1);
    }
  } else if (extraOn) {
    if (w.extra_layer_side == 1) {
      w.layer_coupling[1] = w.extra_layer_ua;
      for (int k = 1; k <= n - 1; ++k) gap_conductance(registry, tables, k, j, k + 1);
    } else {
      for (int k = 1; k <= n - 1; ++k) gap_conductance(registry, tables, k, j, k);
      w.layer_coupling[n] = w.extra_layer_ua;
    }
  } else {
    for (int k = 1; k <= n - 1; ++k) gap_conductance(registry, tables, k, j, k);
  }

  // 3. Conductance matrix.
  Matrix m{};
  Vector rhs{};
  m[1][1] = outer_conductance;
  for (int k = 1; k <= layers - 1; ++k) {
    const float h = w.layer_coupling[k];
    m[k][k] += h;
    m[k + 1][k + 1] += h;
    m[k][k + 1] = -h;
    m[k + 1][k] = -h;
  }

  // 4. Room side of the last layer (and of the pane behind an interior device).
  const auto& t = w.layer_temperature;
  float roomCoupling = 0.0f, roomSource = 0.0f;          // slot L
  float paneRoomCoupling = 0.0f, paneRoomSource = 0.0f;  // slot L-1 behind an interior device
  if (!room.room_films) {
    // One given coupling; an interior device shares it with the pane behind
    // it in the proportion of their long-wave exchange with the room.
    roomCoupling = room.conductance;
    roomSource = room.source;
    if (deviceOn && c == layers) {
      const float f2 = w.neighbour_exchange[kExchangeDeviceInner], f3 = w.neighbour_exchange[kExchangeOuterInner];
      const float paneShare = f2 + f3 > 0.0f ? f3 / (f2 + f3) : 0.0f;
      paneRoomCoupling = paneShare * room.conductance;
      paneRoomSource = paneShare * room.source;
      roomCoupling -= paneRoomCoupling;
      roomSource -= paneRoomSource;
      m[layers - 1][layers - 1] += paneRoomCoupling;
      rhs[layers - 1] += paneRoomSource;
    }
  } else if (deviceOn && c == layers) {
    const float t1K = fahrenheit_to_kelvin(t[layers - 1]);
    const float tiK = fahrenheit_to_kelvin(t[layers]);
    const float hp = w.neighbour_exchange[kExchangeOuterInner] * kStefanBoltzmannSi * cube_sum(t1K, trK);
    const float hd = w.neighbour_exchange[kExchangeDeviceInner] * kStefanBoltzmannSi * cube_sum(trK, tiK);
    float cp = 0.0f, cd = 0.0f;
    if (registry.settings.vent_to_room) {
      cp = room_film(t1K, taK, 2.0f);
      cd = room_film(tiK, taK, 4.0f);  // both faces of the device
    } else {
      cd = room_film(tiK, taK, 2.0f);
    }
    paneRoomCoupling = (hp + cp) * area;
    paneRoomSource = (hp * room.radiant_temperature + cp * room.air_temperature) * area;
    roomCoupling = (hd + cd) * area;
    roomSource = (hd * room.radiant_temperature + cd * room.air_temperature) * area;
    m[layers - 1][layers - 1] += paneRoomCoupling;
    rhs[layers - 1] += paneRoomSource;
  } else {
    const GlassType& glass = tables.glass.at(static_cast<std::size_t>(type.layer_glass[n]));
    const float e = type.layer_turned[n] != 0 ? glass.emissivity_front : glass.emissivity_back;
    const float tiK = fahrenheit_to_kelvin(t[layers]);
    const float hr = e * kStefanBoltzmannSi * cube_sum(trK, tiK);
    const float hc = room_film(tiK, taK, 2.0f);
    roomCoupling = (hr + hc) * area;
    roomSource = (hr * room.radiant_temperature + hc * room.air_temperature) * area;
  }
  m[layers][layers] += roomCoupling;
  rhs[layers] += roomSource;

  // 5. The panes on either side of a device between panes.
  if (deviceOn && c > 1 && c < layers) {
    m[c - 1][c - 1] += w.device_bypass;
    m[c + 1][c + 1] += w.device_bypass;
    m[c - 1][c + 1] = -w.device_bypass;
    m[c + 1][c - 1] = -w.device_bypass;
  }

  // 6. Absorbed heat; the exterior device's inner face absorbs nothing.
  if (deviceOn && c == 1 && twoNodes) {
    rhs[1] += w.layer_absorbed[1];
    for (int k = 3; k <= layers; ++k) rhs[k] += w.layer_absorbed[k - 1];
  } else {
    for (int k = 1; k <= layers; ++k) rhs[k] += w.layer_absorbed[k];
  }
  rhs[1] += outer_source;

  // 7. The air of a ventilated gap, last unknown.
  const int air = layers + 1;
  if (vent) {
    const int g = registry.vent_gap_position_now;
    const bool deviceInGap = deviceOn && c == registry.vent_gap_position + 1 && registry.vent_gap_position >= 1;
    const int coupled = deviceInGap ? 3 : 2;
    if (g < 1 || g + coupled - 1 > layers) {
      stop(who() + "the ventilated gap after layer slot " + std::to_string(g) + " is not between two of its " +
           std::to_string(layers) + " layers");
    }
    m[air][air] = w.vent_coupling[kVentToInflow];
    rhs[air] = w.vent_coupling[kVentToInflow] * w.vent_inlet_temperature;
    for (int i = 0; i < coupled; ++i) {
      const float h = w.vent_coupling[kVentToFirstLayer + static_cast<std::size_t>(i)];
      const int layer = g + i;
      m[layer][layer] += h;
      m[air][air] += h;
      m[layer][air] = -h;
      m[air][layer] = -h;
    }
  }

  // 8. Solve.
  Vector x = rhs;
  if (!solve_system(m, x, unknowns)) {
    stop(who() + "the layer system is singular (a layer without any coupling)");
  }
  for (int k = 1; k <= unknowns; ++k) w.layer_temperature[k] = x[k];
  if (vent) w.vent_air_temperature = x[air];

  // 9. A ventilated window asked at a reference height: the same system with
  // the gap air fixed at the airflow's temperature there.
  Vector result = x;
  const WindowStateSettings& set = registry.settings;
  if (registry.vent_gap_position > 0 && set.vent_use_given_height == 1 &&
      (set.vent_reference_height == 1 || set.vent_reference_height == 2)) {
    const float fixedAir = set.vent_reference_height == 1 ? w.vent_air_high : w.vent_air_low;
    Vector r2 = rhs;
    for (int k = 1; k <= layers; ++k) r2[k] -= m[k][air] * fixedAir;
    if (!solve_system(m, r2, layers)) {
      stop(who() + "the layer system with the gap air fixed is singular");
    }
    result = r2;
  }

  WindowSurfaceTemperatures out;
  out.outer_surface = result[1];
  float qL = roomCoupling * result[layers] - roomSource;
  if (deviceOn && c == layers) qL += paneRoomCoupling * result[layers - 1] - paneRoomSource;
  // The effective inner surface temperature passes the heat qL into the
  // room's couplings; without any (s + p <= 0) nothing passes, and the
  // room-side layer's own temperature is the surface temperature.
  out.inner_surface = roomTotal > 0.0f ? tm + qL / roomTotal : result[layers];
  if (layers == 1) {
    w.outer_layer_flux = roomTotalSource - roomTotal * result[1];
    w.inner_layer_flux = outer_source - outer_conductance * result[1];
  } else {
    w.outer_layer_flux = w.layer_coupling[1] * (result[2] - result[1]);
    w.inner_layer_flux = w.layer_coupling[layers - 1] * (result[layers - 1] - result[layers]);
  }
  return out;
}

}  // namespace enginelib
