// Shading control by schedule on the system as a user gets it: the build
// installed into a temporary system folder, the front end started there,
// an awning put on the working case's window through its form, a
// control schedule made active through the control switch, and the real
// installed engines run on two weeks of June. The thermal-load engine
// reports the device's state only as its counts of hours with the shading
// on and off (Vak.lis) and, hour by hour, through the sun it lets into the
// room (Vol_load.txt, "Insolation transmitted into the volume"): in an hour
// with the awning down that equals the run with the awning always there,
// with the awning drawn up the run with it always drawn up. The switch off
// gives a run without control.
#include "form_exemptions.h"
#include "window/startform.h"
#include "window/startup.h"

#include "calc/fdetailed.h"
#include "climate/controls.h"
#include "climate/schedulelib.h"
#include "climate/schedulescontrol.h"
#include "climate/site.h"
#include "climate/solarcontrol.h"
#include "installed_system.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <regex>

namespace {

namespace fs = std::filesystem;
using installtest::InstalledSystem;
using installtest::lines;

constexpr int kFirstDay = 7;  // Monday 7 June 2021
constexpr int kLastDay = 20;  // Sunday 20 June 2021
constexpr int kDays = kLastDay - kFirstDay + 1;

// The schedules of the test, one set for the whole year each. "Mornings":
// on week days by day the first function puts the device down in the hours
// after 8 up to 12 (hours 9 to 12), whatever the sun; at night and at
// weekends only for more than 5000 W/m2, that is never. "Never": no function.
void addSchedules() {
  using namespace Controls;
  for (const char* name : {"Mornings", "Never"}) {
    bool found = false;
    const int s = ScheduleIndex(name, found);
    ASSERT_TRUE(found);
    const int t = SetIndex(s, "Year", found);
    ASSERT_TRUE(found);
    ScheduleSet& set = Library.schedule(s).set(t);
    set.intervalCount = 1;
    set.intervals[1] = "01-12";
    if (std::string(name) == "Mornings") {
      set.dayTypes[1].g[1] = {"", "1", "", "", "", "", "", "", "", "", "08-12"};
      // The editor's check wants a function at night and at weekends too:
      // one for more sun than there ever is.
      set.dayTypes[2].g[1] = {"", "1", "5000", "", "", "", "", "", "", "", ""};
    }
  }
}

// Whether the schedule "Mornings" has the device down in hour h of a day.
bool downBySchedule(int dayOfMonth, int hour) {
  using namespace std::chrono;
  const weekday wd{sys_days{year{2021} / June / day{static_cast<unsigned>(dayOfMonth)}}};
  const bool weekend = wd == Saturday || wd == Sunday;
  return !weekend && hour >= 9 && hour <= 12;
}

struct VakReport {
  std::string mode;  // the line "Shading control = ..."
  std::string by;    // the line "Controlled by ..."
  long on = -1, off = -1;
};

VakReport vakReport(const fs::path& listing) {
  VakReport r;
  const std::regex hours(R"(Shading is (On|Off)\s+(\d+)\s+hours)");
  for (const std::string& line : lines(listing)) {
    if (line.find("Shading control =") != std::string::npos) r.mode = line;
    if (line.find("Controlled by") != std::string::npos) r.by = line;
    std::smatch m;
    if (std::regex_search(line, m, hours)) (m[1] == "On" ? r.on : r.off) = std::stol(m[2]);
  }
  return r;
}

// The "transmitted into the volume" column of volume 1, hour by hour.
std::vector<double> transmitted(const fs::path& volLoad) {
  const auto all = lines(volLoad);
  std::vector<double> values;
  for (std::size_t i = 10; i < all.size(); ++i) values.push_back(std::stod(testenv::tabFields(all[i]).at(7)));
  return values;
}

class InstalledControl : public InstalledSystem {
 protected:
  void TearDown() override {
    Schedules_Control::Unload();
    ScheduleLib::Unload();
    F_Detailed::Unload();
    DetaildIntLoad::Unload();
    SolarControl::Unload();
    Site::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    InstalledSystem::TearDown();
  }
  // The calculation form on the working case with the given engines marked.
  void run(bool allEngines) {
    ThermLoad& calculation = ThermLoad::Load();
    calculation.Command5_Click();
    const int row = calculation.FindCaseRow("temporar");
    ASSERT_GE(row, 0);
    calculation.SetCell(row, ThermLoad::IncludeColumn, ThermLoad::kMarked);
    for (int col = ThermLoad::VaspColumn; col <= ThermLoad::VakColumn; ++col)
      if (allEngines || col == ThermLoad::VakColumn) calculation.SetCell(row, col, ThermLoad::kMarked);
    calculation.Command1_Click();
    const auto& outcome = ChainRun::LastOutcome();
    ASSERT_EQ(outcome.completedCases, std::vector<std::string>{"temporar"});
    ASSERT_EQ(lines(work() / "ECM.Dat"), std::vector<std::string>{" 0        Vak"});
  }
  // The awning of the delivered library (Varnolt 2001), 50 cm deep, through
  // the exterior pop-up's entry.
  void applyAwning(StartForm& window) {
    bool applied = false;
    script().onModal(QStringLiteral("Awning"), [&](QDialog& dialog) {
      auto& form = static_cast<ShadingDeviceForm&>(dialog);
      form.Companies->setCurrentIndex(form.Companies->findText("Varnolt", Qt::MatchContains));
      form.Companies_Click();
      form.cmbType->setCurrentIndex(form.cmbType->findText(QStringLiteral("2001"), Qt::MatchStartsWith));
      form.cmbType_Click();
      const char* boxes[] = {"50", "70", "10", "5", "20"};
      for (std::size_t i = 0; i < std::size(boxes); ++i) form.box[i]->setText(QString::fromLatin1(boxes[i]));
      form.bOK->click();
      applied = true;
    });
    window.Action("mnuAwning")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(applied);
    const auto afterApply = lines(work() / "WSState.dat");
    ASSERT_TRUE(std::any_of(afterApply.begin(), afterApply.end(),
                            [](const std::string& l) { return l.rfind("2, 1 , 1 , 2001 ", 0) == 0; }))
        << "the awning is the case's exterior device";
  }
  // Two weeks of June through the site form.
  void runTwoWeeksOfJune() {
    Site& site = Site::Load();
    site.FDMonth->setText(QStringLiteral("6"));
    site.FDDay->setText(QString::number(kFirstDay));
    site.LDMonth->setText(QStringLiteral("6"));
    site.LDDay->setText(QString::number(kLastDay));
    site.Command1_Click();
    ASSERT_FALSE(Site::IsLoaded()) << "the site form took the dates";
  }
  fs::path work() const { return system_ / "PROJECT" / "shade" / "Temporar"; }
  std::vector<std::string> controlLines() const {
    std::vector<std::string> out;
    for (const std::string& l : lines(work() / "WSState.dat"))
      if (l.rfind("20,", 0) == 0) out.push_back(l);
    return out;
  }
  Controls::EditorView view;
};

TEST_F(InstalledControl, TheDeviceFollowsTheActiveScheduleAndNoScheduleMeansNoControl) {
  StartForm& window = StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  ASSERT_NO_FATAL_FAILURE(applyAwning(window));
  ASSERT_NO_FATAL_FAILURE(runTwoWeeksOfJune());

  // The library window makes the schedule folders usable and provides the
  // delivered default library; the two schedules of the test join it.
  ScheduleLib::Load();
  EXPECT_EQ(fs::path(TORVE1::SchedulesAll), system_ / "ZIZOZAR");
  EXPECT_EQ(fs::path(TORVE1::SchedulesSelected), system_ / "ZIZOZAR");
  bool ok = false;
  Controls::ReadLibrary(ok);
  ASSERT_TRUE(ok);
  EXPECT_GE(Controls::Library.scheduleCount, 1);
  addSchedules();

  // Control on with "Mornings".
  view.selectedSchedule = "Mornings";
  Controls::ControlOnOff_Click(view);
  ASSERT_TRUE(fs::exists(system_ / "ZIZOZAR" / "Control.dat"));
  EXPECT_EQ(controlLines(), std::vector<std::string>{"20, 2 , 1 , 0 "});
  run(true);
  const VakReport controlled = vakReport(work() / "Vak.lis");
  const auto byControl = transmitted(work() / "Vol_load.txt");

  // Control off: no control file, no control line.
  Controls::ControlOnOff_Click(view);
  EXPECT_FALSE(fs::exists(system_ / "ZIZOZAR" / "Control.dat"));
  EXPECT_TRUE(controlLines().empty());
  run(false);
  const VakReport plain = vakReport(work() / "Vak.lis");
  const auto alwaysDown = transmitted(work() / "Vol_load.txt");

  // Control on with "Never": the awning is drawn up in every hour.
  view.selectedSchedule = "Never";
  Controls::ControlOnOff_Click(view);
  run(false);
  const VakReport never = vakReport(work() / "Vak.lis");
  const auto alwaysUp = transmitted(work() / "Vol_load.txt");
  Controls::ControlOnOff_Click(view);

  std::printf("controlled: %s, on %ld, off %ld; without control: %s; never: on %ld, off %ld\n",
              controlled.mode.c_str(), controlled.on, controlled.off, plain.mode.c_str(), never.on, never.off);

  // The listing: control by schedule; without a control line the engine
  // keeps its fixed setting (mode 1), the device always there.
  EXPECT_NE(controlled.mode.find("= 2"), std::string::npos) << controlled.mode;
  EXPECT_NE(plain.mode.find("= 1"), std::string::npos) << plain.mode;
  EXPECT_EQ(plain.on, -1) << "no hour counts without control";
  EXPECT_EQ(never.on, 0);

  // The counts: every step of the run, the warm-up repetitions of the first
  // day included (the first repetition starts with hour 24), is counted on
  // or off. With W repetitions of a Monday: on = 4 hours x (10 week days +
  // W - 1), and on + off = 24 x (14 + W - 1) + 1.
  const long total = controlled.on + controlled.off;
  ASSERT_EQ(total, never.off);
  ASSERT_EQ((total - 1) % 24, 0);
  const long warmup = (total - 1) / 24 - kDays + 1;
  ASSERT_GE(warmup, 1);
  EXPECT_EQ(controlled.on, 4 * (10 + warmup - 1));

  // Hour by hour.
  ASSERT_EQ(byControl.size(), static_cast<std::size_t>(24 * kDays));
  ASSERT_EQ(alwaysDown.size(), byControl.size());
  ASSERT_EQ(alwaysUp.size(), byControl.size());
  int downDiffering = 0, upDiffering = 0;
  for (std::size_t n = 0; n < byControl.size(); ++n) {
    const int dayOfMonth = kFirstDay + static_cast<int>(n / 24);
    const int hour = static_cast<int>(n % 24) + 1;
    const bool down = downBySchedule(dayOfMonth, hour);
    const bool differs = std::abs(alwaysDown[n] - alwaysUp[n]) > 1.0;
    (down ? downDiffering : upDiffering) += differs ? 1 : 0;
    EXPECT_DOUBLE_EQ(byControl[n], down ? alwaysDown[n] : alwaysUp[n])
        << "June " << dayOfMonth << " hour " << hour << (down ? ": device down" : ": device up");
  }
  // The test means something only where the awning makes a difference: in
  // many hours with it down and with it up.
  std::printf("hours where the awning changes the sun let in: %d with it down, %d with it up\n", downDiffering,
              upDiffering);
  EXPECT_GE(downDiffering, 20);
  EXPECT_GE(upDiffering, 20);
}

TEST_F(InstalledControl, TheScheduleEditorOpensOnTheDefaultLibraryOfAFreshInstallation) {
  StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  // The first-run set-up made both schedule folders the master-library
  // folder, which holds the delivered default library only.
  EXPECT_EQ(fs::path(TORVE1::SchedulesAll), system_ / "ZIZOZAR");
  EXPECT_EQ(fs::path(TORVE1::SchedulesSelected), system_ / "ZIZOZAR");
  ASSERT_TRUE(fs::exists(system_ / "ZIZOZAR" / "DTotControl.dat"));
  ASSERT_FALSE(fs::exists(system_ / "ZIZOZAR" / "TotControl.dat"));

  Schedules_Control& editor = Schedules_Control::Load();
  EXPECT_TRUE(script().shown().empty()) << script().shown().front().prompt.toStdString();
  EXPECT_GE(editor.Schedules->findText(QStringLiteral("Default")), 0);
  EXPECT_GT(editor.SetOfMonthly->count(), 0) << "a set of the schedule is shown";
  EXPECT_EQ(testenv::readRaw(system_ / "ZIZOZAR" / "TotControl.dat"),
            testenv::readRaw(system_ / "ZIZOZAR" / "DTotControl.dat"));
}

// The threshold on its own, with the schedule and without either, set as a
// person does on the detailed form (Control: the threshold form; Reglering:
// the schedule editor and its switch) and run with its Calculate.
TEST_F(InstalledControl, ASolarThresholdShadesAloneAndWithTheScheduleAndSurvivesTheDetailedForm) {
  StartForm& window = StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  ASSERT_NO_FATAL_FAILURE(applyAwning(window));
  ASSERT_NO_FATAL_FAILURE(runTwoWeeksOfJune());
  // The schedule "Mornings" joins the library.
  bool ok = false;
  Controls::ReadLibrary(ok);
  ASSERT_TRUE(ok);
  addSchedules();
  Controls::WriteLibrary(ok);
  ASSERT_TRUE(ok);

  const QString yesNo = TORVE1::GetText(TORVE1::LanguageIndex, 338);
  F_Detailed* form = &F_Detailed::Load();
  auto reopen = [&form] {
    F_Detailed::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = &F_Detailed::Load();
  };
  auto labels = [&form] {
    QString text = form->TYesNo->text().trimmed();
    for (QLabel* l : {form->TColon, form->VWaTT, form->TVwatt})
      if (!l->isHidden()) text += QLatin1Char(' ') + l->text();
    return text.toStdString();
  };
  auto threshold = [this, &form](const char* kilolux) {
    script().onModal(QStringLiteral("SolarControl"), [kilolux](QDialog& dialog) {
      auto& solar = static_cast<SolarControl&>(dialog);
      solar.CmbType->setCurrentIndex(kilolux ? 1 : 0);
      solar.CmbType_Click();
      if (kilolux) solar.SolarInsolation->setText(QString::fromLatin1(kilolux));
      solar.bOk_Click();
    });
    form->Control->click();
    ASSERT_TRUE(script().allAnswered());
  };
  // The editor from Reglering: optionally "Mornings" chosen, the switch, OK.
  auto switchSchedule = [this, &form](bool chooseMornings) {
    script().onModal(QStringLiteral("Schedules_Control"), [chooseMornings](QDialog& dialog) {
      auto& editor = static_cast<Schedules_Control&>(dialog);
      if (chooseMornings) editor.Schedules->setCurrentIndex(editor.Schedules->findText(QStringLiteral("Mornings")));
      editor.ControlOnOff->click();
      editor.Ok_Click();
    });
    form->Reglering->click();
    ASSERT_TRUE(script().allAnswered());
  };
  struct Run {
    VakReport report;
    std::vector<double> transmitted;
  };
  auto calculate = [this, &form](const char* what) -> Run {
    form->bDetailed_Click();
    EXPECT_TRUE(form->LastRunCompleted()) << what << ": " << form->LastRunProblem();
    EXPECT_EQ(lines(work() / "ECM.Dat"), std::vector<std::string>{" 0        Vak"}) << what;
    Run r{vakReport(work() / "Vak.lis"), transmitted(work() / "Vol_load.txt")};
    std::printf("%s: %s, on %ld, off %ld\n", what, r.report.by.c_str(), r.report.on, r.report.off);
    return r;
  };

  // Neither: no control line, the awning always down.
  EXPECT_TRUE(controlLines().empty());
  EXPECT_EQ(labels(), TORVE1::Trim(yesNo.mid(4, 3).toStdString()));
  const Run neither = calculate("neither");
  // A threshold above any sun: the awning always up.
  ASSERT_NO_FATAL_FAILURE(threshold("150"));
  EXPECT_EQ(controlLines(), std::vector<std::string>{"20, 2 , 1 , 1500 "});
  const Run high = calculate("threshold 150 kLux");

  // The threshold alone.
  ASSERT_NO_FATAL_FAILURE(threshold("30"));
  EXPECT_EQ(controlLines(), std::vector<std::string>{"20, 2 , 1 , 300 "});
  const std::string yes30 = yesNo.left(3).trimmed().toStdString() + " : 30 kLux";
  EXPECT_EQ(labels(), yes30);
  {
    // The picture of the control panel with the threshold set.
    form->show();
    QCoreApplication::processEvents();
    QRect panel = form->TShading4->geometry();
    for (QWidget* w : std::initializer_list<QWidget*>{form->ToutShd[0], form->OutShd[4], form->Control, form->TVwatt,
                                                      form->Reglering, form->SchdName2})
      panel = panel.united(w->geometry());
    const fs::path png = buildFile("detailed_control_threshold.png");
    EXPECT_TRUE(form->grab(panel.adjusted(-8, -8, 8, 8)).save(QString::fromStdString(png.string())));
    corvane::test::ExpectSoundLayout(*form, png.filename().string(), corvane::test::DetailedFormExemptions());
    form->hide();
  }
  const Run alone = calculate("threshold 30 kLux");
  reopen();
  EXPECT_EQ(controlLines(), std::vector<std::string>{"20, 2 , 1 , 300 "}) << "the threshold survives the opening";
  EXPECT_EQ(labels(), yes30);

  // Both: the schedule switched on keeps the threshold.
  ASSERT_NO_FATAL_FAILURE(switchSchedule(true));
  ASSERT_TRUE(fs::exists(system_ / "ZIZOZAR" / "Control.dat"));
  EXPECT_EQ(controlLines(), std::vector<std::string>{"20, 2 , 1 , 300 "});
  EXPECT_EQ(labels(), yes30);
  EXPECT_EQ(form->SchdName2->text(), QStringLiteral("Mornings"));
  const Run both = calculate("schedule and threshold");

  // The switch off leaves the threshold, and the labels say so.
  ASSERT_NO_FATAL_FAILURE(switchSchedule(false));
  EXPECT_FALSE(fs::exists(system_ / "ZIZOZAR" / "Control.dat"));
  EXPECT_EQ(controlLines(), std::vector<std::string>{"20, 2 , 1 , 300 "});
  EXPECT_EQ(labels(), yes30);
  EXPECT_TRUE(form->SchdName2->isHidden());

  // The schedule alone: on again, the threshold taken away; the schedule
  // keeps the control, also through the next opening.
  ASSERT_NO_FATAL_FAILURE(switchSchedule(true));
  ASSERT_NO_FATAL_FAILURE(threshold(nullptr));
  EXPECT_EQ(controlLines(), std::vector<std::string>{"20, 2 , 1 , 0 "});
  EXPECT_EQ(labels(), TORVE1::Trim(yesNo.mid(4, 3).toStdString()));
  reopen();
  EXPECT_EQ(controlLines(), std::vector<std::string>{"20, 2 , 1 , 0 "});
  const Run schedule = calculate("schedule");
  ASSERT_NO_FATAL_FAILURE(switchSchedule(false));
  EXPECT_TRUE(controlLines().empty());

  // What the engine says it used.
  EXPECT_NE(neither.report.mode.find("= 1"), std::string::npos) << neither.report.mode;
  EXPECT_EQ(neither.report.on, -1);
  for (const Run* r : {&high, &alone, &both, &schedule})
    EXPECT_NE(r->report.mode.find("= 2"), std::string::npos) << r->report.mode;
  EXPECT_EQ(alone.report.by, " Controlled by the solar threshold (W/m2) 300.0");
  EXPECT_EQ(both.report.by, " Controlled by the control schedule and the solar threshold (W/m2) 300.0");
  EXPECT_EQ(schedule.report.by, " Controlled by the control schedule");
  EXPECT_EQ(high.report.on, 0);
  // The counts: both has no more hours on than either alone, and the
  // threshold switches the awning both ways.
  EXPECT_GT(alone.report.on, 0);
  EXPECT_GT(alone.report.off, 0);
  EXPECT_LE(both.report.on, alone.report.on);
  EXPECT_LE(both.report.on, schedule.report.on);
  EXPECT_GT(both.report.on, 0) << "the test means something only where the two overlap";
  EXPECT_EQ(alone.report.on + alone.report.off, high.report.off);
  const long warmup = (high.report.off - 1) / 24 - kDays + 1;
  EXPECT_EQ(schedule.report.on, 4 * (10 + warmup - 1));

  // Hour by hour: every run lets in the sun of the awning down or of the
  // awning up; where the two differ, the hours down follow the rule.
  const auto& down = neither.transmitted;
  const auto& up = high.transmitted;
  ASSERT_EQ(down.size(), static_cast<std::size_t>(24 * kDays));
  for (const Run* r : {&high, &alone, &both, &schedule}) ASSERT_EQ(r->transmitted.size(), down.size());
  int thresholdDown = 0, thresholdUp = 0, bothDown = 0;
  for (std::size_t n = 0; n < down.size(); ++n) {
    const int dayOfMonth = kFirstDay + static_cast<int>(n / 24);
    const int hour = static_cast<int>(n % 24) + 1;
    SCOPED_TRACE("June " + std::to_string(dayOfMonth) + " hour " + std::to_string(hour));
    for (const Run* r : {&alone, &both, &schedule}) {
      const double v = r->transmitted[n];
      EXPECT_TRUE(v == down[n] || v == up[n]) << v << " is neither " << down[n] << " nor " << up[n];
    }
    if (std::abs(down[n] - up[n]) <= 1.0) continue;
    const bool byThreshold = alone.transmitted[n] == down[n];
    const bool bySchedule = schedule.transmitted[n] == down[n];
    EXPECT_EQ(bySchedule, downBySchedule(dayOfMonth, hour));
    EXPECT_EQ(both.transmitted[n] == down[n], byThreshold && bySchedule);
    (byThreshold ? thresholdDown : thresholdUp) += 1;
    bothDown += byThreshold && bySchedule ? 1 : 0;
  }
  std::printf("hours where the awning matters: threshold down %d, up %d; both down %d\n", thresholdDown, thresholdUp,
              bothDown);
  EXPECT_GE(thresholdDown, 10);
  EXPECT_GE(thresholdUp, 10);
  EXPECT_GE(bothDown, 1);
  EXPECT_NE(alone.transmitted, neither.transmitted);
}

}  // namespace
