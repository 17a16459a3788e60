// Work folder and paths, free units, ECM.Dat, the banner, the product check
// and the header readers of DAT1.DAT, DAT3.DAT and DAT4.DAT.
#include "enginelib/runservices.h"

#include "enginelib/fortio.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using enginelib::EngineRun;
using testenv::readRaw;
using testenv::writeRaw;
namespace fs = std::filesystem;

// A run of VAK in a case folder with a blank in its path, passed the Linux
// way (no ".exe" argument) with a "#" for the blank.
class RunServicesTest : public ::testing::Test {
 protected:
  // The folder on disk is "My Project" while the argument says "My#Project", so what a test writes
  // through caseFolder is found by the engine calls only when the "#" is turned into a blank.
  RunServicesTest()
      : caseFolder(tmp.path() / "My Project" / "base1"),
        run("Vak", {"/opt/VEDORA/vak", (tmp.path() / "My#Project" / "base1").string() + "/"}) {
    // Two levels are missing below the temporary folder, so the whole chain is made. Without the
    // folder run_status could not write ECM.Dat and would stop.
    fs::create_directories(caseFolder);
  }

  // Replace empties the file, so a test can open the listing a second time and see only what it
  // wrote since.
  void openListing() { run.units.open(enginelib::kListingUnit, caseFolder / "Vak.lis", fortio::Status::Replace); }
  // Closes the unit before reading, so that what was listed is in the file. The unit stays closed:
  // a test that wants to list more calls openListing again first.
  std::vector<std::string> listingLines() {
    run.units.close(enginelib::kListingUnit);
    return platform::splitLines(readRaw(caseFolder / "Vak.lis"));
  }
  // Connects every unit from 11 to 99.
  void fillFreeUnits() {
    // The files go beside the case folder, not into it, so they do not turn up when a test lists
    // the names in caseFolder. With all 89 units connected, a search for a free one must fail.
    for (int unit = 11; unit <= 99; ++unit)
      run.units.open(unit, tmp.path() / ("unit" + std::to_string(unit)), fortio::Status::Replace);
  }
  // The message of the stop that `action` ends with.
  template <typename F>
  std::string stopMessage(F action) {
    // Only an EngineStop is caught. A fortio::Error passes through and fails the test, which keeps
    // stops and input errors apart. When nothing is thrown the failure is recorded and an empty
    // message goes back, so the caller's comparison still runs.
    try {
      action();
    } catch (const enginelib::EngineStop& s) {
      return s.message();
    }
    ADD_FAILURE() << "no stop";
    return {};
  }

  // The order of these members matters: caseFolder is built from tmp and run from tmp's path, and
  // members are initialised in the order declared. On the way out run is destroyed first, before
  // the folder object its units write under.
  testenv::TempDir tmp;
  fs::path caseFolder;
  EngineRun run;
};

// ------------------------------------------------------------ command line

