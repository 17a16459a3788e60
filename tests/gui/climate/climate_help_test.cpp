// The help buttons of the site and statistics forms, and F1 in the HVAC
// form, open their pages of the installed help in the current language.
#include "climate_fixture.h"

#include "platform/helpviewer.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>

namespace fs = std::filesystem;

namespace {

class ClimateHelpTest : public ClimateFormTest {
 protected:
  void SetUp() override {
    ClimateFormTest::SetUp();
    fs::copy(fs::path(CORVANE_SOURCE_DIR) / "data/help_english", tmp / "program" / "help_english",
             fs::copy_options::recursive);
  }
  void TearDown() override {
    if (QWidget* window = platform::helpWindow(QStringLiteral("msgWindow"))) window->close();
    ClimateFormTest::TearDown();
  }
  // The text of the page the help window shows.
  static QString shownPage() {
    const QTextBrowser* browser = platform::helpBrowser(QStringLiteral("msgWindow"));
    return browser ? browser->toPlainText() : QString();
  }
};

TEST_F(ClimateHelpTest, EachFormOpensItsOwnPageAndTheGlossary) {
  ShadeSite& site = ShadeSite::Load();
  site.FormulärHjälp->click();
  EXPECT_TRUE(shownPage().startsWith("Site and orientation")) << shownPage().left(80).toStdString();
  site.Command1->click();
  EXPECT_TRUE(shownPage().startsWith("Glossary"));
  ShadeSite::Unload();

  StatisticsClimate& stats = StatisticsClimate::Load();
  stats.cbHelp->click();
  EXPECT_TRUE(shownPage().startsWith("Statistics of the climate data"));
  stats.cbOrdlista->click();
  EXPECT_TRUE(shownPage().startsWith("Glossary"));
  StatisticsClimate::Unload();

  writeElements({{"1", "0"}});
  HVAC& hvac = HVAC::Load();
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(&hvac, &f1);
  EXPECT_TRUE(shownPage().startsWith("HVAC schedules"));
}

}  // namespace
