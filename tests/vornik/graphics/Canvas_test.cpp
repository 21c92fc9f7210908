/*
 * Checks the buffered canvas: how it splits into buffers of at most 4000 pixels a side, that fill,
 * draw, render and shift act across the seam between two buffers, how fill and drawRect treat
 * alpha, how the colour and alpha setters clamp, that a scaled or tinted render shows every change
 * on the next frame, and how render scales and rotates. Probes read getPixel32 as 0xAARRGGBB, so a
 * fill with 0xFF0000 reads back 0xFFFF0000. solid and pattern come from the shared graphics
 * fixture.
 */
#include "vornik/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <functional>

#include "Fixtures.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Image.h"

using gfxtest::pattern;
using gfxtest::solid;
using platform::BitmapData;
using platform::Point;
using platform::Rectangle;
using vornik::graphics::Canvas;
using vornik::graphics::Image;

namespace {

class CanvasTest : public gfxtest::GraphicsTest {};

// Lists each buffer's width and height in buffer order, so a split can be compared as a whole.
std::vector<std::pair<int, int>> bufferSizes(const Canvas& c) {
    std::vector<std::pair<int, int>> sizes;
    for (const auto& b : c.buffers()) sizes.emplace_back(b->width(), b->height());
    return sizes;
}

TEST_F(CanvasTest, BuffersAreAtMost4000PixelsASide) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {352, 352, {{352, 352}}},
        {4001, 10, {{4000, 10}, {1, 10}}},
        {10, 4001, {{10, 4000}, {10, 1}}},
        {0, 10, {}},
        {10, -5, {}},
    };
    for (const Case& c : cases) {
        Canvas canvas(c.w, c.h);
        EXPECT_EQ(bufferSizes(canvas), c.sizes) << c.w << "x" << c.h;
        BitmapData target(4, 4, true, 0);
        // With no buffers, and for the others too, render into a small target must neither throw
        // nor crash.
        canvas.render(target, Point(), Point());  // draws nothing, never fails
    }

    // In hardware mode no buffers are made even for a small canvas.
    vornik::VNK::renderMode = vornik::RenderMode::HARDWARE;
    Canvas none(100, 100);
    EXPECT_TRUE(none.buffers().empty());
}

TEST_F(CanvasTest, OperationsReachEveryBufferTheyCover) {
    Canvas canvas(4001, 10);
    // Columns 3998 to 4000 straddle the seam: two lie in the first buffer, one in the second.
    canvas.fill(Rectangle(3998, 2, 3, 1), 0xFF0000);
    EXPECT_EQ(canvas.getPixel32(3997, 2), 0u);
    EXPECT_EQ(canvas.getPixel32(3999, 2), 0xFFFF0000u);
    EXPECT_EQ(canvas.getPixel32(4000, 2), 0xFFFF0000u);

    auto src = pattern(2, 1);
    canvas.draw(3999, 5, *src);
    EXPECT_EQ(canvas.getPixel32(3999, 5), src->getPixel32(0, 0));
    EXPECT_EQ(canvas.getPixel32(4000, 5), src->getPixel32(1, 0));

    BitmapData target(8, 4, true, 0);
    // The camera is subtracted, so target (3, 0) shows canvas (3999, 2) and target (4, 3) shows
    // canvas (4000, 5), the second pattern pixel.
    canvas.render(target, Point(), Point(3996, 2));
    EXPECT_EQ(target.getPixel32(3, 0), 0xFFFF0000u);
    EXPECT_EQ(target.getPixel32(4, 0), 0xFFFF0000u);
    EXPECT_EQ(target.getPixel32(4, 3), src->getPixel32(1, 0));
}

TEST_F(CanvasTest, FillWritesTheAlphaByte) {
    const std::pair<double, uint32_t> cases[] = {
        {0.5, 0x7F123456u}, {1, 0xFF123456u}, {2, 0xFF123456u}, {0, 0u}, {-1, 0u}};
    for (auto [alpha, pixel] : cases) {
        Canvas canvas(4, 4);
        canvas.fill(Rectangle(1, 1, 2, 2), 0x123456, alpha);
        EXPECT_EQ(canvas.getPixel32(2, 2), pixel) << alpha;
        EXPECT_EQ(canvas.getPixel32(0, 0), 0u);
    }
}

