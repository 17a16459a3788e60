// Damaged input ends in a message, never in a crash or a result made from it.
//
// Each file of tests/fixtures/damaged (its README says what each is) goes in
// place of the file of its name in a copy of the delivered base case after
// the whole chain and Comfort, and the built program that reads it is run as
// the front end runs it. The run must end with a non-zero status, ECM.Dat at
// -1 with the engine's name (Comfort does not keep ECM.Dat), a message that
// names the file, the line and the value in the listing (which replaces the
// earlier run's listing even when the stop comes before the engine opened
// it) and on the screen (Screen.lis), and every other file of the case and
// project as it was: a refused run commits only its listing and ECM.Dat, so
// the results of the previous run stay (the engines had rewritten every
// output file they had opened, 1.DAT of VASP cut to its title).
#include "enginelib/fortio.h"
#include "enginelib/geometry_files.h"
#include "enginelib/insolation_file.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "test_env.h"
#include "field_substitution.h"
#include "whole_chain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using chaintest::kComfort;
using chaintest::kVak;
using chaintest::kVasp;
using chaintest::kVez;
using chaintest::kVito;
using chaintest::kVorn;
using chaintest::kVuna;
using chaintest::Program;

constexpr const char* kOldListing = "THE LISTING OF AN EARLIER RUN\r\n";

std::string fixture(const std::string& name) {
  return testenv::readRaw(fs::path(CORVANE_FIXTURES) / "damaged" / name);
}

class DamagedInput : public chaintest::WholeChain {
 protected:
  struct Expect {
    Program program;
    std::vector<std::string> message;  // parts of the message: file, line, value
    bool onScreen = true;              // false: a stop the engine writes to its listing only
  };

  // Runs the program on the copy and checks the rules above.
  static void runAndCheck(const Copy& c, const Expect& e) {
    const Program& p = e.program;
    SCOPED_TRACE(p.path);
    const bool engine = p.name[0] != '\0';
    if (engine) testenv::writeRaw(c.folder / p.listing, kOldListing);
    enginecase::WriteStartStatus(c.folder);
    fs::remove(c.folder / "Screen.lis");
    const auto caseBefore = chaintest::Snapshot(c.folder);
    const auto projectBefore = chaintest::Snapshot(c.project);

    const auto r = platform::runAndWait({(fs::path(CORVANE_BINARY_DIR) / p.path).string(), c.folder.string()});
    ASSERT_TRUE(r.started) << r.describe(p.path);
    ASSERT_TRUE(r.exited) << r.describe(p.path);  // no crash
    EXPECT_NE(r.exitStatus, 0);

    const std::string screen = testenv::readRaw(c.folder / "Screen.lis");
    const std::string listing = engine ? testenv::readRaw(c.folder / p.listing) : std::string();
    for (const auto& part : e.message) {
      if (e.onScreen) {
        EXPECT_NE(screen.find(part), std::string::npos) << "screen lacks \"" << part << "\":\n" << screen;
      }
      if (engine) {
        EXPECT_NE(listing.find(part), std::string::npos) << "listing lacks \"" << part << "\":\n" << listing;
      }
    }
    if (engine) {
      EXPECT_EQ(listing.find("EARLIER RUN"), std::string::npos) << listing;
      const std::string ecm = testenv::readRaw(c.folder / "ECM.Dat");
      EXPECT_EQ(ecm, "-1 " + std::string(10 - std::strlen(p.name), ' ') + p.name + "\r\n");
    } else {
      EXPECT_EQ(testenv::readRaw(c.folder / "ECM.Dat"), " 0      Start\r\n");  // Comfort leaves it alone
    }

    std::set<std::string> mayChange = {"ECM.Dat", "Screen.lis"};
    if (engine) mayChange.insert(p.listing);
    const auto caseAfter = chaintest::Snapshot(c.folder);
    for (const auto& [name, bytes] : caseBefore) {
      if (mayChange.count(name)) continue;
      const auto after = caseAfter.find(name);
      EXPECT_TRUE(after != caseAfter.end() && after->second == bytes) << name << " was changed";
    }
    for (const auto& [name, bytes] : caseAfter)
      EXPECT_TRUE(caseBefore.count(name) || mayChange.count(name)) << name << " was made";
    EXPECT_EQ(chaintest::Snapshot(c.project), projectBefore) << "a project file was changed";
  }

};

