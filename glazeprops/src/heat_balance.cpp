// One pass of the window heat balance of the window-properties library.
#include "glazeprops/heat_balance.h"

#include "enginelib/longwave.h"
#include "enginelib/lu.h"
#include "enginelib/run.h"

#include <array>
#include <cmath>
#include <string>

namespace glazeprops {

using namespace enginelib;

namespace {

constexpr int kOrder = 6;  // leading dimension: panes, device layer and cavity air together

// A column-major 6 x 6 system addressed from 1, as the decomposition takes it.
struct System {
  std::array<float, kOrder * kOrder> a{};
  std::array<float, kOrder> r{};
  float& m(int i, int j) { return a[static_cast<std::size_t>((i - 1) + kOrder * (j - 1))]; }
  float m(int i, int j) const { return a[static_cast<std::size_t>((i - 1) + kOrder * (j - 1))]; }
  float& rhs(int i) { return r[static_cast<std::size_t>(i - 1)]; }
};

// Solves the leading n x n block of `s` (copied) into x; stops when a pivot
// falls below the decomposition's limit.
std::array<float, kOrder> solve(System s, int n, const std::string& who) {
  std::array<int, kOrder> pivots{};
  lu_decompose(n, kOrder, s.a, std::span<int>(pivots.data(), static_cast<std::size_t>(n)));
  if (pivots[static_cast<std::size_t>(n - 1)] == 0) {
    stop(who + "the layer system of " + std::to_string(n) + " unknowns has a pivot near zero (below " +
         "1e-8): a layer without coupling to its neighbours");
  }
  std::array<float, kOrder> x = s.r;
  lu_substitute(n, kOrder, s.a, std::span<const int>(pivots.data(), static_cast<std::size_t>(n)),
                std::span<float>(x.data(), static_cast<std::size_t>(n)));
  return x;
}

}  // namespace

BalanceResult window_heat_balance_gp(WindowRegistry& registry, const GlazingTables& tables, int window_id,
                                     const BalanceConditions& bc, const BalanceCase& caseData) {
  const std::string who = " Window " + std::to_string(window_id) + " heat balance: ";

  // 1. The window.
  const int j = window_index(registry, window_id);
  RegisteredWindow& w = registry.window(j);
  const WindowType& type = tables.window_types.at(static_cast<std::size_t>(w.window_type));
  const int n = type.layer_count;
  const int c = w.device_position;
  const bool device = registry.device_layers_on >= 1 && c >= 1;
  if (device && c == 1) stop(who + "an exterior device layer is not part of this calculation");
  const float area = window_conductance_factor(w.window_height, w.window_width);

  // 2. Room side.
  const float hs = bc.room_radiation + bc.room_convection;
  if (!(hs > 0.0f)) stop(who + "the room-side conductance hri + hci is 0, it must be above 0");
  const float troom = (bc.room_radiation * bc.radiant_temperature + bc.room_convection * bc.air_temperature) / hs;
  const float tairK = fahrenheit_to_kelvin(bc.air_temperature);
  const float tradK = fahrenheit_to_kelvin(bc.radiant_temperature);
  w.vent_coupling = {};
  w.device_bypass = 0.0f;
  w.vent_inlet_temperature = bc.outdoor_temperature;
  w.layer_coupling.fill(0.0f);

  // 3. Layer chain and its links.
  const int m = device ? n + 1 : n;
  const bool cavity = registry.vent_gap_position >= 0;
  const int unknowns = m + (cavity ? 1 : 0);
  if (unknowns > kOrder) {
    stop(who + "the panes, the device layer and the cavity air make " + std::to_string(unknowns) +
         " layers, at most " + std::to_string(kOrder) + " fit");
  }
  const auto link = [&](int gap, int at) {
    if (caseData.convection != nullptr) gap_conductance(registry, tables, gap, j, at, *caseData.convection);
    else gap_conductance(registry, tables, gap, j, at);
  };
  if (!device) {
    for (int g = 1; g <= n - 1; ++g) link(g, g);
  } else {
    for (int g = 1; g <= c - 2; ++g) link(g, g);
    if (c == n + 1) {
      link(n, n);  // the last pane to the room-side device
    } else {
      link(c - 1, c - 1);  // the device splits its gap into two links
      link(c - 1, c);
    }
    for (int g = c; g <= n - 1; ++g) link(g, g + 1);
  }

  // 4. The chain's matrix.
  System s;
  s.m(1, 1) = bc.outer_conductance;
  for (int i = 1; i <= m - 1; ++i) {
    const float g = w.layer_coupling[static_cast<std::size_t>(i)];
    s.m(i, i) += g;
    s.m(i + 1, i + 1) += g;
    s.m(i, i + 1) = -g;
    s.m(i + 1, i) = -g;
  }

  // 5. The room side of the window.
  const auto& t = w.layer_temperature;
  const bool roomDevice = device && c == m;
  float hm = 0.0f, sm = 0.0f;  // the innermost layer to the room
  float hp = 0.0f, sp = 0.0f;  // the last pane behind a room-side device
  if (!roomDevice) {
    // The room-facing emissivity of the last pane: its back, or its front when turned.
    const auto last = static_cast<std::size_t>(n);
    const GlassType& glass = tables.glass.at(static_cast<std::size_t>(type.layer_glass[last]));
    const float e = type.layer_turned[last] != 0 ? glass.emissivity_front : glass.emissivity_back;
    const float tmK = fahrenheit_to_kelvin(t[static_cast<std::size_t>(m)]);
    const float hr = e * kStefanBoltzmannSi * cube_sum(tradK, tmK);
    hm = hr * area + bc.room_convection;
    sm = bc.room_convection * bc.air_temperature + hr * area * bc.radiant_temperature;
    s.m(m, m) += hm;
    if (device && c > 1 && c < m) {  // the panes on either side of a device between them
      s.m(c - 1, c - 1) += w.device_bypass;
      s.m(c + 1, c + 1) += w.device_bypass;
      s.m(c - 1, c + 1) = -w.device_bypass;
      s.m(c + 1, c - 1) = -w.device_bypass;
    }
  } else {
    const float f2 = w.neighbour_exchange[1];
    const float f3 = w.neighbour_exchange[2];
    const float tpK = fahrenheit_to_kelvin(t[static_cast<std::size_t>(m - 1)]);
    const float tdK = fahrenheit_to_kelvin(t[static_cast<std::size_t>(m)]);
    const float hrp = f3 * kStefanBoltzmannSi * cube_sum(tpK, tradK);
    const float hrd = f2 * kStefanBoltzmannSi * cube_sum(tradK, tdK);
    float hcp = 0.0f, hcd = 0.0f;
    if (caseData.vent_gap_flag == 1) {
      hcp = 2.0f * std::pow(std::fabs(tpK - tairK), 0.3f);
      hcd = 2.0f * std::pow(std::fabs(tdK - tairK), 0.3f);
    }
    hp = (hrp + hcp) * area;
    sp = (hrp * bc.radiant_temperature + hcp * bc.air_temperature) * area;
    s.m(m - 1, m - 1) += hp;
    hm = (hrd + hcd) * area + bc.room_convection;
    sm = bc.room_convection * bc.air_temperature + (hrd * bc.radiant_temperature + hcd * bc.air_temperature) * area;
    s.m(m, m) += hm;
  }

  // 6. Right-hand side: absorbed solar heat, the outdoor side, the room side.
  for (int i = 1; i <= m; ++i) s.rhs(i) = w.layer_absorbed[static_cast<std::size_t>(i)];
  s.rhs(1) += bc.outer_source;
  s.rhs(m) += sm;
  if (roomDevice) s.rhs(m - 1) += sp;

  // 8. The air of a ventilated cavity as the last unknown.
  const int air = m + 1;
  if (cavity) {
    const int q = registry.vent_gap_position_now;
    const int pos = registry.vent_gap_position;
    const int extra = device && pos >= 1 && pos + 1 == c ? 2 : 1;  // a device just behind the cavity
    if (q < 1 || q + extra > m) {
      stop(who + "the ventilated cavity after layer " + std::to_string(q) + " does not lie between two of its " +
           std::to_string(m) + " layers");
    }
    const float vc = w.vent_coupling[kVentToInflow];
    s.m(air, air) = vc;
    s.rhs(air) = vc * bc.outdoor_temperature;
    for (int u = 0; u <= extra; ++u) {
      const float h = w.vent_coupling[kVentToFirstLayer + static_cast<std::size_t>(u)];
      s.m(q + u, q + u) += h;
      s.m(air, air) += h;
      s.m(q + u, air) = -h;
      s.m(air, q + u) = -h;
    }
  }

  // 9. Solve; the solution becomes the layer temperatures.
  const std::array<float, kOrder> x = solve(s, unknowns, who);
  for (int i = 1; i <= unknowns; ++i) {
    w.layer_temperature[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i - 1)];
  }
  if (cavity) w.vent_air_temperature = x[static_cast<std::size_t>(air - 1)];

  // 10. Results.
  auto result_of = [&](const std::array<float, kOrder>& y) {
    BalanceResult out;
    out.outer_temperature = y[0];
    out.equivalent_temperature = troom + (hm * y[static_cast<std::size_t>(m - 1)] - sm) / hs;
    if (roomDevice) out.equivalent_temperature += (hp * y[static_cast<std::size_t>(m - 2)] - sp) / hs;
    return out;
  };

  // 11. A facade of another height: the layers solved again with the cavity
  // air fixed at the airflow's temperature for the chosen reference height.
  const WindowStateSettings& set = registry.settings;
  if (cavity && registry.vent_gap_position >= 1 && set.vent_use_given_height == 1 && set.vent_reference_height >= 1) {
    const float fixedAir = set.vent_reference_height == 1 ? w.vent_air_high : w.vent_air_low;
    System layers = s;
    for (int i = 1; i <= m; ++i) layers.rhs(i) -= fixedAir * s.m(air, i);
    return result_of(solve(layers, m, who));
  }
  return result_of(x);
}

}  // namespace glazeprops
