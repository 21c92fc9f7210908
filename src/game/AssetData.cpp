/*
 * Builds the catalogue of the game's assets by filling the static `path` and `type` tables of
 * AssetData from one fixed list of ids and kind words. Each id maps to itself as its path. Each
 * kind word is turned into an asset kind by a case-insensitive match. `initialize` does the
 * filling once and guards itself with `initialized`.
 */
#include "game/AssetData.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// One catalogue row: the asset id, which also serves as its path, and a lowercase kind word that
// kindOf converts.
struct Entry {
    const char* id;
    const char* kind;
};

// The font is listed twice, as the asset tool writes it.
constexpr Entry kEntries[] = {
    {"graphics/debug/console_debug.png", "image"},
    {"graphics/debug/console_hidden.png", "image"},
    {"graphics/debug/console_logo.png", "image"},
    {"graphics/debug/console_output.png", "image"},
    {"graphics/debug/console_pause.png", "image"},
    {"graphics/debug/console_play.png", "image"},
    {"graphics/debug/console_step.png", "image"},
    {"graphics/debug/console_visible.png", "image"},
    {"graphics/preloader/vornik.png", "image"},
    {"font/04B_03__.ttf", "font"},
    {"font/04B_03__.ttf.png", "image"},
    {"audio/amok.ogg", "music"},
    {"audio/fire.ogg", "sound"},
    {"audio/hitwall.ogg", "sound"},
    {"audio/push.ogg", "sound"},
    {"audio/score.ogg", "sound"},
    {"audio/select.ogg", "sound"},
    {"audio/splash.ogg", "sound"},
    {"font/04B_03__.ttf", "font"},
    {"graphics/Explosion.png", "image"},
    {"graphics/instructions.png", "image"},
    {"graphics/p0Orb.png", "image"},
    {"graphics/p0Wins.png", "image"},
    {"graphics/p1Orb.png", "image"},
    {"graphics/p1Wins.png", "image"},
    {"graphics/p2Orb.png", "image"},
    {"graphics/p2Wins.png", "image"},
    {"graphics/p3Orb.png", "image"},
    {"graphics/p3Wins.png", "image"},
    {"graphics/player0.png", "image"},
    {"graphics/player0Score.png", "image"},
    {"graphics/player1.png", "image"},
    {"graphics/player1Score.png", "image"},
    {"graphics/player2.png", "image"},
    {"graphics/player2Score.png", "image"},
    {"graphics/player3.png", "image"},
    {"graphics/player3Score.png", "image"},
    {"graphics/pressStart.png", "image"},
    {"graphics/rocket.png", "image"},
    {"graphics/smoke.png", "image"},
    {"graphics/Splash.png", "image"},
    {"graphics/stars.png", "image"},
    {"graphics/Tileset.png", "image"},
    {"graphics/titleAuthors.png", "image"},
    {"graphics/titleBg.png", "image"},
    {"graphics/titleJam.png", "image"},
    {"graphics/titleLogo.png", "image"},
    {"graphics/wall.png", "image"},
    {"levels/level1.tmx", "text"},
    {"levels/level2.tmx", "text"},
};

// The word is taken by value because it is uppercased in place, so "image" becomes "IMAGE" and
// then maps to AssetType::IMAGE.
std::optional<AssetType> kindOf(std::string word) {
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    // The eight kind names of the store, compared exactly after uppercasing.
    static const std::pair<const char*, AssetType> kinds[] = {
        {"BINARY", AssetType::BINARY},         {"FONT", AssetType::FONT},   {"IMAGE", AssetType::IMAGE},
        {"MOVIE_CLIP", AssetType::MOVIE_CLIP}, {"MUSIC", AssetType::MUSIC}, {"SOUND", AssetType::SOUND},
        {"TEMPLATE", AssetType::TEMPLATE},     {"TEXT", AssetType::TEXT}};
    for (const auto& [name, kind] : kinds)
        if (word == name) return kind;
    // A kind word outside the eight names gives no kind rather than an error, and `type` then
    // stores an empty optional for that id.
    return std::nullopt;
}

}  // namespace

void AssetData::initialize() {
    if (initialized) return;
    // The font row appears twice, and the second pass writes the same path and kind again, so
    // duplicates leave one entry.
    for (const Entry& e : kEntries) {
        path[e.id] = e.id;
        type[e.id] = kindOf(e.kind);
    }
    // The flag is set only after the whole list is written.
    initialized = true;
}

}  // namespace platform
