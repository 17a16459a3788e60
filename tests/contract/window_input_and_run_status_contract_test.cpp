// DLLInput.dat from the boundary-condition form into the window-properties
// library's own reader, and THERMAL.INP from the forms' marks into the
// calculation form's engine cells.
#include "glazeprops/dllinput.h"

#include "../gui/run/caseform_fixture.h"

#include "foundation/casestore.h"
#include "foundation/dllinput.h"
#include "model/insident_angle.h"
#include "platform/vbnum.h"
#include "run/thermload.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

namespace fs = std::filesystem;

// Both forms are reached through static Load and Unload, so a test that stops at a failed ASSERT
// leaves its form loaded. TearDown unloads them before the base fixture cleans up, so the next
// test starts without them.
class WindowInputContract : public CaseFormTest {
 protected:
  void TearDown() override {
    Insident_angle::Unload();
    ThermLoad::Unload();
    CaseFormTest::TearDown();
  }
  fs::path projectFile() const { return fs::path(TORVE1::ProjectPath) / DllInput::kFileName; }
};

// A bound as the boundary-condition form's message writes it.
QString bound(double value) {
  // The cast drops decimals, so this fits whole bounds only. A bound that is not negative gets a
  // blank where the minus sign would stand: 50 gives " 50", -50 gives "-50".
  const int v = static_cast<int>(value);
  return v < 0 ? QString::number(v) : QStringLiteral(" ") + QString::number(v);
}

// ------------------------------------------------------------ DLLInput.dat

