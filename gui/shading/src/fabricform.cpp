/*
 * Builds, fills and runs the dialog for a fabric device hung between the panes or on the room
 * side, and creates four concrete forms from small tables. A table's kind and position decide
 * which placement controls exist, which layer of the shared DeviceFormState is the form's own, and
 * which texts it shows. Choosing a type starts a trial: the state file is written as if this were
 * the one inner device, the calculator runs, and the results go to the properties frame. Placement
 * edits choose the type again and so repeat the trial. The trial's layer changes are undone at
 * once; those made by Apply stay.
 */
#include "shading/fabricform.h"

#include "foundation/dialogs.h"
#include "foundation/dllinput.h"
#include "foundation/formwidgets.h"
#include "foundation/glazinglibs.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "foundation/shadedefs.h"
#include "foundation/shadetypes.h"
#include "foundation/tarlo.h"
#include "model/insident_angle.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

using platform::fromCp1252;
using platform::toCp1252;
using Shade::TextColumns;

// The between-pane and interior entries of the main window's device menus.
const std::vector<const char*>& innerMenuEntries() {
  // setAppliedMarks unticks everything in this list except the form's own entry. A device menu
  // left out of it would keep its tick after another inner device is applied.
  static const std::vector<const char*> entries = {
      "BeVenetianBlind", "mnuBeScreen",      "mnuIPlisseGardin",    "mnuBeSolarFilmOnGlas", "mnuBeBlind",
      "mnuBeUnattached", "mnuInVenetBlind",  "mnuInScreen",         "mnuInPlisseGardin",    "mnuInSolarfilOnGlas",
      "mnuInBlind",      "mnuInUnattached"};
  return entries;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption = QString()) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  return l;
}

QLabel* resultLabel(QWidget* parent, const char* name) {
  QLabel* l = label(parent, QString::fromLatin1(name));
  l->setFrameShape(QFrame::Box);
  l->setMinimumWidth(60);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// A box of the optical-data grid: whole percent.
QLineEdit* gridBox(QWidget* parent, const QString& name) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(name);
  // The validator limits typing to three digits or blanks, so both an empty box and 999 get
  // through. Blank boxes are caught by OpticalFormatRows and too large values by the sum of 100 in
  // OpticalSumRows. Text set by code does not pass through the validator.
  b->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,3}")), b));
  b->setMaximumWidth(44);
  // Boxes start locked because they normally just display the chosen type; newTypeBoxes unlocks
  // them while a new type is entered.
  b->setEnabled(false);
  return b;
}

void setBase(QWidget* w, const QColor& colour) {
  // palette() gives a read-only reference, so the colour is changed in a copy and the copy set
  // back; the widget's other colours stay as they were.
  QPalette palette = w->palette();
  palette.setColor(QPalette::Base, colour);
  w->setPalette(palette);
}

void setTextColour(QWidget* w, const QColor& colour) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::WindowText, colour);
  w->setPalette(palette);
}

}  // namespace

// ---- Construction -------------------------------------------------------------------------

