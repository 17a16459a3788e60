// The shading module's side table from DAT1.DAT, its exterior devices, and
// the beam optics of device sides for a sun direction.
#include "enginelib/blind_list.h"
#include "enginelib/blind_optics.h"
#include "enginelib/blind_window.h"
#include "enginelib/glazing_tables.h"
#include "enginelib/shading_geometry.h"
#include "enginelib/window_state.h"
#include "shading_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace enginelib;
using shadingfixture::horizontal;
using shadingfixture::ShadingCase;
using shadingfixture::Surface;
using shadingfixture::vertical;

// Adds nothing to ShadingCase beyond a suite name. GoogleTest builds the fixture anew for each
// test, so each starts with its own temporary folder, engine run and empty geometry.
class ShadingSideTable : public ShadingCase {};

// Corner i counts from 1, because vertex_start holds the index just before a side's first corner.
// With two rectangles, side 1 has start 0 and corners 1 to 4, and side 2 has start 4 and corners 5
// to 8.
Vec3 vertex(const ShadingGeometry& g, int side, int i) {
  return g.vertices[static_cast<std::size_t>(g.vertex_start[static_cast<std::size_t>(side)] + i)];
}

TEST_F(ShadingSideTable, VerticalRectangleAtTheOrigin) {
  write({vertical("Wall", 0, 0, 0, 2, 1.5)});
  read();
  ASSERT_EQ(geometry.side_count, 2);
  // The title line written has nine characters, yet it comes back with a trailing blank; the stop
  // messages further down repeat it with that blank.
  EXPECT_EQ(geometry.case_title, "Test case ");
  // The first dimension (2) runs along y and the second (1.5) along z. Seen from +x, where the
  // front faces, the corners turn counter-clockwise.
  const std::array<Vec3, 4> expected = {{{0, 0, 0}, {0, 2, 0}, {0, 2, 1.5f}, {0, 0, 1.5f}}};
  for (int i = 0; i < 4; ++i) {
    // For i = 0 the front's corner 1 is compared with the back's corner 4, for i = 3 corner 4 with
    // corner 1. Reversing the order makes the back outline counter-clockwise about its own normal,
    // -x.
    const Vec3 f = vertex(geometry, 1, i + 1), b = vertex(geometry, 2, 4 - i);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(f[c], expected[i][c], 1e-6) << i;
      EXPECT_NEAR(b[c], expected[i][c], 1e-6) << i;  // the back side in reverse order
    }
  }
  // The entry after the last side must be filled too, since a side's corner count is the
  // difference of two neighbouring starts: side 2 has 8 - 4 = 4.
  EXPECT_EQ(geometry.vertex_start[3], 8);
  EXPECT_NEAR(side(1).normal[0], 1.0f, 1e-6);
  EXPECT_NEAR(side(2).normal[0], -1.0f, 1e-6);
  // Horizontal, up and normal form a right-handed set: y cross z gives x, the front's normal.
  EXPECT_NEAR(side(1).up[2], 1.0f, 1e-6);
  EXPECT_NEAR(side(1).horizontal[1], 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(side(1).area, 3.0f);
  EXPECT_FLOAT_EQ(side(2).area, 3.0f);
  EXPECT_FLOAT_EQ(side(1).z_max, 1.5f);
  EXPECT_FLOAT_EQ(side(2).z_min, 0.0f);
  // A side name always fills 16 characters: the surface name, f or b for front or back, and the
  // side number at the right end. Messages print it with this padding.
  EXPECT_EQ(side(1).name, "Wall f         1");
  EXPECT_EQ(side(1).name.size(), 16u);
  EXPECT_EQ(side(2).name, "Wall b         2");
}

TEST_F(ShadingSideTable, EveryShapeBuildsACounterClockwisePlate) {
  struct Case {
    int shape;
    std::array<double, 6> dims;
    double area;
  };
  // The corner lists beside the rows are in the plate's own plane, with negative first values up
  // the slope. For the pentagon the cross products of successive corners are 0, 2, 4, 4 and 0,
  // hence an area of half of 10.
  const Case cases[] = {
      {1, {2, 1.5, 0, 0, 0, 0}, 3.0},
      {2, {2, 1, 1.5, 0, 0, 0}, 1.5},           // (0,0) (0,2) (-1.5,1)
      {4, {2, 2, 1, 0, 1, 0}, 2.0},             // (0,0) (0,2) (-1,2) (-1,0)
      {5, {3, 2, 2, 0, 1, 2}, 0.5 * 10.0},      // (0,0) (0,2) (-1,3) (-2,2) (-2,0)
  };
  std::vector<Surface> surfaces;
  for (const Case& c : cases) {
    Surface s = vertical("P", 0, 0, 0, 0, 0);
    s.shape = c.shape;
    // With zenith 60 and azimuth 30 the normal has three non-zero components, so a mistake in any
    // one component of the corner coordinates reaches the area check below.
    s.zenith = 60;
    s.azimuth = 30;
    s.dims = c.dims;
    surfaces.push_back(s);
  }
  write(surfaces);
  read();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Each shape in this list makes two sides, so surface i has its front at 2i + 1: the pentagon,
    // i = 3, is side 7. A shape-3 wall takes four sides and would break this count.
    const int f = 2 * static_cast<int>(i) + 1;
    EXPECT_NEAR(side(f).area, cases[i].area, 1e-5) << cases[i].shape;
    // The front outline turns counter-clockwise about the front normal.
    const int m = geometry.vertex_start[f + 1] - geometry.vertex_start[f];
    // The cross products of successive corners around a closed outline add up to twice its area
    // along the normal, wherever the plate lies. A clockwise outline would give a negative result,
    // so this checks the turning direction as well as the size.
    Vec3 sum{};
    for (int k = 1; k <= m; ++k) {
      // The modulo closes the outline: for a triangle, k = 3 pairs corner 3 with corner 1.
      const Vec3 a = vertex(geometry, f, k), b = vertex(geometry, f, k % m + 1);
      sum[0] += a[1] * b[2] - a[2] * b[1];
      sum[1] += a[2] * b[0] - a[0] * b[2];
      sum[2] += a[0] * b[1] - a[1] * b[0];
    }
    EXPECT_NEAR(0.5f * dot3(sum, side(f).normal), cases[i].area, 1e-4) << cases[i].shape;
  }
}

