// The arena: its set-up from the level, the opening wipe, scoring, the win
// and the restart, and levels that are broken.

#include "game/PlayScene.h"

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/TransitionEntity.h"
#include "game/XBOX_GAMEPAD.h"
#include "support/Thrown.h"
#include "vornik/Screen.h"
#include "vornik/utils/Key.h"

using vornik::utils::Key;

// Each value is a tile position scaled by 16 pixels. x is read from the start of the text before
// the last comma and y from the text after it, so "2,7,9" gives (2 × 16, 9 × 16) = (32, 144). A
// leading space, hex such as "0x10" (16, so 256), a minus sign and trailing letters are all read.
// No comma, letters only or a missing key give (0, 0).
TEST(TilePropertyPoint, ReadsTheTextAroundTheLastComma) {
    vornik::tmx::TmxPropertySet properties;
    properties.keys = {{"a", "10,4"}, {"b", "2,7,9"},   {"c", " 3,5"}, {"d", "3"},
                       {"e", ""},     {"f", "0x10,-1"}, {"g", "a,b"},  {"h", "4 , 6x"}};
    const struct {
        const char* name;
        platform::Point point;
    } cases[] = {{"a", {160, 64}},  {"b", {32, 144}}, {"c", {48, 80}}, {"d", {0, 0}},   {"e", {0, 0}},
                 {"f", {256, -16}}, {"g", {0, 0}},    {"h", {64, 96}}, {"none", {0, 0}}};
    for (const auto& c : cases) EXPECT_EQ(PlayScene::getTilePropertyPoint(properties, c.name), c.point) << c.name;
}

// The constants are also reachable by name through members(). START_BUTTON is 10, yet the restart
// test below uses pad button 4, and button 10 only fires.
TEST(GameGamepad, FiresOnButtonTenAndStartsOnNone) {
    EXPECT_EQ(XBOX_GAMEPAD::A_BUTTON, 10);
    EXPECT_EQ(XBOX_GAMEPAD::START_BUTTON, 10);
    EXPECT_EQ(XBOX_GAMEPAD::LEFT_ANALOGUE_X, 0);
    EXPECT_EQ(XBOX_GAMEPAD::LEFT_ANALOGUE_Y, 1);
    vornik::MemberValue v;
    // getMember reports whether the name exists and fills v when it does.
    ASSERT_TRUE(XBOX_GAMEPAD::members()->getMember("START_BUTTON", v));
    EXPECT_EQ(v, vornik::MemberValue(10));
    EXPECT_EQ(XBOX_GAMEPAD::members()->classPath(), "XBOX_GAMEPAD");
}

namespace {

// Each test calls enterArena itself, so a test can change the level with setLevel first.
class ArenaTest : public gametest::GameTest {
protected:
    /// Puts player num's orb onto its own goal and runs the frame that scores.
    void score(int num) {
        Orb& orb = *arena->orbs()[num];
        const Dest& goal = *arena->dests()[num];
        // Putting the orb at exactly the goal's position makes them overlap, so the next frame's
        // update scores.
        orb.x = goal.x;
        orb.y = goal.y;
        frames();
    }
    // The counter's sprite frame follows the score, for example frame 2 after two points.
    int counterFrame(int num) { return arena->scoreCounters()[num]->get_frame(); }

    PlayScene* arena = nullptr;
};

}  // namespace

TEST_F(ArenaTest, PlacesEverythingFromTheLevel) {
    arena = &enterArena();
    const double start[4][2] = {{64, 64}, {192, 64}, {64, 224}, {192, 224}};
    for (int i = 0; i < 4; ++i) {
        const Player& p = *arena->players()[i];
        EXPECT_EQ(p.get_num(), i);
        EXPECT_EQ(p.x, start[i][0]);
        EXPECT_EQ(p.y, start[i][1]);
        // The goal holds its orb weakly; lock() must yield the same object as the scene's own orb.
        EXPECT_EQ(arena->dests()[i]->orb.lock(), arena->orbs()[i]);
        EXPECT_EQ(arena->orbs()[i]->get_playerNum(), i);
        EXPECT_EQ(arena->scores()[i], 0);
        EXPECT_EQ(counterFrame(i), 0);
        const vornik::Entity& win = *arena->winScreens()[i];
        EXPECT_FALSE(win.visible);
        EXPECT_EQ(win.get_layer(), -99);
        // The win picture is 224 pixels wide and centred on the 352-pixel screen.
        EXPECT_EQ(win.x, 64);  // (352 - 224) / 2
        EXPECT_EQ(win.y, 128);
    }
    EXPECT_EQ(arena->dests()[2]->x, 128);
    EXPECT_EQ(arena->dests()[2]->y, 320);
    EXPECT_EQ(arena->state(), PlayScene::STATE_PLAY);
    EXPECT_EQ(vornik::VNK::screen->get_color(), 0x4040FF);
    EXPECT_EQ(arena->typeCount("solid"), 1);
    EXPECT_EQ(arena->typeCount("boundary"), 1);
    EXPECT_EQ(arena->typeCount("water"), 1);
    // This single transition entity is the opening wipe, which covers the arena for about 60
    // frames.
    EXPECT_EQ(arena->classCount(TransitionEntity::CLASS_PATH), 1);

    // Counters in the corners, over everything.
    frames(60);
    // After the wipe, each corner pixel belongs to that player's counter, so the counters are
    // drawn over the tiles.
    EXPECT_EQ(screenPixel(1, 1), gametest::colourOf("graphics/player0Score.png"));
    EXPECT_EQ(screenPixel(350, 1), gametest::colourOf("graphics/player1Score.png"));
    EXPECT_EQ(screenPixel(1, 350), gametest::colourOf("graphics/player2Score.png"));
    EXPECT_EQ(screenPixel(350, 350), gametest::colourOf("graphics/player3Score.png"));
}

