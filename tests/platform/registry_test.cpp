/*
 * Checks the settings store, GetSetting, SaveSetting, GetAllSettings and DeleteSetting, by running
 * it on real files in a temporary folder. Those calls take no path: the environment picks the
 * file, so the fixture sets the variables first and a test that needs another location changes
 * them again through its own EnvGuard. Results are checked from two sides, as values read back
 * through the store and as raw bytes on disk, which pins the file format as well as the behaviour.
 * The last test parses text in memory and touches no file.
 */
#include "platform/registry.h"

#include "test_env.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace platform;
using testenv::EnvGuard;
using testenv::TempDir;
using testenv::namesIn;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

// Every test gets its own home and settings file; the real ones are never seen.
class RegistryTest : public ::testing::Test {
 protected:
  // HOME is redirected even though CORVANE_REGISTRY decides the file here: tests that clear the
  // override fall back to HOME and must still land in the temporary folder.
  void SetUp() override {
    env_.set("HOME", tmp_.path().string())
        .set("XDG_CONFIG_HOME", std::nullopt)
        .set("CORVANE_REGISTRY", (tmp_ / "registry.ini").string());
  }
  // Holds only while the fixture's CORVANE_REGISTRY is in force; tests that change it build their
  // own path.
  fs::path file() const { return tmp_ / "registry.ini"; }

  // Declared before env_, so it is constructed first and destroyed last: the values set in SetUp
  // point into this folder.
  TempDir tmp_;
  EnvGuard env_;
};

}  // namespace

