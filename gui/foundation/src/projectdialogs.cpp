/*
 * Implements the dialogs that create, open, copy, delete and rename projects. Each one fills a
 * list with "name - folder" lines from PROJECTS.LIB, and its handlers cut the selected line apart
 * again to get the name and folder for the store functions. The current project and case live in
 * TORVE1 globals, which several store calls rely on, so those are set before such calls and the
 * menu entries are switched to match. Store problems are gathered in a StoreResult and shown at
 * the end.
 */
#include "foundation/projectdialogs.h"

#include "foundation/casestore.h"
#include "foundation/formwidgets.h"
#include "foundation/dialogs.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/cp1252.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

// ---- Shared pieces of the project dialogs -------------------------------------

using namespace FormWidgets;

namespace {

const QString kMessageTitle = QStringLiteral("MESSAGE");
// The list text is the only link back to the project, so this must match the separator used in the
// listed entries. For "alfa - villa" the name is "alfa" and the folder "villa".
constexpr std::string_view kEntrySeparator = " - ";

void message(const QString& text) { Dialogs::MsgBox(text, Dialogs::vbExclamation, kMessageTitle); }

// Store problems are told in one box, after the rest of the action was done.
void reportProblems(const TORVE1::StoreResult& result) {
  if (!result.ok()) message(QString::fromStdString(result.message()));
}

QString fromAnsi(std::string_view text) { return platform::fromCp1252(text); }
std::string toAnsi(const QString& text) { return platform::toCp1252(text); }

// The folder part of a project entry: the text after its first " - ".
std::string entryFolder(const QString& entry) { return TORVE1::RightOf(toAnsi(entry), kEntrySeparator); }

// The folder in an entry is relative to LocalPath: "alfa - villa" gives LocalPath + "/villa". List
// text is handled in cp1252, paths in UTF-8, hence the conversion.
std::string projectFolderOf(const QString& entry) {
  return TORVE1::LocalPath + "/" + platform::cp1252ToUtf8(entryFolder(entry));
}

// Goes through QString so that letters beyond ASCII are lowered too; a bytewise conversion would
// leave them as they are.
std::string lowerUtf8(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

// Fills the list from PROJECTS.LIB and adds " ( localfolder )" to the label.
// True when the file exists.
bool fillProjectList(QListWidget& list, QLabel& label) {
  const auto lib = TORVE1::ReadProjectsLib();
  for (const auto& entry : lib.entries)
    list.addItem(fromAnsi(TORVE1::LowerName(TORVE1::ProjectEntryText(entry))));
  // Appends to the label's present text, so a second call on the same form would add the folder
  // twice.
  label.setText(label.text() + QStringLiteral(" ( ") + QString::fromStdString(TORVE1::LocalPath).toLower() +
                QStringLiteral(" )"));
  // Tells whether the file exists, not whether the list has entries; a file without usable lines
  // still gives true.
  return lib.present;
}

// A project name that would leave the local folder (".", "..", "/", ...),
// or, for a name that becomes a folder name, an existing folder of that
// name that is a link out of it.
bool refuseUnsafeName(const std::string& name, bool folderName = true) {
  if (const auto problem = folderName ? TORVE1::FolderNameProblem(name, TORVE1::LocalPath)
                                      : TORVE1::NameEscapeProblem(name)) {
    // The user is told here, so a caller that gets true only has to stop.
    message(QString::fromStdString(*problem));
    return true;
  }
  return false;
}

// The lines of PROJECTS.LIB that the project lists pass over, told to the user.
void reportRefusedProjects() { DialogLists::ReportRefusedLines(TORVE1::ReadProjectsLib().refused); }

QString reservedProjectText(const std::string& name, const char* what) {
  return QStringLiteral("The project %1 holds the base case and the working case and cannot be %2")
      .arg(fromAnsi(name), QString::fromLatin1(what));
}

}  // namespace

// ---- NewProject ---------------------------------------------------------------

NewProject::NewProject() {
  setUpFrame(*this, "NewProject", QStringLiteral("New Project"));
  Label1 = makeLabel(*this, "Label1", QStringLiteral("Name"));
  ProjectName = makeBox(*this, "ProjectName", 8);
  Label2 = makeLabel(*this, "Label2", QStringLiteral("Existing projects"));
  ProjectList = makeList(*this, "ProjectList");
  Command1 = makeButton(*this, "Command1", QStringLiteral("&New"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  Command1->setDefault(true);
  stackControls(*this, {Label1, ProjectName, Label2, ProjectList}, Command1, Command2, Command3);
  // Passing this as the context object ends the connection when the form is destroyed, so the
  // lambda cannot run on a dead form. The other dialogs connect the same way.
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void NewProject::Form_Load() {
  if (fillProjectList(*ProjectList, *Label2)) selectFirst(*ProjectList);
  // Help stays visible but disabled; no click handler is connected to it in the constructor.
  Command3->setEnabled(false);
}

void NewProject::Command1_Click() {
  // In cp1252 a character is one byte, so size() below counts characters, also for names with
  // accented letters.
  const std::string typed = toAnsi(ProjectName->text());
  const std::string name = TORVE1::Trim(typed);
  const std::string folder = TORVE1::LocalPath + "/" + platform::cp1252ToUtf8(name);
  const std::string folderLower = lowerUtf8(folder);

  // The checks run in order and the first hit decides the message. A box with only blanks is not
  // empty as typed but trims to "", so its folder becomes LocalPath + "/" and it is stopped by the
  // path comparison. Nothing is created unless every check passes.
  if (name.find(' ') != std::string::npos || name.size() > 8) {
    message(QStringLiteral("Name must be <=  8 characters long and no spaces in the name !"));
  } else if (typed.empty()) {
    message(QStringLiteral("Name and path must be set"));
  } else if (folderLower == lowerUtf8(TORVE1::LocalPath + "/") || folderLower == lowerUtf8(TORVE1::LibraryPath + "/") ||
             folderLower == lowerUtf8(TORVE1::EnginePath + "/")) {
    message(QStringLiteral("Projectpath can not be the same as System-, Local- or Thermal-path"));
  } else if (refuseUnsafeName(name)) {
    // told by refuseUnsafeName
  } else if (TORVE1::ProjectListed(name, name)) {
    message(QStringLiteral("A project with the same name or path already exists"));
  } else {
    // The templates go to TORVE1::ProjectPath rather than to folder, so they follow what
    // CreateProject left as the current project. Copying goes on after a problem, and each failure
    // is added to the same result.
    TORVE1::StoreResult result = TORVE1::CreateProject(name, folder);
    for (const char* file : kTemplates)
      result.add(TORVE1::CopyFileReplacing(fs::path(TORVE1::LibraryPath) / file, fs::path(TORVE1::ProjectPath) / file));
    MainMenus::SetEnabled({"M_OpenProject", "M_CopyProject", "M_DeleteProject", "M_RenameProject", "M_Case", "M_Library",
              "M_ThermalLoads", "M_Result"},
             true);
    // The new project is open but no case is, so the entries that act on a case are switched off.
    MainMenus::SetEnabled({"M_OpenCase", "M_CopyCase", "M_DeleteCase", "M_RenameCase", "M_Comfort", "M_MOdel", "M_Output"},
             false);
    MainMenus::SetCaption(QString::fromLatin1(MainMenus::kCaptionBase) + QStringLiteral(" (") +
                          fromAnsi(TORVE1::ProjectName) + QStringLiteral(")"));
    // Forgets the case of the previously open project, which would otherwise stay current beside
    // the new one.
    TORVE1::CaseName.clear();
    TORVE1::CaseHeadline.clear();
    TORVE1::CasePath.clear();
    reportProblems(result);
  }
  // Runs on every path, so the dialog also closes after a refused name and has to be opened again
  // for another try.
  Unload();
}

void NewProject::Command2_Click() { Unload(); }
// Refused lines are told once the dialog is shown rather than while it loads, so the message does
// not interrupt filling the list.
void NewProject::Form_Shown() { reportRefusedProjects(); }

// ---- OpenProject --------------------------------------------------------------

OpenProject::OpenProject() {
  setUpFrame(*this, "OpenProject", QStringLiteral("Open Project"));
  Label1 = makeLabel(*this, "Label1", QStringLiteral("Existing projects"));
  ProjectList = makeList(*this, "ProjectList");
  Command1 = makeButton(*this, "Command1", QStringLiteral("&Open"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  Command1->setDefault(true);
  stackControls(*this, {Label1, ProjectList}, Command1, Command2, Command3);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(ProjectList, &QListWidget::itemDoubleClicked, this, [this] { ProjectList_DblClick(); });
}

void OpenProject::Form_Load() {
  if (fillProjectList(*ProjectList, *Label1)) selectFirst(*ProjectList);
  Command3->setEnabled(false);
}

void OpenProject::Form_Shown() { reportRefusedProjects(); }
void OpenProject::Command1_Click() { OpenSelected(); }
void OpenProject::ProjectList_DblClick() { OpenSelected(); }
void OpenProject::Command2_Click() { Unload(); }

// Shared by the Open button and the double click. With no row selected it returns and leaves the
// dialog open.
void OpenProject::OpenSelected() {
  const int row = DialogLists::FirstSelectedRow(*ProjectList);
  if (row < 0) return;
  const QString entry = ProjectList->item(row)->text();
  // Both globals must be set before RecoverProject, which takes no arguments and works on the
  // current project.
  TORVE1::ProjectName = TORVE1::LeftOf(toAnsi(entry), kEntrySeparator);
  TORVE1::ProjectPath = projectFolderOf(entry);
  // What saves killed part-way left: whole cases listed again, the rest removed.
  const TORVE1::StoreResult recovered = TORVE1::RecoverProject();
  MainMenus::SetEnabled({"M_Case", "M_Library", "M_ThermalLoads", "M_Result"}, true);
  MainMenus::SetEnabled({"M_Comfort", "M_MOdel", "M_Output"}, false);
  // Tested after the recovery, since that can put cases back on the list. Without a case list
  // there is nothing to open, copy, delete or rename.
  const bool hasCases = TORVE1::FileExists(fs::path(TORVE1::ProjectPath) / TORVE1::kCasesLibName);
  MainMenus::SetEnabled({"M_OpenCase", "M_CopyCase", "M_DeleteCase", "M_RenameCase"}, hasCases);
  TORVE1::CaseName.clear();
  TORVE1::CaseHeadline.clear();
  TORVE1::CasePath.clear();
  // The dialog closes before problems are reported; from here on only the local result is used,
  // not the form.
  Unload();
  reportProblems(recovered);
}

bool OpenProject::SelectProject(std::string_view name) {
  return DialogLists::SelectEntryByName(*ProjectList, name, kEntrySeparator);
}

// Opens a project from code through the same handler as the button. False means that no entry has
// this name; the form is then unloaded again and the name is checked against the refused lines.
// True means the entry was found and handed on, even if recovery reported problems.
bool OpenProject::OpenByName(std::string_view name) {
  OpenProject& form = Load();
  if (!form.SelectProject(name)) {
    Unload();
    DialogLists::ReportRefusedName(TORVE1::ReadProjectsLib().refused, name);
    return false;
  }
  form.Command1_Click();
  return true;
}

// ---- CopyProject --------------------------------------------------------------

CopyProject::CopyProject() {
  setUpFrame(*this, "CopyProject", QStringLiteral("Copy Project"));
  Label2 = makeLabel(*this, "Label2", QStringLiteral("Source projects"));
  ProjectList = makeList(*this, "ProjectList");
  Label1 = makeLabel(*this, "Label1", QStringLiteral("Target"));
  ProjectName = makeBox(*this, "ProjectName", 20);
  Command1 = makeButton(*this, "Command1", QStringLiteral("&Copy"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  stackControls(*this, {Label2, ProjectList, Label1, ProjectName}, Command1, Command2, Command3);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(ProjectList, &QListWidget::itemSelectionChanged, this, [this] {
    // The signal also fires when the selection is cleared, so the handler runs only if a row is
    // really selected.
    if (DialogLists::FirstSelectedRow(*ProjectList) >= 0) ProjectList_Click();
  });
}

void CopyProject::Form_Load() {
  // Selecting the first row fires itemSelectionChanged, which ends in ProjectList_Click. The flag
  // keeps that call from moving the focus while the form is still loading.
  loading_ = true;
  if (fillProjectList(*ProjectList, *Label2)) selectFirst(*ProjectList);
  Command3->setEnabled(false);
  loading_ = false;
}

void CopyProject::Form_Shown() { reportRefusedProjects(); }

void CopyProject::ProjectList_Click() {
  ProjectName->clear();
  if (!loading_) ProjectName->setFocus();
}

void CopyProject::Command1_Click() {
  // Lives until the handler returns, so it spans the whole copy.
  Hourglass hourglass;
  const std::string name = TORVE1::Trim(toAnsi(ProjectName->text()));
  const std::string target = TORVE1::LocalPath + "/" + platform::cp1252ToUtf8(name);
  const int row = DialogLists::FirstSelectedRow(*ProjectList);
  if (row >= 0) {
    const std::string source = projectFolderOf(ProjectList->item(row)->text());
    // Stays false on each refused path, so nothing is copied after a refusal.
    bool created = false;
    TORVE1::StoreResult result;
    if (name.size() > 8) {
      message(QStringLiteral("Target name must be <=  8 characters long"));
    } else if (name.empty()) {
      message(QStringLiteral("Target name must be set"));
    } else if (refuseUnsafeName(name)) {
      // told by refuseUnsafeName
    } else if (TORVE1::ProjectListed(name, name)) {
      message(QStringLiteral("A project with the same name or path already exists"));
    } else {
      result = TORVE1::CreateProject(name, target);
      // Judged by whether the new folder became the current project, not by result.ok(); a mere
      // problem report does not stop the copy.
      created = TORVE1::ProjectPath == target;
    }
    if (created) {
      // Copied before the case list is read, because the list comes from the target folder.
      // ProjectPath equals target here, so the lines below deal with the copy.
      result.add(TORVE1::CopyFolder(source, target));
      // The copy's case list: a line whose name would lead out of the copy is
      // reported and passed over, never cleaned.
      const auto cases = TORVE1::ReadCasesLib(TORVE1::ProjectPath);
      for (const auto& refused : cases.refused) result.add(refused.message);
      // Removes the result files of each listed case, so the copied cases start without results. A
      // failure is noted and the next case is still handled.
      for (const auto& entry : cases.entries) result.add(TORVE1::DeleteResultFiles(TORVE1::CaseFolder(entry.name)));
      MainMenus::SetEnabled({"M_Case", "M_Library", "M_ThermalLoads", "M_Result"}, true);
      MainMenus::SetEnabled({"M_Comfort", "M_MOdel", "M_Output"}, false);
      reportProblems(result);
    }
  }
  Unload();
}

void CopyProject::Command2_Click() { Unload(); }

// ---- DelProject ---------------------------------------------------------------

DelProject::DelProject() {
  setUpFrame(*this, "DelProject", QStringLiteral("Delete Project"));
  Label1 = makeLabel(*this, "Label1", QStringLiteral("Existing projects"));
  ProjectList = makeList(*this, "ProjectList");
  Command1 = makeButton(*this, "Command1", QStringLiteral("&Delete "));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  Command1->setDefault(true);
  stackControls(*this, {Label1, ProjectList}, Command1, Command2, Command3);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(ProjectList, &QListWidget::itemSelectionChanged, this, [this] {
    if (DialogLists::FirstSelectedRow(*ProjectList) >= 0) ProjectList_Click();
  });
  connect(ProjectList, &QListWidget::itemDoubleClicked, this, [this] { ProjectList_DblClick(); });
}

void DelProject::Form_Load() {
  fillProjectList(*ProjectList, *Label1);
  selectFirst(*ProjectList);
  Command3->setEnabled(false);
}

void DelProject::Form_Shown() { reportRefusedProjects(); }
void DelProject::ProjectList_Click() { Command1->setEnabled(true); }

void DelProject::Command1_Click() {
  // Must come before Unload, as it reads the selected row from the list.
  deleteSelected();
  Unload();
}

// Unlike the Delete button this leaves the dialog open, so several projects can be deleted in a
// row. That is why the list has to be kept up to date.
void DelProject::ProjectList_DblClick() { deleteSelected(); }

void DelProject::Command2_Click() { Unload(); }

void DelProject::deleteSelected() {
  const int row = DialogLists::FirstSelectedRow(*ProjectList);
  if (row < 0) return;
  const QString entry = ProjectList->item(row)->text();
  const std::string name = TORVE1::LeftOf(toAnsi(entry), kEntrySeparator);
  // The guard applies only while the dialog is shown to the user; code that drives the form unseen
  // passes it.
  if (ShownToUser() && TORVE1::IsReservedProject(name)) {
    message(reservedProjectText(name, "deleted"));
    return;
  }
  // Deleting the project that is currently open gets a stronger question. Any answer but Yes
  // leaves everything as it was.
  const QString question = (name == TORVE1::ProjectName ? QStringLiteral("Do you really want to delete the CURRENT project")
                                                         : QStringLiteral("Do you want to delete the project")) +
                           QLatin1Char('\r') + fromAnsi(name) + QStringLiteral(" ?");
  if (Dialogs::MsgBox(question, Dialogs::vbYesNo, Dialogs::kProgramTitle) != Dialogs::vbYes) return;
  const auto result = TORVE1::DeleteProject(name, projectFolderOf(entry));
  // The entry goes only when its line has gone; a refused delete keeps both.
  bool stillListed = false;
  for (const auto& p : TORVE1::ReadProjectsLib().entries)
    if (TORVE1::Trim(p.name) == TORVE1::Trim(name)) stillListed = true;
  if (!stillListed) RemoveDeletedEntry();
  // Reported after the list is updated, and also when the entry stayed, so the user learns why.
  reportProblems(result);
}

// Brings the list, menus and globals in line after a delete. It works on the selected row, so the
// selection must still be on the deleted project when it is called.
void DelProject::RemoveDeletedEntry() {
  const int row = DialogLists::FirstSelectedRow(*ProjectList);
  if (row < 0) return;
  const std::string name = TORVE1::LeftOf(toAnsi(ProjectList->item(row)->text()), kEntrySeparator);
  // Used both when the open project was deleted and when the list becomes empty. If the last
  // project was also the open one it runs twice, which only repeats the same assignments.
  const auto clearProject = [] {
    MainMenus::SetEnabled({"M_Case", "M_Library", "M_MOdel", "M_Output", "M_ThermalLoads", "M_Result"}, false);
    TORVE1::CaseName.clear();
    TORVE1::CaseHeadline.clear();
    TORVE1::ProjectName.clear();
    MainMenus::SetCaption(QString::fromLatin1(MainMenus::kCaptionBase));
  };
  if (name == TORVE1::ProjectName) clearProject();
  // takeItem hands ownership to the caller, so the item has to be deleted here or it leaks.
  delete ProjectList->takeItem(row);
  // With no project left, the actions that need one are switched off and PROJECTS.LIB itself is
  // removed.
  if (ProjectList->count() == 0) {
    Command1->setEnabled(false);
    MainMenus::SetEnabled({"M_OpenProject", "M_CopyProject", "M_DeleteProject", "M_RenameProject"}, false);
    clearProject();
    if (const auto lib = platform::resolve(TORVE1::ProjectsLibPath())) {
      std::error_code ec;
      // The error_code overload does not throw; a file that cannot be removed is passed over
      // silently.
      fs::remove(*lib, ec);
    }
  }
}

// ---- RenProject ---------------------------------------------------------------

RenProject::RenProject() {
  setUpFrame(*this, "RenProject", QStringLiteral("Rename Project"));
  Label2 = makeLabel(*this, "Label2", QStringLiteral("Existing projects"));
  ProjectList = makeList(*this, "ProjectList");
  Label1 = makeLabel(*this, "Label1", QStringLiteral("New name"));
  ProjectName = makeBox(*this, "ProjectName", 20);
  Command1 = makeButton(*this, "Command1", QStringLiteral("&Rename"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  stackControls(*this, {Label2, ProjectList, Label1, ProjectName}, Command1, Command2, Command3);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(ProjectList, &QListWidget::itemSelectionChanged, this, [this] {
    if (DialogLists::FirstSelectedRow(*ProjectList) >= 0) ProjectList_Click();
  });
}

void RenProject::Form_Load() {
  // Selecting the first row still fills the name box during loading; the flag only holds back the
  // focus change.
  loading_ = true;
  fillProjectList(*ProjectList, *Label2);
  selectFirst(*ProjectList);
  Command3->setEnabled(false);
  loading_ = false;
}

void RenProject::Form_Shown() { reportRefusedProjects(); }

void RenProject::ProjectList_Click() {
  const int row = DialogLists::FirstSelectedRow(*ProjectList);
  if (row < 0) return;
  // Offers the old name fully selected, so typing replaces it while a small change can start from
  // it.
  ProjectName->setText(fromAnsi(TORVE1::LeftOf(toAnsi(ProjectList->item(row)->text()), kEntrySeparator)));
  ProjectName->selectAll();
  if (!loading_) ProjectName->setFocus();
}

void RenProject::Command1_Click() {
  const int row = DialogLists::FirstSelectedRow(*ProjectList);
  if (row >= 0) {
    const QString entry = ProjectList->item(row)->text();
    // Both names are lowered, as the list shows lower-case text; the comparison with ProjectName
    // further down lowers its side as well.
    const std::string oldName = TORVE1::LowerName(TORVE1::LeftOf(toAnsi(entry), kEntrySeparator));
    const std::string newName = TORVE1::LowerName(TORVE1::Trim(toAnsi(ProjectName->text())));
    if (newName.empty()) {
      message(QStringLiteral("Projectname must be set"));
    } else if (!TORVE1::FileExists(TORVE1::ProjectsLibPath())) {
      message(QStringLiteral("Projectfile does not exist"));
    } else if (TORVE1::ProjectListed(newName)) {
      message(QStringLiteral("A project with the same name already exist"));
    } else if (refuseUnsafeName(newName, /*folderName=*/false)) {
      // told by refuseUnsafeName
    } else if (ShownToUser() && (TORVE1::IsReservedProject(oldName) || TORVE1::IsReservedProject(newName))) {
      message(QStringLiteral("The name %1 is the base project's, which start-up opens; it can be neither given nor "
                             "taken away")
                  .arg(QString::fromLatin1(TORVE1::kBaseProject)));
    } else {
      // Only the listed name changes; the folder stays. Renaming "alfa - villa" to "beta" gives
      // "beta - villa", so the new name is checked as a name and not as a folder.
      const auto result = TORVE1::RenameProject(oldName, newName);
      if (result.ok()) {
        // Keeps the open project current under its new name. ProjectPath needs no change because
        // the folder is the same.
        if (TORVE1::LowerName(TORVE1::ProjectName) == oldName) TORVE1::ProjectName = newName;
        ProjectList->item(row)->setText(fromAnsi(newName + std::string(kEntrySeparator) +
                                                 TORVE1::LowerName(entryFolder(entry))));
      }
      // On failure the entry and the globals keep the old name, and the reason is shown.
      reportProblems(result);
    }
  }
  Unload();
}

void RenProject::Command2_Click() { Unload(); }
