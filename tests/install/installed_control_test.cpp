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
#include "window/startform.h"
#include "window/startup.h"

#include "climate/controls.h"
#include "climate/schedulelib.h"
#include "climate/site.h"
#include "installed_system.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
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

// The schedule of the test: one set for the whole year; on week days by day
// the first function puts the device down in the hours after 8 up to 12
// (hours 9 to 12), whatever the sun; at night and at weekends nothing.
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
    if (std::string(name) == "Mornings") set.dayTypes[1].g[1] = {"", "1", "", "", "", "", "", "", "", "", "08-12"};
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
  long on = -1, off = -1;
};

VakReport vakReport(const fs::path& listing) {
  VakReport r;
  const std::regex hours(R"(Shading is (On|Off)\s+(\d+)\s+hours)");
  for (const std::string& line : lines(listing)) {
    if (line.find("Shading control =") != std::string::npos) r.mode = line;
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
    ScheduleLib::Unload();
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
    const auto& outcome = ThermLoad::LastRunOutcome();
    ASSERT_EQ(outcome.completedCases, std::vector<std::string>{"temporar"});
    ASSERT_EQ(lines(work() / "ECM.Dat"), std::vector<std::string>{" 0        Vak"});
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
  // The awning of the delivered library (Varnolt 2001), 50 cm deep, through
  // the exterior pop-up's entry.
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

  // Two weeks of June through the site form.
  {
    Site& site = Site::Load();
    site.FDMonth->setText(QStringLiteral("6"));
    site.FDDay->setText(QString::number(kFirstDay));
    site.LDMonth->setText(QStringLiteral("6"));
    site.LDDay->setText(QString::number(kLastDay));
    site.Command1_Click();
    ASSERT_FALSE(Site::IsLoaded()) << "the site form took the dates";
  }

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

}  // namespace
