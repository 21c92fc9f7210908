// The player: walking, turning, strafing, firing on release with its
// knock-back and delays, walls and boundaries, the gamepad, and the stun.

#include "game/Player.h"

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/PlayScene.h"
#include "game/Rocket.h"
#include "vornik/utils/Key.h"

using vornik::utils::Key;

namespace {

class PlayerTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        arena = &enterArena();
        p0 = arena->players()[0].get();
    }
    std::string animation() const { return p0->get_graphic() ? spritemap().get_currentAnim() : ""; }
    const vornik::graphics::Spritemap& spritemap() const {
        return static_cast<const vornik::graphics::Spritemap&>(*p0->get_graphic());
    }

    PlayScene* arena = nullptr;
    Player* p0 = nullptr;
};

}  // namespace

TEST_F(PlayerTest, StartsFacingLeftShowingItsFront) {
    EXPECT_EQ(p0->get_type(), "player");
    EXPECT_EQ(p0->width, 10);
    EXPECT_EQ(p0->originX, -3);
    EXPECT_EQ(p0->get_layer(), -2);
    EXPECT_EQ(p0->get_facing(), platform::Point(-1, 0));
    EXPECT_EQ(animation(), "walkFront");
}

TEST_F(PlayerTest, WalkingSettlesAtTheTopSpeedAndFrictionStopsIt) {
    keyDown(Key::RIGHT);
    frames();
    EXPECT_DOUBLE_EQ(p0->get_velocity().x, 0.4 - Player::FRICTION);
    frames(20);
    EXPECT_DOUBLE_EQ(p0->get_velocity().x, Player::MAX_VELOCITY - Player::FRICTION);
    const double x = p0->x;
    frames(20);
    EXPECT_DOUBLE_EQ(p0->x - x, 20 * Player::MAX_VELOCITY);
    EXPECT_EQ(p0->get_facing(), platform::Point(1, 0));
    EXPECT_EQ(animation(), "walkRight");

    keyUp(Key::RIGHT);
    frames(6);
    EXPECT_EQ(p0->get_velocity().x, 0);
    const double stopped = p0->x;
    frames(3);
    EXPECT_EQ(p0->x, stopped);
}

TEST_F(PlayerTest, DiagonalWalkingIsDamped) {
    keyDown(Key::UP);
    keyDown(Key::RIGHT);
    frames();
    // (±0.4 × 0.85) less friction.
    EXPECT_NEAR(p0->get_velocity().x, 0.09, 1e-12);
    EXPECT_NEAR(p0->get_velocity().y, -0.09, 1e-12);
    frames(30);
    EXPECT_LE(p0->get_velocity().x, Player::MAX_VELOCITY);
    EXPECT_GE(p0->get_velocity().y, -Player::MAX_VELOCITY);
    // Opposite keys cancel.
    keyDown(Key::DOWN);
    keyDown(Key::LEFT);
    frames(10);
    EXPECT_EQ(p0->get_velocity(), platform::Point(0, 0));
}

TEST_F(PlayerTest, KeysPressedTogetherTurnByTheChainsOrder) {
    const struct {
        int first, second;
        platform::Point facing;
        const char* animation;
    } cases[] = {
        {Key::UP, Key::DOWN, {0, -1}, "walkBack"},
        {Key::DOWN, Key::LEFT, {0, 1}, "walkFront"},
        {Key::LEFT, Key::RIGHT, {-1, 0}, "walkLeft"},
        {Key::RIGHT, Key::RIGHT, {1, 0}, "walkRight"},
    };
    for (const auto& c : cases) {
        keyDown(c.first);
        keyDown(c.second);
        frames();
        EXPECT_EQ(p0->get_facing(), c.facing) << c.animation;
        EXPECT_EQ(animation(), c.animation);
        keyUp(c.first);
        keyUp(c.second);
        frames();
    }
}

TEST_F(PlayerTest, TheHeldStickWinsOverALaterKeyPress) {
    padStick(0, 0, -0.9);
    frames();
    keyDown(Key::LEFT);
    frames();
    EXPECT_EQ(p0->get_facing(), platform::Point(0, -1));
}

TEST_F(PlayerTest, StrafingKeepsTheFacingAndTheReleaseFires) {
    keyDown(Key::SPACE);
    keyDown(Key::DOWN);  // pressed in the same frame: it still turns
    frames();
    EXPECT_TRUE(p0->get_isStrafing());
    EXPECT_EQ(p0->get_facing(), platform::Point(0, 1));
    keyUp(Key::DOWN);
    keyDown(Key::RIGHT);
    frames(5);
    EXPECT_EQ(p0->get_facing(), platform::Point(0, 1));
    EXPECT_EQ(animation(), "walkFront");
    EXPECT_GT(p0->get_velocity().x, 0);  // walks right all the same

    keyUp(Key::SPACE);
    frames();
    EXPECT_FALSE(p0->get_isStrafing());
    ASSERT_EQ(arena->rockets().size(), 1u);
    EXPECT_EQ(arena->rockets()[0]->get_dir(), platform::Point(0, 1));
    EXPECT_EQ(played("audio/fire.ogg"), 1);
}

