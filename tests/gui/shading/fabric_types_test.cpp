// The fabric forms' own product types: the check of a typed type's name and
// sixteen values, new types numbered across every kind of the own library,
// deleting a type, the captions, the main window's entries and a picture of
// each form.
#include "fabric_fixture.h"

#include "window/startform.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>

#include <functional>

namespace fs = std::filesystem;

namespace {

// Adds what the type tests share: the path of the user's own library, the steps that select its
// supplier, and a set of values that passes the sum checks. Tests that need existing types write
// the library before they open a form, so that the form finds them when the supplier is chosen.
class FabricTypesTest : public FabricFormTest {
 protected:
  fs::path ownLibrary() const { return project() / "Shades_!My_sunshades.Lib"; }
  // The handler is called by hand after the index is set, as a user's choice would do. The search
  // is for a part of the entry, so extra text around the supplier's name does not matter.
  template <class Form>
  static void chooseOwnLibrary(Form& form) {
    form.Companies->setCurrentIndex(form.Companies->findText(QStringLiteral("!My_sunshades"), Qt::MatchContains));
    form.Companies_Click();
  }
  // Rows 0 and 1 are short-wave front and back with five values, rows 2 and 3 long-wave front and
  // back with three, sixteen in total. Each row adds up to 100, for example 10+20+0+50+20, so
  // changing a single number is enough to break one sum.
  static std::array<std::vector<const char*>, 4> validRows() {
    return {{{"10", "20", "0", "50", "20"}, {"10", "20", "0", "40", "30"}, {"0", "10", "90"}, {"5", "5", "90"}}};
  }
};

TEST_F(FabricTypesTest, TypeValueCheckLinesAndFocus) {
  // Texts 330 and 331 hold two terms each. The messages take one term from each and write it in
  // lower case, as in "short-wave radiation back face".
  useTexts({{161, "must be a number"}, {253, "Enter a name!"}, {343, "The sum for"},
            {330, "Short-wave Long-wave radiation"}, {331, "Front face Back face"}, {29, "Screen"},
            {334, "Roller blind"}});
  IScreen& form = IScreen::Load();
  // The check works in stages, name, then digits, then sums, and a failure hides the later stages:
  // the row with an empty name also has 99 in a box but reports the name alone. A box that is no
  // number sends the focus to index 0 of its array, whereas a wrong sum sends it to the first box
  // of its own row.
  const std::vector<TypeCheckRow> rows = {
      {"all right", "My screen", [](FabricDeviceForm&) {}, "", ""},
      {"empty name, a wrong sum too", "  ", [](FabricDeviceForm& f) { f.KVSTRFDT[0]->setText("99"); }, "Enter a name!\r",
       "cmbType"},
      {"index 0 of every array before index 2", "n",
       [](FabricDeviceForm& f) {
         // Index 2 is spoiled first and index 0 second, yet the message must name index 0 first.
         // The order comes from walking the boxes, not from the order of the changes.
         f.KVSTRFRSR[2]->setText("");
         f.KVSTRFRDFT[0]->setText("1.5");
       },
       "KVSTRFRDFT( 0) must be a number\rKVSTRFRSR( 2) must be a number\r", "KVSTRFRDFT(0)"},
      {"the last box", "n", [](FabricDeviceForm& f) { f.KVSTRFRABS[1]->setText(""); }, "KVSTRFRABS( 1) must be a number\r",
       "KVSTRFRABS(0)"},
      {"a blank is not a digit", "n", [](FabricDeviceForm& f) { f.KVSTRFDT[3]->setText("5 "); },
       "KVSTRFDT( 3) must be a number\r", "KVSTRFDT(0)"},
      {"short-wave back 101", "n", [](FabricDeviceForm& f) { f.KVSTRFRABS[1]->setText("31"); },
       "The sum for short-wave radiation back face <> 100\r", "KVSTRFDT(1)"},
      {"both short-wave sums", "n",
       [](FabricDeviceForm& f) {
         // Raising one value from 10 to 11 makes each short-wave sum 101, and both faces are
         // reported in one message with the focus on the first.
         f.KVSTRFDT[0]->setText("11");
         f.KVSTRFDT[1]->setText("11");
       },
       "The sum for short-wave radiation front face <> 100\rThe sum for short-wave radiation back face <> 100\r",
       "KVSTRFDT(0)"},
      {"both long-wave sums", "n",
       [](FabricDeviceForm& f) {
         // The two faces miss in opposite directions: 150+10+90 is 250 and 0+5+90 is 95. Both must
         // be refused, as the sum has to be exactly 100.
         f.KVSTRFDT[2]->setText("150");
         f.KVSTRFDT[3]->setText("0");
       },
       "The sum for long-wave radiation front face <> 100\rThe sum for long-wave radiation back face <> 100\r",
       "KVSTRFDT(2)"},
  };
  // The valid rows are typed in again before each change, so no row sees what an earlier one
  // spoiled.
  expectTypeChecks(form, rows, validRows());
  // An empty text passes this test of a single value, although the full check above refuses an
  // empty box as not being a number. The two must not be taken for the same rule.
  for (const char* ok : {"", "0", "007"}) EXPECT_TRUE(form.ValueOk(QString::fromLatin1(ok))) << ok;
  for (const char* bad : {" 40", "40 ", "4.5", "4,5", "-4", "4a"}) EXPECT_FALSE(form.ValueOk(QString::fromLatin1(bad))) << bad;
}

TEST_F(FabricTypesTest, NewTypesAreNumberedAcrossEveryKindOfTheOwnLibrary) {
  // Own supplier 1: types 1, 2 and 4 taken by other kinds.
  const std::string optics = ",16,10,20,0,50,20,0,10,90,10,20,0,40,30,5,5,90";
  // The first two fields are kind and position. None of the three lines is of kind 8 at position
  // 2, which this form handles, yet their numbers 1001, 1002 and 1004 must count as taken.
  testenv::writeRaw(ownLibrary(), " 5 , 3 , 1001 , 2 , 0 ,'a'" + optics + "\r\n 8 , 3 , 1002 , 2 , 0 ,'b'" + optics +
                                      "\r\n 1 , 1 , 1004 , 2 , 2 ,'c'" + optics + "\r\n");
  IPLISSE& form = IPLISSE::Load();
  chooseOwnLibrary(form);
  ASSERT_TRUE(form.newTypeButton->isEnabled());
  ASSERT_TRUE(form.deleteTypeButton->isEnabled());
  for (const char* name : {"First", "Second"}) {
    // The first press opens new-type mode, with Apply locked and the boxes at 0; the second press
    // after the typing checks and stores the type and locks the boxes again.
    form.NewType_Click();
    EXPECT_EQ(ShadeDefs::NewTypeMode, 1);
    EXPECT_FALSE(form.bOK->isEnabled());
    EXPECT_EQ(form.KVSTRFRABS[1]->text(), "0");
    form.cmbType->setEditText(QString::fromLatin1(name));
    typeValues(form, validRows());
    // The row still adds up to 100 because "010" counts as 10, so the leading zero tests the
    // storing and not the check.
    form.KVSTRFDT[0]->setText(QStringLiteral("010"));
    form.NewType_Click();
    ASSERT_TRUE(form.LastCheck().ok) << form.LastCheck().message.toStdString();
    EXPECT_EQ(ShadeDefs::NewTypeMode, 0);
    EXPECT_FALSE(form.KVSTRFDT[0]->isEnabled());
  }
  // The list holds just the two new types; the three others in the library belong to other kinds
  // or positions and do not appear in this form.
  ASSERT_EQ(form.State().ShadeTypes.size(), 2u);
  // Numbering fills the first hole: 1003 is free between 1002 and 1004, and the next type then
  // skips 1004 and becomes 1005.
  EXPECT_EQ(form.State().ShadeTypes[0].Id, 1003);
  EXPECT_EQ(form.State().ShadeTypes[1].Id, 1005);
  EXPECT_EQ(form.cmbType->itemText(1), "1005|Second") << "no blank after the bar until the list is built again";
  EXPECT_EQ(form.State().ShadeTypes[1].Optics[0], 10.0f) << "010 stored as 10";
  // The new type is also put in place as the device between the panes, without a separate choice.
  EXPECT_EQ(form.State().layer(2).productId, 1005);
  // Written at once, after the other kinds' lines.
  const auto library = lines(ownLibrary());
  // Three existing lines and two new ones. Saving must carry over the lines of the kinds this form
  // does not show.
  ASSERT_EQ(library.size(), 5u);
  // The line is cut in front of the quoted name, which leaves kind, position, number and the two
  // fields after them for the comparison.
  EXPECT_EQ(library[3].substr(0, library[3].find(",'")), " 8 , 2 , 1003 , 2 , 0 ");
  // The values follow the same order by face: 10, 20, 0, 50, 20 for the short-wave front, then 0,
  // 10, 90 for the long-wave front, and after that the back.
  EXPECT_NE(library[4].find("'Second', 16 , 10 , 20 , 0 , 50 , 20 , 0 , 10 , 90 , 10"), std::string::npos) << library[4];

  // INScreen writes its entry with the name between apostrophes.
  IPLISSE::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  INScreen& inside = INScreen::Load();
  chooseOwnLibrary(inside);
  inside.NewType_Click();
  inside.cmbType->setEditText(QStringLiteral("Mine"));
  typeValues(inside, validRows());
  inside.NewType_Click();
  ASSERT_TRUE(inside.LastCheck().ok);
  // 1006 follows the 1005 given out by the other form, so the number comes from the library they
  // share.
  EXPECT_EQ(inside.cmbType->itemText(inside.cmbType->count() - 1), "1006| 'Mine'");
  INScreen::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A newly opened form has to read the type from the file, which proves that it was written and
  // not merely added to the list.
  INScreen& reread = INScreen::Load();
  chooseOwnLibrary(reread);
  EXPECT_EQ(reread.State().ShadeTypes.back().Id, 1006);
}

TEST_F(FabricTypesTest, DeletingTypes) {
  useTexts({{411, "Type"}, {412, "is delivered"}, {176, "Shading"}, {351, "In use by"}, {352, "Type in use"}});
  const std::string optics = ",16,10,20,0,50,20,0,10,90,10,20,0,40,30,5,5,90";
  // Kind 5 at position 2 is what this form writes itself, so all three types appear in its list.
  testenv::writeRaw(ownLibrary(), " 5 , 2 , 1001 , 2 , 0 ,'one'" + optics + "\r\n 5 , 2 , 1002 , 2 , 0 ,'two'" + optics +
                                      "\r\n 5 , 2 , 1003 , 2 , 0 ,'three'" + optics + "\r\n");
  const int own = Shade::SupplierIndex("!My_sunshades");
  ASSERT_EQ(own, 1);
  // The count sets the border between delivered and own types: with 1 for this supplier, 1001 is
  // type 1 and protected, while 1002 and 1003 may be deleted.
  Shade::SupplierProductCounts.at(1) = 1;  // type 1 counts as delivered
  IScreen& form = IScreen::Load();
  chooseOwnLibrary(form);
  form.cmbType->setCurrentIndex(0);
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Type  1001 is delivered"));
  form.DeleteType_Click();
  EXPECT_EQ(form.cmbType->count(), 3);

  // Deleting the middle entry closes the hole in the list without renumbering: 1003 keeps its
  // number, moves to index 1 and becomes the current entry, so the next delete applies to it.
  form.cmbType->setCurrentIndex(1);
  form.cmbType_Click();
  form.DeleteType_Click();
  ASSERT_EQ(form.cmbType->count(), 2);
  EXPECT_EQ(form.State().ShadeTypes[0].Id, 1001);
  EXPECT_EQ(form.State().ShadeTypes[1].Id, 1003);
  EXPECT_EQ(form.cmbType->currentIndex(), 1);
  EXPECT_EQ(lines(ownLibrary()).size(), 3u) << "the file keeps the type until the form saves";

  // Deleting the last types: every box 0, Remove enabled.
  form.DeleteType_Click();
  // Just 1001 is left here, and it is refused again, so being the last entry gives no way around
  // the protection.
  form.cmbType->setCurrentIndex(0);
  script().answerMessage(Dialogs::vbOK, QStringLiteral("is delivered"));
  form.DeleteType_Click();
  // With the count at 0 the type no longer counts as delivered, and the same delete now empties
  // the list.
  Shade::SupplierProductCounts.at(1) = 0;
  form.cmbType->setCurrentIndex(0);
  form.DeleteType_Click();
  EXPECT_EQ(form.cmbType->count(), 0);
  for (QLineEdit* b : form.ValueBoxes()) EXPECT_EQ(b->text(), "0") << b->objectName().toStdString();
  EXPECT_TRUE(form.cbDelete->isEnabled());
}

TEST_F(FabricTypesTest, ALibraryThatCannotBeRewrittenIsReported) {
  const std::string optics = ",16,10,20,0,50,20,0,10,90,10,20,0,40,30,5,5,90";
  // A valid library is needed at first, so that the form has types loaded that it will later try
  // to save.
  testenv::writeRaw(ownLibrary(), " 5 , 3 , 1001 , 2 , 0 ,'a'" + optics + "\r\n");
  IPLISSE& form = IPLISSE::Load();
  chooseOwnLibrary(form);
  // The library turns into a folder before the device is removed: its types
  // cannot be saved, and the user is told so.
  fs::remove(ownLibrary());
  fs::create_directory(ownLibrary());
  script().answerMessage(Dialogs::vbOK, QStringLiteral("The product types were not saved:"));
  // Remove saves the own types as well, so a library that cannot be written shows up here and not
  // just on Apply.
  form.cbDelete_Click();
  EXPECT_TRUE(script().allAnswered()) << "the failure was told";
  EXPECT_TRUE(fs::is_directory(ownLibrary()));
}

TEST_F(FabricTypesTest, ParametersButtonWritesTheMinimalFileOnlyWhenMissing) {
  fs::remove(project() / "DLLInput.dat");
  IScreen& form = IScreen::Load();
  int shown = 0;
  // The handler is set up before the button is pressed, because the dialog is modal and the press
  // returns once it has been closed. Rejecting it also means that nothing is entered, so the file
  // compared below is the one the button wrote.
  script().onModal(QStringLiteral("Insident_angle"), [&](QDialog& dialog) {
    ++shown;
    dialog.reject();
  });
  form.Parametrar_Click();
  EXPECT_EQ(lines(project() / "DLLInput.dat"),
            (std::vector<std::string>{"#", "# Altitude of the sun - Parameter number 1 default value is 0", "1,0"}));
  // An altitude of 30 differs from the default 0, so a button that wrote the minimal file again
  // would be caught.
  testenv::writeRaw(project() / "DLLInput.dat", "1,30\r\n");
  script().onModal(QStringLiteral("Insident_angle"), [&](QDialog& dialog) {
    ++shown;
    dialog.reject();
  });
  form.Parametrar_Click();
  EXPECT_EQ(testenv::readRaw(project() / "DLLInput.dat"), "1,30\r\n");
  // The dialog must open in both cases, with the file newly written and with the file already
  // there.
  EXPECT_EQ(shown, 2);
}

// ---- Captions ---------------------------------------------------------------------------

TEST_F(FabricTypesTest, CaptionsInBothLanguages) {
  // The language is shared by the whole program, so it is remembered here and put back after the
  // loop.
  const int language = TORVE1::LanguageIndex;
  for (int lang : {1, 2}) {
    TORVE1::LanguageIndex = lang;
    // The index and the loaded file have to change together, and both before the forms open, since
    // the forms take their captions from them.
    ASSERT_TRUE(Shade::LoadLanguageFile(lang));
    IPLISSE& pleat = IPLISSE::Load();
    INScreen& screen = INScreen::Load();
    if (lang == 1) {
      EXPECT_EQ(pleat.windowTitle(), QString::fromUtf8("Plisségardin"));
      EXPECT_EQ(screen.windowTitle(), QStringLiteral("Screen/Rullgardin"));
      EXPECT_EQ(pleat.bOK->text(), QString::fromUtf8("Solskydd på"));
      EXPECT_EQ(pleat.cbDelete->text(), QString::fromUtf8("Solskydd av"));
      EXPECT_EQ(pleat.TKVSTR->text(), QString::fromUtf8("Kortvågig strålning"));
      EXPECT_EQ(pleat.TLVSTR->text(), QString::fromUtf8("Långvågig strålning"));
      EXPECT_EQ(pleat.KVSTRBack[0]->text(), QStringLiteral("Baksida"));
      EXPECT_EQ(pleat.TTSol->text(), QStringLiteral("Tsol"));
      EXPECT_EQ(pleat.cmbType->toolTip().endsWith(QStringLiteral("; Produktdata typ finns i produktinformationen")), true)
          << pleat.cmbType->toolTip().toStdString();
    } else {
      EXPECT_EQ(pleat.windowTitle(), QStringLiteral("Pleated curtain"));
      EXPECT_EQ(screen.windowTitle(), QStringLiteral("Screen/Roller blind"));
      EXPECT_EQ(pleat.bOK->text(), QStringLiteral("Shading on"));
      EXPECT_EQ(pleat.cbDelete->text(), QStringLiteral("Shading off"));
      EXPECT_EQ(pleat.TKVSTR->text(), QStringLiteral("Short-wave radiation"));
      EXPECT_EQ(pleat.KVSTRFront[1]->text(), QStringLiteral("Front face"));
      EXPECT_EQ(pleat.cmbType->toolTip().endsWith(QStringLiteral("; Technical data type are in the product information")),
                true)
          << pleat.cmbType->toolTip().toStdString();
    }
    // The activation frame in the language in use, named by the form's own position.
    for (FabricDeviceForm* form : std::initializer_list<FabricDeviceForm*>{&pleat, &screen}) {
      EXPECT_EQ(form->Frame1->title(), lang == 1 ? QString::fromUtf8("Förändring i aktivt system")
                                                 : QStringLiteral("Change in the active system"));
      EXPECT_EQ(form->FIASACTIVATE->text(), lang == 1 ? QStringLiteral("Aktivera") : QStringLiteral("Activate"));
      // The expected text is looked up by its number, so this holds for either language without a
      // second literal.
      EXPECT_EQ(form->TFIASNAME->text(), TORVE1::GetText(lang, 43));
    }
    // The caption in the frame must equal that of the row the form works on, which differs between
    // the two forms compared here.
    EXPECT_EQ(pleat.TFIAS->text(), pleat.TASMSSK->text()) << "between the panes";
    EXPECT_EQ(screen.TFIAS->text(), screen.TASINVSSK->text()) << "inside";
    EXPECT_EQ(pleat.State().FunctionNames[5], TORVE1::GetText(lang, 29)) << "kind 5 in a pleated form is text 29 alone";
    EXPECT_FALSE(pleat.ASWSPALT->isVisibleTo(&pleat));
    IPLISSE::Unload();
    INScreen::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Index and file are put back as a pair, for the same reason that they were switched as a pair.
  TORVE1::LanguageIndex = language;
  ASSERT_TRUE(Shade::LoadLanguageFile(language));
}

// ---- Main window and pictures --------------------------------------------------------------

TEST_F(FabricTypesTest, MainWindowEntriesOpenTheFormsAndPictures) {
  // Three panes leave room for a device between them, and the interior curtain with its gap line
  // gives the inside forms something to open on.
  useWindow(3, {"2, 8 , 3 , 4006 , 1 ,-1,0,0,0,0,0,0,0,0", "53, 0 , 20"});
  struct Entry {
    const char* member;
    const char* form;
    int type;
    const char* picture;
  };
  for (const Entry& e : {Entry{"mnuBeScreen", "IScreen", kBetweenScreen, "iscreen_form.png"},
                         Entry{"mnuIPlisseGardin", "IPLISSE", kBetweenPleat, "iplisse_form.png"},
                         Entry{"mnuInScreen", "INScreen", kInteriorScreen, "inscreen_form.png"},
                         Entry{"mnuInPlisseGardin", "INPlisse", kInteriorPleat, "inplisse_form.png"}}) {
    SCOPED_TRACE(e.form);
    bool shown = false;
    // The handler is found by the form's name and runs while the modal form is open, that is,
    // inside the trigger call below.
    script().onModal(QString::fromLatin1(e.form), [&](QDialog& dialog) {
      // The cast holds because the four names in the table belong to forms derived from this
      // class; an entry for another form would break it.
      auto& form = static_cast<FabricDeviceForm&>(dialog);
      shown = true;
      choose(form, "Kelmora", e.type);
      showAndSave(form, e.picture);
      if (std::string_view(e.form) == "INScreen") EXPECT_EQ(form.parentWidget(), nullptr) << "shown without owner";
      else EXPECT_EQ(form.parentWidget(), StartForm::Loaded());
      // Closing the form ends the modal call; without it the trigger below would not return.
      form.bCancel_Click();
    });
    StartForm& window = *StartForm::Loaded();
    ASSERT_TRUE(window.Action(e.member));
    window.Action(e.member)->trigger();
    // The expectations above sit inside the handler, so this line is what fails if the menu entry
    // opened nothing.
    EXPECT_TRUE(shown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  corvane::test::ExpectSoundLayoutInBothLanguages<IScreen>("iscreen_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<IPLISSE>("iplisse_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<INScreen>("inscreen_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<INPlisse>("inplisse_form.png");
}

}  // namespace
