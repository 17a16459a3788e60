// The venetian-blind forms between the panes and inside on the working case:
// the opening with the case's type and slat control, the state lines and the
// slat-control line Apply writes, Remove and Cancel, the trial calculation
// leaving every file as it was, the gap test, the slat and optical checks,
// new types, and the main window's entries with the forms' pictures.
#include "fabric_fixture.h"

#include "window/startform.h"

#include "foundation/controlfiles.h"
#include "foundation/shadetypes.h"
#include "platform/helpviewer.h"
#include "platform/registry.h"
#include "shading/venetianform.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextBrowser>

#include <functional>

namespace fs = std::filesystem;

namespace {

// Both blind classes keep state between loads, so this fixture clears it before and after a test.
// The helpers below act through the form's public controls and handlers, and the snapshot from
// files() is what the "nothing written" tests compare.
class VenetianFormTest : public FabricFormTest {
 protected:
  // The base set-up runs first; forgetting the kept state then makes the first Load of a test
  // start without anything a previous test in the same process left behind.
  void SetUp() override {
    FabricFormTest::SetUp();
    forgetBlinds();
  }
  // A test may end with a form still loaded, also when an ASSERT returns early, so both are
  // unloaded here. The kept state is cleared after that, and the posted deletions run before the
  // base fixture is torn down.
  void TearDown() override {
    IVblind::Unload();
    INVBLIND::Unload();
    forgetBlinds();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FabricFormTest::TearDown();
  }
  // The kept state is cleared through a separate call for each class, so a fixture that runs both
  // forms needs both calls.
  static void forgetBlinds() {
    IVblind::ForgetKeptState();
    INVBLIND::ForgetKeptState();
  }
  // Qt carries out a deleteLater() when control returns to the event loop, which does not happen
  // inside a test body. The posted deletions are therefore delivered by hand, so that the old form
  // is gone before the next Load.
  template <class Form>
  static void unload() {
    Form::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Venetian blinds of the delivered library of Brisvik (supplier 3).
  static constexpr int kBetween12 = 3006;  // slats 12 mm wide, 10 mm apart
  // These slats fit a 16 mm gap but not the 12 mm gap of the window useWindow gives by default;
  // the gap test relies on that difference.
  static constexpr int kBetween16 = 3007;  // 16 mm, 14 mm
  static constexpr int kInterior = 3008;   // 25 mm, 21 mm
  fs::path brisvik() const { return project() / "Shades_Brisvik_Persienner.Lib"; }
  fs::path control() const { return caseDir() / "Blind_Control.dat"; }
  fs::path ownLibrary() const { return project() / "Shades_!My_sunshades.Lib"; }

  // Chooses the listed type with the id as the user does.
  static void chooseType(VenetianDeviceForm& form, int id) {
    // The entries read "3006| name". Searching with the bar keeps a shorter number from matching
    // the start of a longer one: "300" would match "3006| name", while "300|" does not.
    const int entry = form.cmbType->findText(QString::number(id) + "|", Qt::MatchStartsWith);
    // A failed ASSERT leaves this helper but not the test that called it, so callers check
    // computed() or the shown texts afterwards.
    ASSERT_GE(entry, 0) << id;
    form.cmbType->setCurrentIndex(entry);
    // setCurrentIndex from code does not emit the signal of a user's choice, so the handler is
    // called explicitly.
    form.cmbType_Click();
  }
  // Selects a supplier in the hidden list as the opening does.
  static void chooseSupplier(VenetianDeviceForm& form, const char* name) {
    // The name may stand anywhere in the entry, so "My_sunshades" is enough; the first entry that
    // contains it is taken.
    const int entry = form.Companies->findText(QString::fromLatin1(name), Qt::MatchContains);
    ASSERT_GE(entry, 0) << name;
    form.Companies->setCurrentIndex(entry);
    form.Companies_Click();
  }
  // Two things can be missing: the calculation may not have been called, or it may have been
  // called and failed. In the second case the tests print properties.reason.
  static bool computed(const VenetianDeviceForm& form) {
    return form.LastTrial().called && form.LastTrial().properties.ok;
  }
  // The files a trial may not change.
  std::vector<std::string> files() const {
    // A missing file is recorded as "(none)" and not as empty text, so creating, deleting and
    // emptying a file all show up as differences. CorvaneGrpC.Lib, the rollback copy, must stay
    // last because a test below reads it with back().
    std::vector<std::string> bytes;
    for (const fs::path& f : {caseDir() / "WSState.dat", project() / "Corvane.LIB", brisvik(), ownLibrary(), control(),
                              project() / "CorvaneGrp.Lib", project() / "CorvaneGrpC.Lib"})
      bytes.push_back(platform::resolve(f) ? testenv::readRaw(f) : std::string("(none)"));
    return bytes;
  }
};

// ---- Opening ----------------------------------------------------------------------------------

TEST_F(VenetianFormTest, OpeningChoosesTheCasesTypeWithItsSlatsAndControlInOneTrial) {
  // The numbers after the leading 2 of a device line are kind, position, type number and gap: here
  // a venetian blind (3) inside the panes (3) with type 3008 at gap 1.
  useWindow(2, {"2, 3 , 3 , 3008 , 1 ,-1,0,0,0,0,0,0,0,0"});
  // The first number is the position, and the last three are the offset, the largest and the
  // smallest slat angle. They are expected below in SOA (10), MSA (80) and MISA (-80).
  testenv::writeRaw(control(), "3,3,10,80,-80\r\n");
  // The case's slats at 30 degrees with a bend of 2 mm.
  std::string library = testenv::readRaw(brisvik());
  // After the name come the count of values (20) and then angle, width, spacing and bend. The
  // replacement turns 0,25,21,0 into 30,25,21,2. If the delivered line ever changes, find returns
  // npos and replace throws, so the test cannot go on with an unedited library.
  const std::string from = "'Brisvik Interior 25 Wh',20,0,25,21,0,";
  library.replace(library.find(from), from.size(), "'Brisvik Interior 25 Wh',20,30,25,21,2,");
  testenv::writeRaw(brisvik(), library);

  INVBLIND& inside = INVBLIND::Load();
  EXPECT_EQ(Shade::CurrentLibrary, "Shades_Brisvik_Persienner.Lib") << "the case's supplier";
  EXPECT_EQ(inside.cmbType->currentText(), "3008| Brisvik Interior 25 Wh");
  EXPECT_EQ(inside.LAmellbredd->text(), "25");
  EXPECT_EQ(inside.LAmellavstånd->text(), "21");
  EXPECT_EQ(inside.LAmellaangle->text(), "30");
  EXPECT_EQ(inside.LAmbend->text(), "2");
  EXPECT_TRUE(inside.cbDelete->isEnabled());
  // A change of the angle box runs a trial of its own, as the later tests use. Filling the boxes
  // while opening must not do so, or the count would be above 1.
  EXPECT_EQ(inside.TrialCount(), 1) << "one trial, with the case's slat setting";
  EXPECT_TRUE(computed(inside)) << inside.LastTrial().properties.reason;
  EXPECT_TRUE(inside.Option1[0]->isChecked());
  EXPECT_EQ(inside.SOA->text(), "10");
  EXPECT_EQ(inside.MSA->text(), "80");
  EXPECT_EQ(inside.MISA->text(), "-80");
  EXPECT_TRUE(inside.SOA->isVisibleTo(&inside));
  // The box holds the 80 of the control file although it is hidden. The limits are kept in the
  // form without being offered for editing.
  EXPECT_FALSE(inside.MSA->isVisibleTo(&inside));
  EXPECT_FALSE(inside.ASWSPALT->isVisibleTo(&inside)) << "inside the panel has no gap row";
  EXPECT_EQ(inside.ASIFUNKTION->text(), TORVE1::GetText(TORVE1::LanguageIndex, 27));
  EXPECT_FALSE(inside.newTypeButton->isEnabled()) << "a supplier's library";
  unload<INVBLIND>();

  // Between the panes the same case has no type of the form's own and no
  // control of its position.
  IVblind& between = IVblind::Load();
  // The case's only device is at position 3, and this form takes up devices of position 2. With
  // nothing selected there is nothing to remove and nothing to calculate.
  EXPECT_EQ(between.cmbType->currentIndex(), -1);
  EXPECT_FALSE(between.cbDelete->isEnabled());
  EXPECT_EQ(between.TrialCount(), 0);
  EXPECT_TRUE(between.Option1[1]->isChecked());
  // 0, 90 and -90 are the values used when the control file has no line for the position. The 90
  // and -90 reach the file when such a blind is applied with control on, as the Apply test shows.
  EXPECT_EQ(between.SOA->text(), "0");
  EXPECT_EQ(between.MSA->text(), "90");
  EXPECT_EQ(between.MISA->text(), "-90");
  EXPECT_FALSE(between.SOA->isVisibleTo(&between));
  EXPECT_EQ(between.Gapnumber->text(), "1");
  EXPECT_EQ(between.ASWSPALT->text(), "12") << "the width of gap 1 of the window";
  EXPECT_TRUE(between.ASWSPALT->isVisibleTo(&between));
  EXPECT_FALSE(between.ASMSSKGapnr->isVisibleTo(&between));
  EXPECT_FALSE(between.GapLamell->isVisibleTo(&between));
  // The interior blind is shown, and goes from the panel once a type is chosen.
  EXPECT_EQ(between.ASIID->text(), "3008");
  // The supplier comes first, because the type list has to hold the entry 3006 before it can be
  // chosen.
  chooseSupplier(between, "Brisvik");
  chooseType(between, kBetween12);
  EXPECT_TRUE(between.ASIID->text().isEmpty());
  EXPECT_EQ(between.ASMSSKWidth->text(), "12");
  EXPECT_EQ(between.ASMSSKID->text(), "3006");
}

// The panel's hidden gap-number row holds the gap of the case's between-pane
// blind, and a type chosen afterwards empties it.
TEST_F(VenetianFormTest, PanelKeepsTheGapNumberOfTheCasesBetweenPaneBlind) {
  // Three panes have two gaps, so the last 2 in the device's leading numbers is a valid gap and
  // differs from the usual 1.
  useWindow(3, {"2, 3 , 2 , 3006 , 2 ,-1,0,0,0,0,0,0,0,0"});
  IVblind& between = IVblind::Load();
  EXPECT_EQ(between.ASMSSKID->text(), "3006");
  EXPECT_EQ(between.ASMSSKGapnr->text(), "2");
  EXPECT_FALSE(between.ASMSSKGapnr->isVisibleTo(&between));
  chooseSupplier(between, "Brisvik");
  chooseType(between, kBetween12);
  // The chosen type is the same 3006 the case already had, so it is the act of choosing that
  // empties the row, not a change of type.
  EXPECT_TRUE(between.ASMSSKGapnr->text().isEmpty());
  unload<IVblind>();
  // A between-pane device of another kind leaves the row empty.
  useWindow(3, {"2, 6 , 2 , 4003 , 2 ,-1,0,0,0,0,0,0,0,0"});
  IVblind& roller = IVblind::Load();
  EXPECT_TRUE(roller.ASMSSKGapnr->text().isEmpty());
}

// ---- Apply, Remove, Cancel ---------------------------------------------------------------------

TEST_F(VenetianFormTest, ApplyBetweenWritesTheOwnLineTheControlAndTheTypesSlats) {
  // A test blind numbered 3005 in place of the louvre of that number.
  std::string library = testenv::readRaw(brisvik());
  const std::size_t louvre = library.find("4 , 1, 3005,");
  // The replaced length runs from the start of the old entry up to its line end, so the "\r\n"
  // stays and the following entries keep their lines. The new entry has kind 3, position 2 and
  // slats 0,12,10,0; 12 mm fits the 12 mm gap.
  library.replace(louvre, library.find("\r\n", louvre) - louvre,
                  "3 , 2, 3005, 1,2,'Test blind',20,0,12,10,0,0,0,5,70,25,0,12,88,0,0,5,70,25,0,12,88");
  testenv::writeRaw(brisvik(), library);
  // Devices at positions 1 and 3 surround the free position 2. Both must disappear on Apply, while
  // the lines starting with 53 and 3 describe no device and must survive.
  useWindow(2, {"2, 7 , 1 , 6001 ,0,-1,0,0,0,0,0,0,0,0", "2, 5 , 3 , 4004 , 1 ,-1,0,0,0,0,0,0,0,0", "53, 0 , 30",
                "3, 250 ,1,1.3"});
  // Neither line belongs to position 2. Both positions lose their device on Apply, so both lines
  // have to go too.
  testenv::writeRaw(control(), "1,3,5,80,-80\r\n3,3,10,80,-80\r\n");
  // The marks are set beforehand, so that finding them cleared after Apply proves that Apply
  // cleared them.
  MainMenus::SetChecked({"mnuInScreen", "mnuextShutter"}, true);
  // The group library has to exist before Load, because opening the form makes the rollback copy
  // CorvaneGrpC.Lib from it.
  testenv::writeRaw(project() / "CorvaneGrp.Lib", "#3005\r\nblock\r\n#\r\n");

  IVblind& form = IVblind::Load();
  chooseSupplier(form, "Brisvik");
  chooseType(form, 3005);
  ASSERT_TRUE(computed(form)) << form.LastTrial().properties.reason;
  form.LAmellaangle->setText(QStringLiteral("45"));
  form.LAmbend->setText(QStringLiteral("2"));
  // setChecked from code emits no click, so Option1_Click is called with the same index. Index 0
  // is control on and index 1 control off.
  form.Option1[0]->setChecked(true);
  form.Option1_Click(0);
  form.SOA->setText(QStringLiteral("15"));
  EXPECT_TRUE(platform::resolve(project() / "CorvaneGrpC.Lib")) << "the trials keep the rollback copy";
  EXPECT_TRUE(MainMenus::Checked("mnuInScreen").value_or(false)) << "the trials change no mark";
  apply(form);
  // A form that is still loaded means Apply was refused. The comparisons below would then read
  // unapplied files, and the second Load would not be a fresh opening.
  ASSERT_FALSE(IVblind::IsLoaded());

  // The shutter and the interior screen go; the gap line and the size stay.
  EXPECT_EQ(lines(caseDir() / "WSState.dat"),
            (std::vector<std::string>{"1, 1 , 2 ", "2, 3 , 2 , 3005 , 1 ,-1,0,0,0,0,0,0,0,0", "53, 0 , 30",
                                      "3, 250 ,1,1.3"}));
  // The one controlled blind of the case is this one.
  EXPECT_EQ(lines(control()), (std::vector<std::string>{"2,3,15,90,-90"}));
  Shade::ShadeType stored;
  std::string storedLine;
  // The entry is looked up by its name, since its angle and bend have been rewritten and the old
  // text of the line no longer matches.
  for (const std::string& line : lines(brisvik()))
    if (line.find("'Test blind'") != std::string::npos) storedLine = line;
  ASSERT_TRUE(Shade::ParseShadeType(storedLine, stored));
  // The order is angle, width, spacing, bend. The 45 and the 2 typed above have replaced zeros,
  // while 12 and 10 come unchanged from the library.
  EXPECT_EQ(stored.Geometry, (std::array<float, 4>{45, 12, 10, 2}));
  const auto active = libraryLines();
  // One device is left in the case, so the active library holds exactly one type; those of the
  // shutter and the screen are no longer in it.
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0], TORVE1::Trim(storedLine)) << "Corvane.LIB rebuilt from the stored type";
  EXPECT_TRUE(MainMenus::Checked("BeVenetianBlind").value_or(false));
  EXPECT_FALSE(MainMenus::Checked("mnuInScreen").value_or(true));
  EXPECT_FALSE(MainMenus::Checked("mnuextShutter").value_or(true));
  // The copy was still there before Apply. Once the change is accepted there is nothing left to
  // roll back to, so it must be gone.
  EXPECT_FALSE(platform::resolve(project() / "CorvaneGrpC.Lib"));

