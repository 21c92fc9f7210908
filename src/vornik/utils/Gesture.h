#pragma once
// Touch gestures recognised from the live touch points: tap, double tap,
// long press, one-finger move, two-finger pinch and two-finger tap. A game
// turns the recogniser on with enable(); Input::update then steps it once
// per logic step on platforms that deliver touch events, and game code
// polls each kind with check, pressed and released and reads its record
// with get.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vornik/utils/GestureType.h"
#include "vornik/utils/Touch.h"

namespace vornik::utils {

/// The recogniser's state.
enum class GestureMode {
    READY = 0,         ///< no finger
    SINGLE_TOUCH = 1,  ///< one finger, not moved
    SINGLE_MOVE = 2,   ///< one finger moving
    MULTI_TOUCH = 3,   ///< two or more fingers
    MULTI_MOVE = 4,
    FINISHED = 5,  ///< a multi-finger gesture is over but a finger is still down
};

/// The case name ("READY", ...).
std::string_view gestureModeName(GestureMode mode);
/// "GestureMode." followed by the case name.
std::string toString(GestureMode mode);
/// Makes a value by case name. Throws "Invalid constructor" for a name that
/// is not a case and "Invalid Arg Count" when argCount is not 0.
GestureMode createGestureMode(std::string_view name, std::size_t argCount = 0);

class Gesture {
public:
    Gesture() = delete;

    // Gesture kinds.
    static constexpr int TAP = 1;
    static constexpr int DOUBLE_TAP = 2;
    static constexpr int LONG_PRESS = 3;
    static constexpr int MOVE = 4;
    static constexpr int PINCH = 5;
    static constexpr int TWO_FINGER_TAP = 6;

    /// Seconds a finger must stay down for a long press.
    static double longPressTime;
    /// Seconds within which a second tap counts as a double tap.
    static double doubleTapTime;
    /// Logical screen pixels a finger may move from its start and still count as not moving.
    static double deadZone;

    static bool enabled;
    /// Empty until enable().
    static std::optional<GestureMode> mode;
    /// The record of every kind started or finished so far; records are kept for good.
    static std::map<int, GestureType> gestures;
    /// 1 right after a tap, falling to 0 over doubleTapTime seconds.
    static double _lastTap;

    /// Starts recognising, from READY.
    static void enable();
    /// Stops the steps; the mode and the records stay as they are.
    static void disable() { enabled = false; }

    /// Whether the kind is active.
    static bool check(int type);
    /// Whether the kind started in the last step.
    static bool pressed(int type);
    /// Whether the kind ended in the last step.
    static bool released(int type);
    /// The record of an active kind; null otherwise.
    static GestureType* get(int type);

    /// Starts the kind at (x, y) unless it is active already.
    static void start(int type, double x = 0, double y = 0);
    /// Ends the kind.
    static void finish(int type);
    /// Ends every active kind.
    static void finishAll();

    /// The touch of the identifier at position index of touchOrder; null
    /// past its end. A negative index looks up the identifier 0.
    static Touch* getTouch(std::map<int, Touch>& touches, const std::vector<int>& touchOrder, int index);

    /// The recogniser's step (Input::update runs it).
    static void update();
    /// Back to the start state: disabled, no mode, no records.
    static void reset();
};

}  // namespace vornik::utils