TEST_F(ArenaTest, PlayersShowThroughTheOpeningWipe) {
    arena = &enterArena();
    // Covered: the floor and the orbs; not the players.
    EXPECT_EQ(screenPixel(72, 72) & 0xFFFF00, gametest::colourOf("graphics/player0.png") & 0xFFFF00);
    // Before the wipe ends, the orb's spot and the floor read as black, while the player at (72,
    // 72) already shows.
    EXPECT_EQ(screenPixel(136, 136), 0u);
    EXPECT_EQ(screenPixel(100, 30), 0u);
    frames(60);
    EXPECT_EQ(screenPixel(100, 30), gametest::colourOf("graphics/Tileset.png", gametest::kFloorTile));
    EXPECT_EQ(screenPixel(250, 165), gametest::colourOf("graphics/Tileset.png", gametest::kWallTile));
    EXPECT_EQ(screenPixel(300, 300), gametest::colourOf("graphics/Tileset.png", gametest::kWaterTile));
    EXPECT_EQ(screenPixel(136, 136) & 0xFFFF00, gametest::colourOf("graphics/p0Orb.png") & 0xFFFF00);
}

TEST_F(ArenaTest, ThreePointsWinAndEnterGoingDownRestarts) {
    arena = &enterArena();
    frames(60);
    for (int point = 1; point <= 3; ++point) {
        score(2);
        EXPECT_EQ(arena->scores()[2], point);
        EXPECT_EQ(counterFrame(2), point);
        // A scored orb goes straight back to its start point, (64, 320) for player 2.
        EXPECT_EQ(arena->orbs()[2]->x, 64);  // back at its start
        EXPECT_EQ(arena->orbs()[2]->y, 320);
        frames(50);
    }
    // The third point ends the game, and only the winner's picture is shown.
    EXPECT_EQ(arena->state(), PlayScene::STATE_GAMEOVER);
    EXPECT_TRUE(arena->winScreens()[2]->visible);
    EXPECT_FALSE(arena->winScreens()[0]->visible);
    EXPECT_EQ(played("audio/score.ogg"), 3);
    EXPECT_EQ(screenPixel(176, 176), gametest::colourOf("graphics/p2Wins.png"));

    // Orbs on a goal neither score nor go back now.
    score(0);
    EXPECT_EQ(arena->scores()[0], 0);
    EXPECT_EQ(arena->orbs()[0]->x, arena->dests()[0]->x);
    EXPECT_EQ(played("audio/score.ogg"), 3);

    // Enter going down restarts.
    keyDown(Key::ENTER);
    frames();
    EXPECT_EQ(arena->state(), PlayScene::STATE_PLAY);
    keyUp(Key::ENTER);
    const double playerX = arena->players()[2]->x;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(arena->scores()[i], 0);
        EXPECT_EQ(counterFrame(i), 0);
        EXPECT_FALSE(arena->winScreens()[i]->visible);
    }
    EXPECT_EQ(arena->orbs()[0]->x, arena->orbStarts()[0].x);
    // Scores, counters, win pictures and orbs are reset, but players stay where they stand.
    EXPECT_EQ(arena->players()[2]->x, playerX);
}

TEST_F(ArenaTest, HeldEnterDoesNotRestartButStartOnAnyPadDoes) {
    arena = &enterArena();
    frames(60);
    // Enter is already down before game over, so no new press is ever seen and the game keeps
    // waiting.
    keyDown(Key::ENTER);
    frames();
    for (int point = 1; point <= 3; ++point) score(1);
    ASSERT_EQ(arena->state(), PlayScene::STATE_GAMEOVER);
    frames(10);
    EXPECT_EQ(arena->state(), PlayScene::STATE_GAMEOVER);
    // Pad button 10 fires; only button 4, on any pad, restarts.
    padButton(2, 10, true);  // fire, not start
    frames();
    EXPECT_EQ(arena->state(), PlayScene::STATE_GAMEOVER);
    padButton(2, 4, true);
    frames();
    EXPECT_EQ(arena->state(), PlayScene::STATE_PLAY);
    EXPECT_FALSE(arena->winScreens()[1]->visible);
}

TEST_F(ArenaTest, AMissingPositionPutsThatElementInTheCorner) {
    // The level carries only these two properties. "5,5" places player 0 at x 80, and "7" has no
    // comma, so player 1's orb starts at (0, 0), as does every missing element.
    std::string level = gametest::levelOf({}, {{"p0", "5,5"}, {"p1Orb", "7"}});
    setLevel(level);
    arena = &enterArena();
    EXPECT_EQ(arena->players()[0]->x, 80);
    EXPECT_EQ(arena->players()[3]->x, 0);
    EXPECT_EQ(arena->players()[3]->y, 0);
    EXPECT_EQ(arena->orbStarts()[1], platform::Point(0, 0));
}

TEST_F(ArenaTest, ABrokenOrMissingLevelIsAClearError) {
    // Malformed XML must fail while the scene is being built, with a message that names the
    // level's path.
    setLevel("<map");
    EXPECT_NE(testsupport::thrownMessage([] {
                  PlayScene scene(ScreenSize{352, 352});
              }).find("levels/level1.tmx"),
              std::string::npos);
    // With the test library gone and the cache cleared, the level file cannot be found at all, and
    // the message still names the path.
    platform::Assets::unregisterLibrary("gametest");
    platform::Assets::clearCache();
    EXPECT_NE(testsupport::thrownMessage([] {
                  PlayScene scene(ScreenSize{352, 352});
              }).find("levels/level1.tmx"),
              std::string::npos);
}
