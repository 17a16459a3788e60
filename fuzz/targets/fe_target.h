// What the front-end targets share: a local folder in the scratch folder
// with the project shade and its case base1, the library folder ZIZOZAR and
// the settings globals pointing there, as after start-up; and the file the
// fuzz input becomes.
//
// The front end's readers never throw and never change the file they read:
// a missing file gives defaults, a file that breaks its format is read as
// far as it goes and reported in the result's problems. So no failure is
// documented as an exception here; every exception is a finding.
#pragma once

#include "foundation/dialogs.h"
#include "foundation/settings.h"
#include "fuzz_support.h"

#include <QColor>
#include <QString>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <optional>

namespace fuzz {

// The dialog seam of the targets: a reader that tells the user something
// (the language table that cannot be read, ...) gets its message box
// answered with the first button; nothing else is asked.
class AnswerFirstButton final : public Dialogs::Seam {
 public:
  int messageBox(const QString&, int style, const QString&) override {
    switch (style & 7) {
      case Dialogs::vbAbortRetryIgnore: return Dialogs::vbAbort;
      case Dialogs::vbYesNoCancel:
      case Dialogs::vbYesNo: return Dialogs::vbYes;
      case Dialogs::vbRetryCancel: return Dialogs::vbRetry;
      default: return Dialogs::vbOK;
    }
  }
  QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
  int showModal(QDialog&) override { return 0; }
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString folderName(const QString&, const QString&) override { return {}; }
  std::optional<QColor> color(const QColor&, const QString&) override { return std::nullopt; }
  bool print(QPrinter&, const QString&) override { return false; }
};

inline void answerDialogs() { Dialogs::install(std::make_unique<AnswerFirstButton>()); }

struct FrontEndFolders {
  fs::path system = scratch() / "Corvane";
  fs::path local = system / "PROJECT";
  fs::path project = local / "shade";
  fs::path caseFolder = project / "base1";
  fs::path library = system / "ZIZOZAR";
  FrontEndFolders() {
    fs::create_directories(caseFolder);
    fs::create_directories(library);
    TORVE1::SystemPath = system.string();
    TORVE1::LocalPath = local.string();
    TORVE1::LibraryPath = library.string();
    TORVE1::ProjectName = "shade";
    TORVE1::ProjectPath = project.string();
    TORVE1::CaseName = "base1";
    TORVE1::CaseHeadline = "Base case";
    TORVE1::CasePath = caseFolder.string();
    TORVE1::DecimalFlag = 2;
    TORVE1::AccuracyLevel = "2";
  }
};

inline FrontEndFolders& frontEnd() {
  static FrontEndFolders folders;
  return folders;
}

inline void frontEndSetUp() {
  std::setlocale(LC_NUMERIC, "C");
  quietStreams();
  ::setenv("CORVANE_REGISTRY", (scratch() / "registry.ini").c_str(), 1);
  answerDialogs();
  frontEnd();
}

}  // namespace fuzz

#define FRONT_END_TARGET()                               \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {   \
    fuzz::frontEndSetUp();                               \
    return 0;                                            \
  }
