// The day and night tables: the form DayTuimeNightTime and its name dialog.
#include "layout_check.h"
#include "climate/daynight.h"
#include "climate/schedulescontrol.h"

#include "controls_fixture.h"
#include "foundation/flexgrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using controltest::ControlsTest;

// Messages and modal dialogs are answered by entries queued in script() before the call that opens
// them. Tables are reached by slot, with the built-in Default in slot 1. Their hours are strings
// indexed [month][column]: months count from 1, column 1 holds the first hour of day time and
// column 2 the last.
class DayNightTest : public ControlsTest {
 protected:
  void TearDown() override {
    DT_Schedule_Add::Unload();
    DayTuimeNightTime::Unload();
    Schedules_Control::Unload();
    // deleteLater normally waits for the return to an event loop; sending the pending deletions
    // here destroys such objects before the base fixture is torn down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ControlsTest::TearDown();
  }
  static Controls::DayNightTable& table(int slot) { return Controls::Library.table(slot); }
  static QStringList items(const QComboBox& list) {
    QStringList all;
    for (int i = 0; i < list.count(); ++i) all << list.itemText(i);
    return all;
  }
  // The next name dialog answers with the name.
  void answerName(const QString& name) {
    // The lambda runs only when the dialog opens, after this function has returned, so it holds
    // its own copy of the name. Call this before ADD_DN_Click.
    script().onModal(QStringLiteral("DT_Schedule_Add"), [name](QDialog& d) {
      auto& dialog = static_cast<DT_Schedule_Add&>(d);
      dialog.Text1->setText(name);
      dialog.HSAO_Click();
    });
  }
  // Keys go to the handler one by one and are appended to what the cell shows, so a cell showing 8
  // must be emptied first if it is to hold just the typed text. The cast keeps character codes
  // above 127 from becoming negative.
  static void typeInto(FlexGrid& grid, int row, int col, const std::string& keys) {
    grid.setRow(row);
    grid.setCol(col);
    for (char ch : keys) Controls::DayNightKeyPress(grid, static_cast<unsigned char>(ch));
  }
};

TEST_F(DayNightTest, OpeningShowsTheDefaultTableWithDayTimeEightToSeventeen) {
  DayTuimeNightTime& f = DayTuimeNightTime::Load();
  EXPECT_EQ(f.windowTitle(), text(586));
  EXPECT_EQ(items(*f.DNCombo), QStringList({"Default"}));
  EXPECT_EQ(f.DNCombo->currentText(), "Default");
  EXPECT_EQ(Controls::CurrentDayNightName, "Default");
  // Rows 0 and 1 are headings, so grid row = month + 1: row 2 is month 1 and row 13 is month 12.
  // Columns 4 and 5 mirror 2 and 1, which makes the night run from 17 to 8.
  for (int row = 2; row <= 13; ++row) {
    EXPECT_EQ(f.DT->TextMatrix(row, 0), QString::number(row - 1));
    EXPECT_EQ(f.DT->TextMatrix(row, 1), "8");
    EXPECT_EQ(f.DT->TextMatrix(row, 2), "17");
    EXPECT_EQ(f.DT->TextMatrix(row, 4), "17") << "night starts when day ends";
    EXPECT_EQ(f.DT->TextMatrix(row, 5), "8");
  }
  EXPECT_EQ(f.DT->TextMatrix(0, 1), text(587));
  EXPECT_EQ(f.DT->TextMatrix(1, 2), text(589));
  EXPECT_EQ(f.Activate->text(), text(583));
  EXPECT_TRUE(f.DNName->isHidden());

  // An activated table is the one shown.
  DayTuimeNightTime::Unload();
  // The slot is filled while the form is unloaded, and the next Load picks it because its active
  // flag is "1". Only month 1 gets hours; month 2, in grid row 3, keeps empty strings.
  table(3) = {"Office", "1", {}};
  table(3).hours[1] = {"", "7", "18"};
  DayTuimeNightTime& g = DayTuimeNightTime::Load();
  EXPECT_EQ(g.DNCombo->currentText(), "Office");
  EXPECT_EQ(g.DT->TextMatrix(2, 1), "7");
  EXPECT_EQ(g.DT->TextMatrix(3, 1), "8") << "an empty hour shows as 8";
  EXPECT_EQ(g.Activate->text(), text(584));
  EXPECT_FALSE(g.DNName->isHidden());
  EXPECT_EQ(g.DNName->text(), text(582));
}

