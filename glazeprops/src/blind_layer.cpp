// The venetian-blind layer of the window-properties library.
#include "glazeprops/blind_layer.h"

#include "enginelib/blind_window.h"

namespace glazeprops {

using namespace enginelib;

void venetian_blind_optics_gp(BlindLayerTables& blinds, int slot, const BlindGeometry& geometry,
                              const SlatValues& slatValues, const SlatLongwave& furtherValues) {
  // The shared routine keeps its input as the slot-0 records when asked for
  // slot 0; this variant leaves those records alone.
  const BlindGeometry keptGeometry = blinds.blind_geometry;
  const SlatValues keptSlats = blinds.slat_values;
  const SlatLongwave keptLongwave = blinds.slat_longwave;
  venetian_blind_optics(blinds, slot, geometry, slatValues, furtherValues);
  blinds.blind_geometry = keptGeometry;
  blinds.slat_values = keptSlats;
  blinds.slat_longwave = keptLongwave;
}

VenetianBlindModel blind_model_gp(EngineRun& run, GlazingTables& tables, BlindLayerTables& blinds) {
  VenetianBlindModel model;
  model.layer_optics = [&blinds](RegisteredWindow& window, int windowIndex) {
    venetian_blind_optics_gp(blinds, windowIndex, window.blind_geometry, window.slat_values, window.slat_longwave);
    window.blind_longwave = blinds.slots.at(static_cast<std::size_t>(windowIndex)).blind_longwave;
  };
  model.window_optics = [&run, &tables, &blinds](const RegisteredWindow& window, int windowIndex, int targetSlot) {
    blind_window_optics(run, tables, blinds, {windowIndex, window.window_type, window.device_position}, targetSlot,
                        0.0f);
  };
  return model;
}

}  // namespace glazeprops
