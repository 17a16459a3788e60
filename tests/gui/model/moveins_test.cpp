// The curtain library form MoveIns and its dialog AddMoveIns.
#include "layout_check.h"
#include "model/moveins.h"

#include "foundation/flexgrid.h"
#include "library_fixture.h"

#include <QLabel>
#include <QPushButton>

namespace fs = std::filesystem;
using namespace TORVE1::SurfaceAttr;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

std::string types(std::initializer_list<int> numbers) {
  std::string text;
  for (int n : numbers) text += std::to_string(n) + "\t10\t20\t0.5\r\n";
  return text;
}

class MoveInsTest : public LibraryFormTest {
 protected:
  void TearDown() override {
    AddMoveIns::Unload();
    MoveIns::Unload();
    settle();
    LibraryFormTest::TearDown();
  }
  MoveIns& open(const std::string& file) {
    writeRaw(project() / "MOVEINS.LIB", file);
    return MoveIns::Load();
  }
  static QString number(int row) { return MoveIns::Loaded()->MoveInsList->TextMatrix(row, 0); }
  // The next AddMoveIns show fills the boxes and presses OK; the heading
  // it showed is kept.
  void answerDialog(const char* solar, const char* absorp, const char* r, QString* heading = nullptr) {
    script().onModal(QStringLiteral("AddMoveIns"), [=](QDialog&) {
      AddMoveIns& d = *AddMoveIns::Loaded();
      if (heading) *heading = d.Label4->text();
      d.Solar->setText(QString::fromLatin1(solar));
      d.Absorp->setText(QString::fromLatin1(absorp));
      d.RValue->setText(QString::fromLatin1(r));
      d.Command1_Click();
      if (AddMoveIns::IsLoaded()) d.Command2_Click();
    });
  }
};

// The number proposed and where the new row lands: numbers compare as
// numbers, and a gap is filled where it is.
TEST_F(MoveInsTest, AddFillsTheLowestGapInNumberOrder) {
  struct Case {
    std::string file;
    const char* heading;
    std::vector<const char*> after;
  };
  std::string twelve = types({1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  const Case cases[] = {
      {types({1, 2, 4}), "MI-type: 3", {"1", "2", "3", "4"}},
      {twelve, "MI-type: 3", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
      {types({2, 3}), "MI-type: 1", {"1", "2", "3"}},
      {types({1, 2}), "MI-type: 3", {"1", "2", "3"}},
      {"", "MI-type: 1", {"1"}},
  };
  for (const Case& c : cases) {
    MoveIns& m = open(c.file);
    QString heading;
    answerDialog("30", "40", "0.2", &heading);
    m.Command3D1_Click();
    EXPECT_EQ(heading, c.heading);
    ASSERT_EQ(m.MoveInsList->Rows() - 1, static_cast<int>(c.after.size())) << c.heading;
    for (std::size_t r = 0; r < c.after.size(); ++r) EXPECT_EQ(number(static_cast<int>(r + 1)), c.after[r]) << c.heading;
    EXPECT_TRUE(m.Changed);
    m.Command1_Click();
    settle();
    const auto lines = testenv::readLines(project() / "MOVEINS.LIB");
    ASSERT_EQ(lines.size(), c.after.size());
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(c.heading).substr(9) + "\t30\t40\t0.2"), lines.end());
  }
}

TEST_F(MoveInsTest, DeletingTheOnlyTypeEmptiesTheListAndOkDeletesTheFile) {
  MoveIns& m = open(types({1}));
  m.Command3D2_Click();
  EXPECT_EQ(m.TypeCount, 0);
  EXPECT_EQ(number(1), "");
  EXPECT_FALSE(m.Command3D2->isEnabled());
  EXPECT_FALSE(m.Command3D4->isEnabled());
  m.Command1_Click();
  settle();
  EXPECT_FALSE(fs::exists(project() / "MOVEINS.LIB"));
}

TEST_F(MoveInsTest, AddIsDisabledAtSeventySixTypesUntilADelete) {
  std::string file;
  for (int n = 1; n <= 76; ++n) file += std::to_string(n) + "\t1\t1\t1\r\n";
  MoveIns& m = open(file);
  EXPECT_FALSE(m.Command3D1->isEnabled());
  m.MoveInsList->setRow(76);
  m.Command3D2_Click();
  EXPECT_TRUE(m.Command3D1->isEnabled());
}

TEST_F(MoveInsTest, DialogChecks) {
  struct Case {
    const char* solar;
    const char* absorp;
    const char* r;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {"100", "0", "1E6", nullptr},  // the upper bound, in four characters
      {"0", "100", "0.01", nullptr},
      {"50", "50", "0", "R-value must be a value (> 0 - 1000000)\r"},
      {"0,5", "50", "1", "Transmittance must be a value (0 - 100)\r"},
      {"101", "-1", "-1", "Transmittance must be a value (0 - 100)\rAbsorptions must be a value (0 - 100)\r"
                                "R-value must be a value (> 0 - 1000000)\r"},
  };
  for (const Case& c : cases) {
    MoveIns& m = open(types({1}));
    answerDialog(c.solar, c.absorp, c.r);
    if (c.message) script().answerMessage(Dialogs::vbOK, QString::fromLatin1(c.message));
    m.MoveInsList->setRow(1);
    m.Command3D4_Click();
    EXPECT_EQ(m.MoveInsList->TextMatrix(1, 1), c.message ? "10" : c.solar) << c.solar;
    if (c.message) {
      const auto& shown = script().shown();
      EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const Dialogs::ShownBox& b) {
        return b.kind == Dialogs::BoxKind::Message && b.title == QLatin1String("MESSAGE");
      }));
    }
    MoveIns::Unload();
    settle();
  }
  // The boxes take four characters.
  EXPECT_EQ(AddMoveIns::Load().RValue->maxLength(), 4);
}

