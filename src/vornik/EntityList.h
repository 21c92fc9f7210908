#pragma once
// An ordered list of a scene's entities in which each entity keeps its own
// position (one per kind of list: update, render, type). Joining at either
// end and leaving take constant time (amortised), and walking reads an array
// of pointers rather than chasing links. Only the scene changes a list.
//
// The entities sit in an array of slots with free room at both ends; an
// entity that leaves empties its slot, and the array is packed again when
// the empty slots outnumber the entities.
//
// Iterating (range-for gives Entity*) needs a list that does not change
// meanwhile. A walk that calls out to code that may change the list uses
// EntityList::Walk instead.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "vornik/Entity.h"

namespace vornik {

class EntityList {
public:
    /// Which of an entity's positions the list keeps; an entity is in at most one list of each kind.
    enum class Kind : std::uint8_t { Update = 0, Render = 1, Type = 2 };

    explicit EntityList(Kind kind) : kind_(kind) {}
    ~EntityList() { clear(); }
    EntityList(const EntityList&) = delete;
    EntityList& operator=(const EntityList&) = delete;

    bool empty() const { return live_ == 0; }
    std::size_t size() const { return live_; }
    /// The head (null when empty).
    Entity* front() const { return live_ ? slots_[begin_] : nullptr; }
    /// The tail (null when empty).
    Entity* back() const { return live_ ? slots_[end_ - 1] : nullptr; }
    bool contains(const Entity& e) const { return link(e).list == this; }

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entity*;
        using difference_type = std::ptrdiff_t;
        using pointer = Entity* const*;
        using reference = Entity*;

        iterator() = default;
        Entity* operator*() const { return *at_; }
        iterator& operator++() {
            ++at_;
            skip();
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator& o) const { return at_ == o.at_; }

    private:
        friend class EntityList;
        iterator(Entity* const* at, Entity* const* end) : at_(at), end_(end) { skip(); }
        void skip() {
            while (at_ != end_ && !*at_) ++at_;
        }
        Entity* const* at_ = nullptr;
        Entity* const* end_ = nullptr;
    };

    /// Head to tail.
    iterator begin() const { return {slots_.data() + begin_, slots_.data() + end_}; }
    iterator end() const { return {slots_.data() + end_, slots_.data() + end_}; }

    /// A walk from head to tail through which the entities walked may change
    /// the list: an entity that leaves before the walk reaches it is not
    /// reached, one that joins at the tail is, one that joins at the head is
    /// not. Walks of one list nest: the last begun ends first (keep them as locals).
    class Walk {
    public:
        explicit Walk(const EntityList& list);
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        /// The next entity, or null at the end.
        Entity* next() {
            while (next_ < list_.end_) {
                if (Entity* e = list_.slots_[next_++]) return e;
            }
            return nullptr;
        }

    private:
        friend class EntityList;
        const EntityList& list_;
        /// The slot to look at next.
        std::size_t next_;
        Walk* outer_;
    };

    /// Whether a walk of this list is under way.
    bool walked() const { return walks_ != nullptr; }

private:
    friend class Scene;

    /// Appends e at the tail (taking it out of any list of this kind first).
    void pushBack(Entity& e);
    /// Inserts e at the head (taking it out of any list of this kind first).
    void pushFront(Entity& e);
    /// Takes e out; nothing when e is not in this list.
    void erase(Entity& e);
    /// Takes every entity out.
    void clear();

    /// Packs the entities, in order, into `capacity` slots from `offset` on,
    /// keeping every walk at the same entity.
    void pack(std::size_t capacity, std::size_t offset);
    /// Makes room for one more entity at the tail (atTail) or the head.
    void makeRoom(bool atTail);

    static const EntityLink& link(const Entity& e, Kind kind) { return e._links[static_cast<std::size_t>(kind)]; }
    const EntityLink& link(const Entity& e) const { return link(e, kind_); }
    EntityLink& link(Entity& e) { return e._links[static_cast<std::size_t>(kind_)]; }

    /// The entities in order, between begin_ and end_, with empty (null)
    /// slots where entities left; every slot outside is empty, and the slots
    /// at begin_ and end_ - 1 hold entities while the list is not empty.
    std::vector<Entity*> slots_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::size_t live_ = 0;
    Kind kind_;
    /// The innermost walk under way, chained to the outer ones.
    mutable Walk* walks_ = nullptr;
};

}  // namespace vornik
