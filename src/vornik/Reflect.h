#pragma once
// Member access by name: each class lists the members it exposes and reads
// and writes them, chaining to its base class for the rest. Tweens of named
// members and the console's watch list are built on it.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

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

class Reflectable {
public:
    virtual ~Reflectable() = default;

    /// The dotted class path: "com.vornik.Entity", a game class by its own name.
    virtual std::string classPath() const = 0;
    /// Appends the member names, this class's first, then its base's.
    virtual void memberNames(std::vector<std::string>& out) const { (void)out; }
    /// Reads a member. With `property`, members that have accessors go
    /// through them. Returns false when there is no such member.
    virtual bool getMember(std::string_view name, MemberValue& out, bool property = true) const {
        (void)name; (void)out; (void)property;
        return false;
    }
    /// Writes a member; false when there is no such member or it cannot take the value.
    virtual bool setMember(std::string_view name, const MemberValue& value, bool property = true) {
        (void)name; (void)value; (void)property;
        return false;
    }
    /// True when the object has the member (by getMember).
    bool hasMember(std::string_view name) const {
        MemberValue v;
        return getMember(name, v, false);
    }
};

}  // namespace vornik
