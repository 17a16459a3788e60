// The help viewer with a modal form open: the help window belongs to the
// form, takes input while the form is modal, lies on the screen and is
// titled with its page. Input goes through the window system's path (Qt
// Test on the QWindow), where a modal form holds back what reaches the
// windows it blocks.
#include "platform/helpviewer.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>
#include <QWindow>

#include <map>

namespace {

QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Counts the key presses and mouse presses that reach each window.
class InputCounter final : public QObject {
 public:
  InputCounter() { qApp->installEventFilter(this); }
  ~InputCounter() override { qApp->removeEventFilter(this); }
  int reached(QWidget* window) const {
    const auto it = counts_.find(window->windowHandle());
    return it == counts_.end() ? 0 : it->second;
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
      if (auto* window = qobject_cast<QWindow*>(watched)) ++counts_[window];
    return false;
  }

 private:
  std::map<QWindow*, int> counts_;
};

class HelpViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::writeRaw(dir / "12122.html",
                      "<html><head><title>Gases</title></head><body><h1>Gases</h1>"
                      "<p>The gas library.</p><a href=\"11999.html\">Glossary</a></body></html>");
    testenv::writeRaw(dir / "11999.html", "<html><head><title>Glossary</title></head><body>Words</body></html>");
    folder = QString::fromStdString(dir.path().string());
  }
  void TearDown() override {
    for (const char* name : {"msgWindow", "Main"})
      if (QWidget* w = platform::helpWindow(QString::fromLatin1(name))) delete w;
  }
  testenv::TempDir dir;
  QString folder;
};

TEST_F(HelpViewer, AHelpWindowOpenedFromAModalFormIsItsChildAndTakesInput) {
  QWidget elsewhere;  // a window of the program that the modal form blocks
  elsewhere.resize(200, 100);
  elsewhere.show();
  QDialog form;
  form.setModal(true);
  form.resize(100, 200);
  form.move(area().right() - 105, 120);  // at the right edge: no room on its right
  form.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &form);

  platform::showHelpPage(QStringLiteral("msgWindow"), folder, QStringLiteral("12122"));
  QWidget* help = platform::helpWindow(QStringLiteral("msgWindow"));
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(help->isVisible());
  EXPECT_TRUE(help->isWindow());
  EXPECT_EQ(help->parentWidget(), &form);
  ASSERT_NE(help->windowHandle(), nullptr);
  EXPECT_EQ(help->windowHandle()->transientParent(), form.windowHandle()) << "kept above the form";
  EXPECT_EQ(help->windowTitle(), QStringLiteral("Gases"));

  // While the form is modal the help window takes key and mouse input; the
  // other window of the program does not.
  InputCounter counter;
  QTest::keyClick(help->windowHandle(), Qt::Key_Down);
  QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
  QTest::keyClick(elsewhere.windowHandle(), Qt::Key_Down);
  QTest::mouseClick(elsewhere.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(counter.reached(help), 2);
  EXPECT_EQ(counter.reached(&elsewhere), 0) << "the modal form blocks the windows it does not own";

  // Beside the form where there is room, never past the screen's edge.
  EXPECT_TRUE(area().contains(help->frameGeometry()));
  EXPECT_FALSE(help->frameGeometry().intersects(form.frameGeometry())) << "room on the form's left";

  // A followed link retitles the window.
  platform::helpBrowser(QStringLiteral("msgWindow"))->setSource(QUrl(QStringLiteral("11999.html")));
  EXPECT_EQ(help->windowTitle(), QStringLiteral("Glossary"));
}

TEST_F(HelpViewer, TheHelpWindowOutlivesTheFormThatOpenedIt) {
  QDialog below;
  below.setModal(true);
  below.show();
  auto* form = new QDialog;
  form->setModal(true);
  form->show();
  platform::showHelpPage(QStringLiteral("msgWindow"), folder, QStringLiteral("12122"));
  QWidget* help = platform::helpWindow(QStringLiteral("msgWindow"));
  ASSERT_EQ(help->parentWidget(), form);
  const QPoint place = help->pos();

  // The form closes: the help window stays where it is and passes on to the
  // modal form now in front, which then does not block it.
  form->hide();
  delete form;
  ASSERT_EQ(platform::helpWindow(QStringLiteral("msgWindow")), help);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->parentWidget(), &below);
  EXPECT_EQ(help->pos(), place);
  InputCounter counter;
  QTest::keyClick(help->windowHandle(), Qt::Key_Down);
  EXPECT_EQ(counter.reached(help), 1);

  // With no form left it is a window of its own.
  below.hide();
  EXPECT_EQ(help->parentWidget(), nullptr);
  EXPECT_TRUE(help->isVisible());
}

TEST_F(HelpViewer, AMissingPageIsTitledWithItsTopicAndFitsTheScreen) {
  platform::showHelpPage(QStringLiteral("Main"), folder, QStringLiteral("12345"));
  QWidget* help = platform::helpWindow(QStringLiteral("Main"));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->windowTitle(), QStringLiteral("Help topic 12345"));
  EXPECT_TRUE(platform::helpBrowser(QStringLiteral("Main"))->toPlainText().contains(QStringLiteral("missing")));
  EXPECT_TRUE(area().contains(help->frameGeometry()));
  EXPECT_EQ(help->parentWidget(), nullptr) << "no form in front";
}

}  // namespace