TEST_F(ShadingSideTable, WallWithHoleGivesFourSidesAndNetArea) {
  Surface wall = vertical("Facade", 0, 0, 0, 4, 3);
  wall.shape = 3;
  // The wall is 4 by 3 = 12 m2. The hole is 2.5 - 1 = 1.5 high and 2 - 1 = 1 wide, so 1.5 m2 is
  // taken off both wall faces and 10.5 is left.
  wall.dims = {4, 3, 1, 1, 2.5, 2};
  // For type 1 the third and fourth fields are the front and back absorptances, so the
  // reflectances are 1 - 0.7 = 0.3 and 1 - 0.6 = 0.4. This type needs the extra line, which holds
  // the front and back emissivities.
  wall.group = {1, 5, 0.7, 0.6, 0};
  wall.extra = " .9  .85";
  wall.hole = {0, 0, 0.3, 0.2, 0};
  write({wall});
  read();
  ASSERT_EQ(geometry.side_count, 4);
  EXPECT_FLOAT_EQ(side(1).area, 10.5f);
  EXPECT_FLOAT_EQ(side(2).area, 10.5f);
  EXPECT_FLOAT_EQ(side(3).area, 1.5f);
  EXPECT_EQ(side(3).name, "Facade fh      3");
  EXPECT_EQ(side(4).name, "Facade bh      4");
  // A hole's side refers to the wall side facing the same way, front to front and back to back.
  // Zero means that the side is not a hole.
  EXPECT_EQ(side(3).host, 1);
  EXPECT_EQ(side(4).host, 2);
  EXPECT_EQ(side(1).host, 0);
  // The hole spans C..E up the slope and D..F along the horizontal.
  EXPECT_FLOAT_EQ(side(3).z_min, 1.0f);
  EXPECT_FLOAT_EQ(side(3).z_max, 2.5f);
  // The wall's opaque group and its emittance line.
  EXPECT_FLOAT_EQ(side(1).r_diffuse, 0.3f);
  EXPECT_FLOAT_EQ(side(2).r_beam, 0.4f);
  EXPECT_FLOAT_EQ(side(1).emissivity, 0.9f);
  EXPECT_FLOAT_EQ(side(2).emissivity, 0.85f);
  EXPECT_FLOAT_EQ(side(1).a_beam, 0.7f);
  EXPECT_EQ(side(1).window_ref, 5);
  // The hole's plain group: absorptance 0.3, transmittance 0.2.
  EXPECT_FLOAT_EQ(side(3).t_diffuse, 0.2f);
  // The plain group has a single transmittance, and a beam passing through it is counted wholly as
  // scattered light; the direct part stays 0. The reflectance is the remainder, 1 - 0.3 - 0.2 =
  // 0.5.
  EXPECT_FLOAT_EQ(side(3).t_beam_diffuse, 0.2f);
  EXPECT_FLOAT_EQ(side(3).t_beam_beam, 0.0f);
  EXPECT_NEAR(side(3).r_diffuse, 0.5f, 1e-6);
  EXPECT_EQ(geometry.surface_plate[1], 1);
}

TEST_F(ShadingSideTable, PlainSurfaceValuesAndBands) {
  write({vertical("Screen", 0, 0, 0, 1, 1)});  // group 0, 0, 0.6, 0
  read();
  for (int k : {1, 2}) {
    EXPECT_FLOAT_EQ(side(k).r_diffuse, 0.4f);
    EXPECT_FLOAT_EQ(side(k).r_beam, 0.4f);
    EXPECT_FLOAT_EQ(side(k).a_diffuse, 0.6f);
    EXPECT_FLOAT_EQ(side(k).a_beam, 0.6f);
    // The emissivity 0.9 is not among the group's values 0, 0, 0.6, 0, 0; a plain side gets it
    // without any input.
    EXPECT_FLOAT_EQ(side(k).emissivity, 0.9f);
    EXPECT_FLOAT_EQ(side(k).t_diffuse, 0.0f);
    // The file gives one solar value for the whole spectrum, so both bands repeat the overall
    // values.
    EXPECT_FLOAT_EQ(side(k).band1.r, 0.4f);
    EXPECT_FLOAT_EQ(side(k).band2.a, 0.6f);
    EXPECT_EQ(side(k).type_code, 0);
    EXPECT_EQ(side(k).window_ref, 0);
  }
}

