// Loading libglazeprops.so and calling its export.
#include "foundation/glazeprops_loader.h"

#include "foundation/settings.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/textfile.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <vector>

namespace GlazeProps {

namespace fs = std::filesystem;

namespace {

bool fitsInt16(int value) {
  return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
}

// The key digit of a code: its last digit, with the code's sign.
int keyDigitOf(int code) { return code - 10 * (code / 10); }

// Carriage returns go too, so that lines of a CRLF log compare equal to plain text.
std::string trimmedLines(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

// The reason alone in the library's log of a failed call: the log opens
// with a line of the call's time and arguments and "No values (U, g and t
// are -1):", and may end with the lines it passed over; what stands between
// is the reason. A log of another form is given whole.
std::string reasonOfLog(const std::string& log) {
  const std::string text = trimmedLines(log);
  std::vector<std::string> lines;
  // The min turns a missing line end into the end of the text; start then passes the size and the
  // loop stops.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::size_t first = 0;
  // Each opening line is skipped only when present, so a log lacking either still gives its
  // reason.
  if (first < lines.size() && lines[first].find(kExportName) != std::string::npos) ++first;
  if (first < lines.size() && lines[first].rfind("No values", 0) == 0) ++first;
  std::string reason;
  for (std::size_t i = first; i < lines.size() && lines[i] != "Lines passed over:"; ++i)
    reason += (reason.empty() ? "" : "\n") + lines[i];
  return reason.empty() ? text : reason;
}

// The reason the library gave for the call that started at `since`: its log,
// when the call wrote it.
std::string ReasonFor(int code, fs::file_time_type since) {
  const DataFolder data = LibraryDataFolder(keyDigitOf(code));
  if (!data.problem.empty()) return "The window-properties library found no data: " + data.problem + ".";
  const fs::path log = data.folder / kLogFile;
  const auto found = platform::resolve(log);
  std::error_code error;
  if (found) {
    // A log older than the call belongs to an earlier failure and must not be quoted as the reason
    // for this one.
    const auto written = fs::last_write_time(*found, error);
    // File times come from a coarser clock than the one read before the call.
    if (!error && written + std::chrono::seconds(1) >= since) {
      if (const auto text = platform::readFile(*found)) return reasonOfLog(*text);
    }
  }
  return "The window-properties library gave no values and wrote no reason to " + log.string() + ".";
}

// The mutex guards both members. Once made, the loader is never replaced, so a pointer to it stays
// valid after the lock is released.
struct ProgramLibrary {
  std::mutex mutex;
  std::optional<fs::path> folder;
  std::optional<Loader> loader;
};

ProgramLibrary& programLibrary() {
  static ProgramLibrary library;
  return library;
}

}  // namespace

Loader::Loader(fs::path folder) : file_(std::move(folder) / kLibraryFile) {}

bool Loader::Loaded() const {
  std::lock_guard lock(mutex_);
  return export_ != nullptr;
}

// Takes no lock itself: the caller holds mutex_, as Call does. A failed dlopen leaves handle_ null
// and is tried again at the next call; after a missing export the handle is kept and only the
// lookup is repeated.
bool Loader::Load(std::string& reason) {
  if (export_ != nullptr) return true;
  if (handle_ == nullptr) {
    // RTLD_NOW makes unresolved symbols fail here, with a reason, instead of during a later call;
    // RTLD_LOCAL keeps the library's symbols out of the lookup of others.
    handle_ = ::dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      const char* why = ::dlerror();
      reason = "The window-properties library " + file_.string() + " could not be loaded: " +
               (why != nullptr ? why : "no reason given");
      return false;
    }
  }
  ::dlerror();
  void* symbol = ::dlsym(handle_, kExportName);
  if (symbol == nullptr) {
    reason = "The window-properties library " + file_.string() + " has no export " + kExportName + ".";
    return false;
  }
  export_ = reinterpret_cast<Export>(symbol);
  return true;
}

Properties Loader::Call(int code, int windowType, int mode) {
  Properties p;
  // Checked before narrowing, since the casts below would silently turn 70000 into 4464.
  if (!fitsInt16(code) || !fitsInt16(windowType) || !fitsInt16(mode)) {
    p.reason = "The window-properties call takes 16-bit numbers; code " + std::to_string(code) + ", window type " +
               std::to_string(windowType) + " and mode " + std::to_string(mode) + " do not all fit.";
    return p;
  }
  // Held through the export and the reading of its log, so another call on this loader cannot
  // overwrite the log in between.
  std::lock_guard lock(mutex_);
  if (!Load(p.reason)) return p;
  // The export takes every argument by address, so it gets 16-bit copies of its own to point at.
  std::int16_t c = static_cast<std::int16_t>(code);
  std::int16_t type = static_cast<std::int16_t>(windowType);
  std::int16_t m = static_cast<std::int16_t>(mode);
  const fs::file_time_type started = fs::file_time_type::clock::now();
  export_(&c, &type, &p.u, &p.g, &p.t, &m);
  // Failure is all three values at -1 together; a single -1 still counts as a result.
  p.ok = !(p.u == -1.0f && p.g == -1.0f && p.t == -1.0f);
  if (!p.ok) p.reason = ReasonFor(code, started);
  return p;
}

// Takes effect only before the first GetWindowProperties, which fixes the folder in the loader;
// from then on LibraryFolder reports the loader's folder.
void SetLibraryFolder(const fs::path& folder) {
  ProgramLibrary& library = programLibrary();
  std::lock_guard lock(library.mutex);
  library.folder = folder;
}

fs::path LibraryFolder() {
  ProgramLibrary& library = programLibrary();
  std::lock_guard lock(library.mutex);
  if (library.loader) return library.loader->File().parent_path();
  return library.folder.value_or(fs::path(TORVE1::SystemPath));
}

Properties GetWindowProperties(int code, int windowType, int mode) {
  ProgramLibrary& library = programLibrary();
  Loader* loader = nullptr;
  {
    // This lock covers only the creation of the loader. Calling outside it lets the folder
    // functions run while the library is working.
    std::lock_guard lock(library.mutex);
    if (!library.loader) library.loader.emplace(library.folder.value_or(fs::path(TORVE1::SystemPath)));
    loader = &*library.loader;
  }
  return loader->Call(code, windowType, mode);
}

DataFolder LibraryDataFolder(int keyDigit) {
  DataFolder d;
  // Only key digit 1 picks the second settings section. Code 21 has that digit; code -21 gives -1
  // and reads the ordinary one.
  const std::string app = keyDigit == 1 ? "Corvane-NVX" : "Corvane";
  const std::string section = keyDigit == 1 ? "Project-NVX" : "Project";
  // A lone NUL as the default tells a setting that is not there from one that is there but empty.
  const std::string absent(1, '\0');
  std::string local = platform::GetSetting(app, section, "LocalPath", absent);
  const std::string key = "settings key " + app + "/" + section + " of " + platform::registryFile().string();
  if (local == absent) {
    d.problem = "LocalPath is not set in the " + key;
    return d;
  }
  // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so everything is
  // erased.
  local.erase(local.find_last_not_of(' ') + 1);
  const auto lead = platform::leadingPartThrough(fs::path(local), "PROJECT");
  if (!lead) {
    d.problem = "LocalPath \"" + local + "\" in the " + key + " has no folder PROJECT";
    return d;
  }
  d.folder = *lead / "shade";
  return d;
}

}  // namespace GlazeProps
