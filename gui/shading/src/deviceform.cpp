/*
 * Builds and runs the shading device dialogs: one shared template of geometry boxes, fabric boxes,
 * product list and active-system panel, steered by a DeviceFormTable, with the working values held
 * in DeviceFormState. DeviceCase reads the state file and edits the element table, while
 * ShadingDeviceForm adds the widgets. A form is built by buildTemplate, prepared and captioned,
 * then filled by ShowActiveSystem and LoadTypeList. Choosing a product copies its number into the
 * layer record of the form's position, and applyDevice or removeDevice carries that record on to
 * the element table, the state file, the type list and the shading library. Element edits collect
 * in one cached DeviceElements object until confirmElements accepts them or abandonElements drops
 * them.
 */
#include "shading/deviceform.h"

#include "foundation/formwidgets.h"
#include "shading/devicesurfaces.h"
#include "shading/veltranefabrics.h"

#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/glazinglibs.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "foundation/shadedefs.h"
#include "foundation/shadelibrary.h"
#include "foundation/units.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/vbnum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// Texts from the Shade and TORVE1 functions are code page 1252 bytes, while the widgets hold
// Unicode. These two helpers are the crossing point in this code, so a std::string should go
// through ansi before it is shown.
QString ansi(const std::string& text) { return platform::fromCp1252(text); }
std::string toAnsi(const QString& text) { return platform::toCp1252(text); }

// Whole number of a value, halves to even; 0 for a value out of range.
int wholeOf(double value) {
  try {
    return vb::CInt(value);
  } catch (const std::exception&) {
    return 0;
  }
}

// One source for the whole process, kept in a function-local static so that it exists before first
// use. While it is empty, elements() opens the elements of the current case instead.
ShadingDeviceForm::ElementSource& elementSource() {
  static ShadingDeviceForm::ElementSource source;
  return source;
}

// The exterior device elements, in the order Apply removes them.
const std::vector<const char*>& exteriorElements() {
  static const std::vector<const char*> names = {"XAwnup",   "XAwndown", "XAAwnup", "XAAwndown", "XIAwnup",
                                                 "XIAwnupV", "XIAwndown", "XFacve", "XFixve",    "XVFixve",
                                                 "XScree",   "XPVup",     "XPVdown"};
  return names;
}

// Menu entries that clearOtherExteriorMarks unticks, apart from the form's own. The comparison is
// by text, so the spelling must match the menuEntry of the form's table.
const std::vector<const char*>& exteriorMenuEntries() {
  static const std::vector<const char*> entries = {"mnuAwning",    "mnuItalianAwning", "mnuFacadeVenetBlind",
                                                   "mnuOverhang",  "mnuExtScreen",     "mnuextShutter",
                                                   "mnuextPV"};
  return entries;
}

// A boxed grey field for the active-system panel. The fill has to be switched on explicitly
// because a QLabel does not paint its own Window colour by default.
QLabel* valueLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFrameShape(QFrame::Box);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, QColor(224, 224, 224));
  label->setPalette(palette);
  label->setMinimumWidth(60);
  return label;
}

QLabel* headingLabel(QWidget* parent, const char* name, const QString& caption) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// Changes the Base role, which is what line edits and text edits paint behind their text; the
// Window role would leave their colour as it was.
void setBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, colour);
  widget->setPalette(palette);
}

// A fabric box: whole percent ("99%"), grey and disabled until a new type is typed.
QLineEdit* fabricBox(QWidget* parent, const char* name) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(QString::fromLatin1(name));
  // Typing follows the mask; values set by code are never cut.
  b->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,2}")), b));
  b->setEnabled(false);
  setBackground(b, QColor(224, 224, 224));
  b->setMaximumWidth(50);
  return b;
}

}  // namespace

// ---- Numbers ------------------------------------------------------------------------

QString ShadingDeviceForm::LocalNumber(double value) {
  // Writes a number with the system's decimal separator and restores the zero that the number text
  // may lack: ".5" becomes "0.5" and "-.5" becomes "-0.5". The second test looks behind the minus
  // sign, which the first one cannot see.
  const char separator = TORVE1::SystemDecimalSeparator();
  std::string text = vb::NumberText(value, separator);
  if (!text.empty() && text.front() == separator) text.insert(0, "0");
  if (text.size() > 1 && text[0] == '-' && text[1] == separator) text.insert(1, "0");
  return ansi(text);
}

// A separate overload so that the float optics reach the formatter as floats. Widened to double, a
// value such as 0.1 would carry extra binary digits into the text.
QString ShadingDeviceForm::LocalNumber(float value) {
  const char separator = TORVE1::SystemDecimalSeparator();
  std::string text = vb::NumberText(value, separator);
  if (!text.empty() && text.front() == separator) text.insert(0, "0");
  if (text.size() > 1 && text[0] == '-' && text[1] == separator) text.insert(1, "0");
  return ansi(text);
}

// Numbers for the element table take a decimal point whatever the system separator is, so use this
// and not LocalNumber for attribute values.
std::string ShadingDeviceForm::FileNumber(double value) { return Shade::FormatDecimal(value, "", "."); }

QString DeviceCase::T(int n) { return TORVE1::GetText(TORVE1::LanguageIndex, n); }

int ShadingDeviceForm::WholeOf(double value) { return wholeOf(value); }

std::string ShadingDeviceForm::boxText(const QLineEdit* b) { return TORVE1::Trim(toAnsi(b->text())); }

// A text that cannot be read as a number counts as 0 here. The digit checks must therefore catch
// bad input, because a range that allows 0 would accept it.
double ShadingDeviceForm::valOf(const QLineEdit* b) { return TORVE1::SafeVal(boxText(b)).value_or(0.0); }

double ShadingDeviceForm::valOfText(const QString& text) { return TORVE1::SafeVal(toAnsi(text)).value_or(0.0); }

double ShadingDeviceForm::decimalOf(const QLineEdit* b) { return Shade::ParseDecimal(boxText(b)); }

// ---- Construction -------------------------------------------------------------------

DeviceCase::DeviceCase(const DeviceFormTable& table, DeviceFormState& state) : table_(table), state_(state) {}

DeviceCase::~DeviceCase() = default;

ShadingDeviceForm::ShadingDeviceForm(const DeviceFormTable& table, DeviceFormState& state)
    : DeviceCase(table, state) {}

ShadingDeviceForm::~ShadingDeviceForm() = default;

// Applies to all forms from now on. A form that has already cached its elements keeps them until
// the cache is reset, so set the source before the form first calls elements().
void ShadingDeviceForm::SetElementSource(ElementSource source) { elementSource() = std::move(source); }

