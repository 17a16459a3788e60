// The edition batch mode on the installed system: the installed program run
// with the edition word and no display, as a script runs it, on the
// delivered base case and the real engines. A variant with the solar-control
// window type and a window awning lowers the monthly system g of the base
// case; the same input gives the same bytes twice; a catalogue naming a
// control no form has ends the run with a message naming file, line and
// control, and no result file; the detailed kind applies its energy block,
// writes both load files and, through the interior screen's type choice,
// UgT.dat.
#include "foundation/tarlo.h"
#include "installed_system.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

namespace fs = std::filesystem;
using installtest::InstalledSystem;

class InstalledEdition : public InstalledSystem {
 protected:
  struct Run {
    int status = -1;
    std::string err;
    double seconds = 0;
  };
  // The installed front end with these arguments, in the test's folder.
  Run run(const std::string& arguments) {
    const fs::path err = dir_ / "stderr.txt";
    const std::string command = "cd \"" + dir_.path().string() + "\" && QT_QPA_PLATFORM=offscreen \"" +
                                (system_ / "corvane").string() + "\" " + arguments + " > \"" +
                                (dir_ / "stdout.txt").string() + "\" 2> \"" + err.string() + "\"";
    const auto started = std::chrono::steady_clock::now();
    const int raw = std::system(command.c_str());
    Run r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = testenv::readRaw(err);
    std::printf("corvane %s: status %d in %.2f s\n", arguments.c_str(), r.status, r.seconds);
    return r;
  }
  fs::path library() const { return system_ / "ZIZOZAR"; }
  void files(const std::vector<std::string>& catalogue, const std::vector<std::string>& changes) {
    testenv::writeRaw(library() / TARLO::kCatalogueFileName, platform::joinLinesCrlf(catalogue));
    testenv::writeRaw(library() / TARLO::kChangesFileName, platform::joinLinesCrlf(changes));
  }
  // Monthly_gT.txt: month, then g of window, device, system and T of the same.
  struct Month {
    double gWindow, gShade, gSystem;
  };
  std::vector<Month> months() const {
    std::vector<Month> out;
    for (const std::string& line : testenv::readLines(library() / "Monthly_gT.txt")) {
      const auto fields = TORVE1::SplitFields(line, '\t');
      EXPECT_EQ(fields.size(), 7u) << line;
      if (fields.size() != 7u) continue;
      out.push_back({std::stod(fields[1]), std::stod(fields[2]), std::stod(fields[3])});
    }
    return out;
  }
};

// The README's example: window type 5 (solar-control glass) and the white
// window awning of the delivered library, 50 cm deep.
const std::vector<std::string> kVariantCatalogue = {
    "# group, form, item, control, kind, (not read), final button",
    "window,wind_types,type,list1,lc,,command10",
    "awning,awning,supplier,companies,lc,,bok",
    "awning,awning,product,cmbtype,lc,,bok",
    "awning,awning,depth,box_a,d,,bok",
    "awning,awning,angle,box_b,d,,bok",
    "awning,awning,side,box_c,d,,bok",
    "awning,awning,above,box_d,d,,bok",
    "awning,awning,front,box_e,d,,bok",
};
const std::vector<std::string> kVariantChanges = {
    "window,type,Double_solar_6-16-4_argon", "awning,supplier,Varnolt", "awning,product,2001",
    "awning,depth,50", "awning,angle,70", "awning,side,10", "awning,above,5", "awning,front,20",
};

