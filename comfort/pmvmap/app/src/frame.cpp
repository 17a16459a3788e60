// pmvmap's frame, its menus and the diagram windows.
#include "pmvmap/app/frame.h"

#include "pmvmap/app/dialogs.h"

#include "foundation/dialogs.h"
#include "maps/save_folder.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <new>
#include <system_error>

namespace pmvapp {

namespace fs = std::filesystem;

namespace {

// Runs the main window: it reads the case and its settings, calculates diagrams and shows their
// bitmaps in child windows. start() must succeed before commands are useful, because it fills the
// Program that the dialogs, the calculation and the windows share. A new diagram goes from the
// dialog through the hour's data, the grid calculation and a bitmap file to a window that draws
// that file. The bitmap lives in the plots folder as long as its window, unless the window is
// closed with its file kept. open_diagram_count follows the windows and decides which menu
// commands are usable.
QString text(const fs::path& p) { return QString::fromStdString(p.string()); }

// A folder path as a text ending with one separator.
std::string folderText(const fs::path& folder) {
  std::string t = folder.string();
  if (!t.empty() && t.back() != '/') t += '/';
  return t;
}

// The icon is added to the OK button's code, so callers pass an icon constant and not a set of
// buttons.
void warn(const QString& message, const QString& title, int icon = Dialogs::vbExclamation) {
  Dialogs::MsgBox(message, Dialogs::vbOKOnly + icon, title);
}

// The bitmap of a diagram file as an image; a null image when the file is
// not one of the program's bitmaps.
QImage readDiagram(const fs::path& file, std::string* error = nullptr) {
  const auto bytes = platform::readFile(file, error);
  if (!bytes) return {};
  const auto image = maps::decode_bmp24(*bytes, error);
  if (!image) return {};
  return maps::to_qimage(*image);
}

// The view inside a diagram window: paints the file, re-read every time.
class DiagramView final : public QWidget {
 public:
  DiagramView(fs::path file, QSize size) : file_(std::move(file)), size_(size) {}
  QSize sizeHint() const override { return size_; }

 protected:
  // The view holds no pixels between paints. The white ground is drawn first and remains when the
  // file is gone or cannot be decoded.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QImage image = readDiagram(file_);
    if (!image.isNull()) painter.drawImage(0, 0, image);
  }

 private:
  fs::path file_;
  QSize size_;
};

}  // namespace

// ---- The save dialog's errors ------------------------------------------------------------------

QString dialog_error_text(unsigned code) {
  static const std::map<unsigned, const char*> kTexts{
      {0x0001, "The lStructSize member of a structure for the corresponding common dialog box is invalid."},
      {0x0002,
       "The common dialog box procedure failed during initialization. This error often occurs when insufficient "
       "memory is available."},
      {0x0003,
       "The ENABLETEMPLATE flag was specified in the Flags member of a structure for the corresponding common "
       "dialog box, but the application failed to provide a corresponding template."},
      {0x0004,
       "The ENABLETEMPLATE flag was specified in the Flags member of a structure for the corresponding common "
       "dialog box, but the application failed to provide a corresponding instance handle."},
      {0x0005, "The common dialog box procedure failed to load a specified string."},
      {0x0006, "The common dialog box procedure failed to find a specified resource."},
      {0x0007, "The common dialog box procedure failed to load a specified resource."},
      {0x0008, "The common dialog box procedure failed to lock a specified resource."},
      {0x0009, "The common dialog box procedure was unable to allocate memory for internal structures."},
      {0x000A, "The common dialog box procedure was unable to lock the memory associated with a handle."},
      {0x000B,
       "The ENABLEHOOK flag was specified in the Flags member of a structure for the corresponding common dialog "
       "box, but the application failed to provide a pointer to a corresponding hook function"},
      {0x3001, "An attempt to subclass a list box failed because insufficient memory was available."},
      {kInvalidFileName, "A File is invalid."},
      {0x3003,
       "The buffer for a File is too small. (This buffer is pointed to by the lpstrFile member of the structure "
       "for a common dialog box.)"},
  };
  if (code == 0) return {};
  const auto it = kTexts.find(code);
  return QString::fromLatin1(it == kTexts.end() ? "Unknown error number" : it->second);
}

void report_dialog_error(unsigned code) {
  if (code == 0) return;  // the user cancelled
  warn(dialog_error_text(code), QStringLiteral("Error !"));
}

