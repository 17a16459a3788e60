// The project and case lists and the settings file, as their readers and
// the project and case dialogs that open on them read them.
#include "sweep_fixture.h"

#include "foundation/casestore.h"
#include "foundation/settings.h"

namespace {

using sweep::Step;

// A list reports in two places, its problems and the message of each refused entry. Both go into
// one vector, since the sweeper sees just what a step returns and the boxes it shows.
template <class List>
std::vector<std::string> ListProblems(const List& list) {
  std::vector<std::string> problems = list.problems;
  for (const auto& refused : list.refused) problems.push_back(refused.message);
  return problems;
}

class ListsSweep : public SweepTest {};

TEST_F(ListsSweep, ProjectAndCaseLists) {
  const std::vector<Step> projectSteps = {
      {"reading the project list", [] { return ListProblems(TORVE1::ReadProjectsLib()); }},
      Opening("OpenProject"), Opening("CopyProject"), Opening("DelProject"), Opening("RenProject")};
  auto projects = sweeper(system_ / "PROJECT" / "PROJECTS.LIB", projectSteps);
  projects.FieldByField();
  const std::vector<Step> caseSteps = {
      {"reading the case list", [] {
         // The results of these two calls are dropped; they run so that an exception or a box from
         // them is caught. The problems come from the full read below.
         TORVE1::CaseListEntries();
         TORVE1::CaseListed("temporar");
         return ListProblems(TORVE1::ReadCasesLib());
       }},
      Opening("OpenCase"), Opening("CopyCase"), Opening("DelCase"), Opening("RenCase")};
  auto cases = sweeper(project() / "CASES.LIB", caseSteps);
  cases.FieldByField();
}

TEST_F(ListsSweep, SettingsFile) {
  auto settings = sweeper(dir_ / "registry.ini", {{"loading the settings", [] {
                                                     TORVE1::LoadSettings();
                                                     return sweep::NoProblems();
                                                   }},
                                                  Opening("SysInit")});
  settings.separators = "";
  // With a key sign set, Fields takes all that follows the first '=' of a line as one value and
  // doesn't split it: "a=1,2" gives the single text "1,2".
  settings.keyValue = '=';
  settings.FieldByField();
}

}  // namespace
