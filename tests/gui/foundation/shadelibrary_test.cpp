// The project's active shading library, the cases that use a product, the
// group library and the classified-fabric lists.
#include "foundation/flexgrid.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/shadelibrary.h"
#include "foundation/shadetypes.h"
#include "foundation/twips.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Builds one device line of a window-state file: record type 2, then kind, position and product
// id, with fixed values behind them. deviceLine(1, 1, 1005) begins "2, 1 , 1 , 1005 , 0 ,-1". No
// line end is added; callers append "\r\n" themselves.
std::string deviceLine(int kind, int position, int id) {
  return "2, " + std::to_string(kind) + " , " + std::to_string(position) + " , " + std::to_string(id) +
         " , 0 ,-1,0,0,0,0,0,0,0,0";
}

// Fixture with a project folder "shade", its working case "temporar" and a small supplier table,
// all held in shared variables. The thousands of a product id give the supplier: 1005 belongs to
// supplier 1, 2003 to supplier 2. TearDown puts the paths back and empties the table for later
// tests.
class ShadeLibraryTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    // The order matters: TearDown restores by position, the project path from 0 and the case path
    // from 1.
    saved = {TORVE1::ProjectPath, TORVE1::CasePath};
    std::filesystem::create_directories(dir / "shade" / "temporar");
    TORVE1::ProjectPath = (dir / "shade").string();
    TORVE1::CasePath = (dir / "shade" / "temporar").string();
    // The three lists run in parallel and are indexed by supplier number, so slot 0 is a filler.
    // Slot 3 is empty on purpose, for products whose supplier has no library.
    Shade::SupplierNames = {"", "Alpha Shades", "Beta", ""};
    Shade::SupplierLibraries = {"", "Shades_Alpha_Shades.Lib", "Shades_Beta.Lib", ""};
    Shade::SupplierProductCounts = {0, 10, 5, 0};
    // The highest supplier number, not the length of the lists, which is 4 with the filler.
    Shade::SupplierCount = 3;
  }
  void TearDown() override {
    TORVE1::ProjectPath = saved[0];
    TORVE1::CasePath = saved[1];
    Shade::SupplierNames.clear();
    Shade::SupplierLibraries.clear();
    Shade::SupplierProductCounts.clear();
    Shade::SupplierCount = 0;
    ScriptedDialogTest::TearDown();
  }

  std::filesystem::path project(const std::string& name) const { return dir / "shade" / name; }
  void write(const std::string& name, const std::string& content) { testenv::writeRaw(project(name), content); }
  // Creates the case folder if needed and replaces its window-state file, so a test can call it
  // again for the same case.
  void writeCase(const std::string& name, const std::string& content) {
    std::filesystem::create_directories(project(name));
    testenv::writeRaw(project(name) / "WSState.dat", content);
  }

  testenv::TempDir dir;
  std::array<std::string, 2> saved;
};

TEST_F(ShadeLibraryTest, ActiveLibraryHoldsTheCaseDevicesInTheirOrder) {
  // The case uses 1005 but not 1003, so the first line must drop out. Both lines with id 1005 are
  // expected, because the id alone decides and not the kind. The blanks around a line are trimmed
  // in the result.
  write("Shades_Alpha_Shades.Lib",
        "  1,1,1003,2,2,'Other',16  \r\n 1,1,1005,2,2,'Awning',16 \r\n5,2,1005,2,2,'Same id',16\r\n");
  // The supplier table spells this name "Shades_Beta.Lib"; the file must be found in spite of the
  // different case.
  write("shades_beta.lib", "5,3,2001,2,2,'No',16\r\n5,3,2003,2,2,'Screen',16\r\n");
  // Old content that the rebuild must replace, in a file whose lower-case name must survive.
  write("corvane.lib", "stale\r\n");
  writeCase("temporar", "1, 12 , 2 \r\n" + deviceLine(1, 1, 1005) + "\r\n3, 450 ,1.2,1.3\r\n" +
                            deviceLine(5, 3, 2003) + "\r\n20, 1 , 0 , 0 \r\n");
  std::vector<std::string> problems;
  ASSERT_TRUE(Shade::RebuildCorvaneLib(&problems));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(testenv::readRaw(project("corvane.lib")),
            "1,1,1005,2,2,'Awning',16\r\n5,2,1005,2,2,'Same id',16\r\n5,3,2003,2,2,'Screen',16\r\n");
  // The listing shows that no temporary file is left and that no second spelling of corvane.lib
  // has appeared.
  EXPECT_EQ(testenv::namesIn(project("")),
            (std::vector<std::string>{"Shades_Alpha_Shades.Lib", "corvane.lib", "shades_beta.lib", "temporar"}));
}

