// The window-type form and its layer dialog against the engines' window-
// library reader: the layers the dialog and the form's Save accept go into
// Wndtp.LIB, through the real writer into Wndw.Lib and come back from
// read_window_library layer by layer as typed; what the reader would refuse
// (a gas or glass the libraries do not hold, a width that is no number from
// 0.1 to 1000 mm, a sixth pane) the dialog or the form refuses first and the
// writer writes nothing.
#include "enginelib/glazing_tables.h"
#include "enginelib/run.h"
#include "enginelib/window_library.h"

#include "../gui/model/glazing_dialog_fixture.h"

#include "foundation/flexgrid.h"
#include "foundation/glazinglibs.h"
#include "model/addgagl.h"
#include "model/windtypes.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"
#include "run/runstatus.h"
#include "run/wndwlib.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testenv::writeRaw;

// The window-type form holds as many panes as the engines' window type.
static_assert(TORVE2::kMaxPanes == enginelib::kMaxTypeLayers);
static_assert(TORVE2::kGasNameLength == enginelib::kGasNameLength);

std::string glassRecord(const std::string& name) {
  const std::string angles = std::string(12, '\t') + "\r\n";
  return name + "\t84\t84\t3\t80\t8\t8\t0\t\r\n" + angles + angles + angles;
}
std::string gasLine(const std::string& name) {
  return name + "\t0.0241\t7.6e-5\t1.7e-5\t4.9e-8\t1.29\t-0.004\t0.71\t0.0001\t\r\n";
}

struct Layer {
  const char* glass;
  bool turned = false;
  const char* width = "";  // of the gap in front of the pane (panes 2..)
  const char* gas = "";
};

class WindowTypesContract : public GlazingDialogTest {
 protected:
  void SetUp() override {
    GlazingDialogTest::SetUp();
    writeRaw(project() / "Glasstp.INP", glassRecord("Float_4") + glassRecord("L\xE5g_E") +
                                            glassRecord(std::string(30, 'G')));
    writeRaw(project() / "Gastp.INP", gasLine("Air") + gasLine("Argon") + gasLine("Krypton_10"));
    previousWriter_ = Wind_Types::WriteWindowLibrary;
    // The form's trial calculation is not part of these tests.
    Wind_Types::WriteWindowLibrary = [] {
      Wind_Types::WindowLibraryOutcome outcome;
      outcome.written = false;
      outcome.problem = "not calculated here";
      return outcome;
    };
  }
  void TearDown() override {
    AddGaGl::Unload();
    Wind_Types::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Wind_Types::PaneCount = 0;
    Wind_Types::LayerPositionCode = 0;
    Wind_Types::WriteWindowLibrary = previousWriter_;
    GlazingDialogTest::TearDown();
  }

  // The form with type 1 (`name`, one pane) shown and its grid emptied.
  Wind_Types& openForm(const std::string& name) {
    writeRaw(project() / "Wndtp.LIB", "1\t" + name + "\t1\tFloat_4\tNo" + std::string(16, '\t') + "\r\n");
    Wind_Types& form = Wind_Types::Load();
    script().answerMessage(Dialogs::vbOK, QStringLiteral("not calculated here"));
    form.List1->setCurrentRow(0);
    EXPECT_TRUE(script().allAnswered());
    for (int r = 1; r <= 9; ++r)
      for (int c = 0; c < 5; ++c) form.Grid1->setTextMatrix(r, c, QString());
    Wind_Types::PaneCount = 0;
    return form;
  }

  // Adds the layer through the dialog as the form's add button does; the
  // text of the dialog's message, empty when it took the layer.
  QString addLayer(const Layer& layer, bool refused) {
    AddGaGl& d = AddGaGl::Load();
    d.SetModeCaption(t(147));
    d.SetGapEnabled(Wind_Types::PaneCount > 0);
    Wind_Types::LayerPositionCode = 101 + 2 * Wind_Types::PaneCount;
    d.Combo1->setCurrentIndex(d.Combo1->findText(platform::fromCp1252(layer.glass)));
    d.Combo2->setEditText(QString::fromLatin1(layer.gas));
    d.Text1->setText(QString::fromLatin1(layer.width));
    d.Check1->setChecked(layer.turned);
    if (refused) script().answerMessage(Dialogs::vbOK);
    d.Command1_Click();
    EXPECT_TRUE(script().allAnswered());
    const QString shown = refused && !script().shown().empty() ? script().shown().back().prompt : QString();
    AddGaGl::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown;
  }

  // Wndw.Lib by the run's writer from the saved libraries, read by the engines.
  std::unique_ptr<enginelib::GlazingTables> writeAndRead() {
    const EngineInput::WriteResult written = EngineInput::CreateWndw_Lib(project());
    EXPECT_TRUE(written.ok) << written.describe();
    auto tables = std::make_unique<enginelib::GlazingTables>();
    if (!written.ok) return tables;
    enginelib::EngineRun run{"Vak", {"vak"}};
    try {
      enginelib::read_window_library(run, *tables, 20, (project() / "Wndw.Lib").string());
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the engines refused Wndw.Lib: " << e.what();
    }
    return tables;
  }

