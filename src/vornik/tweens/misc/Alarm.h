#pragma once
// A tween that only counts time: its use is the completion function and the
// "finish" event at the end.

#include <string>

#include "vornik/Tween.h"

namespace vornik::tweens::misc {

class Alarm : public Tween {
public:
    /// Note the order: complete before type.
    explicit Alarm(double duration, TweenCallback complete = {}, TweenType type = TweenType::Persist);

    /// Sets a new duration and starts again ("start", or "finish" at once for 0).
    virtual void reset(double duration);
    virtual double get_elapsed() const { return _time; }
    virtual double get_duration() const { return _target; }
    /// Negative once the last step overshot, until finish or start corrects the time.
    virtual double get_remaining() const { return _target - _time; }

    std::string classPath() const override { return "com.vornik.tweens.misc.Alarm"; }
    const MemberTable& members() const override;
};

}  // namespace vornik::tweens::misc
