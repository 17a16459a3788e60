/*
 * Runs the whole calculation: reads 2.dat, the window library and 5.dat, computes the tensors and
 * writes the exchange and side-geometry files. The order matters because 2.dat is read twice,
 * first for its title and header, then for its walls once 5.dat has given the number of sides. The
 * glazing tables and the window registry are shared by the library reader and the wall callback.
 * Both output files get their head early and their body only after every volume has passed the
 * unitarity check.
 */
#include "enginelib/binrec.h"
#include "enginelib/runservices.h"
#include "enginelib/window_library.h"
#include "enginelib/window_registry.h"
#include "enginelib/window_state.h"
#include "vito/vito.h"

#include <string>

namespace vito {

namespace {

using fortio::Access;
using fortio::Form;
using fortio::Status;

// Units of the case files; the listing is unit 6.
constexpr int kWallUnit = 12;      // 2.dat
constexpr int kFactorUnit = 15;    // 5.dat
constexpr int kExchangeUnit = 16;  // 6.dat
constexpr int kGeometryUnit = 17;  // 7.dat

}  // namespace

void run_vito(enginelib::EngineRun& run) {
  using namespace enginelib;
  // A run that does not start ends here with its own status, before any unit is opened.
  if (!startEngine(run)) stop("", kNotRunStatus);
  read_wsstate(run);

  auto& units = run.units;
  units.open(kWallUnit, work_file_path(run, "2.dat"), Status::Unknown);
  units.open(kFactorUnit, work_file_path(run, "5.dat"), Status::Unknown, Access::Sequential, Form::Unformatted);
  units.open(kExchangeUnit, work_file_path(run, illumination::kExchangeFileName), Status::Unknown, Access::Sequential,
             Form::Unformatted);
  units.open(kGeometryUnit, work_file_path(run, illumination::kSideGeometryFileName), Status::Unknown,
             Access::Sequential, Form::Unformatted);
  units.open(kListingUnit, work_file_path(run, "Vito.lis"), Status::Unknown);

  corvane_check(run, work_folder(run));

  auto tables = make_glazing_tables();
  WindowRegistry registry;
  {
    const std::string library = case_file_path(run, "wndw.lib", 2);
    const auto unit = units.freeUnit();
    if (!unit) stop(" Vito: no free file unit for the window library");
    read_window_library(run, *tables, registry, *unit, library);
  }

  // The title and the volume header of 2.dat; the head of both output files.
  const WallOpticsFile head = read_wall_optics_file(units, kWallUnit, 0);
  write_side_geometry_title(units, kGeometryUnit, head.title);
  program_banner(run, kProgramName, kVersion, head.title);
  ExchangeHeader header;
  header.fluid.assign(head.fluids.begin(), head.fluids.end());
  for (const auto& c : head.pairs) header.connections.push_back({c.distance, c.area});
  write_exchange_header(units, kExchangeUnit, header);

  const FactorFile factors = read_factor_file(units, kFactorUnit);
  const int ns = static_cast<int>(factors.surfaces.size());

  // The walls of 2.dat: read again from the start, now that 5.dat gives
  // their number.
  units.rewind(kWallUnit);
  // Integer division: 7 sides give 3 walls, and side 7 is left without one.
  const WallOpticsFile wallFile = read_wall_optics_file(units, kWallUnit, ns / 2);
  // case_walls calls this for glazed walls only. Each window must be registered under its wall
  // number before its optics are asked for by that number.
  const CaseWalls walls = case_walls(wallFile.walls, ns, [&](int w, const Wall& wall) {
    register_window(registry, *tables, w, wall.iwitp, wall.height, wall.width, wall.tilt);
    return window_diffuse_optics(*tables, registry, w);
  });

  TensorFailure failure;
  const auto tensors =
      all_volume_tensors(factors, walls, [&](std::string_view line) { run.listing(line); }, failure);
  // Must precede exchange_body, which throws when the tensors of a volume are absent.
  if (failure.code != 0) stop(unitarity_failure_message(failure.volume), failure.code);

  write_side_geometry_body(units, kGeometryUnit, side_geometry_body(factors, walls));
  write_exchange_body(units, kExchangeUnit, exchange_body(factors, walls, tensors));

  finishEngine(run);
}

}  // namespace vito
