#pragma once
// The free-form named properties of a map, a layer, an object group, an
// object or a single tile: property name to value text. Values stay text;
// their readers convert them.

#include <optional>
#include <string>
#include <unordered_map>

#include "vornik/Reflect.h"

namespace vornik::tmx {

namespace detail {
class Element;
}

class TmxPropertySet : public Reflectable {
public:
    std::unordered_map<std::string, std::string> keys;

    std::string classPath() const override { return "com.vornik.tmx.TmxPropertySet"; }
    const MemberTable& members() const override;

    /// The value of name, or nothing.
    std::optional<std::string> resolve(const std::string& name) const;
    bool has(const std::string& name) const { return keys.count(name) != 0; }
    /// Merges the property children of a <properties> element; a name already
    /// present takes the new value.
    void extend(const detail::Element& properties);
};

}  // namespace vornik::tmx