// ---- Diagram windows -------------------------------------------------------------------------

DiagramWindow::DiagramWindow(ComfortFrame& frame, fs::path file) : frame_(frame), file_(std::move(file)) {
  // Qt deletes the window some time after it has closed, not during close(). Code that has just
  // closed windows may still hold their pointers, and the window area still lists them for a
  // moment.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("QMV_Comfort_Child"));
  setWindowIcon(program_icon());
}

// The flag is set before close(), because close() runs closeEvent before it returns and the flag
// decides there whether the bitmap is deleted.
void DiagramWindow::close_window(bool keepFile) {
  keepFile_ = keepFile;
  close();
}

// Deletes the bitmap with its window unless it is to be kept. A failed removal is ignored and does
// not hold up the closing.
void DiagramWindow::closeEvent(QCloseEvent* event) {
  if (!keepFile_) {
    std::error_code ec;
    fs::remove(file_, ec);
  }
  QMdiSubWindow::closeEvent(event);
  // The frame lowers its count here, so it must be told once for a window that really closes and
  // not for a refused close.
  if (event->isAccepted()) frame_.diagram_closed(this);
}

// Copies the window's bitmap to a place the user chooses. The target passes several tests in turn,
// and each refusal ends the command with a message and leaves save_path unchanged.
void DiagramWindow::save_as() {
  Program& program = frame_.program();
  // Never proposed: the case folder, which goes with the working case.
  const fs::path start =
      maps::save_dialog_start(pmv::save_dialog_folder(program.settings.save_path), program.case_folder) /
      file_.filename();
  QString chosen = Dialogs::seam().saveFileName(QStringLiteral("Save As"), text(start),
                                                QStringLiteral("BMP Files (*.bmp)"));
  if (chosen.isEmpty()) return;  // cancelled: nothing to tell
  fs::path target = chosen.toStdString();
  // A name without a file part (a folder) is no file to save to.
  std::error_code ec;
  if (!target.has_filename() || target.filename() == "." || target.filename() == ".." ||
      fs::is_directory(target, ec)) {
    report_dialog_error(kInvalidFileName);
    return;
  }
  // Only a name without an extension gets one: "plan" becomes "plan.bmp" and "plan.txt" stays as
  // it is. This comes before the test for an existing file, so that the test sees the final name.
  if (target.extension().empty()) target += ".bmp";
  // The plots folder holds only the open diagrams' own bitmaps: it is
  // refused in any spelling; a sub-folder of it is allowed.
  const fs::path folder = fs::weakly_canonical(target.parent_path(), ec);
  const fs::path plots = fs::weakly_canonical(program.plots_folder, ec);
  // Compared once with links and dots resolved and once as written, both times without regard to
  // letter case. It stands before the test of the whole case folder, so the plots folder gets its
  // own message.
  if (pmv::same_text_nocase(folderText(folder), folderText(plots)) ||
      pmv::same_text_nocase(folderText(target.parent_path()), folderText(program.plots_folder))) {
    warn(QStringLiteral("The directory '") + QString::fromStdString(folderText(program.plots_folder)) +
             QStringLiteral("'\nis reserved and cannot be used when saving diagrams."),
         QStringLiteral("Error !"));
    return;
  }
  // Nor anywhere else in the case folder: the front end empties it with the
  // case, so a diagram saved there would be lost without a word.
  if (maps::is_within_folder(target, program.case_folder)) {
    warn(QStringLiteral("The directory '") + QString::fromStdString(folderText(program.case_folder)) +
             QStringLiteral("'\nbelongs to the case and is emptied with it: save the diagram outside it."),
         QStringLiteral("Error !"));
    return;
  }
  // When a file is found for this name, its path as resolve returns it becomes the target, so the
  // copy replaces that file.
  const auto existing = platform::resolve(target);
  if (existing) {
    if (Dialogs::MsgBox(text(target) + QStringLiteral(" already exists.\nDo you want to replace it?"),
                        Dialogs::vbYesNo + Dialogs::vbExclamation, QStringLiteral("Save As")) != Dialogs::vbYes)
      return;
    target = *existing;
  }
  std::string error;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool copied = platform::copyFileAtomic(file_, target, &error);
  // The wait cursor is taken off before the result is looked at, so the failure message appears
  // with the normal cursor.
  QApplication::restoreOverrideCursor();
  if (!copied) {
    warn(QStringLiteral("The diagram could not be saved:\n") + QString::fromStdString(error), QStringLiteral("Error !"));
    return;
  }
  // Remembered only after a successful copy. The full file path is stored, and save_dialog_folder
  // works out the folder from it when the next dialog opens.
  program.settings.save_path = target.string();
}

