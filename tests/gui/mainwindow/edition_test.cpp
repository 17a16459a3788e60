// The edition batch mode's input files applied to the forms of a working
// case made from base1: the kinds on every sort of control, the events they
// run, the final buttons, and every way the files can be wrong; then the
// batch run's end when the files cannot be applied or start-up fails.
#include "layout_check.h"
#include "startup_fixture.h"

#include "window/edition.h"

#include "calc/calcrun.h"
#include "calc/geometry.h"
#include "calc/tarlo_corvane.h"
#include "run/runstatus.h"
#include "foundation/loadedform.h"
#include "foundation/tarlo.h"
#include "model/windtypes.h"
#include "shading/awning.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

#include <stdexcept>

#include <QProgressBar>

#include <algorithm>
#include <array>
#include <chrono>

namespace {

namespace fs = std::filesystem;

// What the test form's events saw, kept over its unloading.
std::vector<std::string>& events() {
  // The log is a function-local static, so it is built at first use and outlives each form. It
  // also carries over from test to test, which is why SetUp clears it.
  static std::vector<std::string> log;
  return log;
}
void note(const std::string& what) { events().push_back(what); }

// A form with one control of every sort the mode sets; it joins the mode as
// any later form does: registered under its name and given a row of the
// table.
class TarloTestForm final : public LoadedForm<TarloTestForm> {
 public:
  QLineEdit* Text1 = nullptr;     // five characters at most
  QLineEdit* Digits = nullptr;    // three digits at most
  QComboBox* cmbType = nullptr;   // a list of types
  QComboBox* Combo2 = nullptr;    // editable
  QListWidget* List1 = nullptr;
  QScrollBar* scrAngle = nullptr;  // 0 to 360
  // The two buttons share a parent, so Qt keeps them exclusive: checking opt[1] unchecks opt[0].
  std::array<QRadioButton*, 2> opt{};
  QCheckBox* chk = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* bOk = nullptr;      // refuses a Text1 of "no" with a box
  QPushButton* Command1 = nullptr; // unloads the form
  QPushButton* Command10 = nullptr;  // disabled

  // The load entry is written before the box is shown, so it is in the log even when loading ends
  // in a message.
  void Form_Load() {
    note("load");
    if (boxOnLoad) Dialogs::MsgBox(QStringLiteral("The library is missing"));
  }
  // It is static so that a test can set it before any form exists. It outlives the form too, so
  // the test that sets it must clear it again.
  inline static bool boxOnLoad = false;

 private:
  // The constructor is private, and the base template needs this access to create the form.
  friend class LoadedForm<TarloTestForm>;
  // The controls get their starting state first and their handlers last, so nothing done while
  // building reaches the log. A fresh form has empty texts, scrAngle at 0 and opt[0] checked.
  TarloTestForm() {
    setObjectName(QStringLiteral("TarloTestForm"));
    auto* layout = new QVBoxLayout(this);
    // Names the widget, puts it in the layout, which makes the form its owner, and returns it with
    // its own type. The names are those of the table row that SetUp adds.
    auto add = [&](auto* widget, const char* name) {
      widget->setObjectName(QString::fromLatin1(name));
      layout->addWidget(widget);
      return widget;
    };
    Text1 = add(new QLineEdit, "Text1");
    Text1->setMaxLength(5);
    Digits = add(new QLineEdit, "Digits");
    // The pattern accepts zero to three digits and no decimal point, so 42 passes and 1.5 does
    // not. Digits owns the validator as its parent.
    Digits->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), Digits));
    cmbType = add(new QComboBox, "cmbType");
    // The entries are longer than the values that choose them: 2002 finds the second and 0.2 the
    // third, "Kiruna | 0.2", while 2003 finds none.
    cmbType->addItems({QStringLiteral("2001 White"), QStringLiteral("2002 Beige"), QStringLiteral("Kiruna | 0.2")});
    Combo2 = add(new QComboBox, "Combo2");
    // Being editable, this list has a text of its own and takes kind d, which cmbType refuses.
    Combo2->setEditable(true);
    List1 = add(new QListWidget, "List1");
    List1->addItems({QStringLiteral("one"), QStringLiteral("two")});
    scrAngle = add(new QScrollBar(Qt::Horizontal), "scrAngle");
    scrAngle->setRange(0, 360);
    opt[0] = add(new QRadioButton, "opt(0)");
    opt[1] = add(new QRadioButton, "opt(1)");
    opt[0]->setChecked(true);
    chk = add(new QCheckBox, "chk");
    Label1 = add(new QLabel, "Label1");
    bOk = add(new QPushButton, "bOk");
    Command1 = add(new QPushButton, "Command1");
    Command10 = add(new QPushButton, "Command10");
    Command10->setEnabled(false);

    // textChanged comes from setText as well as from typing, but only when the text differs. The
    // text "bad" therefore shows its box while the value is being set, before any button is
    // pressed.
    connect(Text1, &QLineEdit::textChanged, this, [](const QString& t) {
      note("Text1 " + t.toStdString());
      if (t == QStringLiteral("bad")) Dialogs::MsgBox(QStringLiteral("Not a good text"));
    });
    // Qt emits activated for a user's choice and not for setCurrentIndex, so this entry shows that
    // the mode runs the choice event besides moving the index.
    connect(cmbType, &QComboBox::activated, this, [](int i) { note("cmbType click " + std::to_string(i)); });
    connect(List1, &QListWidget::currentRowChanged, this, [](int r) { note("List1 click " + std::to_string(r)); });
    connect(scrAngle, &QScrollBar::valueChanged, this, [](int v) { note("scrAngle " + std::to_string(v)); });
    // clicked does not follow from setChecked, so the entry proves that the option was clicked and
    // not merely checked.
    connect(opt[1], &QRadioButton::clicked, this, [] { note("opt(1) click"); });
    // The button only shows a box for "no" and leaves the form loaded, so the message is the sole
    // sign of the refusal.
    connect(bOk, &QPushButton::clicked, this, [this] {
      note("bOk");
      if (Text1->text() == QStringLiteral("no")) Dialogs::MsgBox(QStringLiteral("Text1 must not be no"));
    });
    // The form is unloaded from inside its own button's signal; apply() delivers the deferred
    // deletions afterwards.
    connect(Command1, &QPushButton::clicked, this, [] {
      note("Command1");
      Unload();
    });
  }
};

