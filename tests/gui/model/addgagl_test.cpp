// The window-layer dialog AddGaGl writing into the window-type form's grid.
#include "model/addgagl.h"
#include "model/windtypes.h"

#include "foundation/dialogs.h"
#include "foundation/flexgrid.h"
#include "glazing_dialog_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

using testenv::writeRaw;

namespace {

// One glass record of Glasstp.INP: the header line and three angle lines.
std::string glass(const std::string& name, int dataType) {
  // Twelve tabs make a line of empty angle values. These tests need the names and data types and
  // no optical data.
  const std::string angles = std::string(12, '\t') + "\r\n";
  // The data type is the fourth tab-separated field of the header, after the name and two numbers.
  return name + "\t84\t84\t" + std::to_string(dataType) + "\t84\t8\t8\t0\t\r\n" + angles + angles + angles;
}

}  // namespace

// The grid of the window-type form is the shared state: odd rows 1 to 9 hold panes, the even rows
// between them the gaps. Column 0 is the pane number, 1 the glass, 2 the gas, 3 the width and 4
// whether the pane is reversed. A test fills the grid with setPanes, opens the dialog for one
// operation, fills it in, presses a button and compares rows() and PaneCount.
class AddGaGlTest : public GlazingDialogTest {
 protected:
  // The libraries are written before the form loads. Smart_8 has data type 5, which the dialog
  // treats as switchable; Float_4 and Low.E, with types 3 and 1, are ordinary glasses.
  void SetUp() override {
    GlazingDialogTest::SetUp();
    writeRaw(project() / "Glasstp.INP", glass("Float_4", 3) + glass("Low.E", 1) + glass("Smart_8", 5));
    writeRaw(project() / "Gastp.INP", "Air\t0.024\t\r\nArgon\t0.016\t\r\n");
    // The window-type form is only the grid's owner here: its loading does
    // not reach the property calculation.
    previousWriter_ = Wind_Types::WriteWindowLibrary;
    // Replaced before Load, since loading calls it. The member is static, so TearDown has to put
    // the old function back for other tests.
    Wind_Types::WriteWindowLibrary = [] {
      Wind_Types::WindowLibraryOutcome outcome;
      outcome.written = false;
      outcome.panelessType = true;
      return outcome;
    };
    Wind_Types::Load();
    clearGrid();
  }
  void TearDown() override {
    // The dialog is unloaded before the form whose grid it writes to. The pane count and position
    // code are statics and are set back by hand.
    AddGaGl::Unload();
    Wind_Types::Unload();
    Wind_Types::PaneCount = 0;
    Wind_Types::LayerPositionCode = 0;
    Wind_Types::WriteWindowLibrary = previousWriter_;
    GlazingDialogTest::TearDown();
  }
  std::function<Wind_Types::WindowLibraryOutcome()> previousWriter_;