  // Opened again: the type at its gap, the control on with the offset typed.
  IVblind& again = IVblind::Load();
  // The first five characters are the number and the bar, which identifies the type without
  // depending on how the name is spaced.
  EXPECT_EQ(again.cmbType->currentText().left(5), "3005|");
  EXPECT_EQ(again.LAmellaangle->text(), "45");
  EXPECT_TRUE(again.Option1[0]->isChecked());
  EXPECT_EQ(again.SOA->text(), "15");
  // Remove takes the device and its control line out.
  again.cbDelete_Click();
  // Remove closes the form too, so its deletion is delivered before the files are read.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(lines(caseDir() / "WSState.dat"), (std::vector<std::string>{"1, 1 , 2 ", "53, 0 , 30", "3, 250 ,1,1.3"}));
  EXPECT_TRUE(lines(control()).empty());
  EXPECT_FALSE(MainMenus::Checked("BeVenetianBlind").value_or(true));
}

TEST_F(VenetianFormTest, ApplyInsideWritesTheGapLineAndTheControlOffRemovesBothInnerLines) {
  // The screen at position 2 stands where a between-pane blind would. Applying an interior blind
  // has to remove it as well as fill position 3.
  useWindow(2, {"2, 5 , 2 , 4001 , 1 ,-1,0,0,0,0,0,0,0,0", "53, 0 , 30"});
  testenv::writeRaw(control(), "1,3,5,80,-80\r\n2,3,0,90,-90\r\n3,3,10,80,-80\r\n");
  INVBLIND& form = INVBLIND::Load();
  chooseSupplier(form, "Brisvik");
  chooseType(form, kInterior);
  ASSERT_TRUE(computed(form)) << form.LastTrial().properties.reason;
  EXPECT_TRUE(form.Option1[0]->isChecked()) << "the case's line of position 3";
  form.Option1[1]->setChecked(true);
  form.Option1_Click(1);
  apply(form);
  // The between-pane screen goes; the old gap line is replaced by the form's own.
  EXPECT_EQ(lines(caseDir() / "WSState.dat"),
            (std::vector<std::string>{"1, 1 , 2 ", "2, 3 , 3 , 3008 , 1 ,-1,0,0,0,0,0,0,0,0", "53, 1 , 12",
                                      "3, 250 ,1,1.3"}));
  EXPECT_EQ(lines(control()), (std::vector<std::string>{"1,3,5,80,-80"})) << "the exterior blind's line stays";
  EXPECT_TRUE(MainMenus::Checked("mnuInVenetBlind").value_or(false));

  // Removed, the case keeps no interior gap line.
  INVBLIND& again = INVBLIND::Load();
  again.cbDelete_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(lines(caseDir() / "WSState.dat"), (std::vector<std::string>{"1, 1 , 2 ", "3, 250 ,1,1.3"}));
}

