// The shipped levels played: a player who stays by its start, turning every
// way and firing, scores nothing for a minute, while a player who walks to
// its orb and pushes it round the obstacles scores.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/Orb.h"
#include "game/PlayScene.h"
#include "game/Player.h"
#include "platform/geom.h"
#include "vornik/Engine.h"
#include "vornik/VNK.h"
#include "vornik/utils/Input.h"
#include "vornik/utils/Key.h"

using vornik::utils::Key;

namespace {

struct KeySet {
    int up, down, left, right, fire;
};

const KeySet kKeys[4] = {
    {Key::UP, Key::DOWN, Key::LEFT, Key::RIGHT, Key::SPACE},
    {Key::W, Key::S, Key::A, Key::D, Key::Q},
    {Key::T, Key::G, Key::F, Key::H, Key::Y},
    {Key::I, Key::K, Key::J, Key::L, Key::U},
};

/// Frames of the fixture's clock (17 ms) in a minute.
constexpr int kMinute = 60000 / 17 + 1;
/// Frames between two shots: a little over the half second a player must wait.
constexpr int kShotGap = 33;

std::string shippedLevel(const std::string& name) {
    std::ifstream file(std::string(VORNIK_SOURCE_DIR) + "/assets/levels/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class LevelPlay : public gametest::GameTest, public ::testing::WithParamInterface<const char*> {
protected:
    /// A new arena on the level, its opening wipe over.
    void play() {
        setLevel(shippedLevel(GetParam()));
        arena = &enterArena();
        frames(70);
    }

    /// Holds the keys for n frames, then lets them go.
    void hold(std::initializer_list<int> keys, int n) {
        for (int k : keys) keyDown(k);
        frames(n);
        for (int k : keys) keyUp(k);
    }

    /// Turns player p to a direction (a tap: it turns without walking).
    void face(int p, int dx, int dy) {
        const KeySet& k = kKeys[p];
        tap(dy < 0 ? k.up : dy > 0 ? k.down : dx < 0 ? k.left : k.right);
        frames();
    }

    /// Fires (the release of the fire key) and waits until the player may fire again.
    void fire(int p) {
        tap(kKeys[p].fire);
        frames(kShotGap);
    }

    /// Walks player p along one axis until its position on it is within a
    /// pixel of `to`, in short steps near the end, and waits until it stands.
    void walk(int p, bool horizontal, double to) {
        const Player& me = *arena->players()[size_t(p)];
        const KeySet& k = kKeys[p];
        for (int tries = 0; tries < 400; ++tries) {
            const double d = to - (horizontal ? me.x : me.y);
            if (std::abs(d) <= 1) break;
            const int key = horizontal ? (d > 0 ? k.right : k.left) : (d > 0 ? k.down : k.up);
            // Far off: walk; near: a one-frame step of about half a pixel.
            hold({key}, std::abs(d) > 8 ? 4 : 1);
            frames(8);
        }
        frames(8);
    }

    /// One frame of the game's logic, not drawn: these runs last minutes.
    static void step() {
        vornik::VNK::elapsed = 0.017;
        vornik::VNK::engine->update();
        vornik::utils::Input::update();
    }

    /// Player p stays within a tile of where it stands for `duration` frames,
    /// stepping each of the eight ways in turn (a diagonal turns it to its
    /// vertical half) and firing, and walking back whenever it has drifted;
    /// nobody scores meanwhile.
    void standAndFire(int p, int duration) {
        static const int kWays[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
        const Player& me = *arena->players()[size_t(p)];
        const KeySet& k = kKeys[p];
        const double x0 = me.x, y0 = me.y;
        const int shots = played("audio/fire.ogg"), points = played("audio/score.ogg");
        int facings[4] = {};
        double farthest = 0;
        int elapsed = 0;
        const auto run = [&](int n) {
            for (int i = 0; i < n; ++i, ++elapsed) {
                step();
                farthest = std::max({farthest, std::abs(me.x - x0), std::abs(me.y - y0)});
            }
        };
        const auto letGo = [&] {
            for (int key : {k.up, k.down, k.left, k.right}) keyUp(key);
        };
        int way = 0;
        while (elapsed < duration) {  // run() advances elapsed
            const int dx = kWays[way][0], dy = kWays[way][1];
            if (dy) keyDown(dy < 0 ? k.up : k.down);
            if (dx) keyDown(dx < 0 ? k.left : k.right);
            run(3);
            letGo();
            const platform::Point& facing = arena->players()[size_t(p)]->get_facing();
            ++facings[facing.x < 0 ? 0 : facing.x > 0 ? 1 : facing.y < 0 ? 2 : 3];
            tap(k.fire);
            run(kShotGap);
            // Back towards where it stands, a short step at a time.
            while (std::abs(me.x - x0) > 3 || std::abs(me.y - y0) > 3) {
                if (std::abs(me.x - x0) > 3) keyDown(me.x > x0 ? k.left : k.right);
                if (std::abs(me.y - y0) > 3) keyDown(me.y > y0 ? k.up : k.down);
                run(1);
                letGo();
                run(6);
            }
            way = (way + 1) % 8;
        }
        EXPECT_LE(farthest, 16);
        for (int f : facings) EXPECT_GT(f, 0);  // it faced all four ways
        EXPECT_GT(played("audio/fire.ogg") - shots, 60);
        EXPECT_EQ(played("audio/score.ogg"), points);
        for (int score : arena->scores()) EXPECT_EQ(score, 0);
    }

    PlayScene* arena = nullptr;
};

}  // namespace

// One player at a time, the others idle, from its start: it steps each of
// the eight ways in turn (a diagonal turns it to its vertical half), fires,
// and walks back whenever it has drifted. Nobody scores in a minute.
TEST_P(LevelPlay, APlayerWhoStaysByItsStartScoresNothing) {
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE("player " + std::to_string(p));
        play();
        standAndFire(p, kMinute);
    }
}

// The same by each side of player 0's orb, two tiles away, where it can
// stand: one straight push never scores (the level is the same for every
// player, up to a turn or a mirror).
TEST_P(LevelPlay, APlayerWhoStandsBesideItsOrbScoresNothing) {
    int spots = 0;
    for (const auto& [dx, dy] : {std::pair{-2, 0}, {2, 0}, {0, -2}, {0, 2}}) {
        SCOPED_TRACE("beside the orb at " + std::to_string(dx) + "," + std::to_string(dy));
        play();
        Player& me = *arena->players()[0];
        me.x = arena->orbStarts()[0].x + dx * 16;
        me.y = arena->orbStarts()[0].y + dy * 16;
        if (me.collideTypes({"solid", "boundary"}, me.x, me.y)) continue;  // a wall or water
        ++spots;
        standAndFire(0, kMinute);
    }
    EXPECT_GE(spots, 2);
}

// Player 0 walks behind its orb, pushes it along to the wall that stops it
// in line with the goal, walks round behind it again and pushes it in.
TEST_P(LevelPlay, APlayerWhoMovesScores) {
    play();
    const Orb& orb = *arena->orbs()[0];
    // Walks along a clear way (to a pixel, or in line with the orb) and pushes.
    struct Step {
        enum { X, Y, PUSH } what;
        double to;  // pixels; -1: the orb's position on that axis
        int dx = 0, dy = 0;
    };
    const std::vector<Step> plan =
        std::string(GetParam()) == "level1.tmx"
            ? std::vector<Step>{{Step::Y, -1}, {Step::X, 64}, {Step::PUSH, 0, 1, 0},
                                {Step::Y, 64}, {Step::X, -1}, {Step::PUSH, 0, 0, 1}}
            : std::vector<Step>{{Step::X, -1}, {Step::Y, 48}, {Step::PUSH, 0, 0, 1}, {Step::X, 32},
                                {Step::Y, -1}, {Step::X, 48}, {Step::PUSH, 0, 1, 0}};
    for (const Step& s : plan) {
        if (s.what != Step::PUSH) {
            const bool horizontal = s.what == Step::X;
            walk(0, horizontal, s.to >= 0 ? s.to : horizontal ? orb.x : orb.y);
            continue;
        }
        face(0, s.dx, s.dy);
        // Fire until the orb scores or stops against a wall.
        for (int shot = 0; shot < 6 && arena->scores()[0] == 0; ++shot) {
            const platform::Point before(orb.x, orb.y);
            fire(0);
            if (shot > 0 && platform::Point(orb.x, orb.y) == before) break;
        }
    }
    EXPECT_EQ(arena->scores()[0], 1);
    EXPECT_EQ(played("audio/score.ogg"), 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelPlay, ::testing::Values("level1.tmx", "level2.tmx"),
                         [](const auto& info) { return std::string(info.param).substr(0, 6); });
