// Where the window-properties library finds its data.
//
// The library takes no file names from its caller. The code argument of the
// export says which settings key holds the front end's local folder: its
// last digit is the key digit (1 the key with the edition suffix, any other
// digit the key without it), its tens the file unit of the window library.
// The local folder (registry value LocalPath, platform/registry.h) is cut
// after its first component PROJECT, whatever its letter case, and the
// project folder shade below it is the data folder: Wndw.Lib, DLLInput.dat
// and Corvane.LIB lie there, the working case's WSState.Dat in its case
// folder temporar. Paths keep the case they were typed in; the files are
// found whatever the case of their names (platform::resolve).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace glazeprops {

// The code argument taken apart: unit = code / 10 (toward zero), key digit
// = code - 10 x unit, carrying the code's sign.
struct CallCode {
  int unit = 0;
  int key_digit = 0;
};
CallCode split_code(int code);

// A settings key of the front end: application and section.
struct ProductKey {
  std::string app;
  std::string section;
};
// Key digit 1: "Corvane-NVX" / "Project-NVX"; any other: "Corvane" / "Project".
ProductKey product_key(int keyDigit);

// The two values the library may read from the product key.
enum class KeyValue { LocalPath = 1, SystemPath = 2 };
inline constexpr std::string_view value_name(KeyValue v) {
  return v == KeyValue::LocalPath ? "LocalPath" : "SystemPath";
}

// The value as stored (trailing blanks removed), or nothing when the key or
// value does not exist.
std::optional<std::string> read_local_path(KeyValue value, int keyDigit);

// The data folder of a local folder: its part up to and including the first
// component "PROJECT" (any letter case), then "shade/". Nothing when no
// component is PROJECT.
std::optional<std::filesystem::path> data_folder_of(std::string_view localPath);

inline constexpr const char* kCaseFolderName = "temporar";
inline constexpr const char* kWindowLibraryName = "Wndw.Lib";
inline constexpr const char* kStateFileName = "WSState.Dat";
inline constexpr const char* kShadingLibraryName = "Corvane.lib";
inline constexpr const char* kLogFileName = "glazeprops.log";

// The data folder of the key digit, or the reason there is none (the key or
// value missing, no PROJECT in it).
struct DataFolder {
  std::optional<std::filesystem::path> folder;  // ends with '/'
  std::string problem;
};
DataFolder find_data_folder(int keyDigit);

}  // namespace glazeprops
