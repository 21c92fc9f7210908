#pragma once
// What a tween does when it reaches its end.

#include <cstddef>
#include <string>
#include <string_view>

namespace vornik {

enum class TweenType {
    Persist = 0,  ///< stops and stays in its tweener; can be started again
    Looping = 1,  ///< starts over at once
    OneShot = 2,  ///< stops and leaves its tweener
};

/// "Persist", "Looping" or "OneShot".
std::string_view tweenTypeName(TweenType type);
/// "TweenType." followed by the case name.
std::string toString(TweenType type);
/// Makes a value by case name. Throws "Invalid constructor" for a name that
/// is not a case and "Invalid Arg Count" when argCount is not 0.
TweenType createTweenType(std::string_view name, std::size_t argCount = 0);

}  // namespace vornik
