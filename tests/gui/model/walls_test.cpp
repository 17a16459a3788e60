// The wall-construction library form Walls.
#include "layout_check.h"
#include "model/walls.h"

#include "foundation/flexgrid.h"
#include "library_fixture.h"
#include "model/opaquemtrl.h"

#include <QListWidget>
#include <QPushButton>

namespace fs = std::filesystem;
using namespace TORVE1::SurfaceAttr;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

const std::string kMaterials =
    "1\tBetong\t1.7\t0.24\t2300\r\n2\tMineralull\t0.037\t0.23\t30\r\n3\tGips\t0.22\t0.3\t900\r\n";

// Types 1..n, each one layer of material 1 of 100 mm.
std::string typesOf(int n) {
  std::string text;
  for (int t = 1; t <= n; ++t) text += std::to_string(t) + "\tTyp " + std::to_string(t) + "\r\n\t1\t100\r\n";
  return text;
}

class WallsTest : public LibraryFormTest {
 protected:
  void SetUp() override {
    LibraryFormTest::SetUp();
    writeRaw(project() / "OPAQUE.LIB", kMaterials);
  }
  void TearDown() override {
    OpaqueMtrl::Unload();
    Walls::Unload();
    settle();
    LibraryFormTest::TearDown();
  }
  Walls& open(const std::string& file) {
    writeRaw(project() / "WALLS.LIB", file);
    return Walls::Load();
  }
  static QString cell(int row, int col) { return Walls::Loaded()->WallLayerList->TextMatrix(row, col); }
  // Picks the material of a list row with a thickness in the layer mode on.
  void pick(Walls& w, int materialRow, const char* thickness) {
    answerInputBox(QString::fromLatin1(thickness));
    w.MtrlList->setCurrentRow(materialRow);
    w.MtrlList_Click();
  }
  std::string walls() const { return readRaw(project() / "WALLS.LIB"); }
};

TEST_F(WallsTest, OpensWithTheTypesInNumberOrderAndTheFirstShown) {
  Walls& w = open("12\tTak\r\n\t3\t13\r\n\t2\t200\r\n4\tYtter mellan\r\n\t1\t150\r\n");
  ASSERT_EQ(w.WallList->count(), 2);
  EXPECT_EQ(w.WallList->item(0)->text(), "04| Ytter mellan");
  EXPECT_EQ(w.WallList->item(1)->text(), "12| Tak");
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Väggar / golv / tak (Ytter mellan)"));
  EXPECT_EQ(cell(1, 3), "Betong");
  w.WallList->setCurrentRow(1);
  EXPECT_EQ(w.LayerRows(), 2);
  EXPECT_EQ(cell(1, 1), "13");
  EXPECT_EQ(cell(2, 3), "Mineralull");
  EXPECT_EQ(cell(2, 4), "0.037");
  EXPECT_FALSE(w.MtrlList->isVisible());
  EXPECT_EQ(w.MtrlList->item(1)->text(), QStringLiteral(" 2|Mineralull           |   0.037|  0.23|      30|"));
}

TEST_F(WallsTest, TwentyFiveTypesAndTheFreedNumber) {
  Walls& w = open(typesOf(25));
  EXPECT_FALSE(w.Command3D1->isEnabled());
  EXPECT_FALSE(w.Command3D6->isEnabled());
  w.WallList->setCurrentRow(2);  // type 3
  script().answerMessage(Dialogs::vbYes, QString::fromUtf8("Vill du ta bort byggdelstyp 3?"));
  w.Command3D4_Click();
  EXPECT_EQ(w.CountTypes(), 24);
  EXPECT_TRUE(w.Command3D1->isEnabled());
  answerInputBox(QStringLiteral("Ny typ"));
  w.Command3D1_Click();
  EXPECT_EQ(w.WallList->currentItem()->text(), "03| Ny typ");
  EXPECT_EQ(w.SelectedType(), 3);
}

