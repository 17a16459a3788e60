#include "foundation/casestore.h"

#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/cp1252.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QComboBox>
#include <QListWidget>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <system_error>
#include <utility>

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Names and headlines are Windows-1252; messages and paths are UTF-8.
std::string u8(std::string_view cp1252) { return platform::cp1252ToUtf8(cp1252); }

std::string inQuotes(std::string_view utf8) { return "\"" + std::string(utf8) + "\""; }

std::string joinPath(const std::string& folder, std::string_view nameCp1252) {
  std::string p = folder;
  if (p.empty() || p.back() != '/') p += '/';
  return p + u8(nameCp1252);
}

std::string dropFinalSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The case name of a trimmed CASES.LIB line: the text before the first " -",
// trimmed; a line without " -" is a bare name.
std::string caseNameOfLine(std::string_view line) {
  const auto pos = line.find(" -");
  return TORVE1::Trim(pos == std::string_view::npos ? line : line.substr(0, pos));
}

// Headline as the rename compares it: after the first " -", trimmed.
std::string renameHeadlineOfLine(std::string_view line) {
  const auto pos = line.find(" -");
  return pos == std::string_view::npos ? std::string() : TORVE1::Trim(line.substr(pos + 2));
}

struct Lines {
  bool present = false;
  std::vector<std::string> lines;  // as in the file, line ends removed
};

// Reads a list file. A file that exists but cannot be read is a problem; a
// missing one is simply not present.
Lines readLines(const std::string& path, TORVE1::StoreResult* result) {
  Lines out;
  if (!platform::resolve(path)) return out;
  std::string error;
  auto content = platform::readFile(path, &error);
  if (!content) {
    if (result) result->add(error);
    return out;
  }
  out.present = true;
  out.lines = platform::splitLines(*content);
  return out;
}

TORVE1::StoreResult writeLines(const std::string& path, const std::vector<std::string>& lines) {
  TORVE1::StoreResult r;
  std::string error;
  if (!TORVE1::WriteFileUnlessSame(path, platform::joinLinesCrlf(lines), &error)) r.add(error);
  return r;
}

// Appends one line, keeping the bytes already in the file; a last line
// without its line end gets one first.
TORVE1::StoreResult appendLine(const std::string& path, std::string_view line) {
  TORVE1::StoreResult r;
  std::string content;
  if (platform::resolve(path)) {
    std::string error;
    auto old = platform::readFile(path, &error);
    if (!old) return r.add(error);
    content = std::move(*old);
    if (!content.empty() && content.back() != '\n' && content.back() != '\r') content += "\r\n";
  }
  content += line;
  content += "\r\n";
  std::string error;
  if (!platform::writeFileAtomic(path, content, &error)) r.add(error);
  return r;
}

// The folder as an absolute path with "..", symbolic links and letter case
// resolved where it exists; lexically normalised where it does not.
fs::path normalFolder(const std::string& folder) {
  std::error_code ec;
  if (auto found = platform::resolve(folder)) {
    fs::path c = fs::canonical(*found, ec);
    if (!ec) return c;
  }
  fs::path p = fs::absolute(fs::path(folder), ec).lexically_normal();
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

// True when `a` is `b` or a folder above it (component by component).
bool isSameOrAbove(const fs::path& a, const fs::path& b) {
  std::vector<fs::path> ca, cb;
  for (const auto& c : a)
    if (!c.empty()) ca.push_back(c);
  for (const auto& c : b)
    if (!c.empty()) cb.push_back(c);
  return ca.size() <= cb.size() && std::equal(ca.begin(), ca.end(), cb.begin());
}

bool isRoot(const fs::path& p) { return p.empty() || p == p.root_path() || !p.has_relative_path(); }

std::string refusedLineText(const std::string& listFile, int line, const std::string& problem) {
  return listFile + " line " + std::to_string(line) + ": " + problem + " The line is passed over.";
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Copies one file over `target` through a temporary file beside it, so the
// target is either the old file or the whole new one, flushed to disk.
TORVE1::StoreResult copyFileAtomic(const fs::path& source, const fs::path& target) {
  TORVE1::StoreResult r;
  std::string error;
  if (!platform::copyFileAtomic(source, target, &error)) r.add(error);
  return r;
}

// Adds a problem to the result a routine was given, if any.
void tell(TORVE1::StoreResult* result, std::string problem) {
  if (result) result->add(std::move(problem));
}

// A hidden entry (a name starting with "."): the tree routines neither copy
// nor delete it, as they have never handled hidden files. The temporaries a
// killed writer left are the system's own and not counted as hidden.
bool isHidden(const fs::path& entry) {
  const std::string name = entry.filename().string();
  return !name.empty() && name.front() == '.' && !platform::isAtomicTemporary(name);
}

std::vector<fs::path> sortedEntries(const fs::path& folder, TORVE1::StoreResult* result, bool& ok) {
  std::vector<fs::path> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  if (ec) {
    tell(result, "cannot list folder " + folder.string() + ": " + ec.message());
    ok = false;
  }
  std::sort(entries.begin(), entries.end(), [](const fs::path& a, const fs::path& b) {
    return platform::nameLessNoCase(a.filename().string(), b.filename().string());
  });
  return entries;
}

}  // namespace

namespace TORVE1 {

// ---- Results --------------------------------------------------------------

std::string StoreResult::message() const {
  std::string text;
  for (const auto& p : problems) {
    if (!text.empty()) text += '\n';
    text += p;
  }
  return text;
}

StoreResult& StoreResult::add(const StoreResult& other) {
  problems.insert(problems.end(), other.problems.begin(), other.problems.end());
  return *this;
}

StoreResult& StoreResult::add(std::string problem) {
  problems.push_back(std::move(problem));
  return *this;
}

// ---- Names ----------------------------------------------------------------

bool CheckCaseName(std::string_view name) {
  return name.find(' ') == std::string_view::npos && name.find('.') == std::string_view::npos;
}

std::optional<std::string> FileNameProblem(std::string_view name, const std::string& folder) {
  if (name.empty()) return std::string("A name must be given.");
  const std::string shown = inQuotes(u8(name));
  if (name == "." || name == "..")
    return "The name " + shown + " cannot be used: \".\" and \"..\" are not names of a folder.";
  if (name.find_first_of("/\\") != std::string_view::npos)
    return "The name " + shown + " cannot be used: it must not hold \"/\" or \"\\\".";
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F)
      return "The name " + shown + " cannot be used: it must not hold a TAB, a line break or another control character.";
  if (folder.empty()) return std::nullopt;
  const auto found = platform::resolve(joinPath(folder, name));
  if (!found) return std::nullopt;  // made later, where the name puts it
  // A plain name of the folder itself that is no link stays in the folder.
  struct stat entry {};
  if (const auto parent = platform::resolve(dropFinalSlashes(folder));
      parent && found->parent_path() == *parent && ::lstat(found->c_str(), &entry) == 0 && !S_ISLNK(entry.st_mode))
    return std::nullopt;
  std::error_code ec;
  const fs::path real = fs::canonical(*found, ec);
  if (ec) return std::nullopt;
  const fs::path base = normalFolder(dropFinalSlashes(folder));
  if (real != base && isSameOrAbove(base, real)) return std::nullopt;
  return "The name " + shown + " cannot be used: " + found->string() + " leads to " + real.string() + ", outside " +
         base.string() + ".";
}

std::optional<std::string> NameEscapeProblem(std::string_view name) {
  if (auto problem = FileNameProblem(name, std::string())) return problem;
  if (name.find(" -") != std::string_view::npos)
    return "The name " + inQuotes(u8(name)) + " cannot be used: it must not hold a blank followed by \"-\".";
  return std::nullopt;
}

std::optional<std::string> FolderNameProblem(std::string_view name, const std::string& folder) {
  if (auto problem = NameEscapeProblem(name)) return problem;
  return FileNameProblem(name, folder);
}

std::string LowerName(std::string_view name) {
  std::string out(name);
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
      ch = static_cast<char>(c + 0x20);
    else if (c == 0x8A || c == 0x8C || c == 0x8E)  // Š Œ Ž
      ch = static_cast<char>(c + 0x10);
    else if (c == 0x9F)  // Ÿ
      ch = static_cast<char>(0xFF);
  }
  return out;
}

