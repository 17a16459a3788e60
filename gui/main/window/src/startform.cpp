// The main window: panel, menus, device pop-up menus and their handlers.
#include "window/startform.h"

#include "foundation/casedialogs.h"
#include "foundation/dialogs.h"
#include "foundation/dllinput.h"
#include "foundation/grid.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/mainmenus.h"
#include "foundation/projectdialogs.h"
#include "foundation/settings.h"
#include "foundation/shadetypes.h"
#include "foundation/webbrowser.h"

#include "calc/fdetailed.h"
#include "calc/fgvalue.h"
#include "calc/geometry.h"
#include "calc/outwall.h"
#include "climate/hvac.h"
#include "climate/moveclimaticfiles.h"
#include "climate/shadesite.h"
#include "climate/site.h"
#include "model/gases.h"
#include "model/glasstypes.h"
#include "model/insident_angle.h"
#include "model/inside_surfaces.h"
#include "model/misched.h"
#include "model/moveins.h"
#include "model/opaquemtrl.h"
#include "model/surface.h"
#include "model/surfaceinput.h"
#include "model/walls.h"
#include "model/windtypes.h"
#include "run/fluidadv.h"
#include "run/forcevent.h"
#include "run/genpars.h"
#include "run/out_put.h"
#include "run/results.h"
#include "run/runstatus.h"
#include "run/thermload.h"
#include "run/viewofbuild.h"
#include "setup/sysinit.h"
#include "shading/awning.h"
#include "shading/fabricform.h"
#include "shading/awning_pv.h"
#include "shading/facadeblind.h"
#include "shading/fixblind.h"
#include "shading/frame.h"
#include "shading/iawning.h"
#include "shading/laggtillnyasolskydd.h"
#include "foundation/tarlo.h"
#include "shading/rollerform.h"
#include "shading/venetianform.h"
#include "shading/screen.h"
#include "shading/shutter.h"
#include "shading/suppliers.h"
#include "shading/tabortforetag.h"

#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The table is built at the first call, so forms can be registered before a window exists and from
// other sources' start-up code, without depending on the order in which statics are set up.
std::map<std::string, StartForm::FormEntry>& formTable() {
  static std::map<std::string, StartForm::FormEntry> table;
  return table;
}

// The forms the program has; registered once, before the first window.
void registerBuiltForms() {
  // The constructor calls this again for a window made after Unload. The flag keeps the table and
  // the Wind_Types hooks from being set a second time.
  static bool done = false;
  if (done) return;
  done = true;
  auto add = [](const char* name, StartForm::FormEntry entry) {
    // A name that is already in the table keeps its entry, so a form registered ahead of the first
    // window takes precedence over the built-in one.
    if (!StartForm::FindForm(name)) StartForm::RegisterForm(name, std::move(entry));
  };
  add("SysInit", StartForm::FormEntry::Of<SysInit::Form>());
  add("MoveClimaticFiles", StartForm::FormEntry::Of<MoveClimaticFiles>());
  add("Site", StartForm::FormEntry::Of<Site>());
  add("ShadeSite", StartForm::FormEntry::Of<ShadeSite>());
  add("HVAC", StartForm::FormEntry::Of<HVAC>());
  add("Surface", StartForm::FormEntry::Of<Surface>());
  add("Frame", StartForm::FormEntry::Of<Frame>());
  add("Geometry", StartForm::FormEntry::Of<Geometry>());
  add("OutWall", StartForm::FormEntry::Of<OutWall>());
  add("F_Gvalue", StartForm::FormEntry::Of<F_Gvalue>());
  add("F_Detailed", StartForm::FormEntry::Of<F_Detailed>());
  add("Glass_types", StartForm::FormEntry::Of<Glass_types>());
  add("Wind_Types", StartForm::FormEntry::Of<Wind_Types>());
  // What the window-type form needs of the run, frame and quick-room forms.
  Wind_Types::WriteWindowLibrary = [] {
    // The abort flag is shared by the whole program. It is saved and cleared here so that a raised
    // flag after the write tells of this write alone, and it is put back before returning, so that
    // a request made earlier is not lost.
    const bool abortBefore = TORVE1::AbortRequested;
    TORVE1::AbortRequested = false;  // the writer raises it for a type without panes
    const EngineInput::WriteResult r = ThermLoad::CreateWndw_Lib();
    Wind_Types::WindowLibraryOutcome outcome;
    outcome.written = r.ok;
    outcome.panelessType = TORVE1::AbortRequested;
    // Every problem: a damaged library may hold several values to mend.
    for (const std::string& problem : r.problems) outcome.problem += (outcome.problem.empty() ? "" : "\r") + problem;
    TORVE1::AbortRequested = abortBefore;
    return outcome;
  };
  Wind_Types::FrameWidthText = [] {
    // Both states are noted before the frame form is loaded, because loading it may bring in the
    // element form too. Afterwards just the forms that this reading brought in are unloaded, and a
    // form the user already had stays with its contents.
    const bool surfaceLoaded = Surface::IsLoaded();
    const bool frameLoaded = Frame::IsLoaded();
    // The text is copied out of the box before the form goes away, since the box does not outlive
    // it.
    const QString width = Frame::Load().box_h->text();
    if (!frameLoaded) Frame::Unload();
    if (!surfaceLoaded) Surface::Unload();
    return width;
  };
  Wind_Types::WindowHeightText = [] {
    const bool loaded = Geometry::IsLoaded();
    // The element form stays loaded for the frame width read next (see
    // FrameWidthText), so what reading a damaged SURFACE.INP had to say is
    // told once: the quick-room form tells it only without that form.
    if (!Surface::IsLoaded()) Surface::Load();
    // The height is copied before the geometry form is unloaded, and the form is unloaded only if
    // it was not there when the reading began.
    const QString height = Geometry::Load().box_d->text();
    if (!loaded) Geometry::Unload();
    return height;
  };
  add("Gases", StartForm::FormEntry::Of<Gases>());
  add("Walls", StartForm::FormEntry::Of<Walls>());
  add("OpaqueMtrl", StartForm::FormEntry::Of<OpaqueMtrl>());
  add("MoveIns", StartForm::FormEntry::Of<MoveIns>());
  add("MISched", StartForm::FormEntry::Of<MISched>());
  add("Insident_angle", StartForm::FormEntry::Of<Insident_angle>());
  add("INside_surfaces", StartForm::FormEntry::Of<INside_surfaces>());
  add("ThermLoad", StartForm::FormEntry::Of<ThermLoad>());
  add("Awning", StartForm::FormEntry::Of<Awning>());
  add("Iawning", StartForm::FormEntry::Of<Iawning>());
  add("Awning_PV", StartForm::FormEntry::Of<Awning_PV>());
  add("IScreen", StartForm::FormEntry::Of<IScreen>());
  add("IPLISSE", StartForm::FormEntry::Of<IPLISSE>());
  add("INScreen", StartForm::FormEntry::Of<INScreen>());
  add("INPlisse", StartForm::FormEntry::Of<INPlisse>());
  add("IBlind", StartForm::FormEntry::Of<IBlind>());
  add("IFilmUnatt", StartForm::FormEntry::Of<IFilmUnatt>());
  add("INBlind", StartForm::FormEntry::Of<INBlind>());
  add("INFilmUnatt", StartForm::FormEntry::Of<INFilmUnatt>());
  add("IVblind", StartForm::FormEntry::Of<IVblind>());
  add("INVBLIND", StartForm::FormEntry::Of<INVBLIND>());
  add("Facadeblind", StartForm::FormEntry::Of<Facadeblind>());
  add("Fixblind", StartForm::FormEntry::Of<Fixblind>());
  add("Screen", StartForm::FormEntry::Of<Screen>());
  add("Shutter", StartForm::FormEntry::Of<Shutter>());
  add("GenPars", StartForm::FormEntry::Of<GenPars>());
  add("ForceVent", StartForm::FormEntry::Of<ForceVent>());
  add("FluidAdv", StartForm::FormEntry::Of<FluidAdv>());
  add("Out_put", StartForm::FormEntry::Of<Out_put>());
  add("Results", StartForm::FormEntry::Of<Results>());
  add("ViewOfBuild", StartForm::FormEntry::Of<ViewOfBuild>());
  add("NewProject", StartForm::FormEntry::Of<NewProject>());
  add("OpenProject", StartForm::FormEntry::Of<OpenProject>());
  add("CopyProject", StartForm::FormEntry::Of<CopyProject>());
  add("DelProject", StartForm::FormEntry::Of<DelProject>());
  add("RenProject", StartForm::FormEntry::Of<RenProject>());
  add("NewCase", StartForm::FormEntry::Of<NewCase>());
  add("OpenCase", StartForm::FormEntry::Of<OpenCase>());
  add("CopyCase", StartForm::FormEntry::Of<CopyCase>());
  add("DelCase", StartForm::FormEntry::Of<DelCase>());
  add("RenCase", StartForm::FormEntry::Of<RenCase>());
  add("LäggTillNyasolskydd", StartForm::FormEntry::Of<LäggTillNyasolskydd>());
  add("Tabortföretagsspecifikasolskydd", StartForm::FormEntry::Of<Tabortföretagsspecifikasolskydd>());
  add("Suppliers", StartForm::FormEntry::Of<Suppliers>());
}

