// The fabric device forms on the working case: the state lines they write,
// the gap number between the panes, the ventilated gap inside, Apply and
// Remove with the menu marks, the trial property calculation putting every
// file back, the checks of a new type's values, new and deleted types.
#include "fabric_fixture.h"

#include "foundation/tarlo.h"
#include "window/startform.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>

namespace fs = std::filesystem;

namespace {

const std::string kOwnLibrary = "Shades_!My_sunshades.Lib";

// Kind, position, product and gap are the first four fields after the leading 2 of a device line.
// The case starts with kind 7 at position 1 and kind 8 at position 3, and applying the screen
// between the panes must leave just its own line, 5 at position 2, behind the window line.
TEST_F(FabricFormTest, ApplyBetweenWritesOwnLineInGapTwoAndDropsWhatItExcludes) {
  // The list has its own line starting with "3,", so the fixture adds no size line and the shorter
  // "3, 250 ,1,1" must come back unchanged. The lines numbered 0 and 101 are there to be dropped
  // by the rewrite, while the 60 line must pass through although its content is no number.
  useWindow(3, {"2, 7 , 1 , 3001 ,0,-1,0,0,0,0,0,0,0,0", "2, 8 , 3 , 4006 , 1 ,-1,0,0,0,0,0,0,0,0", "3, 250 ,1,1",
                "20, 1 , 0 , 0 ", "53, 0 , 15", "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 ", "60,x",
                "0,dropped", "101,dropped"});
  // The answer is queued before the form opens, because the box comes up inside one of the calls
  // below and would otherwise find no answer waiting. Just a part of the message text is given.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("left out"));
  // Both marks start ticked so that finding them cleared further down proves that Apply took them
  // away.
  MainMenus::SetChecked({"mnuextShutter", "mnuInPlisseGardin"}, true);
  IScreen& form = IScreen::Load();
  choose(form, "Kelmora", kBetweenScreen);
  EXPECT_TRUE(form.ASINAMe->text().isEmpty()) << "the interior row is blanked by the choice";
  // The gap is typed after the type is chosen and ends up as the last 2 in "2, 5 , 2 , 4001 , 2".
  // The first 2 after the kind is the position, so a mix-up of the two fields would go unseen
  // here; the inside test has 3 and 1 in these places.
  form.GapNumber->setText(QStringLiteral("2"));
  apply(form);
  ASSERT_FALSE(IScreen::IsLoaded());
  // The 53 line stays although the interior device is gone. The kept lines lose their trailing
  // blank, as "20, 1 , 0 , 0 " shows, whereas the window line keeps its own.
  EXPECT_EQ(stateLines(), (std::vector<std::string>{"1, 7 , 3 ", "2, 5 , 2 , 4001 , 2 ,-1,0,0,0,0,0,0,0,0",
                                                     "3, 250 ,1,1", "20, 1 , 0 , 0", "53, 0 , 15",
                                                     "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0", "60,x"}));
  // The library for the case ends up with the one product that is in use.
  const auto library = libraryLines();
  ASSERT_EQ(library.size(), 1u);
  EXPECT_NE(library[0].find("4001"), std::string::npos);
  EXPECT_EQ(MainMenus::Checked("mnuBeScreen"), true);
  EXPECT_EQ(MainMenus::Checked("mnuextShutter"), false);
  EXPECT_EQ(MainMenus::Checked("mnuInPlisseGardin"), false);
  EXPECT_FALSE(fs::exists(project() / "CorvaneGrpC.Lib"));

  // Reopened at the gap the case holds; Apply without retyping keeps it.
  IScreen& again = IScreen::Load();
  EXPECT_EQ(again.GapNumber->text(), "2");
  // The stored type is selected again on opening, which is why Apply below can write the same line
  // without a new choice.
  EXPECT_EQ(again.cmbType->currentIndex(), 0);
  EXPECT_TRUE(again.cbDelete->isEnabled());
  apply(again);
  EXPECT_EQ(stateLines().at(1), "2, 5 , 2 , 4001 , 2 ,-1,0,0,0,0,0,0,0,0");
}

TEST_F(FabricFormTest, ApplyInsideWritesTheGapLineAfterTheDeviceAndRemoveDropsIt) {
  useWindow(2, {"2, 5 , 2 , 4001 , 1 ,-1,0,0,0,0,0,0,0,0", "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 "});
  INScreen& form = INScreen::Load();
  EXPECT_FALSE(form.CheckVentSpalt->isEnabled()) << "no type of the form in the case";
  choose(form, "Kelmora", kInteriorScreen);
  EXPECT_TRUE(form.CheckVentSpalt->isEnabled());
  form.CheckVentSpalt->setChecked(true);
  // Setting the check mark in code does not send the clicked signal, so the handler is run by
  // hand; it is what brings up the width box.
  form.CheckVentSpalt_Click();
  EXPECT_TRUE(form.V_WidthOfGap->isVisibleTo(&form));
  // The leading zero tells text from number: Apply writes the width as typed, "53, 0 ,012", and
  // reopening reads it as the number 12, so the next Apply writes "53, 1 ,12".
  form.V_WidthOfGap->setText(QStringLiteral("012"));
  apply(form);
  EXPECT_EQ(stateLines(), (std::vector<std::string>{"1, 1 , 2 ", "2, 5 , 3 , 4004 , 1 ,-1,0,0,0,0,0,0,0,0",
                                                     "53, 0 ,012", "3, 250 ,1,1.3",
                                                     "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0"}));
  EXPECT_EQ(MainMenus::Checked("mnuInScreen"), true);

  // Reopened: ticked and enabled, the stored width read as a number.
  INScreen& again = INScreen::Load();
  EXPECT_TRUE(again.CheckVentSpalt->isChecked());
  EXPECT_TRUE(again.CheckVentSpalt->isEnabled());
  EXPECT_EQ(again.V_WidthOfGap->text(), "12");
  EXPECT_TRUE(again.V_WidthOfGap->isVisibleTo(&again));
  // Closed: field 2 is 1 with the hidden box's width.
  again.CheckVentSpalt->setChecked(false);
  again.CheckVentSpalt_Click();
  EXPECT_FALSE(again.V_WidthOfGap->isVisibleTo(&again));
  apply(again);
  EXPECT_EQ(stateLines().at(2), "53, 1 ,12");
  EXPECT_EQ(stateLines().at(3), "3, 250 ,1,1.3");

  // The same line seen from the pleated-curtain form: the state, not the width.
  INPlisse& pleat = INPlisse::Load();
  EXPECT_EQ(pleat.V_WidthOfGap->text(), "12");
  EXPECT_EQ(pleat.VentGap, 0);
  INPlisse::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  INScreen& remove = INScreen::Load();
  remove.cbDelete_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(stateLines(), (std::vector<std::string>{"1, 1 , 2 ", "3, 250 ,1,1.3",
                                                     "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0"}));
  EXPECT_EQ(MainMenus::Checked("mnuInScreen"), false);
}

TEST_F(FabricFormTest, RemoveKeepsTheOtherInnerDeviceThatATrialLeftOut) {
  // No size line is given here, so the fixture puts "3, 250 ,1,1.3" right behind the window line
  // and the curtain's line comes third. That order matters for the two comparisons below.
  useWindow(2, {"2, 8 , 3 , 4006 , 1 ,-1,0,0,0,0,0,0,0,0"});
  IScreen& form = IScreen::Load();
  choose(form, "Kelmora", kBetweenScreen);
  // The trial must really have run, or the comparison that follows would hold simply because
  // nothing had touched the case.
  ASSERT_TRUE(form.LastTrial().called);
  EXPECT_EQ(stateLines(), (std::vector<std::string>{"1, 1 , 2 ", "3, 250 ,1,1.3",
                                                     "2, 8 , 3 , 4006 , 1 ,-1,0,0,0,0,0,0,0,0"}))
      << "the trial put the case back";
  // Remove is pressed after a trial that worked without the interior curtain, so the form must
  // still know about that device. The new line shows it was written afresh: it moves ahead of the
  // size line and its spacing changes from "-1,0,0" to "-1 , 0 ,0".
  form.cbDelete_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The interior curtain stays, written as another form's device.
  EXPECT_EQ(stateLines(), (std::vector<std::string>{"1, 1 , 2 ", "2, 8 , 3 , 4006 , 1 ,-1 , 0 ,0,0,0,0,0,0,0",
                                                     "3, 250 ,1,1.3"}));
}

// The trial writes the state and the library for the call and puts both back
// byte for byte, also when the library call fails.
TEST_F(FabricFormTest, TrialPutsBackEveryFileAlsoWhenTheLibraryFails) {
  useWindow(2, {"3, 250 ,1,1.3", "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 "});
  // The uneven blanks and the line end are deliberate. A library that was parsed and written
  // again, rather than restored, would differ in its bytes.
  testenv::writeRaw(project() / "Corvane.LIB", "5 , 2, 4001, 2,2,'Kelmora Midscreen Grey',16,3,7,0,20,70,3,8,89,3,7,0,20,70,3,8,89\r\n");
  // Both files are read before the form opens, so anything that opening, choosing or the trial
  // leaves changed shows up in the comparisons.
  const std::string state = stateBytes();
  const std::string library = testenv::readRaw(project() / "Corvane.LIB");
  INPlisse& form = INPlisse::Load();
  choose(form, "Kelmora", kInteriorPleat);
  ASSERT_TRUE(form.LastTrial().called) << (form.LastTrial().problems.empty() ? "" : form.LastTrial().problems[0]);
  EXPECT_TRUE(form.LastTrial().properties.ok) << form.LastTrial().properties.reason;
  EXPECT_EQ(form.TrialCount(), 1) << "the first choice computes once, through the ventilated-gap box";
  EXPECT_EQ(stateBytes(), state);
  EXPECT_EQ(testenv::readRaw(project() / "Corvane.LIB"), library);
  // The two backups end differently: the copy of the state must be gone after the trial, while the
  // copy of the library remains with the original content.
  EXPECT_FALSE(fs::exists(caseDir() / "BWSSTATE.DAT"));
  EXPECT_EQ(testenv::readRaw(project() / "BCorvane.lib"), library) << "the copy stays";
  EXPECT_FALSE(form.UValue->text().isEmpty());

  // A window type the library cannot compute: it fails inside.
  writeState({"1, 99 , 2 ", "3, 250 ,1,1.3"});
  const std::string broken = stateBytes();
  // The form was opened on the earlier window and holds its id in memory, so the id is changed
  // together with the file to make both describe type 99.
  form.State().ActiveWindowId = 99;
  script().answerMessage(Dialogs::vbOK, QStringLiteral("not calculated"));
  // Running the handler directly repeats the trial for the type already chosen, this time with a
  // window the calculation refuses.
  form.cmbType_Click();
  ASSERT_TRUE(form.LastTrial().called);
  EXPECT_FALSE(form.LastTrial().properties.ok);
  EXPECT_TRUE(form.UValue->text().isEmpty()) << "no stale or -1 values";
  EXPECT_EQ(stateBytes(), broken);
  EXPECT_EQ(testenv::readRaw(project() / "Corvane.LIB"), library);
  EXPECT_FALSE(fs::exists(caseDir() / "BWSSTATE.DAT"));
}

TEST_F(FabricFormTest, TrialLeavesNoShadingLibraryWhereThereWasNone) {
  useWindow(2);
  // With the library gone beforehand there is nothing to put back, so the trial has to delete the
  // one it made for the call instead of restoring a copy.
  fs::remove(project() / "Corvane.LIB");
  IPLISSE& form = IPLISSE::Load();
  choose(form, "Kelmora", kBetweenPleat);
  ASSERT_TRUE(form.LastTrial().called);
  EXPECT_TRUE(form.LastTrial().properties.ok) << form.LastTrial().properties.reason;
  EXPECT_FALSE(platform::resolve(project() / "Corvane.LIB"));
  // The same product id must appear in the activation frame and in the row for the position
  // between the panes.
  EXPECT_EQ(form.FIASID->text(), "4002");
  EXPECT_EQ(form.ASMSSKID->text(), "4002");
}

TEST_F(FabricFormTest, TrialResultsShowTwoAndThreeDecimals) {
  struct Case {
    float u, g, t;
    int decimalFlag;
    const char *U, *G, *T;
  };
  // The second case shows the rounding and the comma together: 1.2345 gives 1,23 with two
  // decimals, 0.4567 gives 0,457 with three, and 0.0005 rounds up to 0,001. Flag 0 writes a point.
  for (const Case& c : {Case{0, 0, 0, 0, "0.00", "0.000", "0.000"}, Case{1.2345f, 0.4567f, 0.0005f, 1, "1,23", "0,457", "0,001"},
                        Case{12.0f, 1.0f, 0.25f, 0, "12.00", "1.000", "0.250"}}) {
    TORVE1::DecimalFlag = c.decimalFlag;
    Shade::TrialOutcome outcome;
    outcome.called = true;
    // The fields are the success mark, the U, g and T values and the reason, in that order. Zeros
    // marked as successful must show as "0.00" and "0.000", not as empty labels.
    outcome.properties = {true, c.u, c.g, c.t, ""};
    QLabel u, g, t;
    Shade::TrialCalculator::Show(outcome, &u, &g, &t);
    EXPECT_EQ(u.text().toStdString(), c.U);
    EXPECT_EQ(g.text().toStdString(), c.G);
    EXPECT_EQ(t.text().toStdString(), c.T);
  }
  // The flag is shared by the whole program, so it is set back to 0 before other tests format
  // numbers.
  TORVE1::DecimalFlag = 0;
  EXPECT_EQ(Shade::TrialCalculator::Code(false), 11);
  EXPECT_EQ(Shade::TrialCalculator::Code(true), 12);
}

TEST_F(FabricFormTest, UgTFileOfTheEditionMode) {
  // The values arrive as shown on the form, and the file needs decimal points and no padding:
  // "1,23 " becomes 1.23, "0,100" becomes 0.100, and 0.457 passes unchanged.
  EXPECT_EQ(TARLO::UgTText(2, 8, "1,23 ", "0.457", "0,100"),
            "Location       2 \r\nType of shading              8 \r\n------------------------\r\n"
            "U-value\r\n1.23\r\ng-value\r\n0.457\r\nT-value\r\n0.100\r\n");
}

// ---- Gap number --------------------------------------------------------------------------

TEST_F(FabricFormTest, GapNumberCheckLinesAndFocus) {
  // Fixed texts make the messages predictable. Text 327 followed by 161, for example, gives "Gap
  // must be a number".
  useTexts({{111, "Input check"}, {161, "must be a number"}, {164, "Choose a product"}, {327, "Gap"},
            {364, "No gap"}, {29, "Screen"}, {334, "Roller blind"}});
  // A window has one gap fewer than panes, and the refusal names that limit: three panes give "Gap
  // >  2" for gap 3 and also for gap 0, and eight panes accept gap 7. When type and number are
  // both missing, the type is reported first and gets the focus.
  expectGapChecks<IScreen>({{1, "1", true, "Gap  >  0\r", "GapNumber"}, {0, "1", true, "Gap  > -1\r", "GapNumber"},
                            {2, "", false, "Choose a product\rGap must be a number\r", "cmbType"},
                            {3, "0", true, "Gap  >  2\r", "GapNumber"}, {3, "3", true, "Gap  >  2\r", "GapNumber"},
                            {8, "7", true, "", ""}, {3, "2", true, "", ""}},
                           QStringLiteral("04001| Kelmora"));
  // The change notice warns about a gap the window lacks; opening never does.
  useWindow(3);
  IScreen& form = IScreen::Load();
  EXPECT_EQ(form.GapNumber->text(), "1");
  EXPECT_TRUE(form.State().FormChanged);
  script().answerMessage(Dialogs::vbOK, QStringLiteral("No gap 3"));
  form.GapNumber->setText(QStringLiteral("3"));
  // The queued answer can have been used up by nothing but the change to gap 3, since it was
  // queued after the form had opened.
  EXPECT_TRUE(script().allAnswered());
}

TEST_F(FabricFormTest, GapChangeRecomputesWithTheDeviceInThatGap) {
  useWindow(3);
  IScreen& form = IScreen::Load();
  choose(form, "Kelmora", kBetweenScreen);
  ASSERT_TRUE(form.LastTrial().properties.ok) << form.LastTrial().properties.reason;
  // Choosing the type runs its own trial, so the count is taken afterwards and the gap change must
  // add exactly one.
  const int trials = form.TrialCount();
  form.GapNumber->setText(QStringLiteral("2"));
  EXPECT_EQ(form.TrialCount(), trials + 1);
  EXPECT_EQ(form.ASWSPALT->text(), "12") << "the second gap of the triple window";
}

// ---- Ventilated gap -------------------------------------------------------------------------

TEST_F(FabricFormTest, GapWidthCheck) {
  useTexts({{111, "Input check"}, {169, "Choose a screen"}, {643, "Gap width"}, {628, "must lie in"}});
  // A width is a whole number from 1 to 999 written in digits alone. "012" passes as 12, while a
  // sign, a decimal mark, an inner blank or an empty box is refused.
  const char* const refused[] = {"0", "1000", "-5", "1.5", "1,5", "1 2", ""};
  const char* const accepted[] = {"1", "999", "012"};
  INScreen& form = INScreen::Load();
  form.cmbType->setEditText(QStringLiteral("04004| Kelmora"));
  for (const char* width : refused) {
    SCOPED_TRACE(width);
    // The mark is set ahead of setText so that the change notice stays out and the explicit check
    // is what raises the message.
    form.GapWidthSetByCode = true;
    form.V_WidthOfGap->setText(QString::fromLatin1(width));
    script().answerMessage(Dialogs::vbOK, QStringLiteral("Gap width must lie in (1,999)\r"));
    EXPECT_FALSE(form.CheckPlacementInput());
    EXPECT_EQ(form.LastCheck().focus, form.cmbType) << "the hidden width box cannot take the focus";
  }
  for (const char* width : accepted) {
    form.GapWidthSetByCode = true;
    form.V_WidthOfGap->setText(QString::fromLatin1(width));
    EXPECT_TRUE(form.CheckPlacementInput()) << width;
  }
  // No type and a bad width: both lines, the type first.
  form.cmbType->setEditText(QString());
  form.V_WidthOfGap->setText(QStringLiteral("0"));
  // The queued answer needs just the start of the text; the full message with both lines is
  // compared below.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Choose a screen\rGap width"));
  EXPECT_FALSE(form.CheckPlacementInput());
  EXPECT_EQ(form.LastCheck().message, QStringLiteral("Choose a screen\rGap width must lie in (1,999)\r"));
  INScreen::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  INPlisse& pleat = INPlisse::Load();
  // The pleated form reports the missing type in Swedish, although the texts set at the top of
  // this test are English.
  script().answerMessage(Dialogs::vbOK, QString::fromUtf8("Ingen vävtyp angiven"));
  EXPECT_FALSE(pleat.CheckPlacementInput());
}

// ---- Menu marks on failed checks ----------------------------------------------------------------

TEST_F(FabricFormTest, FailedChecksLeaveTheMenuMarks) {
  // The marks start in different states, two off and one on, so a failed check that set or cleared
  // them would be noticed either way.
  MainMenus::SetChecked({"mnuBeScreen", "mnuInPlisseGardin"}, false);
  MainMenus::SetChecked("mnuIPlisseGardin", true);
  INPlisse& pleat = INPlisse::Load();
  script().answerMessage(Dialogs::vbOK, QString::fromUtf8("Ingen vävtyp angiven"));
  apply(pleat);
  EXPECT_TRUE(INPlisse::IsLoaded()) << "the form stays open";
  EXPECT_EQ(MainMenus::Checked("mnuInPlisseGardin"), false);
  INPlisse::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  IScreen& screen = IScreen::Load();
  screen.Companies->setCurrentIndex(screen.Companies->findText(QStringLiteral("!My_sunshades"), Qt::MatchContains));
  screen.Companies_Click();
  ASSERT_TRUE(screen.newTypeButton->isEnabled());
  // The same button has two jobs: the first press enters new-type mode, the second checks what was
  // typed and, if that is accepted, stores it. The answer is therefore queued between the two
  // presses.
  screen.NewType_Click();
  script().answerMessage(Dialogs::vbOK);
  screen.NewType_Click();  // nothing typed
  ASSERT_FALSE(screen.LastCheck().ok);
  EXPECT_EQ(MainMenus::Checked("mnuBeScreen"), false);
  EXPECT_EQ(MainMenus::Checked("mnuIPlisseGardin"), true);
  EXPECT_EQ(ShadeDefs::NewTypeMode, 1) << "still in new-type mode";
}

}  // namespace
