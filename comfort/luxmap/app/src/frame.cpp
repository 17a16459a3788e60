// luxmap's frame, its menus, the start-up and the diagram windows.
#include "luxmap/app/frame.h"

#include "luxmap/app/dialogs.h"
#include "luxmap/diagram.h"
#include "maps/canvas.h"
#include "maps/qt_canvas.h"
#include "maps/save_folder.h"

#include "foundation/dialogs.h"
#include "platform/textfile.h"
#include "platform/trim.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace luxapp {

namespace fs = std::filesystem;

namespace {

QString qtext(const std::string& t) { return QString::fromStdString(t); }

// The drawing area of a numbered window.
class ImageView final : public QWidget {
 public:
  // The view keeps a reference to the image, not a copy, so whatever is drawn into the window's
  // image shows at the next paint. The image must live as long as the view can still be painted.
  explicit ImageView(const maps::RgbImage& image) : image_(image) {
    setFixedSize(image.width, image.height);
    // The fixed-size image covers the whole widget, so Qt need not erase the background first.
    // That avoids flicker when the progress bar repaints often.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, maps::to_qimage(image_));
  }

 private:
  const maps::RgbImage& image_;
};

}  // namespace

// ---- Numbered windows ---------------------------------------------------------------------------------

GraphicsWindow::GraphicsWindow(LuxFrame& frame, int number, int width, int height)
    : frame_(frame), number_(number), image_(width, height, 0xFFFFFF) {
  // The number tells the kinds of window apart: 20 is the start window, and a diagram in slot s
  // gets 20 + s, so slot 3 is window 23. Other methods test for numbers above 20 to pick out
  // diagrams.
  setObjectName(QStringLiteral("window%1").arg(number));
  // Once a close is accepted Qt deletes the window, so a pointer kept elsewhere must be dropped at
  // that point.
  setAttribute(Qt::WA_DeleteOnClose);
  // No close box: a diagram goes through "Delete ", the start window with the start-up.
  setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
  view_ = new ImageView(image_);
  setWidget(view_);
}

void GraphicsWindow::refresh() {
  // repaint() paints at once, where update() would wait for the event loop. During a calculation
  // control does not return to that loop between progress steps, so the bar would otherwise stand
  // still.
  view_->repaint();
}

void GraphicsWindow::close_for_good() {
  // The flag must be set before close(), because closeEvent() runs inside that call and refuses a
  // diagram window without it.
  mayClose_ = true;
  close();
}

void GraphicsWindow::closeEvent(QCloseEvent* event) {
  // A diagram window closes only through close_for_good() or while the whole program is ending.
  // The start window, number 20, passes this test freely.
  if (number_ > 20 && !mayClose_ && !frame_.ending()) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
  // The frame is told only after the base class has accepted the event, so it does not forget a
  // window that stays open.
  if (event->isAccepted()) frame_.window_closed(this);
}

// ---- Frame -------------------------------------------------------------------------------------------------

LuxFrame::LuxFrame() {
  setObjectName(QStringLiteral("luxmap"));
  setWindowTitle(QStringLiteral("luxmap"));
  mdi_ = new QMdiArea(this);
  mdi_->setBackground(QBrush(QColor(192, 192, 192)));
  setCentralWidget(mdi_);
  setStatusBar(nullptr);
  program_.cell_font = maps::cell_font(8, 16);
  build_menus();
}

LuxFrame::~LuxFrame() = default;

QAction* LuxFrame::action(int item) const {
  // An unknown id gives a null pointer. find() is used because operator[] would insert an empty
  // entry.
  const auto it = actions_.find(item);
  return it == actions_.end() ? nullptr : it->second;
}