// Member -> form it opens.
const std::map<std::string, std::string>& memberForms() {
  // The keys are the exact names under which buttons and actions are stored, the index in
  // "gvalue(10)" included, and the values are names in the form table. Several members can lead to
  // one form: both WindowDesign and M_Window_types open Wind_Types. A member without a row opens
  // no form through this table and counts as available.
  static const std::map<std::string, std::string> table = {
      {"bGeometry", "Geometry"},
      {"cmdNisch", "Frame"},
      {"bSite", "ShadeSite"},
      {"bWalls", "OutWall"},
      {"WindowDesign", "Wind_Types"},
      {"gvalue(10)", "F_Gvalue"},
      {"Detalied(9)", "F_Detailed"},
      {"M_Nyasolskydd", "LäggTillNyasolskydd"},
      {"M_Tabortsolskydd", "Tabortföretagsspecifikasolskydd"},
      {"M_EditSystemFile", "SysInit"},
      {"M_MoveClimaticF", "MoveClimaticFiles"},
      {"m_UgTvalues", "Insident_angle"},
      {"M_E_simulation", "INside_surfaces"},
      {"M_NewProject", "NewProject"},
      {"M_OpenProject", "OpenProject"},
      {"M_CopyProject", "CopyProject"},
      {"M_DeleteProject", "DelProject"},
      {"M_RenameProject", "RenProject"},
      {"M_NewCase", "NewCase"},
      {"M_OpenCase", "OpenCase"},
      {"M_CopyCase", "CopyCase"},
      {"M_DeleteCase", "DelCase"},
      {"M_RenameCase", "RenCase"},
      {"M_OpaqueMaterial", "OpaqueMtrl"},
      {"M_Wall", "Walls"},
      {"M_Glass_Types", "Glass_types"},
      {"M_Gases", "Gases"},
      {"M_Window_types", "Wind_Types"},
      {"M_MovableInsulation", "MoveIns"},
      {"M_Site", "Site"},
      {"M_GeneralParameters", "GenPars"},
      {"M_Surface", "Surface"},
      {"M_FluidAdvConn", "FluidAdv"},
      {"M_MISchedule", "MISched"},
      {"M_Schedule", "HVAC"},
      {"M_ForcedVent", "ForceVent"},
      {"M_Output", "Out_put"},
      {"M_ThermalLoads", "ThermLoad"},
      {"M_Textfiles", "Results"},
      {"M_ViewOfBuilding", "ViewOfBuild"},
      {"M_Leverant", "Suppliers"},
      {"mnuAwning", "Awning"},
      {"mnuItalianAwning", "Iawning"},
      {"mnuFacadeVenetBlind", "Facadeblind"},
      {"mnuOverhang", "Fixblind"},
      {"mnuExtScreen", "Screen"},
      {"mnuextPV", "Awning_PV"},
      {"mnuextShutter", "Shutter"},
      {"BeVenetianBlind", "IVblind"},
      {"mnuBeScreen", "IScreen"},
      {"mnuIPlisseGardin", "IPLISSE"},
      {"mnuBeBlind", "IBlind"},
      {"mnuBeUnattached", "IFilmUnatt"},
      {"mnuInVenetBlind", "INVBLIND"},
      {"mnuInScreen", "INScreen"},
      {"mnuInPlisseGardin", "INPlisse"},
      {"mnuInBlind", "INBlind"},
      {"mnuInUnattached", "INFilmUnatt"},
  };
  return table;
}

// Device entries whose form has no owner.
bool deviceFormWithoutOwner(const std::string& member) {
  // Read by showDeviceForm, which makes the main window the owner of the other device forms and
  // leaves the parent of these as it is.
  return member == "mnuFacadeVenetBlind" || member == "BeVenetianBlind" || member == "mnuInVenetBlind" ||
         member == "mnuInScreen";
}

// The entries whose check marks belong to a position (cleared together by
// the device check).
const std::vector<const char*>& positionEntries(int position) {
  // The same entries stand in the lists that StartForm::fetchModel clears, so an entry added to a
  // group has to be added in both places. Otherwise one of the two would leave its mark behind.
  static const std::vector<const char*> exterior = {"mnuAwning",   "mnuItalianAwning", "mnuFacadeVenetBlind",
                                                    "mnuOverhang", "mnuExtScreen",     "mnuextPV",
                                                    "mnuextShutter"};
  static const std::vector<const char*> between = {"BeVenetianBlind", "mnuBeScreen",      "mnuBeBlind",
                                                   "mnuBeUnattached", "mnuIPlisseGardin", "mnuBeSolarFilmOnGlas"};
  static const std::vector<const char*> inside = {"mnuInVenetBlind", "mnuInScreen",       "mnuInBlind",
                                                  "mnuInUnattached", "mnuInPlisseGardin", "mnuInSolarfilOnGlas"};
  // Whatever is neither 1 nor 2 gives the inside entries, so a caller has to keep to positions 1
  // to 3.
  return position == 1 ? exterior : position == 2 ? between : inside;
}

void reportMissingForm(const std::string& form) {
  Dialogs::MsgBox(QStringLiteral("The form %1 is not available in this version of Corvane.")
                      .arg(QString::fromStdString(form)),
                  Dialogs::vbExclamation);
}

// Shows a registered form modally: optionally unloaded first, placed, owned
// by the main window or not; unloaded afterwards when it is still loaded.
enum class Place { None, Standard, At1010 };
void showForm(StartForm& window, const std::string& member, Place place, bool owned = false, bool fresh = false) {
  // The way goes from member to form name to table entry. A member without a form gives an empty
  // name, which is not found unless it was registered, and so ends in the message.
  const std::string formName = StartForm::FormOfMember(member);
  const StartForm::FormEntry* entry = StartForm::FindForm(formName);
  if (!entry) {
    reportMissingForm(formName);
    return;
  }
  // Unloading first makes the form run its load step again instead of showing what an earlier load
  // had read.
  if (fresh && entry->isLoaded()) entry->unload();
  QDialog& form = entry->load();
  // The flags are passed along because setParent without them would turn the dialog into a child
  // widget drawn inside the main window. Qt also hides a widget that changes parent, so this has
  // to come before the form is shown.
  if (owned && form.parentWidget() != &window) form.setParent(&window, form.windowFlags() | Qt::Dialog);
  if (place == Place::Standard) TORVE1::PlaceForm(form);
  if (place == Place::At1010) TORVE1::PlaceFormAt(form, 10, 10);
  Dialogs::ShowModal(form);
  // A form may unload itself while it is shown, as CopyCase2 does from its buttons. The loaded
  // test has to come first, because load() would otherwise make a new form just for the
  // comparison. The address test leaves alone a different instance loaded in the meantime.
  if (entry->isLoaded() && &entry->load() == &form) entry->unload();
}

// The paths are read at each call and not kept, so a handler works on the case and project that
// are open at that moment.
fs::path caseFolder() { return fs::path(TORVE1::CasePath); }
fs::path projectFolder() { return fs::path(TORVE1::ProjectPath); }

// Keeps a file that cannot be read apart from one without lines, so callers can tell a missing
// library from a library that lacks the product.
std::optional<std::vector<std::string>> readLines(const fs::path& file) {
  auto bytes = platform::readFile(file);
  if (!bytes) return std::nullopt;
  return platform::splitLines(*bytes);
}


}  // namespace

