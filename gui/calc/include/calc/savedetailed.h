// The hourly-export dialog SaveDetailed of the detailed calculation: one
// tick box per hourly series (in running order, and duration-sorted where
// the series has that form), the mark-all button and the write button.
//
// Command1 asks for the file name in the save dialog and has
// F_Detailed::WriteToFile write the ticked series while this dialog is
// still loaded (the writer reads the boxes through Ticked()); then it says
// where the values went and closes. A file that cannot be written is
// reported and the dialog stays open with its ticks; Cancel in the save
// dialog leaves it open too.
//
// The PV row is shown only when the case has an awning with PV modules
// (ShadeDefs::PVAwning), the air-speed row only when the case has an active
// ventilated window or double facade (DesignSummary::FindInWSSTATE, read
// when the dialog loads). Hidden boxes stay unticked.
#pragma once

#include "calc/fdetailed.h"
#include "foundation/loadedform.h"

#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

class SaveDetailed final : public LoadedForm<SaveDetailed> {
 public:
  std::array<QCheckBox*, 8> Check1{};  // running order
  std::array<QCheckBox*, 7> Check2{};  // duration-sorted; element 3 does not exist
  QCheckBox* Check3 = nullptr;         // outdoor temperature
  QCheckBox* Check4 = nullptr;         // global solar radiation
  QCheckBox* Check5 = nullptr;         // operative temperature with, sorted
  QCheckBox* Check6 = nullptr;         // without, sorted
  QCheckBox* Check7 = nullptr;         // with, running order
  QCheckBox* Check8 = nullptr;         // without, running order
  QCheckBox* Check9 = nullptr;         // surface temperatures with
  QCheckBox* Check10 = nullptr;        // air speed of the ventilated facade
  QCheckBox* Check11 = nullptr;        // surface temperatures without
  QCheckBox* Check12 = nullptr;        // PV output
  QPushButton* Command1 = nullptr;     // write
  QPushButton* Command2 = nullptr;     // Cancel
  QPushButton* Command3 = nullptr;     // mark all / unmark all

  void Form_Load();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();

  // The boxes as the export's ticks.
  F_Detailed::Ticks Ticked() const;
  // Whether the case has an active ventilated window or double facade.
  bool VentilatedFacade() const { return ventilatedFacade_; }

 private:
  friend class LoadedForm<SaveDetailed>;
  SaveDetailed();
  std::vector<QCheckBox*> markedBoxes(bool ticking) const;
  bool ventilatedFacade_ = false;
};
