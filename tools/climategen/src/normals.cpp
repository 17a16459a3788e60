// Reading the monthly normals of a site.
#include "climategen/climategen.h"
#include "platform/trim.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace climategen {

namespace {

// Only A to Z are changed, with no locale involved, so "Time Meridian" matches the key "time
// meridian".
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The whole text must be one finite number. from_chars ignores the locale and takes no leading
// plus, so "4,5", "+5", "12x" and an empty text all give nullopt. It does parse "inf" and "nan",
// which the isfinite test then refuses.
std::optional<double> number(std::string_view text) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    // With trailing blanks the last pass finds j equal to i, and this test keeps an empty word out
    // of the count.
    if (j > i) out.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

bool isAscii(std::string_view s) {
  // The loop variable is unsigned because a plain char may be signed, and bytes from 0x80 up would
  // then compare as negative.
  for (unsigned char c : s)
    if (c >= 0x80 || (c < 0x20 && c != '\t')) return false;
  return true;
}

// Both bounds are allowed values.
struct Range {
  double low, high;
};

}  // namespace

// Reading goes on after a bad line, so one run reports the problems of the whole file. The normals
// are set only when the problem list stays empty; values stored from a faulty file therefore never
// reach the caller.
NormalsResult parseNormals(std::string_view text, std::string_view fileName) {
  NormalsResult result;
  SiteNormals n;
  const std::string file(fileName);
  auto problem = [&](int line, const std::string& what) {
    result.problems.push_back(file + " line " + std::to_string(line) + ": " + what);
  };

  // The index into seen and kKeys is also the case number of the switch below, and the tests on k
  // for empty values, header keys and the optional country use it too. A new or moved key must be
  // changed in all these places.
  bool seen[8] = {};
  static constexpr const char* kKeys[8] = {"site", "country", "latitude", "longitude", "time meridian",
                                           "year", "seed", "source"};
  std::array<bool, 12> monthSeen{};

  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = platform::trim(raw, platform::kBlanksTabsLineEnds);
    if (line.empty() || line[0] == '#') continue;
    if (!isAscii(line)) {
      problem(lineNo, "only ASCII characters are allowed (the climate file header is ASCII)");
      continue;
    }
    const auto colon = line.find(':');
    // A line that starts with a digit is a month line even if it holds a colon. A line with
    // neither a leading digit nor a colon also goes to the month branch, where the word count or
    // the number check reports it.
    if (colon != std::string::npos && !(line[0] >= '0' && line[0] <= '9')) {
      const std::string key = lower(platform::trim(line.substr(0, colon), platform::kBlanksTabsLineEnds));
      const std::string value = platform::trim(line.substr(colon + 1), platform::kBlanksTabsLineEnds);
      int k = 0;
      while (k < 8 && key != kKeys[k]) ++k;
      if (k == 8) {
        problem(lineNo, "unknown key \"" + key + "\"");
        // Leaving here keeps k = 8 from indexing past the end of seen.
        continue;
      }
      if (seen[k]) problem(lineNo, "\"" + key + "\" given twice");
      seen[k] = true;
      // Outside the range or on a bad number the target keeps its old value, and the problem
      // recorded here is what stops the result.
      auto real = [&](Range r, double& target) {
        const auto v = number(value);
        if (!v || *v < r.low || *v > r.high)
          problem(lineNo, key + " \"" + value + "\" must be a number from " + std::to_string(r.low) + " to " +
                              std::to_string(r.high));
        else
          target = *v;
      };
      switch (k) {
        case 0: n.site = value; break;
        case 1: n.country = value; break;
        case 2: real({-90, 90}, n.latitudeDeg); break;
        case 3: real({-180, 180}, n.longitudeDeg); break;
        case 4: real({-180, 180}, n.meridianDeg); break;
        case 5: {
          // A refused number leaves y at 0, which equals n.year, so just the range problem is
          // reported. With 2004.5 the range passes, n.year becomes 2004 and the comparison reports
          // the fraction.
          double y = 0;
          real({1901, 2099}, y);
          n.year = static_cast<int>(y);
          if (y != n.year) problem(lineNo, "year must be a whole number");
          break;
        }
        case 6: {
          // The seed is parsed as an integer because a double would lose digits above 2^53. A
          // minus sign, a fraction or a value beyond 64 bits is refused.
          std::uint64_t s = 0;
          const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
          if (ec != std::errc() || ptr != value.data() + value.size())
            problem(lineNo, "seed \"" + value + "\" must be a whole number >= 0");
          n.seed = s;
          break;
        }
        case 7: n.source = value; break;
      }
      if ((k == 0 || k == 7) && value.empty()) problem(lineNo, key + " is empty");
      // The site form takes the first header line holding one of its keys.
      if (k == 0 || k == 1 || k == 7)
        for (const char* headerKey : {"latitude:", "longitude:", "time meridian:", "1:st day:", "last day:"})
          if (lower(value).find(headerKey) != std::string::npos)
            problem(lineNo, key + " must not hold \"" + headerKey + "\", a key of the climate file header");
      continue;
    }

    // A month line: month Tmean range global RH sd.
    const std::vector<std::string> w = words(line);
    if (w.size() != 6) {
      problem(lineNo, "a month line holds 6 numbers (month, mean temperature, daily range, global radiation, "
                      "relative humidity, day-to-day spread), found " + std::to_string(w.size()));
      continue;
    }
    std::array<double, 6> v{};
    bool good = true;
    // Each word is tried before the line is given up, so two bad numbers on one line give two
    // problems.
    for (std::size_t i = 0; i < 6; ++i) {
      const auto x = number(w[i]);
      if (!x) {
        problem(lineNo, "\"" + w[i] + "\" is not a number");
        good = false;
      } else {
        v[i] = *x;
      }
    }
    if (!good) continue;
    const int month = static_cast<int>(v[0]);
    // The comparison with the truncated value refuses a fraction: 3.5 becomes 3 and differs, while
    // "3.0" passes as March.
    if (v[0] != month || month < 1 || month > 12) {
      problem(lineNo, "month \"" + w[0] + "\" must be 1 to 12");
      continue;
    }
    if (monthSeen[static_cast<std::size_t>(month - 1)]) problem(lineNo, "month " + w[0] + " given twice");
    monthSeen[static_cast<std::size_t>(month - 1)] = true;
    // Ranges and names follow the columns after the month, hence v[i + 1]: index 0 is the mean
    // temperature in v[1].
    static constexpr std::array<Range, 5> kRanges = {{{-60, 45}, {0, 30}, {0, 350}, {1, 100}, {0, 15}}};
    static constexpr std::array<const char*, 5> kNames = {"mean temperature", "daily range", "global radiation",
                                                          "relative humidity", "day-to-day spread"};
    for (std::size_t i = 0; i < 5; ++i)
      if (v[i + 1] < kRanges[i].low || v[i + 1] > kRanges[i].high)
        problem(lineNo, std::string(kNames[i]) + " " + w[i + 1] + " is outside " + std::to_string(kRanges[i].low) +
                            " to " + std::to_string(kRanges[i].high));
    MonthNormals& m = n.months[static_cast<std::size_t>(month - 1)];
    m = {v[1], v[2], v[3], v[4], v[5]};
  }

  // Key 1, the country, is the one that may be left out.
  for (int k = 0; k < 8; ++k)
    if (!seen[k] && k != 1) result.problems.push_back(file + ": \"" + kKeys[k] + ":\" is missing");
  for (std::size_t m = 0; m < 12; ++m)
    if (!monthSeen[m]) result.problems.push_back(file + ": month " + std::to_string(m + 1) + " is missing");
  if (result.problems.empty()) result.normals = std::move(n);
  return result;
}

}  // namespace climategen
