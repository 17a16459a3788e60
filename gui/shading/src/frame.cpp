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

  const int reveal = surface.ElementContaining("Revleft");
  NicheDepthCm = 100.0f * static_cast<float>(surface.AttributeValue(reveal, DimA));
  OpeningHeightCm = 100.0f * static_cast<float>(surface.AttributeValue(reveal, DimB));
  SillHeightCm = 100.0f * static_cast<float>(surface.AttributeValue(reveal, CornerZ));
  box_g->setText(plain(NicheDepthCm));

  const int window = surface.ElementContaining("Window");
  FrameWidthCm = 100.0f * static_cast<float>(surface.AttributeValue(window, CornerZ)) - SillHeightCm;
  OpeningWidthCm = 100.0f * static_cast<float>(surface.AttributeValue(window, DimA)) + 2.0f * FrameWidthCm;
  CentreSpanCm = 2.0f * (100.0f * static_cast<float>(surface.AttributeValue(window, CornerY)) - FrameWidthCm) + OpeningWidthCm;
  box_h->setText(plain(FrameWidthCm));
  Changed = false;
}

void Frame::bCancel_Click() { Unload(); }
