/*
 * Recognises touch gestures from the touch map and order that Input keeps. It runs a mode state
 * machine once per step, before Input ages and removes lifted touches. All state is static and
 * shared: the mode, one GestureType record per kind, the decaying _lastTap window and a copy of
 * the last first touch. start and finish set a record's flags, and each record's own update at the
 * next step clears pressed and then resets a released record. In that way, game code sees every
 * flag for at least one full step.
 */
#include "vornik/utils/Gesture.h"

#include <algorithm>
#include <cmath>

#include "vornik/Reflect.h"
#include "vornik/VNK.h"
#include "vornik/utils/Input.h"

namespace vornik::utils {

namespace {

// Indexed by the enum's integer value, so the order must match GestureMode's cases 0 to 5.
constexpr std::string_view kModeNames[] = {"READY",       "SINGLE_TOUCH", "SINGLE_MOVE",
                                           "MULTI_TOUCH", "MULTI_MOVE",   "FINISHED"};

// The first touch as the last step saw it: a finger that lifts within one
// step is gone from the touch list by the next step, which still needs its
// position and age to tell a tap.
std::optional<Touch> g_lastFirst;

double distance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// How far a touch has moved from its start.
double travel(const Touch& t) { return distance(t.startX, t.startY, t.x, t.y); }

}  // namespace

// Only the six declared cases are valid here; the enum value is used directly as an array index.
std::string_view gestureModeName(GestureMode mode) { return kModeNames[size_t(mode)]; }

std::string toString(GestureMode mode) { return "GestureMode." + std::string(gestureModeName(mode)); }

GestureMode createGestureMode(std::string_view name, std::size_t argCount) {
    // The case list follows kModeNames' order, and each case takes 0 arguments.
    return GestureMode(findEnumCase(name,
                                    {{kModeNames[0], 0},
                                     {kModeNames[1], 0},
                                     {kModeNames[2], 0},
                                     {kModeNames[3], 0},
                                     {kModeNames[4], 0},
                                     {kModeNames[5], 0}},
                                    argCount));
}

double Gesture::longPressTime = 0.5;
double Gesture::doubleTapTime = 0.5;
double Gesture::deadZone = 5.0;
bool Gesture::enabled = false;
std::optional<GestureMode> Gesture::mode;
std::map<int, GestureType> Gesture::gestures;
// 0 means no tap is waiting for a second one.
double Gesture::_lastTap = 0;

void Gesture::enable() {
    // The records in gestures are kept; only the mode restarts at READY.
    mode = GestureMode::READY;
    enabled = true;
}

void Gesture::reset() {
    enabled = false;
    mode.reset();
    gestures.clear();
    _lastTap = 0;
    // Clears the remembered first touch as well, so no tap can be reported from before the reset.
    g_lastFirst.reset();
}

bool Gesture::check(int type) {
    // Uses find rather than operator[], so asking about a kind never started adds no record.
    auto it = gestures.find(type);
    return it != gestures.end() && it->second.active;
}

bool Gesture::pressed(int type) {
    auto it = gestures.find(type);
    return it != gestures.end() && it->second.pressed;
}

bool Gesture::released(int type) {
    auto it = gestures.find(type);
    return it != gestures.end() && it->second.released;
}

// operator[] is only reached after check has found the record, so it inserts nothing.
GestureType* Gesture::get(int type) { return check(type) ? &gestures[type] : nullptr; }

void Gesture::start(int type, double x, double y) {
    // operator[] creates the record the first time a kind starts. An active kind is not restarted,
    // so its start point and time are kept.
    GestureType& g = gestures[type];
    if (!g.active) g.start(x, y);
}

// operator[] creates a record for a kind never started, and marks it released even if it was not
// active.
void Gesture::finish(int type) { gestures[type].release(); }

void Gesture::finishAll() {
    for (auto& [type, g] : gestures)
        if (g.active) g.release();
}

Touch* Gesture::getTouch(std::map<int, Touch>& touches, const std::vector<int>& touchOrder, int index) {
    // Past the end gives null; a negative index skips touchOrder and looks up identifier 0
    // directly.
    if (index >= int(touchOrder.size())) return nullptr;
    const int id = index < 0 ? 0 : touchOrder[size_t(index)];
    auto it = touches.find(id);
    return it == touches.end() ? nullptr : &it->second;
}

void Gesture::update() {
    // Ages the records first, so flags set further down in this step survive until the next call.
    for (auto& [type, g] : gestures) g.update();

    // Live touches: those not lifted, and those that began since the last step.
    std::map<int, Touch>& touches = Input::get_touches();
    std::vector<int>& order = Input::get_touchOrder();
    // Drops identifiers whose touch is gone, so positions 0 and 1 of the order name entries that
    // exist in the map.
    std::erase_if(order, [&](int id) { return !touches.contains(id); });
    int n = 0;
    for (int id : order) {
        const Touch& t = touches.at(id);
        // A touch released in this step still counts if it also began in this step, so a very
        // quick tap is seen with n = 1.
        if (t.get_pressed() || !t.released) ++n;
    }
    Touch* first = getTouch(touches, order, 0);
    Touch* second = getTouch(touches, order, 1);
    // Copied by value, because once the finger lifts the touch leaves the map and the lift branch
    // still needs its position and age.
    if (first) g_lastFirst = *first;

    // Decays by elapsed / doubleTapTime each step. At 1/60 s steps and doubleTapTime 0.5, each
    // step takes 1/30, so 1 reaches 0 after 30 steps.
    if (_lastTap > 0) _lastTap = std::max(_lastTap - VNK::elapsed / doubleTapTime, 0.0);

    // The midpoint of the two touches' start points.
    auto startMidpoint = [&](int type) {
        start(type, (first->startX + second->startX) * 0.5, (first->startY + second->startY) * 0.5);
    };

    // An empty mode behaves as READY.
    switch (mode.value_or(GestureMode::READY)) {
        case GestureMode::READY:
            // Two fingers landing in the same step go straight to MULTI_TOUCH without passing
            // through a single-touch mode.
            if (n == 1) mode = GestureMode::SINGLE_TOUCH;
            else if (n >= 2) mode = GestureMode::MULTI_TOUCH;
            break;

        case GestureMode::SINGLE_TOUCH:
            if (n == 0) {
                mode = GestureMode::READY;
                if (g_lastFirst) {
                    const Touch& t = *g_lastFirst;
                    // Holding past longPressTime wins; otherwise a lift within the double-tap
                    // window is a DOUBLE_TAP. Example: held 0.2 s with _lastTap at 0.4 gives
                    // DOUBLE_TAP, and with _lastTap at 0 it gives TAP.
                    const int kind = t.time >= longPressTime ? LONG_PRESS : _lastTap > 0 ? DOUBLE_TAP : TAP;
                    // A long press already started while the finger was held is not started again;
                    // it is only ended by finishAll below.
                    if (!check(kind)) {
                        start(kind, t.x, t.y);
                        // Only a plain TAP opens the double-tap window.
                        if (kind == TAP) _lastTap = 1;
                    }
                }
                // The gesture just started gets released in the same step. It reads as pressed and
                // released now, then as released and still active in the next step, and is reset
                // in the step after.
                finishAll();
            } else if (n == 1) {
                // Movement must exceed deadZone strictly: a touch from (100, 100) to (104, 103)
                // travels exactly 5 and still counts as not moving.
                if (travel(*first) > deadZone) mode = GestureMode::SINGLE_MOVE;
                else if (first->time >= longPressTime && !check(LONG_PRESS)) start(LONG_PRESS, first->x, first->y);
            } else {
                // Any long press already active is not ended here.
                mode = GestureMode::MULTI_TOUCH;
            }
            break;

        case GestureMode::SINGLE_MOVE:
            if (n >= 1) {
                // The move is anchored at the touch's start point, not where it was when it
                // crossed the dead zone.
                if (!check(MOVE)) start(MOVE, first->startX, first->startY);
                GestureType& move = gestures[MOVE];
                move.x2 = first->x;
                move.y2 = first->y;
                move.magnitude = travel(*first);
                // Because start ignores an active kind, the two-finger tap keeps the second
                // finger's position from the step it first appeared.
                if (n >= 2) start(TWO_FINGER_TAP, second->x, second->y);
                else if (check(TWO_FINGER_TAP)) finish(TWO_FINGER_TAP);
            } else {
                // The active MOVE is ended by the n == 0 finishAll at the end of the step.
                mode = GestureMode::READY;
                if (check(TWO_FINGER_TAP)) finish(TWO_FINGER_TAP);
            }
            break;

        case GestureMode::MULTI_TOUCH:
            if (n >= 2) {
                // Both fingers must have left the dead zone before a pinch starts.
                if (travel(*first) > deadZone && travel(*second) > deadZone) {
                    if (!check(PINCH)) startMidpoint(PINCH);
                    // Start distance over current distance: fingers 200 apart that close to 100
                    // give 2, and spreading them to 400 gives 0.5.
                    gestures[PINCH].magnitude = distance(first->startX, first->startY, second->startX, second->startY) /
                                                distance(first->x, first->y, second->x, second->y);
                }
            } else {
                // Dropping to one finger goes to FINISHED, so the remaining finger cannot start a
                // tap, long press or move until every finger has lifted.
                mode = n == 0 ? GestureMode::READY : GestureMode::FINISHED;
                // second may still be a touch released in this step, which is why it can be
                // non-null while n < 2; the tap is placed at the midpoint of the two start points.
                if (!check(PINCH) && second) startMidpoint(TWO_FINGER_TAP);
                finishAll();
            }
            break;

        case GestureMode::MULTI_MOVE:
        // These modes only wait for every finger to lift.
        case GestureMode::FINISHED:
            if (n == 0) {
                mode = GestureMode::READY;
                finishAll();
            }
            break;
    }

    // Whatever the mode, a step with no live touch ends every active kind.
    if (n == 0) finishAll();
}

}  // namespace vornik::utils