TEST(WorkFolder, CommandLines) {
  // One command line, program name first, and the work folder it must give; an empty folder means
  // that file names are used bare.
  struct Case {
    std::vector<std::string> arguments;
    std::string folder;
  };
  // The arguments after the program are joined with one blank each, "#" becomes a blank, and
  // blanks at the end go before a missing "/" is added. So "/p/My#" and "Case/" give two blanks,
  // one from each source, while "/p/case/#" becomes "/p/case/ ", then "/p/case/", and gets no
  // second "/".
  const std::vector<Case> cases = {
      {{"/opt/VEDORA/vasp", "/p/My#Case/"}, "/p/My Case/"},                 // "#" is a blank
      {{"/opt/VEDORA/vasp", "/p/My", "Case/"}, "/p/My Case/"},              // split over two arguments
      {{"/opt/VEDORA/vasp", "/p/My   ", "Case/"}, "/p/My Case/"},           // trailing blanks dropped
      {{"/opt/VEDORA/vasp", "/p/My#", "Case/"}, "/p/My  Case/"},            // "#" and separator both count
      {{"C:/Corvane/VEDORA/VASP.EXE", "/p/case/"}, "/p/case/"},             // old form
      {{"/opt/VEDORA/vasp", "/p/old", "vasp.exe", "/p/case/"}, "/p/case/"},  // ".exe" in the middle restarts
      {{"/opt/VEDORA/vasp", "/p/x.Exe", "/p/case/"}, "/p/x.Exe /p/case/"},  // only ".exe" and ".EXE" count
      {{"/opt/VEDORA/vasp", "/p/case"}, "/p/case/"},                        // "/" appended
      {{"/opt/VEDORA/vasp", "/p/case/#"}, "/p/case/"},                      // trailing "#" is a trailing blank
      {{"/opt/VEDORA/vasp"}, ""},                                            // no folder: bare names
      {{"VASP.EXE"}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    EngineRun run("Vasp", c.arguments);
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(enginelib::work_folder(run), c.folder);
    // The blanks that pad the file name must not reach the path. With no folder the result is
    // plain "DAT1.DAT", relative to the current folder.
    EXPECT_EQ(enginelib::work_file_path(run, "DAT1.DAT   "), c.folder + "DAT1.DAT");
  }
}

TEST(WorkFolder, CaseFilePathAndSingleArgument) {
  // The flag picks the folder: 1 gives the case folder itself, 0 and 2 give the project folder one
  // level above it.
  struct Case {
    std::vector<std::string> arguments;
    int flag;
    std::string path;
  };
  // For flag 2, "/p/proj/case/" loses its last part and leaves "/p/proj/". The edge cases are
  // those with no parent to cut to: "case/" leaves an empty folder, no argument gives "../", and
  // the root stays the root.
  const std::vector<Case> cases = {
      {{"vak", "/p/proj/case/"}, 1, "/p/proj/case/wndw.lib"},
      {{"vak", "/p/proj/case/"}, 2, "/p/proj/wndw.lib"},
      {{"vak", "/p/My#Proj/case"}, 0, "/p/My Proj/wndw.lib"},
      {{"vak", "case/"}, 2, "wndw.lib"},  // relative case folder: the project is the current folder
      {{"vak"}, 2, "../wndw.lib"},        // no folder: the case is the current folder
      {{"vak", "/"}, 2, "/wndw.lib"},
  };
  for (const auto& c : cases) {
    EngineRun run("Vak", c.arguments);
    SCOPED_TRACE(testing::PrintToString(c.arguments) + " flag " + std::to_string(c.flag));
    EXPECT_EQ(enginelib::case_file_path(run, "wndw.lib ", c.flag), c.path);
  }

  // Here a path is given only for a single argument after the program name. A folder split over
  // two arguments, which work_folder would join, gives nothing, and so does a command line without
  // a folder.
  EXPECT_EQ(enginelib::single_arg_file_path(EngineRun("Vak", {"vak", "/p/c/"}), "x.dat  ", 1), "/p/c/x.dat");
  EXPECT_EQ(enginelib::single_arg_file_path(EngineRun("Vak", {"vak", "/p/c/"}), "x.dat", 2), std::nullopt);
  EXPECT_EQ(enginelib::single_arg_file_path(EngineRun("Vak", {"vak", "/p/My", "c/"}), "x.dat", 1), std::nullopt);
  EXPECT_EQ(enginelib::single_arg_file_path(EngineRun("Vak", {"vak"}), "x.dat", 1), std::nullopt);
}

// ------------------------------------------------------------ units

TEST_F(RunServicesTest, FreeUnitsFrom11To99) {
  // 42 is only a marker: the first search must overwrite it with 11, and the failing search
  // further down must leave it as it was.
  int unit = 42;
  ASSERT_TRUE(enginelib::free_unit(run, unit));
  EXPECT_EQ(unit, 11);
  run.units.open(11, tmp / "a", fortio::Status::Replace);
  run.units.open(12, tmp / "b", fortio::Status::Replace);
  run.units.open(10, tmp / "c", fortio::Status::Replace);  // below the range: no effect
  // Units 11 and 12 are taken, so 13 is next. This variant returns the number itself and has no
  // way to report failure other than a stop.
  EXPECT_EQ(enginelib::surf_free_unit(run), 13);

  fillFreeUnits();
  unit = 42;
  EXPECT_FALSE(enginelib::free_unit(run, unit));
  EXPECT_EQ(unit, 42);
  // The line breaks at both ends belong to the message: a stop reports each piece as a record of
  // its own, so the error stands between two blank lines.
  EXPECT_EQ(stopMessage([&] { enginelib::surf_free_unit(run); }), "\n Error in read_surfdata:Can't find free unit\n");
}

// ------------------------------------------------------------ ECM.Dat

TEST_F(RunServicesTest, RunStatusStates) {
  // One call of run_status: the file before it, the code to write, the code and name it must
  // return from the old record, and the bytes it must leave.
  struct Case {
    const char* what;
    std::optional<std::string> before;  // nothing: no file
    int newCode;
    int oldCode;
    std::string oldName;
    std::string after;
  };
  // A record is the code in 2 columns, a blank and the name right-aligned in 10, so "Vak" is
  // preceded by 7 blanks within its field. Old names come back with their padding. A missing file
  // and an unreadable code both give -1 and an unpadded "Start"; an empty file gives -1 and no
  // name. Either way the code reads as an engine that did not finish.
  const std::vector<Case> cases = {
      {"missing file", std::nullopt, -1, -1, "Start", "-1        Vak\r\n"},
      {"start record", " 0 Start     \r\n", -1, 0, "Start     ", "-1        Vak\r\n"},
      {"engine finished, LF only", " 0       Vuna\n", -1, 0, "      Vuna", "-1        Vak\r\n"},
      {"engine stopped, more lines", "-1       Vuna\r\njunk\r\n", -1, -1, "      Vuna", "-1        Vak\r\n"},
      {"normal end", "-1        Vak\r\n", 0, -1, "       Vak", " 0        Vak\r\n"},
      {"short record", " 0\r\n", -1, 0, "          ", "-1        Vak\r\n"},
      {"empty file", "", -1, -1, "", "-1        Vak\r\n"},
      {"garbled code", "xx Start\r\n", -1, -1, "Start", "-1        Vak\r\n"},
  };
  const fs::path file = caseFolder / "ECM.Dat";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case left a record behind; without the removal the missing-file case would read
    // that one.
    fs::remove(file);
    if (c.before) writeRaw(file, *c.before);
    // The returned pair describes the record as it was before the call, while the file already
    // holds the new one.
    const auto old = enginelib::run_status(run, "Vak", c.newCode);
    EXPECT_EQ(old.code, c.oldCode);
    EXPECT_EQ(old.name, c.oldName);
    EXPECT_EQ(readRaw(file), c.after);
  }
}

