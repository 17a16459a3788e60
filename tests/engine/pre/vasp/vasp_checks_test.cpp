// VASP's checks: every refused input stops the run with its message in the
// listing, leaves ECM.Dat at -1 "Vasp" and the files cut where the run
// stopped; the limits of the tables are refused before they are overrun.
#include "vasp_case.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace vasptest;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A valid wall followed by the plane that the case changes.
CaseSpec twoPlanes() {
  CaseSpec spec;
  spec.planes = {PlaneSpec{}, PlaneSpec{}};
  spec.planes[1].name = "Second";
  return spec;
}

PlaneSpec windowWall(std::array<float, 6> dim) {
  PlaneSpec p;
  p.shape = 3;
  p.dim = dim;
  p.window.type = 6;
  p.window.windowType = 1;
  return p;
}

struct Refusal {
  const char* name;
  std::function<void(CaseSpec&)> change;
  std::vector<std::string> message;  // consecutive listing lines
};

const std::vector<Refusal>& refusals() {
  static const std::vector<Refusal> rows = {
      {"fluid code with a fraction above 3", [](CaseSpec& c) { c.fluids = {3.5f}; },
       {"", "         - - - A B O R T - - -", "        VOLUME CONTAINER DOES NOT FOLLOW CODE:",
        "        1=AIR      2=WATER      3=ROCKS      VALUE IS  3"}},
      {"fluid code 0", [](CaseSpec& c) { c.fluids = {0.0f}; },
       {"        1=AIR      2=WATER      3=ROCKS      VALUE IS  0"}},
      {"even side on the ground",
       [](CaseSpec& c) {
         c.planes[1].oddVolume = 1;
         c.planes[1].evenVolume = -1;
       },
       {"   ABORT ABORT ABORT  SHAPE 2 FACES GROUND  IN THE WRONG DIRECTION"}},
      {"even side outdoors", [](CaseSpec& c) { c.planes[1].oddVolume = 1, c.planes[1].evenVolume = 0; },
       {" ABORT ABORT ABORT  SHAPE 2 FACES OUTSIDE  IN THE WRONG DIRECTION"}},
      {"type code 10", [](CaseSpec& c) { c.planes[1].wall.type = 10; },
       {"", "*WARNING : Wall type 10, wall without thermal properties, should not be used . ",
        "           Program ASP will stop ", " "}},
      {"type code 5, which the later engines cannot read", [](CaseSpec& c) { c.planes[1].wall.type = 5; },
       {"  ABORT  PLANE   2 (Second    ) HAS TYPE CODE  5.00, ONLY 0, 1, 2, 3, 4 AND 6 CAN BE USED"}},
      {"rectangle with B = 0", [](CaseSpec& c) { c.planes[1].dim = {4, 0, 0, 0, 0, 0}; },
       {"", "", "               ABORT  ABORT", "     A PLANE DIMENSION IS 0"}},
      {"moveable-insulation index 2", [](CaseSpec& c) { c.planes[1].wall.insulation = 2.0f; },
       {"", "", "     ABORT  SHAPE  2 HAS AN INCORRECTLY ASSIGNED", "     VALUE (  2) TO THE MOVEABLE INSULATION INDEX",
        "     NOTE THAT IT SHOULD HAVE A VALUE OF 1 IF IT IS EQUIPED WITH IT",
        "     OR A VALUE OF 0 IF IT IS NOT TO BE EQUIPED WITH IT"}},
      {"window covering the whole wall", [](CaseSpec& c) { c.planes[1] = windowWall({4, 2.5f, 0, 0, 2.5f, 4}); },
       {"  A B O R T  REMEMBER A.GT.F AND F.GT.D 13.12 13.12  0.00         AND            B.GT.E AND E.GT.C"
        "  8.20  8.20  0.00"}},
      // A window reaching past the wall's edge has a sound percentage (60).
      {"window outside its wall", [](CaseSpec& c) { c.planes[1] = windowWall({4, 2.5f, 0.5f, 1, 2, 5}); },
       {"  A B O R T  REMEMBER A.GT.F AND F.GT.D 13.12 16.40  3.28         AND            B.GT.E AND E.GT.C"
        "  8.20  6.56  1.64"}},
      // D > F and C > E: both widths negative, so the percentage is positive (30).
      {"window corners out of order", [](CaseSpec& c) { c.planes[1] = windowWall({4, 2.5f, 2, 3, 0.5f, 1}); },
       {"  A B O R T  REMEMBER A.GT.F AND F.GT.D 13.12  3.28  9.84         AND            B.GT.E AND E.GT.C"
        "  8.20  1.64  6.56"}},
      {"window of type code 10",
       [](CaseSpec& c) {
         c.planes[1] = windowWall({4, 2.5f, 0.5f, 1, 2, 3});
         c.planes[1].window.type = 10;
       },
       {"*WARNING : Wall type 10, wall without thermal properties, should not be used . ",
        "           Program ASP will stop ", " "}},
      {"ten volumes",
       [](CaseSpec& c) {
         c.fluids.assign(10, 1.0f);
         c.pairs.assign(45, {0.0f, 0.0f});
       },
       {"  ABORT  THE CASE HAS  10 VOLUMES, AT MOST 9 ARE ALLOWED"}},
      // 999999 m2 is 10763989 ft2, too wide for F10.2 in 2.DAT.
      {"connection area too large",
       [](CaseSpec& c) {
         c.fluids = {1, 1};
         c.pairs = {{1, 999999}};
       },
       {"  ABORT  CONNECTION OF VOLUMES 1 AND 2: VALUE 10763989.0 DOES NOT FIT THE FIELD F10.2 OF 2.DAT"}},
      {"volume number 10", [](CaseSpec& c) { c.planes[1].evenVolume = 10; },
       {"  ABORT  PLANE   2 (Second    ) FACES VOLUME  10, VOLUMES ARE NUMBERED 1 TO 9"}},
      {"shape code 0", [](CaseSpec& c) { c.planes[1].shape = 0.5f; },
       {"  ABORT  PLANE   2 (Second    ) HAS SHAPE CODE   0, CODES 1 TO 9 ARE ALLOWED"}},
      {"shape code 10", [](CaseSpec& c) { c.planes[1].shape = 10; },
       {"  ABORT  PLANE   2 (Second    ) HAS SHAPE CODE  10, CODES 1 TO 9 ARE ALLOWED"}},
      // 3049 m is 10003 ft: too wide for F7.2 in 1.DAT.
      {"coordinate too large", [](CaseSpec& c) { c.planes[1].origin = {0, 3049, 0}; },
       {"  ABORT  PLANE   2 (Second    ) WALL   2 CORNER  1: Y = 10003.159 FT DOES NOT FIT THE FIELD F7.2 OF 1.DAT "
        "(-999.99 TO 9999.99 FT)"}},
      {"coordinate too small", [](CaseSpec& c) { c.planes[1].origin = {0, 0, -400}; },
       {"  ABORT  PLANE   2 (Second    ) WALL   2 CORNER  1: Z = -1312.3201 FT DOES NOT FIT THE FIELD F7.2 OF 1.DAT "
        "(-999.99 TO 9999.99 FT)"}},
  };
  return rows;
}

