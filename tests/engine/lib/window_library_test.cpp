/*
 * Writes small glazing libraries into temporary folders, reads them back and checks the resulting
 * tables, or the text of the failure, against values worked out separately. The earlier tests call
 * the tokeniser and the glass formulas directly; the later ones go through LibraryRun, which holds
 * the folder, the engine run and the tables of one reading. Spectral files must be in the folder
 * before the library is read, because the glasses are loaded from them during the reading. The
 * last group reads one library in three ways, with the optics computed for the whole library, for
 * one asked type, or deferred, and requires identical bytes and identical failures. Glasses,
 * gases, window types, panes and bands are counted from 1 throughout.
 */
#include "enginelib/window_library.h"

#include "enginelib/fortio.h"
#include "enginelib/run.h"
#include "enginelib/band_data.h"
#include "enginelib/optics_access.h"
#include "enginelib/window_optics.h"
#include "enginelib/window_registry.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace enginelib;

// One test expects freeUnit() to return 11 once the reading is over, as proof that the unit was
// closed, so this number and that expectation must change together.
constexpr int kLibraryUnit = 11;
constexpr double kPi = std::numbers::pi;

// A project folder with an engine run; the library is written as Wndw.Lib.
struct LibraryRun {
  // Declared first and therefore destroyed last: the run and the tables are gone before the folder
  // object is.
  testenv::TempDir dir;
  EngineRun run{"Vak", {"vak"}};
  std::unique_ptr<GlazingTables> tables = make_glazing_tables();

  // The same string is passed to the reader and expected back, both in library_path and at the
  // start of error messages, so tests build their expectations from it.
  std::string path() const { return (dir / "Wndw.Lib").string(); }
  // The file name must be the glass name in lower case, an underscore and the data code without
  // its sign: the glass "Banded" with code 4 reads banded_4.dat, and "Tint" with code -4 reads
  // tint_4.dat. Calling this again with the same name replaces the file, which is how tests damage
  // a good set of files.
  void spectralFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dir / "SpectralData");
    testenv::writeRaw(dir / "SpectralData" / name, text);
  }
  // Replaces Wndw.Lib and reads it into the same tables, so a second call on one LibraryRun shows
  // what is left over from the first library.
  void read(const std::string& text) {
    testenv::writeRaw(dir / "Wndw.Lib", text);
    read_window_library(run, *tables, kLibraryUnit, path());
  }
  // The message of the input error the library gives, or "no error".
  std::string error(const std::string& text) {
    // Only input errors become text here. An EngineStop passes through and fails the test; cases
    // that expect one use outcome() instead.
    try {
      read(text);
    } catch (const fortio::Error& e) {
      return e.what();
    }
    return "no error";
  }
};

// Lines as the front end writes them (CR LF).
std::string lines(const std::vector<std::string>& items) {
  // One item becomes one line, so the position of an item in the list is the line number expected
  // in a message, even where the item is blank or holds several tokens.
  std::string text;
  for (const auto& item : items) text += item + "\r\n";
  return text;
}

// The eight numbers are k, dk, u, du, r, dr, p and dp in the order of the heading. They must stay
// above 0 from -120 to 150 C or the reader refuses the gas: the density, for instance, falls to
// 1.29 - 0.0046 * 150 = 0.60 at the warm end.
const std::string kGasSection = lines({"1 ! Number of gas types  k   dk   u   du   r   dr   p   dp", " ",
                                       "air 0.0241 7.6e-5 1.71e-5 5e-8 1.29 -0.0046 1.0 0", " "});

// Two clear glasses and a low-e glass, air, and three window types, the
// second slot a dummy entry.
std::string standardLibrary() {
  // Tests rely on this order: glass 1 is clear, 2 is lowe, 3 is float6; type 1 is the turned low-e
  // pane, 12 mm of air and a clear pane, type 2 the dummy, type 3 the single float6. Tokens are
  // spread over lines in different ways and padded with blank lines, which must make no
  // difference.
  return lines({"3 ! Number of glass types", " ", "Clear  0.84  0.84 3", "  0.83  0.08  0.08", " ",
                "LowE  0.84  0.04 3", "  0.60  0.26  0.28", " ", "float6  0.84  0.84 2", "   6.00    1.53   20.00",
                " "}) +
         kGasSection +
         lines({" ", "3 ! Number of window types", " ", " ", "Double", " ", "2", " ", "LOWE", " ", "1", " ", "12",
                " ", "air", " ", "clear", " ", "0", " ", " Dummy 1", "  clear 0", " ", " ", "single", " ", "1", " ",
                "Float6", " ", "0", " "});
}

// --- tokeniser ---------------------------------------------------------------

TEST(LibraryTokenizer, TokensAreBlankSeparatedAndCommentsDropped) {
  // Units is built directly here, without an engine run, since the tokeniser needs only an open
  // unit.
  testenv::TempDir dir;
  fortio::Units units;
  // Six lines: a count with a comment, an empty line, a line with only a comment, two numbers, two
  // words with a comment attached to the second, and one indented name.
  testenv::writeRaw(dir / "t.lib",
                    "2 ! Number of glass types\r\n\r\n! only a comment\r\n  3 4.5E1\r\nA\tB c!x\r\n  Name1\r\n");
  units.open(kLibraryUnit, dir / "t.lib", fortio::Status::Old);
  LibraryTokenizer tokens(units, kLibraryUnit);
  EXPECT_EQ(tokens.next_int("a"), 2);
  // line() gives the line of the token last taken, not the next one to be read; error messages
  // depend on this.
  EXPECT_EQ(tokens.line(), 1);
  EXPECT_EQ(tokens.next_int("b"), 3);  // empty and comment-only lines are skipped
  EXPECT_EQ(tokens.line(), 4);
  EXPECT_FLOAT_EQ(tokens.next_real("c"), 45.0f);  // the second number of the same line
  EXPECT_EQ(tokens.next_word(30, "d"), "a\tb");    // a TAB belongs to the token
  EXPECT_EQ(tokens.next_word(30, "e"), "c");       // "!" ends the line's tokens
  EXPECT_EQ(tokens.next_word(3, "f"), "nam");      // cut, and the whole token consumed
  try {
    // Had the rest of "Name1" been left behind after the cut to three characters, this call would
    // complain about "e1" instead of reaching the end of the file.
    tokens.next_int("the number of gas types");
    FAIL() << "read past the end";
  } catch (const fortio::Error& e) {
    EXPECT_EQ(e.kind(), fortio::Error::Kind::EndOfFile);
    // The description passed by the caller becomes part of the message, so a reader of the message
    // learns which item was missing.
    EXPECT_NE(std::string(e.what()).find("before the number of gas types"), std::string::npos) << e.what();
  }
}

// The message must quote the token with the capitals of the file, and a comma does not separate
// numbers: "0.8,0.1" is one faulty token, not two values. "NaN" parses as a number but is refused
// as not finite.
TEST(LibraryTokenizer, NumbersThatAreNotNumbersNameLineAndToken) {
  struct Case {
    const char* text;
    bool integer;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"\r\n  x1\r\n", true, "line 2: item: \"x1\" is not a whole number"},
      {"2.5\r\n", true, "line 1: item: \"2.5\" is not a whole number"},
      {"0.8,0.1\r\n", false, "line 1: item: \"0.8,0.1\" is not a number"},
      {"NaN\r\n", false, "line 1: item: \"NaN\" is not a finite number"},
  };
  // A new folder and a new set of units for each case, so that a unit left open by the previous
  // failure cannot affect the next one.
  for (const auto& c : cases) {
    testenv::TempDir dir;
    fortio::Units units;
    testenv::writeRaw(dir / "t.lib", c.text);
    units.open(kLibraryUnit, dir / "t.lib", fortio::Status::Old);
    LibraryTokenizer tokens(units, kLibraryUnit);
    try {
      // The flag selects the call because 2.5 is a fault only where a whole number is wanted.
      if (c.integer) tokens.next_int("item");
      else tokens.next_real("item");
      ADD_FAILURE() << c.text << ": no error";
    } catch (const fortio::Error& e) {
      // A substring search, because the message also carries the path of the file, which differs
      // from run to run.
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("t.lib"), std::string::npos) << e.what();
    }
  }
}

// In Windows-1252 the three Swedish capitals lie 0x20 below their small letters, C5 to E5, C4 to
// E4 and D6 to F6. The underscore after the last of them also ends the hex escape, which would
// otherwise swallow following hex digits.
TEST(LowerCaseName, LettersAndTheWindows1252CapitalsOfSwedish) {
  EXPECT_EQ(lower_case_name("Glas\xC5\xC4\xD6_Z9"), "glas\xE5\xE4\xF6_z9");
  EXPECT_EQ(lower_case_name("\xC5\xC4\xD6\xC9"), "\xE5\xE4\xF6\xC9");  // other capitals stay
}

// --- glass model ---------------------------------------------------------------

