// Running engines in this process on a case folder, for the engines' tests
// and benchmarks: the calculation form's start record in ECM.Dat, one engine
// body run as its program would run it, and the delivered base case in a
// scratch folder with the engines before the one of interest already run.
//
// Header only: the caller links the engines it names and passes their
// bodies, e.g. {{"Vasp", vasp::run_vasp}, {"Vez", vez::run_vez}}.
#pragma once

#include "engine_case.h"
#include "enginelib/run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace enginecase {

using EngineBody = std::function<void(enginelib::EngineRun&)>;

struct ChainEngine {
  std::string name;  // "Vasp", "Vez", ...: the program name the engine records in ECM.Dat
  EngineBody body;
};

// The record the calculation form writes before the chain: code 0, "Start".
inline void WriteStartStatus(const std::filesystem::path& caseFolder) {
  std::ofstream(caseFolder / "ECM.Dat", std::ios::binary | std::ios::trunc) << " 0      Start\r\n";
}

// Runs one engine body on the case folder as the installed program would be
// started on it; returns the exit status (0 after a normal end).
inline int RunEngineIn(const std::string& name, const std::filesystem::path& caseFolder, const EngineBody& body) {
  enginelib::EngineRun run(name, {"/opt/VEDORA/" + name, caseFolder.string()});
  return enginelib::runEngine(run, body);
}

// The start record followed by each engine in turn; false at the first one
// that does not end normally (the later ones are not run).
inline bool RunEngines(const std::filesystem::path& caseFolder, const std::vector<ChainEngine>& engines) {
  for (const auto& engine : engines) {
    WriteStartStatus(caseFolder);
    if (RunEngineIn(engine.name, caseFolder, engine.body) != 0) return false;
  }
  return true;
}

// The delivered base case copied into a fresh folder <under>/corvane-<tag>-XXXXXX
// (under /tmp unless given), with `before` run on it; the folder is removed
// with the object. `ok` is false when the scratch folder could not be made,
// a writer refused the engine input or one of the engines did not end
// normally.
class PreparedChain {
 public:
  PreparedChain(const std::string& tag, const std::vector<ChainEngine>& before,
                const std::filesystem::path& under = "/tmp") {
    std::string tmpl = (under / ("corvane-" + tag + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) return;
    root = tmpl;
    try {
      const auto prepared = PrepareDeliveredCase(root);
      project = prepared.project;
      folder = prepared.folder;
      problems = prepared.problems;
      ok = prepared.ok() && RunEngines(folder, before);
    } catch (...) {
      removeRoot();
      throw;
    }
  }
  ~PreparedChain() { removeRoot(); }
  PreparedChain(const PreparedChain&) = delete;
  PreparedChain& operator=(const PreparedChain&) = delete;

  std::filesystem::path root;     // the scratch folder
  std::filesystem::path project;  // <root>/PROJECT/shade/
  std::filesystem::path folder;   // the case folder, ending with '/'
  std::vector<std::string> problems;  // what a writer refused
  bool ok = false;

 private:
  void removeRoot() {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
};

}  // namespace enginecase
