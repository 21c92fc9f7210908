#pragma once
// Classes by name. Every engine and game class is registered under its
// dotted name ("com.vornik.graphics.Image"; a game class under its own name,
// "Player") with a factory that builds an instance from its constructor's
// argument list, or, for a class of statics (VNK, Input, XBOX_GAMEPAD), with
// its statics by name, or, for an enumeration (RenderMode, Either), with its
// cases. An instance names its class by classPath().
//
//     auto image = createInstance("com.vornik.graphics.Image", {"graphics/rocket.png"});
//     auto grid = createInstance("com.vornik.masks.Grid", {64, 64, 16, 16});
//     auto entity = createInstance("com.vornik.Entity", {10.0, 20.0, ClassArg::object(image)});
//     classStatics("XBOX_GAMEPAD").getMember("A_BUTTON", value);
//     createEnumValue("com.vornik.RenderMode", "BUFFER").text;  // "RenderMode.BUFFER"
//
// Arguments are the reflection's values (numbers, bools, texts). A parameter
// that takes an object is given an object handle, ClassArg::object(...): an
// engine object as a std::shared_ptr to it (an object of any class derived
// from the parameter's class is taken); anything else (a bitmap, a rectangle,
// a callback, a list) as a value of the parameter's own C++ type. Image,
// tile-set, atlas, sound, mask-picture and map sources also take an asset
// name as text, as the constructors do; enumerations take their case name
// ("BUFFER", "OneShot"). Null, or an argument left off the end, stands for
// the parameter's default.
//
// The engine's table is built on the registry's first use (no static
// initialiser runs for it); the game adds its own with registerClasses at
// start-up.

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "vornik/Reflect.h"

namespace vornik {

/// One argument of a creation by class name: a reflection value or an object handle.
class ClassArg {
public:
    /// Null: the parameter's default.
    ClassArg() = default;
    ClassArg(MemberValue value) : value_(std::move(value)) {}
    ClassArg(bool value) : value_(value) {}
    ClassArg(int value) : value_(value) {}
    ClassArg(double value) : value_(value) {}
    ClassArg(const char* value) : value_(std::string(value)) {}
    ClassArg(std::string value) : value_(std::move(value)) {}

    /// An object for a parameter that takes one.
    template <class T>
    static ClassArg object(T handle) {
        ClassArg a;
        if constexpr (member::isPointer<T> && std::is_base_of_v<Reflectable, typename member::Pointee<T>::type>) {
            a.object_ = std::shared_ptr<Reflectable>(std::move(handle));
        } else {
            a.object_ = std::move(handle);
        }
        return a;
    }

