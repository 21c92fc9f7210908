/*
 * Maps each BlendMode to its lower-case name and back; the reverse lookup tries every enumerator's
 * name in turn.
 */
#include "platform/BlendMode.h"

namespace platform {

std::string_view blendModeName(BlendMode mode) {
    switch (mode) {
        case BlendMode::NORMAL: return "normal";
        case BlendMode::ADD: return "add";
        case BlendMode::ALPHA: return "alpha";
        case BlendMode::DARKEN: return "darken";
        case BlendMode::DIFFERENCE: return "difference";
        case BlendMode::ERASE: return "erase";
        case BlendMode::HARDLIGHT: return "hardlight";
        case BlendMode::INVERT: return "invert";
        case BlendMode::LAYER: return "layer";
        case BlendMode::LIGHTEN: return "lighten";
        case BlendMode::MULTIPLY: return "multiply";
        case BlendMode::OVERLAY: return "overlay";
        case BlendMode::SCREEN: return "screen";
        case BlendMode::SUBTRACT: return "subtract";
    }
    // Reached only for a value outside the listed enumerators, such as one cast from an
    // out-of-range int, which is reported as "normal".
    return "normal";
}

std::optional<BlendMode> blendModeFromName(std::string_view name) {
    // Relies on the enumerators running from 0 to SUBTRACT without gaps, with SUBTRACT last; a
    // mode placed after it would never match. Matching is exact, so "Add" gives nullopt.
    for (int i = 0; i <= static_cast<int>(BlendMode::SUBTRACT); ++i) {
        const auto mode = static_cast<BlendMode>(i);
        if (blendModeName(mode) == name) return mode;
    }
    return std::nullopt;
}

}  // namespace platform
