// A data folder for the window-properties library: a temporary local folder
// <tmp>/Corvane/PROJECT with the project shade, named as LocalPath in a
// temporary settings file, and writers of the files the library reads.
#pragma once

#include "glazeprops/glazeprops.h"
#include "test_env.h"

#include <filesystem>
#include <string>
#include <vector>

namespace glazetest {

namespace fs = std::filesystem;

// Glasses: float_4 (0.84/0.08/0.08, emissivity 0.837), noemit_4 (the same
// optics, long-wave emissivity 0), lowe_4 (0.62/0.25/0.22, front 0.837,
// back 0.04, coated). Gases: air and argon as the installed project's
// library gives them. Window types:
//   1 single float_4           2 double float_4 12 air float_4
//   3 single noemit_4          4 triple float_4 12 air x2
//   5 double float_4 16 air    6 double lowe_4 16 argon float_4 (coating inward)
//   7 five panes float_4 12 air
inline const char* const kWindowLibrary =
    "3 ! Number of glass types\r\n"
    "float_4 0.837 0.837 3\r\n 0.84 0.08 0.08\r\n"
    "noemit_4 0 0 3\r\n 0.84 0.08 0.08\r\n"
    "lowe_4 0.837 0.04 3\r\n 0.62 0.25 0.22\r\n"
    "2 ! Number of gas types  k   dk   u   du   r   dr   p   dp\r\n"
    "air 0.024069 7.76e-5 1.7217e-5 4.94e-8 1.2909 -0.0044035 0.71958 -2.308e-4\r\n"
    "argon 0.016349 5.149e-5 2.1e-5 6.451e-8 1.7801 -0.0060722 0.67037 -4.8777e-5\r\n"
    "7 ! Number of window types\r\n"
    "single 1 float_4 0\r\n"
    "double 2 float_4 0 12 air float_4 0\r\n"
    "single_noemit 1 noemit_4 0\r\n"
    "triple 3 float_4 0 12 air float_4 0 12 air float_4 0\r\n"
    "double16 2 float_4 0 16 air float_4 0\r\n"
    "lowe_argon 2 float_4 0 16 argon lowe_4 1\r\n"
    "five 5 float_4 0 12 air float_4 0 12 air float_4 0 12 air float_4 0 12 air float_4 0\r\n";

// The parameter file as the front end writes it by default (a "#" line,
// one comment line per key, then "key,value" lines).
std::string defaultDllInput();
// The same with some values replaced: {key, "value text"}.
std::string dllInputWith(const std::vector<std::pair<int, std::string>>& values);

class TestProject {
 public:
  // LocalPath under the key of key digit 1 ("Corvane-NVX"/"Project-NVX").
  TestProject();

  const fs::path& localPath() const { return local_; }
  fs::path shade() const { return local_ / "shade"; }
  fs::path caseFolder() const { return local_ / "shade" / "Temporar"; }
  fs::path log() const { return shade() / "glazeprops.log"; }

  void writeLibrary(const std::string& text = kWindowLibrary) const;
  void writeDllInput(const std::string& text = defaultDllInput()) const;
  // WSState.Dat of the working case: the given lines (CR LF).
  void writeState(const std::vector<std::string>& lines) const;
  void writeShadingLibrary(const std::vector<std::string>& lines) const;
  // All four with a window of 1.0 m x 1.3 m and no device.
  void writeAll(int windowType = 1) const;
  // Sets LocalPath of a key in the settings file.
  void setLocalPath(const std::string& app, const std::string& section, const std::string& value) const;

  testenv::TempDir tmp;

 private:
  testenv::EnvGuard env_;
  fs::path local_;
};

// Everything a call gives back, the floats as bit patterns.
std::string outcome(const glazeprops::CallResult& r);

// The delivered project shade in the project's folder, with Wndw.Lib as the
// front end writes it from the delivered glasses, gases and window types
// (angle-table, slab, spectral and switchable glasses).
void writeDeliveredLibrary(const TestProject& d);

}  // namespace glazetest
