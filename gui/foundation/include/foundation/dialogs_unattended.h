// The dialog seam of the edition batch mode, and a watch on the seam.
//
// UnattendedDialogs answers for a person who is not there: every box is
// written to standard error as one line ("corvane: <title>: <text>", line
// breaks of the text as " / ") and answered as if it had been closed
// without a choice (CancelAnswer: OK, Cancel, No or Abort); an input box
// gives an empty text, a file, folder, colour or print dialog gives
// nothing, and a form that would wait for a person is not shown (its
// modal show returns Rejected at once). Nothing waits, so a box in a run
// without a screen never hangs it; the batch mode counts every box as a
// failure of its run.
//
// BoxWatch records every box that passes through the seam while it lives,
// handing each on to the seam in force when it was made (a test's script,
// the unattended seam, the Qt seam), which answers it. Watches nest.
#pragma once

#include "foundation/dialogs_script.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace Dialogs {

// One line of text for a box: CR and LF become " / ".
QString OneLine(const QString& text);

class UnattendedDialogs final : public Seam {
 public:
  // Lines go to `out` (standard error by default).
  explicit UnattendedDialogs(std::FILE* out = stderr) : out_(out) {}

  const std::vector<ShownBox>& shown() const { return shown_; }

  int messageBox(const QString& prompt, int style, const QString& title) override;
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
  int showModal(QDialog& form) override;
  QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& folder, const QString& filter) override;
  QString folderName(const QString& caption, const QString& folder) override;
  std::optional<QColor> color(const QColor& initial, const QString& caption) override;
  bool print(QPrinter& printer, const QString& caption) override;

 private:
  void note(BoxKind kind, const QString& text, const QString& title, int style);

  std::FILE* out_;
  std::vector<ShownBox> shown_;
};

class BoxWatch {
 public:
  BoxWatch();
  ~BoxWatch();
  BoxWatch(const BoxWatch&) = delete;
  BoxWatch& operator=(const BoxWatch&) = delete;

  const std::vector<ShownBox>& shown() const { return *shown_; }
  std::size_t count() const { return shown_->size(); }

 private:
  std::shared_ptr<std::vector<ShownBox>> shown_;
};

}  // namespace Dialogs
