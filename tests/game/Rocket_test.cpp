// Rockets: their picture turned to the direction, their flight, the hit
// delay, walls, rockets meeting, the limit per player and the wrap at the
// screen's edges.

#include "game/Rocket.h"

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/Effect.h"
#include "game/PlayScene.h"
#include "game/Player.h"
#include "vornik/utils/Key.h"

using vornik::utils::Key;

namespace {

class RocketTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        arena = &enterArena();
    }
    /// Player 0 at (x, y) fires in direction (dx, dy); returns the new rocket.
    std::shared_ptr<Rocket> fire(double x, double y, double dx, double dy) {
        Player& p0 = *arena->players()[0];
        p0.x = x;
        p0.y = y;
        p0.get_facing().setTo(dx, dy);
        EXPECT_TRUE(arena->addRocket(p0));
        return arena->rockets().back();
    }
    int count(const char* classPath) { return arena->classCount(classPath); }

    PlayScene* arena = nullptr;
};

}  // namespace

TEST_F(RocketTest, ThePictureTurnsToTheDirectionWhichIsCopied) {
    const struct {
        platform::Point dir;
        platform::Point flies;
        double angle;
        bool flipped;
        double offsetX, offsetY;
    } cases[] = {
        {{1, 0}, {1, 0}, 0, false, 0, 0},    {{-1, 0}, {-1, 0}, 0, true, 0, 0}, {{0, -1}, {0, -1}, 90, false, 0, 16},
        {{0, 1}, {0, 1}, 270, false, 16, 0}, {{0, 0}, {1, 0}, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        platform::Point dir = c.dir;
        Rocket rocket(2, 10, 20, dir);
        EXPECT_EQ(dir, c.dir);  // the shooter's facing is not changed
        EXPECT_EQ(rocket.get_dir(), c.flies);
        EXPECT_EQ(rocket.get_playerNum(), 2);
        const auto& picture = static_cast<const vornik::graphics::Spritemap&>(*rocket.get_graphic());
        EXPECT_EQ(picture.angle, c.angle);
        EXPECT_EQ(picture.get_flipped(), c.flipped);
        EXPECT_EQ(picture.get_x(), c.offsetX);
        EXPECT_EQ(picture.get_y(), c.offsetY);
        EXPECT_EQ(picture.get_currentAnim(), "bounce");
    }
    Rocket rocket(0, 0, 0, platform::Point(0, 0));
    EXPECT_EQ(rocket.get_type(), "rocket");
    EXPECT_EQ(rocket.width, 8);
    EXPECT_EQ(rocket.originX, -4);
}

TEST_F(RocketTest, FliesThreePixelsAFrameAndCanHitAfterItsDelay) {
    auto rocket = fire(100, 100, 0, -1);
    frames();  // it joins the scene
    EXPECT_EQ(rocket->get_layer(), -4);
    const double y = rocket->y;
    int frame = 0;
    while (!rocket->get_canHit()) {
        frames();
        ++frame;
    }
    EXPECT_EQ(frame, 11);  // 12 updates of 17 ms reach 0.2 s; the first was in the joining frame
    EXPECT_EQ(rocket->y, y - 3 * frame);
    EXPECT_EQ(rocket->x, 100);
}

TEST_F(RocketTest, AWallEndsItWithAnExplosion) {
    // The wall spans x 240..272 on row 10 (y 160..176).
    auto rocket = fire(200, 160, 1, 0);
    int frame = 0;
    while (count("Rocket") > 0 || frame == 0) {
        frames();
        ASSERT_LT(++frame, 30);
    }
    EXPECT_TRUE(arena->rockets().empty());
    EXPECT_TRUE(arena->playerRockets(0).empty());
    EXPECT_EQ(played("audio/hitwall.ogg"), 1);
    frames();
    ASSERT_EQ(count("Explosion"), 1);
    vornik::EntityArray explosions;
    arena->getClass(vornik::EntityClass::of<Explosion>(), explosions);
    // Where the rocket met the wall: its box (x + 4 .. x + 12) overlaps x 240.
    EXPECT_EQ(explosions[0]->x, 230);
    EXPECT_EQ(explosions[0]->y, 160);
}

TEST_F(RocketTest, TwoRocketsThatMeetBothReportIt) {
    // 58 pixels apart, closing by 6 a frame: in the frame they meet, each
    // rocket finds the other after its own move, before the removals.
    fire(40, 300, 1, 0);
    Player& p1 = *arena->players()[1];
    p1.x = 98;
    p1.y = 300;
    p1.get_facing().setTo(-1, 0);
    ASSERT_TRUE(arena->addRocket(p1));
    frames(8);
    EXPECT_EQ(arena->rockets().size(), 2u);
    frames();
    EXPECT_TRUE(arena->rockets().empty());
    EXPECT_EQ(played("audio/hitwall.ogg"), 2);
    frames();
    vornik::EntityArray explosions;
    arena->getClass(vornik::EntityClass::of<Explosion>(), explosions);
    ASSERT_EQ(explosions.size(), 2u);
    // Halfway between them: (67 + 74) / 2 when the first reports, (67 + 71) / 2 when the second does.
    EXPECT_EQ(explosions[0]->x, 70.5);
    EXPECT_EQ(explosions[1]->x, 69);
    EXPECT_EQ(explosions[0]->y, 300);
}

TEST_F(RocketTest, APlayerHasAtMostThreeInFlight) {
    Player& p0 = *arena->players()[0];
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(arena->addRocket(p0));
        frames(4);  // 12 pixels apart: they do not meet
    }
    EXPECT_FALSE(arena->addRocket(p0));
    EXPECT_EQ(arena->playerRockets(0).size(), 3u);
    EXPECT_EQ(count("Rocket"), 3);
    EXPECT_EQ(count("Smoke"), 3);
    // Through the player: a refused shot makes no sound and no knock-back.
    frames(40);
    const double x = p0.x;
    tap(Key::SPACE);
    frames(3);
    EXPECT_EQ(played("audio/fire.ogg"), 0);
    EXPECT_EQ(p0.x, x);
    EXPECT_EQ(count("Rocket"), 3);
}

