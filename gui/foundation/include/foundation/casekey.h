// Two small files for settings that have no place in the engine input files.
//
//   <case folder>/CorvaneCase.dat   line pairs: a key line, then its value
//       line (the internal-loads values of the detailed calculation: keys
//       "Volume", "NrofPeople", "NrofComputers", "TypeofLighting",
//       "ExtraIntload"). A line belongs to a key when it begins with the
//       key's text (case-sensitive); the first such line counts. Values are
//       written as their texts, without added blanks; a key written again has
//       its value line replaced in place, a new key is appended.
//   <project folder>/Temporar/ShadingEmbrasure   one number in print form,
//       the model choice of the g-value form (1 the new model); always in the
//       working case's folder, whatever case is current.
//
// Rewrites go through a temporary file and a rename; no function throws.
#pragma once

#include <string>
#include <string_view>

namespace Shade {

// Sets the key's value in the current case's CorvaneCase.dat (created when
// missing). A key found on the last line, without its value line, gets the
// value line after it. False, with *error naming the file, when the file
// cannot be read or written (it is then left as it was).
bool WriteCaseParameter(std::string_view key, std::string_view value, std::string* error = nullptr);
bool WriteCaseParameter(std::string_view key, int value, std::string* error = nullptr);

// The line after the key's first line in the current case's CorvaneCase.dat,
// as read; the default when the file is missing, no line begins with the key,
// or the key stands on the last line (then *problem, if given, says so).
std::string ReadCaseParameter(std::string_view key, std::string_view defaultValue, std::string* problem = nullptr);

enum ShadingEmbrasureMode : int { ShadingEmbrasureWrite = 0, ShadingEmbrasureRead = 1 };

// Mode 0 writes `value` in print form (2 -> " 2 ") to
// <project folder>/Temporar/ShadingEmbrasure; mode 1 sets `result` to the
// value of the file's first line, and leaves it unchanged when the file is
// missing, empty or unreadable. False, with *error, when a write fails, a
// read fails on an existing file, or the mode is unknown.
bool ShadingEmbrasureFile(int mode, double value, double& result, std::string* error = nullptr);

}  // namespace Shade
