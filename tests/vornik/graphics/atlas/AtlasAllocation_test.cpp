// A hardware-mode frame in its steady state allocates nothing: queuing the
// tiles of images, sprite maps, a tile map and a backdrop, flushing them
// into the scene's sprite, and building the frame's draw list.

#include <gtest/gtest.h>

#include "AtlasFixtures.h"
#include "platform/Display.h"
#include "support/Allocations.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Backdrop.h"
#include "vornik/graphics/Image.h"
#include "vornik/graphics/Spritemap.h"
#include "vornik/graphics/Tilemap.h"

using namespace vornik;
using namespace vornik::graphics;
using platform::BitmapData;

namespace {

class AtlasAllocation : public atlastest::AtlasTest {};

TEST_F(AtlasAllocation, SteadyHardwareFramesAllocateNothing) {
    // The 64-pixel game area at scale 2 matches the 128-pixel stage and window made below.
    VNK::width = VNK::height = 64;
    VNK::screen = std::make_unique<Screen>();
    VNK::screen->set_scale(2);
    VNK::elapsed = 1.0 / 60;
    auto sheet = std::make_shared<BitmapData>(32, 16, true, 0xFF808080u);
    auto tiles = TileType::fromBitmapData(sheet);
    // Forty animated sprite maps on layers 0 to 2 and forty rotated images, flipped on even i,
    // give well over 100 quads a frame.
    for (int i = 0; i < 40; ++i) {
        auto s = std::make_shared<Spritemap>(tiles, 8, 8);
        // Each animation runs at its own rate, 20 + i, so frame changes fall on different frames.
        s->add("run", {0, 1, 2, 3, 4, 5, 6, 7}, 20 + i);
        s->play("run");
        scene->addGraphic(s, i % 3, i, i);
        auto image = std::make_shared<Image>(std::make_shared<BitmapData>(4, 4, true, 0xFFFFFFFFu));
        image->angle = i * 9;
        image->set_flipped(i % 2 == 0);
        scene->addGraphic(image, 1, 2 * i, 10);
    }
    auto map = std::make_shared<Tilemap>(tiles, 64, 64, 8, 8);
    map->setRect(0, 0, 8, 8, 3);
    scene->addGraphic(map, 5);
    scene->addGraphic(std::make_shared<Backdrop>(std::make_shared<BitmapData>(16, 16, true, 0xFF000040u)), 9);

    platform::Stage stage(128, 128, 0);
    stage.addChild(scene->sprite);
    BitmapData window(128, 128, false, 0);
    platform::DrawList frameList;
    // One full frame: update the lists and graphics, queue and flush the batches into the scene's
    // sprite, draw the stage into the list, then read its vertex and index arrays.
    auto frame = [&] {
        scene->updateLists();
        scene->update();
        scene->render();
        stage.renderTo(frameList, window);
        frameList.vertices();
        frameList.indices();
    };
    for (int i = 0; i < 10; ++i) frame();  // warm-up: batches and lists reach their sizes
    EXPECT_GT(frameList.quads().size(), 100u);

    // Once the batches and lists have grown to size, fifty more frames must make no allocation at
    // all.
    EXPECT_EQ(testsupport::allocationsOf([&] {
                  for (int i = 0; i < 50; ++i) frame();
              }),
              0);
    stage.removeChild(*scene->sprite);
}

}  // namespace
