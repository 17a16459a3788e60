// The gas library form Gases and its dialog Addgas, driven as the user would.
#include "layout_check.h"
#include "model/gases.h"

#include "foundation/dialogs.h"
#include "foundation/flexgrid.h"
#include "foundation/glazinglibs.h"
#include "glazing_dialog_fixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "foundation/twips.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testenv::readLines;
using testenv::readRaw;
using testenv::writeRaw;

namespace {

// One line of Gastp.INP as the form writes it.
std::string gasLine(const std::string& name, const std::string& k = "0.016349") {
  // Nine fields, each followed by a tab, the last one too, then CR LF. Tests compare whole files
  // against this, so the digits must stay in the form the program writes back.
  return name + "\t" + k + "\t5.149e-5\t2.1e-5\t6.451e-8\t1.7801\t-0.0060722\t0.67037\t-4.8777e-5\t\r\n";
}

// Names run from Gas1 to Gas<count>, which lets the row tests tell by name which gas moved. The
// file has no heading line, and a count of 0 gives an empty text.
std::string gasFile(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += gasLine("Gas" + std::to_string(i));
  return text;
}

// A two-pane window type whose gap is filled with `gas`.
std::string windowTypeUsing(const std::string& gas) {
  // The gas is the seventh field. Nine fields are filled here, and the loop adds twelve empty
  // ones, which makes 21 fields with a tab after each.
  std::string line = "1\tDouble\t2\tFloat\tNo\t12\t" + gas + "\tFloat\tNo\t";
  for (int field = 8; field < 20; ++field) line += "\t";
  return line + "\r\n";
}

}  // namespace

class GasesTest : public GlazingDialogTest {
 protected:
  // The dialog goes before the form it opens over, and both go before the base fixture's own
  // teardown.
  void TearDown() override {
    Addgas::Unload();
    Gases::Unload();
    GlazingDialogTest::TearDown();
  }
  // The library must be on disk before Load, which reads it into the grid. The reference is good
  // only until the form is unloaded, which OK and Cancel also do.
  Gases& open(const std::string& file) {
    writeRaw(project() / "Gastp.INP", file);
    return Gases::Load();
  }
  // Row 0 holds the headings, so gas n stands in row n. The form must be loaded.
  QString cell(int row, int col) { return Gases::Loaded()->Grid1->TextMatrix(row, col); }
  // The next Addgas show fills the nine boxes and presses OK.
  void answerDialog(const std::array<QString, 9>& values) {
    // The callback runs later, inside the button click that shows the dialog. It therefore copies
    // the values, as the caller's temporary array is gone by then.
    script().onModal(QStringLiteral("Addgas"), [values](QDialog&) {
      Addgas& d = *Addgas::Loaded();
      const auto boxes = d.Boxes();
      for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(values[i]);
      d.OK_Click();
    });
  }
  // The order is that of the boxes: name, then conductivity, viscosity, density and Prandtl
  // number, each followed by its derivative. All values are positive, so the dialog's check passes
  // unless a caller puts in something else.
  static std::array<QString, 9> gas(const QString& name, const QString& k = QStringLiteral("0.02")) {
    return {name, k, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
  }
};

TEST_F(GasesTest, CommaLocaleShowsCommasAndOkWritesPointsWithATabAfterEveryField) {
  // Set before the form is opened, since the cells are converted from points to commas while
  // loading.
  useCommaLocale();
  Gases& g = open(gasLine("Argon") + gasLine("Krypton", "0.0086635"));
  EXPECT_EQ(g.GasRows(), 2);
  EXPECT_EQ(cell(0, 0), t(93));
  EXPECT_EQ(cell(0, 2), QString::fromUtf8("dC/dT\nW/(m·K²)"));
  EXPECT_EQ(cell(1, 1), QStringLiteral("0,016349"));
  EXPECT_EQ(cell(1, 8), QStringLiteral("-4,8777e-5"));
  EXPECT_EQ(cell(2, 0), QStringLiteral("Krypton"));

  // Edit Krypton's conductivity typed with a comma; the name gets a comma too.
  g.Grid1->setRow(2);
  // Queued before the edit button is pressed, because that click returns only once the dialog is
  // finished. The box already shows the comma form of the value taken from the selected row.
  script().onModal(QStringLiteral("Addgas"), [](QDialog& form) {
    Addgas& d = *Addgas::Loaded();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("t92"));
    EXPECT_EQ(d.k->text(), QStringLiteral("0,0086635"));
    d.namegas->setText(QStringLiteral("Kr,90"));
    d.k->setText(QStringLiteral("0,0095"));
    d.OK_Click();
  });
  g.Command5_Click();
  EXPECT_EQ(cell(2, 1), QStringLiteral("0,0095"));
  // OK turns commas back into points, writes the library, refreshes the gas table in memory, marks
  // THERMAL.INP and unloads the form, so g must not be used after this line.
  g.Command1_Click();

