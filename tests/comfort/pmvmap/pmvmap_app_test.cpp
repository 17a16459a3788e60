// pmvmap's windows and dialogs on the offscreen platform, every box answered
// from the script: start-up, New Diagram with its bitmap, the menu graying,
// Save As, Close, Cascade, the exit, and the scale and Customize dialogs.
#include "pmvmap/app/dialogs.h"
#include "pmvmap/app/frame.h"

#include "box_case.h"
#include "maps/save_folder.h"
#include "layout_check.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace pmvapp;

// A missing folder gives an empty list instead of an exception, so a test can ask after the folder
// itself is gone. Directory iteration has no fixed order, hence the sort. Entries are not filtered
// by extension, so a sub-folder or a foreign file counts as well.
std::vector<std::string> bitmapsIn(const fs::path& folder) {
  std::vector<std::string> out;
  if (!fs::is_directory(folder)) return out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Saves a picture of the dialog in the build folder and checks that every
// caption shows whole and no control covers another.
void picture(QDialog& d, const char* file) {
  // grab() renders the dialog into a pixmap by itself, so no real screen is needed. The file name
  // serves twice: as the picture's name under the build folder and as the label handed to the
  // layout check.
  EXPECT_TRUE(d.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / file).string())));
  corvane::test::ExpectSoundLayout(d, file);
}

// Gives each test its own case on disk and a script of answers. Answers are queued before the call
// that opens the box, because a modal dialog holds that call until it ends; the queued handler
// runs meanwhile and has to end the dialog itself, by a button or by close().
class Pmvmap : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    // The case sits one level below the temporary directory, which leaves room beside it for
    // folders outside the case, such as "out" in the save test.
    folder_ = dir_.path() / "case";
    boxcase::write_case(folder_, boxcase::roomWithWindow(), 2, boxcase::uniform(7, 22.0));
  }
  // The argument is the folder joined with the bare stem "Comfort", not the folder alone. The case
  // files carry the same stem with an extension, for example Comfort.GGG and Comfort.DDD.
  QStringList arguments() const { return {QString::fromStdString((folder_ / "Comfort").string())}; }
  fs::path plots() const { return folder_ / "ComfortPlots"; }

  // Starts a frame on the case without the posted first New Diagram.
  std::unique_ptr<ComfortFrame> started() {
    auto frame = std::make_unique<ComfortFrame>();
    // Passing false keeps start() from posting New Diagram, which would open a dialog that no
    // handler was queued for. A status that tests false means the program is running; a failed
    // start-up returns 1.
    const auto status = frame->start(arguments(), false);
    EXPECT_FALSE(status) << "start-up failed";
    return frame;
  }
  // The next DiagramDlg: `edit` changes it, then Show is pressed.
  void showDiagram(std::function<void(DiagramDialog&)> edit = {}) {
    // The handler runs after showDiagram has returned, so `edit` is captured by copy. The cast
    // depends on the name: a dialog announced as "DiagramDlg" must be a DiagramDialog. Without an
    // `edit`, Show is pressed on the settings as they stand.
    script().onModal("DiagramDlg", [edit](QDialog& d) {
      auto& dialog = static_cast<DiagramDialog&>(d);
      if (edit) edit(dialog);
      control<QPushButton>(dialog, 1)->click();
    });
  }
  // Closes a frame as the close box does, answering nothing.
  static void closeFrame(std::unique_ptr<ComfortFrame>& frame) {
    // close() goes first because it runs the exit: it can raise the quit question and it settles
    // what happens to the bitmaps. The pointer comes in by reference and is left null, so a test
    // can put a second start into the same variable.
    frame->close();
    frame.reset();
  }

  testenv::TempDir dir_;
  fs::path folder_;
};

// Every row takes an intact case, spoils one thing, and expects one message box and status 1 from
// start().
TEST_F(Pmvmap, StartUpFailuresShowTheirMessageAndEndWithAStatus) {
  struct Case {
    // The name is also the row's folder name under the temporary directory, so two rows must not
    // share one.
    const char* name;
    std::function<void(const fs::path&)> damage;
    QStringList arguments;  // empty: the case's
    const char* message;
  };
  const std::vector<Case> cases{
      {"no argument", {}, {QString()}, "No argument found at program start\nShould be <Case path>Comfort"},
      {"no ggg", [](const fs::path& f) { fs::remove(f / "Comfort.GGG"); }, {}, "Cannot find the file "},
      {"no ddd", [](const fs::path& f) { fs::remove(f / "Comfort.DDD"); }, {},
       "Comfort.ddd\nQMV_Comfort cannot start witout this file."},
      {"bad case", [](const fs::path& f) {
         // Index 2 is the third surface; the messages count from 1, which is why the absorptivity
         // row below expects "surface 3" for the same index.
         auto s = boxcase::roomWithWindow();
         s[2].emissivity = 0;
         testenv::writeRaw(f / "Comfort.GGG", boxcase::ggg_text(s, 2));
       }, {}, "Illegal surface emmissivity in "},
      // The map of such a case had no finite levels, and no message.
      {"absorptivity 1e10", [](const fs::path& f) {
         auto s = boxcase::roomWithWindow();
         s[2].absorptivity = 1e10;
         testenv::writeRaw(f / "Comfort.GGG", boxcase::ggg_text(s, 2));
       }, {}, "the absorptivity of surface 3 is 1e+10; it must be above 0 and at most 1"},
  };
  for (const Case& c : cases) {
    const fs::path folder = dir_.path() / c.name;
    // A fresh case per row keeps the damage of one row out of the next.
    boxcase::write_case(folder, boxcase::roomWithWindow(), 2, boxcase::uniform(7, 22.0));
    if (c.damage) c.damage(folder);
    // The expected text need only be part of the message: "Cannot find the file " stops before the
    // path, and the save test recognises its replace question by "already exists" alone.
    script().answerMessage(Dialogs::vbOK, QString::fromLatin1(c.message));
    ComfortFrame frame;
    // An empty list stands for the row's own case path. The "no argument" row therefore holds a
    // list with one empty string: that list is not empty, so it is passed on and start() sees a
    // blank argument.
    const QStringList args =
        c.arguments.isEmpty() ? QStringList{QString::fromStdString((folder / "Comfort").string())} : c.arguments;
    EXPECT_EQ(frame.start(args, false), 1) << c.name;
  }
}

