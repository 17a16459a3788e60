// The chart control: what a form sets is kept as state (read back without
// drawing), and the Qt chart built from it draws what the state says.
#include "chart/chartcontrol.h"

#include <QBarCategoryAxis>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using namespace Charts;

// Checks the control from two sides: the state its setters leave is read back directly, and the Qt
// chart made from that state is inspected through BuiltChart() or through the view the control
// holds. Most tests start from the table of fillMonths, change some settings and then ask for a
// chart, so a setting has to come before the build that should show it. valueAxis and shownChart
// return null when they find nothing of the wanted kind.
QValueAxis* valueAxis(QChart* chart, Qt::Orientation orientation) {
  const auto axes = chart->axes(orientation);
  return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
}

// Three months of three series, as the g-value form fills its charts.
void fillMonths(ChartControl& chart) {
  chart.SetChartType(ChartType::XY2D);
  // The table gets its size before its cells are filled, because SetData outside the current rows
  // and columns stores nothing.
  chart.SetRowCount(3);
  chart.SetColumnCount(6);
  for (int m = 1; m <= 3; ++m)
    for (int k = 1; k <= 3; ++k) {
      // Odd columns hold X and even ones Y, both counted from 1. For k = 2, m = 2 the cells are
      // columns 3 and 4 with the values 2 and 22, so series k runs from 10k + 1 to 10k + 3.
      chart.SetData(m, 2 * k - 1, m);
      chart.SetData(m, 2 * k, 10.0 * k + m);
    }
}

TEST(ChartControl, XYSeriesArePairsOfColumnsAndKeepTheirCells) {
  ChartControl chart;
  fillMonths(chart);
  EXPECT_EQ(chart.seriesCount(), 3);
  EXPECT_EQ(chart.xColumn(2), 3);
  EXPECT_EQ(chart.yColumn(2), 4);
  EXPECT_EQ(chart.data(2, 4), 22);
  // Cells outside the table read 0 and are not stored.
  chart.SetData(4, 1, 99);
  chart.SetData(1, 7, 99);
  // The 99 written to row 4 was dropped. Row 0 is outside as well, since rows and columns count
  // from 1.
  EXPECT_EQ(chart.data(4, 1), 0);
  EXPECT_EQ(chart.data(0, 1), 0);
  // Growing keeps the cells, new ones hold 0; an odd column count has no
  // series for its last column.
  chart.SetRowCount(4);
  chart.SetColumnCount(7);
  EXPECT_EQ(chart.data(3, 6), 33);
  EXPECT_EQ(chart.data(4, 6), 0);
  // Seven columns still give 7 / 2 = 3 whole pairs.
  EXPECT_EQ(chart.seriesCount(), 3);
  // Shrinking to two rows keeps row 2, where series 1 has Y = 10 + 2, while row 3, which held 13
  // in that column, now reads 0.
  chart.SetRowCount(2);
  EXPECT_EQ(chart.data(2, 2), 12);
  EXPECT_EQ(chart.data(3, 2), 0);

  // The series label is the label of the series' X column.
  chart.SetSeriesLabel(3, QStringLiteral("window"));
  // Series 3 has its X in column 2 * 3 - 1 = 5, which is where its label must land.
  EXPECT_EQ(chart.columnLabel(5), QStringLiteral("window"));
  EXPECT_EQ(chart.seriesLabel(3), QStringLiteral("window"));
}