  EXPECT_FALSE(Gases::IsLoaded());
  // The conversion covers names as well: "Kr,90" is stored as "Kr.90". Argon's line, which nobody
  // edited, must come back byte for byte.
  EXPECT_EQ(readRaw(project() / "Gastp.INP"),
            gasLine("Argon") + gasLine("Kr.90", "0.0095"));
  EXPECT_EQ(TORVE2::GasCount, 2);
  // This table counts columns from 1, so the name is in column 1 here but in column 0 of the grid.
  EXPECT_EQ(TORVE2::GasTable.at(2, 1), "Kr.90");
  EXPECT_EQ(readRaw(caseDir() / "THERMAL.INP"), "XXXXXX\r\n");
}

TEST_F(GasesTest, TheLimitOfTenGasesStopsAddAndInsertUntilOneIsDeleted) {
  Gases& g = open(gasFile(10));
  // Add and insert refuse with the same text but with different box styles and titles, which the
  // checks below tell apart. No dialog is scripted, as the limit is tested before one opens.
  script().answerMessage(Dialogs::vbOK, t(98) + QStringLiteral(" =  10"));
  g.Command4_Click();
  script().answerMessage(Dialogs::vbOK, t(98) + QStringLiteral(" =  10"));
  g.Command7_Click();
  // An assertion that stops the test, because the next lines index into the list.
  ASSERT_EQ(script().shown().size(), 2u);
  EXPECT_EQ(script().shown()[0].style, Dialogs::vbOKOnly);
  EXPECT_EQ(script().shown()[0].title, Dialogs::kProgramTitle);
  EXPECT_EQ(script().shown()[1].style, Dialogs::vbExclamation);
  EXPECT_EQ(script().shown()[1].title, t(99));
  EXPECT_EQ(g.GasRows(), 10);

  // Removing the last row makes room for one gas, and the add that follows fills row 10 again.
  g.Grid1->setRow(10);
  g.Command6_Click();
  EXPECT_EQ(g.GasRows(), 9);
  answerDialog(gas(QStringLiteral("Xenon")));
  g.Command4_Click();
  EXPECT_EQ(g.GasRows(), 10);
  EXPECT_EQ(cell(10, 0), QStringLiteral("Xenon"));
}

TEST_F(GasesTest, InsertAndDeleteMoveTheRowsBelow) {
  Gases& g = open(gasFile(5));
  // The new gas takes the selected row 3, and Gas3 to Gas5 move down to rows 4 to 6.
  g.Grid1->setRow(3);
  answerDialog(gas(QStringLiteral("New")));
  g.Command7_Click();
  const std::vector<QString> afterInsert = {"Gas1", "Gas2", "New", "Gas3", "Gas4", "Gas5"};
  ASSERT_EQ(g.GasRows(), 6);
  // Rows count from 1 below the headings and the vector from 0, hence r - 1.
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(cell(r, 0), afterInsert[static_cast<std::size_t>(r - 1)]) << r;

  // Insert on a row after the last gas appends.
  g.Grid1->setRow(9);
  answerDialog(gas(QStringLiteral("Last")));
  g.Command7_Click();
  // Row 9 was selected with six gases present. The new one goes to row 7, directly behind the
  // last, so no empty rows arise in between.
  EXPECT_EQ(cell(7, 0), QStringLiteral("Last"));

  g.Grid1->setRow(2);
  g.Command6_Click();
  const std::vector<QString> afterDelete = {"Gas1", "New", "Gas3", "Gas4", "Gas5", "Last"};
  ASSERT_EQ(g.GasRows(), 6);
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(cell(r, 0), afterDelete[static_cast<std::size_t>(r - 1)]) << r;
  // Deleting row 2 of seven moves the rows below up by one. Row 7 must then be blank in every
  // column, or the last gas would be left standing twice.
  for (int c = 0; c < Gases::ColumnCount; ++c) EXPECT_TRUE(cell(7, c).isEmpty()) << c;

  // Edit and delete do nothing on a row without a gas.
  g.Grid1->setRow(8);
  g.Command5_Click();
  g.Command6_Click();
  EXPECT_EQ(g.GasRows(), 6);
}

