// The g-value and detailed calculation runs on a freshly started working
// case, with stand-in engines (standin_results_engine.cpp) that keep the
// run-status protocol and hand each case the results prepared for it; the
// edition batch start-up that runs one of them and ends.
#include "calcrun_fixture.h"
#include "detailed_inputs.h"

#include "chart/chartcontrol.h"

#include "foundation/casekey.h"
#include "foundation/dllinput.h"
#include "foundation/casestore.h"
#include "foundation/helpers.h"
#include "platform/paths.h"
#include "run/forcevent.h"
#include "run/out_put.h"
#include "run/runprogress.h"
#include "run/runstatus.h"
#include "run/thermload.h"

#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <map>
#include <sstream>

namespace {

using namespace calcrun;

// ---- g-value ------------------------------------------------------------------

TEST_F(CalculationRun, GValueRunOnTheWorkingCase) {
  // Start-up has to come first: it sets up the working case that the forms and the checks below
  // use.
  StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  prepareGValueResults();
  // Inner walls reflecting 40 % and ceilings emitting 80 %.
  auto parameters = lines(project() / "DLLInput.dat");
  // Lines are replaced in place by key, so the other parameters keep their text and order. The two
  // values come back in the room model below: walls reflecting 40 absorb 100 - 40 = 60, and the
  // ceiling emits 80.
  for (auto& line : parameters) {
    if (DllInput::LineKey(line) == 201) line = DllInput::ParameterLine(201, 40);
    if (DllInput::LineKey(line) == 204) line = DllInput::ParameterLine(204, 80);
  }
  ASSERT_TRUE(platform::writeFileAtomic(project() / "DLLInput.dat", platform::joinLinesCrlf(parameters)));
  F_Gvalue& form = F_Gvalue::Load();
  EXPECT_EQ(TORVE1::CalculationMode, 1);
  EXPECT_TRUE(form.Option2->isChecked()) << "start-up stored the old model";
  // A loaded form is no running calculation: a progress step leaves its bar.
  Shade::StepProgress();
  EXPECT_EQ(form.ProgressBar1->value(), 0);

  form.cbCalculate_Click();

  EXPECT_TRUE(form.LastRunCompleted());
  // The whole list is compared, so a case that is left out, repeated or run out of order fails for
  // the engine named in the message.
  for (const char* engine : kEngines) EXPECT_EQ(casesRunBy(engine), kFiveCases) << engine;
  // The bar counts progress steps, so adding or removing a step in the g-value run changes this
  // number.
  EXPECT_EQ(form.ProgressBar1->value(), 62);
  EXPECT_EQ(TORVE1::RunningCalculationKind, 0) << "the run is over";
  EXPECT_EQ(TORVE1::CalculationMode, 1);
  // Months start at index 1 and slot 0 holds none, so one computed month gives a size of 2. The
  // check is fatal because entry 1 is read next.
  ASSERT_EQ(ShadeDefs::MonthlyGTResults.size(), 2u);
  const auto& jan = ShadeDefs::MonthlyGTResults[1];
  // The expected values fit system = window * shade / 100: 100 * 50 / 100 = 50 for g and 60 * 25 /
  // 100 = 15 for T.
  EXPECT_NEAR(jan.GWindowMean, 100, 1e-9);
  EXPECT_NEAR(jan.GShadeMean, 50, 1e-9);
  EXPECT_NEAR(jan.GSystemMean, 50, 1e-9);
  EXPECT_NEAR(jan.TWindowMean, 60, 1e-9);
  EXPECT_NEAR(jan.TShadeMean, 25, 1e-9);
  EXPECT_NEAR(jan.TSystemMean, 15, 1e-9);
  // Fixes the file format: tab-separated fields, values padded to three digits before the point
  // (50 becomes "050.0"), a CRLF at the end and no line for slot 0.
  EXPECT_EQ(F_Gvalue::MonthlyGTFileText(ShadeDefs::MonthlyGTResults),
            " 1\t100.0\t050.0\t050.0\t060.0\t025.0\t015.0\r\n");

  // What the run left in the working case and the project.
  EXPECT_EQ(TORVE1::CaseName, "temporar");
  expectRunCasesGone();
  const auto state = workFile("WSState.dat");
  // Kind 20 is the solar control line and kind 21 the set points. This case had neither before the
  // run, so neither may be left behind.
  EXPECT_FALSE(hasKind(state, 20));
  EXPECT_FALSE(hasKind(state, 21));
  // Index 2 is the third line. Its middle field is 1 after a g-value run and 2 after a detailed
  // run.
  EXPECT_EQ(workFile("HVAC_Cal.Inp").at(2), "2\t1\t1");
  EXPECT_EQ(workFile("SmartWStateT.dat"), std::vector<std::string>{"-2 "});
  EXPECT_EQ(workFile("HourlyG.txt").size(), 49u);
  EXPECT_FALSE(fs::exists(system() / "ZIZOZAR" / F_Gvalue::kMonthlyFileName)) << "only the edition batch mode";
  // The room model of the solar-transmission mode, with the facade
  // absorbing nothing.
  {
    using namespace TORVE1::SurfaceAttr;
    Surface& surface = Surface::Load();
    // Finds the element by a part of its name, then reads one attribute of it, so the checks do
    // not depend on element numbers.
    auto attribute = [&](const char* name, int k) { return surface.AttributeValue(surface.ElementContaining(name), k); };
    EXPECT_EQ(attribute("OWleft", MainAbsFront), 0);
    EXPECT_EQ(attribute("OWleft", MainAbsBack), 60);
    EXPECT_EQ(attribute("Revup", MainAbsFront), 0) << "the old model also zeroes the reveals";
    EXPECT_EQ(attribute("WFdown", MainAbsFront), 0);
    EXPECT_EQ(attribute("LeftW", MainAbsBack), 60);
    // Key 204 was changed for the ceiling only, so the wall is expected at 87 here while the
    // ceiling shows 80.
    EXPECT_EQ(attribute("LeftW", MainEmmBack), 87);
    EXPECT_EQ(attribute("Ceiling", MainEmmBack), 80);
    EXPECT_EQ(attribute("Ceiling", MainAbsBack), 70);
    EXPECT_EQ(attribute("Facup", MainAbsFront), 70) << "facade pieces are left alone";
    // The form was loaded only to read the model, so it is unloaded again before the checks go on.
    Surface::Unload();
  }
  for (QPushButton* b : {form.bPrint, form.bSave, form.cbCalculate, form.bOK})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_FALSE(form.Abort->isEnabled());
  EXPECT_TRUE(form.DataSummary->isEnabled()) << "the design summary opens once there are results";
  EXPECT_FALSE(form.Chart_Gvalue->isHidden());
  EXPECT_TRUE(script().shown().empty()) << script().shown().front().prompt.toStdString();
}

// The solar-threshold control and the set points the user set on the
// energy-balance form: every run case is computed without control, and the
// working case has both lines back after the run, also after an abort.
using GValueUserState = StartedCase;
// Both lines are written with uneven blanks and many decimals on purpose: the checks compare the
// full text, so a line that was parsed and formatted anew would not match.
TEST_F(GValueUserState, TheRunCasesRunWithoutControlAndTheWorkingCaseKeepsItsOwn) {
  const std::string control = "20, 2 , 1 , 350";
  const std::string setPoints = "21,14.15,9.45,-1,17.3,60,16.66,24.3,20.7,8,17,12.1,26.9,18.2";
  writeState({control, setPoints});
  prepareGValueResults();
  F_Gvalue& form = F_Gvalue::Load();
  // The same loaded form runs twice, first to the end and then with an abort, so the second pass
  // also starts from what the first one left in the working case.
  for (const bool abort : {false, true}) {
    SCOPED_TRACE(abort ? "aborted" : "completed");
    // Removed before each pass, so that the check below sees only what this pass's run cases
    // logged.
    std::filesystem::remove(project() / "StandIn_Control.log");
    QMetaObject::Connection stop;
    if (abort)
      stop = QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&form](int value) {
        // The click is queued instead of made inside the signal, so it arrives when the run next
        // handles events, as a user's click would. Step 30 lies about halfway through the 62 steps
        // of a full run.
        if (value == 30) QMetaObject::invokeMethod(&form, [&form] { form.Abort->click(); }, Qt::QueuedConnection);
      });
    form.cbCalculate_Click();
    // In the completed pass stop was never connected; disconnecting an empty connection does
    // nothing.
    QObject::disconnect(stop);
    EXPECT_EQ(form.LastRunCompleted(), !abort);
    EXPECT_FALSE(casesRunBy("vak").empty());
    EXPECT_EQ(readRaw(project() / "StandIn_Control.log"), "") << "a run case ran under control";
    const auto state = workFile("WSState.dat");
    // Exactly one: zero means the line was lost with the run, two that it was put back without
    // removing the first.
    EXPECT_EQ(std::count(state.begin(), state.end(), control), 1);
    EXPECT_EQ(std::count(state.begin(), state.end(), setPoints), 1);
    // Counting by kind also finds a second control line with different text, which the comparison
    // above would miss.
    EXPECT_EQ(std::count_if(state.begin(), state.end(), [](const std::string& l) { return WSState::KindOf(l) == 20; }),
              1);
    EXPECT_TRUE(std::find(state.begin(), state.end(), "3, 250 ,1,1.3") != state.end()) << "the other lines stay";
    // Clears the record of engine starts, so that the second pass cannot meet its "vak" check with
    // the runs of the first.
    std::filesystem::remove(project() / "StandIn.log");
  }
}

