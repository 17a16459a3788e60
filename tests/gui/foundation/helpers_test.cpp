// Text, number and file helpers: field cutting, trimmed line reading, file
// tests, fixed-width fields, the decimal-separator convention, the number
// checks and the small form helpers.
#include "foundation/helpers.h"

#include "foundation/dialogs.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/textfile.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QWidget>

#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLocale kSwedish(QLocale::Swedish, QLocale::Sweden);

// Every test starts with a decimal point both in the system format and in
// DecimalFlag, and gets both back afterwards.
class HelpersTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    // The base class goes first, and TearDown runs in the reverse order, so the scripted dialogs
    // are available for as long as the changed settings are.
    ScriptedDialogTest::SetUp();
    savedFlag_ = TORVE1::DecimalFlag;
    TORVE1::DecimalFlag = 2;
    QLocale::setDefault(QLocale::c());
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::system());
    TORVE1::DecimalFlag = savedFlag_;
    ScriptedDialogTest::TearDown();
  }
  // Changes only the locale, not DecimalFlag. The two are separate settings, and the tests set
  // them apart to show which one a helper follows. TearDown undoes it, so callers need not.
  static void useCommaLocale() { QLocale::setDefault(kSwedish); }

 private:
  int savedFlag_ = 0;
};

TEST_F(HelpersTest, SystemDecimalSeparatorFollowsTheDefaultLocale) {
  EXPECT_EQ(TORVE1::SystemDecimalSeparator(), '.');
  useCommaLocale();
  EXPECT_EQ(TORVE1::SystemDecimalSeparator(), ',');
}

TEST(Twips, FifteenTwipsArePixelRoundedToNearest) {
  // 7 twips are 0.47 pixels and give 0, 8 are 0.53 and give 1, and 400 are 26.67 and give 27.
  // Negative values round by distance as well, so -8 gives -1.
  struct Case { int twips, pixels; } cases[] = {{0, 0}, {7, 0}, {8, 1}, {15, 1}, {400, 27}, {500, 33}, {3855, 257}, {-8, -1}};
  for (const auto& c : cases) EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips;
  EXPECT_EQ(pixelsToTwips(257), 3855);
}

TEST_F(HelpersTest, FieldCutting) {
  using namespace TORVE1;
  const std::string tabbed = "a\tb\tc";
  // The cut is at the first separator. Without one, LeftOf gives an empty text and not the whole
  // input, so a caller cannot tell a missing separator from an empty left part.
  EXPECT_EQ(LeftOf("key=value=x", "="), "key");
  EXPECT_EQ(LeftOf("key", "="), "");
  EXPECT_EQ(LeftOf("key", ""), "");
  EXPECT_EQ(LeftOf("aXbxc", "x"), "aXb");  // case-sensitive
  EXPECT_EQ(LeftOf("a, b, c", ", "), "a");
  EXPECT_EQ(RightOf("key=value=x", "="), "value=x");
  EXPECT_EQ(RightOf("key", "="), "");
  // An empty separator is treated differently on the two sides: RightOf returns the whole text,
  // LeftOf an empty one.
  EXPECT_EQ(RightOf("key", ""), "key");
  EXPECT_EQ(RightOf("", ""), "");
  EXPECT_EQ(RightOf("", "="), "");
  EXPECT_EQ(RightOf("a, b, c", ", "), "b, c");
  // The closing mark is looked for after the opening one, which is why the same character can
  // serve as both. If either is missing the result is empty.
  EXPECT_EQ(TextBetween("name 'Glass 4' end", "'", "'"), "Glass 4");
  EXPECT_EQ(TextBetween("no quote", "'", "'"), "");
  EXPECT_EQ(TextBetween("only 'one", "'", "'"), "");
  EXPECT_EQ(FieldN(tabbed, "\t", 1), "a");
  // Fields count from 1, and a number of 0 is taken as 1.
  EXPECT_EQ(FieldN(tabbed, "\t", 0), "a");
  EXPECT_EQ(FieldN(tabbed, "\t", 2), "b");
  EXPECT_EQ(FieldN(tabbed, "\t", 3), "");  // the last field has no TAB after it
  // A field is found only if a separator follows it. Callers that need the last field have to
  // append one, as here, or take it with AfterFieldN.
  EXPECT_EQ(FieldN(tabbed + "\t", "\t", 3), "c");
  EXPECT_EQ(FieldN("1,,3,", ",", 2), "");
  EXPECT_EQ(AfterFieldN(tabbed, "\t", 1), "b\tc");
  EXPECT_EQ(AfterFieldN(tabbed, "\t", 2), "c");
  EXPECT_EQ(AfterFieldN(tabbed, "\t", 0), "b\tc");  // at least once
  // The text has only two TABs, so there is nothing after a third field. The last field, "c", is
  // what remains after field 2.
  EXPECT_EQ(AfterFieldN(tabbed, "\t", 3), "");
}