TEST_F(DamagedInput, DeviceRecordSplitOverTwoLinesInTheWindowState) {
  ASSERT_TRUE(chainOk_);
  const std::vector<std::string> message = {"WSState.dat line 1:", "read from line 2 (device kind 7, position 3)"};
  for (const Program& p : {kVasp, kVito, kVuna, kVak}) {
    const auto c = copyCase();
    chaintest::ReplaceFile(c->folder, "WSState.dat", fixture("WSState.dat.device-record-split"));
    runAndCheck(*c, {p, message});
  }
}

TEST_F(DamagedInput, TheLargestWholeNumberAsTheDeviceKindInTheWindowState) {
  ASSERT_TRUE(chainOk_);
  const std::vector<std::string> message = {"WSState.dat line 1: device kind 2147483647, must be 1 to 9"};
  for (const Program& p : {kVasp, kVito, kVuna, kVak}) {
    const auto c = copyCase();
    chaintest::ReplaceFile(c->folder, "WSState.dat", fixture("WSState.dat.device-kind-int-max"));
    runAndCheck(*c, {p, message});
  }
}

TEST_F(DamagedInput, NotANumberAsTheMaterialOfAWallLayer) {
  ASSERT_TRUE(chainOk_);
  const auto c = copyCase();
  chaintest::ReplaceFile(c->folder, "DAT2.DAT", fixture("DAT2.DAT.nan-material"));
  runAndCheck(*c, {kVorn, {"DAT2.DAT), record 77: columns 11-20: not a finite number 'NaN'"}});
}

TEST_F(DamagedInput, NotANumberAsTheRotationOfTheBuilding) {
  ASSERT_TRUE(chainOk_);
  const auto c = copyCase();
  chaintest::ReplaceFile(c->folder, "DAT3.DAT", fixture("DAT3.DAT.nan-rotation"));
  // VUNA has begun its comfort section when it reads DAT3.DAT: Kmfrtbas.DAT
  // keeps the previous run's all the same.
  runAndCheck(*c, {kVuna, {"DAT3.DAT), record 2: columns 1-10: not a finite number 'NaN'"}});
}

TEST_F(DamagedInput, AWindowLibraryGlassAnnouncingAThousandMillionAngles) {
  ASSERT_TRUE(chainOk_);
  const std::vector<std::string> message = {
      "Wndw.Lib, line 4: glass 1 (float_4) number of angle values 1000000000, more than the file can hold"};
  // VUNA's comfort section and VAK's first section and Vol_load.txt are
  // begun before the library is read.
  for (const Program& p : {kVito, kVuna, kVak}) {
    const auto c = copyCase();
    chaintest::ReplaceFile(c->project, "Wndw.Lib", fixture("Wndw.Lib.huge-angle-count"));
    const auto library = testenv::readRaw(c->project / "Wndw.Lib");
    runAndCheck(*c, {p, message});
    EXPECT_EQ(testenv::readRaw(c->project / "Wndw.Lib"), library);
  }
}

// A glass name is a file name in the project's SpectralData: one that
// climbs out of it is refused before any file of that name is opened.
TEST_F(DamagedInput, AWindowLibraryGlassNameThatLeavesItsFolder) {
  ASSERT_TRUE(chainOk_);
  const std::vector<std::string> message = {
      "/shade/", "line 27: glass 8 (../../../../x/secret) name \"../../../../x/secret\" is not a plain file name in "
      "the folder SpectralData"};
  for (const Program& p : {kVito, kVuna, kVak}) {
    const auto c = copyCase();
    chaintest::ReplaceFile(c->project, "Wndw.Lib", fixture("Wndw.Lib.glass-name-leaves-folder"));
    runAndCheck(*c, {p, message});
  }
}

// VAK reads 9.DAT after its set-up: by then it has begun its comfort
// sections, Vol_load.txt and the surface-temperature files.
TEST_F(DamagedInput, ACutPeriodRecordOf9Dat) {
  ASSERT_TRUE(chainOk_);
  const auto c = copyCase();
  chaintest::ReplaceFile(c->folder, "9.DAT", fixture("9.DAT.period-beyond-int"));
  runAndCheck(*c, {kVak, {"9.DAT): length 7188 runs past the end of the file"}});
}