bool IsReservedCase(std::string_view name) {
  const std::string lower = LowerName(TORVE1::Trim(name));
  return std::any_of(kReservedCases.begin(), kReservedCases.end(),
                     [&](const char* reserved) { return lower == reserved; });
}

bool IsReservedProject(std::string_view name) { return LowerName(TORVE1::Trim(name)) == kBaseProject; }

// ---- List files -----------------------------------------------------------

std::string ProjectsLibPath() { return joinPath(LocalPath, kProjectsLibName); }
std::string CasesLibPath() { return joinPath(ProjectPath, kCasesLibName); }
std::string CaseFolder(std::string_view caseName) { return joinPath(ProjectPath, caseName); }

ListFile<ProjectEntry> ReadProjectsLib() {
  ListFile<ProjectEntry> out;
  StoreResult r;
  const std::string path = ProjectsLibPath();
  Lines file = readLines(path, &r);
  out.present = file.present;
  out.problems = r.problems;
  // The entries' folders are looked up while nothing changes: each folder
  // on the way is listed once for them all.
  const platform::ResolveScope lookups;
  int number = 0;
  for (const auto& raw : file.lines) {
    ++number;
    const std::string line = TORVE1::Trim(raw);
    if (line.empty()) continue;
    const auto tab = line.find('\t');
    ProjectEntry entry{line, line};
    if (tab == std::string::npos)
      out.problems.push_back(path + " line " + std::to_string(number) + ": no TAB between name and folder");
    else
      entry = {line.substr(0, tab), line.substr(tab + 1)};
    // The dialogs cut an entry "name - folder" at its first " - " and take
    // the folder from field 2 in lower case.
    auto problem = NameEscapeProblem(TORVE1::Trim(entry.name));
    if (!problem) problem = FolderNameProblem(LowerName(entry.folder), LocalPath);
    if (problem) {
      out.refused.push_back({number, entry.name, refusedLineText(path, number, *problem)});
      continue;
    }
    out.entries.push_back(std::move(entry));
  }
  return out;
}

ListFile<CaseEntry> ReadCasesLib() { return ReadCasesLib(ProjectPath); }

ListFile<CaseEntry> ReadCasesLib(const std::string& projectFolder) {
  ListFile<CaseEntry> out;
  StoreResult r;
  const std::string path = joinPath(projectFolder, kCasesLibName);
  Lines file = readLines(path, &r);
  out.present = file.present;
  out.problems = r.problems;
  const platform::ResolveScope lookups;  // as in ReadProjectsLib
  int number = 0;
  for (const auto& raw : file.lines) {
    ++number;
    const std::string line = TORVE1::Trim(raw);
    if (line.empty()) continue;
    if (line.find(" -") == std::string::npos)
      out.problems.push_back(path + " line " + std::to_string(number) + ": no \" - \" after the case name");
    CaseEntry entry{LowerName(caseNameOfLine(line)), RightOf(line, " - ")};
    if (auto problem = FolderNameProblem(entry.name, projectFolder)) {
      out.refused.push_back({number, entry.name, refusedLineText(path, number, *problem)});
      continue;
    }
    out.entries.push_back(std::move(entry));
  }
  return out;
}

std::string ProjectEntryText(const ProjectEntry& entry) { return entry.name + " - " + entry.folder; }
std::string CaseEntryText(const CaseEntry& entry) { return entry.name + " - " + entry.headline; }

bool ProjectListed(std::string_view name, std::string_view folderName) {
  const std::string lowerName = LowerName(name);
  const std::string lowerFolder = LowerName(folderName);
  for (const auto& e : ReadProjectsLib().entries) {
    if (LowerName(TORVE1::Trim(e.name)) == lowerName) return true;
    if (!lowerFolder.empty() && LowerName(TORVE1::Trim(e.folder)) == lowerFolder) return true;
  }
  return false;
}

bool CaseListed(std::string_view name) {
  const std::string lower = LowerName(name);
  for (const auto& e : ReadCasesLib().entries)
    if (e.name == lower) return true;
  return false;
}

std::vector<std::string> CaseListEntries() {
  std::vector<std::string> out;
  for (const auto& e : ReadCasesLib().entries) out.push_back(CaseEntryText(e));
  return out;
}

