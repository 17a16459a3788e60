// Readers and writers of the small input files of a case.
//
// Besides its element file (foundation/elementfile.h), a case folder
// (TORVE1::CasePath) holds:
//   SITE.INP      14 lines, one value each: latitude, longitude, time
//                 meridian, rotation, climate file, first year, month, day,
//                 last year, month, day, no-sun flag, fixed-temperature flag,
//                 fixed outdoor temperature ("-1000" when none)
//   GENPARS.INP   7 lines: IR radiation "Y"/"N", ground reflectivity %, soil
//                 resistance, exterior film coefficient, interior film
//                 coefficient ("-1" calculated), loops of the first day,
//                 interior coefficients calculated "Y"/"N"
//   FORCEVEN.INP  "<from volume>\t<to volume>\t<flow l/s>" per volume pair
//   ADVCONN.INP   "<a> - <b>\t<distance m>\t<area m2>" per connection
//   FLUIDS.INP    "<volume>\t<fluid>" per volume: 1 air, 2 water, 3 rock
//   OUTPUT.INP    output type "0"/"1"/"2"; two lines " 0 " or "-1 " (hourly
//                 volume results, hourly surface temperatures); then per
//                 volume "<volume>\t" and seven ticks "-1"/"0", each
//                 followed by a TAB
//   MISCHED.INP   12 lines "<month>\t<type>\t<24 flags>": type 0 curtain on
//                 at night, 1 by day, 2 by the flags ("1" = on in that hour)
// All CR LF lines, one TAB between fields, numbers with a point; no header.
//
// Readers take lines trimmed of blanks (TABs kept) and values as texts, as
// the forms wrote them; they do not check values. A missing file is normal
// (the form was not confirmed yet): each reader then gives its defaults and
// no problem. A file that breaks its format (too few lines, a line without
// its TABs, a volume outside 1..8, more lines than the table holds) is read
// as far as it goes and reported in FileReadResult::problems with file and
// line. Readers never change the file. Writers replace the whole file
// through a temporary file and return false with a message (old file kept)
// when a value would break the format or the file cannot be written.
// Marking the engines to run again is the calling form's step.
//
// Fixed tables are indexed from 1 as the files count (slot 0 unused);
// running lists (pairs, connections, fluids) are vectors from 0.
#pragma once

#include "foundation/elementfile.h"
#include "foundation/filereadresult.h"
#include "foundation/settings.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace TORVE1 {

inline constexpr int kSiteLines = 14;
inline constexpr int kGenParsLines = 7;
inline constexpr int kOutputHeaderLines = 3;
inline constexpr int kOutputTicks = 7;
inline constexpr int kScheduleMonths = 12;
inline constexpr int kScheduleHours = 24;

// SITE.INP --------------------------------------------------------------

using SiteLines = std::array<std::string, kSiteLines + 1>;  // lines[1..14]

// Reads the 14 lines; with no file the lines are left as they were. A short
// file sets the lines it has and leaves the others. Problems name the
// numbers outside their ranges (lines 1 to 4 and 6 to 11) and the run
// options VAK would not take (SiteOptionProblems).
FileReadResult ReadSiteInp(SiteLines& lines, const std::filesystem::path& caseFolder = CasePath);

// Lines 12 to 14 of SITE.INP are the run options DAT4.DAT's first line
// carries to VAK, each in at most kSiteOptionChars characters: the no-sun
// switch and the fixed-outdoor-temperature switch, each 0 or 1, and the
// fixed outdoor temperature, a number from kOutdoorTemperature (degrees C)
// or kNoOutdoorTemperature while the fixed temperature is off.
inline constexpr std::size_t kSiteOptionChars = 7;
inline constexpr double kNoOutdoorTemperature = -1000;
struct SiteLineProblem {
  int line;             // 12, 13 or 14
  std::string message;  // "no-sun switch \"2\" is not 0 or 1"
  // "<file> line <n>: <message>"
  std::string at(const std::string& file) const;
};
// What is wrong with lines 12 to 14 (none when VAK takes them as they are).
std::vector<SiteLineProblem> SiteOptionProblems(const SiteLines& lines);

// Writes lines 1..14, each trimmed. Refuses a line break inside a line.
bool WriteSiteInp(const SiteLines& lines, const std::filesystem::path& caseFolder = CasePath,
                  std::string* error = nullptr);

// GENPARS.INP -----------------------------------------------------------

using GenParsLines = std::array<std::string, kGenParsLines + 1>;  // lines[1..7]

// The texts of the general-parameter form's boxes; the members start with
// the defaults its load step puts in them.
struct GenParsBoxTexts {
  std::string reflect = "20";   // ground reflectivity, %
  std::string rSoil = "1.87";   // soil resistance, m2,K/W
  std::string exter = "15.0";   // exterior convective film coefficient, W/m2,K
  std::string inter = "-1";     // interior convective film coefficient, W/m2,K
  std::string loops = "20";     // times the first day is looped
};

// Set by the general-parameter form: gives its current box texts (loading
// the form when it is not loaded). While unset, a case without GENPARS.INP
// reads the form's defaults.
inline std::function<GenParsBoxTexts()> GenParsFormBoxes;

// Reads the 7 lines. With no file: "Y", the form's reflectivity, soil,
// exterior, interior and loops texts, "Y"; by default
// "Y", "20", "1.87", "15.0", "-1", "20", "Y". A short file sets the lines it
// has and gives the no-file values for the others.
FileReadResult ReadGenParsInp(GenParsLines& lines, const std::filesystem::path& caseFolder = CasePath);

