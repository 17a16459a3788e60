// The case store: projects and cases on disk.
//
// The user's work lives in a fixed tree below the local folder
// (TORVE1::LocalPath):
//
//   <LocalPath>/PROJECTS.LIB              one line per project
//   <LocalPath>/<project>/CASES.LIB       one line per case of the project
//   <LocalPath>/<project>/<case>/THERMAL.INP   the case's re-run status
//
// PROJECTS.LIB: "name<TAB>folder", both lower case; the store writes the
// project name as the folder name too. CASES.LIB: "name - headline", the
// name lower case, the headline as typed (may be empty: "name - "). A reader
// trims each line; a case's name is the text before the first " -", trimmed
// (a line without " -" is taken as a bare name), its headline the text after
// the first " - ". THERMAL.INP: one line of six characters, one per engine
// in the order VASP, VEZ, VITO, VORN, VUNA, VAK; "X" marks an engine that
// must run again, anything else counts as not marked.
//
// All files are written with CR LF through a temporary file and a rename
// (platform::writeFileAtomic), so a list is never half-written; an existing
// file is replaced under the spelling found on disk. Readers accept LF and
// CR LF and find files and folders whatever their letter case.
//
// Text kinds: paths (the *Path globals and every folder argument) are file
// system strings (UTF-8, "/" as separator, never re-cased); names and
// headlines are Windows-1252 strings, as the list files hold them. A name
// joined to a path is converted to UTF-8 on the way.
//
// The operations set the current-project globals of foundation/settings.h
// (ProjectName, ProjectPath, CaseName, CaseHeadline, CasePath). They do not
// change the process's current folder.
//
// Errors: every operation returns a StoreResult that lists what failed, one
// text per failed step naming the file or folder; callers that only need
// the old silent behaviour ignore it. It is the store's one way of telling
// a failure: a routine that yields something else (a re-run status read,
// the tree routines' done flag) adds its problems to the StoreResult it is
// given, when it is given one. (The name tests below are no operations:
// they answer with the message for the user, or nothing.) Steps that can fail without harm are
// still skipped and the rest carried out, as before (a list that cannot be
// written still leaves the folder made and the globals set). Steps that
// would harm data are refused before anything changes: a name that would
// leave its folder (see NameEscapeProblem and FolderNameProblem), a delete
// of the local folder or one of its ancestors, a rename onto another
// existing folder.
//
// Names read from the list files get the same test as typed ones: a line of
// PROJECTS.LIB or CASES.LIB whose name would lead out of its folder is not
// listed by the readers (ReadProjectsLib, ReadCasesLib) but returned as
// refused, with a message naming the list file, the line and the name, so
// nothing built on the readers (the dialogs' lists, MarkModulesToRun("ALL"),
// the clean-up of a copied project, the calculation grid) ever follows it.
// The lines stay in the file as they are.
//
// Reserved names: the working case, the run cases and the base case
// (IsReservedCase) and the base project (IsReservedProject) are not
// protected by the store, because start-up and the calculations create,
// copy onto and delete them through the same operations. The user's dialogs
// test them before they call the store.
#pragma once

#include <array>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QListWidget;

namespace platform {
class AtomicFileGroup;
}

namespace TORVE1 {

// ---- Fixed names --------------------------------------------------------

inline constexpr const char* kProjectsLibName = "PROJECTS.LIB";
inline constexpr const char* kCasesLibName = "CASES.LIB";
inline constexpr const char* kThermalName = "THERMAL.INP";

// The project start-up opens, its base case and the working case.
inline constexpr const char* kBaseProject = "shade";
inline constexpr const char* kBaseCase = "base1";
inline constexpr const char* kWorkingCase = "Temporar";
// Cases that start-up and the calculations make and delete themselves (the
// working case, the four run cases) and the base case they are made from.
inline constexpr std::array<const char*, 6> kReservedCases = {"temporar", "tnosun",   "tnoshade",
                                                              "tnothing", "sunon",    "base1"};

// MarkModulesToRun's target meaning every case of the current project.
inline constexpr const char* kAllCases = "ALL";

// The re-run status of a newly created case: every engine must run.
inline constexpr const char* kAllModulesMarked = "XXXXXX";
inline constexpr int kModuleCount = 6;  // VASP, VEZ, VITO, VORN, VUNA, VAK

// Result files that a copied case or project never carries (matched without
// regard to letter case).
inline constexpr std::array<const char*, 5> kResultFilePatterns = {"*.TXT", "*.LIS", "*.DDD", "*.GGG",
                                                                   "*.PPP"};

// ---- Results --------------------------------------------------------------

// What a store operation could not do. Empty when everything succeeded.
struct StoreResult {
  std::vector<std::string> problems;  // one English text per failed step (UTF-8)

