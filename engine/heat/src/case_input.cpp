// The case input dat4.dat: the general records, the output selection, and
// per volume the furniture, the forced ventilation and, after the last
// volume, the moveable insulation.
#include "vak/vak.h"

#include "enginelib/checked_int.h"
#include "enginelib/window_registry.h"

#include <algorithm>
#include <cmath>

namespace vak {

using enginelib::EngineRun;
using fortio::RecordWriter;

namespace {

constexpr int kMaxWarmupDays = 99;
constexpr double kMinParameter = 0.01;  // m2K/W, W/m2K
constexpr double kMaxParameter = 999.0;
constexpr double kMaxFanCapacityLs = 1500.0;
// Furniture: beyond these the furniture terms lose their meaning.
constexpr double kMaxFurnitureMassKg = 1.0e6;
constexpr double kMaxFurnitureSurfacePerMass = 1000.0;

void put(EngineRun& run, const RecordWriter& w) {
  for (const auto& r : w.records()) run.listing(r);
}

void line(EngineRun& run, std::string_view text) { run.listing(text); }

// A free-format value read as a real and truncated: the flags of the input
// may carry a fraction ("1.0").
int truncated(EngineRun& run, fortio::ListReader& in, std::string_view what) {
  const float value = in.readReal();
  return enginelib::to_int(value, enginelib::line_of(run.units, kDat4Unit) + ": " + std::string(what));
}

// A free-format whole number that must lie from `low` to `high`.
int truncatedIn(EngineRun& run, fortio::ListReader& in, std::string_view what, int low, int high) {
  const int value = truncated(run, in, what);
  return enginelib::in_range(value, low, high, enginelib::line_of(run.units, kDat4Unit) + ": " + std::string(what));
}

float fixedReal(EngineRun& run, int width, int decimals) {
  auto f = run.units.readFields(kDat4Unit);
  return f.readReal(width, decimals);
}

// A fixed-column real of dat4.dat taken as a whole number (toward zero).
int fixedWhole(EngineRun& run, int width, int decimals, std::string_view what) {
  const float value = fixedReal(run, width, decimals);
  return enginelib::to_int(value, enginelib::line_of(run.units, kDat4Unit) + ": " + std::string(what));
}

}  // namespace

void read_record1(EngineRun& run, Model& m) {
  auto in = run.units.list(kDat4Unit);
  // The two schemes the node solver has; any other type would leave the
  // solver without a scheme.
  const float solutionType = in.readReal();
  if (solutionType != 2.0f && solutionType != 4.0f)
    throw fortio::Error(fortio::Error::Kind::BadValue,
                        enginelib::line_of(run.units, kDat4Unit) + ": solution type " +
                            enginelib::shortest_text(solutionType) +
                            ", must be 2 (coefficients each time step) or 4 (coefficients each iteration pass)");
  m.settings.solutionType = static_cast<int>(solutionType);
  // Both switches are on above 0 and off at 0 or below.
  m.settings.noSun = truncated(run, in, "sun switch");
  m.settings.fixedOutdoor = truncated(run, in, "fixed outdoor temperature switch");
  m.settings.fixedOutdoorC = in.readReal();
  in.end();

  // The site form's range of the fixed outdoor temperature, when it is used.
  if (m.settings.fixedOutdoor > 0)
    enginelib::real_in_range(m.settings.fixedOutdoorC, -70.0, 70.0,
                             enginelib::line_of(run.units, kDat4Unit) + ": fixed outdoor temperature");
}

void read_identifier(EngineRun& run, Model& m) {
  auto rec = run.units.readRecord(kDat4Unit);
  if (!rec)
    throw fortio::Error(fortio::Error::Kind::EndOfFile, run.units.fileOf(kDat4Unit).string() + ": no identifier record after line " +
                                                            std::to_string(run.units.recordNumber(kDat4Unit)));
  m.settings.identifier = fortio::formatA(*rec, 10);
  line(run, "     This run of TORVE-NVX uses data from " + m.settings.identifier);
}

void read_records4to6(EngineRun& run, Model& m) {
  {
    auto in = run.units.list(kDat4Unit);
    m.settings.skyFlag = truncatedIn(run, in, "sky radiation switch", 0, 1);
    in.end();
  }
  // The general-parameters form takes 1 to 99 loops of the first day; 0 runs
  // no warm-up. A count beyond that would run the first day for hours.
  m.settings.warmupDays = fixedWhole(run, 10, 2, "warm-up days");
  enginelib::in_range(m.settings.warmupDays, 0, kMaxWarmupDays,
                      enginelib::line_of(run.units, kDat4Unit) + ": warm-up days");
  // 2 hourly results, 1 detailed print of a day per quarter, any other
  // value the monthly and run summaries only.
  m.settings.printOption = fixedWhole(run, 10, 2, "print option");
  line(run, "");
  RecordWriter w;
  w.lit("     Solar angles calculated ").i(4, 2).lit(" times per month");
  put(run, w);
  line(run, "");
  line(run, m.settings.skyFlag == 1 ? "     Longwave sky radiation not included in heat balance "
                                    : "     Longwave sky radiation included in heat balance ");
}

void read_record7(EngineRun& run, Model& m) {
  auto& s = m.settings;
  {
    auto in = run.units.list(kDat4Unit);
    s.groundResistance = in.readReal();
    s.exteriorFilm = in.readReal();
    s.interiorFilm = in.readReal();
    s.groundReflectivity = in.readReal();
    in.end();
  }
  s.groundResistanceRecord = enginelib::line_of(run.units, kDat4Unit);
  // The general-parameters form's ranges; a negative interior coefficient
  // asks for it to be calculated.
  const std::string& at = s.groundResistanceRecord;
  enginelib::real_in_range(s.groundResistance, kMinParameter, kMaxParameter, at + ": ground heat resistance");
  enginelib::real_in_range(s.exteriorFilm, kMinParameter, kMaxParameter, at + ": exterior film coefficient");
  if (s.interiorFilm >= 0.0f)
    enginelib::real_in_range(s.interiorFilm, kMinParameter, kMaxParameter, at + ": interior film coefficient");
  enginelib::real_in_range(s.groundReflectivity, 0.0, 1.0, at + ": ground reflectivity");
  auto echo = [&](std::string_view text, float value, std::string_view unit) {
    line(run, "");
    RecordWriter w;
    w.lit("    ").lit(text).f(value, 7, 2).lit(unit);
    put(run, w);
  };
  echo(" Ground heat resistance : ", s.groundResistance, " m2K/W");
  echo(" Ground visible reflectivity : ", s.groundReflectivity, "");
  if (s.skyFlag == 0) {
    s.exteriorFilm = std::max(s.exteriorFilm, 7.0f);
    echo(" Exterior convective part of film coeff. : ", s.exteriorFilm, " W/m2K");
  } else {
    echo(" Exterior convective film coeff. : ", s.exteriorFilm, " W/m2K");
  }
  if (s.interiorFilm >= 0.0f) {
    echo(" Interior convective film coeff. : ", s.interiorFilm, " W/m2K");
  } else {
    line(run, "");
    line(run, "     Interior convective film coeff. is calculated  ");
  }
}

void read_output_selection(EngineRun& run, Model& m) {
  auto& s = m.settings;
  s.outputCode.fill(0);
  {
    auto in = run.units.list(kDat4Unit);
    // The code table holds one code per volume; 0 0 asks for no hourly output.
    s.firstOutputVolume = truncatedIn(run, in, "first output volume", 0, kMaxVolumes);
    s.lastOutputVolume = truncatedIn(run, in, "last output volume", -kMaxVolumes, kMaxVolumes);
    if (s.lastOutputVolume < 0) {
      const int last = -s.lastOutputVolume;
      for (int v = s.firstOutputVolume; v <= last; ++v) {
        // Its last six digits name the quantities; digits above them, the
        // digits 7 to 9 and a code of 0 or below name none.
        const int code = truncated(run, in, "output code of volume " + std::to_string(v));
        if (v >= 1 && v <= kMaxVolumes) s.outputCode[static_cast<std::size_t>(v)] = code;
      }
    } else if (s.lastOutputVolume >= s.firstOutputVolume) {
      for (int v = std::max(s.firstOutputVolume, 1); v <= std::min(s.lastOutputVolume, kMaxVolumes); ++v)
        s.outputCode[static_cast<std::size_t>(v)] = 12;
    }
    in.end();
  }
  // One digit per volume: 1 writes the volume to the surface-temperature
  // files, any other digit does not.
  auto f = run.units.readFields(kDat4Unit);
  s.surfaceSelectRecord = enginelib::line_of(run.units, kDat4Unit);
  for (int v = 1; v <= kMaxVolumes; ++v) s.surfaceSelect[static_cast<std::size_t>(v)] = f.readInt(1);
}

// ------------------------------------------------------------ per volume

void furniture_values(EngineRun& run, Model& m, int v, float massKg, float surfacePerMassM2Kg) {
  Volume& vol = volume(m, v);
  vol.hasFurniture = true;
  vol.furnitureMassLb = massKg * 2.205f;
  vol.furnitureSurfacePerMass = surfacePerMassM2Kg * 4.8816f;
  const float x = 26.0f * vol.furnitureSurfacePerMass;
  float g = x / 6.0f;
  float h;
  if (g >= 1.0f) {
    h = 1.5f * g - 0.5f / g;
  } else {
    g = 1.0f;
    h = (x - 2.0f) * 0.25f;
    if (h <= 0.0f) h = 0.1f;
  }
  vol.furnitureCoefficient = std::cbrt(0.72f) * 0.0097608f * std::sqrt((2.0f / g + 2.0f) * 0.076f / 123600.0f) *
                             (h * vol.furnitureMassLb / 26.0f);
  vol.furnitureCapacityFactor = 1.0f / (vol.furnitureMassLb * 0.6f);
  if (vol.volume <= 0.0f) {
    line(run, "                    ----- STOP 601 -----");
    line(run, "");
    RecordWriter w;
    w.lit("  THE VOLUME OF FURNITURE IN SPACE ").i(v, 1).lit(" IS GREATER THAN THE").slash().lit("  VOLUME OF THAT SPACE");
    put(run, w);
    enginelib::stop(" " + enginelib::line_of(run.units, kDat4Unit) + ": furniture of volume " + std::to_string(v) +
                        ": the volume of furniture in space " + std::to_string(v) +
                        " is greater than the volume of that space",
                    601);
  }
  vol.airCapacityFactor = 0.37f / (vol.volume * kAirCapacity);
}

namespace {

// A fixed-column real of dat4.dat that must lie from `low` to `high`.
float fixedRealIn(EngineRun& run, int width, int decimals, std::string_view what, double low, double high) {
  const float value = fixedReal(run, width, decimals);
  return enginelib::real_in_range(value, low, high, enginelib::line_of(run.units, kDat4Unit) + ": " + std::string(what));
}

// A fixed-column real that must lie above 0 and at most `high`: a divisor.
float fixedPositive(EngineRun& run, int width, int decimals, std::string_view what, double high) {
  const float value = fixedReal(run, width, decimals);
  const std::string at = enginelib::line_of(run.units, kDat4Unit) + ": " + std::string(what);
  if (value == 0.0f) throw fortio::Error(fortio::Error::Kind::BadValue, at + " 0 must be above 0");
  return enginelib::real_in_range(value, 0.0, high, at);
}

void readFurniture(EngineRun& run, Model& m, int v) {
  Volume& vol = volume(m, v);
  // The case form writes -1 (no furniture); 0.5 and above asks for it.
  const float flag = fixedReal(run, 10, 2);
  if (flag < 0.5f) return;
  // A refused furniture record also names the flag that asked for it: a
  // flag written where none was meant makes the records after it be read
  // as furniture.
  const std::string ofVolume = " of volume " + std::to_string(v) + " (furniture asked for by the flag " +
                               enginelib::shortest_text(flag) + " of line " +
                               std::to_string(run.units.recordNumber(kDat4Unit)) + ")";
  const float surfacePerMass =
      fixedPositive(run, 12, 6, "furniture surface per mass (m2/kg)" + ofVolume, kMaxFurnitureSurfacePerMass);
  const float mass = fixedPositive(run, 10, 2, "furniture mass (kg)" + ofVolume, kMaxFurnitureMassKg);
  if (vol.fluid != kAir) return;  // read, not used: only air-filled volumes hold furniture
  line(run, "");
  line(run, "");
  RecordWriter w;
  w.x(7).lit("VOLUME").i(v, 2).lit(" HAS ").f(mass, 10, 0).lit(" KGS ").lit("OF FURNITURE").lit(", WITH SURF/MASS= ");
  w.f(surfacePerMass, 12, 6).lit(" SQM/KG");
  put(run, w);
  furniture_values(run, m, v, mass, surfacePerMass);
}

void echoFan(EngineRun& run, const Model& m, int v, int i, float capacityLs) {
  const int nf = m.nf;
  const float shown = std::fabs(capacityLs);
  RecordWriter w;
  if (volume(m, v).fluid == kRocks) {
    if (i != nf) return;
    w.x(5).lit("The fan connecting the rockbed (space").i(v, 3).lit(") and the outside (space").i(nf, 3);
    w.lit(") has the capacity of").f(shown, 6, 0).lit(" L/S");
  } else if (i == nf) {
    if (capacityLs >= 0.0f) w.x(6).lit("Forced ventilation from the outside to space ").i(v, 2);
    else w.x(6).lit("Forced ventilation from space ").i(v, 2).lit(" to the outside");
    w.lit(" has the capacity of ").f(shown, 6, 0).lit(" L/S");
  } else {
    const int from = capacityLs > 0.0f ? i : v, to = capacityLs > 0.0f ? v : i;
    w.x(6).lit("Forced ventilation from space ").i(from, 2).lit(" to space ").i(to, 2);
    w.lit(" has the capacity of ").f(shown, 9, 0).lit(" L/S");
  }
  put(run, w);
}

void readFans(EngineRun& run, Model& m, int v) {
  line(run, "");
  // 1: every fan has the default capacity; any other mode: the capacities follow.
  const int mode = fixedWhole(run, 10, 2, "fan mode of volume " + std::to_string(v));
  const bool used = volume(m, v).fluid != kWater;
  for (int i = v + 1; i <= m.nf; ++i) {
    // Every volume carries one record per later space; a water-filled
    // volume's records are read and not used. The forced-ventilation form
    // takes flows of -1500 to 1500 l/s.
    const float capacity =
        mode == 1 ? 500.0f * kLitresPerCfm
                  : fixedRealIn(run, 10, 2,
                                "fan capacity (l/s) between space " + std::to_string(v) + " and space " + std::to_string(i),
                                -kMaxFanCapacityLs, kMaxFanCapacityLs);
    if (!used) continue;
    echoFan(run, m, v, i, capacity);
    m.pairCapacity[static_cast<std::size_t>(v)][static_cast<std::size_t>(i)] = capacity / kLitresPerCfm * 60.0f;
    m.pairCapacityLine[static_cast<std::size_t>(v)][static_cast<std::size_t>(i)] =
        mode == 1 ? 0 : run.units.recordNumber(kDat4Unit);
  }
}

void readMoveableInsulation(EngineRun& run, Model& m) {
  line(run, "");
  {
    RecordWriter w;
    w.x(5).lit("There are ").i(m.insulatedWalls, 3).lit(" walls with").x(1).lit("moveable insulation");
    put(run, w);
  }
  if (m.insulatedWalls <= 0) return;
  // 1 the defaults, 0 one record for all walls, any other mode one record
  // per insulated wall.
  const int mode = fixedWhole(run, 10, 2, "moveable-insulation mode");
  auto assign = [&](int w, float emissivity, float resistanceSi, float transmission) {
    Wall& wl = wall(m, w);
    wl.insEmissivity = emissivity;
    wl.insTransmission = transmission;
    wl.insResistance = resistanceSi / kResistanceToImperial;
    wl.insConductance = wl.insResistance > 0.0f ? 1.0f / wl.insResistance : 0.0f;
    if (is_transparent(wl.kind) && wl.insulated == 1 && m.registry.window_count >= 1 && w == m.windowWall) {
      // The insulation as an additional inner layer of the window.
      enginelib::set_window_extra_layer(run, m.registry, *m.tables, w, 2, wl.insConductance, transmission, emissivity, emissivity, emissivity, emissivity);
    }
  };
  if (mode == 1) {
    RecordWriter w;
    w.x(5).lit("The default values assigned to the ").lit("moveable insulation/curtain are").slash();
    w.x(3).lit("emissivity=").f(0.3, 6, 3).slash();
    w.x(1).lit("  transmission=").f(0.0, 6, 3).slash();
    w.x(1).lit("  thermal resistance=").f(2.0 * kResistanceToImperial, 6, 2).lit(" (SQM DC)/WATT");
    put(run, w);
    return;
  }
  auto readTriple = [&](float& e, float& r, float& t) {
    auto in = run.units.list(kDat4Unit);
    e = in.readReal();
    r = in.readReal();
    t = in.readReal();
    in.end();
    const std::string at = enginelib::line_of(run.units, kDat4Unit) + ": moveable insulation ";
    enginelib::real_in_range(e, 0.0, 1.0, at + "emissivity");
    enginelib::real_in_range(r, 0.0, kMaxParameter, at + "thermal resistance (m2K/W)");
    enginelib::real_in_range(t, 0.0, 1.0, at + "transmission");
  };
  if (mode == 0) {
    float e, r, t;
    readTriple(e, r, t);
    if (e + t >= 1.0f) t = 1.0f - e;
    for (int w = 1; w <= m.nw; ++w) assign(w, e, r, t);
    RecordWriter w;
    w.x(5).lit("All moveable insulation/curtain is assigned values").slash();
    w.x(7).lit("of emissivity=").f(e, 6, 3).lit(", transmission=").f(t, 6, 3).slash();
    w.x(7).lit("and thermal resistance= ").f(r, 6, 2).lit(" (SQM DC)/WATT");
    put(run, w);
    return;
  }
  for (int wl = 1; wl <= m.nw; ++wl) {
    if (wall(m, wl).insulated != 1) continue;
    float e, r, t;
    readTriple(e, r, t);
    assign(wl, e, r, t);
    RecordWriter w;
    w.x(5).lit("The moveable insulation/curtain for wall ").i(wl, 2).lit(" has been assigned the values ").slash();
    w.x(5).lit("emissivity=").f(e, 6, 3).slash();
    w.lit("     transmission=").f(t, 6, 3).slash();
    w.x(5).lit("thermal resistance=").f(r, 6, 2).lit(" (SQM DC)/WATT");
    put(run, w);
  }
}

}  // namespace

void read_volume_input(EngineRun& run, Model& m, int v) {
  readFurniture(run, m, v);
  readFans(run, m, v);
  if (v == m.nv) readMoveableInsulation(run, m);
}

}  // namespace vak
