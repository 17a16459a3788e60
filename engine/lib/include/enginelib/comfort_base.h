// The comfort base file Kmfrtbas.DAT and the comfort geometry file
// Comfort.GGG of a case.
//
// The engines leave what the comfort programs need of the comfort volume
// (the room volume chosen in DAT4.DAT) in Kmfrtbas.DAT, one section per
// engine in chain order, each between a start and an end marker line:
//   C***VASP-S .. C***VASP-E   geometry: per side, "n side surface volume nc"
//                              then 3*nc corner coordinates, F7.2, nine a line
//   C***VEZ-S  .. C***VEZ-E    geometric factors: E; ns; ns lines
//                              "n side surface area"
//   C***VUNA-S .. C***VUNA-E   insolation: E; rotation; the period
//                              "y m d y m d"; per quarter-month interval of
//                              the period a day block (a day line, then per
//                              hour "h 0 s1 s2 s3" and side records
//                              (I4,I2,I4,I4,3F10.3): hour, 1, -, side, -, -,
//                              value)
//   C***VAK1-S .. C***VAK1-E   thermal, fixed: E; ns lines
//                              "n surface side type volume other r1 r2"
//   C***VAK2-S .. C***VAK2-E   thermal, hourly: per day and hour
//                              (I3,I3,F10.3,I3,ns F8.3): hour, E, irradiance,
//                              ns, side values
// Every section but VAK2 has the comfort volume on the line after its start
// marker. A marker line is recognised by its first 10 characters alone.
//
// Each engine seeks the end marker of the section before its own and writes
// its section from there; the write ends the file after its last record, so
// whatever followed is replaced.
#pragma once

#include "enginelib/run.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace enginelib {

namespace kmfrtbas {
inline constexpr std::string_view kFileName = "Kmfrtbas.DAT";
inline constexpr std::string_view kVaspStart = "C***VASP-S";
inline constexpr std::string_view kVaspEnd = "C***VASP-E";
inline constexpr std::string_view kVezStart = "C***VEZ-S";
inline constexpr std::string_view kVezEnd = "C***VEZ-E";
inline constexpr std::string_view kVunaStart = "C***VUNA-S";
inline constexpr std::string_view kVunaEnd = "C***VUNA-E";
inline constexpr std::string_view kVak1Start = "C***VAK1-S";
inline constexpr std::string_view kVak1End = "C***VAK1-E";
inline constexpr std::string_view kVak2Start = "C***VAK2-S";
inline constexpr std::string_view kVak2End = "C***VAK2-E";
inline constexpr int kMarkerWidth = 10;
}  // namespace kmfrtbas

inline constexpr std::string_view kComfortGeometryFileName = "Comfort.GGG";
inline constexpr std::string_view kSurfaceTemperatureFileName = "Surf_Tmp.TXT";
inline constexpr int kSurfTmpHeaderLines = 22;

// Capacities of the comfort geometry.
inline constexpr int kComfortMaxSides = 27;
inline constexpr int kComfortMaxCorners = 10;
inline constexpr int kComfortMaxMonths = 12;

// Whether a line is the marker line: its first 10 characters, blank-padded,
// equal the marker blank-padded to 10.
bool kmfrtbas_marker_matches(std::string_view line, std::string_view marker);

// Opens Kmfrtbas.DAT of the work folder on `unit`, reads up to and including
// the marker line, then `skipLines` further lines; the next read or write
// on the unit continues there. The file is opened "unknown": a missing file
// is not created by reading (only a write makes it). A missing marker or too
// few lines is an input error naming the file.
void seek_kmfrtbas_section(EngineRun& run, int unit, std::string_view marker, int skipLines);

// Outcome of build_comfort_ggg.
enum ComfortGggStatus : int {
  kComfortGggWritten = 0,
  kComfortGggNothingToDo = 1,     // no comfort volume (an old Comfort.GGG is deleted), or
                                  // Surf_Tmp.TXT or Kmfrtbas.DAT missing
  kComfortGggVak1LineNumber = 2,  // a VAK1 line's number differs from its position
  kComfortGggVezLineNumber = 3,   // a geometric-factor line's number differs from its position
  kComfortGggVak2Hour = 4,        // a VAK2 record has another hour than expected
  kComfortGggSurfTmpHour = 5,     // the Surf_Tmp.TXT record of the comfort volume has another hour
};

