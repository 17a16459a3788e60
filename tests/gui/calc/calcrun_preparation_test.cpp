// A calculation whose preparation fails: the HVAC calendar of the working
// case cannot be read or rewritten, or the base case's Thermal.Inp is gone.
// Both forms stop before any engine, tell which file, and keep the results
// of the run before.
#include "calcrun_fixture.h"

#include "platform/paths.h"

#include <QPushButton>

#include <functional>

namespace {

using namespace calcrun;

// One row of the table. The test calls break_ after start-up and before the button click, so only
// the preparation of the run meets the damage. It compares file with lower-cased text, so a
// capital letter in it would never match.
struct PreparationCase {
  const char* name;
  bool detailed;                                    // which form runs
  std::function<void(const fs::path& project)> break_;  // what goes wrong
  const char* file;                                 // the file the message names (lower case)
};

// Puts a folder where the file was: the path still resolves, but reading or writing it as a file
// fails. The helper returns void because ASSERT_TRUE leaves a function with a plain return.
void calendarFolder(const fs::path& project) {
  const auto file = platform::resolve(project / "Temporar" / "HVAC_CAL.inp");
  ASSERT_TRUE(file);
  fs::remove(*file);
  fs::create_directory(*file);
}
// This calendar can be read but has only two lines, while a completed run leaves one whose third
// line holds its settings (such as "2\t1\t1").
void calendarOfAnotherLayout(const fs::path& project) {
  const auto file = platform::resolve(project / "Temporar" / "HVAC_CAL.inp");
  ASSERT_TRUE(file);
  writeRaw(*file, "0\r\nnone\r\n");
}
// The forms' own dialogs write the re-run status of every case they mark,
// so a status file that is merely deleted comes back before the copy; one
// that cannot be read, or a base case gone, stays broken.
void baseThermalFolder(const fs::path& project) {
  const auto file = platform::resolve(project / "Base1" / "Thermal.Inp");
  ASSERT_TRUE(file);
  fs::remove(*file);
  fs::create_directory(*file);
}
// Thermal.Inp goes with its folder, and the message must still name base1/thermal.inp, not just
// the missing folder.
void baseCaseGone(const fs::path& project) {
  const auto folder = platform::resolve(project / "Base1");
  ASSERT_TRUE(folder);
  fs::remove_all(*folder);
}

class PreparationFailure : public CalculationRun, public ::testing::WithParamInterface<PreparationCase> {};

// The cast to unsigned char is needed because std::tolower is undefined for negative char values,
// which a non-ASCII letter in a message can have.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST_P(PreparationFailure, RunsNothingTellsTheFileAndKeepsTheEarlierResults) {
  const PreparationCase& c = GetParam();
  StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  prepareGValueResults();
  prepareSurfTmp("temporar");
  prepareSurfTmp("tnoshade");
  c.break_(project());
  // A failed ASSERT in break_ leaves only that helper. Without this check the test would go on
  // with a project that was never broken.
  if (HasFatalFailure()) return;
  const auto calendar = platform::resolve(project() / "Temporar" / "HVAC_CAL.inp");
  ASSERT_TRUE(calendar);
  // A folder has no text to read, so it is remembered as an empty string. The check after the run
  // uses the same rule.
  const std::string calendarBefore = fs::is_regular_file(*calendar) ? readRaw(*calendar) : std::string();

  script().answerMessage(Dialogs::vbOK);
  // Starts as true, so the false expected below must come from the form.
  bool completed = true;
  std::string problem;
  std::vector<QPushButton*> enabled;
  if (c.detailed) {
    F_Detailed& form = F_Detailed::Load();
    // Three entries with 77 in the last one play the results of an earlier run. A cleared list
    // changes the size, a refilled one the 77.
    form.HourlyResults.assign(3, Shade::HourlyResult{});
    form.HourlyResults[2][Shade::HourlyResult::HeatWithShade] = 77;
    form.bDetailed_Click();
    completed = form.LastRunCompleted();
    problem = form.LastRunProblem();
    // Fatal, because the next line indexes entry 2.
    ASSERT_EQ(form.HourlyResults.size(), 3u) << "the earlier results are kept";
    EXPECT_EQ(form.HourlyResults[2][Shade::HourlyResult::HeatWithShade], 77);
    enabled = {form.bDetailed, form.bOK};
    for (QPushButton* b : {form.bPrint, form.bSave, form.bCancel}) EXPECT_FALSE(b->isEnabled());
  } else {
    F_Gvalue& form = F_Gvalue::Load();
    ShadeDefs::MonthlyGTResults.assign(4, Shade::MonthlyGT{});
    ShadeDefs::MonthlyGTResults[3].GSystemMean = 33;
    form.cbCalculate_Click();
    completed = form.LastRunCompleted();
    problem = form.LastRunProblem();
    ASSERT_EQ(ShadeDefs::MonthlyGTResults.size(), 4u) << "the earlier results are kept";
    EXPECT_EQ(ShadeDefs::MonthlyGTResults[3].GSystemMean, 33);
    enabled = {form.cbCalculate, form.bOK};
    for (QPushButton* b : {form.bPrint, form.bSave, form.Abort}) EXPECT_FALSE(b->isEnabled());
  }

  EXPECT_FALSE(completed);
  // The streamed text is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(started().empty()) << "no engine runs: " << started().front().first;
  EXPECT_NE(lower(problem).find(c.file), std::string::npos) << problem;
  ASSERT_EQ(script().shown().size(), 1u);
  const std::string message = script().shown()[0].prompt.toStdString();
  EXPECT_NE(lower(message).find(c.file), std::string::npos) << message;
  EXPECT_NE(message.find("The calculation was not run."), std::string::npos) << message;
  // Holds for the calendar rows only: "temporar/hvac_cal.inp" contains "hvac", "base1/thermal.inp"
  // does not.
  if (std::string(c.file).find("hvac") != std::string::npos) {
    EXPECT_EQ(fs::is_regular_file(*calendar) ? readRaw(*calendar) : std::string(), calendarBefore)
        << "a calendar it cannot rewrite stays";
  }
  for (QPushButton* b : enabled) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_EQ(TORVE1::CaseName, "temporar");
  expectRunCasesGone();
}

// Four ways to break the preparation, each for both forms, which makes eight tests.
const PreparationCase kCases[] = {
    {"GValueCalendarIsAFolder", false, calendarFolder, "temporar/hvac_cal.inp"},
    {"GValueCalendarOfAnotherLayout", false, calendarOfAnotherLayout, "temporar/hvac_cal.inp"},
    {"GValueBaseThermalUnreadable", false, baseThermalFolder, "base1/thermal.inp"},
    {"GValueBaseCaseGone", false, baseCaseGone, "base1/thermal.inp"},
    {"DetailedCalendarIsAFolder", true, calendarFolder, "temporar/hvac_cal.inp"},
    {"DetailedCalendarOfAnotherLayout", true, calendarOfAnotherLayout, "temporar/hvac_cal.inp"},
    {"DetailedBaseThermalUnreadable", true, baseThermalFolder, "base1/thermal.inp"},
    {"DetailedBaseCaseGone", true, baseCaseGone, "base1/thermal.inp"},
};

// The row's name becomes the end of the test name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothForms, PreparationFailure, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PreparationCase>& info) { return std::string(info.param.name); });

}  // namespace
