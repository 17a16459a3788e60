// The sums over a volume's sides (radiation conductances, total
// conductances, inside radiation, comfort short-wave) run four sides side
// by side where the volume's pair lookup is built, and one side at a time
// where it is not: both must give the same bits.
#include "vak/vak.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace {

// Two volumes whose sides interleave in side order: volume 1 has seven
// sides (a batch of four and one of three), among them a window, an
// opening, a screen and a side without emissivity; volume 2 has three.
// Without the opening, wall 3 is a plain wall between the volumes.
//   wall 1 window (1 outdoors, 2 room 1)   wall 5 screen (9, 10 both room 1)
//   wall 2 (3 room 1, 4 room 2)            wall 6 (11 outdoors, 12 room 2)
//   wall 3 opening (5 room 1, 6 room 2)    wall 7 (13 ground, 14 room 1)
//   wall 4 (7 outdoors, 8 room 1)
void buildRoom(vak::Model& m, bool lookup, bool withOpening) {
  m.nv = 2;
  m.nf = 3;
  m.nw = 7;
  m.ns = 14;
  m.volumes.assign(3, {});
  m.walls.assign(8, {});
  m.sides.assign(15, {});
  const int kinds[8] = {0, 6, 5, 10, 5, 0, 5, 5};
  const float tilts[8] = {0, 0.0f, 1.0f, 0.0f, 0.3f, 0.0f, -0.995f, 0.005f};
  for (int w = 1; w <= 7; ++w) {
    vak::Wall& wl = vak::wall(m, w);
    wl.kind = w == 3 && !withOpening ? 5 : kinds[w];
    wl.area = 10.0f + 3.7f * static_cast<float>(w);
    wl.tiltCos = tilts[w];
    wl.insulated = w == 4 ? 1 : 0;
    wl.conductance = {{{0.8f + 0.1f * static_cast<float>(w), 1.3f}, {0.4f, 0.2f + 0.05f * static_cast<float>(w)}}};
  }
  const int volumes[15] = {0, 0, 1, 1, 2, 1, 2, 0, 1, 1, 1, 0, 2, -1, 1};
  for (int s = 1; s <= 14; ++s) {
    vak::Side& sd = vak::side(m, s);
    sd.volume = volumes[s];
    sd.node = m.nv + s;
    sd.av = 0.3f + 0.04f * static_cast<float>(s);
    sd.tv = s == 10 ? 0.2f : 0.0f;
    sd.air = s == 8 ? 0.0f : 0.95f - 0.02f * static_cast<float>(s);  // side 8 without emissivity
    sd.td = 0.55f;
    sd.rd = 0.12f;
    sd.emissivity = 0.84f;
    sd.leavingSW = 3.0f + 1.7f * static_cast<float>(s * s % 11);
    sd.leavingLW = s % 3 == 0 ? 0.0f : 0.9f * static_cast<float>(s % 7);
    sd.Q = 0.5f * static_cast<float>(s);
    sd.incident = 2.0f * static_cast<float>(s);
    sd.longwave = 40.0f + static_cast<float>(s);
    sd.tir = s == 1 ? 0.1f : 0.0f;
  }
  vak::volume(m, 1).sides = {2, 3, 5, 8, 9, 10, 14};
  vak::volume(m, 2).sides = {4, 6, 12};
  for (int v = 1; v <= 2; ++v) {
    vak::Volume& vol = vak::volume(m, v);
    const int n = static_cast<int>(vol.sides.size());
    for (int p = 1; p <= n; ++p) vak::side(m, vol.sides[static_cast<std::size_t>(p - 1)]).position = p;
    const auto pairs = static_cast<std::size_t>(n * (n + 1) / 2);
    vol.visible.resize(pairs);
    vol.longwave.resize(pairs);
    for (std::size_t k = 0; k < pairs; ++k) {
      vol.visible[k] = 0.1f + 0.37f * static_cast<float>((k * 7 + static_cast<std::size_t>(v)) % 13);
      vol.longwave[k] = 1.0e-9f * (1.0f + static_cast<float>((k * 5) % 9));
    }
    vol.hr.assign(pairs, 0.0f);
    if (lookup) vol.build_pair_lookup();
  }
  m.T.assign(static_cast<std::size_t>(m.nv + m.ns + 3), 0.0f);
  for (std::size_t i = 0; i < m.T.size(); ++i) m.T[i] = 50.0f + 1.3f * static_cast<float>(i * i % 17);
  m.settings.groundResistance = 2.5f;
  m.settings.exteriorFilm = 20.0f;
  m.settings.interiorFilm = -1.0f;  // calculated from the surface-air difference
  m.settings.comfortVolume = 1;
  m.curtainFraction = 0.4f;
}

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

