// The game's classes by name: each created from its argument list under its
// own name with the member names it lists, its classes of statics read by
// name, and all of them registered by the program's start-up.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/ApplicationMain.h"
#include "game/EmbeddedAssets.h"
#include "game/GameClasses.h"
#include "game/TransitionEntity.h"
#include "game/XBOX_GAMEPAD.h"
#include "support/Listings.h"
#include "support/Thrown.h"
#include "vornik/Classes.h"

using namespace vornik;
using namespace testsupport;

namespace {

// Registers the game's classes after the base setup, so every test here can create and look them
// up by name.
class GameClasses : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        registerGameClasses();
    }
};

// Each case gives a class name, its constructor arguments, the expected superclass name and the
// expected member names. Every embedded asset adds one case whose only member is resourceName.
TEST_F(GameClasses, EveryGameClassIsCreatedByNameAndListsItsMembers) {
    // Wraps a value as an object argument for a constructor call.
    auto object = [](auto v) { return ClassArg::object(std::move(v)); };
    // clang-format off: one case a line, its names wrapped
    std::vector<ListingCase> cases = {
        {"ApplicationMain", {}, "", {}},
        {"Main", {}, "com.vornik.Engine", {}},
        {"lime.AssetData", {}, "", {"initialized", "library", "path", "type"}},
        {"DefaultAssetLibrary", {}, "", {"className", "path", "type", "lastModified", "timer"}},
        {"TitleScreen",
         {},
         "com.vornik.Scene",
         {"_titleBg", "_logo", "_jamText", "_authorText", "_pressStart", "_pressStartEntity", "_instructions",
          "_state"}},
        {"TransitionEntity",
         {2, 3, true, 0.5, object(TransitionEntity::Complete([] {}))},
         "com.vornik.Entity",
         {"_scale", "_rows", "_cols", "_width", "_height"}},
        {"PlayScene",
         {},
         "com.vornik.Scene",
         {"_level", "_hackLevel", "_rockets", "_playerRockets", "_orbStart", "_playerDests", "_orbs", "_players",
          "_scores", "_state", "_winScreens", "_pressStartEntity", "_framesTillRecast", "_playerScores"}},
        {"Player",
         {1, 10.0, 20.0},
         "com.vornik.Entity",
         {"_upKey",
          "_downKey",
          "_leftKey",
          "_rightKey",
          "_fireKey",
          "_player",
          "_pad",
          "_spriteMap",
          "_velocity",
          "_knockBackVel",
          "_facing",
          "_isStrafing",
          "_haltTime",
          "_fireAgainDelay",
          "_haltMovementFrames",
          "_flashesRemaining",
          "_timeBetweenFlashes",
          "num",
          "velocity",
          "facing",
          "isStrafing"}},
        {"Rocket",
         {2, 4.0, 5.0, object(platform::Point(0, -1))},
         "com.vornik.Entity",
         {"_velocity", "_playerNum", "_spriteMap", "_hitDelay", "dir", "canHit", "playerNum"}},
        {"Orb", {3}, "com.vornik.Entity", {"_playerNum", "_spriteMap", "_velocity", "playerNum", "velocity"}},
        {"Dest", {8.0}, "com.vornik.Entity", {"orb"}},
        {"XBOX_GAMEPAD", {}, "", {"A_BUTTON", "START_BUTTON", "LEFT_ANALOGUE_X", "LEFT_ANALOGUE_Y"}},
        {"Splash", {1.0, 2.0}, "com.vornik.Entity", {"_spriteMap"}},
        {"Smoke", {1.0, 2.0, object(platform::Point(-1, 0))}, "com.vornik.Entity", {"_spriteMap"}},
        {"ScoreEffect", {}, "com.vornik.Entity", {"_spriteMap"}},
        {"Explosion", {3.0}, "com.vornik.Entity", {"_spriteMap"}},
    };
    // clang-format on
    for (const EmbeddedAsset& asset : embeddedAssets()) cases.push_back({asset.className, {}, "", {"resourceName"}});
    expectListings(cases);
    // Engine classes (names starting "com.vornik.") are filtered out, so the cases must cover
    // exactly the game's registered classes. A newly registered game class without a case makes
    // the two sets differ.
    const auto [covered, registered] =
        coveredAndRegistered(cases, [](const std::string& name) { return !name.starts_with("com.vornik."); });
    EXPECT_EQ(covered, registered);
}

