// A dialog seam that answers from a script instead of asking a person.
//
// Each expectation is consumed in order by the next box of its kind. Every
// box shown is recorded, so a caller can check the exact text. A box with no
// expectation left, or one whose text does not contain the expected words,
// is recorded as a failure and answered as if the person had cancelled; the
// test fixture (tests/support) fails the test on any such failure.
#pragma once

#include "foundation/dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace Dialogs {

enum class BoxKind { Message, Input, Modal, OpenFile, SaveFile, Folder, Color, Print };

QString kindName(BoxKind kind);

// One box as it was shown.
struct ShownBox {
  BoxKind kind;
  QString prompt;   // message text, input prompt, dialog caption or form name
  QString title;    // title of a message or input box
  int style = 0;    // style of a message box
  QString folder = {};  // the folder a file or folder dialog opened in
};

class ScriptedDialogs final : public Seam {
 public:
  using FormAction = std::function<void(QDialog&)>;

  // The next message box is answered with `answer` (one of Answer); when
  // `promptContains` is not empty the prompt must contain it.
  ScriptedDialogs& answerMessage(int answer, const QString& promptContains = {});
  ScriptedDialogs& answerInput(const QString& text, const QString& promptContains = {});
  // The next modal show of the form with this objectName runs `action` on it
  // (set controls, click OK); the show returns when the action returns.
  ScriptedDialogs& onModal(const QString& formName, FormAction action);
  ScriptedDialogs& answerOpenFile(const QString& path);
  ScriptedDialogs& answerSaveFile(const QString& path);
  ScriptedDialogs& answerFolder(const QString& path);
  ScriptedDialogs& answerColor(std::optional<QColor> color);
  // A print dialog left with OK prints, to the PDF file when one is named
  // (as a person choosing the file printer would); Cancel prints nothing.
  ScriptedDialogs& answerPrint(bool accepted, const QString& pdfFile = {});

  const std::vector<ShownBox>& shown() const { return shown_; }
  const std::vector<QString>& failures() const { return failures_; }
  // True when every expectation has been used.
  bool allAnswered() const { return expected_.empty(); }
  // Texts of the expectations not yet used, for a failure message.
  std::vector<QString> pending() const;

  int messageBox(const QString& prompt, int style, const QString& title) override;
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
  int showModal(QDialog& form) override;
  QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& folder, const QString& filter) override;
  QString folderName(const QString& caption, const QString& folder) override;
  std::optional<QColor> color(const QColor& initial, const QString& caption) override;
  bool print(QPrinter& printer, const QString& caption) override;

 private:
  struct Expectation {
    BoxKind kind;
    QString match;  // words the prompt must contain, or the form name
    int answer = 0;
    QString text;
    std::optional<QColor> color;
    FormAction action;
  };
  // Takes the next expectation for a box of this kind, or records a failure.
  std::optional<Expectation> take(BoxKind kind, const QString& prompt);

  std::deque<Expectation> expected_;
  std::vector<ShownBox> shown_;
  std::vector<QString> failures_;
};

}  // namespace Dialogs
