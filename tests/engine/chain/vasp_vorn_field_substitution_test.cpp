// The hostile numbers of field_substitution.h, field by field, in the case
// geometry DAT1.DAT as VASP reads it and in the wall constructions DAT2.DAT
// and the wall list 3.DAT as VORN reads them.
#include "field_substitution.h"

#include <set>

namespace {

using chaintest::Field;
using chaintest::MayHold;
using chaintest::NumericFields;

std::set<int> Lines(int first, int last) {
  std::set<int> lines;
  for (int n = first; n <= last; ++n) lines.insert(n);
  return lines;
}

// The numbers of each line of a case file, by line.
std::map<int, std::vector<Field>> ByLine(const std::string& text) {
  std::map<int, std::vector<Field>> lines;
  for (const Field& f : NumericFields(text)) lines[f.line].push_back(f);
  return lines;
}

class VaspVornSubstitution : public chaintest::FieldSubstitution {
 protected:
  static std::string CaseText(const std::string& file) { return testenv::readRaw(chain_->folder / file); }

  // DAT1.DAT: -1 is a sound zenith, azimuth and corner coordinate of every
  // plane, and a sound odd-side volume (the ground) where the even side
  // faces a volume. A plane record starts with its name; where the odd-side
  // volume is -1 already it joins the z coordinate before it ("0.00-1.00")
  // and is no number of its own. The second type value of a library window
  // (type code 6) is a placeholder no engine reads: its U-value and optics
  // come from the window library. That of a shading screen (type code 0) is
  // the exterior device's reference, which VASP does not read; a negative
  // one names no device, as a negative id of the window state does.
  static std::vector<MayHold> Dat1MayHold() {
    std::vector<MayHold> held;
    const std::string text = CaseText("DAT1.DAT");
    const auto lines = ByLine(text);
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
      ++lineNumber;
      const bool planeRecord = lineNumber > 2 && std::isalpha(static_cast<unsigned char>(text[start]));
      start = text.find('\n', start);
      start = start == std::string::npos ? text.size() : start + 1;
      if (!planeRecord || !lines.count(lineNumber)) continue;
      const auto& numbers = lines.at(lineNumber);
      const char* const what[] = {"", "a zenith of -1 degree", "an azimuth of -1 degree", "x = -1 m", "y = -1 m",
                                  "z = -1 m"};
      const int angles = numbers.size() == 8 ? 6 : 5;  // the z coordinate joins a volume of -1
      for (int k = 1; k < angles; ++k) held.push_back({lineNumber, k, "-1", what[k]});
      if (numbers.size() == 8 && std::stod(numbers[7].text) >= 1)
        held.push_back({lineNumber, 6, "-1", "the ground on the odd side of a plane facing a volume"});
      const auto dims = lines.find(lineNumber + 1);
      if (dims == lines.end() || dims->second.size() != 11) continue;
      const double typeCode = std::stod(dims->second[6].text);
      if (typeCode == 6) held.push_back({lineNumber + 1, 7, "-1", "a library window's placeholder second type value"});
      if (typeCode == 0) held.push_back({lineNumber + 1, 7, "-1", "a shading screen's device reference: none"});
    }
    return held;
  }

  // 3.DAT: -1 radian is a sound tilt of every wall record; the pane count
  // of a library window (kind 6) is not used (its U-value is 2.0 whatever it
  // says); a negative kind ends the list, so the end line's first number may
  // be any negative one and its other numbers are not used.
  static std::vector<MayHold> WallListMayHold() {
    std::vector<MayHold> held;
    const auto lines = ByLine(CaseText("3.DAT"));
    for (const auto& [line, numbers] : lines) {
      if (numbers.size() != 5) continue;
      if (numbers[0].text == "-3") {
        held.push_back({line, 0, "-1", "a negative kind ends the wall list"});
        for (int k = 1; k < 5; ++k) held.push_back({line, k, "*", "the end line's other numbers are not used"});
        continue;
      }
      held.push_back({line, 4, "-1", "a tilt of -1 radian"});
      if (numbers[0].text == "6")
        for (const char* v : {"-1", "2147483648"})
          held.push_back({line + 1, 0, v, "a library window's pane count, not used"});
    }
    return held;
  }
};

TEST_F(VaspVornSubstitution, Dat1HeadAndFirstPlanes) { Sweep(chaintest::kVasp, "DAT1.DAT", Dat1MayHold(), Lines(1, 14)); }
TEST_F(VaspVornSubstitution, Dat1Lines15To29) { Sweep(chaintest::kVasp, "DAT1.DAT", Dat1MayHold(), Lines(15, 29)); }
TEST_F(VaspVornSubstitution, Dat1Lines30To47) { Sweep(chaintest::kVasp, "DAT1.DAT", Dat1MayHold(), Lines(30, 47)); }
TEST_F(VaspVornSubstitution, Dat1Lines48To63) { Sweep(chaintest::kVasp, "DAT1.DAT", Dat1MayHold(), Lines(48, 63)); }
TEST_F(VaspVornSubstitution, Dat1Lines64On) { Sweep(chaintest::kVasp, "DAT1.DAT", Dat1MayHold(), Lines(64, 9999)); }

// DAT2.DAT: every field is checked, the air space's (material 7)
// properties too, although VORN uses its own values for it.
TEST_F(VaspVornSubstitution, Dat2Lines1To29) { Sweep(chaintest::kVorn, "DAT2.DAT", {}, Lines(1, 29)); }
TEST_F(VaspVornSubstitution, Dat2Lines30To60) { Sweep(chaintest::kVorn, "DAT2.DAT", {}, Lines(30, 60)); }
TEST_F(VaspVornSubstitution, Dat2Lines61On) { Sweep(chaintest::kVorn, "DAT2.DAT", {}, Lines(61, 9999)); }

TEST_F(VaspVornSubstitution, WallListLines1To35) { Sweep(chaintest::kVorn, "3.DAT", WallListMayHold(), Lines(1, 35)); }
TEST_F(VaspVornSubstitution, WallListLines36On) { Sweep(chaintest::kVorn, "3.DAT", WallListMayHold(), Lines(36, 9999)); }

}  // namespace
