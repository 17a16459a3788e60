// The three forms of the company shading libraries, opened from the main
// window's (hidden) menu entries on an installed tree: the company import,
// the company removal and the supplier information.
#include "layout_check.h"
#include "../mainwindow/startup_fixture.h"

#include "foundation/dialoglists.h"
#include "foundation/shadetypes.h"
#include "platform/webbrowser.h"
#include "shading/laggtillnyasolskydd.h"
#include "shading/suppliers.h"
#include "shading/tabortforetag.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// Runs the company import, removal and supplier forms against an installed tree, checking both
// what they show and what they change on disk. Tests that start from a menu entry register a
// handler with onModal first; trigger then runs the dialog, the handler works its widgets and must
// close it, and only afterwards are the files examined. Other tests load a form directly and leave
// the unloading to TearDown. The web opener is replaced by a recorder, so no browser starts.
QString picturePath(const char* name) {
  return QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / name).string());
}

void savePicture(QDialog& form, const char* name) {
  form.show();
  // Pending events must be processed first so that the layout has settled before the picture is
  // taken and checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.grab().save(picturePath(name)));
  corvane::test::ExpectSoundLayout(form, picturePath(name).toStdString());
  form.hide();
}

// A click of the left mouse button on a widget.
void click(QWidget& widget) {
  const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
  const QPointF global = widget.mapToGlobal(at);
  // Qt's button state describes the moment after the event: the left button is held during the
  // press, none after the release. sendEvent delivers at once, so callers can check the effect on
  // the next line.
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &release);
}

// A language table whose column `column` holds the texts.
std::string languageColumn(int column, const std::map<int, std::string>& texts) {
  std::string bytes;
  for (const auto& [number, text] : texts) {
    std::string record(Shade::kLanguageRecordSize, ' ');
    // The text number fills the first four bytes, lowest byte first: 350 is stored as 5E 01 00 00.
    for (int i = 0; i < 4; ++i) record[static_cast<std::size_t>(i)] = static_cast<char>((number >> (8 * i)) & 0xFF);
    // As many blanks are replaced as the text has bytes, so the record keeps its fixed size. A
    // text longer than kLanguageTextSize would run into the next column.
    record.replace(4 + static_cast<std::size_t>(column) * Shade::kLanguageTextSize, text.size(), text);
    bytes += record;
  }
  return bytes;
}

QStringList listTexts(const QListWidget& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
  return out;
}

class CompanyFormsTest : public InstalledTreeTest {
 protected:
  void SetUp() override {
    InstalledTreeTest::SetUp();
    StartForm::Load();
    ASSERT_EQ(Startup::LastStartUpProblem(), "");
    exports_ = dir_ / "Exporter från Excel";
    fs::create_directories(exports_);
    // The fixture folder is copied so that a test can spoil an export file, and so that the record
    // file an import writes lands in the temporary tree.
    for (const auto& e : fs::directory_iterator(fs::path(CORVANE_FIXTURES) / "company"))
      if (e.path().extension() == ".txt") fs::copy_file(e.path(), exports_ / e.path().filename());
    savedOpener_ = platform::webOpener;
    // Returning true tells the form that the address was opened. The lambda holds this, so
    // TearDown must put the saved opener back before the fixture goes.
    platform::webOpener = [this](const QUrl& url) {
      opened_.push_back(url);
      return true;
    };
  }
  // Forms that a test loaded directly may still be open here. They are unloaded and their deferred
  // deletes delivered before the base class tears down the tree they were opened on.
  void TearDown() override {
    platform::webOpener = savedOpener_;
    LäggTillNyasolskydd::Unload();
    Tabortföretagsspecifikasolskydd::Unload();
    Suppliers::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    InstalledTreeTest::TearDown();
  }
  fs::path programText() const { return system() / "ZIZOZAR" / "ProgramText.Dat"; }

  fs::path exports_;
  std::vector<QUrl> opened_;
  std::function<bool(const QUrl&)> savedOpener_;
};

