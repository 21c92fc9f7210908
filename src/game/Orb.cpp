/*
 * Each frame the orb moves by its velocity against "solid" walls, then checks water, friction,
 * rockets and goals in that order, reporting each event to its arena when it has one. Water
 * returns early after the arena's call, so an orb that splashes neither slows, gets pushed nor
 * scores that frame.
 */
#include "game/Orb.h"

#include "game/Arena.h"
#include "game/Friction.h"
#include "game/Rocket.h"
#include "vornik/Sfx.h"

Orb::Orb(int num, double x, double y) : Entity(x, y), _playerNum(num) {
    // The sheet follows the player number: num 2 loads graphics/p2Orb.png.
    _spriteMap = std::make_shared<vornik::graphics::Spritemap>("graphics/p" + std::to_string(num) + "Orb.png", 16, 16);
    _spriteMap->add("still", {0}, 0, false);
    _spriteMap->add("flashIn", {0, 1, 0, 1, 0, 1, 0, 1, 0}, 12, false);
    _spriteMap->play("still");
    set_graphic(_spriteMap);
    set_type("orb");
    width = 12;
    height = 12;
    originX = -2;
    originY = -2;
}

void Orb::update() {
    moveBy(_velocity.x, _velocity.y, "solid");
    Arena* arena = Arena::of(*this);

    if (collide("water", x, y)) {
        vornik::Sfx("audio/splash.ogg").play(1, 0);
        if (arena) arena->ballInWater(*this);
        _velocity.setTo(0, 0);
        return;
    }

    _velocity.x = applyFriction(_velocity.x, FRICTION);
    _velocity.y = applyFriction(_velocity.y, FRICTION);

    // Friction comes before the push, so a push keeps its full size for the next move: vx 0.05
    // drops to 0, then a push right makes it 2.
    if (auto rocket = std::dynamic_pointer_cast<Rocket>(collide("rocket", x, y))) {
        vornik::Sfx("audio/push.ogg").play();
        if (arena) arena->rocketCollide(*rocket);
        const platform::Point dir = rocket->get_dir();
        _velocity.x += dir.x * VELOCITY;
        _velocity.y += dir.y * VELOCITY;
    }

    // Any goal counts, the owner's or another's.
    if (collide("dest", x, y) && arena) arena->playerScores(_playerNum);
}

void Orb::flashIn() {
    // From its first frame every time: the orb blinks after each return, not only the first.
    _spriteMap->play("flashIn", true);
}

const vornik::MemberTable& Orb::members() const {
    using M = vornik::Members<Orb>;
    static const vornik::MemberTable table = Entity::members().with({
        M::constant("_playerNum", &Orb::_playerNum),
        M::object("_spriteMap", &Orb::_spriteMap),
        M::object("_velocity", &Orb::_velocity),
        M::property("playerNum", &Orb::get_playerNum),
        M::object("velocity", &Orb::get_velocity),
    });
    return table;
}
