// The g-value form around its run: the case summary it opens with, the two
// charts, printing, the monthly export and its dialog, putting the room
// model back on every way out, and the run's refusal to show old results as
// new ones. On the installed tree of the main-window tests with the
// stand-in engines (calcrun_fixture.h).
#include "calcrun_fixture.h"

#include "calc/outwall.h"
#include "element_lines.h"
#include "model/surface.h"
#include "shading/frame.h"
#include "chart/chartcontrol.h"
#include "foundation/dialogs.h"
#include "foundation/casekey.h"
#include "foundation/controlfiles.h"
#include "foundation/language.h"
#include "platform/cp1252_qt.h"
#include "run/genpars.h"

#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <array>
#include <map>
#include <memory>
#include <optional>

namespace {

using namespace calcrun;
using Charts::AxisId;

// The language index is read at each call, so an expected text follows the language the program is
// running in instead of a fixed one.
QString text(int number) { return TORVE1::GetText(TORVE1::LanguageIndex, number); }
// The export works in byte strings, so the expected texts are brought to code page 1252 first;
// comparing them as Unicode would miss a wrongly encoded letter.
std::string text8(int number) { return platform::toCp1252(text(number)); }

// Each test starts with the main window loaded and no form of its own. Most of them write or
// change files of the case first and call F_Gvalue::Load afterwards, because much of what they
// check is settled by the opening itself.
class GValueForm : public CalculationRun {
 protected:
  void SetUp() override {
    CalculationRun::SetUp();
    StartForm::Load();
    // A fatal failure in SetUp keeps the test body from running, so a broken start is reported
    // here once and not as a row of odd form failures.
    ASSERT_EQ(Startup::LastStartUpProblem(), "");
  }
  // The looked-up path is dereferenced unchecked, so the case folder must already exist when this
  // is called; that holds once SetUp has loaded the main window.
  fs::path work() const { return *platform::resolve(project() / "Temporar"); }
  void writeState(const std::vector<std::string>& content) {
    // An ASSERT in a helper leaves only the helper. The calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(platform::writeFileAtomic(WSState::FilePath(work()), platform::joinLinesCrlf(content)));
  }
  // A results table of `months` months with distinct values per month.
  static std::vector<Shade::MonthlyGT> table(int months) {
    // Months count from 1 and entry 0 stays unused, so table(4) has five entries. The charts and
    // the export rely on the same layout.
    std::vector<Shade::MonthlyGT> t(static_cast<std::size_t>(months) + 1);
    for (int m = 1; m <= months; ++m) {
      Shade::MonthlyGT& r = t[static_cast<std::size_t>(m)];
      // The six series differ within each month, so a swapped column is noticed: month 3 gives 33,
      // 43 and 73 for G and 23, 38 and 63 for T. The other fields keep their defaults.
      r.GSystemMean = 30 + m, r.GShadeMean = 40 + m, r.GWindowMean = 70 + m;
      r.TSystemMean = 20 + m, r.TShadeMean = 35 + m, r.TWindowMean = 60 + m;
    }
    return t;
  }
  // The room model files whose bytes the form's opening must give back.
  std::map<std::string, std::string> roomModelFiles() const {
    // The project and the case each have a wall library, so the case's files get the prefix "case
    // " in their keys and the two cannot overwrite each other in the map.
    std::map<std::string, std::string> files;
    files["WALLS.LIB"] = readRaw(*platform::resolve(project() / "WALLS.LIB"));
    for (const char* name : {"walls.lib", "SURFACE.INP", "WSState.dat"}) {
      const auto found = platform::resolve(work() / name);
      // A file that does not exist is noted as "(none)". A file that appears or vanishes between
      // two snapshots therefore counts as a difference, just as changed bytes do.
      files[std::string("case ") + name] = found ? readRaw(*found) : std::string("(none)");
    }
    return files;
  }
};

// ---- Opening ------------------------------------------------------------------

TEST_F(GValueForm, OpeningShowsTheCaseSummary) {
  // An exterior venetian blind under automatic slat control, a between-pane
  // blind and an interior one: the interior one is shown in the shared box.
  writeState({"1, 1 , 2 ", "2, 3 , 1 , 3001 ,0,-1,0,0,0,0,0,0,0,0", "2, 3 , 2 , 3006 ,0,-1,0,0,0,0,0,0,0,0",
              "2, 3 , 3 , 3008 ,0,-1,0,0,0,0,0,0,0,0", "3, 250 ,1,1.3"});
  // Like the state file, this has to be in place before the form is loaded, since the summary
  // checked below is the one the form shows straight after opening.
  writeRaw(work() / "Blind_Control.dat", "1,3,10,80,-80\r\n");

  F_Gvalue& form = F_Gvalue::Load();

  EXPECT_EQ(form.windowTitle(), text(30));
  EXPECT_EQ(form.Label1[3]->text(), text(117));
  EXPECT_EQ(form.Text1[3]->toPlainText().toLower(), QStringLiteral("stockholm"));
  EXPECT_EQ(form.Text2->text(), QStringLiteral("180°")) << "rotation 0: the window faces south";
  EXPECT_TRUE(form.Text1[0]->toPlainText().startsWith(text(177) + QStringLiteral(" : ")));
  EXPECT_TRUE(form.Text1[0]->toPlainText().contains(QStringLiteral("Double_clear_4-12-4_air")));
  // The expected value is taken from the field of the parameter form itself, so the test holds
  // whatever that field starts with. That form is unloaded at once so that it does not stay open
  // behind the rest of the test.
  EXPECT_EQ(form.Eb_d_1->text(), GenPars::Load().Reflect->text());
  GenPars::Unload();
  // Text 24 holds the position headings side by side in fixed columns: the first starts at 0, the
  // second at 10 and the third at 25. The pieces are cut out by column and trimmed of their
  // padding.
  const QString positions = text(24);
  const QString blind = text(27).toLower();
  EXPECT_EQ(form.ToutShd[4]->text(), positions.mid(0, 8).trimmed() + QLatin1Char(' ') + blind);
  EXPECT_EQ(form.ToutShd[4]->toolTip(), QStringLiteral(" (Brisvik Persienner)"));
  EXPECT_EQ(form.OutShd[4]->toPlainText(), QStringLiteral("Brisvik Facade 80 Alu, (Ac)"));
  EXPECT_EQ(form.ToutShd[0]->text(), positions.mid(25, 8).trimmed() + QLatin1Char(' ') + blind);
  // No slat control inside: the product's slat angle with a blank for its sign.
  EXPECT_EQ(form.OutShd[1]->toPlainText(), QStringLiteral("Brisvik Interior 25 Wh,  0°"));
  // These buttons need results, so they stay disabled until a run has delivered some; only the
  // calculation can be started from here.
  for (QPushButton* b : {form.bPrint, form.bSave, form.DataSummary, form.Abort}) EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(form.cbCalculate->isEnabled());
  EXPECT_FALSE(form.SSTab1->isEnabled());
  EXPECT_TRUE(form.Chart_Gvalue->isHidden());
  EXPECT_EQ(TORVE1::CalculationMode, 1);
  EXPECT_TRUE(script().shown().empty());
}

TEST_F(GValueForm, WithoutDevicesThePositionsKeepTheirHeadings) {
  F_Gvalue& form = F_Gvalue::Load();
  const QString positions = text(24);
  EXPECT_EQ(form.ToutShd[4]->text(), positions.mid(0, 9).trimmed());
  // The lower box serves two positions, so without a device its heading joins both: 14 characters
  // from column 10, then " / ", then 9 characters from column 25. With a device, as in the test
  // above, only the position of that device is named.
  EXPECT_EQ(form.ToutShd[0]->text(), positions.mid(10, 14).trimmed() + QStringLiteral(" / ") + positions.mid(25, 9));
  EXPECT_TRUE(form.OutShd[4]->toPlainText().isEmpty());
  EXPECT_TRUE(form.OutShd[1]->toPlainText().isEmpty());
}

// Only the value 1 chooses the new model. A missing file, a 2 and an unknown value such as 7 all
// give the old model, and the opening writes the choice back in its padded form, so 7 becomes " 2
// ".
TEST_F(GValueForm, TheEmbrasureFileChoosesTheModelAndIsWrittenBack) {
  struct Row {
    const char* file;  // nullptr: no file
    bool newModel;
    const char* writtenBack;
  };
  const fs::path embrasure = work() / "ShadingEmbrasure";
  for (const Row& row : {Row{nullptr, false, " 2 "}, Row{" 1 ", true, " 1 "}, Row{" 2 ", false, " 2 "},
                         Row{"7", false, " 2 "}}) {
    SCOPED_TRACE(row.file ? row.file : "no file");
    // Each load writes the file again, so it is removed before every row; otherwise a row could
    // read what the row before it left. Removing a file that is not there is no error.
    fs::remove(embrasure);
    if (row.file) writeRaw(embrasure, std::string(row.file) + "\r\n");
    F_Gvalue& form = F_Gvalue::Load();
    EXPECT_EQ(form.Option1->isChecked(), row.newModel);
    EXPECT_EQ(form.Option2->isChecked(), !row.newModel);
    EXPECT_EQ(lines(embrasure), std::vector<std::string>{row.writtenBack});
    EXPECT_EQ(form.Option1->text().left(1), text(661).left(1).toUpper());
    F_Gvalue::Unload();
    // No event loop runs between the rows, so pending deferred deletions are carried out by hand.
    // A form still waiting for its deletion could otherwise live on beside the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(GValueForm, ASwitchableFirstGlassHidesTheShadingAndChangesTheLabels) {
  useSwitchableWindow();
  // Written to set two rules against each other: model 2 alone would give the labels 664 to 667,
  // and the switchable glass has to override them.
  writeRaw(work() / "ShadingEmbrasure", " 2 \r\n");  // the old model: the switchable labels win

  F_Gvalue& form = F_Gvalue::Load();
  EXPECT_TRUE(form.SwitchableGlass());
  EXPECT_EQ(form.THShading->text(), text(445));
  // isVisibleTo asks whether the widget would show if the form did. The form is never shown on
  // screen here, so isVisible would be false for every widget and prove nothing.
  for (QWidget* w : std::initializer_list<QWidget*>{form.ToutShd[4], form.ToutShd[0], form.OutShd[4], form.OutShd[1]})
    EXPECT_FALSE(w->isVisibleTo(&form)) << w->objectName().toStdString();
  form.ShowResults(table(2));
  EXPECT_EQ(form.Chart_Gvalue->seriesLabel(1), text(441));
  EXPECT_EQ(form.Chart_Gvalue->seriesLabel(2), text(439));
  EXPECT_EQ(form.Chart_Gvalue->seriesLabel(3), text(440));
  EXPECT_EQ(form.Chart_Tvalue->seriesLabel(1), text(444));
  EXPECT_EQ(form.Chart_Tvalue->seriesLabel(2), text(442));
  EXPECT_EQ(form.Chart_Tvalue->seriesLabel(3), text(443));
}

// ---- Charts --------------------------------------------------------------------

TEST_F(GValueForm, ResultsFillBothChartsWithThePensScalesAndLabels) {
  F_Gvalue& form = F_Gvalue::Load();
  auto months = table(3);
  // The default record has zeros throughout. The month must keep its row and be drawn at 0, not be
  // left out, or the later months would move to the left.
  months[2] = Shade::MonthlyGT{};  // a month without a record of its own
  form.Option1->setChecked(true);
  form.ShowResults(months);

  // The pointers to members let one set of checks serve both charts: each row names the three
  // fields to be plotted and the labels that belong to them, in the order system, shade, window.
  struct Expect {
    Charts::ChartControl* chart;
    double Shade::MonthlyGT::*system;
    double Shade::MonthlyGT::*shade;
    double Shade::MonthlyGT::*window;
    std::array<int, 3> labels;
  };
  for (const Expect& e : {Expect{form.Chart_Gvalue, &Shade::MonthlyGT::GSystemMean, &Shade::MonthlyGT::GShadeMean,
                                 &Shade::MonthlyGT::GWindowMean, {187, 185, 186}},
                          Expect{form.Chart_Tvalue, &Shade::MonthlyGT::TSystemMean, &Shade::MonthlyGT::TShadeMean,
                                 &Shade::MonthlyGT::TWindowMean, {190, 188, 189}}}) {
    Charts::ChartControl& c = *e.chart;
    SCOPED_TRACE(c.objectName().toStdString());
    EXPECT_FALSE(c.isHidden());
    EXPECT_EQ(c.chartType(), Charts::ChartType::XY2D);
    // The table has four entries but three months, and the unused entry 0 must not become a row.
    EXPECT_EQ(c.rowCount(), 3);
    EXPECT_EQ(c.columnCount(), 6);
    EXPECT_EQ(c.seriesCount(), 3);
    for (int m = 1; m <= 3; ++m) {
      // The chart data come in pairs of columns: series k has its X in column 2k - 1 and its Y in
      // column 2k. Series 3 thus takes columns 5 and 6, and all X columns repeat the month number.
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(c.data(m, 2 * k - 1), m);
      const auto& r = months[static_cast<std::size_t>(m)];
      EXPECT_EQ(c.data(m, 2), r.*e.system);
      EXPECT_EQ(c.data(m, 4), r.*e.shade);
      EXPECT_EQ(c.data(m, 6), r.*e.window);
    }
    EXPECT_EQ(c.data(2, 2), 0) << "plotted at 0";
    const Charts::Pen blue = c.pen(1), red = c.pen(2), yellow = c.pen(3);
    EXPECT_EQ(blue.colour, QColor(0, 0, 255));
    EXPECT_EQ(blue.style, Charts::PenStyle::Dash);
    EXPECT_EQ(blue.width, 40);
    EXPECT_EQ(red.colour, QColor(255, 0, 0));
    EXPECT_EQ(red.style, Charts::PenStyle::Solid);
    EXPECT_EQ(red.width, 30);
    EXPECT_EQ(yellow.colour, QColor(255, 255, 0));
    EXPECT_EQ(yellow.width, 30);
    const Charts::Axis& y = c.axis(AxisId::Y);
    EXPECT_FALSE(y.automatic);
    EXPECT_EQ(y.minimum, 0);
    EXPECT_EQ(y.maximum, 100);
    EXPECT_EQ(y.majorDivisions, 10);
    EXPECT_EQ(y.title, QStringLiteral("%"));
    EXPECT_EQ(y.titleSize, 10);
    const Charts::Axis& x = c.axis(AxisId::X);
    EXPECT_FALSE(x.automatic);
    EXPECT_EQ(x.minimum, 1);
    EXPECT_EQ(x.maximum, 12) << "whatever the number of months";
    EXPECT_EQ(x.majorDivisions, 11);
    EXPECT_EQ(x.title, text(198));
    EXPECT_EQ(x.titleSize, 10);
    EXPECT_TRUE(c.legend().visible);
    EXPECT_EQ(c.legend().location, Charts::LegendLocation::Top);
    EXPECT_EQ(c.legend().alignment, Charts::TextAlignment::Centre);
    EXPECT_EQ(c.legend().size, 8);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(c.seriesLabel(k), text(e.labels[static_cast<std::size_t>(k - 1)]));
    // What is drawn: three points a series at X = 1, 2, 3.
    const auto drawn = c.BuiltChart()->series();
    // Fatal, because the next line indexes into the list. The list counts from 0, so drawn[1] is
    // the second series, the one for the shade.
    ASSERT_EQ(drawn.size(), 3);
    auto* line = qobject_cast<QLineSeries*>(drawn[1]);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->count(), 3);
    // Point 2 is the third month: (3, 43) in the G chart, from 40 + 3, and (3, 38) in the T chart,
    // from 35 + 3.
    EXPECT_EQ(line->at(2), QPointF(3, months[3].*e.shade));
  }

  // The old model labels the device and the window with their own texts.
  form.Option2->setChecked(true);
  // The results are shown again after the switch, and the labels are checked only after that call.
  // The label of the whole system, 187, is the same in both models.
  form.ShowResults(months);
  EXPECT_EQ(form.Chart_Gvalue->seriesLabel(1), text(187));
  EXPECT_EQ(form.Chart_Gvalue->seriesLabel(2), text(664));
  EXPECT_EQ(form.Chart_Gvalue->seriesLabel(3), text(665));
  EXPECT_EQ(form.Chart_Tvalue->seriesLabel(2), text(666));
  EXPECT_EQ(form.Chart_Tvalue->seriesLabel(3), text(667));

  // An empty table: the scales and the legend, no points.
  form.ShowResults({});
  // An empty table lacks even the unused entry 0, so the number of months must not simply be taken
  // as the size less one: that would give -1, or a huge number in an unsigned type.
  EXPECT_EQ(form.Chart_Gvalue->rowCount(), 0);
  EXPECT_EQ(qobject_cast<QLineSeries*>(form.Chart_Gvalue->BuiltChart()->series()[0])->count(), 0);
  EXPECT_EQ(form.Chart_Gvalue->axis(AxisId::X).maximum, 12);
}

// ---- Printing --------------------------------------------------------------------

class GValuePrint : public GValueForm {
 protected:
  // The state the form is back in after printing.
  void expectRestored(F_Gvalue& form) {
    // Printing hides the buttons and Frame2, shows labels meant for paper only and recolours some
    // of the boxes. Each of these has to be undone whether the printing succeeded, was cancelled
    // or failed, which is why all three print tests end up here.
    EXPECT_TRUE(form.Frame2->isVisibleTo(&form));
    EXPECT_TRUE(form.bPrint->isEnabled());
    EXPECT_TRUE(form.bSave->isEnabled());
    EXPECT_TRUE(form.Abort->isVisibleTo(&form));
    EXPECT_TRUE(form.bOK->isVisibleTo(&form));
    for (QLabel* l : {form.Label4, form.Label2, form.Corvanedok}) EXPECT_FALSE(l->isVisibleTo(&form));
    // These three boxes are enabled and set to 250 for paper, so both their state and their screen
    // grey of 225 must come back. The device boxes below keep their own grey of 224 throughout.
    for (QWidget* box : std::initializer_list<QWidget*>{form.Text1[3], form.Text2, form.Text1[0]}) {
      EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
      EXPECT_EQ(box->palette().color(QPalette::Base), QColor(225, 225, 225));
    }
    for (QWidget* box : std::initializer_list<QWidget*>{form.OutShd[4], form.OutShd[1]}) {
      EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
      EXPECT_EQ(box->palette().color(QPalette::Base), QColor(224, 224, 224));
    }
  }
  // No run takes place here, so the results are put in directly and the two buttons are enabled by
  // hand, as they would be after a run. This lets the tests see them disabled during printing and
  // enabled again afterwards.
  F_Gvalue& formWithResults() {
    F_Gvalue& form = F_Gvalue::Load();
    form.ShowResults(table(12));
    form.bPrint->setEnabled(true);
    form.bSave->setEnabled(true);
    return form;
  }
};

// A seam that notes how the form looks while the printer dialog is open,
// then answers Cancel, or, given a PDF file, keeps a picture of the form as
// it is then and prints to the file.
class DressWatcher final : public Dialogs::Seam {
 public:
  // The watcher keeps a reference to the form, so the form must outlive it. An empty path stands
  // for Cancel, any other for printing to that file.
  explicit DressWatcher(F_Gvalue& form, fs::path pdf = {}) : form_(form), pdf_(std::move(pdf)) {}
  // The seam has to answer every kind of dialog, but only print() matters to these tests. The
  // others give a neutral reply and note nothing.
  int messageBox(const QString&, int, const QString&) override { return Dialogs::vbOK; }
  QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
  int showModal(QDialog&) override { return 0; }
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString folderName(const QString&, const QString&) override { return {}; }
  std::optional<QColor> color(const QColor&, const QString&) override { return std::nullopt; }
  bool print(QPrinter& printer, const QString&) override {
    ++shown;
    // The look of the form has to be read at this point, inside the call, since it is back to
    // normal by the time bPrint_Click returns. isHidden looks at the widget's own flag and so
    // works although the form itself is not on screen.
    dressed = form_.Frame2->isHidden() && form_.Abort->isHidden() && form_.bOK->isHidden() &&
              !form_.bPrint->isEnabled() && !form_.bSave->isEnabled() && !form_.Corvanedok->isHidden() &&
              form_.Corvanedok->text() == QStringLiteral("Corvane ") && !form_.Label4->isHidden() &&
              form_.Label2->text().contains(QStringLiteral(" / "));
    // The boxes are added to the same flag with &&, so a single one that is wrong makes the result
    // false and later ones cannot make it true again.
    for (QWidget* box : std::initializer_list<QWidget*>{form_.Text1[3], form_.Text2, form_.Text1[0]})
      dressed = dressed && box->isEnabled() && box->palette().color(QPalette::Base) == QColor(250, 250, 250);
    // The device boxes are printed as the screen shows them.
    for (QWidget* box : std::initializer_list<QWidget*>{form_.OutShd[4], form_.OutShd[1]})
      dressed = dressed && !box->isEnabled() && box->palette().color(QPalette::Base) == QColor(224, 224, 224);
    // Returning false is the answer Cancel. Counting and checking are already done, so both tests
    // learn how the form was dressed.
    if (pdf_.empty()) return false;
    // Taken while the dialog is open, because this is the only moment at which the test can
    // picture the dressed form. It is the reference the printed page is measured against later.
    picture = form_.grab().toImage();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf_.string()));
    return true;
  }
  int shown = 0;
  bool dressed = false;
  QImage picture;  // the form while the printer dialog was open

 private:
  F_Gvalue& form_;
  fs::path pdf_;
};