TEST(CoatingClass, ReflectanceAboveTenthIsCoatedSplitAtT065) {
  struct Case {
    float t, rf, rb;
    int expected;
  };
  const std::vector<Case> cases = {
      {0.80f, 0.08f, 0.08f, 0}, {0.80f, 0.10f, 0.10f, 0},  // at 0.1: still uncoated
      {0.80f, 0.08f, 0.11f, 1}, {0.80f, 0.11f, 0.08f, 1},
      {0.60f, 0.08f, 0.11f, 2}, {0.65f, 0.20f, 0.20f, 2},  // at 0.65: class 2
      {0.66f, 0.20f, 0.20f, 1},
  };
  // One face above 0.1 is enough to count as coated: T 0.80 with reflectances 0.08 and 0.11 gives
  // class 1, while 0.10 on both gives 0. Only then does the transmittance decide, with 0.65 itself
  // falling to class 2.
  for (const auto& c : cases)
    EXPECT_EQ(coating_class_of(c.t, c.rf, c.rb), c.expected) << c.t << " " << c.rf << " " << c.rb;
}

// Textbook slab at normal incidence: two Fresnel interfaces and internal
// transmittance exp(-k d), incoherent multiple reflections.
struct NormalSlab {
  // Fractions of the light that arrives; what is missing from 1 is absorbed.
  double t, r;
};
// Takes the product of extinction and thickness, since the two enter the slab only together. For n
// 1.53 and a product of 0.12 the interface reflectance is 0.0439 and the internal transmittance
// 0.887, which gives T 0.812 and R 0.075.
NormalSlab normalSlab(double n, double kd) {
  const double ri = std::pow((n - 1) / (n + 1), 2);
  const double tau = std::exp(-kd);
  // The denominator is the sum of the geometric series of round trips inside the slab; intensities
  // are added, not amplitudes, so there is no interference.
  const double t = (1 - ri) * (1 - ri) * tau / (1 - ri * ri * tau * tau);
  // The front reflection plus the light that entered, was reflected at the back and left through
  // the front. That second part equals ri * tau * t, so the series need not be summed again.
  return {t, ri + ri * tau * t};
}

// Checks the inversion in two ways: against fixed numbers for one glass, and by running known
// slabs forwards and asking for their n and k back.
TEST(UncoatedSlab, ReproducesTheGlassValuesGiven) {
  // The worked numbers of a glass with T 0.80, R 0.08 (thickness 1 m):
  // interface reflectance 0.0470, n 1.553, k 0.129 per m.
  const SlabModel s = uncoated_slab(0.80f, 0.08f, 1.0f);
  // With a thickness of 1 m the extinction coefficient equals the product of extinction and
  // thickness, so the numbers hold for any real pane with that product.
  EXPECT_NEAR(s.refractive_index, 1.553f, 0.001f);
  EXPECT_NEAR(s.extinction_coefficient, 0.1284f, 0.0005f);

  // Inverse of the textbook slab: the n and k d that made T and R come back.
  struct Case {
    double n, kd, thickness;
  };
  // The products run from 0.0001, where almost nothing is absorbed, to 1.5, where only exp(-1.5) =
  // 0.22 survives one crossing, and the thicknesses from 4 mm to 1 m.
  for (const Case c : {Case{1.52, 0.02, 0.004}, Case{1.5, 0.3, 0.006}, Case{1.6, 1.5, 0.01}, Case{1.8, 0.0001, 1.0}}) {
    const NormalSlab slab = normalSlab(c.n, c.kd);
    const SlabModel m = uncoated_slab(static_cast<float>(slab.t), static_cast<float>(slab.r), static_cast<float>(c.thickness));
    EXPECT_NEAR(m.refractive_index, c.n, 2e-3 * c.n) << c.n << " " << c.kd;
    // Compared as a product because dividing by a thin pane would magnify the rounding of the
    // float inputs. The fixed part of the tolerance carries the nearly clear slab; at 1.5 the
    // limit becomes 0.002 + 0.0015 = 0.0035.
    EXPECT_NEAR(m.extinction_coefficient * c.thickness, c.kd, 2e-3 + 1e-3 * c.kd) << c.n << " " << c.kd;
  }
}

// Transmittance 0 asks for the logarithm of 0, and full reflectance asks for an infinite index.
// The model must give finite numbers in both cases, since later angle calculations use them.
TEST(UncoatedSlab, UndefinedLogarithmGivesAFiniteSlab) {
  // Opaque: nothing passes through the slab the model gives.
  const SlabModel opaque = uncoated_slab(0.0f, 0.08f, 1.0f);
  // An infinite coefficient would pass the next check as well, exp of minus infinity being 0, so
  // finiteness is tested first and ends the test if it fails.
  ASSERT_TRUE(std::isfinite(opaque.extinction_coefficient));
  // Judged by what the slab lets through and not by the coefficient itself: any finite value large
  // enough will do.
  EXPECT_LT(slab_fresnel(1.0f, opaque.refractive_index, opaque.extinction_coefficient, 1.0f).t[0], 1e-12f);
  // No reflectance: an interface-free slab whose internal transmittance is T.
  const SlabModel clear = uncoated_slab(0.9f, 0.0f, 0.004f);
  // Without reflectance there is no step in the index, so the whole loss is internal: k = -ln(0.9)
  // / 0.004, about 26.3 per m.
  EXPECT_FLOAT_EQ(clear.refractive_index, 1.0f);
  EXPECT_NEAR(std::exp(-clear.extinction_coefficient * 0.004f), 0.9f, 1e-6f);
  // A perfect mirror: finite index.
  const SlabModel mirror = uncoated_slab(0.0f, 1.0f, 1.0f);
  // An interface reflectance of 1 means (n - 1) / (n + 1) = 1, which no finite n satisfies; the
  // test asks only that the answer stays usable, not for a particular value.
  EXPECT_TRUE(std::isfinite(mirror.refractive_index));
  EXPECT_TRUE(std::isfinite(mirror.extinction_coefficient));
}

// The class fixes the product of extinction and thickness, 0.24 for class 1 and 0.36 for class 2,
// so the coefficient grows as the pane gets thinner: 0.36 / 0.004 = 90 per m.
TEST(CoatedSlab, FixedIndexAndExtinctionByClass) {
  EXPECT_FLOAT_EQ(coated_slab(1, 1.0f).refractive_index, 1.52f);
  EXPECT_FLOAT_EQ(coated_slab(1, 1.0f).extinction_coefficient, 0.24f);
  EXPECT_FLOAT_EQ(coated_slab(2, 1.0f).extinction_coefficient, 0.36f);
  EXPECT_FLOAT_EQ(coated_slab(2, 0.004f).extinction_coefficient, 90.0f);
}

// Unpolarised transmittance of a slab by the Fresnel equations (textbook),
// in double precision.
double fresnelSlabT(double n, double kd, double c) {
  // The argument c is the cosine of the angle of incidence outside the glass. The sine inside
  // follows from Snell's law, and at c = 1 it is 0, so the function then agrees with normalSlab.
  const double s = std::sqrt(1 - c * c) / n;  // sin of the refraction angle
  const double ct = std::sqrt(1 - s * s);
  // The oblique path through the pane is longer by 1 / ct, so absorption grows with the angle.
  const double tau = std::exp(-kd / ct);
  // Reflectance of one interface for light polarised across the plane of incidence, and below it
  // for light polarised in that plane.
  const double rs = std::pow((c - n * ct) / (c + n * ct), 2);
  const double rp = std::pow((ct - n * c) / (ct + n * c), 2);
  double t = 0;
  // Each polarisation goes through its own multiple reflections before the two are averaged.
  // Averaging the reflectances first would give another result, since the slab formula is not
  // linear in r.
  for (double r : {rs, rp}) t += 0.5 * (1 - r) * (1 - r) * tau / (1 - r * r * tau * tau);
  return t;
}