TEST(ChartControl, TheBuiltChartDrawsTheStateItHolds) {
  ChartControl chart;
  fillMonths(chart);
  chart.SetPen(1, {QColor(0, 0, 255), PenStyle::Dash, 40, PenJoin::Miter, PenCap::Flat});
  chart.SetPen(2, {QColor(255, 0, 0), PenStyle::Solid, 30});
  chart.SetSeriesLabel(1, QStringLiteral("with shading"));
  chart.SetSeriesHidden(3, true);
  Axis& y = chart.axis(AxisId::Y);
  // With the automatic scale off, the bounds and divisions set below are expected on the drawn
  // axis unchanged.
  y.automatic = false;
  y.minimum = 0;
  y.maximum = 100;
  y.majorDivisions = 10;
  y.title = QStringLiteral("%");
  y.titleSize = 10;
  chart.legend() = {true, 8, LegendLocation::Top, TextAlignment::Centre};
  chart.SetTitle(QStringLiteral("Monthly"), 14);

  QChart* built = chart.BuiltChart();
  ASSERT_NE(built, nullptr);
  const auto series = built->series();
  // The hidden series still counts here: it stays in the Qt chart as an invisible one, so
  // series[2] is valid below.
  ASSERT_EQ(series.size(), 3);
  auto* first = qobject_cast<QLineSeries*>(series[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), QStringLiteral("with shading"));
  ASSERT_EQ(first->count(), 3);
  // Qt counts points from 0, so at(2) is month 3 of series 1: X = 3, Y = 10 + 3.
  EXPECT_EQ(first->at(2), QPointF(3, 13));
  EXPECT_EQ(first->pen().color(), QColor(0, 0, 255));
  EXPECT_EQ(first->pen().style(), Qt::DashLine);
  // Pen widths are divided by 15 on their way to Qt: 40 becomes about 2.67.
  EXPECT_DOUBLE_EQ(first->pen().widthF(), 40 / 15.0);
  EXPECT_EQ(first->pen().joinStyle(), Qt::MiterJoin);
  EXPECT_EQ(first->pen().capStyle(), Qt::FlatCap);
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(series[2]->isVisible()) << "a hidden series is not drawn";
  EXPECT_FALSE(built->legend()->markers(series[2]).front()->isVisible()) << "nor listed";

  QValueAxis* yAxis = valueAxis(built, Qt::Vertical);
  ASSERT_NE(yAxis, nullptr);
  EXPECT_EQ(yAxis->min(), 0);
  EXPECT_EQ(yAxis->max(), 100);
  // Ticks include both ends, so there is one more than the divisions: 0, 10, ... 100.
  EXPECT_EQ(yAxis->tickCount(), 11) << "10 major divisions";
  EXPECT_EQ(yAxis->titleText(), QStringLiteral("%"));
  EXPECT_DOUBLE_EQ(yAxis->titleFont().pointSizeF(), 10);
  EXPECT_TRUE(built->legend()->isVisible());
  EXPECT_EQ(built->legend()->alignment(), Qt::AlignTop);
  EXPECT_DOUBLE_EQ(built->legend()->font().pointSizeF(), 8);
  EXPECT_EQ(built->title(), QStringLiteral("Monthly"));

  // A change is drawn at the next build, not before.
  chart.SetData(1, 2, 50);
  // Row 1, column 2 is the Y of the first point of series 1, which moves from (1, 11) to (1, 50).
  // The chart is asked for again, as the series taken from the earlier build need not show the
  // change.
  EXPECT_EQ(qobject_cast<QLineSeries*>(chart.BuiltChart()->series()[0])->at(0), QPointF(1, 50));
}

TEST(ChartControl, AutomaticScalesTakeInTheShownValuesOnRoundSteps) {
  ChartControl chart;
  fillMonths(chart);  // Y from 11 to 33, X from 1 to 3
  chart.SetSeriesHidden(3, true);  // its 31..33 do not count
  const Axis y = chart.drawnAxis(AxisId::Y);
  EXPECT_LE(y.minimum, 11);
  EXPECT_GE(y.maximum, 23);
  // A maximum below 31 proves that the hidden series was left out; series 2 ends at 23.
  EXPECT_LT(y.maximum, 31);
  const double step = (y.maximum - y.minimum) / y.majorDivisions;
  // Dividing the step by its power of ten leaves a number from 1 up to 10: a step of 0.5 gives 0.5
  // / 0.1 = 5. Only 1, 2 and 5 count as round.
  const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
  EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 || std::fabs(mantissa - 5) < 1e-9)
      << step;
  // The scale must start on a multiple of its step. std::remainder measures to the nearest
  // multiple, so a rounding error on either side stays near 0.
  EXPECT_NEAR(std::remainder(y.minimum, step), 0, 1e-9);
  // One value only, and an empty chart, still give a usable range.
  ChartControl flat;
  flat.SetRowCount(1);
  flat.SetColumnCount(2);
  flat.SetData(1, 2, 5);
  // Lowest and highest value are both 5 here, so the range has to be widened on both sides.
  EXPECT_LT(flat.drawnAxis(AxisId::Y).minimum, 5);
  EXPECT_GT(flat.drawnAxis(AxisId::Y).maximum, 5);
  ChartControl empty;
  EXPECT_LT(empty.drawnAxis(AxisId::X).minimum, empty.drawnAxis(AxisId::X).maximum);
  EXPECT_EQ(empty.BuiltChart()->series().size(), 0);
}

