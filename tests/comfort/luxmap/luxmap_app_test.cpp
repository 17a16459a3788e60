// luxmap's windows and dialogs on the offscreen platform, every box answered
// from the script: the start-up and its failures, new diagrams with the
// equal-diagram and ninth-diagram rules, Delete, Save as bitmap and as
// table, the parameter dialog's labels and the own scale and colour dialogs.
#include "luxmap/app/dialogs.h"
#include "luxmap/app/frame.h"
#include "maps/canvas.h"
#include "maps/qt_canvas.h"

#include "box_case.h"
#include "layout_check.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace luxapp;

// Every surface sends 50 W/m2; at noon a beam of 400 W/m2 from (0.6, 0, 0.8)
// passes the window (surface 2) with 0.6.
boxcase::HourFunction sunnyHours(int surfaces) {
  return [surfaces](int day, int hour) {
    comfort::ComfortHourRecord r;
    r.month = 6;
    r.day_of_month = static_cast<std::int16_t>(20 + day);
    r.hour_of_day = static_cast<std::int16_t>(hour);
    r.air_temperature = 21;
    r.surfaces.assign(static_cast<std::size_t>(surfaces), comfort::SurfaceHour{50.0, 21.0, 0.0});
    r.surfaces[1].direct_transmittance = 0.6;
    if (hour == 12) {
      r.direct_radiation = 400;
      r.sun_direction = {0.6, 0.0, 0.8};
    }
    return r;
  };
}

class Luxmap : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    folder_ = dir_.path() / "case";
    boxcase::write_case(folder_, boxcase::roomWithWindow(), 2, sunnyHours(7));
  }
  QStringList arguments() const { return {QString::fromStdString(folder_.string())}; }
  std::unique_ptr<LuxFrame> started() {
    auto frame = std::make_unique<LuxFrame>();
    const auto status = frame->start(arguments(), false);
    EXPECT_FALSE(status) << "start-up failed";
    return frame;
  }
  // The next parameter dialog: `edit` changes it, then Show is pressed.
  void show(std::function<void(QDialog&)> edit = {}) {
    script().onModal("idd_caseparam", [edit](QDialog& d) {
      if (edit) edit(d);
      control<QPushButton>(d, 1)->click();
    });
  }
  static void setBar(QDialog& d, int id, int value) { control<QScrollBar>(d, id)->setValue(value); }

  testenv::TempDir dir_;
  fs::path folder_;
};

TEST(DrawingLayerOnQt, TextCellsThroughQPainterAndImagesBothWays) {
  // Text in 8 x 16 cells: each character inked inside its own cell, the
  // blank's cell left as paper, nothing beyond the cells.
  maps::RgbImage image(40, 32, 0x00FF00);
  maps::QtTextPainter text(maps::cell_font(8, 16), 8, 16);
  maps::Canvas canvas(image, text);
  canvas.set_text_cell(8, 16);
  canvas.cell_text(2, 2, "M M");
  auto inked = [&](int x0) {
    int n = 0;
    for (int y = 16; y < 32; ++y)
      for (int x = x0; x < x0 + 8; ++x) n += image.pixel(x, y) != 0xFFFFFF ? 1 : 0;
    return n;
  };
  EXPECT_GT(inked(8), 4);
  EXPECT_EQ(inked(16), 0);
  EXPECT_GT(inked(24), 4);
  EXPECT_EQ(image.pixel(7, 20), 0x00FF00u);
  EXPECT_EQ(image.pixel(10, 5), 0x00FF00u);
  EXPECT_EQ(text.width("abc"), 24);
  const QImage q = maps::to_qimage(image);
  EXPECT_EQ(q.pixel(7, 20) & 0xFFFFFF, 0x00FF00u);
  const maps::RgbImage back = maps::from_qimage(q);
  EXPECT_EQ(back.rgb, image.rgb);
}

