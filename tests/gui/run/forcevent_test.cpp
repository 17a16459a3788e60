// The forced-ventilation form: its rows, typing, the checks of flows and of
// the balance of every volume, and FORCEVEN.INP.
#include "run/forcevent.h"
#include "run/forcedflows.h"

#include "caseform_fixture.h"

#include "foundation/flexgrid.h"
#include "foundation/grid.h"

#include <QKeyEvent>
#include <QPushButton>

#include <optional>

namespace {

using testenv::writeRaw;

// Drives the forced-ventilation form against a case folder on disk and compares what it writes
// with what ForcedFlows::SetFlows writes without a form. A test writes the element pairs first,
// since loading builds the grid rows from them, then sets flows through the grid or the key
// handler and presses OK or Cancel. The results are read back from FORCEVEN.INP, THERMAL.INP and
// the recorded message boxes. Answers to boxes have to be queued before the call that shows them.
// The form is reached through static Load and Unload, so it outlives a local reference and has to
// be unloaded before another case is loaded.
class ForceVentTest : public CaseFormTest {
 protected:
  // The form goes before the base class cleans up, so a form that a refused OK or a failed check
  // left loaded does not reach the next test.
  void TearDown() override {
    ForceVent::Unload();
    CaseFormTest::TearDown();
  }
  // Two volumes: a wall between them and one to the outdoors each.
  void twoVolumes() { writeElements({{"1", "2"}, {"1", "0"}, {"2", "0"}}); }
  // No element joins 1 with 3 or 2 with the outdoors, yet the form still gives those pairs a row.
  void threeVolumes() { writeElements({{"1", "2"}, {"2", "3"}, {"1", "0"}, {"3", "0"}}); }

