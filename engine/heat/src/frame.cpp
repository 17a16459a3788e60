// The program frame: run status, files, the head of the listing, the
// readers, the node numbering, the initial state, the fan check, the
// calendar loop and the end of the run.
#include "vak/vak.h"

#include "enginelib/climate.h"
#include "enginelib/comfort_base.h"
#include "enginelib/control_schedule.h"
#include "enginelib/runservices.h"
#include "enginelib/wall_network_file.h"
#include "enginelib/window_library.h"
#include "platform/paths.h"

#include <algorithm>
#include <cmath>

namespace vak {

using enginelib::EngineRun;
using fortio::RecordWriter;

int number_nodes(EngineRun& run, Model& m) {
  int n = m.nv;
  for (int w = 1; w <= m.nw; ++w) {
    Wall& wl = wall(m, w);
    if (wl.kind == kKindScreen) continue;
    wl.firstNode = ++n;
    if (wl.kind == kKindMassive) n += wl.mu;
    wl.secondNode = ++n;
  }
  if (n + 2 > kMaxNodes) {
    // The walls and their wall types come from the wall records of 8.DAT,
    // which end where its reader stopped.
    std::string walls;
    if (run.units.isConnected(kWallUnit)) {
      const long last = run.units.recordNumber(kWallUnit);
      walls = " for the walls of " + run.units.fileOf(kWallUnit).string() + ", records " +
              std::to_string(std::max(1L, last - m.nw + 1)) + "-" + std::to_string(last);
    }
    enginelib::stop(" Error : the thermal network needs " + std::to_string(n + 2) + " nodes" + walls + ", at most " +
                    std::to_string(kMaxNodes) + " are possible\n Program AK Stops ... ");
  }
  for (int w = 1; w <= m.nw; ++w) {
    Wall& wl = wall(m, w);
    side(m, 2 * w - 1).node = wl.firstNode;
    side(m, 2 * w).node = wl.secondNode;
  }
  m.nodeCount = n;
  const auto size = static_cast<std::size_t>(n + 3);
  for (auto* v : {&m.T, &m.P1, &m.P2, &m.TPrev, &m.ratio, &m.ratioPrev}) v->assign(size, 0.0f);
  build_radiant_terms(m);
  return n + 2;
}

void build_radiant_terms(Model& m) {
  for (std::size_t v = 1; v < m.volumes.size(); ++v) {
    Volume& vol = m.volumes[v];
    vol.radiant.clear();
    const int n = static_cast<int>(vol.sides.size());
    // A surface list naming a side the tables do not hold keeps the
    // point-wise sums (the room set-up refuses such a list).
    bool known = true;
    for (int s : vol.sides)
      known = known && s >= 1 && static_cast<std::size_t>(s) < m.sides.size() &&
              static_cast<std::size_t>(wall_of(s)) < m.walls.size();
    if (!known) continue;
    vol.radiant.assign(static_cast<std::size_t>(n), {});
    for (int p = 1; p <= n; ++p) {
      const int s = vol.sides[static_cast<std::size_t>(p - 1)];
      auto& terms = vol.radiant[static_cast<std::size_t>(p - 1)];
      for (int j = 1; j <= n; ++j) {
        const int other = vol.sides[static_cast<std::size_t>(j - 1)];
        if (other == s || wall(m, wall_of(other)).kind == kKindOpening) continue;
        terms.push_back({static_cast<std::uint32_t>(vol.pairAt(p, j)), static_cast<std::uint32_t>(side(m, other).node)});
      }
    }
  }
}

void initial_state(Model& m) {
  for (auto* v : {&m.T, &m.P1, &m.P2, &m.TPrev}) std::fill(v->begin(), v->end(), kStartTemperatureF);
  for (int v = 1; v <= m.nv; ++v) {
    Volume& vol = volume(m, v);
    vol.S = vol.SPrev = vol.TPrev = kStartTemperatureF;
    vol.furnitureT = vol.furnitureTPrev = kStartTemperatureF;
    vol.furnitureVolume = vol.hasFurniture ? 0.0108f * vol.volume : 0.0f;
  }
  m.climate.meanOutdoor = kStartTemperatureF;
}

void build_fan_matrix(Model& m) {
  for (auto& row : m.fanMatrix) row.fill(0.0f);
  for (int v = 1; v <= m.nv; ++v)
    for (int i = v + 1; i <= m.nf; ++i) {
      const float c = m.pairCapacity[static_cast<std::size_t>(v)][static_cast<std::size_t>(i)];
      if (c > 0.0f) m.fanMatrix[static_cast<std::size_t>(v)][static_cast<std::size_t>(i)] = c;
      else if (c < 0.0f) m.fanMatrix[static_cast<std::size_t>(i)][static_cast<std::size_t>(v)] = -c;
    }
}

// Each volume must pass on at most the air its fans bring: what the fans
// move out of a volume has to arrive there first. Air that arrives and is
// not passed on by a fan leaves to the outdoors, as the heat balance
// assumes (an outdoor supply is a supply with its exhaust). The outdoors
// itself is open and not tested.
void check_fan_balance(EngineRun& run, const Model& m) {
  (void)run;
  for (int i = 1; i <= m.nv; ++i) {
    float in = 0.0f, out = 0.0f;
    for (int j = 1; j <= m.nf; ++j) {
      in += m.fanMatrix[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      out += m.fanMatrix[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
    }
    if (out - in > 0.5f) {
      fortio::ListWriter numbers;
      numbers << "   ii, sum1, sum2 " << i << in << out;
      // The records of the capacities of the fans into and out of volume i.
      std::vector<long> lines;
      for (int j = 1; j <= m.nf; ++j) {
        const int lo = std::min(i, j), hi = std::max(i, j);
        const long line = m.pairCapacityLine[static_cast<std::size_t>(lo)][static_cast<std::size_t>(hi)];
        if (j != i && line > 0) lines.push_back(line);
      }
      std::sort(lines.begin(), lines.end());
      std::string where = run.units.fileOf(kDat4Unit).string();
      for (std::size_t k = 0; k < lines.size(); ++k)
        where += (k == 0 ? (lines.size() == 1 ? ", line " : ", lines ") : ", ") + std::to_string(lines[k]);
      enginelib::stop(" \n ** Error in inputdata for fancapacities ! \n" + numbers.record() + "\n " + where +
                      ": the fan capacities of volume " + std::to_string(i) +
                      " send out more than it gets\n \n ** Program AK Stops ... ");
    }
  }
}

void surface_conductances(Model& m) {
  for (int w = 1; w <= m.nw; ++w) {
    Wall& wl = wall(m, w);
    for (auto& st : wl.conductance) st = {0.0f, 0.0f};
    if (wl.kind == kKindOpening) continue;
    for (int state = 0; state < 2; ++state) {
      const float r = (state == 1 && wl.insulated == 1) ? wl.insResistance : 0.0f;
      auto& c = wl.conductance[static_cast<std::size_t>(state)];
      if (wl.kind == kKindMassive && wl.mu > 0) {
        const auto& t = m.wallTypes[static_cast<std::size_t>(wl.wallType - 1)];
        c[0] = wl.area * std::min(100.0f, 1.0f / (1.0f / t.HC(1) + r));
        c[1] = wl.area * std::min(100.0f, t.HC(wl.mu + 1));
      } else {
        c[0] = c[1] = wl.area * std::min(100.0f, 1.0f / (1.0f / wl.uval + r));
      }
    }
  }
}

void set_solver_scheme(Model& m) {
  auto& s = m.settings;
  if (s.solutionType == 2) s.solverScheme = (m.airExchange == 1 || m.rockVolumes > 0) ? 3 : 2;
  else if (s.solutionType == 4) s.solverScheme = 4;
  s.solverMode = 3;
  s.temperatureTolerance = 0.25f;
  s.ratioTolerance = 1.0e-5f;
}

namespace {

void openIntermediate(EngineRun& run, int unit, std::string_view name) {
  const std::string path = enginelib::work_file_path(run, name);
  if (!platform::resolve(path))
    enginelib::stop(" Error : the file " + path + " is missing (an earlier engine has not written it)");
  run.units.open(unit, path, fortio::Status::Unknown, fortio::Access::Sequential, fortio::Form::Unformatted);
}

void volumeEcho(EngineRun& run, const Model& m, int v) {
  RecordWriter w;
  run.listing("");
  switch (volume(m, v).fluid) {
    case kAir:
      w.x(5).lit("Space").i(v, 2).slash().x(6).lit("is filled with air");
      break;
    case kWater:
      w.x(5).lit("Space").i(v, 2).lit(" - is filled with water");
      break;
    default:
      w.x(5).lit("Space").i(v, 2).lit(" - is filled with rocks");
      break;
  }
  for (const auto& r : w.records()) run.listing(r);
}

}  // namespace

void vak_body(EngineRun& run) {
  auto model = std::make_unique<Model>();
  Model& m = *model;
  auto& units = run.units;

  // 1-2. Run status and the window-state input.
  if (!enginelib::startEngine(run)) enginelib::stop("", enginelib::kNotRunStatus);
  m.windowState = enginelib::read_wsstate(run);
  if (m.windowState.shading_control_mode == 2) m.controlRead = enginelib::read_control(run, m.control);
  for (int p = 1; p <= enginelib::kDevicePositions; ++p)
    if (m.windowState.device_present[static_cast<std::size_t>(p)] > 0 || m.windowState.device_id[static_cast<std::size_t>(p)] > 0)
      ++m.deviceCount;

  // 3. The pre-processors' files and the hourly results.
  openIntermediate(run, kExchangeUnit, "6.DAT");
  openIntermediate(run, kWallUnit, "8.DAT");
  openIntermediate(run, kInsolationUnit, "9.DAT");
  units.open(kVolLoadUnit, enginelib::work_file_path(run, "Vol_load.txt"), fortio::Status::Replace);

  // 4. The comfort volume and VAK's first comfort section.
  m.settings.comfortVolume = enginelib::read_dat4_header(run, kScratchUnit);
  enginelib::seek_kmfrtbas_section(run, kKmfrtbasUnit, enginelib::kmfrtbas::kVunaEnd, 0);
  units.writeRecord(kKmfrtbasUnit, enginelib::kmfrtbas::kVak1Start);
  {
    fortio::ListWriter w;
    w << m.settings.comfortVolume;
    units.writeRecord(kKmfrtbasUnit, w.record());
  }

  // 5-6. The case input and the listing.
  units.open(kDat4Unit, enginelib::work_file_path(run, "dat4.dat"), fortio::Status::Old);
  units.open(enginelib::kListingUnit, enginelib::work_file_path(run, "Vak.lis"), fortio::Status::Replace);
  enginelib::corvane_check(run, enginelib::work_folder(run));
  read_record1(run, m);

  // 7-9. Window library and climate file.
  enginelib::read_window_library(run, *m.tables, m.registry, kScratchUnit, enginelib::case_file_path(run, "wndw.lib", 2));
  if (enginelib::open_climate_file(run, kClimateUnit) != 0) enginelib::stop("");

  // 10-20. Banner and the general settings.
  m.title = enginelib::read_wall_file_title(units, kWallUnit);
  enginelib::program_banner(run, "Vak", kVersion, m.title);
  read_identifier(run, m);
  if (m.settings.solutionType == 2) {
    run.listing("");
    run.listing("     The numerical solution is of type 2: Coefficients calculated for each timestep");
  } else if (m.settings.solutionType == 4) {
    run.listing("     The numerical solution is of type 4: Coefficients calculated for each iteration pass");
  }
  enginelib::read_dat3_site(run, kScratchUnit);
  run.listing("");
  run.listing("     Climate file used : ");
  run.listing("");
  run.listing("     " + fortio::formatA(units.fileOf(kClimateUnit).string(), 130));
  if (m.settings.noSun > 0) {
    run.listing("");
    run.listing("     No solar radiation included in this simulation");
  }
  if (m.settings.fixedOutdoor > 0) {
    run.listing("");
    run.listing("     Outdoor temperature set to " + fortio::formatF(m.settings.fixedOutdoorC, 10, 2) + " \xB0" "C ");
  }
  read_records4to6(run, m);
  read_record7(run, m);
  read_output_selection(run, m);

  // 21-23. Room set-up, the shading module, the comfort sections.
  room_setup(run, m);
  enginelib::ShadingInputs inputs;
  inputs.window_state = &m.windowState;
  inputs.tables = m.tables.get();
  inputs.blinds = m.blinds.get();
  enginelib::shading_geometry(run, *m.shading, inputs, enginelib::kListingUnit, enginelib::work_folder(run));
  // The kept sides in the numbering of all sides (shading module, 9.DAT).
  const auto& assembly = m.shading->assembly;
  for (int s = 1; s <= m.ns; ++s)
    side(m, s).fullSide = static_cast<int>(assembly.size()) == m.ns ? assembly[static_cast<std::size_t>(s - 1)] : s;
  units.writeRecord(kKmfrtbasUnit, enginelib::kmfrtbas::kVak1End);
  units.writeRecord(kKmfrtbasUnit, enginelib::kmfrtbas::kVak2Start);

  // 24-26. Nodes, the per-volume input, the solver.
  const int nodes = number_nodes(run, m);
  for (int v = 1; v <= m.nv; ++v) {
    volumeEcho(run, m, v);
    if (m.settings.internalLoadsFlag > 0) {
      run.listing("");
      run.listing("      Internal loads read from file : " + fortio::formatA(m.settings.internalLoadsFile, 40));
    }
    enginelib::print_hvac_calendar(run, m.hvac, m.nv, v, enginelib::kListingUnit, {}, 0, 0,
                                   m.settings.internalLoadsFlag > 0 ? 2 : 1);
    read_volume_input(run, m, v);
  }
  set_solver_scheme(m);
  enginelib::print_node_count(run, nodes, kMaxNodes, enginelib::kListingUnit);

  // 27-29. Initial state, fans, conductances.
  initial_state(m);
  build_fan_matrix(m);
  check_fan_balance(run, m);
  surface_conductances(m);

  // 30-31. The simulation and its summary.
  calendar_loop(run, m);
  result_writer(run, m, kRunSummary);

  // 32-34. The end.
  units.writeRecord(kKmfrtbasUnit, enginelib::kmfrtbas::kVak2End);
  units.endfile(kKmfrtbasUnit);
  std::vector<int> done = {kKmfrtbasUnit, kDat4Unit};
  if (m.surfFilesOpen) done.push_back(kSurfTmpUnit);
  if (m.outerSurfOpen) done.push_back(kOuterSurfUnit);
  if (m.loadsOpen) done.push_back(kLoadsUnit);
  units.closeTogether(done);
  {
    fortio::ListWriter w;
    w << "Shading control =" << m.windowState.shading_control_mode;
    run.listing(w.record());
    if (m.windowState.shading_control_mode == 2) {
      // What controlled the device: the schedule of Control.dat, the solar
      // threshold of the control line, or both.
      const bool threshold = enginelib::has_solar_threshold(m.windowState);
      std::string controls = m.controlRead ? "the control schedule" : "";
      if (threshold) controls += (controls.empty() ? "" : " and ") + std::string("the solar threshold (W/m2)");
      fortio::ListWriter by;
      by << "Controlled by " + controls;
      if (threshold) by << m.windowState.control_values[enginelib::kControlThresholdWm2];
      run.listing(by.record());
      fortio::ListWriter on, off;
      on << "Shading is On " << m.windowState.shading_on_hours << " hours";
      off << "Shading is Off " << m.windowState.shading_off_hours << " hours";
      run.listing(on.record());
      run.listing(off.record());
    }
  }
  enginelib::finishEngine(run);
}

}  // namespace vak
