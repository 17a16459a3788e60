// The project dialogs (new, open, copy, delete and rename a project of the
// local folder's PROJECTS.LIB). They use the loaded-form pattern
// (loadedform.h), set the main window's menu state (mainmenus.h) and find
// list entries by whole name (dialoglists.h).
//
// Messages of the project dialogs are fixed English texts: exclamation icon
// and title "MESSAGE", except the delete question (Yes and No, the program's
// title).
#pragma once

#include "foundation/casestore.h"
#include "foundation/dialoglists.h"
#include "foundation/loadedform.h"
#include "foundation/mainmenus.h"
#include "foundation/dialogs.h"
#include "foundation/helpers.h"

#include <QDialog>
#include <QShowEvent>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// ---- The project dialogs ----------------------------------------------------
//
// Each lists the projects of PROJECTS.LIB as "name - folder" (lower case).
// A project's folder is TORVE1::LocalPath + "/" + the text after the first
// " - " of its entry. Command3 ("&Help") is disabled and does nothing.
// Lines that TORVE1::ReadProjectsLib refuses (a name or folder that would
// lead out of the local folder) are not listed; a dialog shown to a person
// tells which (Form_Shown).

// Creates a project with the four master templates of the library folder.
class NewProject final : public LoadedForm<NewProject> {
 public:
  QLabel* Label1 = nullptr;
  QLineEdit* ProjectName = nullptr;  // at most 8 characters
  QLabel* Label2 = nullptr;
  QListWidget* ProjectList = nullptr;  // for information
  QPushButton* Command1 = nullptr;     // "&New"
  QPushButton* Command2 = nullptr;     // "&Cancel"
  QPushButton* Command3 = nullptr;     // "&Help"

  void Form_Load();
  // Shown to a person: tells which lines of PROJECTS.LIB the list passes over.
  void Form_Shown();
  // Checks the name, creates the project, copies the templates, sets the
  // menus and caption. Unloads in every outcome (after a message too).
  void Command1_Click();
  void Command2_Click();

  // The master templates a new project gets from TORVE1::LibraryPath.
  static constexpr std::array<const char*, 4> kTemplates = {"GASTP.INP", "GLASSTP.INP", "Wndtp.LIB",
                                                            "OPAQUE.LIB"};

 private:
  friend class LoadedForm<NewProject>;
  NewProject();
};

// Makes a project current (without a current case).
class OpenProject final : public LoadedForm<OpenProject> {
 public:
  QLabel* Label1 = nullptr;
  QListWidget* ProjectList = nullptr;  // double-click opens
  QPushButton* Command1 = nullptr;     // "&Open"
  QPushButton* Command2 = nullptr;     // "&Cancel"
  QPushButton* Command3 = nullptr;     // "&Help"

  void Form_Load();
  // Shown to a person: tells which lines of PROJECTS.LIB the list passes over.
  void Form_Shown();
  void Command1_Click();
  void ProjectList_DblClick();
  void Command2_Click();
  // Opens the first selected project and unloads; with none selected
  // nothing happens and the form stays loaded.
  void OpenSelected();

  // Selects the project listed under exactly this name (letter case
  // ignored) in the loaded form; false when it is not listed.
  bool SelectProject(std::string_view name);
  // What start-up and the system-data dialog do: load the form hidden,
  // select the project by its whole name and open it. False, with the form
  // unloaded and nothing changed, when the project is not listed; when
  // PROJECTS.LIB holds the name on a line that the list passes over (its
  // folder would lie outside the local folder), a message box tells so.
  static bool OpenByName(std::string_view name);

 private:
  friend class LoadedForm<OpenProject>;
  OpenProject();
};

// Copies a project (its cases without their result files) under a new name;
// the copy becomes current.
class CopyProject final : public LoadedForm<CopyProject> {
 public:
  QLabel* Label2 = nullptr;
  QListWidget* ProjectList = nullptr;  // source projects
  QLabel* Label1 = nullptr;
  QLineEdit* ProjectName = nullptr;  // target, at most 20 characters
  QPushButton* Command1 = nullptr;   // "&Copy"
  QPushButton* Command2 = nullptr;   // "&Cancel"
  QPushButton* Command3 = nullptr;   // "&Help"

  void Form_Load();
  // Shown to a person: tells which lines of PROJECTS.LIB the list passes over.
  void Form_Shown();
  void ProjectList_Click();
  // Unloads in every outcome.
  void Command1_Click();
  void Command2_Click();

 private:
  friend class LoadedForm<CopyProject>;
  CopyProject();
  bool loading_ = false;
};

// Deletes a project's folder tree and its line. The base project "shade"
// (which holds the base case and the working case) is refused.
class DelProject final : public LoadedForm<DelProject> {
 public:
  QLabel* Label1 = nullptr;
  QListWidget* ProjectList = nullptr;
  QPushButton* Command1 = nullptr;  // "&Delete "
  QPushButton* Command2 = nullptr;  // "&Cancel"
  QPushButton* Command3 = nullptr;  // "&Help"

  void Form_Load();
  // Shown to a person: tells which lines of PROJECTS.LIB the list passes over.
  void Form_Shown();
  void ProjectList_Click();
  // Asks, deletes on Yes, unloads whatever the answer.
  void Command1_Click();
  // Asks, deletes on Yes; the form stays loaded.
  void ProjectList_DblClick();
  void Command2_Click();
  // Removes the selected entry after its project was deleted and sets the
  // menus and globals (deleting PROJECTS.LIB when the list is empty).
  void RemoveDeletedEntry();

 private:
  friend class LoadedForm<DelProject>;
  DelProject();
  void deleteSelected();
};

// Changes the listed name of a project; its folder keeps its name.
class RenProject final : public LoadedForm<RenProject> {
 public:
  QLabel* Label2 = nullptr;
  QListWidget* ProjectList = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* ProjectName = nullptr;  // new name, at most 20 characters
  QPushButton* Command1 = nullptr;   // "&Rename"
  QPushButton* Command2 = nullptr;   // "&Cancel"
  QPushButton* Command3 = nullptr;   // "&Help"

  void Form_Load();
  // Shown to a person: tells which lines of PROJECTS.LIB the list passes over.
  void Form_Shown();
  void ProjectList_Click();
  // Unloads in every outcome.
  void Command1_Click();
  void Command2_Click();

 private:
  friend class LoadedForm<RenProject>;
  RenProject();
  bool loading_ = false;
};
