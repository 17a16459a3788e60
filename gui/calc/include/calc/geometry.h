// The quick-room form Geometry: the room and its one window in six whole
// centimetre values (a room width, b room height, c room depth, d window
// height and e window width including the frame, f sill height), shown
// beside a sketch with the letters a to f.
//
// Loading it reads the working case's elements as the element form does
// (the form keeps that work, a SurfaceInput::Editor, with "WFdown" current
// until OK or Cancel) and fills the boxes from them:
//   a = 100 x A of "Floor", c = 100 x B of "Floor", b = 100 x B of "Right",
//   f = 100 x Z of "OWleft", d = 100 x B of "OWleft",
//   e = 100 x (a / 100 - 2 x A of "OWleft"), k = 100 x B of "WFdown";
// then the state file WSState.dat is read (GetWSSTATE) and box a shows the
// room width typed last (kind-3 line) instead of the floor's width. Elements
// are the first list entry that contains the name (exact case). Boxes hold
// the whole number of centimetres as digits; other forms read them so.
//
// OK (bOK_Click), also pressed by code: nothing but closing while no box
// changed. Otherwise the check (one message, a line per broken rule, focus
// in the first offending box) and then (QuickRoom::Apply) when all 22
// template elements are
// there, the elements are set in the element form (room width w adjusted so
// both wall pieces beside the window are whole centimetres), the element
// form's OK writes SURFACE.INP, the state file is rewritten in one go (the
// window-size line "3, <typed a> ,<A>,<B>" of the glazing first, then the
// window line, the occupied device lines of positions 1..3 and the other
// lines in their order), and the exterior devices are re-placed against the
// window as it was at loading (Shade::BuildShadingSurfaces).
//
// Nothing is written before the whole OK is known to succeed: a refused
// check, a missing template element or an element the element form refuses
// leaves SURFACE.INP and WSState.dat as they were (the element form's
// unsaved changes are dropped) and the form stays open.
#pragma once

#include "foundation/loadedform.h"
#include "foundation/wsstate.h"
#include "model/surfaceinput.h"
#include "shading/devicesurfaces.h"

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QKeyEvent;
class QResizeEvent;

class Geometry final : public LoadedForm<Geometry> {
 public:
  QLineEdit* box_a = nullptr;
  QLineEdit* box_b = nullptr;
  QLineEdit* box_c = nullptr;
  QLineEdit* box_d = nullptr;
  QLineEdit* box_e = nullptr;
  QLineEdit* box_f = nullptr;
  // Label1(0), (7), (6) "a", "b", "c"; Label1(5), (4), (3) the labels of
  // d, e, f; (1) and (2) unused.
  std::array<QLabel*, 8> Label1{};
  std::array<QLabel*, 6> UnitLabels{};  // "cm" behind each box, a..f
  QLabel* Image1 = nullptr;             // the sketch of the room
  QPushButton* bOK = nullptr;
  QPushButton* bCancel = nullptr;
  QPushButton* Command1 = nullptr;       // glossary
  QPushButton* FormularHjalp = nullptr;  // objectName "FormulärHjälp"

  static constexpr int kHelpTopic = 12110;
  static constexpr int kGlossaryTopic = 11999;

  void Form_Load();
  // OK: check, set the elements, write, re-place the devices, close.
  void bOK_Click();
  // Cancel: unloads the form (and its work on the elements); writes nothing.
  void bCancel_Click();
  void Command1_Click();
  void FormularHjalp_Click();

  // Reads the case's WSState.dat into the form state below (nothing when
  // the file is missing: the values keep what they held). Lines that do not
  // read as a record are told: OK's rewrite leaves them out.
  void GetWSSTATE();
  // True when the text is not empty and holds only the digits 0 to 9.
  static bool ValueOk(const QString& text);

  // The six boxes in the order a..f.
  std::array<QLineEdit*, 6> Boxes() const { return {box_a, box_b, box_c, box_d, box_e, box_f}; }

  // ---- Form state -----------------------------------------------------------
  // The window as it was at load, millimetres (10 x the centimetre values;
  // RoomWidth from the floor element, not the typed width).
  Shade::DeviceGeometryRecord PreviousWindow;
  float FrameWidthCm = 0;     // k
  float AdjustedWidthCm = 0;  // w, set by the check
  // The room width of the last kind-3 line, cm; kept while the program runs.
  static inline float TypedRoomWidth = 0;
  // Kind 1 and the device lines of positions 1..3; the lines of kinds 4..100
  // as read.
  int WindowType = 0;
  int PaneCount = 0;
  std::array<WSState::DeviceRecord, 3> Devices{};
  std::vector<std::string> KeptLines;
  bool Changed = false;

  // The 22 elements of the quick-room template, in the order OK sets them.
  static const std::array<const char*, 22>& TemplateElements();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class LoadedForm<Geometry>;
  Geometry();
  void applyTexts();
  bool CheckInput();
  bool resizing_ = false;
  // The element form's work from the Load on; none once its OK ran.
  std::optional<SurfaceInput::Editor> elements_;
};
