/*
 * Reads, checks and stores the forced flows between a case's volumes as plain data, with no window
 * involved. Read gathers the volumes, one row for each stored flow and the messages met on the
 * way. SetFlows starts from that table, lays the typed flows over it, brings them to a decimal
 * point, checks their range and then the balance of the volumes, and writes only when everything
 * has passed. Problems are returned as messages for the caller to show, so success must be judged
 * by the written flag and not by an empty message list.
 */
#include "run/forcedflows.h"

#include "casefilemessages.h"

#include "foundation/casestore.h"
#include "foundation/elementfile.h"
#include "foundation/helpers.h"
#include "foundation/numberlimits.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"

#include <cmath>

namespace fs = std::filesystem;

namespace ForcedFlows {

namespace {

constexpr double kFlowUnitsPerLitre = 1e6;  // balance sums in millionths of l/s

// A net flow as the message shows it: "30", "-12.5", "0.25".
std::string netText(double litres) {
  std::string text = vb::NumberText(litres);
  // NumberText may leave out the zero before the point. It goes in front of ".25" but behind the
  // sign of "-.25", giving "0.25" and "-0.25".
  if (text.rfind(".", 0) == 0) text.insert(0, "0");
  else if (text.rfind("-.", 0) == 0) text.insert(1, "0");
  return text;
}

Message warning(const QString& text) { return CaseFileMessages::Warning(text); }

}  // namespace

// Returns what could be read together with its messages. With noVolumes set, the rows are empty
// and callers must not go on to write.
Table Read(const fs::path& caseFolder) {
  Table table;
  table.volumes = CaseFileMessages::ReadCaseVolumes(caseFolder, table.messages);
  if (table.volumes.empty()) {
    table.noVolumes = true;
    table.messages.push_back(warning(QStringLiteral("There are less than two volumes")));
    return table;
  }
  const std::vector<std::string> pairs = TORVE1::BuildVolumePairs(table.volumes, true);
  const TORVE1::FileReadResult rowsRead = TORVE1::ReadForceVenInp(table.rows, pairs, caseFolder);
  // A read problem adds a message but does not end the work; the rows that were read are still
  // returned.
  if (!rowsRead.ok()) table.messages.push_back(warning(CaseFileMessages::ReadProblemsText(rowsRead)));
  return table;
}

// Brings a cell to the form that is checked and stored. Only the first comma is changed: "1,5 "
// becomes "1.5", while "1,5,0" becomes "1.5,0" and is left to the range check.
std::string CellFlow(const std::string& cell) {
  std::string text = cell;
  if (const std::size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
  return TORVE1::Trim(text);
}

// Turns the decimal marks into the ones the grid shows: with DecimalFlag at 1, "2.5" becomes
// "2,5"; otherwise "2,5" becomes "2.5". CellFlow goes the other way before the checks.
std::string LocalCell(const std::string& typed) {
  std::string local = typed;
  for (char& c : local)
    if (TORVE1::DecimalFlag == 1 ? c == '.' : c == ',') c = TORVE1::DecimalFlag == 1 ? ',' : '.';
  return local;
}

bool FlowPasses(const std::string& flow) { return TORVE1::LimitedNumber(flow, TORVE1::CaseLimits::Flow).has_value(); }

QString FlowMessage() {
  return CaseFileMessages::RangeLine("Litres/second must be a value (", TORVE1::CaseLimits::Flow);
}

// Gives the net flow of each volume in the order of volumes, positive when more leaves than
// arrives. A single row of 30 l/s from A to B gives +30 for A and -30 for B.
std::vector<double> NetFlows(const std::vector<std::string>& volumes, const std::vector<TORVE1::ForceVenRow>& rows,
                             const std::vector<std::string>& flows) {
  // Exact sums of whole millionths of l/s: neither a rounding of each row
  // nor the drift of binary fractions can make balanced flows look
  // unbalanced, and 36 rows of 1500 l/s cannot overflow.
  std::vector<long long> net(volumes.size(), 0);
  for (std::size_t i = 0; i < flows.size() && i < rows.size(); ++i) {
    // A text that is no number counts as 0 here, so the flows should have passed FlowPasses first.
    const double litres = TORVE1::SafeVal(flows[i]).value_or(0);
    // As whole units, 0.1 + 0.2 - 0.3 is 100000 + 200000 - 300000, exactly 0; in binary fractions
    // a small remainder would be left.
    const long long units = std::llround(litres * kFlowUnitsPerLitre);
    for (std::size_t v = 0; v < volumes.size(); ++v) {
      // Two separate tests, not an else: a row whose two ends are the same volume cancels out.
      if (rows[i].from == volumes[v]) net[v] += units;
      if (rows[i].to == volumes[v]) net[v] -= units;
    }
  }
  std::vector<double> litres;
  // Dividing only after the summing keeps a balanced volume at exactly 0, which BalanceMessage
  // tests for.
  for (const long long units : net) litres.push_back(static_cast<double>(units) / kFlowUnitsPerLitre);
  return litres;
}

// An empty text means that the volumes balance. Otherwise each unbalanced volume gets a line such
// as "Volume 2: -12.5".
QString BalanceMessage(const std::vector<std::string>& volumes, const std::vector<double>& net) {
  QString text;
  for (std::size_t v = 0; v < net.size() && v < volumes.size(); ++v)
    if (net[v] != 0)
      text += QStringLiteral("Volume ") + platform::fromCp1252(volumes[v]) + QStringLiteral(": ") +
              QString::fromStdString(netText(net[v])) + QStringLiteral("\r");
  return text;
}

// Nothing is written until all flows have passed, so a refused call leaves the old file as it was.
Outcome SetFlows(const fs::path& caseFolder, const std::vector<std::pair<int, std::string>>& rowFlows) {
  Table table = Read(caseFolder);
  Outcome outcome;
  outcome.messages = std::move(table.messages);
  if (table.noVolumes) return outcome;  // the form's OK keeps an old file as it is
  // The grid's flow cells as Load fills them, then as typed.
  std::vector<std::string> cells;
  for (const auto& row : table.rows) cells.push_back(row.flow);
  // Rows count from 1 and cells from 0. A row number outside the table is ignored, and if a row is
  // given twice the later flow wins.
  for (const auto& [row, flow] : rowFlows)
    if (row >= 1 && row <= static_cast<int>(cells.size())) cells[static_cast<std::size_t>(row - 1)] = LocalCell(flow);
  std::vector<std::string> flows;
  // The trip through Qt text and back repeats the conversions a flow goes through in the form's
  // grid.
  for (const auto& cell : cells) flows.push_back(CellFlow(platform::toCp1252(platform::fromCp1252(cell))));
  for (const auto& flow : flows)
    if (!FlowPasses(flow)) {
      outcome.messages.push_back(warning(FlowMessage()));
      return outcome;
    }
  // Comes after the range check, because NetFlows would take an unreadable flow as 0.
  if (const QString unbalanced = BalanceMessage(table.volumes, NetFlows(table.volumes, table.rows, flows));
      !unbalanced.isEmpty()) {
    outcome.messages.push_back({QString::fromLatin1(kBalanceTitle), unbalanced});
    return outcome;
  }
  std::vector<TORVE1::ForceVenRow> rows = table.rows;
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].flow = flows[i];
  std::string error;
  if (!TORVE1::WriteForceVenInp(rows, caseFolder, &error)) {
    outcome.messages.push_back(warning(CaseFileMessages::WriteFailureText(error)));
    return outcome;
  }
  // Set before the engine is marked: a message from the marking does not undo the stored file.
  outcome.written = true;
  CaseFileMessages::MarkThermalLoadEngine(caseFolder, outcome.messages);
  return outcome;
}

}  // namespace ForcedFlows
