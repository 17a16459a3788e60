// The unit conversions of the shading-device forms: their boxes show
// centimetres and per cent, the forms reckon in millimetres, and SURFACE.INP
// holds metres and fractions. One named conversion each, its arithmetic
// exactly as the forms have always written it (x * 1000 / 100 and 10 * x
// differ in the last bit for many values, so the two stay apart).
#pragma once

namespace ShadeUnits {

// A box's centimetres in millimetres, as the window awning forms scale them.
constexpr double cmToMm(double cm) { return cm * 1000.0 / 100.0; }
// A box's centimetres in millimetres, as the facade blind, fixed slat screen
// and PV awning forms scale them.
constexpr double cmToMmByTen(double cm) { return 10.0 * cm; }
constexpr double mmToCm(double mm) { return mm * 100.0 / 1000.0; }
constexpr double mToMm(double m) { return 1000.0 * m; }
constexpr double mmToM(double mm) { return mm / 1000.0; }
constexpr double percentToFraction(double percent) { return percent / 100.0; }
constexpr float fractionToPercent(float fraction) { return 100.0f * fraction; }

}  // namespace ShadeUnits