TEST_F(Pmvmap, ADamagedSettingsFileIsRewrittenOnlyWhenTheUserSaysYes) {
  fs::create_directories(folder_);
  // Five records ended by CR LF. The fifth, " 1 2 x 4", has a letter where a number belongs, and
  // that record and token are what the first message names.
  const std::string damaged = "This file is created by the Comfort program.\r\nx\r\nQMV_Comfort Version 2012-10-19\r\n"
                              "/a\r\n 1 2 x 4\r\n";
  // The spelling differs from the usual "Comfort.ini" on purpose: the program has to find the file
  // whatever its case and write back to that same file.
  testenv::writeRaw(folder_ / "comfort.INI", damaged);
  script().answerMessage(Dialogs::vbNo, "record 5: 'x' is not an integer");
  {
    // The frame lives in its own block, so it is destroyed before the file is read back; anything
    // written during its destruction would show in the comparison.
    ComfortFrame frame;
    EXPECT_EQ(frame.start(arguments(), false), 1);
  }
  EXPECT_EQ(testenv::readRaw(folder_ / "comfort.INI"), damaged) << "No leaves the file as it was";
  script().answerMessage(Dialogs::vbYes, "The version of the QMV_Comfort program is not compatible");
  auto frame = started();
  // The check needs a file system that tells names apart by case; elsewhere both spellings name
  // one file.
  EXPECT_FALSE(fs::exists(folder_ / "Comfort.ini")) << "the file found is rewritten, no twin made";
  const std::string rewritten = testenv::readRaw(folder_ / "comfort.INI");
  EXPECT_EQ(rewritten.substr(0, 44), "This file is created by the Comfort program.");
  // The damaged text has no such row, so finding it shows that the settings were written out in
  // full and not just patched at the bad record.
  EXPECT_NE(rewritten.find(" 7 1600 -160 1000 100 40 1000\r\n"), std::string::npos);
  closeFrame(frame);
}

TEST_F(Pmvmap, FirstRunMakesTheSettingsThePlotsFolderAndADiagram) {
  ComfortFrame frame;
  // Queued before start() because the posted New Diagram opens as soon as events are processed.
  showDiagram([](DiagramDialog& d) {
    control<QRadioButton>(d, 1007)->click();  // PMV
    control<QScrollBar>(d, 1021)->setValue(40);
  });
  ASSERT_FALSE(frame.start(arguments()));  // posts New Diagram
  EXPECT_TRUE(fs::exists(folder_ / "Comfort.ini"));
  EXPECT_TRUE(fs::is_directory(plots()));
  EXPECT_EQ(frame.windowTitle().toStdString(), "QMV_Comfort  " + folder_.string());
  // Still 0: start() has merely posted the command, and the dialog comes up in processEvents()
  // below.
  EXPECT_EQ(frame.program().open_diagram_count, 0);
  QCoreApplication::processEvents();
  ASSERT_EQ(frame.program().open_diagram_count, 1);
  const auto files = bitmapsIn(plots());
  ASSERT_EQ(files.size(), 1u);
  // The name carries the time of making, so its length is compared with a sample name and not its
  // text.
  EXPECT_EQ(files[0].size(), std::string("2012-10-19_08-54-14.bmp").size());
  // Button 1007 is stored as kind 8. Control numbers and kinds are separate numberings, joined by
  // kind_of_button().
  EXPECT_EQ(frame.program().settings.diagram.diagram_kind, 8);

  // The stored map read by Qt's own reader: its size, and the plan in the
  // colour of PMV -0.75's level.
  QImageReader reader(QString::fromStdString((plots() / files[0]).string()));
  EXPECT_EQ(reader.format(), "bmp");
  const QImage image = reader.read();
  ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
  const pmv::MapLayout& m = frame.program().layout;
  // The bitmap's width is rounded up to a multiple of 4: a W of 801 gives 804, while 800 stays
  // 800.
  EXPECT_EQ(image.width(), (m.W + 3) / 4 * 4);
  EXPECT_EQ(image.height(), m.H);
  const pmv::ScaleLevels& levels = frame.program().levels;
  // Levels count from 1 and the colour table from 0, hence the level - 1 in the lookup that
  // follows.
  const int level = pmv::level_of(-0.75, levels.minimum[pmv::kPmvGroup], levels.step[pmv::kPmvGroup]);
  const QColor expected = to_qcolor(pmv::kDefaultColorScale[static_cast<std::size_t>(level - 1)]);
  // The case is uniform, so one colour must fill the whole plan. X0 and Y0 shift plan coordinates
  // into the image, the margin of 5 pixels stays off the plan's edge, and the strides of 37 and 23
  // take a sample instead of testing each pixel.
  for (int i = 5; i < m.PW - 5; i += 37)
    for (int j = 5; j < m.PH - 5; j += 23)
      ASSERT_EQ(image.pixelColor(m.X0 + i, m.Y0 + j), expected) << i << " " << j;
  frame.close();
}