TEST(ChartControl, BarChartsHaveOneSeriesPerColumnAndRowsAsCategories) {
  ChartControl chart;
  chart.SetChartType(ChartType::Bar2D);
  chart.SetRowCount(2);
  chart.SetColumnCount(2);
  chart.SetRowLabel(1, QStringLiteral("Jan"));
  chart.SetRowLabel(2, QStringLiteral("Feb"));
  chart.SetSeriesLabel(1, QStringLiteral("heating"));
  chart.SetSeriesLabel(2, QStringLiteral("cooling"));
  chart.SetData(1, 1, 120);
  chart.SetData(2, 1, 80);
  // The negative value forces the scale below 0. Cell (2, 2) is never set and stays 0.
  chart.SetData(1, 2, -5);
  chart.SetPen(2, {QColor(0, 128, 255), PenStyle::Solid, 15});
  EXPECT_EQ(chart.seriesCount(), 2);
  // In a bar chart series and column numbers are the same; in an XY chart the label of series 2
  // would sit in column 3.
  EXPECT_EQ(chart.columnLabel(2), QStringLiteral("cooling"));
  const Axis y = chart.drawnAxis(AxisId::Y);
  EXPECT_LE(y.minimum, -5);
  EXPECT_GE(y.maximum, 120);

  QChart* built = chart.BuiltChart();
  // Qt groups the bars in a single QBarSeries with one set per column, so its series count is 1
  // while seriesCount() is 2.
  ASSERT_EQ(built->series().size(), 1);
  auto* bars = qobject_cast<QBarSeries*>(built->series().front());
  ASSERT_NE(bars, nullptr);
  ASSERT_EQ(bars->count(), 2);
  EXPECT_EQ(bars->barSets()[0]->label(), QStringLiteral("heating"));
  // Sets and values count from 0 in Qt: at(1) is row 2, February.
  EXPECT_EQ(bars->barSets()[0]->at(1), 80);
  EXPECT_EQ(bars->barSets()[1]->color(), QColor(0, 128, 255));
  auto* categories = qobject_cast<QBarCategoryAxis*>(built->axes(Qt::Horizontal).front());
  ASSERT_NE(categories, nullptr);
  EXPECT_EQ(categories->categories(), (QStringList{QStringLiteral("Jan"), QStringLiteral("Feb")}));
}

TEST(ChartControl, AxisCrossingAtTheMaximumMovesTheOtherAxisToTheFarEdge) {
  struct Row {
    // xCrossing is the place on the X axis where the Y axis stands, and the other way round, so
    // each value moves the opposite axis.
    std::optional<double> xCrossing, yCrossing;
    Qt::Alignment yAxisAt, xAxisAt;
  };
  // 12 is the X maximum and sends the Y axis right; 6 lies inside the range and leaves it on the
  // left; 100 is the Y maximum and sends the X axis to the top.
  for (const Row& row : {Row{std::nullopt, std::nullopt, Qt::AlignLeft, Qt::AlignBottom},
                         Row{12, std::nullopt, Qt::AlignRight, Qt::AlignBottom},
                         Row{6, 100, Qt::AlignLeft, Qt::AlignTop}}) {
    ChartControl chart;
    fillMonths(chart);
    Axis& x = chart.axis(AxisId::X);
    x.automatic = false, x.minimum = 1, x.maximum = 12, x.majorDivisions = 11, x.crossesAt = row.xCrossing;
    Axis& y = chart.axis(AxisId::Y);
    y.automatic = false, y.minimum = 0, y.maximum = 100, y.majorDivisions = 10, y.crossesAt = row.yCrossing;
    QChart* built = chart.BuiltChart();
    EXPECT_EQ(built->axes(Qt::Vertical).front()->alignment(), row.yAxisAt);
    EXPECT_EQ(built->axes(Qt::Horizontal).front()->alignment(), row.xAxisAt);
    EXPECT_EQ(valueAxis(built, Qt::Horizontal)->tickCount(), 12);
  }
}