TEST_F(GasesTest, AGasThatAWindowTypeNamesIsNotDeleted) {
  struct Case {
    const char* typeGas;
    const char* gridName;
    bool comma;
    bool refused;
  };
  // Upper and lower case do not matter in the comparison. In a comma locale the cell reads "Ar,Kr"
  // and has to be turned back into "Ar.Kr" before it can match the window type.
  const Case cases[] = {
      {"Argon", "Argon", false, true},
      {"argon", "Argon", false, true},   // compared as the engines compare names
      {"Ar.Kr", "Ar.Kr", true, true},    // shown as Ar,Kr in a comma locale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeGas);
    if (c.comma) useCommaLocale();
    // Written before the form opens, so that the window type exists when the delete button looks
    // for users of the gas.
    writeRaw(project() / "Wndtp.LIB", windowTypeUsing(c.typeGas));
    Gases& g = open(gasLine(c.gridName) + gasLine("Air"));
    g.Grid1->setRow(1);
    if (c.refused) script().answerMessage(Dialogs::vbOK, t(103));
    g.Command6_Click();
    EXPECT_EQ(g.GasRows(), c.refused ? 2 : 1);
    if (c.refused) {
      EXPECT_EQ(script().shown().back().title, t(104));
    }
    // The form is dropped and really destroyed before the locale changes, so the next case builds
    // its grid under its own locale.
    Gases::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    usePointLocale();
  }
}

TEST_F(GasesTest, RenamingAGasThatAWindowTypeUsesIsRefused) {
  writeRaw(project() / "Wndtp.LIB", windowTypeUsing("Argon"));
  Gases& g = open(gasLine("Argon") + gasLine("Air"));
  // Selects a row and runs one edit of its name. Two things are queued: the dialog's callback, and
  // for a refusal the answer to the message that OK raises while that callback is still running.
  const auto rename = [&](int row, const QString& name, bool refused) {
    g.Grid1->setRow(row);
    script().onModal(QStringLiteral("Addgas"), [name](QDialog&) {
      Addgas::Loaded()->namegas->setText(name);
      Addgas::Loaded()->OK_Click();
      if (Addgas::IsLoaded()) Addgas::Loaded()->Command2_Click();  // refused: the user cancels
    });
    // The expected text begins in mid-sentence, so it is only a part of the whole prompt.
    if (refused) script().answerMessage(Dialogs::vbOK, QStringLiteral("cannot be renamed. Keep the name Argon."));
    g.Command5_Click();
  };
  rename(1, QStringLiteral("Argon2"), true);
  EXPECT_EQ(cell(1, 0), QStringLiteral("Argon"));

  rename(2, QStringLiteral("Air2"), false);  // not used: renamed
  EXPECT_EQ(cell(2, 0), QStringLiteral("Air2"));
  rename(1, QStringLiteral("Argon"), false);  // the same name: no question
  // The list of shown boxes can hold other kinds too, so only messages are counted. Just the first
  // of the three renames may have raised one.
  int messages = 0;
  for (const auto& box : script().shown()) messages += box.kind == Dialogs::BoxKind::Message;
  EXPECT_EQ(messages, 1);
}