TEST_F(CalculationRun, GValueAbortDuringTheFirstEngine) {
  StartForm::Load();
  prepareGValueResults();
  F_Gvalue& form = F_Gvalue::Load();
  // Four entries with 33 in the last one stand for an earlier run. An abort must leave both the
  // size and the value as they are.
  ShadeDefs::MonthlyGTResults.assign(4, Shade::MonthlyGT{});
  ShadeDefs::MonthlyGTResults[3].GSystemMean = 33;
  // The click reaches the form in the progress step after the first engine.
  QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&form](int value) {
    // The first step comes after the first engine has ended. Queuing the click lets that step
    // finish before the abort is handled.
    if (value == 1) QMetaObject::invokeMethod(&form, [&form] { form.Abort->click(); }, Qt::QueuedConnection);
  });

  form.cbCalculate_Click();

  EXPECT_FALSE(form.LastRunCompleted());
  // One start in all: the abort must take effect before a second engine or a second case begins.
  EXPECT_EQ(started(), (std::vector<std::pair<std::string, std::string>>{{"vasp", "temporar"}}));
  expectRunCasesGone();
  EXPECT_EQ(TORVE1::CaseName, "temporar");
  // An aborted run puts the bar back to 0, while a completed one leaves it at its last step.
  EXPECT_EQ(form.ProgressBar1->value(), 0);
  // These stay disabled although the earlier results are still in memory; only a completed run
  // enables print, save and the summary.
  for (QPushButton* b : {form.bPrint, form.DataSummary, form.bSave, form.Abort}) EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(form.cbCalculate->isEnabled());
  EXPECT_EQ(ShadeDefs::MonthlyGTResults.size(), 4u);
  EXPECT_EQ(ShadeDefs::MonthlyGTResults[3].GSystemMean, 33);
}