TEST_F(GameClasses, ArgumentsReachTheConstructors) {
    // The arguments are passed in order as player number, x, y and direction, and each one is read
    // back from the created rocket.
    auto rocket = std::dynamic_pointer_cast<Rocket>(
        createInstance("Rocket", {2, 4.0, 5.0, ClassArg::object(platform::Point(0, -1))}));
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->get_playerNum(), 2);
    EXPECT_EQ(rocket->x, 4);
    EXPECT_EQ(rocket->get_dir().y, -1);
    // A single argument is enough for Player; a call with none fails the 1-to-3 count check with
    // the message shown.
    auto player = std::dynamic_pointer_cast<Player>(createInstance("Player", {3}));
    EXPECT_EQ(player->get_num(), 3);
    EXPECT_EQ(thrownMessage([] { createInstance("Player"); }),
              "Invalid Arg Count: Player takes 1 to 3 arguments, 0 given");
    // A class with only statics refuses to be constructed.
    EXPECT_EQ(thrownMessage([] { createInstance("XBOX_GAMEPAD"); }),
              "Invalid constructor: XBOX_GAMEPAD has only statics");
}

TEST_F(GameClasses, StaticsReadAndWrittenByName) {
    // The game's gamepad class is not the engine's: its start button is the fire button.
    MemberValue v;
    // The same static name resolves per class: the game's gamepad gives 10 and the engine's gives
    // 4.
    ASSERT_TRUE(classStatics("XBOX_GAMEPAD").getMember("START_BUTTON", v));
    EXPECT_EQ(v, MemberValue(10));
    ASSERT_TRUE(classStatics("com.vornik.utils.XBOX_GAMEPAD").getMember("START_BUTTON", v));
    EXPECT_EQ(v, MemberValue(4));

    EmbeddedAsset* logo = findEmbeddedAsset("graphics/debug/console_logo.png");
    ASSERT_NE(logo, nullptr);
    // These statics read and write the EmbeddedAsset itself: setting the member through them
    // changes `logo->resourceName`, and an int is refused.
    Reflectable& statics = classStatics("__ASSET__graphics_debug_console_logo_png");
    ASSERT_TRUE(statics.getMember("resourceName", v));
    EXPECT_EQ(v, MemberValue("__ASSET__:bitmap___ASSET__graphics_debug_console_logo_png"));
    ASSERT_TRUE(statics.setMember("resourceName", std::string("another")));
    EXPECT_EQ(logo->resourceName, "another");
    EXPECT_FALSE(statics.setMember("resourceName", 3));
    // Restores the original name so later tests find the asset under its usual resource name.
    logo->resourceName = "__ASSET__:bitmap___ASSET__graphics_debug_console_logo_png";

    registerGameClasses();  // a second call registers nothing twice
    // The engine's classes are still found after the repeated registration.
    EXPECT_NE(findClass("com.vornik.utils.BundloInfoBuilder"), nullptr);
}

TEST(GameStartUp, RegistersTheClassesBeforeTheWindowOpens) {
    bool registered = false;
    // Stands in for opening the window; it records whether both game classes can already be found
    // at that moment, and returns 0.
    ApplicationMain::main([&](const platform::WindowConfig&, const std::function<void()>&) {
        registered = findClass("Player") != nullptr && findClass("XBOX_GAMEPAD") != nullptr;
        return 0;
    });
    EXPECT_TRUE(registered);
}

}  // namespace
