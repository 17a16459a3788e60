// The shading control schedule Control.dat in the library folder ZIZOZAR
// beside PROJECT (enginelib::read_control), then the hourly strategy
// (control_strategy, control_row_flag) for every month, weekday and hour
// with a few sets of measured values, as VAK asks it.
//
// Documented failure: a stop naming the file and line
// (enginelib::EngineStop) and fortio::Error; engine_support.h.
#include "engine_support.h"
#include "enginelib/control_schedule.h"

#include <memory>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietStreams();
  fs::create_directories(fuzz::scratch() / "Corvane" / "PROJECT" / "shade" / "base1");
  fs::create_directories(fuzz::scratch() / "Corvane" / "ZIZOZAR");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto root = fuzz::scratch() / "Corvane";
  fuzz::writeFile(root / "ZIZOZAR" / "Control.dat", fuzz::bytes(data, size));
  auto run = fuzz::engineRun("Vak", root / "PROJECT" / "shade" / "base1");
  auto schedule = std::make_unique<enginelib::ControlSchedule>();
  fuzz::documented(*run, [&] {
    if (!enginelib::read_control(*run, *schedule)) return;
    const enginelib::ControlInputs inputs[] = {
        {0.0f, 20.0f, 0.0f, 0.0f, 1.0f}, {800.0f, 26.0f, 30.0f, 200.0f, 13.0f}, {300.0f, 22.0f, 22.0f, 1.0e7f, 24.0f}};
    for (int month = 1; month <= 12; ++month)
      for (int weekday = 1; weekday <= 7; ++weekday)
        for (int hour = 1; hour <= 24; ++hour) {
          const auto& in = inputs[(month + weekday + hour) % 3];
          enginelib::control_strategy(*schedule, month, weekday, hour, in);
          for (int row = 1; row <= 10; ++row) enginelib::control_row_flag(*schedule, 1, row, in);
          for (int row = 1; row <= 5; ++row) enginelib::control_row_flag(*schedule, 2, row, in);
        }
  });
  return 0;
}