// VASP's result files, each given the content of an earlier run before a
// run that stops: a stop leaves them all as they were.
const std::vector<std::string> kVaspOutputs = {"1.DAT", "2.DAT", "3.DAT", "4.DAT", "Kmfrtbas.DAT"};

void writeEarlierResults(const CaseFolder& c) {
  for (const auto& name : kVaspOutputs) testenv::writeRaw(c.path(name), "an earlier run's " + name + "\r\n");
}

void expectEarlierResults(const CaseFolder& c, const std::string& label) {
  for (const auto& name : kVaspOutputs)
    EXPECT_EQ(c.text(name), "an earlier run's " + name + "\r\n") << label << ": " << name;
}

TEST(VaspChecks, RefusedInputStopsTheRunWithItsMessage) {
  for (const auto& r : refusals()) {
    CaseSpec spec = twoPlanes();
    r.change(spec);
    CaseFolder c(spec);
    writeEarlierResults(c);
    EXPECT_NE(c.run(), 0) << r.name;
    const auto lis = c.lines("Vasp.lis");
    const auto at = std::search(lis.begin(), lis.end(), r.message.begin(), r.message.end());
    EXPECT_NE(at, lis.end()) << r.name << "\n" << c.text("Vasp.lis");
    // Nothing after the message but where the refused value was read: the
    // run stopped there.
    if (at != lis.end()) {
      EXPECT_EQ(lis.end() - at, static_cast<long>(r.message.size()) + 1) << r.name;
      EXPECT_EQ(lis.back().rfind(" Read from ", 0), 0u) << r.name;
      EXPECT_NE(lis.back().find("DAT1.DAT, line "), std::string::npos) << r.name;
    }
    EXPECT_EQ(c.lines("ECM.Dat"), std::vector<std::string>{"-1       Vasp"}) << r.name;
    expectEarlierResults(c, r.name);
    // VASP's messages go to the listing only.
    EXPECT_FALSE(fs::exists(c.path("Screen.lis"))) << r.name;
  }
}

