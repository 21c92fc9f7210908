/*
 * Turns SDL game-controller and raw-joystick callbacks into JoystickEvents sent to sink_,
 * identifying each device by the lowest free slot number. devices_ records, per SDL instance,
 * whether it was added as a controller, which buttons are held and the last axis values.
 * Controller callbacks reach only controller devices and joy callbacks only raw ones. A device
 * must be added before its input produces events, and removing it first releases its held buttons.
 */
#include "platform/sdl/Gamepads.h"

#include <SDL_gamecontroller.h>
#include <SDL_joystick.h>

#include <algorithm>

namespace platform::sdl {

// Gives SDL's controller buttons fixed ids 0..14, puts MISC1 and the buttons after it at 15
// upward, and returns -1 for anything else, which the callers drop.
int xboxButton(int controllerButton) {
    switch (controllerButton) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return 0;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 1;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 2;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 3;
        case SDL_CONTROLLER_BUTTON_START: return 4;
        case SDL_CONTROLLER_BUTTON_BACK: return 5;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 6;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 9;
        case SDL_CONTROLLER_BUTTON_A: return 10;
        case SDL_CONTROLLER_BUTTON_B: return 11;
        case SDL_CONTROLLER_BUTTON_X: return 12;
        case SDL_CONTROLLER_BUTTON_Y: return 13;
        case SDL_CONTROLLER_BUTTON_GUIDE: return 14;
        default: break;
    }
    if (controllerButton >= SDL_CONTROLLER_BUTTON_MISC1 && controllerButton < SDL_CONTROLLER_BUTTON_MAX)
        return 15 + (controllerButton - SDL_CONTROLLER_BUTTON_MISC1);
    return -1;
}

GamepadRouter::Device* GamepadRouter::find(int32_t instance) {
    for (Device& d : devices_)
        if (d.instance == instance) return &d;
    return nullptr;
}

const GamepadRouter::Device* GamepadRouter::find(int32_t instance) const {
    for (const Device& d : devices_)
        if (d.instance == instance) return &d;
    return nullptr;
}

// Only devices added without the controller flag qualify, so raw joystick input from a device
// opened as a controller is ignored.
GamepadRouter::Device* GamepadRouter::raw(int32_t instance) {
    Device* d = find(instance);
    return d && !d->controller ? d : nullptr;
}

int GamepadRouter::add(int32_t instance, bool controller, int axes) {
    // Adding a known instance again returns its slot without a second DEVICE_ADDED event.
    if (const Device* d = find(instance)) return d->slot;
    int slot = 0;
    while (std::any_of(devices_.begin(), devices_.end(), [&](const Device& d) { return d.slot == slot; })) ++slot;
    devices_.push_back({instance, slot, controller, {}, std::vector<double>(size_t(std::max(axes, 0)), 0.0)});
    JoystickEvent event(JoystickEvent::DEVICE_ADDED, slot);
    sink_(event);
    return slot;
}

void GamepadRouter::remove(int32_t instance) {
    auto it = std::find_if(devices_.begin(), devices_.end(), [&](const Device& d) { return d.instance == instance; });
    if (it == devices_.end()) return;
    // The device leaves the list before any event is sent, so a sink that calls slotOf during
    // these events already gets -1.
    Device gone = std::move(*it);
    devices_.erase(it);
    for (int id : gone.held) {
        JoystickEvent up(JoystickEvent::BUTTON_UP, gone.slot, id);
        sink_(up);
    }
    JoystickEvent event(JoystickEvent::DEVICE_REMOVED, gone.slot);
    sink_(event);
}

int GamepadRouter::slotOf(int32_t instance) const {
    const Device* d = find(instance);
    return d ? d->slot : -1;
}

void GamepadRouter::button(Device& d, int id, bool down) {
    auto it = std::find(d.held.begin(), d.held.end(), id);
    if (down) {
        // A repeated press, or a release of a button that is not held, sends nothing, so each
        // BUTTON_DOWN is paired with exactly one BUTTON_UP.
        if (it != d.held.end()) return;
        d.held.push_back(id);
    } else {
        if (it == d.held.end()) return;
        d.held.erase(it);
    }
    JoystickEvent event(down ? JoystickEvent::BUTTON_DOWN : JoystickEvent::BUTTON_UP, d.slot, id);
    sink_(event);
}

void GamepadRouter::axis(Device& d, int id, double value) {
    if (id < 0) return;
    // Axis ids beyond the count given to add grow the list, with zeros for the new entries.
    if (size_t(id) >= d.axes.size()) d.axes.resize(size_t(id) + 1, 0.0);
    d.axes[size_t(id)] = value;
    JoystickEvent event(JoystickEvent::AXIS_MOVE, d.slot, id, value);
    // Each event carries a copy of all the device's axes, not just the one that moved.
    event.axis = d.axes;
    sink_(event);
}

namespace {

// -32768 divides to slightly below -1, so it is clamped to keep sticks in -1..1.
double stickValue(int16_t v) { return std::clamp(double(v) / 32767.0, -1.0, 1.0); }

}  // namespace

void GamepadRouter::controllerButton(int32_t instance, int sdlButton, bool down) {
    Device* d = find(instance);
    int id = xboxButton(sdlButton);
    if (d && d->controller && id >= 0) button(*d, id, down);
}

void GamepadRouter::controllerAxis(int32_t instance, int sdlAxis, int16_t value) {
    Device* d = find(instance);
    if (!d || !d->controller || sdlAxis < 0 || sdlAxis >= SDL_CONTROLLER_AXIS_MAX) return;
    // The layout's axes are SDL's: left stick 0/1, right stick 2/3, triggers 4/5 (0..1).
    const bool trigger = sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // Trigger values below zero are clamped to 0, so triggers stay in 0..1 while sticks use the
    // full -1..1.
    axis(*d, sdlAxis, trigger ? std::clamp(double(value) / 32767.0, 0.0, 1.0) : stickValue(value));
}

void GamepadRouter::joyButton(int32_t instance, int id, bool down) {
    if (Device* d = raw(instance)) button(*d, id, down);
}

void GamepadRouter::joyAxis(int32_t instance, int id, int16_t value) {
    if (Device* d = raw(instance)) axis(*d, id, stickValue(value));
}

void GamepadRouter::joyHat(int32_t instance, int hat, uint8_t value) {
    Device* d = raw(instance);
    if (!d) return;
    // When both bits of an axis are set, right wins over left and down over up; down is +1 on y.
    const double x = (value & SDL_HAT_RIGHT) ? 1 : (value & SDL_HAT_LEFT) ? -1 : 0;
    const double y = (value & SDL_HAT_DOWN) ? 1 : (value & SDL_HAT_UP) ? -1 : 0;
    JoystickEvent event(JoystickEvent::HAT_MOVE, d->slot, hat, x, y);
    sink_(event);
}

void GamepadRouter::joyBall(int32_t instance, int ball, int dx, int dy) {
    Device* d = raw(instance);
    if (!d) return;
    // Ball deltas are relative motion and are passed on without scaling.
    JoystickEvent event(JoystickEvent::BALL_MOVE, d->slot, ball, dx, dy);
    sink_(event);
}

}  // namespace platform::sdl
