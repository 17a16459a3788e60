#include "window/startup.h"

#include "window/startform.h"
#include "window/edition.h"

#include "calc/fdetailed.h"
#include "calc/fgvalue.h"
#include "calc/geometry.h"
#include "climate/site.h"
#include "climate/siteinput.h"
#include "foundation/casedialogs.h"
#include "foundation/casefiles.h"
#include "foundation/casekey.h"
#include "foundation/casestore.h"
#include "foundation/controlfiles.h"
#include "foundation/dialogs.h"
#include "foundation/dllinput.h"
#include "foundation/glazinglibs.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/mainmenus.h"
#include "foundation/projectdialogs.h"
#include "foundation/settings.h"
#include "foundation/shadetypes.h"
#include "foundation/steptrap.h"
#include "foundation/units.h"
#include "foundation/wsstate.h"
#include "model/glasstypes.h"
#include "model/surface.h"
#include "model/windtypes.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"
#include "run/runprogress.h"
#include "run/thermload.h"
#include "setup/sysinit.h"
#include "shading/frame.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const QString kStartUpTitle = QStringLiteral("Corvane start-up");

std::string& lastProblem() {
  static std::string text;
  return text;
}

// A start-up step that could not go on: what is missing, for the user.
struct StepFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void fail(const std::string& text) { throw StepFailure(text); }

// The values of the glazing libraries that no calculation can use, each
// with its file and line: the user is told at once, since every writing of
// Wndw.Lib refuses the libraries until they are mended. The edition batch
// mode, which nobody can mend, stops: one line each on standard error.
void reportGlazingRefusals() {
  std::vector<std::string> refusals;
  for (const TORVE2::LibraryResult& r : {TORVE2::ReadGlassTypes(), TORVE2::ReadGasTypes(), TORVE2::ReadWindowTypes()})
    for (const std::string& line : r.refusals()) refusals.push_back(line);
  if (refusals.empty()) return;
  const QString heading = Shade::LookupText(
      700, "The glazing libraries of the project hold values that no calculation can use; they must be mended "
           "before anything can be calculated:");
  if (TORVE1::IsEditionMode()) {
    for (const std::string& line : refusals) std::fprintf(stderr, "corvane: %s\n", line.c_str());
    fail(heading.toStdString());
  }
  QString text = heading + QStringLiteral("\r");
  for (const std::string& line : refusals) text += QStringLiteral("\r") + QString::fromStdString(line);
  Dialogs::MsgBox(text, Dialogs::vbExclamation, kStartUpTitle);
}

// Makes the local folder the process's current folder; false when it does
// not exist or cannot be entered.
bool enterLocalFolder() {
  const std::string folder = TORVE1::Trim(TORVE1::LocalPath);
  if (folder.empty()) return false;
  const auto found = platform::resolve(folder);
  if (!found) return false;
  std::error_code error;
  if (!fs::is_directory(*found, error)) return false;
  fs::current_path(*found, error);
  return !error;
}

}  // namespace

// ---- Shared state ----------------------------------------------------------------

void Shade::DeleteAllRunCases() {
  if (TORVE1::ProjectPath.empty()) return;
  TORVE1::DeleteCase("temporar");
  Shade::DeleteRunCases();
}

void Shade::UnloadModelForms() {
  Surface::Unload();
  ThermLoad::Unload();
  Site::Unload();
}

// ---- Command line -----------------------------------------------------------------

Startup::CommandLineState Startup::ParseCommandLine(const std::string& commandLine) {
  CommandLineState state;
  state.commandLine = commandLine;
  const auto position = commandLine.find(TORVE1::EditionWord);
  state.editionPosition = position == std::string::npos ? "0" : std::to_string(position + 1);
  state.calculationKind = commandLine.find(" 2") != std::string::npos ? 2 : 1;
  state.showProgress = commandLine.find("PROGRESS") != std::string::npos;
  return state;
}

bool Startup::CommandLineState::IsEdition() const {
  return !commandLine.empty() && editionPosition != "0";
}

void Startup::ApplyCommandLine(const CommandLineState& state) {
  TORVE1::CommandLine = state.commandLine;
  TORVE1::EditionPosition = state.editionPosition;
  TORVE1::CalculationKind = state.calculationKind;
  TORVE1::ShowProgress = state.showProgress;
  // The key names without the suffix belong to the edition batch mode.
  TORVE1::ChooseSettingsKeys(TORVE1::IsEditionMode() ? state.commandLine : std::string());
}

