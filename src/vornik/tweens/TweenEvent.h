#pragma once
// The events a tween dispatches: "start", "update" and "finish".

#include <string>

#include "platform/Event.h"

namespace vornik::tweens {

class TweenEvent : public platform::Event {
public:
    /// Dispatched by start() when the tween has a non-zero duration.
    static inline std::string START = "start";
    /// Dispatched by every update().
    static inline std::string UPDATE = "update";
    /// Dispatched by finish(), and by start() when the duration is 0.
    static inline std::string FINISH = "finish";

    explicit TweenEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable) {}
};

}  // namespace vornik::tweens