TEST_F(ShadeLibraryTest, ActiveLibraryOfACaseWithoutUsableDevicesIsEmpty) {
  write("Shades_Alpha_Shades.Lib", "1,1,1005,2,2,'Awning',16\r\n");
  // Supplier 3 has no entry, supplier 2's library is missing.
  writeCase("temporar", "1, 12 , 2 \r\n" + deviceLine(5, 3, 3001) + "\r\n" + deviceLine(5, 2, 2004) + "\r\n");
  std::vector<std::string> problems;
  // Products that cannot be found are reported as problems, yet the rebuild still succeeds with an
  // empty library.
  ASSERT_TRUE(Shade::RebuildCorvaneLib(&problems));
  EXPECT_EQ(testenv::readRaw(project("Corvane.LIB")), "");
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("line 2: product 3001 has no supplier library"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("Shades_Beta.Lib"), std::string::npos) << problems[1];

  // No window-state file at all: still an empty library.
  std::filesystem::remove(project("temporar") / "WSState.dat");
  // The library is filled first, so that its being empty afterwards is the work of the rebuild.
  write("Corvane.LIB", "1,1,1005,2,2,'Awning',16\r\n");
  ASSERT_TRUE(Shade::RebuildCorvaneLib());
  EXPECT_EQ(testenv::readRaw(project("Corvane.LIB")), "");
}

TEST_F(ShadeLibraryTest, CasesUsingAProduct) {
  // The case name stands before the dash. "A" must find folder "a", "b -" has no description, and
  // "nofolder" has no folder. "../shade/a" would lead back to case a by a detour and must not
  // count it a second time.
  write("CASES.LIB", "temporar - Working\r\nbase1 - Base case\r\nA - First\r\nb -\r\nc - Other\r\nnofolder - x\r\n"
                     "../shade/a - escape\r\n");
  writeCase("temporar", deviceLine(1, 1, 1005) + "\r\n");
  writeCase("base1", deviceLine(1, 1, 1005) + "\r\n");
  writeCase("a", "1, 3 , 2 \r\n" + deviceLine(1, 1, 1005) + "\r\n");
  // Two devices in one case use the product, so the case is named twice in the result.
  writeCase("b", deviceLine(5, 3, 1005) + "\r\n" + deviceLine(5, 2, 1005) + "\r\n");
  writeCase("c", deviceLine(1, 1, 1006) + "\r\n");
  // Names follow the order of CASES.LIB, each ended by a carriage return. A is reported with the
  // spelling of its folder, "a".
  EXPECT_EQ(Shade::CasesUsingShadeType(1005), "base1\ra\rb\rb\r") << "base1 counts, temporar does not";
  EXPECT_EQ(Shade::CasesUsingShadeType(1006), "c\r");
  EXPECT_EQ(Shade::CasesUsingShadeType(4711), "");

  // The folders of a and b still exist, but they are no longer listed: CASES.LIB decides which
  // cases are searched.
  write("CASES.LIB", "temporar - Working\r\nbase1 - Base case\r\n");
  EXPECT_EQ(Shade::CasesUsingShadeType(1005), "base1\r");
  std::filesystem::remove(project("base1") / "WSState.dat");
  EXPECT_EQ(Shade::CasesUsingShadeType(1005), "") << "a case without a state file uses nothing";
  std::filesystem::remove(project("CASES.LIB"));
  EXPECT_EQ(Shade::CasesUsingShadeType(1005), "");
}

// A "#" line with an id opens a block that runs to the next "#" line. "#10021" begins with the
// digits of 1002 and catches a comparison by prefix. The indented lines show whether blanks are
// trimmed.
const char* const kGroups =
    "header line\r\n"
    "#1001\r\n"
    "  a1  \r\n"
    "a2\r\n"
    "#1002\r\n"
    "b1\r\n"
    "#10021\r\n"
    "c1\r\n"
    "#1003\r\n"
    " d1\r\n";

