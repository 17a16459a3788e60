/*
 * Lists the companies named in the library's program text file and removes the one the user picks.
 * Form_Load fills the list, the removal button asks for confirmation and then passes the name to
 * CompanyLibrary::RemoveCompany, and the other button unloads the form. Each row carries the name
 * twice: decoded for the screen, and as the bytes read from the file, which are what the library
 * is given.
 */
#include "shading/tabortforetag.h"

#include "shading/companylibrary.h"

#include "foundation/dialoglists.h"
#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "platform/textfile.h"

#include <QByteArray>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>

namespace {

constexpr int kNameRole = Qt::UserRole;

// Returns the stored file bytes rather than the visible text, so no conversion back from the
// screen text can alter the name.
std::string nameOf(const QListWidgetItem& item) { return item.data(kNameRole).toByteArray().toStdString(); }

}  // namespace

Tabortföretagsspecifikasolskydd::Tabortföretagsspecifikasolskydd() {
  FormWidgets::setUpFrame(*this, "Tabortföretagsspecifikasolskydd", QString());
  setObjectName(QStringLiteral("Tabortföretagsspecifikasolskydd"));
  setFixedSize(twipsToPixels(4890), twipsToPixels(2505));
  Label1 = FormWidgets::makeLabel(*this, "Label1", QStringLiteral("Företag"));
  FormWidgets::placeTwips(Label1, 480, 600, 3855, 255);
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setSelectionMode(QAbstractItemView::SingleSelection);
  FormWidgets::placeTwips(List1, 480, 960, 3855, 840);
  Command1 = FormWidgets::makeButton(*this, "Command1", QStringLiteral("Ta bort detta företag"));
  FormWidgets::placeTwips(Command1, 2640, 1920, 1695, 375);
  Command2 = FormWidgets::makeButton(*this, "Command2", QStringLiteral("Cancel"));
  FormWidgets::placeTwips(Command2, 1800, 1920, 735, 375);
  // The removal button grows to the left over its text; Cancel keeps its
  // gap to it.
  FormWidgets::widenToText(*Command1);
  // 105 twips is the gap of the original placement: 2640 - (1800 + 735). The move reads the
  // removal button's x after its widening, so it has to come after that call.
  Command2->move(Command1->x() - twipsToPixels(105) - Command2->width(), Command2->y());
  FormWidgets::widenToText(*Command2);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void Tabortföretagsspecifikasolskydd::Form_Load() {
  Dialogs::SetTitle(*this, QStringLiteral("Ta bort företagsspecifika solskydd"));
  FillCompanyList();
}

void Tabortföretagsspecifikasolskydd::FillCompanyList() {
  List1->clear();
  const platform::TextLines file =
      platform::readTextLines(std::filesystem::path(TORVE1::LibraryPath) / std::string(CompanyLibrary::kProgramTextFile));
  for (const auto& name : CompanyLibrary::CompanyNames(file.lines)) {
    auto* item = new QListWidgetItem(platform::fromCp1252(name), List1);
    item->setData(kNameRole, QByteArray::fromStdString(name));
  }
  FormWidgets::selectFirst(*List1);
}

void Tabortföretagsspecifikasolskydd::Command1_Click() {
  // Without a selected row no question is asked.
  if (DialogLists::FirstSelectedRow(*List1) < 0) return;
  if (Dialogs::MsgBox(QStringLiteral("Skall företaget tas bort ??"), Dialogs::vbYesNo,
                      QStringLiteral("Administratör")) == Dialogs::vbYes)
    RemoveSelectedCompany();
}

void Tabortföretagsspecifikasolskydd::RemoveSelectedCompany() {
  const int row = DialogLists::FirstSelectedRow(*List1);
  if (row < 0) return;
  QListWidgetItem* item = List1->takeItem(row);
  // takeItem gives up the list's ownership of the row, so the name is copied out before the item
  // is deleted here.
  const std::string company = nameOf(*item);
  delete item;
  // Qt may make a neighbouring row current when one is taken out. Clearing both selection and
  // current row means the next removal needs a fresh choice.
  List1->clearSelection();
  List1->setCurrentRow(-1);
  const CompanyLibrary::RemovalOutcome outcome = CompanyLibrary::RemoveCompany(company);
  if (!outcome.problems.empty()) {
    QStringList problems;
    for (const auto& p : outcome.problems) problems << QString::fromStdString(p);
    Dialogs::MsgBox(problems.join(QLatin1Char('\n')), Dialogs::vbExclamation, QStringLiteral("Administratör"));
  }
  if (List1->count() == 0) Command1->setEnabled(false);
}

void Tabortföretagsspecifikasolskydd::Command2_Click() { Unload(); }
