/*
 * The constructor reads the level once and builds, player by player, the player, its goal, an orb
 * linked to that goal, a hidden win picture and a score counter, then the map entities and the
 * opening wipe whose end starts the first game. Rockets in flight are tracked twice, in one list
 * for edge wrapping and per player for the launch limit, and retire keeps both in step with the
 * scene. Scores change only in STATE_PLAY; reaching SCORE_COUNT switches to STATE_GAMEOVER until
 * update sees a restart press.
 */
#include "game/PlayScene.h"

#include <algorithm>
#include <string_view>

#include "game/Effect.h"
#include "game/TransitionEntity.h"
#include "vornik/Screen.h"
#include "vornik/Sfx.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Image.h"
#include "vornik/tmx/TmxMap.h"
#include "vornik/utils/Input.h"
#include "vornik/utils/Key.h"
#include "vornik/utils/ParseInt.h"
#include "vornik/utils/XBOX_GAMEPAD.h"

using vornik::VNK;
using vornik::graphics::Image;
using vornik::graphics::Spritemap;
using vornik::tmx::TmxEntity;
using vornik::tmx::TmxMap;

namespace {

constexpr int kFloorLayer = 5;
constexpr int kWallLayer = 3;
constexpr int kSmokeLayer = -1;
constexpr int kPlayerLayer = -2;
constexpr int kRocketLayer = -4;
constexpr int kOverlayLayer = -99;

/// Start (button 4) starts a game; the game's own gamepad layout fires on its A.
constexpr int kStartButton = vornik::utils::XBOX_GAMEPAD::START_BUTTON;
// One digit frame of a score counter sheet; also sets how far the right and bottom counters sit
// from the edges.
constexpr int kCounterWidth = 15;
constexpr int kCounterHeight = 23;
/// Half the size of the score stars.
constexpr double kStarsHalf = 16;

const char* const kTileSet = "graphics/Tileset.png";

template <class T>
void eraseOne(std::vector<std::shared_ptr<T>>& list, const T& item) {
    // First element holding this very object, compared by address; nothing happens when it is
    // absent.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &item; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

PlayScene::PlayScene(ScreenSize screen) {
    const std::shared_ptr<TmxMap> map = TmxMap::loadFromFile("levels/level1.tmx");

    // All per-player vectors are filled in the same pass, so index i in each refers to player i.
    for (int i = 0; i < PLAYERS; ++i) {
        const std::string p = "p" + std::to_string(i);

        const platform::Point start = getTilePropertyPoint(map->properties, p);
        auto player = std::make_shared<Player>(i, start.x, start.y);
        player->set_layer(kPlayerLayer);
        add(player);
        _players.push_back(player);

        _playerRockets.emplace_back();

        const platform::Point goal = getTilePropertyPoint(map->properties, p + "Dest");
        auto dest = std::make_shared<Dest>(goal.x, goal.y);
        _playerDests.push_back(dest);
        add(dest);

        const platform::Point orbStart = getTilePropertyPoint(map->properties, p + "Orb");
        _orbStart.push_back(orbStart);
        auto orb = std::make_shared<Orb>(i, orbStart.x, orbStart.y);
        _orbs.push_back(orb);
        add(orb);
        // A weak link: the goal pulls only this orb.
        dest->orb = orb;

        auto picture = std::make_shared<Image>("graphics/" + p + "Wins.png");
        auto win = std::make_shared<vornik::Entity>(0, 0, picture);
        win->visible = false;
        win->set_layer(kOverlayLayer);
        _winScreens.push_back(win);
        add(win);
        // Centred: a 200-pixel-wide picture on a 352-pixel screen sits at x = 76.
        win->x = (screen.width - picture->get_width()) * 0.5;
        win->y = (screen.height - picture->get_height()) * 0.5;

        _scores.push_back(0);
    }

    for (int i = 0; i < PLAYERS; ++i) {
        auto counter = std::make_shared<Spritemap>("graphics/player" + std::to_string(i) + "Score.png", kCounterWidth,
                                                   kCounterHeight);
        // Names "0" to "3", each showing the frame of the same number, so
        // play(std::to_string(score)) displays a score.
        for (int frame = 0; frame <= SCORE_COUNT; ++frame) counter->add(std::to_string(frame), {frame}, 0, false);
        counter->play("0");
        _playerScores.push_back(counter);
    }
    // On a 352 by 352 screen the counters sit at x 0 or 337 and y 0 or 329.
    const double right = screen.width - kCounterWidth;
    const double bottom = screen.height - kCounterHeight;
    addGraphic(_playerScores[0], kOverlayLayer, 0, 0);
    addGraphic(_playerScores[1], kOverlayLayer, right, 0);
    addGraphic(_playerScores[2], kOverlayLayer, 0, bottom);
    addGraphic(_playerScores[3], kOverlayLayer, right, bottom);

    VNK::screen->set_color(0x4040FF);

    _level = std::make_shared<TmxEntity>(map);
    // The floor entity also carries the "solid" grid that Orb::update moves against.
    _level->loadGraphic(kTileSet, {"Floor"});
    _level->loadMask("WallSolids", "solid");
    _level->set_layer(kFloorLayer);
    add(_level);

    // A second entity over the same map for the "boundary" grid, a separate collision type that
    // orbs do not move against, and for the wall picture.
    _hackLevel = std::make_shared<TmxEntity>(map);
    _hackLevel->loadMask("BoundarySolids", "boundary");
    _hackLevel->loadGraphic(kTileSet, {"Walls"});
    _hackLevel->set_layer(kWallLayer);
    add(_hackLevel);

    // Water is only a mask, of the type "water" that Orb::update tests.
    auto water = std::make_shared<TmxEntity>(map);
    water->loadMask("WaterObstacle", "water");
    add(water);

    // The wipe runs only while this scene updates it: `this` outlives the call.
    add(std::make_shared<TransitionEntity>(screen, 8, 8, false, 1.0, [this] { startGame(); }));
}

platform::Point PlayScene::getTilePropertyPoint(const vornik::tmx::TmxPropertySet& properties,
                                                const std::string& name) {
    platform::Point point(0, 0);
    const std::optional<std::string> value = properties.resolve(name);
    if (!value || value->empty()) return point;
    const std::string_view text = *value;
    const size_t comma = text.rfind(',');
    if (comma == std::string_view::npos) return point;
    // Example: "3,5" gives (48, 80) at 16 pixels per tile.
    point.x = double(vornik::utils::parseInt(text.substr(0, comma))) * TILE_DIM;
    point.y = double(vornik::utils::parseInt(text.substr(comma + 1))) * TILE_DIM;
    return point;
}

// ------------------------------------------------------------------- rules

void PlayScene::update() {
    // Entities update first, so the wrap sees this frame's positions.
    Scene::update();

    const double w = VNK::screen->get_width();
    const double h = VNK::screen->get_height();
    // Example with a screen w wide and a 16-wide rocket: x = w + 18 becomes 2, and x = -17 becomes
    // w - 1.
    for (const auto& rocket : _rockets) {
        const double rw = rocket->width, rh = rocket->height;
        // One edge per frame: a rocket that left across a corner comes back in two.
        if (rocket->x >= w + rw) rocket->x -= w + rw;
        else if (rocket->x < -rw) rocket->x += w + rw;
        else if (rocket->y <= -rh) rocket->y += h + rh;
        else if (rocket->y >= h + rh) rocket->y -= h + rh;
    }

    // Only after a win: while a game runs, Start and Enter change nothing here.
    if (_state == STATE_GAMEOVER && restartPressed()) {
        for (const auto& win : _winScreens) win->visible = false;
        setStatePlay();
    }
}

bool PlayScene::restartPressed() {
    using vornik::utils::Input;
    for (int pad = 0; pad < PLAYERS; ++pad)
        if (Input::joystick(pad).pressed(kStartButton)) return true;
    return Input::pressed(vornik::utils::Key::ENTER);
}

void PlayScene::startGame() { setStatePlay(); }

void PlayScene::setStatePlay() {
    _state = STATE_PLAY;
    // Each orb goes back to its owner's start before the scores are zeroed.
    for (int i = 0; i < int(_orbs.size()); ++i) respawnOrb(i);
    std::fill(_scores.begin(), _scores.end(), 0);
    for (const auto& counter : _playerScores) counter->play("0");
}

bool PlayScene::addRocket(Player& player) {
    const int num = player.get_num();
    if (num < 0 || num >= int(_playerRockets.size())) return false;
    auto& own = _playerRockets[num];
    // The fourth launch is refused while three are in flight; retire frees a slot.
    if (int(own.size()) >= ACTIVE_BULLETS_PER_PLAYER) return false;

    const platform::Point& facing = player.get_facing();
    auto rocket = create<Rocket>(false);
    rocket->launch(num, player.x, player.y, facing);
    rocket->set_layer(kRocketLayer);
    add(rocket);
    _rockets.push_back(rocket);
    own.push_back(rocket);

    // The smoke one tile ahead of the player.
    auto smoke = create<Smoke>(false);
    // Example: facing (1, 0) from x 100 puts the smoke at x 116.
    smoke->restart(player.x + facing.x * TILE_DIM, player.y + facing.y * TILE_DIM, facing);
    smoke->set_layer(kSmokeLayer);
    add(smoke);
    return true;
}

void PlayScene::retire(Rocket& rocket) {
    recycle(rocket.shared_from_this());
    eraseOne(_rockets, rocket);
    const int num = rocket.get_playerNum();
    // The owner number stored in the rocket picks its per-player list; an out-of-range owner
    // leaves those lists alone.
    if (num >= 0 && num < int(_playerRockets.size())) eraseOne(_playerRockets[num], rocket);
}

void PlayScene::explode(double x, double y) { create<Explosion>()->restart(x, y); }

void PlayScene::rocketCollide(Rocket& rocket) {
    retire(rocket);
    vornik::Sfx("audio/hitwall.ogg").play();
    explode(rocket.x, rocket.y);
}

void PlayScene::twoRocketsCollide(Rocket& rocket, Rocket& other) {
    retire(rocket);
    retire(other);
    vornik::Sfx("audio/hitwall.ogg").play();
    // Example: rockets at (100, 40) and (120, 40) explode at (110, 40).
    explode((rocket.x + other.x) * 0.5, (rocket.y + other.y) * 0.5);
}

void PlayScene::ballInWater(Orb& orb) {
    const platform::Point& v = orb.get_velocity();
    // The splash lies one orb size ahead on each axis by the velocity's sign: an orb at (50, 60)
    // moving down and right splashes at (62, 72).
    create<Splash>()->restart(orb.x + VNK::sign(v.x) * orb.width, orb.y + VNK::sign(v.y) * orb.height);
    // Respawn comes last, because it moves the orb and zeroes the velocity this splash position is
    // read from.
    respawnOrb(orb.get_playerNum());
}

void PlayScene::respawnOrb(int i) {
    // An index or owner without an orb or a start is ignored.
    if (i < 0 || i >= int(_orbs.size())) return;
    Orb& orb = *_orbs[i];
    const int owner = orb.get_playerNum();
    if (owner < 0 || owner >= int(_orbStart.size())) return;
    orb.x = _orbStart[owner].x;
    orb.y = _orbStart[owner].y;
    orb.get_velocity().setTo(0, 0);
    orb.flashIn();
}

void PlayScene::playerScores(int num) {
    if (_state != STATE_PLAY) return;
    if (num < 0 || num >= int(_scores.size())) return;
    const int score = ++_scores[num];
    _playerScores[num]->play(std::to_string(score));
    vornik::Sfx("audio/score.ogg").play();
    const Dest& goal = *_playerDests[num];
    // The stars are 32 by 32: a goal centred on (200, 100) gets stars from (184, 84).
    create<ScoreEffect>()->restart(goal.get_centerX() - kStarsHalf, goal.get_centerY() - kStarsHalf);
    respawnOrb(num);
    // Scoring stops in STATE_GAMEOVER, so the score reaches SCORE_COUNT once and never passes it.
    if (score == SCORE_COUNT) {
        _state = STATE_GAMEOVER;
        _winScreens[num]->visible = true;
    }
}

const vornik::MemberTable& PlayScene::members() const {
    using M = vornik::Members<PlayScene>;
    // The two listingOnly names are listed with no field bound to them.
    static const vornik::MemberTable table = Scene::members().with({
        M::object("_level", &PlayScene::_level),
        M::object("_hackLevel", &PlayScene::_hackLevel),
        M::object("_rockets", &PlayScene::_rockets),
        M::object("_playerRockets", &PlayScene::_playerRockets),
        M::object("_orbStart", &PlayScene::_orbStart),
        M::object("_playerDests", &PlayScene::_playerDests),
        M::object("_orbs", &PlayScene::_orbs),
        M::object("_players", &PlayScene::_players),
        M::object("_scores", &PlayScene::_scores),
        M::constant("_state", &PlayScene::_state),
        M::object("_winScreens", &PlayScene::_winScreens),
        M::listingOnly("_pressStartEntity"),
        M::listingOnly("_framesTillRecast"),
        M::object("_playerScores", &PlayScene::_playerScores),
    });
    return table;
}
