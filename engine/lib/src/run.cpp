// The engine run: listing and screen output, stops and the run wrapper.
#include "enginelib/run.h"

#include "enginelib/runservices.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <vector>

namespace enginelib {

namespace {

std::tm systemLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// A message may hold several records separated by line feeds.
std::vector<std::string> messageRecords(std::string_view message) {
  std::vector<std::string> records;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = message.find('\n', start);
    records.emplace_back(message.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return records;
}

// Opens the listing for a stop that came before the engine opened it, so
// that the stop message replaces the previous run's listing. False when
// there is none to open (no work folder, a program without a listing) or
// it cannot be opened.
bool openListingForStop(EngineRun& run) {
  if (run.listingName.empty() || work_folder(run).empty()) return false;
  try {
    run.units.open(kListingUnit, work_file_path(run, run.listingName), fortio::Status::Replace);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Writes a stop message to the listing and the screen, then closes the
// listing and lets every other unit go unwritten: a stopped run's outputs
// keep what the previous run wrote (ECM.Dat, at -1, says this one failed).
// Nothing here may throw: this is the last word of the run.
void reportAndClose(EngineRun& run, std::string_view message) {
  if (!message.empty()) {
    const auto records = messageRecords(message);
    if (run.units.isConnected(kListingUnit) || openListingForStop(run)) {
      try {
        run.units.writeRecords(kListingUnit, records);
      } catch (const std::exception&) {
        // The screen below still carries the message.
      }
    }
    for (const auto& record : records) run.screen(record);
  }
  try {
    run.units.close(kListingUnit);
  } catch (const std::exception& e) {
    run.screen(std::string(" Output error: ") + e.what());
  }
  run.units.discardAll();
}

}  // namespace

EngineRun::EngineRun(std::string programName_, std::vector<std::string> arguments_)
    : programName(std::move(programName_)),
      arguments(std::move(arguments_)),
      listingName(programName + ".lis"),
      localClock(systemLocalTime) {}

void EngineRun::listing(std::string_view record) {
  if (units.isConnected(kListingUnit)) units.writeRecord(kListingUnit, record);
  else screen(record);
}

void EngineRun::screen(std::string_view line) {
  std::cerr << line << '\n';
  const std::string folder = work_folder(*this);
  if (folder.empty()) return;
  const auto found = platform::resolve(folder);
  std::error_code error;
  if (!found || !std::filesystem::is_directory(*found, error)) return;
  // Appended, not rewritten: the file collects the text window of every run.
  std::ofstream out(platform::resolveForWrite(*found / "Screen.lis"), std::ios::binary | std::ios::app);
  out << line << "\r\n";
}

void stop(std::string message, int status) { throw EngineStop(std::move(message), status); }

namespace {

// Removes the temporary files a killed earlier run left in the work folder.
void removeLeftovers(const EngineRun& run) {
  timespec started{};
  ::clock_gettime(CLOCK_REALTIME, &started);
  const std::string folder = work_folder(run);
  if (folder.empty()) return;
  if (const auto found = platform::resolve(folder)) platform::removeLeftoverTemporaries(*found, started);
}

}  // namespace

int runEngine(EngineRun& run, const std::function<void(EngineRun&)>& body) {
  // A run case of a calculation (the front end says so through the
  // environment) dies with it: its files are put in place unsynced.
  const auto unsynced = platform::unsyncedFolderFromEnvironment(work_folder(run));
  // The folders the run writes into are synced once, when it ends.
  const platform::FolderSyncBatch syncs;
  // The case folder given as found on disk, and the project above it: their
  // files are looked up in them alone, without listing the folders above.
  std::vector<std::filesystem::path> own;
  if (std::string folder = work_folder(run); !folder.empty()) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    own.emplace_back(folder);
    own.push_back(std::filesystem::path(folder).lexically_normal().parent_path());
  }
  const platform::FoldersOnDisk ownFolders(own);
  removeLeftovers(run);
  try {
    body(run);
  } catch (const EngineStop& s) {
    reportAndClose(run, s.message());
    return s.status();
  } catch (const fortio::Error& e) {
    const char* lead = e.kind() == fortio::Error::Kind::Write ? " Output error: " : " Input error: ";
    reportAndClose(run, lead + std::string(e.what()));
    return 1;
  } catch (const std::exception& e) {
    reportAndClose(run, std::string(" Internal error: ") + e.what());
    return 1;
  } catch (...) {
    reportAndClose(run, " Internal error: unknown exception");
    return 1;
  }
  // A normal end: what the units still hold must reach the disk.
  try {
    run.units.closeAll();
  } catch (const std::exception& e) {
    run.screen(std::string(" Output error: ") + e.what());
    return 1;
  }
  return 0;
}

}  // namespace enginelib
