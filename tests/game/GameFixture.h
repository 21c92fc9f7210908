#pragma once
// The game on the headless platform with a small arena of its own: flat
// pictures of the game's sizes (each frame of a sheet its own colour),
// counting stand-ins for the sounds, and a level drawn as text.
//
//   class PlayerTest : public gametest::GameTest {};
//   TEST_F(PlayerTest, Walks) {
//       PlayScene& arena = enterArena();
//       keyDown(Key::RIGHT);
//       frames(10);
//   }

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ApplicationMain.h"
#include "game/Main.h"
#include "game/PlayScene.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/Event.h"
#include "platform/Headless.h"
#include "platform/Sound.h"
#include "support/Points.h"
#include "vornik/Engine.h"
#include "vornik/Scene.h"
#include "vornik/Sfx.h"
#include "vornik/VNK.h"
#include "vornik/utils/Input.h"

namespace gametest {

/// A sound that counts how often it is played (and plays nothing).
class CountingSound : public platform::Sound {
public:
    std::shared_ptr<platform::SoundChannel> play(double, int loops, const platform::SoundTransform*) override {
        ++plays;
        lastLoops = loops;
        return nullptr;
    }
    int plays = 0;
    int lastLoops = 0;
};

/// A picture of the game and its frames.
struct Sheet {
    const char* id;
    int frameWidth;
    int frameHeight;
    int columns;
    int rows;
    uint32_t rgb;
};

/// Every picture the game draws, with the sizes its code cuts them into.
/// Frame f of a sheet is filled with the sheet's colour plus f.
inline const std::vector<Sheet>& sheets() {
    static const std::vector<Sheet> all = {
        {"graphics/player0.png", 16, 16, 12, 1, 0xC02000},     {"graphics/player1.png", 16, 16, 12, 1, 0x20C000},
        {"graphics/player2.png", 16, 16, 12, 1, 0x2000C0},     {"graphics/player3.png", 16, 16, 12, 1, 0xC0C000},
        {"graphics/p0Orb.png", 16, 16, 2, 1, 0xE04000},        {"graphics/p1Orb.png", 16, 16, 2, 1, 0x40E000},
        {"graphics/p2Orb.png", 16, 16, 2, 1, 0x4000E0},        {"graphics/p3Orb.png", 16, 16, 2, 1, 0xE0E000},
        {"graphics/p0Wins.png", 224, 96, 1, 1, 0x600000},      {"graphics/p1Wins.png", 224, 96, 1, 1, 0x006000},
        {"graphics/p2Wins.png", 224, 96, 1, 1, 0x202020},      {"graphics/p3Wins.png", 224, 96, 1, 1, 0x606000},
        {"graphics/player0Score.png", 15, 23, 4, 1, 0xA00000}, {"graphics/player1Score.png", 15, 23, 4, 1, 0x00A000},
        {"graphics/player2Score.png", 15, 23, 4, 1, 0x0000A0}, {"graphics/player3Score.png", 15, 23, 4, 1, 0xA0A000},
        {"graphics/rocket.png", 16, 16, 2, 1, 0xF0F000},       {"graphics/smoke.png", 16, 16, 6, 1, 0xD0D0D0},
        {"graphics/Splash.png", 16, 16, 4, 1, 0x80C0F0},       {"graphics/stars.png", 32, 32, 8, 1, 0xF0F080},
        {"graphics/Explosion.png", 24, 24, 6, 1, 0xF08000},    {"graphics/Tileset.png", 16, 16, 8, 3, 0x303000},
        {"graphics/titleBg.png", 32, 32, 1, 1, 0x102030},      {"graphics/titleLogo.png", 344, 116, 1, 1, 0x405060},
        {"graphics/titleJam.png", 118, 40, 1, 1, 0x506070},    {"graphics/titleAuthors.png", 210, 40, 1, 1, 0x607080},
        {"graphics/pressStart.png", 155, 32, 2, 1, 0x708090},  {"graphics/instructions.png", 336, 256, 1, 1, 0x8090A0},
    };
    return all;
}

/// The colour (0xRRGGBB) of frame `frame` of a sheet.
inline uint32_t colourOf(const std::string& id, int frame = 0) {
    for (const Sheet& s : sheets())
        if (id == s.id) return s.rgb + uint32_t(frame);
    ADD_FAILURE() << "no fixture picture " << id;
    return 0;
}

/// Tile indices of the fixture's tile set (gid = index + 1).
constexpr int kFloorTile = 0;
constexpr int kWaterTile = 2;
constexpr int kWallTile = 8;

/// A 22 by 22 level of 16-pixel tiles drawn as text: '#' a wall (a "solid"
/// cell under a wall picture), 'b' a boundary, '~' water, anything else
/// floor. Rows missing at the bottom are floor.
inline std::string levelOf(std::vector<std::string> rows, const std::map<std::string, std::string>& properties) {
    rows.resize(22, "");
    for (auto& r : rows) r.resize(22, '.');
    auto layer = [&](const char* name, auto gidOf) {
        std::string csv;
        for (const std::string& row : rows) {
            for (size_t x = 0; x < row.size(); ++x) {
                if (x) csv += ',';
                csv += std::to_string(gidOf(row[x]));
            }
            csv += '\n';
        }
        return std::string("<layer name=\"") + name + "\" width=\"22\" height=\"22\"><data encoding=\"csv\">" + csv +
               "</data></layer>\n";
    };
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.0\" orientation=\"orthogonal\" width=\"22\" height=\"22\" tilewidth=\"16\" "
        "tileheight=\"16\">\n<properties>\n";
    for (const auto& [name, value] : properties) text += "<property name=\"" + name + "\" value=\"" + value + "\"/>\n";
    text +=
        "</properties>\n"
        "<tileset firstgid=\"1\" name=\"Tileset\" tilewidth=\"16\" tileheight=\"16\">"
        "<image source=\"../graphics/Tileset.png\" width=\"128\" height=\"48\"/></tileset>\n";
    text += layer("Floor", [](char c) { return (c == '~' ? kWaterTile : kFloorTile) + 1; });
    text += layer("Walls", [](char c) { return c == '#' ? kWallTile + 1 : 0; });
    text += layer("WallSolids", [](char c) { return c == '#' ? 1 : 0; });
    text += layer("BoundarySolids", [](char c) { return c == 'b' ? 1 : 0; });
    text += layer("WaterObstacle", [](char c) { return c == '~' ? 1 : 0; });
    return text + "</map>\n";
}

/// The fixture arena: players in the open, a wall, a boundary and a pool.
inline std::string defaultLevel() {
    return levelOf(
        {
            "......................",  // 0
            "......................",  // 1
            "......................",  // 2
            "......................",  // 3
            "......................",  // 4
            "......................",  // 5
            "......................",  // 6
            "......................",  // 7
            "......................",  // 8
            "......................",  // 9
            "...............##.....",  // 10: a wall
            "......................",  // 11
            "......................",  // 12
            "......................",  // 13
            "......................",  // 14
            "..b...................",  // 15: a boundary post
            "..b...................",  // 16
            "......................",  // 17
            "..................~~..",  // 18: a pool
            "..................~~..",  // 19
        },
        {{"p0", "4,4"},
         {"p1", "12,4"},
         {"p2", "4,14"},
         {"p3", "12,14"},
         {"p0Dest", "8,12"},
         {"p1Dest", "12,12"},
         {"p2Dest", "8,20"},
         {"p3Dest", "12,20"},
         {"p0Orb", "8,8"},
         {"p1Orb", "16,8"},
         {"p2Orb", "4,20"},
         {"p3Orb", "16,20"}});
}

/// Serves the fixture's level as "levels/level1.tmx" and counting sounds.
class FixtureLibrary : public platform::AssetLibrary {
public:
    std::string level;
    std::map<std::string, std::shared_ptr<CountingSound>> sounds;

