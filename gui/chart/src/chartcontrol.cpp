/*
 * Keeps a chart as a plain table with its settings and turns that state into a Qt chart on demand.
 * The setters for data and looks store values and set stale_; they do not draw. Refresh,
 * BuiltChart and the show and paint events lead to rebuild, which puts a fresh chart from
 * buildChart into the view and clears stale_. Picture uses buildChart too, but on a scene of its
 * own, so the view is not touched. Both chart types share the table, and xColumn and yColumn
 * translate a series number into its columns.
 */
#include "chart/chartcontrol.h"

#include <QBarCategoryAxis>
#include <QBarLegendMarker>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPicture>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Charts {

namespace {

// There is no default label, so a compiler that checks enum switches can point out a style added
// later. A value that matches no case draws solid.
Qt::PenStyle qtStyle(PenStyle style) {
  switch (style) {
    case PenStyle::Dash: return Qt::DashLine;
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::DashDot: return Qt::DashDotLine;
    case PenStyle::Solid: break;
  }
  return Qt::SolidLine;
}

Qt::PenJoinStyle qtJoin(PenJoin join) {
  switch (join) {
    case PenJoin::Miter: return Qt::MiterJoin;
    case PenJoin::Bevel: return Qt::BevelJoin;
    case PenJoin::Round: break;
  }
  return Qt::RoundJoin;
}

Qt::PenCapStyle qtCap(PenCap cap) {
  switch (cap) {
    case PenCap::Flat: return Qt::FlatCap;
    case PenCap::Square: return Qt::SquareCap;
    case PenCap::Round: break;
  }
  return Qt::RoundCap;
}

QPen qtPen(const Pen& pen) {
  QPen p(pen.colour);
  p.setStyle(qtStyle(pen.style));
  // A width of 15 gives 1 pixel and 30 gives 2. Qt takes a width of 0 as a hairline one pixel
  // wide, so 0 does not make a line disappear.
  p.setWidthF(pen.pixelWidth());
  p.setJoinStyle(qtJoin(pen.join));
  p.setCapStyle(qtCap(pen.cap));
  return p;
}

QFont sized(QFont font, double points) {
  // A size of zero or less keeps the font's own size, as Qt does not accept such a point size.
  if (points > 0) font.setPointSizeF(points);
  return font;
}

Qt::Alignment legendAlignment(LegendLocation location) {
  switch (location) {
    case LegendLocation::Top: return Qt::AlignTop;
    case LegendLocation::Bottom: return Qt::AlignBottom;
    case LegendLocation::Left: return Qt::AlignLeft;
    case LegendLocation::Right: break;
  }
  return Qt::AlignRight;
}

QString labelFormat(const Axis& axis) {
  // For 2 decimals the result is "%.2f": arg replaces only the %1, and the "%." before it stays as
  // text. A negative count gives "%g".
  return axis.labelDecimals < 0 ? QStringLiteral("%g") : QStringLiteral("%.%1f").arg(axis.labelDecimals);
}

// The old control's default series colours, cycled for series without a pen.
QColor defaultColour(int series) {
  static const QColor colours[] = {QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 160, 0), QColor(255, 0, 255),
                                   QColor(0, 160, 160), QColor(128, 128, 0), QColor(128, 0, 128), QColor(0, 0, 0)};
  // The series number starts at 1. Series 8 gets the last colour and series 9 begins again with
  // the first, since (9 - 1) % 8 = 0.
  return colours[static_cast<std::size_t>(series - 1) % std::size(colours)];
}

