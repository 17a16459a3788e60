// SURFACE.INP reader and writer, element reset, volume list and volume pairs.
#include "foundation/elementfile.h"

#include "casefile_lines.h"
#include "foundation/fieldlimits.h"
#include "foundation/helpers.h"

#include <algorithm>

namespace TORVE1 {

namespace {

using filelines::atLine;


constexpr std::string_view kTab = "\t";

// One element block as it stands in the file.
struct Block {
  // Empty for a free slot, which then has no attribute lines. In a named block attribute j stands
  // at attributeLines[j - 1], and fewer than 28 lines means that the file ended early.
  std::string name;
  std::vector<std::string> attributeLines;  // up to 28, trimmed lines
};

// The numbers of an element as the element form checks them and DAT1.DAT
// carries them; an empty attribute is a value not given. Dimensions are
// judged by their size only, as some shapes place corners on either side.
void checkNumbers(const filelines::Loaded& file, std::size_t nameLine, const Block& block, FileReadResult& result) {
  namespace L = FieldLimits;
  namespace S = SurfaceAttr;
  constexpr L::Range kSpan{-L::kDimension.high, L::kDimension.high};
  // The index is the attribute's number counted from 1, which serves both to find its line in the
  // block and to work out its line in the file.
  static constexpr L::NumberField kNumbers[] = {
      {S::ShapeIndex, "shape", L::kShapeIndex, true},
      {S::ZenithAngle, "zenith", L::kZenith, false},
      {S::AzimuthAngle, "azimuth", L::kAzimuth, false},
      {S::CornerX, "X", L::kCorner, false},
      {S::CornerY, "Y", L::kCorner, false},
      {S::CornerZ, "Z", L::kCorner, false},
      {S::FrontVolume, "volume", {-1, kMaxVolumes}, true},
      {S::BackVolume, "volume", {-1, kMaxVolumes}, true},
      {S::DimA, "dimension A", kSpan, false},
      {S::DimA + 1, "dimension B", kSpan, false},
      {S::DimA + 2, "dimension C", kSpan, false},
      {S::DimA + 3, "dimension D", kSpan, false},
      {S::DimA + 4, "dimension E", kSpan, false},
      {S::DimA + 5, "dimension F", kSpan, false},
      {S::MainAbsFront, "front absorptance", L::kPercent, false},
      {S::MainAbsBack, "back absorptance", L::kPercent, false},
      {S::MainEmmFront, "front emittance", L::kPercent, false},
      {S::MainEmmBack, "back emittance", L::kPercent, false},
      {S::HoleAbsFront, "hole front absorptance", L::kPercent, false},
      {S::HoleAbsBack, "hole back absorptance", L::kPercent, false},
      {S::HoleEmmFront, "hole front emittance", L::kPercent, false},
      {S::HoleEmmBack, "hole back emittance", L::kPercent, false},
  };
  for (const L::NumberField& n : kNumbers) {
    // A block cut short lacks its last attributes: with 10 lines, attribute 11 is skipped here,
    // and parseBlocks has already reported the early end.
    if (static_cast<std::size_t>(n.index) > block.attributeLines.size()) continue;
    const std::string text = TORVE1::Trim(RightOf(block.attributeLines[n.index - 1], kTab));
    if (text.empty()) continue;
    const std::string problem = L::FieldProblem(text, n);
    if (!problem.empty())
      result.problems.push_back(atLine(file.file, nameLine + n.index, problem + " (element \"" + block.name + "\")"));
  }
}

// Cuts the lines into blocks: a name line, then (unless the name is empty)
// the next 28 lines. Reports blocks cut short, attribute lines that do not
// begin with a TAB and numbers that are none or out of range.
std::vector<Block> parseBlocks(const filelines::Loaded& file, FileReadResult& result) {
  std::vector<Block> blocks;
  const auto& lines = file.lines;
  std::size_t pos = 0;
  while (pos < lines.size()) {
    const std::size_t nameLine = pos + 1;
    Block block;
    block.name = lines[pos++];
    if (!block.name.empty()) {
      while (block.attributeLines.size() < static_cast<std::size_t>(kElementAttributes) && pos < lines.size()) {
        const std::string& line = lines[pos];
        const int j = static_cast<int>(block.attributeLines.size()) + 1;
        if (line.empty() || line.front() != '\t')
          result.problems.push_back(atLine(file.file, pos + 1,
                                           "attribute " + std::to_string(j) + " of element \"" + block.name +
                                               "\" does not begin with a TAB"));
        // A line without its TAB is reported but still counted. Dropping it would pull the next
        // element's name into this block and shift everything after it.
        block.attributeLines.push_back(line);
        ++pos;
      }
      if (block.attributeLines.size() < static_cast<std::size_t>(kElementAttributes))
        result.problems.push_back(atLine(file.file, nameLine,
                                         "the file ends after " + std::to_string(block.attributeLines.size()) +
                                             " of the 28 attribute lines of element \"" + block.name + "\""));
      checkNumbers(file, nameLine, block, result);
    }
    blocks.push_back(std::move(block));
  }
  return blocks;
}

// The message spells out the limit that the callers test as kMaxElements, so the two have to be
// changed together.
void reportTooMany(const filelines::Loaded& file, FileReadResult& result) {
  result.problems.push_back(file.file + ": more than 100 elements; the rest is not read");
}

}  // namespace

void ResetSurfaceRecord(ElementTable& table, int element) {
  // Elements are numbered from 1; a number outside the table is ignored without a report.
  if (element < 1 || element > kMaxElements) return;
  auto& attributes = table.attributes[element];
  for (auto& value : attributes) value.clear();
  // The shape and the corner restart at "0", while the other attributes stay empty, which
  // checkNumbers takes as not given.
  for (const int j : {int(SurfaceAttr::ShapeIndex), int(SurfaceAttr::CornerX), int(SurfaceAttr::CornerY),
                      int(SurfaceAttr::CornerZ)})
    attributes[j] = "0";
}

// Fills the table from the file and sets count to the slots used. The count and the attributes of
// element 1 are reset before loading, so a failed load leaves no elements counted. Slots above
// count are not cleared, so callers must go by count.
FileReadResult ReadSurfaceInp(ElementTable& table, int& count, const std::filesystem::path& caseFolder) {
  FileReadResult result;
  count = 0;
  ResetSurfaceRecord(table, 1);
  const auto file = filelines::load(caseFolder, "SURFACE.INP", result);
  if (!file) return result;
  const auto blocks = parseBlocks(*file, result);
  for (const Block& block : blocks) {
    // Tested before counting, so the report comes only when a further block really exists. Free
    // slots count towards the limit too.
    if (count == kMaxElements) {
      reportTooMany(*file, result);
      break;
    }
    const int i = ++count;
    table.names[i] = block.name;
    // A free slot keeps its number, so the elements after it stay at their places; only its name
    // is stored.
    if (block.name.empty()) continue;
    // Attributes missing from a short block are set to empty, so nothing from a previously read
    // case remains in a named element.
    for (int j = 1; j <= kElementAttributes; ++j)
      table.attributes[i][j] =
          static_cast<std::size_t>(j) <= block.attributeLines.size() ? RightOf(block.attributeLines[j - 1], kTab)
                                                                     : std::string();
  }
  return result;
}

// Writes the named elements one after the other. Unnamed ones are left out, so numbers can move:
// if only elements 1 and 3 have names, they are read back as 1 and 2. The lines are gathered first
// and written at the end, so a refused field returns before anything is written.
bool WriteSurfaceInp(const ElementTable& table, const std::filesystem::path& caseFolder, std::string* error) {
  const std::filesystem::path target = caseFolder / "SURFACE.INP";
  std::vector<std::string> lines;
  for (int i = 1; i <= kMaxElements; ++i) {
    // A name of blanks only would be written as an empty line, which a reader
    // takes as a free slot and then reads the attribute lines as names.
    const std::string name = TORVE1::Trim(table.names[i]);
    if (name.empty()) continue;
    // One extra line inside a block would make the reader take attributes for names from there on.
    if (!filelines::fieldFits(name, true))
      return filelines::refuse(error, target, "the name of element " + std::to_string(i) + " holds a line break");
    lines.push_back(name);
    for (int j = 1; j <= kElementAttributes; ++j) {
      const std::string& value = table.attributes[i][j];
      if (!filelines::fieldFits(value, true))
        return filelines::refuse(error, target,
                                 "attribute " + std::to_string(j) + " of element \"" + name +
                                     "\" holds a line break");
      // An empty value still gets its line, because parseBlocks finds the next name purely by
      // counting lines.
      lines.push_back("\t" + TORVE1::Trim(value));
    }
  }
  return filelines::writeLines(target, lines, error);
}

// Collects the front and back volume of each named element as text. Free slots are skipped and do
// not count towards the limit, unlike in ReadSurfaceInp, so a pair's position is not always the
// element's number.
FileReadResult ReadSurfaceVolumes(std::vector<VolumePair>& pairs, const std::filesystem::path& caseFolder) {
  FileReadResult result;
  pairs.clear();
  const auto file = filelines::load(caseFolder, "SURFACE.INP", result);
  if (!file) return result;
  const auto volumeAt = [](const Block& block, int j) {
    return static_cast<std::size_t>(j) <= block.attributeLines.size()
               ? TORVE1::Trim(RightOf(block.attributeLines[j - 1], kTab))
               : std::string();
  };
  for (const Block& block : parseBlocks(*file, result)) {
    if (block.name.empty()) continue;
    if (pairs.size() == static_cast<std::size_t>(kMaxElements)) {
      reportTooMany(*file, result);
      break;
    }
    pairs.push_back({volumeAt(block, SurfaceAttr::FrontVolume), volumeAt(block, SurfaceAttr::BackVolume)});
  }
  return result;
}

std::vector<std::string> ListVolumes(const std::vector<VolumePair>& pairs) {
  int highest = 0;
  for (const VolumePair& pair : pairs) {
    for (const std::string* side : {&pair.front, &pair.back}) {
      const auto v = filelines::value(TORVE1::Trim(*side));
      // Text that is no number, -1 and anything above kMaxVolumes are passed over, which also
      // bounds the value before its conversion to int. A 0 gets through but never exceeds highest.
      if (!v || *v == -1 || *v > kMaxVolumes) continue;
      if (*v > highest) highest = vb::CInt(*v);
    }
  }
  std::vector<std::string> volumes;
  // The list has no gaps: a single pair of 1 and 3 gives "1", "2", "3", although no element names
  // volume 2. Without a positive volume it is empty.
  for (int v = 1; v <= highest; ++v) volumes.push_back(std::to_string(v));
  return volumes;
}

// Joins each volume with the later ones only, so no pair appears reversed. Volumes 1, 2, 3 with
// outdoor give "1 -> 2", "1 -> 3", "0 -> 1", "2 -> 3", "0 -> 2", "0 -> 3"; the outdoor entry
// closes each volume's group.
std::vector<std::string> BuildVolumePairs(const std::vector<std::string>& volumes, bool withOutdoor) {
  std::vector<std::string> pairs;
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    for (std::size_t j = i + 1; j < volumes.size(); ++j) pairs.push_back(volumes[i] + " -> " + volumes[j]);
    if (withOutdoor) pairs.push_back("0 -> " + volumes[i]);
  }
  return pairs;
}

}  // namespace TORVE1
