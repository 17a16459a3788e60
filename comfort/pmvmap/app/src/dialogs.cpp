// pmvmap's dialogs.
#include "pmvmap/app/dialogs.h"

#include "foundation/dialogs.h"
#include "maps/qt_canvas.h"
#include "platform/vbnum.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include <new>

namespace pmvapp {

namespace {

// Builds the program's modal dialogs from tables of ids and dialog-unit rectangles, and lets their
// controls edit the shared Program settings directly. A change reaches the settings at once, so
// the editing dialogs keep a copy of the opening values and put it back on cancel: the diagram and
// customize dialogs silently, the own-scale dialogs after a question. The diagram dialog also lays
// out the calculation grid before it ends with 1, the result its caller needs to go on. Controls
// get their first values before they are connected, or while a flag blocks the handlers, so
// filling them is not taken for an edit.
QRect dlu(int x, int y, int w, int h) { return maps::dialog_units(x, y, w, h); }

// Creates a child widget that the parent owns. The extra arguments go before the parent, as in
// QLabel(text, parent). A non-zero id becomes the object name, which is how a control can be found
// again later; captions and group boxes pass 0 and stay nameless.
template <typename T, typename... A>
T* make(QWidget* parent, int id, QRect at, A&&... args) {
  auto* w = new T(std::forward<A>(args)..., parent);
  if (id != 0) w->setObjectName(QString::number(id));
  w->setGeometry(at);
  return w;
}

// Text labels go through here so that an empty text can be given first and filled in later, as the
// value labels of the diagram dialog are.
QLabel* label(QWidget* parent, int id, const QString& text, QRect at) {
  auto* l = make<QLabel>(parent, id, at, text);
  return l;
}

// Formats with a fixed count of decimals, so fixed(1.5, 2) gives "1.50". The count indexes
// kPatterns without a check and must therefore be 0 to 3.
QString fixed(double v, int decimals) {
  static constexpr std::string_view kPatterns[] = {"0", "0.0", "0.00", "0.000"};
  return QString::fromStdString(vb::Format(v, kPatterns[decimals]));
}

// A horizontal scroll bar whose jumps to either end change nothing.
QScrollBar* scrollBar(QWidget* parent, int id, QRect at, int min, int max, int page, int value) {
  auto* bar = make<QScrollBar>(parent, id, at, Qt::Horizontal);
  bar->setRange(min, max);
  bar->setSingleStep(1);
  bar->setPageStep(page);
  bar->setValue(value);
  // Qt emits actionTriggered after the slider position has moved but before value() follows it.
  // Setting the position back to value() at that moment cancels the jump, and no valueChanged
  // reaches the dialog.
  QObject::connect(bar, &QScrollBar::actionTriggered, bar, [bar](int action) {
    if (action == QAbstractSlider::SliderToMinimum || action == QAbstractSlider::SliderToMaximum)
      bar->setSliderPosition(bar->value());
  });
  return bar;
}

// Any answer other than Yes counts as No, and the callers then put the opening values back.
bool askKeepChanges() {
  return Dialogs::MsgBox(QStringLiteral("Do you want to keep the changes?"), Dialogs::vbYesNo,
                         QStringLiteral("Scale is changed!")) == Dialogs::vbYes;
}

}  // namespace

// ---- Placement ----------------------------------------------------------------------------

PlacedDialog::PlacedDialog(Program& program, QWidget* parent, bool storesRect)
    : QDialog(parent), program_(program), storesRect_(storesRect) {
  // The flags are listed in full, which leaves the dialog a title, a system menu and a close
  // button but no minimise or maximise button.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

// The dialog is placed on its first show only, so hiding and showing it again leaves it where the
// user put it. placed_ is set last: moveEvent ignores the moves that happen while place_dialog is
// still at work.
void PlacedDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!placed_) {
    place_dialog(*this, program_);
    placedAt_ = frameGeometry().topLeft();
    placed_ = true;
  }
}

// Stores the rectangle after a move by the user. Moves before the placement, moves while hidden,
// and moves of a dialog built with storesRect false are passed over.
void PlacedDialog::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  if (!placed_ || !storesRect_ || !isVisible()) return;
  // The placement's own move (which may arrive late) is not the user's.
  if (!movedByUser_ && frameGeometry().topLeft() == placedAt_) return;
  // Once the user has moved the dialog this stays set, so dragging it back to exactly placedAt_ is
  // stored as well.
  movedByUser_ = true;
  store_dialog_rect(*this, program_);
}

// ---- DiagramDlg -----------------------------------------------------------------------------