TEST_F(CalculationRun, EditionBatchStartRunsTheGValueCalculationAndEnds) {
  // Must be set before the start form loads, because start-up reads it. The name alone runs the
  // g-value calculation; with " 2" after it the detailed one runs.
  Startup::ProgramCommandLine = "TARLO-CORVANE";
  prepareGValueResults();
  // A leftover from an earlier batch, which has to be gone at the end.
  writeRaw(system() / "ZIZOZAR" / "UgT.dat", "old");

  StartForm::Load();

  EXPECT_EQ(Startup::LastStartUpProblem(), "");
  EXPECT_TRUE(Startup::ProgramEnded);
  // The same line the form test expects from MonthlyGTFileText, here written to disk by the batch
  // mode.
  EXPECT_EQ(readRaw(system() / "ZIZOZAR" / "Monthly_gT.txt"), " 1\t100.0\t050.0\t050.0\t060.0\t025.0\t015.0\r\n");
  EXPECT_FALSE(fs::exists(system() / "ZIZOZAR" / "UgT.dat"));
  EXPECT_EQ(casesRunBy("vak"), kFiveCases);
  EXPECT_FALSE(platform::resolve(project() / "temporar")) << "the end deletes the working case too";
  EXPECT_FALSE(TARLO_Corvane::IsLoaded());
}

