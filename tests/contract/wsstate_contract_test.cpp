// WSState.dat from the device forms to the engines: each form's Apply on a
// started front end, with tables of edge values, then the engine library's
// own reader on the file written. Accepted values come back equal field by
// field; refused ones are refused by the form's check, with the field's range
// in the message, and the file is left as it was.
#include "exterior_fixture.h"

#include "enginelib/run.h"
#include "enginelib/window_state.h"
#include "foundation/wsstate.h"
#include "model/windtypes.h"

#include <QListWidget>
#include <QScrollBar>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using enginelib::WindowStateBlock;

class WSStateContract : public ExteriorFormTest {
 protected:
  void TearDown() override {
    TORVE1::DecimalFlag = 0;
    ExteriorFormTest::TearDown();
  }

  WindowStateBlock engineRead() const {
    enginelib::EngineRun run("Vak", {"/opt/VEDORA/vak", caseDir().string() + "/"});
    WindowStateBlock b;
    enginelib::read_wsstate_file(run, caseDir() / "WSState.dat", b);
    return b;
  }
  std::string stateBytes() const { return testenv::readRaw(caseDir() / "WSState.dat"); }

  // Presses Apply on a loaded form. A refusal must come as one check box
  // whose text holds `refusal`, leave the form open and the file unchanged.
  template <class Form>
  void applyExpecting(Form&, const std::function<void()>& press, const char* refusal,
                      const char* title = "Input check") {
    const std::string before = stateBytes();
    const std::size_t shown = script().shown().size();
    if (*refusal) script().answerMessage(Dialogs::vbOK);
    press();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!*refusal) {
      EXPECT_FALSE(Form::IsLoaded()) << "Apply refused: "
                                     << (script().shown().size() > shown
                                             ? script().shown().back().prompt.toStdString()
                                             : std::string("(no message)"));
      return;
    }
    ASSERT_EQ(script().shown().size(), shown + 1);
    EXPECT_EQ(script().shown().back().title, QString::fromLatin1(title));
    EXPECT_TRUE(script().shown().back().prompt.contains(QString::fromUtf8(refusal)))
        << script().shown().back().prompt.toStdString();
    EXPECT_TRUE(Form::IsLoaded());
    EXPECT_EQ(stateBytes(), before);
    Form::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void SetUp() override {
    ExteriorFormTest::SetUp();
    useTexts({{52, "E"},           {56, "Angle"},     {77, "T"},         {78, "R"},          {108, "Dim"},
              {111, "Input check"}, {127, "(>0)"},    {161, "number?"},  {164, "Product?"},  {483, "Eff"},
              {487, "Eff in"},     {488, "Coef in"},  {489, "Share"},    {503, "Panel e"},   {507, "Vent"},
              {508, "Cond"},       {509, "Thick"},    {510, "Gap"},      {515, "format?"},   {516, "must hold"},
              {611, "Resistance"}, {109, "Give"},       {528, "Height"},   {529, "Number?"}});
  }
};

// The shutter with a calculated resistance: fields 10..14 are the boxes a,
// b, the conductivity, the tick and the opening width.
TEST_F(WSStateContract, ShutterAirGapBoxesReachTheEngineAsTyped) {
  struct Case {
    const char *gap, *thickness, *conductivity, *vent;
    int decimalFlag;
    const char* refusal;  // "" when accepted
    std::array<float, 5> read;  // fields 10..14 as the engine reads them
  };
  const Case cases[] = {
      {"10", "1", "0.5", "0", 0, "", {10, 1, 0.5f, 1, 0}},
      {"1", "1", "0.001", "1", 0, "", {1, 1, 0.001f, 1, 1}},
      {"999", "999", "99.99", "999", 0, "", {999, 999, 99.99f, 1, 999}},
      {"25", "2", "0,16", "10", 1, "", {25, 2, 0.16f, 1, 10}},
      {"25", "2", "2.5", "", 0, "", {25, 2, 2.5f, 1, 0}},
      {"0", "2", "0.5", "0", 0, "Gap number? > 0 - <= 999", {}},
      {"1000", "2", "0.5", "0", 0, "Gap number? > 0 - <= 999", {}},
      {"", "2", "0.5", "0", 0, "Gap format?", {}},
      {"10", "0", "0.5", "0", 0, "Thick number? > 0 - <= 999", {}},
      {"10", "1000", "0.5", "0", 0, "Thick number? > 0 - <= 999", {}},
      {"10", "2", "0", "0", 0, "Cond number? > 0 - < 100", {}},
      {"10", "2", "100", "0", 0, "Cond number? > 0 - < 100", {}},
      {"10", "2", "1.2.3", "0", 0, "Cond number? > 0 - < 100", {}},
      {"10", "2", "", "0", 0, "Cond format?", {}},
      {"10", "2", "0.5", "11", 0, "Gap must hold Vent", {}},
      {"10", "2", "0,5", "0", 0, "Cond format?", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gap) + " | " + c.thickness + " | " + c.conductivity + " | " + c.vent);
    TORVE1::DecimalFlag = c.decimalFlag;
    Shutter& form = Shutter::Load();
    choose(form, "!My_sunshades", kShutter);
    form.Vaigval->setChecked(true);
    form.Wag->setText(QString::fromLatin1(c.gap));
    form.Mwd->setText(QString::fromLatin1(c.thickness));
    form.Mcd->setText(QString::fromLatin1(c.conductivity));
    form.VaigW->setText(QString::fromLatin1(c.vent));
    applyExpecting(form, [&form] { form.bOK_Click(); }, c.refusal);
    if (*c.refusal) continue;
    const WindowStateBlock b = engineRead();
    ASSERT_TRUE(b.shutter_read);
    EXPECT_EQ(b.device_kind[2], 7);
    EXPECT_EQ(b.device_id[2], kShutter);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(b.shutter_values[1][i], c.read[i]) << "field " << 10 + i;
    EXPECT_FLOAT_EQ(b.shutter_ratio, c.read[1] / (c.read[2] * 1000.0f));
    EXPECT_GT(b.shutter_ratio, 0.0f);
  }
}