TEST_F(Luxmap, StartUpFailuresAreListedTogetherAndEndWithAStatus) {
  // A room too narrow for the layout and more days than allowed: both in one box.
  {
    auto narrow = boxcase::box({0, 0, 0}, {10, 0.3, 2.7});
    testenv::writeRaw(folder_ / "Comfort.GGG", boxcase::ggg_text(narrow, 400));
    script().answerMessage(Dialogs::vbOK, "S O R R Y !");
    LuxFrame frame;
    EXPECT_EQ(frame.start(arguments()), 1);
    const Dialogs::ShownBox& box = script().shown().back();
    EXPECT_EQ(box.title, "Error Exit");
    EXPECT_EQ(box.style & Dialogs::vbCritical, Dialogs::vbCritical);
    EXPECT_TRUE(box.prompt.contains("    More than 366 days not allowed")) << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.contains("   Width/Length ratio of volume too small")) << box.prompt.toStdString();
    EXPECT_EQ(frame.start_lines()[1], " Checking data - may take some time");
  }
  // A problem found early hides none of the later checks: the dates of a
  // Comfort.DDD shorter than its days and a daylight.inp value out of range
  // are listed after the narrow room.
  {
    const fs::path other = dir_.path() / "narrow";
    auto narrow = boxcase::box({0, 0, 0}, {10, 0.3, 2.7});
    boxcase::write_case(other, narrow, 1, boxcase::uniform(6, 22.0));
    testenv::writeRaw(other / "Comfort.GGG", boxcase::ggg_text(narrow, 3));
    lux::DaylightParameters bad;
    bad.side = 9;
    ASSERT_TRUE(lux::write_daylight_parameters(other / "daylight.inp", bad));
    script().answerMessage(Dialogs::vbOK, "S O R R Y !");
    LuxFrame frame;
    EXPECT_EQ(frame.start({QString::fromStdString(other.string())}), 1);
    const std::string prompt = script().shown().back().prompt.toStdString();
    const auto ratio = prompt.find("   Width/Length ratio of volume too small");
    const auto dates = prompt.find("   Error reading " + (other / "Comfort.DDD").string());
    const auto side = prompt.find("daylight.inp, record 1, value 1 (side) 9 is outside 1 to 6");
    EXPECT_NE(ratio, std::string::npos) << prompt;
    EXPECT_NE(dates, std::string::npos) << prompt;
    EXPECT_NE(side, std::string::npos) << prompt;
    EXPECT_LT(ratio, dates);
    EXPECT_LT(dates, side);
  }
  // A room with no plan at all gives the same note, never a division by zero.
  {
    std::vector<boxcase::Surface> flat{boxcase::rectangle(2, 0, {0, 0}, {4, 0})};
    testenv::writeRaw(folder_ / "Comfort.GGG", boxcase::ggg_text(flat, 1));
    script().answerMessage(Dialogs::vbOK, "Width/Length ratio of volume too small");
    LuxFrame frame;
    EXPECT_EQ(frame.start(arguments()), 1);
  }
  // A missing comfort file ends at once.
  {
    fs::remove(folder_ / "Comfort.GGG");
    script().answerMessage(Dialogs::vbOK, "Can't open ");
    LuxFrame frame;
    EXPECT_EQ(frame.start(arguments()), 1);
  }
  // No argument and the open-file dialog cancelled.
  {
    script().answerOpenFile(QString());
    script().answerMessage(Dialogs::vbOK, "Name of Comfort file missing");
    LuxFrame frame;
    EXPECT_EQ(frame.start({}), 1);
  }
  EXPECT_TRUE(script().allAnswered());
}

TEST_F(Luxmap, WithoutAnArgumentTheChosenFilesFolderIsTheCase) {
  script().answerOpenFile(QString::fromStdString((folder_ / "Comfort.GGG").string()));
  script().onModal("idd_caseparam", [](QDialog& d) {
    EXPECT_EQ(control<QPushButton>(d, 2)->text(), "Exit");
    control<QPushButton>(d, 2)->click();
  });
  LuxFrame frame;
  EXPECT_EQ(frame.start({}), 0) << "Exit in the first dialog ends the program";
  EXPECT_EQ(frame.program().case_folder, fs::path(folder_.string() + "/"));
  EXPECT_EQ(frame.program().c.day_labels[0], "Jun 21  ");
}

