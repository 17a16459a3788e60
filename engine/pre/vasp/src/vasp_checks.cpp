// VASP's checks of the case geometry, the limits of its tables and the
// closing summary. Every failed check writes its message to the listing and
// stops the run; nothing is corrected or skipped.
#include "vasp_state.h"

#include <algorithm>
#include <cmath>

namespace vasp::detail {

namespace {

using fortio::RecordWriter;

std::string limitLine(const std::string& text) { return "  ABORT  " + text; }

// Puts two blank records before the ABORT line and hands over to abort_run. An empty where makes
// abort_run name the input record read last, so a caller must pass where once reading has moved
// past the record at fault. Control never returns, and the checks rely on that by having no return
// after a failure.
[[noreturn]] void abort_limit(State& s, const std::string& text, const std::string& where = {}) {
  abort_run(s, RecordWriter().slash().slash().lit(limitLine(text)), where);
}

// The records of dat1.dat a plane's checks name.
std::string planeRecord(const State& s) { return input_line(s, s.plane.recordLine); }
// Both numbers are stored when the plane's second record is read, so in read_plane they name the
// same line. They are kept because the window type and the emissivities are read afterwards, and
// the current input line would then point at the wrong record.
std::string dimensionRecord(const State& s) { return input_line(s, s.plane.dimensionLine); }
std::string typeRecord(const State& s) { return input_line(s, s.plane.typeLine); }
// Corners come from the origin and angles of the plane record and from the
// dimension record.
std::string cornerRecords(const State& s) {
  return planeRecord(s) + " (origin and angles) and line " + std::to_string(s.plane.dimensionLine) + " (dimensions)";
}

// A number in its shortest form, without the list-directed leading blanks.
std::string numberText(float v) {
  // The min covers a text of blanks only: find_first_not_of then gives npos, and substr would
  // throw on it, whereas the text's size gives an empty string.
  const std::string text = (fortio::ListWriter() << v).record();
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::string planeRef(const State& s) {
  return "PLANE" + fortio::formatI(s.planeIndex, 4) + " (" + fortio::formatA(s.plane.name, 10) + ")";
}

}  // namespace

// The real value decides and whole is only printed. read_head has already put the fluid record on
// the 2.DAT unit, but the units are held in memory, so a stop here leaves the file on disk as it
// was.
void check_fluid_code(State& s, float value, int whole) {
  if (value >= 1.0f && value <= 3.0f) return;
  abort_run(s, RecordWriter()
                   .slash().slash().slash()
                   .x(8).lit(" - - - A B O R T - - -").slash()
                   .x(8).lit("VOLUME CONTAINER").lit(" DOES NOT FOLLOW CODE:").slash()
                   .x(8).lit("1=AIR").x(6).lit("2=WATER").x(6).lit("3=ROCKS").x(6).lit("VALUE IS")
                   .i(whole, 3));
}

// Must run before read_head's loop over the volumes, which uses the volume number as index into
// s.fluid. The range check before it sets no upper limit except that of an int.
void check_volume_count(State& s) {
  if (s.volumeCount <= gf::kMaxVolumes) return;
  abort_limit(s, "THE CASE HAS" + fortio::formatI(s.volumeCount, 4) + " VOLUMES, AT MOST " +
                     std::to_string(gf::kMaxVolumes) + " ARE ALLOWED");
}

// Ground (-1) and outside (0) belong on the odd side. Odd 0 with even 3 passes, odd 3 with even 0
// stops, and 0 on both sides passes. An even side of -1 stops whatever the odd side holds.
void check_facing(State& s) {
  const Plane& p = s.plane;
  if (p.evenVolume == -1.0f) {
    abort_run(s, RecordWriter().x(3).lit("ABORT ABORT ABORT  SHAPE").i(s.planeIndex, 2).lit(" FACES GROUND")
                     .lit("  IN THE WRONG DIRECTION"));
  }
  if (p.evenVolume == 0.0f && p.oddVolume != 0.0f) {
    abort_run(s, RecordWriter().x(1).lit("ABORT ABORT ABORT  SHAPE").i(s.planeIndex, 2).lit(" FACES OUTSIDE")
                     .lit("  IN THE WRONG DIRECTION"));
  }
}

// Only the upper limit is tested, since 0 and -1 are valid here and read_plane has refused
// anything lower. The limit matters because read_plane later counts sides in lsafe at index volume
// - 1.
void check_volume_numbers(State& s) {
  const Plane& p = s.plane;
  for (int v : {p.oddVol, p.evenVol}) {
    if (v > gf::kMaxVolumes)
      abort_limit(s, planeRef(s) + " FACES VOLUME" + fortio::formatI(v, 4) + ", VOLUMES ARE NUMBERED 1 TO " +
                         std::to_string(gf::kMaxVolumes));
  }
}

// read_plane later tallies the plane in ifig at index shapeCode() - 1, so a code of 0 or less must
// not get past this point.
void check_shape_code(State& s) {
  const int shape = s.plane.shapeCode();
  if (shape >= 1 && shape <= kShapeCodes) return;
  abort_limit(s, planeRef(s) + " HAS SHAPE CODE" + fortio::formatI(shape, 4) + ", CODES 1 TO " +
                     std::to_string(kShapeCodes) + " ARE ALLOWED");
}

// Runs before read_emissivities, which takes a further record for every code but 0 and 6; an
// unusable code therefore stops the run before that read.
void check_type_code(State& s) {
  const float t = s.plane.typeCode;
  if (t == 10.0f) {
    abort_run(s, RecordWriter()
                     .slash()
                     .lit("*WARNING : Wall type 10, wall without thermal ").lit("properties, should not be used . ")
                     .slash()
                     .lit("           Program ASP will stop ").slash()
                     .lit(" "),
              typeRecord(s));
  }
  // The later engines read the records of 2.DAT and 3.DAT by these codes
  // only: any other code would put their reading out of step.
  const int imat = s.plane.imat();
  // 0 is a shading screen, 1 an opaque wall, 2 to 4 glass by number of panes and 6 a library
  // window. Code 5 and those above 6 are refused.
  if (imat == 0 || imat == 1 || (imat >= 2 && imat <= 4) || imat == 6) return;
  abort_limit(s, planeRef(s) + " HAS TYPE CODE" + fortio::formatF(t, 6, 2) +
                     ", ONLY 0, 1, 2, 3, 4 AND 6 CAN BE USED",
              typeRecord(s));
}

// The dimensions are already known not to be negative, so the product is 0 when either is 0. Shape
// 2 is exempt. check_window_in_wall divides by this same product.
void check_dimensions(State& s) {
  const Plane& p = s.plane;
  if (p.a() * p.b() > 0.0f || p.shapeCode() == 2) return;
  abort_run(s, RecordWriter().slash().slash().x(15).lit("ABORT  ABORT").slash().x(5).lit("A PLANE DIMENSION IS 0"),
            dimensionRecord(s));
}

// Called before process_shape, with two surfaces for each wall: 2 for a plain plane, 4 for shape
// 3. Filling the table exactly to its limit is allowed.
void check_surface_room(State& s, int surfacesNeeded) {
  if (s.surfaceCount + surfacesNeeded <= gf::kMaxSurfaces) return;
  abort_limit(s, planeRef(s) + " WOULD MAKE MORE THAN " + std::to_string(gf::kMaxSurfaces) + " SURFACES (" +
                     std::to_string(gf::kMaxWalls) + " WALLS)",
              planeRecord(s));
}

// plane_properties calls this before it writes the wall's records to 2.DAT and 3.DAT, so both only
// ever receive 0 or 1.
void check_insulation_index(State& s, int index) {
  if (index == 0 || index == 1) return;
  abort_run(s, RecordWriter()
                   .slash().slash()
                   .x(5).lit("ABORT  SHAPE").i(s.wallNumber, 3).lit(" HAS AN INCORRECTLY ASSIGNED").slash()
                   .x(5).lit("VALUE (").i(index, 3).lit(") TO THE MOVEABLE INSULATION INDEX").slash()
                   .x(5).lit("NOTE THAT IT SHOULD HAVE A VALUE OF 1 IF IT IS EQUIPED WITH IT").slash()
                   .x(5).lit("OR A VALUE OF 0 IF IT IS NOT TO BE EQUIPED WITH IT"),
            typeRecord(s));
}

// Returns the window's share of the wall in percent. With A=12, B=8, D=3, F=6, C=2 and E=6 it is 3
// x 4 / 96 x 100 = 12.5. Swapping both pairs gives -3 x -4, again 12.5, which is why the order is
// tested separately.
float check_window_in_wall(State& s) {
  const Plane& p = s.plane;
  const float percent = (p.f() - p.d()) * (p.e() - p.c()) / (p.a() * p.b()) * 100.0f;
  // The window must lie inside its wall with its corners in order
  // (D < F, C < E): otherwise the wall's outline crosses itself or the
  // window covers no part of it, although the percentage may look sound.
  const bool ordered = p.d() < p.f() && p.c() < p.e();
  // The window may touch the wall's edges, but one that fills the whole wall gives 100 percent and
  // is refused by the test below.
  const bool inside = p.d() >= 0.0f && p.c() >= 0.0f && p.f() <= p.a() && p.e() <= p.b();
  if (percent > 0.0f && percent < 100.0f && ordered && inside) return percent;
  abort_run(s, RecordWriter()
                   .x(1).lit(" A B O R T  REMEMBER A.GT.F AND F.GT.D").f(p.a(), 6, 2).f(p.f(), 6, 2).f(p.d(), 6, 2)
                   .x(1).lit("        AND            B.GT.E AND E.GT.C").f(p.b(), 6, 2).f(p.e(), 6, 2)
                   .f(p.c(), 6, 2),
            dimensionRecord(s));
}

// surface counts from 1, the table from 0. Testing while the plane is current lets the message
// name its records; the surfaces are written only after the last plane. The field is not
// symmetric: -305 m becomes -1000.64 ft, eight characters, and stops the run, while +305 m fits.
void check_corner_fields(State& s, int surface) {
  const auto& sf = s.surfaces[static_cast<std::size_t>(surface - 1)];
  static constexpr const char* kAxis[] = {"X", "Y", "Z"};
  for (int c = 0; c < sf.cornerCount; ++c) {
    for (int k = 0; k < 3; ++k) {
      const float v = sf.corners[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
      if (enginelib::corner_fits_field(v)) continue;
      abort_limit(s, planeRef(s) + " WALL" + fortio::formatI(s.wallNumber, 4) + " CORNER" + fortio::formatI(c + 1, 3) +
                         ": " + kAxis[k] + " = " + numberText(v) +
                         " FT DOES NOT FIT THE FIELD F7.2 OF 1.DAT (-999.99 TO 9999.99 FT)",
                  cornerRecords(s));
    }
  }
}

// An overflowing number shows as asterisks in the formatted text, and infinity and NaN are caught
// first by isfinite. An area of 1000000 m2 becomes 10764000.00 ft2, eleven characters, and is
// refused. read_head calls this before writing the pair, while its record is still the current
// input line.
void check_connection_fields(State& s, int i, int j, float distanceFt, float areaFt2) {
  for (float v : {distanceFt, areaFt2}) {
    if (std::isfinite(v) && fortio::formatF(v, 10, 2).find('*') == std::string::npos) continue;
    abort_limit(s, "CONNECTION OF VOLUMES" + fortio::formatI(i, 2) + " AND" + fortio::formatI(j, 2) + ": VALUE " +
                       numberText(v) + " DOES NOT FIT THE FIELD F10.2 OF 2.DAT");
  }
}

// Runs after all output records are made, yet can still stop the run, because run_vasp writes the
// files out only afterwards. sideCount counts each wall once and a shape 3 plane twice, unlike
// surfaceCount, which counts both faces.
void special_information(State& s, int planeCount, int volumesPlusOne, int screenCount, int sideCount) {
  const int volumes = volumesPlusOne - 1;
  put(s, RecordWriter()
             .lit("1").slash().slash().slash().slash().slash()
             .x(13).lit("S P E C I A L   I N F O R M A T I O N").slash()
             .slash()
             .slash()
             .x(12).lit("There are").i(planeCount, 4).lit(" shapes to be processed").slash()
             .x(12).lit("there are").i(volumes, 2).lit(" volumes in this simulation").slash()
             .x(12).lit("using a total of").i(sideCount, 4).lit(" surfaces").slash()
             .x(12).lit("there are").i(screenCount, 3).lit(" shading screens").slash()
             .slash());

  for (int v = 1; v <= volumes; ++v) {
    const int faced = s.lsafe[static_cast<std::size_t>(v - 1)];
    const int fluid = s.fluid[static_cast<std::size_t>(v - 1)];
    const char* filled = fluid == 1 ? " AIR " : fluid == 2 ? "WATER" : fluid == 3 ? "ROCKS" : "     ";
    put(s, RecordWriter()
               .x(15).lit("volume").i(v, 3).lit(" has").i(faced, 3).lit(" surfaces").slash()
               .x(16).lit("it is filled with ").a(filled, 5).slash());
    // read_plane only notes the plane that first passed the limit, in crowdedAt, and the run stops
    // here, so the listing already shows the counts of the volumes up to this one.
    if (faced > kMaxSidesPerVolume) {
      abort_run(s, RecordWriter()
                       .slash().slash().slash()
                       .x(5).lit("    ----PROGRAM ABORT----").lit("    ----PROGRAM ABORT----").slash()
                       .x(10).lit("VOLUME").i(v, 3).lit(" HAS").i(faced, 2).lit(" WHICH IS MORE THAN ")
                       .i(kMaxSidesPerVolume, 3).lit(" SURFACES"),
                input_line(s, s.crowdedAt[static_cast<std::size_t>(v - 1)]) + " (the plane that passed the limit)");
    }
  }

  put(s, RecordWriter()
             .slash()
             .x(12).lit("there are").i(s.ifig[kTallyRectangles], 3).lit(" square shapes").slash()
             .x(12).lit("there are").i(s.ifig[kTallyTriangles], 3).lit(" triangular shapes").slash()
             .x(12).lit("there are").i(s.ifig[kTallyWithWindow], 3).lit(" squares with")
             .i(s.ifig[kTallyWithWindow], 3).lit(" holes").slash()
             .x(12).lit("there are").i(s.ifig[kTallyFourSided], 3).lit(" four sided irregular shapes").slash()
             .x(12).lit("there are").i(s.ifig[kTallyFiveSided], 3).lit(" five sided shapes"));

  // Shapes 6 to 9 are not counted; a window in a wall is two walls.
  const int walls = s.ifig[kTallyRectangles] + s.ifig[kTallyTriangles] + 2 * s.ifig[kTallyWithWindow] +
                    s.ifig[kTallyFourSided] + s.ifig[kTallyFiveSided];
  // Two nodes are counted for each wall that is not a screen. With 2 volumes, 7 walls and 1 screen
  // this gives 3 + 2 x 6 + 1 = 16. The figure is printed for information and is not compared with
  // the limits here.
  const int nodes = volumesPlusOne + 2 * (walls - screenCount) + 1;
  put(s, RecordWriter()
             .slash()
             .x(12).lit("At this point, a minimum of").i(nodes, 4).lit(" nodes").slash()
             .x(12).lit("will be required ( maximum is ").i(kNodeEstimateMaximum, 4).lit(" )").slash()
             .slash()
             .x(12).lit("The TORVE system will only admit ").i(kSystemNodeLimit, 4).lit(" nodes.").slash()
             .x(12).lit("The number of internal nodes will be determined in ").slash()
             .x(12).lit("the program ORN, according to the materials and").slash()
             .x(12).lit("thickness of each wall."));
}

}  // namespace vasp::detail