// Creates the widgets and lays them out; it must run before the methods that use the widget
// pointers. The position in boxNames decides the meaning: the first name becomes box a, the second
// the angle b, and so on up to f. Names beyond the sixth are ignored, and box holds fewer entries
// when fewer names are given. ownArea and lowerArea may be null.
void ShadingDeviceForm::buildTemplate(const std::vector<const char*>& boxNames, QWidget* ownArea,
                                      QWidget* lowerArea) {
  setObjectName(QString::fromLatin1(table_.formName));
  setModal(true);
  // No close box: the form is left through Apply, Remove or Cancel.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  // Geometry boxes with their letter labels; whole centimetres ("9999cm"),
  // box_b whole degrees ("999°"), blank prompt characters.
  static const char* const kLetters[] = {"a", "b", "c", "d", "e", "f"};
  // Box e, at position 4, thus gets the label Label1_3, and box f, at position 5, gets Label1_6.
  // Slot 4 of letterLabel is filled further down, with the heading of eboxTrans.
  static const int kLetterLabel[] = {0, 1, 2, 5, 3, 6};  // Label1 index of each letter (e is 3, 4 is eboxTrans's)
  auto* geometry = new QGridLayout;
  geometryGrid_ = geometry;
  for (std::size_t i = 0; i < boxNames.size() && i < 6; ++i) {
    const bool degrees = i == 1;
    auto* b = new QLineEdit(this);
    b->setObjectName(QString::fromLatin1(boxNames[i]));
    b->setValidator(new QRegularExpressionValidator(
        QRegularExpression(degrees ? QStringLiteral("[0-9 ]{0,3}") : QStringLiteral("[0-9 ]{0,4}")), b));
    b->setMaximumWidth(60);
    box.push_back(b);
    auto* letter = new QLabel(QString::fromLatin1(kLetters[i]), this);
    letter->setObjectName(QStringLiteral("Label1_%1").arg(kLetterLabel[i]));
    letterLabel[static_cast<std::size_t>(kLetterLabel[i])] = letter;
    auto* unit = new QLabel(degrees ? QString::fromUtf8("°") : QStringLiteral("cm"), this);
    unitLabels_.push_back(unit);
    geometry->addWidget(letter, static_cast<int>(i), 0);
    geometry->addWidget(b, static_cast<int>(i), 1);
    geometry->addWidget(unit, static_cast<int>(i), 2);
    // textChanged also fires when code calls setText, so filling a box while the form opens marks
    // the form as changed too. applyDevice relies on this flag to decide whether there is anything
    // to store.
    connect(b, &QLineEdit::textChanged, this, [this] { state_.FormChanged = true; });
  }

  // Fabric boxes.
  eboxTrans = fabricBox(this, "eboxTrans");
  eboxAbs = fabricBox(this, "eboxAbs");
  eboxEmitt = fabricBox(this, "eboxEmitt");
  letterLabel[4] = headingLabel(this, "Label1_4", QStringLiteral("Transmittans"));
  Label4 = headingLabel(this, "Label4", QStringLiteral("Absorptans"));
  Label5 = headingLabel(this, "Label5", QStringLiteral("Emittans"));
  auto* fabric = new QGridLayout;
  int row = 0;
  for (auto [label, b] : {std::pair{letterLabel[4], eboxTrans}, std::pair{Label4, eboxAbs}, std::pair{Label5, eboxEmitt}}) {
    fabric->addWidget(label, row, 0);
    fabric->addWidget(b, row, 1);
    auto* unit = new QLabel(QStringLiteral("%"), this);
    unit->setObjectName(b->objectName() + QStringLiteral("_unit"));
    fabric->addWidget(unit, row, 2);
    ++row;
  }

  chkNisch = new QCheckBox(QStringLiteral("Nischmontering"), this);
  chkNisch->setObjectName(QStringLiteral("chkNisch"));
  // clicked is not emitted by setChecked. Code that ticks the box itself has to call
  // chkNisch_Click to get box c locked.
  connect(chkNisch, &QCheckBox::clicked, this, [this] { chkNisch_Click(); });

  // Product area: the supplier list with its label, then the type list.
  Companylabel = headingLabel(this, "Companylabel", QString::fromUtf8("Leverantör"));
  Companies = new QComboBox(this);
  Companies->setObjectName(QStringLiteral("Companies"));
  // activated comes only from a choice made by the user, which is why LoadTypeList calls
  // Companies_Click itself after setting the index.
  connect(Companies, &QComboBox::activated, this, [this] { Companies_Click(); });
  cmbType = new QComboBox(this);
  cmbType->setObjectName(QStringLiteral("cmbType"));
  cmbType->setEditable(true);
  // Without NoInsert, Enter would add the typed text as a new entry and the list would no longer
  // run in step with ShadeTypes.
  cmbType->setInsertPolicy(QComboBox::NoInsert);
  cmbType->setMinimumWidth(260);
  // In an editable combo box the focus normally lands on the inner line edit, so the filter
  // watches both objects to catch the moment the user enters the list.
  cmbType->installEventFilter(this);
  cmbType->lineEdit()->installEventFilter(this);
  connect(cmbType, &QComboBox::activated, this, [this] { cmbType_Click(); });
  // textEdited reports typing only, not text set by code, so cmbType_Change sees what the user
  // does to the text.
  connect(cmbType->lineEdit(), &QLineEdit::textEdited, this, [this] { cmbType_Change(); });
  Label2 = headingLabel(this, "Label2", QStringLiteral("Produkt"));
  Cmbcolour = new QComboBox(this);
  Cmbcolour->setObjectName(QStringLiteral("Cmbcolour"));
  Cmbcolour->hide();
  newTypeButton = new QPushButton(QStringLiteral("N&y typ"), this);
  newTypeButton->setObjectName(QString::fromLatin1(table_.buttonNames.newType));
  connect(newTypeButton, &QPushButton::clicked, this, [this] { NewType_Click(); });
  deleteTypeButton = new QPushButton(QStringLiteral("Ta &bort typ"), this);
  deleteTypeButton->setObjectName(QString::fromLatin1(table_.buttonNames.deleteType));
  connect(deleteTypeButton, &QPushButton::clicked, this, [this] { DeleteType_Click(); });
  FabricsClass = new QPushButton(this);
  FabricsClass->setObjectName(QStringLiteral("FabricsClass"));
  FabricsClass->hide();
  connect(FabricsClass, &QPushButton::clicked, this, [this] { FabricsClass_Click(); });
  productButton = new QPushButton(QStringLiteral("Produktinformation"), this);
  productButton->setObjectName(QString::fromLatin1(table_.buttonNames.productInfo));
  connect(productButton, &QPushButton::clicked, this, [this] { ProductInfo_Click(); });
  glossaryButton = new QPushButton(QStringLiteral("Ordlista"), this);
  glossaryButton->setObjectName(QString::fromLatin1(table_.buttonNames.glossary));
  connect(glossaryButton, &QPushButton::clicked, this, [this] { Glossary_Click(); });
  Frame1 = new QGroupBox(QString::fromUtf8("Förändring i aktivt system"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  FIASID = headingLabel(Frame1, "FIASID", QString());
  FIASNAME = headingLabel(Frame1, "FIASNAME", QString());
  FIASACTIVATE = new QPushButton(QStringLiteral("Aktivera"), Frame1);
  FIASACTIVATE->setObjectName(QStringLiteral("FIASACTIVATE"));
  connect(FIASACTIVATE, &QPushButton::clicked, this, [this] { FIASACTIVATE_Click(); });
  auto* frameLayout = new QHBoxLayout(Frame1);
  frameLayout->addWidget(FIASID);
  frameLayout->addWidget(FIASNAME);
  frameLayout->addWidget(FIASACTIVATE);
  // The frame stays hidden, but its labels are in use: cmbType_Click puts the chosen number and
  // name in FIASID and FIASNAME, and FIASACTIVATE_Click reads them from there.
  Frame1->hide();
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->hide();
  Text1->setEnabled(false);

  // Buttons.
  bOK = FormWidgets::makeButton(*this, "bOK", QString::fromUtf8("A&nvänd"));
  connect(bOK, &QPushButton::clicked, this, [this] { bOK_Click(); });
  bCancel = FormWidgets::makeButton(*this, "bCancel", QStringLiteral("&Avbryt"));
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancel_Click(); });
  cbDelete = FormWidgets::makeButton(*this, "cbDelete", QStringLiteral("&Ta bort"));
  cbDelete->setEnabled(false);
  connect(cbDelete, &QPushButton::clicked, this, [this] { cbDelete_Click(); });
  FormulärHjälp = new QPushButton(QString::fromUtf8("&Hjälp"), this);
  FormulärHjälp->setObjectName(QString::fromUtf8("FormulärHjälp"));
  FormulärHjälp->setAutoDefault(false);
  connect(FormulärHjälp, &QPushButton::clicked, this, [this] { ShowFormHelp(); });
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setMinimumSize(160, 120);
  Image1->setFrameShape(QFrame::Box);

  // Active-system panel.
  ActiveSystem = new QGroupBox(QStringLiteral("Aktivt system"), this);
  ActiveSystem->setObjectName(QStringLiteral("ActiveSystem"));
  auto* panel = new QGridLayout(ActiveSystem);
  TASWindow = headingLabel(ActiveSystem, "TASWindow", QString::fromUtf8(" Fönster"));
  TASWNAme = headingLabel(ActiveSystem, "TASWNAme", QStringLiteral("Namn"));
  TASWID = headingLabel(ActiveSystem, "TASWID", QStringLiteral("ID"));
  TASWNG = headingLabel(ActiveSystem, "TASWNG", QStringLiteral("Antal glas"));
  TASWSpalt = headingLabel(ActiveSystem, "TASWSpalt", QStringLiteral("Spaltbredd"));
  ASWNAME = valueLabel(ActiveSystem, "ASWNAME");
  ASWID = valueLabel(ActiveSystem, "ASWID");
  ASWNG = valueLabel(ActiveSystem, "ASWNG");
  ASWSPALT = valueLabel(ActiveSystem, "ASWSPALT");
  DF = headingLabel(ActiveSystem, "DF", QStringLiteral("Ventilerat fönster / dubbelfasad"));
  TDFGAP = headingLabel(ActiveSystem, "TDFGAP", QStringLiteral("Ventilerad spalt"));
  DFGap = valueLabel(ActiveSystem, "DFGap");
  TASUSSK = headingLabel(ActiveSystem, "TASUSSK", QString::fromUtf8("Utvändigt solskydd"));
  TASUSSKNAME = headingLabel(ActiveSystem, "TASUSSKNAME", QStringLiteral("Namn"));
  TASUSSKID = headingLabel(ActiveSystem, "TASUSSKID", QStringLiteral("ID"));
  TASUSSKFUNKTION = headingLabel(ActiveSystem, "TASUSSKFUNKTION", QStringLiteral("Funktion"));
  ASUSSKNAME = valueLabel(ActiveSystem, "ASUSSKNAME");
  ASUSSKID = valueLabel(ActiveSystem, "ASUSSKID");
  ASUSSKFUNKTION = valueLabel(ActiveSystem, "ASUSSKFUNKTION");
  TASMSSK = headingLabel(ActiveSystem, "TASMSSK", QStringLiteral("Mellanliggande solskydd"));
  TMSSKNAME = headingLabel(ActiveSystem, "TMSSKNAME", QStringLiteral("Namn"));
  TASMSSKID = headingLabel(ActiveSystem, "TASMSSKID", QStringLiteral("ID"));
  TASMSSKFunktion = headingLabel(ActiveSystem, "TASMSSKFunktion", QStringLiteral("Funktion"));
  TASMSSKWIDTH = headingLabel(ActiveSystem, "TASMSSKWIDTH", QStringLiteral("Lamellbredd"));
  ASMSSKNAme = valueLabel(ActiveSystem, "ASMSSKNAme");
  ASMSSKID = valueLabel(ActiveSystem, "ASMSSKID");
  ASMSSKFUNKTION = valueLabel(ActiveSystem, "ASMSSKFUNKTION");
  ASMSSKWidth = valueLabel(ActiveSystem, "ASMSSKWidth");
  TASINVSSK = headingLabel(ActiveSystem, "TASINVSSK", QString::fromUtf8("Invändigt solskydd"));
  TASINVName = headingLabel(ActiveSystem, "TASINVName", QStringLiteral("Namn"));
  TASINVID = headingLabel(ActiveSystem, "TASINVID", QStringLiteral("ID"));
  TASINVFUNKTION = headingLabel(ActiveSystem, "TASINVFUNKTION", QStringLiteral("Funktion"));
  ASINAMe = valueLabel(ActiveSystem, "ASINAMe");
  ASIID = valueLabel(ActiveSystem, "ASIID");
  ASIFUNKTION = valueLabel(ActiveSystem, "ASIFUNKTION");
  int r = 0;
  panel->addWidget(TASWindow, r, 0);
  // Shares the first cell with TASWindow. ShowPanelRow shows one of the two and hides the other,
  // so they do not overlap on screen.
  panel->addWidget(DF, r, 0, 1, 2);
  panel->addWidget(TDFGAP, r, 2);
  panel->addWidget(DFGap, r, 3);
  ++r;
  panel->addWidget(TASWNAme, r, 0);
  panel->addWidget(TASWID, r, 1);
  panel->addWidget(TASWNG, r, 2);
  panel->addWidget(TASWSpalt, r, 3);
  ++r;
  panel->addWidget(ASWNAME, r, 0);
  panel->addWidget(ASWID, r, 1);
  panel->addWidget(ASWNG, r, 2);
  panel->addWidget(ASWSPALT, r, 3);
  ++r;
  // Adds three rows for one device position, a heading, the captions and the values, and leaves r
  // on the next free row.
  auto deviceRows = [&](QLabel* heading, QLabel* name, QLabel* id, QLabel* function, QLabel* vName, QLabel* vId,
                        QLabel* vFunction) {
    panel->addWidget(heading, r++, 0, 1, 4);
    panel->addWidget(name, r, 0);
    panel->addWidget(id, r, 1);
    panel->addWidget(function, r, 2);
    ++r;
    panel->addWidget(vName, r, 0);
    panel->addWidget(vId, r, 1);
    panel->addWidget(vFunction, r, 2);
    ++r;
  };
  deviceRows(TASUSSK, TASUSSKNAME, TASUSSKID, TASUSSKFUNKTION, ASUSSKNAME, ASUSSKID, ASUSSKFUNKTION);
  deviceRows(TASMSSK, TMSSKNAME, TASMSSKID, TASMSSKFunktion, ASMSSKNAme, ASMSSKID, ASMSSKFUNKTION);
  // The slat width belongs to the block just added. That block starts at row 6, with captions in
  // row 7 and values in row 8, and r is now 9, so r - 2 and r - 1 reach those two rows. These
  // lines must stay between the second and third call of deviceRows.
  panel->addWidget(TASMSSKWIDTH, r - 2, 3);
  panel->addWidget(ASMSSKWidth, r - 1, 3);
  deviceRows(TASINVSSK, TASINVName, TASINVID, TASINVFUNKTION, ASINAMe, ASIID, ASIFUNKTION);

  // The whole form.
  auto* left = new QVBoxLayout;
  left->addLayout(geometry);
  if (ownArea) left->addWidget(ownArea);
  left->addLayout(fabric);
  left->addWidget(chkNisch);
  left->addWidget(Companylabel);
  left->addWidget(Companies);
  left->addWidget(Label2);
  left->addWidget(cmbType);
  auto* typeButtons = new QHBoxLayout;
  typeButtons->addWidget(newTypeButton);
  typeButtons->addWidget(deleteTypeButton);
  typeButtons->addWidget(FabricsClass);
  left->addLayout(typeButtons);
  auto* helpButtons = new QHBoxLayout;
  helpButtons->addWidget(productButton);
  helpButtons->addWidget(glossaryButton);
  left->addLayout(helpButtons);
  left->addWidget(Frame1);
  left->addWidget(Text1);
  if (lowerArea) left->addWidget(lowerArea);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(Image1);
  right->addWidget(ActiveSystem);
  right->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bOK);
  buttons->addWidget(cbDelete);
  buttons->addWidget(bCancel);
  buttons->addStretch();
  buttons->addWidget(FormulärHjälp);
  auto* layout = new QVBoxLayout;
  layout->addLayout(columns);
  layout->addLayout(buttons);
  // The dialog follows the size its layout asks for and cannot be dragged to another one, so
  // showing or hiding a widget changes the size of the window.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setLayout(layout);
  layout->activate();
}

