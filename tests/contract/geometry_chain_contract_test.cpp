// The room, its embrasure, its outer walls and its exterior devices at the
// edges of what their forms accept, through the whole engine chain and
// Comfort on the working case of a started front end. The largest and the
// smallest value each box takes are applied through the form's OK, the
// engine input is written as the calculation form writes it, and VASP, VEZ,
// VITO, VORN, VUNA, VAK and Comfort must each end normally; one value
// beyond, the form refuses first with the line that names the box and its
// range, and writes nothing. The boxes of one form that do not bound each
// other share a run: all at their largest, all at their smallest.
//
// The engine headers come before Qt's, whose "slots" is a macro.
#include "comfort/comfort.h"
#include "enginelib/blind_window.h"
#include "vak/vak.h"
#include "vasp/vasp.h"
#include "vez/vez.h"
#include "vito/vito.h"
#include "vorn/vorn.h"
#include "vuna/vuna.h"

#include "../gui/shading/exterior_fixture.h"

#include "calc/geometry.h"
#include "calc/outwall.h"
#include "climate/solarcontrol.h"
#include "engine_chain.h"
#include "foundation/fieldlimits.h"
#include "platform/vbnum.h"
#include "shading/frame.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace L = TORVE1::FieldLimits;

// The values of a form's boxes in order and what the form must say, nullptr
// when it takes them and the chain runs.
struct BoxRow {
  std::vector<const char*> values;
  const char* refusal;
};

class EdgeChainContract : public ExteriorFormTest {
 protected:
  void SetUp() override {
    ExteriorFormTest::SetUp();
    addExampleFabrics();
    useTexts({{10, "Window"},    {52, "E"},       {56, "Angle"},   {77, "T"},        {78, "R"},
              {108, "Dim"},      {109, "digits only"}, {111, "Input check"}, {127, "(>0)"},
              {161, "number?"},  {164, "Product?"}, {166, "Width"}, {167, "Distance"}, {123, "U-value"},
              {126, "no number"}, {232, "Write the number with a"}, {236, "Decimal point"},
              {424, "At least"}, {437, "kLux?"},  {438, "At most"}, {454, "The U-value must be W/m2K"},
              {503, "PV e >= 0"}, {645, "U-value frame"}});
  }
  void TearDown() override {
    Geometry::Unload();
    OutWall::Unload();
    SolarControl::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ExteriorFormTest::TearDown();
  }

  // The engine input of the working case and the chain on it: empty when
  // every program ends normally, else the program and the words it stopped
  // with (the lines of its text window that hold words).
  std::string chainProblem() {
    const auto problems = enginecase::WriteEngineInput(project(), caseDir());
    if (!problems.empty()) return "engine input: " + problems.front();
    const std::vector<enginecase::ChainEngine> chain = {
        {"Vasp", vasp::run_vasp}, {"Vez", vez::run_vez},   {"Vito", vito::run_vito},          {"Vorn", vorn::vorn_body},
        {"Vuna", vuna::run_vuna}, {"Vak", vak::vak_body}, {"Comfort", comfort::comfort_body}};
    fs::remove(caseDir() / "Screen.lis");
    for (const enginecase::ChainEngine& e : chain) {
      enginecase::WriteStartStatus(caseDir());
      if (enginecase::RunEngineIn(e.name, caseDir(), e.body) == 0) continue;
      std::string words;
      for (const std::string& line : lines(caseDir() / "Screen.lis"))
        if (std::any_of(line.begin(), line.end(), [](unsigned char c) { return std::isalpha(c); }) &&
            words.size() < 400)
          words += line + " | ";
      return e.name + ": " + words;
    }
    return {};
  }

  // What a refused input must leave as it was: the case's elements and
  // window state, the project's wall library and the user's own products.
  std::string written() const {
    return testenv::readRaw(caseDir() / "SURFACE.INP") + "|" + testenv::readRaw(caseDir() / "WSState.dat") + "|" +
           testenv::readRaw(*platform::resolve(project() / "WALLS.LIB")) + "|" +
           testenv::readRaw(project() / "Shades_!My_sunshades.Lib");
  }

