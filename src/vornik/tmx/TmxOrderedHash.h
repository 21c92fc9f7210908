#pragma once
// A string-keyed map that keeps its keys in the order of first insertion.
// Iterating it yields the values in that order.

#include <algorithm>
#include <iterator>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vornik/Numbers.h"
#include "vornik/Reflect.h"

namespace vornik::tmx {

template <class T>
class TmxOrderedHash : public Reflectable {
    using Map = std::unordered_map<std::string, T>;

public:
    std::string classPath() const override { return "com.vornik.tmx.TmxOrderedHash"; }
    const MemberTable& members() const override {
        using M = Members<TmxOrderedHash>;
        static const MemberTable table(
            {M::object("_keys", &TmxOrderedHash::_keys), M::object("_map", &TmxOrderedHash::_map)});
        return table;
    }

    /// Stores value under key; a new key goes to the end of the order, an
    /// existing one keeps its place.
    void set(const std::string& key, T value) {
        auto [it, added] = _map.insert_or_assign(key, std::move(value));
        if (added) _keys.push_back(it->first);
    }
    /// Removes the entry; false when there was none.
    bool remove(const std::string& key) {
        const auto at = std::find(_keys.begin(), _keys.end(), key);
        if (at != _keys.end()) _keys.erase(at);
        return _map.erase(key) != 0;
    }
    bool exists(const std::string& key) const { return _map.count(key) != 0; }
    /// The value, or null.
    T* get(const std::string& key) {
        const auto it = _map.find(key);
        return it == _map.end() ? nullptr : &it->second;
    }
    const T* get(const std::string& key) const { return const_cast<TmxOrderedHash*>(this)->get(key); }

    /// The keys in order of first insertion.
    const std::vector<std::string>& keys() const { return _keys; }
    std::size_t size() const { return _keys.size(); }

    template <bool Const>
    class Iterator {
        using KeyIt = std::vector<std::string>::const_iterator;
        using Owner = std::conditional_t<Const, const Map, Map>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const T&, T&>;
        using pointer = std::conditional_t<Const, const T*, T*>;

        Iterator() = default;
        Iterator(KeyIt key, Owner* map) : key_(key), map_(map) {}
        reference operator*() const { return map_->find(*key_)->second; }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            ++key_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++key_;
            return old;
        }
        bool operator==(const Iterator& o) const { return key_ == o.key_; }

    private:
        KeyIt key_{};
        Owner* map_ = nullptr;
    };

    /// The values, in the order of their keys.
    Iterator<false> begin() { return {_keys.cbegin(), &_map}; }
    Iterator<false> end() { return {_keys.cend(), &_map}; }
    Iterator<true> begin() const { return {_keys.cbegin(), &_map}; }
    Iterator<true> end() const { return {_keys.cend(), &_map}; }

    /// "{a => 1, b => 2}": each key, " => " and the text form of its value.
    std::string toString() const {
        std::string s = "{";
        for (std::size_t i = 0; i < _keys.size(); ++i) {
            if (i > 0) s += ", ";
            s += _keys[i] + " => " + textOf(_map.find(_keys[i])->second);
        }
        return s + "}";
    }

private:
    template <class V>
    static std::string textOf(const V& v) {
        if constexpr (std::is_same_v<V, bool>) return v ? "true" : "false";
        else if constexpr (std::is_arithmetic_v<V>) return numberToString(double(v));
        else if constexpr (std::is_convertible_v<const V&, std::string>) return std::string(v);
        else if constexpr (std::is_same_v<V, MemberValue>) return memberText(v);
        else return v.toString();
    }

    std::vector<std::string> _keys;
    Map _map;
};

}  // namespace vornik::tmx
