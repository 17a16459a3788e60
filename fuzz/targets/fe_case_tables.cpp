// One case file as the calculation form reads it before a run
// (EngineInput::ReadCaseTables) and the engine input it writes from what
// that file gave, on the prepared case. FUZZ_CASE_FILE (from the build)
// names the file the input becomes:
//   SURFACE.INP  the element volumes and elements, with the readers that
//                take them (ADVCONN.INP, FLUIDS.INP, FORCEVEN.INP); then
//                DAT1.DAT, DAT3.DAT and DAT4.DAT (WriteDat1, 3, 4)
//   SITE.INP     the site lines; DAT3.DAT and DAT4.DAT
//   WSState.dat  the devices' product ids and the product records, and
//                what DAT1.DAT takes of them (ExteriorProductPart; the rest
//                of DAT1.DAT is fe_case_tables_surface's)
// The tables of the other files are read once (ReadCaseTables on the
// prepared case); each input goes through the steps of ReadCaseTables that
// depend on its file, in the same order, into one working copy of them
// (every table those steps fill is emptied first). HVAC_Cal.Inp, which
// WriteDat4 reads for the case's volumes, is read once per volume count
// (ReadHvacCalendar; the file does not change). DAT2.DAT depends on none of
// the three and is not written.
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/casefiles.h"
#include "foundation/elementfile.h"
#include "platform/paths.h"
#include "run/dat1.h"
#include "run/dat3.h"
#include "run/dat4.h"
#include "run/hvaccal.h"
#include "run/inputfiles.h"

#include <map>
#include <string_view>

FRONT_END_TARGET()

namespace {

[[maybe_unused]] void addProblems(std::vector<std::string>& out, const TORVE1::FileReadResult& r) {
  out.insert(out.end(), r.problems.begin(), r.problems.end());
}

EngineInput::CaseTables& workingTables() {
  static EngineInput::CaseTables work = [] {
    auto& tree = fuzz::caseCopy();
    TORVE1::ProjectPath = tree.project.string();
    TORVE1::CasePath = tree.folder.string();
    return EngineInput::ReadCaseTables(tree.folder, tree.project, "Base case");
  }();
  return work;
}

[[maybe_unused]] const EngineInput::HvacCalendars& calendarsFor(int volumeCount) {
  static std::map<int, EngineInput::HvacCalendars> read;
  auto it = read.find(volumeCount);
  if (it == read.end()) {
    if (read.size() >= 64) read.clear();
    it = read.emplace(volumeCount, EngineInput::ReadHvacCalendar(volumeCount, fuzz::caseCopy().folder)).first;
  }
  return it->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::frontEnd();
  auto& tree = fuzz::caseCopy();
  const fuzz::fs::path& folder = tree.folder;
  fuzz::writeFile(platform::resolveForWrite(folder / FUZZ_CASE_FILE), fuzz::bytes(data, size));

  EngineInput::CaseTables& t = workingTables();
  t.problems.clear();
  auto& p = t.problems;
  constexpr std::string_view file = FUZZ_CASE_FILE;
  static_assert(file == "SURFACE.INP" || file == "SITE.INP" || file == "WSState.dat");
  if constexpr (file == "SURFACE.INP") {
    t.elementVolumes.clear();
    t.elements = {};
    t.elementCount = 0;
    t.advection.clear();
    t.fluids.clear();
    t.forcedVentilation.clear();
    addProblems(p, TORVE1::ReadSurfaceVolumes(t.elementVolumes, folder));
    t.volumes = TORVE1::ListVolumes(t.elementVolumes);
    t.volumePairs = TORVE1::BuildVolumePairs(t.volumes, true);
    addProblems(p, TORVE1::ReadSurfaceInp(t.elements, t.elementCount, folder));
    addProblems(p, TORVE1::ReadAdvConnInp(t.advection, t.elementVolumes, folder));
    addProblems(p, TORVE1::ReadFluidsInp(t.fluids, t.volumeCount(), folder));
    addProblems(p, TORVE1::ReadForceVenInp(t.forcedVentilation, t.volumePairs, folder));
    EngineInput::WriteDat1(t, folder);
    EngineInput::WriteDat3(t, folder);
    EngineInput::WriteDat4(t, calendarsFor(t.volumeCount()), folder);
  } else if constexpr (file == "SITE.INP") {
    t.site = {};
    addProblems(p, TORVE1::ReadSiteInp(t.site, folder));
    EngineInput::WriteDat3(t, folder);
    EngineInput::WriteDat4(t, calendarsFor(t.volumeCount()), folder);
  } else {
    t.deviceIds = EngineInput::ReadDeviceIds(folder, &p);
    t.products.clear();
    if (t.deviceIds[0] >= 1) t.products = EngineInput::ReadProductRecords(tree.project, &p);
    std::vector<std::string> warnings;
    EngineInput::ExteriorProductPart(t, &warnings);
  }
  return 0;
}
