// What a person types into the shared input box: each hostile value, and
// each text value, answered to every form that asks through it. Passed
// when nothing is thrown (none caught by a trap either) and no file is
// written with a non-finite number; a refusal there names the box and its
// range, not a file.
#include "sweep_fixture.h"

#include "foundation/inputbox.h"
#include "foundation/steptrap.h"
#include "model/glasstypes.h"
#include "model/misched.h"
#include "model/surface.h"
#include "model/walls.h"
#include "model/windtypes.h"

#include <QLineEdit>
#include <QListWidget>

namespace {

class TypedSweep : public SweepTest {
 protected:
  // The next input boxes are answered with `text` and OK; one that
  // refuses it is then cancelled.
  void answerWith(const std::string& text) {
    seam_->formActions[QStringLiteral("InpBox")] = [text](QDialog& form) {
      auto& box = static_cast<InpBox&>(form);
      box.Text1->setText(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
      box.Command1_Click();
      if (box.result() != QDialog::Accepted) box.Command2_Click();
    };
  }

  // Runs `ask` with every value typed; judges as the sweeps do.
  void typeEach(const char* what, const std::function<void()>& ask) {
    std::vector<std::string> values = sweep::NumberValues();
    for (const auto& t : sweep::TextValues()) values.push_back(t);
    for (const std::string& value : values) {
      SCOPED_TRACE(std::string(what) + " := \"" + value.substr(0, 12) + "\"");
      answerWith(value);
      const std::uint64_t traps = StepTrap::CaughtCount();
      try {
        ask();
      } catch (const std::exception& e) {
        ADD_FAILURE() << what << " threw: " << e.what();
      }
      EXPECT_EQ(StepTrap::CaughtCount(), traps) << "a trap caught what " << what << " threw";
      closeForms();
      for (const auto& [path, bytes] : tree_->changed()) {
        const auto bad = sweep::NonFiniteWords(bytes, value);
        EXPECT_TRUE(bad.empty()) << path << " was written with " << bad.front();
      }
      tree_->restore();
    }
    seam_->formActions.clear();
  }
};

TEST_F(TypedSweep, EveryFormThatAsksThroughTheInputBox) {
  typeEach("the range-checked input box itself", [] {
    TORVE1::ShowInputBox(QStringLiteral("Type thickness (mm)"), QString(), QStringLiteral("ADD WALL-LAYER"), 0, true,
                         1, 99999, false);
  });
  typeEach("a layer's thickness in the walls editor", [] {
    Walls& walls = Walls::Load();
    walls.WallList->setCurrentRow(0);
    walls.Command3D2_Click();  // add layers
    walls.MtrlList->setCurrentRow(0);
    walls.MtrlList_Click();
    walls.Command1_Click();  // OK: the library is written
  });
  typeEach("a new wall type's name", [] {
    Walls& walls = Walls::Load();
    walls.Command3D1_Click();
    walls.Command1_Click();
  });
  typeEach("the month a curtain schedule is copied to", [] {
    MISched& schedule = MISched::Load();
    schedule.Command3D3_Click();
    schedule.Command1_Click();
  });
  typeEach("a new building element's name", [] {
    Surface& surface = Surface::Load();
    surface.Command3D1_Click();
  });
  typeEach("a new glass's name", [] { Glass_types::Load().Command1_Click(); });
  typeEach("a new window type's name", [] { Wind_Types::Load().Command1_Click(); });
}

}  // namespace
