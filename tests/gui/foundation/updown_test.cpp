// The up-down control of the forms and the print service's documents of
// several pages.
#include "foundation/formprint.h"
#include "foundation/updown.h"

#include "test_env.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(UpDown, StepsTheNumberItsBuddyHoldsWithinItsRange) {
  QWidget form;
  QLabel hour(QStringLiteral("8"), &form);
  UpDown upDown(&form, hour);
  upDown.Min = 0;
  upDown.Max = 23;
  int changes = 0;
  upDown.changed = [&changes] { ++changes; };
  upDown.UpButton->click();
  EXPECT_EQ(hour.text(), QStringLiteral("9"));
  upDown.DownButton->click();
  upDown.StepDown();
  EXPECT_EQ(hour.text(), QStringLiteral("7"));
  EXPECT_EQ(changes, 3);
  // A caption set by code is stepped from where it stands.
  hour.setText(QStringLiteral("22"));
  upDown.StepUp();
  EXPECT_EQ(hour.text(), QStringLiteral("23"));
  // At the end nothing is written and nothing runs.
  changes = 0;
  upDown.StepUp();
  EXPECT_EQ(hour.text(), QStringLiteral("23"));
  EXPECT_EQ(changes, 0);
  // A text that is no number counts as 0; one beyond the range is held at
  // its end before it is stepped.
  hour.setText(QStringLiteral("x"));
  upDown.StepUp();
  EXPECT_EQ(hour.text(), QStringLiteral("1"));
  hour.setText(QStringLiteral("500"));
  upDown.StepDown();
  EXPECT_EQ(hour.text(), QStringLiteral("22"));
}

TEST(UpDown, ABoxBuddyWithALargerIncrement) {
  QWidget form;
  QLineEdit count(QStringLiteral("3"), &form);
  UpDown upDown(&form, count);
  upDown.Min = 0;
  upDown.Max = 10;
  upDown.Increment = 4;
  upDown.StepUp();
  EXPECT_EQ(count.text(), QStringLiteral("7"));
  upDown.StepUp();
  EXPECT_EQ(count.text(), QStringLiteral("10"));
  upDown.StepDown();
  upDown.StepDown();
  upDown.StepDown();
  EXPECT_EQ(count.text(), QStringLiteral("0"));
}

TEST(FormPages, EveryFormAddedIsAPageOfOneDocument) {
  testenv::TempDir dir;
  const fs::path pdf = dir.path() / "pages.pdf";
  QPrinter printer(QPrinter::PrinterResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  QDialog page;
  page.resize(400, 500);
  QLabel text(QStringLiteral("Page"), &page);
  {
    FormPrint::FormPages pages(printer);
    EXPECT_TRUE(pages.Add(page));
    text.setText(QStringLiteral("Page two"));
    EXPECT_TRUE(pages.Add(page));
    EXPECT_EQ(pages.Count(), 2);
    EXPECT_TRUE(pages.Finish());
  }
  const std::string bytes = testenv::readRaw(pdf);
  ASSERT_GT(bytes.size(), 500u);
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  std::size_t pageObjects = 0;  // "/Type /Page", not "/Type /Pages"
  for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
    if (at + 11 >= bytes.size() || bytes[at + 11] != 's') ++pageObjects;
  EXPECT_EQ(pageObjects, 2u);

  // A document whose printer cannot start reports it.
  QPrinter broken(QPrinter::PrinterResolution);
  broken.setOutputFormat(QPrinter::PdfFormat);
  broken.setOutputFileName(QString::fromStdString((dir.path() / "no such folder" / "x.pdf").string()));
  FormPrint::FormPages failing(broken);
  EXPECT_FALSE(failing.Add(page));
  EXPECT_FALSE(failing.Finish());
}

}  // namespace
