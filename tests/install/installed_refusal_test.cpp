// An engine of the installed system refusing its input, or being killed, as
// the user meets it: the front end started on the installed tree, the real
// engines run from its engine folder, and the input damaged between the
// front end's writing and the engine's reading. The run tells the stop once,
// in one box holding the module, the engine's own reason (as it stands in
// its listing) and the modules that were not run.
#include "window/startform.h"
#include "window/startup.h"

#include "calc/fgvalue.h"
#include "foundation/language.h"
#include "installed_system.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

namespace fs = std::filesystem;
using installtest::InstalledSystem;
using installtest::lines;

class InstalledRefusal : public InstalledSystem {
 protected:
  void TearDown() override {
    F_Gvalue::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    InstalledSystem::TearDown();
  }
  fs::path caseFolder(const char* name) const { return system_ / "PROJECT" / "shade" / name; }

  // The stop message an engine wrote into its listing: the listing's last
  // block of non-blank records, joined with `lineBreak`.
  static std::string listedStop(const fs::path& listing, const char* lineBreak) {
    std::vector<std::string> records = lines(listing);
    for (auto& r : records) r.erase(r.find_last_not_of(" \t") + 1);
    while (!records.empty() && records.back().empty()) records.pop_back();
    std::size_t first = records.size();
    while (first > 0 && !records[first - 1].empty()) --first;
    std::string text;
    for (std::size_t k = first; k < records.size(); ++k) text += (text.empty() ? "" : lineBreak) + records[k];
    return text;
  }
};

TEST_F(InstalledRefusal, VaspRefusingDamagedInputIsToldOnceWithItsOwnReason) {
  StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  damageDat1BeforeVasp();
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Some problem has occurred in Module : Vasp"));

  pressRunOnWorkingCase();

  const fs::path work = caseFolder("Temporar");
  ASSERT_EQ(lines(work / "DAT1.DAT").at(1).substr(0, 7), "     -1") << "VASP read the damaged record";
  EXPECT_EQ(lines(work / "ECM.Dat").at(0), "-1       Vasp");
  const std::string reason = listedStop(*platform::resolve(work / "Vasp.lis"), "\r\n");
  ASSERT_FALSE(reason.empty());
  std::printf("VASP's reason: %s\n", reason.c_str());

  ASSERT_EQ(script().shown().size(), 1u);
  EXPECT_EQ(script().shown()[0].title, QStringLiteral("Problems"));
  EXPECT_EQ(script().shown()[0].prompt.toStdString(), "Some problem has occurred in Module : Vasp\r\n" + reason +
                                                          "\r\n Module Vez will not be run !"
                                                          "\r\n Module Vito will not be run !"
                                                          "\r\n Module Vorn will not be run !"
                                                          "\r\n Module Vuna will not be run !"
                                                          "\r\n Module Vak will not be run !");
  const auto& outcome = ChainRun::LastOutcome();
  EXPECT_EQ(outcome.failedCases, std::vector<std::string>{"temporar"});
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_EQ(outcome.failures[0].brokenBy, "Vasp");
}

// The five runs of the g-value calculation each stop in VASP: one box for
// the calculation, naming every case, VASP and its reason, not one box per
// engine and run.
TEST_F(InstalledRefusal, TheGValueCalculationTellsFiveRefusedRunsInOneBox) {
  StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  damageDat1BeforeVasp();
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Some problem has occurred in Module : Vasp"));

  F_Gvalue& form = F_Gvalue::Load();
  form.cbCalculate_Click();

  EXPECT_FALSE(form.LastRunCompleted());
  ASSERT_EQ(script().shown().size(), 1u);
  const std::string box = script().shown()[0].prompt.toStdString();
  EXPECT_EQ(script().shown()[0].title, TORVE1::GetText(TORVE1::LanguageIndex, 30));
  EXPECT_EQ(box.rfind("The g-value calculation has no new results:\r", 0), 0u) << box;
  for (const char* name : {"temporar", "tnoshade", "tnosun", "tnothing", "sunon"})
    EXPECT_NE(box.find(name), std::string::npos) << name << " in\n" << box;
  // The working case stays: its listing holds VASP's own words.
  const std::string reason = listedStop(*platform::resolve(caseFolder("Temporar") / "Vasp.lis"), "\r");
  ASSERT_FALSE(reason.empty());
  EXPECT_NE(box.find("Some problem has occurred in Module : Vasp\r" + reason + "\r Module Vez will not be run !"),
            std::string::npos)
      << box;
}

// VAK killed while it runs (by a signal, as the system or a person may end
// it): the one box says so, and takes nothing from the listing it left.
TEST_F(InstalledRefusal, AKilledEngineIsToldAsKilled) {
  StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  // VAK starts; once it has taken over ECM.Dat it is killed, and so is the
  // program the front end started.
  wrapEngine("vak",
             "\"$0.real\" \"$@\" & engine=$!\n"
             "i=0; while ! grep -q Vak \"${1}ECM.Dat\" && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n"
             "kill -KILL $engine 2>/dev/null; wait $engine 2>/dev/null\n"
             "kill -KILL $$");
  const std::string vak = (system_ / "VEDORA" / "vak").string();
  script().answerMessage(Dialogs::vbOK, QStringLiteral("Some problem has occurred in Module : Vak"));

  pressRunOnWorkingCase();

  ASSERT_EQ(script().shown().size(), 1u);
  EXPECT_EQ(script().shown()[0].prompt.toStdString(),
            "Some problem has occurred in Module : Vak\r\nThe program " + vak +
                " was ended by signal 9 (Killed) before it gave a reason.");
  EXPECT_EQ(ChainRun::LastOutcome().failedCases, std::vector<std::string>{"temporar"});
}

}  // namespace
