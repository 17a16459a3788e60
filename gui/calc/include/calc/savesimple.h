// The export dialog SaveSimple of the g-value form: a tick box for each
// monthly series of ShadeDefs::MonthlyGTResults and the write, mark-all
// and Cancel buttons.
//
// Shown: ticks 0 and 4 (shading device, g and T), 8 and 9 (window), 2 and
// 6 (window with shading), in two columns of three rows, g on the left and
// T on the right with a "(%)" after each T box; the four dimensioning boxes
// 1, 3, 5, 7 and their labels stay hidden. Every box starts unticked; its
// caption is the series' column title (the old-model titles while the
// g-value form has the old embrasure model chosen).
//
// Write (Command1_Click) asks for the file in the save dialog (text files
// first, overwrite prompt); Cancel there ends it silently with the ticks
// kept. The g-value form's WriteToFile writes the file; then language text
// 196, a blank and the file name are shown titled 197 and the dialog
// unloads. A file that cannot be written is reported, naming it and the
// reason, and the dialog stays open; no half-written file is left.
//
// Mark all (Command3_Click) ticks the six shown boxes when its caption reads
// "markera alla" or "mark all" (letter case ignored) and turns the caption
// into text 366; reading "avmarkera alla" or "unmark all" it clears them and
// turns the caption into text 365; any other caption does nothing.
#pragma once

#include "foundation/loadedform.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

class SaveSimple final : public LoadedForm<SaveSimple> {
 public:
  std::array<QCheckBox*, 10> Check1{};
  std::array<QLabel*, 3> Percent{};  // the "(%)" after the T boxes
  QPushButton* Command1 = nullptr;   // write
  QPushButton* Command2 = nullptr;   // Cancel
  QPushButton* Command3 = nullptr;   // mark all / unmark all

  void Form_Load();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();

  // The state of the ten boxes.
  std::array<bool, 10> Ticked() const;

 private:
  friend class LoadedForm<SaveSimple>;
  SaveSimple();
};