// ---- Registry ------------------------------------------------------------------

void StartForm::RegisterForm(const std::string& formName, FormEntry entry) {
  // Registering a name again replaces its entry.
  formTable()[formName] = std::move(entry);
  // A member whose form was missing has been held disabled, so its state is worked out again now.
  // Registering "Wind_Types" thus refreshes both WindowDesign and M_Window_types. A member for
  // which MainMenus holds no value counts as enabled.
  if (instance_) {
    for (const auto& [member, form] : memberForms())
      if (form == formName) instance_->applyEnabled(member, MainMenus::Enabled(member).value_or(true));
  }
}

// Gives a pointer into the table, or null for an unknown name. Entries of a std::map stay where
// they are when others are added, so the pointer holds while more forms are registered.
const StartForm::FormEntry* StartForm::FindForm(const std::string& formName) {
  auto it = formTable().find(formName);
  return it == formTable().end() ? nullptr : &it->second;
}

// An empty string means that the member opens no form through the table.
std::string StartForm::FormOfMember(const std::string& memberName) {
  auto it = memberForms().find(memberName);
  return it == memberForms().end() ? std::string() : it->second;
}

// Members without a form, such as ShadeExterior or M_File, are available. The others depend on
// their form being registered, and applyEnabled uses the answer to hold back entries that would
// lead nowhere.
bool StartForm::IsAvailable(const std::string& name) const {
  const std::string form = FormOfMember(name);
  return form.empty() || FindForm(form) != nullptr;
}

// ---- Instance ------------------------------------------------------------------

StartForm& StartForm::Instance() {
  // The pointer gets its value after the constructor has returned. While the window is being built
  // Loaded() still gives null, and RegisterForm, called from the constructor, skips the refresh of
  // buttons that do not exist yet.
  if (!instance_) instance_ = new StartForm();
  return *instance_;
}

StartForm* StartForm::Loaded() { return instance_; }
bool StartForm::IsLoaded() { return instance_ != nullptr; }

void StartForm::Unload() {
  // Clearing the pointer is left to the destructor, so it is also done when the window is deleted
  // in another way. Calling this without a window does nothing.
  StartForm* form = instance_;
  if (!form) return;
  delete form;
}

StartForm::~StartForm() {
  if (instance_ == this) {
    instance_ = nullptr;
    // The functions handed over in bindMainMenus hold a pointer to this window. They are replaced
    // by empty ones here, since a later change of a menu state would otherwise call into a deleted
    // object.
    MainMenus::Bind({}, {});
    MainMenus::BindMembers({});
  }
}

StartForm::StartForm() {
  // The order of the steps counts. The forms come first because enabling an entry asks whether its
  // form is registered, and the panel and the menus come before the binding because it goes
  // through the maps they fill.
  registerBuiltForms();
  setObjectName(QStringLiteral("StartForm"));
  setWindowTitle(QString::fromLatin1(MainMenus::kCaptionBase));
  resize(1000, 760);
  buildPanel();
  buildMenus();
  bindMainMenus();
  // An opener that was set before the window was made is kept, and the browser is the default for
  // when there is none.
  if (!OpenUrl) OpenUrl = [](const QString& url) { WebBrowser::OpenOrReport(url); };
}

// Each button and caption goes into buttons_ or labels_ under its object name. MainMenus addresses
// the controls by these names and applyEnabled looks up their forms by them, so a renamed control
// loses its texts, its states and the check for its form unless the name is changed there too.
void StartForm::buildPanel() {
  MdiArea = new QMdiArea(this);
  MdiArea->setObjectName(QStringLiteral("MdiArea"));
  setCentralWidget(MdiArea);

  Picture1 = new QFrame(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setFrameShape(QFrame::StyledPanel);
  auto* panel = new QHBoxLayout(Picture1);
  setMenuWidget(nullptr);

  // Adds the button to the layout of its group box, so the group box must have been given its
  // layout before this is called.
  auto button = [this](QGroupBox* frame, const char* name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, frame);
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(tip);
    b->setMinimumWidth(150);
    frame->layout()->addWidget(b);
    buttons_[name] = b;
    return b;
  };
  // The index picks the slot in Frame1 and is part of the name, so 3 gives "Frame1(3)". The place
  // on the panel follows the order of the calls instead, which is 0, 3, 1, 2 from left to right.
  auto frame = [this, panel](int index, const QString& caption) {
    auto* f = new QGroupBox(caption, Picture1);
    f->setObjectName(QStringLiteral("Frame1(%1)").arg(index));
    // A layout made with a widget as its parent installs itself there. This is the layout that the
    // button helper reaches through frame->layout().
    new QVBoxLayout(f);
    Frame1[static_cast<std::size_t>(index)] = f;
    labels_["Frame1(" + std::to_string(index) + ")"] = f;
    panel->addWidget(f);
    return f;
  };

  QGroupBox* room = frame(0, QStringLiteral("RUM"));
  bGeometry = button(room, "bGeometry", QStringLiteral("&Geometri"),
                     QStringLiteral("Ange byggnadens grundläggande geometri"));
  cmdNisch = button(room, "cmdNisch", QStringLiteral("&Fönsternisch och karm"),
                    QStringLiteral("Ange fönsternisch och karmbredd"));
  bSite = button(room, "bSite", QStringLiteral("&Plats och Orientering"),
                 QStringLiteral("Ange plats och orientering för byggnaden"));
  bWalls = button(room, "bWalls", QStringLiteral("&Yttervägg"),
                  QStringLiteral("Ange ytter- innerväggars värmetröghet; U-värde för ytterväggar"));
  QGroupBox* window = frame(3, QStringLiteral("FÖNSTER"));
  WindowDesign = button(window, "WindowDesign", QStringLiteral("&Uppbyggnad"),
                        QStringLiteral("Fönstertyper skapas, tas bort samt aktiveras inför en beräkning"));
  QGroupBox* shading = frame(1, QStringLiteral("SOLSKYDD"));
  ShadeExterior = button(shading, "ShadeExterior", QStringLiteral("U&tvändiga"),
                         QStringLiteral("Utvändigt placerat solskydd väljs här"));
  ShadeBetween = button(shading, "ShadeBetween", QStringLiteral("M&ellanliggande"), {});
  ShadeInside = button(shading, "ShadeInside", QStringLiteral("&Invändiga"), {});
  QGroupBox* energy = frame(2, QStringLiteral("ENERGIBERÄKNING"));
  // The number in the name is the slot in the array, and the name as a whole is the key that leads
  // to the form.
  gvalue[10] = button(energy, "gvalue(10)", QStringLiteral("&Soltransmission "),
                      QStringLiteral("Enkel beräkning; U-värden för väggar kan inte ändras"));
  Detalied[9] = button(energy, "Detalied(9)", QStringLiteral("&Energibalans"),
                       QStringLiteral("Detaljerad beräkning; U-värden för ytterväggar kan ändras "));

  auto label = [this](const char* name, QWidget* parent, bool visible) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setVisible(visible);
    labels_[name] = l;
    return l;
  };
  Picture2 = label("Picture2", room, true);
  Picture3 = label("Picture3", window, true);
  Picture4 = label("Picture4", energy, true);
  auto* info = new QVBoxLayout();
  panel->addLayout(info);
  // These start hidden and are laid out all the same, so MainMenus can show them by name later
  // without building anything.
  TBetaVersion = label("TBetaVersion", Picture1, false);
  Label1 = label("Label1", Picture1, false);
  Label2 = label("Label2", Picture1, false);
  info->addWidget(TBetaVersion);
  info->addWidget(Label1);
  info->addWidget(Label2);
  FormulärHjälp = new QPushButton(QStringLiteral("&Hjälp"), Picture1);
  FormulärHjälp->setObjectName(QStringLiteral("FormulärHjälp"));
  FormulärHjälp->setVisible(false);
  buttons_["FormulärHjälp"] = FormulärHjälp;
  info->addWidget(FormulärHjälp);
  info->addStretch();
  panel->addStretch();

  // The panel sits above the MDI client area, as a top tool area.
  auto* holder = new QWidget(this);
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Takes the MDI area out of the window without deleting it. Qt deletes the old central widget
  // when a new one is set, so without this step the area would be lost when the holder takes its
  // place.
  takeCentralWidget();
  column->addWidget(Picture1);
  // The stretch of 1 gives spare height to the MDI area, while the panel above it has none and
  // keeps to what it needs.
  column->addWidget(MdiArea, 1);
  setCentralWidget(holder);

  connect(bGeometry, &QPushButton::clicked, this, [this] { bGeometry_Click(); });
  connect(cmdNisch, &QPushButton::clicked, this, [this] { cmdNisch_Click(); });
  connect(bSite, &QPushButton::clicked, this, [this] { bSite_Click(); });
  connect(bWalls, &QPushButton::clicked, this, [this] { bWalls_Click(); });
  connect(WindowDesign, &QPushButton::clicked, this, [this] { WindowDesign_Click(); });
  connect(ShadeExterior, &QPushButton::clicked, this, [this] { ShadeExterior_Click(); });
  connect(ShadeBetween, &QPushButton::clicked, this, [this] { ShadeBetween_Click(); });
  connect(ShadeInside, &QPushButton::clicked, this, [this] { ShadeInside_Click(); });
  connect(gvalue[10], &QPushButton::clicked, this, [this] { gvalue_Click(10); });
  connect(Detalied[9], &QPushButton::clicked, this, [this] { Detalied_Click(9); });
  connect(FormulärHjälp, &QPushButton::clicked, this, [this] { FormulärHjälp_Click(); });
}