namespace {

// Object names and dialog-unit rectangles of the scroll bar and the value text that belong to one
// scroll field.
struct FieldControls {
  int bar, text;
  QRect barAt, textAt;
};
// The row number is the field number: the same index is used for pmv::scroll_fields,
// pmv::scroll_values, program_.ranges, bars_ and texts_. Rows must therefore stay in the order of
// the pmv field constants, with the grid spacing last. The table is filled by calls to dlu during
// static initialisation, which can come before main creates the QApplication.
const std::array<FieldControls, pmv::kScrollFieldCount> kFields{{
    {1020, 1025, dlu(335, 20, 43, 8), dlu(240, 20, 89, 8)},
    {1022, 1026, dlu(335, 35, 43, 8), dlu(240, 35, 89, 8)},
    {1048, 1051, dlu(186, 24, 43, 8), dlu(99, 24, 81, 8)},
    {1049, 1050, dlu(186, 38, 43, 8), dlu(99, 38, 81, 8)},
    {1052, 1055, dlu(186, 50, 43, 8), dlu(99, 52, 81, 8)},
    {1053, 1054, dlu(186, 80, 43, 8), dlu(99, 80, 81, 8)},
    {1057, 1060, dlu(186, 94, 43, 8), dlu(99, 94, 81, 8)},
    {1058, 1059, dlu(186, 122, 43, 8), dlu(99, 122, 81, 8)},
    {1065, 1066, dlu(186, 136, 43, 8), dlu(99, 136, 81, 8)},
    {1024, 1028, dlu(335, 69, 43, 8), dlu(302, 70, 23, 8)},
    {1021, 1056, dlu(335, 52, 43, 8), dlu(299, 49, 31, 15)},
    {1067, 1038, dlu(337, 137, 41, 10), dlu(289, 138, 46, 10)},
}};

// Diagram kinds of the radio buttons 1000..1008, orientation flag set / clear.
constexpr std::array<std::array<int, 2>, 9> kButtonKinds{
    {{4, 5}, {1, 2}, {2, 4}, {5, 1}, {6, 6}, {3, 3}, {7, 7}, {8, 8}, {9, 9}}};
// Indexed by button id minus 1000, in step with kButtonKinds.
const std::array<const char*, 9> kButtonTexts{"Op.Temp. Left Dir.", "Op.Temp. Right Dir.", "Op.Temp. Back Dir.",
                                              "Op.Temp. Front Dir.", "Op.Temp. Downward",  "Op.Temp. Upward",
                                              "Global Op. Temp",     "PMV",                "PPD"};
// Indexed by color_scale_choice minus 1, as the choice runs from 1 to 4.
const std::array<const char*, 4> kScaleNames{"Default Color", "Default Gray", "Own Color", "Own Gray"};

}  // namespace

// Turns a radio button into a diagram kind for the orientation of the map. Button 1001 gives kind
// 1 on a rotated map and kind 2 otherwise. The id must be 1000 to 1008, since it indexes the table
// directly.
int DiagramDialog::kind_of_button(int buttonId, bool rotated) {
  return kButtonKinds[static_cast<std::size_t>(buttonId - 1000)][rotated ? 0 : 1];
}

// The inverse of kind_of_button by a search of one column. Each column holds the kinds 1 to 9
// once, so a valid kind has exactly one button: kind 4 is button 1000 on a rotated map and 1002
// otherwise.
int DiagramDialog::button_of_kind(int kind, bool rotated) {
  for (int b = 0; b < 9; ++b)
    if (kButtonKinds[static_cast<std::size_t>(b)][rotated ? 0 : 1] == kind) return 1000 + b;
  // A kind outside the table falls back to the button of kind 7, the same kind the constructor
  // puts in place of a bad one.
  return 1006;
}