// ---- Detailed -----------------------------------------------------------------

TEST_F(CalculationRun, DetailedChecksGatherEveryBrokenRuleInOneBox) {
  // The entries below break five rules: heating 23 above cooling 22, "4a5", "-3", the empty mbVVX,
  // and the empty FVT2 while the night choice is entry 1.
  StartForm::Load();
  F_Detailed& form = F_Detailed::Load();
  form.mbHeatTemp->setText("23");
  form.mbCoolTemp->setText("22");
  form.mbInLoad->setText("4a5");
  form.mbVent->setText("-3");
  form.mbVVX->setText("");
  form.cmbTempNight->setCurrentIndex(1);
  form.FVT2->setText("");
  form.cmbTempDay->setCurrentIndex(0);
  form.FVT1->setText("x");  // not looked at while the day choice is entry 0
  QLineEdit* last = nullptr;
  const QString problems = form.InputProblems(&last);
  // Each problem ends with a carriage return, so counting them gives the number of problems. The
  // set-point rule comes first in the text, and last names the box of the final problem.
  EXPECT_EQ(problems.count(QLatin1Char('\r')), 5) << problems.toStdString();
  EXPECT_TRUE(problems.startsWith(TORVE1::GetText(TORVE1::LanguageIndex, 311) + QStringLiteral(" < ")));
  EXPECT_EQ(last, form.FVT2);

  script().answerMessage(Dialogs::vbOK);
  // The click runs the same checks again, so its one message box must show exactly the text
  // gathered above.
  form.bDetailed_Click();

  ASSERT_EQ(script().shown().size(), 1u);
  EXPECT_EQ(script().shown()[0].prompt, problems);
  EXPECT_FALSE(form.LastRunCompleted());
  EXPECT_TRUE(started().empty());
  EXPECT_FALSE(hasKind(workFile("WSState.dat"), 21)) << "nothing is written after a refusal";
  EXPECT_TRUE(form.bOK->isEnabled());
  EXPECT_TRUE(form.bDetailed->isEnabled());
  EXPECT_TRUE(form.mbInLoad->hasSelectedText());
}

