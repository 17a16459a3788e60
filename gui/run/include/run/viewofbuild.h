// The building view ViewOfBuild ("View of building"): shows the current
// case's building in the outside building viewer.
//
// The form has no controls; its load step does everything: it reads the
// case tables as the calculation form does, writes the case's DAT1.DAT in
// the building view's variant (run/dat1.h: no product part on line 2, every
// shading screen with reference 0), then starts the viewer
//   <EnginePath>/qmvshow <case folder>/
// and waits until it is closed. The next engine run writes DAT1.DAT again,
// so the engines never read this variant.
//
// A geometry file that cannot be written is reported and the viewer is not
// started (it would show an older building); a viewer that is missing or
// fails is reported in a message box.
#pragma once

#include "foundation/launcher.h"
#include "foundation/loadedform.h"
#include "run/inputfiles.h"

#include <string>
#include <vector>

class ViewOfBuild final : public LoadedForm<ViewOfBuild> {
 public:
  // The viewer's program name in the engine folder.
  static constexpr const char* kViewerProgram = "qmvshow";
  static constexpr const char* kTitle = "View of building";

  // Writes DAT1.DAT and runs the viewer.
  void Form_Load();

  // Reads the case tables and writes the building view's DAT1.DAT; false,
  // after a message, when it could not be written.
  bool WriteDat1();
  // The viewer's argument vector for the current case.
  static std::vector<std::string> ViewerCommand();

  // The result of the viewer's run (not started when DAT1.DAT failed).
  const TORVE1::RunResult& ViewerResult() const { return viewerResult_; }
  bool ViewerStarted() const { return viewerStarted_; }
  const EngineInput::CaseTables& Tables() const { return tables_; }

 private:
  friend class LoadedForm<ViewOfBuild>;
  ViewOfBuild();

  EngineInput::CaseTables tables_;
  TORVE1::RunResult viewerResult_;
  bool viewerStarted_ = false;
};
