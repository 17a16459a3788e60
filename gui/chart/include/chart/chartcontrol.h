// The chart control of the result forms: a small layer over Qt Charts that
// holds what the forms set on a chart, the way the old chart control was
// driven, and draws it.
//
// A chart is a table of data: RowCount rows by ColumnCount columns, cells
// numbered from 1, with a label per row and per column. How the columns
// make series depends on the type:
//   XY2D   series k is the column pair 2k-1 (X) and 2k (Y), one point per
//          row; ColumnCount / 2 series; the series label is the label of its
//          first column.
//   Bar2D  series k is column k, one bar per row; the rows are the
//          categories along the X axis, named by the row labels.
// Per series a pen (colour as red, green, blue; solid or dashed; width in
// the old control's pen units, 15 to a pixel as twips are; joins and ends)
// and a hidden flag. Each axis has a title with its type size, a fixed or
// automatic scale (minimum, maximum, number of major divisions) and the
// value at which the other axis crosses it. The legend is shown or hidden,
// with its type size, place and text alignment. The chart title likewise.
//
// Everything set is kept as plain state that tests read back without
// drawing anything (seriesCount, pen, axis, legend, labels). The Qt chart
// is built from the state by Refresh() (and when the control is shown or
// printed after a change); BuiltChart() is that chart.
//
// Qt Charts draws the axes at the edges of the plot area, so a crossing
// point puts the other axis at the far edge when it is at or beyond this
// axis's maximum and at the near edge otherwise.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QChart;
class QChartView;
class QPicture;

namespace Charts {

enum class ChartType { XY2D, Bar2D };
enum class AxisId { X, Y };
enum class PenStyle { Solid, Dash, Dot, DashDot };
enum class PenJoin { Miter, Round, Bevel };
enum class PenCap { Flat, Round, Square };
enum class LegendLocation { Top, Bottom, Left, Right };
enum class TextAlignment { Left, Centre, Right };

// The old control's pen units per screen pixel.
inline constexpr double kPenUnitsPerPixel = 15.0;

struct Pen {
  QColor colour = Qt::black;
  PenStyle style = PenStyle::Solid;
  int width = 15;  // pen units
  PenJoin join = PenJoin::Round;
  PenCap cap = PenCap::Round;
  double pixelWidth() const { return width / kPenUnitsPerPixel; }
};

struct Axis {
  QString title;
  double titleSize = 8;  // points
  bool automatic = true;
  double minimum = 0;
  double maximum = 1;
  int majorDivisions = 5;
  // The value of this axis at which the other axis crosses it; none: at the
  // minimum.
  std::optional<double> crossesAt;
  // Decimals of the tick labels; -1: the shortest form of each value.
  int labelDecimals = -1;
};

struct Legend {
  bool visible = false;
  double size = 8;  // points
  LegendLocation location = LegendLocation::Right;
  TextAlignment alignment = TextAlignment::Left;
};

class ChartControl final : public QWidget {
 public:
  explicit ChartControl(QWidget* parent = nullptr);
  ~ChartControl() override;

  // ---- Data ----------------------------------------------------------------
  void SetChartType(ChartType type);
  ChartType chartType() const { return type_; }
  // Growing or shrinking keeps the cells that stay; new cells hold 0.
  void SetRowCount(int rows);
  void SetColumnCount(int columns);
  int rowCount() const { return rows_; }
  int columnCount() const { return columns_; }
  // Cells 1..rowCount x 1..columnCount; outside that nothing is stored and 0
  // is read.
  void SetData(int row, int column, double value);
  double data(int row, int column) const;
  void SetRowLabel(int row, const QString& label);
  QString rowLabel(int row) const;
  void SetColumnLabel(int column, const QString& label);
  QString columnLabel(int column) const;

  // ---- Series (1..seriesCount) ------------------------------------------------
  int seriesCount() const;
  // The column of the series' Y values (XY: 2k, bar: k) and of its X values
  // (XY: 2k - 1; bar: 0, the row number).
  int yColumn(int series) const;
  int xColumn(int series) const;
  QString seriesLabel(int series) const;
  void SetSeriesLabel(int series, const QString& label);
  // Pens and hidden flags are kept for series 1..16 whatever the columns.
  void SetPen(int series, const Pen& pen);
  Pen pen(int series) const;
  void SetSeriesHidden(int series, bool hidden);
  bool seriesHidden(int series) const;

  // ---- Titles, axes, legend -----------------------------------------------------
  void SetTitle(const QString& title, double size = 12);
  QString title() const { return title_; }
  double titleSize() const { return titleSize_; }
  // Changes through these references are drawn at the next Refresh.
  Axis& axis(AxisId id) {
    changed();
    return id == AxisId::X ? x_ : y_;
  }
  const Axis& axis(AxisId id) const { return id == AxisId::X ? x_ : y_; }
  Legend& legend() {
    changed();
    return legend_;
  }
  const Legend& legend() const { return legend_; }

  // Whether the chart takes mouse input (the old control's Enabled); its
  // look does not change.
  void SetTakesMouseInput(bool takes);
  bool takesMouseInput() const { return takesMouse_; }
  // Called on a double click into the chart while it takes mouse input.
  void SetDoubleClickHandler(std::function<void()> handler) { doubleClick_ = std::move(handler); }

  // ---- Drawing ----------------------------------------------------------------------
  // Builds the Qt chart from the state now; a control that is not visible
  // builds it when it is shown, painted or asked for (BuiltChart).
  void Refresh();
  // The chart as last built (built first when the state changed since).
  QChart* BuiltChart();
  // The chart as a vector picture that fits `size` pixels (what the old
  // control copied to the clipboard), from the state now: laid out at the
  // control's own size, as it stands on its form, and scaled down or up
  // to fit, centred. The control and the clipboard are left as they are.
  QPicture Picture(const QSize& size) const;
  // The scale an axis is drawn with: the fixed one, or for an automatic
  // axis one that takes in every value of the shown series.
  Axis drawnAxis(AxisId id) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static constexpr int kMaxSeries = 16;
  void changed() { stale_ = true; }
  void rebuild();  // the Qt chart from the state, now
  QChart* buildChart() const;
  std::size_t cell(int row, int column) const;
  std::vector<double> columnValues(int column) const;

  ChartType type_ = ChartType::XY2D;
  int rows_ = 0;
  int columns_ = 0;
  std::vector<double> data_;  // row-major, rows_ x columns_
  std::vector<QString> rowLabels_;
  std::vector<QString> columnLabels_;
  std::vector<Pen> pens_;
  std::vector<bool> hidden_;
  QString title_;
  double titleSize_ = 12;
  Axis x_, y_;
  Legend legend_;
  bool takesMouse_ = true;
  bool stale_ = true;
  std::function<void()> doubleClick_;
  QChartView* view_ = nullptr;
};

}  // namespace Charts
