// The installed data tree: the data part of the install (the build's own
// install rules) into an empty system folder gives the whole tree, a second
// install keeps what the program and the user change, and every installed
// file reads back through the program's readers without a complaint.
#include "climate/controlschedule.h"
#include "enginelib/calendar.h"
#include "enginelib/climate.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/run.h"
#include "enginelib/band_data.h"
#include "foundation/casefiles.h"
#include "foundation/casekey.h"
#include "foundation/casestore.h"
#include "foundation/constructionlibs.h"
#include "foundation/controlfiles.h"
#include "foundation/dllinput.h"
#include "foundation/elementfile.h"
#include "foundation/glazinglibs.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/shadelibrary.h"
#include "foundation/shadetypes.h"
#include "foundation/wsstate.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The shipped files. The install test walks them as relative paths and expects the same bytes at
// the same relative path below the installed root.
const fs::path kDataInstall = fs::path(CORVANE_DELIVERED_DIR);
// These files are compared with the installed Climate/ folder, apart from the delivered tree
// above.
const fs::path kClimateBuild = CORVANE_CLIMATE_DIR;

// Runs the data directory's install rules of the build into `prefix`, as
// `cmake --install` does for that directory. "" on success, else why not.
// The install's own output goes to install.log beside the prefix.
std::string installData(const fs::path& prefix) {
  // Running the script of the data directory alone leaves out the install rules of the build's
  // other directories.
  const fs::path script = fs::path(CORVANE_BINARY_DIR) / "data" / "cmake_install.cmake";
  const fs::path log = prefix.parent_path() / "install.log";
  // Anything still waiting in the stdio buffer has to go out now; flushed after the redirection,
  // it would land in install.log.
  std::fflush(stdout);
  // A second descriptor for the real standard output, needed to undo the redirection after the
  // install has run.
  const int saved = ::dup(STDOUT_FILENO);
  const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A child process inherits descriptor 1, so redirecting it here sends the install's output to
  // the log. Both descriptors must be valid, because without the saved one there would be no way
  // back.
  if (saved >= 0 && logFd >= 0) ::dup2(logFd, STDOUT_FILENO);
  const platform::LaunchResult r = platform::runAndWait(
      {CORVANE_CMAKE_COMMAND, "-DCMAKE_INSTALL_PREFIX=" + prefix.string(), "-P", script.string()});
  // Standard output is put back before the function returns, so what the test framework prints
  // next does not go to the log.
  if (saved >= 0) {
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
  }
  if (logFd >= 0) ::close(logFd);
  // A failure carries the log text with it, so the assertion that compares the result with ""
  // shows why the install failed.
  return r.succeeded() ? "" : r.describe(CORVANE_CMAKE_COMMAND) + "\n" + testenv::readRaw(log);
}

// Gives paths relative to `root`, for regular files only, so an empty folder leaves no trace in
// the list.
std::vector<fs::path> filesBelow(const fs::path& root) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root));
  // The order of a directory walk is unspecified. Sorting gives the same list on each run, and the
  // reinstall test takes its first and last entries.
  std::sort(files.begin(), files.end());
  return files;
}

// One installed tree for the whole suite (installing takes a moment).
class InstalledTree : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. HOME and the registry path must point into the
  // temporary folder before the install starts, since the install runs in this environment. An
  // install failure is only stored here, and SetUp reports it for each test.
  static void SetUpTestSuite() {
    temp_ = std::make_unique<testenv::TempDir>();
    fs::create_directories(temp_->path() / "home");
    env_ = std::make_unique<testenv::EnvGuard>();
    env_->set("HOME", (temp_->path() / "home").string());
    env_->set("CORVANE_REGISTRY", (temp_->path() / "registry.ini").string());
    installError_ = installData(root());
  }
  // The environment is restored first and the folder goes last, because the variables still name
  // paths inside that folder.
  static void TearDownTestSuite() {
    env_.reset();
    temp_.reset();
  }
  // A fatal failure in SetUp keeps the test body from running, so a failed install is reported
  // with its reason and not as a row of missing files.
  void SetUp() override { ASSERT_EQ(installError_, ""); }
  // Valid only between SetUpTestSuite and TearDownTestSuite, as it reads through `temp_`.
  static fs::path root() { return temp_->path() / "Corvane"; }

  // Static, because the tests of the suite share one tree. A test that wants to change files has
  // to work on a copy, as ReadBackNamesEachFault does.
  static inline std::unique_ptr<testenv::TempDir> temp_;
  static inline std::unique_ptr<testenv::EnvGuard> env_;
  static inline std::string installError_;
};

// ---- The whole tree, read back ---------------------------------------------

// Every file of the tree gets checked by a reader; what no rule covers is a
// complaint too, so a new file cannot slip in unread.
class Audit {
 public:
  explicit Audit(fs::path root) : root_(std::move(root)) {}

  // The canonical form lets one file reached by two different paths match in the set. Letter case
  // stays as given, so callers pass the path found on disk and not the spelling they asked for.
  void checked(const fs::path& file) { checked_.insert(fs::weakly_canonical(file)); }
  // A complaint has the form "relative/path: what". ReadBackNamesEachFault compares the beginnings
  // of these strings, so a change of the form or of a wording shows up there.
  void complain(const fs::path& file, const std::string& what) {
    problems_.push_back(fs::relative(file, root_).generic_string() + ": " + what);
  }
  void complainAll(const fs::path& file, const std::vector<std::string>& list) {
    for (const std::string& p : list) complain(file, p);
  }
  // The file under any letter case; complains when it is missing.
  std::optional<fs::path> require(const fs::path& p) {
    // The complaint about a missing file is made here, so a caller only has to skip its checks
    // when the result is empty.
    const auto found = platform::resolve(p);
    if (!found) complain(p, "missing");
    return found;
  }
  // Compares the files on disk with those marked by checked(), so it gives a true answer only
  // after the other checks have run.
  void unchecked() {
    for (const fs::path& rel : filesBelow(root_))
      if (!checked_.count(fs::weakly_canonical(root_ / rel)))
        problems_.push_back(rel.generic_string() + ": no reader checks this file (add it to install_data_test.cpp)");
  }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  fs::path root_;
  std::set<fs::path> checked_;
  std::vector<std::string> problems_;
};

// Brings the problem list of the glazing readers into the plain text form that complainAll takes.
std::vector<std::string> describe(const TORVE2::LibraryResult& r) {
  std::vector<std::string> out;
  for (const auto& p : r.problems) out.push_back("line " + std::to_string(p.line) + ": " + p.message);
  return out;
}