TEST_F(VenetianFormTest, ApplyRefusedOrWithoutChoiceWritesNothingAndCancelPutsTheGroupLibraryBack) {
  useWindow(2);
  testenv::writeRaw(project() / "CorvaneGrp.Lib", "#3006\r\nblock\r\n#\r\n");
  // The snapshot is taken before Load, which makes the rollback copy. The comparison at the end
  // therefore also fails if Cancel leaves a new copy behind.
  const auto before = files();
  IVblind& form = IVblind::Load();
  chooseSupplier(form, "Brisvik");
  chooseType(form, kBetween12);
  // A slat angle beyond 90 degrees: no trial, and Apply refuses.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("90"));
  form.LAmellaangle->setText(QStringLiteral("91"));
  // The old result is emptied and not left standing, so no value is shown that does not belong to
  // the typed angle.
  EXPECT_TRUE(form.UValue->text().isEmpty());
  script().answerMessage(Dialogs::vbOK, QStringLiteral("90"));
  apply(form);
  EXPECT_TRUE(IVblind::IsLoaded());
  // A valid angle is enough to start a new trial, and the result returns without choosing the type
  // again.
  form.LAmellaangle->setText(QStringLiteral("20"));
  EXPECT_FALSE(form.UValue->text().isEmpty());
  // The group library changed while the form was open (a deleted type's
  // block); Cancel puts it back.
  testenv::writeRaw(project() / "CorvaneGrp.Lib", "");
  form.bCancel_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto after = files();
  auto expected = before;
  EXPECT_EQ(after, expected);
}

// ---- Trial -------------------------------------------------------------------------------------

