/*
 * Pins the 2D geometry types to hand-worked numbers. Matrix operations compose so each new one
 * applies after those already set, concat applies its argument second, and inversion round-trips.
 * A singular matrix inverts to finite values. Rectangles treat zero or negative sizes as empty and
 * containment as half-open, and point helpers and colour transforms (which truncate and clamp each
 * channel) are checked the same way. Points are compared through expectPoint with a small
 * tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/geom.h"

using namespace platform;

namespace {
constexpr double kPi = 3.14159265358979323846;

// A tolerance is needed because rotating by kPi / 2 leaves cosines near 6e-17 instead of exactly
// 0, so exact comparison would fail.
void expectPoint(const Point& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}
}  // namespace

TEST(Matrix, OperationsApplyAfterWhatIsSetSoFar) {
    Matrix m;
    m.translate(10, 0);
    m.scale(2, 3);      // scales the translation too
    m.rotate(kPi / 2);  // then a quarter turn: (x, y) -> (-y, x)
    // Trace: (1, 1) translates to (11, 1), scales to (22, 3) and rotates to (-3, 22).
    // deltaTransformPoint skips the translation, so (1, 1) scales to (2, 3) and rotates to (-3,
    // 2).
    expectPoint(m.transformPoint({1, 1}), -3, 22);
    expectPoint(m.deltaTransformPoint({1, 1}), -3, 2);

    Matrix rs;
    rs.rotate(kPi / 2);
    rs.scale(2, 1);  // scale after the rotation acts on the screen x axis
    // (0, 1) rotates to (-1, 0), then the x scale of 2 gives (-2, 0).
    expectPoint(rs.transformPoint({0, 1}), -2, 0);
}

TEST(Matrix, ConcatAppliesTheArgumentSecond) {
    Matrix first(2, 0, 0, 2, 0, 0), second(1, 0, 0, 1, 5, 7);
    Matrix m = first;
    m.concat(second);
    // first doubles (1, 1) to (2, 2), then second adds (5, 7), giving (7, 9). In the other order
    // (6, 8) doubles to (12, 16).
    expectPoint(m.transformPoint({1, 1}), 7, 9);
    Matrix n = second;
    n.concat(first);
    expectPoint(n.transformPoint({1, 1}), 12, 16);
}

TEST(Matrix, InvertUndoesAndSingularStaysFinite) {
    Matrix m;
    m.createBox(2, 3, 0.7, 11, -5);
    Matrix inv = m;
    inv.invert();
    expectPoint(inv.transformPoint(m.transformPoint({3.5, -8})), 3.5, -8);

    // The determinant is 1 * 4 - 2 * 2 = 0. The checks below require every field to stay finite, a
    // and d to be zero and the translation to come out negated.
    Matrix s(1, 2, 2, 4, 3, 4);  // determinant 0
    s.invert();
    for (double v : {s.a, s.b, s.c, s.d, s.tx, s.ty}) EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(s.a, 0);
    EXPECT_EQ(s.d, 0);
    EXPECT_EQ(s.tx, -3);
    EXPECT_EQ(s.ty, -4);
}

TEST(Matrix, CreateBoxIsRotateScaleTranslate) {
    Matrix box;
    box.createBox(2, 3, 0.4, 5, 6);
    Matrix m;
    m.rotate(0.4);
    m.scale(2, 3);
    m.translate(5, 6);
    for (auto [p, q] :
         {std::pair{box.a, m.a}, {box.b, m.b}, {box.c, m.c}, {box.d, m.d}, {box.tx, m.tx}, {box.ty, m.ty}})
        EXPECT_NEAR(p, q, 1e-12);
}

TEST(Rectangle, IntersectionTable) {
    struct Case {
        Rectangle a, b;
        Rectangle expected;
        bool intersects;
    };
    // In the first case the spans 0 to 10 and 5 to 15 overlap from 5 to 10 on each axis, giving
    // (5, 5, 5, 5). Every case without overlap expects the all-zero rectangle, and intersects is
    // checked in both argument orders.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, true},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {0, 0, 0, 0}, false},  // edges touch only
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}, false},
        {{0, 0, 10, 10}, {3, 3, 0, 5}, {0, 0, 0, 0}, false},   // empty argument
        {{0, 0, -4, 10}, {-2, 0, 5, 5}, {0, 0, 0, 0}, false},  // negative size is empty
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.a.intersection(c.b).equals(c.expected))
            << c.b.x << "," << c.b.y << " " << c.b.width << "x" << c.b.height;
        EXPECT_EQ(c.a.intersects(c.b), c.intersects);
        EXPECT_EQ(c.b.intersects(c.a), c.intersects);
    }
}

TEST(Rectangle, ContainsIsHalfOpenAndUnionSkipsEmpty) {
    Rectangle r(1, 2, 3, 4);
    EXPECT_TRUE(r.contains(1, 2));
    EXPECT_TRUE(r.contains(3.999, 5.999));
    // The right and bottom edges are 1 + 3 = 4 and 2 + 4 = 6. Points on them count as outside, so
    // x = 4 and y = 6 both fail.
    EXPECT_FALSE(r.contains(4, 3));
    EXPECT_FALSE(r.contains(2, 6));
    EXPECT_TRUE(r.containsRect({1, 2, 3, 4}));
    EXPECT_FALSE(r.containsRect({1, 2, 3.5, 4}));

    EXPECT_TRUE(r.unionWith({}).equals(r));
    EXPECT_TRUE(Rectangle().unionWith(r).equals(r));
    // The x spans 1 to 4 and 10 to 11 join into 1 to 11, and the y spans 2 to 6 and 0 to 1 join
    // into 0 to 6.
    EXPECT_TRUE(r.unionWith({10, 0, 1, 1}).equals({1, 0, 10, 6}));

    Rectangle g = r;
    // inflate(1, 2) moves each edge outward: x becomes 1 - 1 = 0, width 3 + 2 = 5, y 2 - 2 = 0 and
    // height 4 + 4 = 8.
    g.inflate(1, 2);
    EXPECT_TRUE(g.equals({0, 0, 5, 8}));
}

TEST(Point, NormalizeLengthAndInterpolate) {
    Point p(3, 4);
    EXPECT_DOUBLE_EQ(p.length(), 5);
    p.normalize(10);
    expectPoint(p, 6, 8);
    Point z;
    // A zero vector has no direction; normalising it must leave it at (0, 0) instead of dividing
    // by its zero length.
    z.normalize(5);
    expectPoint(z, 0, 0);
    // The ratio weights the first point, so 0.25 * 10 + 0.75 * 0 = 2.5.
    expectPoint(Point::interpolate({10, 10}, {0, 0}, 0.25), 2.5, 2.5);
    expectPoint(Point::polar(2, kPi / 2), 0, 2);
    EXPECT_DOUBLE_EQ(Point::distance({1, 1}, {4, 5}), 5);
}

TEST(ColorTransform, ApplyTruncatesAndClamps) {
    ColorTransform half(1, 1, 1, 0.5);
    // 255 * 0.5 = 127.5, which truncates to 127.
    EXPECT_EQ(half.apply(0xFF102030) >> 24, 127u);
    ColorTransform t(2, 0.5, 1, 1, 10, -300, 0, 0);
    // Red is 128 * 2 + 10 = 266 and clamps to 255. Green is 128 * 0.5 - 300 = -236 and clamps to
    // 0. Blue 128 and alpha 255 pass unchanged.
    EXPECT_EQ(t.apply(0xFF808080), 0xFFFF0080u);  // red clamps high, green clamps low
    EXPECT_TRUE(ColorTransform().isIdentity());
    EXPECT_FALSE(t.isIdentity());
}

TEST(ColorTransform, ColorAndConcat) {
    ColorTransform c;
    c.set_color(0x123456);
    EXPECT_EQ(c.get_color(), 0x123456u);
    // Setting the colour replaces red, green and blue whatever the input, while alpha 0x80 passes
    // through.
    EXPECT_EQ(c.apply(0x80FFFFFF), 0x80123456u);

    // concat: the argument applies after this transform.
    ColorTransform first(0.5, 1, 1, 1, 0, 0, 0, 0), second(1, 1, 1, 1, 100, 0, 0, 0);
    ColorTransform m = first;
    m.concat(second);
    EXPECT_EQ((m.apply(0xFFC80000) >> 16) & 0xFF, 200u);  // 200 * 0.5 + 100
    ColorTransform n = second;
    n.concat(first);
    EXPECT_EQ((n.apply(0xFFC80000) >> 16) & 0xFF, 150u);  // (200 + 100) * 0.5
}
