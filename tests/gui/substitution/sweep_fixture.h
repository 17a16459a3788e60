// An installed tree after a first start, with the sweeps' dialog seam in
// place: the base for every sweep of a file the front end reads.
#pragma once

#include "startup_fixture.h"
#include "sweep.h"

#include "window/startform.h"

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

class SweepTest : public InstalledTreeTest {
 protected:
  void SetUp() override {
    InstalledTreeTest::SetUp();
    StartForm::Load();
    ASSERT_EQ(Startup::LastStartUpProblem(), "");
    auto seam = std::make_unique<sweep::RecordingSeam>();
    seam_ = seam.get();
    previous_ = Dialogs::install(std::move(seam));
    tree_ = std::make_unique<sweep::Tree>(
        std::vector<std::filesystem::path>{system_ / "PROJECT", system_ / "ZIZOZAR", dir_ / "registry.ini",
                                           system_ / "NYINSTALLATION.dat"});
  }
  void TearDown() override {
    closeForms();
    Dialogs::install(std::move(previous_));
    InstalledTreeTest::TearDown();
  }

  std::filesystem::path work() const { return project() / "Temporar"; }

  // Every form but the main window goes, as after a step the user ended.
  static void closeForms() {
    for (const char* name : kForms)
      if (const auto* entry = StartForm::FindForm(name); entry && entry->isLoaded()) entry->unload();
    // What the forms posted to themselves goes first: every widget deleted
    // looks through the queue of posted events.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Opening a form as its menu entry or button does.
  static sweep::Step Opening(const char* form) {
    return {std::string("opening the form ") + form, [form] {
              if (const auto* entry = StartForm::FindForm(form)) entry->load();
              return sweep::NoProblems();
            }};
  }

  sweep::Sweeper sweeper(const std::filesystem::path& file, std::vector<sweep::Step> steps) {
    return sweep::Sweeper(file, std::move(steps), *tree_, *seam_, [] { closeForms(); });
  }

  // The forms the main window opens (its registry), in the order it lists them.
  static constexpr const char* kForms[] = {
      "SysInit",  "MoveClimaticFiles", "Site",       "ShadeSite", "HVAC",        "Surface",         "Frame",
      "Geometry", "OutWall",           "F_Gvalue",   "F_Detailed", "Glass_types", "Wind_Types",     "Gases",
      "Walls",    "OpaqueMtrl",        "MoveIns",    "MISched",   "Insident_angle", "INside_surfaces", "ThermLoad",
      "Awning",   "Iawning",           "Awning_PV",  "IScreen",   "IPLISSE",     "INScreen",        "INPlisse",
      "IBlind",   "IFilmUnatt",        "INBlind",    "INFilmUnatt", "IVblind",   "INVBLIND",        "Facadeblind",
      "Fixblind", "Screen",            "Shutter",    "GenPars",   "ForceVent",   "FluidAdv",        "Out_put",
      "Results",  "ViewOfBuild",       "NewProject", "OpenProject", "CopyProject", "DelProject",    "RenProject",
      "NewCase",  "OpenCase",          "CopyCase",   "DelCase",   "RenCase",     "LäggTillNyasolskydd",
      "Tabortföretagsspecifikasolskydd", "Suppliers"};

  sweep::RecordingSeam* seam_ = nullptr;
  std::unique_ptr<Dialogs::Seam> previous_;
  std::unique_ptr<sweep::Tree> tree_;
};

// The lines of a reader's problem text, each a problem.
inline std::vector<std::string> ProblemLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}