  // Starts at row 1 because row 0 holds the column titles.
  static std::vector<QString> column(ForceVent& form, int col) {
    std::vector<QString> cells;
    for (int r = 1; r < form.Grid1->Rows(); ++r) cells.push_back(form.Grid1->TextMatrix(r, col));
    return cells;
  }
  // The first flow goes to row 1, and rows beyond the list keep what they hold. Flows are given
  // with a point and the cell gets the user's separator. This way passes by the key handler.
  static void setFlows(ForceVent& form, const std::vector<QString>& flows) {
    for (std::size_t i = 0; i < flows.size(); ++i)
      TORVE1::SetGridCellLocal(*form.Grid1, static_cast<int>(i) + 1, ForceVent::FlowColumn, flows[i]);
  }
  // Calls the key handler directly, so neither focus nor a shown window is needed. The event
  // carries no text: the handler has just the key code and the modifiers to go by.
  static void type(ForceVent& form, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    form.Grid1_KeyDown(event);
  }
};

TEST_F(ForceVentTest, RowsFollowThePairOrderAndTakeTheStoredFlows) {
  twoVolumes();
  // Lines in another order, one for a pair the case no longer has.
  writeRaw(caseFile("FORCEVEN.INP"), "0\t2\t-15\r\n1\t3\t99\r\n1\t2\t15\r\n");
  ForceVent& form = ForceVent::Load();
  // Stored lines are matched by their pair and not by their position: -15 lands in the third row,
  // the line for 1 and 3 is dropped, and 0 -> 1, which has no line, gets 0.
  EXPECT_EQ(column(form, ForceVent::PairColumn), (std::vector<QString>{"1 -> 2", "0 -> 1", "0 -> 2"}));
  EXPECT_EQ(column(form, ForceVent::FlowColumn), (std::vector<QString>{"15", "0", "-15"}));
  EXPECT_EQ(form.Grid1->TextMatrix(0, 0), "Volumes");
  EXPECT_EQ(form.Grid1->TextMatrix(0, 1), "Flow (l/s)");
  // Filling the grid from the file does not count as a change, and the first key typed will
  // replace the loaded text instead of extending it.
  EXPECT_FALSE(form.Changed());
  EXPECT_TRUE(form.ReplaceNext());

  threeVolumes();
  ForceVent::Unload();
  ForceVent& three = ForceVent::Load();
  // For volume i the rows to the higher volumes come first, then the one from the outdoors: 1 ->
  // 2, 1 -> 3, 0 -> 1, then 2 -> 3, 0 -> 2, then 0 -> 3. Three volumes give 3 + 3 = 6 rows.
  EXPECT_EQ(column(three, ForceVent::PairColumn),
            (std::vector<QString>{"1 -> 2", "1 -> 3", "0 -> 1", "2 -> 3", "0 -> 2", "0 -> 3"}));
}

TEST_F(ForceVentTest, BalancedFlowsAreWrittenWithPointsAndMarkTheLoadEngine) {
  twoVolumes();
  TORVE1::DecimalFlag = 1;  // the user's separator is a comma
  ForceVent& form = ForceVent::Load();
  // Volume 1 takes in 30.5 from outdoors and passes it to volume 2, where the negative flow of 0
  // -> 2 carries it out again, so both volumes come to zero.
  setFlows(form, {"30.5", "30.5", "-30.5"});
  EXPECT_EQ(form.Grid1->TextMatrix(1, 1), "30,5");
  form.Command1_Click();
  EXPECT_FALSE(ForceVent::IsLoaded());
  // The grid shows a comma, but the file gets points whatever the separator setting, and its lines
  // follow the grid rows.
  EXPECT_EQ(read("FORCEVEN.INP"), "1\t2\t30.5\r\n0\t1\t30.5\r\n0\t2\t-30.5\r\n");
  EXPECT_EQ(read("THERMAL.INP"), "-----X\r\n");
}

// The net flow is what leaves minus what enters: a row a -> b counts plus for a and minus for b.
// The outdoors, volume 0, is not reported.
TEST_F(ForceVentTest, EveryUnbalancedVolumeIsReportedWithItsNetFlow) {
  struct Row {
    std::vector<std::pair<std::string, std::string>> elements;
    std::vector<QString> flows;
    QString message;  // empty: balanced
  };
  const std::vector<std::pair<std::string, std::string>> two = {{"1", "2"}, {"1", "0"}, {"2", "0"}};
  const std::vector<std::pair<std::string, std::string>> three = {{"1", "2"}, {"2", "3"}, {"1", "0"}, {"3", "0"}};
  // In the last row volume 1 gives 0.1 + 0.2 - 0.3 = 0 and stays out of the message. Volume 2 only
  // receives 0.1, so -0.1, and volume 3 gives -0.2 + 0.3 = 0.1. In the third row volume 1 loses
  // 0.4, while volume 2 gets 0.4 and sends it outdoors.
  const Row rows[] = {
      {{{"1", "0"}}, {"5"}, "Volume 1: -5\r"},  // supply air with no way out
      {two, {"10", "0", "0"}, "Volume 1: 10\rVolume 2: -10\r"},
      // Rounding each row to whole litres would call these balanced.
      {two, {"0.4", "0", "-0.4"}, "Volume 1: 0.4\r"},
      {two, {"-20", "-20", "20"}, ""},
      // Balanced to the last decimal; binary single-precision sums are not.
      {three, {"-1499.9", "4.2", "-1495.7", "0", "1499.9", "-4.2"}, ""},
      {three, {"0.1", "0.2", "0.3", "0", "0", "-0.3"}, "Volume 2: -0.1\rVolume 3: 0.1\r"},
  };
  for (const Row& r : rows) {
    writeElements(r.elements);
    ForceVent& form = ForceVent::Load();
    setFlows(form, r.flows);
    if (r.message.isEmpty()) {
      EXPECT_TRUE(form.CheckBalance()) << r.flows.front().toStdString();
    } else {
      script().answerMessage(Dialogs::vbOK);
      // Moves the selection to the last row, so that finding row 1 selected afterwards shows that
      // the check moved it. With a single flow row the two are the same.
      form.Grid1->setRow(form.Grid1->Rows() - 1);
      EXPECT_FALSE(form.CheckBalance());
      // The whole prompt is compared, so a balanced volume listed by mistake would fail here too.
      EXPECT_EQ(lastBox().prompt, r.message);
      EXPECT_EQ(lastBox().title, "NO BALANCE");
      EXPECT_EQ(form.Grid1->Row(), 1);
    }
    // Without this the next Load would not build the grid from the next row's elements.
    ForceVent::Unload();
  }
}

TEST_F(ForceVentTest, AnUnbalancedOkWritesNothingAndKeepsTheForm) {
  writeElements({{"1", "0"}});
  // The stored flow differs from the one entered below, so a write in spite of the refusal would
  // show in the file.
  writeRaw(caseFile("FORCEVEN.INP"), "0\t1\t0\r\n");
  ForceVent& form = ForceVent::Load();
  setFlows(form, {"12"});
  script().answerMessage(Dialogs::vbOK, "Volume 1: -12");
  form.Command1_Click();
  EXPECT_TRUE(ForceVent::IsLoaded());
  // A refused OK leaves both files as they were: the mark in THERMAL.INP goes together with the
  // write.
  EXPECT_EQ(read("FORCEVEN.INP"), "0\t1\t0\r\n");
  EXPECT_EQ(read("THERMAL.INP"), "------\r\n");
}

TEST_F(ForceVentTest, OnlyTheFirstWrongFlowIsReportedAndSelected) {
  twoVolumes();
  ForceVent& form = ForceVent::Load();
  // Rows 2 and 3 are both wrong, 1600 by its range and x by not being a number.
  setFlows(form, {"0", "1600", "x"});
  script().answerMessage(Dialogs::vbOK);
  form.Command1_Click();
  // One box means that the check stopped at row 2 and that the balance, which these flows could
  // not pass, was not looked at. It is an ASSERT because the lines below read the last box.
  ASSERT_EQ(script().shown().size(), 1u);
  EXPECT_EQ(lastBox().prompt, "Litres/second must be a value (-1500 - 1500, at most 2 decimals)");
  EXPECT_EQ(lastBox().title, "MESSAGE");
  EXPECT_EQ(lastBox().style, kWarningBox);
  EXPECT_EQ(form.Grid1->Row(), 2);
  EXPECT_EQ(form.Grid1->Col(), ForceVent::FlowColumn);
  // The wrong text is replaced by the next key, so the user need not delete it first.
  EXPECT_TRUE(form.ReplaceNext());
  EXPECT_TRUE(ForceVent::IsLoaded());
  EXPECT_FALSE(exists("FORCEVEN.INP"));

  // A one-volume case is checked too: no text that is no number is stored.
  writeElements({{"1", "0"}});
  ForceVent::Unload();
  ForceVent& one = ForceVent::Load();
  setFlows(one, {"abc"});
  script().answerMessage(Dialogs::vbOK, "Litres/second must be a value");
  EXPECT_FALSE(one.ValidateGrid());
  // The limit itself is allowed. ValidateGrid looks at the single values only: this flow leaves
  // volume 1 with a net of 1500 and still passes.
  setFlows(one, {"-1500"});
  EXPECT_TRUE(one.ValidateGrid());
}

TEST_F(ForceVentTest, TypingFollowsTheKeyTable) {
  twoVolumes();
  ForceVent& form = ForceVent::Load();
  FlexGrid& grid = *form.Grid1;
  // Loading selects the first flow cell. The keys below act on the selected cell, so the test
  // stops here if that is not so.
  ASSERT_EQ(grid.Row(), 1);
  ASSERT_EQ(grid.Col(), ForceVent::FlowColumn);

  // The first key replaces the loaded "0"; comma and keypad keys work.
  type(form, Qt::Key_1);
  type(form, Qt::Key_2, Qt::KeypadModifier);
  type(form, Qt::Key_Comma);
  type(form, Qt::Key_5);
  EXPECT_EQ(grid.Text(), "12.5");
  EXPECT_TRUE(form.Changed());

  // A half-typed number such as "12." may stand in the cell; the value is checked on OK, not while
  // typing.
  type(form, Qt::Key_Backspace);
  EXPECT_EQ(grid.Text(), "12.");
  type(form, Qt::Key_Escape);  // the next key replaces
  type(form, Qt::Key_Minus);
  type(form, Qt::Key_7);
  type(form, Qt::Key_Period, Qt::KeypadModifier);
  type(form, Qt::Key_2);
  EXPECT_EQ(grid.Text(), "-7.2");
  type(form, Qt::Key_A);  // ignored
  EXPECT_EQ(grid.Text(), "-7.2");

  // Page Down and Page Up go to the last and the first flow row; row 0 with the titles is not
  // reached.
  type(form, Qt::Key_PageDown);
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_TRUE(form.ReplaceNext());  // moving to another cell
  type(form, Qt::Key_9);
  EXPECT_EQ(grid.Text(), "9");
  type(form, Qt::Key_Delete);
  EXPECT_EQ(grid.Text(), "");
  type(form, Qt::Key_PageUp);
  EXPECT_EQ(grid.Row(), 1);
  // End leads to the pair column and Home to the flow column, the reverse of their positions in
  // the grid.
  type(form, Qt::Key_End);
  EXPECT_EQ(grid.Col(), 0);
  type(form, Qt::Key_4);  // the pair column takes no typing
  EXPECT_EQ(grid.TextMatrix(1, 0), "1 -> 2");
  type(form, Qt::Key_Home);
  EXPECT_EQ(grid.Col(), ForceVent::FlowColumn);
}

// The other typing tests call the handler themselves. Here the event is sent to the grid widget,
// so the test fails if the grid is no longer connected to the handler.
TEST_F(ForceVentTest, KeysReachTheGridThroughItsEvents) {
  twoVolumes();
  ForceVent& form = ForceVent::Load();
  for (const int key : {Qt::Key_4, Qt::Key_0}) {
    // Qt's digit key codes are consecutive, so the offset from Key_0 gives the character: Key_4
    // gives '4'.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar('0' + key - Qt::Key_0)));
    QCoreApplication::sendEvent(form.Grid1, &press);
  }
  // The 4 replaces the loaded 0 and the 0 is appended to it, which gives 40.
  EXPECT_EQ(form.Grid1->TextMatrix(1, ForceVent::FlowColumn), "40");
}

TEST_F(ForceVentTest, ACaseWithoutVolumesClosesWhenShownAndWritesNothing) {
  // Queued before Load, because loading itself shows the box.
  script().answerMessage(Dialogs::vbOK, "There are less than two volumes");
  ForceVent& form = ForceVent::Load();
  EXPECT_EQ(lastBox().title, "MESSAGE");
  EXPECT_EQ(form.Grid1->Rows(), 1);
  // Load still returns a form, with the title row alone. It goes away once it is shown and events
  // have run, so the reference must not be used after this.
  form.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(ForceVent::IsLoaded());
  EXPECT_FALSE(exists("FORCEVEN.INP"));
}

TEST_F(ForceVentTest, CancelWithChangesAsksAndYesChecksTheBalance) {
  twoVolumes();
  ForceVent& form = ForceVent::Load();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_8, Qt::NoModifier);
  form.Grid1_KeyDown(key);
  ASSERT_TRUE(form.Changed());

