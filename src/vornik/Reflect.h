#pragma once
// Member access by name. Tweens of named members and the console's watch
// list are built on it.
//
// Every class describes its by-name members in one table (name, how to read,
// how to write) chained to its base class's table; the listing and the
// access both go through it, so they cannot disagree. A class declares
// `const MemberTable& members() const override;` and defines it so:
//
//     const MemberTable& Ball::members() const {
//         using M = Members<Ball>;
//         static const MemberTable table = Entity::members().with({  // ours, then the base's
//             M::field("speed", &Ball::speed),                          // a plain field
//             M::constant("_hits", &Ball::_hits),                       // a field, read-only by name
//             M::property("color", &Ball::get_color, &Ball::set_color),
//             M::property("x", &Ball::get_x, &Ball::set_x, &Ball::_x),  // plain access uses _x
//             M::property("radius", &Ball::get_radius),                 // read-only
//             M::object("_trail", &Ball::_trail),                       // no plain value: reads null
//             M::listingOnly("_shadow"),                                // listed, no field in this build
//             M::custom("mode", [](const Ball& b, bool) -> MemberValue { return b.modeName(); }),
//         });
//         return table;
//     }
//
// A class without a base table writes `MemberTable table({...})`. Values
// convert by the member's type: bools, numbers (ints saturate), texts,
// optionals (null when empty) and pointers (a Reflectable object reads as its
// class path, null as null; only null can be written into one).

#include <cmath>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "vornik/Numbers.h"

namespace vornik {

/// A member's value as seen by name: nothing, a bool, a number or a text.
using MemberValue = std::variant<std::monostate, bool, int, double, std::string>;

/// The value as a number: bools give 0/1, texts and nothing give NaN.
double memberNumber(const MemberValue& v);
/// The value in the engine's text form (numbers as numberToString, nothing as "null").
std::string memberText(const MemberValue& v);

/// Named values listed in the order they were first set; setting a name again keeps its place.
class NamedValues {
public:
    NamedValues() = default;
    NamedValues(std::initializer_list<std::pair<std::string, MemberValue>> fields);

    /// True when there is the field, even with no value.
    bool has(std::string_view name) const { return get(name) != nullptr; }
    /// The field's value, or null when there is no such field.
    const MemberValue* get(std::string_view name) const;
    /// Replaces the field's value, or adds the field at the end.
    void set(const std::string& name, MemberValue value);
    /// Removes a field; false when there was none.
    bool remove(std::string_view name);
    const std::vector<std::pair<std::string, MemberValue>>& fields() const { return fields_; }

private:
    std::vector<std::pair<std::string, MemberValue>> fields_;
};

/// One case of an enumeration for by-name creation: its name and how many arguments it takes.
struct EnumCase {
    std::string_view name;
    std::size_t argCount = 0;
};

/// By-name creation of an enumeration value: the index of the case called
/// `name`. Throws std::runtime_error("Invalid constructor") when no case has
/// that name and std::runtime_error("Invalid Arg Count") when argCount is not
/// the number of arguments the case takes.
std::size_t findEnumCase(std::string_view name, std::initializer_list<EnumCase> cases, std::size_t argCount);

class Reflectable;

/// One member reachable by name.
struct Member {
    std::string name;
    /// Reads the member. `property` asks for the accessor where a member has
    /// both an accessor and a plain stored field.
    std::function<MemberValue(const Reflectable&, bool property)> get;
    /// Writes the member; false when it cannot take the value. Empty for read-only members.
    std::function<bool(Reflectable&, const MemberValue&, bool property)> set;
    /// Whether memberNames lists it (a few members are reachable by name but not listed).
    bool listed = true;
    /// True for a name that the class's listing keeps with no field behind it
    /// in this build: it reads null and takes no value.
    bool listingOnly = false;
};

/// A class's members by name: its own in declaration order, then those of
/// its base class's table that it does not declare again.
class MemberTable {
public:
    explicit MemberTable(std::initializer_list<Member> own);
    MemberTable(const MemberTable& base, std::initializer_list<Member> own);
    /// The table of a class derived from this one's: `own`, then this table's members.
    MemberTable with(std::initializer_list<Member> own) const { return MemberTable(*this, own); }
    MemberTable(const MemberTable&) = delete;
    MemberTable& operator=(const MemberTable&) = delete;

    /// The member called `name`, or null.
    const Member* find(std::string_view name) const;
    /// Every member, in listing order (unlisted ones included).
    const std::vector<Member>& members() const { return members_; }

private:
    void index();

    std::vector<Member> members_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

class Reflectable {
public:
    virtual ~Reflectable() = default;

