// The library's venetian-blind layer: the shared blind optics without its
// input records kept in the model.
#include "glazeprops/blind_layer.h"

#include "enginelib/run.h"

#include <gtest/gtest.h>

namespace glazeprops {
namespace {

using namespace enginelib;

// The 45 in front is the slat angle in degrees, which the last check of the row test relies on:
// another angle would move the row where the beam runs along the slats.
const BlindGeometry kGeometry{45.0f, 12.0f, 10.0f, 0.5f};
const SlatValues kSlats{0.0f, 0.05f, 0.1f, 0.6f, 0.25f, 0.0f, 0.05f, 0.1f, 0.55f, 0.3f};
const SlatLongwave kLongwave{0.0f, 0.1f, 0.9f, 0.0f, 0.12f, 0.88f};

TEST(BlindLayer, BothSlotsLeaveTheSlotZeroRecordsAlone) {
  for (int slot : {0, 1}) {
    BlindLayerTables blinds;
    // Differs from kGeometry in every number, so a call that stored its input here would be
    // noticed. The slat and long-wave records start at zero and are compared with that instead.
    const BlindGeometry before{10.0f, 1.0f, 2.0f, 0.0f};
    blinds.blind_geometry = before;
    venetian_blind_optics_gp(blinds, slot, kGeometry, kSlats, kLongwave);
    EXPECT_EQ(blinds.blind_geometry, before) << slot;
    EXPECT_EQ(blinds.slat_values, SlatValues{}) << slot;
    EXPECT_EQ(blinds.slat_longwave, SlatLongwave{}) << slot;

    // The same tables as the shared routine gives.
    BlindLayerTables shared;
    venetian_blind_optics(shared, slot, kGeometry, kSlats, kLongwave);
    const auto& mine = blinds.slots[static_cast<std::size_t>(slot)];
    const auto& theirs = shared.slots[static_cast<std::size_t>(slot)];
    EXPECT_EQ(mine.blind_beam_table, theirs.blind_beam_table) << slot;
    EXPECT_EQ(mine.blind_diffuse, theirs.blind_diffuse) << slot;
    EXPECT_EQ(mine.blind_longwave, theirs.blind_longwave) << slot;
  }
}

TEST(BlindLayer, RowsOfTheTableAfterRepeatedCalls) {
  BlindLayerTables blinds;
  // Three calls fill the same tables, so a value added to what an earlier call left, instead of
  // replacing it, would break the sum of 1 below.
  for (int call = 0; call < 3; ++call) venetian_blind_optics_gp(blinds, 1, kGeometry, kSlats, kLongwave);
  const BlindLayerOptics& o = blinds.slots[1];
  for (int side : {kBlindSide1, kBlindSide2}) {
    // -90 and 90 degrees are never written.
    EXPECT_EQ(o.beam(side, -18), BlindBeamValues{});
    EXPECT_EQ(o.beam(side, 18), BlindBeamValues{});
    // Rows are 5 degrees apart: k = -17 is -85 degrees and k = -9 is -45.
    for (int k = -17; k <= 17; ++k) {
      const BlindBeamValues& v = o.beam(side, k);
      EXPECT_EQ(v[kBeamUnused], 0.0f);
      EXPECT_NEAR(v[kBeamDirect] + v[kBeamScattered] + v[kBeamReflected] + v[kBeamAbsorbed], 1.0f, 1e-5f);
    }
  }
  // Slat angle 45, side 1, profile -45: the beam runs along the slats.
  EXPECT_EQ(o.beam(kBlindSide1, -9), (BlindBeamValues{1.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(BlindLayer, AnUnusableBlindStops) {
  BlindLayerTables blinds;
  EXPECT_THROW(venetian_blind_optics_gp(blinds, 2, kGeometry, kSlats, kLongwave), EngineStop);
  // Slot 1 is valid and only the width differs from the working geometry, so the stop can come
  // from the zero width alone.
  BlindGeometry flat = kGeometry;
  flat[kSlatWidthMm] = 0.0f;
  EXPECT_THROW(venetian_blind_optics_gp(blinds, 1, flat, kSlats, kLongwave), EngineStop);
}

}  // namespace
}  // namespace glazeprops
