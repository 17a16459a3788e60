// The boundary-condition dialog Insident_angle: sun height, direct solar
// irradiance, outdoor and indoor temperatures and convective coefficients of
// the U and the g/Tsol cases, and the gap-convection correlation, under
// which the window-property calculation works.
//
// The values are the keys 1..6, 23..26 and 101 of the project's DLLInput.dat
// (foundation/dllinput.h). Loading reads them (a missing file or key shows
// 0); Save checks the boxes in order, stops at the first that fails with one
// message (title language text 111) and the focus in that box; when all
// pass it rewrites the project's file through a temporary file (every line
// with "#" and every key outside 1..200 kept in its order, then the eleven
// lines of this dialog), copies it into the current case folder and unloads.
// Cancel writes nothing.
//
// The main window's entry (StartForm::m_UgTvalues_Click) writes a file of
// defaults when the project has none, before it opens the dialog.
//
// Numbers: the coefficients are typed with the user's decimal separator
// (Shade::CheckNumberText); the file always gets a point.
#pragma once

#include "foundation/loadedform.h"

#include <QString>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Insident_angle final : public LoadedForm<Insident_angle> {
 public:
  QLineEdit* SunHeight = nullptr;           // key 1, degrees
  QLineEdit* W_DIrect_Solar_Irr = nullptr;  // key 2, W/m2
  QLineEdit* W_Outdoortemp = nullptr;       // key 3, U case
  QLineEdit* W_Indoortemp = nullptr;        // key 4
  QLineEdit* W_OutdoorconvCoeff = nullptr;  // key 5
  QLineEdit* W_IndoorconvCoeff = nullptr;   // key 6
  QLineEdit* S_Outdoortemp = nullptr;       // key 23, g/Tsol case
  QLineEdit* S_Indoortemp = nullptr;        // key 24
  QLineEdit* S_OutdoorconvCoeff = nullptr;  // key 25
  QLineEdit* S_IndoorconvCoeff = nullptr;   // key 26
  QComboBox* Comb_GapConvCorr = nullptr;    // key 101: index of the entry (-1 none)

  QLabel* Sun_Height = nullptr;
  QLabel* Direct_Solar_Irr = nullptr;
  QLabel* Outdoor_temp = nullptr;
  QLabel* Indoor_temp = nullptr;
  QLabel* Outdoor_convcoeff = nullptr;
  QLabel* Indoor_convcoeff = nullptr;
  QLabel* T_GapConvCorr = nullptr;
  QLabel* Label1 = nullptr;  // "U"
  QLabel* Label2 = nullptr;  // "g/Tsol"

  QPushButton* Command1 = nullptr;  // "Default"
  QPushButton* Command2 = nullptr;  // glossary, help topic 11999
  QPushButton* Help = nullptr;      // help topic 12183
  QPushButton* Cancel = nullptr;
  QPushButton* Save = nullptr;

  static constexpr int kHelpTopic = 12183;
  static constexpr int kGlossaryTopic = 11999;

  void Form_Load();
  void Command1_Click();  // defaults into the boxes; nothing written
  void Command2_Click();
  void Help_Click();
  void Cancel_Click();
  // Checks; writes the project's and the case's DLLInput.dat; unloads.
  void Save_Click();

  // The index the list stands for: the entry whose text is the list's text,
  // -1 when the text is no entry.
  int GapCorrelationIndex() const;

 private:
  friend class LoadedForm<Insident_angle>;
  Insident_angle();
};
