// The simulation control file DAT4.DAT, the main input of the thermal-load
// engine.
//
// Layout (CR LF lines):
//   1  accuracy level, no-sun flag, fixed-temperature flag, fixed outdoor
//      temperature (SITE.INP 12..14, at most 7 characters each), one blank
//      between them
//   2  climate file name      3  case headline
//   4  "0" with long-wave sky radiation (GENPARS.INP line 1 "Y"), else "1"
//   5  loops of the first day F10.0      6  output type F10.0
//   7  soil resistance, exterior film coefficient ("11.0"/"15.0" when
//      empty), interior film coefficient ("-1" when empty), each followed by
//      a blank, then the ground reflectivity as a fraction (".2")
//   8  "     1" and -V right-aligned in 6, then per volume the digits of its
//      output choices 1..6 ("135", "0" for none) -- only for hourly output
//      each day with Vol_load on; otherwise "      0      0"
//   9  nine comfort digits: a 1 for the comfort volume when Surf_tmp is on
//   HVAC section: " <internal-loads flag>\t", the internal-loads file, the
//      active calendar's name, then per volume: " <type>\t1E+20\t1E+20"
//      (0 weekend/weekday, 1 for any other type: daily periods),
//      " <period count>", per period "d\tm\td\tm", " <interval count>", per
//      interval eight TAB fields (empty values: 0, 1E+20, -1E+20, 1E+20,
//      1E+20, 0)
//   ventilation section, per volume h: -1 F10.2, 0 F10.2, then minus the
//      flow (F10.0) of each forced-ventilation row from h, and the flow
//      (F10.0) of each row from outdoors ("0") to h
//   curtain section (only with curtains): 0 F10.0 and one curtain line when
//      one curtain type is used, else 2 F10.0 and a curtain line per curtain
//      in element order; a curtain line is "absorptance R-value
//      transmittance " of the MOVEINS.LIB row (fractions, S form without the
//      blank), empty when the row does not exist.
//
// The writer refuses (and writes nothing) an HVAC calendar file it could
// not read whole or with a field out of its range, a number that does not fit its columns and a curtain type
// with no MOVEINS.LIB row, and SITE.INP run options VAK would not take
// (TORVE1::SiteOptionProblems, told with SITE.INP's line).
#pragma once

#include "run/hvaccal.h"
#include "run/inputfiles.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace EngineInput {

// The HVAC section lines of the active calendar for volumes 1..volumeCount.
std::vector<std::string> HvacSectionLines(const HvacCalendars& calendars, int volumeCount);

// A curtain line for curtain type n (row n of MOVEINS.LIB); nothing when
// the table has no row n.
std::optional<std::string> CurtainLine(const CaseTables& tables, int curtainType);

// Writes <caseFolder>/DAT4.DAT; the first form reads the case's
// HVAC_Cal.Inp itself (ReadHvacCalendar with the tables' volume count).
WriteResult WriteDat4(const CaseTables& tables, const std::filesystem::path& caseFolder = TORVE1::CasePath,
                      platform::AtomicFileGroup* group = nullptr);
WriteResult WriteDat4(const CaseTables& tables, const HvacCalendars& calendars,
                      const std::filesystem::path& caseFolder = TORVE1::CasePath,
                      platform::AtomicFileGroup* group = nullptr);

}  // namespace EngineInput