void LuxFrame::build_menus() {
  QMenuBar* bar = menuBar();
  // Adds an entry straight to the menu bar and files it under its id, so that it can later be
  // enabled or disabled through actions_.
  auto top = [&](int id, const QString& text) {
    QAction* a = bar->addAction(text);
    actions_[id] = a;
    return a;
  };
  connect(top(kExit, QStringLiteral("Exit ")), &QAction::triggered, this, [this] { close(); });
  connect(top(kDelete, QStringLiteral("Delete ")), &QAction::triggered, this, [this] { delete_diagram(); });
  QMenu* save = bar->addMenu(QStringLiteral("Save "));
  actions_[kSave] = save->menuAction();
  actions_[kSaveBitmap] = save->addAction(QStringLiteral("As &Bitmap"));
  actions_[kSaveTable] = save->addAction(QStringLiteral("As &Table"));
  connect(actions_[kSaveBitmap], &QAction::triggered, this, [this] { save_bitmap(); });
  connect(actions_[kSaveTable], &QAction::triggered, this, [this] { save_table(); });
  connect(top(kNewDiagram, QStringLiteral("New diagram ")), &QAction::triggered, this, [this] { new_diagram(); });
  QMenu* window = bar->addMenu(QStringLiteral("Window "));
  actions_[kWindow] = window->menuAction();
  actions_[kCascade] = window->addAction(QStringLiteral("Cascade"));
  actions_[kTile] = window->addAction(QStringLiteral("Tile"));
  connect(actions_[kCascade], &QAction::triggered, mdi_, &QMdiArea::cascadeSubWindows);
  connect(actions_[kTile], &QAction::triggered, mdi_, &QMdiArea::tileSubWindows);
  // The open child windows are listed below the two items.
  connect(window, &QMenu::aboutToShow, this, [this, window] {
    const auto items = window->actions();
    for (QAction* a : items)
      if (a != actions_[kCascade] && a != actions_[kTile]) window->removeAction(a), a->deleteLater();
    window->addSeparator();
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
      QAction* a = window->addAction(w->windowTitle());
      a->setCheckable(true);
      a->setChecked(w == mdi_->activeSubWindow());
      connect(a, &QAction::triggered, mdi_, [this, w] { mdi_->setActiveSubWindow(w); });
    }
  });
  connect(top(kAbout, QStringLiteral("About")), &QAction::triggered, this, [this] { about(); });
  // Menus stay disabled until a first build ends in after_build_or_save(). This call has to come
  // last, since it dereferences the entries filled in above.
  set_menus_enabled(false);
}

void LuxFrame::set_menus_enabled(bool on) {
  // Only the top-level entries are switched. Cascade, Tile and the two save items become
  // unreachable with their parent menu, so they need no handling of their own.
  for (int id : {kExit, kDelete, kSave, kNewDiagram, kWindow, kAbout}) actions_[id]->setEnabled(on);
}

void LuxFrame::after_build_or_save() {
  // Everything is enabled first and the exceptions are taken back afterwards. With a single
  // diagram Delete is off, so the last one cannot be removed; with kMaxDiagrams open, New diagram
  // is off because no slot is free.
  set_menus_enabled(true);
  if (program_.diagram_count == 1)
    actions_[kDelete]->setEnabled(false);
  else if (program_.diagram_count == lux::kMaxDiagrams)
    actions_[kNewDiagram]->setEnabled(false);
}

// ---- Start-up ---------------------------------------------------------------------------------------------

void LuxFrame::start_line(const std::string& text) {
  // The line is stored even when no start window exists, because startup() later builds its error
  // box from this list. The list size after the push is also the row to draw on, so the first line
  // lands on row 1.
  startLines_.push_back(text);
  if (!startWindow_) return;
  maps::QtTextPainter painter(program_.cell_font, 8, 16);
  maps::Canvas canvas(startWindow_->image(), painter);
  canvas.cell_text(static_cast<int>(startLines_.size()), 1, text);
  startWindow_->refresh();
}

void LuxFrame::note_startup_error(const std::string& text) {
  // Noting an error does not stop the start-up. The flag is read once all checks have run, and the
  // indented text joins the lines listed in the final box.
  startupFailed_ = true;
  start_line("   " + platform::trimRight(text, platform::kBlanksNuls));
}

