// VEZ geometric (view) factors of one volume: the raw factors by numerical
// integration over the surfaces' grid points, and their normalisation to a
// matrix whose columns sum to 1 and which satisfies reciprocity.
//
// Matrices are n x n for the n surfaces of the volume's list, stored row by
// row: element (r, c), 1-based, at (r-1)*n + (c-1). Element (r, c) is the
// fraction of the diffuse radiation leaving the surface of column c that
// reaches the surface of row r.
#pragma once

#include "vez/surfaces.h"

#include <functional>
#include <string>
#include <vector>

namespace vez {

inline constexpr float kIntegrationWeight = 25.0f;
inline constexpr float kPi = 3.14159f;  // the constant of the integration, not pi to full precision
inline constexpr float kConvergenceLimit = 1e-4f;
inline constexpr int kMaxNormalisationPasses = 1000;

inline constexpr int kStopSeesNothing = 201;
inline constexpr int kStopNotConverged = 204;

// How polygon T lies against the plane of polygon S: side 1 wholly in
// front (no corner behind, at least one 0.000001 or more in front), -1
// straddling, 0 behind or in the plane; see 1 when side is not 0 and some
// corner of S lies more than 0.000001 above the plane of T.
struct PlaneSide {
  int side = 0;
  int see = 0;
};
PlaneSide plnsid(const Surface& s, const Surface& t);

// A surface that may obstruct sight lines, with its corners' local x and y.
struct Obstruction {
  explicit Obstruction(const Surface& s);
  const Surface* surface = nullptr;
  std::vector<Point2> outline;
};

// Whether the sight line from the point (x, y, 0) of surface B along the
// unit direction `dir` (global frame) towards a point at distance `reach`
// misses K: 1 when it misses, 0 when it passes through K inside or on its
// outline. A crossing of K's plane behind the start point or beyond `reach`
// misses: a surface there does not lie between the two points. The caller
// passes only directions whose scalar product with K's normal is at least
// 0.000001.
int obstrc(const Obstruction& k, const Surface& b, const Vec3& dir, float x, float y, float reach);

// Raw factors of volume v (1-based) of the building: for every pair of its
// surfaces that see each other, the sum over all grid-point pairs that face
// each other and are not blocked of weight x cos(a) cos(b) / r^2 x the two
// grid-point areas, divided by (area of the column surface x 3.14159); the
// transposed element follows by reciprocity. The diagonal is 0.
//
// A grid-point pair is blocked by a surface K of the same volume (neither of
// the two) when the segment between the two points passes through K: K must
// lie between them by the side tests, the segment must run from K's back to
// its front, and `obstrc` must find its hit point strictly between the two
// points and inside or on K's outline. Two normals whose scalar product comes out above
// 1 by rounding count as parallel (the pair keeps 0).
std::vector<float> geomfac(const Building& building, int v, float weight = kIntegrationWeight);

// The normalisation of a volume's raw matrix `eom` (n x n) with the surface
// areas `areas` (n): rescaled pass by pass until the area-weighted row sums
// match the areas within 1e-4 (relative); every column of the result sums to
// 1. `passes` receives the number of passes made.
//
// Stops the run (code 201) when a surface sees none of the others (its
// area-weighted row sum is 0 or less) with the two lines
//   " ABORT  WALL" I3 " AND OTHER WALLS THAT HAVE"
//   "     A SIDE FACING VOLUME" I3 " MAY BE IMPROPERLY ORIENTED"
// (`surfaceNumbers` gives each row's surface, for its wall number), followed
// by a line saying where that wall came from when `wallOrigin` gives one
// for it, and (code 204) with a message naming the volume when 1000 passes
// do not reach the limit.
std::vector<float> facnrm(std::vector<float> eom, const std::vector<float>& areas,
                          const std::vector<int>& surfaceNumbers, int v, int* passes = nullptr,
                          const std::function<std::string(int wall)>& wallOrigin = {});

// The factor table of the listing: blocks of 19 columns, each with an empty
// line, the heading, the column numbers (I6) after 5 blanks, an empty line
// and one line per row: 2 blanks, the row number (I3), 1 blank and the
// elements (F6.2).
std::vector<std::string> factor_table(const std::vector<float>& matrix, int n);

}  // namespace vez
