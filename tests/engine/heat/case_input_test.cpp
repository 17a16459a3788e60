#include "vak/vak.h"
#include "vak_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using vaktest::crlf;

// dat4.dat records on unit 5 and the listing on unit 6 of one run.
struct Input {
  explicit Input(const std::vector<std::string>& lines) {
    testenv::writeRaw(dir / "dat4.dat", crlf(lines));
    run.units.open(vak::kDat4Unit, dir / "dat4.dat", fortio::Status::Old);
    run.units.open(enginelib::kListingUnit, dir / "Vak.lis", fortio::Status::Replace);
  }
  std::vector<std::string> listing() {
    run.units.flush(enginelib::kListingUnit);
    return vaktest::readLines(dir / "Vak.lis");
  }
  bool listed(const std::string& text) {
    for (const auto& l : listing())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // A model of `n` volumes for the per-volume reader.
  void volumes(int n, std::vector<int> fluids = {}) {
    m.nv = n;
    m.nf = n + 1;
    m.volumes.resize(static_cast<std::size_t>(n + 1));
    for (int v = 1; v <= n; ++v) {
      vak::volume(m, v).volume = 1000.0f;
      if (static_cast<int>(fluids.size()) >= v) vak::volume(m, v).fluid = fluids[static_cast<std::size_t>(v - 1)];
    }
    m.walls.resize(1);
  }
  testenv::TempDir dir;
  enginelib::EngineRun run{"Vak", {"vak"}};
  vak::Model m;
};

TEST(CaseInput, FilmCoefficientsAndTheirEcho) {
  Input in({"0", "5 3 -1 .2", "1", "5 3 -1 .2"});
  in.m.settings.skyFlag = 0;
  {
    auto l = in.run.units.list(vak::kDat4Unit);  // skip the first record
    l.end();
  }
  vak::read_record7(in.run, in.m);
  EXPECT_FLOAT_EQ(in.m.settings.exteriorFilm, 7.0f);  // sky radiation included: at least 7
  EXPECT_TRUE(in.listed("     Exterior convective part of film coeff. :    7.00 W/m2K"));
  EXPECT_TRUE(in.listed("     Interior convective film coeff. is calculated  "));
  EXPECT_TRUE(in.listed("     Ground heat resistance :    5.00 m2K/W"));
  in.m.settings.skyFlag = 1;
  {
    auto l = in.run.units.list(vak::kDat4Unit);
    l.end();
  }
  vak::read_record7(in.run, in.m);
  EXPECT_FLOAT_EQ(in.m.settings.exteriorFilm, 3.0f);
  EXPECT_TRUE(in.listed("     Exterior convective film coeff. :    3.00 W/m2K"));
}

// Records 4 to 6: the warm-up count is 0 to 99 days; beyond that (the F10.2
// field "2147483648" reads 21474836 days) or below 0 it is refused with the
// file, the record and the value.
TEST(CaseInput, WarmUpDaysOutsideTheirRangeAreRefused) {
  struct Row {
    const char* field;
    int days;           // when read
    const char* error;  // or the refusal's end
  };
  const Row rows[] = {
      {"      0.00", 0, nullptr},
      {"     20.00", 20, nullptr},
      {"     99.00", 99, nullptr},
      {"    100.00", 0, "line 2: warm-up days 100 is outside 0 to 99"},
      {"2147483648", 0, "line 2: warm-up days 21474836 is outside 0 to 99"},
      {"     -1.00", 0, "line 2: warm-up days -1 is outside 0 to 99"},
      {"       NaN", 0, "record 2: columns 1-10: not a finite number"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.field);
    Input in({"0", r.field, "      0.00"});
    try {
      vak::read_records4to6(in.run, in.m);
      EXPECT_EQ(r.error, nullptr) << "read";
      EXPECT_EQ(in.m.settings.warmupDays, r.days);
    } catch (const fortio::Error& e) {
      ASSERT_NE(r.error, nullptr) << e.what();
      const std::string what = e.what();
      EXPECT_NE(what.find("dat4.dat"), std::string::npos) << what;
      EXPECT_NE(what.find(r.error), std::string::npos) << what;
    }
  }
}

// Records 1 and 7 against the site and general-parameters forms' ranges:
// the solution type (one of the node solver's two schemes), the fixed
// outdoor temperature (only when it is used), the ground
// resistance, the two film coefficients (a negative interior one asks for it
// to be calculated) and the ground reflectivity.
TEST(CaseInput, GeneralValuesOutsideTheirRangesAreRefused) {
  struct Row {
    int record;         // 1 or 7
    const char* text;
    const char* error;  // empty: read
  };
  const Row rows[] = {
      {1, "2 0 1 20", ""},
      {1, "2 0 0 -1000", ""},
      {1, "2 0 1 -1000", "line 1: fixed outdoor temperature -1000 is outside -70 to 70"},
      {1, "2 0 1 70.5", "line 1: fixed outdoor temperature 70.5 is outside -70 to 70"},
      {1, "4 0 0 -1000", ""},
      {1, "2.0 0 0 -1000", ""},
      {1, "3 0 0 -1000", "line 1: solution type 3, must be 2 (coefficients each time step) or 4"},
      {1, "0 0 0 -1000", "line 1: solution type 0, must be 2"},
      {1, "-1 0 0 -1000", "line 1: solution type -1, must be 2"},
      {1, "2.5 0 0 -1000", "line 1: solution type 2.5, must be 2"},
      {1, "2147483648 0 0 -1000", "line 1: solution type 2147483648, must be 2"},
      {7, "0.01 999 -1 0", ""},
      {7, "1.87 15 5 1", ""},
      {7, "-1 15 5 .2", "line 1: ground heat resistance -1 is outside 0.01 to 999"},
      {7, "2147483648 15 5 .2", "line 1: ground heat resistance 2147483648 is outside 0.01 to 999"},
      {7, "1.87 0 5 .2", "line 1: exterior film coefficient 0 is outside 0.01 to 999"},
      {7, "1.87 15 1e30 .2", "line 1: interior film coefficient 1e+30 is outside 0.01 to 999"},
      {7, "1.87 15 5 -1", "line 1: ground reflectivity -1 is outside 0 to 1"},
      {7, "1.87 15 5 nan", "record 1: 'nan' is not a finite number"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    Input in({r.text});
    try {
      if (r.record == 1) vak::read_record1(in.run, in.m);
      else vak::read_record7(in.run, in.m);
      EXPECT_STREQ(r.error, "") << "read";
    } catch (const fortio::Error& e) {
      const std::string what = e.what();
      EXPECT_STRNE(r.error, "") << what;
      EXPECT_NE(what.find("dat4.dat"), std::string::npos) << what;
      EXPECT_NE(what.find(r.error), std::string::npos) << what;
    }
  }
}

// The switches, modes and flags of dat4.dat are read as their records
// describe them, also where the forms write only 0 and 1: a switch is on
// above 0, "any other" print option, fan mode or moveable-insulation mode
// takes the rule of the other modes, a furniture flag of 0.5 and above asks
// for furniture, an output code names the quantities of its last six digits
// and a surface flag other than 1 selects nothing. Only what no whole number
// or real can hold is refused.
TEST(CaseInput, SwitchesModesAndFlagsBeyondWhatTheFormsWrite) {
  using Check = std::function<void(Input&)>;
  struct Row {
    const char* what;
    std::vector<std::string> lines;
    Check read;     // the reader, then what it must have read
    const char* refusal;  // nullptr: read
  };
  auto record1 = [](Input& in) { vak::read_record1(in.run, in.m); };
  auto records4to6 = [](Input& in) { vak::read_records4to6(in.run, in.m); };
  auto selection = [](Input& in) { vak::read_output_selection(in.run, in.m); };
  auto loadsFlag = [](Input& in) { vak::read_internal_loads_settings(in.run, in.m); };
  auto oneVolume = [](Input& in) {
    in.volumes(1);
    vak::read_volume_input(in.run, in.m, 1);
  };
  const Row rows[] = {
      {"switches at -1: sun included, the climate's outdoor temperature (not checked)",
       {"2 -1 -1 -1000"},
       [&](Input& in) {
         record1(in);
         EXPECT_EQ(in.m.settings.noSun, -1);
         EXPECT_EQ(in.m.settings.fixedOutdoor, -1);
       },
       nullptr},
      {"switches at 5 and 3: both on, the fixed temperature checked",
       {"2 5 3 20"},
       [&](Input& in) {
         record1(in);
         EXPECT_EQ(in.m.settings.noSun, 5);
         EXPECT_EQ(in.m.settings.fixedOutdoor, 3);
       },
       nullptr},
      {"a fixed temperature in use outside its range", {"2 0 3 -1000"}, record1,
       "line 1: fixed outdoor temperature -1000 is outside -70 to 70"},
      {"a sun switch beyond the whole numbers", {"2 2147483648 0 0"}, record1,
       "line 1: sun switch 2147483648 is beyond the whole numbers -2147483648 to 2147483647"},
      {"print option 7", {"0", "      1.00", "      7.00"},
       [&](Input& in) {
         records4to6(in);
         EXPECT_EQ(in.m.settings.printOption, 7);
       },
       nullptr},
      {"print option -1", {"0", "      1.00", "     -1.00"},
       [&](Input& in) {
         records4to6(in);
         EXPECT_EQ(in.m.settings.printOption, -1);
       },
       nullptr},
      {"output codes above 999999 and below 0", {"1 -2", "1234567", "-5", "000000000"},
       [&](Input& in) {
         selection(in);
         EXPECT_EQ(in.m.settings.outputCode[1], 1234567);
         EXPECT_EQ(in.m.settings.outputCode[2], -5);
         in.volumes(2);
         const auto head = vak::vol_load_head(in.m);
         ASSERT_EQ(head.size(), 10u);
         EXPECT_EQ(head[0], "  0  0  0  0    1:******  2:    -5");
         // 234567: digits 2 to 6 of volume 1 (7 names nothing), none of volume 2.
         std::string names = "Hour\t" + std::string("O_Temperature       \tIgl                 \t");
         for (const char* q : {"Heating", "Cooling", "Sol(out)", "Sol(in)", "Sol(abs)"}) {
           std::string n = std::string("Vol1_") + q;
           names += n + std::string(20 - n.size(), ' ') + "\t";
         }
         EXPECT_EQ(head[9], names);
       },
       nullptr},
      {"an output code beyond the whole numbers", {"1 -1", "2147483648", "000000000"}, selection,
       "line 2: output code of volume 1 2147483648 is beyond the whole numbers -2147483648 to 2147483647"},
      {"surface flags other than 1 select no volume", {"1 1", "201000000"},
       [&](Input& in) {
         selection(in);
         EXPECT_EQ(in.m.settings.surfaceSelect[1], 2);
         EXPECT_EQ(in.m.settings.surfaceSelect[3], 1);
         in.volumes(3);
         const auto head = vak::surf_tmp_head(in.m);
         EXPECT_EQ(head[head.size() - 2], (fortio::ListWriter() << 1).record()) << "one volume selected";
         EXPECT_EQ(head.back(), "003\t000");
       },
       nullptr},
      {"internal-loads flag -1: the loads of the HVAC calendar", {"-1", "loads.ILD"},
       [&](Input& in) {
         loadsFlag(in);
         EXPECT_EQ(in.m.settings.internalLoadsFlag, -1);
       },
       nullptr},
      {"an internal-loads flag beyond the whole numbers", {"1e30", "loads.ILD"}, loadsFlag,
       "line 1: internal-loads flag 1e+30 is beyond the whole numbers -2147483648 to 2147483647"},
      {"furniture flag 3 asks for furniture", {"      3.00", "    0.100000", "    500.00", "      0.00", "        0."},
       [&](Input& in) {
         oneVolume(in);
         EXPECT_TRUE(vak::volume(in.m, 1).hasFurniture);
         EXPECT_FLOAT_EQ(vak::volume(in.m, 1).furnitureMassLb, 500.0f * 2.205f);
       },
       nullptr},
      {"furniture flag -7: none", {"     -7.00", "      0.00", "       25."},
       [&](Input& in) {
         oneVolume(in);
         EXPECT_FALSE(vak::volume(in.m, 1).hasFurniture);
       },
       nullptr},
      // A flag where the front end writes none makes the next records be
      // read as furniture; their refusal names the flag's line too.
      {"a furniture flag that makes the fan mode a surface per mass", {"   1000.00", "      0.00", "        0."},
       oneVolume,
       "line 2: furniture surface per mass (m2/kg) of volume 1 (furniture asked for by the flag 1000 of line 1) 0 "
       "must be above 0"},
      {"fan mode 2 reads the capacities", {"     -1.00", "      2.00", "       25."},
       [&](Input& in) {
         oneVolume(in);
         EXPECT_NEAR(in.m.pairCapacity[1][2], 25.0f / 0.47195f * 60.0f, 0.01f);
       },
       nullptr},
      {"fan mode -1 reads the capacities", {"     -1.00", "     -1.00", "      -25."},
       [&](Input& in) {
         oneVolume(in);
         EXPECT_NEAR(in.m.pairCapacity[1][2], -25.0f / 0.47195f * 60.0f, 0.01f);
       },
       nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Input in(r.lines);
    try {
      r.read(in);
      EXPECT_EQ(r.refusal, nullptr) << "read";
    } catch (const fortio::Error& e) {
      ASSERT_NE(r.refusal, nullptr) << e.what();
      const std::string what = e.what();
      EXPECT_NE(what.find("dat4.dat"), std::string::npos) << what;
      EXPECT_NE(what.find(r.refusal), std::string::npos) << what;
    }
  }
}

// Moveable-insulation mode 5, like every mode but 0 and 1: one record per
// insulated wall, in wall order.
TEST(CaseInput, MoveableInsulationOfAnyOtherModeIsReadPerWall) {
  Input in({"     -1.00", "      0.00", "        0.", "      5.00", "0.9 0.5 0.3", "0.2 1.0 0.1"});
  in.volumes(1);
  in.m.nw = 3;
  in.m.walls.resize(4);
  vak::wall(in.m, 1).insulated = 1;
  vak::wall(in.m, 3).insulated = 1;
  in.m.insulatedWalls = 2;
  vak::read_volume_input(in.run, in.m, 1);
  EXPECT_FLOAT_EQ(vak::wall(in.m, 1).insEmissivity, 0.9f);
  EXPECT_FLOAT_EQ(vak::wall(in.m, 1).insTransmission, 0.3f);  // no emissivity + transmission correction
  EXPECT_FLOAT_EQ(vak::wall(in.m, 3).insEmissivity, 0.2f);
  EXPECT_FLOAT_EQ(vak::wall(in.m, 3).insResistance, 1.0f / 0.17611f);
  EXPECT_FLOAT_EQ(vak::wall(in.m, 2).insResistance, 2.0f);  // not insulated: the default
  EXPECT_TRUE(in.listed("     The moveable insulation/curtain for wall  3 has been assigned the values "));
}

TEST(CaseInput, OutputSelection) {
  {
    Input in({"1 3", "010000000"});
    vak::read_output_selection(in.run, in.m);
    for (int v = 1; v <= 3; ++v) EXPECT_EQ(in.m.settings.outputCode[v], 12);
    EXPECT_EQ(in.m.settings.outputCode[4], 0);
    EXPECT_EQ(in.m.settings.surfaceSelect[2], 1);
    EXPECT_EQ(in.m.settings.surfaceSelect[1], 0);
  }
  {
    // Codes on the following lines, one per volume, as the front end writes them.
    Input in({"     2    -3", "123", "456", "001000000"});
    vak::read_output_selection(in.run, in.m);
    EXPECT_EQ(in.m.settings.outputCode[1], 0);
    EXPECT_EQ(in.m.settings.outputCode[2], 123);
    EXPECT_EQ(in.m.settings.outputCode[3], 456);
    EXPECT_EQ(in.m.settings.surfaceSelect[3], 1);
    EXPECT_EQ(vak::output_digits(123), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(vak::output_digits(102030), (std::vector<int>{1, 2, 3}));
  }
}

TEST(CaseInput, FurnitureBelowHalfReadsNoFurnitureRecords) {
  // Furniture flag 0.4, then directly the fan mode and the outdoor record.
  Input in({"      0.40", "      0.00", "       25."});
  in.volumes(1);
  vak::read_volume_input(in.run, in.m, 1);
  EXPECT_FALSE(vak::volume(in.m, 1).hasFurniture);
  EXPECT_NEAR(in.m.pairCapacity[1][2], 25.0f / 0.47195f * 60.0f, 0.01f);
  EXPECT_TRUE(in.listed("      Forced ventilation from the outside to space  1 has the capacity of    25. L/S"));
}

TEST(CaseInput, FurnitureValues) {
  Input in({"      1.00", "    0.100000", "    500.00", "      0.00", "        0."});
  in.volumes(1);
  vak::read_volume_input(in.run, in.m, 1);
  const auto& v = vak::volume(in.m, 1);
  ASSERT_TRUE(v.hasFurniture);
  EXPECT_FLOAT_EQ(v.furnitureMassLb, 500.0f * 2.205f);
  // x = 26 x 0.48816 = 12.69, g = 2.115, h = 1.5 g - 0.5 / g.
  const float g = 26.0f * 0.48816f / 6.0f, h = 1.5f * g - 0.5f / g;
  EXPECT_NEAR(v.furnitureCoefficient,
              std::cbrt(0.72f) * 0.0097608f * std::sqrt((2.0f / g + 2.0f) * 0.076f / 123600.0f) * (h * 1102.5f / 26.0f),
              1e-6);
  EXPECT_FLOAT_EQ(v.furnitureCapacityFactor, 1.0f / (1102.5f * 0.6f));
  EXPECT_TRUE(in.listed("       VOLUME 1 HAS       500. KGS OF FURNITURE, WITH SURF/MASS=     0.100000 SQM/KG"));
}

TEST(CaseInput, FurnitureInAVolumeWithoutAirVolumeStops) {
  Input in({"      1.00", "    0.100000", "    500.00"});
  in.volumes(1);
  vak::volume(in.m, 1).volume = 0.0f;
  try {
    vak::read_volume_input(in.run, in.m, 1);
    FAIL();
  } catch (const enginelib::EngineStop& s) {
    EXPECT_EQ(s.status(), 601);
  }
  EXPECT_TRUE(in.listed("                    ----- STOP 601 -----"));
  EXPECT_TRUE(in.listed("  THE VOLUME OF FURNITURE IN SPACE 1 IS GREATER THAN THE"));
}

TEST(CaseInput, FanModeOneGivesTheDefaultCapacityWithoutRecords) {
  Input in({"     -1.00", "      1.00", "     -1.00", "      1.00"});
  in.volumes(2);
  vak::read_volume_input(in.run, in.m, 1);
  vak::read_volume_input(in.run, in.m, 2);
  for (auto [v, i] : {std::pair{1, 2}, {1, 3}, {2, 3}}) EXPECT_NEAR(in.m.pairCapacity[v][i], 30000.0f, 0.5f);
  EXPECT_TRUE(in.listed("Forced ventilation from space  2 to space  1 has the capacity of      236. L/S"));
}

TEST(CaseInput, EveryVolumeCarriesItsRecordsWhateverItsFluid) {
  // The front end writes furniture -1, fan mode 0 and one record per later
  // space for every volume; a water-filled volume's values are not used.
  Input in({"     -1.00", "      0.00", "      -20.", "       20.", "     -1.00", "      0.00", "       30."});
  in.volumes(2, {2, 1});
  vak::read_volume_input(in.run, in.m, 1);
  vak::read_volume_input(in.run, in.m, 2);
  EXPECT_EQ(in.m.pairCapacity[1][2], 0.0f);
  EXPECT_EQ(in.m.pairCapacity[1][3], 0.0f);
  EXPECT_NEAR(in.m.pairCapacity[2][3], 30.0f / 0.47195f * 60.0f, 0.01f);
}

TEST(CaseInput, MoveableInsulationForAllWalls) {
  Input in({"     -1.00", "      0.00", "        0.", "      0.00", "0.9 0.5 0.3"});
  in.volumes(1);
  in.m.nw = 2;
  in.m.walls.resize(3);
  vak::wall(in.m, 2).insulated = 1;
  in.m.insulatedWalls = 1;
  vak::read_volume_input(in.run, in.m, 1);
  for (int w = 1; w <= 2; ++w) {
    EXPECT_FLOAT_EQ(vak::wall(in.m, w).insEmissivity, 0.9f);
    EXPECT_NEAR(vak::wall(in.m, w).insTransmission, 0.1f, 1e-6);  // emissivity + transmission >= 1
    EXPECT_FLOAT_EQ(vak::wall(in.m, w).insResistance, 0.5f / 0.17611f);
  }
  EXPECT_TRUE(in.listed("     There are   1 walls with moveable insulation"));
  EXPECT_TRUE(in.listed("       of emissivity= 0.900, transmission= 0.100"));
}

TEST(CaseInput, NoInsulatedWallReadsNoModeRecord) {
  Input in({"     -1.00", "      0.00", "        0."});
  in.volumes(1);
  in.m.nw = 1;
  in.m.walls.resize(2);
  vak::read_volume_input(in.run, in.m, 1);
  EXPECT_TRUE(in.listed("     There are   0 walls with moveable insulation"));
  EXPECT_FALSE(in.run.units.readRecord(vak::kDat4Unit).has_value());
  EXPECT_FLOAT_EQ(vak::wall(in.m, 1).insResistance, 2.0f);  // the default
}

// ------------------------------------------------------------ fans

struct Fans {
  explicit Fans(int nv) {
    m.nv = nv;
    m.nf = nv + 1;
  }
  // A signed pair capacity in l/s between v < i.
  Fans& pair(int v, int i, float ls) {
    m.pairCapacity[v][i] = ls / 0.47195f * 60.0f;
    return *this;
  }
  bool passes() {
    vak::build_fan_matrix(m);
    enginelib::EngineRun run("Vak", {"vak"});
    try {
      vak::check_fan_balance(run, m);
      return true;
    } catch (const enginelib::EngineStop& s) {
      message = s.message();
      return false;
    }
  }
  vak::Model m;
  std::string message;
};

TEST(FanBalance, VolumesPassOnWhatTheyGet) {
  // A supply into the only volume (its air leaves to the outdoors).
  EXPECT_TRUE(Fans(1).pair(1, 2, 20.0f).passes());
  // No fans at all.
  EXPECT_TRUE(Fans(2).passes());
  // The front end's balanced example: 30 l/s 1 -> 2, supply 30 into 1,
  // exhaust 30 from 2.
  EXPECT_TRUE(Fans(2).pair(1, 2, -30.0f).pair(1, 3, 30.0f).pair(2, 3, -30.0f).passes());
  // The detailed calculation's chain: outdoors -> 2 -> 1 -> outdoors.
  EXPECT_TRUE(Fans(2).pair(1, 2, 20.0f).pair(1, 3, -20.0f).pair(2, 3, 20.0f).passes());
  // Space 2 sends on a little less than it gets: within half a unit.
  EXPECT_TRUE(Fans(2).pair(1, 2, -30.0f).pair(1, 3, 30.0f).pair(2, 3, -29.999f).passes());
}

TEST(FanBalance, AVolumeSendingMoreThanItGetsStops) {
  Fans only(1);
  EXPECT_FALSE(only.pair(1, 2, -20.0f).passes());  // exhaust with no air coming in
  EXPECT_NE(only.message.find("** Error in inputdata for fancapacities ! "), std::string::npos);
  Fans two(2);
  // Space 2 gets 30 from space 1 and sends 40 outdoors.
  EXPECT_FALSE(two.pair(1, 2, -30.0f).pair(1, 3, 30.0f).pair(2, 3, -40.0f).passes());
  EXPECT_NE(two.message.find("   ii, sum1, sum2  2"), std::string::npos) << two.message;
  EXPECT_NE(two.message.find("** Program AK Stops ... "), std::string::npos);
}

}  // namespace
