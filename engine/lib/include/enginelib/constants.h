// Physical constants the engines share, each in the units it is computed in.
#pragma once

namespace enginelib {

// Stefan-Boltzmann constant in the engines' imperial units, BTU/(h ft2 R4):
// VAK's and VITO's long-wave exchange and the shading module.
inline constexpr float kStefanBoltzmannBtu = 1.714e-9f;
// Stefan-Boltzmann constant in SI units, W/(m2 K4): the window model.
inline constexpr float kStefanBoltzmannSi = 5.67e-8f;
// Degrees F to degrees Rankine in every outdoor long-wave term. The sky and
// surroundings emissions that VAK hands to the shading module and the
// module's own emissions use 460, so a surface's emission has to use it too:
// with 459.67 a surface at the temperature of its surroundings would lose
// 0.26 % more than it receives.
inline constexpr float kRankineOffset = 460.0f;

}  // namespace enginelib