TEST_F(ShadingSideTable, NamesSetTheRevealAndFrameReferences) {
  struct Case {
    std::string name;
    NamedPlate plate;
  };
  std::vector<Surface> surfaces;
  // A key word counts anywhere in the name, as in xxRevleft. RevdownWin fills the ten columns of
  // the name field and must not be taken for the window plate as well.
  const Case cases[] = {{"xxRevleft", kRevleft}, {"RevdownWin", kRevdown}, {"WFleft", kWFleft},
                        {"Revup", kRevup},       {"Revright", kRevright}, {"WFup", kWFup},
                        {"WFdown", kWFdown},     {"WFright", kWFright},   {"Window", kWindowPlate}};
  for (const Case& c : cases) {
    Surface s = vertical(c.name, 0, 0, 0, 1.2, 0.8);
    surfaces.push_back(s);
  }
  // The other plates are all 1.2 by 0.8, so 1.3 and 0.15 in the references below can have come
  // only from the Revdown plate.
  surfaces[1].dims = {1.3, 0.15, 0, 0, 0, 0};
  write(surfaces);
  read();
  // The references hold surface numbers from 1, not side numbers: WFleft is surface 3, though its
  // front is side 5.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(geometry.refs.plate[cases[i].plate], static_cast<int>(i) + 1) << cases[i].name;
  EXPECT_FLOAT_EQ(geometry.refs.reveal_left_height, 0.8f);  // second dimension
  EXPECT_FLOAT_EQ(geometry.refs.reveal_down_width, 1.3f);  // "RevdownWin" counts as Revdown only
  EXPECT_FLOAT_EQ(geometry.refs.reveal_down_height, 0.15f);
  // The frame width is the first dimension of its plate, while the left reveal's height is the
  // second of its own; swapping them would give 0.8 here.
  EXPECT_FLOAT_EQ(geometry.refs.frame_left_width, 1.2f);
  // A second read starts from nothing.
  write({vertical("Plain", 0, 0, 0, 1, 1)});
  // The same geometry is read into again, so references left by the nine plates must be cleared; 0
  // stands for no such plate.
  read();
  EXPECT_EQ(geometry.refs.plate[kRevleft], 0);
  EXPECT_EQ(geometry.side_count, 2);
}

TEST_F(ShadingSideTable, ImpliedDecimalsInFieldsWithoutPoint) {
  // "   6" in a five-column field reads 0.06; a written point is taken as written.
  std::string text = shadingfixture::dat1_text({vertical("W", 0, 0, 0, 2, 1)});
  // The four blank fields of seven columns keep the places of the unused dimensions, so the group
  // still starts after column 42. Its "   60" and "    6" then read as 0.60 and 0.06.
  const std::string line_b = shadingfixture::F(2, 7) + shadingfixture::F(1, 7) + std::string(4 * 7, ' ') + "    0" +
                             "    0" + "   60" + "    6" + "    0";
  // The search text occurs only in the dimension line, because the count line holds 1.00 twice.
  // Replacing up to the line end leaves the number of lines unchanged.
  const auto at = text.find("   2.00   1.00");
  text.replace(at, text.find("\r\n", at) - at, line_b);
  testenv::writeRaw(folder / "DAT1.DAT", text);
  read();
  EXPECT_NEAR(side(1).t_diffuse, 0.06f, 1e-6);
  EXPECT_NEAR(side(1).r_diffuse, 1.0f - 0.6f - 0.06f, 1e-6);
}

TEST_F(ShadingSideTable, StopsWithWordedMessages) {
  struct Case {
    std::vector<Surface> surfaces;
    std::string message;
  };
  // The corners are half a millimetre apart. The fixture writes this width with five decimals;
  // with the usual two it would reach the reader as 0.00.
  Surface close = vertical("Tight", 0, 0, 0, 0.0005, 1);
  Surface device = vertical("Xawning", 0, 0, 0, 1, 1);
  // The reference 2001 is a product id, and this test writes no product library for it to be
  // looked up in.
  device.group = {0, 2001, 0.3, 0, 0};
  // The 199 plain plates make 398 sides and the last, a wall with a hole, makes 4, so the case
  // asks for 402 sides from 200 surfaces.
  std::vector<Surface> many(200, vertical("Plate", 0, 0, 0, 1, 1));
  many.back().shape = 3;
  many.back().dims = {1, 1, 0.2, 0.2, 0.8, 0.8};
  const Case cases[] = {
      {{close}, " Too close corners in Tight f        1"},
      {{device}, " Can't find corvane.lib"},
      {many, " b_dim (qmvshade.inc) exceeded"},
  };
  for (const Case& c : cases) {
    write(c.surfaces);
    // Removing the screen file makes the text read back belong to this case alone. For the first
    // case there may be no file, which remove accepts without an error.
    std::filesystem::remove(folder / "Screen.lis");
    const std::string shown = stopScreen([&] { read(); });
    // The case title is printed ahead of the message, and the search covers both together with the
    // line ends, so a change of layout fails here too.
    EXPECT_NE(shown.find("\r\n Case: Test case \r\n\r\n" + c.message + "\r\n"), std::string::npos) << shown;
  }
  // Two millimetres between two corners pass.
  write({vertical("Fine", 0, 0, 0, 0.002, 1)});
  read();
  EXPECT_EQ(geometry.side_count, 2);
}

