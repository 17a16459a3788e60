// Which building elements of a project's cases use an entry of a project
// library: the delete checks of the wall-construction and curtain forms.
//
// Every case listed in the project's CASES.LIB is searched (the working case
// and the base case included) through its SURFACE.INP; a missing CASES.LIB
// or element file counts as no use.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Library {

struct ElementUse {
  std::string caseName;  // as CASES.LIB lists it
  std::string element;   // the element's name
  int attribute = 0;     // the attribute that names the entry
  int value = 0;         // its whole-number value
};

// The elements of all cases of the project whose attribute (one of
// `attributes`) holds a whole number for which `uses` is true. An empty or
// non-numeric attribute is no use. Attribute 28 (the hole's curtain) counts
// only when the hole has a window (attribute 27 not empty), as elements
// without a hole window keep whatever stood there.
std::vector<ElementUse> ElementsUsing(const std::filesystem::path& project, const std::vector<int>& attributes,
                                      const std::function<bool(int)>& uses);

// "base1 (Floor, Ceiling), temporar (Floor)": the cases and their elements,
// in the order found.
QString DescribeCases(const std::vector<ElementUse>& uses);

}  // namespace Library
