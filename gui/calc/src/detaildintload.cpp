// The internal-load guide of the detailed calculation.
#include "calc/fdetailed.h"
#include "fdetailed_helpers.h"

#include "calc/calcrun.h"
#include "calc/designsummary.h"
#include "calc/tarlo_corvane.h"
#include "climate/controls.h"
#include "climate/site.h"
#include "climate/smartcontrol.h"
#include "climate/solarcontrol.h"
#include "foundation/casekey.h"
#include "calc/savedetailed.h"
#include "chart/chartcontrol.h"
#include "foundation/casestore.h"
#include "foundation/controlfiles.h"
#include "foundation/dialogs.h"
#include "foundation/elementfile.h"
#include "foundation/formprint.h"
#include "foundation/formwidgets.h"
#include "foundation/shadedefs.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/updown.h"
#include "model/surface.h"
#include "model/windtypes.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"
#include "run/calcsupport.h"
#include "run/genpars.h"
#include "run/hvaccal.h"
#include "run/runstatus.h"
#include "run/thermload.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fs = std::filesystem;
using namespace DetailedForm;

// ---- The internal-load guide ----------------------------------------------------

DetaildIntLoad::DetaildIntLoad() {
  FormWidgets::setUpFrame(*this, "DetaildIntLoad", QStringLiteral("Guide för internlast"));
  auto* layout = new QGridLayout;
  int row = 0;
  auto caption = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  // The member pointer is passed by reference, so one call creates the box and stores it in the
  // class. A display box is read-only and also refuses the focus, so that tabbing goes from input
  // to input and skips the calculated figures.
  auto box = [this](QLineEdit*& member, const char* name, bool display) {
    member = new QLineEdit(this);
    member->setObjectName(QString::fromLatin1(name));
    member->setReadOnly(display);
    member->setAlignment(Qt::AlignRight);
    member->setFixedWidth(twipsToPixels(1440));
    if (display) {
      member->setFocusPolicy(Qt::NoFocus);
      FormPrint::SetBoxBackground(*member, kRestoredBox);
    }
    return member;
  };
  // Builds one whole row: caption, count with its up-down control, and the calculated load. The
  // display pointer is passed by value, so that box must exist before this is called. The row
  // number moves on with the last widget; raising it earlier would split the row.
  auto count = [&](QLineEdit*& member, const char* name, UpDown*& upDown, const char* upDownName, QLineEdit* display,
                   const char* captionName, const QString& captionText) {
    layout->addWidget(caption(captionName, captionText), row, 0);
    auto* input = new QHBoxLayout;
    input->setSpacing(0);
    input->addWidget(box(member, name, false));
    member->setFixedWidth(twipsToPixels(900));
    upDown = new UpDown(this, *member);
    upDown->setObjectName(QString::fromLatin1(upDownName));
    upDown->setFixedSize(twipsToPixels(240), twipsToPixels(300));
    upDown->Min = 0;
    upDown->Max = 100;
    upDown->Increment = 1;
    input->addWidget(upDown);
    input->addStretch();
    layout->addLayout(input, row, 1);
    layout->addWidget(display, row++, 2);
  };
  // These four are created ahead of the rows that place them, because count() takes the display
  // box as a finished pointer. Moving a call below its row would put an unset pointer into the
  // layout.
  box(mebPeopleWattpm2, "mebPeopleWattpm2", true);
  box(mebComputerWattpm2, "mebComputerWattpm2", true);
  box(mebLightingWattpm2, "mebLightingWattpm2", true);
  box(mebSumWattpm2, "mebSumWattpm2", true);
  count(tbPeople, "tbPeople", UpDownPeople, "UpDownPeople", mebPeopleWattpm2, "Label1",
        QStringLiteral("Antal personer i rummet"));
  count(tbComputers, "tbComputers", UpDownComputers, "UpDownComputers", mebComputerWattpm2, "Label2",
        QStringLiteral("Antal datorer i rummet"));
  layout->addWidget(caption("Label3", QStringLiteral("Belysning")), row, 0);
  cbxLighting = new QComboBox(this);
  cbxLighting->setObjectName(QStringLiteral("cbxLighting"));
  // The list must be editable before the handlers below are attached: a QComboBox has a line edit
  // only while it is editable, and lineEdit() returns null otherwise. Typed text is undone again
  // by the textEdited handler, and NoInsert keeps Enter from adding it as a new entry.
  cbxLighting->setEditable(true);
  cbxLighting->setInsertPolicy(QComboBox::NoInsert);
  cbxLighting->setCompleter(nullptr);
  cbxLighting->addItems({QStringLiteral("Standard kontor"), QStringLiteral("Energisnålt kontor")});
  layout->addWidget(cbxLighting, row, 1);
  layout->addWidget(mebLightingWattpm2, row++, 2);
  layout->addWidget(caption("Label4", QStringLiteral("Extra")), row, 0);
  {
    auto* extra = new QHBoxLayout;
    extra->setSpacing(4);
    extra->addWidget(box(mebExtraWattpm2, "mebExtraWattpm2", false));
    mebExtraWattpm2->setFixedWidth(twipsToPixels(900));
    // Four characters at most, for instance "12.5". The unit is therefore kept in a label of its
    // own, and Form_Load has to cut it from the stored text before filling the box.
    mebExtraWattpm2->setMaxLength(4);
    extra->addWidget(caption("mebExtraWattpm2Unit", QStringLiteral("W/m2")));
    extra->addStretch();
    layout->addLayout(extra, row++, 1);
  }
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line, row++, 0, 1, 3);
  layout->addWidget(caption("Label5", QStringLiteral("Summa")), row, 0);
  layout->addWidget(mebSumWattpm2, row++, 2);
  cbOK = FormWidgets::makeButton(*this, "cbOK", QStringLiteral("OK"));
  cbOK->setDefault(true);
  cbCancel = FormWidgets::makeButton(*this, "cbCancel", QStringLiteral("Avbryt"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cbOK);
  buttons->addWidget(cbCancel);
  auto* outer = new QVBoxLayout;
  outer->addLayout(layout);
  outer->addSpacing(6);
  outer->addLayout(buttons);
  FormWidgets::finishLayout(*this, outer);
  // Set before the signals are connected, so that no calculation starts from a half-built form.
  // Form_Load replaces both values with those of the case, where 1 is again the default.
  tbPeople->setText(QStringLiteral("1"));
  tbComputers->setText(QStringLiteral("1"));
  connect(cbOK, &QPushButton::clicked, this, [this] { cbOk_Click(); });
  connect(cbCancel, &QPushButton::clicked, this, [this] { cbCancel_Click(); });
  // Any change of the counts (typing, the up-down controls, the loading)
  // and of the extra load recomputes the loads.
  for (QLineEdit* input : {tbPeople, tbComputers, mebExtraWattpm2})
    connect(input, &QLineEdit::textChanged, this, [this] {
      if (!loading_) UpdateLoads();
    });
  connect(mebExtraWattpm2, &QLineEdit::editingFinished, this, [this] { UpdateLoads(); });
  // The lighting list is locked: only its entries can be chosen.
  connect(cbxLighting, &QComboBox::currentIndexChanged, this, [this] {
    if (!loading_) UpdateLoads();
    ShadeDefs::ComboTextGuard = cbxLighting->currentText();
  });
  // ComboTextGuard is one global text that the supply-air lists of the detailed form use too. It
  // has to be taken again when this list gets the focus; otherwise typing here could restore an
  // entry of another list.
  auto* focus = new FocusHandler(cbxLighting, [this] { ShadeDefs::ComboTextGuard = cbxLighting->currentText(); });
  cbxLighting->installEventFilter(focus);
  cbxLighting->lineEdit()->installEventFilter(focus);
  // textEdited is raised by typing and not by setEditText, so putting the guarded text back does
  // not call this handler again.
  connect(cbxLighting->lineEdit(), &QLineEdit::textEdited, this, [this] {
    if (cbxLighting->currentText() != ShadeDefs::ComboTextGuard) cbxLighting->setEditText(ShadeDefs::ComboTextGuard);
  });
}