TEST_F(Pmvmap, WindowCommandsAreUsableExactlyWhenThereIsAWindowToActOn) {
  auto frame = started();
  auto enabled = [&](int id) { return frame->action(id)->isEnabled(); };
  // These six commands are checked together in three states: no window, one or two windows, and
  // none again after Close All.
  const int all[] = {kSaveAs, kClose, kCloseAll, kCascade, kTileHorizontally, kTileVertically};
  for (int id : all) EXPECT_FALSE(enabled(id)) << id;
  showDiagram();
  ASSERT_TRUE(frame->new_diagram());
  for (int id : all) EXPECT_TRUE(enabled(id)) << id;
  // A different kind is chosen because Show with unchanged settings is refused while a diagram is
  // open.
  showDiagram([](DiagramDialog& d) { control<QRadioButton>(d, 1008)->click(); });
  ASSERT_TRUE(frame->new_diagram());
  EXPECT_EQ(frame->program().open_diagram_count, 2);
  EXPECT_EQ(bitmapsIn(plots()).size(), 2u) << "two diagrams of the same second get two files";
  for (int id : all) EXPECT_TRUE(enabled(id)) << id;
  frame->command(kCloseAll);
  // The windows are closed through the event loop, so pending events are handled before the count
  // and the folder are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(frame->program().open_diagram_count, 0);
  EXPECT_TRUE(bitmapsIn(plots()).empty()) << "Close All deletes the bitmaps";
  for (int id : all) EXPECT_FALSE(enabled(id)) << id;
  closeFrame(frame);
}

TEST_F(Pmvmap, ShowWithoutChangesWhileADiagramIsOpenMakesNoNewDiagram) {
  auto frame = started();
  // With no diagram open, Show is accepted although nothing was changed; the refusal tested next
  // needs this first window.
  showDiagram();
  ASSERT_TRUE(frame->new_diagram());
  // Nothing changed: the note, the dialog stays; then the close box.
  script().onModal("DiagramDlg", [](QDialog& d) {
    control<QScrollBar>(d, 1067)->setValue(50);  // the spacing of hidden grids is no change
    control<QPushButton>(d, 1)->click();
    // The result is still 0 after Show, meaning the dialog was not accepted and stays open for the
    // close box.
    EXPECT_FALSE(d.result());
    d.close();
  });
  script().answerMessage(Dialogs::vbOK, "Nothing changed, thus no new diagram.");
  EXPECT_FALSE(frame->new_diagram());
  // The handler had set 50. Closing puts back the 100 that was there when the dialog opened, even
  // for a field that does not count as a change.
  EXPECT_EQ(frame->program().settings.diagram.grid_spacing, 100) << "the close box restores";
  // The colour scale alone is a change.
  showDiagram([](DiagramDialog& d) { control<QSpinBox>(d, 1084)->setValue(2); });
  // Scale 2 is the default gray scale, which the palette check confirms. No other field was
  // touched, so this change by itself must get past the refusal.
  EXPECT_TRUE(frame->new_diagram());
  EXPECT_EQ(frame->program().level_palette, pmv::kDefaultGrayScale);
  EXPECT_EQ(frame->program().open_diagram_count, 2);
  closeFrame(frame);
}