TEST_F(ShadingSideTable, BadInputNamesFileAndLine) {
  Surface odd = vertical("Odd", 0, 0, 0, 1, 1);
  odd.shape = 7;
  write({odd});
  try {
    read();
    FAIL() << "no stop";
  } catch (const EngineStop& s) {
    EXPECT_NE(s.message().find("DAT1.DAT line 4"), std::string::npos) << s.message();
    EXPECT_NE(s.message().find("shape code 7"), std::string::npos) << s.message();
  }
  // The counts announce one volume and two surfaces, but the file ends after the volume line.
  // Running out of records raises the reader's own error type, as does the missing file below.
  testenv::writeRaw(folder / "DAT1.DAT", "Short\r\n   1.00   2.00\r\n   1.00\r\n");
  EXPECT_THROW(read(), fortio::Error);
  std::filesystem::remove(folder / "DAT1.DAT");
  EXPECT_THROW(read(), fortio::Error);
}

// ------------------------------------------------------- exterior devices

// A product run with an exterior device named by its product line.
class ShadingExteriorDevice : public ShadingCase {
 protected:
  // Writes the one-product library into the project folder and the state file into the case
  // folder, then reads the state. Call it before read(), since ShadingInputs only points at the
  // state member filled here.
  void device(const std::string& product, const std::string& state_record) {
    testenv::writeRaw(project / "Corvane.LIB", product + "\r\n");
    testenv::writeRaw(folder / "WSState.dat", "1, 1, 2\r\n" + state_record + "\r\n");
    run.product_mode = true;
    state = read_wsstate(run);
  }
  // Writes one downward-facing plate whose reference is the product id. The fixture writes ids
  // from 100 up without decimals, so 2001 fits the five columns as "2001.". The product's values
  // must replace the group's own 0.3 and 0.1.
  void plates(int id) {
    Surface awning = horizontal("Xawning", 0.2, 0, 1, 2.5, false);
    awning.group = {0, static_cast<double>(id), 0.3, 0.1, 0};
    write({awning});
  }
  WindowStateBlock state;
};

TEST_F(ShadingExteriorDevice, AwningReflectanceComesFromItsAbsorptanceSlot) {
  struct Case {
    std::string product;
    float t, r, e;
  };
  // Slot 1 transmittance, slot 3 absorptance, slot 8 emittance.
  const Case cases[] = {
      {"1 , 1, 2001, 2,2,'Varnolt Awning White',16,18,0,12,0,70,0,12,88,18,0,12,0,70,0,12,88", 0.18f, 0.70f, 0.88f},
      {"1 , 1, 2004, 2,2,'Varnolt Awning Dark',16,3,0,84,0,13,0,10,90,3,0,84,0,13,0,10,90", 0.03f, 0.13f, 0.90f},
      {"2 , 1, 2005, 2,2,'Varnolt Italian Beige',16,12,0,30,0,58,0,12,88,12,0,30,0,58,0,12,88", 0.12f, 0.58f, 0.88f},
  };
  for (const Case& c : cases) {
    // The search starts at character 4, past the first comma, and so finds the second one; stoi
    // then skips the blank and stops at the next comma, giving 2001 for the first row.
    const int id = std::stoi(c.product.substr(c.product.find(',', 4) + 1));
    device(c.product, "2, " + c.product.substr(0, 1) + ", 1, " + std::to_string(id) + ", 0");
    plates(id);
    ShadingInputs in;
    in.window_state = &state;
    read(in);
    for (int k : {1, 2}) {
      EXPECT_EQ(side(k).window_ref, kRefAwning) << c.product;
      // The expected value is what slots 1 and 3 leave over: 1 - 0.18 - 0.12 = 0.70 for the white
      // awning. Taking slot 3 itself as the reflectance would give 0.12.
      EXPECT_NEAR(side(k).r_diffuse, c.r, 1e-6) << c.product;
      EXPECT_NEAR(side(k).r_beam, c.r, 1e-6) << c.product;
      EXPECT_NEAR(side(k).t_diffuse, c.t, 1e-6) << c.product;
      EXPECT_NEAR(side(k).t_beam_diffuse, c.t, 1e-6) << c.product;
      EXPECT_FLOAT_EQ(side(k).t_beam_beam, 0.0f);
      EXPECT_NEAR(side(k).a_beam, 1.0f - c.r - c.t, 1e-6) << c.product;
      EXPECT_NEAR(side(k).emissivity, c.e, 1e-6) << c.product;
    }
    // Its beam passes as diffuse only.
    const ShadeDirect d = get_shdir(run, geometry, *make_glazing_tables(), 1, {0.3f, 0.1f, 0.95f});
    EXPECT_EQ(d.t_beam_beam, 0.0f);
    // The scattered share is zero here although the side holds 0.18 for the first row: get_shdir
    // leaves it out for awnings, and it is found only in the side's t_beam_diffuse.
    EXPECT_EQ(d.t_beam_diffuse, 0.0f);
  }
}

