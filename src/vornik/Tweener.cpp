#include "vornik/Tweener.h"

#include <stdexcept>

namespace vornik {

Tweener::~Tweener() {
    // Tweens that others still hold must not point back at a dead tweener.
    while (_tween) unlink(*_tween);
}

std::shared_ptr<Tween> Tweener::addTween(std::shared_ptr<Tween> tween, bool start) {
    if (!tween) throw std::invalid_argument("Cannot add a null Tween.");
    if (tween->_parent) throw std::runtime_error("Cannot add a Tween object more than once.");
    tween->_parent = this;
    tween->_next = _tween;
    if (_tween) _tween->_prev = tween.get();
    _tween = tween;
    if (start) tween->start();
    return tween;
}

std::shared_ptr<Tween> Tweener::removeTween(Tween* tween) {
    if (!tween || tween->_parent != this) throw std::runtime_error("Core object does not contain Tween.");
    return unlink(*tween);
}

std::shared_ptr<Tween> Tweener::unlink(Tween& tween) noexcept {
    // The list's own reference: the predecessor's link or the head.
    std::shared_ptr<Tween> held = tween._prev ? tween._prev->_next : _tween;
    if (tween._next) tween._next->_prev = tween._prev;
    if (tween._prev) tween._prev->_next = tween._next;
    else _tween = tween._next;
    tween._prev = nullptr;
    tween._next = nullptr;
    tween._parent = nullptr;
    tween.active = false;
    return held;
}

void Tweener::clearTweens() {
    std::shared_ptr<Tween> tween = _tween;
    while (tween) {
        std::shared_ptr<Tween> next = tween->_next;
        removeTween(tween.get());
        tween = std::move(next);
    }
}

void Tweener::updateTweens() {
    std::shared_ptr<Tween> tween = _tween;
    while (tween) {
        std::shared_ptr<Tween> next = tween->_next;
        if (tween->active) {
            tween->update();
            if (tween->_finish) tween->finish();
        }
        // A listener may have taken the saved successor out of this list
        // (or into another tweener's): go on from the live link of the
        // current tween while it is still here, else end the pass.
        if (next && next->_parent != this) next = tween->_parent == this ? tween->_next : nullptr;
        tween = std::move(next);
    }
}

const MemberTable& Tweener::members() const {
    using M = Members<Tweener>;
    static const MemberTable table({
        M::field("active", &Tweener::active),
        M::field("autoClear", &Tweener::autoClear),
        M::property("hasTween", &Tweener::get_hasTween),
        M::constant("_tween", &Tweener::_tween),
    });
    return table;
}

}  // namespace vornik
