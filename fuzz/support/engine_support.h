// Running an engine body, or an engine-library reader, inside a fuzz target.
#pragma once

#include "enginelib/run.h"
#include "fuzz_support.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace fuzz {

// An engine run on a work folder as the program is started on it (argument
// 0 the program's path, argument 1 the folder), with a fixed clock so that
// listings do not depend on the time.
std::unique_ptr<enginelib::EngineRun> engineRun(const std::string& name, const fs::path& workFolder);

// Runs the body and catches what an engine documents as the end of a run
// on bad input: a stop (enginelib::EngineStop, the run's own message) and an
// error of the file kit (fortio::Error: a record that does not read, a file
// that cannot be opened or written), which runEngine reports as " Input
// error: " and " Output error: ". Every unit is closed afterwards, as
// runEngine does. Any other exception escapes: runEngine would end the run
// with " Internal error: " for it, which is a fault (a bounds check that
// fired, an allocation that failed, ...), and so a finding.
void runBody(enginelib::EngineRun& run, const std::function<void(enginelib::EngineRun&)>& body);

// The same around a reading pass: what the pass made on its units is
// dropped (Units::discardAll) instead of written, so no file of the case
// changes and the next input needs no restore.
void readPass(enginelib::EngineRun& run, const std::function<void(enginelib::EngineRun&)>& pass);

// The initialisation of a target that runs on the prepared case: numbers
// read in the C locale, quiet streams, the case tree copied and its files
// read into memory once.
void caseTargetSetUp();

// A run of the program on the case folder whose units read the case's files
// from memory, with the fuzz bytes as `file` (relative to the case copy's
// root; its path is looked up once); the fuzzed file on disk stays as
// prepared. With `restore` the tree is put back first and the bytes are
// written to the file too, for a program that writes files of the case; a
// reading pass that writes none can do without.
std::unique_ptr<enginelib::EngineRun> caseInput(const char* file, std::string_view bytes, const std::string& program,
                                                bool restore);

// What the product check (enginelib::corvane_check) finds on the prepared
// case, checked once: a target whose inputs' runs leave the check out (the
// fuzzed file is not DAT1.DAT) gives each run this.
void applyCaseProductCheck(enginelib::EngineRun& run);

// The same around a reader of the engine library called on its own.
template <typename F>
void documented(enginelib::EngineRun& run, F&& reader) {
  runBody(run, [&](enginelib::EngineRun&) { reader(); });
}

}  // namespace fuzz
