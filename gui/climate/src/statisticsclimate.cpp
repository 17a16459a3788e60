/*
 * Shows the climate statistics of the current case in a modal dialog with two tabs: a grid of
 * twelve months by ten values, and an hourly grid for one month picked with a scroll bar.
 * Form_Load frames both grids first, then computes data_ once, and the fill methods and the scroll
 * bar handler read from that copy. If the site or the climate records are lacking, it stops early
 * and leaves the framed grids without values and the scroll bar disabled.
 */
#include "climate/statisticsclimate.h"

#include "climate/shadesite.h"
#include "foundation/dialogs.h"
#include "foundation/flexgrid.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/vbnum.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using FormWidgets::placeTwips;

// A number in the system's number format with the digits it needs (a zero
// before the separator of a value between -1 and 1).
QString localNumber(double value) {
  // The number text may start with the separator itself: with a comma as separator, ",5" becomes
  // "0,5" and "-,5" becomes "-0,5".
  std::string t = vb::NumberText(value, TORVE1::SystemDecimalSeparator());
  if (!t.empty() && t[0] == TORVE1::SystemDecimalSeparator()) t.insert(0, "0");
  if (t.size() > 1 && t[0] == '-' && t[1] == TORVE1::SystemDecimalSeparator()) t.insert(1, "0");
  return QString::fromStdString(t);
}

void align(FlexGrid& grid, int row, int col, Qt::Alignment alignment) {
  // A cell without an item is passed over, so the callers set a cell's text before they align it.
  if (QTableWidgetItem* item = grid.item(row, col)) item->setTextAlignment(alignment);
}

QLineEdit* greyBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setEnabled(false);
  FormWidgets::setBoxBackground(*box, QColor(224, 224, 224));
  QPalette palette = box->palette();
  // A disabled box would otherwise draw its text dimmed; black keeps the values readable while the
  // box takes no input.
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 0, 0));
  box->setPalette(palette);
  return box;
}

QLabel* label(QWidget* parent, const char* name) { return FormWidgets::makeLabel(*parent, name, QString()); }

// Column and row counts of a grid, its fixed part, and the widths: the
// first column 700 twips, the others 757.
void shapeGrid(FlexGrid& g, int cols, int rows, int fixedRows, int fixedCols) {
  g.setCols(cols);
  g.setRows(rows);
  g.setFixedRows(fixedRows);
  g.setFixedCols(fixedCols);
  g.setColWidth(0, 700);
  for (int c = 1; c < cols; ++c) g.setColWidth(c, 757);
}

// The empty first entry makes the index equal to the grid column. Entries 1 to 4, 5 to 6 and 7 to
// 10 belong to the three merged headings.
constexpr const char* kMonthlyLabels[] = {"", "To", "Ts", "IdH", "IN", "To", "Ts", "To", "Ts", "IdH", "IN"};

}  // namespace

