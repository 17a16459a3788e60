// List-directed ("free-format") reads of the Fortran-style I/O kit.
#include "enginelib/fortio.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using fortio::Error;
using fortio::ListReader;

TEST(ListReader, SeparatorsQuotesAndWords) {
  ListReader r("1, 2.5,'Stockholm Arlanda, T5'  abc\t'it''s' \"q/x\" ,  7");
  EXPECT_EQ(r.readInt(), 1);
  EXPECT_EQ(r.readReal(), 2.5f);
  EXPECT_EQ(r.readText(), "Stockholm Arlanda, T5");
  EXPECT_EQ(r.readText(), "abc");
  EXPECT_EQ(r.readText(), "it's");
  EXPECT_EQ(r.readText(), "q/x");  // a slash inside quotes is text
  EXPECT_EQ(r.readInt(), 7);
  EXPECT_FALSE(r.slashSeen());
}

TEST(ListReader, NumberForms) {
  ListReader ints("+5 -3 0 2147483647 -2147483648");
  for (const std::int32_t expected : {5, -3, 0, 2147483647, -2147483647 - 1}) EXPECT_EQ(ints.readInt(), expected);

  ListReader reals("1 1. .5 1e5 1.5D0 -2.5+2 1.5d-1 +.25E+1 7.");
  for (const double expected : {1.0, 1.0, 0.5, 1e5, 1.5, -250.0, 0.15, 2.5, 7.0}) EXPECT_EQ(reals.readDouble(), expected);

  // A single is rounded once from the text, not through a double.
  ListReader single("0.1 3.4028235e38");
  EXPECT_EQ(single.readReal(), 0.1f);
  EXPECT_EQ(single.readReal(), 3.4028235e38f);
}

TEST(ListReader, RepeatsNullsAndSlash) {
  ListReader r("3*1.5 2*  7 , , 9 ,,2*'ab' 4");
  for (int k = 0; k < 3; ++k) EXPECT_EQ(r.optReal(), 1.5f);
  EXPECT_EQ(r.optInt(), std::nullopt);  // "2*": two null values
  EXPECT_EQ(r.optInt(), std::nullopt);
  EXPECT_EQ(r.optInt(), 7);
  EXPECT_EQ(r.optInt(), std::nullopt);  // nothing between the commas
  EXPECT_EQ(r.optInt(), 9);
  EXPECT_EQ(r.optInt(), std::nullopt);
  EXPECT_EQ(r.optText(), "ab");
  EXPECT_EQ(r.optText(), "ab");
  EXPECT_EQ(r.optInt(), 4);

  // A null value or "/" leaves the variable as it was.
  std::int32_t a = -1, b = -1, c = -1, d = -1;
  float x = -1;
  std::string s = "kept";
  ListReader n(",2 ,/ 8 9");
  n >> a >> b >> c >> x >> s >> d;
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, -1);
  EXPECT_EQ(x, -1.0f);
  EXPECT_EQ(s, "kept");
  EXPECT_EQ(d, -1);
  EXPECT_TRUE(n.slashSeen());

  ListReader f(",,/");
  EXPECT_EQ(f.readInt(42), 42);
  EXPECT_EQ(f.readReal(2.5f), 2.5f);
  EXPECT_EQ(f.readText("dflt"), "dflt");
  EXPECT_EQ(f.readDouble(), 0.0);  // the plain reads give 0 for a null value
}

// Repeated values, one of them a quoted text that runs over a record end
// (its repeats come after the reader has moved on to the next record), and
// null repeats at a record's end.
TEST(ListReader, RepeatedAndQuotedValuesOutliveTheirRecord) {
  ListReader r("1 2*2.5\n2*'Stock\nholm' 3*\n7 x");
  EXPECT_EQ(r.readInt(), 1);
  EXPECT_EQ(r.readReal(), 2.5f);
  EXPECT_EQ(r.readReal(), 2.5f);
  EXPECT_EQ(r.readText(), "Stockholm");
  EXPECT_EQ(r.readText(), "Stockholm");
  for (int k = 0; k < 3; ++k) EXPECT_EQ(r.optInt(), std::nullopt);
  EXPECT_EQ(r.readInt(), 7);
  EXPECT_EQ(r.readText(), "x");
}