TEST(Helpers, DigitsValueTakesOnlyWrittenWholeNumbers) {
  const struct {
    const char* text;
    std::optional<int> value;
  } rows[] = {{"3", 3},         {" -12 ", -12},   {"+7", 7},        {"999999999", 999999999}, {"1000000000", {}},
              {"3.5", {}},      {"3x", {}},       {"", {}},         {"-", {}},                {"1 2", {}},
              {"\t4", {}}};
  // An empty optional, not 0, stands for a text that is no number. 1000000000 is refused although
  // an int could hold it. Blanks around the number are dropped but a TAB is not, so "\t4" fails.
  for (const auto& row : rows) EXPECT_EQ(TORVE1::DigitsValue(row.text), row.value) << row.text;
  // Only the letters a to z change. The byte \xE5 stays as it is, whatever the locale.
  EXPECT_EQ(TORVE1::UpperAscii("Solar shading \xE5"), "SOLAR SHADING \xE5");
}

TEST_F(HelpersTest, ReadLineTrimAcceptsEveryLineEndAndKeepsTabs) {
  // Holds the line ends CR LF, LF and a lone CR, one empty line, and a last line with no line end.
  // CR LF must count as one end, or an extra empty line would appear after "\t1.5".
  std::istringstream in(std::string("  \t1.5  \r\nsecond\nthird\rfourth\r\n\n  last  "));
  const std::vector<std::string> expected = {"\t1.5", "second", "third", "fourth", "", "last"};
  for (const auto& line : expected) {
    // The end may not be reported while a line is still to come, because a caller looping until
    // eof() would then lose the last line.
    ASSERT_FALSE(in.eof()) << "before " << line;
    EXPECT_EQ(TORVE1::ReadLineTrim(in), line);
  }
  EXPECT_TRUE(in.eof());
}

TEST_F(HelpersTest, ReadLineTrimReportsTheEndAfterATerminatedLastLine) {
  std::istringstream in("only\r\n");
  EXPECT_EQ(TORVE1::ReadLineTrim(in), "only");
  // The end is already known when the last line has been returned, although a line end followed
  // it. A loop on eof() therefore does not read an extra empty line here. Reading on regardless
  // gives an empty text and sets the fail state.
  EXPECT_TRUE(in.eof());
  EXPECT_EQ(TORVE1::ReadLineTrim(in), "");
  EXPECT_TRUE(in.fail());
}

TEST_F(HelpersTest, FileExists) {
  testenv::TempDir dir;
  std::filesystem::create_directories(dir / "Case");
  { std::ofstream(dir / "Case" / "WSState.dat") << "1,2\r\n"; }
  EXPECT_TRUE(TORVE1::FileExists(dir / "Case" / "WSState.dat"));
  EXPECT_TRUE(TORVE1::FileExists(dir / "CASE" / "wsstate.DAT"));  // any letter case
  EXPECT_FALSE(TORVE1::FileExists(dir / "Case" / "Missing.dat"));
  EXPECT_FALSE(TORVE1::FileExists(dir / "Case"));  // a folder
  EXPECT_FALSE(TORVE1::FileExists(""));
  if (::geteuid() != 0) {  // root can read anything
    // A file that is there but cannot be opened for reading counts as not existing, so a true
    // result also tells the caller that it was readable.
    const auto locked = dir / "Case" / "locked.dat";
    { std::ofstream(locked) << "x"; }
    ::chmod(locked.c_str(), 0);
    EXPECT_FALSE(TORVE1::FileExists(locked));
  }
}

