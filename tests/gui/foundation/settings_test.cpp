// Settings and the folder model, read from and written to a settings store
// in a temporary folder.
#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/registry.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QLocale>

namespace {

// Fixture that keeps a test away from the real user's settings: HOME and CORVANE_REGISTRY point
// into a temporary folder, and a one-record language table lies in the program folder. The key
// names, the paths and the default locale are process-wide, so SetUp sets the ones the tests start
// from.
class SettingsTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    env.set("HOME", (dir / "home").string());
    env.set("CORVANE_REGISTRY", (dir / "registry.ini").string());
    std::filesystem::create_directories(dir / "home");
    // A one-record language table so that loads succeed quietly.
    std::string record(Shade::kLanguageRecordSize, ' ');
    // The length 4 is passed because the literal holds zero bytes. Without it the string would end
    // after the first byte, the replacement would shorten the record by three, and the text
    // columns would shift.
    record.replace(0, 4, std::string("\x01\x00\x00\x00", 4));
    // Texts lie 255 bytes apart behind the 4-byte head: language 1 at 4 + 255 = 259, language 2 at
    // 4 + 510 = 514. Column 0 stays blank, so language 0 yields an empty text.
    record.replace(4 + 255, 3, "ett");
    record.replace(4 + 2 * 255, 3, "one");
    testenv::writeRaw(dir / "Language.dat", record);
    Shade::SetProgramFolder(dir.path());
    // The key names are shared variables that one test switches, so they are chosen afresh here.
    TORVE1::ChooseSettingsKeys("");
    QLocale::setDefault(QLocale::c());
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::system());
    ScriptedDialogTest::TearDown();
  }
  // Writes under the keys chosen at the moment of the call. A failed ASSERT leaves this helper but
  // not the calling test.
  void store(const char* key, const std::string& value) {
    ASSERT_TRUE(platform::SaveSetting(TORVE1::SettingsApp, TORVE1::SettingsSection, key, value));
  }
  std::string stored(const std::string& app, const std::string& section, const char* key) {
    return platform::GetSetting(app, section, key, "<none>");
  }
  std::string home() const { return (dir / "home").string(); }

  testenv::TempDir dir;
  testenv::EnvGuard env;
};

TEST_F(SettingsTest, DefaultsWhenNothingIsStored) {
  TORVE1::LoadSettings();
  EXPECT_EQ(TORVE1::SystemPath, home() + "/Corvane");
  EXPECT_EQ(TORVE1::LibraryPath, home() + "/Corvane/ZIZOZAR");
  EXPECT_EQ(TORVE1::EnginePath, home() + "/Corvane/VEDORA");
  EXPECT_EQ(TORVE1::ComfortPath, home() + "/Corvane/COMFORT");
  EXPECT_EQ(TORVE1::LocalPath, home() + "/Corvane/PROJECT");
  EXPECT_EQ(TORVE1::SchedulesAll, home() + "/Corvane");
  // The default for the selected schedules is a sibling folder, the system path with "-nvx"
  // appended, not a subfolder like the others.
  EXPECT_EQ(TORVE1::SchedulesSelected, home() + "/Corvane-nvx");
  // A missing language gives 2, unlike an unreadable one, which gives 0 (see LanguageValues).
  EXPECT_EQ(TORVE1::LanguageIndex, 2);
  EXPECT_EQ(TORVE1::AccuracyLevel, "2");
  EXPECT_EQ(TORVE1::GetText(2, 1), "one");
  // Reading creates nothing.
  EXPECT_FALSE(std::filesystem::exists(dir / "registry.ini"));
}

TEST_F(SettingsTest, StoredPathsAreKeptWholeAndAsTyped) {
  const std::string longPath = "/data/" + std::string(64, 'x') + "/Corvane";
  // The trailing blanks must go before the other paths are derived; otherwise they would end up in
  // the middle of EnginePath.
  store("SystemPath", longPath + "   ");
  TORVE1::LoadSettings();
  EXPECT_EQ(TORVE1::SystemPath, longPath);
  EXPECT_EQ(TORVE1::EnginePath, longPath + "/VEDORA");
}

TEST_F(SettingsTest, LanguageValues) {
  struct Case {
    const char* stored;
    int index;
    const char* text1;
  } cases[] = {
      {"1", 1, "ett"}, {" 2 ", 2, "one"}, {"2.5", 2, "one"}, {"abc", 0, ""}, {"", 0, ""},
  };
  // Each pass overwrites the same key and loads again, so a text left over from the previous
  // language would show up here.
  for (const auto& c : cases) {
    store("Language", c.stored);
    TORVE1::LoadSettings();
    EXPECT_EQ(TORVE1::LanguageIndex, c.index) << "stored \"" << c.stored << "\"";
    EXPECT_EQ(TORVE1::GetText(TORVE1::LanguageIndex, 1).toStdString(), c.text1) << "stored \"" << c.stored << "\"";
  }
}

TEST_F(SettingsTest, ALanguageOutsideTheTableLeavesEveryTextEmptyAndSaysSo) {
  store("Language", "12");
  // The answer is scripted first, because the message appears while LoadSettings is still running.
  script().answerMessage(Dialogs::vbOK, "has no language column 12");
  TORVE1::LoadSettings();
  EXPECT_EQ(TORVE1::LanguageIndex, 12);
  EXPECT_EQ(TORVE1::GetText(12, 1), "");
  EXPECT_EQ(TORVE1::SystemPath, home() + "/Corvane");  // the settings are still set
}

