// A small case for the engine's tests: a closed cubic room whose six walls
// face the outdoors, with everything VAK reads written the way the earlier
// engines and the front end write it (6.DAT, 8.DAT and 9.DAT through the
// engine library's writers; dat4.dat, DAT1.DAT, Kmfrtbas.DAT and ECM.Dat as
// text). The project around it comes from the delivered case, for its
// window library and the generated climate files.
#pragma once

#include "engine_case.h"
#include "enginelib/illumination_files.h"
#include "enginelib/insolation_file.h"
#include "enginelib/run.h"
#include "enginelib/wall_network_file.h"
#include "test_env.h"
#include "vak/vak.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vaktest {

namespace fs = std::filesystem;

inline std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

using testenv::readLines;

struct BoxOptions {
  float edgeM = 3.0f;           // cube edge
  float uValue = 0.5f;          // W/(m2 K) of every wall, films excluded
  float exteriorFilm = 20.0f;   // W/(m2 K)
  float interiorFilm = 5.0f;    // W/(m2 K); negative: calculated
  float achPerHour = 0.5f;      // infiltration
  float heatingSetpointC = 20.0f;
  bool heating = true;          // false: the heating set point -1E+20 (no heating)
  int fluid = 1;                // what the room holds: 1 air, 2 water, 3 rocks
  std::string coolingSetpoint = "1E+20";
  float outdoorC = 0.0f;        // fixed outdoor temperature
  int warmup = 1;
  int printOption = 2;
  int firstDay = 1, lastDay = 10;  // January 2021
  int lastMonth = 1;
  std::string outputCode = "123";
  std::string selection = "100000000";
  int internalLoadsFlag = 0;
  std::string internalLoadsFile;
  std::string fanLine = "        0.";  // the outdoor capacity record of the volume
  bool noSun = true;
  int skyFlag = 1;
  int solutionType = 2;
  std::string climateFile;  // empty: the generated Stockholm year
};

// The case folder <root>/PROJECT/shade/Box/ with all its input.
class BoxCase {
 public:
  explicit BoxCase(const BoxOptions& o = {}) : options(o) {
    auto prepared = enginecase::PrepareDeliveredCase(root.path());
    project = prepared.project;
    folder = project / "Box";
    fs::create_directories(folder);
    write();
  }

  // Runs the engine's body on the case; returns the exit status.
  int run() {
    enginelib::EngineRun r("Vak", {"vak", folder.string() + "/"});
    r.localClock = [] { return std::tm{}; };
    return enginelib::runEngine(r, vak::vak_body);
  }

  std::string file(const std::string& name) const { return testenv::readRaw(folder / name); }
  std::vector<std::string> lines(const std::string& name) const { return readLines(folder / name); }

  testenv::TempDir root;
  BoxOptions options;
  fs::path project, folder;

 private:
  static constexpr int kWalls = 6;