// ---- The frame -------------------------------------------------------------------------------

ComfortFrame::ComfortFrame() {
  setObjectName(QStringLiteral("QMV_Comfort"));
  setWindowTitle(QStringLiteral("QMV_Comfort"));
  setWindowIcon(program_icon());
  mdi_ = new QMdiArea(this);
  mdi_->setBackground(palette().window());
  setCentralWidget(mdi_);
  // The menus must exist before the signal below is connected: update_window_menu uses the actions
  // without testing for null.
  build_menus();
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { update_window_menu(); });
  // The screen size is needed later by start(), when it has to make default settings.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    program_.screen_width = screen->size().width();
    program_.screen_height = screen->size().height();
  }
  // Measured here because the map layout in start() is computed from the character width and line
  // height.
  make_map_font();
}

ComfortFrame::~ComfortFrame() = default;

// Chooses the fixed-pitch font for the map texts and measures it on this window, so the numbers
// fit its resolution. Both are at least 1, so the layout does not have to deal with a zero size.
void ComfortFrame::make_map_font() {
  if (logicalDpiX() != logicalDpiY())
    Dialogs::MsgBox(QStringLiteral("Horisontal pixels per inch is not equal to vertical pixels per inch.\n"
                                   "Thus the ratio between width and deep of the volume will be erroneous"),
                    Dialogs::vbOKOnly, QStringLiteral("Note"));
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(10);
  program_.map_font = font;
  const QFontMetrics metrics(font, this);
  program_.map_char_width = std::max(metrics.averageCharWidth(), 1);
  program_.map_line_height = std::max(metrics.height() + metrics.leading(), 1);
}

