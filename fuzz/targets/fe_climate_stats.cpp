// A climate file as the climate statistics read it
// (ClimateStats::ComputeFromLines with ReadRecord on every data line, and
// the hourly rows of a month). The first byte picks the case's first month
// (1..12) and day (1..31) the file is taken to begin at and the month shown;
// the rest is the file. (Failures: fe_target.h.)
#include "climate/climatestats.h"
#include "fe_target.h"
#include "platform/textfile.h"

FRONT_END_TARGET()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto in = fuzz::takePrefix(fuzz::bytes(data, size));
  ClimateStats::SitePeriod site;
  site.found = true;
  site.firstYear = 2024;
  site.firstMonth = 1 + in.parameter % 12;
  site.firstDay = 1 + in.parameter % 31;
  site.lastYear = 2024;
  site.lastMonth = 12;
  const ClimateStats::Statistics s = ClimateStats::ComputeFromLines(site, platform::splitLines(std::string(in.rest)));
  ClimateStats::HourlyRows(s, 1 + in.parameter / 12 % 12);
  return 0;
}
