// The opaque-material library form OpaqueMtrl and its dialog AddOpaque.
#include "layout_check.h"
#include "model/opaquemtrl.h"

#include "foundation/flexgrid.h"
#include "library_fixture.h"

#include <QLabel>
#include <QPushButton>

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

// Drives the opaque-material library form and its add/edit dialog over an OPAQUE.LIB made of
// uniform numbered lines. The first 47 materials are built in; later ones belong to the user and
// can be edited or deleted. A test writes the library, loads the form, scripts the answers to the
// coming dialog or message, and then clicks, since the click runs the box to its end. Results are
// read from the grid, whose row 0 is the heading, and from the file after OK. Numbers identify
// materials, while rows are just their present places, so the two part as soon as there is a gap.
std::string material(int n) { return std::to_string(n) + "\tMaterial " + std::to_string(n) + "\t0.5\t0.25\t1200\r\n"; }
std::string materials(int first, int last) {
  std::string text;
  for (int n = first; n <= last; ++n) text += material(n);
  return text;
}

class OpaqueMtrlTest : public LibraryFormTest {
 protected:
  // The dialog is unloaded before the library form it serves, and settle delivers the deferred
  // deletions before the base class takes the project away.
  void TearDown() override {
    AddOpaque::Unload();
    OpaqueMtrl::Unload();
    settle();
    LibraryFormTest::TearDown();
  }
  // The file must be written before Load, which reads it. A test that opens twice closes or
  // unloads the first form and settles in between.
  OpaqueMtrl& open(const std::string& file) {
    writeRaw(project() / "OPAQUE.LIB", file);
    return OpaqueMtrl::Load();
  }
  static QString number(int row) { return OpaqueMtrl::Loaded()->OpaqueList->TextMatrix(row, 0); }
  // Finds a material by its number as text. 0 means not found, as that is the heading row and the
  // search starts at 1.
  static int rowOf(const char* n) {
    FlexGrid& g = *OpaqueMtrl::Loaded()->OpaqueList;
    for (int r = 1; r < g.Rows(); ++r)
      if (g.TextMatrix(r, 0) == QLatin1String(n)) return r;
    return 0;
  }
  // The Yes is scripted before the click because the question comes up inside it. For a material
  // in use the form refuses instead of asking, so those tests click for themselves.
  void deleteRow(OpaqueMtrl& f, int row) {
    f.OpaqueList->setRow(row);
    script().answerMessage(Dialogs::vbYes, QStringLiteral("Vill du ta bort materialtyp"));
    f.Command3D2_Click();
  }
  // The next AddOpaque show fills the boxes and presses OK (then Cancel when
  // the check kept it open); keeps the heading it showed.
  void answerDialog(const char* name, const char* k, const char* c, const char* rho, QString* heading = nullptr) {
    // The lambda runs later, inside the click that opens the dialog, and copies just the pointers:
    // the texts and the heading string must live until then.
    script().onModal(QStringLiteral("AddOpaque"), [=](QDialog&) {
      AddOpaque& d = *AddOpaque::Loaded();
      if (heading) *heading = d.Label5->text();
      d.Mtrl->setText(QString::fromUtf8(name));
      d.Conduct->setText(QString::fromLatin1(k));
      d.Heat->setText(QString::fromLatin1(c));
      d.Density->setText(QString::fromLatin1(rho));
      d.Command1_Click();
      // A refused check leaves the dialog loaded; Cancel then ends it, or the click that opened it
      // would not return.
      if (AddOpaque::IsLoaded()) d.Command2_Click();
    });
  }
};

// 99 materials is the limit that turns Add off. Deleting 60 frees a place, and Add proposes 60,
// the lowest free number above the built-in ones, not 100.
TEST_F(OpaqueMtrlTest, FullLibraryDisablesAddUntilADeleteWhoseNumberAddTakesNext) {
  OpaqueMtrl& f = open(materials(1, 99));
  EXPECT_EQ(f.BuiltInCount, 47);
  EXPECT_FALSE(f.Command3D1->isEnabled());
  deleteRow(f, rowOf("60"));
  EXPECT_TRUE(f.Command3D1->isEnabled());
  QString heading;
  answerDialog("Ny", "1", "1", "1", &heading);
  f.Command3D1_Click();
  EXPECT_EQ(heading, "Material nr: 60");
  EXPECT_EQ(rowOf("60"), 60);
  EXPECT_FALSE(f.Command3D1->isEnabled()) << "99 materials again";
}