// The shutter with the product's own resistance R: a 1 mm gap, a layer of
// (R - 0.033) x 1000 mm at conductivity 1; the engines need it above 0.
TEST_F(WSStateContract, ShutterProductResistanceGivesTheEngineALayerAboveZero) {
  struct Case {
    const char* resistance;
    int decimalFlag;
    const char* refusal;
    float thickness;  // field 11
  };
  const Case cases[] = {
      {"0.5", 0, "", 467},   {"0,15", 1, "", 117},  {"0.034", 0, "", 1},
      {"99999", 0, "", 99998967.0f},
      {"0.033", 0, "Resistance number? >= 0.034 (m2K/W)", 0},
      {"0.0335", 0, "Resistance number? >= 0.034 (m2K/W)", 0},
      {"0.02", 0, "Resistance number? >= 0.034 (m2K/W)", 0},
      {"0.5.1", 0, "Resistance number? >= 0.034 (m2K/W)", 0},
      {"", 0, "Resistance number? >= 0.034 (m2K/W)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resistance);
    TORVE1::DecimalFlag = c.decimalFlag;
    Shutter& form = Shutter::Load();
    choose(form, "!My_sunshades", kShutter);
    form.Vaigval->setChecked(false);
    form.Vresist->setText(QString::fromLatin1(c.resistance));
    applyExpecting(form, [&form] { form.bOK_Click(); }, c.refusal);
    if (*c.refusal) continue;
    const WindowStateBlock b = engineRead();
    const std::array<float, 5> expected{1, c.thickness, 1, 0, 0};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(b.shutter_values[1][i], expected[i]) << "field " << 10 + i;
    EXPECT_FLOAT_EQ(b.shutter_ratio, c.thickness / 1000.0f);
  }
}

// The fixed slat screen: field 6 is the whole angle e in degrees.
TEST_F(WSStateContract, FixedSlatScreenAngleReachesTheEngineAsAWholeAngle) {
  struct Case {
    const char* e;
    const char* refusal;
    int read;
  };
  const Case cases[] = {
      {"0", "", 0},   {"87", "", 87},       {"30", "", 30},
      {"44.5", "", 44},  // halves to even, as the screen's geometry uses it
      {"45.5", "", 46},
      {"87.4", "", 87},
      // The window model takes a venetian layer tilted less than 87.5 degrees.
      {"87.5", "Angle e, >= 0 - <= 87", 0},
      {"90", "Angle e, >= 0 - <= 87", 0},
      {"-1", "Angle e, >= 0 - <= 87", 0},
      {"1.2.3", "Angle e, >= 0 - <= 87", 0},
      {"", "Angle e, >= 0 - <= 87", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e);
    Fixblind& form = Fixblind::Load();
    choose(form, "!My_sunshades", kLouvre);
    for (auto [box, v] : {std::pair{form.box_a, "5"}, {form.box_b, "10"}, {form.box_c, "0"}, {form.box_d, "60"}})
      box->setText(QString::fromLatin1(v));
    form.box_e->setText(QString::fromLatin1(c.e));
    form.PVShare->setText("50");
    applyExpecting(form, [&form] { form.bOK_Click(); }, c.refusal);
    if (*c.refusal) continue;
    const WindowStateBlock b = engineRead();
    EXPECT_EQ(b.device_kind[1], 4);
    EXPECT_EQ(b.device_id[1], kLouvre);
    EXPECT_EQ(b.fixed_slat_value[1], c.read);
  }
}

// The PV awning: fields 7..9 are the PV flag, the module efficiency and the
// temperature coefficient as fractions of the percentages typed.
TEST_F(WSStateContract, PvAwningEfficiencyAndCoefficientReachTheEngineAsFractions) {
  struct Case {
    const char *efficiency, *coefficient;
    int decimalFlag;
    const char* refusal;
    const char* title;
    float efficiencyRead, coefficientRead;
  };
  const Case cases[] = {
      {"10", "0.04", 0, "", "", 0.1f, 0.0004f},
      {"0", "0", 0, "", "", 0.0f, 0.0f},
      {"80", "1", 0, "", "", 0.8f, 0.01f},  // with the module's transmittance 10: the sum's limit 90
      {"12,5", "0,5", 1, "", "", 0.125f, 0.005f},
      {"81", "1", 0, "Eff+T >= 0 - <= 90", "Input check", 0, 0},
      {"100.1", "1", 0, "Eff in  100", "Input check", 0, 0},
      {"-1", "1", 0, "Eff in  100", "Input check", 0, 0},
      {"1.2.3", "1", 0, "Eff in  100", "Input check", 0, 0},
      {"", "1", 0, "Eff in  100", "Input check", 0, 0},
      {"10", "1.01", 0, "Coef in  1", "Input check", 0, 0},
      {"10", "0.0.4", 0, "Coef in  1", "Input check", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.efficiency) + " | " + c.coefficient);
    TORVE1::DecimalFlag = c.decimalFlag;
    Awning_PV& form = open();
    choose(form, "Varnolt", 2007);
    PvAwningTest::setBoxes(form, "100", "30", "10", "5");
    form.PVMEV->setText(QString::fromLatin1(c.efficiency));
    form.PVTDV->setText(QString::fromLatin1(c.coefficient));
    applyExpecting(form, [&form] { form.bOk_Click(); }, c.refusal, c.title);
    if (*c.refusal) continue;
    const WindowStateBlock b = engineRead();
    EXPECT_EQ(b.device_kind[1], 6);
    EXPECT_EQ(b.device_id[1], 2007);
    EXPECT_FLOAT_EQ(b.pv_values[1][enginelib::kPvMode], 1.0f);
    EXPECT_FLOAT_EQ(b.pv_values[1][enginelib::kPvEfficiency], c.efficiencyRead);
    EXPECT_FLOAT_EQ(b.pv_values[1][enginelib::kPvTemperatureCoefficient], c.coefficientRead);
  }
}

