/*
 * Computes easing curves; the exponential ones pin the end their formula would miss by 2^-10,
 * about 0.001: inExpo at 0, outExpo at 1.
 */
#include "engine/time/Easing.hpp"

#include <cmath>

namespace engine::easing {

double linear(double t) { return t; }

double inExpo(double t) { return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0)); }

double outExpo(double t) { return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t); }

Easing byName(std::string_view name) {
  if (name == "inExpo") return inExpo;
  if (name == "outExpo") return outExpo;
  return linear;
}

}  // namespace engine::easing