TEST_F(HelpersTest, PadField) {
  // "V" puts the text at the left, "H" at the right and "C" in the middle, in either letter case.
  // For "C" half the blanks go in front, with halves rounded to the even number: 1.5 and 2.5 both
  // give 2. A text that is too long loses its end, even with "H".
  struct Case { const char* text; int width; const char* justification; const char* expected; } cases[] = {
      {"abc", 6, "V", "abc   "},   {"abc", 6, "v", "abc   "},   {"abc", 6, "H", "   abc"},
      {"abc", 6, "h", "   abc"},   {"abc", 6, "C", "  abc "},   // 1.5 blanks in front round to 2
      {"abcd", 9, "c", "  abcd   "},                             // 2.5 rounds to 2
      {"ab", 7, "C", "  ab   "},   {"abcdefgh", 5, "H", "abcde"}, {"abcdefgh", 5, "V", "abcde"},
      {"abc", 3, "C", "abc"},      {"", 2, "H", "  "},           {"abc", 0, "V", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TORVE1::PadField(c.text, c.width, c.justification), c.expected)
        << c.text << " " << c.width << " " << c.justification;
}

TEST_F(HelpersTest, PadFieldWithAnUnknownJustificationWarnsAndGivesNothing) {
  script().answerMessage(Dialogs::vbOK, "Ange V,H eller C");
  EXPECT_EQ(TORVE1::PadField("abc", 6, "Q"), "");
  // Exactly one box is shown, and the empty result does not have the requested width of 6. A
  // caller building fixed columns gets no padding for an unknown letter.
  ASSERT_EQ(script().shown().size(), 1u);
  EXPECT_EQ(script().shown()[0].prompt, "Ange V,H eller C ");
  EXPECT_EQ(script().shown()[0].title, Dialogs::kProgramTitle);
  EXPECT_EQ(script().shown()[0].style, Dialogs::vbOKOnly);
}

// One call of FormatField with its result. The expected text is as long as the width in each row,
// because shorter numbers are padded in front and longer ones are cut at the end.
struct FieldCase {
  const char* text;
  int decimals;
  int width;
  const char* expected;
};

// Used by both tests below, so a point system and a comma system are held to the same texts. A
// text that does not start with a number counts as 0, and a number is read as far as it goes:
// "2,5" gives 2.
const FieldCase kFieldCases[] = {
    {"3.14159", 2, 7, "   3.14"},
    {"-0.5", 1, 5, " -0.5"},
    {"12345.678", 2, 7, "12345.6"},  // eight characters; the last digit is cut
    {"abc", 2, 6, "  0.00"},
    {"2,5", 2, 6, "  2.00"},  // a comma ends the number
    {"  7  ", 3, 8, "   7.000"},
    {"0.125", 2, 6, "  0.13"},   // half away from zero
    {"-0.125", 2, 6, " -0.13"},
    {"1e3", 1, 7, " 1000.0"},
    {" 2.675 ", 2, 6, "  2.68"},  // from its decimal form, not the binary value just below
    {"", 1, 4, " 0.0"},
};

TEST_F(HelpersTest, FormatFieldWritesPointNumbersRightJustified) {
  for (const auto& c : kFieldCases)
    EXPECT_EQ(TORVE1::FormatField(c.text, c.decimals, c.width), c.expected) << c.text;
}

TEST_F(HelpersTest, FormatFieldWritesAPointWithACommaSystemFormatToo) {
  useCommaLocale();
  // Locale and flag are both set to the comma here, so the unchanged results show that FormatField
  // follows neither of them.
  TORVE1::DecimalFlag = 1;
  for (const auto& c : kFieldCases)
    EXPECT_EQ(TORVE1::FormatField(c.text, c.decimals, c.width), c.expected) << c.text;
}

TEST_F(HelpersTest, DecimalSeparatorConversions) {
  TORVE1::DecimalFlag = 1;
  // With flag 1 every point becomes a comma, also in a list such as "1.5;2.25". With flag 2 the
  // text is returned as it came.
  EXPECT_EQ(Shade::ToLocalDecimal("1.5"), "1,5");
  EXPECT_EQ(Shade::ToLocalDecimal("1.5;2.25"), "1,5;2,25");
  EXPECT_EQ(Shade::ToLocalDecimal("1,5"), "1,5");
  TORVE1::DecimalFlag = 2;
  EXPECT_EQ(Shade::ToLocalDecimal("1.5"), "1.5");
  EXPECT_EQ(Shade::ToLocalDecimal("1,5"), "1,5");  // a comma already present stays

  // The opposite direction changes every comma and does not look at the flag, which is 2 at this
  // point.
  EXPECT_EQ(Shade::ToPointDecimal("1,5;2,25"), "1.5;2.25");
  // Run with both flags because parsing must accept a comma and a point alike, whichever of them
  // is used for display.
  for (int flag : {1, 2}) {
    TORVE1::DecimalFlag = flag;
    EXPECT_DOUBLE_EQ(Shade::ParseDecimal("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(Shade::ParseDecimal("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(Shade::ParseDecimal("1,5.7"), 1.5);  // up to the second separator
    EXPECT_DOUBLE_EQ(Shade::ParseDecimal("-2.5e2"), -250.0);
    EXPECT_DOUBLE_EQ(Shade::ParseDecimal(""), 0.0);
    // Beyond the double range: an infinity that every range check refuses,
    // never a stop.
    EXPECT_EQ(Shade::ParseDecimal("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Shade::ParseDecimal(" -1,5E400"), -std::numeric_limits<double>::infinity());
    // The checked form gives nothing where ParseDecimal gives an infinity, so a caller can tell an
    // overflow from a value.
    EXPECT_FALSE(Shade::ParseDecimalChecked("1e400"));
    EXPECT_EQ(Shade::ParseDecimalChecked("2,5"), std::optional<double>(2.5));
    // The fraction is cut off, not refused. A value that does not fit an int gives nothing.
    EXPECT_EQ(Shade::WholeValue("2.5"), std::optional<int>(2));
    EXPECT_FALSE(Shade::WholeValue("99999999999"));
    EXPECT_DOUBLE_EQ(Shade::ParseDecimal("abc"), 0.0);
  }
}

TEST_F(HelpersTest, FormatDecimalWritesPointsForFilesAndTheLocalFormForLabels) {
  // The point column is the result in the C locale, the comma column the one in the Swedish
  // locale. A separator of "." forces a point in both. With an empty one or "," the locale's own
  // separator stays, so 12.25 with "," is still "12.25" in the C locale.
  struct Case { double value; const char* pattern; const char* separator; const char* point; const char* comma; } cases[] = {
      {2.345, "0.00", ".", "2.35", "2.35"},     {2.345, "0.00", "", "2.35", "2,35"},
      {-2.345, "0.00", ".", "-2.35", "-2.35"},  {7, "0#", ".", "07", "07"},
      {123.6, "######cm", ".", "124cm", "124cm"}, {0.5, "", ".", ".5", ".5"},
      {0.5, "", "", ".5", ",5"},               {12.25, "", ",", "12.25", "12,25"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Shade::FormatDecimal(c.value, c.pattern, c.separator), c.point) << c.value << " " << c.pattern;
  // The same cases again with only the locale changed. DecimalFlag stays 2, so the commas now
  // expected can come only from the locale.
  useCommaLocale();
  for (const auto& c : cases)
    EXPECT_EQ(Shade::FormatDecimal(c.value, c.pattern, c.separator), c.comma) << c.value << " " << c.pattern;
  // A single is formatted from its seven-digit form.
  EXPECT_EQ(Shade::FormatDecimal(0.1f, "", "."), ".1");
  // The comma locale is still set here, so the "." argument is what gives the point. The two zeros
  // in the pattern are filled although the value is whole.
  EXPECT_EQ(Shade::FormatDecimal(3, "0.00", "."), "3.00");
}

TEST_F(HelpersTest, FormatDecimalRemovesTrailingBlanks) {
  // The blanks at the end of the pattern would otherwise be copied into the result as literal
  // characters.
  EXPECT_EQ(Shade::FormatDecimal(5.0, "0.0  ", "."), "5.0");
}

// One call of CheckNumberText with its result. With decimals at 0 a separator is refused, while 1
// and 2 both allow it and do not limit the digits after it. A minus sign is accepted with
// negatives at 1 but not at 0 or -1.
struct NumberTextCase {
  const char* text;
  int decimals;
  int negatives;
  bool expected;
};

// A separator needs a digit before it but none after it, so ".5" and "-.5" fail while "5." passes.
// Blanks around the number are ignored, blanks inside it are not, and an empty text is no number.
TEST_F(HelpersTest, CheckNumberTextWithADecimalPoint) {
  const NumberTextCase cases[] = {
      {"-12.5", 1, 1, true}, {"12,5", 1, 1, false}, {"-", 1, 1, false},   {"5-", 1, 1, false},
      {".5", 1, 1, false},   {"-.5", 1, 1, false},  {"5.", 1, 1, true},   {"  7  ", 0, 0, true},
      {"", 1, 1, false},     {"   ", 1, 1, false},  {"1.5", 0, 1, false}, {"-3", 1, 0, false},
      {"--3", 1, 1, false},  {"1.2.3", 1, 1, false}, {"1a", 1, 1, false}, {"12", 0, 0, true},
      {"-12", 0, 1, true},   {"1 2", 1, 1, false},  {"1.5", 2, 1, true},  {"-1", 1, -1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Shade::CheckNumberText(c.text, c.decimals, c.negatives), c.expected)
        << "'" << c.text << "' " << c.decimals << " " << c.negatives;
}

TEST_F(HelpersTest, CheckNumberTextTakesTheSeparatorFromTheSystemFormatNotTheFlag) {
  // The locale asks for a comma while the flag asks for a point. Accepting "12,5" and refusing
  // "12.5" shows that the locale decides.
  useCommaLocale();
  TORVE1::DecimalFlag = 2;  // not consulted
  const NumberTextCase cases[] = {
      {"12,5", 1, 1, true}, {"12.5", 1, 1, false}, {",5", 1, 1, false}, {"-,5", 1, 1, false},
      {"5,", 1, 1, true},   {"1,5", 0, 1, false},  {"1,2,3", 1, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Shade::CheckNumberText(c.text, c.decimals, c.negatives), c.expected) << c.text;
}

// The rules differ from those of CheckNumberText: here ".5" passes and "5." fails. An exponent
// needs a small "e" and a sign, so "1.5e3" and "1.5E+3" are refused. Eleven characters are
// accepted, twelve are not.
TEST_F(HelpersTest, CheckNumberSyntaxWithADecimalPoint) {
  const std::pair<const char*, bool> cases[] = {
      {"1.5e+3", true},  {"1.5e3", false},  {"1.5e+03", false}, {"1.5E+3", false}, {"-1e-5", true},
      {"+-1", false},    {".5", true},      {"-.5", true},      {"5.", false},     {"e+5", true},
      {"1 5", false},    {"-", false},      {"7", true},        {"", false},       {"1,5", false},
      {"1.2.3", false},  {"1e+5e+5", false}, {"--1", false},    {"1-", false},     {"+1", true},
      {"+1e+5", true},   {"1e+5+3", false}, {"-1e+5", true},    {"1-e+5", false},  {"1e+", false},
      {"1e", false},     {"1e+5.5", true},  {"1e-5-", false},   {"12345678901", true},
      {"123456789e+", false},  // the digit after the sign would lie beyond 11 characters
      {"1234567890e", false},
      {"123456789012", false},  // longer than the boxes hold
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(TORVE2::CheckNumberSyntax(text), expected) << text;
}

TEST_F(HelpersTest, CheckNumberSyntaxWithADecimalComma) {
  // Only the flag changes and the locale stays C, so this check takes its separator from
  // DecimalFlag, where CheckNumberText takes it from the locale.
  TORVE1::DecimalFlag = 1;
  const std::pair<const char*, bool> cases[] = {
      {"1,5", true}, {"1.5", false}, {"1,5e-2", true}, {"5,", false}, {",5", true},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(TORVE2::CheckNumberSyntax(text), expected) << text;
}

TEST_F(HelpersTest, FindCharClassReadsTheTablesOfTheLastCheck) {
  // The check leaves its results in tables shared by the whole program, and the lines below read
  // them. Another check in between would replace them. The text fills positions 1 to 7: "-", "1",
  // ".", "5", "e", "+", "7".
  EXPECT_TRUE(TORVE2::CheckNumberSyntax("-1.5e+7"));
  EXPECT_EQ(TORVE2::ClassCount[12], 1);  // "-"
  EXPECT_EQ(TORVE2::ClassCount[13], 1);  // "."
  // The second argument is how far to search, and the result is the position counted from 1. The
  // "e" is at position 5, so a search up to 7 finds it and one up to 4 gives 0.
  EXPECT_EQ(TORVE2::FindCharClass(14, 7), 5);  // "e"
  EXPECT_EQ(TORVE2::FindCharClass(14, 4), 0);
  EXPECT_EQ(TORVE2::FindCharClass(7, 7), 7);
  // A limit of 0 or less searches nothing. The "-" at position 1 is not found, and the negative
  // limit is accepted without reading the table.
  EXPECT_EQ(TORVE2::FindCharClass(12, 0), 0);
  EXPECT_EQ(TORVE2::FindCharClass(12, -3), 0);
  // The text ends at position 7, so position 8 is the first unwritten entry and a search for class
  // 0 stops there.
  EXPECT_EQ(TORVE2::FindCharClass(0, 11), 8);  // unwritten entries hold 0
  // Every check starts from empty tables.
  EXPECT_FALSE(TORVE2::CheckNumberSyntax("x"));
  EXPECT_EQ(TORVE2::ClassCount[12], 0);
  EXPECT_EQ(TORVE2::FindCharClass(14, 11), 0);
}

// The order of the characters is not checked: "--1", "1-2" and "1..2" all pass. A sign or point
// alone fails, and so do a blank, a comma and a small "e". A true result therefore does not mean
// that the text can be read as one number.
TEST_F(HelpersTest, IsNumericText) {
  const std::pair<const char*, bool> cases[] = {
      {"1.5E3", true}, {"1,5", false}, {"-", false}, {"+", false}, {".", false}, {"--1", true},
      {"", false},     {"1-2", true},  {"1..2", true}, {"1.5e3", false}, {" 1", false}, {"12", true},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(TORVE1::IsNumericText(text), expected) << text;
}

TEST_F(HelpersTest, IsDecimalTextAndIsDigitsText) {
  TORVE1::DecimalFlag = 1;
  // The separator comes from DecimalFlag. It may appear once and needs a digit before it, but none
  // after it. An empty text passes, so a caller that needs a value has to test for that itself.
  const std::pair<const char*, bool> decimal[] = {
      {"12,5", true}, {",5", false}, {"1,2,3", false}, {"12.5", false}, {"", true}, {"12", true}, {"5,", true},
  };
  for (const auto& [text, expected] : decimal) EXPECT_EQ(Shade::IsDecimalText(text), expected) << text;
  TORVE1::DecimalFlag = 2;
  EXPECT_TRUE(Shade::IsDecimalText("12.5"));
  EXPECT_FALSE(Shade::IsDecimalText("12,5"));

  const std::pair<const char*, bool> digits[] = {
      {"0123", true}, {"", true}, {" 1", false}, {"-1", false}, {"1.0", false}, {"1,0", false},
  };
  for (const auto& [text, expected] : digits) EXPECT_EQ(Shade::IsDigitsText(text), expected) << text;

  // The overloads for an edit box judge its current text by the same rules. DecimalFlag is 2 here,
  // so "12.5" is a decimal text but not a digits text.
  QLineEdit box;
  box.setText(QStringLiteral("12.5"));
  EXPECT_TRUE(Shade::IsDecimalText(box));
  EXPECT_FALSE(Shade::IsDigitsText(box));
  box.setText(QStringLiteral("١٢"));  // digits of another script are not digits 0..9
  EXPECT_FALSE(Shade::IsDigitsText(box));
}

TEST_F(HelpersTest, DaysInMonth) {
  // February has 29 days in 1900 and 2100, just as in 2024; all three years are divisible by 4. A
  // month outside 1 to 12 gives 0 days and no error, so callers have to expect 0.
  struct Case { int year, month, days; } cases[] = {
      {2024, 2, 29}, {2023, 2, 28}, {1900, 2, 29}, {2100, 2, 29}, {2023, 1, 31}, {2023, 4, 30},
      {2023, 7, 31}, {2023, 8, 31}, {2023, 9, 30}, {2023, 12, 31}, {2023, 13, 0}, {2023, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Shade::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST_F(HelpersTest, AskSaveChangesLeavesTheWholeQuestionInTheCallersText) {
  // The two answers are queued in advance and used in the order of the calls below.
  script().answerMessage(Dialogs::vbNo, "Glass").answerMessage(Dialogs::vbCancel);
  // The argument is passed by reference and grows into the full question. A caller that asks again
  // with the same variable would carry the first question along in front of the second.
  QString leading = QStringLiteral("Glass");
  EXPECT_EQ(TORVE1::AskSaveChanges(leading), Dialogs::vbNo);
  EXPECT_EQ(leading, "Glass\r\rDo you want to save changes ?");
  QString none;
  EXPECT_EQ(TORVE1::AskSaveChanges(none), Dialogs::vbCancel);
  // The two line breaks are added only behind a leading text, so the question does not start with
  // empty lines.
  EXPECT_EQ(none, "Do you want to save changes ?");

  ASSERT_EQ(script().shown().size(), 2u);
  for (const auto& box : script().shown()) {
    EXPECT_EQ(box.title, "CORVANE");
    EXPECT_EQ(box.style, Dialogs::vbYesNoCancel + Dialogs::vbExclamation);
  }
  EXPECT_EQ(script().shown()[0].prompt, leading);
}

TEST_F(HelpersTest, ShowWrongValue) {
  script().answerMessage(Dialogs::vbOK);
  TORVE1::ShowWrongValue();
  ASSERT_EQ(script().shown().size(), 1u);
  EXPECT_EQ(script().shown()[0].prompt, "Wrong Value ");
  EXPECT_EQ(script().shown()[0].title, "MESSAGE");
  EXPECT_EQ(script().shown()[0].style, Dialogs::vbOKOnly + Dialogs::vbExclamation);
}

TEST_F(HelpersTest, PlaceFormPutsADialogAt400By500Twips) {
  QWidget form;
  TORVE1::PlaceForm(form);
  // 400 twips are 26.67 pixels and become 27, 500 are 33.3 and become 33. In PlaceFormAt the left
  // position comes before the top one: 150 and 1500 twips give (10, 100).
  EXPECT_EQ(form.pos(), QPoint(twipsToPixels(400), twipsToPixels(500)));
  TORVE1::PlaceFormAt(form, 150, 1500);
  EXPECT_EQ(form.pos(), QPoint(10, 100));
}

TEST_F(HelpersTest, PlacedFormsLieOnTheScreenAndOverTheModalFormThatOpensThem) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // A position past the screen's edge is moved onto it.
  QWidget big;
  big.resize(300, 200);
  // The corner lies 50 pixels inside the lower right edge, so a form of 300 by 200 would stick out
  // by about 250 pixels to the right and 150 below if it were not moved.
  TORVE1::PlaceFormAt(big, pixelsToTwips(area.right() - 50), pixelsToTwips(area.bottom() - 50));
  EXPECT_TRUE(area.contains(big.frameGeometry())) << big.pos().x() << "," << big.pos().y();

  // While a form is modal, a dialog it opens is centred over it, away from
  // the standard place at the top left.
  QDialog opener;
  // The dialog has to be modal before it is shown, since that is what makes Qt report it as the
  // active modal widget, which the assertion below requires.
  opener.setModal(true);
  opener.resize(400, 300);
  opener.move(area.center() - QPoint(100, 100));
  opener.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &opener);
  QDialog dialog;
  dialog.resize(200, 100);
  TORVE1::PlaceForm(dialog);
  // The frame is known once the dialog is shown; it is the frame that is
  // centred, title bar included.
  dialog.show();
  EXPECT_EQ(dialog.frameGeometry().center(), opener.frameGeometry().center());
  EXPECT_TRUE(area.contains(dialog.frameGeometry()));
  // A form placing itself while it is the modal one keeps the standard place.
  TORVE1::PlaceForm(opener);
  EXPECT_EQ(opener.pos(), QPoint(twipsToPixels(400), twipsToPixels(500)));
}

TEST_F(HelpersTest, FormsOpenOverTheActiveWindowWhateverPlaceTheyAskFor) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The main window, not modal, away from the screen's top left.
  QWidget main;
  main.resize(400, 300);
  main.move(area.topLeft() + QPoint(area.width() / 4, area.height() / 4));
  main.show();
  main.activateWindow();
  // Activation reaches the application as an event. Until it has been processed, activeWindow()
  // may not yet be this window, and there would be no opener to centre over.
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &main);
  // Otherwise a form that is itself the active window would be centred over itself.
  EXPECT_EQ(TORVE1::OpenerOf(main), nullptr) << "a window is not its own opener";

  // Each way a form is placed: the old places at the screen's top left
  // (10, 10 for the device and calculation forms) and no place at all.
  const std::function<void(QDialog&)> ways[] = {
      [](QDialog& d) { TORVE1::PlaceFormAt(d, 10, 10); },
      [](QDialog& d) { TORVE1::PlaceForm(d); },
      [](QDialog&) {},
  };
  // The place is asked for before ShowModal, as forms do when they load. The result must be the
  // same all three times, so what ShowModal does has to come last and override it.
  for (const auto& place : ways) {
    QDialog form;
    form.setObjectName(QStringLiteral("Form"));
    form.resize(200, 150);
    place(form);
    QRect frame;
    // The script finds the dialog by the object name set above. The frame is read inside the
    // handler, while the dialog is on the screen, because its borders are not known before that.
    script().onModal(QStringLiteral("Form"), [&](QDialog& d) {
      d.show();
      frame = d.frameGeometry();
    });
    Dialogs::ShowModal(form);
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_EQ(frame.center(), main.frameGeometry().center());
  }
}

TEST_F(HelpersTest, TheKeptSizeIsOnePairForAllForms) {
  QWidget first, second;
  first.resize(300, 200);
  second.resize(400, 250);
  Shade::RememberFormSize(first);
  // The size is kept in twips: 200 pixels high gives 3000, and 300 wide gives 4500.
  EXPECT_EQ(Shade::KeptFormHeight, 3000);
  EXPECT_EQ(Shade::KeptFormWidth, 4500);
  first.resize(320, 210);
  Shade::RestoreFormSize(first);
  EXPECT_EQ(first.size(), QSize(300, 200));
  // Loading a second form takes the pair over; the first now follows it.
  Shade::RememberFormSize(second);
  Shade::RestoreFormSize(first);
  EXPECT_EQ(first.size(), QSize(400, 250));
}

// The states are set on a form that is never shown, so the test does not depend on a window
// manager. Only the maximised state is cleared. A minimised form stays minimised and is not opened
// by the call.
TEST_F(HelpersTest, UnmaximizeFormLeavesNormalAndMinimisedFormsAlone) {
  QWidget form;
  form.setWindowState(Qt::WindowMaximized);
  Shade::UnmaximizeForm(form);
  EXPECT_EQ(form.windowState(), Qt::WindowNoState);
  form.setWindowState(Qt::WindowMinimized);
  Shade::UnmaximizeForm(form);
  EXPECT_EQ(form.windowState(), Qt::WindowMinimized);
}

}  // namespace

// Numbers in fields of outside files: the whole field must be a finite
// number within the range, and a refusal quotes the text and the range.
TEST(FieldNumber, AcceptsOnlyWholeFiniteNumbersInRange) {
  // One field with its whole-number switch. An empty expected value means that the field is
  // refused.
  struct Case {
    const char* text;
    bool whole;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"8", true, 8},        {" 24 ", true, 24},  {"0", true, 0},       {"-0", true, 0},
      {"2.50", false, 2.5},  {".5", false, 0.5},  {"5.", false, 5},     {"1.5e1", false, 15},
      {"+3", true, 3},       {"25", true, {}},    {"-1", true, {}},     {"2.5", true, {}},
      {"NaN", false, {}},    {"Inf", false, {}},  {"-", false, {}},     {"", false, {}},
      {"1e400", false, {}},  {"12x", false, {}},  {"1e", false, {}},    {"08-17", true, {}},
      {"2147483648", true, {}}, {"1,5", false, {}},
  };
  // Both ends of the range 0 to 24 are accepted. Reading part of a field is not enough, so "12x",
  // "1e" and "08-17" are refused, and so are words such as "NaN" and "Inf".
  for (const Case& c : cases) {
    std::string problem;
    const auto value = TORVE1::FieldNumber(c.text, 0, 24, "hour", problem, c.whole);
    EXPECT_EQ(value, c.expected) << c.text;
    if (!c.expected) {
      // The message has the same form whether the text is no number or lies outside the range. It
      // quotes the text without its outer blanks, and only the wording for whole numbers differs.
      EXPECT_EQ(problem, std::string("hour \"") + TORVE1::Trim(c.text) + "\" is not a " +
                             (c.whole ? "whole number" : "number") + " from 0 to 24")
          << c.text;
    }
  }
  // The limits are printed with the decimals they have, and 3 is refused because it is above 2.25.
  // Without the last argument the field need not be a whole number.
  std::string problem;
  EXPECT_FALSE(TORVE1::FieldNumber("3", 0.5, 2.25, "x", problem));
  EXPECT_EQ(problem, "x \"3\" is not a number from 0.5 to 2.25");
}

namespace {

// The inode of a file: a rewrite through a temporary file and a rename gives
// the name a new one.
ino_t inodeOf(const std::filesystem::path& file) {
  // A missing file gives 0, so creating one also counts as a change of inode in the comparisons
  // below.
  struct stat s {};
  return ::stat(file.c_str(), &s) == 0 ? s.st_ino : 0;
}

TEST(WriteFileUnlessSame, LeavesAFileAloneOnlyWhenItHoldsExactlyTheBytes) {
  const struct {
    const char* what;
    std::optional<std::string> before;  // nothing: no file
    std::string bytes;
    bool rewritten;
  } rows[] = {
      {"the same bytes", std::string("XXXXXX\r\n"), "XXXXXX\r\n", false},
      {"the same empty file", std::string(), "", false},
      {"other bytes of the same size", std::string("XXXXX-\r\n"), "XXXXXX\r\n", true},
      {"the same text with other line ends", std::string("XXXXXX\n"), "XXXXXX\r\n", true},
      {"a longer file starting with the bytes", std::string("XXXXXX\r\nmore\r\n"), "XXXXXX\r\n", true},
      {"no file", std::nullopt, "XXXXXX\r\n", true},
  };
  // Each row gets its own folder, so a file from an earlier row cannot be taken for one that was
  // there before.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    testenv::TempDir tmp;
    const auto file = tmp / "THERMAL.INP";
    if (row.before) testenv::writeRaw(file, *row.before);
    const ino_t before = inodeOf(file);
    std::string error;
    ASSERT_TRUE(TORVE1::WriteFileUnlessSame(file, row.bytes, &error)) << error;
    EXPECT_EQ(testenv::readRaw(file), row.bytes);
    // The contents are right after either way, so only the inode tells a kept file from a
    // rewritten one. The old and the temporary file exist side by side until the rename, and so
    // their inodes differ.
    EXPECT_EQ(inodeOf(file) != before, row.rewritten);
  }

  // The file under another spelling of its name is the one compared and kept.
  testenv::TempDir tmp;
  testenv::writeRaw(tmp / "Surface.inp", "Wall\r\n");
  const ino_t before = inodeOf(tmp / "Surface.inp");
  // The error argument may be left out. The call returns true although nothing is written, so true
  // means that the file holds the bytes, not that it was changed.
  ASSERT_TRUE(TORVE1::WriteFileUnlessSame(tmp / "SURFACE.INP", "Wall\r\n"));
  EXPECT_EQ(inodeOf(tmp / "Surface.inp"), before);
  EXPECT_FALSE(std::filesystem::exists(tmp / "SURFACE.INP"));

  // A folder that cannot take the file: refused with the writer's message.
  std::string error;
  // The folder is not created on the way. The call returns false, and the message names the file
  // concerned.
  EXPECT_FALSE(TORVE1::WriteFileUnlessSame(tmp / "missing" / "THERMAL.INP", "X\r\n", &error));
  EXPECT_NE(error.find("THERMAL.INP"), std::string::npos) << error;
}

TEST(WriteFileUnlessSame, AGroupTakesTheFilesThatChangeAndPutsThemInPlaceOnItsCommit) {
  testenv::TempDir tmp;
  // One folder for each outcome: in "a" the file already holds the bytes, in "b" it has to change,
  // and in "c" a folder stands in its place.
  for (const char* folder : {"a", "b", "c"}) std::filesystem::create_directories(tmp / folder);
  testenv::writeRaw(tmp / "a" / "THERMAL.INP", "XXXXXX\r\n");
  testenv::writeRaw(tmp / "b" / "Thermal.Inp", "XXXXXX\r\n");
  std::filesystem::create_directories(tmp / "c" / "THERMAL.INP");  // a folder: cannot be replaced
  const ino_t same = inodeOf(tmp / "a" / "THERMAL.INP");

  // Passed as the last argument, the group collects the changed files instead of having each one
  // replaced at once. The calls only prepare them, and commit() puts them in place.
  platform::AtomicFileGroup group;
  std::string error;
  ASSERT_TRUE(TORVE1::WriteFileUnlessSame(tmp / "a" / "THERMAL.INP", "XXXXXX\r\n", &error, &group)) << error;
  ASSERT_TRUE(TORVE1::WriteFileUnlessSame(tmp / "b" / "THERMAL.INP", "------\r\n", &error, &group)) << error;
  // The result is not asserted, because the test looks for this failure in what commit() returns.
  TORVE1::WriteFileUnlessSame(tmp / "c" / "THERMAL.INP", "------\r\n", &error, &group);
  // Nothing is in place before the commit.
  EXPECT_EQ(testenv::readRaw(tmp / "b" / "Thermal.Inp"), "XXXXXX\r\n");

  const auto failures = group.commit();
  EXPECT_EQ(inodeOf(tmp / "a" / "THERMAL.INP"), same);
  // The file in "b" is replaced although the one in "c" fails: a failure is reported for its own
  // file and does not hold back the others.
  EXPECT_EQ(testenv::readRaw(tmp / "b" / "Thermal.Inp"), "------\r\n");  // the spelling on disk
  EXPECT_FALSE(std::filesystem::exists(tmp / "b" / "THERMAL.INP"));
  ASSERT_EQ(failures.size(), 1u);
  // Numbers count from 0 in the order in which files were added. The file in "b" is 0 and the one
  // in "c" is 1, so a caller cannot use the number as an index into its own list of calls.
  EXPECT_EQ(failures[0].number, 1u);  // the first file changed nothing and was not added
  EXPECT_NE(failures[0].message.find((tmp / "c" / "THERMAL.INP").string()), std::string::npos) << failures[0].message;
}

}  // namespace