TEST_F(RegistryTest, FileLocation) {
  EXPECT_EQ(registryFile(), tmp_ / "registry.ini");

  EnvGuard env;
  // The override names the file itself, while XDG_CONFIG_HOME names a base folder to which
  // corvane/registry.ini is added.
  env.set("CORVANE_REGISTRY", std::nullopt).set("XDG_CONFIG_HOME", (tmp_ / "xdg").string());
  EXPECT_EQ(registryFile(), tmp_ / "xdg" / "corvane" / "registry.ini");

  env.set("XDG_CONFIG_HOME", "");  // empty: as if unset
  EXPECT_EQ(registryFile(), tmp_ / ".config" / "corvane" / "registry.ini");
  env.set("XDG_CONFIG_HOME", "relative/dir");  // not absolute: ignored (XDG spec)
  EXPECT_EQ(registryFile(), tmp_ / ".config" / "corvane" / "registry.ini");
  env.set("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(registryFile(), tmp_ / ".config" / "corvane" / "registry.ini");
}

TEST_F(RegistryTest, DefaultsWhenNothingExistsAndReadingCreatesNothing) {
  EnvGuard env;
  // SetUp left XDG_CONFIG_HOME unset, so the file looked for is under .config in the home folder,
  // which does not exist yet.
  env.set("CORVANE_REGISTRY", std::nullopt);
  EXPECT_EQ(GetSetting("Corvane-NVX", "Project-NVX", "SystemPath", "/home/x/Corvane"),
            "/home/x/Corvane");
  EXPECT_EQ(GetSetting("Corvane-NVX", "Project-NVX", "Language", ""), "");
  EXPECT_TRUE(GetAllSettings("Corvane-NVX", "Project-NVX").empty());
  // Deleting a setting that is not there counts as success.
  EXPECT_TRUE(DeleteSetting("Corvane-NVX", "Project-NVX", "Language"));
  // A lookup that made its folders would show here as .config.
  EXPECT_TRUE(namesIn(tmp_.path()).empty());
}

TEST_F(RegistryTest, MissingSectionOrKeyGivesDefault) {
  ASSERT_TRUE(SaveSetting("Corvane-NVX", "Project-NVX", "LocalPath", "/p"));
  // The three lookups each differ from the saved entry in one name: key, section, then
  // application. "Corvane" is a leading part of "Corvane-NVX" and must not match it.
  EXPECT_EQ(GetSetting("Corvane-NVX", "Project-NVX", "Other", "dflt"), "dflt");
  EXPECT_EQ(GetSetting("Corvane-NVX", "Other", "LocalPath", "dflt"), "dflt");
  EXPECT_EQ(GetSetting("Corvane", "Project-NVX", "LocalPath", "dflt"), "dflt");
}

TEST_F(RegistryTest, SaveCreatesFoldersAndWritesTheDocumentedFormat) {
  EnvGuard env;
  env.set("CORVANE_REGISTRY", std::nullopt).set("XDG_CONFIG_HOME", (tmp_ / "cfg").string());
  std::string error;
  ASSERT_TRUE(SaveSetting("Corvane-NVX", "Project-NVX", "SystemPath", "/home/u/Corvane", &error))
      << error;
  ASSERT_TRUE(SaveSetting("Corvane-NVX", "Project-NVX", "Language", "2", &error)) << error;
  const fs::path f = tmp_ / "cfg" / "corvane" / "registry.ini";
  // Application and section are joined by a slash in the header, and keys stand in the order they
  // were saved.
  EXPECT_EQ(readRaw(f), "[Corvane-NVX/Project-NVX]\nSystemPath=/home/u/Corvane\nLanguage=2\n");
  EXPECT_EQ(GetSetting("Corvane-NVX", "Project-NVX", "SystemPath", ""), "/home/u/Corvane");
  EXPECT_EQ(namesIn(f.parent_path()), std::vector<std::string>{"registry.ini"});  // no temp left
}

TEST_F(RegistryTest, HomeDefault) {
  EnvGuard env;
  env.set("CORVANE_REGISTRY", std::nullopt);
  ASSERT_TRUE(SaveSetting("A", "B", "k", "v"));
  EXPECT_TRUE(fs::is_regular_file(tmp_ / ".config" / "corvane" / "registry.ini"));
  EXPECT_EQ(GetSetting("A", "B", "k", ""), "v");
}

TEST_F(RegistryTest, AwkwardValuesRoundTrip) {
  // Values a line-based format could damage: outer blanks that trimming would drop, line breaks
  // that would end the entry, and quotes, backslashes and comment signs. The nul value is given
  // its length, 8, because a plain literal would stop at "nul". The lone \xE5 is not valid UTF-8
  // and must come back as the same byte.
  const std::string values[] = {
      "",
      " ",
      "  leading",
      "trailing  ",
      "\tTAB\t",
      "a=b=c",
      "=start",
      "semi;colon",
      "; looks like a comment",
      "# hash",
      "[Not/A-Section]",
      "\"quoted\"",
      "\"",
      "back\\slash\\",
      "C:\\Corvane\\PROJECT\\",
      "\\n is not a newline",
      "line1\nline2",
      "cr\r\nlf",
      "\n",
      std::string("nul\0byte", 8),
      "\x01\x1F\x7F",
      "åäö ÅÄÖ € 日本",
      "\xE5 raw cp1252 byte",
      "\\x41",
      "key=value\n[Section]\nk=v",
  };
  // All values are saved before any is read, so one that breaks the file also shows as damage to
  // its neighbours.
  for (std::size_t i = 0; i < std::size(values); ++i) {
    const std::string key = "Key" + std::to_string(i);
    std::string error;
    ASSERT_TRUE(SaveSetting("App", "Sec", key, values[i], &error)) << error;
  }
  for (std::size_t i = 0; i < std::size(values); ++i) {
    const std::string key = "Key" + std::to_string(i);
    // The default differs from every value, so a lost Key0 is not mistaken for its saved empty
    // string.
    EXPECT_EQ(GetSetting("App", "Sec", key, "<none>"), values[i]) << key;
  }
  // Nothing leaked into other keys or sections.
  const auto all = GetAllSettings("App", "Sec");
  ASSERT_EQ(all.size(), std::size(values));
  // File order is expected, not sorted order: by bytes, Key10 would come before Key2.
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].first, "Key" + std::to_string(i));
    EXPECT_EQ(all[i].second, values[i]);
  }
  EXPECT_EQ(GetSetting("App", "Section", "k", "<none>"), "<none>");
}

