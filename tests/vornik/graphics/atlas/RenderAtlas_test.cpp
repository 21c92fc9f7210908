// The hardware path of every graphic: what renderAtlas queues, and that it
// shows the picture the software path draws.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AtlasFixtures.h"
#include "support/Thrown.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Backdrop.h"
#include "vornik/graphics/Graphiclist.h"
#include "vornik/graphics/Image.h"
#include "vornik/graphics/Spritemap.h"
#include "vornik/graphics/Text.h"
#include "vornik/graphics/Tilemap.h"
#include "vornik/graphics/atlas/AtlasRegion.h"
#include "vornik/graphics/atlas/TileAtlas.h"

using namespace vornik;
using namespace vornik::graphics;
using namespace vornik::graphics::atlas;
using platform::BitmapData;
using platform::Point;
using platform::Rectangle;

namespace {

constexpr int W = 48, H = 40;

/// 8 x 4, every pixel opaque and distinct.
std::shared_ptr<BitmapData> pattern(int w = 8, int h = 4) {
    auto b = std::make_shared<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->setPixel32(x, y, 0xFF000000u | uint32_t(x * 30) << 16 | uint32_t(y * 60) << 8 | 0x40);
    return b;
}

class RenderAtlasTest : public atlastest::AtlasTest {
protected:
    void SetUp() override {
        AtlasTest::SetUp();
        VNK::width = W;
        VNK::height = H;
        VNK::screen = std::make_unique<Screen>();
    }
    /// The hardware picture of a graphic drawn at point with the camera.
    const BitmapData& hardware(Graphic& g, Point point = Point(), Point camera = Point(), int w = W, int h = H) {
        AtlasData::startScene(*scene);
        g.renderAtlas(0, point, camera);
        return frame(w, h).rasterize();
    }
    /// Makes the graphic in each mode and expects the same picture from both paths.
    void expectSamePicture(const std::function<std::shared_ptr<Graphic>()>& make, Point point = Point(),
                           Point camera = Point()) {
        VNK::renderMode = RenderMode::BUFFER;
        auto soft = make();
        ASSERT_TRUE(soft->blit);
        BitmapData expected(W, H, false, 0);
        soft->render(expected, point, camera);
        VNK::renderMode = RenderMode::HARDWARE;
        auto hard = make();
        ASSERT_FALSE(hard->blit);
        const BitmapData& actual = hardware(*hard, point, camera);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) ASSERT_EQ(actual.getPixel32(x, y), expected.getPixel32(x, y)) << x << "," << y;
    }
};

TEST_F(RenderAtlasTest, ImagesShowTheSamePictureInBothPaths) {
    auto source = pattern();
    const struct {
        double angle, scale, originX, originY;
        bool flipped;
        int color;
        double alpha;
    } cases[] = {
        {0, 1, 0, 0, false, 0xFFFFFF, 1},  {0, 1, 2, 1, true, 0x80FF40, 1},    {0, 2, 3, 1, true, 0xFFFFFF, 0.5},
        {90, 1, 4, 2, false, 0xFF8000, 1}, {180, 2, 0, 0, false, 0xFFFFFF, 1}, {-90, 1, 1, 1, true, 0xFFFFFF, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " scale " << c.scale << " flipped " << c.flipped);
        expectSamePicture(
            [&] {
                Rectangle clip(1, 0, 6, 4);
                auto image = std::make_shared<Image>(ImageType::fromBitmapData(source), &clip);
                image->angle = c.angle;
                image->set_scale(c.scale);
                image->originX = c.originX;
                image->originY = c.originY;
                // Turned, a flipped tile mirrors about the origin: the
                // software picture of a negative x scale.
                if (c.angle != 0 && c.flipped && VNK::renderMode == RenderMode::BUFFER) image->scaleX = -1;
                else image->set_flipped(c.flipped);
                image->set_color(c.color);
                image->set_alpha(c.alpha);
                image->set_x(5);
                image->smooth = false;  // the software path never smooths
                return image;
            },
            Point(10, 12), Point(3, -4));
    }
}

TEST_F(RenderAtlasTest, ImagesArePlacedInWindowPixels) {
    VNK::screen->set_scale(2);
    Image image(ImageType::fromBitmapData(pattern()));
    image.originX = 1;
    image.set_flipped(true);
    image.smooth = false;
    hardware(image, Point(10, 5));
    ASSERT_EQ(list.quads().size(), 1u);
    const auto& m = list.quads()[0].matrix;
    // (10 - 1 + 8) * 2: mirrored, the tile extends left of its x.
    EXPECT_EQ(m.tx, 34);
    EXPECT_EQ(m.ty, 10);
    EXPECT_EQ(m.a, -2);
    EXPECT_EQ(m.d, 2);
    EXPECT_FALSE(list.commands()[0].smooth);
}

