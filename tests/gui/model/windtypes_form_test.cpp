// The window-type form on a copy of the delivered project shade with the
// working case Temporar copied from base1, the built language table and the
// built libglazeprops.so.
#include "shown_boxes.h"
#include "element_lines.h"
#include "layout_check.h"
#include "model/windtypes.h"

#include "foundation/dllinput.h"
#include "foundation/flexgrid.h"
#include "foundation/glazeprops_loader.h"
#include "foundation/glazinglibs.h"
#include "foundation/grid.h"
#include "foundation/inputbox.h"
#include "foundation/language.h"
#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "model/addgagl.h"
#include "model/gases.h"
#include "model/glasstypes.h"
#include "model/surface.h"
#include "model/surfaceinput.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/registry.h"
#include "platform/vbnum.h"
#include "run/runstatus.h"
#include "run/wndwlib.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

const fs::path kBuild(CORVANE_BINARY_DIR);

QString text(int number) { return TORVE1::GetText(TORVE1::LanguageIndex, number); }

class WindTypesForm : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    env_.set("CORVANE_REGISTRY", (tmp_.path() / "registry.ini").string());
    system_ = tmp_.path() / "Corvane";
    const fs::path local = system_ / "PROJECT";
    fs::create_directories(local);
    fs::copy(fs::path(CORVANE_DELIVERED_DIR) / "PROJECT" / "shade", local / "shade",
             fs::copy_options::recursive);
    shade_ = local / "shade";
    fs::copy(*platform::resolve(shade_ / "base1"), shade_ / "Temporar", fs::copy_options::recursive);
    ASSERT_TRUE(platform::SaveSetting("Corvane-NVX", "Project-NVX", "LocalPath", local.string()));
    fs::copy_file(kBuild / "Language.dat", system_ / "Language.dat");

    saved_ = {TORVE1::SystemPath, TORVE1::ProjectPath, TORVE1::CasePath};
    TORVE1::SystemPath = system_.string();
    TORVE1::ProjectPath = shade_.string();
    TORVE1::CasePath = (shade_ / "Temporar").string();
    TORVE1::LanguageIndex = 2;
    TORVE1::DecimalFlag = 2;
    Shade::SetProgramFolder(system_);
    ASSERT_TRUE(Shade::LoadLanguageFile(2)) << Shade::LastLanguageError();
    std::string error;
    ASSERT_TRUE(Shade::WriteDefaultDllInput(&error)) << error;
    GlazeProps::SetLibraryFolder(kBuild / "glazeprops");
    MainMenus::Reset();
    Shade::VentilatedWindow = {};
    Wind_Types::RecalculationGuard = 6;

    Wind_Types::WriteWindowLibrary = [] {
      TORVE1::AbortRequested = false;
      const auto r = EngineInput::CreateWndw_Lib(TORVE1::ProjectPath);
      Wind_Types::WindowLibraryOutcome o;
      o.written = r.ok;
      o.panelessType = TORVE1::AbortRequested;
      TORVE1::AbortRequested = false;
      if (!r.problems.empty()) o.problem = r.problems.front();
      return o;
    };
    Wind_Types::FrameWidthText = [this] { return frameWidth_; };
    Wind_Types::WindowHeightText = [this] { return windowHeight_; };
  }
  void TearDown() override {
    Wind_Types::Unload();
    Surface::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Wind_Types::WriteWindowLibrary = nullptr;
    Wind_Types::FrameWidthText = nullptr;
    Wind_Types::WindowHeightText = nullptr;
    TORVE1::SystemPath = saved_[0];
    TORVE1::ProjectPath = saved_[1];
    TORVE1::CasePath = saved_[2];
    TORVE1::DecimalFlag = 0;
    Shade::SetProgramFolder({});
    MainMenus::Reset();
    ScriptedDialogTest::TearDown();
  }

  fs::path state() const { return shade_ / "Temporar" / "WSState.dat"; }
  std::vector<std::string> libraryLines() const { return testenv::readLines(*platform::resolve(shade_ / "Wndtp.LIB")); }
  // Selects the entry of type n as a click in the list does.
  void select(Wind_Types& w, int n) {
    for (int i = 0; i < w.List1->count(); ++i)
      if (Wind_Types::EntryNumber(w.List1->item(i)->text()) == n) {
        w.List1->setCurrentRow(i);
        return;
      }
    FAIL() << "type " << n << " is not listed";
  }
  // The name box of a new type: types `name` and presses OK.
  void typeName(const QString& name) {
    script().onModal(QStringLiteral("InpBox"), [=](QDialog& form) {
      auto* box = dynamic_cast<InpBox*>(&form);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), text(138));
      EXPECT_EQ(box->Text1->maxLength(), 30);
      box->Text1->setText(name);
      box->Command1_Click();
    });
  }
  std::string grid(Wind_Types& w, int r, int c) { return w.Grid1->TextMatrix(r, c).toStdString(); }

  testenv::TempDir tmp_;
  testenv::EnvGuard env_;
  fs::path system_, shade_;
  std::array<std::string, 3> saved_;
  QString frameWidth_ = QStringLiteral("10");
  QString windowHeight_ = QStringLiteral("150");  // glazed height 1.3 m
};

