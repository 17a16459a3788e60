// The header records of the case input that every engine reads through the
// run services: the product check of DAT1.DAT lines 1-2
// (enginelib::corvane_check), the title of DAT1.DAT (read_dat1_title), the
// site of DAT3.DAT (read_dat3_site), the comfort volume of DAT4.DAT
// (read_dat4_header), its no-sun flag as VUNA reads it (read_dat4_without_sun)
// and the run-status file ECM.Dat (run_status). The
// input is written as each of the four files in turn; each reader runs on
// its own.
//
// Documented failure: fortio::Error (a missing, short or malformed record)
// and a stop of the run (enginelib::EngineStop); engine_support.h.
#include "engine_support.h"
#include "enginelib/runservices.h"

namespace fs = std::filesystem;

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = fuzz::bytes(data, size);
  static const auto folder = fuzz::scratch() / "case";
  fs::create_directories(folder);
  for (const char* name : {"DAT1.DAT", "DAT3.DAT", "DAT4.DAT", "ECM.Dat"}) fuzz::writeFile(folder / name, input);
  auto run = fuzz::engineRun("Vak", folder);
  fuzz::documented(*run, [&] { enginelib::corvane_check(*run, enginelib::work_folder(*run)); });
  fuzz::documented(*run, [&] { enginelib::read_dat1_title(*run, 11); });
  fuzz::documented(*run, [&] { enginelib::read_dat3_site(*run, 12); });
  fuzz::documented(*run, [&] { enginelib::read_dat4_header(*run, 13); });
  fuzz::documented(*run, [&] { enginelib::read_dat4_without_sun(*run, 13); });
  fuzz::documented(*run, [&] { enginelib::startEngine(*run); });
  return 0;
}
