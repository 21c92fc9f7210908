#pragma once
// Small helpers for the by-name member access of the graphics classes.

#include <optional>
#include <string>
#include <variant>

#include "platform/BlendMode.h"
#include "vornik/Reflect.h"

namespace vornik::graphics::member {

/// The value as a number (bools 0/1); false for texts and nothing.
inline bool number(const MemberValue& value, double& out) {
    if (std::holds_alternative<std::monostate>(value) || std::holds_alternative<std::string>(value)) return false;
    out = memberNumber(value);
    return true;
}

/// A blend-mode field by name: its lower-case name ("add"), null for normal drawing.
template <class T>
Member blend(std::optional<platform::BlendMode> T::*field) {
    return Members<T>::custom(
        "blend",
        [field](const T& o, bool) -> MemberValue {
            const auto& mode = o.*field;
            return mode ? MemberValue(std::string(platform::blendModeName(*mode))) : MemberValue();
        },
        [field](T& o, const MemberValue& value, bool) {
            if (std::holds_alternative<std::monostate>(value)) return (o.*field).reset(), true;
            const std::string* name = std::get_if<std::string>(&value);
            const auto mode = name ? platform::blendModeFromName(*name) : std::nullopt;
            return mode && (o.*field = mode, true);
        });
}

}  // namespace vornik::graphics::member