  bool ok() const { return problems.empty(); }
  explicit operator bool() const { return ok(); }
  // The problems joined with line feeds ("" when ok).
  std::string message() const;
  // Appends the problems of another result.
  StoreResult& add(const StoreResult& other);
  StoreResult& add(std::string problem);
};

// ---- Names ----------------------------------------------------------------

// The old test of a case name: true when it holds no blank and no ".". It
// tests neither length nor ":" or "\" (the new-case dialog does that), and
// callers refuse an empty name before they call.
bool CheckCaseName(std::string_view name);

// Nothing when the name can be a project or case name as far as the store
// is concerned; otherwise a message for the user (UTF-8), naming the name.
// Refused: an empty name, "." and "..", a name holding "/" or "\" (it would
// leave the folder it belongs in), a control character (TAB, CR, LF, ...:
// they would break the list files) and " -" (the list files' separator,
// which would cut the name when it is read back). The store applies this
// test itself in every operation that makes, renames or deletes by name.
std::optional<std::string> NameEscapeProblem(std::string_view name);

// Nothing when `name` can be followed as the name of a folder inside
// `folder` (the local folder for a project folder, the project folder for a
// case); otherwise a message for the user (UTF-8) naming the name. The name
// must pass NameEscapeProblem, the test every typed name gets, so the path
// <folder>/<name> stays one level inside the folder as written; and when
// that entry exists (in any letter case) it must still lie inside the
// folder once symbolic links and ".." are resolved, so a link cannot lead a
// write or a delete out of it. A name whose folder does not exist yet
// passes (it will be made where the name puts it).
std::optional<std::string> FolderNameProblem(std::string_view name, const std::string& folder);

// The same test for a file name that no list file holds (a supplier's
// library, a company record file): FolderNameProblem without the list
// files' " -" rule. An entry that exists must lie inside `folder` once links
// are resolved; an empty folder tests the name alone.
std::optional<std::string> FileNameProblem(std::string_view name, const std::string& folder);

// True for the working case, the run cases and the base case, compared
// without regard to letter case and outer blanks ("TEMPORAR", " base1").
bool IsReservedCase(std::string_view name);
// True for the base project "shade" (letter case and outer blanks ignored).
bool IsReservedProject(std::string_view name);

// Lower case of a Windows-1252 name (ASCII and the accented letters).
std::string LowerName(std::string_view name);

// ---- List files -----------------------------------------------------------

// One line of PROJECTS.LIB: field 1 and field 2 (the folder name inside the
// local folder), as written.
struct ProjectEntry {
  std::string name;
  std::string folder;
};

// One line of CASES.LIB.
struct CaseEntry {
  std::string name;      // before the first " -", trimmed, lower case
  std::string headline;  // after the first " - " (empty for "name -")
};

// A line of a list file that is not followed because a name on it fails
// FolderNameProblem (or, for the project name of PROJECTS.LIB,
// NameEscapeProblem).
struct RefusedLine {
  int line = 0;          // 1 for the first line of the file
  std::string name;      // the project name (field 1) or the case name (lower case), as read
  std::string message;   // "<list file> line <n>: <the problem> The line is passed over." (UTF-8)
};

template <typename Entry>
struct ListFile {
  bool present = false;               // the file exists (an empty file counts)
  std::vector<Entry> entries;         // in file order; empty lines and refused lines are skipped
  std::vector<std::string> problems;  // file and line of every unreadable line
  std::vector<RefusedLine> refused;   // lines whose names would lead out of their folder
};

// The list files of the current local folder and current project.
std::string ProjectsLibPath();  // LocalPath + "/PROJECTS.LIB"
std::string CasesLibPath();     // ProjectPath + "/CASES.LIB"
// The folder of a case of the current project: ProjectPath + "/" + name.
std::string CaseFolder(std::string_view caseName);

// Reads PROJECTS.LIB of the local folder. A line without a TAB is reported
// and listed with the whole line as name and folder. A line whose project
// name fails NameEscapeProblem or whose folder name fails FolderNameProblem
// inside the local folder is not listed but refused (ListFile::refused):
// PROJECTS.LIB holds folder names, so every project folder lies directly in
// the local folder.
ListFile<ProjectEntry> ReadProjectsLib();
// Reads CASES.LIB of the current project, or of the given project folder.
// A line whose case name fails FolderNameProblem inside the project folder
// is not listed but refused.
ListFile<CaseEntry> ReadCasesLib();
ListFile<CaseEntry> ReadCasesLib(const std::string& projectFolder);

// How the dialogs show an entry: "name - folder" and "name - headline".
std::string ProjectEntryText(const ProjectEntry& entry);
std::string CaseEntryText(const CaseEntry& entry);

// The dialogs' duplicate tests, on the list files as they are now: a project
// whose field 1 equals the name or whose folder equals the folder name
// (both compared in lower case; an empty folder name never matches); a case
// of the current project whose name equals the name in lower case.
bool ProjectListed(std::string_view name, std::string_view folderName = {});
bool CaseListed(std::string_view name);

// The entries FillCaseList adds: one per line of CASES.LIB of the current
// project, "name - headline" (nothing when the file is missing).
std::vector<std::string> CaseListEntries();
// Appends those entries to a list or combo box (Windows-1252 converted to
// QString); the list is not cleared and nothing is selected.
void FillCaseList(QListWidget& list);
void FillCaseList(QComboBox& list);

// ---- Projects -------------------------------------------------------------

// Appends "name<TAB>name" (lower case) to PROJECTS.LIB of the local folder
// (made when missing), creates the folder with every missing level (an
// existing folder is used), and makes the project current: ProjectName =
// name in lower case, ProjectPath = folder without a final "/" (its letter
// case kept), CaseName = "". CaseHeadline and CasePath keep their values.
// Refused, with nothing done, when the name fails NameEscapeProblem or the
// folder is empty.
StoreResult CreateProject(std::string_view name, const std::string& folder);

// Deletes the folder tree, then drops from PROJECTS.LIB every line whose
// field 1 (trimmed) equals the trimmed name exactly (letter case included);
// a missing PROJECTS.LIB is left alone. The globals are not changed.
// Refused, with nothing done, when no local folder is set or the folder
// does not lie strictly inside the local folder (after resolving "..",
// symbolic links and letter case): a project folder always does.
StoreResult DeleteProject(std::string_view name, const std::string& folder);

// Rewrites field 1 of the line whose field 1 equals oldName exactly as
// newName (lower case); field 2 and the folder stay. Nothing happens when
// PROJECTS.LIB is missing. ProjectName is the caller's to update.
StoreResult RenameProject(std::string_view oldName, std::string_view newName);

// ---- Cases ----------------------------------------------------------------

// Appends "name - headline" (name in lower case) to CASES.LIB of the current
// project (made when missing; duplicates are not refused), makes the case
// current (CaseName = name in lower case, CaseHeadline = headline, CasePath =
// ProjectPath + "/" + name as passed), creates the case folder (one level;
// an existing folder is used) and writes THERMAL.INP "XXXXXX", replacing an
// existing one. Refused, with nothing done, when no project is current, the
// name fails FolderNameProblem or the headline holds a line break.
StoreResult CreateCase(std::string_view name, std::string_view headline);

// Saves the case `source` as `target`, whole or not at all (the save action
// of the copy dialog). The target's new content is built in a temporary
// folder beside it: the old target's files (linked, not copied, so files
// that only the target has stay), for a target that CASES.LIB does not list
// THERMAL.INP "XXXXXX", the source's files over them, the result files
// (kResultFilePatterns) removed, and the project's Walls.Lib and
// DLLInput.dat. Only when all of it is there does it take the target's
// place, and only then is a new target listed in CASES.LIB and made the
// current case (as CreateCase does). On any failure the temporary folder
// goes and the old target and CASES.LIB are as they were. A project library
// that does not exist is reported; the rest is still saved. Refused, with
// nothing done, as CreateCase refuses.
// The saved folder keeps the mode of the folder it replaces; a new one has
// the mode the umask gives a new folder. A save killed after the folder is
// in place but before its line is written leaves a whole case that
// CASES.LIB lacks: the next opening of the project lists it
// (ListUnlistedCases).
StoreResult SaveCaseFolder(std::string_view source, std::string_view target, std::string_view headline);

// The moments of SaveCaseFolder at which the tests stop a save as a kill
// would: the temporary folder built and synced, and that folder in the
// target's place with CASES.LIB not yet written. Unset in the program.
enum class SaveMoment { Built, InPlace };
inline std::function<void(SaveMoment)> SaveMomentHook;

// Replaces the case `target` by a copy of the case `source`, whole or not at
// all (the fetch of a model into the working case). The new content is built
// in a temporary folder beside the target: THERMAL.INP "XXXXXX", the
// source's whole tree over it, the result files (kResultFilePatterns)
// removed; the source's Walls.Lib and DLLInput.dat are copied beside the
// project's files of these names. Only when all of it is there does it take
// the target's place (files that only the old target had are gone), the
// target's lines of CASES.LIB are replaced by one line "target - headline"
// at its end, the target becomes the current case and the two libraries
// become the project's. On any failure before that the temporary copies go
// and the old target, CASES.LIB and the project's libraries are as they
// were; the problems name the files. A model without one of the libraries
// leaves the project's as it is.
// The fetched folder has the mode of the case it replaces, or the one the
// umask gives a new folder.
StoreResult FetchCaseFolder(std::string_view source, std::string_view target, std::string_view headline);

// Deletes the case folder ProjectPath + "/" + name and drops from CASES.LIB
// every line whose name equals the trimmed name in lower case. A missing
// folder or list is no failure. The globals are not changed.
StoreResult DeleteCase(std::string_view name);

// Rewrites the line whose name equals oldName exactly and whose headline
// (after " -", trimmed) equals oldHeadline exactly as "newname - newHeadline"
// with the new name in lower case; when CaseName equals oldName exactly,
// CaseName and CaseHeadline follow (CasePath is the caller's to update).
// Unless headlineOnly, the folder ProjectPath/oldName is renamed to
// ProjectPath/newName (as passed). Nothing happens when CASES.LIB is
// missing. Refused, with nothing changed, when the new name fails
// NameEscapeProblem or another folder of the new name exists; when the
// folder cannot be renamed the list is put back as it was.
StoreResult RenameCase(std::string_view oldName, std::string_view newName, std::string_view oldHeadline,
                       std::string_view newHeadline, bool headlineOnly);

// ---- Opening a project ----------------------------------------------------

// When this program started (taken as it is loaded).
const timespec& ProgramStarted();

// Lists in CASES.LIB of the current project (made when missing) each folder
// of the project that it lacks and that is a whole case: not hidden, no
// link, holding THERMAL.INP, with a name FolderNameProblem passes (as
// Windows-1252); its line is the name in lower case and an empty headline,
// "name - ", in the order of the folders' names. Nothing is listed when
// CASES.LIB is there but cannot be read.
StoreResult ListUnlistedCases();

// Removes from the current project what the front end's writers killed
// part-way left, as long as no live writer holds it (flock) and it was last
// changed before `changedBefore`: the staging folders of saves and fetches
// (".<case>.tmp-XXXXXX"; one whose case is listed but has no folder may
// hold that case's only copy and stays), and the temporary files
// (platform::removeLeftoverTemporaries) in the project folder and in each
// listed case's folder. Failures are skipped.
void RemoveLeftovers(const timespec& changedBefore);

// What the project dialog does as it opens a project (start-up opens the
// base project through it): ListUnlistedCases, then RemoveLeftovers of what
// was left before this program started.
StoreResult RecoverProject(const timespec& changedBefore = ProgramStarted());

// ---- Re-run status --------------------------------------------------------

// The first line of THERMAL.INP in the case folder without its trailing
// blanks (each position stays its engine's); nothing (and a problem naming
// the file added to *result) when the file is missing or unreadable.
std::optional<std::string> ReadRunStatus(const std::string& caseFolder, StoreResult* result = nullptr);
// Writes THERMAL.INP in the case folder as the single line `status`; with a
// group, hands the file to it (see WriteFileUnlessSame).
StoreResult WriteRunStatus(const std::string& caseFolder, std::string_view status,
                           platform::AtomicFileGroup* group = nullptr);

// Puts "X" at the positions whose flag is true in THERMAL.INP of the case
// folder; other positions keep their characters. A line shorter than six is
// filled up with "-" first and one longer is cut to six, and a missing THERMAL.INP in an existing case
// folder is made from "------"; a missing case folder is reported and not
// made.
StoreResult MarkCaseModules(const std::string& caseFolder, bool vasp, bool vez, bool vito, bool vorn,
                            bool vuna, bool vak);
// MarkCaseModules on one case folder, or, when target is "ALL" (exact), on
// every case listed in CASES.LIB of the current project (nothing when the
// list is missing); refused lines (ReadCasesLib) are passed over and
// reported in the result.
StoreResult MarkModulesToRun(const std::string& target, bool vasp, bool vez, bool vito, bool vorn,
                             bool vuna, bool vak);

// ---- Folder trees ---------------------------------------------------------

// Copies the tree below source into target (DIRCtrlSubs::CopyTree): the
// target is made when missing, files of the same name (whatever their letter
// case) are replaced, files that only the target has stay. Copying a folder
// onto itself does nothing; copying into its own sub-folder is refused.
StoreResult CopyFolder(const std::string& source, const std::string& target);

// Copies one file whatever the letter case of its name, replacing the target
// whole (through a temporary file) unless it already holds the same bytes.
StoreResult CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target);
// Deletes a folder tree (DIRCtrlSubs::DeleteTree). A missing folder is no
// failure. Refused for an empty path, a root, and the local folder or one of
// its ancestors.
StoreResult DeleteFolder(const std::string& folder);
// Deletes the result files of a case folder (kResultFilePatterns). Patterns
// that match nothing are no failure.
StoreResult DeleteResultFiles(const std::string& caseFolder);

}  // namespace TORVE1

