// The classified-fabric form Veltranefabrics: the grid of a product's
// classified-fabric list, filled and shown modally by
// Shade::ShowFabricClasses (foundation/shadelibrary.h) from a device form's
// fabric-class button.
#pragma once

#include "foundation/loadedform.h"

class FlexGrid;
class QLabel;
class QPushButton;

class Veltranefabrics final : public LoadedForm<Veltranefabrics> {
 public:
  FlexGrid* Grid = nullptr;
  QLabel* Label1 = nullptr;  // the list's name
  QPushButton* bCancel = nullptr;

  void Form_Load() {}
  // Closes the form.
  void bCancel_Click();

 private:
  friend class LoadedForm<Veltranefabrics>;
  Veltranefabrics();
};
