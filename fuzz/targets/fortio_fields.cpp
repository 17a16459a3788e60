// Fixed-column records (fortio::Units::readFields and fortio::FieldReader),
// as every engine reads its formatted input.
//
// Input: a count byte n (1..16 edits), n edit pairs (kind, width) and then the
// file. Kinds: I (readInt), F with implied decimals (readReal), F double
// (readDouble), A (readText), X (skip), T (tab); widths 0..130 as the
// engines' formats use them. Every record of the file is read with the edits.
//
// Documented failure: fortio::Error (a field that is not a number, the end
// of the file); each record is read on its own, so one bad field does not
// hide the next record.
#include "engine_support.h"
#include "enginelib/fortio.h"

#include <vector>

namespace {

struct Edit {
  int kind;
  int width;
  int decimals;
};

}  // namespace

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = fuzz::bytes(data, size);
  if (input.empty()) return 0;
  const std::size_t n = static_cast<std::uint8_t>(input[0]) % 16 + 1;
  input.remove_prefix(1);
  std::vector<Edit> edits;
  for (std::size_t i = 0; i < n && input.size() >= 2; ++i) {
    const auto kind = static_cast<std::uint8_t>(input[0]);
    const auto width = static_cast<std::uint8_t>(input[1]);
    edits.push_back({kind % 6, width % 131, (kind / 6) % 10});
    input.remove_prefix(2);
  }
  static const auto file = fuzz::scratch() / "fields.dat";
  fuzz::writeFile(file, input);

  fortio::Units units;
  units.open(11, file, fortio::Status::Old);
  for (int record = 0; record < 100000; ++record) {
    try {
      auto fields = units.readFields(11);
      for (const Edit& e : edits) {
        switch (e.kind) {
          case 0: fields.readInt(e.width); break;
          case 1: fields.readReal(e.width, e.decimals); break;
          case 2: fields.readDouble(e.width, e.decimals); break;
          case 3: fields.readText(e.width); break;
          case 4: fields.skip(e.width); break;
          default: fields.tab(e.width + 1); break;
        }
      }
    } catch (const fortio::Error& error) {
      if (error.kind() == fortio::Error::Kind::EndOfFile) break;
    }
  }
  units.close(11);
  return 0;
}
