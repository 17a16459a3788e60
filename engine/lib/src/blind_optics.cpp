#include "enginelib/blind_optics.h"

#include "enginelib/checked_int.h"
#include "enginelib/run.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace enginelib {
namespace {

// The angles as the blind tables have always been computed, constants and
// order of operations included.
float slat_angle_rad(float degrees) { return degrees * 3.1416f / 180.0f; }
float profile_step_rad(int step) { return static_cast<float>(step) * 1.5708f / 18.0f; }

constexpr int kSegments = kMaxSlatSegments;    // 5 per slat
constexpr int kSurfaces = 2 * kSegments + 2;   // 10 segments and two openings
constexpr int kEntryOpening = 2 * kSegments;   // 10
constexpr int kFarOpening = 2 * kSegments + 1; // 11
constexpr int kTreeLevels = 9;                 // levels 0..8 as parents
constexpr int kPackets = 1 << (kTreeLevels + 1);  // packets 1..1023
constexpr float kRestLimit = 1e-4f;

using SurfaceOrder = std::array<int, kSurfaces>;

// Reorderings of the gap's surfaces that bring each case to the canonical gap.
constexpr SurfaceOrder kOrderA{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr SurfaceOrder kOrderB{5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 10, 11};  // the slats exchanged
constexpr SurfaceOrder kOrderC{4, 3, 2, 1, 0, 9, 8, 7, 6, 5, 11, 10};  // each slat reversed, openings exchanged
constexpr SurfaceOrder kOrderD{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 10};  // all segments reversed, openings exchanged

struct FaceValues {
  float direct_t = 0.0f, diffuse_t = 0.0f, specular_r = 0.0f, diffuse_r = 0.0f, absorptance = 0.0f;
};

FaceValues face_values(const SlatValues& v, int offset) {
  const auto at = [&](int f) { return v[static_cast<std::size_t>(offset + f)]; };
  return {at(kSlatDirectT), at(kSlatDiffuseT), at(kSlatSpecularR), at(kSlatDiffuseR), at(kSlatAbsorptance)};
}

void check_geometry(const BlindGeometry& g) {
  if (!(g[kSlatWidthMm] > 0.0f)) {
    stop(" Venetian blind: slat width " + shortest_text(g[kSlatWidthMm]) + " mm, must be above 0");
  }
  if (!(g[kSlatSpacingMm] > 0.0f)) {
    stop(" Venetian blind: slat spacing " + shortest_text(g[kSlatSpacingMm]) + " mm, must be above 0");
  }
}

struct Packet {
  float power = 0.0f;
  int face = 0;  // 0 the lower slat's face, 1 the upper slat's
  float start = 0.0f, end = 0.0f;  // on the slat, in units of its width from the entry edge
  float landing = 0.0f;            // the part of the power that lands on the slat
};

// One beam traced through the canonical gap: it enters through surface 10,
// first meets the lower face, and makes the angle theta = phi + psi >= 0
// with the slat chords.
class BeamTrace {
 public:
  BeamTrace(const GapMatrix& fate, const SurfaceOrder& order, const FaceValues& lower, const FaceValues& upper)
      : lower_(lower), upper_(upper) {
    for (int r = 0; r < kSurfaces; ++r) {
      to_entry_[static_cast<std::size_t>(r)] = fate(order[static_cast<std::size_t>(r)], order[kEntryOpening]);
      to_far_[static_cast<std::size_t>(r)] = fate(order[static_cast<std::size_t>(r)], order[kFarOpening]);
    }
  }

  BlindBeamValues trace(float width, float spacing, float crown, float phi, float psi);

 private:
  const FaceValues& face(int f) const { return f == 0 ? lower_ : upper_; }
  void land(float power, int f, float a, float b);
  float rest() const { return 1.0f - direct_ - scattered_ - reflected_ - absorbed_; }

  FaceValues lower_, upper_;
  std::array<float, kSurfaces> to_entry_{}, to_far_{};  // fate of each surface through the openings
  float direct_ = 0.0f, scattered_ = 0.0f, reflected_ = 0.0f, absorbed_ = 0.0f;
  std::array<Packet, kPackets> packets_{};
};

// A landing of `power` on face f over [a, b]: the absorbed part stays, the
// diffusely reflected and transmitted parts become diffuse sources of the
// five segments under the interval (the transmitted part leaving the
// partner segment) and are followed with the fate matrix.
void BeamTrace::land(float power, int f, float a, float b) {
  const FaceValues& v = face(f);
  absorbed_ += v.absorptance * power;
  std::array<float, 2 * kSegments> source{};
  const float length = b - a;
  for (int j = 0; j < kSegments; ++j) {
    const float lo = 0.2f * static_cast<float>(j), hi = 0.2f * static_cast<float>(j + 1);
    float share = 0.0f;
    if (length > 0.0f) {
      const float overlap = std::min(hi, b) - std::max(lo, a);
      if (overlap > 0.0f) share = overlap / length;
    } else if (a >= lo && (a < hi || j == kSegments - 1)) {
      share = 1.0f;  // a landing on a single point
    }
    if (share <= 0.0f) continue;
    const int own = f == 0 ? j : kSegments + j;
    const int partner = f == 0 ? kSegments + j : j;
    source[static_cast<std::size_t>(own)] += v.diffuse_r * power * share;
    source[static_cast<std::size_t>(partner)] += v.diffuse_t * power * share;
  }
  float total = 0.0f, entry = 0.0f, far = 0.0f;
  for (std::size_t r = 0; r < source.size(); ++r) {
    total += source[r];
    entry += to_entry_[r] * source[r];
    far += to_far_[r] * source[r];
  }
  reflected_ += entry;
  scattered_ += far;
  absorbed_ += total - entry - far;
}

BlindBeamValues BeamTrace::trace(float w, float s, float crown, float phi, float psi) {
  const float theta = phi + psi;
  if (theta == 0.0f) return {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};  // along the slats

  // Shape factor of the arc: q = w / R with the signed radius R = w^2/(8c) + c/2.
  const float q = crown == 0.0f ? 0.0f : 1.0f / (w / (8.0f * crown) + crown / (2.0f * w));
  const float sw = s / w, ws = w / s;
  const float cp = std::cos(phi), sp = std::sin(phi);
  const float tanPsi = std::tan(psi);
  const float tanMirror = std::tan(2.0f * phi + psi);
  const float u = sw / (cp * tanPsi + sp);      // lit length of the lower slat per gap
  const float v = sw / (cp * tanMirror - sp);   // shift per gap of a beam toward the upper slat
  const float g0 = -(cp - tanPsi * sp) * u * u * ws;
  const float g1 = (tanMirror * sp + cp) * v * v * ws;

  float h = 1.0f, lit = u;
  if (u > 1.0f) {
    h = 1.0f / u;
    lit = 1.0f;
    direct_ = 1.0f - 1.0f / u;
  }
  packets_[1] = {1.0f, 0, 0.0f, lit, h};
  land(h, 0, 0.0f, lit);

  for (int level = 0; level < kTreeLevels && rest() > kRestLimit; ++level) {
    for (int p = 1 << level; p < (2 << level); ++p) {
      const Packet parent = packets_[static_cast<std::size_t>(p)];
      Packet& through = packets_[static_cast<std::size_t>(2 * p)];
      Packet& mirrored = packets_[static_cast<std::size_t>(2 * p + 1)];
      if (!(parent.start < 1.0f && parent.end > 0.0f)) {
        // Off the slat: the children inherit the interval and are skipped too.
        through = {0.0f, parent.face, parent.start, parent.end, 0.0f};
        mirrored = {0.0f, 1 - parent.face, parent.start, parent.end, 0.0f};
        continue;
      }
      const FaceValues& fv = face(parent.face);
      const float landed = parent.landing * parent.power;
      const float slope = std::asin(std::clamp(-(q / 2.0f) * (parent.start + parent.end - 1.0f), -1.0f, 1.0f));
      for (int kind = 0; kind < 2; ++kind) {
        Packet& child = kind == 0 ? through : mirrored;
        child.face = kind == 0 ? parent.face : 1 - parent.face;
        child.power = landed * (kind == 0 ? fv.direct_t : fv.specular_r);
        const bool towardLower = child.face == 0;
        const float shift = towardLower ? u : v;
        float a = parent.start + shift, b = parent.end + shift;
        if (kind == 1 && q != 0.0f) {
          // Reflected at the slope of the arc under the packet's middle.
          const float turn = slope * (towardLower ? g0 : g1);
          a += turn;
          b += turn;
        }
        float& farValue = towardLower ? direct_ : scattered_;
        child.start = a;
        child.end = b;
        child.landing = 0.0f;
        if (a >= 1.0f) {
          farValue += child.power;
        } else if (b <= 0.0f) {
          reflected_ += child.power;
        } else {
          const float length = b - a;
          const float above = b > 1.0f ? (b - 1.0f) / length : 0.0f;
          const float below = a < 0.0f ? -a / length : 0.0f;
          farValue += child.power * above;
          reflected_ += child.power * below;
          child.start = std::max(a, 0.0f);
          child.end = std::min(b, 1.0f);
          child.landing = (child.end - child.start) / length;
          land(child.power * child.landing, child.face, child.start, child.end);
        }
      }
    }
  }
  const float absorbedAndRest = 1.0f - direct_ - scattered_ - reflected_;
  return {direct_, scattered_, 0.0f, reflected_, absorbedAndRest};
}

}  // namespace

BlindBeamValues blind_beam_values(const GapMatrix& fate, const BlindGeometry& geometry, const SlatValues& slat_values,
                                  int side, float profileRad) {
  check_geometry(geometry);
  if (side != kBlindSide1 && side != kBlindSide2) {
    stop(" Venetian blind: side " + std::to_string(side) + ", must be " + std::to_string(kBlindSide1) + " or " +
         std::to_string(kBlindSide2));
  }
  const float phi = slat_angle_rad(geometry[kSlatAngleDeg]);
  const float w = geometry[kSlatWidthMm], s = geometry[kSlatSpacingMm], crown = geometry[kSlatCrown];
  const FaceValues front = face_values(slat_values, 0), back = face_values(slat_values, kSlatBackFace);
  const float psi = profileRad;

  // The orientation case: a canonical gap entered through surface 10 whose
  // beam first meets the lower face at a non-negative angle to the chords.
  if (side == kBlindSide1) {
    if (phi + psi >= 0.0f) return BeamTrace(fate, kOrderA, front, back).trace(w, s, crown, phi, psi);
    return BeamTrace(fate, kOrderB, back, front).trace(w, s, -crown, -phi, -psi);
  }
  if (psi - phi >= 0.0f) return BeamTrace(fate, kOrderC, front, back).trace(w, s, crown, -phi, psi);
  return BeamTrace(fate, kOrderD, back, front).trace(w, s, -crown, phi, -psi);
}

void venetian_blind_optics(BlindLayerTables& tables, int slot, const BlindGeometry& geometry,
                           const SlatValues& slat_values, const SlatLongwave& slat_longwave) {
  if (slot < 0 || slot >= kBlindSlots) {
    stop(" Venetian blind: window slot " + std::to_string(slot) + ", must be 0 to " + std::to_string(kBlindSlots - 1));
  }
  check_geometry(geometry);
  // Copies first: the records given may be the slot-0 records themselves.
  const BlindGeometry g = geometry;
  const SlatValues sv = slat_values;
  const SlatLongwave lw = slat_longwave;
  if (slot == 0) {
    tables.blind_geometry = g;
    tables.slat_values = sv;
    tables.slat_longwave = lw;
  }
  BlindLayerOptics& out = tables.slots[static_cast<std::size_t>(slot)];

  const float w = g[kSlatWidthMm], s = g[kSlatSpacingMm], c = g[kSlatCrown];
  const float phi = slat_angle_rad(g[kSlatAngleDeg]);
  const auto sum = [&](int a, int b) { return sv[static_cast<std::size_t>(a)] + sv[static_cast<std::size_t>(b)]; };
  GapMatrix fate;
  slat_optics(w, s, phi, c, kSegments,
              {sum(kSlatSpecularR, kSlatDiffuseR), sum(kSlatBackFace + kSlatSpecularR, kSlatBackFace + kSlatDiffuseR)},
              {sum(kSlatDirectT, kSlatDiffuseT), sum(kSlatBackFace + kSlatDirectT, kSlatBackFace + kSlatDiffuseT)},
              fate);

  for (int side : {kBlindSide1, kBlindSide2}) {
    for (int k = -(kBlindProfileSteps - 1); k <= kBlindProfileSteps - 1; ++k) {
      const float psi = profile_step_rad(k);
      out.blind_beam_table[static_cast<std::size_t>(side)][static_cast<std::size_t>(k + kBlindProfileSteps)] =
          blind_beam_values(fate, g, sv, side, psi);
    }
  }

  const auto diffuse = [](const GapMatrix& f) {
    const float t1 = f(kEntryOpening, kFarOpening), r1 = f(kEntryOpening, kEntryOpening);
    const float t2 = f(kFarOpening, kEntryOpening), r2 = f(kFarOpening, kFarOpening);
    return std::array<float, kDiffuseValues>{t1, r1, 1.0f - t1 - r1, t2, r2, 1.0f - t2 - r2};
  };
  out.blind_diffuse = diffuse(fate);

  GapMatrix fateLongwave;
  slat_optics(w, s, phi, c, kSegments, {lw[kSlatLongwaveR], lw[3 + kSlatLongwaveR]},
              {lw[kSlatLongwaveT], lw[3 + kSlatLongwaveT]}, fateLongwave);
  out.blind_longwave = diffuse(fateLongwave);
}

}  // namespace enginelib