DiagramDialog::DiagramDialog(Program& program, QWidget* parent) : PlacedDialog(program, parent) {
  setObjectName(QStringLiteral("DiagramDlg"));
  setWindowTitle(QStringLiteral("Parameters for Current QMV_Comfort Diagram"));
  setFixedSize(dlu(0, 0, 388, 188).size());
  pmv::DiagramParameters& p = program_.settings.diagram;
  // Values kept in Comfort.ini from another case, or edited there, are
  // brought into this case's ranges before the dialog shows them.
  const auto fieldsToClamp = pmv::scroll_fields(p);
  // The lower bound is applied last and wins when a range is empty: with min 1 and max 0 the value
  // becomes 1. std::clamp would not do here, as it requires min not to exceed max.
  for (std::size_t f = 0; f < fieldsToClamp.size(); ++f)
    *fieldsToClamp[f] = std::max(std::min(*fieldsToClamp[f], program_.ranges[f].max), program_.ranges[f].min);
  if (p.diagram_kind < 1 || p.diagram_kind > 9) p.diagram_kind = 7;
  if (program_.settings.color_scale_choice < 1 || program_.settings.color_scale_choice > 4)
    program_.settings.color_scale_choice = 1;
  // Copied after the corrections above, so that restore() and the comparison in show_clicked()
  // work with values that are valid for this case.
  opening_ = p;
  openingChoice_ = program_.settings.color_scale_choice;
  openingOwnLevels_ = program_.settings.scales.use_own_scale_levels;

  make<QGroupBox>(this, 0, dlu(7, 7, 85, 146), QStringLiteral("QMV_Comfort Index"));
  make<QGroupBox>(this, 0, dlu(95, 7, 138, 146), QStringLiteral("PMV and PPD Parameters"));
  make<QGroupBox>(this, 0, dlu(236, 7, 145, 75), QStringLiteral("Calculation Parameters"));
  make<QGroupBox>(this, 0, dlu(236, 85, 145, 68), QStringLiteral("Lay out"));
  // The orientation belongs to the case and does not change while the dialog is open, so the
  // button handlers can keep a copy of it.
  const bool rotated = program_.comfort_case.room.map_rotated;
  for (int b = 0; b < 9; ++b) {
    auto* radio = make<QRadioButton>(this, 1000 + b, dlu(b < 7 ? 12 : 11, 24 + 14 * b, 81, 8),
                                     QString::fromLatin1(kButtonTexts[static_cast<std::size_t>(b)]));
    radio->setChecked(1000 + b == button_of_kind(p.diagram_kind, rotated));
    // clicked comes from the user and not from setChecked, so the initial check mark does not
    // write the kind back.
    connect(radio, &QRadioButton::clicked, this,
            [this, b, rotated] { program_.settings.diagram.diagram_kind = kind_of_button(1000 + b, rotated); });
  }
  label(this, 0, QStringLiteral("Calculation Step:"), dlu(240, 52, 57, 8));
  label(this, 0, QStringLiteral("Level above Floor:"), dlu(240, 69, 60, 8));
  label(this, 0, QStringLiteral("Color Scale:"), dlu(240, 97, 41, 8));

  const auto fields = pmv::scroll_fields(p);
  for (int f = 0; f < pmv::kScrollFieldCount; ++f) {
    const FieldControls& c = kFields[static_cast<std::size_t>(f)];
    const pmv::ScrollRange r = program_.ranges[static_cast<std::size_t>(f)];
    texts_[static_cast<std::size_t>(f)] = label(this, c.text, QString(), c.textAt);
    // Set with the value as it is; a value kept from another case may lie
    // outside this case's range, and the scroll bar then shows the nearest end.
    bars_[static_cast<std::size_t>(f)] = scrollBar(this, c.bar, c.barAt, r.min, std::max(r.max, r.min), 1,
                                                   *fields[static_cast<std::size_t>(f)]);
    // The text is made from the setting and not from the bar's position.
    texts_[static_cast<std::size_t>(f)]->setText(value_text(f));
    // Connected after the bar has its range and value, so building the dialog does not call
    // scrolled().
    connect(bars_[static_cast<std::size_t>(f)], &QScrollBar::valueChanged, this,
            [this, f](int v) { scrolled(f, v); });
  }

  auto* contours = make<QCheckBox>(this, 1029, dlu(240, 123, 82, 10), QStringLiteral("Show Contour Lines"));
  auto* grids = make<QCheckBox>(this, 1030, dlu(240, 138, 48, 10), QStringLiteral("Show Grids"));
  auto* own = make<QCheckBox>(this, 1031, dlu(240, 109, 82, 10), QStringLiteral("Use Own Scale Levels"));
  contours->setChecked(p.show_contour_lines);
  grids->setChecked(p.show_grids);
  own->setChecked(program_.settings.scales.use_own_scale_levels);
  // The spacing bar and its text are usable only while grids are shown. The state is read from the
  // setting, so the setting must be stored before this is called.
  auto enableSpacing = [this] {
    const bool on = program_.settings.diagram.show_grids;
    bars_[pmv::kGridSpacingField]->setEnabled(on);
    texts_[pmv::kGridSpacingField]->setEnabled(on);
  };
  enableSpacing();
  connect(contours, &QCheckBox::toggled, this, [this](bool on) { program_.settings.diagram.show_contour_lines = on; });
  // The handler takes its own copy of enableSpacing, because the local one is gone once the
  // constructor returns.
  connect(grids, &QCheckBox::toggled, this, [this, enableSpacing](bool on) {
    program_.settings.diagram.show_grids = on;
    enableSpacing();
  });
  connect(own, &QCheckBox::toggled, this, [this](bool on) { program_.settings.scales.use_own_scale_levels = on; });

  scaleName_ = label(this, 1085, QString(), dlu(283, 97, 44, 8));
  scale_ = make<QSpinBox>(this, 1084, dlu(328, 94, 14, 15));
  scale_->setRange(1, 4);
  // Stepping up from 4 goes on to 1, and stepping down from 1 goes to 4.
  scale_->setWrapping(true);
  scale_->setValue(std::clamp(program_.settings.color_scale_choice, 1, 4));
  // Called by hand because the spin box is not connected yet; it also brings the palette in line
  // with the choice.
  show_color_scale_name();
  connect(scale_, &QSpinBox::valueChanged, this, [this](int v) {
    program_.settings.color_scale_choice = v;
    show_color_scale_name();
  });

  auto* showButton = make<QPushButton>(this, 1, dlu(173, 166, 42, 15), QStringLiteral("Show"));
  showButton->setDefault(true);
  connect(showButton, &QPushButton::clicked, this, [this] { show_clicked(); });
}

