// The general-parameter form GenPars and its file GENPARS.INP.
#include "run/genpars.h"
#include "run/genparsinput.h"

#include "casefilemessages.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace {

// Gives trimmed text, as used for the no-file values and for the comparison in Option3_Click.
std::string boxText(const QLineEdit& box) { return TORVE1::Trim(platform::toCp1252(box.text())); }

void setTextColour(QLineEdit& box, Qt::GlobalColor colour) {
  // The box's palette is copied, changed and set again, which leaves its other colours alone.
  QPalette palette = box.palette();
  palette.setColor(QPalette::Text, colour);
  box.setPalette(palette);
}

// The parent matters: radio buttons under the same parent exclude each other. Each pair gets its
// own group box so that the radiation choice and the film choice stay independent.
QRadioButton* makeOption(QWidget& parent, const char* name, const QString& caption) {
  auto* option = new QRadioButton(caption, &parent);
  option->setObjectName(QString::fromLatin1(name));
  return option;
}

}  // namespace

// Lays out the form, connects the controls and installs the hook that supplies box texts to the
// reader of GENPARS.INP. The values themselves arrive in Form_Load.
GenPars::GenPars() {
  setUpFrame(*this, "GenPars", QStringLiteral("General Parameters"));

  auto* irFrame = new QGroupBox(QStringLiteral("External IR radiation"), this);
  Option1[0] = makeOption(*irFrame, "Option1(0)", QStringLiteral("Yes"));
  Option1[1] = makeOption(*irFrame, "Option1(1)", QStringLiteral("No"));
  auto* irLayout = new QHBoxLayout(irFrame);
  irLayout->addWidget(Option1[0]);
  irLayout->addWidget(Option1[1]);

  Reflect = makeBox(*this, "Reflect", 10);
  RSoil = makeBox(*this, "RSoil", 10);
  Exter = makeBox(*this, "Exter", 10);

  auto* interFrame = new QGroupBox(QStringLiteral("Interior film coefficient"), this);
  Option2 = makeOption(*interFrame, "Option2", QStringLiteral("Calculate"));
  Option3 = makeOption(*interFrame, "Option3", QStringLiteral("Set"));
  Inter = makeBox(*this, "Inter", 10);
  auto* interLayout = new QHBoxLayout(interFrame);
  interLayout->addWidget(Option2);
  interLayout->addWidget(Option3);
  // Adding the box to this layout moves it from the form into interFrame, beside the two options.
  interLayout->addWidget(Inter);

  Loops = makeBox(*this, "Loops", 10);
  Command1 = makeButton(*this, "Command1", QStringLiteral("&OK"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  // Makes Enter in a box act as OK.
  Command1->setDefault(true);

  auto* grid = new QGridLayout;
  int row = 0;
  grid->addWidget(irFrame, row++, 0, 1, 3);
  const auto line = [&](const QString& caption, QWidget* box, const QString& unit) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(box, row, 1);
    // The row advances in the last of the three calls, so caption, box and unit share one row.
    grid->addWidget(new QLabel(unit, this), row++, 2);
  };
  line(QStringLiteral("Ground reflectivity:"), Reflect, QStringLiteral("%"));
  line(QStringLiteral("Soil resistance:"), RSoil, QStringLiteral("m²K/W"));
  line(QStringLiteral("Exterior film coefficient:"), Exter, QStringLiteral("W/m²K"));
  // The frame covers the first two columns and leaves the third for the unit, in line with the
  // other rows.
  grid->addWidget(interFrame, row, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("W/m²K"), this), row++, 2);
  line(QStringLiteral("Loops of the first day:"), Loops, QStringLiteral("times"));
  grid->addLayout(buttonRow(Command1, Command2, Command3), row, 0, 1, 3);
  finishLayout(*this, grid);

  // A choice made by code fires as one made by the user, as the old
  // option buttons' Click did.
  for (int i = 0; i < 2; ++i)
    connect(Option1[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      // toggled fires for the button going off as well; passing on just the one going on gives a
      // single call per choice.
      if (on) Option1_Click(i);
    });
  connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Option2_Click();
  });
  connect(Option3, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Option3_Click();
  });
  for (QLineEdit* box : {Reflect, RSoil, Exter, Inter, Loops}) {
    // Texts set by code count as changes too, which is why Form_Load clears changed_ after its
    // last setText.
    connect(box, &QLineEdit::textChanged, this, [this] { changed_ = true; });
    box->installEventFilter(this);
  }
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

  // A case without GENPARS.INP reads the loaded form's boxes (the file
  // reader's no-file values); without a loaded form, the defaults above.
  TORVE1::GenParsFormBoxes = [] {
    // The form is looked up at each call instead of being captured, so the hook holds no pointer
    // to a form that has since been unloaded.
    const GenPars* form = GenPars::Loaded();
    return form ? form->BoxTexts() : TORVE1::GenParsBoxTexts{};
  };
}

bool GenPars::eventFilter(QObject* watched, QEvent* event) {
  // Entering a box selects its whole text (after the click that placed the
  // cursor).
  if (event->type() == QEvent::FocusIn)
    if (auto* box = qobject_cast<QLineEdit*>(watched))
      QTimer::singleShot(0, box, [box] { box->selectAll(); });
  // The focus event is passed on, not consumed, so the box still handles it in the normal way.
  return LoadedForm<GenPars>::eventFilter(watched, event);
}

