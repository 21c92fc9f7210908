// VNK: tweens and alarms on the global tweener.

#include "vornik/VNK.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "vornik/Reflect.h"
#include "vornik/TweenOptions.h"
#include "vornik/TweenType.h"
#include "vornik/Tweener.h"
#include "vornik/tweens/misc/Alarm.h"
#include "vornik/tweens/misc/MultiVarTween.h"

namespace vornik {

std::shared_ptr<tweens::misc::MultiVarTween> VNK::tween(const std::shared_ptr<Reflectable>& object,
                                                        const Reflectable* values, double duration,
                                                        TweenOptions* options) {
    // With a delay, the tween is only scheduled and nothing is returned now: an alarm repeats the
    // call later. The target values are snapshotted now, and the caller's options lose their
    // delay.
    if (options && options->delay) {
        double delay = *options->delay;
        // Cleared before the copy below, so the repeated call tweens at once instead of scheduling
        // itself again.
        options->delay.reset();
        // The delayed call gets its own copy of the targets and options.
        std::shared_ptr<tweens::misc::Record> targets;
        if (values) {
            targets = std::make_shared<tweens::misc::Record>();
            std::vector<std::string> names;
            values->memberNames(names);
            for (const std::string& n : names) {
                MemberValue v;
                if (values->getMember(n, v)) targets->set(n, v);
            }
        }
        TweenOptions later = *options;
        alarm(delay, [object, targets, duration, later](platform::Event&) mutable {
            tween(object, targets.get(), duration, &later);
        });
        return nullptr;
    }

    // Defaults to a one-shot tween with no callback or ease, on the global tweener. An object that
    // is itself a Tweener takes the tween, and options->tweener overrides both.
    TweenType type = TweenType::OneShot;
    platform::Listener complete;
    utils::EaseFunction ease;
    std::shared_ptr<Tweener> target = tweener;
    if (auto asTweener = std::dynamic_pointer_cast<Tweener>(object)) target = asTweener;
    if (options) {
        if (options->type) type = *options->type;
        if (options->complete) complete = options->complete;
        if (options->ease) ease = options->ease;
        if (options->tweener) target = options->tweener;
    }
    auto t = std::make_shared<tweens::misc::MultiVarTween>(complete, type);
    t->tween(object, values, duration, ease);
    target->addTween(t);
    return t;
}

std::shared_ptr<tweens::misc::Alarm> VNK::alarm(double delay, platform::Listener complete,
                                                std::optional<TweenType> type, const std::shared_ptr<Tweener>& to) {
    // The type defaults to one-shot, and the alarm goes to the tweener given or, when that is
    // null, to the global tweener.
    auto a = std::make_shared<tweens::misc::Alarm>(delay, std::move(complete), type.value_or(TweenType::OneShot));
    (to ? to : tweener)->addTween(a, true);
    return a;
}

}  // namespace vornik
