/*
 * Builds the small information and choice boxes in code and opens those of the help menu. Each
 * constructor creates the named controls, stacks them in a layout and connects any click to a
 * handler; Form_Load then fills in the contents, and the closing handlers end with Unload.
 * Captions given in a constructor stand only until Form_Load replaces them with texts in the
 * chosen language, where it does so. The printer choice hands its answer on through shared
 * variables in Shade, which are set before the box unloads.
 */
#include "window/infodialogs.h"

#include "window/startform.h"

#include "foundation/dialogs.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The parent owns the box, so nobody deletes it by hand. The object name is what a search with
// findChild goes by, so it has to match the design name exactly.
QPlainTextEdit* textBox(QWidget* parent, const char* name) {
  auto* box = new QPlainTextEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setReadOnly(true);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

}  // namespace

QString Shade::ContactText(const ContactEntry& entry) {
  return entry.name + QStringLiteral(" \r\ntel.: ") + entry.telephone + QStringLiteral("\r\ne-mail: ") + entry.email;
}

// Only index 2 gives the English names; every other index falls back to the Swedish ones, so the
// list is never empty.
QStringList Shade::FundingList(int languageIndex) {
  if (languageIndex == 2)
    return {QStringLiteral("The Nordic Energy Efficiency Fund"), QStringLiteral("The Building Research Council"),
            QStringLiteral("The shading suppliers of the Corvane library")};
  return {QStringLiteral("Nordiska energieffektiviseringsfonden"), QStringLiteral("Byggforskningsrådet"),
          QStringLiteral("Solskyddsleverantörerna i Corvanes bibliotek")};
}

// Asks the system anew at each call, and gives an empty list where no printer is set up.
QStringList Shade::PrinterNames() { return QPrinterInfo::availablePrinterNames(); }

// ---- DefaultPrinter -----------------------------------------------------------------

DefaultPrinter::DefaultPrinter() {
  setObjectName(QStringLiteral("DefaultPrinter"));
  auto* layout = new QVBoxLayout(this);
  Label1 = label(this, "Label1", QStringLiteral("Välj lämplig skrivare :"));
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  Avbryt = button(this, "Avbryt", QStringLiteral("&Avbryt"));
  layout->addWidget(Label1);
  layout->addWidget(List1);
  layout->addWidget(Avbryt);
  // The clicked item is turned into its row number, because the handler looks the name up in
  // printers_ and not in the list widget.
  connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { List1_Click(List1->row(item)); });
  connect(Avbryt, &QPushButton::clicked, this, [this] { Avbryt_Click(); });
}

void DefaultPrinter::Form_Load() {
  Dialogs::SetTitle(*this, Shade::LookupText(183, "Val av skrivare"));
  Label1->setText(Shade::LookupText(182, "Välj lämplig skrivare :"));
  Avbryt->setText(Shade::LookupText(42, "&Avbryt"));
  // The names are kept beside the list and added in the same order, so row n of List1 is
  // printers_[n]. Clearing first keeps that true if the load runs again.
  printers_ = Shade::PrinterNames();
  List1->clear();
  List1->addItems(printers_);
}

void DefaultPrinter::List1_Click(int row) {
  // A row outside the names, such as the -1 Qt gives for an item it does not find, leaves the
  // earlier choice alone and the box open.
  if (row < 0 || row >= printers_.size()) return;
  Shade::PrinterChosen = true;
  Shade::CurrentPrinterName = printers_.at(row);
  Unload();
}

void DefaultPrinter::Avbryt_Click() {
  // CurrentPrinterName keeps its earlier value after a cancel, so PrinterChosen has to be tested
  // before the name is used.
  Shade::PrinterChosen = false;
  Unload();
}

// ---- ShowTips ------------------------------------------------------------------------

ShowTips::ShowTips() {
  setObjectName(QStringLiteral("ShowTips"));
  auto* layout = new QVBoxLayout(this);
  Text1 = textBox(this, "Text1");
  layout->addWidget(Text1);
  resize(420, 220);
}

void ShowTips::Form_Load() {
  Dialogs::SetTitle(*this, Shade::LookupText(14, "Tips"));
  // Text 259 comes first and 258 below it, so the order on screen is not that of the numbers.
  Text1->setPlainText(TORVE1::GetText(TORVE1::LanguageIndex, 259) + QStringLiteral("\r\n") +
                      TORVE1::GetText(TORVE1::LanguageIndex, 258));
}

// ---- Support ---------------------------------------------------------------------------

Support::Support() {
  setObjectName(QStringLiteral("Support"));
  setWindowTitle(QStringLiteral("Support"));
  auto* layout = new QVBoxLayout(this);
  // The captions of this box are fixed: Form_Load fills only the three text boxes and looks up no
  // translations.
  Label1 = label(this, "Label1", QStringLiteral("Software :"));
  Text1 = textBox(this, "Text1");
  Text2 = textBox(this, "Text2");
  Label2 = label(this, "Label2", QStringLiteral("Modelling :"));
  Text3 = textBox(this, "Text3");
  Command1 = button(this, "Command1", QStringLiteral("&Close"));
  // The casts give the list one common type, without which the loop would not compile. The order
  // of the list is the order from top to bottom.
  for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2),
                     static_cast<QWidget*>(Label2), static_cast<QWidget*>(Text3), static_cast<QWidget*>(Command1)})
    layout->addWidget(w);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void Support::Form_Load() {
  // The first two contacts stand under the software caption and the third under modelling, so
  // ContactEntries needs at least three entries in this order.
  Text1->setPlainText(Shade::ContactText(Shade::ContactEntries[0]));
  Text2->setPlainText(Shade::ContactText(Shade::ContactEntries[1]));
  Text3->setPlainText(Shade::ContactText(Shade::ContactEntries[2]));
}

void Support::Command1_Click() { Unload(); }

// ---- dlgfinans ---------------------------------------------------------------------------

dlgfinans::dlgfinans() {
  setObjectName(QStringLiteral("dlgfinans"));
  // Asks for a title bar without a close button, which leaves Command1 as the visible way to close
  // the box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  Label1 = label(this, "Label1", QStringLiteral("Denna produkt har finansierats av :"));
  Label2 = label(this, "Label2", QString());
  Label2->setFrameShape(QFrame::Box);
  Command1 = button(this, "Command1", QStringLiteral("&Avbryt"));
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  layout->addWidget(Command1);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void dlgfinans::Form_Load() {
  Dialogs::SetTitle(*this, Shade::LookupText(17, "Finansiärer"));
  Label1->setText(Shade::LookupText(233, "Denna produkt har finansierats av :"));
  Command1->setText(Shade::LookupText(42, "&Avbryt"));
  // The names are joined with line breaks, so the single label shows one per line.
  Label2->setText(Shade::FundingList(TORVE1::LanguageIndex == 2 ? 2 : 1).join(QStringLiteral("\n")));
}

void dlgfinans::Command1_Click() { Unload(); }

// ---- The help-menu entries ------------------------------------------------------------------

void StartForm::M_Tips_Click() { ShowTips::ShowDialog(); }
void StartForm::M_Support_Click() { Support::ShowDialog(); }
void StartForm::M_Finans_Click() {
  // The box is shown modally and its instance dropped when the show ends.
  dlgfinans::Load();
  Dialogs::ShowModal(*dlgfinans::Loaded());
  dlgfinans::Unload();
}