// The kept size is shared between forms. Until loaded_ is set it may still be the size of another
// form, and restoring it would give this window the wrong measures.
void DetaildIntLoad::resizeEvent(QResizeEvent* event) {
  LoadedForm<DetaildIntLoad>::resizeEvent(event);
  if (Shade::KeptFormHeight > 0 && loaded_) Shade::RestoreFormSize(*this);
}

// Fills the guide from the case. While loading_ is set, the change handlers skip the calculation,
// so a sum is never built from a mixture of old and new inputs; one UpdateLoads at the end covers
// all the fields.
void DetaildIntLoad::Form_Load() {
  loading_ = true;
  // 1, 2.
  Shade::RememberFormSize(*this);
  loaded_ = true;
  Dialogs::SetTitle(*this, Shade::LookupText(201));
  auto caption = [this](const char* name, const QString& value) {
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) l->setText(value);
  };
  caption("Label1", Shade::LookupText(218));
  caption("Label2", Shade::LookupText(219));
  caption("Label3", Shade::LookupText(220));
  caption("Label4", Shade::LookupText(221));
  caption("Label5", Shade::LookupText(222));
  cbCancel->setText(Shade::LookupText(42));
  cbOK->setText(Shade::LookupText(246));
  // Only the texts change, not the order: entry 0 is the standard office and entry 1 the
  // low-energy one. UpdateLoads and the stored TypeofLighting both depend on these positions.
  cbxLighting->setItemText(0, Shade::LookupText(266));
  cbxLighting->setItemText(1, Shade::LookupText(267));

  // 3: the floor area and the volume from the element form, which stays loaded.
  Surface& surface = Surface::Load();
  Shade::SelectElementContaining(surface, "Floor");
  // The same Surface boxes are read after each selection, so A and B must be fetched before the
  // ceiling is selected. A floor of 4 by 5 with a ceiling Z of 2.7 gives 20 m2 and a stored volume
  // of "54.00".
  const double a = plainNumber(surface.A->text()), b = plainNumber(surface.B->text());
  Shade::SelectElementContaining(surface, "Ceiling");
  const double z = plainNumber(surface.Z->text());
  // The area is narrowed to a single once and then used for everything that follows. The shared
  // copy is what F_Detailed::InputProblems later divides by to find the highest load it accepts.
  const float floor = static_cast<float>(a * b);
  Shade::FloorArea = floor;
  floorArea_ = floor;
  volume_ = static_cast<double>(floor) * z;
  // 4: with a point whatever the user's separator, so that every reader gets
  // the whole number.
  Shade::WriteCaseParameter("Volume", Shade::FormatDecimal(volume_, "0.00", "."));

  // 5: the stored inputs; the extra load is stored with its unit.
  tbComputers->setText(QString::fromStdString(Shade::ReadCaseParameter("NrofComputers", "1")));
  tbPeople->setText(QString::fromStdString(Shade::ReadCaseParameter("NrofPeople", "1")));
  // Just the value 1 selects the second entry; a missing parameter or another number falls back to
  // entry 0, so the list is not left without a choice.
  const double lighting = plainNumber(QString::fromStdString(Shade::ReadCaseParameter("TypeofLighting", "0")));
  cbxLighting->setCurrentIndex(lighting == 1 ? 1 : 0);
  QString extra = QString::fromStdString(Shade::ReadCaseParameter("ExtraIntload", "0")).trimmed();
  // Undoes what cbOk_Click appended: "12 W/m2" loses its last four characters, and the trim below
  // removes the blank, leaving "12". A stored text without a unit passes unchanged.
  if (extra.endsWith(QStringLiteral("W/m2"))) extra.chop(4);
  mebExtraWattpm2->setText(extra.trimmed());
  ShadeDefs::ComboTextGuard = cbxLighting->currentText();
  loading_ = false;
  // 6, 7.
  UpdateLoads();
  SetVentilationFlows();
}

