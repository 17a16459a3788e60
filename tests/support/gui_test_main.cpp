// Test main for GUI tests: runs them on the offscreen platform, so they need
// no display, with the program's application object (every event delivered
// under its trap) alive for the whole run.
#include <gtest/gtest.h>

#include "foundation/steptrap.h"

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  GuardedApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  return RUN_ALL_TESTS();
}
