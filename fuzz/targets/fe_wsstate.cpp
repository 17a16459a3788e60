// The window-state file WSState.dat of a case as the front end reads it: the
// full reader owning every kind and owning none (WSState::Read, OwnLines),
// a rewrite of what was read (Write, into the scratch case), the device ids
// the engine-input writers take (EngineInput::ReadDeviceIds), the start-up
// window line (SysInit::GetWSSTATE) and the shutter test.
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/wsstate.h"
#include "run/inputfiles.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.caseFolder / "WSState.dat", input);
  const auto all = WSState::KindSet::Range(1, WSState::kMaxKind);
  const auto contents = WSState::Read(f.caseFolder, all);
  WSState::OwnLines(contents, all);
  contents.describe();
  const auto none = WSState::Read(f.caseFolder, WSState::KindSet{});
  WSState::OwnLines(none, WSState::KindSet{});
  EngineInput::ReadDeviceIds(f.caseFolder);
  SysInit::GetWSSTATE();
  Shade::IsWSStateRecordActive(2);
  WSState::Write(f.caseFolder, contents, all);
  WSState::Read(f.caseFolder, all);
  return 0;
}