// The table tests depend on two index conventions. The plain and _pol tables run over the cosine i
// / 18, so 18 is normal incidence and 0 is grazing; the _ang tables run over the angle in steps of
// 5 degrees, so 0 is normal and 18 is 90 degrees.
TEST(SlabPaneTables, FollowTheFresnelSlabAndKeepTheNormalValues) {
  LibraryRun r;
  r.read(standardLibrary());
  const GlassType& clear = r.tables->glass[1];
  ASSERT_EQ(clear.glass_name, "clear");
  EXPECT_EQ(clear.coating_class, 0);
  // This kind of glass carries no thickness in the library, so 1 m is used and the extinction
  // coefficient stands for the whole pane.
  EXPECT_FLOAT_EQ(clear.pane_thickness, 1.0f);
  const double n = clear.refractive_index;
  const double kd = clear.extinction_coefficient * clear.pane_thickness;
  // The slab's own value at normal incidence, used as the divisor so that the expected curve has
  // the shape of the slab but passes exactly through the library's 0.83.
  const double t0 = fresnelSlabT(n, kd, 1.0);
  EXPECT_NEAR(t0, 0.83, 1e-4);  // the slab reproduces the glass
  // Starts at 1 because grazing incidence is checked separately, as an exact 0.
  for (int i = 1; i <= 18; ++i) {
    const double expected = 0.83 * fresnelSlabT(n, kd, i / 18.0) / t0;
    EXPECT_NEAR(clear.pane_t[1][i], expected, 2e-4) << "cos index " << i;
    // The unpolarised table is the plain mean of the two polarised ones; code that changes one of
    // them must keep the others in step.
    EXPECT_FLOAT_EQ(clear.pane_t[1][i], 0.5f * (clear.pane_t_pol[0][1][i] + clear.pane_t_pol[1][1][i]));
    EXPECT_NEAR(clear.pane_t_ang[0][1][0] + clear.pane_t_ang[1][1][0], 2 * 0.83f, 1e-6f);
  }
  EXPECT_FLOAT_EQ(clear.pane_t[1][18], 0.83f);
  // Absorptance is what transmittance and front reflectance leave over: 1 - 0.83 - 0.08 = 0.09.
  EXPECT_FLOAT_EQ(clear.pane_af[1][18], 1.0f - 0.83f - 0.08f);
  EXPECT_FLOAT_EQ(clear.pane_ab_pol[kPolarisationP][1][18], 1.0f - 0.83f - 0.08f);
  // s is reflected more than p off normal incidence.
  EXPECT_LT(clear.pane_t_pol[kPolarisationS][1][6], clear.pane_t_pol[kPolarisationP][1][6]);
  // At grazing incidence all light is reflected, so nothing is transmitted or absorbed; the
  // entries must be exactly 0, not merely small.
  for (const auto* table : {&clear.pane_t, &clear.pane_af, &clear.pane_ab}) EXPECT_EQ((*table)[1][0], 0.0f);
  // The same grazing limit in the tables by angle, where it sits at the other end.
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(clear.pane_t_ang[p][1][18], 0.0f);
    EXPECT_EQ(clear.pane_af_ang[p][1][18], 0.0f);
  }
  // Hemispherical transmittance against a fine integration of the slab:
  // 2 * integral of T(theta) sin(theta) cos(theta).
  double integral = 0;
  const int steps = 20000;
  for (int k = 0; k < steps; ++k) {
    // Midpoints of the steps, so the sum never evaluates the slab at exactly 90 degrees.
    const double theta = (k + 0.5) * (kPi / 2) / steps;
    // sin(2 theta) is 2 sin(theta) cos(theta), the weight of a uniform hemisphere, whose integral
    // from 0 to 90 degrees is 1; a constant transmittance would come back unchanged.
    integral += 0.83 * fresnelSlabT(n, kd, std::cos(theta)) / t0 * std::sin(2 * theta) * (kPi / 2) / steps;
  }
  // The tolerance is wider than that of the single entries because the tables hold only 19 points,
  // against 20000 steps here.
  EXPECT_NEAR(clear.diffuse_t[1], integral, 0.004);
}

TEST(SlabPaneTables, CoatedGlassAndAGivenSlab) {
  LibraryRun r;
  r.read(standardLibrary());
  const GlassType& lowe = r.tables->glass[2];
  // The front reflectance 0.26 makes it coated, and T 0.60 is not above 0.65, hence class 2.
  EXPECT_EQ(lowe.coating_class, 2);
  EXPECT_FLOAT_EQ(lowe.refractive_index, 1.52f);
  EXPECT_FLOAT_EQ(lowe.extinction_coefficient, 0.36f);
  EXPECT_FLOAT_EQ(lowe.pane_t[1][18], 0.60f);
  // The two faces absorb differently because they reflect differently: 0.14 from the front and
  // 0.12 from the back.
  EXPECT_FLOAT_EQ(lowe.pane_af[1][18], 1.0f - 0.60f - 0.26f);
  EXPECT_FLOAT_EQ(lowe.pane_ab[1][18], 1.0f - 0.60f - 0.28f);
  // Oblique light passes less easily, so the hemispherical mean must lie below the value at normal
  // incidence.
  EXPECT_LT(lowe.diffuse_t[1], 0.60f);

  // Code 2: thickness in mm, index and extinction as given; the normal
  // values are the slab's own.
  const GlassType& slab = r.tables->glass[3];
  // The file gives 6.00 mm and the tables hold metres; index and extinction are taken over without
  // conversion.
  EXPECT_FLOAT_EQ(slab.pane_thickness, 0.006f);
  EXPECT_FLOAT_EQ(slab.refractive_index, 1.53f);
  EXPECT_FLOAT_EQ(slab.extinction_coefficient, 20.0f);
  // 20 per m over 0.006 m gives the product 0.12, so T should be near 0.812 and R near 0.075. No
  // measured values are in the file for this kind of glass.
  const NormalSlab expected = normalSlab(1.53, 0.12);
  EXPECT_NEAR(slab.normal_t[1], expected.t, 1e-5);
  EXPECT_NEAR(slab.normal_rf[1], expected.r, 1e-5);
  EXPECT_FLOAT_EQ(slab.pane_t[1][18], slab.normal_t[1]);
}

TEST(SlabPaneTables, ClearOrOpaqueSlabHasNoUndefinedShape) {
  LibraryRun r;
  // A slab that absorbs nothing (k = 0) and an opaque glass (T = 0).
  r.read(lines({"2", "nonabs  0.84  0.84 2", "   4.00    1.50    0.00", "black  0.90  0.90 3", "  0.00  0.05  0.05",
                "0", "0"}));
  // Scaling a curve by its value at normal incidence would be 0 / 0 for the absorptance of the
  // first glass and for the transmittance of the second.
  for (int g : {1, 2}) {
    const GlassType& glass = r.tables->glass[g];
    // Both ends of the tables are included, grazing incidence being where a slab without
    // absorption can also run into 0 / 0.
    for (int i = 0; i <= 18; ++i) {
      for (const auto* table : {&glass.pane_t, &glass.pane_af, &glass.pane_ab}) {
        EXPECT_TRUE(std::isfinite((*table)[1][i])) << glass.glass_name << " " << i;
      }
    }
    EXPECT_TRUE(std::isfinite(glass.diffuse_af[1])) << glass.glass_name;
  }
  // Not exactly 0, because the absorptance is a difference of rounded numbers; the opaque glass,
  // in contrast, must transmit exactly nothing.
  EXPECT_NEAR(r.tables->glass[1].pane_af[1][9], 0.0f, 1e-6f);
  EXPECT_EQ(r.tables->glass[2].pane_t[1][12], 0.0f);
  EXPECT_FLOAT_EQ(r.tables->glass[2].pane_af[1][18], 0.95f);
}

// The file gives only the number of angles and then the rows for transmittance, front and back
// reflectance; the angles themselves follow from spreading the values evenly from 0 to 90 degrees.
TEST(AngleTablePaneTables, InterpolateTheGivenAnglesAtEachIndex) {
  LibraryRun r;
  // Seven angles 0, 15, ... 90 degrees; transmittance falling linearly with
  // the angle, reflectances constant.
  r.read(lines({"1", "angles  0.84  0.84 1", " 7", " 0.800 0.667 0.533 0.400 0.267 0.133 0.000",
                " 0.100 0.100 0.100 0.100 0.100 0.100 0.100", " 0.050 0.050 0.050 0.050 0.050 0.050 0.050", " ",
                "0", "0"}));
  const GlassType& g = r.tables->glass[1];
  EXPECT_EQ(g.band_count, 1);
  EXPECT_FLOAT_EQ(g.normal_t[1], 0.8f);
  EXPECT_FLOAT_EQ(g.normal_rb[1], 0.05f);
  EXPECT_FLOAT_EQ(g.pane_t[1][18], 0.8f);
  // Index 9 means different things in this line and the next: 45 degrees in the table by angle,
  // but cosine 0.5 in the other.
  EXPECT_NEAR(g.pane_t_ang[0][1][9], 0.400f, 1e-5f);  // 45 degrees
  EXPECT_NEAR(g.pane_t[1][9], 0.267f, 1e-4f);         // cos 0.5: 60 degrees
  for (int i = 1; i < 18; ++i) {
    const double angle = std::acos(i / 18.0);
    // The tolerance covers the three decimals of the file, such as 0.667 for two thirds of the
    // way.
    EXPECT_NEAR(g.pane_t[1][i], 0.8 * (1 - angle / (kPi / 2)), 2e-3) << i;
    EXPECT_NEAR(g.pane_af[1][i], 1 - g.pane_t[1][i] - 0.1, 1e-6) << i;
    // A table of angles says nothing about polarisation, so the polarised tables repeat the
    // unpolarised values.
    EXPECT_FLOAT_EQ(g.pane_t_pol[kPolarisationS][1][i], g.pane_t[1][i]);
  }
  // Hemispherical: integral of 0.8 (1 - 2 theta / pi) sin(2 theta) = 0.4.
  EXPECT_NEAR(g.diffuse_t[1], 0.4f, 0.003f);
}

// --- gap radiation ---------------------------------------------------------------

TEST(GapRadiation, GreyPlatesOrNothingWhenASurfaceDoesNotEmit) {
  // The formula is 5.67e-8 / (1 / e1 + 1 / e2 - 1). Two surfaces of 0.84 give a divisor of 1.381;
  // with 0.04 on one side it rises to 25.19, which cuts the exchange to about one eighteenth.
  EXPECT_NEAR(gap_radiation_coefficient(0.84f, 0.84f), 4.106e-8f, 0.001e-8f);
  EXPECT_NEAR(gap_radiation_coefficient(0.84f, 0.04f), 5.67e-8f / (1 / 0.84f + 25.0f - 1), 1e-12f);
  EXPECT_NEAR(gap_radiation_coefficient(1.0f, 1.0f), 5.67e-8f, 1e-14f);
  // A surface that emits nothing would mean dividing by 0, so the result must be an exact 0
  // whichever of the two surfaces it is.
  EXPECT_EQ(gap_radiation_coefficient(0.0f, 0.84f), 0.0f);
  EXPECT_EQ(gap_radiation_coefficient(0.84f, 0.0f), 0.0f);
}

