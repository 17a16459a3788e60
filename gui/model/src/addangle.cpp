/*
 * A small modal dialog that takes three percentages for one angle of a glass and writes them as a
 * row of the angle grid on the loaded Glass_types form. OK first checks the input, then appends,
 * inserts or overwrites a row depending on Mode, and closes the dialog. The row count belongs to
 * the glass form and is changed in place, so Mode and the grid's selected row must be right before
 * OK is pressed. Cancelling leaves the grid as it was.
 */
#include "model/addangle.h"

#include "model/glasstypes.h"

#include "foundation/formwidgets.h"
#include "foundation/dialogs.h"
#include "foundation/flexgrid.h"
#include "foundation/glazinglibs.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {



constexpr int kLastAngleRow = 11;

}  // namespace

AddAngle::AddAngle() {
  setObjectName(QStringLiteral("AddAngle"));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(twipsToPixels(4695), twipsToPixels(2175));

  // Addresses of the member pointers, so that the loop below fills the members themselves. The
  // three arrays and their name arrays must keep the same order.
  QLabel** captions[] = {&Label1, &Label2, &Label3};
  QLabel** units[] = {&Label4, &Label5, &Label6};
  QLineEdit** boxes[] = {&transm, &Absf, &Absb};
  const char* captionNames[] = {"Label1", "Label2", "Label3"};
  const char* unitNames[] = {"Label4", "Label5", "Label6"};
  const char* boxNames[] = {"transm", "Absf", "Absb"};
  for (int i = 0; i < 3; ++i) {
    // Rows start at 120, 510 and 900 twips, which leaves the last box (285 high) ending at 1185,
    // above the buttons at 1320.
    const int top = 120 + 390 * i;
    *captions[i] = new QLabel(this);
    (*captions[i])->setObjectName(QString::fromLatin1(captionNames[i]));
    FormWidgets::placeTwips(*captions[i], 120, top + 30, 2400, 255);
    *boxes[i] = new QLineEdit(this);
    (*boxes[i])->setObjectName(QString::fromLatin1(boxNames[i]));
    (*boxes[i])->setMaxLength(8);
    FormWidgets::placeTwips(*boxes[i], 2640, top, 1200, 285);
    *units[i] = new QLabel(QStringLiteral("%"), this);
    (*units[i])->setObjectName(QString::fromLatin1(unitNames[i]));
    FormWidgets::placeTwips(*units[i], 3960, top + 30, 300, 255);
  }
  auto button = [this](QPushButton*& member, const char* name, int left) {
    member = new QPushButton(this);
    member->setObjectName(QString::fromLatin1(name));
    FormWidgets::placeTwips(member, left, 1320, 1095, 375);
  };
  button(OK, "OK", 1320);
  button(Command2, "Command2", 2520);
  button(Command3, "Command3", 3720);
  OK->setDefault(true);
  Command3->setVisible(false);
  Command3->setEnabled(false);
  connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  // A click in a box selects its whole text.
  for (QLineEdit* b : {transm, Absf, Absb}) b->installEventFilter(this);
}

void AddAngle::Form_Load() {
  Label1->setText(Shade::LookupText(77));
  Label2->setText(Shade::LookupText(84));
  Label3->setText(Shade::LookupText(85));
  OK->setText(Shade::LookupText(246));
  Command2->setText(Shade::LookupText(42));
}

// Shares the glass form's number test, so both forms accept the same texts.
bool AddAngle::ValueOkAng(const QString& text) { return Glass_types::ValueOkGlass(text); }

