// The direct-access comfort file Comfort.DDD as the viewers read it
// (comfort::decode_comfort_record, record by record). The first byte is the
// surface count of the comfort file (0..36), the rest the file.
//
// Documented failure: fortio::Error for a record shorter than the surface
// count asks for (the last, cut record).
#include "comfort/comfort_file.h"
#include "engine_support.h"
#include "enginelib/fortio.h"

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto in = fuzz::takePrefix(fuzz::bytes(data, size));
  const int surfaces = in.parameter % (comfort::kMaxSurfaces + 1);
  const auto length = static_cast<std::size_t>(comfort::comfort_record_length(surfaces));
  try {
    for (std::size_t at = 0; at < in.rest.size(); at += length) {
      const auto record = comfort::decode_comfort_record(in.rest.substr(at, length), surfaces, "Comfort.DDD");
      comfort::encode_comfort_record(record);
    }
  } catch (const fortio::Error&) {
  }
  return 0;
}
