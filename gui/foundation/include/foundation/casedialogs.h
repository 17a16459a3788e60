// The case dialogs: new, open, copy (the user's "save model"), delete (the
// user's "delete models") and rename a case of the current project, and the
// model list.
//
// The forms follow the loaded-form pattern of projectdialogs.h. Their lists
// hold one entry per line of the project's CASES.LIB, "name - headline" with
// the name in lower case; an entry's name part is the text before its first
// " -", its headline the text after its first " - ".
//
// Driven by code. Two actions are also services that other code runs on a
// hidden form:
//   - open a case: load OpenCase, select the case's row, call
//     Command1_Click (OpenCase::OpenByName does all three);
//   - copy a case: load CopyCase, select the source row in its hidden
//     CaseList, put the target name into CaseName and the headline of a new
//     target into Headline (code callers put " "), call Command1_Click
//     (CopyCase::SaveCase does all of it). The save action unloads the hidden
//     form in every outcome.
// Select rows by the whole case name (SelectCase / SelectSource, or
// DialogLists::SelectEntryByName): "temporar" must not find "temporar2".
//
// What the user may not do. The working case, the run cases and the base
// case (TORVE1::IsReservedCase: temporar, tnosun, tnoshade, tnothing, sunon,
// base1) are not overwritten, deleted, renamed or created by the user: the
// save action refuses such a target when the form was shown to a person
// (ShownToUser), while start-up and the calculations, which drive the form
// hidden, copy onto them as before; NewCase, DelCase and RenCase, which only
// people use, refuse them always. Names that would leave the project folder
// (".", "..", "/", "\", control characters, or a folder that is a link out
// of the project) are refused on every path, typed or read from CASES.LIB:
// the lists leave out the lines of CASES.LIB that TORVE1::ReadCasesLib
// refuses, and a form shown to a person tells which (Form_Shown).
//
// Captions and messages: NewCase, OpenCase and RenCase use fixed English
// texts (title "MESSAGE"); CopyCase and DelCase use the language table (5, 7,
// 42, 44, 46, 47, 48, 252 to 255) and fall back on the Swedish designer
// texts when the table lacks one. The refusals added for reserved and unsafe names
// are fixed texts, Swedish when TORVE1::LanguageIndex is 1, else English.
#pragma once

#include "foundation/casestore.h"
#include "foundation/projectdialogs.h"

#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Creates an empty case in the current project and makes it current.
class NewCase final : public LoadedForm<NewCase> {
 public:
  QLabel* Label3 = nullptr;
  QListWidget* CaseList = nullptr;  // existing cases, for information
  QLabel* Label1 = nullptr;
  QLineEdit* CaseName = nullptr;  // at most 8 characters
  QLabel* Label2 = nullptr;
  QLineEdit* Headline = nullptr;  // at most 30 characters
  QPushButton* Command1 = nullptr;  // "&New"
  QPushButton* Command2 = nullptr;  // "&Cancel"
  QPushButton* Command3 = nullptr;  // "&Help"

  void Form_Load();
  // Shown to a person: tells which lines of CASES.LIB the list passes over.
  void Form_Shown();
  // Checks the name; a refusal leaves the form open. On success creates
  // the case, sets the menus and caption and unloads.
  void Command1_Click();
  void Command2_Click();

 private:
  friend class LoadedForm<NewCase>;
  NewCase();
};

// Makes a case of the current project the current case.
class OpenCase final : public LoadedForm<OpenCase> {
 public:
  QLabel* Label1 = nullptr;
  QListWidget* CaseList = nullptr;  // double-click opens
  QPushButton* Command1 = nullptr;  // "&Open"
  QPushButton* Command2 = nullptr;  // "&Cancel"
  QPushButton* Command3 = nullptr;  // "&Help"

  void Form_Load();
  // Shown to a person: tells which lines of CASES.LIB the list passes over.
  void Form_Shown();
  void Command1_Click();
  void CaseList_DblClick();
  void Command2_Click();
  // Opens the first selected case and unloads; with none selected nothing
  // happens and the form stays loaded.
  void OpenSelectedCase();

  // Selects the case listed under exactly this name (letter case ignored);
  // false when it is not listed.
  bool SelectCase(std::string_view name);
  // Loads the form hidden, selects the case by its whole name and opens it.
  // False, with the form unloaded and nothing changed, when it is not listed;
  // when CASES.LIB holds the name on a line that the list passes over (its
  // folder would lie outside the project), a message box tells so.
  static bool OpenByName(std::string_view name);

 private:
  friend class LoadedForm<OpenCase>;
  OpenCase();
};

