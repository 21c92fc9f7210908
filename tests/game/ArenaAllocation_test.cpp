// Once warm, arena frames allocate nothing: twelve rockets flying and
// wrapping round the screen, players walking into walls, orbs sliding, a
// stunned figure flashing.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/Player.h"
#include "platform/Event.h"
#include "support/Allocations.h"
#include "vornik/Engine.h"
#include "vornik/utils/Input.h"
#include "vornik/utils/Key.h"

using vornik::utils::Input;
using vornik::utils::Key;

class ArenaAllocation : public gametest::GameTest {};

TEST_F(ArenaAllocation, SteadyFramesAllocateNothing) {
    PlayScene& arena = enterArena();
    frames(70);  // past the opening wipe
    // Each player fires three rockets right along an open row of its own (rows
    // 1, 3, 5 and 7), 90 pixels apart: they wrap round the screen for ever.
    for (int shot = 0; shot < 3; ++shot) {
        for (int i = 0; i < 4; ++i) {
            Player& p = *arena.players()[i];
            p.x = 16;
            p.y = 16 + 32 * i;
            p.get_facing().setTo(1, 0);
            ASSERT_TRUE(arena.addRocket(p));
        }
        frames(30);
    }
    ASSERT_EQ(arena.rockets().size(), 12u);
    // Players out of the rockets' way, walking into the wall (x 240..272, row 10).
    for (int i = 0; i < 4; ++i) {
        arena.players()[i]->x = 200;
        arena.players()[i]->y = 152 + 4 * i;
    }
    arena.players()[2]->playDead();
    const platform::KeyboardEvent walk[4] = {{platform::KeyboardEvent::KEY_DOWN, 0, Key::RIGHT},
                                             {platform::KeyboardEvent::KEY_DOWN, 'd', Key::D},
                                             {platform::KeyboardEvent::KEY_DOWN, 'h', Key::H},
                                             {platform::KeyboardEvent::KEY_DOWN, 'l', Key::L}};
    for (const auto& e : walk) Input::onKeyDown(e);
    // Orbs sliding.
    arena.orbs()[1]->get_velocity().setTo(-3, 1);
    arena.orbs()[3]->get_velocity().setTo(-2, -2);
    frames(40);  // the smoke has gone; the lists have their sizes

    const size_t count = arena.get_count();

    EXPECT_EQ(testsupport::allocationsOf([] {
                  for (int f = 0; f < 300; ++f) {
                      vornik::VNK::elapsed = 1 / 60.0;
                      vornik::VNK::engine->update();
                      Input::update();
                      vornik::VNK::engine->render();
                  }
              }),
              0);
    EXPECT_EQ(arena.get_count(), count);

    EXPECT_EQ(arena.rockets().size(), 12u);
}
