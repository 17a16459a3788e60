// The lines of one construction type of WALLS.LIB, shared by the whole-file
// writer and the writer that replaces single types.
#pragma once

#include "foundation/constructionlibs.h"

#include <string>
#include <vector>

namespace TORVE1::walllines {

// Appends the type line "<n>\t<name>" and the layer lines
// "\t<material>\t<thickness>" of type n (layers with an empty material are
// skipped); nothing for a type whose trimmed name is empty. False, with
// what is wrong in `problem`, when a value would break the format.
bool appendType(const WallsTable& table, int n, std::vector<std::string>& lines, std::string& problem);

}  // namespace TORVE1::walllines