TEST_F(ShadingExteriorDevice, ScreenAndPvAwning) {
  // Exterior screen: geometry 1 the open area (percent), slot 1 diffuse transmittance.
  device("5 , 1, 4010, 2,2,'Screen',20,6,0,0,0,4,0,70,0,20,0,12,88,4,0,70,0,20,0,12,88", "2, 5, 1, 4010, 0");
  plates(4010);
  ShadingInputs in;
  in.window_state = &state;
  read(in);
  EXPECT_EQ(side(1).window_ref, kRefScreenOrPv);
  EXPECT_NEAR(side(1).t_beam_beam, 0.06f, 1e-6);
  EXPECT_NEAR(side(1).t_beam_diffuse, 0.04f, 1e-6);
  // Diffuse light passes both through the open area and by scattering in the fabric, so the two
  // shares add up: 0.06 + 0.04 = 0.10.
  EXPECT_NEAR(side(1).t_diffuse, 0.10f, 1e-6);
  EXPECT_NEAR(side(1).r_diffuse, 1.0f - 0.06f - 0.04f - 0.70f, 1e-6);
  auto tables = make_glazing_tables();
  const ShadeDirect d = get_shdir(run, geometry, *tables, 2, {1, 0, 0});
  EXPECT_NEAR(d.t_beam_beam, 0.06f, 1e-6);
  // For a screen get_shdir returns only the direct share; reflectance stays 0 here although the
  // side itself holds 0.20.
  EXPECT_EQ(d.r, 0.0f);

  // PV awning: the front takes the module values of the state record.
  device("6 , 1, 2010, 2,2,'PV awning',16,10,0,60,0,30,0,12,88,10,0,60,0,30,0,12,88",
         "2, 6, 1, 2010, 0, 0, 1, 0.15, 0.004");
  plates(2010);
  // The inputs still point at the state member, which device() has just refilled, so this read
  // sees the PV awning and must replace the screen's values.
  read(in);
  EXPECT_EQ(side(1).window_ref, kRefScreenOrPv);
  EXPECT_NEAR(side(1).t_beam_beam, 0.10f, 1e-6);
  EXPECT_NEAR(side(1).r_beam, 0.1f, 1e-6);
  // The module's reflectance 0.1 and absorptance 0.9 already add up to 1, so the 0.10 that passes
  // through is taken off the absorptance. The front then sums to 0.10 + 0.1 + 0.8 = 1.
  EXPECT_NEAR(side(1).a_beam, 0.9f - 0.10f, 1e-6);
  EXPECT_NEAR(side(1).a_diffuse, 0.9f - 0.10f, 1e-6);
  EXPECT_NEAR(side(1).emissivity, 0.837f, 1e-6);
  // The module values apply to the front alone; the back keeps the product's split, 1 - 0.10 -
  // 0.60 = 0.30.
  EXPECT_NEAR(side(2).r_beam, 1.0f - 0.10f - 0.60f, 1e-6);
  EXPECT_EQ(geometry.pv_mode, 1);
  EXPECT_NEAR(geometry.pv_efficiency, 0.15f, 1e-6);
  const ShadeDirect p = get_shdir(run, geometry, *tables, 1, {0, 0, -1});
  EXPECT_NEAR(p.t_beam_beam, 0.10f, 1e-6);
  EXPECT_EQ(p.t_beam_diffuse + p.r + p.a, 0.0f);
}