TEST_F(CompanyFormsTest, ImportFromTheMenuEntry) {
  testenv::writeRaw(project() / "Corvane.LIB", "x\r\n");
  // The expectations inside the handler count for nothing if the dialog never opens, so ran is
  // checked after the trigger.
  bool ran = false;
  script().onModal("LäggTillNyasolskydd", [&](QDialog& dialog) {
    ran = true;
    auto& f = static_cast<LäggTillNyasolskydd&>(dialog);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Företsgaspecifika solskydd"));
    // isVisibleTo asks whether the label would show if the form did, so the answer does not depend
    // on the form being on screen.
    EXPECT_FALSE(f.Warning->isVisibleTo(&f));
    // A folder that does not exist is refused in Warning.
    f.Infil->setText(QStringLiteral(" /finns/inte "));
    f.Command1_Click();
    EXPECT_TRUE(f.Warning->isVisibleTo(&f));
    EXPECT_EQ(f.Warning->text(), QStringLiteral("Du skall ange samma mapp som i Excel"));
    // The folder dialog fills the box.
    script().answerFolder(QString::fromStdString(exports_.string()));
    f.Browse_Click();
    EXPECT_EQ(f.Infil->text().toStdString(), exports_.string());
    f.Command1_Click();
    EXPECT_EQ(f.RecordCount, 12);
    EXPECT_EQ(f.Warning->text().toStdString(),
              "Solskyddsfilen  " + (exports_ / "SolskyddAby.dat").string() + "  har skapats");
    EXPECT_TRUE(LäggTillNyasolskydd::IsLoaded());  // the form stays open
    savePicture(f, "company_import_form.png");
    f.Command2_Click();
  });
  StartForm::Instance().M_Nyasolskydd->trigger();
  EXPECT_TRUE(ran);
  corvane::test::ExpectSoundLayoutInBothLanguages<LäggTillNyasolskydd>("company_import_form.png");
  // The installed list holds six companies, so the new one becomes number 7 and its entry 1000 +
  // 7, followed by the product count. The literal is split after \xC5 because the b of "by" would
  // otherwise be read as another hex digit.
  EXPECT_TRUE(ContainsLine(lines(programText()),
                           "1007, 12,Solskydd \xC5" "by AB,Storgatan 1  611 00 \xC5" "by,0155-12 34 56,"
                           "info@solskydd-aby.example,www.solskydd-aby.example/produkter?sida=1,2,3"));
  EXPECT_EQ(lines(project() / "Shades_Solskydd_Åby_AB.Lib").size(), 12u);
  // Registering a new company deletes this file, which the test placed there at its start.
  EXPECT_FALSE(fs::exists(project() / "Corvane.LIB"));
}

TEST_F(CompanyFormsTest, ImportProblemsAreToldAndWriteNothing) {
  // The marker is row 1, so the product is row 2. Its cells are 1, 1, N, two empty ones and then
  // 20,5, which makes the decimal comma column 6.
  testenv::writeRaw(exports_ / "Yttre.txt", "SOLSKYDD\r\n1\t1\tN\t\t\t20,5\t5\t30\t85\r\n");
  const std::string before = testenv::readRaw(programText());
  auto& f = LäggTillNyasolskydd::Load();
  f.Infil->setText(QString::fromStdString(exports_.string()));
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Yttre.txt, rad 2, kolumn 6"));
  f.Command1_Click();
  // Faults in the export files come in a message box; the Warning label stays hidden for them.
  EXPECT_FALSE(f.Warning->isVisibleTo(&f));
  EXPECT_EQ(testenv::readRaw(programText()), before);
  EXPECT_FALSE(fs::exists(exports_ / "SolskyddAby.dat"));
  EXPECT_FALSE(fs::exists(project() / "Shades_Solskydd_Åby_AB.Lib"));
}

