/*
 * Carries an outer-wall U-value and a light, medium or heavy choice for three element groups into
 * the wall library and the building elements of a case. Read selects elements to find the present
 * choices, loads materials and wall types into Walls, and works out the U-value to show. Apply
 * runs Fit, which checks the typed value and changes the insulation in w.types and in a copy of
 * the library table, then assigns the constructions through the element editor. WriteLibrary
 * stores the table only after the editor's Ok has succeeded, because a refusal there must leave
 * the library untouched.
 */
#include "calc/outwallinput.h"

#include "foundation/casestore.h"
#include "foundation/decimalhint.h"
#include "foundation/dialogs.h"
#include "foundation/fieldlimits.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <optional>
#include <cmath>

namespace fs = std::filesystem;

namespace OutWallInput {

namespace {

// The part of a text before its first blank (the whole text without one).
QString beforeBlank(const QString& t) {
  const qsizetype i = t.indexOf(QLatin1Char(' '));
  return i < 0 ? t : t.left(i);
}

// These three lists are the element groups 0, 1 and 2 of AssignConstructions; their order must
// match the rows of kTypeNames and the order of Choices.
constexpr const char* kOuterElements[] = {"OWleft", "OWright", "OWdown", "OWup"};
constexpr const char* kInnerElements[] = {"LeftW", "RightW", "Back"};
constexpr const char* kFloorElements[] = {"Floor", "Ceiling"};
// The outer types in the order the fitting takes them.
constexpr const char* kOuterTypesFitted[] = {"Ytter tung", "Ytter mellan", "Ytter lett"};
// Each group's type names, light, medium, heavy.
constexpr const char* kTypeNames[3][3] = {{"Ytter lett", "Ytter mellan", "Ytter tung"},
                                          {"Insida lett", "Insida mellan", "Insida tung"},
                                          {"Golv lett", "Golv mellan", "Golv tung"}};

// The weight is used as a column index, so the enumerators of Weight must keep the values Light 0,
// Medium 1 and Heavy 2. ButtonsOf relies on the same numbering.
std::string typeName(int group, Weight weight) { return kTypeNames[group][static_cast<int>(weight)]; }

// An outer-wall type as the form shows it, "Outer wall (Heavy)": by the
// word of its name that the options are found by, not by the library's name.
QString shownOuterType(const std::string& name) {
  // A name with neither "lett" nor "mellan" falls through to the heavy text, the same fallback
  // WeightOf uses.
  const int option = name.find("lett") != std::string::npos     ? 121
                     : name.find("mellan") != std::string::npos ? 453
                                                                : 122;
  return Shade::LookupText(22) + QStringLiteral(" (") + beforeBlank(Shade::LookupText(option)) + QLatin1Char(')');
}

// Growing a fitted layer stops here whatever happens (a millimetre a pass;
// with k <= 0.048 a few dozen passes reach the bound).
constexpr int kGrowPassLimit = 100000;

void tellOf(const Tell& tell, Notice notice) {
  if (tell) tell(notice);
}

// The element form's messages as the form's notices.
std::function<void(const SurfaceInput::Notice&)> forward(const Tell& tell) {
  // An empty Tell must give an empty function: a wrapped one would look callable and then throw
  // when it called the empty target.
  if (!tell) return {};
  // The callback is captured by copy, so the editor can keep it after the caller's reference has
  // gone.
  return [tell](const SurfaceInput::Notice& n) { tell({n.title, n.text, Dialogs::vbExclamation}); };
}

}  // namespace

// ---- The tables ------------------------------------------------------------------------

double TypeUValue(const WallType& type) {
  // Resistances in series add up in m2K/W. Thickness is in millimetres, so 100 mm at a
  // conductivity of 0.04 gives 100 / (0.04 * 1000) = 2.5; the U-value is the inverse of the sum.
  double r = kSurfaceResistance;
  for (int k = 0; k < type.layerCount && k < static_cast<int>(type.layers.size()); ++k) {
    const WallLayer& layer = type.layers[k];
    // One layer without a conductivity leaves the whole sum unknown. The 0 returned stands for
    // that, avoids a division by zero, and makes ShownUValue leave the box empty.
    if (layer.conductivity <= 0) return 0;
    r += layer.thickness / (layer.conductivity * 1000.0);
  }
  return 1.0 / r;
}

// Changes the type in place and returns the 1-based number of the layer it fitted, or 0 when there
// was nothing to fit. The U-value is divided by, so it must be above zero; Fit makes sure of that
// through UValueProblem.
int FitInsulation(WallType& type, double uValue) {
  double r = kSurfaceResistance;
  int insulating = 0;
  const int count = std::min(type.layerCount, static_cast<int>(type.layers.size()));
  for (int k = 1; k <= count; ++k) {
    const WallLayer& layer = type.layers[k - 1];
    // Layers above the limit add to the fixed resistance r. For the others only the position is
    // kept, and a later one replaces an earlier one, so the last of them is fitted.
    if (layer.conductivity > kInsulatingConductivity)
      r += layer.thickness / (layer.conductivity * 1000.0);
    else
      insulating = k;
  }
  if (insulating == 0) return 0;
  WallLayer& layer = type.layers[insulating - 1];
  const double k = layer.conductivity;
  if (k <= 0) return 0;  // material unknown: nothing to fit with
  // The resistance the insulation must supply. For a U-value of 0.5 the wall needs 1 / 0.5 = 2.0;
  // with r at 0.4 the missing part is 1.6, and at a conductivity of 0.04 that is 0.064 m, or 64
  // mm.
  const double missing = 1.0 / uValue - r;
  // When the other layers already reach the U-value, missing is zero or negative, and the layer is
  // kept at 1 mm instead of vanishing or turning negative.
  layer.thickness = missing > 0 ? vb::Round(ShadeUnits::mToMm(missing * k)) : 1.0;
  // Rounding the thickness down can lift the U-value just over kMaxUValue when the value asked for
  // lies at that bound, so the layer grows until the result is within it again.
  for (int pass = 0; pass < kGrowPassLimit && 1.0 / (r + layer.thickness / (k * 1000.0)) > kMaxUValue; ++pass)
    layer.thickness += 1.0;
  return insulating;
}

// Matches by substring and takes the first hit in list order. The pointer leads into the vector,
// so it must not be used after types is reassigned or grown.
WallType* FindType(std::vector<WallType>& types, const std::string& word) {
  for (WallType& t : types)
    if (t.name.find(word) != std::string::npos) return &t;
  return nullptr;
}

void Show(const Notice& notice) { Dialogs::MsgBox(notice.text, notice.style, notice.title); }

// ---- The check of the U box -------------------------------------------------------------

bool ValueOk(const QString& t) {
  // The box accepts one separator at a time, chosen by the global decimal setting: with the comma
  // set, "0.18" fails here and the caller adds a hint.
  const QChar separator = TORVE1::DecimalFlag == 1 ? QLatin1Char(',') : QLatin1Char('.');
  if (t.isEmpty() || t == QString(separator)) return false;
  // Signs, blanks and exponents fail as well, so a text that passes cannot be read as a negative
  // number.
  for (QChar c : t)
    if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != separator) return false;
  return true;
}