TEST_F(WindTypesForm, OpeningShowsTheCasesTypeWithPropertiesFromGlazeprops) {
  Wind_Types& w = Wind_Types::Load();
  // The list runs in type order, two-digit numbers.
  EXPECT_EQ(w.List1->item(0)->text().toStdString(), "01| Double_clear_4-12-4_air");
  EXPECT_EQ(w.List1->item(6)->text().toStdString(), "07| Triple_clear_4-12-4-12-4_air");
  // base1's window is type 1: 4-12-4 with air.
  EXPECT_EQ(w.List1->currentRow(), 0);
  EXPECT_EQ(Wind_Types::PaneCount, 2);
  EXPECT_EQ(grid(w, 1, 0), "1");
  EXPECT_EQ(grid(w, 1, 1), "Float_4");
  EXPECT_EQ(grid(w, 2, 2), "Air");
  EXPECT_EQ(grid(w, 2, 3), "12");
  EXPECT_EQ(grid(w, 3, 1), "Float_4");
  EXPECT_EQ(grid(w, 3, 4), "No");

  // The labels hold what the library answers for the type.
  const GlazeProps::Properties p = GlazeProps::GetWindowProperties(1, 1, 0);
  ASSERT_TRUE(p.ok) << p.reason;
  EXPECT_EQ(w.UValue->text().toStdString(), vb::Format(p.u, "###0.00"));
  EXPECT_EQ(w.GValue->text().toStdString(), vb::Format(p.g, "###0.000"));
  EXPECT_EQ(w.Tsol->text().toStdString(), vb::Format(p.t, "###0.000"));
  EXPECT_NEAR(p.u, 2.86, 0.15);                                // EN 673, 4-12-4 air
  EXPECT_NEAR(p.t, 0.84 * 0.84 / (1.0 - 0.08 * 0.08), 1e-3);   // two panes of 84/8/8

  // Another type: a triple glazing insulates better; the state file is
  // byte for byte what it was, and the backup is gone.
  const std::string before = readRaw(state());
  select(w, 8);
  EXPECT_EQ(Wind_Types::PaneCount, 3);
  EXPECT_LT(w.UValue->text().toDouble(), 1.2);
  EXPECT_EQ(readRaw(state()), before);
  EXPECT_FALSE(fs::exists(shade_ / "Temporar" / "BWSSTATE.DAT"));
}

// A glass the case's type uses with a transmittance that is no number: the
// form opens, tells the library's line and field, and shows no properties
// (they were once calculated as if the pane let no sun through).
TEST_F(WindTypesForm, ADamagedGlassLibraryIsToldWithItsLineAndGivesNoProperties) {
  const fs::path glasses = *platform::resolve(shade_ / "Glasstp.INP");
  std::string text = readRaw(glasses);
  const std::string header = "Float_4\t83.7\t83.7\t3\t84\t";
  ASSERT_EQ(text.rfind(header, 0), 0u);
  testenv::writeRaw(glasses, text.replace(0, header.size(), "Float_4\t83.7\t83.7\t3\tNaN\t"));
  script().answerMessage(Dialogs::vbOK, QString::fromStdString(glasses.string() +
                                                               " line 1: glass 1 (Float_4), field 5, the solar "
                                                               "transmittance (%) \"NaN\" is not a number"));
  Wind_Types& w = Wind_Types::Load();
  EXPECT_TRUE(script().allAnswered());
  EXPECT_EQ(w.List1->currentRow(), 0);
  EXPECT_EQ(w.UValue->text(), "");
  EXPECT_EQ(w.GValue->text(), "");
  EXPECT_EQ(w.Tsol->text(), "");
}

TEST_F(WindTypesForm, ACaseTypeNotInTheListSelectsNothingAndLosesNothing) {
  writeRaw(state(), "1, 33 , 2 \r\n3, 250 ,1,1.3\r\n");
  Wind_Types& w = Wind_Types::Load();
  EXPECT_EQ(w.List1->currentRow(), -1);
  EXPECT_EQ(Wind_Types::PaneCount, 0);
  EXPECT_TRUE(w.UValue->text().isEmpty());
  select(w, 2);
  select(w, 1);
  EXPECT_EQ(Wind_Types::PaneCount, 2);
  EXPECT_EQ(TORVE2::WindowTypeTable.at(1, 2), "2");
  EXPECT_EQ(libraryLines()[0].rfind("1\tDouble_clear_4-12-4_air\t2\tFloat_4\t", 0), 0u);
}

TEST_F(WindTypesForm, TheLibraryLineHoldsTwentyOneTabEndedValues) {
  Wind_Types& w = Wind_Types::Load();
  // Five panes, pane 5 reversed: its flag is field 20, the last value.
  for (int f = 1; f <= 20; ++f) TORVE2::WindowTypeTable.at(30, f) = "";
  std::vector<std::string> five = {"Five", "5", "A", "No", "10", "Air", "B", "No", "10", "Air", "C", "No",
                                   "10", "Air", "D", "No", "10", "Argon", "E", "Yes"};
  for (int f = 1; f <= 20; ++f) TORVE2::WindowTypeTable.at(30, f) = five[static_cast<std::size_t>(f - 1)];
  ASSERT_TRUE(Wind_Types::SaveWindowTypes());
  std::string expected = "30\t";
  for (const auto& v : five) expected += v + "\t";
  const auto lines = libraryLines();
  EXPECT_EQ(lines.back(), expected);
  // A one-pane type has its empty fields, each followed by a TAB, too.
  EXPECT_EQ(lines[1], "2\tSingle_clear_4\t1\tFloat_4\tNo\t" + std::string(16, '\t'));
  TORVE2::ReadWindowTypes();
  EXPECT_EQ(TORVE2::WindowTypeTable.at(30, 20), "Yes");
  (void)w;
}

