/*
 * Fills a settings dialog from the TORVE1 globals and, on OK, writes its boxes back and rebuilds
 * the working case. Control runs from Command1_Click through confirm to rebuildWorkingState and
 * chooseClimate, and a step that fails ends the chain there. The steps pass results on mainly
 * through shared state, namely the process's current folder and the paths held in TORVE1, so their
 * order matters. The climate functions in namespace Shade use no form: they work from their
 * arguments and a folder listing.
 */
#include "setup/sysinit.h"

#include "climate/moveclimaticfiles.h"
#include "climate/site.h"
#include "climate/siteinput.h"
#include "foundation/casedialogs.h"
#include "foundation/casestore.h"
#include "foundation/controlfiles.h"
#include "foundation/dialogs.h"
#include "foundation/dllinput.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/mainmenus.h"
#include "foundation/projectdialogs.h"
#include "foundation/settings.h"
#include "foundation/steptrap.h"
#include "foundation/wsstate.h"
#include "model/windtypes.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/registry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;
using namespace FormWidgets;

namespace {

const QString kMessageTitle = QStringLiteral("MESSAGE");
const QString kTimestepEntry = QStringLiteral("2") + QStringLiteral("-New coeff. each timestep");
const QString kIterationEntry = QStringLiteral("4-New coeff. each iteration");

// LoadSettings puts its accuracy level into the dialog's accuracy box.
const bool kAccuracyHookInstalled = [] {
  // The constant exists for the sake of this assignment: its initialiser runs during static
  // initialisation, so the hook is in place without anybody calling a set-up function.
  TORVE1::SetAccuracyBoxText = [](const std::string& text) {
    SysInit::Form::Load().Combo1->setEditText(QString::fromStdString(text));
  };
  return true;
}();

// An empty table text counts as missing and gives way to the fallback. The fallback is decoded as
// UTF-8 because captions such as "Språk" hold letters outside ASCII.
QString languageText(int number, const char* fallback) {
  const QString text = TORVE1::GetText(TORVE1::LanguageIndex, number);
  return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

void message(const QString& text) { Dialogs::MsgBox(text, Dialogs::vbExclamation, kMessageTitle); }
void message(const std::string& text) { message(QString::fromStdString(text)); }

std::string boxPath(const QLineEdit& box) { return box.text().toStdString(); }

// Makes an existing folder (found whatever its letter case) the current
// folder; false when there is none or it cannot be entered.
bool enterFolder(const std::string& folder) {
  // Entering is also how the callers test that a folder exists, so a successful call has the side
  // effect of moving the whole process there. The error_code overloads turn a file system failure
  // into false instead of an exception.
  if (folder.empty()) return false;
  const auto found = platform::resolve(folder);
  std::error_code error;
  if (!found || !fs::is_directory(*found, error)) return false;
  fs::current_path(*found, error);
  return !error;
}

QComboBox* makeHiddenDrive(QDialog& form, const char* name) {
  auto* drive = new QComboBox(&form);
  drive->setObjectName(QString::fromLatin1(name));
  // Hidden explicitly, because a child widget that was never hidden would appear together with its
  // parent. The form is the parent and so owns the box.
  drive->setVisible(false);
  return drive;
}

QLineEdit* makePathBox(QDialog& form, const char* name) {
  auto* box = new QLineEdit(&form);
  box->setObjectName(QString::fromLatin1(name));
  // Read-only stops typing but not setText, so the path changes only through code such as
  // Dir2_Change and Dir3_Change.
  box->setReadOnly(true);
  box->setMinimumWidth(360);
  return box;
}

QGroupBox* makeFrame(QDialog& form, const char* name) {
  auto* frame = new QGroupBox(&form);
  frame->setObjectName(QString::fromLatin1(name));
  return frame;
}

}  // namespace

namespace Shade {

std::optional<std::string> ChooseClimateFile(const std::vector<std::string>& names) {
  if (names.empty()) return std::nullopt;
  // Starting at 1 means a first name that matches still loses to a later match: "Stockholm1.CLI",
  // "Stockholm2.CLI" gives the second. With "Lund.CLI", "Malmo.CLI" nothing matches and the first
  // is returned.
  for (std::size_t i = 1; i < names.size(); ++i) {
    std::string lower = names[i];
    // Lowers A to Z only, independent of the locale; other bytes stay as they are. The copy serves
    // the comparison alone, and the name is returned in its own spelling.
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lower.find("stockholm") != std::string::npos) return names[i];
  }
  return names.front();
}

std::string FillClimateText(const std::string& climateText, const std::string& systemFolder,
                            const std::optional<std::string>& fileName) {
  std::string filled;
  filled.reserve(climateText.size() + systemFolder.size());
  // The position moves past a whole placeholder or past one character, and what was appended is
  // never looked at again. "YYYY" with the folder "/p" therefore gives "/pY".
  for (std::size_t at = 0; at < climateText.size();) {
    const std::string_view rest = std::string_view(climateText).substr(at);
    if (rest.starts_with("YYY")) {
      filled += systemFolder;
      at += 3;
    } else if (fileName && rest.starts_with("ZZZ")) {
      filled += *fileName;
      at += 3;
    } else {
      filled += climateText[at++];
    }
  }
  return filled;
}

// With "YYY\climate\ZZZ" and the system path "/opt/prog", the folder listed is
// "/opt/prog/climate/", and if "Lund.CLI" is picked there the result is
// "/opt/prog/climate/Lund.CLI". A text that names its file outright, with no "ZZZ", keeps that
// name; the listing then only decides whether the folder holds a climate file at all.
ClimateChoice ChooseClimatePath(const std::string& climateText, const std::string& systemPath) {
  auto forwardSlashes = [](std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
  };
  const std::string written = forwardSlashes(climateText);
  const std::string systemFolder = forwardSlashes(TORVE1::Trim(systemPath));
  const std::string listed = FillClimateText(written, systemFolder);
  ClimateChoice choice;
  const auto cut = listed.find_last_of('/');
  // The slash stays in the folder. A text without a slash leaves the folder empty, and the current
  // folder is listed in its place.
  choice.folder = cut == std::string::npos ? std::string() : listed.substr(0, cut + 1);
  std::vector<std::string> names;
  for (const auto& file : platform::listFolder(choice.folder.empty() ? std::string(".") : choice.folder, "*.CLI",
                                               platform::EntryKind::Files))
    names.push_back(file.filename().string());
  if (const auto chosen = ChooseClimateFile(names))
    choice.climate = FillClimateText(written, systemFolder, TORVE1::Trim(*chosen));
  return choice;
}

}  // namespace Shade

