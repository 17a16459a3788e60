// The slat-angle control Blind_Control.dat of a case as the blind-control form
// reads it (Shade::BlindControlRecord, read mode), for the three positions.
// (Failures: fe_target.h.)
#include "fe_target.h"
#include "foundation/controlfiles.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = fuzz::frontEnd();
  const auto input = fuzz::bytes(data, size);
  fuzz::writeFile(f.caseFolder / "Blind_Control.dat", input);
  for (const char* position : {"1", "2", "3"}) {
    Shade::BlindControl record{position, "3", "", "", ""};
    bool found = false;
    Shade::BlindControlRecord(Shade::BlindControlRead, record, found);
  }
  return 0;
}
