// The unit conversions of the forms: their boxes show centimetres and per
// cent, the shading-device forms reckon in millimetres, and SURFACE.INP holds
// metres and fractions. One named conversion each, its arithmetic exactly as
// the forms have always written it (x * 1000 / 100 and 10 * x differ in the
// last bit for many values, so the two stay apart). Where a form reckons in
// single precision the float overload keeps it there: a float argument never
// widens to double on its way through.
#pragma once

namespace ShadeUnits {

// A box's centimetres in millimetres, as the window awning forms scale them.
constexpr double cmToMm(double cm) { return cm * 1000.0 / 100.0; }
// A box's centimetres in millimetres, as the facade blind, fixed slat screen,
// PV awning and room geometry forms scale them.
constexpr double cmToMmByTen(double cm) { return 10.0 * cm; }
constexpr double mmToCm(double mm) { return mm * 100.0 / 1000.0; }
// Millimetres in centimetres, as the wall-layer thicknesses go to the engines.
constexpr double mmToCmByTen(double mm) { return mm / 10.0; }
constexpr double mToMm(double m) { return 1000.0 * m; }
constexpr double mmToM(double mm) { return mm / 1000.0; }
constexpr double mToCm(double m) { return 100.0 * m; }
constexpr float mToCm(float m) { return 100.0f * m; }
constexpr double cmToM(double cm) { return cm / 100.0; }
constexpr float cmToM(float cm) { return cm / 100.0f; }
// Half a length of centimetres, in metres (the middle of a span given by
// the sum of its two ends), divided in one step as the frame form does.
constexpr float halfCmToM(float cm) { return cm / 200.0f; }
constexpr double percentToFraction(double percent) { return percent / 100.0; }
// Per cent as a fraction, as the engines' input files are written (0.01 is
// not exact in binary: x * 0.01 and x / 100 differ in the last bit).
constexpr double percentToFractionByHundredth(double percent) { return percent * 0.01; }
constexpr float fractionToPercent(float fraction) { return 100.0f * fraction; }

}  // namespace ShadeUnits