// The fixture adds the edition files to an installed tree. Most tests call start(), then files(),
// then apply(), and judge the returned problems, the loaded form and the event log. The tests of
// the batch run's end set the command line and call StartForm::Load() instead, so that start-up
// itself applies the files.
class EditionFiles : public InstalledTreeTest {
 protected:
  void SetUp() override {
    InstalledTreeTest::SetUp();
    // The form registry and the table last for the whole process, so the test forms join them once
    // and not for each test.
    static bool joined = false;
    if (!joined) {
      joined = true;
      StartForm::RegisterForm("TarloTestForm", StartForm::FormEntry::Of<TarloTestForm>());
      // "Missing" is in the row but the form never builds it, so a catalogue naming it passes the
      // check of names and fails only when the value is set. The buttons are not in the row, and
      // catalogue rows can still name them as final buttons.
      TARLO::AddEditionForm({"TarloTestForm",
                             {"Text1", "Digits", "cmbType", "Combo2", "List1", "scrAngle", "opt(0)", "opt(1)", "chk",
                              "Label1", "Missing"}});
      TARLO::AddEditionForm({"TarloUnbuiltForm", {"Text1"}});  // in the table, never registered
    }
    events().clear();
  }
  // Tests may leave these forms loaded on purpose, so they are unloaded before the base class
  // tears down the tree.
  void TearDown() override {
    TarloTestForm::Unload();
    Awning::Unload();
    InstalledTreeTest::TearDown();
  }

  // An interactive start (no first-installation run), then the two files.
  void start() {
    Startup::ProgramCommandLine = "model";
    StartForm::Load();
    ASSERT_EQ(Startup::LastStartUpProblem(), "");
    // Kind 1 leaves the energy block of the catalogue out; the test of that block changes it to 2.
    TORVE1::CalculationKind = 1;
  }
  fs::path library() const { return system_ / "ZIZOZAR"; }
  // An empty catalogue writes no file and leaves any earlier one in place, which lets a test
  // supply changes alone. The change list is written on every call.
  void files(const std::vector<std::string>& catalogue, const std::vector<std::string>& changes) {
    if (!catalogue.empty()) {
      ASSERT_TRUE(platform::writeFileAtomic(library() / TARLO::kCatalogueFileName, platform::joinLinesCrlf(catalogue)));
    }
    ASSERT_TRUE(platform::writeFileAtomic(library() / TARLO::kChangesFileName, platform::joinLinesCrlf(changes)));
  }
  // No event loop runs between the steps of a test, so the deferred deletions are delivered here.
  // A form unloaded by its final button is then really gone before the test looks for it or loads
  // it again.
  TARLO::ApplyOutcome apply() {
    TARLO::ApplyOutcome outcome = TARLO::ApplyFormsControls();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return outcome;
  }
  static std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const auto& p : problems) text += p + "\n";
    return text;
  }
  // The whole entry must match, so "bOk" is not found in a longer entry.
  static bool saw(const std::string& what) {
    return std::find(events().begin(), events().end(), what) != events().end();
  }
};

