// The design summary both calculation forms open: the case's ventilated
// window read from its state file, the window rows placed below each other,
// the shading block with its suffixes, the energy block of a detailed
// summary, the diagram list with its marks, and the printed pages with their
// labels (to PDF files read back with poppler's tools and turned into
// pictures in the build folder). On the installed tree of the main-window
// tests (calcrun_fixture.h).
#include "layout_check.h"
#include "calcrun_fixture.h"

#include "calc/designsummary.h"
#include "chart/chartcontrol.h"
#include "foundation/flexgrid.h"
#include "foundation/language.h"
#include "foundation/shadedefs.h"
#include "model/surface.h"
#include "model/windtypes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using namespace calcrun;
using H = Shade::HourlyResult;
using D = Shade::DailyResult;

// Expected captions are looked up in the current language, so the tests hold whichever language is
// selected.
QString text(int number) { return TORVE1::GetText(TORVE1::LanguageIndex, number); }

// Tests write a state file, load one of the two calculation forms and then open the summary over
// it. The order matters, because the summary copies captions and inputs from the form that is
// loaded.
class Summary : public StartedCase {
 protected:
  // The forms and the ShadeDefs values are shared by the whole program and would carry over into
  // the next test. Page offset 1 is that of the simple summary.
  void TearDown() override {
    DesignSummary::Unload();
    DesignSummaryPage2::Unload();
    F_ChartTempHisto::Unload();
    ShadeDefs::VentilatedFacade = 0;
    ShadeDefs::SummaryPageOffset = 1;
    ShadeDefs::PVAwning = 0;
    ShadeDefs::EnergyResults = {};
    StartedCase::TearDown();
  }
  // A kind-54 line: gap 2, a ventilated window, openings 0.1 and 0.2 m,
  // pressure-loss coefficient 3.5, then the three on/off choices (room air,
  // mechanical ventilation, facade height) with flow 20, temperature 18,
  // facade height 7.5 and room level 2.
  static std::string ventilated(int mechanical, int facadeHeight, int roomAir = 1) {
    // The arguments do not follow the order of the line: the room-air choice comes last in the
    // call but first of the three in the text. From row 3 on, label Wi_d_N shows field N + 1, so
    // the 0.1 in field 4 appears in Wi_d_3.
    return "54, 2, 1, 0.1, 0.2, 3.5, " + std::to_string(roomAir) + ", 20, " + std::to_string(mechanical) + ", 18, " +
           std::to_string(facadeHeight) + ", 7.5, 2";
  }
  // Reports a missing label by its name, since the pointer alone would not tell which one was
  // asked for. The pointer is returned as found, null included.
  static QLabel* item(const DesignSummary& s, const QString& name) {
    QLabel* l = s.Item(name);
    EXPECT_NE(l, nullptr) << name.toStdString();
    return l;
  }
  static QLabel* item(const DesignSummary& s, const char* name) { return item(s, QString::fromLatin1(name)); }
  static bool rowShown(const DesignSummary& s, int row) {
    // Visibility is asked relative to the summary, so it can be checked while the summary itself
    // is not on the screen. False means that at least one of the two labels is hidden.
    return item(s, QStringLiteral("Wi_l_%1").arg(row))->isVisibleTo(&s) &&
           item(s, QStringLiteral("Wi_d_%1").arg(row))->isVisibleTo(&s);
  }
  static int top(const DesignSummary& s, const QString& name) { return DesignSummary::Twips(*item(s, name)).top(); }
  // The detailed form with results in every chart and the power option on.
  F_Detailed& detailedWithResults() {
    F_Detailed& form = F_Detailed::Load();
    const int hours = 72;
    // Hours count from 1, so one record more than the hours is needed and record 0 stays empty.
    form.HourlyResults.assign(static_cast<std::size_t>(hours) + 1, H{});
    for (int n = 1; n <= hours; ++n) {
      H& r = form.HourlyResults[static_cast<std::size_t>(n)];
      // Gives each field its own daily curve: field 3 in hour 25 is 10 + 3 + 1 = 14.
      for (int f = 0; f < H::FieldCount; ++f) r[f] = 10 + f + (n % 24);
    }
    // Days count from 1 as well. Days 1 to 3 are filled, field 3 of day 2 with 2003; records 0 and
    // 4 stay at their initial values.
    form.DailyResults.assign(5, D{});
    for (int d = 1; d <= 3; ++d)
      for (int f = 0; f < D::FieldCount; ++f) form.DailyResults[static_cast<std::size_t>(d)][f] = 1000 * d + f;
    // The shade lowers the cooling energy but raises the heating energy, so the results hold a
    // saving and an increase.
    Shade::PeriodValues p;
    p.CoolEnergyWithShade = 1200000, p.CoolEnergyNoShade = 2000000;
    p.HeatEnergyWithShade = 500000, p.HeatEnergyNoShade = 400000;
    p.MaxHeatWithShade = 1500, p.MaxCoolWithShade = 1400, p.MaxHeatNoShade = 800, p.MaxCoolNoShade = 2100;
    form.ShowResults(p);
    form.CheckPOwer->setChecked(true);
    // In Qt, setChecked does not emit clicked, so the handler is called by hand. One of the
    // design-day options must be on for diagram row 6 to count as printable.
    form.CheckPower_Click();
    return form;
  }
  static DesignSummary& openSummary(int offset, int rows) {
    // The offset chooses the kind of summary, 1 for simple and 2 for detailed, and must stand
    // before the form is set up. The row count leaves out the list's heading: 8 diagrams give 9
    // rows.
    ShadeDefs::SummaryPageOffset = offset;
    DesignSummary& s = DesignSummary::Load();
    s.SetupForm(rows);
    return s;
  }
  static void mark(DesignSummary& s, std::initializer_list<int> rows) {
    // Sends the signal a mouse click in the mark column would send. A click toggles, so naming a
    // row twice leaves it unmarked.
    for (int row : rows) emit s.Diagrams->cellClicked(row, 0);
  }
  // The number of pages of a PDF file, by poppler's pdfinfo (-1 without it).
  static int pdfPageCount(const fs::path& pdf) {
    // Two results have to be told apart: -1 means the tool is not installed and the caller skips
    // its check, while 0 means the file could not be read as a PDF and the caller's comparison
    // fails.
    if (std::system("command -v pdfinfo > /dev/null 2>&1") != 0) return -1;
    const fs::path info = pdf.string() + ".info";
    const std::string command = "pdfinfo \"" + pdf.string() + "\" > \"" + info.string() + "\"";
    if (std::system(command.c_str()) != 0) return 0;
    for (const std::string& line : testenv::splitLines(readRaw(info)))
      if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
    return 0;
  }
  static QString pageLabel(int page, int total) {
    return text(416) + QStringLiteral(" %1(%2)").arg(page).arg(total);
  }
  // Printed files go to the build folder and not to the case's folder, so they can be looked at
  // after the run.
  static fs::path buildFile(const std::string& name) { return fs::path(CORVANE_BINARY_DIR) / name; }
};

