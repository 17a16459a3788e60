// The hostile numbers of field_substitution.h, field by field, in the case
// geometry DAT1.DAT as VASP reads it and in the wall constructions DAT2.DAT
// and the wall list 3.DAT as VORN reads them.
#include "field_substitution.h"

#include <set>

namespace {

using chaintest::FieldSubstitution;
using chaintest::kVasp;
using chaintest::kVorn;
using chaintest::MayHold;

std::set<int> Lines(int first, int last) {
  std::set<int> lines;
  for (int n = first; n <= last; ++n) lines.insert(n);
  return lines;
}

const std::vector<MayHold> kDat1MayHold = {};

TEST_F(FieldSubstitution, Dat1HeadAndFirstPlanes) { Sweep(kVasp, "DAT1.DAT", kDat1MayHold, Lines(1, 14)); }
TEST_F(FieldSubstitution, Dat1Lines15To29) { Sweep(kVasp, "DAT1.DAT", kDat1MayHold, Lines(15, 29)); }
TEST_F(FieldSubstitution, Dat1Lines30To47) { Sweep(kVasp, "DAT1.DAT", kDat1MayHold, Lines(30, 47)); }
TEST_F(FieldSubstitution, Dat1Lines48To63) { Sweep(kVasp, "DAT1.DAT", kDat1MayHold, Lines(48, 63)); }
TEST_F(FieldSubstitution, Dat1Lines64To999) { Sweep(kVasp, "DAT1.DAT", kDat1MayHold, Lines(64, 999)); }

const std::vector<MayHold> kDat2MayHold = {};

TEST_F(FieldSubstitution, Dat2Lines1To29) { Sweep(kVorn, "DAT2.DAT", kDat2MayHold, Lines(1, 29)); }
TEST_F(FieldSubstitution, Dat2Lines30To60) { Sweep(kVorn, "DAT2.DAT", kDat2MayHold, Lines(30, 60)); }
TEST_F(FieldSubstitution, Dat2Lines61To999) { Sweep(kVorn, "DAT2.DAT", kDat2MayHold, Lines(61, 999)); }

const std::vector<MayHold> k3DatMayHold = {};

TEST_F(FieldSubstitution, WallListOfVorn) { Sweep(kVorn, "3.DAT", k3DatMayHold); }

}  // namespace
