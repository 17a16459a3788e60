// The glass-type form against the engines' window-library reader: the values
// of a glass given by its thickness, refractive index and extinction
// coefficient pass the form's check, go into Wndw.Lib through the real
// writer and come back from read_window_library as typed; what the reader
// would refuse or misread the check refuses first, naming the range.
#include "enginelib/glazing_tables.h"
#include "enginelib/run.h"
#include "enginelib/window_library.h"

#include "../gui/model/glazing_dialog_fixture.h"

#include "foundation/glazinglibs.h"
#include "model/gases.h"
#include "model/glasstypes.h"
#include "platform/vbnum.h"
#include "run/wndwlib.h"

#include <QLineEdit>

#include <functional>
#include <memory>
#include <optional>

namespace {

class WindowLibraryContract : public GlazingDialogTest {
 protected:
  // Writes Wndw.Lib from the shared glazing tables with the real writer and
  // reads it back with the engines' reader.
  std::unique_ptr<enginelib::GlazingTables> writeAndRead() {
    const EngineInput::WriteResult written = EngineInput::WriteWindowLibrary(project());
    EXPECT_TRUE(written.ok) << written.describe();
    enginelib::EngineRun run{"Vak", {"vak"}};
    auto tables = std::make_unique<enginelib::GlazingTables>();
    enginelib::read_window_library(run, *tables, 20, (project() / "Wndw.Lib").string());
    return tables;
  }

  // One glass of data type 2 (its line and three empty angle lines) in the
  // glass form, `type` filling its boxes, then the form's check. Refused:
  // the check's message holds `refusal`, nothing is saved and nothing is
  // returned. Accepted: the form saves, and the engines' reading of the
  // glass comes back.
  std::optional<enginelib::GlassType> checkSaveAndRead(const std::function<void(Glass_types&)>& type, bool accepted,
                                                       const QString& refusal) {
    const std::string angles = std::string(12, '\t') + "\r\n";
    testenv::writeRaw(project() / "Glasstp.INP", "Slab_6\t83.7\t83.7\t2\t6\t1.52\t21.5\t0\t\r\n" + angles + angles + angles);
    Glass_types& form = Glass_types::Load();
    EXPECT_EQ(form.CurrentGlass, 1);
    type(form);
    if (!accepted) script().answerMessage(Dialogs::vbOK);
    const bool passed = form.CheckGlassInput();
    EXPECT_TRUE(script().allAnswered());
    EXPECT_EQ(passed, accepted);
    if (passed) form.Menu_Save();
    else
      EXPECT_TRUE(script().shown().back().prompt.contains(refusal)) << script().shown().back().prompt.toStdString();
    Glass_types::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!passed) return std::nullopt;
    const auto tables = writeAndRead();
    EXPECT_EQ(tables->glass_count, 1);
    return tables->glass[1];
  }
};

TEST_F(WindowLibraryContract, SlabGlassValuesReachTheEnginesAsTyped) {
  namespace L = TORVE2::SlabLimits;
  struct Case {
    int box;  // 3 thickness, 4 refractive index, 5 extinction coefficient
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {3, "0.01", true},  {3, "100", true},     {3, "0", false},       {3, "0.004", false},  {3, "100.01", false},
      {3, "3.25", true},  {3, "3.175", false},  {3, "", false},        {3, "-4", false},     {4, "1.52", true},
      {4, "1.523", false}, {4, "1", false},     {4, "9999.99", true},  {4, "10000", false},  {5, "21.5", true},
      {5, "9999.99", true}, {5, "10000", false}, {5, "1E400", false},  {5, "1.01", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.box) + " \"" + c.text + "\"");
    const TORVE1::NumberLimit& limit = c.box == 3 ? L::Thickness : c.box == 4 ? L::RefractiveIndex : L::Extinction;
    const auto glass = checkSaveAndRead(
        [&c](Glass_types& form) {
          QLineEdit* boxes[] = {nullptr, nullptr, nullptr, form.Text3, form.Text4, form.Text5};
          boxes[c.box]->setText(QString::fromLatin1(c.text));
        },
        c.accepted, QString::fromStdString(TORVE1::LimitText(limit)));
    if (!glass) continue;
    const auto typed = static_cast<float>(vb::Val(c.text));
    if (c.box == 3) {
      EXPECT_EQ(glass->pane_thickness, typed / 1000.0f);
    }
    if (c.box == 4) {
      EXPECT_EQ(glass->refractive_index, typed);
    }
    if (c.box == 5) {
      EXPECT_EQ(glass->extinction_coefficient, typed);
    }
  }
}