// ---- The forms of the working case ------------------------------------------------------

TEST_F(EditionFiles, ANumberGoesIntoTheRoomWidthInTheUsersFormat) {
  start();
  // The second change differs from its catalogue row in case and in blanks, and the row is still
  // found. Only the value keeps its blank: kind b puts " 3.5" into box_b, while kind d reads 3.5
  // as a number and writes it as 3,5.
  files({"g1,geometry,i1,box_a,d,,", "g1,geometry,i2,box_b,b,,"}, {"g1,i1,3.5", "G1 , I2 , 3.5"});
  TORVE1::DecimalFlag = 1;  // a decimal comma
  const auto outcome = apply();
  ASSERT_TRUE(outcome.ok()) << joined(outcome.problems);
  EXPECT_TRUE(outcome.filesFound);
  ASSERT_TRUE(Geometry::IsLoaded()) << "without a final button the form stays loaded, hidden";
  EXPECT_EQ(Geometry::Loaded()->box_a->text(), QStringLiteral("3,5"));
  EXPECT_EQ(Geometry::Loaded()->box_b->text(), QStringLiteral(" 3.5")) << "kind b: the text as it stands";
  EXPECT_FALSE(Geometry::Loaded()->isVisible());
}

TEST_F(EditionFiles, TheRoomTakesItsNewWidthWhenItsOkIsPressed) {
  start();
  // A catalogue line starting with # is skipped. The last field, bok, names the button pressed
  // once the values are in.
  files({"# the quick room", "room,geometry,width,box_a,d,,bok"}, {"room,width,320"});
  const auto outcome = apply();
  ASSERT_TRUE(outcome.ok()) << joined(outcome.problems);
  EXPECT_FALSE(Geometry::IsLoaded()) << "its OK went through";
  const auto state = lines(fs::path(TORVE1::CasePath) / "WSState.dat");
  EXPECT_TRUE(std::any_of(state.begin(), state.end(), [](const std::string& l) { return l.rfind("3, 320 ,", 0) == 0; }))
      << "the window-size line holds the typed width";
  // The form was unloaded, so this loads a new one; 320 can only have come back from the saved
  // case.
  EXPECT_EQ(Geometry::Load().box_a->text(), QStringLiteral("320"));
}

TEST_F(EditionFiles, AnAwningIsChosenAndAppliedThroughItsLists) {
  start();
  // The seven rows name the same form and button, so they make one group: all the values go in,
  // then OK is pressed.
  files({"ext,awning,firm,companies,lc,,bok", "ext,awning,type,cmbtype,lc,,bok", "ext,awning,depth,box_a,d,,bok",
         "ext,awning,b,box_b,d,,bok", "ext,awning,c,box_c,d,,bok", "ext,awning,d,box_d,d,,bok",
         "ext,awning,e,box_e,d,,bok"},
        {"ext,firm,Varnolt", "ext,type,2001", "ext,depth,50", "ext,b,70", "ext,c,10", "ext,d,5", "ext,e,20"});
  const auto outcome = apply();
  ASSERT_TRUE(outcome.ok()) << joined(outcome.problems);
  EXPECT_FALSE(Awning::IsLoaded()) << "the awning was applied";
  const auto state = lines(fs::path(TORVE1::CasePath) / "WSState.dat");
  // The line must begin with this prefix, whose last number is the type 2001 chosen from the list.
  EXPECT_TRUE(std::any_of(state.begin(), state.end(),
                          [](const std::string& l) { return l.rfind("2, 1 , 1 , 2001 ", 0) == 0; }))
      << "the type's choice ran the form's own handler";
}

// ---- Every sort of control ------------------------------------------------------------

