// The glass-type dialog Glass_types and its angle-row dialog AddAngle, driven
// hidden as other forms and the tests of the shown dialog drive them.
#include "model/addangle.h"
#include "model/glasstypes.h"

#include "foundation/dialogs.h"
#include "foundation/flexgrid.h"
#include "foundation/glazinglibs.h"
#include "foundation/inputbox.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "glazing_dialog_fixture.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

// One glass of Glasstp.INP. `angles` gives rows of transmittance, front and
// back reflectance for the first positions of the three blocks.
struct GlassRecord {
  std::string name;
  // Type "3" is the fixed-value kind, whose p1, p2 and p3 are transmittance, front reflectance and
  // back reflectance in per cent. The defaults 84, 8 and 8 pass the dialog's check, since 84 + 8 =
  // 92 stays below 100 on either side.
  std::string dataType = "3";
  std::string front = "83.7", back = "83.7";
  std::string p1 = "84", p2 = "8", p3 = "8";
  // For a glass of type "1" this is the number of angle rows, so it has to agree with the size of
  // `angles`.
  std::string field8 = "0";
  std::vector<std::array<std::string, 3>> angles;
};

// The data type comes second here because it is what tests vary most, but glassText writes it
// fourth, after the two emissivities. Keep the two orders apart when adding a field.
GlassRecord makeGlass(std::string name, std::string dataType = "3", std::string front = "83.7",
                      std::string back = "83.7", std::string p1 = "84", std::string p2 = "8", std::string p3 = "8",
                      std::string field8 = "0", std::vector<std::array<std::string, 3>> angles = {}) {
  return GlassRecord{std::move(name), std::move(dataType), std::move(front), std::move(back), std::move(p1),
                     std::move(p2),   std::move(p3),       std::move(field8), std::move(angles)};
}

std::string glassText(const GlassRecord& g) {
  std::string out = g.name + "\t" + g.front + "\t" + g.back + "\t" + g.dataType + "\t" + g.p1 + "\t" + g.p2 + "\t" +
                    g.p3 + "\t" + g.field8 + "\t\r\n";
  // The rows of `angles` are turned into columns: the outer loop picks the quantity and the inner
  // one the position. The rows 80/8/8, 60/20/20 and 0/100/100 come out as 80 60 0, then 8 20 100,
  // then 8 20 100.
  for (int block = 0; block < 3; ++block) {
    for (int k = 0; k < 12; ++k) {
      // A position without an angle row still gets its tab, so a line always holds twelve fields
      // however many rows there are.
      if (k < static_cast<int>(g.angles.size())) out += g.angles[static_cast<std::size_t>(k)][static_cast<std::size_t>(block)];
      out += "\t";
    }
    out += "\r\n";
  }
  return out;
}

std::string library(const std::vector<GlassRecord>& glasses) {
  std::string out;
  for (const GlassRecord& g : glasses) out += glassText(g);
  return out;
}

// A Wndtp.LIB line with one or two panes.
std::string windowType(int number, const std::string& name, const std::string& glass1, const std::string& glass2 = {}) {
  const int panes = glass2.empty() ? 1 : 2;
  std::string line = std::to_string(number) + "\t" + name + "\t" + std::to_string(panes) + "\t" + glass1 + "\tNo\t";
  // The padding brings both forms to the same number of tabs. One pane has 5 tabs and gets 16
  // more, two panes have 9 and get 12 more, so either line ends with 21.
  int fields = 4;
  if (panes == 2) {
    line += "12\tAir\t" + glass2 + "\tNo\t";
    fields = 8;
  }
  for (; fields < 20; ++fields) line += "\t";
  return line + "\r\n";
}

// A SmartWState.dat record: name, a passed-through line, 2, two states.
std::string smartRecord(const std::string& name, int frontReflectance) {
  // Only the front reflectance of the first state varies, because the coated or uncoated kind of a
  // switchable glass is judged by it. The second state has a fixed 30, which must not affect the
  // result.
  return name + "\r\nstates\r\n2\r\n100\t40\t" + std::to_string(frontReflectance) + "\t6\r\n300\t10\t30\t30\r\n";
}

// A text that a message needs must be listed here to read as "t<n>". The "t1101" in the expected
// messages comes from the last entry, as no literal number in the list gives it.
const std::vector<int> kTextNumbers = {11, 13, 42, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62,
                                       63, 64, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83,
                                       84, 85, 86, 87, 88, 89, 90, 91, 92, 246, 247, 248, 249, 250, 251, 372,
                                       427, 428, 429, 430, 431, 432, TORVE1::kReflectanceText};

// The language table of these tests: text n reads "t<n>", so every message
// shows exactly which texts it joins.
void writeLanguageTable(const fs::path& folder, bool empty) {
  writeRaw(folder / "Language.dat", NumberedLanguageTable(empty ? std::vector<int>{} : kTextNumbers));
}