// ---- The case's ventilated window -------------------------------------------------------

// A SURFACE.INP that cannot be read whole is told once where the forms read
// for the summary, and for the glazed height, follow each other: the
// quick-room form and then the frame form.
TEST_F(Summary, ADamagedElementFileIsToldOnceByTheFormsReadInTurn) {
  const fs::path file = *platform::resolve(work() / "SURFACE.INP");
  // Adds a name and two numbers with nothing behind them, an entry that breaks off before its end.
  writeRaw(file, readRaw(file) + "Last\r\n\t0\r\n\t180\r\n");
  const QString told = QStringLiteral("SURFACE.INP could not be read whole");
  auto timesTold = [&] {
    // Counts over all boxes since the start of the test, which is why the second half expects 2
    // and not 1.
    return std::count_if(script().shown().begin(), script().shown().end(),
                         [&](const Dialogs::ShownBox& box) { return box.prompt.contains(told); });
  };

  // Dropping the loaded data makes the next form read the file from disk again; otherwise the
  // damage would go unnoticed.
  Surface::Unload();
  script().answerMessage(Dialogs::vbOK, told);
  openSummary(1, 0);
  EXPECT_EQ(timesTold(), 1);
  DesignSummary::Unload();
  Surface::Unload();

  // Both are callable hooks that may be empty, so they are checked before the calls below.
  ASSERT_TRUE(Wind_Types::WindowHeightText && Wind_Types::FrameWidthText);
  script().answerMessage(Dialogs::vbOK, told);
  Wind_Types::WindowHeightText();
  // Only one answer was queued for the two calls. This second reading meets the same damaged file
  // and must stay silent.
  Wind_Types::FrameWidthText();
  EXPECT_EQ(timesTold(), 2);
  // Unloads the data read from the damaged file so that later tests do not start from it.
  Surface::Unload();
}

