#pragma once
// A headless engine with a scene and the debug console: the window the
// game opens (704 × 704, the screen scaled by 2 to 352 × 352 game pixels)
// or any other size, entities that draw as coloured boxes, and input
// injected between frames.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/Headless.h"
#include "platform/geom.h"
#include "support/Boxes.h"
#include "support/Window.h"
#include "vornik/Engine.h"
#include "vornik/Entity.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/debug/Console.h"
#include "vornik/debug/LayerList.h"
#include "vornik/utils/Input.h"

namespace console_test {

using vornik::VNK;
using vornik::debug::Console;

/// The console's pictures, each a plain square of its own colour.
inline const std::pair<const char*, uint32_t> kPictures[] = {
    {"graphics/debug/console_debug.png", 0xFF2080FF},  {"graphics/debug/console_output.png", 0xFF20FF80},
    {"graphics/debug/console_play.png", 0xFFFF8020},   {"graphics/debug/console_pause.png", 0xFFFFFF20},
    {"graphics/debug/console_step.png", 0xFFFF20FF},   {"graphics/debug/console_visible.png", 0xFF80FF80},
    {"graphics/debug/console_hidden.png", 0xFF808080},
};

/// The colour of an ARGB pixel.
inline uint32_t rgb(uint32_t argb) { return argb & 0xFFFFFF; }

inline void registerConsolePictures() {
    for (const auto& [id, argb] : kPictures)
        platform::Assets::setBitmapData(id, std::make_shared<platform::BitmapData>(20, 20, true, argb));
    auto logo = std::make_shared<platform::BitmapData>(256, 256, true, 0xFFFFFFFF);
    logo->fillRect(platform::Rectangle(64, 64, 128, 128), 0xFF0000FF);
    platform::Assets::setBitmapData("graphics/debug/console_logo.png", logo);
}

class Game : public vornik::Engine {
public:
    explicit Game(std::shared_ptr<vornik::Scene> first, vornik::RenderMode mode = vornik::RenderMode::BUFFER)
        : Engine(0, 0, 60, false, mode), first(std::move(first)) {}
    void init() override { VNK::set_scene(first); }
    void update() override {
        ++updates;
        Engine::update();
    }
    void render() override {
        ++renders;
        Engine::render();
    }
    std::shared_ptr<vornik::Scene> first;
    int updates = 0;
    int renders = 0;
};

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        VNK::resetForTests();
        vornik::utils::Input::reset();
        registerConsolePictures();
        scene = std::make_shared<vornik::Scene>();
    }
    void TearDown() override {
        VNK::resetForTests();
        game.reset();
        app.reset();
    }

    /// Starts the engine in a window of that size with the screen scaled by 2, and runs a first frame.
    void start(int width = 704, int height = 704, vornik::RenderMode mode = vornik::RenderMode::BUFFER) {
        app = std::make_unique<platform::HeadlessApp>(testsupport::window(width, height));
        app->start([&] { game = vornik::Engine::create<Game>(scene, mode); });
        VNK::screen->set_scale(2);
        frame();
    }
    /// Starts the engine (unless started) and enables the console.
    Console& enable() {
        if (!app) start();
        Console& console = VNK::get_console();
        console.enable();
        return console;
    }
    Console& console() { return VNK::get_console(); }

    void frame() { app->frame(17); }
    /// Presses a key before the next frame, runs it, and lets the key go.
    void tap(unsigned key) {
        hold(key);
        frame();
        release(key);
    }
    void hold(unsigned key) { app->app().injectKey(true, key, charCode(key)); }
    void release(unsigned key) { app->app().injectKey(false, key, charCode(key)); }
    /// The character a key types as the platform reports it (letters in lower case).
    static unsigned charCode(unsigned key) {
        if (key >= 'A' && key <= 'Z') return key + ('a' - 'A');
        if (key == vornik::utils::Key::TILDE) return '`';
        return 0;
    }
    /// Mouse actions at window pixels, each followed by a frame.
    void press(double x, double y) {
        app->app().injectMouseMove(x, y);
        app->app().injectMouseButton(true, 0, x, y);
        frame();
    }
    void moveTo(double x, double y) {
        app->app().injectMouseMove(x, y);
        frame();
    }
    void releaseAt(double x, double y) {
        app->app().injectMouseMove(x, y);
        app->app().injectMouseButton(false, 0, x, y);
        frame();
    }
    void drag(double x0, double y0, double x1, double y1) {
        press(x0, y0);
        releaseAt(x1, y1);
    }
    /// Pauses with the toggle key (the debug view comes first).
    void pause() { tap(Console::DEFAULT_TOGGLE_KEY); }

    /// An entity at game pixels (x, y) with a w × h hit box from its origin,
    /// drawn as a box of that colour; it joins the scene at the next frame.
    std::shared_ptr<vornik::Entity> add(double x, double y, int w, int h, int layer = 0, uint32_t argb = 0xFFC04040) {
        auto e = std::make_shared<vornik::Entity>(x, y, std::make_shared<testsupport::BoxGraphic>(w, h, argb));
        e->setHitbox(w, h);
        e->set_layer(layer);
        scene->add(e);
        return e;
    }

    std::shared_ptr<vornik::Scene> scene;
    std::unique_ptr<platform::HeadlessApp> app;
    std::shared_ptr<Game> game;
};

}  // namespace console_test
