// The HVAC calendar from the HVAC form and its dialogs, and the detailed
// form's set points, through HVAC_Cal.Inp and the HVAC section of DAT4.DAT
// into VAK's reader: what the checks accept the engine reads back as the
// same value; what they refuse is refused with the field's range and never
// reaches the file.
// The engine's headers first: Qt's keyword macros ("slots") must not meet them.
#include "enginelib/fortio.h"
#include "enginelib/hvac.h"
#include "enginelib/run.h"
#include "vak/vak.h"

#include "../gui/calc/detailed_inputs.h"
#include "../gui/run/caseform_fixture.h"

#include "calc/calcrun.h"
#include "calc/fdetailed.h"
#include "climate/hvac.h"
#include "climate/hvacdialogs.h"
#include "foundation/helpers.h"
#include "platform/textfile.h"
#include "run/dat4.h"
#include "run/hvaccal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What VAK makes of the HVAC section of DAT4.DAT (the internal-loads records
// and the calendar), or the reason it stops.
struct EngineCalendar {
  enginelib::HvacSchedule schedule;
  int loadsFlag = 0;
  std::string loadsFile;
  std::string refusal;  // empty: read
};

EngineCalendar engineReads(const std::vector<std::string>& section, int volumes) {
  testenv::TempDir dir;
  EngineCalendar out;
  enginelib::EngineRun run{"Vak", {"vak"}};
  run.units.open(enginelib::kListingUnit, dir / "Vak.lis", fortio::Status::Replace);
  testenv::writeRaw(dir / "DAT4.DAT", platform::joinLinesCrlf(section));
  run.units.open(vak::kDat4Unit, dir / "DAT4.DAT", fortio::Status::Old);
  vak::Model m;
  try {
    vak::read_internal_loads_settings(run, m);
    int dayOfYear = 0;
    if (enginelib::hvac_day_schedule(run, m.hvac, volumes, vak::kDat4Unit, {}, 0, dayOfYear, 1) != 0)
      out.refusal = "a value of the calendar is no number";
  } catch (const enginelib::EngineStop& e) {
    out.refusal = e.message();
  } catch (const fortio::Error& e) {
    out.refusal = e.what();
  }
  out.schedule = m.hvac;
  out.loadsFlag = m.settings.internalLoadsFlag;
  out.loadsFile = m.settings.internalLoadsFile;
  return out;
}

// The case's calendar through the DAT4.DAT writer's HVAC section and VAK.
EngineCalendar engineReadsCase(int volumes) {
  const EngineInput::HvacCalendars calendars = EngineInput::ReadHvacCalendar(volumes, TORVE1::CasePath);
  EXPECT_TRUE(calendars.problems.empty()) << calendars.problems.front();
  return engineReads(EngineInput::HvacSectionLines(calendars, volumes), volumes);
}

// The value VAK must hold for a typed value text: the number as a single,
// or the engine's meaning of an empty field.
float expected(const std::string& text, float empty) {
  const std::string t = TORVE1::Trim(text);
  return t.empty() ? empty : std::strtof(t.c_str(), nullptr);
}

void expectValues(const enginelib::HvacValues& got, const QStringList& boxes) {
  const auto box = [&boxes](int i) { return i < boxes.size() ? boxes[i].toStdString() : std::string(); };
  EXPECT_EQ(got.infiltrationAch, expected(box(2), 0.0f));
  EXPECT_EQ(got.maxHeatingW, expected(box(3), 1e20f));
  EXPECT_EQ(got.heatingSetpointC, expected(box(4), -1e20f));
  EXPECT_EQ(got.maxCoolingW, expected(box(5), 1e20f));
  EXPECT_EQ(got.coolingSetpointC, expected(box(6), 1e20f));
  EXPECT_EQ(got.internalLoadsW, expected(box(7), 0.0f));
}

