#pragma once
#include <cstdint>

namespace engine {

// The game runs on a fixed logic rate: every tick advances the virtual clock by exactly
// 1000/30 ms, whatever the wall clock did. Score, clock and trajectory preview count ticks.
inline constexpr int kTicksPerSecond = 30;
inline constexpr double kTickMs = 1000.0 / kTicksPerSecond;

// Virtual time of tick number n, computed from the count so it never drifts.
inline double tickTimeMs(int64_t tick) { return static_cast<double>(tick) * 1000.0 / kTicksPerSecond; }

// Tolerance when comparing a due time with the clock (the clock is a multiple of 1000/30).
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine
