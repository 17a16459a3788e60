// The window-layer dialog AddGaGl of the window-type form: one pane (glass
// and reversed-coating flag) with the gas gap on its outer side, written
// straight into Wind_Types::Grid1 and Wind_Types::PaneCount. It writes no
// file; the window-type form stores the type afterwards.
//
// How the window-type form opens it (every opening starts from a freshly
// loaded dialog, whose Form_Load sets the captions and fills the lists):
//   AddGaGl& d = AddGaGl::Load();
//   d.SetModeCaption(TORVE1::GetText(TORVE1::LanguageIndex, 147));  // 147 add, 152 insert, 153 edit
//   d.SetGapEnabled(Wind_Types::PaneCount > 0);   // add: gap only after a first pane
//   // edit: d.Combo1->setCurrentIndex(...), d.Check1->setChecked(...),
//   //       d.Combo2->setEditText(...), d.Text1->setText(...)
//   Wind_Types::LayerPositionCode = 101 + 2 * Wind_Types::PaneCount;
//   AddGaGl::ShowDialog();
// Instead of SetModeCaption a caller may set PendingCaption before the dialog
// is loaded; Form_Load takes it (and empties it). The mode is the caption:
// text 147 add, 152 insert, 153 edit; any other caption writes nothing.
//
// Grid rows: pane k in row 2k-1 (column 0 number, 1 glass, 4 "Yes"/"No"),
// the gap behind pane k in row 2k (column 2 gas, 3 width in mm). The width is
// written with the user's separator (TORVE1::SetGridCellLocal); names are
// written unchanged, so a "." or "," in a glass or gas name survives.
//
// Checks on OK, one message for all (title text 147): unless the layer code
// is 101 or 301 (a first pane, no gap) the width must be a number from 0.1 to
// 1000 mm, typed with a point or with the user's separator, and a gas must
// be given (a typed name must be one word: GasNameProblem, model/gases.h)
// and be a gas of the gas list, compared as the engines compare names (the
// gap then names it as the list spells it);
// a glass must be chosen; at most one switchable glass (data type
// 5), only as pane 1 (texts 434, 435).
#pragma once

#include "foundation/loadedform.h"

#include <QString>

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class AddGaGl final : public LoadedForm<AddGaGl> {
 public:
  QComboBox* Combo1 = nullptr;  // glass list (a choice from the list only)
  QComboBox* Combo2 = nullptr;  // gas list, also takes typed text
  QLineEdit* Text1 = nullptr;   // gap width, mm
  QCheckBox* Check1 = nullptr;  // reversed coating
  QLabel* Label1 = nullptr;     // glass label (text 132)
  QLabel* Label2 = nullptr;     // gas label (text 148)
  QLabel* Label3 = nullptr;     // width label (text 133 + "(mm)")
  QLabel* Label5 = nullptr;     // beside Check1
  QPushButton* Command1 = nullptr;  // OK
  QPushButton* Command2 = nullptr;  // Cancel

  // Caption to take at the next load (then emptied).
  static inline QString PendingCaption;

  // Captions, lists (FillLists), box unticked.
  void Form_Load();

  // The mode caption (147, 152 or 153) given by the window-type form.
  void SetModeCaption(const QString& caption);
  // Enables or disables the gas list, the width box and their labels.
  void SetGapEnabled(bool enabled);

  // Glass names of Glasstp.INP (first field of each four-line record) and
  // gas names of Gastp.INP, in file order.
  void FillLists();
  // Label5 follows the box: visible "(Reversed coating) " when ticked,
  // empty and hidden otherwise.
  void Check1_Click();

  // OK: CheckInput; when it passes, the write of the mode, then unload.
  void Command1_Click();
  void Command2_Click();  // Cancel: unloads, writes nothing

  bool CheckInput();
  // 0 no objection, 1 a second switchable glass, 2 a switchable glass out
  // of place (not pane 1, or a pane in front of one).
  int CheckSmartGlass();

 private:
  friend class LoadedForm<AddGaGl>;
  AddGaGl();
  enum class Mode { None, Add, Insert, Edit };
  Mode mode() const;
  // Data type (field 4) of the first glass of that exact name in the list
  // read by FillLists; 0 when the name is not there.
  int glassDataType(const QString& name) const;
  // The item of the gas list the engines would take for the name (compared
  // as they compare names, TORVE2::LibraryNameKey); -1 for none.
  int libraryGas(const QString& name) const;
  std::vector<std::pair<QString, int>> glassTypes_;
};
