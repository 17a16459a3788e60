// The main window StartForm: an MDI main window with the panel of room,
// window, shading and calculation buttons, the menu bar, the three shading
// device pop-up menus and the main window's copy of the working case's
// window-and-shading state.
//
// One instance, reachable by name like every form:
//   StartForm& f = StartForm::Load();   // builds it and runs MDIForm_Load once
//   StartForm::Instance();              // builds it without running start-up
//   StartForm::Loaded();                // the instance or nullptr
// Every member is named as the design names it (that is also its
// objectName). A submenu is a QMenu; its entry in the parent menu is its
// menuAction(). Entries the design keeps hidden are built and stay hidden;
// their handlers exist and work when called.
//
// Enabled state, check marks, captions, tool tips and visibility are kept in
// MainMenus (foundation/mainmenus.h) so that dialogs can change them while no
// main window exists; the window takes the state there when it is built and
// follows every later change. A button whose form the program does not have
// yet stays disabled whatever MainMenus says (IsAvailable).
//
// State records: GetWSSTATE / SaveWSSTATE read and rewrite the working
// case's WSState.dat with the window line, the three device positions, the
// room width and the ventilated-window line; GetWSSTATE_ny / SaveWSSTATE_ny
// do the same for the device check, owning only the device lines. The
// snapshot SolarShadingIndex.dat keeps the product lines of the active
// devices with a saved model (WriteSolarShadingIndex) and puts them back as
// the project's Corvane.LIB (HämtaSolarShadingLine).
#pragma once

#include "foundation/wsstate.h"
#include "platform/textfile.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QDialog;
class QCloseEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class QResizeEvent;

class StartForm final : public QMainWindow {
 public:
  // ---- Instance ---------------------------------------------------------------
  // The instance, built (hidden) when needed; start-up is not run.
  static StartForm& Instance();
  static StartForm* Loaded();
  static bool IsLoaded();
  // Unbinds from MainMenus and deletes the instance (no exit handling).
  static void Unload();

  // ---- Client area --------------------------------------------------------------
  QMdiArea* MdiArea = nullptr;
  QFrame* Picture1 = nullptr;               // the panel, aligned to the top
  std::array<QGroupBox*, 4> Frame1{};       // 0 RUM, 1 SOLSKYDD, 2 ENERGIBERÄKNING, 3 FÖNSTER
  QPushButton* bGeometry = nullptr;         // Frame1(0)
  QPushButton* cmdNisch = nullptr;
  QPushButton* bSite = nullptr;
  QPushButton* bWalls = nullptr;
  QPushButton* WindowDesign = nullptr;      // Frame1(3)
  QPushButton* ShadeExterior = nullptr;     // Frame1(1)
  QPushButton* ShadeBetween = nullptr;
  QPushButton* ShadeInside = nullptr;
  std::array<QPushButton*, 11> gvalue{};    // Frame1(2); only gvalue[10] exists
  std::array<QPushButton*, 10> Detalied{};  // Frame1(2); only Detalied[9] exists
  QLabel* Picture2 = nullptr;               // illustrations
  QLabel* Picture3 = nullptr;
  QLabel* Picture4 = nullptr;
  QLabel* TBetaVersion = nullptr;           // hidden
  QLabel* Label1 = nullptr;                 // hidden
  QLabel* Label2 = nullptr;                 // made visible by StartUp
  QPushButton* FormulärHjälp = nullptr;     // hidden help button