// The dialogs work on global state: the TORVE1 settings, the TORVE2 glass table, the loaded texts
// and the program folder. Each test therefore gets its own temporary program and project folders,
// and TearDown resets what later tests could trip over.
class GlassTypesTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    // Must be read before SetProgramFolder below replaces it, since TearDown puts this value back.
    previousProgramFolder = Shade::ProgramFolder();
    fs::create_directories(dir / "program");
    Shade::SetProgramFolder(dir / "program");
    writeLanguageTable(dir / "program", false);
    // Needs the table written and the program folder set first, as the texts are looked up there.
    // If the load fails, the test body does not run, but TearDown still does.
    ASSERT_TRUE(Shade::LoadLanguageFile(2));
    TORVE1::LanguageIndex = 2;
    // With 2 the decimal separator is a point, with 1 a comma. Tests that need the comma set it
    // themselves before they load the dialog.
    TORVE1::DecimalFlag = 2;
    fs::create_directories(project());
    TORVE1::ProjectPath = project().string();
  }
  void TearDown() override {
    AddAngle::Unload();
    Glass_types::Unload();
    // Objects passed to deleteLater are destroyed only when this event is handled, and no event
    // loop runs between tests. Handling it here removes the old dialogs before the texts and
    // folders change under them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Leave no texts behind for the other tests of this program.
    writeLanguageTable(dir / "program", true);
    // Has to run while the program folder is still the temporary one, because that is where the
    // empty table was just written.
    Shade::LoadLanguageFile(2);
    Shade::SetProgramFolder(previousProgramFolder);
    TORVE1::DecimalFlag = 0;
    ScriptedDialogTest::TearDown();
  }

  fs::path project() const { return dir / "proj"; }
  void writeLibrary(const std::vector<GlassRecord>& glasses) { writeRaw(project() / "Glasstp.INP", library(glasses)); }

  // Expects the next message box and returns its prompt afterwards via lastPrompt().
  void expectMessage(const QString& contains = {}) { script().answerMessage(Dialogs::vbOK, contains); }
  // Searches from the newest box backwards and skips input boxes and other forms, so a name box
  // shown in between does not hide the message. Gives an empty string if no message was shown.
  QString lastPrompt() {
    for (auto it = script().shown().rbegin(); it != script().shown().rend(); ++it)
      if (it->kind == Dialogs::BoxKind::Message) return it->prompt;
    return {};
  }
  int messageCount() {
    int n = 0;
    for (const auto& box : script().shown()) n += box.kind == Dialogs::BoxKind::Message;
    return n;
  }
  // The next input box for a glass name: types `name` and presses OK, or Cancel.
  void typeName(const QString& name, bool cancel = false) {
    // The handler runs later, inside the click that opens the box, when typeName has already
    // returned. It therefore captures by value; capturing by reference would leave it with dead
    // arguments.
    script().onModal(QStringLiteral("InpBox"), [=](QDialog& form) {
      auto* box = dynamic_cast<InpBox*>(&form);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), "t63 3");
      EXPECT_EQ(box->Label1->text(), "t64");
      EXPECT_EQ(box->Text1->maxLength(), 30);
      box->Text1->setText(name);
      cancel ? box->Command2_Click() : box->Command1_Click();
    });
  }
  // The next angle dialog: checks the caption, types the row and presses OK.
  void typeAngleRow(const QString& caption, const QString& t, const QString& f, const QString& b) {
    script().onModal(QStringLiteral("AddAngle"), [=](QDialog& form) {
      // A cast to a reference throws std::bad_cast if another form was opened, so a wrong dialog
      // cannot pass unnoticed.
      auto& a = dynamic_cast<AddAngle&>(form);
      EXPECT_EQ(a.windowTitle(), caption);
      a.transm->setText(t);
      a.Absf->setText(f);
      a.Absb->setText(b);
      a.OK_Click();
    });
  }
  static std::vector<std::string> column(const Glass_types& g, int col) {
    std::vector<std::string> out;
    // Data rows of the grid count from 1, and only rows within AngleRowCount are returned. Text
    // left in a row below the count has to be checked through Grid1 itself.
    for (int r = 1; r <= g.AngleRowCount; ++r) out.push_back(g.Grid1->TextMatrix(r, col).toStdString());
    return out;
  }

  testenv::TempDir dir;
  fs::path previousProgramFolder;
};

const GlassRecord kFloat = makeGlass("Float_4");
// The last row is 0/100/100, which the check demands of an angle glass, and field8 is "3" for its
// three rows. Three rows stand for 0, 45 and 90 degrees.
const GlassRecord kAngular = makeGlass("Angular", "1", "84", "84", "", "", "", "3",
                                        {{{"80", "8", "8"}}, {{"60", "20", "20"}}, {{"0", "100", "100"}}});
// For type "2" the same three fields hold other quantities: the first must lie within 0.01 to 100,
// while 1.52 is the index and 30 the extinction, both of which must be above 1.
const GlassRecord kFresnel = makeGlass("Fresnel_6", "2", "84", "84", "6", "1.52", "30", "0");

// ---- Look-up by other forms, store of the glass shown ---------------------------

TEST_F(GlassTypesTest, SelectingARowShowsThatGlassAndStoresTheOneBefore) {
  writeLibrary({kFloat, kAngular, kFresnel, makeGlass("Smart_8", "5")});
  Glass_types& g = Glass_types::Load();
  ASSERT_EQ(g.List1->count(), 4);
  EXPECT_EQ(g.CurrentGlass, 1);
  EXPECT_EQ(g.Combo1->currentText(), "3");
  EXPECT_FALSE(g.Combo1->isEnabled());

  const char* expected[] = {"3", "1", "2", "5", "3"};
  const int rows[] = {0, 1, 2, 3, 0};
  // List rows count from 0 but CurrentGlass counts from 1, as 0 means that no glass is shown. The
  // last step goes back to row 0, so that showing the first glass again is covered too.
  for (int i = 0; i < 5; ++i) {
    g.List1->setCurrentRow(rows[i]);
    EXPECT_EQ(g.CurrentGlass, rows[i] + 1);
    EXPECT_EQ(g.Combo1->currentText(), expected[i]) << "row " << rows[i];
  }

  // The angle glass shows its rows with the angles they stand for.
  g.List1->setCurrentRow(1);
  EXPECT_EQ(g.AngleRowCount, 3);
  // The angles are not stored but spread evenly from 0 to 90 over the rows: three rows give steps
  // of 90 / 2 = 45.
  EXPECT_EQ(column(g, 0), (std::vector<std::string>{" 0", " 45", " 90"}));
  EXPECT_TRUE(g.Grid1->isVisibleTo(&g));
  EXPECT_FALSE(g.Text3->isVisibleTo(&g));

  // Unloading after look-ups writes nothing.
  const std::string before = readRaw(project() / "Glasstp.INP");
  Glass_types::Unload();
  EXPECT_EQ(readRaw(project() / "Glasstp.INP"), before);
}

