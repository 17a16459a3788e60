// pmvmap's modal dialogs: the diagram parameters, the own scale levels, the
// own colour and gray scales, Customize and About. Each control carries the
// number of its old dialog template as its objectName ("1020", "1"), so
// code and tests find it by that number.
#pragma once

#include "pmvmap/app/program.h"

#include "maps/qt_canvas.h"

#include <QDialog>
#include <QPoint>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;

namespace pmvapp {

// A dialog placed by the program's rule and remembering where the user put it.
class PlacedDialog : public QDialog {
 public:
  PlacedDialog(Program& program, QWidget* parent, bool storesRect = true);

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  Program& program_;

 private:
  bool storesRect_;
  bool placed_ = false;
  bool movedByUser_ = false;
  QPoint placedAt_;
};

// Finds a control by its number.
using maps::control;

// DiagramDlg: the parameters of the next map.
class DiagramDialog final : public PlacedDialog {
 public:
  DiagramDialog(Program& program, QWidget* parent);
  // The Show button: accepts unless nothing changed while a diagram is
  // open; lays out and allocates the grid.
  void show_clicked();
  // The radio button of a diagram kind under the map orientation.
  static int kind_of_button(int buttonId, bool rotated);
  static int button_of_kind(int kind, bool rotated);
  // The text of a value control for a scroll-bar field (index 0..11).
  QString value_text(int field) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void scrolled(int field, int value);
  void show_color_scale_name();
  void restore();

  pmv::DiagramParameters opening_;
  int openingChoice_ = 1;
  bool openingOwnLevels_ = false;
  std::array<QScrollBar*, pmv::kScrollFieldCount> bars_{};
  std::array<QLabel*, pmv::kScrollFieldCount> texts_{};
  QSpinBox* scale_ = nullptr;
  QLabel* scaleName_ = nullptr;
};

// OwnLevelDlg: the own scale minima and steps.
class OwnLevelDialog final : public PlacedDialog {
 public:
  OwnLevelDialog(Program& program, QWidget* parent);
  void reset();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  int& value(int row);
  std::array<int, 6> opening_{};
  std::array<QScrollBar*, 6> bars_{};
  std::array<QLabel*, 6> texts_{};
};

// OwnColorDlg and OwnGrayDlg: the ten colours of an own scale.
class OwnScaleDialog final : public PlacedDialog {
 public:
  enum class Kind { Color, Gray };
  OwnScaleDialog(Program& program, QWidget* parent, Kind kind);
  void select_level(int level);
  void set_default();
  void reset();
  // The Color button: the colour picker from the selected level's colour.
  void pick_colour();
  // The value controls (red, green, blue; or the gray) changed by the user.
  void component_changed(int which, int value);
  int selected_level() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<pmv::Colour, 10>& scale();
  int& selected();
  void load_controls();
  void paint_level(int level);

  Kind kind_;
  std::array<pmv::Colour, 10> opening_{};
  bool ready_ = false;
  bool loading_ = false;
  std::array<QRadioButton*, 10> buttons_{};
  std::array<QLabel*, 10> swatches_{};
  std::array<QSpinBox*, 3> components_{};
};

// CustomDlg: ask before exit, restore the workspace at start.
class CustomizeDialog final : public PlacedDialog {
 public:
  CustomizeDialog(Program& program, QWidget* parent);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool openingAlert_, openingRestore_;
};

// AboutDlg.
class AboutDialog final : public PlacedDialog {
 public:
  AboutDialog(Program& program, QWidget* parent);
};

// The level radio buttons and swatches of the scale dialogs, level 1..10.
inline constexpr std::array<int, 10> kLevelButtonIds{1078, 1077, 1076, 1075, 1074, 1073, 1072, 1071, 1070, 1009};
inline constexpr std::array<int, 10> kLevelSwatchIds{1426, 1427, 1428, 1429, 1430, 1431, 1432, 1433, 1434, 1425};

}  // namespace pmvapp
