// Fixture of the case-parameter form tests: a project with one case folder
// in a temporary folder, the current-case globals pointing at it (restored
// afterwards), and small builders of the case's element file.
#pragma once

#include "foundation/settings.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QEvent>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class CaseFormTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    saved_ = {TORVE1::LocalPath, TORVE1::ProjectPath, TORVE1::CaseName, TORVE1::CaseHeadline,
              TORVE1::CasePath,  TORVE1::EnginePath,  TORVE1::LibraryPath};
    savedDecimalFlag_ = TORVE1::DecimalFlag;
    env.set("HOME", tmp.path().string()).set("CORVANE_REGISTRY", (tmp / "registry.ini").string());
    TORVE1::LocalPath = (tmp / "PROJECT").string();
    TORVE1::ProjectPath = TORVE1::LocalPath + "/shade";
    TORVE1::CaseName = "temporar";
    TORVE1::CaseHeadline = "working case";
    TORVE1::CasePath = TORVE1::ProjectPath + "/Temporar";
    TORVE1::EnginePath = (tmp / "VEDORA").string();
    TORVE1::LibraryPath = (tmp / "ZIZOZAR").string();
    TORVE1::DecimalFlag = 2;
    std::filesystem::create_directories(TORVE1::CasePath);
    std::filesystem::create_directories(TORVE1::EnginePath);
    testenv::writeRaw(caseFile("THERMAL.INP"), "------\r\n");
  }
  void TearDown() override {
    // Forms unloaded by a test are deleted here, before the globals change.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TORVE1::LocalPath = saved_[0];
    TORVE1::ProjectPath = saved_[1];
    TORVE1::CaseName = saved_[2];
    TORVE1::CaseHeadline = saved_[3];
    TORVE1::CasePath = saved_[4];
    TORVE1::EnginePath = saved_[5];
    TORVE1::LibraryPath = saved_[6];
    TORVE1::DecimalFlag = savedDecimalFlag_;
    ScriptedDialogTest::TearDown();
  }

  std::filesystem::path caseFile(const std::string& name) const {
    return std::filesystem::path(TORVE1::CasePath) / name;
  }
  std::string read(const std::string& name) const { return testenv::readRaw(caseFile(name)); }
  bool exists(const std::string& name) const { return std::filesystem::exists(caseFile(name)); }

  // SURFACE.INP with one wall element per (front, back) volume pair.
  void writeElements(const std::vector<std::pair<std::string, std::string>>& volumePairs) {
    std::string text;
    int n = 0;
    for (const auto& [front, back] : volumePairs) {
      text += "Wall" + std::to_string(++n) + "\r\n";
      for (int a = 1; a <= 28; ++a) {
        std::string value;
        if (a == 7) value = front;
        else if (a == 8) value = back;
        else if (a == 1 || (a >= 4 && a <= 6)) value = "0";
        text += "\t" + value + "\r\n";
      }
    }
    testenv::writeRaw(caseFile("SURFACE.INP"), text);
  }

  // The last message box shown, or an empty one.
  Dialogs::ShownBox lastBox() {
    return script().shown().empty() ? Dialogs::ShownBox{} : script().shown().back();
  }

  testenv::TempDir tmp;
  testenv::EnvGuard env;

 private:
  std::vector<std::string> saved_;
  int savedDecimalFlag_ = 0;
};

inline constexpr int kWarningBox = Dialogs::vbOKOnly + Dialogs::vbExclamation;
