/*
 * Offers ten tick boxes for exporting monthly values and leaves the writing to the loaded F_Gvalue
 * form. Box k stands for the export series whose tick is k: the constructor places it by kPlaces,
 * Form_Load gives it title and visibility from F_Gvalue::ExportColumns, and Ticked returns its
 * state under the same index. That numbering has to stay the same in all these places.
 */
#include "calc/savesimple.h"

#include "calc/exportdialog.h"
#include "calc/fgvalue.h"
#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/language.h"
#include "foundation/settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using FormWidgets::placeTwips;

namespace {

// Place (left, top in twips) of each box: g series left, T series right;
// rows shading device, window, window with shading. The dimensioning boxes
// stay hidden below them.
struct Place {
  int left, top;
};
// Indexed by box number, not by position: boxes 0 and 4 share the row at 120, boxes 8 and 9 the
// row at 480, boxes 2 and 6 the row at 840. Boxes 1, 3, 5 and 7 start at 1560 or lower, below the
// top of the buttons at 1320.
constexpr Place kPlaces[10] = {{120, 120},  {120, 1560},  {120, 840},  {120, 1920}, {3360, 120},
                               {3360, 1560}, {3360, 840}, {3360, 1920}, {120, 480},  {3360, 480}};

// False also when no F_Gvalue form is loaded; Form_Load then uses the ordinary titles.
bool oldModel() {
  const F_Gvalue* form = F_Gvalue::Loaded();
  return form && form->OldModel();
}

}  // namespace

SaveSimple::SaveSimple() {
  FormWidgets::setUpFrame(*this, "SaveSimple", QStringLiteral("Spara"));
  for (int k = 0; k < 10; ++k) {
    auto* box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("Check1(%1)").arg(k));
    placeTwips(box, kPlaces[k].left, kPlaces[k].top, 3000, 300);
    Check1[static_cast<std::size_t>(k)] = box;
  }
  const int percentTops[3] = {120, 480, 840};
  for (int k = 0; k < 3; ++k) {
    auto* l = new QLabel(QStringLiteral("(%)"), this);
    l->setObjectName(QStringLiteral("Label2(%1)").arg(k));
    placeTwips(l, 6420, percentTops[k], 420, 300);
    Percent[static_cast<std::size_t>(k)] = l;
  }
  Command3 = FormWidgets::makeButton(*this, "Command3", QStringLiteral("Markera alla"));
  Command1 = FormWidgets::makeButton(*this, "Command1", QStringLiteral("&Skriv till fil"));
  Command2 = FormWidgets::makeButton(*this, "Command2", QStringLiteral("&Avbryt"));
  placeTwips(Command3, 120, 1320, 1935, 375);
  placeTwips(Command1, 2460, 1320, 1935, 375);
  placeTwips(Command2, 4800, 1320, 1935, 375);
  setFixedSize(twipsToPixels(6960), twipsToPixels(1860));
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void SaveSimple::Form_Load() {
  Dialogs::SetTitle(*this, Shade::LookupText(184));
  const bool old = oldModel();
  for (const F_Gvalue::ExportSeries& s : F_Gvalue::ExportColumns()) {
    // The tick is used as an index without a check, so it has to lie in 0 to 9.
    QCheckBox* box = Check1[static_cast<std::size_t>(s.tick)];
    box->setText(Shade::LookupText(old ? s.oldModelTitle : s.title));
    box->setChecked(false);
    box->setVisible(s.shown);
  }
  Command1->setText(Shade::LookupText(195));
  Command2->setText(Shade::LookupText(42));
  Command3->setText(Shade::LookupText(365));
}

std::array<bool, 10> SaveSimple::Ticked() const {
  std::array<bool, 10> ticked{};
  for (std::size_t k = 0; k < ticked.size(); ++k) ticked[k] = Check1[k]->isChecked();
  return ticked;
}

void SaveSimple::Command1_Click() {
  // A failed or abandoned export, reported as false, leaves the form open with its ticks.
  if (ExportDialog::WriteThroughSaveDialog(Shade::LookupText(184), QStringLiteral("monthly values"),
                                           [](const QString& file, std::string* error) {
                                             F_Gvalue* form = F_Gvalue::Loaded();
                                             if (!form) *error = "the g-value form is not open";
                                             return form && form->WriteToFile(file, error);
                                           }))
    Unload();
}

void SaveSimple::Command2_Click() { Unload(); }

void SaveSimple::Command3_Click() {
  // The boxes placed above the buttons. A series that is newly shown has to be added here as well,
  // or the mark-all button passes it by.
  static constexpr int kShown[] = {0, 2, 4, 6, 8, 9};
  const std::optional<bool> tick = ExportDialog::ToggleMarkAll(*Command3);
  if (!tick) return;
  for (int k : kShown) Check1[static_cast<std::size_t>(k)]->setChecked(*tick);
}