// A stop after the first plane went into every file (its echo in 4.DAT,
// its wall in 2.DAT and 3.DAT) leaves the files as they were; in a new case
// it makes none of them.
TEST(VaspChecks, AStopAfterPlanesWereProcessedLeavesTheEarlierFiles) {
  CaseSpec spec = twoPlanes();
  spec.planes[1].wall.type = 10;  // refused after its echo in 4.DAT
  {
    CaseFolder c(spec);
    writeEarlierResults(c);
    EXPECT_NE(c.run(), 0);
    expectEarlierResults(c, "earlier files");
  }
  CaseFolder c(spec);
  EXPECT_NE(c.run(), 0);
  for (const auto& name : kVaspOutputs) EXPECT_FALSE(fs::exists(c.path(name))) << name;
}

TEST(VaspChecks, AcceptedEdgesOfTheChecks) {
  struct Row {
    const char* name;
    std::function<void(CaseSpec&)> change;
  } rows[] = {
      {"triangle with B = 0", [](CaseSpec& c) { c.planes[1].shape = 2, c.planes[1].dim = {4, 0, 2, 0, 0, 0}; }},
      {"partition between volumes 1 and 2",
       [](CaseSpec& c) {
         c.fluids = {1, 1};
         c.pairs = {{0, 0}};
         c.planes[1].oddVolume = 1;
         c.planes[1].evenVolume = 2;
       }},
      {"shading screen outdoors on both sides",
       [](CaseSpec& c) { c.planes[1].oddVolume = 0, c.planes[1].evenVolume = 0, c.planes[1].wall.type = 0; }},
      {"window touching the wall's edges", [](CaseSpec& c) { c.planes[1] = windowWall({4, 2.5f, 0, 0, 2, 4}); }},
      {"largest coordinate that fits", [](CaseSpec& c) { c.planes[1].origin = {3047.99f, 0, 0}; }},
      {"moveable-insulation index 1.5 (its whole part counts)",
       [](CaseSpec& c) { c.planes[1].wall.insulation = 1.5f; }},
  };
  for (const auto& r : rows) {
    CaseSpec spec = twoPlanes();
    r.change(spec);
    CaseFolder c(spec);
    EXPECT_EQ(c.run(), 0) << r.name << "\n" << c.text("Vasp.lis");
    EXPECT_EQ(c.lines("ECM.Dat"), std::vector<std::string>{" 0       Vasp"}) << r.name;
  }
}

TEST(VaspChecks, TwoHundredWallsAtMost) {
  CaseSpec spec;
  spec.planes.assign(200, PlaneSpec{});
  for (auto& p : spec.planes) p.evenVolume = 0, p.oddVolume = 0, p.wall.type = 0;  // screens face no volume
  {
    CaseFolder c(spec);
    EXPECT_EQ(c.run(), 0) << c.text("Vasp.lis");
    EXPECT_EQ(c.geometry().surfaces.size(), 400u);
  }
  struct Row {
    const char* name;
    std::function<void(CaseSpec&)> change;
    const char* message;  // the line before the last, empty when the last says it all
    const char* last;     // what the last line holds: where the refused value was read
  } rows[] = {
      // More planes than walls can be are refused on the count line itself.
      {"a 201st plane", [](CaseSpec& c) { c.planes.push_back(c.planes.back()); }, "",
       "DAT1.DAT, line 2: number of planes 201 is outside 1 to 200"},
      // The window wall's record (plane 200, line 402 after 199 screens of
      // two lines) would make the 401st surface.
      {"a window wall as the 200th plane",
       [](CaseSpec& c) {
         c.planes.back() = windowWall({4, 2.5f, 0.5f, 1, 2, 3});
         c.planes.back().oddVolume = c.planes.back().evenVolume = 0;
       },
       "  ABORT  PLANE 200 (Wall      ) WOULD MAKE MORE THAN 400 SURFACES (200 WALLS)", "DAT1.DAT, line 402"},
  };
  for (const auto& r : rows) {
    CaseSpec changed = spec;
    r.change(changed);
    CaseFolder c(changed);
    EXPECT_NE(c.run(), 0) << r.name;
    const auto lis = c.lines("Vasp.lis");
    ASSERT_GE(lis.size(), 2u) << r.name;
    if (*r.message) {
      EXPECT_EQ(lis[lis.size() - 2], r.message) << r.name;
    }
    EXPECT_NE(lis.back().find(r.last), std::string::npos) << r.name << ": " << lis.back();
    EXPECT_EQ(c.lines("ECM.Dat"), std::vector<std::string>{"-1       Vasp"}) << r.name;
  }
}

