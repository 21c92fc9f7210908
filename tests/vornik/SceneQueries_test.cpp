/*
 * Checks the query side of Scene: counts, layer, type and class lookups, collision by point, rect,
 * line and circle, nearest-entity searches and the static square-distance helpers. Each fixture
 * test starts with resetGlobals() and an empty Scene. put() builds a box through the fixture, sets
 * its layer and applies updateLists at once, so every query sees the entity as a member. Several
 * expectations pin list order: layer and member lists run in join order and type lists run from
 * the last joined. The single-result queries use that order to break ties.
 */
#include <gtest/gtest.h>

#include <limits>

#include "scene_fixtures.h"

#include "vornik/VNK.h"

using namespace vornik;
using namespace scene_test;

namespace {

class SceneQueries : public ::testing::Test {
protected:
    void SetUp() override { resetGlobals(); }

    // add only queues the entity, so updateLists runs after each add; without it the queries below
    // would still find nothing.
    std::shared_ptr<Probe> put(const std::string& type, double x, double y, int w, int h, const char* tag = "",
                               int layer = 0) {
        auto e = box(type, x, y, w, h, tag);
        e->set_layer(layer);
        scene.add(e);
        scene.updateLists();
        return e;
    }

    Scene scene;
};

TEST_F(SceneQueries, EmptySceneAndUnknownNames) {
    EXPECT_EQ(scene.get_count(), 0);
    EXPECT_EQ(scene.get_first(), nullptr);
    EXPECT_EQ(scene.get_layers(), 0);
    EXPECT_EQ(scene.get_farthest(), nullptr);
    EXPECT_EQ(scene.get_nearest(), nullptr);
    EXPECT_EQ(scene.get_layerFarthest(), 0);
    EXPECT_EQ(scene.get_layerNearest(), 0);
    EXPECT_EQ(scene.get_uniqueTypes(), 0);

    // One member of type t is present, so the misses below come from unknown type, layer and class
    // names rather than from an empty scene.
    put("t", 0, 0, 1, 1);
    EXPECT_EQ(scene.typeCount("nope"), 0);
    EXPECT_EQ(scene.layerCount(9), 0);
    EXPECT_EQ(scene.classCount("Nope"), 0);
    // An unknown type gives nullptr, not an empty list, so callers must check before iterating.
    EXPECT_EQ(scene.entitiesForType("nope"), nullptr);
    EXPECT_EQ(scene.layerFirst(9), nullptr);
    EXPECT_EQ(scene.layerLast(9), nullptr);
    EntityArray into;
    scene.getType("nope", into);
    scene.getLayer(9, into);
    EXPECT_TRUE(into.empty());
    EXPECT_EQ(scene.collideRect("nope", 0, 0, 10, 10), nullptr);
    EXPECT_EQ(scene.nearestToPoint("nope", 0, 0), nullptr);
}

TEST_F(SceneQueries, LayerAndListAccessors) {
    auto a = put("t", 0, 0, 1, 1, "a", 4);
    auto b = put("t", 0, 0, 1, 1, "b", 4);
    auto c = put("u", 0, 0, 1, 1, "c", 1);
    // d has the empty type, which get_uniqueTypes does not count: only t and u make the 2 below.
    auto d = put("", 0, 0, 1, 1, "d", 1);
    // The nearest layer is the highest number (4) and the farthest the lowest (1); get_nearest is
    // the first of layer 4 (a) and get_farthest the last of layer 1 (d).
    EXPECT_EQ(scene.get_layerNearest(), 4);
    EXPECT_EQ(scene.get_layerFarthest(), 1);
    EXPECT_EQ(scene.get_nearest(), a);
    EXPECT_EQ(scene.get_farthest(), d);
    EXPECT_EQ(scene.get_first(), a);
    EXPECT_EQ(scene.get_layers(), 2);
    EXPECT_EQ(scene.get_uniqueTypes(), 2);
    EXPECT_EQ(scene.typeCount("t"), 2);
    EXPECT_EQ(scene.layerCount(1), 2);
    EXPECT_EQ(scene.layerFirst(1), c);
    EXPECT_EQ(scene.layerLast(1), d);

    // arrays are appended to, type lists run from the last joined
    EntityArray into{d, d};
    // into already holds d, d; getType appends after them, with b before a because b joined the
    // type later.
    scene.getType("t", into);
    EXPECT_EQ(into, (EntityArray{d, d, b, a}));
    into.clear();
    scene.getLayer(4, into);
    EXPECT_EQ(into, (EntityArray{a, b}));
    into.clear();
    scene.getAll(into);
    EXPECT_EQ(into, (EntityArray{a, b, c, d}));

    auto s = std::make_shared<SubProbe>("s");
    scene.add(s);
    scene.updateLists();
    EXPECT_EQ(scene.classFirst(EntityClass::of<Probe>()), a);
    EXPECT_EQ(scene.classFirst(EntityClass::of<SubProbe>()), s);
    into.clear();
    scene.getClass(EntityClass::of<SubProbe>(), into);
    EXPECT_EQ(into, (EntityArray{s}));
    // A query for the Entity class still returns a, so class lookups also match members whose
    // class derives from the one asked.
    EXPECT_EQ(scene.classFirst(EntityClass::of<Entity>()), a);

    // the type's list itself, not a copy: it follows the type's members
    const EntityList* list = scene.entitiesForType("t");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::vector<Entity*>(list->begin(), list->end()), (std::vector<Entity*>{b.get(), a.get()}));
    // set_type refiles a at once, without updateLists, and the list object itself loses a.
    a->set_type("v");
    EXPECT_EQ(scene.entitiesForType("t"), list);
    EXPECT_EQ(std::vector<Entity*>(list->begin(), list->end()), (std::vector<Entity*>{b.get()}));
}

