#pragma once
// The options of VNK::tween.

#include <memory>
#include <optional>

#include "platform/Event.h"
#include "vornik/TweenType.h"
#include "vornik/utils/Ease.h"

namespace vornik {

class Tweener;

/// Every member is optional; `delay` is taken out (reset) by VNK::tween when
/// it starts the delay alarm.
struct TweenOptions {
    std::optional<double> delay;
    std::optional<TweenType> type;
    /// Called with the tween's "finish" event.
    platform::Listener complete;
    utils::EaseFunction ease;
    std::shared_ptr<Tweener> tweener;
};

}  // namespace vornik
