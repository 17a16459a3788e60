// What the glazeprops targets share: the settings file that names the
// prepared case tree's PROJECT folder as the local folder (both keys), and
// the calls the front end makes.
#pragma once

#include "fuzz_support.h"
#include "glazeprops/glazeprops.h"
#include "platform/paths.h"
#include "platform/registry.h"

#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace fuzz {

inline void glazepropsSetUp() {
  std::setlocale(LC_NUMERIC, "C");
  quietStreams();
  const auto registry = scratch() / "registry.ini";
  ::setenv("CORVANE_REGISTRY", registry.c_str(), 1);
  const std::string local = (caseCopy().root / "PROJECT").string();
  for (const auto& [app, section] : {std::pair{"Corvane-NVX", "Project-NVX"}, std::pair{"Corvane", "Project"}}) {
    std::string error;
    if (!platform::SaveSetting(app, section, "LocalPath", local, &error)) throw std::runtime_error(error);
  }
  caseCopy().snapshot = TreeSnapshot(caseCopy().root);
}

// Window type 1 and 2 alone (mode 0) and the case's window with its device
// (mode 1), under both keys. The library state lives as long as the process,
// as the export's one instance lives as long as the front end: a call reads
// again what changed since the call before (the fuzzed file, written before
// the calls; the kernel's notifications tell) and keeps the rest, so the
// files no input changes are read once.
// The text of glazeprops.log is made of each call's result, but not
// written: writing it is the writer's matter, not the reader's.
// With secondType false the call of window type 2 is left out: a target of
// the case's files gets nothing from a second type of the library. With
// bothKeys false the case's window is computed under key 1 alone: both
// keys name the same data folder, so the second call repeats the first for
// a target of a file in it.
inline void glazepropsCalls(bool secondType = true, bool bothKeys = true) {
  static auto* library = [] {
    auto* made = new glazeprops::WindowPropertiesLibrary;
    made->set_log_enabled(false);
    return made;
  }();
  for (const auto& [code, type, mode] : {std::tuple{1, 1, 0}, std::tuple{1, 2, 0}, std::tuple{1, 1, 1}, std::tuple{0, 1, 1}}) {
    if ((type == 2 && !secondType) || (code == 0 && !bothKeys)) continue;
    glazeprops::log_text(code, type, mode, library->get_window_properties(code, type, mode));
  }
}

}  // namespace fuzz