TEST_F(GlassTypesTest, ADataTypeTheListLacksIsKeptAndOnlyTheFixedValueGlassCanBeChosen) {
  // A file edited by hand: a glass of data type 6 keeps it through a
  // selection and OK instead of being turned into a fixed-value glass.
  writeLibrary({kFloat, makeGlass("Odd_6", "6")});
  Glass_types& g = Glass_types::Load();
  g.List1->setCurrentRow(1);
  EXPECT_EQ(g.Combo1->currentText(), "6");
  g.List1->setCurrentRow(0);
  // Leaving row 1 stored that glass from the controls back into the table, so the combo box had to
  // carry the "6" through. Field 4 of the table is the data type.
  EXPECT_EQ(TORVE2::GlassTable.at(2, 4), "6");
  g.Command3_Click();
  const auto lines = testenv::readLines(project() / "Glasstp.INP");
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[4].substr(0, 18), "Odd_6\t83.7\t83.7\t6\t");

  auto* items = qobject_cast<QStandardItemModel*>(Glass_types::Load().Combo1->model());
  ASSERT_NE(items, nullptr);
  // All five kinds are listed so that a loaded glass can show its own, but a user can pick only
  // "3".
  for (int row = 0; row < 5; ++row)
    EXPECT_EQ(items->item(row)->isEnabled(), items->item(row)->text() == "3") << items->item(row)->text().toStdString();
}

TEST_F(GlassTypesTest, ValuesTypedWithADecimalCommaAreStoredWithAPoint) {
  TORVE1::DecimalFlag = 1;
  writeLibrary({kFloat, kAngular});
  Glass_types& g = Glass_types::Load();
  EXPECT_EQ(g.Text1->text(), "83,7");  // shown with the setting's separator
  g.Text1->setText("12,5");
  g.Text2->setText(" 40,2 ");
  // Changing the row is what checks and stores the glass shown before, so the typed values reach
  // the table here, with the comma turned into a point and outer blanks removed.
  g.List1->setCurrentRow(1);
  EXPECT_EQ(TORVE2::GlassTable.at(1, 2), "12.5");
  EXPECT_EQ(TORVE2::GlassTable.at(1, 3), "40.2");

  g.Grid1->setTextMatrix(1, 1, "79,5");
  g.Command3_Click();
  EXPECT_FALSE(Glass_types::IsLoaded());
  const auto lines = testenv::readLines(project() / "Glasstp.INP");
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Float_4\t12.5\t40.2\t3\t84\t8\t8\t0\t");
  EXPECT_EQ(lines[4], "Angular\t84\t84\t1\t\t\t\t3\t");
  EXPECT_EQ(lines[5], "79.5\t60\t0\t\t\t\t\t\t\t\t\t\t");
}

// ---- Input check -------------------------------------------------------------

TEST_F(GlassTypesTest, FixedValueGlassCheck) {
  // The columns are the two emissivities, the transmittance and the two reflectances, in the order
  // of Text1 to Text5. `message` is the whole prompt, with one line ended by "\r" for every rule
  // broken.
  struct Case {
    const char* front;
    const char* back;
    const char* t;
    const char* rf;
    const char* rb;
    const char* message;  // "" when the check passes
  };
  // The sums are tested apart from the single values: 90 + 10 = 100 is refused although both
  // values are in range, while 90 + 5 = 95 adds no line. With 100, 0 and 0 every value is at an
  // excluded limit and both sums reach 100, so five lines appear, each sum right after its
  // reflectance.
  const Case cases[] = {
      {"83.7", "83.7", "84", "8", "8", ""},
      {"0", "100", "84", "8", "8", ""},
      {"100", "1", "84", "8", "8", ""},
      {"83.7", "0", "84", "8", "8", "t71 t69  (1 - 100, at most 1 decimal)\r"},
      {"100.5", "83.7", "84", "8", "8", "t70 t69 (0 - 100, at most 1 decimal)\r"},
      {"", "-", "84", "8", "8", "t70 t69 (0 - 100, at most 1 decimal)\rt71 t69  (1 - 100, at most 1 decimal)\r"},
      {"83.7", "83.7", "84.5", "8", "8", "t77 t372 (> 0 - < 100)\r"},
      {"83.7", "83.7", "0", "8", "8", "t77 t372 (> 0 - < 100)\r"},
      {"83.7", "83.7", "100", "0", "0",
       "t77 t372 (> 0 - < 100)\rt1101 t372 (> 0 - < 100)\rt79 t372 (> 0 - < 100)\rt1101 t372 (> 0 - < 100)\r"
       "t79 t372 (> 0 - < 100)\r"},
      {"83.7", "83.7", "90", "10", "5", "t79 t372 (> 0 - < 100)\r"},
      {"83.7", "83.7", "80", "5", "20", "t79 t372 (> 0 - < 100)\r"},
      {"83.7", "83.7", "8x", "8", "8", "t77 t372 (> 0 - < 100)\r"},
      // Beyond the double range: the box gives its one line, its sums none.
      {"83.7", "83.7", "1e400", "8", "8", "t77 t372 (> 0 - < 100)\r"},
      {"83.7", "83.7", "1E400", "8", "8", "t77 t372 (> 0 - < 100)\r"},
      {"83.7", "83.7", "84", "1E400", "8", "t1101 t372 (> 0 - < 100)\r"},
      {"1E400", "83.7", "84", "8", "8", "t70 t69 (0 - 100, at most 1 decimal)\r"},
      // Wndw.Lib holds an emissivity to a tenth of a per cent.
      {"83.75", "83.7", "84", "8", "8", "t70 t69 (0 - 100, at most 1 decimal)\r"},
      {"83.7", "1.25", "84", "8", "8", "t71 t69  (1 - 100, at most 1 decimal)\r"},
  };
  writeLibrary({kFloat});
  Glass_types& g = Glass_types::Load();
  // One dialog serves all the cases, so each case sets all five boxes. A value left from the case
  // before would otherwise change the prompt.
  for (const Case& c : cases) {
    g.Text1->setText(c.front);
    g.Text2->setText(c.back);
    g.Text3->setText(c.t);
    g.Text4->setText(c.rf);
    g.Text5->setText(c.rb);
    const bool expectPass = std::string(c.message).empty();
    if (!expectPass) expectMessage();
    const int before = messageCount();
    EXPECT_EQ(g.CheckGlassInput(), expectPass) << c.front << " " << c.back << " " << c.t << " " << c.rf << " " << c.rb;
    if (!expectPass) {
      // However many rules fail, they must arrive in one single box. The case with five lines
      // would raise the count by five if each had its own.
      ASSERT_EQ(messageCount(), before + 1);
      EXPECT_EQ(lastPrompt().toStdString(), c.message) << c.t << " " << c.rf << " " << c.rb;
      EXPECT_EQ(script().shown().back().title, "t80");
      EXPECT_EQ(script().shown().back().style, Dialogs::vbExclamation);
    }
  }
}

