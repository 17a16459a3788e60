/*
 * Builds DAT4.DAT, the run control input: run options and output choices, the HVAC section, forced
 * ventilation per volume and the curtain data, in that order. The shorter WriteDat4 reads the
 * calendar from the case folder and passes it to the longer one, which does the writing.
 * HvacSectionLines and CurtainLine only produce text and leave the writer to their callers.
 * Problems from the site check and the calendar reader join those found here in one result.
 */
#include "run/dat4.h"

#include "inputwriter.h"

#include "foundation/helpers.h"
#include "foundation/units.h"
#include "platform/paths.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <stdexcept>

namespace EngineInput {

namespace fs = std::filesystem;
using detail::InputFileWriter;
using ShadeUnits::percentToFractionByHundredth;
namespace A = TORVE1::SurfaceAttr;

namespace {

double value(std::string_view text) { return TORVE1::SafeVal(TORVE1::TrimView(text)).value_or(0.0); }

// Gives 0 for unreadable text and for values beyond the range CInt is given; CurtainLine refuses
// 0, and no later volume has that number.
int nearest(std::string_view text) {
  const double v = value(text);
  return v > -1e9 && v < 1e9 ? vb::CInt(v) : 0;
}

bool given(std::string_view text) { return !TORVE1::TrimView(text).empty(); }

std::string left(std::string_view text, std::size_t n) { return std::string(text.substr(0, std::min(n, text.size()))); }

// Turns the slashes into tabs and keeps the order of the parts, so "15/4" becomes two
// tab-separated fields, 15 and 4.
std::string datePair(std::string_view date) {
  std::string s(date);
  std::replace(s.begin(), s.end(), '/', '\t');
  return s;
}

// Empty interval values: no infiltration, unlimited power, no heating,
// unlimited power, no cooling, no internal loads.
constexpr std::array<const char*, 6> kEmptyValues = {"0", "1E+20", "-1E+20", "1E+20", "1E+20", "0"};

// An unknown type still takes up one line, left blank, so the lines after it keep their places.
void writeCurtain(InputFileWriter& w, const CaseTables& t, int type, const std::string& what) {
  if (auto line = CurtainLine(t, type)) {
    w.line(*line);
  } else {
    w.problem(what + ": curtain type " + std::to_string(type) + " is not in the moveable-insulation library");
    w.line("");
  }
}

}  // namespace

// Each count stands before the entries it announces and is taken from the size of the list itself,
// so the two cannot disagree. WriteDat4 checks the number of the active calendar before it calls
// this.
std::vector<std::string> HvacSectionLines(const HvacCalendars& calendars, int volumeCount) {
  std::vector<std::string> out;
  out.push_back(SForm(static_cast<double>(calendars.internalLoadsFlag)) + "\t");
  out.push_back(TORVE1::Trim(calendars.internalLoadsFile));
  const HvacCalendar& cal = calendars.active();
  out.push_back(cal.name);
  // The calendar has entries for kHvacVolumes volumes; a volume beyond that gets no lines.
  for (int v = 1; v <= std::min(volumeCount, kHvacVolumes); ++v) {
    const HvacVolume& volume = cal.volumes[static_cast<std::size_t>(v - 1)];
    // Any type but 0 means daily periods to the HVAC form; the engine reads
    // only 1 as daily, so the type goes over as 0 or 1.
    out.push_back(SForm(volume.operatingType == 0 ? 0.0 : 1.0) + "\t1E+20\t1E+20");
    out.push_back(SForm(static_cast<double>(volume.periods.size())));
    for (const HvacPeriod& period : volume.periods) {
      out.push_back(datePair(period.startDate) + "\t" + datePair(period.endDate));
      out.push_back(SForm(static_cast<double>(period.intervals.size())));
      for (const HvacInterval& interval : period.intervals) {
        std::string line = interval.startHour + "\t" + interval.endHour;
        // An empty cell takes the default of its column, so each interval keeps eight
        // tab-separated fields: two hours and six values.
        for (std::size_t k = 0; k < 6; ++k)
          line += "\t" + (given(interval.values[k]) ? interval.values[k] : std::string(kEmptyValues[k]));
        out.push_back(std::move(line));
      }
    }
  }
  return out;
}

// Types count from 1, and one outside the library gives nullopt. The columns change order on the
// way: a row of 40, 70 and 2 goes over as 0.7, 2 and 0.4.
std::optional<std::string> CurtainLine(const CaseTables& t, int curtainType) {
  if (curtainType < 1 || curtainType > t.moveInsCount || curtainType > TORVE1::kMaxMoveInsTypes) return std::nullopt;
  const TORVE1::MoveInsRow& row = t.moveIns[static_cast<std::size_t>(curtainType)];
  return SFormBare(percentToFractionByHundredth(value(row[1]))) + " " + TORVE1::Trim(row[2]) + " " +
         SFormBare(percentToFractionByHundredth(value(row[0]))) + " ";
}

WriteResult WriteDat4(const CaseTables& t, const fs::path& caseFolder, platform::AtomicFileGroup* group) {
  return WriteDat4(t, ReadHvacCalendar(t.volumeCount(), caseFolder), caseFolder, group);
}

WriteResult WriteDat4(const CaseTables& t, const HvacCalendars& calendars, const fs::path& caseFolder,
                      platform::AtomicFileGroup* group) {
  InputFileWriter w(caseFolder / "DAT4.DAT", group);
  const int volumes = t.volumeCount();
  const auto& site = t.site;
  const auto& gen = t.genPars;
  const auto& out = t.outputHeader;

  // The run options go over as the case's SITE.INP holds them; one VAK
  // would not take (or would get cut) is refused with SITE.INP's line. A
  // case without the file has no site to judge (its lines stay empty).
  if (const auto siteFile = platform::resolve(caseFolder / "SITE.INP"))
    for (const auto& p : TORVE1::SiteOptionProblems(site)) w.result().problems.push_back(p.at(siteFile->string()));
  // Cuts an option to the length allowed for it, so an overlong text cannot push the other options
  // along the line.
  const auto option = [&](int line) { return left(site[static_cast<std::size_t>(line)], TORVE1::kSiteOptionChars); };
  w.line(left(t.accuracyLevel, 1) + " " + option(12) + " " + option(13) + " " + option(14));
  w.line(site[5]);
  w.line(t.headline);
  // Used twice: Y is written as 0 and anything else as 1, and an empty gen[4] defaults to 11.0
  // with Y and to 15.0 without.
  const bool skyRadiation = TORVE1::Trim(gen[1]) == "Y";
  w.line(skyRadiation ? "0" : "1");
  w.field(gen[6], 0, 10, "loops of the first day").endLine();
  w.field(out[1], 0, 10, "output type").endLine();
  const std::string exterior = given(gen[4]) ? TORVE1::Trim(gen[4]) : std::string(skyRadiation ? "11.0" : "15.0");
  const std::string interior = given(gen[5]) ? TORVE1::Trim(gen[5]) : std::string("-1");
  w.line(TORVE1::Trim(gen[3]) + " " + exterior + " " + interior + " " +
         SFormBare(percentToFractionByHundredth(value(gen[2]))));

  // Ticks are stored as -1. The choice per volume needs output type 2 as well as its tick, and the
  // volume count is then written negative, -3 for three volumes, ahead of one line per volume.
  if (TORVE1::Trim(out[1]) == "2" && TORVE1::Trim(out[2]) == "-1") {
    w.line("     1" + TORVE1::PadField(std::to_string(-volumes), 6, "H"));
    for (int v = 1; v <= volumes; ++v) {
      std::string digits;
      // Strings together the numbers of the ticked boxes: 1, 3 and 6 give "136". With none ticked
      // the volume still gets its line, as "0".
      for (int k = 1; k <= 6; ++k)
        if (TORVE1::Trim(t.outputTicks[static_cast<std::size_t>(v)][static_cast<std::size_t>(k)]) == "-1")
          digits += static_cast<char>('0' + k);
      w.line(digits.empty() ? "0" : digits);
    }
  } else {
    w.line("      0      0");
  }

  const bool surfaceTemperatures = TORVE1::Trim(out[3]) == "-1";
  std::string comfort;
  // Covers kMaxVolumes volumes, not just those of the case, so the length of the line is fixed.
  // Without the surface temperature tick the comfort ticks are ignored and each digit is 0.
  for (int v = 1; v <= TORVE1::kMaxVolumes; ++v)
    comfort += surfaceTemperatures && TORVE1::Trim(t.outputTicks[static_cast<std::size_t>(v)][TORVE1::TickComfort]) == "-1"
                   ? '1'
                   : '0';
  comfort += '0';
  w.line(comfort);

  // HVAC section: only from a calendar file read whole.
  for (const std::string& p : calendars.problems) w.result().problems.push_back(p);
  // An active calendar above the limit leaves the HVAC section out. The message is added only if
  // the reader reported nothing, to avoid a second one for the same cause.
  if (calendars.activeCalendar > kHvacCalendars) {
    if (calendars.problems.empty())
      w.problem("HVAC calendar: active calendar " + std::to_string(calendars.activeCalendar) + " is not 1 to 4");
  } else {
    for (const std::string& line : HvacSectionLines(calendars, volumes)) w.line(line);
  }

  // Ventilation: per volume the furniture flag (-1 none), the fan mode 0 and
  // one flow per space the engine pairs it with: the later volumes in order,
  // then the outdoors. Negative flows leave the volume.
  for (int h = 1; h <= volumes; ++h) {
    w.field(-1.0, 2, 10, "furniture flag").endLine();
    w.field(0.0, 2, 10, "fan mode").endLine();
    std::vector<int> towards;
    int fromOutdoors = 0;
    // Flows that leave volume h come first, in table order and with their sign turned; the loop
    // after this adds those from the outdoors. Two passes keep the outdoors last wherever its row
    // stands in the table.
    for (const TORVE1::ForceVenRow& row : t.forcedVentilation)
      if (value(row.from) == h) {
        towards.push_back(nearest(row.to));
        w.field(-value(row.flow), 2, 10, "forced ventilation " + TORVE1::Trim(row.from) + " -> " + TORVE1::Trim(row.to))
            .endLine();
      }
    for (const TORVE1::ForceVenRow& row : t.forcedVentilation)
      if (value(row.to) == h && TORVE1::Trim(row.from) == "0") {
        ++fromOutdoors;
        w.field(value(row.flow), 2, 10, "forced ventilation 0 -> " + TORVE1::Trim(row.to)).endLine();
      }
    // The flow lines do not name their target, so only their order tells where each one goes. The
    // whole list is therefore compared: with three volumes, volume 1 needs 2 then 3, and volume 3
    // needs none besides the flow from the outdoors.
    std::vector<int> expected;
    for (int j = h + 1; j <= volumes; ++j) expected.push_back(j);
    if (towards != expected || fromOutdoors != 1)
      w.problem("forced ventilation of volume " + std::to_string(h) +
                ": the table needs one flow to each later volume in order and one from the outdoors");
  }

  // Curtains: one type for all, or one line per curtain in element order.
  int lowest = 9999, highest = 0;
  // Finds the lowest and highest curtain type in use. With no curtain the start values remain,
  // lowest above highest, and neither branch below writes anything.
  for (int e = 1; e <= t.elementCount && e <= TORVE1::kMaxElements; ++e) {
    const auto& a = t.elements.attributes[static_cast<std::size_t>(e)];
    for (int attr : {int(A::MainCurtainType), int(A::HoleCurtainType)})
      if (value(a[static_cast<std::size_t>(attr)]) > 0) {
        const int type = nearest(a[static_cast<std::size_t>(attr)]);
        lowest = std::min(lowest, type);
        highest = std::max(highest, type);
      }
  }
  // Equal bounds mean that the whole case uses one type, so a single line serves all curtains.
  if (lowest > 0 && lowest == highest) {
    w.field(0.0, 0, 10, "curtain mode").endLine();
    writeCurtain(w, t, lowest, "curtain");
  } else if (lowest < highest) {
    w.field(2.0, 0, 10, "curtain mode").endLine();
    for (int e = 1; e <= t.elementCount && e <= TORVE1::kMaxElements; ++e) {
      const auto& a = t.elements.attributes[static_cast<std::size_t>(e)];
      const std::string what = "element " + std::to_string(e) + " (" + t.elements.names[static_cast<std::size_t>(e)] + ")";
      // The lines carry no element number, so their order alone ties them to the curtains: by
      // element, the main part before its hole.
      if (value(a[A::MainCurtainType]) > 0) writeCurtain(w, t, nearest(a[A::MainCurtainType]), what);
      if (value(a[A::ShapeIndex]) == 2 && value(a[A::HoleCurtainType]) > 0)
        writeCurtain(w, t, nearest(a[A::HoleCurtainType]), what + " hole");
    }
  }
  return w.commit();
}

}  // namespace EngineInput
