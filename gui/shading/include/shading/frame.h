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
// OK (bOk_Click), also run by forms that drive Frame hidden: when nothing was
// typed it only unloads. Otherwise the input is checked (one message with a
// line per complaint, nothing written, the form stays loaded), then the
// reveals, facade pieces, frame pieces and window move to the new g and h
// while the opening stays put, the kind-3 line of WSState.dat follows the
// window, the element form's OK writes SURFACE.INP, the exterior devices are
// re-placed (Shade::BuildShadingSurfaces with the geometry of loading), the
// first layer of the frame construction gets the thickness that gives the
// U-value typed, WALLS.LIB is rewritten and copied into the case as
// walls.lib, and the form unloads.
#pragma once

#include "foundation/constructionlibs.h"
#include "foundation/walllibrary.h"
#include "foundation/loadedform.h"
#include "model/surfaceinput.h"
#include "shading/devicesurfaces.h"

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Shade {

// The opening, and the niche depth and frame width wanted, cm.
struct FrameSizes {
  float frame = 0;       // h
  float niche = 0;       // g
  float height = 0;      // H
  float width = 0;       // W
  float centreSpan = 0;  // C
  float sill = 0;        // Z0
};
struct MovedFrame {
  bool written = false;  // SURFACE.INP written (the check and the write passed)
  // A and B of "Window" as the element form's boxes show them once moved;
  // nothing when the case has no such element.
  std::optional<std::pair<std::string, std::string>> window;
};
// What OK does to the element table: the reveals, facade pieces, frame
// pieces and window of the editor's case moved to the new niche and frame
// while the opening stays put (each element selected and its boxes typed
// into in turn, an element the case lacks passed over), then the element
// form's OK.
MovedFrame MoveFrameElements(SurfaceInput::Editor& elements, const FrameSizes& sizes);

}  // namespace Shade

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

  // True when the text is not empty and holds only the digits 0 to 9.
  static bool ValueOk(const QString& text);

  // ---- Form-level values (cm unless stated) --------------------------------
  float NicheDepthCm = 0;
  float OpeningHeightCm = 0;
  float SillHeightCm = 0;
  float FrameWidthCm = 0;
  float OpeningWidthCm = 0;
  float CentreSpanCm = 0;
  Shade::DeviceGeometryRecord Geometry;  // mm, from loading
  bool Changed = false;

  // The project's WALLS.LIB and OPAQUE.LIB as read, and the wall types as
  // this form changes them.
  TORVE1::WallLibrary Library;
  TORVE1::WallsTable WallTypes;
  // The frame construction's type number in WallTypes; 0 when no type's
  // name contains "Karm 0.1".
  int FrameTypeIndex = 0;

  // U-value of the frame construction from its layers; nothing without a
  // frame construction or when a layer has no usable conductivity.
  std::optional<double> FrameUValue() const;
  // The U-values the check takes: 0.10 to 5.80, narrowed (to the hundredth)
  // to what the frame construction's first layer can give with 1 to 99999 mm
  // when that layer's conductivity is known.
  std::pair<double, double> FrameUValueRange() const;

  static constexpr const char* kFrameTypeName = "Karm 0.1";
  static constexpr double kSurfaceResistances = 0.17;  // m2K/W, inside + outside

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class LoadedForm<Frame>;
  Frame();

  void LoadFrameConstruction();
  bool CheckInput();
  void SaveFrameConstruction();
  void applyTexts();

  int wallsHighest_ = 0;
  bool wallsRead_ = false;
  bool resizing_ = false;
};