  script().answerMessage(Dialogs::vbYes, "FORCED VENTILATION\r\rDo you want to save changes ?");
  // The boxes are answered in this order: the question first, then the balance, which Yes checks
  // just as OK does. The typed 8 leaves volume 1 through 1 -> 2 and nothing replaces it.
  script().answerMessage(Dialogs::vbOK, "Volume 1: 8");
  form.Command2_Click();
  EXPECT_TRUE(ForceVent::IsLoaded());
  EXPECT_FALSE(exists("FORCEVEN.INP"));

  script().answerMessage(Dialogs::vbNo, "Do you want to save changes ?");
  form.Command2_Click();
  EXPECT_FALSE(ForceVent::IsLoaded());
  EXPECT_FALSE(exists("FORCEVEN.INP"));
}

}  // namespace

namespace {

// The flows a calculation sets without the form: FORCEVEN.INP, the mark of
// VAK and the messages are those of loading the form, typing the flows into
// its grid and pressing OK.
TEST_F(ForceVentTest, SettingFlowsWithoutTheFormWritesWhatTheFormsOkWrites) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  const Pairs two = {{"1", "2"}, {"1", "0"}, {"2", "0"}};
  const Pairs three = {{"1", "2"}, {"2", "3"}, {"1", "0"}, {"3", "0"}};
  struct Row {
    const char* what;
    Pairs elements;
    std::optional<std::string> stored;  // FORCEVEN.INP before
    // Grid row, counted from 1, and the text typed there; a row that is not named keeps its stored
    // flow.
    std::vector<std::pair<int, std::string>> flows;
    int decimalFlag;
    bool written;
    // Boxes the form shows between loading and OK, and so the number of answers to queue.
    int formBoxes;
  };
  // In the case of stored flows, rows 1 to 3 are set to 0 but 2 -> 3 is row 4 and keeps its 10, so
  // volumes 2 and 3 do not balance. The damaged file gives a message on loading but does not stop
  // the write. Row 0 holds the titles, so a 5 there is no flow.
  const Row rows[] = {
      {"the detailed calculation's balanced flows", two, std::nullopt, {{2, "-20"}, {1, "-20"}, {3, "20"}}, 2, true, 0},
      {"the g-value calculation's zero flows over stored ones", two, "1\t2\t15\r\n0\t1\t15\r\n0\t2\t-15\r\n",
       {{2, "0"}, {1, "0"}, {3, "0"}}, 2, true, 0},
      {"a typed fraction with the comma setting", two, std::nullopt, {{1, "12.5"}, {2, "12.5"}, {3, "-12.5"}}, 1, true, 0},
      {"a row the grid lacks passed over", two, std::nullopt, {{7, "5"}, {0, "5"}}, 2, true, 0},
      {"stored flows of other rows unbalance it", three, "2\t3\t10\r\n", {{1, "0"}, {2, "0"}, {3, "0"}}, 2, false, 1},
      {"a typed flow out of range", three, std::nullopt, {{1, "0"}, {4, "2000"}}, 2, false, 1},
      {"a typed text that is no number", two, std::nullopt, {{3, "2O"}}, 2, false, 1},
      {"a damaged line of the stored file", two, "1\t2\r\nx\r\n", {{1, "0"}}, 2, true, 1},
      {"no volumes: the stored file kept", {{"0", "0"}}, "1\t2\t15\r\n", {{1, "0"}}, 2, false, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TORVE1::DecimalFlag = row.decimalFlag;
    // Run before both ways, so that they start from the same files and the second cannot pass on
    // what the first left behind.
    const auto prepare = [&] {
      writeElements(row.elements);
      std::filesystem::remove(caseFile("FORCEVEN.INP"));
      if (row.stored) writeRaw(caseFile("FORCEVEN.INP"), *row.stored);
      writeRaw(caseFile("THERMAL.INP"), "------\r\n");
    };
    // Keeps a file that does not exist apart from an empty one.
    const auto forceven = [&]() -> std::optional<std::string> {
      if (!exists("FORCEVEN.INP")) return std::nullopt;
      return read("FORCEVEN.INP");
    };
    prepare();
    // Answers are queued for the form alone; SetFlows returns its messages in the outcome.
    for (int k = 0; k < row.formBoxes; ++k) script().answerMessage(Dialogs::vbOK);
    // The list of shown boxes grows over all rows, so this row's boxes start here.
    const std::size_t before = script().shown().size();
    ForceVent& form = ForceVent::Load();
    for (const auto& [r, flow] : row.flows)
      if (r < form.Grid1->Rows())
        TORVE1::SetGridCellLocal(*form.Grid1, r, ForceVent::FlowColumn, QString::fromStdString(flow));
    form.Command1_Click();
    // A refused OK leaves the form loaded. Qt deletes a deleteLater object only when its
    // DeferredDelete event is delivered, so the next line delivers it and no form is left for the
    // second half.
    ForceVent::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<ForcedFlows::Message> formMessages;
    for (std::size_t k = before; k < script().shown().size(); ++k)
      formMessages.push_back({script().shown()[k].title, script().shown()[k].prompt});
    // Has to be read before prepare puts the files back.
    const auto formFile = forceven();
    const std::string formThermal = read("THERMAL.INP");

    prepare();
    const ForcedFlows::Outcome outcome = ForcedFlows::SetFlows(TORVE1::CasePath, row.flows);
    EXPECT_EQ(outcome.written, row.written);
    EXPECT_EQ(forceven(), formFile);
    EXPECT_EQ(read("THERMAL.INP"), formThermal);
    // Ties the mark to the write, so two ways that agree but are both wrong would still fail.
    EXPECT_EQ(formThermal != "------\r\n", row.written);
    ASSERT_EQ(outcome.messages.size(), formMessages.size());
    for (std::size_t k = 0; k < formMessages.size(); ++k) {
      EXPECT_EQ(outcome.messages[k].title, formMessages[k].title);
      EXPECT_EQ(outcome.messages[k].text, formMessages[k].text);
    }
  }
}

}  // namespace
