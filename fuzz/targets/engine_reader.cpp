// One file of a case read by the pre-processor or the Comfort program that
// reads it, through that program's reading steps alone: the prepared case
// gets the fuzz bytes in place of the file (FUZZ_FILE, relative to the case
// tree's root), then the reading pass FUZZ_READER runs on the case folder.
// A pass reads every file the program reads, in its order, and turns what
// it read into the program's model as the program does; the listing, the
// run status and the output files are left out.
//
// Documented ends: a stop and a fortio::Error (engine_support.h).
#include "engine_support.h"
#include "enginelib/comfort_base.h"
#include "enginelib/factor_file.h"
#include "enginelib/fortio.h"
#include "enginelib/geometry_files.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/illumination_files.h"
#include "enginelib/runservices.h"
#include "enginelib/window_library.h"
#include "enginelib/window_registry.h"
#include "enginelib/window_state.h"
#include "vez/vez.h"
#include "vito/vito.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using enginelib::EngineRun;
using fortio::Access;
using fortio::Form;
using fortio::Status;

void open(EngineRun& run, int unit, std::string_view name, Form form = Form::Formatted) {
  run.units.open(unit, enginelib::work_file_path(run, name), Status::Old, Access::Sequential, form);
}

// VEZ: 1.DAT, the surfaces and volumes it describes and the DAT4.DAT
// header. Left out: the view factors, which read nothing, and the window
// state, which VEZ reads without using it (its own targets fuzz it).
[[maybe_unused]] void readVez(EngineRun& run) {
  open(run, 10, enginelib::geometry_files::kSurfaceFileName);
  const auto geometry = enginelib::read_geometry_file(run.units, 10);
  const vez::Building building = vez::surfin(vez::surface_inputs(geometry));
  vez::volcen(building);
  enginelib::read_dat4_header(run, 11);
}

// The window library of the prepared case, read once (no target here
// fuzzes it, and its optics would cost most of each input).
enginelib::GlazingTables& libraryTables(EngineRun& run) {
  static const std::unique_ptr<enginelib::GlazingTables> tables = [&] {
    auto t = enginelib::make_glazing_tables();
    enginelib::WindowRegistry registry;
    enginelib::read_window_library(run, *t, registry, 20, enginelib::case_file_path(run, "wndw.lib", 2));
    return t;
  }();
  return *tables;
}

// VITO: 2.DAT (head, then its walls by the surface count of 5.DAT), 5.DAT
// and the walls' optics with their windows registered. Left out: the
// tensors, which read nothing, and the window state, as for VEZ. With
// `factors` 5.DAT is not read again: the target that fuzzes 2.DAT reads the
// prepared case's once (caseFactors).
void readVitoWith(EngineRun& run, const enginelib::FactorFile* factors) {
  const enginelib::GlazingTables& tables = libraryTables(run);
  enginelib::WindowRegistry registry;
  open(run, 14, "2.dat");
  enginelib::read_wall_optics_file(run.units, 14, 0);
  enginelib::FactorFile read;
  if (!factors) {
    open(run, 15, "5.dat", Form::Unformatted);
    read = enginelib::read_factor_file(run.units, 15);
    factors = &read;
  }
  const int ns = static_cast<int>(factors->surfaces.size());
  run.units.rewind(14);
  const auto wallFile = enginelib::read_wall_optics_file(run.units, 14, ns / 2);
  vito::case_walls(wallFile.walls, ns, [&](int w, const vito::Wall& wall) {
    enginelib::register_window(registry, tables, w, wall.iwitp, wall.height, wall.width, wall.tilt);
    return enginelib::window_diffuse_optics(tables, registry, w);
  });
}

const enginelib::FactorFile& caseFactors() {
  static const enginelib::FactorFile factors = [] {
    auto run = fuzz::engineRun("Vito", fuzz::caseCopy().folder);
    open(*run, 15, "5.dat", Form::Unformatted);
    enginelib::FactorFile f = enginelib::read_factor_file(run->units, 15);
    run->units.discardAll();
    return f;
  }();
  return factors;
}

[[maybe_unused]] void readVito(EngineRun& run) { readVitoWith(run, nullptr); }
[[maybe_unused]] void readVitoWalls(EngineRun& run) { readVitoWith(run, &caseFactors()); }

// Comfort: Kmfrtbas.DAT and Surf_Tmp.TXT made into the comfort geometry
// and hours (written to a scratch file instead of Comfort.GGG).
const std::string& scratchGgg() {
  static const std::string ggg = (fuzz::scratch() / "Comfort.GGG").string();
  return ggg;
}

[[maybe_unused]] void readComfort(EngineRun& run) {
  enginelib::ComfortGggHours hours;
  enginelib::build_comfort_ggg(run, 1, 2, 3, nullptr, &hours, scratchGgg());
}

// What the comfort geometry takes from the prepared case before Surf_Tmp.TXT
// (DAT4.DAT, Kmfrtbas.DAT but its VAK2 section, DAT1.DAT), read once for
// the target that fuzzes Surf_Tmp.TXT.
const enginelib::ComfortGggBase& comfortBase() {
  static const enginelib::ComfortGggBase base = [] {
    auto run = fuzz::engineRun("Comfort", fuzz::caseCopy().folder);
    enginelib::ComfortGggBase b;
    if (enginelib::read_comfort_ggg_base(*run, 1, 2, 3, nullptr, b) != enginelib::kComfortGggWritten)
      throw std::runtime_error("the prepared case has no comfort geometry");
    run->units.discardAll();
    return b;
  }();
  return base;
}

// Surf_Tmp.TXT, opened as the comfort base's reading opens it, and the rest
// of the comfort geometry.
[[maybe_unused]] void readSurfTmp(EngineRun& run) {
  run.units.open(2, enginelib::work_file_path(run, enginelib::kSurfaceTemperatureFileName), Status::Old);
  enginelib::ComfortGggHours hours;
  enginelib::finish_comfort_ggg(run, comfortBase(), 1, 2, 3, nullptr, &hours, scratchGgg());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::caseTargetSetUp();
#ifdef FUZZ_PREPARE
  FUZZ_PREPARE();
#endif
  return 0;
}

// The pass writes no file of the case (what it would write is held in
// memory or goes to the scratch folder), so only the fuzzed file changes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto run = fuzz::caseInput(FUZZ_FILE, fuzz::bytes(data, size), FUZZ_ENGINE_NAME, false);
  run->listingName.clear();
  fuzz::readPass(*run, FUZZ_READER);
  return 0;
}