void ComfortFrame::build_menus() {
  struct Item {
    int id;
    const char* text;
  };
  auto add = [this](QMenu* menu, Item item) {
    QAction* a = menu->addAction(QString::fromLatin1(item.text));
    a->setObjectName(QString::number(item.id));
    // The id is copied into the handler, as item is gone when the menu is used. The menu entries
    // share one way in, command().
    connect(a, &QAction::triggered, this, [this, id = item.id] { command(id); });
    actions_[item.id] = a;
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  add(file, {kNewDiagram, "New Diagram"});
  add(file, {kSaveAs, "Save As ..."});
  file->addSeparator();
  add(file, {kExit, "E&xit"});
  QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
  add(tools, {kCustomize, "Customize"});
  add(tools, {kOwnLevels, "Set Own Scale Levels"});
  add(tools, {kOwnColors, "Set Own Color Scale"});
  add(tools, {kOwnGrays, "Set Own Gray Scale"});
  QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
  add(window, {kClose, "Close"});
  add(window, {kCloseAll, "Close All"});
  window->addSeparator();
  add(window, {kCascade, "Cascade"});
  add(window, {kTileHorizontally, "Tile Horizontally"});
  add(window, {kTileVertically, "Tile Vertically"});
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  add(help, {kHelp, "Available Help"});
  add(help, {kAbout, "&About QMV_Comfort"});
  // There is no diagram window yet; update_window_menu enables these once there is one.
  for (int id : {kClose, kCloseAll, kCascade, kTileHorizontally, kTileVertically}) actions_[id]->setEnabled(false);
}

// Gives null for an id that has no menu entry.
QAction* ComfortFrame::action(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

// Prepares the program for the case in the first argument. An empty result means that the event
// loop can run; a number is the exit status after a failure that has already been reported. The
// steps depend on each other: settings before the frame is shown, the case before the layout, and
// the layout before the ranges.
std::optional<int> ComfortFrame::start(const QStringList& arguments, bool postNewDiagram) {
  Program& p = program_;
  // The case folder: argument 1 cut after its last separator (the front end
  // passes the folder followed by "Comfort").
  const QString argument = arguments.isEmpty() ? QString() : arguments.first();
  if (argument.isEmpty()) {
    warn(QStringLiteral("No argument found at program start\nShould be <Case path>Comfort or <Case path>\n"
                        "NOTE: <Case path> must end with a backslash."),
         QStringLiteral("Error !"), Dialogs::vbCritical);
    return 1;
  }
  std::string folder = argument.toStdString();
  const auto slash = folder.find_last_of('/');
  // "/cases/a/Comfort" and "/cases/a/" both give "/cases/a/". An argument without a separator
  // gives an empty folder, which makes the file names below relative to the current folder.
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  p.case_folder = folder;
  // A replacement of the pair that a killed Comfort left half done is
  // completed before the files are looked for (the read reports a failure).
  platform::finishReplaceTogether(p.case_folder / "Comfort.ggg");
  // Both files are checked before anything is written or shown, so a wrong folder is left without
  // a new Comfort.ini.
  for (const char* name : {"Comfort.ggg", "Comfort.ddd"}) {
    const fs::path file = p.case_folder / name;
    if (!platform::resolve(file)) {
      warn(QStringLiteral("Cannot find the file ") + text(file) + QStringLiteral("\nQMV_Comfort cannot start witout this file."),
           QStringLiteral("Error !"), Dialogs::vbCritical);
      return 1;
    }
  }

  // Comfort.ini: read, or made with the defaults.
  p.settings_file = platform::resolve(p.case_folder / pmv::kSettingsFileName)
                        .value_or(p.case_folder / pmv::kSettingsFileName);
  if (fs::exists(p.settings_file)) {
    std::string problem;
    // Any result but 0 means that the settings could not be used. They are replaced only if the
    // user agrees; otherwise the program ends and the file stays as it is.
    if (pmv::read_settings(p.settings_file, p.settings, &problem) != 0) {
      const int answer = Dialogs::MsgBox(
          QStringLiteral("The version of the QMV_Comfort program is not compatible with the initiation file\n") +
              text(p.settings_file) + QStringLiteral("\nDo you want to rewrite the file with new default values?") +
              (problem.empty() ? QString() : QStringLiteral("\n\n") + QString::fromStdString(problem)),
          Dialogs::vbYesNo + Dialogs::vbInformation, QStringLiteral("Version problem!"));
      if (answer != Dialogs::vbYes) return 1;
      pmv::set_default_settings(p.settings, p.screen_width, p.screen_height);
      // The defaults are written at once, so a folder that cannot be written to is noticed here
      // and not when the program ends.
      if (!write_settings_file(true)) return 1;
    }
  } else {
    pmv::set_default_settings(p.settings, p.screen_width, p.screen_height);
    if (!write_settings_file(true)) return 1;
  }

  // The frame at its stored normal rectangle.
  const pmv::WindowPlacement& place = p.settings.frame_placement;
  // The stored right and bottom are left plus width and top plus height, so the differences give
  // the size back. At least 200 by 150 is used: a stored width of 50 opens as 200.
  setGeometry(place.left, place.top, std::max(place.right - place.left, 200), std::max(place.bottom - place.top, 150));
  // started_ is still false, so the move and resize events of this first show do not overwrite the
  // stored placement.
  show();

  p.plots_folder = p.case_folder / "ComfortPlots";
  // If the folder is found, the path that resolve returns is used from here on, also for
  // comparisons in save_as().
  if (const auto found = platform::resolve(p.plots_folder)) p.plots_folder = *found;
  std::error_code ec;
  if (!fs::is_directory(p.plots_folder)) {
    fs::create_directories(p.plots_folder, ec);
    if (ec || !fs::is_directory(p.plots_folder)) {
      warn(QStringLiteral("Cannot create the directory ") + QString::fromStdString(folderText(p.plots_folder)),
           QStringLiteral("Error"), Dialogs::vbCritical);
      return 1;
    }
  }
  std::string caseText = p.case_folder.string();
  // The folder is either empty or ends with the separator, so this removes the separator and
  // nothing else.
  if (!caseText.empty()) caseText.pop_back();
  setWindowTitle(QStringLiteral("QMV_Comfort  ") + QString::fromStdString(caseText));

  const pmv::CaseReadResult read = pmv::read_comfort_case(p.case_folder, p.comfort_case);
  if (!read.ok()) {
    warn(QString::fromStdString(read.message), QStringLiteral("Error"));
    return 1;
  }
  const maps::RoomModel& room = p.comfort_case.room;
  p.layout = pmv::compute_map_layout(p.map_char_width, p.map_line_height, room.room_length, room.room_width,
                                     room.map_rotated);
  // The ranges depend on the case and on the layout, so both must be ready. The stored parameters
  // are then brought into them before anything uses them.
  p.ranges = pmv::diagram_ranges(p.comfort_case, p.layout);
  pmv::clamp_case_parameters(p.settings.diagram, p.ranges);
  p.level_palette = pmv::level_palette(p.settings);
  // From here on moves and sizes are stored, and closing the frame saves the settings.
  started_ = true;

  // Set before the windows are reopened, because open_diagram_window counts them and uses the
  // count for their position.
  p.open_diagram_count = 0;
  if (p.settings.restore_workspace) {
    // The bitmaps that an earlier run kept are shown again. Files with other extensions are passed
    // over, and a bitmap that cannot be shown gives a message without ending the start.
    for (const fs::path& file : platform::listFolder(p.plots_folder)) {
      if (!platform::globMatchNoCase("*.bmp", file.filename().string())) continue;
      open_diagram_window(file, false);
    }
  }
  // Posted and not called, so start() returns first and the dialog appears once the event loop
  // runs. A caller that passes postNewDiagram as false gets no dialog.
  if (p.open_diagram_count == 0 && postNewDiagram) QTimer::singleShot(0, this, [this] { command(kNewDiagram); });
  update_window_menu();
  return std::nullopt;
}

// Writes the complete settings text and tells whether that worked. The caller decides whether a
// failure is worth a message and whether to go on.
bool ComfortFrame::write_settings_file(bool reportFailure) {
  std::string error;
  if (platform::writeFileAtomic(program_.settings_file, pmv::settings_text(program_.settings), &error)) return true;
  if (reportFailure)
    warn(QStringLiteral("Cannot open the file ") + text(program_.settings_file) + QStringLiteral("\n") +
             QString::fromStdString(error),
         QStringLiteral("Error"), Dialogs::vbCritical);
  return false;
}

// Carries out a menu command by its id. It can also be called directly, as start() does for the
// first diagram; an unknown id does nothing.
void ComfortFrame::command(int id) {
  switch (id) {
    case kNewDiagram:
      new_diagram();
      break;
    case kExit:
      close();
      break;
    // The result of the dialog is not needed here or in the next cases: the dialogs write to the
    // settings themselves and undo their changes when cancelled.
    case kCustomize: {
      CustomizeDialog dialog(program_, this);
      Dialogs::ShowModal(dialog);
      break;
    }
    case kOwnLevels: {
      OwnLevelDialog dialog(program_, this);
      Dialogs::ShowModal(dialog);
      break;
    }
    case kOwnColors: {
      OwnScaleDialog dialog(program_, this, OwnScaleDialog::Kind::Color);
      Dialogs::ShowModal(dialog);
      break;
    }
    case kOwnGrays: {
      OwnScaleDialog dialog(program_, this, OwnScaleDialog::Kind::Gray);
      Dialogs::ShowModal(dialog);
      break;
    }
    case kCloseAll:
      close_all(false);
      break;
    case kCascade:
      cascade();
      break;
    case kTileHorizontally:
      tile(true);
      break;
    case kTileVertically:
      tile(false);
      break;
    case kHelp:
      Dialogs::MsgBox(QStringLiteral("Help available in the User's manual QMV_Comfort.pdf"), Dialogs::vbOKOnly,
                      QStringLiteral("Note"));
      break;
    case kAbout: {
      AboutDialog dialog(program_, this);
      Dialogs::ShowModal(dialog);
      break;
    }
    case kSaveAs:
      // The active window is looked up when the command runs, and without one nothing happens.
      if (DiagramWindow* w = active_diagram()) w->save_as();
      break;
    case kClose:
      // Closes the active diagram as its close box does, with its bitmap.
      if (DiagramWindow* w = active_diagram()) w->close_window(false);
      break;
    default:
      break;
  }
}

// Returns a separate list, so callers can close windows while they go through it. The order is
// that of creation, which tile() uses to place them.
std::vector<DiagramWindow*> ComfortFrame::diagram_windows() const {
  std::vector<DiagramWindow*> out;
  for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder))
    if (auto* d = dynamic_cast<DiagramWindow*>(w)) out.push_back(d);
  return out;
}

