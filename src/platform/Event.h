#pragma once
// Events and the dispatcher that delivers them to listeners.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class EventDispatcher;
class DisplayObject;

class Event {
public:
    // Event types.
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ADDED = "added";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}
    virtual ~Event() = default;

    std::string type;
    bool bubbles;
    bool cancelable;
    EventDispatcher* target = nullptr;
    EventDispatcher* currentTarget = nullptr;

    // Phases of a dispatch through the display list.
    static constexpr int CAPTURING_PHASE = 1;
    static constexpr int AT_TARGET = 2;
    static constexpr int BUBBLING_PHASE = 3;
    /// The phase being delivered, 0 outside a dispatch.
    int eventPhase = 0;

    void stopPropagation() { stopped_ = true; }
    void stopImmediatePropagation() { stopped_ = stoppedImmediate_ = true; }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedImmediate_; }
    /// Cancels the default action of a cancelable event (ignored otherwise).
    void preventDefault() {
        if (cancelable) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }

private:
    friend class EventDispatcher;
    friend class DisplayObject;
    /// Readies the event for a new dispatch from target.
    void begin(EventDispatcher* t) {
        target = t;
        currentTarget = nullptr;
        eventPhase = 0;
        stopped_ = stoppedImmediate_ = defaultPrevented_ = false;
    }
    bool stopped_ = false;
    bool stoppedImmediate_ = false;
    bool defaultPrevented_ = false;
};

class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    KeyboardEvent(std::string type, unsigned charCode, unsigned keyCode, int keyLocation = 0, bool ctrlKey = false,
                  bool altKey = false, bool shiftKey = false)
        : Event(std::move(type), true),
          charCode(charCode),
          keyCode(keyCode),
          keyLocation(keyLocation),
          ctrlKey(ctrlKey),
          altKey(altKey),
          shiftKey(shiftKey) {}

    unsigned charCode;  ///< character of the key, non-zero for every character key
    unsigned keyCode;   ///< the engine's key code (letters 65-90)
    int keyLocation;    ///< 0 standard, 1 left, 2 right, 3 numpad
    bool ctrlKey, altKey, shiftKey;
};

class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* CLICK = "click";
    static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";

    MouseEvent(std::string type, double stageX = 0, double stageY = 0, int delta = 0, bool buttonDown = false)
        : Event(std::move(type), true), stageX(stageX), stageY(stageY), delta(delta), buttonDown(buttonDown) {}

    double stageX, stageY;
    double localX = 0, localY = 0;  ///< in the target's own coordinates
    int delta;                      ///< wheel steps, positive away from the user
    bool buttonDown;
    bool ctrlKey = false, altKey = false, shiftKey = false;
};

/// Sent to the object that gains the stage's focus ("focusIn") and to the one that loses it ("focusOut").
class FocusEvent : public Event {
public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";

    explicit FocusEvent(std::string type) : Event(std::move(type), true) {}
};

class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_END = "touchEnd";

    TouchEvent(std::string type, int touchPointID, double stageX, double stageY, bool isPrimaryTouchPoint = false)
        : Event(std::move(type), true),
          touchPointID(touchPointID),
          stageX(stageX),
          stageY(stageY),
          isPrimaryTouchPoint(isPrimaryTouchPoint) {}

    int touchPointID;
    double stageX, stageY;
    double localX = 0, localY = 0;
    double sizeX = 1, sizeY = 1, pressure = 1;
    bool isPrimaryTouchPoint;
};

/// A gamepad or joystick event. `device` is a stable slot per connected pad;
/// `id` is the button, axis or hat index.
class JoystickEvent : public Event {
public:
    static constexpr const char* AXIS_MOVE = "axisMove";
    static constexpr const char* BALL_MOVE = "ballMove";
    static constexpr const char* BUTTON_DOWN = "buttonDown";
    static constexpr const char* BUTTON_UP = "buttonUp";
    static constexpr const char* HAT_MOVE = "hatMove";
    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";

    JoystickEvent(std::string type, int device, int id = 0, double x = 0, double y = 0, double z = 0)
        : Event(std::move(type)), device(device), id(id), x(x), y(y), z(z) {}

    int device;
    int id;
    double x, y, z;
    /// AXIS_MOVE: the values of every axis of the device, each in -1..1.
    std::vector<double> axis;
};

class TimerEvent : public Event {
public:
    static constexpr const char* TIMER = "timer";
    using Event::Event;
};

using Listener = std::function<void(Event&)>;
/// Returned by addEventListener; hand it back to removeEventListener.
using ListenerId = uint64_t;

class EventDispatcher {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Listeners run by descending priority, then in registration order.
    ListenerId addEventListener(const std::string& type, Listener listener, bool useCapture = false, int priority = 0);
    void removeEventListener(const std::string& type, ListenerId id);
    bool hasEventListener(const std::string& type) const;
    /// Delivers the event to this object's listeners. The listener list is
    /// snapshotted first: listeners added during dispatch wait for the next
    /// event, removed ones are skipped. Display objects override it to
    /// capture and bubble through their parents. Returns false when cancelled.
    virtual bool dispatchEvent(Event& event);

protected:
    /// Runs this object's own listeners for the event's current phase.
    void invokeListeners(Event& event, bool capturePhase);

private:
    struct Entry {
        std::string type;
        Listener listener;
        ListenerId id;
        int priority;
        bool useCapture;
        bool removed = false;
    };
    using List = std::vector<std::shared_ptr<Entry>>;
    /// Copy on write: a dispatch holds the list it started with, and a change
    /// made meanwhile replaces the list instead of editing the held one.
    std::shared_ptr<List> listeners_;
    ListenerId nextId_ = 1;
    List& writableList();
};

}  // namespace platform