FabricDeviceForm::FabricDeviceForm(const FabricFormTable& table, DeviceFormState& state)
    : ShadingDeviceForm(table.device, state), fabric_(table) {
  auto* area = new QWidget(this);
  area->setObjectName(QStringLiteral("FabricArea"));
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(0, 0, 0, 0);

  // Optical-data grid: the short-wave block (five quantities), then the
  // long-wave block (three), each with a front and a back row.
  TFabric = label(area, QStringLiteral("TFabric"), QStringLiteral("Tygtyp"));
  column->addWidget(TFabric);
  auto* grid = new QGridLayout;
  TKVSTR = label(area, QStringLiteral("TKVSTR"), QStringLiteral("Kortvågig strålning"));
  TLVSTR = label(area, QStringLiteral("TLVSTR"), QStringLiteral("Långvågig strålning"));
  // The index is the same in each array: 0 short-wave front, 1 short-wave back, 2 long-wave front,
  // 3 long-wave back. The two quantities created in the next loop exist for the short-wave rows
  // alone, so their arrays end at 1. The Front and Back captions are indexed by block instead: 0
  // short-wave, 1 long-wave.
  for (int i = 0; i < 4; ++i) {
    KVSTRFDT[i] = gridBox(area, QStringLiteral("KVSTRFDT(%1)").arg(i));
    KVSTRFRDFT[i] = gridBox(area, QStringLiteral("KVSTRFRDFT(%1)").arg(i));
    KVSTRFRSR[i] = gridBox(area, QStringLiteral("KVSTRFRSR(%1)").arg(i));
    TKVSTRFRDT[i] = label(area, QStringLiteral("TKVSTRFRDT(%1)").arg(i));
    TKVSTRFRDFT[i] = label(area, QStringLiteral("TKVSTRFRDFT(%1)").arg(i));
    TKVSTRFRSR[i] = label(area, QStringLiteral("TKVSTRFRSR(%1)").arg(i));
  }
  for (int i = 0; i < 2; ++i) {
    KVSTRFRDFR[i] = gridBox(area, QStringLiteral("KVSTRFRDFR(%1)").arg(i));
    KVSTRFRABS[i] = gridBox(area, QStringLiteral("KVSTRFRABS(%1)").arg(i));
    TKVSTRFRDFR[i] = label(area, QStringLiteral("TKVSTRFRDFR(%1)").arg(i));
    TKVSTRFRABS[i] = label(area, QStringLiteral("TKVSTRFRABS(%1)").arg(i));
    KVSTRFront[i] = label(area, QStringLiteral("KVSTRFront(%1)").arg(i), QStringLiteral("Framsida"));
    KVSTRBack[i] = label(area, QStringLiteral("KVSTRBack(%1)").arg(i), QStringLiteral("Baksida"));
  }
  // Short-wave block: heading row, quantity labels (of the front row), rows 0 and 1.
  int r = 0;
  // r moves on as rows are laid: heading 0, front labels 1 and boxes 2, back labels 3 and boxes 4,
  // then long-wave heading 5 and rows 6 to 9. Column 0 holds the face name, which is why the
  // quantities start at c + 1.
  grid->addWidget(TKVSTR, r++, 0, 1, 6);
  for (int i = 0; i < 2; ++i) {
    const int labelRow = r++;
    const int boxRow = r++;
    grid->addWidget(i == 0 ? KVSTRFront[0] : KVSTRBack[0], boxRow, 0);
    QLabel* labels[] = {TKVSTRFRDT[i], TKVSTRFRDFT[i], TKVSTRFRSR[i], TKVSTRFRDFR[i], TKVSTRFRABS[i]};
    QLineEdit* boxes[] = {KVSTRFDT[i], KVSTRFRDFT[i], KVSTRFRSR[i], KVSTRFRDFR[i], KVSTRFRABS[i]};
    for (int c = 0; c < 5; ++c) {
      grid->addWidget(labels[c], labelRow, c + 1);
      grid->addWidget(boxes[c], boxRow, c + 1);
    }
  }
  grid->addWidget(TLVSTR, r++, 0, 1, 6);
  for (int i = 2; i < 4; ++i) {
    const int labelRow = r++;
    const int boxRow = r++;
    grid->addWidget(i == 2 ? KVSTRFront[1] : KVSTRBack[1], boxRow, 0);
    QLabel* labels[] = {TKVSTRFRDT[i], TKVSTRFRDFT[i], TKVSTRFRSR[i]};
    QLineEdit* boxes[] = {KVSTRFDT[i], KVSTRFRDFT[i], KVSTRFRSR[i]};
    for (int c = 0; c < 3; ++c) {
      grid->addWidget(labels[c], labelRow, c + 1);
      grid->addWidget(boxes[c], boxRow, c + 1);
    }
  }
  column->addLayout(grid);

  // Placement.
  if (ventilatedGap()) {
    // A form gets the ventilated-gap controls, the gap number or neither, so the members of the
    // other branch must not be touched. Form_Load and CheckPlacementInput use GapNumber whenever
    // the form is not interior, so they rely on a ventilated gap occurring on interior forms
    // alone.
    auto* row = new QHBoxLayout;
    CheckVentSpalt = new QCheckBox(area);
    CheckVentSpalt->setObjectName(QStringLiteral("CheckVentSpalt"));
    CheckVentSpalt->setEnabled(false);
    VentSpalt = label(area, QStringLiteral("VentSpalt"), QStringLiteral("Ventilerad spalt"));
    T_WidthOfGap = label(area, QStringLiteral("T_WidthOfGap"), QStringLiteral("Spaltbredd"));
    V_WidthOfGap = new QLineEdit(area);
    V_WidthOfGap->setObjectName(QStringLiteral("V_WidthOfGap"));
    V_WidthOfGap->setMaxLength(6);
    V_WidthOfGap->setMaximumWidth(60);
    row->addWidget(CheckVentSpalt);
    row->addWidget(VentSpalt);
    row->addSpacing(12);
    row->addWidget(T_WidthOfGap);
    row->addWidget(V_WidthOfGap);
    row->addStretch();
    column->addLayout(row);
    // clicked is sent for the user's clicks and not for setChecked, so setVentChecked has to call
    // the handler itself. textChanged differs: it is also sent when code sets the text, which is
    // why the width and gap-number handlers need their set-by-code flags.
    connect(CheckVentSpalt, &QCheckBox::clicked, this, [this] { CheckVentSpalt_Click(); });
    connect(V_WidthOfGap, &QLineEdit::textChanged, this, [this] { V_WidthOfGap_Change(); });
  } else if (!fabric_.interior) {
    auto* row = new QHBoxLayout;
    TGapNumber = label(area, QStringLiteral("TGapNumber"), QStringLiteral("Spalt"));
    GapNumber = new QLineEdit(area);
    GapNumber->setObjectName(QStringLiteral("GapNumber"));
    GapNumber->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,2}")), GapNumber));
    GapNumber->setMaximumWidth(40);
    row->addWidget(TGapNumber);
    row->addWidget(GapNumber);
    row->addStretch();
    column->addLayout(row);
    connect(GapNumber, &QLineEdit::textChanged, this, [this] { GapNumber_Change(); });
  }

  // Properties frame.
  Frame2 = new QGroupBox(QStringLiteral("Egenskaper"), area);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  auto* properties = new QGridLayout(Frame2);
  TUValue = label(Frame2, QStringLiteral("TUValue"), QStringLiteral("U-värde"));
  TGValue = label(Frame2, QStringLiteral("TGValue"), QStringLiteral("g-värde"));
  TTSol = label(Frame2, QStringLiteral("TTSol"), QStringLiteral("Tsol"));
  TSort = label(Frame2, QStringLiteral("TSort"), QStringLiteral("W/m2,K"));
  UValue = resultLabel(Frame2, "UValue");
  gvalue = resultLabel(Frame2, "gvalue");
  Tsun = resultLabel(Frame2, "Tsun");
  Parametrar = new QPushButton(QStringLiteral("Parametrar"), Frame2);
  Parametrar->setObjectName(QStringLiteral("Parametrar"));
  // In a QDialog a push button is auto-default unless told otherwise, and Enter in a text box
  // could then press it.
  Parametrar->setAutoDefault(false);
  connect(Parametrar, &QPushButton::clicked, this, [this] { Parametrar_Click(); });
  properties->addWidget(TUValue, 0, 0);
  properties->addWidget(UValue, 0, 1);
  properties->addWidget(TSort, 0, 2);
  properties->addWidget(TGValue, 1, 0);
  properties->addWidget(gvalue, 1, 1);
  properties->addWidget(TTSol, 2, 0);
  properties->addWidget(Tsun, 2, 1);
  properties->addWidget(Parametrar, 0, 3, 3, 1, Qt::AlignTop);
  column->addWidget(Frame2);

  // The controls hidden, moved or relabelled from here to the end of the constructor are not
  // created above; they are first touched after this call, so it has to stay ahead of them.
  buildTemplate({}, nullptr, area);

  // The engine's controls this design does not have, or names otherwise.
  for (QWidget* w : std::initializer_list<QWidget*>{eboxTrans, eboxAbs, eboxEmitt, letterLabel[4], Label4, Label5, chkNisch,
                                                    Image1})
    w->hide();
  // The percent signs are found by their text among the siblings of eboxTrans, so a label reading
  // anything other than exactly "%" stays visible.
  for (QObject* o : eboxTrans->parentWidget()->children())
    if (auto* percent = qobject_cast<QLabel*>(o); percent && percent->text() == QStringLiteral("%")) percent->hide();
  // The type list has no heading of its own here: TFabric heads the grid.
  Label2->hide();
  // The activation frame shows the chosen type.
  auto* frameLayout = qobject_cast<QHBoxLayout*>(Frame1->layout());
  TFIAS = label(Frame1, QStringLiteral("TFIAS"), QString::fromUtf8("Utvändigt solskydd"));
  TFIASID = label(Frame1, QStringLiteral("TFIASID"), QStringLiteral("ID"));
  TFIASNAME = label(Frame1, QStringLiteral("TFIASNAME"), QStringLiteral("Namn"));
  frameLayout->insertWidget(0, TFIAS);
  // Two captions now stand at 0 and 1, and position 3 skips one further item. What used to be
  // first in the frame therefore ends up between the ID caption and the name caption.
  frameLayout->insertWidget(1, TFIASID);
  frameLayout->insertWidget(3, TFIASNAME);
  Frame1->show();
}

