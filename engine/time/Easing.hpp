#pragma once
#include <functional>
#include <string_view>

namespace engine {

// An easing maps the fraction of time elapsed (0..1) to the fraction of the change covered.
using Easing = std::function<double(double)>;

namespace easing {
double linear(double t);
double inExpo(double t);
double outExpo(double t);
// Looks an easing up by name ("linear", "inExpo", "outExpo"); unknown names give linear.
Easing byName(std::string_view name);
}  // namespace easing

}  // namespace engine
