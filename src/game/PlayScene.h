#pragma once
// The arena: the scene in which the four players play, from the title
// screen's end until the program ends (a won game restarts inside it).
//
// It loads "levels/level1.tmx": the map's properties place each player
// (p0..p3), goal (p0Dest..) and orb (p0Orb..) in tile coordinates, its
// layers give the floor and wall pictures and the "solid", "boundary" and
// "water" collision grids. Its rules: rockets wrap around the screen edges,
// each player has at most three in flight, a rocket that hits something
// explodes, an orb in water goes back to its start, an orb on a goal scores
// for its owner, and the first to three points wins until Enter or Start
// restarts the game. Its entities reach these rules through Arena.
//
// Layers (lower numbers in front): floor 5, walls 3, water, goals, orbs,
// the opening wipe and effects 0, launch smoke -1, players -2, rockets -4,
// win pictures and score counters -99.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/Arena.h"
#include "game/Dest.h"
#include "game/Orb.h"
#include "game/Player.h"
#include "game/Rocket.h"
#include "game/ScreenSize.h"
#include "platform/geom.h"
#include "vornik/Scene.h"
#include "vornik/graphics/Spritemap.h"
#include "vornik/tmx/TmxEntity.h"
#include "vornik/tmx/TmxPropertySet.h"

class PlayScene : public vornik::Scene, public Arena {
public:
    static constexpr const char* CLASS_PATH = "PlayScene";

    /// Most rockets one player may have in flight.
    static constexpr int ACTIVE_BULLETS_PER_PLAYER = 3;
    static constexpr int STATE_PLAY = 0;
    static constexpr int STATE_GAMEOVER = 1;
    /// Pixels per tile of the map's coordinates.
    static constexpr int TILE_DIM = 16;
    /// Points that win a game.
    static constexpr int SCORE_COUNT = 3;
    static constexpr int PLAYERS = 4;

    /// Builds the whole arena over a screen of that size (the win pictures
    /// in its middle, the score counters in its corners); the level is read
    /// here. Throws when the level or a picture it needs is missing or broken.
    explicit PlayScene(ScreenSize screen);

    /// Wraps rockets around the screen edges; after a win, waits for the restart.
    void update() override;

    /// The end of the opening wipe: starts the game.
    virtual void startGame();
    /// Starts a game: orbs back at their starts, every score 0. Players and
    /// rockets in flight stay as they are.
    virtual void setStatePlay();

    /// A point of the map's properties in pixels: the property `name` read as
    /// "column,row" (the text before and after its last comma); (0, 0) when
    /// the property is missing, empty or has no comma.
    static platform::Point getTilePropertyPoint(const vornik::tmx::TmxPropertySet& properties, const std::string& name);

    /// A player lets go of fire: launches a rocket with its smoke unless the
    /// player already has its most in flight. True when a rocket was launched.
    bool addRocket(Player& player) override;
    /// A rocket hit a wall, a player or an orb: it goes, with a bang.
    void rocketCollide(Rocket& rocket) override;
    /// Two rockets met: both go, one explosion between them.
    void twoRocketsCollide(Rocket& rocket, Rocket& other) override;
    /// An orb fell into water: a splash ahead of it, and back to its start.
    void ballInWater(Orb& orb) override;
    /// Orb i back at its start, at rest, blinking.
    virtual void respawnOrb(int i);
    /// Player num's orb reached a goal (while a game runs): a point, stars on
    /// the player's goal, the orb back at its start; the third point wins.
    void playerScores(int num) override;

    // What the rules work on, by player number where there are four.
    int state() const { return _state; }
    const std::vector<int>& scores() const { return _scores; }
    const std::vector<std::shared_ptr<Player>>& players() const { return _players; }
    const std::vector<std::shared_ptr<Orb>>& orbs() const { return _orbs; }
    const std::vector<platform::Point>& orbStarts() const { return _orbStart; }
    const std::vector<std::shared_ptr<Dest>>& dests() const { return _playerDests; }
    /// Every rocket in flight, in firing order, and each player's.
    const std::vector<std::shared_ptr<Rocket>>& rockets() const { return _rockets; }
    const std::vector<std::shared_ptr<Rocket>>& playerRockets(int num) const { return _playerRockets.at(num); }
    const std::vector<vornik::EntityPtr>& winScreens() const { return _winScreens; }
    const std::vector<std::shared_ptr<vornik::graphics::Spritemap>>& scoreCounters() const { return _playerScores; }

    std::string classPath() const override { return CLASS_PATH; }
    const vornik::MemberTable& members() const override;

private:
    /// Takes the rocket out of the scene (for recycling) and out of the rocket lists.
    void retire(Rocket& rocket);
    /// Adds an explosion at (x, y).
    void explode(double x, double y);
    /// Whether Enter went down or Start on one of the pads 0 to 3.
    static bool restartPressed();

    std::shared_ptr<vornik::tmx::TmxEntity> _level;
    std::shared_ptr<vornik::tmx::TmxEntity> _hackLevel;
    std::vector<std::shared_ptr<Rocket>> _rockets;
    std::vector<std::vector<std::shared_ptr<Rocket>>> _playerRockets;
    std::vector<platform::Point> _orbStart;
    std::vector<std::shared_ptr<Dest>> _playerDests;
    std::vector<std::shared_ptr<Orb>> _orbs;
    std::vector<std::shared_ptr<Player>> _players;
    std::vector<int> _scores;
    int _state = STATE_PLAY;
    std::vector<vornik::EntityPtr> _winScreens;
    std::vector<std::shared_ptr<vornik::graphics::Spritemap>> _playerScores;
};