TEST_F(WindTypesForm, NewTypesTakeTheLowestFreeNumberAndRefuseBadNames) {
  Wind_Types& w = Wind_Types::Load();
  select(w, 3);
  script().answerMessage(Dialogs::vbYes, text(143) + QStringLiteral(" 3?"));
  w.Command2_Click();
  EXPECT_EQ(TORVE2::WindowTypeTable.at(3, 1), "");

  typeName(QStringLiteral("  My new type "));
  w.Command1_Click();
  EXPECT_EQ(TORVE2::WindowTypeTable.at(3, 1), "My_new_type");
  EXPECT_EQ(w.List1->item(2)->text().toStdString(), "03| My_new_type");
  EXPECT_EQ(w.List1->currentRow(), 2);
  EXPECT_EQ(Wind_Types::PaneCount, 0);

  const int free = Wind_Types::FirstFreeTypeNumber();
  typeName(QStringLiteral("X"));
  w.Command1_Click();
  EXPECT_EQ(TORVE2::WindowTypeTable.at(free, 1), "X_Window");

  // Refused in the name box, which stays open on the name (the user then
  // cancels): empty, blanks only, names the window library would cut or
  // split. A name in use is refused after the box.
  struct Case {
    const char* typed;
    QString message;
    bool inTheBox;
  };
  const Case refused[] = {{"", text(253), true},
                          {"   ", text(253), true},
                          {"My new type", QStringLiteral("exists already"), false},
                          {"Low!E", QStringLiteral("character !"), true},
                          {"Low'E", QStringLiteral("character '"), true},
                          {"Low\"E", QStringLiteral("character \""), true},
                          {"Low,E", QStringLiteral("character ,"), true},
                          {"Low\tE", QStringLiteral("character TAB"), true}};
  ASSERT_FALSE(text(253).isEmpty());
  for (const Case& c : refused) {
    SCOPED_TRACE(c.typed);
    if (c.inTheBox) {
      script().onModal(QStringLiteral("InpBox"), [&c](QDialog& form) {
        auto& box = dynamic_cast<InpBox&>(form);
        box.Text1->setText(QString::fromUtf8(c.typed));
        box.Command1_Click();
        EXPECT_EQ(box.result(), QDialog::Rejected) << "still open";
        EXPECT_EQ(box.Text1->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(box.focusWidget(), box.Text1);
        box.Command2_Click();
      });
    } else {
      typeName(QString::fromUtf8(c.typed));
    }
    script().answerMessage(Dialogs::vbOK, c.message);
    const std::size_t shown = script().shown().size();
    const int count = w.List1->count();
    w.Command1_Click();
    EXPECT_EQ(w.List1->count(), count);
    EXPECT_EQ(script().shown().size(), shown + 2) << "the name box, then the refusal once";
  }
  // After a refusal a selection is a normal one again: it writes the library
  // (and the engine-library writer warns of the two types without panes).
  script().answerMessage(Dialogs::vbOK, text(322)).answerMessage(Dialogs::vbOK, text(322));
  select(w, 3);
  EXPECT_EQ(libraryLines()[2].substr(0, 14), "3\tMy_new_type\t");
}

TEST_F(WindTypesForm, ATypeInUseOrAtTheTopOfTheListIsNotRemoved) {
  // A second case whose only element has type 5 as its hole's window.
  writeRaw(shade_ / "CASES.LIB", "base1 - Basfall: kontorsrum\r\nother - Another case\r\n");
  std::string surface = "Wall\r\n";
  for (int a = 1; a <= 28; ++a) surface += "\t" + std::string(a == 27 ? "5" : "0") + "\r\n";
  fs::create_directories(shade_ / "other");
  writeRaw(shade_ / "other" / "SURFACE.INP", surface);
  EXPECT_FALSE(Wind_Types::WindowTypeUnused(5));
  EXPECT_FALSE(Wind_Types::WindowTypeUnused(1));  // base1's window
  EXPECT_TRUE(Wind_Types::WindowTypeUnused(6));

  Wind_Types& w = Wind_Types::Load();
  select(w, 5);
  script().answerMessage(Dialogs::vbOK, text(145));
  w.Command2_Click();
  EXPECT_EQ(TORVE2::WindowTypeTable.at(5, 1), "Double_solar_6-16-4_argon");
  // The first entry: nothing happens, no question.
  select(w, 1);
  const int count = w.List1->count();
  w.Command2_Click();
  EXPECT_EQ(w.List1->count(), count);
}

TEST_F(WindTypesForm, RemovingAPaneKeepsTheRightGaps) {
  const fs::path lib = *platform::resolve(shade_ / "Wndtp.LIB");
  writeRaw(lib, readRaw(lib) + "30\tThree\t3\tFloat_4\tNo\t10\tAir\tLowE_4\tNo\t20\tArgon\tFloat_6\tYes\t\t\t\t\t\t\t\t\t\r\n");
  Wind_Types& w = Wind_Types::Load();
  struct Case {
    int pane;
    std::vector<std::string> glasses;  // the two panes left
    std::string gas, width;            // the gap left between them
  };
  const Case cases[] = {{2, {"Float_4", "Float_6"}, "Argon", "20"}, {1, {"LowE_4", "Float_6"}, "Air", "10"}, {3, {"Float_4", "LowE_4"}, "Air", "10"}};
  for (const Case& c : cases) {
    select(w, 1);
    // The three panes again (the table is what a selection shows).
    const std::vector<std::string> three = {"Three", "3", "Float_4", "No", "10", "Air", "LowE_4", "No", "20", "Argon",
                                            "Float_6", "Yes"};
    for (std::size_t f = 0; f < three.size(); ++f) TORVE2::WindowTypeTable.at(30, static_cast<int>(f) + 1) = three[f];
    select(w, 30);
    ASSERT_EQ(Wind_Types::PaneCount, 3);
    w.Grid1->setRow(2 * c.pane - 1);
    w.Command8_Click();
    EXPECT_EQ(Wind_Types::PaneCount, 2);
    EXPECT_EQ(grid(w, 1, 1), c.glasses[0]) << c.pane;
    EXPECT_EQ(grid(w, 3, 1), c.glasses[1]) << c.pane;
    EXPECT_EQ(grid(w, 3, 0), "2");
    EXPECT_EQ(grid(w, 2, 2), c.gas) << c.pane;
    EXPECT_EQ(grid(w, 2, 3), c.width) << c.pane;
    EXPECT_EQ(grid(w, 5, 1), "");
    EXPECT_EQ(grid(w, 4, 2), "");
    // Stored and written at once.
    EXPECT_EQ(TORVE2::WindowTypeTable.at(30, 2), "2");
    EXPECT_EQ(TORVE2::WindowTypeTable.at(30, 6), c.gas);
  }
  // The last pane: the remove button goes off, and the engine library's
  // writer warns of the type without panes.
  select(w, 2);
  w.Grid1->setRow(1);
  script().answerMessage(Dialogs::vbOK, text(322));
  w.Command8_Click();
  EXPECT_EQ(Wind_Types::PaneCount, 0);
  EXPECT_FALSE(w.Command8->isEnabled());
  script().answerMessage(Dialogs::vbOK, text(322));
  w.Command3_Click();  // Save refuses a type without panes
  EXPECT_TRUE(Wind_Types::IsLoaded());
}

TEST_F(WindTypesForm, AGapWidthTypedWithACommaIsStoredWithAPoint) {
  TORVE1::DecimalFlag = 1;
  Wind_Types& w = Wind_Types::Load();
  TORVE1::SetGridCellLocal(*w.Grid1, 2, 3, QStringLiteral("12.5"));  // as the layer dialog writes it
  EXPECT_EQ(grid(w, 2, 3), "12,5");
  select(w, 2);
  EXPECT_EQ(TORVE2::WindowTypeTable.at(1, 5), "12.5");
  EXPECT_EQ(libraryLines()[0].rfind("1\tDouble_clear_4-12-4_air\t2\tFloat_4\tNo\t12.5\tAir\t", 0), 0u);
  select(w, 1);
  EXPECT_EQ(grid(w, 2, 3), "12,5");
}

TEST_F(WindTypesForm, TheVentilatedWindowBoxesAreChecked) {
  TORVE1::DecimalFlag = 1;
  Wind_Types& w = Wind_Types::Load();
  struct Case {
    QLineEdit* box;
    const char* typed;
    bool accepted;
  };
  const Case cases[] = {
      {w.Text1, "", false},    {w.Text1, "100", true},  {w.Text1, "101", false}, {w.Text1, "-5", false},
      {w.Text2, "1.5", false}, {w.Text2, "1/2", false}, {w.Text2, "0", true},    {w.Text3, "10", true},
      {w.Text3, "11", false},  {w.V_Flow, "2,5", true}, {w.V_Flow, "2.5", false}, {w.V_Flow, "100,5", false},
      {w.V_Tcontrol, "20", true}, {w.V_Tcontrol, "2,5", false}, {w.V_Height, "1,3", true}, {w.V_Height, "", false},
      // Beyond every number range: refused, never a stop of the program.
      {w.Text1, "99999999999", false}, {w.V_Flow, "1e400", false},
  };
  for (const Case& c : cases) {
    c.box->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(w.CheckVentValue(c.box), c.accepted) << c.box->objectName().toStdString() << " '" << c.typed << "'";
  }
  const QString huge = QStringLiteral("1") + QString(400, QLatin1Char('0'));
  w.V_Height->setText(huge);
  EXPECT_FALSE(w.CheckVentValue(w.V_Height));
  // A refused text left in its box while a room-level option starts a
  // calculation: the state file is written and restored as ever. The
  // window-properties library refuses the opening the trial state then
  // holds, as the engines would, and the form says why.
  const std::string before = readRaw(state());
  w.Text1->setText(QStringLiteral("99999999999"));
  script().answerMessage(Dialogs::vbOK, QStringLiteral("upper opening in cm (field 4) 32767, must be 0 to 100"));
  EXPECT_NO_THROW(w.Option5_Click(0));
  EXPECT_EQ(readRaw(state()), before);
  EXPECT_TRUE(script().allAnswered());
  w.V_Height->setText(QStringLiteral("1,3"));

  // A refusal names the range and locks the other boxes and Apply.
  w.Text1->setText(QString());
  script().answerMessage(Dialogs::vbOK, text(109) + QStringLiteral("  0 - 100"));
  w.VentBox_Change(w.Text1);
  EXPECT_EQ(script().shown().back().title, text(456));
  EXPECT_FALSE(w.Command10->isEnabled());
  EXPECT_FALSE(w.Text2->isEnabled());
  EXPECT_TRUE(w.Text1->isEnabled());
  w.Text1->setText(QStringLiteral("40"));
  w.VentBox_Change(w.Text1);
  EXPECT_TRUE(w.Command10->isEnabled());

  // The facade height against the glazed height (150 - 2 x 10) / 100.
  EXPECT_DOUBLE_EQ(w.GlazedHeight(), 1.3);
  w.check1->setValue(1);
  w.V_Height->setText(QStringLiteral("1,29"));
  w.VentBox_Change(w.V_Height);
  EXPECT_FALSE(w.W_Height->isHidden());
  EXPECT_EQ(w.W_Height->text(), text(528) + QStringLiteral(" >= 1,3"));
  EXPECT_FALSE(w.Command10->isEnabled());
  w.V_Height->setText(QStringLiteral("1,3"));
  w.VentBox_Change(w.V_Height);
  EXPECT_TRUE(w.W_Height->isHidden());
  EXPECT_TRUE(w.Command10->isEnabled());
}

TEST_F(WindTypesForm, TheCavityChoiceFollowsThePanes) {
  Wind_Types& w = Wind_Types::Load();
  select(w, 2);  // one pane
  EXPECT_FALSE(w.Check2->isEnabled());
  EXPECT_FALSE(w.Check2->isChecked());
  EXPECT_TRUE(w.Frame3->isHidden());
  select(w, 1);  // two panes
  EXPECT_TRUE(w.Check2->isEnabled());
  EXPECT_EQ(w.check1->minimum(), 0);
  EXPECT_EQ(w.check1->maximum(), 1);
  w.check1->setValue(0);
  EXPECT_EQ(w.Label8->text(), QStringLiteral("-- "));
  EXPECT_FALSE(w.Text1->isEnabled());
  EXPECT_FALSE(w.Option5[0]->isEnabled());
  w.check1->setValue(1);
  EXPECT_EQ(w.Label8->text(), QStringLiteral("1"));
  EXPECT_TRUE(w.Text1->isEnabled());
}

TEST_F(WindTypesForm, ApplyBringsTheCaseToTheType) {
  writeRaw(state(),
           "1, 1 , 2 \r\n2, 5 , 1 , 2001 , 0 ,-1 , 0 ,0,0,0,0,0,0,0\r\n2, 3 , 3 , 3005 , 0 ,-1 , 0 ,0,0,0,0,0,0,0\r\n"
           "3, 250 ,1,1.3\r\n20, 2 , 1 , 250 \r\n21,1,2,3,4,5,6,7,8,9,10,11,12,13\r\n");
  TORVE1::DecimalFlag = 1;
  Wind_Types& w = Wind_Types::Load();
  select(w, 4);
  w.Check2->setChecked(true);
  w.Check2_Click();
  w.C_Flow->setChecked(true);
  w.C_Flow_Click();
  w.check1->setValue(1);
  w.V_Flow->setText(QStringLiteral("2,5"));
  w.VentBox_Change(w.V_Flow);
  w.Command10_Click();
  EXPECT_FALSE(Wind_Types::IsLoaded());

  const auto lines = testenv::readLines(state());
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "1, 4 , 2 ");
  EXPECT_EQ(lines[1].substr(0, 12), "2, 5 , 1 , 2");  // the exterior device stays
  EXPECT_EQ(lines[2].substr(0, 3), "54,");
  const auto v = WSState::Read(shade_ / "Temporar", {54});
  ASSERT_TRUE(v.ventilatedWindow);
  EXPECT_EQ(v.ventilatedWindow->gapNumber, 1);
  EXPECT_EQ(v.ventilatedWindow->on, 1);
  EXPECT_EQ(v.ventilatedWindow->mechanical, 1);
  EXPECT_FLOAT_EQ(v.ventilatedWindow->flowRate, 2.5f);
  EXPECT_NE(lines[2].find(",2.5,"), std::string::npos) << lines[2];
  for (const auto& l : lines) {
    EXPECT_NE(l.substr(0, 3), "20,") << l;
    EXPECT_NE(l.substr(0, 8), "2, 3 , 3") << l;
  }
  EXPECT_EQ(lines[3], "3, 250 ,1,1.3");
  EXPECT_EQ(lines[4], "21,1,2,3,4,5,6,7,8,9,10,11,12,13");
  EXPECT_FALSE(fs::exists(shade_ / "Temporar" / "BWSSTATE.DAT"));

  // The element Window has the type now.
  auto& s = Surface::Load();
  ASSERT_TRUE(s.SelectElement(QStringLiteral("Window")));
  EXPECT_EQ(Wind_Types::EntryName(s.M_Wind->currentText()).toStdString(), "Double_lowe_4-16-4_argon");
}

