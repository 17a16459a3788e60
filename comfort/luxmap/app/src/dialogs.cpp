// luxmap's dialogs.
#include "luxmap/app/dialogs.h"

#include "foundation/dialogs.h"
#include "maps/canvas.h"
#include "maps/qt_canvas.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include <cstdio>

namespace luxapp {

namespace {

// The template units in pixels of the dialogs' font (11 pixels high,
// about 8 pixels per average character).
QRect dialog_units(int x, int y, int w, int h) { return maps::dialog_units(x, y, w, h); }

// The parent goes last to the constructor and owns the widget from then on, so nobody deletes it
// by hand. A positive id becomes the objectName by which control() finds it; the fixed texts and
// most frames pass -1 and cannot be looked up. The rectangle is already in pixels.
template <typename T, typename... A>
T* make(QWidget* parent, int id, QRect at, A&&... args) {
  auto* w = new T(std::forward<A>(args)..., parent);
  if (id > 0) w->setObjectName(QString::number(id));
  w->setGeometry(at);
  return w;
}

// Labels with a number are mostly created empty and get their text from the changed or load_level
// functions.
QLabel* label(QWidget* parent, int id, const QString& text, QRect at, bool right = false) {
  auto* l = make<QLabel>(parent, id, at, text);
  if (right) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// The range is set before the value because Qt limits a value to the current range: 30 in a range
// ending at 24 becomes 24. Callers connect valueChanged after this returns, so setting the start
// value calls no handler.
QScrollBar* bar(QWidget* parent, int id, QRect at, Qt::Orientation o, const lux::ScrollRange& r, int value) {
  auto* b = make<QScrollBar>(parent, id, at, o);
  b->setRange(r.minimum, r.maximum);
  b->setPageStep(r.page);
  b->setSingleStep(1);
  b->setValue(value);
  // A vertical bar has its largest value at the top.
  if (o == Qt::Vertical) b->setInvertedAppearance(true), b->setInvertedControls(true);
  return b;
}

// Fixed notation with a decimal point whatever the locale: 1.25 with 2 decimals gives "1.25".
QString fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

// The templates' font: 8 points at 96 dots per inch, 11 pixels.
void useTemplateFont(QWidget& dialog) {
  QFont font = dialog.font();
  font.setPixelSize(11);
  dialog.setFont(font);
}

// The ten colours of the level dialogs' preview, packed.
void paintImage(QWidget& w, const maps::RgbImage& image) {
  QPainter painter(&w);
  // The image is drawn unscaled from the top left corner, so white remains wherever the widget is
  // larger than the image.
  painter.fillRect(w.rect(), Qt::white);
  painter.drawImage(0, 0, maps::to_qimage(image));
}

}  // namespace

// ---- idd_caseparam -----------------------------------------------------------------------------

namespace {

// Radio buttons of the sides: id, text, side with the map rotated / not.
struct SideButton {
  int id;
  const char* text;
  // The side number behind the button when the map is rotated and when it is not: "Front" is side
  // 5 or side 1.
  int rotated, plain;
  // In template units, not pixels; dialog_units converts it.
  int y;
};
// Each of the two side columns holds 1 to 6 exactly once. The lookups in both directions rely on
// this: a repeated number would make button_of_side return the first match for two buttons.
constexpr std::array<SideButton, 6> kSideButtons{{{1005, "Up", 3, 3, 30},
                                                   {1004, "Down", 6, 6, 47},
                                                   {1003, "Front", 5, 1, 64},
                                                   {1002, "Back", 2, 4, 81},
                                                   {1000, "Left", 4, 5, 98},
                                                   {1001, "Right", 1, 2, 115}}};

}  // namespace

// Button 1003 gives 5 on a rotated map and 1 otherwise. An id outside the table gives 0, which is
// no side.
int ParameterDialog::side_of_button(int id, bool rotated) {
  for (const SideButton& b : kSideButtons)
    if (b.id == id) return rotated ? b.rotated : b.plain;
  return 0;
}

// The inverse of side_of_button under the same orientation. A side outside 1 to 6 gives 0, which
// is no button's id, so the constructor then checks none of the radio buttons.
int ParameterDialog::button_of_side(int side, bool rotated) {
  for (const SideButton& b : kSideButtons)
    if ((rotated ? b.rotated : b.plain) == side) return b.id;
  return 0;
}

// Builds the controls from the stored parameters, connects them and at the end lets changed fill
// the labels. The controls write straight into program_.params and no earlier copy is kept, so
// leaving with Cancel does not bring old values back.
ParameterDialog::ParameterDialog(Program& program, QWidget* parent) : QDialog(parent), program_(program) {
  setObjectName(QStringLiteral("idd_caseparam"));
  useTemplateFont(*this);
  setWindowTitle(QStringLiteral("Parameters for the New Diagram.  (A maximum of 9 diagrams can be shown at the same time)"));
  setFixedSize(dialog_units(0, 0, 369, 181).size());
  lux::DaylightParameters& p = program_.params;
  const lux::ParameterRanges& r = program_.ranges;
  const bool rotated = program_.c.room.map_rotated;

  make<QGroupBox>(this, -1, dialog_units(5, 20, 55, 110), QStringLiteral("Side Selection"));
  make<QGroupBox>(this, -1, dialog_units(65, 10, 161, 135), QStringLiteral("Illuminance Parameters"));
  make<QGroupBox>(this, -1, dialog_units(229, 7, 138, 78), QStringLiteral("Calculation Parameters"));
  make<QGroupBox>(this, -1, dialog_units(229, 87, 138, 93), QStringLiteral("Lay out"));
  for (const SideButton& b : kSideButtons) {
    auto* radio = make<QRadioButton>(this, b.id, dialog_units(15, b.y, 33, 10), QString::fromLatin1(b.text));
    radio->setChecked(button_of_side(p.side, rotated) == b.id);
    // clicked is sent for the user's choice but not by setChecked, so a new side is reported once,
    // by the button chosen. The id is captured by value because the lambda outlives the loop.
    connect(radio, &QRadioButton::clicked, this, [this, id = b.id] { changed(id); });
  }
  label(this, -1, QStringLiteral("Direct Radiation"), dialog_units(70, 20, 52, 8));
  label(this, -1, QStringLiteral("Clear Sky Level:"), dialog_units(80, 35, 52, 8));
  label(this, -1, QStringLiteral("Diffuse Radiation"), dialog_units(70, 65, 55, 8));
  label(this, -1, QStringLiteral("Clear Sky:"), dialog_units(80, 81, 35, 10));
  label(this, -1, QStringLiteral("Cloudy Sky:"), dialog_units(80, 95, 40, 10));
  label(this, -1, QStringLiteral("Transmission through Windows"), dialog_units(70, 115, 99, 8));
  label(this, -1, QStringLiteral("Tvisual/Tsol,prim:"), dialog_units(100, 130, 55, 10));
  label(this, -1, QStringLiteral("Calculation Step:"), dialog_units(233, 47, 87, 10));
  label(this, -1, QStringLiteral("Select Scale Values"), dialog_units(235, 130, 70, 10));
  label(this, -1, QStringLiteral("Select Scale Color"), dialog_units(235, 155, 70, 10));

  // One scroll bar with the label that shows its value; right aligns that label's text to the
  // right.
  struct Bar {
    int id, labelId;
    QRect at, labelAt;
    lux::ScrollRange range;
    int value;
    bool right;
  };
  // The pairs of bar and label number appear again in changed, and the label numbers in
  // label_text. A new or renumbered bar has to be entered in each of these places.
  const Bar bars[] = {
      {1022, 1026, dialog_units(320, 33, 43, 10), dialog_units(233, 33, 87, 10), r.hour, p.hour_of_day, false},
      {1020, 1025, dialog_units(320, 20, 43, 10), dialog_units(233, 20, 87, 10), r.day, p.day_index, false},
      {1067, 1038, dialog_units(321, 115, 42, 10), dialog_units(255, 115, 64, 8), r.grid_distance, p.grid_distance_dm,
       false},
      {1021, 1056, dialog_units(320, 54, 43, 10), dialog_units(241, 57, 78, 10), r.step, p.step_pixels, false},
      {1024, 1028, dialog_units(320, 70, 43, 10), dialog_units(233, 72, 87, 10), r.level, p.level_dm, false},
      {1063, 1064, dialog_units(180, 130, 43, 10), dialog_units(155, 130, 20, 10), r.tvis_tsol, p.tvis_tsol_ratio,
       true},
      {1057, 1060, dialog_units(180, 35, 43, 10), dialog_units(140, 35, 35, 10), r.clear_sky, p.clear_sky_level, true},
      {1052, 1055, dialog_units(180, 50, 43, 10), dialog_units(120, 50, 55, 10), r.efficacy, p.efficacy_direct, true},
      {1053, 1054, dialog_units(180, 81, 43, 10), dialog_units(120, 81, 55, 10), r.efficacy,
       p.efficacy_diffuse_clear, true},
      {1058, 1059, dialog_units(180, 95, 43, 10), dialog_units(120, 95, 55, 10), r.efficacy,
       p.efficacy_diffuse_cloudy, true},
  };
  for (const Bar& b : bars) {
    label(this, b.labelId, QString(), b.labelAt, b.right);
    auto* sb = bar(this, b.id, b.at, Qt::Horizontal, b.range, b.value);
    // Connected after the start value is set. An earlier call of changed would look for controls
    // that do not exist yet: bar 1067 also reads check box 1030, which is created further down.
    connect(sb, &QScrollBar::valueChanged, this, [this, id = b.id] { changed(id); });
  }
  auto* contours = make<QCheckBox>(this, 1029, dialog_units(233, 95, 82, 10), QStringLiteral("Show Contour Lines"));
  auto* grid = make<QCheckBox>(this, 1030, dialog_units(233, 105, 77, 10), QStringLiteral("Show Grid Lines"));
  // The boxes get their state before toggled is connected, because toggled, unlike clicked, is
  // also sent by setChecked.
  contours->setChecked(lux::is_true(p.draw_contours));
  grid->setChecked(lux::is_true(p.draw_grid));
  connect(contours, &QCheckBox::toggled, this, [this] { changed(1029); });
  connect(grid, &QCheckBox::toggled, this, [this] { changed(1030); });

  auto* values = make<QSpinBox>(this, 1086, dialog_units(245, 140, 29, 10));
  // The three choices are those named in label_text: linear default, non-linear default and own
  // scale. The range comes first, since a new spin box would otherwise limit the value to its own
  // default range.
  values->setRange(1, 3);
  values->setValue(p.value_scale);
  label(this, 1087, QString(), dialog_units(277, 140, 52, 10));
  auto* ownScale = make<QPushButton>(this, 1037, dialog_units(330, 140, 33, 10), QStringLiteral("Set Own"));
  auto* colours = make<QSpinBox>(this, 1084, dialog_units(245, 165, 29, 10));
  // Scales 1 and 2 are the defaults in colour and in black and white; 3 and 4 are the user's own
  // in the same order.
  colours->setRange(1, 4);
  colours->setValue(p.color_scale);
  label(this, 1085, QString(), dialog_units(277, 166, 45, 10));
  auto* ownColour = make<QPushButton>(this, 1039, dialog_units(330, 165, 33, 10), QStringLiteral("Set Own"));
  connect(values, &QSpinBox::valueChanged, this, [this] { changed(1086); });
  connect(colours, &QSpinBox::valueChanged, this, [this] { changed(1084); });
  // The dialog works on the same Program, so its result needs no copying back. changed enables
  // this button when the value scale is neither 1 nor 2.
  connect(ownScale, &QPushButton::clicked, this, [this] {
    OwnScaleDialog d(program_, this);
    Dialogs::ShowModal(d);
  });
  connect(ownColour, &QPushButton::clicked, this, [this] {
    // The kind is decided at the click, from the scale chosen by then. The button is enabled from
    // scale 3 upwards, so the second branch means scale 4.
    OwnColorDialog d(program_, this,
                     program_.params.color_scale == 3 ? OwnColorDialog::Kind::Color : OwnColorDialog::Kind::Gray);
    Dialogs::ShowModal(d);
  });

  auto* show = make<QPushButton>(this, 1, dialog_units(15, 155, 86, 18), QStringLiteral("Show"));
  // The text depends on whether a diagram is open, the action does not: in both cases the dialog
  // is rejected and the caller decides what follows.
  auto* leave = make<QPushButton>(this, 2, dialog_units(125, 155, 86, 18),
                                  program_.diagram_count < 1 ? QStringLiteral("Exit") : QStringLiteral("Cancel"));
  show->setDefault(true);
  connect(show, &QPushButton::clicked, this, &QDialog::accept);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);