// Builds the text beside a scroll bar from the stored integer. Clothing, metabolic rate, work rate
// and air velocity are kept in tenths, so 15 reads "1.5"; level and grid spacing are kept in
// hundredths of a metre, so 110 reads "1.10 m".
QString DiagramDialog::value_text(int field) const {
  const pmv::DiagramParameters& p = program_.settings.diagram;
  const auto v = pmv::scroll_values(p);
  const int value = v[static_cast<std::size_t>(field)];
  switch (field) {
    case pmv::kDayField: {
      const auto& labels = program_.comfort_case.day_labels;
      // Days count from 1 while day_labels counts from 0. A day without a label gives an empty
      // date instead of reading past the list.
      QString day = value >= 1 && value <= static_cast<int>(labels.size())
                        ? QString::fromStdString(labels[static_cast<std::size_t>(value - 1)])
                        : QString();
      while (day.endsWith(QLatin1Char(' '))) day.chop(1);
      return QStringLiteral("Date: ") + day;
    }
    case pmv::kHourField: return QStringLiteral("Hour: %1").arg(value);
    case pmv::kClothingField: return QStringLiteral("Clothing: ") + fixed(value / 10.0, 1);
    case pmv::kAbsorptivityField: return QStringLiteral("Absorptivity: %1 %").arg(value);
    case pmv::kEmissivityField: return QStringLiteral("Emmissivity: %1 %").arg(value);
    case pmv::kMetabolicRateField: return QStringLiteral("Metabolic Rate: ") + fixed(value / 10.0, 1);
    case pmv::kWorkRateField: return QStringLiteral("Work Rate: ") + fixed(value / 10.0, 1);
    case pmv::kAirVelocityField:
      return QStringLiteral("Air velocity: ") + fixed(value / 10.0, 1) + QStringLiteral(" m/s");
    case pmv::kRelativeHumidityField: return QStringLiteral("Relative Humidity: %1 %").arg(value);
    case pmv::kLevelField: return fixed(value / 100.0, 2) + QStringLiteral(" m");
    case pmv::kCalculationStepField:
      // The step is kept in pixels and mpp turns it into metres: 4 pixels at 0.025 give "4 pixels"
      // with "(0.100 m)" on the next line.
      return QStringLiteral("%1 pixels\n(").arg(value) + fixed(value * program_.layout.mpp, 3) + QStringLiteral(" m)");
    default: return QStringLiteral("each ") + fixed(value / 100.0, 2) + QStringLiteral(" m");
  }
}

// scroll_fields gives pointers into the live parameters, so the assignment changes the setting
// itself. It has to come before the text is renewed, because value_text reads the setting.
void DiagramDialog::scrolled(int field, int value) {
  *pmv::scroll_fields(program_.settings.diagram)[static_cast<std::size_t>(field)] = value;
  texts_[static_cast<std::size_t>(field)]->setText(value_text(field));
}

// Besides the name, this recomputes the program's level palette. Call it after color_scale_choice
// has been changed, or both will show the former choice.
void DiagramDialog::show_color_scale_name() {
  const int choice = std::clamp(program_.settings.color_scale_choice, 1, 4);
  scaleName_->setText(QString::fromLatin1(kScaleNames[static_cast<std::size_t>(choice - 1)]));
  // restore() makes the same call, so that a cancelled dialog does not leave the palette of a
  // choice that was only tried.
  program_.level_palette = pmv::level_palette(program_.settings);
}

// Ends the dialog with 1 once a grid is ready. It stays open when nothing differs from the opening
// values or when memory runs out, so the user can change something and press Show again.
void DiagramDialog::show_clicked() {
  const pmv::DiagramParameters& p = program_.settings.diagram;
  // With no diagram open, unchanged parameters are accepted, since there is no window that already
  // shows them.
  if (program_.open_diagram_count > 0) {
    const auto now = pmv::scroll_values(p), then = pmv::scroll_values(opening_);
    bool same = p.diagram_kind == opening_.diagram_kind && p.show_contour_lines == opening_.show_contour_lines &&
                p.show_grids == opening_.show_grids && program_.settings.color_scale_choice == openingChoice_ &&
                program_.settings.scales.use_own_scale_levels == openingOwnLevels_;
    // The grid spacing, the last field, counts only while grids are shown.
    for (int i = 0; i < pmv::kGridSpacingField; ++i) same = same && now[static_cast<std::size_t>(i)] == then[static_cast<std::size_t>(i)];
    if (p.show_grids) same = same && now[pmv::kGridSpacingField] == then[pmv::kGridSpacingField];
    if (same) {
      Dialogs::MsgBox(QStringLiteral("Nothing changed, thus no new diagram."), Dialogs::vbInformation,
                      QStringLiteral("Note"));
      return;
    }
  }
  // The former grid is released before the new one is laid out, so the two need not fit in memory
  // together. It also means that a failure leaves no old grid for the caller to use by mistake.
  program_.grid.reset();
  try {
    program_.grid = pmv::layout_grid(p.calculation_step, program_.layout);
  } catch (const std::bad_alloc&) {
    program_.grid.reset();
    Dialogs::MsgBox(QStringLiteral("Insufficient free memory\nYou must increase the calculation step."),
                    Dialogs::vbOKOnly, QStringLiteral("Sorry!"));
    return;
  }
  // The caller goes on only with a result above 0 and a grid in place; the other ways out end with
  // 0.
  done(1);
}