// An automatic scale that takes in [low, high]: nice bounds on steps of 1, 2
// or 5 times a power of ten, about five divisions.
Axis automaticScale(Axis axis, double low, double high) {
  // Written as a negation so that it also catches NaN. drawnAxis passes +infinity and -infinity
  // when it has found no values, and the scale is then worked out from 0 to 1.
  if (!(low <= high)) low = 0, high = 1;
  // Equal bounds would make raw zero and its logarithm useless. A constant 20 is widened to 18 to
  // 22, and a constant 0 to -1 to 1.
  if (low == high) {
    const double pad = low == 0 ? 1 : std::fabs(low) * 0.1;
    low -= pad, high += pad;
  }
  // For 0 to 37, raw is 7.4 and power 1. The factors 1, 2 and 5 are too small, so the step is 10,
  // the scale runs from 0 to 40 and has 4 divisions.
  const double raw = (high - low) / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  // Since power is the power of ten at or below raw, the factor 10 is needed for values of raw
  // above five times power.
  for (double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= raw) {
      step = factor * power;
      break;
    }
  axis.minimum = std::floor(low / step) * step;
  axis.maximum = std::ceil(high / step) * step;
  // Rounded, not cut off, because the quotient may come out a little below a whole number. At
  // least 1, since buildChart adds one to get the tick count and a value axis needs two ticks.
  axis.majorDivisions = std::max(1, static_cast<int>(std::lround((axis.maximum - axis.minimum) / step)));
  return axis;
}

}  // namespace

// One element more than kMaxSeries, so that series numbers from 1 serve as indices directly;
// element 0 is not used.
ChartControl::ChartControl(QWidget* parent) : QWidget(parent), pens_(kMaxSeries + 1), hidden_(kMaxSeries + 1, false) {
  for (int k = 1; k <= kMaxSeries; ++k) pens_[static_cast<std::size_t>(k)].colour = defaultColour(k);
  view_ = new QChartView(this);
  view_->setObjectName(QStringLiteral("ChartView"));
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setChart(new QChart);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  // Qt delivers the mouse events of a scrolling view to its viewport, so a filter on view_ itself
  // would not see the double clicks.
  view_->viewport()->installEventFilter(this);
}

bool ChartControl::eventFilter(QObject* watched, QEvent* event) {
  // Only a double click that has a handler, while mouse input is taken, is used up here; other
  // events go on to the view as usual.
  if (event->type() == QEvent::MouseButtonDblClick && takesMouse_ && doubleClick_) {
    doubleClick_();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// view_ is a child widget, so Qt deletes it together with this control.
ChartControl::~ChartControl() = default;

// ---- Data -------------------------------------------------------------------

void ChartControl::SetChartType(ChartType type) {
  type_ = type;
  changed();
}

void ChartControl::SetRowCount(int rows) {
  rows = std::max(0, rows);
  std::vector<double> data(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns_), 0.0);
  // The row width does not change, so a cell that stays has the same index in the old and the new
  // table. Shrinking drops the cut rows: growing again brings back zeros and empty labels.
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < columns_; ++c)
      data[static_cast<std::size_t>(r * columns_ + c)] = data_[static_cast<std::size_t>(r * columns_ + c)];
  data_ = std::move(data);
  rows_ = rows;
  rowLabels_.resize(static_cast<std::size_t>(rows));
  changed();
}

void ChartControl::SetColumnCount(int columns) {
  columns = std::max(0, columns);
  std::vector<double> data(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns), 0.0);
  // The row width changes, so kept cells move: going from 2 to 3 columns, the first cell of the
  // second row moves from index 2 to 3. columns_ has to keep the old width until the copy is done.
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < std::min(columns, columns_); ++c)
      data[static_cast<std::size_t>(r * columns + c)] = data_[static_cast<std::size_t>(r * columns_ + c)];
  data_ = std::move(data);
  columns_ = columns;
  columnLabels_.resize(static_cast<std::size_t>(columns));
  changed();
}

// Turns numbers from 1 into a row-major index: with 4 columns, row 2, column 3 is (2 - 1) * 4 + 2
// = 6. Nothing is checked here, so callers test the range first.
std::size_t ChartControl::cell(int row, int column) const {
  return static_cast<std::size_t>((row - 1) * columns_ + (column - 1));
}

void ChartControl::SetData(int row, int column, double value) {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return;
  data_[cell(row, column)] = value;
  changed();
}

double ChartControl::data(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return 0;
  return data_[cell(row, column)];
}

void ChartControl::SetRowLabel(int row, const QString& label) {
  if (row < 1 || row > rows_) return;
  rowLabels_[static_cast<std::size_t>(row - 1)] = label;
  changed();
}