TEST_F(RenderAtlasTest, AnImageOfARotatedRegionShowsItUpright) {
    // The pattern stored turned a quarter clockwise, as a texture packer stores it.
    auto upright = pattern();
    auto stored = std::make_shared<BitmapData>(4, 8, true, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) stored->setPixel32(3 - y, x, upright->getPixel32(x, y));
    auto region = Atlas::loadImageAsRegion(stored);
    region->rotated = true;
    for (const bool flipped : {false, true}) {
        for (const double angle : {0.0, 90.0}) {
            SCOPED_TRACE(testing::Message() << "flipped " << flipped << " angle " << angle);
            expectSamePicture(
                [&] {
                    auto image = VNK::renderMode == RenderMode::BUFFER
                                     ? std::make_shared<Image>(upright)
                                     : std::make_shared<Image>(ImageType::fromAtlasRegion(region));
                    EXPECT_EQ(image->get_width(), 8);
                    if (angle != 0 && flipped && VNK::renderMode == RenderMode::BUFFER) image->scaleX = -1;
                    else image->set_flipped(flipped);
                    image->angle = angle;
                    image->scaleY = 2;
                    image->originX = 2;
                    image->smooth = false;
                    return image;
                },
                Point(12, 14));
        }
    }
}

TEST_F(RenderAtlasTest, SpriteMapsShowTheirFrames) {
    auto sheet = pattern(8, 4);  // four 2 x 4 frames
    for (const int frame : {0, 3}) {
        expectSamePicture(
            [&] {
                auto s = std::make_shared<Spritemap>(TileType::fromBitmapData(sheet), 2, 4);
                s->set_frame(frame);
                s->set_flipped(frame == 3);
                s->set_scale(2);
                s->smooth = false;
                return s;
            },
            Point(4, 4));
    }
    // A tile atlas cut before keeps its tiles; frames map to its regions.
    auto atlas = std::make_shared<TileAtlas>(sheet);
    Spritemap s(TileType::fromTileAtlas(atlas), 2, 4);
    EXPECT_EQ(s.get_frameCount(), 4);
    s.add("walk", {1, 2}, 60);
    s.play("walk");
    VNK::elapsed = 1.0 / 60;
    s.update();
    hardware(s);
    EXPECT_EQ(list.quads()[0].source.x, 4);
    EXPECT_EQ(testsupport::thrownMessage([&] { Spritemap bad(TileType::fromTileAtlas(atlas), 3, 4); }),
              "Source image width and height should be multiples of the frame width and height.");
}

TEST_F(RenderAtlasTest, TileMapsQueueTheirVisibleCellsThroughTheAtlasRegions) {
    auto set = pattern(8, 4);  // four 2 x 2 tiles in two rows... of 4 columns
    auto make = [&] {
        auto map = std::make_shared<Tilemap>(TileType::fromBitmapData(set), 20, 12, 2, 2);
        map->loadFromString("0,1,2,3,-1\n7,6,5,4,0\n1\n\n2");
        return map;
    };
    expectSamePicture(make, Point(3, 5));

    // A tile atlas with tiles of its own before the map's: cell values name
    // the map's tiles, and values past them draw nothing.
    VNK::renderMode = RenderMode::HARDWARE;
    auto data = AtlasData::create(set);
    data->createRegion(Rectangle(0, 0, 1, 1));
    auto atlas = std::make_shared<TileAtlas>(data);
    Tilemap map(TileType::fromTileAtlas(atlas), 6, 2, 2, 2);
    map.loadFromString("5,8,-1");
    hardware(map);
    ASSERT_EQ(list.quads().size(), 1u);
    EXPECT_TRUE(list.quads()[0].source.equals(Rectangle(2, 2, 2, 2)));

    // Wholly left of the screen: nothing.
    hardware(map, Point(-100, 0));
    EXPECT_TRUE(list.quads().empty());
}

