// The wall construction file DAT2.DAT, read by the wall-conduction engine.
//
// Layout (CR LF lines):
//   the case headline
//   N F10.0, the highest wall-type number of WALLS.LIB
//   per wall type 1..N: its layer count F10.0, then per layer a line with
//   the thickness in cm F10.3 and the material number F10.0; the first time
//   a material appears, two lines follow its layer line: the material name
//   A10 and "conductivity specific-heat density" (as stored, one
//   blank between them). A number without a wall type gets a placeholder
//   wall of ten 10 cm layers of material 6, defined (when first used there) as
//   "Mineral wo" and "0.04 0.24 50 ".
//
// The writer refuses (and writes nothing) a layer whose material is not in
// OPAQUE.LIB or lies outside 1..99 (the engine would read the next layer
// line as the material's name), and a number that does not fit its columns.
#pragma once

#include "run/inputfiles.h"

#include <filesystem>

namespace EngineInput {

// Writes <caseFolder>/DAT2.DAT.
WriteResult WriteDat2(const CaseTables& tables, const std::filesystem::path& caseFolder = TORVE1::CasePath,
                      platform::AtomicFileGroup* group = nullptr);

}  // namespace EngineInput
