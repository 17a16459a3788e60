// The kilolux and W/m2 boxes of the two threshold forms (solar control and
// smart window) and their shared check. Thresholds are typed in kilolux and
// stored in W/m2 as kilolux times 10.
#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace ThresholdBoxes {

// The highest threshold the forms accept, in kilolux (1500 W/m2).
inline constexpr int kMaximumKilolux = 150;

// A box of up to four digits followed by the unit "kLux" (the old mask
// "9999 kLux"); the unit is a label beside it.
QLineEdit* makeKiloluxBox(QDialog& form, const char* name);
// The grey box of the W/m2 value (mask "99999 W/m2"), filled by the form.
QLineEdit* makeWattBox(QDialog& form, const char* name);
// The box followed by its unit label in one row.
QHBoxLayout* withUnit(QLineEdit* box, QLabel* unit);

// True when the text is not empty and holds only the digits 0 to 9.
bool DigitsOnly(const QString& text);

// The W/m2 text of a kilolux text: the number times 10 (Val of the text).
QString WattText(const QString& kiloluxText);

// The least threshold of the solar-control form, in kilolux: the engines
// read a threshold of 0 as none, and a control without a schedule and
// without a threshold stops VAK.
inline constexpr int kLeastSolarControlKilolux = 1;

// The check of a kilolux box: language text 437 and a carriage return when
// it is empty or holds anything but digits; language text 424, two blanks,
// the least value and a carriage return when the digits are below
// `lowestKilolux`; language text 438, two blanks and 150 when the number is
// above 150. Empty when the box is fine.
QString Problems(const QString& kiloluxText, int lowestKilolux = 0);

}  // namespace ThresholdBoxes
