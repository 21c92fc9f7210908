#pragma once
// An object that carries a list of tweens and advances them. Scene and
// Entity derive from it; VNK::tweener is the engine-wide one.
//
// The list is intrusive and doubly linked; the most recently added tween is
// the head. The tweener owns its tweens (shared with anyone else holding
// them); destroying a tweener takes every tween out of its list.

#include <memory>
#include <string>

#include "vornik/Reflect.h"
#include "vornik/Tween.h"

namespace vornik {

class Tweener : public Reflectable {
public:
    Tweener() = default;
    ~Tweener() override;
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    /// Whether the owner wants its tweens advanced (read by the callers of updateTweens).
    bool active = true;
    /// When set, the tweens are cleared when the scene is left or the entity removed.
    bool autoClear = false;
    /// Head of the list.
    std::shared_ptr<Tween> _tween;

    /// The owner's per-frame hook; empty here.
    virtual void update() {}
    /// Links the tween in at the head and, when start is true, starts it.
    /// Throws std::runtime_error("Cannot add a Tween object more than once.")
    /// when the tween is already in a tweener (this one included), and
    /// std::invalid_argument for a null tween.
    virtual std::shared_ptr<Tween> addTween(std::shared_ptr<Tween> tween, bool start = false);
    /// Unlinks the tween and makes it inactive. Throws
    /// std::runtime_error("Core object does not contain Tween.") when it is not in this list.
    virtual std::shared_ptr<Tween> removeTween(Tween* tween);
    std::shared_ptr<Tween> removeTween(const std::shared_ptr<Tween>& tween) { return removeTween(tween.get()); }
    /// Removes every tween, head to tail.
    virtual void clearTweens();
    /// Advances every active tween of the list, head to tail, finishing those
    /// that reach their end. Tweens added during the pass wait for the next one.
    virtual void updateTweens();
    virtual bool get_hasTween() const { return _tween != nullptr; }

    std::string classPath() const override { return "com.vornik.Tweener"; }
    const MemberTable& members() const override;

private:
    /// Takes a tween of this list out of it; returns the list's reference to it.
    std::shared_ptr<Tween> unlink(Tween& tween) noexcept;
};

}  // namespace vornik