TEST_F(Luxmap, ADiagramIsBuiltRecordedAndSavedAsBitmapAndTable) {
  auto frame = started();
  Program& p = frame->program();
  EXPECT_EQ(p.layout.window_width, 639);
  EXPECT_FALSE(frame->action(kNewDiagram)->isEnabled()) << "the menus start grayed";
  show([&](QDialog& d) {
    setBar(d, 1022, 12);
    control<QRadioButton>(d, 1005)->click();  // up
    control<QCheckBox>(d, 1029)->setChecked(true);
  });
  ASSERT_TRUE(frame->new_diagram());
  ASSERT_EQ(frame->diagram_windows().size(), 1u);
  GraphicsWindow* w = frame->diagram_windows()[0];
  EXPECT_EQ(w->number(), 21);
  EXPECT_EQ(w->windowTitle(), "Illuminance at Upper Side");
  EXPECT_EQ(w->image().width, 640);
  EXPECT_EQ(w->image().height, 480);
  EXPECT_TRUE(p.diagram_slots[0].in_use);
  EXPECT_EQ(p.diagram_slots[0].hour_of_day, 12);
  EXPECT_EQ(p.diagram_count, 1);
  EXPECT_FALSE(frame->action(kDelete)->isEnabled()) << "the last diagram cannot be deleted";
  EXPECT_TRUE(frame->action(kNewDiagram)->isEnabled());
  EXPECT_EQ(fs::file_size(folder_ / "daylight.inp"), 248u);
  ASSERT_EQ(p.calc.patches.size(), 1u);
  // In the sun patch the map is lighter than the background band's colour at the back.
  const lux::DiagramLayout& m = p.layout;
  EXPECT_NE(w->image().pixel(m.map_left + 480, m.map_top + m.map_height / 2),
            w->image().pixel(m.map_left + 40, m.map_top + m.map_height / 2));

  // Save as bitmap: a standard 24-bit bitmap; ".bmp" is added.
  script().answerSaveFile(QString::fromStdString((dir_ / "diagram").string()));
  frame->mdi().setActiveSubWindow(w);
  frame->save_bitmap();
  const std::string bmp = testenv::readRaw(dir_ / "diagram.bmp");
  ASSERT_GT(bmp.size(), 54u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24u);
  EXPECT_EQ(bmp.size(), 54u + 640u * 3u * 480u);
  const QImage read(QString::fromStdString((dir_ / "diagram.bmp").string()));
  ASSERT_EQ(read.size(), QSize(640, 480));
  EXPECT_EQ(read.pixel(m.map_left, m.map_top) & 0xFFFFFF, 0u);

  // Save as table; a second save asks before overwriting, No keeps the file.
  const fs::path table = dir_ / "room.lux";
  script().answerSaveFile(QString::fromStdString((dir_ / "room").string()));
  frame->save_table();
  const std::string first = testenv::readRaw(table);
  EXPECT_NE(first.find("Pos. z-direction, 0.80 m above floor, Jun 21, 12:00"), std::string::npos);
  EXPECT_NE(first.find("Cleary sky assumed"), std::string::npos);
  testenv::writeRaw(table, "old");
  script().answerSaveFile(QString::fromStdString(table.string()));
  script().answerMessage(Dialogs::vbNo, "Want to overwrite the old file?");
  frame->save_table();
  EXPECT_EQ(testenv::readRaw(table), "old");
  EXPECT_FALSE(frame->action(kDelete)->isEnabled());
  EXPECT_TRUE(frame->action(kSave)->isEnabled());
  EXPECT_TRUE(script().allAnswered());
}

