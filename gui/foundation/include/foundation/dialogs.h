// The one seam through which everything that waits for a person passes:
// message boxes, the input box, modal shows of forms, file, folder, colour
// and print dialogs.
//
// The real implementation shows Qt dialogs. Tests and the edition batch mode
// install a ScriptedDialogs (dialogs_script.h) that answers from a script and
// records every box, and a test fails when an unexpected box appears.
#pragma once

#include <QColor>
#include <QString>

#include <memory>
#include <cstdint>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

namespace Dialogs {

// Button sets, icons and default-button flags of the old message box; they
// are added together as before (vbYesNoCancel + vbExclamation).
enum Style : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
};

// Answers, with the old return values.
enum Answer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The answer of a box closed without a choice: Cancel where the button set
// has it, else No, Abort or its only button OK, so nothing is done that a
// person did not ask for.
int CancelAnswer(int style);

// Title used where the old code passed none (the program's title).
inline const QString kProgramTitle = QStringLiteral("Corvane");

class Seam {
 public:
  virtual ~Seam() = default;
  // Returns one of Answer.
  virtual int messageBox(const QString& prompt, int style, const QString& title) = 0;
  // The language's own input box: the typed text, or an empty text on Cancel.
  virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
  // Shows a loaded form modally and returns when it has closed; the result
  // is the dialog's result code.
  virtual int showModal(QDialog& form) = 0;
  // File dialogs return the chosen path, or an empty text on Cancel.
  virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
  virtual QString saveFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
  virtual QString folderName(const QString& caption, const QString& folder) = 0;
  virtual std::optional<QColor> color(const QColor& initial, const QString& caption) = 0;
  // Lets the user choose a printer (printing to a PDF file is always
  // offered); false on Cancel.
  virtual bool print(QPrinter& printer, const QString& caption) = 0;
};

// The seam in force (the Qt one unless another was installed).
Seam& seam();
// Installs a seam and returns the previous one; nullptr restores the Qt seam.
std::unique_ptr<Seam> install(std::unique_ptr<Seam> replacement);

// The title a caption makes: a caption may carry mnemonic markers for a
// button or a menu ("&Save model", "S&para modell"), a title shows none.
// Every "&" that marks the next character is dropped and "&&" becomes a
// literal "&" ("Heat && cold" gives "Heat & cold").
QString TitleOf(const QString& caption);
// Sets a window's title from a caption, through TitleOf. Every title set
// from a caption (language texts, menu captions) goes through here.
void SetTitle(QWidget& window, const QString& caption);

// Short forms of the calls above, as the forms use them. MsgBox and
// InputBox take their titles through TitleOf.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = kProgramTitle);
QString InputBox(const QString& prompt, const QString& title = kProgramTitle, const QString& defaultText = {});
// How many message boxes, input boxes and modal forms the short forms have
// put before the user (or the script) so far: code that repeats a step can
// tell whether the step asked anything.
std::uint64_t AskedCount();
// Shows a loaded form modally through the seam. A form not placed by its
// caller is placed by TORVE1::PlaceForm first; a placed one is kept wholly
// on the screen.
int ShowModal(QDialog& form);

}  // namespace Dialogs
