// The library keeps what a call read and reads a file again only when it
// changed: a rewrite between two calls is seen even when it keeps the
// file's size and modification time (in place, or by a rename over it),
// and what did not change is not read again. Results are those of a library
// that reads everything at every call.
#include "glazeprops/glazeprops.h"

#include "glazeprops_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace glazeprops {
namespace {

using glazetest::outcome;
using glazetest::TestProject;
namespace fs = std::filesystem;

// Unit 2 and key digit 1, which reads the settings key with the suffix, where the fixture stores
// its LocalPath.
constexpr int kCode = 21;
const std::string kClosedCavity = "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 ";
// The first three numbers are the kind, position and id that the state lines below name: 3, 2,
// 3006 answers "2, 3 , 2 , 3006 , 1". The number behind the name is the count of values that
// follow, 20 for the blind and 16 for the screen.
const std::vector<std::string> kProducts = {
    "3 , 2, 3006, 1,2,'Brisvik Midpane 12.5 Wh',20,0,12.5,10.5,0,0,0,5,70,25,0,12,88,0,0,5,70,25,0,12,88",
    "5 , 2, 4001, 2,2,'Kelmora Midscreen Grey',16,3,7,0,20,70,3,8,89,3,7,0,20,70,3,8,89",
};
const std::vector<std::string> kPlainWindow = {"1, 1 , 2 ", "3, 250 ,1,1.3", kClosedCavity};
const std::vector<std::string> kBlindBetween = {"1, 13 , 2 ", "3, 250 ,1.2,1.4", "2, 3 , 2 , 3006 , 1 ",
                                                kClosedCavity};
const std::vector<std::string> kScreenBetween = {"1, 13 , 2 ", "3, 250 ,1.2,1.4", "2, 5 , 2 , 4001 , 1 ",
                                                 kClosedCavity};

void deliveredProject(const TestProject& d, const std::vector<std::string>& state) {
  glazetest::writeDeliveredLibrary(d);
  d.writeDllInput();
  d.writeShadingLibrary(kProducts);
  d.writeState(state);
}

// The text of `file` with `from` replaced by `to` (of the same length).
std::string edited(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = testenv::readRaw(file);
  const auto at = text.find(from);
  // The lengths must agree because the rewrite has to keep the file's size. The failure is added
  // without leaving, as a function that returns a value cannot use ASSERT, and the text goes back
  // unchanged.
  if (at == std::string::npos || from.size() != to.size()) {
    ADD_FAILURE() << file << ": " << from;
    return text;
  }
  return text.replace(at, from.size(), to);
}

// Writes `text` over `file` keeping its size and modification time: in
// place, or as a new file renamed over it.
void rewriteUnnoticeably(const fs::path& file, const std::string& text, bool byRename) {
  const auto size = fs::file_size(file);
  const auto time = fs::last_write_time(file);
  ASSERT_EQ(text.size(), size) << file;
  if (byRename) {
    const fs::path fresh = file.parent_path() / (file.filename().string() + ".new");
    testenv::writeRaw(fresh, text);
    // The old time is set before the rename, so the file never stands under its own name with
    // another time. The rename puts a different file behind the name, where writing in place keeps
    // the same one.
    fs::last_write_time(fresh, time);
    fs::rename(fresh, file);
  } else {
    testenv::writeRaw(file, text);
    fs::last_write_time(file, time);
  }
  // Proves that size and time give nothing away; otherwise a library that compared only these two
  // could pass.
  ASSERT_EQ(fs::file_size(file), size);
  ASSERT_EQ(fs::last_write_time(file), time);
}

TEST(FileReuse, ARewriteBetweenTwoCallsIsSeenWithTheSameSizeAndTime) {
  struct Case {
    const char* what;
    int type, mode;
    std::vector<std::string> state;
    // The file and its new text.
    std::function<std::pair<fs::path, std::string>(const TestProject&)> rewrite;
    // The counter of the group the changed file belongs to; it has to rise by exactly one after
    // the rewrite.
    int WindowPropertiesLibrary::FileReads::*reread;
  };
  using Reads = WindowPropertiesLibrary::FileReads;
  const auto spectral = [](const TestProject& d, const char* name) { return d.shade() / "SpectralData" / name; };
  const Case cases[] = {
      {"the case's window type in WSState.dat", 0, 1, kPlainWindow,
       [](const TestProject& d) {
         const fs::path f = d.caseFolder() / "WSState.dat";
         return std::pair{f, edited(f, "1, 1 , 2 ", "1, 4 , 2 ")};
       },
       &Reads::case_files},
      {"a boundary condition in DLLInput.dat", 1, 0, kPlainWindow,
       [](const TestProject& d) {
         const fs::path f = d.shade() / "DLLInput.dat";
         return std::pair{f, edited(f, "24,25", "24,21")};
       },
       &Reads::parameters},
      {"the slat angle of the blind in Corvane.LIB", 0, 1, kBlindBetween,
       [](const TestProject& d) {
         const fs::path f = d.shade() / "Corvane.LIB";
         // The 20 is the count of values and stays; the first value behind it, the slat angle,
         // goes from 0 to 5.
         return std::pair{f, edited(f, "Wh',20,0,12.5,", "Wh',20,5,12.5,")};
       },
       &Reads::case_files},
      {"a glass of the window type in Wndw.Lib", 1, 0, kPlainWindow,
       [](const TestProject& d) {
         const fs::path f = d.shade() / "Wndw.Lib";
         return std::pair{f, edited(f, "   0.84  0.08  0.08", "   0.74  0.08  0.08")};
       },
       &Reads::window_library},
      {"a band of a spectral glass", 15, 0, kPlainWindow,
       [&](const TestProject& d) {
         const fs::path f = spectral(d, "Clear_4_SD_4.dat");
         return std::pair{f, edited(f, "500 0.9077 ", "500 0.8077 ")};
       },
       &Reads::window_library},
      {"the solar spectrum", 15, 0, kPlainWindow,
       [&](const TestProject& d) {
         const fs::path f = spectral(d, "SunSpectra.dat");
         return std::pair{f, edited(f, "500 1.4968", "500 3.4968")};
       },
       &Reads::window_library},
      {"LocalPath in the settings file, naming another project", 1, 0, kPlainWindow,
       [](const TestProject& d) {
         // The same project under a name of the same length, with other parameters.
         const fs::path other = d.tmp.path() / "Corvanf" / "PROJECT";
         // The second project has to be complete before the settings file points to it. Its
         // parameter 24 is 21 instead of 25, as a mere copy would give the same results and hide a
         // missed change.
         fs::create_directories(other);
         fs::copy(d.shade(), other / "shade", fs::copy_options::recursive);
         testenv::writeRaw(other / "shade" / "DLLInput.dat", glazetest::dllInputWith({{24, "21"}}));
         const fs::path f = d.tmp.path() / "registry.ini";
         return std::pair{f, edited(f, "/Corvane/PROJECT", "/Corvanf/PROJECT")};
       },
       &Reads::settings},
  };
  for (const Case& c : cases) {
    for (const bool byRename : {false, true}) {
      const std::string what = std::string(c.what) + (byRename ? ", renamed over" : ", in place");
      TestProject d;
      deliveredProject(d, c.state);
      WindowPropertiesLibrary library;
      if (!library.reuses_unchanged_files()) GTEST_SKIP() << "no notifications of changed files here";
      const CallResult before = library.get_window_properties(kCode, c.type, c.mode);
      ASSERT_TRUE(before.ok) << what << ": " << outcome(before);
      EXPECT_EQ(outcome(library.get_window_properties(kCode, c.type, c.mode)), outcome(before)) << what;
      // A copy, taken after the repeated call, so that the later counts can be compared with it.
      const WindowPropertiesLibrary::FileReads once = library.file_reads();

      const auto [file, text] = c.rewrite(d);
      rewriteUnnoticeably(file, text, byRename);
      const CallResult after = library.get_window_properties(kCode, c.type, c.mode);
      // A new library with reuse turned off reads everything and so gives the result to expect.
      WindowPropertiesLibrary fresh;
      fresh.set_reuse_unchanged_files(false);
      EXPECT_EQ(outcome(after), outcome(fresh.get_window_properties(kCode, c.type, c.mode))) << what;
      // Guards the test itself: if the edit did not alter the result, a stale one would pass the
      // comparison above.
      EXPECT_NE(outcome(after), outcome(before)) << what << ": the change makes no difference";
      EXPECT_EQ(library.file_reads().*c.reread, once.*c.reread + 1) << what;
    }
  }
}

TEST(FileReuse, WhatDidNotChangeIsNotReadAgainAndGivesTheSameResults) {
  TestProject d;
  deliveredProject(d, kPlainWindow);
  // Both libraries go through the same calls in the same order, because some case values, such as
  // the pane count, can be kept from one call to the next when the case files do not give them.
  WindowPropertiesLibrary reusing, reading;
  if (!reusing.reuses_unchanged_files()) GTEST_SKIP() << "no notifications of changed files here";
  reading.set_reuse_unchanged_files(false);
  // Types alone, the blind twice, the screen, the blind again: each call as
  // the library reading everything gives it.
  struct Call {
    int type, mode;
    const std::vector<std::string>* state;  // written before the call when given
  };
  // Going from the blind to the screen and back would bring out values left over from the device
  // before, and the calls with mode 0 in between must not disturb what is kept of the case.
  const Call calls[] = {{1, 0, nullptr},        {2, 0, nullptr},         {1, 0, nullptr},        {15, 0, nullptr},
                        {0, 1, &kBlindBetween}, {0, 1, nullptr},         {0, 1, &kScreenBetween}, {0, 1, &kBlindBetween},
                        {1, 0, nullptr},        {0, 1, nullptr},         {0, 1, &kPlainWindow},  {20, 0, nullptr}};
  int stateWrites = 0;
  for (const Call& call : calls) {
    if (call.state != nullptr) {
      d.writeState(*call.state);
      ++stateWrites;
    }
    // Files beside those read change nothing (the log of the failed call among them).
    testenv::writeRaw(d.shade() / "Other.txt", "x");
    const CallResult a = reusing.get_window_properties(kCode, call.type, call.mode);
    const CallResult b = reading.get_window_properties(kCode, call.type, call.mode);
    EXPECT_EQ(outcome(a), outcome(b)) << "type " << call.type << ", mode " << call.mode;
  }
  const int n = static_cast<int>(std::size(calls));
  const WindowPropertiesLibrary::FileReads& r = reusing.file_reads();
  EXPECT_EQ(r.settings, 1);
  EXPECT_EQ(r.parameters, 1);
  EXPECT_EQ(r.window_library, 1);
  // The first read plus one for each state file written: four of the twelve calls write one, so 5.
  EXPECT_EQ(r.case_files, 1 + stateWrites);
  const WindowPropertiesLibrary::FileReads& all = reading.file_reads();
  // With reuse off the count goes up with each call, here to 12, which shows that the counters do
  // measure reads.
  EXPECT_EQ(all.settings, n);
  EXPECT_EQ(all.window_library, n);
}

TEST(FileReuse, AFolderRemovedAndMadeAgainIsReadAgain) {
  TestProject d;
  deliveredProject(d, kPlainWindow);
  WindowPropertiesLibrary library;
  if (!library.reuses_unchanged_files()) GTEST_SKIP() << "no notifications of changed files here";
  const CallResult first = library.get_window_properties(kCode, 1, 0);
  ASSERT_TRUE(first.ok) << outcome(first);
  // The whole project moved away and another put in its place.
  const fs::path moved = d.tmp.path() / "moved";
  // LocalPath in the settings still names the old place. A watch on the folder itself could follow
  // it to the new name, so the library has to notice that the path now leads elsewhere.
  fs::rename(d.localPath(), moved);
  // The copy makes only the last folder of its target, so the parents have to exist first.
  fs::create_directories(d.localPath());
  fs::copy(moved / "shade", d.shade(), fs::copy_options::recursive);
  testenv::writeRaw(d.shade() / "DLLInput.dat", glazetest::dllInputWith({{24, "21"}}));
  const CallResult second = library.get_window_properties(kCode, 1, 0);
  WindowPropertiesLibrary fresh;
  fresh.set_reuse_unchanged_files(false);
  EXPECT_EQ(outcome(second), outcome(fresh.get_window_properties(kCode, 1, 0)));
  EXPECT_NE(outcome(second), outcome(first));
  // The window library's text is the same in the copy, yet it is read a second time: a replaced
  // folder counts as changed whatever it holds.
  EXPECT_EQ(library.file_reads().window_library, 2);
}

}  // namespace
}  // namespace glazeprops
