#include "shading/frame.h"
#include "foundation/units.h"

#include "foundation/casestore.h"
#include "foundation/decimalhint.h"
#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/fieldlimits.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/walllibrary.h"
#include "model/surface.h"
#include "model/surfaceinput.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"
#include "run/calcsupport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <exception>

namespace fs = std::filesystem;

namespace {

QString plain(float value) { return QString::fromStdString(Shade::FormatDecimal(value, "", "")); }

// A length in metres as the element table holds it.
QString metres(float value) { return QString::fromStdString(Shade::FormatDecimal(value, "", ".")); }

// A whole number read from a field, halves to even; nothing when it does not fit.
std::optional<int> wholeNumber(const std::string& field) {
  try {
    return vb::CInt(vb::Val(TORVE1::Trim(field)));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The sketch of the niche with the letters g and h, from the installation's
// pictures; none when the file is missing.
QPixmap nicheSketch() {
  QPixmap pixmap;
  if (const auto file = platform::resolve(Shade::ProgramFolder() / "pictures" / "Frame.png"))
    pixmap.load(QString::fromStdString(file->string()));
  return pixmap;
}

}  // namespace

Frame::Frame() {
  setObjectName(QStringLiteral("Frame"));
  auto* layout = new QGridLayout(this);
  for (std::size_t i = 0; i < Label1.size(); ++i) {
    if (i != 0 && i != 7) continue;
    Label1[i] = new QLabel(i == 0 ? QStringLiteral("g") : QStringLiteral("h"), this);
    Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
  }
  auto box = [&](QLineEdit*& member, const char* name) {
    member = new QLineEdit(this);
    member->setObjectName(QString::fromLatin1(name));
    connect(member, &QLineEdit::textChanged, this, [this] { Changed = true; });
  };
  box(box_g, "box_g");
  box(box_h, "box_h");
  box(U_Value, "U_Value");
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(nicheSketch());

  layout->addWidget(Image1, 0, 0, 4, 1);
  layout->addWidget(Label1[0], 0, 1);
  layout->addWidget(box_g, 0, 2);
  layout->addWidget(Label1[7], 1, 1);
  layout->addWidget(box_h, 1, 2);
  layout->addWidget(Label2, 2, 1);
  layout->addWidget(U_Value, 2, 2);

  auto button = [&](QPushButton*& member, const QString& name) {
    member = new QPushButton(this);
    member->setObjectName(name);
  };
  button(bOk, QStringLiteral("bOk"));
  button(bCancel, QStringLiteral("bCancel"));
  button(Command1, QStringLiteral("Command1"));
  button(FormularHjalp, QStringLiteral("Formul\u00e4rHj\u00e4lp"));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {bOk, bCancel, Command1, FormularHjalp}) buttons->addWidget(b);
  layout->addLayout(buttons, 4, 0, 1, 3);
  // The form keeps the size of what it shows.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  bOk->setDefault(true);

  connect(bOk, &QPushButton::clicked, this, [this] { bOk_Click(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancel_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(FormularHjalp, &QPushButton::clicked, this, [this] { FormularHjalp_Click(); });
}

void Frame::applyTexts() {
  Dialogs::SetTitle(*this, Shade::LookupText(20));
  FormularHjalp->setText(Shade::LookupText(13));
  bCancel->setText(Shade::LookupText(42));
  Command1->setText(Shade::LookupText(247));
  bOk->setText(Shade::LookupText(246));
  Label2->setText(Shade::LookupText(123) + QLatin1Char(' ') + Shade::LookupText(644));
  U_Value->setToolTip(Shade::LookupText(645) + QStringLiteral(" 0.10 - 5.80, ") + Shade::LookupText(657));
  const int keep = TORVE1::LanguageIndex == 1 ? 12 : 16;
  box_g->setToolTip(Shade::LookupText(20).left(keep) + QStringLiteral("; >= 1"));
  box_h->setToolTip(Shade::LookupText(289) + QStringLiteral(" 1"));
}

void Frame::Form_Load() {
  Shade::RememberFormSize(*this);
  applyTexts();
  Surface& surface = Surface::Load();
  using namespace TORVE1::SurfaceAttr;

  const int reveal = surface.ElementContaining("Revleft");
  NicheDepthCm = ShadeUnits::mToCm(static_cast<float>(surface.AttributeValue(reveal, DimA)));
  OpeningHeightCm = ShadeUnits::mToCm(static_cast<float>(surface.AttributeValue(reveal, DimB)));
  SillHeightCm = ShadeUnits::mToCm(static_cast<float>(surface.AttributeValue(reveal, CornerZ)));
  box_g->setText(plain(NicheDepthCm));

  const int window = surface.ElementContaining("Window");
  FrameWidthCm = ShadeUnits::mToCm(static_cast<float>(surface.AttributeValue(window, CornerZ))) - SillHeightCm;
  OpeningWidthCm = ShadeUnits::mToCm(static_cast<float>(surface.AttributeValue(window, DimA))) + 2.0f * FrameWidthCm;
  CentreSpanCm =
      2.0f * (ShadeUnits::mToCm(static_cast<float>(surface.AttributeValue(window, CornerY))) - FrameWidthCm) +
      OpeningWidthCm;
  box_h->setText(plain(FrameWidthCm));

  Geometry = Shade::DeviceGeometryRecord{};
  Geometry.NicheDepth = ShadeUnits::cmToMm(NicheDepthCm);  // 1000 x / 100 and x 1000 / 100 are one number
  Geometry.FrameWidth = ShadeUnits::cmToMm(FrameWidthCm);
  LoadFrameConstruction();
  Changed = false;
}

std::optional<double> Frame::FrameUValue() const {
  if (FrameTypeIndex <= 0) return std::nullopt;
  double resistance = kSurfaceResistances;
  for (int k = 1; k <= WallTypes.layerCounts[FrameTypeIndex]; ++k) {
    const TORVE1::WallLayer& layer = WallTypes.layers[FrameTypeIndex][k];
    const std::optional<double> lambda = Library.Conductivity(layer.material);
    if (!lambda || !(*lambda > 0)) return std::nullopt;
    resistance += Shade::ParseDecimal(layer.thickness) / (1000.0 * *lambda);
  }
  return 1.0 / resistance;
}

void Frame::LoadFrameConstruction() {
  Library = TORVE1::ReadWallLibrary(TORVE1::ProjectPath);
  WallTypes = Library.walls;
  wallsHighest_ = Library.highestType;
  FrameTypeIndex = 0;
  if (!Library.materialsRead.found && Library.materialsRead.ok())
    Dialogs::MsgBox(QStringLiteral("No file : Opaque.lib in projects library"), Dialogs::vbOKOnly);
  if (!Library.wallsRead.found && Library.wallsRead.ok())
    Dialogs::MsgBox(QStringLiteral("No file : Walls.lib in projects library"), Dialogs::vbOKOnly);
  // A library that could not be read whole is never written back.
  wallsRead_ = Library.wallsRead.found && Library.wallsRead.ok();
  QStringList problems;
  for (const std::string& p : Library.Problems()) problems << QString::fromStdString(p);
  if (!problems.isEmpty()) Dialogs::MsgBox(problems.join(QLatin1Char('\n')), Dialogs::vbExclamation);

  for (int type = 1; type <= TORVE1::kMaxWallTypes; ++type)
    if (WallTypes.names[type].find(kFrameTypeName) != std::string::npos) {
      FrameTypeIndex = type;
      break;
    }

  if (const std::optional<double> u = FrameUValue())
    U_Value->setText(QString::fromStdString(Shade::FormatDecimal(vb::Round(*u, 3), "0.000", "")));
}

std::pair<double, double> Frame::FrameUValueRange() const {
  double lowest = 0.10, highest = 5.80;
  if (FrameTypeIndex <= 0 || !wallsRead_ || WallTypes.layerCounts[FrameTypeIndex] < 1) return {lowest, highest};
  const std::optional<double> lambda = Library.Conductivity(WallTypes.layers[FrameTypeIndex][1].material);
  if (!lambda || !(*lambda > 0)) return {lowest, highest};
  // The first layer is fitted to the U-value and holds 1 to 99999 mm: the
  // U-values of those two thicknesses bound what can be entered (to the
  // hundredth inside them).
  const TORVE1::FieldLimits::Range layer = TORVE1::FieldLimits::kLayerThicknessMm;
  const double thinnest = 1.0 / (kSurfaceResistances + layer.low / (1000.0 * *lambda));
  const double thickest = 1.0 / (kSurfaceResistances + layer.high / (1000.0 * *lambda));
  highest = std::min(highest, std::floor(thinnest * 100.0) / 100.0);
  lowest = std::max(lowest, std::ceil(thickest * 100.0) / 100.0);
  return {lowest, highest};
}

bool Frame::ValueOk(const QString& value) {
  if (value.isEmpty()) return false;
  for (QChar c : value)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

bool Frame::CheckInput() {
  QString message;
  int complaint = 0;
  const std::string uText = TORVE1::Trim(U_Value->text().toStdString());
  const double u = Shade::ParseDecimal(uText);
  const auto [lowest, highest] = FrameUValueRange();
  if (!Shade::CheckNumberText(uText, 1, 0) || u < lowest || u > highest) {
    message += Shade::LookupText(645) + QLatin1Char(' ') +
               QString::fromStdString(vb::Format(lowest, "0.00") + " - " + vb::Format(highest, "0.00")) +
               QLatin1Char('\r');
    // "1,4" with the point setting is no number: say which separator counts.
    if (const QString hint = Shade::DecimalSeparatorHint(U_Value->text()); !hint.isEmpty())
      message += hint + QLatin1Char('\r');
    complaint = 6;
  }
  if (!ValueOk(box_g->text())) {
    message += Shade::LookupText(108) + QStringLiteral(" g ") + Shade::LookupText(109) + QLatin1Char('\r');
    if (complaint == 0) complaint = 1;
  }
  if (!ValueOk(box_h->text())) {
    message += Shade::LookupText(108) + QStringLiteral(" h ") + Shade::LookupText(109) + QLatin1Char('\r');
    if (complaint == 0) complaint = 2;
  }
  if (complaint == 0) {
    // Digits only, but a pasted run of them can outgrow a double.
    const double g = TORVE1::SafeVal(box_g->text().toStdString()).value_or(HUGE_VAL);
    const double h = TORVE1::SafeVal(box_h->text().toStdString()).value_or(HUGE_VAL);
    if (g < 1) {
      message += Shade::LookupText(108) + QStringLiteral(" g >= 1\r");
      complaint = 3;
    }
    // A deeper embrasure than VAK's shadow polygons hold (see FieldLimits).
    if (g > TORVE1::FieldLimits::kNicheDepthMaxCm) {
      message += Shade::LookupText(108) + QStringLiteral(" g <= ") +
                 QString::number(TORVE1::FieldLimits::kNicheDepthMaxCm) + QLatin1Char('\r');
      if (complaint == 0) complaint = 3;
    }
    if (h < 1) {
      message += Shade::LookupText(108) + QStringLiteral(" h >= 1\r");
      if (complaint == 0) complaint = 4;
    }
    if (OpeningWidthCm - 2 * h < 30 || OpeningHeightCm - 2 * h < 30) {
      message += Shade::LookupText(10) + QStringLiteral("; >= 30\r");
      if (complaint == 0) complaint = 5;
    }
  }
  if (message.isEmpty()) return true;
  Dialogs::MsgBox(message, Dialogs::vbExclamation, Shade::LookupText(111));
  QLineEdit* focus = (complaint == 1 || complaint == 3) ? box_g : complaint == 6 ? U_Value : box_h;
  focus->setFocus();
  return false;
}

Shade::MovedFrame Shade::MoveFrameElements(SurfaceInput::Editor& elements, const FrameSizes& sizes) {
  using namespace TORVE1::SurfaceAttr;
  const float h = sizes.frame, H = sizes.height, W = sizes.width, C = sizes.centreSpan, Z0 = sizes.sill;
  const QString d = metres(ShadeUnits::cmToM(sizes.niche));
  struct Write {
    int attribute;
    QString value;
  };
  auto move = [&elements](const char* name, std::initializer_list<Write> writes) {
    if (!elements.SelectContaining(name)) return false;
    for (const Write& w : writes) elements.SetBox(w.attribute, platform::toCp1252(w.value));
    return true;
  };
  move("Revup", {{DimB, d}, {CornerX, d}});
  move("Revdown", {{DimB, d}, {CornerX, d}});
  move("Revleft", {{DimA, d}});
  move("Revright", {{DimA, d}});
  for (const char* facade : {"Facup", "Facdown", "Facleft", "Facright"}) move(facade, {{CornerX, d}});
  const QString frame = metres(ShadeUnits::cmToM(h));
  const QString innerHeight = metres(ShadeUnits::cmToM(H - 2 * h));
  const QString innerZ = metres(ShadeUnits::cmToM(h + Z0));
  move("WFdown", {{DimB, frame}});
  move("WFup", {{DimB, frame}, {CornerZ, metres(ShadeUnits::cmToM(Z0 + H - h))}});
  move("WFleft", {{DimA, frame}, {DimB, innerHeight}, {CornerZ, innerZ}});
  move("WFright", {{DimA, frame},
                   {DimB, innerHeight},
                   {CornerY, metres(ShadeUnits::halfCmToM(W + C) - ShadeUnits::cmToM(h))},
                   {CornerZ, innerZ}});
  const bool window = move("Window", {{DimA, metres(ShadeUnits::cmToM(W - 2 * h))},
                                      {DimB, innerHeight},
                                      {CornerY, metres(ShadeUnits::halfCmToM(C - W) + ShadeUnits::cmToM(h))},
                                      {CornerZ, innerZ}});
  MovedFrame moved;
  if (window) {
    const SurfaceInput::ElementView shown = elements.Shown();
    moved.window = std::pair(platform::fromCp1252(shown.dims[0]).trimmed().toStdString(),
                             platform::fromCp1252(shown.dims[1]).trimmed().toStdString());
  }
  moved.written = elements.Ok();
  return moved;
}

void Frame::bOk_Click() {
  if (Changed) {
    if (!CheckInput()) return;
    const float h = static_cast<float>(vb::Val(box_h->text().toStdString()));
    const float g = static_cast<float>(vb::Val(box_g->text().toStdString()));
    // The case's SURFACE.INP as the element form this form loaded read it:
    // what reading it had to say was shown then.
    const bool read = Surface::IsLoaded();
    Surface::Unload();
    SurfaceInput::Editor elements(TORVE1::CasePath, TORVE1::ProjectPath,
                                  read ? std::function<void(const SurfaceInput::Notice&)>() : SurfaceInput::Show);
    elements.SetTell(SurfaceInput::Show);
    const Shade::MovedFrame moved =
        Shade::MoveFrameElements(elements, {h, g, OpeningHeightCm, OpeningWidthCm, CentreSpanCm, SillHeightCm});
    // Refused (the element form's check said why): nothing is written, the form stays open.
    if (!moved.written) return;
    FrameWidthCm = h;
    NicheDepthCm = g;
    if (moved.window) Shade::WriteWindowSizeRecord(moved.window->first, moved.window->second);
    Shade::BuildShadingSurfaces(Geometry);
    SaveFrameConstruction();
  }
  Unload();
}

void Frame::SaveFrameConstruction() {
  if (FrameTypeIndex <= 0 || !wallsRead_ || WallTypes.layerCounts[FrameTypeIndex] < 1) return;
  TORVE1::WallLayer& first = WallTypes.layers[FrameTypeIndex][1];
  const std::optional<double> lambda = Library.Conductivity(first.material);
  const double u = Shade::ParseDecimal(TORVE1::Trim(U_Value->text().toStdString()));
  if (!lambda || !(u > 0)) {
    // The entered U-value cannot be turned into a layer: said, not dropped silently.
    Dialogs::MsgBox(Shade::LookupText(1161, "The U-value is not applied to the frame construction: the material of its first layer has no conductivity in OPAQUE.LIB") + QStringLiteral(" (") + platform::fromCp1252(WallTypes.names[FrameTypeIndex]) +
                        QStringLiteral(", ") + QString::fromStdString(TORVE1::Trim(first.material)) + QLatin1Char(')'),
                    Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  const double resistance = 1.0 / u - kSurfaceResistances;
  // A layer holds 1 to 99999 mm: the wall engine refuses a layer of 0 mm,
  // which the highest U-values would otherwise leave.
  const TORVE1::FieldLimits::Range layer = TORVE1::FieldLimits::kLayerThicknessMm;
  const double fitted = vb::CInt(ShadeUnits::mToMm(resistance * *lambda));
  first.thickness = std::to_string(static_cast<int>(std::clamp(fitted, layer.low, layer.high)));
  // The frame construction is written in whole numbers: material numbers
  // and thicknesses in whole millimetres.
  for (int k = 2; k <= WallTypes.layerCounts[FrameTypeIndex]; ++k) {
    TORVE1::WallLayer& other = WallTypes.layers[FrameTypeIndex][k];
    if (const std::optional<int> material = wholeNumber(other.material)) other.material = std::to_string(*material);
    if (TORVE1::IsPlainNumber(other.thickness))
      other.thickness = vb::Format(TORVE1::SafeVal(TORVE1::Trim(other.thickness)).value_or(0), "0");
  }

  const fs::path project = TORVE1::ProjectPath;
  std::string error;
  const int changed[] = {FrameTypeIndex};
  if (!TORVE1::RewriteWallTypes(Library, WallTypes, changed, &error)) {
    Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation);
    return;
  }
  // The case's copy, under the spelling it already has.
  TORVE1::StoreResult copied;
  copied.add(TORVE1::CopyFileReplacing(project / "WALLS.LIB", fs::path(TORVE1::CasePath) / "walls.lib"));
  if (!copied) Dialogs::MsgBox(QString::fromStdString(copied.message()), Dialogs::vbExclamation);
}

void Frame::bCancel_Click() { Unload(); }

void Frame::Command1_Click() { modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 11999); }

void Frame::FormularHjalp_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12111);
}

void Frame::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (resizing_ || Shade::KeptFormHeight <= 0 || Shade::KeptFormWidth <= 0) return;
  resizing_ = true;
  Shade::RestoreFormSize(*this);
  resizing_ = false;
}
