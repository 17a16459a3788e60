#include "vez/factors.h"

#include "enginelib/fortio.h"
#include "enginelib/work_crew.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vez {

namespace {

constexpr float kBand = 0.000001f;  // heights within this band count as in the plane
// The surface pairs of a volume are shared out among at most this many threads.
constexpr unsigned kFactorThreads = 6;

// Height above the plane of S of the points of T: base + sum of the local
// coordinates times coef.
struct HeightMap {
  float base = 0.0f;
  Vec3 coef{};
};

HeightMap height_map(const Surface& s, const Surface& t) {
  HeightMap h;
  const Vec3& n = s.axes[2];
  h.base = dot({t.origin[0] - s.origin[0], t.origin[1] - s.origin[1], t.origin[2] - s.origin[2]}, n);
  for (int j = 0; j < 3; ++j) h.coef[j] = dot(t.axes[j], n);
  return h;
}

float corner_height(const HeightMap& h, const Vec3& local) {
  return h.base + local[0] * h.coef[0] + local[1] * h.coef[1] + local[2] * h.coef[2];
}

}  // namespace

Obstruction::Obstruction(const Surface& s) : surface(&s) {
  outline.reserve(s.local.size());
  for (const auto& c : s.local) outline.push_back({c[0], c[1]});
}

namespace {

// The point (x, y, 0) of surface b in the global frame.
Vec3 surface_point(const Surface& b, float x, float y) {
  Vec3 xb;
  for (int m = 0; m < 3; ++m) xb[m] = b.origin[m] + x * b.axes[0][m] + y * b.axes[1][m];
  return xb;
}

// How far K's plane lies ahead of the point xb along K's normal: the
// numerator of the distance along a sight line from xb to the plane.
float plane_ahead(const Surface& K, const Vec3& xb) {
  const Vec3 rk = {K.origin[0] - xb[0], K.origin[1] - xb[1], K.origin[2] - xb[2]};
  return dot(rk, K.axes[2]);
}

// obstrc from the sight line's start xb, plane_ahead(K, xb) and the
// product of K's normal with the direction.
int obstrc_from(const Obstruction& k, const Vec3& xb, const Vec3& dir, float ahead, float facing, float reach) {
  const Surface& K = *k.surface;
  const float t = ahead / facing;
  // A crossing of K's plane behind the start point or beyond the other
  // point is no obstruction of the sight line between them.
  if (!(t > 0.0f && t < reach)) return 1;
  const Vec3 hit = {t * dir[0] + xb[0] - K.origin[0], t * dir[1] + xb[1] - K.origin[1],
                    t * dir[2] + xb[2] - K.origin[2]};
  return inpoly(dot(hit, K.axes[0]), dot(hit, K.axes[1]), k.outline) ? 0 : 1;
}

}  // namespace

int obstrc(const Obstruction& k, const Surface& b, const Vec3& dir, float x, float y, float reach) {
  const Surface& K = *k.surface;
  const Vec3 xb = surface_point(b, x, y);
  return obstrc_from(k, xb, dir, plane_ahead(K, xb), dot(K.axes[2], dir), reach);
}

PlaneSide plnsid(const Surface& s, const Surface& t) {
  PlaneSide r;
  const HeightMap ht = height_map(s, t);
  bool behind = false, front = false;
  for (const auto& c : t.local) {
    const float h = corner_height(ht, c);
    if (h < -kBand) behind = true;
    else if (h >= kBand) front = true;
    if (behind && front) break;
  }
  if (behind && front) r.side = -1;
  else if (front) r.side = 1;
  else return r;
  const HeightMap hs = height_map(t, s);
  for (const auto& c : s.local)
    if (corner_height(hs, c) > kBand) {
      r.see = 1;
      break;
    }
  return r;
}