// Builds Comfort.GGG in the work folder from DAT4.DAT (the comfort volume),
// DAT1.DAT (the title), the sections of Kmfrtbas.DAT (all three read on
// `baseUnit`, one after the other) and Surf_Tmp.TXT (on `surfUnit`).
// Comfort.GGG is written on `gggUnit` only when it is complete: after any
// status but 0, or an input error, an existing Comfort.GGG is left as it
// was (except for status 1 without a comfort volume, which deletes it).
// `problem`, when given, receives a message for statuses 1 to 5. Every unit
// used is closed again.
//
// Comfort.GGG: the title (80 columns); E (I10), rotation (F10.2), ns (I10);
// per side "other-volume type" (2I10), r2 r1 (2F10.2), nc (I10) and the
// corners (9F7.2 a line); the number of days, free format; per day and hour
// month, day, hour (3I3), node temperature and irradiance (2F10.3), s2, s3,
// s1 (3F7.3), and per side the VAK2 value, the surface temperature (2F10.3)
// and the insolation value (F7.3).
//
// More than 27 sides, a side without 1 to 10 corners, a period of more than
// 12 calendar months (or ending before it starts), a VAK2 record with another
// side count, or a comfort volume missing from Surf_Tmp.TXT or with fewer
// surface temperatures than sides stop the run with a message.
int build_comfort_ggg(EngineRun& run, int baseUnit, int surfUnit, int gggUnit, std::string* problem = nullptr);

// The values of an hour line of Comfort.GGG after its month, day and hour,
// by their place in the line: the comfort volume's node temperature, the
// irradiance, the sun direction x, y and z (s2, s3 and s1 of the insolation
// section), then three values per side.
enum HourLineValue : std::size_t {
  kHourNodeTemperature,
  kHourIrradiance,
  kHourSunX,
  kHourSunY,
  kHourSunZ,
  kHourLineHead
};
// A side's three values: the VAK2 value, the surface temperature and the
// insolation value.
enum HourSideValue : std::size_t { kSideVak2Value, kSideSurfaceTemperature, kSideInsolation, kSideValueCount };
// The place of value `v` of the side at `index` (from 0) in an hour line.
constexpr std::size_t hour_side_place(std::size_t index, HourSideValue v) {
  return kHourLineHead + kSideValueCount * index + v;
}
// The values of an hour line of `sideCount` sides.
constexpr std::size_t hour_line_values(int sideCount) {
  return kHourLineHead + kSideValueCount * static_cast<std::size_t>(sideCount);
}

// The hour lines of a Comfort.GGG just written, as a list-directed read of
// its text gives them back (fortio::readBackF), so that the comfort program
// need not read the text again. Kept from the first hour line up to the
// first with a field that a read would not take as a value of its own (one
// that fills its width, asterisks, a value that is not finite); that line
// and those after it are left to the text.
struct ComfortGggHours {
  long headerRecords = 0;  // records of the file before the first hour line
  int sideCount = 0;       // sides of each hour line
  long lineCount = 0;      // hour lines in the file
  // Per kept line: month, day and hour; then valuesPerLine() values, placed
  // as HourLineValue and hour_side_place say.
  std::vector<std::array<std::int32_t, 3>> times;
  std::vector<double> values;
  long keptLines() const { return static_cast<long>(times.size()); }
  std::size_t valuesPerLine() const { return hour_line_values(sideCount); }
};

// build_comfort_ggg, filling `hours` when Comfort.GGG is written (status 0).
// A complete comfort geometry is written to `writeTo` when it is given (a
// file the caller puts in place of Comfort.GGG itself), else to the work
// folder's Comfort.GGG.
// The hour lines are read and laid out by four threads (the run's crew when
// it has one).
int build_comfort_ggg(EngineRun& run, int baseUnit, int surfUnit, int gggUnit, std::string* problem,
                      ComfortGggHours* hours, const std::string& writeTo = {});

// build_comfort_ggg in two parts, for a fuzz target that reads Surf_Tmp.TXT
// again and again against a comfort base read once. read_comfort_ggg_base
// runs the steps before Surf_Tmp.TXT's header is read (DAT4.DAT, every
// section of Kmfrtbas.DAT but VAK2, DAT1.DAT's title; Surf_Tmp.TXT opened
// on `surfUnit`) into `base` and returns a status (0: go on);
// finish_comfort_ggg runs the rest on a run whose `surfUnit` stands at the
// start of Surf_Tmp.TXT. The parts leave the units to the caller
// (build_comfort_ggg closes them).
class ComfortGggBase {
 public:
  ComfortGggBase();
  ~ComfortGggBase();
  ComfortGggBase(const ComfortGggBase& other);
  ComfortGggBase& operator=(const ComfortGggBase& other);

  struct Data;

 private:
  std::unique_ptr<Data> d_;
  friend int read_comfort_ggg_base(EngineRun&, int, int, int, std::string*, ComfortGggBase&);
  friend int finish_comfort_ggg(EngineRun&, const ComfortGggBase&, int, int, int, std::string*, ComfortGggHours*,
                                const std::string&);
};
int read_comfort_ggg_base(EngineRun& run, int baseUnit, int surfUnit, int gggUnit, std::string* problem,
                          ComfortGggBase& base);
int finish_comfort_ggg(EngineRun& run, const ComfortGggBase& base, int baseUnit, int surfUnit, int gggUnit,
                       std::string* problem, ComfortGggHours* hours, const std::string& writeTo = {});

}  // namespace enginelib
