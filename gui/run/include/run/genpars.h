// The general-parameter form GenPars ("General Parameters"): the case's
// GENPARS.INP (foundation/casefiles.h), from which the DAT4.DAT writer makes
// the thermal-load engine's general input.
//
// Seven lines: IR radiation "Y"/"N", ground reflectivity (%), soil
// resistance (m2K/W), exterior film coefficient, interior film coefficient
// ("-1" when calculated), loops of the first day, interior coefficient
// calculated "Y"/"N".
//
// Its work on plain values, for callers that need no form, is
// run/genparsinput.h. Driven by code as well as by the user, shown or hidden
// alike:
//   GenPars& g = GenPars::Load();   // boxes hold the case's values
//   g.Reflect->setText("35");
//   g.Command1_Click();             // checks, writes GENPARS.INP, unloads
// A failed check shows one message listing every failing box (title
// "MESSAGE"), writes nothing and leaves the form loaded. A successful write
// marks VAK of the case to run again.
//
// Numbers are typed with a point; a comma fails the number test, so the
// file always holds points.
#pragma once

#include "foundation/casefiles.h"
#include "foundation/loadedform.h"
#include "run/genparsinput.h"

#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class GenPars final : public LoadedForm<GenPars> {
 public:
  std::array<QRadioButton*, 2> Option1{};  // (0) "Yes", (1) "No": external IR radiation
  QLineEdit* Reflect = nullptr;            // ground reflectivity, %
  QLineEdit* RSoil = nullptr;              // soil resistance, m2K/W
  QLineEdit* Exter = nullptr;              // exterior convective film coefficient, W/m2K
  QRadioButton* Option2 = nullptr;         // "Calculate": interior coefficient calculated
  QRadioButton* Option3 = nullptr;         // "Set": interior coefficient typed
  QLineEdit* Inter = nullptr;              // interior convective film coefficient ("-1" calculated)
  QLineEdit* Loops = nullptr;              // loops of the first day
  QPushButton* Command1 = nullptr;         // "&OK"
  QPushButton* Command2 = nullptr;         // "&Cancel"
  QPushButton* Command3 = nullptr;         // "&Help", disabled

  // The boxes' texts when the form is first built.
  static constexpr const char* kDefaultReflect = "20";
  static constexpr const char* kDefaultRSoil = "1.87";
  static constexpr const char* kDefaultExter = "15.0";
  static constexpr const char* kDefaultInter = "-1";
  static constexpr const char* kDefaultLoops = "20";
  // Exterior coefficient put in by "Yes" (convective only) and "No" (with
  // the radiative part).
  static constexpr const char* kExterWithIr = "11.0";
  static constexpr const char* kExterWithoutIr = "15.0";

  // Defaults, then the case's GENPARS.INP; clears the changed flag.
  void Form_Load();

  // OK: when ValidateInput passes, writes the file and unloads.
  void Command1_Click();
  // Cancel: asks to save when something changed.
  void Command2_Click();
  // Esc and the title bar's close act as Cancel, so changes are not lost
  // without the question.
  void reject() override { Command2_Click(); }
  void Command3_Click() {}

  // Choosing "Yes" (0) or "No" (1); by the user or by code (setChecked).
  void Option1_Click(int index);
  void Option2_Click();  // "Calculate"
  void Option3_Click();  // "Set"

  // What the boxes and options hold.
  GenParsInput::Values CurrentValues() const;
  // Checks the five boxes (GenParsInput::Check); one message for all
  // failures, focus on the first.
  bool ValidateInput();
  // Writes GENPARS.INP and marks VAK. False, after a message naming the
  // file, when it cannot be written.
  bool WriteGenParsInp();

  bool Changed() const { return changed_; }
  // The box texts as the file reader's no-file defaults take them.
  TORVE1::GenParsBoxTexts BoxTexts() const;
  // What could not be read of GENPARS.INP at load.
  const TORVE1::FileReadResult& LoadResult() const { return loadResult_; }

 private:
  friend class LoadedForm<GenPars>;
  GenPars();
  bool eventFilter(QObject* watched, QEvent* event) override;

  bool changed_ = false;
  TORVE1::FileReadResult loadResult_;
};
