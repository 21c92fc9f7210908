#pragma once
// The wipe between the game's scenes: a grid of black rectangles, one per
// cell of the screen, each growing from nothing at its cell's centre to the
// whole cell (covering the screen) or shrinking back to nothing (uncovering
// it) over a given time, after which it calls its completion function. It
// stays in its scene afterwards, drawing full or empty cells.

#include <functional>
#include <string>

#include "game/ScreenSize.h"
#include "vornik/Entity.h"

class TransitionEntity : public vornik::Entity {
public:
    static constexpr const char* CLASS_PATH = "TransitionEntity";

    using Complete = std::function<void()>;

    /// rows by cols cells over a screen of that size; in: grow (cover) or
    /// shrink (uncover); complete runs once, in the frame in which the wipe ends.
    TransitionEntity(ScreenSize screen, int rows, int cols, bool in, double duration, Complete complete);

    void render() override;

    /// The size of every rectangle as a fraction of its cell, 0 to 1.
    double get_scale() const { return _scale; }

    std::string classPath() const override { return CLASS_PATH; }
    const vornik::MemberTable& members() const override;

private:
    double _scale = 0;
    int _rows;
    int _cols;
    /// Cell size in pixels.
    double _width;
    double _height;
};