  // ---- Menu bar -----------------------------------------------------------------
  QMenu* M_File = nullptr;                  // Arkiv
  QMenu* M_Private = nullptr;               //  hidden
  QMenu* M_Solskydd = nullptr;
  QAction* M_Nyasolskydd = nullptr;
  QAction* M_Tabortsolskydd = nullptr;
  QMenu* M_System = nullptr;
  QAction* M_EditSystemFile = nullptr;
  QMenu* M_Modell = nullptr;
  QAction* M_SparaSystemFile = nullptr;
  QAction* M_HamtaSystemFile = nullptr;
  QAction* M_TaBortSystemFile = nullptr;
  QMenu* Backup = nullptr;                  //  hidden
  QAction* Skapa = nullptr;
  QAction* Hämta = nullptr;
  QMenu* M_ClimF = nullptr;
  QAction* M_DownLoadClimatic = nullptr;
  QAction* M_MoveClimaticF = nullptr;
  QAction* M_DownLoad = nullptr;
  QAction* M_CloseTorve = nullptr;
  QMenu* M_Tools = nullptr;                 // Verktyg
  QMenu* M_BoundaryC = nullptr;
  QAction* m_UgTvalues = nullptr;
  QAction* M_E_simulation = nullptr;
  QMenu* M_Project = nullptr;               // hidden
  QAction* M_NewProject = nullptr;
  QAction* M_OpenProject = nullptr;
  QAction* M_CopyProject = nullptr;
  QAction* M_DeleteProject = nullptr;
  QAction* M_RenameProject = nullptr;
  QMenu* M_Case = nullptr;                  // hidden
  QAction* M_NewCase = nullptr;
  QAction* M_OpenCase = nullptr;
  QAction* M_CopyCase = nullptr;
  QAction* M_DeleteCase = nullptr;
  QAction* M_RenameCase = nullptr;
  QMenu* M_Library = nullptr;               // hidden
  QAction* M_OpaqueMaterial = nullptr;
  QAction* M_Wall = nullptr;
  QMenu* M_Windows_9701 = nullptr;
  QAction* M_Glass_Types = nullptr;
  QAction* M_Gases = nullptr;
  QAction* M_Window_types = nullptr;
  QAction* M_MovableInsulation = nullptr;
  QMenu* M_MOdel = nullptr;                 // hidden
  QMenu* M_Building = nullptr;
  QAction* M_Site = nullptr;
  QAction* M_GeneralParameters = nullptr;
  QAction* M_Surface = nullptr;
  QAction* M_FluidAdvConn = nullptr;
  QAction* M_MISchedule = nullptr;
  QMenu* M_HVAC = nullptr;
  QAction* M_Schedule = nullptr;
  QAction* M_ForcedVent = nullptr;
  QAction* M_Output = nullptr;              // hidden top-level entry
  QAction* M_ThermalLoads = nullptr;        // hidden top-level entry
  QMenu* M_Result = nullptr;                // hidden
  QAction* M_Textfiles = nullptr;
  QAction* M_Comfort = nullptr;
  QAction* M_ViewOfBuilding = nullptr;
  QMenu* M_Help = nullptr;                  // Hjälp
  QAction* M_Tips = nullptr;                //  hidden
  QAction* M_HelpInfo = nullptr;
  QAction* M_Finans = nullptr;              //  hidden
  QAction* M_Leverant = nullptr;            //  hidden
  QAction* M_Kontaktpersoner = nullptr;     //  hidden
  QAction* M_Support = nullptr;             //  hidden
  QAction* H_File = nullptr;                // Helps, top-level entry

  // ---- Device pop-up menus (never in the menu bar) ------------------------------
  QMenu* mnuShadeExt = nullptr;
  QAction* mnuAwning = nullptr;
  QAction* mnuArmAwning = nullptr;          // hidden
  QAction* mnuItalianAwning = nullptr;
  QAction* mnuFacadeVenetBlind = nullptr;
  QAction* mnuOverhang = nullptr;
  QAction* mnuExtScreen = nullptr;
  QAction* mnuextBlind = nullptr;           // hidden
  QAction* mnuextPV = nullptr;
  QAction* mnuextShutter = nullptr;
  QMenu* mnuShadeBetween = nullptr;
  QAction* BeVenetianBlind = nullptr;
  QAction* mnuBeScreen = nullptr;
  QAction* mnuIPlisseGardin = nullptr;
  QAction* mnuBeSolarFilmOnGlas = nullptr;  // hidden
  QAction* mnuBePlanaGardiner = nullptr;    // hidden
  QAction* mnuBeBlind = nullptr;            // hidden
  QAction* mnuBeUnattached = nullptr;       // hidden
  QMenu* mnuShadeInside = nullptr;
  QAction* mnuInVenetBlind = nullptr;
  QAction* mnuInScreen = nullptr;
  QAction* mnuInPlisseGardin = nullptr;
  QAction* mnuInSolarfilOnGlas = nullptr;   // hidden
  QAction* mnuInPlanaGardiner = nullptr;    // hidden
  QAction* mnuInBlind = nullptr;            // hidden
  QAction* mnuInUnattached = nullptr;       // hidden

