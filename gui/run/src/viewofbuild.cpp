// The building view: the case's geometry file and the outside viewer.
#include "run/viewofbuild.h"

#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/settings.h"
#include "platform/paths.h"
#include "run/dat1.h"

#include <filesystem>

namespace {

QString title() { return QString::fromLatin1(ViewOfBuild::kTitle); }

// Every line starts with its own break, so the result can follow a heading directly; an empty list
// adds nothing.
QString joined(const std::vector<std::string>& lines) {
  QString text;
  for (const auto& line : lines) text += QStringLiteral("\r") + QString::fromStdString(line);
  return text;
}

}  // namespace

ViewOfBuild::ViewOfBuild() { FormWidgets::setUpFrame(*this, "ViewOfBuild", title()); }

std::vector<std::string> ViewOfBuild::ViewerCommand() {
  // The case folder as spelled on disk, so the viewer can open its files
  // directly.
  const std::string folder =
      platform::resolve(TORVE1::CasePath).value_or(std::filesystem::path(TORVE1::CasePath)).string();
  // The viewer gets the case folder as its only argument, with a slash at the end.
  return {TORVE1::EnginePath + "/" + kViewerProgram, folder + "/"};
}

// Reads the tables of the open case and writes them as the building view's geometry file. False
// means that the file was not written and the viewer must not start; warnings alone still give
// true.
bool ViewOfBuild::WriteDat1() {
  tables_ = EngineInput::ReadCaseTables(TORVE1::CasePath, TORVE1::ProjectPath, TORVE1::CaseHeadline);
  const EngineInput::WriteResult written =
      EngineInput::WriteDat1(tables_, TORVE1::CasePath, EngineInput::Dat1Variant::BuildingView);
  if (!written.ok) {
    Dialogs::MsgBox(QStringLiteral("The geometry file could not be written, so the building is not shown:") +
                        joined(written.problems),
                    Dialogs::vbOKOnly + Dialogs::vbExclamation, title());
    return false;
  }
  // Problems from reading come first, then warnings from writing, all in one message box. When
  // writing fails, only the problems of the write are shown.
  std::vector<std::string> notes = tables_.problems;
  notes.insert(notes.end(), written.warnings.begin(), written.warnings.end());
  if (!notes.empty())
    Dialogs::MsgBox(QStringLiteral("The building is shown, but some input was not as expected:") + joined(notes),
                    Dialogs::vbOKOnly + Dialogs::vbInformation, title());
  return true;
}

// Goes on only while each step succeeds: an open case, a written geometry file, then the viewer,
// which would otherwise have no current file to show.
void ViewOfBuild::Form_Load() {
  if (TORVE1::CasePath.empty()) {
    Dialogs::MsgBox(QStringLiteral("No case is open."), Dialogs::vbOKOnly + Dialogs::vbExclamation, title());
    return;
  }
  if (!WriteDat1()) return;
  // Set before the call, so it records the attempt and is true even if the viewer fails to start.
  viewerStarted_ = true;
  viewerResult_ = TORVE1::RunAndWait(ViewerCommand(), TORVE1::kShowMinimizedNoActivate);
  if (viewerResult_.ok()) return;
  // A failed run may carry no text, and then a general reason fills the message.
  const QString reason = viewerResult_.message.empty()
                             ? QStringLiteral("The building viewer could not be run.")
                             : QString::fromStdString(viewerResult_.message);
  Dialogs::MsgBox(QStringLiteral("The building viewer did not show the building:\r") + reason,
                  Dialogs::vbOKOnly + Dialogs::vbExclamation, title());
}
