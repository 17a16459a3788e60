// The result-file viewer Results.
#include "run/results.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/formprint.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/cp1252.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>

#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;
using namespace FormWidgets;

namespace {

const QString kTitle = QStringLiteral("Results");
constexpr int kWarning = Dialogs::vbOKOnly + Dialogs::vbExclamation;

// QString::fromStdString takes the bytes of the path as UTF-8.
QString pathText(const fs::path& path) { return QString::fromStdString(path.string()); }

// The fixed-pitch font of the text box (the old Courier New 8.25).
QFont listingFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(8.25);
  return font;
}

}  // namespace

Results::Results() {
  setUpFrame(*this, "Results", kTitle);
  CaseList = makeList(*this, "CaseList");
  TypeList = makeList(*this, "TypeList");
  TypeList->setFixedSize(80, 60);
  File1 = makeList(*this, "File1");
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  // Without wrapping, the columns of a listing stay aligned under the fixed-pitch font; long lines
  // are reached with the scroll bar.
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setFont(listingFont());
  Text1->setMinimumSize(520, 260);
  Command3D2 = makeButton(*this, "Command3D2", QStringLiteral("&Print"));
  Command1 = makeButton(*this, "Command1", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Existing cases"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Filetype"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Textfiles"), this), 0, 2);
  grid->addWidget(CaseList, 1, 0);
  grid->addWidget(TypeList, 1, 1, Qt::AlignTop);
  grid->addWidget(File1, 1, 2);
  grid->addWidget(Text1, 2, 0, 1, 3);
  grid->addLayout(buttonRow(Command3D2, Command1, Command3), 3, 0, 1, 3);
  finishLayout(*this, grid);

  onRowSelected(this, CaseList, &Results::CaseList_Click);
  onRowSelected(this, TypeList, &Results::TypeList_Click);
  // Every click opens the file, also a second one on the same entry.
  connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
  // Activation opens a file from the keyboard as well, where no mouse click is sent.
  connect(File1, &QListWidget::itemActivated, this, [this] { File1_Click(); });
  connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

// Fills both lists and preselects the case that is open. The file types come first, because
// listing a folder needs the pattern that the chosen type gives.
void Results::Form_Load() {
  Text1->clear();
  Command3D2->setEnabled(false);
  TypeList->addItem(QStringLiteral("LIS"));
  TypeList->addItem(QStringLiteral("TXT"));
  TypeList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);

  TORVE1::FillCaseList(*CaseList);
  if (CaseList->count() > 0) {
    // Row 0 stays the choice when no entry matches the open case.
    int chosen = 0;
    for (int i = 0; i < CaseList->count(); ++i) {
      const std::string entry = platform::toCp1252(CaseList->item(i)->text());
      // An entry holds the case name and its headline, so it is cut at the separator: "OFFICE -
      // Ground floor" compares as "OFFICE".
      if (TORVE1::Trim(TORVE1::LeftOf(entry, " -")) == TORVE1::CaseName) {
        chosen = i;
        break;
      }
    }
    CaseList->setCurrentRow(chosen, QItemSelectionModel::ClearAndSelect);
    CaseList_Click();  // also when the row was already the selected one
  }
  TORVE1::PlaceForm(*this);
  Command3->setEnabled(false);
}

// Without a selection the type is LIS, so callers can count on a usable type.
std::string Results::ChosenType() const {
  const auto selected = TypeList->selectedItems();
  return selected.isEmpty() ? std::string("LIS") : selected.front()->text().toStdString();
}

// Changes the pattern only, then lists the same folder again; the chosen case stays as it is.
void Results::TypeList_Click() {
  filePattern_ = "*." + ChosenType();
  ShowFiles();
}

void Results::CaseList_Click() {
  const auto selected = CaseList->selectedItems();
  if (selected.isEmpty()) return;
  const std::string caseName = TORVE1::Trim(TORVE1::LeftOf(platform::toCp1252(selected.front()->text()), " -"));
  if (!TORVE1::IsPlainFileName(caseName)) return;  // a name that would leave the project folder
  // The name is in code page 1252 after the cut above, while the path needs UTF-8. If resolve
  // finds no such folder, the path is used as built.
  const fs::path folder = fs::path(TORVE1::ProjectPath) / platform::cp1252ToUtf8(caseName);
  ShowFolder(platform::resolve(folder).value_or(folder));
}

// Remembers the folder before listing it, since ShowFiles and File1_Click both work from
// fileFolder_.
void Results::ShowFolder(const fs::path& folder) {
  fileFolder_ = folder;
  ShowFiles();
}

// Rebuilds the file list from fileFolder_ and filePattern_, so either may change before a call.
// Until a folder is set the list stays empty.
void Results::ShowFiles() {
  File1->clear();
  if (fileFolder_.empty()) return;
  // Only the bare file name is shown; File1_Click joins it to fileFolder_ again, so the two must
  // belong together.
  for (const auto& file : platform::listFolder(fileFolder_, filePattern_, platform::EntryKind::Files))
    File1->addItem(QString::fromStdString(file.filename().string()));
}

// Gives each line a CR LF ending, the last one too, whatever the file had there. A file that can't
// be read gives an empty text, just as an empty file does, so the caller has to detect errors by
// itself.
std::string Results::ReadWholeFile(const fs::path& file) {
  const auto bytes = platform::readFile(file);
  if (!bytes) return {};
  std::string text;
  for (const auto& line : platform::splitLines(*bytes)) text += line + "\r\n";
  return text;
}

// Takes one of two ways: TXT files and large listings go to an outside program, other listings are
// loaded into the text box. Text1, shownFile_ and the Print button change only on the second way,
// so an earlier listing stays printable after a file was opened outside.
void Results::File1_Click() {
  const auto selected = File1->selectedItems();
  if (selected.isEmpty()) return;
  const std::string name = selected.front()->text().toStdString();
  const fs::path path = fileFolder_ / name;

  // The chosen type decides here, not the ending of the file name.
  if (ChosenType() == "TXT") {
    OpenOutside(path, QString::fromLatin1(kNoSpreadsheetProgram));
    return;
  }
  // With the error code a missing file leads to the message below instead of an exception.
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) {
    Dialogs::MsgBox(QStringLiteral("Can not read the file ") + pathText(path), kWarning, kTitle);
    return;
  }
  // A file of exactly the limit already goes outside; only smaller ones are read into memory.
  if (size >= kShownListingLimit) {
    OpenOutside(path, QStringLiteral("No program was found to show the file ") + pathText(path));
    return;
  }
  // The listing is in code page 1252. The CR LF pairs set by ReadWholeFile then become the single
  // newline that Qt texts use.
  QString text = platform::fromCp1252(ReadWholeFile(path));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Text1->setPlainText(text);
  // Kept as the name that Command3D2_Click proposes for the printout.
  shownFile_ = name;
  Command3D2->setEnabled(true);
}