// The share of the pixels of a part of two pictures of one size where one
// is dark (text, lines) and the other not.
double darkMismatch(const QImage& a, const QImage& b, const QRect& part) {
  // A pixel counts as dark below a grey of 110. Greys of 100 and 120 therefore differ while 0 and
  // 100 do not, which ignores slight shifts of shade. For example, 200 differing pixels in a part
  // of 100 by 100 give 0.02. An empty part gives 0 and avoids a division by zero. The part must
  // lie within both pictures.
  int differ = 0;
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x)
      differ += (qGray(a.pixel(x, y)) < 110) != (qGray(b.pixel(x, y)) < 110);
  return part.isEmpty() ? 0 : double(differ) / (part.width() * part.height());
}

// Pixels dark enough to be text.
int darkPixels(const QImage& picture, const QRect& part) {
  // Uses the same limit of 110 as darkMismatch, so the two measures agree on what counts as text.
  // The bounds are inclusive because bottom() and right() of a QRect name the last row and column
  // inside it.
  int dark = 0;
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x) dark += qGray(picture.pixel(x, y)) < 110;
  return dark;
}

TEST_F(GValuePrint, CancelInThePrinterDialogPrintsNothingAndRestoresTheForm) {
  F_Gvalue& form = formWithResults();
  auto* watcher = new DressWatcher(form);
  // The seam now belongs to Dialogs, and the scripted one it replaces is handed back. The plain
  // pointer stays usable only as long as the watcher is installed.
  auto scripted = Dialogs::install(std::unique_ptr<Dialogs::Seam>(watcher));
  form.bPrint_Click();
  // Both values are copied before the scripted seam is put back, because that call gives up the
  // watcher and the pointer must not be used after it.
  const int shown = watcher->shown;
  const bool dressed = watcher->dressed;
  Dialogs::install(std::move(scripted));
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(dressed) << "the dialog is shown over the form dressed for paper";
  expectRestored(form);
  EXPECT_FALSE(form.Chart_Gvalue->isHidden());
}