int LuxFrame::fatal_error(const std::string& message) {
  Dialogs::MsgBox(qtext(platform::trimRight(message, platform::kBlanksNuls)), Dialogs::vbOKOnly + Dialogs::vbCritical, QStringLiteral("Error Exit"));
  // The box comes first, while the windows are still up; then everything is closed. The status 1
  // is returned so that startup() can pass it straight on with a return statement.
  stop_program(1);
  return 1;
}

void LuxFrame::stop_program(int status) {
  exitStatus_ = status;
  // ending_ must be set before the loop, otherwise the diagram windows would refuse to close.
  ending_ = true;
  for (QMdiSubWindow* w : mdi_->subWindowList()) w->close();
  hide();
  // exit() only ends an event loop that is already running. For a stop before that, start() hands
  // the status to its caller instead.
  if (QCoreApplication::instance()) QCoreApplication::exit(status);
}

std::optional<int> LuxFrame::start(const QStringList& arguments, bool firstDialog) {
  showMaximized();
  if (const auto status = startup(arguments)) return status;
  if (firstDialog) {
    new_diagram();
    // Cancelling the first dialog with no diagram open calls stop_program(), which records a
    // status. It is returned here so that the caller does not go on into the event loop.
    if (exitStatus_) return exitStatus_;
  }
  return std::nullopt;
}

