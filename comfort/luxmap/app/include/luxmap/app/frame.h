// luxmap's frame window: the start-up on a case folder with its checks, the
// six menus, the diagram windows (numbered 21..29, one per slot) in which
// diagrams are built, and the start and preview windows (number 20).
#pragma once

#include "luxmap/app/program.h"
#include "maps/bmp.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QStringList>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;

namespace luxapp {

class LuxFrame;

// A numbered text-and-graphics window: its drawing area is an image the
// program draws into; the window shows it.
class GraphicsWindow final : public QMdiSubWindow {
 public:
  GraphicsWindow(LuxFrame& frame, int number, int width, int height);
  int number() const { return number_; }
  maps::RgbImage& image() { return image_; }
  // Shows what has been drawn now (also while a build keeps the thread busy).
  void refresh();
  // A diagram window closes only through "Delete " or the end of the
  // program; its close box changes nothing.
  void close_for_good();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  LuxFrame& frame_;
  int number_;
  maps::RgbImage image_;
  QWidget* view_ = nullptr;
  bool mayClose_ = false;
};

// Menu items.
enum Menu : int { kExit = 1, kDelete, kSave, kNewDiagram, kWindow, kAbout, kSaveBitmap, kSaveTable, kCascade, kTile };

class LuxFrame final : public QMainWindow {
 public:
  LuxFrame();
  ~LuxFrame() override;

  // The start-up on the program's arguments (argument 1 the case folder).
  // Nothing when the program runs on; otherwise its exit status, after the
  // message. `firstDialog` false leaves the first parameter dialog to the caller.
  std::optional<int> start(const QStringList& arguments, bool firstDialog = true);

  Program& program() { return program_; }
  QMdiArea& mdi() { return *mdi_; }
  QAction* action(int item) const;
  bool finished() const { return exitStatus_.has_value(); }
  std::optional<int> exit_status() const { return exitStatus_; }
  // The start window's lines (start-up notes).
  const std::vector<std::string>& start_lines() const { return startLines_; }

  // "New diagram ": the parameter dialog until a diagram is to be built or
  // the dialog is left; then the build. True when a diagram was built.
  bool new_diagram();
  // The parameter dialog's loop; sets build_slot (0 when nothing is to be built).
  void new_diagram_dialog();
  // Builds the diagram of build_slot in its window.
  void build_diagram();
  void delete_diagram();
  // Save as a bitmap or a table: the dialog opens in the folder of the last
  // file saved, else in the user's home folder (never in the case folder,
  // which goes with the working case); a name in the case folder or below
  // it is refused with a message and nothing is saved.
  void save_bitmap();
  void save_table();
  void about();
  GraphicsWindow* diagram_window(int slot) const;
  GraphicsWindow* focused_diagram() const;
  std::vector<GraphicsWindow*> diagram_windows() const;

  // The end of the program (Exit, a fatal error, the first dialog left).
  void stop_program(int status);
  // The "Error Exit" box, then the end with status 1.
  int fatal_error(const std::string& message);
  void window_closed(GraphicsWindow* window);
  bool ending() const { return ending_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build_menus();
  void set_menus_enabled(bool on);
  void after_build_or_save();
  QString save_start() const;
  // True (after the message) when `name` lies in the case folder.
  bool refuse_case_folder(const QString& name);
  void note_startup_error(const std::string& text);
  void start_line(const std::string& text);
  std::optional<int> startup(const QStringList& arguments);

  Program program_;
  QMdiArea* mdi_ = nullptr;
  std::map<int, QAction*> actions_;
  GraphicsWindow* startWindow_ = nullptr;
  std::vector<std::string> startLines_;
  bool startupFailed_ = false;
  std::optional<int> exitStatus_;
  QString tableName_;  // the last chosen table file
  QString lastSaved_;  // the last bitmap or table saved, whose folder the next save proposes
  bool ending_ = false;
};

}  // namespace luxapp
