#pragma once
// An object group of a tile-map document: a layer of free-standing objects.

#include <string>
#include <vector>

#include "vornik/Reflect.h"
#include "vornik/tmx/TmxObject.h"
#include "vornik/tmx/TmxPropertySet.h"

namespace vornik::tmx {

class TmxMap;

class TmxObjectGroup : public Reflectable {
public:
    /// Reads an <objectgroup> element of owner's document.
    TmxObjectGroup(const detail::Element& element, TmxMap& owner);

    std::string classPath() const override { return "com.vornik.tmx.TmxObjectGroup"; }
    const MemberTable& members() const override;

    TmxMap* map = nullptr;
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double opacity = 1;
    bool visible = true;
    TmxPropertySet properties;
    /// In document order.
    std::vector<TmxObject> objects;
};

}  // namespace vornik::tmx
