/*
 * Looks up property values by name and merges the <property> children of a <properties> element
 * into the name-to-text map.
 */
#include "vornik/tmx/TmxPropertySet.h"

#include "vornik/tmx/Xml.h"

namespace vornik::tmx {

const MemberTable& TmxPropertySet::members() const {
    using M = Members<TmxPropertySet>;
    static const MemberTable table({M::object("keys", &TmxPropertySet::keys)});
    return table;
}

std::optional<std::string> TmxPropertySet::resolve(const std::string& name) const {
    const auto it = keys.find(name);
    if (it == keys.end()) return std::nullopt;
    return it->second;
}

void TmxPropertySet::extend(const detail::Element& properties) {
    properties.forEach("property", [&](const detail::Element& p) {
        // Both name and value are required; a name seen again keeps the last value read.
        keys.insert_or_assign(std::string(p.required("name")), std::string(p.required("value")));
    });
}

}  // namespace vornik::tmx
