// VNK: the seeded generator, the bitmap cache, volume and pan, the console
// shortcuts, tween/alarm/frames, and the number, angle, position, colour and
// array helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/Headless.h"
#include "platform/Png.h"
#include "platform/Sound.h"
#include "platform/geom.h"
#include "support/Thrown.h"
#include "vornik/Engine.h"
#include "vornik/Entity.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/TweenOptions.h"
#include "vornik/Tweener.h"
#include "vornik/VNK.h"
#include "vornik/debug/Console.h"
#include "vornik/tweens/misc/Alarm.h"
#include "vornik/tweens/misc/MultiVarTween.h"

using namespace vornik;
using testsupport::thrownMessage;
using tweens::misc::Record;

namespace {

// ---- Random --------------------------------------------------------------------

TEST(VNKRandom, UnseededGeneratorStaysAtZero) {
    // A _seed of 0 is the unseeded state. Repeated draws keep returning 0, so the state never
    // leaves 0 by itself.
    VNK::_seed = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(VNK::get_random(), 0);
        EXPECT_EQ(VNK::rand(10), 0);
    }
}

TEST(VNKRandom, SeedIsClampedAndSequenceIsParkMiller) {
    // Each case pairs a requested seed with the value the setter returns and stores in both
    // randomSeed and _seed. 0 and negatives become 1, and 2147483647 becomes 2147483646, so the
    // stored seed always lies in 1..2147483646.
    struct {
        int in, stored;
    } seeds[] = {{0, 1}, {-5, 1}, {2147483647, 2147483646}, {12345, 12345}};
    for (auto s : seeds) {
        EXPECT_EQ(VNK::set_randomSeed(s.in), s.stored);
        EXPECT_EQ(VNK::randomSeed, s.stored);
        EXPECT_EQ(VNK::_seed, s.stored);
    }

    VNK::set_randomSeed(1);
    // With a seed of 1, each draw multiplies the state by 16807 modulo 2147483647 and returns the
    // state divided by 2147483647. The states run 16807, then 16807 × 16807 = 282475249, then
    // 282475249 × 16807 mod 2147483647 = 1622650073.
    EXPECT_DOUBLE_EQ(VNK::get_random(), 16807 / 2147483647.0);
    EXPECT_DOUBLE_EQ(VNK::get_random(), 282475249 / 2147483647.0);
    EXPECT_DOUBLE_EQ(VNK::get_random(), 1622650073 / 2147483647.0);
    EXPECT_EQ(VNK::randomSeed, 1);  // advancing never changes the seed

    VNK::set_randomSeed(1);
    // The first draw after reseeding to 1 is 16807 / 2147483647, about 0.0000078, and rand(10)
    // returns 0 for it.
    EXPECT_EQ(VNK::rand(10), 0);
    // The state stays in range over a long run (the product is exact in a double).
    for (int i = 0; i < 100000; ++i) {
        // A state of 0 would stick forever, so each of these draws must stay strictly inside (0,
        // 1).
        double r = VNK::get_random();
        ASSERT_GT(r, 0);
        ASSERT_LT(r, 1);
    }
}

