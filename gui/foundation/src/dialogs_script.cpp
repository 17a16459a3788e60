/*
 * Answers dialog boxes from a prepared script instead of showing them. The chained answer and
 * onModal calls append expectations to one queue, so they have to be made in the order in which
 * the boxes will come up. Each box method first records what was asked in the shown list, then
 * lets take() compare it with the front of the queue. A match yields the scripted reply; a
 * mismatch adds a line to the failures and the caller gets a cancel-like result.
 */
#include "foundation/dialogs_script.h"

#include <QDialog>
#include <QPrinter>

namespace Dialogs {

QString kindName(BoxKind kind) {
  switch (kind) {
    case BoxKind::Message: return QStringLiteral("message box");
    case BoxKind::Input: return QStringLiteral("input box");
    case BoxKind::Modal: return QStringLiteral("modal form");
    case BoxKind::OpenFile: return QStringLiteral("open-file dialog");
    case BoxKind::SaveFile: return QStringLiteral("save-file dialog");
    case BoxKind::Folder: return QStringLiteral("folder dialog");
    case BoxKind::Color: return QStringLiteral("colour dialog");
    case BoxKind::Print: return QStringLiteral("print dialog");
  }
  return {};
}

ScriptedDialogs& ScriptedDialogs::answerMessage(int answer, const QString& promptContains) {
  expected_.push_back({BoxKind::Message, promptContains, answer, {}, {}, {}});
  return *this;
}
ScriptedDialogs& ScriptedDialogs::answerInput(const QString& text, const QString& promptContains) {
  expected_.push_back({BoxKind::Input, promptContains, 0, text, {}, {}});
  return *this;
}
ScriptedDialogs& ScriptedDialogs::onModal(const QString& formName, FormAction action) {
  expected_.push_back({BoxKind::Modal, formName, 0, {}, {}, std::move(action)});
  return *this;
}
ScriptedDialogs& ScriptedDialogs::answerOpenFile(const QString& path) {
  expected_.push_back({BoxKind::OpenFile, {}, 0, path, {}, {}});
  return *this;
}
ScriptedDialogs& ScriptedDialogs::answerSaveFile(const QString& path) {
  expected_.push_back({BoxKind::SaveFile, {}, 0, path, {}, {}});
  return *this;
}
ScriptedDialogs& ScriptedDialogs::answerFolder(const QString& path) {
  expected_.push_back({BoxKind::Folder, {}, 0, path, {}, {}});
  return *this;
}
// An empty optional scripts a cancelled colour choice: color() hands it on just as it returns
// nullopt for an unexpected box, but without noting a failure.
ScriptedDialogs& ScriptedDialogs::answerColor(std::optional<QColor> color) {
  expected_.push_back({BoxKind::Color, {}, 0, {}, color, {}});
  return *this;
}
ScriptedDialogs& ScriptedDialogs::answerPrint(bool accepted, const QString& pdfFile) {
  // The reply travels in the shared fields: answer is 1 or 0 for accepted or not, and text carries
  // the PDF path that print() applies.
  expected_.push_back({BoxKind::Print, {}, accepted ? 1 : 0, pdfFile, {}, {}});
  return *this;
}

std::vector<QString> ScriptedDialogs::pending() const {
  std::vector<QString> out;
  // An expectation without match text is listed by its kind alone, "folder dialog"; one with text
  // reads "message box: Save".
  for (const auto& e : expected_) out.push_back(kindName(e.kind) + (e.match.isEmpty() ? QString() : ": " + e.match));
  return out;
}

// Consumes the front expectation only when both kind and text fit. On a mismatch it stays in the
// queue, so a later box can still meet it and pending() goes on listing it.
std::optional<ScriptedDialogs::Expectation> ScriptedDialogs::take(BoxKind kind, const QString& prompt) {
  if (expected_.empty()) {
    failures_.push_back("unexpected " + kindName(kind) + ": " + prompt);
    return std::nullopt;
  }
  Expectation e = expected_.front();
  if (e.kind != kind) {
    failures_.push_back("expected a " + kindName(e.kind) + " but a " + kindName(kind) + " appeared: " + prompt);
    return std::nullopt;
  }
  // A form name must be equal, while other prompts need only contain the text: "Save" fits "Save
  // changes?". An empty text is contained in every prompt, so it accepts any box of that kind.
  const bool matches = kind == BoxKind::Modal ? (e.match == prompt) : prompt.contains(e.match);
  if (!matches) {
    failures_.push_back(kindName(kind) + " \"" + prompt + "\" does not match the expected \"" + e.match + "\"");
    return std::nullopt;
  }
  expected_.pop_front();
  return e;
}

int ScriptedDialogs::messageBox(const QString& prompt, int style, const QString& title) {
  shown_.push_back({BoxKind::Message, prompt, title, style});
  if (auto e = take(BoxKind::Message, prompt)) return e->answer;
  return CancelAnswer(style);
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString&) {
  shown_.push_back({BoxKind::Input, prompt, title, 0});
  if (auto e = take(BoxKind::Input, prompt)) return e->text;
  return {};
}

int ScriptedDialogs::showModal(QDialog& form) {
  shown_.push_back({BoxKind::Modal, form.objectName(), form.windowTitle(), 0});
  auto e = take(BoxKind::Modal, form.objectName());
  if (!e) {
    // Rejecting the form as well as returning Rejected keeps form.result() in line with the value
    // the caller gets.
    form.reject();
    return QDialog::Rejected;
  }
  // The action has to close the form itself, for example with accept(), because the return value
  // is read from form.result() afterwards. Without an action the result stays what it was.
  if (e->action) e->action(form);
  return form.result();
}

QString ScriptedDialogs::openFileName(const QString& caption, const QString& folder, const QString&) {
  shown_.push_back({BoxKind::OpenFile, caption, {}, 0, folder});
  if (auto e = take(BoxKind::OpenFile, caption)) return e->text;
  return {};
}
QString ScriptedDialogs::saveFileName(const QString& caption, const QString& folder, const QString&) {
  shown_.push_back({BoxKind::SaveFile, caption, {}, 0, folder});
  if (auto e = take(BoxKind::SaveFile, caption)) return e->text;
  return {};
}
QString ScriptedDialogs::folderName(const QString& caption, const QString& folder) {
  shown_.push_back({BoxKind::Folder, caption, {}, 0, folder});
  if (auto e = take(BoxKind::Folder, caption)) return e->text;
  return {};
}
std::optional<QColor> ScriptedDialogs::color(const QColor&, const QString& caption) {
  shown_.push_back({BoxKind::Color, caption, {}, 0});
  if (auto e = take(BoxKind::Color, caption)) return e->color;
  return std::nullopt;
}
bool ScriptedDialogs::print(QPrinter& printer, const QString& caption) {
  shown_.push_back({BoxKind::Print, caption, {}, 0});
  auto e = take(BoxKind::Print, caption);
  if (!e || e->answer == 0) return false;
  // An empty path accepts the print but leaves the printer's output settings untouched.
  if (!e->text.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(e->text);
  }
  return true;
}

}  // namespace Dialogs
