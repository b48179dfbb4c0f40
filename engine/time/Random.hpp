#pragma once
#include <cstdint>
#include <random>

namespace engine {

// One seedable generator for the whole game: the same seed gives the same game on every machine
// (the mapping to ranges is our own, not the standard library's distributions).
class Random {
 public:
  explicit Random(uint32_t seed = 5489u) : gen_(seed) {}
  void seed(uint32_t s) { gen_.seed(s); }
  // A whole number in [lo, hi].
  int64_t range(int64_t lo, int64_t hi);
  // A whole number in [1, n].
  int64_t upTo(int64_t n) { return range(1, n); }
  // A fraction in [0, 1).
  double fraction();

 private:
  std::mt19937 gen_;
};

}  // namespace engine