TEST_F(Summary, TheVentilatedWindowIsReadAfreshForEveryCase) {
  writeState({"2, 3 , 1 , 3001 ,0,-1,0,0,0,0,0,0,0,0", "2, 3 , 3 , 3008 ,0,-1,0,0,0,0,0,0,0,0", "53, 0, 12",
              ventilated(0, 0)});
  // Reading the state loads the summary as a side effect, because its labels hold the values read.
  // That makes the pointer on the next line valid.
  DesignSummary::FindInWSSTATE();
  DesignSummary& s = *DesignSummary::Loaded();
  EXPECT_FALSE(s.isVisible()) << "loaded without being shown";
  // The value is the gap number from the second field of the kind-54 line, kept because the third
  // field is 1.
  EXPECT_EQ(ShadeDefs::VentilatedFacade, 2);
  // Two devices stand in the file, in layers 1 and 3; the result is the layer of the last.
  EXPECT_EQ(s.LastDeviceLayer(), 3);
  EXPECT_EQ(s.VentilatedGapFlag(), 0);
  EXPECT_EQ(item(s, "Wi_d_3")->text(), QStringLiteral("0.1"));
  EXPECT_EQ(item(s, "Wi_d_4")->text(), QStringLiteral("0.2"));
  EXPECT_EQ(item(s, "Wi_d_5")->text(), QStringLiteral("3.5"));
  EXPECT_EQ(item(s, "Wi_d_7")->text(), QStringLiteral("20"));
  EXPECT_EQ(item(s, "Wi_d_11")->text(), QStringLiteral("7.5"));
  EXPECT_EQ(item(s, "Wi_d_12")->text(), QStringLiteral("2"));

  // Several lines: the last wins; fields missing at its end read as 0.
  writeState({ventilated(1, 1), "54, 3, 1, 0.5"});
  // The second line takes over completely: the opening 0.2 of the first line does not survive as a
  // leftover but becomes 0.
  DesignSummary::FindInWSSTATE();
  EXPECT_EQ(ShadeDefs::VentilatedFacade, 3);
  EXPECT_EQ(item(s, "Wi_d_3")->text(), QStringLiteral("0.5"));
  EXPECT_EQ(item(s, "Wi_d_4")->text(), QStringLiteral("0"));
  EXPECT_EQ(item(s, "Wi_d_8")->text(), QStringLiteral("0"));
  // The new file has neither a device nor a kind-53 line, so both values fall back to -1, their
  // mark for none, instead of keeping 3 and 0 from the reading before.
  EXPECT_EQ(s.LastDeviceLayer(), -1);
  EXPECT_EQ(s.VentilatedGapFlag(), -1);

  // The window-type form's choice off: no ventilated window.
  writeState({"54, 2, 0, 0.1, 0.2"});
  DesignSummary::FindInWSSTATE();
  // The line still names gap 2, but its third field is 0, and that decides.
  EXPECT_EQ(ShadeDefs::VentilatedFacade, 0);

  // A plain case after a ventilated one shows none of its rows.
  writeState({ventilated(1, 1)});
  DesignSummary::FindInWSSTATE();
  // Makes sure the starting point really is a ventilated window, otherwise the 0 expected after
  // the plain case would prove nothing.
  ASSERT_EQ(ShadeDefs::VentilatedFacade, 2);
  writeState({"2, 2 , 1 , 5 , 0 , 0 , 0 ,0,0,0,0,0,0,0"});
  DesignSummary::FindInWSSTATE();
  EXPECT_EQ(ShadeDefs::VentilatedFacade, 0);
  EXPECT_TRUE(item(s, "Wi_d_3")->text().isEmpty());
  EXPECT_EQ(s.LastDeviceLayer(), 1);
  fs::remove(WSState::FilePath(work()));
  // Set by hand to a value no file gave, so the 0 below must come from the reading itself even
  // though there is no file to open.
  ShadeDefs::VentilatedFacade = 4;
  DesignSummary::FindInWSSTATE();
  EXPECT_EQ(ShadeDefs::VentilatedFacade, 0) << "a case without its state file has no ventilated window";
}

TEST_F(Summary, TheOpeningsOfBothFormsReadTheVentilatedWindow) {
  writeState({ventilated(0, 0)});
  {
    // The test does not call the reading itself; loading the form has to do it before the caption
    // is chosen.
    F_Detailed& form = F_Detailed::Load();
    EXPECT_EQ(ShadeDefs::VentilatedFacade, 2);
    EXPECT_EQ(form.Caption(QStringLiteral("Label3")), text(455));
    // The form must be loaded anew to read the second state file, and the reference to it ends
    // with this block.
    F_Detailed::Unload();
  }
  // A plain case as the program writes it: its line says "not ventilated".
  writeState({"54, 0, 0, 50, 50, 0, 0, 10, 0, 0, 0, 0, 0"});
  F_Detailed& plain = F_Detailed::Load();
  EXPECT_EQ(ShadeDefs::VentilatedFacade, 0);
  EXPECT_EQ(plain.Caption(QStringLiteral("Label3")), text(175));
}

// ---- The window rows ------------------------------------------------------------------

TEST_F(Summary, WithoutAVentilatedGapOnlyTheWindowTypeIsShown) {
  writeState({});
  F_Detailed::Load();
  DesignSummary& s = openSummary(2, 8);
  const QString types = text(128);
  // The caption is the shared text without its ending, which is two characters long in language 1
  // and one character in the others.
  EXPECT_EQ(item(s, "Wi_l_1")->text(), types.left(types.size() - (TORVE1::LanguageIndex == 1 ? 2 : 1)));
  EXPECT_TRUE(rowShown(s, 1));
  for (int row = 2; row <= 12; ++row) EXPECT_FALSE(rowShown(s, row)) << row;
  // With no rows placed below the first, the bottom is 0, so it cannot push the buttons down.
  EXPECT_EQ(s.WindowRowsBottom(), 0);
  EXPECT_EQ(item(s, "Wi_d_1")->text(), QStringLiteral("Double_clear_4-12-4_air"));
}