std::optional<int> LuxFrame::startup(const QStringList& arguments) {
  // The window measures 640 by 480 pixels, which gives 30 text rows of 16 pixels and 80 columns of
  // 8, matching the cell size used in start_line().
  startWindow_ = new GraphicsWindow(*this, 20, 640, 30 * 16);
  startWindow_->setWindowTitle(QStringLiteral("Start of QMV_Daylight"));
  mdi_->addSubWindow(startWindow_);
  startWindow_->show();

  QString folder = arguments.isEmpty() ? QString() : arguments.first();
  if (folder.isEmpty()) {
    const QString chosen = Dialogs::seam().openFileName(QStringLiteral("Select Comfort file"), QDir::currentPath(),
                                                        QStringLiteral("Comfort Files (*.ggg)"));
    if (chosen.isEmpty()) return fatal_error("Name of Comfort file missing");
    folder = QFileInfo(chosen).absolutePath();
  }
  std::string caseText = folder.toStdString();
  // back() is valid because an empty folder was either replaced by the chosen file's folder or
  // ended the start-up above. A folder "/data/room" becomes "/data/room/", and one that already
  // ends in a slash is left alone.
  if (caseText.back() != '/') caseText += '/';
  program_.case_folder = caseText;
  // These two lines take indexes 0 and 1 of startLines_. The error box below starts at index 2 to
  // leave them out, so a further line added here would need that index changed too.
  start_line("");
  start_line(" Checking data - may take some time");

  lux::CaseNotes notes;
  lux::read_daylight_case(program_.case_folder / "comfort.ggg", program_.case_folder, program_.c, notes);
  if (!notes.fatal.empty()) return fatal_error(notes.fatal);
  for (const auto& n : notes.notes) note_startup_error(n);
  // The same notes object is passed to the date reader below. Without clearing it, the notes
  // already listed would be listed a second time.
  notes.notes.clear();

  const maps::RoomModel& room = program_.c.room;
  // A room without a plan of positive, finite extents has no layout.
  const bool plan = std::isfinite(room.room_length) && std::isfinite(room.room_width) && room.room_length > 0 &&
                    room.room_width > 0 && !room.surfaces.empty();
  if (plan) program_.layout = lux::compute_diagram_layout(room.room_length, room.room_width, room.map_rotated);
  // The test of plan comes first because the layout has not been computed without a valid plan,
  // and its height would mean nothing.
  if (!plan || program_.layout.map_height < 20) note_startup_error("Width/Length ratio of volume too small");

  // The remaining checks run whatever was found so far, so that every
  // problem is listed before the one exit.
  lux::read_daylight_dates(program_.case_folder / "comfort.ddd", program_.c, notes);
  if (!notes.fatal.empty()) return fatal_error(notes.fatal);
  for (const auto& n : notes.notes) note_startup_error(n);

  program_.parameter_file = program_.case_folder / lux::kParameterFileName;
  const lux::ParameterRead read =
      lux::read_daylight_parameters(program_.parameter_file, program_.params, program_.ranges, room.room_height,
                                    room.day_count, program_.c.day_page, program_.layout);
  if (!read.problem.empty()) return fatal_error(read.problem);
  for (const auto& n : read.problems) note_startup_error(n);
  // The grid is tried with the largest step, the one that the memory message in
  // new_diagram_dialog() treats as least demanding. If even that fails, no diagram could be built.
  // The -1 afterwards matches no step as a finished calculation, so the grid is laid out again for
  // the chosen step.
  if (!lux::allocate_lux_grid(program_.calc.grid, program_.ranges.step.maximum, program_.layout))
    note_startup_error("Insufficient free memory");
  program_.calc.allocated_step = -1;

  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = screen ? screen->size() : QSize(0, 0);
  const int depth = screen ? screen->depth() : 0;
  // The colour count is 2 to the power of the depth, capped at 256: depth 4 gives 16 and passes,
  // depth 1 gives 2 and fails. Without a screen, depth 0 gives 1 and the size is 0 by 0, so the
  // checks report it rather than crash. The cap also keeps the shift small for depths such as 32.
  const int colours = depth >= 8 ? 256 : 1 << std::max(depth, 0);
  if (colours < 16) note_startup_error("Screen has less then 16 colors");
  if (size.width() < program_.layout.window_width)
    note_startup_error("Screen has less then " + std::to_string(program_.layout.window_width) + " x-pixels");
  if (size.height() < program_.layout.window_height)
    note_startup_error("Screen has less then " + std::to_string(program_.layout.window_height) + " y-pixels");

  if (startupFailed_) {
    // Every problem found is listed in the box, as in the start window behind it.
    std::string message = "S O R R Y !\n";
    for (std::size_t k = 2; k < startLines_.size(); ++k) message += "\n" + startLines_[k];
    return fatal_error(message);
  }
  // Closing leads through closeEvent() to window_closed(), which clears the pointer already. From
  // here on start_line() would only store its text.
  startWindow_->close();
  startWindow_ = nullptr;
  lux::finish_layout(program_.layout);
  return std::nullopt;
}

// ---- New diagram --------------------------------------------------------------------------------------------

bool LuxFrame::new_diagram() {
  new_diagram_dialog();
  // Slot 0 means there is nothing to build: the dialog was cancelled or an equal diagram is
  // already open.
  if (program_.build_slot <= 0) return false;
  build_diagram();
  // The dialog picked a free slot, and build_diagram() records it only after drawing. Its in_use
  // flag therefore tells a finished build from one that gave up because the hour could not be
  // read.
  const bool built = program_.build_slot > 0 && program_.diagram_slots[static_cast<std::size_t>(program_.build_slot - 1)].in_use;
  program_.build_slot = 0;
  return built;
}

