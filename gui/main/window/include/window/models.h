// Saved models and their backup.
//
// A model is a case of the current project other than "temporar" and
// "base1": a named copy of the working case. The main window's file menu
// saves the working case as a model (CopyCase), fetches a model back over
// the working case (CopyCase2, below), deletes models (DelCase), and a
// hidden submenu copies every model of the project to a backup folder and
// back (the functions in Models).
//
// The backup folder is $HOME/Backup_Corvane_Models. It holds Cases.Lib, a
// copy of the project's CASES.LIB, and one folder per model with copies of
// the model folder's ordinary files (no sub-folders, no hidden files). The
// model name of a list line is the text before its first "-", trimmed; a
// name that TORVE1::FolderNameProblem refuses in the project folder or the
// backup folder (empty, "..", holding "/", a folder that is a link out) is
// passed over, so a list file can never lead a copy or a delete out of its
// folder.
// File operations that fail are skipped, as are missing model folders.
#pragma once

#include "foundation/casestore.h"
#include "foundation/loadedform.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace Models {

// $HOME/Backup_Corvane_Models.
std::filesystem::path BackupFolder();

// The project folder the backup commands work on; both commands set it to
// TORVE1::ProjectPath first.
inline std::string BackupSourcePath;

// The model name of a case-list line: the text before the first "-",
// blanks trimmed (the whole line when it holds no "-").
std::string ModelNameOfLine(std::string_view line);
// True when the line names a model: its name, lower-cased, is neither
// "base1" nor "temporar" (and the line is not empty).
bool IsModelLine(std::string_view line);
// The model lines of a list file, in file order (trimmed); nothing when the
// file is missing.
std::vector<std::string> ModelLines(const std::filesystem::path& listFile);

// <BackupSourcePath>/Cases.Lib holds a model line.
bool ModelsExist();
// <backup folder>/Cases.Lib holds a model line.
bool BackupExist();

// Deletes the backup's Cases.Lib and its model folders (the backup folder
// itself stays). Nothing without a backup list.
void DeleteBackup();
// Copies <BackupSourcePath>/Cases.Lib and each model's files into the
// backup folder. Without the project's list: "Det finns inga modeller,
// avbryts".
void CreateBackup();
// Copies the backup's Cases.Lib over the project's and each model's files
// into the project. Without a backup list: the same message.
void RestoreBackup();

// ---- Fetching a model ----

// The entries of the fetch dialog's model list ("name - headline", in
// Windows-1252) in the order it shows them: sorted as texts, case counting.
std::vector<std::string> SortedModelEntries();

// What the fetch dialog's OK did.
struct FetchOutcome {
  // The language text of a refused target name: 253 when it is empty, 252
  // when it cannot be a case folder's name; 0 otherwise.
  int refusedText = 0;
  bool attempted = false;       // the model was fetched or tried to be
  TORVE1::StoreResult fetched;  // what went wrong when it was tried
};
// The fetch dialog's OK on the list entry `entry` (nothing: none selected):
// the model before " -" (the whole entry trimmed when that is empty) is
// fetched into the case `target` (trimmed) with the headline `headline`
// (TORVE1::FetchCaseFolder) once the target name passes the checks.
FetchOutcome FetchModel(const std::optional<std::string>& entry, const std::string& target,
                        const std::string& headline);
// The fetch without its dialog: the first model in the dialog's order with
// no headline, as the dialog's Load leaves it selected; nothing when there
// is no model.
FetchOutcome FetchFirstModel(const std::string& target);
// Shows what the dialog's OK shows of `outcome` (title text 45).
void ShowMessages(const FetchOutcome& outcome);

}  // namespace Models

// The fetch-model dialog: lists the saved models (sorted) and copies the
// chosen one over the case named in CaseName (the working case).
class CopyCase2 final : public LoadedForm<CopyCase2> {
 public:
  QLabel* Label1 = nullptr;         // text 47
  QListWidget* CaseList = nullptr;  // saved models, sorted
  QPushButton* Command1 = nullptr;  // "&Hämta" (text 45)
  QPushButton* Command2 = nullptr;  // "&Avbryt" (text 42)
  QLineEdit* CaseName = nullptr;    // hidden: the case to fetch into, at most 8 characters
  QLineEdit* Headline = nullptr;    // hidden: its headline, at most 30 characters

  void Form_Load();
  // Shown to a person: tells which lines of CASES.LIB the list passes over.
  void Form_Shown();
  // Headline becomes the selected model's name.
  void CaseList_Click();
  // Fetches the selected model into CaseName: the target case is deleted,
  // created again (headline: Headline) and filled from the model's folder
  // without its result files; the model's Walls.Lib and DLLInput.dat become
  // the project's (Models::FetchModel). The name checks (texts 253 and 252)
  // and the selection are tested before the target is deleted, so a refused
  // fetch keeps the working case. Unloads the form in every outcome.
  void Command1_Click();
  void Command2_Click();

 private:
  friend class LoadedForm<CopyCase2>;
  CopyCase2();
};