StatisticsClimate::StatisticsClimate() {
  setObjectName(QStringLiteral("StatisticsClimate"));
  setModal(true);
  // Customizing the hints with only the title hint leaves the title bar without a close button.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  QFont formFont = font();
  formFont.setPointSizeF(8);
  setFont(formFont);

  LSite = placeTwips(label(this, "LSite"), 240, 180, 1200, 285);
  Tsite = placeTwips(greyBox(this, "Tsite"), 1440, 180, 2400, 285);
  LLat = placeTwips(label(this, "LLat"), 4080, 180, 1000, 285);
  TLat = placeTwips(greyBox(this, "TLat"), 5100, 180, 1000, 285);
  LLong = placeTwips(label(this, "LLong"), 6360, 180, 1000, 285);
  TLong = placeTwips(greyBox(this, "TLong"), 7380, 180, 1000, 285);
  for (QLineEdit* box : {TLat, TLong}) box->setAlignment(Qt::AlignRight);

  TabClimate = placeTwips(new QTabWidget(this), 120, 600, 8700, 5880);
  TabClimate->setObjectName(QStringLiteral("TabClimate"));
  auto* monthly = new QWidget;
  // Wide and high enough for every column and row without scrolling.
  GTab0 = placeTwips(new FlexGrid(monthly), 120, 240, 8310, 3480);
  GTab0->setObjectName(QStringLiteral("GTab0"));
  TabClimate->addTab(monthly, QString());
  auto* hourly = new QWidget;
  LMonth = placeTwips(label(hourly, "LMonth"), 120, 120, 1200, 255);
  HSMonth = placeTwips(new QScrollBar(Qt::Horizontal, hourly), 1320, 120, 2400, 255);
  HSMonth->setObjectName(QStringLiteral("HSMonth"));
  HSMonth->setSingleStep(1);
  HSMonth->setPageStep(1);
  // The bar starts at 0, below any month. When Form_Load later sets a range that begins at month 1
  // or higher, the value has to move, and that raises the change that fills the hourly grid.
  HSMonth->setRange(0, 0);
  GTab1 = placeTwips(new FlexGrid(hourly), 120, 480, 5580, 4800);
  GTab1->setObjectName(QStringLiteral("GTab1"));
  TabClimate->addTab(hourly, QString());
  // Fourteen rows of 240 twips take 3360 of the grid's 3480, so both scroll bars can be switched
  // off. Taller rows would cut off the last months.
  GTab0->verticalHeader()->setDefaultSectionSize(twipsToPixels(240));
  GTab0->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GTab0->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (FlexGrid* grid : {GTab0, GTab1}) {
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setShowGrid(true);
  }

  cbOk = placeTwips(FormWidgets::makeButton(*this, "cbOk", QStringLiteral("&OK")), 240, 6600, 1335, 375);
  cbHelp = placeTwips(FormWidgets::makeButton(*this, "cbHelp", QStringLiteral("&Hjälp")), 1680, 6600, 1335, 375);
  cbOrdlista = placeTwips(FormWidgets::makeButton(*this, "cbOrdlista", QStringLiteral("Ordlista")), 3120, 6600, 1335,
                          375);
  cbOk->setDefault(true);
  setFixedSize(twipsToPixels(8940), twipsToPixels(7140));

  connect(HSMonth, &QScrollBar::valueChanged, this, [this] { HSMonth_Change(); });
  connect(cbOk, &QPushButton::clicked, this, [this] { cbOk_Click(); });
  connect(cbHelp, &QPushButton::clicked, this, [this] { cbHelp_Click(); });
  connect(cbOrdlista, &QPushButton::clicked, this, [this] { cbOrdlista_Click(); });
}