void LuxFrame::new_diagram_dialog() {
  Program& p = program_;
  p.build_slot = 0;
  // The loop shows the dialog again until a slot is set or a return leaves it. Running out of
  // memory puts the slot back to 0, so the user can enter a larger step.
  while (p.build_slot == 0) {
    int result;
    {
      ParameterDialog dialog(p, this);
      result = Dialogs::ShowModal(dialog);
    }
    if (result != QDialog::Accepted) {
      if (p.diagram_count == 0) stop_program(0);
      return;
    }
    std::string error;
    // A failed write is reported but does not hold up the diagram, since the parameters are
    // already in memory.
    if (!lux::write_daylight_parameters(p.parameter_file, p.params, &error))
      Dialogs::MsgBox(qtext(error), Dialogs::vbOKOnly + Dialogs::vbExclamation, QString());
    if (const auto colours = lux::scale_colours(p.params)) p.level_colors = *colours;
    int freeSlot = 0;
    // The scan goes on after the first free slot, because an equal diagram may sit in a later one.
    // With slots 1 and 3 in use, freeSlot becomes 2 and slot 3 is still compared.
    for (int s = 1; s <= lux::kMaxDiagrams; ++s) {
      const lux::DiagramSlot& slot = p.diagram_slots[static_cast<std::size_t>(s - 1)];
      if (!slot.in_use) {
        if (freeSlot == 0) freeSlot = s;
        continue;
      }
      if (lux::slot_equals(slot, p.params, p.level_colors)) {
        if (GraphicsWindow* w = diagram_window(s)) {
          mdi_->setActiveSubWindow(w);
          w->setFocus();
        }
        Dialogs::MsgBox(QStringLiteral("Equal focused diagram !"), Dialogs::vbOKOnly + Dialogs::vbExclamation,
                        QString());
        return;
      }
    }
    p.build_slot = freeSlot;
    if (p.build_slot > 0 && p.calc.allocated_step != p.params.step_pixels) {
      if (!lux::allocate_lux_grid(p.calc.grid, p.params.step_pixels, p.layout)) {
        p.build_slot = 0;
        p.calc.allocated_step = 0;
        Dialogs::MsgBox(QStringLiteral("Insufficient free memory.\nCalculation step must be increased !"),
                        Dialogs::vbOKOnly + Dialogs::vbExclamation, QStringLiteral("Sorry !"));
      } else {
        p.calc.allocated_step = -1;  // laid out anew: the next build calculates
      }
    }
  }
}

void LuxFrame::build_diagram() {
  Program& p = program_;
  const int n = p.build_slot;
  if (n < 1 || n > lux::kMaxDiagrams) return;
  const lux::DiagramLayout& m = p.layout;
  // The one extra pixel each way makes the coordinates 0 to window_width and 0 to window_height
  // all fall inside the image.
  auto* window = new GraphicsWindow(*this, 20 + n, m.window_width + 1, m.window_height + 1);
  window->setWindowTitle(qtext(lux::side_title(p.c, p.params.side)));
  mdi_->addSubWindow(window);
  // Each slot is shifted by two character widths and one character height, so that titles stay
  // visible. Slot 1 sits at the origin and slot 3 is moved by 4 widths and 2 heights.
  window->move(2 * (n - 1) * m.char_width, (n - 1) * m.char_height);
  window->show();
  set_menus_enabled(false);

  maps::QtTextPainter painter(p.cell_font, m.char_width, m.char_height);
  maps::Canvas canvas(window->image(), painter);
  // The calculated grid is shared by all diagrams. When it still fits the parameters, reading the
  // hour and calculating are skipped and only the drawing is done.
  if (lux::needs_calculation(p.calc, p.params)) {
    std::string error;
    const auto record = p.c.hours.read(comfort::comfort_record_number(p.params.day_index, p.params.hour_of_day), &error);
    if (!record) {
      // The comfort file holds no such hour: nothing is built.
      Dialogs::MsgBox(qtext("Error reading " + p.c.hours.path().string() + "\n" + error),
                      Dialogs::vbOKOnly + Dialogs::vbExclamation, QString());
      // The window was opened before the read, so it has to go again, and a plain close() would be
      // refused. The slot and the count have not been touched yet, so nothing else needs undoing.
      window->close_for_good();
      after_build_or_save();
      return;
    }
    p.calc.hour = *record;
    if (p.calc.grid.step != p.params.step_pixels) lux::allocate_lux_grid(p.calc.grid, p.params.step_pixels, m);
    lux::draw_progress_frame(m, canvas);
    window->refresh();
    int bar = 1;
    // The callback receives the finished fraction and draws only the stretch since the last call.
    // At a width of 600, a fraction of 0.25 draws from 1 to 150, and 0.5 then draws from 150 to
    // 300.
    lux::calculate_lux_grid(p.calc, p.c.room, p.params, m, [&](double fraction) {
      const int to = static_cast<int>(fraction * m.window_width);
      lux::draw_progress(m, canvas, bar, to);
      bar = to;
      window->refresh();
    });
  }
  // This runs on both paths, so a reused grid also gets the factors of the current parameters
  // before the maximum and the levels are derived from it.
  lux::set_factors(p.calc, p.params);
  lux::DiagramInputs in;
  in.c = &p.c;
  in.layout = &m;
  in.p = &p.params;
  in.calc = &p.calc;
  in.colours = p.level_colors;
  in.levels = lux::level_values(p.params, lux::diagram_maximum(p.calc, p.params.side));
  lux::draw_diagram(in, canvas);
  window->refresh();
  // Slot and count are updated only once the diagram is drawn, and before after_build_or_save(),
  // which sets the menus from the new count.
  lux::record_slot(p.diagram_slots[static_cast<std::size_t>(n - 1)], p.params, p.level_colors);
  ++p.diagram_count;
  after_build_or_save();
  if (p.diagram_count == lux::kMaxDiagrams)
    Dialogs::MsgBox(QStringLiteral("Allowed number of diagram now created.\n\nNo more can be created before any is deleted!"),
                    Dialogs::vbOKOnly + Dialogs::vbExclamation, QString());
}