// Returns the message to show, or an empty text when the value may be used; Fit takes emptiness as
// its go-ahead. The form of the text is checked first, so ParseDecimal sees only digits and the
// set separator.
QString UValueProblem(const QString& typed) {
  // Text 454 with the bound put before its unit: "The U-value must be <= 1.5 W/m2K".
  auto boundLine = [](const QString& bound) {
    const QString limit = Shade::LookupText(454);
    // The bound goes in front of the unit, and mid(w - 1) takes the character before "W/" along,
    // which keeps number and unit apart. That character exists only when w is at least 1;
    // otherwise the bound is put at the end.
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
    // With signs already ruled out, this catches a typed zero such as "0", which would otherwise
    // be divided by in FitInsulation.
    if (u <= 0) {
      message = Shade::LookupText(123) + QLatin1Char(' ') + Shade::LookupText(127) + QLatin1Char('\r');
    } else if (u < kMinUValue) {
      // The figure is a literal and not taken from kMinUValue, so a change of that constant has to
      // be made here too.
      message = boundLine(QStringLiteral(" >= ") + QString::fromStdString(Shade::ToLocalDecimal("0.05")));
    } else if (u > kMaxUValue) {
      message = boundLine(QStringLiteral(" <= ") + QStringLiteral("1.5"));
    }
  }
  return message;
}

// ---- The choices ---------------------------------------------------------------------------

Choices ChoicesOf(const Buttons& b) {
  // The nine buttons lie in threes, one group after another, light first. Button 4 is group 1,
  // medium (3 * 1 + 1). A group with neither of its first two set counts as heavy.
  Choices c{};
  for (std::size_t g = 0; g < 3; ++g)
    c[g] = b[3 * g] ? Weight::Light : b[3 * g + 1] ? Weight::Medium : Weight::Heavy;
  return c;
}

