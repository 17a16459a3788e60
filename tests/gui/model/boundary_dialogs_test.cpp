// The two parameter dialogs of DLLInput.dat: boundary conditions
// (Insident_angle, keys 1..200) and surface parameters (INside_surfaces,
// keys 201..300).
#include "model/inside_surfaces.h"
#include "model/insident_angle.h"

#include "foundation/dialogs.h"
#include "foundation/dllinput.h"
#include "glazing_dialog_fixture.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <string>
#include <vector>

using testenv::readLines;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

// Every line, the last one too, ends in CR LF, so {"#", "1, 0"} becomes "#\r\n1, 0\r\n" and an
// empty list gives an empty file.
std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// The block that Save appends once the defaults are set, in the order the form writes it. The save
// test below changes keys 3 and 101 and relies on the rest standing exactly so.
const std::vector<std::string> kBoundaryLines = {"1, 0",  "2, 500", "3, 0",   "4, 20",  "5, 20",  "6, 3.6",
                                                 "23, 30", "24, 25", "25, 8", "26, 2.5", "101, 0"};

}  // namespace

class BoundaryDialogsTest : public GlazingDialogTest {
 protected:
  // Both forms are unloaded before the base fixture takes down what they were opened on. A test
  // that failed halfway may still have one loaded.
  void TearDown() override {
    Insident_angle::Unload();
    INside_surfaces::Unload();
    GlazingDialogTest::TearDown();
  }
  std::filesystem::path projectFile() const { return project() / "DLLInput.dat"; }
  std::filesystem::path caseFile() const { return caseDir() / "DLLInput.dat"; }
  void writeDefaults() { writeRaw(projectFile(), DllInput::DefaultFileText()); }
  // Unload may leave the widget waiting for deferred deletion, and no event loop runs between the
  // steps of a test. Sending those events here destroys the old form before the next Load.
  void reopen() {
    Insident_angle::Unload();
    INside_surfaces::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Looks a box up by its Qt object name, so the names in a case table must match those set on the
  // form. The expectation only records a miss and does not stop the test.
  QLineEdit* box(QDialog& form, const char* name) {
    auto* b = form.findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
};

TEST_F(BoundaryDialogsTest, BoundaryConditionsLoadWholeNumbersRoundedDownAndCoefficientsInTheLocale) {
  useCommaLocale();
  // The file has decimal points whatever the locale, and lines with and without a blank after the
  // comma must both be read.
  writeRaw(projectFile(), crlf({"#", "1,45.7", "3,-0.5", "2, 800", "6, 3.6", "25,12.5", "101, 2"}));
  Insident_angle& f = Insident_angle::Load();
  EXPECT_EQ(f.windowTitle(), t(623) + " " + t(631));
  EXPECT_EQ(f.SunHeight->text(), QStringLiteral("45"));
  // Rounding goes down, not towards zero: -0.5 shows as -1, where cutting off the decimals would
  // give 0.
  EXPECT_EQ(f.W_Outdoortemp->text(), QStringLiteral("-1"));
  EXPECT_EQ(f.W_DIrect_Solar_Irr->text(), QStringLiteral("800"));
  EXPECT_EQ(f.W_IndoorconvCoeff->text(), QStringLiteral("3,6"));
  EXPECT_EQ(f.S_OutdoorconvCoeff->text(), QStringLiteral("12,5"));
  EXPECT_EQ(f.S_Indoortemp->text(), QStringLiteral("0"));  // no line of key 24
  // Key 101 holds the zero-based index of the combo box entry, so "101, 2" selects the third one.
  EXPECT_EQ(f.Comb_GapConvCorr->currentIndex(), 2);
  EXPECT_EQ(f.Comb_GapConvCorr->itemText(0), t(638));

  // The button puts the default values into the boxes, replacing what was loaded: 800 goes back to
  // 500, and 2.5 shows as "2,5" in this locale.
  f.Command1_Click();
  EXPECT_EQ(f.W_IndoorconvCoeff->text(), QStringLiteral("3,6"));
  EXPECT_EQ(f.S_IndoorconvCoeff->text(), QStringLiteral("2,5"));
  EXPECT_EQ(f.W_DIrect_Solar_Irr->text(), QStringLiteral("500"));
  EXPECT_EQ(f.GapCorrelationIndex(), 0);

  // A decimal comma reaches the file as a point.
  f.W_IndoorconvCoeff->setText(QStringLiteral("4,2"));
  f.Save_Click();
  EXPECT_FALSE(Insident_angle::IsLoaded());
  const auto lines = readLines(projectFile());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "6, 4.2"), lines.end());
}