TEST_F(WindTypesForm, TheStateFileIsRestoredWhenThePropertyCallFails) {
  Wind_Types& w = Wind_Types::Load();
  const std::string before = readRaw(state());
  // The library finds no data folder now.
  ASSERT_TRUE(platform::SaveSetting("Corvane-NVX", "Project-NVX", "LocalPath", ""));
  script().answerMessage(Dialogs::vbOK, QStringLiteral("could not be calculated"));
  select(w, 2);
  EXPECT_TRUE(w.UValue->text().isEmpty());
  EXPECT_EQ(readRaw(state()), before);
  EXPECT_FALSE(fs::exists(shade_ / "Temporar" / "BWSSTATE.DAT"));
}

// A property call that gives no values is told once, with the library's
// reason alone: opening the form calculates once, and every accepted
// ventilated-window change once more.
TEST_F(WindTypesForm, AFailedPropertyCallIsToldOncePerCallWithItsReasonAlone) {
  // The window library the call reads is damaged once it is written.
  Wind_Types::WriteWindowLibrary = [this] {
    Wind_Types::WindowLibraryOutcome o;
    o.written = EngineInput::CreateWndw_Lib(TORVE1::ProjectPath).ok;
    writeRaw(*platform::resolve(shade_ / "Wndw.Lib"), "damaged\r\n");
    return o;
  };
  script().answerMessage(Dialogs::vbOK, text(564));
  Wind_Types& w = Wind_Types::Load();
  ASSERT_EQ(script().shown().size(), 1u) << "one box at the opening";
  const QString prompt = script().shown()[0].prompt;
  ASSERT_TRUE(prompt.startsWith(text(564) + QLatin1Char('\r'))) << prompt.toStdString();
  const QString reason = prompt.mid(text(564).size() + 1);
  EXPECT_FALSE(reason.trimmed().isEmpty());
  EXPECT_TRUE(readRaw(shade_ / "glazeprops.log").find(reason.toStdString()) != std::string::npos)
      << "the reason is the library's own:\n" << reason.toStdString();
  for (const char* logOnly : {"GETWINDOWPROPERTIES", "No values"})
    EXPECT_FALSE(reason.contains(QLatin1String(logOnly))) << reason.toStdString();
  EXPECT_FALSE(QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d")).match(reason).hasMatch())
      << "no time stamp: " << reason.toStdString();
  EXPECT_TRUE(w.UValue->text().isEmpty());

  // A ventilated-window option: one call, one box.
  script().answerMessage(Dialogs::vbOK, text(564));
  w.C_Height->click();
  EXPECT_EQ(script().shown().size(), 2u);
}

// The form's own messages are language texts of both languages.
TEST_F(WindTypesForm, ItsOwnMessagesAreLanguageTexts) {
  for (const int language : {1, 2}) {
    ASSERT_TRUE(Shade::LoadLanguageFile(language)) << Shade::LastLanguageError();
    for (const int number : {559, 560, 561, 562, 563, 564, 566}) {
      EXPECT_FALSE(text(number).isEmpty()) << language << " " << number;
      EXPECT_TRUE(text(number).endsWith(QLatin1Char(':'))) << text(number).toStdString();
    }
  }
  EXPECT_EQ(text(564), QStringLiteral("The window properties could not be calculated:"));
  ASSERT_TRUE(Shade::LoadLanguageFile(1));
  EXPECT_EQ(text(564), QString::fromUtf8("Fönstrets egenskaper kunde inte beräknas:"));
  ASSERT_TRUE(Shade::LoadLanguageFile(2));
}

TEST_F(WindTypesForm, AFailedLibraryWriteIsReported) {
  Wind_Types& w = Wind_Types::Load();
  const fs::path lib = *platform::resolve(shade_ / "Wndtp.LIB");
  const std::string before = readRaw(lib);
  fs::remove(lib);
  fs::create_directory(lib);  // nothing can replace a folder
  script().answerMessage(Dialogs::vbOK, QStringLiteral("could not be saved"));
  EXPECT_FALSE(Wind_Types::SaveWindowTypes());
  (void)w;
  (void)before;
}

TEST_F(WindTypesForm, ATypeWithoutPanesHoldsTheFormOpen) {
  Wind_Types& w = Wind_Types::Load();
  typeName(QStringLiteral("Empty"));
  w.Command1_Click();
  // Another selection writes a library with a type without panes: the
  // writer warns, no call, and neither Save nor Cancel closes.
  script().answerMessage(Dialogs::vbOK, text(322));
  select(w, 1);
  EXPECT_TRUE(w.CannotClose());
  script().answerMessage(Dialogs::vbOK, text(322));
  w.Command4_Click();
  EXPECT_TRUE(Wind_Types::IsLoaded());
  // Esc and the title bar's close are Cancel: the form stays.
  script().answerMessage(Dialogs::vbOK, text(322));
  w.reject();
  EXPECT_TRUE(Wind_Types::IsLoaded());
}

TEST_F(WindTypesForm, ApplyingATypeWithoutTheElementWindowChangesNoOtherElement) {
  // A case whose window element is called otherwise.
  const fs::path surface = shade_ / "Temporar" / "SURFACE.INP";
  std::string elements = readRaw(surface);
  elements.replace(elements.find("Window\r\n"), 8, "Glazing\r\n");
  writeRaw(surface, elements);
  Wind_Types& w = Wind_Types::Load();
  select(w, 4);
  EXPECT_EQ(Shade::ApplyWindowType(), 0);
  EXPECT_EQ(readRaw(surface), elements);
  EXPECT_FALSE(Surface::IsLoaded());
}

TEST_F(WindTypesForm, TheDescriptionListsTheCasesLayers) {
  const std::string d = Shade::WindowTypeDescription();
  EXPECT_EQ(d.rfind("Window type : \r\n Double_clear_4-12-4_air\r\n" + text(23).toStdString() + " : \r\n ", 0), 0u) << d;
  EXPECT_NE(d.find("Float_4 No  \r\n Air 12  \r\n Float_4 No"), std::string::npos) << d;
  EXPECT_EQ(Shade::FirstGlassDataType, "3");
  EXPECT_FALSE(Wind_Types::IsLoaded());
  // An open form stays open.
  Wind_Types& w = Wind_Types::Load();
  EXPECT_NE(Shade::WindowTypeDescription(), "Unknown !");
  EXPECT_EQ(Wind_Types::Loaded(), &w);
}

TEST_F(WindTypesForm, ThePropertiesShownAreAlwaysTheShownTypesOwn) {
  Wind_Types& w = Wind_Types::Load();
  ASSERT_FALSE(w.UValue->text().isEmpty()) << "type 1 at opening";
  const auto shown = [&w] { return w.UValue->text() + w.GValue->text() + w.Tsol->text(); };

  // A new type has no panes yet: it shows no properties, not type 1's.
  typeName(QStringLiteral("Empty"));
  w.Command1_Click();
  ASSERT_EQ(w.List1->currentItem()->text().mid(4), QStringLiteral("Empty"));
  const int empty = Wind_Types::EntryNumber(w.List1->currentItem()->text());
  EXPECT_EQ(shown(), QString());
  // Another type while the library holds one without panes: no calculation
  // (the writer warns), and still nothing that belongs to another type.
  script().answerMessage(Dialogs::vbOK, text(322));
  select(w, 8);
  EXPECT_EQ(shown(), QString());

  // The new type gets a pane: now it can be calculated, and shows its own values.
  script().answerMessage(Dialogs::vbOK, text(322));
  select(w, empty);
  EXPECT_EQ(shown(), QString());
  script().onModal(QStringLiteral("AddGaGl"), [](QDialog&) {
    AddGaGl& d = *AddGaGl::Loaded();
    d.Combo1->setCurrentIndex(d.Combo1->findText(QStringLiteral("Float_4")));
    d.Command1_Click();
  });
  w.Command6_Click();
  ASSERT_EQ(Wind_Types::PaneCount, 1);
  const GlazeProps::Properties p = GlazeProps::GetWindowProperties(1, empty, 0);
  ASSERT_TRUE(p.ok) << p.reason;
  EXPECT_EQ(w.UValue->text().toStdString(), vb::Format(p.u, "###0.00"));

  // The type's own values stay when a later calculation of the same type
  // cannot be made (a type without panes turned up in the library).
  const QString own = shown();
  const fs::path lib = *platform::resolve(shade_ / "Wndtp.LIB");
  writeRaw(lib, readRaw(lib) + "39\tHollow\t0\t" + std::string(18, '\t') + "\r\n");
  script().answerMessage(Dialogs::vbOK, text(322));
  w.CalculateProperties();
  EXPECT_EQ(shown(), own);
}

TEST_F(WindTypesForm, ItsDialogsOpenOverItAndOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  Wind_Types& w = Wind_Types::Load();
  w.move(area.left() + 120, area.top() + 90);  // away from the standard place
  w.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &w);
  std::map<QString, QRect> opened;
  // Each dialog is shown as the user sees it, then closed without a change.
  const auto look = [&](const char* name, std::function<void(QDialog&)> close) {
    script().onModal(QString::fromLatin1(name), [&opened, name, close](QDialog& form) {
      form.show();
      QCoreApplication::processEvents();
      opened[QString::fromLatin1(name)] = form.frameGeometry();
      form.hide();
      close(form);
    });
  };
  look("AddGaGl", [](QDialog&) { AddGaGl::Loaded()->Command2_Click(); });
  w.Command6_Click();
  look("InpBox", [](QDialog& form) { static_cast<InpBox&>(form).Command2_Click(); });
  w.Command1_Click();
  look("Glass_types", [](QDialog& form) { form.reject(); });
  w.Command11_Click();
  look("Gases", [](QDialog&) { Gases::Loaded()->Command2_Click(); });
  w.Command12_Click();

  ASSERT_EQ(opened.size(), 4u);
  for (const auto& [name, frame] : opened) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_TRUE(frame.intersects(w.frameGeometry())) << "over the window-type form";
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_NE(frame.topLeft(), QPoint(twipsToPixels(400), twipsToPixels(500)));
  }
  w.hide();
}

