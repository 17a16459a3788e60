#include "calc/outwall.h"

#include "foundation/casestore.h"
#include "foundation/constructionlibs.h"
#include "foundation/decimalhint.h"
#include "foundation/dialoglists.h"
#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/fieldlimits.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "foundation/walllibrary.h"
#include "model/surface.h"

#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The part of a text before its first blank (the whole text without one).
QString beforeBlank(const QString& t) {
  const qsizetype i = t.indexOf(QLatin1Char(' '));
  return i < 0 ? t : t.left(i);
}
// The part after the first blank; empty without one.
QString afterBlank(const QString& t) {
  const qsizetype i = t.indexOf(QLatin1Char(' '));
  return i < 0 ? QString() : t.mid(i + 1);
}

constexpr const char* kOuterElements[] = {"OWleft", "OWright", "OWdown", "OWup"};
constexpr const char* kInnerElements[] = {"LeftW", "RightW", "Back"};
constexpr const char* kFloorElements[] = {"Floor", "Ceiling"};
// The outer types in the order the fitting takes them.
constexpr const char* kOuterTypesFitted[] = {"Ytter tung", "Ytter mellan", "Ytter lett"};

// An outer-wall type as the form shows it, "Outer wall (Heavy)": by the
// word of its name that the options are found by, not by the library's name.
QString shownOuterType(const std::string& name) {
  const int option = name.find("lett") != std::string::npos     ? 121
                     : name.find("mellan") != std::string::npos ? 453
                                                                : 122;
  return Shade::LookupText(22) + QStringLiteral(" (") + beforeBlank(Shade::LookupText(option)) + QLatin1Char(')');
}

// Growing a fitted layer stops here whatever happens (a millimetre a pass;
// with k <= 0.048 a few dozen passes reach the bound).
constexpr int kGrowPassLimit = 100000;

}  // namespace