TEST_F(VenetianFormTest, TrialLeavesEveryFileAsItWasAndFollowsTheSlatAngle) {
  useWindow(2, {"2, 5 , 3 , 4004 , 1 ,-1,0,0,0,0,0,0,0,0"});
  // The active library must hold the type the case's screen refers to, 4004, so that the case is
  // complete before the blind is tried in it.
  testenv::writeRaw(project() / "Corvane.LIB",
                    "5 , 3, 4004, 2,2,'Kelmora Screen 3 White',16,3,13,0,64,20,3,9,88,3,13,0,64,20,3,9,88\r\n");
  testenv::writeRaw(control(), "3,3,10,80,-80\r\n");
  IVblind& form = IVblind::Load();
  // Here the snapshot follows Load, so it includes whatever the opening writes. What it guards is
  // the trials alone.
  const auto before = files();
  chooseSupplier(form, "Brisvik");
  chooseType(form, kBetween12);
  ASSERT_TRUE(computed(form)) << form.LastTrial().properties.reason;
  const float open = form.LastTrial().properties.g;
  // U is shown with two decimals and g with three. Either separator is accepted, because the form
  // follows the program's decimal setting.
  EXPECT_TRUE(QRegularExpression("^\\d+[.,]\\d\\d$").match(form.UValue->text()).hasMatch())
      << form.UValue->text().toStdString();
  EXPECT_TRUE(QRegularExpression("^\\d+[.,]\\d\\d\\d$").match(form.gvalue->text()).hasMatch())
      << form.gvalue->text().toStdString();
  // Control is switched on as well, so the comparison of files also shows that a trial does not
  // write its setting to Blind_Control.dat.
  form.Option1[0]->setChecked(true);
  form.Option1_Click(0);
  // Setting the text is enough: the change event of the box runs the trial, and LastTrial() then
  // holds the result for 60 degrees.
  form.LAmellaangle->setText(QStringLiteral("60"));
  ASSERT_TRUE(computed(form));
  const float closed = form.LastTrial().properties.g;
  EXPECT_LT(closed, open) << "slats turned towards closed let in less sun";
  EXPECT_EQ(files(), before) << "state, libraries, control and group library as they were";
  // These two files must not be left behind in the case folder or the project folder once the
  // trial has returned.
  EXPECT_FALSE(platform::resolve(caseDir() / "BWSSTATE.DAT"));
  EXPECT_FALSE(platform::resolve(project() / "BCorvane.lib"));
  EXPECT_EQ(form.State().layer(3).productId, 4004) << "the interior screen stays in the form's state";
}

TEST_F(VenetianFormTest, TypeChoiceInTheEditionModeWritesTheWindowsPropertiesForEachPosition) {
  // The edition mode's glazeprops call reads the data folder from the key
  // without the edition suffix.
  ASSERT_TRUE(platform::SaveSetting("Corvane", "Project", "LocalPath", (system() / "PROJECT").string()));
  // The command line is kept in two places and both are set together. They are global and outlive
  // the forms, so the end of the test puts them back.
  Startup::ProgramCommandLine = TORVE1::CommandLine = "TARLO-CORVANE";
  TORVE1::EditionPosition = "1";
  struct Case {
    std::function<VenetianDeviceForm&()> load;
    int id;
    const char* location;
  };
  // The two Load functions return different classes. The lambdas give both as the common base, so
  // one loop body serves for both positions.
  for (const Case& c : {Case{[]() -> VenetianDeviceForm& { return IVblind::Load(); }, kBetween12, " 2 "},
                        Case{[]() -> VenetianDeviceForm& { return INVBLIND::Load(); }, kInterior, " 3 "}}) {
    SCOPED_TRACE(c.id);
    useWindow(2);
    // The file is deleted in both rounds, so what is read after the choice was written by that
    // choice and not by the round before.
    fs::remove(system() / "ZIZOZAR" / "UgT.dat");
    VenetianDeviceForm& form = c.load();
    chooseSupplier(form, "Brisvik");
    chooseType(form, c.id);
    ASSERT_TRUE(computed(form)) << form.LastTrial().properties.reason;
    const auto ugt = testenv::readLines(system() / "ZIZOZAR" / "UgT.dat");
    ASSERT_EQ(ugt.size(), 9u);
    // The location number is the position, 2 between the panes and 3 inside. The type of shading
    // in the next line is 3 in both rounds, the kind of a venetian blind.
    EXPECT_EQ(ugt[0], "Location" + std::string(6, ' ') + c.location);
    EXPECT_EQ(ugt[1], "Type of shading" + std::string(13, ' ') + " 3 ");
    // The file has a decimal point while the form may show a comma, so the comma is replaced
    // before the texts are compared. Equal texts mean that the shown and the written g are the
    // same rounded value.
    EXPECT_EQ(QString::fromStdString(ugt[6]), QString(form.gvalue->text()).replace(',', '.'));
    form.bCancel_Click();
  }
  Startup::ProgramCommandLine = TORVE1::CommandLine = "";
  TORVE1::EditionPosition = "0";
}

TEST_F(VenetianFormTest, SlatWiderThanTheGapIsNotComputedAndChangesNothing) {
  useWindow(2);
  IVblind& form = IVblind::Load();
  chooseSupplier(form, "Brisvik");
  chooseType(form, kBetween12);
  // Equal widths pass, so the limit itself is allowed. The 16 mm slats chosen below exceed the 12
  // mm gap and are refused.
  ASSERT_TRUE(computed(form)) << "12 mm slats in the 12 mm gap";
  EXPECT_FALSE(form.GapLamell->isVisibleTo(&form));
  // The count is kept because LastTrial() still describes the previous trial. An unchanged count
  // shows that no new one was started.
  const int trials = form.TrialCount();
  const auto before = files();
  chooseType(form, kBetween16);
  EXPECT_EQ(form.TrialCount(), trials);
  EXPECT_TRUE(form.GapLamell->isVisibleTo(&form));
  const bool swedish = TORVE1::LanguageIndex == 1;
  EXPECT_EQ(form.GapLamell->text(), swedish ? QString::fromUtf8("Spaltbredd för smal") : "Width of gap too narrow");
  // The three results of the 12 mm blind must not remain beside the type that does not fit.
  for (QLabel* l : {form.UValue, form.gvalue, form.Tsun}) EXPECT_TRUE(l->text().isEmpty());
  EXPECT_EQ(files(), before);
  EXPECT_FALSE(platform::resolve(caseDir() / "BWSSTATE.DAT"));
  unload<IVblind>();

  // A window whose gap is 16 mm takes them.
  useWindow(2);
  std::vector<std::string> state = lines(caseDir() / "WSState.dat");
  // The second number of the first state line goes from 1 to 4, which selects the wider gap. The
  // other lines are written back as they were read.
  state[0] = "1, 4 , 2 ";
  writeState(state);
  IVblind& wide = IVblind::Load();
  chooseSupplier(wide, "Brisvik");
  chooseType(wide, kBetween16);
  EXPECT_TRUE(computed(wide)) << wide.LastTrial().properties.reason;
  EXPECT_FALSE(wide.GapLamell->isVisibleTo(&wide));
}

// ---- Checks --------------------------------------------------------------------------------------