TEST(VaspChecks, VolumeFacedByMoreThan27SidesStopsInTheSummary) {
  // 26 walls and one window wall (counted twice): 28 sides face volume 1.
  CaseSpec spec;
  spec.comfortVolume = 1;
  spec.planes.assign(26, PlaneSpec{});
  spec.planes.push_back(windowWall({4, 2.5f, 0.5f, 1, 2, 3}));
  CaseFolder c(spec);
  writeEarlierResults(c);
  EXPECT_NE(c.run(), 0);
  const auto lis = c.lines("Vasp.lis");
  const std::vector<std::string> tail = {
      "               volume  1 has 28 surfaces",
      "                it is filled with  AIR ",
      "",
      "",
      "",
      "",
      "         ----PROGRAM ABORT----    ----PROGRAM ABORT----",
      "          VOLUME  1 HAS28 WHICH IS MORE THAN  27 SURFACES",
  };
  ASSERT_GE(lis.size(), tail.size() + 1);
  EXPECT_EQ(std::vector<std::string>(lis.end() - static_cast<long>(tail.size()) - 1, lis.end() - 1), tail);
  // The window wall (plane 27, its record on line 4 + 26 x 3) brought the
  // 28th side.
  EXPECT_NE(lis.back().find("DAT1.DAT, line 82 (the plane that passed the limit)"), std::string::npos) << lis.back();
  EXPECT_EQ(c.lines("ECM.Dat"), std::vector<std::string>{"-1       Vasp"});
  // The files made before the summary do not go out: the stop comes after
  // the last plane, but the run stopped all the same.
  expectEarlierResults(c, "summary");

  // 27 sides pass.
  spec.planes.erase(spec.planes.begin());
  c.write(spec);
  testenv::writeRaw(c.path("ECM.Dat"), " 0      Start\r\n");
  EXPECT_EQ(c.run(), 0) << c.text("Vasp.lis");
}

// A check made after later lines were read names the record its value came
// from. In twoPlanes() the second plane's record is line 7, its dimension
// record line 8 and what follows it line 9 (a window wall's window record
// line 10, the window type line 11).
TEST(VaspChecks, RefusalsNameTheRecordTheValueCameFrom) {
  struct Row {
    const char* name;
    std::function<void(CaseSpec&)> change;
    const char* message;  // in the listing
    const char* where;    // in the listing's last line
  };
  const Row rows[] = {
      {"moveable-insulation index 2 of an opaque wall", [](CaseSpec& c) { c.planes[1].wall.insulation = 2; },
       "VALUE (  2) TO THE MOVEABLE INSULATION INDEX", "DAT1.DAT, line 8"},
      {"a dimension of 0 on a library window, whose window type line follows",
       [](CaseSpec& c) {
         c.planes[1].wall.type = 6;
         c.planes[1].wall.windowType = 1;
         c.planes[1].dim = {4, 0, 0, 0, 0, 0};
       },
       "A PLANE DIMENSION IS 0", "DAT1.DAT, line 8"},
      {"window corners out of order", [](CaseSpec& c) { c.planes[1] = windowWall({4, 2.5f, 2, 3, 0.5f, 1}); },
       "A B O R T  REMEMBER A.GT.F AND F.GT.D", "DAT1.DAT, line 8"},
      {"a window's moveable-insulation index",
       [](CaseSpec& c) {
         c.planes[1] = windowWall({4, 2.5f, 0.5f, 1, 2, 3});
         c.planes[1].window.insulation = 3;
       },
       "VALUE (  3) TO THE MOVEABLE INSULATION INDEX", "DAT1.DAT, line 10"},
      {"a corner beyond 1.DAT's field", [](CaseSpec& c) { c.planes[1].origin = {0, 3049, 0}; },
       "DOES NOT FIT THE FIELD F7.2 OF 1.DAT", "DAT1.DAT, line 7 (origin and angles) and line 8 (dimensions)"},
      // Values that went on unchecked: a wall type DAT2.DAT cannot hold, a
      // screen's transmittance above 1, a window type beyond the library.
      {"wall type 0 of an opaque wall", [](CaseSpec& c) { c.planes[1].wall.second = 0; },
       "DAT1.DAT, line 8: wall type 0 is outside 1 to 25", ""},
      {"wall type 26", [](CaseSpec& c) { c.planes[1].wall.second = 26; },
       "DAT1.DAT, line 8: wall type 26 is outside 1 to 25", ""},
      {"a screen's transmittance of 1.5",
       [](CaseSpec& c) {
         c.planes[1].oddVolume = c.planes[1].evenVolume = 0;
         c.planes[1].wall.type = 0;
         c.planes[1].wall.evenAbsorptance = 1.5f;
       },
       "DAT1.DAT, line 8: transmittance 1.5 is outside 0 to 1", ""},
      {"a library window's window type 41",
       [](CaseSpec& c) {
         c.planes[1].wall.type = 6;
         c.planes[1].wall.windowType = 41;
       },
       "DAT1.DAT, line 9: window type 41 is outside 1 to 40", ""},
      {"no window type", [](CaseSpec& c) { c.planes[1].wall.type = 6; },
       "DAT1.DAT, line 9: window type 0 is outside 1 to 40", ""},
  };
  for (const auto& r : rows) {
    CaseSpec spec = twoPlanes();
    r.change(spec);
    CaseFolder c(spec);
    EXPECT_NE(c.run(), 0) << r.name;
    const std::string lis = c.text("Vasp.lis");
    EXPECT_TRUE(contains(lis, r.message)) << r.name << "\n" << lis;
    const auto lines = c.lines("Vasp.lis");
    ASSERT_FALSE(lines.empty()) << r.name;
    EXPECT_TRUE(contains(lines.back(), r.where)) << r.name << ": " << lines.back();
    EXPECT_EQ(c.lines("ECM.Dat"), std::vector<std::string>{"-1       Vasp"}) << r.name;
  }
}