TEST_F(GValuePrint, ThePageIsTheDressedFormInAPdfFile) {
  F_Gvalue& form = formWithResults();
  const fs::path pdf = dir_ / "page.pdf";
  auto* watcher = new DressWatcher(form, pdf);
  auto scripted = Dialogs::install(std::unique_ptr<Dialogs::Seam>(watcher));
  form.bPrint_Click();
  const bool dressed = watcher->dressed;
  const QImage dressedForm = watcher->picture;
  Dialogs::install(std::move(scripted));
  EXPECT_TRUE(dressed);
  const std::string bytes = readRaw(pdf);
  // The size rules out a file with hardly more than a header, and being fatal it stops the test
  // before the page is rendered from it.
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  expectRestored(form);

  // The page is the picture of the dressed form: the heading and the
  // print-time stamp stand on it where the form showed them, and the page
  // is not the form as it looks on screen.
  const auto page = pdfPicture(pdf);
  // Turning the PDF into a picture needs outside tools. Without them only the comparison is
  // skipped; the checks above on the file and the restored form have already counted.
  if (!page) GTEST_SKIP() << "poppler-utils are not installed";
  ASSERT_FALSE(page->isNull());
  // Grabbed after printing, so this is the form in its screen look. It serves as the
  // counterexample: the page has to resemble the dressed picture more than this one.
  const QImage shownForm = form.grab().toImage();
  // The pictures are brought to the size and pixel format of the page so that they can be compared
  // pixel by pixel, even if the proportions change a little.
  auto fit = [&](const QImage& picture) {
    return picture.scaled(page->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(page->format());
  };
  const QImage dressedOnPage = fit(dressedForm), shownOnPage = fit(shownForm);
  // Width and height are scaled separately, as in fit. On a page twice as wide as the form, a
  // label at x = 50 and 80 wide is looked for at x = 100 with a width of 160. The result is cut to
  // the page so that no pixel outside it is read.
  const double sx = double(page->width()) / form.width(), sy = double(page->height()) / form.height();
  auto onPage = [&](const QWidget* w) {
    const QRect r(w->mapTo(&form, QPoint(0, 0)), w->size());
    return QRect(int(r.left() * sx), int(r.top() * sy), int(r.width() * sx), int(r.height() * sy)) & page->rect();
  };
  EXPECT_LT(darkMismatch(*page, dressedOnPage, page->rect()), 0.02);
  for (const QLabel* label : {form.Corvanedok, form.Label2}) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QRect part = onPage(label);
    ASSERT_FALSE(part.isEmpty());
    // Scaling and rendering thicken or thin the letters, so the amounts of text need only agree
    // within 40 percent: 100 dark pixels on the form allow 60 to 140 on the page.
    const int printed = darkPixels(*page, part), dressedText = darkPixels(dressedOnPage, part);
    EXPECT_GT(printed, 20) << "the text is printed";
    EXPECT_NEAR(printed, dressedText, 0.4 * dressedText) << "as much text as the form showed";
    // A relative check needs no fixed limit: in the area of a label that only the dressed form
    // shows, the page must be closer to the dressed picture than to the screen one.
    EXPECT_LT(darkMismatch(*page, dressedOnPage, part), darkMismatch(*page, shownOnPage, part));
  }
}