  // The entry of a member by its design name: a leaf action, or the
  // menuAction() of a submenu or pop-up menu. nullptr for an unknown name.
  QAction* Action(const std::string& name) const;
  // The panel button of a design name ("gvalue(10)", "bGeometry"), or nullptr.
  QPushButton* Button(const std::string& name) const;
  // False for a member whose form is not registered (FindForm): it stays
  // disabled. True for every other member (and for unknown names).
  bool IsAvailable(const std::string& name) const;

  // ---- Forms the members open -----------------------------------------------------
  // A form the main window shows, by the form's name ("Geometry", "Awning_PV").
  // The forms the program has are registered when the window is first built;
  // a later form registers itself with RegisterForm before the window is
  // built. A member whose form is not registered stays disabled, and its
  // handler, when code calls it, says which form is missing.
  struct FormEntry {
    std::function<QDialog&()> load;  // the loaded instance, loaded hidden when needed
    std::function<bool()> isLoaded;
    std::function<void()> unload;
    template <class F>
    static FormEntry Of() {
      return {[]() -> QDialog& { return F::Load(); }, [] { return F::IsLoaded(); }, [] { F::Unload(); }};
    }
  };
  static void RegisterForm(const std::string& formName, FormEntry entry);
  static const FormEntry* FindForm(const std::string& formName);
  // The form a member opens ("bGeometry" -> "Geometry"); empty for a member
  // that opens none.
  static std::string FormOfMember(const std::string& memberName);

  // ---- Main-window state records ------------------------------------------------
  int WindowType = 0;                              // kind-1 field 2
  int PaneCount = 0;                               // kind-1 field 3
  std::array<WSState::DeviceRecord, 3> Devices{};  // positions 1..3 at 0..2; productId 0 = empty
  float RoomWidth = 0;                             // kind-3 field 2
  std::vector<std::string> CarriedLines;           // whole lines, in the order read

  // Full reader of the current case's WSState.dat (TORVE1::CasePath):
  // window line, devices, room width; every line of kinds 4..53 and 55..100
  // is carried. A missing file leaves type 0, no devices, no carried lines.
  void GetWSSTATE();
  // Writes the window line, the occupied device lines, "3, <width> ,1,1",
  // the kind-54 line of Shade::VentilatedWindow and the carried lines.
  // 0 written; -1 when the file is missing or cannot be written.
  int SaveWSSTATE();
  // Reader for the device check: the device lines; every other line of
  // kinds 1 and 3..100 is carried.
  void GetWSSTATE_ny();
  // Writes the occupied device lines, then the carried lines. 0 / -1.
  int SaveWSSTATE_ny();
  // Rewrites <case>/SolarShadingIndex.dat with the lines of the project's
  // Corvane.LIB whose product id (field 3) is that of an occupied position,
  // once per position; deletes it when no position is occupied.
  void WriteSolarShadingIndex();
  // Copies <case>/SolarShadingIndex.dat over <project>/Corvane.LIB when it exists.
  void HämtaSolarShadingLine();
  // Removes from the working case every device whose product is no longer
  // in its supplier library (check marks, exterior elements, state file),
  // telling the user once per position. 1 when none was missing, else 0.
  int CheckCorvaneLib();

  // ---- Handlers of the panel and the menus --------------------------------------
  void bGeometry_Click();
  void cmdNisch_Click();
  void bSite_Click();
  void bWalls_Click();
  void WindowDesign_Click();
  void ShadeExterior_Click();
  void ShadeBetween_Click();
  void ShadeInside_Click();
  void gvalue_Click(int index);
  void Detalied_Click(int index);
  void FormulärHjälp_Click();