// ---- Opening steps ---------------------------------------------------------------------

void ShadingDeviceForm::openingPrepare() {
  // Resets what is shared between forms, NewTypeMode and FabricClassSuffix, besides this form's
  // own widgets. A mode left at 1 by an earlier form would let the user type freely over the
  // product text.
  showPicture();
  Companylabel->setText(T(531));
  Companies->setToolTip(T(537));
  ShadeDefs::NewTypeMode = 0;
  FabricsClass->hide();
  // The caption must be set before FabricClassSuffix is read from it below. cmbType_Click later
  // puts the first word of the product name in front of this suffix.
  FabricsClass->setText(QStringLiteral(" - ") + T(380));
  FabricsClass->setToolTip(T(381));
  ShadeDefs::FabricClassSuffix = FabricsClass->text();
  SetFunctionNames();
}

// Makes the captions of Apply and Remove from one word, with Swedish endings for language 1 and
// English ones for the other languages.
void ShadingDeviceForm::setApplyCaptions(const QString& word) {
  const bool swedish = TORVE1::LanguageIndex == 1;
  bOK->setText(word + (swedish ? QStringLiteral(" på") : QStringLiteral(" on")));
  cbDelete->setText(word + (swedish ? QStringLiteral(" av") : QStringLiteral(" off")));
}

// Replaces the built-in captions with those of the chosen language. It must run before the New
// type button is used, since NewType_Click compares that button's caption with T(158). With
// fabricLabels false, the three fabric headings keep their present text.
void ShadingDeviceForm::setTemplateCaptions(bool fabricLabels) {
  Dialogs::SetTitle(*this, T(table_.captionText));
  chkNisch->setText(T(155));
  productButton->setText(T(154));
  if (fabricLabels) {
    // The label is put together from six characters of one text, starting at position 5, and a
    // second text in lower case. A change to text 332 therefore shifts what is cut out here.
    letterLabel[4]->setText(T(332).mid(5, 6) + T(77).toLower());
    Label4->setText(T(kAbsorptanceText));
    Label5->setText(T(52));
  }
  Label2->setText(T(539));
  newTypeButton->setText(T(158));
  newTypeButton->setToolTip(T(410));
  deleteTypeButton->setText(T(159));
  deleteTypeButton->setToolTip(T(413));
  FormulärHjälp->setText(T(13));
  bCancel->setText(T(42));
  glossaryButton->setText(T(247));
  setApplyCaptions(QStringLiteral("S") + T(34).mid(1).toLower());
}

void DeviceCase::takeGroupRollback() {
  // Called to keep a copy that bCancel_Click can put back. A failure is reported but does not stop
  // the form; Cancel then restores only if a rollback file exists.
  std::string error;
  if (!Shade::SaveGroupRollback(&error))
    Dialogs::MsgBox(T(1115) + QLatin1Char('\r') + ansi(error), Dialogs::vbExclamation, T(table_.captionText));
}

void ShadingDeviceForm::fillSupplierList(int& index) {
  Shade::FillSupplierList(*Companies, index, table_.kind, table_.position);
}

void ShadingDeviceForm::reportMissingLibrary() {
  // A fixed text in the table takes precedence over the numbered language texts and is shown
  // without a title of its own.
  if (table_.missingLibraryFixedText) {
    Dialogs::MsgBox(QString::fromUtf8(table_.missingLibraryFixedText));
    return;
  }
  Dialogs::MsgBox(T(table_.missingLibraryText), Dialogs::vbInformation, T(table_.missingLibraryTitle));
}

QString ShadingDeviceForm::functionName(int kind, int /*position*/) const {
  // A kind outside the table gives an empty text, so a record with an unexpected kind can still be
  // shown. FunctionNames must have been filled by SetFunctionNames first.
  return kind >= 0 && kind < static_cast<int>(state_.FunctionNames.size())
             ? state_.FunctionNames[static_cast<std::size_t>(kind)]
             : QString();
}

void ShadingDeviceForm::LoadTypeList() {
  // Fills the supplier list, reads the product types of the selected supplier and then fills the
  // type list once.
  int index = 0;
  fillSupplierList(index);
  // While this flag is set, Companies_Click reads the library and sets the two type buttons but
  // returns before it touches the type list. Without it the types would be added there and again
  // below.
  supplierListLoading_ = true;
  if (index >= 0 && index < Companies->count()) Companies->setCurrentIndex(index);
  Companies_Click();
  supplierListLoading_ = false;
  cmbType->clear();
  if (libraryFound_) {
    if (table_.colourList)
      Cmbcolour->addItems({QStringLiteral("Ljus"), QStringLiteral("Mellan"), QString::fromUtf8("Mörk")});
    fillTypeEntries();
  } else {
    reportMissingLibrary();
  }
}

Shade::DeviceElements& DeviceCase::reloadElements() {
  // Drops the cached elements, together with edits not yet confirmed, and opens them afresh.
  // References obtained from elements() earlier are invalid after this.
  elements_.reset();
  return elements();
}

void ShadingDeviceForm::takeFacadeReferences() {
  // Takes the reference point for placing devices from the left outer wall and the left reveal,
  // converted from metres to millimetres.
  const Shade::DeviceElements& s = elements();
  using namespace TORVE1::SurfaceAttr;
  const int wall = elementNumber("OWleft");
  state_.X0 = ShadeUnits::mToMm(s.AttributeValue(wall, CornerX));
  state_.Y0 = ShadeUnits::mToMm(s.AttributeValue(wall, DimA));
  // The height is the wall's DimB plus the height of its corner: a corner at 0.5 m and a DimB of
  // 2.5 m give 3000.
  state_.Z0 = ShadeUnits::mToMm(s.AttributeValue(wall, DimB)) + ShadeUnits::mToMm(s.AttributeValue(wall, CornerZ));
  // The reveal is added to the value set above, so the order matters. A wall corner at 2 m and a
  // reveal DimA of 0.1 m give an X0 of 2100.
  state_.X0 = ShadeUnits::mToMm(s.AttributeValue(elementNumber("Revleft"), DimA)) + state_.X0;
}

void ShadingDeviceForm::showLayerOptics(int index, TypeValues use) {
  // The index counts from 1, as FindShadeType returns it, and 0 stands for not found. An index
  // outside the list leaves the boxes as they are.
  if (index < 1 || index > static_cast<int>(state_.ShadeTypes.size())) return;
  showTypeValues(state_.ShadeTypes[static_cast<std::size_t>(index - 1)], use);
}

// Optics 0, 2 and 7 are the transmittance, absorptance and emittance in percent; fillNewType
// writes to the same places. The reason for showing the values, the second parameter, makes no
// difference here.
void ShadingDeviceForm::showTypeValues(const Shade::ShadeType& type, TypeValues) {
  eboxTrans->setText(LocalNumber(type.Optics[0]));
  eboxAbs->setText(LocalNumber(type.Optics[2]));
  eboxEmitt->setText(LocalNumber(type.Optics[7]));
}

// The boxes that newTypeBoxes clears and setFabricBoxesEditable opens or locks when a new type is
// entered.
std::vector<QLineEdit*> ShadingDeviceForm::typeEntryBoxes() const { return {eboxTrans, eboxAbs, eboxEmitt}; }

void ShadingDeviceForm::fillNewType(Shade::ShadeType& type) const {
  const int t = wholeOf(decimalOf(eboxTrans));
  const int a = wholeOf(decimalOf(eboxAbs));
  type.Optics[0] = static_cast<float>(t);
  type.Optics[2] = static_cast<float>(a);
  // What neither passes through nor is absorbed: 20 percent transmittance and 30 percent
  // absorptance leave 50 here. The sum row in FabricRangeRows keeps this from going below zero.
  type.Optics[4] = static_cast<float>(100 - t - a);
  type.Optics[7] = static_cast<float>(wholeOf(decimalOf(eboxEmitt)));
}

bool ShadingDeviceForm::NumberCharsOk(const QString& text, bool decimals, bool minus, bool emptyOk) {
  // Looks at the characters only; whether the text as a whole reads as one number is the question
  // IsOneNumber answers. The accepted separator follows DecimalFlag, and a separator standing
  // alone is refused.
  if (text.isEmpty()) return emptyOk;
  const QChar separator = TORVE1::DecimalFlag == 1 ? QLatin1Char(',') : QLatin1Char('.');
  if (decimals && text.size() == 1 && text[0] == separator) return false;
  for (const QChar c : text) {
    const bool ok = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (decimals && c == separator) ||
                    (minus && c == QLatin1Char('-'));
    if (!ok) return false;
  }
  return true;
}

bool ShadingDeviceForm::IsOneNumber(const QString& text) { return TORVE1::IsLocalNumber(toAnsi(text)); }