TEST_F(Summary, TheWindowRowsStandBelowTheLastShownRow) {
  // Mechanical ventilation off, equal facade height.
  writeState({ventilated(0, 0)});
  F_Detailed::Load();
  {
    DesignSummary& s = openSummary(2, 8);
    EXPECT_EQ(item(s, "Wi_l_1")->text(), text(455));
    EXPECT_EQ(item(s, "Wi_l_2")->text(), text(459));
    EXPECT_EQ(item(s, "Wi_d_2")->text(), QStringLiteral("2"));
    // Rows 6, 7 and 9 go with mechanical ventilation and rows 11 and 12 with a differing facade
    // height; both choices are off here.
    for (int row : {2, 3, 4, 5, 8, 10}) EXPECT_TRUE(rowShown(s, row)) << row;
    for (int row : {6, 7, 9, 11, 12}) EXPECT_FALSE(rowShown(s, row)) << row;
    // A row starts 1.05 times the height of the last shown row below that row's top. Row 9 is
    // hidden, so row 10 follows row 8: 8520 + 204.75 = 8724.75, rounded to 8725.
    EXPECT_EQ(top(s, "Wi_l_10"), 8725) << "1.05 x 195 + 8520";
    EXPECT_EQ(top(s, "Wi_d_10"), 8725);
    EXPECT_EQ(s.WindowRowsBottom(), 8930) << "1.05 x 195 + 8725";
    // One text holds both words at fixed places: the first four characters are the word for on,
    // the next four the word for off.
    const QString yesNo = text(338);
    EXPECT_EQ(item(s, "Wi_d_8")->text(), yesNo.mid(4, 4)) << "off";
    EXPECT_EQ(item(s, "Wi_d_10")->text(), yesNo.mid(4, 4));
    EXPECT_EQ(item(s, "Wi_l_3")->text(), text(456));
    DesignSummary::Unload();
  }
  // Mechanical ventilation on: below the word-wrapped row 6; the facade
  // height differs: rows 11 and 12 follow.
  writeState({ventilated(1, 1, 2)});
  // The form is loaded again so that it reads the new state file before the summary is opened.
  F_Detailed::Unload();
  F_Detailed::Load();
  DesignSummary& s = openSummary(2, 8);
  for (int row = 2; row <= 12; ++row) EXPECT_TRUE(rowShown(s, row)) << row;
  // The row above is now 435 high because its caption wraps, so the step grows to 456.75: 9240 +
  // 456.75 = 9696.75, rounded to 9697. Each later row starts from the rounded value before it.
  EXPECT_EQ(top(s, "Wi_l_10"), 9697) << "1.05 x 435 + 9240";
  EXPECT_EQ(top(s, "Wi_l_11"), 10117) << "1.05 x 400 + 9697";
  EXPECT_EQ(top(s, "Wi_l_12"), 10322) << "1.05 x 195 + 10117";
  // The bottom is reckoned like one more row: 10322 + 204.75 = 10526.75, rounded to 10527.
  EXPECT_EQ(s.WindowRowsBottom(), 10527);
  const QString yesNo = text(338);
  EXPECT_EQ(item(s, "Wi_d_8")->text(), yesNo.mid(0, 4));
  EXPECT_EQ(item(s, "Wi_d_10")->text(), yesNo.mid(0, 4));
  EXPECT_EQ(item(s, "Wi_d_6")->text(), yesNo.mid(4, 4)) << "2 is not 1: the no word";
}

// Reading the state puts the raw 1 or 0 into the same labels that later show the words. A second
// reading during the setup must therefore not leave the numbers standing.
TEST_F(Summary, TheOnOffWordsStayWhenTheShadingBlockReadsTheStateAgain) {
  // An interior device makes the shading block read the state file again.
  writeState({"2, 3 , 3 , 3008 ,0,-1,0,0,0,0,0,0,0,0", ventilated(1, 0)});
  F_Detailed::Load();
  DesignSummary& s = openSummary(2, 8);
  const QString yesNo = text(338);
  EXPECT_EQ(item(s, "Wi_d_8")->text(), yesNo.mid(0, 4));
  EXPECT_EQ(item(s, "Wi_d_6")->text(), yesNo.mid(0, 4));
  EXPECT_EQ(item(s, "Wi_d_10")->text(), yesNo.mid(4, 4));
}

// ---- The shading block ------------------------------------------------------------------