// Gathers every failure into one message instead of stopping at the first. The limits 0 and 100
// are themselves accepted.
bool AddAngle::CheckAngleInput() {
  QString message;
  QLineEdit* focus = nullptr;
  const QString range = QStringLiteral(" ") + Shade::LookupText(69) + QStringLiteral(" (0 - 100)");
  auto number = [](const QLineEdit& box) {
    return static_cast<float>(Shade::ParseDecimal(platform::toCp1252(box.text().trimmed())));
  };
  // Each failing box gets its text selected, but only the last one reported receives the focus.
  auto fail = [&](const QString& line, QLineEdit* box) {
    message += line + QStringLiteral("\r");
    box->selectAll();
    focus = box;
  };
  auto outside = [&](const QLineEdit& box) {
    const float v = number(box);
    return !ValueOkAng(box.text().trimmed()) || v < 0.0f || v > 100.0f;
  };
  // A value beyond the range of numbers has its own line; a sum with it
  // says nothing more.
  auto sumOutside = [&](const QLineEdit& a, const QLineEdit& b) {
    if (!std::isfinite(number(a)) || !std::isfinite(number(b))) return false;
    const float sum = number(a) + number(b);
    return sum < 0.0f || sum > 100.0f;
  };
  if (outside(*transm)) fail(Shade::LookupText(77) + range, transm);
  if (outside(*Absf)) fail(Shade::LookupText(88) + range, Absf);
  if (outside(*Absb)) fail(Shade::LookupText(89) + range, Absb);
  // The sums are tested even when a single value has already failed: 120, 0 and 0 give three
  // lines, one for the value and one for each sum. With 70, 40 and 20 only the first sum (110) is
  // refused.
  if (sumOutside(*transm, *Absf)) fail(Shade::LookupText(77) + QStringLiteral("+") + Shade::LookupText(88) + range, transm);
  if (sumOutside(*transm, *Absb)) fail(Shade::LookupText(77) + QStringLiteral("+") + Shade::LookupText(89) + range, transm);
  if (message.isEmpty()) return true;
  Dialogs::MsgBox(message, Dialogs::vbExclamation, Shade::LookupText(80));
  if (focus) focus->setFocus();
  return false;
}

void AddAngle::OK_Click() {
  if (!CheckAngleInput()) return;
  // Without a loaded glass form there is no grid to write to, so the dialog closes and the input
  // is dropped.
  Glass_types* glass = Glass_types::Loaded();
  if (!glass) {
    Unload();
    return;
  }
  FlexGrid& grid = *glass->Grid1;
  int& count = glass->AngleRowCount;
  // Editing adds no row, so it stays possible when the grid is full.
  if (Mode != RowMode::Edit && count >= kLastAngleRow) {
    // The grid has no row for a twelfth angle.
    Dialogs::MsgBox(Shade::LookupText(86) + QStringLiteral(" = ") + QString::number(kLastAngleRow), Dialogs::vbExclamation,
                    Shade::LookupText(Mode == RowMode::Add ? 87 : 91));
    return;
  }
  int target = grid.Row();
  // Adding ignores the selected row; inserting and editing need one from 1 to 11.
  if (Mode != RowMode::Add && (target < 1 || target > kLastAngleRow)) return;
  if (Mode == RowMode::Add) {
    count += 1;
    target = count;
  } else if (Mode == RowMode::Insert) {
    // Runs from the bottom up so that no row is overwritten before it is copied. With 5 rows and
    // target 3, rows 5, 4 and 3 move to 6, 5 and 4, and row 3 takes the new values.
    for (int i = count; i >= target; --i)
      for (int c = Glass_types::TransmittanceCol; c <= Glass_types::BackReflectanceCol; ++c)
        grid.setTextMatrix(i + 1, c, grid.TextMatrix(i, c));
    count += 1;
  }
  TORVE1::SetGridCellLocal(grid, target, Glass_types::TransmittanceCol, transm->text().trimmed());
  TORVE1::SetGridCellLocal(grid, target, Glass_types::FrontReflectanceCol, Absf->text().trimmed());
  TORVE1::SetGridCellLocal(grid, target, Glass_types::BackReflectanceCol, Absb->text().trimmed());
  // Must follow the change of count, which it is given; the shift above moves only the three value
  // columns.
  TORVE2::FillAngleColumn(grid, count);
  Unload();
}

void AddAngle::Command2_Click() { Unload(); }

bool AddAngle::eventFilter(QObject* watched, QEvent* event) {
  // Acts on the release, since the press places the cursor and would clear an earlier selection.
  // The event is still passed on to the box.
  if (event->type() == QEvent::MouseButtonRelease)
    if (auto* box = qobject_cast<QLineEdit*>(watched)) box->selectAll();
  return LoadedForm<AddAngle>::eventFilter(watched, event);
}