// Where re-added numbers land: in number order, numbers compared as numbers.
TEST_F(OpaqueMtrlTest, ReaddedNumbersLandInNumberOrder) {
  struct Case {
    std::string file;
    const char* removed;
    std::vector<const char*> after;
  };
  const Case cases[] = {
      {materials(1, 47) + materials(48, 52), "50", {"49", "50", "51"}},
      {materials(1, 47) + materials(48, 52), "48", {"47", "48", "49"}},
      {materials(1, 9) + materials(48, 49), "48", {"9", "48", "49"}},
  };
  for (const Case& c : cases) {
    OpaqueMtrl& f = open(c.file);
    deleteRow(f, rowOf(c.removed));
    QString heading;
    answerDialog("Ny", "1", "1", "1", &heading);
    f.Command3D1_Click();
    EXPECT_EQ(heading, QStringLiteral("Material nr: ") + QLatin1String(c.removed));
    const int at = rowOf(c.removed);
    // Also catches a 0 from rowOf, and keeps the row above from being the heading.
    ASSERT_GT(at, 1);
    EXPECT_EQ(number(at - 1), c.after[0]);
    EXPECT_EQ(number(at + 1), c.after[2]);
    EXPECT_EQ(f.OpaqueList->Row(), at) << "the new material is current";
    OpaqueMtrl::Unload();
    settle();
  }
}

// Rows 47 and 48 are the two sides of the built-in limit; moving the current row is enough to
// switch both buttons.
TEST_F(OpaqueMtrlTest, EditAndDeleteOnlyForUserMaterials) {
  OpaqueMtrl& f = open(materials(1, 47) + material(48));
  f.OpaqueList->setRow(47);
  EXPECT_FALSE(f.Command3D4->isEnabled());
  EXPECT_FALSE(f.Command3D2->isEnabled());
  f.OpaqueList->setRow(48);
  EXPECT_TRUE(f.Command3D4->isEnabled());
  EXPECT_TRUE(f.Command3D2->isEnabled());
}

// A material a layer names is kept; the message says which construction.
// Both sides are trimmed; "048" is another text.
TEST_F(OpaqueMtrlTest, MaterialUsedByALayerCannotBeDeleted) {
  writeRaw(project() / "WALLS.LIB", "2\tYtter mellan\r\n\t 48 \t120\r\n3\tKarm\r\n\t048\t70\r\n");
  OpaqueMtrl& f = open(materials(1, 47) + materials(48, 49));
  f.OpaqueList->setRow(48);
  script().answerMessage(Dialogs::vbOK, QString::fromUtf8("Materialet refereras i ett byggelement och kan inte tas bort "));
  f.Command3D2_Click();
  EXPECT_TRUE(script().shown().back().prompt.contains(QStringLiteral("2 Ytter mellan")));
  EXPECT_FALSE(script().shown().back().prompt.contains(QStringLiteral("Karm")));
  EXPECT_EQ(f.MaterialCount, 49);
  // The query itself deletes nothing: 49 is named by no layer and may go.
  EXPECT_TRUE(f.DeleteOKMaterial(QStringLiteral("49")));
}

// A WALLS.LIB that could not be read whole may name the material in the
// lines its reader dropped (here a 26th type): the material is kept.
TEST_F(OpaqueMtrlTest, MaterialIsKeptWhileWallsLibCannotBeReadWhole) {
  writeRaw(project() / "WALLS.LIB", "2\tYtter mellan\r\n\t1\t120\r\n26\tExtra\r\n\t49\t70\r\n");
  OpaqueMtrl& f = open(materials(1, 47) + materials(48, 49));
  QString users, unread;
  EXPECT_FALSE(f.DeleteOKMaterial(QStringLiteral("49"), &users, &unread));
  EXPECT_TRUE(users.isEmpty());
  EXPECT_TRUE(unread.contains(QStringLiteral("line 3"))) << unread.toStdString();
  f.OpaqueList->setRow(49);
  script().answerMessage(Dialogs::vbOK, QStringLiteral("could not be read whole"));
  f.Command3D2_Click();
  EXPECT_EQ(f.MaterialCount, 49);
}

