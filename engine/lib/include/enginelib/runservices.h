// Run services every engine links: the work folder from the command line and
// file paths in it, free file units, the run-status file ECM.Dat, the
// product check of DAT1.DAT, the listing banner, and the header values of
// DAT1.DAT, DAT3.DAT and DAT4.DAT that several engines need.
//
// The work folder is the case folder the front end passes on the command
// line. Arguments after the program's own path are joined with single
// blanks and a "#" in them stands for a blank; an argument holding ".exe" or
// ".EXE" and every argument before it are skipped, so old command lines
// still work. The folder always ends with "/"; with no argument it is empty
// and files are looked for by their bare names in the current folder.
//
// ECM.Dat holds one line: the code in two columns, a blank, and a name
// right-aligned in ten columns (" 0      Vasp"). An engine calls
// startEngine first and ends at once when it returns false; finishEngine
// marks its normal end. A stop in between leaves code -1 and its name.
#pragma once

#include "enginelib/run.h"

#include <optional>
#include <string>
#include <string_view>

namespace enginelib {

// The work folder: empty, or ending with "/".
std::string work_folder(const EngineRun& run);

// The work folder followed by the file name (trailing blanks removed).
std::string work_file_path(const EngineRun& run, std::string_view fileName);

// With flag 1 and exactly one argument after the program path: that argument
// followed by the trimmed file name. Otherwise nothing (the old status 1).
std::optional<std::string> single_arg_file_path(const EngineRun& run, std::string_view fileName, int flag);

// Flag 1: work_file_path. Any other flag: the file in the folder above the
// work folder (the project folder).
std::string case_file_path(const EngineRun& run, std::string_view fileName, int flag);

// The file in the folder above a case folder given as work_folder gives it
// (empty, or ending with "/"): the project folder's file.
std::string project_file_path(std::string_view caseFolder, std::string_view fileName);

// The first unit from 11 to 99 that is not connected, into `unit`; when all
// are connected `unit` keeps its value and false is returned.
bool free_unit(const EngineRun& run, int& unit);

// As free_unit, but when all are connected it stops the run with the
// message of the surface reader.
int surf_free_unit(EngineRun& run);

// The two maker lines of the banner.
inline constexpr std::string_view kBannerInstitution = "Corvane development group";
inline constexpr std::string_view kBannerDepartment = "Building physics";

// Writes the banner at the head of the listing: the system line (product
// runs: the spaced product name and the 7-character version), the maker
// lines, module, 10-character title, date and time from run.localClock, and
// a rule of 100 underscores.
void program_banner(EngineRun& run, std::string_view programName, std::string_view version,
                    std::string_view title);

// The record found in ECM.Dat before it was replaced.
struct RunStatusRecord {
  int code = -1;
  std::string name;  // the ten columns as read
};

// Reads the record of ECM.Dat in the work folder and replaces it with the
// new code and own name. A missing file reads as code -1, name "Start"; an
// empty or unreadable record reads as code -1 with the text found, so the
// engine refuses to run. Stops the run when the file cannot be written.
RunStatusRecord run_status(EngineRun& run, std::string_view ownName, int newCode);

// The start of every engine: run_status with code -1 and the program's name.
// False when the previous record's code was not 0: the engine must end at
// once without a message, with the exit status kNotRunStatus so a caller
// can tell it did nothing:  if (!startEngine(run)) stop("", kNotRunStatus);
inline constexpr int kNotRunStatus = 1;
bool startEngine(EngineRun& run);
// The normal end: every unit still open is written out, then run_status
// with code 0 and the program's name, as one group of files (the record
// last, and only when every unit was written; a unit that fails throws).
void finishEngine(EngineRun& run);

// The product check: reads lines 1 and 2 of dat1.dat in `folder` (the work
// folder, "/" added when missing). Text in columns 15-128 of line 2 sets
// run.product_mode and gives two percentages, the outer layer's absorptance
// and emittance, stored as fractions. Stops with a message when no unit is
// free, the file is missing or already open; an input error when that text
// does not hold two numbers, or one outside 0 to 100. A product run whose
// window state, read before, records a device without the shading library
// stops here (" Can't find corvane.lib: " and the path, window_state.h).
void corvane_check(EngineRun& run, std::string_view folder);

struct SiteHeader {
  float rotationDeg = 0.0f;  // rotation of the building about the x-axis
  float latitudeDeg = 0.0f;
};

// When DAT3.DAT exists in the work folder: reads the rotation (line 2) and
// the latitude (line 3) on `unit`, closes it and echoes both to the listing.
// A missing file is not an error: nothing is read or written.
std::optional<SiteHeader> read_dat3_site(EngineRun& run, int unit);

// The comfort volume of DAT4.DAT in the work folder, read on `unit`: the
// first of the 20 one-digit flags that is 1 or more (1 to 20), or -2 when
// none is. A missing or short file is an input error.
int read_dat4_header(EngineRun& run, int unit);

// Whether the thermal engine runs the case of the work folder without sun:
// the no-sun flag of DAT4.DAT's record 1 (after the solution type), read on
// `unit` as VAK reads it and taken toward zero, is above 0. False when it is
// not, or when the record does not read (VAK then refuses the case).
bool read_dat4_without_sun(EngineRun& run, int unit);

// The first line of DAT1.DAT in the work folder, read on `unit`, cut or
// padded to 80 characters. A missing or empty file is an input error.
std::string read_dat1_title(EngineRun& run, int unit);

// The plane of DAT1.DAT that made a wall of 1.DAT to 3.DAT, for messages
// that name what a user can mend.
struct Dat1Plane {
  int plane = 0;           // from 1, in file order
  bool window = false;     // the wall is the window of a rectangle with a window
  std::string name;        // as read, trailing blanks cut
  std::string file;        // the path of DAT1.DAT
  long line = 0;           // the plane record's
  float zenithDeg = 0.0f;  // the plane record's values as read
  float azimuthDeg = 0.0f;
  float oddVolume = 0.0f;
  float evenVolume = 0.0f;
};

// The plane of wall `wall` (from 1, numbered as VASP numbers them: one wall
// a plane, two for a rectangle with a window, the wall and then its
// window), DAT1.DAT of the work folder read again on `unit` as VASP reads
// it. Nothing when the file does not read that far.
std::optional<Dat1Plane> dat1_plane_of_wall(EngineRun& run, int unit, int wall);

}  // namespace enginelib
