// What the outer-wall form OutWall does, as plain procedures on a case and
// its project: the reading of its Load (the three groups' constructions
// through the element form's work, WALLS.LIB and OPAQUE.LIB) and the work
// of its OK (the check of the U value, the fitting of the outer types'
// insulating layers, the rewrite of WALLS.LIB, the constructions given to
// the room's ten elements, the element form's OK, the case's copy of the
// library). The form and the g-value form, which holds the wall fixed while
// it is open, share them; nothing here needs a form.
//
// The messages the form shows come as notices, in the form's order; the
// element form's work is a SurfaceInput::Editor (its messages as the
// element form shows them, a refusal once).
#pragma once

#include "foundation/walllibrary.h"
#include "model/surfaceinput.h"

#include <QString>
#include <QStringList>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OutWallInput {

// ---- The tables --------------------------------------------------------------------
struct WallLayer {
  int material = 0;         // OPAQUE.LIB material number
  double thickness = 0;     // millimetres
  double conductivity = 0;  // W/mK; 0 when no material has the number
};
struct WallType {
  int number = 0;
  std::string name;  // Windows-1252, as in the file
  int layerCount = 0;
  std::vector<WallLayer> layers;  // layers[0..layerCount-1] are layers 1..layerCount
};
struct OpaqueMaterial {
  int number = 0;
  std::string name;
  double conductivity = 0;
};

inline constexpr double kMaxUValue = 1.5;
// The wall engine's response to the daily swing comes out as no number
// for some insulating layers metres thick (U-values of 0.005 to 0.023
// with the delivered walls); twice the worst is still below any wall
// that is built.
inline constexpr double kMinUValue = 0.05;
inline constexpr double kInsulatingConductivity = 0.048;
inline constexpr double kSurfaceResistance = 0.17;

// 1 / (0.17 + sum of the layers' resistances); 0 when a layer's
// conductivity is 0 (its material unknown).
double TypeUValue(const WallType& type);
// Fits the type's last insulating layer to `uValue`; returns the index
// (1..) of the fitted layer, 0 when the type has none or its conductivity
// is unknown (the type is then left as it was).
int FitInsulation(WallType& type, double uValue);
// The first type whose name contains the word (exact case); nullptr if none.
WallType* FindType(std::vector<WallType>& types, const std::string& word);

// ---- Messages ------------------------------------------------------------------------
// A message box the form would show, as it would show it.
struct Notice {
  QString title;
  QString text;
  int style = 0;
  bool operator==(const Notice&) const = default;
};
using Tell = std::function<void(const Notice&)>;
// Shows a notice as the form shows its message boxes.
void Show(const Notice& notice);

// ---- The choices -----------------------------------------------------------------------
enum class Weight { Light, Medium, Heavy };
// The outer wall, the inner walls, the floor and ceiling.
using Choices = std::array<Weight, 3>;
// The form's nine option buttons in the order rbLight[0], rbmean[3],
// rbHeavy[0] (outer wall), rbLight[1], rbLight[3], rbHeavy[1] (inner
// walls), rbLight[4], rbLight[2], rbHeavy[2] (floor and ceiling).
using Buttons = std::array<bool, 9>;
// As OK reads the buttons: light when its button is on, else medium when
// its button is on, else heavy.
Choices ChoicesOf(const Buttons& buttons);
Buttons ButtonsOf(const Choices& choices);

// ---- The form's Load ---------------------------------------------------------------------
// What the form holds from its Load to its OK.
struct Walls {
  // The element form's work as the Load left it ("Floor" current); none
  // once its OK has run (a later OK starts again from the case's file).
  std::unique_ptr<SurfaceInput::Editor> elements;
  TORVE1::WallLibrary library;  // WALLS.LIB and OPAQUE.LIB as read
  std::vector<OpaqueMaterial> materials;  // OPAQUE.LIB in file order
  std::vector<WallType> types;            // WALLS.LIB in type-number order
  bool readWhole = true;  // false when WALLS.LIB lost entries on reading
  bool found = false;     // WALLS.LIB is there
  // The groups' constructions as the case's "OWleft", "LeftW" and "Floor"
  // have them ("lett" light, "mellan" medium, anything else heavy).
  Choices choices{Weight::Heavy, Weight::Heavy, Weight::Heavy};
  // The U value of the chosen outer type as the form shows it, three
  // decimals with the system's separator; empty when it is unknown.
  QString uValue;
  // Index (1..) of the insulating layer of the type fitted last; 0 when it had none.
  int insulatingLayer = 0;
};
// The Load on `elements`, an editor on the case: the three elements
// selected in turn and their constructions read, then the project's
// libraries (what they lack or could not give is told).
Walls Read(std::unique_ptr<SurfaceInput::Editor> elements, const std::filesystem::path& projectFolder,
           const Tell& tell);