// The case folder goes with the working case when Corvane ends: a save
// never proposes it and refuses it and its sub-folders; the dialogs open in
// the user's home folder, then in the folder last saved to.
TEST_F(Luxmap, SavesGoOutsideTheCaseFolder) {
  testenv::EnvGuard env;
  fs::create_directories(dir_ / "home");
  env.set("HOME", (dir_ / "home").string());
  auto frame = started();
  show();
  ASSERT_TRUE(frame->new_diagram());
  frame->mdi().setActiveSubWindow(frame->diagram_windows()[0]);
  // The folder the last save dialog opened in.
  const auto lastFolder = [this] {
    for (auto box = script().shown().rbegin(); box != script().shown().rend(); ++box)
      if (box->kind == Dialogs::BoxKind::SaveFile) return fs::path(box->folder.toStdString());
    return fs::path();
  };

  fs::create_directories(folder_ / "Diagrams");
  for (const fs::path& refused : {folder_ / "diagram.bmp", folder_ / "Diagrams" / "diagram.bmp"}) {
    script().answerSaveFile(QString::fromStdString(refused.string()));
    script().answerMessage(Dialogs::vbOK, "belongs to the case");
    frame->save_bitmap();
    EXPECT_EQ(lastFolder(), dir_ / "home") << "proposed: the home folder";
    EXPECT_FALSE(fs::exists(refused)) << refused;
  }
  script().answerSaveFile(QString::fromStdString((folder_ / "room.lux").string()));
  script().answerMessage(Dialogs::vbOK, "belongs to the case");
  frame->save_table();
  EXPECT_FALSE(fs::exists(folder_ / "room.lux"));

  fs::create_directories(dir_ / "kept");
  script().answerSaveFile(QString::fromStdString((dir_ / "kept" / "diagram.bmp").string()));
  frame->save_bitmap();
  EXPECT_TRUE(fs::exists(dir_ / "kept" / "diagram.bmp"));
  script().answerSaveFile(QString::fromStdString((dir_ / "kept" / "room").string()));
  frame->save_table();
  EXPECT_EQ(lastFolder(), dir_ / "kept") << "proposed: the folder last saved to";
  EXPECT_TRUE(fs::exists(dir_ / "kept" / "room.lux"));
  EXPECT_TRUE(script().allAnswered());
}

TEST_F(Luxmap, EqualDiagramsNoRecalculationNineDiagramsAndDelete) {
  auto frame = started();
  Program& p = frame->program();
  show([&](QDialog& d) { setBar(d, 1022, 12); });
  ASSERT_TRUE(frame->new_diagram());
  // The same parameters again: the open diagram gets the focus, no new one.
  show();
  script().answerMessage(Dialogs::vbOK, "Equal focused diagram !");
  EXPECT_FALSE(frame->new_diagram());
  EXPECT_EQ(p.diagram_count, 1);
  // Another side only: no new calculation (a marked grid value stays).
  p.calc.grid.values[0] = -12345.0;
  show([&](QDialog& d) {
    EXPECT_EQ(control<QPushButton>(d, 2)->text(), "Cancel");
    control<QRadioButton>(d, 1001)->click();
  });
  ASSERT_TRUE(frame->new_diagram());
  EXPECT_EQ(p.calc.grid.values[0], -12345.0);
  EXPECT_EQ(p.params.side, 1) << "Right with the map rotated";
  // Up to nine; the ninth tells that no more can be made.
  for (int k = 3; k <= 9; ++k) {
    show([&, k](QDialog& d) { setBar(d, 1063, 100 + k); });
    if (k == 9) script().answerMessage(Dialogs::vbOK, "Allowed number of diagram now created.");
    ASSERT_TRUE(frame->new_diagram()) << k;
  }
  EXPECT_EQ(p.diagram_count, 9);
  EXPECT_FALSE(frame->action(kNewDiagram)->isEnabled());
  EXPECT_TRUE(frame->action(kDelete)->isEnabled());
  EXPECT_EQ(frame->diagram_windows().size(), 9u);
  // Delete: the close box and No change nothing; Yes removes the focused diagram.
  GraphicsWindow* fifth = frame->diagram_window(5);
  ASSERT_NE(fifth, nullptr);
  EXPECT_FALSE(fifth->close());
  EXPECT_EQ(frame->diagram_window(5), fifth);
  frame->mdi().setActiveSubWindow(fifth);
  script().answerMessage(Dialogs::vbNo, "Want to delete focused diagram ?");
  frame->delete_diagram();
  EXPECT_EQ(p.diagram_count, 9);
  script().answerMessage(Dialogs::vbYes, "Want to delete focused diagram ?");
  frame->delete_diagram();
  QCoreApplication::processEvents();
  EXPECT_EQ(p.diagram_count, 8);
  EXPECT_FALSE(p.diagram_slots[4].in_use);
  EXPECT_EQ(frame->diagram_window(5), nullptr);
  EXPECT_TRUE(frame->action(kNewDiagram)->isEnabled());
  // The freed slot is the next one used.
  show([&](QDialog& d) { setBar(d, 1063, 150); });
  script().answerMessage(Dialogs::vbOK, "Allowed number of diagram now created.");
  ASSERT_TRUE(frame->new_diagram());
  EXPECT_NE(frame->diagram_window(5), nullptr);
  EXPECT_TRUE(script().allAnswered());
}

