#include "calc/calcrun.h"

#include "calc/tarlo_corvane.h"
#include "climate/shadesite.h"
#include "climate/site.h"
#include "climate/siteinput.h"
#include "foundation/casedialogs.h"
#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/flexgrid.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "model/surface.h"
#include "model/surfaceinput.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "run/forcedflows.h"
#include "run/forcevent.h"
#include "run/runprogress.h"
#include "run/thermload.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace fs = std::filesystem;

namespace CalcRun {

bool CopyRunCase(const char* source, const char* target, std::string* problem) {
  const TORVE1::StoreResult result = CopyCase::SaveCase(source, target, " ");
  if (!result.ok() && problem) *problem = result.message();
  return result.ok();
}

bool OpenRunCase(const char* name) { return OpenCase::OpenByName(name); }

std::string RunResultsProblem(const std::vector<const char*>& caseNames,
                              const std::vector<const char*>& resultFiles) {
  const ChainRun::Outcome& outcome = ChainRun::LastOutcome();
  auto listed = [](const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // The broken chains of the named cases are told once, together, where
  // the first of them comes: each distinct problem with its cases.
  std::vector<ChainRun::Outcome::Failure> chains;
  for (const char* name : caseNames)
    for (const auto& failure : outcome.failures)
      if (failure.caseName == name && !ChainRun::ChainProblem(failure).isEmpty()) chains.push_back(failure);
  std::string problem;
  bool chainsTold = false;
  for (const char* name : caseNames) {
    std::string line;
    const bool chainBroken = std::any_of(chains.begin(), chains.end(), [&](const auto& f) { return f.caseName == name; });
    if (chainBroken) {
      if (chainsTold) continue;
      chainsTold = true;
      QString text = ChainRun::ChainProblems(chains, true);
      text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
      line = platform::toCp1252(text);
    } else if (listed(outcome.failedCases, name)) {
      std::string by;
      for (const auto& failure : outcome.failures)
        if (failure.caseName == name) by = failure.brokenBy;
      line = std::string("case ") + name + ": " + (by.empty() ? std::string("an engine") : by) +
             " did not end properly, so it has no results";
    } else if (!listed(outcome.completedCases, name)) {
      line = std::string("case ") + name + ": its engines were not run";
    } else {
      for (const char* file : resultFiles)
        if (!platform::resolve(fs::path(TORVE1::ProjectPath) / name / file)) {
          line = std::string("case ") + name + ": Vak ended without writing " + file;
          break;
        }
    }
    if (!line.empty()) problem += (problem.empty() ? "" : "\r") + line;
  }
  return problem;
}

SiteSummary CaseSiteSummary() {
  // Loaded afresh and hidden, so that it shows the case's stored site.
  if (ShadeSite::IsLoaded()) ShadeSite::Unload();
  ShadeSite& site = ShadeSite::Load();
  SiteSummary summary;
  summary.site = site.cbSite->currentText();
  summary.orientation = site.Angle->text() + QStringLiteral("°");
  ShadeSite::Unload();
  return summary;
}

void ReportNoResults(const QString& heading, const std::string& problem, const QString& title) {
  Report(heading + QStringLiteral("\r") + platform::fromCp1252(problem) +
             QStringLiteral("\r\rThe results of the previous calculation are not shown."),
         title);
}

void Report(const QString& message, const QString& title) {
  if (TORVE1::IsEditionMode()) {
    QString line = message;
    line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "corvane: %s\n", line.toStdString().c_str());
  } else {
    Dialogs::MsgBox(message, Dialogs::vbExclamation, title);
  }
}

void SetSiteNoSun() {
  // The case's own SITE.INP is the start, not a site form left loaded.
  Site::Unload();
  const SiteInput::Outcome outcome = SiteInput::SetNoSun(TORVE1::CasePath);
  if (!outcome.written)
    Dialogs::MsgBox(outcome.checkFailed ? platform::fromCp1252(outcome.problem) : QString::fromStdString(outcome.problem),
                    Dialogs::vbExclamation, QString::fromLatin1(SiteInput::kCheckTitle));
}

void RemoveShadingElements() {
  // The case's own SURFACE.INP is the start, not an element form left loaded.
  Surface::Unload();
  const SurfaceInput::Outcome outcome = SurfaceInput::RemoveShadingElements(TORVE1::CasePath, TORVE1::ProjectPath);
  for (const SurfaceInput::Notice& notice : outcome.notices)
    Dialogs::MsgBox(notice.text, Dialogs::vbExclamation, notice.title);
}

void SetForcedFlows(const std::vector<std::pair<int, const char*>>& rowFlows) {
  std::vector<std::pair<int, std::string>> flows;
  for (const auto& [row, flow] : rowFlows) flows.emplace_back(row, flow);
  // The case's own FORCEVEN.INP is the start, not a form left loaded.
  ForceVent::Unload();
  for (const ForcedFlows::Message& message : ForcedFlows::SetFlows(TORVE1::CasePath, flows).messages)
    Dialogs::MsgBox(message.text, Dialogs::vbOKOnly + Dialogs::vbExclamation, message.title);
}

bool CopyBaseThermalInp(std::string* problem) {
  TORVE1::StoreResult result;
  result.add(TORVE1::CopyFileReplacing(fs::path(TORVE1::ProjectPath) / "Base1" / "Thermal.Inp",
                                       fs::path(TORVE1::CasePath) / "Thermal.Inp"));
  if (!result.ok() && problem) *problem = result.message();
  return result.ok();
}

void MarkRunRows(std::vector<ChainRun::Case>& cases, const std::vector<const char*>& names) {
  for (const char* name : names) {
    const int index = ChainRun::FindCase(cases, name);
    if (index < 0) continue;
    ChainRun::Case& c = cases[static_cast<std::size_t>(index)];
    c.include = true;
    // VASP, VEZ, VITO and VORN: the columns from "Include case" to VORN.
    for (int col = ThermLoad::VaspColumn; col <= ThermLoad::VornColumn; ++col)
      c.engines[static_cast<std::size_t>(col - ThermLoad::VaspColumn)] = true;
  }
}

void WaitWithEvents(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
}

void StartEditionProgress(int maximum) {
  TARLO_Corvane& progress = TARLO_Corvane::Load();
  progress.ProgressBar1->setValue(0);
  progress.ProgressBar1->setMaximum(maximum);
  progress.setVisible(TORVE1::ShowProgress);
  progress.Label1->setVisible(false);
}

void EndRun(QWidget& form, bool edition) {
  if (edition) {
    TARLO_Corvane& progress = TARLO_Corvane::Load();
    progress.Label1->setText(QStringLiteral("Finished"));
    progress.Label1->setVisible(true);
    // "Finished" stays 3 s for whoever watches; a hidden window holds nobody up.
    if (TORVE1::ShowProgress) WaitWithEvents(3000);
  }
  form.unsetCursor();
  OpenRunCase("temporar");
  Site::Unload();
  Surface::Unload();
}

// ---- HVAC_Cal.Inp -----------------------------------------------------------

namespace {

std::string joinTab(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) line += (k ? "\t" : "") + fields[k];
  return line;
}

// An hour with two digits.
std::string hourText(int hour) {
  std::string text = std::to_string(hour);
  return text.size() == 1 ? "0" + text : text;
}

}  // namespace