// Turns the counts into watts per square metre and adds them up. The sum is read back from the
// displayed texts, extra load included, so it agrees with the rounded figures on the form: 5.40,
// 6.25, 10.00 and an extra 3 give 24.65. ParseDecimal must therefore cope with a number followed
// by its unit.
void DetaildIntLoad::UpdateLoads() {
  auto perSquareMetre = [](double value) {
    return QString::fromStdString(Shade::FormatDecimal(value, "0.00", "")) + QStringLiteral(" W/m2");
  };
  // A room without a floor has no load per square metre (nothing is divided
  // by zero).
  auto perFloor = [this](double watts) { return floorArea_ > 0 ? watts / floorArea_ : 0.0; };
  mebComputerWattpm2->setText(perSquareMetre(perFloor(plainNumber(tbComputers->text()) * kComputerWatts)));
  mebPeopleWattpm2->setText(perSquareMetre(perFloor(plainNumber(tbPeople->text()) * kPersonWatts)));
  // Both cases are tested by index, so without a choice (index -1) the lighting box keeps its last
  // text, and the sum below goes on using it.
  if (cbxLighting->currentIndex() == 0) mebLightingWattpm2->setText(perSquareMetre(10));
  if (cbxLighting->currentIndex() == 1) mebLightingWattpm2->setText(perSquareMetre(5));
  double sum = 0;
  for (const QLineEdit* item : {mebPeopleWattpm2, mebComputerWattpm2, mebLightingWattpm2, mebExtraWattpm2})
    sum += Shade::ParseDecimal(item->text().toStdString());
  mebSumWattpm2->setText(QString::fromStdString(Shade::FormatDecimal(sum, "0.00", "")) + QStringLiteral("  W/m2"));
}

