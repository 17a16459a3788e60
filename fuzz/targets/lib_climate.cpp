// The climate file as the engines read it: positioning on a date
// (enginelib::seek_climate_date) and the hourly records after it
// (read_climate_hour), then the whole file from its start.
//
// Documented failure: fortio::Error (a record with fewer than nine values
// or a value that is not a number, named with file and line; the end of the
// file) and a stop; a date the file does not hold is the return value 1.
#include "engine_support.h"
#include "enginelib/climate.h"

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto file = fuzz::scratch() / "climate.cli";
  fuzz::writeFile(file, fuzz::bytes(data, size));
  auto run = fuzz::engineRun("Vak", fuzz::scratch());
  fuzz::documented(*run, [&] {
    run->units.open(enginelib::kListingUnit, "", fortio::Status::Scratch);
    run->units.open(11, file, fortio::Status::Old);
    if (enginelib::seek_climate_date(*run, 11, 2021, 1, 2) == 0)
      for (int h = 0; h < 48; ++h) enginelib::read_climate_hour(*run, 11);
  });
  fuzz::documented(*run, [&] {
    run->units.open(11, file, fortio::Status::Old);
    for (int h = 0; h < 100000; ++h) enginelib::read_climate_hour(*run, 11);
  });
  return 0;
}