void FillCaseList(QListWidget& list) {
  for (const auto& e : CaseListEntries()) list.addItem(platform::fromCp1252(e));
}

void FillCaseList(QComboBox& list) {
  for (const auto& e : CaseListEntries()) list.addItem(platform::fromCp1252(e));
}

// ---- Projects -------------------------------------------------------------

StoreResult CreateProject(std::string_view name, const std::string& folder) {
  StoreResult r;
  if (auto problem = NameEscapeProblem(name)) return r.add(*problem);
  const std::string projectFolder = dropFinalSlashes(folder);
  if (projectFolder.empty()) return r.add("No folder was given for the project " + inQuotes(u8(name)) + ".");

  const std::string lower = LowerName(name);
  if (LocalPath.empty())
    r.add("The local folder is not set: the project " + inQuotes(u8(name)) + " is not listed.");
  else
    r.add(appendLine(ProjectsLibPath(), lower + "\t" + lower));

  std::error_code ec;
  const fs::path target = platform::resolveForWrite(projectFolder);
  fs::create_directories(target, ec);
  if (ec || !fs::is_directory(target))
    r.add("cannot create folder " + target.string() + (ec ? ": " + ec.message() : std::string()));

  ProjectName = lower;
  ProjectPath = projectFolder;
  CaseName.clear();
  return r;
}

StoreResult DeleteProject(std::string_view name, const std::string& folder) {
  StoreResult r;
  if (LocalPath.empty()) return r.add("The local folder is not set: no project is deleted.");
  const fs::path local = normalFolder(dropFinalSlashes(LocalPath));
  const fs::path target = normalFolder(dropFinalSlashes(folder));
  if (folder.empty() || isRoot(target) || !isSameOrAbove(local, target) || isSameOrAbove(target, local))
    return r.add("The folder " + inQuotes(folder) + " is not a project folder inside " + local.string() +
                 ": nothing is deleted.");

  r.add(DeleteFolder(target.string()));

  Lines file = readLines(ProjectsLibPath(), &r);
  if (!file.present) return r;
  const std::string wanted = TORVE1::Trim(name);
  std::vector<std::string> kept;
  for (const auto& raw : file.lines) {
    const std::string line = TORVE1::Trim(raw);
    const bool hasTab = line.find('\t') != std::string::npos;
    if (hasTab && TORVE1::Trim(LeftOf(line, "\t")) == wanted) continue;
    kept.push_back(line);
  }
  r.add(writeLines(ProjectsLibPath(), kept));
  return r;
}

StoreResult RenameProject(std::string_view oldName, std::string_view newName) {
  StoreResult r;
  if (auto problem = NameEscapeProblem(newName)) return r.add(*problem);
  Lines file = readLines(ProjectsLibPath(), &r);
  if (!file.present) return r;
  std::vector<std::string> lines;
  for (const auto& raw : file.lines) {
    const std::string line = TORVE1::Trim(raw);
    if (line.find('\t') != std::string::npos && TORVE1::Trim(LeftOf(line, "\t")) == oldName)
      lines.push_back(LowerName(newName) + "\t" + RightOf(line, "\t"));
    else
      lines.push_back(line);
  }
  r.add(writeLines(ProjectsLibPath(), lines));
  return r;
}

// ---- Cases ----------------------------------------------------------------

namespace {

void makeCurrentCase(std::string_view name, std::string_view headline) {
  CaseName = LowerName(name);
  CaseHeadline = std::string(headline);
  CasePath = CaseFolder(name);
}

}  // namespace

StoreResult CreateCase(std::string_view name, std::string_view headline) {
  StoreResult r;
  if (ProjectPath.empty()) return r.add("No project is open: the case " + inQuotes(u8(name)) + " is not made.");
  if (auto problem = FolderNameProblem(name, ProjectPath)) return r.add(*problem);
  if (hasLineBreak(headline)) return r.add("The headline of a case must not hold a line break.");

  r.add(appendLine(CasesLibPath(), LowerName(name) + " - " + std::string(headline)));
  makeCurrentCase(name, headline);

  std::error_code ec;
  const fs::path folder = platform::resolveForWrite(CasePath);
  fs::create_directory(folder, ec);
  if (ec || !fs::is_directory(folder)) {
    r.add("cannot create folder " + folder.string() + (ec ? ": " + ec.message() : std::string()));
    return r;
  }
  r.add(WriteRunStatus(CasePath, kAllModulesMarked));
  return r;
}

namespace {

// Fills `to` (which exists) with hard links to the files below `from`,
// sub-folders made, links to files and folders copied as links: the staged
// copy then holds the old files without their bytes being written again.
// A file that cannot be linked is copied. Temporary files are passed over.
StoreResult linkTree(const fs::path& from, const fs::path& to) {
  StoreResult r;
  bool ok = true;
  for (const auto& entry : sortedEntries(from, &r, ok)) {
    if (platform::isAtomicTemporary(entry.filename().string())) continue;
    const fs::path there = to / entry.filename();
    std::error_code ec;
    const auto status = fs::symlink_status(entry, ec);
    if (fs::is_symlink(status)) {
      fs::copy_symlink(entry, there, ec);
    } else if (fs::is_directory(status)) {
      fs::create_directory(there, ec);
      if (!ec && !r.add(linkTree(entry, there)).ok()) return r;
    } else if (fs::is_regular_file(status)) {
      fs::create_hard_link(entry, there, ec);
      if (ec) {
        ec.clear();
        if (!r.add(copyFileAtomic(entry, there)).ok()) return r;
      }
    }
    if (ec) return r.add("cannot copy " + entry.string() + " to " + there.string() + ": " + ec.message());
  }
  return r;
}

// Puts the folder `staged` in the place of the existing folder `target`;
// `staged` then holds the old target. One exchange where the file system
// has it, else two renames, the first undone when the second fails.
StoreResult exchangeFolders(const fs::path& staged, const fs::path& target) {
  StoreResult r;
  if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) return r;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
    return r.add("cannot put " + staged.string() + " in the place of " + target.string() + ": " + std::strerror(errno));
  std::string aside = target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX");
  if (!::mkdtemp(aside.data()) || ::rename(target.c_str(), aside.c_str()) != 0) {
    r.add("cannot move " + target.string() + " aside: " + std::strerror(errno));
    if (aside.find("XXXXXX") == std::string::npos) ::rmdir(aside.c_str());
    return r;
  }
  if (::rename(staged.c_str(), target.c_str()) != 0) {
    r.add("cannot put " + staged.string() + " in the place of " + target.string() + ": " + std::strerror(errno));
    ::rename(aside.c_str(), target.c_str());
    return r;
  }
  std::error_code ec;
  fs::rename(aside, staged, ec);  // `staged` is gone: it takes the old target's name for the clean-up
  if (ec) r.add("cannot move " + aside + " to " + staged.string() + ": " + ec.message());
  return r;
}