TEST_F(WallsTest, LayerModesAddAndInsertAndTheTwentiethLayerEndsTheMode) {
  Walls& w = open("1\tVagg\r\n\t1\t100\r\n\t3\t13\r\n");
  w.Command3D3_Click();  // insert
  EXPECT_EQ(w.Command3D3->text(), "&Avbryt");
  EXPECT_FALSE(w.Command1->isVisibleTo(&w));
  w.WallLayerList->setRow(2);
  pick(w, 1, "12.5");  // Mineralull in second place
  EXPECT_EQ(w.LayerRows(), 3);
  EXPECT_EQ(cell(2, 3), "Mineralull");
  EXPECT_EQ(cell(2, 1), "12.5");
  EXPECT_EQ(cell(3, 0), "3");
  EXPECT_EQ(w.Table.layers[1][2].material, "2");
  EXPECT_EQ(w.Table.layers[1][3].material, "3");
  // A comma, a zero and more than five characters are refused by the box.
  answerInputBox(QStringLiteral("12,5"), QStringLiteral("Input must be a value"));
  w.MtrlList->setCurrentRow(0);
  w.MtrlList_Click();
  answerInputBox(QStringLiteral("0"), QStringLiteral("Input value (Min:"));
  w.MtrlList_Click();
  // A number beyond the double range is out of range too, not an end.
  answerInputBox(QStringLiteral("1E400"), QStringLiteral("Input value (Min:"));
  w.MtrlList_Click();
  EXPECT_EQ(w.LayerRows(), 3);
  w.Command3D3_Click();  // end the mode
  EXPECT_EQ(w.Command3D3->text(), "&Skjut in");
  EXPECT_TRUE(w.Command1->isVisibleTo(&w));

  w.Command3D2_Click();  // add at the end up to 20 layers
  for (int k = 4; k <= 20; ++k) pick(w, 0, "10");
  EXPECT_EQ(w.Table.layerCounts[1], 20);
  EXPECT_EQ(w.Mode, Walls::LayerMode::None);
  EXPECT_FALSE(w.Command3D2->isEnabled());
  EXPECT_FALSE(w.Command3D3->isEnabled());
  EXPECT_EQ(w.Command3D3->text(), "&Skjut in");
  w.Command1_Click();
  settle();
  const auto lines = testenv::readLines(project() / "WALLS.LIB");
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[2], "\t2\t12.5");
}

TEST_F(WallsTest, TypeWithoutLayersCannotBeLeftOrSaved) {
  Walls& w = open("1\tEtt\r\n\t1\t100\r\n2\tTva\r\n\t1\t50\r\n");
  w.WallLayerList->setRow(1);
  w.Command3D5_Click();
  EXPECT_EQ(w.LayerRows(), 0);
  EXPECT_FALSE(w.Command3D5->isEnabled());
  script().answerMessage(Dialogs::vbOK, QString::fromUtf8("Byggdelstypen måste innehålla minst ett skikt"));
  w.WallList->setCurrentRow(1);
  EXPECT_EQ(w.WallList->currentRow(), 0) << "back to the type shown";
  script().answerMessage(Dialogs::vbOK, QString::fromUtf8("Byggdelstypen måste innehålla minst ett skikt"));
  w.Command1_Click();
  EXPECT_TRUE(Walls::IsLoaded());
}

TEST_F(WallsTest, NamesDuplicatesAndBlanks) {
  Walls& w = open("1\tYtter\r\n\t1\t100\r\n");
  answerInputBox(QStringLiteral("YTTER"));  // another letter case is another name
  w.Command3D1_Click();
  w.Command3D2_Click();
  pick(w, 0, "10");
  w.Command3D3_Click();
  EXPECT_EQ(w.CountTypes(), 2);
  answerInputBox(QStringLiteral("Ytter"));
  script().answerMessage(Dialogs::vbOK, QString::fromUtf8("En byggdelstyp med samma namn finns tidigare"));
  w.Command3D1_Click();
  EXPECT_EQ(w.CountTypes(), 2);
  // Renaming to its own name is a duplicate too, under the rename title.
  answerInputBox(QStringLiteral("YTTER"));
  script().answerMessage(Dialogs::vbOK, QString::fromUtf8("En byggdelstyp med samma namn finns tidigare"));
  w.Command3D7_Click();
  EXPECT_EQ(script().shown().back().title, QString::fromUtf8("Meddelande vägar / golv / tak"));
  // A name of blanks only is refused with its reason, and no type is added
  // whose layers OK would drop.
  answerInputBox(QStringLiteral("   "));
  script().answerMessage(Dialogs::vbOK, QStringLiteral("The name of a construction type cannot be blanks only"));
  w.Command3D1_Click();
  EXPECT_EQ(script().shown().back().title, QString::fromUtf8("Meddelande väggar / golv / tak"));
  EXPECT_EQ(w.CountTypes(), 2);
  EXPECT_EQ(w.WallList->count(), 2);
  w.Command1_Click();
  settle();
  EXPECT_EQ(walls(), "1\tYtter\r\n\t1\t100\r\n2\tYTTER\r\n\t1\t10\r\n");
}

// A type an element of any case uses, as its main or its hole construction,
// stays; the message names the cases and elements.
TEST_F(WallsTest, TypeInUseCannotBeDeleted) {
  writeElements(project() / "base1", {{"Floor", {{MainConstruction, "5"}}}, {"OWleft", {{HoleConstruction, "2"}}}});
  Walls& w = open(typesOf(3));
  w.WallList->setCurrentRow(1);  // type 2
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Denna byggdelstyp refereras"));
  w.Command3D4_Click();
  EXPECT_TRUE(script().shown().back().prompt.contains(QStringLiteral("base1 (OWleft)")));
  EXPECT_EQ(w.CountTypes(), 3);
  w.WallList->setCurrentRow(2);  // type 3: free
  script().answerMessage(Dialogs::vbYes, QString::fromUtf8("Vill du ta bort byggdelstyp 3?"));
  w.Command3D4_Click();
  EXPECT_EQ(w.CountTypes(), 2);
}

