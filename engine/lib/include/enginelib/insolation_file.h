// 9.DAT: the insolation file VUNA writes and VAK reads.
//
// An unformatted sequential file (fortio::Units, Form::Unformatted; items
// through fortio::RecordBuilder / RecordParser). Records in file order:
//
//   1  period record: start year (r4), start month (i4), start day (r4),
//      end year (r4), end month (i4), end day (r4), month count M (i4)
//   per month m = 1..M of the period, in calendar order:
//      curtain count record: n (i4), 1 or 24
//      curtain record: n reals (n = 1 one value for the month, 24 hourly)
//      per quarter j = 1..4 whose day interval overlaps the period (the
//      quarters of period_months with 4 sub-intervals: days 1-7, 8-14,
//      15-21, 22-end; the overlap test of period_overlaps), one day group
//      for the first day of the quarter:
//        D1  K records of 48 r4: ESUN(k,1..24), ESUNO(k,1..24), kept sides
//        D2  one record: N (i4)
//        D3  N records of 48 r4: ESUN(i,1..24), ESUNO(i,1..24), every side
//        D4  one record of 72 r4: sun vector X,Y,Z for h = 1..24
//        D5  K records of 24 r4: COSI(k,1..24), kept sides
//        D6  one record of 24 r4: cosine of the solar altitude (0 sun down)
//        D7  N records of 336 r4: 14 hourly arrays per side (SideDirectOptics)
//        D8  N x 6 records of 48 r4: ALAY(i,l,1..24), BLAY(i,l,1..24)
//        D9  three records of 24 r4: values of the blind layer
//        D10 one record: SLAT(1..24) r4, blind-control state i4, wall i4
//
// Units: feet and square feet in the building frame of 7.DAT; cosines and
// optical values dimensionless; slat angle in degrees. Sides are numbered
// 1..N (wall w owns sides 2w-1 and 2w); kept sides (wall kind IMAT != 0) are
// 1..K in side order, the selection of 6.DAT. In the structs below every
// vector is indexed from 0 (element 0 is side 1, kept side 1, hour 1 ...).
//
// The file stores no count apart from M, n and N: the reader passes K (its
// own kept-side count) and decides which quarters carry a day group with
// insolation_quarters(), the same overlap test the writer uses.
#pragma once

#include "enginelib/calendar.h"
#include "enginelib/fortio.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace enginelib {

inline constexpr int kInsolationHours = 24;
inline constexpr int kInsolationLayers = 6;      // layer positions per window in D8
inline constexpr int kInsolationQuarters = 4;    // representative days per month
inline constexpr int kInsolationBlindValues = 8; // BLV1..BLV8

// The places of BLV1..BLV8 in SideDirectOptics::blv: the diffuse values of a
// controlled venetian blind in its hour, of the window with the blind (a
// window side) or of the exterior device (a device side).
enum BlindValue : std::size_t {
  kBlvFirstDiffuseT,   // BLV1: first partial diffuse transmittance
  kBlvFirstDiffuseR,   // BLV2: first partial diffuse reflectance
  kBlvSecondDiffuseT,  // BLV3: second partial diffuse transmittance
  kBlvSecondDiffuseR,  // BLV4: second partial diffuse reflectance
  kBlvDiffuseT,        // BLV5: diffuse transmittance
  kBlvLayerDiffuseA,   // BLV6: the device's blind layer, diffuse absorptance (0 for a window)
  kBlvLayerLongwave,   // BLV7: the device's blind layer, a further long-wave value (0 for a window)
  kBlvDiffuseR,        // BLV8: diffuse reflectance of the window with the blind (0 for a device)
};
static_assert(kBlvDiffuseR + 1 == kInsolationBlindValues);

using HourValues = std::array<float, kInsolationHours>;  // [h-1], hour h ends at h o'clock

// Record 1. Years and days as DAT3.DAT gives them (reals); months truncated.
struct InsolationPeriod {
  float startYear = 0.0f;
  std::int32_t startMonth = 0;
  float startDay = 0.0f;
  float endYear = 0.0f;
  std::int32_t endMonth = 0;
  float endDay = 0.0f;
  std::int32_t monthCount = 0;  // M: calendar months start..end inclusive, across a year end
};

// The period as the calendar helpers take it (years and days truncated);
// the day numbers are left 0 (period_months fills them).
PeriodRecord insolation_period_record(const InsolationPeriod& period);

// Which quarters of each month of the period carry a day group:
// result[m-1][j-1] for month m = 1..M, quarter j = 1..4. Stops the run (as
// period_months does) when the dates are not in the calendar.
std::vector<std::array<bool, kInsolationQuarters>> insolation_quarters(const InsolationPeriod& period);

