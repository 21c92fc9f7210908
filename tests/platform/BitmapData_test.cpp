/*
 * Tests BitmapData, an ARGB pixel surface, and the blending helpers it uses: construction and
 * opacity rules, clipped copies with merging and alpha bitmaps, matrix draws with nearest and
 * bilinear sampling, blend modes, coverage compositing, disposal, and bookkeeping such as known
 * opacity, deferred whole fills and pixels allocated on first use. Colours are checked either
 * exactly or with near, which allows a small difference per channel. Many checks use numbered
 * bitmaps whose pixels all differ, so a misplaced pixel shows. Large draws are compared with an
 * independent inverse mapping of pixel centres, and one composite is compared with a stored golden
 * image.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <utility>

#include "platform/BitmapData.h"
#include "platform/Blit.h"
#include "platform/bitmap/Pixels.h"
#include "support/Golden.h"

using namespace platform;

namespace {

constexpr double kPi = 3.14159265358979323846;

::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance) {
    // Compares all four 8-bit channels, alpha included, failing on the first one that differs by
    // more than tolerance and reporting both whole values in hex.
    for (int sh = 0; sh < 32; sh += 8) {
        int d = int((actual >> sh) & 0xFF) - int((expected >> sh) & 0xFF);
        if (d > tolerance || d < -tolerance) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "0x%08X, expected 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

// A bitmap whose every pixel is distinct, so permutations are visible.
std::shared_ptr<BitmapData> numbered(int w, int h) {
    auto b = std::make_shared<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->setPixel32(x, y, 0xFF000000u | uint32_t(y * 256 + x + 1));
    return b;
}

BitmapData single(uint32_t argb, bool transparent = true) { return BitmapData(1, 1, transparent, argb); }

}  // namespace

// A transparent bitmap stores colours as given, alpha 0 included, while an opaque one forces alpha
// to 0xFF on construction, setPixel32 and fillRect. setPixel writes only the colour and keeps the
// stored alpha.
TEST(BitmapData, ConstructionFillAndOpacity) {
    BitmapData t(4, 3, true, 0x00333333);
    EXPECT_EQ(t.getPixel32(0, 0), 0x00333333u);
    t.fillRect({1, 1, 2, 1}, 0x333333);  // stored exactly, alpha 0 kept
    EXPECT_EQ(t.getPixel32(1, 1), 0x00333333u);

    BitmapData o(2, 2, false, 0x00123456);
    EXPECT_EQ(o.getPixel32(0, 0), 0xFF123456u);
    o.setPixel32(1, 1, 0x10ABCDEF);
    EXPECT_EQ(o.getPixel32(1, 1), 0xFFABCDEFu);
    o.fillRect({0, 0, 1, 1}, 0x00000000);
    EXPECT_EQ(o.getPixel32(0, 0), 0xFF000000u);

    BitmapData p(2, 2, true, 0x80FF0000);
    p.setPixel(0, 0, 0x00FF00);  // keeps alpha
    EXPECT_EQ(p.getPixel32(0, 0), 0x8000FF00u);
    EXPECT_EQ(p.getPixel(0, 0), 0x00FF00u);

    // Zero or negative sizes throw, and so does 100000 by 100000, which would need 40 GB of
    // pixels.
    for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-3, 4}, {100000, 100000}})
        EXPECT_THROW(BitmapData(w, h), std::invalid_argument) << w << "x" << h;
}

// Reads outside the bitmap return 0, and writes there are dropped without throwing; fillRect clips
// a rectangle larger than the bitmap.
TEST(BitmapData, OutOfRangeReadsAreZeroAndWritesIgnored) {
    BitmapData b(3, 3, true, 0xFFFFFFFF);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {-100000, 5}}) {
        EXPECT_EQ(b.getPixel32(x, y), 0u);
        EXPECT_EQ(b.getPixel(x, y), 0u);
        b.setPixel32(x, y, 0);
        b.setPixel(x, y, 0);
    }
    b.fillRect({-5, -5, 100, 100}, 0xFF010203);
    EXPECT_EQ(b.getPixel32(2, 2), 0xFF010203u);
}

// Each row copies a 1 by 1 source onto a 1 by 1 target. Merging blends source over target with
// straight alpha, copying without merge replaces the pixel, and an opaque target still forces
// alpha to 0xFF.
TEST(BitmapData, CopyPixelsMergeTable) {
    struct Case {
        uint32_t dst, src;
        bool merge;
        bool transparentTarget;
        uint32_t expected;
        int tolerance;
    };
    // Both translucent: alpha 0.502 + 0.502 × 0.498 ≈ 0.75 gives 0xC0, and white weighted 0.502 /
    // 0.75 gives 0xAA in each channel.
    const Case cases[] = {
        {0xFF0000FF, 0x80FF0000, true, true, 0xFF80007F, 1},
        {0x00000000, 0x80FF0000, true, true, 0x80FF0000, 0},
        {0xFF0000FF, 0x80FF0000, false, true, 0x80FF0000, 0},  // no merge replaces alpha
        {0xFF0000FF, 0x00FF0000, true, true, 0xFF0000FF, 0},   // transparent source leaves it
        {0xFF0000FF, 0xFF00FF00, true, true, 0xFF00FF00, 0},
        {0x80000000, 0x80FFFFFF, true, true, 0xC0AAAAAA, 1},    // both translucent
        {0xFF0000FF, 0x80FF0000, false, false, 0xFFFF0000, 0},  // opaque target forces alpha
        {0xFF0000FF, 0x80FF0000, true, false, 0xFF80007F, 1},
    };
    for (const auto& c : cases) {
        BitmapData dst(1, 1, c.transparentTarget, c.dst);
        BitmapData src = single(c.src);
        dst.copyPixels(src, src.rect(), {0, 0}, nullptr, nullptr, c.merge);
        EXPECT_TRUE(near(dst.getPixel32(0, 0), c.expected, c.tolerance))
            << std::hex << c.src << " over " << c.dst << " merge " << c.merge;
    }
}

// Every check starts from a fresh target and must match blendOver pixel by pixel, including after
// the source changes at a spot that had been empty.
TEST(BitmapData, CopyPixelsMergesAgainUnchangedAndChanged) {
    // A wide, mostly empty picture merged frame after frame (from the second
    // merge its empty groups are skipped), then changed where it was empty.
    BitmapData src(100, 5, true, 0);
    src.setPixel32(3, 0, 0xFFFF0000);
    src.setPixel32(40, 1, 0x80FF00FF);
    src.setPixel32(47, 1, 0x01000000);
    src.setPixel32(48, 2, 0xFF00FF00);
    src.setPixel32(99, 4, 0x400000FF);
    const Rectangle area{7, 0, 90, 5};
    const auto check = [&](const char* when) {
        BitmapData dst(100, 6, true, 0x80203040);
        dst.copyPixels(src, area, {5, 1}, nullptr, nullptr, true);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 100; ++x) {
                // Target (x, y) reads source (x + 2, y − 1), because the area begins at source x 7
                // and lands at target x 5, one row down.
                const int sx = x - 5 + 7, sy = y - 1;
                const bool inside = sx >= 7 && sx < 97 && sy >= 0 && sy < 5;
                const uint32_t want =
                    inside ? platform::pixels::blendOver(0x80203040, src.getPixel32(sx, sy)) : 0x80203040u;
                ASSERT_EQ(dst.getPixel32(x, y), want) << when << " at " << x << "," << y;
            }
    };
    for (const char* when : {"first", "second", "third"}) check(when);
    src.setPixel32(70, 3, 0xFF123456);
    for (const char* when : {"changed", "changed again", "changed, third"}) check(when);
}

TEST(BitmapData, CopyPixelsClipsAndTruncates) {
    auto src = numbered(4, 4);
    // Destination point (2.7, -1.7) lands at (2, -1): source row 1 goes to row 0.
    BitmapData d1(6, 6, true, 0);
    d1.copyPixels(*src, src->rect(), {2.7, -1.7});
    EXPECT_EQ(d1.getPixel32(2, 0), src->getPixel32(0, 1));
    EXPECT_EQ(d1.getPixel32(5, 2), src->getPixel32(3, 3));
    EXPECT_EQ(d1.getPixel32(1, 0), 0u);
    EXPECT_EQ(d1.getPixel32(2, 3), 0u);

    // A source rectangle reaching outside the source shifts the destination along.
    BitmapData d2(6, 6, true, 0);
    d2.copyPixels(*src, {-1, -2, 3, 4}, {1, 1});
    // Clipping the source x from −1 to 0 and y from −2 to 0 moves the destination from (1, 1) to
    // (2, 3), so (1, 1) stays empty.
    EXPECT_EQ(d2.getPixel32(1, 1), 0u);
    EXPECT_EQ(d2.getPixel32(2, 3), src->getPixel32(0, 0));
    EXPECT_EQ(d2.getPixel32(3, 4), src->getPixel32(1, 1));
    EXPECT_EQ(d2.getPixel32(4, 3), 0u);  // width 3 from x -1 covers source columns 0..1 only

    // Fractional rectangle fields truncate toward zero.
    BitmapData d3(6, 6, true, 0);
    // {1.9, 1.9, 2.9, 1.2} becomes x 1, y 1, width 2, height 1: two pixels of source row 1.
    d3.copyPixels(*src, {1.9, 1.9, 2.9, 1.2}, {0, 0});
    EXPECT_EQ(d3.getPixel32(0, 0), src->getPixel32(1, 1));
    EXPECT_EQ(d3.getPixel32(1, 0), src->getPixel32(2, 1));
    EXPECT_EQ(d3.getPixel32(2, 0), 0u);
    EXPECT_EQ(d3.getPixel32(0, 1), 0u);

    // Entirely outside: nothing happens.
    BitmapData d4(2, 2, true, 0x11111111);
    d4.copyPixels(*src, src->rect(), {50, 0});
    d4.copyPixels(*src, src->rect(), {-4, 0});
    EXPECT_EQ(d4.getPixel32(0, 0), 0x11111111u);
}

// The alpha bitmap is read from (1, 0), so target pixel 0 takes alpha 0x80 from alpha pixel 1,
// pixel 1 takes 0xFF from alpha pixel 2, and alpha pixel 0 is never used.
TEST(BitmapData, CopyPixelsWithAlphaBitmap) {
    BitmapData src(2, 1, true, 0xFFFF0000);
    BitmapData alpha(3, 1, true, 0x00000000);
    alpha.setPixel32(1, 0, 0x80000000);
    alpha.setPixel32(2, 0, 0xFF000000);
    BitmapData dst(2, 1, true, 0);
    Point at(1, 0);
    dst.copyPixels(src, src.rect(), {0, 0}, &alpha, &at, false);
    EXPECT_EQ(dst.getPixel32(0, 0), 0x80FF0000u);
    EXPECT_EQ(dst.getPixel32(1, 0), 0xFFFF0000u);
}

TEST(BitmapData, CopyPixelsWithOpaqueAlphaBitmapKeepsSourceAlpha) {
    BitmapData src(3, 1, true, 0x80FF0000);
    BitmapData alpha(1, 1, false, 0);  // opaque, and smaller than the copied block
    BitmapData dst(3, 1, true, 0);
    dst.copyPixels(src, src.rect(), {0, 0}, &alpha, nullptr, false);
    // All three pixels keep the source alpha 0x80, including x 1 and 2, which lie beyond the 1 by
    // 1 alpha bitmap.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.getPixel32(x, 0), 0x80FF0000u) << x;
}

// Each shift copies the centre 3 by 3 block one pixel over within the same bitmap, and the result
// must equal the block in a clone taken before, so no pixel may be overwritten before it is read.
TEST(BitmapData, CopyOntoItselfOverlapping) {
    for (auto [dx, dy] : {std::pair{1, 1}, {-1, -1}, {1, 0}, {0, -1}}) {
        auto b = numbered(5, 5);
        auto ref = b->clone();
        b->copyPixels(*b, {1, 1, 3, 3}, {double(1 + dx), double(1 + dy)});
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(b->getPixel32(1 + dx + x, 1 + dy + y), ref->getPixel32(1 + x, 1 + y)) << dx << "," << dy;
    }
}

// The alpha multiplier 0.5 turns 0xFF into 127.5, stored as 0x7F, and only in the rectangle x 0,
// width 1, rows 0 and 1.
TEST(BitmapData, ColorTransformHalvesAlphaTo127) {
    BitmapData b(2, 2, true, 0xFF204060);
    b.colorTransform({0, 0, 1, 2}, ColorTransform(1, 1, 1, 0.5));
    EXPECT_EQ(b.getPixel32(0, 1), 0x7F204060u);
    EXPECT_EQ(b.getPixel32(1, 1), 0xFF204060u);
    BitmapData o(1, 1, false, 0xFF204060);
    // On the opaque bitmap alpha stays 0xFF, red doubles from 0x20 to 0x40, and blue gains the
    // offset 10, from 0x60 to 0x6A.
    o.colorTransform(o.rect(), ColorTransform(2, 1, 1, 0.5, 0, 0, 10, 0));
    EXPECT_EQ(o.getPixel32(0, 0), 0xFF40406Au);
}

// Mirrors and quarter turns are exact permutations of the pixels.
TEST(BitmapData, DrawMirrorsAndQuarterTurnsArePermutations) {
    // Width and height differ, so quarter turns visibly swap the target's size.
    const int w = 5, h = 3;
    auto src = numbered(w, h);
    struct Case {
        const char* name;
        Matrix m;
        int tw, th;
        std::function<std::pair<int, int>(int, int)> map;  // source (x, y) -> target
    };
    // A 90° turn sends (x, y) to (−y, x), and translating by h brings it back into a target h
    // wide; source centre (x + 0.5, y + 0.5) lands in pixel (h − 1 − y, x), as the map below
    // states.
    Matrix r90;
    r90.rotate(kPi / 2);
    r90.translate(h, 0);
    Matrix r270;
    r270.rotate(3 * kPi / 2);
    r270.translate(0, w);
    Matrix r180;
    r180.rotate(kPi);
    r180.translate(w, h);
    const Case cases[] = {
        {"mirror x", Matrix(-1, 0, 0, 1, w, 0), w, h,
         [&](int x, int y) {
             return std::pair{w - 1 - x, y};
         }},
        {"mirror y", Matrix(1, 0, 0, -1, 0, h), w, h,
         [&](int x, int y) {
             return std::pair{x, h - 1 - y};
         }},
        {"rotate 90", r90, h, w,
         [&](int x, int y) {
             return std::pair{h - 1 - y, x};
         }},
        {"rotate 180", r180, w, h,
         [&](int x, int y) {
             return std::pair{w - 1 - x, h - 1 - y};
         }},
        {"rotate 270", r270, h, w,
         [&](int x, int y) {
             return std::pair{y, w - 1 - x};
         }},
    };
    for (const auto& c : cases) {
        BitmapData t(c.tw, c.th, true, 0);
        t.draw(*src, &c.m);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto [tx, ty] = c.map(x, y);
                EXPECT_EQ(t.getPixel32(tx, ty), src->getPixel32(x, y)) << c.name << " at " << x << "," << y;
            }
    }
}

// The expected colour for each target pixel is the source pixel under its centre mapped back
// through the axis-aligned matrix, u = (x + 0.5 − tx) / a, or 0 outside. At scale 2 with tx 1,
// target x 0 gives u = −0.25 and stays empty, while x 1 gives 0.25 and shows source column 0.
TEST(BitmapData, DrawScaledNearestAndTranslated) {
    auto src = numbered(13, 3);
    // Scales with translations that start the target span on either half of
    // a doubled pixel, fractional offsets (nearest pixel centre), and a mirror.
    const Matrix scales[] = {Matrix(2, 0, 0, 2, 1, 0.6), Matrix(2, 0, 0, 2, -1, 0), Matrix(3, 0, 0, 1, 0.5, 0),
                             Matrix(-2, 0, 0, 2, 26, 0), Matrix(0.5, 0, 0, 1.5, 0, 0)};
    for (const Matrix& m : scales) {
        BitmapData t(30, 7, true, 0);
        t.draw(*src, &m);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 30; ++x) {
                double u = (x + 0.5 - m.tx) / m.a, v = (y + 0.5 - m.ty) / m.d;
                uint32_t expected = (u >= 0 && v >= 0 && u < 13 && v < 3) ? src->getPixel32(int(u), int(v)) : 0;
                ASSERT_EQ(t.getPixel32(x, y), expected) << "scale " << m.a << " at " << x << "," << y;
            }
    }

    // Scaled rows holding translucent pixels blend; a tint applies to every pixel.
    BitmapData mixed(2, 1, true, 0xFFFF0000);
    mixed.setPixel32(1, 0, 0x80FF0000);
    BitmapData onBlue(4, 2, true, 0xFF0000FF);
    Matrix twice(2, 0, 0, 2, 0, 0);
    ColorTransform greenish(0, 1, 1, 1, 0, 255, 0, 0);
    onBlue.draw(mixed, &twice, &greenish);
    EXPECT_EQ(onBlue.getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_TRUE(near(onBlue.getPixel32(2, 0), 0xFF00807F, 1));
    EXPECT_TRUE(near(onBlue.getPixel32(3, 1), 0xFF00807F, 1));

    BitmapData shifted(6, 6, true, 0);
    Matrix tr(1, 0, 0, 1, 2.4, -0.6);  // lands at (2, -1)
    shifted.draw(*src, &tr);
    EXPECT_EQ(shifted.getPixel32(2, 0), src->getPixel32(0, 1));
    EXPECT_EQ(shifted.getPixel32(5, 1), src->getPixel32(3, 2));
    EXPECT_EQ(shifted.getPixel32(1, 0), 0u);
}

TEST(BitmapData, DrawDoubledIntoLargeTarget) {
    // A window-sized 2x enlargement of an opaque picture, which is written
    // past the cache: spans starting on either half of a doubled pixel and
    // on unaligned target pixels.
    BitmapData src(331, 300, false);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 331; ++x) src.setPixel32(x, y, 0xFF000000u | uint32_t(y * 331 + x + 1));
    // Both widths and all five offsets are checked pixel by pixel with the same centre mapping,
    // expecting the fill colour outside the picture. Numbering by y × 331 + x + 1 keeps all 99300
    // source pixels distinct.
    for (const int width : {704, 701})
        for (const Matrix& m : {Matrix(2, 0, 0, 2, 0, 0), Matrix(2, 0, 0, 2, 1, 0.6), Matrix(2, 0, 0, 2, -1, 0),
                                Matrix(2, 0, 0, 2, 4, 3), Matrix(2, 0, 0, 2, 6, 0)}) {
            BitmapData t(width, 640, false, 0xFF123456);
            t.setPixel32(0, 0, 0xFF123456);  // the fill written: no longer pending
            t.draw(src, &m);
            for (int y = 0; y < 640; ++y)
                for (int x = 0; x < width; ++x) {
                    double u = (x + 0.5 - m.tx) / m.a, v = (y + 0.5 - m.ty) / m.d;
                    uint32_t expected =
                        (u >= 0 && v >= 0 && u < 331 && v < 300) ? src.getPixel32(int(u), int(v)) : 0xFF123456u;
                    ASSERT_EQ(t.getPixel32(x, y), expected)
                        << width << " wide, offset " << m.tx << " at " << x << "," << y;
                }
        }
}

// The matrix centres the 7 by 5 picture, turns it 0.6 radians, scales it and moves it to (8, 7).
// Each target centre is mapped back through the inverse and must show the source pixel containing
// it, or 0 outside.
TEST(BitmapData, DrawRotatedMatchesInverseMapping) {
    auto src = numbered(7, 5);
    Matrix m;
    m.translate(-3.5, -2.5);
    m.rotate(0.6);
    m.scale(1.7, 1.3);
    m.translate(8, 7);
    BitmapData t(16, 14, true, 0);
    t.draw(*src, &m);
    Matrix inv = m;
    inv.invert();
    int drawn = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 16; ++x) {
            Point p = inv.transformPoint({x + 0.5, y + 0.5});
            bool in = p.x >= 0 && p.y >= 0 && p.x < 7 && p.y < 5;
            // Pixel centres within a hair of an edge may go either way.
            double edge = std::min({std::abs(p.x - std::round(p.x)), std::abs(p.y - std::round(p.y))});
            if (edge < 1e-9) continue;
            uint32_t expected = in ? src->getPixel32(int(std::floor(p.x)), int(std::floor(p.y))) : 0;
            EXPECT_EQ(t.getPixel32(x, y), expected) << x << "," << y;
            drawn += in;
        }
    // More than 30 covered pixels ensure the comparison is not made only against empty ones.
    EXPECT_GT(drawn, 30);
}

// Doubling 2 pixels to 4 samples source x −0.25, 0.25, 0.75 and 1.25 between pixel centres: the
// outer two clamp to the end pixels, and the inner two weigh black and white 3:1 and 1:3, giving
// 0x40 and 0xBF.
TEST(BitmapData, DrawSmoothingIsBilinear) {
    BitmapData src(2, 1, true, 0);
    src.setPixel32(0, 0, 0xFF000000);
    src.setPixel32(1, 0, 0xFFFFFFFF);
    BitmapData t(4, 1, true, 0);
    Matrix m(2, 0, 0, 1, 0, 0);
    t.draw(src, &m, nullptr, BlendMode::NORMAL, nullptr, true);
    EXPECT_EQ(t.getPixel32(0, 0), 0xFF000000u);  // edge pixels clamp
    EXPECT_TRUE(near(t.getPixel32(1, 0), 0xFF404040, 1));
    EXPECT_TRUE(near(t.getPixel32(2, 0), 0xFFBFBFBF, 1));
    EXPECT_EQ(t.getPixel32(3, 0), 0xFFFFFFFFu);

    // A transparent neighbour does not darken the colour.
    BitmapData s2(2, 1, true, 0);
    s2.setPixel32(0, 0, 0xFFFF0000);
    BitmapData t2(4, 1, true, 0);
    t2.draw(s2, &m, nullptr, BlendMode::NORMAL, nullptr, true);
    EXPECT_TRUE(near(t2.getPixel32(1, 0), 0xBFFF0000, 1));
}

// The clip (1, 1, 2, 5) reaches past the 4 by 4 target and covers columns 1 and 2 of rows 1 to 3;
// inside it the half-alpha transform gives 0x7F.
TEST(BitmapData, DrawColorTransformClipAndSelf) {
    BitmapData src(4, 4, true, 0xFFFF8000);
    BitmapData t(4, 4, true, 0);
    ColorTransform half(1, 1, 1, 0.5);
    Rectangle clip(1, 1, 2, 5);
    t.draw(src, nullptr, &half, BlendMode::NORMAL, &clip);
    EXPECT_EQ(t.getPixel32(0, 0), 0u);
    EXPECT_EQ(t.getPixel32(1, 1), 0x7FFF8000u);
    EXPECT_EQ(t.getPixel32(2, 3), 0x7FFF8000u);
    EXPECT_EQ(t.getPixel32(3, 2), 0u);

    // Drawing onto itself reads the picture as it was before the call.
    auto b = numbered(4, 1);
    auto ref = b->clone();
    Matrix mirror(-1, 0, 0, 1, 4, 0);
    // The mirrored result must equal the clone read backwards, so every pixel is read before any
    // is written.
    b->draw(*b, &mirror, nullptr, BlendMode::NORMAL, nullptr, false);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(b->getPixel32(x, 0), ref->getPixel32(3 - x, 0));
}

// Opaque 0xFF80C040 is drawn onto opaque 0xFF336699 in each mode. ADD gives 0x33 + 0x80 = 0xB3 and
// saturates green at 0xFF; SUBTRACT clamps red and green at 0 and gives blue 0x99 − 0x40 = 0x59.
// ALPHA leaves the opaque target as it was, and ERASE clears its alpha.
TEST(BitmapData, BlendModesOnOpaquePixels) {
    const uint32_t dst = 0xFF336699, src = 0xFF80C040;
    struct Case {
        BlendMode mode;
        uint32_t expected;
    };
    const Case cases[] = {
        {BlendMode::NORMAL, 0xFF80C040},   {BlendMode::LAYER, 0xFF80C040},     {BlendMode::ADD, 0xFFB3FFD9},
        {BlendMode::SUBTRACT, 0xFF000059}, {BlendMode::MULTIPLY, 0xFF1A4D26},  {BlendMode::SCREEN, 0xFF99D9B3},
        {BlendMode::LIGHTEN, 0xFF80C099},  {BlendMode::DARKEN, 0xFF336640},    {BlendMode::DIFFERENCE, 0xFF4D5A59},
        {BlendMode::INVERT, 0xFFCC9966},   {BlendMode::HARDLIGHT, 0xFF34B34D}, {BlendMode::OVERLAY, 0xFF339A66},
        {BlendMode::ALPHA, 0xFF336699},    {BlendMode::ERASE, 0x00336699},
    };
    for (const auto& c : cases) {
        BitmapData t(1, 1, true, dst);
        BitmapData s = single(src);
        t.draw(s, nullptr, nullptr, c.mode);
        EXPECT_TRUE(near(t.getPixel32(0, 0), c.expected, 1)) << blendModeName(c.mode);
    }
}

TEST(BitmapData, BlendModesWithAlpha) {
    // Translucent sources weigh the blended colour; alpha and erase act on the target alpha.
    EXPECT_TRUE(near(blendPixel(0x80336699, 0x80000000, BlendMode::ALPHA), 0x40336699, 1));
    EXPECT_TRUE(near(blendPixel(0xFF336699, 0xC0000000, BlendMode::ERASE), 0x3F336699, 1));
    // Half-alpha white under ADD blends the saturated 0xFF against the target by half: red 0x33 +
    // 0.5 × (0xFF − 0x33) ≈ 0x99, green ≈ 0xB3.
    EXPECT_TRUE(near(blendPixel(0xFF336699, 0x80FFFFFF, BlendMode::ADD), 0xFF99B3CC, 1));
    EXPECT_TRUE(near(blendPixel(0xFF336699, 0x80FFFFFF, BlendMode::MULTIPLY), 0xFF336699, 1));
    // On a fully transparent target, MULTIPLY gives the source exactly.
    EXPECT_TRUE(near(blendPixel(0x00000000, 0x80FF0000, BlendMode::MULTIPLY), 0x80FF0000, 0));
    // A source with alpha 0 leaves the target bit for bit unchanged in each of these modes.
    for (BlendMode m : {BlendMode::ADD, BlendMode::SCREEN, BlendMode::DIFFERENCE, BlendMode::NORMAL})
        EXPECT_EQ(blendPixel(0x12345678, 0x00FFFFFF, m), 0x12345678u) << blendModeName(m);

    // An opaque target keeps its alpha.
    BitmapData o(1, 1, false, 0xFF336699);
    BitmapData s = single(0xFF000000);
    o.draw(s, nullptr, nullptr, BlendMode::ERASE);
    EXPECT_EQ(o.getPixel32(0, 0), 0xFF336699u);
}

// The vectorised source-over rows (every instruction set) must agree with
// the per-pixel kernel, whatever mix of alphas a group of pixels holds.
TEST(BitmapData, MergeRowAgreesWithPixelKernel) {
    // The fixed seed makes failures repeatable. Alphas 0 and 255 appear twice in the table, so
    // fully transparent and fully opaque pixels are common among 1, 128 and 254.
    std::mt19937 rng(7);
    const uint32_t alphas[] = {0, 0, 255, 255, 1, 128, 254};
    using RowFn = void (*)(uint32_t*, const uint32_t*, int);
    const RowFn rows[] = {pixels::blendRowOver, pixels::blendRowOverPortable};
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + int(rng() % 40);
        std::vector<uint32_t> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n));
        const int dstKind = round % 5;  // opaque, empty, mixed, random, blocks of each
        for (auto& p : src) p = (alphas[rng() % 7] << 24) | (rng() & 0xFFFFFF);
        for (size_t i = 0; i < dst.size(); ++i) {
            // With dstKind 4, the kind changes every 8 pixels through opaque, empty and mixed,
            // then starts again.
            int kind = dstKind == 4 ? int(i / 8 % 3) : dstKind;
            uint32_t a = kind == 0 ? 255 : kind == 1 ? 0 : kind == 2 ? alphas[rng() % 7] : rng() >> 24;
            dst[i] = (a << 24) | (rng() & 0xFFFFFF);
        }
        for (RowFn row : rows) {
            std::vector<uint32_t> out = dst;
            row(out.data(), src.data(), n);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(out[size_t(i)], pixels::blendOver(dst[size_t(i)], src[size_t(i)]))
                    << "round " << round << " pixel " << i << std::hex << " src " << src[size_t(i)] << " dst "
                    << dst[size_t(i)];
        }
    }
    // The pixel kernel itself, against the exact straight-alpha formula.
    for (int k = 0; k < 2000; ++k) {
        uint32_t s = uint32_t(rng()), d = uint32_t(rng());
        double sa = (s >> 24) / 255.0, da = (d >> 24) / 255.0, ao = sa + da * (1 - sa);
        uint32_t got = pixels::blendOver(d, s);
        // Alpha must lie within half a unit of (sa + da × (1 − sa)) × 255, and each colour within
        // half a unit of the alpha-weighted mix divided by that alpha; colours are not checked
        // when the result alpha is 0.
        ASSERT_NEAR(double(got >> 24), ao * 255, 0.5 + 1e-9);
        for (int sh = 0; sh < 24; sh += 8) {
            if (ao == 0) break;
            double c = (((s >> sh) & 0xFF) * sa + ((d >> sh) & 0xFF) * da * (1 - sa)) / ao;
            ASSERT_NEAR(double((got >> sh) & 0xFF), c, 0.5 + 1e-6) << std::hex << s << " over " << d;
        }
    }
}

// The mask is 4 by 2 with a row stride of 4 at (0, 0). Coverage 0 leaves the blue, 255 writes red,
// and 128 mixes red about half over blue.
TEST(BitmapData, CoverageCompositing) {
    BitmapData t(4, 2, true, 0xFF0000FF);
    const uint8_t cov[8] = {0, 128, 255, 0, 255, 255, 0, 64};
    CoverageMask mask{cov, 4, 0, 0, 4, 2};
    compositeCoverage(t, mask, 0xFFFF0000, nullptr, BlendMode::NORMAL, nullptr);
    EXPECT_EQ(t.getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_TRUE(near(t.getPixel32(1, 0), 0xFF80007F, 1));
    EXPECT_EQ(t.getPixel32(2, 0), 0xFFFF0000u);

    // Uncovered pixels are untouched even by the alpha mode.
    BitmapData a(4, 2, true, 0xFF00FF00);
    // ALPHA with a source alpha of 0 clears the target alpha where coverage is 255, at (2, 0), but
    // not where coverage is 0.
    compositeCoverage(a, mask, 0x00000000, nullptr, BlendMode::ALPHA, nullptr);
    EXPECT_EQ(a.getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(a.getPixel32(2, 0), 0x0000FF00u);

    // A mask hanging off the target is clipped.
    BitmapData c(2, 2, true, 0);
    // Placed at x −2, y 1, target (0, 1) takes mask column 2 of row 0, coverage 255, and target
    // (1, 1) takes column 3, coverage 0.
    CoverageMask off{cov, 4, -2, 1, 4, 2};
    compositeCoverage(c, off, 0xFF00FF00, nullptr, BlendMode::NORMAL, nullptr);
    EXPECT_EQ(c.getPixel32(0, 1), 0xFF00FF00u);
    EXPECT_EQ(c.getPixel32(1, 1), 0u);
}

// The pattern is placed by a translation of (1, 1). With repeat on, target (x, y) shows pattern
// ((x + 1) % 2, (y + 1) % 2) over the whole 6 by 6 mask.
TEST(BitmapData, CoveragePatternRepeatsOrExtends) {
    BitmapData pattern(2, 2, true, 0);
    pattern.setPixel32(0, 0, 0xFFFF0000);
    pattern.setPixel32(1, 0, 0xFF00FF00);
    pattern.setPixel32(0, 1, 0xFF0000FF);
    pattern.setPixel32(1, 1, 0xFFFFFFFF);
    std::vector<uint8_t> cov(36, 255);
    CoverageMask mask{cov.data(), 6, 0, 0, 6, 6};
    Matrix at(1, 0, 0, 1, 1, 1);

    BitmapData rep(6, 6, true, 0);
    compositeCoveragePattern(rep, mask, pattern, at, true, false, 1, nullptr, BlendMode::NORMAL, nullptr);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(rep.getPixel32(x, y), pattern.getPixel32((x + 1) % 2, (y + 1) % 2)) << x << "," << y;

    BitmapData ext(6, 6, true, 0);
    // Without repeat and at alpha 0.5, points outside the pattern take its nearest edge pixel at
    // half alpha: (5, 0) maps to (4, −1) and shows the green top-right pixel.
    compositeCoveragePattern(ext, mask, pattern, at, false, false, 0.5, nullptr, BlendMode::NORMAL, nullptr);
    EXPECT_EQ(ext.getPixel32(0, 0), 0x80FF0000u);
    EXPECT_EQ(ext.getPixel32(5, 5), 0x80FFFFFFu);
    EXPECT_EQ(ext.getPixel32(5, 0), 0x8000FF00u);
}

// After dispose, width and height are 0, reads return 0, and each writing call, a second dispose
// and clone complete without throwing; the clone is also disposed.
TEST(BitmapData, DisposedIsHarmless) {
    auto b = numbered(3, 3);
    auto other = numbered(3, 3);
    b->dispose();
    EXPECT_EQ(b->width(), 0);
    EXPECT_EQ(b->height(), 0);
    EXPECT_TRUE(b->disposed());
    EXPECT_EQ(b->getPixel32(0, 0), 0u);
    b->setPixel32(0, 0, 1);
    b->fillRect({0, 0, 3, 3}, 1);
    b->copyPixels(*other, other->rect(), {0, 0});
    b->draw(*other);
    b->colorTransform({0, 0, 3, 3}, ColorTransform(0, 0, 0, 0));
    b->scroll(1, 1);
    b->dispose();
    EXPECT_TRUE(b->getColorBoundsRect(0, 0).isEmpty());
    EXPECT_TRUE(b->clone()->disposed());
    // Drawing from a disposed bitmap leaves the target alone.
    auto ref = other->clone();
    other->draw(*b);
    other->copyPixels(*b, {0, 0, 3, 3}, {0, 0}, nullptr, nullptr, true);
    EXPECT_EQ(other->getPixel32(1, 1), ref->getPixel32(1, 1));
}

TEST(BitmapData, ScrollChannelBoundsAndHits) {
    auto b = numbered(4, 4);
    auto ref = b->clone();
    // scroll(1, −1) moves the content right and up, so new (1, 0) is old (0, 1); pixels the
    // shifted content does not reach keep their values.
    b->scroll(1, -1);
    EXPECT_EQ(b->getPixel32(1, 0), ref->getPixel32(0, 1));
    EXPECT_EQ(b->getPixel32(3, 2), ref->getPixel32(2, 3));
    EXPECT_EQ(b->getPixel32(0, 0), ref->getPixel32(0, 0));  // uncovered keeps its value
    EXPECT_EQ(b->getPixel32(2, 3), ref->getPixel32(2, 3));

    BitmapData c(2, 1, true, 0xFF102030);
    BitmapData s(2, 1, true, 0x80AABBCC);
    c.copyChannel(s, s.rect(), {0, 0}, 1, 8);  // source red into alpha
    EXPECT_EQ(c.getPixel32(0, 0), 0xAA102030u);

    BitmapData g(5, 5, true, 0);
    g.setPixel32(1, 2, 0xFF00FF00);
    g.setPixel32(3, 3, 0x80FF0000);
    // With mask 0xFF000000, colour 0 and findColor false, the bounds cover every pixel whose alpha
    // is not 0: (1, 2) and (3, 3), giving x 1, y 2, width 3, height 2.
    EXPECT_TRUE(g.getColorBoundsRect(0xFF000000, 0, false).equals({1, 2, 3, 2}));
    EXPECT_TRUE(g.getColorBoundsRect(0xFFFFFFFF, 0xFF00FF00).equals({1, 2, 1, 1}));
    // The point is taken relative to (10, 10), so (13.5, 13.2) tests pixel (3, 3) with alpha 0x80:
    // a threshold of 0x80 hits and 0x81 misses.
    EXPECT_TRUE(g.hitTestPoint({10, 10}, 0x80, {13.5, 13.2}));
    EXPECT_FALSE(g.hitTestPoint({10, 10}, 0x81, {13.5, 13.2}));
    // The first rectangle holds the opaque pixel (1, 2); the second covers columns 2 to 4, where
    // only the 0x80 pixel lies, below the threshold 0xFF.
    EXPECT_TRUE(g.hitTestRect({0, 0}, 0xFF, {0, 0, 2, 3}));
    EXPECT_FALSE(g.hitTestRect({0, 0}, 0xFF, {2, 0, 3, 5}));
}

// A turned, scaled, tinted and smoothed draw of a small picture, as a whole.
TEST(BitmapData, TransformedDrawGolden) {
    // Pixels where (x + y) % 5 is 0 stay transparent, making diagonal holes; the others vary red
    // with x and green with y.
    BitmapData src(12, 8, true, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            src.setPixel32(
                x, y, (x + y) % 5 == 0 ? 0 : (0xFF000000u | uint32_t(x * 21) << 16 | uint32_t(y * 32) << 8 | 0x80));
    BitmapData target(32, 32, true, 0xFF202020);
    Matrix m;
    m.translate(-6, -4);
    m.scale(2, 2);
    m.rotate(0.5);
    m.translate(16, 16);
    ColorTransform tint(1, 0.8, 1, 0.9, 20, 0, 0, 0);
    target.draw(src, &m, &tint, BlendMode::NORMAL, nullptr, true);
    // A second, unscaled draw mirrors the picture into the top-left 12 by 8 corner with ADD, on
    // top of the first result.
    Matrix n(-1, 0, 0, 1, 12, 0);
    target.draw(src, &n, nullptr, BlendMode::ADD);
    EXPECT_TRUE(testsupport::matchesGolden(target, "bitmap/transformed_draw", 1));
}

// knownOpaque reports only what the bitmap has tracked through its changes. Opaque fills, merges
// and ADD onto an opaque bitmap, scrolling, opaque pixels and whole opaque copies keep it;
// translucent writes, ERASE, alpha-reducing transforms and handing out writable pixels drop it.
TEST(BitmapData, OpacityIsKnownThroughChangesThatKeepItAndForgottenByOthers) {
    struct Step {
        const char* what;
        std::function<void(BitmapData&)> change;
        bool known;
    };
    const auto opaqueSource = std::make_shared<BitmapData>(8, 8, true, 0xFF102030u);
    const auto halfSource = std::make_shared<BitmapData>(8, 8, true, 0x80102030u);
    const std::vector<Step> steps = {
        {"an opaque fill of the whole bitmap", [](BitmapData& b) { b.fillRect(b.rect(), 0xFF405060u); }, true},
        {"an opaque fill of a part", [](BitmapData& b) { b.fillRect(Rectangle(1, 1, 2, 2), 0xFF000000u); }, true},
        {"a merge of translucent pixels",
         [&](BitmapData& b) { b.copyPixels(*halfSource, Rectangle(0, 0, 4, 4), Point(2, 2), nullptr, nullptr, true); },
         true},
        {"compositing with ADD", [&](BitmapData& b) { b.draw(*halfSource, nullptr, nullptr, BlendMode::ADD); }, true},
        {"an opaque pixel", [](BitmapData& b) { b.setPixel32(0, 0, 0xFF000000u); }, true},
        {"scrolling", [](BitmapData& b) { b.scroll(1, 1); }, true},
        {"a translucent pixel", [](BitmapData& b) { b.setPixel32(0, 0, 0x10000000u); }, false},
        {"a copy of a whole opaque picture",
         [&](BitmapData& b) { b.copyPixels(*opaqueSource, opaqueSource->rect(), Point(0, 0)); }, true},
        {"a copy of translucent pixels",
         [&](BitmapData& b) { b.copyPixels(*halfSource, Rectangle(0, 0, 1, 1), Point(0, 0)); }, false},
        {"an opaque fill again", [](BitmapData& b) { b.fillRect(b.rect(), 0xFF405060u); }, true},
        {"compositing with ERASE", [&](BitmapData& b) { b.draw(*halfSource, nullptr, nullptr, BlendMode::ERASE); },
         false},
        {"an opaque fill again", [](BitmapData& b) { b.fillRect(b.rect(), 0xFF405060u); }, true},
        {"an alpha-halving colour transform",
         [](BitmapData& b) { b.colorTransform(b.rect(), ColorTransform(1, 1, 1, 0.5)); }, false},
        {"an opaque fill again", [](BitmapData& b) { b.fillRect(b.rect(), 0xFF405060u); }, true},
        {"writable pixels", [](BitmapData& b) { b.data(); }, false},
    };
    BitmapData b(8, 8, true, 0);
    EXPECT_FALSE(b.knownOpaque());
    for (const Step& s : steps) {
        s.change(b);
        EXPECT_EQ(b.knownOpaque(), s.known) << "after " << s.what;
    }
    // Read from the pixels: opaque after all, and known so from then on.
    EXPECT_TRUE(b.opaque());
    EXPECT_TRUE(b.knownOpaque());
    b.setPixel32(3, 3, 0);
    EXPECT_FALSE(b.opaque());
    // A bitmap made without transparency is known opaque from the start, and a clone of a
    // known-opaque bitmap stays known opaque.
    EXPECT_TRUE(BitmapData(2, 2, false, 0).knownOpaque());
    EXPECT_TRUE(opaqueSource->clone()->knownOpaque());
}

// A whole-bitmap fill may be held back, yet every read, partial write, clone, use as a copy source
// and partial copy must see 0x80402010 at (5, 6) rather than the constructor's 0x11111111.
TEST(BitmapData, AWholeFillWaitsForTheNextUseOfThePixels) {
    // Whatever follows the fill sees its colour, unless it replaces every pixel.
    const std::vector<std::function<uint32_t(BitmapData&)>> uses = {
        [](BitmapData& b) { return b.getPixel32(5, 6); },
        [](BitmapData& b) { return b.data()[6 * 8 + 5]; },
        [](BitmapData& b) { return std::as_const(b).data()[6 * 8 + 5]; },
        [](BitmapData& b) {
            b.fillRect(Rectangle(0, 0, 1, 1), 0xFF000000u);
            return b.getPixel32(5, 6);
        },
        [](BitmapData& b) {
            b.setPixel32(0, 0, 0);
            return b.getPixel32(5, 6);
        },
        [](BitmapData& b) { return b.clone()->getPixel32(5, 6); },
        [](BitmapData& b) {
            BitmapData other(8, 8, true, 0);
            other.copyPixels(b, b.rect(), Point(0, 0));
            return other.getPixel32(5, 6);
        },
        [](BitmapData& b) {
            b.copyPixels(BitmapData(2, 2, true, 0xFF0000FFu), Rectangle(0, 0, 2, 2), Point(0, 0));
            return b.getPixel32(5, 6);
        },
    };
    for (size_t i = 0; i < uses.size(); ++i) {
        BitmapData b(8, 8, true, 0x11111111u);
        b.fillRect(b.rect(), 0x80402010u);
        EXPECT_EQ(uses[i](b), 0x80402010u) << "use " << i;
    }
    // A merged copy of an opaque bitmap over every pixel hides the earlier fill and leaves the
    // bitmap known opaque.
    BitmapData b(8, 8, true, 0x11111111u);
    b.fillRect(b.rect(), 0x80402010u);
    b.copyPixels(BitmapData(8, 8, true, 0xFF0000FFu), b.rect(), Point(0, 0), nullptr, nullptr, true);
    EXPECT_EQ(b.getPixel32(5, 6), 0xFF0000FFu);
    EXPECT_TRUE(b.knownOpaque());
}

// Two 4000 by 4000 bitmaps would need 64 MB each, yet resident memory may grow by less than 4 MiB
// while neither is written, and the fill colour is still read back correctly.
TEST(BitmapData, ANewBitmapTakesNoMemoryUntilItsPixelsAreUsed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps shadow memory for every allocation";
#endif
    auto resident = [] {
        std::ifstream statm("/proc/self/statm");
        long size = 0, pages = 0;
        // The second field of statm is the resident page count; the first, the total size, is read
        // only to skip it.
        statm >> size >> pages;
        return pages * sysconf(_SC_PAGESIZE);
    };
    const long before = resident();
    BitmapData clear(4000, 4000, true, 0);  // 64 MB of pixels each
    BitmapData blue(4000, 4000, false, 0x336699);
    EXPECT_LT(resident() - before, 4 << 20);
    EXPECT_EQ(clear.getPixel32(3999, 3999), 0u);
    EXPECT_EQ(blue.getPixel32(3999, 3999), 0xFF336699u);
    // A fill of a quarter of the rows, 16 MB of pixels, is followed by more than 60 MiB of growth,
    // so the whole buffer is in place after a partial write.
    clear.fillRect(Rectangle(0, 0, 4000, 1000), 0xFF00FF00);
    EXPECT_GT(resident() - before, 60 << 20);  // drawn on: its pixels are there now
    EXPECT_EQ(clear.getPixel32(3999, 3999), 0u);
    EXPECT_EQ(clear.getPixel32(0, 999), 0xFF00FF00u);
}
