// pmvmap on the installed base case: the front end's start-up makes the
// working case, the calculation form runs the six installed engines for the
// year, the installed Comfort builds the comfort files, and pmvmap, on the
// command line the front end gives it, maps PMV and the operative
// temperature for 15 July at 14:00. Pictures of the frame with each map go
// to the build folder.
#include "layout_check.h"
#include "window/startform.h"
#include "window/startup.h"

#include "pmvmap/app/dialogs.h"
#include "pmvmap/app/frame.h"

#include "foundation/launcher.h"
#include "installed_system.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

namespace fs = std::filesystem;
using installtest::InstalledSystem;
using pmvapp::control;

TEST_F(InstalledSystem, PmvmapMapsTheBaseCaseOnFifteenJulyAtTwoInTheAfternoon) {
  ASSERT_NO_FATAL_FAILURE(runChainAndComfort());
  // The front end starts the installed pmvmap with the case folder followed by "Comfort".
  const std::vector<std::string> command = Startup::PmvmapCommand();
  ASSERT_NO_FATAL_FAILURE(expectComfortProgram(command, "pmvmap"));
  pmvapp::ComfortFrame frame;
  ASSERT_FALSE(frame.start({QString::fromStdString(command[1])}, false));
  pmvapp::Program& p = frame.program();
  EXPECT_EQ(p.comfort_case.room.surfaces.size(), 14u);
  const auto& labels = p.comfort_case.day_labels;
  const auto july15 = std::find(labels.begin(), labels.end(), "July 15 ");
  ASSERT_NE(july15, labels.end());
  const int day = static_cast<int>(july15 - labels.begin()) + 1;

  auto diagram = [&](int button, const char* picture) {
    script().onModal("DiagramDlg", [&](QDialog& d) {
      control<QScrollBar>(d, 1020)->setValue(day);
      control<QScrollBar>(d, 1022)->setValue(14);
      control<QRadioButton>(d, button)->click();
      control<QPushButton>(d, 1)->click();
    });
    const auto made = frame.new_diagram();
    ASSERT_TRUE(made);
    frame.resize(p.layout.W + 80, p.layout.H + 120);
    frame.diagram_windows().back()->showMaximized();
    QCoreApplication::processEvents();
    const fs::path out = fs::path(CORVANE_BINARY_DIR) / picture;
    EXPECT_TRUE(frame.grab().save(QString::fromStdString(out.string())));
    corvane::test::ExpectSoundLayout(frame, out.filename().string());
    std::printf("picture: %s\n", out.string().c_str());
  };

  diagram(1007, "pmvmap_pmv_map.png");
  // The room is held at 21 C; a clothed, sitting person in it on a July
  // afternoon is near neutral, with the sun through the window at most warm.
  const pmv::ComfortGrid& grid = *p.grid;
  EXPECT_NEAR(p.hour.ta, 21.0, 3.0);
  for (int j = 0; j <= grid.rows; ++j)
    for (int i = 0; i <= grid.columns; ++i) {
      const double pmv = grid.element(i, j, pmv::kPmv);
      EXPECT_GT(pmv, -1.5) << i << " " << j;
      EXPECT_LT(pmv, 1.0) << i << " " << j;
      EXPECT_GT(grid.element(i, j, pmv::kGlobalOperative), 15.0);
      EXPECT_LT(grid.element(i, j, pmv::kGlobalOperative), 30.0);
    }
  std::printf("15 July 14:00: air %.2f C, PMV %.2f to %.2f, operative temperature %.2f to %.2f C, %zu sun patches\n",
              p.hour.ta, p.summary.value_minimum[pmv::kPmvGroup], p.summary.value_maximum[pmv::kPmvGroup],
              p.summary.value_minimum[pmv::kOperativeGroup], p.summary.value_maximum[pmv::kOperativeGroup],
              p.patches.size());
  diagram(1006, "pmvmap_operative_temperature_map.png");
  EXPECT_EQ(frame.program().open_diagram_count, 2);
  frame.close();
}

}  // namespace
