// The state of one VUNA run, shared by the frame, the hourly sun work and
// the daily summary.
#pragma once

#include "enginelib/blind_optics.h"
#include "enginelib/deep_copy_ptr.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/insolation_file.h"
#include "enginelib/run.h"
#include "enginelib/shading_geometry.h"
#include "enginelib/window_registry.h"
#include "enginelib/window_state.h"
#include "enginelib/work_crew.h"
#include "vuna/vuna.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace vuna::detail {

// File units of the run; the listing is unit 6.
inline constexpr int kGeometryUnit = 17;    // 7.dat
inline constexpr int kInsolationUnit = 19;  // 9.dat
inline constexpr int kSiteUnit = 13;        // dat3.dat
inline constexpr int kComfortUnit = 25;     // Kmfrtbas.DAT

// Everything of the state but the sunlit areas (State below).
struct StateData {
  StateData();

  // Input.
  Site site;
  enginelib::SideGeometryFile geometry;  // 7.dat
  int comfortVolume = -2;
  // VAK runs the case without sun (DAT4.DAT's no-sun flag): nothing is lit,
  // and the sunlit areas are found only for the listing's tables.
  bool withoutSun = false;
  std::array<float, 6> siteDates{};  // DAT3.DAT's period dates as read
  PeriodDates period;                // their whole parts
  bool readCurtains = false;         // a wall of 7.dat has a curtain: DAT3.DAT holds a schedule per month
  std::vector<float> volumes;            // ft3, [v - 1]
  std::vector<int> kept;                 // kept side numbers

  // The window model and the shading module.
  enginelib::UncopiedPtr<enginelib::GlazingTables> tables;  // 90 MB: a copy of the state holds none
  enginelib::DeepCopyPtr<enginelib::BlindLayerTables> blinds;
  enginelib::DeepCopyPtr<enginelib::ShadingGeometry> shading;
  enginelib::WindowRegistry registry;
  enginelib::WindowStateBlock windowState;
  int deviceKind = 0;                    // between-pane or interior device: 0 none, 1 venetian blind, 2 other
  std::vector<bool> registered;          // [w - 1]: the wall is a window of the window model
  std::vector<int> deviceCode;           // [s - 1]: the shading module's device code of the side, 0 none

  // The month.
  enginelib::CurtainSchedule curtain;

  // The representative day, hour by hour.
  DaySun day;
  enginelib::InsolationDayGroup out;     // sides, sun, cos-altitude, optics, layers, D9, D10
  std::vector<std::array<float, kHours>> cosi;  // [s - 1][h - 1]
  enginelib::HourValues cosdev{};        // cosine on the exterior device handled last in the hour
  std::vector<float> ton, toff;          // [w - 1], the current hour
  // The hours of the day whose sunlit areas are still to be found, and the
  // threads that find them.
  struct PendingAreas {
    int h0 = 0;
    std::vector<SidePass> pass;
    Vec3 sun{};
    std::vector<float> cosi, on, off;  // [s - 1]
  };
  std::vector<PendingAreas> pending;
  enginelib::UncopiedPtr<enginelib::WorkCrew> crew;  // a copy of the state has no threads

  int sides() const { return static_cast<int>(geometry.body.sides.size()); }
  int walls() const { return static_cast<int>(geometry.body.walls.size()); }
};

struct State : StateData {
  // The sunlit areas of the sides (prepare_day_tables makes them); they
  // refer to the state's own geometry, so a copy points its own at its copy.
  std::optional<SunlitAreas> areas;

  State() = default;
  State(const State& o) : StateData(o), areas(o.areas) {
    if (areas) areas->refer_to(geometry.body.sides);
  }
  State& operator=(const State& o) {
    if (this == &o) return *this;
    StateData::operator=(o);
    areas = o.areas;
    if (areas) areas->refer_to(geometry.body.sides);
    return *this;
  }
};

// The day's constants; COSDEV cleared.
void day_setup(State& st, int dayOfYear);

// The sun of hour h, its comfort line, and the insolated areas and optics
// of the hour; the sunlit areas of the sides are left to day_areas.
void sun_hour(enginelib::EngineRun& run, State& st, int hour);

// The sunlit areas of the hours sun_hour left, shared among the crew's
// threads (each hour on one thread, as it would be alone).
void day_areas(State& st);

// The listing tables (on the month's first representative day) and the day
// group of 9.dat.
void daily_summary(enginelib::EngineRun& run, State& st, int quarterCounter);

}  // namespace vuna::detail
