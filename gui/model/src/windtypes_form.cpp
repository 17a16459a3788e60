// The window-type form: its controls, captions and loading.
#include "model/windtypes.h"

#include "foundation/formwidgets.h"
#include "foundation/flexgrid.h"
#include "foundation/glazinglibs.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// Positions in twips, as the design gives them.
template <class W>
W* place(W* widget, const char* name, int left, int top, int width, int height) {
  // The name is read as UTF-8 because one of the control names holds letters outside ASCII. The
  // widget comes back with its own type, so the constructor can create, place and assign it in one
  // statement.
  widget->setObjectName(QString::fromUtf8(name));
  return FormWidgets::placeTwips(widget, left, top, width, height);
}

// The type list is wider than the design's 3000 twips, so that the names
// of the delivered types ("08| Triple_lowe_4-16-4-16-4_argon") fit in the
// system font; the left column widens with it and everything to its right
// moves by as much.
constexpr int kListWidening = 750;
constexpr int kLeftWidth = 3000 + kListWidening;
constexpr int kRight = kListWidening;  // added to the left of every control right of the list

// "Abc" + lower case of the rest: text 33 "FÖNSTER" becomes "Fönster".
QString firstUpper(const QString& s) { return s.left(1) + s.mid(1).toLower(); }

}  // namespace

