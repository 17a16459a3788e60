// The shown dialog's side of the form Surface: the list buttons Add,
// Insert, Copy, Delete and Rename, and Cancel with its save question.
#include "model/surface.h"

#include "foundation/dialogs.h"
#include "foundation/helpers.h"
#include "foundation/inputbox.h"
#include "platform/cp1252_qt.h"

#include <QListWidget>
#include <QPushButton>

namespace {

const QString kMessageTitle = QStringLiteral("MESSAGE");
constexpr int kNameLength = 10;  // the engines' element-name field

void refuse(const QString& message) { Dialogs::MsgBox(message, Dialogs::vbExclamation, kMessageTitle); }

// Why a trimmed, non-empty name cannot be kept in SURFACE.INP (one name per
// line, Windows-1252); empty when it can.
QString nameProblem(const QString& name) {
  for (int i = 0; i < name.size(); ++i) {
    if (name.at(i).category() == QChar::Other_Control)
      return QStringLiteral(
          "The name of a building element cannot hold a TAB, a line break or another control character");
    const QString one = name.mid(i, name.at(i).isHighSurrogate() ? 2 : 1);
    if (platform::toCp1252(one, '\0') == std::string(1, '\0'))
      return QStringLiteral("The name of a building element cannot hold the character \"%1\"").arg(one);
    i += static_cast<int>(one.size()) - 1;
  }
  return {};
}

}  // namespace

std::optional<std::string> Surface::askNewName(const char* prompt, const char* title) {
  const QString answer = TORVE1::ShowInputBox(QString::fromLatin1(prompt), QString(), QString::fromLatin1(title),
                                              kNameLength, false, 0.0f, 0.0f, false);
  // Cancel and an empty box end the operation without a word.
  if (answer.isEmpty()) return std::nullopt;
  QString name = answer;
  while (name.startsWith(QLatin1Char(' '))) name.remove(0, 1);
  while (name.endsWith(QLatin1Char(' '))) name.chop(1);
  if (name.isEmpty()) {
    refuse(QStringLiteral("The name of a building element cannot be empty"));
    return std::nullopt;
  }
  if (const QString problem = nameProblem(name); !problem.isEmpty()) {
    refuse(problem);
    return std::nullopt;
  }
  if (FindElement(name) >= 0) {
    refuse(QString::fromLatin1(kSameNameMessage));
    return std::nullopt;
  }
  return platform::toCp1252(name);
}

bool Surface::roomForOneMore() {
  if (count_ < TORVE1::kMaxElements) return true;
  refuse(QString::fromLatin1(kLimitMessage));
  return false;
}

void Surface::afterGrowing(int selectRow) {
  if (count_ >= TORVE1::kMaxElements) {
    Command3D1->setEnabled(false);
    Command3D4->setEnabled(false);
  } else {
    Command3D4->setEnabled(true);
  }
  for (QPushButton* b : {Command3D2, Command3D3, Command3D5}) b->setEnabled(true);
  // Selecting the new entry checks the element shown so far (it passed just
  // before) and shows the new one.
  rebuildList(selectRow);
  changed_ = true;
  enableGeometry(true);
  ShowShapeDimensions();
}

void Surface::Command3D1_Click() {
  if (SurfList->count() > 0 && !CheckElement()) return;
  if (!roomForOneMore()) return;
  const auto name = askNewName("Type name", "Add building element");
  if (!name) return;
  if (count_ == 0) fillShapeList();
  ++count_;
  table_.names[count_] = *name;
  TORVE1::ResetSurfaceRecord(table_, count_);
  afterGrowing(count_ - 1);
}

void Surface::Command3D4_Click() {
  if (SurfList->count() == 0 || current_ < 1) return;  // Insert needs a place
  if (!CheckElement()) return;
  if (!roomForOneMore()) return;
  const auto name = askNewName("Type name", "Insert building element");
  if (!name) return;
  for (int i = count_; i >= current_; --i) {
    table_.names[i + 1] = table_.names[i];
    table_.attributes[i + 1] = table_.attributes[i];
  }
  ++count_;
  table_.names[current_] = *name;
  TORVE1::ResetSurfaceRecord(table_, current_);
  afterGrowing(current_ - 1);
}

void Surface::Command3D3_Click() {
  if (current_ < 1) return;
  if (!CheckElement()) return;
  if (!roomForOneMore()) return;
  const auto name = askNewName("Type target surface", "Copy building element");
  if (!name) return;
  ++count_;
  table_.names[count_] = *name;
  table_.attributes[count_] = table_.attributes[current_];
  afterGrowing(count_ - 1);
}

void Surface::Command3D2_Click() {
  const int row = current_ - 1;
  if (row < 0 || row >= SurfList->count()) return;
  const QString question =
      QStringLiteral("Do you want to delete the surface ") + SurfList->item(row)->text() + QStringLiteral("  ?");
  if (Dialogs::MsgBox(question, Dialogs::vbYesNo + Dialogs::vbQuestion, QStringLiteral("Delete building element")) !=
      Dialogs::vbYes)
    return;
  removeCurrentAndShowFirst();
}

void Surface::Command3D5_Click() {
  const int row = current_ - 1;
  if (row < 0 || row >= SurfList->count()) return;
  const auto name = askNewName("Type name", "Rename building element");
  if (!name) return;
  table_.names[current_] = *name;
  // The same list with the one entry renamed and still selected; the
  // element stays shown as it is, so no check runs.
  const QString entry = platform::fromCp1252(TORVE1::PadField(std::to_string(current_), 3, "V") + "| " + *name);
  SurfList->item(row)->setText(entry);
  setWindowTitle(QStringLiteral("Building element (") + platform::fromCp1252(*name) + QStringLiteral(")"));
  changed_ = true;
}

void Surface::Command2_Click() {
  TORVE1::CancelAskingToSave(
      changed_, QStringLiteral("SURFACES"), [this] { saveAndUnload(); }, [] { Unload(); });
}

void Surface::reject() { Command2_Click(); }
