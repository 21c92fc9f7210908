#pragma once
#include <optional>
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
/// The blend mode of that name; none for a name that is not one.
std::optional<BlendMode> blendModeFromName(std::string_view name);

}  // namespace platform