  // One row: `fillAndPress` loads the form, sets its boxes and presses its
  // OK. Without `refusal` the form takes the input and the chain runs clean
  // on it; with it the form refuses with a message holding `refusal` and
  // writes nothing.
  template <class Form>
  void expectRow(const std::string& row, const std::function<void()>& fillAndPress, const char* refusal) {
    SCOPED_TRACE(row);
    const std::string before = written();
    const std::size_t shown = script().shown().size();
    if (refusal) script().answerMessage(Dialogs::vbOK, QString::fromUtf8(refusal));
    fillAndPress();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (refusal) {
      EXPECT_TRUE(Form::IsLoaded()) << "refused, the form stays open";
      ASSERT_EQ(script().shown().size(), shown + 1);
      EXPECT_NE(script().shown().back().prompt.indexOf(QString::fromUtf8(refusal)), -1)
          << script().shown().back().prompt.toStdString();
      Form::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_EQ(written(), before) << "a refused input writes nothing";
      return;
    }
    ASSERT_FALSE(Form::IsLoaded()) << "refused: "
                                   << (script().shown().size() > shown ? script().shown().back().prompt.toStdString()
                                                                       : std::string("without a message"));
    EXPECT_EQ(chainProblem(), "");
  }

  // The rows of one device form. The first row is the form's largest
  // device: after it the frame form takes the embrasure to its ends (1 cm,
  // as the g-value calculation's variant without the niche, and 999 cm),
  // the builders move the device along and the chain runs on each; then the
  // case's own embrasure comes back for the other rows.
  template <class Form>
  void deviceRows(const std::function<void(Form&, const std::vector<const char*>&)>& fill,
                  const std::vector<BoxRow>& rows) {
    const std::string ownNiche = [] {
      Frame& f = Frame::Load();
      const std::string g = f.box_g->text().toStdString();
      Frame::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return g;
    }();
    bool first = true;
    for (const BoxRow& row : rows) {
      std::string name = Form::FormTable().formName;
      for (const char* v : row.values) name += std::string(" ") + v;
      expectRow<Form>(
          name,
          [&] {
            Form& form = Form::Load();
            fill(form, row.values);
            form.bOK_Click();
          },
          row.refusal);
      if (!first) continue;
      first = false;
      for (const char* g : {"1", "999"})
        expectRow<Frame>(name + " in an embrasure of " + g + " cm", [&] { setNiche(g); }, nullptr);
      setNiche(ownNiche.c_str());
      ASSERT_FALSE(Frame::IsLoaded());
    }
  }
  static void setNiche(const char* g) {
    Frame& f = Frame::Load();
    f.box_g->setText(QString::fromLatin1(g));
    f.bOk_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The boxes of a loaded form, in order; nullptr leaves a box as it is.
  static void type(std::initializer_list<QLineEdit*> boxes, const std::vector<const char*>& values) {
    std::size_t i = 0;
    for (QLineEdit* box : boxes) {
      if (i < values.size() && values[i]) box->setText(QString::fromLatin1(values[i]));
      ++i;
    }
  }
};


TEST_F(EdgeChainContract, TheQuickRoomsEdgesRunThroughTheChainWithTheAwningReplacedOrAreRefusedByTheirBox) {
  // An exterior device on the window: the builders move it with every room.
  applyWindowExample();
  const BoxRow rows[] = {
      {{"5000", "2000", "5000", "150", "120", "80"}, nullptr},  // the largest room
      {{"5000", "2000", "30", "150", "120", "80"}, nullptr},    // the largest wall, the least depth
      {{"54", "54", "5000", "50", "50", "2"}, nullptr},         // the least wall, the largest depth
      {{"54", "54", "30", "50", "50", "2"}, nullptr},           // the least room around the least window
      {{"5000", "2000", "5000", "400", "1000", "2"}, nullptr},  // the largest window ...
      {{"5000", "2000", "5000", "1996", "200", "2"}, nullptr},  // ... as tall
      {{"5000", "2000", "5000", "80", "4996", "2"}, nullptr},   // ... and as wide as the room allows
      {{"5001", "2000", "5000", "150", "120", "80"}, "Dim a <=  5000\r"},
      {{"5000", "2001", "5000", "150", "120", "80"}, "Dim b <=  2000\r"},
      {{"5000", "2000", "5001", "150", "120", "80"}, "Dim c <=  5000\r"},
      {{"5000", "2000", "5000", "401", "1000", "2"}, "Window d x e <=  40 m2\r"},
      // Once told by the element form only, with neither box nor element.
      {{"99999", "99999", "9998", "99000", "99000", "80"}, "Dim a <=  5000\rDim b <=  2000\rDim c <=  5000\r"},
      // Five places hold a number beyond every double.
      {{"1E400", "2000", "5000", "150", "120", "80"}, "Dim a digits only\rDim a <=  5000\r"},
  };
  for (const BoxRow& row : rows) {
    std::string name;
    for (const char* v : row.values) name += std::string(v) + " ";
    expectRow<Geometry>(
        name,
        [&] {
          Geometry& g = Geometry::Load();
          const auto boxes = g.Boxes();
          for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(QString::fromLatin1(row.values[i]));
          g.bOK_Click();
        },
        row.refusal);
  }
  // The last room taken is the one the state file and the elements hold.
  EXPECT_EQ(stateLines().front().rfind("3, 5000 ,", 0), 0u) << stateLines().front();
  EXPECT_DOUBLE_EQ(stored().value("XAwnup", TORVE1::SurfaceAttr::DimA), 2 * 0.1 + 49.96);
}

// The embrasure depth g, the frame width h and the frame's U-value, with
// the window awning in front of the window.
TEST_F(EdgeChainContract, TheEmbrasureAndFrameEdgesRunThroughTheChainOrAreRefusedByTheirBox) {
  applyWindowExample();
  Frame& probe = Frame::Load();
  const auto [lowestU, highestU] = probe.FrameConstruction.UValueRange();
  // The widest frame leaves the glazing 30 cm either way.
  const int widest = static_cast<int>(std::floor((std::min(probe.OpeningWidthCm, probe.OpeningHeightCm) - 30) / 2));
  Frame::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const std::string highest = vb::Format(highestU, "0.00"), lowest = vb::Format(lowestU, "0.00");
  const std::string wide = std::to_string(widest), wider = std::to_string(widest + 1);
  const std::string comma = "U-value frame " + lowest + " - " + highest + "\rWrite the number with a decimal point (.)\r";
  struct Row {
    std::vector<const char*> values;  // g, h, U
    const char* refusal;
  };
  const Row rows[] = {
      {{"999", wide.c_str(), highest.c_str()}, nullptr},
      {{"1", "1", lowest.c_str()}, nullptr},  // as the g-value calculation's variant without the niche
      {{"1000", "10", "2.15"}, "Dim g <= 999\r"},
      {{"20", wider.c_str(), "2.15"}, "Window; >= 30\r"},
      {{"20", "10", "1,4"}, comma.c_str()},
  };
  for (const Row& row : rows) {
    expectRow<Frame>(
        std::string(row.values[0]) + " " + row.values[1] + " " + row.values[2],
        [&] {
          Frame& f = Frame::Load();
          type({f.box_g, f.box_h, f.U_Value}, row.values);
          f.bOk_Click();
        },
        row.refusal);
  }
}

TEST_F(EdgeChainContract, TheOuterWallsEdgesRunThroughTheChainOrAreRefused) {
  struct Row {
    const char* u;
    const char* refusal;
  };
  const Row rows[] = {
      {"1.5", nullptr},
      {"0.05", nullptr},
      {"1.51", "The U-value must be  <= 1.5 W/m2K\r"},
      {"0.049", "The U-value must be  >= 0.05 W/m2K\r"},  // VORN computes no wall of 0.005 to 0.023
      {"0,18", "U-value no number\rWrite the number with a decimal point (.)\r"},
  };
  for (const Row& row : rows) {
    expectRow<OutWall>(
        row.u,
        [&] {
          OutWall& form = OutWall::Load();
          form.mebUval->setText(QString::fromLatin1(row.u));
          form.bOk_Click();
        },
        row.refusal);
  }
}

TEST_F(EdgeChainContract, TheWindowAwningsEdgesRunThroughTheChainOrAreRefusedByTheirBox) {
  deviceRows<Awning>(
      [](Awning& f, const std::vector<const char*>& v) {
        choose(f, "!My_sunshades", kWindowFabric);
        type({f.box_a, f.box_b, f.box_c, f.box_d, f.box_e}, v);
      },
      {{{"999", "179", "999", "999", "999"}, nullptr},
       {{"999", "1", "999", "999", "999"}, nullptr},
       {{"1", "90", "0", "0", "0"}, nullptr},
       {{"1", "179", "0", "0", "1"}, nullptr},
       // 100 m of side distance and a niche of 1 cm: VAK's "close error in qmv_polcut".
       {{"1000", "90", "1000", "1000", "1000"}, "Dim a <= 999\rDim c <= 999\rDim d <= 999\rDim e <= 999\r"}});
}

TEST_F(EdgeChainContract, TheItalianAwningsEdgesRunThroughTheChainOrAreRefusedByTheirBox) {
  deviceRows<Iawning>(
      [](Iawning& f, const std::vector<const char*>& v) {
        choose(f, "!My_sunshades", kItalianFabric);
        type({f.box_a, f.box_b, f.box_c, f.box_d, f.box_e, f.box_f}, v);
      },
      {{{"999", "179", "999", "999", "999", "999"}, nullptr},
       {{"999", "1", "999", "999", "999", "999"}, nullptr},
       {{"1", "1", "0", "0", "0", "1"}, nullptr},
       {{"1", "179", "0", "0", "1", "1"}, nullptr},
       {{"1000", "90", "1000", "1000", "1000", "1000"},
        "Dim a <= 999\rDim c <= 999\rDim d <= 999\rDim e <= 999\rDim f <= 999\r"}});
}

TEST_F(EdgeChainContract, ThePvAwningsEdgesRunThroughTheChainOrAreRefusedByTheirBox) {
  // a, b, c, d and the extra panel's height e.
  deviceRows<Awning_PV>(
      [](Awning_PV& f, const std::vector<const char*>& v) {
        choose(f, "Varnolt", 2007);
        setPanel(f, true);
        type({f.box_a, f.box_b, f.box_c, f.box_d, f.box_e}, v);
      },
      {{{"999", "90", "999", "999", "999"}, nullptr},
       {{"999", "0", "999", "999", "999"}, nullptr},
       {{"1", "0", "0", "0", "0"}, nullptr},
       {{"1", "90", "0", "0", "1"}, nullptr},
       {{"1000", "30", "1000", "1000", "1000"}, "Dim a <= 999\rDim c <= 999\rDim d <= 999\rDim e <= 999\r"}});
}

TEST_F(EdgeChainContract, TheFixedSlatScreensEdgesRunThroughTheChainOrAreRefusedByTheirBox) {
  // The form's boxes a, b, the slat angle d, the length c and the tilt e,
  // with the front strip.
  static_assert(L::kFixedScreenTiltMaxDeg < enginelib::kMaxBlindWindowTiltDeg);
  deviceRows<Fixblind>(
      [](Fixblind& f, const std::vector<const char*>& v) {
        choose(f, "!My_sunshades", kLouvre);
        type({f.box_a, f.box_b, f.box_c, f.box_d, f.box_e}, v);
        f.PVShare->setText("50");
        f.Chkkappa->setChecked(true);
      },
      {{{"999", "999", "90", "999", "87"}, nullptr},
       {{"999", "999", "-90", "999", "0"}, nullptr},
       {{"0", "0", "0", "1", "0"}, nullptr},
       {{"1000", "1000", "0", "1000", "45"}, "Dim a <= 999\rDim b <= 999\rDim c <= 999\r"},
       // Horizontal: VUNA takes a window with a venetian layer only up to 87.5 degrees.
       {{"5", "10", "0", "60", "88"}, "Angle e, >= 0 - <= 87\r"},
       {{"5", "10", "0", "60", "87.5"}, "Angle e, >= 0 - <= 87\r"}});  // applied as 88
}

TEST_F(EdgeChainContract, TheFacadeBlindAndTheScreenRunThroughTheChainAtTheirEdges) {
  deviceRows<Facadeblind>(
      [](Facadeblind& f, const std::vector<const char*>& v) {
        choose(f, "!My_sunshades", kBlind);
        type({f.box_c}, v);
        f.Option1[1]->setChecked(true);
      },
      {{{"90"}, nullptr}, {{"-90"}, nullptr}});
  // The screen fills the opening; it has no lengths of its own.
  deviceRows<Screen>([](Screen& f, const std::vector<const char*>&) { choose(f, "!My_sunshades", kFabric); }, {{{}, nullptr}});
}

// The shutter sits before pane 1 with no surfaces of its own: with the
// product's own resistance (a 1 mm gap) and with the air gap, thickness,
// conductivity and openings at the ends of what the form takes, VAK builds
// the window with the shutter as its outer layer and the chain runs.
TEST_F(EdgeChainContract, TheShutterRunsThroughTheChainAtItsEdges) {
  const BoxRow rows[] = {
      {{}, nullptr},                                        // the product's own resistance
      {{"1", "1", "0.001", "0"}, nullptr},                  // the least of each box
      {{"999", "999", "99.99", "999"}, nullptr},            // the largest
      {{"1000", "1", "0.5", "0"}, " > 0 - <= 999"},         // beyond the box's three digits
  };
  for (const BoxRow& row : rows) {
    std::string name = "Shutter";
    for (const char* v : row.values) name += std::string(" ") + v;
    expectRow<Shutter>(
        name,
        [&] {
          Shutter& form = Shutter::Load();
          choose(form, "!My_sunshades", kShutter);
          form.Vaigval->setChecked(!row.values.empty());
          type({form.Wag, form.Mwd, form.Mcd, form.VaigW}, row.values);
          form.bOK_Click();
        },
        row.refusal);
    if (row.refusal) continue;
    const auto state = stateLines();
    EXPECT_TRUE(std::any_of(state.begin(), state.end(),
                            [](const std::string& l) { return l.rfind("2, 7 , 1 , 1009 ", 0) == 0; }))
        << "the shutter is the case's exterior device";
  }
}

// The solar threshold of the control form with the window awning: the
// least and the largest threshold the form takes control the device in
// VAK; 0 kLux, which the engines read as no threshold and VAK stops on
// without a control schedule, is refused.
TEST_F(EdgeChainContract, TheSolarThresholdsTheControlFormTakesRunThroughTheChain) {
  applyWindowExample();
  const BoxRow rows[] = {{{"1"}, nullptr}, {{"150"}, nullptr}, {{"0"}, "At least  1\r"}, {{"151"}, "At most  150"}};
  for (const BoxRow& row : rows) {
    expectRow<SolarControl>(
        row.values[0],
        [&] {
          SolarControl& form = SolarControl::Load();
          form.CmbType->setCurrentIndex(1);
          form.CmbType_Click();
          form.SolarInsolation->setText(QString::fromLatin1(row.values[0]));
          form.bOk_Click();
        },
        row.refusal);
    if (row.refusal) continue;
    EXPECT_TRUE(ContainsLine(stateLines(), "20, 2 , 1 , " + std::to_string(10 * std::stoi(row.values[0])) + " "))
        << "the threshold the engines read";
  }
}

}  // namespace