// Each case starts from the defaults and changes one box, so a refusal can come from that box
// alone. The test language table gives text n as "t" and n, which is why the messages read "t625
// t628(0, 90)".
TEST_F(BoundaryDialogsTest, BoundaryConditionChecks) {
  struct Case {
    const char* box;
    const char* text;
    bool comma;
    const char* message;  // nullptr: Save passes
  };
  // The limits themselves pass and the next value outside fails: 90 and 91, 1000 and 1001, -50 and
  // -51. Angle, irradiance and temperature boxes take whole numbers only, so 4.5 fails although it
  // lies in range.
  const Case cases[] = {
      {"SunHeight", "90", false, nullptr},
      {"SunHeight", "91", false, "t625 t628(0, 90)"},
      {"SunHeight", "-5", false, "t625 t628(0, 90)"},
      {"SunHeight", "4.5", false, "t625 t628(0, 90)"},
      {"W_DIrect_Solar_Irr", "0", false, "t635 t628( 1, 1000)"},
      {"W_DIrect_Solar_Irr", "1", false, nullptr},
      {"W_DIrect_Solar_Irr", "1000", false, nullptr},
      {"W_DIrect_Solar_Irr", "1001", false, "t635 t628( 1, 1000)"},
      {"W_DIrect_Solar_Irr", "50.5", false, "t635 t628( 1, 1000)"},
      {"W_Outdoortemp", "-50", false, nullptr},
      {"S_Outdoortemp", "50", false, nullptr},
      {"W_Outdoortemp", "-51", false, "t276 t628(-50, 50)"},
      {"S_Outdoortemp", "-", false, "t276 t628(-50, 50)"},
      {"W_Indoortemp", "-1", false, "t634 t628( 0, 50)"},
      {"W_OutdoorconvCoeff", "0.5", false, "t632 t636( 1, 50)"},
      {"S_OutdoorconvCoeff", "50", false, nullptr},
      {"W_IndoorconvCoeff", "1", false, nullptr},
      {"S_IndoorconvCoeff", "10", false, nullptr},
      {"S_IndoorconvCoeff", "10.5", false, "t633 t636( 1, 10)"},
      {"W_IndoorconvCoeff", "3,6", false, "t633 t636( 1, 10)"},  // a comma in a point locale
      {"W_IndoorconvCoeff", "3.6", true, "t633 t636( 1, 10)"},   // a point in a comma locale
      {"W_IndoorconvCoeff", "3,6", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.text);
    // The locale is set before Load because the form formats and parses its boxes with it. The
    // point locale is set explicitly too, since an earlier case may have left the comma one.
    if (c.comma) useCommaLocale();
    else usePointLocale();
    writeDefaults();
    Insident_angle& f = Insident_angle::Load();
    f.Command1_Click();
    box(f, c.box)->setText(QString::fromLatin1(c.text));
    // The answer has to be queued before Save, which raises the message box inside the call.
    if (c.message) script().answerMessage(Dialogs::vbOK);
    f.Save_Click();
    if (c.message) {
      EXPECT_EQ(script().shown().back().prompt, QString::fromLatin1(c.message));
      EXPECT_EQ(script().shown().back().title, t(111));
      EXPECT_TRUE(Insident_angle::IsLoaded());
      EXPECT_EQ(readRaw(projectFile()), DllInput::DefaultFileText());  // nothing written
    } else {
      EXPECT_FALSE(Insident_angle::IsLoaded());
    }
    // A refused form is still loaded at this point and must go before the next case writes its
    // file and loads again.
    reopen();
  }
}

TEST_F(BoundaryDialogsTest, BoundarySaveKeepsOtherLinesInOrderAndCopiesTheFileIntoTheCase) {
  // Save drops the lines with keys 1..200, "12, 7" included although no box shows key 12. The
  // other lines keep their order, and the new block goes behind them.
  const std::vector<std::string> before = {"#",        "# Altitude of the sun - Parameter number 1 default value is 0",
                                           "1, 10",    "201, 40",
                                           "12, 7",    "5, 9 # kept: it holds a comment mark",
                                           "214, 80",  "301, 1"};
  writeRaw(projectFile(), crlf(before));
  // This content must vanish completely: the case file is overwritten with a copy, not merged.
  writeRaw(caseFile(), "old\r\n");
  Insident_angle& f = Insident_angle::Load();
  EXPECT_EQ(f.SunHeight->text(), QStringLiteral("10"));
  f.Command1_Click();
  f.W_Outdoortemp->setText(QStringLiteral("-5"));
  // Text that matches no entry leaves the combo box without a selection, and the file then gets
  // index -1.
  f.Comb_GapConvCorr->setEditText(QStringLiteral("typed, not an entry"));
  f.Save_Click();

  std::vector<std::string> expected = {before[0], before[1], "201, 40", before[5], "214, 80", "301, 1"};
  for (std::string line : kBoundaryLines) {
    // The blank after the comma stands in the place of the sign, so 0 is written as "3, 0" and -5
    // as "3,-5". The same holds for the -1 of key 101.
    if (line == "3, 0") line = "3,-5";
    if (line == "101, 0") line = "101,-1";
    expected.push_back(line);
  }
  EXPECT_EQ(readLines(projectFile()), expected);
  EXPECT_EQ(readRaw(caseFile()), readRaw(projectFile()));
  EXPECT_EQ(readRaw(projectFile()).find('\n') - 1, readRaw(projectFile()).find('\r'));  // CR LF lines

  // A second Save keeps that order. The kept line with its comment mark is
  // a comment to every reader, so key 5 loads the value just saved, the one
  // the window-property calculation uses.
  reopen();
  Insident_angle& again = Insident_angle::Load();
  EXPECT_EQ(again.W_OutdoorconvCoeff->text(), QStringLiteral("20"));
  // Nothing was edited, so this also shows that "101,-1" survives loading and saving.
  again.Save_Click();
  EXPECT_EQ(readLines(projectFile()), expected);
}