TEST_F(SceneQueries, PointAndRectQueries) {
    // low covers 0..10 on both axes; top and last both cover 5..15.
    auto low = put("t", 0, 0, 10, 10, "low", 2);
    auto top = put("t", 5, 5, 10, 10, "top", 1);
    auto last = put("t", 5, 5, 10, 10, "last", 1);
    // the lowest layer wins; among equals the one that joined the type last
    EXPECT_EQ(scene.collidePoint("t", 7, 7), last);
    EXPECT_EQ(scene.collidePoint("t", 2, 2), low);
    EXPECT_EQ(scene.collidePoint("t", 15, 7), nullptr);     // right edge excluded
    EXPECT_EQ(scene.collideRect("t", 15, 15, 3, 3), last);  // touching corner counts
    EXPECT_EQ(scene.collideRect("t", 16, 0, 3, 3), nullptr);

    EntityArray into;
    scene.collidePointInto("t", 7, 7, into);
    // The Into variants collect every hit in type-list order, last joined first, whatever the
    // layer.
    EXPECT_EQ(into, (EntityArray{last, top, low}));
    into.clear();
    // This rect spans -5..0 on both axes and meets only low's corner at (0,0).
    scene.collideRectInto("t", -5, -5, 5, 5, into);
    EXPECT_EQ(into, (EntityArray{low}));

    // not collidable: skipped by the collision queries, seen by the circle and nearest ones
    last->collidable = false;
    top->collidable = false;
    low->collidable = false;
    EXPECT_EQ(scene.collidePoint("t", 7, 7), nullptr);
    EXPECT_EQ(scene.collideRect("t", 0, 0, 20, 20), nullptr);
    EXPECT_EQ(scene.collideLine("t", 0, 7, 20, 7), nullptr);
    into.clear();
    scene.collidePointInto("t", 7, 7, into);
    scene.collideRectInto("t", 0, 0, 20, 20, into);
    EXPECT_TRUE(into.empty());
    scene.collideCircleInto("t", 0, 0, 8, into);
    // A radius of 8 around the origin reaches positions (0,0) and (5,5), about 7.07 away, so all
    // three are kept.
    EXPECT_EQ(into, (EntityArray{last, top, low}));
    // top and last share the position (5,5); last is returned because it comes first in the type
    // list.
    EXPECT_EQ(scene.nearestToPoint("t", 100, 100), last);
}

TEST_F(SceneQueries, CircleIsStrict) {
    // on's position (3,4) is exactly 5 from the centre and is left out, while in at (3,3.9) is
    // closer and is kept: the radius bound is exclusive.
    auto on = put("t", 3, 4, 1, 1);
    auto in = put("t", 3, 3.9, 1, 1);
    EntityArray into;
    scene.collideCircleInto("t", 0, 0, 5, into);
    EXPECT_EQ(into, (EntityArray{in}));
}

