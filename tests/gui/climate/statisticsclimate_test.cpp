// The climate statistics form on the case's site file and climate file.
#include "layout_check.h"
#include "climate_fixture.h"

#include "foundation/flexgrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

namespace {

class StatisticsTest : public ClimateFormTest {};

TEST_F(StatisticsTest, TheMonthlyTableAndTheHourlyTableOfAPeriodFromFifteenMarch) {
  StatisticsClimate& f = StatisticsClimate::Load();
  EXPECT_EQ(f.windowTitle(), "Statistics of the climate data");
  EXPECT_EQ(f.TabClimate->currentIndex(), 0);
  EXPECT_EQ(f.Tsite->text(), "Alpha");
  EXPECT_EQ(f.TLat->text(), "59.35");
  EXPECT_EQ(f.TLong->text(), "18.07");
  EXPECT_FALSE(ShadeSite::IsLoaded());  // loaded only to read the site name

  FlexGrid& m = *f.GTab0;
  // Two heading rows and twelve months make 14, so a month stands in the row of its number plus
  // one: March in row 4, April in row 5.
  ASSERT_EQ(m.Rows(), 14);
  ASSERT_EQ(m.Cols(), 11);
  EXPECT_EQ(m.TextMatrix(0, 1), "Maximum");
  EXPECT_EQ(m.TextMatrix(0, 5), "Minimum");
  EXPECT_EQ(m.TextMatrix(0, 7), "Mean");
  EXPECT_EQ(m.TextMatrix(1, 0), "Month");
  EXPECT_EQ(m.TextMatrix(1, 9), "IdH");
  EXPECT_EQ(m.TextMatrix(4, 0), " 3");
  // March holds all 48 records: To from -5 to 18.5, Ts 10 lower.
  EXPECT_EQ(m.TextMatrix(4, 1), " 18.5");
  EXPECT_EQ(m.TextMatrix(4, 2), " 8.5");
  EXPECT_EQ(m.TextMatrix(4, 3), " 100");
  EXPECT_EQ(m.TextMatrix(4, 5), "-5");
  EXPECT_EQ(m.TextMatrix(4, 6), "-15");
  EXPECT_EQ(m.TextMatrix(4, 7), "6.8");   // mean 6.75, one decimal
  EXPECT_EQ(m.TextMatrix(4, 10), ".0");
  // A month without records.
  EXPECT_EQ(m.TextMatrix(5, 1), "-10000");
  // With no records, the maximum and minimum keep the values their search starts from, -10000 and
  // 10000, and the mean stays zero.
  EXPECT_EQ(m.TextMatrix(5, 5), " 10000");
  EXPECT_EQ(m.TextMatrix(5, 8), ".0");

  // The hourly table: March from the 15th; the scroll bar spans March to May.
  FlexGrid& h = *f.GTab1;
  EXPECT_EQ(f.HSMonth->minimum(), 3);
  EXPECT_EQ(f.HSMonth->maximum(), 5);
  EXPECT_TRUE(f.HSMonth->isEnabled());
  // One heading row plus the 31 days from 15 March to 14 April. Row n holds record n, so row 12
  // has the outdoor value -5 + 11 x 0.5 = 0.5 and, 10 lower, -9.5 in the next column.
  EXPECT_EQ(h.Rows(), 1 + 31 * 24);
  EXPECT_EQ(h.TextMatrix(0, 2), "Hour");
  EXPECT_EQ(h.TextMatrix(1, 0), "3");
  EXPECT_EQ(h.TextMatrix(1, 1), "15");
  EXPECT_EQ(h.TextMatrix(1, 2), "1");
  EXPECT_EQ(h.TextMatrix(1, 3), "-5");
  EXPECT_EQ(h.TextMatrix(2, 3), "-4.5");
  EXPECT_EQ(h.TextMatrix(12, 4), "-9.5");
  EXPECT_EQ(h.TextMatrix(48, 3), "18.5");
  EXPECT_EQ(h.TextMatrix(49, 3), "");  // beyond the file
  // The date columns go on past the last record: 48 hours fill the 15th and 16th, so row 49 is the
  // first hour of the 17th.
  EXPECT_EQ(h.TextMatrix(49, 1), "17");

  // April from the 15th: 30 days to 14 May, all beyond the records.
  f.HSMonth->setValue(4);
  // Moving the scroll bar rebuilds the same grid, so the reference h stays usable. The last row is
  // 30 x 24 = 720, the 24th hour of 14 May.
  EXPECT_EQ(h.Rows(), 1 + 30 * 24);
  EXPECT_EQ(h.TextMatrix(1, 0), "4");
  EXPECT_EQ(h.TextMatrix(1, 1), "15");
  EXPECT_EQ(h.TextMatrix(1, 3), "");
  EXPECT_EQ(h.TextMatrix(720, 0), "5");
  EXPECT_EQ(h.TextMatrix(720, 1), "14");
  EXPECT_EQ(h.TextMatrix(720, 2), "24");
}

TEST_F(StatisticsTest, TheLatitudeShowsTwoDecimalsInTheSystemsNumberFormat) {
  testenv::writeRaw(caseFile("SITE.INP"), "5.5\r\n18\r\n15\r\n0\r\n" + (climateFolder / "Alpha.CLI").string() +
                                              "\r\n2021\r\n3\r\n15\r\n2021\r\n5\r\n31\r\n0\r\n0\r\n-1000\r\n");
  EXPECT_EQ(StatisticsClimate::Load().TLat->text(), "5.50");
  StatisticsClimate::Unload();
  // The default locale holds for the whole process, so the test sets it back at the end. The form
  // is unloaded first because its numbers are turned into text while it loads.
  QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
  StatisticsClimate& f = StatisticsClimate::Load();
  EXPECT_EQ(f.TLat->text(), "5,50");
  EXPECT_EQ(f.GTab1->TextMatrix(2, 3), "-4,5");
  EXPECT_EQ(f.GTab0->TextMatrix(4, 7), "6,8");
  QLocale::setDefault(QLocale::c());
}

TEST_F(StatisticsTest, WithoutTheSiteFileOnlyTheHeadingsAreShown) {
  std::filesystem::remove(caseFile("SITE.INP"));
  StatisticsClimate& f = StatisticsClimate::Load();
  EXPECT_EQ(f.Tsite->text(), "");
  EXPECT_EQ(f.TLat->text(), "");
  EXPECT_EQ(f.GTab0->TextMatrix(0, 1), "Maximum");
  // The headings are there, but the month cells hold a single blank, not an empty text and not the
  // 10000 values of a month without records.
  EXPECT_EQ(f.GTab0->TextMatrix(4, 1), " ");
  EXPECT_EQ(f.GTab1->TextMatrix(1, 0), "");
  EXPECT_EQ(f.HSMonth->minimum(), 0);
  EXPECT_EQ(f.HSMonth->maximum(), 0);
  EXPECT_FALSE(f.HSMonth->isEnabled());
}

TEST_F(StatisticsTest, AMissingClimateFileOrAPeriodAcrossTheYearEndDisablesTheMonths) {
  // The site file names a climate file that does not exist, so there is a period but no data to
  // show for it.
  writeSite("gone.cli", "0");
  StatisticsClimate& missing = StatisticsClimate::Load();
  EXPECT_EQ(missing.GTab0->TextMatrix(4, 1), " ");
  EXPECT_FALSE(missing.HSMonth->isEnabled());
  StatisticsClimate::Unload();

  testenv::writeRaw(caseFile("SITE.INP"), "59\r\n18\r\n15\r\n0\r\n" + (climateFolder / "Alpha.CLI").string() +
                                              "\r\n2021\r\n11\r\n1\r\n2022\r\n2\r\n28\r\n0\r\n0\r\n-1000\r\n");
  StatisticsClimate& across = StatisticsClimate::Load();
  // The period runs from month 11 to month 2, which gives the scroll bar no rising range.
  EXPECT_FALSE(across.HSMonth->isEnabled());
  // The 48 records that counted as March in the first test now count as November, in row 12,
  // because the months follow the start of the site's period.
  EXPECT_EQ(across.GTab0->TextMatrix(12, 1), " 18.5");  // November
  EXPECT_EQ(across.GTab1->TextMatrix(1, 0), "11");
}

TEST_F(StatisticsTest, TheSiteFormsStatisticsButtonOpensItOnTheSiteChosenThere) {
  ShadeSite& site = ShadeSite::Load();
  site.cbSite->setCurrentIndex(1);  // beta, written to the case at once
  bool shown = false;
  // The handler is set before the click, because the form is shown modally inside it. The flag
  // proves that the handler ran; without it, the checks inside could be skipped unnoticed.
  script().onModal(QStringLiteral("StatisticsClimate"), [&shown](QDialog& d) {
    shown = true;
    auto& f = static_cast<StatisticsClimate&>(d);
    EXPECT_EQ(f.Tsite->text(), "beta");
    EXPECT_EQ(f.TLat->text(), "5.50");
    f.cbOk_Click();
  });
  site.Satistics->click();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(StatisticsClimate::IsLoaded());
  // The site form that opened it stays as it was.
  ASSERT_TRUE(ShadeSite::IsLoaded());
  EXPECT_EQ(site.cbSite->currentText(), "beta");
}

TEST_F(StatisticsTest, PictureOfTheShownForm) {
  StatisticsClimate& f = StatisticsClimate::Load();
  f.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.grab().save(QStringLiteral(CORVANE_BINARY_DIR "/statisticsclimate_form.png")));
  corvane::test::ExpectSoundLayout(f, "statisticsclimate_form.png");
  // The page of the second tab is laid out once it becomes current, so it gets its own round of
  // events, picture and layout check.
  f.TabClimate->setCurrentIndex(1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.grab().save(QStringLiteral(CORVANE_BINARY_DIR "/statisticsclimate_hours.png")));
  corvane::test::ExpectSoundLayout(f, "statisticsclimate_hours.png");
  f.hide();
  corvane::test::ExpectSoundLayoutInBothLanguages<StatisticsClimate>("statisticsclimate_form.png");
}

}  // namespace
