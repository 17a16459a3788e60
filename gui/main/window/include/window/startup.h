// Start-up of the front end and its end: the command-line state, the
// first-installation marker, the steps StartForm's Load runs, the exit
// action and the comfort and daylight launches.
//
// StartForm::Load() builds the main window and runs StartForm::MDIForm_Load,
// which takes the program from its command line to an open working case:
//   1-4   caption, command-line state, registry key names
//   5     first installation (empty command line only; CheckNewInstallation)
//   6-11  settings and language table, shared defaults, captions, StartUp
//   12-22 project shade, its DLLInput.dat, Corvane.LIB removed, suppliers,
//         Walls.Lib from Base1/BaseWalls.Lib, working case Temporar copied
//         from base1 and opened, its WSState.dat reset, the climate file of
//         its SITE.INP chosen, Glasstp.INP rewritten, window type 1, facade
//         height, ShadingEmbrasure
//   23    in the edition batch mode: the unattended calculation and the end
// The project and the cases are looked up by their whole names ("shade"
// never opens "myshade"). When a step of 12 to 22 cannot go on, the
// sequence stops there, M_SparaSystemFile is disabled and one message box
// ("Corvane start-up") names what is missing; the main window is shown with
// what the earlier steps left. LastStartUpProblem() keeps that text.
//
// Closing the main window (exit entry, title bar, end of the edition batch
// mode) deletes the working case and the run cases of the current project
// (Shade::DeleteAllRunCases) and ends the event loop.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The command-line state that start-up sets (step 3), TORVE1::CommandLine,
// EditionPosition, CalculationKind, ShowProgress and IsEditionMode(), is
// declared in foundation/settings.h, where the calculation forms read it.
#include "foundation/settings.h"

namespace Shade {

// The remembered inputs of the shutter form, shown there when no shutter is
// active in the case; start-up resets them.
struct ShutterInputs {
  int Wag = 10;
  int Mwd = 1;
  std::string Mcd = "0.500";
  int VaigW = 0;
};
inline ShutterInputs ShutterDefaults;

// Deletes the cases "temporar", "tnosun", "tnoshade", "tnothing" and
// "sunon" of the current project, in this order (folder and CASES.LIB line
// each); a case that does not exist is passed over. Nothing without a
// current project.
void DeleteAllRunCases();

// Unloads the model forms Surface, ThermLoad and Site, in this order; a form
// that is not loaded stays unloaded. The first step of fetching a model
// (StartForm::M_HamtaSystemFile_Click), so that no form keeps the working
// case's old model in its boxes.
void UnloadModelForms();

}  // namespace Shade

namespace Startup {

// What the command line sets (step 3).
struct CommandLineState {
  std::string commandLine;
  std::string editionPosition = "0";
  int calculationKind = 1;
  bool showProgress = false;
  // The edition batch mode's test on this state (TORVE1::IsEditionMode).
  bool IsEdition() const;
};
CommandLineState ParseCommandLine(const std::string& commandLine);
// Puts the state into the TORVE1 globals and chooses the registry key names.
void ApplyCommandLine(const CommandLineState& state);
// The command line of the running program: its arguments joined with
// single blanks. Set by main() before the main window loads.
inline std::string ProgramCommandLine;
// Set when the main window's unload has run (the program is to end); main()
// then does not enter the event loop.
inline bool ProgramEnded = false;
// The status the program ends with after the edition batch mode (0: the
// calculation gave its results; window/edition.h lists the others).
inline int ProgramExitStatus = 0;

// ---- First installation ---------------------------------------------------

inline constexpr const char* kMarkerName = "NYINSTALLATION.dat";

// The marker file: mode 0 reads line 1 and returns its value rounded to a
// whole number (halves to even; 0 for a missing file, an empty line, no
// leading number or a value outside the 16-bit range); mode 1 writes the
// single line "0" (CR LF) and returns 0 (-1 when it cannot be written);
// any other mode touches nothing and returns 0.
int NyInstall(const std::filesystem::path& markerPath, int mode);

// The first-installation check: when the marker beside the program
// (Shade::ProgramFolder()) reads 1, fills the hidden system-data dialog
// with the program folder, its PROJECT folder, accuracy "2" and English
// and confirms it. The marker is set to "0" only when the confirmation
// went through (the dialog unloaded itself); after a refusal it stays 1, so
// the next start tries again. True when a set-up ran and succeeded.
bool CheckNewInstallation();

// ---- Climate ----------------------------------------------------------------

// Steps 17.1 to 17.4 on a climate text, as the system-data dialog takes
// them (Shade::ChooseClimatePath): backslashes of a site file of the old
// platform turned into "/", "YYY" replaced by the trimmed system folder, the
// climate folder listed for "*.CLI" in name order, and "ZZZ" replaced by the
// chosen name (Shade::ChooseClimateFile). Empty when the folder holds no
// climate file; *folder gets the folder listed.
std::string ResolveClimateText(const std::string& climateText, const std::string& systemPath,
                               std::string* folder = nullptr);

// The text of the last start-up failure ("" after a complete start).
const std::string& LastStartUpProblem();

// The facade height of the ventilated-window settings from the geometry
// form's window height g and the frame form's frame width h (centimetre
// texts in the user's format): (g - 2h) / 100 metres, single precision.
float FacadeHeight(const std::string& windowHeightText, const std::string& frameWidthText);

// ---- Comfort and daylight ---------------------------------------------------

// Program names in the comfort folder and in the library folder.
inline constexpr const char* kComfortProgram = "comfort";
inline constexpr const char* kPmvmapProgram = "pmvmap";
inline constexpr const char* kLuxmapProgram = "luxmap";
inline constexpr const char* kBrivoProgram = "Brivo.exe";

// The argument vectors of the launches for the current case; the case
// folder is given in the spelling found on disk.
std::vector<std::string> ComfortCommand();  // {ComfortPath/comfort, CasePath + "/"}
std::vector<std::string> PmvmapCommand();   // {ComfortPath/pmvmap, CasePath + "/Comfort"}
std::vector<std::string> LuxmapCommand();   // {ComfortPath/luxmap, CasePath}
std::vector<std::string> BrivoCommand();    // {LibraryPath/Brivo.exe, CasePath}

// True when the current case's OUTPUT.INP asks for hourly values each day
// (output type 2), which the comfort program needs.
bool HourlyEachDayChosen();

}  // namespace Startup
