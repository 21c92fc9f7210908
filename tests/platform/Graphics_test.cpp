#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using namespace platform;

namespace {

uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

// Draws g into a fresh transparent bitmap.
std::unique_ptr<BitmapData> paint(const Graphics& g, int w = 32, int h = 32, const Matrix& m = Matrix(),
                                  const ColorTransform* ct = nullptr) {
    auto bmp = std::make_unique<BitmapData>(w, h, true, 0);
    g.render(*bmp, m, ct, BlendMode::NORMAL, nullptr);
    return bmp;
}

double alphaSum(const std::unique_ptr<BitmapData>& p) {
    const BitmapData& b = *p;
    double s = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) s += alphaOf(b.getPixel32(x, y)) / 255.0;
    return s;
}

}  // namespace

TEST(Graphics, FilledCircleIsSolidInsideClearOutsideAndSmoothAtTheEdge) {
    Graphics g;
    g.beginFill(0xFF0000);
    g.drawCircle(16, 16, 10);
    g.endFill();
    auto b = paint(g);

    EXPECT_EQ(b->getPixel32(16, 16), 0xFFFF0000u);
    EXPECT_EQ(b->getPixel32(8, 16), 0xFFFF0000u);
    EXPECT_EQ(b->getPixel32(27, 16), 0u);
    EXPECT_EQ(b->getPixel32(16, 4), 0u);
    EXPECT_EQ(b->getPixel32(0, 0), 0u);
    // The area is the circle's, within a percent; edge pixels are partly covered.
    EXPECT_NEAR(alphaSum(b), std::numbers::pi * 100, std::numbers::pi);
    uint32_t edge = alphaOf(b->getPixel32(23, 23));  // centre 7.5 px off on both axes: on the rim
    EXPECT_GT(edge, 0u);
    EXPECT_LT(edge, 255u);
    // Symmetric about the centre.
    EXPECT_EQ(b->getPixel32(9, 12), b->getPixel32(22, 19));
}

TEST(Graphics, StrokedPolygonDrawsTheOutlineOnly) {
    Graphics g;
    g.lineStyle(2, 0x0000FF);
    g.moveTo(4, 4);
    g.lineTo(28, 4);
    g.lineTo(28, 28);
    g.lineTo(4, 4);
    auto b = paint(g);

    EXPECT_EQ(b->getPixel32(16, 4), 0xFF0000FFu);  // on the top edge (2 px wide: rows 3 and 4)
    EXPECT_EQ(b->getPixel32(16, 3), 0xFF0000FFu);
    EXPECT_EQ(b->getPixel32(28, 16), 0xFF0000FFu);
    EXPECT_EQ(b->getPixel32(22, 10), 0u);  // inside the triangle
    EXPECT_EQ(b->getPixel32(16, 1), 0u);
    EXPECT_EQ(alphaOf(b->getPixel32(16, 16)), 255u);  // on the diagonal (16.5, 16.5)
    // A path that comes back to its start is joined there, not capped: the
    // round cap would reach (2, 3); a join of these edges does not.
    EXPECT_EQ(alphaOf(b->getPixel32(2, 5)), 0u);
}

TEST(Graphics, TranslucentStrokesBlendOncePerPixelWhereTheyCross) {
    Graphics g;
    g.lineStyle(4, 0x00FF00, 0.5);
    g.moveTo(0, 16);
    g.lineTo(32, 16);
    g.moveTo(16, 0);
    g.lineTo(16, 32);
    auto b = paint(g);
    EXPECT_EQ(b->getPixel32(16, 16), b->getPixel32(4, 16));
    EXPECT_NEAR(int(alphaOf(b->getPixel32(16, 16))), 128, 1);
    // A second line style is a new run: it blends over the first.
    g.lineStyle(4, 0x00FF00, 0.5);
    g.moveTo(0, 16);
    g.lineTo(32, 16);
    auto twice = paint(g);
    EXPECT_GT(alphaOf(twice->getPixel32(4, 16)), 180u);
}