TEST(VNKRandom, ChooseAndShuffleFollowTheSeed) {
    // Both the no-argument form and an empty vector raise the same message, read back through
    // thrownMessage.
    EXPECT_EQ(thrownMessage([] { VNK::choose(); }), "Can't choose a random element on an empty array");
    EXPECT_EQ(thrownMessage([] { VNK::choose(std::vector<int>{}); }),
              "Can't choose a random element on an empty array");
    VNK::set_randomSeed(99);
    EXPECT_EQ(VNK::choose(std::vector<int>{7}), 7);
    EXPECT_EQ(VNK::choose(std::string("x")), "x");
    EXPECT_NE(VNK::_seed, 99);  // a single argument still advances the generator
    // An array first: one of its elements, the further arguments ignored.
    for (int i = 0; i < 20; ++i) {
        // With a vector as the first argument, choose picks from that vector. The trailing 3 must
        // never come back.
        int v = VNK::choose(std::vector<int>{1, 2}, 3);
        EXPECT_TRUE(v == 1 || v == 2) << v;
    }

    std::vector<int> one{4};
    VNK::set_randomSeed(5);
    VNK::shuffle(one);
    EXPECT_EQ(VNK::_seed, 5);  // fewer than two elements: no draw

    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    // Reseeding with the same value before each shuffle must give the same permutation. Sorting
    // the result afterwards shows that no element was lost or duplicated.
    VNK::set_randomSeed(42);
    VNK::shuffle(a);
    VNK::set_randomSeed(42);
    VNK::shuffle(b);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// ---- Number, angle and distance helpers ------------------------------------------

TEST(VNKMath, NumberShaping) {
    EXPECT_EQ(VNK::sign(-0.5), -1);
    EXPECT_EQ(VNK::sign(0), 0);
    EXPECT_EQ(VNK::sign(3), 1);
    // NaN compares neither below nor above 0, and sign falls through to 0 for it.
    EXPECT_EQ(VNK::sign(std::nan("")), 0);
    // approach moves by at most the step and never overshoots: 9 toward 10 stops at 10, and 20
    // toward 10 gives 17.
    EXPECT_EQ(VNK::approach(0, 10, 3), 3);
    EXPECT_EQ(VNK::approach(9, 10, 3), 10);
    EXPECT_EQ(VNK::approach(20, 10, 3), 17);
    // clamp accepts its bounds in either order. With (10, 0), 5 stays 5, -1 becomes 0 and 11
    // becomes 10.
    EXPECT_EQ(VNK::clamp(5, 10, 0), 5);
    EXPECT_EQ(VNK::clamp(-1, 10, 0), 0);
    EXPECT_EQ(VNK::clamp(11, 10, 0), 10);
    EXPECT_EQ(VNK::clamp(5, 0, 10), 5);
    // 15 on 0..10 maps to 150 on 0..100, which the clamped form cuts to 100. With a reversed
    // target range 100..0, the same input is clamped to 0.
    EXPECT_EQ(VNK::scaleClamp(15, 0, 10, 0, 100), 100);
    EXPECT_EQ(VNK::scaleClamp(15, 0, 10, 100, 0), 0);
    EXPECT_EQ(VNK::scaleClamp(5, 5, 5, 0, 100), 100);  // NaN quotient: the upper bound
    EXPECT_EQ(VNK::scale(15, 0, 10, 0, 100), 150);
    // Halves round toward positive infinity (2.5 → 3, -2.5 → -2). Negative places round to tens or
    // hundreds: 1234 at -2 gives 1200.
    EXPECT_EQ(VNK::round(2.5, 0), 3);
    EXPECT_EQ(VNK::round(-2.5, 0), -2);
    EXPECT_EQ(VNK::round(1234, -2), 1200);
    EXPECT_DOUBLE_EQ(VNK::round(3.14159, 2), 3.14);
    // t is not clamped, so 2 + (4 − 2) × 1.5 = 5.
    EXPECT_EQ(VNK::lerp(2, 4, 1.5), 5);
    EXPECT_EQ(VNK::NUMBER_MAX_VALUE, 179 * std::pow(10.0, 306));
}

TEST(VNKMath, AnglesAndDistances) {
    // Angles are in degrees with y growing downward. A point above the origin (y = -10) is at 90
    // and one below is at 270.
    EXPECT_NEAR(VNK::angle(0, 0, 10, 0), 0, 1e-12);
    EXPECT_NEAR(VNK::angle(0, 0, 0, -10), 90, 1e-12);
    EXPECT_NEAR(VNK::angle(0, 0, 0, 10), 270, 1e-12);
    // The result is the signed turn from the first angle to the second. 350 → 10 is +20, 10 → 350
    // is -20, and an exact half turn keeps the sign of its input.
    EXPECT_EQ(VNK::angleDifference(350, 10), 20);
    EXPECT_EQ(VNK::angleDifference(10, 350), -20);
    EXPECT_EQ(VNK::angleDifference(0, 180), 180);
    EXPECT_EQ(VNK::angleDifference(0, -180), -180);
    EXPECT_TRUE(std::isnan(VNK::angleDifference(0, std::nan(""))));  // no endless loop

    EXPECT_EQ(VNK::distance(0, 0, 3, 4), 5);
    EXPECT_EQ(VNK::distanceSquared(0, 0, 3, 4), 25);
    // Rects that share an edge are 0 apart. The rect at (13, 14) is 3 and 4 beyond the first box's
    // corner, giving 5. Argument order does not matter: a box at 20 and a box spanning 0..10 are
    // 10 apart.
    EXPECT_EQ(VNK::distanceRects(0, 0, 10, 10, 10, 0, 10, 10), 0);
    EXPECT_EQ(VNK::distanceRects(0, 0, 10, 10, 13, 14, 5, 5), 5);
    EXPECT_EQ(VNK::distanceRects(0, 0, 10, 10, 0, 15, 10, 10), 5);
    EXPECT_EQ(VNK::distanceRects(20, 0, 10, 10, 0, 0, 10, 10), 10);
    // A point on the box edge is 0 away. A point off a corner measures to that corner (3-4-5), and
    // a point beside an edge measures straight to it (2).
    EXPECT_EQ(VNK::distanceRectPoint(10, 5, 0, 0, 10, 10), 0);
    EXPECT_EQ(VNK::distanceRectPoint(13, 14, 0, 0, 10, 10), 5);
    EXPECT_EQ(VNK::distanceRectPoint(-3, -4, 0, 0, 10, 10), 5);
    EXPECT_EQ(VNK::distanceRectPoint(5, -2, 0, 0, 10, 10), 2);
}

TEST(VNKMath, PositionHelpersOnPointsAndEntities) {
    platform::Point p(0, 0);
    // At 90 degrees the 10-long offset points up, so y becomes -10.
    VNK::angleXY(p, 90, 10);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, -10, 1e-9);

    p.setTo(0, 0);
    // A step of 5 covers the full 5-long distance and lands exactly. A step of 1 moves along the
    // 3-4-5 direction to (0.6, 0.8).
    VNK::stepTowards(p, 3, 4, 5);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    p.setTo(0, 0);
    VNK::stepTowards(p, 3, 4, 1);
    EXPECT_NEAR(p.x, 0.6, 1e-12);
    EXPECT_NEAR(p.y, 0.8, 1e-12);

    platform::Point anchor(0, 0);
    p.setTo(10, 0);
    // anchorTo pulls the point to within 4 of the anchor, so 10 becomes 4. A radius of 20 already
    // contains it and leaves it in place.
    VNK::anchorTo(p, anchor, 4);
    EXPECT_EQ(p.x, 4);
    p.setTo(10, 0);
    VNK::anchorTo(p, anchor, 20);
    EXPECT_EQ(p.x, 10);

    p.setTo(10, 0);
    // Rotating (10, 0) by 90 degrees about the origin gives (0, -10), matching angleXY's upward
    // 90.
    VNK::rotateAround(p, anchor, 90);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, -10, 1e-9);

    // An entity is moved through its x/y properties, which add the camera
    // when it follows the camera.
    platform::Point camera(100, 0);
    // VNK::camera is a global pointer. It is pointed at a local point here and put back at the
    // end, so later tests keep their own camera.
    platform::Point* saved = VNK::camera;
    VNK::camera = &camera;
    auto e = std::make_shared<Entity>(0, 0);
    e->followCamera = true;
    VNK::clampInRect(e, 0, 0, 50, 50, 5);  // reads 100, clamps to 45, stores 45
    EXPECT_EQ(e->x, 45);
    // The raw field holds 45 while the getter adds the camera's 100 back, giving 145.
    EXPECT_EQ(e->get_x(), 145);
    VNK::camera = saved;
}