TEST_F(RegistryTest, EscapingIsReadable) {
  ASSERT_TRUE(SaveSetting("A", "S", "Path", "C:\\Corvane\\"));
  ASSERT_TRUE(SaveSetting("A", "S", "Pad", "  x  "));
  ASSERT_TRUE(SaveSetting("A", "S", "Two", "a\nb"));
  EXPECT_EQ(readRaw(file()), "[A/S]\nPath=\"C:\\\\Corvane\\\\\"\nPad=\"  x  \"\nTwo=\"a\\nb\"\n");
}

TEST_F(RegistryTest, OtherSectionsKeysAndLinesPreserved) {
  writeRaw(file(),
           "; written by hand\r\n"
           "[Corvane/Project]\r\n"
           "SystemPath = /old/Corvane\r\n"
           "Language=1\r\n"
           "\r\n"
           "[Corvane-NVX/Project-NVX]\r\n"
           "LocalPath=/p\r\n"
           "this line is not understood\r\n"
           "[broken section\r\n"
           "Version=6.7\r\n"
           "\r\n"
           "[Corvane-NVX_Schedules/Project-NVX_Schedules]\r\n"
           "Schedules_All=/s\r\n");
  // Version is found past a line that is not understood and a header without its closing bracket,
  // so neither of them ends the section.
  ASSERT_TRUE(SaveSetting("Corvane-NVX", "Project-NVX", "Version", "6.8"));
  // A new key goes after the section's last entry, before the blank line that separates it from
  // the next header.
  ASSERT_TRUE(SaveSetting("Corvane-NVX", "Project-NVX", "AccuracyLevelAK", "2"));
  ASSERT_TRUE(SaveSetting("Corvane", "Project", "Language", "2"));
  // Line ends become LF throughout, but only the changed entries are rewritten: "SystemPath =
  // /old/Corvane" keeps its spaces.
  EXPECT_EQ(readRaw(file()),
            "; written by hand\n"
            "[Corvane/Project]\n"
            "SystemPath = /old/Corvane\n"
            "Language=2\n"
            "\n"
            "[Corvane-NVX/Project-NVX]\n"
            "LocalPath=/p\n"
            "this line is not understood\n"
            "[broken section\n"
            "Version=6.8\n"
            "AccuracyLevelAK=2\n"
            "\n"
            "[Corvane-NVX_Schedules/Project-NVX_Schedules]\n"
            "Schedules_All=/s\n");
  // Blanks around the equals sign are not part of the key or value.
  EXPECT_EQ(GetSetting("Corvane", "Project", "SystemPath", ""), "/old/Corvane");
  EXPECT_EQ(GetSetting("Corvane-NVX_Schedules", "Project-NVX_Schedules", "Schedules_All", ""),
            "/s");
}

TEST_F(RegistryTest, NewSectionGoesAtTheEnd) {
  ASSERT_TRUE(SaveSetting("One", "S", "k", "1"));
  ASSERT_TRUE(SaveSetting("Two", "S", "k", "2"));
  // Section One is no longer the last, so k2 has to be inserted ahead of the blank line and the
  // Two header.
  ASSERT_TRUE(SaveSetting("One", "S", "k2", "3"));
  EXPECT_EQ(readRaw(file()), "[One/S]\nk=1\nk2=3\n\n[Two/S]\nk=2\n");
}