TEST_F(CompanyFormsTest, RemovalFromTheMenuEntry) {
  // A second entry of one name, and a name that differs only in case.
  InstalledTreeTest::appendLine(programText(), "1040, 2,Kelmora Textil,again,,,");
  InstalledTreeTest::appendLine(programText(), "1041, 2,kelmora textil,other,,,");
  testenv::writeRaw(project() / "Corvane.LIB", "x\r\n");
  bool ran = false;
  script().onModal("Tabortföretagsspecifikasolskydd", [&](QDialog& dialog) {
    ran = true;
    auto& f = static_cast<Tabortföretagsspecifikasolskydd&>(dialog);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ta bort företagsspecifika solskydd"));
    // The list follows the order of ProgramText.Dat and keeps repeated names, unlike the sorted
    // supplier form.
    EXPECT_EQ(listTexts(*f.List1),
              (QStringList{"!My_sunshades", "Varnolt Solskydd", "Brisvik Persienner", "Kelmora Textil", "Tundral Film",
                           "Ostmark Luckor", "Kelmora Textil", "kelmora textil"}));
    EXPECT_EQ(DialogLists::FirstSelectedRow(*f.List1), 0);
    savePicture(f, "company_removal_form.png");
    // No keeps everything.
    f.List1->setCurrentRow(3);
    // Answers are scripted before the click, since the handler shows its question and reads the
    // reply before it returns.
    script().answerMessage(Dialogs::vbNo, QStringLiteral("Skall företaget tas bort ??"));
    f.Command1_Click();
    EXPECT_EQ(f.List1->count(), 8);
    EXPECT_EQ(script().shown().back().title, QStringLiteral("Administratör"));
    EXPECT_EQ(script().shown().back().style, Dialogs::vbYesNo);
    // Yes removes both entries of the name and the library.
    script().answerMessage(Dialogs::vbYes, QStringLiteral("Skall företaget tas bort ??"));
    f.Command1_Click();
    // Just the selected row leaves the list, 8 to 7, while entries 1004 and 1040 both leave the
    // file, as the checks after the dialog show.
    EXPECT_EQ(f.List1->count(), 7);
    EXPECT_EQ(DialogLists::FirstSelectedRow(*f.List1), -1);
    EXPECT_TRUE(f.Command1->isEnabled());
    // With nothing selected the button asks nothing.
    f.Command1_Click();
    f.Command2_Click();
  });
  StartForm::Instance().M_Tabortsolskydd->trigger();
  EXPECT_TRUE(ran);
  corvane::test::ExpectSoundLayoutInBothLanguages<Tabortföretagsspecifikasolskydd>("company_removal_form.png");
  const auto now = lines(programText());
  EXPECT_FALSE(ContainsLine(now, "1040, 2,Kelmora Textil,again,,,"));
  EXPECT_TRUE(ContainsLine(now, "1041, 2,kelmora textil,other,,,"));
  // Entry 1004 is the first Kelmora Textil, the row that was selected; 1040 is its second entry.
  for (const auto& line : now) EXPECT_EQ(line.find("1004,"), std::string::npos) << line;
  // The library is the other spelling's too: it stays for that entry.
  EXPECT_TRUE(fs::exists(project() / "Shades_Kelmora_Textil.Lib"));
  EXPECT_FALSE(fs::exists(project() / "Corvane.LIB"));
}

TEST_F(CompanyFormsTest, RemovingTheLastCompanyDisablesTheButton) {
  // One company remains, and the lines numbered 1 and 1100 lie outside the supplier entries: they
  // are neither listed nor removed.
  testenv::writeRaw(programText(), "1,x\r\n1001, 0,!My_sunshades,-,-,-,-\r\n1100,y\r\n");
  auto& f = Tabortföretagsspecifikasolskydd::Load();
  ASSERT_EQ(f.List1->count(), 1);
  script().answerMessage(Dialogs::vbYes);
  f.Command1_Click();
  EXPECT_EQ(f.List1->count(), 0);
  // An empty list disables the button, whereas a list that merely has no selection leaves it
  // enabled.
  EXPECT_FALSE(f.Command1->isEnabled());
  EXPECT_EQ(lines(programText()), (std::vector<std::string>{"1,x", "1100,y"}));
  EXPECT_FALSE(fs::exists(project() / "Shades_!My_sunshades.Lib"));
}

