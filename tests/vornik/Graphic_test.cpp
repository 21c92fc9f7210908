// The graphic base, its by-name members, and the graphic-source conversions.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/Assets.h"
#include "platform/Png.h"
#include "vornik/Graphic.h"
#include "vornik/VNK.h"

using namespace vornik;

namespace {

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
    double set_x(double v) override { return Graphic::set_x(v * 2); }
};

TEST(Graphic, MembersByName) {
    DoublingGraphic g;
    std::vector<std::string> names;
    g.memberNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"active", "visible", "x", "y", "scrollX", "scrollY", "relative",
                                               "blit", "_scroll", "_point", "_entity", "_visible"}));
    EXPECT_TRUE(g.setMember("x", 3.0));  // through the accessor
    EXPECT_EQ(g.get_x(), 6);
    EXPECT_TRUE(g.setMember("x", 3.0, false));  // plain store
    EXPECT_EQ(g.get_x(), 3);
    EXPECT_TRUE(g.setMember("visible", false));
    EXPECT_FALSE(g.get_visible());
    EXPECT_TRUE(g.setMember("scrollY", 2));
    EXPECT_EQ(g.scrollY, 2);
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
    void SetUp() override {
        saved = VNK::renderMode;
        VNK::_bitmap.clear();
        auto lib = std::make_shared<platform::MemoryAssetLibrary>();
        platform::BitmapData pic(3, 2, true, 0xFF112233);
        lib->add("tiles.png", platform::AssetType::IMAGE, platform::encodePng(pic));
        platform::Assets::registerLibrary("graphic-test", lib);
    }
    void TearDown() override {
        platform::Assets::unregisterLibrary("graphic-test");
        VNK::_bitmap.clear();
        VNK::renderMode = saved;
    }
    std::optional<RenderMode> saved;
};

TEST_F(GraphicSources, BufferModeGivesTheCachedBitmap) {
    VNK::renderMode = RenderMode::BUFFER;
    ImageType a = ImageType::fromString("tiles.png");
    ASSERT_TRUE(a.get_type().isLeft());
    EXPECT_EQ(a.get_type().left(), VNK::getBitmap("tiles.png"));
    EXPECT_EQ(ImageType::fromString("tiles.png").get_type().left(), a.get_type().left());
    EXPECT_EQ(TileType::fromString("tiles.png").get_type().left(), a.get_type().left());

    auto bmp = VNK::createBitmap(2, 2);
    EXPECT_EQ(ImageType::fromBitmapData(bmp).get_type().left(), bmp);
    EXPECT_EQ(TileType::fromBitmapData(bmp).get_type().left(), bmp);

    // A missing asset is a Left with no bitmap.
    ImageType missing = ImageType::fromString("nothing.png");
    EXPECT_TRUE(missing.get_type().isLeft());
    EXPECT_EQ(missing.get_type().left(), nullptr);

    // Atlas sources keep their Right case in any mode.
    EXPECT_FALSE(ImageType::fromAtlasRegion(nullptr).get_type().isLeft());
    EXPECT_FALSE(TileType::fromTileAtlas(nullptr).get_type().isLeft());
}

TEST_F(GraphicSources, HardwareConversionsFailClearly) {
    VNK::renderMode = RenderMode::HARDWARE;
    const std::string message = "hardware render mode is not available in this build";
    auto expectMessage = [&](auto f) {
        try {
            f();
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), message);
        }
    };
    expectMessage([] { ImageType::fromString("tiles.png"); });
    expectMessage([] { ImageType::fromBitmapData(VNK::createBitmap(1, 1)); });
    expectMessage([] { ImageType::fromTileAtlas(nullptr); });
    expectMessage([] { TileType::fromString("tiles.png"); });
    expectMessage([] { TileType::fromBitmapData(VNK::createBitmap(1, 1)); });
}

}  // namespace