TEST_F(BoundaryDialogsTest, CancelLeavesBothFilesUntouched) {
  writeDefaults();
  // The text differs from the project file, so a copy made by either Cancel would show up as well.
  writeRaw(caseFile(), "case copy\r\n");
  Insident_angle& f = Insident_angle::Load();
  f.SunHeight->setText(QStringLiteral("30"));
  f.Cancel_Click();
  INside_surfaces& s = INside_surfaces::Load();
  s.R_I[0]->setText(QStringLiteral("55"));
  s.CAncel_Click();
  EXPECT_FALSE(Insident_angle::IsLoaded());
  EXPECT_FALSE(INside_surfaces::IsLoaded());
  EXPECT_EQ(readRaw(projectFile()), DllInput::DefaultFileText());
  EXPECT_EQ(readRaw(caseFile()), "case copy\r\n");
}

TEST_F(BoundaryDialogsTest, SurfaceParametersLoadRoundedDownAndOkRewritesTheirKeysOnly) {
  // Key 250 lies in 201..300 but has no box; OK removes its line all the same. Keys 1, 6, 101 and
  // 301 belong to others and stay.
  const std::vector<std::string> before = {"#",      "1, 0",           "6, 3.6", "203, 45.7",
                                           "250, 1", "207, 12 # kept", "301, 5", "101, 0"};
  writeRaw(projectFile(), crlf(before));
  INside_surfaces& f = INside_surfaces::Load();
  EXPECT_EQ(f.windowTitle(), t(647));
  EXPECT_EQ(f.R_I[1]->text(), QStringLiteral("45"));
  EXPECT_EQ(f.R_I[3]->text(), QStringLiteral("0"));   // a noted line is a comment: no line gives the key
  EXPECT_EQ(f.E_O[2]->text(), QStringLiteral("0"));   // no line: the check then refuses it

  // The first OK meets an emissivity of 0, below its minimum of 1, so the form stays open until
  // the defaults fill every box.
  script().answerMessage(Dialogs::vbOK, t(648));
  f.Ok_Click();
  EXPECT_TRUE(INside_surfaces::IsLoaded());
  f.Default_Click();
  EXPECT_EQ(f.R_O[2]->text(), QStringLiteral("30"));
  EXPECT_EQ(f.E_I[0]->text(), QStringLiteral("87"));
  f.R_I[1]->setText(QStringLiteral("45"));
  f.Ok_Click();
  EXPECT_FALSE(INside_surfaces::IsLoaded());

  std::vector<std::string> expected = {"#", "1, 0", "6, 3.6", "207, 12 # kept", "301, 5", "101, 0"};
  // Odd keys are reflectances with default 30, even keys emissivities with default 87. Key 203
  // carries the 45 typed above.
  for (int key = 201; key <= 214; ++key)
    expected.push_back(std::to_string(key) + ", " + (key == 203 ? "45" : key % 2 ? "30" : "87"));
  EXPECT_EQ(readLines(projectFile()), expected);
  EXPECT_EQ(readRaw(caseFile()), readRaw(projectFile()));
}

TEST_F(BoundaryDialogsTest, SurfaceParameterChecks) {
  struct Case {
    int index;  // into the boxes in key order: even reflectance, odd emissivity
    const char* text;
    bool passes;
  };
  // Zero separates the two kinds: it passes as a reflectance (index 0) and fails as an emissivity
  // (index 1). Fractions, negative numbers and an empty box fail as well.
  const Case cases[] = {
      {0, "0", true},    {8, "100", true},   {12, "101", false}, {1, "0", false},  {3, "1", true},
      {13, "100", true}, {2, "5.5", false},  {5, "5,5", false},  {4, "-5", false}, {6, "", false},
  };
  writeDefaults();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + c.text);
    INside_surfaces& f = INside_surfaces::Load();
    f.BoxesInKeyOrder()[static_cast<std::size_t>(c.index)]->setText(QString::fromLatin1(c.text));
    const bool emissivity = c.index % 2 == 1;
    if (!c.passes) script().answerMessage(Dialogs::vbOK);
    f.Ok_Click();
    EXPECT_EQ(INside_surfaces::IsLoaded(), !c.passes);
    if (!c.passes) {
      // The blank after the bracket in "( 1, 100)" belongs to the expected text; the reflectance
      // message has none.
      EXPECT_EQ(script().shown().back().prompt, emissivity ? t(648) + " " + t(628) + "( 1, 100)"
                                                           : t(1101) + " " + t(628) + "(0, 100)");
      EXPECT_EQ(script().shown().back().title, t(111));
    }
    reopen();
    // A passing OK has rewritten the file, so the defaults are put back for the next case.
    writeDefaults();
  }
}
