/*
 * Gathers the tables that engine input files are made from and provides the means to write such
 * files. ReadCaseTables fills one CaseTables from the case and project folders, collecting the
 * problems of its readers in a single list instead of stopping at the first. InputFileWriter
 * builds a line in current_, moves it to content_ at endLine(), and notes problems on the way. Its
 * commit() must come last, and it lets nothing reach the disk or the group once a problem is
 * noted. CheckedField decides whether a number fits its fixed-width column.
 */
#include "run/inputfiles.h"

#include "inputwriter.h"

#include "foundation/helpers.h"
#include "foundation/shadelibrary.h"
#include "foundation/wsstate.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <cmath>
#include <stdexcept>

namespace EngineInput {

namespace fs = std::filesystem;

// Problems come before warnings, one a line with no newline at the end; with neither, the text is
// empty.
std::string WriteResult::describe() const {
  std::string text;
  for (const auto* list : {&problems, &warnings})
    for (const std::string& p : *list) {
      if (!text.empty()) text += '\n';
      text += p;
    }
  return text;
}

// Pads on the left to exactly width characters: 3.5 with 2 decimals in width 6 gives two blanks
// and "3.50". NaN, infinity and a width below 1 give no field.
std::optional<std::string> CheckedField(double value, int decimals, int width) {
  if (!std::isfinite(value) || width < 1) return std::nullopt;
  const std::string text = vb::FormatFixed(value, decimals, '.');
  const auto w = static_cast<std::size_t>(width);
  if (text.size() <= w) return std::string(w - text.size(), ' ') + text;
  // Too wide: cutting is harmless only when the point stays and nothing but
  // zero decimals goes.
  const std::size_t point = text.find('.');
  if (point == std::string::npos || point >= w) return std::nullopt;
  // In width 5, "123.00" loses one zero and becomes "123.0", but "123.45" would lose its 5 and is
  // refused. Width 3 fails the test above, since the point sits at index 3.
  if (text.find_first_not_of('0', w) != std::string::npos) return std::nullopt;
  return text.substr(0, w);
}

std::optional<std::string> CheckedField(std::string_view numberText, int decimals, int width) {
  double value = 0;
  try {
    value = vb::Val(TORVE1::TrimView(numberText));
  } catch (const std::exception&) {
    // A text that makes Val throw counts as not fitting, so the writer reports it instead of
    // printing some number.
    return std::nullopt;
  }
  return CheckedField(value, decimals, width);
}

std::string SForm(double value) { return vb::Str(value); }
std::string SForm(float value) { return vb::Str(value); }

std::string SFormBare(double value) {
  std::string s = vb::Str(value);
  // Str puts a blank where a minus sign would stand, so 5 becomes "5" here, while "-5" has no
  // blank to lose.
  if (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

namespace {

void addProblems(std::vector<std::string>& out, const TORVE1::FileReadResult& r) {
  out.insert(out.end(), r.problems.begin(), r.problems.end());
}

}  // namespace

// The order matters: the element volumes come first, the volume list is derived from them and the
// pairs from that list. The advection, fluids and forced-ventilation readers below take these as
// input.
CaseTables ReadCaseTables(const fs::path& caseFolder, const fs::path& projectFolder, const std::string& headline) {
  CaseTables t;
  t.headline = headline;
  // An empty global setting leaves the value CaseTables starts with.
  if (!TORVE1::AccuracyLevel.empty()) t.accuracyLevel = TORVE1::AccuracyLevel;
  auto& p = t.problems;
  addProblems(p, TORVE1::ReadSurfaceVolumes(t.elementVolumes, caseFolder));
  t.volumes = TORVE1::ListVolumes(t.elementVolumes);
  t.volumePairs = TORVE1::BuildVolumePairs(t.volumes, true);
  addProblems(p, TORVE1::ReadSurfaceInp(t.elements, t.elementCount, caseFolder));
  addProblems(p, TORVE1::ReadAdvConnInp(t.advection, t.elementVolumes, caseFolder));
  addProblems(p, TORVE1::ReadFluidsInp(t.fluids, t.volumeCount(), caseFolder));
  addProblems(p, TORVE1::ReadGlassLib(t.glassLib, projectFolder));
  addProblems(p, TORVE1::ReadWindsLib(t.windsLib, projectFolder));
  addProblems(p, TORVE1::ReadWallsLib(t.walls, t.highestWallType, projectFolder));
  addProblems(p, TORVE1::ReadSiteInp(t.site, caseFolder));
  addProblems(p, TORVE1::ReadMischedInp(t.curtainSchedule, caseFolder));
  addProblems(p, TORVE1::ReadGenParsInp(t.genPars, caseFolder));
  addProblems(p, TORVE1::ReadOutputInp(t.outputHeader, t.outputTicks, caseFolder));
  addProblems(p, TORVE1::ReadForceVenInp(t.forcedVentilation, t.volumePairs, caseFolder));
  // The count comes back through a shared variable, so it is zeroed first; otherwise a read that
  // fails early could leave the count of an earlier case. The same holds for MoveInsCount below.
  TORVE1::OpaqueCount = 0;
  addProblems(p, TORVE1::ReadOpaqueLib(t.opaque, projectFolder));
  t.opaqueCount = TORVE1::OpaqueCount;
  TORVE1::MoveInsCount = 0;
  addProblems(p, TORVE1::ReadMoveInsLib(t.moveIns, projectFolder));
  t.moveInsCount = TORVE1::MoveInsCount;
  t.deviceIds = ReadDeviceIds(caseFolder, &p);
  // The product records are read only when the first device has an id of 1 or more; otherwise the
  // list keeps its initial state.
  if (t.deviceIds[0] >= 1) t.products = ReadProductRecords(projectFolder, &p);
  return t;
}

std::array<int, 3> ReadDeviceIds(const fs::path& caseFolder, std::vector<std::string>* problems) {
  const WSState::Contents c = WSState::Read(caseFolder, WSState::KindSet{2});
  // A null problems pointer means the caller does not want the messages; the ids are returned
  // either way.
  if (problems)
    for (const WSState::Problem& pr : c.problems)
      problems->push_back(c.file.string() + " line " + std::to_string(pr.line) + ": " + pr.message);
  return {c.devices[0].productId, c.devices[1].productId, c.devices[2].productId};
}

Shade::ShadeTypeList ReadProductRecords(const fs::path& projectFolder, std::vector<std::string>* problems) {
  Shade::ShadeTypeList list;
  int kind = -1;
  // These types go into the list first, and the entries of the active library are appended behind
  // them.
  Shade::ReadShadeTypes(kind, 1, list, problems);
  const fs::path active = projectFolder / std::string(Shade::kActiveLibraryName);
  const auto found = platform::resolve(active);
  // Having no active library is not a problem; the list read so far is the answer.
  if (!found) return list;
  std::string error;
  const auto bytes = platform::readFile(*found, &error);
  if (!bytes) {
    if (problems) problems->push_back(error);
    return list;
  }
  const std::vector<std::string> lines = platform::splitLines(*bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = TORVE1::Trim(lines[i]);
    // Skipped blank lines still advance i, so the number in a message matches the line in the
    // file.
    if (line.empty()) continue;
    Shade::ShadeType type;
    std::string problem;
    // A line that cannot be parsed is left out and reported, and the lines after it are still
    // read.
    if (Shade::ParseShadeType(line, type, &problem)) list.push_back(std::move(type));
    else if (problems)
      problems->push_back(found->string() + " line " + std::to_string(i + 1) + ": " + problem);
  }
  return list;
}

int FindAllShadingType(int productId, const Shade::ShadeTypeList& products) {
  return Shade::FindShadeType(productId, products);
}

// ---------------------------------------------------------------------------

namespace detail {

// The group is kept as a plain pointer and not owned, so it must stay alive until commit().
InputFileWriter::InputFileWriter(const fs::path& file, platform::AtomicFileGroup* group) : group_(group) {
  result_.file = platform::resolveForWrite(file);
}

InputFileWriter& InputFileWriter::text(std::string_view piece) {
  current_ += piece;
  return *this;
}

InputFileWriter& InputFileWriter::field(double value, int decimals, int width, std::string_view what) {
  if (auto f = CheckedField(value, decimals, width)) return text(*f);
  problem(std::string(what) + ": " + vb::NumberText(value) + " does not fit F" + std::to_string(width) + "." +
          std::to_string(decimals));
  // The blanks keep the following fields in their columns, so later checks still name the right
  // places. The max() stops a negative width from turning into a huge unsigned length.
  return text(std::string(static_cast<std::size_t>(std::max(width, 0)), ' '));
}

InputFileWriter& InputFileWriter::field(std::string_view numberText, int decimals, int width, std::string_view what) {
  if (auto f = CheckedField(numberText, decimals, width)) return text(*f);
  problem(std::string(what) + ": \"" + TORVE1::Trim(numberText) + "\" does not fit F" + std::to_string(width) + "." +
          std::to_string(decimals));
  return text(std::string(static_cast<std::size_t>(std::max(width, 0)), ' '));
}

InputFileWriter& InputFileWriter::endLine() {
  content_ += current_;
  content_ += "\r\n";
  current_.clear();
  // Counts on at once, so a problem added after endLine() is listed under the next line.
  ++lineNumber_;
  return *this;
}

InputFileWriter& InputFileWriter::line(std::string_view whole) { return text(whole).endLine(); }

std::string InputFileWriter::prefix(int line) const {
  return result_.file.string() + " line " + std::to_string(line) + ": ";
}

void InputFileWriter::problem(std::string_view message) { problemAt(lineNumber_, message); }

// Takes the line number from the caller, for a message about a line other than the one being
// built.
void InputFileWriter::problemAt(int line, std::string_view message) {
  result_.problems.push_back(prefix(line) + std::string(message));
}

void InputFileWriter::warning(std::string_view message) {
  result_.warnings.push_back(prefix(lineNumber_) + std::string(message));
}

WriteResult InputFileWriter::commit() {
  // A last line without endLine() is closed here, so its text is not lost.
  if (!current_.empty()) endLine();
  // One problem is enough to hold back the whole file, because blanks may stand where a number
  // belongs. Warnings do not hold it back.
  if (!result_.problems.empty()) {
    result_.ok = false;
    return result_;
  }
  if (group_) {
    // The group receives the finished content, and this result says nothing about how the group's
    // own writing ends.
    group_->write(result_.file, content_);
    return result_;
  }
  std::string error;
  if (!platform::writeFileAtomic(result_.file, content_, &error)) {
    result_.ok = false;
    result_.problems.push_back(error.empty() ? result_.file.string() + ": cannot be written" : error);
  }
  return result_;
}

}  // namespace detail

}  // namespace EngineInput
