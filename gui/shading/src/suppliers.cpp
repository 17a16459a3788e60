/*
 * Shows a sorted list of suppliers and, for the selected one, address, phone, e-mail and home
 * page. Form_Load reads the entries from the numbered program texts and selects the first row,
 * which fills the detail boxes through the selection signal. List rows and stored entries are in
 * different orders, so they are matched by name. HomePageText holds the page that belongs in the
 * home page box, and several handlers restore the box from it; an event filter makes that box act
 * as a link.
 */
#include "shading/suppliers.h"

#include "foundation/dialoglists.h"
#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/shadetypes.h"
#include "foundation/webbrowser.h"
#include "platform/cp1252_qt.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

namespace {

void setTextColour(QLineEdit& box, const QColor& colour) {
  // Works on a copy of the box's palette, so its other colours stay as they are.
  QPalette palette = box.palette();
  palette.setColor(QPalette::Text, colour);
  box.setPalette(palette);
}

// A detail box: grey, bold, not editable, the no-drop pointer over it.
QLineEdit* detailBox(QDialog& form, const char* name, int left, int top, int width, int height) {
  auto* box = new QLineEdit(&form);
  box->setObjectName(QString::fromLatin1(name));
  box->setReadOnly(true);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
  box->setPalette(palette);
  QFont font = box->font();
  font.setBold(true);
  box->setFont(font);
  box->setCursor(Qt::ForbiddenCursor);
  FormWidgets::placeTwips(box, left, top, width, height);
  return box;
}

}  // namespace

