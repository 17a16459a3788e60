// The g-value calculation as a user gets it: the build installed into a
// temporary system folder, the front end started there, the PV awning put on
// the base case's window through its form, and Calculate on the g-value form
// running the five cases through the real installed engines for a year. The
// monthly values are checked against the physics of the window, and pictures
// of the form and of its printed page are written to the build folder.
#include "layout_check.h"
#include "window/startform.h"
#include "window/startup.h"

#include "calc/fgvalue.h"
#include "chart/chartcontrol.h"
#include "foundation/language.h"
#include "installed_system.h"
#include "foundation/elementfile.h"
#include "shading/facadeblind.h"
#include "shading/fixblind.h"
#include "shading/screen.h"
#include "shading/shutter.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "enginelib/shading_geometry.h"
#include "run/runprogress.h"
#include "run/thermload.h"

#include <QAction>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

// The files and folders the front end syncs (by the name each has when it
// is synced) and the renames it makes, recorded while a test asks for it;
// every call still reaches the kernel. The engines are programs of their own
// and are not seen here.
namespace {
struct FileCalls {
  std::mutex mutex;
  std::vector<std::string> synced;
  std::vector<std::pair<std::string, std::string>> renamed;
};
FileCalls* fileCalls = nullptr;
}  // namespace
extern "C" int fsync(int fd) {
  if (FileCalls* calls = fileCalls) {
    char path[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    const std::lock_guard lock(calls->mutex);
    calls->synced.emplace_back(path, n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}
extern "C" int rename(const char* from, const char* to) {
  if (FileCalls* calls = fileCalls) {
    const std::lock_guard lock(calls->mutex);
    calls->renamed.emplace_back(from, to);
  }
  return static_cast<int>(::syscall(SYS_rename, from, to));
}

namespace {

namespace fs = std::filesystem;
using installtest::InstalledSystem;

class InstalledGValue : public InstalledSystem {
 protected:
  void TearDown() override {
    F_Gvalue::Unload();
    Awning_PV::Unload();
    Facadeblind::Unload();
    Fixblind::Unload();
    Screen::Unload();
    Shutter::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShadeDefs::MonthlyGTResults.clear();
    InstalledSystem::TearDown();
  }
};

TEST_F(InstalledGValue, MonthlyValuesOfTheRealRunLieInThePhysicalBand) {
  StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");

  // glazeprops' g at normal incidence of the room's window type (type 1, two
  // clear 4 mm panes with 12 mm air), the window alone.
  double gNormal = 0;
  {
    Wind_Types& types = Wind_Types::Load();
    gNormal = types.GValue->text().toDouble();
    Wind_Types::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ASSERT_GT(gNormal, 0.6);
  ASSERT_LT(gNormal, 0.9);

  applyPvAwning();

  F_Gvalue& form = F_Gvalue::Load();
  form.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(form.OutShd[4]->toPlainText().isEmpty()) << "the case summary names the awning";
  form.cbCalculate_Click();
  ASSERT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
  EXPECT_TRUE(script().shown().empty()) << script().shown().front().prompt.toStdString();

  const auto& months = ShadeDefs::MonthlyGTResults;
  ASSERT_EQ(months.size(), 13u) << "a year from 1 January: twelve months";
  std::printf("glazeprops g at normal incidence %.3f\n", gNormal);
  std::printf("month  g window  g system  g device  T window  T system\n");
  for (std::size_t m = 1; m <= 12; ++m)
    std::printf("%5zu  %8.1f  %8.1f  %8.1f  %8.1f  %8.1f\n", m, months[m].GWindowMean, months[m].GSystemMean,
                months[m].GShadeMean, months[m].TWindowMean, months[m].TSystemMean);

  // The band of the window's monthly g around glazeprops' normal-incidence
  // g_n (the run measures the window's g as the extra heat the room needs to
  // be rid of with sun, over the sun on the window, hour by hour in a room
  // held at its set point; the facade, frame and reveals absorb nothing in
  // this model, so all of it comes through the glazing):
  //  - above: a clear pane transmits and lets in most at normal incidence;
  //    every oblique ray, and the diffuse sky and ground radiation (whose
  //    hemispherical mean is about 0.87 g_n for clear double glazing), is
  //    let in less. A month's mean therefore stays at or below g_n; 3 % is
  //    allowed for the heat stored in the room at the month's ends and the
  //    engine's hourly steps.
  //  - below: a south facade at 59 N sees the sun at 40-55 degrees from its
  //    normal at noon in summer and nearer the normal in winter; clear
  //    double glazing keeps over 0.9 g_n up to 50 degrees and about 0.8 g_n
  //    at 60, falling steeply only beyond 70 degrees, where the sun on the
  //    facade is weak (cos 70 = 0.34) and weighs little in the month. Some
  //    of the sun let in is reflected back out through the window by the
  //    room (walls reflecting 30 % on a glazed share of about 1.3 of 60 m2
  //    of surfaces: a few per cent at most). Weighted by the sun on the
  //    window, a month's mean thus stays above about 0.8 g_n less those
  //    few per cent: no month falls below 0.75 g_n.
  for (std::size_t m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    EXPECT_LE(months[m].GWindowMean, 103.0 * gNormal);
    EXPECT_GE(months[m].GWindowMean, 75.0 * gNormal);
    // The solar transmittance is part of the g-value.
    EXPECT_LT(months[m].TWindowMean, months[m].GWindowMean);
    EXPECT_GT(months[m].TWindowMean, 0);
    // The awning and its panel take sun away and add none: the system's g
    // lies below the window's, and the device's factor below 100 %.
    EXPECT_LT(months[m].GSystemMean, months[m].GWindowMean);
    EXPECT_LT(months[m].GShadeMean, 100.0);
    EXPECT_GT(months[m].GShadeMean, 0.0);
  }
  // The awning stands over the window: it keeps more of the high summer
  // sun out than of the low winter sun.
  EXPECT_LT(months[6].GShadeMean, months[12].GShadeMean);

  // Both charts drawn with three series of twelve points.
  for (Charts::ChartControl* chart : {form.Chart_Gvalue, form.Chart_Tvalue}) {
    EXPECT_FALSE(chart->isHidden());
    EXPECT_EQ(chart->rowCount(), 12);
    EXPECT_EQ(chart->seriesCount(), 3);
  }
  EXPECT_TRUE(form.bPrint->isEnabled());
  EXPECT_TRUE(form.bSave->isEnabled());

  // Pictures in the build folder: the form after the run, on each tab, and
  // the printed page, printed to a PDF file and turned into a PNG.
  QCoreApplication::processEvents();
  ASSERT_TRUE(form.grab().save(QString::fromStdString(buildFile("gvalue_form.png").string())));
  corvane::test::ExpectSoundLayout(form, "gvalue_form.png");
  form.SSTab1->setCurrentIndex(1);
  QCoreApplication::processEvents();
  ASSERT_TRUE(form.grab().save(QString::fromStdString(buildFile("gvalue_form_tvalue.png").string())));
  corvane::test::ExpectSoundLayout(form, "gvalue_form_tvalue.png");
  form.SSTab1->setCurrentIndex(0);
  QCoreApplication::processEvents();
  printToPicture([&form] { form.bPrint_Click(); }, "gvalue_print");
  EXPECT_TRUE(form.Frame2->isVisible()) << "the form is restored after printing";
}

// The sampled view factors outlive the calculation in the project's store:
// the first run samples each of its three geometries once (the working case,
// whose plates TNoSun shares; TNoShade, whose plates tnothing shares; sunon,
// whose window stands in a niche), a second run of the same room samples
// none and takes all five from the store. Both give the results of a run in
// which every case samples (a file in the store's place), byte for byte.
TEST_F(InstalledGValue, RunsTakingTheProjectsSampledViewFactorsGiveTheResultsOfSamplingEach) {
  StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  applyPvAwning();
  F_Gvalue& form = F_Gvalue::Load();
  form.show();
  QCoreApplication::processEvents();

  const fs::path store = fs::path(TORVE1::ProjectPath) / enginelib::kViewFactorStoreFolder;
  struct Entry {
    std::string bytes;
    fs::file_time_type used;
  };
  const auto entries = [&store] {
    std::map<std::string, Entry> found;
    if (fs::is_directory(store))
      for (const auto& e : fs::directory_iterator(store))
        found[e.path().filename().string()] = {testenv::readRaw(e.path()), fs::last_write_time(e.path())};
    return found;
  };
  struct Run {
    std::vector<Shade::MonthlyGT> months;
    std::string hourly;
  };
  auto run = [&form] {
    form.cbCalculate_Click();
    EXPECT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
    Run r{ShadeDefs::MonthlyGTResults, {}};
    if (const auto hourly = platform::resolve(fs::path(TORVE1::ProjectPath) / "temporar" / "HourlyG.txt"))
      r.hourly = platform::readFile(*hourly).value_or("");
    return r;
  };

  fs::remove_all(store);
  const Run first = run();
  const auto sampled = entries();
  EXPECT_EQ(sampled.size(), 3u) << "one entry per geometry";

  // Marked as used long ago: the second run's VAKs take every entry (which
  // marks it used now), and sample nothing (no entry added or rewritten).
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  for (const auto& [name, entry] : sampled) fs::last_write_time(store / name, longAgo);
  const Run second = run();
  const auto taken = entries();
  ASSERT_EQ(taken.size(), sampled.size());
  for (const auto& [name, entry] : taken) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(sampled.count(name));
    EXPECT_TRUE(entry.bytes == sampled.at(name).bytes);
    EXPECT_GT(entry.used, longAgo + std::chrono::hours(24)) << "not taken";
  }

  fs::remove_all(store);
  testenv::writeRaw(store, "no store: every case samples");
  const Run alone = run();
  EXPECT_EQ(testenv::readRaw(store), "no store: every case samples");
  fs::remove(store);

  ASSERT_FALSE(first.hourly.empty());
  EXPECT_TRUE(first.hourly == alone.hourly) << "HourlyG.txt differs";
  EXPECT_TRUE(second.hourly == alone.hourly) << "HourlyG.txt differs";
  ASSERT_EQ(alone.months.size(), 13u);
  for (const Run* r : {&first, &second}) {
    ASSERT_EQ(r->months.size(), alone.months.size());
    for (std::size_t m = 1; m < alone.months.size(); ++m) {
      SCOPED_TRACE(m);
      EXPECT_EQ(std::memcmp(&r->months[m], &alone.months[m], sizeof(Shade::MonthlyGT)), 0);
    }
  }
}

// The run cases die with the calculation: what the front end writes into
// them (their staged copies, the forms' files, the engine input and run
// status) is put in place whole but never synced, and the engines it starts
// on them are told so; every file it puts in place anywhere else (the
// working case, the project's files and libraries, the results) is synced
// before its rename, as are the working case's and the project's folders,
// and the working case's engines sync theirs.
TEST_F(InstalledGValue, TheRunCasesAloneAreWrittenUnsynced) {
  StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  applyPvAwning();
  // Each VAK notes which folder it was told to write unsynced.
  const fs::path told = dir_ / "vak-told.txt";
  wrapEngine("vak", "printf '%s|%s\\n' \"$1\" \"${CORVANE_UNSYNCED_FOLDER:-synced}\" >> '" + told.string() +
                        "'\nexec \"$0.real\" \"$@\"");
  F_Gvalue& form = F_Gvalue::Load();
  form.show();
  QCoreApplication::processEvents();
  FileCalls calls;
  fileCalls = &calls;
  form.cbCalculate_Click();
  fileCalls = nullptr;
  ASSERT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
  const auto lines = testenv::readLines(told);
  ASSERT_EQ(lines.size(), 5u);
  for (const std::string& line : lines) {
    const auto bar = line.find('|');
    ASSERT_NE(bar, std::string::npos) << line;
    const std::string folder = line.substr(0, bar), named = line.substr(bar + 1);
    const bool working = platform::namesEqualNoCase(fs::path(folder).parent_path().filename().string(), "temporar");
    EXPECT_EQ(named, working ? std::string("synced") : folder) << "VAK of " << folder;
  }

  const fs::path project = fs::canonical(TORVE1::ProjectPath);
  // A run case's folder, or the staged folder it is built in.
  const auto inRunCase = [&](const fs::path& path) {
    const fs::path relative = fs::path(path).lexically_relative(project);
    if (relative.empty() || *relative.begin() == "..") return false;
    std::string top = relative.begin()->string();
    if (top.size() > 12 && top.front() == '.' && top.compare(top.size() - 11, 5, ".tmp-") == 0)
      top = top.substr(1, top.size() - 12);
    return std::any_of(Shade::kRunCases.begin(), Shade::kRunCases.end(),
                       [&](const char* name) { return platform::namesEqualNoCase(top, name); });
  };
  const std::set<std::string> synced(calls.synced.begin(), calls.synced.end());
  for (const std::string& path : calls.synced) EXPECT_FALSE(inRunCase(path)) << path << " was synced";
  int runCaseFiles = 0, keptFiles = 0;
  for (const auto& [from, to] : calls.renamed) {
    if (!platform::isAtomicTemporary(fs::path(from).filename().string())) continue;
    if (inRunCase(to)) {
      ++runCaseFiles;
      EXPECT_FALSE(synced.count(from)) << to;
    } else {
      ++keptFiles;
      EXPECT_TRUE(synced.count(from)) << to << " was put in place unsynced";
    }
  }
  EXPECT_GT(runCaseFiles, 50);
  EXPECT_GT(keptFiles, 10);
  const fs::path working = fs::canonical(*platform::resolve(project / "temporar"));
  EXPECT_TRUE(synced.count(working.string())) << "the working case's folder";
  EXPECT_TRUE(synced.count(project.string())) << "the project's folder";
}

// The facade blind, the fixed slat screen, the shutter and the exterior
// screen applied one after the other through the exterior pop-up, as a
// person would; each replaces the one before. The g-value run with the
// screen on the window lets less heat in than the window alone.
TEST_F(InstalledGValue, ExteriorDevicesAreAppliedAndTheScreenLowersTheSystemsG) {
  StartForm& window = StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  const fs::path project = system_ / "PROJECT" / "shade";
  const fs::path work = project / "Temporar";
  struct Device {
    const char* member;
    const char* form;
    const char* supplier;
    int id;
    std::vector<const char*> boxes;
    std::vector<std::string> elements;
    const char* stateLine;
  };
  const Device devices[] = {
      {"mnuFacadeVenetBlind", "Facadeblind", "Brisvik", 3001, {"0", "0", "45"}, {"XFacve"},
       "2, 3 , 1 , 3001 ,0,-1,0,0,0,0,0,0,0,0"},
      {"mnuOverhang", "Fixblind", "Brisvik", 3004, {"5", "10", "0", "60", "30"}, {"XFixve"},
       "2, 4 , 1 , 3004 ,0,30,0,0,0,0,0,0,0,0"},
      {"mnuextShutter", "Shutter", "Ostmark", 6001, {}, {}, "2, 7 , 1 , 6001 ,0,-1,0,0,0,1,117,1,0,0"},
      {"mnuExtScreen", "Screen", "Varnolt", 2009, {}, {"XScree"}, "2, 5 , 1 , 2009 ,0,-1,0,0,0,0,0,0,0,0"},
  };
  const std::vector<std::string>& exterior = installtest::kExteriorElements;
  for (const Device& d : devices) {
    SCOPED_TRACE(d.form);
    bool shown = false;
    script().onModal(QString::fromLatin1(d.form), [&](QDialog& dialog) {
      shown = true;
      auto& form = static_cast<ShadingDeviceForm&>(dialog);
      fillDeviceForm(form, d.supplier, d.id, d.boxes);
      form.bOK->click();
    });
    ASSERT_TRUE(window.Action(d.member)->isEnabled());
    window.Action(d.member)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(shown);

    TORVE1::ElementTable table;
    int count = 0;
    TORVE1::ReadSurfaceInp(table, count, work);
    std::vector<std::string> present;
    for (int i = 1; i <= count; ++i)
      for (const std::string& name : exterior)
        if (table.names[static_cast<std::size_t>(i)] == name) present.push_back(name);
    EXPECT_EQ(present, d.elements) << "this device's elements alone";
    const auto state = installtest::lines(work / "WSState.dat");
    ASSERT_GE(state.size(), 2u);
    EXPECT_EQ(state[1], d.stateLine);
    for (const Device& other : devices)
      EXPECT_EQ(window.Action(other.member)->isChecked(), &other == &d) << other.member;
    EXPECT_FALSE(fs::exists(project / "CorvaneGrpC.Lib"));
  }

  F_Gvalue& form = F_Gvalue::Load();
  form.cbCalculate_Click();
  ASSERT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
  const auto& months = ShadeDefs::MonthlyGTResults;
  ASSERT_EQ(months.size(), 13u);
  std::printf("exterior screen: month  g window  g system  g device\n");
  for (std::size_t m = 1; m <= 12; ++m) {
    std::printf("%5zu  %8.1f  %8.1f  %8.1f\n", m, months[m].GWindowMean, months[m].GSystemMean, months[m].GShadeMean);
    SCOPED_TRACE(m);
    EXPECT_LT(months[m].GSystemMean, months[m].GWindowMean);
    EXPECT_GT(months[m].GSystemMean, 0.0);
  }
}

}  // namespace