// Elements name a curtain by its line: no delete or add may move a line in
// use in any case of the project (attribute 28 only with a hole window).
TEST_F(MoveInsTest, LinesThatElementsNameNeverMove) {
  writeElements(caseDir(), {{"Window", {{MainCurtainType, "2"}}}});
  writeElements(project() / "base1", {{"Wall", {{HoleCurtainType, "1"}}}});  // no hole window: no use
  MoveIns& m = open(types({1, 2, 3}));
  // Line 2 itself.
  m.MoveInsList->setRow(2);
  script().answerMessage(Dialogs::vbOK, QStringLiteral("The MI is referenced in a surface and can not be deleted "));
  m.Command3D2_Click();
  EXPECT_TRUE(script().shown().back().prompt.contains(QStringLiteral("temporar (Window)")));
  // Line 1: line 2 would move up.
  m.MoveInsList->setRow(1);
  script().answerMessage(Dialogs::vbOK, QStringLiteral("temporar (Window)"));
  m.Command3D2_Click();
  EXPECT_EQ(m.TypeCount, 3);
  // Line 3 moves nothing that is used.
  m.MoveInsList->setRow(3);
  m.Command3D2_Click();
  EXPECT_EQ(m.TypeCount, 2);
  m.Command1_Click();
  settle();
  EXPECT_EQ(readRaw(project() / "MOVEINS.LIB"), types({1, 2}));

  // Filling a gap before a used line is refused; at the end it is fine.
  writeElements(project() / "base1", {{"Wall", {{HoleWindowType, "1"}, {HoleCurtainType, "3"}}}});
  MoveIns& again = open(types({1, 3}));
  answerDialog("1", "1", "1");
  script().answerMessage(Dialogs::vbOK, QStringLiteral("base1 (Wall)"));  // shown inside the dialog's OK
  again.Command3D1_Click();
  EXPECT_EQ(again.TypeCount, 2);
  EXPECT_EQ(number(2), "3");
}

// A curtain is free only when every case could be read and none uses it:
// an element file cut short is no proof of no use.
TEST_F(MoveInsTest, ACurtainIsFreeOnlyWhenEveryCaseCouldBeRead) {
  writeRaw(project() / "base1" / "SURFACE.INP", "Wall\r\n\t1\r\n");
  MoveIns& m = open(types({1, 2, 3}));
  m.MoveInsList->setRow(3);
  script().answerMessage(Dialogs::vbOK, QStringLiteral("SURFACE.INP line 1"));
  m.Command3D2_Click();
  EXPECT_EQ(m.TypeCount, 3);
}

TEST_F(MoveInsTest, CancelAsksOnlyAfterAChange) {
  open(types({1, 2})).Command2_Click();
  settle();
  EXPECT_FALSE(MoveIns::IsLoaded());
  MoveIns& m = open(types({1, 2}));
  m.MoveInsList->setRow(2);
  m.Command3D2_Click();
  script().answerMessage(Dialogs::vbNo, QStringLiteral("MOVEABLE INSULATIONS"));
  m.Command2_Click();
  settle();
  EXPECT_FALSE(MoveIns::IsLoaded());
  EXPECT_EQ(readRaw(project() / "MOVEINS.LIB"), types({1, 2}));
}

TEST_F(MoveInsTest, PictureOfTheForms) {
  MoveIns& m = open(types({1, 2, 3}));
  m.show();
  QCoreApplication::processEvents();
  // Headings follow the user's separator, as numbers do.
  EXPECT_EQ(m.MoveInsList->TextMatrix(0, 3), "R-value (m2.K/W)");
  EXPECT_TRUE(m.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "moveins_form.png").string())));
  corvane::test::ExpectSoundLayout(m, "moveins_form.png");
  AddMoveIns& d = AddMoveIns::Load();
  Dialogs::SetTitle(d, QString::fromLatin1(AddMoveIns::kAddCaption));
  d.Label4->setText(QStringLiteral("MI-type: 4"));
  d.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(d.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "addmoveins_form.png").string())));
  corvane::test::ExpectSoundLayout(d, "addmoveins_form.png");
  d.hide();
  m.hide();
}

}  // namespace
