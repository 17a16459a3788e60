// VORN, the wall-conduction pre-processor: reads the wall constructions of
// DAT2.DAT and the walls of 3.DAT, computes per wall type its conductance,
// periodic parameters, internal nodes and one-hour response (wall_thermal.h),
// gives every wall its kind and U-value, writes 8.DAT for VAK
// (enginelib/wall_network_file.h) and reports every step in Vorn.lis.
//
// Refused input, each with a message naming the file and line or the wall:
// more than 25 wall types, a type of no layer or more than 20, a material
// number outside 1..100, a layer thickness, conductivity, specific heat or
// density outside the ranges below, a wall naming a wall type outside 1..25
// or one DAT2.DAT does not define, glazing with fewer than one pane (stop
// code 400 for the two wall checks), more than 200 walls, and the values of
// 3.DAT outside theirs (enginelib::read_wall_thermal_file). A stop leaves
// 8.DAT with its title record only.
#pragma once

#include "enginelib/run.h"
#include "enginelib/wall_network_file.h"

#include <string_view>
#include <vector>

namespace vorn {

inline constexpr std::string_view kProgramName = "Vorn";
inline constexpr std::string_view kVersion = "v4.0   ";
inline constexpr std::string_view kListingName = "Vorn.lis";
inline constexpr std::string_view kWallTypeFileName = "dat2.dat";
inline constexpr int kWallDataStop = 400;       // stop code of the wall checks
inline constexpr int kMaxActiveWalls = 200;     // printed in the summary
inline constexpr int kMaxInternalNodes = 2000;  // warning above

// The ranges of DAT2.DAT's layer fields, those of the wall and opaque-material
// libraries the file is written from: a layer of 1 to 99999 mm (written in
// centimetres), a conductivity of 0.01 to 500 W/(m K), a specific heat of
// 0.01 to 5000 Wh/(kg K) and a density of 0.01 to 100000 kg/m3.
struct FieldRange {
  double low, high;
};
inline constexpr FieldRange kLayerThicknessCm{0.1, 9999.9};
inline constexpr FieldRange kConductivityRange{0.01, 500};
inline constexpr FieldRange kSpecificHeatRange{0.01, 5000};
inline constexpr FieldRange kDensityRange{0.01, 100000};

// File units of the run.
inline constexpr int kWallListUnit = 10;   // 3.DAT
inline constexpr int kWallFileUnit = 12;   // 8.DAT
inline constexpr int kWallTypeUnit = 13;   // dat2.dat

// The whole program on the case folder of run.arguments.
void vorn_body(enginelib::EngineRun& run);

// The program between its start and its end: the window state, dat2.dat and
// 3.DAT read and checked, the wall networks computed, 8.DAT and the listing
// made on their units in memory (written out by the caller's closeAll, left
// unwritten by discardAll).
void read_vorn_input(enginelib::EngineRun& run);

// The wall types of dat2.dat as the program reads them: their U-values and
// conduction networks.
struct WallTypes {
  int count = 0;
  std::vector<float> con;                            // per type, BTU/(h ft2 F)
  std::vector<enginelib::WallTypeNetwork> networks;  // per type
};

// dat2.dat read and checked on its unit as read_vorn_input reads it, and
// its wall types computed (their listing lines go to the listing unit if
// one is open, else nowhere).
WallTypes read_vorn_wall_types(enginelib::EngineRun& run);

// read_vorn_input with the wall types given instead of read from dat2.dat,
// for a caller that reads many 3.DAT against the same dat2.dat; the listing
// then lacks the wall types' lines.
void read_vorn_input_with_types(enginelib::EngineRun& run, const WallTypes& types);

// read_vorn_input in its parts: the window state, open_vorn_files (3.DAT,
// 8.DAT, dat2.dat and the listing), the product check
// (enginelib::corvane_check) and read_vorn_files (the reading, the checks
// and the wall networks; with `given` wall types dat2.dat is not read). For
// the fuzz targets, which check the product once.
void open_vorn_files(enginelib::EngineRun& run);
void read_vorn_files(enginelib::EngineRun& run, const WallTypes* given);

}  // namespace vorn