// Puts back everything the controls of this dialog can change, field by field, and then the
// palette that follows from it. The order matters at the end: level_palette reads the scale choice
// and must come after it.
void DiagramDialog::restore() {
  pmv::DiagramParameters& p = program_.settings.diagram;
  const auto fields = pmv::scroll_fields(p);
  const auto then = pmv::scroll_values(opening_);
  for (std::size_t i = 0; i < then.size(); ++i) *fields[i] = then[i];
  p.diagram_kind = opening_.diagram_kind;
  p.show_contour_lines = opening_.show_contour_lines;
  p.show_grids = opening_.show_grids;
  program_.settings.scales.use_own_scale_levels = openingOwnLevels_;
  program_.settings.color_scale_choice = openingChoice_;
  program_.level_palette = pmv::level_palette(program_.settings);
}

// Handles the close box without QDialog::closeEvent, which would call reject() and so restore a
// second time.
void DiagramDialog::closeEvent(QCloseEvent* event) {
  restore();
  event->accept();
  done(0);
}

// Reached with the Esc key; it has the same effect as the close box.
void DiagramDialog::reject() {
  restore();
  done(0);
}

// ---- OwnLevelDlg ---------------------------------------------------------------------------

namespace {
// One scroll bar of the own-levels dialog: the object names of bar and text, then the range and
// page step in hundredths, so -3000 stands for -30.00.
struct LevelRow {
  int bar, text, lowest, highest, page;
};
// Rows 0 to 2 are the minimum values and rows 3 to 5 the steps, each group in the order operative
// temperature, PMV, PPD. The steps start at 1, so a bar cannot set a step of zero.
constexpr std::array<LevelRow, 6> kLevelRows{{{1043, 1045, -3000, 3000, 50},
                                              {1044, 1046, -2000, 2000, 50},
                                              {1047, 1048, 0, 9900, 50},
                                              {1049, 1052, 1, 500, 5},
                                              {1050, 1053, 1, 200, 5},
                                              {1051, 1054, 1, 1000, 50}}};
}  // namespace

// Gives a reference into the settings, so assigning to value(r) changes them. Row 4, for example,
// is own_scale_step[1], the PMV step.
int& OwnLevelDialog::value(int row) {
  auto& s = program_.settings.scales;
  return row < 3 ? s.own_scale_minimum[static_cast<std::size_t>(row)]
                 : s.own_scale_step[static_cast<std::size_t>(row - 3)];
}

OwnLevelDialog::OwnLevelDialog(Program& program, QWidget* parent) : PlacedDialog(program, parent) {
  setObjectName(QStringLiteral("OwnLevelDlg"));
  setWindowTitle(QStringLiteral("Own Scales"));
  setFixedSize(dlu(0, 0, 259, 86).size());
  make<QGroupBox>(this, 0, dlu(80, 4, 80, 70), QStringLiteral("Minimum Values"));
  make<QGroupBox>(this, 0, dlu(163, 4, 50, 70), QStringLiteral("Step Values"));
  const char* rows[] = {"Operative Temperatures", "PMV", "PPD"};
  for (int r = 0; r < 3; ++r) label(this, 0, QString::fromLatin1(rows[r]), dlu(4, 20 + 18 * r, 74, 8));
  for (int r = 0; r < 6; ++r) {
    const LevelRow& row = kLevelRows[static_cast<std::size_t>(r)];
    // Taken before any bar can write, for reset() and for the comparison in reject().
    opening_[static_cast<std::size_t>(r)] = value(r);
    // Two columns of three rows. Row 1 has its bar at 84, 38 with the text to its right at 132,
    // 38; row 4 has its bar at 167, 38 with the text below it at 167, 47.
    const int x = r < 3 ? 84 : 167, y = 20 + 18 * (r % 3);
    bars_[static_cast<std::size_t>(r)] =
        scrollBar(this, row.bar, dlu(x, y, 45, 8), row.lowest, row.highest, row.page, value(r));
    texts_[static_cast<std::size_t>(r)] =
        label(this, row.text, fixed(value(r) / 100.0, 2), dlu(x + (r < 3 ? 48 : 0), y + (r < 3 ? 0 : 9), 28, 8));
    // The value is written first and the text is made from the same number, so the two stay equal
    // while the bar is dragged.
    connect(bars_[static_cast<std::size_t>(r)], &QScrollBar::valueChanged, this, [this, r](int v) {
      value(r) = v;
      texts_[static_cast<std::size_t>(r)]->setText(fixed(v / 100.0, 2));
    });
  }
  auto* setDefault = make<QPushButton>(this, 1079, dlu(216, 8, 38, 14), QStringLiteral("Set Default"));
  auto* resetButton = make<QPushButton>(this, 1069, dlu(216, 30, 38, 14), QStringLiteral("Reset"));
  auto* ok = make<QPushButton>(this, 1, dlu(216, 52, 38, 14), QStringLiteral("OK"));
  // Set Default ends the dialog as OK does, the values as they are.
  connect(setDefault, &QPushButton::clicked, this, [this] { done(1); });
  connect(ok, &QPushButton::clicked, this, [this] { done(1); });
  connect(resetButton, &QPushButton::clicked, this, [this] { reset(); });
}

