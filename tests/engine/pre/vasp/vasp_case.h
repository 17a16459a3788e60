// A small case folder for VASP's tests: DAT1.DAT written from plane
// descriptions in the column layout the front end uses, a minimal DAT4.DAT
// naming the comfort volume, and ECM.Dat with the front end's start record.
#pragma once

#include "enginelib/fortio.h"
#include "enginelib/geometry_files.h"
#include "enginelib/run.h"
#include "platform/textfile.h"
#include "test_env.h"
#include "vasp/vasp.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vasptest {

namespace fs = std::filesystem;

// The type values of a wall (record b's last five fields and what follows).
struct TypeValues {
  float type = 1.0f;
  float second = 1.0f;
  float oddAbsorptance = 0.7f;
  float evenAbsorptance = 0.5f;
  float insulation = 0.0f;
  int windowType = 0;             // written when type is 2..4 or 6
  float oddEmissivity = 0.9f;     // written when type is neither 0 nor 6
  float evenEmissivity = 0.9f;
};

struct PlaneSpec {
  std::string name = "Wall";
  float shape = 1.0f;
  float zenith = 90.0f;
  float azimuth = 0.0f;
  std::array<float, 3> origin{};  // metres
  float oddVolume = 0.0f;
  float evenVolume = 1.0f;
  std::array<float, 6> dim{4.0f, 2.5f, 0, 0, 0, 0};  // metres
  TypeValues wall;
  TypeValues window;  // shape 3 only
};

struct CaseSpec {
  std::string title = "Test case";
  std::vector<float> fluids{1.0f};
  std::vector<std::pair<float, float>> pairs;  // metres, square metres
  std::vector<PlaneSpec> planes;
  std::optional<float> volumeCount;  // default: fluids.size()
  std::optional<float> planeCount;   // default: planes.size()
  int comfortVolume = 0;             // 0: none selected
};

inline std::string f(float v, int w, int d) { return fortio::formatF(v, w, d); }

// A real in a field of width w with as many decimals as fit (a value with
// its decimal point is read as written), at most `most`.
inline std::string fitted(float v, int w, int most = 5) {
  for (int d = most; d > 0; --d) {
    const std::string s = fortio::formatF(v, w, d);
    if (s.find('*') == std::string::npos && s.front() == ' ') return s;
  }
  return fortio::formatF(v, w, 0);
}

inline void typeLines(std::string& out, const TypeValues& t) {
  if ((t.type >= 2 && t.type <= 4) || t.type == 6) out += " " + std::to_string(t.windowType) + "\r\n";
  if (t.type != 0 && t.type != 6) out += " " + f(t.oddEmissivity, 5, 2) + " " + f(t.evenEmissivity, 5, 2) + "\r\n";
}

inline std::string dat1Text(const CaseSpec& c) {
  std::string out = c.title + "\r\n";
  out += f(c.volumeCount.value_or(static_cast<float>(c.fluids.size())), 7, 2) +
         f(c.planeCount.value_or(static_cast<float>(c.planes.size())), 7, 2) + "\r\n";
  for (float fl : c.fluids) out += f(fl, 7, 2) + "\r\n";
  for (const auto& [d, a] : c.pairs) out += fitted(d, 7, 4) + fitted(a, 7, 4) + "\r\n";
  for (const auto& p : c.planes) {
    out += fortio::formatA(p.name, 10) + f(p.shape, 10, 2) + fitted(p.zenith, 10) + fitted(p.azimuth, 10);
    for (float v : p.origin) out += fitted(v, 10);
    out += f(p.oddVolume, 5, 2) + f(p.evenVolume, 5, 2) + "\r\n";
    for (float v : p.dim) out += fitted(v, 7, 4);
    const auto& t = p.wall;
    out += f(t.type, 5, 2) + f(t.second, 5, 2) + f(t.oddAbsorptance, 5, 2) + f(t.evenAbsorptance, 5, 2) +
           f(t.insulation, 5, 2) + "\r\n";
    typeLines(out, t);
    if (static_cast<int>(p.shape) == 3) {
      const auto& w = p.window;
      out += f(w.type, 5, 2) + f(w.second, 5, 2) + f(w.oddAbsorptance, 5, 2) + f(w.evenAbsorptance, 5, 2) +
             f(w.insulation, 5, 2) + "\r\n";
      typeLines(out, w);
    }
  }
  return out;
}

inline std::string dat4Text(int comfortVolume) {
  std::string flags(20, '0');
  if (comfortVolume >= 1 && comfortVolume <= 20) flags[static_cast<std::size_t>(comfortVolume - 1)] = '1';
  return "2 0 0 20\r\nclimate.cli\r\nident\r\n0\r\n1.00\r\n0.00\r\n0.1 25 8 0.2\r\n1 1\r\n1\r\n" + flags + "\r\n";
}

// A case folder with the front end's start record in ECM.Dat.
class CaseFolder {
 public:
  CaseFolder() : folder_((dir_.path() / "case").string() + "/") {
    fs::create_directories(folder_);
    testenv::writeRaw(path("ECM.Dat"), " 0      Start\r\n");
  }
  explicit CaseFolder(const CaseSpec& spec) : CaseFolder() { write(spec); }

  void write(const CaseSpec& spec) {
    testenv::writeRaw(path("DAT1.DAT"), dat1Text(spec));
    testenv::writeRaw(path("DAT4.DAT"), dat4Text(spec.comfortVolume));
  }

  fs::path path(const std::string& name) const { return fs::path(folder_) / name; }
  const std::string& folder() const { return folder_; }
  std::string text(const std::string& name) const { return testenv::readRaw(path(name)); }
  std::vector<std::string> lines(const std::string& name) const { return platform::splitLines(text(name)); }

  // Runs VASP in-process on the folder; the exit status.
  int run() const {
    enginelib::EngineRun engine("Vasp", {"vasp", folder_});
    engine.localClock = [] {
      std::tm t{};
      t.tm_year = 124;
      t.tm_mon = 0;
      t.tm_mday = 2;
      return t;
    };
    return enginelib::runEngine(engine, vasp::run_vasp);
  }

  enginelib::GeometryFile geometry() const {
    fortio::Units units;
    units.open(1, path("1.DAT"), fortio::Status::Old);
    return enginelib::read_geometry_file(units, 1);
  }

 private:
  testenv::TempDir dir_;
  std::string folder_;
};

}  // namespace vasptest
