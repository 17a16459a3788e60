// The quick room-geometry form Geometry: the six measures of the simple
// room (a room width, b room height, c room depth, d window height and
// e window width including the frame, f sill height; centimetres).
//
// What exists so far is its load step, which other forms run on a hidden
// form to read the room as it stands: loading it loads the element form
// Surface (hidden; it stays loaded afterwards with "WFdown" current) and
// fills the boxes from the working case's elements:
//   a = 100 x A of "Floor", c = 100 x B of "Floor", b = 100 x B of "Right",
//   f = 100 x Z of "OWleft", d = 100 x B of "OWleft",
//   e = 100 x (a / 100 - 2 x A of "OWleft"), k = 100 x B of "WFdown";
// then the room width typed last (field 2 of the kind-3 line of the case's
// WSState.dat) replaces a. Elements are found as the first list entry that
// contains the name (exact case). A missing element leaves its boxes empty.
// The check, the OK that rebuilds the room's elements and the state-file
// rewrite build on this class.
#pragma once

#include "foundation/loadedform.h"

class QLineEdit;
class QPushButton;

class Geometry final : public LoadedForm<Geometry> {
 public:
  QLineEdit* box_a = nullptr;
  QLineEdit* box_b = nullptr;
  QLineEdit* box_c = nullptr;
  QLineEdit* box_d = nullptr;
  QLineEdit* box_e = nullptr;
  QLineEdit* box_f = nullptr;
  QPushButton* bOk = nullptr;
  QPushButton* bCancel = nullptr;

  void Form_Load();
  // Cancel: unloads the element form, then this form; writes nothing.
  void bCancel_Click();

  // The window as it was at load, in millimetres (10 x the centimetre
  // values; the frame width 10 x k).
  float RoomWidth = 0;
  float RoomHeight = 0;
  float RoomDepth = 0;
  float WindowHeight = 0;
  float WindowWidth = 0;
  float SillHeight = 0;
  float RevealDepth = -1000;
  float FrameWidth = 0;
  // The frame width k, centimetres.
  float FrameWidthCm = 0;
  // The room width of the state file's kind-3 line (0 without one).
  float TypedRoomWidth = 0;
  bool Changed = false;

 private:
  friend class LoadedForm<Geometry>;
  Geometry();
};
