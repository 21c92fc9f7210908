#include "vornik/tmx/TmxObjectGroup.h"

#include <string>
#include <utility>

#include "vornik/tmx/TmxMap.h"
#include "vornik/tmx/Xml.h"

namespace vornik::tmx {

TmxObject::TmxObject(const detail::Element& e, const TmxMap& map) {
    name = e.text("name", "[object]");
    type = e.text("type", "");
    x = e.integer("x");
    y = e.integer("y");
    width = e.integer("width", 0);
    height = e.integer("height", 0);
    if (const auto value = e.attribute("gid"); value && !value->empty()) {
        gid = detail::parseGid(*value);
        for (const TmxTileSet& set : map.tilesets)
            if ((shared = set.getPropertiesByGid(gid))) break;
    }
    e.forEach("properties", [&](const detail::Element& p) { custom.extend(p); });
    ellipse = bool(e.child("ellipse"));
    const std::pair<const char*, int> extents[] = {{"x", x}, {"y", y}, {"width", width}, {"height", height}};
    for (const auto& [attribute, value] : extents)
        if (value < -limits::OBJECT_EXTENT || value > limits::OBJECT_EXTENT)
            e.fail("\"" + name + "\" has " + attribute + " " + std::to_string(value) + "; it must lie between " +
                   std::to_string(-limits::OBJECT_EXTENT) + " and " + std::to_string(limits::OBJECT_EXTENT));
}

TmxObjectGroup::TmxObjectGroup(const detail::Element& e, TmxMap& owner) : map(&owner) {
    name = e.required("name");
    x = e.integer("x", 0);
    y = e.integer("y", 0);
    width = e.integer("width", 0);
    height = e.integer("height", 0);
    visible = e.flag("visible", true);
    opacity = e.real("opacity", 1);
    e.forEach("properties", [&](const detail::Element& p) { properties.extend(p); });
    e.forEach("object", [&](const detail::Element& o) { objects.emplace_back(o, owner); });
}

}  // namespace vornik::tmx
