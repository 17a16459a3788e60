// The hourly energy-balance listing of the detailed-print days: the
// balance terms of every surface side and the air balance of each volume.
#include "vak/vak.h"

#include "enginelib/window_registry.h"

#include <cmath>

namespace vak {

using enginelib::EngineRun;
using fortio::formatF;
using fortio::formatI;

// Refreshes rad, qTerm, conv and cond of each side from the current node temperatures.
// print_energy_balance reads these fields, so this pass has to come first for the same hour. Each
// term counts positive when heat flows into the surface, and the values stay in Btu/h until they
// are printed.
void surface_balance_terms(Model& m) {
  for (int v = 1; v <= m.nv; ++v) {
    const Volume& vol = volume(m, v);
    const int n = static_cast<int>(vol.sides.size());
    const float tair = m.T[static_cast<std::size_t>(v)];
    for (int k = 1; k <= n; ++k) {
      const int s = vol.sides[static_cast<std::size_t>(k - 1)];
      Side& sd = side(m, s);
      const Wall& w = wall(m, wall_of(s));
      if (w.kind == kKindOpening) continue;
      const float ts = m.T[static_cast<std::size_t>(sd.node)];
      float rad = 0.0f;
      for (int j = 1; j <= n; ++j) {
        const int o = vol.sides[static_cast<std::size_t>(j - 1)];
        // Positions and side numbers are different things here: hrAt takes the places k and j in
        // the volume's surface list, side() takes the global number o. The surface itself and
        // openings exchange no radiation and drop out of the sum.
        if (o == s || wall(m, wall_of(o)).kind == kKindOpening) continue;
        rad += vol.hrAt(k, j) * (m.T[static_cast<std::size_t>(side(m, o).node)] - ts);
      }
      sd.rad = rad;
      sd.qTerm = sd.Q;
      sd.conv = (tair - ts) * sd.hA;
      // The model's window takes conduction and absorbed sun from the window registry, which
      // replaces the sd.Q stored in qTerm just above.
      if (is_transparent(w.kind) && m.registry.window_count >= 1 && m.windowWall == wall_of(s)) {
        const auto st = enginelib::window_side_state(m.registry, *m.tables, wall_of(s), s);
        sd.cond = st.flux;
        sd.qTerm = st.absorbed;
      } else {
        // The node behind the side: the wall's first or last internal node,
        // or the other side's node.
        float tb;
        // number_nodes lays a massive wall out as first node, mu internal nodes, second node. With
        // firstNode 10 and mu 3 the internal nodes are 11 to 13 and secondNode is 14, so the odd
        // side conducts to 11 and the even side to 13.
        if (w.kind == kKindMassive && w.mu > 0)
          tb = m.T[static_cast<std::size_t>(s % 2 == 1 ? w.firstNode + 1 : w.secondNode - 1)];
        else
          tb = m.T[static_cast<std::size_t>(side(m, s % 2 == 1 ? s + 1 : s - 1).node)];
        // The second index is 0 for an odd side and 1 for an even one, the order in which
        // surface_conductances fills the pair. The first index selects the values without (0) or
        // with (1) movable insulation resistance.
        const float c = w.conductance[static_cast<std::size_t>(m.insulationState)][static_cast<std::size_t>((s + 1) % 2)];
        sd.cond = (tb - ts) * c;
      }
    }
  }
}

namespace {

const char* fluidName(int fluid) {
  switch (fluid) {
    case kAir: return " AIR  ";
    case kWater: return "WATER ";
    case kRocks: return "ROCKS ";
    default: return "      ";
  }
}

std::string w10(float btu) { return formatF(btu * kBtuhToW, 10, 1); }

}  // namespace

// Prints one block per volume for the hour in m.hour, from the terms surface_balance_terms has
// left in the sides and from the loads held by the volume. It changes nothing in the model.
void print_energy_balance(EngineRun& run, Model& m) {
  const std::string dashes = "  " + std::string(79, '-');
  const auto& rec = m.climate.record[static_cast<std::size_t>(m.hour - 1)];
  for (int v = 1; v <= m.nv; ++v) {
    const Volume& vol = volume(m, v);
    // The key to the columns appears once a day, ahead of the first volume in hour 1.
    if (v == 1 && m.hour == 1) {
      run.listing("");
      run.listing("     Code to interpret columns in table for surface balance :");
      run.listing("     Column 1- surface number in the local counter");
      for (const char* t : {"2- 4th power radiation gain         ", "3- solar and other external radiation absorbed",
                            "4- total radiation absorbed          ", "5- total convection gain   ",
                            "6- total conduction gain   ", "7- energy balance (ideally=0)"})
        run.listing(std::string(12, ' ') + t);
      run.listing(std::string(12, ' ') + "8- surface temperature " + "(DEG C)");
      run.listing("");
      run.listing("     Energy rates are measured in WATTS ");
      run.listing("");
    }
    run.listing("");
    run.listing("");
    run.listing(std::string(22, ' ') + "SURFACE BALANCES");
    run.listing(" ");
    run.listing(" ENERGY BALANCE FOR VOL" + formatI(v, 2) + " HR" + formatF(static_cast<float>(m.hour), 3, 0) + " DAY" +
                formatI(m.dayOfMonth, 3) + " MONTH" + formatI(m.month, 3));
    run.listing("       SPACE" + formatI(v, 2) + " TEMPERATURE " + formatF(to_celsius(m.T[static_cast<std::size_t>(v)]), 10, 1));
    run.listing("");
    // Outdoor conditions are common to the volumes, so they stand under the first one only.
    if (v == 1) {
      run.listing("");
      run.listing(" AMBIENT AIR TEMPERATURE =" + formatF(to_celsius(rec[kClimateOutdoorF]), 5, 1) + " DEG C");
      run.listing(" SKY TEMPERATURE         =" + formatF(to_celsius(rec[kClimateSkyF]), 5, 1) + " DEG C");
      std::string unit = " WATT/SQM";
      unit.resize(17, ' ');
      run.listing(" DIRECT NORMAL INSOLATION=" + formatF(m.directNormal * kWm2PerBtu, 8, 1) + unit);
      run.listing("");
    }
    run.listing(std::string(22, ' ') + "================");
    run.listing("    1       2        3       4(RAD)      5(CONV)   6(COND)     7(BAL)     8(TEMP)");
    run.listing(dashes);
    float sRad = 0, sQ = 0, sTot = 0, sConv = 0, sCond = 0, sBal = 0, sIncident = 0;
    const int n = static_cast<int>(vol.sides.size());
    for (int k = 1; k <= n; ++k) {
      const int s = vol.sides[static_cast<std::size_t>(k - 1)];
      const Side& sd = side(m, s);
      // Incident radiation is added before openings are skipped, so what falls on an opening
      // counts in the total and in the albedo below, though the opening gets no row.
      sIncident += sd.incident;
      if (wall(m, wall_of(s)).kind == kKindOpening) continue;
      const float tot = sd.rad + sd.qTerm;
      // With every term counted into the surface, a converged solution leaves this sum near zero;
      // a large value points to the surface that is out of balance.
      const float bal = sd.conv + sd.cond + tot;
      sRad += sd.rad;
      sQ += sd.qTerm;
      sTot += tot;
      sConv += sd.conv;
      sCond += sd.cond;
      sBal += bal;
      run.listing("  " + formatI(k, 3) + w10(sd.rad) + w10(sd.qTerm) + "  " + w10(tot) + w10(sd.conv) + w10(sd.cond) +
                  w10(bal) + " " + formatF(to_celsius(m.T[static_cast<std::size_t>(sd.node)]), 10, 1));
    }
    run.listing(dashes);
    run.listing("");
    run.listing("  SUM" + w10(sRad) + w10(sQ) + "  " + w10(sTot) + w10(sConv) + w10(sCond) + w10(sBal));
    run.listing(dashes);
    // The two solar totals are printed as stored, without the Btu/h to W factor that w10 applies.
    run.listing(" " + std::string(5, ' ') + "Total radiation falling on outer surfaces of type 2-4,6" +
                formatF(vol.solarOuter, 10, 1));
    run.listing(" " + std::string(5, ' ') + "Total radiation entering space " + formatI(v, 3) +
                formatF(vol.solarTransmitted, 10, 1));
    run.listing(dashes);
    run.listing("");
    run.listing("");
    run.listing(std::string(22, ' ') + " SPACE  BALANCE ");
    run.listing(std::string(22, ' ') + "================");
    run.listing("");
    run.listing(std::string(15, ' ') + w10(sIncident) + " IS THE TOTAL EXTERNAL RADIATION ENTERING THE SPACE");
    // The share of incident radiation not absorbed by the listed surfaces: 1000 incident and 800
    // absorbed give 20 percent. At night the incident sum is zero, and the test avoids dividing by
    // it.
    const float albedo = sIncident > 0.0f ? 100.0f - 100.0f * sQ / sIncident : 0.0f;
    run.listing(" FOR AN ALBEDO " + formatF(albedo, 10, 1) + " PERCENT");

    const float tv = m.T[static_cast<std::size_t>(v)];
    const bool water = vol.fluid == kWater;
    // Node nodeCount + 1 holds the outdoor air temperature. The flow is positive when it warms the
    // volume, and a water volume exchanges no air.
    const float outside = water ? 0.0f : (m.T[static_cast<std::size_t>(m.nodeCount + 1)] - tv) * vol.outdoorConductance;
    const std::string ind(8, ' ');
    run.listing("");
    run.listing(ind + "CONVECTION FROM WALLS" + ind + w10(-sConv));
    run.listing(ind + "AIR EXCHANGE WITH THE OUTSIDE" + w10(outside));
    float exchanges = outside;
    for (int u = 1; u <= m.nv; ++u) {
      if (u == v) continue;
      const Volume& vu = volume(m, u);
      // adv[u][v] is the exchange from u into v, so a warmer u gives a positive gain. If either
      // volume holds water the exchange is zero, but its line is still printed.
      const float x = (water || vu.fluid == kWater)
                          ? 0.0f
                          : (m.T[static_cast<std::size_t>(u)] - tv) * m.adv[static_cast<std::size_t>(u)][static_cast<std::size_t>(v)];
      exchanges += x;
      run.listing(ind + "AIR EXCHANGE WITH SPACE" + formatI(u, 3) + "   " + w10(x) + "  (FILLED WITH" + fluidName(vu.fluid) + ")");
    }
    const std::string gap(12, ' ');
    run.listing(ind + "AUXILIARY HEATING" + gap + w10(vol.heating));
    run.listing(ind + "AUXILIARY COOLING" + gap + w10(vol.cooling));
    run.listing(ind + "INTERNAL HEAT    " + gap + w10(vol.internalLoad));
    // sConv was summed as heat into the surfaces, so it is subtracted to become a gain of the
    // volume. Heating, cooling and internal load enter with the signs they carry.
    run.listing(ind + "NET STORED       " + gap + w10(vol.heating + vol.cooling + vol.internalLoad - sConv + exchanges));
  }
}

}  // namespace vak