TEST_F(Luxmap, TheParameterDialogStoresEveryChangeAndWritesItsLabels) {
  auto frame = started();
  Program& p = frame->program();
  ParameterDialog d(p, frame.get());
  d.setObjectName("idd_caseparam");
  setBar(d, 1057, 0);
  EXPECT_EQ(control<QLabel>(d, 1060)->text(), "0 W/m2");
  setBar(d, 1057, control<QScrollBar>(d, 1057)->maximum());
  EXPECT_EQ(p.params.clear_sky_level, 400);
  setBar(d, 1063, 500);
  EXPECT_EQ(control<QLabel>(d, 1064)->text(), "5.00");
  setBar(d, 1021, 20);
  EXPECT_EQ(control<QLabel>(d, 1056)->text(), "20 pixels ( 0.217 m )");
  setBar(d, 1021, 1);
  EXPECT_EQ(control<QLabel>(d, 1056)->text().left(8), "1 pixel ");
  EXPECT_EQ(control<QLabel>(d, 1028)->text(), "Level above Floor:  0.8 m");
  EXPECT_EQ(control<QLabel>(d, 1025)->text(), "Date:  Jun 21  ");
  EXPECT_EQ(control<QLabel>(d, 1026)->text(), "Hour: 9");
  EXPECT_FALSE(control<QScrollBar>(d, 1067)->isEnabled());
  EXPECT_EQ(control<QLabel>(d, 1038)->text(), "at Distance: 1.0 m");
  control<QCheckBox>(d, 1030)->setChecked(true);
  EXPECT_TRUE(control<QScrollBar>(d, 1067)->isEnabled());
  EXPECT_TRUE(lux::is_true(p.params.draw_grid));
  control<QRadioButton>(d, 1003)->click();
  EXPECT_EQ(p.params.side, 5) << "Front with the map rotated";
  EXPECT_EQ(ParameterDialog::side_of_button(1003, false), 1);
  // Each scale's name fits its label.
  for (int scale : {1, 2, 3}) {
    control<QSpinBox>(d, 1086)->setValue(scale);
    corvane::test::ExpectSoundLayout(d, "luxmap_parameter_dialog.png with value scale " + std::to_string(scale));
  }
  EXPECT_EQ(control<QLabel>(d, 1087)->text(), "Own Scale");
  EXPECT_TRUE(control<QPushButton>(d, 1037)->isEnabled());
  control<QSpinBox>(d, 1084)->setValue(2);
  EXPECT_EQ(control<QLabel>(d, 1085)->text(), "Default B & W");
  EXPECT_FALSE(control<QPushButton>(d, 1039)->isEnabled());
  control<QSpinBox>(d, 1084)->setValue(4);
  EXPECT_TRUE(control<QPushButton>(d, 1039)->isEnabled());
  d.show();
  QCoreApplication::processEvents();
  const fs::path out = fs::path(CORVANE_BINARY_DIR) / "luxmap_parameter_dialog.png";
  EXPECT_TRUE(d.grab().save(QString::fromStdString(out.string())));
  corvane::test::ExpectSoundLayout(d, "luxmap_parameter_dialog.png");
  // Reopened, the dialog checks the stored side again.
  ParameterDialog again(p, frame.get());
  EXPECT_TRUE(control<QRadioButton>(again, 1003)->isChecked());
}