// ---- First installation -----------------------------------------------------------

int Startup::NyInstall(const fs::path& markerPath, int mode) {
  if (mode == 0) {
    const auto text = platform::readFile(markerPath);
    if (!text) return 0;
    const auto lines = platform::splitLines(*text);
    if (lines.empty()) return 0;
    try {
      const std::int32_t value = vb::CInt(vb::Val(TORVE1::Trim(lines.front())));
      if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return 0;
      return value;
    } catch (const std::overflow_error&) {
      return 0;
    }
  }
  if (mode == 1) {
    const fs::path target = platform::resolveForWrite(markerPath);
    return platform::writeFileAtomic(target, "0\r\n") ? 0 : -1;
  }
  return 0;
}

bool Startup::CheckNewInstallation() {
  const fs::path programFolder = Shade::ProgramFolder();
  const fs::path marker = programFolder / kMarkerName;
  if (NyInstall(marker, 0) != 1) return false;

  SysInit::Form& dialog = SysInit::Form::Load();
  const fs::path projects = platform::resolve(programFolder / "PROJECT").value_or(programFolder / "PROJECT");
  dialog.SysPath->setText(QString::fromStdString(programFolder.string()));
  dialog.LocalPath->setText(QString::fromStdString(projects.string()));
  dialog.Combo1->setEditText(QStringLiteral("2") + TORVE1::GetText(TORVE1::LanguageIndex, 245));
  dialog.Lan_Comb->setCurrentIndex(1);
  dialog.Command1_Click();

  // The confirmation unloads the dialog when it went through; a refusal
  // leaves it open and the marker pending, so the next start tries again.
  const bool done = !SysInit::Form::IsLoaded();
  if (!done) {
    SysInit::Form::Unload();
    return false;
  }
  NyInstall(marker, 1);
  return true;
}

// ---- Climate ------------------------------------------------------------------------

std::string Startup::ResolveClimateText(const std::string& climateText, const std::string& systemPath,
                                        std::string* folderOut) {
  Shade::ClimateChoice choice = Shade::ChooseClimatePath(climateText, systemPath);
  if (folderOut) *folderOut = choice.folder;
  return std::move(choice.climate);
}

const std::string& Startup::LastStartUpProblem() { return lastProblem(); }

float Startup::FacadeHeight(const std::string& windowHeightText, const std::string& frameWidthText) {
  const double g = Shade::ParseDecimal(windowHeightText);
  const double h = Shade::ParseDecimal(frameWidthText);
  const std::string text = Shade::FormatDecimal(ShadeUnits::cmToM(g - 2.0 * h), "", "");
  return static_cast<float>(Shade::ParseDecimal(text));
}

// ---- The main window's start-up -----------------------------------------------------

StartForm& StartForm::Load() {
  static bool loading = false;
  const bool fresh = !IsLoaded();
  StartForm& form = Instance();
  if (fresh && !loading) {
    loading = true;
    form.MDIForm_Load();
    loading = false;
  }
  return form;
}