TEST(ChartControl, MouseInputCanBeRefusedWithoutChangingTheLook) {
  ChartControl chart;
  EXPECT_TRUE(chart.takesMouseInput());
  chart.SetTakesMouseInput(false);
  EXPECT_FALSE(chart.takesMouseInput());
  // Disabling the widget would also stop the mouse, but Qt can draw a disabled widget differently,
  // so it must stay enabled.
  EXPECT_TRUE(chart.isEnabled());
  chart.SetTakesMouseInput(true);
  EXPECT_TRUE(chart.takesMouseInput());
}

TEST(ChartControl, ThePictureFitsItsPlaceAndLeavesTheClipboardAlone) {
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  ChartControl chart;
  fillMonths(chart);
  chart.resize(800, 400);
  const QPicture picture = chart.Picture(QSize(400, 300));
  const QRect drawn = picture.boundingRect();
  EXPECT_FALSE(drawn.isEmpty());
  // Laid out at 800 x 400 and halved: 400 x 200, centred in the height.
  EXPECT_GE(drawn.left(), -1);
  EXPECT_LE(drawn.right(), 401);
  // The scale is the smaller of 400 / 800 and 300 / 400, so the height left over is 300 - 200 and
  // half of it, 50, lies above the picture. The limits allow a pixel or so of slack.
  EXPECT_GE(drawn.top(), 49);
  EXPECT_LE(drawn.bottom(), 251);
  // Drawn into an image, the picture leaves marks.
  QImage image(400, 300, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawPicture(0, 0, picture);
  painter.end();
  int marked = 0;
  // Every fifth pixel both ways is sampled, 80 x 60 = 4800 in all.
  for (int y = 0; y < 300; y += 5)
    for (int x = 0; x < 400; x += 5) marked += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
  EXPECT_GT(marked, 20);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
  EXPECT_EQ(chart.rowCount(), 3) << "the control keeps its state";
}

}  // namespace

namespace {

// The Qt chart the control's view shows, without building one.
QChart* shownChart(ChartControl& control) {
  // The view is found by its object name, so renaming it makes this return null. BuiltChart()
  // would not do here, since it builds the chart the test wants to see unbuilt.
  auto* view = control.findChild<QChartView*>(QStringLiteral("ChartView"));
  return view ? view->chart() : nullptr;
}

TEST(ChartControl, AHiddenControlBuildsItsChartWhenShownOrAskedFor) {
  // Hidden: Refresh only notes the change; nothing is laid out.
  ChartControl hidden;
  fillMonths(hidden);
  hidden.Refresh();
  // The view has a chart from the start, only without series.
  ASSERT_NE(shownChart(hidden), nullptr);
  EXPECT_EQ(shownChart(hidden)->series().size(), 0) << "a hidden control built its chart";
  hidden.show();
  EXPECT_EQ(shownChart(hidden)->series().size(), 3) << "shown, it draws its state";

  // Asked for while hidden (printing, tests): built then.
  ChartControl asked;
  fillMonths(asked);
  asked.Refresh();
  EXPECT_EQ(asked.BuiltChart()->series().size(), 3);

  // Visible: Refresh builds at once.
  ChartControl visible;
  // Shown while still empty, so the three series can only come from the Refresh after the filling.
  visible.show();
  fillMonths(visible);
  visible.Refresh();
  EXPECT_EQ(shownChart(visible)->series().size(), 3);
}

}  // namespace
