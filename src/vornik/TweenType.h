#pragma once
// What a tween does when it reaches its end.

#include <string>
#include <string_view>

namespace vornik {

enum class TweenType {
    Persist = 0,  ///< stops and stays in its tweener; can be started again
    Looping = 1,  ///< starts over at once
    OneShot = 2,  ///< stops and leaves its tweener
};

/// "TweenType." followed by the case name.
std::string toString(TweenType type);
/// The case of a name ("Persist", "Looping", "OneShot"); any other name throws
/// std::runtime_error("Invalid constructor").
TweenType tweenTypeFromName(std::string_view name);

}  // namespace vornik