class HvacCalendarContract : public CaseFormTest {
 protected:
  static constexpr int kVolumes = 2;
  void SetUp() override {
    CaseFormTest::SetUp();
    writeElements({{"1", "0"}, {"1", "2"}});
  }
  void TearDown() override {
    for (auto unload : {&HVAC_Grid1_Input::Unload, &HVAC_Daily_Add::Unload, &HVAC_Schedule_Add::Unload,
                        &HVAC_Schedule_Copy::Unload, &ChooseF_ILD::Unload, &HVAC::Unload, &F_Detailed::Unload})
      unload();
    CaseFormTest::TearDown();
  }
  // A new schedule through its name dialog; the form then shows its last
  // volume, weekend/weekday, the weekend.
  HVAC& openWithSchedule(const QString& name = QStringLiteral("S")) {
    fs::remove(caseFile("HVAC_Cal.Inp"));  // each case starts without a calendar
    HVAC& h = HVAC::Load();
    script().onModal(QStringLiteral("HVAC_Schedule_Add"), [name](QDialog& d) {
      auto& f = static_cast<HVAC_Schedule_Add&>(d);
      f.Text1->setText(name);
      f.HSAO_Click();
    });
    h.SAcmb_Click();
    return h;
  }
  // The hourly dialog answered with `boxes`; the message shown when it
  // refused them (the dialog is then cancelled), else empty. A refusal is
  // answered only where one is expected: any other box fails the test.
  QString addPeriod(HVAC& h, const QStringList& boxes, bool refusalExpected = false) {
    QString refusal;
    script().onModal(QStringLiteral("HVAC_Grid1_Input"), [&](QDialog& d) {
      auto& in = static_cast<HVAC_Grid1_Input&>(d);
      QLineEdit* all[] = {in.Text1, in.Text2, in.Text3, in.Text4, in.Text5, in.Text6, in.Text7, in.Text8};
      for (int i = 0; i < 8; ++i) all[i]->setText(i < boxes.size() ? boxes[i] : QString());
      const std::size_t before = script().shown().size();
      if (refusalExpected) script().answerMessage(Dialogs::vbOK);
      in.Command1_Click();
      if (script().shown().size() > before) {
        refusal = script().shown().back().prompt;
        in.Command2_Click();
      }
    });
    h.Shcmb1_Click();
    return refusal;
  }
};

