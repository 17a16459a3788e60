// Small helpers the source files of the detailed-calculation form share:
// language texts, the boxes' texts and numbers, print colours and formats.
#pragma once

#include "calc/fdetailed.h"
#include "foundation/formprint.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/vbnum.h"
#include "run/calcresults.h"
#include "run/hvaccal.h"

#include <QColor>
#include <QEvent>
#include <QObject>
#include <QLineEdit>
#include <QString>

#include <functional>
#include <string>
#include <utility>

namespace DetailedForm {

using Shade::TextColumns;

inline std::string ansi(const QLineEdit* box) { return box->text().toStdString(); }
inline bool empty(const QLineEdit* box) { return box->text().trimmed().isEmpty(); }
// The leading number of a text with a point as separator (a comma ends it).
inline double plainNumber(const QString& value) {
  return TORVE1::SafeVal(TORVE1::Trim(value.toStdString())).value_or(0.0);
}
inline double typedNumber(const QLineEdit* box) { return Shade::ParseDecimal(ansi(box)); }
// The calendar's ranges of the set points and internal loads the run writes
// into it (supply temperatures are written as both set points).
constexpr double kMaxSupplyC = EngineInput::kHvacValueLimits[2].high;
constexpr double kMaxRoomLoadW = EngineInput::kHvacValueLimits[5].high;

// A number in the user's separator, general form. A single-precision value
// (the case's kind-21 line is read into singles) shows its own 7 significant
// digits, so 16.66 read back shows "16.66", not the double's 16.6599998474121.
inline QString localNumber(double value) {
  return QString::fromStdString(vb::NumberText(value, TORVE1::SystemDecimalSeparator()));
}
inline QString localNumber(float value) {
  return QString::fromStdString(vb::NumberText(value, TORVE1::SystemDecimalSeparator()));
}

using FormPrint::kPaperBox;
using FormPrint::kRestoredBox;
using FormPrint::kScreenBox;
inline void setBackground(QWidget* box, const QColor& colour) { FormPrint::SetBoxBackground(*box, colour); }

// A value through a format pattern in the system's number format; trailing
// blanks of the pattern kept.
inline QString formatted(double value, const char* pattern) {
  return QString::fromStdString(vb::Format(value, pattern, TORVE1::SystemDecimalSeparator()));
}

// Runs a handler whenever a control takes the focus.
class FocusHandler final : public QObject {
 public:
  FocusHandler(QObject* parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) handler_();
    return false;
  }

 private:
  std::function<void()> handler_;
};

}  // namespace DetailedForm
