/*
 * Puts message boxes, input boxes, file choosers and forms behind one replaceable Seam, so that
 * callers need not know who answers. MsgBox, InputBox and ShowModal count the question and pass it
 * to the installed seam; the other choosers are methods of the seam itself. If none is installed,
 * the first use creates the one that shows real Qt dialogs. Styles and answers use the Visual
 * Basic codes, which are translated to and from Qt buttons here.
 */
#include "foundation/dialogs.h"

#include "foundation/helpers.h"
#include "platform/windowplace.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <utility>

namespace Dialogs {
namespace {

QMessageBox::Icon iconOf(int style) {
  // A style packs several choices into one number: the low four bits select the buttons, the next
  // three the icon. vbYesNo with vbQuestion is 4 + 32 = 36; masked with 0x70 it gives 32, with
  // 0x0F it gives 4.
  switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

struct ButtonDef {
  QMessageBox::StandardButton button;
  int answer;
};

// The order counts: messageBox picks the default button by its index in this list.
std::vector<ButtonDef> buttonsOf(int style) {
  switch (style & 0x0F) {
    case vbOKCancel: return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
      return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel: return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default: return {{QMessageBox::Ok, vbOK}};
  }
}

// The old message box broke lines at CR and CR LF; Qt labels break at LF.
QString displayText(QString text) {
  // The pairs must go first, or each CR LF would turn into two line breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// The seam that shows real Qt dialogs.
class QtSeam final : public Seam {
 public:
  // The title arrives already stripped by MsgBox and must not go through TitleOf again: "A && B"
  // becomes "A & B" the first time, and a second pass would lose the "&".
  int messageBox(const QString& prompt, int style, const QString& title) override {
    QMessageBox box(iconOf(style), title, displayText(prompt), QMessageBox::NoButton, QApplication::activeWindow());
    const auto defs = buttonsOf(style);
    for (const auto& d : defs) box.addButton(d.button);
    const std::size_t defaultIndex = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    // A default that points past the last button is ignored, such as the third of a Yes/No box.
    if (defaultIndex < defs.size()) box.setDefaultButton(defs[defaultIndex].button);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& d : defs)
      if (d.button == clicked) return d.answer;
    // Closed without a button (Esc or the title bar): the old box answered
    // Cancel where it had one, else its only button.
    for (const auto& d : defs)
      if (d.answer == vbCancel) return vbCancel;
    // A Yes/No box closed without a button therefore answers vbCancel, which is neither of its
    // buttons, and callers must expect that.
    return defs.size() == 1 ? defs.front().answer : vbCancel;
  }

  QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
    bool ok = false;
    QString text = QInputDialog::getText(QApplication::activeWindow(), title, displayText(prompt), QLineEdit::Normal, defaultText, &ok);
    // Cancel gives a null string, even if a default text was filled in.
    return ok ? text : QString();
  }

  int showModal(QDialog& form) override { return form.exec(); }

  QString openFileName(const QString& caption, const QString& folder, const QString& filter) override {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), TitleOf(caption), folder, filter);
  }
  QString saveFileName(const QString& caption, const QString& folder, const QString& filter) override {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), TitleOf(caption), folder, filter);
  }
  QString folderName(const QString& caption, const QString& folder) override {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), TitleOf(caption), folder);
  }
  std::optional<QColor> color(const QColor& initial, const QString& caption) override {
    const QColor c = QColorDialog::getColor(initial, QApplication::activeWindow(), TitleOf(caption));
    // Qt reports a cancelled colour choice as an invalid colour.
    if (!c.isValid()) return std::nullopt;
    return c;
  }
  // Only asks for the settings, which end up in the caller's printer; the printing itself is left
  // to the caller.
  bool print(QPrinter& printer, const QString& caption) override {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    SetTitle(dialog, caption);
    return dialog.exec() == QDialog::Accepted;
  }
};

// Holds null until a seam is installed or first used. Being local to the function, the pointer is
// set up on the first call, whatever the order in which other statics start.
std::unique_ptr<Seam>& current() {
  static std::unique_ptr<Seam> installed;
  return installed;
}

}  // namespace

Seam& seam() {
  auto& c = current();
  if (!c) c = std::make_unique<QtSeam>();
  return *c;
}

// Hands ownership of the old seam back so the caller can reinstall it later. The result is null if
// none was in place; installing null makes seam() create the Qt one on its next call.
std::unique_ptr<Seam> install(std::unique_ptr<Seam> replacement) {
  auto& c = current();
  auto previous = std::move(c);
  c = std::move(replacement);
  return previous;
}

// Gives the refusing answer for a set of buttons. For Yes/No this is vbNo, unlike the vbCancel
// that the Qt box returns when it is closed.
int CancelAnswer(int style) {
  switch (style & 0x0F) {
    case vbOKOnly: return vbOK;
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNo: return vbNo;
    default: return vbCancel;
  }
}

// Removes the shortcut marks of a caption: "Save &As && Close" becomes "Save As & Close".
QString TitleOf(const QString& caption) {
  QString title;
  title.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      // "&&" is one literal "&"; a lone "&" only marks what follows.
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
        title += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    title += caption[i];
  }
  return title;
}

void SetTitle(QWidget& window, const QString& caption) { window.setWindowTitle(TitleOf(caption)); }

namespace {
// Grows by one with each MsgBox, InputBox or ShowModal call, before the dialog opens. Comparing
// two readings shows whether something was asked in between; choosers called directly on the seam
// are not counted.
std::uint64_t asked = 0;
}  // namespace

std::uint64_t AskedCount() { return asked; }

int MsgBox(const QString& prompt, int style, const QString& title) {
  ++asked;
  return seam().messageBox(prompt, style, TitleOf(title));
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  ++asked;
  return seam().inputBox(prompt, TitleOf(title), defaultText);
}

int ShowModal(QDialog& form) {
  ++asked;
  // A form its caller did not place opens over the window it opens from;
  // every form lies wholly on the screen, whatever size it took since.
  if (!form.testAttribute(Qt::WA_Moved))
    TORVE1::PlaceForm(form);
  else
    platform::keepOnScreen(form);
  return seam().showModal(form);
}

}  // namespace Dialogs
