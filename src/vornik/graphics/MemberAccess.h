#pragma once
// Small helpers for the by-name member access of the graphics classes.

#include <variant>

#include "vornik/Reflect.h"

namespace vornik::graphics::member {

/// The value as a number (bools 0/1); false for texts and nothing.
inline bool number(const MemberValue& value, double& out) {
    if (auto* d = std::get_if<double>(&value)) return out = *d, true;
    if (auto* i = std::get_if<int>(&value)) return out = *i, true;
    if (auto* b = std::get_if<bool>(&value)) return out = *b ? 1 : 0, true;
    return false;
}

}  // namespace vornik::graphics::member