TEST_F(GValuePrint, APrinterThatCannotStartIsReported) {
  F_Gvalue& form = formWithResults();
  // The dialog is accepted, but the output file lies in a folder that does not exist, so the
  // failure comes only when printing starts.
  script().answerPrint(true, QString::fromStdString((dir_ / "no such folder" / "page.pdf").string()));
  script().answerMessage(Dialogs::vbOK, text(355));
  form.bPrint_Click();
  // The printer dialog itself is recorded as the first entry, so the message about the failure is
  // the second, at index 1.
  ASSERT_EQ(script().shown().size(), 2u);
  EXPECT_EQ(script().shown()[1].title, text(354));
  // The mask keeps only the icon bits of the style, so the check does not depend on which buttons
  // the box has.
  EXPECT_EQ(script().shown()[1].style & 0x70, Dialogs::vbExclamation);
  expectRestored(form);
}

// ---- Export ------------------------------------------------------------------------

std::array<bool, 10> ticks(std::initializer_list<int> on) {
  // Starts with all ten ticks off. The numbers given must lie between 0 and 9, and their order is
  // lost here, which is why the export can only follow the order of its own table.
  std::array<bool, 10> t{};
  for (int k : on) t[static_cast<std::size_t>(k)] = true;
  return t;
}

TEST_F(GValueForm, ExportLinesFollowTheTableOrderAndFormat) {
  // Four entries make three months. Months or fields not set below stay at 0 and must still be
  // written, as 000.0.
  std::vector<Shade::MonthlyGT> months(4);
  months[3].GShadeMean = 45.24;
  months[3].TShadeMean = 5;
  months[1].GShadeMean = 103.6;
  const std::string header = text8(198) + "\t" + text8(185) + " (%)\t" + text8(188) + " (%)";
  // Every value is padded to three digits before the decimal point and rounded to one after it:
  // 45.24 becomes 045.2, 5 becomes 005.0 and 103.6 stays as it is.
  EXPECT_EQ(F_Gvalue::MonthlyExportText(months, ticks({0, 4}), false),
            header + "\r\n1\t103.6\t000.0\r\n2\t000.0\t000.0\r\n3\t045.2\t005.0\r\n");
  // Ticked in another order, written in the table's: GShadeMean before TWindowMean.
  const std::string nine = F_Gvalue::MonthlyExportText(months, ticks({9, 0}), true);
  // The last argument, true, asks for the titles of the old model, so the shade column is headed
  // by text 664 where the lines above have 185.
  EXPECT_EQ(platform::splitLines(nine).front(), text8(198) + "\t" + text8(664) + " (%)\t" + text8(667) + " (%)");
  // Nothing ticked: the month numbers alone; no TAB at the end of any line.
  EXPECT_EQ(F_Gvalue::MonthlyExportText(months, ticks({}), false), text8(198) + "\r\n1\r\n2\r\n3\r\n");
  // The dimensioning columns are written when ticked, in their places.
  months[3].GSystemDim = 7;
  // The 7 appears as 007.0 in the second column although tick 3 was given first; the column of
  // tick 2 comes before it and is still 0.
  EXPECT_EQ(platform::splitLines(F_Gvalue::MonthlyExportText(months, ticks({3, 2}), false)).back(),
            "3\t000.0\t007.0");
  // The user's number format.
  const QLocale saved;
  // The default locale holds for the whole process, so it is put back below. A failing EXPECT does
  // not leave the function, and the restoring line is reached in any case.
  QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
  EXPECT_EQ(platform::splitLines(F_Gvalue::MonthlyExportText(months, ticks({0, 4}), false)).back(),
            "3\t045,2\t005,0");
  QLocale::setDefault(saved);
  // An empty table: the header alone.
  EXPECT_EQ(F_Gvalue::MonthlyExportText({}, ticks({0}), false), text8(198) + "\t" + text8(185) + " (%)\r\n");
}

