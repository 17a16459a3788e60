// Private: what the case-parameter forms (general parameters, forced
// ventilation, fluids and advection, output choice) share: the range checks
// of typed numbers and their message, the messages for a case file that
// could not be read or written, and marking the engines to run again.
#pragma once

#include "foundation/casestore.h"
#include "foundation/filereadresult.h"
#include "foundation/numberlimits.h"
#include "run/formmessage.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

#include <string>
#include <string_view>

class QLineEdit;

namespace CaseFileMessages {

// Title of the forms' check messages.
inline const QString kTitle = QStringLiteral("MESSAGE");

// "<prefix><low> - <high>)": the line a failed range check shows (with the
// decimals the field keeps, when they are limited).
QString RangeLine(const char* prefix, const TORVE1::NumberLimit& limit);

// Collects the failing boxes of one check: each adds its line and a
// carriage return; report() shows them in one warning box and puts the
// focus on the first failing box.
class RangeCheck {
 public:
  // The box passes when its trimmed text passes TORVE1::LimitedNumber.
  void box(QLineEdit& box, const char* prefix, const TORVE1::NumberLimit& limit);
  // True when nothing failed; otherwise shows the message and returns false.
  bool report();
  const QString& message() const { return message_; }

 private:
  QString message_;
  QLineEdit* first_ = nullptr;
};

// One warning box titled "MESSAGE" (the forms' check messages).
void ShowWarning(const QString& text);

// Tells the user what of a case file could not be read (file and line);
// nothing when the read went well.
void ReportReadProblems(const TORVE1::FileReadResult& result);
// Tells the user that a case file was not written, and why.
void ReportWriteFailure(const std::string& error);
// The texts of those two warnings, and of the one a failed marking of the
// engines gives.
QString ReadProblemsText(const TORVE1::FileReadResult& result);
QString WriteFailureText(const std::string& error);
QString MarkProblemText(const TORVE1::StoreResult& result);
QString MarkProblemText(const std::string& problem);

// Tells the user that a case file was written but the engines could not be
// marked to run again, and why.
void ReportMarkFailure(const std::string& problem);

// Marks the engines of the current case to run again (THERMAL.INP): VAK
// only, or all six. A failure to record it is told to the user.
void MarkThermalLoadEngine();
void MarkAllEngines();

// A warning as these forms show it, for the procedures that do their work.
Shade::FormMessage Warning(const QString& text);

// Marks VAK of the case in `caseFolder` to run again; a failure to record it
// adds the forms' warning to `messages`.
void MarkThermalLoadEngine(const std::filesystem::path& caseFolder, std::vector<Shade::FormMessage>& messages);

// The volumes the case's element file gives ("1" .. "V"); a part of the file
// that could not be read adds the forms' warning to `messages`.
std::vector<std::string> ReadCaseVolumes(const std::filesystem::path& caseFolder,
                                         std::vector<Shade::FormMessage>& messages);

}  // namespace CaseFileMessages
