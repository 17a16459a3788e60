// Printing the detailed-calculation form: dressed for paper, printed, undressed.
#include "calc/fdetailed.h"
#include "fdetailed_helpers.h"

#include "chart/chartcontrol.h"
#include "foundation/formprint.h"

#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace DetailedForm;

// ---- Printing -----------------------------------------------------------------------

void F_Detailed::dressForPaper() {
  // Qt draws disabled boxes greyed, so they are enabled as well as recoloured for the print.
  // undressFromPaper disables them again.
  for (QWidget* box : std::initializer_list<QWidget*>{Text1[3], Text1[1], Text1[0]}) {
    setBackground(box, kPaperBox);
    box->setEnabled(true);
  }
  for (QLineEdit* box : SummaryBoxes()) {
    setBackground(box, kPaperBox);
    box->setEnabled(true);
  }
  Frame2->setVisible(false);
  for (QPushButton* b : {bPrint, DataSummary, bSave}) b->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{bCancel, bOK, Comfort, LabComfort}) w->setVisible(false);
  const QLocale locale = QLocale::system();
  const QDateTime now = QDateTime::currentDateTime();
  // Date and time in the system's short formats, joined by a slash, so the print shows when it was
  // made.
  Label2->setText(Shade::LookupText(264) + QLatin1Char(' ') + locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" / ") +
                  locale.toString(now.time(), QLocale::ShortFormat));
  Corvanedok->setText(QStringLiteral("Corvane "));
  Label2->setVisible(true);
  Corvanedok->setVisible(true);
}

// No earlier state is stored: each property gets a fixed value here, so a widget changed in
// dressForPaper needs its counterpart in this method.
void F_Detailed::undressFromPaper() {
  Frame2->setVisible(true);
  for (QPushButton* b : {bPrint, DataSummary, bSave}) b->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{bCancel, bOK, Comfort, LabComfort}) w->setVisible(true);
  Label2->setVisible(false);
  Corvanedok->setVisible(false);
  for (QWidget* box : std::initializer_list<QWidget*>{Text1[3], Text1[1], Text1[0]}) {
    setBackground(box, kRestoredBox);
    box->setEnabled(false);
  }
  for (QLineEdit* box : SummaryBoxes()) {
    setBackground(box, kRestoredBox);
    box->setEnabled(false);
  }
}

// The form itself is what gets printed, so it is dressed first and undressed once the print helper
// has returned.
void F_Detailed::bPrint_Click() {
  dressForPaper();
  // The helper gets a callback that redraws the result charts, since it does not know them itself.
  FormPrint::PrintResultForm(*this, [this] {
    for (Charts::ChartControl* c : ResultCharts) c->Refresh();
  });
  undressFromPaper();
}
