// A case folder with its engine input, for the engines' tests and benchmarks:
// the delivered project shade copied into a scratch root, the site's climate
// placeholder pointing at the generated climate file, and DAT1.DAT to
// DAT4.DAT and the project's Wndw.Lib written by the front end's writers,
// exactly as the calculation form writes them before it runs the engines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace enginecase {

struct PreparedCase {
  std::filesystem::path project;  // <root>/PROJECT/shade/
  std::filesystem::path folder;   // the case folder, ending with '/'
  std::vector<std::string> problems;  // what a writer refused; empty when all input was written
  bool ok() const { return problems.empty(); }
};

// The delivered project tree (PROJECT of the build's delivered tree) and the generated
// climate folder of the build.
std::filesystem::path DeliveredProjects();
std::filesystem::path ClimateFolder();

// Copies the delivered PROJECT below `root` (so `root`/PROJECT/shade/Base1),
// points SITE.INP of the case at <climate folder>/<site>.cli, and writes the
// engine input of the case. `caseName` is a case of the project shade.
PreparedCase PrepareDeliveredCase(const std::filesystem::path& root, const std::string& caseName = "Base1",
                                  const std::string& site = "Stockholm");

// The delivered project copied below `root` with the case files of
// `fixtureFolder` as its case `caseName` (listed in CASES.LIB with the
// headline), SITE.INP pointed at the generated climate file of `site` and
// the engine input written.
PreparedCase PrepareFixtureCase(const std::filesystem::path& root, const std::filesystem::path& fixtureFolder,
                                const std::string& caseName, const std::string& headline,
                                const std::string& site = "Stockholm");

// Writes the engine input of an existing case folder of a project folder
// (after its .INP files were changed, for instance).
std::vector<std::string> WriteEngineInput(const std::filesystem::path& projectFolder,
                                          const std::filesystem::path& caseFolder,
                                          const std::string& headline = "Base case");

// Adds an exterior awning in front of the case's window the way the front
// end records one — an "X" element in SURFACE.INP (1.3 m wide, 1 m deep,
// sloping 45 degrees down and out from above the opening, its lower edge
// 0.9 m in front of the window), the device line in WSState.dat and a dark
// product (absorptance 84 %) in the project's Corvane.LIB — and writes the
// engine input again. Returns what a writer refused.
std::vector<std::string> AddExteriorAwning(const PreparedCase& prepared);

}  // namespace enginecase
