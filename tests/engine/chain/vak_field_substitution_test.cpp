// The hostile numbers of field_substitution.h, field by field, in the text
// files VAK reads from the case: its case input DAT4.DAT and the window
// state WSState.dat (read by every engine through one reader); the climate
// file and the window library of the project as VAK reads them; and the
// project's stored view factors, which VAK puts aside and samples again.
#include "field_substitution.h"

#include "enginelib/shading_geometry.h"

#include <cstring>
#include <limits>

namespace {

using chaintest::FieldSubstitution;
using chaintest::kVak;
using chaintest::kVasp;
using chaintest::MayHold;
using chaintest::FolderState;
using chaintest::In;
using chaintest::SweepOptions;
namespace fs = std::filesystem;

// VAK's listing writes "Infinity" for the calendar's unlimited powers.
const SweepOptions kListing{{}, {"Vak.lis"}};

// DAT4.DAT of the base case: two volumes, no fixed outdoor temperature, one
// HVAC period per volume, no fans, no moveable insulation.
//   1 solution type, no-sun, fixed-outdoor flag, outdoor temperature
//   4-7 sky flag, warm-up days, print option, ground and film line
//   8-11 output selection (1 -2, codes 123456 and 123), comfort flags
//   12-24 internal-loads flag, name, HVAC calendar of both volumes
//   25-31 per volume: furniture flag, fan mode, fan capacities

TEST_F(FieldSubstitution, VakGeneralRecords) {
  Sweep(kVak, "DAT4.DAT",
        {{1, 1, "-1", "a no-sun flag of 0 or below keeps the sun"},
         {1, 2, "-1", "a fixed-outdoor flag of 0 or below keeps the climate's outdoor temperatures"},
         {1, 3, "*", "the outdoor temperature is not used while the fixed-outdoor flag is 0"},
         {6, 0, "-1", "a print option other than 1 and 2 writes the summaries only"},
         {6, 0, "2147483648", "the F10.2 field reads its first ten columns, 2147483.64: a print option that writes the "
                              "summaries only"},
         {7, 2, "-1", "a negative interior film coefficient asks for it to be calculated"}},
        {1, 4, 5, 6, 7}, kListing);
}

TEST_F(FieldSubstitution, VakOutputSelection) {
  Sweep(kVak, "DAT4.DAT",
        {{8, 1, "-1", "-1 asks for the code of volume 1 only; the base case's second code then stands where the "
                      "surface-temperature flags belong and is refused there (line 10)"},
         {9, 0, "-1", "an output code of 0 or below names no quantity"},
         {10, 0, "-1", "an output code of 0 or below names no quantity"},
         {12, 0, "-1", "an internal-loads flag of 0 or below takes the loads from the HVAC calendar"}},
        {8, 9, 10, 11, 12}, kListing);
}

// An interval line holds from hour, to hour, infiltration, maximum heating
// power, heating set point, maximum cooling power, cooling set point and
// internal loads; a volume's first line its type and two default powers.
std::vector<MayHold> calendarValues(int head, int interval) {
  return {{head, 1, "2147483648", "a default heating power of 2^31 W lies within 0 to 1E+20 (unlimited)"},
          {head, 2, "2147483648", "a default cooling power of 2^31 W lies within 0 to 1E+20 (unlimited)"},
          {interval, 3, "2147483648", "a heating power of 2^31 W lies within 0 to 1E+20 (unlimited)"},
          {interval, 4, "-1", "a heating set point of -1 C"},
          {interval, 5, "2147483648", "a cooling power of 2^31 W lies within 0 to 1E+20 (unlimited)"},
          {interval, 6, "-1", "a cooling set point of -1 C"},
          {interval, 7, "-1", "internal loads of -1 W (the form takes -99999 to 999999)"}};
}

// Line 14 is the calendar's name, a text (its "21" is not a number).
TEST_F(FieldSubstitution, VakHvacCalendar) {
  Sweep(kVak, "DAT4.DAT", calendarValues(15, 19), {15, 16, 17, 18, 19}, kListing);
}

TEST_F(FieldSubstitution, VakHvacCalendarSecondVolume) {
  Sweep(kVak, "DAT4.DAT", calendarValues(20, 24), {20, 21, 22, 23, 24}, kListing);
}

TEST_F(FieldSubstitution, VakFurnitureAndFans) {
  Sweep(kVak, "DAT4.DAT",
        {{25, 0, "-1", "the furniture flag the case form writes (no furniture)"},
         {26, 0, "-1", "a fan mode other than 1 reads the capacities that follow"},
         {26, 0, "2147483648", "the F10.2 field reads its first ten columns, 2147483.64: a fan mode that reads the "
                               "capacities that follow"},
         {29, 0, "-1", "the furniture flag the case form writes (no furniture)"},
         {30, 0, "-1", "a fan mode other than 1 reads the capacities that follow"},
         {30, 0, "2147483648", "the F10.2 field reads its first ten columns, 2147483.64: a fan mode that reads the "
                               "capacities that follow"}},
        {25, 26, 27, 28, 29, 30, 31}, kListing);
}

// The base case's window state: the window line, the window-size line (not
// read by the engines) and the ventilated-window line.
const std::vector<MayHold> kWindowStateMayHold = {
    {2, 1, "*", "the window-size line is not read by the engines"},
    {2, 2, "*", "the window-size line is not read by the engines"},
    {2, 3, "*", "the window-size line is not read by the engines"},
    {3, 7, "-1", "a T-control temperature of -1 C"}};

TEST_F(FieldSubstitution, VakWindowState) { Sweep(kVak, "WSState.dat", kWindowStateMayHold, {}, kListing); }

TEST_F(FieldSubstitution, VaspWindowState) { Sweep(kVasp, "WSState.dat", kWindowStateMayHold); }

// The base case's window state with one exterior device line of 14 fields:
// kind, device kind, position, product id, gap, field 6, the PV flag,
// efficiency and temperature coefficient, and the shutter's air gap,
// thickness (mm), conductivity, ventilation flag and ventilated gap.
std::string windowStateWith(const std::string& device) {
  return "1, 1 , 2\r\n3, 250 ,1,1.3\r\n54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 \r\n" + device + "\r\n";
}

TEST_F(FieldSubstitution, VakWindowStateShutter) {
  Sweep(kVak, "WSState.dat", {{4, 5, "-1", "field 6 of every device but the fixed slat screen is -1"}}, {4},
        {windowStateWith("2, 7, 1, 7001, 0, -1, 0, 0, 0, 10, 20, 0.5, 1, 5"), {"Vak.lis"}});
}

TEST_F(FieldSubstitution, VakWindowStatePvAwning) {
  std::vector<MayHold> mayHold = {{4, 5, "-1", "field 6 of every device but the fixed slat screen is -1"}};
  for (int field = 9; field <= 13; ++field)
    mayHold.push_back({4, field, "*", "fields 10 to 14 of the PV awning are not read"});
  Sweep(kVak, "WSState.dat", mayHold, {4},
        {windowStateWith("2, 6, 1, 6001, 0, -1, 1, 0.15, 0.004, 0, 0, 0, 0, 0"), {"Vak.lis"}});
}

// The climate file, copied into the case and named by DAT4.DAT: the first
// record of the period (which the seek reads too) and the day's noon. An
// air or sky temperature of -1 C is a climate's; every other hostile value
// is refused with the climate file and its line.
TEST_F(FieldSubstitution, VakClimateRecords) {
  const fs::path delivered = enginecase::ClimateFolder() / "Stockholm.cli";
  const std::string text = testenv::readRaw(delivered);
  int first = 0;
  {
    int line = 0;
    for (std::size_t at = 0; at < text.size() && first == 0; at = text.find('\n', at) + 1) {
      ++line;
      if (text[at] != 'C' && text[at] != 'c') first = line;
    }
  }
  ASSERT_GT(first, 1);
  const int noon = first + 11;
  std::vector<MayHold> held;
  for (int line : {first, noon}) {
    held.push_back({line, 4, "-1", "an outdoor air temperature of -1 C"});
    held.push_back({line, 8, "-1", "a sky temperature of -1 C"});
  }
  SweepOptions options{text, {"Vak.lis"}};
  options.prepare = [](const fs::path& caseFolder) {
    const auto dat4 = platform::resolve(caseFolder / "DAT4.DAT");
    ASSERT_TRUE(dat4);
    auto lines = platform::readTextLines(*dat4).lines;
    ASSERT_GE(lines.size(), 2u);
    lines[1] = (caseFolder / "Stockholm.cli").string();  // record 2: the climate file's name
    testenv::writeRaw(*dat4, platform::joinLinesCrlf(lines));
  };
  Sweep(kVak, "Stockholm.cli", held, {first, noon}, options);
}

// The window library as VAK reads it: the gas count and the first gas
// (37, 39) and the case's window type (46-49). A gas whose conductivity,
// viscosity, density or Prandtl number would not be positive at the gap
// temperatures is refused by the reader, with the library's line, before
// the gas model meets it.
TEST_F(FieldSubstitution, VakWindowLibraryGasesAndWindowType) {
  Sweep(kVak, "Wndw.Lib", {}, {37, 39, 46, 47, 48, 49}, SweepOptions{{}, {"Vak.lis"}, In::Project});
}

// The project's stored view factors of the base case's plates, a sky, a
// ground or a pair A.F put out of what sampling gives: VAK says so in its
// listing, removes the entry, samples again and ends normally with the
// results of a run without a store, and the store holds the sound entry
// again.
TEST_F(FieldSubstitution, VakStoredViewFactorsOutsideWhatSamplingGives) {
  ASSERT_TRUE(chainOk_);
  const auto c = copyCase();
  const platform::UnsyncedFolders scratch({c->root.path()});
  const fs::path store = c->project / enginelib::kViewFactorStoreFolder;
  ASSERT_TRUE(fs::is_directory(store));
  std::vector<fs::path> entries;
  for (const auto& e : fs::directory_iterator(store)) entries.push_back(e.path());
  ASSERT_EQ(entries.size(), 1u) << "the chain's run keeps one entry";
  const fs::path entry = entries[0];
  const std::string good = testenv::readRaw(entry);

  // The entry: the version, the key's length and the key (which begins with
  // the side count), per side sky A.F, ground A.F and flags, the pair count
  // and the pairs (from, to, A.F).
  const std::size_t head = enginelib::kViewFactorStoreVersion.size();
  std::uint64_t keySize = 0;
  std::memcpy(&keySize, good.data() + head, 8);
  const std::size_t sides = head + 8 + keySize;
  std::int32_t sideCount = 0;
  std::memcpy(&sideCount, good.data() + head + 8, 4);
  ASSERT_GT(sideCount, 0);
  std::size_t sampled = 0;  // the values of the first side with a sampled sky
  for (std::int32_t k = 0; k < sideCount && sampled == 0; ++k)
    if (good[sides + 9 * static_cast<std::size_t>(k) + 8] & 2) sampled = sides + 9 * static_cast<std::size_t>(k);
  ASSERT_GT(sampled, 0u);
  const std::size_t pairs = sides + 9 * static_cast<std::size_t>(sideCount);
  std::uint32_t pairCount = 0;
  std::memcpy(&pairCount, good.data() + pairs, 4);
  ASSERT_GT(pairCount, 0u);
  const struct {
    const char* what;
    std::size_t at;
  } places[] = {{"sky A.F", sampled}, {"ground A.F", sampled + 4}, {"pair A.F", pairs + 4 + 8}};

  const FolderState before(c->folder);
  for (const auto& place : places)
    for (const float value : {-1.0f, 2147483648.0f, 1e10f, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
      SCOPED_TRACE(std::string(place.what) + " := " + std::to_string(value));
      std::string bytes = good;
      std::memcpy(bytes.data() + place.at, &value, 4);
      testenv::writeRaw(entry, bytes);
      enginecase::WriteStartStatus(c->folder);
      ASSERT_EQ(chaintest::RunInProcess(kVak, c->folder), 0) << testenv::readRaw(c->folder / "Vak.lis");
      const std::string listing = testenv::readRaw(c->folder / "Vak.lis");
      EXPECT_NE(listing.find(" Stored view factors " + entry.string() + ": "), std::string::npos) << listing;
      EXPECT_NE(listing.find("sampled again"), std::string::npos) << listing;
      for (const auto& [name, now] : before.changed()) {
        if (name == "Vak.lis" || name == "Screen.lis") continue;
        const auto was = before.files.find(name);
        ASSERT_NE(was, before.files.end()) << name << " is new";
        EXPECT_TRUE(now && *now == was->second) << name << " differs from the run without a store";
      }
      EXPECT_EQ(testenv::readRaw(entry), good) << "the store holds the sound entry again";
    }
}

}  // namespace
