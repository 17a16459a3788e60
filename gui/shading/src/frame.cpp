#include "shading/frame.h"

#include "foundation/elementfile.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "model/surface.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

int elementOf(Surface& surface, const char* name) {
  const int row = Shade::FindListIndex(*surface.SurfList, QString::fromLatin1(name));
  return row < 0 ? 0 : row + 1;
}

float attribute(const Surface& surface, int element, int k) {
  return element > 0 ? static_cast<float>(Shade::ParseDecimal(surface.Attribute(element, k))) : 0.0f;
}

QString plain(float value) { return QString::fromStdString(Shade::FormatDecimal(value, "", "")); }

}  // namespace

Frame::Frame() {
  setObjectName(QStringLiteral("Frame"));
  auto* layout = new QVBoxLayout(this);
  auto box = [&](QLineEdit*& member, const char* name) {
    member = new QLineEdit(this);
    member->setObjectName(QString::fromLatin1(name));
    layout->addWidget(member);
    connect(member, &QLineEdit::textChanged, this, [this] { Changed = true; });
  };
  box(box_g, "box_g");
  box(box_h, "box_h");
  box(U_Value, "U_Value");
  auto* buttons = new QHBoxLayout;
  bOk = new QPushButton(QStringLiteral("OK"), this);
  bOk->setObjectName(QStringLiteral("bOk"));
  bOk->setEnabled(false);  // applying niche and frame is not built yet
  bCancel = new QPushButton(QStringLiteral("Avbryt"), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));
  buttons->addWidget(bOk);
  buttons->addWidget(bCancel);
  layout->addLayout(buttons);
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancel_Click(); });
}

void Frame::Form_Load() {
  Shade::RememberFormSize(*this);
  Surface& surface = Surface::Load();
  using namespace TORVE1::SurfaceAttr;

  const int reveal = elementOf(surface, "Revleft");
  NicheDepthCm = 100.0f * attribute(surface, reveal, DimA);
  OpeningHeightCm = 100.0f * attribute(surface, reveal, DimB);
  SillHeightCm = 100.0f * attribute(surface, reveal, CornerZ);
  box_g->setText(plain(NicheDepthCm));

  const int window = elementOf(surface, "Window");
  FrameWidthCm = 100.0f * attribute(surface, window, CornerZ) - SillHeightCm;
  OpeningWidthCm = 100.0f * attribute(surface, window, DimA) + 2.0f * FrameWidthCm;
  CentreSpanCm = 2.0f * (100.0f * attribute(surface, window, CornerY) - FrameWidthCm) + OpeningWidthCm;
  box_h->setText(plain(FrameWidthCm));
  Changed = false;
}

void Frame::bCancel_Click() { Unload(); }
