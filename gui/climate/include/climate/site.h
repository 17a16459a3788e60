// The site form Site: site, simulation period and climate file of the
// current case, kept in the case's SITE.INP (foundation/casefiles.h).
//
// The form is driven by code as often as by the user, and behaves the same
// hidden or shown (messages included):
//   Site& site = Site::Load();            // its boxes hold the case's SITE.INP
//   site.Climate->setText(path);
//   site.SetClimdata(*site.Latitude);     // also Longitude and Timem
//   site.SetDates();
//   site.Command1_Click();                // checks, writes SITE.INP, unloads
// A failed check shows one message box, writes nothing and leaves the form
// loaded. Data_Changed counts every change of a box or tick since the load,
// by code too; the OK then marks VUNA and VAK of the case to run again.
//
// Numbers in this form take a point as decimal separator. The folder and
// file lists of the old form are a folder button Dir1 and the list File1 of
// the "*.CLI" files of the chosen folder; Drive1 exists hidden, as folders
// have no drives here. Climate file paths are not limited in length.
#pragma once

#include "climate/siteinput.h"
#include "foundation/casefiles.h"
#include "foundation/loadedform.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Site final : public LoadedForm<Site> {
 public:
  QLineEdit* Latitude = nullptr;   // degrees, north positive
  QLineEdit* Longitude = nullptr;  // degrees, east positive
  QLineEdit* Timem = nullptr;      // time meridian, degrees, east positive
  QLineEdit* Rotation = nullptr;   // x-axis from south, degrees, anti-clockwise positive
  QLineEdit* Climate = nullptr;    // full path of the climate file
  QLineEdit* FDYear = nullptr;
  QLineEdit* FDMonth = nullptr;
  QLineEdit* FDDay = nullptr;
  QLineEdit* LDYear = nullptr;
  QLineEdit* LDMonth = nullptr;
  QLineEdit* LDDay = nullptr;
  QCheckBox* C_S = nullptr;  // no solar radiation
  QLabel* L_S = nullptr;
  QCheckBox* C_T = nullptr;  // fixed outdoor temperature
  QLabel* L1_T = nullptr;
  QLabel* L2_T = nullptr;
  QLineEdit* T_T = nullptr;  // the fixed temperature, degrees C
  QLabel* L_sort = nullptr;
  QComboBox* Drive1 = nullptr;    // hidden: no drives
  QPushButton* Dir1 = nullptr;    // chooses the folder File1 lists
  QListWidget* File1 = nullptr;   // "*.CLI" files of that folder
  QPushButton* Command1 = nullptr;  // "&OK"
  QPushButton* Command2 = nullptr;  // "&Cancel"
  QPushButton* Command3 = nullptr;  // "&Help", disabled

  // Fills the controls from the current case's SITE.INP (defaults without
  // the file) and clears Data_Changed. What could not be read of the file is
  // in LoadResult().problems; the lines it lacks keep their defaults.
  void Form_Load();

  // Click of C_S: marks the form changed; shown, L_S follows the tick.
  void C_S_Click();
  // Click of C_T: marks the form changed and shows or hides the
  // temperature box.
  void C_T_Click();
  // OK: when CheckInput passes, writes SITE.INP and unloads the form.
  void Command1_Click();
  // Cancel: asks to save when something changed.
  void Command2_Click();
  // Esc is the Cancel button's key: it runs Command2_Click.
  void reject() override;

  // Empties the box (Latitude, Longitude or Timem) and fills it from the
  // header of the climate file named in Climate: the text after the key
  // ("latitude:", "longitude:", "time meridian:", any letter case) of the
  // first line holding it, left-trimmed, up to its first blank. A missing
  // key shows a warning (title "Latitude"). Returns false, with the box
  // empty and nothing shown, when the file cannot be read: the caller
  // reports it. Any other box: nothing happens (true).
  bool SetClimdata(QLineEdit& box);
  // Empties the six date boxes and fills them from the climate file's
  // "1:st day:" and "last day:" entries (year.month.day). A missing entry
  // shows a warning. False when the file cannot be read.
  bool SetDates();

  // The checks of the OK: true when every box holds an allowed value;
  // otherwise one message box lists every failure and the focus goes to the
  // box of the first one. A no-sun or fixed-temperature switch that SITE.INP
  // holds as neither 0 nor 1 fails, naming the file's line, until its box is
  // clicked; the temperature takes at most TORVE1::kSiteOptionChars
  // characters.
  bool CheckInput();
  // Writes the 14 lines; marks VUNA and VAK when something changed. False,
  // after a message naming the file, when it cannot be written.
  bool WriteSiteInp();

  // What the boxes and ticks hold (SiteInput::Check and FileLines take it).
  SiteInput::Values Values() const;

  bool DataChanged() const { return Data_Changed; }
  // What Load read, with a switch's problem gone once its box was clicked:
  // SiteInput::Save on Values() is then what OK does.
  const SiteInput::CaseSite& AsRead() const { return read_; }
  // Why the last SetClimdata or SetDates could not read the climate file,
  // when the file itself is refused (empty otherwise).
  const std::string& ClimateProblem() const;
  const TORVE1::FileReadResult& LoadResult() const { return loadResult_; }

  // The folder Dir1 shows and File1 lists (the current folder at first).
  const std::filesystem::path& ListedFolder() const { return listedFolder_; }
  void ShowFolder(const std::filesystem::path& folder);
  // Click of File1: Climate becomes the listed folder and the chosen file;
  // then SetClimdata for the three boxes and SetDates.
  void File1_Click();

 private:
  friend class LoadedForm<Site>;
  Site();
  void Dir1_Click();
  // Latitude .. LDDay at the SITE.INP line each fills ([0] unused).
  std::array<QLineEdit*, 12> numberedBoxes() const;
  // The rest after `key` of the climate file's first line holding it (see
  // SetClimdata), read line by line up to that line; an empty optional when
  // no line holds it; nothing when the file cannot be read or is larger than
  // kLargestClimateFile (ClimateProblem then says so).
  std::optional<std::optional<std::string>> climateEntry(std::string_view key) const;

  bool Data_Changed = false;
  mutable std::string climateProblem_;
  TORVE1::FileReadResult loadResult_;
  // What Load read: a check that refuses a text still as read names the
  // file; a switch the file holds as neither 0 nor 1 is refused
  // ("<file> line 12: ...") until its box is clicked.
  SiteInput::CaseSite read_;
  std::filesystem::path listedFolder_;
};