// ---- Windows --------------------------------------------------------------------------------------------------

GraphicsWindow* LuxFrame::diagram_window(int slot) const {
  for (GraphicsWindow* w : diagram_windows())
    if (w->number() == 20 + slot) return w;
  return nullptr;
}

std::vector<GraphicsWindow*> LuxFrame::diagram_windows() const {
  std::vector<GraphicsWindow*> out;
  for (QMdiSubWindow* w : mdi_->subWindowList())
    if (auto* g = dynamic_cast<GraphicsWindow*>(w); g && g->number() > 20) out.push_back(g);
  return out;
}

GraphicsWindow* LuxFrame::focused_diagram() const {
  auto* g = dynamic_cast<GraphicsWindow*>(mdi_->activeSubWindow());
  return g && g->number() > 20 ? g : nullptr;
}

void LuxFrame::window_closed(GraphicsWindow* window) {
  // Dropping the pointer keeps start_line() from drawing into a deleted window.
  if (window == startWindow_) startWindow_ = nullptr;
}

void LuxFrame::delete_diagram() {
  if (Dialogs::MsgBox(QStringLiteral("Want to delete focused diagram ?"),
                      Dialogs::vbYesNo + Dialogs::vbQuestion + Dialogs::vbDefaultButton2, QString()) != Dialogs::vbYes)
    return;
  GraphicsWindow* w = focused_diagram();
  if (!w) return;  // no diagram window has the focus: nothing to delete
  // Window numbers start at 21 for slot 1 while the array starts at 0, so window 23 frees index 2.
  // The slot and count are released before the close, and w must not be used after it.
  program_.diagram_slots[static_cast<std::size_t>(w->number() - 21)].in_use = false;
  --program_.diagram_count;
  w->close_for_good();
  // A slot has just become free, so a new diagram is possible again. If one diagram is left,
  // Delete goes off, as in after_build_or_save().
  actions_[kNewDiagram]->setEnabled(true);
  if (program_.diagram_count == 1) actions_[kDelete]->setEnabled(false);
}

QString LuxFrame::save_start() const {
  return qtext(maps::save_dialog_start(lastSaved_.toStdString(), program_.case_folder).string());
}

