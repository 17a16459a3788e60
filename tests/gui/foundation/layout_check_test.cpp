// The layout check every screenshot test runs: small forms, each with one
// fault a person would see, are reported; the same forms mended are not.
#include "layout_check.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace {

using corvane::test::LayoutProblems;

std::string joined(const std::vector<std::string>& problems) {
  std::string all;
  for (const std::string& p : problems) all += p + "\n";
  return all;
}

QComboBox* comboAt(QWidget* parent, int width, bool editable, const QString& text) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QStringLiteral("Box"));
  c->setEditable(editable);
  c->addItem(text);
  c->setGeometry(10, 10, width, 24);
  return c;
}

struct Case {
  const char* what;
  std::function<void(QDialog&, bool faulty)> build;  // the form with the fault, or mended
  const char* problem;                               // words of the problem reported
};

const Case kCases[] = {
    {"closed box text",
     [](QDialog& d, bool faulty) {
       comboAt(&d, faulty ? 80 : 330, false, QStringLiteral("8  | Triple_lowe_4-16-4-16-4_argon"));
     },
     "shown text"},
    {"closed editable box text",
     [](QDialog& d, bool faulty) {
       comboAt(&d, faulty ? 80 : 330, true, QStringLiteral("8  | Triple_lowe_4-16-4-16-4_argon"));
     },
     "shown text"},
    {"group-box title",
     [](QDialog& d, bool faulty) {
       auto* g = new QGroupBox(QStringLiteral("The hole ( if transparent )"), &d);
       g->setObjectName(QStringLiteral("Frame"));
       g->setGeometry(10, 10, faulty ? 60 : 300, 80);
     },
     "title"},
    {"label on a tab page not shown, inside a tab widget on a page not shown",
     [](QDialog& d, bool faulty) {
       auto* outer = new QTabWidget(&d);
       outer->setGeometry(5, 5, 380, 280);
       outer->addTab(new QWidget, QStringLiteral("First"));
       auto* inner = new QTabWidget;
       outer->addTab(inner, QStringLiteral("Second"));
       inner->addTab(new QWidget, QStringLiteral("One"));
       auto* page = new QWidget;
       inner->addTab(page, QStringLiteral("Two"));
       auto* l = new QLabel(QStringLiteral("Solar transmittance of the glass"), page);
       l->setObjectName(QStringLiteral("Hidden"));
       l->setGeometry(5, 5, faulty ? 40 : 300, 20);
     },
     "Hidden [QLabel]"},
    {"check box without a caption or a label beside it",
     [](QDialog& d, bool faulty) {
       auto* c = new QCheckBox(&d);
       c->setObjectName(QStringLiteral("Choice"));
       c->setGeometry(200, 10, 20, 20);
       if (!faulty) new QLabel(QStringLiteral("Compute"), &d);
       if (!faulty) d.findChild<QLabel*>()->setGeometry(100, 10, 90, 20);
       // A label on another row does not name it.
       auto* other = new QLabel(QStringLiteral("Below"), &d);
       other->setGeometry(100, 60, 90, 20);
     },
     "no label beside it"},
    // (An editable box's list is as wide as the box; the style widens the
    // list of a box that cannot be typed in to its longest entry.)
    {"drop-down list of a form the test did not show",
     [](QDialog& d, bool faulty) {
       auto* c = comboAt(&d, 100, true, QStringLiteral("Short"));
       c->addItem(faulty ? QString(40, QLatin1Char('W')) : QStringLiteral("Short too"));
     },
     "entry 1"},
};

TEST(LayoutCheck, EachFaultIsReportedAndItsMendPasses) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    for (bool faulty : {true, false}) {
      QDialog d;
      d.resize(400, 300);
      c.build(d, faulty);
      const bool shownBefore = d.isVisible();
      const std::string problems = joined(LayoutProblems(d));
      if (faulty) EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
      else EXPECT_EQ(problems, "");
      EXPECT_EQ(d.isVisible(), shownBefore) << "a form the test did not show is hidden again";
    }
  }
}

// The pages are looked at in turn and the form is left on the ones it
// showed, without telling the form of the switches.
TEST(LayoutCheck, TabWidgetsAreLeftOnTheirPagesAndTheFormIsNotTold) {
  QDialog d;
  d.resize(400, 300);
  auto* tabs = new QTabWidget(&d);
  tabs->setGeometry(5, 5, 380, 280);
  for (const char* name : {"A", "B", "C"}) tabs->addTab(new QWidget, QString::fromLatin1(name));
  tabs->setCurrentIndex(1);
  int told = 0;
  QObject::connect(tabs, &QTabWidget::currentChanged, [&] { ++told; });
  d.show();
  EXPECT_EQ(joined(LayoutProblems(d)), "");
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(told, 0);
}

// A label whose buddy the check box is names it, wherever it lies.
TEST(LayoutCheck, ABuddyNamesACheckBoxWithoutCaption) {
  QDialog d;
  d.resize(400, 300);
  auto* c = new QCheckBox(&d);
  c->setGeometry(200, 10, 20, 20);
  auto* l = new QLabel(QStringLiteral("&Compute"), &d);
  l->setGeometry(10, 100, 90, 20);
  l->setBuddy(c);
  EXPECT_EQ(joined(LayoutProblems(d)), "");
}

}  // namespace