TEST(GapRadiation, TakesTheSurfacesThatFaceTheGap) {
  LibraryRun r;
  r.read(standardLibrary());
  GlazingTables& t = *r.tables;
  // Type 1: low-e glass (back 0.04) turned, so its front (0.84) faces the gap.
  EXPECT_NEAR(t.window_types[1].gap_radiation[2], gap_radiation_coefficient(0.84f, 0.84f), 1e-14f);
  // e1 is the emissivity expected on the gap side of the outer pane and e2 that of the inner pane.
  // Unturned, the outer pane shows its back to the gap and the inner pane its front.
  struct Case {
    int turned1, turned2;
    float e1, e2;
  };
  // Turning the clear pane changes nothing, both its faces being 0.84, so only the first flag
  // moves the result. A flag of -1 counts as turned, just like 1.
  for (const Case c : {Case{0, 0, 0.04f, 0.84f}, Case{1, 0, 0.84f, 0.84f}, Case{0, 1, 0.04f, 0.84f},
                       Case{-1, 0, 0.84f, 0.84f}}) {
    WindowType type;
    type.layer_count = 2;
    // Entry 0 is unused: the low-e glass is pane 1 and the clear glass pane 2.
    type.layer_glass = {0, 2, 1};
    type.layer_turned = {0, c.turned1, c.turned2};
    derive_gap_radiation(t, type);
    EXPECT_NEAR(type.gap_radiation[2], gap_radiation_coefficient(c.e1, c.e2), 1e-14f) << c.turned1 << c.turned2;
    // The coefficient is stored under the number of the pane behind the gap, so the first gap is
    // entry 2 and entry 1 has no gap to describe.
    EXPECT_EQ(type.gap_radiation[1], 0.0f);
  }
}

// --- the library ---------------------------------------------------------------

TEST(ReadWindowLibrary, FillsTheThreeTablesInFileOrder) {
  LibraryRun r;
  // Whatever follows the last window type must be ignored and not taken for a further entry.
  r.read(standardLibrary() + "anything after the last window type\r\n");
  const GlazingTables& t = *r.tables;
  EXPECT_EQ(t.library_path, r.path());
  ASSERT_EQ(t.glass_count, 3);
  EXPECT_EQ(t.glass[2].glass_name, "lowe");
  EXPECT_FLOAT_EQ(t.glass[2].emissivity_front, 0.84f);
  EXPECT_FLOAT_EQ(t.glass[2].emissivity_back, 0.04f);
  EXPECT_EQ(t.glass[2].glass_code, 3);
  // The last number of a glass line is the back reflectance, 0.28 here against 0.26 for the front,
  // so this catches the two being swapped.
  EXPECT_FLOAT_EQ(t.glass[2].normal_rb[1], 0.28f);

  ASSERT_EQ(t.gas_count, 1);
  EXPECT_EQ(t.gas[1].gas_name, "air");
  EXPECT_FLOAT_EQ(t.gas[1].k, 0.0241f);
  EXPECT_FLOAT_EQ(t.gas[1].du, 5e-8f);
  EXPECT_FLOAT_EQ(t.gas[1].dr, -0.0046f);
  EXPECT_FLOAT_EQ(t.gas[1].dp, 0.0f);

  ASSERT_EQ(t.window_type_count, 3);
  const WindowType& dbl = t.window_types[1];
  EXPECT_EQ(dbl.type_name, "double");
  ASSERT_EQ(dbl.layer_count, 2);
  EXPECT_EQ(dbl.layer_glass[1], 2);  // "LOWE" found as "lowe"
  EXPECT_EQ(dbl.layer_turned[1], 1);
  EXPECT_EQ(dbl.layer_glass[2], 1);
  // The library gives 12 mm, the table holds 0.012 m.
  EXPECT_FLOAT_EQ(dbl.gap_width[1], 0.012f);
  EXPECT_EQ(dbl.gap_gas[1], 1);
  // A dummy entry keeps its slot like any other type. If it were dropped, the single pane would
  // move from 3 to 2 and type numbers used elsewhere would point at the wrong window.
  EXPECT_EQ(t.window_types[2].type_name, "dummy");
  EXPECT_EQ(t.window_types[2].layer_glass[1], 1);
  EXPECT_EQ(t.window_types[3].layer_glass[1], 3);

  // Each type's optics are in its slot: one clear slab of 6 mm.
  const WindowOptics& single = t.optics[3];
  EXPECT_FLOAT_EQ(single.win_t_front[1][18], t.glass[3].normal_t[1]);
  // For one pane, transmitted, reflected and absorbed light add up to 1, which ties the three
  // tables together.
  EXPECT_NEAR(single.win_t_front[1][18] + single.win_r_front[1][18] + single.win_abs_front[1][1][18], 1.0f, 1e-5f);
  EXPECT_GT(t.optics[1].win_td_front[1], 0.0f);
  EXPECT_EQ(r.run.units.freeUnit(), std::optional<int>(11));  // library unit closed
}

TEST(ReadWindowLibrary, NamesAreLowerCaseAndCutTo30) {
  LibraryRun r;
  // 26 letters and 9 digits, so 5 characters are lost in the cut to 30.
  const std::string name35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789";
  r.read(lines({"2", name35 + "  0.84  0.84 3", "  0.83  0.08  0.08", "MixedCase  0.84  0.84 3", "  0.80  0.07  0.07",
                "1", "Argon_with_long_name 1 0.002 3 0.004 5 0.006 7 0.008", "1", "t 2", name35.substr(0, 30) + "x 0", "16",
                "ARGON_WITH_LONG_", "mIXEDcASE 0"}));
  const GlazingTables& t = *r.tables;
  EXPECT_EQ(t.glass[1].glass_name, "abcdefghijklmnopqrstuvwxyz1234");
  EXPECT_FLOAT_EQ(t.glass[1].emissivity_front, 0.84f);  // the next item still read in place
  // Gas names are kept shorter than glass names: the first 16 characters, with the trailing
  // underscore as the sixteenth.
  EXPECT_EQ(t.gas[1].gas_name, "argon_with_long_");
  EXPECT_FLOAT_EQ(t.gas[1].dp, 0.008f);
  // The pane's name has one more character than the glass's, but both are cut to 30.
  EXPECT_EQ(t.window_types[1].layer_glass[1], 1);
  EXPECT_EQ(t.window_types[1].gap_gas[1], 1);
  EXPECT_EQ(t.window_types[1].layer_glass[2], 2);

  // A gas name longer than 16 never matches the stored gas name.
  const std::string message = r.error(lines({"1", "Clear  0.84  0.84 3", "  0.83  0.08  0.08", "1",
                                             "argon_with_long_name 1 0.002 3 0.004 5 0.006 7 0.008", "1", "t 2", "clear 0", "16",
                                             "argon_with_long_name", "clear 0"}));
  // The tenth item of the list above is the gas name of the gap; the message counts lines, not
  // tokens.
  EXPECT_NE(message.find("line 10: window type 1 (t) gap 1 gas \"argon_with_long_name\" is not in the library"),
            std::string::npos)
      << message;
  // A glass name with one more character is another name.
  const std::string glassMessage =
      r.error(lines({"1", "Clear  0.84  0.84 3", "  0.83  0.08  0.08", "0", "1", "t 1", "clearx 0"}));
  EXPECT_NE(glassMessage.find("line 7: window type 1 (t) pane 1 glass \"clearx\" is not in the library"),
            std::string::npos)
      << glassMessage;
}

