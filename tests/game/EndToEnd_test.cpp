// The real program, headless, driven by scripted keys and gamepads on a
// fixed clock: each scenario runs as the executable and again in this
// process (where the game's state is recorded); both must draw the same
// pictures, and the pictures and the state must show what the players did.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedRun.h"
#include "platform/Lib.h"
#include "platform/Png.h"
#include "support/Golden.h"

namespace fs = std::filesystem;
using scripted::Scenario;

namespace {

const fs::path kBuild = platform::System::programDirectory();

/// A picture of the game's assets, as the build copied them.
const platform::BitmapData& asset(const std::string& id) {
    static std::map<std::string, std::shared_ptr<platform::BitmapData>> loaded;
    auto& bitmap = loaded[id];
    if (!bitmap) bitmap = platform::loadPng((kBuild / id).string());
    if (!bitmap) throw std::runtime_error("missing asset " + id);
    return *bitmap;
}

/// Whether the window shows frame `frame` of a sheet with its top-left
/// corner at the logical point (x, y): every opaque pixel of the frame is
/// there, at twice the size.
bool shows(const platform::BitmapData& window, double x, double y, const std::string& sheet, int frameWidth,
           int frameHeight, int frame = 0) {
    const platform::BitmapData& a = asset(sheet);
    const int columns = a.width() / frameWidth;
    const int fx = frame % columns * frameWidth, fy = frame / columns * frameHeight;
    for (int j = 0; j < frameHeight; ++j)
        for (int i = 0; i < frameWidth; ++i) {
            const uint32_t p = a.getPixel32(fx + i, fy + j);
            if (p >> 24 != 0xFF) continue;
            const int wx = 2 * (int(x) + i), wy = 2 * (int(y) + j);
            if (wx < 0 || wy < 0 || wx >= window.width() || wy >= window.height()) continue;
            if ((window.getPixel32(wx, wy) & 0xFFFFFF) != (p & 0xFFFFFF)) return false;
        }
    return true;
}

bool showsAny(const platform::BitmapData& window, double x, double y, const std::string& sheet, int frameWidth,
              int frameHeight, std::initializer_list<int> frames) {
    for (int f : frames)
        if (shows(window, x, y, sheet, frameWidth, frameHeight, f)) return true;
    return false;
}

bool samePixels(const platform::BitmapData& a, const platform::BitmapData& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.getPixel32(x, y) != b.getPixel32(x, y)) return false;
    return true;
}

/// Runs the scenario both ways and compares every picture the script names.
void runBoth(Scenario& s, std::initializer_list<const char*> pictures) {
    ASSERT_EQ(s.runExecutable(), 0) << s.output;
    ASSERT_EQ(s.runHere(), 0);
    for (const char* name : pictures) {
        auto exe = s.picture("exe", name), here = s.picture("in", name);
        ASSERT_NE(exe, nullptr) << name;
        ASSERT_NE(here, nullptr) << name;
        EXPECT_TRUE(samePixels(*exe, *here)) << name << ": the two runs drew different pictures";
    }
}

bool allBlack(const platform::BitmapData& window) {
    for (int y = 1; y < 704; y += 37)
        for (int x = 3; x < 704; x += 41)
            if ((window.getPixel32(x, y) & 0xFFFFFF) != 0) return false;
    return true;
}

}  // namespace

TEST(EndToEnd, TheFirstPictureIsTheTitleScreen) {
    const fs::path dir = fs::temp_directory_path() / ("zelvane-first-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string command = "cd '" + dir.string() +
                                "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VORNIK_EXIT_AFTER_FRAMES=1 "
                                "VORNIK_SCREENSHOT=first.png '" +
                                (kBuild / "zelvane").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto window = platform::loadPng((dir / "first.png").string());
    fs::remove_all(dir);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->width(), 704);
    // The window shows the 352 by 352 screen doubled: compare the screen.
    platform::BitmapData screen(352, 352, false);
    for (int y = 0; y < 352; ++y)
        for (int x = 0; x < 352; ++x) screen.setPixel32(x, y, window->getPixel32(2 * x, 2 * y));
    EXPECT_TRUE(testsupport::matchesGolden(screen, "game/title-first-frame"));
}