  FlexGrid& grid() { return *Wind_Types::Loaded()->Grid1; }
  void clearGrid() {
    // Nine rows are five panes and the four gaps between them. Row 0 is left alone.
    for (int r = 1; r <= 9; ++r)
      for (int c = 0; c < 5; ++c) grid().setTextMatrix(r, c, QString());
    Wind_Types::PaneCount = 0;
  }
  // Panes "glass" with gaps "gas/width" between them, as the form shows them.
  void setPanes(const std::vector<std::string>& glasses, const std::vector<std::pair<std::string, std::string>>& gaps) {
    // Pane k, counted from 0, goes to row 2k + 1 and the gap after it to row 2k + 2: three panes
    // fill rows 1, 3 and 5, with gaps in rows 2 and 4.
    clearGrid();
    for (std::size_t k = 0; k < glasses.size(); ++k) {
      const int row = 2 * static_cast<int>(k) + 1;
      grid().setTextMatrix(row, 0, QString::number(k + 1));
      grid().setTextMatrix(row, 1, QString::fromStdString(glasses[k]));
      grid().setTextMatrix(row, 4, QStringLiteral("No"));
    }
    for (std::size_t k = 0; k < gaps.size(); ++k) {
      grid().setTextMatrix(2 * static_cast<int>(k) + 2, 2, QString::fromStdString(gaps[k].first));
      grid().setTextMatrix(2 * static_cast<int>(k) + 2, 3, QString::fromStdString(gaps[k].second));
    }
    // The count must agree with the rows, because the dialog uses it to tell an empty type from
    // one that has panes.
    Wind_Types::PaneCount = static_cast<int>(glasses.size());
  }
  // Rows 1..9 as "col0|col1|col2|col3|col4".
  std::vector<std::string> rows() {
    // Element 0 is grid row 1, so rows()[1] is the first gap and rows()[2] the second pane.
    std::vector<std::string> out;
    for (int r = 1; r <= 9; ++r) {
      QString line;
      for (int c = 0; c < 5; ++c) line += (c ? QStringLiteral("|") : QString()) + grid().TextMatrix(r, c);
      out.push_back(line.toStdString());
    }
    return out;
  }
  // Loads the dialog for an operation as the window-type form does.
  AddGaGl& open(int captionText, int code, int currentRow = 1) {
    grid().setRow(currentRow);
    AddGaGl& d = AddGaGl::Load();
    d.SetModeCaption(t(captionText));
    Wind_Types::LayerPositionCode = code;
    return d;
  }
  static void fill(AddGaGl& d, const QString& glass, const QString& gas, const QString& width, bool reversed = false) {
    // findText gives -1 for a name that is not listed, which leaves no glass chosen; an empty name
    // is used for that. The gas is set as edited text, so a test can enter a gas the list does not
    // hold.
    d.Combo1->setCurrentIndex(d.Combo1->findText(glass));
    d.Combo2->setEditText(gas);
    d.Text1->setText(width);
    d.Check1->setChecked(reversed);
  }
};

TEST_F(AddGaGlTest, LoadingListsTheLibrariesAndTheCheckBoxDrivesItsLabel) {
  AddGaGl& d = open(147, 101);
  ASSERT_EQ(d.Combo1->count(), 3);
  EXPECT_EQ(d.Combo1->itemText(1), QStringLiteral("Low.E"));
  ASSERT_EQ(d.Combo2->count(), 2);
  EXPECT_EQ(d.Combo2->itemText(1), QStringLiteral("Argon"));
  EXPECT_EQ(d.Label3->text(), t(133) + QStringLiteral("(mm)"));
  EXPECT_EQ(d.Label5->text(), t(150));
  EXPECT_FALSE(d.Check1->isChecked());
  // The label follows the check box by itself: its text comes with the tick and is emptied, and
  // the label hidden, when the tick goes.
  d.Check1->setChecked(true);
  EXPECT_EQ(d.Label5->text(), QStringLiteral("(Reversed coating) "));
  d.Check1->setChecked(false);
  EXPECT_TRUE(d.Label5->text().isEmpty());
  EXPECT_TRUE(d.Label5->isHidden());

  // A caption given before loading is taken at the load.
  AddGaGl::Unload();
  // Set while no dialog exists. Load takes it over as the title and empties it, so that it does
  // not reach the next dialog.
  AddGaGl::PendingCaption = t(152);
  EXPECT_EQ(AddGaGl::Load().windowTitle(), t(152));
  EXPECT_TRUE(AddGaGl::PendingCaption.isEmpty());
}