  void M_Nyasolskydd_Click();
  void M_Tabortsolskydd_Click();
  void M_EditSystemFile_Click();
  void M_DownLoadClimatic_Click();
  void M_MoveClimaticF_Click();
  void M_DownLoad_Click();
  void m_UgTvalues_Click();
  void M_E_simulation_Click();
  void M_NewProject_Click();
  void M_OpenProject_Click();
  void M_CopyProject_Click();
  void M_DeleteProject_Click();
  void M_RenameProject_Click();
  void M_NewCase_Click();
  void M_OpenCase_Click();
  void M_CopyCase_Click();
  void M_DeleteCase_Click();
  void M_RenameCase_Click();
  void M_OpaqueMaterial_Click();
  void M_Wall_Click();
  void M_Glass_Types_Click();
  void M_Gases_Click();
  void M_Window_types_Click();
  void M_MovableInsulation_Click();
  void M_Site_Click();
  void M_GeneralParameters_Click();
  void M_Surface_Click();
  void M_FluidAdvConn_Click();
  void M_MISchedule_Click();
  void M_Schedule_Click();
  void M_ForcedVent_Click();
  void M_Output_Click();
  void M_ThermalLoads_Click();
  void M_Textfiles_Click();
  void M_Comfort_Click();
  void M_ViewOfBuilding_Click();
  void M_HelpInfo_Click();
  void M_Leverant_Click();
  void M_Kontaktpersoner_Click();
  void H_File_Click();

  void mnuAwning_Click();
  void mnuItalianAwning_Click();
  void mnuFacadeVenetBlind_Click();
  void mnuOverhang_Click();
  void mnuExtScreen_Click();
  void mnuextPV_Click();
  void mnuextShutter_Click();
  void BeVenetianBlind_Click();
  void mnuBeScreen_Click();
  void mnuIPlisseGardin_Click();
  void mnuBeBlind_Click();
  void mnuBeUnattached_Click();
  void mnuInVenetBlind_Click();
  void mnuInScreen_Click();
  void mnuInPlisseGardin_Click();
  void mnuInBlind_Click();
  void mnuInUnattached_Click();

  // The text of M_Kontaktpersoner's message (and of TBetaVersion) from
  // language text 668 for a language index.
  static QString EditionText(int languageIndex);
  // The climate-download address for a language index: program text 9 +
  // "Climates_SV.htm" (1) or "Climates_EN.htm" (2); any other index keeps
  // the address of the previous call (empty at first).
  static QString ClimateDownloadAddress(int languageIndex);

  // Opens an http(s) address in the user's browser without waiting
  // (WebBrowser::OpenOrReport); any other address, or no browser, is
  // reported in a message box. Tests replace it to see the address.
  inline static std::function<void(const QString& url)> OpenUrl;

  // ---- Start-up, exit, models and information dialogs ---------------------------
  // Defined by the start-up sources (startup*.cpp, models*.cpp,
  // infodialogs*.cpp). MDIForm_Load connects the clicks of the entries
  // M_SparaSystemFile, M_HamtaSystemFile, M_TaBortSystemFile, Skapa, Hämta,
  // M_CloseTorve, M_Tips, M_Finans and M_Support to these handlers.
  static StartForm& Load();  // Instance(), then MDIForm_Load() once
  void MDIForm_Load();
  void StartUp();
  void M_CloseTorve_Click();
  void M_ThermalComfort_Click();
  void M_Daylight_Click();
  void M_SparaSystemFile_Click();
  void M_HamtaSystemFile_Click();
  void M_TaBortSystemFile_Click();
  void Skapa_Click();
  void Hämta_Click();
  void M_Tips_Click();
  void M_Finans_Click();
  void M_Support_Click();

  // Run by closeEvent when set (the main window's unload: run cases and
  // working case deleted). The window closes unless the hook ignores the
  // event.
  inline static std::function<void(StartForm&, QCloseEvent*)> UnloadHook;
  // Run by resizeEvent when set (Shade::UnmaximizeForm).
  inline static std::function<void(StartForm&)> ResizeHook;

  ~StartForm() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  StartForm();
  void buildPanel();
  void buildMenus();
  void bindMainMenus();
  void applyEnabled(const std::string& name, bool enabled);
  // The save and fetch of a model without their traps.
  void saveModel();
  void fetchModel();
  // Steps 6 to 22 of the start-up; `step` names the one under way. In the
  // edition batch mode the working case is held unsynced from the project's
  // opening on (`editionWorkingCase`).
  void runStartUpSteps(std::string& step, std::optional<platform::UnsyncedFolders>& editionWorkingCase);

  std::map<std::string, QAction*> actions_;
  std::map<std::string, QPushButton*> buttons_;
  std::map<std::string, QWidget*> labels_;  // frames and labels with captions
  inline static StartForm* instance_ = nullptr;
};