    /// The dotted class path: "com.vornik.Entity", a game class by its own name.
    virtual std::string classPath() const = 0;
    /// The class's member table; a class with by-name members overrides it.
    virtual const MemberTable& members() const;

    /// Appends the member names, this class's first, then its base's.
    virtual void memberNames(std::vector<std::string>& out) const;
    /// Reads a member. With `property`, members that have accessors go
    /// through them. Returns false when there is no such member.
    virtual bool getMember(std::string_view name, MemberValue& out, bool property = true) const;
    /// Writes a member; false when there is no such member or it cannot take the value.
    virtual bool setMember(std::string_view name, const MemberValue& value, bool property = true);
    /// True when the object has the member (by getMember).
    bool hasMember(std::string_view name) const {
        MemberValue v;
        return getMember(name, v, false);
    }
};

namespace member {

template <class V>
struct IsOptional : std::false_type {};
template <class V>
struct IsOptional<std::optional<V>> : std::true_type {};

template <class V>
struct Pointee {
    using type = void;
};
template <class V>
struct Pointee<V*> {
    using type = V;
};
template <class V>
struct Pointee<std::shared_ptr<V>> {
    using type = V;
};
template <class V>
struct Pointee<std::unique_ptr<V>> {
    using type = V;
};
template <class V>
struct Pointee<std::weak_ptr<V>> {
    using type = V;
};
template <class V>
constexpr bool isPointer = !std::is_void_v<typename Pointee<V>::type>;

template <class V>
constexpr bool unsupported = false;

/// A stored value in by-name form.
template <class V>
MemberValue toValue(const V& v) {
    if constexpr (std::is_same_v<V, bool>) {
        return v;
    } else if constexpr (std::is_integral_v<V>) {
        if (std::in_range<int>(v)) return static_cast<int>(v);
        return static_cast<double>(v);
    } else if constexpr (std::is_floating_point_v<V>) {
        return static_cast<double>(v);
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (IsOptional<V>::value) {
        return v ? toValue(*v) : MemberValue();
    } else if constexpr (isPointer<V>) {
        const auto* object = [&] {
            if constexpr (std::is_pointer_v<V>) return v;
            else if constexpr (std::is_same_v<V, std::weak_ptr<typename Pointee<V>::type>>) return v.lock().get();
            else return v.get();
        }();
        if constexpr (std::is_base_of_v<Reflectable, typename Pointee<V>::type>) {
            if (object) return object->classPath();
        }
        return {};
    } else {
        static_assert(unsupported<V>, "no by-name form for this type: declare the member with M::custom");
    }
}

/// Converts a by-name value into a value to store; false when it does not fit.
/// Numbers take ints and floats (ints truncate and saturate, NaN does not fit), bools take bools and numbers.
template <class V>
bool fromValue(const MemberValue& in, V& out) {
    const bool isNumber = std::holds_alternative<int>(in) || std::holds_alternative<double>(in);
    if constexpr (std::is_same_v<V, bool>) {
        if (const bool* b = std::get_if<bool>(&in)) return out = *b, true;
        if (isNumber) return out = memberNumber(in) != 0, true;
        return false;
    } else if constexpr (std::is_integral_v<V>) {
        if (!isNumber || std::isnan(memberNumber(in))) return false;
        const int i = toInt(memberNumber(in));
        if (!std::in_range<V>(i)) return false;
        return out = static_cast<V>(i), true;
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!isNumber) return false;
        return out = static_cast<V>(memberNumber(in)), true;
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (const std::string* s = std::get_if<std::string>(&in)) return out = *s, true;
        return false;
    } else if constexpr (IsOptional<V>::value) {
        if (std::holds_alternative<std::monostate>(in)) return out.reset(), true;
        typename V::value_type value{};
        if (!fromValue(in, value)) return false;
        return out = std::move(value), true;
    } else if constexpr (isPointer<V>) {
        if (!std::holds_alternative<std::monostate>(in)) return false;
        return out = nullptr, true;
    } else {
        static_assert(unsupported<V>, "no by-name form for this type: declare the member with M::custom");
    }
}

template <class F>
struct Setter;
template <class C, class R, class A>
struct Setter<R (C::*)(A)> {
    using Arg = std::decay_t<A>;
};
template <class C, class R, class A>
struct Setter<R (C::*)(A) noexcept> {
    using Arg = std::decay_t<A>;
};
template <class R, class A>
struct Setter<R (*)(A)> {
    using Arg = std::decay_t<A>;
};
template <class R, class A>
struct Setter<R (*)(A) noexcept> {
    using Arg = std::decay_t<A>;
};

}  // namespace member

/// The entries of class T's member table (see the example at the top).
/// Member pointers may name T's own members or those of its bases; statics
/// are given as plain pointers (`&VNK::width`, `&VNK::get_volume`).
template <class T>
struct Members {
    /// A stored field, read and written as it is.
    template <class F>
    static Member field(std::string name, F f) {
        return {std::move(name), reader(f), writer(f)};
    }
    /// A stored field that cannot be written by name.
    template <class F>
    static Member constant(std::string name, F f) {
        return {std::move(name), reader(f), {}};
    }
    /// A read-only property.
    template <class G>
    static Member property(std::string name, G get) {
        return {std::move(name), reader(get), {}};
    }
    /// A property with its getter and setter.
    template <class G, class S>
    static Member property(std::string name, G get, S set) {
        return {std::move(name), reader(get), writer(set)};
    }
    /// A property whose plain (non-property) access reads and writes the stored field `plain`.
    template <class G, class S, class F>
    static Member property(std::string name, G get, S set, F plain) {
        return {std::move(name),
                [get = reader(get), plain = reader(plain)](const Reflectable& o, bool property) {
                    return property ? get(o, true) : plain(o, false);
                },
                [set = writer(set), plain = writer(plain)](Reflectable& o, const MemberValue& v, bool property) {
                    return property ? set(o, v, true) : plain(o, v, false);
                }};
    }
    /// An object member with no plain value: it reads as null and cannot be
    /// written. `f` is the member it stands for (a data member, its getter, a
    /// static or a static function), so the entry cannot outlive the member.
    template <class F>
    static Member object(std::string name, F f) {
        static_assert(std::is_member_pointer_v<F> || std::is_pointer_v<F>,
                      "name the member by pointer: &Class::member");
        static_cast<void>(f);
        return {std::move(name), [](const Reflectable&, bool) { return MemberValue(); }, {}};
    }
    /// A name the class's listing keeps with no member behind it in this
    /// build: it reads as null and cannot be written.
    static Member listingOnly(std::string name) {
        Member m{std::move(name), [](const Reflectable&, bool) { return MemberValue(); }, {}};
        m.listingOnly = true;
        return m;
    }
    /// A member that is reachable by name but left out of the listing.
    static Member unlisted(Member m) {
        m.listed = false;
        return m;
    }
    /// A member with its own read (and optionally write) functions.
    static Member custom(std::string name, std::function<MemberValue(const T&, bool property)> get,
                         std::function<bool(T&, const MemberValue&, bool property)> set = {}) {
        Member m{std::move(name),
                 [get = std::move(get)](const Reflectable& o, bool property) { return get(self(o), property); },
                 {}};
        if (set)
            m.set = [set = std::move(set)](Reflectable& o, const MemberValue& v, bool property) {
                return set(self(o), v, property);
            };
        return m;
    }

private:
    static const T& self(const Reflectable& o) { return static_cast<const T&>(o); }
    static T& self(Reflectable& o) { return static_cast<T&>(o); }