DiagramWindow* ComfortFrame::active_diagram() const {
  if (auto* d = dynamic_cast<DiagramWindow*>(mdi_->activeSubWindow())) return d;
  return nullptr;
}

// Names a file after the current time to the second. If that name is taken, "_2", "_3" and so on
// are tried until one is free, so two diagrams made within a second do not share a bitmap.
fs::path ComfortFrame::new_diagram_path() const {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
  fs::path file = program_.plots_folder / (stamp.toStdString() + ".bmp");
  for (int n = 2; platform::resolve(file); ++n)
    file = program_.plots_folder / (stamp.toStdString() + "_" + std::to_string(n) + ".bmp");
  return file;
}

// Draws the diagram from the results held in Program and stores it as a bitmap. The levels, the
// hour, the patches and the grid must have been filled by new_diagram() before.
bool ComfortFrame::write_new_bitmap(const fs::path& file) {
  Program& p = program_;
  pmv::MapInputs in;
  // The inputs are mostly pointers into program_, meant for this one call and not for keeping.
  in.c = &p.comfort_case;
  in.layout = &p.layout;
  in.p = &p.settings.diagram;
  in.palette = p.level_palette;
  in.levels = p.levels;
  in.hour = &p.hour;
  // Requires a grid to be present; new_diagram() tests for it before it starts.
  in.grid = &*p.grid;
  in.patches = &p.patches;
  QtTextPainter painter(p.map_font);
  std::string error;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = pmv::write_map_bitmap(file, in, painter, &error);
  QApplication::restoreOverrideCursor();
  if (!ok) warn(QStringLiteral("The diagram could not be stored:\n") + QString::fromStdString(error), QStringLiteral("Error !"));
  return ok;
}

