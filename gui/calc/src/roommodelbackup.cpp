/*
 * Puts a case and its project's wall library back to how they were before a form was opened on
 * them. Take stores the files' content, NoteChanges stores what the opening itself altered, and
 * Restore compares both with the present state. The wall libraries are restored byte for byte,
 * while element attributes and the window-size line go back only where nothing has changed them
 * since. The calls must come in that order; without NoteChanges only the wall libraries are
 * restored.
 */
#include "calc/roommodelbackup.h"

#include "foundation/casestore.h"
#include "foundation/wsstate.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <algorithm>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace CalcState {

namespace {

constexpr const char* kProjectWalls = "WALLS.LIB";
constexpr const char* kCaseWalls = "walls.lib";

// Empty when the file cannot be found, which restoreFile takes to mean that the file should not
// exist.
std::optional<std::string> bytesOf(const fs::path& file) {
  const auto found = platform::resolve(file);
  if (!found) return std::nullopt;
  return platform::readFile(*found);
}

std::optional<std::vector<std::string>> stateLines(const fs::path& caseFolder) {
  const auto text = platform::readFile(WSState::FilePath(caseFolder));
  if (!text) return std::nullopt;
  return platform::splitLines(*text);
}

// Writes the bytes back, or removes a file that was not there before.
void restoreFile(const fs::path& file, const std::optional<std::string>& bytes, std::vector<std::string>& problems) {
  const fs::path target = platform::resolveForWrite(file);
  if (!bytes) {
    std::error_code error;
    // remove gives false without an error when the file was already gone, so only a real error is
    // reported.
    if (platform::resolve(file) && !fs::remove(target, error) && error)
      problems.push_back(target.string() + ": " + error.message());
    return;
  }
  // Identical content is not written again.
  if (bytesOf(file) == bytes) return;
  std::string error;
  if (!platform::writeFileAtomic(target, *bytes, &error)) problems.push_back(error);
}

// 1-based index of the element with the name, 0 when there is none.
int elementNamed(const TORVE1::ElementTable& table, int count, const std::string& name) {
  // Needs the exact name. Entries start at 1, which leaves 0 free for "none", and the limit guards
  // the table against a larger count.
  for (int i = 1; i <= count && i <= TORVE1::kMaxElements; ++i)
    if (table.names[static_cast<std::size_t>(i)] == name) return i;
  return 0;
}

// The line of the kind, or nothing.
std::optional<std::string> lineOfKind(const std::vector<std::string>& lines, int kind) {
  for (const auto& line : lines)
    if (WSState::KindOf(line) == kind) return line;
  return std::nullopt;
}

}  // namespace

RoomModelBackup::Elements RoomModelBackup::readElements(const fs::path& caseFolder) {
  Elements elements;
  elements.present = platform::resolve(caseFolder / "SURFACE.INP").has_value();
  if (elements.present) TORVE1::ReadSurfaceInp(*elements.table, elements.count, caseFolder);
  return elements;
}

void RoomModelBackup::Take(const fs::path& projectFolder, const fs::path& caseFolder) {
  project_ = projectFolder;
  case_ = caseFolder;
  projectWalls_ = bytesOf(project_ / kProjectWalls);
  caseWalls_ = bytesOf(case_ / kCaseWalls);
  stateBefore_ = stateLines(case_);
  // Clears what an earlier round noted, so the object can be used again and Restore does not
  // compare against an old opening.
  stateOpened_.reset();
  before_ = readElements(case_);
  opened_ = Elements{};
  taken_ = true;
  noted_ = false;
  restored_ = false;
}

void RoomModelBackup::NoteChanges() {
  // Without a snapshot from Take there is nothing to compare with.
  if (!taken_) return;
  opened_ = readElements(case_);
  stateOpened_ = stateLines(case_);
  noted_ = true;
}

