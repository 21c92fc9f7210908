#include <gtest/gtest.h>

#include "../scene_fixtures.h"
#include "mask_fixtures.h"
#include "vornik/masks/Circle.h"
#include "vornik/masks/Grid.h"
#include "vornik/masks/Masklist.h"
#include "vornik/masks/SlopedGrid.h"

using namespace vornik;
using namespace vornik::masks;
using namespace mask_test;

namespace {

class CircleTest : public ::testing::Test {
protected:
    void SetUp() override { scene_test::resetGlobals(); }
};

// Not the graphics' tile-set source of the same name.
using TileType = vornik::masks::TileType;

TEST_F(CircleTest, PlacementInTheEntity) {
    auto c = std::make_shared<Circle>(4, 2, 3);
    EXPECT_EQ(c->get_x(), 2);
    EXPECT_EQ(c->get_y(), 3);
    auto e = holding(c, 100, 100);
    EXPECT_EQ(e->originX, -2);
    EXPECT_EQ(e->originY, -3);
    EXPECT_EQ(e->width, 8);
    EXPECT_EQ(e->height, 8);
    EXPECT_EQ(c->worldX(), 106);  // the centre
    EXPECT_EQ(c->worldY(), 107);

    // Writing x stores the centre's offset: reading back gives it minus the radius.
    c->set_x(10);
    EXPECT_EQ(c->get_x(), 6);
    EXPECT_EQ(e->originX, -6);

    e->width = 99;
    c->set_radius(4);  // the same radius changes nothing
    EXPECT_EQ(e->width, 99);
    c->set_radius(6);
    EXPECT_EQ(e->width, 12);
    EXPECT_EQ(e->originX, -4);

    math::Projection p;
    c->project(platform::Point(0.6, 0.8), p);
    EXPECT_EQ(p.min, -6);
    EXPECT_EQ(p.max, 6);

    // In a list, the bounding box counts.
    auto list = std::make_shared<Masklist>(std::vector<std::shared_ptr<Hitbox>>{std::make_shared<Circle>(5, 10, 0)});
    EXPECT_EQ(list->get_x(), 10);
    EXPECT_EQ(list->get_width(), 10);
}

TEST_F(CircleTest, CirclesMustOverlapBoxesMayTouch) {
    auto a = std::make_shared<Circle>(5), b = std::make_shared<Circle>(5);
    auto ea = holding(a), eb = holding(b, 10, 0);
    EXPECT_FALSE(a->collide(*b));
    eb->x = 9.999;
    EXPECT_TRUE(a->collide(*b));
    EXPECT_TRUE(b->collide(*a));

    // A 10x10 box at (100, 100); the circle's centre at (cx, cy) relative to the box's top-left.
    struct Case {
        double cx, cy;
        bool hit;
    };
    for (const Case& c : {Case{-5, 5, true}, Case{-5.001, 5, false}, Case{15, 5, true}, Case{5, 15.001, false},
                          Case{-3, -4, true}, Case{-3, -4.01, false}, Case{13, 14, true}, Case{5, 5, true}}) {
        auto circle = std::make_shared<Circle>(5);
        auto ec = holding(circle, 100 + c.cx - 5, 100 + c.cy - 5);
        auto box = std::make_shared<Hitbox>(10, 10);
        auto eb2 = holding(box, 100, 100);
        Entity plain(100, 100);
        plain.setHitbox(10, 10);
        EXPECT_EQ(circle->collide(*box), c.hit) << c.cx << "," << c.cy;
        EXPECT_EQ(box->collide(*circle), c.hit) << c.cx << "," << c.cy;
        EXPECT_EQ(circle->collide(*plain.HITBOX), c.hit) << c.cx << "," << c.cy;
        EXPECT_EQ(plain.HITBOX->collide(*circle), c.hit) << c.cx << "," << c.cy;
    }
}

TEST_F(CircleTest, APlainEntitysOriginCounts) {
    // The entity's hit box starts 8 pixels left of its position, as every other shape sees it.
    Entity plain(100, 0);
    plain.setHitbox(10, 10, 8, 0);  // 92 .. 102
    auto circle = std::make_shared<Circle>(2);
    auto ec = holding(circle, 86, 3);  // centre (88, 5): 4 pixels left of the box
    EXPECT_FALSE(circle->collide(*plain.HITBOX));
    ec->x = 89;  // centre (91, 5)
    EXPECT_TRUE(circle->collide(*plain.HITBOX));
    ec->x = 101.5;  // centre (103.5, 5): beyond the box's right edge
    EXPECT_TRUE(circle->collide(*plain.HITBOX));
    ec->x = 102.5;
    EXPECT_FALSE(circle->collide(*plain.HITBOX));
}

TEST_F(CircleTest, GridCells) {
    auto grid = std::make_shared<Grid>(64, 64, 16, 16);
    grid->setTileXY(1, 1);
    auto eg = holding(grid, 100, 100);
    struct Case {
        double cx, cy;  // the centre, relative to the grid
        bool hit;
    };
    for (const Case& c : {Case{24, 24, true}, Case{11, 24, true}, Case{10.9, 24, false}, Case{37, 37, false},
                          Case{35, 35, true}, Case{8, 8, false}, Case{-5, 24, false}, Case{200, 24, false}}) {
        auto circle = std::make_shared<Circle>(5);
        auto ec = holding(circle, 100 + c.cx - 5, 100 + c.cy - 5);
        EXPECT_EQ(circle->collide(*grid), c.hit) << c.cx << "," << c.cy;
        EXPECT_EQ(grid->collide(*circle), c.hit) << c.cx << "," << c.cy;
    }
    // the grid's cells by index, whatever usePositions says
    grid->usePositions = true;
    auto circle = std::make_shared<Circle>(5);
    auto ec = holding(circle, 119, 119);
    EXPECT_TRUE(circle->collide(*grid));
}

TEST_F(CircleTest, SlopedCellsCollideOnlyWhereTheCircleTouchesTheirSolidPart) {
    auto grid = std::make_shared<SlopedGrid>(64, 64, 16, 16);
    auto eg = holding(grid, 0, 0);
    struct Case {
        TileType type;
        double slope, yOffset;
        double cx, cy;  // the centre, relative to the cell (1, 1) at (16, 16)
        bool hit;
    };
    for (const Case& c : {
             // solid above the line from (0, 16) to (16, 0)
             Case{TileType::TopLeft, 0, 0, 4, 4, true},     // centre on the solid side
             Case{TileType::TopLeft, 0, 0, 11, 11, true},   // centre below the line, the edge reaches over it
             Case{TileType::TopLeft, 0, 0, 14, 14, false},  // wholly below the line
             // solid below the diagonal from (0, 0) to (16, 16)
             Case{TileType::BottomLeft, 0, 0, -4, 20, false},  // on the solid side of the line, off the cell
             Case{TileType::BottomLeft, 0, 0, -3, 12, true},   // off the cell, touching its solid part
             Case{TileType::BottomLeft, 0, 0, 6, -4, false},   // above the cell, on the empty side
             Case{TileType::BottomLeft, 0, 0, 11, 5, true},    // in the empty part, reaching the line
             Case{TileType::BottomLeft, 0, 0, 14, 2, false},
             // a flat floor 8 pixels down
             Case{TileType::BelowSlope, 0, 0.5, 8, 3, true},
             Case{TileType::BelowSlope, 0, 0.5, 8, 2.9, false},
             Case{TileType::AboveSlope, 0, 0.5, 8, 13, true},
             Case{TileType::AboveSlope, 0, 0.5, 8, 13.1, false},
             Case{TileType::Solid, 0, 0, -5, 8, true},
             Case{TileType::Solid, 0, 0, -5.1, 8, false},
             Case{TileType::Empty, 0, 0, 8, 8, false},
         }) {
        grid->setTile(1, 1, c.type, c.slope, c.yOffset);
        auto circle = std::make_shared<Circle>(5);
        auto ec = holding(circle, 16 + c.cx - 5, 16 + c.cy - 5);
        EXPECT_EQ(circle->collide(*grid), c.hit) << toString(c.type) << " at " << c.cx << "," << c.cy;
        EXPECT_EQ(grid->collide(*circle), c.hit) << toString(c.type) << " at " << c.cx << "," << c.cy;
    }
    // An offset that is not a number (a tile-map slope without one) is all solid above, nothing below.
    grid->setTile(1, 1, TileType::AboveSlope, 0.5, std::nan(""));
    auto circle = std::make_shared<Circle>(5);
    auto ec = holding(circle, 16 + 8 - 5, 16 + 8 - 5);
    EXPECT_TRUE(circle->collide(*grid));
    grid->setTile(1, 1, TileType::BelowSlope, 0.5, std::nan(""));
    EXPECT_FALSE(circle->collide(*grid));
}

TEST_F(CircleTest, DebugDrawIsACircleAroundTheCentre) {
    auto circle = std::make_shared<Circle>(5);
    auto e = holding(circle, 10, 10);
    auto drawn = debugDrawn(*circle, 40, 40);
    EXPECT_TRUE(inked(*drawn, 15, 10));   // top of the circle
    EXPECT_TRUE(inked(*drawn, 10, 15));   // its left
    EXPECT_FALSE(inked(*drawn, 15, 15));  // the centre
    EXPECT_FALSE(inked(*drawn, 10, 10));  // the bounding box's corner
}

}  // namespace
