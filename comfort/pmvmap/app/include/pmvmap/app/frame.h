// pmvmap's frame window: start-up on a case folder, the menus, the diagram
// windows (each showing one map bitmap of the plots folder), and the exit
// that keeps or removes the diagrams and writes Comfort.ini.
#pragma once

#include "pmvmap/app/program.h"

#include "maps/qt_canvas.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QStringList>

#include <filesystem>
#include <map>
#include <optional>

class QAction;
class QMdiArea;

namespace pmvapp {

// The map font's text on the page: Qt draws it, black on white.
using maps::QtTextPainter;

class ComfortFrame;

// The save dialog's error codes: 0 the user cancelled; 0x3002 an invalid file name.
inline constexpr unsigned kInvalidFileName = 0x3002;
// The text of a save dialog error (empty for 0), and the box telling it
// (nothing for 0).
QString dialog_error_text(unsigned code);
void report_dialog_error(unsigned code);

// The largest width or height of a diagram bitmap a window shows.
inline constexpr int kLargestDiagram = 65535;

// One diagram: an MDI child showing its bitmap file, read anew at every paint.
class DiagramWindow final : public QMdiSubWindow {
 public:
  DiagramWindow(ComfortFrame& frame, std::filesystem::path file);
  const std::filesystem::path& file() const { return file_; }
  // Closes the window; its bitmap is deleted unless `keepFile`.
  void close_window(bool keepFile);
  // Save As: copies the bitmap under a name the user chooses.
  void save_as();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  ComfortFrame& frame_;
  std::filesystem::path file_;
  bool keepFile_ = false;
};

// Menu command numbers.
enum Command : int {
  kNewDiagram = 30078,
  kSaveAs = 30117,
  kExit = 30001,
  kCustomize = 30111,
  kOwnLevels = 30115,
  kOwnColors = 30068,
  kOwnGrays = 30110,
  kClose = 30097,
  kCloseAll = 30098,
  kCascade = 30047,
  kTileHorizontally = 30044,
  kTileVertically = 30046,
  kHelp = 30050,
  kAbout = 30015,
};

class ComfortFrame final : public QMainWindow {
 public:
  ComfortFrame();
  ~ComfortFrame() override;

  // The start-up on the program's arguments (argument 1 the case folder,
  // as the front end passes it: the folder followed by "Comfort"). Nothing
  // when the program runs on; otherwise the exit status (a message has
  // been shown). `postNewDiagram` false leaves the first New Diagram to
  // the caller.
  std::optional<int> start(const QStringList& arguments, bool postNewDiagram = true);

  Program& program() { return program_; }
  QMdiArea& mdi() { return *mdi_; }
  QAction* action(int command) const;
  // Runs a menu command as the menu does.
  void command(int id);
  std::vector<DiagramWindow*> diagram_windows() const;
  DiagramWindow* active_diagram() const;

  // New Diagram: the parameter dialog, then the calculation, the bitmap
  // and a window for it. The path of the new bitmap, or nothing.
  std::optional<std::filesystem::path> new_diagram();
  // A window for a bitmap file; false (with a message) when it cannot be shown.
  bool open_diagram_window(const std::filesystem::path& file, bool isNew);
  void update_window_menu();
  void cascade();
  void close_all(bool keepFiles);
  void diagram_closed(DiagramWindow* window);

  // The name a new diagram's bitmap gets at local time now (a later
  // diagram of the same second gets a numbered name, never replacing one).
  std::filesystem::path new_diagram_path() const;
  // The bitmap a new diagram is drawn into, written; false with a message.
  bool write_new_bitmap(const std::filesystem::path& file);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A move or size change of the frame is kept in frame_placement at once.
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void store_placement();
  void build_menus();
  void make_map_font();
  void tile(bool horizontally);
  bool write_settings_file(bool reportFailure);

  Program program_;
  QMdiArea* mdi_ = nullptr;
  std::map<int, QAction*> actions_;
  bool started_ = false;
};

}  // namespace pmvapp
