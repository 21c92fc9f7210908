/*
 * Reads <object> and <objectgroup> elements into TmxObject and TmxObjectGroup and lists their
 * fields for reflection. A group reads its own attributes and properties, then builds its objects
 * in document order. It hands each object the owning map, so the object can find its tile's
 * properties in the map's tile sets, which must already be read. An object whose position or size
 * passes OBJECT_EXTENT throws with the object's name.
 */
#include "vornik/tmx/TmxObjectGroup.h"

#include <string>
#include <utility>

#include "vornik/tmx/TmxMap.h"
#include "vornik/tmx/Xml.h"

namespace vornik::tmx {

TmxObject::TmxObject(const detail::Element& e, const TmxMap& map) {
    name = e.text("name", "[object]");
    type = e.text("type", "");
    // x and y are required here, while width and height default to 0.
    x = e.integer("x");
    y = e.integer("y");
    width = e.integer("width", 0);
    height = e.integer("height", 0);
    // An absent or empty gid leaves gid at -1 and shared null; otherwise the search stops at the
    // first tile set whose getPropertiesByGid returns a set.
    if (const auto value = e.attribute("gid"); value && !value->empty()) {
        gid = detail::parseGid(*value);
        for (const TmxTileSet& set : map.tilesets)
            if ((shared = set.getPropertiesByGid(gid))) break;
    }
    e.forEach("properties", [&](const detail::Element& p) { custom.extend(p); });
    // Only the presence of an <ellipse> child counts, not its content.
    ellipse = bool(e.child("ellipse"));
    // The check runs after name is read so the message can name the object; bounds are inclusive,
    // and the first extent outside them throws.
    const std::pair<const char*, int> extents[] = {{"x", x}, {"y", y}, {"width", width}, {"height", height}};
    for (const auto& [attribute, value] : extents)
        if (value < -limits::OBJECT_EXTENT || value > limits::OBJECT_EXTENT)
            e.fail("\"" + name + "\" has " + attribute + " " + std::to_string(value) + "; it must lie between " +
                   std::to_string(-limits::OBJECT_EXTENT) + " and " + std::to_string(limits::OBJECT_EXTENT));
}

// Unlike an object, a group requires a name; visible holds only when the attribute is absent or
// exactly "1".
TmxObjectGroup::TmxObjectGroup(const detail::Element& e, TmxMap& owner) : map(&owner) {
    name = e.required("name");
    x = e.integer("x", 0);
    y = e.integer("y", 0);
    width = e.integer("width", 0);
    height = e.integer("height", 0);
    visible = e.flag("visible", true);
    opacity = e.real("opacity", 1);
    e.forEach("properties", [&](const detail::Element& p) { properties.extend(p); });
    // Objects go into a vector in document order, and objects sharing a name are all kept.
    e.forEach("object", [&](const detail::Element& o) { objects.emplace_back(o, owner); });
}

const MemberTable& TmxObject::members() const {
    using M = Members<TmxObject>;
    // group and shapeMask are listed with no storage behind them; ellipse is stored but left out
    // of the listing.
    static const MemberTable table({
        M::listingOnly("group"),
        M::field("name", &TmxObject::name),
        M::field("type", &TmxObject::type),
        M::field("x", &TmxObject::x),
        M::field("y", &TmxObject::y),
        M::field("width", &TmxObject::width),
        M::field("height", &TmxObject::height),
        M::field("gid", &TmxObject::gid),
        M::object("custom", &TmxObject::custom),
        M::constant("shared", &TmxObject::shared),
        M::listingOnly("shapeMask"),
        M::unlisted(M::field("ellipse", &TmxObject::ellipse)),
    });
    return table;
}

const MemberTable& TmxObjectGroup::members() const {
    using M = Members<TmxObjectGroup>;
    static const MemberTable table({
        M::constant("map", &TmxObjectGroup::map),
        M::field("name", &TmxObjectGroup::name),
        M::field("x", &TmxObjectGroup::x),
        M::field("y", &TmxObjectGroup::y),
        M::field("width", &TmxObjectGroup::width),
        M::field("height", &TmxObjectGroup::height),
        M::field("opacity", &TmxObjectGroup::opacity),
        M::field("visible", &TmxObjectGroup::visible),
        M::object("properties", &TmxObjectGroup::properties),
        M::object("objects", &TmxObjectGroup::objects),
    });
    return table;
}

}  // namespace vornik::tmx
