#pragma once
// Small helpers for the by-name member access of the graphics classes.

#include <variant>

#include "vornik/Reflect.h"

namespace vornik::graphics::member {

/// The value as a number (bools 0/1); false for texts and nothing.
inline bool number(const MemberValue& value, double& out) {
    if (std::holds_alternative<std::monostate>(value) || std::holds_alternative<std::string>(value)) return false;
    out = memberNumber(value);
    return true;
}

}  // namespace vornik::graphics::member
