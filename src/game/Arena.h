#pragma once
// The arena's rules as its entities meet them: players, rockets and orbs
// report what happens to them, and the arena decides the consequences. The
// arena scene implements it; an entity finds it as the scene it is in.

#include "vornik/Entity.h"
#include "vornik/Scene.h"

class Orb;
class Player;
class Rocket;

class Arena {
public:
    /// A player lets go of fire; true when a rocket was launched for it.
    virtual bool addRocket(Player& player) = 0;
    /// A rocket hit a wall, a player or an orb.
    virtual void rocketCollide(Rocket& rocket) = 0;
    /// Two rockets met.
    virtual void twoRocketsCollide(Rocket& rocket, Rocket& other) = 0;
    /// An orb fell into water.
    virtual void ballInWater(Orb& orb) = 0;
    /// Player num's orb touched a goal.
    virtual void playerScores(int num) = 0;

    /// The arena an entity plays in: its scene when that is an arena, else null.
    static Arena* of(const vornik::Entity& entity) { return dynamic_cast<Arena*>(entity.get_scene()); }

protected:
    Arena() = default;
    ~Arena() = default;
};
