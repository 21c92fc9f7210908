/*
 * Exercises entity collision and movement against a scene: box overlap, rectangle and point tests,
 * masks, type queries, position restoration, sub-pixel moveBy, blocked moves and clamping. The
 * fixture resets global state before each test and owns one Scene. put creates a probe through
 * box() with a type, position, size and tag, adds it and calls updateLists at once, so the queries
 * that follow can see it. Cases are tables checked in a loop, and each failure prints the
 * offending coordinates.
 */
#include <gtest/gtest.h>
#include <cmath>

#include <stdexcept>

#include "scene_fixtures.h"
#include "vornik/VNK.h"
#include "vornik/masks/Hitbox.h"

using namespace vornik;
using namespace scene_test;

namespace {

/// The sub-pixel remainder of horizontal movement, read by name.
double remainderX(const Entity& e) {
    // getMember fills v only when "_moveX" exists; otherwise the result is NaN, so an expectation
    // on it fails instead of matching 0.
    MemberValue v;
    return e.getMember("_moveX", v) ? memberNumber(v) : NAN;
}

class Collision : public ::testing::Test {
protected:
    void SetUp() override { resetGlobals(); }

    std::shared_ptr<Probe> put(const std::string& type, double x, double y, int w, int h, const char* tag = "") {
        auto e = box(type, x, y, w, h, tag);
        scene.add(e);
        // Added entities join a scene only when its lists update; without this call the type
        // queries in these tests would find nothing.
        scene.updateLists();
        return e;
    }

