// The glass-type dialog Glass_types: the project's glass library
// Glasstp.INP as the user edits it.
//
// Loading re-creates the shared glass table empty, refreshes the working copy
// CSpectralData of the project's SpectralData folder, keeps a copy of the
// project's SmartWState.dat in memory, reloads the table from Glasstp.INP,
// lists the glass names in List1 and shows the first glass.
//
// Data types of a glass (field 4): 1 angle table (emissivities and the
// angle grid), 2 physical data (thickness, refractive index, extinction),
// 3 fixed values (whole percentages; the only type a new glass gets),
// 4 spectral glass (file <name>_4.dat in SpectralData; read-only here),
// 5 switchable glass (an entry of SmartWState.dat; read-only here).
//
// Changes go to the glass table first: the glass shown is checked and stored
// before another is shown, before one is added and on OK. Only OK writes
// Glasstp.INP (and marks every case of the project for a full engine run).
// Cancel writes nothing, puts the spectral files deleted meanwhile back from
// CSpectralData and restores SmartWState.dat as it was at loading.
//
// Other forms drive the dialog hidden: start-up and the window-type form's
// spectral-data option load it, change the table, call GlassToFile and
// unload it; look-ups select List1 row k - 1 and read Combo1's text, the
// data type of glass k.
#pragma once

#include "foundation/glazinglibs.h"
#include "foundation/loadedform.h"

#include <QString>

#include <optional>
#include <string>

class FlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Glass_types final : public LoadedForm<Glass_types> {
 public:
  // ---- Controls (design names) -------------------------------------------
  QListWidget* List1 = nullptr;  // glass names in table order (row k at index k - 1)
  // Data type of the glass shown, items "1".."5"; read-only while a glass is
  // shown. Selecting row k - 1 of List1 shows glass k (check and store of the
  // glass shown before), after which its text is glass k's data type.
  QComboBox* Combo1 = nullptr;
  QLineEdit* Text1 = nullptr;  // front emissivity, %
  QLineEdit* Text2 = nullptr;  // back emissivity, %
  QLineEdit* Text3 = nullptr;  // thickness mm (type 2) or transmittance % (types 3-5)
  QLineEdit* Text4 = nullptr;  // refractive index (type 2) or front reflectance %
  QLineEdit* Text5 = nullptr;  // extinction 1/m (type 2) or back reflectance %
  QLabel* Label1 = nullptr;    // heading of List1
  QLabel* Label2 = nullptr;    // heading of the emissivities
  QLabel* Label3 = nullptr;    // front
  QLabel* Label4 = nullptr;    // back
  QLabel* Label5 = nullptr;    // heading of the angle grid
  QLabel* Label6 = nullptr;    // "%" of Text1
  QLabel* Label7 = nullptr;    // "%" of Text2
  QLabel* Label8 = nullptr;    // caption of Text3
  QLabel* Label9 = nullptr;    // caption of Text4
  QLabel* Label10 = nullptr;   // caption of Text5
  QLabel* Label11 = nullptr;   // unit of Text3
  QLabel* Label12 = nullptr;   // unit of Text5
  QLabel* Label13 = nullptr;   // unit of Text4
  QLabel* Label14 = nullptr;   // heading of Combo1
  QLabel* Label15 = nullptr;   // heading of the property boxes
  QLabel* SpcBel = nullptr;    // kind label
  // Angle grid: row 0 headings, rows 1..11 the angle rows; columns below.
  FlexGrid* Grid1 = nullptr;
  enum GridColumn { AngleCol = 0, TransmittanceCol = 1, FrontReflectanceCol = 2, BackReflectanceCol = 3, GridCols = 4 };
  static constexpr int kGridRows = 12;
  QPushButton* Command1 = nullptr;   // add glass
  QPushButton* Command2 = nullptr;   // delete glass
  QPushButton* Command3 = nullptr;   // OK
  QPushButton* Command4 = nullptr;   // add angle row
  QPushButton* Command5 = nullptr;   // insert angle row
  QPushButton* Command6 = nullptr;   // delete angle row
  QPushButton* Command7 = nullptr;   // edit angle row
  QPushButton* Command8 = nullptr;   // Cancel
  QPushButton* Command9 = nullptr;   // hidden and disabled
  QPushButton* Command10 = nullptr;  // glossary
  QPushButton* FormularHjalp = nullptr;  // help; objectName "FormulärHjälp"

