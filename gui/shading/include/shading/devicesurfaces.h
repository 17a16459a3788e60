// Keeping the exterior shading devices in place when the window's
// surroundings change.
//
// An exterior device is a set of named elements of the case's element table
// ("XAwnup" and its valance "XAwndown", ...). When the frame form changes the
// niche depth or the room-geometry form the room and window opening, the
// calling form first moves the room's own elements and presses the element
// form's OK, then calls BuildShadingSurfaces with the geometry it recorded
// when it was loaded. Each builder takes the device's offsets against that
// old geometry (distance out from the facade plane, side overhang beyond the
// opening's left edge, height of its upper edge above the opening's top) and
// applies them to the geometry the elements have now. Builders work in
// millimetres, offsets rounded to whole mm with halves to the even
// neighbour; elements hold metres and degrees as written by
// Shade::FormatDecimal(value, "", ".").
//
// Every builder works on the case's element table as the element form's
// editor (SurfaceInput::Editor) reads it, works when its device's key
// element is present, and in every case ends with the editor's OK
// (SURFACE.INP rewritten, engines marked), so a model without devices is
// written again unchanged. Builders show only the element form's own
// messages and return nothing.
#pragma once

#include <array>
#include <memory>
#include <string>

namespace Shade {

// The room and window-opening geometry when the calling form was loaded, mm.
// A field not above 0 counts as not given; the builders then take the value
// from the current elements. Forms write -1000 into the fields they do not
// give (the frame form gives only NicheDepth and FrameWidth).
struct DeviceGeometryRecord {
  double RoomWidth = -1000;      // A of "Floor"
  double RoomHeight = -1000;
  double RoomDepth = -1000;      // B of "Floor"
  double OpeningHeight = -1000;  // B of "OWleft"
  double OpeningWidth = -1000;   // RoomWidth - 2 x A of "OWleft"
  double SillHeight = -1000;     // Z of "OWleft"
  double NicheDepth = -1000;     // A of "Revleft"
  double FrameWidth = -1000;
};

// What a builder does with the element table: find elements by a part of
// their name or by their whole name, read attributes, select, add and
// remove elements, type into the shown element's boxes and press OK, with
// the element form's rules and messages (SurfaceInput::Editor's).
class DeviceElements {
 public:
  virtual ~DeviceElements() = default;
  // The element (1..) of the first list entry containing `name`; 0 none.
  virtual int ElementContaining(const char* name) const = 0;
  // The element whose trimmed name is `name`; 0 none.
  virtual int ElementNamed(const char* name) const = 0;
  virtual const std::string& Attribute(int element, int attribute) const = 0;
  // The attribute as a number; 0 for element 0.
  virtual double AttributeValue(int element, int attribute) const = 0;
  virtual bool SelectContaining(const char* name) = 0;
  virtual bool SelectNamed(const char* name) = 0;
  virtual bool Add(const char* name) = 0;
  virtual bool RemoveNamed(const char* name) = 0;
  // Types `text` into the shown element's box of `attribute` and stores it.
  virtual void SetBox(int attribute, const std::string& text) = 0;
  // The table checked and written, the engines marked; true when written.
  virtual bool Ok() = 0;
};

// The element form's editor on the current case (SurfaceInput::
// EditCurrentCase: an element form left loaded is dropped first) as such a
// table, its notices shown as message boxes as they come.
std::unique_ptr<DeviceElements> EditCurrentCaseElements();

// One builder on a table, ending with its OK (true when written), and the
// element that makes its device present.
struct DeviceBuilder {
  bool (*build)(DeviceElements& elements, const DeviceGeometryRecord& record);
  const char* element;
};
// The seven builders in the order BuildShadingSurfaces runs them.
extern const std::array<DeviceBuilder, 7> kDeviceBuilders;

// Re-places every exterior device that is present: the window, arm and
// Italian awnings, the facade venetian blind, the fixed slat screen, the
// exterior screen and the PV awning, in that order, each committing the
// element table. A builder whose OK does not write (refused by the check,
// or the file not written) hands its table on to the next one, as the
// element form it replaces stayed loaded with what was typed. A builder whose reference elements ("OWleft", "Revleft",
// "Revdown", "Revup" when the record has no niche depth; "Window" for the
// facade blind) are missing leaves its device as it is.
void BuildShadingSurfaces(const DeviceGeometryRecord& record);

// Window awning "XAwnup" (valance "XAwndown"): length kept, slope rounded to
// half a degree.
void BuildWindowAwningSurfaces(const DeviceGeometryRecord& record);
// Arm awning "XAAwnup" (valance "XAAwndown"): horizontal projection kept,
// slope whole degrees, length from the two.
void BuildArmAwningSurfaces(const DeviceGeometryRecord& record);
// Italian awning, present through its vertical part "XIAwnupV"; projecting
// part "XIAwnup", valance "XIAwndown".
void BuildItalianAwningSurfaces(const DeviceGeometryRecord& record);
// Facade venetian blind "XFacve": in the facade plane, side overhang and the
// height of its upper edge above the opening's top kept, lower edge at the
// glazing's lower edge.
void BuildFacadeBlindSurfaces(const DeviceGeometryRecord& record);
// Fixed slat screen "XFixve": distance from the facade, side overhang and
// the corner's height above the opening's top kept; B and slope untouched.
void BuildFixedScreenSurfaces(const DeviceGeometryRecord& record);
// Exterior screen "XScree": laid over the opening (corner and width of
// "Revdown", height of "Revleft").
void BuildScreenSurfaces(const DeviceGeometryRecord& record);
// PV awning: the plate "XPVup" as the window-awning fabric; the extra panel
// "XPVdown" hangs from the lower reveal, as wide as the plate.
void BuildPvAwningSurfaces(const DeviceGeometryRecord& record);

}  // namespace Shade
