// The surface-parameter dialog INside_surfaces: reflectance and emissivity,
// in per cent, of the room's inner surfaces (wall, roof, floor, frame) and
// of the outer surfaces beside the window (wall, frame, niche).
//
// The values are the keys 201..214 of the project's DLLInput.dat
// (foundation/dllinput.h), in the order R_I(0), E_I(0), ..., R_I(3), E_I(3),
// R_O(0), E_O(0), ..., R_O(2), E_O(2). Loading shows each stored value
// rounded down to a whole number (0 for a missing file or key). OK checks
// the boxes in key order (whole numbers without sign; reflectance 0..100,
// emissivity 1..100), stops at the first failure with one message (title
// language text 111) and the focus in that box; when all pass it rewrites
// the project's file through a temporary file (every line with "#" and every
// key outside 201..300 kept in its order, then the fourteen lines of this
// dialog), copies it into the current case folder and unloads. Cancel
// writes nothing.
#pragma once

#include "foundation/loadedform.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class INside_surfaces final : public LoadedForm<INside_surfaces> {
 public:
  std::array<QLineEdit*, 4> R_I{};  // inner reflectance: wall, roof, floor, frame
  std::array<QLineEdit*, 4> E_I{};  // inner emissivity
  std::array<QLineEdit*, 3> R_O{};  // outer reflectance: wall, frame, niche
  std::array<QLineEdit*, 3> E_O{};  // outer emissivity

  QLabel* Elemnt = nullptr;
  QLabel* Inneryta = nullptr;
  QLabel* Ytteryta = nullptr;
  std::array<QLabel*, 2> Refl{};
  std::array<QLabel*, 2> Emm{};
  QLabel* Wall = nullptr;
  QLabel* Rof = nullptr;
  QLabel* Floor = nullptr;
  QLabel* Frame = nullptr;
  QLabel* Nisch = nullptr;

  QPushButton* Ok = nullptr;
  QPushButton* CAncel = nullptr;
  QPushButton* Hjälp = nullptr;     // help topic 12184
  QPushButton* Default = nullptr;
  QPushButton* Ordlista = nullptr;  // glossary, help topic 11999

  static constexpr int kHelpTopic = 12184;
  static constexpr int kGlossaryTopic = 11999;
  static constexpr int kFirstKey = 201;

  void Form_Load();
  void Default_Click();  // 30 and 87 into the boxes; nothing written
  void Hjälp_Click();
  void Ordlista_Click();
  void CAncel_Click();
  // Checks; writes the project's and the case's DLLInput.dat; unloads.
  void Ok_Click();

  // The 14 boxes in key order (201..214).
  std::array<QLineEdit*, 14> BoxesInKeyOrder() const;

 private:
  friend class LoadedForm<INside_surfaces>;
  INside_surfaces();
};