// Creates the controls and connects their signals; texts and data follow in Form_Load. Controls
// inside a group box are placed relative to that box, and each widget is owned by its Qt parent.
Wind_Types::Wind_Types() {
  setObjectName(QStringLiteral("Wind_Types"));
  setModal(true);
  resize(twipsToPixels(11900 + kRight), twipsToPixels(8700));

  Label1 = place(new QLabel(this), "Label1", 120, 60, kLeftWidth, 255);
  List1 = place(new QListWidget(this), "List1", 120, 320, kLeftWidth, 3400);
  // Entries begin with a two-digit number, so text order is number order. A new entry can land
  // anywhere in the list and shift the rows after it, which showWindowType allows for when a type
  // is added.
  List1->setSortingEnabled(true);
  // The two buttons share the widening, 375 twips each. The first runs from 120 to 1945 and the
  // second from 2045 to 3870, which is also the right edge of the list (120 + 3750).
  Command1 = place(new QPushButton(this), "Command1", 120, 3800, 1450 + kListWidening / 2, 375);
  Command2 = place(new QPushButton(this), "Command2", 1670 + kListWidening / 2, 3800, 1450 + kListWidening / 2, 375);

  Label2 = place(new QLabel(this), "Label2", 3360 + kRight, 60, 6900, 255);
  DirFront = place(new QLabel(this), "DirFront", 3360 + kRight, 320, 6900, 255);
  Grid1 = place(new FlexGrid(this), "Grid1", 3360 + kRight, 600, 7100, 3300);
  // One heading row and nine layer rows, enough for five panes with the four gaps between them.
  Grid1->setRows(10);
  Grid1->setCols(5);
  Grid1->setFixedRows(1);
  Grid1->setFixedCols(0);
  DirBack = place(new QLabel(this), "DirBack", 3360 + kRight, 3920, 6900, 255);
  star = place(new QLabel(QStringLiteral("*"), this), "star", 10500 + kRight, 600, 200, 255);
  Explanation = place(new QLabel(this), "Explanation", 10500 + kRight, 860, 1300, 500);
  Explanation->setWordWrap(true);
  Command6 = place(new QPushButton(this), "Command6", 3360 + kRight, 4200, 1700, 375);
  Command7 = place(new QPushButton(this), "Command7", 5130 + kRight, 4200, 1700, 375);
  Command8 = place(new QPushButton(this), "Command8", 6900 + kRight, 4200, 1700, 375);
  Command9 = place(new QPushButton(this), "Command9", 8670 + kRight, 4200, 1700, 375);

  // The properties' heading is longer than the box is wide ("Window solar
  // properties by angle of incidence"): it stands above the box on two
  // lines instead of in its frame line.
  FRameUGTCaption = place(new QLabel(this), "FRameUGTCaption", 120, 4300, kLeftWidth, 420);
  FRameUGTCaption->setWordWrap(true);
  FRameUGTCaption->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  FRameUGT = place(new QGroupBox(this), "FRameUGT", 120, 4720, kLeftWidth, 1080);
  TUValue = place(new QLabel(FRameUGT), "TUValue", 120, 120, 1500, 255);
  TGValue = place(new QLabel(FRameUGT), "TGValue", 120, 420, 1500, 255);
  TTSol = place(new QLabel(FRameUGT), "TTSol", 120, 720, 1500, 255);
  UValue = place(new QLabel(FRameUGT), "UValue", 1700, 120, 1100, 255);
  GValue = place(new QLabel(FRameUGT), "GValue", 1700, 420, 1100, 255);
  Tsol = place(new QLabel(FRameUGT), "Tsol", 1700, 720, 1100, 255);

  Frame1 = place(new QGroupBox(this), "Frame1", 120, 5800, kLeftWidth, 1000);
  Option1[0] = place(new QRadioButton(Frame1), "Option1(0)", 120, 260, 2700, 300);
  Option1[1] = place(new QRadioButton(Frame1), "Option1(1)", 120, 600, 2700, 300);

  Frame2 = place(new QGroupBox(this), "Frame2", 120, 6900, kLeftWidth, 700);
  Command11 = place(new QPushButton(Frame2), "Command11", 120, 250, 1300, 375);
  Command12 = place(new QPushButton(Frame2), "Command12", 1550, 250, 1300, 375);

  Check2 = place(new QCheckBox(this), "Check2", 3360 + kRight, 4700, 6000, 300);
  Frame3 = place(new QGroupBox(this), "Frame3", 3360 + kRight, 5050, 8300, 2950);
  Label7 = place(new QLabel(Frame3), "Label7", 120, 300, 1200, 255);
  check1 = place(new QScrollBar(Qt::Horizontal, Frame3), "check1", 1350, 300, 900, 255);
  Label8 = place(new QLabel(Frame3), "Label8", 2350, 300, 500, 255);
  Label10 = place(new QLabel(Frame3), "Label10", 120, 700, 2800, 255);
  Text1 = place(new QLineEdit(Frame3), "Text1", 2940, 680, 700, 300);
  Label11 = place(new QLabel(Frame3), "Label11", 120, 1060, 2800, 255);
  Text2 = place(new QLineEdit(Frame3), "Text2", 2940, 1040, 700, 300);
  Label12 = place(new QLabel(Frame3), "Label12", 120, 1420, 2800, 255);  // wide enough for its caption
  Text3 = place(new QLineEdit(Frame3), "Text3", 2940, 1400, 700, 300);
  C_TControl = place(new QCheckBox(Frame3), "C_TControl", 120, 1800, 3300, 300);
  C_Flow = place(new QCheckBox(Frame3), "C_Flow", 3700, 300, 4400, 300);
  T_Flow = place(new QLabel(Frame3), "T_Flow", 3900, 680, 2300, 255);
  V_Flow = place(new QLineEdit(Frame3), "V_Flow", 6250, 660, 800, 300);
  M_Flow = place(new QLabel(QStringLiteral("l/s"), Frame3), "M_Flow", 7100, 680, 600, 255);
  T_Tcontrol = place(new QLabel(Frame3), "T_Tcontrol", 3900, 1040, 2300, 255);
  V_Tcontrol = place(new QLineEdit(Frame3), "V_Tcontrol", 6250, 1020, 800, 300);
  M_Tcontrol = place(new QLabel(QStringLiteral("°C"), Frame3), "M_Tcontrol", 7100, 1040, 600, 255);
  C_Height = place(new QCheckBox(Frame3), "C_Height", 3700, 1420, 4400, 300);
  T_Height = place(new QLabel(Frame3), "T_Height", 3900, 1780, 2300, 255);
  V_Height = place(new QLineEdit(Frame3), "V_Height", 6250, 1760, 800, 300);
  M_Height = place(new QLabel(QStringLiteral("m"), Frame3), "M_Height", 7100, 1780, 600, 255);
  W_Height = place(new QLabel(Frame3), "W_Height", 3900, 2100, 4300, 255);
  W_Height->setStyleSheet(QStringLiteral("color: red"));
  F_Room = place(new QGroupBox(Frame3), "F_Room", 120, 2150, 3600, 700);
  // The buttons start at 100, 1250 and 2400 twips, so the last one ends at 3500, within the 3600
  // of its box.
  for (int i = 0; i < 3; ++i)
    Option5[static_cast<std::size_t>(i)] =
        place(new QRadioButton(F_Room), ("Option5(" + std::to_string(i) + ")").c_str(), 100 + i * 1150, 300, 1100, 300);

  Command3 = place(new QPushButton(this), "Command3", 3360 + kRight, 8150, 1300, 375);
  Command4 = place(new QPushButton(this), "Command4", 4760 + kRight, 8150, 1300, 375);
  Command10 = place(new QPushButton(this), "Command10", 6160 + kRight, 8150, 1300, 375);
  Command5 = place(new QPushButton(this), "Command5", 8960 + kRight, 8150, 1300, 375);
  FormularHjalp = place(new QPushButton(this), "FormulärHjälp", 10360 + kRight, 8150, 1300, 375);

  // The signal also comes when code changes the row. Form_Load and fillTypeList show the type
  // themselves, so it is ignored while they run; the add and remove handlers block it instead.
  connect(List1, &QListWidget::currentRowChanged, this, [this] {
    if (!loading_ && !filling_) List1_Click();
  });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
  connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
  connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
  connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
  connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
  connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
  connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
  // clicked comes only from the user and not from setChecked, so ticking a button in code does not
  // rewrite the glass file. The index is captured by value because the loop variable is gone when
  // the click comes.
  for (int i = 0; i < 2; ++i)
    connect(Option1[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  for (int i = 0; i < 3; ++i)
    connect(Option5[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { Option5_Click(i); });
  // Unlike clicked, valueChanged is also sent when code sets a new value, so check1_Change must
  // cope with calls that do not come from the user.
  connect(check1, &QScrollBar::valueChanged, this, [this] { check1_Change(); });
  connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
  connect(C_Flow, &QCheckBox::clicked, this, [this] { C_Flow_Click(); });
  connect(C_Height, &QCheckBox::clicked, this, [this] { C_Height_Click(); });
  // Only what the user types is checked; the form's own fills are not.
  for (QLineEdit* box : ventBoxes())
    connect(box, &QLineEdit::textEdited, this, [this, box] { VentBox_Change(box); });
}

// The constructor connects exactly these boxes to VentBox_Change, so a new ventilation input has
// to be added here to be checked while the user types.
std::vector<QLineEdit*> Wind_Types::ventBoxes() const { return {Text1, Text2, Text3, V_Flow, V_Tcontrol, V_Height}; }

void Wind_Types::setCaptions() {
  const bool swedish = TORVE1::LanguageIndex == 1;
  // In Swedish the two words are joined into one compound; the other languages need a space
  // between them.
  FRameUGTCaption->setText(firstUpper(Shade::LookupText(33)) + (swedish ? QString() : QStringLiteral(" ")) + Shade::LookupText(55).toLower());
  TUValue->setText(Shade::LookupText(123));
  TGValue->setText(Shade::LookupText(179));
  TTSol->setText(QStringLiteral("T") + Shade::LookupText(227).left(3).toLower());
  Frame2->setTitle(Shade::LookupText(9));
  Command12->setText(Shade::LookupText(12).left(3));
  Command11->setText(Shade::LookupText(11).left(swedish ? 4 : 5));
  Option1[0]->setText(Shade::LookupText(425));
  Option1[1]->setText(Shade::LookupText(426));
  Label1->setText(Shade::LookupText(129));
  Label2->setText(Shade::LookupText(130));
  const QString window = Shade::LookupText(33).toLower();
  Command1->setText(Shade::LookupText(60) + QLatin1Char(' ') + window);
  Command2->setText(Shade::LookupText(48) + QLatin1Char(' ') + window);
  const QString layer = Shade::LookupText(451).toLower();
  Command6->setText(Shade::LookupText(60) + QLatin1Char(' ') + layer);
  Command8->setText(Shade::LookupText(48) + QLatin1Char(' ') + layer);
  Command7->setText(Shade::LookupText(61) + QLatin1Char(' ') + layer);
  Command9->setText(Shade::LookupText(62) + QLatin1Char(' ') + layer);
  Command10->setText(Shade::LookupText(135));
  Command10->setToolTip(Shade::LookupText(462));
  Command3->setText(Shade::LookupText(44));
  Command4->setText(Shade::LookupText(42));
  Command5->setText(Shade::LookupText(247));
  FormularHjalp->setText(Shade::LookupText(13));
  DirFront->setText(Shade::LookupText(137));
  DirBack->setText(Shade::LookupText(136));
  Frame1->setTitle(Shade::LookupText(422));

  // Ventilated window.
  W_Height->setText(Shade::LookupText(528));
  // The red text is only prepared here and starts hidden.
  W_Height->hide();
  V_Height->setToolTip(Shade::LookupText(527));
  C_TControl->setText(Shade::LookupText(519));
  C_Flow->setText(Shade::LookupText(520));
  T_Flow->setText(Shade::LookupText(521));
  T_Tcontrol->setText(Shade::LookupText(522));
  C_Height->setText(Shade::LookupText(523));
  T_Height->setText(Shade::LookupText(524));
  F_Room->setTitle(Shade::LookupText(525));
  // One text holds all three names, separated by commas: "a,b, c" gives the buttons a, b and c,
  // the last one without its leading space.
  const QString levels = Shade::LookupText(526);
  Option5[0]->setText(levels.section(QLatin1Char(','), 0, 0));
  Option5[1]->setText(levels.section(QLatin1Char(','), 1, 1));
  Option5[2]->setText(levels.section(QLatin1Char(','), 2, 2).trimmed());
  Text1->setToolTip(Shade::LookupText(109) + QStringLiteral(" 0 - 100"));
  Text2->setToolTip(Shade::LookupText(109) + QStringLiteral(" 0 - 100"));
  Text3->setToolTip(Shade::LookupText(109) + QStringLiteral(" 0 - 10"));
}

// Fills the form in a fixed order: captions, the window library and its list, the glass table,
// then ventilation and the selected type. loading_ keeps the list's signal quiet until the fields
// are set, and opening_ stays on until the very end.
void Wind_Types::Form_Load() {
  loading_ = true;
  opening_ = true;
  calculationAsked_ = false;
  setCaptions();
  check1->setSingleStep(1);
  check1->setPageStep(1);
  cannotClose_ = false;

  // The grid: headings and widths (text left-aligned, column 1 as described).
  const int widths[] = {500, 3600, 1100, 600, 1000};
  // Text numbers of the headings, one for each column; both arrays must keep as many entries as
  // the loop has columns.
  const int headings[] = {131, 132, 93, 133, 134};
  for (int c = 0; c < 5; ++c) {
    Grid1->setColWidth(c, widths[c]);
    Grid1->setTextMatrix(0, c, Shade::LookupText(headings[c]));
  }
  clearLayerGrid();

  TORVE2::ReadWindowTypes();
  // Needs the window table read just before. It selects the type stored in the case state, if the
  // list has it, and shows it without saving or calculating.
  fillTypeList();
  TORVE2::GlassTable.clear();
  TORVE2::ReadGlassTypes();
  // Comes after the glass table is read, because the choice is shown only for a pane whose glass
  // has data type 4. Without a selection the number is 0 and the frame stays hidden.
  showSpectralOption(selectedTypeNumber());
  GetWSSTATE();
  WriteWSState();
  {
    const bool was = Option1[0]->blockSignals(true);
    Option1[1]->blockSignals(true);
    // Any other stored choice leaves both buttons unticked and would also be outside the array.
    if (SpectralDataChoice == 0 || SpectralDataChoice == 1)
      Option1[static_cast<std::size_t>(SpectralDataChoice)]->setChecked(true);
    Option1[0]->blockSignals(was);
    Option1[1]->blockSignals(was);
  }

  // The ventilated window, then the selected type with its properties.
  RecalculationGuard = 1;
  setupVentFrame();
  GetWSSTATE();
  loadVentSettings();
  // The list was filled before the glass table was read, so the type is shown once more. filling_
  // is off now, so this pass sets the stars by the loaded table, saves the library and goes on to
  // the calculation.
  if (List1->currentRow() >= 0) showWindowType();
  RecalculationGuard = 6;

  // Read only after loadVentSettings and showWindowType have run, so that the ticks and fields
  // show the settings as they stand after both.
  const auto& v = Shade::VentilatedWindow;
  C_TControl->setChecked(v.airFromTop == 1);
  C_Flow->setChecked(v.mechanical == 1);
  C_Height->setChecked(v.heightDiffers == 1);
  V_Tcontrol->setText(QString::number(v.tControl));
  // The number is formatted with a point and then turned to the user's decimal separator.
  V_Flow->setText(QString::fromStdString(Shade::ToLocalDecimal(Shade::FormatDecimal(v.flowRate, "", "."))));
  loading_ = false;
  // setChecked sends no clicked signal, so the handler is called by hand for the tick set above.
  // The same holds for C_Height_Click, which waits until the height has its final value.
  C_Flow_Click();
  const double glazed = GlazedHeight();
  // The facade height may not be below the glazed height: with 1.5 glazed, a stored 1.2 becomes
  // 1.5 while 2.0 stays. Written as a negated comparison, the test also replaces a height that is
  // not a number. The glazed height is converted to float on both lines, so that equal values
  // compare as equal.
  if (!(Shade::VentilatedWindow.facadeHeight >= static_cast<float>(glazed)))
    Shade::VentilatedWindow.facadeHeight = static_cast<float>(glazed);
  V_Height->setText(
      QString::fromStdString(Shade::ToLocalDecimal(Shade::FormatDecimal(Shade::VentilatedWindow.facadeHeight, "", "."))));
  C_Height_Click();
  const int level = Shade::VentilatedWindow.roomLevel;
  // A level outside 0 to 2 leaves the three buttons as they are and must not be used as an index.
  if (level >= 0 && level <= 2) Option5[static_cast<std::size_t>(level)]->setChecked(true);
  opening_ = false;
  // A calculation asked for while the form was opening runs here, once, when all fields hold their
  // values and opening_ is off.
  if (calculationAsked_) CalculateProperties();
}