TEST(ListReader, WrongKindOfValueNamesSourceAndRecord) {
  struct Bad {
    const char* text;
    char kind;  // i integer, r real
  };
  for (const Bad b : {Bad{"abc", 'i'}, Bad{"1.5", 'i'}, Bad{"1e3", 'i'}, Bad{"'12'", 'i'}, Bad{"1.2.3", 'r'},
                      Bad{"1.5E", 'r'}, Bad{"x1", 'r'}, Bad{"0*5", 'i'}, Bad{"99999999999", 'i'}, Bad{"1e999", 'r'}}) {
    SCOPED_TRACE(b.text);
    ListReader r(std::string("1\n") + b.text, "DAT1.DAT");
    r.skip();
    try {
      if (b.kind == 'i') r.readInt();
      else r.readReal();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), Error::Kind::BadValue);
      EXPECT_EQ(std::string(e.what()).rfind("DAT1.DAT, record 2: ", 0), 0u) << e.what();
    }
  }
}

class ListFile : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    const auto p = dir / name;
    testenv::writeRaw(p, bytes);
    return p;
  }
  testenv::TempDir dir;
  fortio::Units units;
};

TEST_F(ListFile, StatementsContinueAndDropTheRestOfTheirLastRecord) {
  const auto path = write("Input.dat",
                          " 10  20\r\n"
                          " 30 999 888\r\n"
                          "'Glass, clear 4 mm' 0.85 ignored\r\n"
                          "\tTAB\t1\t\r\n"
                          "4*2.0 / 5.0\n"
                          "last");
  units.open(11, path, fortio::Status::Old);
  std::int32_t a = 0, b = 0, c = 0;
  {
    ListReader r(units, 11);
    r >> a >> b >> c;  // too few values on record 1: the read goes on into record 2
  }
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 20);
  EXPECT_EQ(c, 30);
  EXPECT_EQ(units.recordNumber(11), 2);

  ListReader r(units, 11);  // one reader, several statements separated by end()
  EXPECT_EQ(r.readText(), "Glass, clear 4 mm");
  EXPECT_EQ(r.readReal(), 0.85f);
  r.end();
  EXPECT_EQ(r.readText(), "TAB");
  EXPECT_EQ(r.readInt(), 1);
  r.end();
  std::array<float, 6> v;
  v.fill(-1);
  for (float& x : v) r >> x;
  EXPECT_EQ(v, (std::array<float, 6>{2, 2, 2, 2, -1, -1}));
  r.end();
  EXPECT_EQ(r.readText(), "last");
  r.end();
  try {
    r.readInt();
    FAIL() << "no end of file";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), Error::Kind::EndOfFile);
    EXPECT_EQ(std::string(e.what()), "end of file on unit 11 (" + path.string() + ") after record 6");
  }
}

TEST_F(ListFile, EmptyStatementAndBackspaceAfterPeeking) {
  units.open(12, write("kinds.dat", "header line\n2, 5.5, 6.5\n1, 'x'\n"), fortio::Status::Old);
  { ListReader skipHeader(units, 12); }  // reads nothing: passes over one record
  // Read the kind, step back, read the whole record by its kind.
  const std::int32_t kind = units.list(12).readInt();
  EXPECT_EQ(kind, 2);
  units.backspace(12);
  {
    auto r = units.list(12);
    EXPECT_EQ(r.readInt(), 2);
    EXPECT_EQ(r.readDouble(), 5.5);
    EXPECT_EQ(r.readDouble(), 6.5);
  }
  auto r = units.list(12);
  EXPECT_EQ(r.readInt(), 1);
  EXPECT_EQ(r.readText(), "x");
}

TEST_F(ListFile, BadValueNamesFileAndRecord) {
  const auto path = write("site.dat", "1 2\n3 x4\n");
  units.open(13, path, fortio::Status::Old);
  units.list(13).skip(2);
  auto r = units.list(13);
  EXPECT_EQ(r.readInt(), 3);
  try {
    r.readReal();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), Error::Kind::BadValue);
    EXPECT_EQ(std::string(e.what()), "unit 13 (" + path.string() + "), record 2: 'x4' is not a number");
  }
  EXPECT_THROW(ListReader(units, 14), Error);  // not connected
}

}  // namespace