TEST_F(RunServicesTest, RunStatusNamesAndFileSpelling) {
  // The record is rewritten under the spelling found on disk: no twin file.
  writeRaw(caseFolder / "ecm.dat", " 0 Start     \r\n");
  // Names are fitted to the 10 columns of the record: "Vorn  " loses its blanks and is then
  // right-aligned, and "LongerThanTen" keeps its first ten characters, "LongerThan".
  const struct {
    const char* name;
    int code;
    const char* record;
  } cases[] = {
      {"Vasp", -1, "-1       Vasp\r\n"},
      {"Vez", 0, " 0        Vez\r\n"},
      {"Vorn  ", 0, " 0       Vorn\r\n"},  // trailing blanks of the name are not part of it
      {"LongerThanTen", -1, "-1 LongerThan\r\n"},
  };
  for (const auto& c : cases) {
    // The calls follow each other on the same file, so each must replace the whole record of the
    // one before and not add a line.
    enginelib::run_status(run, c.name, c.code);
    EXPECT_EQ(readRaw(caseFolder / "ecm.dat"), c.record) << c.name;
  }
  EXPECT_EQ(testenv::namesIn(caseFolder), std::vector<std::string>{"ecm.dat"});
}

TEST_F(RunServicesTest, StartAndFinish) {
  writeRaw(caseFolder / "ECM.Dat", " 0       Vuna\r\n");
  // The start succeeds because the old record has code 0. It leaves -1 under this engine's name,
  // and only finishEngine turns that into 0, so a run that ends in between is recorded as
  // unfinished.
  ASSERT_TRUE(enginelib::startEngine(run));
  EXPECT_EQ(readRaw(caseFolder / "ECM.Dat"), "-1        Vak\r\n");
  enginelib::finishEngine(run);
  EXPECT_EQ(readRaw(caseFolder / "ECM.Dat"), " 0        Vak\r\n");

  // Started by hand in a folder without the file: it is made, and the engine must not run.
  fs::remove(caseFolder / "ECM.Dat");
  // A missing file counts as code -1, hence the refusal. The record made here also has -1, so a
  // second try would be refused as well.
  EXPECT_FALSE(enginelib::startEngine(run));
  EXPECT_EQ(readRaw(caseFolder / "ECM.Dat"), "-1        Vak\r\n");
}

