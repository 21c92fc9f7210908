#pragma once
// The game's main class: a 704 by 704 engine at 60 frames per second with a
// variable time step, drawing in software, its screen doubled, so the game
// draws a 352 by 352 picture. Its start-up plays the music and shows the
// title screen.

#include <string>

#include "vornik/Engine.h"

class Main : public vornik::Engine {
public:
    static constexpr const char* CLASS_PATH = "Main";
    static constexpr int SCALE = 2;
    /// The logical screen size the game draws (352 by 352), reckoned by
    /// init(), which hands it to the title screen; scenes get it from there.
    static inline double SCALED_WIDTH = 0;
    static inline double SCALED_HEIGHT = 0;

    /// Builds the game (the engine keeps itself on the display list).
    static void main();

    Main();
    void init() override;
    std::string classPath() const override { return CLASS_PATH; }
};