TEST_F(EditionFiles, EachKindSetsItsControlAndRunsItsEvents) {
  start();
  // Only the first row names a button, and it counts for the whole group. The angle 90.4 arrives
  // as 90 on the scroll bar, and 0.2 picks the third type, index 2.
  files({"t,tarlotestform,text,text1,b,,command1", "t,tarlotestform,type,cmbtype,lc,,", "t,tarlotestform,list,list1,li,,",
         "t,tarlotestform,angle,scrangle,d,,", "t,tarlotestform,option,opt(1),d,,", "t,tarlotestform,check,chk,h,,",
         "t,tarlotestform,edit,combo2,d,,", "t,tarlotestform,bar,cmbtype,lc,,"},
        {"t,text,abc", "t,type,2002", "t,list,1", "t,angle,90.4", "t,option,1", "t,check,1", "t,edit,0.25",
         "t,bar,0.2"});
  TORVE1::DecimalFlag = 2;
  const auto outcome = apply();
  ASSERT_TRUE(outcome.ok()) << joined(outcome.problems);
  // Command1 (the group's final button) unloaded the form after the values.
  EXPECT_FALSE(TarloTestForm::IsLoaded());
  // The entries follow the order of the change list. chk and Combo2 have no handler in the test
  // form, so setting them leaves no entry.
  EXPECT_EQ(events(), (std::vector<std::string>{"load", "Text1 abc", "cmbType click 1", "List1 click 1",
                                                 "scrAngle 90", "opt(1) click", "cmbType click 2", "Command1"}));
  TarloTestForm& f = TarloTestForm::Load();
  EXPECT_EQ(f.Text1->text(), QString()) << "a fresh form";
}

TEST_F(EditionFiles, TheValuesStayOnTheFormWithoutAFinalButton) {
  start();
  // The last row chooses by index and has x in the button field; the form still stays loaded and
  // no problem is reported.
  files({"t,tarlotestform,option,opt(1),d,,", "t,tarlotestform,check,chk,h,,", "t,tarlotestform,edit,combo2,d,,",
         "t,tarlotestform,digits,digits,d,,", "t,tarlotestform,none,cmbtype,li,,x"},
        {"t,option,1", "t,check,1", "t,edit,-0.25", "t,digits,42", "t,none,-1"});
  TORVE1::DecimalFlag = 1;
  const auto outcome = apply();
  ASSERT_TRUE(outcome.ok()) << joined(outcome.problems);
  TarloTestForm& f = *TarloTestForm::Loaded();
  EXPECT_TRUE(f.opt[1]->isChecked());
  EXPECT_FALSE(f.opt[0]->isChecked());
  EXPECT_TRUE(f.chk->isChecked());
  // Kind d writes the number with the user's decimal sign, so -0.25 becomes -0,25 in the editable
  // list as it would in a text box.
  EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("-0,25"));
  EXPECT_EQ(f.Digits->text(), QStringLiteral("42"));
  EXPECT_EQ(f.cmbType->currentIndex(), -1) << "index -1 chooses no entry";
}

TEST_F(EditionFiles, FormKeysDifferingInABlankApplyTheFormTwice) {
  start();
  // The blank before the second form name makes it a different key for the same form, so there are
  // two groups, each with its own press of bok.
  files({"t,tarlotestform,a,text1,b,,bok", "t, tarlotestform,b,scrangle,d,,bok"}, {"t,a,x", "t,b,7"});
  const auto outcome = apply();
  ASSERT_TRUE(outcome.ok()) << joined(outcome.problems);
  EXPECT_EQ(std::count(events().begin(), events().end(), "bOk"), 2) << "each group presses the button";
  // valueChanged is emitted only for a new value, so setting 7 again adds no second entry.
  EXPECT_EQ(std::count(events().begin(), events().end(), "scrAngle 7"), 1) << "the second time it does not change";
}

TEST_F(EditionFiles, TheEnergyBlockIsAppliedOnlyBeforeTheDetailedCalculation) {
  start();
  // The two marker lines enclose the row for scrAngle. With calculation kind 1 that row is left
  // out, and the change that names it is not reported as a problem.
  files({"t,tarlotestform,a,text1,b,,", "x=StartEnergy", "t,tarlotestform,b,scrangle,d,,", "y=EndEnergy"},
        {"t,a,x", "t,b,45"});
  ASSERT_TRUE(apply().ok());
  EXPECT_EQ(TarloTestForm::Loaded()->scrAngle->value(), 0);
  // The second pass needs a fresh form, so that 45 and "x" can only come from it.
  TarloTestForm::Unload();
  TORVE1::CalculationKind = 2;
  ASSERT_TRUE(apply().ok());
  EXPECT_EQ(TarloTestForm::Loaded()->scrAngle->value(), 45);
  EXPECT_EQ(TarloTestForm::Loaded()->Text1->text(), QStringLiteral("x"));
}

// ---- Files that cannot be applied ------------------------------------------------------------