// The curtain (moveable-insulation) schedule of one month: one value for the
// whole month (0 or 1) or 24 hourly values. Writing any other count throws
// fortio::Error::Write; reading a count other than 1 or 24 throws
// fortio::Error::BadValue naming the file and record.
struct CurtainSchedule {
  std::vector<float> values = {0.0f};
  // The value for hour h (1..24): the single value, or the hour's value.
  float at(int hour) const;
};

// D1 and D3: effective insolated area (ft2) of one side, shading active and
// inactive.
struct SideInsolation {
  HourValues esun{};   // ESUN: shading active
  HourValues esuno{};  // ESUNO: shading inactive
};

// D7: direct optics of one side, 14 hourly arrays in file order.
struct SideDirectOptics {
  HourValues shd1{};    // further direct values of get_shdir (odd side of a device wall)
  HourValues shd2{};
  HourValues shd3{};
  HourValues cosdev{};  // cosine of incidence on the exterior device; same in every side
  HourValues tdir{};    // direct transmittance of the window, shading active (odd glazed side)
  HourValues rdir{};    // direct reflectance of the window, shading active
  std::array<HourValues, kInsolationBlindValues> blv{};  // BLV1..BLV8, placed as BlindValue
};

// D8: per layer position l = 1..6 (index l-1) of a window with a controlled
// venetian blind: ALAY direct absorbed fraction, BLAY diffuse absorptance.
struct SideLayerAbsorption {
  std::array<HourValues, kInsolationLayers> alay{};
  std::array<HourValues, kInsolationLayers> blay{};
};

// D1..D10 of one representative day.
struct InsolationDayGroup {
  std::vector<SideInsolation> kept;          // D1, K entries (kept-side order)
  std::vector<SideInsolation> sides;         // D3, N entries; D2 is sides.size()
  std::array<std::array<float, 3>, kInsolationHours> sun{};  // D4, [h-1] = {X, Y, Z}
  std::vector<HourValues> keptCosine;        // D5, COSI, K entries
  HourValues sunUp{};                        // D6, cosine of the solar altitude
  std::vector<SideDirectOptics> optics;      // D7, N entries
  std::vector<SideLayerAbsorption> layers;   // D8, N entries
  std::array<HourValues, 3> blindLayer{};    // D9
  HourValues slat{};                         // D10: slat angle, degrees
  std::int32_t blindControlState = 0;        // D10: 2 a controlled window blind was recomputed, else 0
  std::int32_t latestGlazedWall = 0;         // D10: wall number of the latest glazed wall handled

  // An all-zero day group for K kept sides and N sides.
  static InsolationDayGroup zeros(int keptSides, int sides);
};

// ---- streaming: one call per record group, on a unit opened Unformatted.
// Writers throw what fortio::Units::writeBinary throws. Readers throw
// fortio::Error::EndOfFile (file too short, or a record shorter than its item
// list) or fortio::Error::BadValue (broken framing, a curtain count other
// than 1 or 24, a side count N outside 0..400, a record longer than its
// item list), each naming the file and record number.
void write_insolation_period(fortio::Units& units, int unit, const InsolationPeriod& period);
void write_insolation_curtain(fortio::Units& units, int unit, const CurtainSchedule& curtain);
// Writes D1..D10; kept, keptCosine must have equal sizes (K) and sides,
// optics, layers equal sizes (N), otherwise fortio::Error::Write.
void write_insolation_day_group(fortio::Units& units, int unit, const InsolationDayGroup& day);

InsolationPeriod read_insolation_period(fortio::Units& units, int unit);
CurtainSchedule read_insolation_curtain(fortio::Units& units, int unit);
// Reads D1..D10 with K = keptSides; N comes from D2.
InsolationDayGroup read_insolation_day_group(fortio::Units& units, int unit, int keptSides);
// As above, into an existing group (reuses its storage; for the hourly loop).
void read_insolation_day_group(fortio::Units& units, int unit, int keptSides, InsolationDayGroup& day);

// ---- whole file (tests, tools; a full year holds up to 48 day groups).
struct InsolationMonth {
  CurtainSchedule curtain;
  std::array<std::optional<InsolationDayGroup>, kInsolationQuarters> quarters;  // present where written
};

struct InsolationFile {
  InsolationPeriod period;
  std::vector<InsolationMonth> months;  // M entries
};

// Writes the whole file (replacing it). The months must number
// period.monthCount and carry day groups exactly in the quarters that
// insolation_quarters() marks, otherwise fortio::Error::Write before anything
// is written.
void write_insolation_file(const std::filesystem::path& file, const InsolationFile& contents);
// Reads the whole file with K = keptSides.
InsolationFile read_insolation_file(const std::filesystem::path& file, int keptSides);

}  // namespace enginelib
