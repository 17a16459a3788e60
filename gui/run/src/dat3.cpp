/*
 * Builds DAT3.DAT from the site values: rotation, location and the first and last day of the
 * simulation, then a curtain schedule if a window of the case has a curtain. The schedule comes
 * from a table of calendar months and is written out for each month of the period, so its length
 * follows from the dates. A period that is no run of months is noted as a problem and leaves the
 * schedule out.
 */
#include "run/dat3.h"

#include "inputwriter.h"

#include "foundation/helpers.h"
#include "platform/vbnum.h"

#include <cmath>

namespace EngineInput {

namespace fs = std::filesystem;
using detail::InputFileWriter;
namespace A = TORVE1::SurfaceAttr;

namespace {

double value(std::string_view text) { return TORVE1::SafeVal(TORVE1::TrimView(text)).value_or(0.0); }

bool given(const std::string& text) { return !TORVE1::TrimView(text).empty(); }

// The nearest whole number of a site value, when it has one in int range.
std::optional<int> whole(const std::string& text) {
  const double v = value(text);
  // The negated test also turns away NaN, for which a plain comparison with the limit would be
  // false.
  if (!(std::fabs(v) < 1e9)) return std::nullopt;
  return vb::CInt(v);
}

}  // namespace

bool CaseHasCurtains(const CaseTables& t) {
  for (int e = 1; e <= t.elementCount && e <= TORVE1::kMaxElements; ++e) {
    const TORVE1::ElementAttributes& a = t.elements.attributes[static_cast<std::size_t>(e)];
    if (given(a[A::MainWindowType]) && given(a[A::MainCurtainType])) return true;
    // Index 2 is the shape with a hole, which DAT1.DAT writes as shape code 3.
    if (value(a[A::ShapeIndex]) == 2 && given(a[A::HoleWindowType]) && given(a[A::HoleCurtainType])) return true;
  }
  return false;
}

WriteResult WriteDat3(const CaseTables& t, const fs::path& caseFolder, platform::AtomicFileGroup* group) {
  InputFileWriter w(caseFolder / "DAT3.DAT", group);
  const auto& s = t.site;
  w.line(t.headline);
  w.field(s[4], 3, 10, "rotation").endLine();
  w.field(s[1], 3, 10, "latitude").field(s[2], 3, 10, "longitude").field(s[3], 3, 10, "time meridian").endLine();
  static constexpr const char* kDateNames[] = {"first year", "first month", "first day",
                                               "last year",  "last month",  "last day"};
  for (int k = 0; k < 6; ++k) w.field(s[static_cast<std::size_t>(6 + k)], 3, 10, kDateNames[k]).endLine();

  if (CaseHasCurtains(t)) {
    const auto y1 = whole(s[6]), m1 = whole(s[7]), y2 = whole(s[9]), m2 = whole(s[10]);
    const bool monthsOk = m1 && m2 && *m1 >= 1 && *m1 <= 12 && *m2 >= 1 && *m2 <= 12;
    // The checks for missing values come first, since the comparisons after them dereference the
    // years and months.
    if (!y1 || !y2 || !monthsOk || *y2 < *y1 || (*y2 == *y1 && *m2 < *m1)) {
      w.problem("the simulation period " + TORVE1::Trim(s[6]) + "-" + TORVE1::Trim(s[7]) + " to " +
                TORVE1::Trim(s[9]) + "-" + TORVE1::Trim(s[10]) + " is no run of months for the curtain schedule");
    } else {
      for (int y = *y1; y <= *y2; ++y) {
        // Years in between run from 1 to 12: month 11 of year 1 to month 2 of year 3 gives 2 + 12
        // + 2 = 16 months.
        const int first = y == *y1 ? *m1 : 1;
        const int last = y == *y2 ? *m2 : 12;
        for (int m = first; m <= last; ++m) {
          // Looked up by month number alone, so each year repeats the same entries.
          const TORVE1::MonthCurtain& month = t.curtainSchedule[static_cast<std::size_t>(m)];
          const std::string type = TORVE1::Trim(month.type);
          if (type != "0" && type != "1" && type != "2")
            w.problem("curtain schedule of month " + std::to_string(m) + ": type \"" + type + "\" is not 0, 1 or 2");
          w.line(month.type);
          // Only type 2 has a second line, its flags parted by blanks: "011" becomes "0 1 1 ".
          if (type == "2") {
            if (month.flags.size() != TORVE1::kScheduleHours)
              w.problem("curtain schedule of month " + std::to_string(m) + ": " + std::to_string(month.flags.size()) +
                        " hourly flags, not 24");
            std::string flags;
            for (char c : month.flags) {
              flags += c;
              flags += ' ';
            }
            w.line(flags);
          }
        }
      }
    }
  }
  return w.commit();
}

}  // namespace EngineInput
