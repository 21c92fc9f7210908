// Tile records decoded into quads, commands batched by texture and state,
// and software content interleaved with quads in display-list order.

#include "platform/DrawList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/Display.h"
#include "platform/Graphics.h"
#include "platform/Tilesheet.h"

using namespace platform;

namespace {

// Used as a record's x value, so the skipping of a non-finite position is tested.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// A 4 x 2 texture of two 2 x 2 tiles: red and blue.
std::shared_ptr<BitmapData> twoTiles() {
    // Fills the whole 4 x 2 texture red, then repaints the right half blue, so pixels 0-1 are red
    // and pixels 2-3 are blue.
    auto b = std::make_shared<BitmapData>(4, 2, true, 0xFFFF0000u);
    b->fillRect(Rectangle(2, 0, 2, 2), 0xFF0000FFu);
    return b;
}

// The rectangles are added in this order, so tile id 0 draws the red half and id 1 draws the blue
// half.
struct Sheet {
    explicit Sheet(std::shared_ptr<BitmapData> image) : sheet(std::move(image)) {
        sheet.addTileRect(Rectangle(0, 0, 2, 2));
        sheet.addTileRect(Rectangle(2, 0, 2, 2));
    }
    Tilesheet sheet;
};

/// The list a stage of 16 x 16 pixels draws.
class StageList : public ::testing::Test {
protected:
    // Each call renders the whole stage again into the same list and base, so a test sees only
    // what the stage holds at that moment.
    DrawList& draw() {
        stage.renderTo(list, base);
        return list;
    }
    Stage stage{16, 16, 0x202020};
    BitmapData base{16, 16, false, 0};
    DrawList list;
};

std::shared_ptr<Sprite> spriteOn(Stage& stage) {
    auto s = std::make_shared<Sprite>();
    stage.addChild(s);
    return s;
}

}  // namespace

// A record always has x, y and a tile id (3 values). The 2 x 2 matrix adds 4, RGB adds 3, alpha
// adds 1 and the additive blend flag adds none, for example 3 + 4 + 3 + 1 = 11.
TEST(Tilesheet, RecordSizeFollowsTheFlags) {
    const int t = Tilesheet::TILE_TRANS_2x2, rgb = Tilesheet::TILE_RGB, a = Tilesheet::TILE_ALPHA;
    EXPECT_EQ(Tilesheet::recordSize(t | rgb | a), 11);
    EXPECT_EQ(Tilesheet::recordSize(t | a), 8);
    EXPECT_EQ(Tilesheet::recordSize(t | rgb), 10);
    EXPECT_EQ(Tilesheet::recordSize(t), 7);
    EXPECT_EQ(Tilesheet::recordSize(0), 3);
    EXPECT_EQ(Tilesheet::recordSize(a | Tilesheet::TILE_BLEND_ADD), 4);
}

TEST_F(StageList, RecordsOfEveryLayoutBecomeQuads) {
    Sheet s(twoTiles());
    const int t = Tilesheet::TILE_TRANS_2x2, rgb = Tilesheet::TILE_RGB, a = Tilesheet::TILE_ALPHA;
    struct Case {
        int flags;
        std::vector<double> record;
        float red, alpha;
    };
    // Every case draws tile 1 at (3, 4) with a = 2 and d = 3. Because the sprite sits at x = 10,
    // tx is 10 + 3 = 13 and ty stays 4. A colour or alpha whose flag is absent comes out as 1.
    const Case cases[] = {
        {t | rgb | a, {3, 4, 1, 2, 0, 0, 3, 0.5, 1, 1, 0.25}, 0.5f, 0.25f},
        {t | a, {3, 4, 1, 2, 0, 0, 3, 0.25}, 1, 0.25f},
        {t | rgb, {3, 4, 1, 2, 0, 0, 3, 0.5, 1, 1}, 0.5f, 1},
        {t, {3, 4, 1, 2, 0, 0, 3}, 1, 1},
    };
    for (const Case& c : cases) {
        auto sprite = spriteOn(stage);
        sprite->set_x(10);  // the sprite's own transform applies to its tiles
        // Two records; the count stops before the second one.
        std::vector<double> data = c.record;
        data.insert(data.end(), c.record.begin(), c.record.end());
        // The last argument is the length of one record (11 values in the first case), so the
        // doubled data still gives exactly one quad.
        sprite->graphics().drawTiles(s.sheet, data, false, c.flags, int(c.record.size()));
        DrawList& l = draw();
        ASSERT_EQ(l.quads().size(), 1u) << c.flags;
        const DrawQuad& q = l.quads()[0];
        EXPECT_TRUE(q.source.equals(Rectangle(2, 0, 2, 2)));
        EXPECT_TRUE(q.matrix.a == 2 && q.matrix.b == 0 && q.matrix.c == 0 && q.matrix.d == 3) << c.flags;
        EXPECT_EQ(q.matrix.tx, 13);
        EXPECT_EQ(q.matrix.ty, 4);
        EXPECT_EQ(q.red, c.red);
        EXPECT_EQ(q.green, 1);
        EXPECT_EQ(q.alpha, c.alpha);
        // If the sprite stayed, later cases would render the earlier sprites too, and the one-quad
        // assertion would fail.
        stage.removeChild(*sprite);
    }
}

