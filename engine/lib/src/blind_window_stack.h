// The layer stack of a window with a venetian blind at one direction, shared
// by the blind-window routines. Private to the engine library.
#pragma once

#include "enginelib/blind_optics.h"
#include "enginelib/blind_window.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/window_optics.h"

#include <array>

namespace enginelib {

struct EngineRun;

class BlindWindowStack {
 public:
  // Checks the layers (slot, type, device position, glasses, stored layer
  // records) and lays out the positions; `routine` names the caller in the
  // messages.
  BlindWindowStack(const GlazingTables& tables, const BlindLayerTables& blinds, const BlindWindowLayers& layers,
                   const char* routine);

  int count() const { return count_; }               // layer positions 1..count
  int band_count() const { return band_count_; }     // largest band count of the panes, at least 1
  int first_pane_band_count() const;                 // the first pane's, when it is spectral; else 1

  // Diffuse records of band b.
  void set_band(int b);
  // The stack at cos(incidence) c and the blind's profile step (-18..18,
  // fractional), for the band set last.
  StackOptics combine(float cosIncidence, float profileStep);

 private:
  struct Position {
    bool blind = false;
    int pane = 0;   // 1..L
    int glass = 0;
    int band = 1;   // band at which the pane is read
    bool turned = false;
  };
  const GlazingTables& tables_;
  const BlindLayerOptics& blind_;
  int window_type_ = 0;
  int count_ = 0;
  int band_count_ = 1;
  std::array<Position, kMaxLayerPositions> positions_{};
  std::array<DiffuseLayerRecord, kMaxLayerPositions> diffuse_{};
  std::array<DirectLayerRecord, kMaxLayerPositions> direct_{};
};

// Zeroes what an earlier computation may have left in a blind slot beyond
// what the coming one writes: bands above `bands` that hold values, and the
// absorbed tables of positions above `positions` in bands 1..bands.
void clear_stale_blind_tables(BlindWindowTables& tables, int bands, int positions);

// Solar weighting into band 1 of every computed entry (altitude steps
// firstA..17, azimuth steps 0..17) of the blind slot's tables, positions
// 1..positions.
void weight_blind_tables(EngineRun& run, GlazingTables& glazing, BlindWindowTables& tables, int bands, int positions,
                         int firstA);

// Stores the stack's results at band b, altitude step A, azimuth step Z.
void store_blind_entry(BlindWindowTables& tables, const StackOptics& stack, int positions, int b, int A, int Z);

// The blind's profile angle in degrees for altitude step A and azimuth step Z.
float profile_angle_deg(int A, int Z);

}  // namespace enginelib
