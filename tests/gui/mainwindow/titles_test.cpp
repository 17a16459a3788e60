// Window titles made from captions on an installed tree: the forms and the
// message boxes the main window opens show no mnemonic marker ("&").
#include "window/startform.h"
#include "window/startup.h"

#include "foundation/casedialogs.h"
#include "foundation/language.h"
#include "startup_fixture.h"

#include <QLineEdit>
#include <QListWidget>

#include <map>

namespace {

class TitlesTest : public InstalledTreeTest {
 protected:
  void SetUp() override {
    InstalledTreeTest::SetUp();
    form_ = &StartForm::Load();
    ASSERT_EQ(Startup::LastStartUpProblem(), "");
  }
  // The next show of this form records its title, then `close` runs on it.
  void look(const char* name, std::function<void(QDialog&)> close = [](QDialog& f) { f.reject(); }) {
    script().onModal(QString::fromLatin1(name), [this, name, close](QDialog& form) {
      titles_[name] = form.windowTitle();
      close(form);
    });
  }
  StartForm* form_ = nullptr;
  std::map<std::string, QString> titles_;
};

TEST_F(TitlesTest, CaptionsBecomeTitlesWithoutTheirMnemonicMarkers) {
  {

    look("SysInit");
    form_->M_EditSystemFile_Click();
    look("OutWall");
    form_->bWalls_Click();
    look("MoveClimaticFiles");
    form_->M_MoveClimaticF_Click();
    look("CopyCase2");
    form_->M_HamtaSystemFile_Click();
    // Saving without a name: the refusal is titled with the save caption.
    look("CopyCase", [](QDialog& f) {
      auto& copy = static_cast<CopyCase&>(f);
      copy.CaseName->clear();
      copy.Command1_Click();
    });
    script().answerMessage(Dialogs::vbOK);
    form_->M_SparaSystemFile_Click();
    const QString saveRefusal = script().shown().back().title;
    // A model to delete, and the question before deleting it (answered No).
    look("CopyCase", [](QDialog& f) {
      auto& copy = static_cast<CopyCase&>(f);
      copy.CaseName->setText(QStringLiteral("office"));
      copy.Command1_Click();
    });
    form_->M_SparaSystemFile_Click();
    look("DelCase", [](QDialog& f) {
      auto& del = static_cast<DelCase&>(f);
      ASSERT_GT(del.CaseList->count(), 0);
      del.CaseList->setCurrentRow(0);
      del.Command1_Click();
    });
    script().answerMessage(Dialogs::vbNo);
    form_->M_TaBortSystemFile_Click();
    const QString deleteQuestion = script().shown().back().title;

    // In the language the forms took their captions in; each caption carries a marker.
    const auto caption = [](int n) {
      const QString text = TORVE1::GetText(TORVE1::LanguageIndex, n);
      EXPECT_TRUE(text.contains(QLatin1Char('&'))) << n;
      return Dialogs::TitleOf(text);
    };
    EXPECT_EQ(titles_["SysInit"], caption(3));
    EXPECT_EQ(titles_["OutWall"], caption(120));
    EXPECT_EQ(titles_["MoveClimaticFiles"], caption(468));
    EXPECT_EQ(titles_["CopyCase"], caption(5));
    EXPECT_EQ(titles_["CopyCase2"], caption(6));
    EXPECT_EQ(saveRefusal, caption(44));
    EXPECT_EQ(deleteQuestion, caption(7));
    for (const auto& [form, title] : titles_) {
      EXPECT_FALSE(title.isEmpty()) << form;
      EXPECT_FALSE(title.contains(QLatin1Char('&'))) << form << ": " << title.toStdString();
    }
    EXPECT_FALSE(saveRefusal.contains(QLatin1Char('&'))) << saveRefusal.toStdString();
    EXPECT_FALSE(deleteQuestion.contains(QLatin1Char('&'))) << deleteQuestion.toStdString();
  }
}

}  // namespace
