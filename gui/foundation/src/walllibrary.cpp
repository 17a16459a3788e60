// WALLS.LIB and OPAQUE.LIB read as one library; single wall types rewritten.
#include "foundation/walllibrary.h"

#include "casefile_lines.h"
#include "foundation/fieldlimits.h"
#include "foundation/helpers.h"
#include "walltype_lines.h"

#include <algorithm>
#include <array>

namespace TORVE1 {

namespace {

bool isEmptyLineProblem(const std::string& problem) {
  static const std::string suffix = "empty line ignored";
  return problem.size() >= suffix.size() &&
         problem.compare(problem.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A line as the reader sees it: trimmed of blanks, a layer line when it
// begins with a TAB, a type line when it holds anything else.
bool isLayerLine(const std::string& line) {
  const std::string t = Trim(line);
  return !t.empty() && t.front() == '\t';
}
bool isTypeLine(const std::string& line) {
  const std::string t = Trim(line);
  return !t.empty() && t.front() != '\t';
}
// The number of a type line when it is one the reader stores (1..25), else 0.
int typeNumber(const std::string& line) {
  const auto n = filelines::roundedValue(Trim(LeftOf(Trim(line), "\t")));
  return n && *n >= 1 && *n <= kMaxWallTypes ? *n : 0;
}

}  // namespace

std::vector<std::string> WallLibrary::Problems() const {
  std::vector<std::string> all = materialsRead.problems;
  all.insert(all.end(), wallsRead.problems.begin(), wallsRead.problems.end());
  return all;
}

bool WallLibrary::WallsLostLines() const { return !WallsLosses().empty(); }

std::vector<std::string> WallLibrary::WallsLosses() const {
  std::vector<std::string> losses;
  for (const std::string& p : wallsRead.problems)
    if (!isEmptyLineProblem(p)) losses.push_back(p);
  return losses;
}

std::optional<double> WallLibrary::Conductivity(std::string_view materialNumber) const {
  const auto wanted = filelines::roundedValue(Trim(materialNumber));
  if (!wanted) return std::nullopt;
  int last = 0;
  for (int r = 1; r <= materialCount && r <= kMaxOpaqueMaterials; ++r)
    if (filelines::roundedValue(Trim(materials[static_cast<std::size_t>(r)][0])) == wanted) last = r;
  return last ? RowConductivity(last) : std::nullopt;
}

std::optional<double> WallLibrary::RowConductivity(int row) const {
  if (row < 1 || row > materialCount || row > kMaxOpaqueMaterials) return std::nullopt;
  const std::string& text = materials[static_cast<std::size_t>(row)][2];
  if (!IsPlainNumber(text)) return std::nullopt;
  const auto lambda = SafeVal(Trim(text));
  if (!lambda || !(*lambda > 0)) return std::nullopt;
  return lambda;
}

int WallLibrary::MaterialRowByText(std::string_view number) const {
  for (int r = 1; r <= materialCount && r <= kMaxOpaqueMaterials; ++r)
    if (materials[static_cast<std::size_t>(r)][0] == number) return r;
  return 0;
}

double WallLibrary::Gamma(const WallsTable& table, int type) const {
  if (type < 1 || type > kMaxWallTypes) return 0;
  const auto slot = static_cast<std::size_t>(type);
  const int count = std::clamp(table.layerCounts[slot], 0, kMaxWallLayers);
  return FieldLimits::WallGamma(std::span(table.layers[slot]).subspan(1, static_cast<std::size_t>(count)), materials,
                                materialCount);
}

WallLibrary ReadWallLibrary(const std::filesystem::path& folder) {
  WallLibrary library;
  library.folder = folder;
  library.materialsRead = ReadOpaqueLib(library.materials, folder);
  library.materialCount = OpaqueCount;
  library.wallsRead = ReadWallsLib(library.walls, library.highestType, folder);
  if (library.wallsRead.found) {
    // The lines as they stand, for writing back the types nobody changed.
    if (const auto file = platform::resolve(folder / "WALLS.LIB"))
      if (const auto bytes = platform::readFile(*file)) library.wallsLines = platform::splitLines(*bytes);
  }
  return library;
}

bool RewriteWallTypes(const WallLibrary& library, const WallsTable& table, std::span<const int> types,
                      std::string* error) {
  const std::filesystem::path target = library.folder / "WALLS.LIB";
  std::array<bool, kMaxWallTypes + 1> asked{}, inFile{}, written{};
  for (const int n : types)
    if (n >= 1 && n <= kMaxWallTypes) asked[static_cast<std::size_t>(n)] = true;
  const std::vector<std::string>& in = library.wallsLines;
  for (const std::string& line : in)
    if (isTypeLine(line)) inFile[static_cast<std::size_t>(typeNumber(line))] = true;

  std::vector<std::string> out;
  std::string problem;
  auto writeType = [&](int n) {
    written[static_cast<std::size_t>(n)] = true;
    return walllines::appendType(table, n, out, problem);
  };
  // Asked types the file lacks, below `below`, in number order.
  auto writeMissing = [&](int below) {
    for (int n = 1; n < below && n <= kMaxWallTypes; ++n)
      if (asked[n] && !inFile[n] && !written[n] && !writeType(n)) return false;
    return true;
  };
  for (std::size_t i = 0; i < in.size();) {
    const int n = isTypeLine(in[i]) ? typeNumber(in[i]) : 0;
    if (n == 0 || !asked[static_cast<std::size_t>(n)]) {
      if (n != 0 && !writeMissing(n)) return filelines::refuse(error, target, problem);
      out.push_back(in[i++]);
      continue;
    }
    if (!writeMissing(n)) return filelines::refuse(error, target, problem);
    // The type's block: its line and its layer lines up to the next type
    // line (empty lines between layers belong to it, those after it do not).
    std::size_t end = i + 1;
    for (std::size_t j = i + 1; j < in.size() && !isTypeLine(in[j]); ++j)
      if (isLayerLine(in[j])) end = j + 1;
    if (!written[static_cast<std::size_t>(n)] && !writeType(n)) return filelines::refuse(error, target, problem);
    i = end;
  }
  if (!writeMissing(kMaxWallTypes + 1)) return filelines::refuse(error, target, problem);
  return filelines::writeLines(target, out, error);
}

}  // namespace TORVE1
