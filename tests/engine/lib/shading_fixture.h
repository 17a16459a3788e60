// Small case folders for the shading module's tests: DAT1.DAT written in the
// front end's layout (F10.2 plane records, F7.2 dimensions, F5.2 groups),
// with WSState.dat and Corvane.LIB of the project when a device is wanted.
#pragma once

#include "enginelib/fortio.h"
#include "enginelib/run.h"
#include "enginelib/shading_geometry.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace shadingfixture {

// One element of DAT1.DAT. Lengths metres, angles degrees. `extra` is the
// line after the group (window type, or the two emissivities of type 1);
// `hole`/`hole_extra` the hole's group of a shape-3 wall.
struct Surface {
  std::string name;
  int shape = 1;
  double zenith = 90, azimuth = 0;
  double x = 0, y = 0, z = 0;
  int front_volume = 0, back_volume = 0;
  std::array<double, 6> dims{};
  std::array<double, 5> group{0, 0, 0.6, 0, 0};  // plain: absorptance 0.6, no transmission
  std::string extra;
  std::array<double, 5> hole{};
  std::string hole_extra;
};

inline std::string F(double v, int width) { return fortio::formatF(v, width, 2); }
// A dimension: two decimals as the front end writes them, more when the
// fixture needs them (the reader takes a written point as it stands).
inline std::string D(double v) {
  return std::abs(v * 100 - std::round(v * 100)) > 1e-9 ? fortio::formatF(v, 7, 5) : fortio::formatF(v, 7, 2);
}
// A group field: two decimals, or none when the value needs the columns
// (a product id is written "2005.").
inline std::string G(double v) { return std::abs(v) >= 100 ? fortio::formatF(v, 5, 0) : fortio::formatF(v, 5, 2); }

inline std::string dat1_text(const std::vector<Surface>& surfaces, int volumes = 1, const std::string& title = "Test case") {
  std::string t = title + "\r\n";
  t += F(volumes, 7) + F(static_cast<double>(surfaces.size()), 7) + "  19  90\r\n";
  for (int v = 0; v < volumes; ++v) t += F(1, 7) + "\r\n";
  for (int v = 0; v < volumes * (volumes - 1) / 2; ++v) t += F(0, 7) + F(0, 7) + "\r\n";
  for (const Surface& s : surfaces) {
    std::string name = s.name;
    name.resize(10, ' ');
    t += name + F(s.shape, 10) + F(s.zenith, 10) + F(s.azimuth, 10) + F(s.x, 10) + F(s.y, 10) + F(s.z, 10) +
         F(s.front_volume, 5) + F(s.back_volume, 5) + "\r\n";
    for (double d : s.dims) t += D(d);
    for (double g : s.group) t += G(g);
    t += "\r\n";
    if (!s.extra.empty()) t += s.extra + "\r\n";
    if (s.shape == 3) {
      for (double g : s.hole) t += G(g);
      t += "\r\n";
      if (!s.hole_extra.empty()) t += s.hole_extra + "\r\n";
    }
  }
  return t;
}

// A horizontal square plate of side w at height h over (x0, y0), facing up
// (zenith 0) or down (zenith 180).
inline Surface horizontal(const std::string& name, double x0, double y0, double w, double h, bool up,
                          double length = -1) {
  Surface s;
  s.name = name;
  s.zenith = up ? 0 : 180;
  s.azimuth = 0;
  // Zenith 0: X = x0 + x with x from -B to 0; zenith 180: X = x0 - x.
  s.x = up ? x0 + w : x0;
  s.y = y0;
  s.z = h;
  s.dims = {length > 0 ? length : w, w, 0, 0, 0, 0};
  return s;
}

// A vertical plate in the plane x = x0 facing +x (azimuth 0) from y0 to
// y0 + A and z0 to z0 + B.
inline Surface vertical(const std::string& name, double x0, double y0, double z0, double A, double B) {
  Surface s;
  s.name = name;
  s.zenith = 90;
  s.azimuth = 0;
  s.x = x0;
  s.y = y0;
  s.z = z0;
  s.dims = {A, B, 0, 0, 0, 0};
  return s;
}

// A case folder <tmp>/PROJECT/proj/case1/ with its own engine run.
class ShadingCase : public ::testing::Test {
 protected:
  ShadingCase()
      : project(tmp.path() / "PROJECT" / "proj"),
        folder(project / "case1"),
        run("Vak", {"/opt/VEDORA/vak", folder.string() + "/"}) {
    std::filesystem::create_directories(folder);
  }

  void write(const std::vector<Surface>& surfaces, int volumes = 1) {
    testenv::writeRaw(folder / "DAT1.DAT", dat1_text(surfaces, volumes));
  }
  std::string folder_text() const { return folder.string() + "/"; }
  void read(const enginelib::ShadingInputs& in = {}) {
    enginelib::read_surfdata(run, geometry, in, 6, folder_text());
  }
  void compute(const enginelib::ShadingInputs& in = {}) {
    enginelib::shading_geometry(run, geometry, in, 6, folder_text());
  }
  std::string screen() const { return testenv::readRaw(folder / "Screen.lis"); }

  // Runs `action`, expects a stop, and returns what reached the screen.
  template <typename A>
  std::string stopScreen(A action) {
    try {
      action();
    } catch (const enginelib::EngineStop& s) {
      EXPECT_TRUE(s.message().empty()) << s.message();
      return screen();
    }
    ADD_FAILURE() << "no stop";
    return {};
  }

  const enginelib::ShadingSide& side(int k) const { return geometry.sides[static_cast<std::size_t>(k)]; }

  // The final view factor from -> to (0 when there is no entry).
  float vf(int from, int to, bool on = true) const {
    float v = 0.0f;
    for (const auto& p : geometry.pairs)
      if (p.from == from && p.to == to) v += on ? p.vf_on : p.vf_off;
    return v;
  }
  // Sky + ground factors + every pair view factor of a side: 1 after normalisation.
  float closure(int k, bool on = true) const {
    const auto& s = side(k);
    float sum = on ? (s.sky_af_on + s.ground_af_on) / s.area : (s.sky_af_off + s.ground_af_off) / s.area;
    for (const auto& p : geometry.pairs)
      if (p.from == k) sum += on ? p.vf_on : p.vf_off;
    return sum;
  }

  testenv::TempDir tmp;
  std::filesystem::path project;
  std::filesystem::path folder;
  enginelib::EngineRun run;
  enginelib::ShadingGeometry geometry;
};

}  // namespace shadingfixture