TEST_F(StageList, RecordsWithUnknownTilesOrNonFiniteValuesAreSkipped) {
    Sheet s(twoTiles());
    auto sprite = spriteOn(stage);
    // Only ids 0 and 1 exist. The fourth record draws tile 1 at x = 1, and the two values left
    // over at the end do not form a fifth record.
    const std::vector<double> data = {
        0,    0, 2,   // no tile 2
        0,    0, -1,  // nor -1
        kNaN, 0, 0,   // no position
        1,    1, 1,   // drawn
        2,    2,      // a partial record is ignored
    };
    sprite->graphics().drawTiles(s.sheet, data);
    DrawList& l = draw();
    ASSERT_EQ(l.quads().size(), 1u);
    EXPECT_EQ(l.quads()[0].matrix.tx, 1);
    EXPECT_TRUE(l.quads()[0].source.equals(Rectangle(2, 0, 2, 2)));
}

TEST_F(StageList, TileRectanglesAreCutToTheTexture) {
    auto image = twoTiles();
    Tilesheet sheet(image);
    // This is the only rectangle added to this sheet, so it is tile 0.
    sheet.addTileRect(Rectangle(3, -1, 4, 4));  // reaches past the right and above the top
    auto sprite = spriteOn(stage);
    // This places tile 0 at (5, 5) scaled by 2. Cutting x 3..7 to 3..4 and y -1..3 to 0..2 gives
    // the source (3, 0, 1, 2).
    const std::vector<double> data = {5, 5, 0, 2, 0, 0, 2};
    sprite->graphics().drawTiles(sheet, data, false, Tilesheet::TILE_TRANS_2x2);
    const DrawQuad& q = draw().quads().at(0);
    EXPECT_TRUE(q.source.equals(Rectangle(3, 0, 1, 2)));
    // Texture row 0 still lands where the rectangle put it: one row down, scaled by 2.
    EXPECT_EQ(q.matrix.tx, 5);
    EXPECT_EQ(q.matrix.ty, 7);
}

