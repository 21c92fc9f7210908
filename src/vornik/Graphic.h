#pragma once
// The base of everything an entity can draw, and the two graphic-source
// types (what an image is drawn from, what a tile set is cut from).

#include <memory>
#include <string>

#include "platform/BitmapData.h"
#include "platform/geom.h"
#include "vornik/Reflect.h"
#include "vornik/ds/Either.h"

namespace vornik {

class Entity;

namespace graphics::atlas {
class AtlasRegion;
class TileAtlas;
}  // namespace graphics::atlas

class Graphic : public Reflectable {
public:
    Graphic();
    ~Graphic() override = default;

    /// When true the owner's scene calls update() once per logic step.
    bool active = false;
    /// Camera scroll factors: 0 fixes the graphic on screen, 1 scrolls it with the world.
    double scrollX = 1;
    double scrollY = 1;
    /// Drawn relative to the entity's position (true) or to (0, 0).
    bool relative = true;
    /// Which drawing operation the owner calls: render (true) or renderAtlas (false).
    bool blit = false;
    bool _scroll = true;
    platform::Point _point;
    Entity* _entity = nullptr;

    virtual bool get_visible() const { return _visible; }
    virtual bool set_visible(bool value) {
        _visible = value;
        return value;
    }
    virtual double get_x() const { return x_; }
    virtual double set_x(double value) {
        x_ = value;
        return value;
    }
    virtual double get_y() const { return y_; }
    virtual double set_y(double value) {
        y_ = value;
        return value;
    }

    virtual void update() {}
    virtual void destroy() {}
    /// Draws into target. point: where the owner puts the graphic; camera: the camera offset.
    virtual void render(platform::BitmapData& target, const platform::Point& point, const platform::Point& camera) {
        (void)target;
        (void)point;
        (void)camera;
    }
    /// Queues the graphic's tiles for a layer's batch (hardware render mode).
    virtual void renderAtlas(int layer, const platform::Point& point, const platform::Point& camera) {
        (void)layer;
        (void)point;
        (void)camera;
    }
    virtual void pause() { active = false; }
    virtual void resume() { active = true; }

    std::string classPath() const override { return "com.vornik.Graphic"; }
    const MemberTable& members() const override;

protected:
    bool _visible = true;

private:
    double x_ = 0;
    double y_ = 0;
};

using GraphicPtr = std::shared_ptr<Graphic>;

/// What an image is drawn from: a bitmap (software path) or an atlas region (hardware path).
struct ImageType {
    using Type = ds::Either<std::shared_ptr<platform::BitmapData>, std::shared_ptr<graphics::atlas::AtlasRegion>>;
    Type type;

    /// The cached bitmap of an asset name (BUFFER mode) or a region of its atlas (HARDWARE).
    static ImageType fromString(const std::string& name);
    static ImageType fromBitmapData(std::shared_ptr<platform::BitmapData> bitmap);
    static ImageType fromTileAtlas(const std::shared_ptr<graphics::atlas::TileAtlas>& atlas);
    static ImageType fromAtlasRegion(std::shared_ptr<graphics::atlas::AtlasRegion> region);
    const Type& get_type() const { return type; }
};

/// What a tile set is cut from: a bitmap (software path) or a tile atlas (hardware path).
struct TileType {
    using Type = ds::Either<std::shared_ptr<platform::BitmapData>, std::shared_ptr<graphics::atlas::TileAtlas>>;
    Type type;

    static TileType fromString(const std::string& name);
    static TileType fromBitmapData(std::shared_ptr<platform::BitmapData> bitmap);
    static TileType fromTileAtlas(std::shared_ptr<graphics::atlas::TileAtlas> atlas);
    const Type& get_type() const { return type; }
};

/// The message for an asset that gave no picture: "<what>: <asset>", then in
/// brackets why the asset store could not load it, when it can say.
std::string missingPictureMessage(const std::string& what, const std::string& asset);

}  // namespace vornik