void StartForm::buildMenus() {
  QMenuBar* bar = menuBar();
  // The map filled here is what Action() searches, so an entry that does not pass through this
  // helper cannot be reached by MainMenus.
  auto reg = [this](const char* name, QAction* action, bool visible) {
    action->setObjectName(QString::fromUtf8(name));
    action->setVisible(visible);
    actions_[name] = action;
  };
  auto menu = [&](QWidget* parent, const char* name, const QString& caption, bool visible) {
    auto* m = new QMenu(caption, parent);
    m->setObjectName(QString::fromUtf8(name));
    // Giving a menu a parent decides who deletes it but does not put it on display. It has to be
    // added as well, to a menu or to the menu bar depending on what the parent is.
    if (auto* p = qobject_cast<QMenu*>(parent)) p->addMenu(m);
    else if (auto* b = qobject_cast<QMenuBar*>(parent)) b->addMenu(m);
    // A menu is stored through its menu action, so hiding, disabling or renaming by name works for
    // a whole menu in the same way as for a single entry.
    reg(name, m->menuAction(), visible);
    return m;
  };
  // The handler is a pointer to a member function, called on this window when the entry is
  // triggered. The window is the context object of the connection, so the connection ends with it.
  auto item = [&](QWidget* parent, const char* name, const QString& caption, bool visible, auto handler) {
    auto* a = new QAction(caption, parent);
    parent->addAction(a);
    reg(name, a, visible);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
  };
  // Entries whose handlers the start-up sources connect.
  auto plain = [&](QWidget* parent, const char* name, const QString& caption, bool visible) {
    auto* a = new QAction(caption, parent);
    parent->addAction(a);
    reg(name, a, visible);
    return a;
  };

  // The flag at the end is the visibility to start with. bindMainMenus puts another in its place
  // for the names MainMenus already has a value for, and later changes arrive through the bound
  // functions.
  M_File = menu(bar, "M_File", QStringLiteral("Arkiv"), true);
  M_Private = menu(M_File, "M_Private", QStringLiteral("&Private"), false);
  M_Solskydd = menu(M_Private, "M_Solskydd", QStringLiteral("&Solskydd"), true);
  M_Nyasolskydd = item(M_Solskydd, "M_Nyasolskydd", QStringLiteral("&Lägg in företagsspecifika solskydd"), true,
                       &StartForm::M_Nyasolskydd_Click);
  M_Tabortsolskydd = item(M_Solskydd, "M_Tabortsolskydd", QStringLiteral("&Ta bort företagsspecifika solskydd"),
                          true, &StartForm::M_Tabortsolskydd_Click);
  M_System = menu(M_File, "M_System", QStringLiteral("&System"), true);
  M_EditSystemFile =
      item(M_System, "M_EditSystemFile", QStringLiteral("&Sätt systemfiler"), true, &StartForm::M_EditSystemFile_Click);
  M_Modell = menu(M_File, "M_Modell", QStringLiteral("&Modeller"), true);
  M_SparaSystemFile = plain(M_Modell, "M_SparaSystemFile", QStringLiteral("S&para modell"), true);
  M_HamtaSystemFile = plain(M_Modell, "M_HamtaSystemFile", QStringLiteral("&Hämta modell"), true);
  M_TaBortSystemFile = plain(M_Modell, "M_TaBortSystemFile", QStringLiteral("&Ta bort modell"), true);
  Backup = menu(M_Modell, "Backup", QStringLiteral("Backup"), false);
  Skapa = plain(Backup, "Skapa", QStringLiteral("Skapa"), true);
  Hämta = plain(Backup, "Hämta", QStringLiteral("Hämta"), true);
  M_ClimF = menu(M_File, "M_ClimF", QStringLiteral("&Climatic data files"), true);
  M_DownLoadClimatic = item(M_ClimF, "M_DownLoadClimatic", QStringLiteral("&Download climatic data files (.zip)"),
                            true, &StartForm::M_DownLoadClimatic_Click);
  M_MoveClimaticF = item(M_ClimF, "M_MoveClimaticF",
                         QStringLiteral("&Move climatic data files to Corvane (.Cli format)"), true,
                         &StartForm::M_MoveClimaticF_Click);
  M_DownLoad = item(M_File, "M_DownLoad", QStringLiteral("&Corvane updates"), true, &StartForm::M_DownLoad_Click);
  M_CloseTorve = plain(M_File, "M_CloseTorve", QStringLiteral("&Avsluta Corvane"), true);

  M_Tools = menu(bar, "M_Tools", QStringLiteral("&Verktyg"), true);
  M_BoundaryC = menu(M_Tools, "M_BoundaryC", QStringLiteral("&Randvillkor"), true);
  m_UgTvalues = item(M_BoundaryC, "m_UgTvalues", QStringLiteral("&UgTvalues"), true, &StartForm::m_UgTvalues_Click);
  M_E_simulation =
      item(M_BoundaryC, "M_E_simulation", QStringLiteral("Energy simulation"), true, &StartForm::M_E_simulation_Click);

  M_Project = menu(bar, "M_Project", QStringLiteral("&(Project)"), false);
  M_NewProject = item(M_Project, "M_NewProject", QStringLiteral("&New Project"), true, &StartForm::M_NewProject_Click);
  M_OpenProject =
      item(M_Project, "M_OpenProject", QStringLiteral("&Open Project"), true, &StartForm::M_OpenProject_Click);
  M_CopyProject =
      item(M_Project, "M_CopyProject", QStringLiteral("&Copy Project"), true, &StartForm::M_CopyProject_Click);
  M_DeleteProject =
      item(M_Project, "M_DeleteProject", QStringLiteral("&Delete Project"), true, &StartForm::M_DeleteProject_Click);
  M_RenameProject = item(M_Project, "M_RenameProject", QStringLiteral("&Rename Project"), false,
                         &StartForm::M_RenameProject_Click);
  // bindMainMenus makes the same exception for this name, as its usual default would switch the
  // entry on again.
  M_RenameProject->setEnabled(false);

  M_Case = menu(bar, "M_Case", QStringLiteral("&(Case)"), false);
  M_NewCase = item(M_Case, "M_NewCase", QStringLiteral("&New Case"), true, &StartForm::M_NewCase_Click);
  M_OpenCase = item(M_Case, "M_OpenCase", QStringLiteral("&Open Case"), true, &StartForm::M_OpenCase_Click);
  M_CopyCase = item(M_Case, "M_CopyCase", QStringLiteral("&Copy Case"), true, &StartForm::M_CopyCase_Click);
  M_DeleteCase = item(M_Case, "M_DeleteCase", QStringLiteral("&Delete Case"), true, &StartForm::M_DeleteCase_Click);
  M_RenameCase = item(M_Case, "M_RenameCase", QStringLiteral("&Rename Case"), true, &StartForm::M_RenameCase_Click);

  M_Library = menu(bar, "M_Library", QStringLiteral("&Bibliotek"), false);
  M_OpaqueMaterial = item(M_Library, "M_OpaqueMaterial", QStringLiteral("&(Opaka Material)"), true,
                          &StartForm::M_OpaqueMaterial_Click);
  M_Wall = item(M_Library, "M_Wall", QStringLiteral("&(Väggar / Golv / Tak)"), true, &StartForm::M_Wall_Click);
  M_Windows_9701 = menu(M_Library, "M_Windows_9701", QStringLiteral("&Fönster"), true);
  M_Glass_Types =
      item(M_Windows_9701, "M_Glass_Types", QStringLiteral("&Glastyper"), true, &StartForm::M_Glass_Types_Click);
  M_Gases = item(M_Windows_9701, "M_Gases", QStringLiteral("G&astyper"), true, &StartForm::M_Gases_Click);
  M_Window_types = item(M_Windows_9701, "M_Window_types", QStringLiteral("&(Window types)"), false,
                        &StartForm::M_Window_types_Click);
  M_MovableInsulation = item(M_Library, "M_MovableInsulation", QStringLiteral("&Curtains"), false,
                             &StartForm::M_MovableInsulation_Click);

  M_MOdel = menu(bar, "M_MOdel", QStringLiteral("&(Model)"), false);
  M_Building = menu(M_MOdel, "M_Building", QStringLiteral("&Building"), true);
  M_Site = item(M_Building, "M_Site", QStringLiteral("&Site / Period / Climate"), true, &StartForm::M_Site_Click);
  M_GeneralParameters = item(M_Building, "M_GeneralParameters", QStringLiteral("&General Parameters"), true,
                             &StartForm::M_GeneralParameters_Click);
  M_Surface = item(M_Building, "M_Surface", QStringLiteral("S&urface"), true, &StartForm::M_Surface_Click);
  M_FluidAdvConn = item(M_Building, "M_FluidAdvConn", QStringLiteral("&Fluid / Advection Connection"), true,
                        &StartForm::M_FluidAdvConn_Click);
  M_MISchedule =
      item(M_Building, "M_MISchedule", QStringLiteral("&Curtain schedule"), true, &StartForm::M_MISchedule_Click);
  M_HVAC = menu(M_MOdel, "M_HVAC", QStringLiteral("&HVAC"), true);
  M_Schedule = item(M_HVAC, "M_Schedule", QStringLiteral("&Schedule"), true, &StartForm::M_Schedule_Click);
  M_ForcedVent =
      item(M_HVAC, "M_ForcedVent", QStringLiteral("&Forced Ventilation"), true, &StartForm::M_ForcedVent_Click);

  M_Output = item(bar, "M_Output", QStringLiteral("&Output_spec"), false, &StartForm::M_Output_Click);
  M_ThermalLoads = item(bar, "M_ThermalLoads", QStringLiteral("C&alculation"), false, &StartForm::M_ThermalLoads_Click);

  M_Result = menu(bar, "M_Result", QStringLiteral("&(Result)"), false);
  M_Textfiles = item(M_Result, "M_Textfiles", QStringLiteral("&Textfiles"), true, &StartForm::M_Textfiles_Click);
  M_Comfort = item(M_Result, "M_Comfort", QStringLiteral("&Comfort"), true, &StartForm::M_Comfort_Click);
  M_ViewOfBuilding = item(M_Result, "M_ViewOfBuilding", QStringLiteral("&View of Building"), true,
                          &StartForm::M_ViewOfBuilding_Click);

  M_Help = menu(bar, "M_Help", QStringLiteral("&Hjälp"), true);
  M_Tips = plain(M_Help, "M_Tips", QStringLiteral("&Tips"), false);
  M_HelpInfo = item(M_Help, "M_HelpInfo", QStringLiteral("&Corvane "), true, &StartForm::M_HelpInfo_Click);
  M_Finans = plain(M_Help, "M_Finans", QStringLiteral("&Finansiärer"), false);
  M_Leverant = item(M_Help, "M_Leverant", QStringLiteral("&Leverant"), false, &StartForm::M_Leverant_Click);
  M_Kontaktpersoner = item(M_Help, "M_Kontaktpersoner", QStringLiteral("&Kontaktpersoner"), false,
                           &StartForm::M_Kontaktpersoner_Click);
  M_Support = plain(M_Help, "M_Support", QStringLiteral("&Contact"), false);
  H_File = item(bar, "H_File", QStringLiteral("&Helps"), true, &StartForm::H_File_Click);

  // Device pop-up menus: never in the menu bar.
  auto popup = [&](const char* name) {
    auto* m = new QMenu(this);
    m->setObjectName(QString::fromUtf8(name));
    // The hidden menu action does not stand in the way of popup(), so the three shading buttons
    // can still open these menus at the cursor. It is stored so that the name can be found like
    // the others.
    reg(name, m->menuAction(), false);
    return m;
  };
  auto device = [&](QMenu* parent, const char* name, const QString& caption, bool visible, auto handler) {
    QAction* a = nullptr;
    // An entry without a handler is made by the plain helper and gets no connection here, but it
    // can still carry a check mark like the rest.
    if (handler) {
      a = new QAction(caption, parent);
      parent->addAction(a);
      reg(name, a, visible);
      // Qt flips a checkable action before it sends the signal, so the mark has already changed
      // when this runs. An unmarked entry that is clicked arrives marked and is set back to the
      // recorded false before its form opens. The name is captured as a string because the record
      // is looked up at the time of the click.
      connect(a, &QAction::triggered, this, [this, handler, a, name = std::string(name)] {
        // The mark is the record of the applied device: a click leaves it
        // as it was; the device form changes it.
        a->setChecked(MainMenus::Checked(name).value_or(false));
        (this->*handler)();
      });
    } else {
      a = plain(parent, name, caption, visible);
    }
    a->setCheckable(true);
    return a;
  };
  using H = void (StartForm::*)();
  // The null has to have the type of a handler. The helper takes its last argument as auto, and
  // with a bare nullptr the call through this->* inside it would not compile.
  const H none = nullptr;
  mnuShadeExt = popup("mnuShadeExt");
  mnuAwning = device(mnuShadeExt, "mnuAwning", QStringLiteral("&Fönstermarkis"), true, &StartForm::mnuAwning_Click);
  mnuArmAwning = device(mnuShadeExt, "mnuArmAwning", QStringLiteral("&Vikarmsmarkis"), false, none);
  mnuItalianAwning = device(mnuShadeExt, "mnuItalianAwning", QStringLiteral("&Markisolett"), true,
                            &StartForm::mnuItalianAwning_Click);
  mnuFacadeVenetBlind = device(mnuShadeExt, "mnuFacadeVenetBlind", QStringLiteral("F&asadpersienn"), true,
                               &StartForm::mnuFacadeVenetBlind_Click);
  mnuOverhang =
      device(mnuShadeExt, "mnuOverhang", QStringLiteral("Fa&st Skärm"), true, &StartForm::mnuOverhang_Click);
  mnuExtScreen = device(mnuShadeExt, "mnuExtScreen", QStringLiteral("&Screen"), true, &StartForm::mnuExtScreen_Click);
  mnuextBlind = device(mnuShadeExt, "mnuextBlind", QStringLiteral("&Plana gardiner"), false, none);
  mnuextPV = device(mnuShadeExt, "mnuextPV", QStringLiteral("Photovoltaics"), true, &StartForm::mnuextPV_Click);
  mnuextShutter =
      device(mnuShadeExt, "mnuextShutter", QStringLiteral("&Shutter"), true, &StartForm::mnuextShutter_Click);
  mnuShadeBetween = popup("mnuShadeBetween");
  BeVenetianBlind =
      device(mnuShadeBetween, "BeVenetianBlind", QStringLiteral("&Persienn"), true, &StartForm::BeVenetianBlind_Click);
  mnuBeScreen = device(mnuShadeBetween, "mnuBeScreen", QStringLiteral("&Screen"), true, &StartForm::mnuBeScreen_Click);
  mnuIPlisseGardin = device(mnuShadeBetween, "mnuIPlisseGardin", QStringLiteral("P&lisségardin"), true,
                            &StartForm::mnuIPlisseGardin_Click);
  mnuBeSolarFilmOnGlas =
      device(mnuShadeBetween, "mnuBeSolarFilmOnGlas", QStringLiteral("&Solskyddsfilm på glas"), false, none);
  mnuBePlanaGardiner = device(mnuShadeBetween, "mnuBePlanaGardiner", QStringLiteral("&Plana gardiner"), false, none);
  mnuBeBlind = device(mnuShadeBetween, "mnuBeBlind", QStringLiteral("&Rullgardin"), false, &StartForm::mnuBeBlind_Click);
  mnuBeUnattached =
      device(mnuShadeBetween, "mnuBeUnattached", QStringLiteral("&Lös Film"), false, &StartForm::mnuBeUnattached_Click);
  mnuShadeInside = popup("mnuShadeInside");
  mnuInVenetBlind =
      device(mnuShadeInside, "mnuInVenetBlind", QStringLiteral("&Persienn"), true, &StartForm::mnuInVenetBlind_Click);
  mnuInScreen = device(mnuShadeInside, "mnuInScreen", QStringLiteral("&Screen"), true, &StartForm::mnuInScreen_Click);
  mnuInPlisseGardin = device(mnuShadeInside, "mnuInPlisseGardin", QStringLiteral("P&lisségardin"), true,
                             &StartForm::mnuInPlisseGardin_Click);
  mnuInSolarfilOnGlas =
      device(mnuShadeInside, "mnuInSolarfilOnGlas", QStringLiteral("&Solskyddsfilm på glas"), false, none);
  mnuInPlanaGardiner = device(mnuShadeInside, "mnuInPlanaGardiner", QStringLiteral("&Plana gardiner"), false, none);
  mnuInBlind = device(mnuShadeInside, "mnuInBlind", QStringLiteral("&Rullgardin"), false, &StartForm::mnuInBlind_Click);
  mnuInUnattached =
      device(mnuShadeInside, "mnuInUnattached", QStringLiteral("&Lös film"), false, &StartForm::mnuInUnattached_Click);
}

