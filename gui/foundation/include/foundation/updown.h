// The up-down control of the forms: two small arrow buttons that step a
// whole number held by a buddy control (a label or a box) beside them.
//
// The control keeps no value of its own: each step reads the buddy's text
// as it stands (its leading whole number, 0 when there is none), so a
// caption that code has set is stepped from where it stands. The number is
// brought within Min..Max, Increment is added (up) or taken off (down), the
// result is kept within Min..Max and written back, and then `changed` runs,
// as the buddy's change event would. A step that changes nothing (at an end
// of the range) writes nothing and runs nothing.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

class UpDown final : public QWidget {
 public:
  UpDown(QWidget* parent, QLabel& buddy);
  UpDown(QWidget* parent, QLineEdit& buddy);

  int Min = 0;
  int Max = 100;
  int Increment = 1;
  // Runs after a step has written a new number into the buddy.
  std::function<void()> changed;

  void StepUp() { step(+1); }
  void StepDown() { step(-1); }

  QToolButton* UpButton = nullptr;
  QToolButton* DownButton = nullptr;

 private:
  UpDown(QWidget* parent, std::function<QString()> read, std::function<void(const QString&)> write);
  void step(int direction);

  std::function<QString()> read_;
  std::function<void(const QString&)> write_;
};
