// The forced-ventilation form ForceVent ("Forced Ventilation"): fan-driven
// air flows between the case's volumes and between each volume and the
// outdoors, kept in FORCEVEN.INP (foundation/casefiles.h).
//
// Grid1 has one row per volume pair in the order of TORVE1::BuildVolumePairs
// with the outdoor pairs: for each volume i the pairs (i, j) with every later
// volume j, then (0, i). Two volumes give rows 1 "1 -> 2", 2 "0 -> 1",
// 3 "0 -> 2". Column 0 is the pair, column 1 the flow in l/s: positive from
// the first volume to the second; on an outdoor pair positive is supply air
// and negative exhaust air.
//
// Driven by code as well as by the user:
//   ForceVent& f = ForceVent::Load();
//   TORVE1::SetGridCellLocal(*f.Grid1, 1, ForceVent::FlowColumn, "30");
//   f.Command1_Click();   // checks numbers and balance, writes, unloads
// Every flow must be a number from -1500 to 1500 l/s, and every volume's
// flows must balance; otherwise a message is shown (the first wrong flow,
// or every unbalanced volume with its net flow, title "NO BALANCE"), the
// form stays loaded and nothing is written. A written file marks VAK of
// the case to run again.
#pragma once

#include "foundation/casefiles.h"
#include "foundation/loadedform.h"

#include <string>
#include <vector>

class FlexGrid;
class QKeyEvent;
class QPushButton;

class ForceVent final : public LoadedForm<ForceVent> {
 public:
  enum Column : int { PairColumn = 0, FlowColumn, ColumnCount };


  FlexGrid* Grid1 = nullptr;
  QPushButton* Command1 = nullptr;  // "&OK"
  QPushButton* Command2 = nullptr;  // "&Cancel"
  QPushButton* Command3 = nullptr;  // "&Help", does nothing

  // Reads the volumes, pairs and flows of the current case into the grid.
  // A case without volumes shows "There are less than two volumes"; the
  // form then closes as soon as it is shown.
  void Form_Load();

  void Command1_Click();  // OK
  void Command2_Click();  // Cancel: asks to save when something changed
  // Esc and the title bar's close act as Cancel, so changes are not lost
  // without the question.
  void reject() override { Command2_Click(); }
  void Command3_Click() {}

  // One key typed in Grid1 (the key table of the number grids); true when
  // the grid must not act on it.
  bool Grid1_KeyDown(const QKeyEvent& key);

  // The first flow that is not a number in -1500..1500 is reported and
  // selected; false then.
  bool ValidateGrid();
  // Every volume whose flows do not sum to 0 is reported with its net flow
  // in one message; false then.
  bool CheckBalance();
  // Writes FORCEVEN.INP and marks VAK; false, after a message, when the
  // file cannot be written.
  bool WriteForceVenInp();

  // The net flow of each volume of the list (l/s, leaving minus entering),
  // from the grid as it stands; summed exactly to a millionth of a litre
  // per second. Index v - 1 for volume v.
  std::vector<double> NetFlows();

  bool Changed() const { return changed_; }
  bool ReplaceNext() const { return replaceNext_; }
  // The volumes ("1" ...) and the flow table as read at load.
  const std::vector<std::string>& Volumes() const { return volumes_; }
  const std::vector<TORVE1::ForceVenRow>& FlowRows() const { return rows_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  friend class LoadedForm<ForceVent>;
  ForceVent();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The flow text of grid row `row` (1-based), first comma as point.
  std::string FlowText(int row);

  std::vector<std::string> volumes_;
  std::vector<TORVE1::ForceVenRow> rows_;
  bool noVolumes_ = false;
  bool changed_ = false;
  bool replaceNext_ = false;
};