// A layer whose material OPAQUE.LIB lacks is shown by its number and stays
// in place when the type's other layers change; other types are written
// exactly as read.
TEST_F(WallsTest, MissingMaterialIsNamedAndOtherTypesKeepTheirTexts) {
  const std::string other = "1\tYtter\r\n\t1\t12.50\r\n\t2\t5\r\n";
  Walls& w = open(other + "2\tInner\r\n\t1\t100\r\n\t57\t45\r\n\t3\t13\r\n");
  w.WallList->setCurrentRow(1);
  ASSERT_EQ(w.LayerRows(), 3);
  EXPECT_EQ(cell(2, 3), QString::fromUtf8("Material 57 saknas i OPAQUE.LIB"));
  EXPECT_EQ(cell(2, 4), "");
  w.WallLayerList->setRow(1);
  w.Command3D5_Click();  // delete the first layer
  w.Command1_Click();
  settle();
  EXPECT_EQ(walls(), other + "2\tInner\r\n\t57\t45\r\n\t3\t13\r\n");
}

// A library its reader could not read whole (a 26th type is dropped) is
// not written back: the dropped lines would be lost. The form stays open.
TEST_F(WallsTest, ALibraryThatDidNotReadWholeIsNotRewritten) {
  const std::string file = typesOf(2) + "26\tTyp 26\r\n\t1\t100\r\n";
  script().answerMessage(Dialogs::vbOK, QStringLiteral("WALLS.LIB line 5"));
  Walls& w = open(file);
  w.WallList->setCurrentRow(0);
  script().answerMessage(Dialogs::vbOK, QStringLiteral("could not be read whole"));
  w.Command1_Click();
  settle();
  EXPECT_TRUE(Walls::IsLoaded());
  EXPECT_TRUE(script().shown().back().prompt.contains(QStringLiteral("WALLS.LIB line 5")))
      << script().shown().back().prompt.toStdString();
  EXPECT_EQ(walls(), file);
}

// A type is deletable only when every case could be read.
TEST_F(WallsTest, ATypeIsNotDeletedWhileACaseCannotBeRead) {
  writeRaw(project() / "base1" / "SURFACE.INP", "Floor\r\n\t1\r\n");
  Walls& w = open(typesOf(3));
  w.WallList->setCurrentRow(2);  // type 3, used by no element that could be read
  script().answerMessage(Dialogs::vbOK, QStringLiteral("SURFACE.INP line 1"));
  w.Command3D4_Click();
  EXPECT_EQ(w.CountTypes(), 3);
}

TEST_F(WallsTest, MaterialButtonOpensTheTaggedMaterialAndReadsTheLibrariesAgain) {
  Walls& w = open("1\tYtter\r\n\t1\t100\r\n\t2\t150\r\n");
  w.WallLayerList->setRow(2);
  script().onModal(QStringLiteral("OpaqueMtrl"), [](QDialog& form) {
    OpaqueMtrl& m = dynamic_cast<OpaqueMtrl&>(form);
    m.ShowTaggedMaterial();
    EXPECT_EQ(m.OpaqueList->Row(), 2);
    m.Command1_Click();
  });
  w.Command3D9_Click();
  EXPECT_TRUE(Walls::IsLoaded());
  EXPECT_EQ(w.LayerRows(), 2);
  EXPECT_EQ(w.WallLayerList->Row(), 2);
}

TEST_F(WallsTest, CancelAsksAfterAChangeAndPicture) {
  Walls& w = open("1\tYtter mellan\r\n\t3\t13\r\n\t2\t195\r\n\t1\t150\r\n2\tInsida mellan\r\n\t3\t13\r\n");
  w.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "walls_form.png").string())));
  corvane::test::ExpectSoundLayout(w, "walls_form.png");
  w.Command3D2_Click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "walls_form_layers.png").string())));
  // While a layer is chosen the material list lies over the upper part of
  // the form, the wall list and its buttons under it.
  corvane::test::ExpectSoundLayout(
      w, "walls_form_layers.png",
      {{QStringLiteral("MtrlList"), QStringLiteral("pick list laid over the upper part of the form by design")}});
  w.Command3D3_Click();
  w.hide();
  w.Command2_Click();
  settle();
  EXPECT_FALSE(Walls::IsLoaded()) << "nothing changed: no question";
  Walls& again = Walls::Load();
  again.WallLayerList->setRow(1);
  again.Command3D5_Click();
  script().answerMessage(Dialogs::vbNo, QStringLiteral("WALLS"));
  again.Command2_Click();
  settle();
  EXPECT_FALSE(Walls::IsLoaded());
  EXPECT_EQ(walls(), "1\tYtter mellan\r\n\t3\t13\r\n\t2\t195\r\n\t1\t150\r\n2\tInsida mellan\r\n\t3\t13\r\n");
}

}  // namespace