TEST_F(AddGaGlTest, TheGapWidthMustBeANumberFromOneTenthToAThousand) {
  struct Case {
    const char* width;
    bool comma;
    bool passes;
  };
  // Both limits belong to the range: 0.1 and 1000 pass, 0.09 and 1000.5 do not. 1E2 is read as
  // 100, but a small e is refused. The comma passes under the comma locale alone, and 0,09 fails
  // there for its value, not its form.
  const Case cases[] = {
      {"0.1", false, true},  {"1000", false, true},  {"1E2", false, true},   {"0.09", false, false},
      {"1000.5", false, false}, {"", false, false},  {"-", false, false},    {"12mm", false, false},
      {"12,5", false, false}, {"1e2", false, false}, {"--1", false, false},
      {"12-3", false, false}, {"1.2.3", false, false}, {"5E", false, false},  // no number the engines can read
      {"12,5", true, true},   // the comma the grid shows in a comma locale
      {"0,09", true, false},
  };
  // One pane is already there, so code 103 adds a second one with a gap and the width is checked.
  // In an empty type it would not be.
  setPanes({"Float_4"}, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    if (c.comma) useCommaLocale();
    else usePointLocale();
    AddGaGl& d = open(147, 103);
    fill(d, QStringLiteral("Float_4"), QStringLiteral("Air"), QString::fromLatin1(c.width));
    if (!c.passes) script().answerMessage(Dialogs::vbOK);
    EXPECT_EQ(d.CheckInput(), c.passes);
    if (!c.passes) {
      // The message shows the lower limit with the user's own decimal sign; the upper limit has no
      // decimals.
      const QString lower = c.comma ? QStringLiteral("0,1") : QStringLiteral("0.1");
      EXPECT_EQ(script().shown().back().prompt, t(133) + " " + t(161) + " (" + lower + " - 1000)\r");
      EXPECT_EQ(script().shown().back().title, t(147));
    }
    AddGaGl::Unload();
    // Lets a dialog waiting for deletion go before the next row loads a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(AddGaGlTest, MissingWidthAndGlassGiveOneMessageOfTwoLines) {
  setPanes({"Float_4"}, {});
  AddGaGl& d = open(147, 103);
  fill(d, QString(), QStringLiteral("Air"), QString());
  script().answerMessage(Dialogs::vbOK);
  d.Command1_Click();
  // The faults are collected into one box, the width first and the missing glass second, each line
  // closed by a carriage return.
  EXPECT_EQ(script().shown().back().prompt, t(133) + " " + t(161) + " (0.1 - 1000)\r" + t(262) + "\r");
  EXPECT_TRUE(AddGaGl::IsLoaded());  // the dialog stays open
  EXPECT_EQ(Wind_Types::PaneCount, 1);
}

TEST_F(AddGaGlTest, ATypedGasNameMustBeOneWord) {
  setPanes({"Float_4"}, {});
  AddGaGl& d = open(147, 103);
  // The blank is what is refused here; the message is another one than for a gas that is merely
  // unknown.
  fill(d, QStringLiteral("Float_4"), QStringLiteral("Ar gon"), QStringLiteral("12"));
  script().answerMessage(Dialogs::vbOK, QStringLiteral("The gas name must not contain a blank"));
  d.Command1_Click();
  EXPECT_TRUE(AddGaGl::IsLoaded());
  EXPECT_EQ(Wind_Types::PaneCount, 1);
}

TEST_F(AddGaGlTest, ATypedGasMustBeInTheGasLibrary) {
  // Compared as the engines compare names: case does not count, a name
  // beyond the library's differs.
  const struct {
    // "Argon_" begins with a library name and still fails, so the whole name is compared and not
    // just its start.
    const char* gas;
    bool accepted;
  } cases[] = {{"Krypton", false}, {"Argon_", false}, {"aRgOn", true}, {"AIR", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gas);
    setPanes({"Float_4"}, {});
    AddGaGl& d = open(147, 103);
    fill(d, QStringLiteral("Float_4"), QString::fromLatin1(c.gas), QStringLiteral("12"));
    if (!c.accepted)
      script().answerMessage(Dialogs::vbOK,
                             QStringLiteral("The gas \"%1\" is not in the gas library").arg(QString::fromLatin1(c.gas)));
    d.Command1_Click();
    ASSERT_TRUE(script().allAnswered());
    EXPECT_EQ(AddGaGl::IsLoaded(), !c.accepted);
    // An accepted gas lets the second pane in, so the count goes from 1 to 2; a refused one leaves
    // the dialog open and the type as it was.
    EXPECT_EQ(Wind_Types::PaneCount, c.accepted ? 2 : 1);
    AddGaGl::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(AddGaGlTest, AddingPanes) {
  // Must come before the second pane, whose width is typed as 12.5 and has to appear in the grid
  // as 12,5.
  useCommaLocale();
  // The first pane of an empty type has no gap: gas and width are not checked.
  AddGaGl& first = open(147, 101);
  fill(first, QStringLiteral("Low.E"), QString(), QString(), true);
  // Switched off by hand to see what the dialog does with it: with one pane it stays off, and with
  // the second pane it is switched on.
  Wind_Types::Loaded()->Command8->setEnabled(false);
  first.Command1_Click();
  EXPECT_FALSE(AddGaGl::IsLoaded());
  EXPECT_EQ(Wind_Types::PaneCount, 1);
  EXPECT_EQ(rows()[0], "1|Low.E|||Yes");  // the point of the name stays
  // Gas and width were left empty, and no gap row may appear below a single pane.
  EXPECT_EQ(rows()[1], "||||");
  EXPECT_FALSE(Wind_Types::Loaded()->Command8->isEnabled());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // The second brings its gap; the width shows the user's comma.
  AddGaGl& second = open(147, 103);
  fill(second, QStringLiteral("Float_4"), QStringLiteral("ARGON"), QStringLiteral("12.5"));
  second.Command1_Click();
  EXPECT_EQ(Wind_Types::PaneCount, 2);
  EXPECT_EQ(rows()[1], "||Argon|12,5|");  // a typed gas takes the library's spelling
  EXPECT_EQ(rows()[2], "2|Float_4|||No");
  EXPECT_TRUE(Wind_Types::Loaded()->Command8->isEnabled());
}

TEST_F(AddGaGlTest, InsertingMovesTheLaterPanesAndTheirOuterGaps) {
  struct Case {
    const char* what;
    int currentRow;
    std::vector<std::string> expected;
  };
  // A new pane takes the current row and later panes move down by two. In front of pane 1 the new
  // gap lies behind the new pane, since nothing lies outside pane 1. In front of pane 3 the new
  // gap, Air 9, goes between pane 2 and the new pane, and the old gap, Air 16, moves down with the
  // old pane 3.
  const Case cases[] = {
      {"in front of pane 1", 1,
       {"1|Low.E|||No", "||Air|9|", "2|Float_4|||No", "||Argon|12|", "3|Float_4|||No", "||Air|16|",
        "4|Smart_x|||No", "||||", "||||"}},
      {"in front of pane 3", 5,
       {"1|Float_4|||No", "||Argon|12|", "2|Float_4|||No", "||Air|9|", "3|Low.E|||No", "||Air|16|",
        "4|Smart_x|||No", "||||", "||||"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Smart_x is not in the glass list, so it has no data type.
    setPanes({"Float_4", "Float_4", "Smart_x"}, {{"Argon", "12"}, {"Air", "16"}});
    AddGaGl& d = open(152, 200 + c.currentRow, c.currentRow);
    fill(d, QStringLiteral("Low.E"), QStringLiteral("Air"), QStringLiteral("9"));
    d.Command1_Click();
    EXPECT_EQ(Wind_Types::PaneCount, 4);
    EXPECT_EQ(rows(), c.expected);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(AddGaGlTest, EditingAPaneRewritesItAndTheGapOutsideIt) {
  setPanes({"Float_4", "Float_4"}, {{"Argon", "12"}});
  // Pane 1 has no gap: only row 1 changes, gas and width are not checked.
  AddGaGl& first = open(153, 301, 1);
  // The width "oops" would be refused if it were checked, so the OK going through proves that it
  // is not looked at for pane 1.
  fill(first, QStringLiteral("Low.E"), QString(), QStringLiteral("oops"), true);
  first.Command1_Click();
  EXPECT_EQ(rows()[0], "1|Low.E|||Yes");
  EXPECT_EQ(rows()[1], "||Argon|12|");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Pane 2 is in row 3 and its outer gap in row 2, so both rows are rewritten while pane 1 keeps
  // what it has.
  AddGaGl& second = open(153, 303, 3);
  fill(second, QStringLiteral("Float_4"), QStringLiteral("Air"), QStringLiteral("15"));
  second.Command1_Click();
  EXPECT_EQ(rows()[1], "||Air|15|");
  EXPECT_EQ(rows()[2], "2|Float_4|||No");
  EXPECT_EQ(Wind_Types::PaneCount, 2);
  EXPECT_TRUE(Wind_Types::Loaded()->Command8->isEnabled());
}

// CheckSmartGlass returns 0 if the choice is allowed, 1 if the type would have two switchable
// glasses and 2 if its single one would not be pane 1.
TEST_F(AddGaGlTest, AtMostOneSwitchableGlassAndOnlyAsPaneOne) {
  struct Case {
    const char* what;
    std::vector<std::string> panes;
    int caption, code, row;
    const char* glass;
    int expected;
  };
  // The answer is about the type as it would be afterwards. An ordinary glass inserted before a
  // smart pane 1 pushes that pane to place 2, so it gives 2. A second smart glass gives 1 even
  // where it would also be in the wrong place. Editing the smart pane itself gives 0, because the
  // pane being replaced does not count.
  const Case cases[] = {
      {"empty type: smart first pane", {}, 147, 101, 1, "Smart_8", 0},
      {"add smart behind ordinary", {"Float_4"}, 147, 103, 1, "Smart_8", 2},
      {"add smart to a smart type", {"Smart_8"}, 147, 103, 1, "Smart_8", 1},
      {"add ordinary to a smart type", {"Smart_8"}, 147, 103, 1, "Float_4", 0},
      {"insert ordinary before smart pane 1", {"Smart_8", "Float_4"}, 152, 201, 1, "Float_4", 2},
      {"insert smart before smart pane 1", {"Smart_8", "Float_4"}, 152, 201, 1, "Smart_8", 1},
      {"insert smart before pane 1", {"Float_4", "Float_4"}, 152, 201, 1, "Smart_8", 0},
      {"insert smart before pane 2", {"Float_4", "Float_4"}, 152, 203, 3, "Smart_8", 2},
      {"edit the smart pane keeping it smart", {"Smart_8", "Float_4"}, 153, 301, 1, "Smart_8", 0},
      {"edit pane 2 into a second smart", {"Smart_8", "Float_4"}, 153, 303, 3, "Smart_8", 1},
      {"edit pane 2 into smart", {"Float_4", "Float_4"}, 153, 303, 3, "Smart_8", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<std::string, std::string>> gaps;
    // Starts at 1 because there is one gap fewer than panes; no panes or a single pane gives none.
    for (std::size_t k = 1; k < c.panes.size(); ++k) gaps.emplace_back("Air", "12");
    setPanes(c.panes, gaps);
    AddGaGl& d = open(c.caption, c.code, c.row);
    fill(d, QString::fromLatin1(c.glass), QStringLiteral("Air"), QStringLiteral("12"));
    EXPECT_EQ(d.CheckSmartGlass(), c.expected);
    if (c.expected != 0) {
      // Text 434 belongs to result 1 and text 435 to result 2. CheckInput has to turn the result
      // into that message and refuse the input.
      script().answerMessage(Dialogs::vbOK, t(c.expected == 1 ? 434 : 435));
      EXPECT_FALSE(d.CheckInput());
    }
    AddGaGl::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(AddGaGlTest, CancelAndAnUnknownCaptionWriteNothing) {
  setPanes({"Float_4"}, {});
  // A copy of all nine rows, so that a stray write to an empty row would be noticed too.
  const auto before = rows();
  AddGaGl& d = open(147, 103);
  fill(d, QStringLiteral("Float_4"), QStringLiteral("Air"), QStringLiteral("12"));
  d.Command2_Click();
  EXPECT_FALSE(AddGaGl::IsLoaded());
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(Wind_Types::PaneCount, 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  AddGaGl& other = open(147, 103);
  // The code is still a valid 103 and the input is complete, so the caption alone keeps the OK
  // from writing: it must be one of the texts the dialog knows.
  other.SetModeCaption(QStringLiteral("something else"));
  fill(other, QStringLiteral("Float_4"), QStringLiteral("Air"), QStringLiteral("12"));
  other.Command1_Click();
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(Wind_Types::PaneCount, 1);
}