TEST_F(WindTypesForm, PictureOfTheGlassForm) {
  Wind_Types& w = Wind_Types::Load();
  script().onModal(QStringLiteral("Glass_types"), [](QDialog& form) {
    auto& g = static_cast<Glass_types&>(form);
    g.List1->setCurrentRow(0);
    form.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.grab().save(QString::fromStdString((kBuild / "glass_types_form.png").string())));
    corvane::test::ExpectSoundLayout(form, "glass_types_form.png");
    form.hide();
    form.reject();
  });
  w.Command11_Click();
  corvane::test::ExpectSoundLayoutInBothLanguages<Glass_types>("glass_types_form.png");
}

TEST_F(WindTypesForm, PictureOfTheShownForm) {
  Wind_Types& w = Wind_Types::Load();
  select(w, 8);
  w.Check2->setChecked(true);
  w.Check2_Click();
  w.check1->setValue(1);
  w.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(w.UValue->text().isEmpty());
  const QString picture = QString::fromStdString((kBuild / "wind_types_form.png").string());
  EXPECT_TRUE(w.grab().save(picture));
  corvane::test::ExpectSoundLayout(w, picture.toStdString());
  // The delivered types' names are shown whole, not cut at the list's edge.
  EXPECT_FALSE(w.List1->horizontalScrollBar()->isVisible());
  for (int i = 0; i < w.List1->count(); ++i) {
    const QListWidgetItem* item = w.List1->item(i);
    EXPECT_LE(w.List1->visualItemRect(item).left() + w.List1->fontMetrics().horizontalAdvance(item->text()),
              w.List1->viewport()->width())
        << item->text().toStdString();
  }
  w.hide();
  corvane::test::ExpectSoundLayoutInBothLanguages<Wind_Types>("wind_types_form.png");
}

