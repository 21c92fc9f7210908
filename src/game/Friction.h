#pragma once

#include <algorithm>
#include <cmath>

/// A velocity component slowed by friction: its magnitude less `friction`,
/// never past 0, its sign kept.
inline double applyFriction(double v, double friction) {
    const double magnitude = std::max(std::abs(v) - friction, 0.0);
    return v < 0 ? -magnitude : magnitude;
}
