#include <gtest/gtest.h>

#include <cmath>

#include "../scene_fixtures.h"
#include "mask_fixtures.h"
#include "support/Thrown.h"
#include "vornik/graphics/Image.h"
#include "vornik/masks/Circle.h"
#include "vornik/masks/Grid.h"
#include "vornik/masks/Masklist.h"
#include "vornik/masks/Polygon.h"

using namespace vornik;
using namespace vornik::masks;
using namespace mask_test;
using platform::Point;

namespace {

class PolygonTest : public ::testing::Test {
protected:
    void SetUp() override { scene_test::resetGlobals(); }
};

std::shared_ptr<Polygon> square(double side = 10) {
    return std::make_shared<Polygon>(std::vector<Point>{{0, 0}, {side, 0}, {side, side}, {0, side}});
}

TEST_F(PolygonTest, MakingPolygons) {
    const std::string needs3 = "The polygon needs at least 3 sides.";
    EXPECT_EQ(testsupport::thrownMessage([] { Polygon p({{0, 0}, {1, 1}}); }), needs3);
    EXPECT_EQ(testsupport::thrownMessage([] { Polygon::createPolygon(2); }), needs3);
    EXPECT_EQ(testsupport::thrownMessage([] { Polygon::createPolygon(-5); }), needs3);
    EXPECT_EQ(testsupport::thrownMessage([] { Polygon::createFromArray({0, 0, 1, 1}); }), needs3);

    auto diamond = Polygon::createPolygon(4, 10);
    const Point expected[] = {{0, 10}, {10, 0}, {20, 10}, {10, 20}};
    ASSERT_EQ(diamond->get_points().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(diamond->get_points()[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(diamond->get_points()[i].y, expected[i].y, 1e-9) << i;
    }
    EXPECT_TRUE(diamond->origin.equals(Point(10, 10)));

    auto seven = Polygon::createFromArray({0, 0, 4, 0, 4, 3, 1});
    ASSERT_EQ(seven->get_points().size(), 4u);
    EXPECT_TRUE(seven->get_points()[3].equals(Point(1, 0)));

    EXPECT_EQ(square()->axes().size(), 2u);
    EXPECT_EQ(Polygon::createPolygon(6, 10)->axes().size(), 3u);
    EXPECT_EQ(Polygon::createPolygon(5, 10)->axes().size(), 5u);
}

TEST_F(PolygonTest, BoundsBecomeTheEntitysHitBox) {
    auto p = square();
    auto e = holding(p, 50, 50);
    EXPECT_EQ(p->minX, 0);
    EXPECT_EQ(p->maxX, 10);
    EXPECT_EQ(e->originX, 0);
    EXPECT_EQ(e->width, 10);

    p->rotate(90);  // turns about (0, 0): the square now spans y -10 .. 0
    EXPECT_EQ(p->get_angle(), 90);
    EXPECT_EQ(e->originY, 0);  // the hit box waits for update
    p->update();
    EXPECT_EQ(e->originY, 10);
    EXPECT_EQ(p->minY, -10);
    e->originY = 77;
    p->set_angle(90);  // the same angle changes nothing
    EXPECT_EQ(e->originY, 77);
    p->set_angle(0);
    EXPECT_EQ(e->originY, 0);
    EXPECT_NEAR(p->get_points()[1].x, 10, 1e-12);
    EXPECT_NEAR(p->get_points()[1].y, 0, 1e-12);

    // turning counter-clockwise on the screen: (1, 0) about (0, 0) goes to (0, -1)
    Polygon tri({{1, 0}, {2, 0}, {2, 1}});
    tri.set_angle(90);
    EXPECT_NEAR(tri.get_points()[0].x, 0, 1e-12);
    EXPECT_NEAR(tri.get_points()[0].y, -1, 1e-12);

    // a polygon in a list gives the list its own bounds
    auto inList = square(4);
    inList->set_x(-3);
    auto list = std::make_shared<Masklist>(
        std::vector<std::shared_ptr<Hitbox>>{inList, std::make_shared<Hitbox>(2, 2, 10, 10)});
    auto el = holding(list);
    EXPECT_EQ(list->get_x(), -3);
    EXPECT_EQ(list->get_width(), 15);
    EXPECT_EQ(list->get_height(), 12);
}

TEST_F(PolygonTest, SeparatingAxesCountContact) {
    auto a = square(), b = square();
    auto ea = holding(a), eb = holding(b, 10, 0);
    EXPECT_TRUE(a->collide(*b));
    eb->x = 10.001;
    EXPECT_FALSE(a->collide(*b));
    EXPECT_FALSE(b->collide(*a));

    // A diamond and a square whose corners miss each other: only the diamond's axes separate them.
    auto diamond = std::shared_ptr<Polygon>(Polygon::createPolygon(4, 10));
    auto ed = holding(diamond, 0, 0);
    eb->x = 16;
    eb->y = 16;
    EXPECT_FALSE(diamond->collide(*b));
    EXPECT_FALSE(b->collide(*diamond));
    eb->x = 14;
    eb->y = 14;
    EXPECT_TRUE(diamond->collide(*b));

    // Boxes: a box whose left edge is the polygon's right edge touches it.
    auto box = std::make_shared<Hitbox>(5, 5);
    auto ebox = holding(box, 10, 0);
    EXPECT_TRUE(a->collide(*box));
    EXPECT_TRUE(box->collide(*a));
    ebox->x = 10.5;
    EXPECT_FALSE(a->collide(*box));
    Entity plain(17, 17);
    plain.setHitbox(4, 4, 1, 1);  // 16 .. 20, beyond the edge x + y = 30
    EXPECT_FALSE(diamond->collide(*plain.HITBOX));
    plain.x = plain.y = 16;  // its corner (15, 15) on that edge
    EXPECT_TRUE(diamond->collide(*plain.HITBOX));
    plain.x = 13;
    plain.y = 13;
    EXPECT_TRUE(diamond->collide(*plain.HITBOX));
    EXPECT_TRUE(plain.HITBOX->collide(*diamond));
}

TEST_F(PolygonTest, Circles) {
    auto p = square(20);
    auto ep = holding(p, 100, 100);
    struct Case {
        double cx, cy;  // relative to the square
        bool hit;
    };
    for (const Case& c : {Case{10, 10, true},  // the centre inside, far from every edge
                          Case{-5, 10, true}, Case{-5.01, 10, false}, Case{23, 24, true}, Case{23, 24.01, false},
                          Case{30, 30, false}}) {
        auto circle = std::make_shared<Circle>(5);
        auto ec = holding(circle, 100 + c.cx - 5, 100 + c.cy - 5);
        EXPECT_EQ(p->collide(*circle), c.hit) << c.cx << "," << c.cy;
        EXPECT_EQ(circle->collide(*p), c.hit) << c.cx << "," << c.cy;
    }
}

TEST_F(PolygonTest, GridCellsUnderThePolygon) {
    auto grid = std::make_shared<Grid>(160, 160, 16, 16);
    grid->setTileXY(2, 2);  // 32 .. 48
    auto eg = holding(grid);
    auto diamond = std::shared_ptr<Polygon>(Polygon::createPolygon(4, 8));  // 0 .. 16 around (8, 8)
    auto ed = holding(diamond, 16, 28);  // its right corner at (32, 36): on the cell's left edge
    EXPECT_TRUE(diamond->collide(*grid));
    EXPECT_TRUE(grid->collide(*diamond));
    ed->x = 15.5;
    EXPECT_FALSE(diamond->collide(*grid));
    // Its lower right edge (x + y = 24 from its position) against the cell's corner (32, 32):
    // the bounds overlap either way, the edge decides.
    ed->x = ed->y = 20;
    EXPECT_TRUE(diamond->collide(*grid));
    ed->x = 19.5;
    EXPECT_FALSE(diamond->collide(*grid));
    ed->x = 1000;  // far away
    EXPECT_FALSE(diamond->collide(*grid));
    grid->usePositions = true;  // cells by index, whatever usePositions says
    ed->x = 30;
    ed->y = 30;
    EXPECT_TRUE(diamond->collide(*grid));
}

TEST_F(PolygonTest, DegeneratePointListsAreDefined) {
    // A repeated point makes a zero-length edge: no NaN, the same answers.
    auto p = std::make_shared<Polygon>(std::vector<Point>{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}});
    for (const Point& axis : p->axes()) {
        EXPECT_FALSE(std::isnan(axis.x));
        EXPECT_FALSE(std::isnan(axis.y));
    }
    auto ep = holding(p);
    auto circle = std::make_shared<Circle>(2);
    auto ec = holding(circle, 11, 3);  // centre (13, 5): 3 pixels right of the square
    EXPECT_FALSE(p->collide(*circle));
    ec->x = 9;  // 1 pixel right
    EXPECT_TRUE(p->collide(*circle));
    auto other = square();
    auto eo = holding(other, 10, 10);
    EXPECT_TRUE(p->collide(*other));

    // No points: an empty polygon at its offset that meets nothing.
    p->set_points({});
    EXPECT_EQ(p->axes().size(), 0u);
    EXPECT_EQ(ep->width, 0);
    EXPECT_FALSE(p->collide(*other));
    EXPECT_FALSE(other->collide(*p));
    EXPECT_FALSE(p->collide(*circle));
    Entity plain;
    plain.setHitbox(5, 5);
    EXPECT_FALSE(p->collide(*plain.HITBOX));
    EXPECT_EQ(testsupport::thrownMessage([&] { graphics::Image::createPolygon(*p); }),
              "Illegal polygon, it has no points.");

    // New points before the polygon has an entity: it meets with their axes once attached.
    auto late = square();
    late->set_points({{0, 0}, {10, 10}, {0, 20}});  // a triangle with a slanted side
    auto el = holding(late);
    auto probe = square(2);
    auto epr = holding(probe, 7, 2);  // beyond the slanted side, inside the old square
    EXPECT_FALSE(late->collide(*probe));
    epr->x = 4;
    EXPECT_TRUE(late->collide(*probe));
}

TEST_F(PolygonTest, PictureAndDebugDrawing) {
    auto p = Polygon::createFromArray({0, 0, 10, 0, 10, 6, 0, 6});
    p->set_angle(30);
    auto picture = graphics::Image::createPolygon(*p, 0xFF0000);
    EXPECT_EQ(p->get_angle(), 30);
    EXPECT_EQ(picture->angle, 30);
    EXPECT_NEAR(p->get_points()[2].x, 10 * std::cos(M_PI / 6) + 6 * std::sin(M_PI / 6), 1e-9);  // turned back

    auto shape = square(10);
    auto e = holding(shape, 5, 5);
    auto drawn = debugDrawn(*shape, 30, 30);
    EXPECT_EQ(drawn->getPixel32(10, 10) & 0xFFFFFF, 0x0000FFu);  // filled blue
    EXPECT_NEAR(drawn->getPixel32(10, 10) >> 24, 0.3 * 255, 1);  // at alpha 0.3
    EXPECT_TRUE(inked(*drawn, 6, 5));                            // the circle at the origin, (5, 5)
    EXPECT_FALSE(inked(*drawn, 20, 20));
}

}  // namespace