TEST_F(DayNightTest, TheDefaultTableCannotBeClearedDeletedOrActivated) {
  // A name that merely contains "Default" is protected like the built-in one, so both rows of the
  // list must give the same three refusals.
  table(2) = {"MyDefault", "0", {}};
  DayTuimeNightTime& f = DayTuimeNightTime::Load();
  for (int row : {0, 1}) {
    f.DNCombo->setCurrentIndex(row);
    script().answerMessage(Dialogs::vbOK, text(595));
    f.Clear_Click();
    script().answerMessage(Dialogs::vbOK, text(1102));
    f.DELETE_DN_Click();
    script().answerMessage(Dialogs::vbOK, text(596) + "\r" + text(597));
    f.Activate_Click();
    EXPECT_EQ(script().shown().back().title, text(576));
  }
  // The refused Clear left the hours in the grid, and the refused deletion left both names in the
  // list.
  EXPECT_EQ(f.DT->TextMatrix(2, 1), "8");
  EXPECT_EQ(items(*f.DNCombo), QStringList({"Default", "MyDefault"}));
  EXPECT_EQ(table(1).active, "0");
  EXPECT_EQ(table(2).active, "0");
}

TEST_F(DayNightTest, OkTakesOnlyHoursFromOneTo24) {
  // 0 and 25 lie just outside the range. The empty string shows that an emptied cell in the table
  // on view is refused, although an empty hour in a stored table stands for its default.
  for (const char* wrong : {"0", "25", ""}) {
    DayTuimeNightTime& f = DayTuimeNightTime::Load();
    // Row 2 is month 1 and row 5 is month 4. Ok stores month by month and stops at the first bad
    // one, so the 6 reaches the library while month 4 keeps its 17.
    f.DT->setTextMatrix(2, 1, QStringLiteral("6"));
    f.DT->setTextMatrix(5, 2, QString::fromLatin1(wrong));
    script().answerMessage(Dialogs::vbOK, text(616));
    f.Ok_Click();
    EXPECT_TRUE(DayTuimeNightTime::IsLoaded()) << wrong;
    EXPECT_EQ(script().shown().back().title, text(586));
    EXPECT_TRUE(script().shown().back().prompt.endsWith(QStringLiteral("4, %1: \"%2\"").arg(text(589), wrong)));
    EXPECT_EQ(table(1).hours[1][1], "6") << "the months before are stored";
    EXPECT_EQ(table(1).hours[4][2], "17") << "the refused month is not";
    f.DT->setTextMatrix(5, 2, QStringLiteral("24"));
    f.Ok_Click();
    EXPECT_FALSE(DayTuimeNightTime::IsLoaded());
    EXPECT_EQ(table(1).hours[4][2], "24");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Without the reset the accepted 24 would still be in month 4 in the next round, where 17 is
    // expected after the refusal.
    Controls::ResetLibrary(Controls::Library, false);
  }
}

TEST_F(DayNightTest, OkRefusesADayEndingBeforeItStartsAndChecksEveryStoredTable) {
  // Slots 2 and 3 appear as list rows 1 and 2, since no slot before them is empty.
  table(2) = {"Office", "0", {}};
  table(3) = {"Late", "0", {}};
  DayTuimeNightTime& f = DayTuimeNightTime::Load();
  // A reversed day in the table shown.
  f.DT->setTextMatrix(3, 1, QStringLiteral("17"));
  f.DT->setTextMatrix(3, 2, QStringLiteral("8"));
  script().answerMessage(Dialogs::vbOK, text(616) + QStringLiteral("\r%1 2: day time from 17 to 8 ends before it starts").arg(text(198)));
  f.Ok_Click();
  EXPECT_TRUE(DayTuimeNightTime::IsLoaded());
  EXPECT_EQ(table(1).hours[2][1], "8") << "the refused month is not stored";
  f.DT->setTextMatrix(3, 2, QStringLiteral("17"));  // 17 to 17: no day time, but in order

  // Tables stored unchecked at switches: a 78 in Office, a cleared Late.
  f.DNCombo->setCurrentIndex(1);
  // Row 4 is month 3. Choosing another table stores the one left without checking it, which is how
  // the 78 gets into the library.
  f.DT->setTextMatrix(4, 2, QStringLiteral("78"));
  f.DNCombo->setCurrentIndex(2);
  f.Clear_Click();
  f.DNCombo->setCurrentIndex(0);
  EXPECT_EQ(table(2).hours[3][2], "78");
  EXPECT_EQ(table(3).hours[1][1], "");
  // The table on view is in order by now, yet Ok also goes through the stored ones and refuses
  // because of Office. Such a message has to name the table, as the fault is not visible in the
  // grid.
  script().answerMessage(Dialogs::vbOK, text(616) + QStringLiteral("\rtable \"Office\", month 3: the last hour \"78\" is "
                                                                  "not a whole number from 1 to 24"));
  f.Ok_Click();
  EXPECT_TRUE(DayTuimeNightTime::IsLoaded()) << "the empty hours of Late stand for 8 and 17";
  EXPECT_EQ(script().shown().back().title, text(586));

  f.DNCombo->setCurrentIndex(1);
  f.DT->setTextMatrix(4, 2, QStringLiteral("18"));
  f.Ok_Click();
  EXPECT_FALSE(DayTuimeNightTime::IsLoaded());
  EXPECT_EQ(table(2).hours[3][2], "18");
  EXPECT_TRUE(Controls::DayNightProblems(table(1)).empty());
}