TEST_F(Summary, TheDevicesCarryTheirSuffixes) {
  const QString positions = text(24);
  {  // No device: both captions, no values.
    writeState({});
    F_Detailed& form = F_Detailed::Load();
    DesignSummary& s = openSummary(2, 8);
    EXPECT_EQ(item(s, "Sh_heading")->text(), text(176));
    EXPECT_EQ(item(s, "Sh_l_1")->text(), form.ToutShd[0]->text().trimmed());
    EXPECT_EQ(item(s, "Sh_l_2")->text(), form.ToutShd[1]->text().trimmed());
    EXPECT_TRUE(item(s, "Sh_l_1")->isVisibleTo(&s));
    EXPECT_FALSE(item(s, "Sh_d_1")->isVisibleTo(&s));
    EXPECT_FALSE(item(s, "Sh_d_2")->isVisibleTo(&s));
    DesignSummary::Unload();
    F_Detailed::Unload();
  }
  {  // An interior device whose gap is ventilated, an exterior one with its supplier.
    writeState({"2, 3 , 1 , 3001 ,0,-1,0,0,0,0,0,0,0,0", "2, 3 , 3 , 3008 ,0,-1,0,0,0,0,0,0,0,0", "53, 0, 12"});
    F_Detailed& form = F_Detailed::Load();
    DesignSummary& s = openSummary(2, 8);
    // The exterior device fills the first row from OutShd[4] and the interior one the second row
    // from OutShd[2]. The supplier is added to the caption, the ventilation word to the value.
    EXPECT_EQ(item(s, "Sh_d_1")->text(), form.OutShd[4]->toPlainText().trimmed());
    EXPECT_EQ(item(s, "Sh_l_1")->text(), form.ToutShd[0]->text().trimmed() + QStringLiteral(" (Brisvik Persienner)"));
    EXPECT_EQ(item(s, "Sh_d_2")->text(),
              form.OutShd[2]->toPlainText().trimmed() + QStringLiteral(" - ") + text(450).trimmed().toLower());
    DesignSummary::Unload();
    F_Detailed::Unload();
  }
  {  // Its gap not ventilated, or no gap line: the other word.
    // The empty string stands for a file without a kind-53 line. It must read like a flag of 1, so
    // only a flag of 0 gives the word for a ventilated gap.
    for (const char* gap : {"53, 1, 12", ""}) {
      std::vector<std::string> lines = {"2, 3 , 3 , 3008 ,0,-1,0,0,0,0,0,0,0,0"};
      if (*gap) lines.emplace_back(gap);
      writeState(lines);
      F_Detailed& form = F_Detailed::Load();
      DesignSummary& s = openSummary(2, 8);
      EXPECT_EQ(item(s, "Sh_d_2")->text(),
                form.OutShd[2]->toPlainText().trimmed() + QStringLiteral(" - ") + text(448).trimmed().toLower())
          << gap;
      DesignSummary::Unload();
      F_Detailed::Unload();
    }
  }
  {  // A device between the panes: no suffix.
    writeState({"2, 3 , 2 , 3006 ,0,-1,0,0,0,0,0,0,0,0", "53, 0, 12"});
    F_Detailed& form = F_Detailed::Load();
    DesignSummary& s = openSummary(2, 8);
    // Without this check the comparison below would also pass if both texts were empty.
    ASSERT_FALSE(form.OutShd[2]->toPlainText().isEmpty());
    // The kind-53 flag is 0 as in the ventilated case above, yet nothing is added: the suffix
    // depends on the device being on the room side.
    EXPECT_EQ(item(s, "Sh_d_2")->text(), form.OutShd[2]->toPlainText().trimmed());
    DesignSummary::Unload();
    F_Detailed::Unload();
  }
  {  // An exterior shutter whose thermal resistance is calculated.
    // The thirteenth field switches the suffix on; it is the only difference from the second file
    // of this block, where it is 0.
    writeState({"2, 7 , 1 , 7001 ,0,0,0,0,0,0,0,0,1,0"});
    F_Detailed& form = F_Detailed::Load();
    // A fixed name replaces whatever the form found for the product, so the expected text does not
    // depend on the product list.
    form.OutShd[4]->setPlainText(QStringLiteral("Lucka"));
    DesignSummary& s = openSummary(2, 8);
    EXPECT_EQ(s.VentilatedShutter(), QStringLiteral(", ") + text(506).left(10).toLower());
    EXPECT_EQ(item(s, "Sh_d_1")->text(), QStringLiteral("Lucka, ") + text(506).left(10).toLower());
    DesignSummary::Unload();
    writeState({"2, 7 , 1 , 7001 ,0,0,0,0,0,0,0,0,0,0"});
    // Loading alone reads the changed file, so no setup is needed before asking. The summary had
    // to be unloaded first for that.
    EXPECT_TRUE(DesignSummary::Load().VentilatedShutter().isEmpty());
  }
}

// ---- The energy block ------------------------------------------------------------------

TEST_F(Summary, ADetailedSummaryShowsTheInputsWithTheirUnits) {
  writeState({"2, 2 , 1 , 5 , 0 , 0 , 0 ,0,0,0,0,0,0,0"});
  F_Detailed& form = F_Detailed::Load();
  form.mbCoolTemp->setText(QStringLiteral("25"));
  form.mbCoolTempH_N->setText(QStringLiteral("27"));
  form.mbHeatTemp->setText(QStringLiteral("21"));
  // Left empty to show that a missing value gives an empty label and not a lone unit.
  form.mbHeatTempH_N->clear();
  // Choice 0 stands for air taken from outdoors and choice 1 for a given temperature, so day and
  // night cover both ways of showing the supply air.
  form.cmbTempDay->setCurrentIndex(0);
  form.cmbTempNight->setCurrentIndex(1);
  form.FVT2->setText(QStringLiteral("16"));
  form.mbVent->setText(QStringLiteral("30"));
  form.mbVVX->setText(QStringLiteral("60"));
  // Only the start of the day is set; the 17 in the expected "(7 - 17)" is the end hour the form
  // already holds.
  form.SetDayHour(form.mbDayTimeSt, QStringLiteral("7"));
  DesignSummary& s = openSummary(2, 8);
  const QString heading = text(35) + QStringLiteral(" - ") + text(31);
  EXPECT_EQ(s.Main_heading->text(), heading);
  EXPECT_EQ(item(s, "Eb_heading")->text(), heading);
  EXPECT_EQ(s.windowTitle(), text(420));
  EXPECT_EQ(s.Ds_l_0->text(), text(418));
  EXPECT_EQ(s.CorvaneName->text(), QStringLiteral("Corvane"));
  EXPECT_EQ(item(s, "Eb_l_1")->text(), text(353) + QStringLiteral(" : "));
  EXPECT_EQ(item(s, "Eb_l_2")->text(), text(311).left(4));
  EXPECT_EQ(item(s, "Eb_d_1")->text(), QStringLiteral("25 °C"));
  EXPECT_EQ(item(s, "Eb_d_12")->text(), QStringLiteral("27 °C"));
  EXPECT_EQ(item(s, "Eb_d_2")->text(), QStringLiteral("21 °C"));
  EXPECT_TRUE(item(s, "Eb_d_22")->text().isEmpty()) << "no night heating";
  EXPECT_TRUE(item(s, "Eb_l_6")->text().endsWith(QStringLiteral(" (7 - 17)")));
  // Day supply air from outdoors: the combo's word; night: the temperature.
  EXPECT_TRUE(item(s, "Eb_d_5")->isVisibleTo(&s));
  // The word and the temperature have a label each, of which one is shown: labels 5 and 6 for the
  // day, 8 and 9 for the night.
  EXPECT_FALSE(item(s, "Eb_d_6")->isVisibleTo(&s));
  EXPECT_EQ(item(s, "Eb_d_5")->text(), form.cmbTempDay->currentText());
  EXPECT_FALSE(item(s, "Eb_d_8")->isVisibleTo(&s));
  EXPECT_EQ(item(s, "Eb_d_9")->text(), QStringLiteral("16 °C"));
  EXPECT_EQ(item(s, "Eb_d_7")->text(), QStringLiteral("30 l/s"));
  EXPECT_EQ(item(s, "Eb_d_11")->text(), QStringLiteral("60 %"));
  EXPECT_EQ(item(s, "Label4")->text(), QStringLiteral("Infiltration"));
  EXPECT_EQ(item(s, "Label5")->text(), form.Label17->text());
  EXPECT_EQ(item(s, "Eb_l_0")->text(), form.Reglering->text());
}