// Works through the bars, whose valueChanged handlers write the settings and the texts. The dialog
// stays open.
void OwnLevelDialog::reset() {
  for (int r = 0; r < 6; ++r) bars_[static_cast<std::size_t>(r)]->setValue(opening_[static_cast<std::size_t>(r)]);
}

// The close box takes the same way as Esc, so the question about changes is asked there too.
void OwnLevelDialog::closeEvent(QCloseEvent* event) {
  event->accept();
  reject();
}

// Asks only when some value differs from its opening value. Yes keeps what the bars have already
// written, No puts the six opening values back, and the dialog ends with 0 in either case.
void OwnLevelDialog::reject() {
  bool changed = false;
  for (int r = 0; r < 6; ++r) changed = changed || value(r) != opening_[static_cast<std::size_t>(r)];
  if (changed && !askKeepChanges())
    for (int r = 0; r < 6; ++r) value(r) = opening_[static_cast<std::size_t>(r)];
  done(0);
}

// ---- OwnColorDlg, OwnGrayDlg ------------------------------------------------------------------

std::array<pmv::Colour, 10>& OwnScaleDialog::scale() {
  return kind_ == Kind::Color ? program_.settings.scales.own_color_scale : program_.settings.scales.own_gray_scale;
}

// The stored level by reference, for writing. For use as an index take selected_level(), because a
// stored number may lie outside 1 to 10.
int& OwnScaleDialog::selected() {
  return kind_ == Kind::Color ? program_.settings.scales.color_selected_level
                              : program_.settings.scales.gray_selected_level;
}

int OwnScaleDialog::selected_level() const {
  return std::clamp(kind_ == Kind::Color ? program_.settings.scales.color_selected_level
                                         : program_.settings.scales.gray_selected_level,
                    1, 10);
}

