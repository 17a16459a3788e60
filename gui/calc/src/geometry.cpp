#include "calc/geometry.h"

#include "foundation/elementfile.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "foundation/wsstate.h"
#include "model/surface.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString plain(double value) { return QString::fromStdString(Shade::FormatDecimal(value, "", "")); }

}  // namespace

Geometry::Geometry() {
  setObjectName(QStringLiteral("Geometry"));
  auto* layout = new QVBoxLayout(this);
  auto box = [&](QLineEdit*& member, const char* name) {
    member = new QLineEdit(this);
    member->setObjectName(QString::fromLatin1(name));
    layout->addWidget(member);
    connect(member, &QLineEdit::textChanged, this, [this] { Changed = true; });
  };
  box(box_a, "box_a");
  box(box_b, "box_b");
  box(box_c, "box_c");
  box(box_d, "box_d");
  box(box_e, "box_e");
  box(box_f, "box_f");
  auto* buttons = new QHBoxLayout;
  bOk = new QPushButton(QStringLiteral("OK"), this);
  bOk->setObjectName(QStringLiteral("bOk"));
  bOk->setEnabled(false);  // the OK step is not built yet
  bCancel = new QPushButton(QStringLiteral("Avbryt"), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));
  buttons->addWidget(bOk);
  buttons->addWidget(bCancel);
  layout->addLayout(buttons);
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancel_Click(); });
}

void Geometry::Form_Load() {
  Shade::RememberFormSize(*this);
  Surface& surface = Surface::Load();
  using namespace TORVE1::SurfaceAttr;

  const int floor = surface.ElementContaining("Floor");
  if (floor) {
    box_a->setText(plain(100.0 * surface.AttributeValue(floor, DimA)));
    box_c->setText(plain(100.0 * surface.AttributeValue(floor, DimB)));
  }
  const int right = surface.ElementContaining("Right");
  if (right) box_b->setText(plain(100.0 * surface.AttributeValue(right, DimB)));
  const int wallLeft = surface.ElementContaining("OWleft");
  if (wallLeft) {
    box_f->setText(plain(100.0 * surface.AttributeValue(wallLeft, CornerZ)));
    box_d->setText(plain(100.0 * surface.AttributeValue(wallLeft, DimB)));
    const double a = Shade::ParseDecimal(box_a->text().toStdString());
    const float pieceA = static_cast<float>(surface.AttributeValue(wallLeft, DimA));
    box_e->setText(plain(100.0 * (a / 100.0 - 2.0 * pieceA)));
  }
  const int frameDown = surface.ElementContaining("WFdown");
  FrameWidthCm = static_cast<float>(100.0 * surface.AttributeValue(frameDown, DimB));
  if (frameDown) surface.SurfList->setCurrentRow(frameDown - 1);

  auto value = [](const QLineEdit* box) { return static_cast<float>(Shade::ParseDecimal(box->text().toStdString())); };
  RoomWidth = 10.0f * value(box_a);

  // The room width typed last is kept in the window-size record.
  const WSState::Contents state = WSState::Read(TORVE1::CasePath, WSState::KindSet{3});
  if (state.found && state.windowSize) {
    TypedRoomWidth = state.windowSize->roomWidth;
    box_a->setText(plain(TypedRoomWidth));
  }

  RoomHeight = 10.0f * value(box_b);
  RoomDepth = 10.0f * value(box_c);
  WindowHeight = 10.0f * value(box_d);
  WindowWidth = 10.0f * value(box_e);
  SillHeight = 10.0f * value(box_f);
  RevealDepth = -1000;
  FrameWidth = 10.0f * FrameWidthCm;
  Changed = false;
}

void Geometry::bCancel_Click() {
  Surface::Unload();
  Unload();
}
