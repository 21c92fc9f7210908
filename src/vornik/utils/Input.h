#pragma once
// The engine's one keyboard, mouse, touch and gamepad state. Platform events
// on the stage are recorded as they arrive; game code polls the state during
// its frame step, by key code (Key) or by the name of a control that groups
// key codes; the engine ends every logic step with update(), which forgets
// what went down or up during the step and keeps what is held.
//
// The state belongs to the running engine: a new engine starts from a clean
// state (reset), so nothing held under one engine is seen by the next.
// Everything runs on the main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "vornik/ds/Either.h"
#include "vornik/utils/Joystick.h"
#include "vornik/utils/Key.h"
#include "vornik/utils/Touch.h"

namespace vornik {
class Reflectable;
}

namespace vornik::utils {

/// What the input queries take: a control name (Left) or a key code
/// (Right). A negative key code stands for any key.
class InputType {
public:
    using Type = ds::Either<std::string, int>;

    InputType(int code) : type(Type::Right(code)) {}
    InputType(std::string name) : type(Type::Left(std::move(name))) {}
    InputType(const char* name) : InputType(std::string(name ? name : "")) {}

    static InputType fromLeft(std::string name) { return InputType(std::move(name)); }
    static InputType fromRight(int code) { return InputType(code); }
    const Type& get_type() const { return type; }

    Type type;
};

class Input {
public:
    Input() = delete;

    /// Held key state covers the codes 0 .. KEY_COUNT - 1; key events with
    /// other codes are ignored and queries for them answer false.
    static constexpr int KEY_COUNT = 256;
    /// keyString drops its first character before growing past this length plus one.
    static constexpr int kKeyStringMax = 100;

    /// The letters, digits and spaces typed lately (at most kKeyStringMax + 1),
    /// shortened by Backspace.
    static std::string keyString;
    /// The key code of the last accepted key-down event.
    static int lastKey;

    // The left, middle and right mouse buttons: held, let go (true after the
    // first release), went down in this step, went up in this step.
    static bool mouseDown, mouseUp, mousePressed, mouseReleased;
    static bool middleMouseDown, middleMouseUp, middleMousePressed, middleMouseReleased;
    static bool rightMouseDown, rightMouseUp, rightMousePressed, rightMouseReleased;
    /// A wheel event arrived whose delta has not been read yet.
    static bool mouseWheel;
    /// Whether the platform delivers touch events; set by enable().
    static bool multiTouchSupported;

    /// The pointer over the screen, in logical screen pixels.
    static int get_mouseX();
    static int get_mouseY();
    /// The pointer on the stage relative to the screen's position, in window pixels.
    static int get_mouseFlashX();
    static int get_mouseFlashY();
    /// The delta of the last wheel event, once: later reads give 0 until the next event.
    static int get_mouseWheelDelta();

    /// The live touch points by the platform's identifier.
    static std::map<int, Touch>& get_touches();
    /// Their identifiers in the order in which the touches began.
    static std::vector<int>& get_touchOrder();
    /// Calls callback once for every live touch point.
    static void touchPoints(const std::function<void(Touch&)>& callback);

    /// The number of gamepad records that are connected.
    static int get_joysticks();
    /// The record of a device number, made (not connected, no buttons, no
    /// axes) when there is none yet. Records are never removed: the
    /// reference stays valid for the whole program.
    static Joystick& joystick(int id);

    /// Stores a named control (replacing an earlier one of that name).
    static void define(const std::string& name, std::vector<int> keys);
    /// While the key, or any key of the named control, is held.
    static bool check(const InputType& input);
    /// In the step after the key, or a key of the named control, went down.
    static bool pressed(const InputType& input);
    /// In the step after the key, or a key of the named control, went up.
    static bool released(const InputType& input);

    /// Registers the keyboard, mouse, touch (when the platform delivers
    /// touch events) and joystick listeners on VNK::stage. Does nothing when
    /// it already ran or there is no stage yet.
    static void enable();
    /// Ends one input step (see the file comment); also steps the joysticks,
    /// the touch points and, when enabled, the gestures.
    static void update();
    /// Back to the start state: every key, button, touch, control and typed
    /// character forgotten, joystick records emptied (they stay valid), the
    /// gestures disabled, the listeners taken off the stage. The engine does
    /// this when it is made.
    static void reset();

    /// The key code of a keyboard event after the correction table, which
    /// maps codes that some native layers report for a character onto the
    /// key codes of Key. -1 means the event is to be ignored.
    static int keyCode(const platform::KeyboardEvent& event);

    // The stage listeners (public so that input can be fed without a stage).
    static void onKeyDown(const platform::KeyboardEvent& event);
    static void onKeyUp(const platform::KeyboardEvent& event);
    static void onMouseDown(const platform::MouseEvent& event);
    static void onMouseUp(const platform::MouseEvent& event);
    static void onMouseWheel(const platform::MouseEvent& event);
    static void onMiddleMouseDown(const platform::MouseEvent& event);
    static void onMiddleMouseUp(const platform::MouseEvent& event);
    static void onRightMouseDown(const platform::MouseEvent& event);
    static void onRightMouseUp(const platform::MouseEvent& event);
    static void onTouchBegin(const platform::TouchEvent& event);
    static void onTouchMove(const platform::TouchEvent& event);
    static void onTouchEnd(const platform::TouchEvent& event);
    static void onJoyAxisMove(const platform::JoystickEvent& event);
    static void onJoyBallMove(const platform::JoystickEvent& event);
    static void onJoyButtonDown(const platform::JoystickEvent& event);
    static void onJoyButtonUp(const platform::JoystickEvent& event);
    static void onJoyHatMove(const platform::JoystickEvent& event);

    /// The statics read by name (class name "com.vornik.utils.Input"): the
    /// public variables also written, the private state and the properties
    /// only read (mouseWheelDelta takes the wheel's delta only when read as a property).
    static const std::shared_ptr<Reflectable>& members();
};

}  // namespace vornik::utils