void StartForm::MDIForm_Load() {
  lastProblem().clear();

  // The window moves, minimises and closes, but is not maximised or sized.
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  setFixedSize(size());
  MainMenus::SetCaption(QStringLiteral("Corvane "));

  // The exit and the resize of the old form.
  UnloadHook = [](StartForm&, QCloseEvent*) {
    Shade::DeleteAllRunCases();
    Startup::ProgramEnded = true;
    QCoreApplication::quit();
  };
  ResizeHook = [](StartForm& form) { Shade::UnmaximizeForm(form); };
  // The comfort and daylight launches of the detailed form.
  F_Detailed::ThermalComfortLaunch = [this] { M_ThermalComfort_Click(); };
  F_Detailed::DaylightLaunch = [this] { M_Daylight_Click(); };
  SysInit::StartUpHook = [] {
    if (StartForm* form = StartForm::Loaded()) form->StartUp();
  };

  connect(M_SparaSystemFile, &QAction::triggered, this, [this] { M_SparaSystemFile_Click(); });
  connect(M_HamtaSystemFile, &QAction::triggered, this, [this] { M_HamtaSystemFile_Click(); });
  connect(M_TaBortSystemFile, &QAction::triggered, this, [this] { M_TaBortSystemFile_Click(); });
  connect(Skapa, &QAction::triggered, this, [this] { Skapa_Click(); });
  connect(Hämta, &QAction::triggered, this, [this] { Hämta_Click(); });
  connect(M_CloseTorve, &QAction::triggered, this, [this] { M_CloseTorve_Click(); });
  connect(M_Tips, &QAction::triggered, this, [this] { M_Tips_Click(); });
  connect(M_Finans, &QAction::triggered, this, [this] { M_Finans_Click(); });
  connect(M_Support, &QAction::triggered, this, [this] { M_Support_Click(); });

  // 3, 4.
  Startup::ApplyCommandLine(Startup::ParseCommandLine(Startup::ProgramCommandLine));
  // 5: the first installation, under a trap of its own; when it stops, the
  // marker stays pending and the start goes on with the settings there are.
  if (TORVE1::CommandLine.empty())
    StepTrap::Guard(Shade::LookupText(1196, "The first installation").toStdString(),
                    [] { Startup::CheckNewInstallation(); });

  // The edition batch mode deletes its working case when it ends, right
  // after its calculation: like the run cases, the working case dies with
  // the calculation, and what is written into it is not synced. The results
  // it keeps go to the library folder, synced.
  std::optional<platform::UnsyncedFolders> editionWorkingCase;

  // 6 to 22 under one trap: a step that cannot go on, or anything a step
  // throws, ends the sequence with one message naming the step and the file.
  std::string step;  // the step under way
  std::string failure;
  const auto caught = StepTrap::Run("", [&] {
    try {
      runStartUpSteps(step, editionWorkingCase);
    } catch (const StepFailure& refused) {
      failure = refused.what();
    }
  });
  if (caught) {
    StepTrap::Caught named = *caught;
    named.step = Shade::LookupText(1184, "The start-up").toStdString() + (step.empty() ? "" : ", " + step);
    failure = named.message();
  }
  if (!failure.empty()) {
    lastProblem() = failure;
    MainMenus::SetEnabled("M_SparaSystemFile", false);
    OpenProject::Unload();
    Frame::Unload();
    Geometry::Unload();
    Glass_types::Unload();
    Site::Unload();
    if (TORVE1::IsEditionMode()) {
      // Nobody is there to read a box or to use the window: the run ends.
      std::fprintf(stderr, "corvane: %s\ncorvane: the working case is not ready, so nothing was calculated\n",
                   lastProblem().c_str());
      Startup::RemoveEditionResults();
      Startup::ProgramExitStatus = 1;
      M_CloseTorve_Click();
      return;
    }
    Dialogs::MsgBox(QString::fromStdString(lastProblem()) +
                        QStringLiteral("\r\rThe working case is not ready; check the installation and the system data."),
                    Dialogs::vbExclamation, kStartUpTitle);
    return;
  }

  // 23: the edition batch mode, under a trap of its own: what it lets
  // through is one line on standard error, no result file is left and the
  // run ends with status 1.
  if (TORVE1::IsEditionMode()) {
    const auto stopped = StepTrap::Run("The calculation of the edition batch mode",
                                       [this] { Startup::RunEditionBatch(*this); });
    if (stopped) {
      std::fprintf(stderr, "corvane: %s\n", stopped->message().c_str());
      Startup::RemoveEditionResults();
      Startup::ProgramExitStatus = 1;
      if (!Startup::ProgramEnded) M_CloseTorve_Click();
    }
  }
}