TEST_F(DamagedInput, A9DatStartYearBeyondTheWholeNumbers) {
  ASSERT_TRUE(chainOk_);
  const auto c = copyCase();
  // The chain's own 9.DAT with the start year of its period record (the
  // first item of record 1) set to 3.0e9.
  std::string nine = testenv::readRaw(c->folder / "9.DAT");
  ASSERT_GT(nine.size(), 8u);
  const float year = 3.0e9f;
  std::memcpy(nine.data() + 4, &year, sizeof year);
  chaintest::ReplaceFile(c->folder, "9.DAT", nine);
  runAndCheck(*c, {kVak, {"9.DAT", "record 1", ": start year 3e+09 is beyond the whole numbers"}});
}

TEST_F(DamagedInput, ACommentBasePeriodMonthBeyondTheWholeNumbers) {
  ASSERT_TRUE(chainOk_);
  const auto c = copyCase();
  chaintest::ReplaceFile(c->folder, "Kmfrtbas.DAT", fixture("Kmfrtbas.DAT.period-beyond-int"));
  runAndCheck(*c, {kComfort, {"Kmfrtbas.DAT, line 67: period start month -21474836480 is beyond the whole numbers"}});
}

// The first occurrence of `from` on line `line` (from 1) of `text` replaced.
std::string withOnLine(const std::string& text, int line, const std::string& from, const std::string& to) {
  std::size_t start = 0;
  for (int l = 1; l < line; ++l) start = text.find('\n', start) + 1;
  const std::size_t at = text.find(from, start);
  if (at == std::string::npos || at > text.find('\n', start)) throw std::logic_error("no " + from + " on that line");
  return text.substr(0, at) + to + text.substr(at + from.size());
}