// The value label follows the control button's visibility, while its text follows the name's. A
// hidden name counts as no schedule even if its label still has text.
TEST_F(Summary, TheActiveScheduleStandsBesideTheControlButton) {
  writeState({"2, 2 , 1 , 5 , 0 , 0 , 0 ,0,0,0,0,0,0,0"});
  F_Detailed& form = F_Detailed::Load();
  struct Row {
    bool button, nameShown;
    const char* name;
    bool valueShown;
    const char* value;
  };
  const Row rows[] = {{true, true, "Summer", true, "Summer"},
                      // No active schedule: the place stays, empty, also when
                      // the hidden label still holds a schedule switched off.
                      {true, false, "Switched off", true, ""},
                      {false, true, "Summer", false, "Summer"},
                      {false, false, "", false, ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.button ? "button" : "no button") + ", name " + (row.nameShown ? "shown" : "hidden"));
    form.Reglering->setVisible(row.button);
    form.SchdName2->setVisible(row.nameShown);
    form.SchdName2->setText(QString::fromLatin1(row.name));
    DesignSummary& s = openSummary(2, 8);
    EXPECT_TRUE(item(s, "Eb_l_0")->isVisibleTo(&s));
    EXPECT_EQ(item(s, "Eb_d_0_1")->isVisibleTo(&s), row.valueShown);
    // In the rows without the button the value is hidden, so its text is not compared.
    if (row.valueShown) {
      EXPECT_EQ(item(s, "Eb_d_0_1")->text(), QString::fromLatin1(row.value));
    }
    // The next row needs a summary set up from the changed form, not the one already loaded.
    DesignSummary::Unload();
  }
}

TEST_F(Summary, ASimpleSummaryHidesTheEnergyBlock) {
  writeState({});
  F_Gvalue::Load();
  DesignSummary& s = openSummary(1, 2);
  EXPECT_EQ(s.Main_heading->text(), text(35) + QStringLiteral(" - ") + text(30));
  for (const char* name : {"Eb_heading", "Eb_l_0", "Eb_d_0_1", "Eb_l_1", "Eb_d_1", "Eb_d_11", "Label4", "Label5"})
    EXPECT_FALSE(item(s, name)->isVisibleTo(&s)) << name;
  // Two diagrams and the heading row.
  EXPECT_EQ(s.Diagrams->Rows(), 3);
  EXPECT_EQ(s.Diagrams->TextMatrix(1, 1), text(179));
  EXPECT_EQ(s.Diagrams->TextMatrix(2, 1), text(180));
}

// ---- The diagram list -----------------------------------------------------------------