TEST_F(WindowInputContract, BoundaryConditionsReachTheWindowPropertiesReaderAsTyped) {
  struct Box {
    const char* name;
    int key;
  };
  const Box boxes[] = {{"SunHeight", 1},           {"W_DIrect_Solar_Irr", 2}, {"W_Outdoortemp", 3},
                       {"W_Indoortemp", 4},        {"W_OutdoorconvCoeff", 5}, {"W_IndoorconvCoeff", 6},
                       {"S_Outdoortemp", 23},      {"S_Indoortemp", 24},      {"S_OutdoorconvCoeff", 25},
                       {"S_IndoorconvCoeff", 26}};
  for (const Box& b : boxes) {
    // The result is dereferenced unchecked, so each key in the table above must be one that
    // ParameterOf knows.
    const DllInput::Parameter& p = *DllInput::ParameterOf(b.key);
    const std::string low = vb::NumberText(p.low), high = vb::NumberText(p.high);
    struct Case {
      std::string text;
      bool accepted;
    };
    // The texts are derived from the parameter's own limits: both limits are accepted, one step
    // beyond either is refused. For key 3, from -50 to 50, that gives -50 and 50 against -51 and
    // 51.
    std::vector<Case> cases = {{low, true},
                               {high, true},
                               {vb::NumberText(p.low - 1), false},
                               {vb::NumberText(p.high + 1), false},
                               {"", false},
                               {"-", false}};
    // Decimals: only the coefficients take them.
    cases.push_back({vb::NumberText(p.low) + ".5", !p.whole});
    if (p.low < 0) cases.push_back({"-1", true});
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(b.name) + " \"" + c.text + "\"");
      // Each case starts from the default file, so a refused save can be checked as leaving it
      // unchanged and an accepted one is not affected by the case before.
      testenv::writeRaw(projectFile(), DllInput::DefaultFileText());
      Insident_angle& form = Insident_angle::Load();
      QLineEdit* box = form.findChild<QLineEdit*>(QString::fromLatin1(b.name));
      box->setText(QString::fromStdString(c.text));
      if (box->text() != QString::fromStdString(c.text)) {
        // The box's input mask took nothing of it: refused as it is typed.
        EXPECT_FALSE(c.accepted);
        Insident_angle::Unload();
        continue;
      }
      // The answer must be queued before Save_Click, because the message comes up inside that
      // call. The allAnswered check afterwards then proves that the refusal was really shown.
      if (!c.accepted) script().answerMessage(Dialogs::vbOK);
      form.Save_Click();
      ASSERT_TRUE(script().allAnswered());
      // The expected range follows the message's blanks: key 6, from 1 to 10, ends in "( 1, 10)"
      // and key 3 in "(-50, 50)". Key 1 is the exception, its lower bound being a plain 0 without
      // the blank.
      if (!c.accepted) {
        // The range in the message; nothing written.
        const QString range = QStringLiteral("(") + (b.key == 1 ? QStringLiteral("0") : bound(p.low)) +
                              QStringLiteral(",") + bound(p.high) + QStringLiteral(")");
        EXPECT_TRUE(script().shown().back().prompt.endsWith(range)) << script().shown().back().prompt.toStdString();
        EXPECT_EQ(testenv::readRaw(projectFile()), DllInput::DefaultFileText());
        Insident_angle::Unload();
        continue;
      }
      // An accepted save closes the form itself, so this path needs no Unload, unlike the two
      // refused ones.
      ASSERT_FALSE(Insident_angle::IsLoaded());
      fortio::Units units;
      const glazeprops::DllInputLines lines = glazeprops::read_dllinput_lines(units, TORVE1::ProjectPath);
      // The library's reader returns single precision, so the typed value is narrowed the same way
      // and can be compared exactly. The front end's reader below is compared in double.
      EXPECT_EQ(glazeprops::dllinput_value(lines, b.key), static_cast<float>(vb::Val(c.text)));
      // The front end's own reader sees the same value and no problem.
      const DllInput::Contents read = DllInput::Read(TORVE1::ProjectPath);
      EXPECT_TRUE(read.problems.empty()) << read.describe();
      EXPECT_EQ(read.value(b.key), vb::Val(c.text));
    }
  }
  // The gap-convection correlation: every entry of the list (named here,
  // as the language table names them), and no entry (-1).
  Insident_angle& form = Insident_angle::Load();
  const int entries = form.Comb_GapConvCorr->count();
  Insident_angle::Unload();
  // The file stores the zero-based list index, so the highest allowed value plus one must equal
  // the number of entries. Otherwise the form could offer an entry that is out of range, or lack
  // one that is allowed.
  ASSERT_EQ(entries, static_cast<int>(DllInput::ParameterOf(101)->high) + 1);
  for (int index = -1; index < entries; ++index) {
    testenv::writeRaw(projectFile(), DllInput::DefaultFileText());
    Insident_angle& f = Insident_angle::Load();
    for (int i = 0; i < entries; ++i) f.Comb_GapConvCorr->setItemText(i, QStringLiteral("correlation %1").arg(i));
    f.Comb_GapConvCorr->setCurrentIndex(index);
    f.Save_Click();
    fortio::Units units;
    EXPECT_EQ(glazeprops::dllinput_value(glazeprops::read_dllinput_lines(units, TORVE1::ProjectPath), 101),
              static_cast<float>(index));
    EXPECT_EQ(DllInput::Read(TORVE1::ProjectPath).value(101), index);
  }
}