// The same on an editor of `caseFolder` made here (its reading told too).
Walls Read(const std::filesystem::path& caseFolder, const std::filesystem::path& projectFolder, const Tell& tell);
// The Load's two parts: the constructions of "OWleft", "LeftW" and
// "Floor" through the element form's work, and the libraries into `walls`.
Choices ReadChoices(SurfaceInput::Editor& elements);
// The weight an entry of the construction combo names.
Weight WeightOf(const std::string& entry);
void ReadLibrary(Walls& walls, const std::filesystem::path& projectFolder, const Tell& tell);
// The U value shown for the outer type of weight `outer`.
QString ShownUValue(std::vector<WallType>& types, Weight outer);

// The element form's part: makes the first element whose list entry
// contains `element` current, as a click on it does, and chooses the first
// construction entry containing `typeName` (none for an empty name). False,
// with nothing chosen, when either is not found or the check refuses.
bool SetWall(SurfaceInput::Editor& elements, const std::string& element, const std::string& typeName);

// ---- The form's OK -------------------------------------------------------------------------
// A plain unsigned decimal number in the separator of TORVE1::DecimalFlag
// ("," for 1, "." otherwise): not empty, not the separator alone, only
// digits and separators (several separators pass).
bool ValueOk(const QString& text);
// The message (title language text 111) of the check of the U value;
// empty when it passes (0.05 <= U <= 1.5).
QString UValueProblem(const QString& text);

struct Outcome {
  bool done = false;         // everything written: the form closes
  bool focusUValue = false;  // refused for the U value: its box takes the focus
};
// OK's parts. Fit: the check of the U value, the fitting of the outer
// types and the check of their thermal thickness; the table to write, or
// nothing (told, the types as they were, `outcome` saying why) when a
// check refuses.
struct Fitting {
  std::unique_ptr<TORVE1::WallsTable> table;  // WALLS.LIB with the fitted layers
  std::vector<int> numbers;                   // the types fitted
  std::vector<WallType> before;               // the types as they were
};
std::optional<Fitting> Fit(Walls& walls, const QString& uValueText, const Choices& choices, const Tell& tell,
                           Outcome* outcome);
// The ten elements given their group's type; the "element - type" of each
// that could not be (refused, or no such element or type).
QStringList AssignConstructions(SurfaceInput::Editor& elements, const Choices& choices);
Notice NotFoundNotice(const QStringList& notFound);
// WALLS.LIB rewritten with the fitted types, then copied into the case as
// walls.lib. False (told) when the library was not written.
bool WriteLibrary(const Walls& walls, const Fitting& fitting, const std::filesystem::path& caseFolder,
                  const std::filesystem::path& projectFolder, const Tell& tell);
// OK on the U text typed and the groups' choices: the check, the fitting,
// the ten elements' constructions, the element form's OK, WALLS.LIB and the
// case's walls.lib. Nothing is written when a check refuses (the types are
// left as they were); a refusal of the element form's OK also drops the
// editor, as the element form is unloaded then.
Outcome Apply(Walls& walls, const QString& uValueText, const Choices& choices,
              const std::filesystem::path& caseFolder, const std::filesystem::path& projectFolder,
              const Tell& tell);

// An editor on the current case (TORVE1::CasePath, libraries of
// TORVE1::ProjectPath) for the form's Load, its notices told as they come.
// With an element form loaded, what reading the file has to say was shown
// when that form loaded and is not told again. The loaded form itself is
// left alone: whoever writes the case drops it first.
std::unique_ptr<SurfaceInput::Editor> ElementsOfCurrentCase(const Tell& tell);

}  // namespace OutWallInput