timespec now() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return t;
}

bool before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

constexpr std::string_view kStagingMarker = ".tmp-";
constexpr std::size_t kStagingUniqueLength = 6;

// The case name a staging folder ".<case>.tmp-XXXXXX" belongs to, as
// spelled there; nothing for any other name.
std::optional<std::string> stagedCaseOf(std::string_view entry) {
  if (!platform::isAtomicTemporary(entry)) return std::nullopt;
  const std::string_view body = entry.substr(1, entry.size() - 1 - kStagingUniqueLength);
  if (body.size() <= kStagingMarker.size() || body.substr(body.size() - kStagingMarker.size()) != kStagingMarker)
    return std::nullopt;
  return std::string(body.substr(0, body.size() - kStagingMarker.size()));
}

// A staging folder a case is built in, held locked (flock) from just after
// it is made until the save or fetch that made it ends, so that no clean-up
// (of this front end or another on the same project) takes it for what a
// killed save left.
class StagingFolder {
 public:
  StagingFolder(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  StagingFolder(StagingFolder&& other) noexcept : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  StagingFolder& operator=(StagingFolder&&) = delete;
  ~StagingFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
};

// The staging folder a case is built in beside its place,
// ".<case>.tmp-XXXXXX" (six random letters and digits); nothing when it
// cannot be made (the reason is added to `result`). It is made as any new
// folder is, so it has the mode the umask gives one.
std::optional<StagingFolder> makeStagingFolder(const fs::path& place, StoreResult* result) {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  const std::string prefix =
      (place.parent_path() / ("." + place.filename().string() + std::string(kStagingMarker))).string();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string staged = prefix;
    for (std::size_t k = 0; k < kStagingUniqueLength; ++k) staged += kLetters[pick(random)];
    if (::mkdir(staged.c_str(), 0777) == 0) {
      // A file system without locks leaves it unlocked; the clean-ups'
      // age rule then still keeps it while it is young.
      const int fd = ::open(staged.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
      return StagingFolder(std::move(staged), fd);
    }
    if (errno != EEXIST) break;
  }
  tell(result, "cannot create a temporary folder in " + place.parent_path().string() + ": " + std::strerror(errno));
  return std::nullopt;
}

// True when the folder is no live save's staging folder: a real folder (no
// link), last changed before `changedBefore`, that no process holds locked.
bool leftBehind(const fs::path& folder, const timespec& changedBefore) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool left = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && before(st.st_mtim, changedBefore) &&
                    ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return left;
}

// Removes the staging folders in `projectFolder` whose case `mayGo` gives
// up and that no live save holds (leftBehind): what saves and fetches
// killed part-way left.
void removeStagingLeftovers(const fs::path& projectFolder, const std::function<bool(const std::string&)>& mayGo,
                            const timespec& changedBefore) {
  std::error_code ec;
  std::vector<fs::path> leftovers;
  for (fs::directory_iterator it(projectFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const auto owner = stagedCaseOf(it->path().filename().string());
    if (owner && it->is_directory(ec) && !it->is_symlink(ec) && mayGo(*owner) &&
        leftBehind(it->path(), changedBefore))
      leftovers.push_back(it->path());
  }
  for (const auto& folder : leftovers) DIRCtrlSubs::DeleteWholeTree(folder.string());
}

// Removes what a save killed part-way left beside the case folder `place`:
// its staging folders. While the case is listed but its folder is missing
// they may hold its only copy (a kill between the two renames), so they are
// kept then.
void removeLeftoverSaves(const fs::path& place, bool listed) {
  std::error_code ec;
  if (listed && !fs::exists(place, ec)) return;
  const std::string mine = place.filename().string();
  removeStagingLeftovers(place.parent_path(), [&](const std::string& owner) { return owner == mine; }, now());
}

// Runs `build` on the staging folder under one sync batch and, when it and
// `built` went well, syncs the whole tree before it is put in place. A
// folder that takes the place of an existing case gets that case's mode.
bool buildStagingFolder(const std::string& staged, const std::optional<fs::path>& existing,
                        const std::function<bool()>& build, const StoreResult& built) {
  const platform::FolderSyncBatch syncs;
  const bool complete = build() && built.ok();
  if (!complete) return false;
  struct stat old {};
  // Should it fail, the folder keeps the mode the umask gave it.
  if (existing && ::stat(existing->c_str(), &old) == 0) ::chmod(staged.c_str(), old.st_mode & 07777);
  platform::syncFolderTreeNow(staged);
  return true;
}

// Puts the built staging folder in the case's place: exchanged with the
// existing case (which then lies in `staged`) or renamed to `place`. The
// reason is in the result when neither could be done.
StoreResult putStagingInPlace(const std::string& staged, const std::optional<fs::path>& existing,
                              const fs::path& place) {
  if (existing) return exchangeFolders(staged, *existing);
  StoreResult r;
  if (::rename(staged.c_str(), place.c_str()) != 0)
    r.add("cannot rename " + staged + " to " + place.string() + ": " + std::strerror(errno));
  return r;
}

}  // namespace

// The project libraries a saved case gets its own copies of.
constexpr const char* kCaseLibraries[] = {"Walls.Lib", "DLLInput.dat"};