    bool isNull() const { return !object_.has_value() && std::holds_alternative<std::monostate>(value_); }
    /// The reflection value (null for an object handle).
    const MemberValue& value() const { return value_; }
    /// The object handle (empty for a reflection value); engine objects as std::shared_ptr<Reflectable>.
    const std::any& object() const { return object_; }

private:
    MemberValue value_;
    std::any object_;
};

using ClassArgs = std::vector<ClassArg>;

/// An enumeration value made by name.
struct EnumValue {
    /// The case's index.
    std::size_t index = 0;
    /// The enumeration's short name, a point and the case name: "RenderMode.BUFFER".
    std::string text;
    /// The value itself: a RenderMode, a ds::Either<ClassArg, ClassArg>, ...
    std::any value;
};

/// A class registered by name.
struct ClassInfo {
    std::string name;
    /// The constructor's arguments: minArgs without a default, up to maxArgs in all.
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    /// Builds an instance from the arguments; empty for a class that is never instantiated.
    std::function<std::shared_ptr<Reflectable>(const ClassArgs&)> create;
    /// The class's statics by name; empty for a class that has none.
    std::function<Reflectable&()> statics;
    /// An enumeration's case names in index order; empty for a class.
    std::vector<std::string> cases;
    /// Makes an enumeration's case of that name from its arguments; empty for a class.
    std::function<EnumValue(std::string_view caseName, const ClassArgs&)> enumCase;
};

/// A class that is created from an argument list of minArgs to maxArgs arguments.
inline ClassInfo instanceClass(std::string name, std::size_t minArgs, std::size_t maxArgs,
                               std::function<std::shared_ptr<Reflectable>(const ClassArgs&)> create) {
    return {std::move(name), minArgs, maxArgs, std::move(create), {}, {}, {}};
}
/// A class created with no arguments.
template <class T>
ClassInfo noArgumentClass(std::string name) {
    return instanceClass(std::move(name), 0, 0,
                         [](const ClassArgs&) -> std::shared_ptr<Reflectable> { return std::make_shared<T>(); });
}
/// A class of statics only: never instantiated, its statics read and written by name.
inline ClassInfo staticsClass(std::string name, std::function<Reflectable&()> statics) {
    return {std::move(name), 0, 0, {}, std::move(statics), {}, {}};
}

/// An enumeration: its case names and the maker of a case by name, which
/// throws "Invalid constructor" for a name that is no case and "Invalid Arg
/// Count" for a wrong number of arguments.
inline ClassInfo enumerationClass(std::string name, std::vector<std::string> cases,
                                  std::function<EnumValue(std::string_view, const ClassArgs&)> enumCase) {
    return {std::move(name), 0, 0, {}, {}, std::move(cases), std::move(enumCase)};
}
/// An enumeration E of caseCount cases without arguments, made by its own
/// by-name maker (createRenderMode, ...) and printed by its toString.
template <class E>
ClassInfo enumerationClass(std::string name, std::size_t caseCount, E (*byName)(std::string_view, std::size_t)) {
    std::vector<std::string> cases;
    for (std::size_t i = 0; i < caseCount; ++i) {
        const std::string text = toString(static_cast<E>(i));
        cases.push_back(text.substr(text.find('.') + 1));
    }
    return enumerationClass(std::move(name), std::move(cases), [byName](std::string_view caseName, const ClassArgs& a) {
        const E value = byName(caseName, a.size());
        return EnumValue{static_cast<std::size_t>(value), toString(value), value};
    });
}

/// Adds classes to the registry. Throws std::logic_error for a name that is
/// already registered (registering the same table twice is a fault).
void registerClasses(std::vector<ClassInfo> classes);
/// The class registered under the name, or null.
const ClassInfo* findClass(std::string_view name);
/// The registered class of an instance (by its classPath()), or null.
const ClassInfo* classOf(const Reflectable& object);
/// Every registered class: the engine's, then those added, in order.
std::vector<const ClassInfo*> registeredClasses();

/// A new instance of the class called `name`. Throws std::runtime_error:
/// "Unknown class \"name\"" for a name nobody registered; "Invalid
/// constructor: name has only statics" for a class that is never
/// instantiated ("... is an enumeration" for an enumeration); "Invalid Arg Count: name takes min to max arguments, n
/// given" for too many or too few; "Invalid argument type: argument i (from 1) of
/// name" for an argument its parameter cannot take. What the constructor
/// itself throws passes through.
std::shared_ptr<Reflectable> createInstance(std::string_view name, const ClassArgs& args = {});
/// The case called `caseName` of the enumeration called `name`, made from
/// its arguments. Throws std::runtime_error: "Unknown class \"name\"" for a
/// name nobody registered, "name is not an enumeration" for a class, and the
/// enumeration's own "Invalid constructor" for a name that is no case and
/// "Invalid Arg Count" for a wrong number of arguments.
EnumValue createEnumValue(std::string_view name, std::string_view caseName, const ClassArgs& args = {});
/// The statics by name of the class called `name`. Throws std::runtime_error
/// "Unknown class \"name\"" for a name nobody registered and "name has no
/// statics" for a class without statics.
Reflectable& classStatics(std::string_view name);

/// The statics of a class, read and written by name through a member table
/// of its static members (given as plain pointers: `&Class::CONSTANT`).
class Statics final : public Reflectable {
public:
    /// `table` outlives the object (a function-local static, say).
    Statics(std::string className, const MemberTable& table) : className_(std::move(className)), table_(table) {}
    std::string classPath() const override { return className_; }
    const MemberTable& members() const override { return table_; }

private:
    std::string className_;
    const MemberTable& table_;
};

/// A class of statics only, read and written through `table` (which
/// outlives the registry: a function-local static).
inline ClassInfo staticsClass(std::string name, const MemberTable& table) {
    auto statics = std::make_shared<Statics>(name, table);
    return staticsClass(std::move(name), [statics]() -> Reflectable& { return *statics; });
}

namespace classarg {

/// Thrown by the readers below for an argument its parameter cannot take;
/// createInstance turns it into the message naming the class.
struct Invalid {
    std::size_t index;
};

template <class T>
struct SharedReflectable : std::false_type {};
template <class U>
struct SharedReflectable<std::shared_ptr<U>> : std::bool_constant<std::is_base_of_v<Reflectable, U>> {};

template <class T>
constexpr bool isValueType = std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;
template <class T>
constexpr bool isValueType<std::optional<T>> = isValueType<T>;

/// Argument i as a T; `fallback` when it is left off or null.
template <class T>
T get(const ClassArgs& args, std::size_t i, T fallback) {
    if (i >= args.size() || args[i].isNull()) return fallback;
    const ClassArg& a = args[i];
    if (a.object().has_value()) {
        if constexpr (SharedReflectable<T>::value) {
            if (const auto* o = std::any_cast<std::shared_ptr<Reflectable>>(&a.object()))
                if (auto cast = std::dynamic_pointer_cast<typename T::element_type>(*o)) return cast;
        }
        if (const T* o = std::any_cast<T>(&a.object())) return *o;
        throw Invalid{i};
    }
    if constexpr (isValueType<T>) {
        T out{};
        if (member::fromValue(a.value(), out)) return out;
    }
    throw Invalid{i};
}

/// Argument i as a T, or none when it is left off or null.
template <class T>
std::optional<T> maybe(const ClassArgs& args, std::size_t i) {
    if (i >= args.size() || args[i].isNull()) return std::nullopt;
    return get<T>(args, i, T{});
}

/// Argument i as a T; it must be given.
template <class T>
T required(const ClassArgs& args, std::size_t i) {
    if (i >= args.size() || args[i].isNull()) throw Invalid{i};
    return get<T>(args, i, T{});
}

/// Argument i as a text, when it is one.
const std::string* text(const ClassArgs& args, std::size_t i);

}  // namespace classarg

}  // namespace vornik
