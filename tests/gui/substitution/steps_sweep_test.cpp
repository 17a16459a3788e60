// The program's named steps, each on every file it reads: the start-up,
// the first installation, the system-data OK and the fetch and save of a
// model. A named step takes each value in every number (and each text
// value in every text) of one file at once: the fields one by one are the
// other sweeps' part, through the readers and forms these steps call.
#include "sweep_fixture.h"
#include "device_lines.h"

#include "foundation/casedialogs.h"
#include "foundation/mainmenus.h"
#include "foundation/settings.h"
#include "foundation/wsstate.h"
#include "model/surface.h"
#include "setup/sysinit.h"
#include "window/models.h"
#include "window/startup.h"

#include <QLineEdit>

namespace {

using sweep::Step;

// The steps here drive the main form and the start-up as a user would, and sweepWhole runs them on
// one file at a time. Steps that capture the fixture must run while the test lives. The modal
// forms they meet are answered through the seam's formActions, set just before the click and
// cleared after it.
class StepsSweep : public SweepTest {
 protected:
  // The program ended and started again, without the first installation.
  void restart() {
    // The forms go first, while the names they may use still stand. The names are then cleared, so
    // that the start-up has to find project and case from the files rather than from the run
    // before.
    unloadAll();
    Startup::ProgramEnded = false;
    Startup::ProgramExitStatus = 0;
    TORVE1::CaseName.clear();
    TORVE1::ProjectName.clear();
    StartForm::Load();
  }
  // The start-up keeps one text, empty when all went well. An empty vector must stand for that, as
  // an empty string in it would count as a problem that names no file.
  static std::vector<std::string> startUpProblem() {
    const std::string& problem = Startup::LastStartUpProblem();
    return problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{problem};
  }

  Step StartUp() {
    return {"the start-up", [this] {
              restart();
              return startUpProblem();
            }};
  }
  Step FirstInstallation() {
    return {"the first installation", [this] {
              // Written again in each run, since the sweeper puts the tree back after every value.
              testenv::writeRaw(system_ / "NYINSTALLATION.dat", "1\r\n");
              restart();
              return startUpProblem();
            }};
  }
  static Step SystemDataOk() {
    return {"the system-data OK", [] {
              SysInit::Form::Load().Command1_Click();
              return sweep::NoProblems();
            }};
  }
  Step FetchingTheModel() {
    return {"fetching the model", [this] {
              // Without an action the seam would reject this form and the fetch would end as
              // cancelled. The cast relies on the object name belonging to that class.
              seam_->formActions[QStringLiteral("CopyCase2")] = [](QDialog& dialog) {
                static_cast<CopyCase2&>(dialog).Command1_Click();
              };
              StartForm::Loaded()->M_HamtaSystemFile_Click();
              seam_->formActions.clear();
              return sweep::NoProblems();
            }};
  }
  Step SavingAModel() {
    return {"saving a model", [this] {
              seam_->formActions[QStringLiteral("CopyCase")] = [](QDialog& dialog) {
                auto& copy = static_cast<CopyCase&>(dialog);
                // A name other than "model", so that the save doesn't meet the folder saveModel
                // made. The sweeper removes what was saved when it restores the tree.
                copy.CaseName->setText(QStringLiteral("saved"));
                copy.Command1_Click();
              };
              StartForm::Loaded()->M_SparaSystemFile_Click();
              seam_->formActions.clear();
              return sweep::NoProblems();
            }};
  }

  void sweepWhole(const std::filesystem::path& file, std::vector<Step> steps, const std::string& separators = "\t,",
                  char keyValue = '\0') {
    SCOPED_TRACE(file.string());
    // A new sweeper for each file, with its own baseline and its own count of faults.
    auto s = sweeper(file, std::move(steps));
    s.separators = separators;
    s.keyValue = keyValue;
    // The start-up makes the project's wall library from the base copy.
    if (file.filename() == "BaseWalls.Lib") s.aliases = {"Walls.Lib"};
    s.Whole();
  }

