// The Comfort program on the delivered base case after the whole engine
// chain: a year of hourly records, and the runs that leave Comfort.DDD alone.
#include "comfort/comfort.h"
#include "comfort/comfort_file.h"

#include "engine_chain.h"
#include "enginelib/comfort_base.h"
#include "test_env.h"
#include "vak/vak.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vorn/vorn.h"
#include "vuna/vuna.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace comfort;

namespace {

// Extraction stops at the first token that is not a number, and two columns run together come out
// as one value. The callers therefore check the count of values before they index into the result.
std::vector<double> numbers(const std::string& line) {
  std::vector<double> v;
  std::stringstream ss(line);
  double x;
  while (ss >> x) v.push_back(x);
  return v;
}

// The chain is shared and only read. SetUp copies its folder to dir_/case, so a test may break or
// replace files there without disturbing the next one.
class ComfortProgram : public ::testing::Test {
 protected:
  // The chain runs once; every test works on its own copy of the case folder.
  static void SetUpTestSuite() {
    chain_ = std::make_unique<enginecase::PreparedChain>(
        "comfort", std::vector<enginecase::ChainEngine>{{"Vasp", vasp::run_vasp},
                                                        {"Vez", vez::run_vez},
                                                        {"Vito", vito::run_vito},
                                                        {"Vorn", vorn::vorn_body},
                                                        {"Vuna", vuna::run_vuna},
                                                        {"Vak", vak::vak_body}});
  }
  static void TearDownTestSuite() { chain_.reset(); }

  void SetUp() override {
    // A failed assertion here keeps the test body from running, so a broken chain shows up with
    // the engines' screen output and not as a puzzling mismatch in Comfort.
    ASSERT_TRUE(chain_->ok) << testenv::readRaw(chain_->folder / "Screen.lis");
    folder_ = dir_ / "case";
    fs::copy(chain_->folder, folder_, fs::copy_options::recursive);
  }

  // Runs the Comfort program on the test's own copy. The outcome is assigned only when run_comfort
  // returns; if the run is stopped before that, the caller gets a default ComfortOutcome and has
  // to go by the exit status.
  ComfortOutcome run(int* status = nullptr) {
    enginelib::EngineRun r("Comfort", {"comfort", folder_.string() + "/"});
    ComfortOutcome outcome;
    const int exit = enginelib::runEngine(r, [&](enginelib::EngineRun& e) { outcome = run_comfort(e); });
    if (status) *status = exit;
    return outcome;
  }
  std::string file(const char* name) const { return testenv::readRaw(folder_ / name); }
  // Comfort.DDD as the conversion of the Comfort.GGG text alone makes it.
  std::string dddFromText(long* records = nullptr) {
    // The conversion writes over Comfort.DDD, so the present content is held here and put back
    // before returning. The caller finds the folder's Comfort.DDD as it was.
    const std::string kept = file("Comfort.DDD");
    enginelib::EngineRun r("Comfort", {"comfort", folder_.string() + "/"});
    // Stays -1 if the conversion never returns a count, which keeps that case apart from zero
    // records.
    long n = -1;
    EXPECT_EQ(enginelib::runEngine(r, [&](enginelib::EngineRun& e) { n = convert_comfort_file(e); }), 0);
    if (records) *records = n;
    const std::string text = file("Comfort.DDD");
    testenv::writeRaw(folder_ / "Comfort.DDD", kept);
    return text;
  }