// The folder-tree routines behind CopyFolder and DeleteFolder. They return
// the old done flag: true when the routine completed. Problems (file and
// reason) are added to *result when given.
namespace DIRCtrlSubs {

// False, with nothing done, when the source does not exist, the target
// cannot be made, or the target lies inside the source.
// `replacedLater`: files the caller writes whole afterwards (exact paths in
// the target); they are not copied first, unless another file of the
// source folder differs from theirs only in letter case.
bool CopyTree(const std::string& source, const std::string& target, TORVE1::StoreResult* result = nullptr,
              const std::vector<std::filesystem::path>& replacedLater = {});
// The recursive worker: sub-folders first, then the level's files. Entries
// are taken in name order (case-insensitive). Symbolic links to files are
// copied as files; symbolic links to folders are not followed (reported).
// Temporary files that a killed writer left (platform::isAtomicTemporary)
// and hidden files and folders (a name starting with ".") are passed over.
// Each file goes through platform::copyFileAtomic.
bool CopyDirTree(const std::string& source, const std::string& target, TORVE1::StoreResult* result = nullptr,
                 const std::vector<std::filesystem::path>& replacedLater = {});

// False when the folder does not exist or something in it could not be
// deleted (what could be deleted is gone). Symbolic links are removed, never
// followed. Hidden files and folders (a name starting with ".", other than
// a killed writer's temporaries) are not deleted: they keep their folder and
// the folders above it in place, which is no problem to report.
bool DeleteTree(const std::string& path, TORVE1::StoreResult* result = nullptr);
bool DeleteDirTree(const std::string& path, TORVE1::StoreResult* result = nullptr);
// DeleteDirTree for the store's own staging folders, hidden entries too.
bool DeleteWholeTree(const std::string& path, TORVE1::StoreResult* result = nullptr);

}  // namespace DIRCtrlSubs