std::optional<std::vector<std::string>> GValueHvacLines(const std::vector<std::string>& lines) {
  if (lines.size() < 3) return std::nullopt;
  std::vector<std::string> out = lines;
  out[2] = joinTab({"2", "1", "1"});
  return out;
}

std::optional<std::vector<std::string>> DetailedHvacLines(const std::vector<std::string>& lines,
                                                          const DetailedHvacValues& v) {
  std::size_t variabel = lines.size();
  for (std::size_t k = 3; k < lines.size(); ++k)
    if (lines[k].find("Variabel") != std::string::npos) {
      variabel = k;
      break;
    }
  if (variabel + 21 > lines.size()) return std::nullopt;

  auto room = [](const std::string& from, const std::string& to, const std::string& heat, const std::string& cool,
                 const std::string& load) { return joinTab({from, to, "0.1", "", heat, "", cool, load}); };
  auto supply = [](const std::string& from, const std::string& to, const std::string& temperature) {
    return joinTab({from, to, "0", "", temperature, "", temperature, "0"});
  };
  std::vector<std::string> out = lines;
  out[2] = joinTab({"2", "2", "1"});
  auto at = [&](std::size_t offset) -> std::string& { return out[variabel + offset]; };
  at(5) = room("01", "24", v.heatNight, v.coolNight, v.loadNight);
  // The room's day follows the day window of the form, as the supply air's
  // does. Hours run from 1: a day from hour 0 has no night before it, so the
  // night line then covers the whole day and the day line after it wins
  // (the engine applies the lines in order).
  const std::string nightEnd = v.dayStart >= 1 ? hourText(v.dayStart) : "24";
  at(8) = room("01", nightEnd, v.heatNight, v.coolNight, v.loadNight);
  // A day window 0-0 holds no hour: the whole day is night.
  const bool noDay = v.dayEnd < 1;
  at(9) = noDay ? room("01", "24", v.heatNight, v.coolNight, v.loadNight)
                : room(hourText(v.dayStart + 1), hourText(v.dayEnd), v.heatDay, v.coolDay, v.loadDay);
  at(10) = room(hourText(v.dayEnd + 1), "24", v.heatNight, v.coolNight, v.loadNight);
  at(15) = supply("01", "24", v.supplyNight);
  at(18) = supply("01", nightEnd, v.supplyNight);
  at(19) = noDay ? supply("01", "24", v.supplyNight) : supply(hourText(v.dayStart + 1), hourText(v.dayEnd), v.supplyDay);
  at(20) = supply(hourText(v.dayEnd + 1), "24", v.supplyNight);
  return out;
}