// A code 4 file has six heading lines, the solar line with a coating flag and T, Rf, Rb, one more
// heading and then a row per wavelength. A code -4 file is read only as far as the solar line,
// which becomes its single band.
TEST(ReadWindowLibrary, SpectralGlassesReadTheirFiles) {
  LibraryRun r;
  // Three bands; the solar line says coated with T 0.60, so class 2.
  r.spectralFile("banded_4.dat", lines({"h1", "h2", "h3", "h4", "h5", "h6", "1 0.60 0.20 0.22", "wl T Rf Rb",
                                      "400 0.0004 0.30 0.31", "500 0.70 0.20 0.21", "600 0.50 0.10 0.12"}));
  r.spectralFile("tint_4.dat", lines({"h1", "h2", "h3", "h4", "h5", "h6", "0 0.0004 0.06 0.07"}));
  // Three wavelengths that match those of the glass; the irradiances 1, 2, 1 are unequal so that a
  // plain average would give another result.
  r.spectralFile("SunSpectra.dat", lines({"400 1.0", "500 2.0", "600 1.0"}));
  r.read(lines({"2", "Banded  0.84  0.10 4", "Tint  0.84  0.84 -4", "0", "1", "w 1", "banded 0"}));
  const GlassType& banded = r.tables->glass[1];
  EXPECT_EQ(banded.glass_code, 4);
  ASSERT_EQ(banded.band_count, 3);
  // The 0.0004 of the file is raised to a floor of 0.001 for the bands of a code 4 glass.
  EXPECT_FLOAT_EQ(banded.normal_t[1], 0.001f);
  EXPECT_FLOAT_EQ(banded.normal_rf[1], 0.30f);
  EXPECT_FLOAT_EQ(banded.normal_t[2], 0.70f);
  EXPECT_FLOAT_EQ(banded.normal_rb[3], 0.12f);
  EXPECT_FLOAT_EQ(banded.solar_t, 0.60f);
  EXPECT_EQ(banded.coating_class, 2);
  EXPECT_FLOAT_EQ(banded.pane_thickness, 1.0f);
  EXPECT_FLOAT_EQ(banded.extinction_coefficient, 0.36f);
  // Each band is scaled to its own value at normal incidence, although all three share the one
  // slab shape found from the solar line.
  for (int b = 1; b <= 3; ++b) EXPECT_FLOAT_EQ(banded.pane_t[b][18], banded.normal_t[b]);

  const GlassType& tint = r.tables->glass[2];
  EXPECT_EQ(tint.glass_code, -4);
  ASSERT_EQ(tint.band_count, 1);
  EXPECT_FLOAT_EQ(tint.normal_t[1], 0.0004f);  // the solar line is not floored
  EXPECT_FLOAT_EQ(tint.normal_rb[1], 0.07f);
  EXPECT_EQ(tint.coating_class, 0);

  // Band 1 of the window optics is the solar-weighted value over the three bands.
  BandValues t{};
  // A single pane leaves bands 2 and 3 as they are in the glass, while entry 1 is overwritten: it
  // must be 3.301 / 6 = 0.550 and not the band's own 0.001.
  for (int b = 1; b <= 3; ++b) t[b] = r.tables->optics[1].win_t_front[b][18];
  EXPECT_FLOAT_EQ(t[2], 0.70f);
  EXPECT_FLOAT_EQ(t[3], 0.50f);
  // Trapezoid over 400..600 nm with irradiance 1, 2, 1: (0.001 + 2 * 0.7 * 2 + 0.5) / 6.
  EXPECT_NEAR(t[1], (0.001f + 2.8f + 0.5f) / 6.0f, 1e-5f);
}

// A glass name is a file name in SpectralData: a name that would leave the
// folder is refused before anything is opened, even when the file it
// points at exists.
TEST(ReadWindowLibrary, ASpectralGlassNameThatLeavesTheFolderIsRefused) {
  // A complete file for a code -4 glass, so a name that were accepted by mistake would read
  // without any other error.
  const std::string tint = lines({"h1", "h2", "h3", "h4", "h5", "h6", "0 0.0004 0.06 0.07"});
  for (const std::string name : {"../outside/tint", "sub/tint", "..", "../tint", "a\\..\\tint"}) {
    SCOPED_TRACE(name);
    LibraryRun r;
    r.spectralFile("SunSpectra.dat", lines({"400 1.0", "500 2.0", "600 1.0"}));
    // The folders have to exist for the paths in the names to resolve; otherwise a missing file
    // could be the reason for the failure.
    std::filesystem::create_directories(r.dir / "SpectralData" / "sub");
    std::filesystem::create_directories(r.dir / "outside");
    testenv::writeRaw(r.dir / "SpectralData" / "sub" / "tint_4.dat", tint);
    testenv::writeRaw(r.dir / "outside" / "tint_4.dat", tint);
    testenv::writeRaw(r.dir / "tint_4.dat", tint);
    testenv::writeRaw(r.dir / "SpectralData" / "_4.dat", tint);
    // The whole message is compared, not a part of it, so that an error from opening or reading a
    // file cannot pass for the refusal of the name.
    EXPECT_EQ(r.error(lines({"1", name + "  0.84  0.84 -4", "0", "0"})),
              r.path() + ", line 2: glass 1 (" + name + ") name \"" + name +
                  "\" is not a plain file name in the folder SpectralData (a name without \"/\", \"\\\" and \"..\")");
  }
}

// A registered window stores the number of its window type, which would mean another window once a
// new library is read. The reading that is given the registry therefore has to empty it.
TEST(ReadWindowLibrary, EmptiesTheWindowRegistry) {
  LibraryRun r;
  WindowRegistry registry;
  // Set by hand, which is enough here: the test looks at the counters and needs no real window.
  registry.window_count = 1;
  registry.extra_layers_on = 1;
  testenv::writeRaw(r.dir / "Wndw.Lib", standardLibrary());
  read_window_library(r.run, *r.tables, registry, kLibraryUnit, r.path());
  EXPECT_EQ(registry.window_count, 0);
  EXPECT_EQ(registry.extra_layers_on, 0);
  EXPECT_EQ(r.tables->window_type_count, 3);
}

// The second library is shorter in glasses and types, so slots above its counts show whether old
// values survive.
TEST(ReadWindowLibrary, ReadingAgainClearsTheOldLibrary) {
  LibraryRun r;
  r.read(standardLibrary());
  r.read(lines({"1", "Other  0.84  0.84 3", "  0.70  0.08  0.08", "0", "1", "t 1", "other 0"}));
  const GlazingTables& t = *r.tables;
  EXPECT_EQ(t.glass_count, 1);
  EXPECT_TRUE(t.glass[2].glass_name.empty());
  EXPECT_EQ(t.glass[2].pane_t[1][18], 0.0f);
  EXPECT_EQ(t.window_type_count, 1);
  EXPECT_EQ(t.window_types[3].layer_count, 0);
  // The optics must be cleared too and not only the type, since they are kept in a separate table
  // under the same number.
  EXPECT_EQ(t.optics[3].win_t_front[1][18], 0.0f);
  EXPECT_FLOAT_EQ(t.optics[1].win_t_front[1][18], 0.70f);
}

// A one-band glass in the slot of a three-band glass writes only band 1. Bands 2 and 3 must be
// emptied separately, also when an error ends the reading halfway.
TEST(ReadWindowLibrary, ReadingAgainClearsEveryBandTheOldGlassesWrote) {
  const std::string spectral = lines({"2", "Banded  0.84  0.10 4", "Clear  0.84  0.84 3", "  0.83  0.08  0.08", "0",
                                      "1", "w 1", "banded 0"});
  const std::string oneGlass = lines({"1", "Other  0.84  0.84 3", "  0.70  0.08  0.08"});
  // Glass 1 becomes a one-band glass and glass 2 goes: when the library is
  // read whole, and when its reading stops after the glasses or in them.
  const std::string seconds[] = {oneGlass + lines({"0", "1", "t 1", "other 0"}), oneGlass + lines({"x"}),
                                 lines({"2", "Other  0.84  0.84 3", "  0.70  0.08  0.08", "Bad 0.84 0.84 7"})};
  for (const std::string& second : seconds) {
    LibraryRun r;
    r.spectralFile("banded_4.dat", lines({"h1", "h2", "h3", "h4", "h5", "h6", "0 0.60 0.20 0.22", "wl T Rf Rb",
                                        "400 0.30 0.30 0.31", "500 0.70 0.20 0.21", "600 0.50 0.10 0.12"}));
    r.spectralFile("SunSpectra.dat", lines({"400 1.0", "500 2.0", "600 1.0"}));
    r.read(spectral);
    // Without three bands from the first library, the zeros checked below would prove nothing.
    ASSERT_EQ(r.tables->glass[1].band_count, 3);
    // Either "no error" or the message of the failure; it is only printed, so that a failed check
    // shows which of the three libraries it came from.
    const std::string outcome = r.error(second);
    const GlassType& other = r.tables->glass[1];
    ASSERT_EQ(other.band_count, 1) << outcome;
    EXPECT_FLOAT_EQ(other.pane_t[1][18], 0.70f) << outcome;
    for (int b = 2; b <= 3; ++b) {
      const auto bi = static_cast<std::size_t>(b);
      EXPECT_EQ(other.normal_t[bi], 0.0f) << b << ": " << outcome;
      EXPECT_EQ(other.diffuse_af[bi], 0.0f) << b << ": " << outcome;
      // PointTable{} is all zeros, so one comparison covers the whole range of angles of a band.
      for (const BandTable* t : {&other.pane_t, &other.pane_ab}) EXPECT_EQ((*t)[bi], PointTable{}) << b;
      for (const PolarisedBandTable* t : {&other.pane_t_pol, &other.pane_af_ang}) {
        EXPECT_EQ((*t)[1][bi], PointTable{}) << b << ": " << outcome;
      }
    }
    // In the third library the reading fails inside this very glass, at code 7, after its name and
    // emissivities; the optical values of the old glass must be gone even then.
    const GlassType& gone = r.tables->glass[2];
    EXPECT_EQ(gone.normal_t[1], 0.0f) << outcome;
    EXPECT_EQ(gone.normal_rb[1], 0.0f) << outcome;
    EXPECT_EQ(gone.pane_t_pol[0][1], PointTable{}) << outcome;
    EXPECT_EQ(gone.diffuse_t[1], 0.0f) << outcome;
  }
}

// --- the optics of one window type ---------------------------------------------

// How a reading ends: "ok", or the kind of fault and its message.
std::string outcome(const std::function<void()>& read) {
  // The prefix records which kind of exception ended the reading, so two readings count as equal
  // only if they fail in the same way. Other exceptions pass through and fail the test.
  try {
    read();
  } catch (const EngineStop& s) {
    return "stop: " + s.message();
  } catch (const fortio::Error& e) {
    return std::string("input error: ") + e.what();
  }
  return "ok";
}

