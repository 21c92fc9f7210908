// A small scene using every graphic, drawn by the engine headless in each
// render mode (software, hardware, and the engine's default, which is the
// hardware one) and compared exactly with one golden picture, and at a
// screen scale of 2, where the hardware path places its tiles in window
// pixels. All pictures are drawn here.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "platform/BitmapData.h"
#include "platform/Headless.h"
#include "platform/geom.h"
#include "platform/sdl/ListRenderer.h"
#include "support/Golden.h"
#include "vornik/Engine.h"
#include "vornik/Entity.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Backdrop.h"
#include "vornik/graphics/Graphiclist.h"
#include "vornik/graphics/Image.h"
#include "vornik/graphics/Spritemap.h"
#include "vornik/graphics/Text.h"
#include "vornik/graphics/Tilemap.h"
#include "vornik/graphics/atlas/AtlasData.h"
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
    SceneGame(std::optional<RenderMode> mode, std::function<std::shared_ptr<Scene>()> build)
        : Engine(W, H, 60, false, mode), build(std::move(build)) {}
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

/// The scene, its image turned by angle degrees. Smoothing is off
/// throughout: the software path never smooths.
struct SceneOf {
    double angle = 30;
    std::shared_ptr<Spritemap> sprite;

    std::shared_ptr<Scene> operator()() {
        auto scene = std::make_shared<Scene>();

        auto backdrop = std::make_shared<Backdrop>(checker());
        backdrop->scrollX = backdrop->scrollY = 0.5;
        scene->addGraphic(backdrop, 10);

        const uint32_t tileColours[4] = {0xFF2E8B57u, 0xFF8B5A2Bu, 0xFF4682B4u, 0xFFB0B040u};
        auto tiles = std::make_shared<Tilemap>(strip(tileColours), 64, 32, 8, 8);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 8; ++c) tiles->setTile(c, r, (c + r) % 4);
        tiles->clearTile(5, 1);
        tiles->smooth = false;
        scene->addGraphic(tiles, 5, 8, 72);

        auto image = std::make_shared<Image>(arrow());
        image->centerOrigin();
        image->angle = angle;
        image->set_color(0xFF8000);
        image->smooth = false;
        scene->addGraphic(image, 0, 130, 40);

        const uint32_t frameColours[4] = {0xFFC03030u, 0xFF30C030u, 0xFF3030C0u, 0xFFC0C030u};
        sprite = std::make_shared<Spritemap>(strip(frameColours), 8, 8);
        sprite->add("spin", {0, 1, 2, 3}, 10);
        sprite->play("spin");
        sprite->set_flipped(true);
        sprite->smooth = false;
        scene->addGraphic(sprite, 0, 100, 90);

        auto list = std::make_shared<Graphiclist>(
            std::vector<GraphicPtr>{Image::createRect(10, 6, 0xE040E0), Image::createRect(8, 8, 0x40E0E0, 0.5)});
        list->get_children()[1]->set_x(6);
        list->get_children()[1]->set_y(3);
        list->set_x(2);
        scene->addGraphic(list, 0, 20, 40);

        auto small = std::make_shared<Text>("Vornik 8px", 0, 0, 0, 0, TextOptions{{"size", 8}, {"color", 0xFFFF00}});
        small->smooth = false;
        scene->addGraphic(small, 0, 4, 4);
        auto big = std::make_shared<Text>("", 0, 0, 0, 0, TextOptions{{"size", 16}, {"color", 0xFFFFFF}});
        big->addStyle("hi", TextOptions{{"color", 0x00FFFF}});
        big->set_richText("<hi>16</hi>px");
        big->smooth = false;
        scene->addGraphic(big, 0, 60, 14);

        scene->camera.setTo(4, 2);
        return scene;
    }
};

/// Runs the scene for ten frames in a window scale times the game's size;
/// inspect, when given, sees the last frame's draw list.
std::unique_ptr<BitmapData> drawScene(std::optional<RenderMode> mode, SceneOf& build, int scale = 1,
                                      const std::function<void(platform::DrawList&)>& inspect = {}) {
    VNK::resetForTests();
    utils::Input::reset();
    std::shared_ptr<SceneGame> game;
    platform::WindowConfig config;
    config.width = W * scale;
    config.height = H * scale;
    platform::HeadlessApp app(config);
    app.start([&] {
        game = Engine::create<SceneGame>(mode, std::ref(build));
        VNK::screen->set_scale(scale);
    });
    for (int f = 0; f < 10; ++f) app.frame(17);
    EXPECT_EQ(build.sprite->get_index(), 1);  // mid-animation
    // The software path shows one picture; the hardware path one draw per texture run.
    const size_t draws = app.app().frameList().commands().size();
    if (mode == RenderMode::BUFFER) EXPECT_EQ(draws, 0u);
    else EXPECT_GE(draws, 7u);
    if (inspect) inspect(app.app().frameList());
    const BitmapData& window = app.window();
    auto copy = std::make_unique<BitmapData>(window.width(), window.height(), false, 0);
    copy->copyPixels(window, window.rect(), platform::Point());
    graphics::atlas::AtlasData::destroyAll();
    return copy;
}

}  // namespace

TEST(SceneGolden, EveryGraphicDrawnThroughTheEngineInEveryRenderMode) {
    for (std::optional<RenderMode> mode :
         {std::optional(RenderMode::BUFFER), std::optional(RenderMode::HARDWARE), std::optional<RenderMode>()}) {
        SCOPED_TRACE(mode ? renderModeName(*mode) : "no render mode");
        SceneOf build;
        auto window = drawScene(mode, build);
        ASSERT_EQ(window->width(), W);
        ASSERT_EQ(window->height(), H);
        EXPECT_TRUE(testsupport::matchesGolden(*window, "graphics/scene"));
    }
}

TEST(SceneGolden, AtScaleTwoTheHardwarePathDrawsWhatTheSoftwarePathScales) {
    // Quarter turns only: at other angles the hardware path turns at the
    // window's resolution, finer than the software path's game pixels.
    SceneOf soft, hard;
    soft.angle = hard.angle = 90;
    auto expected = drawScene(RenderMode::BUFFER, soft, 2);
    // The frame through SDL's own software renderer, too.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2 * W, 2 * H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    auto actual = drawScene(RenderMode::HARDWARE, hard, 2,
                            [&](platform::DrawList& frame) { platform::sdl::ListRenderer(renderer).draw(frame); });
    for (int y = 0; y < 2 * H; ++y)
        for (int x = 0; x < 2 * W; ++x) {
            ASSERT_EQ(actual->getPixel32(x, y), expected->getPixel32(x, y)) << x << "," << y;
            // SDL rounds translucent blends its own way: within 1 per channel.
            const uint32_t sdl = static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
            for (int shift : {0, 8, 16})
                ASSERT_LE(std::abs(int((sdl >> shift) & 0xFF) - int((expected->getPixel32(x, y) >> shift) & 0xFF)), 1)
                    << "SDL " << x << "," << y;
        }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