bool LuxFrame::refuse_case_folder(const QString& name) {
  // True means the name was refused and the user has been told, so callers just stop without a
  // message of their own.
  if (!maps::is_within_folder(name.toStdString(), program_.case_folder)) return false;
  Dialogs::MsgBox(QStringLiteral("The directory '") + qtext(program_.case_folder.string()) +
                      QStringLiteral("'\nbelongs to the case and is emptied with it: save the file outside it."),
                  Dialogs::vbOKOnly + Dialogs::vbExclamation, QStringLiteral("Error !"));
  return true;
}

void LuxFrame::save_bitmap() {
  GraphicsWindow* w = focused_diagram();
  if (!w) return;
  QString name = Dialogs::seam().saveFileName(QStringLiteral("Save As"), save_start(),
                                              QStringLiteral("Bitmap Files (*.bmp)"));
  if (name.isEmpty()) return;
  // The ending is added only when the name has none: "plan" becomes "plan.bmp", while "plan.txt"
  // is kept. This comes before the folder check, so the final name is the one tested.
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".bmp");
  if (refuse_case_folder(name)) return;
  std::string error;
  if (!maps::write_bmp24_file(name.toStdString(), w->image(), &error, maps::BmpRows::PadRows))
    Dialogs::MsgBox(qtext(error), Dialogs::vbOKOnly + Dialogs::vbExclamation, QString());
  else
    lastSaved_ = name;
}

void LuxFrame::save_table() {
  // The nested conditions below replace early returns, so that every outcome, cancelling included,
  // reaches after_build_or_save() and the menus come back.
  set_menus_enabled(false);
  const QString start = tableName_.isEmpty() ? save_start() : tableName_;
  QString name =
      Dialogs::seam().saveFileName(QStringLiteral("Select file"), start, QStringLiteral("Lux Tables (*.lux)"));
  if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".lux");
  if (!name.isEmpty() && !refuse_case_folder(name)) {
    // The name is kept as the next suggestion even if the user then declines to overwrite.
    // lastSaved_, in contrast, changes only after a successful write.
    tableName_ = name;
    const bool exists = QFileInfo::exists(name);
    if (!exists || Dialogs::MsgBox(QStringLiteral("Want to overwrite the old file?"),
                                   Dialogs::vbYesNo + Dialogs::vbQuestion + Dialogs::vbDefaultButton2,
                                   QString()) == Dialogs::vbYes) {
      Program& p = program_;
      if (p.calc.grid.values.empty() || p.calc.computed_level_dm < 0) {
        Dialogs::MsgBox(QStringLiteral("There is no calculated diagram to save."),
                        Dialogs::vbOKOnly + Dialogs::vbExclamation, QString());
      } else {
        // The table is made from the shared calculation and the current parameters, not from a
        // window's image. Colours and levels are left unset here, as they are only filled in for
        // drawing.
        lux::DiagramInputs in;
        in.c = &p.c;
        in.layout = &p.layout;
        in.p = &p.params;
        in.calc = &p.calc;
        std::string error;
        if (!platform::writeFileAtomic(name.toStdString(), lux::lux_table_text(in), &error))
          Dialogs::MsgBox(qtext(error), Dialogs::vbOKOnly + Dialogs::vbExclamation, QString());
        else
          lastSaved_ = name;
      }
    }
  }
  after_build_or_save();
}

void LuxFrame::about() {
  Dialogs::MsgBox(QStringLiteral("QMV_Daylight\nDaylight diagrams of a room from the case's comfort files."),
                  Dialogs::vbOKOnly + Dialogs::vbInformation, QStringLiteral("About"));
}

void LuxFrame::closeEvent(QCloseEvent* event) {
  // A status set earlier by stop_program() is kept; a plain close by the user counts as 0. ending_
  // is raised before the base class handles the event, so that diagram windows no longer refuse to
  // close.
  if (!exitStatus_) exitStatus_ = 0;
  ending_ = true;
  QMainWindow::closeEvent(event);
}

}  // namespace luxapp
