#include "model/windtypes.h"

#include "foundation/glazinglibs.h"
#include "foundation/helpers.h"
#include "foundation/mainmenus.h"
#include "platform/vbnum.h"

#include <string>

void Wind_Types::SetSpectraType4(int /*index*/) {
  using namespace TORVE2;
  const int count = GlassCount > kMaxGlassTypes ? kMaxGlassTypes : GlassCount;
  for (int row = 1; row <= count; ++row)
    if (vb::Val(GlassTable.at(row, 4)) == 4.0) GlassTable.at(row, 8) = std::to_string(SpectralDataChoice);
}

void Wind_Types::SetSmartCalculation(int windowType) {
  using namespace TORVE2;
  SwitchableFlag = 0;
  SwitchableGlassName.clear();
  ReadGlassTypes();
  ReadWindowTypes();

  MainMenus::SetChecked({"BeVenetianBlind", "mnuInVenetBlind", "mnuBeScreen", "mnuInScreen", "mnuIPlisseGardin",
                         "mnuInPlisseGardin"},
                        false);
  MainMenus::SetEnabled({"ShadeExterior", "ShadeBetween", "ShadeInside"}, true);
  if (windowType < 1 || windowType > kMaxWindowTypes) return;
  if (TORVE1::Trim(WindowTypeTable.at(windowType, 2)) == "1") MainMenus::SetEnabled("ShadeBetween", false);

  const std::string firstGlass = TORVE1::Trim(WindowTypeTable.at(windowType, 3));
  const int count = GlassCount > kMaxGlassTypes ? kMaxGlassTypes : GlassCount;
  for (int row = 1; row <= count; ++row) {
    if (GlassTable.at(row, 1) != firstGlass || vb::Val(GlassTable.at(row, 4)) != 5.0) continue;
    SwitchableFlag = 3;
    SwitchableGlassName = GlassTable.at(row, 1);
    MainMenus::SetEnabled({"ShadeExterior", "ShadeBetween", "ShadeInside"}, false);
    break;
  }
}
