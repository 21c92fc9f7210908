#pragma once
// The window the engine's tests and benchmarks open: by default the size
// and colour of the game's window (704 by 704 on 0x333333), which a screen
// scaled by 2 fills with 352 by 352 game pixels.

#include "platform/Application.h"

namespace testsupport {

inline platform::WindowConfig window(int width = 704, int height = 704) {
    platform::WindowConfig config;
    config.width = width;
    config.height = height;
    config.background = 0x333333;
    return config;
}

}  // namespace testsupport
