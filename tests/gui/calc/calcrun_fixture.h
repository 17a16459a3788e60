// The calculation runs on a freshly started working case (the installed
// tree of the main-window tests), with the stand-in engines of
// standin_results_engine.cpp linked into the engine folder: they keep the
// run-status protocol, note every start in StandIn.log and, as the
// thermal-load engine, hand each case the results prepared for it.
#pragma once

#include "calc/designsummary.h"
#include "calc/fdetailed.h"
#include "calc/fgvalue.h"
#include "calc/savesimple.h"
#include "calc/tarlo_corvane.h"

#include "calc_fixtures.h"
#include "startup_fixture.h"

#include "foundation/casestore.h"
#include "model/surface.h"
#include "foundation/helpers.h"
#include "foundation/wsstate.h"
#include "platform/paths.h"
#include "run/forcevent.h"
#include "run/out_put.h"
#include "run/thermload.h"

#include <QComboBox>
#include <QImage>
#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace calcrun {

namespace fs = std::filesystem;
using calcfixtures::VolRow;
using testenv::readRaw;
using testenv::writeRaw;

inline constexpr const char* kEngines[] = {"vasp", "vez", "vito", "vorn", "vuna", "vak"};

// The picture a printed page holds (a form is printed as its image), taken
// out of the PDF file by poppler's pdfimages and laid on white paper
// through its transparency mask (nothing without the tool; a null image
// when the file holds no picture).
inline std::optional<QImage> pdfPicture(const fs::path& pdf) {
  if (std::system("command -v pdfimages > /dev/null 2>&1") != 0) return std::nullopt;
  const std::string prefix = pdf.string() + ".picture";
  const std::string command = "pdfimages -png -f 1 -l 1 \"" + pdf.string() + "\" \"" + prefix + "\"";
  if (std::system(command.c_str()) != 0) return QImage();
  QImage picture(QString::fromStdString(prefix + "-000.png"));
  const QImage mask(QString::fromStdString(prefix + "-001.png"));
  if (picture.isNull()) return picture;
  picture = picture.convertToFormat(QImage::Format_RGB32);
  if (mask.size() != picture.size()) return picture;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const int alpha = qGray(mask.pixel(x, y));
      const QRgb p = picture.pixel(x, y);
      auto onWhite = [alpha](int channel) { return (channel * alpha + 255 * (255 - alpha)) / 255; };
      picture.setPixel(x, y, qRgb(onWhite(qRed(p)), onWhite(qGreen(p)), onWhite(qBlue(p))));
    }
  return picture;
}

