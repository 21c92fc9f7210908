#pragma once
// The figure one player steers: five keys of its own key set or the gamepad
// of its number (both at once). It walks with acceleration and friction,
// stops at "solid" and "boundary" entities, faces the last direction chosen,
// strafes while the fire control is held and fires a rocket when it is let
// go; a shot pushes it back and holds its walking for a moment. A rocket
// that hits it stuns it for 24 frames while it flashes.
//
// Speeds are pixels per update; the shot delays count seconds of
// VNK::elapsed, the stun update frames and the flashing rendered frames.

#include <memory>
#include <string>

#include "platform/geom.h"
#include "vornik/Entity.h"
#include "vornik/graphics/Spritemap.h"
#include "vornik/utils/Joystick.h"

class Player : public vornik::Entity {
public:
    static constexpr const char* CLASS_PATH = "Player";

    /// Added to the walking velocity per frame and axis while a direction is held.
    static constexpr double VELOCITY = 0.4;
    /// Per-axis limit of the walking velocity and of the knock-back.
    static constexpr double MAX_VELOCITY = 1.5;
    /// Knock-back added against the facing direction per shot.
    static constexpr double KNOCK_BACK_VELOCITY = 1.0;
    /// Taken off the magnitude of each velocity component per frame.
    static constexpr double FRICTION = 0.25;

    /// Update frames a rocket hit stuns the player.
    static constexpr int STUN_FRAMES = 24;
    /// Seconds the walking is held after a shot, and before the next shot.
    static constexpr double HALT_TIME = 0.4;
    static constexpr double FIRE_AGAIN_DELAY = 0.5;

    /// Player `num` (0 to 3 have key sets; any number reads the gamepad of that number).
    explicit Player(int num, double x = 0, double y = 0);

    void update() override;
    /// Draws the figure unless the stun flashing hides it in this frame.
    void render() override;

    /// Turns to (x, y) unless the player is strafing.
    virtual void updateFacing(double x, double y);
    /// Starts the stun flashing.
    virtual void playDead();

    int get_num() const { return _player; }
    /// The walking velocity itself, pixels per frame.
    platform::Point& get_velocity() { return _velocity; }
    /// The facing direction itself: (0, -1), (0, 1), (-1, 0) or (1, 0).
    platform::Point& get_facing() { return _facing; }
    bool get_isStrafing() const { return _isStrafing; }

    std::string classPath() const override { return CLASS_PATH; }
    const vornik::MemberTable& members() const override;

private:
    /// Fires when the arena agrees: sound, knock-back and the delays.
    void fire();

    int _upKey = 0;
    int _downKey = 0;
    int _leftKey = 0;
    int _rightKey = 0;
    int _fireKey = 0;
    int _player;
    vornik::utils::Joystick* _pad;
    std::shared_ptr<vornik::graphics::Spritemap> _spriteMap;
    platform::Point _velocity;
    platform::Point _knockBackVel;
    platform::Point _facing;
    bool _isStrafing = false;
    double _haltTime = 0;
    double _fireAgainDelay = 0;
    int _haltMovementFrames = 0;
    int _flashesRemaining = 0;
    int _timeBetweenFlashes = 0;
};
