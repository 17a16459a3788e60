// The form MoveClimaticFiles: copies the climate files ("*.CLI") of a
// folder the user chooses into the program's climate folder
// (TORVE1::SystemPath + "/Climate"), replacing files of the same name. The
// source files stay where they are.
//
// Its captions come from the language table (texts 468, 469, 470, 471, 13,
// 474 and 246). The system-data dialog relabels a loaded instance through
// ApplyCaptions when the language changes. The drive and folder lists of the
// old form are the folder button Dir1 (Drive1 exists hidden, as folders have
// no drives here); File1 lists the climate files of the chosen folder, which
// Selecteddirectory shows.
#pragma once

#include "foundation/loadedform.h"

#include <filesystem>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class MoveClimaticFiles final : public LoadedForm<MoveClimaticFiles> {
 public:
  QLabel* Label1 = nullptr;       // "Selected directory"
  QGroupBox* Frame1 = nullptr;    // holds Drive1 and Dir1
  QComboBox* Drive1 = nullptr;    // hidden: no drives
  QPushButton* Dir1 = nullptr;    // chooses the source folder
  QLabel* Label3 = nullptr;       // hidden
  QLineEdit* Selecteddirectory = nullptr;  // disabled; the folder File1 lists
  QLabel* Label2 = nullptr;       // "Climatic data files to be moved"
  QListWidget* File1 = nullptr;   // the "*.CLI" files of the folder
  QPushButton* Copy = nullptr;    // "Move"
  QPushButton* Help = nullptr;
  QPushButton* Ok = nullptr;      // closes the form

  // Sets the captions, then lists the current folder.
  void Form_Load();
  // The captions of the loaded language table.
  void ApplyCaptions();
  // Lists the climate files of the folder (the old Change of Dir1).
  void ShowFolder(const std::filesystem::path& folder);
  // Copies every listed file into the climate folder; a failing copy stops
  // the loop (files copied before stay). Tells the outcome in a box.
  void Copy_Click();
  void Help_Click();
  void Ok_Click();
  // False, after a warning, when File1 lists no file.
  bool CheckFileList();

 private:
  friend class LoadedForm<MoveClimaticFiles>;
  MoveClimaticFiles();
  void Dir1_Click();
  std::filesystem::path folder_;
};