TEST_F(GlassTypesTest, AngleAndPhysicalGlassChecks) {
  writeLibrary({kAngular, kFresnel});
  Glass_types& g = Glass_types::Load();
  EXPECT_TRUE(g.CheckGlassInput());  // last row 0, 100, 100

  struct Row {
    int count;
    const char* t;
    const char* rf;
    const char* rb;
    const char* message;
  };
  // A single row is too few and gives t72. From two rows on, the last one must be exactly 0, 100
  // and 100; a back reflectance of 99 is already refused.
  const Row rows[] = {
      {1, "80", "8", "8", "t72\r"},
      {2, "0", "100", "100", ""},
      {2, "0", "100", "99", "t73 (transm =0, refl.f. =100, refl.b. = 100) \r"},
      {2, "0,5", "100", "100", "t73 (transm =0, refl.f. =100, refl.b. = 100) \r"},
  };
  for (const Row& r : rows) {
    // The count decides which row is taken as the last. Setting it directly tests a shorter glass
    // without going through the row buttons, and row 3 below it keeps its values.
    g.AngleRowCount = r.count;
    g.Grid1->setTextMatrix(r.count, 1, r.t);
    g.Grid1->setTextMatrix(r.count, 2, r.rf);
    g.Grid1->setTextMatrix(r.count, 3, r.rb);
    const bool pass = std::string(r.message).empty();
    if (!pass) expectMessage();
    EXPECT_EQ(g.CheckGlassInput(), pass) << r.count << " " << r.t << " " << r.rb;
    if (!pass) {
      EXPECT_EQ(lastPrompt().toStdString(), r.message);
    }
  }
  // Back to a valid angle glass, then the Fresnel glass: index and extinction above 1.
  g.AngleRowCount = 3;
  g.Grid1->setTextMatrix(3, 1, "0");
  g.Grid1->setTextMatrix(3, 3, "100");
  g.List1->setCurrentRow(1);
  // The change of row goes through only if the angle glass passes its check, so everything after
  // this depends on the valid last row set above.
  ASSERT_EQ(g.CurrentGlass, 2);
  EXPECT_EQ(g.Label9->text(), "t75index:");
  EXPECT_EQ(g.Label15->text(), "Fresnel t248");
  EXPECT_TRUE(g.CheckGlassInput());
  // Each value is just outside its range. The index of exactly 1 shows that the lower limit is
  // excluded, even though the text prints the range as 1 - 9999.99.
  g.Text3->setText("101");
  g.Text4->setText("1");
  g.Text5->setText("0.5");
  expectMessage();
  EXPECT_FALSE(g.CheckGlassInput());
  EXPECT_EQ(lastPrompt().toStdString(), "t74 t69 (0.01 - 100, at most 2 decimals)\r"
                                        "t75index t69 > 1 (1 - 9999.99, at most 2 decimals)\r"
                                        "t76 t69 > 1 (1 - 9999.99, at most 2 decimals)\r");
  // An index or extinction beyond the double range is refused too.
  g.Text3->setText("6");
  g.Text4->setText("1E400");
  g.Text5->setText("1E400");
  expectMessage();
  EXPECT_FALSE(g.CheckGlassInput());
  // With 6 back in the first box its line is gone, and the two out-of-range numbers give one line
  // each.
  EXPECT_EQ(lastPrompt().toStdString(), "t75index t69 > 1 (1 - 9999.99, at most 2 decimals)\r"
                                        "t76 t69 > 1 (1 - 9999.99, at most 2 decimals)\r");
}

TEST_F(GlassTypesTest, AFailedCheckKeepsTheGlassShown) {
  writeLibrary({kFloat, kFresnel});
  Glass_types& g = Glass_types::Load();
  // A comma is not accepted while the separator is a point, so this one value is enough to make
  // the check fail.
  g.Text3->setText("84,5");
  expectMessage("t77");
  // The selection moves first and the check runs in response. When it fails, the list has to be
  // set back to the old row, or it would mark one glass while the controls show another.
  g.List1->setCurrentRow(1);
  EXPECT_EQ(g.CurrentGlass, 1);
  EXPECT_EQ(g.List1->currentRow(), 0);
  EXPECT_EQ(g.Combo1->currentText(), "3");
  // OK refuses as well and writes nothing.
  expectMessage("t77");
  g.Command3_Click();
  EXPECT_TRUE(Glass_types::IsLoaded());
  EXPECT_EQ(readRaw(project() / "Glasstp.INP"), library({kFloat, kFresnel}));
}

TEST(GlassTypesValueTest, CharacterTest) {
  struct Case {
    int flag;
    const char* text;
    bool ok;
  };
  // Only the characters are judged, not the number: "-.-" passes, while a lone sign or separator
  // does not. An upper-case "E" is accepted and a lower-case one is not, and a trailing blank is
  // refused, so callers have to trim first.
  const Case cases[] = {{2, "84", true},   {2, "8.5", true},  {2, "8,5", false}, {1, "8,5", true}, {1, "8.5", false},
                        {2, "", false},    {2, ".", false},   {1, ",", false},   {2, "-", false},  {2, "+", false},
                        {2, "1E2", true},  {2, "1e2", false}, {2, "-.-", true},  {2, "8 ", false}, {2, "+5", true}};
  // This test has no fixture to reset the setting. The loop uses EXPECT and not ASSERT, so a
  // failing case cannot skip the line that restores it.
  const int saved = TORVE1::DecimalFlag;
  for (const Case& c : cases) {
    TORVE1::DecimalFlag = c.flag;
    EXPECT_EQ(Glass_types::ValueOkGlass(c.text), c.ok) << c.flag << " '" << c.text << "'";
    EXPECT_EQ(AddAngle::ValueOkAng(c.text), c.ok) << c.flag << " '" << c.text << "'";
  }
  TORVE1::DecimalFlag = saved;
}

// ---- Adding glasses -------------------------------------------------------------