void ShadingDeviceForm::selectLayerType() {
  // Shows the product already stored for the form's position. If the present library does not list
  // it, nothing is selected and the boxes stay as they are.
  const int index = Shade::FindShadeType(state_.layer(table_.position).productId, state_.ShadeTypes);
  if (index <= 0) return;
  const Shade::ShadeType& type = state_.ShadeTypes[static_cast<std::size_t>(index - 1)];
  // Keeps the transmittance, absorptance and emittance the form opened with, before a later choice
  // overwrites the boxes.
  state_.TypeOptics = {type.Optics[0], type.Optics[2], type.Optics[7]};
  showLayerOptics(index, TypeValues::Opening);
  // The found index counts from 1 and the combo box from 0. The call runs cmbType_Click, so
  // FormChanged is set afterwards even though the user has chosen nothing.
  selectTypeEntry(index - 1);
}

// ---- State file -------------------------------------------------------------------------

void DeviceCase::GetWSSTATE() {
  // Loads the state file into state_. The window number, the kept lines and the product numbers
  // are cleared first, because a line that is absent from the file leaves no trace in the contents
  // and old values would otherwise survive.
  state_.ActiveWindowId = 0;
  state_.KeptLines.clear();
  for (int p = 1; p <= 3; ++p) state_.layer(p).productId = 0;
  const WSState::Contents contents = WSState::Read(TORVE1::CasePath, ownedKinds());
  if (contents.hasWindowLine) {
    state_.ActiveWindowId = contents.windowType;
    state_.ActiveWindowPanes = contents.paneCount;
  }
  for (int p = 1; p <= 3; ++p) {
    // Only the DeviceRecord part of the layer is overwritten below; members that LayerRecord adds
    // to it are not touched. A record equal to a default one means the file had no line for this
    // position.
    const WSState::DeviceRecord& device = contents.device(p);
    // A position without a line keeps its other members.
    if (!(device == WSState::DeviceRecord{})) static_cast<WSState::DeviceRecord&>(state_.layer(p)) = device;
  }
  state_.KeptLines = contents.carried;
  // Kept lines are written back unchanged by SaveWSSTATE, and the line of kind 54 is also read
  // here for the ventilated gap. If there were several, the last would count; without one,
  // VentilatedGap keeps its value.
  for (const std::string& line : state_.KeptLines) {
    if (WSState::KindOf(line) != 54) continue;
    const auto fields = TORVE1::SplitFields(line, ',');
    int gap = wholeOf(TORVE1::SafeVal(TORVE1::FieldAt(fields, 1)).value_or(0.0));
    // Field 2 acts as a switch for the gap in field 1. A gap of 200 with a 0 in field 2 becomes 0,
    // which ShowPanelRow takes as not ventilated.
    if (TORVE1::SafeVal(TORVE1::FieldAt(fields, 2)).value_or(0.0) == 0) gap = 0;
    state_.VentilatedGap = gap;
  }
  readOwnRecords(contents);
  if (!contents.problems.empty())
    Dialogs::MsgBox(ansi(WSState::LeftOutMessage(contents)), Dialogs::vbExclamation, T(table_.captionText));
}

// A line of fourteen fields: the leading 2, then kind, position and product number, then ten fixed
// values. Other devices go through CarriedDeviceLine instead, so that their further values are not
// replaced by these.
std::string DeviceCase::ownDeviceLine(const LayerRecord& record) const {
  return "2," + vb::PrintForm(record.kind) + "," + vb::PrintForm(record.position) + "," +
         vb::PrintForm(record.productId) + ",0,-1,0,0,0,0,0,0,0,0";
}

// Rewrites the state file from state_ and returns 0, or -1 on failure. It does not create a
// missing file. KeptLines must still hold what GetWSSTATE read, or the lines carried for other
// parts of the case would be lost.
int DeviceCase::SaveWSSTATE() {
  if (!TORVE1::FileExists(WSState::FilePath(TORVE1::CasePath))) return -1;
  std::vector<std::string> lines = {WSState::WindowLine(state_.ActiveWindowId, state_.ActiveWindowPanes)};
  for (int p = 1; p <= 3; ++p) {
    const LayerRecord& record = state_.layer(p);
    // A position without a product gets no line. removeDevice uses this: it sets productId to 0
    // and saves.
    if (record.productId <= 0) continue;
    // Both kind and position must match, since a position may hold a device of a different kind,
    // whose line has to be carried over as it was read.
    const bool own = record.kind == table_.kind && record.position == table_.position;
    lines.push_back(own ? ownDeviceLine(record) : WSState::CarriedDeviceLine(record));
  }
  // Lines specific to a form go after the device lines, and the kept lines are passed separately
  // to the writer.
  appendOwnLines(lines);
  std::string error;
  if (WSState::WriteLines(TORVE1::CasePath, lines, state_.KeptLines, &error) != 0) {
    Dialogs::MsgBox(ansi(error), Dialogs::vbExclamation, T(table_.captionText));
    return -1;
  }
  return 0;
}

void DeviceCase::GetActiveWindow() {
  // The window number is also the row in WindowTypeTable, so ReadWindowTypes must have run. A
  // number outside the table, or a row without a positive pane count, leaves the earlier name,
  // pane count and gap standing.
  const int row = state_.ActiveWindowId;
  if (row < 1 || row > TORVE2::kMaxWindowTypes) return;
  const double panes = TORVE1::SafeVal(TORVE2::WindowTypeTable.at(row, 2)).value_or(0.0);
  if (!(panes > 0)) return;
  state_.ActiveWindowPanes = wholeOf(panes);
  state_.ActiveWindowName = TORVE2::WindowTypeTable.at(row, 1);
  // Column 5 is read as the gap only when there is more than one pane. A single pane leaves
  // ActiveWindowGap unchanged, and ShowActiveSystem hides the field in that case.
  if (panes > 1) state_.ActiveWindowGap = wholeOf(TORVE1::SafeVal(TORVE2::WindowTypeTable.at(row, 5)).value_or(0.0));
}

// Switches the top row of the panel between the plain window heading and the ventilated variant
// with its gap. A width of 0 means not ventilated, and the old number then stays in the hidden
// label.
void ShadingDeviceForm::ShowPanelRow(QLabel* windowHeading, QLabel* ventilated, QLabel* gapHeading, QLabel* gapValue,
                                     int gapWidth) {
  ventilated->setText(T(455));
  gapHeading->setText(T(459));
  const bool on = gapWidth != 0;
  windowHeading->setVisible(!on);
  ventilated->setVisible(on);
  gapHeading->setVisible(on);
  gapValue->setVisible(on);
  if (on) gapValue->setText(QString::number(gapWidth));
}

void DeviceCase::readActiveSystem() {
  // The order is fixed: the state file gives the window number, the table gives the rows, and only
  // then can the window be looked up. The products come last because their numbers are also from
  // the state file.
  GetWSSTATE();
  TORVE2::ReadWindowTypes();
  GetActiveWindow();
  for (int p = 1; p <= 3; ++p)
    if (state_.layer(p).productId > 0) readLayerProduct(p);
}

// Reads the active system again and shows it on the panel of form. Function names come from
// state_, so SetFunctionNames must run before this. Values in the state that the file also holds
// are replaced, so changes not yet saved are lost by calling it.
void ShadingDeviceForm::ShowActiveSystem(int kind, int position, ShadingDeviceForm& form) {
  readActiveSystem();
  ShowPanelRow(TASWindow, DF, TDFGAP, DFGap, state_.VentilatedGap);
  form.ASWNAME->setText(ansi(state_.ActiveWindowName));
  form.ASWID->setText(QString::number(state_.ActiveWindowId));
  form.ASWNG->setText(QString::number(state_.ActiveWindowPanes));
  // The gap between panes only has meaning from two panes on, so caption and value are hidden
  // together for a single pane.
  const bool gap = Shade::ParseDecimal(toAnsi(form.ASWNG->text())) > 1;
  form.TASWSpalt->setVisible(gap);
  form.ASWSPALT->setVisible(gap);
  if (gap) form.ASWSPALT->setText(QString::number(state_.ActiveWindowGap));
  // The venetian blind form between the panes shows the slat width even before a product is
  // chosen; the other forms show it only if the loop below finds a slatted device there.
  const bool slatForm = kind == 3 && position == 2;
  form.TASMSSKWIDTH->setVisible(slatForm);
  form.ASMSSKWidth->setVisible(slatForm);
  for (int p = 1; p <= 3; ++p) {
    LayerRecord& record = state_.layer(p);
    // An empty position is skipped, not cleared, so its labels keep the text they had.
    if (record.productId <= 0) continue;
    const QString function = functionName(record.kind, p);
    if (p == 1) {
      form.ASUSSKNAME->setText(ansi(record.Name));
      form.ASUSSKFUNKTION->setText(function);
      form.ASUSSKID->setText(QString::number(record.productId));
    } else if (p == 3) {
      form.ASINAMe->setText(ansi(record.Name));
      form.ASIFUNKTION->setText(function);
      form.ASIID->setText(QString::number(record.productId));
    } else {
      // Hidden first and shown again just for kinds 3 and 4, so that another device in this
      // position does not show a width left from a slatted one.
      form.TASMSSKWIDTH->hide();
      form.ASMSSKWidth->hide();
      form.ASMSSKNAme->setText(ansi(record.Name));
      form.ASMSSKFUNKTION->setText(function);
      form.ASMSSKID->setText(QString::number(record.productId));
      if (record.kind == 3 || record.kind == 4) {
        form.TASMSSKWIDTH->show();
        form.ASMSSKWidth->show();
        form.ASMSSKWidth->setText(QString::number(record.SlatWidth));
      }
      // Gives the form a chance to act on the device between the panes, after its labels have been
      // filled.
      form.betweenPaneDeviceShown(record);
    }
  }
  // The heading of the form's own position in blue.
  QLabel* own = position == 2 ? form.TASMSSK : position == 3 ? form.TASINVSSK : form.TASUSSK;
  QPalette palette = own->palette();
  palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
  own->setPalette(palette);
}