TEST_F(Pmvmap, DiagramDialogControls) {
  auto frame = started();
  Program& p = frame->program();
  EXPECT_TRUE(p.comfort_case.room.map_rotated);
  // The first buttons mean different kinds depending on whether the map is rotated: 1003 gives 5
  // on a rotated map and 1 otherwise. The loop then checks that button_of_kind() undoes
  // kind_of_button() for all nine buttons both ways.
  EXPECT_EQ(DiagramDialog::kind_of_button(1001, true), 1);
  EXPECT_EQ(DiagramDialog::kind_of_button(1003, true), 5);
  EXPECT_EQ(DiagramDialog::kind_of_button(1001, false), 2);
  EXPECT_EQ(DiagramDialog::kind_of_button(1003, false), 1);
  for (int b = 1000; b <= 1008; ++b)
    for (bool r : {true, false}) EXPECT_EQ(DiagramDialog::button_of_kind(DiagramDialog::kind_of_button(b, r), r), b);
  p.settings.diagram.day = 9;  // kept from a longer case
  // Kind 0 belongs to no button. The dialog opens with 1006 checked, and after it closes the
  // stored kind is 7: closing restores the values as corrected on opening, not the ones set here.
  p.settings.diagram.diagram_kind = 0;
  script().onModal("DiagramDlg", [&](QDialog& d) {
    auto& dialog = static_cast<DiagramDialog&>(d);
    EXPECT_EQ(p.settings.diagram.day, 2) << "brought into the case's two days";
    control<QScrollBar>(d, 1020)->setValue(1);
    EXPECT_TRUE(control<QRadioButton>(d, 1006)->isChecked());
    EXPECT_EQ(control<QLabel>(d, 1025)->text(), "Date: June 1");
    EXPECT_EQ(control<QLabel>(d, 1051)->text(), "Clothing: 1.0");
    EXPECT_EQ(control<QLabel>(d, 1050)->text(), "Absorptivity: 70 %");
    // Lengths are stored in centimetres and shown in metres: the level of 100 reads "1.00 m", and
    // so does the grid spacing of 100.
    EXPECT_EQ(control<QLabel>(d, 1028)->text(), "1.00 m");
    EXPECT_EQ(control<QLabel>(d, 1038)->text(), "each 1.00 m");
    EXPECT_EQ(control<QLabel>(d, 1085)->text(), "Default Color");
    EXPECT_FALSE(control<QScrollBar>(d, 1067)->isEnabled());
    control<QCheckBox>(d, 1030)->click();
    EXPECT_TRUE(control<QScrollBar>(d, 1067)->isEnabled());
    // The level stops 10 cm below the ceiling; the step at a fifth of the plan.
    auto* level = control<QScrollBar>(d, 1024);
    // 260 is a room height of 270 cm less the 10 cm.
    EXPECT_EQ(level->maximum(), 260);
    level->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(p.settings.diagram.level, 101) << "a page is one unit";
    level->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(p.settings.diagram.level, 101) << "the jump to an end changes nothing";
    control<QScrollBar>(d, 1021)->setValue(50);
    // The label turns pixels into metres with the layout's mpp, so the expected text is computed
    // from the same layout and rounded to three decimals.
    EXPECT_EQ(control<QLabel>(d, 1056)->text(),
              QStringLiteral("50 pixels\n(") + QString::number(50 * p.layout.mpp, 'f', 3) + " m)");
    auto* scale = control<QSpinBox>(d, 1084);
    // The scales run from 1 to 4, so one step up from 4 lands on 1.
    scale->setValue(4);
    scale->stepUp();
    EXPECT_EQ(scale->value(), 1) << "wraps";
    control<QRadioButton>(d, 1003)->click();
    EXPECT_EQ(p.settings.diagram.diagram_kind, 5);
    EXPECT_EQ(dialog.value_text(2), "Clothing: 1.0");
    picture(d, "pmvmap_diagram_dialog.png");
    d.close();
  });
  EXPECT_FALSE(frame->new_diagram());
  EXPECT_EQ(p.settings.diagram.diagram_kind, 7) << "the close box restores every field";
  EXPECT_EQ(p.settings.diagram.level, 100);
  EXPECT_FALSE(p.settings.diagram.show_grids);
  // A whole-number division: a plan whose shorter side is 437 pixels allows a step of 87. The 50
  // set in the handler is undone as well, which is why the opening value is expected here.
  EXPECT_EQ(p.settings.diagram.calculation_step, std::min(p.layout.PW, p.layout.PH) / 5) << "100 lowered when read";
  closeFrame(frame);
}

TEST_F(Pmvmap, SaveAsCopiesTheBitmapButNeverIntoTheCaseFolder) {
  auto frame = started();
  showDiagram();
  const auto made = frame->new_diagram();
  ASSERT_TRUE(made);
  // The stored file's bytes are the reference for each copy saved below.
  const std::string bitmap = testenv::readRaw(*made);
  fs::create_directories(dir_.path() / "out");
  fs::create_directories(plots() / "sub");
  auto upper = plots().string();
  // 12 is the length of "ComfortPlots". The respelled path must still be recognised as the plots
  // folder, so the comparison cannot be a plain match of characters.
  upper.replace(upper.find("ComfortPlots"), 12, "COMFORTPLOTS");
  // Cancel, the plots folder in another spelling, a missing folder: nothing saved.
  script().answerSaveFile("");
  script().answerSaveFile(QString::fromStdString(upper + "/copy.bmp"));
  script().answerMessage(Dialogs::vbOK, "is reserved and cannot be used when saving diagrams.");
  script().answerSaveFile(QString::fromStdString((dir_.path() / "none" / "copy.bmp").string()));
  script().answerMessage(Dialogs::vbOK, "The diagram could not be saved");
  // Three saves use up the queue in order: the empty answer is a cancel and shows no message,
  // while the second and third paths each bring one message. After all three the save path must
  // still be the default.
  for (int i = 0; i < 3; ++i) frame->command(kSaveAs);
  EXPECT_EQ(frame->program().settings.save_path, pmv::default_save_path());
  // A sub-folder of the plots folder, or the case folder itself: the case
  // goes with its folder, and the diagram with it.
  for (const fs::path& inCase : {plots() / "sub" / "kept.bmp", folder_ / "kept.bmp"}) {
    script().answerSaveFile(QString::fromStdString(inCase.string()));
    script().answerMessage(Dialogs::vbOK, "belongs to the case and is emptied with it");
    frame->command(kSaveAs);
    EXPECT_FALSE(fs::exists(inCase)) << inCase;
  }
  // Walks the shown boxes from the newest back to the latest save dialog. Its `folder` holds a
  // full proposed path, so parent_path() drops the file name. With no such box the result is an
  // empty path.
  const auto lastFolder = [this] {
    for (auto box = script().shown().rbegin(); box != script().shown().rend(); ++box)
      if (box->kind == Dialogs::BoxKind::SaveFile) return fs::path(box->folder.toStdString()).parent_path();
    return fs::path();
  };
  // The last two answers lay inside the case. Neither may become the folder offered next time.
  EXPECT_FALSE(maps::is_within_folder(lastFolder(), folder_)) << "never proposed: " << lastFolder();
  // Without extension: saved as .bmp.
  script().answerSaveFile(QString::fromStdString((dir_.path() / "out" / "kept").string()));
  frame->command(kSaveAs);
  EXPECT_EQ(testenv::readRaw(dir_.path() / "out" / "kept.bmp"), bitmap);
  // An existing file: No keeps it, Yes replaces it.
  const fs::path target = dir_.path() / "out" / "map.bmp";
  testenv::writeRaw(target, "old");
  script().answerSaveFile(QString::fromStdString(target.string()));
  script().answerMessage(Dialogs::vbNo, "map.bmp already exists.\nDo you want to replace it?");
  frame->command(kSaveAs);
  EXPECT_EQ(testenv::readRaw(target), "old");
  // Declining to replace map.bmp is not a save, so the path remembered is still that of kept.bmp.
  EXPECT_EQ(frame->program().settings.save_path, (dir_.path() / "out" / "kept.bmp").string());
  EXPECT_EQ(lastFolder(), dir_.path() / "out") << "the folder last saved to";
  script().answerSaveFile(QString::fromStdString(target.string()));
  script().answerMessage(Dialogs::vbYes, "already exists");
  frame->command(kSaveAs);
  EXPECT_EQ(testenv::readRaw(target), bitmap);
  EXPECT_EQ(frame->program().settings.save_path, target.string());
  closeFrame(frame);
}

