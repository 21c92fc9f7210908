#pragma once
// The program's start-up: creates the game's window through the platform
// and, once it exists, prepares the stage and the working directory (the
// executable's folder, where the asset manifest and files lie) and builds
// the game.

#include <functional>

#include "platform/Application.h"

class ApplicationMain {
public:
    ApplicationMain() = delete;

    /// The platform's window maker: opens the window, calls the start
    /// function once inside it and runs the loop; returns the exit status.
    using Create = std::function<int(const platform::WindowConfig&, const std::function<void()>&)>;

    /// The game's window: 704 by 704 at 60 frames per second, background
    /// 0x333333, hardware rendering with vertical sync and shaders allowed,
    /// fixed size, titled "zelvane".
    static platform::WindowConfig windowConfig();
    /// Creates the window and runs the game in it; returns when it closes.
    static int main(const Create& create);
    /// The start function: stage top-left without scaling, the working
    /// directory (a failure to change it is ignored), the asset library, Main::main.
    static void start();
};
