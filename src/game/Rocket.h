#pragma once
// A player's shot: flies straight along one axis at 3 pixels per frame until
// the arena ends it (a wall, another rocket, a player or an orb). The arena
// wraps it around the screen edges. It cannot hit a player during its first
// 0.2 seconds.
//
// The arena recycles rockets: launch() readies a used one like a new one.

#include <memory>
#include <string>

#include "platform/geom.h"
#include "vornik/Entity.h"
#include "vornik/graphics/Spritemap.h"

class Rocket : public vornik::Entity {
public:
    static constexpr const char* CLASS_PATH = "Rocket";

    /// Speed in pixels per frame.
    static constexpr double VELOCITY = 3.0;
    /// Seconds after launch during which the rocket cannot hit a player.
    static constexpr double HIT_DELAY = 0.2;

    /// A rocket not launched yet: (0, 0), flying right.
    Rocket();
    /// Launched by player `playerNum` at (x, y) in direction `dir` (a unit
    /// direction along one axis; (0, 0) counts as right). The direction is copied.
    Rocket(int playerNum, double x, double y, const platform::Point& dir);

    /// Places the rocket and points it, with a fresh hit delay and animation.
    void launch(int playerNum, double x, double y, const platform::Point& dir);

    void update() override;

    /// The direction: the signs of the velocity's components.
    platform::Point get_dir() const;
    /// Whether the hit delay has run out, so the rocket can hit a player.
    bool get_canHit() const { return _hitDelay == 0; }
    int get_playerNum() const { return _playerNum; }

    std::string classPath() const override { return CLASS_PATH; }
    const vornik::MemberTable& members() const override;

private:
    platform::Point _velocity;
    int _playerNum = 0;
    std::shared_ptr<vornik::graphics::Spritemap> _spriteMap;
    double _hitDelay = 0;
};
