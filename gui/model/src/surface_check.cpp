// The element check of the form Surface: tests the controls as they stand
// and reports every failure in one message box.
#include "model/surface.h"

#include "foundation/dialogs.h"
#include "foundation/fieldlimits.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <cmath>

namespace {

// Collects the messages of failed tests and the control of the first one.
class Findings {
 public:
  void fail(const QString& message, QWidget* focus) {
    text_ += message + QLatin1Char('\r');
    note(focus);
  }
  // Makes `focus` the target when no earlier test has named one.
  void note(QWidget* focus) {
    if (!first_) first_ = focus;
  }
  bool empty() const { return text_.isEmpty(); }
  const QString& text() const { return text_; }
  QWidget* first() const { return first_; }

 private:
  QString text_;
  QWidget* first_ = nullptr;
};

// A box's text as it is stored: with the comma setting a typed comma counts
// as the point the files hold.
std::string trimmedText(const QLineEdit* box) {
  const std::string text = TORVE1::Trim(platform::toCp1252(box->text()));
  return TORVE1::DecimalFlag == 1 ? Shade::ToPointDecimal(text) : text;
}
std::string trimmedText(const QLabel* label) { return TORVE1::Trim(platform::toCp1252(label->text())); }

// The value of a text: its longest leading number read with a point, in
// single precision; 0 when there is none.
// single precision; 0 when there is none or it is beyond every range.
float valueOf(const std::string& text) {
  const double v = TORVE1::SafeVal(text).value_or(0.0);
  return std::isfinite(v) && std::fabs(v) < 1e30 ? static_cast<float>(v) : 0.0f;
}

// The forms' number test (digits, points, signs and the capital E), and the
// text one number as a whole: "1-2" would read as 1.
bool inRange(const std::string& text, float low, float high) {
  if (!TORVE1::IsNumericText(text) || !TORVE1::IsPlainNumber(text) || !TORVE1::SafeVal(text)) return false;
  const float v = valueOf(text);
  return v >= low && v <= high;
}

// A bound as a single turns into text: whole numbers without decimals, a
// leading zero before a fraction, the user's decimal separator.
QString boundText(float value) {
  std::string text = vb::NumberText(value);
  if (text.rfind(".", 0) == 0) text.insert(0, "0");
  if (text.rfind("-.", 0) == 0) text.insert(1, "0");
  return platform::fromCp1252(Shade::ToLocalDecimal(text));
}

QString rangeMessage(const char* head, float low, float high) {
  return QString::fromUtf8(head) + boundText(low) + QStringLiteral(" - ") + boundText(high) + QStringLiteral(")");
}

namespace Limits = TORVE1::FieldLimits;
constexpr float kMinHoleSide = 0.01f;  // m, the least hole side and frame around a hole

}  // namespace

