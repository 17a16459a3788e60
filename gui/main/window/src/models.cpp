/*
 * Moves models, each a folder of files with a line in a Cases.Lib list, between the project
 * folder, the working case and a backup folder under the home directory. The backup handlers set
 * Models::BackupSourcePath before they call anything else, since the existence checks and the
 * copying read it. Fetching runs through Models::FetchModel, called by the CopyCase2 dialog or,
 * when no one is there to choose, by FetchFirstModel; both give a FetchOutcome that ShowMessages
 * turns into text. After a fetch, StartForm reads the element table and the state file again so
 * that the menu marks fit the case now in place.
 */
#include "window/models.h"

#include "window/startform.h"

#include "climate/site.h"
#include "foundation/casedialogs.h"
#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "foundation/steptrap.h"
#include "model/surface.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "run/thermload.h"
#include "shading/awning_pv.h"
#include "window/startup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* kNoModels = "Det finns inga modeller, avbryts";

void noModelsMessage() { Dialogs::MsgBox(QString::fromUtf8(kNoModels), Dialogs::vbOKOnly, QString()); }

// The names of the models of a list file that can be used as folder names
// in the list's folder and in `otherFolder` (where they are copied to or
// from): TORVE1::FolderNameProblem passes them in both.
std::vector<std::string> modelNames(const fs::path& listFile, const fs::path& otherFolder) {
  std::vector<std::string> names;
  for (const auto& line : Models::ModelLines(listFile)) {
    const std::string name = Models::ModelNameOfLine(line);
    // A name refused in either folder is left out altogether, so copying and deleting never act on
    // a path built from it. The model folders lie beside their list, which is why the list's
    // parent folder is the first one checked.
    if (!TORVE1::FolderNameProblem(name, listFile.parent_path().string()) &&
        !TORVE1::FolderNameProblem(name, otherFolder.string()))
      names.push_back(name);
  }
  return names;
}

// The list files hold CP1252 bytes while paths are built here from UTF-8. Without the conversion a
// name with "ä" would carry the byte E4 instead of C3 A4 and would point to a different folder.
fs::path asPath(const std::string& cp1252Name) { return fs::path(platform::fromCp1252(cp1252Name).toStdString()); }

// Copies the ordinary, not hidden files of one folder into another (made
// when missing); failures are skipped.
void copyFiles(const fs::path& from, const fs::path& to) {
  // The error_code overloads keep a failure from throwing. The value itself is not read, so the
  // loop goes on with the next file.
  std::error_code error;
  fs::create_directories(to, error);
  for (const auto& file : platform::listFolder(from, "*", platform::EntryKind::Files)) {
    const std::string name = file.filename().string();
    if (name.empty() || name.front() == '.') continue;
    // A link is passed over rather than followed, so what it points to outside the folder is not
    // copied in.
    if (fs::is_symlink(file, error)) continue;
    TORVE1::CopyFileReplacing(file, platform::resolveForWrite(to / name));
  }
}

void copyList(const fs::path& from, const fs::path& to) {
  TORVE1::CopyFileReplacing(from, to);
}

// Copies a file of the project over another when the source exists; false,
// after a message naming the files, when the copy failed.
bool copyIfPresent(const fs::path& source, const fs::path& target) {
  // A missing source counts as success and leaves the target as it is. A caller that needs to know
  // that a copy was really made has to test for the source first, as fetchModel does.
  if (!TORVE1::FileExists(source)) return true;
  TORVE1::StoreResult copied;
  // The dereference relies on the existence check above.
  copied.add(TORVE1::CopyFileReplacing(*platform::resolve(source), platform::resolveForWrite(target)));
  if (copied.ok()) return true;
  Dialogs::MsgBox(QString::fromStdString(copied.message()), Dialogs::vbExclamation);
  return false;
}

// A path that resolves to nothing and a removal that fails are both passed over in silence, so
// callers need not check that the file is there.
void removeFile(const fs::path& path) {
  if (const auto found = platform::resolve(path)) {
    std::error_code ignored;
    fs::remove(*found, ignored);
  }
}

}  // namespace

