// Progress of a running calculation, and the run cases it leaves behind.
//
// The g-value and detailed calculations drive the calculation form; each of
// its progress steps lets pending events run, which is how an Abort or
// Cancel button pressed meanwhile reaches TORVE1::AbortRequested
// (run/runstatus.h), and then moves the calculation's progress bars on.
#pragma once

#include "foundation/casestore.h"

#include <array>

class QProgressBar;

namespace Shade {

// The run cases of the g-value and energy calculations.
inline constexpr std::array<const char*, 4> kRunCases = {"tnosun", "tnoshade", "tnothing", "sunon"};

// Progress bars a step moves: `calculationMode` 1 for the g-value
// calculation's bar, 2 for the detailed calculation's, 0 for the progress
// form's bar, which moves in both modes. A bar is forgotten when it is
// destroyed.
void RegisterProgressBar(int calculationMode, QProgressBar* bar);

// One progress step. With TORVE1::RunningCalculationKind 1 or 2: lets
// pending events run, then moves each bar of that calculation and of the
// progress form one step unless it would pass its maximum. With any other
// value (no calculation running): nothing.
void StepProgress();

// Deletes the run cases of the current project: their folders and their
// lines in CASES.LIB. Cases that do not exist are no failure.
TORVE1::StoreResult DeleteRunCases();

}  // namespace Shade
