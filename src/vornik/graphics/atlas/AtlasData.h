#pragma once
// One texture of the hardware render mode: a bitmap with its tile sheet, a
// unique name under which a pool holds it, and two batches of draw records
// (one drawn without smoothing, one with). Exactly one atlas data at a time
// is active, collecting records; when another one becomes active, or the
// scene's rendering ends, the previous one is flushed into the sprite of the
// scene being rendered, so draws from one texture that follow each other
// become one platform draw call.
//
// A record is x, y, the tile index and a, b, c, d of its 2x2 transform,
// then red, green and blue while `rgb` is set and alpha while `alpha` is set.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Tilesheet.h"
#include "platform/geom.h"
#include "vornik/Reflect.h"

namespace vornik {
class Scene;
}

namespace vornik::graphics::atlas {

class AtlasRegion;

class AtlasData : public Reflectable, public std::enable_shared_from_this<AtlasData> {
    struct Key {};

public:
    static constexpr int BLEND_NONE = 0;
    static constexpr int BLEND_ADD = platform::Tilesheet::TILE_BLEND_ADD;
    static constexpr int BLEND_NORMAL = 0;
    static constexpr int BLEND_MULTIPLY = platform::Tilesheet::TILE_BLEND_MULTIPLY;
    static constexpr int BLEND_SCREEN = platform::Tilesheet::TILE_BLEND_SCREEN;

    /// The atlas data collecting records (read it; change it through set_active).
    static std::shared_ptr<AtlasData> active;
    /// The scene into whose sprite the batches are drawn.
    static Scene* _scene;
    /// Every atlas data not destroyed, by name.
    static std::unordered_map<std::string, std::shared_ptr<AtlasData>> _dataPool;
    /// The number of the next generated name.
    static int _uniqueId;

    /// An atlas data over bitmap, pooled under name, or under "bitmapData_"
    /// and the next number when there is none. Throws "There should never be
    /// a duplicate AtlasData instance!" for a name already pooled, and
    /// "Atlas source bitmap is missing." for no bitmap.
    static std::shared_ptr<AtlasData> create(std::shared_ptr<platform::BitmapData> bitmap,
                                             std::optional<std::string> name = std::nullopt);
    AtlasData(Key, std::shared_ptr<platform::BitmapData> bitmap, std::string name);

    /// The pooled atlas data of a name; with create, else one made from the
    /// cached bitmap of that asset name (VNK::getBitmap); null otherwise.
    static std::shared_ptr<AtlasData> getAtlasDataByName(const std::string& name, bool create = false);
    /// Makes the scene the target of the batches and clears its sprite's drawing.
    static void startScene(Scene& scene);
    /// Makes value the active atlas data, flushing another one that was.
    static const std::shared_ptr<AtlasData>& set_active(std::shared_ptr<AtlasData> value);
    /// Destroys every pooled atlas data.
    static void destroyAll();

    /// Texture size in pixels (reload does not change it).
    int width = 0;
    int height = 0;

    /// Puts a new bitmap under the same name and tile layout: existing regions stay valid.
    virtual void reload(std::shared_ptr<platform::BitmapData> bitmap);
    /// Removes the cached bitmap of the name and frees the name. Records
    /// already queued are drawn; a destroyed atlas data draws nothing more.
    virtual void destroy();
    /// Registers a copy of rect as a new tile; the center is not used.
    virtual std::shared_ptr<AtlasRegion> createRegion(const platform::Rectangle& rect,
                                                      const platform::Point* center = nullptr);
    /// Draws the unsmoothed records, then the smoothed ones, and empties both batches.
    virtual void flush();
    /// Queues a tile with a transform given whole; smooth defaults to Atlas::smooth.
    virtual void prepareTileMatrix(int tile, int layer, double tx, double ty, double a, double b, double c, double d,
                                   double red, double green, double blue, double alpha,
                                   std::optional<bool> smooth = std::nullopt);
    /// Queues a tile scaled and turned by angle degrees (counter-clockwise on
    /// screen) about its top-left corner; smooth defaults to Atlas::smooth.
    virtual void prepareTile(int tile, double x, double y, int layer, double scaleX, double scaleY, double angle,
                             double red, double green, double blue, double alpha,
                             std::optional<bool> smooth = std::nullopt);

    // Changing a flag with records queued draws them first.
    virtual bool get_alpha() const { return (_renderFlags & platform::Tilesheet::TILE_ALPHA) != 0; }
    virtual bool set_alpha(bool value);
    virtual bool get_rgb() const { return (_renderFlags & platform::Tilesheet::TILE_RGB) != 0; }
    virtual bool set_rgb(bool value);
    /// One of the BLEND_ constants.
    virtual int get_blend() const;
    /// Any other value than a BLEND_ constant leaves no blend and gives 0.
    virtual int set_blend(int value);

    const std::string& get_name() const { return _name; }
    std::string toString() const { return _name; }
    bool destroyed() const { return _destroyed; }
    const platform::Tilesheet& tilesheet() const { return _tilesheet; }
    /// The floats queued since the last flush, without (or with) smoothing.
    std::span<const double> queued(bool smooth) const;

    std::string classPath() const override { return "com.vornik.graphics.atlas.AtlasData"; }
    const MemberTable& members() const override;

private:
    /// Room for one record in the batch chosen by smooth (this atlas data becomes active).
    double* beginRecord(bool smooth);
    void writeColour(double* r, double red, double green, double blue, double alpha) const;
    void setFlag(int flag, bool value);

    std::string _name;
    int _layerIndex = 0;
    int _renderFlags =
        platform::Tilesheet::TILE_RGB | platform::Tilesheet::TILE_ALPHA | platform::Tilesheet::TILE_TRANS_2x2;
    bool _flagRGB = true;
    bool _flagAlpha = true;
    bool _destroyed = false;
    platform::Tilesheet _tilesheet;
    std::vector<double> _data;
    int _dataIndex = 0;
    std::vector<double> _smoothData;
    int _smoothDataIndex = 0;
    std::vector<platform::Rectangle> _rects;
};

/// Whatever an atlas source may be given as: an asset name, a bitmap or an atlas data.
struct AtlasDataType {
    std::shared_ptr<AtlasData> data;

    AtlasDataType(std::shared_ptr<AtlasData> d) : data(std::move(d)) {}
    AtlasDataType(const std::string& name) : data(fromString(name)) {}
    AtlasDataType(const char* name) : data(fromString(name)) {}
    AtlasDataType(std::shared_ptr<platform::BitmapData> bitmap) : data(fromBitmapData(std::move(bitmap))) {}

    /// The atlas data of an asset name (see AtlasData::getAtlasDataByName with create); null when there is none.
    static std::shared_ptr<AtlasData> fromString(const std::string& name);
    /// A new atlas data over the bitmap, with a generated name (null for no bitmap).
    static std::shared_ptr<AtlasData> fromBitmapData(std::shared_ptr<platform::BitmapData> bitmap);
    static std::shared_ptr<AtlasData> fromAtlasData(std::shared_ptr<AtlasData> d) { return d; }
    static std::shared_ptr<AtlasData> toAtlasData(const AtlasDataType& t) { return t.data; }
    static AtlasDataType _new(std::shared_ptr<AtlasData> d) { return AtlasDataType(std::move(d)); }
};

}  // namespace vornik::graphics::atlas
