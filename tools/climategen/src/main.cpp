// climategen: writes the synthetic climate year of one site.
//
//   climategen <normals file> <climate file>
//
// Reads the monthly normals, builds the hourly year and writes the climate
// file (replacing it whole). Exit status 0, or 1 with the problems on
// standard error.
#include "climategen/climategen.h"
#include "platform/textfile.h"

#include <iostream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: climategen <normals file> <climate file>\n";
    return 1;
  }
  std::string error;
  const std::optional<std::string> text = platform::readFile(argv[1], &error);
  if (!text) {
    std::cerr << "climategen: " << error << "\n";
    return 1;
  }
  const climategen::NormalsResult normals = climategen::parseNormals(*text, argv[1]);
  if (!normals.normals) {
    for (const std::string& p : normals.problems) std::cerr << "climategen: " << p << "\n";
    return 1;
  }
  const climategen::YearResult year = climategen::generateYear(*normals.normals);
  if (!year.ok()) {
    for (const std::string& p : year.problems) std::cerr << "climategen: " << argv[1] << ": " << p << "\n";
    return 1;
  }
  if (!platform::writeFileAtomic(argv[2], climategen::climateFileText(*normals.normals, year.hours), &error)) {
    std::cerr << "climategen: " << error << "\n";
    return 1;
  }
  return 0;
}