void DeviceCase::readLayerProduct(int p) {
  // Looks up the product of position p by its number and fills in the name and, for slatted
  // devices, the slat width. It selects the supplier's library on the way, which readTypeList does
  // again for its own list.
  LayerRecord& record = state_.layer(p);
  Shade::SelectSupplierLibrary(std::string_view(), record.productId);
  int all = -1;
  Shade::ReadShadeTypes(all, p, state_.AllShadeTypes);
  // k is the place in the list counted from 1, with 0 for not found; the loop ends at the first
  // match.
  int k = 0;
  if (record.productId >= 0)
    for (std::size_t i = 0; i < state_.AllShadeTypes.size() && k == 0; ++i)
      if (state_.AllShadeTypes[i].Id == record.productId) k = static_cast<int>(i + 1);
  // A product the library no longer lists gets an empty name, and below a slat width of 0, so
  // nothing from an earlier product remains.
  record.Name = k > 0 ? state_.AllShadeTypes[static_cast<std::size_t>(k - 1)].Name : std::string();
  if (p == 2 && (record.kind == 3 || record.kind == 4))
    record.SlatWidth = k > 0 ? wholeOf(state_.AllShadeTypes[static_cast<std::size_t>(k - 1)].Geometry[1]) : 0;
}

int ShadingDeviceForm::FindAllShadingType(const LayerRecord& record) const {
  // Returns the place counted from 1, or 0 when the product is not listed. AllShadeTypes is
  // refilled by readLayerProduct for one position at a time, so the answer fits only the position
  // read last.
  if (record.productId < 0) return 0;
  for (std::size_t i = 0; i < state_.AllShadeTypes.size(); ++i)
    if (state_.AllShadeTypes[i].Id == record.productId) return static_cast<int>(i + 1);
  return 0;
}

// ---- Texts ---------------------------------------------------------------------------------

void DeviceCase::SetFunctionNames() {
  // The names are indexed by device kind, the same number that LayerRecord::kind holds. Slot 0 is
  // not set here, and FunctionNames must have room for index 9.
  auto& names = state_.FunctionNames;
  names[1] = T(25);
  names[2] = T(26);
  names[3] = T(27);
  names[4] = T(28);
  names[5] = T(29);
  names[6] = T(481);
  names[7] = T(511);
  // The name of kind 8 is joined from two texts, and the part to cut out of text 333 starts at a
  // different place in Swedish than in the other languages.
  if (TORVE1::LanguageIndex == 1)
    names[8] = T(336) + T(333).mid(5, 6);
  else
    names[8] = T(336) + QStringLiteral(" ") + T(333).mid(6, 7);
  names[9] = QStringLiteral("Solskyddsfilm");
}

void ShadingDeviceForm::SetSvEnText() {
  // Captions the panel by cutting words out of longer language texts at fixed positions. Rewording
  // one of those texts, or moving a word in it, changes the captions here without an error; mid
  // simply returns less when the text is too short.
  const bool swedish = TORVE1::LanguageIndex == 1;
  ActiveSystem->setTitle(T(326) + QStringLiteral(" ") + T(2).toLower() + QStringLiteral(" - ") + T(33).toLower() +
                         QStringLiteral(", ") + T(176).toLower());
  const QString window = T(33);
  // Keeps the first letter as it stands and lowers the rest, so a text in capitals such as
  // "WINDOW" is shown as "Window".
  TASWindow->setText(window.left(1) + window.mid(1).toLower());
  for (QLabel* l : {TASWNAme, TASUSSKNAME, TMSSKNAME, TASINVName}) l->setText(T(43));
  for (QLabel* l : {TASWID, TASUSSKID, TASMSSKID, TASINVID}) l->setText(QStringLiteral("ID"));
  for (QLabel* l : {TASUSSKFUNKTION, TASMSSKFunktion, TASINVFUNKTION}) l->setText(T(328));
  if (swedish) {
    const QString t132 = T(132);
    TASWNG->setText(T(218).mid(0, 5) + QStringLiteral(" ") + t132.left(1).toLower() + t132.mid(1, 3).trimmed());
    const QString t166 = T(166);
    TASWSpalt->setText(T(327) + t166.mid(6, 1).toLower() + t166.mid(7, 4).trimmed());
  } else {
    TASWNG->setText(T(218).mid(0, 6) + QStringLiteral(" of ") + T(153).mid(5, 4).trimmed() + QStringLiteral("s"));
    const QString t327 = T(327);
    TASWSpalt->setText(T(166).mid(0, 5) + QStringLiteral(" of ") + t327.left(1).toLower() +
                       t327.mid(1, 2).toLower().trimmed());
  }
  const QString t176 = T(176);
  const QString device = QStringLiteral(" ") + t176.left(1).toLower() + t176.mid(1, 8);
  auto rtrim = [](const QString& s) {
    int n = static_cast<int>(s.size());
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    return s.left(n);
  };
  // One text holds the three position words in fixed columns: nine characters from 0, fourteen
  // from 10 and nine from 25. The padding behind a word has to go before the device word is added,
  // or a wide gap would show between them.
  const QString t24 = T(24);
  TASUSSK->setText(rtrim(t24.mid(0, 9)) + device);
  TASMSSK->setText(rtrim(t24.mid(10, 14)) + device);
  TASINVSSK->setText((swedish ? t24.mid(25, 9).trimmed() : rtrim(t24.mid(25, 9))) + device);
  // The slat width of a between-pane venetian blind, in the form's language.
  TASMSSKWIDTH->setText(T(168));
  // The gap is hidden until the pane count is known. ShowActiveSystem shows it again where it
  // applies, so it must be called after this method.
  TASWSpalt->hide();
  ASWSPALT->hide();
}

// ---- Checks ---------------------------------------------------------------------------------

bool ShadingDeviceForm::ValueOk(const QString& text) const { return Shade::IsDigitsText(toAnsi(text)); }

// Returns a function that joins the pieces into one message line. The texts are fetched when the
// table is built, so the language of a message is settled then.
std::function<QString()> ShadingDeviceForm::Line(std::initializer_list<QString> pieces) {
  // The pieces are copied into a vector because the storage of an initializer_list ends with the
  // call, while the function is run later.
  return [pieces = std::vector<QString>(pieces)] {
    QString text;
    for (const QString& p : pieces) text += p;
    return text;
  };
}

// The check functions return true when the input fails. They hold a pointer to the box and read it
// when the check runs, so a table can be built before the user types but must not outlive the
// form.
std::function<bool()> ShadingDeviceForm::EmptyOrNotDigits(const QLineEdit* b) {
  return [b] {
    const QString text = b->text().trimmed();
    return text.isEmpty() || !Shade::IsDigitsText(toAnsi(text));
  };
}

std::function<bool()> ShadingDeviceForm::NotDigits(const QLineEdit* b) {
  return [b] { return !Shade::IsDigitsText(toAnsi(b->text().trimmed())); };
}

// Emptiness is judged on the trimmed text, but ok receives the text as typed, including spaces at
// its ends.
std::function<bool()> ShadingDeviceForm::FormatFails(const QLineEdit* b, std::function<bool(const QString&)> ok) {
  return [b, ok = std::move(ok)] { return b->text().trimmed().isEmpty() || !ok(b->text()); };
}

std::function<double()> ShadingDeviceForm::NumberIn(const QLineEdit* b) {
  return [b] { return valOf(b); };
}

std::vector<CheckRow> ShadingDeviceForm::TemplateSyntaxRows() const {
  // Rows for the geometry boxes, the product text and the fabric boxes. The codes are shared with
  // TemplateFocus: a to e have 1 to 5, while f has 25 because 6 to 8 are taken by the fabric
  // boxes.
  static const char* const kLetters[] = {"a", "b", "c", "d", "e", "f"};
  static const int kCodes[] = {1, 2, 3, 4, 5, 25};
  std::vector<CheckRow> rows;
  for (std::size_t i = 0; i < box.size() && i < 6; ++i) {
    const QString letter = QStringLiteral(" %1 ").arg(QLatin1String(kLetters[i]));
    // Box e has no test of its own for being empty; what an empty text means there is left to
    // IsDigitsText. The other geometry boxes fail when empty.
    rows.push_back({i == 4 ? NotDigits(box[i]) : EmptyOrNotDigits(box[i]), Line({T(108), letter, T(161)}), kCodes[i]});
  }
  const QComboBox* types = cmbType;
  rows.push_back({[types] { return types->currentText().trimmed().isEmpty(); }, Line({T(164)}), 28});
  rows.push_back({EmptyOrNotDigits(eboxTrans), Line({T(77), QStringLiteral(" "), T(161)}), 6});
  rows.push_back({EmptyOrNotDigits(eboxAbs), Line({T(kAbsorptanceText), QStringLiteral(" "), T(161)}), 7});
  rows.push_back({EmptyOrNotDigits(eboxEmitt), Line({T(52), QStringLiteral(" "), T(161)}), 8});
  return rows;
}

std::vector<std::pair<int, QWidget*>> ShadingDeviceForm::TemplateFocus() const {
  // Maps a failure code to the control that gets the focus. A box appears under both its syntax
  // code and its range code: for a those are 1 and 9, for f 25 and 26. A new code needs an entry
  // here if the focus should move.
  std::vector<std::pair<int, QWidget*>> focus = {{6, eboxTrans},  {14, eboxTrans}, {17, eboxTrans}, {7, eboxAbs},
                                                 {15, eboxAbs},   {8, eboxEmitt},  {16, eboxEmitt}, {28, cmbType}};
  static const int kSyntax[] = {1, 2, 3, 4, 5, 25};
  static const int kRange[] = {9, 10, 11, 12, 13, 26};
  for (std::size_t i = 0; i < box.size() && i < 6; ++i) {
    focus.emplace_back(kSyntax[i], box[i]);
    focus.emplace_back(kRange[i], box[i]);
  }
  return focus;
}

// Range rows for the fabric values. Emittance starts at 1, not 0. The last row catches pairs that
// pass separately: 60 and 50 are both within 100, but their sum of 110 fails with code 17.
std::vector<CheckRow> ShadingDeviceForm::FabricRangeRows(const QString& transmittanceRange,
                                                         const QString& absorptanceRange, int sumText) const {
  const auto t = NumberIn(eboxTrans), a = NumberIn(eboxAbs), e = NumberIn(eboxEmitt);
  return {
      {[t] { return t() < 0 || t() > 100; }, Line({T(77), transmittanceRange}), 14},
      {[a] { return a() < 0 || a() > 100; }, Line({T(kAbsorptanceText), absorptanceRange}), 15},
      {[e] { return e() < 1 || e() > 100; }, Line({T(52), QStringLiteral(" >= 1 - <= 100")}), 16},
      {[t, a] { return t() + a() < 0 || t() + a() > 100; },
       Line({T(77), QStringLiteral("+"), T(sumText), QStringLiteral(" >= 0 - <= 100")}), 17},
  };
}

