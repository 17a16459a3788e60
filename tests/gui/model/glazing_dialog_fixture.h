// Fixture of the gas, layer and parameter dialog tests: a project folder with
// a working case listed in CASES.LIB, and a language table in which text n
// reads "t<n>", so every caption and message shows which texts it joins.
#pragma once

#include "foundation/casestore.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "language_table.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The bytes of a language table whose text n reads "t<n>", for the given
// numbers.
inline std::string NumberedLanguageTable(const std::vector<int>& numbers) {
  std::map<int, std::string> texts;
  for (int number : numbers) texts[number] = "t" + std::to_string(number);
  return testenv::LanguageTableBytes(texts);
}

class GlazingDialogTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    previousProgramFolder_ = Shade::ProgramFolder();
    std::filesystem::create_directories(dir / "program");
    Shade::SetProgramFolder(dir / "program");
    writeLanguageTable(false);
    ASSERT_TRUE(Shade::LoadLanguageFile(2));
    TORVE1::LanguageIndex = 2;
    usePointLocale();
    std::filesystem::create_directories(caseDir());
    TORVE1::ProjectPath = project().string();
    TORVE1::CasePath = caseDir().string();
    testenv::writeRaw(project() / "CASES.LIB", "temporar - working case\r\n");
    testenv::writeRaw(caseDir() / "THERMAL.INP", "------\r\n");
  }
  void TearDown() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    writeLanguageTable(true);  // no texts left behind for the other tests
    Shade::LoadLanguageFile(2);
    Shade::SetProgramFolder(previousProgramFolder_);
    QLocale::setDefault(QLocale::c());
    TORVE1::DecimalFlag = 0;
    TORVE1::ProjectPath.clear();
    TORVE1::CasePath.clear();
    ScriptedDialogTest::TearDown();
  }

  // The user's separator is a point, or a comma.
  void usePointLocale() {
    QLocale::setDefault(QLocale::c());
    TORVE1::DecimalFlag = 2;
  }
  void useCommaLocale() {
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    TORVE1::DecimalFlag = 1;
  }

  static QString t(int number) { return QStringLiteral("t%1").arg(number); }

  std::filesystem::path project() const { return dir / "proj"; }
  std::filesystem::path caseDir() const { return project() / "temporar"; }

  testenv::TempDir dir;

 private:
  void writeLanguageTable(bool empty) {
    std::vector<int> numbers;
    if (!empty)
      for (int number = 1; number <= 700; ++number) numbers.push_back(number);
    if (!empty) numbers.push_back(TORVE1::kReflectanceText);
    testenv::writeRaw(dir / "program" / "Language.dat", NumberedLanguageTable(numbers));
  }

  std::filesystem::path previousProgramFolder_;
};
