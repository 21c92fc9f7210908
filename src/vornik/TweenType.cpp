/*
 * Maps TweenType to and from its case names. createTweenType casts the found index to the enum, so
 * its name order must match the values 0, 1, 2.
 */
#include "vornik/TweenType.h"

#include "vornik/Reflect.h"

namespace vornik {

std::string_view tweenTypeName(TweenType type) {
    switch (type) {
        case TweenType::Persist: return "Persist";
        case TweenType::Looping: return "Looping";
        case TweenType::OneShot: return "OneShot";
    }
    // Values outside the three cases read as "Persist".
    return "Persist";
}

std::string toString(TweenType type) { return "TweenType." + std::string(tweenTypeName(type)); }

TweenType createTweenType(std::string_view name, std::size_t argCount) {
    return static_cast<TweenType>(findEnumCase(name, {{"Persist"}, {"Looping"}, {"OneShot"}}, argCount));
}

}  // namespace vornik
