// The arena's effects: how long each shows, the launch smoke's turn, and
// recycling (a used effect or rocket is shown again, nothing new is made).

#include "game/Effect.h"

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/PlayScene.h"
#include "game/Rocket.h"

namespace {

class EffectTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        arena = &enterArena();
    }
    PlayScene* arena = nullptr;
};

}  // namespace

TEST_F(EffectTest, EachShowsEveryFrameOnceThenLeaves) {
    const struct {
        std::shared_ptr<Effect> effect;
        const char* sheet;
        int frames;
        double rate;
    } cases[] = {
        {std::make_shared<Explosion>(10, 20), "graphics/Explosion.png", 6, 10},
        {std::make_shared<ScoreEffect>(10, 20), "graphics/stars.png", 8, 10},
        {std::make_shared<Splash>(10, 20), "graphics/Splash.png", 4, 6},
        {std::make_shared<Smoke>(10, 20, platform::Point(1, 0)), "graphics/smoke.png", 6, 10},
    };
    for (const auto& c : cases) {
        arena->add(c.effect);
        frames();
        EXPECT_EQ(c.effect->get_scene(), arena) << c.sheet;
        EXPECT_EQ(c.effect->get_type(), "");
        // frames ÷ rate seconds on screen, in 17 ms frames.
        const int expected = int(c.frames / c.rate / 0.017) + 1;
        int shown = 1;
        while (c.effect->get_scene()) {
            frames();
            ++shown;
            ASSERT_LT(shown, 100);
        }
        EXPECT_NEAR(shown, expected, 1) << c.sheet;
    }
}

TEST_F(EffectTest, SmokeTurnsToTheLaunchDirection) {
    const struct {
        platform::Point dir;
        double angle;
        bool flipped;
        double offsetX, offsetY;
    } cases[] = {
        {{1, 0}, 0, false, 0, 0},    {{-1, 0}, 0, true, 0, 0}, {{0, -1}, 90, false, 0, 24},  // 8 below its cell
        {{0, 1}, 270, false, 16, 0},                                                         // exactly on its cell
        {{0.5, 0}, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        Smoke smoke(0, 0, c.dir);
        const auto& picture = static_cast<const vornik::graphics::Spritemap&>(*smoke.get_graphic());
        EXPECT_EQ(picture.angle, c.angle);
        EXPECT_EQ(picture.get_flipped(), c.flipped);
        EXPECT_EQ(picture.get_x(), c.offsetX);
        EXPECT_EQ(picture.get_y(), c.offsetY);
    }
}

TEST_F(EffectTest, EffectsAndRocketsAreRecycled) {
    // A rocket into the wall (x 240..272 on row 10): rocket, smoke and explosion.
    Player& p0 = *arena->players()[0];
    p0.x = 200;
    p0.y = 160;
    p0.get_facing().setTo(1, 0);
    ASSERT_TRUE(arena->addRocket(p0));
    const Rocket* rocket = arena->rockets().back().get();
    frames(60);
    ASSERT_TRUE(arena->rockets().empty());
    EXPECT_EQ(arena->classCount("Smoke"), 0);
    EXPECT_EQ(arena->classCount("Explosion"), 0);

    // The same objects come back for the next shot.
    vornik::EntityArray before;
    arena->getAll(before);
    ASSERT_TRUE(arena->addRocket(p0));
    EXPECT_EQ(arena->rockets().back().get(), rocket);
    EXPECT_EQ(arena->rockets().back()->x, 200);
    EXPECT_FALSE(arena->rockets().back()->get_canHit());
    frames(60);
    EXPECT_TRUE(arena->rockets().empty());
    EXPECT_EQ(played("audio/hitwall.ogg"), 2);
    vornik::EntityArray after;
    arena->getAll(after);
    EXPECT_EQ(after.size(), before.size());
}