TEST(VNKMath, Colours) {
    // Channels are packed without masking, so a red of 256 spills into bit 24 and gives 0x1000000.
    EXPECT_EQ(VNK::getColorRGB(255, 128, 0), 0xFF8000);
    EXPECT_EQ(VNK::getColorRGB(256, 0, 0), 0x1000000);
    EXPECT_EQ(VNK::getRed(0x123456), 0x12);
    EXPECT_EQ(VNK::getGreen(0x123456), 0x34);
    EXPECT_EQ(VNK::getBlue(0x123456), 0x56);
    // Hue 0 and hue 1 both give red, and 0.5 gives cyan. A value of 0.5 gives 0x7F per channel. A
    // negative hue gives 0.
    EXPECT_EQ(VNK::getColorHSV(0, 1, 1), 0xFF0000);
    EXPECT_EQ(VNK::getColorHSV(1, 1, 1), 0xFF0000);
    EXPECT_EQ(VNK::getColorHSV(0.5, 1, 1), 0x00FFFF);
    EXPECT_EQ(VNK::getColorHSV(0, 0, 0.5), 0x7F7F7F);
    EXPECT_EQ(VNK::getColorHSV(-0.1, 1, 1), 0);
    // Hue is a fraction of a full turn: green is 1/3 and magenta 300/360. Grey has no hue, and its
    // value is its channel over 255 (128 / 255).
    EXPECT_DOUBLE_EQ(VNK::getColorHue(0x00FF00), 1.0 / 3);
    EXPECT_DOUBLE_EQ(VNK::getColorHue(0xFF00FF), 300.0 / 360);
    EXPECT_EQ(VNK::getColorHue(0x808080), 0);
    EXPECT_EQ(VNK::getColorSaturation(0), 0);
    EXPECT_DOUBLE_EQ(VNK::getColorValue(0x808080), 128.0 / 255);
    // Each ARGB channel moves a quarter of the way: green rises to 0x3F, blue falls to 0xC0 and
    // alpha stays 0xFF. Without t the result is the second colour, and a t of -1 gives the first.
    EXPECT_EQ(VNK::colorLerp(0xFF0000FF, 0xFF00FF00, 0.25), 0xFF003FC0u);
    EXPECT_EQ(VNK::colorLerp(0x11223344, 0x55667788), 0x55667788u);
    EXPECT_EQ(VNK::colorLerp(0x11223344, 0x55667788, -1), 0x11223344u);
}

