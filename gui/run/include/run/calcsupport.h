// Room-model preparation for the g-value and detailed calculations.
//
// These procedures bring the current case's room model into the state a
// calculation run needs. They do the element form's work without the form
// (SurfaceInput::Editor, from the case's SURFACE.INP; an element form left
// loaded is dropped first): select an element (the first list entry whose
// text contains the name, exact case), type into its boxes and store the
// value, and OK, which checks the shown element, writes SURFACE.INP and
// marks the engines to run again. What the form would say is shown; once
// its check refuses, nothing more is changed or written. The output
// choices are set the same way without the form Out_put
// (OutputChoices::SetRunOptions).
//
// Elements of the simple room that a procedure names but the case lacks are
// passed over.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class Surface;

namespace Shade {

// Makes the element of the first SurfList entry containing `name` (exact
// case) current, as a click on it would; false when no entry contains it or
// the check of the element current before refused the change.
bool SelectElementContaining(Surface& surface, const char* name);

// Areas of the window for the solar-transmission results (m2): the glazing
// A x B of "Window"; the frame 2 x A x B of "WFup" + 2 x A x B of "WFleft".
// Set by ComputeWindowAreas, kept until it runs again.
inline float GlazingArea = 0;
inline float FrameArea = 0;

// Measures GlazingArea and FrameArea of the current case through the
// element form and unloads it without writing.
void ComputeWindowAreas();

// Gives every element of the simple room its absorptance (100 - reflectance)
// and emittance from the project's surface parameters 201..214 of
// DLLInput.dat, by the element's kind (the lower-cased list entry contains
// the lower-cased word; the first matching kind wins):
//   inner wall  "LeftW", "RightW", "Back"           back 201/202
//   outer wall  "OWDown", "OWLeft", "OWRight", "OWUp" back 201/202, front 209/210
//   ceiling     "Ceiling"                          back 203/204
//   floor       "Floor"                            back 205/206
//   frame       "WFDown", "WFUp", "WFLeft", "WFRight" back 207/208, front 211/212
//   reveal      "Revup", "Revdown", "Revleft", "RevRight" front 213/214
// Back side first, absorptance before emittance, each committed with the
// box's Enter key. Only modes 1 (solar transmission) and 2 (energy balance)
// change values, both the same way; every mode ends with the form's OK.
void ApplySurfaceParameters(int mode);

// Front absorptance (whole %) of the elements of the first list entries
// containing each name in turn; then OK.
void SetFrontAbsorptance(const std::vector<const char*>& names, int absorptance);

// Front absorptance (whole %) of "OWdown", "OWleft", "OWright", "OWup" and,
// with the old embrasure model, also of "WFdown", "WFup", "WFleft",
// "WFright", "Revup", "Revdown", "Revleft", "Revright"; then the form's OK.
void SetFacadeAbsorptance(int absorptance, bool oldModel);

// The output choices the result readers need, for the current case: hourly
// values each day, volume results written to Vol_load, the comfort of
// volume 1, all six quantities of volume 1 and, when the case has a second
// volume, its temperature, heating and cooling; then as Out_put's OK
// (OUTPUT.INP written, VAK marked to run again).
void SetRunOutputOptions();

// Keeps the window-size line (kind 3) of the case's WSState.dat in step with
// the window: "3," and the room width of the last kind-3 line (rounded, 0
// without one) in print form, then the texts of the element form's boxes A
// and B of its current element (the caller leaves "Window" current). The
// line goes first, every other line follows in its order. Nothing without
// WSState.dat; the element form is left as it was.
void WriteWindowSizeRecord(Surface& surface);
// The same with the texts of boxes A and B given (read before the element
// form's OK unloads it). Lines of the file that do not read as a record are
// told before it is written, as every writer of the file tells them.
void WriteWindowSizeRecord(const std::string& a, const std::string& b);
// The same on the case of `caseFolder`.
void WriteWindowSizeRecord(const std::filesystem::path& caseFolder, const std::string& a, const std::string& b);

}  // namespace Shade
