/*
 * Joins two generator outputs into a 53-bit fraction below 1, then scales it by the span: range(1,
 * 6) multiplies by 6.
 */
#include "engine/time/Random.hpp"

namespace engine {

double Random::fraction() {
  const uint64_t hi = gen_() >> 5, lo = gen_() >> 6;  // 27 + 26 bits
  return (static_cast<double>(hi) * 67108864.0 + static_cast<double>(lo)) / 9007199254740992.0;
}

int64_t Random::range(int64_t lo, int64_t hi) {
  if (hi <= lo) return lo;
  const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
  return lo + static_cast<int64_t>(fraction() * static_cast<double>(span));
}

}  // namespace engine