// Every exterior product that a plate takes: the plate lets through, reflects
// and absorbs the product's own split, each part once, summing to 1. The
// delivered screens hold their reflectance in slot 5, which the screen form
// leaves 0 in its new products (the last row): the plate does not read it.
TEST_F(ShadingExteriorDevice, PlateAbsorbsWhatTheProductAbsorbs) {
  struct Case {
    std::string product, state;
    int side;  // the PV awning's front takes the module's values
    float t_beam_beam, t_beam_diffuse, r, a;
  };
  const std::string pv = ", 0, 1, 0.15, 0.004";
  // The typed screen has 0 in slot 5, so its reflectance must come from the rest: 1 - 0.07 - 0.21
  // - 0.30 = 0.42. In the shutter row slot 3 is the reflectance, and the absorptance is what
  // remains: 1 - 0.08 - 0.40 = 0.52.
  const Case cases[] = {
      {"1 , 1, 2001, 2,2,'Varnolt Awning White',16,18,0,12,0,70,0,12,88,18,0,12,0,70,0,12,88", "", 1, 0, 0.18f,
       0.70f, 0.12f},
      {"2 , 1, 2006, 2,2,'Varnolt Italian Grey',16,6,0,62,0,32,0,10,90,6,0,62,0,32,0,10,90", "", 1, 0, 0.06f,
       0.32f, 0.62f},
      {"6 , 1, 2007, 2,2,'Varnolt PV Awning',16,10,0,84,0,6,0,12,88,10,0,84,0,6,0,12,88", pv, 2, 0.10f, 0,
       0.06f, 0.84f},
      {"5 , 1, 2008, 2,2,'Varnolt Screen 3 Black',20,3,0,0,0,2,0,92,0,3,0,10,90,2,0,92,0,3,0,10,90", "", 1, 0.03f,
       0.02f, 0.03f, 0.92f},
      {"5 , 1, 2009, 2,2,'Varnolt Screen 5 Grey',20,5,0,0,0,6,0,66,0,23,0,11,89,6,0,66,0,23,0,11,89", "", 1, 0.05f,
       0.06f, 0.23f, 0.66f},
      {"5 , 1, 2010, 2,2,'Varnolt Screen 10 White',20,10,0,0,0,14,0,18,0,58,0,12,88,14,0,18,0,58,0,12,88", "", 1,
       0.10f, 0.14f, 0.58f, 0.18f},
      {"5 , 1, 1004, 2,0,'Typed screen',20,7,0,0,0,21,0,30,0,0,0,0,85,0,0,0,0,0,0,0,0", "", 1, 0.07f, 0.21f,
       0.42f, 0.30f},
      {"7 , 1, 6003, 2,2,'Ostmark Shutter Perfor.',20,0.08,0,0,0,8,0,40,0,52,0,15,85,8,0,40,0,52,0,15,85",
       ", 0, 0, 0, 0, 1, 10, 0.2, 0, 0", 1, 0, 0.08f, 0.40f, 0.52f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    const std::string kind = c.product.substr(0, 1);
    const int id = std::stoi(c.product.substr(c.product.find(',', 4) + 1));
    device(c.product, "2, " + kind + ", 1, " + std::to_string(id) + ", 0" + c.state);
    plates(id);
    ShadingInputs in;
    in.window_state = &state;
    read(in);
    const ShadingSide& s = side(c.side);
    EXPECT_NEAR(s.t_beam_beam, c.t_beam_beam, 1e-6);
    EXPECT_NEAR(s.t_beam_diffuse, c.t_beam_diffuse, 1e-6);
    EXPECT_NEAR(s.t_diffuse, c.t_beam_beam + c.t_beam_diffuse, 1e-6);
    EXPECT_NEAR(s.r_beam, c.r, 1e-6);
    EXPECT_NEAR(s.r_diffuse, c.r, 1e-6);
    EXPECT_NEAR(s.a_beam, c.a, 1e-6);
    EXPECT_NEAR(s.a_diffuse, c.a, 1e-6);
    // The beam balance counts the direct and scattered shares separately, while t_diffuse in the
    // next check already contains both.
    EXPECT_NEAR(s.t_beam_beam + s.t_beam_diffuse + s.r_beam + s.a_beam, 1.0f, 1e-6);
    EXPECT_NEAR(s.t_diffuse + s.r_diffuse + s.a_diffuse, 1.0f, 1e-6);
    EXPECT_NEAR(s.band1.a, c.a, 1e-6);
    EXPECT_NEAR(s.band2.a, c.a, 1e-6);
  }
}

TEST_F(ShadingExteriorDevice, ShutterTakesSlotThreeAsReflectance) {
  device("7 , 1, 6001, 2,2,'Ostmark Shutter Alu',20,0.15,0,0,0,5,0,40,0,55,0,15,85,5,0,40,0,55,0,15,85",
         "2, 7, 1, 6001, 0, 0, 0, 0, 0, 1, 10, 0.2, 0, 0");
  plates(6001);
  ShadingInputs in;
  in.window_state = &state;
  read(in);
  EXPECT_NEAR(side(1).t_diffuse, 0.05f, 1e-6);
  // Read as an absorptance, as for awnings, slot 3 would give a reflectance of 1 - 0.05 - 0.40 =
  // 0.55 instead of 0.40.
  EXPECT_NEAR(side(1).r_diffuse, 0.40f, 1e-6);
  EXPECT_NEAR(side(1).emissivity, 0.85f, 1e-6);
  EXPECT_TRUE(is_device_side(side(1)));
}

TEST_F(ShadingExteriorDevice, VenetianDeviceUsesTheBlindTablesAlone) {
  device("3 , 1, 3001, 1,2,'Brisvik Facade 80 Alu',20,0,80,72,0,0,0,35,0,65,0,15,85,0,0,35,0,65,0,15,85",
         "2, 3, 1, 3001, 0");
  Surface blind = vertical("Xblind", 0.3, 0, 0, 1, 1.5);
  blind.group = {0, 3001, 0.35, 0, 0};
  write({blind});
  auto tables = make_glazing_tables();
  BlindLayerTables blinds;
  // A venetian device needs all three: the state to find the product, the glazing tables for its
  // optics and the blind tables for the slats. The read fills the last two.
  ShadingInputs in{&state, tables.get(), &blinds};
  read(in);
  // The slats: reflectance 1 - slot 3, emissivity slot 8.
  EXPECT_NEAR(blinds.slat_values[kSlatDiffuseR], 0.65f, 1e-6);
  EXPECT_NEAR(blinds.slat_values[kSlatAbsorptance], 0.35f, 1e-6);
  EXPECT_NEAR(blinds.slat_longwave[kSlatLongwaveR], 0.15f, 1e-6);
  EXPECT_FLOAT_EQ(blinds.blind_geometry[kSlatAngleDeg], 0.0f);
  // Entry 0 holds the exterior blind by itself; library window types are numbered from 1.
  const WindowOptics& w = tables->optics[0];
  EXPECT_EQ(side(1).window_ref, 3001);
  EXPECT_FLOAT_EQ(side(1).t_diffuse, w.win_td_front[1]);
  EXPECT_FLOAT_EQ(side(1).r_diffuse, w.win_rd_front[1]);
  EXPECT_FLOAT_EQ(side(2).r_diffuse, w.win_rd_back[1]);
  EXPECT_FLOAT_EQ(side(1).emissivity, blinds.slots[0].blind_longwave[kAfront]);
  // A blind's response to the beam depends on the sun's position, so the side's own beam values
  // stay 0 and get_shdir looks them up in the tables.
  EXPECT_FLOAT_EQ(side(1).a_beam, 0.0f);
  EXPECT_FLOAT_EQ(side(1).r_beam, 0.0f);
  // Without this check the band comparisons below could pass with zeros on both sides.
  ASSERT_GT(w.win_td_front_upper[1], 0.0f);
  EXPECT_FLOAT_EQ(side(1).band1.t, w.win_td_front_upper[1]);
  EXPECT_FLOAT_EQ(side(2).band2.r, w.win_rd_back_lower[1]);
  EXPECT_NEAR(side(2).band2.a, 1.0f - w.win_rd_back_lower[1] - w.win_td_front_lower[1], 1e-6);
  EXPECT_GT(side(1).t_diffuse, 0.05f);  // open slats let light through

  // The tables at the step the sun direction names.
  const BlindWindowTables& bt = tables->blind[0];
  // The tables run in steps of 5 degrees. Altitude steps go from -18 to 18 and are stored from
  // index 0, so 30 degrees is step 6 at index 24; azimuth steps start at 0 without an offset.
  auto at = [&](const AltAzTable& t, int A, int Z) { return t[static_cast<std::size_t>(A + 18)][static_cast<std::size_t>(Z)]; };
  const Vec3 normal = side(1).normal, up = side(1).up;
  const ShadeDirect along = get_shdir(run, geometry, *tables, 1, normal);
  EXPECT_NEAR(along.t_beam_beam, at(bt.blind_win_t_beam[1], 0, 0), 1e-6);
  EXPECT_NEAR(along.t_beam_diffuse, at(bt.blind_win_t_scattered[1], 0, 0), 1e-6);
  EXPECT_NEAR(along.r, at(bt.blind_win_r_front[1], 0, 0), 1e-6);
  EXPECT_NEAR(along.a, at(bt.blind_win_abs_front[1][1], 0, 0), 1e-6);
  // 30 degrees above the plate's normal plane: altitude step 6.
  const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2.0f;
  // Turns the normal 30 degrees towards the plate's up axis. The result keeps unit length, as 0.25
  // + 0.75 = 1, and its azimuth stays 0.
  const Vec3 raised{c30 * normal[0] + s30 * up[0], c30 * normal[1] + s30 * up[1], c30 * normal[2] + s30 * up[2]};
  EXPECT_NEAR(get_shdir(run, geometry, *tables, 1, raised).t_beam_diffuse, at(bt.blind_win_t_scattered[1], 6, 0),
              2e-5);
  // Behind the plate the azimuth is 90 degrees; the back side reads its front side.
  const Vec3 behind{-normal[0], -normal[1], -normal[2]};
  EXPECT_NEAR(get_shdir(run, geometry, *tables, 1, behind).t_beam_beam, at(bt.blind_win_t_beam[1], 0, 18), 1e-6);
  const ShadeDirect back = get_shdir(run, geometry, *tables, 2, raised);
  const ShadeDirect front = get_shdir(run, geometry, *tables, 1, raised);
  // The back side is looked up with the front's direction, not a mirrored one, so the results
  // agree exactly and need no tolerance.
  EXPECT_EQ(back.t_beam_beam, front.t_beam_beam);
  EXPECT_EQ(back.a, front.a);
  // Straight along the up axis: azimuth 0 in front.
  EXPECT_NEAR(get_shdir(run, geometry, *tables, 1, up).t_beam_beam, at(bt.blind_win_t_beam[1], 18, 0), 1e-6);
}

TEST_F(ShadingExteriorDevice, FixedSlatScreenTurnsItsAngle) {
  device("4 , 1, 3004, 1,2,'Brisvik Louvre 200',20,90,200,180,0,0,0,40,0,60,0,15,85,0,0,40,0,60,0,15,85",
         "2, 4, 1, 3004, 0, 10");
  Surface blind = vertical("Xlouvre", 0.3, 0, 0, 1, 1.5);
  blind.group = {0, 3004, 0.4, 0, 0};
  write({blind});
  auto tables = make_glazing_tables();
  BlindLayerTables blinds;
  ShadingInputs in{&state, tables.get(), &blinds};
  read(in);
  EXPECT_FLOAT_EQ(blinds.blind_geometry[kSlatAngleDeg], 0.0f);  // 90 - 90
  EXPECT_FLOAT_EQ(blinds.blind_geometry[kSlatWidthMm], 200.0f);
  EXPECT_FLOAT_EQ(blinds.blind_geometry[kSlatSpacingMm], 180.0f);
  EXPECT_TRUE(geometry.venetian_device);
  EXPECT_FLOAT_EQ(geometry.blind_tilt_deg, 10.0f);  // field 6 of the state record

  // Turning the slats later recomputes the tables get_shdir reads.
  const Vec3 sun = side(1).normal;
  const float open = get_shdir(run, geometry, *tables, 1, sun).t_beam_beam;
  BlindGeometry closed = blinds.blind_geometry;
  closed[kSlatAngleDeg] = 75.0f;
  // Copies are passed on because the call below rewrites blinds; references into it could change
  // while they are being read.
  const SlatValues slats = blinds.slat_values;
  const SlatLongwave lw = blinds.slat_longwave;
  // The order matters: this call works out the slats' own optics in slot 0, and the next one turns
  // them into the window tables. get_shdir reads only those tables, so without the second call it
  // would still see the open slats.
  venetian_blind_optics(blinds, 0, closed, slats, lw);
  blind_window_optics(run, *tables, blinds, BlindWindowLayers{0, 0, 0}, 0, geometry.blind_tilt_deg);
  const float shut = get_shdir(run, geometry, *tables, 1, sun).t_beam_beam;
  EXPECT_GT(open, 0.5f);
  EXPECT_LT(shut, 0.5f * open);
}

// ----------------------------------------------------------- get_shdir

TEST_F(ShadingSideTable, BeamValuesOfPlainOpaqueAndWindowSides) {
  Surface opaque = vertical("Wall", 1, 0, 0, 1, 1);
  opaque.group = {1, 3, 0.5, 0.5, 0};
  opaque.extra = "0.9, 0.9";
  Surface window = vertical("Window", 2, 0, 0, 1, 1);
  window.group = {6, 1, 0, 0, 0};
  window.extra = "1";
  write({vertical("Plain", 0, 0, 0, 1, 1), opaque, window});
  auto tables = make_glazing_tables();
  // A minimal library made by hand: one window type with a single pane. Both faces belong to glass
  // 1, so side 5 takes its front emissivity and side 6 its back one.
  tables->window_type_count = 1;
  tables->glass_count = 1;
  tables->window_types[1].layer_count = 1;
  tables->window_types[1].layer_glass[1] = 1;
  tables->glass[1].emissivity_front = 0.84f;
  tables->glass[1].emissivity_back = 0.2f;
  tables->optics[1].win_td_front[1] = 0.7f;
  tables->optics[1].win_rd_front[1] = 0.12f;
  tables->optics[1].win_rd_back[1] = 0.14f;
  ShadingInputs in;
  in.tables = tables.get();
  read(in);
  EXPECT_EQ(side(5).type_code, 6);
  EXPECT_EQ(side(5).window_ref, 1);
  EXPECT_FLOAT_EQ(side(5).t_diffuse, 0.7f);
  EXPECT_FLOAT_EQ(side(6).r_diffuse, 0.14f);
  EXPECT_FLOAT_EQ(side(5).emissivity, 0.84f);
  EXPECT_FLOAT_EQ(side(6).emissivity, 0.2f);
  EXPECT_FLOAT_EQ(side(5).r_beam, 0.0f);

  // Reading a plain group leaves the direct share at 0, so it is set by hand to give get_shdir
  // something to return.
  geometry.sides[1].t_beam_beam = 0.2f;
  geometry.sides[2].t_beam_beam = 0.2f;
  // The sun stands once in front of the plates and once behind them; plain and opaque sides must
  // answer alike for both.
  for (const Vec3& sun : {Vec3{1, 0, 0}, Vec3{-0.6f, 0, 0.8f}}) {
    for (int k : {1, 2}) {
      const ShadeDirect d = get_shdir(run, geometry, *tables, k, sun);
      EXPECT_FLOAT_EQ(d.t_beam_beam, 0.2f);
      EXPECT_EQ(d.t_beam_diffuse + d.r + d.a, 0.0f);
    }
    EXPECT_EQ(get_shdir(run, geometry, *tables, 3, sun).t_beam_beam, 0.0f);
  }
  // Side numbers run from 1 to 6 for three plates, so 7 and 0 are the nearest numbers outside the
  // range.
  EXPECT_THROW(get_shdir(run, geometry, *tables, 7, {1, 0, 0}), EngineStop);  // 6 sides
  EXPECT_THROW(get_shdir(run, geometry, *tables, 0, {1, 0, 0}), EngineStop);
  const ShadeDiffuse diffuse = get_shdiff(run, geometry, 3);
  EXPECT_FLOAT_EQ(diffuse.r, 0.5f);
  EXPECT_FLOAT_EQ(diffuse.emissivity, 0.9f);
  const std::string shown = stopScreen([&] { get_shdir(run, geometry, *tables, 6, {1, 0, 0}); });
  EXPECT_NE(shown.find(" get_shdir can't be used for windows"), std::string::npos);
  EXPECT_NE(stopScreen([&] { get_shdiff(run, geometry, 5); }).find(" get_shdiff can't be used for windows"),
            std::string::npos);
}

TEST_F(ShadingSideTable, VenetianVariantReadsTheBlindList) {
  Surface device = vertical("Xblind", 0, 0, 0, 1, 1);
  device.group = {0, 1, 0.3, 0, 0};
  write({device});
  run.product_mode = true;
  WindowStateBlock state;  // no exterior product: the plate keeps its own group values
  ShadingInputs in;
  in.window_state = &state;
  read(in);
  // The list decides for a side whose reference is a blind number.
  geometry.sides[1].window_ref = geometry.sides[2].window_ref = 1;
  VenetianBlindList list;
  add_venetian_blind(list, "blind", 80, 72, 30, 0.7f, 0.9f);
  const Vec3 sun{0.8f, 0, 0.6f};
  // The plate is vertical and faces +x, so the sun's share along the normal is 0.8 and along the
  // up axis 0.6. The two sides must both return what the list gives for these.
  const VenetianDirect expected = venetian_direct(list, 1, 0.8f, 0.6f);
  for (int k : {1, 2}) {
    const ShadeDirect d = get_shdir_venetian(run, geometry, list, k, sun);
    EXPECT_FLOAT_EQ(d.t_beam_beam, expected.beamBeam);
    EXPECT_FLOAT_EQ(d.r, expected.reflectance);
  }
  // The list holds one blind, so number 2 is the first that is not there; the stop must name it on
  // the screen.
  geometry.sides[1].window_ref = 2;  // not in the list
  EXPECT_NE(stopScreen([&] { get_shdir_venetian(run, geometry, list, 1, sun); }).find("blind 2"),
            std::string::npos);
}

}  // namespace