// Takes one diagram from the dialog to its window. The result is the bitmap's path, or empty if
// the user cancelled or if reading, storing or opening failed.
std::optional<fs::path> ComfortFrame::new_diagram() {
  std::optional<fs::path> made;
  Program& p = program_;
  DiagramDialog dialog(p, this);
  // Show ends the dialog with 1 after laying out p.grid; cancelling ends it with 0.
  if (Dialogs::ShowModal(dialog) > 0 && p.grid) {
    std::string error;
    const auto hour = pmv::read_comfort_hour(p.comfort_case, p.settings.diagram, &error);
    if (!hour) {
      warn(QStringLiteral("Error reading ") + QString::fromStdString(error), QStringLiteral("Error"));
    } else {
      // Kept in Program because both the calculation and write_new_bitmap read it there.
      p.hour = *hour;
      // The calculation, with its progress at the bottom of the frame.
      QApplication::setOverrideCursor(Qt::WaitCursor);
      auto* progress = new QProgressBar(this);
      const QRect client = rect();
      progress->setGeometry(client.width() / 4, client.height() - p.map_line_height, client.width() / 2,
                            p.map_line_height);
      // The upper end is at least 1, since Qt takes a range of 0 to 0 as a bar without a known
      // end.
      progress->setRange(0, std::max(p.grid->columns * p.grid->rows, 1));
      progress->setTextVisible(false);
      progress->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: rgb(255, 0, 0); }"));
      progress->show();
      const int columns = p.grid->columns;
      p.summary = pmv::calculate_comfort_grid(*p.grid, p.patches, p.comfort_case.room, p.hour, p.settings.diagram,
                                              p.layout, [progress, columns](int done, int) {
                                                // The division is in whole numbers, so the bar moves
                                                // in steps of one row. With 10 columns, 33 done
                                                // points give 33 / 11 - 1 = 2 and the value 20. In
                                                // the first row the value is -10, below the range,
                                                // and QProgressBar ignores it.
                                                progress->setValue(columns * (done / (columns + 1) - 1));
                                              });
      // Removed before any later message or window, together with the wait cursor.
      delete progress;
      QApplication::restoreOverrideCursor();
      // Own levels replace the automatic ones found by the calculation as a whole, minimum values
      // and steps together.
      if (p.settings.scales.use_own_scale_levels) {
        p.levels.minimum = p.settings.scales.own_scale_minimum;
        p.levels.step = p.settings.scales.own_scale_step;
      } else {
        p.levels = p.summary.automatic;
      }
      // Applies to both sources: a step of 0 or less becomes 1, so the bitmap is never drawn with
      // a step that does not rise.
      for (int& s : p.levels.step) s = std::max(s, 1);
      const fs::path file = new_diagram_path();
      if (write_new_bitmap(file) && open_diagram_window(file, true)) made = file;
    }
  }
  update_window_menu();
  return made;
}

