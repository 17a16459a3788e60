// Procedures of the window-type form Wind_Types that other forms call
// without showing it, and the values it shares with them.
//
// SetSpectraType4 and SetSmartCalculation work on the shared glazing tables
// (foundation/glazinglibs.h) and the main window's state (mainmenus.h); they
// need no loaded form. The form itself (type list, layer grid, properties,
// ventilated window) builds on this class and keeps these members.
#pragma once

#include <string>

class Wind_Types {
 public:
  // The spectral-data choice: the index of the form's option group Option1,
  // written into field 8 of every spectral glass (data type 4). Start-up
  // sets it to 1.
  inline static int SpectralDataChoice = 0;

  // The switchable-window flag: 3 when the first pane of the window type
  // last given to SetSmartCalculation is a switchable glass (data type 5),
  // else 0; and that glass's name (empty when the flag is 0).
  inline static int SwitchableFlag = 0;
  inline static std::string SwitchableGlassName;

  // Sets field 8 of every glass of data type 4 in the loaded glass table
  // (rows 1 to TORVE2::GlassCount) to SpectralDataChoice. The callers then
  // rewrite Glasstp.INP with Glass_types::GlassToFile. `index` is the
  // option the caller passes (always 1); the file is not emptied here, as
  // GlassToFile replaces it whole.
  static void SetSpectraType4(int index);

  // Prepares the front end for window type n of the project:
  //  1. SwitchableFlag = 0, SwitchableGlassName empty; the glass table and
  //     the window-type table are reloaded from the project's files;
  //  2. the between-pane and interior venetian-blind, screen and pleated
  //     curtain items of the main window are unticked; ShadeExterior,
  //     ShadeBetween and ShadeInside are enabled, ShadeBetween disabled again
  //     when the type has one pane (field 2 is "1");
  //  3. when a glass named as the type's first pane (field 3, trimmed) is a
  //     switchable glass (data type 5), SwitchableFlag = 3,
  //     SwitchableGlassName = its name and the three shading buttons are
  //     disabled.
  // A type number outside 1 to 40 does steps 1 and 2 without the pane test.
  // Nothing is reported. Callers pass the name to
  // Shade::LoadSmartWindowState when the flag is 3.
  static void SetSmartCalculation(int windowType);
};
