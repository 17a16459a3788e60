/*
 * Reads the window opening and the frame's wall construction, checks the typed g, h and U-value
 * against them and writes the result back. ReadOpening and ReadConstruction fill a Loaded record,
 * Shown turns it into box texts, and Check and Apply judge typed texts by it. Apply goes from the
 * check to the element table, the window size record, the shading surfaces and last the wall
 * library; a refusal at either of the first two ends it there. Lengths are centimetres in the
 * opening and the boxes, metres in the element table and millimetres in the wall layers.
 */
#include "shading/frameinput.h"
#include "foundation/units.h"

#include "foundation/casestore.h"
#include "foundation/decimalhint.h"
#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/fieldlimits.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "model/surface.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"
#include "run/calcsupport.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <exception>

namespace fs = std::filesystem;

namespace {

QString plain(float value) { return QString::fromStdString(Shade::FormatDecimal(value, "", "")); }

// A length in metres as the element table holds it.
QString metres(float value) { return QString::fromStdString(Shade::FormatDecimal(value, "", ".")); }

// A whole number read from a field, halves to even; nothing when it does not fit.
std::optional<int> wholeNumber(const std::string& field) {
  // Whatever is thrown on the way becomes an empty result, and the caller then leaves the material
  // text as it stood.
  try {
    return vb::CInt(vb::Val(TORVE1::Trim(field)));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The first layer of the frame construction fitted to the U-value typed,
// the other layers in whole numbers, WALLS.LIB rewritten and copied into
// the case; what cannot be done is said.
void saveConstruction(const FrameInput::Construction& construction, const QString& uText, const fs::path& caseFolder,
                      const fs::path& projectFolder) {
  const int type = construction.typeIndex;
  // A copy is edited, because the rewrite below takes both the library as it was read and the
  // changed table.
  TORVE1::WallsTable walls = construction.library.walls;
  // A type index of 0 or less stands for no frame type; types and layers both count from 1.
  if (type <= 0 || !construction.wallsRead || walls.layerCounts[type] < 1) return;
  TORVE1::WallLayer& first = walls.layers[type][1];
  const std::optional<double> lambda = construction.library.Conductivity(first.material);
  // Written as !(u > 0) below so that a NaN is refused along with 0 and negative values, before u
  // is divided by.
  const double u = Shade::ParseDecimal(TORVE1::Trim(uText.toStdString()));
  if (!lambda || !(u > 0)) {
    // The entered U-value cannot be turned into a layer: said, not dropped silently.
    Dialogs::MsgBox(Shade::LookupText(1161, "The U-value is not applied to the frame construction: the material of its first layer has no conductivity in OPAQUE.LIB") + QStringLiteral(" (") + platform::fromCp1252(walls.names[type]) +
                        QStringLiteral(", ") + QString::fromStdString(TORVE1::Trim(first.material)) + QLatin1Char(')'),
                    Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  // What is left of 1/U after the surface resistances, times the conductivity, is the thickness in
  // metres. A remainder of 0.5 at a conductivity of 0.14 gives 0.07 m, written as 70.
  const double resistance = 1.0 / u - FrameInput::kSurfaceResistances;
  // A layer holds 1 to 99999 mm: the wall engine refuses a layer of 0 mm,
  // which the highest U-values would otherwise leave.
  const TORVE1::FieldLimits::Range layer = TORVE1::FieldLimits::kLayerThicknessMm;
  const double fitted = vb::CInt(ShadeUnits::mToMm(resistance * *lambda));
  first.thickness = std::to_string(static_cast<int>(std::clamp(fitted, layer.low, layer.high)));
  // The frame construction is written in whole numbers: material numbers
  // and thicknesses in whole millimetres.
  for (int k = 2; k <= walls.layerCounts[type]; ++k) {
    // A material number that cannot be read as a whole number, or a thickness that is not a plain
    // number, keeps its text instead of becoming 0.
    TORVE1::WallLayer& other = walls.layers[type][k];
    if (const std::optional<int> material = wholeNumber(other.material)) other.material = std::to_string(*material);
    if (TORVE1::IsPlainNumber(other.thickness))
      other.thickness = vb::Format(TORVE1::SafeVal(TORVE1::Trim(other.thickness)).value_or(0), "0");
  }

  std::string error;
  const int changed[] = {type};
  // When the project's library cannot be rewritten, the case's copy is not touched either, so the
  // case does not get a file the project lacks.
  if (!TORVE1::RewriteWallTypes(construction.library, walls, changed, &error)) {
    Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation);
    return;
  }
  // The case's copy, under the spelling it already has.
  TORVE1::StoreResult copied;
  copied.add(TORVE1::CopyFileReplacing(projectFolder / "WALLS.LIB", caseFolder / "walls.lib"));
  if (!copied) Dialogs::MsgBox(QString::fromStdString(copied.message()), Dialogs::vbExclamation);
}

}  // namespace

// ---- The element table's move ----------------------------------------------------------

Shade::MovedFrame Shade::MoveFrameElements(SurfaceInput::Editor& elements, const FrameSizes& sizes) {
  using namespace TORVE1::SurfaceAttr;
  // All five are centimetres and are turned into metres only as they are written. ReadOpening is
  // the inverse of this arithmetic, so the two have to change together.
  const float h = sizes.frame, H = sizes.height, W = sizes.width, C = sizes.centreSpan, Z0 = sizes.sill;
  const QString d = metres(ShadeUnits::cmToM(sizes.niche));
  struct Write {
    int attribute;
    QString value;
  };
  // An element that is not in the table is passed over and the others are still moved. Only the
  // answer for Window is used further down.
  auto move = [&elements](const char* name, std::initializer_list<Write> writes) {
    if (!elements.SelectContaining(name)) return false;
    for (const Write& w : writes) elements.SetBox(w.attribute, platform::toCp1252(w.value));
    return true;
  };
  // The niche depth is a dimension of the reveals, DimB for the upper and lower one and DimA for
  // the side ones. The facade parts keep their size and only have their CornerX set to it.
  move("Revup", {{DimB, d}, {CornerX, d}});
  move("Revdown", {{DimB, d}, {CornerX, d}});
  move("Revleft", {{DimA, d}});
  move("Revright", {{DimA, d}});
  for (const char* facade : {"Facup", "Facdown", "Facleft", "Facright"}) move(facade, {{CornerX, d}});
  const QString frame = metres(ShadeUnits::cmToM(h));
  // The side pieces stand between the lower and the upper one, so they lose h twice and start h
  // above the sill. With H = 120, h = 10 and Z0 = 90 they are 100 high from 100, and the upper
  // piece starts at 200.
  const QString innerHeight = metres(ShadeUnits::cmToM(H - 2 * h));
  const QString innerZ = metres(ShadeUnits::cmToM(h + Z0));
  move("WFdown", {{DimB, frame}});
  move("WFup", {{DimB, frame}, {CornerZ, metres(ShadeUnits::cmToM(Z0 + H - h))}});
  move("WFleft", {{DimA, frame}, {DimB, innerHeight}, {CornerZ, innerZ}});
  // The right piece depends on h in its CornerY, as it starts h inside the opening's far edge; the
  // left piece keeps its corner. With W = 100, C = 400 and h = 10 it starts at 250 - 10 = 240 cm.
  // The window starts at 150 + 10 = 160 and is 80 wide, so it ends exactly where this piece
  // begins.
  move("WFright", {{DimA, frame},
                   {DimB, innerHeight},
                   {CornerY, metres(ShadeUnits::halfCmToM(W + C) - ShadeUnits::cmToM(h))},
                   {CornerZ, innerZ}});
  const bool window = move("Window", {{DimA, metres(ShadeUnits::cmToM(W - 2 * h))},
                                      {DimB, innerHeight},
                                      {CornerY, metres(ShadeUnits::halfCmToM(C - W) + ShadeUnits::cmToM(h))},
                                      {CornerZ, innerZ}});
  MovedFrame moved;
  if (window) {
    // Read back from the editor while Window is still the selected element; a move added after the
    // one for Window would make this the size of something else.
    const SurfaceInput::ElementView shown = elements.Shown();
    moved.window = std::pair(platform::fromCp1252(shown.dims[0]).trimmed().toStdString(),
                             platform::fromCp1252(shown.dims[1]).trimmed().toStdString());
  }
  // The result of Ok decides whether Apply writes anything further.
  moved.written = elements.Ok();
  return moved;
}

namespace FrameInput {

// ---- Loading ---------------------------------------------------------------------------

std::optional<double> Construction::UValue() const {
  if (typeIndex <= 0) return std::nullopt;
  // The layers lie in series, so their resistances add up to that of the two surfaces, and the
  // U-value is the inverse of the sum.
  double resistance = kSurfaceResistances;
  for (int k = 1; k <= library.walls.layerCounts[typeIndex]; ++k) {
    const TORVE1::WallLayer& layer = library.walls.layers[typeIndex][k];
    const std::optional<double> lambda = library.Conductivity(layer.material);
    // One layer without a usable conductivity gives no U-value at all, since a partial sum would
    // show a figure that is too high.
    if (!lambda || !(*lambda > 0)) return std::nullopt;
    // Thickness is in millimetres, hence the 1000: 70 mm at a conductivity of 0.14 adds 70 / 140 =
    // 0.5.
    resistance += Shade::ParseDecimal(layer.thickness) / (1000.0 * *lambda);
  }
  return 1.0 / resistance;
}

std::pair<double, double> Construction::UValueRange() const {
  // The widest range, returned unchanged when there is no first layer that could be fitted.
  double lowest = 0.10, highest = 5.80;
  if (typeIndex <= 0 || !wallsRead || library.walls.layerCounts[typeIndex] < 1) return {lowest, highest};
  const std::optional<double> lambda = library.Conductivity(library.walls.layers[typeIndex][1].material);
  if (!lambda || !(*lambda > 0)) return {lowest, highest};
  // The first layer is fitted to the U-value and holds 1 to 99999 mm: the
  // U-values of those two thicknesses bound what can be entered (to the
  // hundredth inside them).
  const TORVE1::FieldLimits::Range layer = TORVE1::FieldLimits::kLayerThicknessMm;
  const double thinnest = 1.0 / (kSurfaceResistances + layer.low / (1000.0 * *lambda));
  const double thickest = 1.0 / (kSurfaceResistances + layer.high / (1000.0 * *lambda));
  // The thinnest layer gives the highest U-value and the thickest the lowest. Rounding goes
  // inwards: 4.567 becomes 4.56 and 0.123 becomes 0.13, so neither limit, as the message prints
  // it, asks for a layer out of range. The min and max keep the result within 0.10 to 5.80.
  highest = std::min(highest, std::floor(thinnest * 100.0) / 100.0);
  lowest = std::max(lowest, std::ceil(thickest * 100.0) / 100.0);
  return {lowest, highest};
}

Construction ReadConstruction(const fs::path& projectFolder) {
  Construction construction;
  construction.library = TORVE1::ReadWallLibrary(projectFolder);
  const TORVE1::WallLibrary& library = construction.library;
  // Not found but ok means the file is simply absent, which has a message of its own. Loading goes
  // on either way, and the form opens with what could be read.
  if (!library.materialsRead.found && library.materialsRead.ok())
    Dialogs::MsgBox(QStringLiteral("No file : Opaque.lib in projects library"), Dialogs::vbOKOnly);
  if (!library.wallsRead.found && library.wallsRead.ok())
    Dialogs::MsgBox(QStringLiteral("No file : Walls.lib in projects library"), Dialogs::vbOKOnly);
  // A library that could not be read whole is never written back.
  construction.wallsRead = library.wallsRead.found && library.wallsRead.ok();
  QStringList problems;
  for (const std::string& p : library.Problems()) problems << QString::fromStdString(p);
  if (!problems.isEmpty()) Dialogs::MsgBox(problems.join(QLatin1Char('\n')), Dialogs::vbExclamation);

  // The first type whose name contains the frame name wins. Without a match the index keeps its
  // initial value.
  for (int type = 1; type <= TORVE1::kMaxWallTypes; ++type)
    if (library.walls.names[type].find(kFrameTypeName) != std::string::npos) {
      construction.typeIndex = type;
      break;
    }
  return construction;
}

Shade::FrameSizes ReadOpening(const std::function<double(const char* name, int attribute)>& value) {
  using namespace TORVE1::SurfaceAttr;
  const auto cm = [&value](const char* name, int attribute) {
    return ShadeUnits::mToCm(static_cast<float>(value(name, attribute)));
  };
  Shade::FrameSizes opening;
  opening.niche = cm("Revleft", DimA);
  opening.height = cm("Revleft", DimB);
  opening.sill = cm("Revleft", CornerZ);
  // Each line builds on those before it, so the order matters. A window corner at 100 cm over a
  // sill at 90 gives a frame of 10. A window 80 wide then gives an opening of 100, and its CornerY
  // of 160 a centre span of 2 * (160 - 10) + 100 = 400.
  opening.frame = cm("Window", CornerZ) - opening.sill;
  opening.width = cm("Window", DimA) + 2.0f * opening.frame;
  opening.centreSpan = 2.0f * (cm("Window", CornerY) - opening.frame) + opening.width;
  return opening;
}

Shade::DeviceGeometryRecord GeometryOf(const Shade::FrameSizes& opening) {
  Shade::DeviceGeometryRecord geometry;
  geometry.NicheDepth = ShadeUnits::cmToMm(opening.niche);  // 1000 x / 100 and x 1000 / 100 are one number
  geometry.FrameWidth = ShadeUnits::cmToMm(opening.frame);
  return geometry;
}

Loaded FromCase(const fs::path& caseFolder, const fs::path& projectFolder) {
  Loaded loaded;
  {
    // The element form's Load, with what it shows.
    const SurfaceInput::Editor elements(caseFolder, projectFolder, SurfaceInput::Show);
    loaded.opening = ReadOpening([&elements](const char* name, int attribute) {
      const int element = elements.ElementContaining(name);
      // An element the table does not hold reads as 0 instead of stopping the load.
      return element > 0 ? Shade::ParseDecimal(elements.Attribute(element, attribute)) : 0.0;
    });
  }
  loaded.geometry = GeometryOf(loaded.opening);
  loaded.construction = ReadConstruction(projectFolder);
  return loaded;
}

// Ok compares typed texts with these, so a change of format here also changes what counts as an
// edit. The U-value is rounded to three decimals, 1.23456 to 1.235, and its text is left unset
// when none can be worked out.
Boxes Shown(const Loaded& loaded) {
  Boxes boxes;
  boxes.g = plain(loaded.opening.niche);
  boxes.h = plain(loaded.opening.frame);
  if (const std::optional<double> u = loaded.construction.UValue())
    boxes.u = QString::fromStdString(Shade::FormatDecimal(vb::Round(*u, 3), "0.000", ""));
  return boxes;
}

// ---- OK --------------------------------------------------------------------------------

bool ValueOk(const QString& value) {
  // Digits only, so an empty text, a sign, a blank or a decimal separator is refused: g and h are
  // whole centimetres.
  if (value.isEmpty()) return false;
  for (QChar c : value)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

CheckResult Check(const Loaded& loaded, const Boxes& boxes) {
  // The messages pile up so that everything wrong is told at once, while complaint keeps the first
  // one found and decides which box gets the focus. 6 leads to the U-value, 1 and 3 to g, the
  // others to h.
  QString message;
  int complaint = 0;
  const std::string uText = TORVE1::Trim(boxes.u.toStdString());
  const double u = Shade::ParseDecimal(uText);
  const auto [lowest, highest] = loaded.construction.UValueRange();
  if (!Shade::CheckNumberText(uText, 1, 0) || u < lowest || u > highest) {
    message += Shade::LookupText(645) + QLatin1Char(' ') +
               QString::fromStdString(vb::Format(lowest, "0.00") + " - " + vb::Format(highest, "0.00")) +
               QLatin1Char('\r');
    // "1,4" with the point setting is no number: say which separator counts.
    if (const QString hint = Shade::DecimalSeparatorHint(boxes.u); !hint.isEmpty()) message += hint + QLatin1Char('\r');
    complaint = 6;
  }
  if (!ValueOk(boxes.g)) {
    message += Shade::LookupText(108) + QStringLiteral(" g ") + Shade::LookupText(109) + QLatin1Char('\r');
    if (complaint == 0) complaint = 1;
  }
  if (!ValueOk(boxes.h)) {
    message += Shade::LookupText(108) + QStringLiteral(" h ") + Shade::LookupText(109) + QLatin1Char('\r');
    if (complaint == 0) complaint = 2;
  }
  // The sizes are compared only when all three texts have passed, so no limit is tested on
  // something that is not a number.
  if (complaint == 0) {
    // Digits only, but a pasted run of them can outgrow a double.
    const double g = TORVE1::SafeVal(boxes.g.toStdString()).value_or(HUGE_VAL);
    const double h = TORVE1::SafeVal(boxes.h.toStdString()).value_or(HUGE_VAL);
    if (g < 1) {
      message += Shade::LookupText(108) + QStringLiteral(" g >= 1\r");
      complaint = 3;
    }
    // A deeper embrasure than VAK's shadow polygons hold (see FieldLimits).
    if (g > TORVE1::FieldLimits::kNicheDepthMaxCm) {
      message += Shade::LookupText(108) + QStringLiteral(" g <= ") +
                 QString::number(TORVE1::FieldLimits::kNicheDepthMaxCm) + QLatin1Char('\r');
      if (complaint == 0) complaint = 3;
    }
    if (h < 1) {
      message += Shade::LookupText(108) + QStringLiteral(" h >= 1\r");
      if (complaint == 0) complaint = 4;
    }
    // At least 30 cm must stay open between the frame pieces both ways. An opening 100 wide takes
    // h = 35, which leaves 30, but not 36, which leaves 28.
    if (loaded.opening.width - 2 * h < 30 || loaded.opening.height - 2 * h < 30) {
      message += Shade::LookupText(10) + QStringLiteral("; >= 30\r");
      if (complaint == 0) complaint = 5;
    }
  }
  CheckResult result;
  result.message = message;
  if (!message.isEmpty())
    result.focus = (complaint == 1 || complaint == 3) ? Box::G : complaint == 6 ? Box::U : Box::H;
  return result;
}

Outcome Apply(const Loaded& loaded, const Boxes& boxes, const fs::path& caseFolder, const fs::path& projectFolder,
              bool tellReading) {
  // The caller tells three endings apart: checkFailed with the box to focus, neither flag when the
  // element table refused, and written.
  Outcome outcome;
  const CheckResult check = Check(loaded, boxes);
  if (!check.passed()) {
    Dialogs::MsgBox(check.message, Dialogs::vbExclamation, Shade::LookupText(111));
    outcome.checkFailed = true;
    outcome.focus = check.focus;
    return outcome;
  }
  const float h = static_cast<float>(vb::Val(boxes.h.toStdString()));
  const float g = static_cast<float>(vb::Val(boxes.g.toStdString()));
  // The case's file is the start: an element form left loaded is dropped
  // (the device builders load it afresh from what is written here).
  Surface::Unload();
  // With tellReading off, the editor starts with an empty function, so notices about reading are
  // not shown a second time. SetTell then turns them on for the writing in either case.
  SurfaceInput::Editor elements(caseFolder, projectFolder,
                                tellReading ? SurfaceInput::Show : std::function<void(const SurfaceInput::Notice&)>());
  elements.SetTell(SurfaceInput::Show);
  // Only g and h are replaced; the other sizes are those taken at loading and are not read again
  // from the file.
  Shade::FrameSizes sizes = loaded.opening;
  sizes.frame = h;
  sizes.niche = g;
  const Shade::MovedFrame moved = Shade::MoveFrameElements(elements, sizes);
  // Refused (the element form's check said why): nothing else is written.
  if (!moved.written) return outcome;
  outcome.written = true;
  // The record is written only when the table holds a Window element, since there is no size to
  // write otherwise.
  if (moved.window) Shade::WriteWindowSizeRecord(caseFolder, moved.window->first, moved.window->second);
  Shade::BuildShadingSurfaces(loaded.geometry);
  // Comes last and shows its own messages; a failure in here does not take back written, because
  // the element table has been changed by then.
  saveConstruction(loaded.construction, boxes.u, caseFolder, projectFolder);
  return outcome;
}

Outcome Ok(const Loaded& loaded, const Boxes& boxes, const fs::path& caseFolder, const fs::path& projectFolder) {
  // Texts are compared, not numbers, so 10 retyped as 010 counts as a change. Equal texts return
  // an outcome with nothing written and no failed check.
  if (boxes == Shown(loaded)) return {};
  return Apply(loaded, boxes, caseFolder, projectFolder);
}

}  // namespace FrameInput