// Works out both air flows from the head count and the floor area and puts them into the detailed
// form, if that is loaded. Two people on 20 m2 give 2 * 10 + 0.35 * 20 = 27 l/s by day, and 7 l/s
// for the second box.
void DetaildIntLoad::SetVentilationFlows() {
  F_Detailed* form = F_Detailed::Loaded();
  if (!form) return;
  const double people = Shade::ParseDecimal(tbPeople->text().toStdString());
  // The floor area is a single: the flows show its precision, not the
  // double's digits of its rounding error.
  form->mbVent->setText(localNumber(static_cast<float>(people * 10 + 0.35 * floorArea_)));
  form->mbInfiltration->setText(localNumber(static_cast<float>(0.35 * floorArea_)));
}

// Runs on the OK button, but F_Detailed::Form_Load also calls it on a guide that has just been
// loaded and never shown. It must therefore not depend on the window being visible. Unload comes
// last, since the boxes are read up to that point.
void DetaildIntLoad::cbOk_Click() {
  Shade::WriteCaseParameter("NrofComputers", tbComputers->text().toStdString());
  Shade::WriteCaseParameter("NrofPeople", tbPeople->text().toStdString());
  Shade::WriteCaseParameter("TypeofLighting", cbxLighting->currentIndex());
  Shade::WriteCaseParameter("ExtraIntload", (mebExtraWattpm2->text() + QStringLiteral(" W/m2")).toStdString());
  // The detailed form's box holds the number; its unit stands beside it.
  if (F_Detailed* form = F_Detailed::Loaded())
    form->mbInLoad->setText(mebSumWattpm2->text().section(QLatin1Char(' '), 0, 0));
  SetVentilationFlows();
  Unload();
}

// The inputs are dropped without being written. The volume stays in the case, because Form_Load
// stores it as soon as the guide opens.
void DetaildIntLoad::cbCancel_Click() { Unload(); }