TEST_F(StageList, RunsOfOneTextureAndStateAreOneCommand) {
    Sheet a(twoTiles()), b(twoTiles());
    auto sprite = spriteOn(stage);
    Graphics& g = sprite->graphics();
    // The data "two" holds two records: tile 0 at x 0 and tile 1 at x 4.
    const std::vector<double> one = {0, 0, 0}, two = {0, 0, 0, 4, 0, 1};
    g.drawTiles(a.sheet, one);
    g.drawTiles(a.sheet, two);        // same texture and state: joins
    g.drawTiles(b.sheet, one);        // another texture
    g.drawTiles(a.sheet, one);        // back to the first
    g.drawTiles(a.sheet, one, true);  // smoothed
    g.drawTiles(a.sheet, one, true, Tilesheet::TILE_BLEND_ADD);
    DrawList& l = draw();
    // The commands are a's 1 + 2 quads joined into one, then b, then a again (runs do not join
    // across b), then a smoothed, then a smoothed with additive blending.
    ASSERT_EQ(l.commands().size(), 5u);
    EXPECT_EQ(l.commands()[0].count, 3);
    EXPECT_EQ(l.commands()[1].texture, b.sheet.image());
    EXPECT_EQ(l.commands()[2].texture, a.sheet.image());
    EXPECT_TRUE(l.commands()[3].smooth);
    EXPECT_EQ(l.commands()[4].blend, BlendMode::ADD);
    // The earlier commands hold 3 + 1 + 1 + 1 = 6 quads, so the last command starts at quad 6.
    EXPECT_EQ(l.commands()[4].first, 6);
    // Nothing is drawn in software, so the base bitmap is left unused.
    EXPECT_FALSE(l.baseDrawn());
    // Two triangles per quad, the same indices for every command.
    EXPECT_EQ(l.vertices().size(), 28u);
    EXPECT_EQ(std::vector<int>(l.indices().begin(), l.indices().begin() + 12),
              (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

// The green bitmap lies below the tiles and is drawn into the base bitmap. The translucent bitmap
// lies above them, so it has to go into an overlay texture drawn after the quads.
TEST_F(StageList, SoftwareContentKeepsItsPlaceAmongTheQuads) {
    Sheet s(twoTiles());
    auto below = std::make_shared<Bitmap>(std::make_shared<BitmapData>(4, 4, true, 0xFF00FF00u));
    stage.addChild(below);
    auto tiles = spriteOn(stage);
    tiles->graphics().drawTiles(s.sheet, std::vector<double>{1, 1, 0, 4, 1, 1});
    auto empty = spriteOn(stage);  // draws nothing: opens no overlay
    auto above = std::make_shared<Bitmap>(std::make_shared<BitmapData>(2, 2, true, 0x80FFFFFFu));
    above->set_x(2);
    above->set_y(2);
    stage.addChild(above);

    DrawList& l = draw();
    EXPECT_TRUE(l.baseDrawn());
    ASSERT_EQ(l.commands().size(), 2u);
    EXPECT_EQ(l.commands()[0].count, 2);
    // The overlay holding the bitmap above the tiles is drawn after them.
    const DrawCommand& overlay = l.commands()[1];
    EXPECT_EQ(overlay.texture->getPixel32(2, 2), 0x80FFFFFFu);
    EXPECT_EQ(overlay.texture->getPixel32(0, 0), 0u);
    // The base holds the green bitmap. Pixel (3, 3) lies outside tile 0, which covers pixels 1..2.
    EXPECT_EQ(l.base().getPixel32(3, 3), 0xFF00FF00u);

    // Rasterised, the list gives what compositing straight into a bitmap gives.
    BitmapData direct(16, 16, false, 0);
    // Composes the stage without a draw list. The loop below compares every pixel of the two
    // results.
    stage.renderTo(direct);
    const BitmapData& frame = l.rasterize();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(frame.getPixel32(x, y), direct.getPixel32(x, y)) << x << "," << y;
    EXPECT_EQ(frame.getPixel32(1, 1), 0xFFFF0000u);
    // Tile 1, placed at x = 4, covers pixels 4..5.
    EXPECT_EQ(frame.getPixel32(5, 1), 0xFF0000FFu);
    EXPECT_NE(frame.getPixel32(2, 2), 0xFFFF0000u);  // the translucent bitmap lies over the red tile
}

// The record gives red 0.5, green 1, blue 1 and alpha 1. The parent's multipliers apply on top:
// green 1 × 0.5 and alpha 1 × 0.5, while red stays 0.5. The clip is the parent's scrollRect,
// unchanged because the parent sits at the origin.
TEST_F(StageList, TilesTakeTheirParentsColourAlphaAndClip) {
    Sheet s(twoTiles());
    auto parent = std::make_shared<Sprite>();
    parent->alpha = 0.5;
    parent->colorTransform.greenMultiplier = 0.5;
    parent->scrollRect = std::make_shared<Rectangle>(0, 0, 3, 3);
    stage.addChild(parent);
    auto sprite = std::make_shared<Sprite>();
    parent->addChild(sprite);
    sprite->graphics().drawTiles(s.sheet, std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}, false,
                                 Tilesheet::TILE_RGB | Tilesheet::TILE_ALPHA);
    DrawList& l = draw();
    ASSERT_EQ(l.commands().size(), 1u);
    const DrawCommand& c = l.commands()[0];
    EXPECT_TRUE(c.clipped);
    EXPECT_TRUE(c.clip.equals(Rectangle(0, 0, 3, 3)));
    const DrawQuad& q = l.quads()[0];
    EXPECT_EQ(q.red, 0.5f);
    EXPECT_EQ(q.green, 0.5f);
    EXPECT_EQ(q.alpha, 0.5f);
}

// The sprite's drawing order is kept: the green square, then the blue tile covering pixels 1..2,
// then the white square covering pixels 2..3.
TEST(DrawTilesIntoBitmap, TilesDrawnStraightIntoABitmapAreRasterisedInOrder) {
    Sheet s(twoTiles());
    Sprite sprite;
    Graphics& g = sprite.graphics();
    g.beginFill(0x00FF00);
    g.drawRect(0, 0, 4, 4);
    g.endFill();
    g.drawTiles(s.sheet, std::vector<double>{1, 1, 1}, false, 0);  // blue over the green square
    g.beginFill(0xFFFFFF);
    g.drawRect(2, 2, 2, 2);  // white over the tile
    g.endFill();
    BitmapData target(6, 6, true, 0);
    target.draw(sprite);
    EXPECT_EQ(target.getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(target.getPixel32(1, 1), 0xFF0000FFu);
    EXPECT_EQ(target.getPixel32(2, 2), 0xFFFFFFFFu);
    // Pixel (3, 0) lies outside both the tile and the white square, so it stays green.
    EXPECT_EQ(target.getPixel32(3, 0), 0xFF00FF00u);
}

TEST(DrawList, DisposedTexturesDrawNothing) {
    auto image = twoTiles();
    BitmapData base(4, 4, false, 0);
    DrawList l;
    l.begin(base, 0x000000);
    *l.addQuads(image, BlendMode::NORMAL, false, nullptr, 1) = DrawQuad{Rectangle(0, 0, 2, 2), Matrix()};
    image->dispose();
    // Once the texture is disposed, only the opaque background colour passed to begin remains.
    EXPECT_EQ(l.rasterize().getPixel32(0, 0), 0xFF000000u);
}

// Scaling by 2 turns the 16 x 16 picture into 32 x 32, exactly the window size, before the shift
// or clip of each case is applied.
TEST(WindowComposite, AnOpaqueScaledPictureSparesOnlyTheBackgroundItCovers) {
    // The screen at scale 2, placed and clipped in several ways: the frame
    // through the draw list equals the plain composite.
    struct Case {
        const char* what;
        double x, y;
        std::shared_ptr<Rectangle> scroll;
        bool opaque;
    };
    const Case cases[] = {
        {"covering the window", 0, 0, nullptr, true},
        {"moved by a shake", 3, -2, nullptr, true},
        {"clipped by a scroll rectangle", 5, 4, std::make_shared<Rectangle>(1, 1, 5.5, 5), true},
        {"with transparent pixels", 0, 0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage(32, 32, 0x336699);
        auto picture = std::make_shared<BitmapData>(16, 16, true, 0);
        picture->fillRect(picture->rect(), 0xFF804020u);
        picture->fillRect(Rectangle(3, 4, 2, 2), c.opaque ? 0xFF00FF00u : 0x4000FF00u);
        // Makes sure each case really tests the path it names, opaque or not.
        ASSERT_EQ(picture->knownOpaque(), c.opaque);
        auto view = std::make_shared<Sprite>();
        view->addChild(std::make_shared<Bitmap>(picture, PixelSnapping::NEVER, false));
        view->set_scaleX(2);
        view->set_scaleY(2);
        view->set_x(c.x);
        view->set_y(c.y);
        view->scrollRect = c.scroll;
        stage.root().addChild(view);

        BitmapData expected(32, 32, false, 0);
        stage.renderTo(expected);
        // The window starts white, a colour that never appears in the expected frame, so any pixel
        // the list leaves unpainted fails the comparison.
        BitmapData window(32, 32, false, 0xFFFFFFFFu);
        DrawList list;
        stage.renderTo(list, window);
        const BitmapData& shown = list.rasterize();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(shown.getPixel32(x, y), expected.getPixel32(x, y)) << "at " << x << "," << y;
    }
}
