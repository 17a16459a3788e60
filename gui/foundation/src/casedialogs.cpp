/*
 * Creates, opens, copies, deletes and renames the cases of a project through five dialogs, and
 * lists the models for list and combo boxes. Each dialog builds its controls in its constructor,
 * fills its list in Form_Load and acts on the selected row in its click handlers, which leave the
 * disk work to TORVE1 functions. A row's text, "name - headline", ties the list to the library:
 * the handlers cut the name back out of it. The current case lives in the TORVE1 globals CaseName,
 * CaseHeadline and CasePath, which must stay in step with the main menu. OpenByName and SaveCase
 * drive the same handlers from code: load, select the row, then call the click handler.
 */
#include "foundation/casedialogs.h"

#include "foundation/casestore.h"
#include "foundation/formwidgets.h"
#include "foundation/dialogs.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace fs = std::filesystem;

using namespace FormWidgets;

namespace {

const QString kMessageTitle = QStringLiteral("MESSAGE");
// A row such as "house - Summer" splits into "house" and "Summer". The name's end marker has no
// blank after the hyphen, so a row with an empty headline still yields its name when its last
// blank has been lost ("house -").
constexpr std::string_view kNameEnd = " -";
constexpr std::string_view kHeadlineStart = " - ";

// Names and headlines are Windows-1252 bytes on the TORVE1 side and Unicode in the controls. They
// must cross through this pair; QString::fromStdString would read the bytes as UTF-8 and spoil
// letters such as å.
QString fromAnsi(std::string_view text) { return platform::fromCp1252(text); }
std::string toAnsi(const QString& text) { return platform::toCp1252(text); }

void message(const QString& text) { Dialogs::MsgBox(text, Dialogs::vbExclamation, kMessageTitle); }

// A language text, or the designer's text when the table has none.
QString languageText(int number, const char* designer) {
  // The designer's text is decoded as UTF-8, since the texts passed in hold letters outside ASCII.
  const QString text = TORVE1::GetText(TORVE1::LanguageIndex, number);
  return text.isEmpty() ? QString::fromUtf8(designer) : text;
}

// The row must exist: item() returns null for an index outside the list and is dereferenced here.
// Callers therefore test FirstSelectedRow for a negative result first.
std::string rowName(const QListWidget& list, int row) { return TORVE1::LeftOf(toAnsi(list.item(row)->text()), kNameEnd); }
std::string rowHeadline(const QListWidget& list, int row) {
  return TORVE1::RightOf(toAnsi(list.item(row)->text()), kHeadlineStart);
}

// An exact comparison, letter case and blanks included. It decides only how the delete question is
// worded, not whether a case may be deleted.
bool isCurrentCase(const std::string& name) { return name == TORVE1::CaseName; }

QString reservedNameText(const std::string& name) {
  return QStringLiteral("The name %1 is reserved for the working case, the run cases and the base case").arg(fromAnsi(name));
}

// Asks the library itself, so that after a deletion the answer reflects what is stored and not
// what the call reported.
bool caseStillListed(const std::string& name) { return TORVE1::CaseListed(TORVE1::Trim(name)); }

// The lines of CASES.LIB that the case lists pass over, told to the user.
void reportRefusedCases() { DialogLists::ReportRefusedLines(TORVE1::ReadCasesLib().refused); }

}  // namespace

// ---- Model list ---------------------------------------------------------------

namespace Shade {

// Reads the library anew at each call, so a list filled from it shows the cases as stored at that
// moment, in library order.
std::vector<std::string> ModelListEntries() {
  std::vector<std::string> models;
  for (const auto& entry : TORVE1::ReadCasesLib().entries) {
    const std::string name = TORVE1::LowerName(entry.name);
    // The working case and the base case are left out of the models. The comparison uses the
    // lower-cased name, so "TEMPORAR" is skipped as well.
    if (name == "temporar" || name == TORVE1::kBaseCase) continue;
    models.push_back(TORVE1::CaseEntryText(entry));
  }
  return models;
}

// Appends to the rows already there and clears nothing; a second call on the same list would show
// every model twice. The combo box overload behaves the same way.
void FillModelList(QListWidget& list) {
  for (const auto& entry : ModelListEntries()) list.addItem(fromAnsi(entry));
}

void FillModelList(QComboBox& list) {
  for (const auto& entry : ModelListEntries()) list.addItem(fromAnsi(entry));
}

}  // namespace Shade