StoreResult SaveCaseFolder(std::string_view source, std::string_view target, std::string_view headline) {
  StoreResult r;
  if (ProjectPath.empty()) return r.add("No project is open: the case " + inQuotes(u8(target)) + " is not saved.");
  if (auto problem = FolderNameProblem(target, ProjectPath)) return r.add(*problem);
  if (hasLineBreak(headline)) return r.add("The headline of a case must not hold a line break.");

  {
    std::error_code ec;
    const auto from = platform::resolve(CaseFolder(source));
    if (!from || !fs::is_directory(*from, ec))
      return r.add("The folder " + CaseFolder(source) + " of the case " + inQuotes(u8(source)) + " that " +
                   CasesLibPath() + " lists does not exist: the case " + inQuotes(u8(target)) + " is not saved.");
  }
  const bool listed = CaseListed(target);
  const auto existing = platform::resolve(CaseFolder(target));
  const fs::path place = existing ? *existing : platform::resolveForWrite(CaseFolder(target));
  removeLeftoverSaves(place, listed);
  const auto staging = makeStagingFolder(place, &r);
  if (!staging) return r;
  const std::string& staged = staging->path();
  // A run case of a calculation dies with it: it is built, put in place and
  // listed as any case, but nothing of its folder is synced.
  const bool unsynced = platform::isUnsyncedFolder(place);
  std::optional<platform::UnsyncedFolders> stagedUnsynced;
  if (unsynced) stagedUnsynced.emplace(std::vector<fs::path>{staged});

  // Everything is built in the temporary folder; the first failure ends it.
  // Its files are synced one by one and the folder once, before it is put
  // in place.
  StoreResult built;
  const auto build = [&] {
    if (existing && !built.add(linkTree(*existing, staged)).ok()) return false;
    if (!listed && !built.add(WriteRunStatus(staged, kAllModulesMarked)).ok()) return false;
    // The project's libraries replace the case's own copies.
    std::vector<fs::path> libraries;
    for (const char* file : kCaseLibraries)
      if (platform::resolve(fs::path(ProjectPath) / file)) libraries.push_back(fs::path(staged) / file);
    if (!DIRCtrlSubs::CopyTree(CaseFolder(source), staged, &built, libraries)) return false;
    if (!built.add(DeleteResultFiles(staged)).ok()) return false;
    for (const char* file : kCaseLibraries) {
      const fs::path library = fs::path(ProjectPath) / file;
      if (!platform::resolve(library)) {
        r.add("The project library " + library.string() + " does not exist: it is not copied into the case.");
        continue;
      }
      if (!built.add(CopyFileReplacing(library, fs::path(staged) / file)).ok()) return false;
    }
    return true;
  };
  const auto giveUp = [&](const fs::path& folder) {
    DIRCtrlSubs::DeleteWholeTree(folder.string());
    r.add(built);
    r.add("The case " + inQuotes(u8(target)) + " is not saved; " +
          (existing ? "it is as it was." : "nothing of it was made."));
    return r;
  };
  if (!buildStagingFolder(staged, existing, build, built)) return giveUp(staged);
  if (SaveMomentHook) SaveMomentHook(SaveMoment::Built);

  if (!built.add(putStagingInPlace(staged, existing, place)).ok()) return giveUp(staged);
  if (!unsynced) platform::syncFolder(place.parent_path());
  if (SaveMomentHook) SaveMomentHook(SaveMoment::InPlace);

  if (!listed) {
    const StoreResult line = appendLine(CasesLibPath(), LowerName(target) + " - " + std::string(headline));
    if (!line.ok()) {
      // Not listed, the new folder is no case: it goes again.
      built.add(line);
      if (!existing) return giveUp(place);
      const StoreResult back = exchangeFolders(staged, *existing);
      if (back.ok()) return giveUp(staged);
      // The saved content stays in the target's place; the old one is left in `staged`.
      return r.add(built).add(back);
    } else {
      makeCurrentCase(target, headline);
    }
  }
  if (existing) DIRCtrlSubs::DeleteWholeTree(staged);  // the old target, hidden files and all
  r.add(built);
  return r;
}

StoreResult FetchCaseFolder(std::string_view source, std::string_view target, std::string_view headline) {
  StoreResult r;
  if (ProjectPath.empty()) return r.add("No project is open: no model is fetched.");
  if (auto problem = FolderNameProblem(target, ProjectPath)) return r.add(*problem);
  if (auto problem = FolderNameProblem(source, ProjectPath)) return r.add(*problem);
  if (hasLineBreak(headline)) return r.add("The headline of a case must not hold a line break.");
  const auto from = platform::resolve(CaseFolder(source));
  std::error_code ec;
  if (!from || !fs::is_directory(*from, ec))
    return r.add("The folder " + CaseFolder(source) + " of the model " + inQuotes(u8(source)) + " that " +
                 CasesLibPath() + " lists does not exist.");

  const bool listed = CaseListed(target);
  const auto existing = platform::resolve(CaseFolder(target));
  const fs::path place = existing ? *existing : platform::resolveForWrite(CaseFolder(target));
  removeLeftoverSaves(place, listed);
  const auto staging = makeStagingFolder(place, &r);
  if (!staging) return r;
  const std::string& staged = staging->path();

  // The project's libraries become the model's: their copies are made
  // beside them now and put in place only with the case.
  platform::AtomicFileGroup libraries(true);
  StoreResult built;
  const auto build = [&] {
    if (!built.add(WriteRunStatus(staged, kAllModulesMarked)).ok()) return false;
    if (!DIRCtrlSubs::CopyTree(from->string(), staged, &built)) return false;
    if (!built.add(DeleteResultFiles(staged)).ok()) return false;
    for (const char* file : kCaseLibraries) {
      const auto copy = platform::resolve(fs::path(staged) / file);
      if (!copy) continue;  // a model without it leaves the project's as it is
      libraries.copy(*copy, platform::resolveForWrite(fs::path(ProjectPath) / file));
      if (libraries.stopped()) return false;
    }
    return true;
  };
  // Nothing of the libraries is put in place when the fetch gives up: the
  // group's copies are abandoned with it.
  const auto giveUp = [&](const fs::path& folder) {
    DIRCtrlSubs::DeleteWholeTree(folder.string());
    r.add(built);
    r.add("The model " + inQuotes(u8(source)) + " is not fetched; the case " + inQuotes(u8(target)) + " is " +
          (existing ? "as it was." : "not made."));
    return r;
  };
  if (!buildStagingFolder(staged, existing, build, built)) return giveUp(staged);

  // The case list names the target once, with the new headline, in its
  // place at the end, as deleting and creating the case did.
  std::vector<std::string> listLines;
  {
    Lines file = readLines(CasesLibPath(), &built);
    if (!built.ok()) return giveUp(staged);
    const std::string wanted = LowerName(TORVE1::Trim(target));
    for (const auto& raw : file.lines) {
      const std::string line = TORVE1::Trim(raw);
      if (!line.empty() && LowerName(caseNameOfLine(line)) == wanted) continue;
      listLines.push_back(line);
    }
    listLines.push_back(LowerName(target) + " - " + std::string(headline));
  }

  if (!built.add(putStagingInPlace(staged, existing, place)).ok()) return giveUp(staged);
  platform::syncFolder(place.parent_path());

  if (!built.add(writeLines(CasesLibPath(), listLines)).ok()) {
    // The list cannot name the fetched case: the old case goes back.
    if (!existing) return giveUp(place);
    const StoreResult back = exchangeFolders(staged, *existing);
    if (back.ok()) return giveUp(staged);
    return r.add(built).add(back);
  }
  makeCurrentCase(target, headline);
  if (existing) DIRCtrlSubs::DeleteWholeTree(staged);  // the old case, hidden files and all
  for (auto& failure : libraries.commit()) built.add(failure.message);
  r.add(built);
  return r;
}

