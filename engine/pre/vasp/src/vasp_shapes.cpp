// Plane shapes: the corners of each shape in the plane's own frame, their
// place in the global frame, the two surfaces of each wall and the plane's
// block of the listing.
#include "vasp_state.h"

#include <cmath>

namespace vasp {

// Turns the plane held in the run state into finished wall surfaces. The corners are first laid
// out as local (y, z) points, then carried into the global frame through the plane's orientation
// and origin, and stored as a front surface plus a reversed copy. Ordinary shapes make one wall; a
// wall with a window makes two, the second using the window's own type values. The functions share
// the plane, frame, points and running wall and surface counters, so the frame and points must be
// set before corners are placed, and the corners before the surface pair is finished.
PlaneFrame plane_orientation(float zenithDeg, float azimuthDeg) {
  // A vertical wall has zenith 90, so zp is 0 and the up-slope axis is (0, 0, 1). With azimuth 0
  // the normal is then (1, 0, 0).
  const float zp = (zenithDeg - 90.0f) * kPi / 180.0f;  // elevation of the up-slope axis
  const float a = azimuthDeg * kPi / 180.0f;
  const float cz = std::cos(zp), sz = std::sin(zp), ca = std::cos(a), sa = std::sin(a);
  PlaneFrame f;
  f.columns[0] = {cz * ca, cz * sa, -sz};  // the normal, towards the odd side
  // Horizontal x up-slope gives the normal, so points running counter-clockwise in local (y, z)
  // also do so seen from the odd side.
  f.columns[1] = {-sa, ca, 0.0f};          // horizontal in the plane
  f.columns[2] = {ca * sz, sa * sz, cz};   // up the slope
  // Runs from 1 for a plane facing straight up (zenith 0) through 0.5 for a vertical one to 0 for
  // one facing down (zenith 180).
  f.skyFactor = (std::cos(zenithDeg * kPi / 180.0f) + 1.0f) * 0.5f;
  return f;
}

std::array<float, 3> place_point(const PlaneFrame& frame, const std::array<float, 3>& origin, float y, float z) {
  std::array<float, 3> out{};
  // Local x is 0 for every shape, so the normal column adds nothing.
  for (std::size_t k = 0; k < 3; ++k) out[k] = origin[k] + (frame.columns[1][k] * y + frame.columns[2][k] * z);
  return out;
}

namespace detail {

namespace {

using fortio::RecordWriter;

const char* shape_word(int shape) {
  switch (shape) {
    case 2: return "IS A TRIANGLE";
    case 3: return "IS A RCTNGL W/WNDW";
    case 4: return "IS A FOUR SIDED PLANE";
    case 5: return "IS A FIVE SIDED PLANE";
    default: return "IS A RECTANGLE";
  }
}

void dash_line(State& s) { put(s, std::string(70, '-')); }

void header(State& s) {
  const Plane& p = s.plane;
  RecordWriter w;
  w.lit(" ").slash().slash();
  w.x(2).a(p.name, 10).slash();
  w.x(1).lit("WALL").i(s.wallNumber, 3).x(2).lit(shape_word(p.shapeCode())).slash();
  w.x(1).lit("ITS ODD SIDE FACES VOLUME").f(p.oddVolume, 4, 0).slash();
  w.x(1).lit("AND ITS EVEN SIDE  VOLUME").f(p.evenVolume, 4, 0).slash().slash();
  w.x(1).lit("ITS ORIENTATION IS DEFINED BY ITS ZENITH ANGLE").f(p.zenith, 8, 2).slash();
  w.x(1).lit("               AND BY ITS AZIMUTH ANGLE       ").f(p.azimuth, 8, 2).slash().slash();
  w.x(1).lit(" THE ORIGIN OF THIS WALL RELATIVE TO THE REFERENCE").slash();
  w.x(1).lit(" COORDINATE SYSTEM IS").slash();
  w.x(1).lit("       X-AXIS").f(metres(p.origin[0]), 10, 2).slash();
  w.x(1).lit("       Y-AXIS").f(metres(p.origin[1]), 10, 2).slash();
  w.x(1).lit("       Z-AXIS").f(metres(p.origin[2]), 10, 2);
  put(s, w);
}

void dimension_lines(State& s) {
  const Plane& p = s.plane;
  const int shape = p.shapeCode();
  RecordWriter w;
  w.slash().x(1).lit(" DIMENSIONS GIVEN A=").f(metres(p.a()), 8, 2).lit(" B=").f(metres(p.b()), 8, 2);
  if (shape == 3) {
    w.slash().x(2).lit("C=").f(metres(p.c()), 8, 2);
  } else if (shape == 2 || shape == 4 || shape == 5) {
    w.lit(" C=").f(metres(p.c()), 8, 2);
  }
  // Shapes 1 and 6 to 9 are fully given by A and B, so none of these further dimensions is printed
  // for them.
  if (shape >= 3 && shape <= 5) w.lit(" D=").f(metres(p.d()), 8, 2).lit(" E=").f(metres(p.e()), 8, 2);
  if (shape == 3 || shape == 5) w.lit(" F=").f(metres(p.f()), 8, 2);
  put(s, w);
}

void emissivity_lines(State& s) {
  const float t = s.plane.typeCode;
  if (t == 0.0f || t == 6.0f) return;
  put(s, RecordWriter()
             .x(1).lit("Emissivity -  exterior surface : ").f(s.plane.oddEmissivity, 5, 2).slash()
             .x(1).lit("Emissivity -  interior surface : ").f(s.plane.evenEmissivity, 5, 2));
}

void set_point(State& s, int k, float y, float z) { s.points[static_cast<std::size_t>(k - 1)] = {y, z}; }

// Wipes what the previous plane left in the shared points; the simple shapes also rely on it for
// their first corner, (0, 0).
void clear_points(State& s, int count) {
  for (int k = 1; k <= count; ++k) set_point(s, k, 0.0f, 0.0f);
}

// Corner c of surface n (both from 1) from local point k.
void place_corner(State& s, int n, int c, int k) {
  auto& surface = s.surfaces[static_cast<std::size_t>(n - 1)];
  const auto& pt = s.points[static_cast<std::size_t>(k - 1)];
  surface.corners[static_cast<std::size_t>(c - 1)] = place_point(s.frame, s.plane.origin, pt[0], pt[1]);
  // The count is simply the last corner placed, so corners must be placed in ascending order,
  // ending with the highest.
  surface.cornerCount = c;
}

// Surface n faces the odd-side volume; surface n+1 is its reverse and faces
// the even-side volume. Lists the corners of surface n.
void add_surface_pair(State& s, int n) {
  auto& odd = s.surfaces[static_cast<std::size_t>(n - 1)];
  auto& even = s.surfaces[static_cast<std::size_t>(n)];
  odd.volume = s.plane.oddVol;

  RecordWriter w;
  w.slash().x(1).lit("WALL").i(s.wallNumber, 3).lit("  HAS").i(odd.cornerCount, 3).lit("  CORNERS. ").x(1);
  w.lit("ITS COORDINATES IN THE REF. ").slash();
  w.x(1).lit("FRAME SHOULD BE GIVEN").x(1).lit("IN A COUNTER-CLOCKWISE SEQUENCE AS SEEN FROM VOLUME");
  w.i(s.plane.oddVol, 2);
  for (int c = 0; c < odd.cornerCount; ++c) {
    const auto& x = odd.corners[static_cast<std::size_t>(c)];
    w.slash().x(1).lit("CORNER").i(c + 1, 3).lit(" X=").f(metres(x[0]), 8, 2).lit("  Y=").f(metres(x[1]), 8, 2);
    w.lit("  Z=").f(metres(x[2]), 8, 2);
  }
  put(s, w);

  even.cornerCount = odd.cornerCount;
  for (int j = 0; j < odd.cornerCount; ++j)
    even.corners[static_cast<std::size_t>(j)] = odd.corners[static_cast<std::size_t>(odd.cornerCount - 1 - j)];
  even.volume = s.plane.evenVol;
  // Each wall takes two consecutive numbers, so wall w owns surfaces 2w-1 and 2w. VEZ gets the
  // wall back as (surface + 1) / 2, which holds only while the two counters advance together.
  s.surfaceCount = n + 1;
}

// Sky factor, the surface pair, and 0 on the even side.
void finish_surfaces(State& s, int n) {
  check_corner_fields(s, n);
  // Only an odd side facing volume 0, the ambient air, gets a sky factor; ground (-1) and numbered
  // volumes get 0.
  s.surfaces[static_cast<std::size_t>(n - 1)].skyFactor = s.plane.oddVol == 0 ? s.frame.skyFactor : 0.0f;
  add_surface_pair(s, n);
  s.surfaces[static_cast<std::size_t>(n)].skyFactor = 0.0f;
}

// Shapes 1, 2, 4, 5 and the codes handled as rectangles.
void simple_plane(State& s) {
  const Plane& p = s.plane;
  const int shape = p.shapeCode();
  s.frame = plane_orientation(p.zenith, p.azimuth);
  int corners = 4;
  clear_points(s, 5);
  switch (shape) {
    case 2:
      corners = 3;
      set_point(s, 2, p.a(), 0.0f);
      // With A=10, B=4, C=6 the triangle is (0,0), (10,0), (4,6): B places the apex along the base
      // and C is its height.
      set_point(s, 3, p.b(), p.c());
      break;
    case 4:
      set_point(s, 2, p.a(), 0.0f);
      set_point(s, 3, p.b(), p.c());
      set_point(s, 4, p.d(), p.e());
      break;
    case 5:  // five_sided_plane
      corners = 5;
      // Here B, not A, ends the base. Corners 4 and 5 share height F, so the edge between them is
      // horizontal.
      set_point(s, 2, p.b(), 0.0f);
      set_point(s, 3, p.a(), p.e());
      set_point(s, 4, p.c(), p.f());
      set_point(s, 5, p.d(), p.f());
      break;
    default:
      set_point(s, 2, p.a(), 0.0f);
      set_point(s, 3, p.a(), p.b());
      set_point(s, 4, 0.0f, p.b());
      break;
  }
  ++s.wallNumber;
  const int n = ++s.surfaceCount;

  dash_line(s);
  header(s);
  dimension_lines(s);
  emissivity_lines(s);
  plane_properties(s);
  for (int c = 1; c <= corners; ++c) place_corner(s, n, c, c);
  finish_surfaces(s, n);
}

// Reads the window's records of a shape-3 plane, which replace the plane's
// type values for the window part.
void read_window_records(State& s) {
  Plane& p = s.plane;
  auto rec = s.run.units.readFields(kInputUnit);
  p.typeCode = rec.readReal(5, 2);
  p.typeValue = rec.readReal(5, 2);
  p.oddAbsorptance = rec.readReal(5, 2);
  p.evenAbsorptance = rec.readReal(5, 2);
  p.insulation = rec.readReal(5, 2);
  end_of_fields(s, rec);
  // The type numbers must be renewed before the next two reads, because what those read depends on
  // the current type code.
  take_type_numbers(s);
  read_window_type(s);
  read_emissivities(s);
  check_type_code(s);
}

// Shape 3: the wall with its opening, then the window.
void window_wall_plane(State& s) {
  const Plane& p = s.plane;
  s.frame = plane_orientation(p.zenith, p.azimuth);
  clear_points(s, kWindowWallPoints);
  // One closed outline describes the wall with its hole: counter-clockwise round the wall, down a
  // slit at y=D, clockwise round the opening and back up the slit to point 5's position. With
  // A=10, B=3, C=1, D=2, E=2, F=4 it encloses 30 - 2 = 28.
  set_point(s, 1, 0.0f, p.b());
  set_point(s, 2, 0.0f, 0.0f);
  set_point(s, 3, p.a(), 0.0f);
  set_point(s, 4, p.a(), p.b());
  set_point(s, 5, p.d(), p.b());
  set_point(s, 6, p.d(), p.e());
  set_point(s, 7, p.f(), p.e());
  set_point(s, 8, p.f(), p.c());
  set_point(s, 9, p.d(), p.c());
  set_point(s, 10, p.d(), p.b());

  // Kept because the counter has moved on when the window is listed: after 4 walls, this wall is 5
  // and its window 6.
  const int wallPart = s.wallNumber + 1;
  for (int part = 0; part < 2; ++part) {
    const int n = ++s.surfaceCount;
    ++s.wallNumber;
    if (part == 0) dash_line(s);
    header(s);
    const float percent = check_window_in_wall(s);
    if (part == 0) {
      dimension_lines(s);
    } else {
      put(s, RecordWriter().slash().x(1).lit(" THIS WALL IS THE WINDOW IN WALL").i(wallPart, 3).lit(" FOR")
                 .f(percent, 8, 2).lit("  PERCENT OF THE AREA"));
    }
    plane_properties(s);
    emissivity_lines(s);
    if (part == 0) {
      for (int c = 1; c <= kWindowWallPoints; ++c) place_corner(s, n, c, c);
    } else {
      // The opening's points taken backwards, since the wall's outline runs round them clockwise
      // and the window needs them counter-clockwise: (D,C), (F,C), (F,E), (D,E).
      const std::array<int, 4> window{9, 8, 7, 6};
      for (int c = 1; c <= 4; ++c) place_corner(s, n, c, window[static_cast<std::size_t>(c - 1)]);
    }
    finish_surfaces(s, n);
    // Must wait until the wall part is finished, as it overwrites the type values and emissivities
    // in the plane. The dimensions, frame and points stay, so the window part reuses them.
    if (part == 0) read_window_records(s);
  }
}

}  // namespace

void process_shape(State& s) {
  if (s.plane.shapeCode() == 3) window_wall_plane(s);
  else simple_plane(s);
}

}  // namespace detail

}  // namespace vasp