bool RoomModelBackup::Restore(std::string* problem) {
  if (!taken_ || restored_) return true;
  // Set before the work, so the restoring runs once for each Take even when a step fails; later
  // calls return true and leave the problem text alone.
  restored_ = true;
  std::vector<std::string> problems;
  restoreFile(project_ / kProjectWalls, projectWalls_, problems);

  // The case may be gone (the edition batch mode's end deletes it).
  std::error_code error;
  // The error_code form gives false for a missing folder where the other would throw.
  const bool caseThere = fs::is_directory(platform::resolve(case_).value_or(case_), error);
  bool caseChanged = false;
  if (caseThere) {
    // Compared before restoreFile runs, since afterwards the difference would be gone and the case
    // would not be marked as changed.
    const bool wallsBefore = bytesOf(case_ / kCaseWalls) == caseWalls_;
    restoreFile(case_ / kCaseWalls, caseWalls_, problems);
    caseChanged = !wallsBefore;
  }

  // Element attributes the opening changed and nothing changed since.
  if (caseThere && noted_ && before_.present && opened_.present) {
    Elements now = readElements(case_);
    bool changed = false;
    for (int i = 1; i <= before_.count && i <= TORVE1::kMaxElements; ++i) {
      const std::string& name = before_.table->names[static_cast<std::size_t>(i)];
      if (name.empty()) continue;
      // Elements are matched by name because their positions may differ between the three
      // readings. One that is missing from either later reading is skipped.
      const int o = elementNamed(*opened_.table, opened_.count, name);
      const int n = elementNamed(*now.table, now.count, name);
      if (!o || !n) continue;
      const auto& was = before_.table->attributes[static_cast<std::size_t>(i)];
      const auto& opened = opened_.table->attributes[static_cast<std::size_t>(o)];
      auto& current = now.table->attributes[static_cast<std::size_t>(n)];
      for (int k = 1; k <= TORVE1::kElementAttributes; ++k) {
        const auto a = static_cast<std::size_t>(k);
        // Three-way comparison: if an attribute was 4.0, became 4.2 on opening and is still 4.2,
        // it returns to 4.0; if it is now 5.0, someone has edited it since and it stays.
        if (was[a] != opened[a] && current[a] == opened[a]) {
          current[a] = was[a];
          changed = true;
        }
      }
    }
    std::string writeError;
    if (changed && !TORVE1::WriteSurfaceInp(*now.table, case_, &writeError)) problems.push_back(writeError);
    caseChanged = caseChanged || changed;
  }

  // The window-size line (kind 3) the frame form rewrote.
  if (caseThere && noted_ && stateBefore_ && stateOpened_ && *stateBefore_ != *stateOpened_) {
    if (auto now = stateLines(case_)) {
      std::vector<std::string> lines = *now;
      // Nothing has touched the file since the opening, so the old content can return whole.
      // Otherwise only the kind 3 line is considered, to keep the later edits to other lines.
      if (lines == *stateOpened_) {
        lines = *stateBefore_;
      } else {
        const auto was = lineOfKind(*stateBefore_, 3);
        const auto opened = lineOfKind(*stateOpened_, 3);
        if (was != opened) {
          auto at = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& line) { return WSState::KindOf(line) == 3; });
          // The line goes back only if it still reads as the opening left it. If there was no such
          // line before, it is removed.
          if (at != lines.end() && opened && *at == *opened) {
            if (was)
              *at = *was;
            else
              lines.erase(at);
          }
        }
      }
      std::string writeError;
      if (lines != *now &&
          !platform::writeFileAtomic(WSState::FilePath(case_), platform::joinLinesCrlf(lines), &writeError))
        problems.push_back(writeError);
      caseChanged = caseChanged || lines != *now;
    }
  }

  // Changes in the case folder count here; restoring the project's library alone does not mark the
  // case.
  if (caseChanged) {
    const TORVE1::StoreResult marked = TORVE1::MarkCaseModules(case_.string(), true, true, true, true, true, true);
    if (!marked.ok()) problems.push_back(marked.message());
  }
  if (problem) {
    // Cleared first, so an empty text and a true result go together; several problems are joined
    // with line breaks.
    problem->clear();
    for (const auto& p : problems) *problem += (problem->empty() ? "" : "\n") + p;
  }
  return problems.empty();
}

}  // namespace CalcState