TEST_F(DayNightTest, TypingKeys) {
  table(2) = {"Office", "0", {}};
  DayTuimeNightTime& f = DayTuimeNightTime::Load();
  f.DNCombo->setCurrentIndex(1);
  FlexGrid& g = *f.DT;
  typeInto(g, 3, 1, "78");
  EXPECT_EQ(g.TextMatrix(3, 1), "878") << "appended to the 8 shown";
  // After key 37 the next digit starts the cell afresh: 7 gives "7", not "8787".
  Controls::DayNightKeyDown(g, 37);
  Controls::DayNightKeyPress(g, '7');
  EXPECT_EQ(g.TextMatrix(3, 1), "7");
  Controls::DayNightKeyPress(g, '8');
  EXPECT_EQ(g.TextMatrix(3, 1), "78");
  Controls::DayNightKeyPress(g, 'x');
  EXPECT_EQ(g.TextMatrix(3, 1), "78");
  // Code 8 removes the last character, so "78" becomes "7".
  Controls::DayNightKeyPress(g, 8);
  EXPECT_EQ(g.TextMatrix(3, 1), "7");
  // Had the space been appended, the following 8 would have removed only the space and left the 7.
  // The empty cell shows that it is not kept as a character.
  Controls::DayNightKeyPress(g, ' ');
  Controls::DayNightKeyPress(g, 8);
  EXPECT_EQ(g.TextMatrix(3, 1), "");
  typeInto(g, 3, 4, "9");
  EXPECT_EQ(g.TextMatrix(3, 4), "17") << "the night columns follow the day columns";
  // The cell is empty this time, so the typed text is exactly "78", which Ok then refuses.
  typeInto(g, 3, 1, "78");
  script().answerMessage(Dialogs::vbOK, text(616));
  f.Ok_Click();
  EXPECT_TRUE(DayTuimeNightTime::IsLoaded());
  // A switch stores the table left unchecked; Clear then switch stores empty hours.
  f.DNCombo->setCurrentIndex(0);
  EXPECT_EQ(table(2).hours[2][1], "78");
  f.DNCombo->setCurrentIndex(1);
  f.Clear_Click();
  // Clear empties the night columns along with the day columns.
  EXPECT_EQ(g.TextMatrix(2, 5), "");
  f.DNCombo->setCurrentIndex(0);
  EXPECT_EQ(table(2).hours[2][1], "");
  f.DNCombo->setCurrentIndex(1);
  // The library holds an empty string here; the 8 is only how the grid shows it.
  EXPECT_EQ(g.TextMatrix(2, 1), "8");
}