// Accepts digits only: "3012" passes, while "", "-12", "1.5" and " 7" do not.
bool isWhole(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Checks the header first and then walks the hourly records between its two dates. A faulty date
// or record ends the check, as what follows could no longer be dated.
void checkClimateFile(Audit& audit, const fs::path& file) {
  audit.checked(file);
  const auto text = platform::readFile(file);
  if (!text) return audit.complain(file, "unreadable");
  // The header as the site form reads it: first line holding the key.
  std::map<std::string, std::string> header;
  for (const std::string& line : platform::splitLines(*text)) {
    // The header ends at the first line that does not begin with a capital C, so the keys are not
    // searched for among the records.
    if (line.empty() || line[0] != 'C') break;
    // Keys are searched for in the folded copy but cut out of the original line, which relies on
    // folding keeping each character's position.
    const std::string low = platform::foldCase(line);
    for (const char* key : {"latitude:", "longitude:", "time meridian:", "1:st day:", "last day:"}) {
      const auto at = low.find(key);
      // The first line that holds a key wins, and later lines with the same key are passed over.
      if (at == std::string::npos || header.count(key)) continue;
      std::string rest = line.substr(at + std::string(key).size());
      // The value runs from the first character that is not a blank to the next blank: "Latitude:
      // 59.3 N" gives "59.3". With nothing but blanks after the key the search gives npos, the
      // erase clears the text, and the value counts as missing.
      rest.erase(0, rest.find_first_not_of(' '));
      header[key] = rest.substr(0, rest.find(' '));
    }
  }
  // Looking up a missing key with [] also adds it with an empty value, so the date parsing below
  // then works on an empty text.
  for (const char* key : {"latitude:", "longitude:", "time meridian:", "1:st day:", "last day:"})
    if (header[key].empty()) audit.complain(file, std::string("no header entry \"") + key + "\"");
  int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
  // All three numbers have to be read. "2021.1.1" gives 3, but "2021-1-1" stops at the first
  // hyphen and gives 1.
  if (std::sscanf(header["1:st day:"].c_str(), "%d.%d.%d", &y1, &m1, &d1) != 3 ||
      std::sscanf(header["last day:"].c_str(), "%d.%d.%d", &y2, &m2, &d2) != 3)
    return audit.complain(file, "the first or last day is not year.month.day");

  // The records as the thermal-load engine reads them: from the first day,
  // 24 a day without gaps, to the last day.
  enginelib::EngineRun run("Vak", {"vak"});
  // The same unit number has to be used to open, seek and read, since it is what ties the calls to
  // this file.
  constexpr int kUnit = 20;
  try {
    run.units.open(kUnit, file, fortio::Status::Old);
    // Zero means the date was found. The seek leaves the unit where the next read gives hour 1 of
    // the first day, which the loop below relies on.
    if (enginelib::seek_climate_date(run, kUnit, y1, m1, d1) != 0)
      return audit.complain(file, "the engine cannot find the first day " + header["1:st day:"]);
    // Consecutive day numbers carry the loop over month and year ends. Both days are included:
    // 2021.1.1 to 2021.12.31 makes 365 days and so 8760 records.
    const int first = enginelib::dayNumberOf(y1, m1, d1), last = enginelib::dayNumberOf(y2, m2, d2);
    for (int day = first; day <= last; ++day) {
      const enginelib::CalendarDate date = enginelib::dateOfDayNumber(day);
      for (int hour = 1; hour <= 24; ++hour) {
        const enginelib::ClimateHour h = enginelib::read_climate_hour(run, kUnit);
        // The expected date comes from the loop and not from the record before, so a skipped,
        // repeated or misdated hour is caught at the first place it occurs. The check stops there,
        // because one missing record would make each later one seem wrong as well.
        if (h.year != date.year || h.month != date.month || h.day != date.day || h.hour != hour)
          return audit.complain(file, "record of day " + std::to_string(day - first + 1) + " hour " +
                                          std::to_string(hour) + " is dated " + std::to_string(h.year) + "-" +
                                          std::to_string(h.month) + "-" + std::to_string(h.day) + " hour " +
                                          std::to_string(h.hour));
        // Radiation may be zero but not negative. The sky may be warmer than the outdoor air by up
        // to 0.05 degrees: with 5.0 outdoors, a sky of 5.04 passes and one of 5.1 does not.
        if (h.diffuseHorizontalWm2 < 0 || h.directNormalWm2 < 0 || h.skyTempC > h.outdoorTempC + 0.05f)
          return audit.complain(file, "impossible values on day " + std::to_string(day - first + 1) + " hour " +
                                          std::to_string(hour));
      }
    }
    // One more read must fail with an end of file. That exception is the good outcome, so it is
    // caught here and does not reach the outer handler, which would turn it into a complaint.
    try {
      enginelib::read_climate_hour(run, kUnit);
      audit.complain(file, "records after the last day " + header["last day:"]);
    } catch (const fortio::Error& e) {
      if (e.kind() != fortio::Error::Kind::EndOfFile) audit.complain(file, e.what());
    }
  } catch (const std::exception& e) {
    // Inside the day loop an end of file is a fault, unlike after the last day, so a file that
    // stops early is reported here.
    audit.complain(file, e.what());
  }
}

// What the files of one project may refer to. checkGlazing fills the glass, gas and window entries
// and checkConstructions the rest. checkCase then only reads it, so both must have run before the
// first case is checked.
struct ProjectTables {
  std::set<std::string> glassNames, gasNames;
  std::set<int> windowTypes, wallTypes, materials;
  // Curtains are referred to by row, so the rows 1 to this count are the valid references.
  int curtainCount = 0;
};

// Reads the three glazing files and checks that each window type names known glasses and gases.
// With a null `tables` the findings are not handed back, as for the templates. The readers also
// leave TORVE2's global tables filled with this folder's data, and checkProject goes on using
// them.
void checkGlazing(Audit& audit, const fs::path& folder, ProjectTables* tables) {
  const fs::path glass = folder / "Glasstp.INP", gas = folder / "Gastp.INP", windows = folder / "Wndtp.LIB";
  for (const fs::path& f : {glass, gas, windows})
    if (const auto p = audit.require(f)) audit.checked(*p);
  const auto rg = TORVE2::ReadGlassTypes(folder);
  audit.complainAll(glass, describe(rg));
  std::set<std::string> glassNames, gasNames;
  // The global tables count rows and columns from 1, and column 1 holds the name.
  for (int i = 1; i <= TORVE2::GlassCount; ++i) glassNames.insert(TORVE2::GlassTable.at(i, 1));
  const auto rs = TORVE2::ReadGasTypes(folder);
  audit.complainAll(gas, describe(rs));
  for (int i = 1; i <= TORVE2::GasCount; ++i) gasNames.insert(TORVE2::GasTable.at(i, 1));
  const auto rw = TORVE2::ReadWindowTypes(folder);
  audit.complainAll(windows, describe(rw));
  std::set<int> windowTypes;
  for (int n = 1; n <= TORVE2::kMaxWindowTypes; ++n) {
    // Window type numbers may have gaps, and a row without a name is an unused number. This is why
    // a set of numbers is kept and not a count.
    if (TORVE2::WindowTypeTable.at(n, 1).empty()) continue;
    windowTypes.insert(n);
    const int panes = vb::CInt(vb::Val(TORVE2::WindowTypeTable.at(n, 2)));
    for (int i = 1; i <= panes && i <= TORVE2::kMaxPanes; ++i) {
      // Each pane and the gap after it take four columns, starting after the name and the pane
      // count. The glass of pane i is in column 4i - 1 and the gas of gap i in column 4i + 2, so
      // pane 1 is in 3, gap 1 in 6, pane 2 in 7 and gap 2 in 10.
      const std::string& g = TORVE2::WindowTypeTable.at(n, 4 * i - 1);
      if (!glassNames.count(g)) audit.complain(windows, "window type " + std::to_string(n) + ": no glass \"" + g + "\"");
      // There is one gap fewer than there are panes: three panes have their gases in columns 6 and
      // 10.
      if (i < panes) {
        const std::string& s = TORVE2::WindowTypeTable.at(n, 4 * i + 2);
        if (!gasNames.count(s)) audit.complain(windows, "window type " + std::to_string(n) + ": no gas \"" + s + "\"");
      }
    }
  }
  if (!windowTypes.count(1)) audit.complain(windows, "no window type 1");
  if (tables) {
    tables->glassNames = glassNames;
    tables->gasNames = gasNames;
    tables->windowTypes = windowTypes;
  }
}

// Checks one wall library against the material numbers given and, when `types` is not null, adds
// the wall type numbers it finds to that set. Complaints name `wallsFile` even when a copy was
// read.
void checkWalls(Audit& audit, const fs::path& wallsFile, const std::set<int>& materials, std::set<int>* types) {
  // The reader reads <folder>/WALLS.LIB; a file of another name is read
  // through a copy under that name.
  testenv::TempDir copy;
  fs::path folder = wallsFile.parent_path();
  // The comparison ignores letter case, so only a file of a really different name, such as a
  // case's BaseWalls.Lib, takes the way through the copy. The copy's folder lives until the
  // function returns, longer than the read needs it.
  if (!platform::namesEqualNoCase(wallsFile.filename().string(), "WALLS.LIB")) {
    fs::copy_file(wallsFile, copy / "WALLS.LIB");
    folder = copy.path();
  }
  TORVE1::WallsTable table;
  int highest = 0;
  audit.complainAll(wallsFile, TORVE1::ReadWallsLib(table, highest, folder).problems);
  if (highest == 0) audit.complain(wallsFile, "no wall type");
  for (int t = 1; t <= highest; ++t) {
    // An empty name marks an unused number between used ones and is no fault.
    if (table.names[t].empty()) continue;
    // The type is recorded before its layers are judged. A wall with a bad layer is then reported
    // once, and not again as missing by each element that uses it.
    if (types) types->insert(t);
    if (table.layerCounts[t] == 0) audit.complain(wallsFile, "wall type " + std::to_string(t) + " has no layer");
    for (int k = 1; k <= table.layerCounts[t]; ++k) {
      {
        // Material numbers are stored as text. They go through the same conversion here as when
        // the set of materials was built, so numbers are compared and not spellings.
        const int material = vb::CInt(vb::Val(table.layers[t][k].material));
        if (!materials.count(material))
          audit.complain(wallsFile, "wall type " + std::to_string(t) + " layer " + std::to_string(k) +
                                        ": no material " + table.layers[t][k].material + " in OPAQUE.LIB");
        if (vb::Val(table.layers[t][k].thickness) <= 0)
          audit.complain(wallsFile, "wall type " + std::to_string(t) + " layer " + std::to_string(k) +
                                        ": thickness \"" + table.layers[t][k].thickness + "\"");
      }
    }
  }
}


// A positive `supplierNumber` ties each product to that supplier, and such a library may be empty.
// With 0, as for the master lists, products of different suppliers may stand together, but at
// least one must be there.
void checkShadeLibrary(Audit& audit, const fs::path& file, int supplierNumber) {
  audit.checked(file);
  const auto text = platform::readFile(file);
  if (!text) return audit.complain(file, "unreadable");
  int lineNo = 0, products = 0;
  for (const std::string& line : platform::splitLines(*text)) {
    // Blank lines are counted too, so the number in a complaint is the line's place in the file.
    ++lineNo;
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    Shade::ShadeType type;
    std::string problem;
    if (!Shade::ParseShadeType(line, type, &problem)) {
      audit.complain(file, "line " + std::to_string(lineNo) + ": " + problem);
      // A bad line does not end the check, so one run reports the faults of the whole file.
      continue;
    }
    ++products;
    // The product number divided by 1000, with the remainder dropped, is the supplier: product
    // 3012 gives 3, so supplier 3 has the numbers 3000 to 3999.
    if (supplierNumber > 0 && type.Id / 1000 != supplierNumber)
      audit.complain(file, "line " + std::to_string(lineNo) + ": product " + std::to_string(type.Id) +
                               " is not of supplier " + std::to_string(supplierNumber));
  }
  if (products == 0 && supplierNumber <= 0) audit.complain(file, "no product line");
}

// Checks one case folder against the project's tables. The order counts: SURFACE.INP supplies the
// elements and volume pairs that the later files are read against, and the valid wall types must
// be settled before the elements are looked at.
void checkCase(Audit& audit, const fs::path& caseFolder, const ProjectTables& project, const fs::path& projectFolder) {
  const std::string name = caseFolder.filename().string();
  std::vector<TORVE1::VolumePair> pairs;
  std::set<std::string> owned;
  // Finds a file of the case under any letter case and marks it as checked. A missing file gives
  // an empty result and no complaint, so its check is simply skipped; the files a case cannot do
  // without are asked for separately below.
  auto own = [&](const char* file) -> std::optional<fs::path> {
    const auto p = platform::resolve(caseFolder / file);
    if (p) {
      audit.checked(*p);
      owned.insert(platform::foldCase(p->filename().string()));
    }
    return p;
  };
  for (const char* required : {"SITE.INP", "SURFACE.INP", "THERMAL.INP", "WSState.dat"})
    if (!platform::resolve(caseFolder / required)) audit.complain(caseFolder / required, "missing");

  if (const auto f = own("SITE.INP")) {
    TORVE1::SiteLines lines;
    audit.complainAll(*f, TORVE1::ReadSiteInp(lines, caseFolder).problems);
    // Only the case base1 has to keep both placeholders in its climate path. Other cases may name
    // a real path there.
    if (platform::namesEqualNoCase(name, "base1") &&
        (lines[5].find("YYY") == std::string::npos || lines[5].find("ZZZ") == std::string::npos))
      audit.complain(*f, "the climate path \"" + lines[5] + "\" lacks the placeholders YYY and ZZZ");
  }
  if (const auto f = own("GENPARS.INP")) {
    TORVE1::GenParsLines lines;
    audit.complainAll(*f, TORVE1::ReadGenParsInp(lines, caseFolder).problems);
  }
  TORVE1::ElementTable elements;
  // Stays 0 without a SURFACE.INP, and then the loop over the elements does nothing.
  int count = 0;
  if (const auto f = own("SURFACE.INP")) {
    audit.complainAll(*f, TORVE1::ReadSurfaceInp(elements, count, caseFolder).problems);
    // The same file is read a second time for its volume pairs, which the ventilation and
    // connection files further down depend on.
    audit.complainAll(*f, TORVE1::ReadSurfaceVolumes(pairs, caseFolder).problems);
    if (count == 0) audit.complain(*f, "no element");
  }
  // Constructions the elements name: the case's wall library when it has
  // one (start-up makes it the project's), else the project's.
  std::set<int> wallTypes = project.wallTypes;
  if (const auto f = own("BaseWalls.Lib")) {
    // The case's library replaces the project's types and does not add to them, so an element
    // naming a type found only in the project's library gets a complaint. The materials still come
    // from the project's OPAQUE.LIB.
    wallTypes.clear();
    checkWalls(audit, *f, project.materials, &wallTypes);
  }
  for (int i = 1; i <= count; ++i) {
    if (elements.names[i].empty()) continue;
    const auto& a = elements.attributes[i];
    const std::string el = "element " + std::to_string(i) + " \"" + elements.names[i] + "\": ";
    for (int attr : {TORVE1::SurfaceAttr::MainConstruction, TORVE1::SurfaceAttr::HoleConstruction}) {
      const std::string& c = a[attr];
      // An empty text and "0" both mean that no construction is given, so only other values are
      // looked up. Windows and curtains below follow the same rule.
      if (!c.empty() && c != "0" && !wallTypes.count(vb::CInt(vb::Val(c))))
        audit.complain(caseFolder / "SURFACE.INP", el + "no wall type " + c);
    }
    for (int attr : {TORVE1::SurfaceAttr::MainWindowType, TORVE1::SurfaceAttr::HoleWindowType}) {
      const std::string& w = a[attr];
      if (!w.empty() && w != "0" && !project.windowTypes.count(vb::CInt(vb::Val(w))))
        audit.complain(caseFolder / "SURFACE.INP", el + "no window type " + w);
    }
    for (int attr : {TORVE1::SurfaceAttr::MainCurtainType, TORVE1::SurfaceAttr::HoleCurtainType}) {
      const std::string& c = a[attr];
      const int row = vb::CInt(vb::Val(c));
      // The value is a row number and not a key. With four curtains in the library "4" passes and
      // "5" does not.
      if (!c.empty() && c != "0" && (row < 1 || row > project.curtainCount))
        audit.complain(caseFolder / "SURFACE.INP", el + "no curtain on line " + c + " of MOVEINS.LIB");
    }
  }
  const std::vector<std::string> volumes = TORVE1::ListVolumes(pairs);
  if (const auto f = own("FORCEVEN.INP")) {
    std::vector<TORVE1::ForceVenRow> rows;
    // This reader gets a pair list built anew from the volumes, while ADVCONN.INP below is read
    // against the pairs taken from SURFACE.INP.
    audit.complainAll(*f, TORVE1::ReadForceVenInp(rows, TORVE1::BuildVolumePairs(volumes, true), caseFolder).problems);
  }
  if (const auto f = own("ADVCONN.INP")) {
    std::vector<TORVE1::AdvConnRow> rows;
    audit.complainAll(*f, TORVE1::ReadAdvConnInp(rows, pairs, caseFolder).problems);
  }
  if (const auto f = own("FLUIDS.INP")) {
    std::vector<TORVE1::FluidRow> rows;
    // Only the number of volumes is needed here, not which ones are joined.
    audit.complainAll(*f, TORVE1::ReadFluidsInp(rows, static_cast<int>(volumes.size()), caseFolder).problems);
  }
  if (const auto f = own("OUTPUT.INP")) {
    TORVE1::OutputHeader header;
    TORVE1::OutputTicks ticks;
    audit.complainAll(*f, TORVE1::ReadOutputInp(header, ticks, caseFolder).problems);
  }
  if (const auto f = own("MISCHED.INP")) {
    TORVE1::CurtainSchedule months;
    audit.complainAll(*f, TORVE1::ReadMischedInp(months, caseFolder).problems);
  }
  if (const auto f = own("WSState.dat")) {
    const WSState::Contents c = WSState::Read(caseFolder, WSState::KindSet::Range(1, WSState::kMaxKind));
    for (const auto& p : c.problems) audit.complain(*f, "line " + std::to_string(p.line) + ": " + p.message);
    // The window type is looked up only when its line was read, so a file without that line gets
    // one complaint about it and not two.
    if (!c.hasWindowLine) audit.complain(*f, "no window line (kind 1)");
    else if (!project.windowTypes.count(c.windowType))
      audit.complain(*f, "window type " + std::to_string(c.windowType) + " is not in Wndtp.LIB");
  }
  if (const auto f = own("THERMAL.INP")) {
    TORVE1::StoreResult read;
    const auto status = TORVE1::ReadRunStatus(caseFolder.string(), &read);
    // Without a status the reader's own message is the complaint. Otherwise there must be exactly
    // six characters, such as "XX--X-".
    if (!status) audit.complain(*f, read.message());
    else if (status->size() != 6 || status->find_first_not_of("X-") != std::string::npos)
      audit.complain(*f, "re-run status \"" + *status + "\" is not six characters X or -");
  }
  if (const auto f = own("DLLInput.dat")) {
    const DllInput::Contents c = DllInput::Read(caseFolder);
    for (const auto& p : c.problems) audit.complain(*f, "line " + std::to_string(p.line) + ": " + p.message);
  }
  // The Shade readers below take no folder, so these globals must name the case and its project
  // before the first of them is called. They keep these values after the function returns.
  TORVE1::CasePath = caseFolder.string();
  TORVE1::ProjectPath = projectFolder.string();
  if (const auto f = own("CorvaneCase.dat")) {
    for (const char* key : {"Volume", "NrofPeople", "NrofComputers", "TypeofLighting", "ExtraIntload"}) {
      std::string problem;
      Shade::ReadCaseParameter(key, "", &problem);
      if (!problem.empty()) audit.complain(*f, problem);
    }
  }
  if (const auto f = own("Blind_Control.dat")) {
    // Only an error while reading is a fault. Whether a record was found ends up in `found`, which
    // is not looked at, so a file without this record passes.
    Shade::BlindControl record{"3", "3", "", "", ""};
    bool found = false;
    std::string error;
    if (!Shade::BlindControlRecord(Shade::BlindControlRead, record, found, &error)) audit.complain(*f, error);
  }
  if (const auto f = own("SmartWStateT.dat")) {
    const auto text = platform::readFile(*f);
    const auto lines = text ? platform::splitLines(*text) : std::vector<std::string>{};
    // An unreadable file becomes an empty list and gets the same complaint. The first line may go
    // down to -2, and -2 itself passes.
    if (lines.empty() || vb::Val(lines[0]) < -2) audit.complain(*f, "not a switching threshold");
  }
  if (const auto f = own("ShadingEmbrasure")) {
    double value = 0;
    std::string error;
    if (!Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureRead, 0, value, &error)) audit.complain(*f, error);
  }
  // Read by the HVAC form of the climate subsystem, which has no reader in
  // the foundation: here it only has to be there and hold lines.
  if (const auto f = own("HVAC_Cal.Inp")) {
    const auto text = platform::readFile(*f);
    if (!text || platform::splitLines(*text).size() < 3) audit.complain(*f, "empty or unreadable");
  }
}