TEST_F(ShadeLibraryTest, RemovingGroupBlocks) {
  struct Row {
    int id;
    const char* after;
  };
  // The ids cover a block in the middle, the last, the first, and one that does not exist. Even
  // the last row expects trimmed lines, so the file is rewritten when nothing is removed.
  const Row rows[] = {
      {1002, "header line\r\n#1001\r\na1\r\na2\r\n#10021\r\nc1\r\n#1003\r\nd1\r\n"},
      {1003, "header line\r\n#1001\r\na1\r\na2\r\n#1002\r\nb1\r\n#10021\r\nc1\r\n"},
      {1001, "header line\r\n#1002\r\nb1\r\n#10021\r\nc1\r\n#1003\r\nd1\r\n"},
      {4711, "header line\r\n#1001\r\na1\r\na2\r\n#1002\r\nb1\r\n#10021\r\nc1\r\n#1003\r\nd1\r\n"},
  };
  for (const Row& row : rows) {
    // Written again for each row, since the call under test changes the file.
    write("corvanegrp.lib", kGroups);
    ASSERT_TRUE(Shade::RemoveGroupType(row.id)) << row.id;
    EXPECT_EQ(testenv::readRaw(project("corvanegrp.lib")), row.after) << row.id;
  }
  EXPECT_EQ(testenv::namesIn(project("")), (std::vector<std::string>{"corvanegrp.lib", "temporar"}));
}

TEST_F(ShadeLibraryTest, GroupLibraryMissingOrRolledBack) {
  // Without a group library both calls succeed and create nothing.
  ASSERT_TRUE(Shade::RemoveGroupType(1001));
  ASSERT_TRUE(Shade::SaveGroupRollback());
  EXPECT_EQ(testenv::namesIn(project("")), std::vector<std::string>{"temporar"});

  write("CorvaneGrp.Lib", kGroups);
  // The copy has to be saved before the removal, as RestoreGroupRollback brings back what was
  // there at this point.
  ASSERT_TRUE(Shade::SaveGroupRollback());
  ASSERT_TRUE(Shade::RemoveGroupType(1002));
  ASSERT_TRUE(Shade::RestoreGroupRollback());
  // The blanks around "a1" and "d1" are back too, although the removal trims lines: the original
  // bytes are restored.
  EXPECT_EQ(testenv::readRaw(project("CorvaneGrp.Lib")), kGroups);
  ASSERT_TRUE(Shade::DropGroupRollback());
  EXPECT_EQ(testenv::namesIn(project("")), (std::vector<std::string>{"CorvaneGrp.Lib", "temporar"}));
}

TEST_F(ShadeLibraryTest, FabricListFillsColumnBlocks) {
  // The first number of a line is the column, and -1 starts a block by going back to row 2, below
  // two header rows. Alpha and Beta take rows 2 and 3 of column 0, then Gamma starts again at row
  // 2 in column 1.
  write("VeltraneCorvaneClass.lib", "-1,first block\r\n0,Alpha\r\n0,Beta\r\n-1,second\r\n1,Gamma\r\n12,Far\r\n");
  const auto classes = Shade::ReadFabricClasses(project("veltranecorvaneclass.LIB"));
  // One more than the last filled row, 3. Column 12 is left out and reported with its line, 6.
  EXPECT_EQ(classes.rows, 4);
  ASSERT_EQ(classes.cells.size(), 3u);
  const std::vector<std::tuple<int, int, std::string>> expected = {{2, 0, "Alpha"}, {3, 0, "Beta"}, {2, 1, "Gamma"}};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(std::make_tuple(classes.cells[i].row, classes.cells[i].column, classes.cells[i].text), expected[i]);
  ASSERT_EQ(classes.problems.size(), 1u);
  EXPECT_NE(classes.problems[0].find("line 6"), std::string::npos) << classes.problems[0];

  // A missing list is not a problem: the two header rows remain and there are no cells.
  const auto none = Shade::ReadFabricClasses(project("NoneCorvaneClass.lib"));
  EXPECT_EQ(none.rows, 2);
  EXPECT_TRUE(none.cells.empty());
  EXPECT_TRUE(none.problems.empty());
}

