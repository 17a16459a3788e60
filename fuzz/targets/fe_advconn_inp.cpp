// The advection connections ADVCONN.INP of a case (TORVE1::ReadAdvConnInp)
// with the element volume pairs of a case of three volumes.
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/casefiles.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.caseFolder / "ADVCONN.INP", input);
  std::vector<TORVE1::AdvConnRow> rows;
  const std::vector<TORVE1::VolumePair> pairs = {{"1", "2"}, {"2", "3"}, {"0", "1"}, {"3", "1"}, {"-1", "2"}};
  TORVE1::ReadAdvConnInp(rows, pairs, f.caseFolder);
  return 0;
}