// Runs the opener on the file and sorts failures into two messages. The result stays in lastRun_.
void Results::OpenOutside(const fs::path& file, const QString& missingText) {
  lastRun_ = TORVE1::RunAndWait({kOpener, file.string()}, TORVE1::kShowNormal);
  if (lastRun_.ok()) return;
  // ENOENT on a start that did not happen means the opener itself was not found, so the caller's
  // own text is shown instead of the run's message.
  if (!lastRun_.refused && !lastRun_.launch.started && lastRun_.launch.startErrno == ENOENT) {
    Dialogs::MsgBox(missingText, kWarning, kTitle);
    return;
  }
  // Started but failed (no program for the file type, say), or refused.
  Dialogs::MsgBox(QStringLiteral("The file ") + pathText(file) + QStringLiteral(" could not be opened:\r") +
                      QString::fromStdString(lastRun_.message),
                  kWarning, kTitle);
}

// Prints what the text box holds, not the file on disk, in the same font as on screen. The
// printer's state after printing decides the result.
bool Results::PrintListing(QPrinter& printer) const {
  QTextDocument document;
  document.setDefaultFont(listingFont());
  document.setPlainText(Text1->toPlainText());
  document.print(&printer);
  return printer.printerState() != QPrinter::Error;
}

void Results::Command3D2_Click() {
  QPrinter printer;
  // Without a printer the listing goes to a PDF file, which the dialog
  // offers first.
  FormPrint::PreparePrinter(printer, QString::fromStdString(shownFile_.empty() ? std::string("listing") : shownFile_));
  // A dialog that was cancelled ends the command without a message.
  if (!Dialogs::seam().print(printer, QStringLiteral("Print"))) return;
  if (!PrintListing(printer))
    Dialogs::MsgBox(QStringLiteral("The listing could not be printed."), kWarning, kTitle);
}

void Results::Command1_Click() { Unload(); }

// Shows a file named by the caller without going through the lists. The path is looked up on disk
// first, and neither a viewer nor the title is touched when that fails.
void Results::OpenSelectedFile(const std::string& caseName, const std::string& fileName, const std::string& type) {
  const fs::path wanted = fs::path(TORVE1::ProjectPath) / caseName / fileName;
  // Both parts must be plain names before the path is resolved, so neither can lead out of the
  // project folder. The unchecked path serves only for the message.
  const bool plain = TORVE1::IsPlainFileName(caseName) && TORVE1::IsPlainFileName(fileName);
  const auto found = plain ? platform::resolve(wanted) : std::nullopt;
  if (!found || !TORVE1::FileExists(*found)) {
    Dialogs::MsgBox(QStringLiteral("Can not find the file ") + pathText(wanted), kWarning, QStringLiteral("MESSAGE"));
    return;
  }
  if (type != "TXT") {
    lastRun_ = TORVE1::RunAndWait({TORVE1::LibraryPath + "/" + kTextViewer, found->string()}, TORVE1::kShowNormal);
    if (!lastRun_.ok())
      Dialogs::MsgBox(QStringLiteral("The text viewer did not show the file:\r") +
                          QString::fromStdString(lastRun_.message),
                      kWarning, kTitle);
  } else {
    Command3D2->setEnabled(true);
  }
  const fs::path folder = fs::path(TORVE1::ProjectPath) / caseName;
  // Folder and file name are put in lower case for the title alone; the word Results keeps its
  // capital.
  setWindowTitle(QStringLiteral("Results - ") + (pathText(folder) + QStringLiteral("/") +
                                                 QString::fromStdString(fileName)).toLower());
}