class CalculationRun : public InstalledTreeTest {
 protected:
  void SetUp() override {
    InstalledTreeTest::SetUp();
    linkPrograms();
    TORVE1::AbortRequested = false;
  }
  // The stand-in engines in the engine folder and the built window-properties
  // library in the system folder, where an installation has them.
  void linkPrograms() {
    for (const char* engine : kEngines)
      fs::create_symlink(fs::path(CORVANE_CALC_STANDIN_ENGINES) / engine, system() / "VEDORA" / engine);
    fs::create_symlink(fs::path(CORVANE_BINARY_DIR) / "glazeprops" / "libglazeprops.so", system() / "libglazeprops.so");
  }
  // Gives the working case's element "Window" the delivered window type
  // whose outer pane is a switchable (electrochromic) glass.
  void useSwitchableWindow() {
    Surface& surface = Surface::Load();
    ASSERT_TRUE(surface.SelectElement("Window"));
    const int electrochromic = surface.M_Wind->findText(QStringLiteral("Electrochromic"), Qt::MatchContains);
    ASSERT_GE(electrochromic, 0);
    surface.M_Wind->setCurrentIndex(electrochromic);
    ASSERT_TRUE(surface.Command1_Click());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void TearDown() override {
    SaveSimple::Unload();
    DesignSummary::Unload();
    DesignSummaryPage2::Unload();
    F_ChartTempHisto::Unload();
    ShadeDefs::VentilatedFacade = 0;
    ShadeDefs::ComfortSelectionGuard = false;
    F_Gvalue::Unload();
    F_Detailed::Unload();
    DetaildIntLoad::Unload();
    TARLO_Corvane::Unload();
    ThermLoad::Unload();
    ForceVent::Unload();
    Out_put::Unload();
    TORVE1::CalculationMode = 0;
    TORVE1::RunningCalculationKind = 0;
    TORVE1::AbortRequested = false;
    ShadeDefs::MonthlyGTResults.clear();
    InstalledTreeTest::TearDown();
  }

  // The results the thermal-load stand-in hands to a case.
  void prepareVolLoad(const std::string& caseName, const VolRow& row, int hours = 48) {
    writeRaw(project() / ("StandIn_" + caseName + "_Vol_load.txt"),
             calcfixtures::volLoad(hours, [&](int) { return row; }));
  }
  void prepareSurfTmp(const std::string& caseName, int hours = 48) {
    writeRaw(project() / ("StandIn_" + caseName + "_Surf_tmp.txt"), calcfixtures::surfTmp(hours, [](int) {
               std::vector<double> v(21, 21.0);
               v[20] = 5;  // intake air
               return v;
             }));
  }
  // The five g-value cases: Qs 500, Qw 1000, I 1000, Ts 150, Tw 600.
  void prepareGValueResults() {
    VolRow work, noSun, noShade, nothing, sunon;
    work.heating = 100, work.cooling = -300, work.outer = 500, work.transmitted = 150;
    noSun.heating = 400, noSun.cooling = -100;
    noShade.heating = 50, noShade.cooling = -650, noShade.outer = 1000, noShade.transmitted = 600;
    nothing.heating = 450, nothing.cooling = -50;
    sunon.outer = 900;
    prepareVolLoad("temporar", work);
    prepareVolLoad("tnosun", noSun);
    prepareVolLoad("tnoshade", noShade);
    prepareVolLoad("tnothing", nothing);
    prepareVolLoad("sunon", sunon);
  }
  // "engine case" lines of the stand-ins, in run order.
  std::vector<std::pair<std::string, std::string>> started() const {
    std::istringstream log(readRaw(project() / "StandIn.log"));
    std::vector<std::pair<std::string, std::string>> runs;
    std::string engine, caseName;
    while (log >> engine >> caseName) runs.emplace_back(engine, caseName);
    return runs;
  }
  std::vector<std::string> casesRunBy(const std::string& engine) const {
    std::vector<std::string> cases;
    for (const auto& [e, c] : started())
      if (e == engine) cases.push_back(c);
    std::sort(cases.begin(), cases.end());
    return cases;
  }
  void expectRunCasesGone() {
    for (const char* run : {"tnosun", "tnoshade", "tnothing", "sunon"})
      EXPECT_FALSE(platform::resolve(project() / run)) << run;
    EXPECT_EQ(lines(project() / "CASES.LIB"),
              (std::vector<std::string>{"base1 - Basfall: kontorsrum", "temporar -"}));
  }
  std::vector<std::string> workFile(const char* name) { return lines(project() / "Temporar" / name); }
  static bool hasKind(const std::vector<std::string>& state, int kind) {
    return std::any_of(state.begin(), state.end(), [kind](const std::string& l) { return WSState::KindOf(l) == kind; });
  }
};

// A started program on its working case, in the C locale, whose state file
// a test writes with writeState.
class StartedCase : public CalculationRun {
 protected:
  void SetUp() override {
    CalculationRun::SetUp();
    StartForm::Load();
    ASSERT_EQ(Startup::LastStartUpProblem(), "");
    QLocale::setDefault(QLocale::c());
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    CalculationRun::TearDown();
  }
  fs::path work() const { return *platform::resolve(project() / "Temporar"); }
  // The case's state: its window line, the given lines and its glass line.
  void writeState(const std::vector<std::string>& lines) {
    std::vector<std::string> l = {"1, 1 , 2 "};
    l.insert(l.end(), lines.begin(), lines.end());
    l.push_back("3, 250 ,1,1.3");
    ASSERT_TRUE(platform::writeFileAtomic(WSState::FilePath(work()), platform::joinLinesCrlf(l)));
  }
};

inline const std::vector<std::string> kFiveCases = {"sunon", "temporar", "tnoshade", "tnosun", "tnothing"};

}  // namespace calcrun