TEST_F(EditionFiles, EveryWrongNameIsReportedBeforeAnythingIsSet) {
  start();
  files({"t,tarlotestform,a,text1,b,,", "t,tarlotestform,b,box_z,d,,", "t,nosuchform,c,text1,d,,",
         "t,tarlounbuiltform,d,text1,d,,", "t,tarlotestform,e,scrangle,dd,,", "", "t,tarlotestform,f,missing,d,,"},
        {"t,a,x", "t,b,1", "", "t,c,1", "t,d,1", "t,e,1", "t,zz,1"});
  const auto outcome = apply();
  const std::string catalogue = (library() / TARLO::kCatalogueFileName).string();
  const std::string changes = (library() / TARLO::kChangesFileName).string();
  // Stops the test before the indexing below when a problem is missing.
  ASSERT_EQ(outcome.problems.size(), 5u) << joined(outcome.problems);
  // The change without a catalogue row comes first although it is the last line of its file; the
  // other problems follow in line order.
  EXPECT_EQ(outcome.problems[0], changes + " line 7: no row of " + TARLO::kCatalogueFileName +
                                     " has the group \"t\" and the item \"zz\"");
  EXPECT_EQ(outcome.problems[1], catalogue + " line 2 (set by " + TARLO::kChangesFileName +
                                     " line 2): the form TarloTestForm has no control \"box_z\" that the batch mode "
                                     "sets (Text1, Digits, cmbType, Combo2, List1, scrAngle, opt(0), opt(1), chk, "
                                     "Label1, Missing)");
  // The list of known forms goes on after Geometry, so only the start of the message is compared.
  EXPECT_NE(outcome.problems[2].find(catalogue + " line 3 (set by " + TARLO::kChangesFileName +
                                     " line 4): the form \"nosuchform\" is not one the batch mode sets (Geometry, "),
            std::string::npos)
      << outcome.problems[2];
  EXPECT_EQ(outcome.problems[3], catalogue + " line 4 (set by " + TARLO::kChangesFileName +
                                     " line 5): the form TarloUnbuiltForm is not part of this version of Corvane");
  EXPECT_EQ(outcome.problems[4], catalogue + " line 5 (set by " + TARLO::kChangesFileName +
                                     " line 6): control scrAngle of the form TarloTestForm: the kind \"dd\" is none of "
                                     "h, d, lc, li, b");
  // The change for item a is valid, and yet the form was not even loaded: one wrong name holds
  // back the whole set.
  EXPECT_FALSE(TarloTestForm::IsLoaded()) << "nothing was set";
  EXPECT_TRUE(events().empty());
}

