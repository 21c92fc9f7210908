#pragma once
#include <string_view>

namespace platform {

/// How a drawn pixel combines with the pixel below it.
enum class BlendMode {
    NORMAL,
    ADD,
    ALPHA,
    DARKEN,
    DIFFERENCE,
    ERASE,
    HARDLIGHT,
    INVERT,
    LAYER,
    LIGHTEN,
    MULTIPLY,
    OVERLAY,
    SCREEN,
    SUBTRACT,
};

/// Lower-case name ("normal", "add", ...), as the platform writes blend modes.
std::string_view blendModeName(BlendMode mode);

}  // namespace platform