TEST_F(CalculationRun, DetailedChecksTakeEachBoxAsANumberWithinWhatItsFieldHolds) {
  StartForm::Load();
  F_Detailed& form = F_Detailed::Load();
  // The floor area and the decimal flag are shared by the whole program, so both are saved here
  // and put back for the tests that follow.
  const float savedArea = Shade::FloorArea;
  // The limit per square metre is 999999 / 20 = 49999.95. That value is accepted below, while
  // 49999.96 gives 999999.2 W and is refused.
  Shade::FloorArea = 20;  // the internal load of 20 m2 must fit the calendar's 999999 W
  // One trial: the box that gets the text, the text, and the end of the expected message line. The
  // member pointer lets one loop serve all the boxes.
  struct Row {
    QLineEdit* F_Detailed::*box;
    const char* text;
    QString line;  // the only message line; empty: accepted
  };
  const auto text = [](int number) { return TORVE1::GetText(TORVE1::LanguageIndex, number); };
  const QString heat = text(310), cool = text(311);
  const QString daySetPoint = QStringLiteral(", day time: empty or a whole number (0 - 99 \u00B0C)");
  const QString nightSetPoint = QStringLiteral(", night and weekend: empty or a whole number (0 - 99 \u00B0C)");
  const Row rows[] = {
      {&F_Detailed::mbHeatTempH_N, "x", heat + nightSetPoint},
      {&F_Detailed::mbCoolTemp, "abc", cool + daySetPoint},
      {&F_Detailed::mbHeatTemp, "-5", heat + daySetPoint},
      {&F_Detailed::mbHeatTemp, "20.5", heat + daySetPoint},
      {&F_Detailed::mbHeatTemp, "100", heat + daySetPoint},
      {&F_Detailed::mbCoolTempH_N, "99", {}},
      {&F_Detailed::mbHeatTemp, "0", {}},
      {&F_Detailed::mbHeatTemp, "", {}},
      {&F_Detailed::mbInLoad, "1.2.3", text(312) + QStringLiteral(" (0 - 49999.95 W/m2)")},
      {&F_Detailed::mbInLoad, "49999.95", {}},
      {&F_Detailed::mbInLoadN, "49999.96", text(312) + QStringLiteral(" (0 - 49999.95 W/m2)")},
      {&F_Detailed::mbInLoad, ".", text(312) + QStringLiteral(" (0 - 49999.95 W/m2)")},
      {&F_Detailed::mbVent, "99999", {}},
      {&F_Detailed::mbVent, "100000", QStringLiteral(" (0 - 99999 l/s)")},
      {&F_Detailed::mbInfiltration, "1..2", QStringLiteral(" (0 - 99999 l/s)")},
      {&F_Detailed::mbVVX, "99", {}},
      {&F_Detailed::mbVVX, "100", text(315) + QStringLiteral(" (0 - 99 %)")},
  };
  // Called before every row, so a bad text from the row before cannot add a second problem.
  const auto valid = [&form] { FillValidDetailedInputs(form); };
  const int savedFlag = TORVE1::DecimalFlag;
  // 2 means the decimal point and 1 the comma. The rows are written with points, so the flag is
  // set explicitly.
  TORVE1::DecimalFlag = 2;
  valid();
  EXPECT_EQ(form.InputProblems(), QString());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    valid();
    (form.*row.box)->setText(QString::fromLatin1(row.text));
    QLineEdit* last = nullptr;
    const QString problems = form.InputProblems(&last);
    if (row.line.isEmpty()) {
      EXPECT_EQ(problems, QString());
      continue;
    }
    EXPECT_EQ(problems.count(QLatin1Char('\r')), 1) << problems.toStdString();
    // Only the end is compared, since for some boxes the row gives just the range and leaves out
    // the label in front of it.
    EXPECT_TRUE(problems.endsWith(row.line + QLatin1Char('\r'))) << problems.toStdString();
    EXPECT_EQ(last, form.*row.box);
  }
  // The supply temperatures, in the comma setting too.
  TORVE1::DecimalFlag = 1;
  valid();
  // With the comma setting 18,5 is a valid temperature and 100,5 lies above the limit of 100, so
  // exactly one problem is expected.
  form.FVT1->setText("18,5");
  form.FVT2->setText("100,5");
  const QString supply = form.InputProblems();
  EXPECT_EQ(supply.count(QLatin1Char('\r')), 1) << supply.toStdString();
  EXPECT_TRUE(supply.endsWith(QStringLiteral(" (0 - 100 \u00B0C)\r"))) << supply.toStdString();
  TORVE1::DecimalFlag = savedFlag;

  // A refused set point writes nothing and runs nothing.
  valid();
  form.mbHeatTempH_N->setText("x");
  script().answerMessage(Dialogs::vbOK, heat + nightSetPoint);
  form.bDetailed_Click();
  EXPECT_TRUE(started().empty());
  EXPECT_FALSE(hasKind(workFile("WSState.dat"), 21));
  Shade::FloorArea = savedArea;
}

