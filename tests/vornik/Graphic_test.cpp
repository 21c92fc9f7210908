// The graphic base, its by-name members, and the graphic-source conversions.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "graphics/atlas/AtlasFixtures.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/Png.h"
#include "platform/geom.h"
#include "support/Thrown.h"
#include "vornik/Graphic.h"
#include "vornik/VNK.h"
#include "vornik/graphics/atlas/AtlasRegion.h"
#include "vornik/graphics/atlas/TileAtlas.h"

using namespace vornik;

namespace {

// A new Graphic is inactive; pause then resume leaves it active, and hiding it does not change
// that.
TEST(Graphic, BaseDefaultsAndActivity) {
    Graphic g;
    EXPECT_FALSE(g.active);
    EXPECT_TRUE(g.get_visible());
    EXPECT_TRUE(g.relative);
    EXPECT_FALSE(g.blit);
    EXPECT_EQ(g.get_x(), 0);
    EXPECT_EQ(g.scrollX, 1);
    EXPECT_EQ(g.scrollY, 1);
    g.pause();
    g.resume();
    EXPECT_TRUE(g.active);
    g.set_visible(false);
    EXPECT_TRUE(g.active);
    EXPECT_EQ(g.classPath(), "com.vornik.Graphic");
}

/// A graphic whose x accessor doubles what it is given.
class DoublingGraphic : public Graphic {
public:
    // Doubles its input, so a test can see whether a by-name write ran this accessor.
    double set_x(double v) override { return Graphic::set_x(v * 2); }
};

TEST(Graphic, MembersByName) {
    DoublingGraphic g;
    std::vector<std::string> names;
    g.memberNames(names);
    // Names come in this fixed order: the public members first, then the underscored fields.
    EXPECT_EQ(names, (std::vector<std::string>{"active", "visible", "x", "y", "scrollX", "scrollY", "relative", "blit",
                                               "_scroll", "_point", "_entity", "_visible"}));
    // The default write goes through the overridden accessor: 3 is doubled to 6.
    EXPECT_TRUE(g.setMember("x", 3.0));  // through the accessor
    EXPECT_EQ(g.get_x(), 6);
    EXPECT_TRUE(g.setMember("x", 3.0, false));  // plain store
    EXPECT_EQ(g.get_x(), 3);
    EXPECT_TRUE(g.setMember("visible", false));
    EXPECT_FALSE(g.get_visible());
    EXPECT_TRUE(g.setMember("scrollY", 2));
    EXPECT_EQ(g.scrollY, 2);
    // A string does not fit a numeric member, so the write is refused; an unknown name is refused
    // as well.
    EXPECT_FALSE(g.setMember("scrollY", std::string("no")));
    EXPECT_FALSE(g.setMember("nothing", 1));
    MemberValue v;
    EXPECT_TRUE(g.getMember("_visible", v));
    EXPECT_EQ(std::get<bool>(v), false);
    EXPECT_TRUE(g.hasMember("_entity"));
    EXPECT_FALSE(g.hasMember("alpha"));
}

class GraphicSources : public ::testing::Test {
protected:
    // Registers an in-memory library holding a 3x2 PNG named tiles.png, so name lookups in these
    // tests can find an image.
    void SetUp() override {
        VNK::resetForTests();
        auto lib = std::make_shared<platform::MemoryAssetLibrary>();
        platform::BitmapData pic(3, 2, true, 0xFF112233);
        lib->add("tiles.png", platform::AssetType::IMAGE, platform::encodePng(pic));
        platform::Assets::registerLibrary("graphic-test", lib);
    }
    void TearDown() override {
        // Unregistering the library and resetting VNK keep this asset and the render mode out of
        // other tests.
        platform::Assets::unregisterLibrary("graphic-test");
        VNK::resetForTests();
    }
};

TEST_F(GraphicSources, BufferModeGivesTheCachedBitmap) {
    VNK::renderMode = RenderMode::BUFFER;
    ImageType a = ImageType::fromString("tiles.png");
    ASSERT_TRUE(a.get_type().isLeft());
    EXPECT_EQ(a.get_type().left(), VNK::getBitmap("tiles.png"));
    // In buffer mode every lookup of one name gives the same cached bitmap, for images and tiles
    // alike.
    EXPECT_EQ(ImageType::fromString("tiles.png").get_type().left(), a.get_type().left());
    EXPECT_EQ(TileType::fromString("tiles.png").get_type().left(), a.get_type().left());

    auto bmp = VNK::createBitmap(2, 2);
    EXPECT_EQ(ImageType::fromBitmapData(bmp).get_type().left(), bmp);
    EXPECT_EQ(TileType::fromBitmapData(bmp).get_type().left(), bmp);

    // A missing asset is a Left with no bitmap.
    ImageType missing = ImageType::fromString("nothing.png");
    EXPECT_TRUE(missing.get_type().isLeft());
    // Buffer mode does not throw on a missing asset.
    EXPECT_EQ(missing.get_type().left(), nullptr);

    // Atlas sources keep their Right case in any mode.
    EXPECT_FALSE(ImageType::fromAtlasRegion(nullptr).get_type().isLeft());
    EXPECT_FALSE(TileType::fromTileAtlas(nullptr).get_type().isLeft());
}

TEST_F(GraphicSources, HardwareModeGivesAtlasRegionsAndTileAtlases) {
    atlastest::resetAtlases();
    VNK::renderMode = RenderMode::HARDWARE;
    using graphics::atlas::AtlasData;
    // One name is one texture, with a new whole-texture region each time.
    ImageType a = ImageType::fromString("tiles.png"), b = ImageType::fromString("tiles.png");
    ASSERT_FALSE(a.get_type().isLeft());
    EXPECT_EQ(a.get_type().right()->parent(), b.get_type().right()->parent());
    EXPECT_EQ(a.get_type().right()->parent()->get_name(), "tiles.png");
    // Each call makes a new region on the shared texture, so the tile indexes differ while the
    // parent stays the same.
    EXPECT_NE(a.get_type().right()->tileIndex, b.get_type().right()->tileIndex);
    EXPECT_TRUE(a.get_type().right()->rect().equals(platform::Rectangle(0, 0, 3, 2)));
    auto tiles = TileType::fromString("tiles.png").get_type().right();
    EXPECT_EQ(tiles->data(), a.get_type().right()->parent());

    // Each bitmap conversion makes a texture of its own.
    auto bmp = VNK::createBitmap(2, 2);
    auto c = ImageType::fromBitmapData(bmp).get_type().right()->parent();
    auto d = ImageType::fromBitmapData(bmp).get_type().right()->parent();
    // Each bitmap conversion names its texture with a counter, which runs 0, 1, 2 here across
    // image and tile conversions.
    EXPECT_EQ(c->get_name(), "bitmapData_0");
    EXPECT_EQ(d->get_name(), "bitmapData_1");
    EXPECT_EQ(TileType::fromBitmapData(bmp).get_type().right()->data()->get_name(), "bitmapData_2");

    // A tile atlas gives its first cell, in either mode.
    tiles->prepare(1, 1);
    for (RenderMode mode : {RenderMode::HARDWARE, RenderMode::BUFFER}) {
        VNK::renderMode = mode;
        // prepare(1, 1) cuts the atlas into cells, and the first cell is given whatever the render
        // mode.
        EXPECT_EQ(ImageType::fromTileAtlas(tiles).get_type().right(), tiles->getRegion(0));
    }

    VNK::renderMode = RenderMode::HARDWARE;
    // Unlike buffer mode, hardware mode throws on a missing image and names it in the message.
    EXPECT_EQ(testsupport::thrownMessage([] { ImageType::fromString("nothing.png"); }), "Image not found: nothing.png");
    EXPECT_EQ(testsupport::thrownMessage([] { TileType::fromString("nothing.png"); }), "Image not found: nothing.png");
    // A null bitmap gives a Left even in hardware mode.
    EXPECT_TRUE(ImageType::fromBitmapData(nullptr).get_type().isLeft());
    atlastest::resetAtlases();
}

}  // namespace