void FabricDeviceForm::useOneLibraryDesign() {
  // Rearranges a form that has already been built: the parameter button and activation frame go,
  // the picture hidden by the constructor returns, and the heading TFabric moves from the grid to
  // just above the type list. It is taken out of its old layout before it gets a new parent.
  for (QWidget* w : std::initializer_list<QWidget*>{Parametrar, Frame1}) w->hide();
  Image1->show();
  if (QLayout* area = TFabric->parentWidget()->layout()) area->removeWidget(TFabric);
  if (QBoxLayout* list = FormWidgets::boxLayoutHolding(layout(), cmbType)) {
    TFabric->setParent(this);
    list->insertWidget(list->indexOf(cmbType), TFabric);
  }
}

// ---- Opening -----------------------------------------------------------------------------

void FabricDeviceForm::Form_Load() {
  const DeviceFormTable& table = Table();
  DeviceFormState& st = State();
  const bool interior = fabric_.interior;
  const bool vent = ventilatedGap();
  // Raised before the width box receives its starting 12 below, because that setText runs
  // V_WidthOfGap_Change. The handler uses the flag up and so does not choose a type while the form
  // is still being filled.
  if (vent) GapWidthSetByCode = true;
  Shade::RememberFormSize(*this);
  openingPrepare();
  if (table.kind == 5) st.FunctionNames[5] = T(29) + QStringLiteral("/") + T(334);
  if (vent) {
    // Zero marks the opening phase: the next run of CheckVentSpalt_Click leaves VentGap alone, and
    // afterTypeChosen goes through that handler once before any trial.
    VentGapClickSeen = 0;
    CheckVentSpalt->setToolTip(T(449));
    VentSpalt->setToolTip(T(449));
    T_WidthOfGap->setText(T(643));
    T_WidthOfGap->hide();
    V_WidthOfGap->setText(fromCp1252(Shade::FormatDecimal(Shade::ParseDecimal("12"), "", ".")));
    V_WidthOfGap->hide();
  }
  Parametrar->setText(T(627));
  if (!interior) {
    GapNumber->setToolTip(T(327) + QStringLiteral(" ") + T(345));
    // Gap 1 is the starting value. It is replaced further down when the case already has a
    // between-pane product with a gap number of at least 1; a layer without a product leaves it at
    // 1.
    setGapNumberByCode(QStringLiteral("1"));
  }
  ShowActiveSystem(table.kind, table.position, *this);
  // The gap the case's between-pane device hangs in.
  if (!interior) {
    const LayerRecord& between = st.layer(2);
    if (between.productId > 0 && between.gapNumber >= 1) setGapNumberByCode(QString::number(between.gapNumber));
  }
  SetSvEnText();
  Frame2->setToolTip(T(357));
  for (QWidget* w : std::initializer_list<QWidget*>{Frame2, TASWID, TASMSSKID, TASINVID})
    setTextColour(w, QColor(255, 0, 0));
  setTemplateCaptions(false);
  TFabric->setText(T(539));
  Dialogs::SetTitle(*this, FormTitle());
  {
    const QString t347 = T(347);
    // Both branches cut a piece out of text 347 and put text 156 in its place: characters 12 to
    // 18, counted from 0, with the first three letters of 156 in Swedish, and characters 15 to 18
    // with the whole of it otherwise. Rewording text 347 moves these cuts.
    if (TORVE1::LanguageIndex == 1)
      cmbType->setToolTip(T(297) + QStringLiteral("; ") + t347.left(12) + T(156).left(3).toLower() +
                          QStringLiteral(" ") + t347.mid(19));
    else
      cmbType->setToolTip(T(297) + QStringLiteral("; ") + t347.left(15) + T(156).toLower() + QStringLiteral(" ") +
                          t347.mid(19));
  }
  takeGroupRollback();
  openingListsTypes();
  LoadTypeList();
  if (vent) {
    VentSpalt->setText(T(450));
    CheckVentSpalt->show();
    CheckVentSpalt->setEnabled(false);
    VentSpalt->show();
  }
  // The result counts from 1, with 0 or less meaning that the case's product is not in the list.
  // Entry 1 is therefore ShadeTypes[0] and list index 0, hence the i - 1 in both uses.
  const int i = Shade::FindShadeType(st.layer(table.position).productId, st.ShadeTypes);
  if (i > 0) {
    showTypeValues(st.ShadeTypes[static_cast<std::size_t>(i - 1)], TypeValues::Opening);
    if (vent) {
      CheckVentSpalt->show();
      VentSpalt->show();
    }
    selectTypeEntry(i - 1);
    if (vent) {
      // With a stored VentGap of 1 and a clear box, this ticks the box and runs its handler, which
      // shows the width controls and chooses the type again. When box and stored value already
      // agree, nothing runs.
      setVentChecked(VentGap == 1);
      CheckVentSpalt->setEnabled(true);
      VentSpalt->setText(T(450));
    }
    cbDelete->setEnabled(true);
    ClearInterInsideBoxes(*this, table.position);
  } else {
    cbDelete->setEnabled(false);
  }
  Shade::RememberFormSize(*this);
}

