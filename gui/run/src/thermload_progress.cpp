// Progress steps of a running calculation and removal of its run cases.
#include "run/runprogress.h"

#include "run/runstatus.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressBar>

#include <utility>
#include <vector>

namespace Shade {

namespace {

// Registered bars with their calculation mode (0: the progress form's).
std::vector<std::pair<int, QPointer<QProgressBar>>>& progressBars() {
  static std::vector<std::pair<int, QPointer<QProgressBar>>> bars;
  return bars;
}

}  // namespace

void RegisterProgressBar(int calculationMode, QProgressBar* bar) {
  if (bar) progressBars().emplace_back(calculationMode, bar);
}

void StepProgress() {
  const int mode = TORVE1::RunningCalculationKind;
  if (mode != 1 && mode != 2) return;
  QCoreApplication::processEvents();
  auto& bars = progressBars();
  std::erase_if(bars, [](const auto& entry) { return entry.second.isNull(); });
  // A copy: moving a bar may run code that registers another.
  const auto current = bars;
  for (const auto& [barMode, bar] : current) {
    if (!bar || (barMode != mode && barMode != 0)) continue;
    if (bar->value() + 1 <= bar->maximum()) bar->setValue(bar->value() + 1);
  }
}

TORVE1::StoreResult DeleteRunCases() {
  TORVE1::StoreResult result;
  for (const char* name : kRunCases) result.add(TORVE1::DeleteCase(name));
  return result;
}

}  // namespace Shade