// Null for a name that is no action. The setters in bindMainMenus count on this, as they try one
// name in the maps of actions, buttons and labels in turn.
QAction* StartForm::Action(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QPushButton* StartForm::Button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

void StartForm::applyEnabled(const std::string& name, bool enabled) {
  // A wish to enable is met only when the form behind the name is registered. With no "Gases" in
  // the table, M_Gases stays off even when MainMenus enables it, until RegisterForm comes through
  // here again. Disabling works at once in either case.
  const bool on = enabled && IsAvailable(name);
  if (QAction* a = Action(name)) a->setEnabled(on);
  if (QPushButton* b = Button(name)) b->setEnabled(on);
}

void StartForm::bindMainMenus() {
  // The state set before the window existed, then every later change.
  auto setText = [this](const std::string& member, const QString& caption) {
    if (QAction* a = Action(member)) a->setText(caption);
    if (QPushButton* b = Button(member)) b->setText(caption);
    // The map holds group boxes and labels side by side. The cast tells which one it is, as a
    // group box takes the caption as its title and a label as its text.
    auto it = labels_.find(member);
    if (it != labels_.end()) {
      if (auto* g = qobject_cast<QGroupBox*>(it->second)) g->setTitle(caption);
      else if (auto* l = qobject_cast<QLabel*>(it->second)) l->setText(caption);
    }
  };
  auto setTip = [this](const std::string& member, const QString& tip) {
    if (QAction* a = Action(member)) a->setToolTip(tip);
    if (QPushButton* b = Button(member)) b->setToolTip(tip);
  };
  auto setVisible = [this](const std::string& member, bool visible) {
    if (QAction* a = Action(member)) a->setVisible(visible);
    if (QPushButton* b = Button(member)) b->setVisible(visible);
    auto it = labels_.find(member);
    if (it != labels_.end()) it->second->setVisible(visible);
  };
  // Check marks belong to actions alone, so buttons and labels are not searched.
  auto setChecked = [this](const std::string& item, bool checked) {
    if (QAction* a = Action(item)) a->setChecked(checked);
  };

  std::vector<std::string> names;
  for (const auto& [name, action] : actions_) names.push_back(name);
  for (const auto& [name, button] : buttons_) names.push_back(name);
  for (const auto& [name, widget] : labels_) names.push_back(name);
  // The enabled state is set for each name, from a default when MainMenus has none. Text, tip,
  // visibility and mark are touched only where a value is held, so what buildPanel and buildMenus
  // set stays in place otherwise.
  for (const std::string& name : names) {
    // Without a recorded state an entry starts enabled, apart from M_RenameProject, which starts
    // disabled. applyEnabled can still turn it off when the form is missing.
    applyEnabled(name, MainMenus::Enabled(name).value_or(name != "M_RenameProject"));
    if (auto t = MainMenus::Text(name)) setText(name, *t);
    if (auto t = MainMenus::ToolTip(name)) setTip(name, *t);
    if (auto v = MainMenus::Visible(name)) setVisible(name, *v);
    if (auto c = MainMenus::Checked(name)) setChecked(name, *c);
  }
  // An empty caption means that none has been set yet, and the title from the constructor then
  // stays.
  if (!MainMenus::Caption().isEmpty()) setWindowTitle(MainMenus::Caption());

  // Bound after the stored state has been applied, so from here on changes come one at a time. The
  // functions hold a pointer to this window, and the destructor has to take them back.
  MainMenus::Bind([this](const std::string& entry, bool enabled) { applyEnabled(entry, enabled); },
                  [this](const QString& caption) { setWindowTitle(caption); });
  // The order in the braces has to follow the members of the type. setText and setTip take the
  // same arguments, as do setChecked and setVisible, so two that changed places would still
  // compile and act on the wrong property.
  MainMenus::BindMembers({setChecked, setText, setTip, setVisible});
}

void StartForm::closeEvent(QCloseEvent* event) {
  // Once a hook is set, the decision is left to it: it can ignore the event to keep the window
  // open. Without a hook the window closes.
  if (UnloadHook) UnloadHook(*this, event);
  else event->accept();
}

void StartForm::resizeEvent(QResizeEvent* event) {
  // The base class deals with the new size before the hook gets the window.
  QMainWindow::resizeEvent(event);
  if (ResizeHook) ResizeHook(*this);
}

// ---- Panel ---------------------------------------------------------------------

void StartForm::bGeometry_Click() { showForm(*this, "bGeometry", Place::None); }
void StartForm::cmdNisch_Click() { showForm(*this, "cmdNisch", Place::None); }
void StartForm::bSite_Click() { showForm(*this, "bSite", Place::None); }
void StartForm::bWalls_Click() { showForm(*this, "bWalls", Place::None); }
void StartForm::WindowDesign_Click() { showForm(*this, "WindowDesign", Place::None); }

// popup() returns at once and does not wait for a choice. The form is opened later by the
// triggered signal of the entry that is picked.
void StartForm::ShadeExterior_Click() { mnuShadeExt->popup(QCursor::pos()); }
void StartForm::ShadeBetween_Click() { mnuShadeBetween->popup(QCursor::pos()); }
void StartForm::ShadeInside_Click() { mnuShadeInside->popup(QCursor::pos()); }

// The calculation forms start from their load step with the current case.
void StartForm::gvalue_Click(int) { showForm(*this, "gvalue(10)", Place::At1010, false, true); }
void StartForm::Detalied_Click(int) { showForm(*this, "Detalied(9)", Place::At1010, false, true); }

void StartForm::FormulärHjälp_Click() { H_File_Click(); }

// ---- Menus ---------------------------------------------------------------------

void StartForm::M_Nyasolskydd_Click() { showForm(*this, "M_Nyasolskydd", Place::Standard); }
void StartForm::M_Tabortsolskydd_Click() { showForm(*this, "M_Tabortsolskydd", Place::Standard); }
// Placed when it is shown: start-up loads it hidden, before any window can
// be its opener.
void StartForm::M_EditSystemFile_Click() { showForm(*this, "M_EditSystemFile", Place::Standard); }

QString StartForm::ClimateDownloadAddress(int languageIndex) {
  // The address is kept between calls. For an index other than 1 or 2 the answer is therefore the
  // one from the last call that had such an index, or an empty string when there has been none: 2
  // followed by 3 gives the English page both times.
  static QString address;
  if (languageIndex == 1)
    address = platform::fromCp1252(Shade::ProgramText(9)) + QStringLiteral("Climates_SV.htm");
  else if (languageIndex == 2)
    address = platform::fromCp1252(Shade::ProgramText(9)) + QStringLiteral("Climates_EN.htm");
  return address;
}

void StartForm::M_DownLoadClimatic_Click() { OpenUrl(ClimateDownloadAddress(TORVE1::LanguageIndex)); }
void StartForm::M_MoveClimaticF_Click() { showForm(*this, "M_MoveClimaticF", Place::Standard); }
void StartForm::M_DownLoad_Click() { OpenUrl(platform::fromCp1252(Shade::ProgramText(1))); }

void StartForm::m_UgTvalues_Click() {
  std::string error;
  // The form is opened only when its input has been written. If the writing fails, the reason is
  // shown and the form stays closed instead of working from older values.
  if (!Shade::WriteUgtDllInput(&error)) {
    Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation);
    return;
  }
  showForm(*this, "m_UgTvalues", Place::None);
}

