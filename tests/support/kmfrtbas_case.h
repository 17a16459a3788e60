// The engine files of a comfort volume, made by hand for the tests of the
// comfort geometry builder and of the comfort files' contract: the sections
// of Kmfrtbas.DAT, a Surf_Tmp.TXT and DAT4.DAT.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kmfrtbascase {

inline std::string fmt(const char* format, double a) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a);
  return buffer;
}

// A side of the comfort volume as the engines describe it.
struct SideDef {
  int side;
  int surface;
  int typeCode;
  int otherVolume;
  float r1;
  float r2;
  std::vector<float> xyz;  // 3 per corner
};

// The engine files of a case: comfort volume 1, a period from 15 March to
// 10 April 2001 (four quarter-month insolation blocks), and hourly values
// that tell the day, hour and block they belong to.
struct CaseFiles {
  std::vector<SideDef> sides = {
      {1, 1, 2, 0, 0.9f, 0.1f, {0, 0, 0, 0, 3, 0, 4, 3, 0, 4, 0, 0}},
      {4, 2, 1, 2, 0.8f, 0.2f, {0, 0, 2.7f, 4, 0, 2.7f, 4, 3, 2.7f}},
  };
  std::string period = "  2001.0 3.0 15.0 2001.0 4.0 10.0";  // as VUNA writes it
  int days = 27;
  // Blocks in file order: March 15-21, March 22-31, April 1-7, April 8-14.
  int blocks = 4;

  // Insolation of side s (index) in block b for hour h, present 8..16.
  int sunSideStep = 10;  // between the values of neighbouring sides
  float sunValue(int b, int h, int index) const { return static_cast<float>(b + sunSideStep * index) + h / 100.0f; }
  static float irradiance(int h) { return 10.0f * static_cast<float>(h); }
  static float vak2Value(int day, int h, int index) { return static_cast<float>(day) + h / 100.0f - 5.0f * index; }
  static float surfaceTemperature(int h, int index) { return 20.0f + static_cast<float>(index) + h / 100.0f; }
  static float nodeTemperature(int day, int h) { return 22.0f + day / 10.0f + h / 100.0f; }

  std::string kmfrtbas() const {
    const int ns = static_cast<int>(sides.size());
    std::string t = "C***VASP-S\r\n    1\r\n";
    int n = 0;
    for (const auto& s : sides) {
      t += "    " + std::to_string(++n) + "    " + std::to_string(s.side) + "    " + std::to_string(s.surface) +
           "    1    " + std::to_string(s.xyz.size() / 3) + "\r\n";
      for (std::size_t k = 0; k < s.xyz.size(); ++k) {
        t += fmt("%7.2f", s.xyz[k]);
        if ((k + 1) % 9 == 0 || k + 1 == s.xyz.size()) t += "\r\n";
      }
    }
    t += "C***VASP-E\r\nC***VEZ-S\r\n    1\r\n    " + std::to_string(ns) + "\r\n";
    n = 0;
    for (const auto& s : sides)
      t += "    " + std::to_string(++n) + "    " + std::to_string(s.side) + "    " + std::to_string(s.surface) +
           "   12.00\r\n";
    t += "C***VEZ-E\r\nC***VUNA-S\r\n    1\r\n   15.0\r\n" + period + "\r\n";
    for (int b = 1; b <= blocks; ++b) {
      t += "           1          " + std::to_string(70 + b) + "\r\n";
      for (int h = 1; h <= 24; ++h) {
        t += "  " + std::to_string(h) + "  0  " + fmt("%.3f", 0.1 * b) + "  " + fmt("%.3f", 0.01 * h) + " -0.5\r\n";
        if (h < 8 || h > 16) continue;
        for (std::size_t i = 0; i < sides.size(); ++i)
          t += fmt("%4.0f", h) + " 1   0" + fmt("%4.0f", sides[i].side) + "     1.000     2.000" +
               fmt("%10.3f", sunValue(b, h, static_cast<int>(i))) + "\r\n";
        if (h == 12) t += fmt("%4.0f", h) + " 1   0   3     1.000     2.000    99.000\r\n";  // another volume's side
      }
    }
    t += "C***VUNA-E\r\nC***VAK1-S\r\n    1\r\n";
    n = 0;
    for (const auto& s : sides) {
      ++n;
      t += " " + std::to_string(n) + " " + std::to_string(s.surface) + " " + std::to_string(s.side) + " " +
           std::to_string(s.typeCode) + " 1 " + std::to_string(s.otherVolume) + " " + fmt("%.2f", s.r1) + " " +
           fmt("%.2f", s.r2) + "\r\n";
    }
    t += "C***VAK1-E\r\nC***VAK2-S\r\n";
    for (int d = 1; d <= days; ++d)
      for (int h = 1; h <= 24; ++h) {
        t += fmt("%3.0f", h) + "  1" + fmt("%10.3f", irradiance(h)) + fmt("%3.0f", ns);
        for (int i = 0; i < ns; ++i) t += fmt("%8.3f", vak2Value(d, h, i));
        t += "\r\n";
      }
    return t + "C***VAK2-E\r\n";
  }

  // Volume 2 is selected too, and comes first each hour; volume 1's record
  // runs over two lines.
  std::string surfTmp() const {
    const int ns = static_cast<int>(sides.size());
    std::string t;
    for (int i = 0; i < 22; ++i) t += "C header line " + std::to_string(i + 1) + "\r\n";
    t += " 2\r\n 2 2\r\n 1 " + std::to_string(ns + 1) + "\r\n";
    for (int d = 1; d <= days; ++d)
      for (int h = 1; h <= 24; ++h) {
        t += " " + std::to_string(h) + " 2 1 15.0 16.0 17.0 18.0\r\n";
        t += " " + std::to_string(h) + " 1 1";
        for (int i = 0; i < ns; ++i) t += " " + fmt("%.2f", surfaceTemperature(h, i));
        t += " 30.0\r\n " + fmt("%.3f", nodeTemperature(d, h)) + " 21.5\r\n";
      }
    return t;
  }
};

inline std::string dat4(const std::string& comfortFlags) {
  return "2 0 0 -1000\r\nStockholm 1971.cli\r\nBase case\r\n0\r\n        3.\r\n        0.\r\n0.1 11.0 -1 .2\r\n"
         "      0      0\r\n" +
         comfortFlags + "\r\n 0\t\r\nInternalLoads.txt\r\n";
}

}  // namespace kmfrtbascase