void StartForm::runStartUpSteps(std::string& step, std::optional<platform::UnsyncedFolders>& editionWorkingCase) {
  const auto named = [&step](int text, const char* english) { step = Shade::LookupText(text, english).toStdString(); };

  // 6 to 8.
  named(1185, "the settings");
  {
    const StepTrap::Reading reading(platform::registryFile());
    TORVE1::LoadSettings();
  }
  named(1186, "the supplier list");
  {
    const StepTrap::Reading reading(fs::path(TORVE1::LibraryPath) / "ProgramText.Dat");
    Shade::OwnLibraryIndex = Shade::SupplierIndex("!My_sunshades");
  }
  const float facadeHeight = Shade::VentilatedWindow.facadeHeight;
  Shade::VentilatedWindow = WSState::VentilatedWindowSettings{};
  Shade::VentilatedWindow.facadeHeight = facadeHeight;
  Shade::ShutterDefaults = Shade::ShutterInputs{};

  // 9 to 11.
  named(1187, "the main window");
  MainMenus::ApplyCaptionTable(TORVE1::LanguageIndex);
  MainMenus::SetVisible("Label1", false);
  TORVE1::PlaceForm(*this);
  StartUp();

  // 12 to 14: the project and its files.
  named(1188, "the project");
  TORVE1::ApplicationHelpFile = TORVE1::LibraryPath + "/help/CORVANE.CMH";
  {
    const StepTrap::Reading reading(TORVE1::ProjectsLibPath());
    if (!OpenProject::OpenByName(TORVE1::kBaseProject))
      fail("The project \"" + std::string(TORVE1::kBaseProject) + "\" is not listed in " + TORVE1::ProjectsLibPath() +
           ".");
  }
  if (TORVE1::IsEditionMode())
    editionWorkingCase.emplace(std::vector<fs::path>{fs::path(TORVE1::ProjectPath) / TORVE1::kWorkingCase});
  std::string error;
  if (!Shade::WriteDefaultDllInput(&error)) fail(error);
  if (const auto library = platform::resolve(fs::path(TORVE1::ProjectPath) / "Corvane.LIB")) {
    std::error_code removeError;
    fs::remove(*library, removeError);
    if (removeError) fail("The file " + library->string() + " cannot be deleted: " + removeError.message());
  }
  {
    const StepTrap::Reading reading(fs::path(TORVE1::LibraryPath) / "ProgramText.Dat");
    Shade::ReadSupplierList();
  }
  const fs::path baseWalls = fs::path(TORVE1::ProjectPath) / "Base1" / "BaseWalls.Lib";
  if (!TORVE1::FileExists(baseWalls)) fail("The base copy " + baseWalls.string() + " is missing.");
  TORVE1::StoreResult copied;
  copied.add(TORVE1::CopyFileReplacing(baseWalls, fs::path(TORVE1::ProjectPath) / "Walls.Lib"));
  if (!copied.ok()) fail(copied.message());

  // 15: the working case.
  named(1189, "the working case");
  {
    const StepTrap::Reading reading(TORVE1::CasesLibPath());
    copied = CopyCase::SaveCase(TORVE1::kBaseCase, TORVE1::kWorkingCase, " ");
    if (!copied.ok())
      fail("The working case cannot be made from the case \"" + std::string(TORVE1::kBaseCase) + "\":\n" +
           copied.message());
    if (!OpenCase::OpenByName("temporar")) fail("The case temporar is not listed in " + TORVE1::CasesLibPath() + ".");
  }

  // 16: no device in the working case.
  named(1190, "the window state");
  {
    const StepTrap::Reading reading(WSState::FilePath(TORVE1::CasePath));
    GetWSSTATE();
    for (auto& device : Devices) device.productId = 0;
    RoomWidth = 250;
    if (TORVE1::FileExists(WSState::FilePath(TORVE1::CasePath)) && SaveWSSTATE() != 0)
      fail("The file " + WSState::FilePath(TORVE1::CasePath).string() + " cannot be written.");
  }

  // 17: the climate file of the site.
  named(1191, "the site and climate");
  {
    const StepTrap::Reading reading(fs::path(TORVE1::CasePath) / "SITE.INP");
    // The case's own SITE.INP is the start, not a site form left loaded.
    Site::Unload();
    const std::string placeholder =
        platform::fromCp1252(SiteInput::ReadCase(TORVE1::CasePath).values.boxes[SiteInput::kClimateBox]).toStdString();
    std::string folder;
    const std::string climate = Startup::ResolveClimateText(placeholder, TORVE1::SystemPath, &folder);
    if (climate.empty())
      fail("No climate file (*.CLI) was found in the folder " + folder + " that " +
           (fs::path(TORVE1::CasePath) / "SITE.INP").string() + " names for the site of the working case.");
    const SiteInput::ClimateOutcome outcome = SiteInput::SetClimate(TORVE1::CasePath, QString::fromStdString(climate));
    for (const QString& warning : outcome.header.warnings)
      Dialogs::MsgBox(warning, Dialogs::vbExclamation, QString::fromLatin1(SiteInput::kHeaderTitle));
    if (!outcome.header.read) {
      const std::string& why = outcome.header.problem;
      fail("The climate file " + climate + " cannot be read." + (why.empty() ? "" : " " + why + "."));
    }
    SiteInput::ShowMessages(outcome.saved);
  }

  // 18.
  MainMenus::SetEnabled({"M_HelpInfo", "M_SparaSystemFile"}, true);

  // 19: the glass library with the spectral-data setting.
  named(1192, "the glass library");
  {
    const StepTrap::Reading reading(fs::path(TORVE1::ProjectPath) / "Glasstp.INP");
    Wind_Types::SpectralDataChoice = 1;
    Glass_types& glass = Glass_types::Load();
    Wind_Types::SetSpectraType4(1);
    const TORVE2::LibraryResult written = glass.GlassToFile();
    Glass_types::Unload();
    if (!written.ok) fail(written.describe());
    reportGlazingRefusals();
  }

  // 20: window type 1.
  named(1193, "window type 1");
  {
    const StepTrap::Reading reading(fs::path(TORVE1::ProjectPath) / "Wndtp.LIB");
    Wind_Types::SetSmartCalculation(1);
    if (Wind_Types::SwitchableFlag == 3) Shade::LoadSmartWindowState(Wind_Types::SwitchableGlassName);
  }

  // 21: the facade height from the frame and the room geometry.
  named(1194, "the facade height");
  {
    const StepTrap::Reading reading(fs::path(TORVE1::CasePath) / "SURFACE.INP");
    const std::string frameWidth = Frame::Load().box_h->text().toStdString();
    const std::string windowHeight = Geometry::Load().box_d->text().toStdString();
    Shade::VentilatedWindow.facadeHeight = Startup::FacadeHeight(windowHeight, frameWidth);
    if (TORVE1::FileExists(WSState::FilePath(TORVE1::CasePath)) && SaveWSSTATE() != 0)
      fail("The file " + WSState::FilePath(TORVE1::CasePath).string() + " cannot be written.");
    Frame::Unload();
    Geometry::Unload();
  }

  // 22: the g-value form opens with its second model.
  named(1195, "the g-value model");
  double unused = 0;
  if (!Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureWrite, 2, unused, &error)) fail(error);
  step.clear();
}