void FabricDeviceForm::setGapNumberByCode(const QString& text) {
  // Setting the same text sends no textChanged, so the flag would stay up and swallow the user's
  // next edit. Leaving early means the flag is raised just when GapNumber_Change is about to clear
  // it.
  if (GapNumber->text() == text) return;
  GapNumberSetByCode = true;
  GapNumber->setText(text);
}

void FabricDeviceForm::setVentChecked(bool on) {
  // The handler must run once per real change, as it does for a click; without this test an
  // unchanged box would start a needless new choice of type.
  if (CheckVentSpalt->isChecked() == on) return;
  CheckVentSpalt->setChecked(on);
  CheckVentSpalt_Click();
}

QString FabricDeviceForm::FormTitle() const {
  if (Table().kind == 5) return T(29) + QStringLiteral("/") + T(334);
  if (TORVE1::LanguageIndex == 1) return T(336) + TextColumns(T(333), 6, 11);
  return T(336) + QStringLiteral(" ") + TextColumns(T(333), 7, 13);
}

std::array<QLineEdit*, 16> FabricDeviceForm::ValueBoxes() const {
  // This order is the order of ShadeType::Optics: front short-wave 0 to 4, front long-wave 5 to 7,
  // back short-wave 8 to 12, back long-wave 13 to 15. Optics[8] is thus KVSTRFDT[1].
  // showTypeValues and fillNewType both pair boxes and values by it, so a change here would show
  // and store values under the wrong quantities.
  return {KVSTRFDT[0], KVSTRFRDFT[0], KVSTRFRSR[0], KVSTRFRDFR[0], KVSTRFRABS[0], KVSTRFDT[2], KVSTRFRDFT[2],
          KVSTRFRSR[2], KVSTRFDT[1], KVSTRFRDFT[1], KVSTRFRSR[1], KVSTRFRDFR[1], KVSTRFRABS[1], KVSTRFDT[3],
          KVSTRFRDFT[3], KVSTRFRSR[3]};
}

// ---- Captions ------------------------------------------------------------------------------

void FabricDeviceForm::SetSvEnText() {
  ShadingDeviceForm::SetSvEnText();
  const bool swedish = TORVE1::LanguageIndex == 1;
  if (Table().kind == 8) setWindowTitle(FormTitle());
  const QString t330 = T(330), t331 = T(331), t332 = T(332);
  if (swedish) {
    // Text 330 carries both band names and an ending they share. Each heading is its own band's
    // columns followed by the common ones, and the column numbers differ by language because the
    // words have different lengths.
    TKVSTR->setText(TextColumns(t330, 1, 9) + TextColumns(t330, 20, 29));
    TLVSTR->setText(TextColumns(t330, 11, 19) + TextColumns(t330, 20, 29));
  } else {
    TKVSTR->setText(TextColumns(t330, 1, 10) + TextColumns(t330, 21, 31));
    TLVSTR->setText(TextColumns(t330, 12, 20) + TextColumns(t330, 21, 31));
  }
  for (int k = 0; k < 2; ++k) {
    KVSTRFront[k]->setText(swedish ? TextColumns(t331, 1, 8) : TextColumns(t331, 1, 10));
    KVSTRBack[k]->setText(swedish ? TextColumns(t331, 10, 16) : TextColumns(t331, 12, 20));
  }
  Frame2->setTitle(T(326) + QStringLiteral(" ") + T(2).toLower() + QStringLiteral(" - ") + T(55).toLower());
  TUValue->setText(T(123));
  TGValue->setText(T(179));
  TTSol->setText(QStringLiteral("T") + TextColumns(T(227), 1, 3).toLower());
  // The gap caption exists just on forms that have a gap number, so the pointer is tested first.
  if (TGapNumber) TGapNumber->setText(T(327));
  TFabric->setText(T(539));
  const QString t77 = T(77), t78 = T(78);
  for (int i : {0, 1}) TKVSTRFRDT[i]->setText(TextColumns(t332, 1, 5) + t77.toLower());
  for (int i : {2, 3}) TKVSTRFRDT[i]->setText(t77);
  TKVSTRFRDFT[0]->setText(TextColumns(t332, 6, 11) + t77.toLower());
  TKVSTRFRDFT[1]->setText(TextColumns(t332, 6, 10) + t77.toLower());
  for (int i : {2, 3}) TKVSTRFRDFT[i]->setText(t78);
  for (int i : {0, 1}) TKVSTRFRSR[i]->setText(TextColumns(t332, 12, 17) + t78.toLower());
  for (int i : {2, 3}) TKVSTRFRSR[i]->setText(T(52));
  for (int i : {0, 1}) TKVSTRFRDFR[i]->setText(TextColumns(t332, 5, 10) + t78.toLower());
  for (int i : {0, 1}) TKVSTRFRABS[i]->setText(T(157));
  // The activation frame names the form's own position, as the panel's row does.
  Frame1->setTitle(T(1121));
  FIASACTIVATE->setText(T(1122));
  const int own = Table().position;
  // The caption is copied from the panel label for the form's position, so it shows what that
  // label says at this moment; the copy has to come after the label has its text in the current
  // language.
  TFIAS->setText((own == 2 ? TASMSSK : own == 3 ? TASINVSSK : TASUSSK)->text());
  TFIASNAME->setText(T(43));
}

// ---- Active-system panel ------------------------------------------------------------------

void FabricDeviceForm::ClearInterInsideBoxes(FabricDeviceForm& form, int place) {
  const LayerRecord& exterior = State().layer(1);
  // Blanks the panel rows of devices that applying this form would push out: an exterior layer of
  // kind 7 when the table excludes it, and the inner position that is not `place`. This changes
  // labels alone; the layers keep their products until the placement step in applySteps clears
  // them.
  if (fabric_.excludesExteriorShutter && exterior.productId > 0 && exterior.kind == 7)
    for (QLabel* l : {form.ASUSSKNAME, form.ASUSSKID, form.ASUSSKFUNKTION}) l->setText(QString());
  if (place == 2)
    for (QLabel* l : {form.ASINAMe, form.ASIID, form.ASIFUNKTION}) l->setText(QString());
  else if (place == 3)
    for (QLabel* l : {form.ASMSSKNAme, form.ASMSSKID, form.ASMSSKFUNKTION, form.ASMSSKWidth}) l->setText(QString());
}

