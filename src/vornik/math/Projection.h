#pragma once
// The interval a shape covers along an axis, filled by Mask::project and
// compared by the separating-axis tests of the masks.

#include <string>

#include "vornik/Numbers.h"

namespace vornik::math {

struct Projection {
    double max = 0;
    double min = 0;

    /// Intervals that only touch at an end overlap.
    bool overlaps(const Projection& other) const { return !(min > other.max || other.min > max); }
    /// Not clamped: positive even for disjoint intervals.
    double getOverlap(const Projection& other) const { return max > other.max ? max - other.min : other.max - min; }
    /// "[ min, max ]" with the engine's number text.
    std::string toString() const { return "[ " + numberToString(min) + ", " + numberToString(max) + " ]"; }
};

}  // namespace vornik::math
