// Steps that the g-value and the detailed calculation runs share. Each
// drives a dialog the way a user would (load it hidden, set its controls,
// press its OK) and leaves the dialog unloaded afterwards, also when the
// dialog's own check kept it open after its message, so the next step
// never works on another case's copy.
#pragma once

#include "run/chainrun.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace CalcRun {

// Copies a case of the current project through the copy-case dialog (new
// name as typed, headline one blank); the copy becomes the current case.
// False when the dialog could not copy (its result says why).
bool CopyRunCase(const char* source, const char* target, std::string* problem = nullptr);
// Opens a case through the open-case dialog; false when it is not listed.
bool OpenRunCase(const char* name);
// The current case without sun (SiteInput::SetNoSun: SITE.INP as the site
// form's OK writes it with "no sun" ticked); a refusal is shown as the site
// form's check shows it.
void SetSiteNoSun();
// Removes from the current case's SURFACE.INP every element whose name
// contains a capital "X" (the shading-device surfaces), as the element
// form's removal and OK do (SurfaceInput::RemoveShadingElements); what it
// refuses is shown as the form shows it.
void RemoveShadingElements();
// Sets flows (l/s, as typed) in the current case's FORCEVEN.INP as typing
// them into the forced-ventilation grid's rows, in the order given (rows the
// grid lacks are passed over), and its OK do (ForcedFlows::SetFlows); the
// form's messages are shown.
void SetForcedFlows(const std::vector<std::pair<int, const char*>>& rowFlows);
// Copies <project>/Base1/Thermal.Inp over the current case's THERMAL.INP.
bool CopyBaseThermalInp(std::string* problem = nullptr);
// Marks "Include case" and VASP, VEZ, VITO, VORN (columns 2 to 6 of the
// calculation grid) on each named case: the first case whose name is the
// name (letter case ignored). A user's case whose name or headline merely
// holds one of the names ("sunon2", "tnosun - copy") is neither marked nor
// run.
void MarkRunRows(std::vector<ChainRun::Case>& cases, const std::vector<const char*>& names);
// Why the last run of the calculation form left no new results for the
// named run cases (Windows-1252, lines apart by CR). The broken chains
// come once, where the first of their cases would: each distinct problem
// after the cases it applies to, as the calculation form tells them
// (ChainRun::ChainProblems: the module that stopped, its own reason, the
// modules not run). Other cases get a line each ("case tnoshade: input
// files did not end properly, so it has no results"; "... its engines were
// not run"; "... Vak ended without writing Vol_load.txt"): each case must
// have completed and hold every one of `resultFiles` (letter case
// ignored). Empty when all have their results.
std::string RunResultsProblem(const std::vector<const char*>& caseNames,
                              const std::vector<const char*>& resultFiles);
// Says something about a run: in a warning box titled `title`, or in the
// edition batch mode on standard error (line breaks for the CRs).
void Report(const QString& message, const QString& title);
// Reports a run without new results: `heading`, the problem lines and that
// the previous results are not shown, in a warning box titled `title`; in
// the edition batch mode on standard error instead.
void ReportNoResults(const QString& heading, const std::string& problem, const QString& title);
// The case summary's site and the orientation of the facade with the
// window (with "°"), as the simple-mode site form shows them.
struct SiteSummary {
  QString site;
  QString orientation;
};
SiteSummary CaseSiteSummary();
// Lets events run for the given time (the edition batch mode's end).
void WaitWithEvents(int milliseconds);
// The edition batch mode's progress form at the start of a run: bar at 0 of
// `maximum`, shown when progress is to be shown, its label hidden.
void StartEditionProgress(int maximum);
// The end every calculation shares: in the edition batch mode "Finished" on
// the progress form and, when the form is shown (TORVE1::ShowProgress),
// three seconds of events; then the form's cursor
// back, the working case opened again and the element and site forms
// unloaded.
void EndRun(QWidget& form, bool edition);

// ---- The run both calculation forms share ------------------------------------

using HvacRewrite = std::function<std::optional<std::vector<std::string>>(const std::vector<std::string>&)>;

// What a calculation form gives the shared run.
struct RunSteps {
  HvacRewrite calendar;                        // the working case's new HVAC calendar
  std::function<void()> afterCalendar;         // between the calendar and the re-run status; may be empty
  std::function<void()> workingCase;           // the working case's devices, outputs, glazing state
  std::function<bool(std::string&)> runCases;  // makes the run cases; false with the reason
  std::vector<const char*> caseNames;          // the cases the engines run on
  std::vector<const char*> resultFiles;        // what each of them must leave
};
struct RunResult {
  bool prepared = false;  // the engines were started
  std::string problem;    // why nothing was run, or why the run left no new results
};
// Rewrites the calendar, copies Base1's re-run status, readies the working
// case and makes the run cases, then runs the engines on the named cases
// (ChainRun::Run on the project's cases, as the calculation form's Run,
// without the form) and checks what they left (RunResultsProblem). When a preparation step
// fails nothing is run: its reason, which names the file, is told with
// "The calculation was not run." and comes back in `problem`, and the
// earlier results stay as they were. An abort leaves `problem` empty.
RunResult RunEngines(const RunSteps& steps);

// ---- HVAC_Cal.Inp -----------------------------------------------------------

// The g-value run: line 3 becomes "2", TAB, "1", TAB, "1" (two schedules,
// schedule 1 active, one volume); nothing when the file has fewer than three
// lines.
std::optional<std::vector<std::string>> GValueHvacLines(const std::vector<std::string>& lines);

// What the detailed run writes into schedule 2 of the calendar.
struct DetailedHvacValues {
  std::string heatDay, coolDay;      // set points as typed; empty: none
  std::string heatNight, coolNight;
  std::string loadDay, loadNight;    // W (floor area x W/m2), "0.00" with a point
  std::string supplyDay, supplyNight;  // supply temperatures as typed; empty: none
  int dayStart = 8;                  // captions of the day window
  int dayEnd = 17;
};
// The detailed run: line 3 becomes "2", "2", "1" and the hourly lines of
// schedule 2 (found from the first line from line 4 on holding "Variabel")
// are replaced: room lines 01-24 (night), 01-S (night), S+1-E (day),
// E+1-24 (night) of volume 1, supply lines 01-24 (night), 01-S (night),
// S+1-E (day), E+1-24 (night) of volume 2, S and E the day window. Nothing
// when the calendar does not have that layout (no such line, or fewer than
// 21 lines after it).
std::optional<std::vector<std::string>> DetailedHvacLines(const std::vector<std::string>& lines,
                                                          const DetailedHvacValues& values);

// Rewrites the current case's HVAC_CAL.inp with the lines made from it
// (through a temporary file and a rename); false, with the reason, when the
// file is missing or cannot be written, or when `rewrite` gives nothing (the
// file then stays as it was).
bool RewriteHvacCal(const HvacRewrite& rewrite, std::string* problem = nullptr);

}  // namespace CalcRun
