// Run services of the engines: work folder, units, ECM.Dat, banner, product
// check and the header readers of DAT1.DAT, DAT3.DAT and DAT4.DAT.
#include "enginelib/runservices.h"

#include "enginelib/checked_int.h"
#include "enginelib/window_state.h"

#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/trim.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace enginelib {

namespace {

using fortio::Error;

// Both ends belong to the range that free_unit searches, lowest number first.
constexpr int kFirstFreeUnit = 11;
constexpr int kLastFreeUnit = 99;

// Matches the two spellings ".exe" and ".EXE" anywhere in the argument, not just at its end; a
// mixed spelling such as ".Exe" does not count. work_folder relies on this to decide where the
// folder text begins.
bool holdsExeName(std::string_view argument) {
  return argument.find(".exe") != std::string_view::npos || argument.find(".EXE") != std::string_view::npos;
}

// Right-aligned in `width` columns; a longer text keeps its first `width`
// characters, as an A edit descriptor writes it.
std::string alignRight(std::string_view text, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(w - text.size(), ' ') + std::string(text);
}

std::string twoDigits(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

// The file as found on disk, for messages; the path as built when missing.
std::string shownPath(const std::string& path) {
  const auto found = platform::resolve(path);
  return found ? found->string() : path;
}

bool isRegularFile(const std::string& path) {
  const auto found = platform::resolve(path);
  // The overload taking an error code reports a failed lookup as false instead of throwing, so a
  // missing file, a directory and an unreadable path give the same answer.
  std::error_code error;
  return found && std::filesystem::is_regular_file(*found, error);
}

// Closes a unit when a reader leaves, also on an error.
class UnitCloser {
 public:
  // Create it right after a successful open: if the open throws, there is no closer and nothing to
  // close. It keeps a reference, so the units must outlive it.
  UnitCloser(fortio::Units& units, int unit) : units_(units), unit_(unit) {}
  ~UnitCloser() {
    // The destructor may run while an exception is already on its way out, and a second one
    // leaving it would end the program.
    try {
      if (units_.isConnected(unit_)) units_.close(unit_);
    } catch (const std::exception&) {
      // A unit opened for reading has nothing to lose.
    }
  }
  // A copy would close the unit at the end of its own scope while the original's reader is still
  // using it.
  UnitCloser(const UnitCloser&) = delete;
  UnitCloser& operator=(const UnitCloser&) = delete;

 private:
  fortio::Units& units_;
  int unit_;
};

// The next record of a file being read, or an input error naming the file,
// the line and what was expected there.
std::string nextRecord(EngineRun& run, int unit, const std::string& path, std::string_view what) {
  // Taken before the read, so that the message names the line that was expected.
  const long line = run.units.recordNumber(unit) + 1;
  auto record = run.units.readRecord(unit);
  if (!record)
    throw Error(Error::Kind::EndOfFile,
                path + ", line " + std::to_string(line) + ": end of file, expected " + std::string(what));
  return *record;
}

// One number of a list-directed read from a text: "70", "85.", "-1.5e1",
// "2d0". Nothing when the token is not a whole number text.
std::optional<float> listNumber(std::string token) {
  // std::from_chars accepts neither a leading plus nor a "d" exponent, so both are rewritten
  // first: "+2d0" becomes "2e0" and reads as 2.
  if (!token.empty() && token.front() == '+') token.erase(0, 1);
  for (char& c : token)
    if (c == 'd' || c == 'D') c = 'e';
  float value = 0.0f;
  const char* first = token.data();
  const char* last = token.data() + token.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // The end check refuses trailing text, as in "85%", and the finite check refuses "inf" and
  // "nan", which std::from_chars would otherwise accept.
  if (token.empty() || error != std::errc{} || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The values of a list-directed read from one record: blanks, commas and
// TABs separate them.
std::vector<std::string> listTokens(std::string_view text) {
  std::vector<std::string> tokens;
  std::string current;
  for (char c : text) {
    if (c == ' ' || c == ',' || c == '\t') {
      // A run of separators makes no empty token: "70, ,85" gives two tokens, "70" and "85".
      if (!current.empty()) tokens.push_back(std::move(current));
      // A moved-from string has unspecified content, so it is emptied before the next token is
      // collected.
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) tokens.push_back(std::move(current));
  return tokens;
}

}  // namespace

// ------------------------------------------------------------ paths

std::string work_folder(const EngineRun& run) {
  // Collection starts after the last argument naming a ".exe" program, or
  // after the program's own path (argument 0) when none does.
  std::size_t first = 1;
  // There is no early exit, so the last match wins. Argument 0 is examined too; a match there
  // gives the same start as the default, 1.
  for (std::size_t i = 0; i < run.arguments.size(); ++i)
    if (holdsExeName(run.arguments[i])) first = i + 1;

  std::string folder;
  // Joining the arguments restores a folder name that the shell split at a blank: "/data/My" and
  // "Case" become "/data/My#Case#", then "/data/My Case " and finally "/data/My Case/".
  for (std::size_t i = first; i < run.arguments.size(); ++i) {
    folder += platform::trimRightView(run.arguments[i], platform::kBlanks);
    folder += '#';
  }
  // Every "#", the separators added above and those typed, is a blank.
  for (char& c : folder)
    if (c == '#') c = ' ';
  // Trimming has to follow the replacement, since the last separator has just become a trailing
  // blank. An empty result stays empty and gets no slash; callers take that as having no work
  // folder.
  folder.resize(platform::trimRightView(folder, platform::kBlanks).size());
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Without a work folder the result is the bare file name, which is relative to the current folder.
std::string work_file_path(const EngineRun& run, std::string_view fileName) {
  return work_folder(run) + std::string(platform::trimRightView(fileName, platform::kBlanks));
}

// Applies only with flag 1 and exactly one argument after the program path. That argument is used
// as a plain prefix: no slash is added, so "/data/case/" puts the file inside the folder, while
// "/data/case" would run into the file name.
std::optional<std::string> single_arg_file_path(const EngineRun& run, std::string_view fileName, int flag) {
  if (flag != 1 || run.arguments.size() != 2) return std::nullopt;
  return run.arguments[1] + std::string(platform::trimRightView(fileName, platform::kBlanks));
}

// Flag 1 selects the work folder itself; any other value selects the folder above it.
std::string case_file_path(const EngineRun& run, std::string_view fileName, int flag) {
  if (flag == 1) return work_file_path(run, fileName);
  return project_file_path(work_folder(run), fileName);
}

std::string project_file_path(std::string_view caseFolder, std::string_view fileName) {
  const std::string name(platform::trimRightView(fileName, platform::kBlanks));
  const std::string folder(caseFolder);
  // Without a work folder the case is the current folder.
  if (folder.empty()) return "../" + name;
  if (folder == "/") return folder + name;
  // The search starts before the closing slash that work_folder adds, so it finds the slash in
  // front of the last component: "/p/proj/case/" is cut after "/p/proj/", and "/case/" gives "/".
  const auto cut = folder.rfind('/', folder.size() - 2);
  // A one-component relative folder ("case/") lies in the current folder.
  if (cut == std::string::npos) return name;
  return folder.substr(0, cut + 1) + name;
}

// ------------------------------------------------------------ units

bool free_unit(const EngineRun& run, int& unit) {
  // The number found is not reserved: a second call before the unit is opened returns the same
  // one. When the range is used up, `unit` keeps its old value and the result is false.
  for (int candidate = kFirstFreeUnit; candidate <= kLastFreeUnit; ++candidate) {
    if (!run.units.isConnected(candidate)) {
      unit = candidate;
      return true;
    }
  }
  return false;
}

int surf_free_unit(EngineRun& run) {
  int unit = 0;
  // The line feeds around the text make reportAndClose write a blank record before and after the
  // message.
  if (!free_unit(run, unit)) stop("\n Error in read_surfdata:Can't find free unit\n");
  return unit;
}

// ------------------------------------------------------------ banner

void program_banner(EngineRun& run, std::string_view programName, std::string_view version,
                    std::string_view title) {
  const std::string indent(36, ' ');
  // corvane_check sets product_mode, so it has to run before the banner for its result to show
  // here.
  if (run.product_mode)
    run.listing(std::string(48, ' ') + "C O R V A N E " + fortio::formatA(version, 7));
  else
    run.listing(std::string(46, ' ') + "T O R V E - N V X");
  run.listing(std::string(40, ' ') + std::string(kBannerInstitution));
  run.listing(std::string(39, ' ') + std::string(kBannerDepartment));
  for (int i = 0; i < 3; ++i) run.listing("");
  run.listing(indent + "    Module  " + std::string(platform::trimRightView(programName, platform::kBlanks)));
  run.listing(indent + "    Title   " + fortio::formatA(title, 10));
  // The clock is read once, so date and time belong to the same moment. Without a clock the zeroed
  // structure prints as 1900-01-00, 00:00:00.
  const std::tm now = run.localClock ? run.localClock() : std::tm{};
  run.listing(indent + "    Date    " + fortio::formatI(now.tm_year + 1900, 4) + "-" + twoDigits(now.tm_mon + 1) +
              "-" + twoDigits(now.tm_mday));
  run.listing(indent + "    Time    " + twoDigits(now.tm_hour) + ":" + twoDigits(now.tm_min) + ":" +
              twoDigits(now.tm_sec));
  run.listing(" " + std::string(100, '_'));
  run.listing("");
}

// ------------------------------------------------------------ ECM.Dat

namespace {

// The layout is the one run_status reads back: two columns of code, one blank, ten columns of
// name. A code of -1 just fills its field, and a name longer than ten characters loses its end.
std::string statusRecord(std::string_view ownName, int code) {
  return fortio::formatI(code, 2) + " " + alignRight(platform::trimRightView(ownName, platform::kBlanks), 10) + "\r\n";
}

}  // namespace

// Swaps the status record: the previous one is read first, then overwritten with this program's
// name and code, and the previous one is returned. With no file yet, the result is code -1 and
// name "Start", so startEngine answers false.
RunStatusRecord run_status(EngineRun& run, std::string_view ownName, int newCode) {
  const std::string path = work_file_path(run, "ECM.Dat");

  RunStatusRecord old{-1, "Start"};
  if (platform::resolve(path)) {
    const auto content = platform::readFile(path);
    const auto lines = content ? platform::splitLines(*content) : std::vector<std::string>{};
    const std::string line = lines.empty() ? std::string{} : lines.front();
    // An empty or garbled record counts as "not 0": the engine refuses to run.
    old.name = line.size() > 3 ? line.substr(3, 10) : std::string{};
    if (!line.empty()) {
      try {
        fortio::FieldReader fields(line);
        const int code = fields.readInt(2);
        fields.skip(1);
        old = {code, fields.readText(10)};
      } catch (const Error&) {
        old.code = -1;
      }
    }
  }

  std::string error;
  if (!platform::writeFileAtomic(path, statusRecord(ownName, newCode), &error)) stop(" Error in run_status: " + error);
  return old;
}

// The -1 is written before any work, so a run that dies midway leaves it standing until
// finishEngine writes 0. It is also written when the answer is false, so a program that refuses to
// run makes the next one refuse as well.
bool startEngine(EngineRun& run) { return run_status(run, run.programName, -1).code == 0; }

void finishEngine(EngineRun& run) {
  // The record goes out with the units still open, after them and only once
  // they are all written: a code 0 never stands beside a file that failed.
  std::string error;
  run.units.closeAllThen(work_file_path(run, "ECM.Dat"), statusRecord(run.programName, 0), error);
  if (!error.empty()) stop(" Error in run_status: " + error);
}

// ------------------------------------------------------------ DAT1.DAT check

void corvane_check(EngineRun& run, std::string_view folder) {
  int unit = 0;
  if (!free_unit(run, unit)) stop(" Error in corvane_check: Can't find free unit");

  std::string path(platform::trimRightView(folder, platform::kBlanks));
  if (!path.empty() && path.back() != '/') path += '/';
  path += "dat1.dat";

  if (!isRegularFile(path)) stop(" Error: corvane_check can't find " + path);
  // Dereferenced below without a test, because isRegularFile has just resolved the same path.
  const auto found = platform::resolve(path);
  // A unit may have been opened under the path as built or as found on disk, so both spellings are
  // looked up.
  if (run.units.unitOf(path) || run.units.unitOf(*found)) stop(" Error: dat1.dat opened at call of corvane_check");

  run.units.open(unit, *found, fortio::Status::Old);
  UnitCloser closer(run.units, unit);
  const std::string shown = found->string();
  nextRecord(run, unit, shown, "the title line");
  std::string line2 = nextRecord(run, unit, shown, "the count line");
  if (line2.size() > 128) line2.resize(128);

  // Index 14 is column 15. A line of 14 characters or fewer has no such part and counts as blank.
  const std::string product = line2.size() > 14 ? line2.substr(14) : std::string{};
  if (platform::trimRightView(product, platform::kBlanks).empty()) return;

  const auto tokens = listTokens(product);
  std::optional<float> absorptancePct, emittancePct;
  // Tokens after the second are ignored; with fewer than two, both values stay unset and the error
  // below is raised.
  if (tokens.size() >= 2) {
    absorptancePct = listNumber(tokens[0]);
    emittancePct = listNumber(tokens[1]);
  }
  if (!absorptancePct || !emittancePct)
    throw Error(Error::Kind::BadValue, shown + ", line 2, columns 15-128: \"" + std::string(platform::trimRightView(product.substr(product.find_first_not_of(' ')), platform::kBlanks)) +
                                           "\" does not hold two numbers (outer-layer absorptance and emittance, %)");
  const std::string at = shown + ", line 2, columns 15-128: ";
  real_in_range(*absorptancePct, 0.0, 100.0, at + "outer-layer absorptance (%)");
  real_in_range(*emittancePct, 0.0, 100.0, at + "outer-layer emittance (%)");
  // Set after both range checks. The division turns percent into a fraction, so 85 is stored as
  // 0.85.
  run.product_mode = true;
  run.outer_layer_absorptance = *absorptancePct / 100.0f;
  run.outer_layer_emittance = *emittancePct / 100.0f;
  stop_without_shading_library(run);
}

// ------------------------------------------------------------ header readers

std::optional<SiteHeader> read_dat3_site(EngineRun& run, int unit) {
  // A missing DAT3.DAT is a normal case and gives no header, while a file that is present but ends
  // early raises an input error.
  const std::string path = work_file_path(run, "DAT3.DAT");
  if (!isRegularFile(path)) return std::nullopt;

  SiteHeader site;
  {
    // The inner block closes the unit before the listing is written. The file holds the rotation
    // ahead of the latitude, the reverse of the order they are printed in.
    run.units.open(unit, path, fortio::Status::Old);
    UnitCloser closer(run.units, unit);
    nextRecord(run, unit, shownPath(path), "the headline");
    {
      auto list = run.units.list(unit);
      site.rotationDeg = list.readReal();
    }
    {
      auto list = run.units.list(unit);
      site.latitudeDeg = list.readReal();
    }
  }

  run.listing("");
  run.listing("     Latitude : " + fortio::formatF(site.latitudeDeg, 7, 2) + " deg");
  run.listing("");
  run.listing("     Rotation about x-axis : " + fortio::formatF(site.rotationDeg, 7, 2) + " deg");
  return site;
}

// Returns the number of the first volume, from 1 to 20, whose comfort flag is at least 1, or -2
// when none is set. Flags beginning "001" give 3. The records before the flags are read in file
// order merely to reach them.
int read_dat4_header(EngineRun& run, int unit) {
  const std::string path = work_file_path(run, "DAT4.DAT");
  run.units.open(unit, path, fortio::Status::Old);
  UnitCloser closer(run.units, unit);
  const std::string shown = shownPath(path);

  {
    auto list = run.units.list(unit);
    list.readReal();  // the solution type
  }
  for (int i = 0; i < 6; ++i) nextRecord(run, unit, shown, "the lines before the volume-output line");
  int outputLines = 0;
  {
    auto list = run.units.list(unit);
    list.readInt();
    outputLines = list.readInt();
  }
  // The sign of the count does not change how many lines follow: both 3 and -3 skip three records.
  for (int i = 0; i < std::abs(outputLines); ++i) {
    auto list = run.units.list(unit);
    list.readInt();
  }

  // Noted before the read, so that an error in the flags can name their line.
  const long line = run.units.recordNumber(unit) + 1;
  const std::string flags = nextRecord(run, unit, shown, "the comfort-volume line");
  try {
    fortio::FieldReader fields(flags);
    for (int volume = 1; volume <= 20; ++volume)
      if (fields.readInt(1) >= 1) return volume;
  } catch (const Error& e) {
    // The kind is passed on unchanged because runEngine chooses between its input and output
    // wording by it.
    throw Error(e.kind(), shown + ", line " + std::to_string(line) + " (comfort-volume flags): " + e.what());
  }
  return -2;
}

// Every standard exception, from a missing file to a malformed number, is answered with false, so
// the caller cannot tell a failed read from a flag that is zero or negative.
bool read_dat4_without_sun(EngineRun& run, int unit) {
  try {
    run.units.open(unit, work_file_path(run, "dat4.dat"), fortio::Status::Old);
    UnitCloser closer(run.units, unit);
    auto list = run.units.list(unit);
    list.readReal();  // the solution type
    return to_int(list.readReal(), "the no-sun flag") > 0;
  } catch (const std::exception&) {
    return false;
  }
}

// Unlike dat1_plane_of_wall, this lets a missing file or an empty one raise an error.
std::string read_dat1_title(EngineRun& run, int unit) {
  const std::string path = work_file_path(run, "DAT1.DAT");
  run.units.open(unit, path, fortio::Status::Old);
  UnitCloser closer(run.units, unit);
  return fortio::formatA(nextRecord(run, unit, shownPath(path), "the title line"), 80);
}

// Walls are numbered in file order: each plane counts as one, and a plane of shape 3 adds a second
// for its window. If only plane 2 of three has shape 3, walls 1 to 4 are plane 1, plane 2, the
// window of plane 2 and plane 3. The scan must consume exactly the records each plane owns, or the
// following planes are read from the wrong lines.
std::optional<Dat1Plane> dat1_plane_of_wall(EngineRun& run, int unit, int wall) {
  const std::string path = work_file_path(run, "DAT1.DAT");
  auto& units = run.units;
  try {
    units.open(unit, path, fortio::Status::Old);
  } catch (const fortio::Error&) {
    return std::nullopt;
  }
  UnitCloser closer(units, unit);
  try {
    units.readFields(unit);  // the title
    auto counts = units.readFields(unit);
    const float volumes = counts.readReal(7, 2);
    const float planes = counts.readReal(7, 2);
    // Written as a negated range so that a NaN is refused too, and placed before the conversions
    // to int. It also bounds the loops below.
    if (!(volumes >= 1.0f && volumes <= 1000.0f && planes >= 1.0f && planes <= 1000.0f)) return std::nullopt;
    const int volumeCount = static_cast<int>(volumes);
    // Passes one record per volume and one per pair of volumes: 3 volumes give 3 + 3 = 6 records.
    for (int k = 0; k < volumeCount + volumeCount * (volumeCount - 1) / 2; ++k) units.readFields(unit);
    // A construction group's further records: the window type and the two
    // emissivities, each by its type code.
    const auto furtherRecords = [&](float typeCode) {
      // Code 0 has no further record, 6 has the integer record alone, 2 to 4 have both, and other
      // codes such as 1 or 5 have just the pair of reals. The integer record comes first in the
      // file.
      if ((typeCode >= 2.0f && typeCode <= 4.0f) || typeCode == 6.0f) units.list(unit).readInt();
      if (typeCode != 0.0f && typeCode != 6.0f) {
        auto list = units.list(unit);
        list.readReal();
        list.readReal();
      }
    };
    int walls = 0;
    for (int k = 1; k <= static_cast<int>(planes); ++k) {
      Dat1Plane p;
      p.plane = k;
      p.file = units.fileOf(unit).string();
      auto record = units.readFields(unit);
      // Taken before the dimensions record is read, so it is the line holding the plane's name.
      p.line = units.recordNumber(unit);
      p.name = std::string(platform::trimRightView(record.readText(10), platform::kBlanks));
      const float shape = record.readReal(10, 2);
      p.zenithDeg = record.readReal(10, 2);
      p.azimuthDeg = record.readReal(10, 2);
      // These three values are read just to reach the two volume fields.
      for (int c = 0; c < 3; ++c) record.readReal(10, 2);
      p.oddVolume = record.readReal(5, 2);
      p.evenVolume = record.readReal(5, 2);
      auto dimensions = units.readFields(unit);
      for (int d = 0; d < 6; ++d) dimensions.readReal(7, 2);
      // The further records are consumed before the wall is compared, so a damaged one gives no
      // result even for the wall asked for.
      furtherRecords(dimensions.readReal(5, 2));
      if (++walls == wall) return p;
      // The fraction is dropped, so any shape from 3 up to but not including 4 has a window.
      if (std::trunc(shape) == 3.0f) {
        furtherRecords(units.readFields(unit).readReal(5, 2));
        if (++walls == wall) {
          // The other fields still describe the plane around the window, including its name, line
          // and angles.
          p.window = true;
          return p;
        }
      }
    }
  } catch (const fortio::Error&) {
    // The file no longer reads as VASP read it.
  }
  // Reached after a read error, and also when `wall` is below 1 or larger than the number of walls
  // in the file.
  return std::nullopt;
}

}  // namespace enginelib