  // Fills the labels and sets the enabled states, since nothing was connected when the start
  // values were set. It also stores what the controls hold, so a parameter outside its range is
  // replaced by the limited value. It must stay last: changed looks up controls built above.
  for (int id : {1022, 1020, 1067, 1021, 1024, 1063, 1057, 1052, 1053, 1058, 1086, 1084}) changed(id);
}

// Reads the stored parameters, not the controls, so a new value must be stored before its label is
// set. Lengths held in decimetres are divided by 10: 8 reads "0.8 m". An unknown id gives an empty
// text.
QString ParameterDialog::label_text(int id) const {
  const lux::DaylightParameters& p = program_.params;
  switch (id) {
    case 1060: return QString::number(p.clear_sky_level) + QStringLiteral(" W/m2");
    case 1055: return QString::number(p.efficacy_direct) + QStringLiteral(" lm/W");
    case 1054: return QString::number(p.efficacy_diffuse_clear) + QStringLiteral(" lm/W");
    case 1059: return QString::number(p.efficacy_diffuse_cloudy) + QStringLiteral(" lm/W");
    case 1064: return fixed(p.tvis_tsol_ratio / 100.0, 2);
    case 1025: {
      const auto& labels = program_.c.day_labels;
      const int d = p.day_index;
      // day_index counts from 1. Outside the list, as with a case that has no days, eight blanks
      // stand in for the date.
      const std::string day = d >= 1 && d <= static_cast<int>(labels.size()) ? labels[static_cast<std::size_t>(d - 1)]
                                                                             : std::string(8, ' ');
      return QStringLiteral("Date:  ") + QString::fromStdString(day);
    }
    case 1026: return QStringLiteral("Hour: ") + QString::number(p.hour_of_day);
    case 1056:
      // The length follows from the scale of the layout: at 0.05 m per pixel, 4 pixels read "4
      // pixels ( 0.200 m )". A step of 1 takes the singular.
      return QString::number(p.step_pixels) + QStringLiteral(" pixel") + (p.step_pixels > 1 ? "s" : "") +
             QStringLiteral(" ( ") + fixed(program_.layout.metres_per_pixel * p.step_pixels, 3) + QStringLiteral(" m )");
    case 1028: return QStringLiteral("Level above Floor:  ") + fixed(p.level_dm / 10.0, 1) + QStringLiteral(" m");
    case 1038: return QStringLiteral("at Distance: ") + fixed(p.grid_distance_dm / 10.0, 1) + QStringLiteral(" m");
    case 1087:
      return p.value_scale == 1   ? QStringLiteral("Default Lin")
             : p.value_scale == 2 ? QStringLiteral("Default Non Lin")
                                  : QStringLiteral("Own Scale");
    case 1085:
      switch (p.color_scale) {
        case 1: return QStringLiteral("Default Color");
        case 2: return QStringLiteral("Default B & W");
        case 3: return QStringLiteral("Own Color");
        case 4: return QStringLiteral("Own B & W");
        default: return {};
      }
    default: return {};
  }
}

// Takes the number of the control that changed, stores its value and then renews the label that
// depends on it. This order matters because label_text reads the parameters. Numbers without a
// case do nothing.
void ParameterDialog::changed(int id) {
  lux::DaylightParameters& p = program_.params;
  // This and setLabel use the control they find without testing it, so changed may run only once
  // the control and its label exist.
  auto value = [this](int bar) { return control<QScrollBar>(*this, bar)->value(); };
  auto setLabel = [this](int l) { control<QLabel>(*this, l)->setText(label_text(l)); };
  switch (id) {
    case 1000: case 1001: case 1002: case 1003: case 1004: case 1005:
      p.side = side_of_button(id, program_.c.room.map_rotated);
      break;
    case 1057: p.clear_sky_level = value(id); setLabel(1060); break;
    case 1052: p.efficacy_direct = value(id); setLabel(1055); break;
    case 1053: p.efficacy_diffuse_clear = value(id); setLabel(1054); break;
    case 1058: p.efficacy_diffuse_cloudy = value(id); setLabel(1059); break;
    case 1063: p.tvis_tsol_ratio = value(id); setLabel(1064); break;
    case 1020: p.day_index = value(id); setLabel(1025); break;
    case 1022: p.hour_of_day = value(id); setLabel(1026); break;
    case 1021: p.step_pixels = value(id); setLabel(1056); break;
    case 1024: p.level_dm = value(id); setLabel(1028); break;
    case 1029: p.draw_contours = lux::logical(control<QCheckBox>(*this, 1029)->isChecked()); break;
    case 1030:
    // The grid box and the distance bar share one branch: whichever changed, both values are
    // stored. With the grid off, the distance and its label are greyed but the distance is kept
    // for the next time.
    case 1067: {
      p.draw_grid = lux::logical(control<QCheckBox>(*this, 1030)->isChecked());
      p.grid_distance_dm = value(1067);
      setLabel(1038);
      const bool on = lux::is_true(p.draw_grid);
      control<QLabel>(*this, 1038)->setEnabled(on);
      control<QScrollBar>(*this, 1067)->setEnabled(on);
      break;
    }
    case 1086:
      p.value_scale = control<QSpinBox>(*this, 1086)->value();
      setLabel(1087);
      // Own values can be edited just for the own scale, number 3.
      control<QPushButton>(*this, 1037)->setEnabled(p.value_scale != 1 && p.value_scale != 2);
      break;
    case 1084: {
      const int v = control<QSpinBox>(*this, 1084)->value();
      // Outside 1 to 4 the stored scale stays as it was; label_text has no name for such a number.
      if (v < 1 || v > 4) break;
      p.color_scale = v;
      setLabel(1085);
      // The own scales, 3 in colour and 4 in black and white, have an editor; the defaults do not.
      control<QPushButton>(*this, 1039)->setEnabled(v >= 3);
      break;
    }
    default: break;
  }
}

// ---- idd_ownscl ------------------------------------------------------------------------------------

QString OwnScaleDialog::lux_text(int v) {
  if (v < 1000) return QString::number(v) + QStringLiteral(" lux");
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%3d %03d lux", v / 1000, v % 1000);
  return QString::fromLatin1(buffer);
}

// The minimum and the first step are each set by two bars, one for the thousands and one for the
// rest: 50250 puts the bars at 50 and 250.
OwnScaleDialog::OwnScaleDialog(Program& program, QWidget* parent) : QDialog(parent), program_(program) {
  setObjectName(QStringLiteral("idd_ownscl"));
  useTemplateFont(*this);
  setWindowTitle(QStringLiteral("Own Scale"));
  setFixedSize(dialog_units(0, 0, 187, 122).size());
  lux::DaylightParameters& p = program_.params;
  // Taken before the bars are built, because the loop below already writes into the parameters
  // through changed. reject relies on this order of the three values.
  remembered_ = {p.own_minimum, p.own_first_step, p.own_step_factor};
  make<QGroupBox>(this, -1, dialog_units(5, 5, 60, 85), QStringLiteral("Min. Values"));
  make<QGroupBox>(this, -1, dialog_units(70, 5, 58, 85), QStringLiteral("First Step"));
  make<QGroupBox>(this, -1, dialog_units(132, 5, 48, 85), QStringLiteral("Step factor"));
  label(this, 1045, QString(), dialog_units(12, 18, 42, 10), true);
  label(this, 1052, QString(), dialog_units(75, 18, 40, 10), true);
  label(this, 1053, QString(), dialog_units(141, 18, 18, 10), true);
  struct Bar {
    int id, x, min, max, page, value;
  };
  // The ranges limit the minimum to 200 * 1000 + 999 = 200999 and the first step to 20999. The
  // factor is held in tenths, so 10 to 80 means 1.0 to 8.0.
  const Bar bars[] = {{1110, 19, 0, 200, 10, p.own_minimum / 1000},   {1111, 34, 0, 999, 10, p.own_minimum % 1000},
                      {1112, 82, 0, 20, 1, p.own_first_step / 1000}, {1113, 97, 0, 999, 10, p.own_first_step % 1000},
                      {1114, 150, 10, 80, 1, p.own_step_factor}};
  for (const Bar& b : bars) {
    auto* sb = bar(this, b.id, dialog_units(b.x, 30, 10, 50), Qt::Vertical, {b.min, b.max, b.page}, b.value);
    connect(sb, &QScrollBar::valueChanged, this, [this, id = b.id](int v) { changed(id, v); });
    // The start value was set before the signal was connected, so the label needs this call. It
    // also stores the limited value: a minimum of 250500 becomes 200500, since the thousands bar
    // ends at 200.
    changed(b.id, sb->value());
  }
  auto* ok = make<QPushButton>(this, 1, dialog_units(38, 100, 37, 14), QStringLiteral("OK"));
  auto* cancel = make<QPushButton>(this, 2, dialog_units(108, 100, 37, 14), QStringLiteral("Cancel"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Each bar replaces its own part of the number and keeps the other. With a minimum of 50250, bar
// 1110 at 60 gives 60 * 1000 + 250 = 60250, and bar 1111 at 900 gives 50 * 1000 + 900 = 50900.
void OwnScaleDialog::changed(int id, int v) {
  lux::DaylightParameters& p = program_.params;
  switch (id) {
    case 1110: p.own_minimum = v * 1000 + p.own_minimum % 1000; break;
    case 1111: p.own_minimum = (p.own_minimum / 1000) * 1000 + v; break;
    case 1112: p.own_first_step = v * 1000 + p.own_first_step % 1000; break;
    case 1113: p.own_first_step = (p.own_first_step / 1000) * 1000 + v; break;
    case 1114: p.own_step_factor = v; break;
    default: return;
  }
  if (auto* l = control<QLabel>(*this, 1045)) l->setText(lux_text(p.own_minimum));
  if (auto* l = control<QLabel>(*this, 1052)) l->setText(lux_text(p.own_first_step));
  if (auto* l = control<QLabel>(*this, 1053)) l->setText(fixed(p.own_step_factor / 10.0, 1) + QStringLiteral(" lux"));
}

// The bars have already written into the parameters, so leaving without OK must put the three
// values back. Qt also comes here for Escape and the close box, not just for the Cancel button.
void OwnScaleDialog::reject() {
  lux::DaylightParameters& p = program_.params;
  p.own_minimum = remembered_[0];
  p.own_first_step = remembered_[1];
  p.own_step_factor = remembered_[2];
  QDialog::reject();
}

// ---- The preview -------------------------------------------------------------------------------------

ScalePreview::ScalePreview(Program& program, QWidget* parent)
    : QWidget(parent, Qt::Tool), program_(program), image_(14 * 8, 16 * 16) {
  setObjectName(QStringLiteral("preview"));
  setWindowTitle(QStringLiteral(" "));
  // The window is exactly as large as the image, 112 x 256 pixels, so no part of the drawing is
  // cut off.
  setFixedSize(image_.width, image_.height);
  // Text column 11, row 7 of the frame's character grid.
  const QWidget* frame = parent ? parent->window()->parentWidget() : nullptr;
  // The dialog is the parent, and the place is measured from the widget that owns that dialog: the
  // parameter dialog when it was opened from there. Without an owner the corner of the screen
  // serves.
  const QPoint origin = frame ? frame->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
  move(origin + QPoint(10 * 8, 6 * 16));
}

// Paints into image_, not onto the screen, taking the colours from program_.level_colors, which
// must therefore be up to date. Levels run from 1 to 10 because k - 1 is the index; first greater
// than last draws nothing.
void ScalePreview::draw(int first, int last) {
  maps::BlockTextPainter text(8, 16);
  maps::Canvas canvas(image_, text);
  // A box is 16 + 32 / 5 = 22 pixels high in whole numbers.
  const int x1 = 6, x2 = 2 * 8 + 6, h = 16 + (2 * 16) / 5;
  for (int k = first; k <= last; ++k) {
    // Level 10 is at the top and level 1 at the bottom: level 10 starts at y = 16, level 1 at 9 *
    // 22 + 16 = 214 and ends at 236, inside the 256 pixels of the image.
    const int y1 = (10 - k) * h + 16, y2 = y1 + h;
    canvas.fill_box(x1, y1, x2, y2, program_.level_colors[static_cast<std::size_t>(k - 1)]);
    canvas.frame_box(x1 - 1, y1, x2 + 1, y2, 0);
  }
  // Asks Qt for a repaint, which then comes through paintEvent.
  update();
}

// Copies the finished image, so a changed colour shows after the next draw, not by a repaint
// alone.
void ScalePreview::paintEvent(QPaintEvent*) { paintImage(*this, image_); }

// ---- idd_owncol and idd_ownbw ---------------------------------------------------------------------------

namespace {

// Heights in template units, indexed by level - 1. Level 1 has the largest y and so stands lowest,
// the same order as in the preview.
const std::array<int, 10> kLevelY{146, 132, 117, 104, 90, 76, 61, 48, 34, 20};  // level 1..10

}  // namespace

// One class serves both scales; kind picks the table, the control numbers and the layout. The
// preview is drawn before the controls are built, and the selected level is loaded last, when its
// spin boxes exist.
OwnColorDialog::OwnColorDialog(Program& program, QWidget* parent, Kind kind)
    : QDialog(parent), program_(program), kind_(kind) {
  lux::DaylightParameters& p = program_.params;
  const bool colour = kind == Kind::Color;
  setObjectName(colour ? QStringLiteral("idd_owncol") : QStringLiteral("idd_ownbw"));
  useTemplateFont(*this);
  setWindowTitle(colour ? QStringLiteral("Own Color Scale") : QStringLiteral("Own B & W Scale"));
  setFixedSize(dialog_units(0, 0, 152, 166).size());
  // Both tables are copied before a control can change them; reset and reject bring back the one
  // that belongs to the kind.
  savedColors_ = p.own_colors;
  savedGrays_ = p.own_grays;
  // The preview draws from this shared table, so it is filled before the first draw.
  program_.level_colors = colour ? lux::packed_colours(p.own_colors) : lux::packed_grays(p.own_grays);
  // A child of the dialog, so Qt deletes it with the dialog; preview_ is a plain pointer that owns
  // nothing.
  preview_ = new ScalePreview(program_, this);
  preview_->draw(1, 10);
  preview_->show();

  make<QGroupBox>(this, -1, dialog_units(5, 5, 45, 155), QStringLiteral("Level"));
  // Both id tables run from level 1 to level 10, so index k - 1 belongs to level k. select_level
  // turns an id back into a level by the same rule.
  const auto& ids = colour ? kColorLevelIds : kGrayLevelIds;
  for (int k = 1; k <= 10; ++k) {
    const QString text = k == 10 ? QStringLiteral("Light") : k == 1 ? QStringLiteral("Dark") : QString::number(k);
    auto* radio = make<QRadioButton>(this, ids[static_cast<std::size_t>(k - 1)],
                                     dialog_units(15, kLevelY[static_cast<std::size_t>(k - 1)], k == 1 || k == 10 ? 31 : 20, 10),
                                     text);
    // setChecked does not send clicked, which is why the end of the constructor calls select_level
    // itself.
    connect(radio, &QRadioButton::clicked, this, [this, id = ids[static_cast<std::size_t>(k - 1)]] { select_level(id); });
  }
  if (colour) {
    make<QGroupBox>(this, -1, dialog_units(55, 5, 90, 105), QStringLiteral("Values for selected level"));
    // Each row holds the numbers of the frame, the label and the spin box, then the height. The
    // rows go red, green, blue, the order of the parts in own_colors, and load_level lists the
    // same labels and spin boxes in that order.
    const std::array<std::array<int, 4>, 3> rows{{{1080, 1059, 1058, 18}, {1081, 1060, 1062, 50}, {1082, 1061, 1063, 80}}};
    const std::array<const char*, 3> names{"Red", "Green", "Blue"};
    for (std::size_t i = 0; i < 3; ++i) {
      make<QGroupBox>(this, rows[i][0], dialog_units(75, rows[i][3], 51, 25), QString::fromLatin1(names[i]));
      label(this, rows[i][1], QString(), dialog_units(77, rows[i][3] + 13, 13, 8), true);
      auto* spin = make<QSpinBox>(this, rows[i][2], dialog_units(95, rows[i][3] + 10, 28, 12));
      spin->setRange(0, 255);
      connect(spin, &QSpinBox::valueChanged, this, [this, id = rows[i][2]](int v) { component_changed(id, v); });
    }
    auto* reset = make<QPushButton>(this, 1069, dialog_units(55, 120, 40, 15), QStringLiteral("Reset"));
    auto* defaults = make<QPushButton>(this, 1079, dialog_units(105, 120, 40, 15), QStringLiteral("Set Default"));
    connect(reset, &QPushButton::clicked, this, &OwnColorDialog::reset);
    connect(defaults, &QPushButton::clicked, this, &OwnColorDialog::set_default);
  } else {
    make<QGroupBox>(this, 1086, dialog_units(55, 40, 90, 35), QStringLiteral("Value for selected level"));
    label(this, 1097, QString(), dialog_units(73, 58, 13, 8), true);
    auto* spin = make<QSpinBox>(this, 1098, dialog_units(92, 55, 30, 12));
    spin->setRange(0, 255);
    connect(spin, &QSpinBox::valueChanged, this, [this](int v) { component_changed(1098, v); });
    auto* reset = make<QPushButton>(this, 1099, dialog_units(55, 100, 40, 15), QStringLiteral("Reset"));
    auto* defaults = make<QPushButton>(this, 1100, dialog_units(105, 100, 40, 15), QStringLiteral("Set Default"));
    connect(reset, &QPushButton::clicked, this, &OwnColorDialog::reset);
    connect(defaults, &QPushButton::clicked, this, &OwnColorDialog::set_default);
  }
  const int okY = colour ? 145 : 126;
  auto* ok = make<QPushButton>(this, 1, dialog_units(55, okY, 40, 14), QStringLiteral("OK"));
  auto* cancel = make<QPushButton>(this, 2, dialog_units(105, okY, 40, 14), QStringLiteral("Cancel"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // A stored level outside 1 to 10 is limited before it is used as an index; select_level then
  // stores the limited level and fills the spin boxes.
  const int lv = std::clamp(level(), 1, 10);
  control<QRadioButton>(*this, ids[static_cast<std::size_t>(lv - 1)])->setChecked(true);
  select_level(ids[static_cast<std::size_t>(lv - 1)]);
}

OwnColorDialog::~OwnColorDialog() = default;

// Returns a reference so that select_level can also store through it. Each kind remembers its own
// selected level between openings of the dialog.
int& OwnColorDialog::level() {
  return kind_ == Kind::Color ? program_.params.own_color_level : program_.params.own_gray_level;
}

void OwnColorDialog::load_level() {
  // setValue sends valueChanged whenever the number differs. While the flag is set,
  // component_changed returns at once, so showing another level neither writes to the table nor
  // redraws the preview.
  loading_ = true;
  const lux::DaylightParameters& p = program_.params;
  const auto k = static_cast<std::size_t>(std::clamp(level(), 1, 10) - 1);
  if (kind_ == Kind::Color) {
    const std::array<int, 3> labels{1059, 1060, 1061}, spins{1058, 1062, 1063};
    for (std::size_t i = 0; i < 3; ++i) {
      control<QLabel>(*this, labels[i])->setText(QString::number(p.own_colors[k][i]));
      control<QSpinBox>(*this, spins[i])->setValue(p.own_colors[k][i]);
    }
  } else {
    control<QLabel>(*this, 1097)->setText(QString::number(p.own_grays[k]));
    control<QSpinBox>(*this, 1098)->setValue(p.own_grays[k]);
  }
  loading_ = false;
}

// The place in the id table gives the level: 1076 is at index 2 of kColorLevelIds, so level 3. An
// id from outside the table of this kind leaves the selection alone.
void OwnColorDialog::select_level(int radioId) {
  const auto& ids = kind_ == Kind::Color ? kColorLevelIds : kGrayLevelIds;
  const auto at = std::find(ids.begin(), ids.end(), radioId);
  if (at == ids.end()) return;
  level() = static_cast<int>(at - ids.begin()) + 1;
  load_level();
}

// Carries a user's change through the places that hold it: the own table, the label, the packed
// colour in level_colors and the preview box of the level.
void OwnColorDialog::component_changed(int id, int v) {
  if (loading_) return;
  lux::DaylightParameters& p = program_.params;
  const int lv = std::clamp(level(), 1, 10);
  const auto k = static_cast<std::size_t>(lv - 1);
  if (kind_ == Kind::Color) {
    // 1058 is red, 1062 green and the remaining spin box, 1063, blue. The black-and-white kind has
    // one value per level and does not look at the id.
    const std::size_t i = id == 1058 ? 0 : id == 1062 ? 1 : 2;
    p.own_colors[k][i] = v;
    control<QLabel>(*this, i == 0 ? 1059 : i == 1 ? 1060 : 1061)->setText(QString::number(v));
    // The packed colour holds the three parts together, so it is built again from the whole row
    // even when one part changed. It must be stored before the draw below, which reads it.
    program_.level_colors[k] = lux::pack_rgb(p.own_colors[k][0], p.own_colors[k][1], p.own_colors[k][2]);
  } else {
    p.own_grays[k] = v;
    control<QLabel>(*this, 1097)->setText(QString::number(v));
    program_.level_colors[k] = lux::pack_gray(v);
  }
  preview_->draw(lv, lv);
}

// Goes back to the values the dialog was opened with and stays open on the same level. The table
// is restored first, because load_level and the preview show what is stored.
void OwnColorDialog::reset() {
  lux::DaylightParameters& p = program_.params;
  if (kind_ == Kind::Color) {
    p.own_colors = savedColors_;
    program_.level_colors = lux::packed_colours(p.own_colors);
  } else {
    p.own_grays = savedGrays_;
    program_.level_colors = lux::packed_grays(p.own_grays);
  }
  load_level();
  preview_->draw(1, 10);
}

// Overwrites the own table with the default one but leaves the saved copies alone, so reset and
// Cancel still return to the values from before the dialog.
void OwnColorDialog::set_default() {
  lux::DaylightParameters& p = program_.params;
  if (kind_ == Kind::Color) {
    p.own_colors = lux::kDefaultColors;
    program_.level_colors = lux::packed_colours(p.own_colors);
  } else {
    p.own_grays = lux::kDefaultGrays;
    program_.level_colors = lux::packed_grays(p.own_grays);
  }
  load_level();
  preview_->draw(1, 10);
}

// Changes were stored as they were made, so leaving without OK copies the saved table back. The
// table of the other kind needs no restoring, as this dialog never writes to it. The selected
// level stays as last chosen.
void OwnColorDialog::reject() {
  if (kind_ == Kind::Color)
    program_.params.own_colors = savedColors_;
  else
    program_.params.own_grays = savedGrays_;
  QDialog::reject();
}

}  // namespace luxapp