  static std::string key(const std::string& name) { return TORVE2::LibraryNameKey(name, TORVE2::kGlassNameLength); }

  std::function<Wind_Types::WindowLibraryOutcome()> previousWriter_;
};

TEST_F(WindowTypesContract, LayersTheDialogTakesReachTheEnginesAsTyped) {
  struct Case {
    const char* what;
    std::vector<Layer> layers;
    const char* refusal;  // of the last layer; nullptr when every layer is taken
    bool comma = false;   // typed in a locale of decimal commas
  };
  const std::string longGlass(30, 'G');
  const Case cases[] = {
      {"one pane, turned", {{"Float_4", true}}, nullptr},
      {"five panes, the widths' limits",
       {{"Float_4"}, {"L\xE5g_E", true, "0.1", "Air"}, {"Float_4", false, "1000", "argon"},
        {longGlass.c_str(), true, "12.5", "KRYPTON_10"}, {"Float_4", false, "16", "Argon"}},
       nullptr},
      {"a width of many leading zeros", {{"Float_4"}, {"Float_4", false, "0000000000000000012", "Air"}}, nullptr},
      {"a width of many digits", {{"Float_4"}, {"Float_4", false, "12.34567890123456789", "Air"}}, nullptr},
      {"a width typed with a comma", {{"Float_4"}, {"Float_4", false, "12,5", "Air"}}, nullptr, true},
      {"a width with a point in a comma locale", {{"Float_4"}, {"Float_4", false, "0.1", "Air"}}, nullptr, true},
      {"a width below the range", {{"Float_4"}, {"Float_4", false, "0.09", "Air"}}, "(0.1 - 1000)"},
      {"a width above the range", {{"Float_4"}, {"Float_4", false, "1000.01", "Air"}}, "(0.1 - 1000)"},
      {"a negative width", {{"Float_4"}, {"Float_4", false, "-12", "Air"}}, "(0.1 - 1000)"},
      {"no width", {{"Float_4"}, {"Float_4", false, "", "Air"}}, "(0.1 - 1000)"},
      {"a width of no number", {{"Float_4"}, {"Float_4", false, "1e400", "Air"}}, "(0.1 - 1000)"},
      {"a gas the library lacks", {{"Float_4"}, {"Float_4", false, "12", "Xenon"}},
       "The gas \"Xenon\" is not in the gas library"},
      {"a gas beyond the library's name", {{"Float_4"}, {"Float_4", false, "12", "Argon_"}},
       "is not in the gas library"},
      {"no gas", {{"Float_4"}, {"Float_4", false, "12", ""}}, "t261"},
      {"no glass", {{"Float_4"}, {"", false, "12", "Air"}}, "t262"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.comma) useCommaLocale();
    Wind_Types& form = openForm("Contract_Type");
    QString refusal;
    for (std::size_t k = 0; k < c.layers.size(); ++k) {
      const bool last = k + 1 == c.layers.size();
      refusal = addLayer(c.layers[k], last && c.refusal);
    }
    if (c.refusal) {
      EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.refusal))) << refusal.toStdString();
      EXPECT_EQ(Wind_Types::PaneCount, static_cast<int>(c.layers.size()) - 1);
      Wind_Types::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      usePointLocale();
      continue;
    }
    usePointLocale();
    ASSERT_EQ(Wind_Types::PaneCount, static_cast<int>(c.layers.size()));
    form.Command3_Click();  // Save
    ASSERT_TRUE(script().allAnswered());
    ASSERT_FALSE(Wind_Types::IsLoaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto tables = writeAndRead();
    ASSERT_EQ(tables->window_type_count, 1);
    const enginelib::WindowType& type = tables->window_types[1];
    EXPECT_EQ(type.type_name, "contract_type");
    ASSERT_EQ(type.layer_count, static_cast<int>(c.layers.size()));
    for (int l = 1; l <= type.layer_count; ++l) {
      SCOPED_TRACE("layer " + std::to_string(l));
      const Layer& layer = c.layers[static_cast<std::size_t>(l - 1)];
      ASSERT_GT(type.layer_glass[l], 0);
      EXPECT_EQ(tables->glass[type.layer_glass[l]].glass_name, key(layer.glass));
      EXPECT_EQ(type.layer_turned[l], layer.turned ? 1 : 0);
      if (l == 1) continue;
      const Layer& gap = layer;  // the gap in front of pane l is gap l - 1
      std::string typed = gap.width;
      std::replace(typed.begin(), typed.end(), ',', '.');
      EXPECT_EQ(type.gap_width[l - 1], static_cast<float>(vb::Val(typed)) / 1000.0f);
      ASSERT_GT(type.gap_gas[l - 1], 0);
      EXPECT_EQ(tables->gas[type.gap_gas[l - 1]].gas_name, key(gap.gas));
    }
  }
}

