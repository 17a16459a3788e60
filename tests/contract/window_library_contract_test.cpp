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
#include "model/glasstypes.h"
#include "platform/vbnum.h"
#include "run/wndwlib.h"

#include <QLineEdit>

#include <memory>

namespace {

using WindowLibraryContract = GlazingDialogTest;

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
    // One glass of data type 2: its line and three empty angle lines.
    const std::string angles = std::string(12, '\t') + "\r\n";
    testenv::writeRaw(project() / "Glasstp.INP", "Slab_6\t83.7\t83.7\t2\t6\t1.52\t21.5\t0\t\r\n" + angles + angles + angles);
    Glass_types& form = Glass_types::Load();
    ASSERT_EQ(form.CurrentGlass, 1);
    QLineEdit* boxes[] = {nullptr, nullptr, nullptr, form.Text3, form.Text4, form.Text5};
    boxes[c.box]->setText(QString::fromLatin1(c.text));
    if (!c.accepted) script().answerMessage(Dialogs::vbOK);
    const bool passed = form.CheckGlassInput();
    ASSERT_TRUE(script().allAnswered());
    EXPECT_EQ(passed, c.accepted);
    if (!passed) {
      const TORVE1::NumberLimit& limit = c.box == 3 ? L::Thickness : c.box == 4 ? L::RefractiveIndex : L::Extinction;
      EXPECT_TRUE(script().shown().back().prompt.contains(QString::fromStdString(TORVE1::LimitText(limit))))
          << script().shown().back().prompt.toStdString();
      Glass_types::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      continue;
    }
    form.Menu_Save();
    Glass_types::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const EngineInput::WriteResult written = EngineInput::WriteWindowLibrary(project());
    ASSERT_TRUE(written.ok) << written.describe();

    enginelib::EngineRun run{"Vak", {"vak"}};
    auto tables = std::make_unique<enginelib::GlazingTables>();
    enginelib::read_window_library(run, *tables, 20, (project() / "Wndw.Lib").string());
    ASSERT_EQ(tables->glass_count, 1);
    const enginelib::GlassType& glass = tables->glass[1];
    const auto typed = static_cast<float>(vb::Val(c.text));
    if (c.box == 3) EXPECT_EQ(glass.pane_thickness, typed / 1000.0f);
    if (c.box == 4) EXPECT_EQ(glass.refractive_index, typed);
    if (c.box == 5) EXPECT_EQ(glass.extinction_coefficient, typed);
  }
}

}  // namespace
