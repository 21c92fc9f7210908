/*
 * Each frame the goal moves its linked orb toward its centre while their centres lie between the
 * two pull radii and no orb overlaps the goal; members() exposes that link by name.
 */
#include "game/Dest.h"

#include <cmath>

#include "game/Orb.h"

Dest::Dest(double x, double y) : Entity(x, y) {
    originX = -6;
    originY = -6;
    width = 4;
    height = 4;
    set_type("dest");
}

void Dest::update() {
    auto pulled = orb.lock();
    if (!pulled) return;
    // An orb on the goal is scoring: nothing is pulled meanwhile.
    if (collide("orb", x, y)) return;

    const double dx = get_centerX() - pulled->get_centerX();
    const double dy = get_centerY() - pulled->get_centerY();
    const double d = std::sqrt(dx * dx + dy * dy);
    if (!(d < MAX_PULL_RADIUS && d > MIN_PULL_RADIUS)) return;

    // Linear falloff: at d = 9.5, f = 0.5, so the orb moves 1 pixel along the line to the centre.
    const double f = 1 - (d - MIN_PULL_RADIUS) / (MAX_PULL_RADIUS - MIN_PULL_RADIUS);
    pulled->x += dx / d * DRAW_VELOCITY * f;
    pulled->y += dy / d * DRAW_VELOCITY * f;
}

const vornik::MemberTable& Dest::members() const {
    using M = vornik::Members<Dest>;
    static const vornik::MemberTable table = Entity::members().with({
        M::object("orb", &Dest::orb),
    });
    return table;
}