// ---- Opening a project ------------------------------------------------------

namespace {

// When this program started: a leftover changed before then that no one
// holds has no writer left.
const timespec kProgramStarted = now();

}  // namespace

const timespec& ProgramStarted() { return kProgramStarted; }

StoreResult ListUnlistedCases() {
  StoreResult r;
  if (ProjectPath.empty()) return r;
  const auto project = platform::resolve(ProjectPath);
  std::error_code ec;
  if (!project || !fs::is_directory(*project, ec)) return r;
  const auto list = ReadCasesLib();
  // A list that is there but cannot be read does not say what it lacks.
  if (!list.present && platform::resolve(CasesLibPath())) return r;
  std::set<std::string> listed;
  for (const auto& e : list.entries) listed.insert(e.name);
  for (const auto& refused : list.refused) listed.insert(refused.name);

  bool ok = true;
  for (const auto& entry : sortedEntries(*project, nullptr, ok)) {
    const std::string folderName = entry.filename().string();
    // Hidden folders are no cases: among them the staging folders of saves.
    if (folderName.empty() || folderName.front() == '.') continue;
    if (!fs::is_directory(fs::symlink_status(entry, ec))) continue;
    const std::string name = platform::utf8ToCp1252(folderName);
    if (u8(name) != folderName || FolderNameProblem(name, ProjectPath)) continue;
    const std::string lower = LowerName(name);
    if (listed.count(lower)) continue;
    // Every case the store makes or copies has its re-run status; a folder
    // without one is no whole case.
    const auto status = platform::resolve(entry / kThermalName);
    if (!status || !fs::is_regular_file(*status, ec)) continue;
    if (r.add(appendLine(CasesLibPath(), lower + " - ")).ok()) listed.insert(lower);
  }
  return r;
}

void RemoveLeftovers(const timespec& changedBefore) {
  if (ProjectPath.empty()) return;
  const auto project = platform::resolve(ProjectPath);
  std::error_code ec;
  if (!project || !fs::is_directory(*project, ec)) return;
  const auto list = ReadCasesLib();
  std::set<std::string> listed;
  for (const auto& e : list.entries) listed.insert(e.name);
  // A staging folder whose case is listed but has no folder may hold that
  // case's only copy: it stays.
  removeStagingLeftovers(
      *project,
      [&](const std::string& owner) {
        return !listed.count(LowerName(platform::utf8ToCp1252(owner))) || platform::resolve(*project / owner);
      },
      changedBefore);
  platform::removeLeftoverTemporaries(*project, changedBefore);
  for (const auto& e : list.entries)
    if (const auto folder = platform::resolve(CaseFolder(e.name)); folder && fs::is_directory(*folder, ec))
      platform::removeLeftoverTemporaries(*folder, changedBefore);
}

StoreResult RecoverProject(const timespec& changedBefore) {
  StoreResult r = ListUnlistedCases();
  RemoveLeftovers(changedBefore);
  return r;
}

StoreResult DeleteCase(std::string_view name) {
  StoreResult r;
  if (ProjectPath.empty()) return r.add("No project is open: the case " + inQuotes(u8(name)) + " is not deleted.");
  if (auto problem = NameEscapeProblem(name)) return r.add(*problem);

  r.add(DeleteFolder(CaseFolder(name)));

  Lines file = readLines(CasesLibPath(), &r);
  if (!file.present) return r;
  const std::string wanted = LowerName(TORVE1::Trim(name));
  std::vector<std::string> kept;
  for (const auto& raw : file.lines) {
    const std::string line = TORVE1::Trim(raw);
    if (!line.empty() && LowerName(caseNameOfLine(line)) == wanted) continue;
    kept.push_back(line);
  }
  r.add(writeLines(CasesLibPath(), kept));
  return r;
}