// One player on the keyboard: title, instructions, the wipe, the arena; the
// player walks behind its orb, pushes it along to the wall above its goal,
// walks round above it and pushes it in, three times; the win picture;
// Enter starts a new game.
TEST(EndToEnd, OnePlayerScoresThreeAndEnterRestarts) {
    // Frame numbers from the second start on count from `go`.
    const int go = 280;
    std::string script;
    const auto at = [&](int frame, const std::string& command) {
        script += std::to_string(frame) + " " + command + "\n";
    };
    at(150, "shot @title.png");
    at(155, "key down Return");
    at(156, "key up Return");
    at(275, "shot @instructions.png");
    at(go, "key down Return");
    at(go + 1, "key up Return");
    at(go + 70, "shot @wipe.png");
    at(go + 85, "shot @opening.png");

    // The player's moves from go + 85 on, one after the other: a key held
    // for n frames (then the figure coasts to a stop), a direction tapped to
    // turn, shots half a second apart (each let go one frame after its press).
    int f = go + 85;
    const auto hold = [&](const std::string& key, int n) {
        at(f, "key down " + key);
        at(f + n, "key up " + key);
        f += n + 10;
    };
    const auto turn = [&](const std::string& key) {
        at(f, "key down " + key);
        at(f + 1, "key up " + key);
        f += 3;
    };
    std::vector<int> shots;  // the frames in which Space is let go
    const auto fire = [&](int n) {
        for (int i = 0; i < n; ++i, f += 36) {
            at(f, "key down Space");
            at(f + 1, "key up Space");
            shots.push_back(f + 1);
        }
    };
    // From its start (3, 3) down to the orb's row and up to its left side.
    hold("Down", 33);
    hold("Right", 11);
    std::vector<int> points;  // the frames after which a point is expected
    for (int point = 0; point < 3; ++point) {
        if (point > 0) {  // from above the goal back round to the orb's left side
            hold("Down", 8);
            hold("Left", 55);
            hold("Down", 17);
            turn("Right");
        }
        fire(3);  // the orb runs right to the wall above the goal
        hold("Up", 22);
        hold("Right", 60);
        turn("Down");
        fire(2);  // and down into the goal
        points.push_back(f);
    }
    at(shots[0] + 1, "shot @fired.png");
    at(points[0], "shot @point.png");
    at(points[2], "shot @won.png");
    const int restart = points[2] + 15;
    at(restart, "key down Return");
    at(restart + 1, "key up Return");
    at(restart + 5, "shot @again.png");
    Scenario s("solo", script, restart + 10);
    runBoth(s, {"title.png", "instructions.png", "wipe.png", "opening.png", "fired.png", "point.png", "won.png",
                "again.png"});
    const auto pic = [&](const char* name) { return s.picture("exe", name); };

    // Title: the start counts once the title is complete (2.5 s), on Enter's release.
    EXPECT_EQ(s.before(156).titleState, TitleScreen::STATE_TITLE);
    EXPECT_EQ(s.before(157).titleState, TitleScreen::STATE_TITLE_TRANSITION);
    EXPECT_TRUE(shows(*pic("title.png"), 4, 4, "graphics/titleLogo.png", 344, 116));
    EXPECT_TRUE(showsAny(*pic("title.png"), 178, 128, "graphics/pressStart.png", 155, 32, {0, 1}));
    EXPECT_EQ(s.before(275).titleState, TitleScreen::STATE_INSTRUCTIONS);
    EXPECT_TRUE(shows(*pic("instructions.png"), 8, 0, "graphics/instructions.png", 336, 256));
    EXPECT_TRUE(allBlack(*pic("wipe.png")));
    EXPECT_EQ(s.plays["audio/select.ogg"], 2);

    // The arena: its players over the shrinking wipe.
    ASSERT_EQ(s.before(go + 85).scene, PlayScene::CLASS_PATH);
    for (int i = 0; i < 4; ++i) {
        const platform::Point p = s.before(go + 86).players[i];
        EXPECT_TRUE(
            showsAny(*pic("opening.png"), p.x, p.y, "graphics/player" + std::to_string(i) + ".png", 16, 16, {0, 4, 5}))
            << i;
    }

    // The first shot: sound, rocket, smoke and knock-back.
    const int shot = shots[0];
    EXPECT_EQ(s.before(shot).rockets[0], 0);
    const scripted::Snapshot& fired = s.before(shot + 2);
    EXPECT_EQ(fired.rockets[0], 1);
    const auto* rocket = fired.find(Rocket::CLASS_PATH);
    const auto* smoke = fired.find(Smoke::CLASS_PATH);
    ASSERT_TRUE(rocket && smoke);
    EXPECT_TRUE(showsAny(*pic("fired.png"), rocket->at.x, rocket->at.y, "graphics/rocket.png", 16, 16, {0, 1}));
    EXPECT_TRUE(showsAny(*pic("fired.png"), smoke->at.x, smoke->at.y, "graphics/smoke.png", 16, 16, {0, 1}));
    EXPECT_EQ(smoke->at.x, s.before(shot).players[0].x + 16);
    EXPECT_GT(s.before(shot).players[0].x, s.before(shot + 6).players[0].x);

    // The orb runs along to the wall, which stops it in line with the goal.
    EXPECT_EQ(s.before(shots[2] + 30).orbs[0], platform::Point(145, 96));

    // The first point: the counter shows 1, stars on the goal, the orb back at its start.
    int scored = 0;
    for (int f = shot; f < points[0] && !scored; ++f)
        if (s.before(f).scores[0] == 1) scored = f;
    ASSERT_GT(scored, 0);
    EXPECT_EQ(s.before(scored).orbs[0], platform::Point(96, 96));
    EXPECT_EQ(s.before(scored).counters[0], 1);
    EXPECT_TRUE(shows(*pic("point.png"), 0, 0, "graphics/player0Score.png", 15, 23, 1));
    const auto* stars = s.before(scored + 1).find(ScoreEffect::CLASS_PATH);
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->at, platform::Point(144 + 8 - 16, 144 + 8 - 16));

    // The third point wins: the winner's picture in the middle.
    const scripted::Snapshot& won = s.before(points[2]);
    EXPECT_EQ(won.scores[0], 3);
    EXPECT_EQ(won.arenaState, PlayScene::STATE_GAMEOVER);
    EXPECT_TRUE(won.wins[0]);
    EXPECT_TRUE(shows(*pic("won.png"), 64, 128, "graphics/p0Wins.png", 224, 96));
    EXPECT_TRUE(shows(*pic("won.png"), 0, 0, "graphics/player0Score.png", 15, 23, 3));
    EXPECT_EQ(s.plays["audio/score.ogg"], 3);
    EXPECT_EQ(s.plays["audio/fire.ogg"], 15);

    // Enter going down starts a new game.
    const scripted::Snapshot& again = s.before(restart + 1);
    EXPECT_EQ(again.arenaState, PlayScene::STATE_PLAY);
    EXPECT_EQ(again.scores[0], 0);
    EXPECT_FALSE(again.wins[0]);
    EXPECT_FALSE(shows(*pic("again.png"), 64, 128, "graphics/p0Wins.png", 224, 96));
    EXPECT_TRUE(shows(*pic("again.png"), 0, 0, "graphics/player0Score.png", 15, 23, 0));
}