// ---- NewCase --------------------------------------------------------------------

NewCase::NewCase() {
  setUpFrame(*this, "NewCase", QStringLiteral("New Case"));
  Label3 = makeLabel(*this, "Label3", QStringLiteral("Existing cases"));
  CaseList = makeList(*this, "CaseList");
  Label1 = makeLabel(*this, "Label1", QStringLiteral("Name"));
  CaseName = makeBox(*this, "CaseName", 8);
  Label2 = makeLabel(*this, "Label2", QStringLiteral("Headline"));
  Headline = makeBox(*this, "Headline", 30);
  Command1 = makeButton(*this, "Command1", QStringLiteral("&New"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  Command1->setDefault(true);
  stackControls(*this, {Label3, CaseList, Label1, CaseName, Label2, Headline}, Command1, Command2, Command3);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void NewCase::Form_Load() {
  TORVE1::FillCaseList(*CaseList);
  selectFirst(*CaseList);
  CaseName->clear();
  Headline->clear();
  // The help button has no click handler connected, so it is greyed out.
  Command3->setEnabled(false);
}

// The checks go from the text of the name to the folder, the library and the reserved names. The
// first that fails shows its message, puts the focus back in the name box and returns with the
// dialog still open; CreateCase is reached only by a name that passes them all.
void NewCase::Command1_Click() {
  const std::string name = toAnsi(CaseName->text());
  const auto refuse = [this](const QString& text) {
    message(text);
    CaseName->setFocus();
  };
  if (name.empty()) return refuse(QStringLiteral("Casename must be set"));
  // A colon or a backslash would make a path of the name: "a\b" would mean a folder within a
  // folder. Such a name gets the same message as one that CheckCaseName turns down.
  if (name.find_first_of(":\\") != std::string::npos || !TORVE1::CheckCaseName(name))
    return refuse(QStringLiteral("Case name must be <= 8 characters long with no spacec in the name !"));
  if (const auto problem = TORVE1::FolderNameProblem(name, TORVE1::ProjectPath))
    return refuse(QString::fromStdString(*problem));
  if (TORVE1::CaseListed(name)) return refuse(QStringLiteral("A case with the same name already exists"));
  if (TORVE1::IsReservedCase(name)) return refuse(reservedNameText(name));

  const auto result = TORVE1::CreateCase(name, toAnsi(Headline->text()));
  MainMenus::SetEnabled({"M_OpenCase", "M_CopyCase", "M_DeleteCase", "M_RenameCase", "M_Library", "M_MOdel", "M_Output",
            "M_ThermalLoads", "M_Result", "M_Comfort"},
           true);
  // The caption gets " (project - case)" after the base text, for example " (Villa - south)". Both
  // parts come from the globals and not from the name box, so it shows what they hold once
  // CreateCase has run.
  MainMenus::SetCaption(QString::fromLatin1(MainMenus::kCaptionBase) + QStringLiteral(" (") +
                        fromAnsi(TORVE1::ProjectName) + QStringLiteral(" - ") + fromAnsi(TORVE1::CaseName) +
                        QStringLiteral(")"));
  // Result messages are decoded as UTF-8, unlike case names, which need fromAnsi.
  if (!result.ok()) message(QString::fromStdString(result.message()));
  Unload();
}

void NewCase::Command2_Click() { Unload(); }
void NewCase::Form_Shown() { reportRefusedCases(); }

// ---- OpenCase -------------------------------------------------------------------

OpenCase::OpenCase() {
  setUpFrame(*this, "OpenCase", QStringLiteral("Open Case"));
  Label1 = makeLabel(*this, "Label1", QStringLiteral("Existing cases"));
  CaseList = makeList(*this, "CaseList");
  Command1 = makeButton(*this, "Command1", QStringLiteral("&Open"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  Command1->setDefault(true);
  stackControls(*this, {Label1, CaseList}, Command1, Command2, Command3);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(CaseList, &QListWidget::itemDoubleClicked, this, [this] { CaseList_DblClick(); });
}

void OpenCase::Form_Load() {
  TORVE1::FillCaseList(*CaseList);
  selectFirst(*CaseList);
  Command3->setEnabled(false);
}

// The refused library lines are reported on showing and not in Form_Load, so that a form which
// code has merely loaded, as OpenByName does, raises no message box for them.
void OpenCase::Form_Shown() { reportRefusedCases(); }
void OpenCase::Command1_Click() { OpenSelectedCase(); }
void OpenCase::CaseList_DblClick() { OpenSelectedCase(); }
void OpenCase::Command2_Click() { Unload(); }

// Makes the selected case the current one. Without a selection nothing changes and the dialog
// stays open.
void OpenCase::OpenSelectedCase() {
  const int row = DialogLists::FirstSelectedRow(*CaseList);
  if (row < 0) return;
  TORVE1::CaseName = rowName(*CaseList, row);
  TORVE1::CaseHeadline = rowHeadline(*CaseList, row);
  MainMenus::SetEnabled({"M_CopyCase", "M_DeleteCase", "M_Library", "M_MOdel", "M_Output", "M_ThermalLoads", "M_Result",
            "M_Comfort"},
           true);
  // The path is worked out from CaseName, so the name has to be set first; leaving this out would
  // keep the previous case's folder in use under the new name.
  TORVE1::CasePath = TORVE1::CaseFolder(TORVE1::CaseName);
  Unload();
}

bool OpenCase::SelectCase(std::string_view name) {
  return DialogLists::SelectEntryByName(*CaseList, name, kNameEnd);
}

// Opens a case without showing the dialog, by the same click handler that the button uses. The
// handler unloads the form, so the reference must not be used after that call.
bool OpenCase::OpenByName(std::string_view name) {
  OpenCase& form = Load();
  if (!form.SelectCase(name)) {
    Unload();
    // A name can be absent from the list because its library line was refused; the report is given
    // the refused lines and the name so that it can tell the user so.
    DialogLists::ReportRefusedName(TORVE1::ReadCasesLib().refused, name);
    return false;
  }
  form.Command1_Click();
  return true;
}

// ---- CopyCase -------------------------------------------------------------------

CopyCase::CopyCase() {
  setUpFrame(*this, "CopyCase", QStringLiteral("Spara modell"));
  Label1 = makeLabel(*this, "Label1", QStringLiteral("Namn "));
  SaveList = makeList(*this, "SaveList", /*sorted=*/true);
  CaseName = makeBox(*this, "CaseName", 8);
  Command1 = makeButton(*this, "Command1", QStringLiteral("&Spara"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Avbryt"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  CaseList = makeList(*this, "CaseList");
  Headline = makeBox(*this, "Headline", 30);
  Label2 = makeLabel(*this, "Label2", QStringLiteral("Label2"));
  Label3 = makeLabel(*this, "Label3", QStringLiteral("Label3"));
  // These controls are hidden but two of them still do work: the selected row of CaseList is the
  // source of the copy, and Headline holds the headline to be saved. The user picks or types only
  // the target, in SaveList and CaseName.
  for (QWidget* hidden : std::initializer_list<QWidget*>{Command3, CaseList, Headline, Label2, Label3})
    hidden->setVisible(false);
  auto* layout = new QVBoxLayout;
  layout->addWidget(Label1);
  layout->addWidget(SaveList);
  layout->addWidget(CaseName);
  layout->addLayout(buttonRow(Command1, Command2, Command3));
  layout->addWidget(CaseList);
  layout->addWidget(Headline);
  layout->addWidget(Label2);
  layout->addWidget(Label3);
  finishLayout(*this, layout);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  onRowSelected(this, CaseList, &CopyCase::CaseList_Click);
  onRowSelected(this, SaveList, &CopyCase::SaveList_Click);
}

void CopyCase::Form_Load() {
  // Selecting the first row below can run CaseList_Click; the flag keeps that handler from moving
  // the focus while the form is being filled.
  loading_ = true;
  Dialogs::SetTitle(*this, languageText(5, "Spara modell"));
  Label1->setText(languageText(47, "Namn "));
  Command1->setText(languageText(44, "&Spara"));
  Command2->setText(languageText(42, "&Avbryt"));
  Shade::FillModelList(*SaveList);
  TORVE1::FillCaseList(*CaseList);
  // The first listed case is the source until SelectSource picks another.
  selectFirst(*CaseList);
  Headline->clear();
  Command3->setEnabled(false);
  loading_ = false;
}

void CopyCase::Form_Shown() { reportRefusedCases(); }

void CopyCase::CaseList_Click() {
  const int row = DialogLists::FirstSelectedRow(*CaseList);
  if (row < 0) return;
  CaseName->setText(fromAnsi(rowName(*CaseList, row)));
  CaseName->selectAll();
  // The focus moves only in a dialog on the screen; SaveCase selects rows in a form that it has
  // not shown.
  if (isVisible() && !loading_) CaseName->setFocus();
}

// Clicking a saved model makes its name the target, so saving then goes over that model. The
// source, the row selected in CaseList, stays as it was.
void CopyCase::SaveList_Click() {
  const int row = DialogLists::FirstSelectedRow(*SaveList);
  if (row < 0) return;
  CaseName->setText(fromAnsi(TORVE1::Trim(rowName(*SaveList, row))));
}

bool CopyCase::SelectSource(std::string_view name) {
  return DialogLists::SelectEntryByName(*CaseList, name, kNameEnd);
}

// Serves both the dialog and SaveCase. Every path leaves its outcome in lastResult_, where
// SaveCase picks it up, and every path unloads the form except a refusal in the user's own dialog.
void CopyCase::Command1_Click() {
  // Cleared first, so that messages of an earlier copy do not mix with this one.
  lastResult_ = {};
  Hourglass hourglass;
  // When false, a reserved target is accepted, a failed save is recorded without a message box,
  // and the form unloads even after a refusal. Code can thus save into the working case, which a
  // user may not choose.
  const bool user = ShownToUser();
  const int row = DialogLists::FirstSelectedRow(*CaseList);
  if (row < 0) {
    lastResult_.add("No source case is selected; nothing was copied");
    Unload();
    return;
  }
  const std::string source = TORVE1::Trim(rowName(*CaseList, row));
  const std::string target = toAnsi(CaseName->text());
  const QString title = languageText(44, "&Spara");
  bool refused = false;
  // Shows the reason, records it for SaveCase and sets the flag that decides below whether the
  // dialog stays open.
  const auto refuse = [&](const QString& text) {
    Dialogs::MsgBox(text, Dialogs::vbExclamation, title);
    lastResult_.add(text.toStdString());
    refused = true;
  };

  // Only the first failing check speaks, and nothing is saved after any of them. The checks of the
  // text alone come before FolderNameProblem, which looks at the name within the project folder.
  // The comparison with the source ignores letter case: with the source "house", the target
  // "HOUSE" is refused.
  if (target.empty()) {
    refuse(languageText(253, "Ange ett namn!"));
  } else if (!TORVE1::CheckCaseName(target)) {
    refuse(languageText(252, "Namnet får inte innehålla mellanslag eller punkt!"));
  } else if (TORVE1::NameEscapeProblem(target)) {
    refuse(Shade::FixedText("Namnet får inte innehålla / eller \\ eller styrtecken!",
                     "The name must not contain / or \\ or control characters!"));
  } else if (const auto problem = TORVE1::FolderNameProblem(target, TORVE1::ProjectPath)) {
    refuse(QString::fromStdString(*problem));  // its folder is a link out of the project
  } else if (user && TORVE1::IsReservedCase(target)) {
    refuse(Shade::FixedText("Namnet %1 är reserverat för arbetsfallet, beräkningsfallen och grundfallet. Välj ett annat namn!",
                     "The name %1 is reserved for the working case, the run cases and the base case. Choose another "
                     "name!")
               .arg(fromAnsi(target)));
  } else if (TORVE1::LowerName(target) == TORVE1::LowerName(source)) {
    // Copying a case onto itself would only delete its result files.
    refuse(Shade::FixedText("Modellen kan inte sparas över sig själv: välj ett annat namn!",
                     "A case cannot be saved onto itself: choose another name!"));
  } else {
    // The case is saved whole or not at all; a new one is listed only then.
    const bool wasListed = TORVE1::CaseListed(target);
    const std::string headline = toAnsi(Headline->text());
    const TORVE1::StoreResult done = TORVE1::SaveCaseFolder(source, target, headline);
    // A row is added only when this save brought a new name into the library. Saving over a listed
    // case finds wasListed true and leaves the list alone, so no name appears twice; a failed save
    // that listed nothing adds no row either.
    if (!wasListed && TORVE1::CaseListed(target))
      CaseList->addItem(fromAnsi(TORVE1::LowerName(target) + std::string(kHeadlineStart) + headline));
    CaseName->clear();
    Headline->clear();
    if (CaseName->isVisible()) CaseName->setFocus();
    // A save run by code shows no box here; its caller learns of the failure from the result added
    // next.
    if (user && !done.ok()) message(QString::fromStdString(done.message()));
    lastResult_.add(done);
  }
  if (refused && user) {
    // The user's dialog stays open on the refused name.
    CaseName->setFocus();
    CaseName->selectAll();
    return;
  }
  Unload();
}

void CopyCase::Command2_Click() {
  CaseName->clear();
  Unload();
}

// Copies a case without showing the dialog, by filling the hidden and visible fields and calling
// the click handler. The caller gets the collected messages of that one copy.
TORVE1::StoreResult CopyCase::SaveCase(std::string_view source, std::string_view target, std::string_view headline) {
  CopyCase& form = Load();
  if (!form.SelectSource(source)) {
    Unload();
    // The click handler, which normally clears the result, is not reached on this path; without
    // this line the messages of an earlier copy would be returned too.
    lastResult_ = {};
    lastResult_.add("Case " + std::string(source) + " is not listed in " + TORVE1::CasesLibPath() +
                    "; nothing was copied");
    // A source missing from the list may stand on a refused library line, whose reason is then
    // added. The name is trimmed and lower-cased before the comparison, so " House " looks for
    // "house".
    const std::string wanted = TORVE1::LowerName(TORVE1::Trim(source));
    for (const auto& refused : TORVE1::ReadCasesLib().refused)
      if (refused.name == wanted) lastResult_.add(refused.message);
    return lastResult_;
  }
  // The target is set after SelectSource, because selecting a source row can put the source's own
  // name in this box through CaseList_Click.
  form.CaseName->setText(fromAnsi(target));
  form.Headline->setText(fromAnsi(headline));
  form.Command1_Click();
  return lastResult_;
}

// ---- DelCase --------------------------------------------------------------------

DelCase::DelCase() {
  setUpFrame(*this, "DelCase", QStringLiteral("Ta bort modeller"));
  Label1 = makeLabel(*this, "Label1", QStringLiteral("Befintliga modeller"));
  CaseList = makeList(*this, "CaseList", /*sorted=*/true);
  Command1 = makeButton(*this, "Command1", QStringLiteral("&Ta bort"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Avbryt"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  Command3->setVisible(false);
  Command1->setDefault(true);
  stackControls(*this, {Label1, CaseList}, Command1, Command2, Command3);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  onRowSelected(this, CaseList, &DelCase::CaseList_Click);
  connect(CaseList, &QListWidget::itemDoubleClicked, this, [this] { CaseList_DblClick(); });
}

void DelCase::Form_Load() {
  Dialogs::SetTitle(*this, languageText(46, "Ta bort modeller"));
  Label1->setText(languageText(47, "Befintliga modeller"));
  Command1->setText(languageText(48, "&Ta bort"));
  Command2->setText(languageText(42, "&Avbryt"));
  // This list leaves out the working case and the base case. Other reserved names can still appear
  // in it, and refuseReservedDelete stops those.
  Shade::FillModelList(*CaseList);
  // With no models there is nothing to delete, so the button starts disabled.
  Command1->setEnabled(CaseList->count() > 0);
  selectFirst(*CaseList);
  Command3->setEnabled(false);
}

void DelCase::Form_Shown() { reportRefusedCases(); }
// Counterpart of RemoveDeletedEntry, which disables the button after a deletion: choosing a row
// makes it usable again.
void DelCase::CaseList_Click() { Command1->setEnabled(true); }

// The named case must still be the selected row, because RemoveDeletedEntry works on the selection
// and not on the name. A deletion can succeed in part: when the library line has gone but the
// result holds a problem, the row is removed and the message is shown as well.
void DelCase::deleteCase(const std::string& name) {
  const auto result = TORVE1::DeleteCase(name);
  // The row goes only when the case's line has gone.
  if (!caseStillListed(name)) RemoveDeletedEntry();
  if (!result.ok()) Dialogs::MsgBox(QString::fromStdString(result.message()), Dialogs::vbExclamation, kMessageTitle);
}

namespace {

// The working case, the run cases and the base case are the program's own.
bool refuseReservedDelete(const std::string& name) {
  // True means that the deletion was refused and the user has been told, so the callers have only
  // to stop.
  if (!TORVE1::IsReservedCase(name)) return false;
  Dialogs::MsgBox(Shade::FixedText("Fallet %1 används av programmet och kan inte tas bort.",
                            "The case %1 is used by the program and cannot be deleted.")
                      .arg(fromAnsi(TORVE1::Trim(name))),
                  Dialogs::vbExclamation, kMessageTitle);
  return true;
}

}  // namespace

void DelCase::Command1_Click() {
  const int row = DialogLists::FirstSelectedRow(*CaseList);
  if (row >= 0) {
    const std::string name = rowName(*CaseList, row);
    if (!refuseReservedDelete(name)) {
      // The question puts the name on a line of its own, after a carriage return, and warns more
      // strongly when it is the current case.
      const QString question = (isCurrentCase(name) ? languageText(254, "Vill du verkligen ta bort den AKTUELLA modellen")
                                                    : languageText(255, "Vill du ta bort modellen")) +
                               QLatin1Char('\r') + fromAnsi(name) + QStringLiteral(" ?");
      if (Dialogs::MsgBox(question, Dialogs::vbExclamation + Dialogs::vbYesNo, languageText(7, "&Ta bort modell")) ==
          Dialogs::vbYes)
        deleteCase(name);
    }
  }
  // The dialog closes after a deletion, a refusal or a "No" alike, unlike the double click, which
  // leaves it open.
  Unload();
}

// Deletes as the button does but keeps the dialog open, so several cases can be deleted in turn.
// The list, the button and the menus must therefore be right after each deletion, which
// RemoveDeletedEntry sees to.
void DelCase::CaseList_DblClick() {
  const int row = DialogLists::FirstSelectedRow(*CaseList);
  if (row < 0) return;
  const std::string name = rowName(*CaseList, row);
  if (refuseReservedDelete(name)) return;
  const QString question = (isCurrentCase(name) ? QStringLiteral("Do you really want to delete the CURRENT case")
                                                : QStringLiteral("Do you want to delete the case")) +
                           QLatin1Char('\r') + fromAnsi(name) + QStringLiteral(" ?");
  if (Dialogs::MsgBox(question, Dialogs::vbExclamation + Dialogs::vbYesNo, Dialogs::kProgramTitle) != Dialogs::vbYes)
    return;
  Dialogs::MsgBox(fromAnsi(name), Dialogs::vbOKOnly, Dialogs::kProgramTitle);
  deleteCase(name);
}

void DelCase::Command2_Click() { Unload(); }

void DelCase::RemoveDeletedEntry() {
  const int row = DialogLists::FirstSelectedRow(*CaseList);
  if (row < 0) return;
  // The name is taken before the row goes, since it is read from the item that the next line
  // deletes.
  const std::string name = TORVE1::Trim(rowName(*CaseList, row));
  // takeItem hands the item over to the caller; without the delete it would leak.
  delete CaseList->takeItem(row);
  // With the last model gone, the menus that need a case are disabled and the current case is
  // forgotten, whichever row was removed.
  if (CaseList->count() == 0) {
    MainMenus::SetEnabled({"M_MOdel", "M_Output", "M_OpenCase", "M_CopyCase", "M_DeleteCase", "M_RenameCase"}, false);
    TORVE1::CaseName.clear();
    TORVE1::CaseHeadline.clear();
  }
  // Comes after takeItem, because removing a row can move the selection to a neighbour and so run
  // CaseList_Click, which enables the button.
  Command1->setEnabled(false);
  // Deleting the current case while others remain disables only the model and output menus; the
  // case menus stay usable for the rest. If the list has just become empty, CaseName is already
  // blank here.
  if (name == TORVE1::CaseName) {
    MainMenus::SetEnabled({"M_MOdel", "M_Output"}, false);
    TORVE1::CaseName.clear();
    TORVE1::CaseHeadline.clear();
  }
}

// ---- RenCase --------------------------------------------------------------------

RenCase::RenCase() {
  setUpFrame(*this, "RenCase", QStringLiteral("Rename Case"));
  Label3 = makeLabel(*this, "Label3", QStringLiteral("Existing cases"));
  CaseList = makeList(*this, "CaseList");
  Label1 = makeLabel(*this, "Label1", QStringLiteral("New name"));
  CaseName = makeBox(*this, "CaseName", 8);
  Label2 = makeLabel(*this, "Label2", QStringLiteral("Headline"));
  Headline = makeBox(*this, "Headline", 30);
  Command1 = makeButton(*this, "Command1", QStringLiteral("&Rename"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  stackControls(*this, {Label3, CaseList, Label1, CaseName, Label2, Headline}, Command1, Command2, Command3);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  onRowSelected(this, CaseList, &RenCase::CaseList_Click);
}

void RenCase::Form_Load() {
  loading_ = true;
  TORVE1::FillCaseList(*CaseList);
  // Selecting the row also fills the name and headline boxes through CaseList_Click; loading_
  // holds back its change of focus.
  selectFirst(*CaseList);
  Command3->setEnabled(false);
  loading_ = false;
}

void RenCase::Form_Shown() { reportRefusedCases(); }

// Both boxes start with the case's present values, so a user who edits only the headline leaves
// the name equal to the old one, which Command1_Click takes as a change of headline alone.
void RenCase::CaseList_Click() {
  const int row = DialogLists::FirstSelectedRow(*CaseList);
  if (row < 0) return;
  CaseName->setText(fromAnsi(rowName(*CaseList, row)));
  Headline->setText(fromAnsi(rowHeadline(*CaseList, row)));
  CaseName->selectAll();
  if (!loading_) CaseName->setFocus();
}

// Needs an opened case, although the selected case may be another one. A bad name leaves the
// dialog open for correction; a missing selection or a failed rename closes it.
void RenCase::Command1_Click() {
  if (TORVE1::CasePath.empty()) {
    message(QStringLiteral("No Case has been opened"));
    Unload();
    return;
  }
  const int row = DialogLists::FirstSelectedRow(*CaseList);
  if (row < 0) {
    Unload();
    return;
  }
  const auto refuse = [this](const QString& text) {
    message(text);
    CaseName->selectAll();
    CaseName->setFocus();
  };
  const std::string newName = TORVE1::Trim(toAnsi(CaseName->text()));
  const std::string newHeadline = TORVE1::Trim(toAnsi(Headline->text()));
  if (newName.empty()) return refuse(QStringLiteral("Casename must be set"));
  if (const auto problem = TORVE1::NameEscapeProblem(newName)) return refuse(QString::fromStdString(*problem));

  const std::string oldName = TORVE1::Trim(rowName(*CaseList, row));
  const std::string oldHeadline = TORVE1::Trim(rowHeadline(*CaseList, row));
  // The trimmed names are compared exactly. When they are equal, the checks for reserved and
  // already listed names are skipped, so the headline of a reserved case can be changed although
  // its name cannot.
  const bool headlineOnly = oldName == newName;
  if (!headlineOnly && TORVE1::IsReservedCase(oldName))
    return refuse(QStringLiteral("The case %1 is the working case, a run case or the base case and cannot be renamed")
                      .arg(fromAnsi(oldName)));
  if (!headlineOnly && TORVE1::IsReservedCase(newName)) return refuse(reservedNameText(newName));
  // The case in hand is current when its folder is the current case folder
  // (compared without regard to letter case: the folder may be spelled
  // otherwise than the lower-case listed name).
  const bool wasCurrent = platform::namesEqualNoCase(TORVE1::CasePath, TORVE1::CaseFolder(oldName));

  if (!headlineOnly) {
    if (!TORVE1::FileExists(TORVE1::CasesLibPath())) return refuse(QStringLiteral("Casefile does not exist"));
    if (TORVE1::CaseListed(newName)) {
      Unload();
      return;
    }
  }
  const auto result = TORVE1::RenameCase(oldName, newName, oldHeadline, newHeadline, headlineOnly);
  // A failed rename ends here, before the row, the current path or the module marks are touched.
  if (!result.ok()) {
    message(QString::fromStdString(result.message()));
    Unload();
    return;
  }
  CaseList->item(row)->setText(fromAnsi(TORVE1::LowerName(newName) + std::string(kHeadlineStart) +
                                        toAnsi(Headline->text())));
  // wasCurrent was settled before the rename, while CasePath could still be compared with the old
  // folder. The path has to be updated before MarkModulesToRun uses it, or the marks would be
  // aimed at the old folder.
  if (wasCurrent) TORVE1::CasePath = TORVE1::CaseFolder(newName);
  if (newHeadline != oldHeadline) TORVE1::MarkModulesToRun(TORVE1::CasePath, true, true, true, true, true, true);
  Unload();
}

void RenCase::Command2_Click() { Unload(); }
