// The trial property calculation of the device forms that show U, g and T of
// a product (the fabric forms, the venetian-blind and roller-blind forms):
// the window of the working case with the chosen device, computed by the
// window-properties library without changing the case.
//
// The library reads the device from the case's WSState.dat and the project's
// Corvane.LIB, so a trial
//   1. writes the project's Wndw.Lib anew (it is derived data and stays);
//   2. copies WSState.dat to BWSSTATE.DAT and Corvane.LIB to BCorvane.lib
//      (an older copy deleted first; the copy stays, as it always has);
//   3. lets the form write its trial state into WSState.dat and rebuilds
//      Corvane.LIB from it;
//   4. calls GETWINDOWPROPERTIES in mode 1;
//   5. puts both files back: WSState.dat from BWSSTATE.DAT, which is then
//      deleted, and Corvane.LIB from BCorvane.lib, or removed again when the
//      project had none before.
// Step 5 runs on every way out once step 2 has begun, also when the form's
// writer or the library fails. A case without WSState.dat is not computed.
//
// A form whose product has values the user may change before Apply stores
// them (the slat angle and bend of a venetian blind) passes the product as
// it would be stored: its line in the trial's Corvane.LIB is that record's,
// so the supplier library is not written for a trial. Such a form also asks
// for the copy BCorvane.lib to go once it is put back.
#pragma once

#include "foundation/glazeprops_loader.h"
#include "foundation/shadetypes.h"

#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace Shade {

inline constexpr const char* kTrialLibraryBackupName = "BCorvane.lib";

struct TrialOutcome {
  bool called = false;  // the library was called (properties hold its answer)
  GlazeProps::Properties properties;
  // What went wrong, one line each: files not written, copied or put back,
  // and the library's reason when it returned no values.
  std::vector<std::string> problems;
};

class TrialCalculator {
 public:
  // Writes the trial state into the case's WSState.dat; false, with the
  // reason in *error, when it could not.
  using StateWriter = std::function<bool(std::string* error)>;

  // The unit number the library opens Wndw.Lib on (the front end keeps no
  // other file open during a trial).
  static constexpr int kWindowLibraryUnit = 1;
  // The library's code: ten times the unit plus the key digit, 2 in the
  // edition batch mode (the settings key without the edition suffix, the
  // one the front end then uses), 1 otherwise.
  static int Code(bool editionMode);

  struct Options {
    // Records whose lines replace those of the same ids in the trial's
    // Corvane.LIB.
    std::vector<ShadeType> products;
    // BCorvane.lib stays after the trial (the fabric forms' habit).
    bool keepLibraryBackup = true;
  };

  // One trial as described above.
  static TrialOutcome Run(const StateWriter& writeTrialState);
  static TrialOutcome Run(const StateWriter& writeTrialState, const Options& options);

  // The result labels: U with "###0.00", g and T with "###0.000", in the
  // user's decimal separator; all three emptied when there are no values.
  static void Show(const TrialOutcome& outcome, QLabel* u, QLabel* g, QLabel* t);
};

}  // namespace Shade
