/*
 * Builds a runnable engine case in a scratch folder: it copies the delivered project below a root,
 * takes a delivered case or adds a fixture, points the site file at the build's climate data and
 * writes the engine's input files. Both ways of preparing end in WriteEngineInput, which can be
 * run again after the case files change, as the awning step does. Problems in writing input come
 * back as text in the result, while a missing case or site file throws. The run-start record
 * depends on the global TORVE1::CasePath, which is changed for that call.
 */
#include "engine_case.h"

#include "platform/paths.h"
#include "platform/textfile.h"
#include "run/dat1.h"
#include "run/dat2.h"
#include "run/dat3.h"
#include "run/dat4.h"
#include "run/inputfiles.h"
#include "run/runstatus.h"
#include "foundation/settings.h"
#include "run/wndwlib.h"

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace enginecase {

// The delivered and climate folders are fixed by macros when the program is built, not looked up
// at run time.
fs::path DeliveredProjects() { return fs::path(CORVANE_DELIVERED_DIR) / "PROJECT"; }
fs::path ClimateFolder() { return fs::path(CORVANE_CLIMATE_DIR); }

namespace {

void addProblems(std::vector<std::string>& out, const EngineInput::WriteResult& r) {
  if (!r.ok) {
    // A failed write that gives no reason still leaves a message, so an empty list cannot be
    // mistaken for success.
    if (r.problems.empty()) out.push_back(r.file.string() + ": not written");
    for (const auto& p : r.problems) out.push_back(p);
  }
}

}  // namespace

std::vector<std::string> WriteEngineInput(const fs::path& projectFolder, const fs::path& caseFolder,
                                          const std::string& headline) {
  std::vector<std::string> problems;
  // Both paths must be non-empty, since back() is undefined on an empty string. The slash is added
  // only when absent, so a path already ending in one is not doubled.
  std::string project = projectFolder.string();
  if (project.back() != '/') project += '/';
  std::string folder = caseFolder.string();
  if (folder.back() != '/') folder += '/';
  auto tables = EngineInput::ReadCaseTables(folder, project, headline);
  // Problems in the tables do not stop the writers below; one call gathers the messages of every
  // step.
  for (const auto& p : tables.problems) problems.push_back(p);
  addProblems(problems, EngineInput::CreateWndw_Lib(project));
  addProblems(problems, EngineInput::WriteDat1(tables, folder));
  addProblems(problems, EngineInput::WriteDat2(tables, folder));
  addProblems(problems, EngineInput::WriteDat3(tables, folder));
  addProblems(problems, EngineInput::WriteDat4(tables, folder));

  // The run-status record the calculation form writes before the chain.
  const std::string savedCase = TORVE1::CasePath;
  // WriteRunStart is given no path, so the global is set to this case first and put back to the
  // caller's value afterwards.
  TORVE1::CasePath = folder;
  std::string error;
  if (!RunStatus::WriteRunStart(&error)) problems.push_back(error);
  TORVE1::CasePath = savedCase;
  return problems;
}

namespace {

// The site file names the climate file as <system folder>/Climate/<site>;
// start-up fills those placeholders, here the build's climate folder does.
void pointSiteAtClimate(const fs::path& caseFolder, const std::string& site) {
  auto siteFile = platform::resolve(caseFolder / "SITE.INP");
  if (!siteFile) throw std::runtime_error("no SITE.INP in " + caseFolder.string());
  auto lines = platform::readTextLines(*siteFile).lines;
  for (auto& line : lines) {
    // The whole line is replaced, not just the placeholder in it, and this happens to every line
    // holding YYY. A file without one keeps its lines.
    if (line.find("YYY") != std::string::npos)
      line = (ClimateFolder() / (site + ".cli")).string();
  }
  platform::writeFileAtomic(*siteFile, platform::joinLinesCrlf(lines));
}

PreparedCase copyDeliveredProject(const fs::path& root) {
  PreparedCase result;
  fs::create_directories(root);
  // Existing files are overwritten, so a root can be used again and the delivered files return to
  // their original content. Files that an earlier run added there are not removed.
  fs::copy(DeliveredProjects(), root / "PROJECT", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // Joining an empty name gives the path a trailing separator.
  result.project = root / "PROJECT" / "shade" / "";
  return result;
}

}  // namespace

PreparedCase PrepareDeliveredCase(const fs::path& root, const std::string& caseName, const std::string& site) {
  PreparedCase result = copyDeliveredProject(root);
  auto caseFolder = platform::resolve(result.project / caseName);
  if (!caseFolder) throw std::runtime_error("no case " + caseName + " in the delivered project");
  result.folder = *caseFolder / "";
  // The site file is changed before WriteEngineInput reads the case folder, so the input is made
  // from the edited case.
  pointSiteAtClimate(result.folder, site);
  result.problems = WriteEngineInput(result.project, result.folder);
  return result;
}

PreparedCase PrepareFixtureCase(const fs::path& root, const fs::path& fixtureFolder, const std::string& caseName,
                                const std::string& headline, const std::string& site) {
  PreparedCase result = copyDeliveredProject(root);
  result.folder = result.project / caseName / "";
  // No overwrite option is given here, so a file already present in the case folder makes the copy
  // throw. Each fixture therefore needs a case name not yet used under this root.
  fs::copy(fixtureFolder, result.folder, fs::copy_options::recursive);
  const fs::path cases = result.project / "CASES.LIB";
  auto lines = platform::readTextLines(cases).lines;
  // The new case is listed as name, dash and headline. The list was just copied afresh, so
  // repeated runs do not pile up entries.
  lines.push_back(caseName + " - " + headline);
  platform::writeFileAtomic(cases, platform::joinLinesCrlf(lines));
  pointSiteAtClimate(result.folder, site);
  result.problems = WriteEngineInput(result.project, result.folder, headline);
  return result;
}

namespace {

void append(const fs::path& file, const std::string& text) {
  // Binary mode keeps the CR LF in the text as written, and append mode leaves the existing
  // content in front of it.
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << text;
  if (!out) throw std::runtime_error("cannot append to " + file.string());
}

}  // namespace

// Needs a case that has already been prepared. Each call appends again, so calling it twice adds
// two awnings. Only the problems of the new write are returned; those in prepared stay as they
// were.
std::vector<std::string> AddExteriorAwning(const PreparedCase& prepared) {
  const char* values[] = {"0",  "45", "0", "0.9", "0.6", "1.65", "0", "0", "1.3", "1", "", "", "", "", "0",
                          "30", "0",  "",  "",    "",    "",     "",  "",  "",    "",  "", "", ""};
  std::string element = "Xawning\r\n";
  // Each value takes a line of its own after a tab. Empty strings are kept as lines with just the
  // tab, because dropping one would move every later value up.
  for (const char* v : values) element += std::string("\t") + v + "\r\n";
  append(prepared.folder / "SURFACE.INP", element);
  append(prepared.folder / "WSState.dat", "2, 1, 1, 2004, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n");
  append(prepared.project / "Corvane.LIB",
         "1 , 1, 2004, 2,2,'Varnolt Awning Dark',16,3,0,84,0,13,0,10,90,3,0,84,0,13,0,10,90\r\n");
  // The input files written during preparation do not include the awning, so they are written
  // again from the changed case.
  return WriteEngineInput(prepared.project, prepared.folder);
}

}  // namespace enginecase
