// The small information forms: the printer choice every print button shows
// first, and the tips, contact and funding boxes of the help menu.
//
// DefaultPrinter lists the system's printers; a click on one makes it the
// current printer for the rest of the run and sets PrinterChosen, Avbryt
// clears PrinterChosen, and the close box changes neither. Callers print
// only when PrinterChosen is true, on CurrentPrinterName (empty: the
// system's default printer).
//
// The contact entries of Support and the funding lists of dlgfinans are
// installation settings: ContactEntries and FundingList hold them (tests
// and an installation may replace them).
#pragma once

#include "foundation/loadedform.h"

#include <QString>
#include <QStringList>

#include <array>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace Shade {

// True when the last printer choice ended with a printer picked.
inline bool PrinterChosen = false;
// The printer print output goes to; empty for the system's default.
inline QString CurrentPrinterName;

// One contact of the contact box.
struct ContactEntry {
  QString name;
  QString telephone;
  QString email;
};
inline std::array<ContactEntry, 3> ContactEntries = {{
    {QStringLiteral("Corvane support"), QStringLiteral("+46 8 000 00 00"), QStringLiteral("support@corvane.example")},
    {QStringLiteral("Corvane modelling"), QStringLiteral("+46 8 000 00 01"), QStringLiteral("modelling@corvane.example")},
    {QStringLiteral("Corvane shading data"), QStringLiteral("+46 8 000 00 02"), QStringLiteral("data@corvane.example")},
}};
// The text of one contact: name + " " CR LF "tel.: " number CR LF "e-mail: " address.
QString ContactText(const ContactEntry& entry);

// The bodies that financed the product, per language (1 Swedish, else English).
QStringList FundingList(int languageIndex);

// The printers of the system, in the order the platform lists them.
QStringList PrinterNames();

}  // namespace Shade

class DefaultPrinter final : public LoadedForm<DefaultPrinter> {
 public:
  QLabel* Label1 = nullptr;
  QListWidget* List1 = nullptr;
  QPushButton* Avbryt = nullptr;

  void Form_Load();
  // A printer at the list position: chosen, current, form unloaded.
  void List1_Click(int row);
  void Avbryt_Click();

 private:
  friend class LoadedForm<DefaultPrinter>;
  DefaultPrinter();
  QStringList printers_;
};

class ShowTips final : public LoadedForm<ShowTips> {
 public:
  QPlainTextEdit* Text1 = nullptr;
  void Form_Load();

 private:
  friend class LoadedForm<ShowTips>;
  ShowTips();
};

class Support final : public LoadedForm<Support> {
 public:
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPlainTextEdit* Text1 = nullptr;
  QPlainTextEdit* Text2 = nullptr;
  QPlainTextEdit* Text3 = nullptr;
  QPushButton* Command1 = nullptr;
  void Form_Load();
  void Command1_Click();

 private:
  friend class LoadedForm<Support>;
  Support();
};

class dlgfinans final : public LoadedForm<dlgfinans> {
 public:
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* Command1 = nullptr;
  void Form_Load();
  void Command1_Click();

 private:
  friend class LoadedForm<dlgfinans>;
  dlgfinans();
};
