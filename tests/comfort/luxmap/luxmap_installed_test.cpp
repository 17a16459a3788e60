// luxmap on the installed base case: the front end's start-up makes the
// working case, the calculation form runs the six installed engines for the
// year, the installed Comfort builds the comfort files, and luxmap, on the
// command line the front end gives it, draws the illuminance on the plane
// 0.8 m above the floor for 21 June at 12:00 and for a cloudy noon.
// Pictures of the frame with each diagram go to the build folder.
#include "layout_check.h"
#include "window/startform.h"
#include "window/startup.h"

#include "luxmap/app/dialogs.h"
#include "luxmap/app/frame.h"

#include "foundation/launcher.h"
#include "installed_system.h"

#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

namespace fs = std::filesystem;
using installtest::InstalledSystem;
using luxapp::control;

// Illuminance of the last diagram at a point of the room's plan (metres from its lowest corner).
double luxAt(const luxapp::Program& p, double x, double y) {
  const lux::DiagramLayout& m = p.layout;
  const int gx = std::clamp(static_cast<int>(x * m.pixels_per_metre), 1, m.x_pixels);
  const int gy = std::clamp(static_cast<int>(y * m.pixels_per_metre), 1, m.y_pixels);
  const int c = m.map_rotated ? gx : gy;
  const int r = m.map_rotated ? m.map_height - gy + 1 : gx;
  return lux::pixel_illuminance(p.calc, m, p.params.side, c, r);
}

TEST_F(InstalledSystem, LuxmapDrawsTheBaseCaseOnTwentyFirstJuneAtNoon) {
  ASSERT_NO_FATAL_FAILURE(runChainAndComfort());
  // The front end starts the installed luxmap with the case folder.
  const std::vector<std::string> command = Startup::LuxmapCommand();
  ASSERT_NO_FATAL_FAILURE(expectComfortProgram(command, "luxmap"));
  luxapp::LuxFrame frame;
  ASSERT_FALSE(frame.start({QString::fromStdString(command[1])}, false));
  luxapp::Program& p = frame.program();
  const auto& labels = p.c.day_labels;
  const auto june21 = std::find(labels.begin(), labels.end(), "Jun 21  ");
  ASSERT_NE(june21, labels.end());
  const int day = static_cast<int>(june21 - labels.begin()) + 1;

  // The outdoor window the sun comes through, and the wall opposite it.
  const maps::RoomModel& room = p.c.room;
  const auto window = std::find_if(room.surfaces.begin(), room.surfaces.end(), [](const maps::RoomSurface& s) {
    return s.kind == maps::kWindowKind && s.adjacent_volume == 0 && s.facing != maps::kUp && s.facing != maps::kDown;
  });
  ASSERT_NE(window, room.surfaces.end());
  const int axis = (window->facing - 1) % 3;
  const bool atMaximum = window->facing <= 3;
  const double extent = axis == 0 ? room.room_length : room.room_width;
  const double along = 0.5 * (window->min[1 - axis] + window->max[1 - axis]);
  auto pointAt = [&](double depth) {  // metres into the room from the window wall
    const double d = atMaximum ? extent - depth : depth;
    return axis == 0 ? std::array<double, 2>{d, along} : std::array<double, 2>{along, d};
  };

  auto diagram = [&](int dayIndex, int hour, const char* picture, int valueScale = 1) {
    script().onModal("idd_caseparam", [&](QDialog& d) {
      control<QSpinBox>(d, 1086)->setValue(valueScale);
      control<QScrollBar>(d, 1020)->setValue(dayIndex);
      control<QScrollBar>(d, 1022)->setValue(hour);
      control<QPushButton>(d, 1)->click();
    });
    ASSERT_TRUE(frame.new_diagram());
    luxapp::GraphicsWindow* w = frame.diagram_windows().back();
    frame.mdi().setActiveSubWindow(w);
    w->move(0, 0);
    frame.resize(w->width() + 40, w->height() + 80);
    QCoreApplication::processEvents();
    const fs::path out = fs::path(CORVANE_BINARY_DIR) / picture;
    EXPECT_TRUE(frame.grab().save(QString::fromStdString(out.string())));
    corvane::test::ExpectSoundLayout(frame, out.filename().string());
    std::printf("picture: %s\n", out.string().c_str());
  };
  auto report = [&](const char* what) {
    const auto near = pointAt(0.5), back = pointAt(extent - 0.3);
    const double nearLux = luxAt(p, near[0], near[1]), backLux = luxAt(p, back[0], back[1]);
    std::printf("%s %s 12:00: direct radiation %.0f W/m2 (%s sky), %zu sun patches, %.0f lux 0.5 m from the window, "
                "%.0f lux at the back wall\n",
                what, labels[static_cast<std::size_t>(p.params.day_index - 1)].c_str(), p.calc.hour.direct_radiation,
                lux::clear_sky(p.calc, p.params) ? "clear" : "cloudy", p.calc.patches.size(), nearLux, backLux);
    EXPECT_GT(nearLux, backLux) << what;
    EXPECT_GT(backLux, 0.0) << what;
  };

  diagram(day, 12, "luxmap_june21_noon_diagram.png");
  report("the asked hour,");

  // The noon of the year with the strongest beam, and the first other noon
  // under a cloudy sky (beam below the clear-sky level).
  int clearDay = 0, cloudyDay = 0;
  double strongest = -1;
  for (int d = 1; d <= room.day_count; ++d) {
    const auto record = p.c.hours.read(comfort::comfort_record_number(d, 12));
    ASSERT_TRUE(record);
    if (record->direct_radiation > strongest) strongest = record->direct_radiation, clearDay = d;
    if (cloudyDay == 0 && d != day && record->direct_radiation < p.params.clear_sky_level) cloudyDay = d;
  }
  ASSERT_GT(cloudyDay, 0);
  ASSERT_GE(strongest, p.params.clear_sky_level);
  // The non-linear scale shows the room beside the bright patch.
  diagram(clearDay, 12, "luxmap_clear_sky_diagram.png", 2);
  EXPECT_TRUE(lux::clear_sky(p.calc, p.params));
  EXPECT_EQ(p.calc.k_diffuse, p.params.efficacy_diffuse_clear);
  EXPECT_FALSE(p.calc.patches.empty());
  report("clear sky,");
  diagram(cloudyDay, 12, "luxmap_cloudy_sky_diagram.png");
  EXPECT_FALSE(lux::clear_sky(p.calc, p.params));
  EXPECT_EQ(p.calc.k_diffuse, p.params.efficacy_diffuse_cloudy);
  report("cloudy sky,");
  EXPECT_EQ(p.diagram_count, 3);
  frame.close();
}

}  // namespace
