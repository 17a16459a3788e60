/*
 * Finds and selects list entries by the name that stands before a separator, and shows messages
 * about refused lines. Names are compared trimmed and through LowerName on both sides, so an entry
 * and a refused line are matched in the same way.
 */
#include "foundation/dialoglists.h"
#include "foundation/helpers.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"

#include "platform/cp1252_qt.h"
#include "platform/paths.h"

#include <QListWidget>

// ---- List entries -----------------------------------------------------------

namespace DialogLists {

int FirstSelectedRow(const QListWidget& list) {
  for (int row = 0; row < list.count(); ++row)
    if (list.item(row)->isSelected()) return row;
  return -1;
}

// An entry without the separator is a name as a whole; only the first separator counts.
std::string EntryName(const QString& entry, std::string_view separator) {
  const std::string text = platform::toCp1252(entry);
  const auto at = text.find(separator);
  return TORVE1::Trim(at == std::string::npos ? std::string_view(text) : std::string_view(text).substr(0, at));
}

// Returns the first matching row, or -1 when there is none.
int FindEntryByName(const QListWidget& list, std::string_view name, std::string_view separator) {
  const std::string wanted = TORVE1::LowerName(TORVE1::Trim(name));
  for (int row = 0; row < list.count(); ++row)
    if (TORVE1::LowerName(EntryName(list.item(row)->text(), separator)) == wanted) return row;
  return -1;
}

bool SelectEntryByName(QListWidget& list, std::string_view name, std::string_view separator) {
  const int row = FindEntryByName(list, name, separator);
  if (row < 0) return false;
  // ClearAndSelect also drops other selected rows, which matters in a list that allows several.
  list.setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  return true;
}

void ReportRefusedLines(const std::vector<TORVE1::RefusedLine>& refused) {
  if (refused.empty()) return;
  QString text;
  for (const auto& line : refused) {
    if (!text.isEmpty()) text += QLatin1Char('\r');
    text += QString::fromStdString(line.message);
  }
  Dialogs::MsgBox(text, Dialogs::vbExclamation, QStringLiteral("MESSAGE"));
}

// Shows only the messages for this name and returns whether there were some, so the caller knows
// the user has been told.
bool ReportRefusedName(const std::vector<TORVE1::RefusedLine>& refused, std::string_view name) {
  const std::string wanted = TORVE1::LowerName(TORVE1::Trim(name));
  std::vector<TORVE1::RefusedLine> matching;
  for (const auto& line : refused)
    if (TORVE1::LowerName(TORVE1::Trim(line.name)) == wanted) matching.push_back(line);
  ReportRefusedLines(matching);
  return !matching.empty();
}

}  // namespace DialogLists
