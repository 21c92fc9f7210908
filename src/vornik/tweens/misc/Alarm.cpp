#include "vornik/tweens/misc/Alarm.h"

namespace vornik::tweens::misc {

Alarm::Alarm(double duration, TweenCallback complete, TweenType type) : Tween(duration, type, std::move(complete)) {}

void Alarm::reset(double duration) {
    _target = duration;
    start();
}

void Alarm::memberNames(std::vector<std::string>& out) const {
    for (const char* n : {"elapsed", "duration", "remaining"}) out.emplace_back(n);
    Tween::memberNames(out);
}

bool Alarm::getMember(std::string_view name, MemberValue& out, bool property) const {
    if (property) {
        if (name == "elapsed") out = get_elapsed();
        else if (name == "duration") out = get_duration();
        else if (name == "remaining") out = get_remaining();
        else return Tween::getMember(name, out, property);
        return true;
    }
    return Tween::getMember(name, out, property);
}

}  // namespace vornik::tweens::misc
