#include <gtest/gtest.h>

#include "../scene_fixtures.h"
#include "mask_fixtures.h"
#include "platform/Lib.h"
#include "support/Thrown.h"
#include "vornik/Scene.h"
#include "vornik/VNK.h"
#include "vornik/masks/Grid.h"
#include "vornik/masks/Masklist.h"
#include "vornik/masks/Pixelmask.h"

using namespace vornik;
using namespace vornik::masks;
using namespace mask_test;

namespace {

class GridTest : public ::testing::Test {
protected:
    void SetUp() override { scene_test::resetGlobals(); }
};

/// The grid's cells as text, rows separated by '/', "#" solid and "." empty.
std::string cells(const Grid& g) { return g.saveToString("", "/", "#", "."); }

TEST_F(GridTest, SizesAndCells) {
    Grid g(100, 50, 32, 32);
    EXPECT_EQ(g.columns, 3);
    EXPECT_EQ(g.rows, 1);
    EXPECT_EQ(g.get_tileWidth(), 32);
    for (auto sizes : {std::array{10, 10, 0, 16}, std::array{0, 10, 16, 16}, std::array{-16, 16, 16, 16},
                       std::array{16, 16, 16, -1}, std::array{16, -2147483647 - 1, 16, 16}})
        EXPECT_EQ(testsupport::thrownMessage([&] { Grid(sizes[0], sizes[1], sizes[2], sizes[3]); }),
                  "Illegal Grid, sizes cannot be 0.");

    g.setTileXY(3, 0);
    g.setTileXY(-1, 0);
    EXPECT_EQ(cells(g), "...");
    EXPECT_FALSE(g.getTileXY(-1, 0));
    EXPECT_TRUE(g.checkTile(2, 0));
    EXPECT_FALSE(g.checkTile(3, 0));
    g.setTile(2, 0);
    EXPECT_TRUE(g.getTile(2, 0));
    g.clearTile(2, 0);
    EXPECT_EQ(cells(g), "...");

    Grid p(64, 32, 16, 16);
    p.usePositions = true;
    p.setTile(40, 20);
    EXPECT_EQ(cells(p), "..../..#.");
    EXPECT_TRUE(p.getTile(47, 31));
    EXPECT_TRUE(p.getTileXY(2, 1));
    p.clearTile(40, 20);
    p.setRect(8, 0, 24, 16);  // column 8 / 16 = 0, width 24 / 16 = 1
    EXPECT_EQ(cells(p), "#.../....");
    p.usePositions = false;
    p.setRect(1, 0, 9, 2);  // clipped at the grid's edge
    EXPECT_EQ(cells(p), "####/.###");
    p.clearRect(-1, -1, 3, 2);
    EXPECT_EQ(cells(p), "..##/.###");
}

TEST_F(GridTest, TextAndArrays) {
    Grid g(32, 48, 16, 16);  // 2 columns, 3 rows
    g.setTileXY(0, 1);
    g.loadFromString("1,0\n\n0,2");
    EXPECT_EQ(cells(g), "#./#./.#");

    // Numbers by the engine's integer reader: above 0 is solid.
    struct Case {
        const char* text;
        bool solid;
    };
    for (const Case& c : {Case{"08", true}, Case{"0x10", true}, Case{"7abc", true}, Case{" +3", true}, Case{"0", false},
                          Case{"-1", false}, Case{"x", false}, Case{"true", false}, Case{"0x", false}}) {
        Grid one(16, 16, 16, 16);
        one.setTileXY(0, 0, !c.solid);
        one.loadFromString(c.text);
        EXPECT_EQ(one.getTileXY(0, 0), c.solid) << c.text;
    }
    // other separators; pieces beyond the grid are ignored
    g.loadFromString("0;0;1|1;1;1|0;1|1;1", ";", "|");
    EXPECT_EQ(cells(g), "../##/.#");

    Grid saved(64, 32, 16, 16);
    saved.loadFrom2DArray({{0, 5, 0, -2, 9}, {1}, {1, 1}});
    EXPECT_EQ(cells(saved), ".#../#...");
    EXPECT_EQ(saved.saveToString(), "false,true,false,false\ntrue,false,false,false");
    Grid loaded(64, 32, 16, 16);
    loaded.loadFromString(saved.saveToString(",", "\n", "1", "0"));
    EXPECT_EQ(cells(loaded), cells(saved));
    EXPECT_EQ(Grid(48, 16, 16, 16).saveToString(), "false,false,false");
}

TEST_F(GridTest, CloneCopiesSizesOffsetAndCells) {
    Grid g(40, 32, 16, 16, 3, 4);
    g.setTileXY(1, 1);
    g.usePositions = true;
    std::unique_ptr<Grid> copy = g.clone();
    EXPECT_EQ(copy->get_width(), 40);
    EXPECT_EQ(copy->get_x(), 3);
    EXPECT_EQ(copy->get_y(), 4);
    EXPECT_EQ(copy->columns, 2);
    EXPECT_FALSE(copy->usePositions);
    EXPECT_EQ(cells(*copy), "../.#");
    copy->setTileXY(0, 0);
    EXPECT_EQ(cells(g), "../.#");
}

TEST_F(GridTest, BoxesMeetTheCellsUnderThem) {
    // One row of four 16-pixel cells, one of them solid; a 16x16 box at rx.
    struct Case {
        double rx;
        int solid;
        bool hit;
    };
    for (const Case& c : {Case{16, 1, true}, Case{16, 0, false}, Case{16, 2, false}, Case{16.5, 1, true},
                          Case{16.5, 2, false},  // its right edge lies at 32.5, the cell index truncates
                          Case{17, 2, true}, Case{0.5, 0, true}, Case{0.5, 1, false}, Case{48, 3, true},
                          Case{63.9, 3, true}, Case{64, 3, false}, Case{-5, 0, true},
                          // wholly beside the grid: no cell, whatever the truncation gives
                          Case{-16, 0, false}, Case{-20, 0, false}, Case{-16.5, 0, false}}) {
        auto grid = std::make_shared<Grid>(64, 16, 16, 16, 5, 0);
        grid->setTileXY(c.solid, 0);
        auto ge = holding(grid, 100, 50);
        Entity box(105 + c.rx, 50);
        box.setHitbox(16, 16);
        EXPECT_EQ(grid->collide(*box.HITBOX), c.hit) << c.rx << " cell " << c.solid;
        EXPECT_EQ(box.HITBOX->collide(*grid), c.hit) << c.rx << " cell " << c.solid;
        auto boxMask = std::make_shared<Hitbox>(16, 16, 2, -3);
        auto be = holding(boxMask, 103 + c.rx, 53);
        EXPECT_EQ(boxMask->collide(*grid), c.hit) << c.rx << " cell " << c.solid;
    }
    // A box left of the grid by less than a cell, narrower than the gap (-5 .. -1).
    auto grid = std::make_shared<Grid>(32, 32, 16, 16);
    grid->setRect(0, 0, 2, 2);
    auto ge = holding(grid);
    Entity beside(-5, 0);
    beside.setHitbox(4, 4);
    EXPECT_FALSE(grid->collide(*beside.HITBOX));
    beside.x = -3.5;  // now it reaches half a pixel into the grid
    EXPECT_TRUE(grid->collide(*beside.HITBOX));
    // points, through the entity's rectangle and point tests
    EXPECT_TRUE(ge->collidePoint(0, 0, 0, 31.9));
    EXPECT_FALSE(ge->collidePoint(0, 0, -0.5, 3));
    EXPECT_FALSE(ge->collideRect(0, 0, 32, 0, 5, 5));
}

TEST_F(GridTest, AGridInAListKeepsItsOwnPlace) {
    // The list's bounds start at the box at -20; the grid still stands at its own offset, 0.
    auto grid = std::make_shared<Grid>(32, 16, 16, 16);
    grid->setTileXY(1, 0);
    auto list =
        std::make_shared<Masklist>(std::vector<std::shared_ptr<Hitbox>>{std::make_shared<Hitbox>(4, 4, -20, 0), grid});
    auto e = holding(list, 100, 0);
    EXPECT_EQ(e->originX, 20);
    Entity plain(117, 2);
    plain.setHitbox(4, 4);
    EXPECT_TRUE(list->collide(*plain.HITBOX));
    EXPECT_TRUE(plain.HITBOX->collide(*list));
    plain.x = 101;  // over the empty cell
    EXPECT_FALSE(list->collide(*plain.HITBOX));
}

TEST_F(GridTest, GridAgainstGrid) {
    auto a = std::make_shared<Grid>(32, 32, 16, 16);
    auto b = std::make_shared<Grid>(32, 32, 8, 8);
    a->setTileXY(1, 1);
    auto ea = holding(a), eb = holding(b, 20, 20);
    EXPECT_FALSE(a->collide(*b));
    b->setTileXY(1, 1);  // b's cell (1, 1) spans 28..36 on both axes: inside a's cell (1, 1)
    EXPECT_TRUE(a->collide(*b));
    EXPECT_TRUE(b->collide(*a));
    eb->x = 24;  // 32..40: beside a's solid cell
    EXPECT_FALSE(a->collide(*b));
    EXPECT_FALSE(b->collide(*a));

    // bounds that only touch never collide, whatever the cells
    auto full1 = std::make_shared<Grid>(16, 16, 16, 16), full2 = std::make_shared<Grid>(16, 16, 16, 16);
    full1->setTileXY(0, 0);
    full2->setTileXY(0, 0);
    auto e1 = holding(full1), e2 = holding(full2, 16, 0);
    EXPECT_FALSE(full1->collide(*full2));
    e2->x = 15.5;
    EXPECT_TRUE(full1->collide(*full2));
}

TEST_F(GridTest, PixelMasksNeverCollideWithGridsAndSayWhy) {
    std::vector<std::string> traced;
    auto previous = platform::Lib::setTraceHandler([&](const std::string& s) { traced.push_back(s); });
    auto grid = std::make_shared<Grid>(16, 16, 16, 16);
    grid->setTileXY(0, 0);
    auto pixels = std::make_shared<Pixelmask>(std::make_shared<platform::BitmapData>(4, 4, true, 0xFFFFFFFF));
    auto eg = holding(grid), ep = holding(pixels, 4, 4);
    EXPECT_FALSE(grid->collide(*pixels));
    EXPECT_FALSE(pixels->collide(*grid));
    platform::Lib::setTraceHandler(previous);
    EXPECT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced.at(0),
              "Pixelmasks will not work in targets other than flash due to hittest not being implemented in OpenFL.");
}

