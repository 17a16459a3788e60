// Captions made to fit their width, and drop-down lists as wide as their
// entries.
#include "foundation/formwidgets.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <cmath>

namespace {

int advance(const QFont& font, const QString& text) { return QFontMetrics(font).horizontalAdvance(text); }

// Each case asked twice (the second answer comes from what the first
// remembered), and with the widths in an order that would show a memory
// keyed too loosely.
TEST(FittingFont, ShrinksInQuarterPointsUntilTheTextFitsAndAnswersAgainAlike) {
  QFont base = QApplication::font();
  base.setPointSizeF(8.25);
  base.setBold(true);
  const QString text = QStringLiteral("Absorptance front and back of the window pane:");
  const int natural = advance(base, text);
  ASSERT_GT(natural, 40);

  struct Case {
    int width;
    bool shrinks;
  };
  const Case cases[] = {{natural, false}, {natural - 10, true}, {natural * 2 / 3, true}, {natural + 50, false},
                        {1, true}};
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      const QFont fitted = FormWidgets::fittingFont(base, text, c.width);
      SCOPED_TRACE(c.width);
      if (!c.shrinks) {
        EXPECT_EQ(fitted, base);
        EXPECT_EQ(fitted.resolveMask(), base.resolveMask());  // untouched, so it still follows its parent
        continue;
      }
      EXPECT_LT(fitted.pointSizeF(), base.pointSizeF());
      EXPECT_TRUE(fitted.bold());
      // Whole quarter points below where it started, and no more than needed.
      const double steps = (base.pointSizeF() - fitted.pointSizeF()) / 0.25;
      EXPECT_DOUBLE_EQ(steps, std::round(steps));
      const bool atSmallest = fitted.pointSizeF() <= 6.5;
      if (!atSmallest) {
        EXPECT_LE(advance(fitted, text), c.width);
      }
      QFont larger = fitted;
      larger.setPointSizeF(fitted.pointSizeF() + 0.25);
      EXPECT_GT(advance(larger, text), c.width);
    }
  }
  // Another font or another smallest size is its own case.
  QFont plain = base;
  plain.setBold(false);
  EXPECT_FALSE(FormWidgets::fittingFont(plain, text, natural - 10).bold());
  EXPECT_DOUBLE_EQ(FormWidgets::fittingFont(base, text, 1, 7.0).pointSizeF(), 7.0);
}

TEST(WideListComboBox, DropsDownWideEnoughForItsLongestEntry) {
  QWidget form;
  form.resize(400, 200);
  auto* combo = new FormWidgets::WideListComboBox(&form);
  combo->setGeometry(10, 10, 60, 22);
  const QString longest = QStringLiteral("8  | Triple_lowe_4-16-4-16-4_argon");
  combo->addItems({QStringLiteral("1  | short"), longest, QStringLiteral("2  | another")});
  form.show();
  combo->showPopup();
  QApplication::processEvents();
  EXPECT_GE(combo->view()->viewport()->width(), advance(combo->view()->font(), longest));
  EXPECT_GT(combo->view()->width(), combo->width());
  combo->hidePopup();
}

}  // namespace