namespace SysInit {

// The captions set here are starting values; Form_Load replaces most of them from the language
// table once the form is loaded.
Form::Form() {
  setUpFrame(*this, "SysInit", QStringLiteral("SYSTEM-DATA"));
  Label1 = makeLabel(*this, "Label1", QStringLiteral("Programkatalog"));
  Drive2 = makeHiddenDrive(*this, "Drive2");
  SysPath = makePathBox(*this, "SysPath");
  Dir2 = makeButton(*this, "Dir2", QStringLiteral("..."));
  Label3 = makeLabel(*this, "Label3", QStringLiteral("Projektkatalog"));
  Drive3 = makeHiddenDrive(*this, "Drive3");
  LocalPath = makePathBox(*this, "LocalPath");
  Dir3 = makeButton(*this, "Dir3", QStringLiteral("..."));
  Language = makeFrame(*this, "Language");
  Lan_Comb = new QComboBox(Language);
  Lan_Comb->setObjectName(QStringLiteral("Lan_Comb"));
  (new QHBoxLayout(Language))->addWidget(Lan_Comb);
  Frame1 = makeFrame(*this, "Frame1");
  Label2 = new QLabel(Frame1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setEnabled(false);
  (new QHBoxLayout(Frame1))->addWidget(Label2);
  label5 = makeLabel(*this, "label5", QStringLiteral("Noggrannhetsnivå"));
  label5->setVisible(false);
  // Although hidden and disabled, this box carries data: the settings hook and Form_Load write its
  // text, and confirm hands that text to SaveSettings.
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  Combo1->setVisible(false);
  Combo1->setEnabled(false);
  Label4 = makeLabel(*this, "Label4", QString());
  Command1 = makeButton(*this, "Command1", QStringLiteral("&Välj"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Avbryt"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  Command1->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(Label1, 0, 0, 1, 2);
  grid->addWidget(SysPath, 1, 0);
  grid->addWidget(Dir2, 1, 1);
  grid->addWidget(Label3, 2, 0, 1, 2);
  grid->addWidget(LocalPath, 3, 0);
  grid->addWidget(Dir3, 3, 1);
  grid->addWidget(Language, 4, 0, 1, 2);
  grid->addWidget(Frame1, 5, 0, 1, 2);
  grid->addWidget(label5, 6, 0);
  grid->addWidget(Combo1, 6, 1);
  grid->addWidget(Label4, 7, 0, 1, 2);
  grid->addLayout(buttonRow(Command1, Command2, Command3), 8, 0, 1, 2);
  finishLayout(*this, grid);

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Dir2, &QPushButton::clicked, this, [this] { Dir2_Change(); });
  connect(Dir3, &QPushButton::clicked, this, [this] { Dir3_Change(); });
}

// Expects the TORVE1 settings to be filled in already, as the boxes are only a copy of them. Later
// edits stay in the boxes until OK.
void Form::Form_Load() {
  TORVE1::PlaceForm(*this);
  SysPath->setText(QString::fromStdString(TORVE1::SystemPath));
  LocalPath->setText(QString::fromStdString(TORVE1::LocalPath));
  Label2->setText(TORVE1::DecimalFlag == 1 ? languageText(235, "Decimalkomma") + QStringLiteral(" (,)")
                                           : languageText(236, "Decimalpunkt") + QStringLiteral(" (.)"));
  Frame1->setToolTip(TORVE1::GetText(TORVE1::LanguageIndex, 358));
  Dialogs::SetTitle(*this, languageText(3, "SYSTEM-DATA"));

  // The box keeps its text while its two entries are added.
  const QString accuracy = TORVE1::AccuracyLevel == "2"   ? QStringLiteral("2") + TORVE1::GetText(TORVE1::LanguageIndex, 245)
                           : TORVE1::AccuracyLevel == "4" ? kIterationEntry
                                                          : Combo1->currentText();
  // Adding the first entry to an empty QComboBox selects it and overwrites the edit text, and
  // clearing the index empties it. The text is therefore worked out before these lines and put
  // back after them.
  Combo1->addItem(kTimestepEntry);
  Combo1->addItem(kIterationEntry);
  Combo1->setCurrentIndex(-1);
  Combo1->setEditText(accuracy);

  Language->setTitle(languageText(234, "Språk"));
  Lan_Comb->addItem(QStringLiteral("Svenska"));
  Lan_Comb->addItem(QStringLiteral("English"));
  // LanguageIndex counts from 1 and the list from 0, so 2 selects "English" at index 1. A value
  // outside the list, such as 0 or 3, selects nothing.
  const int selected = TORVE1::LanguageIndex - 1;
  Lan_Comb->setCurrentIndex(selected >= 0 && selected < Lan_Comb->count() ? selected : -1);

  Label1->setText(languageText(37, "Programkatalog"));
  Label3->setText(languageText(38, "Projektkatalog"));
  label5->setText(languageText(39, "Noggrannhetsnivå"));
  Frame1->setTitle(languageText(40, "Decimaltecken"));
  Command1->setText(languageText(246, "&Välj"));
  Command2->setText(languageText(42, "&Avbryt"));
  Command3->setText(languageText(13, "&Help"));
  Command3->setEnabled(true);
}

// Takes the folder from the global and not from the box, so a folder that was picked but never
// confirmed is not entered.
void Form::Form_Unload() { enterFolder(TORVE1::Trim(TORVE1::LocalPath)); }

// Hides the base class's Unload so that callers naming Form get the folder step first. Going
// straight to the base would skip it.
void Form::Unload() {
  if (Form* form = Loaded()) form->Form_Unload();
  LoadedForm<Form>::Unload();
}

void Form::Command2_Click() { Unload(); }

void Form::Command3_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12171);
}

void Form::Dir2_Change() {
  const QString chosen = Dialogs::seam().folderName(Label1->text(), SysPath->text());
  // An empty answer means no folder was chosen and leaves the box as it was.
  if (!chosen.isEmpty()) SysPath->setText(chosen);
}

void Form::Dir3_Change() {
  const QString chosen = Dialogs::seam().folderName(Label3->text(), LocalPath->text());
  if (!chosen.isEmpty()) LocalPath->setText(chosen);
}

// Each check enters the folder it tests, so the current folder wanders during the checks; the
// closing UseLocalFolder brings it back to the projects folder.
bool Form::ValidateFolders() {
  const std::string systemFolder = TORVE1::Trim(boxPath(*SysPath));
  const std::string localFolder = TORVE1::Trim(boxPath(*LocalPath));
  // The test for an empty box comes first, because otherwise "/ZIZOZAR" would be looked up at the
  // root of the file system.
  if (systemFolder.empty() || !enterFolder(systemFolder + "/ZIZOZAR")) {
    message(QStringLiteral("Program path does not exist"));
    return false;
  }
  // An empty projects box also lands here; if the user answers yes, MakeFolderPath refuses it with
  // its own message.
  if (!enterFolder(localFolder)) {
    const int answer = Dialogs::MsgBox(QStringLiteral("Data path does not exist, do you want to create the new data path   ") +
                                           QString::fromStdString(localFolder) + QStringLiteral(" ?"),
                                       Dialogs::vbYesNo, QStringLiteral("Message"));
    if (answer != Dialogs::vbYes) return false;
    return MakeFolderPath(localFolder) && UseLocalFolder();
  }
  if (!enterFolder(systemFolder + "/VEDORA")) {
    message(QStringLiteral("Thermal path does not exist"));
    return false;
  }
  return UseLocalFolder();
}

// For "/data/shade" the levels are "/", "/data" and "/data/shade", and each is created only if it
// is not yet a folder. Levels made before a failure are left in place.
bool Form::MakeFolderPath(const std::string& folder) {
  const fs::path target(TORVE1::Trim(folder));
  if (target.empty()) {
    message(QStringLiteral("No data path is given"));
    return false;
  }
  fs::path level;
  for (const auto& part : target) {
    // A trailing slash gives an empty last part when a path is iterated, which would add no level.
    if (part.empty()) continue;
    level = level.empty() ? part : platform::resolveForWrite(level / part);
    std::error_code error;
    if (!fs::is_directory(level, error)) {
      fs::create_directory(level, error);
      if (error || !fs::is_directory(level)) {
        message("The folder " + level.string() + " could not be created" +
                (error ? ": " + error.message() : std::string()));
        return false;
      }
    }
    fs::current_path(level, error);
  }
  return true;
}

bool Form::UseLocalFolder() {
  // From here on the global holds the new folder, although SaveSettings has not yet run.
  TORVE1::LocalPath = boxPath(*LocalPath);
  if (!enterFolder(TORVE1::Trim(TORVE1::LocalPath))) return false;
  MainMenus::SetEnabled({"M_OpenProject", "M_CopyProject", "M_DeleteProject", "M_RenameProject"},
                        TORVE1::FileExists(TORVE1::ProjectsLibPath()));
  return true;
}

void Form::Command1_Click() {
  // The trap catches what confirm throws. An ordinary failure does not reach it: confirm has then
  // dealt with it and simply returns.
  StepTrap::Guard(Shade::LookupText(1197, "The system data's OK").toStdString(), [this] { confirm(); });
}

void Form::confirm() {
  // 1, 2: the folders and the settings.
  if (!ValidateFolders()) return;
  std::string error;
  const TORVE1::SystemDataBoxes boxes{boxPath(*SysPath), boxPath(*LocalPath), Combo1->currentText().toStdString(),
                                      Lan_Comb->currentIndex()};
  if (!SaveSettings(boxes, &error)) {
    message(error);
    return;
  }

  // 3: the main window and the climate-file mover in the chosen language.
  MainMenus::ApplyCaptionTable(TORVE1::LanguageIndex);
  MoveClimaticFiles::Load().ApplyCaptions();

  // 4: project menus.
  MainMenus::SetEnabled("M_Project", true);
  if (TORVE1::FileExists(TORVE1::ProjectsLibPath())) {
    MainMenus::SetEnabled({"M_OpenProject", "M_CopyProject", "M_DeleteProject", "M_RenameProject"}, true);
  } else {
    // The item is only ever switched on here; when the library exists its state is left alone.
    MainMenus::SetEnabled("M_NewProject", true);
    MainMenus::SetEnabled({"M_OpenProject", "M_CopyProject", "M_DeleteProject", "M_RenameProject"}, false);
  }
  MainMenus::SetEnabled({"M_ThermalLoads", "M_Result", "M_Case", "M_Library", "M_MOdel", "M_Output"}, false);

  // 5 to 7: the settings again, the main window's start-up, the help file.
  {
    // Names the file to blame if loading throws. The inner block ends it before the start-up hook
    // runs, so a failure there is not put down to the settings file.
    const StepTrap::Reading reading(platform::registryFile());
    TORVE1::LoadSettings();
  }
  // The test is needed because calling an empty std::function throws, which would end the OK at
  // this point.
  if (StartUpHook) StartUpHook();
  TORVE1::ApplicationHelpFile = TORVE1::LibraryPath + "/help/CORVANE.CMH";

  // The result can be ignored: a step that returned false has already shown its message, and
  // nothing follows.
  rebuildWorkingState();
}

bool Form::rebuildWorkingState() {
  // 8 to 11: project shade, its parameter file, Temporar made from base1.
  std::optional<StepTrap::Reading> reading(std::in_place, TORVE1::ProjectsLibPath());
  if (!OpenProject::OpenByName(TORVE1::kBaseProject)) {
    message("The project " + std::string(TORVE1::kBaseProject) + " is not listed in " + TORVE1::ProjectsLibPath() +
            ", so the working case cannot be made.");
    return false;
  }
  std::string error;
  if (!Shade::WriteDefaultDllInput(&error)) {
    message(error);
    return false;
  }
  reading.emplace(TORVE1::CasesLibPath());
  const TORVE1::StoreResult copied = CopyCase::SaveCase(TORVE1::kBaseCase, TORVE1::kWorkingCase, " ");
  if (!copied.ok()) {
    message("The working case could not be made from " + std::string(TORVE1::kBaseCase) + ":\n" + copied.message());
    return false;
  }
  if (!OpenCase::OpenByName("temporar")) {
    message("The case temporar is not listed in " + TORVE1::CasesLibPath() + ".");
    return false;
  }

  // 12 to 14: menus, the working case's window state, the device menus.
  MainMenus::SetEnabled({"M_HelpInfo", "M_SparaSystemFile"}, true);
  reading.emplace(WSState::FilePath(TORVE1::CasePath));
  // A case without a state file skips the whole step and is no failure, because the second half is
  // not evaluated then. A result other than 0 from SaveWSSTATE is a failure.
  if (TORVE1::FileExists(WSState::FilePath(TORVE1::CasePath)) && SaveWSSTATE(GetWSSTATE(), &error) != 0) {
    message(error);
    return false;
  }
  MainMenus::SetChecked({"mnuAwning", "mnuItalianAwning", "mnuFacadeVenetBlind", "mnuOverhang", "mnuExtScreen",
                         "mnuextPV", "mnuextShutter", "BeVenetianBlind", "mnuBeScreen", "mnuBeBlind",
                         "mnuBeUnattached", "mnuBeSolarFilmOnGlas", "mnuInVenetBlind", "mnuInScreen", "mnuInBlind",
                         "mnuInUnattached", "mnuInPlisseGardin", "mnuInSolarfilOnGlas"},
                        false);

  // 15: climate file and site of the working case.
  reading.emplace(fs::path(TORVE1::CasePath) / "SITE.INP");
  if (!chooseClimate()) return false;

  // 16, 17: help menus, room buttons, switchable glazing of window type 1.
  MainMenus::SetEnabled({"M_Help", "H_File", "bGeometry", "cmdNisch", "bSite", "bWalls", "WindowDesign",
                         "ShadeExterior", "ShadeBetween", "ShadeInside", "gvalue(10)", "Detalied(9)"},
                        true);
  reading.emplace(fs::path(TORVE1::ProjectPath) / "Wndtp.LIB");
  Wind_Types::SetSmartCalculation(1);
  if (Wind_Types::SwitchableFlag == 3) Shade::LoadSmartWindowState(Wind_Types::SwitchableGlassName);
  // Ended before the unload so that a later error is not blamed on the window type library.
  reading.reset();

  // 18, 19.
  Unload();
  Shade::VentilatedWindow.gapNumber = 0;
  return true;
}

bool Form::chooseClimate() {
  // The case's own SITE.INP is the start, not a site form left loaded.
  Site::Unload();
  // The stored text is in code page 1252 and is converted here, so that letters outside ASCII
  // survive into the path and the messages.
  const QString kept = platform::fromCp1252(SiteInput::ReadCase(TORVE1::CasePath).values.boxes[SiteInput::kClimateBox]);
  const Shade::ClimateChoice choice = Shade::ChooseClimatePath(kept.toStdString(), TORVE1::SystemPath);
  if (choice.climate.empty()) {
    message(QStringLiteral("No climate file (*.CLI) was found in the folder ") + QString::fromStdString(choice.folder) +
            QStringLiteral(" that ") + QString::fromStdString((fs::path(TORVE1::CasePath) / "SITE.INP").string()) +
            QStringLiteral(" names, so the site of the working case keeps its climate file ") + kept);
    return false;
  }
  const QString climate = QString::fromStdString(choice.climate);
  const SiteInput::ClimateOutcome outcome = SiteInput::SetClimate(TORVE1::CasePath, climate);
  // Warnings are shown before the read result is tested, so they also appear when the header could
  // not be read.
  for (const QString& warning : outcome.header.warnings)
    Dialogs::MsgBox(warning, Dialogs::vbExclamation, QString::fromLatin1(SiteInput::kHeaderTitle));
  // An unreadable header stops the OK here, before the help menus and room buttons are enabled.
  // The reason is added only when there is one, which avoids a dangling colon.
  if (!outcome.header.read) {
    const QString why = QString::fromStdString(outcome.header.problem);
    message(QStringLiteral("The climate file ") + climate + QStringLiteral(" cannot be read") +
            (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
    return false;
  }
  SiteInput::ShowMessages(outcome.saved);
  return true;
}

}  // namespace SysInit