TEST_F(PlayerTest, AShotFromRestFliesLeftAndPushesThePlayerBack) {
    const double x0 = p0->x, y0 = p0->y;
    tap(Key::SPACE);
    frames();
    ASSERT_EQ(arena->rockets().size(), 1u);
    const Rocket& rocket = *arena->rockets()[0];
    EXPECT_EQ(rocket.get_dir(), platform::Point(-1, 0));
    EXPECT_EQ(rocket.get_playerNum(), 0);
    EXPECT_FALSE(p0->get_isStrafing());  // pressed and let go in one frame
    EXPECT_EQ(played("audio/fire.ogg"), 1);

    // Knock-back 1.0, 0.75, 0.5, 0.25: 2.5 pixels, rounded to whole pixels as it goes.
    frames(3);
    EXPECT_EQ(p0->x - x0, 3);
    EXPECT_EQ(p0->y, y0);
    frames(5);
    EXPECT_EQ(p0->x - x0, 3);

    // The walking is held for 0.4 seconds after the shot.
    keyDown(Key::DOWN);
    frames(10);  // 0.17 s after the shot
    EXPECT_EQ(p0->y, y0);
    frames(20);
    EXPECT_GT(p0->y, y0);
}

TEST_F(PlayerTest, ASecondReleaseWithinHalfASecondFiresNothing) {
    tap(Key::SPACE);
    frames(10);
    keyDown(Key::SPACE);
    frames();
    EXPECT_TRUE(p0->get_isStrafing());
    keyUp(Key::SPACE);
    frames();
    EXPECT_FALSE(p0->get_isStrafing());
    EXPECT_EQ(arena->rockets().size(), 1u);
    EXPECT_EQ(played("audio/fire.ogg"), 1);
    frames(20);  // 0.52 s after the first shot
    tap(Key::SPACE);
    frames();
    EXPECT_EQ(arena->rockets().size(), 2u);
}

TEST_F(PlayerTest, WallsAndBoundariesStopIt) {
    // A wall at tiles (15, 10)-(16, 10); walk right into it along row 10.
    p0->x = 200;
    p0->y = 160;
    keyDown(Key::RIGHT);
    frames(60);
    EXPECT_EQ(p0->x + 3 + 10, 240);  // the box's right edge rests on the wall's left
    keyUp(Key::RIGHT);

    // A boundary post at tile (2, 15)-(2, 16); walk left into it.
    p0->x = 80;
    p0->y = 248;
    keyDown(Key::LEFT);
    frames(60);
    EXPECT_EQ(p0->x + 3, 48);
}

TEST_F(PlayerTest, TheGamepadWalksAndFiresOnA) {
    padStick(0, 0.3, 0);  // not far enough
    frames(5);
    EXPECT_EQ(p0->get_velocity().x, 0);
    padStick(0, 0.5, 0);
    frames(5);
    EXPECT_GT(p0->get_velocity().x, 0);
    EXPECT_EQ(p0->get_facing(), platform::Point(1, 0));
    padStick(0, 0, 0);

    padButton(0, 10, true);
    frames();
    EXPECT_TRUE(p0->get_isStrafing());
    padButton(0, 10, false);
    frames();
    ASSERT_EQ(arena->rockets().size(), 1u);
    EXPECT_EQ(arena->rockets()[0]->get_dir(), platform::Point(1, 0));
    // Pad 1 belongs to player 1.
    padButton(1, 10, true);
    padButton(1, 10, false);
    frames();
    EXPECT_EQ(arena->playerRockets(1).size(), 1u);
}

TEST_F(PlayerTest, ARocketStunsForTwentyFourFramesWhileTheFigureFlashes) {
    // Player 1 fires left along row 4 at player 0, 128 pixels away.
    tap(Key::Q);
    keyDown(Key::SPACE);  // player 0 strafes
    const double y = p0->y;
    int hitFrame = 0;
    for (int f = 1; f <= 60 && !hitFrame; ++f) {
        frames();
        if (arena->rockets().empty()) hitFrame = f;
    }
    ASSERT_GT(hitFrame, 0);
    EXPECT_EQ(played("audio/hitwall.ogg"), 1);
    EXPECT_EQ(p0->get_velocity(), platform::Point(0, 0));

    // Hidden 5 rendered frames, shown 5, hidden 5, then shown for good; no
    // movement for 24 updates although the key is held.
    const double x = p0->x;
    keyDown(Key::LEFT);
    keyUp(Key::SPACE);  // a release during the stun is not seen
    std::string seen;
    for (int f = 0; f < 24; ++f) {
        const uint32_t pixel = screenPixel(int(p0->x) + 8, int(y) + 8);
        seen += (pixel & 0xFFFF00) == (gametest::colourOf("graphics/player0.png") & 0xFFFF00) ? 'o' : '.';
        frames();
    }
    EXPECT_EQ(seen.substr(0, 16), ".....ooooo.....o");  // the first picture is the hit frame's own
    EXPECT_EQ(p0->x, x);
    frames(2);
    EXPECT_LT(p0->x, x);
    EXPECT_TRUE(p0->get_isStrafing());
    EXPECT_EQ(played("audio/fire.ogg"), 1);  // player 1's shot only
}