void StartForm::M_E_simulation_Click() { showForm(*this, "M_E_simulation", Place::None); }
void StartForm::M_NewProject_Click() { showForm(*this, "M_NewProject", Place::Standard); }
void StartForm::M_OpenProject_Click() { showForm(*this, "M_OpenProject", Place::Standard); }
void StartForm::M_CopyProject_Click() { showForm(*this, "M_CopyProject", Place::Standard); }

void StartForm::M_DeleteProject_Click() {
  // The dialog is modal, so the call returns after it has closed and the hook below sees the
  // project list as the deletion left it.
  showForm(*this, "M_DeleteProject", Place::Standard);
  // A deleted last project leaves no PROJECTS.LIB entries: re-evaluate the menus.
  if (SysInit::StartUpHook) SysInit::StartUpHook();
}

void StartForm::M_RenameProject_Click() { showForm(*this, "M_RenameProject", Place::Standard); }
void StartForm::M_NewCase_Click() { showForm(*this, "M_NewCase", Place::Standard); }
void StartForm::M_OpenCase_Click() { showForm(*this, "M_OpenCase", Place::Standard); }
void StartForm::M_CopyCase_Click() { showForm(*this, "M_CopyCase", Place::Standard); }
void StartForm::M_DeleteCase_Click() { showForm(*this, "M_DeleteCase", Place::Standard); }
void StartForm::M_RenameCase_Click() { showForm(*this, "M_RenameCase", Place::Standard); }