TEST_F(WindowTypesContract, ASixthPaneIsRefusedBeforeTheDialogOpens) {
  openForm("Five_Panes");
  for (int k = 1; k <= TORVE2::kMaxPanes; ++k)
    addLayer(k == 1 ? Layer{"Float_4"} : Layer{"Float_4", false, "12", "Air"}, false);
  ASSERT_EQ(Wind_Types::PaneCount, 5);
  script().answerMessage(Dialogs::vbOK, QStringLiteral("t151 = 5"));
  script().answerMessage(Dialogs::vbOK, QStringLiteral("not calculated here"));  // the form recalculates
  Wind_Types::Loaded()->Command6_Click();
  EXPECT_TRUE(script().allAnswered());
  EXPECT_FALSE(AddGaGl::IsLoaded());
  EXPECT_EQ(Wind_Types::PaneCount, 5);
}

// A window type of the saved library naming a glass or gas deleted since:
// the form's Save refuses the shown type, the writer refuses any such type
// and writes nothing.
TEST_F(WindowTypesContract, ATypeNamingALayerTheLibrariesLackIsRefusedBeforeWriting) {
  struct Case {
    const char* line;
    const char* refusal;
  };
  const Case cases[] = {
      {"1\tGone_Glass\t2\tFloat_4\tNo\t12\tAir\tDeleted_8\tNo", "the glass \"Deleted_8\" of pane 2 is not in the glass library"},
      {"1\tGone_Gas\t2\tFloat_4\tNo\t12\tXenon\tFloat_4\tNo", "the gas \"Xenon\" of gap 1 is not in the gas library"},
      {"1\tBad_Width\t2\tFloat_4\tNo\t12-3\tAir\tFloat_4\tNo", "gap 1 (mm) \"12-3\" is not a number from 0.1 to 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    writeRaw(project() / "Wndtp.LIB", std::string(c.line) + "\r\n");
    fs::remove(project() / "Wndw.Lib");
    const EngineInput::WriteResult written = EngineInput::CreateWndw_Lib(project());
    EXPECT_FALSE(written.ok);
    EXPECT_NE(written.describe().find(c.refusal), std::string::npos) << written.describe();
    EXPECT_FALSE(fs::exists(project() / "Wndw.Lib"));

    // The same type shown in the form: Save says why and keeps the form open.
    Wind_Types& form = Wind_Types::Load();
    script().answerMessage(Dialogs::vbOK, QStringLiteral("not calculated here"));
    form.List1->setCurrentRow(0);
    script().answerMessage(Dialogs::vbOK, QString::fromLatin1(c.refusal));
    form.Command3_Click();
    EXPECT_TRUE(script().allAnswered());
    EXPECT_TRUE(Wind_Types::IsLoaded());
    Wind_Types::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Types the form keeps that the layer dialog does not make: a named type
// without panes (the form will not close on it, the writer warns), an unused
// number below the highest, names at their length and with Swedish letters.
TEST_F(WindowTypesContract, EmptyAndUnusedTypesAndLongNamesReadBackInPlace) {
  const std::string longName(30, 'W');
  writeRaw(project() / "Wndtp.LIB", "1\tNo_Panes\t0\r\n3\t" + longName + "\t1\tL\xE5g_E\tYes\r\n4\tF\xD6NSTER\t1\tfloat_4\tNo\r\n");
  TORVE1::AbortRequested = false;
  script().answerMessage(Dialogs::vbOK, QStringLiteral("No_Panes"));  // the writer's warning
  const auto tables = writeAndRead();
  EXPECT_TRUE(script().allAnswered());
  TORVE1::AbortRequested = false;
  ASSERT_EQ(tables->window_type_count, 4);
  EXPECT_EQ(tables->window_types[1].type_name, "no_panes");
  EXPECT_EQ(tables->window_types[1].layer_count, 0);
  EXPECT_EQ(tables->window_types[2].layer_count, 1);  // the stand-in of number 2
  EXPECT_EQ(tables->window_types[3].type_name, key(longName));
  ASSERT_EQ(tables->window_types[3].layer_count, 1);
  EXPECT_EQ(tables->glass[tables->window_types[3].layer_glass[1]].glass_name, "l\xE5g_e");
  EXPECT_EQ(tables->window_types[3].layer_turned[1], 1);
  EXPECT_EQ(tables->window_types[4].type_name, "f\xF6nster");
  // A pane naming its glass in another case is the glass the engines find.
  EXPECT_EQ(tables->glass[tables->window_types[4].layer_glass[1]].glass_name, "float_4");
}

}  // namespace