// ---- Backup -----------------------------------------------------------------------

fs::path Models::BackupFolder() {
  const char* home = std::getenv("HOME");
  // With HOME set to /home/user this gives /home/user/Backup_Corvane_Models. When HOME is unset or
  // empty the folder is taken from the current directory instead.
  return fs::path(home && *home ? home : ".") / "Backup_Corvane_Models";
}

// The name is the trimmed text before the first dash: "Villa1 - South wall" gives "Villa1". A line
// without a dash is taken whole.
std::string Models::ModelNameOfLine(std::string_view line) {
  const auto dash = line.find('-');
  return TORVE1::Trim(dash == std::string_view::npos ? line : line.substr(0, dash));
}

// The two working names are compared in lower case, so "BASE1 - Start" is no model line either.
// Blank lines are refused as well.
bool Models::IsModelLine(std::string_view line) {
  const std::string name = TORVE1::LowerName(ModelNameOfLine(line));
  if (TORVE1::Trim(line).empty()) return false;
  return name != "base1" && name != "temporar";
}

std::vector<std::string> Models::ModelLines(const fs::path& listFile) {
  std::vector<std::string> lines;
  const auto content = platform::readFile(listFile);
  // A list that cannot be read gives the same empty result as a list without models, and
  // ModelsExist and BackupExist take both to mean that there are none.
  if (!content) return lines;
  for (const auto& line : platform::splitLines(*content)) {
    const std::string trimmed = TORVE1::Trim(line);
    if (IsModelLine(trimmed)) lines.push_back(trimmed);
  }
  return lines;
}

bool Models::ModelsExist() { return !ModelLines(fs::path(BackupSourcePath) / "Cases.Lib").empty(); }
bool Models::BackupExist() { return !ModelLines(BackupFolder() / "Cases.Lib").empty(); }

void Models::DeleteBackup() {
  const fs::path list = BackupFolder() / "Cases.Lib";
  if (!TORVE1::FileExists(list)) return;
  // The names come from the list itself, so they have to be read before it is removed.
  const auto names = modelNames(list, BackupFolder());
  removeFile(list);
  for (const auto& name : names) {
    const fs::path folder = BackupFolder() / asPath(name);
    // The files go first because fs::remove does not take a folder that still has something in it.
    // A folder with a subfolder therefore stays.
    for (const auto& file : platform::listFolder(folder, "*", platform::EntryKind::Files)) {
      std::error_code ignored;
      fs::remove(file, ignored);
    }
    std::error_code ignored;
    fs::remove(platform::resolve(folder).value_or(folder), ignored);  // only when empty
  }
}

// Files of the same name are replaced in the backup, but nothing else there is removed.
// Skapa_Click therefore runs DeleteBackup first, so that files of models no longer in the project
// do not linger among the new ones.
void Models::CreateBackup() {
  const fs::path list = fs::path(BackupSourcePath) / "Cases.Lib";
  // Leaving here also guards the dereference of the resolved list further down.
  if (!TORVE1::FileExists(list)) {
    noModelsMessage();
    return;
  }
  const auto names = modelNames(list, BackupFolder());
  std::error_code ignored;
  fs::create_directories(BackupFolder(), ignored);
  copyList(*platform::resolve(list), platform::resolveForWrite(BackupFolder() / "Cases.Lib"));
  for (const auto& name : names) {
    // When the folder does not resolve, the path is used as the list spells it.
    const fs::path source = platform::resolve(fs::path(BackupSourcePath) / asPath(name))
                                .value_or(fs::path(BackupSourcePath) / asPath(name));
    copyFiles(source, platform::resolveForWrite(BackupFolder() / asPath(name)));
  }
}

