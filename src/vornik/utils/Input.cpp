/*
 * Gathers keyboard, mouse, touch and joystick input from stage events into static state. enable
 * registers the handlers, which then record downs, ups, positions and device states as events
 * arrive. update, called once per step, clears the per-step press and release lists and flags and
 * steps each joystick. Where touch events are supported, it also runs the gesture recogniser
 * before it ages and drops lifted touches. check, pressed and released answer by key code or by a
 * named control's codes, and reset removes the listeners and clears everything, gestures included.
 */
#include "vornik/utils/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>

#include "platform/Display.h"
#include "platform/Lib.h"
#include "vornik/Classes.h"
#include "vornik/Numbers.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/utils/Gesture.h"

namespace vornik::utils {

namespace {

// Key codes that some native layers report for a character, by the event's
// character and key code, with the key code of Key to use instead (-1: the
// event is ignored).
struct Correction {
    // The event's character code to match.
    unsigned charCode;
    // The event's key code to match.
    unsigned keyCode;
    // The Key code to report instead, or -1 to ignore the event.
    int code;
};

// Searched in order and the first match on both codes wins. A keyCode is shared across rows that
// differ only in charCode: 0 with 68 gives LEFT while 52 with 68 gives NUMPAD_4.
constexpr Correction kCorrections[] = {
    {0, 64, Key::INSERT},
    {0, 65, Key::END},
    {0, 66, Key::DOWN},
    {0, 67, Key::PAGE_DOWN},
    {0, 68, Key::LEFT},
    {0, 69, -1},
    {0, 70, Key::RIGHT},
    {0, 71, Key::HOME},
    {0, 72, Key::UP},
    {0, 73, Key::PAGE_UP},
    {0, 266, Key::DELETE},
    {123, 222, Key::LEFT_SQUARE_BRACKET},
    {125, 187, Key::RIGHT_SQUARE_BRACKET},
    {126, 233, Key::TILDE},
    {0, 80, Key::F1},
    {0, 81, Key::F2},
    {0, 82, Key::F3},
    {0, 83, Key::F4},
    {0, 84, Key::F5},
    {0, 85, Key::F6},
    {0, 86, Key::F7},
    {0, 87, Key::F8},
    {0, 88, Key::F9},
    {0, 89, Key::F10},
    {0, 90, Key::F11},
    {48, 224, Key::DIGIT_0},
    {49, 38, Key::DIGIT_1},
    {50, 233, Key::DIGIT_2},
    {51, 34, Key::DIGIT_3},
    {52, 222, Key::DIGIT_4},
    {53, 40, Key::DIGIT_5},
    {54, 189, Key::DIGIT_6},
    {55, 232, Key::DIGIT_7},
    {56, 95, Key::DIGIT_8},
    {57, 231, Key::DIGIT_9},
    {48, 64, Key::NUMPAD_0},
    {49, 65, Key::NUMPAD_1},
    {50, 66, Key::NUMPAD_2},
    {51, 67, Key::NUMPAD_3},
    {52, 68, Key::NUMPAD_4},
    {53, 69, Key::NUMPAD_5},
    {54, 70, Key::NUMPAD_6},
    {55, 71, Key::NUMPAD_7},
    {56, 72, Key::NUMPAD_8},
    {57, 73, Key::NUMPAD_9},
    {42, 268, Key::NUMPAD_MULTIPLY},
    {43, 270, Key::NUMPAD_ADD},
    {45, 269, Key::NUMPAD_SUBTRACT},
    {46, 266, Key::NUMPAD_DECIMAL},
    {44, 266, Key::NUMPAD_DECIMAL},
    {47, 267, Key::NUMPAD_DIVIDE},
};

// Keeps the type and the identifier addEventListener returned, both of which removeEventListener
// needs at reset.
struct Listening {
    const char* type;
    platform::ListenerId id;
};

// Everything of the input state that is not a public field.
struct State {
    // Down state per key code.
    std::array<bool, Input::KEY_COUNT> key{};
    // Number of true entries in key; the key handlers only change it when a key actually changes
    // state.
    int keyNum = 0;
    // Codes that went down (up) since the last update, in arrival order; the
    // vectors keep their storage from step to step.
    std::vector<int> press;
    std::vector<int> release;
    // Value from the latest wheel event.
    int mouseWheelDelta = 0;
    // Live touches by touch point identifier.
    std::map<int, Touch> touches;
    // Identifiers in the order their touches began.
    std::vector<int> touchOrder;
    // Records stay put for the whole program (reset empties them in place),
    // so references handed out by Input::joystick never dangle.
    std::map<int, Joystick> joysticks;
    // Named controls: a name and the key codes it answers to.
    std::unordered_map<std::string, std::vector<int>> controls;
    bool enabled = false;
    // Weak, so the input state does not keep the stage alive; if the stage is gone at reset, its
    // listeners are not removed.
    std::weak_ptr<platform::DisplayObject> stage;
    std::vector<Listening> listeners;
};

// Built on first use and kept for the whole program.
State& state() {
    static State s;
    return s;
}

bool validKey(int code) { return code >= 0 && code < Input::KEY_COUNT; }

bool contains(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// A negative code means any key: true while at least one key is down.
bool checkCode(int code) {
    const State& s = state();
    if (code < 0) return s.keyNum > 0;
    return validKey(code) && s.key[size_t(code)];
}

bool pressedCode(int code) {
    const State& s = state();
    // A negative code asks whether any key went down since the last update.
    return code < 0 ? !s.press.empty() : contains(s.press, code);
}

bool releasedCode(int code) {
    const State& s = state();
    // A negative code asks whether any key went up since the last update.
    return code < 0 ? !s.release.empty() : contains(s.release, code);
}

// A key code, or the first code of a named control, that answers the test.
template <class Test>
bool query(const InputType& input, Test test) {
    const InputType::Type& t = input.type;
    // A plain key code is tested directly; otherwise the type holds a control name.
    if (!t.isLeft()) return test(t.right());
    const State& s = state();
    auto it = s.controls.find(t.left());
    if (it == s.controls.end()) return false;
    // An unknown control or one with no codes answers false; otherwise any one of its codes
    // answering is enough.
    return std::any_of(it->second.begin(), it->second.end(), test);
}

// Example: with a dead zone of 0.15, 0.1 becomes 0 and −0.2 stays −0.2.
double deadZoned(double v) { return std::abs(v) < Joystick::deadZone ? 0 : v; }

// Stage pixels to logical screen pixels.
double screenX(double stageX) { return VNK::screen ? stageX / VNK::screen->get_fullScaleX() : stageX; }
double screenY(double stageY) { return VNK::screen ? stageY / VNK::screen->get_fullScaleY() : stageY; }

void buttonDown(bool& down, bool& up, bool& pressed) {
    // A repeated down while already down is ignored, so pressed fires once per press.
    if (down) return;
    down = true;
    up = false;
    pressed = true;
}

void buttonUp(bool& down, bool& up, bool& released) {
    // There is no guard here: an up without a matching down still sets released.
    up = true;
    released = true;
    down = false;
}

// The record of the event's device, which the event connects.
Joystick& device(const platform::JoystickEvent& event) {
    // Any event from a device marks it connected, and joystick creates the record for a new
    // device.
    Joystick& j = Input::joystick(event.device);
    j.set_connected(true);
    return j;
}

// A stage listener: an event type and the handler its events go to.
struct StageListener {
    const char* type;
    void (*handle)(platform::Event&);
};

template <class E, void (*Handler)(const E&)>
void deliver(platform::Event& e) {
    // An event of another type fails the dynamic_cast and is ignored.
    if (auto* event = dynamic_cast<E*>(&e)) Handler(*event);
}

using platform::JoystickEvent;
using platform::KeyboardEvent;
using platform::MouseEvent;
using platform::TouchEvent;

// Registered at priority 2, ahead of the touch and joystick listeners at 0.
constexpr StageListener kKeyAndMouseListeners[] = {
    {KeyboardEvent::KEY_DOWN, deliver<KeyboardEvent, Input::onKeyDown>},
    {KeyboardEvent::KEY_UP, deliver<KeyboardEvent, Input::onKeyUp>},
    {MouseEvent::MOUSE_DOWN, deliver<MouseEvent, Input::onMouseDown>},
    {MouseEvent::MOUSE_UP, deliver<MouseEvent, Input::onMouseUp>},
    {MouseEvent::MOUSE_WHEEL, deliver<MouseEvent, Input::onMouseWheel>},
    {MouseEvent::MIDDLE_MOUSE_DOWN, deliver<MouseEvent, Input::onMiddleMouseDown>},
    {MouseEvent::MIDDLE_MOUSE_UP, deliver<MouseEvent, Input::onMiddleMouseUp>},
    {MouseEvent::RIGHT_MOUSE_DOWN, deliver<MouseEvent, Input::onRightMouseDown>},
    {MouseEvent::RIGHT_MOUSE_UP, deliver<MouseEvent, Input::onRightMouseUp>},
};

constexpr StageListener kTouchListeners[] = {
    {TouchEvent::TOUCH_BEGIN, deliver<TouchEvent, Input::onTouchBegin>},
    {TouchEvent::TOUCH_MOVE, deliver<TouchEvent, Input::onTouchMove>},
    {TouchEvent::TOUCH_END, deliver<TouchEvent, Input::onTouchEnd>},
};

constexpr StageListener kJoystickListeners[] = {
    {JoystickEvent::AXIS_MOVE, deliver<JoystickEvent, Input::onJoyAxisMove>},
    {JoystickEvent::BALL_MOVE, deliver<JoystickEvent, Input::onJoyBallMove>},
    {JoystickEvent::BUTTON_DOWN, deliver<JoystickEvent, Input::onJoyButtonDown>},
    {JoystickEvent::BUTTON_UP, deliver<JoystickEvent, Input::onJoyButtonUp>},
    {JoystickEvent::HAT_MOVE, deliver<JoystickEvent, Input::onJoyHatMove>},
};

/// Adds the listeners to the stage, in their order, remembering them for reset.
void listen(platform::Stage& stage, std::span<const StageListener> listeners, int priority) {
    for (const StageListener& l : listeners)
        state().listeners.push_back({l.type, stage.addEventListener(l.type, l.handle, false, priority)});
}

}  // namespace

std::string Input::keyString;
int Input::lastKey = 0;
bool Input::mouseDown = false, Input::mouseUp = false, Input::mousePressed = false, Input::mouseReleased = false;
bool Input::middleMouseDown = false, Input::middleMouseUp = false, Input::middleMousePressed = false,
     Input::middleMouseReleased = false;
bool Input::rightMouseDown = false, Input::rightMouseUp = false, Input::rightMousePressed = false,
     Input::rightMouseReleased = false;
bool Input::mouseWheel = false;
bool Input::multiTouchSupported = false;

// ---- Set-up -----------------------------------------------------------------------

void Input::enable() {
    State& s = state();
    // A second call does nothing. Without a stage it returns while still disabled, so a later call
    // can try again.
    if (s.enabled || !VNK::stage) return;
    platform::Stage& stage = *VNK::stage;
    // weak_from_this needs the stage to be owned by a std::shared_ptr.
    s.stage = stage.weak_from_this();

    // Keys and mouse buttons before the default priority, touches and joysticks at it.
    listen(stage, kKeyAndMouseListeners, 2);
    multiTouchSupported = platform::Multitouch::supportsTouchEvents();
    // Without touch support, no touch listeners are added and update returns before the touch and
    // gesture steps.
    if (multiTouchSupported) {
        platform::Multitouch::setInputMode(platform::Multitouch::InputMode::TOUCH_POINT);
        listen(stage, kTouchListeners, 0);
    }
    listen(stage, kJoystickListeners, 0);
    s.enabled = true;
}

void Input::reset() {
    State& s = state();
    // Listeners are only removed while the stage still exists; the list is cleared either way.
    if (auto stage = s.stage.lock())
        for (const Listening& l : s.listeners) stage->removeEventListener(l.type, l.id);
    s.listeners.clear();
    s.stage.reset();
    s.enabled = false;

    s.key.fill(false);
    s.keyNum = 0;
    s.press.clear();
    s.release.clear();
    s.mouseWheelDelta = 0;
    s.touches.clear();
    s.touchOrder.clear();
    // Each record is reset in place instead of being erased.
    for (auto& [id, j] : s.joysticks) j = Joystick();
    s.controls.clear();

    keyString.clear();
    lastKey = 0;
    mouseDown = mouseUp = mousePressed = mouseReleased = false;
    middleMouseDown = middleMouseUp = middleMousePressed = middleMouseReleased = false;
    rightMouseDown = rightMouseUp = rightMousePressed = rightMouseReleased = false;
    mouseWheel = false;
    multiTouchSupported = false;
    // The gesture recogniser is reset too, so no gesture outlives the touches it came from.
    Gesture::reset();
}

// ---- The step ---------------------------------------------------------------------

void Input::update() {
    State& s = state();
    // Codes pressed or released by events since the previous update stay readable until this clear
    // at the next one.
    s.press.clear();
    s.release.clear();

    mousePressed = mouseReleased = false;
    middleMousePressed = middleMouseReleased = false;
    rightMousePressed = rightMouseReleased = false;

    // Joysticks step even where touch is not supported.
    for (auto& [id, j] : s.joysticks) j.update();

    // Everything below only applies where touch events are supported.
    if (!multiTouchSupported) return;
    // The gestures count the touches before they age, so a touch that began
    // and ended within one step still counts (as a tap).
    if (Gesture::enabled) Gesture::update();
    for (auto& [id, touch] : s.touches) touch.update();
    for (auto it = s.touches.begin(); it != s.touches.end();) {
        // A released touch stays one more step while get_pressed still reports it as new, so a
        // touch that began and ended in one step is kept for a step.
        if (it->second.released && !it->second.get_pressed()) {
            auto at = std::find(s.touchOrder.begin(), s.touchOrder.end(), it->first);
            // The identifier also leaves the begin order, keeping touchOrder in step with the map.
            if (at != s.touchOrder.end()) s.touchOrder.erase(at);
            it = s.touches.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- Queries ----------------------------------------------------------------------

void Input::define(const std::string& name, std::vector<int> keys) { state().controls[name] = std::move(keys); }

bool Input::check(const InputType& input) { return query(input, checkCode); }
bool Input::pressed(const InputType& input) { return query(input, pressedCode); }
bool Input::released(const InputType& input) { return query(input, releasedCode); }

// 0 when there is no screen.
int Input::get_mouseX() { return VNK::screen ? VNK::screen->get_mouseX() : 0; }
int Input::get_mouseY() { return VNK::screen ? VNK::screen->get_mouseY() : 0; }

int Input::get_mouseFlashX() {
    if (!VNK::stage) return 0;
    // The stage mouse position minus the screen's offset, converted by toInt; 0 without a stage.
    return toInt(VNK::stage->mouseX - (VNK::screen ? VNK::screen->get_x() : 0));
}

int Input::get_mouseFlashY() {
    if (!VNK::stage) return 0;
    return toInt(VNK::stage->mouseY - (VNK::screen ? VNK::screen->get_y() : 0));
}

int Input::get_mouseWheelDelta() {
    // Reading consumes the flag, so a second read in the same step gives 0. The delta is the
    // latest event's value, not a sum: two wheel events of 3 each give 3.
    if (!mouseWheel) return 0;
    mouseWheel = false;
    return state().mouseWheelDelta;
}

std::map<int, Touch>& Input::get_touches() { return state().touches; }
std::vector<int>& Input::get_touchOrder() { return state().touchOrder; }

void Input::touchPoints(const std::function<void(Touch&)>& callback) {
    for (auto& [id, touch] : state().touches) callback(touch);
}

int Input::get_joysticks() {
    const auto& pads = state().joysticks;
    // Counts connected records only, so a record created by a lookup but never heard from is not
    // counted.
    return int(std::count_if(pads.begin(), pads.end(), [](const auto& p) { return p.second.get_connected(); }));
}

// An identifier not seen before gets a default record, which stays in the map from then on.
Joystick& Input::joystick(int id) { return state().joysticks[id]; }

// ---- Keyboard ---------------------------------------------------------------------

int Input::keyCode(const platform::KeyboardEvent& event) {
    // The correction table is checked first, so its codes override the raw key code.
    for (const Correction& c : kCorrections)
        if (c.charCode == event.charCode && c.keyCode == event.keyCode) return c.code;
    // Codes beyond the int range are no key at all.
    return event.keyCode <= unsigned(VNK::INT_MAX_VALUE) ? int(event.keyCode) : -1;
}

void Input::onKeyDown(const platform::KeyboardEvent& event) {
    const int code = keyCode(event);
    // Invalid codes (-1, or KEY_COUNT and above) are ignored entirely, lastKey included.
    if (!validKey(code)) return;
    lastKey = code;

    if (code == Key::BACKSPACE) {
        if (!keyString.empty()) keyString.pop_back();
    } else if (code == Key::SPACE || (code >= Key::DIGIT_0 && code <= Key::DIGIT_9) ||
               (code >= Key::A && code <= Key::Z)) {
        // The check runs before appending, so the string settles at kKeyStringMax + 1 characters,
        // losing one from the front each time.
        if (int(keyString.size()) > kKeyStringMax) keyString.erase(0, 1);
        // Shift and caps lock cancel out: shift with caps lock on types lower case.
        const bool upper = event.shiftKey != checkCode(Key::CAPS_LOCK);
        keyString += char(upper ? code : std::tolower(code));
    }

    State& s = state();
    // A repeated down for a key already down still updates lastKey and keyString, but adds no
    // press and does not change keyNum.
    if (s.key[size_t(code)]) return;
    s.key[size_t(code)] = true;
    ++s.keyNum;
    s.press.push_back(code);
}

void Input::onKeyUp(const platform::KeyboardEvent& event) {
    const int code = keyCode(event);
    State& s = state();
    // An up for a key that is not down is ignored, so keyNum stays matched to the key array.
    if (!validKey(code) || !s.key[size_t(code)]) return;
    s.key[size_t(code)] = false;
    --s.keyNum;
    s.release.push_back(code);
}

// ---- Mouse ------------------------------------------------------------------------

void Input::onMouseDown(const platform::MouseEvent&) { buttonDown(mouseDown, mouseUp, mousePressed); }
// There is no down check here, so the up flag and released are set even without a preceding down.
void Input::onMouseUp(const platform::MouseEvent&) { buttonUp(mouseDown, mouseUp, mouseReleased); }

void Input::onMiddleMouseDown(const platform::MouseEvent&) {
    buttonDown(middleMouseDown, middleMouseUp, middleMousePressed);
}
void Input::onMiddleMouseUp(const platform::MouseEvent&) {
    buttonUp(middleMouseDown, middleMouseUp, middleMouseReleased);
}

void Input::onRightMouseDown(const platform::MouseEvent&) {
    buttonDown(rightMouseDown, rightMouseUp, rightMousePressed);
}
void Input::onRightMouseUp(const platform::MouseEvent&) { buttonUp(rightMouseDown, rightMouseUp, rightMouseReleased); }

void Input::onMouseWheel(const platform::MouseEvent& event) {
    mouseWheel = true;
    // Overwrites the previous delta rather than adding to it.
    state().mouseWheelDelta = event.delta;
}

// ---- Touch ------------------------------------------------------------------------

void Input::onTouchBegin(const platform::TouchEvent& event) {
    State& s = state();
    const int id = event.touchPointID;
    // Stage coordinates become logical screen pixels. A begin under a live identifier replaces
    // that touch.
    s.touches.insert_or_assign(id, Touch(screenX(event.stageX), screenY(event.stageY), id));
    // A touch begun again under a live identifier is a new touch: it moves to the end of the order.
    auto at = std::find(s.touchOrder.begin(), s.touchOrder.end(), id);
    if (at != s.touchOrder.end()) s.touchOrder.erase(at);
    s.touchOrder.push_back(id);
}

void Input::onTouchMove(const platform::TouchEvent& event) {
    auto& touches = state().touches;
    auto it = touches.find(event.touchPointID);
    // A move for an unknown identifier, such as one whose touch has already been removed, is
    // ignored.
    if (it == touches.end()) return;
    it->second.x = screenX(event.stageX);
    it->second.y = screenY(event.stageY);
}

void Input::onTouchEnd(const platform::TouchEvent& event) {
    auto& touches = state().touches;
    auto it = touches.find(event.touchPointID);
    // Only marks the touch; update removes it after the gestures have seen the lift.
    if (it != touches.end()) it->second.released = true;
}

// ---- Joysticks --------------------------------------------------------------------

void Input::onJoyAxisMove(const platform::JoystickEvent& event) { device(event).axis = event.axis; }

void Input::onJoyBallMove(const platform::JoystickEvent& event) {
    // Ball and hat values go through the joystick dead zone; axis values are copied as they come.
    device(event).ball.setTo(deadZoned(event.x), deadZoned(event.y));
}

void Input::onJoyHatMove(const platform::JoystickEvent& event) {
    device(event).hat.setTo(deadZoned(event.x), deadZoned(event.y));
}

void Input::onJoyButtonDown(const platform::JoystickEvent& event) {
    // Sets the button's state for the event's button identifier on the record.
    device(event).buttons[event.id] = JoyButtonState::BUTTON_PRESSED;
}

void Input::onJoyButtonUp(const platform::JoystickEvent& event) {
    device(event).buttons[event.id] = JoyButtonState::BUTTON_RELEASED;
}

// ---- By name ----------------------------------------------------------------------

const std::shared_ptr<Reflectable>& Input::members() {
    using M = Members<Statics>;
    // Private state: read as a value where it is one, as null where it is an object.
    auto value = [](const char* name, auto read) {
        // Reads the private state afresh on every access and converts the result with
        // member::toValue.
        return M::custom(name, [read](const Statics&, bool) { return member::toValue(read(state())); });
    };
    // Private containers are exposed by name but always read as an empty MemberValue.
    auto object = [](const char* name) { return M::custom(name, [](const Statics&, bool) { return MemberValue(); }); };
    // Built once on first call and shared by every later call.
    static const MemberTable table({
        M::field("keyString", &keyString),
        M::field("lastKey", &lastKey),
        M::constant("kKeyStringMax", &kKeyStringMax),
        M::field("mouseDown", &mouseDown),
        M::field("mouseUp", &mouseUp),
        M::field("mousePressed", &mousePressed),
        M::field("mouseReleased", &mouseReleased),
        M::field("middleMouseDown", &middleMouseDown),
        M::field("middleMouseUp", &middleMouseUp),
        M::field("middleMousePressed", &middleMousePressed),
        M::field("middleMouseReleased", &middleMouseReleased),
        M::field("rightMouseDown", &rightMouseDown),
        M::field("rightMouseUp", &rightMouseUp),
        M::field("rightMousePressed", &rightMousePressed),
        M::field("rightMouseReleased", &rightMouseReleased),
        M::field("mouseWheel", &mouseWheel),
        M::field("multiTouchSupported", &multiTouchSupported),
        value("_enabled", [](const State& s) { return s.enabled; }),
        object("_key"),
        value("_keyNum", [](const State& s) { return s.keyNum; }),
        object("_press"),
        value("_pressNum", [](const State& s) { return s.press.size(); }),
        object("_release"),
        value("_releaseNum", [](const State& s) { return s.release.size(); }),
        value("_mouseWheelDelta", [](const State& s) { return s.mouseWheelDelta; }),
        object("_touches"),
        object("_touchOrder"),
        object("_joysticks"),
        object("_control"),
        M::object("_nativeCorrection", &kCorrections),
        M::property("mouseX", &get_mouseX),
        M::property("mouseY", &get_mouseY),
        M::property("mouseFlashX", &get_mouseFlashX),
        M::property("mouseFlashY", &get_mouseFlashY),
        M::custom("mouseWheelDelta",
                  [](const Statics&, bool property) {
                      // Only a property read calls get_mouseWheelDelta, which consumes the wheel
                      // flag; any other read gives an empty value and leaves the flag alone.
                      return property ? MemberValue(get_mouseWheelDelta()) : MemberValue();
                  }),
        M::object("touches", &get_touches),
        M::object("touchOrder", &get_touchOrder),
        M::property("joysticks", &get_joysticks),
    });
    // Built once and returned by reference, so every caller shares the same statics object.
    static const std::shared_ptr<Reflectable> statics = std::make_shared<Statics>("com.vornik.utils.Input", table);
    return statics;
}

}  // namespace vornik::utils
