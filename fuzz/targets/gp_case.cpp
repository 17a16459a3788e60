// The window-properties library (glazeprops, the calls of the export as the
// front end makes them, without the second window type and the second key)
// with the working case's WSState.Dat and the project's shading library
// Corvane.lib taken from the fuzz input (the state, a line "#--", the
// library); the other files are those of the prepared case. Built with
// FUZZ_RECORDS_ONLY (gp_case_records) the records are read on their own
// instead (glazeprops::read_state_records, read_shading_products,
// derive_calculation_device), without the calls.
//
// Documented failure: none escapes. A call never ends or hangs its host: it
// reports a failure as -1 in u, g and t with the reason in glazeprops.log,
// and a line it cannot read is passed over with a note, so every exception
// is a finding.
#include "glazeprops/case_shading.h"
#include "glazeprops_target.h"
#include "platform/textfile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::glazepropsSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = fuzz::splitParts(fuzz::bytes(data, size), 2);
#ifdef FUZZ_RECORDS_ONLY
  glazeprops::CaseShadingState state;
  glazeprops::reset_case_shading(state);
  glazeprops::read_state_records(platform::splitLines(parts[0]), "WSState.Dat", state);
  glazeprops::read_shading_products(platform::splitLines(parts[1]), "Corvane.lib", state);
  glazeprops::derive_calculation_device(state);
#else
  auto& tree = fuzz::caseCopy();
  fuzz::writeFile(platform::resolveForWrite(tree.project / "Temporar" / "WSState.Dat"), parts[0]);
  fuzz::writeFile(platform::resolveForWrite(tree.project / "Corvane.lib"), parts[1]);
  fuzz::glazepropsCalls(false, false);
#endif
  return 0;
}
