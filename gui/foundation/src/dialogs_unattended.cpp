/*
 * Holds two ways of standing in for the dialog seam. UnattendedDialogs shows nothing: every box is
 * recorded and written as one line to the output stream by note(), then answered as if cancelled.
 * BoxWatch leaves the answering to the seam already installed and only listens: its constructor
 * wraps that seam in a WatchingSeam, and its destructor unwraps it again. Nested watches must
 * therefore end in the reverse order of their creation.
 */
#include "foundation/dialogs_unattended.h"

#include <QDialog>

#include <utility>

namespace Dialogs {

namespace {

// Hands every box to the seam it wraps and records it first.
class WatchingSeam final : public Seam {
 public:
  WatchingSeam(std::unique_ptr<Seam> inner, std::shared_ptr<std::vector<ShownBox>> shown)
      : inner_(std::move(inner)), shown_(std::move(shown)) {}
  // Gives the wrapped seam back to the caller. Afterwards inner_ is null, so no box may be sent
  // through this object any more.
  std::unique_ptr<Seam> release() { return std::move(inner_); }

  int messageBox(const QString& prompt, int style, const QString& title) override {
    // Recording comes before forwarding, so the entry is already in the list while the inner seam
    // is still busy with the box.
    shown_->push_back({BoxKind::Message, prompt, title, style});
    return inner_->messageBox(prompt, style, title);
  }
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
    shown_->push_back({BoxKind::Input, prompt, title, 0});
    return inner_->inputBox(prompt, title, defaultText);
  }
  int showModal(QDialog& form) override {
    shown_->push_back({BoxKind::Modal, form.objectName(), form.windowTitle(), 0});
    return inner_->showModal(form);
  }
  QString openFileName(const QString& caption, const QString& folder, const QString& filter) override {
    shown_->push_back({BoxKind::OpenFile, caption, {}, 0});
    return inner_->openFileName(caption, folder, filter);
  }
  QString saveFileName(const QString& caption, const QString& folder, const QString& filter) override {
    shown_->push_back({BoxKind::SaveFile, caption, {}, 0});
    return inner_->saveFileName(caption, folder, filter);
  }
  QString folderName(const QString& caption, const QString& folder) override {
    shown_->push_back({BoxKind::Folder, caption, {}, 0});
    return inner_->folderName(caption, folder);
  }
  std::optional<QColor> color(const QColor& initial, const QString& caption) override {
    shown_->push_back({BoxKind::Color, caption, {}, 0});
    return inner_->color(initial, caption);
  }
  bool print(QPrinter& printer, const QString& caption) override {
    shown_->push_back({BoxKind::Print, caption, {}, 0});
    return inner_->print(printer, caption);
  }

 private:
  std::unique_ptr<Seam> inner_;
  // Shared with the BoxWatch that made this seam, so the list stays valid whichever of the two
  // goes first.
  std::shared_ptr<std::vector<ShownBox>> shown_;
};

}  // namespace

QString OneLine(const QString& text) {
  QString line = text;
  // The pair has to go before the single characters: "a\r\nb" becomes "a / b", whereas replacing
  // CR and LF separately would give two separators.
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
  line.replace(QLatin1Char('\r'), QStringLiteral(" / "));
  line.replace(QLatin1Char('\n'), QStringLiteral(" / "));
  return line;
}

// ---- UnattendedDialogs ------------------------------------------------------------

void UnattendedDialogs::note(BoxKind kind, const QString& text, const QString& title, int style) {
  shown_.push_back({kind, text, title, style});
  // Message and input boxes print their own text, since that is what the user needed to read:
  // title "Save" and prompt "Sure?\nReally?" give "Save: Sure? / Really?". The other kinds carry
  // just a caption or form name, so the line says that the dialog was not shown.
  QString line = kind == BoxKind::Message || kind == BoxKind::Input
                     ? (title.isEmpty() ? QString() : title + QStringLiteral(": ")) + OneLine(text)
                     : QStringLiteral("a %1 (%2) was not shown: nobody is there to answer it")
                           .arg(kindName(kind), OneLine(text));
  std::fprintf(out_, "corvane: %s\n", line.toUtf8().constData());
  // Flushed at once so that the line is not held in the stream's buffer if the program stops
  // later.
  std::fflush(out_);
}

int UnattendedDialogs::messageBox(const QString& prompt, int style, const QString& title) {
  note(BoxKind::Message, prompt, title, style);
  return CancelAnswer(style);
}
QString UnattendedDialogs::inputBox(const QString& prompt, const QString& title, const QString&) {
  note(BoxKind::Input, prompt, title, 0);
  return {};
}
int UnattendedDialogs::showModal(QDialog& form) {
  note(BoxKind::Modal, form.objectName(), form.windowTitle(), 0);
  form.reject();
  return QDialog::Rejected;
}
QString UnattendedDialogs::openFileName(const QString& caption, const QString&, const QString&) {
  note(BoxKind::OpenFile, caption, {}, 0);
  return {};
}
QString UnattendedDialogs::saveFileName(const QString& caption, const QString&, const QString&) {
  note(BoxKind::SaveFile, caption, {}, 0);
  return {};
}
QString UnattendedDialogs::folderName(const QString& caption, const QString&) {
  note(BoxKind::Folder, caption, {}, 0);
  return {};
}
std::optional<QColor> UnattendedDialogs::color(const QColor&, const QString& caption) {
  note(BoxKind::Color, caption, {}, 0);
  return std::nullopt;
}
bool UnattendedDialogs::print(QPrinter&, const QString& caption) {
  note(BoxKind::Print, caption, {}, 0);
  return false;
}

// ---- BoxWatch --------------------------------------------------------------------------

BoxWatch::BoxWatch() : shown_(std::make_shared<std::vector<ShownBox>>()) {
  seam();  // the seam in force exists (the Qt one is made on first use)
  // Taking the seam out transfers its ownership here; no seam is installed until the next line
  // puts the wrapper in place.
  std::unique_ptr<Seam> inner = install(nullptr);
  install(std::make_unique<WatchingSeam>(std::move(inner), shown_));
}

BoxWatch::~BoxWatch() {
  std::unique_ptr<Seam> watching = install(nullptr);
  // If something else was installed meanwhile, the cast gives null and that seam is put back as it
  // was. Otherwise the wrapped seam returns, and the emptied wrapper is destroyed with the local
  // pointer.
  auto* mine = dynamic_cast<WatchingSeam*>(watching.get());
  install(mine ? mine->release() : std::move(watching));
}

}  // namespace Dialogs