TEST_F(GValueForm, TheExportDialogWritesTheTickedSeries) {
  F_Gvalue& form = F_Gvalue::Load();
  form.Option1->setChecked(true);
  // The dialog takes its values from this shared table and not from the form, so the test fills it
  // directly instead of running a calculation.
  ShadeDefs::MonthlyGTResults = table(2);
  SaveSimple& dialog = SaveSimple::Load();
  EXPECT_EQ(dialog.windowTitle(), text(184));
  for (const auto& s : F_Gvalue::ExportColumns()) {
    QCheckBox* box = dialog.Check1[static_cast<std::size_t>(s.tick)];
    // Some columns of the export table are not offered to the user. Their boxes exist, so that the
    // tick numbers stay valid, but they are hidden.
    EXPECT_EQ(box->isVisibleTo(&dialog), s.shown) << s.tick;
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(box->text(), text(s.title));
  }
  // Mark all twice: the six shown boxes on, then off; the caption comes back.
  EXPECT_EQ(dialog.Command3->text(), text(365));
  dialog.Command3_Click();
  // Ten boxes exist and six are shown. Ticks 1, 3, 5 and 7 belong to hidden boxes and must stay
  // off, or columns the user never saw would be exported.
  EXPECT_EQ(dialog.Ticked(), ticks({0, 2, 4, 6, 8, 9}));
  EXPECT_EQ(dialog.Command3->text(), text(366));
  dialog.Command3_Click();
  EXPECT_EQ(dialog.Ticked(), ticks({}));
  EXPECT_EQ(dialog.Command3->text(), text(365));

  // Cancel in the file dialog: nothing, no message, the ticks stay.
  dialog.Check1[8]->setChecked(true);
  // An empty file name is how the file dialog reports Cancel.
  script().answerSaveFile(QString());
  dialog.Command1_Click();
  EXPECT_TRUE(SaveSimple::IsLoaded());
  EXPECT_TRUE(dialog.Check1[8]->isChecked());

  // A file that cannot be written: said so, nothing left, the dialog stays.
  const fs::path bad = dir_ / "missing" / "gt.txt";
  script().answerSaveFile(QString::fromStdString(bad.string()));
  script().answerMessage(Dialogs::vbOK, QStringLiteral("could not be written"));
  dialog.Command1_Click();
  EXPECT_TRUE(SaveSimple::IsLoaded());
  // The missing folder must not be created on the way to the failed write.
  EXPECT_FALSE(fs::exists(bad.parent_path()));

  // Written: the message names the file; the dialog goes.
  const fs::path good = dir_ / "gt.txt";
  // The file exists beforehand with other content. Comparing the raw bytes at the end shows that
  // nothing of the old text remains.
  writeRaw(good, "an older export that is replaced");
  script().answerSaveFile(QString::fromStdString(good.string()));
  script().answerMessage(Dialogs::vbOK, text(196) + QLatin1Char(' ') + QString::fromStdString(good.string()));
  dialog.Command1_Click();
  EXPECT_FALSE(SaveSimple::IsLoaded());
  // Tick 8 is the G value of the window, 70 plus the month, so the two months read 071.0 and
  // 072.0.
  EXPECT_EQ(readRaw(good), text8(198) + "\t" + text8(186) + " (%)\r\n1\t071.0\r\n2\t072.0\r\n");
  EXPECT_EQ(script().shown().back().title, text(197));
  EXPECT_EQ(script().shown().back().style, Dialogs::vbInformation) << "a success, not a warning";
  EXPECT_TRUE(script().allAnswered());
}

