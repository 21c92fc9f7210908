// Ten thousand frames of random play by four players on the shipped level,
// two on keys and two on pads: nothing throws, and the arena never holds
// more than its fixed entities, the rockets in flight and the short-lived
// effects.

#include <gtest/gtest.h>

#include <random>

#include "game/ApplicationMain.h"
#include "game/Effect.h"
#include "game/PlayScene.h"
#include "game/Rocket.h"
#include "platform/Event.h"
#include "platform/Headless.h"
#include "vornik/Engine.h"
#include "vornik/VNK.h"
#include "vornik/utils/Input.h"
#include "vornik/utils/Key.h"

using vornik::VNK;
using vornik::utils::Input;
using vornik::utils::Key;

TEST(Soak, TenThousandFramesOfRandomPlay) {
    platform::HeadlessApp app(ApplicationMain::windowConfig());
    app.start(ApplicationMain::start);
    auto arena = std::make_shared<PlayScene>(ScreenSize{352, 352});
    VNK::set_scene(arena);
    app.frame();

    // Players 0 and 1 on keys; 2 and 3 on pads.
    const int keys[2][5] = {{Key::UP, Key::DOWN, Key::LEFT, Key::RIGHT, Key::SPACE},
                            {Key::W, Key::S, Key::A, Key::D, Key::Q}};
    const auto charOf = [](int code) {
        return code >= 'A' && code <= 'Z' ? unsigned(code + 32) : code == ' ' ? 32u : 0u;
    };
    bool held[2][5] = {};
    std::mt19937 random(20260101);
    std::uniform_real_distribution<double> chance(0, 1), axis(-1, 1);

    // Fixed: 4 players, goals, orbs, win pictures and counters, 3 map entities, the wipe.
    const int fixed = 4 * 5 + 3 + 1;
    int most = 0, wins = 0;
    for (int frame = 0; frame < 10000; ++frame) {
        for (int p = 0; p < 2; ++p) {
            for (int k = 0; k < 5; ++k) {
                if (chance(random) < (k == 4 ? 0.08 : 0.05)) {
                    held[p][k] = !held[p][k];
                    platform::KeyboardEvent e(
                        held[p][k] ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP,
                        charOf(keys[p][k]), unsigned(keys[p][k]));
                    if (held[p][k]) Input::onKeyDown(e);
                    else Input::onKeyUp(e);
                }
            }
        }
        for (int pad = 2; pad < 4; ++pad) {
            if (chance(random) < 0.05) {
                platform::JoystickEvent e(platform::JoystickEvent::AXIS_MOVE, pad);
                e.axis = {axis(random), axis(random)};
                Input::onJoyAxisMove(e);
            }
            if (chance(random) < 0.08) {
                const bool down = !Input::joystick(pad).check(10);
                platform::JoystickEvent e(
                    down ? platform::JoystickEvent::BUTTON_DOWN : platform::JoystickEvent::BUTTON_UP, pad, 10);
                if (down) Input::onJoyButtonDown(e);
                else Input::onJoyButtonUp(e);
            }
        }
        if (chance(random) < 0.01) {  // now and then an orb lands by a goal, so games are won too
            Orb& orb = *arena->orbs()[random() % 4];
            const Dest& goal = *arena->dests()[random() % 4];
            orb.x = goal.x + axis(random) * 12;
            orb.y = goal.y + axis(random) * 12;
            wins += arena->state() == PlayScene::STATE_GAMEOVER;
        }
        if (chance(random) < 0.002) {  // Enter or Start now and then: restarts after a win
            platform::KeyboardEvent e(platform::KeyboardEvent::KEY_DOWN, 13, Key::ENTER);
            Input::onKeyDown(e);
            platform::KeyboardEvent u(platform::KeyboardEvent::KEY_UP, 13, Key::ENTER);
            Input::onKeyUp(u);
        }

        VNK::elapsed = 1 / 60.0;
        ASSERT_NO_THROW(VNK::engine->update()) << frame;
        Input::update();
        if (frame % 16 == 0) {
            ASSERT_NO_THROW(VNK::engine->render()) << frame;
        }

        ASSERT_LE(arena->rockets().size(), 12u) << frame;
        for (int p = 0; p < 4; ++p) ASSERT_LE(arena->playerRockets(p).size(), 3u) << frame;
        most = std::max(most, arena->get_count());
    }
    // Rockets (12), launch smoke (a shot every half second per player, 0.6 s
    // each: 8), and explosions, splashes and stars of under a second each.
    EXPECT_LE(most, fixed + 12 + 8 + 24);
    EXPECT_GT(most, fixed + 4);  // the players did play
    EXPECT_GT(wins, 0);
    // The recycled entities waiting for reuse are bounded too: created again,
    // each class gives back its recycled ones before it makes a new one.
    int recycled = 0;
    for (const char* cls :
         {Rocket::CLASS_PATH, Smoke::CLASS_PATH, Explosion::CLASS_PATH, Splash::CLASS_PATH, ScoreEffect::CLASS_PATH}) {
        bool made = false;
        const vornik::EntityClass counting{cls, {}, [&made] {
                                               made = true;
                                               return std::make_shared<vornik::Entity>();
                                           }};
        while ((void)arena->create(counting, false), !made) ++recycled;
    }
    EXPECT_LE(recycled, 12 + 8 + 24);
}