TEST_F(GlassTypesTest, AddingToAnEmptyLibraryAndOk) {
  // A case listed in CASES.LIB with its own THERMAL.INP lets the end of the test see what OK does
  // to the cases of the project.
  fs::create_directories(project() / "case1");
  writeRaw(project() / "CASES.LIB", "case1 - first\r\n");
  writeRaw(project() / "case1/THERMAL.INP", "------\r\n");
  Glass_types& g = Glass_types::Load();
  EXPECT_EQ(g.List1->count(), 0);
  EXPECT_EQ(g.CurrentGlass, 0);
  EXPECT_EQ(g.Combo1->currentText(), "3");
  g.Command2_Click();  // nothing to delete, nothing shown

  // Scripted answers must be set up before the click, because the click returns only after its
  // modal box has closed.
  typeName(QString(), true);  // Cancel adds nothing
  g.Command1_Click();
  EXPECT_EQ(g.List1->count(), 0);

  typeName(QStringLiteral("  Low e 4 "));
  g.Command1_Click();
  ASSERT_EQ(g.List1->count(), 1);
  // Outer blanks are dropped and inner ones become underscores, so "  Low e 4 " is stored as
  // "Low_e_4".
  EXPECT_EQ(g.List1->item(0)->text(), "Low_e_4");
  EXPECT_EQ(TORVE2::GlassCount, 1);
  EXPECT_EQ(g.CurrentGlass, 1);
  // A new glass starts with both emissivities filled in at 83.7, but with empty optical values. It
  // cannot be saved until those are typed.
  EXPECT_EQ(g.Text1->text(), "83.7");
  EXPECT_EQ(g.Text2->text(), "83.7");
  EXPECT_TRUE(g.Text5->isVisibleTo(&g));
  EXPECT_FALSE(g.Combo1->isEnabled());

  // The new glass still lacks its optical values.
  expectMessage("t77 t372");
  g.Command3_Click();
  ASSERT_TRUE(Glass_types::IsLoaded());
  g.Text3->setText("84");
  g.Text4->setText("8");
  g.Text5->setText("8");
  g.Command3_Click();
  EXPECT_FALSE(Glass_types::IsLoaded());
  EXPECT_EQ(readRaw(project() / "Glasstp.INP"),
            "Low_e_4\t83.7\t83.7\t3\t84\t8\t8\t0\t\r\n" + std::string(12, '\t') + "\r\n" + std::string(12, '\t') +
                "\r\n" + std::string(12, '\t') + "\r\n");
  // OK replaced the six dashes at the start of the case's file with "XXXXXX", leaving the length
  // and the line end as they were.
  EXPECT_EQ(readRaw(project() / "case1/THERMAL.INP"), "XXXXXX\r\n");
}

TEST_F(GlassTypesTest, NamesThatWouldBreakTheLibrariesAreRefused) {
  writeLibrary({kFloat});
  Glass_types& g = Glass_types::Load();
  // One name for each kind refused: an exclamation mark, an apostrophe, double quotes, a tab,
  // which separates the fields of the library, and a character that Windows-1252 does not have.
  for (const QString& bad : {QStringLiteral("Float!4"), QStringLiteral("Tom's"), QStringLiteral("Say\"so\""),
                             QStringLiteral("Tab\there"), QStringLiteral("Glas\u4e00")}) {
    typeName(bad);
    expectMessage(QStringLiteral("cannot be used"));
    g.Command1_Click();
    EXPECT_EQ(g.List1->count(), 1) << bad.toStdString();
    EXPECT_EQ(TORVE2::GlassCount, 1);
    EXPECT_TRUE(lastPrompt().contains(bad)) << lastPrompt().toStdString();
  }
}

TEST_F(GlassTypesTest, ANameAGlassAlreadyHasIsRefusedNamingIt) {
  writeLibrary({kFloat, kFresnel});
  Glass_types& g = Glass_types::Load();
  // The comparison is made after blanks are trimmed and replaced, and without regard to case. "
  // Float 4 " and "FLOAT_4" therefore both meet the existing Float_4.
  for (const QString& twin : {QStringLiteral("Float_4"), QStringLiteral(" Float 4 "), QStringLiteral("Fresnel_6"), QStringLiteral("FLOAT_4")}) {
    typeName(twin);
    expectMessage(QStringLiteral("There is already a glass named"));
    g.Command1_Click();
    EXPECT_EQ(g.List1->count(), 2) << twin.toStdString();
    EXPECT_EQ(TORVE2::GlassCount, 2);
    // The prompt quotes the name as typed after this clean-up, not the one in the library: for
    // "FLOAT_4" it shows the capitals.
    EXPECT_TRUE(lastPrompt().contains(QStringLiteral("\"%1\"").arg(twin.trimmed().replace(' ', '_'))))
        << lastPrompt().toStdString();
    EXPECT_EQ(script().shown().back().title, "t11");
  }
  // A name that differs by a character is added; one that differs only in
  // case is the same glass to the engines (FLOAT_4 above).
  typeName(QStringLiteral("Float_5"));
  g.Command1_Click();
  EXPECT_EQ(TORVE2::GlassCount, 3);
}

TEST_F(GlassTypesTest, TheLibraryHoldsEightyEntriesCountingSwitchableGlassesTwice) {
  std::vector<GlassRecord> glasses;
  for (int i = 1; i <= 79; ++i) glasses.push_back(makeGlass("G" + std::to_string(i)));
  // 79 glasses with one switchable among them count as 78 + 2 = 80 entries, so the library is full
  // although the list shows 79 rows.
  glasses[10].dataType = "5";
  writeLibrary(glasses);
  {
    Glass_types& g = Glass_types::Load();
    expectMessage();
    // The limit is tested before a name is asked for, so only a message is scripted here and no
    // name box.
    g.Command1_Click();
    EXPECT_EQ(lastPrompt().toStdString(), "t68 = 80");
    EXPECT_EQ(script().shown().back().style, Dialogs::vbOKOnly);
    EXPECT_EQ(g.List1->count(), 79);
    // The file is read when the dialog loads. Without this, the second Load would go on with the
    // old glasses and not see the rewritten library.
    Glass_types::Unload();
  }
  glasses[10].dataType = "3";
  writeLibrary(glasses);
  Glass_types& g = Glass_types::Load();
  typeName(QStringLiteral("Last"));
  g.Command1_Click();
  // With the type back at "3" the 79 glasses count once each, which leaves room for exactly one
  // more.
  EXPECT_EQ(TORVE2::GlassCount, 80);
  EXPECT_EQ(g.List1->item(79)->text(), "Last");
}

