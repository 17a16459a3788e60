// A dialog seam for tests that compare what two ways of doing one job showed:
// every message box answered with OK and kept (title, text, style); any
// other dialog fails the test.
#pragma once

#include "foundation/dialogs.h"

#include <QColor>
#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace testenv {

struct RecordedBox {
  QString title;
  QString text;
  int style = 0;
  bool operator==(const RecordedBox&) const = default;
};

class RecordingSeam final : public Dialogs::Seam {
 public:
  explicit RecordingSeam(std::vector<RecordedBox>& shown) : shown_(shown) {}
  int messageBox(const QString& prompt, int style, const QString& title) override {
    shown_.push_back({title, prompt, style});
    return Dialogs::vbOK;
  }
  QString inputBox(const QString& prompt, const QString&, const QString&) override { return unexpected(prompt); }
  int showModal(QDialog&) override { return unexpected("a form"), 0; }
  QString openFileName(const QString& caption, const QString&, const QString&) override { return unexpected(caption); }
  QString saveFileName(const QString& caption, const QString&, const QString&) override { return unexpected(caption); }
  QString folderName(const QString& caption, const QString&) override { return unexpected(caption); }
  std::optional<QColor> color(const QColor&, const QString& caption) override { return unexpected(caption), std::nullopt; }
  bool print(QPrinter&, const QString& caption) override { return unexpected(caption), false; }

 private:
  QString unexpected(const QString& what) {
    ADD_FAILURE() << "unexpected dialog: " << what.toStdString();
    return {};
  }
  std::vector<RecordedBox>& shown_;
};

}  // namespace testenv
