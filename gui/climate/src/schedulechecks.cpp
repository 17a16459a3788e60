// The checks of the schedule editor: month coverage, the function grids and
// the second grids, and the report a check mode gives.
#include "climate/schedulescontrol.h"

#include "foundation/dialogs.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"

#include <QStringList>

namespace Controls {

namespace {


// What a cell of each kind must hold, as the engines read it.
QString thresholdRange() {
  return QStringLiteral("a whole number from %1 to %2").arg(-kSetValueLimit).arg(kSetValueLimit);
}
QString intervalRange() {
  return QStringLiteral("two hours from 0 to 24 joined by \"-\", the first not after the last, such as 08-17");
}

// "  Week Days and Day time, function 3, G<Gset: 5- (a whole number from ...)"
QString wrongCell(int dayType, const char* what, int column, const QString& label, const std::string& value,
                  const QString& range = QString()) {
  // Each line ends with \r, so callers can join lines without a separator. One arg call fills all
  // six places in a single pass, so a cell that holds "%1" is shown as typed. Without a range the
  // brackets are left out.
  return QStringLiteral("  %1, %2 %3, %4: %5%6\r")
      .arg(TORVE1::TrimBlanks(Shade::LookupText(dayType == 1 ? 547 : 548)), QLatin1String(what), QString::number(column), label,
           platform::fromCp1252(value), range.isEmpty() ? QString() : QStringLiteral(" (") + range + QLatin1Char(')'));
}

}  // namespace

// The split is at the first dash: "08-17" gives 8 and 17 and passes, "8-8" passes, "17-08" fails,
// and "-5-3" fails because its first dash is at position 0. A side that SafeVal gives no number
// for fails too.
bool IsAscendingRange(std::string_view value) {
  const std::string t = TORVE1::Trim(value);
  const std::size_t dash = t.find('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 == t.size()) return false;
  const auto first = TORVE1::SafeVal(t.substr(0, dash));
  const auto last = TORVE1::SafeVal(t.substr(dash + 1));
  return first && last && *last >= *first;
}

// The order is a contract with the grids: the label of grid row r is entry r - 2. Entry 8 belongs
// to the interval row 10. The last entry names the mark row, 11 in a function grid and 12 in a
// second grid, where entry 9 names the number row 11.
QStringList ConditionLabels(bool secondGrid) {
  QStringList labels = {QStringLiteral("G>Gset"),  QStringLiteral("G<Gset"), QStringLiteral("Ti>Tset"),
                        QStringLiteral("Ti<Tset"), QStringLiteral("To>Tset"), QStringLiteral("To<Tset"),
                        QStringLiteral("Q>Qset"),  QStringLiteral("Q<Qset")};
  const QString mark = Dialogs::TitleOf(Shade::LookupText(135)) + QLatin1Char(':');
  if (secondGrid) {
    labels << Shade::LookupText(567) << Shade::LookupText(568) + QLatin1Char(':') << mark;
  } else {
    labels << Shade::LookupText(565) << mark;
  }
  return labels;
}

QString CheckMonthCoverage(const ShownSchedule& editor) {
  bool found = false;
  // The lookup writes the shared CurrentScheduleIndex, so a coverage check also moves the index
  // that the editor works with.
  CurrentScheduleIndex = ScheduleIndex(editor.schedule, found);
  const MonthCounts counts = ScheduleMonthCounts(Library, CurrentScheduleIndex, editor.set, editor.shown.monthly);
  QString report = Shade::LookupText(594) + QLatin1Char('\r');
  QStringList twice;
  bool first = true;
  for (int m = 1; m <= kMonths; ++m) {
    const int count = counts[static_cast<std::size_t>(m)];
    if (count > 1) twice << QString::number(m);
    if (count != 0) continue;
    // A comma goes before each missing month but the first: months 2 and 5 give " 2, 5". If first
    // is still true at the end, no month is missing.
    if (!first) report += QLatin1Char(',');
    report += QLatin1Char(' ') + QString::number(m);
    first = false;
  }
  // Every month once: a month counted twice may hide one counted never.
  if (!twice.isEmpty()) report += QStringLiteral("\rCovered more than once: ") + twice.join(QStringLiteral(", "));
  return first && twice.isEmpty() ? QString() : report;
}

// Findings are added in a fixed order and some end the check: a day type without values, a bad
// column, a bad number. Wrong cells in the function grids and bad intervals do not, so they can
// stand together with later findings.
void CheckGrids(const ShownSchedule& editor, QString& report) {
  const ShownSet& s = editor.shown;
  const QStringList labels = ConditionLabels(false);
  const QStringList labels1 = ConditionLabels(true);

  // Function grids: every value a threshold, every row-10 text an interval.
  bool valid = true;
  int detailsAt = -1;  // where further wrong cells of day type 2 go, inside the 575 block
  for (int d = 1; d <= kDayTypes; ++d) {
    int count = 0;
    QString details;
    for (int f = 1; f <= kFunctions; ++f) {
      for (int r = 2; r <= 10; ++r) {
        const std::string& value = s.g[d][r][f];
        if (TORVE1::Trim(value).empty()) continue;
        ++count;
        const bool ok = r <= 9 ? IsThresholdValue(TORVE1::Trim(value)) : HourInterval(value).has_value();
        if (!ok) {
          valid = false;
          details += wrongCell(d, "function", f, labels[r - 2], TORVE1::Trim(value), r <= 9 ? thresholdRange() : intervalRange());
        }
      }
    }
    if (count == 0) {
      report += Shade::LookupText(d == 1 ? 573 : 574) + QLatin1Char('\r');
      return;
    }
    // valid is not reset between day types. If day type 1 had wrong cells, the block exists
    // already, and the lines of day type 2, perhaps none, go in at detailsAt, before the \r that
    // closes the block.
    if (!valid) {
      if (detailsAt < 0) {
        report += Shade::LookupText(575) + QLatin1Char('\r') + details;
        detailsAt = static_cast<int>(report.size());
        report += QLatin1Char('\r');
      } else {
        report.insert(detailsAt, details);
        detailsAt += static_cast<int>(details.size());
      }
    }
  }

  // Second grids: thresholds, and an included column needs a number and a
  // value in it or in a column to its left.
  for (int d = 1; d <= kDayTypes; ++d) {
    bool columnsValid = true;
    int count = 0;
    for (int c = 1; c <= kG1Columns; ++c) {
      QString why;
      for (int r = 2; r <= 10; ++r) {
        const std::string value = TORVE1::Trim(s.g1[d][r][c]);
        if (value.empty()) continue;
        ++count;
        if (r <= 9 && !IsThresholdValue(value)) {
          columnsValid = false;
          why += wrongCell(d, "column", c, labels1[r - 2], value, thresholdRange());
        }
      }
      const bool marked = !TORVE1::Trim(s.g1[d][12][c]).empty();
      // count runs on from column to column and includes row 10. A marked column 3 with a number
      // passes when the one value stands in column 1, since count is then 1; a marked column 1
      // without values fails.
      const bool markWithout = marked && (TORVE1::Trim(s.g1[d][11][c]).empty() || count == 0);
      if (!columnsValid || markWithout) {
        if (markWithout)
          why += QStringLiteral("  %1, column %2: included without %3\r")
                     .arg(TORVE1::TrimBlanks(Shade::LookupText(d == 1 ? 547 : 548)), QString::number(c),
                          TORVE1::Trim(s.g1[d][11][c]).empty() ? QStringLiteral("a number") : QStringLiteral("values"));
        report += Shade::LookupText(d == 1 ? 613 : 614) + QLatin1Char('\r') + why;
        return;
      }
    }
  }

  // Second grids: numbers 1..10 and ascending intervals.
  bool intervalsValid = true;
  bool told572 = false;
  for (int d = 1; d <= kDayTypes; ++d) {
    for (int c = 1; c <= kG1Columns; ++c) {
      // The number is tested whether or not the column is marked, and the first refused one ends
      // the check.
      if (!IsG1Number(s.g1[d][11][c])) {
        report += Shade::LookupText(d == 1 ? 570 : 571) + QLatin1Char('\r') +
                  wrongCell(d, "column", c, TORVE1::TrimBlanks(Shade::LookupText(568)), TORVE1::Trim(s.g1[d][11][c]));
        return;
      }
      const std::string interval = TORVE1::Trim(s.g1[d][10][c]);
      QString detail;
      if (!interval.empty() && !HourInterval(interval)) {
        intervalsValid = false;
        detail = wrongCell(d, "column", c, labels1[8], interval, intervalRange());
      }
      // The heading goes in once, before the first wrong interval; later ones, in either day type,
      // add just their own line.
      if (!intervalsValid && !told572) {
        report += Shade::LookupText(572) + QLatin1Char('\r');
        told572 = true;
      }
      report += detail;
    }
  }
}

QString ScheduleReport(const ShownSchedule& editor, int mode) {
  QString report;
  if (mode == 1 && TORVE1::Trim(editor.set).empty())
    report += TORVE1::TrimBlanks(Shade::LookupText(545)) + QLatin1Char(' ') + TORVE1::TrimBlanks(Shade::LookupText(556)) + QLatin1Char('\r');
  // Modes above 2 give the month coverage alone; the others check the grids, and mode 1 also wants
  // a set name. An empty result means that the check passed, so a report of mere blanks is
  // returned as empty.
  if (mode > 2) report = CheckMonthCoverage(editor);
  if (mode <= 2) {
    if (TORVE1::Trim(editor.mi).empty())
      report += TORVE1::TrimBlanks(Shade::LookupText(546)) + QLatin1Char(' ') + TORVE1::TrimBlanks(Shade::LookupText(556)) + QLatin1Char('\r');
    CheckGrids(editor, report);
  }
  return TORVE1::TrimBlanks(report).isEmpty() ? QString() : report;
}

}  // namespace Controls
