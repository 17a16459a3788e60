// luxmap's modal dialogs: the parameters of the next diagram (idd_caseparam),
// the own scale values (idd_ownscl) and the own colour and black-and-white
// scales (idd_owncol, idd_ownbw) with their preview window. Each control
// carries the number of its old dialog template as its objectName, so code
// and tests find it by that number. Every change is stored at once.
#pragma once

#include "luxmap/app/program.h"
#include "maps/bmp.h"

#include "maps/qt_canvas.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;

namespace luxapp {

// Finds a control by its number.
using maps::control;

// idd_caseparam.
class ParameterDialog final : public QDialog {
 public:
  ParameterDialog(Program& program, QWidget* parent);
  // The side a radio button stands for under the orientation, and back.
  static int side_of_button(int buttonId, bool rotated);
  static int button_of_side(int side, bool rotated);
  // The labels' texts.
  QString label_text(int id) const;

 private:
  void changed(int id);
  Program& program_;
};

// idd_ownscl.
class OwnScaleDialog final : public QDialog {
 public:
  OwnScaleDialog(Program& program, QWidget* parent);
  static QString lux_text(int value);  // "100 lux", "200 000 lux"
  void reject() override;

 private:
  void changed(int id, int position);
  Program& program_;
  std::array<int, 3> remembered_{};
};

// The preview of the ten levels beside a colour dialog (window 20).
class ScalePreview final : public QWidget {
 public:
  explicit ScalePreview(Program& program, QWidget* parent);
  // Redraws the boxes of levels first..last from level_colors.
  void draw(int first, int last);
  const maps::RgbImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Program& program_;
  maps::RgbImage image_;
};

// idd_owncol and idd_ownbw.
class OwnColorDialog final : public QDialog {
 public:
  enum class Kind { Color, Gray };
  OwnColorDialog(Program& program, QWidget* parent, Kind kind);
  ~OwnColorDialog() override;
  void select_level(int radioId);
  void component_changed(int id, int value);
  void reset();
  void set_default();
  ScalePreview& preview() { return *preview_; }
  void reject() override;

 private:
  void load_level();
  int& level();
  Program& program_;
  Kind kind_;
  std::array<std::array<std::int32_t, 3>, lux::kLevels> savedColors_{};
  std::array<std::int32_t, lux::kLevels> savedGrays_{};
  ScalePreview* preview_ = nullptr;
  bool loading_ = false;
};

// The radio buttons of the levels 1..10 of each colour dialog.
inline constexpr std::array<int, 10> kColorLevelIds{1078, 1077, 1076, 1075, 1074, 1073, 1072, 1071, 1070, 1009};
inline constexpr std::array<int, 10> kGrayLevelIds{1096, 1095, 1094, 1093, 1092, 1091, 1090, 1089, 1088, 1087};

}  // namespace luxapp