class VenetianCheckTest : public VenetianFormTest {
 protected:
  // The expected messages are spelled out in the tests, so the texts they are built from are fixed
  // here and do not depend on the language file.
  void SetUp() override {
    VenetianFormTest::SetUp();
    useWindow(3);
    // Texts 330 and 331 hold two variants each, and the message takes the one for the row: row 0
    // gives "short-wave radiation front face" and row 3 "long-wave radiation back face".
    useTexts({{27, "Venetian blind"}, {111, "Input check"}, {161, "must be a number"}, {165, "Slat of slat"},
              {166, "Width"}, {167, "Slat distance"}, {169, "Choose a type"}, {253, "Enter a name!"},
              {327, "Gap"}, {329, "Angle"}, {343, "The sum for"}, {330, "Short-wave Long-wave radiation"},
              {331, "Front face Back face"}, {556, "missing"}, {618, "Offset angle"}, {621, "Bend height"},
              {622, "must be a whole number >= 0"}, {628, "must lie in the range"},
              {629, "The bend height must lie in the range"}});
    TORVE1::LanguageIndex = 2;
  }
  // The language index is global, so it is set back to 1 before the shared tear-down and the next
  // test.
  void TearDown() override {
    TORVE1::LanguageIndex = 1;
    VenetianFormTest::TearDown();
  }
  // A form with valid values typed in: the type, gap 1, angle 0, bend 0,
  // slats 25 by 21, and faces that add up to 100.
  static void valid(VenetianDeviceForm& form) {
    // The text is typed and not selected, so no type is chosen and no trial runs. The checks go by
    // what stands in the box.
    form.cmbType->setEditText(QStringLiteral("3008| Brisvik Interior 25 Wh"));
    // The interior form has no gap box and its pointer is null, so this step is skipped there.
    if (form.Gapnumber) gap("1")(form);
    form.SkipSlatAngleEvent = form.SkipSlatBendEvent = false;
    // These two boxes react to every change, and a bad angle brings up a message of its own.
    // Blocking their signals leaves the check under test as the sole source of messages.
    form.LAmellaangle->blockSignals(true);
    form.LAmbend->blockSignals(true);
    form.LAmellaangle->setText(QStringLiteral("0"));
    form.LAmbend->setText(QStringLiteral("0"));
    form.LAmellaangle->blockSignals(false);
    form.LAmbend->blockSignals(false);
    form.LAmellbredd->setText(QStringLiteral("25"));
    form.LAmellavstånd->setText(QStringLiteral("21"));
    form.ASWSPALT->setText(QStringLiteral("30"));
    form.Option1[1]->setChecked(true);
    // The short-wave faces give 10+20+30+20+20 = 100 and the long-wave faces 0+12+88 = 100. A row
    // that alters one value therefore breaks one sum.
    typeValues(form, {{{"10", "20", "30", "20", "20"}, {"10", "20", "30", "20", "20"}, {"0", "12", "88"}, {"0", "12", "88"}}});
  }
  // One row is a single departure from the valid form. The message is compared in full with its
  // trailing "\r", which ends each reported line, and focus is the object name of the control the
  // check points to.
  struct Row {
    const char* what;
    std::function<void(VenetianDeviceForm&)> change;
    const char* message;  // empty: accepted
    const char* focus;
  };
  // Runs the rows on one loaded form. The message, the title and the control to be corrected are
  // compared separately, because a check can find the right fault and still point to the wrong
  // box.
  void expect(VenetianDeviceForm& form, const std::function<bool(VenetianDeviceForm&)>& check,
              const std::vector<Row>& rows, const char* title) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what);
      // All rows share the form, so the valid values are typed in again before each change. A
      // helper that alters another control needs that control restored in valid() too.
      valid(form);
      row.change(form);
      // The answer is queued before the check, which shows its message and waits. Ten characters
      // identify the message here; the full text is compared afterwards.
      if (*row.message) script().answerMessage(Dialogs::vbOK, QString::fromUtf8(row.message).left(10));
      EXPECT_EQ(check(form), *row.message == 0);
      EXPECT_EQ(form.LastCheck().message.toStdString(), row.message);
      // Accepted rows show no message, so there is no style, title or focus to compare.
      if (!*row.message) continue;
      EXPECT_EQ(script().shown().back().style, Dialogs::vbExclamation);
      EXPECT_EQ(script().shown().back().title.toStdString(), title);
      ASSERT_NE(form.LastCheck().focus, nullptr);
      EXPECT_EQ(form.LastCheck().focus->objectName().toStdString(), row.focus);
    }
  }
  // A pointer to member names the box without a form. The box is looked up when the row runs, so
  // the same rows work for both forms.
  static std::function<void(VenetianDeviceForm&)> set(QLineEdit* VenetianDeviceForm::*box, const char* text) {
    return [box, text](VenetianDeviceForm& f) { (f.*box)->setText(QString::fromUtf8(text)); };
  }
  // Usable with the between-pane form only, since the box is used here without a test for null.
  static std::function<void(VenetianDeviceForm&)> gap(const char* text) {
    return [text](VenetianDeviceForm& f) {
      f.GapNumberSetByCode = true;  // the change's own message is not the check's
      f.Gapnumber->setText(QString::fromLatin1(text));
    };
  }
  // Width and bend are set together because the allowed bend depends on the width.
  static std::function<void(VenetianDeviceForm&)> slats(const char* width, const char* bend) {
    return [width, bend](VenetianDeviceForm& f) {
      f.LAmellbredd->setText(QString::fromLatin1(width));
      f.LAmbend->blockSignals(true);
      f.LAmbend->setText(QString::fromLatin1(bend));
      f.LAmbend->blockSignals(false);
    };
  }
  static std::function<void(VenetianDeviceForm&)> angle(const char* text) {
    return [text](VenetianDeviceForm& f) {
      f.LAmellaangle->blockSignals(true);
      f.LAmellaangle->setText(QString::fromLatin1(text));
      f.LAmellaangle->blockSignals(false);
    };
  }
};

