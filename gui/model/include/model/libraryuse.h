// Which building elements of a project's cases use an entry of a project
// library: the delete checks of the wall-construction and curtain forms.
//
// Every case listed in the project's CASES.LIB is searched (the working case
// and the base case included) through its SURFACE.INP; a missing CASES.LIB
// or element file counts as no use. What could not be read (a line of
// CASES.LIB, an element file with problems) is no proof of no use: it is
// told, and an entry is free only when nothing was left unread.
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

struct ElementUses {
  std::vector<ElementUse> uses;
  std::vector<std::string> unread;  // "<file> line N: ..." of what could not be read
  bool free() const { return uses.empty() && unread.empty(); }
};

// The elements of all cases of the project whose attribute (one of
// `attributes`) holds a whole number for which `uses` is true. An empty or
// non-numeric attribute is no use. An element whose name is empty is
// searched on attribute 28 alone. Attribute 28 (the hole's curtain) counts
// only when the hole has a window (attribute 27 not empty), as elements
// without a hole window keep whatever stood there.
ElementUses ElementsUsing(const std::filesystem::path& project, const std::vector<int>& attributes,
                          const std::function<bool(int)>& uses);

// The cases and elements found (DescribeCases), then, when something could
// not be read, a line saying so and the problems, one a line (lines end
// with "\r").
QString DescribeUses(const ElementUses& found);

// "base1 (Floor, Ceiling), temporar (Floor)": the cases and their elements,
// in the order found.
QString DescribeCases(const std::vector<ElementUse>& uses);

}  // namespace Library
