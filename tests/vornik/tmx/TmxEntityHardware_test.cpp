// The map entity in the hardware render mode: tile maps over tile atlases
// show the same picture as the software mode's canvases.

#include <gtest/gtest.h>

#include "../graphics/atlas/AtlasFixtures.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/geom.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Graphiclist.h"
#include "vornik/tmx/TmxEntity.h"

using platform::BitmapData;
using platform::Point;
using vornik::RenderMode;
using vornik::VNK;
using vornik::tmx::TmxEntity;

namespace {

// Builds on the atlas fixture, which supplies the scene and the frame; it also serves the editor's
// files and installs a fresh Screen.
class TmxEntityHardware : public atlastest::AtlasTest {
protected:
    void SetUp() override {
        AtlasTest::SetUp();
        platform::Assets::registerLibrary("tmx-editor", std::make_shared<platform::DirectoryAssetLibrary>(
                                                            VORNIK_SOURCE_DIR "/tests/vornik/tmx/editor"));
        VNK::screen = std::make_unique<vornik::Screen>();
    }
    // Undoes SetUp in reverse order, the library first and then the atlas fixture.
    void TearDown() override {
        platform::Assets::unregisterLibrary("tmx-editor");
        AtlasTest::TearDown();
    }
};

// Draws the arena once in buffer mode as the reference, then again through the atlas in hardware
// mode, and demands every pixel be equal.
TEST_F(TmxEntityHardware, TheArenaLooksTheSameInBothModes) {
    VNK::renderMode = RenderMode::BUFFER;
    auto soft = std::make_shared<TmxEntity>("arena.tmx");
    soft->loadGraphic("tmw_desert_spacing.png", {"ground", "decor"});
    const auto& map = *soft->map;
    BitmapData expected(map.fullWidth, map.fullHeight, false, 0);
    soft->get_graphic()->render(expected, Point(), Point());

    VNK::renderMode = RenderMode::HARDWARE;
    // The screen is sized to the map so the rasterized frame covers exactly the reference picture.
    VNK::width = map.fullWidth;
    VNK::height = map.fullHeight;
    // The second entity shares the first one's parsed map, so only the render mode differs between
    // the two drawings.
    auto hard = std::make_shared<TmxEntity>(soft->map);
    hard->loadGraphic("tmw_desert_spacing.png", {"ground", "decor"});
    // In hardware mode the graphic must not blit, so the atlas path is the one exercised.
    ASSERT_FALSE(hard->get_graphic()->blit);
    vornik::graphics::atlas::AtlasData::startScene(*scene);
    hard->get_graphic()->renderAtlas(0, Point(), Point());
    const BitmapData& actual = frame(map.fullWidth, map.fullHeight).rasterize();
    for (int y = 0; y < map.fullHeight; ++y)
        for (int x = 0; x < map.fullWidth; ++x)
            ASSERT_EQ(actual.getPixel32(x, y), expected.getPixel32(x, y)) << x << "," << y;
}

}  // namespace