TEST_F(SceneQueries, CollideLineSampling) {
    struct Case {
        const char* name;
        double ex, ey;  // an entity there, w x 1
        int w;
        // Samples are taken every precision pixels along the segment's longer axis.
        int fromX, fromY, toX, toY, precision;
        bool hit;
        double px, py;  // the point afterwards
    };
    // Worked examples: with precision 1 the samples are x=0..9 and the end x=10 is not tested, so
    // an entity at 10 is missed; one at 9 is hit and the point is left one step back at 8. With
    // precision 4 the samples are 0, 4 and 8, then the end 10. A box spanning 5..9 is first met at
    // sample 8, and the point is refined to 4, just before its left edge. On the steep line, y
    // walks 0..4 and x = 4*y/10 = 1.6.
    const Case cases[] = {
        {"precision 1 stops before the end", 10, 0, 1, 0, 0, 10, 0, 1, false, 10, 0},
        {"precision 1 finds x = 9", 9, 0, 1, 0, 0, 10, 0, 1, true, 8, 0},
        {"hit at the first sample gives one step before", 0, 0, 1, 0, 0, 10, 0, 1, true, -1, 0},
        {"precision 4 tests the end point", 10, 0, 1, 0, 0, 10, 0, 4, true, 8, 0},
        {"precision 4 refines a hit between samples", 5, 0, 4, 0, 0, 10, 0, 4, true, 4, 0},
        {"backwards", 3, 0, 1, 10, 0, 0, 0, 1, true, 4, 0},
        {"steep line walks y", 2, 5, 1, 0, 0, 4, 10, 1, true, 1.6, 4},
        {"start equals end", 5, 5, 1, 5, 5, 5, 5, 1, true, 5, 5},
        {"no hit leaves the end in the point", 50, 50, 1, 0, 0, 10, 10, 3, false, 10, 10},
        {"a segment shorter than the precision tests its end", 2, 0, 1, 0, 0, 2, 0, 4, true, 1, 0},
        {"a short steep segment tests its end", 1, 3, 1, 0, 0, 1, 3, 5, true, 2.0 / 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per case keeps the one box the only candidate.
        Scene s;
        auto e = box("t", c.ex, c.ey, c.w, 1);
        s.add(e);
        s.updateLists();
        // The point starts at (-99,-99), so each case shows the value collideLine wrote, even on a
        // miss.
        platform::Point p(-99, -99);
        EXPECT_EQ(s.collideLine("t", c.fromX, c.fromY, c.toX, c.toY, c.precision, &p) != nullptr, c.hit);
        EXPECT_NEAR(p.x, c.px, 1e-9);
        EXPECT_NEAR(p.y, c.py, 1e-9);
        // Without a point argument the same hit or miss must come back.
        EXPECT_EQ(s.collideLine("t", c.fromX, c.fromY, c.toX, c.toY, c.precision) != nullptr, c.hit);
    }
}

TEST_F(SceneQueries, CollideLineOverLongSegments) {
    // 65536 squared does not fit 32 bits; the segment is still long.
    const int far = 65536;
    // The wall spans x 32500..33500; samples every 1000 pixels reach it at 33000.
    auto wall = put("t", 32500, 0, 1000, 1);
    EXPECT_EQ(scene.collideLine("t", 0, 0, far, 0, 1000), wall);
    platform::Point p;
    // The vertical line never reaches x 32500, so it misses, and the point is left at the
    // segment's end.
    EXPECT_EQ(scene.collideLine("t", 0, 0, 0, far, 1000, &p), nullptr);
    EXPECT_EQ(p.y, far);
}

TEST_F(SceneQueries, NearestQueries) {
    // a sits at (10,0) and b at (0,20), both 4x4.
    auto a = put("t", 10, 0, 4, 4, "a");
    auto b = put("t", 0, 20, 4, 4, "b");
    a->originX = 2;
    // From (0,5), a's position is sqrt(125), about 11.2, away and b's is 15; from (0,15), a is
    // about 18 away and b is 5.
    EXPECT_EQ(scene.nearestToPoint("t", 0, 5), a);  // by position, not by box
    EXPECT_EQ(scene.nearestToPoint("t", 0, 15), b);
    // With the last argument true, distance is taken to boxes, and a point inside a's box is at no
    // distance from it.
    EXPECT_EQ(scene.nearestToPoint("t", 9, 3, true), a);  // inside a's box
    EXPECT_EQ(scene.nearestToRect("t", 0, 0, 3, 3), a);   // gap 5 to a, 17 to b

    // ref is never added to the scene; it only supplies a reference position and box.
    auto ref = std::make_shared<Probe>("r", nullptr, 1, 18);
    ref->setHitbox(2, 2, 1, 1);
    EXPECT_EQ(scene.nearestToEntity("t", *ref), b);
    EXPECT_EQ(scene.nearestToEntity("t", *ref, true), b);
    // the reference entity is a candidate when it has the type
    EXPECT_EQ(scene.nearestToEntity("t", *b), b);

    // s is a Probe right beside ref; sub is a SubProbe of type t far away at (30,30).
    auto s = put("t", 1, 19, 1, 1, "s");
    auto sub = std::make_shared<SubProbe>("sub", nullptr, 30, 30);
    sub->set_type("t");
    scene.add(sub);
    scene.updateLists();
    // nearestToClass keeps only candidates of the given class, so asking for SubProbe returns the
    // distant sub.
    EXPECT_EQ(scene.nearestToClass("t", *ref, EntityClass::of<SubProbe>()), sub);
    EXPECT_EQ(scene.nearestToClass("t", *ref, EntityClass::of<Probe>()), s);
}

TEST(SceneDistances, SquareRectsAndPointRect) {
    struct Rects {
        double x1, y1, w1, h1, x2, y2, w2, h2, want;
    };
    // Worked: the second rect is 3 right of the first with y overlapping, giving 9; the third has
    // gaps of 3 and 4, giving 9+16=25. The fifth ends at y=-2, 2 above, giving 4; the sixth only
    // touches at x=10, giving 0.
    for (const Rects& r : {Rects{0, 0, 10, 10, 5, 5, 10, 10, 0}, Rects{0, 0, 10, 10, 13, 2, 5, 5, 9},
                           Rects{0, 0, 10, 10, 13, 14, 5, 5, 25}, Rects{13, 14, 5, 5, 0, 0, 10, 10, 25},
                           Rects{0, 0, 10, 10, 2, -7, 5, 5, 4}, Rects{0, 0, 10, 10, 10, 0, 5, 5, 0}}) {
        EXPECT_EQ(Scene::squareRects(r.x1, r.y1, r.w1, r.h1, r.x2, r.y2, r.w2, r.h2), r.want) << r.x2 << "," << r.y2;
    }
    // (13,5) is 3 right of the box, giving 9; (-3,-4) has gaps of 3 and 4 to the corner, giving
    // 25.
    EXPECT_EQ(Scene::squarePointRect(10, 5, 0, 0, 10, 10), 0);  // on the edge
    EXPECT_EQ(Scene::squarePointRect(13, 5, 0, 0, 10, 10), 9);
    EXPECT_EQ(Scene::squarePointRect(5, -2, 0, 0, 10, 10), 4);
    EXPECT_EQ(Scene::squarePointRect(13, 14, 0, 0, 10, 10), 25);
    EXPECT_EQ(Scene::squarePointRect(-3, -4, 0, 0, 10, 10), 25);
}

// A rectangle of no size is a point (or a line): on or inside the other
// rectangle it is at distance 0, and no distance is negative. Both the
// distance and its square, in both argument orders.
TEST(SceneDistances, RectanglesOfNoSize) {
    struct Case {
        double x1, y1, w1, h1, x2, y2, w2, h2, distance;
    };
    // Worked: the point (13,14) is 3 and 4 from the corner (10,10), a distance of 5; the 0x20 line
    // at x=5 crosses the rect, a distance of 0.
    for (const Case& c :
         {Case{0, 0, 10, 10, 0, 5, 0, 0, 0}, Case{0, 0, 10, 10, 5, 5, 0, 0, 0}, Case{0, 0, 10, 10, 10, 5, 0, 0, 0},
          Case{0, 0, 10, 10, 10, 10, 0, 0, 0}, Case{0, 0, 10, 10, 13, 14, 0, 0, 5}, Case{0, 0, 10, 10, 5, 13, 0, 0, 3},
          Case{0, 0, 10, 10, 5, 0, 0, 20, 0}, Case{0, 0, 0, 0, 3, 4, 0, 0, 5}, Case{2, 2, 0, 0, 2, 2, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.x2 << "," << c.y2 << " " << c.w2 << "x" << c.h2);
        EXPECT_EQ(VNK::distanceRects(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.distance);
        EXPECT_EQ(VNK::distanceRects(c.x2, c.y2, c.w2, c.h2, c.x1, c.y1, c.w1, c.h1), c.distance);
        EXPECT_EQ(Scene::squareRects(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.distance * c.distance);
        EXPECT_EQ(Scene::squareRects(c.x2, c.y2, c.w2, c.h2, c.x1, c.y1, c.w1, c.h1), c.distance * c.distance);
    }
}

}  // namespace