  // ---- State ----------------------------------------------------------------
  // Row of the glass shown, 1-based; 0 when the library is empty.
  int CurrentGlass = 0;
  // Filled rows of the angle grid.
  int AngleRowCount = 0;
  // Kind flag of the glass shown: spectral glass, the integer part of the
  // first value of line 7 of its file; switchable glass, 1 when a
  // reflectance of its first state exceeds 10 %.
  int KindFlag = 0;

  enum class ShowMode { Loading, LayoutOnly };

  // ---- Procedures -------------------------------------------------------------
  // Load step (see the top of this file). What the loader could not read is
  // kept in LoadResult().
  void Form_Load();
  const TORVE2::LibraryResult& LoadResult() const { return loadResult_; }

  // True when no window type of the saved Wndtp.LIB has a pane of this glass
  // (kind 1; compared as the engines compare names). Reloads the window-type
  // table first.
  static bool DeleteOKGlass(const std::string& name, int kind);

  // Character test of the number boxes: not empty, not a lone separator of
  // TORVE1::DecimalFlag, "-" or "+", and only digits, that separator, "-",
  // "+" and "E".
  static bool ValueOkGlass(const QString& text);

  // Writes the loaded glass table to <ProjectPath>/Glasstp.INP (replacing
  // it through a temporary file): four lines per glass, the header fields 1
  // to 8 and the three angle blocks, every field followed by a TAB. The
  // number of angles (field 8) of a glass of data type 3 becomes "0", in the
  // table as well. The result tells whether the file was written.
  TORVE2::LibraryResult GlassToFile();

  // Stores the boxes and the angle grid into row CurrentGlass of the table
  // (every "," turned into "."); nothing when CurrentGlass is 0.
  void Menu_Save();

  // Input check of the glass shown: one message listing every failed check
  // (title text 80), focus on the box of the last failure. True when it
  // passes, or when no glass is selected.
  bool CheckGlassInput();

  // Lists the glasses again and shows the first one.
  void FillGlassList();
  // Shows glass CurrentGlass (Loading) and lays the dialog out for type t.
  void ShowGlass(int t, ShowMode mode);
  // Empties the boxes and grid rows 1..11, selects data type "3".
  void ClearGlassControls();
  // Removes row CurrentGlass from the table; later rows move up.
  void RemoveCurrentGlass();
  // Kind flag of a spectral glass from SpectralData/<name>_4.dat; nothing
  // when the file is missing or too short.
  std::optional<int> ReadSpectralHeader(const std::string& name);
  // Kind flag of a switchable glass from its entry of the project's file
  // (SmartWState.dat); nothing when the file or the entry is missing.
  std::optional<int> ReadSmartGlassKind(const std::string& name, const std::string& fileName);
  // Selects the whole row of the angle grid.
  void MarkAngleRow(int row);

  // ---- Events -----------------------------------------------------------------
  void List1_Click();
  void Combo1_Click();
  void Grid1_Click();
  void Text4_Change();
  void Text5_Change();
  // Add glass. A name that a glass of the library already has is refused
  // with a message naming it: window types find a glass by its name.
  void Command1_Click();
  void Command2_Click();   // delete glass
  void Command3_Click();   // OK
  void Command4_Click();   // add angle row
  void Command5_Click();   // insert angle row
  void Command6_Click();   // delete angle row
  void Command7_Click();   // edit angle row
  void Command8_Click();   // Cancel
  void Command10_Click();  // glossary, topic 11999
  void FormularHjalp_Click();  // help, topic 12121

  // Esc and the title bar's close run Cancel.
  void reject() override { Command8_Click(); }

  // Characters a glass name may not hold: the libraries separate fields by
  // TABs and the engines' window library reads names as blank-separated
  // tokens, "!" starting a comment and quotes starting a quoted text.
  static bool GlassNameOk(const std::string& name);

 private:
  friend class LoadedForm<Glass_types>;
  Glass_types();

  void applyTexts();
  void layOut(int t);
  void setKindLabelByReflectances();
  void selectRowQuietly(int row);
  void openAngleDialog(int captionText, int mode);
  int shownDataType() const;
  void restoreSmartStates();

  TORVE2::LibraryResult loadResult_;
  // SmartWState.dat as it was at loading (nothing when there was none), and
  // whether this dialog changed it since.
  std::optional<std::string> smartStatesAtLoad_;
  bool smartStatesChanged_ = false;
};