// The character test passes "1.2.3"; the state file would get 1.2.
TEST_F(CalculationRun, DetailedChecksRefuseATextOfSeveralNumbers) {
  StartForm::Load();
  F_Detailed& form = F_Detailed::Load();
  // The loaded form must have no problems at the start, or the count of 1 below could not be put
  // down to the box under test.
  ASSERT_EQ(form.InputProblems(nullptr), "");
  for (QLineEdit* box : {form.mbVent, form.mbInfiltration, form.mbInLoad, form.mbInLoadN, form.mbVVX}) {
    SCOPED_TRACE(box->objectName().toStdString());
    const QString kept = box->text();
    box->setText("1.2.3");
    QLineEdit* last = nullptr;
    EXPECT_EQ(form.InputProblems(&last).count(QLatin1Char('\r')), 1);
    EXPECT_EQ(last, box);
    // The same box takes "1.5", so it was the second point that was refused. This relies on the
    // decimal point being the current setting, as the test does not set the flag.
    box->setText("1.5");
    EXPECT_EQ(form.InputProblems(nullptr), "");
    // Puts the old text back, so that the next box is again the only one changed.
    box->setText(kept);
  }
}

TEST(DetailedValueOk, PlainNonNegativeDecimalsInTheUsersSeparator) {
  struct Row {
    int decimalFlag;
    const char* text;
    bool ok;
  };
  // ValueOk looks at characters only: "1,2,3" and an empty text pass here, and InputProblems has
  // to refuse them where they do not fit. A lone separator, a sign, a blank, a letter or the other
  // setting's separator fails.
  const Row rows[] = {{1, "", true},     {1, "0,5", true},  {1, "0.5", false}, {1, "1,2,3", true}, {1, ",", false},
                      {2, "0.5", true},  {2, "0,5", false}, {2, "-", false},   {2, "+", false},    {2, "+5", false},
                      {2, "-1", false},  {2, "4 5", false}, {2, "45", true},   {2, "4a5", false}};
  const int saved = TORVE1::DecimalFlag;
  for (const Row& row : rows) {
    TORVE1::DecimalFlag = row.decimalFlag;
    EXPECT_EQ(F_Detailed::ValueOk(QString::fromLatin1(row.text)), row.ok) << row.decimalFlag << " \"" << row.text << "\"";
  }
  TORVE1::DecimalFlag = saved;
}

