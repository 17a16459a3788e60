// The roller-blind and loose-film forms on the working case: the library
// they list, the panel, the state lines Apply writes, Remove and Cancel,
// the gap number, the trial property calculation putting every file back,
// the checks, new types in the own library and deleted types.
#include "layout_check.h"
#include "roller_fixture.h"

#include "window/startform.h"

#include "platform/helpviewer.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTextBrowser>

#include <functional>

namespace fs = std::filesystem;

namespace {

// The value part of a product line, to follow the quoted name: the count 16, then sixteen
// percentages, front face first and back face after it. Each face has five short-wave values and
// three long-wave values, and each group must add up to 100: 10 + 5 + 5 + 30 + 50 and 0 + 10 + 90.
// These are the values of validRows(), so a type read from such a line and one typed into the
// boxes carry the same figures.
const std::string kOptics16 = " 16 , 10 , 5 , 5 , 30 , 50 , 0 , 10 , 90 , 10 , 5 , 5 , 30 , 50 , 0 , 10 , 90 ";

// ---- Opening ------------------------------------------------------------------------------

TEST_F(RollerFormTest, ListsTheCaseSupplierElseTheLibrarySelectedLastElseTheOwnLibrary) {
  // In a device line the fields after the leading 2 are kind, position, product id and gap, so
  // this is kind 6 between the panes (position 2), product 4003, in gap 1. The thousands of the id
  // give the supplier: 4003 belongs to supplier 4, the entry "04|".
  useWindow(2, {"2, 6 , 2 , 4003 , 1 ,-1,0,0,0,0,0,0,0,0"});
  // Tundral is made current on purpose: the blind form must prefer the supplier of the case's own
  // device to the library selected last, and the two differ here.
  selectSupplier(kTundral);
  IBlind& blind = IBlind::Load();
  EXPECT_EQ(entries(blind.Companies), QStringList({"01| !My_sunshades", "04| Kelmora Textil"}))
      << "the suppliers of roller blinds between the panes";
  EXPECT_EQ(blind.Companies->currentText(), "04| Kelmora Textil");
  EXPECT_EQ(Shade::CurrentLibrary, "Shades_Kelmora_Textil.Lib") << "the case's roller blind comes from Kelmora";
  EXPECT_EQ(entries(blind.cmbType), QStringList{"4003| Kelmora Midroller White"});
  EXPECT_EQ(blind.cmbType->currentIndex(), 0) << "the case's type is chosen";
  EXPECT_TRUE(blind.cbDelete->isEnabled());
  EXPECT_EQ(blind.KVSTRFRDFR[0]->text(), "70");
  EXPECT_EQ(blind.KVSTRFRDFT[2]->text(), "12");
  EXPECT_EQ(blind.ASMSSKID->text(), "4003");
  EXPECT_EQ(blind.ASMSSKNAme->text(), " Kelmora Midroller White") << "the entry's text after the bar";
  EXPECT_EQ(blind.ASMSSKFUNKTION->text(), TORVE1::GetText(TORVE1::LanguageIndex, 334)) << "a roller blind";
  EXPECT_TRUE(blind.LastTrial().called && blind.LastTrial().properties.ok) << blind.LastTrial().properties.reason;
  // Unloading leaves the widgets to a deferred delete, and no event loop runs between these steps
  // to carry it out. Flushing those events destroys the old form before the next one is loaded, a
  // pair of calls repeated throughout these tests.
  IBlind::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // The film form on the same case: the library selected last (the blind
  // form's) has no loose film between the panes, so it is not listed and
  // the first entry, the own library, is chosen; it has none either.
  IFilmUnatt& film = IFilmUnatt::Load();
  EXPECT_EQ(entries(film.Companies), QStringList({"01| !My_sunshades", "05| Tundral Film"}));
  EXPECT_EQ(film.Companies->currentIndex(), 0);
  EXPECT_EQ(film.cmbType->count(), 0);
  EXPECT_EQ(film.cmbType->currentIndex(), -1);
  EXPECT_FALSE(film.cbDelete->isEnabled());
  // No type is chosen, so there is no product to calculate with and the opening runs no trial.
  EXPECT_EQ(film.LastTrial().called, false);
  IFilmUnatt::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Selected again so that the current library is once more one this form lists. The case still
  // holds only the roller blind 4003, which is no loose film, so the case's supplier cannot decide
  // here.
  selectSupplier(kTundral);
  IFilmUnatt& tundral = IFilmUnatt::Load();
  EXPECT_EQ(tundral.Companies->currentText(), "05| Tundral Film") << "the library selected last, listed";
  EXPECT_EQ(entries(tundral.cmbType), QStringList{"5001| Tundral Loose Silver"});
  IFilmUnatt::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Nothing selected yet: the own library; an id below 10 with two digits.
  noLibrary();
  // The fields are kind 7, position 3, id 7, model 2 and aux 0, then the name and the optics. The
  // line must be in the file before the form loads, because the list is filled on opening. The id
  // 7 is padded to "07|" in the list, which is also the form chooseType() searches for.
  appendLine(ownLibrary(), " 7 , 3 , 7 , 2 , 0 ,'Seven'," + kOptics16);
  INFilmUnatt& seven = INFilmUnatt::Load();
  EXPECT_EQ(entries(seven.cmbType), QStringList{"07| Seven"});
  INFilmUnatt::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The interior form still finds 1003 in the own library, but the case's only device is in
  // position 2. The entry is therefore listed without being chosen, and there is nothing to
  // remove.
  INBlind& own = INBlind::Load();
  EXPECT_EQ(entries(own.cmbType), QStringList{"1003| My white roller blind"});
  EXPECT_EQ(own.cmbType->currentIndex(), -1) << "the case has no interior roller blind";
  EXPECT_FALSE(own.cbDelete->isEnabled());
  EXPECT_TRUE(own.newTypeButton->isEnabled());
  ASSERT_NE(own.Cmbcolour, nullptr);
  EXPECT_EQ(own.Cmbcolour->count(), 3);
}

// With no library selected and the own library gone there is nothing to fall back on. The form
// must still load, with an empty list, after telling the user once.
TEST_F(RollerFormTest, WithoutAnyLibraryTheFormSaysSo) {
  fs::remove(ownLibrary());
  // The answer is queued before Load() because the box is raised while the form is opening. Queued
  // later, it would come after the box had already asked.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("No file : Fabrics.lib in projects library"));
  IBlind& blind = IBlind::Load();
  ASSERT_FALSE(script().shown().empty());
  EXPECT_EQ(script().shown().back().prompt, QStringLiteral("No file : Fabrics.lib in projects library"));
  EXPECT_EQ(script().shown().back().style, Dialogs::vbOKOnly);
  EXPECT_EQ(script().shown().back().title, Dialogs::kProgramTitle);
  EXPECT_EQ(blind.cmbType->count(), 0);
  EXPECT_FALSE(blind.cbDelete->isEnabled());
  IBlind::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The interior roller blind has its own box.
  script().answerMessage(Dialogs::vbOK);
  // The same situation, but this form takes both prompt and title from the language table (533 and
  // 536) and shows an information box instead of a plain one, so the two must not be merged into
  // one message.
  INBlind::Load();
  EXPECT_EQ(script().shown().back().prompt, TORVE1::GetText(TORVE1::LanguageIndex, 533));
  EXPECT_EQ(script().shown().back().title, TORVE1::GetText(TORVE1::LanguageIndex, 536));
  EXPECT_EQ(script().shown().back().style, Dialogs::vbInformation);
}

// A kind number has a meaning only together with its position. Kind 6 in position 1 is the
// photovoltaic awning, text 481, while kind 6 in position 2 is a roller blind, text 334. The panel
// has to tell them apart when it names the rows.
TEST_F(RollerFormTest, PanelShowsEveryPositionAndNamesTheInnerKindsByTheseForms) {
  useWindow(2, {"2, 6 , 1 , 2007 ,0,-1,1,0.15,0.004,0,0,0,0,0", "2, 7 , 3 , 5002 , 0 ,-1,0,0,0,0,0,0,0,0"});
  selectSupplier(kKelmora);
  IBlind& form = IBlind::Load();
  // Kind 6 outside is the photovoltaic awning, kind 7 inside the loose film.
  EXPECT_EQ(form.ASUSSKFUNKTION->text(), TORVE1::GetText(TORVE1::LanguageIndex, 481));
  EXPECT_EQ(form.ASUSSKNAME->text(), "Varnolt PV Awning");
  EXPECT_EQ(form.ASIFUNKTION->text(), TORVE1::GetText(TORVE1::LanguageIndex, 335));
  EXPECT_EQ(form.ASINAMe->text(), "Tundral Loose Neutral");
  EXPECT_EQ(form.ASWID->text(), "1");
  EXPECT_EQ(form.ASWNG->text(), "2");
  EXPECT_FALSE(form.ASWSPALT->isVisibleTo(&form));
  EXPECT_FALSE(form.TASMSSKWIDTH->isVisibleTo(&form));
  EXPECT_EQ(Shade::CurrentLibrary, "Shades_Kelmora_Textil.Lib") << "the panel's lookups leave the library alone";
  // The table of names is indexed by kind number, with entry 0 left empty for no device. Its entry
  // 6 holds the exterior meaning, so the roller blind's own name cannot come from a plain lookup
  // by kind.
  const auto& names = form.State().FunctionNames;
  EXPECT_TRUE(names[0].isEmpty());
  EXPECT_EQ(names[6], TORVE1::GetText(TORVE1::LanguageIndex, 481));
  EXPECT_EQ(names[9], QStringLiteral("Solskyddsfilm"));
  // Choosing a type updates the panel at once, before anything is applied: the interior row is
  // emptied and the exterior row is left alone.
  chooseType(form, kBetweenRoller);
  EXPECT_TRUE(form.ASINAMe->text().isEmpty()) << "a between-pane device replaces the interior one";
  EXPECT_TRUE(form.ASIID->text().isEmpty());
  EXPECT_EQ(form.ASUSSKNAME->text(), "Varnolt PV Awning") << "the exterior row stays";
  EXPECT_EQ(form.ASMSSKFUNKTION->text(), TORVE1::GetText(TORVE1::LanguageIndex, 334));
  EXPECT_EQ(form.FIASID->text(), "4003");
}

// ---- Apply, Remove, Cancel -----------------------------------------------------------------

TEST_F(RollerFormTest, ApplyBetweenWritesTheLinesInOrderAndTheShadingLibrary) {
  // The case starts with three panes, an exterior shutter (kind 7, product 6002) and an interior
  // device (kind 8, product 4006). Further records follow so that the test shows what Apply does
  // with lines it does not own, including the records numbered 0 and 101, which must disappear.
  useWindow(3, {"2, 7 , 1 , 6002 , 0 ,-1 , 0 ,0,0,1,217,1,0,0", "2, 8 , 3 , 4006 , 1 ,-1,0,0,0,0,0,0,0,0",
                "3, 250 ,1,1", "20, 1 , 0 , 0 ", "53, 0 , 15", "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 ",
                "60,x", "0,dropped", "101,dropped"});
  script().answerMessage(Dialogs::vbOK, QStringLiteral("left out"));
  // One mark is set for each position. Applying a between-pane blind must clear those of the
  // between-pane and interior devices it replaces and keep the shutter's.
  MainMenus::SetChecked({"mnuextShutter", "mnuInPlisseGardin", "mnuBeScreen"}, true);
  selectSupplier(kKelmora);
  IBlind& form = IBlind::Load();
  chooseType(form, kBetweenRoller);
  EXPECT_FALSE(form.ASUSSKNAME->text().isEmpty()) << "the exterior shutter stays with a roller blind";
  // Three panes have two gaps, so 2 is the highest valid number. It also differs from the opening
  // value 1, which proves that the number in the box is the one written.
  form.Gapnumber->setText(QStringLiteral("2"));
  apply(form);
  ASSERT_FALSE(IBlind::IsLoaded());
  // The pane record comes first, then the devices by position, then the remaining records in their
  // old order. The new line carries gap 2 in its fifth field and the line of product 4006 is gone.
  // Records passed through lose their trailing blank, as 20 and 54 show, while the pane record is
  // written anew and ends in one.
  EXPECT_EQ(stateLines(), (std::vector<std::string>{"1, 7 , 3 ", "2, 7 , 1 , 6002 , 0 ,-1 , 0 ,0,0,1,217,1,0,0",
                                                     "2, 6 , 2 , 4003 , 2 ,-1,0,0,0,0,0,0,0,0", "3, 250 ,1,1",
                                                     "20, 1 , 0 , 0", "53, 0 , 15",
                                                     "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0", "60,x"}));
  // The case's shading library holds just the products of the devices that are left, exterior
  // before between-pane. The replaced product 4006 must not linger in it.
  const auto library = libraryLines();
  ASSERT_EQ(library.size(), 2u) << "the shutter's and the roller blind's products";
  Shade::ShadeType shutter, blind;
  ASSERT_TRUE(Shade::ParseShadeType(library[0], shutter));
  ASSERT_TRUE(Shade::ParseShadeType(library[1], blind));
  EXPECT_EQ(shutter.Id, 6002);
  EXPECT_EQ(blind.Id, 4003);
  EXPECT_EQ(blind.Optics[3], 70.0f);
  EXPECT_EQ(MainMenus::Checked("mnuBeBlind"), true);
  for (const char* off : {"mnuBeScreen", "mnuInPlisseGardin", "mnuBeUnattached", "mnuInBlind"})
    EXPECT_EQ(MainMenus::Checked(off).value_or(false), false) << off;
  EXPECT_EQ(MainMenus::Checked("mnuextShutter"), true);
  // This copy exists while a form is open so that Cancel can restore the group library. After a
  // successful Apply there is nothing left to take back, so it must be gone.
  EXPECT_FALSE(fs::exists(project() / "CorvaneGrpC.Lib"));

  // Reopened on the case's type in its gap; Apply again keeps the line.
  noLibrary();
  // With the library selection cleared, the supplier, type and gap can only come from the state
  // file just written, so this is a round trip through the case.
  IBlind& again = IBlind::Load();
  EXPECT_EQ(again.Gapnumber->text(), "2");
  EXPECT_EQ(again.cmbType->currentText(), "4003| Kelmora Midroller White");
  apply(again);
  EXPECT_EQ(stateLines().at(2), "2, 6 , 2 , 4003 , 2 ,-1,0,0,0,0,0,0,0,0");

  // The film form opens at the gap of the case's device, applies its own
  // kind and clears the roller blind's mark.
  selectSupplier(kTundral);
  // The case's device is a roller blind, which this form cannot list, so no type is taken over
  // from it. Only the gap is, because it belongs to the position and not to the kind.
  IFilmUnatt& film = IFilmUnatt::Load();
  EXPECT_EQ(film.Gapnumber->text(), "2");
  chooseType(film, kBetweenFilm);
  apply(film);
  EXPECT_EQ(stateLines().at(2), "2, 7 , 2 , 5001 , 2 ,-1,0,0,0,0,0,0,0,0");
  EXPECT_EQ(MainMenus::Checked("mnuBeUnattached"), true);
  EXPECT_EQ(MainMenus::Checked("mnuBeBlind"), false);
}

// The interior line: the five fields of the form and fields 6..14 of the
// state file's layout ("2, 6 , 3 , 105 ,0" becomes fourteen fields).
TEST_F(RollerFormTest, ApplyInsideWritesTheFourteenFieldLineAndDropsTheBetweenPaneDevice) {
  // The id 105 lies below 1000, so its thousands give supplier 0, which does not exist. The
  // product can be listed and chosen from the own library, but it cannot be traced back to a
  // library by its id alone.
  appendLine(ownLibrary(), " 6 , 3 , 105 , 2 , 0 ,'Old plain id'," + kOptics16);
  struct Case {
    int id;
    const char* line;
    bool inLibrary;  // the product reaches Corvane.LIB
  };
  // For both ids the state line is the same but for the number. The difference lies in the
  // library: 1003 leads to supplier 1 and its product is copied, while 105 leads to none, so the
  // library stays empty although the device is applied.
  for (const Case& c : {Case{kOwnRoller, "2, 6 , 3 , 1003 ,0,-1,0,0,0,0,0,0,0,0", true},
                        Case{105, "2, 6 , 3 , 105 ,0,-1,0,0,0,0,0,0,0,0", false}}) {
    SCOPED_TRACE(c.id);
    // Written afresh on each pass, since the Apply of the pass before has changed it. The pane
    // record "1,1,2" is deliberately unspaced: it comes back as "1, 1 , 2 ", which shows that
    // Apply formats it again, while record 60 passes through untouched.
    writeState({"1,1,2", "2, 5 , 2 , 4001 , 1 ,-1,0,0,0,0,0,0,0,0", "3, 250 ,1,1.3", "60,kept"});
    MainMenus::SetChecked({"mnuBeScreen", "mnuInUnattached"}, true);
    // For id 105 the box comes up twice, once on the way to the chosen type and once on Apply. One
    // answer is therefore queued here and another just before apply().
    if (!c.inLibrary) script().answerMessage(Dialogs::vbOK, QStringLiteral("has no supplier library"));
    INBlind& form = INBlind::Load();
    chooseType(form, c.id);
    EXPECT_TRUE(form.ASMSSKNAme->text().isEmpty()) << "an interior device replaces the between-pane one";
    if (!c.inLibrary) script().answerMessage(Dialogs::vbOK, QStringLiteral("has no supplier library"));
    apply(form);
    ASSERT_FALSE(INBlind::IsLoaded());
    EXPECT_EQ(stateLines(), (std::vector<std::string>{"1, 1 , 2 ", c.line, "3, 250 ,1,1.3", "60,kept"}));
    const auto library = libraryLines();
    EXPECT_EQ(library.size(), c.inLibrary ? 1u : 0u);
    EXPECT_EQ(MainMenus::Checked("mnuInBlind"), true);
    EXPECT_EQ(MainMenus::Checked("mnuInUnattached"), false);
    EXPECT_EQ(MainMenus::Checked("mnuBeScreen"), false);
  }
}

TEST_F(RollerFormTest, RefusedApplyWritesNothing) {
  // Only these texts exist in the replaced table, so the messages can be compared word for word
  // without depending on the delivered language file.
  useTexts({{111, "Input check"}, {161, "must be a number"}, {164, "Choose a product"}, {327, "Gap"}});
  useWindow(2);
  // Taken once, before the first attempt, and compared after the last, so one comparison covers
  // every refused Apply in this test.
  const std::string state = stateBytes();
  MainMenus::SetChecked("mnuBeScreen", true);

  // Between the panes without a gap number: the check's line, focus on the gap.
  selectSupplier(kKelmora);
  IBlind& blind = IBlind::Load();
  chooseType(blind, kBetweenRoller);
  // Emptying the box chooses the type again, whose check names the gap.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Gap must be a number"));
  // Clearing the box runs its change handler, which raises the first box by itself. The Apply that
  // follows runs the check again and needs its own answer.
  blind.Gapnumber->setText(QString());
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Gap must be a number"));
  apply(blind);
  EXPECT_TRUE(IBlind::IsLoaded());
  // Each finding ends in a carriage return, so several can be joined in one message. The focus
  // goes to the widget of the first finding.
  EXPECT_EQ(blind.LastCheck().message, QStringLiteral("Gap must be a number\r"));
  EXPECT_EQ(blind.LastCheck().focus, blind.Gapnumber);
  IBlind::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Inside: a fresh opening with nothing chosen closes without writing.
  INBlind& fresh = INBlind::Load();
  // Nothing has been chosen or changed, so Apply acts as a plain close. Once a type has been
  // chosen, the same call has to pass the check, as the next steps show.
  apply(fresh);
  EXPECT_FALSE(INBlind::IsLoaded());
  // A chosen type whose name was emptied: "Ingen vävtyp angiven".
  INBlind& named = INBlind::Load();
  chooseType(named, kInteriorRoller);
  // Only the editable text is emptied. The choice made before it still stands in the form's state,
  // so it is the missing name that the check objects to.
  named.cmbType->setEditText(QString());
  script().answerMessage(Dialogs::vbOK, QString::fromUtf8("Ingen vävtyp angiven"));
  apply(named);
  EXPECT_TRUE(INBlind::IsLoaded());
  EXPECT_EQ(named.LastCheck().message, QString::fromUtf8("Ingen vävtyp angiven\r"));
  EXPECT_EQ(script().shown().back().title, QStringLiteral("Input check"));
  EXPECT_EQ(named.LastCheck().focus, named.cmbType);
  // A list entry without a device (an id of 0 activates nothing): silent.
  named.cmbType->addItem(QStringLiteral("00| nothing"));
  // The earlier choice left product 4008 in the interior layer. It is set to 0 first, so that
  // finding 0 after the click proves the entry "00|" put no device in.
  named.State().layer(3).productId = 0;
  named.cmbType->setCurrentIndex(named.cmbType->count() - 1);
  named.cmbType_Click();
  EXPECT_EQ(named.State().layer(3).productId, 0);
  apply(named);
  // Here the form neither applies nor closes and shows no box, unlike the fresh form above, which
  // closes when nothing was chosen.
  EXPECT_TRUE(INBlind::IsLoaded());

  EXPECT_EQ(stateBytes(), state);
  EXPECT_EQ(MainMenus::Checked("mnuBeScreen"), true);
  EXPECT_EQ(MainMenus::Checked("mnuInBlind").value_or(false), false);
  EXPECT_TRUE(fs::exists(project() / "CorvaneGrpC.Lib")) << "kept for a Cancel";
}

TEST_F(RollerFormTest, RemoveTakesOutOnlyTheFormsDeviceAndCancelPutsEverythingBack) {
  useWindow(2, {"2, 1 , 1 , 2001 ,0,-1,0,0,0,0,0,0,0,0", "2, 6 , 3 , 1003 ,0,-1,0,0,0,0,0,0,0,0"});
  MainMenus::SetChecked("mnuInBlind", true);
  // The bytes of the group library before any form is open, the state to which Cancel has to
  // return it.
  const std::string group = testenv::readRaw(project() / "CorvaneGrp.Lib");
  // Cancel after several choices.
  INBlind& browse = INBlind::Load();
  // Appended after this form was loaded, so it is the next form, opened below, that lists 1004.
  appendLine(ownLibrary(), " 6 , 3 , 1004 , 2 , 0 ,'Other'," + kOptics16);
  const std::string state = stateBytes();
  // Changing the file while the form is open stands in for any work done on it in the meantime.
  // Cancel must put back the copy made at opening, so the file has to be overwritten after Load()
  // and before the click.
  testenv::writeRaw(project() / "CorvaneGrp.Lib", "#1\r\nchanged\r\n");
  browse.bCancel_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(testenv::readRaw(project() / "CorvaneGrp.Lib"), group);
  EXPECT_FALSE(fs::exists(project() / "CorvaneGrpC.Lib"));
  INBlind& choices = INBlind::Load();
  // Two choices in a row, each with its own trial calculation, must leave no trace either. The
  // state file is compared byte for byte after the Cancel, and the menu mark must still be set.
  chooseType(choices, 1004);
  chooseType(choices, kOwnRoller);
  choices.bCancel_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(stateBytes(), state);
  EXPECT_EQ(MainMenus::Checked("mnuInBlind"), true);

  // Remove: the interior device goes, the exterior awning stays.
  INBlind& form = INBlind::Load();
  EXPECT_TRUE(form.cbDelete->isEnabled());
  form.cbDelete_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The exterior line keeps its values but is written anew, with different blanks from those it
  // was read with, so readers of the file must not rely on the spacing. The pane and gas records
  // stay in place, and only the form's own position is emptied.
  EXPECT_EQ(stateLines(), (std::vector<std::string>{"1, 1 , 2 ", "2, 1 , 1 , 2001 , 0 ,-1 , 0 ,0,0,0,0,0,0,0",
                                                     "3, 250 ,1,1.3"}));
  EXPECT_EQ(MainMenus::Checked("mnuInBlind"), false);
  EXPECT_FALSE(fs::exists(project() / "CorvaneGrpC.Lib"));
}

// ---- Gap number --------------------------------------------------------------------------

TEST_F(RollerFormTest, GapCheckLinesFocusAndTheGapChange) {
  useTexts({{111, "Input check"}, {161, "must be a number"}, {164, "Choose a product"}, {327, "Gap"},
            {364, "No gap"}, {334, "Roller blind"}, {335, "Loose film"}});
  // Each row gives the number of panes, the gap text, whether a type is chosen, the expected
  // message and the widget that gets the focus. The valid range is 1 to panes - 1: with three
  // panes 3 and 0 are both answered with "Gap  >  2", and with eight panes 7 passes. When the type
  // and the gap are both missing, both lines appear and the focus goes to the type, the first one
  // found.
  expectGapChecks<IFilmUnatt>({{3, "3", true, "Gap  >  2\r", "Gapnumber"}, {3, "0", true, "Gap  >  2\r", "Gapnumber"},
                               {3, "2a", true, "Gap must be a number\r", "Gapnumber"},
                               {2, "", false, "Choose a product\rGap must be a number\r", "cmbType"},
                               {3, "2", true, "", ""}, {8, "7", true, "", ""}},
                              QStringLiteral("5001| Tundral"), QStringLiteral("Input check"));

  // The change of the box: the opening's "1" makes no check and no trial but
  // counts as a change; a gap the window lacks is named; another gap computes
  // again; beyond six no trial runs.
  useWindow(3);
  selectSupplier(kTundral);
  IFilmUnatt& form = IFilmUnatt::Load();
  EXPECT_EQ(form.Gapnumber->text(), "1");
  EXPECT_TRUE(form.State().FormChanged);
  EXPECT_EQ(form.TrialCount(), 0);
  chooseType(form, kBetweenFilm);
  // Remembered as the base for the steps below: each change of the gap is judged by whether it
  // adds exactly one trial or none.
  const int trials = form.TrialCount();
  EXPECT_EQ(trials, 1);
  // Three panes have only gaps 1 and 2, so 3 is named as missing and no trial is started. The
  // title is a single blank, not the text for the input check.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("No gap 3"));
  form.Gapnumber->setText(QStringLiteral("3"));
  EXPECT_EQ(script().shown().back().prompt, QStringLiteral("No gap 3"));
  EXPECT_EQ(script().shown().back().title, QStringLiteral(" "));
  EXPECT_EQ(form.TrialCount(), trials);
  // Back in range, so the same box now computes without a message.
  form.Gapnumber->setText(QStringLiteral("2"));
  EXPECT_EQ(form.TrialCount(), trials + 1);
  // The pane count is raised first, because with three panes gap 7 would be refused by name like
  // gap 3 above. With eight panes it exists, and it is the limit on the trial alone that keeps the
  // count unchanged.
  form.ASWNG->setText(QStringLiteral("8"));
  form.Gapnumber->setText(QStringLiteral("7"));
  EXPECT_EQ(form.TrialCount(), trials + 1);
}

// ---- Trial ---------------------------------------------------------------------------------

TEST_F(RollerFormTest, TrialLeavesEveryFileAsItWasAndShowsTwoAndThreeDecimals) {
  useWindow(2, {"2, 8 , 3 , 4006 , 1 ,-1,0,0,0,0,0,0,0,0", "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 "});
  // A library already in place for the interior device. The trial works on the case's files, so
  // this content has to be there again afterwards.
  testenv::writeRaw(project() / "Corvane.LIB",
                    "8 , 3, 4006, 2,2,'Kelmora Pleat White',16,0,28,0,58,14,0,12,88,0,28,0,58,14,0,12,88\r\n");
  const std::string state = stateBytes();
  const std::string library = testenv::readRaw(project() / "Corvane.LIB");
  // Flag 2 gives a decimal point and flag 1 a comma. Running the whole trial under both shows that
  // the separator affects the displayed results and not the files.
  for (int decimalFlag : {2, 1}) {
    SCOPED_TRACE(decimalFlag);
    TORVE1::DecimalFlag = decimalFlag;
    selectSupplier(kKelmora);
    IBlind& form = IBlind::Load();
    chooseType(form, kBetweenRoller);
    // The list of problems may be empty even when no trial was called, so its size is tested
    // before the first entry is used for the failure text.
    ASSERT_TRUE(form.LastTrial().called) << (form.LastTrial().problems.empty() ? "" : form.LastTrial().problems[0]);
    ASSERT_TRUE(form.LastTrial().properties.ok) << form.LastTrial().properties.reason;
    EXPECT_EQ(stateBytes(), state);
    EXPECT_EQ(testenv::readRaw(project() / "Corvane.LIB"), library);
    // resolve() yields nothing when the file does not exist, so this asserts that the trial leaves
    // no BWSSTATE.DAT behind in the case folder.
    EXPECT_FALSE(platform::resolve(caseDir() / "BWSSTATE.DAT"));
    const QString separator = decimalFlag == 1 ? QStringLiteral(",") : QStringLiteral("\\.");
    // The U-value is shown with two decimals, and the two transmittance figures below with three.
    // The anchors at both ends of the pattern make a longer or shorter result fail.
    EXPECT_TRUE(QRegularExpression("^\\d+" + separator + "\\d\\d$").match(form.UValue->text()).hasMatch())
        << form.UValue->text().toStdString();
    for (QLabel* l : {form.gvalue, form.Tsun})
      EXPECT_TRUE(QRegularExpression("^\\d+" + separator + "\\d\\d\\d$").match(l->text()).hasMatch())
          << l->text().toStdString();
    // The window with the blind only: the interior curtain is left out of
    // the trial, as Apply leaves it out, but stays in the form's state.
    EXPECT_EQ(form.State().layer(3).productId, 4006);
    EXPECT_TRUE(form.ASINAMe->text().isEmpty());
    IBlind::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The flag is a global that outlives the forms, so it is set back before the rest of the test
  // and before other tests format numbers.
  TORVE1::DecimalFlag = 0;
  // The interior forms compute the same way.
  appendLine(ownLibrary(), " 7 , 3 , 1004 , 2 , 0 ,'My film'," + kOptics16);
  noLibrary();
  INFilmUnatt& own = INFilmUnatt::Load();
  chooseType(own, 1004);
  ASSERT_TRUE(own.LastTrial().called && own.LastTrial().properties.ok) << own.LastTrial().properties.reason;
  EXPECT_EQ(own.ASIFUNKTION->text(), TORVE1::GetText(TORVE1::LanguageIndex, 335));
  // Layers are numbered like the positions in the state file, 2 being between the panes. An
  // interior choice must not fill that layer.
  EXPECT_EQ(own.State().layer(2).productId, 0) << "the case has no between-pane device";
  EXPECT_EQ(stateBytes(), state);
  EXPECT_FALSE(platform::resolve(caseDir() / "BWSSTATE.DAT"));
  EXPECT_FALSE(own.GValue->text().isEmpty());
  // The interior forms spell these two labels differently from the between-pane forms, which have
  // gvalue and Tsun. Object names are matched with regard to case, so the spelling is part of what
  // other code can rely on.
  EXPECT_EQ(own.GValue->objectName(), "GValue");
  EXPECT_EQ(own.TSun->objectName(), "TSun");
}

// ---- Checks of a new type ----------------------------------------------------------------------

TEST_F(RollerFormTest, TypeDataCheckLinesAndFocus) {
  // The messages on the sums are put together from parts of texts 330 and 331, for instance
  // "short-wave radiation" and "front face". These texts must therefore keep their wording and
  // layout for the expected lines to come out.
  useTexts({{111, "Input check"}, {161, "must be a number"}, {253, "Enter a name!"}, {343, "The sum for"},
            {330, "Short-wave Long-wave radiation"}, {331, "Front face Back face"}, {334, "Roller blind"}});
  INBlind& form = INBlind::Load();
  // Each row has a label, a type name, one change to otherwise valid boxes, the expected message
  // and the focus. The box index stands for the group: 0 short-wave front, 1 short-wave back, 2
  // long-wave front, 3 long-wave back. Raising the front absorptance from 50 to 51 gives 10 + 5 +
  // 5 + 30 + 51 = 101, hence the first refusal. A bad box is named by its own index, but the focus
  // goes to the first box of that array. The sums are judged only once the name and all numbers
  // pass.
  const std::vector<TypeCheckRow> rows = {
      {"the example", "My blind", [](FabricDeviceForm&) {}, "", ""},
      {"front absorptance 51", "n", [](FabricDeviceForm& f) { f.KVSTRFRABS[0]->setText("51"); },
       "The sum for short-wave radiation front face <> 100\r", "KVSTRFDT(0)"},
      {"12.5", "n", [](FabricDeviceForm& f) { f.KVSTRFRDFT[1]->setText("12.5"); }, "KVSTRFRDFT( 1) must be a number\r",
       "KVSTRFRDFT(0)"},
      {"-3", "n", [](FabricDeviceForm& f) { f.KVSTRFDT[2]->setText("-3"); }, "KVSTRFDT( 2) must be a number\r", "KVSTRFDT(0)"},
      {"a blank", "n", [](FabricDeviceForm& f) { f.KVSTRFRDFR[1]->setText(" "); }, "KVSTRFRDFR( 1) must be a number\r",
       "KVSTRFRDFR(0)"},
      {"nothing, in the last long-wave box", "n", [](FabricDeviceForm& f) { f.KVSTRFRSR[3]->setText(""); },
       "KVSTRFRSR( 3) must be a number\r", "KVSTRFRSR(0)"},
      {"empty name and a bad box", " ", [](FabricDeviceForm& f) { f.KVSTRFRABS[1]->setText("x"); },
       "Enter a name!\rKVSTRFRABS( 1) must be a number\r", "cmbType"},
      {"empty name only: no sums judged", "", [](FabricDeviceForm& f) { f.KVSTRFDT[0]->setText("99"); }, "Enter a name!\r",
       "cmbType"},
      {"a long-wave back sum", "n", [](FabricDeviceForm& f) { f.KVSTRFDT[3]->setText("5"); },
       "The sum for long-wave radiation back face <> 100\r", "KVSTRFDT(3)"},
      {"any sum other than 100", "n",
       [](FabricDeviceForm& f) {
         // The value 999 is accepted as a number, because there is no upper limit on a single box.
         // It is the sums of two groups that fail, and the focus goes to the first of them, index
         // 1.
         f.KVSTRFDT[1]->setText("999");
         f.KVSTRFDT[2]->setText("999");
       },
       "The sum for short-wave radiation back face <> 100\rThe sum for long-wave radiation front face <> 100\r",
       "KVSTRFDT(1)"},
  };
  expectTypeChecks(form, rows, validRows(), QStringLiteral("Input check"));
  // ValueOk() accepts an empty text, although saving a type with an empty box is refused, as the
  // row with nothing in the last long-wave box shows. It judges a single text by its characters:
  // digits only, with leading zeros allowed but no sign, point or blank.
  for (const char* ok : {"", "12", "007"}) EXPECT_TRUE(form.ValueOk(QString::fromLatin1(ok))) << ok;
  for (const char* bad : {"1.5", "-3", " 7", "7 "}) EXPECT_FALSE(form.ValueOk(QString::fromLatin1(bad))) << bad;
}

// ---- New and deleted types --------------------------------------------------------------------

TEST_F(RollerFormTest, NewTypesAreTheUsersOwnAndReachTheCase) {
  useWindow(2);
  selectSupplier(kKelmora);
  // Kept to prove at the end that creating a type from a form showing this supplier leaves the
  // supplier's file untouched.
  const std::string kelmora = testenv::readRaw(project() / "Shades_Kelmora_Textil.Lib");
  IBlind& form = IBlind::Load();
  ASSERT_EQ(entries(form.cmbType), QStringList{"4003| Kelmora Midroller White"});
  ASSERT_TRUE(form.newTypeButton->isEnabled());
  // The button has two states. The first click clears the form for typing and the next one checks
  // and saves, and its caption tells which of them is due.
  form.NewType_Click();
  // The form turns to the own library, which has no roller blind between the panes.
  EXPECT_EQ(Shade::CurrentLibrary, "Shades_!My_sunshades.Lib");
  EXPECT_EQ(form.Companies->currentText(), "01| !My_sunshades") << "the supplier list shows the turn";
  EXPECT_EQ(form.Companies->count(), 2) << "the other supplier stays listed";
  EXPECT_EQ(form.cmbType->count(), 0);
  EXPECT_TRUE(form.cmbType->currentText().isEmpty());
  // While a type is being typed the mode is 1, and applying and deleting are both locked, so a
  // half-typed product cannot reach the case.
  EXPECT_EQ(ShadeDefs::NewTypeMode, 1);
  EXPECT_FALSE(form.bOK->isEnabled());
  EXPECT_FALSE(form.cbDelete->isEnabled());
  for (QLineEdit* b : form.ValueBoxes()) {
    EXPECT_EQ(b->text(), "0");
    EXPECT_TRUE(b->isEnabled());
  }
  EXPECT_EQ(form.Gapnumber->text(), "1");
  form.cmbType->setEditText(QStringLiteral("My roller"));
  typeValues(form, validRows());
  // One too many: the front short-wave group now adds up to 101, so the save is refused and the
  // form stays in typing mode with the user's values.
  form.KVSTRFRABS[0]->setText(QStringLiteral("51"));
  script().answerMessage(Dialogs::vbOK, QStringLiteral("<> 100"));
  form.NewType_Click();
  EXPECT_FALSE(form.LastCheck().ok);
  EXPECT_EQ(form.newTypeButton->text(), TORVE1::GetText(TORVE1::LanguageIndex, 44)) << "still typing a new type";
  // Setting the value back to 50 restores the sum of 100. The second click on the button then
  // saves without the name and the other boxes being typed again.
  form.KVSTRFRABS[0]->setText(QStringLiteral("50"));
  form.NewType_Click();
  ASSERT_TRUE(form.LastCheck().ok) << form.LastCheck().message.toStdString();
  EXPECT_EQ(form.newTypeButton->text(), TORVE1::GetText(TORVE1::LanguageIndex, 158));
  EXPECT_EQ(entries(form.cmbType), QStringList{"1004|My roller"}) << "no blank after the bar until listed again";
  EXPECT_EQ(form.cmbType->currentIndex(), 0);
  ASSERT_EQ(form.State().ShadeTypes.size(), 1u);
  // What the form stores for a typed type: kind and position come from the form, while model 2,
  // aux 0 and an empty geometry are fixed. The new type is also chosen at once, as layer 2 shows.
  const Shade::ShadeType& type = form.State().ShadeTypes[0];
  EXPECT_EQ(type.Kind, 6);
  EXPECT_EQ(type.Position, 2);
  EXPECT_EQ(type.Id, 1004) << "the own supplier's number and the first free type number";
  EXPECT_EQ(type.Model, 2);
  EXPECT_EQ(type.Aux, 0);
  EXPECT_EQ(type.ValueCount, 16);
  EXPECT_EQ(type.Geometry, (std::array<float, 4>{}));
  EXPECT_EQ(type.Optics[4], 50.0f);
  EXPECT_EQ(form.State().layer(2).productId, 1004);
  EXPECT_EQ(form.State().layer(2).kind, 6);
  const auto own = lines(ownLibrary());
  // The file had three lines before, so the new type is appended as the fourth and the existing
  // lines are not reordered.
  ASSERT_EQ(own.size(), 4u);
  EXPECT_EQ(own[3], " 6 , 2 , 1004 , 2 , 0 ,'My roller', 16 , 10 , 5 , 5 , 30 , 50 , 0 , 10 , 90 , 10 , 5 , 5 , 30 , 50 "
                    ", 0 , 10 , 90 ");
  EXPECT_EQ(testenv::readRaw(project() / "Shades_Kelmora_Textil.Lib"), kelmora) << "nothing of the user's in a supplier's library";

  // Applied, the product reaches the case and Corvane.LIB.
  apply(form);
  // The gap is 1, the value set when typing began, since the test never changed it. The rest of
  // the line has the same form as for a delivered product.
  EXPECT_EQ(stateLines().at(1), "2, 6 , 2 , 1004 , 1 ,-1,0,0,0,0,0,0,0,0");
  const auto library = libraryLines();
  ASSERT_EQ(library.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // line begins with the given text.
  EXPECT_EQ(library[0].rfind("6 , 2 , 1004 , 2 , 0 ,'My roller'", 0), 0u) << library[0];

  // The film form numbers on in the same library, with its own kind.
  IFilmUnatt& film = IFilmUnatt::Load();
  EXPECT_EQ(Shade::CurrentLibrary, "Shades_!My_sunshades.Lib");
  film.NewType_Click();
  film.cmbType->setEditText(QStringLiteral("My film"));
  typeValues(film, validRows());
  film.NewType_Click();
  ASSERT_TRUE(film.LastCheck().ok);
  EXPECT_EQ(film.State().ShadeTypes.back().Id, 1005);
  EXPECT_EQ(film.State().ShadeTypes.back().Kind, 7);
  EXPECT_EQ(film.State().layer(2).kind, 7);
  EXPECT_EQ(lines(ownLibrary()).back().substr(0, 20), " 7 , 2 , 1005 , 2 , ");
}

// A type may be deleted only if it is the user's own and no other case uses it. Use by the working
// case alone is no obstacle. The list is changed at once, but the file only when a new type is
// saved.
TEST_F(RollerFormTest, DeletingTypes) {
  useTexts({{44, "&Save"}, {158, "&New type"}, {351, "The type is used in these models"}, {352, "Type in use"}, {411, "The type"},
            {412, "is delivered with the library and cannot be deleted"}, {176, "Shading"}});
  appendLine(ownLibrary(), " 6 , 3 , 1004 , 2 , 0 ,'Used by kontor'," + kOptics16);
  appendLine(ownLibrary(), " 6 , 3 , 1005 , 2 , 0 ,'Working case only'," + kOptics16);
  // The other case has to be registered in CASES.LIB and also have its own state file with the
  // device line, because the search for users of a type has to find 1004 there.
  appendLine(project() / "CASES.LIB", "kontor - Mitt kontor");
  fs::create_directories(project() / "kontor");
  testenv::writeRaw(project() / "kontor" / "WSState.dat",
                    "1, 1 , 2 \r\n2, 6 , 3 , 1004 ,0,-1,0,0,0,0,0,0,0,0\r\n");
  useWindow(2, {"2, 6 , 3 , 1005 ,0,-1,0,0,0,0,0,0,0,0"});
  // Taken after the two types were appended, so it is the content that a deletion without saving
  // must leave as it is.
  const std::string ownBefore = testenv::readRaw(ownLibrary());

  INBlind& form = INBlind::Load();
  ASSERT_EQ(form.cmbType->count(), 3);
  ASSERT_EQ(form.cmbType->currentIndex(), 2) << "the working case's type";
  // Only the list index is moved, without the click handler. DeleteType_Click() goes by the entry
  // selected in the list, so it is 1004 that it refuses, not the working case's 1005.
  form.cmbType->setCurrentIndex(1);
  script().answerMessage(Dialogs::vbOK, QStringLiteral("kontor"));
  form.DeleteType_Click();
  EXPECT_EQ(script().shown().back().prompt, QStringLiteral("The type is used in these models:\rkontor\r"));
  EXPECT_EQ(script().shown().back().title, QStringLiteral("Type in use"));
  EXPECT_EQ(script().shown().back().style, Dialogs::vbExclamation);
  EXPECT_EQ(form.cmbType->count(), 3);
  // Used only by the working case: deleted; the last entry is chosen again.
  form.cmbType->setCurrentIndex(2);
  form.DeleteType_Click();
  // The last of the remaining entries becomes the choice, and the panel follows it: the interior
  // id changes from the deleted 1005 to 1004.
  EXPECT_EQ(entries(form.cmbType),
            (QStringList{"1003| My white roller blind", "1004| Used by kontor"}));
  EXPECT_EQ(form.cmbType->currentIndex(), 1);
  EXPECT_EQ(form.ASIID->text(), "1004");
  EXPECT_EQ(testenv::readRaw(ownLibrary()), ownBefore) << "nothing written until the list is saved";
  // Cancel keeps the type in the library.
  form.bCancel_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(testenv::readRaw(ownLibrary()), ownBefore);

  // A deletion followed by a new type writes both.
  INBlind& again = INBlind::Load();
  // All three types are listed again because the Cancel discarded the deletion, so index 2 is once
  // more 1005.
  again.cmbType->setCurrentIndex(2);
  again.DeleteType_Click();
  again.NewType_Click();
  again.cmbType->setEditText(QStringLiteral("New"));
  typeValues(again, validRows());
  // Saving the new type writes the whole list, which is when the deletion takes effect. The number
  // is 1006 and not the freed 1005, so the working case's line for 1005 cannot suddenly refer to a
  // different product.
  again.NewType_Click();
  ASSERT_TRUE(again.LastCheck().ok);
  auto own = lines(ownLibrary());
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(own.back().rfind(" 6 , 3 , 1006 , 2 , 0 ,'New',", 0), 0u) << own.back() << ": numbered past every type the file held";
  for (const auto& line : own) EXPECT_EQ(line.find("Working case only"), std::string::npos) << line;
  INBlind::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A supplier's delivered type is not deleted.
  selectSupplier(kKelmora);
  useWindow(2);
  IBlind& delivered = IBlind::Load();
  // Product 4003 belongs to supplier 4, not to the user's own library, so the refusal names its id
  // and the list keeps its single entry.
  delivered.cmbType->setCurrentIndex(0);
  script().answerMessage(Dialogs::vbOK, QStringLiteral("delivered"));
  delivered.DeleteType_Click();
  EXPECT_EQ(script().shown().back().prompt,
            QStringLiteral("The type  4003 is delivered with the library and cannot be deleted"));
  EXPECT_EQ(delivered.cmbType->count(), 1);
  IBlind::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Deleting the only type: an empty list and 0 in all sixteen boxes.
  noLibrary();
  // Appended as the only interior film of the own library, since the types added above are all of
  // kind 6. Deleting it takes the form through the case of an empty list.
  appendLine(ownLibrary(), " 7 , 3 , 1009 , 2 , 0 ,'Only film'," + kOptics16);
  INFilmUnatt& film = INFilmUnatt::Load();
  chooseType(film, 1009);
  // The fifth value of kOptics16, shown to make sure the boxes were filled before the deletion
  // sets them back to 0.
  EXPECT_EQ(film.KVSTRFRABS[0]->text(), "50");
  film.DeleteType_Click();
  EXPECT_EQ(film.cmbType->count(), 0);
  EXPECT_EQ(film.cmbType->currentIndex(), -1);
  for (QLineEdit* b : film.ValueBoxes()) EXPECT_EQ(b->text(), "0") << b->objectName().toStdString();
  EXPECT_TRUE(film.Text1->toPlainText().isEmpty());
  EXPECT_TRUE(film.State().ShadeTypes.empty());
}

// ---- Captions and the main window ------------------------------------------------------------

TEST_F(RollerFormTest, CaptionsInBothLanguages) {
  // The index is a global and the table is loaded to match it. Both are changed in the loop and
  // both are put back afterwards, or later tests would run in the last language used here.
  const int language = TORVE1::LanguageIndex;
  for (int lang : {1, 2}) {
    SCOPED_TRACE(lang);
    TORVE1::LanguageIndex = lang;
    // The table has to be loaded before the forms, because they take their captions from it when
    // they are built. That is also why both forms are unloaded at the end of each pass.
    ASSERT_TRUE(Shade::LoadLanguageFile(lang));
    IBlind& blind = IBlind::Load();
    INFilmUnatt& film = INFilmUnatt::Load();
    if (lang == 1) {
      EXPECT_EQ(blind.windowTitle(), QStringLiteral("Rullgardin"));
      EXPECT_EQ(film.windowTitle(), QString::fromUtf8("Lös film"));
      EXPECT_EQ(blind.bOK->text(), QString::fromUtf8("Solskydd på"));
      EXPECT_EQ(blind.cbDelete->text(), QString::fromUtf8("Solskydd av"));
      EXPECT_EQ(blind.TFabric->text(), QStringLiteral("Typ"));
      EXPECT_EQ(blind.TASWNG->text(), QStringLiteral("Antal glas"));
      EXPECT_EQ(blind.TASINVSSK->text(), QString::fromUtf8("Invändigt solskydd"));
      EXPECT_EQ(blind.TGapNumber->text(), QStringLiteral("Spalt"));
      EXPECT_TRUE(blind.cmbType->toolTip().endsWith(QStringLiteral("; Produktdata typ finns i produktinformationen")))
          << blind.cmbType->toolTip().toStdString();
    } else {
      EXPECT_EQ(blind.windowTitle(), QStringLiteral("Roller blind"));
      EXPECT_EQ(film.windowTitle(), QStringLiteral("Loose film"));
      EXPECT_EQ(blind.bOK->text(), QStringLiteral("Shading on"));
      EXPECT_EQ(blind.cbDelete->text(), QStringLiteral("Shading off"));
      EXPECT_EQ(blind.TFabric->text(), QStringLiteral("Type"));
      EXPECT_EQ(blind.TASWNG->text(), QStringLiteral("Number of panes"));
    }
    EXPECT_EQ(blind.Gapnumber->toolTip(), TORVE1::GetText(lang, 327) + " " + TORVE1::GetText(lang, 345));
    // The buttons are named after their purpose in the class but keep older object names. Code
    // that looks widgets up by name needs these, so the two must go on pointing to the same
    // button.
    EXPECT_EQ(blind.findChild<QPushButton*>("CbNy"), blind.newTypeButton);
    EXPECT_EQ(blind.findChild<QPushButton*>("Command1"), blind.deleteTypeButton);
    EXPECT_EQ(blind.findChild<QPushButton*>("Command2"), blind.productButton);
    EXPECT_EQ(blind.findChild<QPushButton*>("Command3"), blind.glossaryButton);
    EXPECT_EQ(blind.productButton->text(), TORVE1::GetText(lang, 154));
    EXPECT_EQ(blind.glossaryButton->text(), TORVE1::GetText(lang, 247));
    EXPECT_EQ(blind.Frame2->toolTip(), TORVE1::GetText(lang, 357));
    EXPECT_EQ(blind.TSortu->text(), QString::fromUtf8("W/m2ºK"));
    EXPECT_EQ(blind.TSortu->objectName(), "TSortu");
    EXPECT_EQ(film.TSort->objectName(), "TSort");
    // The hint on the new-type button exists only on the interior form, as the check further down
    // shows, so the missing text is expected here.
    EXPECT_TRUE(blind.newTypeButton->toolTip().isEmpty());
    EXPECT_FALSE(blind.ASWSPALT->isVisibleTo(&blind));
    EXPECT_TRUE(blind.Companies->isVisibleTo(&blind)) << "the supplier list is shown";
    EXPECT_EQ(blind.Companylabel->text(), TORVE1::GetText(lang, 531));
    EXPECT_EQ(blind.Companies->toolTip(), TORVE1::GetText(lang, 537));
    EXPECT_FALSE(blind.Parametrar->isVisibleTo(&blind));
    EXPECT_FALSE(blind.Frame1->isVisibleTo(&blind));
    IBlind::Unload();
    INFilmUnatt::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    INBlind& inside = INBlind::Load();
    EXPECT_EQ(inside.newTypeButton->toolTip(), TORVE1::GetText(lang, 410));
    // An interior device lies in no gap, so the box is not merely hidden but absent. Code shared
    // by the four forms must not assume that it is there.
    EXPECT_EQ(inside.findChild<QLineEdit*>(QStringLiteral("Gapnumber")), nullptr) << "no gap inside";
    INBlind::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (lang == 1) {
      // The Swedish pieces cut from fixed columns, on the shown form.
      selectSupplier(kKelmora);
      IBlind& shown = IBlind::Load();
      chooseType(shown, kBetweenRoller);
      EXPECT_EQ(shown.ASMSSKFUNKTION->text(), QStringLiteral("Rullgardin"));
      // Widths are settled only when the form is shown and the pending events have been handled.
      // Measured before that, the comparison with the size hints would say nothing about clipped
      // texts.
      shown.show();
      QCoreApplication::processEvents();
      for (QLabel* label : shown.findChildren<QLabel*>()) {
        // Hidden and empty labels are passed over, since they have no text that could be cut off.
        if (!label->isVisibleTo(&shown) || label->text().isEmpty()) continue;
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
      }
      EXPECT_TRUE(shown.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "iblind_form_sv.png").string())));
      corvane::test::ExpectSoundLayout(shown, "iblind_form_sv.png");
      shown.hide();
      IBlind::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  TORVE1::LanguageIndex = language;
  ASSERT_TRUE(Shade::LoadLanguageFile(language));
  corvane::test::ExpectSoundLayoutInBothLanguages<IBlind>("iblind_form.png");
}

TEST_F(RollerFormTest, HelpButtonsOpenTheirPages) {
  // Returns an empty text when no help browser is open, so a button that opens nothing fails in
  // the comparison instead of through a null pointer.
  const auto shownPage = [] {
    const QTextBrowser* browser = platform::helpBrowser(QStringLiteral("msgWindow"));
    return browser ? browser->toPlainText() : QString();
  };
  struct Case {
    std::function<RollerDeviceForm&()> load;
    const char *form, *product;
  };
  // The return type is spelled out because a lambda without it would return the form by value, and
  // a widget cannot be copied. It also turns the two different form types into their common base.
  for (const Case& c : {Case{[]() -> RollerDeviceForm& { return IBlind::Load(); }, "Shading between the panes",
                             "Product information: shading between the panes"},
                        Case{[]() -> RollerDeviceForm& { return INFilmUnatt::Load(); }, "Interior shading",
                             "Product information: interior shading"}}) {
    RollerDeviceForm& form = c.load();
    form.FormulärHjälp->click();
    EXPECT_TRUE(shownPage().startsWith(QString::fromLatin1(c.form))) << shownPage().left(60).toStdString();
    EXPECT_TRUE(shownPage().contains(QStringLiteral("loose film"))) << c.form;
    form.productButton->click();
    EXPECT_TRUE(shownPage().startsWith(QString::fromLatin1(c.product))) << shownPage().left(60).toStdString();
    form.glossaryButton->click();
    EXPECT_TRUE(shownPage().startsWith(QStringLiteral("Glossary"))) << shownPage().left(60).toStdString();
  }
  // The pages are shown in a window of their own, which may be absent, hence the test before
  // closing it.
  if (QWidget* window = platform::helpWindow(QStringLiteral("msgWindow"))) window->close();
}

// Covers the way from the menu handlers to the forms: the handler opens its form modally with the
// main window as parent, and the table of forms can load the same forms by name without showing
// them.
TEST_F(RollerFormTest, MainWindowHandlersOpenTheFormsOwnedByItAndPictures) {
  useWindow(3, {"2, 1 , 1 , 2001 ,0,-1,0,0,0,0,0,0,0,0"});
  struct Entry {
    const char* member;
    const char* form;
    int supplier;
    int type;
    const char* picture;
  };
  StartForm& window = *StartForm::Loaded();
  // Each form is paired with a supplier that has a product of its kind and position, because
  // chooseType() needs the entry to be listed.
  for (const Entry& e : {Entry{"mnuBeBlind", "IBlind", kKelmora, kBetweenRoller, "iblind_form.png"},
                         Entry{"mnuBeUnattached", "IFilmUnatt", kTundral, kBetweenFilm, "ifilmunatt_form.png"},
                         Entry{"mnuInBlind", "INBlind", kKelmora, kInteriorRoller, "inblind_form.png"},
                         Entry{"mnuInUnattached", "INFilmUnatt", kTundral, kInteriorFilm, "infilmunatt_form.png"}}) {
    SCOPED_TRACE(e.form);
    // Available and visible are separate properties: the handler may be used although the menu
    // entry itself is not shown.
    EXPECT_TRUE(window.IsAvailable(e.member));
    EXPECT_FALSE(window.Action(e.member)->isVisible()) << "hidden by the main window's design";
    selectSupplier(e.supplier);
    bool shown = false;
    // The callback has to be registered before the handler is called, because the handler returns
    // only when the modal form is closed. The callback closes it itself by cancelling, so nothing
    // is applied and the next form meets the same case.
    script().onModal(QString::fromLatin1(e.form), [&](QDialog& dialog) {
      auto& form = static_cast<RollerDeviceForm&>(dialog);
      shown = true;
      EXPECT_EQ(form.parentWidget(), StartForm::Loaded()) << "owned by the main window";
      chooseType(form, e.type);
      showAndSave(form, e.picture);
      ASSERT_FALSE(form.Image1->pixmap().isNull()) << "the picture of the pane build-up";
      form.bCancel_Click();
    });
    // The handlers are called directly by member pointer rather than through the menu, whose
    // entries are hidden. The flag set in the callback then proves that the handler really opened
    // the expected form.
    const std::map<std::string, void (StartForm::*)()> handlers = {
        {"mnuBeBlind", &StartForm::mnuBeBlind_Click},
        {"mnuBeUnattached", &StartForm::mnuBeUnattached_Click},
        {"mnuInBlind", &StartForm::mnuInBlind_Click},
        {"mnuInUnattached", &StartForm::mnuInUnattached_Click}};
    (window.*handlers.at(e.member))();
    EXPECT_TRUE(shown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Registered by name, so code can load them hidden.
  for (const char* name : {"IBlind", "IFilmUnatt", "INBlind", "INFilmUnatt"}) {
    const StartForm::FormEntry* entry = StartForm::FindForm(name);
    ASSERT_NE(entry, nullptr) << name;
    // Loading through the table builds the form without showing it. The entry's own unload is used
    // afterwards, so the pair works without knowing the class.
    QDialog& form = entry->load();
    EXPECT_EQ(form.objectName(), QString::fromLatin1(name));
    EXPECT_FALSE(form.isVisible());
    entry->unload();
  }
  // The other three forms; IBlind goes through the same layout check in the caption test.
  corvane::test::ExpectSoundLayoutInBothLanguages<IFilmUnatt>("ifilmunatt_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<INBlind>("inblind_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<INFilmUnatt>("infilmunatt_form.png");
}

}  // namespace