  void write() {
    const float e = options.edgeM;
    const float areaFt2 = e * e * 10.764f;
    const float volumeFt3 = e * e * e / 0.028316846f;

    // 6.DAT: one volume, six walls, the odd sides outdoors and the even
    // sides in the room; a cube's faces see each other with factor 0.2.
    {
      fortio::Units u;
      u.open(11, folder / "6.DAT", fortio::Status::Replace, fortio::Access::Sequential, fortio::Form::Unformatted);
      enginelib::ExchangeHeader h;
      h.fluid = {options.fluid};
      enginelib::write_exchange_header(u, 11, h);
      enginelib::ExchangeBody b;
      int inRoom = 0;
      for (int s = 1; s <= 2 * kWalls; ++s) {
        enginelib::ExchangeSide side;
        side.ivol = s % 2 == 1 ? 0 : 1;
        side.ivcr = s % 2 == 1 ? (s + 1) / 2 : ++inRoom;
        b.sides.push_back(side);
      }
      enginelib::ExchangeVolume v;
      v.centre = {-e / 2 * 3.2808f, e / 2 * 3.2808f, e / 2 * 3.2808f};
      v.volume = volumeFt3;
      for (int w = 1; w <= kWalls; ++w) v.sides.push_back(2 * w);
      const float emissivity = 0.9f;
      for (int j = 1; j <= kWalls; ++j)
        for (int k = j; k <= kWalls; ++k) {
          const float f = j == k ? 0.0f : 0.2f;
          v.visible.push_back(areaFt2 * f);
          v.longwave.push_back(emissivity * (emissivity * 1.714e-9f * areaFt2) * f);
        }
      b.volumes.push_back(v);
      const std::array<std::array<float, 3>, kWalls> normals = {
          {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}}};
      for (int w = 0; w < kWalls; ++w) {
        enginelib::ExchangeWall wl;
        wl.area = areaFt2;
        wl.normal = normals[static_cast<std::size_t>(w)];
        wl.opaque = true;
        wl.optics.av = {0.7f, 0.7f};
        wl.optics.air = {emissivity, emissivity};
        b.walls.push_back(wl);
      }
      enginelib::write_exchange_body(u, 11, b);
      u.close(11);
    }
    // 8.DAT: one wall type without mass, six walls of kind 5.
    {
      fortio::Units u;
      u.open(11, folder / "8.DAT", fortio::Status::Replace, fortio::Access::Sequential, fortio::Form::Unformatted);
      enginelib::WallNetworkFile f;
      f.title = "Box";
      f.wallTypes.push_back(enginelib::WallTypeNetwork{});
      for (int w = 0; w < kWalls; ++w) {
        enginelib::WallNetworkRecord r;
        r.imat = 5;
        r.uval = options.uValue * 0.1761f;
        r.iwtyp = 1;
        f.walls.push_back(r);
      }
      enginelib::write_wall_network_file(u, 11, f);
      u.close(11);
    }
    // 9.DAT: the period and all-zero day groups (no sun reaches the room).
    {
      enginelib::InsolationFile f;
      f.period = {2021.0f, 1, static_cast<float>(options.firstDay), 2021.0f, options.lastMonth,
                  static_cast<float>(options.lastDay), options.lastMonth};
      const auto quarters = enginelib::insolation_quarters(f.period);
      for (const auto& q : quarters) {
        enginelib::InsolationMonth month;
        for (std::size_t j = 0; j < q.size(); ++j)
          if (q[j]) month.quarters[j] = enginelib::InsolationDayGroup::zeros(2 * kWalls, 2 * kWalls);
        f.months.push_back(month);
      }
      enginelib::write_insolation_file(folder / "9.DAT", f);
    }
    // DAT1.DAT: the six planes (names for the surface files; the shading
    // module's plates).
    {
      auto f10 = [](float v) { return fortio::formatF(v, 10, 2); };
      auto f7 = [](float v) { return fortio::formatF(v, 7, 2); };
      auto f5 = [](float v) { return fortio::formatF(v, 5, 2); };
      struct P {
        const char* name;
        float zenith, azimuth, x, y, z, a, b;
      };
      const P planes[kWalls] = {{"Floor", 180, 0, -e, 0, 0, e, e},   {"Ceiling", 0, 0, 0, 0, e, e, e},
                                {"LeftW", 90, -90, -e, 0, 0, e, e}, {"RightW", 90, 90, 0, e, 0, e, e},
                                {"Back", -90, 0, -e, 0, e, e, e},   {"Front", 90, 0, 0, 0, 0, e, e}};
      std::vector<std::string> l = {"Box", f7(1) + f7(kWalls), f7(1)};
      for (const P& p : planes) {
        l.push_back(fortio::formatA(p.name, 10) + f10(1) + f10(p.zenith) + f10(p.azimuth) + f10(p.x) + f10(p.y) +
                    f10(p.z) + f5(0) + f5(1));
        l.push_back(f7(p.a) + f7(p.b) + f7(0) + f7(0) + f7(0) + f7(0) + f5(1) + f5(1) + f5(0.7f) + f5(0.7f) + f5(0));
        l.push_back(" .90  .90");
      }
      testenv::writeRaw(folder / "DAT1.DAT", crlf(l));
    }
    // dat4.dat.
    {
      const std::string climate =
          options.climateFile.empty() ? (enginecase::ClimateFolder() / "Stockholm.cli").string() : options.climateFile;
      std::vector<std::string> l = {
          std::to_string(options.solutionType) + " " + (options.noSun ? "1" : "0") + " 1 " +
              fortio::formatF(options.outdoorC, 0, 1),
          climate,
          "Box case",
          std::to_string(options.skyFlag),
          fortio::formatF(options.warmup, 10, 0),
          fortio::formatF(options.printOption, 10, 0),
          "1 " + fortio::formatF(options.exteriorFilm, 0, 1) + " " + fortio::formatF(options.interiorFilm, 0, 1) +
              " .2",
          "     1    -1",
          options.outputCode,
          options.selection,
          " " + std::to_string(options.internalLoadsFlag) + "\t",
          options.internalLoadsFile,
          "Box calendar",
          " 1\t1E+20\t1E+20",
          " 1",
          "1\t1\t31\t12",
          " 1",
          "01\t24\t" + fortio::formatF(options.achPerHour, 0, 2) + "\t1E+20\t" +
              (options.heating ? fortio::formatF(options.heatingSetpointC, 0, 1) : std::string("-1E+20")) +
              "\t1E+20\t" + options.coolingSetpoint + "\t0",
          "     -1.00",
          "      0.00",
          options.fanLine,
      };
      testenv::writeRaw(folder / "DAT4.DAT", crlf(l));
    }
    testenv::writeRaw(folder / "ECM.Dat", " 0       Vuna\r\n");
    testenv::writeRaw(folder / "Kmfrtbas.DAT", crlf({"C***VASP-S", "C***VASP-E", "C***VUNA-S", "1", "C***VUNA-E"}));
  }
};

}  // namespace vaktest
