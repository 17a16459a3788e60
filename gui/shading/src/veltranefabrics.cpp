/*
 * Lays out a label above a grid with two fixed rows and a right-aligned button, captioned in the
 * current language, that unloads the form.
 */
#include "shading/veltranefabrics.h"

#include "foundation/flexgrid.h"
#include "foundation/formwidgets.h"
#include "foundation/language.h"
#include "foundation/settings.h"

Veltranefabrics::Veltranefabrics() {
  FormWidgets::setUpFrame(*this, "Veltranefabrics", QString());
  // The form is the grid's parent, so Qt deletes the grid together with the form.
  Grid = new FlexGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setFixedRows(2);
  Grid->setMinimumSize(600, 300);
  Label1 = FormWidgets::makeLabel(*this, "Label1", QString());
  bCancel = FormWidgets::makeButton(*this, "bCancel", TORVE1::GetText(TORVE1::LanguageIndex, 42));
  auto* layout = new QVBoxLayout;
  layout->addWidget(Label1);
  layout->addWidget(Grid);
  layout->addWidget(bCancel, 0, Qt::AlignRight);
  FormWidgets::finishLayout(*this, layout);
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancel_Click(); });
}

void Veltranefabrics::bCancel_Click() { Unload(); }
