// The hostile numbers of field_substitution.h, field by field, in the text
// files VAK reads from the case: its case input DAT4.DAT and the window
// state WSState.dat (read by every engine through one reader).
#include "field_substitution.h"

namespace {

using chaintest::FieldSubstitution;
using chaintest::kVak;
using chaintest::kVasp;
using chaintest::MayHold;
using chaintest::SweepOptions;

// VAK's listing writes "Infinity" for the calendar's unlimited powers.
const SweepOptions kListing{{}, {"Vak.lis"}};

// DAT4.DAT of the base case: two volumes, no fixed outdoor temperature, one
// HVAC period per volume, no fans, no moveable insulation.
//   1 solution type, no-sun, fixed-outdoor flag, outdoor temperature
//   4-7 sky flag, warm-up days, print option, ground and film line
//   8-11 output selection (1 -2, codes 123456 and 123), comfort flags
//   12-24 internal-loads flag, name, HVAC calendar of both volumes
//   25-31 per volume: furniture flag, fan mode, fan capacities

TEST_F(FieldSubstitution, VakGeneralRecords) {
  Sweep(kVak, "DAT4.DAT",
        {{1, 1, "-1", "a no-sun flag of 0 or below keeps the sun"},
         {1, 2, "-1", "a fixed-outdoor flag of 0 or below keeps the climate's outdoor temperatures"},
         {1, 3, "*", "the outdoor temperature is not used while the fixed-outdoor flag is 0"},
         {6, 0, "-1", "a print option other than 1 and 2 writes the summaries only"},
         {6, 0, "2147483648", "the F10.2 field reads its first ten columns, 2147483.64: a print option that writes the "
                              "summaries only"},
         {7, 2, "-1", "a negative interior film coefficient asks for it to be calculated"}},
        {1, 4, 5, 6, 7}, kListing);
}

TEST_F(FieldSubstitution, VakOutputSelection) {
  Sweep(kVak, "DAT4.DAT",
        {{8, 1, "-1", "-1 asks for the code of volume 1 only; the base case's second code then stands where the "
                      "surface-temperature flags belong and is refused there (line 10)"},
         {9, 0, "-1", "an output code of 0 or below names no quantity"},
         {10, 0, "-1", "an output code of 0 or below names no quantity"},
         {12, 0, "-1", "an internal-loads flag of 0 or below takes the loads from the HVAC calendar"}},
        {8, 9, 10, 11, 12}, kListing);
}

// An interval line holds from hour, to hour, infiltration, maximum heating
// power, heating set point, maximum cooling power, cooling set point and
// internal loads; a volume's first line its type and two default powers.
std::vector<MayHold> calendarValues(int head, int interval) {
  return {{head, 1, "2147483648", "a default heating power of 2^31 W lies within 0 to 1E+20 (unlimited)"},
          {head, 2, "2147483648", "a default cooling power of 2^31 W lies within 0 to 1E+20 (unlimited)"},
          {interval, 3, "2147483648", "a heating power of 2^31 W lies within 0 to 1E+20 (unlimited)"},
          {interval, 4, "-1", "a heating set point of -1 C"},
          {interval, 5, "2147483648", "a cooling power of 2^31 W lies within 0 to 1E+20 (unlimited)"},
          {interval, 6, "-1", "a cooling set point of -1 C"},
          {interval, 7, "-1", "internal loads of -1 W (the form takes -99999 to 999999)"}};
}

// Line 14 is the calendar's name, a text (its "21" is not a number).
TEST_F(FieldSubstitution, VakHvacCalendar) {
  Sweep(kVak, "DAT4.DAT", calendarValues(15, 19), {15, 16, 17, 18, 19}, kListing);
}

TEST_F(FieldSubstitution, VakHvacCalendarSecondVolume) {
  Sweep(kVak, "DAT4.DAT", calendarValues(20, 24), {20, 21, 22, 23, 24}, kListing);
}

TEST_F(FieldSubstitution, VakFurnitureAndFans) {
  Sweep(kVak, "DAT4.DAT",
        {{25, 0, "-1", "the furniture flag the case form writes (no furniture)"},
         {26, 0, "-1", "a fan mode other than 1 reads the capacities that follow"},
         {26, 0, "2147483648", "the F10.2 field reads its first ten columns, 2147483.64: a fan mode that reads the "
                               "capacities that follow"},
         {29, 0, "-1", "the furniture flag the case form writes (no furniture)"},
         {30, 0, "-1", "a fan mode other than 1 reads the capacities that follow"},
         {30, 0, "2147483648", "the F10.2 field reads its first ten columns, 2147483.64: a fan mode that reads the "
                               "capacities that follow"}},
        {25, 26, 27, 28, 29, 30, 31}, kListing);
}

// The base case's window state: the window line, the window-size line (not
// read by the engines) and the ventilated-window line.
const std::vector<MayHold> kWindowStateMayHold = {
    {2, 1, "*", "the window-size line is not read by the engines"},
    {2, 2, "*", "the window-size line is not read by the engines"},
    {2, 3, "*", "the window-size line is not read by the engines"},
    {3, 7, "-1", "a T-control temperature of -1 C"}};

TEST_F(FieldSubstitution, VakWindowState) { Sweep(kVak, "WSState.dat", kWindowStateMayHold, {}, kListing); }

TEST_F(FieldSubstitution, VaspWindowState) { Sweep(kVasp, "WSState.dat", kWindowStateMayHold); }

// The base case's window state with one exterior device line of 14 fields:
// kind, device kind, position, product id, gap, field 6, the PV flag,
// efficiency and temperature coefficient, and the shutter's air gap,
// thickness (mm), conductivity, ventilation flag and ventilated gap.
std::string windowStateWith(const std::string& device) {
  return "1, 1 , 2\r\n3, 250 ,1,1.3\r\n54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.3, 0 \r\n" + device + "\r\n";
}

TEST_F(FieldSubstitution, VakWindowStateShutter) {
  Sweep(kVak, "WSState.dat", {{4, 5, "-1", "field 6 of every device but the fixed slat screen is -1"}}, {4},
        {windowStateWith("2, 7, 1, 7001, 0, -1, 0, 0, 0, 10, 20, 0.5, 1, 5"), {"Vak.lis"}});
}

TEST_F(FieldSubstitution, VakWindowStatePvAwning) {
  std::vector<MayHold> mayHold = {{4, 5, "-1", "field 6 of every device but the fixed slat screen is -1"}};
  for (int field = 9; field <= 13; ++field)
    mayHold.push_back({4, field, "*", "fields 10 to 14 of the PV awning are not read"});
  Sweep(kVak, "WSState.dat", mayHold, {4},
        {windowStateWith("2, 6, 1, 6001, 0, -1, 1, 0.15, 0.004, 0, 0, 0, 0, 0"), {"Vak.lis"}});
}

}  // namespace