TEST_F(Pmvmap, AFailedBitmapWriteIsReportedAndOpensNoWindow) {
  auto frame = started();
  // Removed after start-up, because start-up makes the folder; the write of the bitmap then has
  // nowhere to go.
  fs::remove_all(plots());
  showDiagram();
  script().answerMessage(Dialogs::vbOK, "The diagram could not be stored");
  EXPECT_FALSE(frame->new_diagram());
  EXPECT_EQ(frame->program().open_diagram_count, 0);
  closeFrame(frame);
}

TEST_F(Pmvmap, CloseDeletesCascadeKeepsAndTheWorkspaceComesBack) {
  auto frame = started();
  // Three different kinds, so that none of them is refused as unchanged while the earlier windows
  // are open.
  for (int kind : {1007, 1008, 1006}) {
    showDiagram([kind](DiagramDialog& d) { control<QRadioButton>(d, kind)->click(); });
    ASSERT_TRUE(frame->new_diagram());
  }
  EXPECT_EQ(bitmapsIn(plots()).size(), 3u);
  frame->command(kCascade);
  QCoreApplication::processEvents();
  EXPECT_EQ(frame->program().open_diagram_count, 3);
  EXPECT_EQ(bitmapsIn(plots()).size(), 3u) << "Cascade keeps every bitmap";
  // Cascade shifts each window by one title bar height both ways: window 0 sits at the origin and
  // window 2 at twice that height.
  const int c = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const auto windows = frame->diagram_windows();
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(windows[0]->pos(), QPoint(0, 0));
  EXPECT_EQ(windows[2]->pos(), QPoint(2 * c, 2 * c));
  // Close acts on the active window, so the test chooses which one that is.
  frame->mdi().setActiveSubWindow(windows[1]);
  frame->command(kClose);
  QCoreApplication::processEvents();
  EXPECT_EQ(bitmapsIn(plots()).size(), 2u) << "Close deletes the active diagram's bitmap";
  frame->command(kTileVertically);
  // Exit with the workspace kept: both files stay and come back.
  closeFrame(frame);
  EXPECT_EQ(bitmapsIn(plots()).size(), 2u);
  frame = started();
  EXPECT_EQ(frame->program().open_diagram_count, 2);
  // The windows were tiled before the exit, so equal sizes show that their placement came back and
  // not just their bitmaps.
  EXPECT_EQ(frame->diagram_windows()[0]->size(),
            frame->diagram_windows()[1]->size());
  // Exit without keeping it: the bitmaps and the folder go.
  frame->program().settings.restore_workspace = false;
  closeFrame(frame);
  EXPECT_FALSE(fs::exists(plots()));
  // Both flags, asking before exit and keeping the workspace, are false now, and each is written
  // as F.
  const auto ini = testenv::readRaw(folder_ / "Comfort.ini");
  EXPECT_NE(ini.find("\r\n F F\r\n"), std::string::npos) << "the flags are written at exit";
}

TEST_F(Pmvmap, AskingBeforeExit) {
  auto frame = started();
  frame->program().settings.alert_before_exit = true;
  script().answerMessage(Dialogs::vbNo, "Want to Quit Comfort?");
  // Answering No makes close() return false and leaves the frame alive, so the same frame can be
  // asked again with Yes.
  EXPECT_FALSE(frame->close());
  script().answerMessage(Dialogs::vbYes, "Want to Quit Comfort?");
  EXPECT_TRUE(frame->close());
}