void StartForm::StartUp() {
  MainMenus::SetVisible("Label2", false);
  MainMenus::SetVisible("Label2", true);
  if (!enterLocalFolder()) {
    // The folder that could not be entered, and the settings file it came
    // from, follow the fixed text.
    Dialogs::MsgBox(QStringLiteral("Systemfiles not set. \rDo this in  Archive /System /Settings\rClick OK") +
                        QStringLiteral("\r\r") +
                        Shade::LookupText(1173, "(the project folder \"%1\" of %2)")
                            .arg(QString::fromStdString(TORVE1::LocalPath),
                                 QString::fromStdString(platform::registryFile().string())),
                    Dialogs::vbExclamation, QStringLiteral("Corvane systemfiles"));
    MainMenus::SetEnabled({"M_Project", "M_Case", "M_Library", "M_MOdel", "M_Output", "M_ThermalLoads", "M_Result",
                           "M_Help", "H_File", "bGeometry", "cmdNisch", "bSite", "bWalls", "WindowDesign",
                           "ShadeExterior", "ShadeBetween", "ShadeInside", "gvalue(10)", "Detalied(9)"},
                          false);
    return;
  }
  const bool projects = TORVE1::FileExists(TORVE1::ProjectsLibPath());
  MainMenus::SetEnabled({"M_OpenProject", "M_CopyProject", "M_DeleteProject", "M_RenameProject"}, projects);
  MainMenus::SetEnabled({"M_ThermalLoads", "M_Result"}, !TORVE1::ProjectName.empty());
  MainMenus::SetEnabled("M_Case", !TORVE1::CaseName.empty());
  MainMenus::SetEnabled({"M_Library", "M_MOdel", "M_Output"}, false);
}