TEST_F(RegistryTest, NamesCompareCaseInsensitivelyAndKeepFirstSpelling) {
  ASSERT_TRUE(SaveSetting("Corvane-NVX", "Project-NVX", "LocalPath", "/a"));
  // A match that minded case would add a second section here instead of replacing the value.
  ASSERT_TRUE(SaveSetting("CORVANE-nvx", "project-nvx", "LOCALPATH", "/b"));
  EXPECT_EQ(GetSetting("corvane-NVX", "PROJECT-NVX", "localpath", ""), "/b");
  EXPECT_EQ(readRaw(file()), "[Corvane-NVX/Project-NVX]\nLocalPath=/b\n");
}

TEST_F(RegistryTest, MalformedFileNeitherCrashesNorLosesSettings) {
  const std::string junk = std::string("\xEF\xBB\xBF") +  // BOM
                           "no equals sign\n"
                           "=no name\n"
                           "[]\n"
                           "[A/S]\n"
                           "k=\"unterminated\n"
                           "q=\"bad\\q escape\"\n"
                           "t=\"x\" trailing\n"
                           "h=\"\\x4\"\n"
                           "dup=first\n"
                           "dup=second\n"
                           "]]]\n" +
                           std::string("\0\x01\xFF\n", 4) +
                           "   [A/S]   \n"
                           "later=1\n"
                           "\r";
  writeRaw(file(), junk);
  // Without a closing quote the text is taken literally, opening quote included.
  EXPECT_EQ(GetSetting("A", "S", "k", ""), "\"unterminated");
  // The quotes are removed, but an unknown escape keeps its backslash.
  EXPECT_EQ(GetSetting("A", "S", "q", ""), "bad\\q escape");
  // Text after the closing quote makes the whole value literal.
  EXPECT_EQ(GetSetting("A", "S", "t", ""), "\"x\" trailing");
  // \x followed by a single digit is not decoded.
  EXPECT_EQ(GetSetting("A", "S", "h", ""), "\\x4");
  // Of two entries with the same key, the first one counts.
  EXPECT_EQ(GetSetting("A", "S", "dup", ""), "first");
  EXPECT_EQ(GetSetting("A", "S", "later", ""), "1");  // second occurrence of the section

  ASSERT_TRUE(SaveSetting("A", "S", "new", "v"));
  // This key exists only under the second [A/S] header and must be updated there; added to the
  // first, it would leave a stale later=1 behind.
  ASSERT_TRUE(SaveSetting("A", "S", "later", "2"));
  const std::string after = readRaw(file());
  EXPECT_EQ(after.substr(0, 3), "\xEF\xBB\xBF");
  for (const char* kept : {"no equals sign\n", "=no name\n", "[]\n", "k=\"unterminated\n",
                           "dup=second\n", "]]]\n", "   [A/S]   \n"})
    EXPECT_NE(after.find(kept), std::string::npos) << kept;
  // The length 4 is needed because the line starts with a nul, where a plain literal would end and
  // give an empty search text that is found anywhere.
  EXPECT_NE(after.find(std::string("\0\x01\xFF\n", 4)), std::string::npos);
  // A new key goes after the last line of the section's first occurrence.
  EXPECT_NE(after.find(std::string("\0\x01\xFF\n", 4) + "new=v\n"), std::string::npos) << after;
  EXPECT_NE(after.find("later=2\n"), std::string::npos) << after;
  EXPECT_EQ(GetSetting("A", "S", "later", ""), "2");
  EXPECT_EQ(GetSetting("A", "S", "q", ""), "bad\\q escape");
}

TEST_F(RegistryTest, InvalidNamesAreRefusedAndFileKept) {
  ASSERT_TRUE(SaveSetting("A", "S", "k", "v"));
  const std::string before = readRaw(file());
  std::string error;
  // Written out, these keys would read back as something else: blanks are trimmed, "a=b" would
  // split at its equals sign, and a leading ; # or [ makes the line a comment or header.
  for (const char* key : {"", " lead", "trail ", "a=b", ";c", "#c", "[c", "new\nline"}) {
    // Cleared each round so that every refusal has to supply its own message.
    error.clear();
    EXPECT_FALSE(SaveSetting("A", "S", key, "x", &error)) << key;
    EXPECT_FALSE(error.empty());
  }
  // A bracket or line break in a section or application name would spoil the header line.
  EXPECT_FALSE(SaveSetting("A", "S]", "k", "x", &error));
  EXPECT_FALSE(SaveSetting("A\n", "S", "k", "x", &error));
  EXPECT_EQ(readRaw(file()), before);
}