void StatisticsClimate::frameMonthlyGrid() {
  FlexGrid& g = *GTab0;
  // Two heading rows plus twelve months, and the month column plus ten values. Month m therefore
  // stands in row m + 1, here and in showMonthlyValues.
  shapeGrid(g, 11, 14, 2, 1);
  g.setTextMatrix(1, 0, Shade::LookupText(198));
  align(g, 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
  for (int r = 2; r <= 13; ++r)
    for (int c = 0; c <= 10; ++c) {
      g.setTextMatrix(r, c, c == 0 ? QString::fromStdString(vb::Str(r - 1)) : QStringLiteral(" "));
      align(g, r, c, Qt::AlignCenter);
    }
  g.setTextMatrix(0, 1, Shade::LookupText(395));
  g.setTextMatrix(0, 5, Shade::LookupText(396));
  g.setTextMatrix(0, 7, Shade::LookupText(397));
  // Each heading stands over the columns it heads.
  g.MergeCells(0, 1, 1, 4);
  g.MergeCells(0, 5, 1, 2);
  g.MergeCells(0, 7, 1, 4);
  for (int c : {1, 5, 7}) align(g, 0, c, Qt::AlignCenter);
  for (int c = 1; c <= 10; ++c) g.setTextMatrix(1, c, QString::fromLatin1(kMonthlyLabels[c]));
}

void StatisticsClimate::frameHourlyGrid() {
  FlexGrid& g = *GTab1;
  // 745 rows are one heading plus 31 * 24 hours, the longest month. Month, day and hour are the
  // three fixed columns.
  shapeGrid(g, 7, 745, 1, 3);
  const QString heads[] = {Shade::LookupText(198), Shade::LookupText(228), Shade::LookupText(272), QStringLiteral("To"),
                           QStringLiteral("Ts"), QStringLiteral("IdH"), QStringLiteral("IN")};
  for (int c = 0; c < 7; ++c) {
    g.setTextMatrix(0, c, heads[c]);
    align(g, 0, c, Qt::AlignLeft | Qt::AlignVCenter);
  }
}

// Guards every use of the climate records: the file was found, its period is valid and it has
// lines. The site has its own found flag, so coordinates can be shown even when this is false.
bool StatisticsClimate::hasRecords() const { return data_.climateFound && data_.periodValid && !data_.lines.empty(); }

void StatisticsClimate::Form_Load() {
  Dialogs::SetTitle(*this, Shade::LookupText(398) + QStringLiteral(" ") + Shade::LookupText(399).toLower());
  LSite->setText(Shade::LookupText(117));
  LLat->setText(Shade::LookupText(118));
  LLong->setText(Shade::LookupText(119));
  TabClimate->setTabText(0, Shade::LookupText(392));
  TabClimate->setTabText(1, Shade::LookupText(393));
  LMonth->setText(Shade::LookupText(198));
  cbOk->setText(Shade::LookupText(246));
  cbHelp->setText(Shade::LookupText(13));
  cbOrdlista->setText(Shade::LookupText(247));
  frameMonthlyGrid();
  frameHourlyGrid();
  TabClimate->setCurrentIndex(0);

  // A problem is reported but does not end the loading, since the site data may still be usable.
  data_ = ClimateStats::Compute(TORVE1::CasePath);
  if (!data_.problem.empty())
    Dialogs::MsgBox(QString::fromStdString("The climate file is not read: " + data_.problem + "."), Dialogs::vbExclamation);
  const ClimateStats::SitePeriod& site = data_.site;
  if (!site.found) {
    HSMonth->setEnabled(false);
    return;
  }
  // The site name as the simple-mode site form shows it.
  if (ShadeSite* shown = ShadeSite::Loaded()) {
    Tsite->setText(shown->cbSite->currentText());
  } else {
    Tsite->setText(ShadeSite::Load().cbSite->currentText());
    ShadeSite::Unload();
  }
  TLong->setText(QString::fromStdString(Shade::FormatDecimal(site.longitude, "####0.00", "")));
  TLat->setText(QString::fromStdString(Shade::FormatDecimal(site.latitude, "####0.00", "")));

  if (!hasRecords()) {
    HSMonth->setEnabled(false);
    return;
  }
  showMonthlyValues();
  fillHours(site.firstMonth);
  // The scroll bar spans the period's months; moving its lower end to the
  // first month fills the table again as a change of its value does.
  const bool validRange = site.lastMonth >= site.firstMonth && site.lastMonth <= 12;
  HSMonth->setRange(site.firstMonth, validRange ? site.lastMonth : site.firstMonth);
  HSMonth->setEnabled(validRange);
}

void StatisticsClimate::showMonthlyValues() {
  const ClimateStats::MonthlyTable& t = data_.monthly;
  for (int m = 1; m <= 12; ++m)
    for (int c = 1; c <= 10; ++c) {
      const double v = t.values[static_cast<std::size_t>(m)][static_cast<std::size_t>(c)];
      // Columns up to MinTs are written as plain numbers, the later ones with one decimal.
      GTab0->setTextMatrix(m + 1, c,
                           QString::fromStdString(c <= ClimateStats::MinTs ? vb::Str(v)
                                                                            : Shade::FormatDecimal(v, "###.0", "")));
    }
}

// Writes the hours of one month below the heading row, stopping at whichever ends first, the hours
// or the grid. It does not resize the grid or clear rows beyond the last hour, so the row count
// has to suit the month beforehand.
void StatisticsClimate::fillHours(int month) {
  const std::vector<ClimateStats::HourRow> rows = ClimateStats::HourlyRows(data_, month);
  FlexGrid& g = *GTab1;
  for (std::size_t i = 0; i < rows.size() && static_cast<int>(i) + 1 < g.Rows(); ++i) {
    const int r = static_cast<int>(i) + 1;
    const ClimateStats::HourRow& row = rows[i];
    QString cells[7] = {QString::number(row.month), QString::number(row.day), QString::number(row.hour)};
    // An hour without values keeps four empty texts, which are still written below and so wipe out
    // what the previous month left in those cells.
    if (row.values) {
      cells[3] = localNumber(row.values->to);
      cells[4] = localNumber(row.values->ts);
      cells[5] = localNumber(row.values->idh);
      cells[6] = localNumber(row.values->in);
    }
    for (int c = 0; c < 7; ++c) {
      g.setTextMatrix(r, c, cells[c]);
      align(g, r, c, Qt::AlignCenter);
    }
  }
}

void StatisticsClimate::HSMonth_Change() {
  if (!hasRecords()) return;
  const int month = HSMonth->value();
  if (month < 1 || month > 12) return;
  // Resized before filling, because fillHours stops at the last row. Going from 28 days (673 rows)
  // to 31 (745 rows) would otherwise lose the last 72 hours.
  GTab1->setRows(1 + 24 * ClimateStats::DaysShown(data_, month));
  fillHours(month);
}

void StatisticsClimate::cbOk_Click() { Unload(); }

void StatisticsClimate::cbHelp_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12114);
}

void StatisticsClimate::cbOrdlista_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 11999);
}