StoreResult RenameCase(std::string_view oldName, std::string_view newName, std::string_view oldHeadline,
                       std::string_view newHeadline, bool headlineOnly) {
  StoreResult r;
  if (ProjectPath.empty()) return r.add("No project is open: no case is renamed.");
  if (auto problem = NameEscapeProblem(newName)) return r.add(*problem);
  if (hasLineBreak(newHeadline)) return r.add("The headline of a case must not hold a line break.");

  const std::string listPath = CasesLibPath();
  if (!platform::resolve(listPath)) return r;
  const auto oldContent = platform::readFile(listPath);
  if (!oldContent) return r.add("cannot read " + listPath);

  // Where the folder goes, checked before anything changes.
  std::optional<fs::path> oldFolder;
  fs::path newFolder;
  if (!headlineOnly) {
    if (auto problem = NameEscapeProblem(oldName)) return r.add(*problem);
    oldFolder = platform::resolve(CaseFolder(oldName));
    newFolder = platform::resolveForWrite(ProjectPath) / u8(newName);
    if (auto existing = platform::resolve(CaseFolder(newName))) {
      std::error_code ec;
      if (!oldFolder || !fs::equivalent(*existing, *oldFolder, ec))
        return r.add("The case cannot be renamed to " + inQuotes(u8(newName)) + ": the folder " +
                     existing->string() + " exists.");
    }
  }

  std::vector<std::string> lines;
  for (const auto& raw : platform::splitLines(*oldContent)) {
    const std::string line = TORVE1::Trim(raw);
    if (!line.empty() && caseNameOfLine(line) == oldName && renameHeadlineOfLine(line) == oldHeadline)
      lines.push_back(LowerName(newName) + " - " + std::string(newHeadline));
    else
      lines.push_back(line);
  }
  if (!r.add(writeLines(listPath, lines)).ok()) return r;

  if (!headlineOnly) {
    if (!oldFolder) {
      r.add("The folder of the case " + inQuotes(u8(oldName)) + " does not exist: no folder was renamed.");
    } else {
      std::error_code ec;
      fs::rename(*oldFolder, newFolder, ec);
      if (ec) {
        r.add("cannot rename folder " + oldFolder->string() + " to " + newFolder.string() + ": " + ec.message());
        std::string error;
        if (!platform::writeFileAtomic(listPath, *oldContent, &error)) r.add(error);
        return r;
      }
    }
  }

  if (CaseName == oldName) {
    CaseName = LowerName(newName);
    CaseHeadline = std::string(newHeadline);
  }
  return r;
}

// ---- Re-run status --------------------------------------------------------

std::optional<std::string> ReadRunStatus(const std::string& caseFolder, StoreResult* result) {
  const std::string path = joinPath(caseFolder, kThermalName);
  std::string error;
  auto content = platform::readFile(path, &error);
  if (!content) {
    tell(result, std::move(error));
    return std::nullopt;
  }
  const auto lines = platform::splitLines(*content);
  if (lines.empty()) return std::string();
  // Only trailing blanks go: a character's position names its engine, so a
  // leading blank ("not marked") must not move the marks after it.
  std::string line = lines.front();
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return line;
}

StoreResult WriteRunStatus(const std::string& caseFolder, std::string_view status, platform::AtomicFileGroup* group) {
  StoreResult r;
  std::string error;
  if (!WriteFileUnlessSame(joinPath(caseFolder, kThermalName), std::string(status) + "\r\n", &error, group))
    r.add(error);
  return r;
}

StoreResult MarkCaseModules(const std::string& caseFolder, bool vasp, bool vez, bool vito, bool vorn, bool vuna,
                            bool vak) {
  StoreResult r;
  const auto folder = platform::resolve(caseFolder);
  std::error_code ec;
  if (caseFolder.empty() || !folder || !fs::is_directory(*folder, ec))
    return r.add("The case folder " + inQuotes(caseFolder) + " does not exist: no engine is marked to run.");

  std::string status;
  if (platform::resolve(joinPath(caseFolder, kThermalName))) {
    auto read = ReadRunStatus(caseFolder, &r);
    if (!read) return r;
    status = *read;
  }
  // Exactly one character per engine: a shorter line is filled up with "-",
  // characters beyond the sixth belong to no engine.
  status.resize(kModuleCount, '-');
  const bool flags[kModuleCount] = {vasp, vez, vito, vorn, vuna, vak};
  for (int k = 0; k < kModuleCount; ++k)
    if (flags[k]) status[static_cast<std::size_t>(k)] = 'X';
  return r.add(WriteRunStatus(caseFolder, status));
}

StoreResult MarkModulesToRun(const std::string& target, bool vasp, bool vez, bool vito, bool vorn, bool vuna,
                             bool vak) {
  if (target != kAllCases) return MarkCaseModules(target, vasp, vez, vito, vorn, vuna, vak);
  StoreResult r;
  const auto list = ReadCasesLib();
  for (const auto& refused : list.refused) r.add(refused.message);
  for (const auto& e : list.entries)
    if (!e.name.empty()) r.add(MarkCaseModules(CaseFolder(e.name), vasp, vez, vito, vorn, vuna, vak));
  return r;
}

// ---- Folder trees ---------------------------------------------------------

StoreResult CopyFolder(const std::string& source, const std::string& target) {
  StoreResult r;
  DIRCtrlSubs::CopyTree(source, target, &r);
  return r;
}

StoreResult DeleteFolder(const std::string& folder) {
  StoreResult r;
  const fs::path target = normalFolder(dropFinalSlashes(folder));
  if (folder.empty() || isRoot(target)) return r.add("The folder " + inQuotes(folder) + " is not deleted.");
  if (!LocalPath.empty() && isSameOrAbove(target, normalFolder(dropFinalSlashes(LocalPath))))
    return r.add("The folder " + target.string() + " holds the local folder: it is not deleted.");
  if (!platform::resolve(folder)) return r;  // nothing to delete
  DIRCtrlSubs::DeleteTree(folder, &r);
  return r;
}

StoreResult DeleteResultFiles(const std::string& caseFolder) {
  StoreResult r;
  for (const char* pattern : kResultFilePatterns) {
    for (const auto& file : platform::listFolder(caseFolder, pattern, platform::EntryKind::Files)) {
      std::error_code ec;
      fs::remove(file, ec);
      if (ec) r.add("cannot delete " + file.string() + ": " + ec.message());
    }
  }
  return r;
}

}  // namespace TORVE1