// Writes lines 1..7, each trimmed. Refuses a line break inside a line.
bool WriteGenParsInp(const GenParsLines& lines, const std::filesystem::path& caseFolder = CasePath,
                     std::string* error = nullptr);

// FORCEVEN.INP ----------------------------------------------------------

struct ForceVenRow {
  std::string from;  // volume number, "0" outdoor
  std::string to;
  std::string flow;  // l/s from `from` to `to`
};

// One row (flow "0") per entry of pairList (from BuildVolumePairs with
// outdoor; entries naming "-1" are left out), then the flow of each file
// line put into the first row with the same from and to. Lines for pairs
// the volumes no longer have are dropped without a problem.
FileReadResult ReadForceVenInp(std::vector<ForceVenRow>& rows, const std::vector<std::string>& pairList,
                               const std::filesystem::path& caseFolder = CasePath);

// One line per row, texts trimmed. Refuses a TAB or line break in a field.
bool WriteForceVenInp(const std::vector<ForceVenRow>& rows,
                      const std::filesystem::path& caseFolder = CasePath, std::string* error = nullptr);

// ADVCONN.INP -----------------------------------------------------------

struct AdvConnRow {
  std::string label;     // "1 - 2": the smaller volume (as text) first
  std::string distance;  // m
  std::string area;      // m2
};

// One row (distance and area "0") per distinct pair of volumes that an
// element separates (elementPairs from ReadSurfaceVolumes; sides that are
// outdoor or ground give none), in element order, then distance and area
// from the file lines whose label names the same two volumes.
FileReadResult ReadAdvConnInp(std::vector<AdvConnRow>& rows, const std::vector<VolumePair>& elementPairs,
                              const std::filesystem::path& caseFolder = CasePath);

// One line per row, texts trimmed. Refuses a TAB or line break in a field.
bool WriteAdvConnInp(const std::vector<AdvConnRow>& rows,
                     const std::filesystem::path& caseFolder = CasePath, std::string* error = nullptr);

// FLUIDS.INP ------------------------------------------------------------

struct FluidRow {
  std::string volume;  // as text
  std::string fluid;   // "1" air, "2" water, "3" rock
};

// rows[v - 1] for volumes v = 1..volumeCount, air ("1") unless the file
// names the volume. File lines of volumes above volumeCount are ignored
// (lines naming a volume outside 1..8 are also reported).
FileReadResult ReadFluidsInp(std::vector<FluidRow>& rows, int volumeCount,
                             const std::filesystem::path& caseFolder = CasePath);

// One line per row, texts trimmed. Refuses a TAB or line break in a field.
bool WriteFluidsInp(const std::vector<FluidRow>& rows, const std::filesystem::path& caseFolder = CasePath,
                    std::string* error = nullptr);

// OUTPUT.INP ------------------------------------------------------------

// header[1] output type, [2] hourly volume results, [3] hourly surface
// temperatures, as the file holds them (trimmed: "0", "-1").
using OutputHeader = std::array<std::string, kOutputHeaderLines + 1>;
// ticks[volume 1..8][k 1..7], "-1" ticked, "0" not; k as OutputTick.
using OutputTicks = std::array<std::array<std::string, kOutputTicks + 1>, kMaxVolumes + 1>;

enum OutputTick : int {
  TickTemperature = 1,
  TickHeating,
  TickCooling,
  TickSolarOutside,
  TickSolarInside,
  TickSolarAbsorbed,
  TickComfort,
};

// Reads the header lines and the tick lines of the volumes the file names.
// With no file nothing is set. Tick k is the text between the k-th and the
// (k+1)-th TAB, so a line without its last TAB loses the comfort tick.
FileReadResult ReadOutputInp(OutputHeader& header, OutputTicks& ticks,
                             const std::filesystem::path& caseFolder = CasePath);

// What the output form writes.
struct OutputChoice {
  int outputType = 0;                // 0 monthly summary, 1 hourly one day per month, 2 hourly each day
  bool hourlyVolumeResults = false;  // Vol_load.txt
  bool hourlySurfaceTemperatures = false;  // Surf_tmp.TXT
  // volumes[v - 1][k - 1] for volumes 1..N and ticks k as OutputTick
  std::vector<std::array<bool, kOutputTicks>> volumes;
};

// Writes OUTPUT.INP. Refuses an output type outside 0..2, more than 8
// volumes and more than one comfort volume (the output form asks the user
// first).
bool WriteOutputInp(const OutputChoice& choice, const std::filesystem::path& caseFolder = CasePath,
                    std::string* error = nullptr);

// MISCHED.INP -----------------------------------------------------------

struct MonthCurtain {
  std::string type = "0";                            // "0" night, "1" day, "2" by the flags
  std::string flags = std::string(kScheduleHours, '0');  // character h-1 is hour h
};

using CurtainSchedule = std::array<MonthCurtain, kScheduleMonths + 1>;  // months[1..12]

// Sets every month to type "0" and 24 zeros, then fills months 1, 2, ... from
// the non-empty lines in order (the month number on the line is not read).
FileReadResult ReadMischedInp(CurtainSchedule& months, const std::filesystem::path& caseFolder = CasePath);

// Writes 12 lines "<m>\t<type>\t<flags>". Refuses a TAB or line break in a
// type or flags text.
bool WriteMischedInp(const CurtainSchedule& months, const std::filesystem::path& caseFolder = CasePath,
                     std::string* error = nullptr);

}  // namespace TORVE1