TEST_F(CalculationRun, DetailedRunWritesTheInputsAndReadsBothCases) {
  StartForm::Load();
  // Two different sets of hourly values, one per case, so that mixing up the shaded and unshaded
  // results would show. Cooling is negative in the engine's file and positive in the results: -40
  // is expected back as 40.
  VolRow with, without;
  with.heating = 300, with.cooling = -100, with.transmitted = 40, with.outer = 100, with.temperature = 21;
  without.heating = 350, without.cooling = -40, without.transmitted = 90, without.outer = 100;
  prepareVolLoad("temporar", with);
  prepareVolLoad("tnoshade", without);
  prepareSurfTmp("temporar");
  prepareSurfTmp("tnoshade");
  F_Detailed& form = F_Detailed::Load();
  EXPECT_EQ(TORVE1::CalculationMode, 2);
  EXPECT_GT(Shade::FloorArea, 0);
  // An empty set point is allowed and must reach the state file as -999, as checked below.
  form.mbHeatTempH_N->setText("");
  form.mbInLoadN->setText("5");
  form.mbVVX->setText("0");  // no heat recovery: the loads stay as read
  // Entry 0 means no given supply temperature at night, which the state file shows as -1.
  form.cmbTempNight->setCurrentIndex(0);

  Shade::StepProgress();
  EXPECT_EQ(form.ProgressBar1->value(), 0) << "no calculation runs yet";

  form.bDetailed_Click();

  ASSERT_TRUE(form.LastRunCompleted()) << (script().shown().empty() ? "" : script().shown()[0].prompt.toStdString());
  // The detailed run computes two cases, with and without the shade, instead of the five of the
  // g-value run.
  EXPECT_EQ(casesRunBy("vasp"), (std::vector<std::string>{"temporar", "tnoshade"}));
  EXPECT_EQ(form.ProgressBar1->value(), 26);
  EXPECT_EQ(TORVE1::RunningCalculationKind, 0) << "the run is over";
  // Sets the bar back first, so that a late progress step that still moved it after the run would
  // be seen.
  form.ProgressBar1->setValue(0);
  Shade::StepProgress();
  EXPECT_EQ(form.ProgressBar1->value(), 0);
  // 48 hours plus slot 0, because hours are counted from 1.
  ASSERT_EQ(form.HourlyResults.size(), 49u);
  EXPECT_EQ(form.HourlyResults[1][Shade::HourlyResult::HeatWithShade], 300);
  EXPECT_EQ(form.HourlyResults[1][Shade::HourlyResult::CoolNoShade], 40);
  // The energy is the sum over all hours: 48 * 350 = 16800.
  EXPECT_NEAR(form.LastPeriod().HeatEnergyNoShade, 48 * 350, 1e-6);
  // Two days: the daily chart ends on the second day's heating, not on an
  // empty day after it.
  ASSERT_EQ(form.DailyResults.size(), 3u);
  ASSERT_EQ(form.chartEnergy->rowCount(), 2);
  EXPECT_EQ(form.chartEnergy->axis(Charts::AxisId::X).maximum, 2);
  // The second day adds up 24 hours of 300, which is 7200.
  EXPECT_EQ(form.chartEnergy->data(2, 2), 24 * 300);

  // The inputs in the working case.
  const auto state = workFile("WSState.dat");
  // The line is looked up by its kind, so the test does not depend on its place in the state file.
  const auto ventilation = std::find_if(state.begin(), state.end(), [](const std::string& l) { return WSState::KindOf(l) == 21; });
  ASSERT_NE(ventilation, state.end());
  const auto values = TORVE1::SplitFields(*ventilation, ',');
  // Fatal, because fields 4 and 13 are read next.
  ASSERT_EQ(values.size(), 14u);
  EXPECT_EQ(values[4], "-1") << "no given night supply temperature";
  EXPECT_EQ(values[13], "-999") << "an empty night heating set point is kept empty";
  const auto calendar = workFile("HVAC_Cal.Inp");
  EXPECT_EQ(calendar.at(2), "2\t2\t1");
  // The load is given per square metre but stored for the whole room, so the expected text is
  // built from the current floor area, with two decimals and a point.
  const std::string nightLoad = Shade::FormatDecimal(static_cast<double>(Shade::FloorArea) * 5, "0.00", ".");
  EXPECT_NE(std::find(calendar.begin(), calendar.end(), "01\t08\t0.1\t\t\t\t25\t" + nightLoad), calendar.end());
  EXPECT_NE(std::find(calendar.begin(), calendar.end(), "01\t08\t0\t\t\t\t\t0"), calendar.end());
  EXPECT_EQ(workFile("FORCEVEN.INP"), (std::vector<std::string>{"1\t2\t-20", "0\t1\t-20", "0\t2\t20"}));
  EXPECT_EQ(ShadeDefs::LastInLoadNight, "5");
  // An empty box is remembered as no value at all, which differs from a remembered 0.
  EXPECT_FALSE(ShadeDefs::LastHeatNight.has_value());
  expectRunCasesGone();
  EXPECT_TRUE(script().shown().empty());
}

TEST_F(CalculationRun, EditionBatchStartRunsTheDetailedCalculationAndCopiesTheResults) {
  // The " 2" after the name selects the detailed calculation.
  Startup::ProgramCommandLine = "TARLO-CORVANE 2";
  VolRow with, without;
  with.heating = 300;
  without.heating = 350;
  prepareVolLoad("temporar", with);
  prepareVolLoad("tnoshade", without);
  prepareSurfTmp("temporar");
  prepareSurfTmp("tnoshade");
  writeRaw(system() / "ZIZOZAR" / "Brivo_In.dat", "only one of the two");

  StartForm::Load();

  EXPECT_EQ(Startup::LastStartUpProblem(), "");
  EXPECT_TRUE(Startup::ProgramEnded);
  EXPECT_EQ(casesRunBy("vak"), (std::vector<std::string>{"temporar", "tnoshade"}));
  // Both copies must equal the engine's file byte for byte: the shaded result comes from temporar,
  // the unshaded one from tnoshade.
  EXPECT_EQ(readRaw(system() / "ZIZOZAR" / "Vol_load_Shade.txt"), readRaw(project() / "StandIn_temporar_Vol_load.txt"));
  EXPECT_EQ(readRaw(system() / "ZIZOZAR" / "Vol_load_NoShade.txt"),
            readRaw(project() / "StandIn_tnoshade_Vol_load.txt"));
  EXPECT_FALSE(fs::exists(system() / "ZIZOZAR" / "Monthly_gT.txt"));
  EXPECT_TRUE(script().shown().empty()) << "no daylight launch with only Brivo_In.dat";
}