TEST(Graphics, RoundedRectangleCutsItsCorners) {
    Graphics g;
    g.beginFill(0xFFFFFF);
    g.drawRoundRect(2, 2, 28, 20, 12);  // corner radius 6
    g.endFill();
    auto b = paint(g);
    EXPECT_EQ(alphaOf(b->getPixel32(2, 2)), 0u);  // the very corner is cut
    EXPECT_EQ(alphaOf(b->getPixel32(29, 21)), 0u);
    EXPECT_EQ(b->getPixel32(16, 2), 0xFFFFFFFFu);  // straight edges stay
    EXPECT_EQ(b->getPixel32(2, 12), 0xFFFFFFFFu);
    EXPECT_EQ(b->getPixel32(4, 4), 0xFFFFFFFFu);  // inside the corner arc
    EXPECT_EQ(alphaOf(b->getPixel32(16, 22)), 0u);
    // Area: the rectangle less four corners of (4 - pi) r^2 / 4.
    EXPECT_NEAR(alphaSum(b), 28 * 20 - (4 - std::numbers::pi) * 36, 2);

    Graphics e;  // ellipse height defaults to the width; 0 gives a plain rectangle
    e.beginFill(0xFFFFFF);
    e.drawRoundRect(0, 0, 10, 10, 0);
    EXPECT_NEAR(alphaSum(paint(e)), 100, 0.01);
}

TEST(Graphics, BitmapFillRepeatsOrExtendsThePatternThroughItsMatrix) {
    auto pattern = std::make_shared<BitmapData>(2, 2, true, 0);
    pattern->setPixel32(0, 0, 0xFFFF0000);
    pattern->setPixel32(1, 0, 0xFF00FF00);
    pattern->setPixel32(0, 1, 0xFF0000FF);
    pattern->setPixel32(1, 1, 0xFFFFFFFF);
    Matrix scale4(4, 0, 0, 4, 0, 0);

    struct Case {
        bool repeat;
        int x, y;
        uint32_t expected;
    } cases[] = {
        {true, 1, 1, 0xFFFF0000},   {true, 5, 1, 0xFF00FF00},    {true, 1, 5, 0xFF0000FF},   {true, 9, 1, 0xFFFF0000},
        {true, 13, 13, 0xFFFFFFFF}, {false, 13, 13, 0xFFFFFFFF}, {false, 13, 1, 0xFF00FF00}, {false, 1, 14, 0xFF0000FF},
    };
    for (const Case& c : cases) {
        Graphics g;
        g.beginBitmapFill(pattern, &scale4, c.repeat, false);
        g.drawRect(0, 0, 16, 16);
        g.endFill();
        EXPECT_EQ(paint(g)->getPixel32(c.x, c.y), c.expected) << "repeat " << c.repeat << " at " << c.x << "," << c.y;
    }
}

TEST(Graphics, FillsUseTheEvenOddRule) {
    Graphics g;
    g.beginFill(0x000000);
    g.drawRect(0, 0, 30, 30);
    g.drawRect(10, 10, 10, 10);  // the same fill: a hole
    g.endFill();
    auto b = paint(g);
    EXPECT_EQ(b->getPixel32(5, 5), 0xFF000000u);
    EXPECT_EQ(b->getPixel32(15, 15), 0u);
    EXPECT_FALSE(g.hitTest(15, 15));
    EXPECT_TRUE(g.hitTest(5, 5));
    EXPECT_FALSE(g.hitTest(31, 5));
}

