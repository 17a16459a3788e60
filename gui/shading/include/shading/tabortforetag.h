// The company-removal form Tabortföretagsspecifikasolskydd: lists the
// companies registered in ProgramText.Dat in file order and, after a Yes to
// "Skall företaget tas bort ??", removes the selected one
// (CompanyLibrary::RemoveCompany: its supplier entries, its library in the
// current project and the project's Corvane.LIB). Its texts are fixed.
#pragma once

#include "foundation/loadedform.h"

class QLabel;
class QListWidget;
class QPushButton;

class Tabortföretagsspecifikasolskydd final : public LoadedForm<Tabortföretagsspecifikasolskydd> {
 public:
  QLabel* Label1 = nullptr;
  QListWidget* List1 = nullptr;     // the companies; each row keeps its name in Windows-1252
  QPushButton* Command1 = nullptr;  // "Ta bort detta företag"
  QPushButton* Command2 = nullptr;  // "Cancel"

  void Form_Load();
  // Asks for confirmation and removes the selected company; nothing when no
  // company is selected.
  void Command1_Click();
  void Command2_Click();

 private:
  friend class LoadedForm<Tabortföretagsspecifikasolskydd>;
  Tabortföretagsspecifikasolskydd();
  void FillCompanyList();
  void RemoveSelectedCompany();
};