    Scene scene;
};

/// A mask whose every test throws.
class ThrowingMask : public Mask {
public:
    // Every mask test throws, so the tests can check that an entity's position is put back even
    // when a query unwinds.
    bool collideMask(Mask&) override { throw std::runtime_error("mask failed"); }
};

TEST_F(Collision, EntityAgainstEntityIsStrict) {
    auto me = put("", 0, 0, 10, 10);
    auto other = put("solid", 0, 0, 10, 10);
    struct Case {
        double x, y;
        bool hit;
    };
    // Both boxes are 10×10, with other at 0..10. At x = 10, me spans 10..20 and only touches, so
    // there is no hit. At 9.5 they overlap by half a pixel. Touching corners at (10, 10) miss,
    // while (9, 9) overlaps by 1×1.
    for (const Case& c : {Case{10, 0, false}, Case{9.5, 0, true}, Case{-10, 0, false}, Case{0, 10, false},
                          Case{0, -9.99, true}, Case{10, 10, false}, Case{9, 9, true}}) {
        // Querying by type and querying one given entity must agree on every case.
        EXPECT_EQ(me->collide("solid", c.x, c.y) != nullptr, c.hit) << c.x << "," << c.y;
        EXPECT_EQ(me->collideWith(other, c.x, c.y) != nullptr, c.hit) << c.x << "," << c.y;
    }
    // origins shift the boxes
    other->originX = 5;  // other's box now spans -5 .. 5
    EXPECT_EQ(me->collide("solid", 5, 0), nullptr);
    EXPECT_EQ(me->collide("solid", 4, 0), other);
}

TEST_F(Collision, RectanglesAreInclusivePointsHalfOpen) {
    auto e = std::make_shared<Probe>();
    // An origin of (2, 2) puts the box 2 pixels up and left of the entity's position.
    e->setHitbox(10, 10, 2, 2);  // box -2 .. 8
    struct Case {
        double rx, ry, rw, rh;
        bool hit;
    };
    // Rectangles count edge contact. A rectangle starting at 8 touches the right edge and hits,
    // and one ending at -7 + 5 = -2 touches the left edge. A zero-size rectangle on the bottom
    // edge also hits.
    for (const Case& c : {Case{8, 0, 5, 5, true}, Case{8.01, 0, 5, 5, false}, Case{-7, -7, 5, 5, true},
                          Case{-7.01, 0, 5, 5, false}, Case{0, 8, 0, 0, true}}) {
        EXPECT_EQ(e->collideRect(0, 0, c.rx, c.ry, c.rw, c.rh), c.hit) << c.rx << "," << c.ry;
    }
    struct Point {
        double px, py;
        bool hit;
    };
    // Points include the left and top edges (-2) but exclude the right and bottom ones (8).
    for (const Point& c : {Point{-2, -2, true}, Point{7.99, 7.99, true}, Point{8, 0, false}, Point{0, 8, false},
                           Point{-2.01, 0, false}}) {
        EXPECT_EQ(e->collidePoint(0, 0, c.px, c.py), c.hit) << c.px << "," << c.py;
    }
}

TEST_F(Collision, MasksDecideAfterTheBoxes) {
    // A 4x4 box mask at offset (6, 6) inside a hand-set 10x10 hit box.
    auto e = put("", 0, 0, 10, 10);
    // set_mask copies the mask's geometry into the hit box: origin -6 and width 4, so the box
    // spans x+6..x+10.
    auto mask = std::make_shared<masks::Hitbox>(4, 4, 6, 6);
    e->set_mask(mask);
    EXPECT_EQ(e->originX, -6);
    EXPECT_EQ(e->width, 4);
    e->setHitbox(10, 10);  // widen the box again by hand: the mask still decides

    // The target covers 1..3. The widened box overlaps it at (0, 0), but the mask at 6..10 does
    // not, so there is no hit. Shifted by -5, the mask covers 1..5 and hits.
    auto target = put("t", 1, 1, 2, 2);
    EXPECT_EQ(e->collide("t", 0, 0), nullptr);
    EXPECT_EQ(e->collide("t", -5, -5), target);
    EXPECT_FALSE(e->collideRect(0, 0, 0, 0, 3, 3));
    EXPECT_TRUE(e->collideRect(0, 0, 7, 7, 1, 1));
    EXPECT_FALSE(e->collidePoint(0, 0, 1, 1));
    EXPECT_TRUE(e->collidePoint(0, 0, 9, 9));
    // from the other side: the unmasked entity asks the mask
    EXPECT_EQ(target->collide("", 1, 1), nullptr);
    EXPECT_EQ(target->collideWith(e, 7, 7), e);
}

TEST_F(Collision, QueriesByType) {
    auto me = put("solid", 0, 0, 10, 10, "me");
    auto a = put("solid", 5, 0, 10, 10, "a");
    auto b = put("boundary", 5, 0, 10, 10, "b");
    auto c = put("solid", 6, 0, 10, 10, "c");

    EXPECT_EQ(me->collide("solid", 0, 0), c);  // never itself; the one that joined last first
    // The order of types in a SolidType decides which match comes first. An empty list, given
    // either way, finds nothing.
    EXPECT_EQ(me->collideTypes(SolidType{"boundary", "solid"}, 0, 0), b);
    EXPECT_EQ(me->collideTypes(SolidType(std::vector<std::string>{"solid", "boundary"}), 0, 0), c);
    EXPECT_EQ(me->collideTypes(SolidType(std::vector<std::string>{}), 0, 0), nullptr);
    EXPECT_EQ(me->collideTypes(SolidType{}, 0, 0), nullptr);
    EXPECT_EQ(me->collideTypes("boundary", 0, 0), b);

    // collideInto appends to what the array already holds; the matches arrive in reverse joining
    // order.
    EntityArray into{me, me};
    me->collideInto("solid", 0, 0, into);
    EXPECT_EQ(into, (EntityArray{me, me, c, a}));
    into.clear();
    me->collideTypesInto({"boundary", "solid"}, 0, 0, into);
    EXPECT_EQ(into, (EntityArray{b, c, a}));

    // A non-collidable target is skipped. A non-collidable caller finds nothing, even through
    // collideWith.
    c->collidable = false;
    EXPECT_EQ(me->collide("solid", 0, 0), a);
    me->collidable = false;
    EXPECT_EQ(me->collide("solid", 0, 0), nullptr);
    EXPECT_EQ(me->collideWith(a, 0, 0), nullptr);
    into.clear();
    me->collideInto("solid", 0, 0, into);
    EXPECT_TRUE(into.empty());
}

TEST_F(Collision, OutsideASceneOnlyDirectTestsWork) {
    // These probes are never added to a scene. Type queries come back empty, while direct entity,
    // rectangle and point tests still work.
    auto a = box("solid", 0, 0, 10, 10);
    auto b = box("solid", 5, 5, 10, 10);
    EXPECT_EQ(a->collide("solid", 0, 0), nullptr);
    EXPECT_EQ(a->collideTypes("solid", 0, 0), nullptr);
    EntityArray into;
    a->collideInto("solid", 0, 0, into);
    a->collideTypesInto({"solid"}, 0, 0, into);
    EXPECT_TRUE(into.empty());
    EXPECT_EQ(a->collideWith(b, 0, 0), b);
    EXPECT_TRUE(a->collideRect(0, 0, 9, 9, 1, 1));
    EXPECT_TRUE(a->collidePoint(0, 0, 9, 9));
}

TEST_F(Collision, PositionIsRestoredAfterEveryQuery) {
    auto me = put("", 3.25, 4.5, 10, 10);
    auto other = put("t", 0, 0, 10, 10);
    // Even with followCamera set and the camera moved, every query must leave x and y exactly as
    // they were.
    me->followCamera = true;
    VNK::camera->setTo(100, 200);
    auto check = [&] {
        EXPECT_EQ(me->x, 3.25);
        EXPECT_EQ(me->y, 4.5);
    };
    EntityArray into;
    me->collide("t", 1, 1);
    check();
    me->collideWith(other, 1, 1);
    check();
    me->collideInto("t", 1, 1, into);
    check();
    // With a mask set, collideRect and collidePoint go through the mask.
    me->set_mask(std::make_shared<masks::Hitbox>(10, 10));
    me->collideRect(1, 1, 0, 0, 5, 5);
    check();
    me->collidePoint(1, 1, 2, 2);
    check();

    // and when a mask throws in the middle of the test
    VNK::camera->setTo(0, 0);
    me->set_mask(std::make_shared<ThrowingMask>());
    // Restoring a 10×10 box keeps the boxes overlapping, so the throwing mask is actually
    // consulted.
    me->setHitbox(10, 10);
    EXPECT_THROW(me->collide("t", 1, 1), std::runtime_error);
    check();
    EXPECT_THROW(me->collideWith(other, 1, 1), std::runtime_error);
    check();
    EXPECT_THROW(me->collideInto("t", 1, 1, into), std::runtime_error);
    check();
    EXPECT_THROW(me->collideRect(1, 1, 0, 0, 5, 5), std::runtime_error);
    check();
    EXPECT_THROW(me->collidePoint(1, 1, 2, 2), std::runtime_error);
    check();
}

TEST_F(Collision, MoveByKeepsSubPixelRemainders) {
    struct Case {
        const char* name;
        std::vector<double> steps;
        std::vector<double> positions;  // x after each step
        double remainder;
    };
    // Worked example for 0.4 three times. 0.4 rounds to 0 and leaves 0.4. The next 0.8 rounds to 1
    // and leaves -0.2. The last -0.2 + 0.4 = 0.2 rounds to 0. A half step rounds toward positive
    // infinity: 0.5 moves to 1, while -0.5 stays at 0.
    const Case cases[] = {
        {"0.4 three times", {0.4, 0.4, 0.4}, {0, 1, 1}, 0.2},
        {"0.5 rounds up", {0.5}, {1}, -0.5},
        {"-0.5 stays", {-0.5}, {0}, -0.5},
        {"-0.6 moves", {-0.6}, {-1}, 0.4},
        {"whole steps", {3, -5}, {3, -2}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Entity e;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            e.moveBy(c.steps[i], 0);
            EXPECT_EQ(e.x, c.positions[i]) << "step " << i;
        }
        EXPECT_NEAR(remainderX(e), c.remainder, 1e-12);
        EXPECT_EQ(e.y, 0);
    }
}

/// An entity that may pass through entities tagged "ghost".
class Walker : public Probe {
public:
    using Probe::Probe;
    // Returning false lets the walker pass through entities tagged "ghost"; the cast treats each
    // entity tested as a Probe.
    bool moveCollideX(Entity& e) override { return static_cast<Probe&>(e).tag != "ghost"; }
    bool moveCollideY(Entity& e) override { return static_cast<Probe&>(e).tag != "ghost"; }
};

TEST_F(Collision, BlockedMoves) {
    struct Case {
        const char* name;
        const char* wallTag;
        double wallX;
        int wallW;
        double dx;
        bool sweep;
        double want;
    };
    // The walker is 10 wide at x = 0; its right edge is at 10.
    const Case cases[] = {
        {"blocked destination steps up to the wall", "wall", 15, 5, 8, false, 5},
        {"hook lets it pass", "ghost", 15, 5, 8, false, 8},
        {"free destination jumps through a thin wall", "wall", 13, 2, 20, false, 20},
        {"sweep stops at a thin wall", "wall", 13, 2, 20, true, 3},
        {"leftwards", "wall", -20, 15, -25, false, -5},
        {"nothing in the way", "wall", 50, 5, 8, true, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        auto w = std::make_shared<Walker>("w");
        w->setHitbox(10, 10);
        auto wall = box("solid", c.wallX, 0, c.wallW, 10, c.wallTag);
        s.add(w);
        s.add(wall);
        s.updateLists();
        w->moveBy(c.dx, 0, "solid", c.sweep);
        EXPECT_EQ(w->x, c.want);
        EXPECT_EQ(remainderX(*w), 0);
    }
}

TEST_F(Collision, BlockedMovesPerAxis) {
    auto w = put("", 0, 0, 10, 10);
    // The floor's top is at 14, 4 below the walker's bottom at 10. The wall's left edge is at 13,
    // 3 to the right of the walker's right edge.
    put("solid", 0, 14, 10, 10);     // floor 4 below
    put("boundary", 13, 0, 10, 10);  // wall 3 right
    w->moveBy(6.4, 6.4, SolidType{"solid", "boundary"});
    EXPECT_EQ(w->x, 3);
    EXPECT_EQ(w->y, 4);
    // 6.4 moves 6 whole pixels and keeps 0.4; the 3 blocked pixels are lost.
    EXPECT_NEAR(remainderX(*w), 0.4, 1e-12);  // dropped pixels do not return to the remainder
    // a non-collidable entity moves without tests
    w->collidable = false;
    w->moveBy(5, 5, SolidType{"solid", "boundary"});
    // Starting from (3, 4), an unchecked move of 5 lands at (8, 9).
    EXPECT_EQ(w->x, 8);
    EXPECT_EQ(w->y, 9);
}

TEST_F(Collision, NonFiniteMovesMoveNothingAndEnd) {
    auto w = put("", 0, 0, 10, 10);
    put("solid", 0, 40, 10, 10);
    const double bad[] = {std::nan(""), INFINITY, -INFINITY};
    for (double v : bad) {
        // A non-finite axis moves nothing. The finite y step of 2, taken three times, adds 6 and
        // stops well short of the floor at 40.
        w->moveBy(v, v, "solid", true);
        w->moveBy(v, 2, "solid", false);
    }
    EXPECT_EQ(w->x, 0);
    EXPECT_EQ(w->y, 6);
    EXPECT_EQ(remainderX(*w), 0);
}

TEST_F(Collision, MoveHelpers) {
    Entity e;
    // 90 degrees points up, which is negative y on screen.
    e.moveAtAngle(90, 10);
    EXPECT_EQ(e.x, 0);
    EXPECT_EQ(e.y, -10);
    e.moveAtAngle(180, 4);
    EXPECT_EQ(e.x, -4);

    Entity t(0, 0);
    // Moving towards (3, 0) from 3 pixels away with a speed of 10 stops on the target. Towards (3,
    // 100), it moves the full 10.
    t.moveTowards(3, 0, 10);
    EXPECT_EQ(t.x, 3);
    t.moveTowards(3, 100, 10);
    EXPECT_EQ(t.y, 10);
    t.moveTo(-2, 7);
    EXPECT_EQ(t.x, -2);
    EXPECT_EQ(t.y, 7);
}

TEST_F(Collision, Clamping) {
    struct Case {
        double x;
        double want;
    };
    // The 20-wide box must stay inside 0..100. At -5 it is pushed to 0, and at 90 its right edge
    // is pulled back to 100, so x becomes 80.
    for (const Case& c : {Case{-5, 0}, Case{90, 80}, Case{40, 40}}) {
        Entity e(c.x, 0);
        e.setHitbox(20, 20);
        e.clampHorizontal(0, 100);
        EXPECT_EQ(e.x, c.want);
    }
    Entity e(0, 0);
    e.setHitbox(20, 20, 5, 5);
    // The box top is at y - 5 = -5. The third argument moves the limit in to 10, so y becomes 15.
    e.clampVertical(0, 100, 10);  // box top at -5 -> 10
    EXPECT_EQ(e.y, 15);
    // When the box is wider than the range, its right edge is placed at 10, so the box starts at
    // -10 and x = -10 + 5 = -5.
    e.clampHorizontal(0, 10);  // narrower than the box: the right edge wins
    EXPECT_EQ(e.x, -5);
}

}  // namespace