bool RewriteHvacCal(const HvacRewrite& rewrite, std::string* problem) {
  const fs::path file = fs::path(TORVE1::CasePath) / "HVAC_CAL.inp";
  std::string error;
  const auto text = platform::readFile(file, &error);
  if (!text) {
    if (problem) *problem = error;
    return false;
  }
  const auto lines = rewrite(platform::splitLines(*text));
  if (!lines) {
    if (problem) *problem = file.string() + ": the HVAC calendar does not have the layout the calculation writes into.";
    return false;
  }
  if (!platform::writeFileAtomic(file, platform::joinLinesCrlf(*lines), &error)) {
    if (problem) *problem = error;
    return false;
  }
  return true;
}

RunResult RunEngines(const RunSteps& steps) {
  RunResult result;
  // The run cases die with the calculation: what the front end and the
  // engines write into them is put in place whole but not synced. The
  // working case, the project's files and the results are synced as always.
  std::vector<fs::path> runCases;
  for (const char* name : Shade::kRunCases) runCases.push_back(fs::path(TORVE1::ProjectPath) / name);
  const platform::UnsyncedFolders unsynced(std::move(runCases));
  auto notRun = [&result] {
    Report(QString::fromStdString(result.problem) + QStringLiteral("\r\rThe calculation was not run."),
           Dialogs::kProgramTitle);
    return result;
  };
  // Engines on the old set points or the old re-run status would pass for
  // a run of what the user typed.
  if (!RewriteHvacCal(steps.calendar, &result.problem)) return notRun();
  if (steps.afterCalendar) steps.afterCalendar();
  if (!CopyBaseThermalInp(&result.problem)) return notRun();
  steps.workingCase();
  // Without all run cases the engines do not run: the remaining steps would
  // otherwise change whatever case is current.
  if (!steps.runCases(result.problem)) return notRun();
  result.prepared = true;

  // The chain of the calculation form's Run, on the project's cases and
  // their THERMAL.INP marks, not on a form left loaded.
  ThermLoad::Unload();
  std::vector<ChainRun::Case> cases = ChainRun::ReadCases();
  MarkRunRows(cases, steps.caseNames);
  ChainRun::Observer boxes;  // shown as the form shows them
  ChainRun::Run(cases, boxes, /*reportsChainProblems=*/false);  // told with the run's outcome
  if (!TORVE1::AbortRequested) result.problem = RunResultsProblem(steps.caseNames, steps.resultFiles);
  return result;
}

}  // namespace CalcRun
