// The company-import form LäggTillNyasolskydd: the user names the folder the
// company's spreadsheet wrote its export files to, and "Lägg till" imports
// the company into the current project (CompanyLibrary::ImportCompany). The
// form stays open after an import; Warning tells the outcome or why the
// folder was refused. Its texts are fixed Swedish ones.
#pragma once

#include "foundation/loadedform.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class LäggTillNyasolskydd final : public LoadedForm<LäggTillNyasolskydd> {
 public:
  QLabel* Label1 = nullptr;
  QLineEdit* Infil = nullptr;     // the folder of the export files
  QPushButton* Browse = nullptr;  // picks the folder in a folder dialog
  QLabel* Warning = nullptr;      // folder message and outcome
  QPushButton* Command1 = nullptr;  // "Lägg till"
  QPushButton* Command2 = nullptr;  // "Cancel"

  // Product records written by the last import.
  int RecordCount = 0;

  void Form_Load();
  // The import.
  void Command1_Click();
  // Closes the form; what an import wrote stays written.
  void Command2_Click();
  void Browse_Click();

 private:
  friend class LoadedForm<LäggTillNyasolskydd>;
  LäggTillNyasolskydd();
  void showWarning(const QString& text);
};