QString ChartControl::rowLabel(int row) const {
  return row >= 1 && row <= rows_ ? rowLabels_[static_cast<std::size_t>(row - 1)] : QString();
}

void ChartControl::SetColumnLabel(int column, const QString& label) {
  if (column < 1 || column > columns_) return;
  columnLabels_[static_cast<std::size_t>(column - 1)] = label;
  changed();
}

QString ChartControl::columnLabel(int column) const {
  return column >= 1 && column <= columns_ ? columnLabels_[static_cast<std::size_t>(column - 1)] : QString();
}

std::vector<double> ChartControl::columnValues(int column) const {
  std::vector<double> values;
  // Column 0 stands for the row numbers 1, 2, 3 and so on, matching what xColumn returns for a bar
  // chart.
  for (int r = 1; r <= rows_; ++r) values.push_back(column == 0 ? r : data(r, column));
  return values;
}

// ---- Series -------------------------------------------------------------------

int ChartControl::seriesCount() const { return type_ == ChartType::XY2D ? columns_ / 2 : columns_; }

// In an XY chart series 2 has its X values in column 3 and its Y values in column 4. With an odd
// number of columns the last one belongs to no series: 5 columns make 2 series.
int ChartControl::yColumn(int series) const { return type_ == ChartType::XY2D ? 2 * series : series; }

int ChartControl::xColumn(int series) const { return type_ == ChartType::XY2D ? 2 * series - 1 : 0; }

QString ChartControl::seriesLabel(int series) const {
  return columnLabel(type_ == ChartType::XY2D ? xColumn(series) : yColumn(series));
}

void ChartControl::SetSeriesLabel(int series, const QString& label) {
  // The label lives in the column table, so the columns have to be set up first; a label for a
  // column outside the table is dropped.
  SetColumnLabel(type_ == ChartType::XY2D ? xColumn(series) : yColumn(series), label);
}

void ChartControl::SetPen(int series, const Pen& pen) {
  if (series < 1 || series > kMaxSeries) return;
  pens_[static_cast<std::size_t>(series)] = pen;
  changed();
}

Pen ChartControl::pen(int series) const {
  // Series above 16 cannot store a pen and get the default one, black, solid and 1 pixel wide.
  return series >= 1 && series <= kMaxSeries ? pens_[static_cast<std::size_t>(series)] : Pen{};
}

void ChartControl::SetSeriesHidden(int series, bool hidden) {
  if (series < 1 || series > kMaxSeries) return;
  hidden_[static_cast<std::size_t>(series)] = hidden;
  changed();
}

bool ChartControl::seriesHidden(int series) const {
  return series >= 1 && series <= kMaxSeries && hidden_[static_cast<std::size_t>(series)];
}

// ---- Titles, axes, legend, input --------------------------------------------------

void ChartControl::SetTitle(const QString& title, double size) {
  title_ = title;
  titleSize_ = size;
  changed();
}

void ChartControl::SetTakesMouseInput(bool takes) {
  takesMouse_ = takes;
  // These settings belong to the view, not to the chart in it, so they outlast a rebuild and
  // stale_ need not be set.
  view_->setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
  view_->setInteractive(takes);
}

Axis ChartControl::drawnAxis(AxisId id) const {
  const Axis& axis = id == AxisId::X ? x_ : y_;
  if (!axis.automatic) return axis;
  // The starting values give way to the first number found. If none is found, low stays above
  // high, which automaticScale recognises.
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (int k = 1; k <= seriesCount(); ++k) {
    if (seriesHidden(k)) continue;
    const int column = id == AxisId::X ? xColumn(k) : yColumn(k);
    // The X axis of a bar chart shows categories, so there are no numbers to take in.
    if (id == AxisId::X && type_ == ChartType::Bar2D) continue;
    // The order of the arguments matters: with the running bound first, a NaN in the data loses
    // the comparison and leaves the bound as it was.
    for (double v : columnValues(column)) low = std::min(low, v), high = std::max(high, v);
  }
  // Bars grow from zero, so zero has to be on the scale: values from 12 to 18 are scaled as 0 to
  // 18, which gives an axis from 0 to 20.
  if (type_ == ChartType::Bar2D && id == AxisId::Y) low = std::min(low, 0.0), high = std::max(high, 0.0);
  return automaticScale(axis, low, high);
}