// The wall, material and curtain libraries of a project (required) or of
// the library folder's templates (where present).
void checkConstructions(Audit& audit, const fs::path& folder, ProjectTables& tables, bool required) {
  // Both ways give an optional path, so the checks below are the same for a project and for
  // templates. Only the project gets a complaint when the file is missing.
  auto find = [&](const char* name) {
    return required ? audit.require(folder / name) : platform::resolve(folder / name);
  };
  TORVE1::OpaqueTable opaque;
  if (const auto f = find("OPAQUE.LIB")) {
    audit.checked(*f);
    audit.complainAll(*f, TORVE1::ReadOpaqueLib(opaque, folder).problems);
    for (int i = 1; i <= TORVE1::OpaqueCount; ++i) {
      // Must be done before WALLS.LIB is read, since its layers are looked up in this set.
      tables.materials.insert(vb::CInt(vb::Val(opaque[i][0])));
      // Columns count from 0 here but from 1 in the complaint, so k = 2 is reported as value 3.
      for (int k : {2, 3, 4})
        if (vb::Val(opaque[i][k]) <= 0)
          audit.complain(*f, "material " + opaque[i][0] + ": value " + std::to_string(k + 1) + " \"" + opaque[i][k] +
                                 "\" is not positive");
    }
  }
  if (const auto f = find("WALLS.LIB")) {
    audit.checked(*f);
    checkWalls(audit, *f, tables.materials, &tables.wallTypes);
  }
  // This library and the two after it are optional even in a project. Without this one the curtain
  // count stays 0, and an element that names a curtain then gets a complaint.
  if (const auto f = platform::resolve(folder / "MOVEINS.LIB")) {
    audit.checked(*f);
    TORVE1::MoveInsTable curtains;
    audit.complainAll(*f, TORVE1::ReadMoveInsLib(curtains, folder).problems);
    // The count is a global belonging to the reader, so it is taken right after the read.
    tables.curtainCount = TORVE1::MoveInsCount;
  }
  if (const auto f = platform::resolve(folder / "GLASS.LIB")) {
    audit.checked(*f);
    TORVE1::GlassLibTable t;
    audit.complainAll(*f, TORVE1::ReadGlassLib(t, folder).problems);
  }
  if (const auto f = platform::resolve(folder / "WINDS.LIB")) {
    audit.checked(*f);
    auto t = std::make_unique<TORVE1::WindsTable>();
    audit.complainAll(*f, TORVE1::ReadWindsLib(*t, folder).problems);
  }
}

