#include "vornik/Tween.h"

#include <cmath>

#include "vornik/Tweener.h"
#include "vornik/VNK.h"
#include "vornik/tweens/TweenEvent.h"

namespace vornik {

using tweens::TweenEvent;

Tween::Tween(double duration, TweenType type, TweenCallback complete, utils::EaseFunction ease)
    : _type(type), _ease(std::move(ease)), _target(duration), _callback(std::move(complete)) {
    if (_callback) callbackId_ = addEventListener(TweenEvent::FINISH, _callback);
}

void Tween::computeScale() {
    _t = _time / _target;
    if (_ease && _t > 0 && _t < 1) _t = _ease(_t);
}

void Tween::update() {
    _time += VNK::fixed ? 1.0 : VNK::elapsed;
    computeScale();
    if (_time >= _target) {
        _t = 1;
        _finish = true;
    }
    TweenEvent event(TweenEvent::UPDATE);
    dispatchEvent(event);
}

void Tween::start() {
    _time = 0;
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
            _time = std::fmod(_time, _target);
            computeScale();
            start();
            break;
        case TweenType::OneShot:
            _time = _target;
            active = false;
            if (_parent) _parent->removeTween(this);
            break;
    }
    _finish = false;
    TweenEvent event(TweenEvent::FINISH);
    dispatchEvent(event);
    if (_type == TweenType::OneShot && callbackId_ != 0) {
        removeEventListener(TweenEvent::FINISH, callbackId_);
        callbackId_ = 0;
    }
}

void Tween::cancel() {
    active = false;
    if (_parent) _parent->removeTween(this);
}

double Tween::get_percent() const { return _time / _target; }

double Tween::set_percent(double value) {
    _time = _target * value;
    return _time;
}

double Tween::get_scale() const { return _t; }

namespace {
MemberValue objectValue(const Reflectable* object) {
    if (!object) return std::monostate{};
    return object->classPath();
}
}  // namespace

void Tween::memberNames(std::vector<std::string>& out) const {
    for (const char* n : {"active", "percent", "scale", "_type", "_t", "_time", "_target", "_finish", "_parent",
                          "_prev", "_next"})
        out.emplace_back(n);
}

bool Tween::getMember(std::string_view name, MemberValue& out, bool property) const {
    if (name == "active") out = active;
    else if (name == "percent" && property) out = get_percent();
    else if (name == "scale" && property) out = get_scale();
    else if (name == "_type") out = toString(_type);
    else if (name == "_t") out = _t;
    else if (name == "_time") out = _time;
    else if (name == "_target") out = _target;
    else if (name == "_finish") out = _finish;
    else if (name == "_parent") out = objectValue(_parent);
    else if (name == "_prev") out = objectValue(_prev);
    else if (name == "_next") out = objectValue(_next.get());
    else return false;
    return true;
}

bool Tween::setMember(std::string_view name, const MemberValue& value, bool property) {
    const double v = memberNumber(value);
    if (name == "active" && std::holds_alternative<bool>(value)) active = std::get<bool>(value);
    else if (name == "percent" && property && !std::isnan(v)) set_percent(v);
    else if (name == "_t" && !std::isnan(v)) _t = v;
    else if (name == "_time" && !std::isnan(v)) _time = v;
    else if (name == "_target" && !std::isnan(v)) _target = v;
    else if (name == "_finish" && std::holds_alternative<bool>(value)) _finish = std::get<bool>(value);
    else return false;
    return true;
}

}  // namespace vornik