// Both bounds, 0.01 and 500, are accepted, and values just outside are refused. "0,5" fails
// because the fixture's separator is a point. With two faults the messages are joined in box order
// and the focus goes to the first faulty box.
TEST_F(OpaqueMtrlTest, DialogChecks) {
  struct Case {
    const char* name;
    const char* k;
    const char* message;  // nullptr: accepted
    const char* focus;
  };
  const Case cases[] = {
      {"Tegel", "0.01", nullptr, nullptr},
      {"Tegel", "500", nullptr, nullptr},
      {"Tegel", "0,5", "Kondukt. måste vara ett värde (0.01 - 500)\r", "Conduct"},
      {"Tegel", "0.0099", "Kondukt. måste vara ett värde (0.01 - 500)\r", "Conduct"},
      {"Tegel", "500.01", "Kondukt. måste vara ett värde (0.01 - 500)\r", "Conduct"},
      {"  ", "x", "Namn måste anges\rKondukt. måste vara ett värde (0.01 - 500)\r", "Mtrl"},
  };
  for (const Case& c : cases) {
    OpaqueMtrl& f = open(materials(1, 47) + material(48));
    f.OpaqueList->setRow(48);
    QString focus;
    // Capturing by reference works here because the dialog runs within the Edit click below, in
    // the same pass of the loop.
    script().onModal(QStringLiteral("AddOpaque"), [&](QDialog& form) {
      AddOpaque& d = *AddOpaque::Loaded();
      EXPECT_EQ(d.Label5->text(), "Material nr: 48");
      form.show();
      d.Mtrl->setText(QString::fromUtf8(c.name));
      d.Conduct->setText(QString::fromLatin1(c.k));
      d.Command1_Click();
      if (AddOpaque::IsLoaded()) {
        // The focus is read before Cancel closes the dialog.
        if (form.focusWidget()) focus = form.focusWidget()->objectName();
        d.Command2_Click();
      }
    });
    if (c.message) script().answerMessage(Dialogs::vbOK, QString::fromUtf8(c.message));
    f.Command3D4_Click();
    if (c.message) {
      // After a refusal and Cancel the row keeps the 0.5 it was loaded with.
      EXPECT_EQ(f.OpaqueList->TextMatrix(48, 2), "0.5") << c.k;
      EXPECT_EQ(focus, QLatin1String(c.focus)) << c.k;
    } else {
      EXPECT_EQ(f.OpaqueList->TextMatrix(48, 2), c.k);
      EXPECT_TRUE(f.Changed);
    }
    OpaqueMtrl::Unload();
    settle();
  }
}

TEST_F(OpaqueMtrlTest, CommaLocaleShowsCommasAndTheFileHoldsPoints) {
  // Set before the form loads, so that the values read from the file are shown with commas as
  // well.
  useCommaLocale();
  OpaqueMtrl& f = open(materials(1, 47) + material(48) + material(50));
  // Number 49 is missing, so row 49 holds material 50 until the add.
  f.OpaqueList->setRow(49);
  answerDialog("Mineralull", "0.037", "0.23", "30");
  f.Command3D1_Click();  // 49 goes in between and moves 50 down
  EXPECT_EQ(f.OpaqueList->TextMatrix(49, 2), "0,037");
  EXPECT_EQ(f.OpaqueList->TextMatrix(50, 2), "0,5");
  f.Command1_Click();
  settle();
  const auto lines = testenv::readLines(project() / "OPAQUE.LIB");
  ASSERT_EQ(lines.size(), 50u);
  // Lines count from 0, so index 48 is row 49; the commas of the grid are turned back into points
  // on saving.
  EXPECT_EQ(lines[48], "49\tMineralull\t0.037\t0.23\t30");
  EXPECT_EQ(lines[49], "50\tMaterial 50\t0.5\t0.25\t1200");
}

TEST_F(OpaqueMtrlTest, TaggedMaterialIsCurrentWhenShownAndCancelAsksOnlyAfterAChange) {
  OpaqueMtrl& f = open(materials(1, 47) + materials(48, 52));
  // The tag names a material by number and is applied when the form is shown, so it has to be set
  // before show.
  f.setProperty("Tag", QStringLiteral("50"));
  f.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(f.OpaqueList->Row(), 50);
  EXPECT_TRUE(f.Command3D2->isEnabled());
  EXPECT_TRUE(f.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "opaquemtrl_form.png").string())));
  corvane::test::ExpectSoundLayout(f, "opaquemtrl_form.png");
  f.hide();
  f.Command2_Click();
  settle();
  EXPECT_FALSE(OpaqueMtrl::IsLoaded()) << "no question without a change";

  OpaqueMtrl& g = open(materials(1, 47) + materials(48, 52));
  // The delete raises the change flag, so Cancel asks; after No the file still holds 52.
  deleteRow(g, 52);
  script().answerMessage(Dialogs::vbNo, QStringLiteral("OPAQUE MATERIALS"));
  g.Command2_Click();
  settle();
  EXPECT_EQ(readRaw(project() / "OPAQUE.LIB"), materials(1, 47) + materials(48, 52));

  // Loaded directly instead of through Add, so the caption and heading are filled in by hand for
  // the picture.
  AddOpaque& d = AddOpaque::Load();
  Dialogs::SetTitle(d, QString::fromUtf8(AddOpaque::kAddCaption));
  d.Label5->setText(QStringLiteral("Material nr: 53"));
  d.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(d.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "addopaque_form.png").string())));
  corvane::test::ExpectSoundLayout(d, "addopaque_form.png");
  d.hide();
}

}  // namespace
