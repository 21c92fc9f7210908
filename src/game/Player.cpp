/*
 * Drives one player's figure frame by frame. update reads that player's keys and gamepad stick
 * into a walking velocity, turns and strafes, and fires when the fire control is let go. It then
 * moves the figure by walking plus a separate knock-back velocity, lets solids stop it, applies
 * friction and checks for a rocket that can hit it. fire asks the Arena for a rocket and, if it
 * gets one, sets the knock-back and two timers that update counts down. A rocket hit calls
 * playDead, whose counters render uses to hide the figure in alternate steps.
 */
#include "game/Player.h"

#include <algorithm>
#include <array>

#include "game/Arena.h"
#include "game/Friction.h"
#include "game/Rocket.h"
#include "game/XBOX_GAMEPAD.h"
#include "vornik/Sfx.h"
#include "vornik/VNK.h"
#include "vornik/utils/Input.h"
#include "vornik/utils/Key.h"

using vornik::VNK;
using vornik::utils::Input;
using vornik::utils::Key;

namespace {

// One player's five key codes, in the order the constructor copies them.
struct KeySet {
    int up, down, left, right, fire;
};

// Indexed by player number; a player outside 0 to 3 keeps key codes of 0.
constexpr std::array<KeySet, 4> kKeySets{{
    {Key::UP, Key::DOWN, Key::LEFT, Key::RIGHT, Key::SPACE},
    {Key::W, Key::S, Key::A, Key::D, Key::Q},
    {Key::T, Key::G, Key::F, Key::H, Key::Y},
    {Key::I, Key::K, Key::J, Key::L, Key::U},
}};

/// How far the stick must lean for a direction to count as held.
constexpr double kStickThreshold = 0.4;
/// Walking velocity kept when both axes are pushed.
constexpr double kDiagonalDamping = 0.85;
/// Rendered frames of one step of the stun flashing, and the steps (hidden, shown, hidden).
constexpr int kFlashFrames = 5;
constexpr int kFlashSteps = 4;

/// What stops a walking player.
const vornik::SolidType& solids() {
    // A function-local static, built on the first call and shared by every later moveBy.
    static const vornik::SolidType types{"solid", "boundary"};
    return types;
}

// Counts a positive timer down by the frame's elapsed seconds and stops at exactly 0, so tests
// such as `_fireAgainDelay == 0` can succeed; a value of 0 or below is returned unchanged. E.g.
// 0.1 with 0.25 s elapsed gives 0.
double countDown(double value) { return value > 0 ? std::max(value - VNK::elapsed, 0.0) : value; }

// Clamps to [-max, max]: limit(2.0, 1.5) gives 1.5 and limit(-2.0, 1.5) gives -1.5.
double limit(double v, double max) { return std::clamp(v, -max, max); }

}  // namespace

Player::Player(int num, double x, double y) : Entity(x, y), _player(num), _pad(&Input::joystick(num)) {
    set_type("player");
    width = 10;
    height = 10;
    originX = -3;
    originY = -3;
    // A number outside the table leaves all five keys at 0 but still reads the gamepad of that
    // number.
    if (num >= 0 && num < int(kKeySets.size())) {
        const KeySet& keys = kKeySets[num];
        _upKey = keys.up;
        _downKey = keys.down;
        _leftKey = keys.left;
        _rightKey = keys.right;
        _fireKey = keys.fire;
    }
    // The sheet is picked by player number; its frames are 16 by 16, while the hitbox is 10 by 10
    // at offset -3.
    _spriteMap =
        std::make_shared<vornik::graphics::Spritemap>("graphics/player" + std::to_string(num) + ".png", 16, 16);
    _spriteMap->add("walkFront", {0, 4, 0, 5}, 5, true);
    _spriteMap->add("walkBack", {2, 6, 2, 7}, 5, true);
    _spriteMap->add("walkLeft", {3, 8, 3, 9}, 5, true);
    _spriteMap->add("walkRight", {1, 10, 1, 11}, 5, true);
    _spriteMap->play("walkFront");
    // Shows the front while facing left: a shot before any direction input flies left.
    _facing.setTo(-1, 0);
    set_graphic(_spriteMap);
}