OutWall::OutWall() {
  FormWidgets::setUpFrame(*this, "OutWall", QString());
  auto radio = [this](QRadioButton*& member, const char* name, QGroupBox* group, QLayout* layout) {
    member = new QRadioButton(group);
    member->setObjectName(QString::fromLatin1(name));
    layout->addWidget(member);
  };
  auto group = [this](QGroupBox*& member, const char* name) {
    member = new QGroupBox(this);
    member->setObjectName(QString::fromLatin1(name));
    return new QVBoxLayout(member);
  };

  QVBoxLayout* outer = group(Frame1, "Frame1");
  Label2 = new QLabel(Frame1);
  Label2->setObjectName(QStringLiteral("Label2"));
  outer->addWidget(Label2);
  auto* uRow = new QHBoxLayout;
  Label1 = new QLabel(Frame1);
  Label1->setObjectName(QStringLiteral("Label1"));
  mebUval = new QLineEdit(Frame1);
  mebUval->setObjectName(QStringLiteral("mebUval"));
  mebUval->setMaxLength(8);
  mebUval->setMaximumWidth(80);
  uRow->addWidget(Label1);
  uRow->addWidget(mebUval);
  uRow->addStretch();
  outer->addLayout(uRow);
  radio(rbLight[0], "rbLight(0)", Frame1, outer);
  radio(rbmean[3], "rbmean(3)", Frame1, outer);
  radio(rbHeavy[0], "rbHeavy(0)", Frame1, outer);

  QVBoxLayout* inner = group(Frame2, "Frame2");
  radio(rbLight[1], "rbLight(1)", Frame2, inner);
  radio(rbLight[3], "rbLight(3)", Frame2, inner);
  radio(rbHeavy[1], "rbHeavy(1)", Frame2, inner);

  QVBoxLayout* floor = group(Frame3, "Frame3");
  radio(rbLight[4], "rbLight(4)", Frame3, floor);
  radio(rbLight[2], "rbLight(2)", Frame3, floor);
  radio(rbHeavy[2], "rbHeavy(2)", Frame3, floor);

  bOK = FormWidgets::makeButton(*this, "bOK", QString());
  bOK->setDefault(true);
  bCancel = FormWidgets::makeButton(*this, "bCancel", QString());
  Command1 = FormWidgets::makeButton(*this, "Command1", QString());
  FormulärHjälp = FormWidgets::makeButton(*this, "FormulärHjälp", QString());

  auto* layout = new QGridLayout;
  layout->addWidget(Frame1, 0, 0, 1, 3);
  layout->addWidget(Frame2, 1, 0, 1, 3);
  layout->addWidget(Frame3, 2, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {bOK, bCancel, Command1, FormulärHjälp}) buttons->addWidget(b);
  layout->addLayout(buttons, 3, 0, 1, 3);
  setLayout(layout);
  resize(400, 420);  // 6000 x 6300 twips

  connect(bOK, &QPushButton::clicked, this, [this] { bOk_Click(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancel_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(FormulärHjälp, &QPushButton::clicked, this, [this] { FormulärHjälp_Click(); });
}

void OutWall::resizeEvent(QResizeEvent* event) {
  LoadedForm<OutWall>::resizeEvent(event);
  if (Shade::KeptFormHeight > 0) Shade::RestoreFormSize(*this);
}

void OutWall::Form_Load() {
  // 1: size and captions.
  Shade::RememberFormSize(*this);
  Dialogs::SetTitle(*this, Shade::LookupText(120));
  const QString construction = afterBlank(Shade::LookupText(122)).toLower();
  Frame1->setTitle(Shade::LookupText(22) + QStringLiteral(" - ") + construction);
  Frame2->setTitle(Shade::LookupText(124) + QStringLiteral(" - ") + construction);
  Frame3->setTitle(Shade::LookupText(452) + QStringLiteral(" - ") + construction);
  Label1->setText(Shade::LookupText(123) + QLatin1Char(' ') + Shade::LookupText(125));
  Label2->setText(QString());
  const QString light = beforeBlank(Shade::LookupText(121));
  const QString medium = beforeBlank(Shade::LookupText(453));
  const QString heavy = beforeBlank(Shade::LookupText(122));
  for (int i : {0, 1, 4}) rbLight[i]->setText(light);
  rbmean[3]->setText(medium);
  rbLight[3]->setText(medium);
  rbLight[2]->setText(medium);
  for (QRadioButton* b : rbHeavy) b->setText(heavy);
  bOK->setText(Shade::LookupText(246));
  bCancel->setText(Shade::LookupText(42));
  Command1->setText(Shade::LookupText(247));
  FormulärHjälp->setText(Shade::LookupText(13));
  // The range in the tip of text 291: the four characters before the one
  // in front of "W/" give way to the upper limit.
  const QString range = Shade::LookupText(291);
  const qsizetype w = range.indexOf(QStringLiteral("W/"));
  if (w >= 5)
    mebUval->setToolTip(range.left(w - 5) + QStringLiteral("1.5") + range.mid(w - 1) + QLatin1Char('\r'));
  else
    mebUval->setToolTip(range + QLatin1Char('\r'));

  // 2: the options from the case's constructions.
  Surface& surface = Surface::Load();
  auto setFrom = [&](const char* element, QRadioButton* l, QRadioButton* m, QRadioButton* h) {
    QString entry;
    if (SetWall(QString::fromLatin1(element), QString())) entry = surface.M_Wall->currentText();
    if (entry.contains(QStringLiteral("lett")))
      l->setChecked(true);
    else if (entry.contains(QStringLiteral("mellan")))
      m->setChecked(true);
    else
      h->setChecked(true);
  };
  setFrom("OWleft", rbLight[0], rbmean[3], rbHeavy[0]);
  setFrom("LeftW", rbLight[1], rbLight[3], rbHeavy[1]);
  setFrom("Floor", rbLight[4], rbLight[2], rbHeavy[2]);

  // 3-5: the libraries.
  readLibrary();

  // 6: the U value of the chosen outer type.
  showOuterUValue();
}

void OutWall::readLibrary() {
  library_ = TORVE1::ReadWallLibrary(TORVE1::ProjectPath);
  auto show = [](const std::vector<std::string>& lines, const QString& last) {
    QString message;
    for (const std::string& p : lines) message += platform::fromCp1252(p) + QLatin1Char('\r');
    Dialogs::MsgBox(message + last, Dialogs::vbExclamation);
  };

  Materials.clear();
  if (!library_.materialsRead.found && library_.materialsRead.ok())
    Dialogs::MsgBox(QStringLiteral("No file : Opaque.lib in projects library"));
  for (int i = 1; i <= library_.materialCount && i <= TORVE1::kMaxOpaqueMaterials; ++i) {
    OpaqueMaterial m;
    m.number = TORVE1::WholeOrZero(library_.materials[i][0]);
    m.name = library_.materials[i][1];
    m.conductivity = library_.RowConductivity(i).value_or(0);
    Materials.push_back(m);
  }
  if (!library_.materialsRead.ok()) show(library_.materialsRead.problems, QString());

  Types.clear();
  wallsReadWhole_ = !library_.WallsLostLines();
  wallsFound_ = library_.wallsRead.found || !library_.wallsRead.ok();
  if (!wallsFound_) {
    Dialogs::MsgBox(QStringLiteral("No file : Walls.lib in projects library"));
    return;
  }
  const TORVE1::WallsTable* table = &library_.walls;
  const int highest = library_.highestType;
  std::vector<std::string> problems = library_.WallsLosses();  // a blank line holds nothing to lose
  for (int n = 1; n <= highest; ++n) {
    if (TORVE1::Trim(table->names[n]).empty()) continue;
    WallType type;
    type.number = n;
    type.name = table->names[n];
    type.layerCount = table->layerCounts[n];
    for (int k = 1; k <= type.layerCount; ++k) {
      WallLayer layer;
      layer.material = TORVE1::WholeOrZero(table->layers[n][k].material);
      layer.thickness = Shade::ParseDecimal(table->layers[n][k].thickness);
      // 5: the conductivity of the material with that number (the last wins).
      layer.conductivity = library_.Conductivity(table->layers[n][k].material).value_or(0);
      if (layer.conductivity <= 0 && !Materials.empty())
        problems.push_back("WALLS.LIB type " + std::to_string(n) + " \"" + type.name + "\" layer " +
                           std::to_string(k) + ": material " + std::to_string(layer.material) +
                           " has no conductivity in OPAQUE.LIB");
      type.layers.push_back(layer);
    }
    Types.push_back(std::move(type));
  }
  if (!problems.empty())
    show(problems, wallsReadWhole_ ? QString()
                                   : QStringLiteral("WALLS.LIB will not be rewritten by this form until these "
                                                    "lines are mended.\r"));
}

double OutWall::TypeUValue(const WallType& type) {
  double r = kSurfaceResistance;
  for (int k = 0; k < type.layerCount && k < static_cast<int>(type.layers.size()); ++k) {
    const WallLayer& layer = type.layers[k];
    if (layer.conductivity <= 0) return 0;
    r += layer.thickness / (layer.conductivity * 1000.0);
  }
  return 1.0 / r;
}

OutWall::WallType* OutWall::FindType(const std::string& word) {
  for (WallType& t : Types)
    if (t.name.find(word) != std::string::npos) return &t;
  return nullptr;
}

QString OutWall::chosen(const QRadioButton* light, const QRadioButton* medium, const char* lightName,
                        const char* mediumName, const char* heavyName) {
  if (light->isChecked()) return QString::fromLatin1(lightName);
  if (medium->isChecked()) return QString::fromLatin1(mediumName);
  return QString::fromLatin1(heavyName);
}

void OutWall::showOuterUValue() {
  const QString name = chosen(rbLight[0], rbmean[3], "Ytter lett", "Ytter mellan", "Ytter tung");
  const WallType* type = FindType(name.toStdString());
  const double u = type ? TypeUValue(*type) : 0;
  if (u > 0)
    mebUval->setText(QString::fromStdString(Shade::FormatDecimal(vb::Round(u, 3), "0.000", "")));
  else
    mebUval->clear();
}

bool OutWall::ValueOk(const QString& t) const {
  const QChar separator = TORVE1::DecimalFlag == 1 ? QLatin1Char(',') : QLatin1Char('.');
  if (t.isEmpty() || t == QString(separator)) return false;
  for (QChar c : t)
    if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != separator) return false;
  return true;
}

bool OutWall::SetWall(const QString& element, const QString& typeName) {
  Surface& surface = Surface::Load();
  const int row = Shade::FindListIndex(*surface.SurfList, element);
  if (row < 0) return false;
  const bool alreadySelected = DialogLists::FirstSelectedRow(*surface.SurfList) == row;
  surface.SurfList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  if (alreadySelected) surface.SurfList_Click();
  if (surface.CurrentElement() != row + 1) return false;  // the element form kept another element
  if (typeName.isEmpty()) return true;
  const int entry = Shade::FindListIndex(*surface.M_Wall, typeName);
  if (entry < 0) return false;
  surface.M_Wall->setCurrentIndex(entry);
  return true;
}

bool OutWall::CheckUValue() {
  const QString typed = mebUval->text();
  // Text 454 with the bound put before its unit: "The U-value must be <= 1.5 W/m2K".
  auto boundLine = [](const QString& bound) {
    const QString limit = Shade::LookupText(454);
    const qsizetype w = limit.indexOf(QStringLiteral("W/"));
    if (w >= 1) return limit.left(w) + bound + limit.mid(w - 1) + QLatin1Char('\r');
    return limit + bound + QLatin1Char('\r');
  };
  QString message;
  if (!ValueOk(typed)) {
    message = Shade::LookupText(123) + QLatin1Char(' ') + Shade::LookupText(126) + QLatin1Char('\r');
    // "0,18" with the point setting: say which separator the box takes.
    if (const QString hint = Shade::DecimalSeparatorHint(typed); !hint.isEmpty()) message += hint + QLatin1Char('\r');
  } else {
    const double u = Shade::ParseDecimal(typed.toStdString());
    if (u <= 0) {
      message = Shade::LookupText(123) + QLatin1Char(' ') + Shade::LookupText(127) + QLatin1Char('\r');
    } else if (u < kMinUValue) {
      message = boundLine(QStringLiteral(" >= ") + QString::fromStdString(Shade::ToLocalDecimal("0.05")));
    } else if (u > kMaxUValue) {
      message = boundLine(QStringLiteral(" <= ") + QStringLiteral("1.5"));
    }
  }
  if (message.isEmpty()) return true;
  Dialogs::MsgBox(message, Dialogs::vbExclamation + Dialogs::vbOKOnly, Shade::LookupText(111));
  if (isVisible()) mebUval->setFocus();
  return false;
}

int OutWall::FitInsulation(WallType& type, double uValue) {
  double r = kSurfaceResistance;
  int insulating = 0;
  const int count = std::min(type.layerCount, static_cast<int>(type.layers.size()));
  for (int k = 1; k <= count; ++k) {
    const WallLayer& layer = type.layers[k - 1];
    if (layer.conductivity > kInsulatingConductivity)
      r += layer.thickness / (layer.conductivity * 1000.0);
    else
      insulating = k;
  }
  if (insulating == 0) return 0;
  WallLayer& layer = type.layers[insulating - 1];
  const double k = layer.conductivity;
  if (k <= 0) return 0;  // material unknown: nothing to fit with
  const double missing = 1.0 / uValue - r;
  layer.thickness = missing > 0 ? vb::Round(ShadeUnits::mToMm(missing * k)) : 1.0;
  for (int pass = 0; pass < kGrowPassLimit && 1.0 / (r + layer.thickness / (k * 1000.0)) > kMaxUValue; ++pass)
    layer.thickness += 1.0;
  return insulating;
}

void OutWall::bOk_Click() {
  // B.
  if (!CheckUValue()) return;
  if (wallsFound_ && !wallsReadWhole_) {
    Dialogs::MsgBox(QStringLiteral("WALLS.LIB of the project could not be read whole; the outer walls are not "
                                   "changed. Mend the lines named when the form opened."),
                    Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  const double u = Shade::ParseDecimal(mebUval->text().toStdString());

  // C. A U-value so small that an insulating layer would outgrow what a
  // layer holds is refused, and the types are left as they were.
  const std::vector<WallType> before = Types;
  const TORVE1::FieldLimits::Range layerRange = TORVE1::FieldLimits::kLayerThicknessMm;
  struct Fitted {
    int type;
    int layer;
    double thickness;
  };
  std::vector<Fitted> fitted;
  for (const char* name : kOuterTypesFitted) {
    WallType* type = FindType(name);
    if (!type) continue;
    InsulatingLayer = FitInsulation(*type, u);
    if (InsulatingLayer == 0) continue;
    const WallLayer& layer = type->layers[static_cast<std::size_t>(InsulatingLayer - 1)];
    fitted.push_back({type->number, InsulatingLayer, layer.thickness});
    if (layer.thickness <= layerRange.high) continue;
    double others = kSurfaceResistance;
    for (int k = 1; k <= std::min(type->layerCount, static_cast<int>(type->layers.size())); ++k)
      if (type->layers[k - 1].conductivity > kInsulatingConductivity)
        others += type->layers[k - 1].thickness / (type->layers[k - 1].conductivity * 1000.0);
    const double lowest = std::ceil(1000.0 / (others + layerRange.high / (layer.conductivity * 1000.0))) / 1000.0;
    Types = before;
    Dialogs::MsgBox(Shade::LookupText(123) + QStringLiteral(": ") + shownOuterType(type->name) +
                        QStringLiteral(" would need an insulating layer of ") +
                        QString::fromStdString(vb::Format(layer.thickness, "0")) + QStringLiteral(" mm (") +
                        QString::fromStdString(TORVE1::RangeNumberText(layerRange.low)) +
                        QStringLiteral(" - ") + QString::fromStdString(TORVE1::RangeNumberText(layerRange.high)) +
                        QStringLiteral(" mm); the U-value must be at least ") +
                        QString::fromStdString(Shade::ToLocalDecimal(vb::Format(lowest, "0.000"))) + QLatin1Char('\r'),
                    Dialogs::vbExclamation + Dialogs::vbOKOnly, Shade::LookupText(111));
    if (isVisible()) mebUval->setFocus();
    return;
  }

  // D. Only the insulating layers fitted change; every other layer and
  // type is written back as it was read.
  auto table = std::make_unique<TORVE1::WallsTable>(library_.walls);
  std::vector<int> numbers;
  if (wallsFound_) {
    for (const Fitted& f : fitted) {
      if (f.type < 1 || f.type > TORVE1::kMaxWallTypes || f.layer > TORVE1::kMaxWallLayers) continue;
      table->layers[f.type][f.layer].thickness = vb::Format(f.thickness, "0");
      if (std::find(numbers.begin(), numbers.end(), f.type) == numbers.end()) numbers.push_back(f.type);
    }
    // The fitted types stay thin enough for the wall engine; the chosen
    // one is told first when it is among those that do not.
    const QString chosenName = chosen(rbLight[0], rbmean[3], "Ytter lett", "Ytter mellan", "Ytter tung");
    std::vector<std::string> order = {chosenName.toStdString()};
    for (const char* name : kOuterTypesFitted)
      if (order.front() != name) order.push_back(name);
    for (const std::string& name : order) {
      const WallType* type = FindType(name);
      if (!type || type->number < 1 || type->number > TORVE1::kMaxWallTypes) continue;
      const double gamma = library_.Gamma(*table, type->number);
      if (gamma <= TORVE1::FieldLimits::kWallGamma.high) continue;
      Types = before;
      Dialogs::MsgBox(Shade::LookupText(467,
                                        "%1: %2 would have a thermal thickness (gamma) of %3, not within 0 - %4, "
                                        "which the wall engine cannot compute; a greater U-value is needed")
                              .arg(Shade::LookupText(123), shownOuterType(type->name),
                                   QString::fromStdString(Shade::ToLocalDecimal(vb::Format(gamma, "0.0"))),
                                   QString::fromStdString(
                                       TORVE1::RangeNumberText(TORVE1::FieldLimits::kWallGamma.high))) +
                          QLatin1Char('\r'),
                      Dialogs::vbExclamation + Dialogs::vbOKOnly, Shade::LookupText(111));
      if (isVisible()) mebUval->setFocus();
      return;
    }
  }

  // E.
  QStringList notFound;
  auto assign = [&](const QString& typeName, const auto& elements) {
    for (const char* element : elements)
      if (!SetWall(QString::fromLatin1(element), typeName))
        notFound << QString::fromLatin1(element) + QStringLiteral(" - ") + typeName;
  };
  assign(chosen(rbLight[0], rbmean[3], "Ytter lett", "Ytter mellan", "Ytter tung"), kOuterElements);
  assign(chosen(rbLight[1], rbLight[3], "Insida lett", "Insida mellan", "Insida tung"), kInnerElements);
  assign(chosen(rbLight[4], rbLight[2], "Golv lett", "Golv mellan", "Golv tung"), kFloorElements);
  if (!notFound.isEmpty())
    Dialogs::MsgBox(QStringLiteral("Building element or construction type not found, left as it was:\r") +
                        notFound.join(QLatin1Char('\r')),
                    Dialogs::vbExclamation);
  if (!Surface::Load().Command1_Click()) {
    // The element form refused (and said why): nothing is written.
    Types = before;
    Surface::Unload();
    return;
  }

  // The library is written only now that the elements are, then the case's
  // copy of it.
  if (wallsFound_) {
    std::string error;
    if (!TORVE1::RewriteWallTypes(library_, *table, numbers, &error)) {
      Dialogs::MsgBox(platform::fromCp1252(error), Dialogs::vbExclamation);
      return;
    }

    TORVE1::StoreResult copied;
    copied.add(TORVE1::CopyFileReplacing(fs::path(TORVE1::ProjectPath) / "WALLS.LIB",
                                         fs::path(TORVE1::CasePath) / "walls.lib"));
    if (!copied) Dialogs::MsgBox(QString::fromStdString(copied.message()), Dialogs::vbExclamation);
  }
  Unload();
}

void OutWall::bCancel_Click() { Unload(); }

void OutWall::Command1_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 11999);
}

void OutWall::FormulärHjälp_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12113);
}
