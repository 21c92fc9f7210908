#include "vornik/EntityList.h"

#include <algorithm>

namespace vornik {

namespace {

/// Room kept free beside the entities when the slots are laid out again.
constexpr std::size_t kMinRoom = 4;
/// Empty slots between the entities are packed away only beyond this many.
constexpr std::size_t kMinHoles = 8;

}  // namespace

// Out of line: the list keeps the address of a walk, which lives on its caller's stack until it ends.

EntityList::Walk::Walk(const EntityList& list) : list_(list), next_(list.begin_), outer_(list.walks_) {
    list.walks_ = this;
}

EntityList::Walk::~Walk() { list_.walks_ = outer_; }

void EntityList::pushBack(Entity& e) {
    if (EntityList* old = link(e).list) old->erase(e);
    if (end_ == slots_.size()) makeRoom(true);
    slots_[end_] = &e;
    link(e) = {this, end_};
    ++end_;
    ++live_;
}

void EntityList::pushFront(Entity& e) {
    if (EntityList* old = link(e).list) old->erase(e);
    if (begin_ == 0) makeRoom(false);
    --begin_;
    slots_[begin_] = &e;
    link(e) = {this, begin_};
    ++live_;
}

void EntityList::erase(Entity& e) {
    EntityLink& l = link(e);
    if (l.list != this) return;
    const std::size_t at = l.index;
    l = EntityLink{};
    slots_[at] = nullptr;
    --live_;
    if (live_ == 0) {
        begin_ = end_ = slots_.size() / 2;
        for (Walk* w = walks_; w; w = w->outer_) w->next_ = end_;
        return;
    }
    if (at == begin_) {
        while (!slots_[begin_]) ++begin_;
    }
    if (at + 1 == end_) {
        while (!slots_[end_ - 1]) --end_;
        // A walk past the new tail must still reach entities that join there.
        for (Walk* w = walks_; w; w = w->outer_) w->next_ = std::min(w->next_, end_);
    }
    const std::size_t holes = end_ - begin_ - live_;
    if (holes > live_ && holes >= kMinHoles) pack(slots_.size(), (slots_.size() - live_) / 2);
}

void EntityList::clear() {
    for (std::size_t i = begin_; i < end_; ++i) {
        if (Entity* e = slots_[i]) {
            link(*e) = EntityLink{};
            slots_[i] = nullptr;
        }
    }
    live_ = 0;
    begin_ = end_ = slots_.size() / 2;
    for (Walk* w = walks_; w; w = w->outer_) w->next_ = end_;
}

void EntityList::makeRoom(bool atTail) {
    std::size_t capacity = slots_.size();
    if (capacity - live_ < live_ / 2 + 2 * kMinRoom) capacity = 2 * live_ + 4 * kMinRoom;
    // The end that ran out gets three quarters of the free slots.
    const std::size_t room = capacity - live_;
    pack(capacity, atTail ? room / 4 : room - room / 4);
}

void EntityList::pack(std::size_t capacity, std::size_t offset) {
    // Each walk keeps its place: offset plus the entities before the slot it looks at next.
    for (Walk* w = walks_; w; w = w->outer_) {
        std::size_t before = 0;
        for (std::size_t i = begin_; i < std::min(w->next_, end_); ++i) before += slots_[i] != nullptr;
        w->next_ = offset + before;
    }
    if (capacity != slots_.size()) {
        std::vector<Entity*> fresh(capacity, nullptr);
        std::size_t to = offset;
        for (std::size_t i = begin_; i < end_; ++i) {
            if (Entity* e = slots_[i]) fresh[to++] = e;
        }
        slots_.swap(fresh);
    } else {
        // In place: close the gaps from the head on, then move the entities to the offset.
        const auto at = [this](std::size_t i) { return slots_.begin() + std::ptrdiff_t(i); };
        std::size_t to = begin_;
        for (std::size_t i = begin_; i < end_; ++i) {
            if (Entity* e = slots_[i]) slots_[to++] = e;
        }
        std::fill(at(to), at(end_), nullptr);
        if (offset < begin_) {
            std::move(at(begin_), at(begin_ + live_), at(offset));
            std::fill(at(std::max(offset + live_, begin_)), at(begin_ + live_), nullptr);
        } else if (offset > begin_) {
            std::move_backward(at(begin_), at(begin_ + live_), at(offset + live_));
            std::fill(at(begin_), at(std::min(offset, begin_ + live_)), nullptr);
        }
    }
    begin_ = offset;
    end_ = offset + live_;
    for (std::size_t i = begin_; i < end_; ++i) link(*slots_[i]).index = i;
}

}  // namespace vornik