void expectSameSums(bool withOpening) {
  SCOPED_TRACE(withOpening ? "with the opening" : "without an opening");
  enginelib::EngineRun run("Vak", {"vak"});
  vak::Model lanes, single;
  buildRoom(lanes, true, withOpening);
  buildRoom(single, false, withOpening);
  ASSERT_NE(vak::volume(lanes, 1).pairRow(1), nullptr);
  ASSERT_EQ(vak::volume(single, 1).pairRow(1), nullptr);

  for (vak::Model* m : {&lanes, &single}) {
    vak::step_coefficients(*m);
    vak::inside_radiation(run, *m, false);
  }
  for (int v = 1; v <= 2; ++v) {
    const auto& a = vak::volume(lanes, v);
    const auto& b = vak::volume(single, v);
    for (std::size_t k = 0; k < a.hr.size(); ++k) EXPECT_EQ(bits(a.hr[k]), bits(b.hr[k])) << "volume " << v << " pair " << k;
    EXPECT_EQ(bits(a.solarAbsorbed), bits(b.solarAbsorbed)) << "volume " << v;
  }
  for (int s = 1; s <= 14; ++s) {
    const vak::Side& a = vak::side(lanes, s);
    const vak::Side& b = vak::side(single, s);
    SCOPED_TRACE("side " + std::to_string(s));
    EXPECT_EQ(bits(a.hA), bits(b.hA));
    EXPECT_EQ(bits(a.G), bits(b.G));
    EXPECT_EQ(bits(a.K), bits(b.K));
    EXPECT_EQ(bits(a.Q), bits(b.Q));
    EXPECT_EQ(bits(a.incident), bits(b.incident));
    EXPECT_EQ(bits(a.comfortSW), bits(b.comfortSW));
  }
  // The sums did something: the room sides gained radiation and
  // conductance, the screen stayed out, and so did the opening where
  // there is one (it couples like any wall where there is none).
  EXPECT_GT(vak::side(lanes, 3).G, vak::side(lanes, 3).hA + 1.0f);
  EXPECT_GT(vak::side(lanes, 3).Q, 1.5f);
  if (withOpening) EXPECT_EQ(vak::side(lanes, 5).G, 0.0f);
  else EXPECT_GT(vak::side(lanes, 5).G, vak::side(lanes, 5).hA);
  EXPECT_EQ(bits(vak::side(lanes, 9).Q), bits(0.5f * 9.0f));
  EXPECT_GT(vak::volume(lanes, 1).solarAbsorbed, 0.0f);

  // A later hour in which side 8 no longer receives (its wall became a
  // screen): the lanes are laid out again for the sides that do.
  for (vak::Model* m : {&lanes, &single}) {
    vak::wall(*m, 4).kind = 0;
    vak::inside_radiation(run, *m, false);
  }
  EXPECT_EQ(bits(vak::volume(lanes, 1).solarAbsorbed), bits(vak::volume(single, 1).solarAbsorbed));
  for (int s = 1; s <= 14; ++s) {
    SCOPED_TRACE("second hour, side " + std::to_string(s));
    EXPECT_EQ(bits(vak::side(lanes, s).Q), bits(vak::side(single, s).Q));
    EXPECT_EQ(bits(vak::side(lanes, s).incident), bits(vak::side(single, s).incident));
  }
}

TEST(RoomSums, FourSidesAtATimeGiveTheBitsOfOneSideAtATime) {
  expectSameSums(true);
  expectSameSums(false);
}

}  // namespace