Buttons ButtonsOf(const Choices& c) {
  Buttons b{};
  // The inverse of ChoicesOf: exactly one button is set in each group, at the group's start plus
  // the weight's number.
  for (std::size_t g = 0; g < 3; ++g) b[3 * g + static_cast<std::size_t>(c[g])] = true;
  return b;
}

// ---- The Load ------------------------------------------------------------------------------

void ReadLibrary(Walls& w, const fs::path& projectFolder, const Tell& tell) {
  // Fills library, materials and types anew. A missing or damaged file is told but does not stop
  // the form; found and readWhole record the state for Fit and WriteLibrary.
  w.library = TORVE1::ReadWallLibrary(projectFolder);
  auto show = [&tell](const std::vector<std::string>& lines, const QString& last) {
    QString message;
    for (const std::string& p : lines) message += platform::fromCp1252(p) + QLatin1Char('\r');
    tellOf(tell, {Dialogs::kProgramTitle, message + last, Dialogs::vbExclamation});
  };

  w.materials.clear();
  if (!w.library.materialsRead.found && w.library.materialsRead.ok())
    tellOf(tell, {Dialogs::kProgramTitle, QStringLiteral("No file : Opaque.lib in projects library"), Dialogs::vbOKOnly});
  for (int i = 1; i <= w.library.materialCount && i <= TORVE1::kMaxOpaqueMaterials; ++i) {
    OpaqueMaterial m;
    m.number = TORVE1::WholeOrZero(w.library.materials[i][0]);
    m.name = w.library.materials[i][1];
    // A material without a usable conductivity is kept with 0, which TypeUValue and FitInsulation
    // treat as unknown.
    m.conductivity = w.library.RowConductivity(i).value_or(0);
    w.materials.push_back(m);
  }
  if (!w.library.materialsRead.ok()) show(w.library.materialsRead.problems, QString());

  w.types.clear();
  // Rewriting a file whose lines were partly lost would drop those lines for good, so Fit refuses
  // while this is false.
  w.readWhole = !w.library.WallsLostLines();
  // A read that failed also counts as found. Only a file that is really absent gets the notice
  // below and an empty type list.
  w.found = w.library.wallsRead.found || !w.library.wallsRead.ok();
  if (!w.found) {
    tellOf(tell, {Dialogs::kProgramTitle, QStringLiteral("No file : Walls.lib in projects library"), Dialogs::vbOKOnly});
    return;
  }
  const TORVE1::WallsTable* table = &w.library.walls;
  const int highest = w.library.highestType;
  std::vector<std::string> problems = w.library.WallsLosses();  // a blank line holds nothing to lose
  for (int n = 1; n <= highest; ++n) {
    // Numbers without a name are gaps in the table. They are skipped, so a type's place in w.types
    // may differ from its number; use type.number to get back to the table.
    if (TORVE1::Trim(table->names[n]).empty()) continue;
    WallType type;
    type.number = n;
    type.name = table->names[n];
    type.layerCount = table->layerCounts[n];
    // The table counts layers from 1 while type.layers counts from 0, so table layer k ends up at
    // layers[k - 1].
    for (int k = 1; k <= type.layerCount; ++k) {
      WallLayer layer;
      layer.material = TORVE1::WholeOrZero(table->layers[n][k].material);
      layer.thickness = Shade::ParseDecimal(table->layers[n][k].thickness);
      // The conductivity of the material with that number (the last wins).
      layer.conductivity = w.library.Conductivity(table->layers[n][k].material).value_or(0);
      // With no materials at all every layer would be listed here, which would bury the real
      // cause, so the check is made only when some were read.
      if (layer.conductivity <= 0 && !w.materials.empty())
        problems.push_back("WALLS.LIB type " + std::to_string(n) + " \"" + type.name + "\" layer " +
                           std::to_string(k) + ": material " + std::to_string(layer.material) +
                           " has no conductivity in OPAQUE.LIB");
      type.layers.push_back(layer);
    }
    w.types.push_back(std::move(type));
  }
  if (!problems.empty())
    show(problems, w.readWhole ? QString()
                               : QStringLiteral("WALLS.LIB will not be rewritten by this form until these "
                                                "lines are mended.\r"));
}