// Does the steps of CreateBackup in the other direction. The project's Cases.Lib is replaced as a
// whole by the backup's list and not merged with it, so Hämta_Click comes here only when the
// project lists no models.
void Models::RestoreBackup() {
  const fs::path list = BackupFolder() / "Cases.Lib";
  if (!TORVE1::FileExists(list)) {
    noModelsMessage();
    return;
  }
  const auto names = modelNames(list, BackupSourcePath);
  copyList(*platform::resolve(list), platform::resolveForWrite(fs::path(BackupSourcePath) / "Cases.Lib"));
  for (const auto& name : names) {
    const fs::path source = platform::resolve(BackupFolder() / asPath(name)).value_or(BackupFolder() / asPath(name));
    copyFiles(source, platform::resolveForWrite(fs::path(BackupSourcePath) / asPath(name)));
  }
}

std::vector<std::string> Models::SortedModelEntries() {
  // The texts as the dialog's list holds them, in its order.
  std::vector<QString> shown;
  for (const std::string& entry : Shade::ModelListEntries()) shown.push_back(platform::fromCp1252(entry));
  // The order is that of UTF-16 code units, which can differ from the order of the CP1252 bytes:
  // the euro sign is byte 80, before "é" at E9, but U+20AC comes after U+00E9. Hence the texts are
  // decoded before sorting and encoded again afterwards.
  std::stable_sort(shown.begin(), shown.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
  std::vector<std::string> entries;
  for (const QString& text : shown) entries.push_back(platform::toCp1252(text));
  return entries;
}

// The outcome keeps the cases apart: nothing set when there is no entry, refusedText when the
// target name is turned down, and attempted together with the store result when a copy was tried.
// The refusals come before anything is copied, so the working case is untouched by them.
Models::FetchOutcome Models::FetchModel(const std::optional<std::string>& entry, const std::string& target,
                                        const std::string& headline) {
  FetchOutcome outcome;
  // Nothing to fetch leaves the working case as it is.
  if (!entry) return outcome;
  const std::string name = TORVE1::Trim(target);
  if (name.empty()) {
    outcome.refusedText = 253;
    return outcome;
  }
  // The name has to pass both as a case name and as the name of a folder inside the project.
  if (!TORVE1::CheckCaseName(name) || TORVE1::FolderNameProblem(name, TORVE1::ProjectPath)) {
    outcome.refusedText = 252;
    return outcome;
  }
  // The model's name is the part of the entry before " -", so "Villa1 - South wall" gives
  // "Villa1". If that part is empty, the whole entry serves as the name.
  std::string source = TORVE1::Trim(TORVE1::LeftOf(*entry, " -"));
  if (source.empty()) source = TORVE1::Trim(*entry);

  // The working case is replaced only once every file of the model is
  // copied; the project's Walls.Lib and DLLInput.dat become the model's with
  // it. A fetch that cannot be done whole names the file and leaves all of
  // them as they were.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  outcome.fetched = TORVE1::FetchCaseFolder(source, name, headline);
  // Qt stacks override cursors, so this has to match the call above. A return placed between the
  // two would leave the wait cursor on.
  QApplication::restoreOverrideCursor();
  // Set for a failed fetch too: it says that a copy was tried, while the store result says how it
  // went.
  outcome.attempted = true;
  return outcome;
}

// Takes the entry that sorts first, matching row 0 that CopyCase2 selects in its sorted list.
// Without entries the outcome stays at its defaults and ShowMessages has nothing to tell.
Models::FetchOutcome Models::FetchFirstModel(const std::string& target) {
  const std::vector<std::string> entries = SortedModelEntries();
  if (entries.empty()) return {};
  return FetchModel(entries.front(), target, std::string());
}

// Shows at most one message. A fetch that went well and a call without an entry pass silently.
void Models::ShowMessages(const FetchOutcome& outcome) {
  const QString title = Shade::LookupText(45, "Hämta");
  if (outcome.refusedText == 253)
    Dialogs::MsgBox(Shade::LookupText(253, "Ange ett namn"), Dialogs::vbExclamation, title);
  else if (outcome.refusedText == 252)
    Dialogs::MsgBox(Shade::LookupText(252, "Namnet får inte innehålla blanktecken eller punkt"), Dialogs::vbExclamation,
                    title);
  else if (outcome.attempted && !outcome.fetched.ok())
    Dialogs::MsgBox(Shade::LookupText(1178, "The model was not fetched whole:") + QStringLiteral("\r") +
                        QString::fromStdString(outcome.fetched.message()),
                    Dialogs::vbExclamation, title);
}

void StartForm::Skapa_Click() {
  Models::BackupSourcePath = TORVE1::ProjectPath;
  const QString title = Shade::LookupText(406, "Backup");
  // The old backup is dropped only once the project is known to have models to put in its place. A
  // project without models leaves the earlier backup alone.
  if (Models::ModelsExist()) {
    Models::DeleteBackup();
    Models::CreateBackup();
    Dialogs::MsgBox(Shade::LookupText(401, "Backup av modellerna är gjord"), Dialogs::vbOKOnly + Dialogs::vbInformation, title);
  } else {
    Dialogs::MsgBox(Shade::LookupText(402, "Det finns inga modeller att göra backup av"), Dialogs::vbOKOnly, title);
  }
}

void StartForm::Hämta_Click() {
  Models::BackupSourcePath = TORVE1::ProjectPath;
  const QString title = Shade::LookupText(406, "Backup");
  if (Models::ModelsExist()) {
    Dialogs::MsgBox(Shade::LookupText(405, "Det finns redan modeller, backupen hämtas inte"), Dialogs::vbOKOnly, title);
  } else if (Models::BackupExist()) {
    Models::RestoreBackup();
    Models::DeleteBackup();
    Dialogs::MsgBox(Shade::LookupText(403, "Modellerna är återställda från backupen"), Dialogs::vbOKOnly + Dialogs::vbInformation,
                    title);
  } else {
    Dialogs::MsgBox(Shade::LookupText(404, "Det finns ingen backup"), Dialogs::vbOKOnly, title);
  }
}

// ---- Save, fetch and delete -----------------------------------------------------------

void StartForm::M_SparaSystemFile_Click() {
  StepTrap::Guard(Shade::LookupText(1199, "Saving a model").toStdString(), [this] { saveModel(); });
}

void StartForm::M_HamtaSystemFile_Click() {
  StepTrap::Guard(Shade::LookupText(1198, "Fetching a model").toStdString(), [this] { fetchModel(); });
}

void StartForm::saveModel() {
  // The active control file and the snapshot are put in the case folder before the dialog opens,
  // so that they are there when the case is copied. If the control file cannot be copied, its
  // message has been shown and the saving goes on.
  copyIfPresent(fs::path(TORVE1::SchedulesSelected) / "Control.dat", fs::path(TORVE1::CasePath) / "Control.dat");
  WriteSolarShadingIndex();

  CopyCase& dialog = CopyCase::Load();
  dialog.SelectSource("temporar");
  dialog.CaseName->setText(QString());
  CopyCase::ShowDialog();
  CopyCase::Unload();

  // The working case is opened again whatever was done in the dialog, cancelling included.
  OpenCase::OpenByName("temporar");
  OpenCase::Unload();
}

void StartForm::fetchModel() {
  // 1 to 4: the model forms go, the working case's snapshot too; the dialog.
  Shade::UnloadModelForms();
  // With the old snapshot gone, one found further down came with the fetched model. A leftover
  // would otherwise put the previous case's products into the project library.
  removeFile(fs::path(TORVE1::CasePath) / "SolarShadingIndex.dat");
  if (TORVE1::IsEditionMode()) {
    // No one to choose: the model the dialog preselects.
    Models::ShowMessages(Models::FetchFirstModel(TORVE1::kWorkingCase));
  } else {
    CopyCase2& dialog = CopyCase2::Load();
    // The name box is hidden in the dialog, so the target is set from here. It has to follow Load,
    // as the constructor fills the box with a text of its own.
    dialog.CaseName->setText(QString::fromLatin1(TORVE1::kWorkingCase));
    CopyCase2::ShowDialog();
  }

  // 5, 6: the model's control file and snapshot become the active ones.
  const fs::path caseControl = fs::path(TORVE1::CasePath) / "Control.dat";
  // The existence test comes first because copyIfPresent also answers true for a missing source.
  // The case's file is removed only after a good copy, so a failed one leaves it where it was.
  if (TORVE1::FileExists(caseControl) && copyIfPresent(caseControl, fs::path(TORVE1::SchedulesSelected) / "Control.dat"))
    removeFile(caseControl);
  {
    const StepTrap::Reading reading(fs::path(TORVE1::CasePath) / "SolarShadingIndex.dat");
    HämtaSolarShadingLine();
  }

  // 7 to 9: which exterior devices the element table holds.
  Surface& surface = Surface::Load();
  auto has = [&](const char* name) { return Shade::FindListIndex(*surface.SurfList, QString::fromLatin1(name)) >= 0; };
  // The answers are kept as plain values because the list they are read from goes away when the
  // form is unloaded below.
  const bool awning = has("XAwnup"), armAwning = has("XAAwnup"), italian = has("XIAwnup"), facade = has("XFacve"),
             fixed = has("XFixve"), screen = has("XScree"), pv = has("XPVup");
  GetWSSTATE();
  if (PaneCount > 1) MainMenus::SetEnabled("ShadeBetween", true);
  // The shutter is known from the state file and not from the element table. Kind 7 means a
  // shutter in the exterior position only; in the other two positions the table further down gives
  // it the unattached entries.
  const bool shutter = Devices[0].kind == 7 && Devices[0].position == 1;
  Surface::Unload();

  // 10: the exterior entries; the last finding wins.
  static constexpr std::initializer_list<const char*> kExterior = {
      "mnuAwning", "mnuItalianAwning", "mnuFacadeVenetBlind", "mnuOverhang", "mnuExtScreen", "mnuextPV",
      "mnuextShutter"};
  MainMenus::SetChecked(kExterior, false);
  // Clears the whole group before marking one entry, so of several calls the last one shows: with
  // both the overhang and the PV awning found, the mark ends on mnuextPV. A null entry just clears
  // the group.
  auto only = [](const char* entry) {
    MainMenus::SetChecked(kExterior, false);
    if (entry) MainMenus::SetChecked(entry, true);
  };
  if (awning) only("mnuAwning");
  if (armAwning) only(nullptr);
  if (italian) only("mnuItalianAwning");
  if (facade) only("mnuFacadeVenetBlind");
  if (fixed) only("mnuOverhang");
  if (shutter) only("mnuextShutter");
  if (screen) only("mnuExtScreen");
  if (pv) only("mnuextPV");

  // 11: the PV awning's elements, state line and shading library are built
  // again for the fetched case from what the form's opening reads back.
  if (pv) PvAwning::RebuildOnCase();

  // 12, 13: the between-pane and interior entries from the state file.
  MainMenus::SetChecked({"BeVenetianBlind", "mnuBeScreen", "mnuBeBlind", "mnuBeUnattached", "mnuBeSolarFilmOnGlas",
                         "mnuIPlisseGardin", "mnuInVenetBlind", "mnuInScreen", "mnuInBlind", "mnuInUnattached",
                         "mnuInPlisseGardin", "mnuInSolarfilOnGlas"},
                        false);
  // Read a second time because the step before may have written the device's state line anew.
  GetWSSTATE();
  struct Row {
    int kind;
    const char* between;
    const char* inside;
  };
  // Pairs a device kind with its entry between the panes and its entry on the inside. Kind 3 marks
  // BeVenetianBlind in position 2 and mnuInVenetBlind in position 3; a kind without a row marks
  // nothing.
  static constexpr Row kRows[] = {{3, "BeVenetianBlind", "mnuInVenetBlind"},   {5, "mnuBeScreen", "mnuInScreen"},
                                  {6, "mnuBeBlind", "mnuInBlind"},             {7, "mnuBeUnattached", "mnuInUnattached"},
                                  {8, "mnuIPlisseGardin", "mnuInPlisseGardin"}, {9, "mnuBeSolarFilmOnGlas", "mnuInSolarfilOnGlas"}};
  // Positions count from 1 and the array from 0, so position 2 is Devices[1]. Position 1 has been
  // dealt with among the exterior entries.
  for (int position = 2; position <= 3; ++position) {
    const WSState::DeviceRecord& device = Devices[static_cast<std::size_t>(position - 1)];
    if (device.productId <= 0) continue;
    for (const Row& row : kRows)
      if (row.kind == device.kind) MainMenus::SetChecked(position == 2 ? row.between : row.inside, true);
  }

  // 14: devices whose products are gone are removed.
  CheckCorvaneLib();
}

void StartForm::M_TaBortSystemFile_Click() { DelCase::ShowDialog(); }

// ---- CopyCase2 ----------------------------------------------------------------------

CopyCase2::CopyCase2() {
  setObjectName(QStringLiteral("CopyCase2"));
  // Asking for the title alone leaves the title bar without a close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Namn "), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  CaseList = new QListWidget(this);
  CaseList->setObjectName(QStringLiteral("CaseList"));
  CaseList->setSortingEnabled(true);
  Command1 = new QPushButton(QStringLiteral("&Hämta"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command2 = new QPushButton(QStringLiteral("&Avbryt"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  CaseName = new QLineEdit(QStringLiteral("CaseName"), this);
  CaseName->setObjectName(QStringLiteral("CaseName"));
  // Qt cuts a text set from code to this length as well; "temporar" just fits with its 8 letters.
  CaseName->setMaxLength(8);
  CaseName->hide();
  Headline = new QLineEdit(QStringLiteral("Headline"), this);
  Headline->setObjectName(QStringLiteral("Headline"));
  Headline->setMaxLength(30);
  Headline->hide();
  layout->addWidget(Label1);
  layout->addWidget(CaseList);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  layout->addLayout(buttons);
  layout->addWidget(CaseName);
  layout->addWidget(Headline);
  // Bound to the selection and not to a mouse click, so the keyboard and the selection made in
  // Form_Load run the handler too.
  connect(CaseList, &QListWidget::itemSelectionChanged, this, [this] { CaseList_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void CopyCase2::Form_Load() {
  Dialogs::SetTitle(*this, Shade::LookupText(6, "Hämta modell"));
  Label1->setText(Shade::LookupText(47, "Namn "));
  Command1->setText(Shade::LookupText(45, "&Hämta"));
  Command2->setText(Shade::LookupText(42, "&Avbryt"));
  Shade::FillModelList(*CaseList);
  if (CaseList->count() == 0) {
    Command1->setEnabled(false);
  } else {
    CaseList->setCurrentRow(0);
    CaseList->item(0)->setSelected(true);
  }
  // Selecting row 0 has already put that model's name here through CaseList_Click. Clearing it
  // leaves the headline empty until another row is picked, just as FetchFirstModel passes an empty
  // one.
  Headline->setText(QString());
}

void CopyCase2::Form_Shown() { DialogLists::ReportRefusedLines(TORVE1::ReadCasesLib().refused); }

void CopyCase2::CaseList_Click() {
  const auto selected = CaseList->selectedItems();
  if (selected.isEmpty()) return;
  Headline->setText(QString::fromStdString(
      TORVE1::Trim(TORVE1::LeftOf(platform::toCp1252(selected.front()->text()), " -"))));
}

void CopyCase2::Command1_Click() {
  const auto selected = CaseList->selectedItems();
  std::optional<std::string> entry;
  // Without a selection the optional stays empty, and FetchModel then does nothing.
  if (!selected.isEmpty()) entry = platform::toCp1252(selected.front()->text());
  const Models::FetchOutcome outcome =
      Models::FetchModel(entry, platform::toCp1252(CaseName->text()), platform::toCp1252(Headline->text()));
  // A refused name leaves the boxes as they are; they are cleared after a try, whether it went
  // well or not.
  if (outcome.attempted) {
    CaseName->setText(QString());
    Headline->setText(QString());
  }
  Models::ShowMessages(outcome);
  Unload();
}

void CopyCase2::Command2_Click() { Unload(); }
