// What opening the g-value form changes in the room model, kept so that
// every way of closing the form puts it back exactly.
//
// Opening the form fixes the outer wall (U 0.150, light constructions) and
// the window frame (U 2.15) through the outer-wall and frame forms. Their OKs
// rewrite the project's WALLS.LIB (insulation refitted, thicknesses in whole
// millimetres), copy it into the case as walls.lib, give elements their
// construction types, move the frame elements to positions recomputed from
// whole centimetres and rewrite the window-size line of WSState.dat. Putting
// the old U-values back through the same forms would not undo that: the
// fitting rounds, and every pass can change the library further.
//
// So the form takes copies before it changes anything (Take) and notes what
// its changes were (NoteChanges). Restore then writes both libraries back
// byte for byte and puts back, in SURFACE.INP and WSState.dat, exactly what
// the opening changed, leaving alone what a calculation changed since (its
// own preparation of the working case). The case's engines are then marked
// to run again. Paths are taken when the copies are made, so Restore works
// whichever case is current then.
#pragma once

#include "foundation/elementfile.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CalcState {

class RoomModelBackup {
 public:
  // Copies of the project's WALLS.LIB and of the case's walls.lib,
  // SURFACE.INP and WSState.dat as they are now. Forgets an earlier backup.
  void Take(const std::filesystem::path& projectFolder, const std::filesystem::path& caseFolder);
  // Reads the case's files again: the differences from the copies are the
  // opening's changes.
  void NoteChanges();
  // Puts back what the opening changed; once (later calls do nothing and
  // return true). False, with every problem in *problem, when a file could
  // not be written; the others are still restored.
  bool Restore(std::string* problem = nullptr);

  bool Taken() const { return taken_; }
  bool Restored() const { return restored_; }

 private:
  struct Elements {
    std::unique_ptr<TORVE1::ElementTable> table = std::make_unique<TORVE1::ElementTable>();
    int count = 0;
    bool present = false;
  };
  static Elements readElements(const std::filesystem::path& caseFolder);

  std::filesystem::path project_, case_;
  std::optional<std::string> projectWalls_, caseWalls_;
  std::optional<std::vector<std::string>> stateBefore_, stateOpened_;
  Elements before_, opened_;
  bool taken_ = false;
  bool noted_ = false;
  bool restored_ = false;
};

}  // namespace CalcState
