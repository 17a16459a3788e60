// The element check of the form Surface: tests the controls as they stand
// (through the check it shares with SurfaceInput) and reports every failure
// in one message box.
#include "model/surface.h"
#include "model/surfaceinput.h"

#include "foundation/dialogs.h"
#include "platform/cp1252_qt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <array>

namespace {

std::string text(const QLineEdit* box) { return platform::toCp1252(box->text()); }
std::string text(const QLabel* label) { return platform::toCp1252(label->text()); }

}  // namespace

// Copies the controls into a plain view and leaves all testing to SurfaceInput::Check. A pass
// returns true without a word; a failure shows one message and puts the focus on the first control
// at fault.
bool Surface::CheckElement() {
  SurfaceInput::ElementView view;
  // isEnabledTo leaves the form's own state out, so a section counts as on even while the whole
  // form is disabled.
  view.geometry = Frame3D1->isEnabledTo(this);
  view.shape = Shape->currentIndex();
  view.zenith = text(Zenith);
  view.azimuth = text(Azimuth);
  view.x = text(X);
  view.y = text(Y);
  view.z = text(Z);
  view.frontCode = text(Label43);
  view.backCode = text(Label44);
  // The check finds the dimensions by index, A at 0 to F at 5, so this order is fixed.
  const std::array<QLineEdit*, 6> dims = {A, B, C, D, E, F};
  for (std::size_t i = 0; i < 6; ++i) view.dims[i] = text(dims[i]);
  view.mainWallSection = MainWallFrame->isEnabledTo(this);
  view.mainWindowSection = MainWinFrame->isEnabledTo(this);
  view.holeWallSection = HoleWallFrame->isEnabledTo(this);
  view.holeWindowSection = HoleWinFrame->isEnabledTo(this);
  view.mainWallRow = M_Wall->currentIndex();
  view.mainWindowRow = M_Wind->currentIndex();
  view.holeWallRow = H_Wall->currentIndex();
  view.holeWindowRow = H_Wind->currentIndex();
  view.mainFaces = {text(M_AbsF), text(M_AbsB), text(M_EmmF), text(M_EmmB)};
  view.holeFaces = {text(H_AbsF), text(H_AbsB), text(H_EmmF), text(H_EmmB)};
  // Elements count from 1; with 0 none is current and the name stays empty.
  if (current_ > 0) view.name = ElementName(current_);

  const SurfaceInput::CheckResult result = SurfaceInput::Check(view);
  if (result.passed()) return true;
  // Values nobody has changed since they were read are the element file's:
  // the message says which element of it.
  const bool asRead = !changed_ && current_ >= 1 && current_ <= SurfList->count();
  Dialogs::MsgBox(SurfaceInput::CheckMessage(result, asRead ? std::optional<QString>(entryName(current_ - 1))
                                                            : std::nullopt),
                  Dialogs::vbExclamation, QString::fromLatin1(kCheckTitle));
  // Indexed by the numeric value of the check's Field, so this order must follow that enum; slot 0
  // means no control.
  QWidget* const fields[] = {nullptr, Zenith, Azimuth, X, Y, Z, front, back, A, B, C, D, E, F,
                             M_Wall, M_AbsF, M_AbsB, M_EmmF, M_EmmB, H_Wall, H_AbsF, H_AbsB, H_EmmF, H_EmmB,
                             M_Wind, H_Wind};
  QWidget* first = fields[static_cast<int>(result.first)];
  // The combo boxes among the fields only take the focus, as they have no line of text to select
  // here.
  if (isVisible() && first) {
    first->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(first)) line->selectAll();
  }
  return false;
}
