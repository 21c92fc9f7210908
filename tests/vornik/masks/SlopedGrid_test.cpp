#include <gtest/gtest.h>

#include <cmath>

#include "../scene_fixtures.h"
#include "mask_fixtures.h"
#include "support/Thrown.h"
#include "vornik/Scene.h"
#include "vornik/VNK.h"
#include "vornik/masks/Masklist.h"
#include "vornik/masks/SlopedGrid.h"

using namespace vornik;
using namespace vornik::masks;
using namespace mask_test;

namespace {

// Not the graphics' tile-set source of the same name.
using TileType = vornik::masks::TileType;

class SlopedGridTest : public ::testing::Test {
protected:
    void SetUp() override { scene_test::resetGlobals(); }
};

TEST_F(SlopedGridTest, KindsByName) {
    EXPECT_EQ(findTileType("BottomRight"), TileType::BottomRight);
    EXPECT_EQ(findTileType("bottomright"), std::nullopt);
    EXPECT_EQ(toString(TileType::AboveSlope), "TileType.AboveSlope");
    EXPECT_EQ(createTileType("Solid"), TileType::Solid);
    EXPECT_EQ(testsupport::thrownMessage([] { createTileType("Slope"); }), "Invalid constructor");
    EXPECT_EQ(testsupport::thrownMessage([] { createTileType("Empty", 1); }), "Invalid Arg Count");
}

TEST_F(SlopedGridTest, CellsAndTheirRecords) {
    SlopedGrid g(64, 32, 16, 16);
    EXPECT_EQ(g.columns, 4);
    EXPECT_EQ(g.rows, 2);
    EXPECT_EQ(&g.getTile(5, 0), &SlopedGrid::_emptyTile);
    EXPECT_EQ(g.getTile(3, 1).type, TileType::Empty);
    EXPECT_EQ(testsupport::thrownMessage([] { SlopedGrid(64, 32, 16, -16); }), "Illegal Grid, sizes cannot be 0.");

    struct Case {
        TileType given;
        double slope, yOffset;
        TileType type;
        double storedSlope, storedOffset;
    };
    for (const Case& c : {Case{TileType::TopLeft, 7, 7, TileType::AboveSlope, -1, 16},
                          Case{TileType::TopRight, 7, 7, TileType::AboveSlope, 1, 0},
                          Case{TileType::BottomLeft, 7, 7, TileType::BelowSlope, 1, 0},
                          Case{TileType::BottomRight, 7, 7, TileType::BelowSlope, -1, 16},
                          Case{TileType::AboveSlope, 0.5, 0.25, TileType::AboveSlope, 0.5, 4},
                          Case{TileType::Solid, 0, 0, TileType::Solid, 0, 0}}) {
        g.setTile(1, 1, c.given, c.slope, c.yOffset);
        const SlopedGrid::Tile& t = g.getTile(1, 1);
        EXPECT_EQ(t.type, c.type) << toString(c.given);
        EXPECT_EQ(t.slope, c.storedSlope) << toString(c.given);
        EXPECT_EQ(t.yOffset, c.storedOffset) << toString(c.given);
    }
    g.clearTile(1, 1);
    EXPECT_EQ(g.getTile(1, 1).type, TileType::Empty);

    g.usePositions = true;
    g.setTile(40, 20, TileType::TopLeft);
    EXPECT_EQ(g.getTile(47, 31).type, TileType::AboveSlope);
    g.setRect(0, 0, 40, 16);  // cells (0, 0) and (1, 0)
    g.usePositions = false;
    EXPECT_EQ(g.getTile(1, 0).type, TileType::Solid);
    EXPECT_EQ(g.getTile(2, 0).type, TileType::Empty);
    EXPECT_EQ(g.getTile(2, 1).type, TileType::AboveSlope);
    g.clearRect(0, 0, 9, 9);
    EXPECT_EQ(g.getTile(2, 1).type, TileType::Empty);
}

TEST_F(SlopedGridTest, PointsInSlopedCells) {
    // 16-pixel cells; the grid at (100, 50), the cell (1, 0) at (116, 50).
    auto g = std::make_shared<SlopedGrid>(64, 32, 16, 16, 0, 0);
    auto e = holding(g, 100, 50);
    struct Case {
        TileType type;
        double slope, yOffset;  // yOffset in tile heights
        double px, py;          // from the cell's top-left
        bool hit;
    };
    for (const Case& c : {
             Case{TileType::TopLeft, 0, 0, 2, 2, true},
             Case{TileType::TopLeft, 0, 0, 14, 14, false},
             Case{TileType::TopLeft, 0, 0, 8, 8, true},  // on the line
             Case{TileType::BottomLeft, 0, 0, 2, 14, true},
             Case{TileType::BottomLeft, 0, 0, 8, 8, false},
             Case{TileType::Solid, 0, 0, 15.9, 15.9, true},
             Case{TileType::Empty, 0, 0, 8, 8, false},
             // a flat slope is a horizontal line at its offset
             Case{TileType::AboveSlope, 0, 0.5, 3, 8, true},
             Case{TileType::AboveSlope, 0, 0.5, 3, 8.1, false},
             Case{TileType::AboveSlope, 0, 0.5, 15, 2, true},
             Case{TileType::BelowSlope, 0, 0.5, 3, 8, false},
             Case{TileType::BelowSlope, 0, 0.5, 3, 8.1, true},
             Case{TileType::BelowSlope, 0, 0, 3, 0.5, true},
             Case{TileType::AboveSlope, 0, 0, 3, 0.5, false},
             // slope 0.5 from 4 pixels down
             Case{TileType::AboveSlope, 0.5, 0.25, 8, 7.9, true},
             Case{TileType::AboveSlope, 0.5, 0.25, 8, 8.1, false},
         }) {
        g->setTile(1, 0, c.type, c.slope, c.yOffset);
        EXPECT_EQ(g->collidePoint(116 + c.px, 50 + c.py), c.hit)
            << toString(c.type) << " " << c.slope << " at " << c.px << "," << c.py;
    }
    // Beside the grid nothing is solid, also where truncation gives cell 0.
    g->setTile(0, 0, TileType::Solid);
    EXPECT_TRUE(g->collidePoint(100, 50));
    EXPECT_FALSE(g->collidePoint(99.5, 50));
    EXPECT_FALSE(g->collidePoint(100, 49.5));
    EXPECT_FALSE(g->collidePoint(164, 50));
}

TEST_F(SlopedGridTest, BoxesTestTheCornerFacingTheSlope) {
    auto g = std::make_shared<SlopedGrid>(32, 16, 16, 16);
    g->setTile(0, 0, TileType::TopRight);  // solid above the diagonal from top-left to bottom-right
    auto e = holding(g);
    struct Case {
        double x, y;
        bool hit;
    };
    // 4x4 boxes are tested at their top-right corner: at (12, 1) it is (16, 1) (clamped to
    // the cell), above the line; at (1, 10) it is (5, 10), below it.
    for (const Case& c : {Case{12, 1, true}, Case{1, 10, false}, Case{8, 7, true}, Case{4, 12, false},
                          Case{-4, 0, false}, Case{-3.5, 0, true}, Case{32, 0, false}, Case{16, 0, false}}) {
        Entity box(c.x, c.y);
        box.setHitbox(4, 4);
        EXPECT_EQ(g->collide(*box.HITBOX), c.hit) << c.x << "," << c.y;
        auto h = std::make_shared<Hitbox>(4, 4, 1, 1);
        auto he = holding(h, c.x - 1, c.y - 1);
        EXPECT_EQ(g->collide(*h), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(h->collide(*g), c.hit) << c.x << "," << c.y;
    }
    // A flat floor: solid below a line 8 pixels down.
    g->setTile(1, 0, TileType::BelowSlope, 0, 0.5);
    Entity onFloor(20, 4);
    onFloor.setHitbox(4, 4);
    EXPECT_FALSE(g->collide(*onFloor.HITBOX));
    onFloor.y = 5;
    EXPECT_TRUE(g->collide(*onFloor.HITBOX));

    // A box whose far edge lies beyond the int range of cells still meets the cells under it.
    auto fine = std::make_shared<SlopedGrid>(4, 4, 1, 1);
    fine->setTile(3, 3);
    EXPECT_TRUE(fine->collideBox(0, 0, 3e9, 3e9, 0, 0));
}

TEST_F(SlopedGridTest, ASlopedGridInAListKeepsItsOwnPlace) {
    auto g = std::make_shared<SlopedGrid>(32, 16, 16, 16);
    g->setTile(1, 0);
    auto list =
        std::make_shared<Masklist>(std::vector<std::shared_ptr<Hitbox>>{std::make_shared<Hitbox>(4, 4, -20, 0), g});
    auto e = holding(list, 100, 0);
    Entity plain(117, 2);
    plain.setHitbox(4, 4);
    EXPECT_TRUE(list->collide(*plain.HITBOX));
    plain.x = 101;
    EXPECT_FALSE(list->collide(*plain.HITBOX));
}

TEST_F(SlopedGridTest, FallingOntoA45DegreeSlopeStopsOnTheLine) {
    Scene scene;
    auto g = std::make_shared<SlopedGrid>(64, 64, 16, 16);
    g->setTile(1, 2, TileType::BottomRight);  // floor rising to the right: (16, 48) to (32, 32)
    auto ground = std::make_shared<Entity>(0, 0, nullptr, g);
    ground->set_type("solid");
    scene.add(ground);
    auto faller = std::make_shared<Entity>(20, 0);
    faller->setHitbox(4, 4);  // its bottom-right corner meets the line at x 24, y 40
    scene.add(faller);
    scene.updateLists();
    for (int frame = 0; frame < 20; ++frame) faller->moveBy(0, 3, "solid");
    EXPECT_EQ(faller->y, 36);
    EXPECT_TRUE(g->collidePoint(24, 41));
    EXPECT_FALSE(g->collidePoint(24, 39));
}

TEST_F(SlopedGridTest, DebugDrawLinesAndFlatSlopes) {
    VNK::width = 64;
    VNK::height = 32;
    auto g = std::make_shared<SlopedGrid>(64, 32, 16, 16);
    g->setTile(0, 0, TileType::TopRight);
    g->setTile(1, 0, TileType::AboveSlope, 0, 0.5);     // flat, across the middle
    g->setTile(2, 0, TileType::BelowSlope, 0, -0.5);    // flat, above the cell: no line
    g->setTile(3, 0, TileType::AboveSlope, 0.5, 0.75);  // leaves through the bottom
    g->setTile(3, 1, TileType::Solid);
    auto e = holding(g, 0.5, 0.5);  // lines on pixel centres
    auto drawn = debugDrawn(*g, 64, 32);
    auto blue = [&](int x, int y) { return (drawn->getPixel32(x, y) & 0xFFFFFF) == 0x0000FF; };
    EXPECT_TRUE(blue(8, 8));   // the diagonal of (0, 0)
    EXPECT_TRUE(blue(20, 8));  // the flat line of (1, 0)
    EXPECT_TRUE(blue(30, 8));
    for (int x = 33; x < 48; ++x)
        for (int y = 0; y < 16; ++y) ASSERT_FALSE(inked(*drawn, x, y)) << x << "," << y;
    EXPECT_TRUE(blue(50, 13));           // (3, 0): from (48, 12) down to (56, 16)
    EXPECT_TRUE(inked(*drawn, 60, 16));  // the side where the line meets the solid cell below
}

}  // namespace
