// The console demo, headless: the world runs and collides, and the paused
// console over it, with the pictures built into the program, matches its
// golden picture.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "DemoScene.h"
#include "platform/Assets.h"
#include "platform/Headless.h"
#include "support/Golden.h"
#include "support/Window.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/debug/Console.h"
#include "vornik/debug/EmbeddedResources.h"

using vornik::EntityPtr;
using vornik::VNK;

namespace {

// Fixture that builds the demo game on a headless app over the shared test window, with the
// pictures built into the program registered as the "default" library so the console finds its
// images.
class DemoSceneTest : public ::testing::Test {
protected:
    // The engine globals are reset first so nothing from an earlier test leaks in; the library is
    // registered before start, whose callback creates the game, and the scale is set once the
    // screen exists.
    void SetUp() override {
        VNK::resetForTests();
        platform::Assets::registerLibrary("default", vornik::debug::embeddedLibrary());
        app = std::make_unique<platform::HeadlessApp>(testsupport::window());
        app->start([&] { game = vornik::Engine::create<demo::DemoGame>(); });
        VNK::screen->set_scale(2);
    }
    // Engine globals are reset before the game and the app are released, and the library is
    // unregistered last so the next test starts without one.
    void TearDown() override {
        VNK::resetForTests();
        game.reset();
        app.reset();
        platform::Assets::unregisterLibrary("default");
    }
    // Presses and releases the console toggle key with one frame between them, so press and
    // release arrive as separate events.
    void tapToggleKey() {
        app->app().injectKey(true, 192, '`');
        app->frame(17);
        app->app().injectKey(false, 192, '`');
    }
    // Returns the first entity in the console's screen list whose class is the ball's, or null
    // when no ball is listed.
    EntityPtr firstBall() {
        for (const EntityPtr& e : VNK::get_console().SCREEN_LIST)
            if (e->get_class() == demo::Ball::CLASS_PATH) return e;
        return nullptr;
    }

    std::unique_ptr<platform::HeadlessApp> app;
    std::shared_ptr<demo::DemoGame> game;
};

TEST_F(DemoSceneTest, BallsBounceOffTheMasksAndThePausedConsoleListsThemAll) {
    // 240 frames give the balls time to reach the masks and log their bounces before the console
    // is checked.
    for (int i = 0; i < 240; ++i) app->frame(17);
    vornik::debug::Console& console = VNK::get_console();
    ASSERT_TRUE(console._enabled);
    EXPECT_EQ(console._entReadText->get_text(), "9 Entities");
    int bounces = 0;
    // rfind with start position 0 only matches at the very start, so this counts the log lines
    // that begin with "bounce ".
    for (const std::string& line : console.LOG) bounces += line.rfind("bounce ", 0) == 0;
    EXPECT_GT(bounces, 2);

    tapToggleKey();
    ASSERT_TRUE(console.get_paused());
    std::set<std::string> masks;
    // Entities without a mask are skipped and the set drops repeated classes, so nine entities
    // give the six mask classes listed.
    for (const EntityPtr& e : console.SCREEN_LIST)
        if (e->get_mask()) masks.insert(e->get_mask()->get_class());
    EXPECT_EQ(masks, (std::set<std::string>{"com.vornik.masks.Circle", "com.vornik.masks.Grid",
                                            "com.vornik.masks.Masklist", "com.vornik.masks.Pixelmask",
                                            "com.vornik.masks.Polygon", "com.vornik.masks.SlopedGrid"}));
    EXPECT_EQ(console.SCREEN_LIST.size(), 9u);

    // A ball selected: its watched members in the debug panel.
    console.SELECT_LIST = {firstBall()};
    // One frame lets the debug panel show the members of the ball just selected.
    app->frame(17);
    const std::string& panel = console._debReadText1->get_text();
    EXPECT_NE(panel.find("- demo.Ball -"), std::string::npos) << panel;
    EXPECT_NE(panel.find("\nvx: "), std::string::npos) << panel;
    EXPECT_NE(panel.find("\nbounces: "), std::string::npos) << panel;
}

TEST_F(DemoSceneTest, PausedConsoleOverTheDemoMatchesItsGolden) {
    // Only 90 frames here; with the fake clock the scene is the same on every run, which the
    // golden comparison relies on.
    for (int i = 0; i < 90; ++i) app->frame(17);
    tapToggleKey();
    vornik::debug::Console& console = VNK::get_console();
    ASSERT_TRUE(console.get_paused());
    console.SELECT_LIST = {firstBall()};
    // Redraws the paused console's entity view with the selection made above; the mouse is then
    // moved to a fixed point so the picture does not depend on where it was.
    console.renderEntities();
    app->app().injectMouseMove(330, 420);
    // The memory in use differs from run to run; the rest follows the fake clock.
    console._memReadText->set_text("Mem: 12.34MB");
    app->frame(17);
    EXPECT_TRUE(testsupport::matchesGolden(app->window(), "demo/console_paused"));
}

}  // namespace