TEST_F(GasesTest, TheCheckListsEveryFailingFieldInOneMessage) {
  struct Case {
    const char* what;
    QString name, k, dp;
    bool comma;
    QString message;  // empty: passes
  };
  // The prompt has one line per failing box, in box order, each ended by "\r". In the second case
  // the blank name gives t100, "1,2,3" gives "C t101" and "--1" gives "dP/dT t101"; the good
  // values between them add nothing.
  const Case cases[] = {
      {"all good", "Argon", "0.02", "-1.5e-3", false, {}},
      {"empty name, 1,2,3 and --1", "  ", "1,2,3", "--1", false, "t100\rC t101\rdP/dT t101\r"},
      {"empty value", "Argon", "", "7", false, "C t101\r"},
      {"point in a comma locale", "Argon", "0.02", "7", true, "C t101\r"},
      {"comma in a comma locale", "Argon", "0,02", "7", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.comma) useCommaLocale();
    else usePointLocale();
    // The check is called directly on a dialog that is loaded but never shown, so neither the grid
    // nor a modal run takes part. The locale has to be set by now.
    Addgas& d = Addgas::Load();
    auto v = gas(c.name, c.k);
    // Index 8 is the last box, the derivative of the Prandtl number.
    v[8] = c.dp;
    const auto boxes = d.Boxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(v[i]);
    if (!c.message.isEmpty()) script().answerMessage(Dialogs::vbOK);
    EXPECT_EQ(d.CheckInput(), c.message.isEmpty());
    if (!c.message.isEmpty()) {
      EXPECT_EQ(script().shown().back().prompt, c.message);
      EXPECT_EQ(script().shown().back().title, t(102));
    }
    Addgas::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(GasesTest, NamesThatWouldSplitALibraryTokenAreRefused) {
  // Blank, tab, exclamation mark, both kinds of quote and slash are refused one at a time, each
  // inside an otherwise good name.
  for (const char* name : {"Ar gon", "Ar\tgon", "Ar!", "Ar'", "Ar\"", "Ar/Kr"}) {
    SCOPED_TRACE(name);
    Addgas& d = Addgas::Load();
    const auto boxes = d.Boxes();
    const auto v = gas(QString::fromLatin1(name));
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(v[i]);
    script().answerMessage(Dialogs::vbOK, QStringLiteral("The gas name must not contain "));
    EXPECT_FALSE(d.CheckInput());
    Addgas::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // An empty result means the name is acceptable. Point and underscore must stay allowed, since
  // names such as "Kr.90" are in use.
  EXPECT_EQ(GasNameProblem(QStringLiteral("Ar_Kr.90")), QString());
}

TEST_F(GasesTest, TheGridHeadingsCarryTheUnitsBelowTheQuantities) {
  Gases& g = open(gasLine("Argon"));
  // Quantity and unit share one cell, split by a line feed. The derivative headings are fixed
  // text, while the quantities come from the language table.
  const QString expected[Gases::ColumnCount] = {
      t(93),
      t(94) + QString::fromUtf8("\nW/(m·K)"),
      QString::fromUtf8("dC/dT\nW/(m·K²)"),
      t(95) + QString::fromUtf8("\nkg/(m·s)"),
      QString::fromUtf8("dV/dT\nkg/(m·s·K)"),
      t(96) + QString::fromUtf8("\nkg/m³"),
      QString::fromUtf8("dD/dT\nkg/(m³·K)"),
      t(97),  // the Prandtl number has no unit
      QStringLiteral("dP/dT\n1/K"),
  };
  for (int c = 0; c < Gases::ColumnCount; ++c) EXPECT_EQ(cell(0, c), expected[c]) << c;
  // With the default height of one line the unit would be cut off.
  EXPECT_GE(g.Grid1->rowHeight(0), 2 * g.Grid1->fontMetrics().height()) << "room for both lines";
  // The dialog keeps its unit labels as they always read.
  Addgas& d = Addgas::Load();
  EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Unitk"))->text(), QStringLiteral("W/m,K"));
  EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Unitu"))->text(), QStringLiteral("Kg/m,s"));
}

TEST_F(GasesTest, ANameAnotherGasHasIsRefusedNamingIt) {
  // Under this locale the file's "Ar.Kr" is shown as "Ar,Kr", so a name typed with a comma must be
  // recognised as the same gas.
  useCommaLocale();
  Gases& g = open(gasLine("Argon") + gasLine("Ar.Kr"));
  const QString twin = QStringLiteral("There is already a gas named ");
  // Add and insert of a name in the grid: refused, the dialog stays open.
  for (const QString& name : {QStringLiteral("Argon"), QStringLiteral(" Argon "), QStringLiteral("Ar,Kr"), QStringLiteral("ARGON")}) {
    SCOPED_TRACE(name.toStdString());
    // Capturing by reference is fine here, because the callback runs within Command4_Click of the
    // same pass of the loop.
    script().onModal(QStringLiteral("Addgas"), [&](QDialog&) {
      Addgas& d = *Addgas::Loaded();
      const auto v = gas(name, QStringLiteral("0,02"));
      for (std::size_t i = 0; i < v.size(); ++i) d.Boxes()[i]->setText(v[i]);
      d.OK_Click();
      EXPECT_TRUE(Addgas::IsLoaded()) << "refused: the dialog stays open";
      // Cancel ends the dialog that the refusal left open, so the add button returns without a new
      // row.
      d.Command2_Click();
    });
    // The message quotes the name as typed, less the outer blanks: " Argon " is reported as
    // "Argon", but "ARGON" keeps its capitals.
    script().answerMessage(Dialogs::vbOK, twin + name.trimmed() + QLatin1Char('\r'));
    g.Command4_Click();
    EXPECT_EQ(g.GasRows(), 2);
  }
  EXPECT_EQ(script().shown().back().title, t(102));

  // Edit: another row's name is refused, the edited row's own name is kept.
  const auto edit = [&](int row, const QString& name, bool refused) {
    g.Grid1->setRow(row);
    script().onModal(QStringLiteral("Addgas"), [name](QDialog&) {
      Addgas::Loaded()->namegas->setText(name);
      Addgas::Loaded()->OK_Click();
      if (Addgas::IsLoaded()) Addgas::Loaded()->Command2_Click();
    });
    if (refused) script().answerMessage(Dialogs::vbOK, twin + name + QLatin1Char('\r'));
    g.Command5_Click();
  };
  edit(2, QStringLiteral("Argon"), true);
  EXPECT_EQ(cell(2, 0), QStringLiteral("Ar,Kr"));
  // The edited row has to be left out of the search for a twin, or no gas could be edited without
  // renaming it.
  edit(2, QStringLiteral("Ar,Kr"), false);
  edit(1, QStringLiteral("Neon"), false);
  EXPECT_EQ(cell(1, 0), QStringLiteral("Neon"));
  g.Command1_Click();
  // Four letters and the tab after them: the renamed gas is the first entry of the saved file.
  EXPECT_EQ(readRaw(project() / "Gastp.INP").substr(0, 5), "Neon\t");
}

TEST_F(GasesTest, ConductivityViscosityDensityAndPrandtlNumberMustBeAboveZero) {
  struct Case {
    const char* what;
    // The name is not part of this list, so value i belongs in box i + 1.
    std::array<const char*, 8> values;  // k dk u du r dr p dp
    const char* message;                // empty: passes
  };
  const char* const above = " t161 t127\r";
  // Only conductivity, viscosity, density and Prandtl number must be above zero; their derivatives
  // may be negative. 1e+400 is too large for a double and gets the same message as a zero or
  // negative value.
  const Case cases[] = {
      {"negative derivatives pass", {"0.02", "-5e-5", "2e-5", "-1", "1.78", "-0.006", "0.67", "-4.9e-5"}, ""},
      {"negative conductivity", {"-0.02", "1", "2e-5", "1", "1.78", "1", "0.67", "1"}, "C"},
      {"zero viscosity", {"0.02", "1", "0", "1", "1.78", "1", "0.67", "1"}, "V"},
      {"negative density", {"0.02", "1", "2e-5", "1", "-1", "1", "0.67", "1"}, "D"},
      {"zero Prandtl number", {"0.02", "1", "2e-5", "1", "1.78", "1", "0", "1"}, "P"},
      {"beyond every range", {"1e+400", "1", "2e-5", "1", "1.78", "1", "0.67", "1"}, "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Addgas& d = Addgas::Load();
    d.namegas->setText(QStringLiteral("Argon"));
    for (std::size_t i = 0; i < 8; ++i) d.Boxes()[i + 1]->setText(QString::fromLatin1(c.values[i]));
    // A case holds only the label of the failing box, and the common tail is added here: "C"
    // becomes "C t161 t127\r". An empty label means that the check passes.
    const QString message = *c.message ? QString::fromLatin1(c.message) + QString::fromLatin1(above) : QString();
    if (!message.isEmpty()) script().answerMessage(Dialogs::vbOK);
    EXPECT_EQ(d.CheckInput(), message.isEmpty());
    if (!message.isEmpty()) {
      EXPECT_EQ(script().shown().back().prompt, message);
    }
    Addgas::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // All four at once, after a syntax failure: one line each, in box order.
  Addgas& d = Addgas::Load();
  // The "x" in the second number box fails as syntax and gets t101. It must not hide the range
  // failures of the boxes before and after it.
  const std::array<const char*, 9> values = {"Ar", "0", "x", "-2", "1", "0", "1", "-0.5", "1"};
  for (std::size_t i = 0; i < 9; ++i) d.Boxes()[i]->setText(QString::fromLatin1(values[i]));
  script().answerMessage(Dialogs::vbOK);
  EXPECT_FALSE(d.CheckInput());
  EXPECT_EQ(script().shown().back().prompt,
            QStringLiteral("C t161 t127\rdC/dT t101\rV t161 t127\rD t161 t127\rP t161 t127\r"));
}

TEST_F(GasesTest, TheGasDialogOpensOverTheShownGasForm) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  Gases& g = open(gasLine("Argon"));
  // The form is pushed into the lower right corner, so that a dialog placed without regard to it
  // would miss it or run off the screen.
  g.move(area.right() - g.width(), area.bottom() - g.height());
  g.show();
  // The dialog is to be placed over a form that is really on screen and modal, so the test stops
  // if this is not the case.
  ASSERT_EQ(QApplication::activeModalWidget(), &g);
  QRect dialog;
  script().onModal(QStringLiteral("Addgas"), [&](QDialog& form) {
    // The callback shows the dialog itself to obtain a real frame rectangle, keeps that for the
    // checks below, then hides it and cancels.
    form.show();
    dialog = form.frameGeometry();
    form.hide();
    Addgas::Loaded()->Command2_Click();
  });
  g.Command4_Click();
  EXPECT_TRUE(dialog.intersects(g.frameGeometry())) << "over the gas form";
  // Following the gas form into the corner must not carry the dialog beyond the usable screen
  // area.
  EXPECT_TRUE(area.contains(dialog));
  EXPECT_NE(dialog.topLeft(), QPoint(twipsToPixels(400), twipsToPixels(500))) << "not at the screen's top left";
  g.hide();
}

TEST_F(GasesTest, PictureOfTheGasFormWithUnits) {
  // The built language table, as the user sees the form.
  fs::copy_file(fs::path(CORVANE_BINARY_DIR) / "Language.dat", dir / "program" / "Language.dat",
                fs::copy_options::overwrite_existing);
  // Real texts replace the short "t" and number ones. Their lengths decide whether the layout
  // holds, so the test stops if they cannot be loaded.
  ASSERT_TRUE(Shade::LoadLanguageFile(2));
  Gases& g = open(gasLine("Air", "0.024") + gasLine("Argon") + gasLine("Krypton", "0.0086635"));
  g.show();
  // Pending layout and paint events have to run before the picture is taken and the layout
  // checked.
  QCoreApplication::processEvents();
  const QString picture = QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "gases_form.png").string());
  EXPECT_TRUE(g.grab().save(picture));
  corvane::test::ExpectSoundLayout(g, picture.toStdString());
  Addgas& d = Addgas::Load();
  // The dialog is loaded directly here, not through a button of the gas form, so the test gives it
  // its title.
  Dialogs::SetTitle(d, TORVE1::GetText(2, 83));
  d.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(d.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "addgas_form.png").string())));
  corvane::test::ExpectSoundLayout(d, "addgas_form.png");
  d.hide();
  g.hide();
  corvane::test::ExpectSoundLayoutInBothLanguages<Addgas>("addgas_form.png");
  // The first callback writes the library and opens the form anew, the second unloads it again.
  // The earlier reference g must not be used after this.
  corvane::test::ExpectSoundLayoutInBothLanguages([&]() -> QWidget& { return open(gasLine("Air", "0.024") + gasLine("Argon")); }, [] { Gases::Unload(); }, "gases_form.png");
}