// ---- Drawing ----------------------------------------------------------------------

void ChartControl::Refresh() {
  // A chart nobody sees (its form or tab hidden, a batch run) is built when
  // it is shown, painted or asked for: laying out a chart of a year's hours
  // is most of what a result form costs.
  if (!isVisible()) {
    // Needed even though the setters mark the state themselves: a caller may hold a reference from
    // axis() or legend() and change it after the last build, which sets no mark.
    changed();
    return;
  }
  // Built without looking at stale_, since a change through a held reference would not show there.
  rebuild();
}

void ChartControl::rebuild() {
  QChart* chart = buildChart();
  QChart* old = view_->chart();
  view_->setChart(chart);
  // The view gives up the old chart when it gets a new one, so it has to be deleted here, after
  // the exchange. A pointer from an earlier BuiltChart call is invalid from then on.
  delete old;
  stale_ = false;
}

QPicture ChartControl::Picture(const QSize& size) const {
  // Laid out as on its form (a control too small to hold a chart takes the
  // target size), then scaled into the target.
  QSizeF layoutSize(this->size());
  if (layoutSize.width() < 100 || layoutSize.height() < 60) layoutSize = QSizeF(size);
  QGraphicsScene scene;
  QChart* chart = buildChart();
  // The scene takes ownership of the chart and deletes it on return.
  scene.addItem(chart);
  chart->setPos(0, 0);
  chart->resize(layoutSize);
  // No event loop runs between building and drawing, so the pending layout has to be carried out
  // now for the parts to have their places.
  if (QGraphicsLayout* layout = chart->layout()) layout->activate();
  // The smaller ratio keeps the proportions. A control of 800 x 400 drawn into 400 x 400 gets the
  // scale 0.5, fills 400 x 200 and is moved down by 100.
  const double scale = std::min(size.width() / layoutSize.width(), size.height() / layoutSize.height());
  const QRectF area(QPointF(0, 0), layoutSize);
  QPicture picture;
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // Moved before scaling, so that the offsets count in target pixels.
  painter.translate((size.width() - scale * layoutSize.width()) / 2, (size.height() - scale * layoutSize.height()) / 2);
  painter.scale(scale, scale);
  // Source and target are the same area, so render adds no scaling of its own to that of the
  // painter.
  scene.render(&painter, area, area);
  // Ends the recording; the picture has to be complete before it is returned.
  painter.end();
  return picture;
}