TEST(VNKArrays, NextPrevSwapInsertFrames) {
    std::vector<int> v{1, 2, 3};
    // The last element wraps to the first unless loop is false, in which case it stays. A missing
    // value gives the first element.
    EXPECT_EQ(VNK::next(3, v), 1);
    EXPECT_EQ(VNK::next(3, v, false), 3);
    EXPECT_EQ(VNK::next(1, v, false), 2);
    EXPECT_EQ(VNK::next(9, v), 1);
    EXPECT_EQ(VNK::prev(1, v), 3);
    EXPECT_EQ(VNK::prev(1, v, false), 1);
    EXPECT_EQ(VNK::prev(9, v), 2);  // not found: index -1, so the second-to-last
    EXPECT_EQ(VNK::prev(9, std::vector<int>{4}), 4);
    // An empty array gives no element instead of reading out of range.
    EXPECT_EQ(VNK::next(1, std::vector<int>{}), 0);
    // With no elements, next and prev return a default-constructed value (0 or an empty string).
    EXPECT_EQ(VNK::prev(std::string("a"), std::vector<std::string>{}, false), "");

    // swap returns whichever of the two values the first argument is not.
    EXPECT_EQ(VNK::swap(2, 2, 5), 5);
    EXPECT_EQ(VNK::swap(5, 2, 5), 2);

    // The key comparator returns negative, zero or positive like a subtraction. insertSortedKey
    // uses it to find the slot and to skip an equal key, so 3 is not inserted twice.
    auto cmp = [](int e, int k) { return e - k; };
    std::vector<int> list{1, 3, 5};
    VNK::insertSortedKey(list, 4, cmp);
    EXPECT_EQ(list, (std::vector<int>{1, 3, 4, 5}));
    VNK::insertSortedKey(list, 3, cmp);
    EXPECT_EQ(list, (std::vector<int>{1, 3, 4, 5}));
    VNK::insertSortedKey(list, 9, cmp);
    VNK::insertSortedKey(list, 0, cmp);
    EXPECT_EQ(list, (std::vector<int>{0, 1, 3, 4, 5, 9}));
    std::vector<int> empty;
    VNK::insertSortedKey(empty, 7, cmp);
    EXPECT_EQ(empty, std::vector<int>{7});

    using F = std::vector<int>;
    // Ranges are inclusive and may run downward. The third argument counts frames to skip, so 1
    // gives a step of 2: 1, 3, 5. From 1 to 6 the same step stops at 5.
    EXPECT_EQ(VNK::frames(1, 5), (F{1, 2, 3, 4, 5}));
    EXPECT_EQ(VNK::frames(1, 5, 1), (F{1, 3, 5}));
    EXPECT_EQ(VNK::frames(1, 6, 1), (F{1, 3, 5}));
    EXPECT_EQ(VNK::frames(5, 1), (F{5, 4, 3, 2, 1}));
    EXPECT_EQ(VNK::frames(3, 3), (F{3}));
    // A step of 0 or less would never reach the end.
    EXPECT_EQ(VNK::frames(1, 5, -1), (F{1}));
    EXPECT_EQ(VNK::frames(5, 1, -3), (F{5}));
    // Near the int range the counter does not overflow.
    EXPECT_EQ(VNK::frames(2147483646, 2147483647, 5), (F{2147483646}));

    // clear empties the vector in place.
    VNK::clear(list);
    EXPECT_TRUE(list.empty());
}

// ---- Bitmap cache -------------------------------------------------------------------

class VNKBitmapCache : public ::testing::Test {
protected:
    // Each test gets fresh statics and an in-memory library holding a 2 × 2 bitmap of 0xFF00FF00,
    // encoded as PNG under "pic.png". TearDown unregisters the library, so no later test can load
    // it.
    void SetUp() override {
        VNK::resetForTests();
        auto lib = std::make_shared<platform::MemoryAssetLibrary>();
        platform::BitmapData pic(2, 2, true, 0xFF00FF00);
        lib->add("pic.png", platform::AssetType::IMAGE, platform::encodePng(pic));
        platform::Assets::registerLibrary("vnk-test", lib);
    }
    void TearDown() override {
        platform::Assets::unregisterLibrary("vnk-test");
        VNK::resetForTests();
    }
};

