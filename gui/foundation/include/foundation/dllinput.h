// The window-property parameter file DLLInput.dat of a project folder.
//
// Boundary conditions of the window-property calculation (sun altitude,
// irradiation, temperatures and surface coefficients of the U- and g-value
// passes, the gap-convection correlation) and the reflectances and
// emittances given to the room's inner surfaces. Keyed text lines:
//   comment line    any line that contains "#" ("# Altitude of the sun - ...")
//   parameter line  key "," value, the value's plain text behind the comma:
//                   "2, 500", "6, 3.6" (a blank before a value not negative)
// The first line of a key counts; lines are at most 80 characters. The
// project's file is reset to the defaults at every start; a case folder may
// hold a copy, which is never read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DllInput {

inline constexpr const char* kFileName = "DLLInput.dat";
// glazeprops reads at most this many characters of a line.
inline constexpr std::size_t kMaxLineLength = 80;

struct Parameter {
  int key;
  const char* comment;  // the default file's comment text, up to the default
  double defaultValue;
  // What the parameter forms accept and the calculation is given: the range
  // and whether only whole numbers are allowed.
  double low;
  double high;
  bool whole;
};

// The 25 keys in the order of the default file: 1..6, 23..26, 101, 201..214.
const std::vector<Parameter>& Parameters();

// The parameter of a key; nullptr for a key the program does not write.
const Parameter* ParameterOf(int key);

// The value of a parameter line's text after the comma (its first word, a
// decimal comma read as a point) when it is a finite number within the key's range (a fraction
// of a whole-number key passes: the calculation truncates it); otherwise
// nothing, and `problem` says what is wrong with the value.
std::optional<double> CheckedValue(const Parameter& parameter, std::string_view valueText, std::string& problem);

// The key of a line: the value of the text before its first comma (0 for a
// line without one, as every comment line).
double LineKey(std::string_view line);
// "key," followed by the plain text of the value (" 500", " 3.6", "-2").
std::string ParameterLine(int key, double value);

struct Problem {
  int line = 0;
  std::string message;
};

// A whole file as the front end reads it: the first value of every key, in
// file order, and what does not look like a comment or parameter line (no
// comma, a key that is not a whole number, a line longer than 80
// characters, a key given again, a value outside its key's range, which is
// then read as the key's default). The reader never changes the file.
struct Contents {
  std::filesystem::path file;
  bool found = false;
  std::vector<std::pair<int, double>> values;
  std::vector<Problem> problems;
  // The value of the key's first line; nullopt when no line has it.
  std::optional<double> value(int key) const;
  // "DLLInput.dat line 4: ..." lines, one per problem.
  std::string describe() const;
};
Contents Read(const std::filesystem::path& folder);

// The three files the program writes, as CR LF text.
std::string DefaultFileText();  // 51 lines
std::string UgtFileText();      // 23 lines: keys 1..6, 23..26 and 101
std::string MinimalFileText();  // "#", the comment of key 1, "1,0"

}  // namespace DllInput

namespace Shade {

// Writes the default file over <project folder>/DLLInput.dat. False, with
// the reason in *error, when it cannot be written.
bool WriteDefaultDllInput(std::string* error = nullptr);
// The value of the key's first parameter line in the project's file (a
// decimal comma in the value reads as a point: "6,3,6" gives 3.6); 0 when
// the file is missing or no line has the key. A line holding "#" is a
// comment, also after a value, as for the window-property calculation.
float ReadDllInputParameter(int key);
// Writes the 23-line UgT-values file when the project has no DLLInput.dat;
// an existing file is left untouched. True when the project then has a file.
bool WriteUgtDllInput(std::string* error = nullptr);
// Writes the three-line minimal file when the project has no DLLInput.dat
// (the parameter buttons of the fabric and blind device forms).
bool WriteMinimalDllInput(std::string* error = nullptr);

// The parameter forms' rewrite: keeps, in their order, every line that
// contains "#" and every line whose key is below firstOwnKey or above
// lastOwnKey, writes them followed by the parameter lines of `values`
// (key, value; in the order given) to the project's file, and copies the
// result into the current case folder (TORVE1::CasePath) when one is set.
// The incidence-angle form owns keys 1..200, the inside-surfaces form
// 201..300. False, with the reason in *error, when a file cannot be written.
bool RewriteDllInput(int firstOwnKey, int lastOwnKey, const std::vector<std::pair<int, double>>& values,
                     std::string* error = nullptr);

}  // namespace Shade
