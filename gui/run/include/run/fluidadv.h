// The fluids and advection form FluidAdv ("Fluids & Advection Connection"):
// the fluid of each volume (FLUIDS.INP) and the natural air-exchange
// connections between volumes that share an element (ADVCONN.INP), both in
// the case folder (foundation/casefiles.h). The DAT1.DAT writer reads both,
// so a write marks all six engines of the case to run again.
//
// FluidList: one row per volume, column 0 the volume number and an "X" in
// the column of its fluid (1 air, 2 water, 3 rock). AdvConnList: one row per
// pair of volumes that share an element ("1 - 2", the lower number first),
// sorted by that text, with distance (m) and opening area (m2).
//
// Driven by code as well as by the user:
//   FluidAdv& f = FluidAdv::Load();
//   f.FluidList->setRow(2); f.FluidList->setCol(FluidAdv::WaterColumn);
//   f.FluidList_Click();   // volume 2 holds water
//   f.Command1_Click();    // checks, writes both files, unloads
#pragma once

#include "foundation/casefiles.h"
#include "foundation/loadedform.h"

#include <string>
#include <vector>

class FlexGrid;
class QKeyEvent;
class QPushButton;

class FluidAdv final : public LoadedForm<FluidAdv> {
 public:
  enum FluidColumn : int { VolumeColumn = 0, AirColumn, WaterColumn, RockColumn, FluidColumnCount };
  enum AdvColumn : int { PairColumn = 0, DistanceColumn, AreaColumn, AdvColumnCount };


  FlexGrid* FluidList = nullptr;
  FlexGrid* AdvConnList = nullptr;
  QPushButton* Command1 = nullptr;  // "&OK"
  QPushButton* Command2 = nullptr;  // "&Cancel"
  QPushButton* Command3 = nullptr;  // "&Help", disabled

  // Reads the volumes, fluids and connections of the current case. A case
  // without volumes shows "There are no volumes"; the form then closes as
  // soon as it is shown.
  void Form_Load();

  void Command1_Click();  // OK
  void Command2_Click();  // Cancel: asks to save when something changed
  // Esc and the title bar's close act as Cancel, so changes are not lost
  // without the question.
  void reject() override { Command2_Click(); }
  void Command3_Click() {}

  // Acts on FluidList's current cell: in a fluid column the row's "X" moves
  // there. Any click marks the form changed.
  void FluidList_Click();
  // One key typed in AdvConnList (the key table of the number grids,
  // without the minus key); true when the grid must not act on it.
  bool AdvConnList_KeyDown(const QKeyEvent& key);

  // The first distance or area that is not a number in 0..1000000 is
  // reported and selected; false then.
  bool ValidateGrids();
  // Writes ADVCONN.INP, then FLUIDS.INP, then marks all six engines. False,
  // after a message, when a file cannot be written.
  bool WriteFluidAdvFiles();

  bool Changed() const { return changed_; }
  bool ReplaceNext() const { return replaceNext_; }
  // Data rows of the grids (the fixed header row not counted).
  int FluidRowCount() const;
  int AdvRowCount() const { return static_cast<int>(advRows_.size()); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  friend class LoadedForm<FluidAdv>;
  FluidAdv();
  bool eventFilter(QObject* watched, QEvent* event) override;

  std::vector<std::string> fluidVolumes_;       // volume of each FluidList row
  std::vector<TORVE1::AdvConnRow> advRows_;     // sorted, one per AdvConnList row
  bool noVolumes_ = false;
  bool changed_ = false;
  bool replaceNext_ = false;
};