TEST_F(VNKBitmapCache, LoadsOnceAndCachesNothingForMissingAssets) {
    // The first call loads and caches the bitmap, and the second returns the same shared pointer.
    auto a = VNK::getBitmap("pic.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_EQ(VNK::getBitmap("pic.png"), a);

    // A missing asset gives null and leaves no entry behind.
    EXPECT_EQ(VNK::getBitmap("missing.png"), nullptr);
    EXPECT_EQ(VNK::_bitmap.count("missing.png"), 0u);

    // Removing disposes the cached bitmap and erases its entry, so a second remove reports false.
    // The next get then loads a new object.
    EXPECT_TRUE(VNK::removeBitmap("pic.png"));
    EXPECT_TRUE(a->disposed());
    EXPECT_FALSE(VNK::removeBitmap("pic.png"));
    auto b = VNK::getBitmap("pic.png");
    ASSERT_TRUE(b);
    EXPECT_NE(b, a);
}

TEST_F(VNKBitmapCache, OverwriteKeepsTheSameBitmapAndDropsDisposedOnes) {
    auto a = VNK::getBitmap("pic.png");
    // Overwriting an entry with the bitmap it already holds must not dispose it.
    VNK::overwriteBitmapCache("pic.png", a);
    EXPECT_FALSE(a->disposed());
    EXPECT_EQ(VNK::getBitmap("pic.png"), a);

    auto other = VNK::createBitmap(3, 3, true, 0x80FF0000);
    EXPECT_EQ(other->getPixel32(0, 0), 0x80FF0000u);
    // Replacing the entry with a different bitmap disposes the one it held.
    VNK::overwriteBitmapCache("pic.png", other);
    EXPECT_TRUE(a->disposed());
    EXPECT_EQ(VNK::getBitmap("pic.png"), other);

    // A bitmap disposed behind the cache's back is reloaded, not handed out.
    other->dispose();
    // A width of 2 shows this came from the asset again, not from the 3 × 3 bitmap that was
    // disposed.
    auto fresh = VNK::getBitmap("pic.png");
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->disposed());
    EXPECT_EQ(fresh->width(), 2);

    // Overwriting with null erases the entry outright.
    VNK::overwriteBitmapCache("pic.png", nullptr);
    EXPECT_EQ(VNK::_bitmap.count("pic.png"), 0u);
    EXPECT_FALSE(VNK::removeBitmap("pic.png"));
}

// ---- Volume, pan, console -------------------------------------------------------------

/// The statics as a program starts, no engine.
class VNKState : public ::testing::Test {
protected:
    // Resetting before and after keeps values set here from leaking into other tests.
    void SetUp() override { VNK::resetForTests(); }
    void TearDown() override { VNK::resetForTests(); }
};

TEST_F(VNKState, VolumeAndPanAreClamped) {
    // Volume is clamped only below, at 0, so 2 is kept. Pan is clamped to -1..1 in both
    // directions.
    EXPECT_EQ(VNK::set_volume(-0.5), 0);
    EXPECT_EQ(VNK::get_volume(), 0);
    EXPECT_EQ(VNK::_soundTransform.volume, 0);
    EXPECT_EQ(VNK::set_volume(2), 2);
    EXPECT_EQ(VNK::set_pan(3), 1);
    EXPECT_EQ(VNK::set_pan(-2), -1);
    EXPECT_EQ(VNK::_soundTransform.pan, -1);
    VNK::_soundTransform.pan = 0.25;  // the same value again does not touch the transform
    // -1 equals the pan already stored, so the setter returns early and leaves the edited 0.25 in
    // the transform.
    EXPECT_EQ(VNK::set_pan(-1), -1);
    EXPECT_EQ(VNK::_soundTransform.pan, 0.25);
}

TEST_F(VNKState, LogAndWatchReachOnlyAnExistingConsole) {
    // Logging before any console exists is dropped and does not create one.
    VNK::log("a", 1);
    EXPECT_FALSE(VNK::consoleEnabled());

    // get_console creates the console on first use and returns that same object afterwards.
    debug::Console& c = VNK::get_console();
    EXPECT_TRUE(VNK::consoleEnabled());
    EXPECT_EQ(&VNK::get_console(), &c);
    VNK::log("a", 1, 2.5, nullptr, true);
    VNK::log("two\nlines");
    VNK::watch("x");
    VNK::watch();
    VNK::watch("y", "z");
    // Arguments are joined with single spaces, nullptr prints as null and true as true. Text with
    // a newline becomes one log entry per line.
    EXPECT_EQ(c.LOG, (std::deque<std::string>{"a 1 2.5 null true", "two", "lines"}));
    EXPECT_EQ(c.WATCH_LIST, (std::vector<std::string>{"x", "y", "x", "y", "z"}));
}