// Selects the element whose name contains the given text and, when a type name is given, chooses
// that construction for it. An empty type name means select only, which is how ReadChoices uses
// it. False means that the element or the type was not found, or that the editor would not leave
// the element it was on.
bool SetWall(SurfaceInput::Editor& elements, const std::string& element, const std::string& typeName) {
  const int wanted = elements.ElementContaining(element);
  if (wanted == 0) return false;
  // A click on the entry already selected checks the element and shows it again.
  const bool taken = wanted == elements.Current() ? elements.Click(wanted) : elements.Select(wanted);
  if (!taken) {
    // Refused: the form goes on when the refused element is the one wanted.
    if (!elements.Refused() || elements.Current() != wanted) return false;
    elements.GoOnWithShown();
  }
  // Going on after a refusal may have moved the selection, so it is checked again before a
  // construction is chosen; otherwise the choice could land on another element.
  if (elements.Current() != wanted) return false;
  if (typeName.empty()) return true;
  const int row = elements.MainConstructionRowContaining(typeName);
  if (row < 0) return false;
  elements.ChooseMainConstruction(row);
  return true;
}

Weight WeightOf(const std::string& entry) {
  return entry.find("lett") != std::string::npos     ? Weight::Light
         : entry.find("mellan") != std::string::npos ? Weight::Medium
                                                     : Weight::Heavy;
}

Choices ReadChoices(SurfaceInput::Editor& elements) {
  Choices choices{};
  // One element speaks for its whole group: the first of each list above.
  const char* const read[3] = {"OWleft", "LeftW", "Floor"};
  // When the element cannot be selected the entry is empty, and WeightOf turns an empty entry into
  // Heavy.
  for (std::size_t g = 0; g < 3; ++g)
    choices[g] = WeightOf(SetWall(elements, read[g], {}) ? elements.MainConstructionEntry() : std::string());
  return choices;
}

// Takes over the editor. The callback is set before ReadChoices, since selecting elements may
// already bring up messages, and ShownUValue comes last because it needs both the choices and the
// types.
Walls Read(std::unique_ptr<SurfaceInput::Editor> elements, const fs::path& projectFolder, const Tell& tell) {
  Walls w;
  w.elements = std::move(elements);
  w.elements->SetTell(forward(tell));
  w.choices = ReadChoices(*w.elements);
  ReadLibrary(w, projectFolder, tell);
  w.uValue = ShownUValue(w.types, w.choices[0]);
  return w;
}

Walls Read(const fs::path& caseFolder, const fs::path& projectFolder, const Tell& tell) {
  return Read(std::make_unique<SurfaceInput::Editor>(caseFolder, projectFolder, forward(tell)), projectFolder, tell);
}

QString ShownUValue(std::vector<WallType>& types, Weight outer) {
  const WallType* type = FindType(types, typeName(0, outer));
  const double u = type ? TypeUValue(*type) : 0;
  // Rounded to three decimals, so a computed 0.18975 is shown as 0.190. OK later fits to the text
  // in the box and not to the unrounded value.
  if (u > 0) return QString::fromStdString(Shade::FormatDecimal(vb::Round(u, 3), "0.000", ""));
  return {};
}

std::unique_ptr<SurfaceInput::Editor> ElementsOfCurrentCase(const Tell& tell) {
  return std::make_unique<SurfaceInput::Editor>(SurfaceInput::EditCurrentCaseBesideTheForm(forward(tell)));
}

// ---- OK ----------------------------------------------------------------------------------