TEST(RunStatus, UnwritableWorkFolderStops) {
  testenv::TempDir tmp;
  EngineRun run("Vak", {"vak", (tmp.path() / "gone").string() + "/"});
  // The folder "gone" is never made, so the record cannot be written. That must surface as an
  // EngineStop with a message and a failing status, not as a file error; the rfind at position 0
  // tests how the message begins.
  try {
    enginelib::run_status(run, "Vak", -1);
    FAIL() << "no stop";
  } catch (const enginelib::EngineStop& s) {
    EXPECT_EQ(s.message().rfind(" Error in run_status: ", 0), 0u) << s.message();
    EXPECT_NE(s.message().find("ECM.Dat"), std::string::npos) << s.message();
    EXPECT_NE(s.status(), 0);
  }
}

// ------------------------------------------------------------ banner

TEST_F(RunServicesTest, BannerLayout) {
  // A fixed clock makes the date and time lines predictable. tm_year counts from 1900 and tm_mon
  // from 0, so month 2 is March and the banner must show 2024-03-05 and 07:08:09.
  run.localClock = [] {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    return t;
  };
  const std::string in36(36, ' ');
  // Only the first line differs between the two modes, so it is passed in. The title fills a field
  // of 10 columns, which is why "Base case" is followed by a blank.
  auto expected = [&](const std::string& systemLine) {
    return std::vector<std::string>{systemLine,
                                    std::string(40, ' ') + "Corvane development group",
                                    std::string(39, ' ') + "Building physics",
                                    "",
                                    "",
                                    "",
                                    in36 + "    Module  Vak",
                                    in36 + "    Title   Base case ",
                                    in36 + "    Date    2024-03-05",
                                    in36 + "    Time    07:08:09",
                                    " " + std::string(100, '_'),
                                    ""};
  };

  openListing();
  enginelib::program_banner(run, "Vak", "6.7", "Base case");
  // Outside product mode the version "6.7" does not appear in the banner.
  EXPECT_EQ(listingLines(), expected(std::string(46, ' ') + "T O R V E - N V X"));

  run.product_mode = true;
  // listingLines closed the unit, so the listing is opened afresh; this also drops the first
  // banner, which would otherwise stand before the second.
  openListing();
  enginelib::program_banner(run, "Vak", "6.7.0.12", "Base case title");  // cut to 7 and 10
  auto product = expected(std::string(48, ' ') + "C O R V A N E 6.7.0.1");
  product[7] = in36 + "    Title   Base case ";
  EXPECT_EQ(listingLines(), product);
}

// ------------------------------------------------------------ product check