// ---- The room model comes back whole -------------------------------------------------

TEST_F(GValueForm, EveryWayOutPutsTheRoomModelBackExactly) {
  // A wall of its own: U 0.3 with heavy outer walls, so the opening's 0.150
  // and light constructions change the library and the elements.
  {
    OutWall& walls = OutWall::Load();
    walls.mebUval->setText(QStringLiteral("0.300"));
    walls.rbHeavy[0]->setChecked(true);
    walls.bOk_Click();
    OutWall::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The wall is fitted in whole millimetres, so the U value it ends up with need not be exactly
  // the 0.300 typed in. The value the form shows is read back and used as the expected one.
  const QString shownUValue = OutWall::Load().mebUval->text();  // the fitted wall, in whole millimetres
  OutWall::Unload();
  Surface::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const auto before = roomModelFiles();
  // The three ways to leave: the OK button, rejecting the dialog as Esc does, and unloading the
  // form from the program. All are measured against the one snapshot above, so anything a round
  // leaves behind also fails the next.
  const std::vector<std::pair<const char*, std::function<void(F_Gvalue&)>>> exits = {
      {"OK", [](F_Gvalue& f) { f.bOK_Click(); }},
      {"Esc", [](F_Gvalue& f) { f.reject(); }},
      {"unload", [](F_Gvalue&) { F_Gvalue::Unload(); }}};
  for (const auto& [name, leave] : exits) {
    SCOPED_TRACE(name);
    F_Gvalue& form = F_Gvalue::Load();
    EXPECT_EQ(form.SavedUValue, shownUValue);
    // Index 2 is the place of rbHeavy[0] in the saved button states, the option chosen at the
    // start of the test.
    EXPECT_TRUE(form.SavedConstruction[2]) << "heavy outer wall kept";
    EXPECT_FALSE(form.SavedFrameUValue.isEmpty());
    // Shows that the opening really changes the files. Without this check a form that touched
    // nothing would pass the comparison after leaving.
    EXPECT_NE(roomModelFiles(), before) << "the opening holds the wall at 0.150";
    leave(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(F_Gvalue::IsLoaded());
    const auto after = roomModelFiles();
    for (const auto& [file, bytes] : before) EXPECT_EQ(after.at(file), bytes) << file;
  }
  EXPECT_TRUE(script().shown().empty());
}

// The opening holds the wall through the outer-wall form's procedures on
// the case: the same files and messages as loading that form, typing the
// fixed U value, choosing the light options and pressing its OK, then the
// frame step as before.
TEST_F(GValueForm, TheOpeningsOuterWallIsWhatTheOuterWallFormGave) {
  const fs::path surfaceFile = *platform::resolve(work() / "SURFACE.INP");
  const std::vector<std::string> delivered = lines(surfaceFile);
  std::vector<std::string> withDevice = delivered;
  // Adds one shading device at the end of the elements: its name, then a line led by a tab for
  // each attribute. Attributes without a value still take a line of their own.
  for (const char* line : {"XScreen", "\t0", "\t90", "\t0", "\t0.1", "\t0.6", "\t0.7", "\t0", "\t0", "\t1.4",
                           "\t1.6", "\t", "\t", "\t", "\t", "\t0", "\t70", "\t20", "\t87", "\t87", "\t", "\t", "\t",
                           "\t", "\t", "\t", "\t", "\t", "\t"})
    withDevice.emplace_back(line);
  // The message boxes are counted in two parts because the opening does more than the two forms:
  // in the refused-wall row the forms show 11 boxes and the opening 11 + 1 = 12.
  struct Row {
    const char* what;
    std::vector<std::string> surface;
    int formBoxes;   // message boxes the two forms show
    int laterBoxes;  // and the opening's later steps
  };
  const Row rows[] = {
      {"the delivered room", delivered, 0, 0},
      {"an outer wall refused when it is left", testenv::withElementAttributes(delivered, {{"OWup", 2, "200"}}), 11,
       1},
      {"a case with a shading device", withDevice, 0, 0},
  };
  // The files of the wall; the window-size line of WSState.dat is the
  // frame step's and the opening's later steps rewrite the file.
  const auto wallFiles = [&] {
    auto files = roomModelFiles();
    files.erase("case WSState.dat");
    return files;
  };
  const fs::path projectWalls = *platform::resolve(project() / "WALLS.LIB");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The surface file of the row is written before the snapshot, so putBack returns to the state
    // this row starts from and not to the delivered room.
    ASSERT_TRUE(platform::writeFileAtomic(surfaceFile, platform::joinLinesCrlf(row.surface)));
    const auto before = roomModelFiles();
    // Both ways have to start from the same files. Each case file is removed under the name it is
    // found by and then written anew; one that was "(none)" stays removed.
    const auto putBack = [&] {
      writeRaw(projectWalls, before.at("WALLS.LIB"));
      for (const char* name : {"walls.lib", "SURFACE.INP", "WSState.dat"}) {
        const std::string& bytes = before.at(std::string("case ") + name);
        if (const auto found = platform::resolve(work() / name)) fs::remove(*found);
        if (bytes != "(none)") writeRaw(work() / name, bytes);
      }
    };
    for (int k = 0; k < row.formBoxes; ++k) script().answerMessage(Dialogs::vbOK);
    // The list of shown boxes grows over all rows, so the start of this round is noted and only
    // the entries after it are counted.
    std::size_t from = script().shown().size();
    QString uValue;
    std::array<bool, 9> buttons{};
    {
      OutWall& walls = OutWall::Load();
      uValue = walls.mebUval->text();
      // The order matters: the array is compared element by element with SavedConstruction, which
      // keeps three buttons for each of three groups.
      buttons = {walls.rbLight[0]->isChecked(), walls.rbmean[3]->isChecked(), walls.rbHeavy[0]->isChecked(),
                 walls.rbLight[1]->isChecked(), walls.rbLight[3]->isChecked(), walls.rbHeavy[1]->isChecked(),
                 walls.rbLight[4]->isChecked(), walls.rbLight[2]->isChecked(), walls.rbHeavy[2]->isChecked()};
      walls.mebUval->setText(QStringLiteral("0.150"));
      // Indices 0, 1 and 4 are the first button of each group in the array above. 2 and 3 stand in
      // the middle places there, so the numbers cannot simply run on.
      for (int i : {0, 1, 4}) walls.rbLight[static_cast<std::size_t>(i)]->setChecked(true);
      walls.bOk_Click();
      OutWall::Unload();
    }
    {
      if (Surface::IsLoaded()) Surface::Unload();
      Frame& frame = Frame::Load();
      frame.U_Value->setText(QStringLiteral("2.150"));
      frame.bOk_Click();
      Frame::Unload();
    }
    if (Surface::IsLoaded()) Surface::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(static_cast<int>(script().shown().size() - from), row.formBoxes);
    std::vector<std::pair<QString, QString>> formBoxes;
    for (std::size_t k = from; k < script().shown().size(); ++k)
      formBoxes.emplace_back(script().shown()[k].title, script().shown()[k].prompt);
    const auto formFiles = wallFiles();
    // The forms have changed the files; without this the opening would start from a wall already
    // held at 0.150 and the comparison would mean nothing.
    putBack();

    for (int k = 0; k < row.formBoxes + row.laterBoxes; ++k) script().answerMessage(Dialogs::vbOK);
    from = script().shown().size();
    F_Gvalue& form = F_Gvalue::Load();
    EXPECT_EQ(form.SavedUValue, uValue);
    EXPECT_EQ(form.SavedConstruction, buttons);
    std::vector<std::pair<QString, QString>> boxes;
    for (std::size_t k = from; k < script().shown().size(); ++k)
      boxes.emplace_back(script().shown()[k].title, script().shown()[k].prompt);
    // Fatal, because the resize below would otherwise fill up a list that is too short with empty
    // entries. In the refused-wall row 12 boxes are expected here, and the last is then cut off to
    // leave the 11 of the wall.
    ASSERT_EQ(boxes.size(), formBoxes.size() + static_cast<std::size_t>(row.laterBoxes));
    boxes.resize(formBoxes.size());
    EXPECT_TRUE(boxes == formBoxes);
    // Compared inside EXPECT_TRUE, so a difference is reported by its message and not by printing
    // whole files.
    EXPECT_TRUE(wallFiles() == formFiles) << "the wall as the outer-wall form gave it";
    F_Gvalue::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(roomModelFiles() == before) << "and put back on leaving";
    putBack();
  }
}

TEST_F(GValueForm, AfterARunTheWallsComeBackAndTheRunsPreparationStays) {
  prepareGValueResults();
  // Only the project's wall library is expected back unchanged. The surface file is left out on
  // purpose, because the run's own change to it is meant to stay, as the end of the test checks.
  const auto wallsBefore = readRaw(*platform::resolve(project() / "WALLS.LIB"));
  F_Gvalue& form = F_Gvalue::Load();
  form.cbCalculate_Click();
  ASSERT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
  form.bOK_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(readRaw(*platform::resolve(project() / "WALLS.LIB")), wallsBefore);
  Surface& surface = Surface::Load();
  EXPECT_EQ(surface.AttributeValue(surface.ElementContaining("OWleft"), TORVE1::SurfaceAttr::MainAbsFront), 0)
      << "the run's facade absorptance stays";
  Surface::Unload();
}

// ---- Runs without new results ------------------------------------------------------

TEST_F(GValueForm, AFailedEngineIsNamedAndTheOldResultsAreNotShown) {
  prepareGValueResults();
  writeRaw(project() / "StandIn_tnoshade.cfg", "vak stop\n");
  // Four months of known values play the part of an earlier run, so the test can tell whether the
  // failed one overwrites them.
  ShadeDefs::MonthlyGTResults = table(4);
  F_Gvalue& form = F_Gvalue::Load();
  // One box: the calculation form leaves the broken chain to the g-value
  // form, which tells it with the engine's own reason.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Case tnoshade:\rSome problem has occurred in Module : Vak\r"
                                                       " Error: the stand-in was told to stop\r\r"));

  form.cbCalculate_Click();

  EXPECT_EQ(script().shown().size(), 1u);
  EXPECT_FALSE(form.LastRunCompleted());
  EXPECT_NE(form.LastRunProblem().find("tnoshade"), std::string::npos);
  // Four months and the unused entry 0 make five entries; month 4 of the system series is 30 + 4 =
  // 34.
  EXPECT_EQ(ShadeDefs::MonthlyGTResults.size(), 5u) << "the table keeps the last good run";
  EXPECT_EQ(ShadeDefs::MonthlyGTResults[4].GSystemMean, 34);
  EXPECT_TRUE(form.Chart_Gvalue->isHidden());
  EXPECT_TRUE(form.Chart_Tvalue->isHidden());
  for (QPushButton* b : {form.bPrint, form.bSave, form.Abort}) EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(form.cbCalculate->isEnabled());
  EXPECT_TRUE(form.bOK->isEnabled());
  // The calculation works through cases of its own, so after a failure the user's case has to be
  // the open one again and the extra cases have to be gone.
  EXPECT_EQ(TORVE1::CaseName, "temporar");
  expectRunCasesGone();
  EXPECT_TRUE(script().allAnswered());
}

