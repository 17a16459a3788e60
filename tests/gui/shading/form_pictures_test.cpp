// Pictures of the shown forms, written to the build folder for a person to
// look at: the three awning forms over an applied device, each with its
// sketch, and the frame form. Each test also checks that the sketch is
// on the form and that the form has room for everything it shows.
#include "layout_check.h"
#include "exterior_fixture.h"

#include "platform/helpviewer.h"
#include "shading/frame.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>

#include <functional>

namespace fs = std::filesystem;

namespace {

const fs::path kBuild(CORVANE_BINARY_DIR);

class FormPictureTest : public ExteriorFormTest {
 protected:
  void SetUp() override {
    ExteriorFormTest::SetUp();
    useExampleFacade();
    addExampleFabrics();
  }
  void TearDown() override {
    Frame::Unload();
    ExteriorFormTest::TearDown();
  }

  // Shows the form, checks what every picture must have and saves it.
  static void picture(QDialog& form, QLabel* sketch, const char* file) {
    form.show();
    QCoreApplication::processEvents();
    ASSERT_NE(sketch, nullptr);
    ASSERT_FALSE(sketch->pixmap().isNull()) << "the sketch from pictures/ is shown";
    EXPECT_GE(sketch->width(), sketch->pixmap().width());
    EXPECT_GE(sketch->height(), sketch->pixmap().height());
    // Every visible child lies inside the form and labels are not cut.
    for (QWidget* child : form.findChildren<QWidget*>()) {
      if (!child->isVisibleTo(&form) || child->parentWidget() != &form) continue;
      EXPECT_TRUE(form.rect().contains(child->geometry())) << child->objectName().toStdString();
    }
    for (QLabel* label : form.findChildren<QLabel*>()) {
      if (!label->isVisibleTo(&form) || label->text().isEmpty() || label->wordWrap()) continue;
      EXPECT_GE(label->width(), label->sizeHint().width())
          << label->objectName().toStdString() << ": " << label->text().toStdString();
    }
    EXPECT_TRUE(form.grab().save(QString::fromStdString((kBuild / file).string())));
    corvane::test::ExpectSoundLayout(form, file);
    form.hide();
  }
};

TEST_F(FormPictureTest, ItalianAwningForm) {
  applyItalianExample();
  Iawning& form = Iawning::Load();
  ASSERT_EQ(form.box_f->text(), "30");
  picture(form, form.Image1, "iawning_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<Iawning>("iawning_form.png");
}

// The Swedish texts, whose pieces the form cuts at fixed columns.
TEST_F(FormPictureTest, ItalianAwningFormInSwedish) {
  const int language = TORVE1::LanguageIndex;
  TORVE1::LanguageIndex = 1;
  ASSERT_TRUE(Shade::LoadLanguageFile(1));
  applyItalianExample();
  Iawning& form = Iawning::Load();
  EXPECT_EQ(form.letterLabel[4]->text(), QString::fromUtf8("Total transmittans"));
  EXPECT_EQ(form.TASUSSK->text(), QString::fromUtf8("Utvändigt solskydd"));
  EXPECT_EQ(form.bOK->text(), QString::fromUtf8("Solskydd på"));
  picture(form, form.Image1, "iawning_form_sv.png");
  Iawning::Unload();
  TORVE1::LanguageIndex = language;
  ASSERT_TRUE(Shade::LoadLanguageFile(language));
}

TEST_F(FormPictureTest, WindowAwningForm) {
  applyWindowExample();
  Awning& form = Awning::Load();
  ASSERT_EQ(form.box_a->text(), "50");
  picture(form, form.Image1, "awning_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<Awning>("awning_form.png");
}

TEST_F(FormPictureTest, PvAwningForm) {
  useExampleReveals();
  applyExample();
  Awning_PV& form = Awning_PV::Load();
  ASSERT_EQ(form.box_a->text(), "100");
  picture(form, form.Image1, "awning_pv_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<Awning_PV>("awning_pv_form.png");
}

TEST_F(FormPictureTest, FacadeBlindForm) {
  applyFacadeBlind(true);
  Facadeblind& form = Facadeblind::Load();
  ASSERT_TRUE(form.SOA->isVisibleTo(&form));
  picture(form, form.Image1, "facadeblind_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<Facadeblind>("facadeblind_form.png");
}

TEST_F(FormPictureTest, FixedScreenForm) {
  applyFixedScreen("30", true);
  Fixblind& form = Fixblind::Load();
  form.PVVal->setChecked(true);
  picture(form, form.Image1, "fixblind_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<Fixblind>("fixblind_form.png");
}

TEST_F(FormPictureTest, ScreenForm) {
  applyScreen();
  Screen& form = Screen::Load();
  ASSERT_EQ(form.ASUSSKID->text(), "1008");
  picture(form, form.Image1, "screen_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<Screen>("screen_form.png");
}

TEST_F(FormPictureTest, ShutterForm) {
  Shutter& form = Shutter::Load();
  choose(form, "!My_sunshades", kShutter);
  form.Vaigval->setChecked(true);
  picture(form, form.Image1, "shutter_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<Shutter>("shutter_form.png");
}

// The Swedish texts of the four forms, whose pieces are cut at fixed columns.
TEST_F(FormPictureTest, ShutterFormInSwedish) {
  const int language = TORVE1::LanguageIndex;
  TORVE1::LanguageIndex = 1;
  ASSERT_TRUE(Shade::LoadLanguageFile(1));
  Shutter& form = Shutter::Load();
  choose(form, "!My_sunshades", kShutter);
  form.Vaigval->setChecked(true);
  EXPECT_EQ(form.bOK->text(), QString::fromUtf8("Solskydd på"));
  EXPECT_EQ(form.cmbType->toolTip(), QString::fromUtf8("Välj lucktyp; Produktdata för luckor finns i produktinformationen"));
  EXPECT_EQ(form.Vaigval->text(), QString::fromUtf8("Beräkna värmemotstånd"));
  picture(form, form.Image1, "shutter_form_sv.png");
  Shutter::Unload();
  Facadeblind& blind = Facadeblind::Load();
  EXPECT_EQ(blind.Option1[0]->text(), QString::fromUtf8("på"));
  EXPECT_EQ(blind.Option1[1]->text().trimmed(), QString::fromUtf8("av"));
  Facadeblind::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TORVE1::LanguageIndex = language;
  ASSERT_TRUE(Shade::LoadLanguageFile(language));
}

// Every exterior device form names its optical boxes by what the engines
// read from the product's slots: slot 3 is the absorptance of every device
// but the shutter, whose slot 3 is its reflectance; the emittance is the
// device's; the shutter's resistance is in m2,K/W. The panel's slat-width
// heading speaks the form's language too.
TEST_F(FormPictureTest, TheBoxesNameWhatTheEnginesReadInEitherLanguage) {
  struct Language {
    int index;
    const char *absorptance, *backAbsorptance, *reflectance, *emittance, *slatWidth;
  };
  const Language languages[] = {{1, "Absorptans", "Absorptans baksida", "Reflektans", "Emittans", "Lamellbredd"},
                                {2, "Absorptance", "Back-side absorptance", "Reflectance", "Emittance", "Slat width"}};
  const int language = TORVE1::LanguageIndex;
  for (const Language& l : languages) {
    SCOPED_TRACE(l.index);
    TORVE1::LanguageIndex = l.index;
    ASSERT_TRUE(Shade::LoadLanguageFile(l.index));
    auto expectLabels = [&](ShadingDeviceForm& form, const char* slot3) {
      SCOPED_TRACE(form.objectName().toStdString());
      EXPECT_EQ(form.Label4->text(), QString::fromUtf8(slot3));
      EXPECT_EQ(form.Label5->text(), QString::fromUtf8(l.emittance));
      EXPECT_EQ(form.TASMSSKWIDTH->text(), QString::fromUtf8(l.slatWidth));
    };
    expectLabels(Awning::Load(), l.absorptance);
    expectLabels(Iawning::Load(), l.absorptance);
    Awning_PV& pv = Awning_PV::Load();
    EXPECT_EQ(pv.PVMRBT->text(), QString::fromUtf8(l.backAbsorptance));
    EXPECT_EQ(pv.TASMSSKWIDTH->text(), QString::fromUtf8(l.slatWidth));
    expectLabels(Facadeblind::Load(), l.absorptance);
    expectLabels(Fixblind::Load(), l.absorptance);
    expectLabels(Screen::Load(), l.absorptance);
    Shutter& shutter = Shutter::Load();
    expectLabels(shutter, l.reflectance);
    const auto* unit = shutter.findChild<QLabel*>(QStringLiteral("TResistUnit"));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->text(), QStringLiteral("m2,K/W"));
    Awning::Unload();
    Iawning::Unload();
    Awning_PV::Unload();
    Facadeblind::Unload();
    Fixblind::Unload();
    Screen::Unload();
    Shutter::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TORVE1::LanguageIndex = language;
  ASSERT_TRUE(Shade::LoadLanguageFile(language));
}

TEST_F(FormPictureTest, FrameForm) {
  Frame& form = Frame::Load();
  ASSERT_EQ(form.box_g->text(), "15") << "the example facade's niche";
  picture(form, form.Image1, "frame_form.png");
  corvane::test::ExpectSoundLayoutInBothLanguages<Frame>("frame_form.png");
}

// The help buttons of the three awning forms open their pages of the
// installed help in the current language.
TEST_F(FormPictureTest, HelpButtonsOpenTheFormsPages) {
  struct Row {
    std::function<ShadingDeviceForm&()> load;
    std::function<void()> unload;
    const char* formPage;     // words of the form's page (FormulärHjälp)
    const char* productPage;  // words of the product page
    ProductButtonNames names;  // object names of the product-area buttons
  };
  const Row rows[] = {
      {[]() -> ShadingDeviceForm& { return Iawning::Load(); }, [] { Iawning::Unload(); }, "Italian awning",
       "Italian awning fabrics", kTemplateButtonNames},
      {[]() -> ShadingDeviceForm& { return Awning::Load(); }, [] { Awning::Unload(); }, "Window awning",
       "Awning fabrics", kTemplateButtonNames},
      {[]() -> ShadingDeviceForm& { return Awning_PV::Load(); }, [] { Awning_PV::Unload(); }, "PV",
       "PV products", kTemplateButtonNames},
      {[]() -> ShadingDeviceForm& { return Facadeblind::Load(); }, [] { Facadeblind::Unload(); },
       "Facade venetian blind", "Facade blinds", kSlatBlindButtonNames},
      {[]() -> ShadingDeviceForm& { return Fixblind::Load(); }, [] { Fixblind::Unload(); }, "Fixed slat screen",
       "Fixed screens", kSlatBlindButtonNames},
      {[]() -> ShadingDeviceForm& { return Screen::Load(); }, [] { Screen::Unload(); }, "Exterior screen",
       "Screen fabrics", kFabricButtonNames},
      {[]() -> ShadingDeviceForm& { return Shutter::Load(); }, [] { Shutter::Unload(); }, "Shutter",
       "Shutter products", kFabricButtonNames},
  };
  ASSERT_EQ(TORVE1::LanguageIndex, 2);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.formPage);
    ShadingDeviceForm& form = row.load();
    // Each family's design names its buttons its own way; the engine's
    // role names reach the buttons of those names.
    EXPECT_EQ(form.findChild<QPushButton*>(row.names.newType), form.newTypeButton);
    EXPECT_EQ(form.findChild<QPushButton*>(row.names.deleteType), form.deleteTypeButton);
    EXPECT_EQ(form.findChild<QPushButton*>(row.names.productInfo), form.productButton);
    EXPECT_EQ(form.findChild<QPushButton*>(row.names.glossary), form.glossaryButton);
    form.FormulärHjälp->click();
    ASSERT_NE(platform::helpBrowser("msgWindow"), nullptr);
    EXPECT_FALSE(platform::helpBrowser("msgWindow")->toPlainText().contains("missing"));
    EXPECT_TRUE(platform::helpBrowser("msgWindow")->toPlainText().contains(row.formPage));
    form.productButton->click();
    EXPECT_TRUE(platform::helpBrowser("msgWindow")->toPlainText().contains(row.productPage));
    form.glossaryButton->click();
    EXPECT_TRUE(platform::helpBrowser("msgWindow")->toPlainText().contains("Glossary"));
    EXPECT_TRUE(platform::helpBrowser("msgWindow")->toPlainText().contains("Valance"));
    row.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  platform::helpWindow("msgWindow")->close();
}

}  // namespace
