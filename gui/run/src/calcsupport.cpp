#include "run/calcsupport.h"

#include "foundation/dllinput.h"
#include "foundation/elementfile.h"
#include "foundation/helpers.h"
#include "model/surface.h"
#include "run/out_put.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <array>

namespace Shade {

namespace {

constexpr int kEnterKey = 13;

// Presses the element form's OK; a form its check kept loaded is unloaded
// too, so no later step works on this case's table.
void confirmSurface(Surface& surface) {
  surface.Command1_Click();
  Surface::Unload();
}

// Reflectance / emittance keys of one side; 0 leaves the side alone.
struct SideKeys {
  int reflectance = 0;
  int emittance = 0;
};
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

const KindKeys* kindOf(const QString& entry) {
  const QString lower = entry.toLower();
  for (const auto& kind : kKinds)
    for (const char* word : kind.words)
      if (word && lower.contains(QLatin1String(word))) return &kind;
  return nullptr;
}

QString number(float value) { return QString::fromStdString(FormatDecimal(value, "", "")); }

void setSide(Surface& surface, const SideKeys& keys, QLineEdit* absorptance, QLineEdit* emittance,
             void (Surface::*commitAbsorptance)(int), void (Surface::*commitEmittance)(int)) {
  if (keys.reflectance == 0) return;
  absorptance->setText(number(100.0f - ReadDllInputParameter(keys.reflectance)));
  (surface.*commitAbsorptance)(kEnterKey);
  emittance->setText(number(ReadDllInputParameter(keys.emittance)));
  (surface.*commitEmittance)(kEnterKey);
}

}  // namespace

bool SelectElementContaining(Surface& surface, const char* name) {
  const int element = surface.ElementContaining(name);
  if (element == 0) return false;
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
  FrameArea = 2.0f * frameTop + 2.0f * frameLeft;
  Surface::Unload();
}

void ApplySurfaceParameters(int mode) {
  Surface& surface = Surface::Load();
  for (int row = 0; row < surface.SurfList->count(); ++row) {
    surface.SurfList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    if (surface.CurrentElement() != row + 1) surface.SurfList_Click();
    if (surface.CurrentElement() != row + 1) continue;  // the check kept the previous element
    if (mode != 1 && mode != 2) continue;
    const KindKeys* kind = kindOf(surface.SurfList->item(row)->text());
    if (!kind) continue;
    setSide(surface, kind->back, surface.M_AbsB, surface.M_EmmB, &Surface::M_AbsB_KeyPress,
            &Surface::M_EmmB_KeyPress);
    setSide(surface, kind->front, surface.M_AbsF, surface.M_EmmF, &Surface::M_AbsF_KeyPress,
            &Surface::M_EmmF_KeyPress);
  }
  confirmSurface(surface);
}

void SetFacadeAbsorptance(int absorptance, bool oldModel) {
  Surface& surface = Surface::Load();
  const QString text = QString::number(absorptance);
  auto set = [&](const char* name) {
    if (!SelectElementContaining(surface, name)) return;
    surface.M_AbsF->setText(text);
    surface.DoSurfaceInput(surface.M_AbsF, TORVE1::SurfaceAttr::MainAbsFront);
  };
  for (const char* name : {"OWdown", "OWleft", "OWright", "OWup"}) set(name);
  if (oldModel)
    for (const char* name : {"WFdown", "WFup", "WFleft", "WFright", "Revup", "Revdown", "Revleft", "Revright"})
      set(name);
  confirmSurface(surface);
}

void SetRunOutputOptions() {
  Out_put& output = Out_put::Load();
  output.Option3D1[Out_put::HourlyEachDay]->setChecked(true);
  output.Check3D8->setChecked(true);
  auto tick = [](const std::vector<QCheckBox*>& boxes, std::size_t volume) {
    if (volume < boxes.size() && boxes[volume]) boxes[volume]->setChecked(true);
  };
  tick(output.Check3D1, 0);
  for (const auto* boxes : {&output.Check3D2, &output.Check3D3, &output.Check3D4, &output.Check3D5,
                            &output.Check3D6, &output.Check3D7})
    tick(*boxes, 0);
  for (const auto* boxes : {&output.Check3D2, &output.Check3D3, &output.Check3D4}) tick(*boxes, 1);
  output.Command1_Click();
  Out_put::Unload();
}

}  // namespace Shade