// Goes from the libraries to the cases: glazing, spectral data, constructions and shading products
// first, then each case of the list with the finished tables. The supplier table must already be
// loaded, which auditTree sees to.
void checkProject(Audit& audit, const fs::path& folder) {
  ProjectTables tables;
  checkGlazing(audit, folder, &tables);
  const int glassCount = TORVE2::GlassCount;

  // Spectral data of the data-type-4 glasses, on the solar spectrum's grid.
  {
    enginelib::EngineRun run("Vuna", {"vuna"});
    // This path serves only to derive the places of the spectral files and the solar spectrum. The
    // file it names is not opened here.
    const std::string library = (folder / "Wndw.Lib").string();
    int bands = 0;
    for (int i = 1; i <= glassCount; ++i) {
      // Column 4 holds the data type as text. Only the glasses of type 4 have a spectral file of
      // their own to look for.
      if (vb::CInt(vb::Val(TORVE2::GlassTable.at(i, 4))) != 4) continue;
      const std::string path = enginelib::spectral_glass_path(library, TORVE2::GlassTable.at(i, 1));
      const auto found = platform::resolve(path);
      if (!found) {
        audit.complain(folder / "Glasstp.INP", "no spectral file " + fs::path(path).filename().string() + " for glass \"" +
                                                   TORVE2::GlassTable.at(i, 1) + "\"");
        continue;
      }
      // Marked before it is read, so a file that fails is reported for its fault and not a second
      // time as unchecked.
      audit.checked(*found);
      try {
        // Keeps the largest band count of the glasses, as it decides how many bands are asked of
        // the solar spectrum below.
        bands = std::max(bands, enginelib::read_spectral_glass_file(run, found->string(), false).band_count);
      } catch (const std::exception& e) {
        audit.complain(*found, e.what());
      }
    }
    if (const auto spectrum = platform::resolve(enginelib::solar_spectrum_path(library))) {
      audit.checked(*spectrum);
      try {
        // Inside this block the name means the engine's glazing tables and hides the project
        // tables of the same name.
        auto tables = std::make_unique<enginelib::GlazingTables>();
        tables->library_path = library;
        // At least two bands are asked for, so the spectrum is also read in a project without a
        // readable spectral glass, where `bands` is still 0.
        enginelib::load_solar_spectrum(run, *tables, std::max(bands, 2));
      } catch (const std::exception& e) {
        audit.complain(*spectrum, e.what());
      }
    } else if (bands > 0) {
      audit.complain(folder / "SpectralData" / "SunSpectra.dat", "missing");
    }
  }

  checkConstructions(audit, folder, tables, true);

  // LoadSmartWindowState is given a glass name but no folder, so this global has to point at the
  // project first.
  TORVE1::ProjectPath = folder.string();
  if (const auto f = platform::resolve(folder / "SmartWState.dat")) {
    audit.checked(*f);
    std::vector<std::string> problems;
    bool any = false;
    for (int i = 1; i <= glassCount; ++i)
      if (vb::CInt(vb::Val(TORVE2::GlassTable.at(i, 4))) == 5) {
        any = true;
        Shade::LoadSmartWindowState(TORVE2::GlassTable.at(i, 1), &problems);
        // The call above leaves its result in this global, and a negative level means no state for
        // the glass.
        if (Shade::SmartLevel < 0)
          audit.complain(*f, "no switching state for the switchable glass \"" + TORVE2::GlassTable.at(i, 1) + "\"");
      }
    // A project without a switchable glass still has its file read once, so that the problems in
    // it are collected.
    if (!any) Shade::LoadSmartWindowState("", &problems);
    audit.complainAll(*f, problems);
  }
  if (const auto f = platform::resolve(folder / DllInput::kFileName)) {
    audit.checked(*f);
    const DllInput::Contents c = DllInput::Read(folder);
    for (const auto& p : c.problems) audit.complain(*f, "line " + std::to_string(p.line) + ": " + p.message);
  }

  // Shading products: the supplier libraries of ProgramText.Dat, the master
  // lists and the active library.
  std::set<fs::path> supplierLibraries;
  // Suppliers count from 1. Both the count and the size of the list bound the loop, so a count
  // larger than the list cannot lead past its end.
  for (int s = 1; s <= Shade::SupplierCount && s < static_cast<int>(Shade::SupplierLibraries.size()); ++s) {
    if (Shade::SupplierLibraries[s].empty()) continue;
    const auto f = platform::resolve(folder / Shade::SupplierLibraries[s]);
    if (!f) {
      if (s != Shade::SupplierIndex(Shade::kOwnLibraryName))  // the user's own library may start without a file
        audit.complain(folder / Shade::SupplierLibraries[s], "the library of supplier " + Shade::SupplierNames[s] + " is missing");
      continue;
    }
    // Remembered so that the next loop can tell the libraries of known suppliers from left-over
    // ones.
    supplierLibraries.insert(fs::weakly_canonical(*f));
    checkShadeLibrary(audit, *f, s);
  }
  // A library found here without a supplier is not marked as checked either, so the final sweep
  // names it as well.
  for (const fs::path& f : platform::listFolder(folder, "Shades_*.Lib", platform::EntryKind::Files))
    if (!supplierLibraries.count(fs::weakly_canonical(f)))
      audit.complain(f, "no supplier of ProgramText.Dat has this library");
  for (const char* master : {"Corvane.LIB", "SV_Corvane.LIB", "EN_Corvane.LIB", "CorvaneP.LIB"})
    if (const auto f = platform::resolve(folder / master)) checkShadeLibrary(audit, *f, 0);
  if (const auto f = platform::resolve(folder / Shade::kGroupLibraryName)) {
    audit.checked(*f);
    const auto text = platform::readFile(*f);
    int blocks = 0, lineNo = 0;
    // Only the lines beginning with # are judged, and the lines of the blocks between them are
    // passed over.
    for (const std::string& line : text ? platform::splitLines(*text) : std::vector<std::string>{}) {
      ++lineNo;
      if (line.empty() || line[0] != '#') continue;
      // What follows the # must be digits alone: "#3012" passes, while "# 3012" and a lone "#" do
      // not.
      if (!isWhole(line.substr(1)))
        audit.complain(*f, "line " + std::to_string(lineNo) + ": marker \"" + line + "\" is not \"#<product id>\"");
      // A malformed marker counts as a block too, so a file holding only bad markers is not also
      // reported as having none.
      ++blocks;
    }
    if (blocks == 0) audit.complain(*f, "no block \"#<product id>\"");
  }
  for (const fs::path& f : platform::listFolder(folder, "*" + std::string(Shade::kFabricClassSuffix), platform::EntryKind::Files)) {
    audit.checked(f);
    audit.complainAll(f, Shade::ReadFabricClasses(f).problems);
  }

  // Cases.
  if (const auto f = audit.require(folder / TORVE1::kCasesLibName)) {
    audit.checked(*f);
    const auto cases = TORVE1::ReadCasesLib(folder.string());
    audit.complainAll(*f, cases.problems);
    bool base = false;
    for (const TORVE1::CaseEntry& c : cases.entries) {
      // The list must spell base1 exactly so, while the folder on disk is found under any letter
      // case, for instance as Base1.
      base = base || c.name == "base1";
      const auto caseFolder = platform::resolve(folder / c.name);
      if (!caseFolder || !fs::is_directory(*caseFolder)) {
        audit.complain(*f, "case " + c.name + " has no folder");
        continue;
      }
      checkCase(audit, *caseFolder, tables, folder);
    }
    // Only the project in the folder shade has to hold a case base1; other projects may do without
    // it.
    if (platform::namesEqualNoCase(folder.filename().string(), "shade") && !base)
      audit.complain(*f, "the project shade has no case base1");
  }
}

