#pragma once
// A player's ball. Rockets push it, friction slows it, "solid" walls stop it
// (it rolls over the boundaries that hold the players back); water sends it
// back to its start, and touching any goal scores for its owner.

#include <memory>
#include <string>

#include "platform/geom.h"
#include "vornik/Entity.h"
#include "vornik/graphics/Spritemap.h"

class Orb : public vornik::Entity {
public:
    static constexpr const char* CLASS_PATH = "Orb";

    /// Speed added per axis by one rocket push, pixels per frame.
    static constexpr double VELOCITY = 2.0;
    /// Taken off the magnitude of each velocity component per frame.
    static constexpr double FRICTION = 0.1;

    explicit Orb(int num, double x = 0, double y = 0);

    void update() override;
    /// Blinks, as the orb does when it is put back at its start.
    virtual void flashIn();

    int get_playerNum() const { return _playerNum; }
    /// The velocity itself, pixels per frame.
    platform::Point& get_velocity() { return _velocity; }
    /// The sprite map, for its current animation.
    const vornik::graphics::Spritemap& spriteMap() const { return *_spriteMap; }

    std::string classPath() const override { return CLASS_PATH; }
    const vornik::MemberTable& members() const override;

private:
    int _playerNum;
    std::shared_ptr<vornik::graphics::Spritemap> _spriteMap;
    platform::Point _velocity;
};
