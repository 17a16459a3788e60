// The result-file viewer Results ("Results"): pick a case of the current
// project and one of its text result files, the engines' listings (*.LIS)
// or the tabular results (*.TXT), and look at it.
//
// A listing shorter than 30000 bytes is shown in the form's own text box
// Text1 and can then be printed ("&Print", through the dialog seam's print
// dialog; printing to a PDF file is always offered). A longer listing and
// every table are handed to the desktop's program for the file (xdg-open),
// and the form waits until it returns. When no such program can be
// started the user is told: "No Excel program was found ! " for a table,
// the launcher's reason otherwise. Nothing is written anywhere but the
// printer's output.
//
// The file list shows the entries of the chosen case folder that match
// "*.LIS" or "*.TXT" in any letter case, sorted by name.
#pragma once

#include "foundation/launcher.h"
#include "foundation/loadedform.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QListWidget;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

class Results final : public LoadedForm<Results> {
 public:
  // Listings of this size and more go to the outside program.
  static constexpr std::uintmax_t kShownListingLimit = 30000;
  // The program that opens a file with the desktop's choice of program.
  static constexpr const char* kOpener = "xdg-open";
  static constexpr const char* kNoSpreadsheetProgram = "No Excel program was found ! ";

  QListWidget* CaseList = nullptr;    // "Existing cases": "name - headline"
  QListWidget* TypeList = nullptr;    // "Filetype": "LIS", "TXT"
  QListWidget* File1 = nullptr;       // "Textfiles": matching files of the case folder
  QPlainTextEdit* Text1 = nullptr;    // the shown listing, fixed-pitch
  QPushButton* Command3D2 = nullptr;  // "&Print", enabled once a listing is shown
  QPushButton* Command1 = nullptr;    // "&Cancel"
  QPushButton* Command3 = nullptr;    // "&Help", disabled

  // Fills the type and case lists and preselects "LIS" and the current
  // case (the first case when it is not listed).
  void Form_Load();

  // Selecting an entry of a list, by the user or by code.
  void TypeList_Click();
  void CaseList_Click();
  void File1_Click();
  void Command3D2_Click();  // Print
  void Command1_Click();    // Cancel: unloads
  void Command3_Click() {}

  // The folder and pattern the file list shows.
  const std::filesystem::path& FileFolder() const { return fileFolder_; }
  const std::string& FilePattern() const { return filePattern_; }

  // Prints the text box's whole text onto the printer from its top left
  // corner, in the fixed-pitch font. False when the printer reported an
  // error.
  bool PrintListing(QPrinter& printer) const;

  // Opens a file of the case folder (ProjectPath/case/file) another way:
  // a listing (any type but "TXT") in the text viewer of the library folder,
  // waiting for it; for a table only Print is enabled. Either way the
  // caption becomes "Results - " and the path in lower case. A missing file
  // gives "Can not find the file " and the path (title "MESSAGE"). Nothing
  // in the program calls it.
  void OpenSelectedFile(const std::string& caseName, const std::string& fileName, const std::string& type);
  // The lines of a file, each followed by CR LF (Windows-1252 as read);
  // empty when it cannot be read.
  static std::string ReadWholeFile(const std::filesystem::path& file);

  // The text viewer that OpenSelectedFile starts, in the library folder.
  static constexpr const char* kTextViewer = "leafview";

  // The last outside program run, for callers that want its outcome.
  const TORVE1::RunResult& LastRun() const { return lastRun_; }

 private:
  friend class LoadedForm<Results>;
  Results();
  // The type chosen in TypeList ("LIS" when none).
  std::string ChosenType() const;
  void ShowFolder(const std::filesystem::path& folder);
  void ShowFiles();
  // Runs the desktop's program for the file and waits; tells the user when
  // none could be started (`missingText`) or when it failed.
  void OpenOutside(const std::filesystem::path& file, const QString& missingText);

  std::filesystem::path fileFolder_;
  std::string shownFile_;  // name of the listing in Text1
  std::string filePattern_ = "*.LIS";
  TORVE1::RunResult lastRun_;
};
