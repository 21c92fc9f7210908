#pragma once
// Button and axis numbers of an XBOX-style game controller, as the platform
// reports them (every game controller is numbered this way).

namespace vornik::utils {

struct XBOX_GAMEPAD {
    XBOX_GAMEPAD() = delete;

    static constexpr int A_BUTTON = 10;
    static constexpr int B_BUTTON = 11;
    static constexpr int X_BUTTON = 12;
    static constexpr int Y_BUTTON = 13;
    static constexpr int LB_BUTTON = 8;
    static constexpr int RB_BUTTON = 9;
    static constexpr int BACK_BUTTON = 5;
    static constexpr int START_BUTTON = 4;
    static constexpr int LEFT_ANALOGUE_BUTTON = 6;
    static constexpr int RIGHT_ANALOGUE_BUTTON = 7;
    static constexpr int XBOX_BUTTON = 14;
    static constexpr int DPAD_UP = 0;
    static constexpr int DPAD_DOWN = 1;
    static constexpr int DPAD_LEFT = 2;
    static constexpr int DPAD_RIGHT = 3;

    // Axes.
    static constexpr int LEFT_ANALOGUE_X = 0;
    static constexpr int LEFT_ANALOGUE_Y = 1;
    static constexpr int RIGHT_ANALOGUE_X = 2;
    static constexpr int RIGHT_ANALOGUE_Y = 3;
    static constexpr int LEFT_TRIGGER = 4;
    static constexpr int RIGHT_TRIGGER = 5;
};

}  // namespace vornik::utils