TEST_F(CanvasTest, DrawRectReplacesWhenOpaqueAndBlendsWhenTranslucent) {
    Canvas canvas(4, 2);
    canvas.fill(Rectangle(0, 0, 4, 2), 0x0000FF);
    canvas.drawRect(Rectangle(0, 0, 2, 2), 0xFF0000, 1);
    EXPECT_EQ(canvas.getPixel32(1, 1), 0xFFFF0000u);
    // Half-opaque red over blue keeps the alpha at 0xFF and leaves red and blue near 128 each.
    canvas.drawRect(Rectangle(2, 0, 2, 2), 0xFF0000, 0.5);
    const uint32_t mixed = canvas.getPixel32(3, 1);
    EXPECT_EQ(mixed >> 24, 0xFFu);
    EXPECT_NEAR(double((mixed >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(double(mixed & 0xFF), 128, 2);
}

TEST_F(CanvasTest, FillTextureRepeatsAndShiftDrawsOverTheOldPixels) {
    Canvas canvas(6, 2);
    auto tex = pattern(2, 2);
    canvas.fillTexture(Rectangle(0, 0, 6, 2), tex);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.getPixel32(x, 1), tex->getPixel32(x % 2, 1)) << x;

    Canvas shifted(4, 1);
    shifted.fill(Rectangle(0, 0, 1, 1), 0xFF0000);
    shifted.fill(Rectangle(3, 0, 1, 1), 0x00FF00);
    // The shift draws the canvas onto itself 2 to the right without clearing. Pixel 0 keeps its
    // red, pixel 2 gets the red from 0, and pixel 3 keeps its green because transparent pixel 1
    // lands on it.
    shifted.shift(2, 0);
    EXPECT_EQ(shifted.getPixel32(0, 0), 0xFFFF0000u);  // not cleared
    EXPECT_EQ(shifted.getPixel32(2, 0), 0xFFFF0000u);
    EXPECT_EQ(shifted.getPixel32(3, 0), 0xFF00FF00u);  // transparent pixels drawn over it
}

// Across the seam between buffers, every buffer receives the canvas as it was
// before the shift, whichever way it goes.
TEST_F(CanvasTest, ShiftAcrossTheBufferSeam) {
    const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        // 4002 pixels split into 4000 + 2, giving exactly two buffers with the seam between 3999
        // and 4000.
        Canvas c(vertical ? 1 : 4002, vertical ? 4002 : 1);
        ASSERT_EQ(c.buffers().size(), 2u);
        auto at = [&](int i) { return vertical ? Rectangle(0, i, 1, 1) : Rectangle(i, 0, 1, 1); };
        auto pixel = [&](int i) { return vertical ? c.getPixel32(0, i) : c.getPixel32(i, 0); };
        c.fill(at(3998), 0xFF0000);
        c.fill(at(3999), 0x0000FF);
        vertical ? c.shift(0, 1) : c.shift(1, 0);
        // Pixel 4000, in the second buffer, must get the blue that was at 3999 before the shift.
        // If the first buffer were shifted first and then read, 4000 would get red instead.
        EXPECT_EQ(pixel(3999), red);
        EXPECT_EQ(pixel(4000), blue);
        vertical ? c.shift(0, -2) : c.shift(-2, 0);
        // Shifting back by 2 brings 4000's blue across the seam into 3998 of the first buffer.
        EXPECT_EQ(pixel(3998), blue);
    }
}

TEST_F(CanvasTest, ColourAndAlphaSetters) {
    Canvas canvas(2, 2);
    // The setters return the value they kept: alpha clamped to 0..1, and the colour with its top
    // byte dropped.
    EXPECT_EQ(canvas.set_alpha(2), 1);
    EXPECT_EQ(canvas.set_alpha(-1), 0);
    EXPECT_EQ(canvas.set_color(int(0xAA00FF00u)), 0x00FF00);
}

/// Renders into a cleared target (at the given scale) and reads one pixel.
uint32_t renderedPixel(Canvas& canvas, BitmapData& target, int x, int y, double scale = 1) {
    // The target is cleared first, so the probe shows only this render; the scale is put back to 1
    // afterwards.
    target.fillRect(target.rect(), 0);
    canvas.scale = scale;
    canvas.render(target, Point(), Point());
    canvas.scale = 1;
    return target.getPixel32(x, y);
}

TEST_F(CanvasTest, ScaledOrTintedCanvasShowsEveryChangeOnTheNextFrame) {
    auto red = solid(2, 2, 0xFFFF0000);
    auto redImage = std::make_shared<Image>(red);
    const std::pair<const char*, std::function<void(Canvas&)>> changes[] = {
        {"fill", [](Canvas& c) { c.fill(Rectangle(0, 0, 2, 2), 0xFF0000); }},
        {"drawRect", [](Canvas& c) { c.drawRect(Rectangle(0, 0, 2, 2), 0xFF0000, 0.999); }},
        {"fillTexture", [&](Canvas& c) { c.fillTexture(Rectangle(0, 0, 2, 2), red); }},
        {"draw", [&](Canvas& c) { c.draw(0, 0, *red); }},
        {"drawGraphic", [&](Canvas& c) { c.drawGraphic(0, 0, *redImage); }},
        {"shift", [](Canvas& c) { c.shift(-2, 0); }},
    };
    for (const auto& [name, change] : changes) {
        for (bool tinted : {false, true}) {
            Canvas canvas(4, 2);
            // The left half stays transparent and the right half is red, so a shift of -2 moves
            // red to probe (0, 0).
            canvas.fill(Rectangle(2, 0, 2, 2), 0xFF0000);  // what shift brings in
            // 0xFFFFFE tints while leaving red nearly unchanged, so the tinted and scaled renders
            // expect the same near-pure red.
            if (tinted) canvas.set_color(0xFFFFFE);
            const double scale = tinted ? 1 : 2;
            BitmapData target(8, 4, true, 0);
            // The first render, before the change, sees the left half empty.
            EXPECT_EQ(renderedPixel(canvas, target, 0, 0, scale), 0u);
            change(canvas);
            // The render after the change must show red, so whatever copy the previous render used
            // cannot be reused unchanged.
            const uint32_t p = renderedPixel(canvas, target, 0, 0, scale);
            EXPECT_GE(p >> 24, 0xF0u) << name << (tinted ? " tinted" : " scaled");
            EXPECT_GE(p >> 16 & 0xFF, 0xF0u) << name << (tinted ? " tinted" : " scaled");
            EXPECT_EQ(p & 0xFFFF, 0u) << name << (tinted ? " tinted" : " scaled");
        }
    }
}

TEST_F(CanvasTest, RemovingTheTintRedrawsTheScaledCopy) {
    Canvas canvas(2, 2);
    canvas.fill(Rectangle(0, 0, 2, 2), 0xFFFFFF);
    canvas.scale = 2;
    BitmapData target(4, 4, true, 0);
    canvas.set_color(0x0000FF);
    // A white canvas tinted blue renders blue; setting white again restores white, and alpha 0.5
    // renders as 0x7F.
    EXPECT_EQ(renderedPixel(canvas, target, 1, 1), 0xFF0000FFu);
    canvas.set_color(0xFFFFFF);
    EXPECT_EQ(renderedPixel(canvas, target, 1, 1), 0xFFFFFFFFu);
    canvas.set_alpha(0.5);
    EXPECT_EQ(renderedPixel(canvas, target, 1, 1) >> 24, 0x7Fu);
}

TEST_F(CanvasTest, ScaledRenderDoublesTheSize) {
    Canvas canvas(4, 2);
    canvas.fill(Rectangle(0, 0, 2, 2), 0xFF0000);
    canvas.fill(Rectangle(2, 0, 2, 2), 0x00FF00);
    canvas.scale = 2;
    canvas.set_x(1);
    BitmapData target(12, 6, true, 0);
    canvas.render(target, Point(), Point());
    EXPECT_EQ(target.getPixel32(2, 1), 0xFFFF0000u);
    EXPECT_EQ(target.getPixel32(7, 2), 0xFF00FF00u);
    EXPECT_EQ(target.getPixel32(0, 0), 0u);
    EXPECT_EQ(target.getPixel32(10, 0), 0u);
    // At scale 2 the 4 × 2 canvas covers 8 × 4 target pixels, so row 4 lies below it and column 10
    // lies past it.
    EXPECT_EQ(target.getPixel32(2, 4), 0u);
}

TEST_F(CanvasTest, RotatedCanvasTurnsAboutItsTopLeftCorner) {
    Canvas canvas(4, 2);
    auto src = pattern(4, 2);
    canvas.draw(0, 0, *src);
    canvas.angle = 90;
    BitmapData target(20, 20, true, 0);
    // Source (0, 0) lands at (10, 9) and source (3, 1) at (11, 6), so the rotated picture lies
    // above and to the right of the render point.
    canvas.render(target, Point(10, 10), Point());
    // Counter-clockwise on screen about (10, 10): source (x, y) lands at (10 + y, 9 - x).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(target.getPixel32(10 + y, 9 - x), src->getPixel32(x, y)) << x << "," << y;
}

}  // namespace