TEST_F(Pmvmap, OwnLevelDialog) {
  auto frame = started();
  Program& p = frame->program();
  auto& s = p.settings.scales;
  // Starting values picked for the steps below. They are hundredths: 9860 goes up by a page to
  // 9900, which the label shows as 99.00. The first minimum, -3000, must come out unchanged
  // although 1043 is stepped down.
  s.own_scale_minimum = {-3000, -160, 9860};
  script().onModal("OwnLevelDlg", [](QDialog& d) {
    control<QScrollBar>(d, 1043)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    control<QScrollBar>(d, 1047)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    control<QScrollBar>(d, 1049)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(control<QLabel>(d, 1048)->text(), "99.00");
    picture(d, "pmvmap_own_levels_dialog.png");
    d.close();
  });
  // Queued after the dialog's handler because closing with changes is what raises the question.
  script().answerMessage(Dialogs::vbYes, "Do you want to keep the changes?");
  frame->command(kOwnLevels);
  EXPECT_EQ(s.own_scale_minimum, (std::array<int, 3>{-3000, -160, 9900}));
  EXPECT_EQ(s.own_scale_step[0], 105);
  // No puts every row back; a close without changes asks nothing.
  script().onModal("OwnLevelDlg", [](QDialog& d) {
    control<QScrollBar>(d, 1044)->setValue(0);
    d.close();
  });
  script().answerMessage(Dialogs::vbNo, "Do you want to keep the changes?");
  frame->command(kOwnLevels);
  EXPECT_EQ(s.own_scale_minimum[pmv::kPmvGroup], -160);
  script().onModal("OwnLevelDlg", [](QDialog& d) { d.close(); });
  frame->command(kOwnLevels);
  // Set Default ends the dialog with the values in force.
  script().onModal("OwnLevelDlg", [](QDialog& d) {
    control<QScrollBar>(d, 1050)->setValue(7);
    // Set Default ends this dialog with result 1 and asks nothing. In the gray dialog the button
    // with the same number leaves the dialog open.
    control<QPushButton>(d, 1079)->click();
    EXPECT_EQ(d.result(), 1);
  });
  frame->command(kOwnLevels);
  EXPECT_EQ(s.own_scale_step[1], 7);
  closeFrame(frame);
}

TEST_F(Pmvmap, OwnGrayAndColorDialogs) {
  auto frame = started();
  auto& s = frame->program().settings.scales;
  script().onModal("OwnGrayDlg", [](QDialog& d) {
    auto& dialog = static_cast<OwnScaleDialog&>(d);
    EXPECT_EQ(dialog.selected_level(), 1);
    control<QRadioButton>(d, 1075)->click();  // level 4
    EXPECT_EQ(control<QSpinBox>(d, 1437)->value(), 135);
    picture(d, "pmvmap_own_gray_dialog.png");
    // The edits are chained to tell Reset from Set Default: 128 is entered, the defaults are
    // applied, Reset brings back the opening values, and 128 is entered again before the dialog is
    // accepted.
    control<QSpinBox>(d, 1437)->setValue(128);
    control<QPushButton>(d, 1079)->click();  // Set Default
    control<QPushButton>(d, 1069)->click();  // Reset: the opening values, not the defaults
    control<QSpinBox>(d, 1437)->setValue(128);
    control<QPushButton>(d, 1)->click();
  });
  frame->command(kOwnGrays);
  // Level 4 is index 3. Its neighbour at index 4 is checked to show that an edit reaches the
  // selected level alone.
  EXPECT_EQ(s.own_gray_scale[3], pmv::gray_colour(128));
  EXPECT_EQ(s.own_gray_scale[4], pmv::gray_colour(155));
  EXPECT_EQ(s.gray_selected_level, 4);
  script().onModal("OwnColorDlg", [](QDialog& d) {
    control<QRadioButton>(d, 1075)->click();  // level 4, (0, 127, 255)
    // Green goes from 127 to 0, making level 4 (0, 0, 255). The first colour queued for the picker
    // is exactly that, so picking it changes nothing.
    control<QSpinBox>(d, 1436)->setValue(0);
    control<QPushButton>(d, 1422)->click();   // the picker gives the same colour: nothing
    control<QPushButton>(d, 1422)->click();   // cancelled: nothing
    control<QRadioButton>(d, 1009)->click();  // Hot
    control<QPushButton>(d, 1422)->click();
    EXPECT_EQ(control<QSpinBox>(d, 1435)->value(), 10);
    picture(d, "pmvmap_own_color_dialog.png");
    d.close();
  });
  // The three picker answers are used in the order of the three clicks on 1422: the same blue, a
  // cancel, then a new colour for level 10.
  script().answerColor(QColor(0, 0, 255));
  script().answerColor(std::nullopt);
  script().answerColor(QColor(10, 20, 30));
  script().answerMessage(Dialogs::vbYes, "Do you want to keep the changes?");
  frame->command(kOwnColors);
  EXPECT_EQ(s.own_color_scale[3], pmv::Colour(0 + 65536 * 255));
  // A colour packs red in the lowest byte, then green, then blue: 10 + 256 * 20 + 65536 * 30 =
  // 1971210.
  EXPECT_EQ(s.own_color_scale[9], pmv::Colour(10 + 256 * 20 + 65536 * 30));
  EXPECT_EQ(s.color_selected_level, 10);
  // Reopened, the dialog shows the level last selected.
  script().onModal("OwnColorDlg", [](QDialog& d) {
    EXPECT_EQ(static_cast<OwnScaleDialog&>(d).selected_level(), 10);
    EXPECT_TRUE(control<QRadioButton>(d, 1009)->isChecked());
    d.close();
  });
  frame->command(kOwnColors);
  closeFrame(frame);
}

