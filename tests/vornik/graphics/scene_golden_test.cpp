// A small scene using every graphic, drawn by the engine headless and
// compared exactly with a golden picture. All pictures are drawn here.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Headless.h"
#include "support/Golden.h"
#include "vornik/Engine.h"
#include "vornik/Entity.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/Tweener.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Backdrop.h"
#include "vornik/graphics/Graphiclist.h"
#include "vornik/graphics/Image.h"
#include "vornik/graphics/Spritemap.h"
#include "vornik/graphics/Text.h"
#include "vornik/graphics/Tilemap.h"
#include "vornik/utils/Input.h"

using namespace vornik;
using namespace vornik::graphics;
using platform::BitmapData;
using platform::Rectangle;

namespace {

constexpr int W = 160, H = 120;

/// Builds its first scene in init(), once the engine has set the game size
/// and the render mode that the graphics read.
class SceneGame : public Engine {
public:
    explicit SceneGame(std::function<std::shared_ptr<Scene>()> build)
        : Engine(W, H, 60, false, RenderMode::BUFFER), build(std::move(build)) {}
    void init() override { VNK::set_scene(build()); }
    std::function<std::shared_ptr<Scene>()> build;
};

std::shared_ptr<BitmapData> checker() {
    auto b = std::make_shared<BitmapData>(16, 16, true, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) b->setPixel32(x, y, ((x / 8 + y / 8) % 2) ? 0xFF283848u : 0xFF344658u);
    b->setPixel32(3, 3, 0xFF90A0B0u);
    return b;
}

/// Four 8 x 8 tiles (or frames): a coloured square with a darker frame and a
/// mark in column k, so that every tile is told apart.
std::shared_ptr<BitmapData> strip(const uint32_t (&colours)[4]) {
    auto b = std::make_shared<BitmapData>(32, 8, true, 0);
    for (int k = 0; k < 4; ++k) {
        b->fillRect(Rectangle(8 * k, 0, 8, 8), (colours[k] & 0xFF000000u) | ((colours[k] >> 1) & 0x7F7F7F));
        b->fillRect(Rectangle(8 * k + 1, 1, 6, 6), colours[k]);
        b->setPixel32(8 * k + 1 + k, 2, 0xFFFFFFFFu);
    }
    return b;
}

std::shared_ptr<BitmapData> arrow() {
    auto b = std::make_shared<BitmapData>(16, 8, true, 0);
    b->fillRect(Rectangle(0, 2, 11, 4), 0xFFFFFFFFu);
    for (int i = 0; i < 4; ++i) b->fillRect(Rectangle(11 + i, i, 1, 8 - 2 * i), 0xFFFFFFFFu);
    b->fillRect(Rectangle(0, 3, 4, 2), 0xFF808080u);
    return b;
}

}  // namespace

TEST(SceneGolden, EveryGraphicDrawnThroughTheEngine) {
    VNK::tweener->clearTweens();
    utils::Input::reset();
    std::shared_ptr<Spritemap> sprite;
    auto build = [&] {
        auto scene = std::make_shared<Scene>();

        auto backdrop = std::make_shared<Backdrop>(checker());
        backdrop->scrollX = backdrop->scrollY = 0.5;
        scene->addGraphic(backdrop, 10);

        const uint32_t tileColours[4] = {0xFF2E8B57u, 0xFF8B5A2Bu, 0xFF4682B4u, 0xFFB0B040u};
        auto tiles = std::make_shared<Tilemap>(strip(tileColours), 64, 32, 8, 8);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 8; ++c) tiles->setTile(c, r, (c + r) % 4);
        tiles->clearTile(5, 1);
        scene->addGraphic(tiles, 5, 8, 72);

        auto image = std::make_shared<Image>(arrow());
        image->centerOrigin();
        image->angle = 30;
        image->set_color(0xFF8000);
        scene->addGraphic(image, 0, 130, 40);

        const uint32_t frameColours[4] = {0xFFC03030u, 0xFF30C030u, 0xFF3030C0u, 0xFFC0C030u};
        sprite = std::make_shared<Spritemap>(strip(frameColours), 8, 8);
        sprite->add("spin", {0, 1, 2, 3}, 10);
        sprite->play("spin");
        sprite->set_flipped(true);
        scene->addGraphic(sprite, 0, 100, 90);

        auto list = std::make_shared<Graphiclist>(
            std::vector<GraphicPtr>{Image::createRect(10, 6, 0xE040E0), Image::createRect(8, 8, 0x40E0E0, 0.5)});
        list->get_children()[1]->set_x(6);
        list->get_children()[1]->set_y(3);
        list->set_x(2);
        scene->addGraphic(list, 0, 20, 40);

        auto small = std::make_shared<Text>("Vornik 8px", 0, 0, 0, 0, TextOptions{{"size", 8}, {"color", 0xFFFF00}});
        scene->addGraphic(small, 0, 4, 4);
        auto big = std::make_shared<Text>("", 0, 0, 0, 0, TextOptions{{"size", 16}, {"color", 0xFFFFFF}});
        big->addStyle("hi", TextOptions{{"color", 0x00FFFF}});
        big->set_richText("<hi>16</hi>px");
        scene->addGraphic(big, 0, 60, 14);

        scene->camera.setTo(4, 2);
        return scene;
    };

    std::shared_ptr<SceneGame> game;
    platform::WindowConfig config;
    config.width = W;
    config.height = H;
    platform::HeadlessApp app(config);
    app.start([&] { game = Engine::create<SceneGame>(build); });
    for (int f = 0; f < 10; ++f) app.frame(17);

    EXPECT_EQ(sprite->get_index(), 1);  // mid-animation
    const BitmapData& window = app.window();
    ASSERT_EQ(window.width(), W);
    ASSERT_EQ(window.height(), H);
    EXPECT_TRUE(testsupport::matchesGolden(window, "graphics/scene"));
}