TEST_F(Luxmap, OwnScaleDialogTakesThousandsAndUnitsAndCancelPutsThemBack) {
  auto frame = started();
  Program& p = frame->program();
  EXPECT_EQ(OwnScaleDialog::lux_text(200000), "200 000 lux");
  EXPECT_EQ(OwnScaleDialog::lux_text(999), "999 lux");
  EXPECT_EQ(OwnScaleDialog::lux_text(1000), "  1 000 lux");
  EXPECT_EQ(OwnScaleDialog::lux_text(20000), " 20 000 lux");
  EXPECT_EQ(OwnScaleDialog::lux_text(0), "0 lux");
  {
    OwnScaleDialog d(p, frame.get());
    EXPECT_EQ(control<QLabel>(d, 1045)->text(), "100 lux");
    setBar(d, 1110, 200);
    setBar(d, 1111, 999);
    EXPECT_EQ(p.params.own_minimum, 200999);
    setBar(d, 1114, 80);
    EXPECT_EQ(control<QLabel>(d, 1053)->text(), "8.0 lux");
    setBar(d, 1112, 20);
    EXPECT_EQ(control<QLabel>(d, 1052)->text(), " 20 100 lux");
    d.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "luxmap_own_scale.png").string())));
    corvane::test::ExpectSoundLayout(d, "luxmap_own_scale.png");
    d.reject();
  }
  EXPECT_EQ(p.params.own_minimum, 100);
  EXPECT_EQ(p.params.own_first_step, 100);
  EXPECT_EQ(p.params.own_step_factor, 10);
  {
    OwnScaleDialog d(p, frame.get());
    setBar(d, 1114, 20);
    control<QPushButton>(d, 1)->click();
  }
  EXPECT_EQ(p.params.own_step_factor, 20);
}

TEST_F(Luxmap, OwnColourDialogsEditLiveWithAPreview) {
  auto frame = started();
  Program& p = frame->program();
  p.params.own_color_level = 10;
  {
    OwnColorDialog d(p, frame.get(), OwnColorDialog::Kind::Color);
    EXPECT_TRUE(control<QRadioButton>(d, 1009)->isChecked()) << "Light";
    EXPECT_EQ(control<QLabel>(d, 1059)->text(), "255");
    EXPECT_EQ(control<QLabel>(d, 1061)->text(), "63");
    const maps::RgbImage before = d.preview().image();
    control<QRadioButton>(d, 1076)->click();  // level 3
    control<QSpinBox>(d, 1062)->setValue(200);
    EXPECT_EQ(p.params.own_colors[2][1], 200);
    EXPECT_EQ(p.level_colors[2], lux::pack_rgb(0, 200, 255));
    // Only the third box from the bottom changed: level k's box is at y (10 - k) 22 + 16.
    const maps::RgbImage& after = d.preview().image();
    EXPECT_NE(after.pixel(14, 7 * 22 + 16 + 10), before.pixel(14, 7 * 22 + 16 + 10));
    EXPECT_EQ(after.pixel(14, 8 * 22 + 16 + 10), before.pixel(14, 8 * 22 + 16 + 10));
    EXPECT_EQ(after.pixel(14, 0 * 22 + 16 + 10), lux::pack_rgb(255, 255, 63));
    d.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "luxmap_own_colors.png").string())));
    corvane::test::ExpectSoundLayout(d, "luxmap_own_colors.png");
    d.reject();
  }
  EXPECT_EQ(p.params.own_colors, lux::kDefaultColors) << "Cancel restores the colours";
  EXPECT_EQ(p.params.own_color_level, 3);
  {
    OwnColorDialog d(p, frame.get(), OwnColorDialog::Kind::Gray);
    control<QRadioButton>(d, 1088)->click();  // level 9
    control<QSpinBox>(d, 1098)->setValue(10);
    EXPECT_EQ(p.level_colors[8], lux::pack_gray(10));
    control<QPushButton>(d, 1100)->click();  // Set Default
    EXPECT_EQ(p.params.own_grays, lux::kDefaultGrays);
    control<QSpinBox>(d, 1098)->setValue(40);
    control<QPushButton>(d, 1)->click();
  }
  EXPECT_EQ(p.params.own_grays[8], 40);
  EXPECT_EQ(p.params.own_gray_level, 9);
}

}  // namespace

