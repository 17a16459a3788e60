/*
 * Turns a few room measures in centimetres into the sizes and positions of the 22 building
 * elements of a template case. Apply first checks that all elements exist, then lets SetElements
 * fill in the element editor, and saves through the editor's Ok. The window's size, read back from
 * the editor, goes with the room width and the kept device records into StateLines, which builds
 * the state file's new content. That file is rewritten only after the elements have been saved,
 * and only if it was there beforehand.
 */
#include "calc/quickroom.h"

#include "foundation/elementfile.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "platform/cp1252_qt.h"

#include <QStringList>

namespace fs = std::filesystem;

namespace QuickRoom {

namespace {

// A length in metres as the element table holds it.
QString metres(double value) { return QString::fromStdString(Shade::FormatDecimal(value, "", ".")); }
// A separate overload keeps a single-precision value as it is until FormatDecimal receives it; the
// room width depends on this.
QString metres(float value) { return QString::fromStdString(Shade::FormatDecimal(value, "", ".")); }

void tellOf(const Tell& tell, const QString& text) {
  if (tell) tell({Shade::LookupText(111), text});
}

}  // namespace

// Apply looks for these names before it changes anything, so each element that SetElements writes
// must be listed here.
const std::array<const char*, 22>& TemplateElements() {
  static const std::array<const char*, 22> names = {
      "Floor",   "Ceiling", "LeftW",    "RightW", "OWdown",  "OWleft",  "OWright",  "OWup",
      "Back",    "Facdown", "Facleft",  "Facright", "Facup", "Revup",   "Revdown",  "Revleft",
      "Revright", "WFdown", "WFup",     "WFleft", "WFright", "Window"};
  return names;
}

// The size line and the window line come first, then devices with a product number above zero,
// then the kept lines unchanged and in their old order.
std::vector<std::string> StateLines(const Room& room, const State& state, const std::string& glazingA,
                                    const std::string& glazingB) {
  WSState::WindowSize size;
  size.roomWidth = static_cast<float>(room.typedWidth);  // a as typed, not w
  size.a = glazingA;
  size.b = glazingB;
  std::vector<std::string> lines = {WSState::WindowSizeLine(size), WSState::WindowLine(state.windowType, state.paneCount)};
  for (const WSState::DeviceRecord& device : state.devices)
    if (device.productId > 0) lines.push_back(WSState::CarriedDeviceLine(device));
  lines.insert(lines.end(), state.keptLines.begin(), state.keptLines.end());
  return lines;
}

// Writes each element's box values in the editor without saving them. Returns the window's two
// sizes as text, or nothing as soon as one element cannot be selected; the caller then drops the
// editor with the values set so far.
std::optional<std::pair<std::string, std::string>> SetElements(SurfaceInput::Editor& elements, const Room& room) {
  const double b = room.height, c = room.depth;
  const double d = room.windowHeight, e = room.windowWidth, f = room.sill;
  const double w = room.width;
  // The wall strip on either side of a centred window. A 400 cm room with a 200 cm window gives s
  // = 100, so the window spans 100 to 300 cm, and e + s is its right edge.
  const double s = (w - e) / 2.0;
  const double k = room.frame;
  const QString widthM = metres(ShadeUnits::cmToM(static_cast<float>(w)));  // single precision
  auto m = [](double cm) { return metres(ShadeUnits::cmToM(cm)); };

  using namespace TORVE1::SurfaceAttr;
  const QString none;
  // A, B, X, Y, Z of one element; an empty value leaves the attribute.
  auto set = [&](const char* name, const QString& A, const QString& B, const QString& X, const QString& Y,
                 const QString& Z) {
    // Values go to the selected element, so a failed selection must stop here or they would
    // overwrite its neighbour.
    if (!elements.SelectContaining(name)) return false;
    const std::pair<int, const QString*> writes[] = {{DimA, &A}, {DimB, &B}, {CornerX, &X}, {CornerY, &Y},
                                                     {CornerZ, &Z}};
    for (const auto& [attribute, value] : writes)
      if (!value->isEmpty()) elements.SetBox(attribute, platform::toCp1252(*value));
    return true;
  };
  // Depth runs along negative X, width along Y and height along Z. The glass is the opening less
  // the frame on both sides: with e = 200 and k = 5 it is 190 cm wide and starts at s + 5. The &&
  // chain stops at the first failure, and Window must stay last because its values are read back
  // below.
  const bool allSet =
      set("Floor", widthM, m(c), m(-c), none, none) && set("Ceiling", widthM, m(c), none, none, m(b)) &&
      set("LeftW", m(c), m(b), m(-c), none, none) && set("RightW", m(c), m(b), none, widthM, none) &&
      set("OWdown", widthM, m(f), none, none, none) && set("OWleft", m(s), m(d), none, none, m(f)) &&
      set("OWright", m(s), m(d), none, m(e + s), m(f)) && set("OWup", widthM, m(b - d - f), none, none, m(d + f)) &&
      set("Back", widthM, m(b), m(-c), none, m(b)) && set("Facdown", widthM, m(f), none, none, none) &&
      set("Facleft", m(s), m(d), none, none, m(f)) && set("Facright", m(s), m(d), none, m(e + s), m(f)) &&
      set("Facup", widthM, m(b - d - f), none, none, m(d + f)) && set("Revup", m(e), none, none, m(s), m(d + f)) &&
      set("Revdown", m(e), none, none, m(s), m(f)) && set("Revleft", none, m(d), none, m(s), m(f)) &&
      set("Revright", none, m(d), none, m(e + s), m(f)) && set("WFdown", m(e), none, none, m(s), m(f)) &&
      set("WFup", m(e), none, none, m(s), m(f + d - k)) && set("WFleft", none, m(d - 2 * k), none, m(s), m(f + k)) &&
      set("WFright", none, m(d - 2 * k), none, m(s + e - k), m(f + k)) &&
      set("Window", m(e - 2 * k), m(d - 2 * k), none, m(s + k), m(f + k));
  if (!allSet) return std::nullopt;
  // Taken from the editor and not recomputed, so the state file gets the same text as the element.
  const SurfaceInput::ElementView shown = elements.Shown();
  return std::pair(platform::fromCp1252(shown.dims[0]).trimmed().toStdString(),
                   platform::fromCp1252(shown.dims[1]).trimmed().toStdString());
}

Result Apply(const fs::path& caseFolder, const fs::path& projectFolder, const Room& room, const State& state,
             std::optional<SurfaceInput::Editor>& elements, const Tell& tell) {
  if (!elements) elements.emplace(caseFolder, projectFolder, tell);
  // An editor passed in from outside may hold another callback, so it is set in both cases.
  elements->SetTell(tell);
  // All names are gathered before reporting, so the message lists every missing element at once,
  // and no value has been set yet.
  QStringList missing;
  for (const char* name : TemplateElements())
    if (elements->ElementContaining(name) == 0) missing << QString::fromLatin1(name);
  if (!missing.isEmpty()) {
    tellOf(tell, Shade::FixedText("Rummet saknar byggdelarna ", "The room lacks the building elements ") +
                     missing.join(QStringLiteral(", ")) +
                     Shade::FixedText(". Inget har ändrats.", ". Nothing has been changed."));
    return Result::MissingElements;
  }
  // The element form's changes are dropped when it refuses an element (its
  // message has been told) and nothing is written.
  const std::optional<std::pair<std::string, std::string>> glazing = SetElements(*elements, room);
  // Asked before Ok, so the answer describes the case as it stood before the elements were saved.
  const bool hasState = TORVE1::FileExists(WSState::FilePath(caseFolder));
  const bool written = glazing && elements->Ok();
  elements.reset();  // the element form is unloaded after its OK, written or not
  if (!written) return Result::Refused;
  if (hasState) {
    std::string error;
    // The elements are already saved here, so a failure is told but the result remains Written.
    if (WSState::WriteLines(caseFolder, StateLines(room, state, glazing->first, glazing->second), {}, &error) != 0)
      tellOf(tell, QString::fromStdString(error));
  }
  return Result::Written;
}

}  // namespace QuickRoom