TEST_F(GridTest, MovingIntoAGridStopsOnTheLastFreePixel) {
    Scene scene;
    auto grid = std::make_shared<Grid>(64, 64, 16, 16);
    grid->setTileXY(2, 0);
    grid->setTileXY(0, 2);
    auto walls = std::make_shared<Entity>(0, 0, nullptr, grid);
    walls->set_type("solid");
    scene.add(walls);

    // A plain 10x10 entity walks right into the cell at 32.
    auto plain = std::make_shared<Entity>(3, 2);
    plain->setHitbox(10, 10);
    scene.add(plain);
    // A 16x16 entity whose 8x8 box is centred walks down into the cell at y 32.
    auto centred = std::make_shared<Entity>(0, 0, nullptr, std::make_shared<Hitbox>(8, 8, 4, 4));
    scene.add(centred);
    scene.updateLists();

    plain->moveBy(30, 0, "solid");
    EXPECT_EQ(plain->x, 22);  // its right edge on the cell's left edge
    plain->moveBy(1, 0, "solid");
    EXPECT_EQ(plain->x, 22);

    EXPECT_EQ(centred->collide("solid", 0, 20), nullptr);  // the box's bottom edge on the cell's top edge
    EXPECT_EQ(centred->collide("solid", 0, 21), walls);
    centred->moveBy(0, 40, "solid");
    EXPECT_EQ(centred->y, 20);
    centred->moveBy(-12, 0, "solid");  // the box leaves the grid on the left: nothing stops it
    EXPECT_EQ(centred->x, -12);
}

