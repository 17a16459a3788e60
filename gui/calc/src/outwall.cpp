/*
 * Runs a dialog that picks one of light, medium or heavy construction in each of three groups and
 * takes a U value for the outer one. The constructor builds the widgets without captions, and
 * Form_Load then fills in the texts and reads the current case into walls_. That reading is the
 * shared state: it sets the radio buttons and the U value, and OK hands it back to
 * OutWallInput::Apply together with what the user picked and typed. The nine buttons are passed to
 * and from OutWallInput purely by position, so their order has to agree in both directions.
 */
#include "calc/outwall.h"

#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "model/surface.h"

#include "platform/cp1252_qt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// The part of a text before its first blank (the whole text without one).
QString beforeBlank(const QString& t) {
  // A text starting with a blank gives an empty result, since the index is then 0 and not
  // negative.
  const qsizetype i = t.indexOf(QLatin1Char(' '));
  return i < 0 ? t : t.left(i);
}
// The part after the first blank; empty without one.
QString afterBlank(const QString& t) {
  // Only the first blank splits: "a b c" gives "b c".
  const qsizetype i = t.indexOf(QLatin1Char(' '));
  return i < 0 ? QString() : t.mid(i + 1);
}

}  // namespace

OutWall::OutWall() {
  FormWidgets::setUpFrame(*this, "OutWall", QString());
  // The group box is the button's parent, and Qt makes radio buttons with the same parent
  // exclusive. That is what allows one choice per frame; parented to the form, all nine would
  // exclude each other.
  auto radio = [this](QRadioButton*& member, const char* name, QGroupBox* group, QLayout* layout) {
    member = new QRadioButton(group);
    member->setObjectName(QString::fromLatin1(name));
    layout->addWidget(member);
  };
  // The returned layout is already installed on the new box, so the rows added to it later appear
  // inside that box.
  auto group = [this](QGroupBox*& member, const char* name) {
    member = new QGroupBox(this);
    member->setObjectName(QString::fromLatin1(name));
    return new QVBoxLayout(member);
  };

  QVBoxLayout* outer = group(Frame1, "Frame1");
  Label2 = new QLabel(Frame1);
  Label2->setObjectName(QStringLiteral("Label2"));
  outer->addWidget(Label2);
  auto* uRow = new QHBoxLayout;
  Label1 = new QLabel(Frame1);
  Label1->setObjectName(QStringLiteral("Label1"));
  mebUval = new QLineEdit(Frame1);
  mebUval->setObjectName(QStringLiteral("mebUval"));
  mebUval->setMaxLength(8);
  mebUval->setMaximumWidth(80);
  uRow->addWidget(Label1);
  uRow->addWidget(mebUval);
  uRow->addStretch();
  outer->addLayout(uRow);
  radio(rbLight[0], "rbLight(0)", Frame1, outer);
  radio(rbmean[3], "rbmean(3)", Frame1, outer);
  radio(rbHeavy[0], "rbHeavy(0)", Frame1, outer);

  QVBoxLayout* inner = group(Frame2, "Frame2");
  radio(rbLight[1], "rbLight(1)", Frame2, inner);
  radio(rbLight[3], "rbLight(3)", Frame2, inner);
  radio(rbHeavy[1], "rbHeavy(1)", Frame2, inner);

  QVBoxLayout* floor = group(Frame3, "Frame3");
  radio(rbLight[4], "rbLight(4)", Frame3, floor);
  radio(rbLight[2], "rbLight(2)", Frame3, floor);
  radio(rbHeavy[2], "rbHeavy(2)", Frame3, floor);

  bOK = FormWidgets::makeButton(*this, "bOK", QString());
  bOK->setDefault(true);
  bCancel = FormWidgets::makeButton(*this, "bCancel", QString());
  Command1 = FormWidgets::makeButton(*this, "Command1", QString());
  FormulärHjälp = FormWidgets::makeButton(*this, "FormulärHjälp", QString());

  auto* layout = new QGridLayout;
  layout->addWidget(Frame1, 0, 0, 1, 3);
  layout->addWidget(Frame2, 1, 0, 1, 3);
  layout->addWidget(Frame3, 2, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {bOK, bCancel, Command1, FormulärHjälp}) buttons->addWidget(b);
  layout->addLayout(buttons, 3, 0, 1, 3);
  setLayout(layout);
  // At 15 twips to the pixel: 6000 / 15 = 400 and 6300 / 15 = 420.
  resize(400, 420);  // 6000 x 6300 twips

  connect(bOK, &QPushButton::clicked, this, [this] { bOk_Click(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { bCancel_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(FormulärHjälp, &QPushButton::clicked, this, [this] { FormulärHjälp_Click(); });
}

// Until a positive height has been kept, a resize passes through without the size being restored.
void OutWall::resizeEvent(QResizeEvent* event) {
  LoadedForm<OutWall>::resizeEvent(event);
  if (Shade::KeptFormHeight > 0) Shade::RestoreFormSize(*this);
}

void OutWall::Form_Load() {
  // 1: size and captions.
  Shade::RememberFormSize(*this);
  Dialogs::SetTitle(*this, Shade::LookupText(120));
  // Text 122 serves twice: its tail, in lower case, ends the three frame titles, and its first
  // word is the caption of the heavy buttons further down.
  const QString construction = afterBlank(Shade::LookupText(122)).toLower();
  Frame1->setTitle(Shade::LookupText(22) + QStringLiteral(" - ") + construction);
  Frame2->setTitle(Shade::LookupText(124) + QStringLiteral(" - ") + construction);
  Frame3->setTitle(Shade::LookupText(452) + QStringLiteral(" - ") + construction);
  Label1->setText(Shade::LookupText(123) + QLatin1Char(' ') + Shade::LookupText(125));
  Label2->setText(QString());
  const QString light = beforeBlank(Shade::LookupText(121));
  const QString medium = beforeBlank(Shade::LookupText(453));
  const QString heavy = beforeBlank(Shade::LookupText(122));
  // The array name does not tell the caption: rbLight 0, 1 and 4 are the light buttons, while
  // rbLight 2 and 3 stand for medium beside rbmean(3).
  for (int i : {0, 1, 4}) rbLight[i]->setText(light);
  rbmean[3]->setText(medium);
  rbLight[3]->setText(medium);
  rbLight[2]->setText(medium);
  for (QRadioButton* b : rbHeavy) b->setText(heavy);
  bOK->setText(Shade::LookupText(246));
  bCancel->setText(Shade::LookupText(42));
  Command1->setText(Shade::LookupText(247));
  FormulärHjälp->setText(Shade::LookupText(13));
  // The range in the tip of text 291: the four characters before the one
  // in front of "W/" give way to the upper limit.
  const QString range = Shade::LookupText(291);
  const qsizetype w = range.indexOf(QStringLiteral("W/"));
  // With "0.1-2.00 W/" w is 9: left(4) keeps "0.1-", mid(8) keeps " W/", and the tip reads
  // "0.1-1.5 W/". Below 5 there are not enough characters to replace, and a missing "W/" gives -1,
  // so both cases show the text unchanged.
  if (w >= 5)
    mebUval->setToolTip(range.left(w - 5) + QStringLiteral("1.5") + range.mid(w - 1) + QLatin1Char('\r'));
  else
    mebUval->setToolTip(range + QLatin1Char('\r'));

  // 2-6: the options from the case's constructions, the libraries and the
  // U value of the chosen outer type.
  walls_ = OutWallInput::Read(OutWallInput::ElementsOfCurrentCase(OutWallInput::Show), TORVE1::ProjectPath,
                              OutWallInput::Show);
  const OutWallInput::Buttons buttons = OutWallInput::ButtonsOf(walls_.choices);
  // Frame by frame, each as light, medium, heavy. The positions must match the flags of ButtonsOf
  // and the list in choices(); a swapped pair would select the wrong construction without any
  // error.
  QRadioButton* const order[9] = {rbLight[0], rbmean[3], rbHeavy[0], rbLight[1], rbLight[3],
                                  rbHeavy[1], rbLight[4], rbLight[2], rbHeavy[2]};
  // Only set flags are applied, as checking a button clears the others in its frame. A frame with
  // no flag set gets no selection here.
  for (std::size_t k = 0; k < 9; ++k)
    if (buttons[k]) order[k]->setChecked(true);
  mebUval->setText(walls_.uValue);
}

// Reads the buttons as they stand now, in the same order as the table in Form_Load; change the two
// together.
OutWallInput::Choices OutWall::choices() const {
  return OutWallInput::ChoicesOf({rbLight[0]->isChecked(), rbmean[3]->isChecked(), rbHeavy[0]->isChecked(),
                                  rbLight[1]->isChecked(), rbLight[3]->isChecked(), rbHeavy[1]->isChecked(),
                                  rbLight[4]->isChecked(), rbLight[2]->isChecked(), rbHeavy[2]->isChecked()});
}

bool OutWall::ValueOk(const QString& t) const { return OutWallInput::ValueOk(t); }

// Reads the case's elements only when walls_ holds none and keeps them there, so later calls work
// on the same table. Both names are converted to code page 1252 before they are passed on.
bool OutWall::SetWall(const QString& element, const QString& typeName) {
  if (!walls_.elements) walls_.elements = OutWallInput::ElementsOfCurrentCase(OutWallInput::Show);
  return OutWallInput::SetWall(*walls_.elements, platform::toCp1252(element), platform::toCp1252(typeName));
}

void OutWall::bOk_Click() {
  // The case is written from the form's own reading: an element form
  // loaded since would hold a table older than what OK writes.
  if (Surface::IsLoaded()) Surface::Unload();
  // Apply receives the U value as typed, not as a number, and its outcome decides separately about
  // the focus and about closing.
  const OutWallInput::Outcome outcome = OutWallInput::Apply(walls_, mebUval->text(), choices(), TORVE1::CasePath,
                                                            TORVE1::ProjectPath, OutWallInput::Show);
  // Focus moves only while the form is visible; when the outcome is not done, the form stays open
  // with its entries for another try.
  if (outcome.focusUValue && isVisible()) mebUval->setFocus();
  if (outcome.done) Unload();
}

// Closes without calling Apply, so the picked buttons and the typed U value are dropped.
void OutWall::bCancel_Click() { Unload(); }

// Differs from the other help button only in the topic number; language and window name are the
// same.
void OutWall::Command1_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 11999);
}

void OutWall::FormulärHjälp_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12113);
}