std::optional<Fitting> Fit(Walls& w, const QString& uValueText, const Choices& choices, const Tell& tell,
                           Outcome* outcome) {
  // Fits all three outer types to the same U-value, whichever is chosen; choices only decides
  // which type is named first in the gamma check. On success w.types holds the fitted layers and
  // the caller must put fitting.before back if nothing gets written. On refusal w.types is as it
  // was, and the outcome says whether the U box should get the focus.
  Outcome refused;
  const QString checkTitle = Shade::LookupText(111);
  // B.
  if (const QString problem = UValueProblem(uValueText); !problem.isEmpty()) {
    tellOf(tell, {checkTitle, problem, Dialogs::vbExclamation + Dialogs::vbOKOnly});
    refused.focusUValue = true;
    if (outcome) *outcome = refused;
    return std::nullopt;
  }
  if (w.found && !w.readWhole) {
    tellOf(tell, {checkTitle,
                  QStringLiteral("WALLS.LIB of the project could not be read whole; the outer walls are not "
                                 "changed. Mend the lines named when the form opened."),
                  Dialogs::vbExclamation});
    if (outcome) *outcome = refused;
    return std::nullopt;
  }
  const double u = Shade::ParseDecimal(uValueText.toStdString());

  // C. A U-value so small that an insulating layer would outgrow what a
  // layer holds is refused, and the types are left as they were.
  Fitting fitting;
  // Copied before the loop, because FitInsulation changes the types in place.
  fitting.before = w.types;
  const TORVE1::FieldLimits::Range layerRange = TORVE1::FieldLimits::kLayerThicknessMm;
  struct Fitted {
    int type;
    int layer;
    double thickness;
  };
  std::vector<Fitted> fitted;
  for (const char* name : kOuterTypesFitted) {
    WallType* type = FindType(w.types, name);
    if (!type) continue;
    w.insulatingLayer = FitInsulation(*type, u);
    // No insulating layer, or one of unknown material: the type keeps its layers and is not listed
    // as fitted.
    if (w.insulatingLayer == 0) continue;
    const WallLayer& layer = type->layers[static_cast<std::size_t>(w.insulatingLayer - 1)];
    fitted.push_back({type->number, w.insulatingLayer, layer.thickness});
    if (layer.thickness <= layerRange.high) continue;
    // Same sum as in FitInsulation, over the layers that are not insulating, to find the smallest
    // U-value the thickest permitted layer can give.
    double others = kSurfaceResistance;
    for (int k = 1; k <= std::min(type->layerCount, static_cast<int>(type->layers.size())); ++k)
      if (type->layers[k - 1].conductivity > kInsulatingConductivity)
        others += type->layers[k - 1].thickness / (type->layers[k - 1].conductivity * 1000.0);
    // Rounded up to three decimals so that the value told can itself be reached. With others at
    // 0.5, a conductivity of 0.04 and, say, a 1000 mm bound, 1 / 25.5 = 0.0392 becomes 0.040.
    const double lowest = std::ceil(1000.0 / (others + layerRange.high / (layer.conductivity * 1000.0))) / 1000.0;
    const QString message =
        Shade::LookupText(123) + QStringLiteral(": ") + shownOuterType(type->name) +
        QStringLiteral(" would need an insulating layer of ") +
        QString::fromStdString(vb::Format(layer.thickness, "0")) + QStringLiteral(" mm (") +
        QString::fromStdString(TORVE1::RangeNumberText(layerRange.low)) + QStringLiteral(" - ") +
        QString::fromStdString(TORVE1::RangeNumberText(layerRange.high)) +
        QStringLiteral(" mm); the U-value must be at least ") +
        QString::fromStdString(Shade::ToLocalDecimal(vb::Format(lowest, "0.000"))) + QLatin1Char('\r');
    // The message has to be complete before this line: type and layer refer into w.types, which
    // the assignment overwrites. Types fitted in earlier rounds are undone as well.
    w.types = fitting.before;
    tellOf(tell, {checkTitle, message, Dialogs::vbExclamation + Dialogs::vbOKOnly});
    refused.focusUValue = true;
    if (outcome) *outcome = refused;
    return std::nullopt;
  }

  // D. Only the insulating layers fitted change; every other layer and
  // type is written back as it was read.
  fitting.table = std::make_unique<TORVE1::WallsTable>(w.library.walls);
  // Without a library file w.types is empty, so nothing was fitted and there is no gamma to check;
  // the constructions can still be assigned.
  if (w.found) {
    for (const Fitted& f : fitted) {
      if (f.type < 1 || f.type > TORVE1::kMaxWallTypes || f.layer > TORVE1::kMaxWallLayers) continue;
      fitting.table->layers[f.type][f.layer].thickness = vb::Format(f.thickness, "0");
      // Names are matched by substring, so two of them may lead to the same type; its number is
      // listed once.
      if (std::find(fitting.numbers.begin(), fitting.numbers.end(), f.type) == fitting.numbers.end())
        fitting.numbers.push_back(f.type);
    }
    // The fitted types stay thin enough for the wall engine; the chosen
    // one is told first when it is among those that do not.
    std::vector<std::string> order = {typeName(0, choices[0])};
    for (const char* name : kOuterTypesFitted)
      if (order.front() != name) order.push_back(name);
    for (const std::string& name : order) {
      const WallType* type = FindType(w.types, name);
      if (!type || type->number < 1 || type->number > TORVE1::kMaxWallTypes) continue;
      // Gamma is computed from the changed copy, so it judges the wall as it would be written, not
      // as it was read.
      const double gamma = w.library.Gamma(*fitting.table, type->number);
      if (gamma <= TORVE1::FieldLimits::kWallGamma.high) continue;
      const QString message =
          Shade::LookupText(467,
                            "%1: %2 would have a thermal thickness (gamma) of %3, not within 0 - %4, "
                            "which the wall engine cannot compute; a greater U-value is needed")
              .arg(Shade::LookupText(123), shownOuterType(type->name),
                   QString::fromStdString(Shade::ToLocalDecimal(vb::Format(gamma, "0.0"))),
                   QString::fromStdString(TORVE1::RangeNumberText(TORVE1::FieldLimits::kWallGamma.high))) +
          QLatin1Char('\r');
      w.types = fitting.before;
      tellOf(tell, {checkTitle, message, Dialogs::vbExclamation + Dialogs::vbOKOnly});
      refused.focusUValue = true;
      if (outcome) *outcome = refused;
      return std::nullopt;
    }
  }
  return fitting;
}

