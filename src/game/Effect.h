#pragma once
// The arena's short-lived pictures (splash, launch smoke, score stars,
// explosion): each plays one animation once and leaves its scene when it
// ends. They collide with nothing. The arena recycles them, so restart()
// shows a used one again from its first frame.

#include <memory>
#include <string>
#include <vector>

#include "vornik/Entity.h"
#include "vornik/graphics/Spritemap.h"

class Effect : public vornik::Entity {
public:
    /// Shows the animation again from its first frame at (x, y).
    void restart(double x, double y);
    /// Leaves the scene (for recycling); the end of the animation calls it.
    virtual void removeMe();

    const vornik::MemberTable& members() const override;

protected:
    /// The animation `name` of `frames` at `rate` frames per second, over the
    /// sprite sheet `asset` cut into frames of frameWidth by frameHeight.
    Effect(double x, double y, const std::string& asset, int frameWidth, int frameHeight, std::string name,
           std::vector<int> frames, double rate);

    std::shared_ptr<vornik::graphics::Spritemap> _spriteMap;

private:
    std::string _animation;
};

/// Where an orb falls into water.
class Splash : public Effect {
public:
    static constexpr const char* CLASS_PATH = "Splash";
    Splash(double x = 0, double y = 0);
    std::string classPath() const override { return CLASS_PATH; }
};

/// Where a rocket is launched: the smoke turned to the launch direction.
class Smoke : public Effect {
public:
    static constexpr const char* CLASS_PATH = "Smoke";
    Smoke();
    /// dir: one of the four unit directions along an axis (copied).
    Smoke(double x, double y, const platform::Point& dir);
    /// restart() turned to dir.
    void restart(double x, double y, const platform::Point& dir);
    std::string classPath() const override { return CLASS_PATH; }
};

/// Stars on the goal of a player who scores.
class ScoreEffect : public Effect {
public:
    static constexpr const char* CLASS_PATH = "ScoreEffect";
    ScoreEffect(double x = 0, double y = 0);
    std::string classPath() const override { return CLASS_PATH; }
};

/// Where a rocket ends.
class Explosion : public Effect {
public:
    static constexpr const char* CLASS_PATH = "Explosion";
    Explosion(double x = 0, double y = 0);
    std::string classPath() const override { return CLASS_PATH; }
};
