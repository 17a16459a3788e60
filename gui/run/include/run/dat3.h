// The site file DAT3.DAT, read by the insolation engine and the engines'
// site reader.
//
// Layout (CR LF lines, F10.3 numbers):
//   the case headline
//   rotation
//   latitude, longitude, time meridian on one line
//   first year, month, day, last year, month, day, one per line
//   only when some window has a curtain (a main window type with a main
//   curtain type, or a rectangle with a hole whose hole has both): per
//   calendar month of the period, in order, the month's curtain schedule
//   type (MISCHED.INP, as stored) and, for type "2", a line of the 24 hourly
//   flags, each followed by a blank.
//
// The writer refuses a period whose years or months cannot be read as a
// period (last before first, a month outside 1..12) when it must write the
// schedule, and a number that does not fit its columns.
#pragma once

#include "run/inputfiles.h"

#include <filesystem>

namespace EngineInput {

// True when some element has a curtain as the schedule needs it.
bool CaseHasCurtains(const CaseTables& tables);

// Writes <caseFolder>/DAT3.DAT.
WriteResult WriteDat3(const CaseTables& tables, const std::filesystem::path& caseFolder = TORVE1::CasePath,
                      platform::AtomicFileGroup* group = nullptr);

}  // namespace EngineInput