// The README's example as the README shows it: the two edition files of
// its heredocs, the rows of Monthly_gT.txt it quotes (month, then the six
// values as the file writes them) and the base case's July system g.
struct ReadmeExample {
  std::vector<std::string> catalogue, changes;
  std::vector<std::vector<std::string>> rows;
  double baseJulySystemG = -1;
};
ReadmeExample readmeExample() {
  ReadmeExample example;
  const std::vector<std::string> lines = testenv::readLines(fs::path(CORVANE_SOURCE_DIR) / "README.md");
  auto heredoc = [&lines](const std::string& file) {
    std::vector<std::string> body;
    const auto start = std::find(lines.begin(), lines.end(), "    cat > " + file + " <<'EOF'");
    if (start == lines.end()) return body;
    for (auto l = start + 1; l != lines.end() && *l != "    EOF"; ++l) body.push_back(l->substr(std::min<std::size_t>(4, l->size())));
    return body;
  };
  example.catalogue = heredoc(TARLO::kCatalogueFileName);
  example.changes = heredoc(TARLO::kChangesFileName);
  bool inRows = false;
  for (const std::string& line : lines) {
    if (line.find("It prints `exit status 0`") != std::string::npos) inRows = true;
    if (line.find("After `rm TARLO-Corvane_*.dat`") != std::string::npos) inRows = false;
    const auto july = line.find("a system g of ");
    if (july != std::string::npos) example.baseJulySystemG = std::stod(line.substr(july + 14));
    if (!inRows || line.size() < 5 || line.compare(0, 4, "    ") != 0 || !std::isdigit(static_cast<unsigned char>(line.back())))
      continue;
    std::istringstream fields(line);
    std::vector<std::string> row;
    for (std::string f; fields >> f;) row.push_back(f);
    example.rows.push_back(row);
  }
  return example;
}

TEST_F(InstalledEdition, AVariantLowersTheSystemGAndRunsTheSameTwice) {
  const Run base = run("TARLO-CORVANE");
  ASSERT_EQ(base.status, 0) << base.err;
  EXPECT_EQ(base.err.find("corvane:"), std::string::npos) << base.err;
  const std::vector<Month> baseMonths = months();
  ASSERT_EQ(baseMonths.size(), 12u);
  EXPECT_FALSE(fs::exists(system_ / "PROJECT" / "shade" / "Temporar")) << "the run's end removes the working case";

  files(kVariantCatalogue, kVariantChanges);
  const std::string catalogue = testenv::readRaw(library() / TARLO::kCatalogueFileName);
  const std::string changes = testenv::readRaw(library() / TARLO::kChangesFileName);
  const Run variant = run("TARLO-CORVANE");
  ASSERT_EQ(variant.status, 0) << variant.err;
  EXPECT_EQ(variant.err.find("corvane:"), std::string::npos) << variant.err;
  const std::string first = testenv::readRaw(library() / "Monthly_gT.txt");
  const std::vector<Month> variantMonths = months();
  ASSERT_EQ(variantMonths.size(), 12u);
  for (std::size_t m = 0; m < 12; ++m) {
    // The solar-control pane lets less sun in than two clear panes, the
    // awning less again, so the system g falls every month.
    EXPECT_LT(variantMonths[m].gWindow, baseMonths[m].gWindow - 10) << "month " << m + 1;
    EXPECT_LT(variantMonths[m].gSystem, baseMonths[m].gSystem - 10) << "month " << m + 1;
    EXPECT_LT(variantMonths[m].gSystem, variantMonths[m].gWindow) << "month " << m + 1 << ": the awning shades";
    EXPECT_GT(variantMonths[m].gSystem, 0) << "month " << m + 1;
  }
  std::printf("system g, base and variant: January %.1f / %.1f, July %.1f / %.1f\n", baseMonths[0].gSystem,
              variantMonths[0].gSystem, baseMonths[6].gSystem, variantMonths[6].gSystem);
  // The README shows these very files and what the program writes for them.
  const ReadmeExample readme = readmeExample();
  EXPECT_EQ(readme.catalogue, kVariantCatalogue) << "the README's catalogue is the one run here";
  EXPECT_EQ(readme.changes, kVariantChanges) << "the README's changes are the ones run here";
  ASSERT_GE(readme.rows.size(), 3u) << "the README quotes rows of Monthly_gT.txt";
  const std::vector<std::string> written = testenv::readLines(library() / "Monthly_gT.txt");
  for (const auto& row : readme.rows) {
    ASSERT_EQ(row.size(), 7u) << row.front();
    const std::size_t month = std::stoul(row.front());
    ASSERT_TRUE(month >= 1 && month <= written.size()) << row.front();
    std::vector<std::string> fields;
    for (const std::string& f : TORVE1::SplitFields(written[month - 1], '\t')) fields.push_back(TORVE1::Trim(f));
    EXPECT_EQ(row, fields) << "month " << month << ": the README shows\n  " << written[month - 1]
                           << "\nas the program writes it";
  }
  EXPECT_NEAR(readme.baseJulySystemG, baseMonths[6].gSystem, 0.05) << "the base case's July system g";
  EXPECT_EQ(testenv::readRaw(library() / TARLO::kCatalogueFileName), catalogue) << "the input files are only read";
  EXPECT_EQ(testenv::readRaw(library() / TARLO::kChangesFileName), changes);

  const Run again = run("TARLO-CORVANE");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(testenv::readRaw(library() / "Monthly_gT.txt"), first) << "the same input gives the same bytes";
}

