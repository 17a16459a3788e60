// The fluids and advection form: its two grids, their checks and the files
// FLUIDS.INP and ADVCONN.INP.
#include "run/fluidadv.h"

#include "caseform_fixture.h"

#include "foundation/flexgrid.h"
#include "foundation/grid.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

using testenv::writeRaw;

// The form is reached through static Load, IsLoaded and Unload, so one left open by a test would
// still be there for the next. TearDown unloads it before the base fixture cleans up, and does so
// after a failed assertion too.
class FluidAdvTest : public CaseFormTest {
 protected:
  void TearDown() override {
    FluidAdv::Unload();
    CaseFormTest::TearDown();
  }
  // Three volumes; elements separate 2|3, 1|3 (twice), 1|2 and each from
  // outdoors or ground.
  void threeVolumes() {
    // Pairs with 0 or -1 give no connection, and 3|1 is the same connection as 1|3. These seven
    // elements therefore give three rows: 1 - 2, 1 - 3 and 2 - 3.
    writeElements({{"3", "2"}, {"1", "3"}, {"3", "1"}, {"2", "1"}, {"1", "0"}, {"-1", "2"}, {"3", "0"}});
  }
  static std::vector<QString> row(FlexGrid& grid, int r) {
    std::vector<QString> cells;
    for (int c = 0; c < grid.Cols(); ++c) cells.push_back(grid.TextMatrix(r, c));
    return cells;
  }
  // The click handler takes no position, so the current cell has to be set before it is called.
  static void choose(FluidAdv& form, int row, int col) {
    form.FluidList->setRow(row);
    form.FluidList->setCol(col);
    form.FluidList_Click();
  }
};

// A single volume leaves the connection grid with its heading row only, and Command3 disabled.
// Saving is possible without any change and writes the default fluid, air, as code 1.
TEST_F(FluidAdvTest, OneVolumeHasOneFluidRowAndNoConnections) {
  writeElements({{"1", "0"}});
  FluidAdv& form = FluidAdv::Load();
  EXPECT_EQ(form.FluidRowCount(), 1);
  EXPECT_EQ(row(*form.FluidList, 1), (std::vector<QString>{"1", "X", "", ""}));
  EXPECT_EQ(row(*form.FluidList, 0), (std::vector<QString>{"Volume", "Air", "(Water)", "(Rock)"}));
  EXPECT_EQ(form.AdvRowCount(), 0);
  EXPECT_EQ(form.AdvConnList->Rows(), 1);
  EXPECT_FALSE(form.Command3->isEnabled());
  EXPECT_FALSE(form.Changed());

  form.Command1_Click();
  EXPECT_FALSE(FluidAdv::IsLoaded());
  EXPECT_EQ(read("FLUIDS.INP"), "1\t1\r\n");
  EXPECT_EQ(read("ADVCONN.INP"), "");
  EXPECT_EQ(read("THERMAL.INP"), "XXXXXX\r\n");  // DAT1.DAT, which every engine reads
}