    /// Reads a data member, a static variable, a getter or a static getter.
    template <class F>
    static std::function<MemberValue(const Reflectable&, bool)> reader(F f) {
        return [f](const Reflectable& o, bool) -> MemberValue {
            if constexpr (std::is_member_object_pointer_v<F>) {
                return member::toValue(self(o).*f);
            } else if constexpr (std::is_member_function_pointer_v<F>) {
                // A getter that is not const (one that computes and caches) still reads.
                return member::toValue((const_cast<T&>(self(o)).*f)());
            } else if constexpr (std::is_invocable_v<F>) {
                return member::toValue(f());
            } else {
                return member::toValue(*f);
            }
        };
    }

    /// Writes a data member, a static variable, a setter or a static setter.
    template <class F>
    static std::function<bool(Reflectable&, const MemberValue&, bool)> writer(F f) {
        return [f](Reflectable& o, const MemberValue& in, bool) {
            if constexpr (std::is_member_object_pointer_v<F>) {
                return member::fromValue(in, self(o).*f);
            } else if constexpr (std::is_pointer_v<F> && !std::is_function_v<std::remove_pointer_t<F>>) {
                return member::fromValue(in, *f);
            } else {
                typename member::Setter<F>::Arg value{};
                if (!member::fromValue(in, value)) return false;
                if constexpr (std::is_member_function_pointer_v<F>) (self(o).*f)(std::move(value));
                else f(std::move(value));
                return true;
            }
        };
    }
};

}  // namespace vornik
