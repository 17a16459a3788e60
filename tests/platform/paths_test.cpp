#include "platform/paths.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <thread>

namespace fs = std::filesystem;
using namespace platform;
using testenv::TempDir;
using testenv::namesIn;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

// Runs a test body with the current folder switched, restoring it after.
class CurrentDir {
 public:
  explicit CurrentDir(const fs::path& p) : old_(fs::current_path()) { fs::current_path(p); }
  ~CurrentDir() { fs::current_path(old_); }

 private:
  fs::path old_;
};

// The documented answer found the slow way: every folder on the way listed,
// the spellings of each component tried in order of preference (exact,
// then the others in byte order), the first that holds the rest taken.
// `deepest`: the first existing leading part reached at the greatest depth.
std::optional<fs::path> searchAllSpellings(const fs::path& cur, const std::vector<std::string>& rest, std::size_t i,
                                           fs::path& deepest, std::size_t& deepestAt) {
  if (i > deepestAt || deepest.empty()) {
    deepest = cur;
    deepestAt = i;
  }
  if (i == rest.size()) return cur;
  std::error_code ec;
  const std::string& c = rest[i];
  std::vector<fs::path> next;
  if (fs::exists(cur / c, ec)) next.push_back(cur / c);
  if (c != "." && c != "..") {
    std::vector<std::string> others;
    for (fs::directory_iterator it(cur.empty() ? fs::path(".") : cur, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name != c && namesEqualNoCase(name, c) && fs::exists(cur / name)) others.push_back(name);
    }
    std::sort(others.begin(), others.end());
    for (const auto& o : others) next.push_back(cur / o);
  }
  for (const auto& n : next)
    if (auto found = searchAllSpellings(n, rest, i + 1, deepest, deepestAt)) return found;
  return std::nullopt;
}

// Case variants of a relative path: as given, all lower, all upper, and
// each component alone upper-cased.
std::vector<fs::path> spellingsOf(const fs::path& p) {
  const auto recase = [](const std::string& s, bool upper) {
    std::string out = s;
    for (char& ch : out) ch = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(ch))
                                                      : std::tolower(static_cast<unsigned char>(ch)));
    return out;
  };
  std::vector<std::string> parts;
  for (const auto& c : p) parts.push_back(c.string());
  std::vector<fs::path> out{p};
  fs::path lower, upper;
  for (const auto& c : parts) {
    lower /= recase(c, false);
    upper /= recase(c, true);
  }
  out.push_back(lower);
  out.push_back(upper);
  for (std::size_t k = 0; k < parts.size(); ++k) {
    fs::path one;
    for (std::size_t j = 0; j < parts.size(); ++j) one /= j == k ? recase(parts[j], true) : parts[j];
    out.push_back(one);
  }
  return out;
}

}  // namespace