  // A saved model with a device at each position and a snapshot of their
  // products, as the save writes it.
  void saveModel() {
    // The device lines go in after the first line, so the state file must hold at least one. The
    // last argument is the position: the three devices stand at 1, 2 and 3.
    auto state = lines(work() / "WSState.dat");
    state.insert(state.begin() + 1, {testenv::deviceLine(2001, 1, 1), testenv::deviceLine(4001, 5, 2), testenv::deviceLine(5002, 7, 3)});
    ASSERT_TRUE(platform::writeFileAtomic(work() / "WSState.dat", platform::joinLinesCrlf(state)));
    std::vector<std::string> products;
    // A product line is taken when the id stands anywhere in it, not just in the id's own field.
    for (const auto& [library, id] : {std::pair<const char*, const char*>{"Shades_Varnolt_Solskydd.Lib", "2001"},
                                      {"Shades_Kelmora_Textil.Lib", "4001"},
                                      {"Shades_Tundral_Film.Lib", "5002"}})
      for (const auto& line : lines(project() / library))
        if (line.find(id) != std::string::npos) products.push_back(line);
    ASSERT_TRUE(platform::writeFileAtomic(project() / "Corvane.LIB", platform::joinLinesCrlf(products)));
    seam_->formActions[QStringLiteral("CopyCase")] = [](QDialog& dialog) {
      auto& copy = static_cast<CopyCase&>(dialog);
      copy.CaseName->setText(QStringLiteral("model"));
      copy.Command1_Click();
    };
    StartForm::Loaded()->M_SparaSystemFile_Click();
    seam_->formActions.clear();
    // The save goes through a form and gives no result to test, so the index file in the model's
    // folder is the sign that it was carried out.
    ASSERT_TRUE(std::filesystem::exists(project() / "model" / "SolarShadingIndex.dat"));
    closeForms();
    // The saved model becomes part of the kept state. Without this the first restore would delete
    // its folder as something new, and the fetches after it would find no model.
    tree_->keep();
  }
};

TEST_F(StepsSweep, StartUp) {
  const std::vector<std::filesystem::path> files = {
      system_ / "PROJECT" / "PROJECTS.LIB", project() / "CASES.LIB",        system_ / "ZIZOZAR" / "ProgramText.Dat",
      project() / "Base1" / "WSState.dat",  project() / "Base1" / "SITE.INP", project() / "Base1" / "SURFACE.INP",
      project() / "Base1" / "BaseWalls.Lib", project() / "Glasstp.INP",     project() / "Wndtp.LIB",
      project() / "SmartWState.dat"};
  // The glass file is split at TABs alone, so a comma inside one of its pieces doesn't break it
  // into two fields.
  for (const auto& file : files) sweepWhole(file, {StartUp()}, file.filename() == "Glasstp.INP" ? "\t" : "\t,");
  sweepWhole(dir_ / "registry.ini", {StartUp()}, "", '=');
}

TEST_F(StepsSweep, FirstInstallationAndSystemData) {
  // The steps given to one sweep run in order for each value, with the tree restored after the
  // last of them. In the loop below the system-data OK therefore meets what the installation
  // before it left.
  sweepWhole(system_ / "NYINSTALLATION.dat", {FirstInstallation()});
  for (const auto& file : {system_ / "PROJECT" / "PROJECTS.LIB", project() / "CASES.LIB",
                           project() / "Base1" / "WSState.dat", project() / "Base1" / "SITE.INP",
                           project() / "Wndtp.LIB"})
    sweepWhole(file, {FirstInstallation(), SystemDataOk()});
  sweepWhole(dir_ / "registry.ini", {SystemDataOk()}, "", '=');
}

TEST_F(StepsSweep, FetchAndSaveOfAModel) {
  // This has to come before any sweep, as a sweeper reads its file when it is made and the model's
  // files don't exist until the save.
  saveModel();
  const auto model = project() / "model";
  for (const auto& file : {model / "WSState.dat", model / "SURFACE.INP", model / "SolarShadingIndex.dat",
                           model / "Walls.Lib", model / "DLLInput.dat", project() / "CASES.LIB",
                           project() / "Shades_Varnolt_Solskydd.Lib", project() / "Shades_Kelmora_Textil.Lib",
                           system_ / "ZIZOZAR" / "ProgramText.Dat"})
    sweepWhole(file, {FetchingTheModel()});
  // The save is swept on the working files it takes from, the fetch above on the saved model's
  // files.
  for (const auto& file : {work() / "WSState.dat", project() / "Corvane.LIB", project() / "CASES.LIB"})
    sweepWhole(file, {SavingAModel()});
}

}  // namespace
