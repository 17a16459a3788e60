/*
 * Asks for a folder and imports the company's sun shading library from it. Form_Load resets the
 * message line, Browse_Click can fill the folder box, and Command1_Click checks the folder, calls
 * CompanyLibrary::ImportCompany and reports the outcome. The Warning label carries both the folder
 * complaint and the success text, while the problems of an import go to a message box. The form
 * stays open after an import, so another folder can follow.
 */
#include "shading/laggtillnyasolskydd.h"

#include "shading/companylibrary.h"

#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const QString kFolderMessage = QStringLiteral("Du skall ange samma mapp som i Excel");

}  // namespace

LäggTillNyasolskydd::LäggTillNyasolskydd() {
  FormWidgets::setUpFrame(*this, "LäggTillNyasolskydd", QString());
  setObjectName(QStringLiteral("LäggTillNyasolskydd"));
  // Sizes and places are in twips, 1440 to the inch, so 7200 is a width of 5 inches.
  setFixedSize(twipsToPixels(7200), twipsToPixels(1980));
  Label1 = FormWidgets::makeLabel(*this, "Label1",
                                  QStringLiteral("Ange mapp att skriva ner resultat i (Samma som i Excel)"));
  FormWidgets::placeTwips(Label1, 240, 120, 6720, 255);
  Infil = new QLineEdit(QStringLiteral(" "), this);
  Infil->setObjectName(QStringLiteral("Infil"));
  FormWidgets::placeTwips(Infil, 240, 420, 5520, 330);
  Browse = FormWidgets::makeButton(*this, "Browse", QStringLiteral("Bläddra..."));
  FormWidgets::placeTwips(Browse, 5880, 420, 1080, 330);
  Warning = FormWidgets::makeLabel(*this, "Warning", kFolderMessage);
  Warning->setWordWrap(true);
  Warning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FormWidgets::placeTwips(Warning, 240, 840, 6720, 510);
  Command2 = FormWidgets::makeButton(*this, "Command2", QStringLiteral("Cancel"));
  FormWidgets::placeTwips(Command2, 5160, 1470, 855, 375);
  Command1 = FormWidgets::makeButton(*this, "Command1", QStringLiteral("Lägg till"));
  FormWidgets::placeTwips(Command1, 6105, 1470, 855, 375);
  // The tab order visits Lägg till before Cancel, although Cancel stands to its left.
  setTabOrder(Infil, Browse);
  setTabOrder(Browse, Command1);
  setTabOrder(Command1, Command2);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Browse, &QPushButton::clicked, this, [this] { Browse_Click(); });
}

void LäggTillNyasolskydd::Form_Load() {
  Dialogs::SetTitle(*this, QStringLiteral("Företsgaspecifika solskydd"));
  // showWarning replaces the label's text, so both visibility and text are set back here.
  Warning->setVisible(false);
  Warning->setText(kFolderMessage);
}

void LäggTillNyasolskydd::showWarning(const QString& text) {
  Warning->setText(text);
  Warning->setVisible(true);
}

void LäggTillNyasolskydd::Browse_Click() {
  const QString chosen = Dialogs::seam().folderName(Label1->text(), TORVE1::TrimBlanks(Infil->text()));
  // An empty answer from the folder dialog keeps what the box already held.
  if (!chosen.isEmpty()) Infil->setText(chosen);
}

void LäggTillNyasolskydd::Command1_Click() {
  Warning->setVisible(false);
  const QString folderText = TORVE1::TrimBlanks(Infil->text());
  const fs::path folder = folderText.toStdString();
  std::error_code ec;
  // Passing ec makes is_directory return false on a file system error instead of throwing, so an
  // unreadable path ends in the same message as a wrong one.
  if (folderText.isEmpty() || !fs::is_directory(folder, ec)) {
    showWarning(kFolderMessage);
    return;
  }
  const CompanyLibrary::ImportOutcome outcome = CompanyLibrary::ImportCompany(folder);
  // A failed import counts as 0 records, whatever the outcome says.
  RecordCount = outcome.imported ? outcome.productCount : 0;
  QStringList problems;
  for (const auto& p : outcome.problems) problems << QString::fromStdString(p);
  // On failure the problems are the whole report, and the cursor returns to the start of the
  // folder box for another try.
  if (!outcome.imported) {
    Dialogs::MsgBox(problems.join(QLatin1Char('\n')));
    Infil->setFocus();
    Infil->setCursorPosition(0);
    return;
  }
  showWarning(QStringLiteral("Solskyddsfilen  %1  har skapats").arg(QString::fromStdString(outcome.recordFile.string())));
  // The import is done; what is left is a Corvane.LIB that could not go.
  if (!problems.isEmpty()) Dialogs::MsgBox(problems.join(QLatin1Char('\n')), Dialogs::vbExclamation);
}

void LäggTillNyasolskydd::Command2_Click() { Unload(); }