TEST_F(VNKState, StageAndScreenOperationsNeedTheirObjects) {
    // Without a screen (no engine yet) resize refuses instead of failing on nothing.
    EXPECT_THROW(VNK::resize(704, 704), std::logic_error);
    // The refused resize leaves width at its load value.
    EXPECT_EQ(VNK::width, 0);
}

TEST_F(VNKState, StaticsByName) {
    // members() exposes the statics by name for reading and writing. An unknown name reports false
    // and leaves v unset.
    Reflectable& vnk = *VNK::members();
    EXPECT_EQ(vnk.classPath(), "VNK");
    MemberValue v;
    ASSERT_TRUE(vnk.getMember("VERSION", v));
    EXPECT_EQ(v, MemberValue(std::string("2.5.3")));
    ASSERT_TRUE(vnk.getMember("INT_MIN_VALUE", v));
    EXPECT_EQ(v, MemberValue(-2147483647 - 1));
    EXPECT_FALSE(vnk.getMember("nothing", v));

    // random advances the generator only when read as a property.
    VNK::set_randomSeed(1);
    // The last argument selects property semantics. Without it the stored value is read and _seed
    // stays at 1. With it the getter runs, advancing to the first value of seed 1.
    ASSERT_TRUE(vnk.getMember("random", v, false));
    EXPECT_EQ(VNK::_seed, 1);
    ASSERT_TRUE(vnk.getMember("random", v, true));
    EXPECT_EQ(v, MemberValue(16807 / 2147483647.0));

    // randomSeed goes through its setter only with property semantics.
    ASSERT_TRUE(vnk.setMember("randomSeed", 0, true));
    // With property semantics the setter clamps 0 to 1. A raw write stores 0 in randomSeed alone
    // and leaves _seed at 1.
    EXPECT_EQ(VNK::randomSeed, 1);
    EXPECT_EQ(VNK::_seed, 1);
    ASSERT_TRUE(vnk.setMember("randomSeed", 0, false));
    EXPECT_EQ(VNK::randomSeed, 0);
    EXPECT_EQ(VNK::_seed, 1);

    // volume and pan always go through their setters.
    ASSERT_TRUE(vnk.setMember("pan", 3.0, false));
    // Even a raw write of 3 goes through the pan setter, which clamps it to 1 and updates the
    // transform.
    EXPECT_EQ(VNK::get_pan(), 1);
    EXPECT_EQ(VNK::_soundTransform.pan, 1);

    // console: reading creates it.
    ASSERT_FALSE(VNK::consoleEnabled());
    ASSERT_TRUE(vnk.getMember("console", v));
    EXPECT_TRUE(VNK::consoleEnabled());

    // The statics can be tweened like any object's members.
    Record values{{"rate", 0.5}};
    // rate tweens from 1 toward 0.5 over one second. With elapsed at 0.5 one update is halfway: 1
    // + (0.5 − 1) × 0.5 = 0.75.
    auto tween = std::make_shared<tweens::misc::MultiVarTween>();
    tween->tween(VNK::members(), &values, 1);
    VNK::elapsed = 0.5;
    tween->update();
    EXPECT_DOUBLE_EQ(VNK::rate, 0.75);
}

// ---- Engine-bound state: tween, alarm, timeFlag, scene ------------------------------------

class Game : public Engine {
public:
    // A 64 × 64 game at 60 frames per second that renders to a buffer.
    Game() : Engine(64, 64, 60, false, RenderMode::BUFFER) {}
};

class VNKWithEngine : public ::testing::Test {
protected:
    // start runs the callback that creates the engine, which fills the VNK statics. TearDown
    // resets those statics before releasing the game and the app.
    void SetUp() override {
        VNK::resetForTests();
        app = std::make_unique<platform::HeadlessApp>();
        app->start([this] { game = Engine::create<Game>(); });
    }
    void TearDown() override {
        VNK::resetForTests();
        game.reset();
        app.reset();
    }
    std::unique_ptr<platform::HeadlessApp> app;
    std::shared_ptr<Game> game;
};

