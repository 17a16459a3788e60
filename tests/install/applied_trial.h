// The trial U, g and T a device form showed, against the installed
// window-properties library called directly on the case the form applied
// (which reads the device from the rebuilt Corvane.LIB): equal, and the
// device lets in less sun and light than the window alone.
#pragma once

#include "window/startform.h"
#include "window/startup.h"

#include "foundation/glazeprops_loader.h"
#include "foundation/settings.h"
#include "run/wndwlib.h"
#include "shading/trialcalc.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <cstdio>

namespace installtest {

// Starts the front end on the installed tree, writes the project's Wndw.Lib
// and returns the window alone as the installed library computes it.
inline GlazeProps::Properties StartWithTheWindowAlone() {
  StartForm::Load();
  EXPECT_EQ(Startup::LastStartUpProblem(), "");
  EXPECT_TRUE(EngineInput::CreateWndw_Lib(TORVE1::ProjectPath).ok);
  const GlazeProps::Properties window = GlazeProps::GetWindowProperties(11, 1, 0);
  EXPECT_TRUE(window.ok) << window.reason;
  std::printf("window alone: U %.3f g %.3f T %.3f\n", window.u, window.g, window.t);
  return window;
}

inline void ExpectTrialOfTheAppliedCase(const char* form, int id, float u, float g, float t,
                                        const GlazeProps::Properties& window) {
  const GlazeProps::Properties direct = GlazeProps::GetWindowProperties(11, 0, 1);
  ASSERT_TRUE(direct.ok) << direct.reason;
  std::printf("%-11s %d: trial U %.3f g %.3f T %.3f, applied U %.3f g %.3f T %.3f\n", form, id, u, g, t, direct.u,
              direct.g, direct.t);
  EXPECT_EQ(u, direct.u);
  EXPECT_EQ(g, direct.g);
  EXPECT_EQ(t, direct.t);
  EXPECT_LT(direct.g, window.g);
  EXPECT_LT(direct.t, window.t);
}

// Applies a device form whose trial must have given properties, and returns
// those properties.
template <class Form>
GlazeProps::Properties ApplyAfterTrial(Form& form) {
  const Shade::TrialOutcome trial = form.LastTrial();
  EXPECT_TRUE(trial.called && trial.properties.ok) << trial.properties.reason;
  form.bOK_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Form::IsLoaded()) << "applied";
  return trial.properties;
}

}  // namespace installtest
