// The work of the quick-room form Geometry's OK as a plain procedure on a
// case: the 22 template elements given the room's sizes through the
// element form's work (a SurfaceInput::Editor), the element form's OK and
// the rewrite of WSState.dat. The form keeps its check, the values it read
// at its Load and the re-placing of the exterior devices; nothing here
// needs a form.
#pragma once

#include "foundation/wsstate.h"
#include "model/surfaceinput.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QuickRoom {

// The 22 elements of the quick-room template, in the order OK sets them.
const std::array<const char*, 22>& TemplateElements();

// The room as OK takes it, in centimetres.
struct Room {
  double typedWidth = 0;  // a as typed; the window-size line holds it
  double width = 0;       // w: a widened so both wall pieces beside the window are whole centimetres
  double height = 0;      // b
  double depth = 0;       // c
  double windowHeight = 0;  // d
  double windowWidth = 0;   // e
  double sill = 0;          // f
  float frame = 0;          // k, the frame width as the form read it
};

// WSState.dat as the form read it at its Load: kind 1, the device lines of
// positions 1..3 and the lines of kinds 4..100.
struct State {
  int windowType = 0;
  int paneCount = 0;
  std::array<WSState::DeviceRecord, 3> devices{};
  std::vector<std::string> keptLines;
};
// The lines of WSState.dat after OK: the window-size line "3, <a> ,<A>,<B>"
// of the glazing first, then the window line, the occupied device lines
// and the other lines in their order.
std::vector<std::string> StateLines(const Room& room, const State& state, const std::string& glazingA,
                                    const std::string& glazingB);

// The element form's part: each template element selected in turn and its
// A, B, X, Y, Z typed in (an empty value leaves one). False when the check
// refused an element (its message told); otherwise the glazing's A and B as
// its boxes show them.
std::optional<std::pair<std::string, std::string>> SetElements(SurfaceInput::Editor& elements, const Room& room);

using Tell = std::function<void(const SurfaceInput::Notice&)>;
enum class Result { Written, MissingElements, Refused };
// OK's work after its check. `elements` is the element form's work as the
// form's Load left it; none (an earlier OK dropped it) reads the case
// afresh, as loading the element form again does. Every template element
// must be there (the lacking ones are named, nothing is changed and the
// editor kept); the elements are then set and the element form's OK writes
// SURFACE.INP and marks the engines; then WSState.dat, when the case has
// one, is rewritten. A refusal writes nothing. Every outcome but a missing
// element drops the editor, as the element form is unloaded then.
Result Apply(const std::filesystem::path& caseFolder, const std::filesystem::path& projectFolder, const Room& room,
             const State& state, std::optional<SurfaceInput::Editor>& elements, const Tell& tell);

}  // namespace QuickRoom