// ---- Deleting glasses -----------------------------------------------------------

TEST_F(GlassTypesTest, AGlassThatAWindowTypeUsesIsNotDeleted) {
  writeLibrary({kFloat, kFresnel});
  // Fresnel_6 is only the second pane of this window type, so the look-up has to go through all
  // panes and not just the first.
  writeRaw(project() / "Wndtp.LIB", windowType(1, "Double", "Float_4", "Fresnel_6"));
  // These calls are static and come before the dialog is loaded, so the answer depends on the
  // window types on disk and not on a glass being shown.
  EXPECT_FALSE(Glass_types::DeleteOKGlass("Fresnel_6", 1));
  EXPECT_FALSE(Glass_types::DeleteOKGlass("fresnel_6", 1));  // the engines find it in either case
  EXPECT_TRUE(Glass_types::DeleteOKGlass("Fresnel_8", 1));
  Glass_types& g = Glass_types::Load();
  g.List1->setCurrentRow(1);
  expectMessage();
  g.Command2_Click();
  EXPECT_EQ(lastPrompt().toStdString(), "t81");
  EXPECT_EQ(script().shown().back().title, "t82");
  EXPECT_EQ(g.List1->count(), 2);
  EXPECT_EQ(TORVE2::GlassCount, 2);
}

TEST_F(GlassTypesTest, DeletingASpectralGlassIsUndoneByCancel) {
  const GlassRecord spectral = makeGlass("Spec_6", "4", "84", "3", "80", "7", "7", "1");
  writeLibrary({kFloat, spectral, kFresnel});
  fs::create_directories(project() / "SpectralData");
  // Six header lines come before the data. The first number of the seventh line gives the kind:
  // 1.7 is cut down to 1.
  const std::string file = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n 1.7 0.8 0.07 0.07\r\n";
  writeRaw(project() / "SpectralData/Spec_6_4.dat", file);

  Glass_types& g = Glass_types::Load();
  g.List1->setCurrentRow(1);
  EXPECT_EQ(g.KindFlag, 1);
  EXPECT_EQ(g.SpcBel->text(), "t428, t427");
  // The values of a spectral glass follow from its data file, so the boxes are locked while it is
  // shown.
  EXPECT_TRUE(g.Text1->isReadOnly());
  EXPECT_TRUE(g.Text3->isReadOnly());
  expectMessage();
  g.Command2_Click();
  EXPECT_EQ(lastPrompt().toStdString(), "t431 : Spec_6_4.dat");
  EXPECT_EQ(script().shown().back().style, Dialogs::vbInformation) << "the deletion asked for is done";
  // The data file leaves SpectralData at once, not only on OK. Cancel therefore has to bring back
  // the file as well as the library row.
  EXPECT_FALSE(fs::exists(project() / "SpectralData/Spec_6_4.dat"));
  ASSERT_EQ(g.List1->count(), 2);
  EXPECT_EQ(g.List1->item(1)->text(), "Fresnel_6");
  // The glasses behind the deleted one move up by one, so list row 1 and table row 2 again mean
  // the same glass.
  EXPECT_EQ(TORVE2::GlassTable.at(2, 1), "Fresnel_6");
  EXPECT_EQ(TORVE2::GlassTable.at(3, 1), "");  // the row left free is empty
  // The fixed-value glass shown next can be edited again.
  EXPECT_FALSE(g.Text1->isReadOnly());

  g.Command8_Click();
  EXPECT_FALSE(Glass_types::IsLoaded());
  EXPECT_EQ(readRaw(project() / "SpectralData/Spec_6_4.dat"), file);
  // Nothing called CSpectralData may stay behind in the project after Cancel.
  EXPECT_FALSE(fs::exists(project() / "CSpectralData"));
  EXPECT_EQ(readRaw(project() / "Glasstp.INP"), library({kFloat, spectral, kFresnel}));
}

// A glass name from the library is a file name in SpectralData: deleting a
// spectral glass whose name climbs out of it leaves the file it names alone.
TEST_F(GlassTypesTest, DeletingASpectralGlassNamedOutsideItsFolderRemovesNoFile) {
  // Joined to SpectralData, this name leads to outside/Spec_6_4.dat in the project folder. That
  // file is really created below, so a plain join would find it and the test would notice.
  const GlassRecord spectral = makeGlass("../outside/Spec_6", "4", "84", "3", "80", "7", "7", "1");
  writeLibrary({kFloat, spectral, kFresnel});
  fs::create_directories(project() / "SpectralData");
  const std::string file = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n 1.7 0.8 0.07 0.07\r\n";
  fs::create_directories(project() / "outside");
  writeRaw(project() / "outside/Spec_6_4.dat", file);

  Glass_types& g = Glass_types::Load();
  g.List1->setCurrentRow(1);
  // The file starts its data with 1.7, which would give 1 as in the test above. The 0 shows that
  // it was not opened.
  EXPECT_EQ(g.KindFlag, 0) << "the file outside is not read";
  g.Command2_Click();
  ASSERT_EQ(g.List1->count(), 2);
  EXPECT_EQ(readRaw(project() / "outside/Spec_6_4.dat"), file);
}