void Player::update() {
    // Both shot timers run down before the stun check, so they keep expiring while the player is
    // stunned.
    _haltTime = countDown(_haltTime);
    _fireAgainDelay = countDown(_fireAgainDelay);

    // While stunned, the rest of update is skipped: no input is read, so a fire release in these
    // frames goes unseen, and there is no movement, friction or rocket check.
    if (_haltMovementFrames > 0) {
        --_haltMovementFrames;
        return;
    }

    const double stickX = _pad->getAxis(XBOX_GAMEPAD::LEFT_ANALOGUE_X);
    const double stickY = _pad->getAxis(XBOX_GAMEPAD::LEFT_ANALOGUE_Y);
    // Up is negative y. With the 0.4 threshold, a stick at (0.3, -0.5) counts as up only.
    const bool stickUp = stickY <= -kStickThreshold;
    const bool stickDown = stickY >= kStickThreshold;
    const bool stickLeft = stickX <= -kStickThreshold;
    const bool stickRight = stickX >= kStickThreshold;

    bool vertical = false, horizontal = false;
    // Opposite directions held together cancel on that axis (+0.4 and -0.4), yet the axis still
    // counts as pushed.
    if (Input::check(_upKey) || stickUp) {
        _velocity.y -= VELOCITY;
        vertical = true;
    }
    if (Input::check(_downKey) || stickDown) {
        _velocity.y += VELOCITY;
        vertical = true;
    }
    if (Input::check(_leftKey) || stickLeft) {
        _velocity.x -= VELOCITY;
        horizontal = true;
    }
    if (Input::check(_rightKey) || stickRight) {
        _velocity.x += VELOCITY;
        horizontal = true;
    }

    // While strafing, neither the facing nor the animation changes, so the figure keeps aiming and
    // showing the way it faced when the fire control went down.
    auto turn = [this](double x, double y, const char* animation) {
        updateFacing(x, y);
        if (!_isStrafing) _spriteMap->play(animation);
    };
    // A key turns the figure only on the frame it goes down, while a leaning stick turns it every
    // frame. When several apply, up wins over down, down over left, and left over right.
    if (Input::pressed(_upKey) || stickUp) turn(0, -1, "walkBack");
    else if (Input::pressed(_downKey) || stickDown) turn(0, 1, "walkFront");
    else if (Input::pressed(_leftKey) || stickLeft) turn(-1, 0, "walkLeft");
    else if (Input::pressed(_rightKey) || stickRight) turn(1, 0, "walkRight");

    if (Input::pressed(_fireKey) || _pad->pressed(XBOX_GAMEPAD::A_BUTTON)) _isStrafing = true;
    // Strafing ends before fire() runs. fire() reads _facing, which stayed frozen during the
    // strafe, so the rocket flies the way the figure aimed. A release while the delay is still
    // running fires nothing.
    if (Input::released(_fireKey) || _pad->released(XBOX_GAMEPAD::A_BUTTON)) {
        _isStrafing = false;
        if (_fireAgainDelay == 0) fire();
    }

    // E.g. up and right from rest: (0.4, -0.4) becomes (0.34, -0.34).
    if (vertical && horizontal) {
        _velocity.x *= kDiagonalDamping;
        _velocity.y *= kDiagonalDamping;
    }
    _velocity.x = limit(_velocity.x, MAX_VELOCITY);
    _velocity.y = limit(_velocity.y, MAX_VELOCITY);
    // The halt after a shot zeroes only the walking velocity; the knock-back from fire() still
    // moves the figure.
    if (_haltTime > 0) _velocity.setTo(0, 0);

    // Knock-back and walking are summed for the move but stored apart, so each is clamped and
    // slowed by friction on its own.
    moveBy(_knockBackVel.x + _velocity.x, _knockBackVel.y + _velocity.y, solids());

    _velocity.x = applyFriction(_velocity.x, FRICTION);
    _velocity.y = applyFriction(_velocity.y, FRICTION);
    _knockBackVel.x = applyFriction(_knockBackVel.x, FRICTION);
    _knockBackVel.y = applyFriction(_knockBackVel.y, FRICTION);

    // Only a rocket whose hit delay has run out counts, so a fresh rocket at the shooter's
    // position does not stun the shooter.
    auto rocket = std::dynamic_pointer_cast<Rocket>(collide("rocket", x, y));
    if (rocket && rocket->get_canHit()) {
        // Without an arena, the player is still stunned and flashes.
        if (Arena* arena = Arena::of(*this)) arena->rocketCollide(*rocket);
        playDead();
        _velocity.setTo(0, 0);
        // Starts the stun: update returns early for the next 24 frames.
        _haltMovementFrames = STUN_FRAMES;
    }
}