int FabricDeviceForm::GapWidth(int gap) const {
  const int row = State().ActiveWindowId;
  // Gives 0 when no window type is active or the gap does not exist. A window with three panes has
  // gaps 1 and 2, so gap 3 gives 0.
  if (gap < 1 || row < 1 || row > TORVE2::kMaxWindowTypes) return 0;
  if (gap > State().ActiveWindowPanes - 1) return 0;
  // A window type's row: name, panes, then per pane glass and its flag, and
  // between two panes the gap's width and gas.
  return WholeOf(TORVE1::SafeVal(TORVE2::WindowTypeTable.at(row, 5 + 4 * (gap - 1))).value_or(0.0));
}

// ---- State file ------------------------------------------------------------------------------

std::string FabricDeviceForm::ownDeviceLine(const LayerRecord& record) const {
  // An interior device has no gap box, so its line always says gap 1, whatever the record holds;
  // runTrial puts the same 1 into the layer.
  const int gap = fabric_.interior ? 1 : record.gapNumber;
  return "2," + vb::PrintForm(record.kind) + "," + vb::PrintForm(record.position) + "," +
         vb::PrintForm(record.productId) + "," + vb::PrintForm(gap) + ",-1,0,0,0,0,0,0,0,0";
}

WSState::KindSet FabricDeviceForm::ownedKinds() const {
  // Kind 53 is claimed under the same condition as appendOwnLines adds the interior-gap line. The
  // two must stay in step with each other and with readOwnRecords.
  return ventilatedGap() ? WSState::KindSet{1, 2, 53} : WSState::KindSet{1, 2};
}

void FabricDeviceForm::readOwnRecords(const WSState::Contents& contents) {
  if (!ventilatedGap()) return;
  // VentGap is the reverse of the file's flag: closedFlag 0 gives 1, anything else gives 0.
  // Without a record the gap counts as closed and the width box keeps its text.
  VentGap = 0;
  if (!contents.interiorGap) return;
  const WSState::InteriorGap& gap = *contents.interiorGap;
  GapClosedFlag = gap.closedFlag;
  VentGap = GapClosedFlag == 0 ? 1 : 0;
  // The stored width is taken over when the record follows an interior device of this form's own
  // kind. A width belonging to another device is not reused; the box then shows 12.
  const bool own = gap.afterDevicePosition == 3 && gap.afterDeviceKind == Table().kind;
  V_WidthOfGap->setText(own ? fromCp1252(vb::NumberText(TORVE1::SafeVal(gap.width).value_or(0.0)))
                            : QStringLiteral("12"));
}

void FabricDeviceForm::appendOwnLines(std::vector<std::string>& lines) const {
  // The gap line belongs to the interior device, so none is written while layer 3 has no product.
  if (!ventilatedGap() || State().layer(3).productId <= 0) return;
  WSState::InteriorGap gap;
  gap.closedFlag = VentGap == 0 ? 1 : 0;
  gap.width = toCp1252(V_WidthOfGap->text());
  lines.push_back(WSState::InteriorGapLine(gap));
}

// ---- Type values -----------------------------------------------------------------------------

void FabricDeviceForm::showTypeValues(const Shade::ShadeType& type, TypeValues) {
  const auto boxes = ValueBoxes();
  for (std::size_t k = 0; k < boxes.size(); ++k) boxes[k]->setText(LocalNumber(type.Optics[k]));
}

void FabricDeviceForm::supplierChosen(int index) {
  // Index 0 and "no entry" both leave Delete off and the panel rows untouched; a real type starts
  // at index 1.
  cbDelete->setEnabled(index > 0);
  if (index > 0) ClearInterInsideBoxes(*this, Table().position);
}

// ---- Trial property calculation ----------------------------------------------------------------

void FabricDeviceForm::afterTypeChosen() {
  if (State().layer(Table().position).productId < 1) return;
  if (ventilatedGap() && VentGapClickSeen < 1) {
    // The first choice after opening goes through the ventilated-gap box,
    // which shows its controls and chooses again; that choice computes.
    CheckVentSpalt_Click();
    return;
  }
  runTrial();
}

void FabricDeviceForm::runTrial(const Shade::TrialCalculator::Options& options) {
  DeviceFormState& st = State();
  const int own = Table().position;
  const int other = own == 2 ? 3 : 2;
  // The trial reads its input from the state file, so the callback passed here changes the layers,
  // writes the file and puts the layers back. The calculator's file then describes this device
  // while the form's state still holds what was applied last.
  lastTrial_ = Shade::TrialCalculator::Run([&](std::string* error) {
    // The state as Apply stores it, for this write only.
    const std::array<LayerRecord, 4> kept = st.Layers;
    // With a product left in the other inner position, the file would describe two inner devices
    // and the result would not be that of this one.
    st.layer(other).productId = 0;
    st.layer(own).gapNumber = fabric_.interior ? 1 : WholeOf(valOfText(GapNumber->text()));
    const int written = SaveWSSTATE();
    st.Layers = kept;
    if (written != 0 && error) *error = "WSState.dat was not rewritten";
    return written == 0;
  }, options);
  ++trialCount_;
  if (ventilatedGap()) {
    CheckVentSpalt->show();
    CheckVentSpalt->setEnabled(true);
    VentSpalt->show();
  }
  Shade::TrialCalculator::Show(lastTrial_, UValue, gvalue, Tsun);
  // The extra file is written after a successful calculation, when the table asks for it and
  // edition mode is on. If it fails, the text joins the problem list, so the results stay on show
  // and the message below opens with "were calculated, but".
  if (lastTrial_.called && lastTrial_.properties.ok && fabric_.trialWritesUgT && TORVE1::IsEditionMode()) {
    std::string error;
    if (!TARLO::WriteUgTFile(*this, own, Table().kind, &error)) lastTrial_.problems.push_back(error);
  }
  if (!lastTrial_.problems.empty()) {
    QString text = QStringLiteral("The window properties with this product were not calculated:\r");
    if (lastTrial_.called && lastTrial_.properties.ok)
      text = QStringLiteral("The window properties were calculated, but:\r");
    for (const auto& p : lastTrial_.problems) text += fromCp1252(p) + QLatin1Char('\r');
    Dialogs::MsgBox(text, Dialogs::vbExclamation, FormTitle());
  }
}