// ---- Applying a type to the element table without the element form ----------------------

// Apply's element-table steps as they drove the element form: the form
// loaded and confirmed, then loaded again, "Window" selected, the type
// chosen in its combo and OK. -1 when the first confirmation is refused.
int applyThroughTheForm() {
  if (!Surface::Load().Command1_Click()) return -1;
  Wind_Types* form = Wind_Types::Loaded();
  const QString entry = form->List1->currentItem()->text();
  const int n = Wind_Types::EntryNumber(entry);
  const QString name = Wind_Types::EntryName(entry);
  const bool surfaceLoaded = Surface::IsLoaded();
  Surface& s = Surface::Load();
  int index = -1;
  for (int i = 0; i < s.M_Wind->count(); ++i)
    if (Wind_Types::EntryName(s.M_Wind->itemText(i)) == name) {
      index = i;
      break;
    }
  if (index < 0 || !s.SelectElement(QStringLiteral("Window"))) {
    if (!surfaceLoaded) Surface::Unload();
    return 0;
  }
  s.M_Wind->setCurrentIndex(index);
  if (!s.Command1_Click()) return 0;
  return n;
}

std::map<std::string, std::string> filesOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = readRaw(entry.path());
  return files;
}

TEST_F(WindTypesForm, ApplyingTheTypeWithoutTheElementFormWritesWhatTheFormWrote) {
  using namespace TORVE1::SurfaceAttr;
  const fs::path caseFolder = shade_ / "Temporar";
  const std::vector<std::string> delivered = testenv::readLines(caseFolder / "SURFACE.INP");
  // The delivered table with attribute lines of named elements replaced.
  const auto with = [&](std::initializer_list<std::tuple<const char*, int, const char*>> changes) {
    return testenv::withElementAttributes(delivered, changes);
  };
  std::vector<std::string> renamed = delivered;
  *std::find(renamed.begin(), renamed.end(), "Window") = "Glazing";
  struct Row {
    const char* what;
    std::vector<std::string> surface;
    int type;       // chosen in the list
    int formBoxes;  // boxes the element form showed
  };
  const Row rows[] = {
      {"another type", delivered, 4, 0},
      {"the type the window has", delivered, 1, 0},
      {"a curtain goes with a new type", with({{"Window", MainCurtainType, "1"}}), 4, 0},
      {"a curtain stays with the same type", with({{"Window", MainCurtainType, "1"}}), 1, 0},
      {"faces stored for the window are reset", with({{"Window", MainAbsFront, "40"}, {"Window", MainEmmBack, "10"}}), 4, 0},
      {"a window with a construction as well", with({{"Window", MainConstruction, "1"}}), 4, 0},
      {"a type the library lacks", with({{"Window", MainWindowType, "99"}}), 4, 1},
      {"no element Window", renamed, 4, 0},
      {"the first element refused as read", with({{"Floor", ZenithAngle, "200"}}), 4, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(platform::writeFileAtomic(caseFolder / "SURFACE.INP", platform::joinLinesCrlf(row.surface)));
    Wind_Types& w = Wind_Types::Load();
    select(w, row.type);
    const auto before = filesOf(caseFolder);
    for (int k = 0; k < row.formBoxes; ++k) script().answerMessage(Dialogs::vbOK);
    std::size_t from = script().shown().size();
    const int formResult = applyThroughTheForm();
    Surface::Unload();
    // The form shows a refusal again at each later step; the editor once.
    const std::vector<Dialogs::ShownBox> formBoxes =
        testenv::withRepeatedRefusalsOnce(script().shown(), from, QString::fromLatin1(Surface::kCheckTitle));
    const auto formFiles = filesOf(caseFolder);

    for (const auto& [name, bytes] : before) writeRaw(caseFolder / name, bytes);
    for (std::size_t k = 0; k < formBoxes.size(); ++k) script().answerMessage(Dialogs::vbOK);
    from = script().shown().size();
    const int result = SurfaceInput::EditCurrentCase().Ok() ? Shade::ApplyWindowType() : -1;
    EXPECT_FALSE(Surface::IsLoaded());
    EXPECT_EQ(result, formResult);
    EXPECT_EQ(filesOf(caseFolder), formFiles);
    ASSERT_EQ(script().shown().size() - from, formBoxes.size());
    for (std::size_t k = 0; k < formBoxes.size(); ++k) {
      const Dialogs::ShownBox& box = script().shown()[from + k];
      EXPECT_EQ(box.title, formBoxes[k].title);
      EXPECT_EQ(box.prompt, formBoxes[k].prompt);
      EXPECT_EQ(box.style, formBoxes[k].style);
    }
    Wind_Types::Unload();
    for (const auto& [name, bytes] : before) writeRaw(caseFolder / name, bytes);
  }
}

}  // namespace