OwnScaleDialog::OwnScaleDialog(Program& program, QWidget* parent, Kind kind) : PlacedDialog(program, parent), kind_(kind) {
  const bool colour = kind == Kind::Color;
  setObjectName(colour ? QStringLiteral("OwnColorDlg") : QStringLiteral("OwnGrayDlg"));
  setWindowTitle(colour ? QStringLiteral("Own Color Scale") : QStringLiteral("Own Gray Scale"));
  setFixedSize(dlu(0, 0, colour ? 188 : 144, 134).size());
  // The whole scale is copied, so reset() and a No in reject() undo changes to any level and also
  // a Set Default.
  opening_ = scale();
  label(this, 0, QStringLiteral("Level"), dlu(6, 4, 30, 8));
  const char* names[] = {"Cold", "2", "3", "4", "5", "6", "7", "8", "9", "Hot"};
  for (int level = 1; level <= 10; ++level) {
    // Level 10, "Hot", is drawn at the top and level 1, "Cold", at the bottom: level 10 gets y 16
    // and level 1 gets y 115.
    const int y = 16 + 11 * (10 - level);
    auto* swatch = label(this, kLevelSwatchIds[static_cast<std::size_t>(level - 1)], QString(), dlu(6, y, 12, 9));
    swatch->setFrameShape(QFrame::Box);
    swatches_[static_cast<std::size_t>(level - 1)] = swatch;
    auto* radio = make<QRadioButton>(this, kLevelButtonIds[static_cast<std::size_t>(level - 1)], dlu(22, y, 34, 9),
                                     QString::fromLatin1(names[level - 1]));
    // Qt's own exclusion is switched off, and select_level keeps exactly one button checked by
    // hand.
    radio->setAutoExclusive(false);
    buttons_[static_cast<std::size_t>(level - 1)] = radio;
    connect(radio, &QRadioButton::clicked, this, [this, level] { select_level(level); });
  }
  if (colour) {
    make<QGroupBox>(this, 0, dlu(60, 14, 80, 80), QStringLiteral("Values for selected level"));
    auto* pick = make<QPushButton>(this, 1422, dlu(66, 26, 40, 14), QStringLiteral("Color"));
    connect(pick, &QPushButton::clicked, this, [this] { pick_colour(); });
    const char* parts[] = {"Red", "Green", "Blue"};
    const int ids[] = {1435, 1436, 1437}, statics[] = {1059, 1060, 1061};
    for (int c = 0; c < 3; ++c) {
      label(this, statics[c], QString::fromLatin1(parts[c]), dlu(66, 46 + 14 * c, 26, 9));
      components_[static_cast<std::size_t>(c)] = make<QSpinBox>(this, ids[c], dlu(94, 45 + 14 * c, 36, 11));
    }
  } else {
    make<QGroupBox>(this, 0, dlu(60, 14, 78, 36), QStringLiteral("Value for selected level"));
    label(this, 1061, QString(), dlu(66, 28, 26, 9));
    components_[0] = make<QSpinBox>(this, 1437, dlu(94, 27, 36, 11));
  }
  // The gray dialog creates only components_[0], so the other entries are passed over. The range 0
  // to 255 keeps a component within the one byte it has in the colour.
  for (QSpinBox* spin : components_)
    if (spin) spin->setRange(0, 255);
  for (int c = 0; c < 3; ++c)
    if (QSpinBox* spin = components_[static_cast<std::size_t>(c)])
      connect(spin, &QSpinBox::valueChanged, this, [this, c](int v) { component_changed(c, v); });
  const int bx = colour ? 146 : 66, by = colour ? 14 : 58;
  auto* setDefault = make<QPushButton>(this, 1079, dlu(bx, by, 38, 14), QStringLiteral("Set Default"));
  auto* resetButton = make<QPushButton>(this, 1069, dlu(bx, by + 20, 38, 14), QStringLiteral("Reset"));
  auto* ok = make<QPushButton>(this, 1, dlu(bx, by + 40, 38, 14), QStringLiteral("OK"));
  connect(setDefault, &QPushButton::clicked, this, [this] { set_default(); });
  connect(resetButton, &QPushButton::clicked, this, [this] { reset(); });
  connect(ok, &QPushButton::clicked, this, [this] { done(1); });

  // Writes the clamped number back, so that the settings hold a valid level from here on.
  selected() = selected_level();
  for (int level = 1; level <= 10; ++level) {
    buttons_[static_cast<std::size_t>(level - 1)]->setChecked(level == selected_level());
    paint_level(level);
  }
  load_controls();
  // Until now select_level and component_changed return at once, which keeps the setup above from
  // editing the scale.
  ready_ = true;
}

void OwnScaleDialog::paint_level(int level) {
  paint_swatch(*swatches_[static_cast<std::size_t>(level - 1)], scale()[static_cast<std::size_t>(level - 1)]);
}

// Shows the selected level's colour in the spin boxes. Their valueChanged signals arrive during
// setValue, and loading_ makes component_changed ignore them; without it a half-loaded colour
// would be written back into the scale.
void OwnScaleDialog::load_controls() {
  loading_ = true;
  const pmv::Colour c = scale()[static_cast<std::size_t>(selected_level() - 1)];
  if (kind_ == Kind::Color) {
    // Red is the lowest byte, then green, then blue: 0x0080FF loads as red 255, green 128, blue 0.
    components_[0]->setValue(c & 0xFF);
    components_[1]->setValue((c >> 8) & 0xFF);
    components_[2]->setValue((c >> 16) & 0xFF);
  } else {
    // A gray has the same value in its three bytes, which is that value times 65793 (0x010101). So
    // 0x808080, or 8421504, divided by 65793 gives 128.
    components_[0]->setValue(c / 65793);
    if (auto* shown = control<QLabel>(*this, 1061)) shown->setText(QString::number(c / 65793));
  }
  loading_ = false;
}

// Moves the selection. The old button is cleared before the number changes and the new one is
// checked afterwards, so clicking the button that is already selected, which switches it off, ends
// with it checked again.
void OwnScaleDialog::select_level(int level) {
  if (!ready_) return;
  buttons_[static_cast<std::size_t>(selected_level() - 1)]->setChecked(false);
  selected() = level;
  paint_level(level);
  buttons_[static_cast<std::size_t>(level - 1)]->setChecked(true);
  load_controls();
}

// Writes one edited component into the selected level and repaints its swatch; for a gray the one
// value sets the whole colour.
void OwnScaleDialog::component_changed(int which, int value) {
  if (!ready_ || loading_) return;
  pmv::Colour& c = scale()[static_cast<std::size_t>(selected_level() - 1)];
  if (kind_ == Kind::Gray) {
    c = pmv::gray_colour(value);
    // Id 1061 is the number label here, but the "Blue" caption in the colour dialog, so it is
    // written for grays only.
    if (auto* shown = control<QLabel>(*this, 1061)) shown->setText(QString::number(value));
  } else {
    const int shift = 8 * which;
    // Clears the byte of this component and puts the new value in. Green set to 16 in 0x0080FF:
    // the mask leaves 0x0000FF, and 16 shifted by 8 makes it 0x0010FF.
    c = (c & ~(0xFF << shift)) | (value << shift);
  }
  paint_level(selected_level());
}

