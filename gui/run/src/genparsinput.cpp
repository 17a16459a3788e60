// The general-parameter form's work on plain values.
#include "run/genparsinput.h"

#include "casefilemessages.h"

#include "foundation/casestore.h"
#include "foundation/helpers.h"
#include "foundation/numberlimits.h"
#include "run/genpars.h"

namespace fs = std::filesystem;

namespace GenParsInput {

// Starts from the form's defaults and lets the file's non-empty lines replace them, so a missing
// line still gives a usable value. The result follows the same rules as the option handlers of
// GenPars.
CaseParameters ReadCase(const fs::path& caseFolder) {
  CaseParameters read;
  Values& v = read.values;
  v.reflect = GenPars::kDefaultReflect;
  v.rSoil = GenPars::kDefaultRSoil;
  v.exter = GenPars::kDefaultExter;
  v.inter = GenPars::kDefaultInter;
  v.loops = GenPars::kDefaultLoops;

  TORVE1::GenParsLines lines{};
  read.result = TORVE1::ReadGenParsInp(lines, caseFolder);

  // Only an exact "Y" counts as yes; an empty line means no.
  v.irRadiation = lines[1] == "Y";
  // The default for the exterior coefficient depends on the radiation choice, so it is set before
  // the loop, where a value from the file may still replace it.
  v.exter = v.irRadiation ? GenPars::kExterWithIr : GenPars::kExterWithoutIr;
  std::string* boxes[] = {&v.reflect, &v.rSoil, &v.exter, &v.inter, &v.loops};
  for (std::size_t n = 2; n <= 6; ++n)
    if (!lines[n].empty()) *boxes[n - 2] = lines[n];
  v.interCalculated = lines[7] == "Y";
  if (v.interCalculated)
    v.inter = GenPars::kDefaultInter;
  else if (TORVE1::Trim(v.inter) == GenPars::kDefaultInter)
    v.inter.clear();
  return read;
}

// The reverse of ReadCase: the same line numbers 1 to 7, with index 0 unused. The values are
// trimmed but not checked.
TORVE1::GenParsLines FileLines(const Values& values) {
  TORVE1::GenParsLines lines{};
  lines[1] = values.irRadiation ? "Y" : "N";
  lines[2] = TORVE1::Trim(values.reflect);
  lines[3] = TORVE1::Trim(values.rSoil);
  lines[4] = TORVE1::Trim(values.exter);
  lines[5] = TORVE1::Trim(values.inter);
  lines[6] = TORVE1::Trim(values.loops);
  lines[7] = values.interCalculated ? "Y" : "N";
  return lines;
}

// Returns one failure for each text outside its limit, in the order of the boxes, and an empty
// list when everything passes. The form focuses the box of the first entry, so the order of the
// calls matters.
std::vector<Failure> Check(const Values& values) {
  namespace L = TORVE1::CaseLimits;
  std::vector<Failure> failures;
  const auto box = [&](Box which, const std::string& text, const char* prefix, const TORVE1::NumberLimit& limit) {
    if (!TORVE1::LimitedNumber(text, limit))
      failures.push_back({which, CaseFileMessages::RangeLine(prefix, limit) + QStringLiteral("\r")});
  };
  box(Box::Reflect, values.reflect, "Reflectivity must be a value (", L::Reflectivity);
  box(Box::RSoil, values.rSoil, "R-soil must be a value (", L::SoilResistance);
  box(Box::Exter, values.exter, "Exterior coeff. must be a value (", L::FilmCoefficient);
  // "-1" stands for a calculated coefficient while "Set" is not chosen.
  if (!values.interCalculated || TORVE1::Trim(values.inter) != GenPars::kDefaultInter)
    box(Box::Inter, values.inter, "Interior coeff. must be a value (", L::FilmCoefficient);
  box(Box::Loops, values.loops, "Loops must be a value (", L::Loops);
  return failures;
}

// Checks, writes and marks the engine without showing anything. An outcome with written false is a
// refused value if checkFailed is set, and a failed write otherwise.
Outcome Save(const fs::path& caseFolder, const Values& values) {
  Outcome outcome;
  const std::vector<Failure> failures = Check(values);
  if (!failures.empty()) {
    outcome.checkFailed = true;
    for (const Failure& f : failures) outcome.problem += f.line;
    return outcome;
  }
  std::string error;
  if (!TORVE1::WriteGenParsInp(FileLines(values), caseFolder, &error)) {
    outcome.problem = QString::fromStdString(error);
    return outcome;
  }
  outcome.written = true;
  // The file is already stored here, so a failure to mark goes into its own field and leaves
  // written true.
  outcome.markProblem = TORVE1::MarkModulesToRun(caseFolder.string(), false, false, false, false, false, true).message();
  return outcome;
}

// Changes one value and saves the whole set again, so the other parameters are checked as well and
// can make the call fail.
Outcome SetReflectance(const fs::path& caseFolder, const std::string& reflect) {
  CaseParameters read = ReadCase(caseFolder);
  read.values.reflect = reflect;
  Outcome outcome = Save(caseFolder, read.values);
  // Save returns a fresh outcome that knows nothing of the reading, so the read result is added
  // afterwards.
  outcome.read = std::move(read.result);
  return outcome;
}

// Shows read problems first and then at most one more message: a failed check, a failed write or a
// failed marking, in that order.
void ShowMessages(const Outcome& outcome) {
  ShowReadProblems(outcome.read);
  if (outcome.checkFailed)
    CaseFileMessages::ShowWarning(outcome.problem);
  else if (!outcome.written)
    CaseFileMessages::ReportWriteFailure(outcome.problem.toStdString());
  else if (!outcome.markProblem.empty())
    CaseFileMessages::ReportMarkFailure(outcome.markProblem);
}

void ShowReadProblems(const TORVE1::FileReadResult& result) { CaseFileMessages::ReportReadProblems(result); }

}  // namespace GenParsInput
