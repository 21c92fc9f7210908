// Orbs: pushed by rockets, slowed by friction, stopped by walls only, sent
// back from water with a splash, scoring on any goal; and the goal's pull.

#include "game/Orb.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"
#include "game/Dest.h"
#include "game/Effect.h"
#include "game/PlayScene.h"
#include "game/Player.h"
#include "game/Rocket.h"

namespace {

class OrbTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        arena = &enterArena();
        frames(60);  // the opening wipe ends: the orbs are back at their starts
        orb = arena->orbs()[0].get();
    }
    /// A rocket of player 1 launched at (x, y) in direction (dx, dy).
    void shoot(double x, double y, double dx, double dy) {
        Player& p1 = *arena->players()[1];
        p1.x = x;
        p1.y = y;
        p1.get_facing().setTo(dx, dy);
        ASSERT_TRUE(arena->addRocket(p1));
        p1.y = 340;  // out of the way
    }
    std::string orbAnimation() const { return orb->spriteMap().get_currentAnim(); }
    vornik::EntityArray all(const vornik::EntityClass& cls) {
        vornik::EntityArray out;
        arena->getClass(cls, out);
        return out;
    }

    PlayScene* arena = nullptr;
    Orb* orb = nullptr;
};

}  // namespace

TEST_F(OrbTest, StartsAtItsPointAndBlinksAtTheGamesStart) {
    EXPECT_EQ(orb->get_type(), "orb");
    EXPECT_EQ(orb->width, 12);
    EXPECT_EQ(orb->originX, -2);
    EXPECT_EQ(orb->x, 128);
    EXPECT_EQ(orb->y, 128);
    EXPECT_EQ(arena->orbStarts()[0], platform::Point(128, 128));
    EXPECT_EQ(orbAnimation(), "flashIn");
}

TEST_F(OrbTest, ARocketPushesItAndFrictionStopsIt) {
    const struct {
        double dx, dy;
        platform::Point push;
    } cases[] = {{-1, 0, {-2, 0}}, {0, 1, {0, 2}}};
    for (const auto& c : cases) {
        orb->x = 128;
        orb->y = 128;
        // A rocket launched onto the orb pushes it in its first frame, hit delay or not.
        shoot(128, 128, c.dx, c.dy);
        const int pushes = played("audio/push.ogg");
        frames();
        EXPECT_EQ(played("audio/push.ogg"), pushes + 1);
        EXPECT_TRUE(arena->rockets().empty());
        // Pushed, then friction in the frames that follow.
        EXPECT_EQ(orb->get_velocity(), c.push);
        frames(25);
        EXPECT_EQ(orb->get_velocity(), platform::Point(0, 0));
        // 2.0 + 1.9 + ... + 0.1 = 21 pixels.
        EXPECT_NEAR(std::abs(orb->x - 128) + std::abs(orb->y - 128), 21, 1) << c.dx << "," << c.dy;
    }
}

TEST_F(OrbTest, RollsOverBoundariesButNotWalls) {
    // The boundary post at x 32..48, rows 15-16; the orb rolls left across it.
    orb->x = 60;
    orb->y = 244;
    orb->get_velocity().setTo(-3, 0);
    frames(40);
    EXPECT_LT(orb->x + 2, 32);
    // The wall at x 240..272, row 10: the orb stops on it.
    orb->x = 200;
    orb->y = 162;
    orb->get_velocity().setTo(4, 0);
    frames(40);
    EXPECT_EQ(orb->x + 2 + 12, 240);
}

TEST_F(OrbTest, WaterSendsItBackWithASplashAheadOfIt) {
    // The pool covers x 288..320, y 288..320. Rolling up and left into it:
    // 1 pixel (box edge on the pool's, no overlap), then 2 into it.
    orb->x = 319;
    orb->y = 319;
    orb->get_velocity().setTo(-1.5, -1.5);
    frames();
    EXPECT_EQ(orb->x, 318);
    frames();
    EXPECT_EQ(orb->x, 128);
    EXPECT_EQ(orb->y, 128);
    EXPECT_EQ(played("audio/splash.ogg"), 1);
    EXPECT_EQ(orb->get_velocity(), platform::Point(0, 0));
    frames();
    auto splashes = all(vornik::EntityClass::of<Splash>());
    ASSERT_EQ(splashes.size(), 1u);
    // One orb size (12) further along its way from (316, 316).
    EXPECT_EQ(splashes[0]->x, 304);
    EXPECT_EQ(splashes[0]->y, 304);

    // It blinks after every return, not only after the first.
    frames(60);
    EXPECT_TRUE(orb->spriteMap().complete);
    orb->x = 300;
    orb->y = 300;
    frames();
    EXPECT_EQ(orb->x, 128);
    EXPECT_EQ(orbAnimation(), "flashIn");
    EXPECT_FALSE(orb->spriteMap().complete);
    // At rest in the water: the splash on its own spot.
    frames();
    splashes = all(vornik::EntityClass::of<Splash>());
    ASSERT_EQ(splashes.size(), 1u);  // the first one is long gone
    EXPECT_EQ(splashes[0]->x, 300);
    EXPECT_EQ(splashes[0]->y, 300);
}

TEST_F(OrbTest, TouchingAnyGoalScoresForItsOwner) {
    // Player 0's orb onto player 3's goal (tile 12, 20).
    orb->x = 192;
    orb->y = 320;
    frames();
    EXPECT_EQ(arena->scores()[0], 1);
    EXPECT_EQ(arena->scores()[3], 0);
    EXPECT_EQ(played("audio/score.ogg"), 1);
    EXPECT_EQ(orb->x, 128);  // back at its start
    frames();
    auto stars = all(vornik::EntityClass::of<ScoreEffect>());
    ASSERT_EQ(stars.size(), 1u);
    // Centred on the scorer's own goal (tile 8, 12: centre 136, 200).
    EXPECT_EQ(stars[0]->x, 120);
    EXPECT_EQ(stars[0]->y, 184);
}

TEST_F(OrbTest, TheGoalPullsOnlyItsOwnOrbInTheRing) {
    Dest& goal = *arena->dests()[0];  // tile (8, 12): centre (136, 200)
    EXPECT_EQ(goal.get_type(), "dest");
    EXPECT_EQ(goal.width, 4);
    EXPECT_EQ(goal.originX, -6);
    Orb& other = *arena->orbs()[1];
    other.x = 300;
    other.y = 40;

    // The orb's centre is at x + 8: place it d pixels left of the goal's centre.
    const struct {
        double d;
        double step;
    } cases[] = {{15, 0}, {16, 0}, {14, 2 * (1 - 10.0 / 11)}, {8, 2 * (1 - 4.0 / 11)}};
    for (const auto& c : cases) {
        orb->x = 136 - c.d - 8;
        orb->y = 192;
        const double before = orb->x;
        goal.update();
        EXPECT_NEAR(orb->x - before, c.step, 1e-9) << c.d;
        EXPECT_EQ(orb->y, 192);
    }

    // Another player's orb in the ring is not pulled.
    orb->x = 20;
    other.x = 136 - 10 - 8;
    other.y = 192;
    goal.update();
    EXPECT_EQ(other.x, 118);

    // While any orb overlaps the goal, it pulls nothing.
    other.x = 130;
    orb->x = 136 - 10 - 8;
    goal.update();
    EXPECT_EQ(orb->x, 118);
}
