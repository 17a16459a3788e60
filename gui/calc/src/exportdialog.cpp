/*
 * Saves text through a caller's writer to a file the user picks, and flips a mark-all button. A
 * cancelled dialog returns false without a message, while a failed write shows the writer's error
 * first.
 */
#include "calc/exportdialog.h"

#include "foundation/dialogs.h"
#include "foundation/language.h"
#include "foundation/settings.h"

#include <QPushButton>

namespace ExportDialog {

bool WriteThroughSaveDialog(const QString& caption, const QString& what, const Writer& write) {
  const QString file =
      Dialogs::seam().saveFileName(caption, QString(), QStringLiteral("Text Files (*.txt);;All Files (*.*)"));
  if (file.isEmpty()) return false;
  std::string error;
  if (!write(file, &error)) {
    Dialogs::MsgBox(QStringLiteral("The ") + what + QStringLiteral(" could not be written to ") + file +
                        QStringLiteral(":\r") + QString::fromStdString(error),
                    Dialogs::vbExclamation, Shade::LookupText(197));
    return false;
  }
  // A success, told with the information icon.
  Dialogs::MsgBox(Shade::LookupText(196) + QLatin1Char(' ') + file, Dialogs::vbInformation, Shade::LookupText(197));
  return true;
}

// The caption itself holds the state, so it is compared in both languages and without regard to
// case. An unknown caption gives nullopt and leaves the button alone; otherwise the result tells
// whether to tick the boxes.
std::optional<bool> ToggleMarkAll(QPushButton& button) {
  const QString caption = button.text().toLower();
  bool tick = false;
  if (caption == QStringLiteral("markera alla") || caption == QStringLiteral("mark all"))
    tick = true;
  else if (caption != QStringLiteral("avmarkera alla") && caption != QStringLiteral("unmark all"))
    return std::nullopt;
  button.setText(Shade::LookupText(tick ? 366 : 365));
  return tick;
}

}  // namespace ExportDialog