// Type 1 double clear, type 2 a low-e double glazing, type 3 a spectral
// double glazing, type 4 (its panes given) last.
struct TypedLibrary {
  // Gives clear, lowe, banded and tinted the numbers 1 to 4. A case that appends a glass must
  // raise glassCount as well, because text() writes that number as it stands.
  std::string glasses = lines({"Clear  0.84  0.84 3", "  0.83  0.08  0.08", "LowE  0.84  0.04 3", "  0.60  0.26  0.28",
                               "Banded  0.84  0.10 4", "Tinted  0.84  0.84 4"});
  int glassCount = 4;
  std::string type4 = "single 1 clear 0";
  std::string text() const {
    // A type fits on one line because only blanks separate tokens: name, number of panes, then
    // glass and turned flag, with gap width in mm and gas between two panes.
    return std::to_string(glassCount) + "\r\n" + glasses + kGasSection +
           lines({"4", "double 2 clear 0 12 air clear 0", "lowe 2 lowe 1 16 air clear 0",
                  "spectral 2 banded 0 12 air tinted 1", type4});
  }
};

// Both glasses and the solar spectrum use the same three wavelengths. The spectral type needs
// this, since its panes must share one band grid and the spectrum has to cover it.
void writeSpectralFiles(LibraryRun& r) {
  r.spectralFile("banded_4.dat", lines({"h1", "h2", "h3", "h4", "h5", "h6", "0 0.60 0.20 0.22", "wl T Rf Rb",
                                      "400 0.30 0.30 0.31", "500 0.70 0.20 0.21", "600 0.50 0.10 0.12"}));
  r.spectralFile("tinted_4.dat", lines({"h1", "h2", "h3", "h4", "h5", "h6", "1 0.40 0.10 0.12", "wl T Rf Rb",
                                      "400 0.10 0.10 0.11", "500 0.50 0.09 0.10", "600 0.40 0.08 0.09"}));
  r.spectralFile("SunSpectra.dat", lines({"400 1.0", "500 2.0", "600 1.0"}));
}

