// Four single-precision lanes (the GCC/Clang vector extension). Every
// arithmetic operation on them is the same IEEE operation on each lane,
// rounded as the scalar one would be (the engines build without
// contraction), so a loop may run four independent sums side by side and
// give each the bits it had when summed alone. Comparisons give lane masks
// of all ones where they hold.
#pragma once

#include <cstdint>
#include <cstring>
#if defined(__SSE__)
#include <immintrin.h>
#endif

namespace enginelib {

using FloatLanes = float __attribute__((vector_size(16)));
using LaneMask = std::int32_t __attribute__((vector_size(16)));

inline constexpr int kLaneCount = 4;

inline FloatLanes load_lanes(const float* p) {
  FloatLanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store_lanes(float* p, FloatLanes v) { std::memcpy(p, &v, sizeof v); }

inline LaneMask load_mask(const std::int32_t* p) {
  LaneMask m;
  std::memcpy(&m, p, sizeof m);
  return m;
}

inline void store_mask(std::int32_t* p, LaneMask m) { std::memcpy(p, &m, sizeof m); }

inline FloatLanes lanes_of(float x) { return FloatLanes{x, x, x, x}; }

// |v| per lane: the sign bit cleared, as std::fabs does.
inline FloatLanes abs_lanes(FloatLanes v) {
  LaneMask bits;
  std::memcpy(&bits, &v, sizeof v);
  bits &= LaneMask{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Per lane: a where the mask is set, b elsewhere (bit for bit).
inline FloatLanes select_lanes(LaneMask mask, FloatLanes a, FloatLanes b) {
  LaneMask ia, ib;
  std::memcpy(&ia, &a, sizeof a);
  std::memcpy(&ib, &b, sizeof b);
  const LaneMask r = (ia & mask) | (ib & ~mask);
  FloatLanes out;
  std::memcpy(&out, &r, sizeof r);
  return out;
}

// Lanes 0 and 1 swapped, and lanes 2 and 3: each lane gets its pair's value.
inline FloatLanes swap_lane_pairs(FloatLanes v) { return __builtin_shufflevector(v, v, 1, 0, 3, 2); }

inline bool any_lane(LaneMask mask) { return (mask[0] | mask[1] | mask[2] | mask[3]) != 0; }

// The lanes' sign bits, lane 0 lowest: which lanes of a mask are set.
inline int set_lanes(LaneMask m) {
#if defined(__SSE__)
  return _mm_movemask_ps(reinterpret_cast<__m128>(m));
#else
  return (m[0] < 0 ? 1 : 0) | (m[1] < 0 ? 2 : 0) | (m[2] < 0 ? 4 : 0) | (m[3] < 0 ? 8 : 0);
#endif
}

}  // namespace enginelib