// A refused field of the case's own files: refused where it is read, never
// passed on into the files the engine writes (a "NaN": VASP had copied it
// into 2.DAT, 4.DAT and its listing, VITO into 6.DAT, Comfort into
// Comfort.GGG, each ending with status 0), and the previous run's results
// kept (a volume count of -1 had left VASP's 1.DAT cut to its title).
TEST_F(DamagedInput, ARefusedFieldIsReportedAndThePreviousResultsStay) {
  ASSERT_TRUE(chainOk_);
  struct Run {
    Program program;
    const char* file;
    int line;
    const char* from;
    const char* to;
    std::vector<std::string> message;  // its parts
    bool onScreen = true;
    const Program* after = nullptr;  // run first on the changed file, which it accepts
  };
  const Run runs[] = {
      {kVasp, "DAT1.DAT", 8, " .87", " nan", {"DAT1.DAT), record 8: 'nan' is not a finite number"}},
      // Refused where it is read: with no volume VASP had read on into the
      // planes and stopped at a shape code of 0.
      {kVasp, "DAT1.DAT", 2, "2.00", "  -1", {"DAT1.DAT, line 2: number of volumes 0 is outside 1 to 2147483647"}},
      // VASP's own messages go to its listing only, followed by the record.
      {kVasp, "DAT1.DAT", 6, "1.00    180.00", "0.00    180.00",
       {"ABORT  PLANE   1 (Floor     ) HAS SHAPE CODE   0, CODES 1 TO 9 ARE ALLOWED\r\n Read from ",
        "DAT1.DAT, line 6\r\n"},
       false},
      {kVasp, "DAT1.DAT", 6, "180.00", "999.00", {"DAT1.DAT, line 6: zenith angle 999 is outside -180 to 180"}},
      // The floor's orientation blank or "-": no longer read as 0 (which
      // turned the floor to face up, for VEZ to stop on as improperly
      // oriented, naming only the wall and the volume of 1.DAT).
      {kVasp, "DAT1.DAT", 6, "    180.00", "          ",
       {"DAT1.DAT, line 6: zenith angle: columns 21-30 are blank, a number is needed"}},
      {kVasp, "DAT1.DAT", 6, "      0.00     -4.50", "         -     -4.50",
       {"DAT1.DAT, line 6: azimuth angle: columns 31-40 hold '-', a number is needed"}},
      // A floor facing up is a valid plane to VASP; VEZ stops on it and says
      // which plane of DAT1.DAT it is, with its orientation as read.
      {kVez, "DAT1.DAT", 6, "    180.00", "     -0.01",
       {" ABORT  WALL  1 AND OTHER WALLS THAT HAVE\r\n     A SIDE FACING VOLUME  1 MAY BE IMPROPERLY ORIENTED\r\n"
        " Wall 1 is plane 1 (Floor) of ",
        "DAT1.DAT, line 6: zenith angle -0.01, azimuth angle 0, odd-side volume -1, even-side volume 1\r\n"},
       true, &kVasp},
      // A conductivity of 2^31 had given a wall conductance of Infinity and
      // eight non-finite numbers in 8.DAT, with status 0; it is refused on
      // its line, beyond the opaque-material library's range.
      {kVorn, "DAT2.DAT", 6, "0.13 ", "2147483648 ",
       {"DAT2.DAT, line 6: material 8 (Softwood (): conductivity (W/(m K)) 2147483648 is outside 0.01 to 500"}},
      {kVorn, "DAT2.DAT", 2, "13.", "-1.", {"DAT2.DAT, line 2: number of wall types -1 is outside 0 to 25"}},
      // Read as 0 wall types, these had every wall refused on its line of
      // 3.DAT as having an undefined type.
      {kVorn, "DAT2.DAT", 2, "       13.", "     -0.01",
       {"DAT2.DAT, line 2: number of wall types -0.01 is outside 0 to 25"}},
      {kVorn, "DAT2.DAT", 2, "       13.", "          ",
       {"DAT2.DAT, line 2: number of wall types: columns 1-10 are blank, a number is needed"}},
      {kVorn, "DAT2.DAT", 2, "       13.", "         -",
       {"DAT2.DAT, line 2: number of wall types: columns 1-10 hold '-', a number is needed"}},
      // No wall type at all is a count VORN reads; the wall that needs one
      // is refused on its line of 3.DAT, and the message says where the
      // count came from.
      {kVorn, "DAT2.DAT", 2, "       13.", "        0.",
       {" ABORT!!!!!  WALL NUMBER  1 HAS WALL TYPE  8 BUT ONLY  0 WALL TYPES ARE DEFINED.....CHECK YOUR DATA (",
        "3.DAT, line 3)\r\n The number of wall types (0) is read from ", "DAT2.DAT, line 2\r\n"}},
      {kVito, "2.DAT", 7, "     0.870", "       NaN", {"2.DAT), record 7: columns 1-10: not a finite number 'NaN'"}},
      {kComfort, "Surf_tmp.TXT", 25, "   19.7", "    NaN", {"Surf_tmp.TXT), record 25: 'NaN' is not a finite number"}},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.message.front());
    const auto c = copyCase();
    const std::string text = testenv::readRaw(c->folder / r.file);
    chaintest::ReplaceFile(c->folder, r.file, withOnLine(text, r.line, r.from, r.to));
    if (r.after) {
      enginecase::WriteStartStatus(c->folder);
      const auto first = platform::runAndWait(
          {(fs::path(CORVANE_BINARY_DIR) / r.after->path).string(), c->folder.string()});
      ASSERT_TRUE(first.exited && first.exitStatus == 0) << first.describe(r.after->path);
    }
    runAndCheck(*c, {r.program, r.message, r.onScreen});
  }
}

// Damaged files that fuzzing found, read by the reader they broke, alone
// (no program reads 4.DAT: tools and tests do). Each read must end in a
// fortio::Error that names the file, the record and the value.
TEST(DamagedFileReader, RefusesWhatFuzzingFound) {
  struct Row {
    const char* fixture;
    const char* file;  // the name the reader opens
    std::function<void(const fs::path&)> read;
    std::vector<std::string> message;
  };
  const Row rows[] = {
      {"4.DAT.shape-beyond-int", "4.DAT",
       [](const fs::path& file) {
         fortio::Units units;
         units.open(31, file, fortio::Status::Old);
         enginelib::read_plane_echo_file(units, 31);
       },
       {"4.DAT, record 2: shape code 1.5e+30 is beyond the whole numbers"}},
      // VAK's reader with the 29 kept sides of the fuzz input.
      {"9.DAT.end-year-beyond-int", "9.DAT", [](const fs::path& file) { enginelib::read_insolation_file(file, 29); },
       {"9.DAT), record 1: end year 5.441941e+16 is beyond the whole numbers"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.fixture);
    testenv::TempDir dir;
    testenv::writeRaw(dir / r.file, fixture(r.fixture));
    try {
      r.read(dir / r.file);
      ADD_FAILURE() << "read without an error";
    } catch (const fortio::Error& e) {
      const std::string what = e.what();
      for (const auto& part : r.message) EXPECT_NE(what.find(part), std::string::npos) << what;
    }
  }
}

}  // namespace
