#pragma once
// The ease function type that tweens take.
//
// An ease function maps the linear progress of a tween (strictly between 0
// and 1) to the eased progress: 0 at 0 and 1 at 1, though some curves
// overshoot on the way. A std::function so that curves may carry state
// (a lambda capturing its parameters); an empty function means no easing.

#include <functional>

namespace vornik::utils {

using EaseFunction = std::function<double(double)>;

}  // namespace vornik::utils
