// The climate statistics behind the form StatisticsClimate: the case's
// period from SITE.INP, the records of its climate file, the monthly table
// and the hourly rows of a month. Plain C++, no widgets.
//
// The climate file is taken to begin at 00:00 of the first day of the
// case's period: data line k (from 1) holds the hour beginning k - 1 hours
// later; its own date columns are not read. Lines that begin with "C" or
// "c" are comments; every other line is a data line, empty lines included
// (their values read as 0). The first data line decides the layout of all:
// with a TAB in it every line is TAB-separated (fields 5 To, 7 IdH, 8 IN,
// the rest after field 8 Ts), otherwise the values are the 7 characters
// from columns 15 (To), 31 (IdH), 39 (IN) and 47 (Ts). Every value is read
// with a decimal comma or point; what is no number reads as 0.
//
// A day past the end of its month rolls over into the next month (day 31
// of April is 1 May), in every date built here.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ClimateStats {

// Columns of the monthly table (1..10), with the labels of their heading.
enum Column {
  MaxTo = 1, MaxTs, MaxIdH, MaxIN, MinTo, MinTs, MeanTo, MeanTs, MeanIdH, MeanIN, ColumnCount
};

enum class Layout { FixedColumns, TabSeparated };

// One record's four values.
struct Record {
  double to = 0;   // outdoor air temperature, C
  double ts = 0;   // sky temperature, C
  double idh = 0;  // diffuse irradiance on a horizontal surface, W/m2
  double in = 0;   // direct irradiance at normal incidence, W/m2
};

// What the form reads of SITE.INP.
struct SitePeriod {
  bool found = false;
  double latitude = 0;
  double longitude = 0;
  std::string climateFile;  // line 5, as it stands
  int firstYear = 0, firstMonth = 0, firstDay = 0;
  int lastYear = 0, lastMonth = 0;
};

struct MonthlyTable {
  // values[month 1..12][column 1..10]; maxima start at -10000, minima at
  // 10000, means at 0.
  std::array<std::array<double, ColumnCount>, 13> values{};
  std::array<int, 13> irradianceCount{};
  std::array<int, 13> temperatureCount{};
};

struct Statistics {
  SitePeriod site;
  bool climateFound = false;        // the climate file named on line 5 was read
  bool periodValid = false;         // the first date can be built (month 1..12)
  Layout layout = Layout::FixedColumns;
  std::vector<std::string> lines;   // the data lines; TABs already blanks
  MonthlyTable monthly;
  std::string problem;              // why the climate file was not read, when it was not
};

// One row of the hourly table: month, day, hour 1..24 and, while the file
// reaches that far, the record.
struct HourRow {
  int month = 0;
  int day = 0;
  int hour = 0;
  std::optional<Record> values;
};

// The values of a data line in the layout.
Record ReadRecord(const std::string& line, Layout layout);
// The monthly table before any record is added.
MonthlyTable EmptyMonthlyTable();

// Lines 1, 2, 5 to 10 of <caseFolder>/SITE.INP; found false without it.
SitePeriod ReadSitePeriod(const std::filesystem::path& caseFolder);
// Everything the form shows, read once: the site file, the climate file
// and the monthly table.
Statistics Compute(const std::filesystem::path& caseFolder);
// The same for data lines given directly (the climate file's lines).
Statistics ComputeFromLines(const SitePeriod& site, const std::vector<std::string>& fileLines);

// Days of the hourly table of month M (February 29 when the first year is
// divisible by 4).
int DaysShown(const Statistics& s, int month);
// The rows of month M: from the first day in that month, DaysShown days,
// 24 hours each; a row beyond the data keeps no values.
std::vector<HourRow> HourlyRows(const Statistics& s, int month);

}  // namespace ClimateStats
