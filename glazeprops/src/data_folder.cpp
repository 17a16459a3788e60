// The data folder of the window-properties library from the settings key.
#include "glazeprops/data_folder.h"

#include "platform/paths.h"
#include "platform/registry.h"

namespace glazeprops {

CallCode split_code(int code) {
  CallCode c;
  c.unit = code / 10;  // C++ division truncates toward zero
  c.key_digit = code - 10 * c.unit;
  return c;
}

ProductKey product_key(int keyDigit) {
  if (keyDigit == 1) return {"Corvane-NVX", "Project-NVX"};
  return {"Corvane", "Project"};
}

std::optional<std::string> read_local_path(KeyValue value, int keyDigit) {
  const ProductKey key = product_key(keyDigit);
  const std::string name(value_name(value));
  // A value that is not there reads as this marker, which no stored value
  // can equal (values never hold a NUL).
  const std::string absent(1, '\0');
  std::string stored = platform::GetSetting(key.app, key.section, name, absent);
  if (stored == absent) return std::nullopt;
  stored.erase(stored.find_last_not_of(' ') + 1);
  return stored;
}

std::optional<std::filesystem::path> data_folder_of(std::string_view localPath) {
  const auto lead = platform::leadingPartThrough(std::filesystem::path(localPath), "PROJECT");
  if (!lead) return std::nullopt;
  return *lead / "shade" / "";
}

DataFolder find_data_folder(int keyDigit) {
  DataFolder d;
  const ProductKey key = product_key(keyDigit);
  const std::string where = "settings key " + key.app + "/" + key.section + " of " + platform::registryFile().string();
  const auto local = read_local_path(KeyValue::LocalPath, keyDigit);
  if (!local) {
    d.problem = "LocalPath is not set in the " + where;
    return d;
  }
  d.folder = data_folder_of(*local);
  if (!d.folder) {
    d.problem = "LocalPath \"" + *local + "\" in the " + where + " has no folder PROJECT";
  }
  return d;
}

}  // namespace glazeprops
