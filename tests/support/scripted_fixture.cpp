/*
 * Installs a scripted dialog seam for each test, then reports its leftovers and reinstates the
 * previous seam.
 */
#include "scripted_fixture.h"

void ScriptedDialogTest::SetUp() {
  auto seam = std::make_unique<Dialogs::ScriptedDialogs>();
  // Taken before the move below empties seam; script_ only borrows the object.
  script_ = seam.get();
  previous_ = Dialogs::install(std::move(seam));
}

void ScriptedDialogTest::TearDown() {
  for (const auto& failure : script_->failures()) ADD_FAILURE() << failure.toStdString();
  for (const auto& left : script_->pending()) ADD_FAILURE() << "expected but never shown: " << left.toStdString();
  Dialogs::install(std::move(previous_));
  script_ = nullptr;
}