template <class T>
bool sameBytes(const T& a, const T& b) {
  // Stricter than comparing values: 0.0 and -0.0 differ here. It suits only plain data, as
  // pointers inside the type would be compared by address.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A reading with a type number computes the optics of that type only. The same tables are used for
// all four turns, so the optics of the previous turn must also disappear.
TEST(ReadWindowLibrary, OneTypesOpticsAreThoseOfTheWholeReading) {
  LibraryRun whole, one;
  writeSpectralFiles(whole);
  writeSpectralFiles(one);
  const TypedLibrary library;
  testenv::writeRaw(whole.dir / "Wndw.Lib", library.text());
  testenv::writeRaw(one.dir / "Wndw.Lib", library.text());
  read_window_library(whole.run, *whole.tables, kLibraryUnit, whole.path());
  for (int type = 1; type <= 4; ++type) {
    read_window_library(one.run, *one.tables, kLibraryUnit, one.path(), type);
    const auto ti = static_cast<std::size_t>(type);
    EXPECT_TRUE(sameBytes(one.tables->optics[ti], whole.tables->optics[ti])) << type;
    EXPECT_TRUE(sameBytes(one.tables->layer_records[ti], whole.tables->layer_records[ti])) << type;
    for (int other = 1; other <= 4; ++other) {
      if (other == type) continue;
      // Each of the four types lets light through at normal incidence, so a 0 here means that its
      // optics were not computed.
      EXPECT_EQ(one.tables->optics[static_cast<std::size_t>(other)].win_t_front[1][18], 0.0f) << type << " " << other;
    }
    // The glass, gas and type tables are the whole reading's.
    EXPECT_TRUE(sameBytes(one.tables->glass[3].pane_af_pol, whole.tables->glass[3].pane_af_pol)) << type;
    EXPECT_EQ(one.tables->window_types[4].layer_glass, whole.tables->window_types[4].layer_glass) << type;
  }
  // A type the library does not hold: no optics, the rest read.
  read_window_library(one.run, *one.tables, kLibraryUnit, one.path(), 9);
  // Asking for type 9 is not an error: the types are still read, and no optics are filled.
  EXPECT_EQ(one.tables->window_type_count, 4);
  EXPECT_EQ(one.tables->optics[1].win_t_front[1][18], 0.0f);
}

// Asking for one type must not hide a fault in another: every case is read whole and then once for
// each of the four types, and the endings must match.
TEST(ReadWindowLibrary, OneTypesReadingFailsWhereTheWholeReadingFails) {
  struct Case {
    const char* what;
    // A case may change the files in the folder, the text of the library, or both.
    std::function<void(LibraryRun&, TypedLibrary&)> damage;
    const char* expected;  // part of the failure, "ok" for none
  };
  const Case cases[] = {
      {"no solar spectrum for the spectral type",
       [](LibraryRun& r, TypedLibrary&) { std::filesystem::remove(r.dir / "SpectralData" / "SunSpectra.dat"); },
       "File with solar spectras is missing"},
      {"a solar spectrum without weight",
       [](LibraryRun& r, TypedLibrary&) {
         // All irradiances are 0, so the weighted mean has nothing to divide by.
         r.spectralFile("SunSpectra.dat", lines({"400 0.0", "500 0.0", "600 0.0"}));
       },
       "Could not integrate, sumn equal 0"},
      {"a solar spectrum shorter than the bands",
       [](LibraryRun& r, TypedLibrary&) { r.spectralFile("SunSpectra.dat", lines({"400 1.0", "500 2.0"})); },
       "SunSpectra.dat"},
      {"spectral panes of different band grids",
       [](LibraryRun& r, TypedLibrary&) {
         // Two bands against the three of the other pane of type 3.
         r.spectralFile("tinted_4.dat", lines({"h1", "h2", "h3", "h4", "h5", "h6", "1 0.40 0.10 0.12", "wl T Rf Rb",
                                             "400 0.10 0.10 0.11", "500 0.50 0.09 0.10"}));
       },
       "the spectral panes of a window must share one band grid"},
      {"panes that reflect more than they receive",
       [](LibraryRun&, TypedLibrary& l) {
         // With a reflectance of 1 on both faces, light between two such panes never dies out and
         // the sum of reflections has no finite value.
         l.glasses += lines({"Mirror  0.84  0.84 3", "  0.50  1.00  1.00"});
         l.glassCount = 5;
         l.type4 = "mirrors 2 mirror 0 12 air mirror 0";
       },
       "reflect all diffuse radiation between them"},
      {"a glass outside the bounds that still computes",
       [](LibraryRun&, TypedLibrary& l) {
         // T and the front reflectance add up to 1.10, more than arrives, yet the arithmetic goes
         // through. Both readings must accept it and give the same bytes.
         l.glasses += lines({"Odd  0.84  0.84 3", "  0.50  0.60  0.55"});
         l.glassCount = 5;
         l.type4 = "odd 2 odd 0 12 air clear 0";
       },
       "ok"},
      {"a spectral file that ends early",
       [](LibraryRun& r, TypedLibrary&) {
         r.spectralFile("tinted_4.dat", lines({"h1", "h2", "h3", "h4", "h5", "h6"}));
       },
       "tinted_4.dat"},
  };
  for (const Case& c : cases) {
    for (int asked = 1; asked <= 4; ++asked) {
      LibraryRun whole, one;
      TypedLibrary library;
      writeSpectralFiles(whole);
      writeSpectralFiles(one);
      c.damage(whole, library);
      // A second library for the second folder, because the change appends to the text: applied
      // twice to one object it would add the glass twice while the count said 5.
      TypedLibrary same;
      c.damage(one, same);
      testenv::writeRaw(whole.dir / "Wndw.Lib", library.text());
      testenv::writeRaw(one.dir / "Wndw.Lib", same.text());
      const std::string wholeOutcome =
          outcome([&] { read_window_library(whole.run, *whole.tables, kLibraryUnit, whole.path()); });
      const std::string oneOutcome =
          outcome([&] { read_window_library(one.run, *one.tables, kLibraryUnit, one.path(), asked); });
      EXPECT_NE(wholeOutcome.find(c.expected), std::string::npos) << c.what << ": " << wholeOutcome;
      // The messages name files of their own folders.
      std::string expected = wholeOutcome;
      // Puts one folder's path in place of the other's so that the messages can be compared as a
      // whole. The loop ends only because the new path does not contain the one searched for.
      for (std::size_t at; (at = expected.find(whole.dir.path().string())) != std::string::npos;) {
        expected.replace(at, whole.dir.path().string().size(), one.dir.path().string());
      }
      EXPECT_EQ(oneOutcome, expected) << c.what << ", type " << asked;
      // The deferred reading does not depend on the asked type, so once per case is enough.
      if (asked == 1) {
        // The engines' reading, every type's optics deferred, ends the same way.
        LibraryRun deferred;
        TypedLibrary again;
        writeSpectralFiles(deferred);
        c.damage(deferred, again);
        testenv::writeRaw(deferred.dir / "Wndw.Lib", again.text());
        WindowRegistry registry;
        std::string deferredExpected = wholeOutcome;
        for (std::size_t at; (at = deferredExpected.find(whole.dir.path().string())) != std::string::npos;)
          deferredExpected.replace(at, whole.dir.path().string().size(), deferred.dir.path().string());
        EXPECT_EQ(outcome([&] {
                    read_window_library(deferred.run, *deferred.tables, registry, kLibraryUnit, deferred.path());
                  }),
                  deferredExpected)
            << c.what << ", deferred";
      }
      // After a failure there are no complete optics to compare.
      if (std::string(c.expected) == "ok") {
        const auto ti = static_cast<std::size_t>(asked);
        EXPECT_TRUE(sameBytes(one.tables->optics[ti], whole.tables->optics[ti])) << c.what << ", type " << asked;
      }
    }
  }
}

// The optics of the types are computed together once they are read; the
// reading still ends where reading and computing them one after another
// would: at the first type that stops, whether by its reading, its layer
// stack or its solar weighting.
TEST(ReadWindowLibrary, TheFirstFailingTypeEndsTheWholeReading) {
  const std::string glasses =
      lines({"Clear  0.84  0.84 3", "  0.83  0.08  0.08", "Banded  0.84  0.10 4", "Tinted  0.84  0.84 4",
             "Mirror  0.84  0.84 3", "  0.50  1.00  1.00"});
  // Three faults that show up at different stages: this one in the layer stack, the unknown glass
  // while the type is read, and the spectral type in the solar weighting when the spectrum is
  // missing.
  const std::string mirrors = "mirrors 2 mirror 0 12 air mirror 0";
  const std::string unknown = "unknown 1 nosuchglass 0";
  const std::string spectral = "spectral 2 banded 0 12 air tinted 1";
  struct Case {
    std::vector<std::string> types;  // after a double clear glazing
    bool spectrum;                   // SunSpectra.dat there
    const char* expected;
  };
  // The pairs appear in both orders where order matters. With mirrors as type 2 and the unknown
  // glass as type 3, the result must be the stop of type 2, although the unknown glass is found
  // while reading, before any optics are computed.
  const Case cases[] = {
      {{mirrors, unknown}, true, "stop: "},
      {{unknown, mirrors}, true, "input error: "},
      {{spectral, mirrors}, false, "File with solar spectras is missing"},
      {{mirrors, spectral}, false, "reflect all diffuse radiation between them"},
      {{spectral, unknown}, false, "File with solar spectras is missing"},
      {{"double 2 clear 0 12 air clear 0", spectral, "single 1 clear 0"}, true, "ok"},
  };
  for (const Case& c : cases) {
    LibraryRun r;
    writeSpectralFiles(r);
    if (!c.spectrum) std::filesystem::remove(r.dir / "SpectralData" / "SunSpectra.dat");
    // The first entry is the number of types, one more than the case lists because the clear
    // double glazing comes first; with two listed types it is 3.
    std::vector<std::string> types = {std::to_string(c.types.size() + 1), "double 2 clear 0 12 air clear 0"};
    types.insert(types.end(), c.types.begin(), c.types.end());
    testenv::writeRaw(r.dir / "Wndw.Lib", "4\r\n" + glasses + kGasSection + lines(types));
    const std::string got = outcome([&] { read_window_library(r.run, *r.tables, kLibraryUnit, r.path()); });
    EXPECT_NE(got.find(c.expected), std::string::npos) << c.types.front() << ": " << got;
    // The prefixes alone would accept any stop or any input error, so the message is also checked
    // for the mirrors or for the glass name.
    if (c.expected == std::string("stop: ")) {
      EXPECT_NE(got.find("reflect all diffuse"), std::string::npos) << got;
    }
    if (c.expected == std::string("input error: ")) {
      EXPECT_NE(got.find("nosuchglass"), std::string::npos) << got;
    }
    // The same library in another run's folder, and the outcome expected
    // there (its messages name that folder).
    auto sameLibrary = [&](LibraryRun& other) {
      writeSpectralFiles(other);
      if (!c.spectrum) std::filesystem::remove(other.dir / "SpectralData" / "SunSpectra.dat");
      testenv::writeRaw(other.dir / "Wndw.Lib", "4\r\n" + glasses + kGasSection + lines(types));
      std::string expected = got;
      for (std::size_t at; (at = expected.find(r.dir.path().string())) != std::string::npos;)
        expected.replace(at, r.dir.path().string().size(), other.dir.path().string());
      return expected;
    };
    // The types read one at a time (a one-type reading computes the asked
    // type at its place) end the same way.
    for (int asked = 1; asked <= static_cast<int>(c.types.size()) + 1; ++asked) {
      LibraryRun one;
      const std::string expected = sameLibrary(one);
      EXPECT_EQ(outcome([&] { read_window_library(one.run, *one.tables, kLibraryUnit, one.path(), asked); }), expected)
          << c.types.front() << ", type " << asked;
    }
    // So does the engines' reading, every type's optics deferred.
    LibraryRun deferred;
    const std::string expected = sameLibrary(deferred);
    WindowRegistry registry;
    EXPECT_EQ(outcome([&] {
                read_window_library(deferred.run, *deferred.tables, registry, kLibraryUnit, deferred.path());
              }),
              expected)
        << c.types.front() << ", deferred";
    // Only the last case ends in "ok". It has three listed types and the first one, which is why
    // the loop may run to 4.
    if (std::string(c.expected) == "ok") {
      // Every type's optics as a one-type reading gives them.
      for (int asked = 1; asked <= 4; ++asked) {
        LibraryRun one;
        writeSpectralFiles(one);
        testenv::writeRaw(one.dir / "Wndw.Lib", "4\r\n" + glasses + kGasSection + lines(types));
        read_window_library(one.run, *one.tables, kLibraryUnit, one.path(), asked);
        const auto ti = static_cast<std::size_t>(asked);
        EXPECT_TRUE(sameBytes(one.tables->optics[ti], r.tables->optics[ti])) << "type " << asked;
      }
    }
  }
}

// The engines' reading leaves each type's optics until they are needed;
// whenever they are completed, and by whichever way, they are the bytes the
// whole reading computes, and the reading leaves the same solar spectrum.
TEST(ReadWindowLibrary, DeferredOpticsAreThoseOfTheWholeReading) {
  // The last type spectral with fewer bands than type 3: the whole reading
  // ends with the spectrum read for two bands.
  TypedLibrary library;
  // Short becomes glass 5 and is used only by type 4, so the numbers of the other glasses and
  // types do not move.
  library.glasses += lines({"Short  0.84  0.10 4"});
  library.glassCount = 5;
  library.type4 = "short 1 short 0";
  // Hides the function of the same name for the rest of the test, so each folder also gets the
  // file of the short glass. The leading colons are needed to reach the outer function from
  // inside.
  auto writeSpectralFiles = [](LibraryRun& r) {
    ::writeSpectralFiles(r);
    r.spectralFile("short_4.dat", lines({"h1", "h2", "h3", "h4", "h5", "h6", "0 0.55 0.20 0.22", "wl T Rf Rb",
                                         "400 0.40 0.30 0.31", "500 0.70 0.20 0.21"}));
  };
  LibraryRun whole;
  writeSpectralFiles(whole);
  testenv::writeRaw(whole.dir / "Wndw.Lib", library.text());
  read_window_library(whole.run, *whole.tables, kLibraryUnit, whole.path());
  // Compares only the lines in use, 1 to line_count; what lies beyond them is not part of the
  // spectrum.
  auto sameSpectrum = [](const SolarSpectrum& a, const SolarSpectrum& b) {
    if (a.spectrum_loaded != b.spectrum_loaded || a.line_count != b.line_count) return false;
    for (int k = 1; k <= a.line_count; ++k)
      if (!sameBytes(a.wavelength[static_cast<std::size_t>(k)], b.wavelength[static_cast<std::size_t>(k)]) ||
          !sameBytes(a.irradiance[static_cast<std::size_t>(k)], b.irradiance[static_cast<std::size_t>(k)]))
        return false;
    return true;
  };
  // The layer records are compared along with the optics, because completing a type has to fill
  // both.
  auto sameType = [&](const GlazingTables& t, int type) {
    const auto ti = static_cast<std::size_t>(type);
    return sameBytes(t.optics[ti], whole.tables->optics[ti]) &&
           sameBytes(t.layer_records[ti], whole.tables->layer_records[ti]);
  };
  // How the optics of a type are asked for, each way completing `type`.
  struct Way {
    const char* what;
    std::function<void(LibraryRun&, WindowRegistry&, int type)> ask;
  };
  // Three entrances to the same work. Code that uses the optics of a type must go through one of
  // them, or it will find zeros.
  const Way ways[] = {
      {"a window registered",
       [](LibraryRun& r, WindowRegistry& registry, int type) {
         register_window(registry, *r.tables, 7, type, 4.0f, 3.0f, 1.5708f);
       }},
      {"its diffuse optics", [](LibraryRun& r, WindowRegistry&, int type) { window_type_optics(*r.tables, type); }},
      {"asked directly", [](LibraryRun& r, WindowRegistry&, int type) { complete_window_type_optics(*r.tables, type); }},
  };
  for (const Way& way : ways) {
    for (int type = 1; type <= 4; ++type) {
      // A new reading for each way and type, so that nothing has been completed by an earlier
      // turn.
      LibraryRun r;
      writeSpectralFiles(r);
      testenv::writeRaw(r.dir / "Wndw.Lib", library.text());
      WindowRegistry registry;
      read_window_library(r.run, *r.tables, registry, kLibraryUnit, r.path());
      // Checked before any optics are asked for: the reading itself must leave the spectrum as a
      // whole reading does, even though it has computed nothing yet.
      EXPECT_TRUE(sameSpectrum(r.tables->spectrum, whole.tables->spectrum)) << way.what;
      EXPECT_TRUE(r.tables->optics_deferred[static_cast<std::size_t>(type)]) << way.what << ", type " << type;
      // The flag and the empty table belong together; a type marked as deferred has no values to
      // use.
      EXPECT_EQ(r.tables->optics[static_cast<std::size_t>(type)].win_t_front[1][18], 0.0f) << type;
      way.ask(r, registry, type);
      EXPECT_FALSE(r.tables->optics_deferred[static_cast<std::size_t>(type)]) << way.what << ", type " << type;
      EXPECT_TRUE(sameType(*r.tables, type)) << way.what << ", type " << type;
      // Completing leaves the tables' own spectrum alone.
      EXPECT_TRUE(sameSpectrum(r.tables->spectrum, whole.tables->spectrum)) << way.what << ", type " << type;
      // Completing one type must leave the other three waiting.
      for (int other = 1; other <= 4; ++other) {
        if (other != type) {
          EXPECT_TRUE(r.tables->optics_deferred[static_cast<std::size_t>(other)]) << other;
        }
      }
    }
  }
  // A glass that changes (its spectral file read again, here a different
  // one) first completes every deferred type with the glass as it was.
  LibraryRun r;
  writeSpectralFiles(r);
  testenv::writeRaw(r.dir / "Wndw.Lib", library.text());
  WindowRegistry registry;
  read_window_library(r.run, *r.tables, registry, kLibraryUnit, r.path());
  // Every transmittance is 0.10 lower than before, so optics computed from the new file could not
  // match the old ones.
  r.spectralFile("banded_4.dat", lines({"h1", "h2", "h3", "h4", "h5", "h6", "0 0.50 0.20 0.22", "wl T Rf Rb",
                                      "400 0.20 0.30 0.31", "500 0.60 0.20 0.21", "600 0.40 0.10 0.12"}));
  // Glass 3 is banded, used by type 3. The comparison is with the whole reading of the old file,
  // so it holds only if the deferred types were completed before the glass was overwritten.
  reread_spectral_file(r.run, *r.tables, 3, 4);
  for (int type = 1; type <= 4; ++type) EXPECT_TRUE(sameType(*r.tables, type)) << "after the reread, type " << type;
}

TEST(ReadWindowLibrary, FaultsNameTheFileLineAndToken) {
  const std::string clear = "Clear  0.84  0.84 3\r\n  0.83  0.08  0.08\r\n";
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  // No glasses follow, because the count has to be refused before the reader looks for the first
  // one.
  std::string glasses81 = "81 ! Number of glass types\r\n";
  // The gas cases follow from the straight lines at the ends of the range: conductivity 0.024 -
  // 0.0002 * 150 = -0.006, viscosity 1.7e-5 - 2e-7 * 120 = -7e-6, density 1.29 - 0.01 * 150 =
  // -0.21. At 0 C all of these values are above 0.
  const std::vector<Case> cases = {
      {"empty file", "", "ends after line 0, before the number of glass types"},
      {"glass count above 80", glasses81, "line 1: 81 glass types, at most 80"},
      {"negative count", "-1\r\n", "line 1: the number of glass types -1, must be 0 or more"},
      {"gas count above 10", "0\r\n11\r\n", "line 2: 11 gas types, at most 10"},
      {"type count above 40", "0\r\n0\r\n\r\n41\r\n", "line 4: 41 window types, at most 40"},
      {"six panes", "1\r\n" + clear + "0\r\n1\r\nt 6\r\n", "line 6: 6 panes in window type 1 (t), at most 5"},
      {"code 7", "1\r\nodd 0.84 0.84 7\r\n", "line 2: glass 1 (odd) data-type code 7, must be 0 to 5 or -1 to -5"},
      {"emissivity above 1", "1\r\nx  1.20  0.84 3\r\n", "line 2: glass 1 (x) front emissivity 1.2, must be 0 to 1"},
      {"emissivity not a number", "1\r\nx  0.84  abc 3\r\n", "line 2: glass 1 (x) back emissivity: \"abc\" is not a number"},
      {"solar value above 1", "1\r\nx  0.84  0.84 3\r\n 1.30 0.1 0.1\r\n",
       "line 3: glass 1 (x) normal transmittance 1.3, must be 0 to 1"},
      {"slab without thickness", "1\r\nx  0.84  0.84 2\r\n 0.0 1.5 20\r\n",
       "line 3: glass 1 (x) thickness (mm) 0, must be above 0"},
      {"slab index below 1", "1\r\nx  0.84  0.84 2\r\n 4.0 0.9 20\r\n",
       "line 3: glass 1 (x) refractive index 0.9, must be 1 or more"},
      {"angle table without values", "1\r\nx  0.84  0.84 1\r\n 0\r\n",
       "line 3: glass 1 (x) number of angle values 0, must be 1 or more"},
      {"angle table short", "1\r\nx  0.84  0.84 1\r\n 2\r\n 0.8 0.0\r\n 0.1 0.1\r\n",
       "ends after line 5, before glass 1 (x) angle back reflectance"},
      // Refused before anything is sized by it: 3 x 10^9 values cannot lie in 47 bytes.
      {"angle count beyond the file", "1\r\nx  0.84  0.84 1\r\n 1000000000\r\n 0.8 0.1 0.1\r\n",
       "line 3: glass 1 (x) number of angle values 1000000000, more than the file can hold (3 values each, in a file "
       "of 47 bytes)"},
      {"emissivity not finite", "1\r\nx  nan  0.84 3\r\n", "line 2: glass 1 (x) front emissivity: \"nan\" is not a finite number"},
      {"second type missing", "1\r\n" + clear + "0\r\n2\r\nt 1\r\nclear 0\r\n", "ends after line 7, before window type 2 name"},
      {"gap line missing", "1\r\n" + clear + "0\r\n1\r\nt 2\r\nclear 0\r\n",
       "ends after line 7, before window type 1 (t) gap 1 width"},
      {"turned flag not a number", "1\r\n" + clear + "0\r\n1\r\nt 1\r\nclear yes\r\n",
       "line 7: window type 1 (t) pane 1 turned flag: \"yes\" is not a whole number"},
      // A gas's properties are positive wherever a gap's temperature may lie
      // (-120 to 150 C), not only at 0 C.
      {"conductivity falling to 0 in a warm gap", "0\r\n1\r\nair 0.024 -0.0002 1.7e-5 5e-8 1.29 -0.0044 0.72 -2.3e-4\r\n",
       "line 3: gas 1 (air) conductivity k + dk t at 150 C is -0.00599"},
      {"viscosity falling to 0 in a cold gap", "0\r\n1\r\nair 0.024 7.8e-5 1.7e-5 2e-7 1.29 -0.0044 0.72 -2.3e-4\r\n",
       "line 3: gas 1 (air) viscosity u + du t at -120 C is"},
      {"density falling to 0 in a warm gap", "0\r\n1\r\nair 0.024 7.8e-5 1.7e-5 5e-8 1.29 -0.01 0.72 -2.3e-4\r\n",
       "line 3: gas 1 (air) density r + dr t at 150 C is"},
      {"a change of -1 per degree", "0\r\n1\r\nair 0.024 7.8e-5 1.7e-5 5e-8 1.29 -0.0044 0.72 -1\r\n",
       "line 3: gas 1 (air) Prandtl number p + dp t at 150 C is -149.28, must be above 0"},
  };
  for (const auto& c : cases) {
    LibraryRun r;
    const std::string message = r.error(c.text);
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
    EXPECT_NE(message.find("Wndw.Lib"), std::string::npos) << c.what << ": " << message;
    // A refused gas names the file its values are written from.
    if (std::string(c.expected).find(": gas ") != std::string::npos) {
      EXPECT_NE(message.find("written from the project's Gastp.INP"), std::string::npos) << c.what << ": " << message;
    }
    // A unit still connected after a failure would block the next reading under the same number.
    EXPECT_FALSE(r.run.units.isConnected(kLibraryUnit)) << c.what;  // closed after the error
  }
}

TEST(ReadWindowLibrary, MissingLibraryOrSpectralFileIsAnInputError) {
  LibraryRun r;
  // Nothing has been written to the folder yet, so the library itself is what is missing.
  EXPECT_THROW(read_window_library(r.run, *r.tables, kLibraryUnit, r.path()), fortio::Error);
  try {
    // Uses the same run after the failed opening, so it also needs the unit to be free again. This
    // time the library exists and the spectral file does not, and the message must name that file.
    r.read(lines({"1", "Banded  0.84  0.84 4", "0", "0"}));
    FAIL() << "no error";
  } catch (const fortio::Error& e) {
    EXPECT_NE(std::string(e.what()).find("banded_4.dat"), std::string::npos) << e.what();
  }
}

}  // namespace