// The stored connections are out of order and lack 1 - 3. The grid sorts them and gives the
// missing one zeros, and volumes that FLUIDS.INP does not name show air.
TEST_F(FluidAdvTest, ConnectionsAreSortedAndWrittenWithTheChosenFluids) {
  threeVolumes();
  writeRaw(caseFile("ADVCONN.INP"), "2 - 3\t4\t1.5\r\n1 - 2\t2.5\t0.8\r\n");
  writeRaw(caseFile("FLUIDS.INP"), "3\t3\r\n");
  FluidAdv& form = FluidAdv::Load();

  ASSERT_EQ(form.AdvRowCount(), 3);
  EXPECT_EQ(row(*form.AdvConnList, 0), (std::vector<QString>{"Volumes", "Distance (m)", "Area (m2)"}));
  EXPECT_EQ(row(*form.AdvConnList, 1), (std::vector<QString>{"1 - 2", "2.5", "0.8"}));
  EXPECT_EQ(row(*form.AdvConnList, 2), (std::vector<QString>{"1 - 3", "0", "0"}));
  EXPECT_EQ(row(*form.AdvConnList, 3), (std::vector<QString>{"2 - 3", "4", "1.5"}));
  EXPECT_EQ(row(*form.FluidList, 3), (std::vector<QString>{"3", "", "", "X"}));

  // Choosing a fluid moves the mark, so a volume keeps exactly one.
  choose(form, 2, FluidAdv::WaterColumn);
  EXPECT_EQ(row(*form.FluidList, 2), (std::vector<QString>{"2", "", "X", ""}));
  EXPECT_TRUE(form.Changed());
  choose(form, 3, FluidAdv::VolumeColumn);  // not a fluid column: the mark stays
  EXPECT_EQ(row(*form.FluidList, 3), (std::vector<QString>{"3", "", "", "X"}));

  // A decimal comma is accepted and written as a point: "3,25" becomes 3.25.
  TORVE1::SetGridCellText(*form.AdvConnList, 2, FluidAdv::DistanceColumn, "3,25");
  form.Command1_Click();
  EXPECT_FALSE(FluidAdv::IsLoaded());
  // Volume 1 is written too, although it was neither in the old file nor chosen here.
  EXPECT_EQ(read("FLUIDS.INP"), "1\t1\r\n2\t2\r\n3\t3\r\n");
  EXPECT_EQ(read("ADVCONN.INP"), "1 - 2\t2.5\t0.8\r\n1 - 3\t3.25\t0\r\n2 - 3\t4\t1.5\r\n");
}

// Both limits are part of the range, a third decimal is refused and so is an empty cell. The one
// accepted row must stay last, since the refused rows check that ADVCONN.INP does not exist yet.
TEST_F(FluidAdvTest, DistancesAndAreasOutsideTheirRangeAreRefused) {
  threeVolumes();
  struct Row {
    int row, col;
    const char* text;
    const char* message;
  };
  const Row rows[] = {
      {1, FluidAdv::DistanceColumn, "-1", "Distance must be a value (0 - 9999.99, at most 2 decimals)"},
      {2, FluidAdv::AreaColumn, "10000", "Area must be a value (0 - 9999.99, at most 2 decimals)"},
      {2, FluidAdv::AreaColumn, "1.255", "Area must be a value (0 - 9999.99, at most 2 decimals)"},
      {3, FluidAdv::AreaColumn, "", "Area must be a value (0 - 9999.99, at most 2 decimals)"},
      {3, FluidAdv::DistanceColumn, "9999.99", nullptr},
  };
  for (const Row& r : rows) {
    FluidAdv& form = FluidAdv::Load();
    TORVE1::SetGridCellText(*form.AdvConnList, r.row, r.col, QString::fromLatin1(r.text));
    // The answer has to be queued before the click, because the box comes up while the handler
    // runs. The accepted row queues none.
    if (r.message) script().answerMessage(Dialogs::vbOK, QString::fromLatin1(r.message));
    form.Command1_Click();
    EXPECT_EQ(FluidAdv::IsLoaded(), r.message != nullptr) << r.text;
    if (r.message) {
      EXPECT_EQ(lastBox().prompt, QString::fromLatin1(r.message));
      EXPECT_EQ(lastBox().title, "MESSAGE");
      // After a refusal the current cell is the faulty one, so the user is taken to the value to
      // correct.
      EXPECT_EQ(form.AdvConnList->Row(), r.row);
      EXPECT_EQ(form.AdvConnList->Col(), r.col);
      EXPECT_TRUE(form.ReplaceNext());
      EXPECT_FALSE(exists("ADVCONN.INP"));
      // A refused form stays loaded with its bad cell. Unloading it gives the next row a fresh
      // grid.
      FluidAdv::Unload();
    }
  }
  EXPECT_TRUE(exists("ADVCONN.INP"));
}

