/*
 * Shows the progress of a calculation in a small window of its own: Form_Load takes the range from
 * the bar of the form concerned and registers this window's bar, and IncreaseProgress moves that
 * bar on by one.
 */
#include "calc/tarlo_corvane.h"

#include "calc/fdetailed.h"
#include "calc/fgvalue.h"
#include "run/runprogress.h"
#include "run/runstatus.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TARLO_Corvane::TARLO_Corvane() {
  setObjectName(QStringLiteral("TARLO_Corvane"));
  setWindowTitle(QStringLiteral(" "));
  auto* layout = new QVBoxLayout(this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  Label1 = new QLabel(QStringLiteral("Label1"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  layout->addWidget(ProgressBar1);
  layout->addWidget(Label1);
  resize(330, 90);
}

void TARLO_Corvane::Form_Load() {
  setWindowTitle(QStringLiteral("TARLO-Corvane"));
  ProgressBar1->setValue(0);
  const QProgressBar* source = nullptr;
  // Kind 1 takes the range from F_Gvalue, other kinds from F_Detailed. If that form is not loaded,
  // the bar keeps the range it has.
  if (TORVE1::RunningCalculationKind == 1) {
    if (F_Gvalue* form = F_Gvalue::Loaded()) source = form->ProgressBar1;
  } else if (F_Detailed* form = F_Detailed::Loaded()) {
    source = form->ProgressBar1;
  }
  if (source) {
    ProgressBar1->setMaximum(source->maximum());
    ProgressBar1->setMinimum(source->minimum());
  }
  ProgressBar1->setValue(ProgressBar1->minimum());
  Shade::RegisterProgressBar(0, ProgressBar1);
}

void TARLO_Corvane::IncreaseProgress() {
  // Handles waiting events, repaints among them, so other handlers can run inside this call.
  QCoreApplication::processEvents();
  if (ProgressBar1->value() + 1 <= ProgressBar1->maximum()) ProgressBar1->setValue(ProgressBar1->value() + 1);
}
