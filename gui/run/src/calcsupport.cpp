/*
 * Moves surface data between the input parameters, the element list of the current case and shared
 * area values. Two routes reach the elements: the loaded Surface form, for selecting an element or
 * reading its dimensions, and a SurfaceInput editor, for changing absorptances and emittances.
 * With the editor, an element is selected first, SetBox then acts on that selection, and one Ok
 * call ends the batch. Run output options are set here too, apart from the surfaces.
 */
#include "run/calcsupport.h"

#include "foundation/dllinput.h"
#include "foundation/elementfile.h"
#include "foundation/helpers.h"
#include "foundation/dialogs.h"
#include "foundation/settings.h"
#include "model/surface.h"
#include "model/surfaceinput.h"
#include "platform/cp1252_qt.h"
#include "run/out_put.h"
#include "run/outputchoices.h"

#include <QListWidget>

#include <array>
#include <vector>

namespace Shade {

namespace {

// Reflectance / emittance keys of one side; 0 leaves the side alone.
struct SideKeys {
  int reflectance = 0;
  int emittance = 0;
};
// Words that mark an element kind, padded with nullptr when there are fewer than four, and the
// parameter keys of its two sides.
struct KindKeys {
  std::array<const char*, 4> words;
  SideKeys back;
  SideKeys front;
};

// The element kinds of the simple room in the order they are tested.
const std::array<KindKeys, 6> kKinds = {{
    {{"leftw", "rightw", "back", nullptr}, {201, 202}, {}},
    {{"owdown", "owleft", "owright", "owup"}, {201, 202}, {209, 210}},
    {{"ceiling", nullptr, nullptr, nullptr}, {203, 204}, {}},
    {{"floor", nullptr, nullptr, nullptr}, {205, 206}, {}},
    {{"wfdown", "wfup", "wfleft", "wfright"}, {207, 208}, {211, 212}},
    {{"revup", "revdown", "revleft", "revright"}, {}, {213, 214}},
}};

// Matches by substring without regard to case, so "OWdown" finds the second row through "owdown".
// The first matching row wins, which makes the order of kKinds matter; the result points into that
// static table, or is nullptr when no word fits.
const KindKeys* kindOf(const QString& entry) {
  const QString lower = entry.toLower();
  for (const auto& kind : kKinds)
    for (const char* word : kind.words)
      if (word && lower.contains(QLatin1String(word))) return &kind;
  return nullptr;
}

QString number(float value) { return QString::fromStdString(FormatDecimal(value, "", "")); }

// Writes to the element the editor has selected. The parameter is a reflectance in percent while
// the box takes an absorptance, so a reflectance of 30 is entered as 70; the emittance goes in
// unchanged.
void setSide(SurfaceInput::Editor& editor, const SideKeys& keys, int absorptance, int emittance) {
  if (keys.reflectance == 0) return;
  editor.SetBox(absorptance, platform::toCp1252(number(100.0f - ReadDllInputParameter(keys.reflectance))));
  editor.SetBox(emittance, platform::toCp1252(number(ReadDllInputParameter(keys.emittance))));
}

}  // namespace

bool SelectElementContaining(Surface& surface, const char* name) {
  const int element = surface.ElementContaining(name);
  if (element == 0) return false;
  // Elements count from 1 and list rows from 0, so element 3 sits in row 2; 0 was the answer for
  // no match.
  const int row = element - 1;
  if (surface.SurfList->currentRow() == row && surface.CurrentElement() == element) return true;
  surface.SurfList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  // A selection the check refused has gone back (its message shown once);
  // only a selection that stands and was not taken up is clicked.
  if (surface.CurrentElement() != element && surface.SurfList->currentRow() == row) surface.SurfList_Click();
  return surface.CurrentElement() == element;
}

void ComputeWindowAreas() {
  Surface& surface = Surface::Load();
  using namespace TORVE1::SurfaceAttr;
  auto area = [&](const char* name) {
    const int element = surface.ElementContaining(name);
    return static_cast<float>(surface.AttributeValue(element, DimA) * surface.AttributeValue(element, DimB));
  };
  const float frameTop = area("WFup");
  const float frameLeft = area("WFleft");
  GlazingArea = area("Window");
  // Only the top and left parts are read, and each counts twice: areas of 0.1 and 0.2 give 0.6.
  FrameArea = 2.0f * frameTop + 2.0f * frameLeft;
  Surface::Unload();
}

void ApplySurfaceParameters(int mode) {
  using namespace TORVE1::SurfaceAttr;
  SurfaceInput::Editor work = SurfaceInput::EditCurrentCase();
  // Modes other than 1 and 2 change no box, yet the loop and the closing Ok still run.
  for (int element = 1; element <= work.Count(); ++element) {
    if (!work.Select(element)) continue;  // the check kept the previous element
    if (mode != 1 && mode != 2) continue;
    const KindKeys* kind = kindOf(platform::fromCp1252(work.Entry(element)));
    if (!kind) continue;
    setSide(work, kind->back, MainAbsBack, MainEmmBack);
    setSide(work, kind->front, MainAbsFront, MainEmmFront);
  }
  work.Ok();
}

void SetFrontAbsorptance(const std::vector<const char*>& names, int absorptance) {
  SurfaceInput::Editor work = SurfaceInput::EditCurrentCase();
  const std::string text = std::to_string(absorptance);
  // A name that selects no element is skipped, so the others still get their value.
  for (const char* name : names)
    if (work.SelectContaining(name)) work.SetBox(TORVE1::SurfaceAttr::MainAbsFront, text);
  work.Ok();
}

void SetFacadeAbsorptance(int absorptance, bool oldModel) {
  std::vector<const char*> names = {"OWdown", "OWleft", "OWright", "OWup"};
  if (oldModel)
    names.insert(names.end(), {"WFdown", "WFup", "WFleft", "WFright", "Revup", "Revdown", "Revleft", "Revright"});
  SetFrontAbsorptance(names, absorptance);
}

void SetRunOutputOptions() {
  // The case's own OUTPUT.INP is the start, not a form left loaded.
  Out_put::Unload();
  for (const FormMessage& message : OutputChoices::SetRunOptions(TORVE1::CasePath).messages)
    Dialogs::MsgBox(message.text, Dialogs::vbOKOnly + Dialogs::vbExclamation, message.title);
}

}  // namespace Shade
