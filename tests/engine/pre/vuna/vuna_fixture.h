// Small VUNA cases: rectangular sides in the layout of 7.dat, and a case
// folder with the files VUNA reads (7.dat written by its writer, DAT1.DAT's
// first two lines, DAT3.DAT, DAT4.DAT, the earlier sections of Kmfrtbas.DAT,
// ECM.Dat and a one-pane window library in the project folder).
#pragma once

#include "enginelib/fortio.h"
#include "enginelib/illumination_files.h"
#include "enginelib/insolation_file.h"
#include "enginelib/run.h"
#include "test_env.h"
#include "vuna/vuna.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace vunatest {

using Vec3 = std::array<float, 3>;

inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A rectangle side: origin at its first corner, x axis ex along the width,
// y axis ey along the height (unit vectors), normal ex x ey; its 8 x 8 grid
// of cell centres; corners counter-clockwise around the normal.
inline enginelib::SideGeometry rectangle(const Vec3& origin, const Vec3& ex, const Vec3& ey, float width, float height,
                                         int ivol) {
  enginelib::SideGeometry s;
  const Vec3 n = cross(ex, ey);
  s.area = width * height;
  s.a = n[0] * s.area;
  s.b = n[1] * s.area;
  s.c = n[2] * s.area;
  s.ivol = ivol;
  s.origin = origin;
  s.axes = {ex, ey, n};
  s.corners = {{0.0f, 0.0f, 0.0f}, {width, 0.0f, 0.0f}, {width, height, 0.0f}, {0.0f, height, 0.0f}};
  s.nopts = 4;
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i)
      s.grid.push_back({(static_cast<float>(i) + 0.5f) * width / 8.0f, (static_cast<float>(j) + 0.5f) * height / 8.0f});
  s.nval = 64;
  s.darea = s.area / 64.0f;
  return s;
}

// The back side of a rectangle: the same outline seen from behind.
inline enginelib::SideGeometry back_of(const enginelib::SideGeometry& front, int ivol) {
  const Vec3 ex = front.axes[0], ey = front.axes[1];
  const float w = front.corners[1][0], h = front.corners[2][1];
  // Origin at the far end of the width, x axis reversed.
  const Vec3 o{front.origin[0] + ex[0] * w, front.origin[1] + ex[1] * w, front.origin[2] + ex[2] * w};
  return rectangle(o, {-ex[0], -ex[1], -ex[2]}, ey, w, h, ivol);
}

inline enginelib::WallWindowData wall(int imat, int ibead = 0, int iwitp = 0) {
  enginelib::WallWindowData w;
  w.imat = imat;
  w.ibead = ibead;
  w.iwitp = iwitp;
  if (imat >= 2) {
    w.width = 4.0f;
    w.height = 4.0f;
    w.tilt = 1.5708f;
  }
  return w;
}

inline std::string lines(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += item + "\r\n";
  return text;
}

// One clear pane (normal solar transmittance 0.83) as the only window type.
inline const std::string kLibrary =
    lines({"1 ! Number of glass types", "Clear  0.84  0.84 3", "  0.83  0.08  0.08",
           "1 ! Number of gas types  k   dk   u   du   r   dr   p   dp",
           "air 0.0241 7.6e-5 1.71e-5 5e-8 1.29 -0.0046 1.0 0", "1 ! Number of window types", "single", "1",
           "clear", "0"});

struct Dates {
  int y1, m1, d1, y2, m2, d2;
};

inline std::string f103(double v) { return fortio::formatF(v, 10, 3); }

// DAT3.DAT as the front end writes it; `tail` follows line 9 (the curtain
// schedule, or anything that must not be read).
inline std::string dat3_text(const vuna::Site& s, const Dates& d, const std::string& tail = "") {
  std::string t = "Test case\r\n" + f103(s.rotationDeg) + "\r\n" + f103(s.latitudeDeg) + f103(s.longitudeDeg) +
                  f103(s.meridianDeg) + "\r\n";
  for (int v : {d.y1, d.m1, d.d1, d.y2, d.m2, d.d2}) t += f103(v) + "\r\n";
  return t + tail;
}

// DAT4.DAT with the records read_dat4_header passes over and the
// comfort-volume flags.
inline std::string dat4_text(int comfortVolume) {
  std::string flags(20, '0');
  if (comfortVolume >= 1) flags[static_cast<std::size_t>(comfortVolume - 1)] = '1';
  return lines({"2 0 0 20", "climate.cli", "ident", "0", "      0.00", "      0.00", "0.1 25 -1 0.2", "1 -1", "1", flags});
}

inline const std::string kKmfrtbasBefore = lines({"C***VASP-S", " 1", "C***VASP-E", "C***VEZ-S", " 1", "C***VEZ-E"});

// A case folder <tmp>/PROJECT/proj/case1/ and VUNA run on it in-process.
class VunaCase : public ::testing::Test {
 protected:
  VunaCase() : project(tmp.path() / "PROJECT" / "proj"), folder(project / "case1") {
    std::filesystem::create_directories(folder);
    testenv::writeRaw(project / "Wndw.Lib", kLibrary);
    testenv::writeRaw(folder / "DAT1.DAT", "Test case\r\n   1.00   3.00\r\n");
    testenv::writeRaw(folder / "DAT4.DAT", dat4_text(1));
    testenv::writeRaw(folder / "Kmfrtbas.DAT", kKmfrtbasBefore + "an older VUNA section\r\n");
    testenv::writeRaw(folder / "ECM.Dat", " 0      Start\r\n");
  }

  void write7(const std::vector<enginelib::SideGeometry>& sides, const std::vector<enginelib::WallWindowData>& walls,
              int nv) {
    fortio::Units units;
    units.open(30, folder / "7.dat", fortio::Status::Replace, fortio::Access::Sequential, fortio::Form::Unformatted);
    enginelib::write_side_geometry_title(units, 30, "Test case");
    enginelib::SideGeometryBody body;
    body.sides = sides;
    body.walls = walls;
    body.nv = nv;
    enginelib::write_side_geometry_body(units, 30, body);
    units.close(30);
  }
  void write3(const vuna::Site& site, const Dates& d, const std::string& tail = "") {
    testenv::writeRaw(folder / "DAT3.DAT", dat3_text(site, d, tail));
  }

  int run(void (*body)(enginelib::EngineRun&) = vuna::run_vuna) {
    enginelib::EngineRun r("Vuna", {"/opt/VEDORA/vuna", folder.string() + "/"});
    r.localClock = [] { return std::tm{}; };
    return enginelib::runEngine(r, body);
  }

  enginelib::InsolationFile nine(int keptSides) const {
    return enginelib::read_insolation_file(folder / "9.DAT", keptSides);
  }
  std::string text(const std::string& name) const { return testenv::readRaw(folder / name); }
  // The lines of the VUNA section of Kmfrtbas.DAT, markers included.
  std::vector<std::string> comfortSection() const {
    std::vector<std::string> out;
    const std::string all = text("Kmfrtbas.DAT");
    bool in = false;
    std::size_t start = 0;
    while (start < all.size()) {
      std::size_t end = all.find("\r\n", start);
      if (end == std::string::npos) end = all.size();
      const std::string line = all.substr(start, end - start);
      if (line.rfind("C***VUNA-S", 0) == 0) in = true;
      if (in) out.push_back(line);
      start = end + 2;
    }
    return out;
  }

  testenv::TempDir tmp;
  std::filesystem::path project;
  std::filesystem::path folder;
};

}  // namespace vunatest