TEST_F(VNKWithEngine, TweenWithDelayWaitsForAnAlarm) {
    auto target = std::make_shared<Entity>(0, 0);
    Record values{{"x", 10.0}};
    TweenOptions options;
    options.delay = 0.5;
    options.tweener = VNK::tweener;
    // With a delay, no tween exists yet, so null is returned. An alarm on the given tweener
    // creates the tween when it fires.
    EXPECT_EQ(VNK::tween(target, &values, 1, &options), nullptr);
    EXPECT_FALSE(options.delay);  // taken out of the caller's options
    ASSERT_TRUE(VNK::tweener->_tween);
    auto* alarm = dynamic_cast<tweens::misc::Alarm*>(VNK::tweener->_tween.get());
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->get_duration(), 0.5);
    EXPECT_TRUE(alarm->active);

    // 0.0333 s per frame (100 ms frames are capped): the alarm ends in the
    // 16th frame and the tween of x starts on the global tweener.
    for (int i = 0; i < 16; ++i) app->frame(100);
    // The alarm has been replaced on the global tweener by the tween of x.
    ASSERT_TRUE(VNK::tweener->_tween);
    EXPECT_NE(dynamic_cast<tweens::misc::MultiVarTween*>(VNK::tweener->_tween.get()), nullptr);
    // Forty more capped frames cover well over the one-second duration, so x reaches 10.
    for (int i = 0; i < 40; ++i) app->frame(100);
    EXPECT_DOUBLE_EQ(target->x, 10);
    EXPECT_FALSE(VNK::tweener->_tween);  // one-shot: gone when done
}

TEST_F(VNKWithEngine, TweenOfAnEntityLivesOnTheEntity) {
    auto e = std::make_shared<Entity>(0, 0);
    Record values{{"y", 4.0}};
    // For an entity, the tween is added to the entity's own tweener rather than the global one.
    auto t = VNK::tween(e, &values, 1);
    ASSERT_TRUE(t);
    EXPECT_EQ(e->_tween, t);
    EXPECT_FALSE(VNK::tweener->_tween);
    EXPECT_TRUE(t->active);

    // An alarm with no callback still goes onto the global tweener, as a one-shot.
    auto a = VNK::alarm(2, nullptr);
    EXPECT_EQ(VNK::tweener->_tween, a);
    EXPECT_EQ(a->_type, TweenType::OneShot);
}

TEST_F(VNKWithEngine, TimeFlagMeasuresSecondsFromTheEngine) {
    // Each call returns the seconds since the previous one on the engine's clock. It gives 0.5
    // after a 500 ms frame even though the frame's elapsed time is capped.
    app->frame(500);
    EXPECT_NEAR(VNK::timeFlag(), 0.5, 1e-9);
    app->frame(250);
    EXPECT_NEAR(VNK::timeFlag(), 0.25, 1e-9);
}

TEST_F(VNKWithEngine, SceneAndWorldAreTheEnginesCurrentScene) {
    auto first = VNK::get_scene();
    ASSERT_TRUE(first);
    auto next = std::make_shared<Scene>();
    // set_world returns the scene still current. The switch waits for the next frame.
    EXPECT_EQ(VNK::set_world(next), first);
    EXPECT_EQ(VNK::get_world(), first);  // until the next scene check
    app->frame(17);
    EXPECT_EQ(VNK::get_scene(), next);
    // After the switch, VNK::camera points into the new scene, so setCamera and resetCamera write
    // to that scene's camera.
    EXPECT_EQ(VNK::camera, &next->camera);

    VNK::setCamera(3, 4);
    EXPECT_EQ(next->camera.x, 3);
    VNK::resetCamera();
    EXPECT_EQ(next->camera.y, 0);
}

TEST_F(VNKWithEngine, ResizeDerivesTheGameSizeFromTheFullScale) {
    // The engine made scaleX = scaleY = 704 / 64 for the 64 × 64 game.
    VNK::screen->set_scaleX(1);
    VNK::screen->set_scaleY(1);
    VNK::screen->set_scale(2);
    VNK::resize(704, 704);
    EXPECT_EQ(VNK::width, 352);
    EXPECT_EQ(VNK::halfWidth, 176);
    EXPECT_EQ(VNK::bounds.width, 352);
    VNK::screen->set_scale(3);
    VNK::resize(704, 704);
    EXPECT_EQ(VNK::width, 234);
    EXPECT_EQ(VNK::height, 234);
    EXPECT_EQ(VNK::screen->get_width(), 234);
}

