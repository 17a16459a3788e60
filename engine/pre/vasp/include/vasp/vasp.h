// VASP, the geometry pre-processor: reads the case geometry DAT1.DAT, checks
// it plane by plane, turns every plane into surfaces with corners in the
// global frame and writes 1.DAT to 4.DAT (enginelib/geometry_files.h), the
// listing Vasp.lis and the VASP section of Kmfrtbas.DAT.
//
// Lengths are held in feet from the moment a plane is read (metres x 3.2808,
// square metres x 10.764); the listing and the comfort section show metres.
#pragma once

#include "enginelib/run.h"

#include <array>

namespace vasp {

// The whole run, for enginelib::runEngine: run status, input, checks,
// output files and the closing summary. A failed check writes its message
// to the listing and stops the run (ECM.Dat keeps code -1 and "Vasp").
void run_vasp(enginelib::EngineRun& run);

// The run between its start and its end: the window state and dat1.dat read,
// every check made, the output files and the listing made on their units in
// memory (written out by the caller's closeAll, left unwritten by discardAll).
void read_vasp_input(enginelib::EngineRun& run);
// read_vasp_input after the window state (which VASP reads and does not
// use): dat1.dat and every other file (for the fuzz target of dat1.dat).
void read_vasp_files(enginelib::EngineRun& run);

inline constexpr float kFeetPerMetre = 3.2808f;
inline constexpr float kSquareFeetPerSquareMetre = 10.764f;
inline constexpr float kPi = 3.14159f;

// The plane's own frame: local x along the normal (towards the odd side),
// y horizontal in the plane, z up its slope. columns[k] is local axis k
// expressed in the global frame.
struct PlaneFrame {
  std::array<std::array<float, 3>, 3> columns{};
  float skyFactor = 0.0f;  // (1 + cos zenith) / 2
};

// Zenith angle of the normal from global Z, azimuth from global X towards Y,
// both in degrees.
PlaneFrame plane_orientation(float zenithDeg, float azimuthDeg);

// Origin + frame x local point (0, y, z), all in feet.
std::array<float, 3> place_point(const PlaneFrame& frame, const std::array<float, 3>& origin, float y, float z);

}  // namespace vasp
