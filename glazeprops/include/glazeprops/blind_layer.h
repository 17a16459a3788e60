// The venetian-blind layer of the library's window.
//
// The blind's optics as one layer (beam values by side and profile angle,
// diffuse solar and long-wave values) are the shared window model's
// (enginelib/blind_optics.h, the periodic slat cell of five segments per
// face with the specular beam tree). The library's variant never keeps its
// input records in the model: the export stores them with the window itself.
#pragma once

#include "enginelib/blind_optics.h"
#include "enginelib/window_registry.h"

namespace glazeprops {

// Fills the three tables of `slot` (0 or 1) of `blinds` from the slat
// geometry, the ten slat optical values and the six further blind values;
// the slot-0 input records of `blinds` are left as they were. Stops
// (enginelib::stop) on a slot other than 0 or 1 and a slat width or spacing
// not above 0.
void venetian_blind_optics_gp(enginelib::BlindLayerTables& blinds, int slot, const enginelib::BlindGeometry& geometry,
                              const enginelib::SlatValues& slatValues, const enginelib::SlatLongwave& furtherValues);

// The blind model the shared venetian-layer routine of the registry calls:
// this variant for the layer, and the window combined with the blind
// (blind_window_optics of a vertical window) into the target slot. The
// references must outlive the model.
enginelib::VenetianBlindModel blind_model_gp(enginelib::EngineRun& run, enginelib::GlazingTables& tables,
                                             enginelib::BlindLayerTables& blinds);

}  // namespace glazeprops