// Four players at once, two on pads (players 0 and 1) and two on keys: a
// rocket that wraps round the screen stuns a player, a player meets the limit
// of three rockets, and an orb pushed into water splashes and returns.
TEST(EndToEnd, FourPlayersOnPadsAndKeys) {
    const std::string script =
        "10 pad add 0\n"
        "11 pad add 1\n"
        "155 pad down 0 start\n"
        "156 pad up 0 start\n"
        "245 pad down 1 start\n"
        "246 pad up 1 start\n"
        // Player 0 down to row 10, then left, firing along it through the gate.
        "330 pad axis 0 lefty 1\n"
        "405 pad axis 0 lefty 0\n"
        "420 pad axis 0 leftx -1\n"
        "421 pad axis 0 leftx 0\n"
        "423 pad down 0 a\n"
        "424 pad up 0 a\n"
        // Player 3 up to row 10, then walking left into that rocket.
        "330 key down I\n"
        "416 key up I\n"
        "455 key down J\n"
        "520 key up J\n"
        // Player 1 up and right into the corner, then four shots left along row 1.
        "330 pad axis 1 lefty -1\n"
        "352 pad axis 1 lefty 0\n"
        "360 pad axis 1 leftx 1\n"
        "382 pad axis 1 leftx 0\n"
        "395 pad axis 1 leftx -1\n"
        "396 pad axis 1 leftx 0\n"
        "400 pad down 1 a\n"
        "401 pad up 1 a\n"
        "431 pad down 1 a\n"
        "432 pad up 1 a\n"
        "462 pad down 1 a\n"
        "463 pad up 1 a\n"
        "493 pad down 1 a\n"
        "494 pad up 1 a\n"
        // Player 2 up to its orb's row, right behind it, and one shot.
        "330 key down T\n"
        "363 key up T\n"
        "370 key down H\n"
        "381 key up H\n"
        "390 key down Y\n"
        "391 key up Y\n"
        "420 shot @splash.png\n"
        "469 shot @hidden1.png\n"
        "474 shot @shown1.png\n"
        "479 shot @hidden2.png\n"
        "484 shot @shown2.png\n";
    Scenario s("four", script, 530);
    runBoth(s, {"hidden1.png", "shown1.png", "hidden2.png", "shown2.png", "splash.png"});

    // Started from the pads (Start goes on its press).
    EXPECT_EQ(s.before(157).titleState, TitleScreen::STATE_TITLE_TRANSITION);
    ASSERT_EQ(s.before(330).scene, PlayScene::CLASS_PATH);
    const platform::Point start[4] = {{48, 48}, {288, 48}, {48, 288}, {288, 288}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.before(330).players[i], start[i]) << i;
        EXPECT_NE(s.before(529).players[i], start[i]) << i;  // everybody moved
    }

    // Player 0's rocket leaves through the gate on the left and comes back from the right.
    EXPECT_EQ(s.before(425).rockets[0], 1);
    const auto rocketInRow10 = [](const scripted::Snapshot& state) -> const scripted::Snapshot::Placed* {
        for (const auto& thing : state.things)
            if (thing.what == Rocket::CLASS_PATH && thing.at.y == 160) return &thing;
        return nullptr;
    };
    bool wrapped = false;
    for (int f = 426; f < 467; ++f) {
        const auto* now = rocketInRow10(s.before(f));
        const auto* next = rocketInRow10(s.before(f + 1));
        wrapped = wrapped || (now && next && next->at.x > now->at.x);
    }
    EXPECT_TRUE(wrapped);

    // It stuns player 3 in frame 467: 24 frames without moving although J is
    // held, the figure hidden, shown and hidden again for 5 frames each.
    EXPECT_EQ(s.before(467).stunned[3], 0);
    EXPECT_EQ(s.before(468).stunned[3], 24);
    EXPECT_EQ(s.before(468).rockets[0], 0);
    const platform::Point stunnedAt = s.before(468).players[3];
    EXPECT_NE(stunnedAt, s.before(460).players[3]);  // it was walking
    EXPECT_EQ(s.before(491).players[3], stunnedAt);
    EXPECT_EQ(s.before(492).stunned[3], 0);
    EXPECT_NE(s.before(494).players[3], stunnedAt);
    const auto figure = [&](const char* picture) {
        return showsAny(*s.picture("exe", picture), stunnedAt.x, stunnedAt.y, "graphics/player3.png", 16, 16,
                        {3, 8, 9});
    };
    EXPECT_FALSE(figure("hidden1.png"));
    EXPECT_TRUE(figure("shown1.png"));
    EXPECT_FALSE(figure("hidden2.png"));
    EXPECT_TRUE(figure("shown2.png"));

    // Player 1: three rockets in flight, the fourth refused (no sound, no knock-back).
    EXPECT_EQ(s.before(464).rockets[1], 3);
    EXPECT_EQ(s.before(495).rockets[1], 3);
    EXPECT_EQ(s.before(495).players[1], s.before(493).players[1]);
    EXPECT_EQ(s.plays["audio/fire.ogg"], 5);  // players 0 and 2 fire once, player 1 three times

    // Player 2's orb: one push runs it right into the pool; a splash, and back at its start.
    EXPECT_EQ(s.before(414).orbs[2], platform::Point(114, 240));
    EXPECT_EQ(s.before(415).orbs[2], platform::Point(96, 240));
    EXPECT_EQ(s.plays["audio/splash.ogg"], 1);
    EXPECT_EQ(s.plays["audio/push.ogg"], 1);
    const auto* splash = s.before(416).find(Splash::CLASS_PATH);
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(shows(*s.picture("exe", "splash.png"), splash->at.x, splash->at.y, "graphics/Splash.png", 16, 16, 0));
}
