// Fixture for tests of code that may show dialogs: every box is answered from
// the script, and the test fails on a box nobody expected or on an
// expectation left unused.
#pragma once

#include "foundation/dialogs_script.h"

#include <gtest/gtest.h>

class ScriptedDialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Dialogs::ScriptedDialogs& script() { return *script_; }

 private:
  Dialogs::ScriptedDialogs* script_ = nullptr;
  std::unique_ptr<Dialogs::Seam> previous_;
};
