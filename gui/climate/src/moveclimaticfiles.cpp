/*
 * Copies all listed .CLI files of a chosen folder into the Climate folder below SystemPath.
 * ShowFolder fills the folder box and the file list together, and Copy_Click later joins the two
 * into source paths, so they must always belong to the same folder. The selection in the list
 * plays no part, and although the captions speak of moving, nothing here deletes the source files.
 */
#include "climate/moveclimaticfiles.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/paths.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <system_error>

namespace fs = std::filesystem;
using namespace FormWidgets;

namespace {

// A language text, or the designer's text while the table lacks it.
QString languageText(int number, const char* fallback) {
  const QString text = TORVE1::GetText(TORVE1::LanguageIndex, number);
  return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

void warn(int textNumber, const char* text, int titleNumber, const char* title) {
  Dialogs::MsgBox(languageText(textNumber, text), Dialogs::vbExclamation, languageText(titleNumber, title));
}

}  // namespace

MoveClimaticFiles::MoveClimaticFiles() {
  setUpFrame(*this, "MoveClimaticFiles", QStringLiteral("Move climatic data files to Corvane"));
  Label1 = makeLabel(*this, "Label1", QStringLiteral("Selectecd directory"));
  Frame1 = new QGroupBox(QStringLiteral("Directory with climatic data files"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Drive1 = new QComboBox(Frame1);
  Drive1->setObjectName(QStringLiteral("Drive1"));
  Drive1->setVisible(false);
  Dir1 = new QPushButton(QStringLiteral("..."), Frame1);
  Dir1->setObjectName(QStringLiteral("Dir1"));
  // Buttons in a dialog are auto-default in Qt, so without this the Enter key could open the
  // folder chooser.
  Dir1->setAutoDefault(false);
  auto* frameLayout = new QHBoxLayout(Frame1);
  frameLayout->addWidget(Drive1);
  frameLayout->addWidget(Dir1);
  Label3 = makeLabel(*this, "Label3", QStringLiteral("Selected directory"));
  Label3->setVisible(false);
  Selecteddirectory = makeBox(*this, "Selecteddirectory", 32767);
  // Disabled so that only ShowFolder changes the text, which Copy_Click reads back as the source
  // folder.
  Selecteddirectory->setEnabled(false);
  Selecteddirectory->setMinimumWidth(320);
  Label2 = makeLabel(*this, "Label2", QStringLiteral("Climatic data files to be moved"));
  File1 = makeList(*this, "File1");
  Copy = makeButton(*this, "Copy", QStringLiteral("Move"));
  Help = makeButton(*this, "Help", QStringLiteral("Help"));
  Ok = makeButton(*this, "Ok", QStringLiteral("Close"));

  auto* layout = new QVBoxLayout;
  layout->addWidget(Label1);
  layout->addWidget(Selecteddirectory);
  layout->addWidget(Frame1);
  layout->addWidget(Label2);
  layout->addWidget(File1);
  layout->addLayout(buttonRow(Copy, Help, Ok));
  finishLayout(*this, layout);

  connect(Dir1, &QPushButton::clicked, this, [this] { Dir1_Click(); });
  connect(Copy, &QPushButton::clicked, this, [this] { Copy_Click(); });
  connect(Help, &QPushButton::clicked, this, [this] { Help_Click(); });
  connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
}

// The captions come first because they replace the constructor's built-in texts. The folder then
// starts at the working directory; if that cannot be read, the error_code overload gives an empty
// path and does not throw.
void MoveClimaticFiles::Form_Load() {
  ApplyCaptions();
  std::error_code error;
  ShowFolder(fs::current_path(error));
}

void MoveClimaticFiles::ApplyCaptions() {
  Dialogs::SetTitle(*this, languageText(468, "Move climatic data files to Corvane"));
  Label1->setText(languageText(469, "Selectecd directory"));
  Frame1->setTitle(languageText(470, "Directory with climatic data files"));
  Copy->setText(languageText(471, "Move"));
  Help->setText(languageText(13, "Help"));
  Label2->setText(languageText(474, "Climatic data files to be moved"));
  Ok->setText(languageText(246, "Close"));
}

// The old names are cleared first, so the list never mixes files of two folders.
void MoveClimaticFiles::ShowFolder(const fs::path& folder) {
  folder_ = folder;
  File1->clear();
  for (const auto& file : platform::listFolder(folder, "*.CLI", platform::EntryKind::Files))
    File1->addItem(QString::fromStdString(file.filename().string()));
  Selecteddirectory->setText(QString::fromStdString(folder.string()));
}

void MoveClimaticFiles::Dir1_Click() {
  const QString chosen = Dialogs::seam().folderName(Frame1->title(), Selecteddirectory->text());
  // An empty answer means that no folder was chosen, so the folder and its files stay as they are.
  if (!chosen.isEmpty()) ShowFolder(chosen.toStdString());
}

// Shows its own message when the list is empty. Copy_Click then adds a second one saying that the
// files could not be moved.
bool MoveClimaticFiles::CheckFileList() {
  if (File1->count() > 0) return true;
  Dialogs::MsgBox(languageText(477, "The folder holds no climatic data files (.Cli)") + QLatin1Char('\r'),
                  Dialogs::vbExclamation, languageText(478, "No climatic data files"));
  File1->setFocus();
  return false;
}

void MoveClimaticFiles::Copy_Click() {
  if (!CheckFileList()) {
    warn(476, "The climatic data files could not be moved", 475, "Error");
    return;
  }
  const fs::path source = Selecteddirectory->text().trimmed().toStdString();
  const fs::path climateFolder = fs::path(TORVE1::Trim(TORVE1::SystemPath)) / "Climate";
  // The files are handled one by one and the loop ends at the first failure, with no undo: if the
  // third of five fails, the first two remain in the climate folder.
  for (int row = 0; row < File1->count(); ++row) {
    const std::string name = File1->item(row)->text().trimmed().toStdString();
    // Created anew for each file, so the message names only the file that failed.
    TORVE1::StoreResult result;
    // A listed file may have gone since the folder was read, so it is looked up again before the
    // copy.
    const auto found = platform::resolve(source / name);
    if (found) {
      result.add(TORVE1::CopyFileReplacing(*found, platform::resolveForWrite(climateFolder / name)));
    } else {
      // A missing file goes into the same result as a failed copy, so both are reported in one
      // place below.
      result.add("Cannot find " + (source / name).string());
    }
    if (!result.ok()) {
      Dialogs::MsgBox(languageText(476, "The climatic data files could not be moved") + QLatin1Char('\r') +
                          QString::fromStdString(result.message()),
                      Dialogs::vbExclamation, languageText(475, "Error"));
      return;
    }
  }
  // Reached only when every file was copied.
  Dialogs::MsgBox(languageText(473, "The climatic data files have been moved"), Dialogs::vbInformation,
                  languageText(472, "Move climatic data files"));
}

void MoveClimaticFiles::Help_Click() { modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12175); }

void MoveClimaticFiles::Ok_Click() { Unload(); }