void StartForm::M_OpaqueMaterial_Click() {
  const FormEntry* entry = FindForm("OpaqueMtrl");
  if (!entry) return reportMissingForm("OpaqueMtrl");
  // This is the instance that showForm goes on to show, as it is not asked to unload a loaded form
  // first. Asking for a fresh one there would throw away the property set here.
  entry->load().setProperty("Tag", QString());  // no pick request
  showForm(*this, "M_OpaqueMaterial", Place::Standard);
}

void StartForm::M_Wall_Click() { showForm(*this, "M_Wall", Place::Standard); }
void StartForm::M_Glass_Types_Click() { showForm(*this, "M_Glass_Types", Place::Standard); }
void StartForm::M_Gases_Click() { showForm(*this, "M_Gases", Place::Standard); }
void StartForm::M_Window_types_Click() { showForm(*this, "M_Window_types", Place::Standard); }
void StartForm::M_MovableInsulation_Click() { showForm(*this, "M_MovableInsulation", Place::Standard); }
void StartForm::M_Site_Click() { showForm(*this, "M_Site", Place::Standard); }
void StartForm::M_GeneralParameters_Click() { showForm(*this, "M_GeneralParameters", Place::Standard); }

void StartForm::M_Surface_Click() {
  const FormEntry* entry = FindForm("Surface");
  if (!entry) return reportMissingForm("Surface");
  QDialog& form = entry->load();
  // The position is not one that Place offers, so the steps of showForm are written out here:
  // load, place, show, and unload if the form has not done so itself.
  TORVE1::PlaceFormAt(form, 0, 630);
  Dialogs::ShowModal(form);
  if (entry->isLoaded()) entry->unload();
}

void StartForm::M_FluidAdvConn_Click() { showForm(*this, "M_FluidAdvConn", Place::None); }
void StartForm::M_MISchedule_Click() { showForm(*this, "M_MISchedule", Place::Standard); }
void StartForm::M_Schedule_Click() { showForm(*this, "M_Schedule", Place::Standard); }
void StartForm::M_ForcedVent_Click() { showForm(*this, "M_ForcedVent", Place::None); }
void StartForm::M_Output_Click() { showForm(*this, "M_Output", Place::None); }
void StartForm::M_ThermalLoads_Click() { showForm(*this, "M_ThermalLoads", Place::None); }
void StartForm::M_Textfiles_Click() { showForm(*this, "M_Textfiles", Place::None); }
void StartForm::M_Comfort_Click() {}

void StartForm::M_ViewOfBuilding_Click() {
  // Its load step writes the geometry file and runs the viewer, waiting for it.
  const FormEntry* entry = FindForm("ViewOfBuild");
  if (!entry) return reportMissingForm("ViewOfBuild");
  QDialog& form = entry->load();
  TORVE1::PlaceForm(form);
  // Not modal, and followed directly by the unloading: the work is over when load returns, and
  // there is nothing to wait for.
  form.show();
  entry->unload();
}

void StartForm::M_HelpInfo_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("Main"), 12000);
}

void StartForm::M_Leverant_Click() { showForm(*this, "M_Leverant", Place::None); }

QString StartForm::EditionText(int languageIndex) {
  const QString t = TORVE1::GetText(languageIndex, 668);
  // Cuts a piece out of the middle of text 668 by fixed positions. Language 1 keeps the first 11
  // characters and goes on from index 22, which drops 11. The others keep 7, put in " for " and go
  // on from index 24, which drops 17. The numbers hold for the present wording, so a changed text
  // needs new ones here.
  if (languageIndex == 1) return t.left(11) + t.mid(22);
  return t.left(7) + QStringLiteral(" for ") + t.mid(24);
}

void StartForm::M_Kontaktpersoner_Click() {
  Dialogs::MsgBox(EditionText(TORVE1::LanguageIndex), Dialogs::vbInformation, QStringLiteral("Corvane"));
}

void StartForm::H_File_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12100);
}

// ---- Device menus --------------------------------------------------------------

namespace {
// Opens a device form at the 10, 10 position. mnuAwning is owned by the main window, while
// mnuInScreen is among the exceptions and keeps the parent it has.
void showDeviceForm(StartForm& window, const std::string& member) {
  showForm(window, member, Place::At1010, !deviceFormWithoutOwner(member));
}
}  // namespace

void StartForm::mnuAwning_Click() { showDeviceForm(*this, "mnuAwning"); }
void StartForm::mnuItalianAwning_Click() { showDeviceForm(*this, "mnuItalianAwning"); }
void StartForm::mnuFacadeVenetBlind_Click() { showDeviceForm(*this, "mnuFacadeVenetBlind"); }
void StartForm::mnuOverhang_Click() { showDeviceForm(*this, "mnuOverhang"); }
void StartForm::mnuExtScreen_Click() { showDeviceForm(*this, "mnuExtScreen"); }
void StartForm::mnuextPV_Click() { showDeviceForm(*this, "mnuextPV"); }
void StartForm::mnuextShutter_Click() { showDeviceForm(*this, "mnuextShutter"); }
void StartForm::BeVenetianBlind_Click() { showDeviceForm(*this, "BeVenetianBlind"); }
void StartForm::mnuBeScreen_Click() { showDeviceForm(*this, "mnuBeScreen"); }
void StartForm::mnuIPlisseGardin_Click() { showDeviceForm(*this, "mnuIPlisseGardin"); }
void StartForm::mnuBeBlind_Click() { showDeviceForm(*this, "mnuBeBlind"); }
void StartForm::mnuBeUnattached_Click() { showDeviceForm(*this, "mnuBeUnattached"); }
void StartForm::mnuInVenetBlind_Click() { showDeviceForm(*this, "mnuInVenetBlind"); }
void StartForm::mnuInScreen_Click() { showDeviceForm(*this, "mnuInScreen"); }
void StartForm::mnuInPlisseGardin_Click() { showDeviceForm(*this, "mnuInPlisseGardin"); }
void StartForm::mnuInBlind_Click() { showDeviceForm(*this, "mnuInBlind"); }
void StartForm::mnuInUnattached_Click() { showDeviceForm(*this, "mnuInUnattached"); }

