// The hostile numbers of field_substitution.h in the text files Comfort
// reads (Kmfrtbas.DAT, Surf_tmp.TXT) and in the project's window library
// as VUNA reads it. The large files are swept on a representative set of
// lines: each section's head and its first records of each kind.
#include "field_substitution.h"

namespace {

using chaintest::FieldSubstitution;
using chaintest::kComfort;
using chaintest::kVuna;
using chaintest::MayHold;

const char* const kNotRead = "not read by the comfort builder";

// Kmfrtbas.DAT of the base case: VASP's section on lines 1-45, VEZ's on
// 46-63, VUNA's on 64-1893, VAK1 on 1894-1910, VAK2 from 1911.
std::vector<MayHold> KmfrtbasMayHold() {
  std::vector<MayHold> held;
  auto notRead = [&](int line, std::initializer_list<int> indices) {
    for (int k : indices) held.push_back({line, k, "*", kNotRead});
  };
  auto minusOne = [&](int line, std::initializer_list<int> indices, const char* why) {
    for (int k : indices) held.push_back({line, k, "-1", why});
  };
  // VASP: the comfort volume; per side its line number, side, surface and
  // volume; the corners of side 1 (lines 4-5).
  notRead(2, {0});
  notRead(3, {0, 1, 2, 3});
  notRead(6, {0, 1, 2, 3});
  minusOne(4, {0, 1, 2, 3, 4, 5, 6, 7, 8}, "a corner coordinate of -1 m");
  minusOne(5, {0, 1, 2}, "a corner coordinate of -1 m");
  // VEZ: the surface number and the area of a side line.
  notRead(49, {2, 3});
  notRead(50, {2, 3});
  // VUNA: the comfort volume, the rotation, the day line, the sun lines
  // of hours 1 and 9, and of a side record the number before its side
  // number, its cosine of incidence and its angle.
  notRead(65, {0});
  minusOne(66, {0}, "a rotation of -1 degree");
  notRead(68, {0, 1});
  minusOne(69, {2, 3, 4}, "a sun direction component of -1");
  minusOne(77, {2, 3, 4}, "a sun direction component of -1");
  notRead(78, {2, 5});
  minusOne(78, {4}, "a cosine of incidence of -1");
  // VAK1: the comfort volume; of a side line the surface and side numbers
  // and the side's own volume, and the other side's volume.
  minusOne(78, {6}, "a side's insolation value of -1 fits its field; the builder only copies it");
  notRead(1895, {0});
  for (int line : {1896, 1904}) {
    notRead(line, {1, 2, 4});
    minusOne(line, {5}, "the ground on the other side");
  }
  // VAK2: the irradiance and the side values of the hours 1 and 2, which
  // the builder only copies, hold what their fields hold.
  for (int line : {1912, 1913}) {
    minusOne(line, {2}, "an irradiance of -1 W/m2 fits its field");
    minusOne(line, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, "a side value of -1 W fits its field");
  }
  return held;
}

TEST_F(FieldSubstitution, ComfortBaseFileGeometrySection) {
  Sweep(kComfort, "Kmfrtbas.DAT", KmfrtbasMayHold(), {2, 3, 4, 5, 6});
}

TEST_F(FieldSubstitution, ComfortBaseFileGeometricFactorSection) {
  Sweep(kComfort, "Kmfrtbas.DAT", KmfrtbasMayHold(), {47, 48, 49, 50});
}

TEST_F(FieldSubstitution, ComfortBaseFileInsolationSection) {
  Sweep(kComfort, "Kmfrtbas.DAT", KmfrtbasMayHold(), {65, 66, 67, 68, 69, 77, 78});
}

TEST_F(FieldSubstitution, ComfortBaseFileThermalSections) {
  Sweep(kComfort, "Kmfrtbas.DAT", KmfrtbasMayHold(), {1895, 1896, 1904, 1912, 1913});
}

// Surf_tmp.TXT of the base case: 21 comment lines, the column names, the
// number of selected volumes (line 23), the volume and its surfaces (24)
// and from line 25 an hour's temperatures per line: the hour, the volume,
// the line number, 14 surface temperatures, the node's and the operative
// temperature, and the outdoor temperature and three values the builder
// does not read.
std::vector<MayHold> SurfTmpMayHold() {
  std::vector<MayHold> held;
  for (int line : {25, 26, 39}) {
    for (int k = 3; k <= 17; ++k) held.push_back({line, k, "-1", "a temperature of -1 degree C"});
    held.push_back({line, 18, "*", kNotRead});  // the operative temperature
    for (int k = 19; k <= 22; ++k) held.push_back({line, k, "*", kNotRead});
  }
  return held;
}

TEST_F(FieldSubstitution, SurfaceTemperatureFileHeadAndVolumes) {
  Sweep(kComfort, "Surf_tmp.TXT", SurfTmpMayHold(), {23, 24});
}

TEST_F(FieldSubstitution, SurfaceTemperatureFileFirstHours) {
  Sweep(kComfort, "Surf_tmp.TXT", SurfTmpMayHold(), {25, 26});
}

TEST_F(FieldSubstitution, SurfaceTemperatureFileHourOfTheAfternoon) {
  Sweep(kComfort, "Surf_tmp.TXT", SurfTmpMayHold(), {39});
}

// Wndw.Lib of the project as VUNA reads it: the glass count (line 1), the
// first glass (3-4), the glass of angle values (19-22), the slab glass
// (25), the gas count and the first gas (37, 39), the window-type count
// and the case's window type (44, 46-49).
TEST_F(FieldSubstitution, WindowLibraryGlasses) {
  Sweep(kVuna, "Wndw.Lib",
        {{3, 2, "-1", "data-type code -1 (angle values, as 1) is one of the codes; line 4 then holds no count"}},
        {1, 3, 4, 19, 25}, chaintest::SweepOptions{{}, {}, chaintest::In::Project});
}

TEST_F(FieldSubstitution, WindowLibraryAngleValues) {
  Sweep(kVuna, "Wndw.Lib", {}, {20, 21, 22}, chaintest::SweepOptions{{}, {}, chaintest::In::Project});
}

TEST_F(FieldSubstitution, WindowLibraryGasesAndWindowTypes) {
  // A gas's coefficients: k, dk, u, du, r, dr, p, dp; a change of -1 per
  // degree leaves no property positive in a gap of 150 C.
  Sweep(kVuna, "Wndw.Lib", {}, {37, 39, 44, 46, 47, 48, 49}, chaintest::SweepOptions{{}, {}, chaintest::In::Project});
}

// WSState.dat as VUNA reads it: the base case's three lines.
// VUNA takes the window record (line 1) and the device records; a record of
// a kind no reader takes is passed over, and the ventilation record (line 3)
// is the thermal engine's.
std::vector<MayHold> WindowStateMayHold() {
  const char* const unknownKind = "a record kind no reader takes is passed over";
  std::vector<MayHold> held = {{1, 0, "-1", unknownKind}, {2, 0, "-1", unknownKind}, {3, 0, "-1", unknownKind}};
  for (int k = 1; k <= 3; ++k) held.push_back({2, k, "*", "a record of kind 3 is not read"});
  for (int k = 1; k <= 12; ++k) held.push_back({3, k, "*", "the ventilation record is not used by VUNA"});
  return held;
}

TEST_F(FieldSubstitution, WindowStateAsTheInsolationEngineReadsIt) {
  Sweep(kVuna, "WSState.dat", WindowStateMayHold());
}

// 7.dat of the base case (56 sides, 28 walls): the side count (record 2),
// the side records of side 1 and of the window's side 17 (3, 19), side 1's
// origin and axes (59, 115), the volume count (171), the first wall
// (228), the window wall 9 and its optics (236, 237).
// An item 0 is taken for an int32: "2147483648" puts the bits of -2^31
// there, which a real32 field reads as -0.
const char* const kMinusZero = "-0 where 0 may stand";
const char* const kArea = "2^31 ft2 lies within what corners of +-999 999 m enclose";

TEST_F(FieldSubstitution, SideGeometryFileSides) {
  SweepRecords(kVuna, "7.dat",
               {// Side 1: A, B, C, NOPTS, DAREA, IVOL, NVAL, AR.
                {3, 0, "2147483648", kMinusZero},
                {3, 1, "2147483648", kMinusZero},
                {3, 2, "-1", "a normal component of -1 ft2"},
                {3, 2, "2147483648", kArea},
                {3, 4, "2147483648", kArea},
                {3, 5, "-1", "the ground, as it is"},
                {3, 7, "2147483648", kArea},
                // Side 17, the window's.
                {19, 0, "-1", "a normal component of -1 ft2"},
                {19, 0, "2147483648", kArea},
                {19, 1, "2147483648", kMinusZero},
                {19, 2, "2147483648", kMinusZero},
                {19, 4, "2147483648", kArea},
                {19, 5, "-1", "a side facing the ground"},
                {19, 7, "2147483648", kArea},
                // Side 1's origin and axes.
                {59, 0, "-1", "an origin coordinate of -1 ft"},
                {59, 1, "2147483648", kMinusZero},
                {59, 2, "2147483648", kMinusZero},
                {115, 0, "2147483648", kMinusZero},
                {115, 1, "-1", "an axis component of -1"},
                {115, 2, "2147483648", kMinusZero},
                {115, 3, "-1", "an axis component of -1"},
                {115, 4, "-1", "an axis component of -1"},
                {115, 5, "2147483648", kMinusZero},
                {115, 6, "2147483648", kMinusZero},
                {115, 7, "2147483648", kMinusZero},
                {115, 8, "-1", "an axis component of -1"}},
               {2, 3, 19, 59, 115, 171});
}

TEST_F(FieldSubstitution, SideGeometryFileWalls) {
  // Wall 1 (opaque): IMAT, IBEAD, IWITP, WDTH, HGHT, TILT; wall 9 (the
  // window) and its optics AV, TV, AIR, TIR of both sides.
  SweepRecords(kVuna, "7.dat",
               {{228, 1, "-1", "an insulation index of -1, a curtain's (either sign)"},
                {236, 1, "-1", "an insulation index of -1, a curtain's (either sign)"},
                {228, 3, "2147483648", kMinusZero},
                {228, 4, "2147483648", kMinusZero},
                {228, 5, "2147483648", kMinusZero},
                {237, 6, "2147483648", kMinusZero},
                {237, 7, "2147483648", kMinusZero}},
               {228, 236, 237});
}

}  // namespace
