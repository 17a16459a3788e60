// The comfort file Comfort.GGG as the two map programs read it
// (maps::read_room_file, with luxmap's limits of 36 surfaces and 10
// corners), then the facing of every surface read.
//
// Documented failure: none escapes; what stops the reading is returned.
#include "fuzz_support.h"
#include "maps/room.h"

FUZZ_QUIET_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto file = fuzz::scratch() / "Comfort.GGG";
  fuzz::writeFile(file, fuzz::bytes(data, size));
  const maps::RoomFileRead read = maps::read_room_file(file, 36, 10);
  maps::Vec3 lowest{};
  for (const auto& surface : read.room.surfaces) maps::find_facing(surface.min, surface.max, lowest);
  return 0;
}