TEST_F(Pmvmap, CustomizeAndAbout) {
  auto frame = started();
  auto& s = frame->program().settings;
  script().onModal("CustomDlg", [](QDialog& d) {
    control<QCheckBox>(d, 1269)->click();
    control<QCheckBox>(d, 1271)->click();
    picture(d, "pmvmap_customize_dialog.png");
    // reject() is what Qt calls for Esc. The dialog has to survive it, so the close() that follows
    // is what really ends it.
    d.reject();  // the Esc key does nothing
    EXPECT_FALSE(d.result());
    d.close();   // the close box gives the flags back
  });
  frame->command(kCustomize);
  // Both boxes had been clicked, so these are the values from before the dialog: no question at
  // exit, workspace kept.
  EXPECT_FALSE(s.alert_before_exit);
  EXPECT_TRUE(s.restore_workspace);
  script().onModal("CustomDlg", [](QDialog& d) {
    control<QCheckBox>(d, 1271)->click();
    control<QPushButton>(d, 1)->click();
  });
  frame->command(kCustomize);
  EXPECT_FALSE(s.restore_workspace);
  EXPECT_FALSE(frame->windowIcon().isNull()) << "the frame shows the program icon";
  script().onModal("AboutDlg", [](QDialog& d) {
    EXPECT_EQ(control<QLabel>(d, 1001)->text(), "Program: QMV_Comfort, version 2.00");
    const auto* icon = d.findChild<QLabel*>(QStringLiteral("QMV_Comfort"));
    ASSERT_NE(icon, nullptr) << "the About box shows the program icon";
    EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
    // The mask drops the alpha byte. A middle pixel other than white shows that an icon was really
    // drawn.
    EXPECT_NE(icon->pixmap().toImage().pixel(16, 16) & 0xFFFFFF, 0xFFFFFFu);
    picture(d, "pmvmap_about_dialog.png");
    d.close();
  });
  frame->command(kAbout);
  script().answerMessage(Dialogs::vbOK, "Help available in the User's manual QMV_Comfort.pdf");
  frame->command(kHelp);
  closeFrame(frame);
}

TEST_F(Pmvmap, DialogsOpenWhereTheUserLastPutThem) {
  auto frame = started();
  Program& p = frame->program();
  std::string line5;
  {
  // The dialogs are built directly and opened with show(), which does not block, so the test can
  // move one and open the next without a script.
  CustomizeDialog first(p, frame.get());
  first.show();
  EXPECT_GE(p.settings.dialog_rect[0], 0) << "centred and stored";
  first.move(150, 120);
  first.hide();
  // The stored place is that of the outer frame, title bar included, so it is compared with
  // frameGeometry() and not geometry().
  EXPECT_EQ(p.settings.dialog_rect[0], first.frameGeometry().left());
  OwnLevelDialog second(p, frame.get());
  second.show();
  EXPECT_EQ(second.frameGeometry().topLeft(), first.frameGeometry().topLeft());
  second.hide();
  // Left and top as they begin a line of the settings file. The closing space matters: without it
  // a top of 12 would also match 120.
  line5 = " " + std::to_string(p.settings.dialog_rect[0]) + " " +
                            std::to_string(p.settings.dialog_rect[1]) + " ";
  }
  closeFrame(frame);
  EXPECT_NE(testenv::readRaw(folder_ / "Comfort.ini").find("\r\n" + line5), std::string::npos) << line5;
}

// Until the user moves a dialog, every dialog opens centred over the frame,
// whatever its size and wherever the window system first put it (the
// rectangle a dialog is created with is no place the user chose).
TEST_F(Pmvmap, DialogsOpenOverTheFrameUntilTheUserMovesOne) {
  auto frame = started();
  Program& p = frame->program();
  // An all-zero rectangle means that no place has been chosen yet.
  p.settings.dialog_rect = {0, 0, 0, 0};
  // The frame is put near the middle of the screen, so a dialog centred over it fits and does not
  // have to be pushed back from an edge.
  frame->setGeometry(p.screen_width / 2 - 300, p.screen_height / 2 - 220, 600, 440);
  QCoreApplication::processEvents();
  const QPoint frameCentre = frame->frameGeometry().center();
  auto expectCentred = [&](QDialog& d, const char* name) {
    // This move happens before the dialog is shown and must not be taken for the user's choice.
    d.move(3, 4);  // where the window system first puts it
    d.show();
    QCoreApplication::processEvents();
    const QPoint centre = d.frameGeometry().center();
    // Two pixels of slack cover the rounding when an odd size is halved.
    EXPECT_LE(std::abs(centre.x() - frameCentre.x()), 2) << name << " " << d.frameGeometry().width() << " wide";
    EXPECT_LE(std::abs(centre.y() - frameCentre.y()), 2) << name << " " << d.frameGeometry().height() << " high";
    EXPECT_EQ(p.settings.dialog_rect[0], 0) << name << ": placing stores nothing";
    d.hide();
  };
  {
    CustomizeDialog customize(p, frame.get());
    expectCentred(customize, "Customize");
  }
  {
    OwnLevelDialog levels(p, frame.get());
    expectCentred(levels, "Own scale levels");
  }
  {
    AboutDialog about(p, frame.get());
    expectCentred(about, "About");
  }
  // A stored place beyond the screen brings the dialog back onto it.
  p.settings.dialog_rect = {p.screen_width + 50, p.screen_height + 50, p.screen_width + 250, p.screen_height + 250};
  {
    CustomizeDialog customize(p, frame.get());
    customize.show();
    QCoreApplication::processEvents();
    // The stored rectangle starts 50 pixels past the right and bottom edges, so the dialog cannot
    // simply be opened there.
    EXPECT_LE(customize.frameGeometry().right(), p.screen_width);
    EXPECT_LE(customize.frameGeometry().bottom(), p.screen_height);
    customize.hide();
  }
  closeFrame(frame);
}