TEST_F(Summary, TheDiagramListAndTheButtons) {
  writeState({});
  F_Detailed& form = detailedWithResults();
  DesignSummary& s = openSummary(2, 8);
  FlexGrid& list = *s.Diagrams;
  // Eight diagram rows and the heading. Row 8 is counted although it stays empty without a PV
  // awning.
  ASSERT_EQ(list.Rows(), 9);
  EXPECT_EQ(list.Cols(), 2);
  EXPECT_EQ(list.TextMatrix(0, 0), QStringLiteral("P"));
  EXPECT_EQ(list.TextMatrix(0, 1), text(129).section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + text(414).toLower());
  EXPECT_EQ(list.ColWidth(0), 300);
  EXPECT_EQ(list.ColWidth(1), 3000);
  EXPECT_EQ(list.TextMatrix(1, 1), text(214));
  EXPECT_EQ(list.TextMatrix(5, 1), QStringLiteral("Op. ") + text(214).toLower());
  EXPECT_EQ(list.TextMatrix(6, 1), text(363));
  EXPECT_EQ(list.TextMatrix(7, 1), text(382) + QStringLiteral(" / ") + text(385).toLower());
  EXPECT_TRUE(list.TextMatrix(8, 1).isEmpty()) << "no PV awning";
  const QRect place = DesignSummary::Twips(list);
  // The list is exactly as large as its cells: 300 + 3000 wide and nine rows of 255, or 2295,
  // high.
  EXPECT_EQ(place.width(), 3300);
  EXPECT_EQ(place.height(), 9 * 255);
  // The buttons under the list's right edge, the form around them.
  const QRect ok = DesignSummary::Twips(*s.Ok), print = DesignSummary::Twips(*s.PrintOut);
  EXPECT_EQ(ok.left(), 9765);
  EXPECT_EQ(print.left(), 8957) << "8956.5";
  // The list starts at 8040, so the buttons stand at 8040 + 2295 + 75 = 10410, and the form ends
  // 1500 below that.
  EXPECT_EQ(ok.top(), 8040 + 9 * 255 + 75);
  EXPECT_EQ(print.top(), ok.top());
  EXPECT_EQ(s.property("twipsSize").toSize(), QSize(10868, ok.top() + 1500));
  EXPECT_EQ(s.Ok->text(), QStringLiteral("OK"));
  EXPECT_EQ(s.PrintOut->text(), text(181));

  // Marks: a click in the names does nothing, a second click takes the mark away.
  emit list.cellClicked(2, 1);
  EXPECT_TRUE(list.TextMatrix(2, 0).isEmpty());
  mark(s, {2, 2});
  EXPECT_TRUE(list.TextMatrix(2, 0).isEmpty());
  mark(s, {1, 6, 8});
  EXPECT_EQ(list.TextMatrix(1, 0), QStringLiteral("X"));
  // Three rows carry a mark, but the count leaves out those that have nothing to print; rows 1 and
  // 6 remain.
  EXPECT_EQ(s.GetDiagramsToPrint(), 2) << "row 8 without a PV awning prints nothing";
  // Qt does not let the checked button of an exclusive group be switched off, so the exclusiveness
  // is lifted from all three before they are cleared.
  for (QRadioButton* option : {form.CheckPOwer, form.CheckOut, form.CheckSolar}) option->setAutoExclusive(false);
  for (QRadioButton* option : {form.CheckPOwer, form.CheckOut, form.CheckSolar}) option->setChecked(false);
  EXPECT_EQ(s.GetDiagramsToPrint(), 1) << "row 6 needs one of the design-day options";
}

// The buttons take the lower of two places: under the list, 8040 + 765 + 75 = 8880, or under the
// window rows, 8930. The short list of the simple summary ends higher than the rows, so the rows
// decide.
TEST_F(Summary, ASimpleSummaryKeepsItsButtonsBelowTheWindowRows) {
  writeState({ventilated(0, 0)});
  F_Gvalue::Load();
  DesignSummary& s = openSummary(1, 2);
  ASSERT_EQ(s.WindowRowsBottom(), 8930);
  EXPECT_EQ(DesignSummary::Twips(*s.Ok).top(), 8930) << "8040 + 3 x 255 + 75 would stand beside the rows";
}

// ---- Printing ----------------------------------------------------------------------------

TEST_F(Summary, ThreeMarkedDiagramsPrintFourLabelledPages) {
  writeState({});
  detailedWithResults();
  DesignSummary& s = openSummary(2, 8);
  mark(s, {1, 3, 6});
  ASSERT_EQ(s.GetDiagramsToPrint(), 3);
  // A known text is placed there first, so that any use of the clipboard while printing would show
  // afterwards.
  QGuiApplication::clipboard()->setText(QStringLiteral("the user's own text"));
  const fs::path pdf = buildFile("design_summary_detailed.pdf");
  // A file left from an earlier run would otherwise satisfy the check that this run wrote one.
  fs::remove(pdf);
  // Queues the answer to the print dialog, with the PDF file as its target, before the click that
  // opens it.
  script().answerPrint(true, QString::fromStdString(pdf.string()));
  s.show();
  QCoreApplication::processEvents();
  s.PrintOut_Click();
  EXPECT_TRUE(script().allAnswered());
  EXPECT_EQ(s.PrintedPages(), 4);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own text")) << "the clipboard is left alone";
  // Page 1 stays as printed: the buttons back, the list hidden.
  EXPECT_TRUE(DesignSummary::IsLoaded());
  EXPECT_TRUE(s.Ok->isVisibleTo(&s));
  EXPECT_TRUE(s.PrintOut->isVisibleTo(&s));
  EXPECT_TRUE(s.Sida->isVisibleTo(&s));
  EXPECT_TRUE(s.Daten->text().startsWith(QStringLiteral("Date : ")));
  EXPECT_FALSE(s.Diagrams->isVisibleTo(&s));
  EXPECT_FALSE(s.ExistDiagrams->isVisibleTo(&s));
  EXPECT_EQ(s.Sida->text().toStdString(), pageLabel(1, 4).toStdString());
  // The second page and the chart form are loaded only for printing and must be gone afterwards,
  // while the summary stays open.
  EXPECT_FALSE(DesignSummaryPage2::IsLoaded());
  EXPECT_FALSE(F_ChartTempHisto::IsLoaded());

  // Page 1, page 2 with the energy results, page 3 with two diagrams and
  // page 4 with the third.
  std::vector<std::string> labels;
  // Turned into standard strings so that a failed comparison prints readable text.
  for (const QString& l : s.PrintedPageLabels()) labels.push_back(l.toStdString());
  std::vector<std::string> expected;
  for (int k = 1; k <= 4; ++k) expected.push_back(pageLabel(k, 4).toStdString());
  EXPECT_EQ(labels, expected);
  ASSERT_TRUE(fs::exists(pdf));
  const int count = pdfPageCount(pdf);
  // The skip comes after the checks that need no outside tool, so a machine without poppler still
  // tests the page count and labels the summary reports.
  if (count < 0) GTEST_SKIP() << "poppler-utils are not installed";
  EXPECT_EQ(count, 4);
  // The pages as pictures in the build folder.
  const std::string convert =
      "pdftoppm -png -r 80 \"" + pdf.string() + "\" \"" + buildFile("design_summary_detailed").string() + "\"";
  EXPECT_EQ(std::system(convert.c_str()), 0);
}

