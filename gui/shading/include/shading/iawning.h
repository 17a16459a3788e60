// The Italian awning, form Iawning: device kind 2 in position 1 (exterior),
// a shading-device form (deviceform.h) with six geometry boxes.
//
// The fabric hangs down the facade as a vertical part of height f (box_f,
// cm) whose top is d (box_d) above the top of the window opening, then
// projects outwards as a tilted part of depth a (box_a) at the tilt b
// (box_b, degrees from the upward vertical: 90 horizontal, above 90 sloping
// down), with a valance of height e (box_e; 0 none) hanging from its front
// edge; all three are c (box_c) wider than the opening on each side. The
// elements, in metres (X0, Y0, Z0 the facade references of the opening, W
// the opening width, a' = 10a mm and so on, t = 180 - b):
//   "XIAwnup"   A = (2c' + W) / 1000, b = a', X = X0 + a' sin t,
//               Y = Y0 - c', Z = Z0 + d' - f' - a' cos t, zenith b - 90
//   "XIAwnupV"  the same A and Y, b = f', X = X0, Z = Z0 + d' - f', zenith 90
//   "XIAwndown" the same A, X, Y, Z as "XIAwnup", b = e', zenith -90
// with the fabric's optics (back absorptance the transmittance, front
// absorptance 100 - T - A, emittance on both sides). The state line is the
// template's own-device line 2, 2 , 1 , <id> ,0,-1,0,0,0,0,0,0,0,0.
//
// An opening over a case with "XIAwnupV" reads the six values back into the
// boxes in whole centimetres and degrees.
#pragma once

#include "foundation/loadedform.h"
#include "shading/deviceform.h"

class QLineEdit;

class Iawning final : public LoadedForm<Iawning, ShadingDeviceForm> {
 public:
  static const DeviceFormTable& FormTable();
  // Forgets what the form object kept from earlier openings, as at the
  // start of a program run.
  static void ForgetKeptState();

  // Geometry boxes a..f (also box[0..5]).
  QLineEdit* box_a = nullptr;
  QLineEdit* box_b = nullptr;
  QLineEdit* box_c = nullptr;
  QLineEdit* box_d = nullptr;
  QLineEdit* box_e = nullptr;
  QLineEdit* box_f = nullptr;

  void Form_Load();

  // Apply: builds the three elements, removes the other exterior devices'
  // elements, confirms the element table, then writes the type list, the
  // menu marks, the state file and Corvane.LIB, and unloads. Unloads
  // without writing when nothing was changed; stays open (nothing written)
  // when a check refuses, no product of this kind is chosen or a reference
  // element is missing.
  // Remove: "XIAwndown", "XIAwnup", "XIAwnupV" and the exterior line go.

  bool CheckGeometry();
  bool CheckFabric() override;

 protected:
  void unloadForm() override { Unload(); }
  ApplySteps applySteps() override;
  bool placeAwning();  // false when the element form refused
  RemoveSteps removeSteps() override;
  // Esc is Cancel: the group library is put back.
  void reject() override { bCancel_Click(); }

 private:
  friend class LoadedForm<Iawning, ShadingDeviceForm>;
  Iawning();
  void readBack();
};
