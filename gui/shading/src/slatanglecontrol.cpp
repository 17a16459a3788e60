/*
 * Builds the widgets of an on/off group with three angle boxes and keeps them in step with a
 * control file in which a blind position may have a record of kind 3. The presence of that record
 * is the on state: reading it selects the first option, writing either replaces it or deletes it.
 * File access goes through one helper that shows a failure in a message box. The group must be
 * built before captions are set or angles read or written, because those methods use the stored
 * widget pointers without a test.
 */
#include "shading/slatanglecontrol.h"

#include "foundation/controlfiles.h"
#include "foundation/dialogs.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <string>

namespace {

// The record of a venetian blind (kind 3) in a position.
Shade::BlindControl controlRecord(int position) {
  Shade::BlindControl record;
  record.position = std::to_string(position);
  // A string, not the literal: g++ 12 takes the literal's assignment for an
  // overlapping copy here (-Wrestrict).
  record.kind = std::string("3");
  return record;
}

// Runs one operation on the control file; a failure is reported.
bool runControl(int mode, Shade::BlindControl& record, bool& found) {
  std::string error;
  if (Shade::BlindControlRecord(mode, record, found, &error)) return true;
  Dialogs::MsgBox(platform::fromCp1252(error), Dialogs::vbExclamation, Shade::LookupText(27));
  return false;
}

void dropRecord(int position) {
  Shade::BlindControl record = controlRecord(position);
  bool found = false;
  runControl(Shade::BlindControlDelete, record, found);
}

}  // namespace

void SlatAngleControl::buildSlatControl(QGroupBox* frame, const Captions& captions, int boxWidth) {
  for (int i = 0; i < 2; ++i) {
    auto* option = new QRadioButton(i == 0 ? captions.on : captions.off, frame);
    option->setObjectName(QStringLiteral("Option1(%1)").arg(i));
    // A switch emits toggled twice, once for the button going off and once for the one going on;
    // the test on the argument lets only the chosen one act. With frame as context the connection
    // ends when the frame is destroyed.
    QObject::connect(option, &QRadioButton::toggled, frame, [this, i](bool on) {
      if (on) Option1_Click(i);
    });
    Option1[static_cast<std::size_t>(i)] = option;
  }
  auto edit = [frame, boxWidth](const char* name) {
    auto* e = new QLineEdit(frame);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(boxWidth);
    return e;
  };
  auto label = [frame](const char* name, const QString& caption) {
    auto* l = new QLabel(caption, frame);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  T_SOA = label("T_SOA", captions.offset);
  SOA = edit("SOA");
  T_MSA = label("T_MSA", captions.largest);
  MSA = edit("MSA");
  T_MISA = label("T_MISA", captions.smallest);
  MISA = edit("MISA");
  // These two angles stay hidden, here and in Option1_Click, but their texts are still filled from
  // the record and written back to it.
  for (QWidget* w : std::initializer_list<QWidget*>{T_MSA, MSA, T_MISA, MISA}) w->hide();
}

void SlatAngleControl::setSlatControlCaptions(QGroupBox* frame) {
  frame->setTitle(Shade::LookupText(617));
  Option1[0]->setText(Shade::LookupText(447).mid(1, 2));
  Option1[1]->setText(Shade::LookupText(446).mid(1, 3));
  T_SOA->setText(Shade::LookupText(618));
  T_MSA->setText(Shade::LookupText(619));
  T_MISA->setText(Shade::LookupText(620));
}

void SlatAngleControl::Option1_Click(int index) {
  const bool on = index == 0;
  T_SOA->setVisible(on);
  SOA->setVisible(on);
  for (QWidget* w : std::initializer_list<QWidget*>{T_MSA, MSA, T_MISA, MISA}) w->hide();
}

// On is the fallback: while neither button is checked, this returns true.
bool SlatAngleControl::SlatControlOn() const { return !Option1[1]->isChecked(); }

void SlatAngleControl::readSlatControl(int position) {
  Shade::BlindControl record = controlRecord(position);
  bool found = false;
  runControl(Shade::BlindControlRead, record, found);
  if (found) {
    SOA->setText(platform::fromCp1252(record.offsetAngle));
    MSA->setText(platform::fromCp1252(record.largestAngle));
    MISA->setText(platform::fromCp1252(record.smallestAngle));
  } else {
    SOA->setText(QStringLiteral("0"));
    MSA->setText(QStringLiteral("90"));
    MISA->setText(QStringLiteral("-90"));
  }
  // The state follows found alone, not the result of the call: without a found record the boxes
  // get 0, 90 and -90 and the off option is chosen.
  const int option = found ? 0 : 1;
  Option1[static_cast<std::size_t>(option)]->setChecked(true);
  // setChecked emits nothing when the button was already checked, so the visibility is set
  // directly as well; running it twice gives the same result.
  Option1_Click(option);
}

void SlatAngleControl::writeSlatControl(int position, std::initializer_list<int> dropsWhenOn,
                                        std::initializer_list<int> dropsWhenOff) {
  // Off is stored as the absence of a record, so the position's own record goes, then those of
  // dropsWhenOff. When on, the record is written first and the positions in dropsWhenOn are
  // cleared after it. The angle texts are stored as typed, with no range check here.
  if (!SlatControlOn()) {
    dropRecord(position);
    for (int other : dropsWhenOff) dropRecord(other);
    return;
  }
  Shade::BlindControl record = controlRecord(position);
  record.offsetAngle = platform::toCp1252(SOA->text());
  record.largestAngle = platform::toCp1252(MSA->text());
  record.smallestAngle = platform::toCp1252(MISA->text());
  bool found = false;
  runControl(Shade::BlindControlReplace, record, found);
  for (int other : dropsWhenOn) dropRecord(other);
}

void SlatAngleControl::removeSlatControl(int position) { dropRecord(position); }