// Reads the whole tree below `root` and returns every complaint.
std::vector<std::string> auditTree(const fs::path& rootFolder) {
  auto root = [&] { return rootFolder; };
  // The order below matters. ProgramText.Dat has to be read before the projects, because
  // checkProject takes the supplier libraries from it, and the sweep for unchecked files has to
  // come last.
  Audit audit(root());

  // Beside the program.
  if (const auto f = audit.require(root() / "NYINSTALLATION.dat")) {
    audit.checked(*f);
    const auto text = platform::readFile(*f);
    const auto lines = text ? platform::splitLines(*text) : std::vector<std::string>{};
    if (lines.empty() || vb::CInt(vb::Val(lines[0])) != 1) audit.complain(*f, "line 1 does not read 1");
  }
  if (const auto f = audit.require(root() / "Language.dat")) {
    audit.checked(*f);
    // The loader is told only a language number, so the folder must be set first. The one file has
    // to load for both languages.
    Shade::SetProgramFolder(root());
    for (int language : {1, 2})
      if (!Shade::LoadLanguageFile(language)) audit.complain(*f, Shade::LastLanguageError());
  }
  // Only the HTML pages are read here. A file of another kind in these folders is left for the
  // final sweep to report.
  for (const char* helpFolder : {"help", "help_english"})
    for (const fs::path& f : platform::listFolder(root() / helpFolder, "*.html", platform::EntryKind::Files)) {
      audit.checked(f);
      const auto text = platform::readFile(f);
      if (!text || platform::foldCase(*text).find("<html") == std::string::npos) audit.complain(f, "not an HTML page");
    }

  // The forms' pictures: PNG files with a picture size in their header.
  for (const fs::path& f : platform::listFolder(root() / "pictures", "*.png", platform::EntryKind::Files)) {
    audit.checked(f);
    const auto bytes = platform::readFile(f);
    // A PNG begins with an 8 byte signature. Then come the first chunk's 4 byte length, its name
    // IHDR at byte 12, the width at byte 16 and the height at byte 20. The size test comes first,
    // so the later reads stay inside the data.
    const bool png = bytes && bytes->size() > 24 && bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
                     bytes->compare(12, 4, "IHDR") == 0;
    // PNG stores numbers with the highest byte first: the bytes 0, 0, 1, 64 give 1 * 256 + 64 =
    // 320. May be called only when `png` is true, since it reads the bytes without a check of its
    // own.
    auto dimension = [&](std::size_t at) {
      std::uint32_t v = 0;
      for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>((*bytes)[at + i]);
      return v;
    };
    if (!png || dimension(16) == 0 || dimension(20) == 0) audit.complain(f, "not a PNG picture");
  }

  // Climate files.
  const auto climate = platform::listFolder(root() / "Climate", "*.CLI", platform::EntryKind::Files);
  if (climate.size() < 2) audit.complain(root() / "Climate", "fewer than two climate files");
  // The name is folded before the search, so Stockholm.cli and STOCKHOLM.CLI both count.
  if (std::none_of(climate.begin(), climate.end(), [](const fs::path& p) {
        return platform::foldCase(p.filename().string()).find("stockholm") != std::string::npos;
      }))
    audit.complain(root() / "Climate", "no climate file with \"stockholm\" in its name");
  for (const fs::path& f : climate) checkClimateFile(audit, f);

  // The library folder: the program texts with the supplier table and the
  // ground reflectances, and the glazing templates of new projects.
  TORVE1::LibraryPath = (root() / "ZIZOZAR").string();
  if (const auto f = audit.require(root() / "ZIZOZAR" / "ProgramText.Dat")) {
    audit.checked(*f);
    std::vector<std::string> problems;
    // Besides checking the file, this fills the supplier names and libraries that checkProject
    // walks through later.
    if (!Shade::ReadSupplierList(&problems)) audit.complain(*f, "the supplier table cannot be read");
    audit.complainAll(*f, problems);
    if (Shade::SupplierIndex(Shade::kOwnLibraryName) < 1) audit.complain(*f, "no supplier entry \"!My_sunshades\"");
    // Entry 1100 holds the number of ground types and the entries after it describe them: with 3,
    // the entries 1101 to 1103 are checked.
    const int grounds = vb::CInt(vb::Val(Shade::ProgramText(1100)));
    if (grounds < 1) audit.complain(*f, "entry 1100 gives no ground types");
    for (int i = 1; i <= grounds; ++i) {
      const std::string entry = Shade::ProgramText(1100 + i);
      // Finds the second comma. Without any comma the inner search gives npos, npos + 1 wraps
      // round to 0, and the outer search finds nothing either.
      const auto comma2 = entry.find(',', entry.find(',') + 1);
      // For "Grus,Gravel,20" this gives 20. The -1 stands for a missing value and lies outside the
      // accepted range of 0 to 100.
      const double reflectance = comma2 == std::string::npos ? -1 : vb::Val(entry.substr(comma2 + 1));
      if (comma2 == std::string::npos || reflectance < 0 || reflectance > 100)
        audit.complain(*f, "ground entry " + std::to_string(1100 + i) + " \"" + entry +
                               "\" is not \"Swedish name,English name,reflectance\"");
    }
    // The search is held to position 0, so the text must begin with the address and not merely
    // contain one.
    for (int entry : {1, 2, 9})
      if (Shade::ProgramText(entry).rfind("https://", 0) != 0)
        audit.complain(*f, "entry " + std::to_string(entry) + " is not an https address");
  }
  // The default library of control schedules: it reads without a complaint,
  // holds the built-in schedule "Default" with its set "GroupA", every
  // schedule's sets cover each month once, and the writer gives it back.
  if (const auto f = audit.require(root() / "ZIZOZAR" / "DTotControl.dat")) {
    audit.checked(*f);
    Controls::ScheduleLibrary library;
    const auto read = Controls::ReadLibraryFile(library, *f);
    audit.complainAll(*f, read.problems);
    bool builtIn = false;
    for (int s = 1; s <= library.scheduleCount; ++s) {
      const Controls::Schedule& schedule = library.schedule(s);
      // Counts for each month how many intervals hold it. Slot 0 stays unused, so that the index
      // is the month number.
      std::array<int, 13> covered{};
      for (int t = 1; t <= schedule.setCount; ++t) {
        const Controls::ScheduleSet& set = schedule.set(t);
        // Once found, the flag stays set. Both names have to match in the same schedule.
        builtIn = builtIn || (schedule.name == "Default" && set.name == "GroupA");
        for (int i = 1; i <= set.intervalCount; ++i) {
          const std::string& interval = set.intervals[static_cast<std::size_t>(i)];
          const int first = vb::CInt(vb::Val(interval.substr(0, 2)));
          // The length is tested first because substr throws when its start lies past the end of
          // the text. For "01-03" the two parts are 1 and 3, and a text of another length gets 0
          // and is refused below.
          const int last = interval.size() == 5 ? vb::CInt(vb::Val(interval.substr(3, 2))) : 0;
          // An interval cannot run over the turn of the year: "11-02" is refused, and those months
          // have to be given as 01-02 and 11-12.
          if (interval.size() != 5 || interval[2] != '-' || first < 1 || last > 12 || first > last)
            audit.complain(*f, "set " + set.name + ": \"" + interval + "\" is not a monthly interval such as 01-03");
          // The ends are held within 1 to 12, so that an interval already complained about cannot
          // write outside the array.
          for (int m = std::max(first, 1); m <= std::min(last, 12); ++m) ++covered[static_cast<std::size_t>(m)];
        }
      }
      // A gap between the sets shows as 0 and an overlap as 2 or more, and both are complaints.
      for (int m = 1; m <= 12; ++m)
        if (covered[static_cast<std::size_t>(m)] != 1)
          audit.complain(*f, "schedule " + schedule.name + " covers month " + std::to_string(m) + " " +
                                 std::to_string(covered[static_cast<std::size_t>(m)]) + " times");
    }
    if (!builtIn) audit.complain(*f, "no schedule \"Default\" with the set \"GroupA\"");
    const auto text = platform::readFile(*f);
    const auto fileLines = text ? platform::splitLines(*text) : std::vector<std::string>{};
    auto written = Controls::LibraryFileLines(library, "");
    // The date line is taken over from the file, so the comparison depends on the rest of the
    // contents only.
    if (fileLines.size() >= 4) written[3] = fileLines[3];  // the date of writing
    // Compares the whole text with its CR LF line ends, so a file with the right contents but bare
    // LF ends gets a complaint too.
    if (!text || platform::joinLinesCrlf(written) != *text)
      audit.complain(*f, "does not read back as the schedule editor writes it");
  }
  // The glazing templates are optional. Nothing refers to them here, so no tables are passed.
  if (platform::resolve(root() / "ZIZOZAR" / "Glasstp.INP")) checkGlazing(audit, root() / "ZIZOZAR", nullptr);
  {
    // A table of its own lets the template walls be checked against the template materials; it is
    // dropped afterwards and does not reach the projects.
    ProjectTables templates;
    checkConstructions(audit, root() / "ZIZOZAR", templates, false);
  }

  // Projects.
  TORVE1::LocalPath = (root() / "PROJECT").string();
  if (const auto f = audit.require(root() / "PROJECT" / TORVE1::kProjectsLibName)) {
    audit.checked(*f);
    const auto projects = TORVE1::ReadProjectsLib();
    audit.complainAll(*f, projects.problems);
    bool shade = false;
    for (const TORVE1::ProjectEntry& p : projects.entries) {
      shade = shade || p.name == "shade";
      // The folder comes from its own field of the entry, since a project's name and its folder
      // may differ.
      const auto folder = platform::resolve(root() / "PROJECT" / p.folder);
      if (!folder || !fs::is_directory(*folder)) {
        audit.complain(*f, "project " + p.name + " has no folder " + p.folder);
        continue;
      }
      checkProject(audit, *folder);
    }
    if (!shade) audit.complain(*f, "no project shade");
  }

  audit.unchecked();
  return audit.problems();
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& p : lines) all += "  " + p + "\n";
  return all;
}

