#pragma once
// The size of the logical screen the game's scenes draw on, in pixels: the
// window's size over the screen's scale (352 by 352). The game reckons it
// once at start-up and hands it to each scene it makes.

struct ScreenSize {
    double width = 0;
    double height = 0;
};