TEST_F(GlassTypesTest, DeletingASwitchableGlassIsUndoneByCancelAndKeptByOk) {
  const GlassRecord smart = makeGlass("Smart_8", "5", "84", "84", "40", "20", "6", "0");
  writeLibrary({kFloat, smart});
  // The deleted record stands second, after another glass. Comparing the whole file shows that
  // exactly its five lines go and the first record stays byte for byte.
  const std::string states = smartRecord("Other", 5) + smartRecord("Smart_8", 20);
  writeRaw(project() / "SmartWState.dat", states);

  // Cancel has to come first. It restores both files, so the second pass starts from the same
  // state; after OK there would be no Smart_8 left to select.
  for (const bool ok : {false, true}) {
    Glass_types& g = Glass_types::Load();
    g.List1->setCurrentRow(1);
    EXPECT_EQ(g.SpcBel->text(), "t428, t430");
    expectMessage();
    g.Command2_Click();
    EXPECT_EQ(lastPrompt().toStdString(), "t432 : Smart_8");
    // The entry is gone at once.
    EXPECT_EQ(readRaw(project() / "SmartWState.dat"), smartRecord("Other", 5));
    EXPECT_EQ(g.List1->count(), 1);
    if (ok)
      g.Command3_Click();
    else
      g.Command8_Click();
    EXPECT_FALSE(Glass_types::IsLoaded());
    if (!ok) {
      EXPECT_EQ(readRaw(project() / "SmartWState.dat"), states);
      EXPECT_EQ(readRaw(project() / "Glasstp.INP"), library({kFloat, smart}));
    } else {
      EXPECT_EQ(readRaw(project() / "SmartWState.dat"), smartRecord("Other", 5));
      EXPECT_EQ(readRaw(project() / "Glasstp.INP"), library({kFloat}));
    }
    // Lists the whole project folder, so a backup or temporary file left by either way of closing
    // would show up here.
    EXPECT_EQ(testenv::namesIn(project()), (std::vector<std::string>{"Glasstp.INP", "SmartWState.dat"}));
  }
}

TEST_F(GlassTypesTest, KindFlagsOfSpectralAndSwitchableGlasses) {
  fs::create_directories(project() / "SpectralData");
  writeRaw(project() / "SpectralData/A_4.dat", "1\n2\n3\n4\n5\n6\n0 0.8 0.07 0.07\n");
  // The number may have blanks before it and is cut down, not rounded: 2.9 gives 2.
  writeRaw(project() / "SpectralData/B_4.dat", "1\n2\n3\n4\n5\n6\n  2.9\n");
  writeRaw(project() / "SpectralData/Short_4.dat", "1\n2\n3\n");
  // The file has a lower-case name while the calls below ask for SmartWState.dat, so it must be
  // found regardless of case, also where the file system tells them apart.
  writeRaw(project() / "smartwstate.dat",
           smartRecord("Low", 10) + smartRecord("High", 11) + "Back\r\nx\r\n2\r\n1\t2\t3\t10.9\r\n1\t2\t3\t4\r\n");
  writeLibrary({kFloat});
  Glass_types& g = Glass_types::Load();
  EXPECT_EQ(g.ReadSpectralHeader("A"), 0);
  EXPECT_EQ(g.ReadSpectralHeader("B"), 2);
  // Both a file that ends before its seventh line and a file that is not there give no value,
  // which stays distinct from kind 0.
  EXPECT_EQ(g.ReadSpectralHeader("Short"), std::nullopt);
  EXPECT_EQ(g.ReadSpectralHeader("Missing"), std::nullopt);
  // The limit itself still counts as uncoated: 10 gives 0 and 11 gives 1. The 10.9 in the last
  // column of "Back" gives 0 as well.
  EXPECT_EQ(g.ReadSmartGlassKind("Low", "SmartWState.dat"), 0);
  EXPECT_EQ(g.ReadSmartGlassKind(" High ", "SmartWState.dat"), 1);
  EXPECT_EQ(g.ReadSmartGlassKind("Back", "SmartWState.dat"), 0);
  EXPECT_EQ(g.ReadSmartGlassKind("None", "SmartWState.dat"), std::nullopt);

  // The fixed-value rule while typing: a reflectance above 10 means coated.
  EXPECT_EQ(g.SpcBel->text(), "t429");
  g.Text4->setText("11");
  g.Text4_Change();
  EXPECT_EQ(g.SpcBel->text(), "t428");
  g.Text4->setText("8");
  g.Text4_Change();
  EXPECT_EQ(g.SpcBel->text(), "t429");
}

// ---- Angle rows -------------------------------------------------------------------

TEST_F(GlassTypesTest, AngleRowsAreAddedInsertedEditedAndDeleted) {
  writeLibrary({kAngular});
  Glass_types& g = Glass_types::Load();
  ASSERT_EQ(g.AngleRowCount, 3);

  typeAngleRow("t83", "10", "45", "45");
  g.Command4_Click();
  EXPECT_EQ(g.AngleRowCount, 4);
  EXPECT_EQ(column(g, 0), (std::vector<std::string>{" 0", " 30", " 60", " 90"}));
  // The new row goes to the end whatever its values are. Neither this dialog nor the button asks
  // for 0/100/100 in the last row; that is left to the check of the whole glass.
  EXPECT_EQ(column(g, 1), (std::vector<std::string>{"80", "60", "0", "10"}));

  g.MarkAngleRow(2);
  typeAngleRow("t90", "70", "15", "15");
  g.Command5_Click();
  EXPECT_EQ(g.AngleRowCount, 5);
  // The row goes in before the marked one: 70 takes row 2 and the 60 that was there moves to row
  // 3, with its reflectances.
  EXPECT_EQ(column(g, 1), (std::vector<std::string>{"80", "70", "60", "0", "10"}));
  EXPECT_EQ(column(g, 2), (std::vector<std::string>{"8", "15", "20", "100", "45"}));

  // Editing changes the current row only.
  g.MarkAngleRow(4);
  script().onModal(QStringLiteral("AddAngle"), [](QDialog& form) {
    auto& a = dynamic_cast<AddAngle&>(form);
    EXPECT_EQ(a.windowTitle(), "t92");
    EXPECT_EQ(a.transm->text(), "0");
    EXPECT_EQ(a.Absf->text(), "100");
    // The sum 1 + 99 = 100 is accepted here, unlike for a fixed-value glass, whose sums must stay
    // below 100.
    a.transm->setText("1");
    a.Absf->setText("99");
    a.Absb->setText("99");
    a.OK_Click();
  });
  g.Command7_Click();
  EXPECT_EQ(g.AngleRowCount, 5);
  EXPECT_EQ(column(g, 1), (std::vector<std::string>{"80", "70", "60", "1", "10"}));

  // Cancel leaves the grid as it was.
  script().onModal(QStringLiteral("AddAngle"), [](QDialog& form) {
    auto& a = dynamic_cast<AddAngle&>(form);
    a.transm->setText("5");
    a.Command2_Click();
  });
  g.Command4_Click();
  EXPECT_EQ(g.AngleRowCount, 5);
  EXPECT_EQ(column(g, 1), (std::vector<std::string>{"80", "70", "60", "1", "10"}));

  // Deleting a middle row moves the later ones up.
  g.MarkAngleRow(2);
  g.Command6_Click();
  EXPECT_EQ(column(g, 1), (std::vector<std::string>{"80", "60", "1", "10"}));
  // The angles are worked out anew from the count after every change: four rows again give steps
  // of 90 / 3 = 30.
  EXPECT_EQ(column(g, 0), (std::vector<std::string>{" 0", " 30", " 60", " 90"}));

  // The rows reach the table when the glass is stored.
  g.Menu_Save();
  // Field 8 holds the row count. The next two checks read block 1, the transmittances, at position
  // 3 and at position 5, which lies behind the last row and must be empty.
  EXPECT_EQ(TORVE2::GlassTable.at(1, 8), "4");
  EXPECT_EQ(TORVE2::GlassTable.at(1, TORVE2::GlassSlotField(1, 3)), "1");
  EXPECT_EQ(TORVE2::GlassTable.at(1, TORVE2::GlassSlotField(1, 5)), "");
}

