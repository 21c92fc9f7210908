// Atlas regions: clipping, drawing (rotated ones turned back upright at
// their place), destroying, and whole-texture regions.

#include "vornik/graphics/atlas/AtlasRegion.h"

#include <gtest/gtest.h>

#include <memory>

#include "AtlasFixtures.h"
#include "vornik/graphics/atlas/Atlas.h"

using namespace vornik::graphics::atlas;
using platform::BitmapData;
using platform::Rectangle;

namespace {

class AtlasRegionTest : public atlastest::AtlasTest {
protected:
    std::shared_ptr<AtlasData> data = AtlasData::create(std::make_shared<BitmapData>(16, 16, true, 0xFFFFFFFFu));
};

TEST_F(AtlasRegionTest, ClipsAreCutAtTheRightAndBottomEdgesOnly) {
    auto region = data->createRegion(Rectangle(4, 4, 8, 6));
    struct Case {
        Rectangle clip, expected;
    };
    const Case cases[] = {
        {Rectangle(2, 1, 10, 10), Rectangle(6, 5, 6, 5)},  // shortened to the region
        {Rectangle(9, 7, 4, 4), Rectangle(13, 11, 0, 0)},  // starts beyond it
        {Rectangle(-2, -1, 3, 3), Rectangle(2, 3, 3, 3)},  // begins before the region's corner
    };
    region->rotated = true;
    for (const Case& c : cases) {
        auto clipped = region->clip(c.clip);
        EXPECT_TRUE(clipped->rect().equals(c.expected)) << clipped->toString();
        EXPECT_FALSE(clipped->rotated);
        EXPECT_EQ(clipped->parent(), data);
        EXPECT_EQ(clipped->tileIndex, data->tilesheet().tileCount() - 1);
    }
    EXPECT_EQ(region->get_width(), 8);  // the stored size, rotated or not
    EXPECT_EQ(region->toString(), "[AtlasRegion 8, 6 0]");
}

TEST_F(AtlasRegionTest, WholeTextureRegionsAreNewTilesEachTime) {
    auto a = Atlas::loadImageAsRegion(data);
    auto b = Atlas::loadImageAsRegion(data);
    EXPECT_NE(a->tileIndex, b->tileIndex);
    EXPECT_TRUE(b->rect().equals(Rectangle(0, 0, 16, 16)));
    EXPECT_EQ(a->parent(), b->parent());
}

TEST_F(AtlasRegionTest, DestroyingOneRegionDestroysItsAtlasDataForAll) {
    auto a = data->createRegion(Rectangle(0, 0, 2, 2));
    auto b = data->createRegion(Rectangle(2, 0, 2, 2));
    a->destroy();
    a->destroy();  // a second time does nothing
    EXPECT_TRUE(data->destroyed());
    EXPECT_EQ(b->parent(), data);
    b->draw(0, 0, 0);
    a->drawMatrix(0, 0, 1, 0, 0, 1, 0);
    EXPECT_TRUE(frame().quads().empty());
}

// A 3 x 2 picture stored turned a quarter clockwise: 2 x 3 in the texture.
// Upright, row 0 is red, green, blue and row 1 white, black, yellow.
class RotatedRegion : public atlastest::AtlasTest {
protected:
    void SetUp() override {
        AtlasTest::SetUp();
        auto texture = std::make_shared<BitmapData>(2, 3, true, 0);
        const uint32_t upright[2][3] = {{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu},
                                        {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFF00u}};
        // Turned clockwise: upright (x, y) is stored at (1 - y, x).
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) texture->setPixel32(1 - y, x, upright[y][x]);
        region = Atlas::loadImageAsRegion(texture);
        region->rotated = true;
    }
    /// Expects the upright picture at (x, y), each pixel sx by sy, mirrored when flipped.
    void expectUpright(int x, int y, int sx = 1, int sy = 1, bool flipped = false) {
        const BitmapData& p = frame(12, 12).rasterize();
        const uint32_t upright[2][3] = {{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu},
                                        {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFF00u}};
        for (int j = 0; j < 2 * sy; ++j)
            for (int i = 0; i < 3 * sx; ++i) {
                const int u = flipped ? 2 - i / sx : i / sx;
                EXPECT_EQ(p.getPixel32(x + i, y + j), upright[j / sy][u]) << i << "," << j;
            }
        EXPECT_EQ(p.getPixel32(x + 3 * sx, y), 0xFF000000u);  // nothing beyond it
        EXPECT_EQ(p.getPixel32(x, y - 1), 0xFF000000u);
    }
    std::shared_ptr<AtlasRegion> region;
};

TEST_F(RotatedRegion, DrawTurnsItBackAtItsPlace) {
    region->draw(2, 3, 0);
    expectUpright(2, 3);
}

TEST_F(RotatedRegion, DrawScaledTurnsBackWithinItsScaledBox) {
    region->draw(1, 1, 0, 2, 3);
    expectUpright(1, 1, 2, 3);
}

TEST_F(RotatedRegion, DrawMatrixTurnsTheTileBeforeTheMatrixAndKeepsItsTranslation) {
    region->drawMatrix(4, 2, 1, 0, 0, 1, 0);
    expectUpright(4, 2);
    AtlasData::startScene(*scene);
    // Scaled unevenly along the picture's own axes.
    region->drawMatrix(1, 1, 3, 0, 0, 2, 0);
    expectUpright(1, 1, 3, 2);
    AtlasData::startScene(*scene);
    // Mirrored: x scale -1 with the picture's width added to the position.
    region->drawMatrix(5, 2, -1, 0, 0, 1, 0);
    expectUpright(2, 2, 1, 1, true);
}

TEST_F(RotatedRegion, DrawAtAngleZeroQueuesTheTransformOfAQuarterTurn) {
    region->draw(0, 0, 0);
    const auto q = AtlasData::active->queued(false);
    EXPECT_NEAR(q[3], 0, 1e-15);
    EXPECT_EQ(q[4], -1);
    EXPECT_EQ(q[5], 1);
    EXPECT_NEAR(q[6], 0, 1e-15);
}

}  // namespace