// ---- Placement -------------------------------------------------------------------------------

void FabricDeviceForm::GapNumber_Change() {
  if (!GapNumberSetByCode) {
    const QString text = GapNumber->text();
    const double g = valOfText(text);
    const double n = valOfText(ASWNG->text());
    // n panes have n - 1 gaps: with 3 panes, 1 and 2 are accepted, while 0 and 3 bring the message
    // and no new trial. An empty box brings no message, so the number can be cleared and retyped.
    // A refused number stays in the box and CheckPlacementInput stops it later.
    if (!text.isEmpty() && (g < 1 || g > n - 1)) {
      Dialogs::MsgBox(T(364) + QStringLiteral(" ") + text, Dialogs::vbExclamation, QStringLiteral(" "));
    } else if (g <= 6 && cmbType->currentIndex() >= 0) {
      ASWSPALT->setText(QString::number(GapWidth(WholeOf(g))));
      cmbType_Click();
    }
  }
  // Cleared on every path, so the flag covers exactly one change made by code and the user's next
  // edit is handled normally.
  GapNumberSetByCode = false;
  State().FormChanged = true;
}

void FabricDeviceForm::CheckVentSpalt_Click() {
  // The first run after opening does not copy the box. It can come from afterTypeChosen while the
  // box is still clear, and copying would turn a stored VentGap of 1 into 0 before Form_Load has
  // ticked the box from it.
  if (VentGapClickSeen == 1) VentGap = CheckVentSpalt->isChecked() ? 1 : 0;
  // Set before cmbType_Click below: that choice leads back to afterTypeChosen, which now finds 1
  // and goes on to runTrial instead of calling this handler again.
  VentGapClickSeen = 1;
  CheckVentSpalt->show();
  VentSpalt->show();
  VentSpalt->setText(T(450));
  const bool on = CheckVentSpalt->isChecked();
  V_WidthOfGap->setVisible(on);
  T_WidthOfGap->setVisible(on);
  cmbType_Click();
}

void FabricDeviceForm::V_WidthOfGap_Change() {
  // textChanged comes with every keystroke, so typing a width repeats the choice, and with it the
  // trial, for each character once a type is selected.
  if (cmbType->currentIndex() >= 0 && !GapWidthSetByCode) cmbType_Click();
  GapWidthSetByCode = false;
  State().FormChanged = true;
}

// Each row holds a test that returns true for a fault, the message, and a code; table.focus links
// that code to the widget that takes the focus. A new row therefore needs a code with an entry in
// focus. Interior forms check the type, and the gap width if they have one; the others check the
// type and the gap number.
bool FabricDeviceForm::CheckPlacementInput() {
  const QComboBox* types = cmbType;
  CheckTable table;
  table.title = T(111);
  CheckPhase syntax;
  syntax.runsAlways = true;
  const auto noType = [types] { return types->currentText().trimmed().isEmpty(); };
  if (fabric_.interior) {
    // A table without a text number (0) gets the fixed Swedish wording, in either language.
    const QString missing =
        fabric_.missingTypeText > 0 ? T(fabric_.missingTypeText) : QString::fromUtf8("Ingen vävtyp angiven");
    syntax.rows.push_back({noType, Line({missing}), 1});
    if (!ventilatedGap()) {
      table.phases = {syntax};
      table.focus = {{1, cmbType}};
      return RunCheck(table);
    }
    const QLineEdit* width = V_WidthOfGap;
    syntax.rows.push_back({[width] {
                             // The text must be a number before its value is tested, and both
                             // failures give the same message. "12" passes; an empty box, "0.5"
                             // and "1000" are refused.
                             const std::string text = TORVE1::Trim(toCp1252(width->text()));
                             if (text.empty() || !Shade::CheckNumberText(text, 0, 0)) return true;
                             const double value = Shade::ParseDecimal(text);
                             return value < 1 || value > 999;
                           },
                           Line({T(643), QStringLiteral(" "), T(628), QStringLiteral(" (1,999)")}), 2});
    table.phases = {syntax};
    // A hidden width box cannot take the focus: the type list takes it.
    table.focus = {{1, cmbType}, {2, V_WidthOfGap->isVisibleTo(this) ? static_cast<QWidget*>(V_WidthOfGap) : cmbType}};
    return RunCheck(table);
  }
  const QLineEdit* gap = GapNumber;
  const QLabel* panes = ASWNG;
  syntax.rows.push_back({noType, Line({T(164)}), 1});
  syntax.rows.push_back({[this, gap] {
                           const QString text = gap->text().trimmed();
                           return text.isEmpty() || !ValueOk(text);
                         },
                         Line({T(327), QStringLiteral(" "), T(161)}), 2});
  CheckPhase range;
  const double n = valOfText(panes->text());
  // The limit is fixed when the table is built and also stands in the message: with 3 panes, gap 3
  // is refused with "> 2".
  range.rows.push_back({[gap, n] {
                          const double g = valOfText(gap->text());
                          return g < 1 || g > n - 1;
                        },
                        Line({T(327), QStringLiteral("  > "), fromCp1252(vb::Str(n - 1))}), 2});
  table.phases = {syntax, range};
  table.focus = {{1, cmbType}, {2, GapNumber}};
  return RunCheck(table);
}

// ---- Type values check --------------------------------------------------------------------------

