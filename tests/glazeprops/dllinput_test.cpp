// The library's reading of DLLInput.dat.
#include "glazeprops/dllinput.h"

#include "glazeprops_fixture.h"

#include <gtest/gtest.h>

namespace glazeprops {
namespace {

using testenv::TempDir;
using testenv::writeRaw;

TEST(DllInputLine, DataAndCommentLines) {
  struct Row {
    std::string line;
    std::optional<DataLine> expected;
  };
  const std::string far(85, ' ');
  const Row rows[] = {
      {"6,3.6", DataLine{6, 3.6f}},
      {"6 , 3.6", DataLine{6, 3.6f}},
      {"6 3.6", DataLine{6, 3.6f}},
      {"   26,2.5", DataLine{26, 2.5f}},
      {"2, 500", DataLine{2, 500.0f}},   // as the front end writes it
      {"6,3,6", DataLine{6, 3.0f}},      // a decimal comma ends the number
      {"1,1.5e1 and a note", DataLine{1, 15.0f}},
      {"5,20 # a note", std::nullopt},   // a "#" anywhere in the first 80 characters: a comment
      {"# Altitude of the sun - Parameter number 1 default value is 0", std::nullopt},
      {"5,20" + far + "#", DataLine{5, 20.0f}},  // "#" only after column 80
      {"", std::nullopt},
      {"5", std::nullopt},               // a key without a value
      {"five,20", std::nullopt},
      {"5,x", std::nullopt},
      {"2e31,", std::nullopt},           // a key beyond the whole numbers
      {"6,nan", std::nullopt},           // input files hold no non-finite number
  };
  for (const Row& r : rows) {
    const auto got = parse_dllinput_line(r.line);
    ASSERT_EQ(got.has_value(), r.expected.has_value()) << "\"" << r.line << "\"";
    if (got) {
      EXPECT_EQ(got->key, r.expected->key) << r.line;
      EXPECT_FLOAT_EQ(got->value, r.expected->value) << r.line;
    }
  }
}

TEST(ReadDllInput, DefaultFileMissingKeysFirstLineCounts) {
  TempDir tmp;
  fortio::Units units;
  writeRaw(tmp / "DLLInput.dat", glazetest::defaultDllInput());
  EXPECT_FLOAT_EQ(read_dllinput(units, tmp.path(), 26), 2.5f);
  EXPECT_FLOAT_EQ(read_dllinput(units, tmp.path(), 2), 500.0f);
  EXPECT_FLOAT_EQ(read_dllinput(units, tmp.path(), 101), 0.0f);
  EXPECT_FLOAT_EQ(read_dllinput(units, tmp.path(), 7), 0.0f);  // not in the file

  // Any order, a bad line on the way, a key twice: the first line counts.
  writeRaw(tmp / "DLLInput.dat", "#\r\n5,30\r\nnot a line\r\n6 3.6\r\n5,25\r\n");
  EXPECT_FLOAT_EQ(read_dllinput(units, tmp.path(), 5), 30.0f);
  EXPECT_FLOAT_EQ(read_dllinput(units, tmp.path(), 6), 3.6f);

  // A note behind the value makes the line a comment.
  writeRaw(tmp / "DLLInput.dat", "5,20 # measured\n6,3.6\n");
  EXPECT_FLOAT_EQ(read_dllinput(units, tmp.path(), 5), 0.0f);

  writeRaw(tmp / "DLLInput.dat", "");
  EXPECT_FLOAT_EQ(read_dllinput(units, tmp.path(), 1), 0.0f);

  // Every read closes its unit again.
  EXPECT_EQ(find_free_unit(units), 11);
}

// A key and a number before a "#" leave a comment line as the Part's rule
// has it, noted for the log; a key the calculation needs that only such a
// line holds, or no line at all, is named with the file (and the line).
TEST(ReadDllInput, NotesAfterValuesAndKeysTheCalculationNeeds) {
  TempDir tmp;
  fortio::Units units;
  writeRaw(tmp / "DLLInput.dat", "#\r\n5,20 # measured\r\n# 6,3.6 the old value\r\n6 # no value\r\n6,3.6\r\n");
  const DllInputFile file = read_dllinput_file(units, tmp.path());
  ASSERT_EQ(file.noted.size(), 1u);
  EXPECT_EQ(file.noted[0].line, 2);
  EXPECT_EQ(file.noted[0].data.key, 5);
  EXPECT_FLOAT_EQ(file.noted[0].data.value, 20.0f);
  EXPECT_EQ(file.notes, (std::vector<std::string>{
                            "DLLInput.dat line 2: \"5,20 # measured\": a line holding \"#\" is a comment, key 5 is not "
                            "read from it; the line is passed over"}));
  EXPECT_FLOAT_EQ(dllinput_value(file.lines, 5), 0.0f);  // the Part's reading

  const std::string path = (tmp / "DLLInput.dat").string();
  const int needs5and6[] = {5, 6}, needs6[] = {6}, needs3to6[] = {3, 4, 6};
  EXPECT_EQ(missing_dllinput_keys(file, needs5and6),
            path + ": no data line gives key 5 (the U case's outdoor film coefficient) stands only on line 2, "
                   "\"5,20 # measured\", before a note; a line holding \"#\" is a comment: put the note on a line of "
                   "its own");
  EXPECT_EQ(missing_dllinput_keys(file, needs6), std::nullopt);
  EXPECT_EQ(missing_dllinput_keys(file, needs3to6),
            path + ": no data line gives key 3 (the U case's outdoor temperature); key 4 (the U case's indoor "
                   "temperature)");
}

TEST(ReadDllInput, AMissingFileIsAnErrorNamingIt) {
  TempDir tmp;
  fortio::Units units;
  try {
    read_dllinput(units, tmp.path(), 1);
    FAIL() << "a missing file read as values";
  } catch (const fortio::Error& e) {
    EXPECT_NE(std::string(e.what()).find((tmp / "DLLInput.dat").string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(find_free_unit(units), 11);
  // The name is found whatever its letter case.
  writeRaw(tmp / "dllinput.DAT", "4,20\r\n");
  EXPECT_FLOAT_EQ(read_dllinput(units, tmp.path(), 4), 20.0f);
}

TEST(FindFreeUnit, LowestUnconnectedFrom11) {
  TempDir tmp;
  fortio::Units units;
  writeRaw(tmp / "a", "x");
  units.open(11, tmp / "a", fortio::Status::Old);
  EXPECT_EQ(find_free_unit(units), 12);
  for (int u = 12; u <= 99; ++u) units.open(u, "", fortio::Status::Scratch);
  EXPECT_EQ(find_free_unit(units), std::nullopt);
  writeRaw(tmp / "DLLInput.dat", "1,5\n");
  EXPECT_THROW(read_dllinput(units, tmp.path(), 1), fortio::Error);
}

}  // namespace
}  // namespace glazeprops
