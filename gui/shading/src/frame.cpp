/*
 * Shows the niche depth g, the frame width h and the U-value of the window frame, and hands
 * changed values on to be written. Loading takes the opening from the element table and the
 * construction from the project's wall library, both kept in members, and fills the boxes from
 * them. OK passes those members together with the typed texts to FrameInput::Apply, which does the
 * checking and writing. The form closes once that has written, or at once when nothing was
 * changed.
 */
#include "shading/frame.h"

#include "foundation/dialogs.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "model/surface.h"
#include "platform/paths.h"
#include "platform/vbnum.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>

namespace {

// The sketch of the niche with the letters g and h, from the installation's
// pictures; none when the file is missing.
QPixmap nicheSketch() {
  QPixmap pixmap;
  if (const auto file = platform::resolve(Shade::ProgramFolder() / "pictures" / "Frame.png"))
    pixmap.load(QString::fromStdString(file->string()));
  return pixmap;
}

}  // namespace

Frame::Frame() {
  setObjectName(QStringLiteral("Frame"));
  auto* layout = new QGridLayout(this);
  for (std::size_t i = 0; i < Label1.size(); ++i) {
    // Only entries 0 (g) and 7 (h) get a label here, and the layout below uses just those two.
    if (i != 0 && i != 7) continue;
    Label1[i] = new QLabel(i == 0 ? QStringLiteral("g") : QStringLiteral("h"), this);
    Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
  }
  // The member is taken by reference so that the new box lands in it. textChanged also fires on
  // setText, not just on typing, so filling a box from code marks the form as changed too.
  auto box = [&](QLineEdit*& member, const char* name) {
    member = new QLineEdit(this);
    member->setObjectName(QString::fromLatin1(name));
    connect(member, &QLineEdit::textChanged, this, [this] { Changed = true; });
  };
  box(box_g, "box_g");
  box(box_h, "box_h");
  box(U_Value, "U_Value");
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(nicheSketch());

  layout->addWidget(Image1, 0, 0, 4, 1);
  layout->addWidget(Label1[0], 0, 1);
  layout->addWidget(box_g, 0, 2);
  layout->addWidget(Label1[7], 1, 1);
  layout->addWidget(box_h, 1, 2);
  layout->addWidget(Label2, 2, 1);
  layout->addWidget(U_Value, 2, 2);

  auto button = [&](QPushButton*& member, const QString& name) {
    member = new QPushButton(this);
    member->setObjectName(name);
  };
  button(bOk, QStringLiteral("bOk"));
  button(bCancel, QStringLiteral("bCancel"));
  button(Command1, QStringLiteral("Command1"));
  button(FormularHjalp, QStringLiteral("Formul\u00e4rHj\u00e4lp"));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {bOk, bCancel, Command1, FormularHjalp}) buttons->addWidget(b);
  layout->addLayout(buttons, 4, 0, 1, 3);
  // The form keeps the size of what it shows.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  bOk->setDefault(true);

  connect(bOk, &QPushButton::clicked, this, [this] { bOk_Click(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancel_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(FormularHjalp, &QPushButton::clicked, this, [this] { FormularHjalp_Click(); });
}

void Frame::applyTexts() {
  Dialogs::SetTitle(*this, Shade::LookupText(20));
  FormularHjalp->setText(Shade::LookupText(13));
  bCancel->setText(Shade::LookupText(42));
  Command1->setText(Shade::LookupText(247));
  bOk->setText(Shade::LookupText(246));
  Label2->setText(Shade::LookupText(123) + QLatin1Char(' ') + Shade::LookupText(644));
  U_Value->setToolTip(Shade::LookupText(645) + QStringLiteral(" 0.10 - 5.80, ") + Shade::LookupText(657));
  // Text 20 is also the window title; the tooltip takes only its first 12 characters for language
  // index 1 and 16 otherwise, so rewording that text moves the cut.
  const int keep = TORVE1::LanguageIndex == 1 ? 12 : 16;
  box_g->setToolTip(Shade::LookupText(20).left(keep) + QStringLiteral("; >= 1"));
  box_h->setToolTip(Shade::LookupText(289) + QStringLiteral(" 1"));
}

void Frame::Form_Load() {
  Shade::RememberFormSize(*this);
  applyTexts();
  Surface& surface = Surface::Load();
  // ReadOpening asks for its values through a function; here they come from the loaded element
  // form, in FrameInput::FromCase from an editor of its own.
  const Shade::FrameSizes opening = FrameInput::ReadOpening([&surface](const char* name, int attribute) {
    return surface.AttributeValue(surface.ElementContaining(name), attribute);
  });
  NicheDepthCm = opening.niche;
  OpeningHeightCm = opening.height;
  SillHeightCm = opening.sill;
  FrameWidthCm = opening.frame;
  OpeningWidthCm = opening.width;
  CentreSpanCm = opening.centreSpan;
  Geometry = FrameInput::GeometryOf(opening);
  LoadFrameConstruction();
  // Needs both the opening and the construction, so it comes after LoadFrameConstruction.
  const FrameInput::Boxes shown = FrameInput::Shown(loaded());
  box_g->setText(shown.g);
  box_h->setText(shown.h);
  if (!shown.u.isEmpty()) U_Value->setText(shown.u);
  // Must stay last: the setText calls above have set the flag, and an untouched form would
  // otherwise rewrite the case on OK.
  Changed = false;
}

void Frame::LoadFrameConstruction() { FrameConstruction = FrameInput::ReadConstruction(TORVE1::ProjectPath); }

FrameInput::Loaded Frame::loaded() const {
  FrameInput::Loaded held;
  // Filled by position, all in centimetres: frame, niche, height, width, centre span, sill. A
  // swapped pair would compile without a word.
  held.opening = {FrameWidthCm, NicheDepthCm, OpeningHeightCm, OpeningWidthCm, CentreSpanCm, SillHeightCm};
  held.geometry = Geometry;
  held.construction = FrameConstruction;
  return held;
}

FrameInput::Boxes Frame::boxes() const { return {box_g->text(), box_h->text(), U_Value->text()}; }

void Frame::bOk_Click() {
  if (Changed) {
    // The case's SURFACE.INP as the element form this form loaded read it:
    // what reading it had to say was shown then.
    const bool read = Surface::IsLoaded();
    const FrameInput::Boxes typed = boxes();
    // Apply unloads the element form, so whether it was loaded is asked before this call. Its
    // inverse tells Apply whether to show the notices of reading.
    const FrameInput::Outcome outcome =
        FrameInput::Apply(loaded(), typed, TORVE1::CasePath, TORVE1::ProjectPath, !read);
    if (outcome.checkFailed) {
      QLineEdit* focus = outcome.focus == FrameInput::Box::G   ? box_g
                         : outcome.focus == FrameInput::Box::U ? U_Value
                                                               : box_h;
      focus->setFocus();
      return;
    }
    // Refused (the element form's check said why): the form stays open.
    if (!outcome.written) return;
    // Reached only after a successful write, so a refused entry leaves the loaded sizes as they
    // were.
    FrameWidthCm = static_cast<float>(vb::Val(typed.h.toStdString()));
    NicheDepthCm = static_cast<float>(vb::Val(typed.g.toStdString()));
  }
  Unload();
}

void Frame::bCancel_Click() { Unload(); }

void Frame::Command1_Click() { modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 11999); }

void Frame::FormularHjalp_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12111);
}

void Frame::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // RestoreFormSize can resize the form and so enter this handler again; the flag stops that
  // recursion. Nothing is restored until a height and a width above 0 have been kept.
  if (resizing_ || Shade::KeptFormHeight <= 0 || Shade::KeptFormWidth <= 0) return;
  resizing_ = true;
  Shade::RestoreFormSize(*this);
  resizing_ = false;
}