TEST_F(Summary, ASimpleSummaryWithoutDiagramsIsOnePage) {
  writeState({});
  F_Gvalue::Load();
  DesignSummary& s = openSummary(1, 2);
  const fs::path pdf = buildFile("design_summary_simple.pdf");
  fs::remove(pdf);
  script().answerPrint(true, QString::fromStdString(pdf.string()));
  s.PrintOut_Click();
  // Nothing is marked, and the simple summary has no page of energy results, so only the first
  // page remains.
  EXPECT_EQ(s.PrintedPages(), 1);
  EXPECT_EQ(s.Sida->text().toStdString(), pageLabel(1, 1).toStdString());
  ASSERT_EQ(s.PrintedPageLabels().size(), 1u);
  const int count = pdfPageCount(pdf);
  if (count < 0) GTEST_SKIP() << "poppler-utils are not installed";
  EXPECT_EQ(count, 1);
}

// Covers the two ways printing can end early. Cancel leaves the summary open and usable, which the
// second attempt on the same form relies on; a failure reports a message and unloads it.
TEST_F(Summary, CancelPrintsNothingAndAFailureClosesTheSummary) {
  writeState({});
  detailedWithResults();
  DesignSummary& s = openSummary(2, 8);
  mark(s, {1});
  script().answerPrint(false);
  s.PrintOut_Click();
  EXPECT_EQ(s.PrintedPages(), 0);
  EXPECT_TRUE(s.Diagrams->isVisibleTo(&s)) << "the summary stays as it was";
  EXPECT_TRUE(s.Ok->isVisibleTo(&s));
  EXPECT_FALSE(s.Sida->isVisibleTo(&s));

  // The folder does not exist, so the PDF file cannot be opened for writing. The dialog itself is
  // accepted, and the failure comes only after it.
  script().answerPrint(true, QString::fromStdString((dir_ / "no such folder" / "summary.pdf").string()));
  script().answerMessage(Dialogs::vbOK, text(355));
  s.PrintOut_Click();
  EXPECT_TRUE(script().allAnswered());
  ASSERT_FALSE(script().shown().empty());
  EXPECT_EQ(script().shown().back().title, text(354));
  // The mask keeps the bits that choose the icon, so the buttons of the box do not enter the
  // comparison.
  EXPECT_EQ(script().shown().back().style & 0x70, Dialogs::vbExclamation);
  // The summary has been unloaded, so the reference to it must not be used from here on.
  EXPECT_FALSE(DesignSummary::IsLoaded());
  EXPECT_FALSE(F_ChartTempHisto::IsLoaded());
}

// ---- The Report buttons ---------------------------------------------------------------------

TEST_F(Summary, BothReportButtonsOpenTheSummaryAndItCloses) {
  writeState({});
  // What the opened summary shows, its picture in the build folder; then OK.
  auto expectSummary = [this](const std::string& picture) {
    // The row count is shared with the handler, which runs only when the dialog opens, after this
    // function has returned. The caller reads it once the button's call is over.
    auto rows = std::make_shared<int>(0);
    script().onModal(QStringLiteral("DesignSummary"), [rows, picture](QDialog& dialog) {
      auto& s = static_cast<DesignSummary&>(dialog);
      *rows = s.Diagrams->Rows();
      s.show();
      QCoreApplication::processEvents();
      EXPECT_TRUE(s.grab().save(QString::fromStdString(buildFile(picture).string())));
      corvane::test::ExpectSoundLayout(s, picture);
      // Closes the dialog from inside its handler; the report button's call returns only after
      // that.
      s.Ok->click();
    });
    return rows;
  };
  {
    F_Detailed& form = detailedWithResults();
    const auto rows = expectSummary("design_summary_detailed_page1.png");
    // The handler is called directly here, while the simple form below goes through a click on its
    // button.
    form.DataSummary_Click();
    EXPECT_TRUE(script().allAnswered());
    EXPECT_EQ(*rows, 9);
    EXPECT_EQ(ShadeDefs::SummaryPageOffset, 2);
    EXPECT_FALSE(DesignSummary::IsLoaded());
    // Unloaded so that the simple form is the only calculation form when its summary opens.
    F_Detailed::Unload();
  }
  F_Gvalue& g = F_Gvalue::Load();
  // No calculation has been run in this form, and Qt ignores click() on a disabled button, so the
  // button is enabled by hand.
  g.DataSummary->setEnabled(true);
  const auto rows = expectSummary("design_summary_simple_page1.png");
  g.DataSummary->click();
  EXPECT_TRUE(script().allAnswered());
  EXPECT_EQ(*rows, 3);
  // The detailed form left 2 here, so the 1 shows that the simple form sets the offset itself.
  EXPECT_EQ(ShadeDefs::SummaryPageOffset, 1);
  EXPECT_FALSE(DesignSummary::IsLoaded());
}

}  // namespace
