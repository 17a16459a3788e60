/*
 * Builds the temporary project folder that a window-properties test runs on, and turns call
 * results into text that can be compared. Constructing a TestProject creates the folders and
 * stores the local path in the settings; the write functions then supply the input files. writeAll
 * gives a complete plain set, after which a test can write single files anew before its call.
 */
#include "glazeprops_fixture.h"

#include "engine_case.h"
#include "platform/registry.h"
#include "run/wndwlib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace glazetest {

namespace {

struct Key {
  int key;
  const char* name;
  const char* value;
};
// Feeds both the comment lines and the data lines, so its order is the order in the file. Values
// stay text, which lets a test put in something that is not a number.
const Key kKeys[] = {
    {1, "Altitude of the sun", "0"},          {2, "Direct Solar irradiation", "500"},
    {3, "Outdoortemperature", "0"},           {4, "Indoortemperature", "20"},
    {5, "Outdoor conv. coeff.", "20"},        {6, "Indoor conv. coeff.", "3.6"},
    {23, "Outdoortemperature", "30"},         {24, "Indoortemperature", "25"},
    {25, "Outdoor conv. coeff.", "8"},        {26, "Indoor conv. coeff.", "2.5"},
    {101, "Gap convection correlation", "0"}, {201, "Refl. inside surfaces walls", "30"},
    {202, "Emitt. inside surfaces walls", "87"},
};

// The last line gets its CR LF too; an empty list gives an empty text.
std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

}  // namespace

std::string dllInputWith(const std::vector<std::pair<int, std::string>>& values) {
  std::vector<std::string> lines{"#"};
  for (const Key& k : kKeys) {
    lines.push_back(std::string("# ") + k.name + " - Parameter number " + std::to_string(k.key) +
                    " default value is " + k.value);
  }
  for (const Key& k : kKeys) {
    std::string value = k.value;
    // The last pair for a key wins, and a key absent from kKeys adds no line. With {24, "abc"} the
    // data line is "24,abc", while the comment line still names 25.
    for (const auto& [key, text] : values)
      if (key == k.key) value = text;
    lines.push_back(std::to_string(k.key) + "," + value);
  }
  return crlf(lines);
}

std::string defaultDllInput() { return dllInputWith({}); }

TestProject::TestProject() {
  local_ = tmp / "Corvane" / "PROJECT";
  fs::create_directories(caseFolder());
  // Must precede setLocalPath, so that the path is saved in the temporary settings file.
  env_.set("CORVANE_REGISTRY", (tmp / "registry.ini").string());
  setLocalPath("Corvane-NVX", "Project-NVX", local_.string());
}

void TestProject::setLocalPath(const std::string& app, const std::string& section, const std::string& value) const {
  std::string error;
  if (!platform::SaveSetting(app, section, "LocalPath", value, &error)) throw std::runtime_error(error);
}

void TestProject::writeLibrary(const std::string& text) const { testenv::writeRaw(shade() / "Wndw.Lib", text); }

void TestProject::writeDllInput(const std::string& text) const { testenv::writeRaw(shade() / "DLLInput.dat", text); }

void TestProject::writeState(const std::vector<std::string>& lines) const {
  testenv::writeRaw(caseFolder() / "WSState.dat", crlf(lines));
}

void TestProject::writeShadingLibrary(const std::vector<std::string>& lines) const {
  testenv::writeRaw(shade() / "Corvane.LIB", crlf(lines));
}

void TestProject::writeAll(int windowType) const {
  writeLibrary();
  writeDllInput();
  writeState({"1, " + std::to_string(windowType) + " , 1 ", "3, 250 ,1,1.3"});
  writeShadingLibrary({});
}

namespace {
// As bits, equal NaN patterns match and 0 differs from -0; 1.0f gives 1065353216.
std::uint32_t bits(float value) {
  std::uint32_t b = 0;
  std::memcpy(&b, &value, sizeof b);
  return b;
}
}  // namespace

std::string outcome(const glazeprops::CallResult& r) {
  std::string text = (r.ok ? "ok" : "failed") + std::string(" u ") + std::to_string(bits(r.values.u)) + " g " +
                     std::to_string(bits(r.values.g)) + " t " + std::to_string(bits(r.values.t)) + " passes " +
                     std::to_string(r.balance_passes);
  for (const auto& p : r.problems) text += " | " + p;
  for (const auto& n : r.notes) text += " / " + n;
  return text;
}

void writeDeliveredLibrary(const TestProject& d) {
  fs::copy(enginecase::DeliveredProjects() / "shade", d.shade(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const EngineInput::WriteResult written = EngineInput::CreateWndw_Lib(d.shade().string() + "/");
  // On failure this returns from the helper only; the calling test carries on.
  ASSERT_TRUE(written.ok) << (written.problems.empty() ? std::string() : written.problems.front());
}

}  // namespace glazetest
