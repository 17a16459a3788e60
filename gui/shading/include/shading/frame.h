// The window frame form Frame: niche depth g and frame width h of the
// simple room, in centimetres.
//
// What exists so far is its load step, which other forms run on a hidden
// form (start-up and the window-type form read box_h): loading it loads the
// element form Surface (hidden; it stays loaded) and fills
//   box_g = NicheDepthCm   = 100 x A of "Revleft"
//   box_h = FrameWidthCm   = 100 x Z of "Window" - 100 x Z of "Revleft"
// together with the opening's height, sill, width and centre span. Elements
// are the first list entry containing the name (exact case); element texts
// are read as numbers with either separator. A missing element counts as 0.
// The frame construction, the check and the OK that applies niche and frame
// to the room model build on this class.
#pragma once

#include "foundation/loadedform.h"

class QLineEdit;
class QPushButton;

class Frame final : public LoadedForm<Frame> {
 public:
  QLineEdit* box_g = nullptr;
  QLineEdit* box_h = nullptr;
  QLineEdit* U_Value = nullptr;
  QPushButton* bOk = nullptr;
  QPushButton* bCancel = nullptr;

  void Form_Load();
  // Cancel: unloads the form; nothing is written.
  void bCancel_Click();

  float NicheDepthCm = 0;
  float OpeningHeightCm = 0;
  float SillHeightCm = 0;
  float FrameWidthCm = 0;
  float OpeningWidthCm = 0;
  float CentreSpanCm = 0;
  bool Changed = false;

 private:
  friend class LoadedForm<Frame>;
  Frame();
};