CheckTable ShadingDeviceForm::TemplateFabricChecks(bool rangesAlways, const QString& transmittanceRange) const {
  // Two phases: first whether the boxes hold digits, then whether the values are in range. With
  // rangesAlways false the second phase is skipped after a failure in the first, which avoids
  // judging an unreadable box as 0; it also skips the tests for an empty name and an empty Text1.
  const QComboBox* types = cmbType;
  const QPlainTextEdit* info = Text1;
  CheckTable table;
  table.title = T(table_.fabricCheckTitle);
  CheckPhase syntax;
  syntax.runsAlways = true;
  syntax.rows = {
      {EmptyOrNotDigits(eboxTrans), Line({T(77), QStringLiteral(" "), T(161)}), 6},
      {EmptyOrNotDigits(eboxAbs), Line({T(kAbsorptanceText), QStringLiteral(" "), T(161)}), 7},
      {EmptyOrNotDigits(eboxEmitt), Line({T(52), QStringLiteral(" "), T(161)}), 8},
  };
  CheckPhase ranges;
  ranges.runsAlways = rangesAlways;
  ranges.rows = FabricRangeRows(transmittanceRange, QStringLiteral("  >= 0 - <= 100"), kAbsorptanceText);
  ranges.rows.push_back({[types] { return types->currentText().isEmpty(); }, Line({T(100)}), 18});
  ranges.rows.push_back({[info] { return info->toPlainText().isEmpty(); }, Line({T(163)}), 19});
  table.phases = {syntax, ranges};
  // Code 19, for an empty Text1, has no entry, so that failure shows its message without moving
  // the focus.
  table.focus = {{6, eboxTrans}, {14, eboxTrans}, {17, eboxTrans}, {7, eboxAbs},
                 {15, eboxAbs},  {8, eboxEmitt},  {16, eboxEmitt}, {18, cmbType}};
  return table;
}

bool ShadingDeviceForm::RunCheck(const CheckTable& table) {
  // The whole result is kept, not just ok, so that the failure code and the control can still be
  // looked up afterwards.
  lastCheck_ = ShowCheck(table, this);
  return lastCheck_.ok;
}

CheckResult ShadingDeviceForm::ShowCheck(const CheckTable& table, const QWidget* owner) {
  // Runs the phases in order, gathers the lines of the failed rows into one message and picks a
  // single code to decide the focus.
  CheckResult result;
  for (const CheckPhase& phase : table.phases) {
    // A phase without runsAlways is left out as soon as a code has been set. Ranges are then
    // tested only on values that passed the earlier phases.
    if (!phase.runsAlways && result.focusCode != 0) continue;
    for (const CheckRow& row : phase.rows) {
      if (!row.fails()) continue;
      // Lets a row stay silent when a given failure already explains it. Only the code chosen so
      // far is compared, so the order of the rows matters.
      if (row.skipWhenCode != 0 && result.focusCode == row.skipWhenCode) continue;
      result.message += row.line() + QLatin1Char('\r');
      // The first failure normally decides the focus: codes 7 and then 16 leave 7. A row with
      // alwaysSetsCode takes over even when a code is set.
      if (row.alwaysSetsCode || result.focusCode == 0) result.focusCode = row.code;
    }
  }
  result.ok = result.message.isEmpty();
  if (!result.ok) {
    for (const auto& [code, control] : table.focus)
      if (code == result.focusCode) result.focus = control;
    Dialogs::MsgBox(result.message, Dialogs::vbExclamation, table.title);
    // A hidden or disabled control is not given the focus; the message has been shown in any case.
    // A null owner leaves the focus alone altogether.
    if (owner && result.focus && result.focus->isVisibleTo(owner) && result.focus->isEnabled())
      result.focus->setFocus();
  }
  return result;
}

// ---- Product types ----------------------------------------------------------------------

void ShadingDeviceForm::fillTypeEntries() {
  // Entries have the form "2005| Name", and cmbType_Click splits them at the bar. The entry at row
  // i must remain the type at ShadeTypes[i], since choosing, showing and deleting a type all use
  // the row as the index.
  for (const Shade::ShadeType& type : state_.ShadeTypes)
    cmbType->addItem(ansi(Shade::FormatDecimal(type.Id, "0#", ".") + "| " + type.Name));
  // Filling selects no entry: the list shows a product only once one is
  // chosen (Qt would show the first entry, which nobody chose).
  settingTypeText_ = true;
  cmbType->setCurrentIndex(-1);
  cmbType->setEditText(QString());
  settingTypeText_ = false;
}

void ShadingDeviceForm::setTypeText(const QString& text) {
  settingTypeText_ = true;
  cmbType->setEditText(text);
  settingTypeText_ = false;
}

// setCurrentIndex does not emit activated, so the work of a user's choice is started by hand. An
// index of -1 only clears the selection.
void ShadingDeviceForm::selectTypeEntry(int index) {
  settingTypeText_ = true;
  cmbType->setCurrentIndex(index);
  settingTypeText_ = false;
  if (index >= 0) cmbType_Click();
}

// Selects the library of the supplier entry and replaces ShadeTypes with its types for this form's
// kind and position. The result tells whether the library was found, not whether it holds such
// types.
bool DeviceCase::readTypeList(std::string_view supplierEntry) {
  Shade::SelectSupplierLibrary(supplierEntry, 0);
  int kind = table_.kind;
  return Shade::ReadShadeTypes(kind, table_.position, state_.ShadeTypes);
}

void ShadingDeviceForm::Companies_Click() {
  // The library must be read first, because the test below looks at CurrentLibrary after the
  // selection has been made.
  libraryFound_ = readTypeList(toAnsi(Companies->currentText()));
  // Types can be added or deleted only in the own library; for other suppliers both buttons are
  // disabled.
  const bool own = Shade::CurrentLibrary.find(std::string(Shade::kOwnLibraryName)) != std::string::npos;
  newTypeButton->setEnabled(own);
  deleteTypeButton->setEnabled(own);
  if (supplierListLoading_) return;
  cmbType->clear();
  if (libraryFound_ && !state_.ShadeTypes.empty()) fillTypeEntries();
  // After a change of supplier, the product stored for this position is selected again if the new
  // list has it. Otherwise nothing is chosen, the record keeps its product and index is 0 for the
  // steps below.
  const int index = Shade::FindShadeType(state_.layer(table_.position).productId, state_.ShadeTypes);
  if (index > 0) {
    showLayerOptics(index, TypeValues::Supplier);
    selectTypeEntry(index - 1);
  }
  supplierChosen(index);
  if (table_.removeFollowsListedType) cbDelete->setEnabled(index > 0);
}

void ShadingDeviceForm::cmbType_Click() {
  // Handles the choice of a product: it updates the fabric class button, shows the optics and
  // activates the product in the layer record. It is called both by the combo box and by
  // selectTypeEntry.
  const QString text = cmbType->currentText();
  // The chosen text becomes the one cmbType_Change puts back when the user types over it. While a
  // new type is being named, the text is left free.
  if (ShadeDefs::NewTypeMode == 0) ShadeDefs::ComboTextGuard = text;
  // The form may refuse the choice here. The list then shows the new entry, but the optics and the
  // record are not changed.
  if (!placementAccepted()) return;
  using Classes = DeviceFormTable::FabricClasses;
  const bool hasClass = table_.fabricClasses == Classes::ListOnly || Shade::HasFabricClassWord(text);
  const std::string entry = toAnsi(text);
  const std::size_t bar = entry.find('|');
  std::string namePart = bar == std::string::npos ? std::string() : entry.substr(bar + 1);
  // Entries from the library have a space behind the bar and newly made ones do not. Removing it
  // lets both be read alike.
  namePart.erase(0, namePart.find_first_not_of(' ') == std::string::npos ? namePart.size()
                                                                           : namePart.find_first_not_of(' '));
  // The class is the first word of the name, so a name without a space has none to look up. For
  // "2005| Screen 10" the name part is "Screen 10" and the button caption begins with "Screen".
  if (table_.fabricClasses != Classes::Never && namePart.find(' ') != std::string::npos) {
    const auto file = Shade::FabricClassFile(namePart);
    ShadeDefs::FabricClassFile = file ? file->string() : std::string();
    if (hasClass && file && TORVE1::FileExists(*file)) {
      FabricsClass->setText(ansi(namePart.substr(0, namePart.find(' '))) + QStringLiteral(" ") +
                            ShadeDefs::FabricClassSuffix);
      FabricsClass->show();
    } else {
      FabricsClass->hide();
    }
  }
  // Counts from 1, so no selection gives 0. The upper limit matters while NewType_Click adds a
  // type: its entry is then already in the combo box but not yet in ShadeTypes.
  const int i = cmbType->currentIndex() + 1;
  if (i < 1 || i > static_cast<int>(state_.ShadeTypes.size())) return;
  showLayerOptics(i, TypeValues::Choice);
  state_.FormChanged = true;
  const std::string idText = bar == std::string::npos ? entry : entry.substr(0, bar);
  // Hands the number and name over to FIASACTIVATE_Click through the hidden labels. A text without
  // a number becomes 0, which that method ignores.
  FIASID->setText(QString::number(wholeOf(TORVE1::SafeVal(idText).value_or(0.0))));
  FIASNAME->setText(bar == std::string::npos ? QString() : ansi(entry.substr(bar + 1)));
  FIASACTIVATE_Click();
  afterTypeChosen();
}

void ShadingDeviceForm::cmbType_Change() {
  // The combo box is editable only for naming new types. Outside that mode a typed change is
  // undone at once by putting ComboTextGuard back.
  if (settingTypeText_) return;
  if (ShadeDefs::NewTypeMode == 0 && cmbType->currentText() != ShadeDefs::ComboTextGuard)
    setTypeText(ShadeDefs::ComboTextGuard);
}

void ShadingDeviceForm::cmbType_GotFocus() {
  // Remembers the text on entry to the list, so that cmbType_Change has something to restore even
  // if no entry has been chosen yet.
  if (ShadeDefs::NewTypeMode == 0) ShadeDefs::ComboTextGuard = cmbType->currentText();
}

void ShadingDeviceForm::FIASACTIVATE_Click() {
  // Makes the product named in the hidden labels the active one for this position, on the panel
  // and in the layer record. Nothing reaches the files until applyDevice runs.
  const int id = wholeOf(TORVE1::SafeVal(toAnsi(FIASID->text())).value_or(0.0));
  if (id <= 0) return;
  activating();
  // Clears only the labels of the other two positions; their layer records are not changed here.
  if (table_.replacesOtherPositions)
    for (QLabel* l : {ASINAMe, ASIID, ASIFUNKTION, ASMSSKNAme, ASMSSKID, ASMSSKFUNKTION, ASMSSKWidth}) l->clear();
  QLabel* idLabel = table_.position == 1 ? ASUSSKID : table_.position == 2 ? ASMSSKID : ASIID;
  QLabel* nameLabel = table_.position == 1 ? ASUSSKNAME : table_.position == 2 ? ASMSSKNAme : ASINAMe;
  QLabel* functionLabel = table_.position == 1 ? ASUSSKFUNKTION : table_.position == 2 ? ASMSSKFUNKTION : ASIFUNKTION;
  idLabel->setText(FIASID->text());
  nameLabel->setText(FIASNAME->text());
  functionLabel->setText(functionName(table_.kind, table_.position));
  // The record is written only for a product in the present list, while the panel labels are
  // already updated at this point.
  if (Shade::FindShadeType(id, state_.ShadeTypes) > 0) {
    LayerRecord& record = state_.layer(table_.position);
    record.kind = table_.kind;
    record.position = table_.position;
    record.productId = id;
  }
}

