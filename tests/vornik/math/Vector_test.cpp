/*
 * Checks the static Vector helpers on Point values: products, sums, length, angle and rotation,
 * the in-place normalize and invert, and how a vector relates to its point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "vornik/math/Vector.h"

using platform::Point;
using vornik::math::Vector;

namespace {

TEST(Vector, Operations) {
    const Point a(1, 2), b(3, 4);
    EXPECT_EQ(Vector::dot(a, b), 11);
    EXPECT_EQ(Vector::cross(a, b), -5);  // 1 x 3 - 2 x 4, as the engine defines it
    EXPECT_TRUE(Vector::add(a, b).equals(Point(4, 6)));
    EXPECT_TRUE(Vector::sub(a, b).equals(Point(-2, -2)));
    EXPECT_TRUE(Vector::scalar_mult(a, 3).equals(Point(3, 6)));
    EXPECT_TRUE(Vector::scalar_divide(b, 2).equals(Point(1.5, 2)));
    EXPECT_EQ(Vector::get_squareLength(b), 25);
    EXPECT_EQ(Vector::get_length(b), 5);
    // The angle is measured from +x toward +y, so straight down the y axis gives pi / 2.
    EXPECT_DOUBLE_EQ(Vector::get_angle(Point(0, 1)), std::numbers::pi / 2);
    EXPECT_TRUE(Vector::get_unit(b).equals(Point(0.6, 0.8)));

    const Point one(1, 0);
    const Point turned = Vector::rotate(one, std::numbers::pi / 2);
    EXPECT_NEAR(turned.x, 0, 1e-15);
    EXPECT_DOUBLE_EQ(turned.y, 1);
    EXPECT_TRUE(one.equals(Point(1, 0)));  // the argument stays

    // normalize rescales to the given length: (3, 4) has length 5, so length 10 gives (6, 8).
    Point v(3, 4);
    Vector::normalize(v, 10);
    EXPECT_TRUE(v.equals(Point(6, 8)));
    // A zero vector stays (0, 0) instead of turning into NaN.
    Point zero;
    Vector::normalize(zero);
    EXPECT_TRUE(zero.equals(Point(0, 0)));
    Vector::invert(v);
    EXPECT_TRUE(v.equals(Point(-6, -8)));

    Point p = Vector::_new(1, 2);
    // toPoint hands back the same Point, so set_x writes through to p, while fromPoint yields an
    // independent copy.
    Point& same = Vector::toPoint(p);  // a vector is its point
    Vector::set_x(same, 7);
    EXPECT_EQ(Vector::get_x(p), 7);
    Point copy = Vector::fromPoint(p);
    copy.y = 9;
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(copy.x, 7);
}

}  // namespace
