// Result files as the thermal-load engine writes them, for the calculation
// tests: Vol_load.txt with its ten head lines and Surf_tmp.txt with its 24,
// every value followed by a TAB.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace calcfixtures {

// One hour of Vol_load.txt, fields 2 to 12.
struct VolRow {
  double outdoor = 0, global = 0;
  double temperature = 20, heating = 0, cooling = 0;
  double outer = 0, transmitted = 0, absorbed = 0;
  double temperature2 = 18, heating2 = 0, cooling2 = 0;
};

inline std::string value10(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%10.1f\t", v);
  return text;
}

inline std::string volLoadHead() {
  std::string head = "  1  1 12 31   1:123456 2:   123\r\n\r\n";
  for (const char* legend : {" Code  Variabel", " 1     Indoor temperature", " 2     Heating load", " 3     Cooling load",
                             " 4     Insolation on outer-transparent surfaces",
                             " 5     Insolation transmitted into the volume", " 6     Insolation absorbed in the volume"})
    head += std::string(legend) + "\r\n";
  head += "Hour\tO_Temperature       \tIgl                 \tVol1_Temperature    \r\n";
  return head;
}

// A Vol_load.txt of `hours` rows, row n (from 1) given by `row(n)`.
inline std::string volLoad(int hours, const std::function<VolRow(int)>& row) {
  std::string text = volLoadHead();
  for (int n = 1; n <= hours; ++n) {
    const VolRow r = row(n);
    char hour[16];
    std::snprintf(hour, sizeof hour, "%5d\t", n);
    text += hour;
    for (double v : {r.outdoor, r.global, r.temperature, r.heating, r.cooling, r.outer, r.transmitted, r.absorbed,
                     r.temperature2, r.heating2, r.cooling2})
      text += value10(v);
    text += "\r\n";
  }
  return text;
}

// A Surf_tmp.txt of `hours` rows with the 21 values of `values(n)`.
inline std::string surfTmp(int hours, const std::function<std::vector<double>(int)>& values) {
  std::string text;
  for (int k = 0; k < 21; ++k) text += "C comment\r\n";
  text += "            \tFloor       \r\n1\r\n001\t014\r\n";
  for (int n = 1; n <= hours; ++n) {
    char head[32];
    std::snprintf(head, sizeof head, "%02d\t01\t1\t", (n - 1) % 24 + 1);
    text += head;
    for (double v : values(n)) {
      char field[32];
      std::snprintf(field, sizeof field, "%7.1f\t", v);
      text += field;
    }
    text += "\r\n";
  }
  return text;
}

// A Surf_tmp.txt as VAK writes it for a room of `surfaces` surfaces: per
// hour the surface temperatures and the seven values after them (air,
// operative, outdoor, speed, PV output, PV irradiation, intake air), at most
// 30 values a line, each line led by the hour, the volume and its line
// number and padded to 264 characters.
inline std::string surfTmpRoom(int hours, int surfaces, const std::function<std::vector<double>(int)>& values) {
  std::string text;
  for (int k = 0; k < 21; ++k) text += "C comment\r\n";
  char count[32];
  std::snprintf(count, sizeof count, "001\t%03d", surfaces);
  text += "            \tFloor       \r\n1\r\n" + std::string(count) + "\r\n";
  for (int n = 1; n <= hours; ++n) {
    const std::vector<double> all = values(n);
    for (std::size_t start = 0, line = 1; start < all.size(); start += 30, ++line) {
      char head[32];
      std::snprintf(head, sizeof head, "%02d\t01\t%zu\t", (n - 1) % 24 + 1, line);
      std::string row = head;
      for (std::size_t k = start; k < std::min(all.size(), start + 30); ++k) {
        char field[32];
        std::snprintf(field, sizeof field, "%7.1f\t", all[k]);
        row += field;
      }
      if (row.size() < 264) row.append(264 - row.size(), ' ');
      text += row + "\r\n";
    }
  }
  return text;
}

// SITE.INP lines 1 to 8 with the start date in lines 6 to 8.
inline std::string siteInp(int year, int month = 1, int day = 1) {
  return "59.35\r\n18.06\r\n15\r\n0\r\nclimate.cli\r\n" + std::to_string(year) + "\r\n" + std::to_string(month) +
         "\r\n" + std::to_string(day) + "\r\n2021\r\n12\r\n31\r\n0\r\n";
}

}  // namespace calcfixtures