TEST(Graphics, HairlineStaysOnePixelWideUnderScaleAndLineStyleNoneEndsStrokes) {
    Graphics g;
    g.lineStyle(0, 0xFFFFFF);
    g.moveTo(0, 2.625);
    g.lineTo(8, 2.625);
    g.lineStyleNone();
    g.lineTo(8, 8);                                       // not stroked
    auto b = paint(g, 32, 32, Matrix(4, 0, 0, 4, 0, 0));  // the line lies at y = 10
    EXPECT_EQ(b->getPixel32(16, 10), 0xFFFFFFFFu);
    EXPECT_EQ(alphaOf(b->getPixel32(16, 9)), 0u);
    EXPECT_EQ(alphaOf(b->getPixel32(16, 11)), 0u);
    EXPECT_EQ(alphaOf(b->getPixel32(32 - 1, 20)), 0u);

    // A normal thickness scales with the drawing.
    Graphics t;
    t.lineStyle(1, 0xFFFFFF, 1, false, LineScaleMode::NORMAL, CapsStyle::NONE);
    t.moveTo(0, 4);
    t.lineTo(8, 4);
    auto s = paint(t, 32, 32, Matrix(4, 0, 0, 4, 0, 0));  // 4 px wide around y = 16
    EXPECT_EQ(s->getPixel32(16, 14), 0xFFFFFFFFu);
    EXPECT_EQ(s->getPixel32(16, 17), 0xFFFFFFFFu);
    EXPECT_EQ(alphaOf(s->getPixel32(16, 13)), 0u);
}

TEST(Graphics, FillAlphaAndColourTransformReachThePixels) {
    Graphics g;
    g.beginFill(0x808080, 0.5);
    g.drawRect(0, 0, 4, 4);
    ColorTransform ct(1, 0, 1, 1, 0, 0, 0, 0);  // drop green
    auto b = paint(g, 8, 8, Matrix(), &ct);
    EXPECT_EQ(b->getPixel32(1, 1), 0x80800080u);
}

TEST(Graphics, BoundsCoverFillsStrokesAndCurves) {
    Graphics g;
    g.beginFill(0);
    g.drawCircle(10, 20, 5);
    EXPECT_NEAR(g.bounds().x, 5, 1e-9);
    EXPECT_NEAR(g.bounds().y, 15, 1e-9);
    EXPECT_NEAR(g.bounds().width, 10, 1e-9);
    EXPECT_NEAR(g.bounds().height, 10, 1e-9);

    Graphics s;
    s.lineStyle(4, 0);
    s.moveTo(0, 0);
    s.curveTo(10, 20, 20, 0);  // peaks at y = 10
    Rectangle r = s.bounds();
    EXPECT_DOUBLE_EQ(r.x, -2);
    EXPECT_DOUBLE_EQ(r.width, 24);
    EXPECT_DOUBLE_EQ(r.bottom(), 12);

    s.clear();
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(s.bounds().isEmpty());
    Graphics none;
    none.moveTo(5, 5);
    none.lineTo(10, 10);  // no fill, no line: nothing is drawn
    EXPECT_TRUE(none.bounds().isEmpty());
}

TEST(Graphics, BadInputDrawsNothingAndNeverCrashes) {
    Graphics g;
    g.beginFill(0xFF0000);
    g.moveTo(NAN, 0);
    g.lineTo(INFINITY, 4);
    g.drawCircle(4, 4, NAN);
    g.drawRect(-1e12, -1e12, 2e12, 2e12);  // huge, covers everything
    g.curveTo(0, 0, 0, 0);
    g.endFill();
    g.beginBitmapFill(nullptr);
    g.drawRect(0, 0, 4, 4);
    auto b = paint(g, 8, 8);
    EXPECT_EQ(b->getPixel32(4, 4), 0xFFFF0000u);

    auto gone = std::make_shared<BitmapData>(2, 2);
    Graphics d;
    d.beginBitmapFill(gone);
    d.drawRect(0, 0, 4, 4);
    gone->dispose();
    EXPECT_EQ(paint(d, 8, 8)->getPixel32(1, 1), 0u);

    // A polyline longer than one outline holds.
    Graphics longLine;
    longLine.lineStyle(1, 0xFFFFFF);
    longLine.moveTo(0, 0);
    for (int i = 0; i < 50000; ++i) longLine.lineTo(i % 2 ? 31 : 0, (i % 64) / 2.0);
    longLine.beginFill(0xFFFFFF);
    for (int i = 0; i <= 40000; ++i) {
        double a = i * 2 * std::numbers::pi / 40000;
        longLine.lineTo(16 + 8 * std::cos(a), 16 + 8 * std::sin(a));
    }
    auto l = paint(longLine);
    EXPECT_EQ(alphaOf(l->getPixel32(16, 16)), 255u);
}
