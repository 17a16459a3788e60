// The supplier-information form Suppliers: the suppliers registered in
// ProgramText.Dat (entries 1000 to 1099) in a sorted list and, for the
// selected one, its address, telephone, e-mail and home page. A click on the
// home page opens it in the desktop's browser (WebBrowser::OpenOrReport);
// the box cannot be edited, and it is disabled for the user's own library
// "!My_sunshades". The form writes nothing.
#pragma once

#include "foundation/loadedform.h"

#include "shading/companylibrary.h"

#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Suppliers final : public LoadedForm<Suppliers> {
 public:
  QLabel* Supplier = nullptr;  // heading of the list
  QListWidget* List1 = nullptr;  // sorted names
  QLabel* Adress = nullptr;
  QLineEdit* S_Text = nullptr;  // address
  QLabel* Phone = nullptr;
  QLineEdit* P_Text = nullptr;  // telephone
  QLabel* Label1 = nullptr;
  QLineEdit* email = nullptr;
  QLabel* Infotext = nullptr;
  QLabel* Homepage = nullptr;   // text 350 with the supplier's name put in
  QLineEdit* S_HomePage = nullptr;
  QPushButton* Command1 = nullptr;  // closes the form

  // The listed entries in ascending entry number.
  struct Entry {
    int number = 0;
    CompanyLibrary::SupplierDetails details;  // Windows-1252
  };
  std::vector<Entry> Entries;
  // The home page of the selected supplier.
  QString HomePageText;

  void Form_Load();
  // Shows the details of the selected supplier.
  void List1_Click();
  // Opens the home page, while the box is enabled.
  void S_HomePage_Click();
  void Command1_Click();

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class LoadedForm<Suppliers>;
  Suppliers();
  void addSorted(const QString& name);
};