std::vector<float> geomfac(const Building& building, int v, float weight) {
  const auto& list = building.volumeSurfaces.at(static_cast<std::size_t>(v - 1));
  const std::size_t n = list.size();
  std::vector<float> eom(n * n, 0.0f);
  auto surface = [&](int number) -> const Surface& { return building.surfaces[static_cast<std::size_t>(number - 1)]; };

  // The side classes of every ordered pair of the volume's surfaces, for the
  // blocking tests (they do not depend on the grid points).
  std::vector<int> sideOf(n * n, 0);  // sideOf[i*n + j]: plnsid(list[i], list[j]).side
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      if (i != j) sideOf[i * n + j] = plnsid(surface(list[i]), surface(list[j])).side;

  // The pairs that see each other and are not parallel; the others keep 0.
  struct Pair {
    std::size_t ka = 0, kb = 0;
  };
  std::vector<Pair> pairs;
  for (std::size_t ka = 0; ka + 1 < n; ++ka) {
    for (std::size_t kb = ka + 1; kb < n; ++kb) {
      const Surface& A = surface(list[ka]);
      const Surface& B = surface(list[kb]);
      if (plnsid(A, B).see == 0) continue;
      // Unit normals: a product above 1 can only be rounding, so it is the
      // parallel case.
      const float d = std::min(dot(A.axes[2], B.axes[2]), 1.0f);
      if (d == 1.0f) continue;
      pairs.push_back({ka, kb});
    }
  }

  // The factor of one pair, summed over the grid points in their order, so
  // that it does not depend on which thread computes it.
  struct Scratch {
    std::vector<Obstruction> blockers;
    std::vector<Vec3> start;
    std::vector<std::size_t> first;
    std::vector<std::pair<const Obstruction*, float>> ahead;
  };
  auto pairFactors = [&](const Pair& pair, Scratch& scratch) {
    std::vector<Obstruction>& blockers = scratch.blockers;
    const std::size_t ka = pair.ka, kb = pair.kb;
    const Surface& A = surface(list[ka]);
    const Surface& B = surface(list[kb]);
    const std::size_t iAB = ka * n + kb;
    const std::size_t iBA = kb * n + ka;
    blockers.clear();
    for (std::size_t kk = 0; kk < n; ++kk) {
      if (kk == ka || kk == kb) continue;
      const int s1 = sideOf[ka * n + kk], s2 = sideOf[kk * n + ka];
      const int s3 = sideOf[kb * n + kk], s4 = sideOf[kk * n + kb];
      if (s2 == 0 || s4 == 1 || (s2 == -1 && s1 == 0) || (s4 == -1 && s3 == 0)) continue;
      blockers.emplace_back(surface(list[kk]));
    }

    float qr[3], qe[3], sr[3][3], se[3][3];
    const Vec3 ab = {A.origin[0] - B.origin[0], A.origin[1] - B.origin[1], A.origin[2] - B.origin[2]};
    const Vec3 ba = {B.origin[0] - A.origin[0], B.origin[1] - A.origin[1], B.origin[2] - A.origin[2]};
    for (int k = 0; k < 3; ++k) {
      qr[k] = dot(ab, B.axes[k]);
      qe[k] = dot(ba, A.axes[k]);
    }
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        sr[i][j] = dot(B.axes[i], A.axes[j]);
        se[i][j] = dot(A.axes[i], B.axes[j]);
      }

    // What the blocking tests take from b alone: its point in the global
    // frame and, per blocker, how far the blocker's plane lies ahead of it.
    // A blocker whose plane does not lie ahead of b (or behind which b lies)
    // is met at no distance above 0 by a sight line that meets its back, so
    // it cannot block any sight line from b and is left out of b's list.
    const std::size_t gridB = B.grid.size();
    std::vector<Vec3>& startB = scratch.start;
    std::vector<std::size_t>& firstAhead = scratch.first;
    std::vector<std::pair<const Obstruction*, float>>& ahead = scratch.ahead;
    startB.resize(gridB);
    firstAhead.assign(gridB + 1, 0);
    ahead.clear();
    if (!blockers.empty()) {
      for (std::size_t j = 0; j < gridB; ++j) {
        startB[j] = surface_point(B, B.grid[j][0], B.grid[j][1]);
        for (const Obstruction& k : blockers) {
          const float dist = plane_ahead(*k.surface, startB[j]);
          if (dist > 0.0f) ahead.emplace_back(&k, dist);
        }
        firstAhead[j + 1] = ahead.size();
      }
    }

    float sum = 0.0f;
    for (const auto& pa : A.grid) {
      const float xa = pa[0], ya = pa[1];
      const float db0 = sr[0][0] * xa + sr[0][1] * ya + qr[0];
      const float db1 = sr[1][0] * xa + sr[1][1] * ya + qr[1];
      const float db3 = sr[2][0] * xa + sr[2][1] * ya + qr[2];  // height of a above B
      if (db3 <= 0.0f) continue;
      for (std::size_t j = 0; j < gridB; ++j) {
        const auto& pb = B.grid[j];
        const float xb = pb[0], yb = pb[1];
        const float da3 = se[2][0] * xb + se[2][1] * yb + qe[2];  // height of b above A
        if (da3 <= 0.0f) continue;
        const float dbx = db0 - xb, dby = db1 - yb;
        const float dax = se[0][0] * xb + se[0][1] * yb + qe[0] - xa;
        const float day = se[1][0] * xb + se[1][1] * yb + qe[1] - ya;
        const float r4 = (dbx * dbx + dby * dby + db3 * db3) * (dax * dax + day * day + da3 * da3);
        const float r = std::sqrt(std::sqrt(r4));
        const float h = std::fabs(db3 * da3);
        if (!blockers.empty()) {
          Vec3 dir;
          for (int m = 0; m < 3; ++m)
            dir[m] = (dbx * B.axes[0][m] + dby * B.axes[1][m] + db3 * B.axes[2][m]) / r;
          bool blocked = false;
          for (std::size_t q = firstAhead[j]; q < firstAhead[j + 1]; ++q) {
            const Obstruction& k = *ahead[q].first;
            // Only a surface whose back the sight line from b meets is tested.
            const float facing = dot(dir, k.surface->axes[2]);
            if (facing < kBand) continue;
            if (obstrc_from(k, startB[j], dir, ahead[q].second, facing, r) == 0) {
              blocked = true;
              break;
            }
          }
          if (blocked) continue;
        }
        const float c = A.gridPointArea * h * B.gridPointArea / r4;
        sum += c * weight;
      }
    }
    eom[iAB] = sum / (B.area * kPi);
    eom[iBA] = eom[iAB] * B.area / A.area;
  };

  // Pairs differ much in cost, so the threads take them from one counter.
  enginelib::WorkCrew crew(static_cast<unsigned>(std::min<std::size_t>(kFactorThreads, pairs.size())));
  std::vector<Scratch> scratch(static_cast<std::size_t>(crew.shares()));
  crew.runEach(pairs.size(), [&](std::size_t p, int share) {
    pairFactors(pairs[p], scratch[static_cast<std::size_t>(share)]);
  });
  return eom;
}

