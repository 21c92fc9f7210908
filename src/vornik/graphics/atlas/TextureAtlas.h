#pragma once
// An atlas of named regions of any size and position, defined one by one or
// read from a texture-packer XML document:
//
//   <TextureAtlas imagePath="graphics/sheet.png">          (root: any name)
//     <sprite n="ship" x="0" y="0" w="16" h="16"/>         (one element per region, any name)
//     <sprite n="shot" x="16" y="0" r="y"/>                (w, h: the previous element's when absent)
//   </TextureAtlas>
//
// "imagePath" names the texture's asset, "n" the region, "x", "y", "w" and
// "h" its rectangle in the texture in pixels, and r="y" marks a region
// stored turned by a quarter turn. Other attributes are ignored.

#include <map>
#include <memory>
#include <string>

#include "vornik/graphics/atlas/Atlas.h"
#include "vornik/graphics/atlas/AtlasRegion.h"

namespace vornik::graphics::atlas {

class TextureAtlas : public Atlas {
public:
    explicit TextureAtlas(const AtlasDataType& source) : Atlas(source) {}

    /// Throws "Region has not been defined yet \"<name>\"." for an unknown name.
    virtual std::shared_ptr<AtlasRegion> getRegion(const std::string& name) const;
    /// Defines (or redefines) a region over a copy of rect; the center is not used.
    virtual std::shared_ptr<AtlasRegion> defineRegion(const std::string& name, const platform::Rectangle& rect,
                                                      const platform::Point* center = nullptr);

    /// Reads the texture-packer document of an asset name. Throws a message
    /// naming the document for a missing or unreadable document, a root
    /// without "imagePath", an image that cannot be loaded, and a region
    /// whose "n", "x", "y" (or, on the first region, "w" and "h") is
    /// missing or whose number holds no digits.
    static std::shared_ptr<TextureAtlas> loadTexturePacker(const std::string& file);

    std::string classPath() const override { return "com.vornik.graphics.atlas.TextureAtlas"; }
    const MemberTable& members() const override;

private:
    std::map<std::string, std::shared_ptr<AtlasRegion>> _regions;
};

}  // namespace vornik::graphics::atlas