// Opens or locks the type entry boxes together with Text1, and gives them a lighter colour while
// they accept input.
void ShadingDeviceForm::setFabricBoxesEditable(bool editable) {
  const QColor colour = editable ? QColor(250, 250, 250) : QColor(225, 225, 225);
  std::vector<QWidget*> widgets;
  for (QLineEdit* b : typeEntryBoxes()) widgets.push_back(b);
  widgets.push_back(Text1);
  for (QWidget* w : widgets) {
    setBackground(w, colour);
    w->setEnabled(editable);
  }
}

void ShadingDeviceForm::newTypeBoxes(bool entering) {
  setFabricBoxesEditable(entering);
  if (!entering) return;
  // Zeros pass the digit checks, but an emittance of 0 fails the range that starts at 1, so the
  // user has to enter one wherever FabricRangeRows is used.
  for (QLineEdit* b : typeEntryBoxes()) b->setText(QStringLiteral("0"));
  Text1->setPlainText(QStringLiteral("r1\r\nr2"));
}

QString ShadingDeviceForm::newTypeEntry(int id) const {
  // Reads the name from the text being typed, so it must be called before another entry is
  // selected.
  return ansi(Shade::FormatDecimal(id, "0#", ".")) + QStringLiteral("|") + cmbType->currentText();
}

void ShadingDeviceForm::NewType_Click() {
  // One button serves two steps, told apart by its caption: T(158) starts the entry of a new type,
  // and any other caption stores it.
  state_.FormChanged = true;
  QFont font = newTypeButton->font();
  if (newTypeButton->text() == T(158)) {
    newTypeStarting();
    // The mode first, so that clearing the type text passes its guard.
    ShadeDefs::NewTypeMode = 1;
    // Apply and Remove stay disabled until the type is stored, so a half-entered type cannot be
    // applied.
    cbDelete->setEnabled(false);
    bOK->setEnabled(false);
    setTypeText(QString());
    newTypeButton->setText(T(44));
    font.setBold(true);
    font.setPointSize(10);
    newTypeButton->setFont(font);
    newTypeBoxes(true);
    return;
  }
  // A failed check keeps the entry open, with the typed values and the second caption in place, so
  // the user can correct and press again.
  if (!CheckFabric()) {
    ShadeDefs::NewTypeMode = 1;
    return;
  }
  // The mode must be off before the entry is selected below, so that cmbType_Click takes the new
  // text as the guarded one.
  ShadeDefs::NewTypeMode = 0;
  cbDelete->setEnabled(true);
  bOK->setEnabled(true);
  newTypeButton->setText(T(158));
  // Locks the boxes but leaves their values, which fillNewType reads further down.
  newTypeBoxes(false);
  font.setBold(false);
  font.setPointSize(8);
  newTypeButton->setFont(font);
  // A number of 0 or less means that none could be given; the type is then not added, though the
  // form has already left the entry mode.
  const int id = Shade::NewShadeTypeId(state_.ShadeTypes, *Companies);
  if (id > 0) {
    // The record is filled directly because FIASACTIVATE_Click is not reached for this entry: its
    // type is not yet in ShadeTypes when it is selected.
    LayerRecord& record = state_.layer(table_.position);
    record.kind = table_.kind;
    record.position = table_.position;
    record.productId = id;
    const QString entry = newTypeEntry(id);
    cmbType->addItem(entry);
    // Selected before the type is added, so cmbType_Click stops at its index test and the typed
    // optics stay in the boxes for fillNewType.
    selectTypeEntry(cmbType->count() - 1);
    Shade::ShadeType type;
    type.Kind = table_.kind;
    type.Position = table_.position;
    type.Id = id;
    type.Model = 2;
    type.Aux = 2;
    type.Name = toAnsi(entry.mid(static_cast<int>(entry.indexOf(QLatin1Char('|'))) + 1));
    type.ValueCount = 16;
    fillNewType(type);
    // Added last in both lists, which keeps the combo box rows and ShadeTypes in step.
    state_.ShadeTypes.push_back(type);
    // The number within the supplier is the remainder: 2005 marks slot 5. The remainder can reach
    // 999, so the table needs a thousand slots.
    Shade::UsedTypeNumbers[static_cast<std::size_t>(id % 1000)] = true;
  }
  newTypeStored();
}

void ShadingDeviceForm::DeleteType_Click() {
  // Deletes the selected type after two refusals: types delivered by the supplier, and types that
  // a case still uses.
  const std::string entry = toAnsi(cmbType->currentText());
  const int t = wholeOf(TORVE1::SafeVal(TORVE1::Trim(TORVE1::LeftOf(entry, "|"))).value_or(0.0));
  const int s = Shade::EntrySupplierNumber(toAnsi(Companies->currentText()));
  const int delivered = s >= 0 && s < static_cast<int>(Shade::SupplierProductCounts.size())
                            ? Shade::SupplierProductCounts[static_cast<std::size_t>(s)]
                            : 0;
  // Delivered types have the lowest numbers of a supplier. With supplier 2 and 40 delivered types,
  // 2040 is refused and 2041 may go. A supplier outside the table counts as having none.
  if (t <= s * 1000 + delivered) {
    Dialogs::MsgBox(T(411) + QStringLiteral(" ") + ansi(vb::Str(t)) + QStringLiteral(" ") + T(412), Dialogs::vbOKOnly,
                    T(176));
    return;
  }
  // The result is a text naming the users. Deleting a type in use would leave those cases with a
  // product number that no longer leads to a type.
  const std::string users = Shade::CasesUsingShadeType(t);
  if (!TORVE1::Trim(users).empty()) {
    Dialogs::MsgBox(T(351) + QStringLiteral(":\r") + ansi(users), Dialogs::vbExclamation, T(352));
    return;
  }
  // Taken before the removal, because the combo box moves its selection afterwards and the same
  // row is still needed for ShadeTypes.
  const int selected = cmbType->currentIndex();
  if (selected < 0) return;
  cmbType->removeItem(selected);
  if (table_.deleteRemovesGroupType && selected < static_cast<int>(state_.ShadeTypes.size())) {
    std::string error;
    // The Id is read here, so this must come before the erase below. A failure is reported, but
    // the type still leaves the list.
    if (!Shade::RemoveGroupType(state_.ShadeTypes[static_cast<std::size_t>(selected)].Id, &error))
      Dialogs::MsgBox(ansi(error), Dialogs::vbExclamation, T(table_.captionText));
  }
  if (selected < static_cast<int>(state_.ShadeTypes.size()))
    state_.ShadeTypes.erase(state_.ShadeTypes.begin() + selected);
  state_.FormChanged = true;
  if (!state_.ShadeTypes.empty()) {
    // The last remaining type becomes the chosen one and, through cmbType_Click, also the product
    // in the layer record.
    selectTypeEntry(cmbType->count() - 1);
    showLayerOptics(static_cast<int>(state_.ShadeTypes.size()), TypeValues::Deletion);
  } else {
    settingTypeText_ = true;
    cmbType->setCurrentIndex(-1);
    cmbType->setEditText(QString());
    settingTypeText_ = false;
    typeListEmptied();
  }
}

void ShadingDeviceForm::typeListEmptied() {
  // A default-made type is shown so that the boxes do not keep the values of the deleted one.
  showTypeValues(Shade::ShadeType{}, TypeValues::Deletion);
  Text1->setPlainText(QString());
}

void ShadingDeviceForm::FabricsClass_Click() {
  // Shows the classes from the file that cmbType_Click stored when it made the button visible.
  // Load and Unload belong together around the call.
  Veltranefabrics& form = Veltranefabrics::Load();
  Shade::ShowFabricClasses(form, *form.Grid, *form.Label1, fs::path(ShadeDefs::FabricClassFile));
  Veltranefabrics::Unload();
}

void ShadingDeviceForm::ProductInfo_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), table_.productHelpTopic);
}

void ShadingDeviceForm::Glossary_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 11999);
}

void ShadingDeviceForm::ShowFormHelp() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), table_.formHelpTopic);
}

// ---- Niche, Cancel, size --------------------------------------------------------------

void ShadingDeviceForm::chkNisch_Click() {
  // Locks box c at 0 while the niche option is ticked. Unticking opens the box but does not bring
  // back its earlier value. Forms with fewer than three geometry boxes have no c and are left
  // alone.
  if (box.size() < 3) return;
  QLineEdit* c = box[2];
  if (chkNisch->isChecked()) {
    c->setText(QStringLiteral("0"));
    c->setEnabled(false);
  } else {
    c->setEnabled(true);
  }
}

void ShadingDeviceForm::bCancel_Click() {
  // Puts back the copy made by takeGroupRollback, which undoes type changes already written. The
  // copy is deleted only after it has been restored; if that fails, it stays on disk and the user
  // is told.
  std::string error;
  if (TORVE1::FileExists(fs::path(TORVE1::ProjectPath) / std::string(Shade::kGroupRollbackName))) {
    if (Shade::RestoreGroupRollback(&error))
      Shade::DropGroupRollback(&error);
    else
      Dialogs::MsgBox(T(1114) + QLatin1Char('\r') + ansi(error), Dialogs::vbExclamation, T(table_.captionText));
  }
  unloadForm();
}

bool ShadingDeviceForm::eventFilter(QObject* watched, QEvent* event) {
  // Only notes that the list got the focus. The event is passed on, so the widgets handle it as
  // usual.
  if ((watched == cmbType || (cmbType && watched == cmbType->lineEdit())) && event->type() == QEvent::FocusIn)
    cmbType_GotFocus();
  return QDialog::eventFilter(watched, event);
}

void ShadingDeviceForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Restoring the size causes another resize event, and the flag stops that from calling back here
  // without end. A kept size of 0 or less means there is nothing to restore.
  if (resizing_ || Shade::KeptFormHeight <= 0 || Shade::KeptFormWidth <= 0) return;
  resizing_ = true;
  Shade::RestoreFormSize(*this);
  resizing_ = false;
}