    bool exists(const std::string& id, std::optional<platform::AssetType> type) const override {
        if (id == "levels/level1.tmx") return !type || *type == platform::AssetType::TEXT;
        return sounds.count(id) &&
               (!type || *type == platform::AssetType::SOUND || *type == platform::AssetType::MUSIC);
    }
    std::optional<std::vector<uint8_t>> getBytes(const std::string& id) const override {
        if (id == "levels/level1.tmx") return std::vector<uint8_t>(level.begin(), level.end());
        return std::nullopt;
    }
    std::vector<std::string> list(std::optional<platform::AssetType>) const override { return {}; }
    std::shared_ptr<platform::Sound> getSound(const std::string& id) const override {
        auto it = sounds.find(id);
        return it == sounds.end() ? nullptr : it->second;
    }
    std::shared_ptr<platform::Sound> getMusic(const std::string& id) const override { return getSound(id); }
};

inline const std::vector<const char*>& soundIds() {
    static const std::vector<const char*> ids = {"audio/amok.ogg",  "audio/fire.ogg",  "audio/hitwall.ogg",
                                                 "audio/push.ogg",  "audio/score.ogg", "audio/select.ogg",
                                                 "audio/splash.ogg"};
    return ids;
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        vornik::VNK::resetForTests();
        platform::Assets::clearCache();
        for (const Sheet& s : sheets()) {
            auto sheet = std::make_shared<platform::BitmapData>(s.frameWidth * s.columns, s.frameHeight * s.rows, true);
            for (int r = 0; r < s.rows; ++r)
                for (int c = 0; c < s.columns; ++c)
                    sheet->fillRect(
                        platform::Rectangle(c * s.frameWidth, r * s.frameHeight, s.frameWidth, s.frameHeight),
                        0xFF000000u | (s.rgb + uint32_t(r * s.columns + c)));
            platform::Assets::setBitmapData(s.id, sheet);
        }
        library = std::make_shared<FixtureLibrary>();
        for (const char* id : soundIds()) library->sounds[id] = std::make_shared<CountingSound>();
        sounds = library->sounds;
        setLevel(defaultLevel());
        platform::Assets::registerLibrary("gametest", library);

        app = std::make_unique<platform::HeadlessApp>(ApplicationMain::windowConfig());
        app->start([] { Main::main(); });
    }

