// The case files as the calculation form reads them before a run
// (EngineInput::ReadCaseTables) and the engine input it writes from them
// (WriteDat1 to WriteDat4), on the prepared case with SURFACE.INP, SITE.INP
// and WSState.dat from the input (the three, separated by lines "#--").
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "platform/paths.h"
#include "run/dat1.h"
#include "run/dat2.h"
#include "run/dat3.h"
#include "run/dat4.h"
#include "run/inputfiles.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  (void)f;
  const auto parts = fuzz::splitParts(input, 3);
  auto& tree = fuzz::caseCopy();
  tree.restore();
  fuzz::writeFile(platform::resolveForWrite(tree.folder / "SURFACE.INP"), parts[0]);
  fuzz::writeFile(platform::resolveForWrite(tree.folder / "SITE.INP"), parts[1]);
  fuzz::writeFile(platform::resolveForWrite(tree.folder / "WSState.dat"), parts[2]);
  TORVE1::ProjectPath = tree.project.string();
  TORVE1::CasePath = tree.folder.string();
  const auto tables = EngineInput::ReadCaseTables(tree.folder, tree.project, "Base case");
  EngineInput::WriteDat1(tables, tree.folder);
  EngineInput::WriteDat2(tables, tree.folder);
  EngineInput::WriteDat3(tables, tree.folder);
  EngineInput::WriteDat4(tables, tree.folder);
  return 0;
}
