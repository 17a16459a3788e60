// The window frame and reveal form Frame: niche depth g and frame width h of
// the simple room (whole centimetres) and the U-value of the frame.
//
// Loading loads the element form Surface (hidden; it stays loaded) and reads
// the opening once, for the life of the form:
//   g  NicheDepthCm    = 100 x A of "Revleft"
//   H  OpeningHeightCm = 100 x B of "Revleft"
//   Z0 SillHeightCm    = 100 x Z of "Revleft"
//   h  FrameWidthCm    = 100 x Z of "Window" - Z0
//   W  OpeningWidthCm  = 100 x A of "Window" + 2h
//   C  CentreSpanCm    = 2 x (100 x Y of "Window" - h) + W
// Elements are the first list entry containing the name (exact case); their
// texts are read as numbers with either separator; a missing element counts
// as 0. The frame construction is the first type of the project's WALLS.LIB
// whose name contains "Karm 0.1"; U_Value shows its U-value
// 1 / (0.17 + sum d / (1000 lambda)) with three decimals.
//
// OK (bOk_Click): when nothing was typed it only unloads. Otherwise it does
// the work FrameInput::Apply describes on the current case (the check, the
// element table moved, WSState.dat, the devices re-placed, the frame
// construction fitted to the U-value) and unloads unless the check or the
// element table refused; a refused check puts the focus on its box. Forms
// that only need that work call FrameInput (FromCase, Ok) instead of
// driving this form.
#pragma once

#include "foundation/loadedform.h"
#include "shading/devicesurfaces.h"
#include "shading/frameinput.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;

class Frame final : public LoadedForm<Frame> {
 public:
  // ---- Controls (design names) -------------------------------------------
  QLineEdit* box_g = nullptr;    // niche depth g, whole cm
  QLineEdit* box_h = nullptr;    // frame width h, whole cm
  QLineEdit* U_Value = nullptr;  // U-value of the frame, W/m2K
  QPushButton* bOk = nullptr;
  QPushButton* bCancel = nullptr;
  QPushButton* Command1 = nullptr;        // glossary
  QPushButton* FormularHjalp = nullptr;   // help of the form; objectName "FormulärHjälp"
  std::array<QLabel*, 8> Label1{};        // Label1(0) "g", Label1(7) "h"; others unused
  QLabel* Label2 = nullptr;               // caption of the U-value box
  QLabel* Image1 = nullptr;               // sketch of the niche

  void Form_Load();

  // OK: check, apply, unload (see above). Nothing but unloading while
  // Changed is false; on a refused check the form stays loaded.
  void bOk_Click();
  // Cancel: unloads the form; nothing is written.
  void bCancel_Click();
  // Help: glossary topic 11999, the form's topic 12111 (help window "msgWindow").
  void Command1_Click();
  void FormularHjalp_Click();

  // ---- Form-level values (cm unless stated) --------------------------------
  float NicheDepthCm = 0;
  float OpeningHeightCm = 0;
  float SillHeightCm = 0;
  float FrameWidthCm = 0;
  float OpeningWidthCm = 0;
  float CentreSpanCm = 0;
  Shade::DeviceGeometryRecord Geometry;  // mm, from loading
  bool Changed = false;

  // The frame construction and the project's WALLS.LIB and OPAQUE.LIB as
  // read at loading (its UValue and the check's UValueRange).
  FrameInput::Construction FrameConstruction;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class LoadedForm<Frame>;
  Frame();

  void LoadFrameConstruction();
  // What the form holds, as FrameInput takes it.
  FrameInput::Loaded loaded() const;
  FrameInput::Boxes boxes() const;
  void applyTexts();

  bool resizing_ = false;
};
