// The export of libglazeprops.so: one synchronous call of the library on
// state that lives from the first call until the host process ends.
#include "glazeprops/glazeprops.h"

#include <cstdint>
#include <mutex>
#include <new>

namespace {

// The library's static storage, made at the first call. Nothing escapes the
// export: every failure becomes -1 in u, g and t with the reason in the log.
glazeprops::WindowPropertiesLibrary* library() {
  static glazeprops::WindowPropertiesLibrary* instance = new (std::nothrow) glazeprops::WindowPropertiesLibrary();
  return instance;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void GETWINDOWPROPERTIES(std::int16_t* code,
                                                                            std::int16_t* windowType, float* u,
                                                                            float* g, float* t, std::int16_t* mode) {
  if (u == nullptr || g == nullptr || t == nullptr) return;
  *u = *g = *t = glazeprops::kFailed;
  if (code == nullptr || windowType == nullptr || mode == nullptr) return;
  try {
    // The state is shared by every call: calls never overlap.
    static std::mutex calls;
    const std::lock_guard<std::mutex> lock(calls);
    glazeprops::WindowPropertiesLibrary* lib = library();
    if (lib == nullptr) return;
    const glazeprops::CallResult r = lib->get_window_properties(*code, *windowType, *mode);
    *u = r.values.u;
    *g = r.values.g;
    *t = r.values.t;
  } catch (...) {
    *u = *g = *t = glazeprops::kFailed;
  }
}