TEST_F(CalculationRun, EditionBatchDetailedCalculationStartsTheDaylightProgramWhenBothFilesExist) {
  Startup::ProgramCommandLine = "TARLO-CORVANE 2";
  // Default values are enough here, as the test looks only at the launch that follows the run.
  prepareVolLoad("temporar", VolRow{});
  prepareVolLoad("tnoshade", VolRow{});
  prepareSurfTmp("temporar");
  prepareSurfTmp("tnoshade");
  // A comfort program that leaves its comfort file, and a daylight program
  // that notes the folder it was given.
  auto script = [](const fs::path& file, const std::string& body) {
    writeRaw(file, "#!/bin/sh\n" + body + "\n");
    fs::permissions(file, fs::perms::owner_all);
  };
  // The argument is used as a prefix, so the comfort file lands inside the working folder only if
  // the folder is passed with its closing separator.
  script(system() / "COMFORT" / "comfort", "touch \"$1Comfort.GGG\"");
  // The log is written next to the program itself, so the test finds it whatever the current
  // folder is.
  script(system() / "ZIZOZAR" / "Brivo.exe", "echo \"$1\" > \"$(dirname \"$0\")/brivo.log\"");
  writeRaw(system() / "ZIZOZAR" / "Brivo_In.dat", "daylight input");

  StartForm::Load();

  EXPECT_TRUE(Startup::ProgramEnded);
  const std::string folder = readRaw(system() / "ZIZOZAR" / "brivo.log");
  // The first letter is left out so that both "Temporar" and "temporar" match.
  EXPECT_NE(folder.find("emporar"), std::string::npos) << folder;
}

// ---- The internal-load guide ----------------------------------------------------

TEST_F(CalculationRun, InternalLoadGuideTakesTheRoomFromTheElements) {
  StartForm::Load();
  Surface& surface = Surface::Load();
  // The input goes to the selected element, so the selection has to come before the sizes; the
  // ceiling is selected later for the room height.
  ASSERT_TRUE(surface.SelectElement("Floor"));
  surface.A->setText("3.6");
  // Setting the text alone is not enough: this call hands the box's content to the model as the
  // given attribute.
  surface.DoSurfaceInput(surface.A, TORVE1::SurfaceAttr::DimA);
  surface.B->setText("4.5");
  surface.DoSurfaceInput(surface.B, TORVE1::SurfaceAttr::DimB);
  ASSERT_TRUE(surface.SelectElement("Ceiling"));
  surface.Z->setText("2.7");
  surface.DoSurfaceInput(surface.Z, TORVE1::SurfaceAttr::CornerZ);
  ASSERT_TRUE(surface.Command1_Click());
  // No event loop runs here, so objects released with deleteLater would live on. This deletes them
  // before the next form loads.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  F_Detailed& form = F_Detailed::Load();  // loads the guide and presses its OK

  // 3.6 * 4.5 = 16.2 m2, and with the height of 2.7 the volume is 16.2 * 2.7 = 43.74. The area is
  // a float, so it is compared with a tolerance.
  EXPECT_FLOAT_EQ(Shade::FloorArea, 16.2f);
  EXPECT_EQ(Shade::ReadCaseParameter("Volume", ""), "43.74");
  EXPECT_EQ(form.mbInLoad->text(), QStringLiteral("21.12"));  // 5.56 + 5.56 + 10.00
  EXPECT_EQ(form.mbVent->text(), QStringLiteral("15.67"));
  EXPECT_EQ(form.mbInfiltration->text(), QStringLiteral("5.67"));
  EXPECT_EQ(Shade::ReadCaseParameter("NrofPeople", ""), "1");
  EXPECT_FALSE(DetaildIntLoad::IsLoaded());
}

}  // namespace
