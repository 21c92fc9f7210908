#pragma once
// The game's own gamepad numbers: the fire button and the stick axes the
// players read. Not the engine's layout of the same name
// (vornik::utils::XBOX_GAMEPAD): here START_BUTTON is the fire button, and
// nothing starts a game with it.

#include <memory>

#include "vornik/Reflect.h"

class XBOX_GAMEPAD {
public:
    XBOX_GAMEPAD() = delete;

    static constexpr int A_BUTTON = 10;
    static constexpr int START_BUTTON = 10;
    static constexpr int LEFT_ANALOGUE_X = 0;
    /// Negative is up.
    static constexpr int LEFT_ANALOGUE_Y = 1;

    /// The constants read by name (class name "XBOX_GAMEPAD").
    static const std::shared_ptr<vornik::Reflectable>& members();
};
