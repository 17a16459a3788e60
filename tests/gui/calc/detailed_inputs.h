// The detailed form's input boxes filled with values every check accepts
// (decimal-point setting): day 20-25 °C, night 18-28 °C, 10 and 0 W/m2,
// 20 and 5 l/s, 60 % heat recovery, given supply temperatures 18 and 16 °C.
#pragma once

#include "calc/fdetailed.h"

#include <QComboBox>
#include <QLineEdit>

inline void FillValidDetailedInputs(F_Detailed& form) {
  form.mbHeatTemp->setText("20");
  form.mbCoolTemp->setText("25");
  form.mbHeatTempH_N->setText("18");
  form.mbCoolTempH_N->setText("28");
  form.mbInLoad->setText("10");
  form.mbInLoadN->setText("0");
  form.mbVent->setText("20");
  form.mbInfiltration->setText("5");
  form.mbVVX->setText("60");
  form.cmbTempDay->setCurrentIndex(1);
  form.cmbTempNight->setCurrentIndex(1);
  form.FVT1->setText("18");
  form.FVT2->setText("16");
}