TEST_F(GlassTypesTest, AngleGridLimits) {
  GlassRecord one = kAngular;
  one.angles = {{{"80", "8", "8"}}};
  one.field8 = "1";
  writeLibrary({one});
  Glass_types& g = Glass_types::Load();
  EXPECT_EQ(column(g, 0), (std::vector<std::string>{"??"}));

  // Inserting below the last filled row moves nothing but counts a row.
  g.MarkAngleRow(3);
  typeAngleRow("t90", "0", "100", "100");
  g.Command5_Click();
  // The count grows by one although the text went into row 3, so row 2 now counts as a row and is
  // empty.
  EXPECT_EQ(g.AngleRowCount, 2);
  EXPECT_EQ(g.Grid1->TextMatrix(3, 1), "0");
  EXPECT_EQ(g.Grid1->TextMatrix(2, 1), "");

  // Starting from 2 rows this adds nine, each accepted because zeros are within the limits of a
  // single row.
  while (g.AngleRowCount < 11) {
    typeAngleRow("t83", "0", "0", "0");
    g.Command4_Click();
  }
  expectMessage();
  g.Command4_Click();
  // Eleven rows is the limit, although a block in the file has twelve positions. The message takes
  // the place of the angle dialog, so no row is scripted.
  EXPECT_EQ(lastPrompt().toStdString(), "t86 = 11");
  EXPECT_EQ(script().shown().back().title, "t87");
  expectMessage();
  g.Command5_Click();
  EXPECT_EQ(script().shown().back().title, "t91");
  EXPECT_EQ(g.AngleRowCount, 11);

  // Deleting every row, then once more, which does nothing.
  for (int i = 0; i < 12; ++i) {
    // Twelve passes over eleven rows: the last one finds a count of 0 and must not take it below
    // that.
    g.MarkAngleRow(1);
    g.Command6_Click();
  }
  EXPECT_EQ(g.AngleRowCount, 0);
  // All four columns of row 1 are empty, the angle included.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(g.Grid1->TextMatrix(1, c), "");
}

TEST_F(GlassTypesTest, AngleRowCheck) {
  struct Case {
    int flag;
    const char* t;
    const char* f;
    const char* b;
    const char* message;  // "" when accepted
  };
  // Limits are included, and sums must lie within 0 to 100 as well: -5 + 0 is refused on both
  // sides. In 10/101/-1 only the front sum, 111, is reported, since 10 - 1 = 9 is in range. Text
  // that is no number gives its own line and no sums.
  const Case cases[] = {
      {2, "0", "100", "100", ""},
      {2, "1E2", "0", "0", ""},
      {1, "50,5", "10", "10", ""},
      {2, "50", "60", "0", "t77+t88 t69 (0 - 100)\r"},
      {2, "50", "0", "60", "t77+t89 t69 (0 - 100)\r"},
      {2, "", "0", "0", "t77 t69 (0 - 100)\r"},
      {2, "-", "0", "0", "t77 t69 (0 - 100)\r"},
      {2, "-5", "0", "0", "t77 t69 (0 - 100)\rt77+t88 t69 (0 - 100)\rt77+t89 t69 (0 - 100)\r"},
      {1, "50.5", "10", "10", "t77 t69 (0 - 100)\r"},
      {2, "10", "101", "-1", "t88 t69 (0 - 100)\rt89 t69 (0 - 100)\rt77+t88 t69 (0 - 100)\r"},
      {2, "1E400", "0", "0", "t77 t69 (0 - 100)\r"},  // one line, no sums
  };
  writeLibrary({kAngular});
  Glass_types& g = Glass_types::Load();
  for (const Case& c : cases) {
    TORVE1::DecimalFlag = c.flag;
    AddAngle& a = AddAngle::Load();
    // The dialog is loaded directly and not through a button of Glass_types, so the mode that
    // decides what OK does with the row has to be set here.
    a.Mode = AddAngle::RowMode::Add;
    a.transm->setText(c.t);
    a.Absf->setText(c.f);
    a.Absb->setText(c.b);
    const bool pass = std::string(c.message).empty();
    if (!pass) expectMessage();
    a.OK_Click();
    // An accepted row closes the dialog; a refused one keeps it open with its text, so that it can
    // be corrected.
    EXPECT_EQ(AddAngle::IsLoaded(), !pass) << c.t << " " << c.f << " " << c.b;
    if (pass) {
      // The grid keeps the text as typed, so "50,5" still has its comma. The point comes only when
      // the glass is stored.
      EXPECT_EQ(g.Grid1->TextMatrix(g.AngleRowCount, 1).toStdString(), std::string(c.t));
    } else {
      EXPECT_EQ(lastPrompt().toStdString(), c.message);
      EXPECT_EQ(script().shown().back().title, "t80");
      // A refused dialog is still loaded, so it is closed here to let the next case begin with a
      // new one.
      AddAngle::Unload();
    }
  }
  // Three rows from the library and three accepted cases; the refused ones must not have added
  // any.
  EXPECT_EQ(g.AngleRowCount, 6);
}

}  // namespace
