// Independent references for the illumination tests: enclosures with
// consistent factors, and the inter-reflections summed bounce by bounce in
// double precision.
#pragma once

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace vitotest {

// An enclosure of n sides whose factors close and are reciprocal by
// construction: a symmetric exchange-area matrix E (zero diagonal) gives the
// areas A(K) = sum_J E(J,K) and the factors G(J,K) = E(J,K) / A(K).
struct Enclosure {
  int n = 0;
  std::vector<double> area;     // per position
  std::vector<double> factors;  // G, n x n row by row
  std::vector<float> factorsFloat() const { return {factors.begin(), factors.end()}; }
  std::vector<float> areaFloat() const { return {area.begin(), area.end()}; }
};

inline Enclosure makeEnclosure(int n, int seed = 0) {
  Enclosure e;
  e.n = n;
  std::vector<double> ex(static_cast<std::size_t>(n * n), 0.0);
  for (int j = 0; j < n; ++j)
    for (int k = j + 1; k < n; ++k) {
      // Uneven but symmetric exchange areas, ft2.
      const double v = 0.5 + ((j + 1) * (k + 1) * 7 + (j + k + seed) * 3) % 11 + 0.1 * ((j + k) % 4);
      ex[static_cast<std::size_t>(j * n + k)] = v;
      ex[static_cast<std::size_t>(k * n + j)] = v;
    }
  e.area.assign(static_cast<std::size_t>(n), 0.0);
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j) e.area[static_cast<std::size_t>(k)] += ex[static_cast<std::size_t>(j * n + k)];
  e.factors.resize(ex.size());
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k)
      e.factors[static_cast<std::size_t>(j * n + k)] =
          ex[static_cast<std::size_t>(j * n + k)] / e.area[static_cast<std::size_t>(k)];
  return e;
}

// H(J,K): the share of the power that leaves side K diffusely which arrives
// at side J, directly or after any number of reflections, summing the
// bounces G, G rho G, G rho G rho G, ... until they no longer count.
inline std::vector<double> arrivalByBounces(int n, const std::vector<double>& g, const std::vector<double>& rho) {
  const std::size_t nn = static_cast<std::size_t>(n * n);
  std::vector<double> h(nn, 0.0), term(g), next(nn);
  for (int pass = 0; pass < 200000; ++pass) {
    double largest = 0.0;
    for (std::size_t i = 0; i < nn; ++i) {
      h[i] += term[i];
      largest = std::fmax(largest, std::fabs(term[i]));
    }
    if (largest < 1e-17) return h;
    // next = G diag(rho) term
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) {
        double s = 0.0;
        for (int l = 0; l < n; ++l)
          s += g[static_cast<std::size_t>(j * n + l)] * rho[static_cast<std::size_t>(l)] *
               term[static_cast<std::size_t>(l * n + k)];
        next[static_cast<std::size_t>(j * n + k)] = s;
      }
    term.swap(next);
  }
  throw std::runtime_error("the reflections do not die out");
}

// The tensor in double precision: T(J,K) = H(J,K) A(K) / A(J).
inline std::vector<double> referenceTensor(const Enclosure& e, const std::vector<double>& rho) {
  auto h = arrivalByBounces(e.n, e.factors, rho);
  for (int j = 0; j < e.n; ++j)
    for (int k = 0; k < e.n; ++k)
      h[static_cast<std::size_t>(j * e.n + k)] *= e.area[static_cast<std::size_t>(k)] / e.area[static_cast<std::size_t>(j)];
  return h;
}

// Gebhart factors in their textbook form: B(i,j) is the share of the power
// emitted (or first leaving) side i that side j finally absorbs or lets
// through, with F(i,j) = G(j,i) the view factor from i to j and eps = 1 - rho:
//   B(i,j) = F(i,j) eps(j) + sum_k F(i,k) rho(k) B(k,j),
// solved by Gauss-Seidel sweeps until no value changes by 1e-16.
inline std::vector<double> gebhartFactors(int n, const std::vector<double>& g, const std::vector<double>& rho) {
  auto F = [&](int i, int j) { return g[static_cast<std::size_t>(j * n + i)]; };
  std::vector<double> b(static_cast<std::size_t>(n * n), 0.0);
  for (int sweep = 0; sweep < 200000; ++sweep) {
    double change = 0.0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        double v = F(i, j) * (1.0 - rho[static_cast<std::size_t>(j)]);
        for (int k = 0; k < n; ++k) v += F(i, k) * rho[static_cast<std::size_t>(k)] * b[static_cast<std::size_t>(k * n + j)];
        change = std::fmax(change, std::fabs(v - b[static_cast<std::size_t>(i * n + j)]));
        b[static_cast<std::size_t>(i * n + j)] = v;
      }
    if (change < 1e-16) return b;
  }
  throw std::runtime_error("the Gebhart sweeps do not settle");
}

}  // namespace vitotest