// Returns a new chart that belongs to the caller, and changes nothing in the control, so the view
// and Picture can each have their own.
QChart* ChartControl::buildChart() const {
  auto* chart = new QChart;
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->setTitle(title_);
  chart->setTitleFont(sized(chart->titleFont(), titleSize_));

  auto* yAxis = new QValueAxis;
  const Axis y = drawnAxis(AxisId::Y);
  yAxis->setRange(y.minimum, y.maximum);
  // Ticks stand at both ends of the scale, so 5 divisions need 6 of them.
  yAxis->setTickCount(y.majorDivisions + 1);
  yAxis->setTitleText(y_.title);
  yAxis->setTitleFont(sized(yAxis->titleFont(), y_.titleSize));
  yAxis->setLabelFormat(labelFormat(y_));

  QAbstractAxis* xAxis = nullptr;
  const Axis x = drawnAxis(AxisId::X);
  if (type_ == ChartType::Bar2D) {
    auto* categories = new QBarCategoryAxis;
    // An empty label is replaced by the row number. The category axis does not take the same name
    // twice, so row labels have to differ for each row to have its own place.
    for (int r = 1; r <= rows_; ++r) categories->append(rowLabel(r).isEmpty() ? QString::number(r) : rowLabel(r));
    xAxis = categories;
  } else {
    auto* values = new QValueAxis;
    values->setRange(x.minimum, x.maximum);
    values->setTickCount(x.majorDivisions + 1);
    values->setLabelFormat(labelFormat(x_));
    xAxis = values;
  }
  xAxis->setTitleText(x_.title);
  xAxis->setTitleFont(sized(xAxis->titleFont(), x_.titleSize));

  // Where the other axis crosses: at the far edge from this axis's maximum on.
  const bool yAtRight = x_.crossesAt && type_ == ChartType::XY2D && *x_.crossesAt >= x.maximum;
  // The test uses the drawn maximum, which for an automatic axis is the computed one. With Y from
  // 0 to 40, a crossing at 40 puts the X axis at the top and one at 20 leaves it at the bottom.
  const bool xAtTop = y_.crossesAt && *y_.crossesAt >= y.maximum;
  chart->addAxis(xAxis, xAtTop ? Qt::AlignTop : Qt::AlignBottom);
  chart->addAxis(yAxis, yAtRight ? Qt::AlignRight : Qt::AlignLeft);

  if (type_ == ChartType::Bar2D) {
    auto* bars = new QBarSeries;
    for (int k = 1; k <= seriesCount(); ++k) {
      auto* set = new QBarSet(seriesLabel(k));
      for (double v : columnValues(yColumn(k))) set->append(v);
      const Pen p = pen(k);
      set->setColor(p.colour);
      set->setPen(qtPen(p));
      bars->append(set);
    }
    // The series has to be in the chart before attachAxis, as Qt refuses to attach axes to a
    // series that belongs to no chart. The legend markers used below also exist only from here on.
    chart->addSeries(bars);
    bars->attachAxis(xAxis);
    bars->attachAxis(yAxis);
    // A hidden set keeps its place among the bars but is not drawn or named.
    for (int k = 1; k <= seriesCount(); ++k)
      if (seriesHidden(k)) {
        // Sets were appended in series order, so series k is at k - 1. The colours are replaced
        // after the set got its pen, or the pen would bring the outline back.
        QBarSet* set = bars->barSets().at(k - 1);
        set->setColor(Qt::transparent);
        set->setBorderColor(Qt::transparent);
        for (QLegendMarker* marker : chart->legend()->markers(bars))
          if (auto* barMarker = qobject_cast<QBarLegendMarker*>(marker); barMarker && barMarker->barset() == set)
            marker->setVisible(false);
      }
  } else {
    for (int k = 1; k <= seriesCount(); ++k) {
      auto* line = new QLineSeries;
      line->setName(seriesLabel(k));
      const auto xs = columnValues(xColumn(k));
      const auto ys = columnValues(yColumn(k));
      QList<QPointF> points;
      points.reserve(static_cast<qsizetype>(xs.size()));
      for (std::size_t r = 0; r < xs.size(); ++r) points.append(QPointF(xs[r], ys[r]));
      // Handing over all points at once gives one change signal in place of one per point, which
      // counts with thousands of rows.
      line->replace(points);
      line->setPen(qtPen(pen(k)));
      chart->addSeries(line);
      line->attachAxis(xAxis);
      line->attachAxis(yAxis);
      if (seriesHidden(k)) {
        // The points stay in the chart, but drawnAxis has already left a hidden series out of an
        // automatic scale.
        line->setVisible(false);
        for (QLegendMarker* marker : chart->legend()->markers(line)) marker->setVisible(false);
      }
    }
  }

  QLegend* legend = chart->legend();
  legend->setVisible(legend_.visible);
  legend->setFont(sized(legend->font(), legend_.size));
  legend->setAlignment(legendAlignment(legend_.location));
  return chart;
}

// The chart stays the property of the view, and the pointer holds only until the next rebuild.
QChart* ChartControl::BuiltChart() {
  if (stale_) rebuild();
  return view_->chart();
}

void ChartControl::showEvent(QShowEvent* event) {
  // Makes up for a Refresh that was put off while the control was hidden, before the chart is
  // first seen.
  if (stale_) rebuild();
  QWidget::showEvent(event);
}

void ChartControl::paintEvent(QPaintEvent* event) {
  // Takes in changes made without a Refresh while the control was visible. The setters ask for no
  // repaint, so such changes wait for the next paint event.
  if (stale_) rebuild();
  QWidget::paintEvent(event);
}

}  // namespace Charts
