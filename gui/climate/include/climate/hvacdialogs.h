// The small modal dialogs of the HVAC form (climate/hvac.h). Each is
// created by its showing and unloaded by its OK or Cancel; the first four
// answer through the public variables of the loaded form HVAC:
//   HVAC_Grid1_Input    one hourly operating period, written into row
//                       MouseRow_Pointer of HVACGRID1 ("ADD" or "EDIT" in
//                       P_HVAC_01; an added period may not share an hour
//                       with the grid's others, Hour_Used)
//   HVAC_Daily_Add      a seasonal daily period, start and end day/month
//                       (Transf_Var1, Transf_Var2, Action_HVAC_Daily_Add);
//                       it may not overlap a listed one (Daily_Ranges)
//   HVAC_Schedule_Add   the name of a new schedule (Transf_Var1,
//                       Action_HVAC_Schedule_Add)
//   HVAC_Schedule_Copy  the name of a copy of the schedule shown
//                       (Transf_Var1, Action_HVAC_Schedule_Copy)
//   ChooseF_ILD         the internal-loads file ("*.ILD"), written into the
//                       form's ILDName; its Cancel unticks IDLcheck
// Every refusal is one message box with the warning icon listing each
// failing check; the dialog stays open with the focus on the first wrong
// box. Numbers are typed with a point; date and hour boxes take digits.
#pragma once

#include "foundation/loadedform.h"

#include <QString>

#include <filesystem>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QComboBox;

class HVAC_Grid1_Input final : public LoadedForm<HVAC_Grid1_Input> {
 public:
  QLineEdit* Text1 = nullptr;  // first hour
  QLineEdit* Text2 = nullptr;  // last hour
  QLineEdit* Text3 = nullptr;  // infiltration, ach
  QLineEdit* Text4 = nullptr;  // maximum heating power, W
  QLineEdit* Text5 = nullptr;  // heating set point, C
  QLineEdit* Text6 = nullptr;  // maximum cooling power, W
  QLineEdit* Text7 = nullptr;  // cooling set point, C
  QLineEdit* Text8 = nullptr;  // internal loads, W
  QLabel* HourLabel = nullptr;  // "Hour:"
  QPushButton* Command1 = nullptr;  // "Ok"
  QPushButton* Command2 = nullptr;  // "Cancel"

  void Form_Load() {}
  bool CheckInput();
  void Command1_Click();
  void Command2_Click();
  // Digits only (an empty text passes; its range test then fails).
  static bool Value_HourOk(const QString& text);
  // Empty, or a plain number: digits with at most one ".", a sign only in
  // first place, and at least one digit.
  static bool Value_SpaceOk(const QString& text);

 private:
  friend class LoadedForm<HVAC_Grid1_Input>;
  HVAC_Grid1_Input();
};

class HVAC_Daily_Add final : public LoadedForm<HVAC_Daily_Add> {
 public:
  QLineEdit* Text1 = nullptr;  // start day
  QLineEdit* Text2 = nullptr;  // start month
  QLineEdit* Text3 = nullptr;  // end day
  QLineEdit* Text4 = nullptr;  // end month
  QPushButton* Dop_cmnd1 = nullptr;  // "Ok"
  QPushButton* Dop_cmnd2 = nullptr;  // "Cancel"

  void Form_Load() {}
  bool CheckInput();
  void Dop_cmnd1_Click();
  void Dop_cmnd2_Click();
  // False when the text holds anything but digits.
  static bool Value_DayOk(const QString& text);

 private:
  friend class LoadedForm<HVAC_Daily_Add>;
  HVAC_Daily_Add();
};

class HVAC_Schedule_Add final : public LoadedForm<HVAC_Schedule_Add> {
 public:
  QLineEdit* Text1 = nullptr;  // the name, at most 40 characters
  QPushButton* HSAO = nullptr;  // "Ok"
  QPushButton* HSAC = nullptr;  // "Cancel"

  void Form_Load() {}
  bool CheckInput();
  void HSAO_Click();
  void HSAC_Click();

 private:
  friend class LoadedForm<HVAC_Schedule_Add>;
  HVAC_Schedule_Add();
};

class HVAC_Schedule_Copy final : public LoadedForm<HVAC_Schedule_Copy> {
 public:
  QLineEdit* Text1 = nullptr;  // source, locked
  QLineEdit* Text2 = nullptr;  // target
  QPushButton* Ok = nullptr;
  QPushButton* Cancel = nullptr;

  // The source is the schedule HVAC shows; the target one blank.
  void Form_Load();
  void Ok_Click();
  void CAncel_Click();

 private:
  friend class LoadedForm<HVAC_Schedule_Copy>;
  HVAC_Schedule_Copy();
};

class ChooseF_ILD final : public LoadedForm<ChooseF_ILD> {
 public:
  QLabel* Label1 = nullptr;
  QComboBox* Drive1 = nullptr;  // hidden: no drives
  QPushButton* Dir1 = nullptr;  // chooses the folder File1 lists
  QLineEdit* Folder = nullptr;  // the folder listed
  QListWidget* File1 = nullptr; // "*.ILD" files of that folder
  QPushButton* IFOK = nullptr;
  QPushButton* IFCA = nullptr;

  // Lists the case folder (the current folder when there is none).
  void Form_Load();
  void ShowFolder(const std::filesystem::path& folder);
  const std::filesystem::path& ListedFolder() const { return folder_; }
  void File1_Click();
  void IFOK_Click();
  void IFCA_Click();

 private:
  friend class LoadedForm<ChooseF_ILD>;
  ChooseF_ILD();
  void Dir1_Click();
  // The folder, "/" and the name.
  QString pathOf(const QString& name) const;
  std::filesystem::path folder_;
};
