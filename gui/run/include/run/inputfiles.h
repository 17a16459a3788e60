// What the writers of the engines' input files share.
//
// Before a case runs, the calculation form reads the case's and its
// project's files into CaseTables (ReadCaseTables) and writes DAT1.DAT to
// DAT4.DAT from them (run/dat1.h ... run/dat4.h); once per run it writes the
// project's window library Wndw.Lib (run/wndwlib.h).
//
// Every writer builds the whole file in memory and replaces the old one
// through a temporary file, with CR LF lines and a point as decimal
// separator whatever the locale. Fixed-column numbers go through
// CheckedField: a number too wide for its columns is never cut (the engine
// would read another value); the writer lists it as a problem, writes
// nothing and leaves the old file as it was. A caller must then not start
// the engines of the case, since they would read stale input.
#pragma once

#include "foundation/casefiles.h"
#include "foundation/constructionlibs.h"
#include "foundation/elementfile.h"
#include "foundation/settings.h"
#include "foundation/shadetypes.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class AtomicFileGroup;
}

namespace EngineInput {

// What one writer did. The DAT writers take an optional group: given one, a
// writer hands its file to the group instead of writing it at once, `ok`
// then says the file went to the group, and the group's commit puts it in
// place or names why not. For files that nothing reads until all of them are
// written, so that the disk is waited for once.
struct WriteResult {
  std::filesystem::path file;  // the file written, or the one that was to be
  // false: the file was not written (a problem below says why); the file
  // that was there before is untouched.
  bool ok = true;
  // Why the file could not be written: "DAT1.DAT line 9: ...", one per fault.
  std::vector<std::string> problems;
  // Written anyway, but worth telling: data that the file stands in for
  // (a product record not found, switchable-glass states missing, ...).
  std::vector<std::string> warnings;

  // problems then warnings, one per line (LF), empty when there are none.
  std::string describe() const;
};

// A fixed-column number F w.d: the value with exactly `decimals` decimals
// and a point, right-aligned in `width` characters, as TORVE1::FormatField
// writes it (halves away from zero; with 0 decimals the text ends with the
// point: 5 -> "5."). When the text is wider than `width` it is cut only if
// nothing but zero decimals is lost (F5.1 of 1003 is "1003."); otherwise
// nothing is returned. The text form reads the number as FormatField does
// (leading number, point as separator, 0 when there is none).
std::optional<std::string> CheckedField(double value, int decimals, int width);
std::optional<std::string> CheckedField(std::string_view numberText, int decimals, int width);

// The S form of a number: a blank (or "-") and the decimal text with a
// point, 15 significant digits, no trailing zeros, no leading zero (" .87",
// " 70", "-2.5"). Single precision gives 7 digits.
std::string SForm(double value);
std::string SForm(float value);
// The S form without the blank of a non-negative number (".2", "-.5").
std::string SFormBare(double value);

// The tables one case's DAT writers read, filled in the order the
// calculation form has always read them. Tables indexed from 1 keep slot 0
// unused, as the readers fill them.
struct CaseTables {
  std::string headline;     // the case headline (TORVE1::CaseHeadline)
  std::string accuracyLevel = "2";  // TORVE1::AccuracyLevel: "2" or "4"

  std::vector<TORVE1::VolumePair> elementVolumes;  // SURFACE.INP, per element
  std::vector<std::string> volumes;      // "1" .. "V" (TORVE1::ListVolumes)
  std::vector<std::string> volumePairs;  // with the outdoor pairs
  TORVE1::ElementTable elements;         // SURFACE.INP
  int elementCount = 0;
  std::vector<TORVE1::AdvConnRow> advection;  // ADVCONN.INP
  std::vector<TORVE1::FluidRow> fluids;       // FLUIDS.INP, fluids[v - 1]
  TORVE1::GlassLibTable glassLib{};           // GLASS.LIB (not written to the DAT files)
  TORVE1::WindsTable windsLib{};              // WINDS.LIB (not written to the DAT files)
  TORVE1::WallsTable walls{};                 // WALLS.LIB
  int highestWallType = 0;
  TORVE1::SiteLines site{};                   // SITE.INP lines[1..14]
  TORVE1::CurtainSchedule curtainSchedule{};  // MISCHED.INP months[1..12]
  TORVE1::GenParsLines genPars{};             // GENPARS.INP lines[1..7]
  TORVE1::OutputHeader outputHeader{};        // OUTPUT.INP header[1..3]
  TORVE1::OutputTicks outputTicks{};          // OUTPUT.INP ticks[volume][1..7]
  std::vector<TORVE1::ForceVenRow> forcedVentilation;  // FORCEVEN.INP
  TORVE1::OpaqueTable opaque{};               // OPAQUE.LIB rows[1..opaqueCount]
  int opaqueCount = 0;
  TORVE1::MoveInsTable moveIns{};             // MOVEINS.LIB rows[1..moveInsCount]
  int moveInsCount = 0;

  // Product id of the shading device of positions 1 (exterior), 2 (between
  // the panes) and 3 (interior) in WSState.dat; 0 for none.
  std::array<int, 3> deviceIds{};
  // The product records the exterior device is looked up in (ReadProductRecords).
  Shade::ShadeTypeList products;

  // Everything a reader could not read as its file's format says:
  // "<file> line n: ...". The DAT files are still written from what was
  // read; a caller decides whether to run the engines on it.
  std::vector<std::string> problems;

  int volumeCount() const { return static_cast<int>(volumes.size()); }
};

// Reads every table of CaseTables from the case folder and the project
// folder. Missing files are normal (their defaults apply).
CaseTables ReadCaseTables(const std::filesystem::path& caseFolder = TORVE1::CasePath,
                          const std::filesystem::path& projectFolder = TORVE1::ProjectPath,
                          const std::string& headline = TORVE1::CaseHeadline);

// The product ids of the case's devices (WSState.dat device lines: field 3
// the position 1..3, field 4 the id; a later line of a position counts).
// All 0 when the file is missing.
std::array<int, 3> ReadDeviceIds(const std::filesystem::path& caseFolder = TORVE1::CasePath,
                                 std::vector<std::string>* problems = nullptr);

// Every product record of the current product library (Shade::CurrentLibrary,
// when one is selected), followed by those of the project's Corvane.LIB,
// the active library the engines read. Missing files give no records.
Shade::ShadeTypeList ReadProductRecords(const std::filesystem::path& projectFolder = TORVE1::ProjectPath,
                                        std::vector<std::string>* problems = nullptr);

// 1-based index of the first record with the id; 0 when the id is negative
// or no record carries it.
int FindAllShadingType(int productId, const Shade::ShadeTypeList& products);

}  // namespace EngineInput