std::vector<float> facnrm(std::vector<float> eom, const std::vector<float>& areas,
                          const std::vector<int>& surfaceNumbers, int v, int* passes,
                          const std::function<std::string(int wall)>& wallOrigin) {
  const std::size_t n = areas.size();
  std::vector<float> sumg(n, 0.0f);
  std::vector<float> geom(n * n, 0.0f);
  float deviation = 0.0f;
  for (int pass = 1; pass <= kMaxNormalisationPasses; ++pass) {
    for (std::size_t r = 0; r < n; ++r) {
      float s = 0.0f;
      for (std::size_t c = 0; c < n; ++c) s += eom[r * n + c] * areas[c];
      sumg[r] = s;
      if (s <= 0.0f) {
        const int wall = (surfaceNumbers[r] + 1) / 2;
        std::string message = " ABORT  WALL" + fortio::formatI(wall, 3) + " AND OTHER WALLS THAT HAVE\n" +
                              "     A SIDE FACING VOLUME" + fortio::formatI(v, 3) + " MAY BE IMPROPERLY ORIENTED";
        if (wallOrigin) {
          const std::string origin = wallOrigin(wall);
          if (!origin.empty()) message += "\n" + origin;
        }
        enginelib::stop(message, kStopSeesNothing);
      }
    }
    deviation = 0.0f;
    for (std::size_t r = 0; r < n; ++r)
      for (std::size_t c = 0; c < n; ++c) {
        geom[r * n + c] = areas[r] * eom[c * n + r] / sumg[c];
        const float dev = std::fabs(areas[c] - sumg[c]) / areas[c];
        if (dev > deviation) deviation = dev;
      }
    for (std::size_t r = 0; r < n; ++r) {
      float s = 0.0f;
      for (std::size_t c = 0; c < n; ++c) {
        s += areas[c] * geom[r * n + c];
        eom[r * n + c] = geom[r * n + c];
      }
      sumg[r] = s;
    }
    if (!(deviation > kConvergenceLimit)) {
      if (passes) *passes = pass;
      return eom;
    }
  }
  enginelib::stop(" The geometric factors of volume " + std::to_string(v) + " do not converge: after " +
                      std::to_string(kMaxNormalisationPasses) + " passes the largest relative deviation is " +
                      fortio::formatE(deviation, 10, 3),
                  kStopNotConverged);
}

std::vector<std::string> factor_table(const std::vector<float>& matrix, int n) {
  std::vector<std::string> lines;
  const int blocks = (n - 1) / 19 + 1;
  for (int block = 0; block < blocks; ++block) {
    const int first = block * 19 + 1;
    const int last = std::min(first + 18, n);
    lines.emplace_back();
    lines.push_back(std::string(15, ' ') + " VIEW OR ANGLE OR GEOMETRIC FACTORS");
    std::string head(5, ' ');
    for (int c = first; c <= last; ++c) head += fortio::formatI(c, 6);
    lines.push_back(head);
    lines.emplace_back();
    for (int r = 1; r <= n; ++r) {
      std::string row = "  " + fortio::formatI(r, 3) + " ";
      for (int c = first; c <= last; ++c)
        row += fortio::formatF(matrix[static_cast<std::size_t>((r - 1) * n + (c - 1))], 6, 2);
      lines.push_back(row);
    }
  }
  return lines;
}

}  // namespace vez