// The first engine stopping in all five runs: one box for the whole
// calculation, the shared problem told once with the five cases.
TEST_F(GValueForm, AnEngineStoppingInEveryRunIsToldInOneBox) {
  prepareGValueResults();
  for (const auto& name : kFiveCases) writeRaw(project() / ("StandIn_" + name + ".cfg"), "vasp stop\n");
  F_Gvalue& form = F_Gvalue::Load();
  // The scripted answer names only part of the message; the complete wording is compared once the
  // run is over.
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Cases temporar, tnoshade, tnosun, tnothing, sunon:"));

  form.cbCalculate_Click();

  ASSERT_EQ(script().shown().size(), 1u);
  EXPECT_EQ(script().shown()[0].title, text(30));
  EXPECT_EQ(script().shown()[0].prompt.toStdString(),
            "The g-value calculation has no new results:\r"
            "Cases temporar, tnoshade, tnosun, tnothing, sunon:\r"
            "Some problem has occurred in Module : Vasp\r"
            " Error: the stand-in was told to stop\r"
            " Module Vez will not be run !\r"
            " Module Vito will not be run !\r"
            " Module Vorn will not be run !\r"
            " Module Vuna will not be run !\r"
            " Module Vak will not be run !\r"
            "\r"
            "The results of the previous calculation are not shown.");
  EXPECT_FALSE(form.LastRunCompleted());
  // Once the first engine has stopped, the later ones must not be started for any case. The
  // engines checked are the next in the chain and the last.
  for (const char* engine : {"vez", "vak"}) EXPECT_TRUE(casesRunBy(engine).empty()) << engine;
}