TEST_F(GridTest, DebugDrawShowsSolidCellsAndTheirEdges) {
    VNK::width = 40;
    VNK::height = 40;
    auto grid = std::make_shared<Grid>(30, 20, 10, 10);
    grid->setTileXY(0, 0);
    grid->setTileXY(1, 0);
    grid->setTileXY(1, 1);
    auto e = holding(grid, 5.5, 5.5);  // lines on pixel centres
    auto drawn = debugDrawn(*grid, 40, 40);
    auto blue = [&](int x, int y) { return drawn->getPixel32(x, y) == 0xFF0000FFu; };
    EXPECT_TRUE(blue(25, 10));           // right side of (1, 0), next to the empty (2, 0)
    EXPECT_TRUE(blue(10, 15));           // bottom of (0, 0), over the empty (0, 1)
    EXPECT_FALSE(blue(5, 10));           // the grid's outer border is never blue
    EXPECT_FALSE(blue(15, 10));          // between two solid cells
    EXPECT_TRUE(inked(*drawn, 15, 10));  // ... the faint outline only
    EXPECT_TRUE(inked(*drawn, 10, 5));
    EXPECT_FALSE(inked(*drawn, 10, 10));  // inside (0, 0)
    EXPECT_FALSE(inked(*drawn, 30, 10));  // the empty (2, 0)

    // the camera moves the drawing, the scale enlarges it
    VNK::camera->setTo(5.5, 5.5);
    auto scaled = debugDrawn(*grid, 60, 60, 2);
    EXPECT_TRUE(inked(*scaled, 40, 10));  // (1, 0)'s right side, at 20 x 2
    EXPECT_FALSE(inked(*scaled, 50, 10));
    EXPECT_FALSE(inked(*scaled, 10, 30));
}

}  // namespace