// If the arena refuses the rocket, there is no sound, knock-back or delay. Example: facing (-1, 0)
// adds 1.0 to the knock-back's x, pushing the figure right, clamped at 1.5.
void Player::fire() {
    Arena* arena = Arena::of(*this);
    if (!arena || !arena->addRocket(*this)) return;
    vornik::Sfx("audio/fire.ogg").play(1, 0);
    _knockBackVel.x = limit(_knockBackVel.x - _facing.x * KNOCK_BACK_VELOCITY, MAX_VELOCITY);
    _knockBackVel.y = limit(_knockBackVel.y - _facing.y * KNOCK_BACK_VELOCITY, MAX_VELOCITY);
    _haltTime = HALT_TIME;
    _fireAgainDelay = FIRE_AGAIN_DELAY;
}

void Player::render() {
    // Trace after playDead: the first call resets the step timer to 5 and drops the count to 3
    // (odd, hidden). Five frames later it is 2 (shown), then 1 (hidden), then 0, after which the
    // figure is drawn every frame. That gives 5 hidden, 5 shown and 5 hidden frames.
    if (_flashesRemaining > 0) {
        if (--_timeBetweenFlashes <= 0) {
            _timeBetweenFlashes = kFlashFrames;
            --_flashesRemaining;
        }
        if (_flashesRemaining % 2 != 0) return;
    }
    Entity::render();
}

void Player::updateFacing(double x, double y) {
    if (!_isStrafing) _facing.setTo(x, y);
}

void Player::playDead() {
    // A timer of 0 makes the next render start the first step at once.
    _flashesRemaining = kFlashSteps;
    _timeBetweenFlashes = 0;
}

// Built once on the first call and shared by all players; it adds Player's members to Entity's
// table under these names.
const vornik::MemberTable& Player::members() const {
    using M = vornik::Members<Player>;
    static const vornik::MemberTable table = Entity::members().with({
        M::constant("_upKey", &Player::_upKey),
        M::constant("_downKey", &Player::_downKey),
        M::constant("_leftKey", &Player::_leftKey),
        M::constant("_rightKey", &Player::_rightKey),
        M::constant("_fireKey", &Player::_fireKey),
        M::constant("_player", &Player::_player),
        M::object("_pad", &Player::_pad),
        M::object("_spriteMap", &Player::_spriteMap),
        M::object("_velocity", &Player::_velocity),
        M::object("_knockBackVel", &Player::_knockBackVel),
        M::object("_facing", &Player::_facing),
        M::field("_isStrafing", &Player::_isStrafing),
        M::field("_haltTime", &Player::_haltTime),
        M::field("_fireAgainDelay", &Player::_fireAgainDelay),
        M::field("_haltMovementFrames", &Player::_haltMovementFrames),
        M::field("_flashesRemaining", &Player::_flashesRemaining),
        M::field("_timeBetweenFlashes", &Player::_timeBetweenFlashes),
        M::property("num", &Player::get_num),
        M::object("velocity", &Player::get_velocity),
        M::object("facing", &Player::get_facing),
        M::property("isStrafing", &Player::get_isStrafing),
    });
    return table;
}
