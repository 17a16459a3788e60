// The long-wave exchange between two surfaces, linearised: the radiative
// coefficient is emittance factor * sigma * cube_sum(T1, T2), since
// T1^4 - T2^4 = cube_sum(T1, T2) * (T1 - T2).
#pragma once

namespace enginelib {

// (T1^2 + T2^2)(T1 + T2) of two absolute temperatures.
inline float cube_sum(float t1K, float t2K) { return (t1K * t1K + t2K * t2K) * (t1K + t2K); }

}  // namespace enginelib
