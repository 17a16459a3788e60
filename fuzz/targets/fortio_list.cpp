// List-directed reading (fortio::ListReader), the free-format read of every
// engine: values separated by blanks, commas, TABs and line ends, quoted
// texts, repeat counts, null values and "/".
//
// Input: a length byte n (1..16), n program bytes and then the file. The
// program says what each read statement reads, item by item (an int, a
// real, a double, a text, an optional value, a read with a fallback, a skip,
// the end of the statement); the program is repeated until the file ends.
//
// Documented failure: fortio::Error (a value of the wrong kind, the end of
// the file). A bad value ends its statement only; the next one is read.
#include "engine_support.h"
#include "enginelib/fortio.h"

#include <vector>

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = fuzz::bytes(data, size);
  if (input.empty()) return 0;
  const std::size_t n = std::min<std::size_t>(static_cast<std::uint8_t>(input[0]) % 16 + 1, input.size() - 1);
  const std::string program(input.substr(1, n));
  input.remove_prefix(1 + n);
  static const auto file = fuzz::scratch() / "list.dat";
  fuzz::writeFile(file, input);
  if (program.empty()) return 0;

  fortio::Units units;
  units.open(11, file, fortio::Status::Old);
  bool atEnd = false;
  for (int statement = 0; statement < 20000 && !atEnd; ++statement) {
    try {
      auto in = units.list(11);
      for (char c : program) {
        const auto op = static_cast<std::uint8_t>(c);
        switch (op % 10) {
          case 0: in.readInt(); break;
          case 1: in.readReal(); break;
          case 2: in.readDouble(); break;
          case 3: in.readText(); break;
          case 4: in.optInt(); in.optReal(); break;
          case 5: in.readReal(-1.0f); in.readInt(7); break;
          case 6: in.readText("fallback"); in.optText(); break;
          case 7: in.skip(1 + op / 10 % 4); break;
          case 8: in.optDouble(); in.slashSeen(); break;
          default: in.end(); break;
        }
      }
    } catch (const fortio::Error& error) {
      if (error.kind() == fortio::Error::Kind::EndOfFile) atEnd = true;
    }
  }
  units.close(11);

  // The same text as an internal read.
  try {
    fortio::ListReader internal(input, "internal");
    for (int i = 0; i < 1000; ++i) internal.readReal();
  } catch (const fortio::Error&) {
  }
  return 0;
}
