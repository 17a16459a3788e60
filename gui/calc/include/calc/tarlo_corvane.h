// The progress window of the edition batch mode, TARLO_Corvane: a progress
// bar and a label. The calculation forms load it when a batch calculation
// starts, show it without waiting when the command line asks for progress
// (TORVE1::ShowProgress) and otherwise keep it hidden, show "Finished" in
// its label at the end and unload it.
//
// Loading it sets the bar to 0 and copies the maximum and minimum of the
// bar of the calculation form named by TORVE1::RunningCalculationKind (1 the
// g-value form, any other value the detailed form) when that form is
// loaded. Its bar is registered with the run's progress steps
// (Shade::StepProgress), so it moves with the engine steps of both
// calculations.
#pragma once

#include "foundation/loadedform.h"

class QLabel;
class QProgressBar;

class TARLO_Corvane final : public LoadedForm<TARLO_Corvane> {
 public:
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* Label1 = nullptr;

  void Form_Load();
  // Lets pending events run, then moves the bar one step unless that would
  // pass its maximum.
  void IncreaseProgress();

 private:
  friend class LoadedForm<TARLO_Corvane>;
  TARLO_Corvane();
};
