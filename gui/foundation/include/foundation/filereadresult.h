// What a reader of a project or case file reports to its caller.
//
// The readers of the case, library and element files never show anything
// and never change the file they read. A missing file is normal (a form not
// confirmed yet, an empty library): `found` is false and `problems` empty.
// A file that exists but breaks its format (too short, a line of the wrong
// shape, more entries than its table holds) is read as far as it makes
// sense, and every departure is listed in `problems`, each naming the file
// and the line ("/p/case/SITE.INP line 9: ..."), so a caller can show or log
// them and refuse to write back what it could not read whole.
#pragma once

#include <string>
#include <vector>

namespace TORVE1 {

struct FileReadResult {
  bool found = false;
  std::vector<std::string> problems;

  bool ok() const { return problems.empty(); }
};

}  // namespace TORVE1