TEST_F(EditionFiles, TheFirstRefusedValueStopsTheSetting) {
  start();
  struct Case {
    const char* row;
    const char* value;
    const char* problem;  // after "form TarloTestForm, control "
  };
  // The limits come from the test form: three types allow -1 to 2, two list entries allow -1 to 1,
  // and six characters exceed the five of Text1. The number 1e400 is larger than a double can
  // hold.
  const Case cases[] = {
      {"t,tarlotestform,v,cmbtype,lc,,", "2003", "cmbType: no entry of the list matches \"2003\""},
      {"t,tarlotestform,v,cmbtype,li,,", "3", "cmbType: the index \"3\" is outside the list's -1 to 2"},
      {"t,tarlotestform,v,list1,li,,", "2", "List1: the index \"2\" is outside the list's -1 to 1"},
      {"t,tarlotestform,v,scrangle,d,,", "400", "scrAngle: the value \"400\" is outside 0 to 360"},
      {"t,tarlotestform,v,scrangle,b,,", "40", "scrAngle: the control holds a number (kind d), not a text"},
      {"t,tarlotestform,v,text1,b,,", "abcdef", "Text1: the box takes at most 5 characters"},
      {"t,tarlotestform,v,digits,d,,", "1.5", "Digits: the box does not take this value"},
      {"t,tarlotestform,v,text1,lc,,", "a", "Text1: the kind \"lc\" sets a list, and this control is none"},
      {"t,tarlotestform,v,list1,d,,", "1", "List1: a list takes an entry (kind lc or li), not a number"},
      {"t,tarlotestform,v,chk,d,,", "2", "chk: a check box takes 0 or 1, not \"2\""},
      {"t,tarlotestform,v,cmbtype,d,,", "2", "cmbType: a list without a text of its own takes an entry (kind lc or li)"},
      {"t,tarlotestform,v,label1,b,,", "x", "Label1: the batch mode cannot set a control of this kind"},
      {"t,tarlotestform,v,missing,d,,", "1", "Missing: the form has no such control"},
      {"t,tarlotestform,v,text1,d,,", "1e400", "Text1: the value \"1e400\" is beyond the number range"},
  };
  const std::string changes = (library() / TARLO::kChangesFileName).string();
  for (const Case& c : cases) {
    // The case sits between two valid rows. Text1 must end as "x" and scrAngle must stay at 0,
    // which shows that setting stops at the refusal and does not undo what came before.
    files({"t,tarlotestform,a,text1,b,,", c.row, "t,tarlotestform,z,scrangle,d,,"},
          {"t,a,x", std::string("t,v,") + c.value, "t,z,5"});
    const auto outcome = apply();
    ASSERT_EQ(outcome.problems.size(), 1u) << c.row << "\n" << joined(outcome.problems);
    EXPECT_EQ(outcome.problems[0], changes + " line 2 (" + TARLO::kCatalogueFileName +
                                       " line 2), form TarloTestForm, control " + c.problem)
        << c.row;
    ASSERT_TRUE(TarloTestForm::IsLoaded());
    EXPECT_EQ(TarloTestForm::Loaded()->Text1->text(), QStringLiteral("x")) << "what came before was set";
    // For the case of 400 this also shows that the value was refused and not cut to the bar's
    // maximum of 360.
    EXPECT_EQ(TarloTestForm::Loaded()->scrAngle->value(), 0) << "nothing after it";
    // Without a fresh form, the "x" left by one case would satisfy the check of the next.
    TarloTestForm::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(EditionFiles, AFormThatRefusesItsValuesIsNamedWithTheLinesAndTheBox) {
  start();
  const std::string changes = (library() / TARLO::kChangesFileName).string();
  // Two values share one button, so a refusal cannot be put down to either of them; the message
  // names both lines and both controls.
  files({"t,tarlotestform,a,text1,b,,bok", "t,tarlotestform,b,scrangle,d,,bok"}, {"t,a,no", "t,b,10"});
  // The answer must be waiting before apply(), because the box opens and closes inside that call.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("must not be no"));
  auto outcome = apply();
  ASSERT_EQ(outcome.problems.size(), 1u) << joined(outcome.problems);
  // The message writes the button as bOK, though the catalogue row has bok and the test form's
  // object name is bOk.
  EXPECT_EQ(outcome.problems[0], changes + " lines 1, 2, form TarloTestForm (Text1, scrAngle), button bOK: the form "
                                           "refused its values with the message \"Text1 must not be no\"");

  // A click on a disabled button does nothing and shows no message, so this case needs a problem
  // text of its own.
  files({"t,tarlotestform,a,text1,b,,command10"}, {"t,a,x"});
  outcome = apply();
  ASSERT_EQ(outcome.problems.size(), 1u);
  EXPECT_EQ(outcome.problems[0], changes + " line 1, form TarloTestForm (Text1), button Command10: the button is "
                                           "disabled, so the form did not take its values");

  // A box while a value is set, or while the form loads.
  TarloTestForm::Unload();
  // The first part pressed bOk, and its entry would make the check for no button press fail.
  events().clear();
  files({"t,tarlotestform,a,text1,b,,bok"}, {"t,a,bad"});
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Not a good text"));
  outcome = apply();
  ASSERT_EQ(outcome.problems.size(), 1u);
  EXPECT_EQ(outcome.problems[0], changes + " line 1 (" + TARLO::kCatalogueFileName +
                                     " line 1), form TarloTestForm, control Text1: the value \"bad\" was refused "
                                     "with the message \"Not a good text\"");
  EXPECT_FALSE(saw("bOk")) << "no button after a refusal";
  TarloTestForm::Unload();
  TarloTestForm::boxOnLoad = true;
  script().answerMessage(Dialogs::vbOK, QStringLiteral("library"));
  outcome = apply();
  // Cleared before the first assertion that can leave the test, so that later tests do not meet
  // the box.
  TarloTestForm::boxOnLoad = false;
  ASSERT_EQ(outcome.problems.size(), 1u);
  // The value itself was not at fault, but the problem still names the change that caused the form
  // to load.
  EXPECT_EQ(outcome.problems[0], changes + " line 1 (" + TARLO::kCatalogueFileName +
                                     " line 1), form TarloTestForm, control Text1: the form showed the message "
                                     "\"The library is missing\" when it was loaded");

  // The real quick room: a room 0 cm wide is refused by its own check.
  files({"room,geometry,width,box_a,d,,bok"}, {"room,width,0"});
  // No text is given here, and the check below compares the message only up to its opening quote.
  script().answerMessage(Dialogs::vbOK);
  outcome = apply();
  ASSERT_EQ(outcome.problems.size(), 1u);
  EXPECT_NE(outcome.problems[0].find(changes + " line 1, form Geometry (box_a), button bOK: the form refused its "
                                               "values with the message \""),
            std::string::npos)
      << outcome.problems[0];
}

TEST_F(EditionFiles, WithoutTheChangeListNothingIsSetAndWithoutTheCatalogueItIsAProblem) {
  start();
  // Neither file exists yet, which is no problem: the outcome is ok, and filesFound tells it apart
  // from files that were applied.
  EXPECT_TRUE(apply().ok());
  EXPECT_FALSE(apply().filesFound);
  // The empty first argument writes no catalogue, so the change list stands alone.
  files({}, {"room,width,320"});
  const auto outcome = apply();
  ASSERT_EQ(outcome.problems.size(), 1u);
  EXPECT_EQ(outcome.problems[0], (library() / TARLO::kChangesFileName).string() + ": there is no control catalogue " +
                                     (library() / TARLO::kCatalogueFileName).string() + " to apply its changes with");
  // A catalogue alone changes nothing.
  fs::remove(library() / TARLO::kChangesFileName);
  testenv::writeRaw(library() / TARLO::kCatalogueFileName, "room,geometry,width,box_a,d,,bok\r\n");
  EXPECT_TRUE(apply().ok());
  EXPECT_FALSE(Geometry::IsLoaded());
}

// ---- The batch run's end ---------------------------------------------------------------------

TEST_F(EditionFiles, FilesThatCannotBeAppliedEndTheRunWithStatus2AndNoResults) {
  // box_z is not a control of Geometry, so the check of names fails. start() is not called,
  // because the run below does its own start-up.
  files({"room,geometry,width,box_z,d,,bok"}, {"room,width,320"});
  const std::string catalogueBefore = testenv::readRaw(library() / TARLO::kCatalogueFileName);
  const std::string changesBefore = testenv::readRaw(library() / TARLO::kChangesFileName);
  // Old results are planted so that their absence afterwards proves that the run removed them.
  for (const std::string& name : Startup::EditionResultFiles()) testenv::writeRaw(library() / name, "old\r\n");
  Startup::ProgramCommandLine = "TARLO-CORVANE";

  testing::internal::CaptureStderr();
  // With this command line, loading the start form carries the batch run through to its end before
  // the call returns.
  StartForm::Load();
  const std::string err = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(Startup::ProgramEnded);
  // Status 2 stands for files that cannot be applied; a failure in start-up or in the run gives 1.
  EXPECT_EQ(Startup::ProgramExitStatus, 2);
  EXPECT_NE(err.find("corvane: " + (library() / TARLO::kCatalogueFileName).string() +
                     " line 1 (set by TARLO-Corvane_Changes_forms_controls.dat line 1): the form Geometry has no "
                     "control \"box_z\""),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("corvane: nothing was calculated\n"), std::string::npos) << err;
  for (const std::string& name : Startup::EditionResultFiles())
    EXPECT_FALSE(fs::exists(library() / name)) << name << ": an old result never passes for this run's";
  // The run may read the user's two files but must leave them byte for byte as they were.
  EXPECT_EQ(testenv::readRaw(library() / TARLO::kCatalogueFileName), catalogueBefore);
  EXPECT_EQ(testenv::readRaw(library() / TARLO::kChangesFileName), changesBefore);
  EXPECT_FALSE(fs::exists(project() / "Temporar")) << "the end of the program removes the working case";
}

// What the run lets through is trapped: one line on standard error, no
// result file, status 1, and the program ends as after any other failure.
TEST_F(EditionFiles, WhatTheRunThrowsEndsItWithStatus1AndNoResults) {
  StartForm::Load();  // the forms are registered and the window library's writer installed
  // Unloading makes the next StartForm::Load() a full start under the new command line.
  unloadAll();
  // The writer is a replaceable function shared by the whole program, so it is kept here and put
  // back right after the run, ahead of the checks.
  const auto kept = Wind_Types::WriteWindowLibrary;
  Wind_Types::WriteWindowLibrary = []() -> Wind_Types::WindowLibraryOutcome {
    throw std::runtime_error("the window library broke");
  };
  files({"window,wind_types,type,list1,lc,,command10"}, {"window,type,Double_solar_6-16-4_argon"});
  for (const std::string& name : Startup::EditionResultFiles()) testenv::writeRaw(library() / name, "old\r\n");
  Startup::ProgramCommandLine = "TARLO-CORVANE";
  testing::internal::CaptureStderr();
  // The exception must be caught inside the run; its text then reappears at the end of the line on
  // standard error.
  ASSERT_NO_THROW(StartForm::Load());
  const std::string err = testing::internal::GetCapturedStderr();
  Wind_Types::WriteWindowLibrary = kept;
  EXPECT_TRUE(Startup::ProgramEnded);
  EXPECT_EQ(Startup::ProgramExitStatus, 1);
  EXPECT_NE(err.find("corvane: The calculation of the edition batch mode stopped: the window library broke\n"),
            std::string::npos)
      << err;
  for (const std::string& name : Startup::EditionResultFiles())
    EXPECT_FALSE(fs::exists(library() / name)) << name;
}

TEST_F(EditionFiles, AStartUpThatCannotMakeTheWorkingCaseEndsTheRunWithStatus1) {
  // The working case is made from Base1, so taking one library file out of it stops start-up
  // before any edition file matters.
  fs::remove(project() / "Base1" / "BaseWalls.Lib");
  testenv::writeRaw(library() / "Monthly_gT.txt", "old\r\n");
  Startup::ProgramCommandLine = "TARLO-CORVANE";
  testing::internal::CaptureStderr();
  StartForm::Load();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Startup::ProgramEnded) << "no window waits for a person";
  // The status is 1 and not 2, because the edition files were not the cause.
  EXPECT_EQ(Startup::ProgramExitStatus, 1);
  EXPECT_NE(err.find("BaseWalls.Lib is missing."), std::string::npos) << err;
  EXPECT_NE(err.find("corvane: the working case is not ready, so nothing was calculated"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(library() / "Monthly_gT.txt"));
}

}  // namespace

// ---- The progress window ------------------------------------------------------------------

TEST_F(EditionFiles, TheProgressWindowShowsOnlyWhenAskedAndKeepsNobodyWaitingOtherwise) {
  start();
  // EndRun takes a form as its argument, and any loaded one serves here.
  Geometry& someForm = Geometry::Load();
  TORVE1::CommandLine = "TARLO-CORVANE";
  TORVE1::EditionPosition = "1";
  TORVE1::RunningCalculationKind = 1;
  // The hidden pass runs first and the shown one second, each with a window of its own.
  for (bool shown : {false, true}) {
    TORVE1::ShowProgress = shown;
    CalcRun::StartEditionProgress(12);
    TARLO_Corvane& progress = *TARLO_Corvane::Loaded();
    EXPECT_EQ(progress.isVisible(), shown);
    EXPECT_EQ(progress.ProgressBar1->maximum(), 12);
    // isVisibleTo asks whether the label would show if the window did, so the check also means
    // something in the hidden pass.
    EXPECT_FALSE(progress.Label1->isVisibleTo(&progress));
    // Seven steps of twelve leave the bar short of its end, so "Finished" has to come from EndRun
    // and not from a full bar.
    for (int step = 0; step < 7; ++step) progress.IncreaseProgress();
    // Only EndRun is timed, since the wait for the watcher happens there.
    const auto started = std::chrono::steady_clock::now();
    CalcRun::EndRun(someForm, true);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(progress.Label1->text(), QStringLiteral("Finished"));
    if (shown) {
      EXPECT_GE(seconds, 3.0) << "\"Finished\" stays for whoever watches";
      EXPECT_EQ(progress.windowTitle(), QStringLiteral("TARLO-Corvane"));
      // The picture is saved under the build directory, and the layout check below is given the
      // same file name.
      EXPECT_TRUE(progress.grab().save(QStringLiteral(CORVANE_BINARY_DIR "/tarlo_corvane_progress.png")));
      corvane::test::ExpectSoundLayout(progress, "tarlo_corvane_progress.png");
    } else {
      EXPECT_LT(seconds, 1.0) << "a hidden window holds nobody up";
    }
    // Loaded() in the next pass must return a new window, so this one is unloaded and its deferred
    // deletion delivered.
    TARLO_Corvane::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // These values are shared by the whole program, so they are put back for the tests that follow.
  TORVE1::CommandLine.clear();
  TORVE1::EditionPosition = "0";
  TORVE1::ShowProgress = false;
  TORVE1::RunningCalculationKind = 0;
}