// A language no whole number holds is named with the settings file; the
// table loaded before stays.
TEST_F(SettingsTest, ALanguageNoWholeNumberHoldsNamesTheSettingsFile) {
  // A good load comes first, so that there is a table to keep when the later ones fail.
  store("Language", "1");
  TORVE1::LoadSettings();
  // The values miss different limits: 1E400 is beyond a double, 9223372036854775808 is one more
  // than a signed 64-bit number holds, and -2147483649 is one less than a signed 32-bit number
  // holds.
  for (const char* stored : {"1E400", "9223372036854775808", "-2147483649"}) {
    SCOPED_TRACE(stored);
    store("Language", stored);
    script().answerMessage(Dialogs::vbOK, QString::fromStdString(platform::registryFile().string()));
    ASSERT_NO_THROW(TORVE1::LoadSettings());
    // The lookup goes through the current LanguageIndex, so it checks index and table together.
    EXPECT_EQ(TORVE1::GetText(TORVE1::LanguageIndex, 1), "ett") << "the Swedish table stays";
  }
}

TEST_F(SettingsTest, DecimalFlagFollowsTheNumberFormat) {
  store("Regional", "2");  // plays no part
  // Swedish writes a decimal comma, which gives flag 1; British English writes a point, which
  // gives 2. The flag is worked out at each load, hence the second LoadSettings.
  QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
  TORVE1::LoadSettings();
  EXPECT_EQ(TORVE1::DecimalFlag, 1);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  TORVE1::LoadSettings();
  EXPECT_EQ(TORVE1::DecimalFlag, 2);
}

TEST_F(SettingsTest, TheEditionModeHasKeysOfItsOwn) {
  store("SystemPath", "/interactive");
  TORVE1::ChooseSettingsKeys("x TARLO-CORVANE 2 PROGRESS");
  EXPECT_EQ(TORVE1::SettingsApp, "Corvane");
  EXPECT_EQ(TORVE1::SchedulesSection, "Project_Schedules");
  // The same value name is now written under the edition's keys. The two different paths show
  // which set of keys a load has read.
  store("SystemPath", "/edition");
  TORVE1::LoadSettings();
  EXPECT_EQ(TORVE1::SystemPath, "/edition");

  TORVE1::ChooseSettingsKeys("tarlo-corvane");  // the word counts only in exact case
  EXPECT_EQ(TORVE1::SettingsApp, "Corvane-NVX");
  EXPECT_EQ(TORVE1::SettingsSection, "Project-NVX");
  EXPECT_EQ(TORVE1::SchedulesApp, "Corvane-NVX_Schedules");
  TORVE1::LoadSettings();
  EXPECT_EQ(TORVE1::SystemPath, "/interactive");
}

TEST_F(SettingsTest, SavingWritesEveryValueAndTheSharedLocalFolderComesBackOnLoad) {
  platform::SaveSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_All", "/elsewhere");
  // The blanks around the texts must not reach the store. The last member counts from zero, so 0
  // is stored as language "1".
  TORVE1::SystemDataBoxes boxes{"  /opt/Corvane ", " /home/u/MyProjects ", " 2 ", 0};
  ASSERT_TRUE(SysInit::SaveSettings(boxes));
  const auto& app = TORVE1::SettingsApp;
  const auto& sec = TORVE1::SettingsSection;
  EXPECT_EQ(stored(app, sec, "Version"), "6.7");
  EXPECT_EQ(stored(app, sec, "SystemPath"), "/opt/Corvane");
  EXPECT_EQ(stored(app, sec, "LocalPath"), "/home/u/MyProjects");
  EXPECT_EQ(stored(app, sec, "AccuracyLevelAK"), "2");
  EXPECT_EQ(stored(app, sec, "Language"), "1");
  EXPECT_EQ(stored(app, sec, "Regional"), "1");
  // Derived from the trimmed system path plus "/ZIZOZAR"; it replaces the "/elsewhere" stored
  // above.
  EXPECT_EQ(stored(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_All"), "/opt/Corvane/ZIZOZAR");
  EXPECT_EQ(stored(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_Selected"), "/opt/Corvane/ZIZOZAR");
  // Until the next load the shared variables hold the dialog's choice.
  EXPECT_EQ(TORVE1::LocalPath, "/home/u/MyProjects");
  EXPECT_EQ(TORVE1::LanguageIndex, 1);
  EXPECT_EQ(TORVE1::GetText(1, 1), "ett");

  TORVE1::LoadSettings();
  // Loading derives LocalPath from SystemPath and passes over the stored LocalPath, which the last
  // check finds unchanged in the store.
  EXPECT_EQ(TORVE1::LocalPath, "/opt/Corvane/PROJECT");
  EXPECT_EQ(TORVE1::LanguageIndex, 1);
  EXPECT_EQ(stored(app, sec, "LocalPath"), "/home/u/MyProjects");
}

TEST_F(SettingsTest, SavingWithoutALanguageKeepsIt) {
  store("Language", "1");
  TORVE1::LoadSettings();
  // A language of -1 means that none is chosen: neither the stored value nor LanguageIndex may
  // change.
  ASSERT_TRUE(SysInit::SaveSettings({"/opt/C", "/opt/C/PROJECT", "2", -1}));
  EXPECT_EQ(stored(TORVE1::SettingsApp, TORVE1::SettingsSection, "Language"), "1");
  EXPECT_EQ(TORVE1::LanguageIndex, 1);
}

TEST_F(SettingsTest, AStoreThatCannotBeWrittenIsReported) {
  testenv::writeRaw(dir / "blocker", "a file, not a folder");
  // The parent of the settings file is a plain file, so the path cannot be created, whatever
  // rights the test runs with.
  env.set("CORVANE_REGISTRY", (dir / "blocker" / "registry.ini").string());
  std::string error;
  EXPECT_FALSE(SysInit::SaveSettings({"/opt/C", "/opt/C/PROJECT", "2", -1}, &error));
  EXPECT_NE(error.find("registry.ini"), std::string::npos) << error;
}

}  // namespace
