#pragma once
// Two-component vectors. A vector is a platform::Point, so points and
// vectors pass for each other without a copy; these are its operations,
// each taking the vector first. Angles are in radians.

#include <cmath>

#include "platform/geom.h"

namespace vornik::math {

class Vector {
public:
    Vector() = delete;

    static platform::Point _new(double x = 0, double y = 0) { return {x, y}; }
    /// A copy of the point.
    static platform::Point fromPoint(const platform::Point& p) { return p; }
    /// The vector itself, as a point.
    static platform::Point& toPoint(platform::Point& v) { return v; }

    static double get_x(const platform::Point& v) { return v.x; }
    static double set_x(platform::Point& v, double value) { return v.x = value; }
    static double get_y(const platform::Point& v) { return v.y; }
    static double set_y(platform::Point& v, double value) { return v.y = value; }

    static double dot(const platform::Point& a, const platform::Point& b) { return a.x * b.x + a.y * b.y; }
    /// a.x * b.x - a.y * b.y (not the perpendicular product).
    static double cross(const platform::Point& a, const platform::Point& b) { return a.x * b.x - a.y * b.y; }
    /// Negates both components in place.
    static void invert(platform::Point& v) {
        v.x = -v.x;
        v.y = -v.y;
    }
    static platform::Point rotate(const platform::Point& v, double angle) {
        const double c = std::cos(angle), s = std::sin(angle);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }
    /// Scales v in place to length `size`; a zero vector stays (0, 0).
    static void normalize(platform::Point& v, double size = 1) {
        const double l = std::sqrt(v.x * v.x + v.y * v.y);
        if (l == 0) {
            v.x = v.y = 0;
            return;
        }
        v.x = v.x / l * size;
        v.y = size * (v.y / l);
    }
    static double get_squareLength(const platform::Point& v) { return v.x * v.x + v.y * v.y; }
    static double get_length(const platform::Point& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
    static double get_angle(const platform::Point& v) { return std::atan2(v.y, v.x); }
    /// v divided by its length (not guarded against a zero vector).
    static platform::Point get_unit(const platform::Point& v) {
        const double l = get_length(v);
        return {v.x / l, v.y / l};
    }
    static platform::Point add(const platform::Point& a, const platform::Point& b) { return {a.x + b.x, a.y + b.y}; }
    static platform::Point sub(const platform::Point& a, const platform::Point& b) { return {a.x - b.x, a.y - b.y}; }
    static platform::Point scalar_mult(const platform::Point& v, double s) { return {v.x * s, v.y * s}; }
    static platform::Point scalar_divide(const platform::Point& v, double s) { return {v.x / s, v.y / s}; }
};

}  // namespace vornik::math