TEST_F(WindowInputContract, TheFrontEndsReaderRefusesAValueOutsideItsKeysRange) {
  struct Case {
    const char* line;
    const char* problem;  // after "DLLInput.dat line 2: "
    double read;
  };
  // A refused value is replaced by the key's default and reported. "6,3,6" splits into key 6 and
  // 3,6, read as 3.6; that is also the key's default, so only the empty problem list shows that
  // the value was taken from the line.
  const Case cases[] = {
      {"2, NaN", "the value of key 2 \"NaN\" is not a number from 1 to 1000; the default 500 is used", 500},
      {"6, 1e400", "the value of key 6 \"1e400\" is not a number from 1 to 10; the default 3.6 is used", 3.6},
      {"201, 101", "the value of key 201 \"101\" is not a number from 0 to 100; the default 30 is used", 30},
      {"3, -51", "the value of key 3 \"-51\" is not a number from -50 to 50; the default 0 is used", 0},
      {"6,3,6", nullptr, 3.6},  // a decimal comma, as the front end has always read it
      {"1, 45.5", nullptr, 45.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The "#" line pushes the tested line to the second place, which is the line number the
    // expected messages name.
    testenv::writeRaw(projectFile(), std::string("#\r\n") + c.line + "\r\n");
    const DllInput::Contents read = DllInput::Read(TORVE1::ProjectPath);
    const int key = static_cast<int>(DllInput::LineKey(c.line));
    EXPECT_EQ(read.value(key), c.read);
    EXPECT_FLOAT_EQ(Shade::ReadDllInputParameter(key), static_cast<float>(c.read));
    if (!c.problem) {
      EXPECT_TRUE(read.problems.empty()) << read.describe();
      continue;
    }
    EXPECT_EQ(read.describe(), std::string("DLLInput.dat line 2: ") + c.problem);
  }
}

// ------------------------------------------------------------- THERMAL.INP

TEST_F(WindowInputContract, EngineMarksReachTheCalculationFormsCells) {
  testenv::writeRaw(fs::path(TORVE1::ProjectPath) / "CASES.LIB", "temporar - working case\r\n");
  // Loads the form anew on each call, so the cells come from the files as they are now, and
  // returns one character per engine column in column order. Sending the deferred deletions lets
  // the old form go before the next load.
  const auto cells = [] {
    ThermLoad& form = ThermLoad::Load();
    const int row = form.FindCaseRow("temporar");
    std::string marks;
    for (int c = ThermLoad::VaspColumn; c <= ThermLoad::VakColumn; ++c)
      marks += form.Cell(row, c) == ThermLoad::kMarked ? 'X' : '-';
    ThermLoad::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return marks;
  };
  // Position k of the flags becomes the k-th engine argument, the same order in which the cells
  // are read back, so the two strings can be compared directly.
  const auto mark = [](const std::string& flags) {
    const auto on = [&](int k) { return flags[static_cast<std::size_t>(k)] == 'X'; };
    return TORVE1::MarkModulesToRun(TORVE1::CasePath, on(0), on(1), on(2), on(3), on(4), on(5));
  };
  // Every set of engines a form can mark, from a case that has run.
  for (int set = 0; set < 64; ++set) {
    // Bit k of the set marks engine k, lowest bit first: set 5 gives "X-X---".
    std::string flags;
    for (int k = 0; k < 6; ++k) flags += (set >> k) & 1 ? 'X' : '-';
    SCOPED_TRACE(flags);
    // Marking keeps the marks already in the file, so it is reset to six dashes; otherwise marks
    // of earlier sets would show up in this one.
    testenv::writeRaw(caseFile("THERMAL.INP"), "------\r\n");
    ASSERT_TRUE(mark(flags).ok());
    EXPECT_EQ(cells(), flags);
  }
  // Files another program or an older run left: each position stays its
  // engine's, whatever stands at the others.
  struct Case {
    const char* before;  // nullptr: no file
    const char* marked;
    const char* cells;
  };
  // The expected cells join the old and new marks position by position. A short line counts as
  // unmarked beyond its end ("XX" with the sixth engine gives "XX---X"), blanks count as unmarked,
  // and a small x is no mark, so "x-----" with the second engine gives "-X----".
  const Case cases[] = {{nullptr, "X-----", "X-----"},      {"XX", "-----X", "XX---X"},
                        {"     X", "X-----", "X----X"},     {" X X X", "------", "-X-X-X"},
                        {"x-----", "-X----", "-X----"},     {"X-X-X-   ", "-----X", "X-X-XX"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before ? c.before : "(no file)") + " + " + c.marked);
    // Removing the file first makes the nullptr case really start without one, so there marking
    // has to create it.
    fs::remove(caseFile("THERMAL.INP"));
    if (c.before) testenv::writeRaw(caseFile("THERMAL.INP"), std::string(c.before) + "\r\n");
    ASSERT_TRUE(mark(c.marked).ok());
    EXPECT_EQ(cells(), c.cells);
  }
}

}  // namespace
