/*
 * Builds each effect from one sprite sheet with a single non-looping animation whose end callback
 * hands the entity back to its scene for recycling; restart moves a reused effect and replays that
 * animation from its first frame. The subclasses differ only in sheet, frame size, frame list and
 * rate, and Smoke also turns its sprite toward a direction.
 */
#include "game/Effect.h"

#include <utility>

#include "game/Turn.h"
#include "vornik/Scene.h"

Effect::Effect(double x, double y, const std::string& asset, int frameWidth, int frameHeight, std::string name,
               std::vector<int> frames, double rate)
    : Entity(x, y), _animation(std::move(name)) {
    // The sprite map belongs to this entity and runs only in its update: `this` outlives the callback.
    _spriteMap = std::make_shared<vornik::graphics::Spritemap>(asset, frameWidth, frameHeight, [this] { removeMe(); });
    _spriteMap->add(_animation, frames, rate, false);
    _spriteMap->play(_animation);
    set_graphic(_spriteMap);
}

void Effect::restart(double x, double y) {
    this->x = x;
    this->y = y;
    _spriteMap->play(_animation, true);
}

void Effect::removeMe() {
    // Nothing happens outside a scene; shared_from_this needs the effect to be held by a
    // shared_ptr.
    if (vornik::Scene* scene = get_scene()) scene->recycle(shared_from_this());
}

Splash::Splash(double x, double y) : Effect(x, y, "graphics/Splash.png", 16, 16, "splash", {0, 1, 2, 3}, 6) {}

// Smoke starts unplaced at the origin so that restart can position and turn a reused one.
Smoke::Smoke() : Effect(0, 0, "graphics/smoke.png", 16, 16, "smoke", {0, 1, 2, 3, 4, 5}, 10) {}

Smoke::Smoke(double x, double y, const platform::Point& dir) : Smoke() { restart(x, y, dir); }

void Smoke::restart(double x, double y, const platform::Point& dir) {
    Effect::restart(x, y);
    // Launched upwards the smoke lies 24 pixels down, 8 below its cell, as the game has always drawn it.
    turnTo(*_spriteMap, dir, 24);
}

ScoreEffect::ScoreEffect(double x, double y)
    : Effect(x, y, "graphics/stars.png", 32, 32, "boom", {0, 1, 2, 3, 4, 5, 6, 7}, 10) {}

Explosion::Explosion(double x, double y)
    : Effect(x, y, "graphics/Explosion.png", 24, 24, "boom", {0, 1, 2, 3, 4, 5}, 10) {}

const vornik::MemberTable& Effect::members() const {
    using M = vornik::Members<Effect>;
    static const vornik::MemberTable table = Entity::members().with({
        M::object("_spriteMap", &Effect::_spriteMap),
    });
    return table;
}
