#include "calc/geometry.h"
#include "calc/quickroom.h"

#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/fieldlimits.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "model/surface.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/vbnum.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QKeyEvent>
#include <QResizeEvent>

#include <cmath>

namespace {

// A box value as the form fills it: whole centimetres, no digits for 0.
QString wholeCm(double value) { return QString::fromStdString(Shade::FormatDecimal(value, "######", "")); }

// A limit as the messages write it: with the sign blank of a number.
QString limit(int value) { return QString::fromStdString(vb::Str(static_cast<double>(value))); }

// The number at the start of a box's text; 0 when there is none, and
// beyond every bound when it overflows ("1E400" fits the five places).
double boxValue(const QLineEdit* box) {
  const std::string text = box->text().toStdString();
  if (const std::optional<double> value = TORVE1::SafeVal(text)) return *value;
  return TORVE1::Trim(text).rfind('-', 0) == 0 ? -HUGE_VAL : HUGE_VAL;
}

// The room sketch with the letters a to f, from the installation's pictures.
QPixmap roomSketch() {
  QPixmap pixmap;
  if (const auto file = platform::resolve(Shade::ProgramFolder() / "pictures" / "Geometry.png"))
    pixmap.load(QString::fromStdString(file->string()));
  return pixmap;
}

}  // namespace

const std::array<const char*, 22>& Geometry::TemplateElements() { return QuickRoom::TemplateElements(); }

