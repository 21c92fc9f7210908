#pragma once
// A tween: a timed progress value from 0 to 1 that its tweener advances once
// per engine step. Subclasses turn the progress into effects (MultiVarTween)
// or use only its end (Alarm). Progress is reported through "start",
// "update" and "finish" events; the completion function is a listener of
// "finish".
//
// Time counts seconds (VNK::elapsed per update) in a variable-step engine
// and steps (1 per update) in a fixed-step one (VNK::fixed).
//
// Tweens are held by std::shared_ptr: a tweener's list owns its tweens
// through the `_next` links and its head, and callers may keep their own
// reference.

#include <functional>
#include <memory>
#include <string>

#include "platform/Event.h"
#include "vornik/Reflect.h"
#include "vornik/TweenType.h"
#include "vornik/utils/Ease.h"

namespace vornik {

class Tweener;

/// A completion function: called with the dispatched "finish" event.
using TweenCallback = std::function<void(platform::Event&)>;

class Tween : public platform::EventDispatcher, public Reflectable, public std::enable_shared_from_this<Tween> {
public:
    /// duration: the time at which the tween ends. complete, when set, is
    /// registered as a listener of "finish". The tween starts inactive.
    explicit Tween(double duration, TweenType type = TweenType::Persist, TweenCallback complete = {},
                   utils::EaseFunction ease = {});
    ~Tween() override = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    /// Whether the tweener advances the tween.
    bool active = false;

    /// One step: advances the time, computes the (eased) progress, flags the
    /// end and dispatches "update".
    virtual void update();
    /// (Re)starts: time 0, active and "start"; with a duration of 0 inactive
    /// and "finish" at once.
    virtual void start();
    /// The end of the tween, by type, then "finish".
    virtual void finish();
    /// Inactive, and out of its tweener when it is in one. No event.
    virtual void cancel();
    /// Time over duration, not eased.
    virtual double get_percent() const;
    /// Sets the time to duration × value and returns it.
    virtual double set_percent(double value);
    /// The current eased progress.
    virtual double get_scale() const;

    std::string classPath() const override { return "com.vornik.Tween"; }
    const MemberTable& members() const override;

    TweenType _type;
    utils::EaseFunction _ease;
    /// The progress, eased when an ease function is set.
    double _t = 0;
    /// Time advanced since the start.
    double _time = 0;
    /// The duration.
    double _target;
    TweenCallback _callback;
    /// Set by update() when the end is reached, cleared by finish().
    bool _finish = false;
    /// The tweener whose list holds the tween (not owned).
    Tweener* _parent = nullptr;
    /// Neighbour towards the head of the list (not owned).
    Tween* _prev = nullptr;
    /// Neighbour towards the tail; the list owns its tweens through these links.
    std::shared_ptr<Tween> _next;

protected:
    /// `_t` from `_time`, eased strictly inside 0..1.
    void computeScale();

private:
    platform::ListenerId callbackId_ = 0;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace vornik
