// The product area of the facade blind, fixed screen, screen and shutter
// forms: the message of a missing supplier library, the hidden colour list,
// the classified-fabric button, and the engine's own messages in both
// languages.
#include "exterior_fixture.h"

#include "foundation/language.h"

namespace {

namespace fs = std::filesystem;

class ExteriorLists : public ExteriorFormTest {
 protected:
  struct FormCase {
    const char* what;
    std::function<ShadingDeviceForm&()> load;
    std::function<void()> unload;
    int ownType;  // the form's product in the own library
  };
  static std::vector<FormCase> forms() {
    return {
        {"facade blind", []() -> ShadingDeviceForm& { return Facadeblind::Load(); }, [] { Facadeblind::Unload(); },
         kBlind},
        {"fixed screen", []() -> ShadingDeviceForm& { return Fixblind::Load(); }, [] { Fixblind::Unload(); }, kLouvre},
        {"screen", []() -> ShadingDeviceForm& { return Screen::Load(); }, [] { Screen::Unload(); }, kFabric},
        {"shutter", []() -> ShadingDeviceForm& { return Shutter::Load(); }, [] { Shutter::Unload(); }, kShutter},
    };
  }
  static void unload(const FormCase& c) {
    c.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static QString text(int n) { return TORVE1::GetText(TORVE1::LanguageIndex, n); }
};

TEST_F(ExteriorLists, MissingSupplierLibraryIsToldOnceAndTheListsStayEmpty) {
  struct Expected {
    QString prompt;
    int style;
    QString title;
  };
  const std::vector<Expected> expected = {
      {text(533), Dialogs::vbInformation, text(536)},
      {QStringLiteral("Fil saknas : Corvane.lib"), Dialogs::vbOKOnly, Dialogs::kProgramTitle},
      {text(532), Dialogs::vbInformation, text(536)},
      {text(534), Dialogs::vbInformation, text(536)},
  };
  const fs::path library = project() / "Shades_!My_sunshades.Lib";
  const std::string kept = testenv::readRaw(library);
  const auto cases = forms();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    // With the library: the three shades in the hidden colour list.
    ShadingDeviceForm& found = cases[i].load();
    EXPECT_EQ(found.Companylabel->text(), text(531));
    ASSERT_NE(found.Cmbcolour, nullptr);
    EXPECT_FALSE(found.Cmbcolour->isVisibleTo(&found));
    ASSERT_EQ(found.Cmbcolour->count(), 3);
    EXPECT_EQ(found.Cmbcolour->itemText(0), QStringLiteral("Ljus"));
    EXPECT_EQ(found.Cmbcolour->itemText(1), QStringLiteral("Mellan"));
    EXPECT_EQ(found.Cmbcolour->itemText(2), QString::fromUtf8("Mörk"));
    unload(cases[i]);

    fs::remove(library);
    const std::size_t before = script().shown().size();
    script().answerMessage(Dialogs::vbOK, expected[i].prompt);
    ShadingDeviceForm& missing = cases[i].load();
    ASSERT_EQ(script().shown().size(), before + 1) << "one message";
    EXPECT_EQ(script().shown().back().prompt, expected[i].prompt);
    EXPECT_EQ(script().shown().back().style, expected[i].style);
    EXPECT_EQ(script().shown().back().title, expected[i].title);
    EXPECT_EQ(missing.cmbType->count(), 0);
    EXPECT_EQ(missing.Cmbcolour->count(), 0);
    unload(cases[i]);
    testenv::writeRaw(library, kept);
  }
}

// Only the screen offers the classified-fabric button, and it does so
// whenever the class list named by the product's first word exists, with
// or without a class word in the name.
TEST_F(ExteriorLists, OnlyTheScreenOffersTheClassifiedFabricsOfItsProduct) {
  const fs::path library = project() / "Shades_!My_sunshades.Lib";
  // Products of every kind whose names hold a class word.
  appendLine(library, " 4 , 1 , 1016 , 1 , 0 ,'My Class 1 louvre', 20 , 0 , 80 , 72 , 0 ,0,0,40,0,0,0,0,85,0,0,0,0,0,0,0,0");
  appendLine(library, " 3 , 1 , 1017 , 1 , 0 ,'My Class 1 blind', 20 , 90 , 80 , 72 , 0 ,0,0,35,0,0,0,0,85,0,0,0,0,0,0,0,0");
  appendLine(library, " 5 , 1 , 1018 , 2 , 0 ,'My Class 1 screen', 20 , 10 , 0 , 0 , 0 ,14,0,18,0,0,0,0,88,0,0,0,0,0,0,0,0");
  appendLine(library, " 7 , 1 , 1019 , 2 , 2 ,'My Class 1 shutter', 20 , 0.5 , 0 , 0 , 0 ,5,0,40,0,55,0,0,90,0,0,0,0,0,0,0,0");
  const fs::path classes = project() / "MyCorvaneClass.lib";
  testenv::writeRaw(classes, "1,A\r\n");
  const QString caption = QStringLiteral("My  - ") + text(380);
  for (const FormCase& c : forms()) {
    SCOPED_TRACE(c.what);
    const bool screen = std::string_view(c.what) == "screen";
    for (int type : {c.ownType, c.ownType + 10}) {
      SCOPED_TRACE(type);
      testenv::writeRaw(classes, "1,A\r\n");
      ShadingDeviceForm& form = c.load();
      choose(form, "!My_sunshades", type);
      EXPECT_EQ(form.FabricsClass->isVisibleTo(&form), screen);
      if (screen) {
        EXPECT_EQ(form.FabricsClass->text(), caption);
        EXPECT_TRUE(fs::equivalent(ShadeDefs::FabricClassFile, classes)) << ShadeDefs::FabricClassFile;
      }
      unload(c);
      // Without the list the screen's button stays hidden.
      fs::remove(classes);
      ShadingDeviceForm& without = c.load();
      choose(without, "!My_sunshades", type);
      EXPECT_FALSE(without.FabricsClass->isVisibleTo(&without));
      unload(c);
    }
  }
}

// The shutter has no building elements: its Remove leaves the element form
// alone, so an unsaved problem of another element does not stop it.
TEST_F(ExteriorLists, ShutterRemoveDoesNotConfirmTheElementTable) {
  useExampleFacade();
  applyShutter(false);
  ASSERT_EQ(exteriorLines(), 1);
  const std::string surface = testenv::readRaw(caseDir() / "SURFACE.INP");
  Shutter& form = Shutter::Load();
  Surface& s = Surface::Load();
  ASSERT_TRUE(s.SelectElement(QStringLiteral("Revleft")));
  s.X->setText(QStringLiteral("5000"));  // refused by the element form's next check
  remove(form);
  EXPECT_FALSE(Shutter::IsLoaded());
  EXPECT_EQ(exteriorLines(), 0) << "the shutter is out of the state file";
  EXPECT_FALSE(MainMenus::Checked("mnuextShutter").value_or(false));
  EXPECT_EQ(testenv::readRaw(caseDir() / "SURFACE.INP"), surface);
  EXPECT_TRUE(Surface::IsLoaded()) << "the element form keeps its own unsaved change";
  Surface::Unload();
}

// The engine's refusals come from the language table, in the language in use.
TEST_F(ExteriorLists, EngineRefusalsSpeakTheLanguageInUse) {
  useExampleFacade();
  const fs::path state = caseDir() / "WSState.dat";
  const std::string kept = testenv::readRaw(state);
  const int language = TORVE1::LanguageIndex;
  std::vector<QString> prompts;
  for (int lang : {1, 2}) {
    SCOPED_TRACE(lang);
    TORVE1::LanguageIndex = lang;
    ASSERT_TRUE(Shade::LoadLanguageFile(lang));
    const QString title = text(29);
    {
      // No state file.
      Screen& form = Screen::Load();
      choose(form, "!My_sunshades", kFabric);
      fs::remove(state);
      script().answerMessage(Dialogs::vbOK);
      press(form);
      EXPECT_EQ(script().shown().back().prompt,
                text(1112).arg(QString::fromStdString(WSState::FilePath(TORVE1::CasePath).string())));
      EXPECT_EQ(script().shown().back().title, title);
      EXPECT_TRUE(Screen::IsLoaded());
      testenv::writeRaw(state, kept);
      unload(forms()[2]);
    }
    {
      // A reference element missing.
      const std::string surface = testenv::readRaw(caseDir() / "SURFACE.INP");
      Surface& s = Surface::Load();
      ASSERT_TRUE(s.RemoveShade(QStringLiteral("Revdown")));
      ASSERT_TRUE(s.Command1_Click());
      Screen& form = Screen::Load();
      choose(form, "!My_sunshades", kFabric);
      script().answerMessage(Dialogs::vbOK);
      press(form);
      EXPECT_EQ(script().shown().back().prompt, text(1111).arg(QStringLiteral("\"Revdown\""), title.toLower()));
      EXPECT_TRUE(Screen::IsLoaded());
      unload(forms()[2]);
      Surface::Unload();
      testenv::writeRaw(caseDir() / "SURFACE.INP", surface);
    }
    prompts.push_back(script().shown().back().prompt);
  }
  ASSERT_EQ(prompts.size(), 2U);
  EXPECT_NE(prompts[0], prompts[1]) << "Swedish and English";
  EXPECT_TRUE(prompts[0].contains(QString::fromUtf8("byggnadsdelar"))) << prompts[0].toStdString();
  TORVE1::LanguageIndex = language;
  ASSERT_TRUE(Shade::LoadLanguageFile(language));
}

}  // namespace