// The edition batch mode deletes its working case when it ends: every VAK
// of the run, the working case's too, is told to write its case unsynced
// (the environment names the case's own folder); the results go to the
// library folder as before.
TEST_F(InstalledEdition, EveryCaseOfTheRunIsWrittenUnsyncedAndTheResultsKept) {
  const fs::path told = dir_ / "vak-told.txt";
  wrapEngine("vak", "printf '%s|%s\\n' \"$1\" \"${CORVANE_UNSYNCED_FOLDER:-synced}\" >> '" + told.string() +
                        "'\nexec \"$0.real\" \"$@\"");
  const Run r = run("TARLO-CORVANE");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(months().size(), 12u);
  const auto lines = testenv::readLines(told);
  ASSERT_EQ(lines.size(), 5u);
  std::set<std::string> cases;
  for (const std::string& line : lines) {
    const auto bar = line.find('|');
    ASSERT_NE(bar, std::string::npos) << line;
    EXPECT_EQ(line.substr(bar + 1), line.substr(0, bar)) << "VAK of " << line.substr(0, bar);
    cases.insert(platform::foldCase(fs::path(line.substr(0, bar)).parent_path().filename().string()));
  }
  EXPECT_EQ(cases, (std::set<std::string>{"temporar", "tnosun", "tnoshade", "tnothing", "sunon"}));
}

TEST_F(InstalledEdition, AControlNoFormHasEndsTheRunWithoutResults) {
  std::vector<std::string> catalogue = kVariantCatalogue;
  catalogue[4] = "awning,awning,depth,box_depth,d,,bok";
  files(catalogue, kVariantChanges);
  testenv::writeRaw(library() / "Monthly_gT.txt", " 1\t100.0\t050.0\t050.0\t060.0\t025.0\t015.0\r\n");
  const Run r = run("TARLO-CORVANE");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("corvane: " + (library() / TARLO::kCatalogueFileName).string() +
                       " line 5 (set by TARLO-Corvane_Changes_forms_controls.dat line 4): the form Awning has no "
                       "control \"box_depth\""),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("corvane: nothing was calculated"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(library() / "Monthly_gT.txt")) << "an old result never passes for this run's";
  EXPECT_LT(r.seconds, 20) << "nothing was calculated";
}

