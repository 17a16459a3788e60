// Checks and messages shared by the case-parameter forms.
#include "casefilemessages.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"

#include <QLineEdit>

namespace CaseFileMessages {

namespace {

// Stays silent on success, so callers can pass on a store result unchecked.
void reportStore(const TORVE1::StoreResult& result) {
  if (!result.ok()) ReportMarkFailure(result.message());
}

}  // namespace

// The prefix has to bring its own opening parenthesis, since only the closing one is added:
// "Height (" with limits shown as 0 - 10 gives "Height (0 - 10)".
QString RangeLine(const char* prefix, const TORVE1::NumberLimit& limit) {
  return QString::fromLatin1(prefix) + QString::fromStdString(TORVE1::LimitText(limit)) + QStringLiteral(")");
}

void RangeCheck::box(QLineEdit& box, const char* prefix, const TORVE1::NumberLimit& limit) {
  if (TORVE1::LimitedNumber(platform::toCp1252(box.text()), limit)) return;
  message_ += RangeLine(prefix, limit) + QStringLiteral("\r");
  // The first failure is kept, so the order of the box() calls decides where the focus lands. The
  // pointer is not owned; the box must still exist when report() runs.
  if (!first_) first_ = &box;
}

// Neither the message nor the first box is cleared here, so a repeated check needs a new
// RangeCheck or the old lines show again.
bool RangeCheck::report() {
  if (message_.isEmpty()) return true;
  ShowWarning(message_);
  if (first_) first_->setFocus();
  return false;
}

void ShowWarning(const QString& text) { Dialogs::MsgBox(text, Dialogs::vbOKOnly + Dialogs::vbExclamation, kTitle); }

// Puts one problem on each line below the heading. With no problems the heading would stand alone,
// which is why callers test ok() first.
QString ReadProblemsText(const TORVE1::FileReadResult& result) {
  QString text = QStringLiteral("Part of the case's file could not be read; the form shows what could:");
  for (const auto& problem : result.problems) text += QStringLiteral("\r") + QString::fromStdString(problem);
  return text;
}

QString WriteFailureText(const std::string& error) {
  return QStringLiteral("Nothing was saved:\r") + QString::fromStdString(error);
}

QString MarkProblemText(const TORVE1::StoreResult& result) { return MarkProblemText(result.message()); }

QString MarkProblemText(const std::string& problem) {
  return QStringLiteral("The file was written, but the engines could not be marked to run again:\r") +
         QString::fromStdString(problem);
}

void ReportMarkFailure(const std::string& problem) { ShowWarning(MarkProblemText(problem)); }

void ReportReadProblems(const TORVE1::FileReadResult& result) {
  if (result.ok()) return;
  ShowWarning(ReadProblemsText(result));
}

void ReportWriteFailure(const std::string& error) { ShowWarning(WriteFailureText(error)); }

void MarkThermalLoadEngine() {
  // Only the last of the six flags is set, so this call asks for no other engine.
  reportStore(TORVE1::MarkModulesToRun(TORVE1::CasePath, false, false, false, false, false, true));
}

void MarkAllEngines() { reportStore(TORVE1::MarkModulesToRun(TORVE1::CasePath, true, true, true, true, true, true)); }

Shade::FormMessage Warning(const QString& text) { return {kTitle, text}; }

// Unlike the overload without arguments, this one opens no box and takes the folder from the
// caller instead of the global case path; showing the collected messages is left to the caller.
void MarkThermalLoadEngine(const std::filesystem::path& caseFolder, std::vector<Shade::FormMessage>& messages) {
  const TORVE1::StoreResult marked =
      TORVE1::MarkModulesToRun(caseFolder.string(), false, false, false, false, false, true);
  if (!marked.ok()) messages.push_back(Warning(MarkProblemText(marked)));
}

std::vector<std::string> ReadCaseVolumes(const std::filesystem::path& caseFolder,
                                         std::vector<Shade::FormMessage>& messages) {
  std::vector<TORVE1::VolumePair> elementVolumes;
  const TORVE1::FileReadResult read = TORVE1::ReadSurfaceVolumes(elementVolumes, caseFolder);
  if (!read.ok()) messages.push_back(Warning(ReadProblemsText(read)));
  // The list is built even after a failed read, from whatever pairs were obtained, so a result
  // with entries does not prove the file was read in full; a new entry in `messages` tells the
  // difference.
  return TORVE1::ListVolumes(elementVolumes);
}

}  // namespace CaseFileMessages
