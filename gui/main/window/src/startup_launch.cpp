// The exit action and the comfort and daylight launches of the main window.
#include "window/startup.h"

#include "window/startform.h"

#include "foundation/casefiles.h"
#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/helpers.h"
#include "foundation/launcher.h"
#include "foundation/settings.h"
#include "platform/paths.h"
#include "platform/vbnum.h"
#include "run/thermload.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Tells the user that a program could not be started or did not end
// properly, with its own reason when it kept its screen.
void reportFailedLaunch(const TORVE1::RunResult& result, bool keptScreen) {
  QString text = QString::fromStdString(keptScreen && result.launch.started
                                            ? "The program " + result.program + " did not end normally:\r\n" +
                                                  TORVE1::StopReason(result)
                                            : result.message);
  if (text.isEmpty()) text = QStringLiteral("The program ") + QString::fromStdString(result.program) +
                              QStringLiteral(" could not be run.");
  Dialogs::MsgBox(text, Dialogs::vbExclamation, QStringLiteral("Corvane"));
}

// Runs a program and waits; a program that cannot be started, or that
// fails, is told to the user (the caller then goes on as after a run that
// left no result).
void launch(const std::vector<std::string>& argv, int showState) {
  const TORVE1::RunResult result = TORVE1::RunAndWait(argv, showState);
  if (!result.ok()) reportFailedLaunch(result, false);
}

// The case folder in the spelling found on disk (the case store keeps the
// listed, lower-case name), so the programs can open their files directly.
std::string caseFolder() {
  if (TORVE1::CasePath.empty()) return {};
  return platform::resolve(TORVE1::CasePath).value_or(fs::path(TORVE1::CasePath)).string();
}

bool comfortFileExists() { return TORVE1::FileExists(fs::path(TORVE1::CasePath) / "Comfort.GGG"); }

// The message of a case without comfort results; `reason` why Comfort did
// not end properly, when it ran.
void noComfortMessage(const std::string& reason = {}) {
  QString text = QStringLiteral("No Comfort calculations has been done");
  if (!reason.empty()) text += QStringLiteral("\r\n") + QString::fromStdString(reason);
  Dialogs::MsgBox(text, Dialogs::vbExclamation, QStringLiteral("Comfort"));
}

// Runs the comfort program when the case asks for hourly output each day;
// true when the comfort file is there afterwards. Comfort keeps its screen:
// when it did not end properly and left no comfort file, `reason` says why
// (its own words); when it failed but a comfort file is there, the failure
// is told at once.
bool runComfort(std::string& reason) {
  if (!Startup::HourlyEachDayChosen()) return false;
  const TORVE1::RunResult result =
      TORVE1::RunAndWait(Startup::ComfortCommand(), TORVE1::kShowMinimizedNoActivate, /*keepScreen=*/true);
  if (comfortFileExists()) {
    if (!result.ok()) reportFailedLaunch(result, true);
    return true;
  }
  reason = TORVE1::StopReason(result);
  return false;
}

}  // namespace

std::vector<std::string> Startup::ComfortCommand() {
  return {TORVE1::ComfortPath + "/" + kComfortProgram, caseFolder() + "/"};
}
std::vector<std::string> Startup::PmvmapCommand() {
  return {TORVE1::ComfortPath + "/" + kPmvmapProgram, caseFolder() + "/Comfort"};
}
std::vector<std::string> Startup::LuxmapCommand() {
  return {TORVE1::ComfortPath + "/" + kLuxmapProgram, caseFolder()};
}
std::vector<std::string> Startup::BrivoCommand() {
  return {TORVE1::LibraryPath + "/" + kBrivoProgram, caseFolder()};
}

bool Startup::HourlyEachDayChosen() {
  if (TORVE1::CasePath.empty()) return false;
  TORVE1::OutputHeader header;
  TORVE1::OutputTicks ticks;
  TORVE1::ReadOutputInp(header, ticks, TORVE1::CasePath);
  return TORVE1::Trim(header[1]) == "2";
}

void StartForm::M_ThermalComfort_Click() {
  std::string reason;
  if (runComfort(reason)) {
    launch(Startup::PmvmapCommand(), TORVE1::kShowNormal);
    return;
  }
  noComfortMessage(reason);
}

void StartForm::M_Daylight_Click() {
  std::string reason;
  if (runComfort(reason)) {
    if (TORVE1::IsEditionMode())
      launch(Startup::BrivoCommand(), TORVE1::kShowMinimizedNoActivate);
    else
      launch(Startup::LuxmapCommand(), TORVE1::kShowNormal);
    return;
  }
  noComfortMessage(reason);
}

void StartForm::M_CloseTorve_Click() {
  // Tidying: a step that fails skips the rest; the program ends anyway.
  [] {
    if (TORVE1::ProjectPath.empty()) return;
    const fs::path project(TORVE1::ProjectPath);
    const fs::path baseWalls = project / "Base1" / "BaseWalls.Lib";
    if (!TORVE1::FileExists(baseWalls)) return;
    TORVE1::StoreResult copied;
    copied.add(TORVE1::CopyFileReplacing(baseWalls, project / "Walls.Lib"));
    if (!copied.ok()) return;
    ThermLoad::Unload();
    if (const auto control = platform::resolve(fs::path(TORVE1::SchedulesSelected) / "Control.dat")) {
      std::error_code ignored;
      fs::remove(*control, ignored);
    }
  }();
  close();
}