// The first glass of the project's library (Float_4, both panes of the base
// case) with a normal transmittance that no calculation can use: the run
// ends before it calculates, with the file, the line and the field.
TEST_F(InstalledEdition, AGlassValueNoCalculationCanUseEndsTheRunWithItsLine) {
  const fs::path glasses = system_ / "PROJECT" / "shade" / "Glasstp.INP";
  const std::string delivered = testenv::readRaw(glasses);
  const std::string header = "Float_4\t83.7\t83.7\t3\t84\t";
  ASSERT_EQ(delivered.rfind(header, 0), 0u) << delivered.substr(0, 40);
  std::string text = delivered;
  testenv::writeRaw(glasses, text.replace(0, header.size(), "Float_4\t83.7\t83.7\t3\tNaN\t"));
  testenv::writeRaw(library() / "Monthly_gT.txt", " 1\t100.0\t050.0\t050.0\t060.0\t025.0\t015.0\r\n");
  const Run r = run("TARLO-CORVANE");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("corvane: " + glasses.string() +
                       " line 1: glass 1 (Float_4), field 5, the solar transmittance (%) \"NaN\" is not a number "
                       "from 0 to 100\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("corvane: the working case is not ready, so nothing was calculated"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(library() / "Monthly_gT.txt")) << "an old result never passes for this run's";
  EXPECT_EQ(testenv::readRaw(glasses), text) << "the library keeps what it holds";
}

// A window that lets no sun through is a value the library may hold, but
// the g-value calculation then has no month to give: the run ends with
// status 1 and leaves no empty Monthly_gT.txt behind.
TEST_F(InstalledEdition, AWindowPassingNoSunLeavesNoResults) {
  const fs::path glasses = system_ / "PROJECT" / "shade" / "Glasstp.INP";
  const std::string delivered = testenv::readRaw(glasses);
  const std::string header = "Float_4\t83.7\t83.7\t3\t84\t";
  ASSERT_EQ(delivered.rfind(header, 0), 0u) << delivered.substr(0, 40);
  std::string text = delivered;
  testenv::writeRaw(glasses, text.replace(0, header.size(), "Float_4\t83.7\t83.7\t3\t0\t"));
  const Run r = run("TARLO-CORVANE");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("corvane: the calculation wrote no results into " + (library() / "Monthly_gT.txt").string() +
                       ": no month of the run had sun on the window, a gain through it and sun passing it\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("corvane: the edition batch run has no results"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(library() / "Monthly_gT.txt"));
}

// VASP refusing the damaged input of all five runs: one report on standard
// error naming the runs, VASP and its own reason, and no result file.
TEST_F(InstalledEdition, AnEngineRefusingItsInputIsToldWithItsReason) {
  damageDat1BeforeVasp();
  const Run r = run("TARLO-CORVANE");
  EXPECT_EQ(r.status, 1);
  const std::size_t report = r.err.find("corvane: The g-value calculation has no new results:\n");
  ASSERT_NE(report, std::string::npos) << r.err;
  for (const char* name : {"temporar", "tnoshade", "tnosun", "tnothing", "sunon"})
    EXPECT_NE(r.err.find(name, report), std::string::npos) << name << " in\n" << r.err;
  // VASP's words stand between the module that stopped and the modules not run.
  const std::string module = "Some problem has occurred in Module : Vasp\n";
  const std::size_t reason = r.err.find(module, report);
  ASSERT_NE(reason, std::string::npos) << r.err;
  const std::size_t end = r.err.find('\n', reason + module.size());
  ASSERT_NE(end, std::string::npos) << r.err;
  EXPECT_GT(end, reason + module.size()) << r.err;
  EXPECT_EQ(r.err.find(" Module Vez will not be run !", reason), end + 1) << r.err;
  EXPECT_NE(r.err.find("corvane: the edition batch run has no results"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(library() / "Monthly_gT.txt"));
}

TEST_F(InstalledEdition, TheDetailedKindWritesTheLoadsAndTheScreensProperties) {
  // The settings key of the edition (without the suffix) tells the
  // window-properties library where the project is.
  testenv::writeRaw(dir_ / "registry.ini",
                    "[Corvane/Project]\nLocalPath=" + (system_ / "PROJECT").string() + "\n");
  files({"screen,inscreen,supplier,companies,lc,,bok", "screen,inscreen,product,cmbtype,lc,,bok", "x=StartEnergy",
         "energy,f_detailed,load,mbinload,d,,bdetailed", "energy,f_detailed,cool,mbcooltemp,d,,bdetailed",
         "x=EndEnergy"},
        {"screen,supplier,Kelmora", "screen,product,4004", "energy,load,30", "energy,cool,24"});
  const Run r = run("TARLO-CORVANE 2");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("corvane:"), std::string::npos) << r.err;
  const std::string shaded = testenv::readRaw(library() / "Vol_load_Shade.txt");
  const std::string unshaded = testenv::readRaw(library() / "Vol_load_NoShade.txt");
  EXPECT_GT(shaded.size(), 1000u);
  EXPECT_GT(unshaded.size(), 1000u);
  EXPECT_NE(shaded, unshaded) << "the screen changes the loads";

  const auto ugt = testenv::readLines(library() / "UgT.dat");
  ASSERT_EQ(ugt.size(), 9u);
  // Print zones of 14 columns: the numbers start in columns 15 and 29.
  EXPECT_EQ(ugt[0], "Location" + std::string(6, ' ') + " 3 ");
  EXPECT_EQ(ugt[1], "Type of shading" + std::string(13, ' ') + " 5 ");
  EXPECT_EQ(ugt[2], std::string(24, '-'));
  EXPECT_EQ(ugt[3], "U-value");
  EXPECT_EQ(ugt[5], "g-value");
  EXPECT_EQ(ugt[7], "T-value");
  // The window with the interior screen: U 2.82, g 0.389, T 0.134 by the
  // screen form's trial; two and three decimals with a point.
  ASSERT_EQ(ugt[4].size(), 4u) << ugt[4];
  ASSERT_EQ(ugt[6].size(), 5u) << ugt[6];
  ASSERT_EQ(ugt[8].size(), 5u) << ugt[8];
  EXPECT_NEAR(std::stod(ugt[4]), 2.82, 0.1);
  EXPECT_NEAR(std::stod(ugt[6]), 0.389, 0.03);
  EXPECT_NEAR(std::stod(ugt[8]), 0.134, 0.03);

  // Without the two changes of the energy block (internal load and cooling
  // set point) the same room has other loads.
  files({"screen,inscreen,supplier,companies,lc,,bok", "screen,inscreen,product,cmbtype,lc,,bok"},
        {"screen,supplier,Kelmora", "screen,product,4004"});
  const Run plain = run("TARLO-CORVANE 2");
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(testenv::readRaw(library() / "Vol_load_Shade.txt"), shaded) << "the energy block reached the calculation";
}

TEST_F(InstalledEdition, TheInteriorVenetianBlindTakesItsSlatAngleAndWritesItsProperties) {
  testenv::writeRaw(dir_ / "registry.ini",
                    "[Corvane/Project]\nLocalPath=" + (system_ / "PROJECT").string() + "\n");
  std::string previous;
  // Slats at 30 and at 70 degrees: the more closed slats give the lower g.
  for (const char* angle : {"30", "70"}) {
    SCOPED_TRACE(angle);
    files({"blind,invblind,angle,lamellaangle,d,,bok", "blind,invblind,supplier,companies,lc,,bok",
           "blind,invblind,product,cmbtype,lc,,bok"},
          {std::string("blind,angle,") + angle, "blind,supplier,Brisvik", "blind,product,3008"});
    const Run r = run("TARLO-CORVANE");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("corvane:"), std::string::npos) << r.err;
    const auto ugt = testenv::readLines(library() / "UgT.dat");
    ASSERT_EQ(ugt.size(), 9u);
    EXPECT_EQ(ugt[0], "Location" + std::string(6, ' ') + " 3 ");
    EXPECT_EQ(ugt[1], "Type of shading" + std::string(13, ' ') + " 3 ");
    ASSERT_EQ(ugt[6].size(), 5u) << ugt[6];
    // Turned slats take a part of the window's own g (0.771).
    EXPECT_GT(std::stod(ugt[6]), 0.1);
    EXPECT_LT(std::stod(ugt[6]), 0.76);
    const std::string monthly = testenv::readRaw(library() / "Monthly_gT.txt");
    EXPECT_FALSE(monthly.empty());
    if (!previous.empty()) {
      EXPECT_LT(std::stod(ugt[6]), std::stod(previous)) << "slats turned to 70 degrees";
    }
    previous = ugt[6];
  }
}

}  // namespace