TEST_F(HvacCalendarContract, EveryHourlyPeriodTheDialogTakesVakReadsBackAsTyped) {
  struct Row {
    QStringList boxes;    // first hour, last hour, the six values
    const char* refused;  // the range the message names; nullptr: accepted
  };
  const Row rows[] = {
      {{"1", "24"}, nullptr},  // every value empty: the engine's defaults
      {{"24", "24", "50000", "1000000", "100", "1000000", "100", "999999"}, nullptr},
      {{"1", "1", "0", "0", "-100", "0", "-100", "-99999"}, nullptr},
      {{"9", "17", "+5", ".5", "-0", "5.", "20.25", "0.1"}, nullptr},
      {{"8", "17", "0.0001", "999999.9", "-99.99", "1", "99.99", "-0.5"}, nullptr},
      {{"024", "24"}, nullptr},  // three digits typed: hour 24
      {{"0", "5"}, "(1 - 24)"},
      {{"25", "25"}, "(1 - 24)"},
      {{"", "5"}, "(1 - 24)"},
      {{"1", "2.5"}, "(1 - 24)"},
      {{"1", "2", "50000.5"}, "(0 - 50000)"},
      {{"1", "2", "-1"}, "(0 - 50000)"},
      {{"1", "2", "-."}, "(0 - 50000)"},
      {{"1", "2", "1e3"}, "(0 - 50000)"},
      {{"1", "2", "NaN"}, "(0 - 50000)"},
      {{"1", "2", "2,5"}, "(0 - 50000)"},
      {{"1", "2", "", "1000000.5"}, "(0 - 1000000)"},
      {{"1", "2", "", "", "-100.01"}, "(-100 - 100)"},
      {{"1", "2", "", "", "", "-1"}, "(0 - 1000000)"},
      {{"1", "2", "", "", "", "", "100.5"}, "(-100 - 100)"},
      {{"1", "2", "", "", "", "", "", "1000000"}, "(-99999 - 999999)"},
      {{"1", "2", "", "", "", "", "", "-99999.5"}, "(-99999 - 999999)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.boxes.join(QLatin1Char(' ')).toStdString());
    HVAC& h = openWithSchedule();
    const QString refusal = addPeriod(h, row.boxes, row.refused != nullptr);
    h.Scmd1_Click();  // OK writes the calendar
    ASSERT_FALSE(HVAC::IsLoaded());
    const EngineCalendar engine = engineReadsCase(kVolumes);
    ASSERT_EQ(engine.refusal, "");
    // The schedule's last volume, weekend/weekday: the weekend is period 1.
    const enginelib::HvacPeriod& weekend = engine.schedule.volume(kVolumes).periods[0];
    if (row.refused) {
      EXPECT_NE(refusal.indexOf(QString::fromLatin1(row.refused)), -1) << refusal.toStdString();
      EXPECT_EQ(weekend.intervalCount, 0);  // nothing reached the file
      continue;
    }
    ASSERT_EQ(refusal, QString());
    ASSERT_EQ(weekend.intervalCount, 1);
    const enginelib::HvacInterval& got = weekend.intervals[0];
    EXPECT_EQ(got.firstHour, row.boxes[0].toInt());
    EXPECT_EQ(got.lastHour, row.boxes[1].toInt());
    expectValues(got.values, row.boxes);
  }
}

TEST_F(HvacCalendarContract, SeasonalPeriodsTheDialogTakesVakReadsAsTheSameDays) {
  struct Row {
    QStringList dates;    // start day, month, end day, month
    const char* refused;  // the range the message names; nullptr: accepted
  };
  const Row rows[] = {
      {{"1", "1", "31", "12"}, nullptr}, {{"29", "2", "29", "2"}, nullptr},   {{"01", "02", "9", "03"}, nullptr},
      {{"31", "12", "31", "12"}, nullptr}, {{"30", "2", "1", "3"}, "(1 - 29)"}, {{"31", "4", "1", "5"}, "(1 - 30)"},
      {{"0", "1", "1", "1"}, "(1 - 31)"},  {{"1", "13", "1", "12"}, "(1 - 12)"}, {{"1", "0", "1", "12"}, "(1 - 12)"},
      {{"1", "1", "", "2"}, "(1 - 29)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dates.join(QLatin1Char('/')).toStdString());
    HVAC& h = openWithSchedule();
    h.Combo4->setCurrentIndex(1);  // daily periods
    QString refusal;
    script().onModal(QStringLiteral("HVAC_Daily_Add"), [&](QDialog& d) {
      auto& f = static_cast<HVAC_Daily_Add&>(d);
      QLineEdit* boxes[] = {f.Text1, f.Text2, f.Text3, f.Text4};
      for (int i = 0; i < 4; ++i) boxes[i]->setText(row.dates[i]);
      const std::size_t before = script().shown().size();
      if (row.refused) script().answerMessage(Dialogs::vbOK);
      f.Dop_cmnd1_Click();
      if (script().shown().size() > before) {
        refusal = script().shown().back().prompt;
        f.Dop_cmnd2_Click();
      }
    });
    h.DAcmb_Click();
    if (!row.refused) {
      ASSERT_EQ(addPeriod(h, {"8", "17", "1", "", "21"}), QString());
    }
    h.Scmd1_Click();
    const EngineCalendar engine = engineReadsCase(kVolumes);
    ASSERT_EQ(engine.refusal, "");
    const enginelib::HvacVolumeCalendar& volume = engine.schedule.volume(kVolumes);
    EXPECT_EQ(volume.operatingType, 1);
    if (row.refused) {
      EXPECT_NE(refusal.indexOf(QString::fromLatin1(row.refused)), -1) << refusal.toStdString();
      EXPECT_EQ(volume.periodCount, 0);
      continue;
    }
    ASSERT_EQ(refusal, QString());
    ASSERT_EQ(volume.periodCount, 1);
    const enginelib::HvacPeriod& period = volume.periods[0];
    EXPECT_EQ(period.firstDay, row.dates[0].toInt());
    EXPECT_EQ(period.firstMonth, row.dates[1].toInt());
    EXPECT_EQ(period.lastDay, row.dates[2].toInt());
    EXPECT_EQ(period.lastMonth, row.dates[3].toInt());
    ASSERT_EQ(period.intervalCount, 1);
    EXPECT_EQ(period.intervals[0].values.heatingSetpointC, 21.0f);
  }
}

TEST_F(HvacCalendarContract, TheActiveScheduleItsNameAndTheInternalLoadsFileReachVakWhole) {
  // A full path well beyond the old 40-character field.
  const fs::path loads = fs::path(TORVE1::CasePath) / "a folder with a long name for the loads" / "office.ILD";
  fs::create_directories(loads.parent_path());
  testenv::writeRaw(loads, "x");
  const QString longName = QString(40, QLatin1Char('N'));
  HVAC& h = openWithSchedule(QStringLiteral("First"));
  ASSERT_EQ(addPeriod(h, {"1", "24", "", "", "19"}), QString());
  script().onModal(QStringLiteral("HVAC_Schedule_Add"), [&longName](QDialog& d) {
    auto& f = static_cast<HVAC_Schedule_Add&>(d);
    f.Text1->setText(longName);
    f.HSAO_Click();
  });
  h.SAcmb_Click();  // the second schedule is now the one shown and active
  ASSERT_EQ(addPeriod(h, {"1", "24", "", "", "22"}), QString());
  script().onModal(QStringLiteral("ChooseF_ILD"), [&loads](QDialog& d) {
    auto& f = static_cast<ChooseF_ILD&>(d);
    f.ShowFolder(loads.parent_path());
    f.File1->setCurrentRow(0);
    f.IFOK_Click();
  });
  h.IDLcheck->setChecked(true);
  h.Scmd1_Click();
  ASSERT_FALSE(HVAC::IsLoaded());

  const EngineCalendar engine = engineReadsCase(kVolumes);
  ASSERT_EQ(engine.refusal, "");
  EXPECT_EQ(engine.schedule.calendarName, longName.toStdString());
  EXPECT_EQ(engine.schedule.volume(kVolumes).periods[0].intervals[0].values.heatingSetpointC, 22.0f);
  EXPECT_EQ(engine.loadsFlag, 1);
  EXPECT_EQ(engine.loadsFile, loads.string());
}

TEST_F(HvacCalendarContract, AnyTypeButZeroIsDailyForTheFormAndForVak) {
  // A type of 2 from outside: daily periods to the HVAC form, so the engine
  // must take the volume as daily too.
  std::string file = testenv::readRaw(fs::path(CORVANE_DELIVERED_DIR) / "PROJECT/shade/Base1/HVAC_Cal.Inp");
  file.replace(file.find(" 1\t1E+20"), 2, " 2");
  testenv::writeRaw(caseFile("HVAC_Cal.Inp"), file);
  HvacCal::Calendar form;
  HvacCal::FileHeader header;
  ASSERT_TRUE(form.Load(caseFile("HVAC_Cal.Inp"), kVolumes, header).problems.empty());
  ASSERT_EQ(form.VolumePeriods(1, 1, 1), 1);  // one seasonal period: read as daily
  const EngineCalendar engine = engineReadsCase(kVolumes);
  ASSERT_EQ(engine.refusal, "");
  EXPECT_EQ(engine.schedule.volume(1).operatingType, 1);
}

// ---- The detailed form's set points ---------------------------------------------

class DetailedSetPointContract : public HvacCalendarContract {
 protected:
  void SetUp() override {
    HvacCalendarContract::SetUp();
    savedArea_ = Shade::FloorArea;
    // The delivered base case's calendar, whose layout the run writes into;
    // no elements, so that the form's opening has no surfaces to set.
    fs::remove(caseFile("SURFACE.INP"));
    testenv::writeRaw(caseFile("HVAC_Cal.Inp"),
                      testenv::readRaw(fs::path(CORVANE_DELIVERED_DIR) / "PROJECT/shade/Base1/HVAC_Cal.Inp"));
  }
  void TearDown() override {
    Shade::FloorArea = savedArea_;
    HvacCalendarContract::TearDown();
  }
  // The form loaded (its opening reads the floor area, none here), then a
  // floor of 20 m2.
  static F_Detailed& open() {
    F_Detailed& form = F_Detailed::Load();
    Shade::FloorArea = 20;
    return form;
  }
  static void valid(F_Detailed& form) { FillValidDetailedInputs(form); }
  float savedArea_ = 0;
};

TEST_F(DetailedSetPointContract, WhatTheChecksTakeVakReadsBackAndWhatTheyRefuseStaysOut) {
  struct Row {
    QLineEdit* F_Detailed::*box;
    int decimalFlag;
    const char* text;
    const char* refused;  // the range the message names; nullptr: accepted
  };
  const Row rows[] = {
      {&F_Detailed::mbHeatTemp, 2, "0", nullptr},
      {&F_Detailed::mbCoolTemp, 2, "99", nullptr},
      {&F_Detailed::mbHeatTempH_N, 2, "", nullptr},
      {&F_Detailed::mbCoolTempH_N, 2, "", nullptr},
      {&F_Detailed::mbHeatTempH_N, 2, "x", "(0 - 99 \u00B0C)"},
      {&F_Detailed::mbCoolTemp, 2, "abc", "(0 - 99 \u00B0C)"},
      {&F_Detailed::mbHeatTemp, 2, "100", "(0 - 99 \u00B0C)"},
      {&F_Detailed::mbHeatTemp, 2, "-1", "(0 - 99 \u00B0C)"},
      {&F_Detailed::mbHeatTemp, 1, "20,5", "(0 - 99 \u00B0C)"},
      {&F_Detailed::mbInLoad, 2, "49999.95", nullptr},
      {&F_Detailed::mbInLoad, 1, "12,5", nullptr},
      {&F_Detailed::mbInLoadN, 2, "49999.96", "(0 - 49999.95 W/m2)"},
      {&F_Detailed::mbInLoad, 1, "1,2,3", "(0 - 49999,95 W/m2)"},
      {&F_Detailed::FVT1, 1, "18,5", nullptr},
      {&F_Detailed::FVT2, 2, "100", nullptr},
      {&F_Detailed::FVT2, 2, "0", nullptr},
      {&F_Detailed::FVT1, 2, "100.5", "(0 - 100 \u00B0C)"},
      {&F_Detailed::FVT1, 2, "-1", "(0 - 100 \u00B0C)"},
  };
  F_Detailed& form = open();
  const int savedFlag = TORVE1::DecimalFlag;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    TORVE1::DecimalFlag = row.decimalFlag;
    valid(form);
    (form.*row.box)->setText(QString::fromLatin1(row.text));
    const QString problems = form.InputProblems();
    if (row.refused) {
      EXPECT_NE(problems.indexOf(QString::fromUtf8(row.refused)), -1) << problems.toStdString();
      continue;
    }
    ASSERT_EQ(problems, QString());
    // The run's rewrite of the calendar, then DAT4.DAT and VAK.
    const std::vector<std::string> base = testenv::readLines(caseFile("HVAC_Cal.Inp"));
    const CalcRun::DetailedHvacValues values = form.HvacValues();
    const auto lines = CalcRun::DetailedHvacLines(base, values);
    ASSERT_TRUE(lines);
    const fs::path rewritten = tmp / "rewritten";
    fs::create_directories(rewritten);
    testenv::writeRaw(rewritten / "HVAC_Cal.Inp", platform::joinLinesCrlf(*lines));
    const EngineInput::HvacCalendars calendars = EngineInput::ReadHvacCalendar(kVolumes, rewritten);
    ASSERT_TRUE(calendars.problems.empty()) << calendars.problems.front();
    const EngineCalendar engine = engineReads(EngineInput::HvacSectionLines(calendars, kVolumes), kVolumes);
    ASSERT_EQ(engine.refusal, "");
    // Volume 1 on a weekday: the day interval (9-17) and the night ones;
    // volume 2 (the supply air) on a weekday by day.
    const enginelib::HvacPeriod& weekday = engine.schedule.volume(1).periods[1];
    ASSERT_EQ(weekday.intervalCount, 3);
    const enginelib::HvacValues& day = weekday.intervals[1].values;
    const enginelib::HvacValues& night = weekday.intervals[0].values;
    const auto typed = [&form](QLineEdit* box, float empty) {
      return expected(Shade::ToPointDecimal(box->text().toStdString()), empty);
    };
    EXPECT_EQ(day.heatingSetpointC, typed(form.mbHeatTemp, -1e20f));
    EXPECT_EQ(day.coolingSetpointC, typed(form.mbCoolTemp, 1e20f));
    EXPECT_EQ(night.heatingSetpointC, typed(form.mbHeatTempH_N, -1e20f));
    EXPECT_EQ(night.coolingSetpointC, typed(form.mbCoolTempH_N, 1e20f));
    EXPECT_EQ(day.internalLoadsW, std::strtof(values.loadDay.c_str(), nullptr));
    EXPECT_NEAR(day.internalLoadsW, 20 * Shade::ParseDecimal(form.mbInLoad->text().toStdString()), 0.1);
    EXPECT_EQ(night.internalLoadsW, std::strtof(values.loadNight.c_str(), nullptr));
    const enginelib::HvacValues& supply = engine.schedule.volume(2).periods[1].intervals[1].values;
    EXPECT_EQ(supply.heatingSetpointC, typed(form.FVT1, -1e20f));
    EXPECT_EQ(supply.coolingSetpointC, typed(form.FVT1, 1e20f));
  }
  TORVE1::DecimalFlag = savedFlag;
}

TEST_F(DetailedSetPointContract, EveryDayWindowGivesHoursVakTakes) {
  F_Detailed& form = open();
  valid(form);
  const std::vector<std::string> base = testenv::readLines(caseFile("HVAC_Cal.Inp"));
  for (int start = 0; start <= 23; ++start) {
    for (int end : {start, 23}) {
      SCOPED_TRACE(std::to_string(start) + "-" + std::to_string(end));
      CalcRun::DetailedHvacValues values = form.HvacValues();
      values.dayStart = start;
      values.dayEnd = end;
      const auto lines = CalcRun::DetailedHvacLines(base, values);
      ASSERT_TRUE(lines);
      const fs::path folder = tmp / ("window" + std::to_string(start) + "_" + std::to_string(end));
      fs::create_directories(folder);
      testenv::writeRaw(folder / "HVAC_Cal.Inp", platform::joinLinesCrlf(*lines));
      const EngineInput::HvacCalendars calendars = EngineInput::ReadHvacCalendar(kVolumes, folder);
      ASSERT_TRUE(calendars.problems.empty()) << calendars.problems.front();
      EngineCalendar engine = engineReads(EngineInput::HvacSectionLines(calendars, kVolumes), kVolumes);
      ASSERT_EQ(engine.refusal, "");
      // A weekday: hours after the start up to the end are day time.
      int dayOfYear = 0;
      testenv::TempDir listing;
      enginelib::EngineRun run{"Vak", {"vak"}};
      run.units.open(enginelib::kListingUnit, listing / "Vak.lis", fortio::Status::Replace);
      enginelib::hvac_day_schedule(run, engine.schedule, kVolumes, vak::kDat4Unit, {2021, 3, 15}, 1, dayOfYear, 0);
      for (int hour = 1; hour <= 24; ++hour) {
        const bool dayTime = hour > start && hour <= end;
        EXPECT_EQ(engine.schedule.hour(1, hour).heatingSetpointC, dayTime ? 20.0f : 18.0f) << "hour " << hour;
      }
    }
  }
}

}  // namespace
