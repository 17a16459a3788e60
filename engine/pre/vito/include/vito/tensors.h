// The illumination tensors of one volume.
//
// For a volume of N sides (positions 1..N of its surface list) the geometric
// factors G(J,K) are the fraction of the diffuse radiation leaving side K
// that arrives at side J. With rho the sides' reflectances in one band, the
// tensor T(J,K) is the irradiance arriving at side J, directly and after any
// number of diffuse reflections, per unit irradiance leaving side K:
//
//   S = (I - diag(rho) G)^-1,  T(J,K) = sum_L G(J,L) AR(K) S(L,K) / AR(J).
//
// All matrices are N x N, row by row (element (J,K) at (J-1) N + K - 1), in
// single precision, with the inversion and the sums in a fixed order so the
// result does not depend on the optimiser.
#pragma once

#include <string>

#include <span>
#include <vector>

namespace vito {

inline constexpr int kMaxVolumeSides = 27;

// Gauss-Jordan inversion without pivoting of the n x n matrix `si` into `s`,
// on an augmented n x 2n matrix: per pivot p the row is divided by its pivot
// in the columns right of p and subtracted from the rows below; then upward
// from p = 2 the rows above are cleared. Only columns right of the pivot are
// updated. A zero pivot gives infinities or not-a-numbers (no trap).
void invert_without_pivoting(int n, std::span<const float> si, std::span<float> s);

// The tensor of one band: g the factors, rho the reflectance of each
// position, area the area of each position (ft2).
std::vector<float> illumination_tensor(int n, std::span<const float> g, std::span<const float> rho,
                                       std::span<const float> area);

// The check sum of column k (from 1): the share of what leaves side k that
// the sides absorb or transmit in the end,
//   sum_J (((a(J) + t(J)) T(J,k)) AR(J)) / AR(k), accumulated from 0.
float unitarity_sum(int n, std::span<const float> tensor, std::span<const float> absorptance,
                    std::span<const float> transmittance, std::span<const float> area, int k);

// True when sum - 1 (in single precision) lies strictly inside +-1e-6; a sum
// that is not a number fails.
bool unitarity_passes(float sum);

// The volume's sides as the tensors need them, per position 1..N (index 0).
struct VolumeSides {
  std::vector<float> area;           // AR
  std::vector<float> av, tv;         // visible absorptance and transmittance
  std::vector<float> air, tir;       // long-wave absorptance and transmittance
};

struct VolumeTensors {
  std::vector<float> visible;   // VLUM, N x N
  std::vector<float> infrared;  // RLUM, N x N
};

// Both tensors of a volume from its factors (N x N) and sides.
VolumeTensors volume_tensors(int n, std::span<const float> g, const VolumeSides& sides);

// 0 when every column's visible and infrared sums pass, else the stop code
// of the first failure, columns in turn and per column visible first: 303
// visible, 304 infrared.
int unitarity_check(int n, const VolumeTensors& t, const VolumeSides& sides);

// The listing lines of one matrix: blocks of at most 19 columns (1-19,
// 20-38, ...), each a heading "5X,19I6" of the column numbers and one line
// "2X,I3,1X,19F6.2" per row.
std::vector<std::string> matrix_listing(int n, std::span<const float> m);

// The listing of a volume (the factors and both tensors, with their
// headings), as written before its check.
std::vector<std::string> volume_listing(int n, std::span<const float> g, const VolumeTensors& t);

// The messages of the check.
std::string unitarity_failure_message(int volume);  // two empty lines and the failure line
std::vector<std::string> unitarity_success_lines();

}  // namespace vito