// ---- State records -------------------------------------------------------------

void StartForm::GetWSSTATE() {
  // Kind 54 is read but not carried: SaveWSSTATE writes its own.
  const WSState::Contents c = WSState::Read(caseFolder(), WSState::KindSet{1, 2, 3, 54});
  // The fields are replaced together from one reading, so changes in memory that were not saved
  // before the call are lost.
  WindowType = c.windowType;
  PaneCount = c.paneCount;
  Devices = c.devices;
  // A file without a window size line gives a room width of 0.
  RoomWidth = c.windowSize ? c.windowSize->roomWidth : 0;
  // These are the lines of kinds that were not asked for. They are kept as they stand so that
  // SaveWSSTATE can write them back and nothing that other forms have stored is dropped.
  CarriedLines = c.carried;
}

// Has to follow GetWSSTATE, whose carried lines it writes back. It rewrites an existing state file
// and does not create one: without the file it gives -1 and nothing is written.
int StartForm::SaveWSSTATE() {
  if (!platform::resolve(WSState::FilePath(caseFolder()))) return -1;
  std::vector<std::string> lines;
  lines.push_back(WSState::WindowLine(WindowType, PaneCount));
  // A product id of 0 marks an empty position, which gets no line. With ids 2005, 0 and 3010 two
  // device lines are written.
  for (const auto& device : Devices)
    if (device.productId > 0) lines.push_back(WSState::CarriedDeviceLine(device));
  WSState::WindowSize size;
  size.roomWidth = RoomWidth;
  size.a = "1";
  size.b = "1";
  lines.push_back(WSState::WindowSizeLine(size));
  // Comes from the shared Shade value and not from what was read. A carried copy of the line
  // beside it would put it in the file twice.
  lines.push_back(WSState::VentilatedWindowLine(Shade::VentilatedWindow));
  return WSState::WriteLines(caseFolder(), lines, CarriedLines);
}

// Reads the device lines alone, so the window and size lines end up among the carried ones and
// WindowType, PaneCount and RoomWidth keep their earlier values. The reading has to be paired with
// SaveWSSTATE_ny. SaveWSSTATE would write the window lines from the fields and then once more from
// the carried lines.
void StartForm::GetWSSTATE_ny() {
  const WSState::Contents c = WSState::Read(caseFolder(), WSState::KindSet{2});
  Devices = c.devices;
  CarriedLines = c.carried;
}

// Writes back the devices and leaves the window and size lines to the carried ones, so it depends
// on GetWSSTATE_ny having filled them.
int StartForm::SaveWSSTATE_ny() {
  std::vector<std::string> lines;
  for (const auto& device : Devices)
    if (device.productId > 0) lines.push_back(WSState::CarriedDeviceLine(device));
  return WSState::WriteLines(caseFolder(), lines, CarriedLines);
}

// Puts the library lines of the products this case uses into a file in the case folder, so that a
// model saved from it brings its own product data along. HämtaSolarShadingLine is the way back,
// run after a fetch.
void StartForm::WriteSolarShadingIndex() {
  const fs::path snapshot = caseFolder() / "SolarShadingIndex.dat";
  // The old snapshot goes before anything is decided, so the early returns below leave the case
  // without one and not with products it no longer uses.
  if (auto old = platform::resolve(snapshot)) {
    std::error_code ec;
    fs::remove(*old, ec);
  }
  // The devices are read from the file, because the ones in memory may belong to an earlier case.
  GetWSSTATE();
  bool any = false;
  for (const auto& device : Devices) any = any || device.productId > 0;
  if (!any) return;
  // Without a project library (a model fetched without a snapshot) there is
  // nothing to keep: no snapshot is written.
  auto library = readLines(projectFolder() / "Corvane.LIB");
  if (!library) return;
  std::vector<std::string> out;
  for (const std::string& line : *library) {
    const auto id = Shade::ProductIdOf(line);
    if (!id) continue;  // a line with a damaged id is no product of the case
    // The lines keep the order of the library and not that of the positions. A product used in two
    // positions has its line written for each of them.
    for (const auto& device : Devices)
      if (device.productId > 0 && device.productId == *id) out.push_back(line);
  }
  std::string error;
  if (!platform::writeFileAtomic(platform::resolveForWrite(snapshot), platform::joinLinesCrlf(out), &error))
    Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation);
}

void StartForm::HämtaSolarShadingLine() {
  // Without a snapshot the project's library stays as it is. With one, the library is replaced as
  // a whole by the same bytes and not merged, so it then holds just the products of the fetched
  // model.
  auto snapshot = platform::resolve(caseFolder() / "SolarShadingIndex.dat");
  if (!snapshot) return;
  std::string error;
  auto bytes = platform::readFile(*snapshot, &error);
  // The writing is tried only when the reading gave something, so the error text shown belongs to
  // the step that failed.
  if (!bytes ||
      !platform::writeFileAtomic(platform::resolveForWrite(projectFolder() / "Corvane.LIB"), *bytes, &error))
    Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation);
}

// Looks up the product of each occupied position in the library of its supplier. Gives 1 when the
// products were all found and 0 when at least one was not; the state file is written in both
// cases.
int StartForm::CheckCorvaneLib() {
  GetWSSTATE_ny();
  // The supplier list is shared and read once. A count of 0 means that it has not been read yet,
  // and without it no product could be traced to a library.
  if (Shade::SupplierCount == 0) Shade::ReadSupplierList();
  int result = 1;
  for (int position = 1; position <= 3; ++position) {
    WSState::DeviceRecord& device = Devices[static_cast<std::size_t>(position - 1)];
    if (device.productId <= 0) continue;
    bool found = false;
    // The thousands of a product id are the supplier's index, by whole-number division: 2017 /
    // 1000 gives 2, and so the library name in SupplierLibraries[2].
    const std::size_t supplier = static_cast<std::size_t>(device.productId / 1000);
    // Where the product was looked for, for the message.
    std::string lookedIn = "ProgramText.Dat (no supplier " + std::to_string(supplier) + ")";
    // The index comes from a file and may lie outside the list, so the size is tested before the
    // name is read. A supplier without a library name is treated like an unknown one.
    if (supplier < Shade::SupplierLibraries.size() && !Shade::SupplierLibraries[supplier].empty()) {
      const fs::path library = projectFolder() / Shade::SupplierLibraries[supplier];
      lookedIn = library.string();
      // A library that cannot be read leaves the product as not found, just like a library without
      // a line for it.
      if (auto lines = readLines(platform::resolve(library).value_or(library))) {
        for (const std::string& line : *lines)
          if (Shade::ProductIdOf(line) == device.productId) {
            found = true;
            break;
          }
      }
    }
    if (found) continue;

    device.productId = 0;
    // The whole group of the position is cleared, so there is no need to know which entry stood
    // for the device.
    for (const char* entry : positionEntries(position)) MainMenus::SetChecked(entry, false);
    if (position == 1) {
      // The exterior device's building elements are named with an "X". The
      // case's own SURFACE.INP is the start, not an element form left loaded.
      Surface::Unload();
      for (const SurfaceInput::Notice& notice :
           SurfaceInput::RemoveShadingElements(TORVE1::CasePath, TORVE1::ProjectPath).notices)
        SurfaceInput::Show(notice);
    }
    Dialogs::MsgBox(Shade::LookupText(407) + QStringLiteral("\r") + Shade::LookupText(408) + QStringLiteral("\r\r") +
                        Shade::LookupText(1179, "The product %1 was looked for in %2.")
                            .arg(device.productId)
                            .arg(QString::fromStdString(lookedIn)),
                    Dialogs::vbExclamation, Shade::LookupText(409));
    result = 0;
  }
  // Devices with an id of 0 get no line in the rewritten file, and that is what takes them out of
  // the case. The lines carried since GetWSSTATE_ny go back unchanged.
  SaveWSSTATE_ny();
  return result;
}