TEST_F(VNKWithEngine, ResetForTestsPutsEveryStaticBackToItsLoadValue) {
    // A running engine with a scene, and every other static moved off its load value.
    VNK::set_scene(std::make_shared<Scene>());
    app->frame(17);
    ASSERT_TRUE(VNK::engine && VNK::stage && VNK::screen && VNK::entity && VNK::renderMode);
    platform::Point* const sceneCamera = VNK::camera;
    ASSERT_EQ(sceneCamera, &VNK::get_scene()->camera);
    VNK::get_console();
    VNK::camera->setTo(5, 6);
    VNK::buffer = VNK::createBitmap(1, 1);
    VNK::_bitmap["pic.png"] = VNK::buffer;
    VNK::width = VNK::height = VNK::windowWidth = VNK::windowHeight = 9;
    VNK::fixed = VNK::focused = true;
    VNK::frameRate = VNK::assignedFrameRate = VNK::elapsed = VNK::rate = 2;
    VNK::halfWidth = VNK::halfHeight = 4.5;
    VNK::defaultFont = "other.ttf";
    VNK::orientations = {1};
    VNK::set_randomSeed(5);
    VNK::_time = VNK::_updateTime = VNK::_renderTime = VNK::_gameTime = VNK::_systemTime = 3;
    VNK::set_volume(0.5);
    VNK::set_pan(0.5);
    VNK::point.setTo(1, 1);
    VNK::point2.setTo(1, 1);
    VNK::zero.setTo(1, 1);
    VNK::rect.width = 1;
    VNK::matrix.translate(1, 1);
    VNK::alarm(1);
    const auto oldTweener = VNK::tweener;
    const auto oldSprite = VNK::sprite;

    // A single call must undo every change made above.
    VNK::resetForTests();

    // By name: every static with a plain value holds its value at load.
    const std::map<std::string, MemberValue> valueAtLoad = {
        {"width", 0},
        {"height", 0},
        {"windowWidth", 0},
        {"windowHeight", 0},
        {"fixed", false},
        {"frameRate", 0.0},
        {"assignedFrameRate", 0.0},
        {"elapsed", 0.0},
        {"rate", 1.0},
        {"defaultFont", std::string("font/04B_03__.ttf")},
        {"focused", false},
        {"halfWidth", 0.0},
        {"halfHeight", 0.0},
        {"randomSeed", 0},
        {"_time", 0.0},
        {"_updateTime", 0.0},
        {"_renderTime", 0.0},
        {"_gameTime", 0.0},
        {"_systemTime", 0.0},
        {"_seed", 0},
        {"_volume", 1.0},
        {"_pan", 0.0},
        {"volume", 1.0},
        {"pan", 0.0},
        {"fullscreen", false},
        {"renderMode", {}},
        {"screen", {}},
        {"_console", {}},
        {"engine", {}},
        {"entity", {}},
        {"scene", {}},
        {"world", {}},
    };
    // Checked below, constants, functions, and names whose reading changes state.
    const std::set<std::string> elsewhere = {
        "buffer",  "bounds",        "camera",        "tweener",    "orientations", "_bitmap", "_soundTransform",
        "stage",   "point",         "point2",        "zero",       "rect",         "matrix",  "sprite",
        "VERSION", "INT_MIN_VALUE", "INT_MAX_VALUE", "blackColor", "DEG",          "RAD",     "NUMBER_MAX_VALUE",
        "choose",  "log",           "watch",         "console",    "random",       "time",
    };
    // Every reflected name must be either in the table or in the other set. Any static added later
    // without an expected load value fails here.
    Reflectable& vnk = *VNK::members();
    std::vector<std::string> names;
    vnk.memberNames(names);
    for (const std::string& name : names) {
        if (auto it = valueAtLoad.find(name); it != valueAtLoad.end()) {
            MemberValue v;
            ASSERT_TRUE(vnk.getMember(name, v, false)) << name;
            EXPECT_EQ(v, it->second) << name;
        } else {
            EXPECT_TRUE(elsewhere.count(name)) << name << ": a static without its load value in this test";
        }
    }
    // These statics have no plain value, so each is checked directly.
    EXPECT_FALSE(VNK::consoleEnabled());
    EXPECT_FALSE(VNK::buffer);
    EXPECT_FALSE(VNK::stage);
    EXPECT_TRUE(VNK::_bitmap.empty());
    EXPECT_TRUE(VNK::orientations.empty());
    EXPECT_EQ(VNK::_soundTransform.volume, 1);
    EXPECT_EQ(VNK::_soundTransform.pan, 0);
    // The camera no longer points into the old scene but at a point at (0, 0).
    EXPECT_NE(VNK::camera, sceneCamera);
    EXPECT_EQ(VNK::camera->x, 0);
    EXPECT_EQ(VNK::camera->y, 0);
    for (const platform::Point* p : {&VNK::point, &VNK::point2, &VNK::zero}) EXPECT_EQ(p->x + p->y, 0);
    EXPECT_EQ(VNK::rect.width, 0);
    EXPECT_EQ(VNK::bounds.width, 0);
    EXPECT_EQ(VNK::matrix.tx, 0);
    EXPECT_EQ(VNK::matrix.a, 1);
    // The tweener and sprite are replaced with new objects, and the new tweener holds no tween.
    EXPECT_NE(VNK::tweener, oldTweener);
    EXPECT_FALSE(VNK::tweener->get_hasTween());
    EXPECT_NE(VNK::sprite, oldSprite);
    // _seed is back to 0, so the generator is unseeded again and draws return 0.
    EXPECT_EQ(VNK::get_random(), 0);  // unseeded
}

}  // namespace