Geometry::Geometry() {
  setObjectName(QStringLiteral("Geometry"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QGridLayout(this);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(roomSketch());
  Image1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  layout->addWidget(Image1, 0, 0, 7, 1);

  // The boxes a..f with the Label1 index of their labels.
  const std::array<std::pair<QLineEdit**, int>, 6> rows = {{{&box_a, 0}, {&box_b, 7}, {&box_c, 6},
                                                            {&box_d, 5}, {&box_e, 4}, {&box_f, 3}}};
  const char* names[6] = {"box_a", "box_b", "box_c", "box_d", "box_e", "box_f"};
  const char* letters[6] = {"a", "b", "c", "d", "e", "f"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    QLabel*& label = Label1[static_cast<std::size_t>(rows[i].second)];
    label = new QLabel(QString::fromLatin1(letters[i]), this);
    label->setObjectName(QStringLiteral("Label1(%1)").arg(rows[i].second));
    QLineEdit*& box = *rows[i].first;
    box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(names[i]));
    box->setMaxLength(5);  // up to five digits
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    box->setAlignment(Qt::AlignRight);
    connect(box, &QLineEdit::textChanged, this, [this] { Changed = true; });
    UnitLabels[i] = new QLabel(QStringLiteral("cm"), this);
    UnitLabels[i]->setObjectName(QStringLiteral("Unit_%1").arg(QString::fromLatin1(letters[i])));
    const int row = static_cast<int>(i);
    layout->addWidget(label, row, 1);
    layout->addWidget(box, row, 2);
    layout->addWidget(UnitLabels[i], row, 3);
  }
  layout->setRowStretch(6, 1);

  auto button = [this](QPushButton*& member, const QString& name) {
    member = new QPushButton(this);
    member->setObjectName(name);
  };
  button(bOK, QStringLiteral("bOK"));
  button(bCancel, QStringLiteral("bCancel"));
  button(Command1, QStringLiteral("Command1"));
  button(FormularHjalp, QStringLiteral("Formul\u00e4rHj\u00e4lp"));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {bOK, bCancel, Command1, FormularHjalp}) buttons->addWidget(b);
  layout->addLayout(buttons, 7, 0, 1, 4);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  bOK->setDefault(true);
  bCancel->setAutoDefault(false);

  connect(bOK, &QPushButton::clicked, this, [this] { bOK_Click(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancel_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(FormularHjalp, &QPushButton::clicked, this, [this] { FormularHjalp_Click(); });
}

void Geometry::applyTexts() {
  Dialogs::SetTitle(*this, Shade::LookupText(19));
  Label1[5]->setText(Shade::LookupText(105));
  Label1[4]->setText(Shade::LookupText(106));
  Label1[3]->setText(Shade::LookupText(107));
  // Tooltips: the text, a blank and the limit with its sign blank.
  const std::array<std::pair<int, int>, 6> tips = {{{282, 36}, {283, 36}, {284, 30}, {285, 32}, {286, 32}, {287, 2}}};
  const auto boxes = Boxes();
  for (std::size_t i = 0; i < boxes.size(); ++i)
    boxes[i]->setToolTip(Shade::LookupText(tips[i].first) + QLatin1Char(' ') + limit(tips[i].second));
  bOK->setText(Shade::LookupText(246));
  bCancel->setText(Shade::LookupText(42));
  Command1->setText(Shade::LookupText(247));
  FormularHjalp->setText(Shade::LookupText(13));
}

void Geometry::Form_Load() {
  applyTexts();
  // The elements as the element form reads them; with that form loaded,
  // what reading the file had to say was shown when it loaded.
  elements_.reset();
  elements_.emplace(SurfaceInput::EditCurrentCaseBesideTheForm(SurfaceInput::Show));
  const SurfaceInput::Editor& surface = *elements_;
  auto value = [&surface](int element, int attribute) {
    return element > 0 ? Shade::ParseDecimal(surface.Attribute(element, attribute)) : 0.0;
  };
  using namespace TORVE1::SurfaceAttr;

  const int floor = surface.ElementContaining("Floor");
  if (floor) {
    box_a->setText(wholeCm(ShadeUnits::mToCm(value(floor, DimA))));
    box_c->setText(wholeCm(ShadeUnits::mToCm(value(floor, DimB))));
  }
  const int right = surface.ElementContaining("Right");
  if (right) box_b->setText(wholeCm(ShadeUnits::mToCm(value(right, DimB))));
  const int wallLeft = surface.ElementContaining("OWleft");
  if (wallLeft) {
    box_f->setText(wholeCm(ShadeUnits::mToCm(value(wallLeft, CornerZ))));
    box_d->setText(wholeCm(ShadeUnits::mToCm(value(wallLeft, DimB))));
    const double a = Shade::ParseDecimal(box_a->text().toStdString());
    const float pieceA = static_cast<float>(value(wallLeft, DimA));
    box_e->setText(wholeCm(ShadeUnits::mToCm(ShadeUnits::cmToM(a) - 2.0 * pieceA)));
  }
  const int frameDown = surface.ElementContaining("WFdown");
  FrameWidthCm = static_cast<float>(ShadeUnits::mToCm(value(frameDown, DimB)));
  if (frameDown) elements_->SelectContaining("WFdown");

  PreviousWindow = Shade::DeviceGeometryRecord{};
  PreviousWindow.RoomWidth = ShadeUnits::cmToMmByTen(boxValue(box_a));

  GetWSSTATE();
  // The width typed last, when one is known (a kind-3 line now or earlier
  // in this run); a case without one keeps the floor's width.
  if (TypedRoomWidth > 0) box_a->setText(wholeCm(TypedRoomWidth));

  PreviousWindow.RoomHeight = ShadeUnits::cmToMmByTen(boxValue(box_b));
  PreviousWindow.RoomDepth = ShadeUnits::cmToMmByTen(boxValue(box_c));
  PreviousWindow.OpeningHeight = ShadeUnits::cmToMmByTen(boxValue(box_d));
  PreviousWindow.OpeningWidth = ShadeUnits::cmToMmByTen(boxValue(box_e));
  PreviousWindow.SillHeight = ShadeUnits::cmToMmByTen(boxValue(box_f));
  PreviousWindow.NicheDepth = -1000;  // the builders take it from "Revup"
  PreviousWindow.FrameWidth = ShadeUnits::cmToMmByTen(FrameWidthCm);
  // Remembered last (loading the element form above remembered its size),
  // at the size the layout gives.
  layout()->activate();
  adjustSize();
  Shade::RememberFormSize(*this);
  Changed = false;
}

void Geometry::GetWSSTATE() {
  KeptLines.clear();
  WindowType = 0;
  for (WSState::DeviceRecord& d : Devices) d = WSState::DeviceRecord{};
  const std::filesystem::path caseFolder = TORVE1::CasePath;
  if (!TORVE1::FileExists(WSState::FilePath(caseFolder))) return;
  const WSState::Contents contents = WSState::Read(caseFolder, WSState::KindSet{1, 2, 3});
  // OK rewrites the file from what was read: the lines it cannot read are told now.
  if (!contents.problems.empty())
    Dialogs::MsgBox(platform::fromCp1252(WSState::LeftOutMessage(contents)), Dialogs::vbExclamation,
                    Shade::LookupText(111));
  if (contents.hasWindowLine) {
    WindowType = contents.windowType;
    PaneCount = contents.paneCount;
  }
  Devices = contents.devices;
  if (contents.windowSize) TypedRoomWidth = contents.windowSize->roomWidth;
  KeptLines = contents.carried;
}

bool Geometry::ValueOk(const QString& value) {
  return !value.isEmpty() && Shade::IsDigitsText(value.toStdString());
}

bool Geometry::CheckInput() {
  const auto boxes = Boxes();
  const char* letters[6] = {" a ", " b ", " c ", " d ", " e ", " f "};
  QString message;
  QLineEdit* focus = nullptr;
  auto fail = [&](const QString& line, QLineEdit* box) {
    message += line + QLatin1Char('\r');
    if (!focus) focus = box;
  };
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (!ValueOk(boxes[i]->text())) fail(Shade::LookupText(108) + QString::fromLatin1(letters[i]) + Shade::LookupText(109), boxes[i]);

  const double a = boxValue(box_a), b = boxValue(box_b), c = boxValue(box_c);
  const double d = boxValue(box_d), e = boxValue(box_e), f = boxValue(box_f);
  const double half = (a - e) / 2.0;
  AdjustedWidthCm = static_cast<float>(half == std::trunc(half) ? a : 2.0 * std::trunc(half) + e + 2.0);

  const bool syntaxFailed = !message.isEmpty();
  // The room the engines run, from the least room to the largest (see
  // FieldLimits): each bound is a line of its own box.
  namespace L = TORVE1::FieldLimits;
  if (a < 36) fail(Shade::LookupText(108) + QStringLiteral(" a >= ") + limit(36), box_a);
  if (a > L::kRoomWidthMaxCm) fail(Shade::LookupText(108) + QStringLiteral(" a <= ") + limit(L::kRoomWidthMaxCm), box_a);
  if (b < 36) fail(Shade::LookupText(108) + QStringLiteral(" b >= ") + limit(36), box_b);
  if (b > L::kRoomHeightMaxCm) fail(Shade::LookupText(108) + QStringLiteral(" b <= ") + limit(L::kRoomHeightMaxCm), box_b);
  if (c < 30) fail(Shade::LookupText(108) + QStringLiteral(" c >= ") + limit(30), box_c);
  if (c > L::kRoomDepthMaxCm) fail(Shade::LookupText(108) + QStringLiteral(" c <= ") + limit(L::kRoomDepthMaxCm), box_c);
  if (f < 2) fail(Shade::LookupText(108) + QStringLiteral(" f >= ") + limit(2), box_f);
  if (!syntaxFailed && message.isEmpty()) {
    if (a < e + 4) fail(Shade::LookupText(108) + QStringLiteral(" a >= e + ") + limit(4), box_a);
    if (b < f + d + 2) fail(Shade::LookupText(108) + QStringLiteral(" b >= f + d + ") + limit(2), box_b);
    // Single precision, as the frame width is held; the limit shown is 30.
    const float k = FrameWidthCm;
    if (static_cast<float>(d) < 2.0f * k + 30.0f) fail(Shade::LookupText(10) + QStringLiteral("; >= ") + limit(30), box_d);
    if (static_cast<float>(e) < 2.0f * k + 30.0f) fail(Shade::LookupText(10) + QStringLiteral("; >= ") + limit(30), box_e);
    if (d * e / 10000.0 > L::kWindowAreaMaxM2)
      fail(Shade::LookupText(10) + QStringLiteral(" d x e <= ") + limit(static_cast<int>(L::kWindowAreaMaxM2)) +
               QStringLiteral(" m2"),
           box_d);
  }
  if (message.isEmpty()) return true;
  Dialogs::MsgBox(message, Dialogs::vbExclamation, Shade::LookupText(111));
  if (focus) focus->setFocus();
  return false;
}

void Geometry::bOK_Click() {
  if (!Changed) {
    Unload();
    return;
  }
  if (!CheckInput()) return;

  QuickRoom::Room room;
  room.typedWidth = boxValue(box_a);
  room.width = AdjustedWidthCm;
  room.height = boxValue(box_b);
  room.depth = boxValue(box_c);
  room.windowHeight = boxValue(box_d);
  room.windowWidth = boxValue(box_e);
  room.sill = boxValue(box_f);
  room.frame = FrameWidthCm;
  const QuickRoom::State state{WindowType, PaneCount, Devices, KeptLines};
  // The case is written from the form's own reading: an element form
  // loaded since would hold a table older than what OK writes.
  if (Surface::IsLoaded()) Surface::Unload();
  // Refused or not written (the element form said why): nothing else is,
  // and the form stays open.
  if (QuickRoom::Apply(TORVE1::CasePath, TORVE1::ProjectPath, room, state, elements_, SurfaceInput::Show) !=
      QuickRoom::Result::Written)
    return;
  TypedRoomWidth = static_cast<float>(room.typedWidth);
  Shade::BuildShadingSurfaces(PreviousWindow);
  Unload();
}

void Geometry::bCancel_Click() { Unload(); }

void Geometry::Command1_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), kGlossaryTopic);
}

void Geometry::FormularHjalp_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), kHelpTopic);
}

void Geometry::keyPressEvent(QKeyEvent* event) {
  // Esc does not press Cancel.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void Geometry::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (resizing_ || Shade::KeptFormHeight <= 0 || Shade::KeptFormWidth <= 0) return;
  resizing_ = true;
  Shade::RestoreFormSize(*this);
  resizing_ = false;
}