// The order is that of the struct's fields, which are filled by position; a changed order would
// put texts in the wrong parameters.
TORVE1::GenParsBoxTexts GenPars::BoxTexts() const {
  return {boxText(*Reflect), boxText(*RSoil), boxText(*Exter), boxText(*Inter), boxText(*Loops)};
}

// Puts the defaults in the boxes, reads the case and shows its values. The option handlers write
// into boxes themselves, so the order of the texts and the choices below decides what the user
// sees.
void GenPars::Form_Load() {
  Reflect->setText(QString::fromLatin1(kDefaultReflect));
  RSoil->setText(QString::fromLatin1(kDefaultRSoil));
  Exter->setText(QString::fromLatin1(kDefaultExter));
  Inter->setText(QString::fromLatin1(kDefaultInter));
  Loops->setText(QString::fromLatin1(kDefaultLoops));

  // The boxes hold the defaults while the file is read: a case without
  // GENPARS.INP takes them (TORVE1::GenParsFormBoxes).
  const GenParsInput::CaseParameters read = GenParsInput::ReadCase(TORVE1::CasePath);
  // Kept so that read problems can be reported once the form is filled.
  loadResult_ = read.result;
  const GenParsInput::Values& v = read.values;
  (v.irRadiation ? Option1[0] : Option1[1])->setChecked(true);
  // The texts follow the radiation choice because Option1_Click overwrites Exter; set earlier, the
  // file's coefficient would be lost. The film choice comes after Inter instead, since its
  // handlers adjust the text they find there.
  Reflect->setText(platform::fromCp1252(v.reflect));
  RSoil->setText(platform::fromCp1252(v.rSoil));
  Exter->setText(platform::fromCp1252(v.exter));
  Inter->setText(platform::fromCp1252(v.inter));
  Loops->setText(platform::fromCp1252(v.loops));
  (v.interCalculated ? Option2 : Option3)->setChecked(true);

  // Undoes the flag that the texts and options set above have raised.
  changed_ = false;
  // Option1_Click has turned the text blue during loading; black marks it as the loaded value.
  setTextColour(*Exter, Qt::black);
  Command3->setEnabled(false);
  CaseFileMessages::ReportReadProblems(loadResult_);
}

// Replaces the exterior coefficient, even a typed one, by the value that goes with the choice.
// Blue shows that the form filled it in.
void GenPars::Option1_Click(int index) {
  Exter->setText(QString::fromLatin1(index == 0 ? kExterWithIr : kExterWithoutIr));
  setTextColour(*Exter, Qt::blue);
  // Set directly because textChanged does not fire when Exter already holds the same text.
  changed_ = true;
}

void GenPars::Option2_Click() {
  Inter->setText(QString::fromLatin1(kDefaultInter));
  Inter->setEnabled(false);
}

void GenPars::Option3_Click() {
  Inter->setEnabled(true);
  if (boxText(*Inter) == kDefaultInter) Inter->clear();
}

// Hands over the texts as typed; GenParsInput::FileLines trims them when the file is written.
// Inter is included even while its box is locked.
GenParsInput::Values GenPars::CurrentValues() const {
  GenParsInput::Values v;
  v.irRadiation = Option1[0]->isChecked();
  v.reflect = platform::toCp1252(Reflect->text());
  v.rSoil = platform::toCp1252(RSoil->text());
  v.exter = platform::toCp1252(Exter->text());
  v.inter = platform::toCp1252(Inter->text());
  v.loops = platform::toCp1252(Loops->text());
  v.interCalculated = Option2->isChecked();
  return v;
}

// Shows the failures of all boxes in one warning and then puts the focus in the first of them.
bool GenPars::ValidateInput() {
  const std::vector<GenParsInput::Failure> failures = GenParsInput::Check(CurrentValues());
  if (failures.empty()) return true;
  QString message;
  for (const GenParsInput::Failure& f : failures) message += f.line;
  CaseFileMessages::ShowWarning(message);
  // A failure's box value is used as an index here, so this order must follow the Box enumeration.
  QLineEdit* boxes[] = {Reflect, RSoil, Exter, Inter, Loops};
  boxes[static_cast<std::size_t>(failures.front().box)]->setFocus();
  return false;
}

// Stores the current texts without checking them, so callers run ValidateInput first. The engine
// is marked only after a successful write.
bool GenPars::WriteGenParsInp() {
  std::string error;
  if (!TORVE1::WriteGenParsInp(GenParsInput::FileLines(CurrentValues()), TORVE1::CasePath, &error)) {
    CaseFileMessages::ReportWriteFailure(error);
    return false;
  }
  CaseFileMessages::MarkThermalLoadEngine();
  return true;
}

void GenPars::Command1_Click() {
  // A failed check skips the writing, and either failure leaves the form open with its entries.
  if (ValidateInput() && WriteGenParsInp()) Unload();
}

void GenPars::Command2_Click() {
  // Yes takes the same steps as OK and may therefore leave the form open; the other callback drops
  // the changes.
  TORVE1::CancelAskingToSave(changed_, QStringLiteral("GENERAL PARAMETERS"),
                             [this] { if (ValidateInput() && WriteGenParsInp()) Unload(); },
                             [] { Unload(); });
}
