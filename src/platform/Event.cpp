/*
 * Delivers events to the listeners held in one shared, priority-ordered vector per dispatcher.
 * Every change goes through writableList, which copies the vector while a dispatch still holds it,
 * so invokeListeners walks an unchanging snapshot. A removed entry is also flagged, so a walk
 * already in progress skips it.
 */
#include "platform/Event.h"

#include <algorithm>

namespace platform {

// A use count above one means an invokeListeners snapshot shares the vector, so changes go to a
// fresh copy instead.
EventDispatcher::List& EventDispatcher::writableList() {
    if (!listeners_) {
        listeners_ = std::make_shared<List>();
    } else if (listeners_.use_count() > 1) {
        // A dispatch is walking the current list: give it its own copy to keep.
        listeners_ = std::make_shared<List>(*listeners_);
    }
    return *listeners_;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener, bool useCapture,
                                             int priority) {
    List& list = writableList();
    auto entry = std::make_shared<Entry>();
    entry->type = type;
    entry->listener = std::move(listener);
    entry->id = nextId_++;
    entry->priority = priority;
    entry->useCapture = useCapture;
    // Descending priority; equal priorities keep registration order.
    auto at = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->priority < priority; });
    // Inserts before the first lower priority. For example, with priorities [5, 0, 0], priority 3
    // goes before the first 0 and another 0 goes at the end.
    list.insert(at, entry);
    return entry->id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
    if (!listeners_) return;
    auto it = std::find_if(listeners_->begin(), listeners_->end(),
                           [&](const auto& e) { return e->id == id && e->type == type; });
    if (it == listeners_->end()) return;
    (*it)->removed = true;  // a dispatch in progress skips it from now on
    List& list = writableList();
    // The entry is found again because writableList may have just copied the vector; the copy
    // holds the same Entry pointers.
    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->id == id; }));
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    if (!listeners_) return false;
    return std::any_of(listeners_->begin(), listeners_->end(), [&](const auto& e) { return e->type == type; });
}

void EventDispatcher::invokeListeners(Event& event, bool capturePhase) {
    if (!listeners_ || listeners_->empty()) return;
    // Holding this pointer raises the use count, which makes writableList copy the list for any
    // change made by a listener.
    std::shared_ptr<List> snapshot = listeners_;  // no allocation: shares the list
    for (const auto& entry : *snapshot) {
        if (entry->removed || entry->useCapture != capturePhase || entry->type != event.type) continue;
        event.currentTarget = this;
        entry->listener(event);
        // Only stopImmediatePropagation ends this loop; stopPropagation lets the rest of this
        // object's listeners run.
        if (event.immediatePropagationStopped()) break;
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    // Clears the stop and prevent flags left over from an earlier dispatch of the same event.
    event.begin(this);
    event.eventPhase = Event::AT_TARGET;
    event.currentTarget = this;
    invokeListeners(event, false);
    event.eventPhase = 0;
    // Only a cancelable event can end up prevented, because preventDefault ignores the others.
    return !event.isDefaultPrevented();
}

}  // namespace platform