// Shows a bitmap in a child window and counts it. A new diagram takes its size from the current
// layout; a stored one may come from another layout, so its own size is read.
bool ComfortFrame::open_diagram_window(const fs::path& file, bool isNew) {
  Program& p = program_;
  const QString title = QString::fromStdString(file.filename().string()).left(32);
  QSize size(p.layout.W, p.layout.H);
  if (!isNew) {
    // The size from the bitmap's headers; a file that is none of the
    // program's bitmaps (or one too large to show) gets no window.
    const auto headerSize = [&file]() -> std::optional<maps::BmpSize> {
      std::ifstream in(file, std::ios::binary);
      std::string header(maps::kBmpHeaderBytes, '\0');
      // A file shorter than the headers counts as no bitmap.
      if (!in.read(header.data(), static_cast<std::streamsize>(header.size()))) return std::nullopt;
      return maps::read_bmp_size(header);
    };
    const auto found = headerSize();
    // A negative height is valid, as a BMP marks rows stored from top to bottom that way; its
    // absolute value is used. Zero in either direction is refused, and so is a size above
    // kLargestDiagram.
    if (!found || found->width <= 0 || found->height == 0 || found->width > kLargestDiagram ||
        std::abs(found->height) > kLargestDiagram) {
      warn(QStringLiteral("Failed to create a new window.\nCannot show ") + title, QStringLiteral("Note !"));
      return false;
    }
    size = QSize(found->width, std::abs(found->height));
  }
  // Declared outside the try, so that a window whose view could not be allocated is deleted. If
  // the window itself failed, the pointer is still null and the delete does nothing.
  DiagramWindow* window = nullptr;
  try {
    window = new DiagramWindow(*this, file);
    window->setWidget(new DiagramView(file, size));
  } catch (const std::bad_alloc&) {
    delete window;
    warn(QStringLiteral("Not enough free memory to open a new window."), QStringLiteral("Error !"),
         Dialogs::vbInformation);
    return false;
  }
  window->setWindowTitle(title);
  mdi_->addSubWindow(window);
  const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const int frameWidth = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  // Adds the border on both sides and the caption, so the whole picture fits. For 600 by 400 with
  // a border of 4 and a caption of 20 the window becomes 608 by 428.
  window->resize(size.width() + 2 * frameWidth, size.height() + 2 * frameWidth + caption);
  // Each window is one caption height further down and right than the one before, starting again
  // after six: with a caption of 20 and 7 windows open the next goes to 20, 20. The count is
  // raised afterwards, so the first one lands at 0, 0.
  window->move(caption * (p.open_diagram_count % 6), caption * (p.open_diagram_count % 6));
  window->show();
  ++p.open_diagram_count;
  return true;
}

// Called by a window from its own closeEvent. The count stops at 0 and does not go negative.
void ComfortFrame::diagram_closed(DiagramWindow*) {
  program_.open_diagram_count = std::max(program_.open_diagram_count - 1, 0);
  // The window is still in the list until it is destroyed; the menu follows then.
  QTimer::singleShot(0, this, [this] { update_window_menu(); });
  update_window_menu();
}

void ComfortFrame::update_window_menu() {
  // One rule for every window command: each is usable exactly when it has
  // something to act on.
  const int count = program_.open_diagram_count;
  // The count is tested as well, because a window that has just closed can still be the active one
  // until Qt deletes it.
  const bool active = active_diagram() != nullptr && count > 0;
  action(kSaveAs)->setEnabled(active);
  action(kClose)->setEnabled(active);
  for (int id : {kCloseAll, kCascade, kTileHorizontally, kTileVertically}) action(id)->setEnabled(count > 0);
}

// Closes the diagram windows, with their bitmaps deleted or kept as asked. Each one reports to
// diagram_closed, which brings the count down.
void ComfortFrame::close_all(bool keepFiles) {
  for (DiagramWindow* w : diagram_windows()) {
    w->showNormal();
    w->close_window(keepFiles);
  }
  update_window_menu();
}

