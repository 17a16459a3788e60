// Readers of the engine results of the g-value and detailed calculations.
//
// Both readers take the run cases' hourly result files from the project
// folder: the thermal-load engine's Vol_load.txt (ten head lines, then one
// row per hour: the hour, then every value followed by a TAB) and, for the
// detailed calculation, its Surf_tmp.txt (24 head lines, the last giving the
// room's surface count, then per hour the hour, the volume, the line number,
// the room's surface temperatures and seven values after them: air,
// operative and outdoor temperature, air speed, PV output, PV irradiation,
// intake air temperature; from 24 surfaces on an hour runs over two lines).
// The values are taken as 21: the first 14 surfaces, then the seven.
//
// Plain C++; no form is read: what the readers need of the forms (the model
// choice, the day window, the window areas) comes in as arguments.
//
// Rows are read in step across the files. A file that ends earlier than the
// working case's ends the reading there for all of them, so no hour is made
// of one case's values and another case's missing ones.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Shade {

// ---- One row of Vol_load.txt ------------------------------------------------

// The values of one row, each read with a point as separator (the leading
// number of the field; 0 for an empty or non-numeric field).
struct VolLoadHour {
  double Heating = 0;                // field 5, W
  double Cooling = 0;                // field 6, W, zero or negative
  double OuterInsolation = 0;        // field 7, W on the outer side of the window
  double TransmittedInsolation = 0;  // field 8, W into the room
  double AbsorbedInsolation = 0;     // field 9, W
  double Temperature = 0;            // field 4, room air, degrees C
  double Heating2 = 0;               // field 11, W, the second volume
  double Cooling2 = 0;               // field 12, W
};
// Splits one row (trimmed of blanks; cut after its first TAB, then each
// value up to the next TAB). outdoorTemperature and globalIrradiance get
// fields 2 and 3. A value not followed by a TAB reads as 0.
VolLoadHour ReadVolLoadLine(std::string_view line, double& outdoorTemperature, double& globalIrradiance);

// ---- g-value calculation ----------------------------------------------------

// The monthly result; fields 1..10 in per cent.
struct MonthlyGT {
  double GWindowMean = 0;   // 100 sum Qw / sum I
  double TWindowMean = 0;   // 100 sum Tw / sum I
  double GShadeMean = 0;    // 100 sum Qs / sum Qw
  double TShadeMean = 0;    // 100 sum Ts / sum Tw
  double GSystemMean = 0;   // 100 sum Qs / sum I
  double TSystemMean = 0;   // 100 sum Ts / sum I
  double GShadeDim = 0;     // the same four with each hour weighted by I^9
  double TShadeDim = 0;
  double GSystemDim = 0;
  double TSystemDim = 0;
  double TWindowMeanI = 0;     // sum (Tw I) / sum I
  double TWindowMeanIDim = 0;  // sum (Tw w I) / sum (w I)
  double TSystemMeanI = 0;     // sum (Ts I) / sum I
  double TSystemMeanIDim = 0;  // sum (Ts w I) / sum (w I)
};

struct SolarTransmissionInput {
  std::string projectPath;  // holds the case folders temporar, tnosun, tnoshade, tnothing, sunon
  bool newModel = false;    // the new embrasure model
  float frameArea = 0;      // m2 (Shade::FrameArea)
  float glazingArea = 0;    // m2 (Shade::GlazingArea)
};

// Reads the Vol_load.txt of the five run cases together, writes
// temporar/HourlyG.txt and replaces `months` by the new table: index 0 all
// zero, then months 1.. (January 1) up to the last month that got values (a
// month whose sums of I, Qw and Tw are not all positive gets none; one
// skipped before a stored one stays zero). The rows are the hours of the
// simulation period from its first day (lines 6 to 8 of temporar/Site.inp:
// year, month, day), 24 a day on the Gregorian calendar, so a period from
// 15 June fills June from its 15th; a period over a year's end adds the
// hours of a calendar month together. A missing Site.inp or one whose start
// is not a date is a problem as a missing result file is.
//   I  = outer insolation of tnoshade (new model: sunon's times
//        1 + frameArea / glazingArea),  w = I^9
//   Qs = (heating + cooling) of tnosun - of temporar
//   Qw = (heating + cooling) of tnothing - of tnoshade
//   Ts, Tw = transmitted insolation of temporar, of tnoshade
// An hour whose outer insolation of temporar is -1 or less is not
// evaluated. A dimensioning value whose weighted divisor is 0 is 0; the new
// model with no glazing area is a problem (the table stays as it was). When a result file is missing nothing is read or written and
// `months` stays as it was; false then, with the reason in *problem. A
// HourlyG.txt that cannot be written is a problem too, but the table is
// still replaced.
bool ReadSolarTransmissionResults(const SolarTransmissionInput& input, std::vector<MonthlyGT>& months,
                                  std::string* problem = nullptr);