TEST_F(ShadeLibraryTest, FabricListNameComesFromTheProductsFirstWord) {
  EXPECT_EQ(Shade::FabricClassFile("  Veltrane 3 Class 1"), project("VeltraneCorvaneClass.lib"));
  // Without a first word, or with one that holds path separators, there is no file name; the
  // result is empty instead of a path outside the project folder.
  EXPECT_FALSE(Shade::FabricClassFile("   ").has_value());
  EXPECT_FALSE(Shade::FabricClassFile("../../etc/x Class 1").has_value());
}

// Adds the program's own language file, since the form's title and headers are checked against its
// texts.
class FabricFormTest : public ShadeLibraryTest {
 protected:
  void SetUp() override {
    ShadeLibraryTest::SetUp();
    previousFolder = Shade::ProgramFolder();
    Shade::SetProgramFolder(CORVANE_BINARY_DIR);
    // If this fails, the test body is skipped, but TearDown still runs.
    ASSERT_TRUE(Shade::LoadLanguageFile(2)) << Shade::LastLanguageError();
  }
  void TearDown() override {
    // Leave no language loaded for the tests after this one.
    testenv::writeRaw(dir / "Language.dat", "");
    // The order matters: the empty table must be loaded from the temporary folder before the
    // previous program folder is set again.
    Shade::SetProgramFolder(dir.path());
    Shade::LoadLanguageFile(2);
    Shade::SetProgramFolder(previousFolder);
    ShadeLibraryTest::TearDown();
  }
  std::filesystem::path previousFolder;
};

TEST_F(FabricFormTest, FormShowsHeadersAndTheList) {
  write("VeltraneCorvaneClass.lib", "-1,x\r\n0,Alpha\r\n0,Beta\r\n-1,y\r\n1,Gamma\r\n");
  QDialog form;
  form.setObjectName("Veltranefabrics");
  FlexGrid grid(&form);
  grid.setObjectName("Grid");
  grid.setFixedRows(2);
  QLabel label(&form);
  // Set inside the handler and checked at the end. If the form never opened, none of the checks in
  // the handler would run and the test would pass unnoticed.
  bool shown = false;
  script().onModal("Veltranefabrics", [&](QDialog& f) {
    shown = true;
    EXPECT_EQ(f.windowTitle(), "Classified fabrics");
    // Two groups of five classes: columns 0 to 4 for thermal comfort and 5 to 9 for visual
    // comfort, so columns 4 and 9 are both headed "Class 4".
    EXPECT_EQ(grid.Cols(), 10);
    EXPECT_EQ(grid.Rows(), 4);
    // The width goes through whole pixels, so the expected value makes the same trip from 1300
    // twips and back.
    EXPECT_EQ(grid.ColWidth(9), pixelsToTwips(twipsToPixels(1300)));
    EXPECT_EQ(grid.TextMatrix(0, 0), "Thermal comfort");
    EXPECT_EQ(grid.TextMatrix(0, 5), "Visual comfort");
    EXPECT_EQ(grid.TextMatrix(1, 0), "Class 0");
    EXPECT_EQ(grid.TextMatrix(1, 4), "Class 4");
    EXPECT_EQ(grid.TextMatrix(1, 9), "Class 4");
    EXPECT_EQ(grid.TextMatrix(2, 0), "Alpha");
    EXPECT_EQ(grid.TextMatrix(3, 0), "Beta");
    EXPECT_EQ(grid.TextMatrix(2, 1), "Gamma");
    EXPECT_EQ(label.text(), "Veltrane");
  });
  Shade::ShowFabricClasses(form, grid, label, *Shade::FabricClassFile("Veltrane Class 2"));
  EXPECT_TRUE(shown);
}

TEST_F(FabricFormTest, AClassWordIsFoundWhateverItsCase) {
  EXPECT_TRUE(Shade::HasFabricClassWord(QStringLiteral("12|Veltrane grey Class 2")));
  EXPECT_TRUE(Shade::HasFabricClassWord(QStringLiteral("12|Veltrane grey CLASS 2")));
  EXPECT_FALSE(Shade::HasFabricClassWord(QStringLiteral("12|Veltrane grey")));
}

}  // namespace