// The keys are minus, 2, point and 5, and the cell ends as "2.5": the minus is dropped and the
// first digit replaces the 0 shown for a new connection. No cell is chosen first, so the grid
// starts on the distance of row 1.
TEST_F(FluidAdvTest, TheConnectionGridTakesNoMinus) {
  threeVolumes();
  FluidAdv& form = FluidAdv::Load();
  for (const int key : {Qt::Key_Minus, Qt::Key_2, Qt::Key_Period, Qt::Key_5}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    form.AdvConnList_KeyDown(event);
  }
  EXPECT_EQ(form.AdvConnList->TextMatrix(1, FluidAdv::DistanceColumn), "2.5");
  EXPECT_TRUE(form.Changed());
}

TEST_F(FluidAdvTest, AnUnknownFluidIsReportedAndTheVolumeShownWithAir) {
  writeElements({{"1", "2"}, {"2", "0"}});
  writeRaw(caseFile("FLUIDS.INP"), "1\t4\r\n2\t2\r\n");
  script().answerMessage(Dialogs::vbOK, "FLUIDS.INP line 1: fluid code \"4\" is not a whole number from 1 to 3");
  FluidAdv& form = FluidAdv::Load();
  ASSERT_EQ(form.FluidRowCount(), 2);
  EXPECT_EQ(row(*form.FluidList, 1), (std::vector<QString>{"1", "X", "", ""}));
  EXPECT_EQ(row(*form.FluidList, 2), (std::vector<QString>{"2", "", "X", ""}));
}

// Load still returns a form here; it closes only once shown. Events are processed before the check
// so that work left to the event loop is done. No fluids are saved, and THERMAL.INP holds dashes
// in place of the X marks of a saved form.
TEST_F(FluidAdvTest, ACaseWithoutVolumesClosesWhenShown) {
  script().answerMessage(Dialogs::vbOK, "There are no volumes");
  FluidAdv& form = FluidAdv::Load();
  form.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(FluidAdv::IsLoaded());
  EXPECT_FALSE(exists("FLUIDS.INP"));
  EXPECT_EQ(read("THERMAL.INP"), "------\r\n");
}

// Cancel keeps the form and its edits. Yes goes through the same checks as a normal save, so a bad
// area keeps the form open and nothing is written until the cell is corrected.
TEST_F(FluidAdvTest, CancelWithChangesAsksAndYesSavesAfterTheChecks) {
  threeVolumes();
  FluidAdv& form = FluidAdv::Load();
  TORVE1::SetGridCellText(*form.AdvConnList, 1, FluidAdv::AreaColumn, "abc");
  choose(form, 1, FluidAdv::RockColumn);

  script().answerMessage(Dialogs::vbCancel, "FLUID & ADVECTION CONNECTION\r\rDo you want to save changes ?");
  form.Command2_Click();
  EXPECT_TRUE(FluidAdv::IsLoaded());

  // Two boxes follow from one click, first the question and then the refusal, so the answers are
  // queued in that order.
  script().answerMessage(Dialogs::vbYes, "Do you want to save changes ?");
  script().answerMessage(Dialogs::vbOK, "Area must be a value (0 - 9999.99, at most 2 decimals)");
  form.Command2_Click();
  EXPECT_TRUE(FluidAdv::IsLoaded());
  EXPECT_FALSE(exists("ADVCONN.INP"));

  TORVE1::SetGridCellText(*form.AdvConnList, 1, FluidAdv::AreaColumn, "2");
  script().answerMessage(Dialogs::vbYes, "Do you want to save changes ?");
  form.Command2_Click();
  EXPECT_FALSE(FluidAdv::IsLoaded());
  // The rock chosen before the cancelled and the refused attempt is still there and is saved as
  // code 3.
  EXPECT_EQ(read("FLUIDS.INP"), "1\t3\r\n2\t1\r\n3\t1\r\n");
  EXPECT_EQ(read("ADVCONN.INP"), "1 - 2\t0\t2\r\n1 - 3\t0\t0\r\n2 - 3\t0\t0\r\n");
}

}  // namespace
