// What the general-parameter form GenPars edits, as plain values: what its
// Load shows of a case's GENPARS.INP, the checks of its OK and the seven
// lines the OK writes. The form and the callers that only need its work
// (the simple-mode site form's ground reflectance) share them; nothing here
// needs the form or a widget.
#pragma once

#include "foundation/casefiles.h"

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace GenParsInput {

struct Values {
  bool irRadiation = true;  // Option1(0) "Yes" (else Option1(1) "No")
  // Reflect, RSoil, Exter, Inter, Loops in Windows-1252, untrimmed.
  std::string reflect, rSoil, exter, inter, loops;
  bool interCalculated = true;  // Option2 "Calculate" (else Option3 "Set")
};
// The boxes of Values in the order of the check (Reflect, RSoil, Exter,
// Inter, Loops).
enum class Box { Reflect, RSoil, Exter, Inter, Loops };

// What the form's Load shows of the case's GENPARS.INP: each box the line
// that fills it when that line is not empty, else its default; "Yes" or
// "No" putting its exterior coefficient in first, "Calculate" putting "-1"
// into Inter, "Set" emptying an Inter of "-1". A case without the file
// reads the loaded form's boxes (TORVE1::GenParsFormBoxes).
struct CaseParameters {
  Values values;
  TORVE1::FileReadResult result;  // what could not be read of the file
};
CaseParameters ReadCase(const std::filesystem::path& caseFolder);

// The seven lines the OK writes: "Y"/"N" and every box trimmed.
TORVE1::GenParsLines FileLines(const Values& values);

// One failing check of the OK: its box and its message line (ending "\r").
struct Failure {
  Box box;
  QString line;
};
// Every check of the OK in the form's order (empty when all pass); Inter is
// checked while "Set" is chosen or it holds something else than "-1".
std::vector<Failure> Check(const Values& values);

struct Outcome {
  TORVE1::FileReadResult read;  // what could not be read of the file the values came from
  bool checkFailed = false;     // `problem` is the check's message
  bool written = false;
  QString problem;              // the check's message or why the file was not written
  std::string markProblem;      // written, but the engines could not be marked to run again
};
// The OK on `values`: every check, then GENPARS.INP of `caseFolder`, then
// VAK of the case marked to run again.
Outcome Save(const std::filesystem::path& caseFolder, const Values& values);

// The form loaded on `caseFolder`, its ground reflectance set to `reflect`
// (Windows-1252), then OK.
Outcome SetReflectance(const std::filesystem::path& caseFolder, const std::string& reflect);

// Shows what loading the form and pressing OK shows of `outcome`: what
// could not be read, then a refused check, a failed write or a failed mark
// (title "MESSAGE").
void ShowMessages(const Outcome& outcome);
// Only what could not be read of the file, as the form's Load shows it.
void ShowReadProblems(const TORVE1::FileReadResult& result);

}  // namespace GenParsInput