TEST_F(RegistryTest, FileFoundWhateverItsCase) {
  writeRaw(tmp_ / "REGISTRY.INI", "[A/S]\nk=old\n");
  EXPECT_EQ(GetSetting("A", "S", "k", ""), "old");
  ASSERT_TRUE(SaveSetting("A", "S", "k", "new"));
  // Saving under the spelling from the environment, registry.ini, would leave two files here.
  EXPECT_EQ(namesIn(tmp_.path()), std::vector<std::string>{"REGISTRY.INI"});
  EXPECT_EQ(readRaw(tmp_ / "REGISTRY.INI"), "[A/S]\nk=new\n");
}

TEST_F(RegistryTest, FailedSaveKeepsOldFile) {
  // The settings file's folder is a regular file: nothing can be written.
  writeRaw(tmp_ / "blocker", "not a folder");
  EnvGuard env;
  env.set("CORVANE_REGISTRY", (tmp_ / "blocker" / "registry.ini").string());
  std::string error;
  EXPECT_FALSE(SaveSetting("A", "S", "k", "v", &error));
  EXPECT_NE(error.find("registry.ini"), std::string::npos) << error;
  EXPECT_EQ(readRaw(tmp_ / "blocker"), "not a folder");
  // For reading, a file that cannot be reached is the same as a missing one: the default comes
  // back.
  EXPECT_EQ(GetSetting("A", "S", "k", "dflt"), "dflt");
}

TEST_F(RegistryTest, UnreadableFileIsNotOverwritten) {
  // A folder where the file should be: the save fails and leaves it alone.
  fs::create_directories(file());
  std::string error;
  EXPECT_FALSE(SaveSetting("A", "S", "k", "v", &error));
  EXPECT_FALSE(error.empty());
  // The folder is empty, so a save that removed it to make room could have succeeded; it must
  // still be there.
  EXPECT_TRUE(fs::is_directory(file()));
}

TEST_F(RegistryTest, DeleteSetting) {
  ASSERT_TRUE(SaveSetting("A", "S", "k1", "1"));
  ASSERT_TRUE(SaveSetting("A", "S", "k2", "2"));
  ASSERT_TRUE(SaveSetting("B", "S", "k", "3"));
  // The key is matched without regard to case, and k2 in the same section stays.
  ASSERT_TRUE(DeleteSetting("A", "S", "K1"));
  EXPECT_EQ(GetSetting("A", "S", "k1", "gone"), "gone");
  EXPECT_EQ(GetSetting("A", "S", "k2", ""), "2");
  // Without a key the whole section goes. B/S shares the section name but not the application, so
  // it is kept.
  ASSERT_TRUE(DeleteSetting("a", "s"));
  EXPECT_EQ(GetSetting("A", "S", "k2", "gone"), "gone");
  EXPECT_EQ(GetSetting("B", "S", "k", ""), "3");
}

TEST(IniFile, ParseAndSerializeUnchanged) {
  const std::string text = "; c\n[S]\n  key =  value  \nx\n\n[T]\n";
  // Unchanged text comes back byte for byte, with its odd spacing, the line without an equals sign
  // and the blank line.
  EXPECT_EQ(IniFile::parse(text).serialize(), text);
  EXPECT_EQ(IniFile::parse(text).get("s", "KEY"), "value");
  // Section T has no entries and is still listed, in file order.
  EXPECT_EQ(IniFile::parse(text).sections(), (std::vector<std::string>{"S", "T"}));
}