std::vector<CheckRow> FabricDeviceForm::OpticalFormatRows() const {
  std::vector<CheckRow> rows;
  // The code is the column's base plus the row, so KVSTRFRDFT(2) gets 20 + 2 = 22. Rows run from 0
  // to 3 and bases lie ten apart, so codes cannot meet; 1 is kept for the type name and 60 upward
  // for the sums.
  const auto boxRow = [this](const QLineEdit* b, const char* prefix, int index, int code) {
    return CheckRow{[this, b] { return b->text().trimmed().isEmpty() || !ValueOk(b->text()); },
                    Line({QString::fromLatin1(prefix), fromCp1252(vb::Str(index)), QStringLiteral(") "), T(161)}),
                    code + index};
  };
  for (int i = 0; i < 4; ++i) {
    rows.push_back(boxRow(KVSTRFDT[i], "KVSTRFDT(", i, 10));
    rows.push_back(boxRow(KVSTRFRDFT[i], "KVSTRFRDFT(", i, 20));
    rows.push_back(boxRow(KVSTRFRSR[i], "KVSTRFRSR(", i, 30));
  }
  for (int i = 0; i < 2; ++i) {
    rows.push_back(boxRow(KVSTRFRDFR[i], "KVSTRFRDFR(", i, 40));
    rows.push_back(boxRow(KVSTRFRABS[i], "KVSTRFRABS(", i, 50));
  }
  return rows;
}

std::vector<CheckRow> FabricDeviceForm::OpticalSumRows() const {
  const bool swedish = TORVE1::LanguageIndex == 1;
  const QString t330 = T(330), t331 = T(331);
  const auto faceLabel = [&](int index) {
    // Indexes 0 and 1 are short-wave and even ones are front, so 2 gives the long-wave front and 3
    // the long-wave back.
    const bool shortWave = index < 2, front = index % 2 == 0;
    const QString band = shortWave ? (swedish ? TextColumns(t330, 1, 9) : TextColumns(t330, 1, 10))
                                   : (swedish ? TextColumns(t330, 11, 19) : TextColumns(t330, 12, 20));
    const QString radiation = swedish ? TextColumns(t330, 21, 29) : TextColumns(t330, 22, 30);
    const QString face = front ? (swedish ? TextColumns(t331, 1, 8) : TextColumns(t331, 1, 10))
                               : (swedish ? TextColumns(t331, 10, 16) : TextColumns(t331, 12, 20));
    return band + QStringLiteral(" ") + radiation + QStringLiteral(" ") + face;
  };
  std::vector<CheckRow> rows;
  for (int i = 0; i < 4; ++i) {
    std::vector<const QLineEdit*> faceBoxes = {KVSTRFDT[i], KVSTRFRDFT[i], KVSTRFRSR[i]};
    if (i < 2) {
      faceBoxes.push_back(KVSTRFRDFR[i]);
      faceBoxes.push_back(KVSTRFRABS[i]);
    }
    // The box list is captured by value because it lives for just one turn of the loop, while the
    // test runs later in RunCheck.
    rows.push_back({[faceBoxes] {
                      double sum = 0;
                      for (const QLineEdit* b : faceBoxes) sum += valOfText(b->text());
                      // Each face must share out exactly 100 percent: a short-wave front of 20,
                      // 10, 30, 5 and 35 passes, 99 or 101 does not. Comparing a double exactly
                      // works here because typed values are whole numbers.
                      return sum != 100;
                    },
                    Line({T(343), QStringLiteral(" "), faceLabel(i).toLower(), QStringLiteral(" <> 100")}),
                    (i < 2 ? 60 : 70) + i});
  }
  return rows;
}

std::vector<std::pair<int, QWidget*>> FabricDeviceForm::OpticalFocus() const {
  std::vector<std::pair<int, QWidget*>> focus = {
      {60, KVSTRFDT[0]}, {61, KVSTRFDT[1]}, {72, KVSTRFDT[2]}, {73, KVSTRFDT[3]}};
  for (int i = 0; i < 4; ++i) {
    // A format fault sends the focus to the top box of its column, whichever row is at fault; the
    // message names the actual row. A sum fault goes to the first box of its own row.
    focus.emplace_back(10 + i, KVSTRFDT[0]);
    focus.emplace_back(20 + i, KVSTRFRDFT[0]);
    focus.emplace_back(30 + i, KVSTRFRSR[0]);
  }
  for (int i = 0; i < 2; ++i) {
    focus.emplace_back(40 + i, KVSTRFRDFR[0]);
    focus.emplace_back(50 + i, KVSTRFRABS[0]);
  }
  return focus;
}

bool FabricDeviceForm::CheckTypeValues() {
  const QComboBox* types = cmbType;
  CheckTable table;
  table.title = fabric_.typeCheckTitle > 0 ? T(fabric_.typeCheckTitle) : FormTitle();
  CheckPhase single;
  single.runsAlways = true;
  single.rows.push_back({[types] { return types->currentText().trimmed().isEmpty(); }, Line({T(253)}), 1});
  for (CheckRow& row : OpticalFormatRows()) single.rows.push_back(std::move(row));
  CheckPhase sums;
  sums.rows = OpticalSumRows();
  // Single values and sums form separate phases, since a sum means something only when all its
  // boxes hold numbers.
  table.phases = {single, sums};
  table.focus = OpticalFocus();
  table.focus.emplace_back(1, cmbType);
  return RunCheck(table);
}

// ---- New and deleted types ------------------------------------------------------------------------

void FabricDeviceForm::newTypeBoxes(bool entering) {
  // The grid's order: rows 0..3 of the first three columns, then rows 0
  // and 1 of the short-wave columns.
  std::vector<QLineEdit*> order;
  // This sequence differs from ValueBoxes and serves just to go through the boxes; it must not be
  // used to pair them with Optics values.
  for (int i = 0; i < 4; ++i) order.insert(order.end(), {KVSTRFDT[i], KVSTRFRDFT[i], KVSTRFRSR[i]});
  for (int i = 0; i < 2; ++i) order.insert(order.end(), {KVSTRFRDFR[i], KVSTRFRABS[i]});
  if (entering)
    for (QLineEdit* b : order) b->setText(QStringLiteral("0"));
  for (QLineEdit* b : order) {
    // Entering fills all boxes with 0 and unlocks them. Zeros pass the format test but not the
    // sums, so an untouched new type is refused. Leaving locks the boxes and keeps their text.
    setBase(b, QColor(250, 250, 250));
    b->setEnabled(entering);
  }
}

