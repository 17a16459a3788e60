// Values the shading-device forms share with each other and with the
// calculation forms, each kept for the whole program run.
#pragma once

#include <QString>

#include <array>
#include <string>

namespace ShadeDefs {

// The awning with PV modules: element 0 the total area of its PV surfaces in
// m2 (written by its Apply, shown by the detailed calculation's results),
// element 1 the height of its extra PV panel in cm (50 at every opening of
// the form, the panel height at every Apply).
inline std::array<double, 2> PVData{};

// 1 while a new product type is typed in a device form, else 0; every device
// form's opening sets it to 0.
inline int NewTypeMode = 0;

// The text a locked type list puts back when it is typed into.
inline QString ComboTextGuard;

// The classified-fabric list of the type chosen last in a device form, and
// the caption suffix of the fabric-class button (set by each opening).
inline std::string FabricClassFile;
inline QString FabricClassSuffix;

// The shutter's air-gap values applied last (its form shows them on a case
// without a shutter of calculated resistance): gap width and thickness in
// mm, the conductivity as typed, the width of the ventilation openings in mm.
inline int ShutterGapDefault = 10;
inline int ShutterThicknessDefault = 1;
inline std::string ShutterConductivityDefault = "0.500";
inline int ShutterVentWidthDefault = 0;

}  // namespace ShadeDefs