TEST_F(CompanyFormsTest, SupplierInformationFromTheHelpMenu) {
  // Entry 1000 counts, an empty entry does not; names that differ only in
  // case and blanks show the later entry's details.
  InstalledTreeTest::appendLine(programText(), "1000, 1,Alfa Markiser,Gata 1,011-1,a@alfa.example,www.alfa.example");
  InstalledTreeTest::appendLine(programText(), "1050,");
  InstalledTreeTest::appendLine(programText(), "1098, 1,  alfa markiser ,Gata 2,011-2,b@alfa.example,alfa.example/x,y");
  // This entry ends with the e-mail address and has no comma after it, the case looked at with row
  // 8 below.
  InstalledTreeTest::appendLine(programText(), "1099, 1,Zeta AB,Zgatan,012,z@zeta.example");
  // The index and the loaded file have to agree before the form opens, because it takes its texts
  // from the table at that point.
  TORVE1::LanguageIndex = 1;
  ASSERT_TRUE(Shade::LoadLanguageFile(1));
  bool ran = false;
  script().onModal("Suppliers", [&](QDialog& dialog) {
    ran = true;
    auto& f = static_cast<Suppliers&>(dialog);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Leverant"));
    // Names are sorted as they stand, so the one with leading blanks comes first and the one with
    // an exclamation mark second. Entry 1000 is listed, the empty 1050 is not.
    EXPECT_EQ(listTexts(*f.List1),
              (QStringList{"  alfa markiser ", "!My_sunshades", "Alfa Markiser", "Brisvik Persienner", "Kelmora Textil",
                           "Ostmark Luckor", "Tundral Film", "Varnolt Solskydd", "Zeta AB"}));
    EXPECT_EQ(f.Infotext->text(), QStringLiteral("Hemsida till leverantören :"));
    // The first name is selected; its details are the later entry's.
    EXPECT_EQ(DialogLists::FirstSelectedRow(*f.List1), 0);
    EXPECT_EQ(f.S_Text->text(), QStringLiteral("Gata 2"));
    // The user's own library has no home page to open.
    f.List1->setCurrentRow(1);
    // Calling the handler directly as well shows that it opens nothing by itself, without relying
    // on the disabled button.
    EXPECT_FALSE(f.S_HomePage->isEnabled());
    f.S_HomePage_Click();
    EXPECT_TRUE(opened_.empty());

    f.List1->setCurrentRow(2);
    EXPECT_TRUE(f.S_HomePage->isEnabled());
    EXPECT_EQ(f.S_Text->text(), QStringLiteral("Gata 2"));
    EXPECT_EQ(f.P_Text->text(), QStringLiteral("011-2"));
    EXPECT_EQ(f.email->text(), QStringLiteral("b@alfa.example"));
    EXPECT_EQ(f.S_HomePage->text(), QStringLiteral("alfa.example/x,y"));
    // The caption uses the spelling selected in the list, although the details beside it come from
    // entry 1098.
    EXPECT_EQ(f.Homepage->text(), QStringLiteral("Webbsida till: Alfa Markiser (klicka för att öppna)"));
    // The box cannot be changed, and a click opens the whole address.
    f.S_HomePage->setText(QStringLiteral("ändrat"));
    EXPECT_EQ(f.S_HomePage->text(), QStringLiteral("alfa.example/x,y"));
    f.show();
    click(*f.S_HomePage);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].toString(), QStringLiteral("http://alfa.example/x,y"));
    savePicture(f, "suppliers_form.png");

    // The e-mail address as last field: e-mail and home page stay empty.
    f.List1->setCurrentRow(8);
    EXPECT_EQ(f.S_Text->text(), QStringLiteral("Zgatan"));
    EXPECT_EQ(f.email->text(), QString());
    EXPECT_EQ(f.S_HomePage->text(), QString());
    f.Command1_Click();
  });
  // The trigger returns once the handler has closed the modal form, so the form must be unloaded
  // by the next lines.
  StartForm::Instance().M_Leverant->trigger();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(Suppliers::IsLoaded());
}

TEST_F(CompanyFormsTest, SupplierHomePageThatNoBrowserTakesIsTold) {
  TORVE1::LanguageIndex = 2;
  ASSERT_TRUE(Shade::LoadLanguageFile(2));
  platform::webOpener = [](const QUrl&) { return false; };
  auto& f = Suppliers::Load();
  EXPECT_EQ(f.Infotext->text(), QStringLiteral("Home page to the supplier :"));
  f.List1->setCurrentRow(1);  // Brisvik Persienner
  EXPECT_EQ(f.Homepage->text(), QStringLiteral("Home page: Brisvik Persienner (click to open)"));
  EXPECT_EQ(f.Phone->text(), QStringLiteral("Telephone"));
  // When the opener reports failure, the message carries the complete address, so the user can
  // still copy it into a browser.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("https://example.org/brisvik/"));
  f.S_HomePage_Click();
  savePicture(f, "suppliers_form_english.png");
}

TEST_F(CompanyFormsTest, SupplierTextsOfAnotherLanguage) {
  // The whole language file is replaced by four records, so a caption whose number is not among
  // them comes out empty instead of in another language.
  testenv::writeRaw(system() / "Language.dat",
                    languageColumn(3, {{42, "Close"}, {350, "Page of ### here"}, {367, "Vendors"}, {368, "Phone"}}));
  TORVE1::LanguageIndex = 3;
  ASSERT_TRUE(Shade::LoadLanguageFile(3));
  auto& f = Suppliers::Load();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Vendors"));
  EXPECT_EQ(f.Command1->text(), QStringLiteral("Close"));
  EXPECT_EQ(f.Infotext->text(), QString());
  EXPECT_EQ(f.Homepage->text(), QString());
  EXPECT_EQ(f.List1->count(), 6);
}

TEST_F(CompanyFormsTest, NoProgramTextGivesEmptyLists) {
  // The file goes away after start-up, so the forms themselves have to cope with its absence.
  fs::remove(programText());
  auto& s = Suppliers::Load();
  EXPECT_EQ(s.List1->count(), 0);
  EXPECT_EQ(s.S_Text->text(), QString());
  auto& t = Tabortföretagsspecifikasolskydd::Load();
  EXPECT_EQ(t.List1->count(), 0);
  t.Command1_Click();  // nothing selected: no question
}

}  // namespace
