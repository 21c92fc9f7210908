#pragma once
// The console demo: a small world of entities, each with another kind of
// collision mask (grid, sloped grid, circle, polygon, pixel mask, mask list,
// plain hit box), a ball that bounces off all of them, and the debug
// console enabled over it. Press ~ (the key left of 1) to pause and look.

#include <memory>
#include <string>
#include <vector>

#include "vornik/Engine.h"
#include "vornik/Entity.h"
#include "vornik/Scene.h"

namespace demo {

/// A ball with a circle mask that bounces off everything typed "solid" and
/// logs its bounces to the console.
class Ball : public vornik::Entity {
public:
    static constexpr const char* CLASS_PATH = "demo.Ball";

    Ball(double x, double y, double vx, double vy);
    void update() override;
    bool moveCollideX(vornik::Entity& e) override;
    bool moveCollideY(vornik::Entity& e) override;

    double vx, vy;
    int bounces = 0;

    std::string classPath() const override { return CLASS_PATH; }
    const vornik::MemberTable& members() const override;

private:
    void bounced(const vornik::Entity& e);
};

/// The world: walls around the edge (a grid), a ramp (a sloped grid), a
/// polygon, a ring (a pixel mask), a group of boxes and a circle (a mask
/// list), a plain box, two balls and a caption.
class DemoScene : public vornik::Scene {
public:
    DemoScene();
};

/// The demo's engine: 704 × 704 in software, the scene current, the console
/// enabled with the trace output captured and the balls' members watched.
/// Scale the screen by 2 after creating it.
class DemoGame : public vornik::Engine {
public:
    DemoGame();
    void init() override;
};

}  // namespace demo
