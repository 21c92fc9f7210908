#pragma once
// The base of tile atlases and texture atlases: an object holding one atlas
// data (a texture of the hardware render mode).

#include <memory>
#include <optional>

#include "vornik/Reflect.h"
#include "vornik/graphics/atlas/AtlasData.h"

namespace vornik::graphics::atlas {

class AtlasRegion;

class Atlas : public Reflectable {
public:
    /// Smoothing of every atlas draw that leaves smoothing open.
    static bool smooth;

    /// Throws "Atlas source is missing." when the source gives no atlas
    /// data (an asset name without a picture, say).
    explicit Atlas(const AtlasDataType& source);

    /// The texture's size.
    virtual int get_width() const { return _data->width; }
    virtual int get_height() const { return _data->height; }
    /// Destroys the atlas data.
    virtual void destroy();
    /// Queues a tile on the atlas data (see AtlasData::prepareTile).
    virtual void prepareTile(int tile, double x, double y, int layer, double scaleX, double scaleY, double angle,
                             double red, double green, double blue, double alpha,
                             std::optional<bool> smooth = std::nullopt);

    /// A region covering the whole texture of the source; every call registers a new tile.
    static std::shared_ptr<AtlasRegion> loadImageAsRegion(const AtlasDataType& source);

    const std::shared_ptr<AtlasData>& data() const { return _data; }

    std::string classPath() const override { return "com.vornik.graphics.atlas.Atlas"; }
    const MemberTable& members() const override;

protected:
    std::shared_ptr<AtlasData> _data;
};

}  // namespace vornik::graphics::atlas