// Copies a case folder onto a new or an existing case (the save action).
class CopyCase final : public LoadedForm<CopyCase> {
 public:
  QLabel* Label1 = nullptr;         // text 47
  QListWidget* SaveList = nullptr;  // saved models, sorted
  QLineEdit* CaseName = nullptr;    // target name, at most 8 characters
  QPushButton* Command1 = nullptr;  // "&Spara" (text 44)
  QPushButton* Command2 = nullptr;  // "&Avbryt" (text 42)
  QPushButton* Command3 = nullptr;  // "&Help", hidden
  // Hidden controls.
  QListWidget* CaseList = nullptr;  // every case; the source is its selected row
  QLineEdit* Headline = nullptr;    // headline of a new target, at most 30 characters
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;

  void Form_Load();
  // Shown to a person: tells which lines of CASES.LIB the list passes over.
  void Form_Shown();
  // Fired when a row of CaseList is selected (by code too): CaseName gets
  // the row's name.
  void CaseList_Click();
  // CaseName gets the clicked model's name, so that model is overwritten.
  void SaveList_Click();
  // The save action; unloads the form in every outcome but one: a name the
  // user typed that is refused leaves the shown dialog open on the name.
  // Its outcome is kept in LastResult().
  void Command1_Click();
  void Command2_Click();

  // Selects the source case by its whole name in the hidden CaseList
  // (which also puts its name into CaseName); false when not listed.
  bool SelectSource(std::string_view name);

  // What the last save action could not do: the store's problems (a
  // library file that could not be copied, a folder that could not be
  // made) and refusals. A form shown to a person also tells them in a box;
  // on the code path only this result tells.
  static const TORVE1::StoreResult& LastResult() { return lastResult_; }

  // The code path of start-up and the calculations: loads the form hidden,
  // selects `source` by its whole name, sets CaseName = target and Headline
  // = headline and runs the save action. Returns LastResult(); a source
  // that is not listed is a problem and nothing is copied.
  static TORVE1::StoreResult SaveCase(std::string_view source, std::string_view target,
                                      std::string_view headline = " ");

 private:
  friend class LoadedForm<CopyCase>;
  CopyCase();
  bool loading_ = false;
  inline static TORVE1::StoreResult lastResult_;
};

// Deletes saved models (the cases other than temporar and base1).
class DelCase final : public LoadedForm<DelCase> {
 public:
  QLabel* Label1 = nullptr;         // text 47
  QListWidget* CaseList = nullptr;  // saved models, sorted
  QPushButton* Command1 = nullptr;  // "&Ta bort" (text 48)
  QPushButton* Command2 = nullptr;  // "&Avbryt" (text 42)
  QPushButton* Command3 = nullptr;  // "&Help", hidden

  void Form_Load();
  // Shown to a person: tells which lines of CASES.LIB the list passes over.
  void Form_Shown();
  void CaseList_Click();
  // Asks (language texts), deletes on Yes, unloads whatever the answer.
  void Command1_Click();
  // Asks (fixed texts), shows the name once more, deletes; stays loaded.
  void CaseList_DblClick();
  void Command2_Click();
  // Removes the selected row after its case was deleted and sets the menus
  // and the current-case globals.
  void RemoveDeletedEntry();

 private:
  friend class LoadedForm<DelCase>;
  DelCase();
  // Deletes the case; when its line has gone, removes the selected row.
  // The caller has asked the question.
  void deleteCase(const std::string& name);
};

// Renames a case (folder and line) or changes its headline.
class RenCase final : public LoadedForm<RenCase> {
 public:
  QLabel* Label3 = nullptr;
  QListWidget* CaseList = nullptr;  // existing cases
  QLabel* Label1 = nullptr;
  QLineEdit* CaseName = nullptr;  // new name, at most 8 characters
  QLabel* Label2 = nullptr;
  QLineEdit* Headline = nullptr;  // at most 30 characters
  QPushButton* Command1 = nullptr;  // "&Rename"
  QPushButton* Command2 = nullptr;  // "&Cancel"
  QPushButton* Command3 = nullptr;  // "&Help"

  void Form_Load();
  // Shown to a person: tells which lines of CASES.LIB the list passes over.
  void Form_Shown();
  // Fills both boxes from the selected row.
  void CaseList_Click();
  // Refusals of an empty, unsafe or reserved name and a missing CASES.LIB
  // leave the form open; every other outcome unloads it.
  void Command1_Click();
  void Command2_Click();

 private:
  friend class LoadedForm<RenCase>;
  RenCase();
  bool loading_ = false;
};

namespace Shade {

// The saved models: "name - headline" for each line of the current
// project's CASES.LIB whose name, lower-cased, is neither "temporar" nor
// "base1", in file order. Nothing when CASES.LIB is missing.
std::vector<std::string> ModelListEntries();
// Appends them to a list or combo box.
void FillModelList(QListWidget& list);
void FillModelList(QComboBox& list);

}  // namespace Shade