namespace DIRCtrlSubs {

bool CopyTree(const std::string& source, const std::string& target, TORVE1::StoreResult* result,
              const std::vector<fs::path>& replacedLater) {
  const auto from = platform::resolve(source);
  std::error_code ec;
  if (!from || !fs::is_directory(*from, ec)) {
    tell(result, "The folder " + source + " does not exist: nothing is copied.");
    return false;
  }
  const fs::path to = platform::resolveForWrite(target);
  if (fs::exists(to, ec) && fs::equivalent(*from, to, ec)) return true;  // onto itself: nothing to do
  const fs::path fromNormal = normalFolder(from->string());
  const fs::path toNormal = normalFolder(to.string());
  if (isSameOrAbove(fromNormal, toNormal)) {
    tell(result, "The folder " + source + " cannot be copied into its own sub-folder " + target + ".");
    return false;
  }
  return CopyDirTree(from->string(), to.string(), result, replacedLater);
}

bool CopyDirTree(const std::string& source, const std::string& target, TORVE1::StoreResult* result,
                 const std::vector<fs::path>& replacedLater) {
  std::error_code ec;
  const auto from = platform::resolve(source);
  if (!from || !fs::is_directory(*from, ec)) {
    tell(result, "The folder " + source + " does not exist: nothing is copied.");
    return false;
  }
  const fs::path to = platform::resolveForWrite(target);
  if (!fs::is_directory(to, ec)) {
    fs::create_directories(to, ec);
    if (ec || !fs::is_directory(to)) {
      tell(result, "cannot create folder " + to.string() + (ec ? ": " + ec.message() : std::string()));
      return false;
    }
  }
  // What the folder holds before the level is copied, by folded name: a file
  // whose name it holds in no spelling (nor a temporary file of it) goes in
  // under its name as it stands, without a lookup.
  std::vector<std::string> held, temporaries;
  bool listed = true;
  for (fs::directory_iterator it(to, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    (platform::isAtomicTemporary(name) ? temporaries : held).push_back(platform::foldCase(name));
  }
  if (ec) listed = false;
  std::sort(held.begin(), held.end());
  const auto heldBefore = [&](const std::string& name) {
    return std::binary_search(held.begin(), held.end(), platform::foldCase(name)) ||
           std::any_of(temporaries.begin(), temporaries.end(),
                       [&](const std::string& t) { return platform::isAtomicTemporaryOf(t, name); });
  };

  bool ok = true;
  std::vector<fs::path> folders, files;
  for (const auto& entry : sortedEntries(*from, result, ok)) {
    if (isHidden(entry)) continue;
    const auto linkStatus = fs::symlink_status(entry, ec);
    const auto status = fs::status(entry, ec);
    if (platform::isAtomicTemporary(entry.filename().string()) && !fs::is_directory(status)) {
      continue;  // what a killed writer left behind is no part of the case
    } else if (fs::is_symlink(linkStatus) && fs::is_directory(status)) {
      tell(result, "not copied: " + entry.string() + " is a link to a folder");
      ok = false;
    } else if (fs::is_directory(status)) {
      folders.push_back(entry);
    } else if (fs::is_regular_file(status)) {
      files.push_back(entry);
    } else {
      tell(result, "not copied: " + entry.string() + " is not a file or folder");
      ok = false;
    }
  }
  for (const auto& folder : folders)
    if (!CopyDirTree(folder.string(), (to / folder.filename()).string(), result, replacedLater)) ok = false;
  // The level's names without regard to letter case, sorted: a file has a
  // twin spelling beside it when its folded name comes twice.
  std::vector<std::string> folded;
  for (const auto& file : files) folded.push_back(platform::foldCase(file.filename().string()));
  std::sort(folded.begin(), folded.end());
  const bool twins = std::adjacent_find(folded.begin(), folded.end()) != folded.end();
  const auto hasTwin = [&](const fs::path& file) {
    if (!twins) return false;
    const auto [first, last] = std::equal_range(folded.begin(), folded.end(), platform::foldCase(file.filename().string()));
    return last - first > 1;
  };
  // A file the caller replaces is left out; with a twin spelling beside it
  // the twins would land in one another's name, so then all are copied.
  const auto replaced = [&](const fs::path& file, const fs::path& there) {
    return std::find(replacedLater.begin(), replacedLater.end(), there) != replacedLater.end() && !hasTwin(file);
  };
  // The level's files are copied as a group: each is synced before its
  // rename, the disk waited for about once. Twin spellings go one at a
  // time, each resolved against the copies before it.
  platform::AtomicFileGroup copies;
  const auto finish = [&] {
    for (auto& failure : copies.commit()) {
      tell(result, std::move(failure.message));
      ok = false;
    }
  };
  // `to` is spelled as on disk: each file is looked up in it alone, or not
  // at all when the folder held no spelling of it (and no twin comes).
  for (const auto& file : files) {
    const bool fresh = listed && !twins && !heldBefore(file.filename().string());
    const fs::path there = fresh ? to / file.filename() : platform::resolveForWriteIn(to, file.filename().string());
    if (replaced(file, there)) continue;
    copies.copy(file, there, fresh ? platform::AtomicFileGroup::Target::New : platform::AtomicFileGroup::Target::Found);
    if (twins) finish();
  }
  finish();
  return ok;
}

bool DeleteTree(const std::string& path, TORVE1::StoreResult* result) {
  const auto folder = platform::resolve(path);
  std::error_code ec;
  if (!folder || !fs::is_directory(fs::symlink_status(*folder, ec))) {
    tell(result, "The folder " + path + " does not exist: nothing is deleted.");
    return false;
  }
  return DeleteDirTree(folder->string(), result);
}

namespace {

bool deleteDirTree(const std::string& path, TORVE1::StoreResult* result, bool keepHidden) {
  std::error_code ec;
  const fs::path folder(path);
  bool ok = true;
  bool hiddenKept = false;
  for (const auto& entry : sortedEntries(folder, result, ok)) {
    if (keepHidden && isHidden(entry)) {
      hiddenKept = true;  // it stays, and with it this folder
      continue;
    }
    if (fs::is_directory(fs::symlink_status(entry, ec))) {
      if (!deleteDirTree(entry.string(), result, keepHidden)) ok = false;
    } else {
      fs::remove(entry, ec);
      if (ec) {
        tell(result, "cannot delete " + entry.string() + ": " + ec.message());
        ok = false;
      }
    }
  }
  if (!ok || hiddenKept) return false;
  fs::remove(folder, ec);
  if (ec) {
    tell(result, "cannot delete folder " + folder.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace

bool DeleteDirTree(const std::string& path, TORVE1::StoreResult* result) {
  return deleteDirTree(path, result, true);
}

bool DeleteWholeTree(const std::string& path, TORVE1::StoreResult* result) {
  return deleteDirTree(path, result, false);
}

}  // namespace DIRCtrlSubs

namespace TORVE1 {

StoreResult CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target) {
  StoreResult r;
  std::string error;
  const auto bytes = platform::readFile(source, &error);
  if (!bytes) return r.add(error);
  if (!WriteFileUnlessSame(target, *bytes, &error)) r.add(error);
  return r;
}

}  // namespace TORVE1