TEST_F(VenetianCheckTest, SlatDataLinesAndFocus) {
  const auto none = [](VenetianDeviceForm&) {};
  // Checks the control button without calling its handler. The slat check reads the button's
  // state, and the offset counts only while control is on.
  const auto on = [](const char* offset) {
    return [offset](VenetianDeviceForm& f) {
      f.Option1[0]->setChecked(true);
      f.SOA->setText(QString::fromLatin1(offset));
    };
  };
  // The accepted bend agrees with a fifth of the width rounded to a whole number: width 22 gives
  // 4.4 and so 4, 25 gives 5, 27 gives 5.4 and so 5, and 28 gives 5.6 and so 6. The pairs sit on
  // both sides of each limit. Angles of -90 and 90 are themselves allowed.
  const std::vector<Row> shared = {
      {"valid", none, "", ""},
      {"angle -90", angle("-90"), "", ""},
      {"angle 90", angle("90"), "", ""},
      {"angle -91", angle("-91"), "Slat angle  >= -90 - <= 90\r", "LAmellaangle"},
      {"angle 91", angle("91"), "Slat angle  >= -90 - <= 90\r", "LAmellaangle"},
      {"angle with decimals", angle("12.5"), "Slat angle must be a number\r", "LAmellaangle"},
      {"control off: the offset is not looked at", set(&VenetianDeviceForm::SOA, ""), "", ""},
      {"control on, empty offset", on(""), "Offset angle must lie in the range (-90,90)\r", "SOA"},
      {"control on, offset 95", on("95"), "Offset angle must lie in the range (-90,90)\r", "SOA"},
      {"width 22 bend 4", slats("22", "4"), "", ""},
      {"width 22 bend 5", slats("22", "5"), "The bend height must lie in the range (0 : 4)\r", "LAmbend"},
      {"width 25 bend 5", slats("25", "5"), "", ""},
      {"width 25 bend 6", slats("25", "6"), "The bend height must lie in the range (0 : 5)\r", "LAmbend"},
      {"width 27 bend 6", slats("27", "6"), "The bend height must lie in the range (0 : 5)\r", "LAmbend"},
      {"width 28 bend 6", slats("28", "6"), "", ""},
      {"width 28 bend 7", slats("28", "7"), "The bend height must lie in the range (0 : 6)\r", "LAmbend"},
      {"bend empty: no range test", slats("22", ""), "Bend height must be a whole number >= 0\r", "LAmbend"},
      {"no width", slats("", "0"), "Width missing\r", "cmbType"},
      {"no type, and an angle out of range not looked at",
       [](VenetianDeviceForm& f) {
         // Two faults are present, but one message is expected: without a type the check stops
         // before it looks at the angle.
         f.cmbType->setEditText(QString());
         angle("95")(f);
       },
       "Choose a type\r", "cmbType"},
  };
  INVBLIND& inside = INVBLIND::Load();
  expect(inside, [](VenetianDeviceForm& f) { return f.CheckSlatData(); }, shared, "Input check");
  unload<INVBLIND>();
  IVblind& between = IVblind::Load();
  // The shared rows also run here, with gap 1 from valid(). The added rows concern the gap box,
  // which the interior form lacks.
  std::vector<Row> rows = shared;
  // Three panes: gaps 1 and 2.
  rows.push_back({"gap 2", gap("2"), "", ""});
  // Both ends of the range give the same text, which names the highest gap: panes minus one, here
  // 3 - 1 = 2.
  rows.push_back({"gap 0", gap("0"), "Gap >  2\r", "Gapnumber"});
  rows.push_back({"gap 3", gap("3"), "Gap >  2\r", "Gapnumber"});
  rows.push_back({"gap empty", gap(""), "Gap must be a number\r", "Gapnumber"});
  expect(between, [](VenetianDeviceForm& f) { return f.CheckSlatData(); }, rows, "Input check");
}

TEST_F(VenetianCheckTest, OpticalDataLinesAndFocusOfEachForm) {
  const auto none = [](VenetianDeviceForm&) {};
  // Leaves two faults at once. Both lines must appear in one message, and the focus goes to the
  // control of the first.
  const auto noTypeNoWidth = [](VenetianDeviceForm& f) {
    f.cmbType->setEditText(QString());
    f.LAmellbredd->setText(QString());
  };
  // Rows 0 and 1 are the short-wave faces with five boxes, rows 2 and 3 the long-wave faces with
  // three. The list of values has to be as long as the list of boxes, since the loop indexes it by
  // box.
  const auto face = [](int row, std::vector<const char*> values) {
    return [row, values](VenetianDeviceForm& f) {
      std::vector<QLineEdit*> boxes = {f.KVSTRFDT[row], f.KVSTRFRDFT[row], f.KVSTRFRSR[row]};
      if (row < 2) boxes.insert(boxes.end(), {f.KVSTRFRDFR[row], f.KVSTRFRABS[row]});
      for (std::size_t k = 0; k < boxes.size(); ++k) boxes[k]->setText(QString::fromLatin1(values[k]));
    };
  };
  // The sums miss by one: 10+20+30+20+19 = 99 and 0+12+87 = 99. A value that is not a number
  // suppresses the sum message, while a lone minus passes as 0, so 0+12+88 still makes 100.
  const std::vector<Row> shared = {
      {"valid", none, "", ""},
      {"front short-wave 10 20 30 20 19", face(0, {"10", "20", "30", "20", "19"}),
       "The sum for short-wave radiation front face <> 100\r", "KVSTRFDT(0)"},
      {"back long-wave 0 12 87", face(3, {"0", "12", "87"}), "The sum for long-wave radiation back face <> 100\r",
       "KVSTRFDT(3)"},
      {"a format fault alone, no sums", face(2, {"0", "12", "x"}), "KVSTRFRSR( 2) must be a number\r",
       "KVSTRFRSR(0)"},
      {"digits with a blank", face(2, {"0", "12 ", "88"}), "KVSTRFRDFT( 2) must be a number\r", "KVSTRFRDFT(0)"},
      {"a lone minus counts 0", face(2, {"-", "12", "88"}), "", ""},
  };
  std::vector<Row> inside = shared;
  inside.push_back({"no type, no width", noTypeNoWidth, "Enter a name!\rWidth must be a number\r", "cmbType"});
  inside.push_back({"spacing 0", set(&VenetianDeviceForm::LAmellavstånd, "0"), "Slat distance < 1\r",
                    "LAmellavstånd"});
  inside.push_back({"width 0", set(&VenetianDeviceForm::LAmellbredd, "0"), "Width < 1\r", "LAmellbredd"});
  INVBLIND& in = INVBLIND::Load();
  expect(in, [](VenetianDeviceForm& f) { return f.CheckOpticalData(); }, inside, "Venetian blind");
  unload<INVBLIND>();

  // This starts as a copy of the interior rows, whose last three are then replaced by counting
  // from the end. A row appended to the interior list shifts these positions, so the three indexes
  // must be changed with it.
  std::vector<Row> between = inside;
  between[between.size() - 3] = {"no type, no width", noTypeNoWidth, "Enter a name!\rWidth must be a number\r",
                                 "cmbType"};
  between[between.size() - 2] = {"spacing 0", set(&VenetianDeviceForm::LAmellavstånd, "0"),
                                 "Slat distance >= 1 \r", "LAmellavstånd"};
  // valid() sets the gap to 30. A width of 30 passes and 31, in the next row, is refused, so the
  // limit is included.
  between[between.size() - 1] = {"width equal to the gap", set(&VenetianDeviceForm::LAmellbredd, "30"), "", ""};
  between.push_back({"one more than the gap", set(&VenetianDeviceForm::LAmellbredd, "31"), "Width of gap < Width\r",
                     "cmbType"});
  IVblind& bv = IVblind::Load();
  expect(bv, [](VenetianDeviceForm& f) { return f.CheckOpticalData(); }, between, "Venetian blind");
  // In the trial any width of at least 1 passes; 0 does not.
  valid(bv);
  // 99 is far beyond the gap of 30 and would be refused on Apply. With true as the argument the
  // upper limit is left out and only the lower one remains.
  bv.LAmellbredd->setText(QStringLiteral("99"));
  EXPECT_TRUE(bv.CheckOpticalData(true));
  bv.LAmellbredd->setText(QStringLiteral("0"));
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Width"));
  EXPECT_FALSE(bv.CheckOpticalData(true));
  EXPECT_EQ(bv.LastCheck().message.toStdString(), "Width of gap >= Width\r");
  // The focus goes to the width box here, whereas the width fault in the rows above points to the
  // type list.
  EXPECT_EQ(bv.LastCheck().focus, bv.LAmellbredd);
}

