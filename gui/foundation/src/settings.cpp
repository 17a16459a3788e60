#include "foundation/settings.h"
#include "foundation/dialogs.h"
#include "foundation/helpers.h"

#include "foundation/language.h"
#include "platform/registry.h"
#include "platform/vbnum.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace TORVE1 {
namespace {

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  return home ? std::string(home) : std::string();
}

// A value is used without its trailing blanks. (The old reader cut every
// value to a 64-character field and kept as many characters as the value had
// without its outer blanks, which lost the end of a value with leading
// blanks; paths are no longer cut to a field's width.)
std::string readValue(const std::string& app, const std::string& section, const std::string& key,
                      const std::string& defaultValue) {
  std::string stored = platform::GetSetting(app, section, key, defaultValue);
  stored.erase(stored.find_last_not_of(' ') + 1);
  return stored;
}

}  // namespace

bool IsEditionMode() {
  if (CommandLine.empty()) return false;
  try {
    return vb::Val(EditionPosition) > 0;
  } catch (const std::overflow_error&) {
    return false;
  }
}

void ChooseSettingsKeys(const std::string& commandLine) {
  const bool edition = commandLine.find(EditionWord) != std::string::npos;
  SettingsApp = edition ? "Corvane" : "Corvane-NVX";
  SettingsSection = edition ? "Project" : "Project-NVX";
  SchedulesApp = edition ? "Corvane_Schedules" : "Corvane-NVX_Schedules";
  SchedulesSection = edition ? "Project_Schedules" : "Project-NVX_Schedules";
}

void LoadSettings() {
  const char separator = SystemDecimalSeparator();

  SystemPath = readValue(SettingsApp, SettingsSection, "SystemPath", homeFolder() + "/Corvane");
  LibraryPath = SystemPath + "/ZIZOZAR";
  EnginePath = SystemPath + "/" + "VEDORA";
  ComfortPath = SystemPath + "/COMFORT";
  LocalPath = SystemPath + "/PROJECT";

  SchedulesAll = readValue(SchedulesApp, SchedulesSection, "Schedules_All", homeFolder() + "/Corvane");
  SchedulesSelected = readValue(SchedulesApp, SchedulesSection, "Schedules_Selected", homeFolder() + "/Corvane-nvx");

  // The language: the whole number the text starts with, the column of the
  // language table to load. A number no whole number can hold is named with
  // the settings file, and the table stays as it was.
  const std::string language = TORVE1::Trim(readValue(SettingsApp, SettingsSection, "Language", "2"));
  const auto column = SafeVal(language);
  if (column && std::fabs(*column) < 2147483647.0) {
    LanguageIndex = vb::CInt(*column);
    // A column outside the table's is the setting's: the message says so.
    const bool outside = LanguageIndex < 0 || LanguageIndex > 10;
    Shade::LoadLanguageFileReported(
        LanguageIndex, outside ? Shade::LookupText(1172, "(the column is the setting Language of %1)")
                                     .arg(QString::fromStdString(platform::registryFile().string()))
                               : QString());
  } else {
    LanguageIndex = -1;
    Dialogs::MsgBox(Shade::LookupText(1174, "The setting Language \"%1\" of %2 is no number of a language column; "
                                            "the language table stays as it was.")
                        .arg(QString::fromStdString(language), QString::fromStdString(platform::registryFile().string())),
                    Dialogs::vbExclamation);
  }

  DecimalFlag = separator == ',' ? 1 : 2;
  if (SetAccuracyBoxText) SetAccuracyBoxText("2");
  AccuracyLevel = "2";
}

}  // namespace TORVE1

namespace SysInit {

bool SaveSettings(const TORVE1::SystemDataBoxes& boxes, std::string* error) {
  using namespace TORVE1;
  const std::string systemFolder = TORVE1::Trim(boxes.systemFolder);
  const std::string localFolder = TORVE1::Trim(boxes.localFolder);
  bool ok = true;
  auto write = [&](const std::string& app, const std::string& section, const char* key, const std::string& value) {
    if (!ok) return;
    ok = platform::SaveSetting(app, section, key, value, error);
  };

  write(SettingsApp, SettingsSection, "Version", std::to_string(VersionMajor) + "." + std::to_string(VersionMinor));
  write(SettingsApp, SettingsSection, "SystemPath", systemFolder);
  write(SettingsApp, SettingsSection, "LocalPath", localFolder);
  write(SettingsApp, SettingsSection, "AccuracyLevelAK", TORVE1::Trim(boxes.accuracy));
  if (boxes.languageListIndex >= 0) {
    LanguageIndex = boxes.languageListIndex + 1;
    write(SettingsApp, SettingsSection, "Language", std::to_string(LanguageIndex));
    Shade::LoadLanguageFileReported(LanguageIndex);
  }
  write(SettingsApp, SettingsSection, "Regional", "1");
  write(SchedulesApp, SchedulesSection, "Schedules_All", systemFolder + "/ZIZOZAR");
  write(SchedulesApp, SchedulesSection, "Schedules_Selected", systemFolder + "/ZIZOZAR");
  LocalPath = localFolder;
  return ok;
}

}  // namespace SysInit