// The emissivities: the engines get the typed per cent as a fraction, to the
// tenth of a per cent the form allows (83.7 used to reach them as 0.84).
TEST_F(WindowLibraryContract, EmissivitiesReachTheEnginesAsTyped) {
  struct Case {
    const char* front;
    const char* back;
    bool accepted;
  };
  const Case cases[] = {
      {"83.7", "83.7", true}, {"0", "1", true},       {"100", "100", true},  {"4.5", "83.7", true},
      {"83.75", "83.7", false}, {"83.7", "0.5", false}, {"100.1", "83.7", false}, {"83.7", "1E400", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.front) + " " + c.back);
    const auto glass = checkSaveAndRead(
        [&c](Glass_types& form) {
          form.Text1->setText(QString::fromLatin1(c.front));
          form.Text2->setText(QString::fromLatin1(c.back));
        },
        c.accepted, QStringLiteral("at most 1 decimal"));
    if (!glass) continue;
    EXPECT_FLOAT_EQ(glass->emissivity_front, static_cast<float>(vb::Val(c.front) / 100));
    EXPECT_FLOAT_EQ(glass->emissivity_back, static_cast<float>(vb::Val(c.back) / 100));
  }
}

TEST_F(WindowLibraryContract, GasesReachTheEnginesAsTyped) {
  // The glass form's name length is the engines' own.
  static_assert(TORVE2::kGlassNameLength == enginelib::kGlassNameLength);
  struct Case {
    const char* name;
    int box;  // 1..8: k, dk, u, du, r, dr, p, dp
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {"Argon", 1, "0.0162", true},          {"Krypton_10", 1, "0.0087", true},
      {"Argon", 1, "0", false},
      {"Argon", 1, "1e39", false},           {"Argon", 1, "1e-50", false},
      {"Argon", 2, "-5e-5", true},          {"Argon", 2, "1e39", false},
      {"Argon", 3, "2e-5", true},         {"Argon", 5, "1.7", true},
      {"Argon", 7, "0.68", true},            {"Argon", 8, "-0.0001", true},
      {"Argon", 4, "", false},               {"Argon", 6, "1.2.3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " box " + std::to_string(c.box) + " \"" + c.text + "\"");
    Addgas& dialog = Addgas::Load();
    const auto boxes = dialog.Boxes();
    const char* values[9] = {c.name, "0.0162", "5e-5", "2e-5", "6e-8", "1.7", "-0.006", "0.68", "0.0001"};
    values[c.box] = c.text;
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(QString::fromLatin1(values[i]));
    if (!c.accepted) script().answerMessage(Dialogs::vbOK);
    EXPECT_EQ(dialog.CheckInput(), c.accepted);
    ASSERT_TRUE(script().allAnswered());
    Addgas::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!c.accepted) continue;

    // The gas as the gas form stores it, written by the real writer.
    TORVE2::GlassTable.clear();
    TORVE2::GasTable.clear();
    TORVE2::WindowTypeTable.clear();
    TORVE2::GlassCount = 0;
    TORVE2::GasCount = 1;
    for (int k = 1; k <= 9; ++k) TORVE2::GasTable.at(1, k) = values[k - 1];
    const auto tables = writeAndRead();
    ASSERT_EQ(tables->gas_count, 1);
    const enginelib::GasType& gas = tables->gas[1];
    EXPECT_EQ(gas.gas_name, QString::fromLatin1(c.name).toLower().toStdString());
    const float read[8] = {gas.k, gas.dk, gas.u, gas.du, gas.r, gas.dr, gas.p, gas.dp};
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(read[k - 1], static_cast<float>(vb::Val(values[k]))) << k;
  }
}

}  // namespace
