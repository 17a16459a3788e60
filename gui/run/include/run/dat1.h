// The case geometry file DAT1.DAT, the first input of every engine.
//
// Layout (CR LF lines; F w.d a number with d decimals right-aligned in w
// columns, A w a text left-aligned and cut to w):
//   1  the case headline
//   2  V F7.2, E F7.2, then the exterior product part: the absorptance and
//      emittance percentages of the exterior shading product in print form
//      (" 70  85 "), or "  19  90" when the case has none (no device, a
//      shutter, or a product whose record is not found). The text after
//      column 14 also marks the file as written by this front end.
//   V volume lines: the fluid code F7.2
//   per volume pair i < j: distance F7.2, area F7.2 of ADVCONN.INP ("0" when
//      the pair has no row)
//   per element a block:
//      A  name A10, shape code (1..5) F10.2, zenith, azimuth, x, y, z F10.2,
//         front and back volume F5.2
//      B  six dimensions F7.2 (unused ones 0), then the first construction
//         group on the same line
//      groups of five F5.2 fields, each after the first on its own line:
//         opaque wall   1, wall type, absorptance front/back x 0.01, 0;
//                       then the emittance line (front, back x 0.01, S form)
//         shading screen (wall type "0")  0, reference, absorptance x 0.01,
//                       transmittance x 0.01, 0; the reference of an element
//                       named "X..." is the exterior product id as F5.1
//                       ("2005."), otherwise 0
//         window        6, 1, 0, 0, curtain flag; then the window type line
//      a rectangle with a hole adds its hole groups after the main ones.
//
// The writer refuses (and writes nothing) a number that does not fit its
// columns, an element without any construction (the engines would read its
// next line as one) and a shape code outside 1..5.
#pragma once

#include "run/inputfiles.h"

#include <filesystem>
#include <string>

namespace EngineInput {

// The product part of line 2 (the text after column 14) for the tables'
// exterior device: the absorptance (slot 3) and the emittance (slot 8) of a
// product of kinds 1 to 6, in percent and print form; "  19  90" for none
// or another kind. A device id whose record is missing gives "  19  90"
// and a warning in *warnings.
std::string ExteriorProductPart(const CaseTables& tables, std::vector<std::string>* warnings = nullptr);

// Who the file is written for. The building view's variant ends line 2
// after the two counts (no product part, so an engine reading it would not
// set its product mode) and gives every shading screen the reference 0
// (" 0.00"), also on elements named "X..."; the case's devices are not
// looked up.
enum class Dat1Variant { Engines, BuildingView };

// Writes <caseFolder>/DAT1.DAT.
WriteResult WriteDat1(const CaseTables& tables, const std::filesystem::path& caseFolder = TORVE1::CasePath,
                      Dat1Variant variant = Dat1Variant::Engines, platform::AtomicFileGroup* group = nullptr);

}  // namespace EngineInput
