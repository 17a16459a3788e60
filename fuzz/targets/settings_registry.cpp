// The settings file (the platform's registry INI): parsed and written back
// (platform::IniFile; what is written must read back to the same text, the
// store's round trip), looked up through the store (GetSetting,
// GetAllSettings on the file CORVANE_REGISTRY names), and read as the front
// end reads it at start-up (TORVE1::LoadSettings under both key choices) and
// as glazeprops finds its data folder from it (glazeprops::find_data_folder).
//
// Documented failure: none; a file the store cannot read gives the
// defaults. A round trip that changes the text is reported and aborts.
#include "fe_target.h"
#include "glazeprops/data_folder.h"
#include "platform/registry.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_NUMERIC, "C");
  fuzz::quietStreams();
  fuzz::answerDialogs();
  ::setenv("CORVANE_REGISTRY", (fuzz::scratch() / "registry.ini").c_str(), 1);
  ::setenv("HOME", fuzz::scratch().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::bytes(data, size);
  const std::string once = platform::IniFile::parse(text).serialize();
  const std::string twice = platform::IniFile::parse(once).serialize();
  if (once != twice) {
    std::fprintf(stderr, "settings file: a rewrite does not read back the same\n--- first\n%s\n--- second\n%s\n",
                 once.c_str(), twice.c_str());
    std::abort();
  }

  fuzz::writeFile(fuzz::scratch() / "registry.ini", text);
  for (const char* line : {"", "TARLO-CORVANE 2"}) {
    TORVE1::ChooseSettingsKeys(line);
    TORVE1::LoadSettings();
    platform::GetAllSettings(TORVE1::SettingsApp, TORVE1::SettingsSection);
  }
  for (int digit : {0, 1}) {
    glazeprops::find_data_folder(digit);
    glazeprops::read_local_path(glazeprops::KeyValue::SystemPath, digit);
  }
  return 0;
}
