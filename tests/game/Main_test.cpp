// The game's start-up on the headless platform, with the assets the build
// puts beside the executables.

#include "game/Main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/ApplicationMain.h"
#include "game/TitleScreen.h"
#include "platform/Assets.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/Sfx.h"
#include "vornik/VNK.h"

using vornik::VNK;

TEST(Main, StartsAt352By352WithTheTitleSceneAndMusic) {
    std::vector<std::string> traced;
    auto previous = platform::Lib::setTraceHandler([&](const std::string& s) { traced.push_back(s); });
    std::filesystem::current_path("/");

    const platform::WindowConfig config = ApplicationMain::windowConfig();
    EXPECT_EQ(config.width, 704);
    EXPECT_EQ(config.height, 704);
    EXPECT_EQ(config.frameRate, 60);
    EXPECT_EQ(config.background, 0x333333u);
    EXPECT_EQ(config.title, "zelvane");
    EXPECT_FALSE(config.resizable);
    EXPECT_FALSE(config.fullscreen);

    platform::HeadlessApp app(config);
    app.start(ApplicationMain::start);
    // The working directory became the executable's folder, where the build copies the assets.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(platform::System::programDirectory()));
    EXPECT_EQ(Main::SCALE, 2);
    EXPECT_EQ(Main::SCALED_WIDTH, 352.0);
    EXPECT_EQ(Main::SCALED_HEIGHT, 352.0);
    ASSERT_NE(VNK::engine, nullptr);
    EXPECT_EQ(VNK::engine->classPath(), "Main");
    EXPECT_EQ(VNK::renderMode, vornik::RenderMode::BUFFER);
    EXPECT_FALSE(VNK::fixed);

    app.frame();
    EXPECT_EQ(VNK::width, 352);
    EXPECT_EQ(VNK::height, 352);
    EXPECT_EQ(VNK::screen->get_width(), 352);
    EXPECT_EQ(VNK::screen->get_fullScaleX(), 2.0);
    EXPECT_NE(std::dynamic_pointer_cast<TitleScreen>(VNK::get_scene()), nullptr);
    // The music was found and plays; nothing was reported missing.
    EXPECT_NE(platform::Assets::getSound("audio/amok.ogg"), nullptr);
    EXPECT_TRUE(traced.empty()) << traced.front();
    platform::Lib::setTraceHandler(previous);
}
