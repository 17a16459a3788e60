/*
 * Shows a one-page summary of the current case in a modal dialog and prints it, followed by an
 * energy page and pages of ticked diagrams. Open loads the form and SetupForm fills it block by
 * block, taking texts from briefly loaded input forms, from the case files and from the
 * calculation form that is still loaded. The order of the blocks matters: the window block reads
 * the ventilated-window state and leaves the lower edge of its rows for the button placement in
 * buildDiagramList. Labels are found by object name, and places are kept in twips. PrintOut_Click
 * sends the form itself and two further page dialogs to one FormPages object and stops at the
 * first page that fails.
 */
#include "calc/designsummary.h"

#include "calc/fdetailed.h"
#include "calc/fgvalue.h"
#include "calc/geometry.h"
#include "calc/outwall.h"
#include "chart/chartcontrol.h"
#include "climate/shadesite.h"
#include "foundation/dialogs.h"
#include "foundation/flexgrid.h"
#include "foundation/formprint.h"
#include "foundation/formwidgets.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/wsstate.h"
#include "model/surface.h"
#include "model/surfaceinput.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"
#include "run/runstatus.h"
#include "shading/frame.h"

#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPicture>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace fs = std::filesystem;

namespace {

// Text N with its first character as it stands and the rest in lower case.
QString capitalised(const QString& t) { return t.left(1) + t.mid(1).toLower(); }
// A text without a blank comes back whole here, while afterBlank gives an empty text for it.
QString beforeBlank(const QString& t) { return t.section(QLatin1Char(' '), 0, 0); }
QString afterBlank(const QString& t) {
  const qsizetype blank = t.indexOf(QLatin1Char(' '));
  return blank < 0 ? QString() : t.mid(blank + 1);
}
// A number as the user's locale writes it by default: the shortest form,
// with a zero before a leading decimal separator ("0.1", "-0.5").
QString localNumber(double value) {
  QString t = QString::fromStdString(vb::NumberText(value, TORVE1::SystemDecimalSeparator()));
  // The zero goes behind a minus sign: ".1" becomes "0.1" and "-.5" becomes "-0.5".
  const qsizetype first = t.startsWith(QLatin1Char('-')) ? 1 : 0;
  if (t.size() > first && !t[first].isDigit()) t.insert(first, QLatin1Char('0'));
  return t;
}
double numberIn(const QString& value) { return Shade::ParseDecimal(value.trimmed().toStdString()); }

// The label styles of the page.
enum Style : int {
  Caption = 0,
  Heading = 1,  // bold
  Value = 2,    // red on light grey
  // Looks like Value, but fitToText holds its right edge when it has a width.
  RightValue = 3,
  Plain = 4,    // a font of its own, set by the caller
};

// The hexadecimal forms hold blue, green and red from the high byte to the low one, the reverse of
// the QColor arguments: 80FFFF is red 255, green 255, blue 128.
const QColor kValueText(255, 0, 0);        // &H000000FF&
const QColor kValueBack(224, 224, 224);    // &H00E0E0E0&
const QColor kNameBack(255, 255, 128);     // &H0080FFFF&

// One line of a label in twips, as the labels of the page size themselves.
constexpr int kLineTwips = 195;

QFont sized(QFont font, double points, bool bold = false, bool italic = false) {
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

// The label that names the program at the top of every page.
void styleName(QLabel& l) {
  QFont f = sized(l.font(), 24, true, true);
  f.setFamily(QStringLiteral("Sans Serif"));
  l.setFont(f);
  l.setAlignment(Qt::AlignCenter);
  l.setFrameShape(QFrame::Box);
  // The Window colour of the palette is painted only when the label fills its own background.
  l.setAutoFillBackground(true);
  QPalette p = l.palette();
  p.setColor(QPalette::Window, kNameBack);
  l.setPalette(p);
}

// Copies caption, place and size of one label to another.
void copyLabel(const QLabel& from, QLabel& to) {
  // The font is not copied; the receiving label keeps the one it was built with.
  to.setText(from.text());
  DesignSummary::SetTwips(to, DesignSummary::Twips(from));
}

}  // namespace

// ---- Places in twips ------------------------------------------------------------

QRect DesignSummary::Twips(const QWidget& control) {
  // The place given to SetTwips is returned exactly. Reading it back from pixels would lose part
  // of it: at 15 twips a pixel, 8957 lies in pixel 597, which is only 8955. A control that was
  // never placed in twips is converted from its pixels.
  const QVariant kept = control.property("twips");
  if (kept.isValid()) return kept.toRect();
  const QRect g = control.geometry();
  return {pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(g.width()), pixelsToTwips(g.height())};
}

// The property and the real place must change together. A control moved by setGeometry alone would
// still report its old place through Twips.
void DesignSummary::SetTwips(QWidget& control, const QRect& twips) {
  control.setProperty("twips", twips);
  FormWidgets::placeTwips(control, twips.x(), twips.y(), twips.width(), twips.height());
}

namespace {

// A label that sizes itself to its text, one line high, keeping its left
// edge. A right-aligned value keeps the right edge of its described width
// instead (the numbers of a block line up), growing to the left only as far
// as its text needs, so that it never covers the caption before it.
void fitToText(QLabel& l) {
  // A wrapping label needs more than one line, so it keeps the size it was given.
  if (l.wordWrap()) return;
  QRect t = DesignSummary::Twips(l);
  // A label without this property gives 0, which means that it has no least width.
  const int minimum = l.property("minimumTwips").toInt();
  const int needed = pixelsToTwips(l.fontMetrics().horizontalAdvance(l.text()) + 4);
  // G_d_1 starts at 1575 with a width of 600, so its right edge is 2175. A text needing 450 moves
  // the left edge to 1725 and still ends at 2175; one needing 750 stays at 1575 and runs on to
  // 2325.
  if (minimum > 0 && (l.alignment() & Qt::AlignRight)) {
    // The described left edge is noted at the first fit, because each fit moves the label.
    // Starting from the moved edge, repeated fits would push the value further to the right.
    if (!l.property("anchorLeft").isValid()) l.setProperty("anchorLeft", t.left());
    const int anchor = l.property("anchorLeft").toInt();
    t.moveLeft(anchor + std::max(0, minimum - needed));
    t.setWidth(needed);
  } else {
    t.setWidth(std::max(minimum, needed));
  }
  t.setHeight(kLineTwips);
  DesignSummary::SetTwips(l, t);
}

}  // namespace

// ---- The form ---------------------------------------------------------------------

DesignSummary::DesignSummary() {
  setObjectName(QStringLiteral("DesignSummary"));
  // CustomizeWindowHint drops the default window buttons, leaving a plain title bar.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  // Set before the first label is added, since add derives its bold font from the form's font.
  setFont(sized(font(), 8.25));

  // Header.
  CorvaneName = add("CorvaneName", 240, 120, 2295, 735, Plain);
  styleName(*CorvaneName);
  // Wide enough for the longest heading of both languages.
  Main_heading = add("Main_heading", 2640, 120, 7455, 375, Plain);
  Main_heading->setFont(sized(font(), 13.5, true));
  Daten = add("Daten", 2640, 480, 5895, 255, Heading);
  Sida = add("Sida", 2640, 720, 1455, 255, Heading);
  Ds_l_0 = add("Ds_l_0", 240, 1320, 3135, 255, Plain);
  Ds_l_0->setFont(sized(font(), 12, true));
  add("Label1", 1815, 1920, 300, kLineTwips, Caption)->setText(QStringLiteral("cm"));
  add("Label2", 1815, 3960, 300, kLineTwips, Caption)->setText(QStringLiteral("cm"));

  // Room.
  add("G_heading", 240, 1680, 0, 0, Heading);
  // The six lines stand 240 twips apart, from 2160 to 3360. readInputForms builds the same names
  // to find these labels, so a change of pattern has to be made in both places.
  for (int k = 1; k <= 6; ++k) {
    const int top = 2160 + 240 * (k - 1);
    add(QStringLiteral("G_l_%1").arg(k).toLatin1().constData(), 240, top, 0, 0, Caption);
    value(QStringLiteral("G_d_%1").arg(k).toLatin1().constData(), 1575, top, true, 600);
  }
  // The captions and values of the blocks: name, left, top, style and, of
  // a right-aligned value, the width whose right edge it keeps.
  struct Placed {
    const char* name;
    int left, top, style, width;
  };
  // The name is the key by which the filling methods find a label. Eb_d_5 and Eb_d_6 share a line
  // and the right edge 6960 (5280 + 1680 and 6000 + 960), as do Eb_d_8 and Eb_d_9; fillEnergyBlock
  // shows one of each pair.
  constexpr Placed placed[] = {
      // Window recess and frame.
      {"We_heading", 240, 3720, Heading, 0},
      {"We_l_1", 240, 4200, Caption, 0},
      {"We_d_1", 1440, 4200, RightValue, 735},
      {"We_l_2", 240, 4440, Caption, 0},
      {"We_d_2", 1440, 4440, RightValue, 735},
      // Site.
      {"SS_heading", 240, 4800, Heading, 0},
      {"SS_l_2", 240, 5040, Caption, 0},
      {"SS_d_2", 1965, 5040, RightValue, 1800},
      {"SS_l_1", 240, 5280, Caption, 0},
      {"SS_d_1", 1965, 5280, RightValue, 1800},
      {"SS_l_3", 240, 5520, Caption, 0},
      {"SS_d_3", 1965, 5520, RightValue, 1800},
      // Walls.
      {"Ew_heading", 240, 5880, Heading, 0},
      {"Ew_l_4", 240, 6300, Caption, 0},
      {"Ew_d_1", 1920, 6360, RightValue, 540},
      {"Ew_d_2", 3000, 6360, RightValue, 660},
      {"Ew_l_5", 240, 6550, Caption, 0},
      {"Ew_d_3", 1920, 6600, RightValue, 540},
      {"Ew_l_6", 240, 6800, Caption, 0},
      {"Ew_d_4", 1920, 6840, RightValue, 540},
      // Shading.
      {"Sh_heading", 3960, 1680, Heading, 0},
      {"Sh_l_1", 3960, 1920, Caption, 0},
      {"Sh_d_1", 4200, 2160, Value, 0},
      {"Sh_l_2", 3960, 2400, Caption, 0},
      {"Sh_d_2", 4200, 2640, Value, 0},
      // Energy calculation.
      {"Eb_heading", 3960, 3000, Heading, 0},
      {"Eb_l_0", 3960, 3240, Caption, 0},
      {"Eb_d_0_1", 4920, 3240, Value, 0},
      {"Eb_l_1", 3960, 3480, Caption, 0},
      {"Eb_l_2", 4080, 3720, Caption, 0},
      {"Eb_d_1", 4680, 3720, Value, 0},
      {"Eb_l_22", 5400, 3720, Caption, 0},
      {"Eb_d_12", 5880, 3720, Value, 0},
      {"Eb_l_3", 4080, 3960, Caption, 0},
      {"Eb_d_2", 4680, 3960, Value, 0},
      {"Eb_l_32", 5400, 3960, Caption, 0},
      {"Eb_d_22", 5880, 3960, Value, 0},
      {"Eb_l_4", 3960, 4200, Caption, 0},
      {"Eb_d_3", 6000, 4200, RightValue, 960},
      {"Eb_l_5", 3960, 4440, Caption, 0},
      {"Eb_d_4", 6000, 4440, RightValue, 960},
      {"Eb_l_6", 3960, 4680, Caption, 0},
      {"Eb_l_7", 4080, 4920, Caption, 0},
      {"Eb_d_5", 5280, 4920, RightValue, 1680},
      {"Eb_d_6", 6000, 4920, RightValue, 960},
      {"Eb_l_8", 4080, 5160, Caption, 0},
      {"Eb_d_7", 6000, 5160, RightValue, 960},
      {"Eb_l_9", 3960, 5400, Caption, 0},
      {"Eb_l_10", 4080, 5640, Caption, 0},
      {"Eb_d_8", 5280, 5640, RightValue, 1680},
      {"Eb_d_9", 6000, 5640, RightValue, 960},
      {"Eb_l_11", 4080, 5880, Caption, 0},
      {"Eb_d_10", 6000, 5880, RightValue, 960},
      {"Eb_l_12", 3960, 6120, Caption, 0},
      {"Eb_d_11", 6000, 6120, RightValue, 960},
      {"Label4", 3960, 6360, Caption, 0},
      {"Label5", 5640, 6360, RightValue, 855},
  };
  for (const Placed& p : placed) {
    // Values go through value, which records the least width before fitting. The other labels are
    // added with width 0 and so size themselves when their caption arrives.
    if (p.style == Value || p.style == RightValue)
      value(p.name, p.left, p.top, p.style == RightValue, p.width);
    else
      add(p.name, p.left, p.top, 0, 0, p.style);
  }
  // The column titles of the walls block.
  add("Ew_l_1", 960, 6100, 1500, kLineTwips, Caption)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The two titles have fixed widths so that they end with the values below them: 960 + 1500
  // equals 1920 + 540, and 2760 + 900 equals 3000 + 660.
  add("Ew_l_3", 2760, 6100, 900, kLineTwips, Caption)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Window.
  add("Wi_heading", 240, 7080, 0, 0, Heading);
  struct WindowRow {
    int row, left, top;
  };
  // Listed from top to bottom, not by row number: rows 7 and 6 stand below 9. The places of rows
  // 10 to 12 are starting values, which LayoutWindowRows replaces when it shows those rows.
  constexpr WindowRow windowRows[] = {{1, 240, 7320}, {2, 240, 7560}, {3, 360, 7800}, {4, 360, 8040},
                                      {5, 360, 8280}, {8, 240, 8520}, {9, 360, 8760}, {7, 360, 9000},
                                      {6, 360, 9240}, {10, 240, 9700}, {11, 360, 10170}, {12, 360, 10390}};
  for (const WindowRow& r : windowRows) {
    QLabel* caption = add(QStringLiteral("Wi_l_%1").arg(r.row).toLatin1().constData(), r.left, r.top, 0, 0, Caption);
    // The captions of rows 6 and 10 run over two lines, so they get a fixed size here and
    // fitToText leaves them alone.
    if (r.row == 6 || r.row == 10) {
      caption->setWordWrap(true);
      caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      SetTwips(*caption, {r.left, r.top, r.row == 6 ? 2535 : 2505, r.row == 6 ? 435 : 400});
    }
    value(QStringLiteral("Wi_d_%1").arg(r.row).toLatin1().constData(), 3120, r.top);
  }

  // The diagram list and the buttons.
  ExistDiagrams = add("ExistDiagrams", 7200, 7800, 0, 0, Heading);
  Diagrams = new FlexGrid(this);
  Diagrams->setObjectName(QStringLiteral("Diagrams"));
  Diagrams->setFixedCols(0);
  Diagrams->setFixedRows(1);
  Diagrams->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Diagrams->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Diagrams->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Rows of 255 twips; buildDiagramList measures the real row height again to size the list.
  Diagrams->verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
  Diagrams->horizontalHeader()->setMinimumSectionSize(1);
  SetTwips(*Diagrams, {7200, 8040, 3300, 510});
  connect(Diagrams, &QTableWidget::cellClicked, this, [this](int row, int col) {
    // Diagrams_Click reads the current row and column, so both are set from the clicked cell
    // before it runs.
    Diagrams->setRow(row);
    Diagrams->setCol(col);
    Diagrams_Click();
  });
  Ok = FormWidgets::makeButton(*this, "Ok", QStringLiteral("OK"));
  PrintOut = FormWidgets::makeButton(*this, "PrintOut", QStringLiteral("Skriv ut"));
  SetTwips(*Ok, {9765, 8700, 735, 375});
  SetTwips(*PrintOut, {8957, 8700, 735, 375});
  connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
  connect(PrintOut, &QPushButton::clicked, this, [this] { PrintOut_Click(); });

  // These two belong to the printed page; PreparePageOne fills and shows them.
  Daten->setVisible(false);
  Sida->setVisible(false);
  resize(twipsToPixels(10335), twipsToPixels(11370));
}

// Creates a label owned by the form. A width of 0 marks it as sizing itself: it starts 15 twips
// wide and setCaption fits it to its text. A height of 0 means one line.
QLabel* DesignSummary::add(const char* name, int left, int top, int width, int height, int style) {
  auto* l = new QLabel(this);
  l->setObjectName(QString::fromLatin1(name));
  l->setProperty("autosize", width == 0);
  if (style == Heading) l->setFont(sized(font(), 8.25, true));
  if (style == Value || style == RightValue) {
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kValueText);
    p.setColor(QPalette::Window, kValueBack);
    l->setPalette(p);
    l->setAlignment((style == RightValue ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  } else {
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  SetTwips(*l, {left, top, width == 0 ? 15 : width, height == 0 ? kLineTwips : height});
  return l;
}

QLabel* DesignSummary::value(const char* name, int left, int top, bool right, int width) {
  QLabel* l = add(name, left, top, 0, 0, right ? RightValue : Value);
  // Must be set before the fit, which reads it to choose between holding the right edge and
  // growing from the left.
  l->setProperty("minimumTwips", width);
  fitToText(*l);
  return l;
}

// Gives null for an unknown name. setCaption checks for that, while several callers use the result
// directly, so the names they pass must exist.
QLabel* DesignSummary::Item(const QString& name) const { return findChild<QLabel*>(name); }

void DesignSummary::setCaption(const char* name, const QString& caption) {
  QLabel* l = Item(QString::fromLatin1(name));
  if (!l) return;
  l->setText(caption);
  // A label with a fixed width, such as a wall column title, gets its new text but keeps its size.
  if (l->property("autosize").toBool() || l->property("minimumTwips").isValid()) fitToText(*l);
}

void DesignSummary::setValue(const char* name, const QString& value) { setCaption(name, value); }

void DesignSummary::Form_Load() { PrintOut->setText(Shade::LookupText(181)); }

void DesignSummary::Ok_Click() { Unload(); }

// ---- The case's window-system state ---------------------------------------------------

void DesignSummary::FindInWSSTATE() {
  DesignSummary& form = Load();
  // -1 stands for "no such line read". fillShadingBlock compares the layer with 3 and the gap flag
  // with 0, so a case without a line of kind 53 is worded like one with a flag other than 0.
  form.lastDeviceLayer_ = -1;
  form.ventilatedGapFlag_ = -1;
  // Read afresh for every case: a case without a ventilated window never
  // shows the rows of one read before.
  ShadeDefs::VentilatedFacade = 0;
  // Rows 3 to 12 are cleared before the file is looked for, so a missing or unreadable file leaves
  // them empty. Rows 1 and 2 are filled by fillWindowBlock.
  for (int k = 3; k <= 12; ++k) form.setValue(QStringLiteral("Wi_d_%1").arg(k).toLatin1().constData(), QString());
  const std::optional<fs::path> file = platform::resolve(fs::path(TORVE1::CasePath) / "WSSTATE.Dat");
  if (!file) return;
  const std::optional<std::string> contents = platform::readFile(*file);
  if (!contents) return;
  auto number = [](const std::string& field) { return TORVE1::SafeVal(TORVE1::Trim(field)).value_or(0.0); };
  auto whole = [&number](const std::string& field) {
    const double v = number(field);
    // Numbers of 32768 or more in size, and NaN or infinity, count as 0: a field of 40000 gives 0.
    return std::isfinite(v) && std::fabs(v) < 32768 ? static_cast<int>(vb::CInt(v)) : 0;
  };
  for (const std::string& raw : platform::splitLines(*contents)) {
    const std::string line = TORVE1::Trim(raw);
    const std::vector<std::string> fields = TORVE1::SplitFields(line, ',');
    switch (WSState::KindOf(line)) {
      case 2:
        // Each device line overwrites this, so the layer of the last one in the file remains.
        form.lastDeviceLayer_ = whole(TORVE1::FieldAt(fields, 2));
        break;
      case 53:
        form.ventilatedGapFlag_ = whole(TORVE1::FieldAt(fields, 1));
        break;
      case 54: {
        ShadeDefs::VentilatedFacade = whole(TORVE1::FieldAt(fields, 1));
        // A zero in the third field switches the ventilated window off, whatever the second field
        // says.
        if (whole(TORVE1::FieldAt(fields, 2)) == 0) ShadeDefs::VentilatedFacade = 0;
        // Fields 4 to 12 one each; field 13 is what follows field 12.
        for (std::size_t f = 4; f <= 13; ++f) {
          // Here f counts the fields from 1 and FieldAt from 0. Field 4 is FieldAt 3 and fills
          // Wi_d_3; field 13 fills Wi_d_12.
          std::string field = TORVE1::FieldAt(fields, f - 1);
          if (f == 13) {
            std::string rest;
            // Joins the fields from index 12 onwards with their commas again, as a record may hold
            // more than 13 of them; the number is then taken from that text.
            for (std::size_t k = 12; k < fields.size(); ++k) rest += (k > 12 ? "," : "") + fields[k];
            field = rest;
          }
          form.setValue(QStringLiteral("Wi_d_%1").arg(f - 1).toLatin1().constData(), localNumber(number(field)));
        }
        break;
      }
      default:
        break;
    }
  }
}

// Gives the ventilation suffix for the exterior device. The first line with device kind 7 in layer
// 1 decides: its field 13, which GetWSSTATE stores as shutterVentilated, must be above 0. Without
// a file, such a line or a positive flag the suffix is empty, so the caller can append it
// unconditionally.
QString DesignSummary::VentilatedShutter() const {
  const std::optional<fs::path> file = platform::resolve(fs::path(TORVE1::CasePath) / "WSSTATE.Dat");
  if (!file) return {};
  const std::optional<std::string> contents = platform::readFile(*file);
  if (!contents) return {};
  for (const std::string& raw : platform::splitLines(*contents)) {
    const std::string line = TORVE1::Trim(raw);
    if (WSState::KindOf(line) != 2) continue;
    const std::vector<std::string> fields = TORVE1::SplitFields(line, ',');
    // Counts from 1, so field(2) is the second entry, the one after the line kind.
    auto field = [&fields](std::size_t n) { return TORVE1::SafeVal(TORVE1::Trim(TORVE1::FieldAt(fields, n - 1))); };
    if (field(2).value_or(0) != 7 || field(3).value_or(0) != 1) continue;
    if (field(13).value_or(0) > 0) return QStringLiteral(", ") + Shade::LookupText(506).left(10).toLower();
    return {};
  }
  return {};
}

// ---- Filling the page -------------------------------------------------------------

void DesignSummary::SetupForm(int diagramRows) {
  // 1.
  CorvaneName->setText(QStringLiteral("Corvane"));
  Daten->setVisible(false);
  Sida->setVisible(false);
  Dialogs::SetTitle(*this, Shade::LookupText(420));
  Ds_l_0->setText(Shade::LookupText(418));
  // 2-5.
  readInputForms();
  // 6-11.
  fillWindowBlock();
  // 12.
  fillShadingBlock();
  // 13, 14.
  fillEnergyBlock();
  // 15.
  buildDiagramList(diagramRows);
  // Comes after buildDiagramList, which gives the form its final size.
  TORVE1::PlaceFormAt(*this, 60, 540);
}

void DesignSummary::Open(int pageOffset, int diagramRows) {
  // Printing adds the diagram pages to this number: an offset of 2 and three ticked diagrams give
  // 2 + 2 = 4 pages in the page labels.
  ShadeDefs::SummaryPageOffset = pageOffset;
  DesignSummary& summary = Load();
  summary.SetupForm(diagramRows);
  Dialogs::ShowModal(summary);
  // Ok_Click may already have unloaded the form while it was shown. Just the address is compared
  // here, so the reference is not followed after the form has gone.
  if (Loaded() == &summary) Unload();
}

void DesignSummary::readInputForms() {
  // The room from the quick-room form.
  setCaption("G_heading", capitalised(Shade::LookupText(32)) + QStringLiteral(" - ") + Shade::LookupText(19).toLower());
  {
    // The quick-room form reads SURFACE.INP itself and tells what reading it
    // had to say only while no element form is loaded; the element form
    // loaded here serves the frame form next, so a damaged file is told once.
    if (!Surface::IsLoaded()) Surface::Load();
    Geometry& g = Geometry::Load();
    // Label1 is not in the order of the boxes: the first box takes label 0, the second label 7 and
    // the sixth label 3.
    const std::array<int, 6> labels = {0, 7, 6, 5, 4, 3};
    const std::array<QLineEdit*, 6> boxes = g.Boxes();
    for (int k = 0; k < 6; ++k) {
      const auto i = static_cast<std::size_t>(k);
      setCaption(QStringLiteral("G_l_%1").arg(k + 1).toLatin1().constData(),
                 g.Label1[static_cast<std::size_t>(labels[i])]->text());
      setValue(QStringLiteral("G_d_%1").arg(k + 1).toLatin1().constData(), boxes[i]->text());
    }
    Geometry::Unload();
  }
  // The window recess and the frame.
  setCaption("We_heading", capitalised(Shade::LookupText(32)) + QStringLiteral(" - ") + Shade::LookupText(20).toLower());
  {
    Frame& f = Frame::Load();
    setCaption("We_l_1", f.Label1[0]->text());
    setValue("We_d_1", f.box_g->text());
    setCaption("We_l_2", f.Label1[7]->text());
    setValue("We_d_2", f.box_h->text());
    Frame::Unload();
  }
  // The site.
  setCaption("SS_heading", capitalised(Shade::LookupText(32)) + QStringLiteral(" - ") + Shade::LookupText(21).toLower());
  {
    // A site form left loaded could show something other than the case's stored site, so it is
    // dropped and read afresh.
    if (ShadeSite::IsLoaded()) ShadeSite::Unload();
    ShadeSite& s = ShadeSite::Load();
    setCaption("SS_l_2", s.Label3->text().toLower());
    setValue("SS_d_2", s.cbSite->currentText());
    setCaption("SS_l_1", Shade::LookupText(174).toLower());
    setValue("SS_d_1", s.Angle->text());
    setCaption("SS_l_3", s.Po_l_1->text().toLower());
    setValue("SS_d_3", s.Po_m_1->text());
    ShadeSite::Unload();
  }
  // The walls.
  setCaption("Ew_heading", capitalised(Shade::LookupText(32)) + QStringLiteral(" - ") + Shade::LookupText(22).toLower());
  {
    OutWall& w = OutWall::Load();
    // Words a surface by its checked button: the first one gives text 121, the second text 453,
    // and neither gives text 122. Null buttons count as unchecked, and only the first word of the
    // text is used.
    auto word = [](const QRadioButton* light, const QRadioButton* medium) {
      if (light && light->isChecked()) return beforeBlank(Shade::LookupText(121));
      if (medium && medium->isChecked()) return beforeBlank(Shade::LookupText(453));
      return beforeBlank(Shade::LookupText(122));
    };
    setCaption("Ew_l_1", afterBlank(Shade::LookupText(121)));
    setCaption("Ew_l_3", Shade::LookupText(123));
    setCaption("Ew_l_4", Shade::LookupText(22).toLower());
    // The button pairs of the three surfaces follow no index sequence, so they have to be passed
    // one by one and not worked out from a row number.
    setValue("Ew_d_1", word(w.rbLight[0], w.rbmean[3]));
    setValue("Ew_d_2", w.mebUval->text());
    setCaption("Ew_l_5", Shade::LookupText(124).toLower());
    setValue("Ew_d_3", word(w.rbLight[1], w.rbLight[3]));
    setCaption("Ew_l_6", Shade::LookupText(452).toLower());
    setValue("Ew_d_4", word(w.rbLight[4], w.rbLight[2]));
    OutWall::Unload();
  }
}

void DesignSummary::fillWindowBlock() {
  // 6-9.
  FindInWSSTATE();
  setCaption("Wi_heading", capitalised(Shade::LookupText(33)) + QStringLiteral(" - ") + Shade::LookupText(23).toLower());
  // Read after FindInWSSTATE, which sets this shared value anew from the case file.
  const int ventilated = ShadeDefs::VentilatedFacade;
  if (ventilated != 0) {
    setCaption("Wi_l_1", Shade::LookupText(455));
  } else {
    // Cuts two characters off the end of text 128 in language 1 and one in the others, so the cut
    // depends on how that text ends.
    const QString types = Shade::LookupText(128);
    setCaption("Wi_l_1", types.left(types.size() - (TORVE1::LanguageIndex == 1 ? 2 : 1)));
  }
  setCaption("Wi_l_2", Shade::LookupText(459));
  setValue("Wi_d_2", QString::number(ventilated));
  // 10: the window type of the element "Window".
  {
    SurfaceInput::Editor s = SurfaceInput::EditCurrentCase();
    const int element = s.ElementContaining("Window");
    if (element == 0) {
      setValue("Wi_d_1", QStringLiteral("Not found"));
    } else {
      // The element selected, then clicked once more, as the list shows it.
      if (s.Current() != element) s.Select(element);
      s.Click(s.Current());
      // The row counts from 1 and the list from 0. A row outside the list gives an empty entry and
      // so an empty value.
      const int row = s.Shown().mainWindowRow;
      const auto& windows = s.Libraries().windows;
      const QString entry =
          row >= 1 && row <= static_cast<int>(windows.size()) ? platform::fromCp1252(windows[static_cast<std::size_t>(row - 1)]) : QString();
      // An entry such as "5|Clear" shows "Clear"; one without a bar shows nothing.
      const qsizetype bar = entry.indexOf(QLatin1Char('|'));
      setValue("Wi_d_1", bar < 0 ? QString() : entry.mid(bar + 1).trimmed());
    }
  }
  // 11: the captions, the rows placed, then the on/off values as words.
  const int captions[12] = {0, 0, 0, 456, 457, 458, 519, 522, 520, 521, 523, 524};
  // The table is indexed by row number, its first three places are unused and it ends at row 11;
  // row 12 gets its caption separately below.
  for (int row = 3; row <= 11; ++row)
    setCaption(QStringLiteral("Wi_l_%1").arg(row).toLatin1().constData(), Shade::LookupText(captions[row]));
  setCaption("Wi_l_12", Shade::LookupText(525));
  // Must run before showOnOffWords: the layout compares the values of rows 8 and 10 as numbers,
  // and that call replaces them with words.
  LayoutWindowRows();
  showOnOffWords();
}

// Replaces the numbers of rows 6, 8 and 10 with words: 1 takes the first four characters of text
// 338, any other number the next four. The rows must hold numbers when it is called, so it runs
// once after each FindInWSSTATE and not twice in a row.
void DesignSummary::showOnOffWords() {
  const QString yesNo = Shade::LookupText(338);
  for (const char* name : {"Wi_d_6", "Wi_d_8", "Wi_d_10"}) {
    QLabel* l = Item(QString::fromLatin1(name));
    setValue(name, numberIn(l->text()) == 1 ? yesNo.mid(0, 4) : yesNo.mid(4, 4));
  }
}

// Hides rows 2 to 12 and shows again those the case needs, closing the gap left by hidden rows.
// Row 8 governs rows 9, 7 and 6, and row 10 governs rows 11 and 12.
void DesignSummary::LayoutWindowRows() {
  auto caption = [this](int row) { return Item(QStringLiteral("Wi_l_%1").arg(row)); };
  auto valueOf = [this](int row) { return Item(QStringLiteral("Wi_d_%1").arg(row)); };
  auto show = [&](std::initializer_list<int> rows, bool shown) {
    for (int row : rows) {
      caption(row)->setVisible(shown);
      valueOf(row)->setVisible(shown);
    }
  };
  // Moves the caption and the value together and keeps their left edges and sizes.
  auto moveRow = [&](int row, int top) {
    for (QLabel* l : {caption(row), valueOf(row)}) {
      QRect t = Twips(*l);
      t.moveTop(top);
      SetTwips(*l, t);
    }
  };
  auto below = [](const QWidget& w) {
    const QRect t = Twips(w);
    // Leaves a twentieth of the height as a gap: a label at 8520 that is 195 high gives 8520 +
    // 204.75, rounded to 8725.
    return static_cast<int>(vb::Round(1.05 * t.height() + t.top(), 0));
  };
  // 1, 2.
  show({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false);
  if (ShadeDefs::VentilatedFacade <= 0) return;
  // 3, 4.
  show({2, 3, 4, 5, 8, 10}, true);
  const QWidget* last = valueOf(8);
  if (numberIn(valueOf(8)->text()) > 0) {
    show({9, 7, 6}, true);
    // Row 6 is measured by its caption, which is two lines high, while its value has one. From
    // 9240 with height 435 the next row starts at 9697.
    last = caption(6);
  }
  // 5.
  moveRow(10, below(*last));
  // 6.
  last = valueOf(10);
  if (numberIn(valueOf(10)->text()) > 0) {
    show({11, 12}, true);
    // Measured from captions because that of row 10 is 400 high. With row 10 at 9697, row 11 goes
    // to 10117 and row 12 to 10322, and the block ends at 10527.
    moveRow(11, below(*caption(10)));
    moveRow(12, below(*caption(11)));
    last = caption(12);
  }
  // 7.
  windowRowsBottom_ = below(*last);
}

void DesignSummary::fillShadingBlock() {
  setCaption("Sh_heading", Shade::LookupText(176));
  const int mode = TORVE1::CalculationMode;
  QLabel* exteriorCaption = nullptr;
  QLabel* innerCaption = nullptr;
  QString exterior, inner;
  // The two calculation forms keep the exterior and inner device at different indexes, so each
  // branch picks its own. The pointers stay null when the form for this mode is not loaded.
  if (mode == 2) {
    if (F_Detailed* d = F_Detailed::Loaded()) {
      exteriorCaption = d->ToutShd[0];
      innerCaption = d->ToutShd[1];
      exterior = d->OutShd[4]->toPlainText();
      inner = d->OutShd[2]->toPlainText();
    }
  } else if (mode == 1) {
    if (F_Gvalue* g = F_Gvalue::Loaded()) {
      exteriorCaption = g->ToutShd[4];
      innerCaption = g->ToutShd[0];
      exterior = g->OutShd[4]->toPlainText();
      inner = g->OutShd[1]->toPlainText();
    }
  }
  // Without a calculation form there is nothing to copy, and the block keeps just its heading.
  if (!exteriorCaption || !innerCaption) return;
  setCaption("Sh_l_1", exteriorCaption->text().trimmed());
  setCaption("Sh_l_2", innerCaption->text().trimmed());
  QLabel* first = Item(QStringLiteral("Sh_d_1"));
  QLabel* second = Item(QStringLiteral("Sh_d_2"));
  // An empty device text hides the value, while the caption set above stays. With a device, the
  // caption's tool tip is joined on without a separator, so it has to bring its own leading blank.
  if (!exterior.isEmpty()) {
    setValue("Sh_d_1", exterior.trimmed() + VentilatedShutter());
    setCaption("Sh_l_1", exteriorCaption->text().trimmed() + exteriorCaption->toolTip());
    first->setVisible(true);
  } else {
    first->setVisible(false);
  }
  if (!inner.isEmpty()) {
    // The fresh read fills the window rows again with their numbers: the
    // on/off rows get their words back.
    FindInWSSTATE();
    showOnOffWords();
    QString suffix;
    // The gap wording is added for a last device in layer 3 only: a flag of 0 takes text 450, any
    // other value, including the -1 for "not read", takes text 448.
    if (lastDeviceLayer_ == 3)
      suffix = QStringLiteral(" - ") + Shade::LookupText(ventilatedGapFlag_ != 0 ? 448 : 450).trimmed().toLower();
    setValue("Sh_d_2", inner.trimmed() + suffix);
    setCaption("Sh_l_2", innerCaption->text().trimmed() + innerCaption->toolTip());
    second->setVisible(true);
  } else {
    second->setVisible(false);
  }
}

void DesignSummary::fillEnergyBlock() {
  // Null in any mode but 2, and also in mode 2 when the detailed form is not loaded. Both cases
  // get the g-value headings and no energy block.
  F_Detailed* d = TORVE1::CalculationMode == 2 ? F_Detailed::Loaded() : nullptr;
  if (!d) {
    Main_heading->setText(Shade::LookupText(35) + QStringLiteral(" - ") + Shade::LookupText(30));
    HideEnergyBlock();
    setCaption("ExistDiagrams", Shade::LookupText(35) + QStringLiteral(" - ") + Shade::LookupText(30));
    return;
  }
  const QString heading = Shade::LookupText(35) + QStringLiteral(" - ") + Shade::LookupText(31);
  Main_heading->setText(heading);
  setCaption("Eb_heading", heading);
  setCaption("Eb_l_0", d->Reglering->text());
  // The schedule name stands beside the control caption whenever the
  // control button is there; a hidden name label means no active schedule
  // (it may still hold the name of one switched off), so nothing is named.
  setValue("Eb_d_0_1", d->SchdName2->isHidden() ? QString() : d->SchdName2->text());
  // isHidden tells whether the control itself was hidden. isVisible would also be false while its
  // form is off the screen.
  Item(QStringLiteral("Eb_d_0_1"))->setVisible(!d->Reglering->isHidden());
  setCaption("Eb_l_1", d->Caption(QStringLiteral("Label1(13)")) + QStringLiteral(" : "));
  const QString cool = d->Caption(QStringLiteral("Label1(14)")), heat = d->Caption(QStringLiteral("Label4"));
  // The same two captions stand before both columns; the second column takes its values from the
  // boxes ending in H_N.
  setCaption("Eb_l_2", cool);
  setCaption("Eb_l_22", cool);
  setValue("Eb_d_1", d->WithUnit(d->mbCoolTemp));
  setValue("Eb_d_12", d->WithUnit(d->mbCoolTempH_N));
  setCaption("Eb_l_3", heat);
  setCaption("Eb_l_32", heat);
  setValue("Eb_d_2", d->WithUnit(d->mbHeatTemp));
  setValue("Eb_d_22", d->WithUnit(d->mbHeatTempH_N));
  setCaption("Eb_l_4", d->Caption(QStringLiteral("Label1(2)")));
  setValue("Eb_d_3", d->WithUnit(d->mbInLoad));
  setCaption("Eb_l_5", d->Caption(QStringLiteral("IntLH")));
  setValue("Eb_d_4", d->WithUnit(d->mbInLoadN));
  // Adds the day window to the caption: boxes holding 8 and 17 give "(8 - 17)" after it.
  setCaption("Eb_l_6", d->Caption(QStringLiteral("TFVFT(0)")) + QStringLiteral(" (") + d->mbDayTimeSt->text().trimmed() +
                           QStringLiteral(" - ") + d->mbDayTimeSl->text().trimmed() + QStringLiteral(")"));
  // Of each supply temperature, the set temperature while its box is shown
  // on the form, the choice of the combo otherwise.
  auto supply = [&](const char* caption, const QString& captionText, QComboBox* combo, QLineEdit* box,
                    const char* comboValue, const char* boxValue) {
    setCaption(caption, captionText);
    // Both labels are filled but they share one line, so exactly one of them is shown; showing
    // both would print one over the other.
    const bool set = !box->isHidden();
    setValue(comboValue, combo->currentText());
    setValue(boxValue, d->WithUnit(box));
    Item(QString::fromLatin1(comboValue))->setVisible(!set);
    Item(QString::fromLatin1(boxValue))->setVisible(set);
  };
  supply("Eb_l_7", d->Caption(QStringLiteral("TFVT(12)")), d->cmbTempDay, d->FVT1, "Eb_d_5", "Eb_d_6");
  setCaption("Eb_l_8", d->Caption(QStringLiteral("TFVF(0)")));
  setValue("Eb_d_7", d->WithUnit(d->mbVent));
  setCaption("Eb_l_9", d->Caption(QStringLiteral("TFVFT(1)")));
  supply("Eb_l_10", d->Caption(QStringLiteral("TFVT(0)")), d->cmbTempNight, d->FVT2, "Eb_d_8", "Eb_d_9");
  setCaption("Eb_l_11", d->Caption(QStringLiteral("TFVF(1)")));
  setValue("Eb_d_10", d->WithUnit(d->mbInfiltration));
  setCaption("Eb_l_12", d->Caption(QStringLiteral("Label1(5)")));
  setValue("Eb_d_11", d->WithUnit(d->mbVVX));
  setCaption("Label4", QStringLiteral("Infiltration"));
  setValue("Label5", d->Label17->text());
  setCaption("ExistDiagrams", heading);
}

void DesignSummary::HideEnergyBlock() {
  // Goes by name prefix, so a new energy label is hidden as well if its name starts with Eb_l_ or
  // Eb_d_. Label4 and Label5 are named singly because Label1 and Label2, the "cm" units, have to
  // stay.
  for (QLabel* l : findChildren<QLabel*>()) {
    const QString name = l->objectName();
    if (name == QStringLiteral("Eb_heading") || name.startsWith(QStringLiteral("Eb_l_")) ||
        name.startsWith(QStringLiteral("Eb_d_")) || name == QStringLiteral("Label4") || name == QStringLiteral("Label5"))
      l->setVisible(false);
  }
}

// ---- The diagram list -------------------------------------------------------------

DesignSummary::DiagramRow DesignSummary::diagramRow(int row) const {
  // Maps a list row to its name, chart and printed heading. The list, the count and the printing
  // all ask here by row number, so the numbering must be the same for the three. A row left
  // without a chart can be listed but is neither counted nor printed.
  DiagramRow r;
  if (TORVE1::CalculationMode == 2) {
    F_Detailed* d = F_Detailed::Loaded();
    // Takes a pointer to the member so that the check for a missing form is made once, instead of
    // in each case.
    auto chart = [d](Charts::ChartControl* F_Detailed::*member) { return d ? d->*member : nullptr; };
    switch (row) {
      case 1: r = {Shade::LookupText(214), chart(&F_Detailed::chartTempHisto), Shade::LookupText(214)}; break;
      case 2: r = {Shade::LookupText(215), chart(&F_Detailed::chartSunIn), Shade::LookupText(215)}; break;
      case 3: r = {Shade::LookupText(216), chart(&F_Detailed::chartEnergy), Shade::LookupText(216)}; break;
      case 4: r = {Shade::LookupText(217), chart(&F_Detailed::chartEnergyHisto), Shade::LookupText(217)}; break;
      case 5:
        r = {QStringLiteral("Op. ") + Shade::LookupText(214).toLower(), chart(&F_Detailed::ChartOpTempHisto),
             QStringLiteral("Op. ") + Shade::LookupText(214)};
        break;
      case 6: {
        r.name = Shade::LookupText(363);
        if (!d) break;
        const std::pair<QRadioButton*, std::pair<Charts::ChartControl*, QLabel*>> options[] = {
            {d->CheckPOwer, {d->ChartDEFPower, d->TCheckPower}},
            {d->CheckSolar, {d->ChartDEFSolar, d->TCheckSolar}},
            {d->CheckOut, {d->ChartDEFUTemp, d->TCheckout}}};
        // The chart follows the option checked at the moment of the call, so ticking this row
        // prints whichever of the three is then selected. With none checked the row keeps its name
        // but has no chart.
        for (const auto& [option, shown] : options)
          if (option->isChecked()) {
            r.chart = shown.first;
            r.heading = Shade::LookupText(363) + QStringLiteral(" - ") + shown.second->text();
            break;
          }
        break;
      }
      case 7: {
        const QString name = Shade::LookupText(382) + QStringLiteral(" / ") + Shade::LookupText(385).toLower();
        r = {name, chart(&F_Detailed::PreHeatChart), name};
        break;
      }
      case 8:
        // Unless PVAwning is 1, this row stays without a name and a chart.
        if (ShadeDefs::PVAwning == 1) r = {Shade::LookupText(482), chart(&F_Detailed::PVchart), Shade::LookupText(482)};
        break;
      default: break;
    }
  } else {
    F_Gvalue* g = F_Gvalue::Loaded();
    if (row == 1) r = {Shade::LookupText(179), g ? g->Chart_Gvalue : nullptr, Shade::LookupText(179)};
    if (row == 2) r = {Shade::LookupText(180), g ? g->Chart_Tvalue : nullptr, Shade::LookupText(180)};
  }
  return r;
}

void DesignSummary::buildDiagramList(int diagramRows) {
  // A.1-3.
  FlexGrid& list = *Diagrams;
  // One row more for the titles; a negative count is treated as none.
  const int rows = std::max(diagramRows, 0) + 1;
  list.setRows(rows);
  list.setCols(2);
  list.setFixedRows(1);
  list.setFixedCols(0);
  list.setColWidth(0, 300);
  list.setColWidth(1, 3000);
  list.setTextMatrix(0, 0, QStringLiteral("P"));
  list.setTextMatrix(0, 1, beforeBlank(Shade::LookupText(129)) + QLatin1Char(' ') + Shade::LookupText(414).toLower());
  for (int col = 0; col < 2; ++col)
    if (QTableWidgetItem* item = list.item(0, col)) {
      QFont bold = item->font();
      bold.setBold(true);
      item->setFont(bold);
      item->setTextAlignment(Qt::AlignCenter);
    }
  for (int row = 1; row < rows; ++row) {
    list.setTextMatrix(row, 0, QString());
    list.setTextMatrix(row, 1, diagramRow(row).name);
    if (QTableWidgetItem* item = list.item(row, 0)) item->setTextAlignment(Qt::AlignCenter);
  }
  // The list has no scroll bars, so its height must cover its rows exactly. The real row height is
  // used: six rows of 255 twips make 1530.
  const int rowHeight = pixelsToTwips(list.rowHeight(0));
  SetTwips(list, {7200, 8040, 3300, rowHeight * rows});
  list.setVisible(true);
  ExistDiagrams->setVisible(true);

  // A.4: the buttons under the list's right edge, the form around them.
  const QRect listPlace = Twips(list);
  const QRect okPlace = Twips(*Ok), printPlace = Twips(*PrintOut);
  const double h = printPlace.height(), w = okPlace.width();
  // With five rows of 255 twips the list ends at 9315; a fifth of the button height 375 is added,
  // so the buttons start at 9390. OK ends with the list's right edge (10500 - 735 = 9765), and the
  // print button starts 1.1 button widths before it, at 8957.
  int okTop = static_cast<int>(std::lround(listPlace.top() + listPlace.height() + 0.2 * h));
  const int okLeft = listPlace.left() + listPlace.width() - okPlace.width();
  // Outside the detailed mode the window rows may reach lower than the list, for example to 10527,
  // and the buttons then move down to that edge.
  if (TORVE1::CalculationMode != 2 && okTop < windowRowsBottom_) okTop = windowRowsBottom_;
  SetTwips(*Ok, {okLeft, okTop, okPlace.width(), okPlace.height()});
  SetTwips(*PrintOut, {static_cast<int>(std::lround(okLeft - 1.1 * w)), okTop, printPlace.width(), printPlace.height()});
  // Both sizes follow from the buttons: a top of 9390 gives a height of 9390 + 1500 = 10890, and a
  // left edge of 9765 gives a width of 10868.
  const int height = static_cast<int>(std::lround(okTop + 4 * h));
  const int width = static_cast<int>(std::lround(okLeft + 1.5 * printPlace.width()));
  setProperty("twipsSize", QSize(width, height));
  setFixedSize(twipsToPixels(width), twipsToPixels(height));
}

void DesignSummary::Diagrams_Click() {
  if (Diagrams->Col() != 0) return;
  const int row = Diagrams->Row();
  if (row < 1) return;
  // The "X" in the cell is the only record of the choice; counting and printing compare with the
  // same text.
  Diagrams->setTextMatrix(row, 0, Diagrams->TextMatrix(row, 0) == QStringLiteral("X") ? QString() : QStringLiteral("X"));
}

int DesignSummary::GetDiagramsToPrint() const {
  int count = 0;
  // Applies the same two tests as the loop in PrintOut_Click. PrintDiagram recognises the last
  // diagram by comparing its counter with this count, so a difference would leave a half-filled
  // page unprinted.
  for (int row = 1; row < Diagrams->Rows(); ++row)
    if (Diagrams->TextMatrix(row, 0) == QStringLiteral("X") && diagramRow(row).chart) ++count;
  return count;
}

// ---- Printing -------------------------------------------------------------------------

QString DesignSummary::pageLabel(int page, int total) const {
  // Puts the total in brackets after the page number, as in "1(4)" behind the word from text 416.
  return Shade::LookupText(416) + QLatin1Char(' ') + QString::number(page) + QLatin1Char('(') + QString::number(total) +
         QLatin1Char(')');
}

// Turns the dialog into its paper form before adding it: buttons and diagram list off, date and
// page label on. PrintOut_Click brings the buttons back at its end.
bool DesignSummary::PreparePageOne(FormPrint::FormPages& pages, int diagramPages) {
  Ok->setVisible(false);
  PrintOut->setVisible(false);
  Daten->setVisible(true);
  Sida->setVisible(true);
  const QLocale locale = QLocale::system();
  const QDateTime now = QDateTime::currentDateTime();
  // The later pages copy this label, so they carry the same date and time as page one even when
  // printing takes a while.
  Daten->setText(QStringLiteral("Date : ") + locale.toString(now.date(), QLocale::ShortFormat) +
                 QStringLiteral("   Time : ") + locale.toString(now.time(), QLocale::ShortFormat));
  Sida->setText(pageLabel(1, ShadeDefs::SummaryPageOffset + diagramPages));
  ExistDiagrams->setVisible(false);
  Diagrams->setVisible(false);
  if (!pages.Add(*this)) return false;
  // Recorded after a successful Add, so the list names just the pages that were taken.
  printedLabels_.push_back(Sida->text());
  return true;
}

bool DesignSummary::PrintEnergyPage(FormPrint::FormPages& pages, int calculationMode, int total) {
  // True means "no failure", not "printed": with nothing to print here, the caller must go on to
  // the diagrams.
  if (calculationMode == 1) return true;
  F_Detailed* d = F_Detailed::Loaded();
  if (!d) return true;
  DesignSummaryPage2& page = DesignSummaryPage2::Load();
  // Takes the size of the summary form in place of its own, so both pages have the same measure.
  page.setFixedSize(size());
  copyLabel(*CorvaneName, *page.Hp);
  copyLabel(*Main_heading, *page.HP1);
  copyLabel(*Daten, *page.HP2);
  // The number is fixed at 2, so the page offset given to Open has to include this page.
  page.HP3->setText(pageLabel(2, total));
  SetTwips(*page.HP3, Twips(*Sida));
  page.Dsp_0->setText(Shade::LookupText(417));
  page.Dsp_1_1->setText(beforeBlank(Shade::LookupText(207)));
  page.Dsp_1_2->setText(beforeBlank(Shade::LookupText(211)));
  const std::pair<const char*, QString> captions[] = {
      {"Eb2_l_1", d->Caption(QStringLiteral("Label1(9)"))},  {"Eb2_l_2", d->Caption(QStringLiteral("Label1(10)"))},
      {"Eb2_l_3", d->Caption(QStringLiteral("Label5"))},     {"Eb2_l_4", d->Caption(QStringLiteral("Label1(7)"))},
      {"Eb2_l_5", d->Caption(QStringLiteral("Label1(8)"))},  {"Eb2_l_6", d->Caption(QStringLiteral("Label1(17)"))},
      {"Eb2_l_7", d->Caption(QStringLiteral("Label1(16)"))}, {"Eb2_l_8", d->Caption(QStringLiteral("Label1(19)"))},
      {"Eb2_l_9", d->Caption(QStringLiteral("Label1(18)"))}};
  // The result of Item is used without a check, so these names must match those in the page's
  // constructor letter by letter, including the capital D in Eb2_D_8 and Eb2_D_9.
  for (const auto& [name, caption] : captions) page.Item(QString::fromLatin1(name))->setText(caption);
  const std::pair<const char*, QLineEdit*> values[] = {
      {"Eb2_d_1", d->tbMaxCool}, {"Eb2_d_2", d->tbMaxHeat},     {"Eb2_d_3", d->tbMaxNoCool},
      {"Eb2_d_4", d->tbCool},    {"Eb2_d_5", d->tbHeat},        {"Eb2_d_6", d->tbCoolNoShade},
      {"Eb2_d_7", d->tbHeatNoShade}, {"Eb2_D_8", d->tbCoolDiff}, {"Eb2_D_9", d->tbHeatDiff}};
  for (const auto& [name, box] : values) page.Item(QString::fromLatin1(name))->setText(box->text());
  const bool printed = pages.Add(page);
  // The label is read before the page is unloaded, since it belongs to that page.
  if (printed) printedLabels_.push_back(page.HP3->text());
  DesignSummaryPage2::Unload();
  return printed;
}

// Places one diagram and adds the page once it is full or the diagrams run out. The counter starts
// at 1; odd numbers fill the upper half, even ones the lower. The page dialog stays loaded between
// calls, so the upper diagram is still there when the lower one arrives. The row must have a
// chart.
bool DesignSummary::PrintDiagram(FormPrint::FormPages& pages, const DiagramRow& row, int totalDiagrams, int counter,
                                 int total) {
  F_ChartTempHisto& page = F_ChartTempHisto::Load();
  // 1, 2.
  copyLabel(*Main_heading, *page.MAin_heading);
  copyLabel(*CorvaneName, *page.CorvaneName);
  copyLabel(*Daten, *page.Daten);
  SetTwips(*page.Sida, Twips(*Sida));
  // Two diagrams share a number: with an offset of 2, counters 1 and 2 give page 3 and counter 3
  // gives page 4.
  page.Sida->setText(pageLabel(ShadeDefs::SummaryPageOffset + (counter + 1) / 2, total));
  // 3-5: the chart drawn into the picture box of its place.
  const bool upper = counter % 2 == 1;
  QLabel* heading = upper ? page.HeadingForDiagram : page.Headd2;
  QLabel* picture = upper ? page.P_ChartTempHisto : page.Pic2;
  heading->setText(row.heading);
  // The chart is drawn for the pixel size of the box, so the box measures set in the page's
  // constructor decide its proportions.
  picture->setPicture(row.chart->Picture(picture->size()));
  // On an odd counter the lower half is hidden; otherwise a last single diagram would appear above
  // the lower one of the page before.
  page.Headd2->setVisible(!upper);
  page.Pic2->setVisible(!upper);
  // 6, 7.
  bool printed = true;
  // With three diagrams, pages are added at counters 2 and 3.
  if (!upper || counter == totalDiagrams) {
    printed = pages.Add(page);
    if (printed) printedLabels_.push_back(page.Sida->text());
  }
  if (counter == totalDiagrams) F_ChartTempHisto::Unload();
  return printed;
}

void DesignSummary::PrintOut_Click() {
  printedLabels_.clear();
  // 1, 2: the printer (a PDF file is always offered).
  QPrinter printer(QPrinter::PrinterResolution);
  FormPrint::PreparePrinter(printer, QStringLiteral("Corvane ") + windowTitle());
  const bool printerChosen = Dialogs::seam().print(printer, Shade::LookupText(183));
  // When no printer was chosen, nothing has been prepared yet, and the form stays open as it was.
  if (!printerChosen) {
    Ok->setVisible(true);
    PrintOut->setVisible(true);
    return;
  }
  // 3-5.
  const int diagrams = GetDiagramsToPrint();
  // Rounds up: three diagrams need two pages, none need no page.
  const int diagramPages = (diagrams + 1) / 2;
  const int total = ShadeDefs::SummaryPageOffset + diagramPages;
  FormPrint::FormPages pages(printer);
  // From here a false result skips all further pages and the final Finish, because each step first
  // tests ok.
  bool ok = PreparePageOne(pages, diagramPages);
  ok = ok && PrintEnergyPage(pages, TORVE1::CalculationMode, total);
  int counter = 0;
  for (int row = 1; ok && row < Diagrams->Rows(); ++row) {
    if (Diagrams->TextMatrix(row, 0) != QStringLiteral("X")) continue;
    // Fetched anew at printing time, so it reflects the chart options as they are now.
    const DiagramRow r = diagramRow(row);
    if (!r.chart) continue;
    ++counter;
    ok = PrintDiagram(pages, r, diagrams, counter, total);
  }
  ok = ok && pages.Finish();
  // PrintDiagram unloads the page after the last diagram; when a page fails before that, it is
  // still loaded and is dropped here.
  if (F_ChartTempHisto::IsLoaded()) F_ChartTempHisto::Unload();
  // 6.
  Ok->setVisible(true);
  PrintOut->setVisible(true);
  if (!ok) {
    // G.
    Dialogs::MsgBox(Shade::LookupText(355), Dialogs::vbExclamation, Shade::LookupText(354));
    // Closes the summary after a failed print. It stands last because no member may be used once
    // the form is unloaded.
    Unload();
  }
}

// ---- Page 2 and the diagram page --------------------------------------------------------

namespace {

// A free helper for the two page dialogs, separate from DesignSummary::pageLabel, which makes the
// page number text. The label belongs to the page and has a fixed place that does not follow its
// text.
QLabel* pageLabel(QWidget* page, const char* name, int left, int top, int width, int height, double points = 8.25,
                  bool bold = false) {
  auto* l = new QLabel(page);
  l->setObjectName(QString::fromLatin1(name));
  l->setFont(sized(l->font(), points, bold));
  DesignSummary::SetTwips(*l, {left, top, width, height});
  return l;
}

void whitePage(QDialog& page, const char* name, int width, int height) {
  page.setObjectName(QString::fromLatin1(name));
  page.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  page.setAutoFillBackground(true);
  QPalette white = page.palette();
  white.setColor(QPalette::Window, Qt::white);
  page.setPalette(white);
  page.setFont(sized(page.font(), 8.25));
  // Fixes the size in pixels converted from twips, so the layout does not shift before the page is
  // printed.
  page.setFixedSize(twipsToPixels(width), twipsToPixels(height));
}

// A horizontal rule in twips.
void rule(QWidget* page, const char* name, int left, int top, int right) {
  auto* line = new QFrame(page);
  line->setObjectName(QString::fromLatin1(name));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setLineWidth(1);
  // The frame is 30 twips high and starts 15 above the wanted height, so the line in its middle
  // falls on it: for 4080 the frame runs from 4065 to 4095.
  DesignSummary::SetTwips(*line, {left, top - 15, right - left, 30});
}

}  // namespace

DesignSummaryPage2::DesignSummaryPage2() {
  whitePage(*this, "DesignSummaryPage2", 10230, 6465);
  Hp = pageLabel(this, "Hp", 240, 120, 975, 615);
  styleName(*Hp);
  HP1 = pageLabel(this, "HP1", 1440, 120, 2775, 255, 13.5, true);
  HP2 = pageLabel(this, "HP2", 1440, 360, 2775, 255, 8.25, true);
  HP3 = pageLabel(this, "HP3", 1440, 720, 3015, 255, 8.25, true);
  Dsp_0 = pageLabel(this, "Dsp_0", 240, 1440, 2175, 255, 12, true);
  Dsp_1_1 = pageLabel(this, "Dsp_1_1", 240, 1920, 975, 255, 8.25, true);
  Dsp_1_2 = pageLabel(this, "Dsp_1_2", 4320, 1920, 2415, 255, 8.25, true);
  struct Row {
    int top;
    const char* coolCaption;
    const char* coolValue;
    const char* heatCaption;
    const char* heatValue;
  };
  // Each row gives a top and the names of its cooling and heating pairs. Null names mark the
  // second row, which has no heating side.
  constexpr Row rows[] = {{2280, "Eb2_l_1", "Eb2_d_1", "Eb2_l_2", "Eb2_d_2"},
                          {2760, "Eb2_l_3", "Eb2_d_3", nullptr, nullptr},
                          {3240, "Eb2_l_4", "Eb2_d_4", "Eb2_l_5", "Eb2_d_5"},
                          {3720, "Eb2_l_6", "Eb2_d_6", "Eb2_l_7", "Eb2_d_7"},
                          {4200, "Eb2_l_8", "Eb2_D_8", "Eb2_l_9", "Eb2_D_9"}};
  for (const Row& r : rows) {
    auto caption = [&](const char* name, int left, int width) {
      // Captions are 375 high and wrap, giving room for a second line within the row distance of
      // 480.
      QLabel* l = pageLabel(this, name, left, r.top, width, 375);
      l->setWordWrap(true);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    };
    caption(r.coolCaption, 240, 2280);
    pageLabel(this, r.coolValue, 2640, r.top, 1320, 255)->setAlignment(Qt::AlignRight | Qt::AlignTop);
    if (r.heatCaption) {
      caption(r.heatCaption, 4320, 2160);
      pageLabel(this, r.heatValue, 6540, r.top, 1320, 255)->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
  }
  // The rules lie just above the row of differences at 4200. The first ends at 3960, the right
  // edge of the cooling values (2640 + 1320).
  rule(this, "Line1", 2520, 4080, 3960);
  rule(this, "Line2", 6480, 4080, 7920);
}

QLabel* DesignSummaryPage2::Item(const QString& name) const { return findChild<QLabel*>(name); }

F_ChartTempHisto::F_ChartTempHisto() {
  whitePage(*this, "F_ChartTempHisto", 9390, 11115);
  CorvaneName = pageLabel(this, "CorvaneName", 240, 120, 2295, 735);
  styleName(*CorvaneName);
  MAin_heading = pageLabel(this, "MAin_heading", 2640, 120, 4815, 375, 13.5, true);
  Daten = pageLabel(this, "Daten", 2640, 480, 5895, 255, 8.25, true);
  Sida = pageLabel(this, "Sida", 2640, 720, 1455, 255, 8.25, true);
  HeadingForDiagram = pageLabel(this, "HeadingForDiagram", 600, 1920, 4695, 255, 12, true);
  Headd2 = pageLabel(this, "Headd2", 600, 6240, 3855, 375, 12, true);
  // The grey box is the area a chart is drawn for. The upper one ends at 2280 + 3775 = 6055,
  // before the second heading at 6240, so a taller box would run into it.
  auto pictureBox = [this](const char* name, int top, int height) {
    QLabel* l = pageLabel(this, name, 600, top, 8055, height);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, kValueBack);
    l->setPalette(p);
    l->setAlignment(Qt::AlignCenter);
    return l;
  };
  P_ChartTempHisto = pictureBox("P_ChartTempHisto", 2280, 3775);
  Pic2 = pictureBox("Pic2", 6720, 3735);
}