namespace {

// daylight.inp, dialog against reader: each control of the parameter dialog
// and the own scale dialog set at its limits and one past them (the control
// keeps its range), Show writes the file, and the start-up's reader takes
// back every value as it was written (the level aside, which every start
// resets).
TEST_F(Luxmap, WhatTheParameterDialogsWriteTheStartUpReadsBack) {
  struct Case {
    int id;  // a scroll bar or up-down control of the parameter dialog, or of the own scale dialog
    int value;
  };
  const Case cases[] = {{1022, 0},    {1022, 1},    {1022, 24},  {1022, 25},  {1020, 0},   {1020, 2},    {1020, 3},
                        {1021, 0},    {1021, 1},    {1021, 500}, {1067, 0},   {1067, 50},  {1067, 51},   {1063, 4},
                        {1063, 500},  {1063, 501},  {1057, -1},  {1057, 400}, {1057, 401}, {1052, 201},  {1053, 0},
                        {1058, 200},  {1086, 0},    {1086, 3},   {1086, 4},   {1084, 4},   {1084, 5},    {1110, 200},
                        {1111, 999},  {1111, 1000}, {1112, 20},  {1113, 999}, {1114, 80},  {1114, 81}};
  auto frame = started();
  Program& p = frame->program();
  const fs::path file = folder_ / "daylight.inp";
  for (const Case& c : cases) {
    SCOPED_TRACE("control " + std::to_string(c.id) + " set to " + std::to_string(c.value));
    if (c.id >= 1110) {
      OwnScaleDialog own(p, frame.get());
      setBar(own, c.id, c.value);
      show();
    } else {
      show([&](QDialog& d) {
        if (auto* spin = d.findChild<QSpinBox*>(QString::number(c.id))) spin->setValue(c.value);
        else setBar(d, c.id, c.value);
      });
    }
    frame->new_diagram_dialog();  // Show: the file is written; no diagram is built here
    p.build_slot = 0;
    const lux::DaylightParameters written = p.params;
    lux::DaylightParameters back;
    lux::ParameterRanges ranges;
    const maps::RoomModel& room = p.c.room;
    const lux::ParameterRead read =
        lux::read_daylight_parameters(file, back, ranges, room.room_height, room.day_count, p.c.day_page, p.layout);
    ASSERT_TRUE(read.complete) << (read.problems.empty() ? read.problem : read.problems[0]);
    back.level_dm = written.level_dm;
    EXPECT_EQ(lux::encode_parameters(back), lux::encode_parameters(written));
    EXPECT_EQ(back.own_minimum, written.own_minimum);
    EXPECT_EQ(back.own_first_step, written.own_first_step);
  }
  EXPECT_EQ(p.params.own_minimum, 200999) << "the own scale's largest minimum was written and read back";
}

}  // namespace

namespace {

// A daylight.inp value beyond its range is one of the start-up's problems.
TEST_F(Luxmap, AParameterFileValueOutOfRangeIsListedAtStartUp) {
  lux::DaylightParameters bad;
  bad.side = 9;
  bad.efficacy_direct = -5;
  ASSERT_TRUE(lux::write_daylight_parameters(folder_ / "daylight.inp", bad));
  script().answerMessage(Dialogs::vbOK, "S O R R Y !");
  LuxFrame frame;
  EXPECT_EQ(frame.start(arguments()), 1);
  const QString prompt = script().shown().back().prompt;
  EXPECT_TRUE(prompt.contains("daylight.inp, record 1, value 1 (side) 9 is outside 1 to 6")) << prompt.toStdString();
  EXPECT_TRUE(prompt.contains("value 58 (efficacy_direct) -5 is outside 0 to 200")) << prompt.toStdString();
  EXPECT_TRUE(script().allAnswered());
}

}  // namespace