void ComfortFrame::cascade() {
  // Laid out again by closing every window, its bitmap kept, and reopening
  // them from the last to the first.
  std::vector<fs::path> files;
  // Qt lists the topmost window last, so going through the list backwards collects the files from
  // top to bottom.
  const auto stacked = mdi_->subWindowList(QMdiArea::StackingOrder);
  for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
    if (auto* d = dynamic_cast<DiagramWindow*>(*it)) files.push_back(d->file());
  // The pointers in the list remain usable in this loop, because closed windows are deleted later,
  // when control is back in the event loop.
  for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
    if (auto* d = dynamic_cast<DiagramWindow*>(*it)) {
      d->showNormal();
      d->close_window(true);
    }
  // The positions are taken from the count, so starting at 0 puts the first reopened window in the
  // top left corner.
  program_.open_diagram_count = 0;
  // Backwards once more: the bottom window is opened first and the former top window last, so it
  // ends on top again.
  for (auto it = files.rbegin(); it != files.rend(); ++it) open_diagram_window(*it, false);
  update_window_menu();
}

// Horizontally means strips one above the other over the full width; otherwise they stand side by
// side over the full height. Three windows in an area of 800 by 600 become 800 by 200 each, at the
// heights 0, 200 and 400.
void ComfortFrame::tile(bool horizontally) {
  const auto windows = diagram_windows();
  if (windows.empty()) return;
  const QSize area = mdi_->viewport()->size();
  const int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* w = windows[static_cast<std::size_t>(i)];
    // A minimised or maximised window is brought back first, so that the geometry below is the one
    // it is shown with. Multiplying before dividing spreads the rounding: for a height of 100 the
    // three strips start at 0, 33 and 66.
    w->showNormal();
    if (horizontally)
      w->setGeometry(0, i * area.height() / n, area.width(), area.height() / n);
    else
      w->setGeometry(i * area.width() / n, 0, area.width() / n, area.height());
  }
}

void ComfortFrame::store_placement() {
  // As the platform reports a placement: the normal rectangle, and the show
  // command the frame is in (1 normal, 2 minimised, 3 maximised), with the
  // flag that a minimised frame goes back maximised.
  pmv::WindowPlacement& place = program_.settings.frame_placement;
  const Qt::WindowStates state = windowState();
  const bool minimised = state.testFlag(Qt::WindowMinimized), maximised = state.testFlag(Qt::WindowMaximized);
  place.show_command = minimised ? 2 : maximised ? 3 : 1;
  place.flags = minimised && maximised ? 2 : 0;
  // The normal rectangle and not the present one, so a maximised frame does not lose its ordinary
  // size.
  const QRect normal = normalGeometry();
  place.left = normal.left();
  place.top = normal.top();
  // Left plus width, and not QRect::right(), which is one less. start() takes the difference as
  // the width: left 100 and width 800 are stored as 100 and 900 and give 800 again.
  place.right = normal.left() + normal.width();
  place.bottom = normal.top() + normal.height();
}

void ComfortFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // Before start() has finished, the frame's own setup causes these events; storing them would
  // replace the placement read from the settings. resizeEvent has the same condition.
  if (started_ && isVisible()) store_placement();
}

void ComfortFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (started_ && isVisible()) store_placement();
}

// Ends the session: asks if that is wanted, closes the diagrams, saves the settings and closes the
// case's hour data. A refusal leaves everything as it was.
void ComfortFrame::closeEvent(QCloseEvent* event) {
  Program& p = program_;
  // A frame that has not finished start() closes without a question and without saving, as its
  // settings may not have been read.
  if (!started_) {
    event->accept();
    return;
  }
  if (p.settings.alert_before_exit &&
      Dialogs::MsgBox(QStringLiteral("Want to Quit Comfort?"), Dialogs::vbYesNo, QStringLiteral("Exit ?")) !=
          Dialogs::vbYes) {
    event->ignore();
    return;
  }
  std::error_code ec;
  if (!p.settings.restore_workspace) {
    close_all(false);
    fs::remove(p.plots_folder, ec);  // only when empty; a failure is ignored
  } else if (p.open_diagram_count > 0) {
    // The bitmaps stay in the plots folder, where the next start finds them and opens them again.
    close_all(true);
  } else {
    fs::remove(p.plots_folder, ec);
  }
  // The placement goes into the settings just before they are written, so the file gets the
  // frame's last state. A failed write is reported but does not stop the closing.
  store_placement();
  write_settings_file(true);
  p.comfort_case.hours.close();
  // A further close event is then accepted at once, and late move or resize events no longer
  // change the placement.
  started_ = false;
  event->accept();
}

}  // namespace pmvapp
