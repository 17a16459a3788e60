// What the edition batch mode's module TARLO gives the device forms: the
// result file UgT.dat in the library folder (TORVE1::LibraryPath), the U, g
// and T of the window with the product last chosen in a between-pane or
// interior fabric or venetian-blind form:
//
//   Location      <position>            print zones of 14 columns
//   Type of shading             <kind>
//   ------------------------
//   U-value / <U> / g-value / <g> / T-value / <T>   one line each
//
// Numbers in print form (" 2 "); the values are the texts of the form's
// labels UValue, gvalue and Tsun with trailing blanks removed and every
// comma turned into a point. Lines end in CR LF.
#pragma once

#include <string>

class QWidget;

namespace TARLO {

// The file's text for the position, the device kind and the three label texts.
std::string UgTText(int location, int typeOfShading, const std::string& u, const std::string& g,
                    const std::string& t);

// Writes UgT.dat from the labels UValue, gvalue and Tsun of `form` (looked up
// by name; a missing label gives an empty line), replacing an old file
// whole. False, with the reason in *error, when it cannot be written.
bool WriteUgTFile(const QWidget& form, int location, int typeOfShading, std::string* error = nullptr);

}  // namespace TARLO
