// Unformatted sequential records (fortio::Units::readBinary, the framing
// every engine's intermediate file has), the items inside them
// (fortio::RecordParser) and direct-access records (readDirect, as the
// comfort file is read), with backspace and rewind.
//
// Input: a parameter byte (bits 0-5: direct-access record length in 4-byte
// steps; bits 6-7: how the record items are taken apart) and then the file.
//
// Documented failure: fortio::Error (framing that is corrupt, a record
// shorter than its items, reading past the end).
#include "engine_support.h"
#include "enginelib/binrec.h"
#include "enginelib/fortio.h"

FUZZ_QUIET_TARGET()

namespace {

void takeApart(fortio::RecordParser& p, int mode) {
  while (p.remaining() > 0) {
    switch (mode) {
      case 0: p.i4(); break;
      case 1: p.r4(); break;
      case 2: p.i2(); p.r8(); break;
      default: p.text(10); p.i4(); p.r4(); break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [parameter, rest] = fuzz::takePrefix(fuzz::bytes(data, size));
  static const auto file = fuzz::scratch() / "records.dat";
  fuzz::writeFile(file, rest);
  const int mode = parameter >> 6;

  fortio::Units units;
  try {
    units.open(11, file, fortio::Status::Old, fortio::Access::Sequential, fortio::Form::Unformatted);
    for (int pass = 0; pass < 2; ++pass) {
      for (int r = 0; r < 100000; ++r) {
        auto record = units.readBinary(11);
        if (!record) break;
        fortio::RecordParser parser(*record, "record");
        takeApart(parser, (mode + r) % 4);
      }
      units.backspace(11);
      units.backspace(11);
      units.readBinary(11);
      units.rewind(11);
    }
  } catch (const fortio::Error&) {
  }
  units.close(11);

  try {
    const int length = 4 * ((parameter & 63) + 1);
    units.open(12, file, fortio::Status::Old, fortio::Access::Direct, fortio::Form::Unformatted, length);
    for (long r = 1; r < 100000; ++r) {
      fortio::RecordParser parser(units.readDirect(12, r), "direct");
      takeApart(parser, mode);
    }
  } catch (const fortio::Error&) {
  }
  units.close(12);
  return 0;
}