QString FabricDeviceForm::newTypeEntry(int id) const {
  const QString number = fromCp1252(Shade::FormatDecimal(id, "0#", "."));
  // The quoted form sets a blank and single quotes around the name, as in "| 'Name'"; the plain
  // form joins number and name with the bar alone.
  if (fabric_.quotedNewEntry) return number + QStringLiteral("| '") + cmbType->currentText() + QStringLiteral("'");
  return number + QStringLiteral("|") + cmbType->currentText();
}

void FabricDeviceForm::fillNewType(Shade::ShadeType& type) const {
  type.Model = 2;
  type.Aux = 0;
  type.ValueCount = 16;
  const auto boxes = ValueBoxes();
  // Reads the boxes in the order showTypeValues writes them, so a stored type comes back into the
  // same boxes. ValueCount above must match the length of ValueBoxes.
  for (std::size_t k = 0; k < boxes.size(); ++k)
    type.Optics[k] = static_cast<float>(WholeOf(valOfText(boxes[k]->text())));
}

void FabricDeviceForm::typeListEmptied() {
  showTypeValues(Shade::ShadeType{}, TypeValues::Deletion);
  cbDelete->setEnabled(true);
  Text1->setPlainText(QString());
}

// ---- Apply, Remove, parameters -----------------------------------------------------------------

ShadingDeviceForm::ApplySteps FabricDeviceForm::applySteps() {
  // Makes lasting the layer changes that runTrial makes for one write. beforeApplyWrites runs
  // first, while the layers still hold the earlier devices. An exterior layer of kind 7 loses both
  // its product and its menu tick when the table excludes it.
  auto storePlacement = [this] {
    beforeApplyWrites();
    DeviceFormState& st = State();
    LayerRecord& exterior = st.layer(1);
    if (fabric_.excludesExteriorShutter && exterior.productId > 0 && exterior.kind == 7) {
      MainMenus::SetChecked("mnuextShutter", false);
      exterior.productId = 0;
    }
    // Between-pane and interior devices rule each other out: a form for position 2 empties layer
    // 3, and one for position 3 empties layer 2.
    st.layer(Table().position == 2 ? 3 : 2).productId = 0;
    if (!fabric_.interior) st.layer(2).gapNumber = WholeOf(valOfText(GapNumber->text()));
  };
  return {[this] { return applyAccepted(); }, {}, {}, storePlacement};
}

void FabricDeviceForm::setAppliedMarks() {
  MainMenus::SetChecked(Table().menuEntry, true);
  for (const char* entry : innerMenuEntries())
    if (std::string_view(entry) != Table().menuEntry) MainMenus::SetChecked(entry, false);
}

void FabricDeviceForm::Parametrar_Click() {
  std::string error;
  // The input file is written before the parameter form is loaded. If that fails, the user gets
  // the reason and the form does not open.
  if (!Shade::WriteMinimalDllInput(&error)) {
    Dialogs::MsgBox(fromCp1252("DLLInput.dat was not written:\r" + error), Dialogs::vbExclamation, FormTitle());
    return;
  }
  Insident_angle& form = Insident_angle::Load();
  Dialogs::ShowModal(form);
  // The form may already be unloaded when the modal call returns, so it is unloaded here only if
  // the loaded instance is still the one that was shown.
  if (Insident_angle::Loaded() == &form) Insident_angle::Unload();
}

// ---- The four forms ----------------------------------------------------------------------------

FabricFormTable FabricFamilyTable(const char* name, int kind, int position, int captionText, const char* menu) {
  FabricFormTable t;
  t.device.formName = name;
  t.device.kind = kind;
  t.device.position = position;
  t.device.captionText = captionText;
  t.device.formHelpTopic = position == 2 ? 12164 : 12166;
  t.device.productHelpTopic = position == 2 ? 12168 : 12170;
  t.device.fabricCheckTitle = captionText;
  t.device.menuEntry = menu;
  t.device.fabricClasses = DeviceFormTable::FabricClasses::Never;
  t.device.buttonNames = kFabricButtonNames;
  // Position 3 is the one that makes a form interior, and this flag steers the controls, the
  // checks and the stored gap. Fields not set in this function keep their defaults until the
  // caller changes them, as makeTable does.
  t.interior = position == 3;
  return t;
}

namespace {

template <int Kind, int Position>
FabricFormTable makeTable(const char* name, const char* menu, bool quoted, int missingText) {
  // Caption 29 for kind 5 and 336 for the rest are the texts with which FormTitle begins for the
  // same kinds.
  FabricFormTable t = FabricFamilyTable(name, Kind, Position, Kind == 5 ? 29 : 336, menu);
  t.quotedNewEntry = quoted;
  t.missingTypeText = missingText;
  return t;
}

}  // namespace

// #Name puts the class name into the table as the form name, so the two cannot drift apart. The
// comma in makeTable<Kind, Position> is not shielded by parentheses, so the inner macro receives
// that call split over several arguments and has to join them again.
#define CORVANE_FABRIC_FORM_BODY(Name, Kind, Position, Menu, Quoted, MissingText) \
  CORVANE_FABRIC_FAMILY_BODY(Name, FabricFormTable, makeTable<Kind, Position>(#Name, Menu, Quoted, MissingText))

// Kinds 5 and 8, each at positions 2 and 3. INScreen alone uses the quoted entry form and its own
// text, 169, for a missing type.
CORVANE_FABRIC_FORM_BODY(IScreen, 5, 2, "mnuBeScreen", false, 0)
CORVANE_FABRIC_FORM_BODY(IPLISSE, 8, 2, "mnuIPlisseGardin", false, 0)
CORVANE_FABRIC_FORM_BODY(INScreen, 5, 3, "mnuInScreen", true, 169)
CORVANE_FABRIC_FORM_BODY(INPlisse, 8, 3, "mnuInPlisseGardin", false, 0)

#undef CORVANE_FABRIC_FORM_BODY