TEST_F(VenetianCheckTest, CharacterTests) {
  IVblind& form = IVblind::Load();
  EXPECT_TRUE(form.ValueOk(QString()));
  // The test looks at characters and not at the number they form: digits and minus signs pass in
  // any order, and so does an empty text. A blank or a plus sign does not.
  EXPECT_TRUE(form.ValueOk(QStringLiteral("12-3-")));
  EXPECT_FALSE(form.ValueOk(QStringLiteral(" 12")));
  EXPECT_FALSE(form.ValueOk(QStringLiteral("+1")));
  // Flag 1 selects the comma and flag 2 the point. Unlike ValueOk, this test refuses an empty text
  // and a minus sign and wants at least one digit, but it does not count the separators.
  for (int flag : {1, 2}) {
    TORVE1::DecimalFlag = flag;
    const QString sep = flag == 1 ? QStringLiteral(",") : QStringLiteral(".");
    EXPECT_FALSE(VenetianDeviceForm::ValueRealOk(QString()));
    EXPECT_FALSE(VenetianDeviceForm::ValueRealOk(sep));
    EXPECT_FALSE(VenetianDeviceForm::ValueRealOk(QStringLiteral("-")));
    EXPECT_FALSE(VenetianDeviceForm::ValueRealOk(QStringLiteral("-1")));
    EXPECT_TRUE(VenetianDeviceForm::ValueRealOk("1" + sep + "2" + sep + "3"));
  }
  TORVE1::DecimalFlag = 0;
  // The second argument is a character allowed in addition to the digits: "12x" passes with "x"
  // and fails with a blank.
  EXPECT_TRUE(VenetianDeviceForm::ValueOk9(QStringLiteral("12x"), QStringLiteral("x")));
  EXPECT_FALSE(VenetianDeviceForm::ValueOk9(QStringLiteral("12x"), QStringLiteral(" ")));
  EXPECT_TRUE(VenetianDeviceForm::ValueOk9(QString(), QStringLiteral("x")));
}

// ---- New types ---------------------------------------------------------------------------------

TEST_F(VenetianFormTest, NewTypeIsTheUsersOwnWithItsSlatsAndDeliveredTypesStay) {
  useWindow(2);
  IVblind& form = IVblind::Load();
  chooseSupplier(form, "My_sunshades");
  ASSERT_TRUE(form.newTypeButton->isEnabled());
  const int count = form.cmbType->count();
  // The button has two stages. The first click empties the boxes and opens them for typing; the
  // second, further down, stores what was typed and locks them again.
  form.NewType_Click();
  EXPECT_TRUE(form.cmbType->currentText().isEmpty());
  EXPECT_EQ(form.LAmellbredd->text(), "0");
  EXPECT_TRUE(form.LAmellbredd->isEnabled());
  form.cmbType->setEditText(QStringLiteral("My blind"));
  form.LAmellbredd->setText(QStringLiteral("12"));
  form.LAmellavstånd->setText(QStringLiteral("10"));
  typeValues(form, {{{"0", "0", "5", "70", "25"}, {"0", "0", "5", "70", "25"}, {"0", "12", "88"}, {"0", "12", "88"}}});
  form.NewType_Click();
  ASSERT_EQ(form.cmbType->count(), count + 1);
  // The own supplier is number 1; 1001 to 1003 are taken.
  EXPECT_EQ(form.cmbType->currentText(), "1004|My blind");
  EXPECT_FALSE(form.LAmellbredd->isEnabled());
  // This refers to an element of the form's own list, so it is used before another supplier is
  // chosen, which may refill the list.
  const Shade::ShadeType& type = form.State().ShadeTypes.back();
  EXPECT_EQ(type.Id, 1004);
  EXPECT_EQ(type.Kind, 3);
  EXPECT_EQ(type.Position, 2);
  EXPECT_EQ(type.Model, 1);
  // Four slat values and sixteen face values: 4 + 5 + 5 + 3 + 3 = 20.
  EXPECT_EQ(type.ValueCount, 20);
  EXPECT_EQ(type.Geometry, (std::array<float, 4>{0, 12, 10, 0}));
  bool written = false;
  // The whole line is compared in the library's own format, so a wrong field anywhere in the
  // stored entry makes the test fail.
  for (const std::string& line : lines(ownLibrary())) written = written || line == Shade::ShadeTypeLine(type);
  EXPECT_TRUE(written) << "stored in the own library at once";
  // Chosen, it is computed as any type.
  chooseType(form, 1004);
  EXPECT_TRUE(computed(form)) << form.LastTrial().properties.reason;

  // A delivered type is not deleted.
  chooseSupplier(form, "Brisvik");
  chooseType(form, kBetween12);
  // The refusal is a message that names the type. The type must still be in the list afterwards,
  // as its first entry.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("3006"));
  form.DeleteType_Click();
  EXPECT_EQ(form.cmbType->findText(QStringLiteral("3006|"), Qt::MatchStartsWith), 0);
}

// ---- Help ----------------------------------------------------------------------------------------

TEST_F(VenetianFormTest, HelpButtonsOpenThePagesOfEachForm) {
  useWindow(2);
  // Without an open help window the lambda returns an empty text, so the comparison fails and no
  // null pointer is followed.
  const auto shownPage = [] {
    const QTextBrowser* browser = platform::helpBrowser(QStringLiteral("msgWindow"));
    return browser ? browser->toPlainText() : QString();
  };
  const bool swedish = TORVE1::LanguageIndex == 1;
  struct Case {
    std::function<VenetianDeviceForm&()> load;
    const char *form, *product;
  };
  for (const Case& c :
       {Case{[]() -> VenetianDeviceForm& { return IVblind::Load(); },
             swedish ? "Persienn mellan glasen" : "Venetian blind between the panes",
             swedish ? "Produktinformation: persienn mellan glasen"
                     : "Product information: venetian blind between the panes"},
        Case{[]() -> VenetianDeviceForm& { return INVBLIND::Load(); },
             swedish ? "Invändig persienn" : "Interior venetian blind",
             swedish ? "Produktinformation: invändig persienn" : "Product information: interior venetian blind"}}) {
    VenetianDeviceForm& form = c.load();
    // The real buttons are clicked here instead of calling handlers, so the test also covers their
    // connections to the help pages.
    form.FormulärHjälp->click();
    EXPECT_TRUE(shownPage().startsWith(QString::fromUtf8(c.form))) << shownPage().left(60).toStdString();
    form.productButton->click();
    EXPECT_TRUE(shownPage().startsWith(QString::fromUtf8(c.product))) << shownPage().left(60).toStdString();
    form.glossaryButton->click();
    EXPECT_FALSE(shownPage().isEmpty()) << "the glossary";
  }
  // The help window does not belong to the forms, so it is closed here and does not remain open
  // into the next test.
  if (QWidget* window = platform::helpWindow(QStringLiteral("msgWindow"))) window->close();
}