TEST_F(DayNightTest, AddingActivatingAndDeletingTables) {
  DayTuimeNightTime& f = DayTuimeNightTime::Load();
  // One dialog takes three tries: a blank name, a reserved one and a good one. The two message
  // answers are queued after this script but still before ADD_DN_Click, so they are ready when it
  // runs.
  script().onModal(QStringLiteral("DT_Schedule_Add"), [this](QDialog& d) {
    auto& dialog = static_cast<DT_Schedule_Add&>(d);
    EXPECT_EQ(dialog.windowTitle(), text(576));
    dialog.Text1->setText("  ");
    dialog.HSAO_Click();
    EXPECT_EQ(script().shown().back().prompt, text(100) + "\r");
    EXPECT_EQ(script().shown().back().title, text(558));
    // The test for the reserved name ignores case, so "default" inside the text is enough.
    dialog.Text1->setText("my default");
    dialog.HSAO_Click();
    EXPECT_EQ(script().shown().back().prompt,
              text(607) + "\r\"my default\": it holds \"Default\", the name of the built-in day and night table\r");
    EXPECT_TRUE(DT_Schedule_Add::IsLoaded());
    // The blanks around the name are cut off before it is stored, as the list below shows.
    dialog.Text1->setText(" Office ");
    dialog.HSAO_Click();
  });
  script().answerMessage(Dialogs::vbOK, text(100));
  script().answerMessage(Dialogs::vbOK, text(607));
  f.ADD_DN_Click();
  EXPECT_EQ(items(*f.DNCombo), QStringList({"Default", "Office"}));
  EXPECT_EQ(f.DNCombo->currentText(), "Office");
  EXPECT_EQ(table(2).name, "Office");
  EXPECT_EQ(f.DT->TextMatrix(2, 2), "17");
  // Cancel adds nothing.
  script().onModal(QStringLiteral("DT_Schedule_Add"), [](QDialog& d) { static_cast<DT_Schedule_Add&>(d).HSAC_Click(); });
  f.ADD_DN_Click();
  EXPECT_EQ(f.DNCombo->count(), 2);

  // Activation is exclusive, also for tables added since the load.
  f.Activate_Click();
  EXPECT_EQ(table(2).active, "1");
  EXPECT_EQ(f.Activate->text(), text(584));
  EXPECT_FALSE(f.DNName->isHidden());
  answerName("Office2");
  f.ADD_DN_Click();
  EXPECT_EQ(table(3).name, "Office2") << "told apart from Office";
  EXPECT_EQ(f.Activate->text(), text(583));
  f.Activate_Click();
  EXPECT_EQ(table(2).active, "0");
  EXPECT_EQ(table(3).active, "1");
  // A second click on the active table switches it off and leaves no table active.
  f.Activate_Click();
  EXPECT_EQ(table(3).active, "0");
  EXPECT_EQ(f.Activate->text(), text(583));
  EXPECT_TRUE(f.DNName->isHidden());

  // Deleting Office shows Default without storing the grid into it; the
  // next table added takes the freed slot with empty hours.
  f.DNCombo->setCurrentIndex(1);
  f.DT->setTextMatrix(2, 1, QStringLiteral("5"));
  f.DELETE_DN_Click();
  EXPECT_EQ(items(*f.DNCombo), QStringList({"Default", "Office2"}));
  EXPECT_EQ(f.DNCombo->currentText(), "Default");
  EXPECT_EQ(table(2).name, "");
  EXPECT_EQ(table(1).hours[1][1], "8");
  EXPECT_EQ(f.DT->TextMatrix(2, 1), "8");
  f.DT->setTextMatrix(2, 1, QStringLiteral("9"));
  answerName("Home");
  f.ADD_DN_Click();
  EXPECT_EQ(table(1).hours[1][1], "9") << "the switch after the delete stores again";
  EXPECT_EQ(table(2).name, "Home");
  EXPECT_EQ(table(2).hours[1][1], "");
  EXPECT_EQ(f.DT->TextMatrix(2, 1), "8");
}

TEST_F(DayNightTest, ATwentyFirstTableIsRefused) {
  // Default already holds slot 1, so these 19 fill all 20 slots. ADD_DN_Click must notice this
  // before it opens the name dialog.
  for (int k = 2; k <= 20; ++k) table(k) = {"T" + std::to_string(k), "0", {}};
  DayTuimeNightTime& f = DayTuimeNightTime::Load();
  script().answerMessage(Dialogs::vbOK, QStringLiteral("20 day and night tables"));
  f.ADD_DN_Click();
  EXPECT_TRUE(script().allAnswered()) << "no name is asked for";
  EXPECT_EQ(f.DNCombo->count(), 20);
  EXPECT_EQ(table(1).name, "Default");
}

TEST_F(DayNightTest, TheEditorOpensTheTablesAndPictures) {
  installDefaultLibrary();
  Schedules_Control& editor = Schedules_Control::Load();
  // The flag is set only inside the dialog's script, so it proves that the button really opened
  // the form.
  bool opened = false;
  script().onModal(QStringLiteral("DayTuimeNightTime"), [&](QDialog& d) {
    opened = true;
    static_cast<DayTuimeNightTime&>(d).CAncel_Click();
  });
  editor.Command3->click();
  EXPECT_TRUE(opened);
  // An active table makes the DNName label visible, so the picture and the layout check cover it
  // too.
  table(2) = {"Office", "1", {}};
  DayTuimeNightTime& f = DayTuimeNightTime::Load();
  f.show();
  // The pending show and layout events must be handled before the form is grabbed.
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.grab().save(QStringLiteral(CORVANE_BINARY_DIR "/daytuimenighttime_form.png")));
  corvane::test::ExpectSoundLayout(f, "daytuimenighttime_form.png");
  f.hide();
  DT_Schedule_Add& add = DT_Schedule_Add::Load();
  add.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(add.grab().save(QStringLiteral(CORVANE_BINARY_DIR "/dt_schedule_add.png")));
  corvane::test::ExpectSoundLayout(add, "dt_schedule_add.png");
  add.hide();
  corvane::test::ExpectSoundLayoutInBothLanguages<DayTuimeNightTime>("daytuimenighttime_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<DT_Schedule_Add>("dt_schedule_add.png");
}

}  // namespace