  static std::unique_ptr<enginecase::PreparedChain> chain_;
  testenv::TempDir dir_;
  fs::path folder_;
};

std::unique_ptr<enginecase::PreparedChain> ComfortProgram::chain_;

TEST_F(ComfortProgram, AYearOfTheBaseCase) {
  // Read before the run, for the byte by byte comparison afterwards.
  const std::string ecm = file("ECM.Dat");
  int status = -1;
  const ComfortOutcome outcome = run(&status);
  ASSERT_EQ(status, 0) << file("Screen.lis");
  EXPECT_EQ(outcome.buildStatus, 0);
  // 365 days of 24 hours.
  EXPECT_EQ(outcome.records, 8760);
  EXPECT_EQ(file("ECM.Dat"), ecm) << "Comfort leaves the run status alone";

  // Fourteen sides of the room: 46 + 24 * 14 bytes a record.
  const auto ggg = testenv::splitLines(file("Comfort.GGG"));
  ASSERT_GE(ggg.size(), 2u);
  const auto header = numbers(ggg[1]);
  ASSERT_EQ(header.size(), 3u);
  EXPECT_EQ(header[0], 1);
  EXPECT_EQ(header[2], 14);
  const std::string ddd = file("Comfort.DDD");
  const int length = comfort_record_length(14);
  ASSERT_EQ(length, 382);
  // The records lie end to end with nothing before, between or after them: 8760 * 382 = 3346320
  // bytes.
  ASSERT_EQ(ddd.size(), 8760u * 382u);

  // Each record is its hourly line, radiation per m2: surface 9 is the
  // window of 1.0 m x 1.3 m, surface 1 the floor of 2.5 m x 4.5 m.
  const std::size_t firstHourLine = ggg.size() - 8760;
  for (const auto& [day, hour] : {std::pair{1, 1}, {2, 1}, {172, 12}, {365, 24}}) {
    SCOPED_TRACE("day " + std::to_string(day) + " hour " + std::to_string(hour));
    // Records count from 1, hence the r - 1 below. Day 172, hour 12 is record 171 * 24 + 12 = 4116
    // and starts at byte 4115 * 382 = 1571930.
    const long r = comfort_record_number(day, hour);
    const auto line = numbers(ggg[firstHourLine + static_cast<std::size_t>(r - 1)]);
    // Eight values for the hour itself, then three for each surface: 50 in all.
    ASSERT_EQ(line.size(), 8u + 3u * 14u);
    const ComfortHourRecord rec =
        decode_comfort_record(std::string_view(ddd).substr(static_cast<std::size_t>(r - 1) * 382, 382), 14, "DDD");
    EXPECT_EQ(rec.month, line[0]);
    EXPECT_EQ(rec.day_of_month, line[1]);
    EXPECT_EQ(rec.hour_of_day, hour);
    EXPECT_DOUBLE_EQ(rec.air_temperature, line[3]);
    EXPECT_DOUBLE_EQ(rec.direct_radiation, line[4]);
    EXPECT_DOUBLE_EQ(rec.sun_direction[0], line[5]);
    EXPECT_DOUBLE_EQ(rec.sun_direction[2], line[7]);
    // Surfaces count from 1 here as in the text, while rec.surfaces counts from 0. k picks
    // radiation (0), temperature (1) or direct transmittance (2). For surface 9 these are columns
    // 32 to 34 of the line.
    const auto side = [&](int s, int k) { return line[8 + 3 * static_cast<std::size_t>(s - 1) + k]; };
    // The areas are single precision.
    EXPECT_NEAR(rec.surfaces[8].surface_radiation, side(9, 0) / 1.3, 1e-6 * std::abs(side(9, 0)));
    // 2.5 * 4.5 = 11.25 m2. The tolerance scales with the value, so a radiation of zero has to
    // come back as exactly zero.
    EXPECT_NEAR(rec.surfaces[0].surface_radiation, side(1, 0) / 11.25, 1e-6 * std::abs(side(1, 0)));
    EXPECT_DOUBLE_EQ(rec.surfaces[8].surface_temperature, side(9, 1));
    EXPECT_DOUBLE_EQ(rec.surfaces[8].direct_transmittance, side(9, 2));
  }
  // Found by a plain byte offset, without comfort_record_number: 24 records are skipped, so the
  // first hour of the second day must follow.
  EXPECT_EQ(decode_comfort_record(std::string_view(ddd).substr(24 * 382, 382), 14, "record 25").day_of_month, 2);

  // The records made from the values in memory are those the text gives.
  EXPECT_TRUE(ddd == dddFromText()) << "Comfort.DDD differs from the conversion of Comfort.GGG";
}

TEST_F(ComfortProgram, AValueThatWouldFillItsFieldOfTheComfortFileIsRefused) {
  // An irradiance of day 3, hour 12 that would fill its F10.3 field in
  // Comfort.GGG (and run into the field before it): Comfort stops naming
  // Kmfrtbas.DAT, the line, the value and the range, and both comfort files
  // stay as they were.
  std::string base = file("Kmfrtbas.DAT");
  std::size_t at = base.find("C***VAK2-S\r\n");
  ASSERT_NE(at, std::string::npos);
  // Steps over the marker, ten characters and its line end, to the record of day 1, hour 1.
  at += 12;
  // Record 2 * 24 + 12 = 60 is wanted and the position is already on record 1, so 59 line ends are
  // passed.
  for (int line = 1; line < 2 * 24 + 12; ++line) at = base.find("\r\n", at) + 2;
  // Guards the counting above: the record must begin with its hour, or the wrong value would be
  // changed.
  ASSERT_EQ(base.substr(at, 3), " 12");
  // Ten characters replace ten, so the other columns keep their places. The largest accepted
  // value, 99999.999, takes nine characters and leaves one blank in a field of ten; 123456.789
  // leaves none.
  base.replace(at + 6, 10, "123456.789");
  testenv::writeRaw(folder_ / "Kmfrtbas.DAT", base);
  testenv::writeRaw(folder_ / "Comfort.GGG", "an older comfort file\r\n");
  testenv::writeRaw(folder_ / "Comfort.DDD", "older records");
  const auto lines = testenv::splitLines(base);
  // Index from 0 of the marker line. Adding 1 gives its line number, and adding 60 more gives the
  // line the message has to name.
  const auto vak2 = std::find(lines.begin(), lines.end(), "C***VAK2-S") - lines.begin();
  int status = -1;
  run(&status);
  EXPECT_NE(status, 0);
  const std::string screen = file("Screen.lis");
  EXPECT_NE(screen.find("Kmfrtbas.DAT, line " + std::to_string(vak2 + 1 + 2 * 24 + 12) +
                        ": irradiance 123456.79 is not from -9999.999 to 99999.999"),
            std::string::npos)
      << screen;
  EXPECT_EQ(file("Comfort.GGG"), "an older comfort file\r\n");
  EXPECT_EQ(file("Comfort.DDD"), "older records");
}

// Having nothing to do is no error: the run ends with status 0 and no records. Only the case
// without a comfort volume removes an older Comfort.GGG; with an input file absent it stays.
TEST_F(ComfortProgram, WithoutAComfortFileComfortDddStaysAsItWas) {
  struct Row {
    const char* what;
    void (*change)(const fs::path& folder);
    bool geometryKept;  // an older Comfort.GGG stays
  };
  const Row rows[] = {
      {"no comfort volume in DAT4.DAT",
       [](const fs::path& folder) {
         std::string dat4 = testenv::readRaw(folder / "DAT4.DAT");
         // Thirteen characters replace thirteen, line ends included. If DAT4.DAT had no such line,
         // replace would throw, so the row cannot pass on an unchanged file.
         dat4.replace(dat4.find("\r\n100000000\r\n"), 13, "\r\n000000000\r\n");
         testenv::writeRaw(folder / "DAT4.DAT", dat4);
       },
       false},
      {"no Surf_tmp.TXT", [](const fs::path& folder) { fs::remove(folder / "Surf_tmp.TXT"); }, true},
      {"no Kmfrtbas.DAT", [](const fs::path& folder) { fs::remove(folder / "Kmfrtbas.DAT"); }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The previous row altered the folder, so each row starts from a fresh copy of the chain's
    // result.
    fs::remove_all(folder_);
    fs::copy(chain_->folder, folder_, fs::copy_options::recursive);
    testenv::writeRaw(folder_ / "Comfort.GGG", "an older comfort file\r\n");
    testenv::writeRaw(folder_ / "Comfort.DDD", "older records");
    row.change(folder_);
    int status = -1;
    const ComfortOutcome outcome = run(&status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(outcome.buildStatus, enginelib::kComfortGggNothingToDo);
    EXPECT_EQ(outcome.records, 0);
    EXPECT_EQ(fs::exists(folder_ / "Comfort.GGG"), row.geometryKept);
    EXPECT_EQ(file("Comfort.DDD"), "older records");
  }
}

// Refusals and failures name the files the user has, and both comfort
// files stay as they were: surface temperatures without hours (what VAK
// writes with print option 0 or 1 of DAT4.DAT), and a disk that fills up
// while the new comfort file is written.
TEST_F(ComfortProgram, AStoppedRunNamesTheUsersFilesAndKeepsBothComfortFiles) {
  struct Row {
    const char* what;
    void (*change)(const fs::path& folder);
    std::size_t fileSizeLimit;  // 0: none
    // A function and not a fixed text, because the messages contain the full path of the test's
    // folder.
    std::string (*expected)(const fs::path& folder);
  };
  const Row rows[] = {
      {"surface temperatures without hours",
       [](const fs::path& folder) {
         const std::string surf = testenv::readRaw(folder / "Surf_tmp.TXT");
         std::size_t headEnd = 0;
         for (int line = 0; line < 24; ++line) headEnd = surf.find("\r\n", headEnd) + 2;
         testenv::writeRaw(folder / "Surf_tmp.TXT", surf.substr(0, headEnd));
       },
       0,
       [](const fs::path& folder) {
         return (folder / "Surf_tmp.TXT").string() +
                ", line 24: the file ends after its head, with no hourly surface temperatures. Comfort needs those "
                "of the comfort volume; VAK writes them when the print option of " +
                (folder / "DAT4.DAT").string() + " (its line 6) is 2, hourly values each day";
       }},
      {"a full disk", [](const fs::path&) {}, 256 * 1024,
       [](const fs::path& folder) { return " Output error: cannot write " + (folder / "Comfort.GGG").string(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(folder_);
    fs::copy(chain_->folder, folder_, fs::copy_options::recursive);
    // Removes the chain's own screen output, so the searches below see only what this run wrote.
    fs::remove(folder_ / "Screen.lis");
    testenv::writeRaw(folder_ / "Comfort.GGG", "an older comfort file\r\n");
    testenv::writeRaw(folder_ / "Comfort.DDD", "older records");
    row.change(folder_);
    // Starts at 0, so the check below fails unless the run reports a failure of its own.
    int status = 0;
    {
      std::optional<testenv::FileSizeLimit> fullDisk;
      // The limit of 256 * 1024 = 262144 bytes is far less than a year of hourly lines needs, so
      // writing fails partway. The limit object lives only in this block and is gone before the
      // results are read.
      if (row.fileSizeLimit) fullDisk.emplace(row.fileSizeLimit);
      run(&status);
    }
    EXPECT_NE(status, 0);
    const std::string screen = file("Screen.lis");
    EXPECT_NE(screen.find(row.expected(folder_)), std::string::npos) << screen;
    // The user knows Comfort.GGG, not the name of a working file, so no such name may reach the
    // screen.
    EXPECT_EQ(screen.find(".staged"), std::string::npos) << screen;
    EXPECT_EQ(file("Comfort.GGG"), "an older comfort file\r\n");
    EXPECT_EQ(file("Comfort.DDD"), "older records");
    // A stopped run must also clear away its working files; a name with a leading dot would be one
    // of them.
    for (const std::string& name : testenv::namesIn(folder_)) EXPECT_NE(name.front(), '.') << "left behind: " << name;
  }
}

TEST_F(ComfortProgram, InputThatDoesNotMatchLeavesBothComfortFiles) {
  // The thermal engine's hourly section with an hour out of step.
  std::string base = file("Kmfrtbas.DAT");
  const std::size_t vak2 = base.find("C***VAK2-S\r\n");
  ASSERT_NE(vak2, std::string::npos);
  // The search starts in the record of hour 1, so the next line end leads to hour 2.
  const std::size_t second = base.find("\r\n", vak2 + 12) + 2;  // the record of hour 2
  ASSERT_EQ(base.substr(second, 3), "  2");
  // The hour keeps its width of three, so only the sequence is wrong and the columns still read
  // properly.
  base.replace(second, 3, "  7");
  testenv::writeRaw(folder_ / "Kmfrtbas.DAT", base);
  testenv::writeRaw(folder_ / "Comfort.GGG", "an older comfort file\r\n");
  testenv::writeRaw(folder_ / "Comfort.DDD", "older records");
  int status = -1;
  const ComfortOutcome outcome = run(&status);
  // Unlike the irradiance out of range, an hour out of step does not fail the run. The exit status
  // is 0 and only buildStatus tells that no comfort file was built.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(outcome.buildStatus, enginelib::kComfortGggVak2Hour);
  EXPECT_EQ(file("Comfort.GGG"), "an older comfort file\r\n") << "no half-built comfort file";
  EXPECT_EQ(file("Comfort.DDD"), "older records");
}

}  // namespace