bool Surface::CheckElement() {
  Findings found;
  auto range = [&found](const std::string& text, Limits::Range r, const char* head, QWidget* focus) {
    const auto low = static_cast<float>(r.low), high = static_cast<float>(r.high);
    const bool ok = inRange(text, low, high);
    if (!ok) found.fail(rangeMessage(head, low, high), focus);
    return ok;
  };
  auto box = [&](QLineEdit* b, Limits::Range r, const char* head) { return range(trimmedText(b), r, head, b); };
  auto holeBox = [&](QLineEdit* b, const char* head) {
    return box(b, {kMinHoleSide, Limits::kDimension.high}, head);
  };

  // Geometry, while an element is current.
  bool volumesPassed = false;
  bool placePassed = false;
  if (Frame3D1->isEnabledTo(this)) {
    placePassed = box(Zenith, Limits::kZenith, "Zenith måste vara ett värde (");
    placePassed = box(Azimuth, Limits::kAzimuth, "Azimuth måste vara ett värde (") && placePassed;
    placePassed = box(X, Limits::kCorner, "X måste vara ett värde(") && placePassed;
    placePassed = box(Y, Limits::kCorner, "Y måste vara ett värde (") && placePassed;
    placePassed = box(Z, Limits::kCorner, "Z måste vara ett värde (") && placePassed;
    const bool frontOk = range(trimmedText(Label43), Limits::kFrontVolume, "Fram måste vara ett värde (", front);
    const bool backOk = range(trimmedText(Label44), Limits::kBackVolume, "Bak måste vara ett värde (", back);
    volumesPassed = frontOk && backOk;
  }

  // The shading screen (entry 1 of M_Wall) hangs outdoors, and never as the
  // rectangle with a hole.
  const bool screen = M_Wall->currentIndex() == 1;
  const float frontCode = valueOf(trimmedText(Label43));
  const float backCode = valueOf(trimmedText(Label44));
  if (screen && Shape->currentIndex() == 2) {
    found.fail(QString::fromUtf8("Skugg skärm kan inte vara av typ 3 "), M_Wall);
  } else if (volumesPassed && screen) {
    if (frontCode == backCode && !(frontCode == 0 && backCode == 0))
      found.fail(QString::fromUtf8("Fram och bak för skugg skärm kan bara vara ute "), front);
    else if ((frontCode == 0) != (backCode == 0))
      found.fail(QString::fromUtf8("Skugg skärm är inte tillåten mellan ute och inne "), front);
  } else if (volumesPassed && frontCode == backCode) {
    found.note(front);
  }

  // Dimensions by shape.
  bool sizePassed = true;
  const auto dimensionHigh = static_cast<float>(Limits::kDimension.high);
  auto positiveStrict = [&](QLineEdit* b, const char* head) {
    const std::string text = trimmedText(b);
    if (!(TORVE1::IsPlainNumber(text) && valueOf(text) > 0 && valueOf(text) <= dimensionHigh)) {
      found.fail(rangeMessage(head, 0, dimensionHigh), b);
      sizePassed = false;
    }
  };
  const float a = valueOf(trimmedText(A)), b = valueOf(trimmedText(B)), c = valueOf(trimmedText(C));
  const float d = valueOf(trimmedText(D)), e = valueOf(trimmedText(E)), f = valueOf(trimmedText(F));
  switch (Shape->currentIndex()) {
    case 0:
      positiveStrict(A, "A must be a value (");
      positiveStrict(B, "B must be a value (");
      break;
    case 1:
      positiveStrict(A, "A must be a value (");
      positiveStrict(C, "C must be a value (");
      break;
    case 2: {
      positiveStrict(A, "A must be a value (");
      positiveStrict(B, "B must be a value (");
      sizePassed = holeBox(C, "C must be a value (") && sizePassed;
      sizePassed = holeBox(D, "D must be a value (") && sizePassed;
      // The hole (C x D at E, F) keeps a frame of at least 0.01 m.
      const float bLessFrame = b - kMinHoleSide;
      const float aLessFrame = a - kMinHoleSide;
      if (!(bLessFrame >= e)) found.fail(QStringLiteral("B - E must be >= ") + boundText(kMinHoleSide), E);
      if (!(c < e)) found.fail(QStringLiteral("C must be < E "), C);
      if (!(aLessFrame >= f)) found.fail(QStringLiteral("A - F must be >= ") + boundText(kMinHoleSide), F);
      if (!(d < f)) found.fail(QStringLiteral("D must be < F "), D);
      break;
    }
    case 3:
      positiveStrict(A, "A must be a value (");
      positiveStrict(C, "C must be a value (");
      positiveStrict(E, "E must be a value (");
      break;
    case 4:
      positiveStrict(A, "A must be a value (");
      positiveStrict(B, "B must be a value (");
      positiveStrict(E, "E must be a value (");
      if (!(e < f)) found.fail(QStringLiteral("F - E must be > ") + boundText(0), E);
      break;
    default: break;
  }

  // VASP writes every corner in feet into a field of F7.2: the whole
  // element, not only its first corner, must lie within the range.
  if (placePassed && sizePassed) {
    const std::string problem = Limits::CornerProblem(Limits::ElementCorners(
        Shape->currentIndex(), valueOf(trimmedText(Zenith)), valueOf(trimmedText(Azimuth)),
        {valueOf(trimmedText(X)), valueOf(trimmedText(Y)), valueOf(trimmedText(Z))}, {a, b, c, d, e, f}));
    // Named, as other forms place elements through this check.
    if (!problem.empty())
      found.fail(Shade::LookupText(1150, "The element %1 reaches outside the room's range: %2")
                     .arg(current_ > 0 ? platform::fromCp1252(ElementName(current_)) : QString(),
                          platform::fromCp1252(Shade::ToLocalDecimal(problem))),
                 X);
  }

  // Opaque main area.
  if (MainWallFrame->isEnabledTo(this)) {
    if (M_Wall->currentIndex() <= 0) {
      found.fail(QStringLiteral("A wall (main) must be selected"), M_Wall);
    } else {
      box(M_AbsF, Limits::kPercent, "Absorptance must be a value (");
      box(M_AbsB, Limits::kPercent, "Absorptance must be a value (");
      if (screen && valueOf(trimmedText(M_AbsF)) + valueOf(trimmedText(M_AbsB)) > 100)
        found.fail(QStringLiteral("Absorptance + transmittance > ") + boundText(100), M_AbsB);
      box(M_EmmF, Limits::kPercent, "Emittance must be a value (");
      box(M_EmmB, Limits::kBackEmittance, "Emittance must be a value (");
    }
  }

  // The hole of a rectangle with a hole.
  if (HoleWallFrame->isEnabledTo(this)) {
    if (H_Wall->currentIndex() <= 0) {
      found.fail(QStringLiteral("A wall (hole) must be selected"), H_Wall);
    } else {
      box(H_AbsF, Limits::kPercent, "Absorptance must be a value (");
      box(H_AbsB, Limits::kPercent, "Absorptance must be a value (");
      box(H_EmmF, Limits::kPercent, "Emittance must be a value (");
      box(H_EmmB, Limits::kBackEmittance, "Emittance must be a value (");
    }
    if (MainWinFrame->isEnabledTo(this) && M_Wind->currentIndex() <= 0)
      found.fail(QStringLiteral("A  window (main) must be selected"), M_Wind);
    if (HoleWinFrame->isEnabledTo(this) && H_Wind->currentIndex() <= 0)
      found.fail(QStringLiteral("A  window (hole) must be selected"), H_Wind);
  }

  if (found.empty()) return true;
  // Values nobody has changed since they were read are the element file's:
  // the message says which element of it.
  QString text = found.text();
  if (!changed_ && current_ >= 1 && current_ <= SurfList->count())
    text += Shade::LookupText(1177, "(element %1 as SURFACE.INP holds it)").arg(entryName(current_ - 1));
  Dialogs::MsgBox(text, Dialogs::vbExclamation, QString::fromLatin1(kCheckTitle));
  if (isVisible() && found.first()) {
    found.first()->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(found.first())) line->selectAll();
  }
  return false;
}
