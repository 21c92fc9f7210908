#pragma once
// The engine-wide choice of drawing path, held in VNK::renderMode.

#include <cstddef>
#include <string>
#include <string_view>

namespace vornik {

enum class RenderMode {
    /// Software drawing: graphics copy their pixels into VNK::buffer, which the screen shows.
    BUFFER = 0,
    /// Batched drawing of texture-atlas tiles into each scene's sprite.
    HARDWARE = 1,
};

/// "BUFFER" or "HARDWARE".
std::string_view renderModeName(RenderMode mode);
/// "RenderMode.BUFFER" or "RenderMode.HARDWARE".
std::string toString(RenderMode mode);
/// Makes a value by case name. Throws "Invalid constructor" for a name that
/// is not a case and "Invalid Arg Count" when argCount is not 0.
RenderMode createRenderMode(std::string_view name, std::size_t argCount = 0);

}  // namespace vornik
