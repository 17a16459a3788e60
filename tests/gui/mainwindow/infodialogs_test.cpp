// The printer choice, the tips, contact and funding boxes, and the load
// steps of the quick-room and frame forms that start-up reads.
#include "window/infodialogs.h"

#include "startup_fixture.h"

#include "foundation/helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

// Gives the box tests real language texts from the build folder alone, with no start-up run. A
// failed load of the language file ends SetUp fatally, so the test body is not run against missing
// texts.
class InfoDialogsTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    Shade::SetProgramFolder(CORVANE_BINARY_DIR);  // the built Language.dat
    ASSERT_TRUE(Shade::LoadLanguageFile(2));
    TORVE1::LanguageIndex = 2;
  }
  // LanguageIndex is not put back here; SetUp sets it to 2 before each test, so BoxTexts may end
  // with 1.
  void TearDown() override {
    Shade::SetProgramFolder({});
    ScriptedDialogTest::TearDown();
  }
};

TEST_F(InfoDialogsTest, PrinterChoiceKeepsTheEarlierPrinterOnCancel) {
  // Both globals start with values that differ from a cleared state, so a reset by either way out
  // would show.
  Shade::PrinterChosen = true;
  Shade::CurrentPrinterName = QStringLiteral("earlier");
  DefaultPrinter& form = DefaultPrinter::Load();
  EXPECT_EQ(form.windowTitle(), TORVE1::GetText(2, 183));
  EXPECT_EQ(form.List1->count(), Shade::PrinterNames().size());
  // Rows run from 0 to count() - 1, so count() is the first index without a printer; the click
  // must neither choose nor close.
  form.List1_Click(form.List1->count());  // past the list: nothing
  EXPECT_TRUE(DefaultPrinter::IsLoaded());
  form.reject();  // the close box
  EXPECT_TRUE(Shade::PrinterChosen);
  EXPECT_EQ(Shade::CurrentPrinterName, QStringLiteral("earlier"));

  // Unlike the close box, this button clears PrinterChosen.
  DefaultPrinter::Load().Avbryt_Click();
  EXPECT_FALSE(Shade::PrinterChosen);
  EXPECT_EQ(Shade::CurrentPrinterName, QStringLiteral("earlier")) << "the current printer stays";
  EXPECT_FALSE(DefaultPrinter::IsLoaded());
}

TEST_F(InfoDialogsTest, BoxTexts) {
  ShowTips& tips = ShowTips::Load();
  EXPECT_EQ(tips.Text1->toPlainText(), TORVE1::GetText(2, 259) + "\n" + TORVE1::GetText(2, 258));
  // Guards the comparison above, which two missing texts would also satisfy.
  EXPECT_FALSE(TORVE1::GetText(2, 259).isEmpty());
  ShowTips::Unload();

  Support& support = Support::Load();
  // The text box returns its line breaks as a bare \n, while ContactText writes \r\n.
  EXPECT_EQ(support.Text2->toPlainText(), Shade::ContactText(Shade::ContactEntries[1]).replace("\r\n", "\n"));
  EXPECT_TRUE(Shade::ContactText({"A", "1", "a@b"}) == QStringLiteral("A \r\ntel.: 1\r\ne-mail: a@b"));
  support.Command1_Click();
  EXPECT_FALSE(Support::IsLoaded());

  dlgfinans& funding = dlgfinans::Load();
  EXPECT_EQ(funding.Label2->text(), Shade::FundingList(2).join("\n"));
  EXPECT_EQ(funding.Label1->text(), TORVE1::GetText(2, 233));
  dlgfinans::Unload();
  // The form is unloaded before the switch so that the next Load builds its texts in language 1.
  TORVE1::LanguageIndex = 1;
  EXPECT_EQ(dlgfinans::Load().Label2->text(), Shade::FundingList(1).join("\n"));
  dlgfinans::Unload();
}

TEST_F(InstalledTreeTest, QuickRoomAndFrameReadTheBaseCase) {
  StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  Geometry& room = Geometry::Load();
  const std::pair<QLineEdit*, double> boxes[] = {{room.box_a, 250}, {room.box_b, 270}, {room.box_c, 450},
                                                 {room.box_d, 150}, {room.box_e, 120}, {room.box_f, 80}};
  // e takes the wall piece's width at single precision, so it is 120 to about 5e-6.
  for (const auto& [box, value] : boxes)
    EXPECT_NEAR(Shade::ParseDecimal(box->text().toStdString()), value, 1e-5) << box->objectName().toStdString();
  EXPECT_EQ(room.box_d->text(), "150");
  // One frame width in two units: 10 cm here, 100 mm in PreviousWindow.
  EXPECT_FLOAT_EQ(room.FrameWidthCm, 10.0f);
  EXPECT_DOUBLE_EQ(room.PreviousWindow.FrameWidth, 100.0);
  // Filling the boxes during the load must not count as an edit.
  EXPECT_FALSE(room.Changed);
  Frame& frame = Frame::Load();
  EXPECT_EQ(frame.box_g->text(), "10");
  EXPECT_EQ(frame.box_h->text(), "10");
  EXPECT_FLOAT_EQ(frame.OpeningWidthCm, 120.0f);
  // Takes the texts of both forms: 150 less a 10 frame at top and bottom is 130 cm, thus 1.3 m.
  EXPECT_FLOAT_EQ(Startup::FacadeHeight(room.box_d->text().toStdString(), frame.box_h->text().toStdString()), 1.3f);
}

}  // namespace