// Goes on after a failure, so one missing element does not keep the others from their
// construction. The list returned names each pair that failed, such as "OWup - Ytter tung".
QStringList AssignConstructions(SurfaceInput::Editor& elements, const Choices& choices) {
  QStringList notFound;
  const std::vector<const char*> groups[3] = {{std::begin(kOuterElements), std::end(kOuterElements)},
                                              {std::begin(kInnerElements), std::end(kInnerElements)},
                                              {std::begin(kFloorElements), std::end(kFloorElements)}};
  for (int g = 0; g < 3; ++g) {
    const std::string type = typeName(g, choices[static_cast<std::size_t>(g)]);
    for (const char* element : groups[g])
      if (!SetWall(elements, element, type))
        notFound << QString::fromLatin1(element) + QStringLiteral(" - ") + QString::fromStdString(type);
  }
  return notFound;
}

Notice NotFoundNotice(const QStringList& notFound) {
  return {Dialogs::kProgramTitle,
          QStringLiteral("Building element or construction type not found, left as it was:\r") +
              notFound.join(QLatin1Char('\r')),
          Dialogs::vbExclamation};
}

bool WriteLibrary(const Walls& w, const Fitting& fitting, const fs::path& caseFolder, const fs::path& projectFolder,
                  const Tell& tell) {
  // With no library in the project there is nothing to write, and that counts as success.
  if (!w.found) return true;
  std::string error;
  // Only the types in fitting.numbers are handed over for rewriting. On failure the case's copy is
  // left alone, so it does not get ahead of the project's file.
  if (!TORVE1::RewriteWallTypes(w.library, *fitting.table, fitting.numbers, &error)) {
    tellOf(tell, {Dialogs::kProgramTitle, platform::fromCp1252(error), Dialogs::vbExclamation});
    return false;
  }
  TORVE1::StoreResult copied;
  copied.add(TORVE1::CopyFileReplacing(projectFolder / "WALLS.LIB", caseFolder / "walls.lib"));
  // A failed copy is told, but the result stays true because the project's library has been
  // written.
  if (!copied) tellOf(tell, {Dialogs::kProgramTitle, QString::fromStdString(copied.message()), Dialogs::vbExclamation});
  return true;
}

// Runs the whole OK: fit, assign, write the elements, write the library. outcome.done is true only
// when the last step succeeds.
Outcome Apply(Walls& w, const QString& uValueText, const Choices& choices, const fs::path& caseFolder,
              const fs::path& projectFolder, const Tell& tell) {
  Outcome outcome;
  const std::optional<Fitting> fitting = Fit(w, uValueText, choices, tell, &outcome);
  if (!fitting) return outcome;
  // E. The element form loaded anew after an OK of it that refused.
  if (!w.elements) w.elements = std::make_unique<SurfaceInput::Editor>(caseFolder, projectFolder, forward(tell));
  // An editor kept from Read still holds the callback given then, so it gets the present one.
  w.elements->SetTell(forward(tell));
  if (const QStringList notFound = AssignConstructions(*w.elements, choices); !notFound.isEmpty())
    tellOf(tell, NotFoundNotice(notFound));
  const bool written = w.elements->Ok();
  w.elements.reset();  // the element form is unloaded after its OK, written or not
  if (!written) {
    // The element form refused (and said why): nothing is written.
    w.types = fitting->before;
    return outcome;
  }
  // The library is written only now that the elements are, then the case's
  // copy of it.
  outcome.done = WriteLibrary(w, *fitting, caseFolder, projectFolder, tell);
  return outcome;
}

}  // namespace OutWallInput
