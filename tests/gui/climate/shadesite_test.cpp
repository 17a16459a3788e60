// The simple-mode site form on a hidden instance: the site list, the
// compass drawing, the ground kinds and what OK writes through the site and
// general-parameter forms.
#include "layout_check.h"
#include "climate_fixture.h"

#include "foundation/picturebox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace fs = std::filesystem;

namespace {

class ShadeSiteTest : public ClimateFormTest {};

TEST_F(ShadeSiteTest, LoadShowsTheCaseSiteAngleAndGroundReflectance) {
  ShadeSite& s = ShadeSite::Load();
  EXPECT_EQ(s.windowTitle(), "Site and orientation");
  EXPECT_EQ(s.Label4[3]->text(), "W");
  EXPECT_EQ(s.Label4[2]->text(), "E");
  EXPECT_EQ(s.Po_m_1->toolTip(), "Ground reflectance (%); 0 - 100");
  // Alpha before beta; Gamma.txt is no climate file.
  ASSERT_EQ(s.cbSite->count(), 2);
  EXPECT_EQ(s.cbSite->itemText(0), "Alpha");
  EXPECT_EQ(s.cbSite->itemText(1), "beta");
  EXPECT_EQ(s.cbSite->currentText(), "Alpha");
  EXPECT_EQ(s.mbLatitud->text(), "59.35");
  EXPECT_EQ(s.mbLongitud->text(), "18.07");
  EXPECT_EQ(s.Angle->text(), "200");  // 180 - (-20)
  EXPECT_EQ(s.scrAngle->value(), 200);
  EXPECT_EQ(s.Po_m_1->text(), "35");  // the case's, not the first kind's
  EXPECT_TRUE(s.Po_m_1->isEnabled());
  EXPECT_TRUE(Site::IsLoaded());
  EXPECT_FALSE(GenPars::IsLoaded());
  // Loading wrote nothing.
  EXPECT_EQ(siteLine(4), "-20");
  EXPECT_EQ(read("THERMAL.INP"), "------\r\n");
  // Unloading takes the site form it loaded along.
  ShadeSite::Unload();
  EXPECT_FALSE(Site::IsLoaded());
}

TEST_F(ShadeSiteTest, ASiteChosenByItsUpperCaseFileNameIsNotSelected) {
  writeSite("Alpha.CLI", "0");
  ShadeSite& s = ShadeSite::Load();
  EXPECT_EQ(s.cbSite->currentIndex(), -1);
  EXPECT_EQ(s.cbSite->currentText(), "");
  EXPECT_EQ(s.Angle->text(), "180");
}

TEST_F(ShadeSiteTest, TheHouseTurnsWithTheAngle) {
  ShadeSite& s = ShadeSite::Load();
  s.scrAngle->setValue(180);
  EXPECT_EQ(s.Angle->text(), "180");
  const std::vector<QPointF> south = s.HouseOutline();
  const std::vector<QPointF> expected = {{850, 850},   {2050, 850},  {2050, 2050}, {1750, 2050},
                                         {1750, 1900}, {1150, 1900}, {1150, 2050}, {850, 2050}};
  ASSERT_EQ(south.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(south[i].x(), expected[i].x(), 1e-3) << i;
    EXPECT_NEAR(south[i].y(), expected[i].y(), 1e-3) << i;
  }
  // The notch (corners 4 to 7) lies on the side towards "S", below the centre.
  const QLabel* sLabel = s.Label4[4];
  EXPECT_GT(south[4].y(), ShadeSite::kHouseCentreY);
  EXPECT_GT(sLabel->y() * 15, ShadeSite::kHouseCentreY);
  // The drawing: house colour at the centre, the notch left empty, drawn in
  // pixels of the twips box (15 twips a pixel).
  const QImage& picture = s.pboxHouse->Picture();
  EXPECT_EQ(picture.pixelColor(96, 96), QColor(235, 220, 185));
  EXPECT_EQ(picture.pixelColor(96, 132), s.pboxHouse->BackColor());  // inside the notch
  EXPECT_EQ(picture.pixelColor(70, 132), QColor(235, 220, 185));   // beside it

  s.scrAngle->setValue(90);
  EXPECT_EQ(s.Angle->text(), "90");
  const std::vector<QPointF> east = s.HouseOutline();
  EXPECT_NEAR(east[4].x(), 1450 + 300 * 1.5, 1e-2);  // the notch to the east
  EXPECT_NEAR(east[4].y(), 1450 - 300 * 1, 1e-2);
  s.Angle->setText("0");
  s.Angle_LostFocus();  // typed: the slider stays
  EXPECT_EQ(s.scrAngle->value(), 90);
  EXPECT_NEAR(s.HouseOutline()[4].y(), 1450 - 300 * 1.5, 1e-2);  // north
}

TEST_F(ShadeSiteTest, SliderAtNinetyAndOkWriteTheRotationAndReflectance) {
  ShadeSite& s = ShadeSite::Load();
  s.scrAngle->setValue(90);
  s.Po_m_1->setText("40");
  s.bOK_Click();
  EXPECT_FALSE(ShadeSite::IsLoaded());
  EXPECT_FALSE(Site::IsLoaded());
  EXPECT_FALSE(GenPars::IsLoaded());
  EXPECT_EQ(siteLine(4), "90");
  EXPECT_EQ(testenv::readLines(caseFile("GENPARS.INP")).at(1), "40");
  EXPECT_EQ(read("THERMAL.INP"), "----XX\r\n");  // VUNA and VAK for the rotation, VAK for the ground
}

// A general-parameter form left loaded is what the ground reflectance is
// read from and saved with: its boxes, the reflectance typed here, and it
// goes once saved.
TEST_F(ShadeSiteTest, ALoadedGeneralParameterFormIsReadAndSavedWithItsBoxes) {
  GenPars& parameters = GenPars::Load();
  parameters.Reflect->setText("45");
  parameters.Loops->setText("9");
  ShadeSite& s = ShadeSite::Load();
  EXPECT_EQ(s.Po_m_1->text(), "45");
  s.Po_m_1->setText("50");
  s.bOK_Click();
  EXPECT_FALSE(GenPars::IsLoaded());
  const auto lines = testenv::readLines(caseFile("GENPARS.INP"));
  EXPECT_EQ(lines.at(1), "50");
  EXPECT_EQ(lines.at(5), "9");
}

TEST_F(ShadeSiteTest, GroundKindsComeFromTheProgramTexts) {
  ShadeSite& s = ShadeSite::Load();
  ASSERT_EQ(s.Po_c_1->count(), 3);
  EXPECT_EQ(s.Po_c_1->itemText(1), "Snow");  // the English column
  ASSERT_EQ(s.GroundTypes().size(), 3u);
  s.Po_c_1->setCurrentIndex(1);
  EXPECT_FALSE(s.Po_m_1->isEnabled());
  EXPECT_EQ(s.Po_m_1->palette().color(QPalette::Base), QColor(238, 238, 238));
  EXPECT_EQ(s.Po_m_1->text(), "80");
  s.Po_c_1->setCurrentIndex(2);
  EXPECT_EQ(s.Po_m_1->text(), "  ");  // listed without a reflectance
  s.Po_c_1->setCurrentIndex(0);
  EXPECT_TRUE(s.Po_m_1->isEnabled());
  EXPECT_EQ(s.Po_m_1->palette().color(QPalette::Base), QColor(250, 250, 250));
  EXPECT_EQ(s.Po_m_1->text(), "20");
}

TEST_F(ShadeSiteTest, TheReflectanceMustBeAWholeNumberUpToAHundred) {
  ShadeSite& s = ShadeSite::Load();
  struct Row {
    const char* typed;
    const char* message;  // nullptr: accepted
  };
  const Row rows[] = {{"0", nullptr},
                      {"100", nullptr},
                      {"101", "Ground reflectance (%) 0 - 100\r"},
                      {"", "Ground reflectance (%) must be a number\r"},
                      {"  ", "Ground reflectance (%) must be a number\r"},
                      {"4a", "Ground reflectance (%) must be a number\r"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    s.Po_m_1->setText(QString::fromLatin1(row.typed));
    if (row.message) script().answerMessage(Dialogs::vbOK);
    EXPECT_EQ(s.CheckReflectance(), row.message == nullptr);
    if (row.message) {
      EXPECT_EQ(lastBox().prompt, QString::fromLatin1(row.message));
      EXPECT_EQ(lastBox().title, "Input check");
      EXPECT_EQ(lastBox().style, Dialogs::vbExclamation);
    }
  }
  // A refused OK writes nothing and keeps the form.
  const std::string genpars = read("GENPARS.INP");
  script().answerMessage(Dialogs::vbOK);
  s.bOK_Click();
  EXPECT_TRUE(ShadeSite::IsLoaded());
  EXPECT_EQ(read("GENPARS.INP"), genpars);
  EXPECT_EQ(siteLine(4), "-20");
}

// The label promises 0 to 360 degrees: 400 once went on to the site file as
// a rotation of -220 and came back as 40.
TEST_F(ShadeSiteTest, TheAngleMustBeAWholeNumberOfDegreesUpTo360) {
  const char* refusal = "The orientation must be a whole number of degrees from 0 to 360\r";
  struct Row {
    const char* typed;
    const char* rotation;  // nullptr: refused
  };
  const Row rows[] = {{"360", "-180"}, {"0", "180"}, {"400", nullptr}, {"", nullptr}, {"999", nullptr}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    const std::string site = read("SITE.INP");
    ShadeSite& s = ShadeSite::Load();
    s.Angle->setText(QString::fromLatin1(row.typed));
    if (!row.rotation) script().answerMessage(Dialogs::vbOK);
    s.bOK_Click();
    if (row.rotation) {
      EXPECT_FALSE(ShadeSite::IsLoaded());
      EXPECT_EQ(siteLine(4), row.rotation);
      continue;
    }
    EXPECT_EQ(lastBox().prompt, QString::fromLatin1(refusal));
    EXPECT_TRUE(ShadeSite::IsLoaded());
    EXPECT_EQ(read("SITE.INP"), site) << "nothing written";
    // A site chosen meanwhile would write the angle along with it.
    script().answerMessage(Dialogs::vbOK, QString::fromLatin1(refusal));
    s.cbSite->setCurrentIndex(1);
    EXPECT_EQ(read("SITE.INP"), site);
    ShadeSite::Unload();
  }
  // A refused reflectance and angle are told in one box.
  ShadeSite& s = ShadeSite::Load();
  s.Angle->setText("361");
  s.Po_m_1->setText("101");
  script().answerMessage(Dialogs::vbOK);
  s.bOK_Click();
  EXPECT_EQ(lastBox().prompt, QStringLiteral("Ground reflectance (%) 0 - 100\r") + QString::fromLatin1(refusal));
}

TEST_F(ShadeSiteTest, ChoosingASiteWritesItToTheCaseAtOnce) {
  ShadeSite& s = ShadeSite::Load();
  s.scrAngle->setValue(170);
  s.cbSite->setCurrentIndex(1);  // beta
  EXPECT_EQ(siteLine(1), "5.5");
  EXPECT_EQ(siteLine(2), "-3.25");
  EXPECT_EQ(siteLine(3), "0");
  EXPECT_EQ(siteLine(4), "10");  // the angle shown goes with it
  EXPECT_EQ(siteLine(5), (climateFolder / "beta.cli").string());
  EXPECT_EQ(siteLine(6), "2021");
  EXPECT_EQ(siteLine(7), "01");
  EXPECT_EQ(read("THERMAL.INP"), "----XX\r\n");
  EXPECT_EQ(s.mbLatitud->text(), "5.50");
  EXPECT_EQ(s.mbLongitud->text(), "-3.25");
  EXPECT_EQ(s.cbSite->count(), 2);  // not rebuilt
  // Cancel does not take it back.
  s.bCancel_Click();
  EXPECT_FALSE(ShadeSite::IsLoaded());
  EXPECT_EQ(siteLine(5), (climateFolder / "beta.cli").string());
}

TEST_F(ShadeSiteTest, WithoutAFolderInTheSiteFileASitePickedComesFromTheSystemClimateFolder) {
  testenv::writeRaw(caseFile("SITE.INP"),
                    "59.35\r\n18.07\r\n15\r\n0\r\nbeta.cli\r\n2021\r\n01\r\n01\r\n2021\r\n12\r\n31\r\n0\r\n0\r\n-1000\r\n");
  ShadeSite& s = ShadeSite::Load();
  EXPECT_EQ(s.ClimateFolder(), climateFolder.string() + "/");
  ASSERT_EQ(s.cbSite->count(), 2);
  EXPECT_EQ(s.cbSite->currentText(), "beta");
  s.cbSite->setCurrentIndex(0);  // Alpha, whose file is spelled Alpha.CLI
  EXPECT_EQ(siteLine(5), (climateFolder / "Alpha.cli").string());
  EXPECT_EQ(siteLine(1), "59.35");
  EXPECT_EQ(siteLine(6), "2021");
  EXPECT_EQ(siteLine(7), "03");
  EXPECT_EQ(s.mbLatitud->text(), "59.35");
  EXPECT_TRUE(script().allAnswered());
}

TEST_F(ShadeSiteTest, AnAngleOutsideTheCompassIsShownAsTheSameDirection) {
  for (const auto& [rotation, angle] : {std::pair{"270", "270"}, {"-200", "20"}, {"12.5", "168"}, {"-180", "360"}}) {
    SCOPED_TRACE(rotation);
    writeSite("Alpha.cli", rotation);
    ShadeSite& s = ShadeSite::Load();
    EXPECT_EQ(s.Angle->text(), angle);
    EXPECT_EQ(s.scrAngle->value(), QString::fromLatin1(angle).toInt());
    ShadeSite::Unload();
  }
}

TEST_F(ShadeSiteTest, PictureOfTheShownForm) {
  ShadeSite& s = ShadeSite::Load();
  s.show();
  QCoreApplication::processEvents();
  const QString picture = QStringLiteral(CORVANE_BINARY_DIR "/shadesite_form.png");
  EXPECT_TRUE(s.grab().save(picture));
  corvane::test::ExpectSoundLayout(s, picture.toStdString());
  s.hide();
  corvane::test::ExpectSoundLayoutInBothLanguages<ShadeSite>("shadesite_form.png");
}

}  // namespace
