// The user's settings and the folder model derived from them.
//
// Settings live in the settings store (platform/registry.h) under two keys,
// the settings key and the schedules key, whose names depend on the mode the
// program runs in. LoadSettings reads them into the shared variables below;
// SaveSettings, a step of the system-data dialog's confirmation, writes them.
//
// Paths are kept exactly as typed (no upper-casing on this platform) and use
// "/" as separator; the folder globals are SystemPath followed by
// "/ZIZOZAR", "/VEDORA", "/COMFORT" and "/PROJECT".
#pragma once

#include <functional>
#include <string>

namespace TORVE1 {

// Folder model.
inline std::string SystemPath;
inline std::string LibraryPath;
inline std::string EnginePath;
inline std::string ComfortPath;
inline std::string LocalPath;

// Current project and case (set by the case store).
inline std::string ProjectName;
inline std::string ProjectPath;
inline std::string CaseName;
inline std::string CaseHeadline;
inline std::string CasePath;

// 1 Swedish, 2 English: the column of the language table and the help language.
inline int LanguageIndex = 0;
// Decimal separator of numbers typed and shown: 1 comma, 2 point.
inline int DecimalFlag = 0;
// Solution type handed to the thermal-load engine: "2" new coefficients each
// time step, "4" each iteration. Always "2" after LoadSettings.
inline std::string AccuracyLevel;
// The two schedule folders of the schedules key.
inline std::string SchedulesAll;
inline std::string SchedulesSelected;

// Names of the two keys of the settings store, set by start-up.
inline std::string SettingsApp;
inline std::string SettingsSection;
inline std::string SchedulesApp;
inline std::string SchedulesSection;

// Program version written to the store as "major.minor".
inline constexpr int VersionMajor = 6;
inline constexpr int VersionMinor = 7;

// The marker of the edition batch mode in the command line.
inline constexpr const char* EditionWord = "TARLO-CORVANE";

// Command-line state, set by start-up and read by the calculation forms and
// the device forms.
inline std::string CommandLine;
// 1-based position of "TARLO-CORVANE" (exact case) in CommandLine as
// decimal text; "0" when absent.
inline std::string EditionPosition = "0";
// 2 when the command line contains " 2", else 1.
inline int CalculationKind = 1;
// True when the command line contains "PROGRESS".
inline bool ShowProgress = false;

// The edition batch mode: the command line is not empty and the value of
// EditionPosition is greater than 0.
bool IsEditionMode();

// Sets the four key names for a command line: without the edition word the
// names with the suffix "-NVX", with it (exact case, anywhere) those without.
void ChooseSettingsKeys(const std::string& commandLine);

// The decimal separator of the user's number format: ',' or '.'. Read from
// the system locale (QLocale's default, which tests may set).
char SystemDecimalSeparator();

// The file the platform's own context help opens (the old application help
// file): LibraryPath + "/help/CORVANE.CMH" once the settings are confirmed or
// the program has started. The front end's help goes through
// modHTMLHelp::ShowHelpTopic.
inline std::string ApplicationHelpFile;

// Sets the text of the system-data dialog's accuracy box, loading the dialog
// hidden first when it is not loaded (its load step then runs with the
// settings read so far). The dialog lives above this library and installs
// the hook; while it is unset LoadSettings leaves the dialog alone.
inline std::function<void(const std::string& text)> SetAccuracyBoxText;

// Reads the store and sets the shared variables above. Before it sets
// AccuracyLevel to "2" it puts "2" into the system-data dialog's accuracy
// box (SetAccuracyBoxText).
void LoadSettings();

// What the system-data dialog hands to SaveSettings: the texts of its folder
// boxes and accuracy box and the list index of its language box (-1 when no
// entry is selected).
struct SystemDataBoxes {
  std::string systemFolder;
  std::string localFolder;
  std::string accuracy;
  int languageListIndex = -1;
};

}  // namespace TORVE1

namespace SysInit {
// Writes the settings from the dialog's boxes. Returns false, with a message
// naming the settings file, when the store cannot be written.
bool SaveSettings(const TORVE1::SystemDataBoxes& boxes, std::string* error = nullptr);
}  // namespace SysInit
