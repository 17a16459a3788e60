// The front end's way to the window-properties library.
//
// libglazeprops.so lies in the system folder. It is opened at the first call
// (dlopen), its one export GETWINDOWPROPERTIES is bound by name, and it stays
// loaded until the program ends; every call runs synchronously on the
// calling (GUI) thread, one at a time. The library takes no file names: it
// finds the project shade through the registry value LocalPath of the key
// its code argument selects, and reads Wndw.Lib, DLLInput.dat, Corvane.LIB
// and the working case's WSState.dat there (the callers write them first).
//
// On failure the library returns -1 in U, g and t and writes the reason to
// glazeprops.log in that data folder; the loader hands the reason on, for the
// caller to show: the log's lines of the reason, without its line of the
// call's time and arguments. Every form that asks for U, g or t goes through here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

namespace GlazeProps {

inline constexpr const char* kLibraryFile = "libglazeprops.so";
inline constexpr const char* kExportName = "GETWINDOWPROPERTIES";
inline constexpr const char* kLogFile = "glazeprops.log";

struct Properties {
  bool ok = false;
  float u = -1.0f;  // W/(m2 K)
  float g = -1.0f;  // total solar energy transmittance, 0..1
  float t = -1.0f;  // direct solar transmittance, 0..1
  std::string reason;  // why there are no values (empty when ok)
};

// One library file, loaded at its first call and then kept loaded.
class Loader {
 public:
  explicit Loader(std::filesystem::path folder);
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // GETWINDOWPROPERTIES(code, windowType, U, g, t, mode). code: ten times
  // the file unit for the window library plus the key digit (1 the settings
  // key with the edition suffix); mode 1 the working case's window with its
  // shading device, 0 the window type alone. Arguments outside the 16-bit
  // range the export takes are refused without a call.
  Properties Call(int code, int windowType, int mode);

  bool Loaded() const;
  const std::filesystem::path& File() const { return file_; }

 private:
  using Export = void (*)(std::int16_t*, std::int16_t*, float*, float*, float*, std::int16_t*);
  bool Load(std::string& reason);

  std::filesystem::path file_;
  void* handle_ = nullptr;
  Export export_ = nullptr;
  mutable std::mutex mutex_;
};

// The folder the program's library is loaded from: the system folder
// (TORVE1::SystemPath) unless SetLibraryFolder named another before the
// first call.
void SetLibraryFolder(const std::filesystem::path& folder);
std::filesystem::path LibraryFolder();

// Loader::Call on the program's library.
Properties GetWindowProperties(int code, int windowType, int mode);

// The data folder the library works in for a key digit (the project shade
// of the registry's LocalPath), and the reason when there is none.
struct DataFolder {
  std::filesystem::path folder;
  std::string problem;
};
DataFolder LibraryDataFolder(int keyDigit);

}  // namespace GlazeProps