TEST_F(RunServicesTest, ProductCheckReadsLine2AfterColumn14) {
  // The second line of DAT1.DAT, whether it switches product mode on, and the two surface values
  // that must stand in the run afterwards, as fractions.
  struct Case {
    std::string line2;
    bool product;
    float absorptance;
    float emittance;
  };
  // Exactly 14 characters, so that whatever a case appends begins in column 15, the first one the
  // check looks at.
  const std::string counts = "   1.00  13.00";  // columns 1-14
  // The two values are percentages in free format, divided by 100: " 70,85." gives 0.70 and 0.85,
  // and "1e2" is 100, hence 1.0. Text after the second value is not read. In the last case 14 +
  // 114 = 128 columns come first, so "19 90" starts in column 129 and counts as absent.
  const std::vector<Case> cases = {
      {counts + "  19  90", true, 0.19f, 0.90f},
      {counts + " 70,85.", true, 0.70f, 0.85f},
      {counts + "\t66.5 1e2 ignored", true, 0.665f, 1.0f},
      {counts, false, 0.5f, 0.5f},                    // nothing after column 14: values kept
      {counts + "        ", false, 0.5f, 0.5f},
      {counts + std::string(114, ' ') + "19 90", false, 0.5f, 0.5f},  // beyond column 128
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line2);
    writeRaw(caseFolder / "DAT1.DAT", "Base case\r\n" + c.line2 + "\r\n   1.00\r\n");
    // The cases share one run, so product mode and both values are set back each time. The 0.5
    // stands for a value set earlier, which a line without percentages must not touch.
    run.product_mode = false;
    run.outer_layer_absorptance = 0.5f;
    run.outer_layer_emittance = 0.5f;
    enginelib::corvane_check(run, caseFolder.string());  // no trailing "/": one is added
    EXPECT_EQ(run.product_mode, c.product);
    EXPECT_FLOAT_EQ(run.outer_layer_absorptance, c.absorptance);
    EXPECT_FLOAT_EQ(run.outer_layer_emittance, c.emittance);
    // With nothing else open, 11 is the first free unit, so this shows that the check closed the
    // unit it took.
    EXPECT_FALSE(run.units.isConnected(11));
  }
}

TEST_F(RunServicesTest, ProductCheckErrors) {
  const std::string folder = caseFolder.string() + "/";
  // A missing file ends in a stop, not an input error, and the message has the folder as passed
  // and the name in lower case.
  EXPECT_EQ(stopMessage([&] { enginelib::corvane_check(run, folder); }),
            " Error: corvane_check can't find " + folder + "dat1.dat");

  writeRaw(caseFolder / "DAT1.DAT", "Base case\r\n   1.00  13.00  19  90\r\n");
  // Unit 5 lies outside the range searched for free units, so the check has to notice the open
  // file itself, not a taken unit.
  run.units.open(5, caseFolder / "DAT1.DAT", fortio::Status::Old);
  EXPECT_EQ(stopMessage([&] { enginelib::corvane_check(run, folder); }),
            " Error: dat1.dat opened at call of corvane_check");
  // Needed before the next step: while the file is still open, the check would stop with that
  // message and not with the one about free units.
  run.units.close(5);

  fillFreeUnits();
  EXPECT_EQ(stopMessage([&] { enginelib::corvane_check(run, folder); }),
            " Error in corvane_check: Can't find free unit");
  // The contents below can be read only once a unit is free again; otherwise each would end in the
  // free-unit stop.
  run.units.closeAll();

  // Input errors name the file and the line.
  for (const std::string content : {"Base case\r\n   1.00  13.00  19 abc\r\n", "Base case\r\n   1.00  13.00  19\r\n",
                                    "Base case\r\n"}) {
    SCOPED_TRACE(content);
    writeRaw(caseFolder / "DAT1.DAT", content);
    try {
      enginelib::corvane_check(run, folder);
      ADD_FAILURE() << "no input error";
    } catch (const fortio::Error& e) {
      EXPECT_NE(std::string(e.what()).find("DAT1.DAT, line 2"), std::string::npos) << e.what();
    }
    // A failed read must not leave the run half set up: product mode stays off and the unit is
    // given back, though the call ended by an exception.
    EXPECT_FALSE(run.product_mode);
    EXPECT_FALSE(run.units.isConnected(11));
  }
}

