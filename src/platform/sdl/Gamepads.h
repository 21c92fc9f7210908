#pragma once
// Gamepads and joysticks as the engine sees them: every device gets a stable
// slot (the lowest free one, kept until it is unplugged), game controllers
// are numbered in the engine's XBOX_GAMEPAD layout, plain joysticks keep
// their own button and axis numbers. Pure bookkeeping, fed with SDL's ids
// and values, so that it can be tested without devices.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Event.h"

namespace platform::sdl {

/// The XBOX_GAMEPAD button number of an SDL game-controller button
/// (SDL_GameControllerButton); buttons beyond the layout follow it from 15.
/// -1 for an invalid button.
int xboxButton(int controllerButton);

class GamepadRouter {
public:
    using Sink = std::function<void(JoystickEvent&)>;
    explicit GamepadRouter(Sink sink) : sink_(std::move(sink)) {}

    /// A device was plugged in (instance: SDL's joystick instance id).
    /// Returns its slot; a device already known keeps its slot.
    int add(int32_t instance, bool controller, int axes);
    /// A device went away: one button-up for every button it still held.
    void remove(int32_t instance);
    int slotOf(int32_t instance) const;

    void controllerButton(int32_t instance, int button, bool down);
    void controllerAxis(int32_t instance, int axis, int16_t value);

    void joyButton(int32_t instance, int button, bool down);
    void joyAxis(int32_t instance, int axis, int16_t value);
    void joyHat(int32_t instance, int hat, uint8_t value);
    void joyBall(int32_t instance, int ball, int dx, int dy);

private:
    struct Device {
        int32_t instance;
        int slot;
        bool controller;
        std::vector<int> held;
        std::vector<double> axes;
    };
    Device* find(int32_t instance);
    const Device* find(int32_t instance) const;
    /// The device when it is a plain joystick: a game controller's raw
    /// joystick events are dropped so that every press arrives once.
    Device* raw(int32_t instance);
    void button(Device& d, int id, bool down);
    void axis(Device& d, int id, double value);

    Sink sink_;
    std::vector<Device> devices_;
};

}  // namespace platform::sdl
