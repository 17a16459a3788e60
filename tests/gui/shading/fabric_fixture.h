// The four fabric device forms on a started front end over a fresh installed
// tree, with the built window-properties library in the system folder, and
// helpers to shape the case's window state and drive a form.
#pragma once

#include "layout_check.h"
#include "pv_fixture.h"

#include "foundation/mainmenus.h"
#include "shading/fabricform.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <functional>

class FabricFormTest : public PvAwningTest {
 protected:
  void SetUp() override {
    PvAwningTest::SetUp();
    std::filesystem::create_symlink(std::filesystem::path(CORVANE_BINARY_DIR) / "glazeprops" / "libglazeprops.so",
                                    system() / "libglazeprops.so");
    forget();
  }
  void TearDown() override {
    IScreen::Unload();
    IPLISSE::Unload();
    INScreen::Unload();
    INPlisse::Unload();
    forget();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PvAwningTest::TearDown();
  }
  static void forget() {
    IScreen::ForgetKeptState();
    IPLISSE::ForgetKeptState();
    INScreen::ForgetKeptState();
    INPlisse::ForgetKeptState();
  }

  // Products of the delivered library of Kelmora Textil.
  static constexpr int kBetweenScreen = 4001;
  static constexpr int kBetweenPleat = 4002;
  static constexpr int kInteriorScreen = 4004;
  static constexpr int kInteriorPleat = 4006;

  // The case's window: the delivered type with the given panes (1: type 2,
  // 2: type 1, 3: type 7) followed by the other lines, and the base case's
  // window size (which the window-properties library needs) after the
  // window line when they have none.
  void useWindow(int panes, const std::vector<std::string>& others = {}) {
    const int type = panes == 1 ? 2 : panes == 3 ? 7 : 1;
    std::vector<std::string> content = {"1, " + std::to_string(type) + " , " + std::to_string(panes) + " "};
    content.insert(content.end(), others.begin(), others.end());
    bool sized = false;
    for (const auto& line : others) sized = sized || line.rfind("3,", 0) == 0;
    if (!sized) content.insert(content.begin() + 1, "3, 250 ,1,1.3");
    writeState(content);
  }

  // Applies and lets the unloaded form go.
  template <class Form>
  static void apply(Form& form) {
    form.bOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Types the values of one face row by row (index 0..3) into the grid.
  static void typeValues(FabricDeviceForm& form, const std::array<std::vector<const char*>, 4>& rows) {
    for (int i = 0; i < 4; ++i) {
      std::vector<QLineEdit*> boxes = {form.KVSTRFDT[i], form.KVSTRFRDFT[i], form.KVSTRFRSR[i]};
      if (i < 2) boxes.insert(boxes.end(), {form.KVSTRFRDFR[i], form.KVSTRFRABS[i]});
      for (std::size_t k = 0; k < boxes.size(); ++k) boxes[k]->setText(QString::fromLatin1(rows[i][k]));
    }
  }

  // One check of a typed type: the name, a change to valid values, the
  // message (empty: accepted) and the box that gets the focus.
  struct TypeCheckRow {
    const char* what;
    const char* name;
    std::function<void(FabricDeviceForm&)> change;
    std::string message;
    std::string focus;
  };
  // Runs each row on the valid values; a refused row shows its message in
  // an exclamation box (with the given title, when one is given).
  void expectTypeChecks(FabricDeviceForm& form, const std::vector<TypeCheckRow>& rows,
                        const std::array<std::vector<const char*>, 4>& valid, const QString& title = {}) {
    for (const TypeCheckRow& row : rows) {
      SCOPED_TRACE(row.what);
      typeValues(form, valid);
      form.cmbType->setEditText(QString::fromLatin1(row.name));
      row.change(form);
      if (!row.message.empty()) script().answerMessage(Dialogs::vbOK, QString::fromStdString(row.message));
      EXPECT_EQ(form.CheckTypeValues(), row.message.empty());
      EXPECT_EQ(form.LastCheck().message.toStdString(), row.message);
      if (row.message.empty()) continue;
      EXPECT_EQ(script().shown().back().style, Dialogs::vbExclamation);
      if (!title.isEmpty()) {
        EXPECT_EQ(script().shown().back().title, title);
      }
      ASSERT_NE(form.LastCheck().focus, nullptr);
      EXPECT_EQ(form.LastCheck().focus->objectName().toStdString(), row.focus);
    }
  }

  // One check of the gap number: the window's panes, the typed gap, whether
  // a type is chosen, the message (empty: accepted) and the focused box.
  struct GapCheck {
    int panes;
    const char* gap;
    bool type;
    const char* message;
    const char* focus;
  };
  // Opens the form for each check with the given type entry typed in.
  template <class Form>
  void expectGapChecks(std::initializer_list<GapCheck> checks, const QString& typeEntry, const QString& title = {}) {
    for (const GapCheck& c : checks) {
      SCOPED_TRACE(std::to_string(c.panes) + " panes, gap '" + c.gap + "'");
      Form& form = Form::Load();
      form.ASWNG->setText(QString::number(c.panes));
      form.cmbType->setEditText(c.type ? typeEntry : QString());
      if (*c.message) script().answerMessage(Dialogs::vbOK, QString::fromLatin1(c.message));
      form.GapNumberSetByCode = true;  // the change notice is tested on its own
      form.GapNumber->setText(QString::fromLatin1(c.gap));
      EXPECT_EQ(form.CheckPlacementInput(), *c.message == 0);
      EXPECT_EQ(form.LastCheck().message.toStdString(), c.message);
      if (*c.focus) {
        ASSERT_NE(form.LastCheck().focus, nullptr);
        EXPECT_EQ(form.LastCheck().focus->objectName().toStdString(), c.focus);
        if (!title.isEmpty()) {
          EXPECT_EQ(script().shown().back().title, title);
        }
      }
      Form::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  // Every label the shown form shows is as wide as its text needs.
  static void expectLabelsWhole(QWidget& form) {
    for (QLabel* label : form.findChildren<QLabel*>()) {
      if (!label->isVisibleTo(&form) || label->text().isEmpty() || label->wordWrap()) continue;
      EXPECT_GE(label->width(), label->sizeHint().width())
          << label->objectName().toStdString() << ": " << label->text().toStdString();
    }
  }

  // Shows the form as it has been filled in, checks that it shows a U-value
  // and whole labels, and saves its screenshot to the build folder as `file`.
  static void showAndSave(FabricDeviceForm& form, const std::string& file) {
    form.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.UValue->text().isEmpty());
    expectLabelsWhole(form);
    EXPECT_TRUE(form.grab().save(QString::fromStdString((std::filesystem::path(CORVANE_BINARY_DIR) / file).string())));
    corvane::test::ExpectSoundLayout(form, file);
  }

  std::string stateBytes() const { return testenv::readRaw(caseDir() / "WSState.dat"); }
  std::vector<std::string> libraryLines() const { return lines(project() / "Corvane.LIB"); }
};
