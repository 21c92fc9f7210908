#pragma once
// The interval a shape covers along an axis, filled by Mask::project and
// compared by the separating-axis tests of the masks.

#include <string>

#include "vornik/Numbers.h"
#include "vornik/Reflect.h"

namespace vornik::math {

struct Projection : Reflectable {
    Projection() = default;
    Projection(double max, double min) : max(max), min(min) {}

    double max = 0;
    double min = 0;

    std::string classPath() const override { return "com.vornik.math.Projection"; }
    const MemberTable& members() const override {
        using M = Members<Projection>;
        static const MemberTable table({M::field("max", &Projection::max), M::field("min", &Projection::min)});
        return table;
    }

    /// Intervals that only touch at an end overlap.
    bool overlaps(const Projection& other) const { return !(min > other.max || other.min > max); }
    /// Not clamped: positive even for disjoint intervals.
    double getOverlap(const Projection& other) const { return max > other.max ? max - other.min : other.max - min; }
    /// "[ min, max ]" with the engine's number text.
    std::string toString() const { return "[ " + numberToString(min) + ", " + numberToString(max) + " ]"; }
};

}  // namespace vornik::math
