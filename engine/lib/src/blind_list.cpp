// Case conversion and the stand-alone venetian-blind list.
#include "enginelib/blind_list.h"

#include "enginelib/fortio.h"
#include "platform/trim.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace enginelib {

namespace {

constexpr float kInPlaneCosine = 0.0001f;  // sun direction in the plate's plane

float sq(float v) { return v * v; }

const VenetianBlindEntry& entryOf(const VenetianBlindList& list, int number) {
  // Blind numbers start at 1 and entries at 0, so number 1 reads entries[0] and number 0 is
  // refused.
  if (number < 1 || number > list.count)
    throw std::out_of_range("venetian blind " + std::to_string(number) + " is not in the list of " +
                            std::to_string(list.count));
  return list.entries[number - 1];
}

std::string blindLabel(std::string_view name) { return "\"" + platform::trimRight(name, platform::kBlanks) + "\""; }

}  // namespace

std::string upper_case(std::string_view text) {
  std::string out(text);
  // Changes the letters a to z alone; other bytes, such as those of accented characters, pass
  // through whatever the locale.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string lower_case(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Needs width, distance, angle and reflectance set beforehand, with width and distance above 0
// because both g and the quotients by g divide by them. At 0 degrees with distance equal to width
// the blind is closed: f1 = 1 and f3 = f0 = 0, so a = rho, b = 0, the transmittance is 0 and the
// reflectance rho.
void derive_venetian_blind(VenetianBlindEntry& e) {
  const float angleRad = e.slatAngleDeg * static_cast<float>(std::numbers::pi) / 180.0f;
  e.g = e.slatDistance / e.slatWidth;
  e.sinB = std::sin(angleRad);
  e.cosB = std::cos(angleRad);
  // Crossed strings over the cell of two slats (Hottel's method).
  e.l1 = std::sqrt((e.g - e.cosB) * (e.g - e.cosB) + e.sinB * e.sinB);
  e.l2 = std::sqrt((e.g + e.cosB) * (e.g + e.cosB) + e.sinB * e.sinB);
  e.f1 = (1.0f + e.g - e.l1) / 2.0f;
  e.f3 = (1.0f + e.g - e.l2) / 2.0f;
  e.f0 = 1.0f - e.f1 - e.f3;
  const float rho = e.slatReflectance;
  // a and b solve the endless exchange between two facing slats, a = rho (f1 + f0 b) and b = rho
  // (f3 + f0 a). The solution exists as long as rho f0 stays below 1 in size.
  const float denominator = 1.0f - (rho * e.f0) * (rho * e.f0);
  e.a = rho * (e.f3 * rho * e.f0 + e.f1) / denominator;
  e.b = rho * (e.f1 * rho * e.f0 + e.f3) / denominator;
  const float f1g = e.f1 / e.g;
  const float f3g = e.f3 / e.g;
  // What misses the slats passes directly, and the rest leaves after reflection. With g = 1, 90
  // degrees and rho = 0.5: f1 = f3 = 0.293, f0 = 0.414 and a = b = 0.185, so 0.522 is transmitted,
  // 0.108 reflected and 0.369 absorbed.
  e.diffuseTransmittance = 1.0f - f3g - f1g + f3g * e.a + f1g * e.b;
  e.diffuseReflectance = f1g * e.a + f3g * e.b;
}

int add_venetian_blind(VenetianBlindList& list, std::string_view name, float slatWidth, float slatDistance,
                       float slatAngleDeg, float slatReflectance, float slatEmissivity) {
  if (list.count >= kMaxVenetianBlinds)
    stop(" Too many venetian blinds specified, max allowed: " + std::to_string(kMaxVenetianBlinds));
  // Written as a negated comparison so that NaN is refused as well.
  if (!(slatWidth > 0.0f))
    stop(" add_venetian_blind: blind " + blindLabel(name) + ": slat width " + std::to_string(slatWidth) +
         ", must be above 0");
  if (!(slatDistance > 0.0f))
    stop(" add_venetian_blind: blind " + blindLabel(name) + ": slat distance " + std::to_string(slatDistance) +
         ", must be above 0");

  VenetianBlindEntry e;
  e.name = fortio::formatA(name, kVenetianNameLength);
  e.slatWidth = slatWidth;
  e.slatDistance = slatDistance;
  e.slatAngleDeg = slatAngleDeg;
  e.slatReflectance = slatReflectance;
  e.slatEmissivity = slatEmissivity;
  derive_venetian_blind(e);
  // Finite a and b are not enough: rho = 2 with f0 = 0.6 gives the denominator 1 - 1.44 = -0.44
  // and finite but meaningless values, which the last test catches.
  if (!std::isfinite(e.a) || !std::isfinite(e.b) || !(1.0f - (slatReflectance * e.f0) * (slatReflectance * e.f0) > 0.0f))
    stop(" add_venetian_blind: blind " + blindLabel(name) + ": slat reflectance " + std::to_string(slatReflectance) +
         " with this slat geometry gives no finite inter-reflection");
  // The entry goes to index count and the raised count is returned, so the first blind sits at
  // index 0 and gets number 1.
  list.entries[list.count] = e;
  return ++list.count;
}

VenetianDiffuse venetian_diffuse(const VenetianBlindList& list, int number) {
  const VenetianBlindEntry& e = entryOf(list, number);
  return {e.diffuseTransmittance, e.diffuseReflectance, 1.0f - e.diffuseTransmittance - e.diffuseReflectance,
          e.slatEmissivity};
}

VenetianDirect venetian_direct(const VenetianBlindList& list, int number, float cn, float cv) {
  return venetian_direct(entryOf(list, number), cn, cv);
}

VenetianDirect venetian_direct(const VenetianBlindEntry& b, float cn, float cv) {
  // The division by cn below would blow up for a beam this close to the plane, so a fixed result
  // stands in.
  if (std::fabs(cn) <= kInPlaneCosine) return {0.0f, 0.0f, 1.0f, 0.0f};

  // Offset of the upper slat's shadow along the lower slat, in slat widths.
  const float e = b.cosB - cv * b.sinB / cn;
  const float g = b.g;
  float t = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  // The size of e against g tells whether part of the beam passes, and its sign which face is lit.
  // Changing the sign swaps f1 with f3, l1 with l2 and a with b.
  if (e < -g || e > g) {
    // The shadow covers the whole opening: no beam passes unscattered; x6
    // and x7 are the parts of the sunlit slat strip seen by the two
    // openings (crossed strings over the strip of length f).
    const float f = g / std::fabs(e);
    float x6 = 0.0f;
    float x7 = 0.0f;
    if (e < -g) {
      x6 = (f - b.l1 + std::sqrt(sq(b.sinB * (1.0f - f)) + sq(g - b.cosB * (1.0f - f)))) /
           (2.0f * f);
      x7 = (f + g - std::sqrt(sq(b.sinB * f) + sq(b.cosB * f + g))) / (2.0f * f);
      x = x6 + b.b * (1.0f - x6 - x7);
      y = x7 + b.a * (1.0f - x6 - x7);
    } else {
      x6 = (f - b.l2 + std::sqrt(sq(b.sinB * (1.0f - f)) + sq(b.cosB * (1.0f - f) + g))) /
           (2.0f * f);
      x7 = (f + g - std::sqrt(sq(b.sinB * f) + sq(g - b.cosB * f))) / (2.0f * f);
      x = x6 + b.a * (1.0f - x6 - x7);
      y = x7 + b.b * (1.0f - x6 - x7);
    }
  } else if (e < 0.0f) {
    // With g = 0.8 and e = -0.2 a quarter of the opening is shaded and t = 0.75; at e = -g it
    // reaches 0, where the branch above takes over.
    t = 1.0f + e / g;
    x = b.f1 + b.b * b.f0;
    y = b.f3 + b.a * b.f0;
  } else {
    t = 1.0f - e / g;
    x = b.f3 + b.a * b.f0;
    y = b.f1 + b.b * b.f0;
  }
  const float rho = b.slatReflectance;
  VenetianDirect out;
  out.beamBeam = t;
  // The slats catch 1 - t and reflect rho of it; x is the share of that light leaving on the far
  // side and y the share returning. Absorption is the remainder, so the four parts of the beam sum
  // to 1.
  out.beamDiffuse = rho * x * (1.0f - t);
  out.reflectance = rho * y * (1.0f - t);
  out.absorptance = (1.0f - t) - out.beamDiffuse - out.reflectance;
  return out;
}

void print_venetian_blind(EngineRun& run, const VenetianBlindList& list, int number, int unit) {
  // Looked up before the first record is written, so an unknown number throws without leaving a
  // partial print.
  const VenetianBlindEntry& e = entryOf(list, number);
  auto group = [](std::string_view label, float value) {
    return "   " + std::string(label) + fortio::formatF(value, 7, 3);
  };
  run.units.writeRecord(unit, "   Venetian blinds, type " + fortio::formatI(number, 0) + ": " + platform::trimRight(e.name, platform::kBlanks));
  run.units.writeRecord(unit, "  " + group("Width: ", e.slatWidth) + group("Dist:  ", e.slatDistance) +
                                  group("Tilt:  ", e.slatAngleDeg));
  run.units.writeRecord(unit, "  " + group("Refl:  ", e.slatReflectance) + group("Emi:   ", e.slatEmissivity));
  run.units.writeRecord(unit, "  " + group("t_diff:", e.diffuseTransmittance) +
                                  group("r_diff:", e.diffuseReflectance) +
                                  group("a_diff:", 1.0f - e.diffuseTransmittance - e.diffuseReflectance));
}

}  // namespace enginelib
