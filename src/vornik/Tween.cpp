/*
 * Implements the tween's timing cycle: its tweener calls update each step while the tween is
 * active, and calls finish after an update flags the end. Progress _t is time over duration, eased
 * only strictly between 0 and 1 and forced to 1 at the end. finish applies the type: Persist and
 * OneShot clamp the time to the duration and go inactive, OneShot also leaves its tweener and
 * drops its completion listener, and Looping starts again. Each phase is announced by a TweenEvent
 * dispatched on the tween itself.
 */
#include "vornik/Tween.h"

#include <cmath>

#include "vornik/Tweener.h"
#include "vornik/VNK.h"
#include "vornik/tweens/TweenEvent.h"

namespace vornik {

using tweens::TweenEvent;

Tween::Tween(double duration, TweenType type, TweenCallback complete, utils::EaseFunction ease)
    : _type(type), _ease(std::move(ease)), _target(duration), _callback(std::move(complete)) {
    // The id is kept so a OneShot can remove its completion listener after it has run.
    if (_callback) callbackId_ = addEventListener(TweenEvent::FINISH, _callback);
}

void Tween::computeScale() {
    // Example: 0.3 of a 1.2 duration gives 0.25 before easing.
    _t = _time / _target;
    if (_ease && _t > 0 && _t < 1) _t = _ease(_t);
}

void Tween::update() {
    // A fixed-step engine counts steps, so a duration there is a number of updates.
    _time += VNK::fixed ? 1.0 : VNK::elapsed;
    computeScale();
    // An overshoot such as 1.05 of 1.0 is forced to exactly 1; finish is left to the tweener, so
    // "update" listeners see 1 before "finish".
    if (_time >= _target) {
        _t = 1;
        _finish = true;
    }
    TweenEvent event(TweenEvent::UPDATE);
    dispatchEvent(event);
}

void Tween::start() {
    _time = 0;
    // A duration of 0 dispatches "finish" without running finish(), so the type's end handling is
    // skipped.
    if (_target == 0) {
        active = false;
        TweenEvent event(TweenEvent::FINISH);
        dispatchEvent(event);
    } else {
        active = true;
        TweenEvent event(TweenEvent::START);
        dispatchEvent(event);
    }
}

void Tween::finish() {
    // A finish listener may drop the last outside reference.
    auto keep = weak_from_this().lock();
    switch (_type) {
        case TweenType::Persist:
            _time = _target;
            active = false;
            break;
        case TweenType::Looping:
            // start() then resets the time to 0 and dispatches "start" before the "finish" below.
            _time = std::fmod(_time, _target);
            computeScale();
            start();
            break;
        case TweenType::OneShot:
            _time = _target;
            active = false;
            // Unlinking also clears _parent and active.
            if (_parent) _parent->removeTween(this);
            break;
    }
    // update only ever sets this flag; left set, the tween would finish again after its next
    // update.
    _finish = false;
    TweenEvent event(TweenEvent::FINISH);
    dispatchEvent(event);
    // Dropping the listener means a OneShot that is added again won't call its completion function
    // twice.
    if (_type == TweenType::OneShot && callbackId_ != 0) {
        removeEventListener(TweenEvent::FINISH, callbackId_);
        callbackId_ = 0;
    }
}

// No "finish" is dispatched, so the completion function does not run.
void Tween::cancel() {
    active = false;
    if (_parent) _parent->removeTween(this);
}

double Tween::get_percent() const { return _time / _target; }

// Only the time changes; _t catches up at the next update. Example: a duration of 2 and 0.5 give
// 1.
double Tween::set_percent(double value) {
    _time = _target * value;
    return _time;
}

double Tween::get_scale() const { return _t; }

const MemberTable& Tween::members() const {
    using M = Members<Tween>;
    // Built on the first call and shared by every tween.
    static const MemberTable table({
        M::field("active", &Tween::active),
        M::property("percent", &Tween::get_percent, &Tween::set_percent),
        M::property("scale", &Tween::get_scale),
        M::custom("_type", [](const Tween& t, bool) -> MemberValue { return toString(t._type); }),
        M::field("_t", &Tween::_t),
        M::field("_time", &Tween::_time),
        M::field("_target", &Tween::_target),
        M::field("_finish", &Tween::_finish),
        M::constant("_parent", &Tween::_parent),
        M::constant("_prev", &Tween::_prev),
        M::constant("_next", &Tween::_next),
    });
    return table;
}

}  // namespace vornik