TEST_F(InstalledTree, EveryFileReadsBackWithoutAComplaint) {
  const std::vector<std::string> problems = auditTree(root());
  EXPECT_TRUE(problems.empty()) << problems.size() << " complaints:\n" << joined(problems);
}

// The read-back is only worth something when it notices faults: a copy of
// the tree with one fault of each sort gets exactly those complaints.
TEST_F(InstalledTree, ReadBackNamesEachFault) {
  // The tree is shared by the suite, so the faults go into a copy that disappears with this test.
  testenv::TempDir temp;
  const fs::path copy = temp / "Corvane";
  fs::copy(root(), copy, fs::copy_options::recursive);
  // Replaces the first place where `from` occurs. A failed ASSERT leaves only this lambda and not
  // the test, which then goes on and also fails on the complaint that did not come.
  auto edit = [&](const fs::path& rel, const std::string& from, const std::string& to) {
    const auto file = platform::resolve(copy / rel);
    ASSERT_TRUE(file) << rel;
    std::string text = testenv::readRaw(*file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << rel << " holds no \"" << from << "\"";
    text.replace(at, from.size(), to);
    testenv::writeRaw(*file, text);
  };
  testenv::writeRaw(copy / "PROJECT" / "shade" / "Base1" / "stray.txt", "x\r\n");
  // The climate path becomes "/opt/Climate/ZZZ". It still holds ZZZ, which shows that one of the
  // two placeholders is not enough.
  edit("PROJECT/shade/Base1/SITE.INP", "YYY", "/opt");
  // 1 March 2021 is day 31 + 28 + 1 = 60 counted from 1 January. The loop expects hour 12 and
  // meets 13, and since it stops there, the change gives a single complaint.
  edit("Climate/Stockholm.cli", "2021  3  1 12 ", "2021  3  1 13 ");
  {
    // Loads the copy's own table in order to learn the name of the glass in pane 1 of window type
    // 1, which is in column 3. The tabs on both sides make the replacement hit a whole field and
    // not a part of a longer name.
    TORVE2::ReadWindowTypes(copy / "PROJECT" / "shade");
    edit("PROJECT/shade/Wndtp.LIB", "\t" + TORVE2::WindowTypeTable.at(1, 3) + "\t", "\tNoSuchGlass\t");
  }
  const std::vector<std::string> problems = auditTree(copy);
  // Beginnings of the complaints only, as the full texts go on after them.
  const std::vector<std::string> expected = {
      "PROJECT/shade/Base1/stray.txt: no reader checks this file",
      "PROJECT/shade/Base1/SITE.INP: the climate path \"/opt/Climate/ZZZ\" lacks the placeholders",
      "Climate/Stockholm.cli: record of day 60 hour 12 is dated 2021-3-1 hour 13",
      "PROJECT/shade/Wndtp.LIB: window type 1: no glass \"NoSuchGlass\"",
  };
  for (const std::string& e : expected)
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [&](const std::string& p) { return p.rfind(e, 0) == 0; }))
        << "missing: " << e << "\ngot:\n" << joined(problems);
  // Together with the search above this rules out extra complaints: one fault must not set off a
  // second report elsewhere.
  EXPECT_EQ(problems.size(), expected.size()) << joined(problems);
}

