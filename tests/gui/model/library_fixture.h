// Fixture of the construction-library form tests: the project folder of the
// dialog fixture with the cases of CASES.LIB ("temporar" and "base1"), the
// input box answered from the script, and element files written directly.
#pragma once

#include "glazing_dialog_fixture.h"

#include "foundation/elementfile.h"
#include "foundation/inputbox.h"

#include <QLineEdit>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class LibraryFormTest : public GlazingDialogTest {
 protected:
  void SetUp() override {
    GlazingDialogTest::SetUp();
    std::filesystem::create_directories(project() / "base1");
    testenv::writeRaw(project() / "CASES.LIB", "temporar - working case\r\nbase1 - base case\r\n");
  }

  // The next input box gets `text` and OK; a refused text (the box's own
  // message, answered here) is followed by Cancel.
  void answerInputBox(const QString& text, const QString& refusal = {}) {
    script().onModal(QStringLiteral("InpBox"), [text, refusal](QDialog& form) {
      auto& box = dynamic_cast<InpBox&>(form);
      box.Text1->setText(text);
      box.Command1_Click();
      if (!refusal.isEmpty()) box.Command2_Click();
    });
    if (!refusal.isEmpty()) script().answerMessage(Dialogs::vbOK, refusal);
  }
  void cancelInputBox() {
    script().onModal(QStringLiteral("InpBox"), [](QDialog& form) { dynamic_cast<InpBox&>(form).Command2_Click(); });
  }

  // A case's SURFACE.INP of elements with the given attributes (others empty).
  static void writeElements(const std::filesystem::path& caseFolder,
                            const std::vector<std::pair<std::string, std::map<int, std::string>>>& elements) {
    TORVE1::ElementTable table;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      table.names[i + 1] = elements[i].first;
      for (const auto& [k, value] : elements[i].second) table.attributes[i + 1][static_cast<std::size_t>(k)] = value;
    }
    ASSERT_TRUE(TORVE1::WriteSurfaceInp(table, caseFolder));
  }

  static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
