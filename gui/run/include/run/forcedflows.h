// What the forced-ventilation form ForceVent does with a case's FORCEVEN.INP,
// as plain procedures: the volumes and flow rows its Load shows, the checks
// of its OK (every flow a number in range, every volume balanced) and the
// write with VAK's mark. The form and the callers that only need its work
// (a calculation setting the flows of its run case) share them.
#pragma once

#include "foundation/casefiles.h"
#include "run/formmessage.h"

#include <QString>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ForcedFlows {

using Message = Shade::FormMessage;

// Title of the balance message.
inline constexpr const char* kBalanceTitle = "NO BALANCE";

// The volumes ("1", ...) of the case's elements and one row per volume pair
// with the outdoors (TORVE1::BuildVolumePairs), with the flows FORCEVEN.INP
// holds; `messages` what the form's Load shows while reading them.
struct Table {
  std::vector<std::string> volumes;
  std::vector<TORVE1::ForceVenRow> rows;
  bool noVolumes = false;  // "There are less than two volumes": nothing to edit
  std::vector<Message> messages;
};
Table Read(const std::filesystem::path& caseFolder);

// A grid cell's flow as the checks and the file take it: the first comma
// read as a point, trimmed (as TORVE1::GetGridCell reads a cell).
std::string CellFlow(const std::string& cell);
// The text a flow typed by code shows in its cell with the user's decimal
// separator.
std::string LocalCell(const std::string& typed);
// Whether a flow passes the check (a number in -1500..1500 l/s).
bool FlowPasses(const std::string& flow);
// The message of a flow that does not.
QString FlowMessage();
// The net flow of each volume (l/s, leaving minus entering), summed exactly
// to a millionth of a litre per second; index v - 1 for volume v.
std::vector<double> NetFlows(const std::vector<std::string>& volumes, const std::vector<TORVE1::ForceVenRow>& rows,
                             const std::vector<std::string>& flows);
// Every unbalanced volume with its net flow, a line each; empty when all
// balance.
QString BalanceMessage(const std::vector<std::string>& volumes, const std::vector<double>& net);

struct Outcome {
  bool written = false;
  std::vector<Message> messages;  // in the form's order
};
// The flows given (l/s, as typed; data row 1.. of the form's grid, in the
// order given, rows the case lacks passed over) set in FORCEVEN.INP of
// `caseFolder` as the form's Load, the typing into its grid and its OK do:
// written, and VAK of the case marked, only when every flow passes and
// every volume balances.
Outcome SetFlows(const std::filesystem::path& caseFolder, const std::vector<std::pair<int, std::string>>& rowFlows);

}  // namespace ForcedFlows