TEST_F(RenderAtlasTest, TileMapTilesMeetOnWholePixelsAtAnyScale) {
    VNK::screen->set_scale(1.25);
    auto solid = std::make_shared<BitmapData>(2, 2, true, 0xFFFF0000u);
    Tilemap map(TileType::fromBitmapData(solid), 20, 2, 2, 2);
    map.setRect(0, 0, 10, 1, 0);
    const BitmapData& p = hardware(map, Point(0.5, 0));
    // Ten tiles of 2.5 window pixels from x 0.625 on: red from 0 to 25, no gaps.
    for (int x = 0; x < 25; ++x) EXPECT_EQ(p.getPixel32(x, 1), 0xFFFF0000u) << x;
    EXPECT_EQ(p.getPixel32(25, 1), 0xFF000000u);
}

TEST_F(RenderAtlasTest, BackdropsCoverTheScreenAndWrapWithTheirScaledStep) {
    auto tex = pattern(8, 4);
    for (const double x : {0.0, 5.0, -13.0}) {
        expectSamePicture(
            [&] {
                auto b = std::make_shared<Backdrop>(ImageType::fromBitmapData(tex));
                b->set_x(x);
                return b;
            },
            Point(), Point(2, -3));
    }
    // At scale 2 the copies are 16 wide, and the offset wraps at 16: each
    // step of scrolling moves the picture by one pixel, with no jump.
    VNK::renderMode = RenderMode::HARDWARE;
    Backdrop b(ImageType::fromBitmapData(tex));
    b.scale = 2;
    int previous = 0;
    for (int x = 0; x > -40; --x) {
        b.set_x(x);
        hardware(b);
        const double first = list.quads()[0].matrix.tx;
        EXPECT_GT(first, -16);
        EXPECT_LE(first, 0);
        if (x != 0) {
            EXPECT_TRUE(first == previous - 1 || first == previous + 15) << x;
        }
        previous = int(first);
        EXPECT_EQ(list.quads()[1].matrix.tx - first, 16);
    }
    // A tiny scale never makes a step of 0.
    b.scale = 0.01;
    hardware(b);
    EXPECT_GT(list.quads().size(), 1u);
}

TEST_F(RenderAtlasTest, ABackdropOfARotatedRegionStepsByItsShownSize) {
    auto region = Atlas::loadImageAsRegion(std::make_shared<BitmapData>(4, 8, true, 0xFFFFFFFFu));
    region->rotated = true;
    Backdrop b(ImageType::fromAtlasRegion(region));
    EXPECT_EQ(b.get_width(), 8 + W);
    hardware(b);
    EXPECT_EQ(list.quads()[1].matrix.tx - list.quads()[0].matrix.tx, 8);
}

TEST_F(RenderAtlasTest, GraphicListsHandTheirPlaceOn) {
    auto a = std::make_shared<Image>(ImageType::fromBitmapData(pattern()));
    auto b = std::make_shared<Image>(ImageType::fromBitmapData(pattern()));
    b->set_x(10);
    Graphiclist list_({a, b});
    list_.set_x(2);
    hardware(list_, Point(1, 1));
    ASSERT_EQ(list.quads().size(), 2u);
    EXPECT_EQ(list.quads()[0].matrix.tx, 3);
    EXPECT_EQ(list.quads()[1].matrix.tx, 13);
}

TEST_F(RenderAtlasTest, TextsShowTheirBoxAndReleaseTheirTexture) {
    expectSamePicture([] {
        auto t = std::make_shared<Text>("Hi", 0, 0);
        t->set_color(0xFF8000);
        t->smooth = false;
        return t;
    });

    const size_t pooled = AtlasData::_dataPool.size();
    for (int frame = 0; frame < 5; ++frame) {
        Text t("frame " + std::to_string(frame));
        hardware(t);
        EXPECT_EQ(list.quads().size(), 1u);
    }
    EXPECT_EQ(AtlasData::_dataPool.size(), pooled);

    // Grown, the text gets a new texture; a box smaller than the texture
    // is all that is drawn, and a flipped text shifts by the box.
    Text t("a");
    t.set_text("a much longer line");
    EXPECT_EQ(AtlasData::_dataPool.size(), pooled + 1);
    t.resizable = false;
    t.setMember("_width", 10);
    t.set_text("a");
    t.set_flipped(true);
    hardware(t, Point(), Point(), 200, 40);
    EXPECT_EQ(list.quads()[0].source.width, 10);
    EXPECT_EQ(list.quads()[0].matrix.tx, 10);
    t.destroy();
    EXPECT_EQ(AtlasData::_dataPool.size(), pooled);
}

}  // namespace