// ---- The install rules -----------------------------------------------------

TEST_F(InstalledTree, InstallGivesTheWholeTree) {
  for (const char* folder : {"ZIZOZAR", "VEDORA", "COMFORT", "Climate", "PROJECT", "help", "help_english", "pictures"})
    EXPECT_TRUE(fs::is_directory(root() / folder)) << folder;
  EXPECT_TRUE(fs::is_regular_file(root() / "Language.dat"));
  // The forms' pictures, without their drawings' sources.
  for (const char* picture : {"Iawning.png", "Awning.png", "Awning_PV.png", "Frame.png"})
    EXPECT_EQ(testenv::readRaw(root() / "pictures" / picture),
              testenv::readRaw(fs::path(CORVANE_SOURCE_DIR) / "data" / "pictures" / picture))
        << picture;
  // The search goes through the installed pictures and must come back empty.
  EXPECT_TRUE(platform::listFolder(root() / "pictures", "*.svg", platform::EntryKind::Files).empty());
  // A page of every help topic the program has, in both languages (a form
  // whose help button opens nothing yet has its page too).
  for (const int topic : {11999, 12000, 12001, 12003, 12004, 12005, 12006, 12100, 12110, 12111, 12112, 12113,
                          12114, 12120, 12121, 12122, 12130, 12132, 12133, 12134, 12135, 12160, 12161, 12163,
                          12164, 12165, 12166, 12167, 12168, 12169, 12170, 12171, 12172, 12175, 12176, 12177,
                          12178, 12179, 12180, 12181, 12182, 12183, 12184})
    for (const char* folder : {"help", "help_english"})
      EXPECT_TRUE(fs::is_regular_file(root() / folder / (std::to_string(topic) + ".html"))) << folder << " " << topic;
  // Every shipped file, byte for byte, at its place.
  for (const fs::path& rel : filesBelow(kDataInstall))
    EXPECT_EQ(testenv::readRaw(root() / rel), testenv::readRaw(kDataInstall / rel)) << rel;
  // The climate files come from a folder of their own in the build and are installed below
  // Climate/, so they need a loop of their own.
  for (const fs::path& rel : filesBelow(kClimateBuild))
    EXPECT_EQ(testenv::readRaw(root() / "Climate" / rel), testenv::readRaw(kClimateBuild / rel)) << rel;
  EXPECT_EQ(testenv::readRaw(root() / "NYINSTALLATION.dat"), "1\r\n");
  // HOME was an empty temporary folder when the install ran, so anything in it now would show that
  // files were written outside the prefix.
  EXPECT_TRUE(testenv::namesIn(temp_->path() / "home").empty()) << "the install wrote into HOME";
}

