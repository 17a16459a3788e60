// The PV awning of the delivered library put on the base case's window
// through its form, as a person does it; shared by the installed tests and
// the session program the kill test runs.
#pragma once

#include "shading/awning_pv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

#include <vector>

namespace installtest {

// In a device form: the supplier whose entry contains `supplier`, the type
// `id` and the geometry boxes in order, as a person picks them.
inline void fillDeviceForm(ShadingDeviceForm& form, const char* supplier, int id,
                           const std::vector<const char*>& boxes) {
  form.Companies->setCurrentIndex(form.Companies->findText(QString::fromLatin1(supplier), Qt::MatchContains));
  form.Companies_Click();
  form.cmbType->setCurrentIndex(form.cmbType->findText(QString::number(id), Qt::MatchStartsWith));
  form.cmbType_Click();
  for (std::size_t i = 0; i < boxes.size(); ++i) form.box.at(i)->setText(QString::fromLatin1(boxes[i]));
}

// The awning with PV modules of the delivered library (Varnolt 2007):
// 100 cm deep, tilted 30 degrees, 10 cm beyond the window on each side,
// 5 cm above it, with a 50 cm panel below. False when the product was not
// found or the form did not apply it.
inline bool applyPvAwning() {
  Awning_PV& form = Awning_PV::Load();
  fillDeviceForm(form, "Varnolt", 2007, {"100", "30", "10", "5"});
  if (!form.cmbType->currentText().startsWith(QStringLiteral("2007"))) return false;
  form.PVVal->setChecked(true);
  form.PVVal_Click();
  form.box_e->setText(QStringLiteral("50"));
  form.bOk_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return !Awning_PV::IsLoaded();
}

}  // namespace installtest