TEST_F(GasesTest, CancelWritesNothingAndOkWithoutAFileWritesAnEmptyOne) {
  Gases& g = open(gasLine("Argon"));
  answerDialog(gas(QStringLiteral("Xenon")));
  g.Command4_Click();
  g.Command2_Click();
  EXPECT_FALSE(Gases::IsLoaded());
  EXPECT_EQ(readRaw(project() / "Gastp.INP"), gasLine("Argon"));
  // Cancel leaves this file as it was, whereas OK puts "XXXXXX" into it. The row added above is
  // lost together with the form.
  EXPECT_EQ(readRaw(caseDir() / "THERMAL.INP"), "------\r\n");
  // Destroys the cancelled form before a new one is loaded further down.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A missing library is treated as one without gases, not as an error: the form opens with no gas
  // rows.
  std::filesystem::remove(project() / "Gastp.INP");
  Gases& empty = Gases::Load();
  EXPECT_EQ(empty.GasRows(), 0);
  // Cancel of the dialog adds nothing.
  script().onModal(QStringLiteral("Addgas"), [](QDialog&) { Addgas::Loaded()->Command2_Click(); });
  empty.Command4_Click();
  EXPECT_EQ(empty.GasRows(), 0);
  empty.Command1_Click();
  // OK creates the missing file even when there is nothing to store, and it is empty because the
  // format has no heading line.
  EXPECT_EQ(readRaw(project() / "Gastp.INP"), "");
}
