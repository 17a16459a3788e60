// Checks and messages shared by the case-parameter forms.
#include "casefilemessages.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"

#include <QLineEdit>

namespace CaseFileMessages {

namespace {

void reportStore(const TORVE1::StoreResult& result) {
  if (result.ok()) return;
  ShowWarning(QStringLiteral("The file was written, but the engines could not be marked to run again:\r") +
              QString::fromStdString(result.message()));
}

}  // namespace

std::optional<double> NumberOf(std::string_view text) {
  if (!TORVE1::IsNumericText(text)) return std::nullopt;
  return TORVE1::SafeVal(text);
}

QString RangeLine(const char* prefix, const char* lowText, const char* highText) {
  return QString::fromLatin1(prefix) + QString::fromLatin1(lowText) + QStringLiteral(" - ") +
         QString::fromLatin1(highText) + QStringLiteral(")");
}

void RangeCheck::box(QLineEdit& box, const char* prefix, float low, float high, const char* lowText,
                     const char* highText) {
  const auto value = NumberOf(TORVE1::Trim(platform::toCp1252(box.text())));
  // Single precision, as the values were held.
  if (value && static_cast<float>(*value) >= low && static_cast<float>(*value) <= high) return;
  message_ += RangeLine(prefix, lowText, highText) + QStringLiteral("\r");
  if (!first_) first_ = &box;
}

bool RangeCheck::report() {
  if (message_.isEmpty()) return true;
  ShowWarning(message_);
  if (first_) first_->setFocus();
  return false;
}

void ShowWarning(const QString& text) { Dialogs::MsgBox(text, Dialogs::vbOKOnly + Dialogs::vbExclamation, kTitle); }

void ReportReadProblems(const TORVE1::FileReadResult& result) {
  if (result.ok()) return;
  QString text = QStringLiteral("Part of the case's file could not be read; the form shows what could:");
  for (const auto& problem : result.problems) text += QStringLiteral("\r") + QString::fromStdString(problem);
  ShowWarning(text);
}

void ReportWriteFailure(const std::string& error) {
  ShowWarning(QStringLiteral("Nothing was saved:\r") + QString::fromStdString(error));
}

void MarkThermalLoadEngine() {
  reportStore(TORVE1::MarkModulesToRun(TORVE1::CasePath, false, false, false, false, false, true));
}

void MarkAllEngines() { reportStore(TORVE1::MarkModulesToRun(TORVE1::CasePath, true, true, true, true, true, true)); }

}  // namespace CaseFileMessages