// ---- Main window -------------------------------------------------------------------------------

TEST_F(VenetianFormTest, MainWindowEntriesOpenTheFormsAtTenTenAndTheirPictures) {
  useWindow(2);
  StartForm& window = *StartForm::Loaded();
  // An unshown widget placed by the same function gives the expected position, so the test does
  // not repeat how 10,10 is converted to pixels.
  QWidget reference;
  TORVE1::PlaceFormAt(reference, 10, 10);
  struct Entry {
    const char* member;
    const char* form;
    int type;
    void (StartForm::*handler)();
    const char* picture;
  };
  // The order matters: the interior blind comes second, and the checks after the loop expect that
  // it has replaced the between-pane one.
  for (const Entry& e : {Entry{"BeVenetianBlind", "IVblind", kBetween12, &StartForm::BeVenetianBlind_Click,
                               "ivblind_form.png"},
                         Entry{"mnuInVenetBlind", "INVBLIND", kInterior, &StartForm::mnuInVenetBlind_Click,
                               "invblind_form.png"}}) {
    SCOPED_TRACE(e.form);
    EXPECT_TRUE(window.IsAvailable(e.member));
    EXPECT_TRUE(window.Action(e.member)->isVisible());
    bool shown = false;
    // The callback is registered before the handler is called, because the handler opens the form
    // modally and does not return until it is closed.
    script().onModal(QString::fromLatin1(e.form), [&](QDialog& dialog) {
      auto& form = static_cast<VenetianDeviceForm&>(dialog);
      shown = true;
      EXPECT_EQ(form.pos(), reference.pos());
      chooseSupplier(form, "Brisvik");
      chooseType(form, e.type);
      showAndSave(form, e.picture);
      ASSERT_FALSE(form.Image1->pixmap().isNull()) << "the section of the slats";
      // Apply closes the dialog, which ends the modal call and lets the menu handler return.
      form.bOK_Click();
    });
    (window.*e.handler)();
    // The expectations inside the callback count only if it ran. Without this flag an entry that
    // opens nothing would pass.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(MainMenus::Checked(e.member).value_or(false)) << "applied";
  }
  // The interior blind applied last took the between-pane one out.
  EXPECT_FALSE(MainMenus::Checked("BeVenetianBlind").value_or(true));
  const auto state = lines(caseDir() / "WSState.dat");
  // The between-pane line is gone and the interior one stands directly after the window line.
  EXPECT_EQ(state[1], "2, 3 , 3 , 3008 , 1 ,-1,0,0,0,0,0,0,0,0");
  corvane::test::ExpectSoundLayoutInBothLanguages<IVblind>("ivblind_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<INVBLIND>("invblind_form.png");
}

}  // namespace

namespace {

// The fabric and venetian-blind forms refuse Apply and Remove in one way
// when the case has no WSState.dat: one message, nothing written (type
// lists, slat control, group library and its rollback copy, Corvane.LIB,
// menu marks), the form open.
TEST_F(VenetianFormTest, ApplyAndRemoveWithoutTheStateFileWriteNothing) {
  // The common base is FabricDeviceForm, since screens and curtains take part too. Loading,
  // testing and unloading are static functions of the separate classes, so they are passed as
  // lambdas.
  struct FormCase {
    const char* what;
    const char* menuEntry;
    std::function<FabricDeviceForm&()> open;  // loaded with a product chosen
    std::function<bool()> loaded;
    std::function<void()> unload;
  };
  const std::vector<FormCase> forms = {
      {"between-pane screen", "mnuBeScreen",
       [] () -> FabricDeviceForm& {
         IScreen& f = IScreen::Load();
         choose(f, "Kelmora", kBetweenScreen);
         return f;
       },
       [] { return IScreen::IsLoaded(); }, [] { IScreen::Unload(); }},
      {"interior pleated curtain", "mnuInPlisseGardin",
       [] () -> FabricDeviceForm& {
         INPlisse& f = INPlisse::Load();
         choose(f, "Kelmora", kInteriorPleat);
         return f;
       },
       [] { return INPlisse::IsLoaded(); }, [] { INPlisse::Unload(); }},
      {"between-pane venetian blind", "BeVenetianBlind",
       [] () -> FabricDeviceForm& {
         IVblind& f = IVblind::Load();
         chooseSupplier(f, "Brisvik");
         chooseType(f, kBetween12);
         return f;
       },
       [] { return IVblind::IsLoaded(); }, [] { IVblind::Unload(); }},
      {"interior venetian blind", "mnuInVenetBlind",
       [] () -> FabricDeviceForm& {
         INVBLIND& f = INVBLIND::Load();
         chooseSupplier(f, "Brisvik");
         chooseType(f, kInterior);
         return f;
       },
       [] { return INVBLIND::IsLoaded(); }, [] { INVBLIND::Unload(); }},
  };
  const fs::path state = caseDir() / "WSState.dat";
  for (const FormCase& c : forms) {
    for (bool removing : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (removing ? ", Remove" : ", Apply"));
      // The previous round deleted the state file, so the case is built again at the start of each
      // of the eight rounds.
      useWindow(2);
      testenv::writeRaw(control(), "2,3,5,80,-80\r\n3,3,10,80,-80\r\n");
      testenv::writeRaw(project() / "CorvaneGrp.Lib", "#3006\r\nblock\r\n#\r\n");
      // The mark starts off for Apply and on for Remove, the opposite of what success would leave.
      // A mark that changes in spite of the refusal is therefore noticed.
      MainMenus::SetChecked(c.menuEntry, removing);
      FabricDeviceForm& form = c.open();
      // The file is deleted after the form has opened on it. The snapshot that follows records it
      // as "(none)", so a form that creates it anew also fails the comparison.
      fs::remove(state);
      const auto before = files();
      ASSERT_EQ(before.back(), "#3006\r\nblock\r\n#\r\n") << "the opening's rollback copy";
      script().answerMessage(Dialogs::vbOK, QStringLiteral("no window state file"));
      if (removing) {
        form.cbDelete_Click();
      } else {
        // Set by hand so that all four forms go into Apply as changed, whatever choosing a product
        // did to the flag.
        form.State().FormChanged = true;
        form.bOK_Click();
      }
      // Pending deletions are delivered before the form is looked for, so a form that closed in
      // spite of the refusal is really gone by then.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(c.loaded());
      EXPECT_EQ(files(), before);
      EXPECT_EQ(MainMenus::Checked(c.menuEntry).value_or(false), removing);
      // The refused form is still open, and it has to be unloaded before the next round loads one
      // on a new case.
      c.unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

}  // namespace
