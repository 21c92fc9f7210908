#pragma once
// A free-standing object of an object group: a rectangle, an ellipse or a
// tile picture at a pixel position, with a name, a type and properties. Its
// collision shape (a box, or a circle for an ellipse) is made by the map
// entity, a new one for every entity that loads it.

#include <string>

#include "vornik/Reflect.h"
#include "vornik/tmx/TmxPropertySet.h"

namespace vornik::tmx {

namespace detail {
class Element;
}
class TmxMap;

class TmxObject : public Reflectable {
public:
    /// Reads an <object> element of map's document; the object finds its
    /// tile's properties in the map's tile sets.
    TmxObject(const detail::Element& element, const TmxMap& map);

    std::string classPath() const override { return "com.vornik.tmx.TmxObject"; }
    /// Lists group and shapeMask, which it does not keep (its map's entity makes the shape).
    const MemberTable& members() const override;

    std::string name = "[object]";
    std::string type;
    /// Top-left corner in map pixels (a fraction is cut off).
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    /// The tile the object shows, or -1.
    int gid = -1;
    /// The object's own properties.
    TmxPropertySet custom;
    /// The properties of gid's tile, shared with every object showing it; null when it has none.
    const TmxPropertySet* shared = nullptr;
    /// An ellipse: its shape is a circle, else a box of width × height.
    bool ellipse = false;
};

}  // namespace vornik::tmx