TEST(NamesNoCase, Folding) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"WSState.dat", "WSSTATE.Dat", true},
      {"WSState.dat", "wsstate.dat", true},
      {"WSState.dat", "WSState.da", false},
      {"", "", true},
      {"ÅÄÖ", "åäö", true},
      {"Malmö", "MALMÖ", true},
      {"ÀÞ", "àþ", true},
      {"×", "÷", false},  // U+00D7 and U+00F7 are not letters
      {"ß", "SS", false},
      {"ÿ", "Ÿ", false},  // U+0178 is outside Latin-1
      {"a_1-B", "A_1-b", true},
      {"[", "{", false},  // ASCII punctuation is not folded
      {"@", "`", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(namesEqualNoCase(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

TEST(NamesNoCase, OrderIsCaseInsensitiveThenBytes) {
  EXPECT_TRUE(nameLessNoCase("apple", "Banana"));
  EXPECT_TRUE(nameLessNoCase("ABC", "abc"));
  EXPECT_FALSE(nameLessNoCase("abc", "ABC"));
  EXPECT_FALSE(nameLessNoCase("abc", "abc"));
}

TEST(NamesNoCase, Glob) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.CLI", "Stockholm.cli", true},
      {"*.CLI", "Stockholm.CLI", true},
      {"*.CLI", "Stockholm.cli.bak", false},
      {"*.cli", "x.CLI", true},
      {"*.CLI", ".cli", true},
      {"", "anything", true},
      {"*", "", true},
      {"?", "", false},
      {"base?", "BASE1", true},
      {"base?", "base12", false},
      {"?ebro", "Öbro", false},
      {"?bro", "Öbro", true},  // '?' is one whole character
      {"*ö*", "MALMÖ", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"WSState.dat", "wsstate.DAT", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(globMatchNoCase(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(Resolve, FindsAnyCaseSpelling) {
  TempDir tmp;
  fs::create_directories(tmp / "PROJECT" / "Shade" / "Base1");
  writeRaw(tmp / "PROJECT" / "Shade" / "Base1" / "WSSTATE.Dat", "x");

  const auto found = resolve(tmp / "project" / "shade" / "base1" / "WSState.dat");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, tmp / "PROJECT" / "Shade" / "Base1" / "WSSTATE.Dat");

  // Folders resolve too.
  EXPECT_EQ(resolve(tmp / "project" / "SHADE"), tmp / "PROJECT" / "Shade");
  // The exact spelling is returned as given.
  EXPECT_EQ(resolve(tmp / "PROJECT" / "Shade"), tmp / "PROJECT" / "Shade");
}

// Within a scope the answers are those without one, folders listed once:
// spellings, twins, a dangling link and missing names. What appears on disk
// later is seen once the scope has ended.
TEST(Resolve, AScopeKeepsTheAnswersOfTheDisk) {
  TempDir tmp;
  fs::create_directories(tmp / "PROJECT" / "Shade" / "SpectralData");
  fs::create_directories(tmp / "sub");
  fs::create_directories(tmp / "SUB");
  for (const char* n : {"Clear_4_SD_4.dat", "LowE_4_SD_4.dat", "data.DAT", "Data.dat"})
    writeRaw(tmp / "PROJECT" / "Shade" / "SpectralData" / n, n);
  writeRaw(tmp / "SUB" / "only-upper.dat", "x");
  fs::create_symlink(tmp / "gone", tmp / "PROJECT" / "Shade" / "SpectralData" / "DANGLING.dat");
  writeRaw(tmp / "PROJECT" / "Shade" / "SpectralData" / "dangling.DAT", "x");
  const fs::path spectral = tmp / "project" / "shade" / "spectraldata";
  const std::vector<fs::path> asked = {spectral / "clear_4_sd_4.dat", spectral / "LOWE_4_SD_4.DAT",
                                       spectral / "data.dat",         spectral / "Data.dat",
                                       spectral / "dangling.dat",     spectral / "missing.dat",
                                       tmp / "sub" / "ONLY-UPPER.dat", tmp / "nothing" / "x",
                                       tmp / "PROJECT" / "Shade"};
  std::vector<std::optional<fs::path>> plain;
  std::vector<fs::path> plainWrite;
  for (const auto& p : asked) {
    plain.push_back(resolve(p));
    plainWrite.push_back(resolveForWrite(p));
  }
  {
    ResolveScope scope;
    for (int round = 0; round < 2; ++round)
      for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(resolve(asked[i]), plain[i]) << asked[i];
        EXPECT_EQ(resolveForWrite(asked[i]), plainWrite[i]) << asked[i];
      }
    writeRaw(tmp / "PROJECT" / "Shade" / "SpectralData" / "Missing.dat", "x");
    {
      ResolveScope inner;  // the outer scope's memory
      EXPECT_FALSE(resolve(spectral / "missing.dat"));
    }
    EXPECT_FALSE(resolve(spectral / "missing.dat"));
  }
  EXPECT_EQ(resolve(spectral / "missing.dat"), tmp / "PROJECT" / "Shade" / "SpectralData" / "Missing.dat");
}

TEST(Resolve, MissingGivesNothing) {
  TempDir tmp;
  fs::create_directories(tmp / "A");
  EXPECT_FALSE(resolve(tmp / "A" / "missing.dat"));
  EXPECT_FALSE(resolve(tmp / "B" / "x"));
  EXPECT_FALSE(resolve(""));
  writeRaw(tmp / "A" / "file", "x");
  EXPECT_FALSE(resolve(tmp / "a" / "FILE" / "below"));  // a file is no folder
  // Nothing was created on the way.
  EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"A"});
}

TEST(Resolve, ExactSpellingPreferredElseFirstInByteOrder) {
  TempDir tmp;
  for (const char* n : {"data.DAT", "Data.dat", "DATA.dat"}) writeRaw(tmp / n, n);
  EXPECT_EQ(resolve(tmp / "Data.dat"), tmp / "Data.dat");  // exact wins
  EXPECT_EQ(resolve(tmp / "data.dat"), tmp / "DATA.dat");  // "DATA.dat" < "Data.dat" < "data.DAT"

  // Exact preferred per component, also for folders on the way.
  fs::create_directories(tmp / "SUB");
  fs::create_directories(tmp / "sub");
  writeRaw(tmp / "sub" / "f.txt", "lower");
  writeRaw(tmp / "SUB" / "F.TXT", "upper");
  EXPECT_EQ(resolve(tmp / "sub" / "F.txt"), tmp / "sub" / "f.txt");
  EXPECT_EQ(resolve(tmp / "Sub" / "f.txt"), tmp / "SUB" / "F.TXT");  // "SUB" sorts first
  // A folder spelling that does not hold the file is passed over.
  writeRaw(tmp / "sub" / "only-lower.dat", "x");
  EXPECT_EQ(resolve(tmp / "Sub" / "ONLY-LOWER.dat"), tmp / "sub" / "only-lower.dat");
  EXPECT_EQ(resolveForWrite(tmp / "Sub" / "ONLY-LOWER.dat"), tmp / "sub" / "only-lower.dat");
  // Also when the folder is spelled exactly and its twin holds the file.
  writeRaw(tmp / "SUB" / "only-upper.dat", "x");
  EXPECT_EQ(resolve(tmp / "sub" / "ONLY-UPPER.dat"), tmp / "SUB" / "only-upper.dat");
  EXPECT_EQ(resolve(tmp / "sub" / "only-upper.dat"), tmp / "SUB" / "only-upper.dat");
}

// A name looked up in a folder spelled as on disk: its own spellings, the
// exact one first, then the others in byte order; never a twin spelling of
// the folder itself, which resolve() of the joined path would search.
TEST(ResolveIn, TheFolderIsTakenAsSpelledAndTheNameInAnySpelling) {
  TempDir tmp;
  fs::create_directories(tmp / "SUB");
  fs::create_directories(tmp / "sub");
  for (const char* n : {"data.DAT", "Data.dat", "DATA.dat"}) writeRaw(tmp / "SUB" / n, n);
  writeRaw(tmp / "sub" / "only-lower.dat", "x");
  fs::create_directories(tmp / "SUB" / "Inner");
  const fs::path folder = tmp / "SUB";
  const struct {
    const char* name;
    std::optional<fs::path> found;
    fs::path written;
  } rows[] = {
      {"Data.dat", folder / "Data.dat", folder / "Data.dat"},  // exact wins
      {"data.dat", folder / "DATA.dat", folder / "DATA.dat"},  // else the first in byte order
      {"inner", folder / "Inner", folder / "Inner"},
      {"only-lower.dat", std::nullopt, folder / "only-lower.dat"},  // the twin folder's is not looked for
      {"new.txt", std::nullopt, folder / "new.txt"},
      {"", std::nullopt, folder / ""},
      {"..", std::nullopt, folder / ".."},
      {"Inner/x", std::nullopt, folder / "Inner/x"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(resolveIn(folder, row.name), row.found);
    EXPECT_EQ(resolveForWriteIn(folder, row.name), row.written);
  }
  EXPECT_EQ(resolve(folder / "only-lower.dat"), tmp / "sub" / "only-lower.dat");
  EXPECT_EQ(resolveIn(tmp / "missing", "x"), std::nullopt);
}

TEST(FoldersOnDisk, AHeldFoldersFilesAreLookedUpInItAlone) {
  TempDir tmp;
  fs::create_directories(tmp / "Proj" / "Case");
  fs::create_directories(tmp / "proj" / "Case");
  writeRaw(tmp / "Proj" / "Case" / "DAT1.DAT", "own");
  writeRaw(tmp / "proj" / "Case" / "twin.dat", "twin's");
  writeRaw(tmp / "proj" / "Lib.dat", "twin's");
  const fs::path own = tmp / "Proj" / "Case";
  // Without the scope a name the folder lacks is looked for in the twins.
  EXPECT_EQ(resolve(own / "twin.dat"), tmp / "proj" / "Case" / "twin.dat");
  {
    const FoldersOnDisk held({own.string() + "/", tmp / "Proj", tmp / "PROJ" / "Case", tmp / "missing", "rel"});
    EXPECT_EQ(held.held(), (std::vector<std::string>{own.string(), (tmp / "Proj").string()}))
        << "only folders spelled as on disk are held";
    EXPECT_EQ(resolve(own / "twin.dat"), std::nullopt);
    EXPECT_EQ(resolveForWrite(own / "twin.dat"), own / "twin.dat");
    EXPECT_EQ(resolve(own / "dat1.dat"), own / "DAT1.DAT");
    EXPECT_EQ(resolveForWrite(own / "Dat1.Dat"), own / "DAT1.DAT");
    EXPECT_EQ(resolve(own / ".." / "lib.dat"), std::nullopt);
    // A folder not held is looked up as always.
    EXPECT_EQ(resolve(tmp / "PROJ" / "case" / "twin.dat"), tmp / "proj" / "Case" / "twin.dat");
    EXPECT_EQ(resolve(tmp / "proj" / "lib.dat"), tmp / "proj" / "Lib.dat");
  }
  EXPECT_EQ(resolve(own / "twin.dat"), tmp / "proj" / "Case" / "twin.dat");
}

// Twin folders at several depths, each holding part of the files, a file
// where a folder is asked for and a dangling link: every spelling of every
// path on disk, and of names missing below each, gets the answer of the
// search that lists every folder on the way, for reads and for writes.
TEST(Resolve, AnswersAreThoseOfTheSearchThroughEveryFolder) {
  TempDir tmp;
  for (const char* folder : {"Proj/Shade/Base1", "Proj/Shade/base1", "Proj/SHADE/Base1", "PROJ/Shade/BASE1",
                             "proj/shade/Temporar", "Proj/Shade/Temporar/Sub"})
    fs::create_directories(tmp / folder);
  for (const char* file : {"Proj/Shade/Base1/A.dat", "Proj/Shade/base1/B.dat", "Proj/SHADE/Base1/C.dat",
                           "PROJ/Shade/BASE1/D.dat", "proj/shade/Temporar/E.dat", "Proj/Shade/Temporar/Sub/F.dat",
                           "Proj/Shade/base1/a.DAT", "Proj/Shade/Base1/Sub", "PROJ/Shade/BASE1/d.dat",
                           "Proj/Shade/Base1/MALMÖ.cli", "Proj/Shade/base1/malmö.CLI", "Proj/Shade/Base1/×.dat"})
    writeRaw(tmp / file, file);
  fs::create_symlink(tmp / "gone", tmp / "Proj" / "Shade" / "Base1" / "e.dat");
  CurrentDir cd(tmp.path());
  std::vector<fs::path> asked;
  for (fs::recursive_directory_iterator it("."), end; it != end; ++it) {
    const fs::path rel = it->path().lexically_relative(".");
    for (const auto& spelling : spellingsOf(rel)) {
      asked.push_back(spelling);
      asked.push_back(spelling / "missing.dat");
      asked.push_back(spelling / "Sub" / "f.dat");
      asked.push_back(spelling / ".." / "base1" / "b.dat");
    }
  }
  // Latin-1 letters fold, the multiplication and division signs do not.
  for (const char* p : {"Proj/Shade/Base1/malmö.cli", "proj/shade/base1/MALMÖ.CLI", "PROJ/shade/BASE1/Malmö.cli",
                        "Proj/Shade/Base1/÷.dat", "proj/shade/base1/×.DAT"})
    asked.push_back(p);
  for (const fs::path& p : asked) {
    std::vector<std::string> parts;
    for (const auto& c : p) parts.push_back(c.string());
    fs::path deepest;
    std::size_t deepestAt = 0;
    const auto expected = searchAllSpellings(fs::path(), parts, 0, deepest, deepestAt);
    EXPECT_EQ(resolve(p), expected) << p;
    fs::path write = deepest;
    for (std::size_t i = deepestAt; i < parts.size(); ++i) write /= parts[i];
    EXPECT_EQ(resolveForWrite(p), expected ? *expected : write) << p;
  }
  // Also from the root, where the folders above the tree are listed too.
  EXPECT_EQ(resolve(tmp / "proj" / "shade" / "base1" / "c.dat"), tmp / "Proj" / "SHADE" / "Base1" / "C.dat");
  EXPECT_EQ(resolve(tmp / "Proj" / "Shade" / "Base1" / "D.DAT"), tmp / "PROJ" / "Shade" / "BASE1" / "D.dat");
  EXPECT_FALSE(resolve(tmp / "Proj" / "Shade" / "Base1" / "Z.dat"));
}

// Folders listed before keep no answer past a change: files made, removed
// or renamed in them, a twin folder made beside one, a folder put in the
// place of another, and a relative path from another current folder. The
// folders have settled before they are first listed, as a listing of a
// folder changed only just now is not kept at all.
TEST(Resolve, ChangesBetweenTwoLookupsAreSeen) {
  TempDir tmp;
  for (const char* folder : {"Made", "Gone", "Renamed", "Twin/Sub", "Replaced", "X/Data", "Y/Data"})
    fs::create_directories(tmp / folder);
  writeRaw(tmp / "Gone" / "x.dat", "x");
  writeRaw(tmp / "Renamed" / "old.dat", "x");
  writeRaw(tmp / "Replaced" / "a.dat", "x");
  writeRaw(tmp / "X" / "Data" / "a.dat", "x");
  writeRaw(tmp / "Y" / "Data" / "b.dat", "x");
  std::this_thread::sleep_for(std::chrono::milliseconds(3100));

  const std::vector<fs::path> first = {tmp / "made" / "new.dat",     tmp / "gone" / "X.DAT",
                                       tmp / "renamed" / "OLD.dat",  tmp / "twin" / "sub" / "g.dat",
                                       tmp / "replaced" / "A.dat",   tmp / "replaced" / "b.dat"};
  for (const auto& p : first) (void)resolve(p);  // every folder listed, the ancestors too
  EXPECT_EQ(resolve(tmp / "gone" / "X.DAT"), tmp / "Gone" / "x.dat");
  EXPECT_FALSE(resolve(tmp / "made" / "new.dat"));
  {
    CurrentDir cd(tmp / "X");
    EXPECT_EQ(resolve("data/A.DAT"), fs::path("Data/a.dat"));
    EXPECT_FALSE(resolve("data/B.DAT"));
  }

  writeRaw(tmp / "Made" / "New.dat", "x");
  fs::remove(tmp / "Gone" / "x.dat");
  fs::rename(tmp / "Renamed" / "old.dat", tmp / "Renamed" / "Other.dat");
  fs::create_directories(tmp / "Twin" / "SUB");
  writeRaw(tmp / "Twin" / "SUB" / "g.dat", "x");
  fs::rename(tmp / "Replaced", tmp / "Older");
  fs::create_directories(tmp / "Replaced");
  writeRaw(tmp / "Replaced" / "B.dat", "x");

  EXPECT_EQ(resolve(tmp / "made" / "new.dat"), tmp / "Made" / "New.dat");
  EXPECT_FALSE(resolve(tmp / "gone" / "X.DAT"));
  EXPECT_FALSE(resolve(tmp / "renamed" / "OLD.dat"));
  EXPECT_EQ(resolve(tmp / "renamed" / "other.DAT"), tmp / "Renamed" / "Other.dat");
  EXPECT_EQ(resolve(tmp / "twin" / "sub" / "g.dat"), tmp / "Twin" / "SUB" / "g.dat");
  EXPECT_EQ(resolveForWrite(tmp / "twin" / "sub" / "G.DAT"), tmp / "Twin" / "SUB" / "g.dat");
  EXPECT_FALSE(resolve(tmp / "replaced" / "A.dat"));
  EXPECT_EQ(resolve(tmp / "replaced" / "b.dat"), tmp / "Replaced" / "B.dat");
  {
    CurrentDir cd(tmp / "Y");
    EXPECT_EQ(resolve("data/B.DAT"), fs::path("Data/b.dat"));
    EXPECT_FALSE(resolve("data/A.DAT"));
  }
}

// A folder listed just now may be listed again from what was kept; a file
// made right after the lookup, in the same tick of the file clock, is still
// found under another spelling, whether this process, another program or a
// child of this process that looked up the folder itself made it.
TEST(Resolve, FilesMadeRightAfterALookupAreFoundWhoeverMakesThem) {
  TempDir tmp;
  fs::create_directories(tmp / "Case");
  const fs::path folder = tmp / "Case";
  enum class Maker { ThisProcess, OtherProgram, ForkedChild };
  for (const Maker maker : {Maker::ThisProcess, Maker::OtherProgram, Maker::ForkedChild}) {
    for (int k = 0; k < 60; ++k) {
      const std::string name = "F" + std::to_string(static_cast<int>(maker)) + "_" + std::to_string(k) + ".dat";
      std::string upper = name;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      ASSERT_FALSE(resolve(tmp / "case" / upper));  // the folder's listing is taken now
      switch (maker) {
        case Maker::ThisProcess:
          writeRaw(folder / name, "x");
          break;
        case Maker::OtherProgram:
          ASSERT_EQ(std::system(("touch '" + (folder / name).string() + "'").c_str()), 0);
          break;
        case Maker::ForkedChild: {
          const pid_t child = ::fork();
          ASSERT_GE(child, 0);
          if (child == 0) {
            writeRaw(folder / name, "x");
            (void)resolve(tmp / "case" / "other.dat");  // must not take the parent's news
            ::_exit(0);
          }
          int status = 0;
          ASSERT_EQ(::waitpid(child, &status, 0), child);
          break;
        }
      }
      EXPECT_EQ(resolve(tmp / "case" / upper), folder / name) << name;
    }
  }
}

TEST(Resolve, RelativeDotAndDotDot) {
  TempDir tmp;
  fs::create_directories(tmp / "Climate");
  fs::create_directories(tmp / "Other");
  writeRaw(tmp / "Climate" / "Lund.CLI", "x");
  CurrentDir cd(tmp.path());
  EXPECT_EQ(resolve("climate/lund.cli"), fs::path("Climate/Lund.CLI"));
  EXPECT_EQ(resolve("./CLIMATE/./LUND.cli"), fs::path("./Climate/./Lund.CLI"));
  EXPECT_EQ(resolve("other/../climate/lund.cli"), fs::path("Other/../Climate/Lund.CLI"));
  EXPECT_EQ(resolve("climate//lund.cli"), fs::path("Climate/Lund.CLI"));
  // The folders spelled exactly, the file name not.
  EXPECT_EQ(resolve("Climate//LUND.cli"), fs::path("Climate/Lund.CLI"));
  EXPECT_EQ(resolve("Other/../Climate/lund.CLI"), fs::path("Other/../Climate/Lund.CLI"));
  EXPECT_EQ(resolve(tmp / "Climate" / "lund.cli"), tmp / "Climate" / "Lund.CLI");
  EXPECT_FALSE(resolve("missing/../climate/lund.cli"));
}

TEST(Resolve, Latin1Letters) {
  TempDir tmp;
  writeRaw(tmp / "MALMÖ.CLI", "x");
  EXPECT_EQ(resolve(tmp / "malmö.cli"), tmp / "MALMÖ.CLI");
}

TEST(ResolveForWrite, ExistingFileUnderOtherCase) {
  TempDir tmp;
  fs::create_directories(tmp / "Base1");
  writeRaw(tmp / "Base1" / "WSSTATE.Dat", "old");
  EXPECT_EQ(resolveForWrite(tmp / "base1" / "WSState.dat"), tmp / "Base1" / "WSSTATE.Dat");
}

TEST(ResolveForWrite, NewFileKeepsGivenNameInResolvedFolder) {
  TempDir tmp;
  fs::create_directories(tmp / "PROJECT" / "Shade");
  EXPECT_EQ(resolveForWrite(tmp / "project" / "SHADE" / "New.Dat"),
            tmp / "PROJECT" / "Shade" / "New.Dat");
  // Folders that do not exist yet keep their spelling after the existing part.
  EXPECT_EQ(resolveForWrite(tmp / "project" / "NewCase" / "sub" / "x.dat"),
            tmp / "PROJECT" / "NewCase" / "sub" / "x.dat");
  EXPECT_EQ(namesIn(tmp / "PROJECT"), std::vector<std::string>{"Shade"});
}

TEST(ListFolder, SortedFilteredAndKinds) {
  TempDir tmp;
  fs::create_directories(tmp / "Climate");
  for (const char* n : {"stockholm.cli", "Lund.CLI", "ABISKO.Cli", "lund.cli", "notes.txt"})
    writeRaw(tmp / "Climate" / n, "x");
  fs::create_directories(tmp / "Climate" / "Old.CLI");  // a folder with a matching name

  const fs::path dir = tmp / "Climate";
  const std::vector<fs::path> all = {dir / "ABISKO.Cli", dir / "Lund.CLI", dir / "lund.cli",
                                     dir / "Old.CLI", dir / "stockholm.cli"};
  EXPECT_EQ(listFolder(tmp / "CLIMATE", "*.cli"), all);

  const std::vector<fs::path> files = {dir / "ABISKO.Cli", dir / "Lund.CLI", dir / "lund.cli",
                                       dir / "stockholm.cli"};
  EXPECT_EQ(listFolder(tmp / "climate", "*.CLI", EntryKind::Files), files);
  EXPECT_EQ(listFolder(dir, "", EntryKind::Folders), std::vector<fs::path>{dir / "Old.CLI"});
  EXPECT_EQ(listFolder(dir).size(), 6u);
  EXPECT_TRUE(listFolder(tmp / "missing").empty());
}

TEST(LeadingPartThrough, WholeComponentAnyCaseSpelledAsGiven) {
  struct Row {
    const char* path;
    std::optional<fs::path> expected;
  };
  const Row rows[] = {
      {"/home/u/Corvane/PROJECT", fs::path("/home/u/Corvane/PROJECT")},
      {"/home/u/Corvane/project/", fs::path("/home/u/Corvane/project")},
      {"/a/Project/b/PROJECT/c", fs::path("/a/Project")},  // the first one counts
      {"/home/u/PROJECTS/x", std::nullopt},               // a whole component only
      {"/home/u/MyPROJECT", std::nullopt},
      {"", std::nullopt},
      {"Corvane/PROJECT/shade", fs::path("Corvane/PROJECT")},  // a relative path stays relative
  };
  for (const Row& r : rows) EXPECT_EQ(leadingPartThrough(r.path, "PROJECT"), r.expected) << r.path;
}

// A folder's stamps tell whether anything in it was made, removed or written
// since, whichever way it was written.
TEST(FolderStamps, ChangeWithEveryWriteOfTheFolder) {
  TempDir tmp;
  writeRaw(tmp / "a.txt", "one");
  writeRaw(tmp / "b.txt", "two");
  const auto before = folderStamps(tmp.path());
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0].first, "a.txt");
  EXPECT_EQ(folderStamps(tmp.path()), before) << "reading changes nothing";
  (void)readRaw(tmp / "a.txt");
  EXPECT_EQ(folderStamps(tmp.path()), before);

  const std::function<void()> writes[] = {
      [&] { writeRaw(tmp / "c.txt", ""); },                            // a new file
      [&] { fs::remove(tmp / "b.txt"); },                              // one removed
      [&] { writeRaw(tmp / "a.txt", "one more"); },                    // rewritten in place
      [&] {                                                            // replaced through a temporary file
        writeRaw(tmp / ".a.tmp", "one");
        fs::rename(tmp / ".a.tmp", tmp / "a.txt");
      },
  };
  for (const auto& write : writes) {
    writeRaw(tmp / "a.txt", "one");
    writeRaw(tmp / "b.txt", "two");
    fs::remove(tmp / "c.txt");
    const auto stamps = folderStamps(tmp.path());
    write();
    EXPECT_NE(folderStamps(tmp.path()), stamps);
  }
  EXPECT_TRUE(folderStamps(tmp / "missing").empty());
  EXPECT_FALSE(fileStamp(tmp / "missing").exists);
}
