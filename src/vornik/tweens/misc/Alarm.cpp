/*
 * Implements the alarm's restart and the watch table that adds its three time readings to the
 * members a Tween already shows.
 */
#include "vornik/tweens/misc/Alarm.h"

namespace vornik::tweens::misc {

Alarm::Alarm(double duration, TweenCallback complete, TweenType type) : Tween(duration, type, std::move(complete)) {}

// The new duration is stored before start(), so start() already sees it.
void Alarm::reset(double duration) {
    _target = duration;
    start();
}

const MemberTable& Alarm::members() const {
    using M = Members<Alarm>;
    // Built once, on first call, and shared by every Alarm.
    static const MemberTable table = Tween::members().with({
        M::property("elapsed", &Alarm::get_elapsed),
        M::property("duration", &Alarm::get_duration),
        M::property("remaining", &Alarm::get_remaining),
    });
    return table;
}

}  // namespace vornik::tweens::misc