Suppliers::Suppliers() {
  FormWidgets::setUpFrame(*this, "Suppliers", QString());
  setFixedSize(twipsToPixels(9615), twipsToPixels(4545));
  Supplier = FormWidgets::makeLabel(*this, "Supplier", QString());
  FormWidgets::placeTwips(Supplier, 120, 240, 2895, 255);
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setSelectionMode(QAbstractItemView::SingleSelection);
  FormWidgets::placeTwips(List1, 120, 480, 3615, 2010);
  Adress = FormWidgets::makeLabel(*this, "Adress", QStringLiteral(" Adress"));
  FormWidgets::placeTwips(Adress, 3840, 240, 2895, 255);
  S_Text = detailBox(*this, "S_Text", 3840, 480, 5655, 375);
  Phone = FormWidgets::makeLabel(*this, "Phone", QString());
  FormWidgets::placeTwips(Phone, 3840, 960, 1200, 255);  // ends where the box begins
  P_Text = detailBox(*this, "P_Text", 5040, 960, 4455, 285);
  Label1 = FormWidgets::makeLabel(*this, "Label1", QStringLiteral("E-mail  "));
  FormWidgets::placeTwips(Label1, 3840, 1320, 1095, 285);
  email = detailBox(*this, "email", 5040, 1320, 4455, 285);
  Infotext = FormWidgets::makeLabel(*this, "Infotext", QString());
  FormWidgets::placeTwips(Infotext, 840, 2880, 6135, 255);
  Homepage = FormWidgets::makeLabel(*this, "Homepage", QString());
  Homepage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FormWidgets::placeTwips(Homepage, 840, 3120, 8655, 240);
  S_HomePage = new QLineEdit(this);
  S_HomePage->setObjectName(QStringLiteral("S_HomePage"));
  S_HomePage->setReadOnly(true);
  S_HomePage->setCursor(Qt::ArrowCursor);
  FormWidgets::placeTwips(S_HomePage, 840, 3360, 8655, 285);
  // QLineEdit has no clicked signal, so the presses and releases are caught in eventFilter.
  S_HomePage->installEventFilter(this);
  Command1 = FormWidgets::makeButton(*this, "Command1", QString());
  FormWidgets::placeTwips(Command1, 8640, 3840, 855, 375);

  connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
    // The signal also comes when a selection is emptied; only a selected row may load details.
    if (DialogLists::FirstSelectedRow(*List1) >= 0) List1_Click();
  });
  // The home page cannot be changed: any change puts it back.
  connect(S_HomePage, &QLineEdit::textChanged, this, [this](const QString& now) {
    // setText emits textChanged again, but then the text equals HomePageText and the recursion
    // ends.
    if (now != HomePageText) S_HomePage->setText(HomePageText);
  });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void Suppliers::Form_Load() {
  Dialogs::SetTitle(*this, Shade::LookupText(367));
  Supplier->setText(Dialogs::TitleOf(Shade::LookupText(367)));
  Command1->setText(Shade::LookupText(42));
  Phone->setText(Shade::LookupText(368));
  // With any other language index the text is left unchanged.
  if (TORVE1::LanguageIndex == 1) Infotext->setText(QStringLiteral("Hemsida till leverantören :"));
  else if (TORVE1::LanguageIndex == 2) Infotext->setText(QStringLiteral("Home page to the supplier :"));

  List1->clear();
  // List and entries are emptied together, so a second load does not double the names.
  Entries.clear();
  for (int number = 1000; number <= CompanyLibrary::kLastSupplierEntry; ++number) {
    const std::string entryText = Shade::ProgramText(number);
    // An empty text is a gap in the numbering, not its end, so the scan goes on to the last
    // number, which is included.
    if (entryText.empty()) continue;
    Entry entry{number, CompanyLibrary::SupplierDetailsOf(entryText)};
    // Must come before the move below, which may leave the name empty. The list row depends on the
    // alphabet while Entries keeps number order, so a row is no index into Entries.
    addSorted(platform::fromCp1252(entry.details.name));
    Entries.push_back(std::move(entry));
  }
  if (List1->count() > 0) List1->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

// The list keeps its names in alphabetical order, letter case ignored.
void Suppliers::addSorted(const QString& name) {
  // Finds the first row that must follow the new name. Names equal but for case are ordered by a
  // case-sensitive comparison: "Alfa" lands before "alfa" whichever is added first. A fully
  // identical name goes after the one already there.
  int row = 0;
  while (row < List1->count()) {
    const QString other = List1->item(row)->text();
    const int c = QString::compare(other, name, Qt::CaseInsensitive);
    if (c > 0 || (c == 0 && other > name)) break;
    ++row;
  }
  List1->insertItem(row, name);
}

void Suppliers::List1_Click() {
  const int row = DialogLists::FirstSelectedRow(*List1);
  if (row < 0) return;
  const QString selected = List1->item(row)->text();
  // Enabled anew on each selection, because the library's own entry, recognised by its name below,
  // disables the box.
  S_HomePage->setEnabled(true);
  const QString wanted = selected.trimmed().toLower();
  // The loop does not stop at a match: if several entries have the same name after trimming and
  // lower-casing, the last one fills the boxes.
  for (const Entry& entry : Entries) {
    if (platform::fromCp1252(entry.details.name).trimmed().toLower() != wanted) continue;
    if (selected.contains(QString::fromLatin1(Shade::kOwnLibraryName.data(), Shade::kOwnLibraryName.size())))
      S_HomePage->setEnabled(false);
    S_Text->setText(platform::fromCp1252(entry.details.address));
    P_Text->setText(platform::fromCp1252(entry.details.phone));
    email->setText(platform::fromCp1252(entry.details.email));
    // Must be set before the box. The other way round, the textChanged handler would find the new
    // page different from the old HomePageText and put the old page back.
    HomePageText = platform::fromCp1252(entry.details.homePage);
    S_HomePage->setText(HomePageText);
  }
  // Text 350 holds a place-holder that the name replaces: characters 16-18
  // in Swedish, 12-14 in English.
  const QString caption = Shade::LookupText(350);
  // left counts characters and mid counts from zero: left(15) keeps characters 1-15 and mid(18)
  // resumes at the 19th, so exactly three give way to the name.
  if (TORVE1::LanguageIndex == 1) Homepage->setText(caption.left(15) + selected + caption.mid(18));
  else if (TORVE1::LanguageIndex == 2) Homepage->setText(caption.left(11) + selected + caption.mid(14));
}

void Suppliers::S_HomePage_Click() {
  // A disabled box opens nothing, which is how the library's own entry is kept from acting as a
  // link.
  if (!S_HomePage->isEnabled()) return;
  WebBrowser::OpenOrReport(S_HomePage->text());
  S_HomePage->setText(HomePageText);
}

bool Suppliers::eventFilter(QObject* watched, QEvent* event) {
  if (watched == S_HomePage) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        // Any mouse button turns the text red, and any release turns it black again.
        setTextColour(*S_HomePage, QColor(250, 0, 0));
        break;
      case QEvent::MouseButtonRelease: {
        setTextColour(*S_HomePage, Qt::black);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left release inside the box counts as a click, so dragging out before letting go
        // cancels it.
        if (mouse->button() == Qt::LeftButton && S_HomePage->rect().contains(mouse->position().toPoint()))
          S_HomePage_Click();
        break;
      }
      case QEvent::FocusIn:
        S_HomePage->setText(HomePageText);
        break;
      default:
        break;
    }
  }
  // The events are passed on after handling, so the line edit still gets them for its own focus
  // and text selection.
  return QDialog::eventFilter(watched, event);
}

void Suppliers::Command1_Click() { Unload(); }