// ------------------------------------------------------------ header readers

TEST_F(RunServicesTest, SiteHeaderEchoedToListing) {
  writeRaw(caseFolder / "dat3.dat",
           "Base case\r\n   -12.345\r\n    59.350    18.070    15.000\r\n  2001.000\r\n");
  openListing();
  const auto site = enginelib::read_dat3_site(run, 14);
  ASSERT_TRUE(site);
  EXPECT_FLOAT_EQ(site->rotationDeg, -12.345f);
  EXPECT_FLOAT_EQ(site->latitudeDeg, 59.35f);
  EXPECT_FALSE(run.units.isConnected(14));
  // The latitude is listed first although it is read second. The listing rounds to two decimals,
  // so -12.345 shows as -12.35, while the returned value keeps its full precision.
  EXPECT_EQ(listingLines(), (std::vector<std::string>{"", "     Latitude :   59.35 deg", "",
                                                      "     Rotation about x-axis :  -12.35 deg"}));
}

TEST_F(RunServicesTest, MissingSiteFileChangesNothing) {
  openListing();
  // Unlike DAT4.DAT, a missing site file is no error: the result is empty, nothing is listed and
  // no file is made by the attempt to open it.
  EXPECT_EQ(enginelib::read_dat3_site(run, 14), std::nullopt);
  EXPECT_TRUE(listingLines().empty());
  EXPECT_FALSE(fs::exists(caseFolder / "DAT3.DAT"));
}

// DAT4.DAT up to the comfort line: solution line, six lines, the
// volume-output line with its |n| lines, then the one-digit flags.
std::string dat4(const std::string& volumeLine, const std::vector<std::string>& volumeLines,
                 const std::string& comfortLine) {
  std::string text = "2 0 0 -1000\r\nStockholm 1971.cli\r\nBase case\r\n0\r\n        3.\r\n        0.\r\n"
                     "0.1 11.0 -1 .2\r\n" + volumeLine + "\r\n";
  // The number of lines must match the size of the second number in volumeLine, for instance two
  // lines for "-2". The helper does not check this; with a mismatch the reader would take another
  // line for the flags.
  for (const auto& line : volumeLines) text += line + "\r\n";
  return text + comfortLine + "\r\n 0\t\r\nInternalLoads.txt\r\n";
}

TEST_F(RunServicesTest, ComfortVolumeFromDat4) {
  // The volume is the position of the flag that is set, counted from 1, or -2 when none is.
  struct Case {
    std::string volumeLine;
    std::vector<std::string> volumeLines;
    std::string comfortLine;
    int volume;
  };
  // In "000020000" the fifth digit is 2, so volume 5 is selected. At most 20 flags are read: a 1
  // in place 20 gives 20, while a 1 in place 21 is as good as no flag and gives -2.
  const std::vector<Case> cases = {
      {"      0      0", {}, "000000000", -2},
      {"      0      0", {}, "001000000", 3},
      {"     1    -2", {"12", "0"}, "010000000", 2},  // |n| lines skipped
      {"     1     1", {"135"}, "000020000", 5},      // any digit of 1 or more selects
      {"      0      0", {}, "1", 1},                 // short record: the rest reads as blanks
      {"      0      0", {}, "00000000000000000001", 20},
      {"      0      0", {}, "000000000000000000001", -2},  // a 21st flag is not read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volumeLine + " / " + c.comfortLine);
    writeRaw(caseFolder / "DAT4.DAT", dat4(c.volumeLine, c.volumeLines, c.comfortLine));
    EXPECT_EQ(enginelib::read_dat4_header(run, 45), c.volume);
    EXPECT_FALSE(run.units.isConnected(45));
  }
}