TEST_F(GValueForm, AMissingResultFileIsNamedWithItsCase) {
  prepareGValueResults();
  // The engine itself is not told to fail here; it merely has no result to deliver for this case.
  // A normal end alone must therefore not count as success.
  fs::remove(project() / "StandIn_sunon_Vol_load.txt");
  F_Gvalue& form = F_Gvalue::Load();
  script().answerMessage(Dialogs::vbOK, QStringLiteral("sunon: Vak ended without writing Vol_load.txt"));
  form.cbCalculate_Click();
  EXPECT_FALSE(form.LastRunCompleted());
  // No earlier results were put in here, so the table must remain empty instead of holding the
  // cases that did succeed.
  EXPECT_TRUE(ShadeDefs::MonthlyGTResults.empty());
  EXPECT_FALSE(form.bSave->isEnabled());
  EXPECT_TRUE(script().allAnswered());
}

TEST_F(GValueForm, AUsersCaseWhoseNameHoldsARunCaseNameIsLeftAlone) {
  prepareGValueResults();
  // The name holds "sunon" and the description holds two more run case names. Clearing the run
  // cases must therefore compare whole names, since a search for part of a line would take this
  // case along.
  ASSERT_TRUE(CopyCase::SaveCase("temporar", "sunon2", "tnosun and temporar copy").ok());
  // The calculation is to start from temporar, whichever case the saving left open.
  OpenCase::OpenByName("temporar");
  F_Gvalue& form = F_Gvalue::Load();
  form.cbCalculate_Click();
  ASSERT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
  // Each engine must have run exactly the five cases, in their order; the user's extra case must
  // not be among them.
  for (const char* engine : kEngines) EXPECT_EQ(casesRunBy(engine), kFiveCases) << engine;
  EXPECT_TRUE(platform::resolve(project() / "sunon2")) << "not deleted";
  EXPECT_TRUE(ContainsLine(lines(project() / "CASES.LIB"), "sunon2 - tnosun and temporar copy"));
}

TEST_F(GValueForm, TheEditionBatchModeEndsWithAFailureAndNoMonthlyFile) {
  // SetUp has already started the program in the ordinary way, so the tree is laid out anew for a
  // second start in batch mode.
  freshTree();
  linkPrograms();
  // Has to be set before the main window is loaded, because the whole batch run, its end included,
  // takes place within that call.
  Startup::ProgramCommandLine = "TARLO-CORVANE";
  prepareGValueResults();
  writeRaw(project() / "StandIn_tnothing.cfg", "vak stop\n");
  // Results left by an earlier batch run. If the file were still there after the failure, whoever
  // reads it could not tell old numbers from new.
  writeRaw(system() / "ZIZOZAR" / "Monthly_gT.txt", " 1\t100.0\t050.0\t050.0\t060.0\t025.0\t015.0\r\n");
  const std::string walls = readRaw(*platform::resolve(project() / "WALLS.LIB"));
  // The broken chain goes to standard error with the run's outcome: no box.

  StartForm::Load();

  EXPECT_TRUE(Startup::ProgramEnded);
  EXPECT_EQ(Startup::ProgramExitStatus, 1);
  EXPECT_FALSE(fs::exists(system() / "ZIZOZAR" / "Monthly_gT.txt")) << "an old file never passes for new results";
  EXPECT_EQ(readRaw(*platform::resolve(project() / "WALLS.LIB")), walls) << "the batch end puts the walls back";
  EXPECT_TRUE(script().allAnswered());
}

// ---- The main window -------------------------------------------------------------

TEST_F(GValueForm, TheSolarTransmissionButtonOpensTheForm) {
  // SetUp has loaded the main window, so the pointer is valid and can be dereferenced without a
  // check.
  StartForm& window = *StartForm::Loaded();
  ASSERT_TRUE(window.IsAvailable("gvalue(10)"));
  ASSERT_TRUE(window.gvalue[10]->isEnabled());
  bool shown = false;
  // The handler runs while the click below is still being carried out, in place of a user at the
  // modal form. It has to press OK itself, since nobody else would close the form.
  script().onModal(QStringLiteral("F_Gvalue"), [&](QDialog& dialog) {
    shown = true;
    auto& form = static_cast<F_Gvalue&>(dialog);
    EXPECT_EQ(form.windowTitle(), text(30));
    form.bOK->click();
  });
  window.gvalue[10]->click();
  // The checks inside the handler count only if it was called. Without this flag a button that
  // opened nothing would pass.
  EXPECT_TRUE(shown);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(F_Gvalue::IsLoaded());
}

}  // namespace
