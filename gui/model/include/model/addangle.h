// The angle-row dialog AddAngle of the glass-type dialog: takes the
// transmittance and the front and back reflectance (percent) of one angle
// row of an angle-table glass and writes them into Glass_types' angle grid,
// appending a row, inserting one before the grid's current row or replacing
// the current row's values. The angle column follows from the row count and
// is rewritten after every change. Nothing reaches the glass table before
// the glass dialog stores the glass.
//
// The opener (Glass_types) loads the dialog, sets Mode and the caption
// (text 83 add, 90 insert, 92 edit), fills or empties the boxes and shows
// it modally; it does not open it to add or insert into a full grid.
#pragma once

#include "foundation/loadedform.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class AddAngle final : public LoadedForm<AddAngle> {
 public:
  QLineEdit* transm = nullptr;  // transmittance, %
  QLineEdit* Absf = nullptr;    // front reflectance, %
  QLineEdit* Absb = nullptr;    // back reflectance, %
  QLabel* Label1 = nullptr;     // captions of the three boxes
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;     // "%" units of the three boxes
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QPushButton* OK = nullptr;        // check and accept (Enter)
  QPushButton* Command2 = nullptr;  // Cancel (Esc)
  QPushButton* Command3 = nullptr;  // hidden and disabled

  enum class RowMode { Add, Insert, Edit };
  RowMode Mode = RowMode::Add;

  void Form_Load();

  // Same character test as Glass_types::ValueOkGlass.
  static bool ValueOkAng(const QString& text);
  // One message listing every failed check (title text 80); the focus goes
  // to the box of the last failure. True when every check passes.
  bool CheckAngleInput();

  // OK: check, write the row by Mode into the glass dialog's grid, refill the
  // angle column and unload. Stays open when the check fails.
  void OK_Click();
  // Cancel: unload; nothing changes.
  void Command2_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class LoadedForm<AddAngle>;
  AddAngle();
};
