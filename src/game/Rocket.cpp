/*
 * Moves a rocket in a straight line each update and reports its hits to the Arena, which decides
 * what a hit does. launch sets the position, owner, animation, direction and velocity and restarts
 * the hit delay, so one object can serve shot after shot. update counts that delay down, moves by
 * the velocity and then checks for solids and other rockets.
 */
#include "game/Rocket.h"

#include <algorithm>

#include "game/Arena.h"
#include "game/Turn.h"
#include "vornik/VNK.h"

using vornik::VNK;

Rocket::Rocket() {
    _spriteMap = std::make_shared<vornik::graphics::Spritemap>("graphics/rocket.png", 16, 16);
    _spriteMap->add("bounce", {0, 1}, 6, true);
    set_graphic(_spriteMap);
    set_type("rocket");
    originX = -4;
    originY = -4;
    width = 8;
    height = 8;
    // Puts a default-made rocket into a valid flying state; the other constructor then launches it
    // again with its real values.
    launch(0, 0, 0, platform::Point(1, 0));
}

Rocket::Rocket(int playerNum, double x, double y, const platform::Point& dir) : Rocket() {
    launch(playerNum, x, y, dir);
}

void Rocket::launch(int playerNum, double x, double y, const platform::Point& dir) {
    this->x = x;
    this->y = y;
    _playerNum = playerNum;
    _spriteMap->play("bounce", true);

    platform::Point d = dir;
    // A zero direction would give zero velocity and no sign for get_dir, so it becomes right.
    if (d.x == 0 && d.y == 0) d.x = 1;
    turnTo(*_spriteMap, d);

    // E.g. dir (0, -1) gives a velocity of (0, -3).
    _velocity.setTo(d.x * VELOCITY, d.y * VELOCITY);
    _hitDelay = HIT_DELAY;
}

platform::Point Rocket::get_dir() const { return platform::Point(VNK::sign(_velocity.x), VNK::sign(_velocity.y)); }

void Rocket::update() {
    // Stops at exactly 0 so that get_canHit, which tests equality, turns true.
    if (_hitDelay > 0) _hitDelay = std::max(_hitDelay - VNK::elapsed, 0.0);
    x += _velocity.x;
    y += _velocity.y;
    Arena* arena = Arena::of(*this);
    if (!arena) return;
    // Both checks run in the same update, so the arena can get a wall hit and a rocket hit from
    // the same frame.
    if (collide("solid", x, y)) arena->rocketCollide(*this);
    if (auto other = std::dynamic_pointer_cast<Rocket>(collide("rocket", x, y)))
        arena->twoRocketsCollide(*this, *other);
}

const vornik::MemberTable& Rocket::members() const {
    using M = vornik::Members<Rocket>;
    static const vornik::MemberTable table = Entity::members().with({
        M::object("_velocity", &Rocket::_velocity),
        M::constant("_playerNum", &Rocket::_playerNum),
        M::object("_spriteMap", &Rocket::_spriteMap),
        M::field("_hitDelay", &Rocket::_hitDelay),
        M::object("dir", &Rocket::get_dir),
        M::property("canHit", &Rocket::get_canHit),
        M::property("playerNum", &Rocket::get_playerNum),
    });
    return table;
}
