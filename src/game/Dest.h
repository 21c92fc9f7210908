#pragma once
// A player's goal: a small invisible target in the middle of a tile. An orb
// that touches any goal scores (the orb tests that); the goal itself pulls
// its own orb in when it comes close without touching it, faster the closer
// it is.

#include <memory>
#include <string>

#include "vornik/Entity.h"

class Orb;

class Dest : public vornik::Entity {
public:
    static constexpr const char* CLASS_PATH = "Dest";

    /// Pull step, pixels per frame, at the inner edge of the pull zone.
    static constexpr double DRAW_VELOCITY = 2.0;
    /// The pull acts only between these centre distances (both exclusive), pixels.
    static constexpr double MIN_PULL_RADIUS = 4.0;
    static constexpr double MAX_PULL_RADIUS = 15.0;

    explicit Dest(double x = 0, double y = 0);

    void update() override;

    /// The orb this goal pulls; not owned (the arena owns it).
    std::weak_ptr<Orb> orb;

    std::string classPath() const override { return CLASS_PATH; }
    const vornik::MemberTable& members() const override;
};