TEST_F(Pmvmap, TheFramesPlacementFollowsItsMovesAndTheNextStartShowsItNormal) {
  auto frame = started();
  // A reference into the program's settings, so it follows each change but dies with the frame.
  // `normal` below is a copy, which is why it can still be compared after the restart.
  const pmv::WindowPlacement& place = frame->program().settings.frame_placement;
  frame->setGeometry(120, 90, 700, 500);
  QCoreApplication::processEvents();
  const QRect normal = frame->normalGeometry();
  EXPECT_EQ(place.left, normal.left()) << "kept as the frame moves, not only at exit";
  EXPECT_EQ(place.top, normal.top());
  // Right and bottom are left plus width and top plus height. QRect::right() would be one less:
  // with left 120 and width 700 it gives 819, not 820.
  EXPECT_EQ(place.right, normal.left() + normal.width());
  EXPECT_EQ(place.bottom, normal.top() + normal.height());
  EXPECT_EQ(place.show_command, 1);
  frame->showMaximized();
  QCoreApplication::processEvents();
  EXPECT_EQ(place.show_command, 3) << "maximised";
  EXPECT_EQ(place.left, normal.left()) << "the normal rectangle stays";
  closeFrame(frame);
  // The second number of the row is the show command: 3 for maximised, where a normal window has
  // 1.
  EXPECT_NE(testenv::readRaw(folder_ / "Comfort.ini").find("\r\n 0 3\r\n"), std::string::npos)
      << "the file holds the show command the frame had";
  // The next start shows the frame at its normal rectangle, not maximised.
  frame = started();
  QCoreApplication::processEvents();
  EXPECT_FALSE(frame->isMaximized());
  EXPECT_EQ(frame->geometry(), normal);
  closeFrame(frame);
}

TEST_F(Pmvmap, ADiagramThatCannotBeShownAndAFailedSaveDialogAreTold) {
  // Two files in the plots folder that are no bitmaps the program can show:
  // one without a bitmap header, one far too large for a window.
  {
    // A first run leaves one real bitmap in the plots folder, so the next start has a good file
    // among the bad ones.
    auto frame = started();
    showDiagram();
    ASSERT_TRUE(frame->new_diagram());
    closeFrame(frame);  // the workspace is kept
  }
  testenv::writeRaw(plots() / "junk.bmp", "not a bitmap");
  // 54 bytes are the two BMP headers, 14 and 40, with no pixel data after them.
  std::string huge(54, '\0');
  huge[0] = 'B';
  huge[1] = 'M';
  // The width is stored at offset 18, lowest byte first: 0x80 + 0x38 * 256 + 0x01 * 65536 = 128 +
  // 14336 + 65536 = 80000. The height follows at offset 22.
  huge[18] = '\x80';
  huge[19] = '\x38';
  huge[20] = '\x01';  // 80000 pixels wide
  huge[22] = 1;
  testenv::writeRaw(plots() / "huge.bmp", huge);
  // Both answers are the same text without a file name, because the order in which the two files
  // are met is not fixed. The names are collected from the boxes afterwards and sorted before the
  // comparison.
  script().answerMessage(Dialogs::vbOK, "Failed to create a new window.\nCannot show ");
  script().answerMessage(Dialogs::vbOK, "Failed to create a new window.\nCannot show ");
  auto frame = started();
  EXPECT_EQ(frame->program().open_diagram_count, 1) << "the program's own bitmap is shown";
  std::vector<QString> titles;
  for (const auto& box : script().shown())
    if (box.prompt.startsWith("Failed to create a new window.")) {
      EXPECT_EQ(box.title, "Note !");
      EXPECT_EQ(box.style & Dialogs::vbExclamation, Dialogs::vbExclamation);
      // 12 is the length of "Cannot show ", so what remains is the bare file name.
      titles.push_back(box.prompt.mid(box.prompt.indexOf("Cannot show ") + 12));
    }
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<QString>{"huge.bmp", "junk.bmp"}));
  EXPECT_TRUE(fs::exists(plots() / "junk.bmp")) << "a file that is not shown is left alone";

  // A name that is no file (a folder) is the save dialog's invalid-name error.
  fs::create_directories(dir_.path() / "out");
  // The closing slash leaves a path with no file name.
  script().answerSaveFile(QString::fromStdString((dir_.path() / "out").string() + "/"));
  script().answerMessage(Dialogs::vbOK, "A File is invalid.");
  frame->command(kSaveAs);
  EXPECT_EQ(script().shown().back().title, "Error !");
  EXPECT_TRUE(fs::is_empty(dir_.path() / "out")) << "nothing saved";
  EXPECT_EQ(frame->program().settings.save_path, pmv::default_save_path());
  EXPECT_TRUE(script().allAnswered());
  closeFrame(frame);

  // The texts of the dialog's error codes; a cancel (0) has none.
  EXPECT_EQ(dialog_error_text(0), "");
  EXPECT_EQ(dialog_error_text(9), "The common dialog box procedure was unable to allocate memory for internal structures.");
  EXPECT_TRUE(dialog_error_text(0x3003).startsWith("The buffer for a File is too small."));
  // 12 and 0x3004 lie just past the two runs of known codes, 1 to 11 and 0x3001 to 0x3003, so both
  // get the fallback text.
  EXPECT_EQ(dialog_error_text(12), "Unknown error number");
  EXPECT_EQ(dialog_error_text(0x3004), "Unknown error number");
  for (unsigned code : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 0x3001u, 0x3002u, 0x3003u})
    EXPECT_LE(dialog_error_text(code).size(), 209) << code;
}

}  // namespace