void OwnScaleDialog::pick_colour() {
  pmv::Colour& c = scale()[static_cast<std::size_t>(selected_level() - 1)];
  // The picker's custom colours are the program's, kept between openings and runs.
  auto& custom = program_.settings.scales.custom_colors;
  for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, to_qcolor(custom[static_cast<std::size_t>(i)]));
  const auto chosen = Dialogs::seam().color(to_qcolor(c), windowTitle());
  // Copied back before the test for a cancelled pick, so custom colours defined in the picker are
  // kept even when no colour is chosen.
  for (int i = 0; i < 16; ++i) custom[static_cast<std::size_t>(i)] = from_qcolor(QColorDialog::customColor(i));
  if (!chosen || from_qcolor(*chosen) == c) return;
  c = from_qcolor(*chosen);
  paint_level(selected_level());
  load_controls();
}

// Replaces the whole scale but leaves the dialog open, so Reset or a No on closing can still bring
// the opening scale back.
void OwnScaleDialog::set_default() {
  scale() = kind_ == Kind::Color ? pmv::kDefaultColorScale : pmv::kDefaultGrayScale;
  load_controls();
  for (int level = 1; level <= 10; ++level) paint_level(level);
}

void OwnScaleDialog::reset() {
  scale() = opening_;
  load_controls();
  for (int level = 1; level <= 10; ++level) paint_level(level);
}

void OwnScaleDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
}

void OwnScaleDialog::closeEvent(QCloseEvent* event) {
  event->accept();
  reject();
}

// An unchanged scale closes without a question. The selected level and the custom colours are not
// part of the comparison and stay as they are.
void OwnScaleDialog::reject() {
  if (scale() != opening_ && !askKeepChanges()) scale() = opening_;
  done(0);
}

// ---- CustomDlg, AboutDlg ----------------------------------------------------------------------

CustomizeDialog::CustomizeDialog(Program& program, QWidget* parent)
    : PlacedDialog(program, parent),
      openingAlert_(program.settings.alert_before_exit),
      openingRestore_(program.settings.restore_workspace) {
  setObjectName(QStringLiteral("CustomDlg"));
  setWindowTitle(QStringLiteral("Customize QMV_Comfort Program"));
  setFixedSize(dlu(0, 0, 160, 62).size());
  auto* alert = make<QCheckBox>(this, 1269, dlu(8, 8, 140, 10), QStringLiteral("Alert before exit"));
  auto* restore = make<QCheckBox>(this, 1271, dlu(8, 22, 140, 10), QStringLiteral("Restore workspace at start"));
  alert->setChecked(openingAlert_);
  restore->setChecked(openingRestore_);
  // The boxes write to the settings when toggled, so OK has nothing left to store and merely ends
  // the dialog.
  connect(alert, &QCheckBox::toggled, this, [this](bool on) { program_.settings.alert_before_exit = on; });
  connect(restore, &QCheckBox::toggled, this, [this](bool on) { program_.settings.restore_workspace = on; });
  auto* ok = make<QPushButton>(this, 1, dlu(60, 40, 40, 14), QStringLiteral("OK"));
  connect(ok, &QPushButton::clicked, this, [this] { done(0); });
}

// The close box is the cancel of this dialog: it puts both opening values back. It ends through
// done() because reject() is empty.
void CustomizeDialog::closeEvent(QCloseEvent* event) {
  program_.settings.alert_before_exit = openingAlert_;
  program_.settings.restore_workspace = openingRestore_;
  event->accept();
  done(0);
}

void CustomizeDialog::reject() {}  // the Esc key does nothing here

// Esc is stopped before QDialog sees it; other keys keep their usual effect.
void CustomizeDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// The false stands for storesRect: moving this dialog does not change the stored rectangle.
AboutDialog::AboutDialog(Program& program, QWidget* parent) : PlacedDialog(program, parent, false) {
  setObjectName(QStringLiteral("AboutDlg"));
  setWindowTitle(QStringLiteral("QMV_Comfort"));
  // The program icon, then the line in its large font, wide enough for it.
  setFixedSize(dlu(0, 0, 196, 50).size());
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("QMV_Comfort"));
  // Only the position is in dialog units. The size is in pixels, to match the 32-pixel picture.
  icon->setGeometry(QRect(dlu(8, 8, 0, 0).topLeft(), QSize(32, 32)));
  icon->setPixmap(program_picture(32));
  auto* text = label(this, 1001, QStringLiteral("Program: QMV_Comfort, version 2.00"), dlu(34, 12, 154, 12));
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(16);
  text->setFont(font);
  auto* rule = make<QFrame>(this, 501, dlu(8, 32, 180, 2));
  rule->setFrameShape(QFrame::HLine);
}

}  // namespace pmvapp