TEST_F(RocketTest, WrapsAtTheScreenEdges) {
    const struct {
        double x, y, dx, dy;  // before the frame's move of 3 pixels
        double wrappedX, wrappedY;
    } cases[] = {
        {357, 40, 1, 0, 0, 40},    // reaches W + w = 360: back by 360
        {354, 40, 1, 0, 357, 40},  // not yet
        {-5, 40, -1, 0, -8, 40},   // x = -8 is not beyond the left edge
        {-6, 40, -1, 0, 351, 40},  // x = -9 is
        {40, -5, 0, -1, 40, 352},  // y = -8 is beyond the top edge
        {40, 357, 0, 1, 40, 0},    // y = 360 beyond the bottom
    };
    for (const auto& c : cases) {
        auto rocket = fire(c.x, c.y, c.dx, c.dy);
        frames();  // joins
        rocket->x = c.x;
        rocket->y = c.y;
        frames();
        EXPECT_EQ(rocket->x, c.wrappedX) << c.x << "," << c.y;
        EXPECT_EQ(rocket->y, c.wrappedY) << c.x << "," << c.y;
        arena->rocketCollide(*rocket);
        frames();
    }
}

TEST_F(RocketTest, ItsOwnRocketComingBackStunsItsShooter) {
    // Row 4 is open from edge to edge: the rocket wraps and meets player 0 again.
    Player& p1 = *arena->players()[1];
    p1.y = 200;  // out of the way
    tap(Key::SPACE);
    frames();
    ASSERT_EQ(arena->rockets().size(), 1u);
    frames(10);  // overlapping its shooter early on does not count
    EXPECT_EQ(arena->rockets().size(), 1u);
    int frame = 0;
    while (!arena->rockets().empty()) {
        frames();
        ASSERT_LT(++frame, 200);
    }
    EXPECT_GT(frame, 100);  // a lap of 360 pixels
    EXPECT_EQ(played("audio/hitwall.ogg"), 1);
}