TEST_F(RunServicesTest, Dat4InputErrorsNameTheFile) {
  // A missing file is an input error and is not created.
  EXPECT_THROW(enginelib::read_dat4_header(run, 45), fortio::Error);
  EXPECT_FALSE(fs::exists(caseFolder / "DAT4.DAT"));
  EXPECT_FALSE(run.units.isConnected(45));

  const std::string full = dat4("      0      0", {}, "010000000");
  for (const std::string& content : {full.substr(0, full.find("0.1 11.0")),       // ends in the skipped lines
                                     full.substr(0, full.find("010000000"))}) {  // ends before the flags
    writeRaw(caseFolder / "DAT4.DAT", content);
    try {
      enginelib::read_dat4_header(run, 45);
      ADD_FAILURE() << "no input error";
    } catch (const fortio::Error& e) {
      EXPECT_NE(std::string(e.what()).find("DAT4.DAT"), std::string::npos) << e.what();
    }
    // The reader must give its unit back on the error path too, or the next call on unit 45 would
    // find it connected.
    EXPECT_FALSE(run.units.isConnected(45));
  }

  // The second flag is a letter. It may not be taken as 0 or blank, although a valid 1 follows it
  // in third place.
  writeRaw(caseFolder / "DAT4.DAT", dat4("      0      0", {}, "0x1000000"));
  try {
    enginelib::read_dat4_header(run, 45);
    ADD_FAILURE() << "no input error";
  } catch (const fortio::Error& e) {
    EXPECT_NE(std::string(e.what()).find("DAT4.DAT, line 9"), std::string::npos) << e.what();
  }
}

TEST_F(RunServicesTest, Dat1Title) {
  EXPECT_THROW(enginelib::read_dat1_title(run, 20), fortio::Error);
  EXPECT_FALSE(fs::exists(caseFolder / "DAT1.DAT"));

  writeRaw(caseFolder / "dat1.dat", "");
  // An empty file has no first record, which is an input error and not a blank title.
  EXPECT_THROW(enginelib::read_dat1_title(run, 20), fortio::Error);

  writeRaw(caseFolder / "dat1.dat", "Base case office\r\n   1.00\r\n");
  // The title comes back at a fixed length of 80: the 16 characters of "Base case office" are
  // padded with 64 blanks, and the 81 characters of the next title lose their last one.
  EXPECT_EQ(enginelib::read_dat1_title(run, 20), "Base case office" + std::string(64, ' '));
  writeRaw(caseFolder / "dat1.dat", std::string(79, 'a') + "bc\r\n");
  EXPECT_EQ(enginelib::read_dat1_title(run, 20), std::string(79, 'a') + "b");
  EXPECT_FALSE(run.units.isConnected(20));
}