// A second install over a used system folder keeps what the program and the
// user changed below ZIZOZAR/ and PROJECT/ (under whatever letter case the
// program wrote), restores what is missing, creates no twin files or
// folders, and marks the installation as new again.
TEST(InstallRules, ReinstallKeepsChangedDataAndMakesNoTwins) {
  // A tree and an environment of its own, because this test changes installed files and installs
  // twice, which the shared tree of the suite must not see.
  testenv::TempDir temp;
  testenv::EnvGuard env;
  env.set("HOME", temp.path().string());
  const fs::path root = temp / "Corvane";
  ASSERT_EQ(installData(root), "");
  const fs::path shade = root / "PROJECT" / "shade";
  ASSERT_TRUE(fs::is_directory(shade)) << "no project shade installed";
  // The names are relative to the project folder, so they still fit after the folder has been
  // renamed below.
  const auto shippedFiles = filesBelow(kDataInstall / "PROJECT" / "shade");
  ASSERT_FALSE(shippedFiles.empty());

  // The user's changes: a project added to the list, the program writing a
  // library under another spelling, a folder renamed in case, a file lost.
  const std::string projects = testenv::readRaw(root / "PROJECT" / "PROJECTS.LIB") + "mine\tmine\r\n";
  // The whole expected text is kept, so the later comparison shows both that the added line
  // survived and that the shipped lines were not doubled.
  testenv::writeRaw(root / "PROJECT" / "PROJECTS.LIB", projects);
  // `shade` goes on naming the old spelling. After the second install nothing may exist there, or
  // the project would have two folders.
  fs::rename(shade, root / "PROJECT" / "Shade");
  const fs::path renamed = root / "PROJECT" / "Shade";
  const fs::path someFile = renamed / shippedFiles.front();
  // The folded name can equal the shipped one when that is already in lower case. The rename then
  // changes nothing, and the check for a twin further down is skipped.
  const fs::path respelled = someFile.parent_path() / platform::foldCase(someFile.filename().string());
  fs::rename(someFile, respelled);
  testenv::writeRaw(respelled, "changed by the user\r\n");
  // The last entry of the sorted list, so a different file from the changed one as long as the
  // project ships at least two.
  const fs::path lost = renamed / shippedFiles.back();
  fs::remove(lost);
  // A fresh install writes 1 here, so a 0 shows afterwards whether the second install left the
  // file alone or wrote it anew.
  testenv::writeRaw(root / "NYINSTALLATION.dat", "0\r\n");

  // Installs over the changed tree. The expectations below then take the changes one by one: kept,
  // not doubled, or brought back.
  ASSERT_EQ(installData(root), "");
  EXPECT_EQ(testenv::readRaw(root / "PROJECT" / "PROJECTS.LIB"), projects);
  EXPECT_FALSE(fs::exists(shade)) << "a twin project folder was made";
  EXPECT_EQ(testenv::readRaw(respelled), "changed by the user\r\n");
  if (respelled != someFile) {
    EXPECT_FALSE(fs::exists(someFile)) << "a twin of " << someFile << " was made";
  }
  // The removed file has to return with its shipped contents, and inside the renamed folder, where
  // `lost` points.
  EXPECT_EQ(testenv::readRaw(lost), testenv::readRaw(kDataInstall / "PROJECT" / "shade" / shippedFiles.back()));
  // The first run is done: a reinstall does not ask for it again.
  EXPECT_EQ(testenv::readRaw(root / "NYINSTALLATION.dat"), "0\r\n");
}

}  // namespace