    void TearDown() override {
        app.reset();
        platform::Assets::unregisterLibrary("gametest");
        platform::Assets::clearCache();
        vornik::Sfx::_sounds.clear();
    }

    /// Serves `text` as "levels/level1.tmx".
    void setLevel(const std::string& text) { library->level = text; }

    /// Runs frames of 17 ms.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) app->frame(17);
    }

    /// Goes straight to a new arena (current from the next frame on) and runs that frame.
    PlayScene& enterArena() {
        auto scene = std::make_shared<PlayScene>(ScreenSize{352, 352});
        vornik::VNK::set_scene(scene);
        frames();
        return *scene;
    }

    /// The current scene as T, or null.
    template <class T>
    T* current() const {
        return dynamic_cast<T*>(vornik::VNK::get_scene().get());
    }

    /// Keys arrive as from a keyboard: letters, space and Enter with their characters.
    void keyDown(int code) { app->app().injectKey(true, unsigned(code), charOf(code)); }
    void keyUp(int code) { app->app().injectKey(false, unsigned(code), charOf(code)); }
    static unsigned charOf(int code) {
        if (code >= 'A' && code <= 'Z') return unsigned(code - 'A' + 'a');
        return code == ' ' || code == '\r' ? unsigned(code) : 0;
    }
    /// A key pressed and let go between two frames.
    void tap(int code) {
        keyDown(code);
        keyUp(code);
    }
    void padButton(int pad, int button, bool down) {
        platform::JoystickEvent e(down ? platform::JoystickEvent::BUTTON_DOWN : platform::JoystickEvent::BUTTON_UP, pad,
                                  button);
        app->app().injectJoystick(e);
    }
    void padStick(int pad, double x, double y) {
        platform::JoystickEvent e(platform::JoystickEvent::AXIS_MOVE, pad);
        e.axis = {x, y};
        app->app().injectJoystick(e);
    }

    /// How often the sound of that id has been played.
    int played(const std::string& id) { return sounds.at(id)->plays; }

    /// The logical screen's pixel (x, y) as 0xRRGGBB (the window shows it doubled).
    uint32_t screenPixel(int x, int y) const { return app->window().getPixel32(2 * x, 2 * y) & 0xFFFFFF; }

    std::unique_ptr<platform::HeadlessApp> app;
    std::shared_ptr<FixtureLibrary> library;
    std::map<std::string, std::shared_ptr<CountingSound>> sounds;
};

}  // namespace gametest
