// What the window frame and reveal form Frame does with a case, as plain
// procedures: what its Load reads of the case's element table and of the
// project's wall library, the check of its OK and the work of its OK. The
// form and the callers that only need its work (the g-value calculation
// holding the frame at a fixed U-value, its run case with a niche 1 cm
// deep) share them; nothing here needs the form.
#pragma once

#include "foundation/constructionlibs.h"
#include "foundation/walllibrary.h"
#include "model/surfaceinput.h"
#include "shading/devicesurfaces.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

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

namespace FrameInput {

inline constexpr const char* kFrameTypeName = "Karm 0.1";
inline constexpr double kSurfaceResistances = 0.17;  // m2K/W, inside + outside

// The frame construction: the first type of the project's WALLS.LIB whose
// name contains "Karm 0.1" (exact case), with the library it was read from.
struct Construction {
  TORVE1::WallLibrary library;  // WALLS.LIB and OPAQUE.LIB as read
  int typeIndex = 0;            // its type number; 0 when no type's name holds "Karm 0.1"
  bool wallsRead = false;       // WALLS.LIB found and read whole: only then is it written back

  // 1 / (0.17 + sum d / (1000 lambda)) over its layers; nothing without a
  // frame construction or when a layer has no usable conductivity.
  std::optional<double> UValue() const;
  // The U-values the check takes: 0.10 to 5.80, narrowed (to the hundredth)
  // to what the first layer can give with 1 to 99999 mm when that layer's
  // conductivity is known.
  std::pair<double, double> UValueRange() const;
};
// Reads the libraries of `projectFolder` as the form's Load does and shows
// what it shows: a missing OPAQUE.LIB or WALLS.LIB, then what could not be
// read of them.
Construction ReadConstruction(const std::filesystem::path& projectFolder);

// The opening and niche as the form's Load takes them from the element
// table; `value(name, attribute)` is the attribute's value of the first
// element whose list entry contains the name, 0 when none does:
//   g = 100 x A, H = 100 x B, Z0 = 100 x Z of "Revleft",
//   h = 100 x Z of "Window" - Z0, W = 100 x A of "Window" + 2h,
//   C = 2 x (100 x Y of "Window" - h) + W.
Shade::FrameSizes ReadOpening(const std::function<double(const char* name, int attribute)>& value);

// What the form holds once loaded.
struct Loaded {
  Shade::FrameSizes opening;              // g and h as read
  Shade::DeviceGeometryRecord geometry;   // mm: the niche and frame as read, nothing else given
  Construction construction;
};
// The device geometry the form records of the niche and frame it read.
Shade::DeviceGeometryRecord GeometryOf(const Shade::FrameSizes& opening);
// The form's Load on a case without the form: SURFACE.INP of `caseFolder`
// read as the element form's Load reads it (what that shows is shown), then
// the libraries of `projectFolder` (ReadConstruction).
Loaded FromCase(const std::filesystem::path& caseFolder, const std::filesystem::path& projectFolder);

// The texts of the form's boxes.
struct Boxes {
  QString g;  // box_g, niche depth, whole cm
  QString h;  // box_h, frame width, whole cm
  QString u;  // U_Value, W/m2K
  bool operator==(const Boxes&) const = default;
};
// The boxes as the form's Load fills them: g and h plain, the U-value with
// three decimals (empty without one).
Boxes Shown(const Loaded& loaded);

// True when the text is not empty and holds only the digits 0 to 9.
bool ValueOk(const QString& text);

enum class Box { None, G, H, U };
struct CheckResult {
  QString message;  // a line per complaint, each ended by '\r'; empty when all pass
  Box focus = Box::None;  // where the form puts the focus after a refusal
  bool passed() const { return message.isEmpty(); }
};
// The check of the form's OK on the boxes, against the opening and the
// frame construction read.
CheckResult Check(const Loaded& loaded, const Boxes& boxes);

struct Outcome {
  bool checkFailed = false;  // the form's check refused (its message shown): nothing written
  Box focus = Box::None;     // the box the refusal points at
  bool written = false;      // the elements moved and SURFACE.INP written
};
// The work of the form's OK once a box was changed, on `caseFolder` with
// the libraries of `projectFolder`: the check (refused: its message shown,
// nothing written); the element table moved to g and h (Shade::
// MoveFrameElements: refused by the element form's check or not written,
// nothing else is written); the kind-3 line of WSState.dat following the
// window; the exterior devices re-placed with the geometry of loading
// (Shade::BuildShadingSurfaces, which works on the current case: callers
// pass its folder); the first layer of the frame construction fitted to
// the U-value, WALLS.LIB rewritten and copied into the case as walls.lib.
// Every message is shown as the form shows it, when it comes. Past the
// check an element form left loaded is unloaded (the case's files are the
// start); what reading SURFACE.INP has to say is shown only with
// `tellReading` (a Load showed it already).
Outcome Apply(const Loaded& loaded, const Boxes& boxes, const std::filesystem::path& caseFolder,
              const std::filesystem::path& projectFolder, bool tellReading = false);

// What a caller driving the form hidden gets by setting its boxes to
// `boxes` and pressing OK: nothing (no message, no file) when every box
// shows what the form's Load put in it, else Apply.
Outcome Ok(const Loaded& loaded, const Boxes& boxes, const std::filesystem::path& caseFolder,
           const std::filesystem::path& projectFolder);

}  // namespace FrameInput