// ---- Apply and Remove helpers ------------------------------------------------------------

Shade::DeviceElements& DeviceCase::elements() {
  // Opened on first use and then shared by the element helpers, so edits made one after another
  // build on each other. confirmElements, abandonElements and reloadElements end this shared use.
  if (!elements_) elements_ = elementSource() ? elementSource()() : Shade::EditCurrentCaseElements();
  return *elements_;
}

int DeviceCase::elementNumber(const char* name) { return elements().ElementNamed(name); }

bool DeviceCase::makeCurrent(const char* name) {
  // Selects the named element, or adds it if the table lacks it. setAttribute names no element and
  // so writes to the current one, which is why this must succeed first.
  Shade::DeviceElements& s = elements();
  if (s.ElementNamed(name) != 0) return s.SelectNamed(name);
  return s.Add(name);
}

void DeviceCase::setAttribute(int n, const std::string& text) { elements().SetBox(n, text); }

bool DeviceCase::removeElements(const std::vector<const char*>& names) {
  // Names that are not in the table count as already removed. A failure stops the loop with
  // earlier removals still in the cached copy, and the callers then abandon that copy.
  Shade::DeviceElements& s = elements();
  for (const char* name : names)
    if (s.ElementNamed(name) != 0 && !s.RemoveNamed(name)) return false;
  return true;
}

bool DeviceCase::removeOtherExteriorDevices() {
  std::vector<const char*> others;
  for (const char* name : exteriorElements()) {
    bool own = false;
    // Wrapped in a string_view so that the characters are compared; two plain char pointers would
    // be compared by address.
    for (const char* mine : table_.elements) own = own || std::string_view(mine) == name;
    if (!own) others.push_back(name);
  }
  return removeElements(others);
}

void DeviceCase::clearOtherExteriorMarks() {
  for (const char* entry : exteriorMenuEntries())
    if (std::string_view(entry) != table_.menuEntry) MainMenus::SetChecked(entry, false);
}

void DeviceCase::saveTypeList() {
  // A failure does not stop the caller. It is reported only when there is an error text, so a
  // false result without one passes silently.
  std::string error;
  if (!Shade::SaveShadeTypes(table_.kind, table_.position, state_.ShadeTypes, &error) && !error.empty())
    Dialogs::MsgBox(T(1113) + QLatin1Char('\r') + ansi(error), Dialogs::vbExclamation, T(table_.captionText));
}

void DeviceCase::dropGroupRollback() {
  std::string error;
  if (!Shade::DropGroupRollback(&error)) Dialogs::MsgBox(ansi(error), Dialogs::vbExclamation, T(table_.captionText));
}

bool DeviceCase::confirmElements() {
  // Ok takes over the collected edits. On success the cache is emptied, so that a later elements()
  // reads the table anew; on failure it is kept, and the caller has to abandon it.
  if (!elements().Ok()) return false;
  elements_.reset();
  return true;
}

void DeviceCase::rebuildShadingLibrary() {
  std::vector<std::string> problems;
  const bool written = Shade::RebuildCorvaneLib(&problems);
  if (problems.empty()) return;
  // Problems can be reported even though the library was written. The introductory text 1116 is
  // added only when it was not.
  QString text = written ? QString() : T(1116) + QLatin1Char('\r');
  for (const auto& p : problems) text += ansi(p) + QLatin1Char('\r');
  Dialogs::MsgBox(text, Dialogs::vbExclamation, T(table_.captionText));
}

// Drops the cached edits without calling Ok.
void DeviceCase::abandonElements() { elements_.reset(); }

bool DeviceCase::referenceElementsPresent(const std::vector<const char*>& names) {
  // Gathers the missing names first, so that one message lists them together, and returns false if
  // there are any.
  QStringList missing;
  for (const char* name : names)
    if (elementNumber(name) == 0) missing << QStringLiteral("\"%1\"").arg(QString::fromLatin1(name));
  if (missing.isEmpty()) return true;
  Dialogs::MsgBox(T(1111).arg(missing.join(QStringLiteral(", ")), T(table_.captionText).toLower()),
                  Dialogs::vbExclamation, T(table_.captionText));
  return false;
}

bool DeviceCase::ownDeviceChosen() {
  // The position may hold a product of another kind, for example when the state file was written
  // by another form and nothing has been chosen here. Applying would then place this form's
  // elements for someone else's product.
  const LayerRecord& record = state_.layer(table_.position);
  if (record.kind == table_.kind && record.position == table_.position) return true;
  const QString other = record.kind >= 1 && record.kind < static_cast<int>(state_.FunctionNames.size())
                            ? state_.FunctionNames[static_cast<std::size_t>(record.kind)]
                            : T(1120).arg(record.kind);
  Dialogs::MsgBox(T(1110).arg(other.toLower(), QString::number(record.productId), ansi(record.Name).trimmed(),
                           T(table_.captionText).toLower()),
                  Dialogs::vbExclamation, T(table_.captionText));
  productAsked();
  return false;
}

void ShadingDeviceForm::productAsked() {
  if (cmbType->isVisibleTo(this) && cmbType->isEnabled()) cmbType->setFocus();
}

ShadingDeviceForm::ElementOptics ShadingDeviceForm::fabricOptics() const {
  ElementOptics optics;
  // Values are texts ready for the element table, with a decimal point whatever the user's
  // separator is, since placeElement hands them on unchanged.
  optics.backAbsorptance = Shade::ToPointDecimal(boxText(eboxTrans));
  optics.frontAbsorptance = FileNumber(decimalOf(eboxAbs));
  optics.emittance = Shade::ToPointDecimal(boxText(eboxEmitt));
  return optics;
}

bool ShadingDeviceForm::placeElement(const char* name, const ElementPlace& place, const ElementOptics& optics) {
  // Writes place and optics into one element, adding it if needed. False means the element could
  // not be made current, and nothing has been written then; both faces get the same emittance.
  if (!makeCurrent(name)) return false;
  using namespace TORVE1::SurfaceAttr;
  setAttribute(DimA, FileNumber(place.a));
  setAttribute(DimB, FileNumber(place.b));
  setAttribute(CornerX, FileNumber(place.x));
  setAttribute(CornerY, FileNumber(place.y));
  setAttribute(CornerZ, FileNumber(place.z));
  setAttribute(ZenithAngle, FileNumber(place.zenith));
  setAttribute(MainAbsBack, optics.backAbsorptance);
  setAttribute(MainAbsFront, optics.frontAbsorptance);
  setAttribute(MainEmmFront, optics.emittance);
  setAttribute(MainEmmBack, optics.emittance);
  return true;
}

void ShadingDeviceForm::bOK_Click() { applyDevice(applySteps()); }

void ShadingDeviceForm::cbDelete_Click() { removeDevice(removeSteps()); }

void DeviceCase::setAppliedMarks() {
  // The other exterior entries are unticked first, then the form's own is ticked, so one exterior
  // device at most is left marked among these entries.
  clearOtherExteriorMarks();
  MainMenus::SetChecked(table_.menuEntry, true);
}

bool DeviceCase::stateFilePresent() {
  // Tested before something is changed, because SaveWSSTATE refuses to work without the file and
  // would leave the other steps done and the state unsaved.
  const auto file = WSState::FilePath(TORVE1::CasePath);
  if (TORVE1::FileExists(file)) return true;
  Dialogs::MsgBox(T(1112).arg(ansi(file.string())),
                  Dialogs::vbExclamation, messageTitle());
  return false;
}

// Returns true only when the device was applied. A refusal before the element step leaves the form
// open with nothing written by this method.
bool DeviceCase::applyDevice(const ApplySteps& steps) {
  // Nothing was changed, so the form closes without writing, and the result is false as for a
  // refusal.
  if (!state_.FormChanged) {
    unloadForm();
    return false;
  }
  if (steps.check && !steps.check()) return false;
  if (state_.layer(table_.position).productId <= 0) return false;
  // Checked before the first element is touched. The questions about kind and reference elements
  // are skipped for forms that place no elements.
  if (placesElements() && (!ownDeviceChosen() || !referenceElementsPresent(steps.references))) return false;
  if (!stateFilePresent()) return false;
  if (placesElements()) {
    // All element work is done on the cached copy and confirmed last, so a failure in one step
    // lets the copy be dropped as a whole. Removing the other exterior elements here leaves the
    // form's own in place.
    if ((steps.placeElements && !steps.placeElements()) || !removeOtherExteriorDevices() || !confirmElements()) {
      abandonElements();
      return false;
    }
  }
  // Runs once the elements are confirmed but before the state is saved, so what it puts into the
  // state still reaches the file.
  if (steps.commit) steps.commit();
  saveTypeList();
  setAppliedMarks();
  // From here on Cancel has nothing to go back to, so this must not move ahead of the steps that
  // may refuse.
  dropGroupRollback();
  SaveWSSTATE();
  // Comes after the type list and the state file have been written, so the rebuild finds the new
  // values if it reads them.
  rebuildShadingLibrary();
  unloadForm();
  return true;
}

bool DeviceCase::removeDevice(const RemoveSteps& steps) {
  // Takes the device out of the case. Unlike applyDevice it does not look at FormChanged, so an
  // untouched form can still remove its device.
  if (!stateFilePresent()) return false;
  // A form without elements of its own (the shutter) leaves the element
  // table alone: there is nothing of its device there to confirm.
  if (placesElements() && !table_.elements.empty() &&
      (!removeElements(steps.elementsInOrder) || !confirmElements())) {
    abandonElements();
    return false;
  }
  saveTypeList();
  dropGroupRollback();
  // Must come before the save: the writer leaves out a position whose product is 0, and that is
  // how the device disappears from the file.
  state_.layer(table_.position).productId = 0;
  SaveWSSTATE();
  MainMenus::SetChecked(table_.menuEntry, false);
  if (steps.commit) steps.commit();
  unloadForm();
  return true;
}

void ShadingDeviceForm::showPicture() {
  // A missing file name, a file that is not found or one that does not load leaves Image1 as
  // built, an empty framed box.
  if (!table_.picture || !*table_.picture) return;
  const auto file = platform::resolve(Shade::ProgramFolder() / "pictures" / table_.picture);
  QPixmap picture;
  if (file && picture.load(QString::fromStdString(file->string()))) {
    Image1->setPixmap(picture);
    // The frame takes its width on both sides: a picture of 160 by 120 with a frame of 1 needs 162
    // by 122, or its edges would be cut off.
    Image1->setFixedSize(picture.size() + QSize(2 * Image1->frameWidth(), 2 * Image1->frameWidth()));
  }
}