// ---- Detailed calculation ---------------------------------------------------

// One hour of the energy results; "with" is temporar, "without" tnoshade.
// Powers in W (cooling positive), temperatures in degrees C.
struct HourlyResult {
  enum Field : int {
    CoolWithShade = 0,
    HeatWithShade,
    CoolNoShade,
    HeatNoShade,
    TempWithShade,
    TempNoShade,
    TempWithShadeSorted,  // 6..11: duration curves of 4, 5, 0, 1, 2, 3
    TempNoShadeSorted,
    CoolWithShadeSorted,
    HeatWithShadeSorted,
    CoolNoShadeSorted,
    HeatNoShadeSorted,
    OutdoorTemp,
    GlobalSolar,
    SolarInNoShade,
    SolarInWithShade,
    OpTempWithShade,
    OpTempNoShade,
    OpTempWithShadeSorted,
    OpTempNoShadeSorted,
    SurfTempFirst = 20,  // pair k (1..10) at 18 + 2k (with) and 19 + 2k (without)
    AirSpeedWithShade = 48,
    AirSpeedNoShade,
    PVPower,
    FieldCount
  };
  std::array<double, FieldCount> v{};
  double& operator[](int field) { return v[static_cast<std::size_t>(field)]; }
  double operator[](int field) const { return v[static_cast<std::size_t>(field)]; }
};

// One day's sums (Wh).
struct DailyResult {
  enum Field : int {
    SolarInNoShadeDay = 4,
    SolarInWithShadeDay = 6,
    CoolWithShadeDay = 8,
    HeatWithShadeDay,
    CoolNoShadeDay,
    HeatNoShadeDay,
    FieldCount
  };
  std::array<double, FieldCount> v{};
  double& operator[](int field) { return v[static_cast<std::size_t>(field)]; }
  double operator[](int field) const { return v[static_cast<std::size_t>(field)]; }
};

// The eight period values, in the order the display takes them.
struct PeriodValues {
  double CoolEnergyWithShade = 0;  // Wh, positive
  double HeatEnergyWithShade = 0;
  double MaxHeatWithShade = 0;     // W
  double MaxCoolWithShade = 0;
  double MaxHeatNoShade = 0;
  double MaxCoolNoShade = 0;
  double CoolEnergyNoShade = 0;
  double HeatEnergyNoShade = 0;
};

// Results that outlive the detailed form.
struct EnergyProgramResults {
  double PreHeatEnergy = 0;  // heating of the supply-air volume with shading, Wh
  double PreCoolEnergy = 0;  // its cooling, Wh, zero or negative
  std::array<std::array<double, 3>, 13> PreHeatMonthly{};  // [month 1..12][1 heating, 2 cooling], kWh
  double PVEnergy = 0;       // Wh
  double PVSolarEnergy = 0;  // Wh
  std::array<double, 13> PVMonthly{};  // kWh
  // Design days: [hour 1..24][1 heating day, 2 cooling day].
  std::array<std::array<double, 3>, 25> DesignDayPower{};
  std::array<std::array<double, 3>, 25> DesignDayTemp{};
  std::array<std::array<double, 3>, 25> DesignDaySolar{};
  std::array<std::string, 2> DesignDayDates{};  // "YYYY-MM-DD"
  // The day being read: [hour 1..24] outdoor temperature, heating, cooling, transmitted solar.
  std::array<std::array<double, 4>, 25> DayProfile{};
};

struct EnergyBalanceInput {
  std::string projectPath;  // holds the case folders temporar and tnoshade
  std::string casePath;     // whose WSState.dat gives the supply temperatures (kind 21, values 3 and 4)
  double dayAirChanges = 0;    // per hour
  double nightAirChanges = 0;  // per hour
  double efficiency = 0;       // heat recovery, fraction; 0 or less: no correction
  double volume = 0;           // room volume, m3
  int dayStart = 8;            // working-day window: clock hours start <= h <= end - 1, Monday to Friday
  int dayEnd = 17;
};

// Reads temporar's and tnoshade's Vol_load.txt and Surf_tmp.txt hour by
// hour from the date in lines 6 to 8 of temporar/Site.inp, corrects the
// loads for heat recovery, and fills the hourly records (index 1..n), the
// daily records (1..D, one per day read; no empty record after the last,
// which a daily chart would draw as a drop to zero), the period values and the
// program-wide results. The sums and monthly tables of `program` are
// cleared first in every case; when a result file or Site.inp is missing
// (false, *problem says which) the rest is left as it was.
bool ReadEnergyBalanceResults(const EnergyBalanceInput& input, std::vector<DailyResult>& daily,
                              std::vector<HourlyResult>& hourly, PeriodValues& period,
                              EnergyProgramResults& program, std::string* problem = nullptr);

}  // namespace Shade