// Fields 2..5 of every exterior device form's line: the engine finds the
// device kind and product at its position (the shutter acts as a layer in
// front of the panes: position 2), with no gap number.
TEST_F(WSStateContract, EveryExteriorDeviceIsReadByTheEngineAtItsPosition) {
  useExampleFacade();
  addExampleFabrics();
  struct Case {
    const char* form;
    std::function<void()> apply;
    int kind, id, at;
  };
  const Case cases[] = {
      {"Awning", [this] { applyWindowExample(); }, 1, kWindowFabric, 1},
      {"Iawning", [this] { applyItalianExample(); }, 2, kItalianFabric, 1},
      {"Facadeblind", [this] { applyFacadeBlind(true); }, 3, kBlind, 1},
      {"Fixblind", [this] { applyFixedScreen("30", false); }, 4, kLouvre, 1},
      {"Screen", [this] { applyScreen(); }, 5, kFabric, 1},
      {"Awning_PV", [this] { applyExample(); }, 6, 2007, 1},
      {"Shutter", [this] { applyShutter(true); }, 7, kShutter, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    c.apply();
    const WindowStateBlock b = engineRead();
    for (int p = 1; p <= 3; ++p) {
      SCOPED_TRACE(p);
      const bool own = p == c.at;
      EXPECT_EQ(b.device_present[p], own ? 1 : 0);
      EXPECT_EQ(b.device_kind[p], own ? c.kind : 0);
      EXPECT_EQ(b.device_id[p], own ? c.id : 0);
      EXPECT_EQ(b.device_gap[p], 0);
    }
    EXPECT_EQ(b.last_device_position, c.at);
  }
}

// The ventilated window (kind 54) from the window-type form: the openings,
// the pressure loss, the control temperature, the flow and the facade
// height reach the engine as typed; a box the form refuses locks Apply.
TEST_F(WSStateContract, VentilatedWindowSettingsReachTheEngineAsTyped) {
  fs::create_symlink(fs::path(CORVANE_BINARY_DIR) / "glazeprops" / "libglazeprops.so", system() / "libglazeprops.so");
  struct Case {
    const char *upper, *lower, *loss, *control, *flow, *height;
    int decimalFlag;
    const char* refusal;  // "": accepted; else the range the box's message names, or the glazed height's line
    std::array<float, 5> read;  // upper, lower, loss, control, flow; the height as typed
    float heightRead;
  };
  const Case cases[] = {
      {"0", "0", "0", "0", "0", "99", 0, "", {0, 0, 0, 0, 0}, 99},
      {"100", "100", "10", "100", "100", "12.5", 0, "", {100, 100, 10, 100, 100}, 12.5f},
      {"40", "60", "3", "18", "2,5", "7,25", 1, "", {40, 60, 3, 18, 2.5f}, 7.25f},
      {"101", "50", "0", "10", "1", "99", 0, "0 - 100", {}, 0},
      {"50", "-1", "0", "10", "1", "99", 0, "0 - 100", {}, 0},
      {"50", "50", "11", "10", "1", "99", 0, "0 - 10", {}, 0},
      {"50", "50", "0", "10", "1.2.3", "99", 0, "0 - 100", {}, 0},
      {"50", "50", "0", "10", "100.5", "99", 0, "0 - 100", {}, 0},
      {"50", "50", "0", "10", "1", "", 0, "Number?", {}, 0},
      {"50", "50", "0", "10", "1", "0.1", 0, ">=", {}, 0},  // below the glazed height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.upper) + " | " + c.lower + " | " + c.loss + " | " + c.control + " | " + c.flow +
                 " | " + c.height);
    TORVE1::DecimalFlag = c.decimalFlag;
    const std::string before = stateBytes();
    Wind_Types& w = Wind_Types::Load();
    for (int i = 0; i < w.List1->count(); ++i)
      if (Wind_Types::EntryNumber(w.List1->item(i)->text()) == 1) w.List1->setCurrentRow(i);  // two panes
    w.Check2->setChecked(true);
    w.Check2_Click();
    w.C_Flow->setChecked(true);
    w.C_Flow_Click();
    w.C_Height->setChecked(true);
    w.C_Height_Click();
    w.check1->setValue(1);
    const bool heightLine = std::string(c.refusal) == ">=";
    const std::size_t shown = script().shown().size();
    if (*c.refusal && !heightLine) script().answerMessage(Dialogs::vbOK);
    bool refused = false;
    for (auto [box, text] : {std::pair{w.Text1, c.upper}, {w.Text2, c.lower}, {w.Text3, c.loss},
                             {w.V_Tcontrol, c.control}, {w.V_Flow, c.flow}, {w.V_Height, c.height}}) {
      box->setText(QString::fromLatin1(text));
      w.VentBox_Change(box);
      refused = !w.Command10->isEnabled();
      if (refused) break;
    }
    EXPECT_EQ(refused, *c.refusal != 0);
    if (*c.refusal) {
      if (heightLine) {
        EXPECT_FALSE(w.W_Height->isHidden());
        EXPECT_TRUE(w.W_Height->text().contains(QStringLiteral(">=")));
      } else {
        ASSERT_EQ(script().shown().size(), shown + 1);
        EXPECT_TRUE(script().shown().back().prompt.contains(QString::fromLatin1(c.refusal)))
            << script().shown().back().prompt.toStdString();
      }
      Wind_Types::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_EQ(stateBytes(), before);
      continue;
    }
    w.Command10_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Wind_Types::IsLoaded());
    const WindowStateBlock b = engineRead();
    const auto& v = b.ventilation_values;
    EXPECT_FLOAT_EQ(v[0], 1);  // gap
    EXPECT_FLOAT_EQ(v[1], 1);  // on
    EXPECT_FLOAT_EQ(v[2], c.read[0]);
    EXPECT_FLOAT_EQ(v[3], c.read[1]);
    EXPECT_FLOAT_EQ(v[4], c.read[2]);
    EXPECT_FLOAT_EQ(v[6], c.read[3]);
    EXPECT_FLOAT_EQ(v[7], 1);  // mechanical
    EXPECT_FLOAT_EQ(v[8], c.read[4]);
    EXPECT_FLOAT_EQ(v[9], 1);  // the facade height is given
    EXPECT_FLOAT_EQ(v[10], c.heightRead);
  }
}

}  // namespace