// The plane of each wall, DAT1.DAT read as VASP reads it: a rectangle with
// a window makes two walls, the further records of a construction go by its
// type code, and a free-format record may run on over lines.
TEST_F(RunServicesTest, Dat1PlaneOfWall) {
  // Builds the 80-column plane record: the name in 10 columns, six numbers of 10 and two of 5. The
  // three zeros only fill their fields, but they put the odd and even volumes at columns 71 and
  // 76, so they cannot be left out.
  const auto plane = [](const std::string& name, float shape, float zenith, float azimuth, float odd, float even) {
    std::string r = fortio::formatA(name, 10) + fortio::formatF(shape, 10, 2) + fortio::formatF(zenith, 10, 2) +
                    fortio::formatF(azimuth, 10, 2);
    for (int k = 0; k < 3; ++k) r += fortio::formatF(0.0, 10, 2);
    return r + fortio::formatF(odd, 5, 2) + fortio::formatF(even, 5, 2) + "\r\n";
  };
  // The type must be five characters wide to keep the columns after it in place. It decides what
  // follows this record: 1.00 has one more line, 0.00 none, and 2.00 has three.
  const auto dims = [](const char* type) {
    return "   2.50   4.50   0.00   0.00   0.00   0.00" + std::string(type) + " 8.00 0.70 0.70 0.00\r\n";
  };
  const std::string text = "Plane test\r\n   2.00   5.00  19  90\r\n   1.00\r\n   1.00\r\n   0.00   0.00\r\n" +
                           plane("Floor", 1, 180, 0, -1, 1) + dims(" 1.00") + " .87  .87\r\n" +      // lines 6-8
                           plane("Front", 3, 90, -90, 0, 1) + dims(" 1.00") + " .87  .87\r\n" +      // 9-11
                           " 6.00 1.00 0.00 0.00 0.00\r\n5\r\n" +                                   // 12-13
                           plane("Screen", 1, 45, 0, 0, 0) + dims(" 0.00") +                        // 14-15
                           plane("Glass", 1, 90, 90, 0, 2) + dims(" 2.00") + "3\r\n .84\r\n .84\r\n" +  // 16-20
                           plane("Last", 1, -0.01f, 0, -1, 2) + dims(" 1.00") + " .87  .87\r\n";  // 21-23
  writeRaw(caseFolder / "DAT1.DAT", text);
  // What the lookup must return for one wall number; line is where the plane's own record starts,
  // also for a window.
  struct Row {
    int wall, plane;
    bool window;
    const char* name;
    long line;
    float zenith, azimuth, odd, even;
  };
  // Wall 3 is the window of plane 2 and repeats its name, line and angles. From there on the wall
  // number is one ahead of the plane number: wall 4 is plane 3, wall 6 is plane 5.
  const Row rows[] = {
      {1, 1, false, "Floor", 6, 180, 0, -1, 1},   {2, 2, false, "Front", 9, 90, -90, 0, 1},
      {3, 2, true, "Front", 9, 90, -90, 0, 1},    {4, 3, false, "Screen", 14, 45, 0, 0, 0},
      {5, 4, false, "Glass", 16, 90, 90, 0, 2},   {6, 5, false, "Last", 21, -0.01f, 0, -1, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("wall " + std::to_string(r.wall));
    // Each lookup reads the file anew on the same unit, so the walls could be asked for in another
    // order, provided that the unit is closed after every call.
    const auto p = enginelib::dat1_plane_of_wall(run, 20, r.wall);
    // Fatal on purpose, because the lines below dereference the result.
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->plane, r.plane);
    EXPECT_EQ(p->window, r.window);
    EXPECT_EQ(p->name, r.name);
    EXPECT_EQ(fs::path(p->file).filename(), "DAT1.DAT");
    EXPECT_EQ(p->line, r.line);
    EXPECT_EQ(p->zenithDeg, r.zenith);
    EXPECT_EQ(p->azimuthDeg, r.azimuth);
    EXPECT_EQ(p->oddVolume, r.odd);
    EXPECT_EQ(p->evenVolume, r.even);
    EXPECT_FALSE(run.units.isConnected(20));
  }
  // No such wall, a file cut short, no file: nothing, and the unit closed.
  EXPECT_FALSE(enginelib::dat1_plane_of_wall(run, 20, 7));
  // Walls are counted from 1 and this file has six, so 0 and 7 lie just outside at either end.
  EXPECT_FALSE(enginelib::dat1_plane_of_wall(run, 20, 0));
  writeRaw(caseFolder / "DAT1.DAT", text.substr(0, text.find("Glass")));
  EXPECT_FALSE(enginelib::dat1_plane_of_wall(run, 20, 5));
  EXPECT_TRUE(enginelib::dat1_plane_of_wall(run, 20, 4));
  fs::remove(caseFolder / "DAT1.DAT");
  // A missing file gives an empty result here, whereas read_dat1_title throws for the same file.
  EXPECT_FALSE(enginelib::dat1_plane_of_wall(run, 20, 1));
  EXPECT_FALSE(run.units.isConnected(20));
}

}  // namespace
