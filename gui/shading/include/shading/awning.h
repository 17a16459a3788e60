// The window awning, form Awning: device kind 1 in position 1 (exterior), a
// shading-device form (deviceform.h) with five geometry boxes.
//
// The fabric runs from a mounting line d (box_d, cm) above the top of the
// window opening down and out to a front edge: the tip of an arm of radius R
// (box_a), hinged R below the mounting line and upright against the wall at
// 0 degrees, after turning outwards through the arm angle phi (box_b). The
// fabric is the chord L = 2R sin(phi/2) between mounting line and tip; it
// reaches w = R sin phi out from the facade and drops v = R (1 - cos phi).
// A valance of height e (box_e; 0 none) hangs from the front edge, and the
// awning is c (box_c) wider than the opening on each side. In metres (X0,
// Y0, Z0 the facade references, W the opening width, mm inputs C, D, E):
//   "XAwnup"   A = (2C + W) / 1000, b = L / 1000, X = (X0 + w) / 1000,
//              Y = (Y0 - C) / 1000, Z = (Z0 + D - v) / 1000, zenith phi / 2
//   "XAwndown" the same A, X, Y, Z, b = E / 1000, zenith -90
// The state line is the own-device line 2, 1 , 1 , <id> ,0,-1,0,0,0,0,0,0,0,0.
//
// Sound behaviour: a chord under 10 mm (an awning too shallow to model) is
// refused before anything is written, with the form left open.
#pragma once

#include "foundation/loadedform.h"
#include "shading/deviceform.h"

class QLineEdit;

class Awning final : public LoadedForm<Awning, ShadingDeviceForm> {
 public:
  static const DeviceFormTable& FormTable();
  static void ForgetKeptState();

  // Geometry boxes a..e (also box[0..4]); the edition batch mode sets them
  // by these names.
  QLineEdit* box_a = nullptr;  // arm radius R, cm
  QLineEdit* box_b = nullptr;  // arm angle phi, degrees
  QLineEdit* box_c = nullptr;
  QLineEdit* box_d = nullptr;
  QLineEdit* box_e = nullptr;

  // The shortest chord the form models, mm.
  static constexpr double kShortestChord = 10.0;
  // The chord of an arm of radius R (mm) turned through phi degrees.
  static double Chord(double radius, double angle);

  void Form_Load();

  // Apply, as the Italian awning's (iawning.h) with the elements "XAwnup"
  // and "XAwndown"; also refuses a chord under 10 mm.
  // Remove: "XAwndown", "XAwnup" and the exterior line go.

  bool CheckGeometry();
  bool CheckFabric() override;

 protected:
  void unloadForm() override { Unload(); }
  ApplySteps applySteps() override;
  // The awning's elements; false when the chord is too short (its message
  // shown) or the element form refused.
  bool placeAwning();
  RemoveSteps removeSteps() override;
  void reject() override { bCancel_Click(); }

 private:
  friend class LoadedForm<Awning, ShadingDeviceForm>;
  Awning();
  void readBack();
};
