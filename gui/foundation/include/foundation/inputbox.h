// The shared input box: asks for one short text, optionally a number within
// a range, in a small modal dialog sized to the prompt and the allowed
// length.
//
// TORVE1::ShowInputBox loads the dialog InpBox, sets the shared range values
// below, shows it through the dialog seam and returns InputResult: the text
// as typed on OK, an empty text on Cancel. With the range check, OK refuses
// a text that is not a number or lies outside InputMin..InputMax and keeps
// the dialog open.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace TORVE1 {

inline bool InputRangeCheck = false;
inline float InputMin = 0.0f;
inline float InputMax = 0.0f;
inline QString InputResult;

QString ShowInputBox(const QString& prompt, const QString& defaultText, const QString& title, int maxLength,
                     bool rangeCheck, float min, float max, bool password);

// The input box for a text the caller checks: OK runs `check` on the text as
// typed; a message it returns is shown and the box stays open on the text,
// an empty one lets OK close it. Cancel answers an empty text, as above.
using InputCheck = std::function<QString(const QString&)>;
QString ShowCheckedInputBox(const QString& prompt, const QString& defaultText, const QString& title, int maxLength,
                            const InputCheck& check);

}  // namespace TORVE1

class InpBox : public QDialog {
 public:
  explicit InpBox(QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* Text1;
  QPushButton* Command1;  // OK, the default button
  QPushButton* Command2;  // Cancel, also Esc

  // OK: checks the range when asked, then the caller's check; refuses with
  // a message and keeps the dialog open, or stores the text in InputResult
  // and closes.
  void Command1_Click();
  // The caller's check of ShowCheckedInputBox (none: every text passes).
  TORVE1::InputCheck check;
  // Cancel: empty InputResult and close.
  void Command2_Click();

  // Esc and closing the window count as Cancel.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
};