// The exterior product's absorptance and emittance on line 2 are percentages.
TEST(VaspChecks, ProductPercentagesOutsideNoughtToAHundredAreRefused) {
  for (const char* product : {" 101  90", "  19  -1", "  19 2147483648"}) {
    CaseFolder c(twoPlanes());
    std::string text = c.text("DAT1.DAT");
    const auto lineEnd = text.find("\r\n", text.find("\r\n") + 2);
    text.insert(lineEnd, product);
    testenv::writeRaw(c.path("DAT1.DAT"), text);
    EXPECT_NE(c.run(), 0) << product;
    const std::string lis = c.text("Vasp.lis");
    EXPECT_TRUE(contains(lis, "DAT1.DAT, line 2, columns 15-128: outer-layer ")) << product << "\n" << lis;
    EXPECT_TRUE(contains(lis, "is outside 0 to 100")) << product << "\n" << lis;
  }
  CaseFolder c(twoPlanes());
  std::string text = c.text("DAT1.DAT");
  text.insert(text.find("\r\n", text.find("\r\n") + 2), "   0 100");
  testenv::writeRaw(c.path("DAT1.DAT"), text);
  EXPECT_EQ(c.run(), 0) << c.text("Vasp.lis");
}

TEST(VaspChecks, BrokenInputIsReportedWithFileAndLine) {
  struct Row {
    const char* name;
    std::function<std::string(std::string)> change;
    const char* expected;
  } rows[] = {
      // Two planes announced, one given.
      {"input ends early",
       [](std::string text) {
         const auto at = text.find("Second");
         return text.substr(0, at);
       },
       "DAT1.DAT"},
      {"text in a number field",
       [](std::string text) {
         const auto at = text.find("Second");
         text.replace(at + 20, 5, "abcde");
         return text;
       },
       "record 7: columns 21-30"},
      // A number wider than its field puts every field after it out of its
      // columns (here the dimension record would read as a shading screen's).
      {"a number wider than its field",
       [](std::string text) {
         const auto at = text.find("\r\n", text.find("Second")) + 2;
         text.insert(at, "2147");
         return text;
       },
       "DAT1.DAT, line 8: text after the record's fields, from column 68"},
      {"a plane record running on",
       [](std::string text) {
         text.insert(text.find("\r\n", text.find("Second")), " 1.00");
         return text;
       },
       "DAT1.DAT, line 7: text after the record's fields, from column 82: \"1.00\""},
  };
  for (const auto& r : rows) {
    CaseFolder c(twoPlanes());
    testenv::writeRaw(c.path("DAT1.DAT"), r.change(c.text("DAT1.DAT")));
    EXPECT_NE(c.run(), 0) << r.name;
    const std::string lis = c.text("Vasp.lis");
    EXPECT_TRUE(contains(lis, " Input error: ")) << r.name << "\n" << lis;
    EXPECT_TRUE(contains(lis, r.expected)) << r.name << "\n" << lis;
    EXPECT_EQ(c.lines("ECM.Dat"), std::vector<std::string>{"-1       Vasp"}) << r.name;
  }
}

}  // namespace
